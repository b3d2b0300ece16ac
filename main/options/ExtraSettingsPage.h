/*
 * Declares an options page that gathers what the user touched as a set of actions and shows that
 * set read-only through Pending. The widgets are public raw pointers that stay null until they are
 * assigned. The page overrides Create, LoadResourceStrings and Init but not Ok, so the dialog's OK
 * steps meet the base class behaviour.
 */
#pragma once

// The special settings page: project-wide choices kept in the project's [SpecialSection], three
// of them also the program's standard. Stored by the page's apply button, not by OK.

#include "options/OptionsDialog.h"
#include "options/RadioGroup.h"

#include <set>

class QCheckBox;

class QLabel;
class QPushButton;
class QGroupBox;

// The order matters to code that walks the pending set: std::set iterates in ascending value, so
// sa_Rename (1) comes before sa_ShowRef (2).
enum TSpecialApplyAction {
    sa_None,
    sa_Rename,
    sa_ShowRef,
    sa_SignalDefault,
    sa_NoLineDots,
    sa_NoConnectionDots,
    sa_ListReminder,
    sa_ThinLines,
    sa_LineArrowMethod,
    sa_ListActionWhenSaving,
    sa_DBUpdateActionWhenSaving
};

class TSpecialSettingsPage : public TOptionsPage {
public:
    QWidget* Create(TOptionsDialog& ADialog) override;
    void LoadResourceStrings(TOptionsDialog& ADialog) override;
    void Init(TOptionsDialog& ADialog) override;

    TRadioGroup* RenameSymbolsSetting = nullptr;
    QGroupBox* ReferenceDesignation = nullptr;
    QCheckBox* ReferenceDesignationShowAll = nullptr;
    TRadioGroup* SignalNameSetting = nullptr;
    QGroupBox* DotSetting = nullptr;
    QCheckBox* DotSettingNoLineDot = nullptr;
    QCheckBox* DotSettingNoConnectionDot = nullptr;
    QGroupBox* UpdateListsReminderGroup = nullptr;
    QCheckBox* UpdateListsReminder = nullptr;
    QGroupBox* MechanicalPageSettingsGroup = nullptr;
    QCheckBox* ThinLinesOnMechanicalSymbols = nullptr;
    TRadioGroup* UpdateListsWhenSavingBox = nullptr;
    TRadioGroup* UpdateFromDBwhenSavingBox = nullptr;
    QLabel* SpecialSettingsTitelLabel = nullptr;
    QPushButton* ApplySpecialSetting = nullptr;

    // The changes not applied yet.
    const std::set<TSpecialApplyAction>& Pending() const { return FPending; }
    void ApplySpecialSettingClick();

private:
    void Changed(TSpecialApplyAction AAction);
    void Store(TSpecialApplyAction AAction);

    TOptionsDialog* FDialog = nullptr;
    // Being a set, it holds one entry per action however often the same setting is touched.
    std::set<TSpecialApplyAction> FPending;
};
