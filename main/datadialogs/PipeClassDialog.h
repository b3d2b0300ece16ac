#pragma once

// The choice of a pipe class, a nominal diameter and (layout 2) an allowed combination of the
// class's property values, from the pipe-class provider.

#include "datadialogs/PipeClass.h"
#include "uikit/DialogBase.h"

#include <memory>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QWidget;

class TPipeClassDialog : public TMrlDialog {
    Q_OBJECT
public:
    // Raises when the provider cannot be loaded.
    explicit TPipeClassDialog(QWidget* AOwner = nullptr,
                              const String& AProvider = PipeClassProviderFile());
    ~TPipeClassDialog() override;

    QListWidget *PipeClassListBox = nullptr, *DNListBox = nullptr;
    QTableWidget* CustomColumnsGrid = nullptr;
    QLabel* StatusBar1 = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;
    QWidget* CombinationsPanel = nullptr;

    // 1: class and diameter only; 2: with the allowed combinations beside the diameters.
    void SetStyle(int AStyle);
    int Style() const { return FStyle; }
    // Fills, preselects from the pipe-choice text and diameter, runs; true on OK. A provider
    // error is shown and gives false.
    bool Execute(const String& APipeClass = String(), const String& ADNs = String());

    String PipeClass() const;
    String DN() const;
    String Spec() const;
    String Articles();

    void PipeClassListBoxClick();
    void DNListBoxClick();
    void UpdateOkState();
    const TPipeClass* CurrentClass() const;
    // The current row's values, one per custom column; nullopt for an empty optional cell.
    TPipeValues RowValues(int ARow) const;

private:
    void FillClasses();
    void SetupColumns();
    void FillCombinations();
    void Preselect(const String& APipeClass, const String& ADNs);
    void SetGridEnabledLook(bool AEnabled);
    std::unique_ptr<TPipeClassSupport> FSupport;
    std::vector<TPipeClass> FClasses;
    // Per grid row: the index of its allowed combination in the class, -1 for none.
    std::vector<int> FRowCombination;
    int FStyle = 2;
    friend class TPipeCellDelegate;
};
