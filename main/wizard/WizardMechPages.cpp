// The mechanical symbols page of the component wizard.

#include "wizard/FormWizardComp.h"

#include "database/library/client/KvnDBDlg.h"
#include "docwindow/DocWindow.h"
#include "library/gui/PreviewItems.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"
#include "wizard/WizardPageParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using wizardparts::Button;
using wizardparts::Label;
using wizardparts::Named;
using wizardparts::Text;

// The page's other methods use the widgets created here, so this has to run before them. APage's
// layout takes the widgets in, which makes them belong to APage.
void TFormWizardComp::BuildMecPage(QWidget* APage)
{
    auto* grid = new QGridLayout(APage);
    FModeLabels.push_back(Label(APage, "LabelMecCompMode", {}));
    grid->addWidget(FModeLabels.back(), 0, 0, 1, 4);
    LabelChoosenMecs = Label(APage, "LabelChoosenMecs", Text(4151));
    grid->addWidget(LabelChoosenMecs, 1, 0, 1, 4);
    ListViewMecs = Named(new QListWidget(APage), "ListViewMecs");
    wizardparts::SetUpPreviewList(ListViewMecs, true);
    grid->addWidget(ListViewMecs, 2, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    ButtonMecAdd = Button(APage, "ButtonMecAdd", 4152);
    ButtonMecReplace = Button(APage, "ButtonMecReplace", 4192);
    ButtonMecDelete = Button(APage, "ButtonMecDelete", 4186);
    ButtonMecCopy = Button(APage, "ButtonMecCopy", 4230);
    ButtonOpenSymbolGeneratorMEC = Button(APage, "ButtonOpenSymbolGeneratorMEC", 4153);
    ButtonOpenSymbolGeneratorMEC->setVisible(FDocWindow != nullptr);
    CheckBoxMecTypeLockUpMode =
        Named(new QCheckBox(Text(4341), APage), "CheckBoxMecTypeLockUpMode");
    CheckBoxMecTypeLockUpMode->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(ButtonMecAdd), static_cast<QWidget*>(ButtonMecReplace),
                       static_cast<QWidget*>(ButtonMecDelete), static_cast<QWidget*>(ButtonMecCopy),
                       static_cast<QWidget*>(ButtonOpenSymbolGeneratorMEC),
                       static_cast<QWidget*>(CheckBoxMecTypeLockUpMode)})
        buttons->addWidget(w);
    buttons->addStretch(1);
    grid->addLayout(buttons, 3, 0, 1, 4);
    LabelMecStateLabel = Label(APage, "LabelMecStateLabel", Text(4155));
    ComboBoxMecState = Named(new QComboBox(APage), "ComboBoxMecState");
    grid->addWidget(LabelMecStateLabel, 4, 0);
    grid->addWidget(ComboBoxMecState, 4, 1);
    grid->setRowStretch(5, 1);
    auto* prev = Button(APage, "ButtonBackToBuild", 4160);
    auto* next = Button(APage, "ButtonForwardToOthers", 4161);
    grid->addWidget(prev, 6, 0);
    grid->addWidget(next, 6, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    SetLabelActive(LabelChoosenMecs, false);

    connect(prev, &QPushButton::clicked, this, &TFormWizardComp::MecPrevious);
    connect(next, &QPushButton::clicked, this, &TFormWizardComp::MecNext);
    // Evaluated at each click, because EnableMecPage and EnableMecPageByKind switch the check box
    // on and off. A ticked but disabled box counts as off.
    auto lockUp = [this] {
        return CheckBoxMecTypeLockUpMode->isEnabled() && CheckBoxMecTypeLockUpMode->isChecked();
    };
    connect(ButtonMecAdd, &QPushButton::clicked, this, [this, lockUp] {
        ButtonMecAdd->setEnabled(false);
        PickMecSymbol(-1, lockUp());
        ButtonMecAdd->setEnabled(true);
    });
    connect(ButtonMecReplace, &QPushButton::clicked, this, [this, lockUp] {
        if (ListViewMecs->currentRow() < 0)
            return;
        PickMecSymbol(ListViewMecs->currentRow(), lockUp());
        ListViewMecs->clearSelection();
        ShowSelectedMec();
    });
    connect(ButtonMecDelete, &QPushButton::clicked, this,
            [this] { DeleteMecEntry(ListViewMecs->currentRow()); });
    connect(ButtonMecCopy, &QPushButton::clicked, this, [this] {
        // DuplicateMecEntry selects a row again, and the selection handler then runs
        // ShowSelectedMec, which decides whether the button is enabled once more.
        ButtonMecCopy->setEnabled(false);
        DuplicateMecEntry(ListViewMecs->currentRow());
    });
    connect(ButtonOpenSymbolGeneratorMEC, &QPushButton::clicked, this, [this] {
        // The size and both flags are noted before the generator runs, so its additions can be
        // recognised and the flags put back.
        const size_t before = FComponent.SymbData.size();
        const bool symbolsActive = LabelActive(LabelChoosenSymbols);
        const bool pinsChanged = FComponent.FPinChaged;
        RunSymbolGenerator();
        // The generator appends to the symbol records; a mechanical symbol belongs here, and
        // the symbols stay as they were.
        if (FComponent.SymbData.size() > before) {
            // The name is copied out before pop_back destroys the record that holds it.
            const String file = FComponent.SymbData.back().SymLibFileName;
            FComponent.SymbData.pop_back();
            FComponent.FPinChaged = pinsChanged;
            SetLabelActive(LabelChoosenSymbols, symbolsActive);
            ShowComponentSymbols();
            TakeMecFile(file, -1);
        }
    });
    // The activated signal fires for choices by the user, not when FillStateBox fills the box, so
    // filling does not write a state back.
    connect(ComboBoxMecState, &QComboBox::activated, this, &TFormWizardComp::MecStateChosen);
    wizardparts::OnPress(ListViewMecs->viewport(), [this] {
        if (!LabelActive(LabelChoosenMecs))
            EnableMecPage(true);
    });
    // FFilling is set while the list is rebuilt; without the test, clearing it would run
    // ShowSelectedMec on a half-filled list.
    connect(ListViewMecs, &QListWidget::itemSelectionChanged, this, [this] {
        if (!FFilling)
            ShowSelectedMec();
    });
    // Qt reports the target as the row the item lands in front of, counted before the move:
    // dragging row 0 below row 1 gives ATo 2.
    connect(ListViewMecs->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int AFrom, int, const QModelIndex&, int ATo) {
                if (FFilling)
                    return;
                // The view moved its item already; the records follow and the list is redrawn.
                MoveSymbolEntry(FComponent.MekType, AFrom, ATo);
                // Queued, because ShowMecSymbols clears the list, which must not happen while its
                // model is still reporting the move.
                QMetaObject::invokeMethod(
                    this, [this] { ShowMecSymbols(); }, Qt::QueuedConnection);
            });
}

