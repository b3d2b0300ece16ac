/*
 * Shows settings kept with the open project and stores them when the Apply button is pressed. A
 * click on a control only records its action in FPending; Apply walks through the recorded actions
 * and Store writes the current state of each control. Some choices also go to the global settings,
 * and the two for saving are read back from there. Create must come first, then the texts, and
 * Init fills the controls and starts with nothing pending.
 */
#include "options/ExtraSettingsPage.h"

#include "document/Drawing.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "model/ApplicationData.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Init reads and Store writes under this one section name, so a value is found again only while
// both use it.
const String SpecialSection = QStringLiteral("[SpecialSection]");

// The first box in a group creates the layout and later ones join it, as the two in DotSetting do.
// Group therefore returns its box without a layout.
QCheckBox* BoxIn(QGroupBox* AGroup, const char* AName)
{
    auto* B = new QCheckBox(AGroup);
    B->setObjectName(QString::fromLatin1(AName));
    if (!AGroup->layout())
        new QVBoxLayout(AGroup);
    // The new layout installs itself on the group through its constructor, which is why it can be
    // fetched here without having been kept.
    AGroup->layout()->addWidget(B);
    return B;
}

QGroupBox* Group(QWidget* AParent, const char* AName)
{
    auto* G = new QGroupBox(AParent);
    G->setObjectName(QString::fromLatin1(AName));
    return G;
}

} // namespace

QWidget* TSpecialSettingsPage::Create(TOptionsDialog& ADialog)
{
    // Changed, Store and Apply reach the project through this pointer, so the dialog must outlive
    // the clicks.
    FDialog = &ADialog;
    auto* Sheet = new QWidget;
    Sheet->setObjectName(QStringLiteral("SpecialSettings"));
    auto* Layout = new QVBoxLayout(Sheet);
    SpecialSettingsTitelLabel = new QLabel(Sheet);
    SpecialSettingsTitelLabel->setObjectName(QStringLiteral("SpecialSettingsTitelLabel"));
    RenameSymbolsSetting = new TRadioGroup("RenameSymbolsSetting", 2, Sheet);
    ReferenceDesignation = Group(Sheet, "ReferenceDesignation");
    ReferenceDesignationShowAll = BoxIn(ReferenceDesignation, "ReferenceDesignationShowAll");
    DotSetting = Group(Sheet, "DotSetting");
    DotSettingNoLineDot = BoxIn(DotSetting, "DotSettingNoLineDot");
    DotSettingNoConnectionDot = BoxIn(DotSetting, "DotSettingNoConnectionDot");
    SignalNameSetting = new TRadioGroup("SignalNameSetting", 2, Sheet);
    UpdateListsReminderGroup = Group(Sheet, "UpdateListsReminderGroup");
    UpdateListsReminder = BoxIn(UpdateListsReminderGroup, "UpdateListsReminder");
    MechanicalPageSettingsGroup = Group(Sheet, "MechanicalPageSettingsGroup");
    ThinLinesOnMechanicalSymbols =
        BoxIn(MechanicalPageSettingsGroup, "ThinLinesOnMechanicalSymbols");
    UpdateListsWhenSavingBox = new TRadioGroup("UpdateListsWhenSavingBox", 3, Sheet);
    UpdateFromDBwhenSavingBox = new TRadioGroup("UpdateFromDBwhenSavingBox", 3, Sheet);
    ApplySpecialSetting = new QPushButton(Sheet);
    ApplySpecialSetting->setObjectName(QStringLiteral("ApplySpecialSetting"));
    // The groups one under the other, in this order, without gaps.
    Layout->setSpacing(0);
    // The list type is spelled out because the members have different widget classes, from which
    // no common type could be deduced.
    for (QWidget* W : std::initializer_list<QWidget*>{
             SpecialSettingsTitelLabel, RenameSymbolsSetting, ReferenceDesignation, DotSetting,
             SignalNameSetting, UpdateListsReminderGroup, MechanicalPageSettingsGroup,
             UpdateListsWhenSavingBox, UpdateFromDBwhenSavingBox})
        Layout->addWidget(W);
    Layout->addStretch(1);
    Layout->addWidget(ApplySpecialSetting, 0, Qt::AlignRight);

    // Ties each control to the action that stores it. A control left out of these two tables would
    // never enable Apply, and its change would not be saved.
    const std::pair<TRadioGroup*, TSpecialApplyAction> Radios[] = {
        {RenameSymbolsSetting, sa_Rename},
        {SignalNameSetting, sa_SignalDefault},
        {UpdateListsWhenSavingBox, sa_ListActionWhenSaving},
        {UpdateFromDBwhenSavingBox, sa_DBUpdateActionWhenSaving},
    };
    // The action is copied into the lambda by an init capture: the table is gone when Create
    // returns, and a structured binding cannot be captured directly before C++20.
    for (const auto& [R, Action] : Radios)
        QObject::connect(R, &TRadioGroup::Clicked, Sheet, [this, A = Action] { Changed(A); });
    const std::pair<QCheckBox*, TSpecialApplyAction> Checks[] = {
        {ReferenceDesignationShowAll, sa_ShowRef},        {DotSettingNoLineDot, sa_NoLineDots},
        {DotSettingNoConnectionDot, sa_NoConnectionDots}, {UpdateListsReminder, sa_ListReminder},
        {ThinLinesOnMechanicalSymbols, sa_ThinLines},
    };
    // A check box sends clicked for the user's clicks but not for setChecked, so filling the page
    // in Init records nothing here.
    for (const auto& [B, Action] : Checks)
        QObject::connect(B, &QCheckBox::clicked, Sheet, [this, A = Action] { Changed(A); });
    QObject::connect(ApplySpecialSetting, &QPushButton::clicked, Sheet,
                     [this] { ApplySpecialSettingClick(); });
    return Sheet;
}

