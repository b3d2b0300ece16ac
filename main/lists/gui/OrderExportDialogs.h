#pragma once

// The small dialogs of the order and calculation exports: they collect the reference, quantity,
// account or case texts and write the file through OrderExports.h.

#include "lists/OrderExports.h"
#include "uikit/DialogBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

class TeLPcDialog : public TMrlDialog {
    Q_OBJECT
public:
    TeLPcDialog(TDocWindow& AWindow, TOrderKind AKind, const String& AExportFolder,
                QWidget* AParent = nullptr);

    TOrderChoices Choices() const;
    // OK: the file is written; the dialog closes only when that succeeded.
    void OkClick();

    String FileName;
    QLineEdit* RefTextBox;
    QSpinBox* NumberBox;
    QLabel* AccountLbl;
    QLineEdit* AccountBox;
    QCheckBox* SimpleChk;
    QLabel* ExportFileLbl;

private:
    TDocWindow& FWindow;
    TOrderKind FKind;
};

class TGdrKalkDialog : public TMrlDialog {
    Q_OBJECT
public:
    TGdrKalkDialog(TDocWindow& AWindow, const String& AExportFolder, QWidget* AParent = nullptr);

    String FileName() const;

    std::vector<TCalculationList> PartsLists;
    QLineEdit* CaseIDBox;
    QLineEdit* CaseTextBox;
    QTableWidget* ListGrid;
    QLabel* ExportFileLbl;

private:
    String FListDir;
};

// True when the file was written.
bool ShowOrderExportDialog(TOrderKind AKind, const String& AExportFolder, TDocWindow& AWindow);
// True when the user confirmed; the file is then written.
bool ShowCalculationExportDialog(const String& AExportFolder, TDocWindow& AWindow);
// The Tools-menu handlers "LpOrderExport", "SolarOrderExport" and "CalculationExport".
void RegisterOrderExportDialogs();