// Rebuilds the list from the records. The selection is lost, and as FFilling mutes the handler,
// callers have to restore or refresh it themselves.
void TFormWizardComp::ShowMecSymbols()
{
    FFilling = true;
    ListViewMecs->clear();
    for (TArrayOfMecSymbols& r : FComponent.MekType) {
        if (r.FEmpty)
            continue;
        const String caption =
            r.FFMecType.startsWith(u'#') ? r.FFMecType : QFileInfo(r.FFMecType).completeBaseName();
        TDrawSymbol* preview = r.FFMecType.startsWith(u'#') ? nullptr : PreviewOf(r.FFMecType);
        // Writes to the record, not just the view: a geometry text or a symbol without a usable
        // preview loses its state here.
        if (!preview || !preview->LibType())
            r.FMecTypeState = 0;
        ListViewMecs->addItem(PreviewItem(r.FFMecType, r.FMecTypeState, caption));
    }
    FFilling = false;
}

// The record behind a row of the list (empty records have no row).
static int MecRecordOfRow(const std::vector<TArrayOfMecSymbols>& ARecords, int ARow)
{
    // With records A, empty, B, row 1 skips index 1 and gives index 2. A row of -1 never matches
    // and gives -1, as does one past the end.
    for (int i = 0, row = 0; i < int(ARecords.size()); ++i) {
        if (ARecords[size_t(i)].FEmpty)
            continue;
        if (row++ == ARow)
            return i;
    }
    return -1;
}

void TFormWizardComp::ShowSelectedMec()
{
    ComboBoxMecState->setEnabled(false);
    const QList<QListWidgetItem*> selected = ListViewMecs->selectedItems();
    const int row = selected.isEmpty() ? -1 : ListViewMecs->row(selected.front());
    const int index = MecRecordOfRow(FComponent.MekType, row);
    const bool any = index >= 0;
    ButtonMecDelete->setEnabled(any);
    ButtonMecReplace->setEnabled(any);
    ButtonMecCopy->setEnabled(any);
    if (!any) {
        ComboBoxMecState->clear();
        return;
    }
    // CE keeps the record index, not the row, for MecStateChosen.
    CE = index;
    TArrayOfMecSymbols& r = FComponent.MekType[size_t(index)];
    TDrawSymbol* preview = r.FFMecType.startsWith(u'#') ? nullptr : PreviewOf(r.FFMecType);
    // Geometry texts and symbols without a usable preview can be deleted or replaced, but the copy
    // button goes off for them.
    if (!preview || !preview->LibType()) {
        ButtonMecCopy->setEnabled(false);
        ComboBoxMecState->clear();
        return;
    }
    FillStateBox(ComboBoxMecState, preview, r.FMecTypeState);
    if (ComboBoxMecState->count() == 0)
        r.FMecTypeState = 0;
    else
        ComboBoxMecState->setEnabled(true);
}

