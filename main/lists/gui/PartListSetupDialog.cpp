/*
 * Edits the settings of a part master in a tabbed dialog built on TListSetupForm, which supplies
 * the notebook, the criteria rows and the shared controls. ShowListSetupDialog sets the input
 * fields, then runs SelectMaster, Prepare and RunSetup in that order. LoadFromMaster copies the
 * master into the controls and StoreToMaster writes them back, so edits in between live in the
 * controls and in members such as AddOnCableLength. Changed and CriteriasChanged record edits.
 * Several handlers also serve to refresh the enabled states, which is why loading clears both
 * flags after it has used them.
 */
#include "lists/gui/PartListSetupDialog.h"

#include "database/library/client/KvnDBDlg.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListCriteria.h"
#include "document/ListMaster.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/Quantities.h"
#include "foundation/Units.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "lists/DataNumbers.h"
#include "model/ApplicationData.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int PartRowPitch = 38;
// The criteria rows whose text boxes are watched for mouse clicks. Rows count from 1, while the
// box arrays count from 0.
constexpr int DesignedRows = 7;
constexpr int RepeatRowCount = 5;
constexpr Integer DefaultNameOrder = 0x123;
// Shared by every database field, so this number alone does not identify an entry; the field name
// has to match as well.
constexpr Integer DatabaseFieldNo = 60;
constexpr Integer SymbolFieldNo = 300;
// The data number whose text is chosen from aPickList instead of being typed.
constexpr Integer SymbolTypeNo = 82;
// Section and key of the add-on length in the master page's application data. Loading and storing
// both use them, so changing either one hides lengths that are already saved.
const char* const ListSetupSection = "[ListSetup]";
const char* const AddOnKey = "CableAddOnLength";

// One position record shared by all instances. It outlives the dialog, which is created anew for
// each call.
TFormPos& SetupDialogPos()
{
    static TFormPos pos;
    return pos;
}

// The part entries of the field lists: data number and caption.
constexpr std::pair<Integer, Word> PartEntries[] = {{61, 312}, {62, 313},  {63, 314},
                                                    {64, 315}, {81, 1460}, {82, 1404}};

} // namespace

