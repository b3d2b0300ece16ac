#pragma once

// The module pickers R1-R3 and the extras picker on the Components page and the panel selection
// on the Panel page: cascades of lists over the module database that always show one article.
// A list's handler runs when the user chooses an entry (its activated signal); a choice made by
// code runs the next handler only where the cascade calls it, so each change runs exactly the
// statements of its level.

#include "plugins/panel/core/PickerQueries.h"

#include "platform/rtl/Types.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;
class QToolButton;

namespace panel {

class TFormTessaro;

class TModulePickers : public QObject {
public:
    // The pickers of a form, built on first use.
    static TModulePickers& Of(TFormTessaro& form);
    // Hooks the pickers and the settings dialog into the form's start-up and menu.
    static void Install();

    void InitPickers(bool groupsInUse);
    void SelectLastUsedModule(int picker, const TStatement& statement, const String& ean);
    // Sets the picker (1, 2, 3 or 9) from the current database row.
    void FillPickerFromRecord(int picker);
    // Empties the picker's lists from level (1 function .. 4 amps; the description always).
    void ClearPickerCombos(int picker, int level);
    static int IndexOfComboText(QComboBox* combo, const String& text);
    String FindModulePicture(const String& function, const String& width, const String& image);
    int NewModulePlaceHandle();
    void SelectPanelByEAN(const String& ean);
    // The record selection dialog; the key chosen, empty when cancelled.
    String RunSelectFromDB(TComponentMode mode);

    // Handlers, shared by every module picker and the extras picker; the sender names the
    // picker.
    void ComboBoxR1CompFChange(QComboBox* sender);
    void ComboBoxR1ManufactoreChange(QComboBox* sender);
    void ComboBoxR1PhasesChange(QComboBox* sender);
    void ComboBoxR1AmpChange(QComboBox* sender);
    void ComboBoxR1DescriptionChange(QComboBox* sender);
    void ComboBoxPanelManufactorChange();
    void ComboBoxPanelModulesChange();
    void ComboBoxPanelDescriptionChange();
    void ButtonRDBClick(int picker);
    void ButtonExtraDBClick();
    void ButtonPanelDBClick();
    void ButtonPanelAddClick();
    void ShowMissingComponentsReport();
    // The rename dialog on a panel tab: a changed, sound name becomes the tab's and the panel's.
    void RenamePanelTab(int index);
    // Places the unplaced modules and extras into the selected panel from a corner (1 top left,
    // 2 top right, 3 bottom left, 4 bottom right).
    void AutoPlaceModules(int direction);
    // Enables the corner buttons while something is unplaced and the panel (-1: the selected
    // one) has rows.
    void UpdateAutoPlacementButtons(int panel);

    const QStringList& SpecificFileNames() const { return FSpecificFileNames; }
    // Whether the picker's article failed its data check (or had no rows).
    bool IsFaulty(int picker) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TModulePickers(TFormTessaro& form);

    struct TPicker {
        int Number = 0;
        QComboBox* CompF = nullptr;
        QComboBox* Manufactore = nullptr;
        QComboBox* Phases = nullptr;
        QComboBox* Amp = nullptr;
        QComboBox* Description = nullptr;
        QLabel* Image = nullptr;
        QLabel* ImageBad = nullptr;
        bool Faulty = false;
        bool IsExtra() const { return Number == 9; }
    };

    void BuildComponentsPage();
    void BuildPanelPage();
    TPicker* PickerOf(const QComboBox* sender);
    TPicker* PickerByNumber(int number);
    TPickerQueries Queries() const;
    String ChosenFunction(const TPicker& p) const;
    // Opens a statement; false after the database's message.
    bool Open(const TStatement& statement);
    void SetFaulty(TPicker& p, bool faulty);
    void TakeArticle(TPicker& p, const QStringList& row, const QStringList& columns);
    String AllText() const;
    void Say(const String& text);

    TFormTessaro& FForm;
    std::array<TPicker, 4> FPickers;
    QComboBox* FPanelManufactor = nullptr;
    QComboBox* FPanelModules = nullptr;
    QComboBox* FPanelDescription = nullptr;
    QTabBar* FTabSetPanel = nullptr;
    std::vector<QToolButton*> FAutoPlaceButtons;
    QStringList FSpecificFileNames;
};

// How the record selection dialog is run: exec by default; tests drive the real dialog.
class TFormSelectingFromDB;
using TSelectionRunner = std::function<void(TFormSelectingFromDB&)>;
void SetSelectionRunner(TSelectionRunner runner);

} // namespace panel