void TFormWizardComp::MecStateChosen(int AIndex)
{
    // CE may be older than the last change of the records, so its range is checked. Entry 0 of the
    // box is ignored.
    if (CE < 0 || CE >= int(FComponent.MekType.size()) || AIndex < 1)
        return;
    // The number stands in front of " : " in the entry: "2 : abc" gives state 2.
    FComponent.MekType[size_t(CE)].FMecTypeState =
        ComboBoxMecState->itemText(AIndex).section(QStringLiteral(" : "), 0, 0).toInt();
    // Read before ShowMecSymbols empties the list; setting it again brings the selection and the
    // state box back.
    const int row = ListViewMecs->currentRow();
    ShowMecSymbols();
    ListViewMecs->setCurrentRow(row);
}

void TFormWizardComp::ClearMecSymbols()
{
    FFilling = true;
    ListViewMecs->clear();
    FFilling = false;
    FComponent.MekType.clear();
    LabelMecStateLabel->setEnabled(false);
}

void TFormWizardComp::EnableMecPage(bool AActive)
{
    SetLabelActive(LabelChoosenMecs, AActive);
    // ListViewMecs is not in the loop, so an inactive page still takes the press that activates
    // it.
    for (QWidget* w :
         {static_cast<QWidget*>(ButtonMecAdd), static_cast<QWidget*>(ButtonOpenSymbolGeneratorMEC),
          static_cast<QWidget*>(ButtonMecDelete), static_cast<QWidget*>(ButtonMecReplace),
          static_cast<QWidget*>(ButtonMecCopy), static_cast<QWidget*>(LabelMecStateLabel),
          static_cast<QWidget*>(ComboBoxMecState)})
        w->setEnabled(AActive);
    CheckBoxMecTypeLockUpMode->setEnabled(AActive && !FComponent.FTableCode.isEmpty());
    // The loop has switched on the buttons as a group; ShowSelectedMec then switches off those
    // that the current selection does not allow.
    if (AActive)
        ShowSelectedMec();
}

void TFormWizardComp::EnableMecPageByKind()
{
    if (!FComponent.FCWCodeActive)
        return;
    const bool normal = FComponent.CWCode() == cwc_Normal;
    for (QWidget* w :
         {static_cast<QWidget*>(ButtonMecAdd), static_cast<QWidget*>(ButtonOpenSymbolGeneratorMEC),
          static_cast<QWidget*>(LabelMecStateLabel), static_cast<QWidget*>(ComboBoxMecState),
          static_cast<QWidget*>(ListViewMecs), static_cast<QWidget*>(LabelChoosenMecs)})
        w->setEnabled(normal);
    CheckBoxMecTypeLockUpMode->setEnabled(normal && !FComponent.FTableCode.isEmpty());
    if (normal)
        ShowSelectedMec();
    else
        for (QWidget* w :
             {static_cast<QWidget*>(ButtonMecDelete), static_cast<QWidget*>(ButtonMecReplace),
              static_cast<QWidget*>(ButtonMecCopy)})
            w->setEnabled(false);
}

bool TFormWizardComp::CheckMecFieldLength()
{
    // True lets the caller leave the page. When several components are edited and the label is not
    // active, there is no common value to measure.
    if (WizardState().CurrentWizardMode == wm_EditMultiple && !LabelActive(LabelChoosenMecs))
        return true;
    QStringList entries;
    for (const TArrayOfMecSymbols& r : FComponent.MekType)
        if (!r.FEmpty)
            entries.append(MecFieldEntry(r));
    // Joined as in MecFieldText but without "(IGNORE)", so no records means length 0. "M1§2" and
    // "M2" make "M1§2;M2", 7 characters: a field size of 7 passes, 6 does not.
    const String text = entries.join(u';');
    if (FDB.DataFieldMecSymbol.isEmpty())
        return true;
    const int size = kvndbdlg::GetFieldSize(FDB.DataFieldMecSymbol);
    // A size of 0 is a field without limit.
    if (size == 0 || size >= text.size())
        return true;
    ShowWizardMessage(WizardFormat(4191, {FDB.DataFieldMecSymbol, QString::number(size),
                                          QString::number(text.size())}),
                      mtWarning, true);
    return false;
}