// Places the base form's controls among its own and connects the signals. The captions stay empty
// here; SetCaptions fills them during Prepare.
TListSetupDialog::TListSetupDialog(QWidget* AParent) : TListSetupForm(PartRowPitch, AParent)
{
    setObjectName(QStringLiteral("ListSetupDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    ItemsInTitleChkNameOnly->setObjectName(QStringLiteral("ItemsInTitleNameOnlyChk"));

    // ---- defaults
    DefaultsTab = new QWidget;
    DefaultsTab->setObjectName(QStringLiteral("DefaultsTab"));
    auto* defaults = new QVBoxLayout(DefaultsTab);
    auto* dbRow = new QHBoxLayout;
    DBLbl = new QLabel(DefaultsTab);
    DBBox = new QComboBox(DefaultsTab);
    DBBox->setObjectName(QStringLiteral("DBBox"));
    dbRow->addWidget(DBLbl);
    dbRow->addWidget(DBBox, 1);
    defaults->addLayout(dbRow);
    // Creates a check box straight into the member passed by reference. An indent above 0 puts the
    // box in a row of its own, which shows that it depends on the option above it.
    const auto check = [&](QCheckBox*& ABox, const char* AName, int AIndent = 0) {
        ABox = new QCheckBox(DefaultsTab);
        ABox->setObjectName(QLatin1String(AName));
        if (AIndent == 0) {
            defaults->addWidget(ABox);
            return;
        }
        auto* row = new QHBoxLayout;
        row->addSpacing(AIndent);
        row->addWidget(ABox);
        defaults->addLayout(row);
    };
    check(IncludeUnitChkBox, "IncludeUnitChkBox");
    check(IncludeLinesChkBox, "IncludeLinesChkBox");
    {
        auto* row = new QHBoxLayout;
        row->addSpacing(20);
        CableAddOnLabel = new QLabel(DefaultsTab);
        CableAddOn = new QLineEdit(DefaultsTab);
        CableAddOn->setObjectName(QStringLiteral("CableAddOn"));
        CableAddOn->setMaximumWidth(120);
        row->addWidget(CableAddOnLabel);
        row->addWidget(CableAddOn);
        row->addStretch();
        defaults->addLayout(row);
    }
    check(JumperLinksOnlyChk, "JumperLinksOnlyChk", 20);
    check(IncludeAddsChkBox, "IncludeAddsChkBox");
    check(SimpleListChkBox, "SimpleListChkBox");
    check(ExtArticlesChk, "ExtArticlesChk");
    for (QWidget* control : std::initializer_list<QWidget*>{IndexAllChk, ItemsInTitleChk})
        defaults->addWidget(control);
    {
        auto* row = new QHBoxLayout;
        row->addSpacing(20);
        row->addWidget(ItemsInTitleChkNameOnly);
        defaults->addLayout(row);
    }
    defaults->addWidget(InColumnsChk);
    check(ListOneChk, "ListOneChk");
    defaults->addWidget(PageLay);
    defaults->addStretch();

    // ---- sorting
    SortingTab = new QWidget;
    SortingTab->setObjectName(QStringLiteral("SortingTab"));
    auto* sorting = new QVBoxLayout(SortingTab);
    auto* majorRow = new QHBoxLayout;
    MajorLbl = new QLabel(SortingTab);
    MajorBox = new QComboBox(SortingTab);
    MajorBox->setObjectName(QStringLiteral("MajorBox"));
    majorRow->addWidget(MajorLbl);
    majorRow->addWidget(MajorBox, 1);
    sorting->addLayout(majorRow);
    MinorLbl = new QLabel(SortingTab);
    sorting->addWidget(MinorLbl);
    SortFieldBox = new QGroupBox(SortingTab);
    SortFieldBox->setObjectName(QStringLiteral("SortFieldBox"));
    auto* sortGrid = new QGridLayout(SortFieldBox);
    PrimaryLbl = new QLabel(SortFieldBox);
    SecondaryLbl = new QLabel(SortFieldBox);
    PrimaryBox = new QComboBox(SortFieldBox);
    SecondaryBox = new QComboBox(SortFieldBox);
    PrimaryBox->setObjectName(QStringLiteral("PrimaryBox"));
    SecondaryBox->setObjectName(QStringLiteral("SecondaryBox"));
    NameOrderLbl = new QLabel(SortFieldBox);
    NameOrderBox = new QListWidget(SortFieldBox);
    NameOrderBox->setObjectName(QStringLiteral("NameOrderBox"));
    NameOrderBox->setDragDropMode(QAbstractItemView::InternalMove);
    NameOrderBox->setMaximumHeight(72);
    MoveUpBtn = new QPushButton(QString(QChar(0x25B2)), SortFieldBox);
    MoveDownBtn = new QPushButton(QString(QChar(0x25BC)), SortFieldBox);
    MoveUpBtn->setObjectName(QStringLiteral("MoveUpBtn"));
    MoveDownBtn->setObjectName(QStringLiteral("MoveDownBtn"));
    auto* moves = new QVBoxLayout;
    moves->addWidget(MoveUpBtn);
    moves->addWidget(MoveDownBtn);
    moves->addStretch();
    sortGrid->addWidget(PrimaryLbl, 0, 0);
    sortGrid->addWidget(PrimaryBox, 0, 1);
    sortGrid->addWidget(SecondaryLbl, 1, 0);
    sortGrid->addWidget(SecondaryBox, 1, 1);
    sortGrid->addWidget(NameOrderLbl, 2, 0, Qt::AlignTop);
    sortGrid->addWidget(NameOrderBox, 2, 1);
    sortGrid->addLayout(moves, 2, 2);
    sorting->addWidget(SortFieldBox);
    sorting->addWidget(SeparationGrp);
    sorting->addWidget(DontBreakChk);
    sorting->addStretch();

    // ---- criteria: the accessories choice and the symbol-type pick list
    RadioGroupIncludeAccessories = new QGroupBox(Criteria);
    RadioGroupIncludeAccessories->setObjectName(QStringLiteral("RadioGroupIncludeAccessories"));
    auto* accessories = new QHBoxLayout(RadioGroupIncludeAccessories);
    AccessoriesOffBtn = new QRadioButton(RadioGroupIncludeAccessories);
    AccessoriesOnBtn = new QRadioButton(RadioGroupIncludeAccessories);
    accessories->addWidget(AccessoriesOffBtn);
    accessories->addWidget(AccessoriesOnBtn);
    AccessoriesOffBtn->setChecked(true);
    // The cast relies on the base form having given Criteria a QVBoxLayout. Index 2 makes the
    // group the third item, so a change of the base layout can shift its place.
    static_cast<QVBoxLayout*>(Criteria->layout())->insertWidget(2, RadioGroupIncludeAccessories);
    // One pick list serves all criteria rows. It belongs to no layout; CoverWithPickList copies
    // the geometry of a text box to it, which fits only while both have the same parent.
    aPickList = new QComboBox(CritRows);
    aPickList->setObjectName(QStringLiteral("aPickList"));
    aPickList->hide();
    {
        TStringList types;
        FillSymbolTypeCaptions(0, &types);
        for (int i = 0; i < types.Count(); ++i)
            aPickList->addItem(types.Strings(i));
    }
    // QLineEdit has no clicked signal, so the mouse press is caught in eventFilter.
    for (int row = 1; row <= DesignedRows; ++row)
        CritTextBoxes[size_t(row - 1)]->installEventFilter(this);

    // With a buddy, the shortcut letter in a label's caption moves the focus to the control beside
    // it.
    for (auto [label, buddy] : {std::pair<QLabel*, QWidget*>{DBLbl, DBBox},
                                {MajorLbl, MajorBox},
                                {PrimaryLbl, PrimaryBox},
                                {SecondaryLbl, SecondaryBox},
                                {NameOrderLbl, NameOrderBox},
                                {CableAddOnLabel, CableAddOn}})
        label->setBuddy(buddy);

    // The tab order must match the caption array in SetCaptions. Adding a page also gives it its
    // parent, as the two new tabs were created without one.
    PageControl->addTab(DefaultsTab, QString());
    PageControl->addTab(SortingTab, QString());
    PageControl->addTab(Criteria, QString());
    PageControl->addTab(Repeats, QString());
    PageControl->addTab(Replace, QString());
    AddButtonRow();

    // The signals clicked and activated come from user actions only, so setting these controls
    // from code while loading does not run the handlers. Loading therefore calls the needed ones
    // itself.
    for (QCheckBox* box : {IncludeUnitChkBox, IncludeLinesChkBox, IncludeAddsChkBox,
                           SimpleListChkBox, ExtArticlesChk, ListOneChk})
        connect(box, &QCheckBox::clicked, this, [this] { CompClick(); });
    for (QComboBox* box : {DBBox, SecondaryBox})
        connect(box, &QComboBox::activated, this, [this] { CompClick(); });
    connect(JumperLinksOnlyChk, &QCheckBox::clicked, this, [this] { Changed = true; });
    connect(MajorBox, &QComboBox::activated, this, [this] {
        MajorBoxChange();
        CompClick();
    });
    connect(PrimaryBox, &QComboBox::activated, this, [this] {
        PrimaryBoxChange();
        CompClick();
    });
    connect(CableAddOn, &QLineEdit::editingFinished, this, [this] { CableAddOnExit(); });
    // Unlike clicked, toggled also fires when LoadFromMaster sets the box, so a master marked as
    // externally updated opens with its options locked.
    connect(ExternalUpdateChk, &QCheckBox::toggled, this, [this] { ExternalUpdateChkClick(); });
    connect(MoveUpBtn, &QPushButton::clicked, this, [this] { MoveUpBtnClick(); });
    connect(MoveDownBtn, &QPushButton::clicked, this, [this] { MoveDownBtnClick(); });
    connect(NameOrderBox, &QListWidget::currentRowChanged, this, [this] { UpdateMoveButtons(); });
    // Dragging moves rows inside the model and arrives here. The buttons take an item out and
    // insert it again, which is no row move, so MoveNamePart sets Changed itself.
    connect(NameOrderBox->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        Changed = true;
        UpdateMoveButtons();
    });
    connect(aPickList, &QComboBox::activated, this, [this] { aPickListChange(); });
    for (QRadioButton* button : {AccessoriesOffBtn, AccessoriesOnBtn})
        connect(button, &QRadioButton::clicked, this, [this] { CriteriasChanged = true; });

    InitRows();
    PageControl->setCurrentWidget(DefaultsTab);
    resize(640, 600);
    UseFormPos(SetupDialogPos(), QStringLiteral("ListSetupDialog"));
}

TListSetupDialog::~TListSetupDialog() = default;

// Reacts to the press but does not consume it: the event goes on to the base form.
bool TListSetupDialog::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::MouseButtonPress) {
        for (int row = 1; row <= DesignedRows; ++row)
            if (AWatched == CritTextBoxes[size_t(row - 1)])
                CritTextBoxClick(row);
    }
    return TListSetupForm::eventFilter(AWatched, AEvent);
}