void TSpecialSettingsPage::LoadResourceStrings(TOptionsDialog& ADialog)
{
    SpecialSettingsTitelLabel->setText(GetLanguageText(4403));
    RenameSymbolsSetting->setTitle(GetLanguageText(4453) + QStringLiteral(": ") +
                                   GetLanguageText(1728));
    RenameSymbolsSetting->SetItemText(0, GetLanguageText(1730));
    RenameSymbolsSetting->SetItemText(1, GetLanguageText(1729));
    ReferenceDesignation->setTitle(GetLanguageText(4453) + u' ' + GetLanguageText(212));
    ReferenceDesignationShowAll->setText(GetLanguageText(1727));
    SignalNameSetting->setTitle(GetLanguageText(4394));
    SignalNameSetting->SetItemText(0, GetLanguageText(4395) + u'/' + GetLanguageText(2253));
    SignalNameSetting->SetItemText(1, GetLanguageText(4211) + u'/' + GetLanguageText(790) +
                                          QStringLiteral(" (") + GetLanguageText(4396) + u')');
    DotSetting->setTitle(GetLanguageText(4398));
    DotSettingNoLineDot->setText(GetLanguageTextNoHotkey(514));
    DotSettingNoConnectionDot->setText(GetLanguageText(2326));
    UpdateListsReminderGroup->setTitle(GetLanguageText(4630));
    UpdateListsReminder->setText(GetLanguageText(4631));
    MechanicalPageSettingsGroup->setTitle(GetLanguageText(4632));
    ThinLinesOnMechanicalSymbols->setText(GetLanguageText(4633));
    // Both groups offer the same three choices and differ only in the title. The item position is
    // the stored value, so the order must stay.
    for (auto [Box, Title] :
         {std::pair{UpdateListsWhenSavingBox, 4744}, std::pair{UpdateFromDBwhenSavingBox, 4747}}) {
        Box->setTitle(GetLanguageText(Word(Title)));
        Box->SetItemText(0, GetLanguageTextNoHotkey(55));
        Box->SetItemText(1, GetLanguageText(4745));
        Box->SetItemText(2, GetLanguageText(4746));
    }
    ApplySpecialSetting->setText(GetLanguageText(1577));
    ApplySpecialSetting->setToolTip(GetLanguageText(4393));
    FPending.clear();
}

