#pragma once

// The PDF settings dialog: the target file, the paper, the resolution, the alternative font, the
// annotations and the layers of an export, confirmed into the export object and stored.

#include "model/DrawControl.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TDocWindow;
class TPDFExport;

class TPDFExportSetupDialog : public QDialog {
public:
    explicit TPDFExportSetupDialog(TDocWindow* ADocWindow, QWidget* AParent = nullptr);

    // Fills the controls from the export; true when confirmed with OK.
    bool Execute(TPDFExport& AExport, const String& AFileName);
    // The controls filled, without showing the dialog (tests, screenshots).
    void Fill(TPDFExport& AExport, const String& AFileName);
    // OK: the checks of the file and the custom paper, then the settings into the export and
    // stored. False keeps the dialog open.
    bool OKBtnClick();
    const String& FileName() const { return fFileName; }

    TLayControl LayControl;
    QLineEdit* FilenameEdit = nullptr;
    QComboBox *PaperSizeBox = nullptr, *cbResolution = nullptr, *cbAlternativeKvnFont = nullptr;
    QWidget* CustomPaperSizePanel = nullptr;
    QLineEdit *PaperWidthEdit = nullptr, *PaperHeightEdit = nullptr;
    QCheckBox *ChkInsertLinks = nullptr, *chkInsertInfoHints = nullptr,
              *chkInsertLineInfoHints = nullptr, *chkBlackColors = nullptr,
              *chkOpenPDFFile = nullptr, *chkUsePDFOutputFolder = nullptr, *LayersDimmed = nullptr;
    QPushButton *Showlayers = nullptr, *UpdateListsBtn = nullptr, *OKBtn = nullptr,
                *CancelBtn = nullptr, *SpeedButton1 = nullptr;
    QLabel* FontHint = nullptr;

private:
    void PaperSizeBoxChange();
    void MoveIntoFolder(const String& AFolder);

    TDocWindow* Docwindow;
    TPDFExport* FPdfExport = nullptr;
    String fFileName, FGivenName;
    bool doFileExistsCheck = false;
    bool ListHasBeenUpdatet = false;
    int FKeptEmbedding = 2;
    bool FKeptEmfToBmp = true;
};