// Null when the data is missing or is not a part master. LoadFromMaster and StoreToMaster test for
// that, and LoadNameOrder relies on the test made by its caller.
TPartMaster* TListSetupDialog::Master() const
{
    return dynamic_cast<TPartMaster*>(MasterData);
}

// False only for a master page with function pf_Normal or pf_Unit; without a master page the range
// is editable. The page shift, DontBreakChk and several page controls depend on it.
bool TListSetupDialog::PageRangeEditable() const
{
    return !MasterPage ||
           (MasterPage->PageFunction() != pf_Normal && MasterPage->PageFunction() != pf_Unit);
}

// ---------------------------------------------------------------------------------------------
// Field lists and criteria

void TListSetupDialog::FillFieldBox(QComboBox* ABox)
{
    // A box that has entries is left alone, so repeated calls neither double the list nor lose the
    // selection.
    if (ABox->count() > 0)
        return;
    // The first entry added to an empty combo box becomes current and would signal a change, so
    // signals are held back while filling.
    const QSignalBlocker quiet(ABox);
    // The blank entry stands for no field, which is why the criteria code treats every index below
    // 1 as unset.
    ABox->addItem(QString(), 0);
    QStringList fields;
    kvndbdlg::GetDataBaseFieldNames(fields);
    for (const QString& field : fields)
        ABox->addItem(field, DatabaseFieldNo);
    // Index of the last entry before the part block. With 4 database fields the box holds 5
    // entries, so the offset is 4, the six part entries take 5 to 10 and SymbolDataOffs becomes
    // 10.
    PartDataOffs = ABox->count() - 1;
    for (const auto& [no, text] : PartEntries)
        ABox->addItem(DataNoLabel(GetLanguageText(text)), no);
    SymbolDataOffs = ABox->count() - 1;
    AddSymbolDataFieldNames(ABox);
    ABox->setCurrentIndex(-1);
}