void TSpecialSettingsPage::Init(TOptionsDialog& ADialog)
{
    FPending.clear();
    TDrawing* Project = ADialog.Drawing();
    // These settings live in the project's data, so without a project their controls cannot be
    // used.
    for (QWidget* W : std::initializer_list<QWidget*>{ApplySpecialSetting, RenameSymbolsSetting,
                                                      ReferenceDesignation, SignalNameSetting,
                                                      DotSetting, UpdateListsReminder})
        W->setEnabled(Project != nullptr);
    // Without a project the controls keep what they showed before.
    if (Project) {
        const TApplicationData& A = *Project->ApplicationData();
        // The default applies to a project that has no such key yet. It is 0 except for the thin
        // lines, whose box therefore starts checked.
        auto Read = [&A](const char* AKey, Integer ADefault) {
            return A.ReadInteger(SpecialSection, QLatin1String(AKey), ADefault);
        };
        RenameSymbolsSetting->SetItemIndex(int(Read("RenameSetting", 0)));
        // Only the value 1 checks a box; anything else leaves it unchecked.
        ReferenceDesignationShowAll->setChecked(Read("ShowRefSetting", 0) == 1);
        SignalNameSetting->SetItemIndex(int(Read("SignalNameSetting", 0)));
        DotSettingNoLineDot->setChecked(Read("GlobalDotLineSetting", 0) == 1);
        DotSettingNoConnectionDot->setChecked(Read("GlobalDotConnectionSetting", 0) == 1);
        // Asked of the project itself and not read by key, unlike its neighbours.
        UpdateListsReminder->setChecked(Project->GetUpdateListsReminder());
        ThinLinesOnMechanicalSymbols->setChecked(Read("ProjectThinLinesOnMechanicalSymbols", 1) ==
                                                 1);
        TDefsObject& S = *Defs();
        // A value that matches none of the three items falls back to the first: 2 stays 2, while 3
        // and -1 both show item 0.
        auto Shown = [](Int64 AValue) { return AValue > 2 || AValue < 0 ? 0 : int(AValue); };
        UpdateListsWhenSavingBox->SetItemIndex(Shown(S.GetInt(kk_ListActionWhenSaving)));
        UpdateFromDBwhenSavingBox->SetItemIndex(Shown(S.GetInt(kk_DBUpdateActionWhenSaving)));
    }
    // Comes last, so that nothing done while filling the controls can leave the button enabled.
    ApplySpecialSetting->setEnabled(false);
}

void TSpecialSettingsPage::Changed(TSpecialApplyAction AAction)
{
    // While the dialog reports that it is setting up its controls, a signal is not a choice of the
    // user and must not be recorded.
    if (FDialog->InitControls())
        return;
    // Every changed control waits for Apply; a later change never drops an earlier one.
    FPending.insert(AAction);
    ApplySpecialSetting->setEnabled(true);
}

// Needs an open project, which the caller checks. The control is read now and not when it was
// clicked, so a box switched twice is stored as it finally stands.
void TSpecialSettingsPage::Store(TSpecialApplyAction AAction)
{
    TApplicationData& A = *FDialog->Drawing()->ApplicationData();
    TDefsObject& S = *Defs();
    // The check boxes pass a bool, which arrives as 0 or 1 and so fits the comparison with 1 in
    // Init.
    auto Write = [&A](const char* AKey, int AValue) {
        A.WriteInteger(SpecialSection, QLatin1String(AKey), AValue);
    };
    switch (AAction) {
    case sa_Rename:
        Write("RenameSetting", RenameSymbolsSetting->ItemIndex());
        break;
    case sa_ShowRef:
        Write("ShowRefSetting", ReferenceDesignationShowAll->isChecked());
        break;
    case sa_SignalDefault:
        Write("SignalNameSetting", SignalNameSetting->ItemIndex());
        break;
    case sa_NoLineDots:
        Write("GlobalDotLineSetting", DotSettingNoLineDot->isChecked());
        break;
    case sa_NoConnectionDots:
        Write("GlobalDotConnectionSetting", DotSettingNoConnectionDot->isChecked());
        break;
    case sa_ListReminder:
        // The reminder goes both into the project and into the global settings, as do the two
        // choices for saving below.
        Write("ProjectUpdateListsReminder", UpdateListsReminder->isChecked());
        S.SetInt(kk_UpdateListsReminder, UpdateListsReminder->isChecked());
        break;
    case sa_ThinLines:
        Write("ProjectThinLinesOnMechanicalSymbols", ThinLinesOnMechanicalSymbols->isChecked());
        break;
    case sa_ListActionWhenSaving:
        Write("UpdateListsWhenSaving", UpdateListsWhenSavingBox->ItemIndex());
        // Init shows this choice from the global setting, so without this line the page would come
        // up with the old one.
        S.SetInt(kk_ListActionWhenSaving, UpdateListsWhenSavingBox->ItemIndex());
        break;
    case sa_DBUpdateActionWhenSaving:
        Write("UpdateFromDBwhenSaving", UpdateFromDBwhenSavingBox->ItemIndex());
        S.SetInt(kk_DBUpdateActionWhenSaving, UpdateFromDBwhenSavingBox->ItemIndex());
        break;
    // No control on this page records these two, so there is nothing to write.
    case sa_None:
    case sa_LineArrowMethod:
        break;
    }
}

void TSpecialSettingsPage::ApplySpecialSettingClick()
{
    if (FDialog->Drawing())
        for (int A = sa_Rename; A <= sa_DBUpdateActionWhenSaving; ++A)
            if (FPending.count(TSpecialApplyAction(A)))
                Store(TSpecialApplyAction(A));
    // Cleared even without a project, so that old clicks are not applied to one opened later.
    FPending.clear();
    ApplySpecialSetting->setEnabled(false);
}
