#pragma once

// The record selection dialog, which finds a panel, module or extra by the beginning of its key
// or type and returns its key, and the missing components report.

#include "plugins/panel/core/PickerQueries.h"

#include "platform/rtl/Types.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace panel {

class TRecordRows;

class TFormSelectingFromDB : public QDialog {
public:
    TFormSelectingFromDB(QWidget* owner, TDataModule1& dm, const TConfigOption& options,
                         TComponentMode mode, std::function<String(int)> text,
                         String positionsFile);
    ~TFormSelectingFromDB() override;

    // The key of the chosen row; empty when cancelled.
    String ReturningEAN;

    void Search();
    // OK, Enter or a double click.
    void Choose();
    int ShownRows() const { return FShown; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void ClearGrid();
    String T(int id) const { return FText ? FText(id) : String(); }

    TDataModule1& FDM;
    const TConfigOption& FOptions;
    TComponentMode FMode;
    std::function<String(int)> FText;
    String FPositionsFile;
    QStringList FArOfFields;
    int FShown = 0;
    QTableView* FGrid = nullptr;
    TRecordRows* FRows = nullptr;
    QComboBox* FFields = nullptr;
    QLineEdit* FFilter = nullptr;
    QCheckBox* FAutorun = nullptr;
    QLabel* FStatus = nullptr;
};

class TFormReportMissingComponents : public QDialog {
public:
    TFormReportMissingComponents(QWidget* owner, const std::function<String(int)>& text,
                                 String positionsFile);
    ~TFormReportMissingComponents() override;

private:
    String FPositionsFile;
};

} // namespace panel