// Returns the first hit in list order, or -1. Number 62 matches by number even if the caption
// differs, for example after a language change; number 60 needs the same name too. If the numbers
// differ, an equal name is enough.
int TListSetupDialog::FindCriteriaEntry(QComboBox* ABox, const TCriteria& ACriteria)
{
    for (int i = 0; i < ABox->count(); ++i) {
        const Integer no = ABox->itemData(i).toInt();
        const bool sameName = ABox->itemText(i) == ACriteria.Name();
        // A number that names one entry matches alone; database and symbol fields share theirs.
        const bool unique = no != DatabaseFieldNo && (no < SymbolFieldNo || no == 301);
        if (no == ACriteria.DataNo() ? (unique || sameName) : sameName)
            return i;
    }
    return -1;
}

// Writes the dialog's single accessories choice into the given criteria. LoadFromMaster reads it
// back from the first one.
void TListSetupDialog::CompleteCriteria(TCriteria& ACriteria)
{
    ACriteria.SetCritOnAccessories(AccessoriesOnBtn->isChecked());
}

void TListSetupDialog::CoverWithPickList(QLineEdit* ABox)
{
    // Only one row can be covered at a time, so the row covered before gets its text box back
    // first.
    if (LastTeditBox && LastTeditBox != ABox)
        LastTeditBox->show();
    {
        const QSignalBlocker quiet(aPickList);
        // An unknown text gives index -1. The text box is then cleared, so that it does not keep a
        // value the pick list does not show.
        aPickList->setCurrentIndex(
            aPickList->findText(ABox->text(), Qt::MatchExactly | Qt::MatchCaseSensitive));
        if (aPickList->currentIndex() < 0)
            ABox->clear();
    }
    aPickList->setGeometry(ABox->geometry());
    aPickList->setEnabled(ABox->isEnabled());
    aPickList->show();
    aPickList->raise();
    // The hidden box keeps holding the value; aPickListChange writes each choice into it through
    // LastTeditBox.
    ABox->hide();
    LastTeditBox = ABox;
}

// Keeps the row's text input in step with its field. The symbol type covers the text box with the
// pick list, another field uncovers it, and the numbers 61 to 64 open a picker unless the dialog
// is being filled.
void TListSetupDialog::CriteriaFieldChanged(int ARow)
{
    QComboBox* field = CritFieldBoxes[size_t(ARow - 1)];
    QLineEdit* text = CritTextBoxes[size_t(ARow - 1)];
    const Integer no = FieldDataNo(field);
    if (field->currentIndex() >= 1 && no == SymbolTypeNo) {
        CoverWithPickList(text);
        return;
    }
    // While filling, only the covered row's own change uncovers it.
    if (SettingData && LastTeditBox != text)
        return;
    // A widget on a tab that is not showing reports isVisible as false, so the hidden state of the
    // covered box is tested as well.
    if (aPickList->isVisible() || (LastTeditBox && LastTeditBox->isHidden())) {
        aPickList->hide();
        if (LastTeditBox) {
            LastTeditBox->show();
            // The text goes only if the covered row itself now has no field; otherwise it stays
            // for the new field.
            if (LastTeditBox == text && field->currentIndex() < 1)
                text->clear();
        }
    }
    // The picker index is the number less 61, so 61 to 64 become 0 to 3.
    if (SettingData || field->currentIndex() < 1 || no < 61 || no > 64)
        return;
    if (PickCriteriaText(ARow, no - 61) && no == 61)
        LastTeditBox = text;
}

// Brings the pick list to the clicked row. It is needed when several rows use the symbol type,
// since all but the covered one show a plain text box.
void TListSetupDialog::CritTextBoxClick(int ARow)
{
    if (FieldDataNo(CritFieldBoxes[size_t(ARow - 1)]) == SymbolTypeNo)
        CoverWithPickList(CritTextBoxes[size_t(ARow - 1)]);
}

void TListSetupDialog::aPickListChange()
{
    // Without a covered box there is nothing to write the choice to.
    if (!LastTeditBox)
        return;
    LastTeditBox->setText(aPickList->currentText());
    CriteriasChanged = true;
}

// ---------------------------------------------------------------------------------------------
// Includes, sorting, separation

void TListSetupDialog::CompClick()
{
    // Set on every call, also when the method is called just to refresh the controls.
    // LoadFromMaster therefore resets the flag after its last call.
    Changed = true;
    const bool lines = IncludeLinesChkBox->isChecked();
    // The add-on length and the jumper option count only with lines included. Testing isEnabled
    // too keeps them locked while an external update locks the line option.
    for (QWidget* control :
         std::initializer_list<QWidget*>{CableAddOn, CableAddOnLabel, JumperLinksOnlyChk})
        control->setEnabled(lines && IncludeLinesChkBox->isEnabled());
}

// Shows the stored length, not the typed text, so a valid entry is reformatted and a bad one is
// replaced by the last good value.
void TListSetupDialog::ShowCableAddOn()
{
    String text;
    int unit = 0;
    FormatLengthAutoUnit(AddOnCableLength, u'2', true, text, unit);
    CableAddOn->setText(text);
}

