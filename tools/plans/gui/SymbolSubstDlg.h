#pragma once
// The symbol substitution dialog: one row per substitute symbol with the letter codes and symbol
// file names it replaces, kept in the section "SymbolSubstitutions" of a settings file.

#include "platform/rtl/Types.h"

#include <QDialog>

#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace plan {

// One row of the dialog: the substitute file and its codes and names as comma texts.
struct TSubstRow {
    String Symbol, Prefixes, Filenames;
    bool operator==(const TSubstRow&) const = default;
};

// The section's entries in file order; switched-off entries are left out. ETools (tool text
// 51069) when the file does not exist.
std::vector<TSubstRow> ReadSubstRows(const String& AFileName);
// The section written anew: rows of one symbol become one entry, rows without a symbol none.
void WriteSubstRows(const String& AFileName, const std::vector<TSubstRow>& ARows);

class TFormSymbolSubst : public QDialog {
    Q_OBJECT
public:
    explicit TFormSymbolSubst(QWidget* AParent = nullptr);

    void SetRows(const std::vector<TSubstRow>& ARows);
    // The rows with a symbol, in grid order.
    std::vector<TSubstRow> Rows() const;

    void Update();
    bool Validate();
    // AFilenames: column 2, else column 1 of the selected row against every other row.
    bool TestExists(bool AFilenames);
    void LoadCaptions();

    void done(int AResult) override;

protected:
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void Select();
    void Remove();
    void EditTyped(int AColumn, const String& AText);
    bool HasEntries() const;
    int SelectedRow() const;

    QGroupBox* FGrpSymbolsToUse;
    QTableWidget* FGrid;
    QPushButton* FBtnSelect;
    QPushButton* FBtnRemove;
    QGroupBox* FGroupUseWith;
    QLabel* FLabelPrefix;
    QLineEdit* FEditPrefix;
    QLabel* FLabelFilename;
    QLineEdit* FEditFilename;
    QLabel* FLabelUseComma;
    QPushButton* FBtnOk;
    QPushButton* FBtnCancel;
};

// Reads the file, runs the dialog and on OK writes the file back; true on OK.
bool EditSymbolSubstitutions(const String& AFileName, QWidget* AParent = nullptr);

} // namespace plan
