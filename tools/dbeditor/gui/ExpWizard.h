#pragma once

// The export wizard: file and format, the fields and their order, then the progress of the
// export of the shown dataset as delimited text, optionally packed into a zip archive. The
// choice of fields lives in the exporter; the dataset itself is not changed.

#include "tools/dbeditor/core/CsvExport.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TmrlDataset;

namespace kvndb {

class TExpWizard : public QDialog {
    Q_OBJECT
public:
    TExpWizard(TmrlDataset* ADataset, const String& AFileName, const String& ASetupFile,
               QWidget* AParent = nullptr);

    int Page() const;
    void Next();
    void Back();
    void LoadStoredSetup();
    void MoveRight(bool All);
    void MoveLeft(bool All);
    void MoveUp();
    void MoveDown();
    void RefreshPreview();
    // A drop of From's selected fields onto To at the item Index (-1: no item under the mouse).
    // Into the other list they are inserted there in their order, or appended; inside the
    // export list they gather at that item (or the last one).
    void DropFields(QListWidget* From, QListWidget* To, int Index);

    TCSVExport& Exporter() { return FExport; }
    QListWidget* FreeFieldList() const { return FFree; }
    QListWidget* ExportFieldList() const { return FExported; }
    QPlainTextEdit* PreviewMemo() const { return FPreview; }
    QPushButton* NextBtn() const { return FNext; }
    QLineEdit* FileNameEdit() const { return FFileName; }
    QCheckBox* ZipChkBox() const { return FZip; }
    int ExportResult() const { return FResult; }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void UpdateNext();
    void ApplyOrder();
    void ShowDelimiter();
    void FillLists(const QStringList& Exported);

    TmrlDataset* FDataset;
    String FSetupFile;
    TCSVExport FExport;
    int FResult = -1;
    QStackedWidget* FPages;
    QLineEdit* FFileName;
    QLineEdit* FZipName;
    QCheckBox* FZip;
    QPushButton* FBrowse;
    QPushButton* FLoadSetup;
    QRadioButton* FComma;
    QRadioButton* FSemi;
    QRadioButton* FTab;
    QRadioButton* FOther;
    QLineEdit* FDelimitEdit;
    QComboBox* FCodePages;
    QCheckBox* FFieldNames;
    QCheckBox* FUsePing;
    QPlainTextEdit* FPreview;
    QPlainTextEdit* FPreview1;
    QListWidget* FFree;
    QListWidget* FExported;
    QLabel* FJobLabel;
    QLabel* FJobFilLabel;
    QProgressBar* FProgress;
    QPushButton* FBackBtn;
    QPushButton* FNext;
    QPushButton* FCancel;
    QListWidget* FDragFrom = nullptr;
};

} // namespace kvndb