void TListSetupDialog::CableAddOnExit()
{
    Integer length = 0;
    if (!ParseLengthText(CableAddOn->text().trimmed(), length)) {
        // The bad text is saved first because ShowCableAddOn overwrites the box. The box is
        // restored before the message opens, as the loss of focus can raise editingFinished again
        // and would report the same text twice.
        const String bad = CableAddOn->text();
        ShowCableAddOn();
        MessageDlgOk(windowTitle(), Format(GetLanguageText(2577), {bad}), mtError);
        return;
    }
    // Kept here; the master page takes it only when the dialog is confirmed.
    if (length != AddOnCableLength)
        Changed = true;
    AddOnCableLength = length;
    ShowCableAddOn();
}

// The captions contain the name of the major sort field, so they are rebuilt whenever that choice
// changes. With no field chosen, a general text in brackets takes its place.
void TListSetupDialog::SetSeparationCaptions()
{
    const String name =
        MajorBox->currentIndex() >= 1
            ? MajorBox->currentText()
            : QStringLiteral("(") + GetLanguageTextNoHotkey(1236) + QStringLiteral(")");
    NoneShiftChk->setText(Format(GetLanguageText(1265), {name}));
    PageShiftChk->setText(Format(GetLanguageText(1266), {name}));
    LineShiftChk->setText(Format(GetLanguageText(1267), {name}));
    DontBreakChk->setText(Format(GetLanguageText(1920), {name}));
}

void TListSetupDialog::MajorBoxChange()
{
    // Index 0 is the entry for no major sort. Separation needs a real field and an updatable list;
    // the controls are only disabled, so their settings survive a change of mind.
    const bool major = EnableUpdate && MajorBox->currentIndex() >= 1;
    for (QWidget* control : std::initializer_list<QWidget*>{SeparationGrp, NoneShiftChk,
                                                            LineShiftChk, LineNoBox, LineNoSpin})
        control->setEnabled(major);
    PageShiftChk->setEnabled(major && PageRangeEditable());
    DontBreakChk->setEnabled(major && PageRangeEditable());
    SetSeparationCaptions();
}

// The name order shows only if the drawing uses reference IDs and the primary sort is the first
// entry. Code that sets PrimaryBox has to call this itself.
void TListSetupDialog::PrimaryBoxChange()
{
    const TReferenceIDs* ids = Drawing ? Drawing->ReferenceIDs() : nullptr;
    const bool visible = ids && ids->InUse() && PrimaryBox->currentIndex() == 0;
    for (QWidget* control :
         std::initializer_list<QWidget*>{NameOrderLbl, NameOrderBox, MoveUpBtn, MoveDownBtn})
        control->setVisible(visible);
}

void TListSetupDialog::SetSplitRule()
{
    // The base rule runs first, so the box ends up hidden on normal and unit pages whatever that
    // rule did with it.
    TListSetupForm::SetSplitRule();
    if (!PageRangeEditable())
        DontBreakChk->hide();
}

// ---------------------------------------------------------------------------------------------
// Name order

void TListSetupDialog::LoadNameOrder()
{
    TPartMaster* master = Master();
    const Integer code = master->NameOrder();
    int places[3];
    bool valid = true;
    // Holds the place, counted from 0, of each value 1 to 3: if value 2 stands first, places[1] is
    // 0.
    for (int v = 1; v <= 3; ++v)
        places[v - 1] = int(AspectOrderPlace(v, code)) - 1;
    // The code is valid only if each place is taken exactly once. Places 1, 0, 2 pass, while 0, 0,
    // 2 fail at the first place with two hits, and the list then falls back to 1, 2, 3.
    for (int p = 0; p < 3 && valid; ++p)
        valid = (places[0] == p) + (places[1] == p) + (places[2] == p) == 1;
    const TReferenceIDs* ids = Drawing ? Drawing->ReferenceIDs() : nullptr;
    // An aspect without any reference IDs in the drawing is still listed, with its caption in
    // brackets, because the order needs all three values.
    const auto hasAspect = [ids](TAspectKind AAspect) {
        const TReferenceIDList* list = ids ? ids->List(AAspect) : nullptr;
        return list && list->Count() > 0;
    };
    const auto entry = [&](int AValue) {
        switch (AValue) {
        case 1:
            return hasAspect(asFunction) ? GetLanguageText(2473)
                                         : QStringLiteral("(%1)").arg(GetLanguageText(2473));
        case 2:
            return hasAspect(asLocation) ? GetLanguageText(2474)
                                         : QStringLiteral("(%1)").arg(GetLanguageText(2474));
        default:
            return GetLanguageText(4536) + QStringLiteral("/") + GetLanguageText(2475);
        }
    };
    NameOrderBox->clear();
    // Goes through the places from the top and adds the value that belongs there. Places 1, 0, 2
    // give the rows 2, 1, 3.
    for (int p = 0; p < 3; ++p)
        for (int v = 1; v <= 3; ++v)
            if ((valid ? places[v - 1] : v - 1) == p) {
                auto* item = new QListWidgetItem(entry(v), NameOrderBox);
                // The value travels with the item, since the caption depends on the language and
                // the brackets and could not be read back.
                item->setData(Qt::UserRole, v);
            }
    NameOrderBox->setCurrentRow(0);
    UpdateMoveButtons();
}