// False means ChooseSymbol itself returned false. An article that is not found or a blank choice
// changes nothing but still returns true.
bool TFormWizardComp::PickMecSymbol(int AIndex, bool AUseMenu)
{
    String chosen;
    bool wholeRecord = false;
    if (!ChooseSymbol(FDB.DataFieldMecSymbol, AUseMenu, true, chosen, wholeRecord))
        return false;
    if (wholeRecord) {
        // The search has to come before GetDBFieldValue, which takes a field name and no article.
        // AIndex plays no part here, as the field text is taken as a whole.
        if (kvndbdlg::FindDBArticle(chosen) >= 1) {
            FillMecTypeList(FComponent, kvndbdlg::GetDBFieldValue(FDB.DataFieldMecSymbol));
            SetLabelActive(LabelChoosenMecs, true);
            ShowMecSymbols();
        }
        return true;
    }
    if (!chosen.trimmed().isEmpty())
        TakeMecFile(chosen, AIndex);
    return true;
}

bool TFormWizardComp::TakeMecFile(const String& AFile, int AIndex)
{
    if (AFile.trimmed().isEmpty())
        return false;
    if (!FactsOf(AFile).Found) {
        // The cached preview is dropped under its upper-case path, so the next use does not get
        // the old entry.
        FPreviews.remove(SymbolFilePath(AFile).toUpper());
        ShowWizardMessage(WizardFormat(4333, {AFile}), mtError, true);
        ShowMecSymbols();
        return false;
    }
    TArrayOfMecSymbols r;
    r.SetMecType(AFile);
    // An index outside the records appends too, so the assignment below stays in range. A
    // replacement is a fresh record and does not take over the old state.
    const bool append = AIndex < 0 || AIndex >= int(FComponent.MekType.size());
    if (append)
        FComponent.MekType.push_back(r);
    else
        FComponent.MekType[size_t(AIndex)] = r;
    SetLabelActive(LabelChoosenMecs, true);
    ShowMecSymbols();
    return true;
}

void TFormWizardComp::DeleteMecEntry(int AIndex)
{
    const int index = MecRecordOfRow(FComponent.MekType, AIndex);
    if (index < 0)
        return;
    FComponent.MekType.erase(FComponent.MekType.begin() + index);
    ShowMecSymbols();
    // ShowMecSymbols ran with the handler muted, so the buttons are refreshed by hand.
    ListViewMecs->clearSelection();
    ShowSelectedMec();
}

void TFormWizardComp::DuplicateMecEntry(int AIndex)
{
    const int index = MecRecordOfRow(FComponent.MekType, AIndex);
    if (index < 0)
        return;
    const TArrayOfMecSymbols copy = FComponent.MekType[size_t(index)];
    // The copy goes right behind the original, so row AIndex still shows the original when it is
    // selected again.
    FComponent.MekType.insert(FComponent.MekType.begin() + index + 1, copy);
    ShowMecSymbols();
    ListViewMecs->setCurrentRow(AIndex);
}

void TFormWizardComp::MoveMecEntry(int AFrom, int ATo)
{
    // Unlike in a drag, the view has not moved anything itself, so it can be redrawn at once.
    if (MoveSymbolEntry(FComponent.MekType, AFrom, ATo))
        ShowMecSymbols();
}

bool TFormWizardComp::MecNext()
{
    if (!CheckMecFieldLength())
        return false;
    const int page = NextPage(SPMec, Flow());
    SetStates(page, page, page);
    ShowState();
    return true;
}

bool TFormWizardComp::MecPrevious()
{
    // Going back is held up by the same length check as going on.
    if (!CheckMecFieldLength())
        return false;
    SetStates(SPMaualBuild, SPMaualBuild, SPMaualBuild);
    ShowState();
    SelectSymbol(-1);
    return true;
}

void TFormWizardComp::ApplyCommonMecValue(bool AShared, const String& AText)
{
    // Without a shared value AText is not used and the component keeps its records.
    if (AShared)
        FillMecTypeList(FComponent, AText);
    ShowMecSymbols();
    for (QLabel* l : {LabelChoosenMecs, LabelDistanceBetConns, LabelWireDiameter,
                      LabelWireTrayHeight, LabelWireTrayWidth, LabelCableDiameter})
        SetLabelActive(l, AShared);
    ShowKindPageValues();
    // Comes last because, with AShared, it ends in ShowSelectedMec, which needs the finished list.
    // Without it the page stays inactive until the list is pressed.
    EnableMecPage(AShared);
}
