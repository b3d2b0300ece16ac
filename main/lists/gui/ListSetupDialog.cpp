/*
 * Builds and runs the modal setup dialog for four kinds of list, told apart by PageFunction, on
 * top of the row and tab handling it inherits from TListSetupForm. ShowListESetupDialog sets the
 * drawing and the kind first, then selects a master, sets the captions and runs the form.
 * LoadFromMaster copies the settings of the TConnMaster behind MasterData into the controls, and
 * StoreToMaster writes them back. Both branch on the kind, so a setting added to one needs its
 * counterpart in the other. In between, the click handlers set Changed and keep dependent controls
 * hidden or grey.
 */
#include "lists/gui/ListSetupDialog.h"

#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/DocNames.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListCriteria.h"
#include "document/ListMaster.h"
#include "foundation/Language.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "model/DrawControl.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int ConnRowPitch = 40;
constexpr int CritRowCount = 7;
constexpr int RepeatRowCount = 5;

// The function-local static is created on first use and lives until the program ends, so each
// opening of the dialog works with the same position record.
TFormPos& SetupDialogPos()
{
    static TFormPos pos;
    return pos;
}

// The text of a language text before its first "|".
String FieldText(Word ANo)
{
    // "Name|Rest" gives "Name", a text without a bar comes back whole, and one that begins with a
    // bar gives an empty string.
    const String text = GetLanguageText(ANo);
    const qsizetype bar = text.indexOf(u'|');
    return bar < 0 ? text : text.left(bar);
}

// Entry i of a kind pairs language text FirstText + i with data number Base + i. For pf_Cable the
// third entry (i = 2) is text 998 with number 152, so the texts must stay consecutive and in the
// order of the numbers.
struct TFieldKind {
    Word FirstText;
    int Count;
    Integer Base;
};

// The fixed fields of a list kind: their texts and the first data number.
TFieldKind FieldKind(Byte APageFunction)
{
    switch (APageFunction) {
    case pf_Term:
        return {950, 9, 100};
    case pf_Cable:
        return {996, 9, 150};
    case pf_PLC:
        return {1047, 9, 200};
    case pf_Conns:
        return {2342, 11, 330};
    default:
        // A Count of 0 stands for a kind without fixed fields: FillFieldBox then adds none, and
        // CriteriaFieldChanged does nothing.
        return {0, 0, 0};
    }
}

// Picks the text number that belongs to the list kind. The 0 for other kinds is what SetCaptions
// tests before it sets any text.
Word KindText(Byte APageFunction, Word ATerm, Word ACable, Word APLC, Word AConns)
{
    switch (APageFunction) {
    case pf_Term:
        return ATerm;
    case pf_Cable:
        return ACable;
    case pf_PLC:
        return APLC;
    case pf_Conns:
        return AConns;
    default:
        return 0;
    }
}

} // namespace