Integer TListSetupDialog::ShownNameOrder() const
{
    // An order needs exactly three parts; with any other number of rows the default code is used.
    if (NameOrderBox->count() != 3)
        return DefaultNameOrder;
    const auto part = [this](int ARow) {
        bool ok = false;
        const int v = NameOrderBox->item(ARow)->data(Qt::UserRole).toInt(&ok);
        return ok ? v : 0;
    };
    return MakeAspectOrder(part(0), part(1), part(2));
}

// The top row cannot go up and the bottom row cannot go down. With no current row the index is -1
// and both buttons are off.
void TListSetupDialog::UpdateMoveButtons()
{
    const int row = NameOrderBox->currentRow();
    MoveUpBtn->setEnabled(row == 1 || row == 2);
    MoveDownBtn->setEnabled(row == 0 || row == 1);
}

void TListSetupDialog::MoveNamePart(int AFrom, int ATo)
{
    if (AFrom < 0 || AFrom >= NameOrderBox->count() || ATo < 0 || ATo >= NameOrderBox->count() ||
        AFrom == ATo)
        return;
    // takeItem hands over ownership and insertItem gives it back. ATo counts after the removal:
    // moving row 0 to 1 in A, B, C leaves B, C and then gives B, A, C.
    QListWidgetItem* item = NameOrderBox->takeItem(AFrom);
    NameOrderBox->insertItem(ATo, item);
    // Keeps the moved part selected, so that repeated clicks move the same part on.
    NameOrderBox->setCurrentRow(ATo);
    Changed = true;
    UpdateMoveButtons();
}

void TListSetupDialog::MoveUpBtnClick()
{
    const int row = NameOrderBox->currentRow();
    if (row == 1 || row == 2)
        MoveNamePart(row, row - 1);
}

void TListSetupDialog::MoveDownBtnClick()
{
    const int row = NameOrderBox->currentRow();
    if (row == 0 || row == 1)
        MoveNamePart(row, row + 1);
}

// ---------------------------------------------------------------------------------------------
// External update

void TListSetupDialog::SetOptionControlsEnabled(bool AEnabled)
{
    // ExternalUpdateChk is not in this list, so the user can still untick it and unlock the rest.
    for (QWidget* control : std::initializer_list<QWidget*>{
             DBBox, DBLbl, IncludeUnitChkBox, IncludeLinesChkBox, IncludeAddsChkBox,
             SimpleListChkBox, ExtArticlesChk, IndexAllChk, ItemsInTitleChk, InColumnsChk,
             ListOneChk, MajorBox, PrimaryBox, SecondaryBox, NameOrderBox, PageLay})
        control->setEnabled(AEnabled);
    // The notebook is the first tab's parent; its first tab stays readable, its controls do not.
    for (int i = 1; i < PageControl->count(); ++i)
        PageControl->setTabEnabled(i, AEnabled);
    // Has to follow the loop, which enabled the box without asking whether the database is on.
    IncludeAddsChkBox->setEnabled(AEnabled && IsDatabaseOn());
    ItemsInTitleChkNameOnly->setEnabled(ItemsInTitleChk->isChecked() &&
                                        ItemsInTitleChk->isEnabled());
    // Brings the controls that depend on the line option into step with its new state.
    CompClick();
}

void TListSetupDialog::ExternalUpdateChkClick()
{
    const bool checked = ExternalUpdateChk->isChecked();
    // Goes to the first tab before the others are disabled, so the user is not left on a locked
    // page.
    if (checked)
        PageControl->setCurrentWidget(DefaultsTab);
    SetOptionControlsEnabled(!checked);
}

// ---------------------------------------------------------------------------------------------
// The record

void TListSetupDialog::Prepare()
{
    // EnableUpdate has to be set before this point, as it decides here which controls are shown
    // and enabled.
    UpdateBtn->setVisible(EnableUpdate);
    ExternalUpdateChk->setVisible(EnableUpdate);
    for (QWidget* control : std::initializer_list<QWidget*>{
             IndexAllChk, ItemsInTitleChk, InColumnsChk, SeparationGrp, NoneShiftChk, PageShiftChk,
             LineShiftChk, LineNoBox, LineNoSpin, DontBreakChk})
        control->setEnabled(EnableUpdate);
    if (EnableUpdate) {
        // An exclusive radio button cannot be unticked while it is the ticked one, so exclusivity
        // is lifted for the moment in which all three are cleared.
        for (QRadioButton* split : {NoneShiftChk, PageShiftChk, LineShiftChk}) {
            split->setAutoExclusive(false);
            split->setChecked(false);
            split->setAutoExclusive(true);
        }
    }
    SetCaptions();
}

void TListSetupDialog::SetCaptions()
{
    setWindowTitle(GetLanguageTextNoHotkey(681));
    UpdateBtn->setText(GetLanguageText(693));
    DBLbl->setText(GetLanguageText(993));
    IncludeUnitChkBox->setText(GetLanguageText(682));
    IncludeLinesChkBox->setText(GetLanguageText(683));
    IncludeAddsChkBox->setText(GetLanguageText(937));
    CableAddOnLabel->setText(GetLanguageText(2933));
    JumperLinksOnlyChk->setText(GetLanguageText(2969));
    SimpleListChkBox->setText(GetLanguageText(1768));
    ExtArticlesChk->setText(GetLanguageText(2203));
    ListOneChk->setText(GetLanguageText(1474));
    MajorLbl->setText(GetLanguageText(2369));
    SortFieldBox->setTitle(GetLanguageText(684));
    PrimaryLbl->setText(GetLanguageText(932));
    SecondaryLbl->setText(GetLanguageText(933));
    NameOrderLbl->setText(GetLanguageText(2472));
    MinorLbl->setText(GetLanguageText(2370) + QStringLiteral(" ") +
                      GetLanguageText(IsList(pf_Comp) ? 2371 : 2372));
    SetSharedCaptions();
    RadioGroupIncludeAccessories->setTitle(GetLanguageText(4480));
    AccessoriesOffBtn->setText(GetLanguageText(4691));
    AccessoriesOnBtn->setText(GetLanguageText(4692));
    SetSeparationCaptions();
    // One text for each tab, in the order the constructor adds them. The loop runs over the tabs,
    // so a new tab needs an entry here or the array is read past its end.
    const Word tabs[] = {1232, 684, 1233, 1567, 1568};
    for (int i = 0; i < PageControl->count(); ++i)
        PageControl->setTabText(i, GetLanguageText(tabs[i]));
}

void TListSetupDialog::LoadFromMaster()
{
    TPartMaster* master = Master();
    if (!master)
        return;
    // The options, sorting and rules are filled for these three list kinds; other kinds get just
    // the pages and the separation below.
    if (IsList(pf_Part) || IsList(pf_Comp) || IsList(pf_Unit)) {
        const bool unit = IsList(pf_Unit);
        DBBox->clear();
        if (ProgramType() == 1) {
            DBBox->addItem(GetLanguageText(994));
            QStringList tables;
            kvndbdlg::GetDataBaseTableNames(tables);
            DBBox->addItems(tables);
            // Entry 0 means no particular database. A stored name that is no longer found gives -1
            // and falls back to that entry, which StoreToMaster saves as an empty name.
            const int stored =
                master->Database().isEmpty() ? -1 : DBBox->findText(master->Database());
            DBBox->setCurrentIndex(stored > 0 ? stored : 0);
        } else {
            DBBox->hide();
            DBLbl->hide();
        }
        if (!PageRangeEditable()) {
            for (QWidget* control : std::initializer_list<QWidget*>{
                     StartPageBox, EndPageBox, FromPageLbl, ToPageLbl, FromPageBtn, ToPageBtn}) {
                control->setEnabled(false);
                ShowEnabled(control, false);
            }
            for (QWidget* control : std::initializer_list<QWidget*>{
                     IndexAllChk, ItemsInTitleChk, ItemsInTitleChkNameOnly, ExternalUpdateChk,
                     DontBreakChk})
                control->hide();
        }
        IncludeUnitChkBox->setVisible(!unit);
        IncludeAddsChkBox->setVisible(!unit);
        SimpleListChkBox->setVisible(!unit);
        ExtArticlesChk->setVisible(ExtArticlesDefined);
        IncludeUnitChkBox->setChecked(master->IncludeUnit());
        IncludeLinesChkBox->setChecked(master->IncludeLines());
        JumperLinksOnlyChk->setChecked(master->IncludeJumpersOnly());
        IncludeAddsChkBox->setChecked(master->IncludeAdditionals());
        IncludeAddsChkBox->setEnabled(IsDatabaseOn());
        SimpleListChkBox->setChecked(master->SimpleList());
        ExtArticlesChk->setChecked(master->UseExtArticles());
        // A missing master page or missing application data counts as length 0.
        AddOnCableLength = MasterPage && MasterPage->ApplicationData()
                               ? MasterPage->ApplicationData()->ReadInteger(
                                     QLatin1String(ListSetupSection), QLatin1String(AddOnKey), 0)
                               : 0;
        ShowCableAddOn();

        MajorBox->clear();
        MajorBox->addItem(GetLanguageText(6));
        QStringList fields;
        kvndbdlg::GetDataBaseFieldNames(fields);
        MajorBox->addItems(fields);
        const int major =
            master->MajorSort().isEmpty() ? -1 : MajorBox->findText(master->MajorSort());
        MajorBox->setCurrentIndex(major > 0 ? major : 0);
        // Called by hand, because setCurrentIndex does not raise the activated signal.
        MajorBoxChange();
        SortFieldBox->show();
        for (QComboBox* box : {PrimaryBox, SecondaryBox}) {
            box->clear();
            for (Word text : {685, 686, 687, 688})
                box->addItem(GetLanguageTextNoHotkey(text));
        }
        // The four entries stand for the sort field values 3 to 6, so value 4 selects index 1.
        // StoreToMaster adds the 3 again.
        PrimaryBox->setCurrentIndex(int(master->SortField1()) - 3);
        SecondaryBox->setCurrentIndex(int(master->SortField2()) - 3);
        PrimaryBoxChange();
        LoadNameOrder();
        ListOneChk->setVisible(IsList(pf_Comp));
        ListOneChk->setChecked(master->ListOne());

        // The dialog has one accessories choice for all criteria, so the first one decides.
        // Without criteria the buttons stay as they are.
        if (master->HasCriterias())
            (master->Criterias->Criteria(0)->CritOnAccessories() ? AccessoriesOnBtn
                                                                 : AccessoriesOffBtn)
                ->setChecked(true);
        LoadRules();
        // Filling the rows does not count as a change.
        CriteriasChanged = false;
        // Comes after the options, since a tick locks them through ExternalUpdateChkClick and the
        // earlier calls that enable single controls would undo part of that lock.
        ExternalUpdateChk->setChecked(master->ExternalUpdated());
    }
    LoadPagesAndSeparation();
    ItemsInTitleChkNameOnly->setEnabled(ItemsInTitleChk->isChecked() &&
                                        ItemsInTitleChk->isEnabled());
    DontBreakChk->setChecked(master->DontBreak());
    SetSplitRule();
    CompClick();
    // Must stay last: CompClick and the toggled handler above set the flag although the user has
    // changed nothing.
    Changed = false;
}