TListESetupDialog::TListESetupDialog(QWidget* AParent) : TListSetupForm(ConnRowPitch, AParent)
{
    setObjectName(QStringLiteral("ListESetupDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);

    // ---- Defaults
    Defaults = new QWidget;
    Defaults->setObjectName(QStringLiteral("Defaults"));
    auto* defaults = new QVBoxLayout(Defaults);
    auto* sortRow = new QHBoxLayout;
    SortLbl = new QLabel(Defaults);
    SortBox = new QComboBox(Defaults);
    SortBox->setObjectName(QStringLiteral("SortBox"));
    sortRow->addWidget(SortLbl);
    sortRow->addWidget(SortBox, 1);
    defaults->addLayout(sortRow);
    // Takes the member pointer by reference, so the box it creates is stored in the member itself.
    // The order of the calls is the order of the boxes on the tab.
    const auto check = [&](QCheckBox*& ABox, const char* AName) {
        ABox = new QCheckBox(Defaults);
        ABox->setObjectName(QLatin1String(AName));
        defaults->addWidget(ABox);
    };
    check(ListOneChk, "ListOneChk");
    check(SymbOrderChk, "SymbOrderChk");
    check(ChkOnlyOnesPerSignal, "ChkOnlyOnesPerSignal");
    RadioBtnShowPotName = new QRadioButton(Defaults);
    RadioBtnShowOneConnOnly = new QRadioButton(Defaults);
    RadioBtnShowPotName->setObjectName(QStringLiteral("RadioBtnShowPotName"));
    RadioBtnShowOneConnOnly->setObjectName(QStringLiteral("RadioBtnShowOneConnOnly"));
    {
        // Qt makes radio buttons exclusive among those with the same parent. Giving this pair a
        // container of its own keeps it independent of any other radio button placed on the
        // Defaults tab; the left margin of 20 indents it under its checkbox.
        auto* radios = new QWidget(Defaults);
        auto* radioRow = new QHBoxLayout(radios);
        radioRow->setContentsMargins(20, 0, 0, 0);
        RadioBtnShowPotName->setParent(radios);
        RadioBtnShowOneConnOnly->setParent(radios);
        radioRow->addWidget(RadioBtnShowPotName);
        radioRow->addWidget(RadioBtnShowOneConnOnly);
        defaults->addWidget(radios);
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{SeparationGrp, DontBreakChk, IndexAllChk, ItemsInTitleChk,
                                         ItemsInTitleChkNameOnly, InColumnsChk, PageLay})
        defaults->addWidget(control);
    defaults->addStretch();
    // The tabs start without text because SetCaptions names them by index, 0 to 3. A change in the
    // order of these calls must be repeated there.
    PageControl->addTab(Defaults, QString());
    PageControl->addTab(Criteria, QString());
    PageControl->addTab(Repeats, QString());
    PageControl->addTab(Replace, QString());
    AddButtonRow();

    // The signals activated and clicked come from user actions, not from setCurrentIndex or
    // setChecked, so filling these controls from the master doesn't mark the record as changed.
    connect(SortBox, &QComboBox::activated, this, [this] { Changed = true; });
    connect(SymbOrderChk, &QCheckBox::clicked, this, [this] { Changed = true; });
    connect(ListOneChk, &QCheckBox::clicked, this, [this] { ListOneChkClick(); });
    connect(ChkOnlyOnesPerSignal, &QCheckBox::clicked, this,
            [this] { ChkOnlyOnesPerSignalClick(); });
    // Unlike clicked, toggled also fires when LoadFromMaster changes the check mark, so a master
    // that is updated externally has its controls greyed as soon as it is loaded.
    connect(ExternalUpdateChk, &QCheckBox::toggled, this, [this] { ExternalUpdateChkClick(); });

    InitRows();
    PageControl->setCurrentWidget(Defaults);
    resize(620, 560);
    UseFormPos(SetupDialogPos(), QStringLiteral("ListESetupDialog"));
}

TListESetupDialog::~TListESetupDialog() = default;

// Null when MasterData is null or is not a TConnMaster. LoadFromMaster and StoreToMaster test for
// this; LoadSort and StoreSort don't, so they must be called from behind such a test.
TConnMaster* TListESetupDialog::Master() const
{
    return dynamic_cast<TConnMaster*>(MasterData);
}

void TListESetupDialog::FillFieldBox(QComboBox* ABox)
{
    // A box is filled once and then keeps its entries, so PageFunction has to be set before the
    // first call. A later change of kind would leave the old fields in place.
    if (ABox->count() > 0)
        return;
    const QSignalBlocker quiet(ABox);
    // The blank entry at index 0 lets the user choose no field; CriteriaFieldChanged skips it by
    // asking for index 1 or higher.
    ABox->addItem(QString(), 0);
    const TFieldKind kind = FieldKind(PageFunction);
    for (int i = 0; i < kind.Count; ++i)
        ABox->addItem(FieldText(Word(kind.FirstText + i)), kind.Base + i);
    if (IsKind(pf_Term))
        ABox->addItem(FieldText(1832), 134);
    AddSymbolDataFieldNames(ABox);
    // Adding items to an empty combo box makes Qt select the first one, so the selection is taken
    // away again while signals are still blocked.
    ABox->setCurrentIndex(-1);
}

// ARow counts from 1, the vector from 0. The picker gets the field as an offset from the kind's
// base: data number 152 in a pf_Cable list becomes 2. The extra pf_Term field 134 becomes 34, so
// the offset can lie beyond Count. Nothing is picked while SettingData is set.
void TListESetupDialog::CriteriaFieldChanged(int ARow)
{
    QComboBox* field = CritFieldBoxes[size_t(ARow - 1)];
    const TFieldKind kind = FieldKind(PageFunction);
    if (!SettingData && field->currentIndex() >= 1 && !IsKind(pf_Conns) && kind.Count > 0)
        PickCriteriaText(ARow, FieldDataNo(field) - kind.Base);
}

// ---------------------------------------------------------------------------------------------
// Repeats, replaces, options

void TListESetupDialog::SetSplitRule()
{
    TListSetupForm::SetSplitRule();
    // Comes after the inherited rule so that the box ends up hidden for pf_Conns, whatever that
    // rule did with it.
    if (IsKind(pf_Conns))
        DontBreakChk->setVisible(false);
}

void TListESetupDialog::ListOneChkClick()
{
    // Greys the box without clearing it. StoreToMaster still saves its check mark, and the choice
    // is there again when ListOneChk is unchecked.
    SymbOrderChk->setEnabled(!ListOneChk->isChecked());
    Changed = true;
}

void TListESetupDialog::ChkOnlyOnesPerSignalClick()
{
    RadioBtnShowPotName->setVisible(ChkOnlyOnesPerSignal->isChecked());
    RadioBtnShowOneConnOnly->setVisible(ChkOnlyOnesPerSignal->isChecked());
    Changed = true;
}

void TListESetupDialog::SetOptionControlsEnabled(bool AEnabled)
{
    for (QWidget* control : std::initializer_list<QWidget*>{
             NoneShiftChk, PageShiftChk, LineShiftChk, DontBreakChk, LineNoBox, LineNoSpin,
             IndexAllChk, ItemsInTitleChk, InColumnsChk, ListOneChk, SymbOrderChk, SortBox, SortLbl,
             PageLay, PageControl, ChkOnlyOnesPerSignal, RadioBtnShowPotName,
             RadioBtnShowOneConnOnly})
        control->setEnabled(AEnabled);
    // Tested after the loop because isEnabled also depends on the parents, and PageControl is
    // switched in the loop. The dependent box is enabled only if its main box is both checked and
    // usable.
    if (ItemsInTitleChk->isChecked() && ItemsInTitleChk->isEnabled())
        ItemsInTitleChkNameOnly->setEnabled(true);
    else if (!AEnabled)
        ItemsInTitleChkNameOnly->setEnabled(false);
}

void TListESetupDialog::ExternalUpdateChkClick()
{
    const bool checked = ExternalUpdateChk->isChecked();
    // Brings Defaults to the front first, since the user can't change tabs once PageControl is
    // disabled.
    if (checked)
        PageControl->setCurrentWidget(Defaults);
    // True just when the state has to flip: enabled while checked, or disabled while unchecked. If
    // the controls already match the check mark, they keep their individual enabled states.
    if (PageControl->isEnabled() == checked)
        SetOptionControlsEnabled(!checked);
}

// ---------------------------------------------------------------------------------------------
// The record

void TListESetupDialog::SetCaptions()
{
    const Word name = KindText(PageFunction, 1259, 1261, 1263, 2354);
    if (name == 0)
        return;
    const Word group = KindText(PageFunction, 1260, 1262, 1264, 2355);
    setWindowTitle(Format(GetLanguageTextNoHotkey(1255), {GetLanguageTextNoHotkey(name)}));
    PageControl->setTabText(0, GetLanguageText(1232));
    PageControl->setTabText(1, GetLanguageText(1233));
    PageControl->setTabText(2, GetLanguageText(1567));
    PageControl->setTabText(3, GetLanguageText(1568));
    UpdateBtn->setText(GetLanguageText(1258));
    SortLbl->setText(GetLanguageText(1374));
    SortBox->clear();
    // LoadSort and StoreSort work with the positions of these entries, so reordering them would
    // change the meaning of the stored values.
    const std::vector<Word> sorts =
        IsKind(pf_Cable) ? std::vector<Word>{2055, 2056, 2057} : std::vector<Word>{48, 49, 50, 51};
    for (Word text : sorts)
        SortBox->addItem(GetLanguageTextNoHotkey(text));
    const String groupText = GetLanguageTextNoHotkey(group);
    NoneShiftChk->setText(Format(GetLanguageText(1265), {groupText}));
    PageShiftChk->setText(Format(GetLanguageText(1266), {groupText}));
    LineShiftChk->setText(Format(GetLanguageText(1267), {groupText}));
    DontBreakChk->setText(
        Format(GetLanguageText(1920),
               {GetLanguageTextNoHotkey(KindText(PageFunction, 1921, 1922, 1923, 2356))}));
    SymbOrderChk->setText(GetLanguageText(2054));
    ListOneChk->setText(GetLanguageText(1474));
    ChkOnlyOnesPerSignal->setText(GetLanguageText(2945));
    RadioBtnShowPotName->setText(GetLanguageText(2946));
    RadioBtnShowOneConnOnly->setText(GetLanguageText(4220));
    SetSharedCaptions();
}

void TListESetupDialog::LoadSort()
{
    TConnMaster* master = Master();
    if (IsKind(pf_Cable)) {
        const int no = master->DataNo();
        // DataNo 0 is shown as entry 1, 5 as entry 2 and any other value as entry 0. StoreSort
        // reverses this and writes 2 for entry 0, so an unlisted value such as 3 is saved as 2.
        SortBox->setCurrentIndex(no == 0 ? 1 : no == 5 ? 2 : 0);
    } else if (IsKind(pf_PLC)) {
        SortBox->setCurrentIndex(int(master->SortField()) - tt_PinName);
    } else if (IsKind(pf_Conns)) {
        SortBox->setCurrentIndex(master->DataNo());
    }
}

void TListESetupDialog::StoreSort()
{
    TConnMaster* master = Master();
    const int item = SortBox->currentIndex();
    if (IsKind(pf_Cable)) {
        master->SetDataNo(int16_t(item == 1 ? 0 : item == 2 ? 5 : 2));
    } else if (IsKind(pf_PLC) || IsKind(pf_Conns)) {
        // Entry 2 is saved as DataNo 2 and sort field tt_PinName + 2. On loading, pf_PLC reads the
        // sort field and pf_Conns the data number, so both have to be written. Without a selection
        // the index is -1 and the sort field keeps its value.
        master->SetDataNo(int16_t(item));
        if (item >= 0)
            master->SetSortField(TMainTextType(item + tt_PinName));
    }
}

void TListESetupDialog::LoadFromMaster()
{
    TConnMaster* master = Master();
    if (!master)
        return;
    SymbOrderChk->setVisible(IsKind(pf_Cable));
    if (IsKind(pf_Term) || IsKind(pf_Cable)) {
        ChkOnlyOnesPerSignal->setVisible(IsKind(pf_Term));
        if (IsKind(pf_Term)) {
            ChkOnlyOnesPerSignal->setChecked(master->OnlyOncePerSignal());
            RadioBtnShowPotName->setChecked(master->OnlyOncePerSignalSignalOnly());
            RadioBtnShowOneConnOnly->setChecked(!master->OnlyOncePerSignalSignalOnly());
            // setChecked doesn't emit clicked, so ChkOnlyOnesPerSignalClick hasn't run and its
            // visibility rule is applied here. The enabling of SymbOrderChk further down repeats
            // the rule of ListOneChkClick for the same reason.
            RadioBtnShowPotName->setVisible(ChkOnlyOnesPerSignal->isChecked());
            RadioBtnShowOneConnOnly->setVisible(ChkOnlyOnesPerSignal->isChecked());
        }
        SortBox->setVisible(IsKind(pf_Cable));
        SortLbl->setVisible(IsKind(pf_Cable));
        // Has an effect for pf_Cable only; LoadSort has no branch for pf_Term, whose sort box is
        // hidden.
        LoadSort();
        if (master->ListOne())
            ListOneChk->setChecked(true);
        if (master->SymbOrder())
            SymbOrderChk->setChecked(true);
        SymbOrderChk->setEnabled(!ListOneChk->isChecked());
        ExternalUpdateChk->setChecked(master->ExternalUpdated());
    } else if (IsKind(pf_PLC)) {
        LoadSort();
        ChkOnlyOnesPerSignal->hide();
        ListOneChk->hide();
        ExternalUpdateChk->setChecked(master->ExternalUpdated());
    } else if (IsKind(pf_Conns)) {
        LoadSort();
        for (QWidget* control : std::initializer_list<QWidget*>{
                 ChkOnlyOnesPerSignal, SeparationGrp, NoneShiftChk, PageShiftChk, LineShiftChk,
                 DontBreakChk, ItemsInTitleChk, ItemsInTitleChkNameOnly, InColumnsChk, ListOneChk,
                 IndexAllChk})
            control->hide();
        RadioBtnShowPotName->hide();
        RadioBtnShowOneConnOnly->hide();
    }
    LoadPagesAndSeparation();
    DontBreakChk->setChecked(master->DontBreak());
    LoadRules();
    SetSplitRule();
    // Cleared last, so that nothing done while loading counts as an edit by the user.
    Changed = false;
}

void TListESetupDialog::StoreToMaster()
{
    TConnMaster* master = Master();
    if (!master)
        return;
    // isHidden reports an explicit hide, whereas isVisible would also be false when another tab is
    // in front or the dialog is closed. LoadFromMaster hides the box for pf_PLC and pf_Conns, so
    // their masters keep the value they have.
    if (!SymbOrderChk->isHidden())
        master->SetSymbOrder(SymbOrderChk->isChecked());
    if (IsKind(pf_Term) || IsKind(pf_Cable)) {
        if (IsKind(pf_Term)) {
            master->SetOnlyOncePerSignal(ChkOnlyOnesPerSignal->isChecked());
            master->SetOnlyOncePerSignalSignalOnly(RadioBtnShowPotName->isChecked());
        }
        master->SetListOne(ListOneChk->isChecked());
        master->SetSymbOrder(SymbOrderChk->isChecked());
        if (IsKind(pf_Cable))
            StoreSort();
        master->SetExternalUpdated(ExternalUpdateChk->isChecked());
    } else if (IsKind(pf_PLC) || IsKind(pf_Conns)) {
        StoreSort();
        if (IsKind(pf_PLC))
            master->SetExternalUpdated(ExternalUpdateChk->isChecked());
    }
    StorePagesAndSeparation();
    master->SetDontBreak(DontBreakChk->isChecked());
    StoreRules();
}

int ShowListESetupDialog(TDrawing* ADrawing, bool AllowUpdate, Byte APageFunction, TObject* AStatus,
                         bool& AChanged, int& AMasterPageIndex)
{
    int result = 2;
    {
        TListESetupDialog form;
        form.Drawing = ADrawing;
        // Needed before the calls below: captions, field lists and the choice of settings to load
        // all depend on the kind.
        form.PageFunction = APageFunction;
        AMasterPageIndex = form.SelectMaster(AStatus);
        form.SetCaptions();
        form.UpdateBtn->setVisible(AllowUpdate);
        form.ExternalUpdateChk->setVisible(AllowUpdate);
        if (AllowUpdate)
            form.NoneShiftChk->setChecked(true);
        // Enabling a control here doesn't override a disabled PageControl, because Qt keeps the
        // children of a disabled widget disabled. The next statement relies on the resulting state
        // of ItemsInTitleChk, so it must follow this loop.
        for (QWidget* option : std::initializer_list<QWidget*>{
                 form.SeparationGrp, form.NoneShiftChk, form.PageShiftChk, form.LineShiftChk,
                 form.DontBreakChk, form.IndexAllChk, form.ItemsInTitleChk, form.InColumnsChk})
            option->setEnabled(AllowUpdate);
        form.ItemsInTitleChkNameOnly->setEnabled(form.ItemsInTitleChk->isChecked() &&
                                                 form.ItemsInTitleChk->isEnabled());
        // These three don't depend on AllowUpdate, so they are enabled even when the options above
        // are greyed.
        form.ChkOnlyOnesPerSignal->setEnabled(true);
        form.RadioBtnShowPotName->setEnabled(true);
        form.RadioBtnShowOneConnOnly->setEnabled(true);
        form.RadioBtnShowPotName->setVisible(form.ChkOnlyOnesPerSignal->isChecked());
        form.RadioBtnShowOneConnOnly->setVisible(form.ChkOnlyOnesPerSignal->isChecked());
        result = form.RunSetup(QStringLiteral("TListESetupDialog"), AChanged);
    }
    // The inner block has ended, so the form is already destroyed when pending messages are
    // processed.
    ProcessMessagesGuarded();
    return result;
}