void TListSetupDialog::StoreToMaster()
{
    TPartMaster* master = Master();
    if (!master)
        return;
    if (IsList(pf_Part) || IsList(pf_Comp) || IsList(pf_Unit)) {
        // Saved as empty for entry 0 and for program types other than 1, where the box is hidden.
        master->SetDatabase(ProgramType() == 1 && DBBox->currentIndex() >= 1 ? DBBox->currentText()
                                                                             : String());
        master->SetIncludeUnit(IncludeUnitChkBox->isChecked());
        master->SetIncludeLines(IncludeLinesChkBox->isChecked());
        master->SetIncludeJumpersOnly(JumperLinksOnlyChk->isChecked());
        master->SetIncludeAdditionals(IncludeAddsChkBox->isChecked());
        master->SetSimpleList(SimpleListChkBox->isChecked());
        master->SetUseExtArticles(ExtArticlesChk->isChecked());
        master->SetMajorSort(MajorBox->currentIndex() >= 1 ? MajorBox->currentText() : String());
        // With nothing selected the index is -1 and the master keeps its sort field.
        if (PrimaryBox->currentIndex() >= 0)
            master->SetSortField1(TMainTextType(PrimaryBox->currentIndex() + 3));
        if (SecondaryBox->currentIndex() >= 0)
            master->SetSortField2(TMainTextType(SecondaryBox->currentIndex() + 3));
        // The first primary entry is the one that uses the name order; for other entries the
        // stored order is left as it was.
        if (PrimaryBox->currentIndex() == 0)
            master->SetNameOrder(ShownNameOrder());
        if (IsList(pf_Comp))
            master->SetListOne(ListOneChk->isChecked());
        StoreRules();
        master->SetExternalUpdated(ExternalUpdateChk->isChecked());
    }
    StorePagesAndSeparation();
    master->SetDontBreak(DontBreakChk->isChecked());
    // The add-on length goes to the master page only now, so that Cancel leaves it alone.
    Integer typed = 0;
    // Parsed once more so that text still being edited counts as well. If it cannot be read, the
    // last valid length is kept.
    if (ParseLengthText(CableAddOn->text().trimmed(), typed))
        AddOnCableLength = typed;
    if (MasterPage) {
        const QString section = QLatin1String(ListSetupSection);
        const QString key = QLatin1String(AddOnKey);
        TApplicationData* appData = MasterPage->ApplicationData();
        // Missing application data compares as 0, so a length of 0 creates no data object and does
        // not mark a change.
        if ((appData ? appData->ReadInteger(section, key, 0) : 0) != AddOnCableLength) {
            if (!appData) {
                appData = new TApplicationData;
                MasterPage->SetApplicationData(appData);
            }
            appData->WriteInteger(section, key, AddOnCableLength);
            Changed = true;
        }
    }
}

// Returns the result of RunSetup. AMasterPageIndex is set before the dialog runs, so the caller
// receives it even when the user cancels.
int ShowListSetupDialog(TDrawing* ADrawing, Byte APageFunction, bool AEnableUpdate,
                        bool AExtArticlesDefined, TObject* AStatus, int& AMasterPageIndex,
                        bool& AChanged)
{
    int result = 2;
    {
        TListSetupDialog form;
        form.Drawing = ADrawing;
        form.PageFunction = APageFunction;
        form.EnableUpdate = AEnableUpdate;
        form.ExtArticlesDefined = AExtArticlesDefined;
        AMasterPageIndex = form.SelectMaster(AStatus);
        form.Prepare();
        result = form.RunSetup(QStringLiteral("TListSetupDialog"), AChanged);
    }
    // Runs after the inner block has destroyed the form, so the pending messages are handled with
    // the dialog already gone.
    ProcessMessagesGuarded();
    return result;
}
