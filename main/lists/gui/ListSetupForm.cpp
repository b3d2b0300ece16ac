/*
 * Builds the controls that list set-up dialogs share and moves their values between the screen and
 * a TListMaster record. A run goes from SelectMaster, which picks the record, to RunSetup, which
 * loads it, shows the form and stores it unless the user cancelled. Criteria, repeats and replaces
 * each have a change flag, and StoreRules rebuilds just the groups whose flag is up; Changed
 * gathers the result for the caller. The row handlers raise these flags even while loading, so
 * loading code has to lower them afterwards. Row numbers count from 1, while the vectors behind
 * them count from 0.
 */
#include "lists/gui/ListSetupForm.h"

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
#include <QGridLayout>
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

// The number of rows built at the start, not a limit: LoadRules and ButtonAddCriteriaClick add
// more.
constexpr int CritRowCount = 7;
// A fixed number for both repeats and replaces; unlike the criteria, these tabs have no way to
// grow.
constexpr int RepeatRowCount = 5;
// Upper stop for the up button beside LineNoBox; the lower stop is 1.
constexpr int MaxLineCount = 125;
const char* const TagProperty = "Tag";
// A field box whose stored field is not on offer.
const char* const UnknownProperty = "UnknownField";

// Gives 0 for a control that was never tagged, because a missing Qt property converts to 0. Row
// numbers start at 1, so 0 cannot be mistaken for a row.
int TagOf(const QObject* AControl)
{
    return AControl->property(TagProperty).toInt();
}

void SetTag(QObject* AControl, int ARow)
{
    AControl->setProperty(TagProperty, ARow);
}

// Turns a row number into a vector position: row 3 gives element 2. Row 0 or a row past the end
// gives null, which the change handlers take as a reason to do nothing.
QComboBox* FindRowBox(const std::vector<QComboBox*>& ABoxes, int ARow)
{
    return ARow >= 1 && ARow <= int(ABoxes.size()) ? ABoxes[size_t(ARow - 1)] : nullptr;
}

// Without an exact match findText gives -1, and setting that index deselects the box. The result
// lets the caller tell three cases apart: -1 not found, 0 the first entry, above 0 a real field. A
// changed index fires currentIndexChanged, which is why LoadRules blocks the box's signals first.
int SelectItemByText(QComboBox* ABox, const String& AText)
{
    const int index = ABox->findText(AText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ABox->setCurrentIndex(index);
    return index;
}

// Sets both colour roles because widgets differ in which one fills them: line edits use Base,
// while a combo box may be painted with Button, depending on the style.
void SetBase(QWidget* AControl, const QColor& AColor)
{
    QPalette palette = AControl->palette();
    palette.setColor(QPalette::Base, AColor);
    palette.setColor(QPalette::Button, AColor);
    AControl->setPalette(palette);
}

} // namespace

// The callback runs before the base class opens the list, so entries it adds are already in the
// popup when it appears.
void TDropDownComboBox::showPopup()
{
    if (OnDropDown)
        OnDropDown();
    QComboBox::showPopup();
}

// Builds the controls and connects them, but puts no page into PageControl and sets no form
// layout. Nearly all texts are missing until SetSharedCaptions runs. The order matters in the
// criteria part, where new rows read controls made earlier.
TListSetupForm::TListSetupForm(int ARowPitch, QWidget* AParent)
    : TMrlDialog(AParent), RowPitch(ARowPitch)
{
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    // ---- separation and the list options both dialogs have
    SeparationGrp = new QGroupBox(this);
    SeparationGrp->setObjectName(QStringLiteral("SeparationGrp"));
    auto* separation = new QVBoxLayout(SeparationGrp);
    NoneShiftChk = new QRadioButton(SeparationGrp);
    PageShiftChk = new QRadioButton(SeparationGrp);
    LineShiftChk = new QRadioButton(SeparationGrp);
    NoneShiftChk->setObjectName(QStringLiteral("NoneShiftChk"));
    PageShiftChk->setObjectName(QStringLiteral("PageShiftChk"));
    LineShiftChk->setObjectName(QStringLiteral("LineShiftChk"));
    separation->addWidget(NoneShiftChk);
    separation->addWidget(PageShiftChk);
    auto* lineRow = new QHBoxLayout;
    lineRow->addWidget(LineShiftChk);
    LineNoBox = new QLineEdit(SeparationGrp);
    LineNoBox->setObjectName(QStringLiteral("LineNoBox"));
    // Read-only, so the user can change the count just through the two arrow buttons, which keep
    // their steps between 1 and MaxLineCount.
    LineNoBox->setReadOnly(true);
    LineNoBox->setMaximumWidth(40);
    LineNoSpin = new QWidget(SeparationGrp);
    LineNoSpin->setObjectName(QStringLiteral("LineNoSpin"));
    auto* spin = new QVBoxLayout(LineNoSpin);
    spin->setContentsMargins(0, 0, 0, 0);
    spin->setSpacing(0);
    LineNoSpinUp = new QToolButton(LineNoSpin);
    LineNoSpinDown = new QToolButton(LineNoSpin);
    LineNoSpinUp->setArrowType(Qt::UpArrow);
    LineNoSpinDown->setArrowType(Qt::DownArrow);
    spin->addWidget(LineNoSpinUp);
    spin->addWidget(LineNoSpinDown);
    lineRow->addWidget(LineNoBox);
    lineRow->addWidget(LineNoSpin);
    lineRow->addStretch();
    separation->addLayout(lineRow);
    // Makes the box a child of the form itself, not of the separation group, and adds it to no
    // layout here; placing it is a separate step.
    const auto check = [&](QCheckBox*& ABox, const char* AName) {
        ABox = new QCheckBox(this);
        ABox->setObjectName(QLatin1String(AName));
    };
    check(DontBreakChk, "DontBreakChk");
    check(IndexAllChk, "IndexAllChk");
    check(ItemsInTitleChk, "ItemsInTitleChk");
    check(ItemsInTitleChkNameOnly, "ItemsInTitleChkNameOnly");
    check(InColumnsChk, "InColumnsChk");

    // ---- page range and layers
    PageLay = new QGroupBox(this);
    PageLay->setObjectName(QStringLiteral("PageLay"));
    auto* pageLay = new QGridLayout(PageLay);
    FromPageLbl = new QLabel(PageLay);
    ToPageLbl = new QLabel(PageLay);
    LagLbl = new QLabel(PageLay);
    const auto box = [&](QLineEdit*& ABox, const char* AName) {
        ABox = new QLineEdit(PageLay);
        ABox->setObjectName(QLatin1String(AName));
        ABox->setMaxLength(80);
    };
    box(StartPageBox, "StartPageBox");
    box(EndPageBox, "EndPageBox");
    box(LayBox, "LayBox");
    FromPageBtn = new QPushButton(QStringLiteral("..."), PageLay);
    ToPageBtn = new QPushButton(QStringLiteral("..."), PageLay);
    LayBtn = new QPushButton(QStringLiteral("..."), PageLay);
    FromPageBtn->setObjectName(QStringLiteral("FromPageBtn"));
    ToPageBtn->setObjectName(QStringLiteral("ToPageBtn"));
    LayBtn->setObjectName(QStringLiteral("LayBtn"));
    pageLay->addWidget(FromPageLbl, 0, 0);
    pageLay->addWidget(StartPageBox, 0, 1);
    pageLay->addWidget(FromPageBtn, 0, 2);
    pageLay->addWidget(ToPageLbl, 1, 0);
    pageLay->addWidget(EndPageBox, 1, 1);
    pageLay->addWidget(ToPageBtn, 1, 2);
    pageLay->addWidget(LagLbl, 2, 0);
    pageLay->addWidget(LayBox, 2, 1);
    pageLay->addWidget(LayBtn, 2, 2);

    // ---- criteria: seven rows in a scroll box, more added under the lowest
    Criteria = new QWidget;
    Criteria->setObjectName(QStringLiteral("Criteria"));
    auto* criteria = new QVBoxLayout(Criteria);
    auto* heads = new QHBoxLayout;
    FieldLbl = new QLabel(Criteria);
    OppLbl = new QLabel(Criteria);
    CritTextLbl = new QLabel(Criteria);
    CaseLbl = new QLabel(QStringLiteral("A<>a"), Criteria);
    heads->addSpacing(32);
    heads->addWidget(FieldLbl, 4);
    heads->addWidget(OppLbl, 1);
    heads->addWidget(CritTextLbl, 4);
    heads->addWidget(CaseLbl);
    criteria->addLayout(heads);
    CritScrollBox = new QScrollArea(Criteria);
    CritScrollBox->setObjectName(QStringLiteral("CritScrollBox"));
    CritRows = new QWidget;
    CritScrollBox->setWidget(CritRows);
    // The rows are placed by fixed coordinates and CritRows is resized by hand whenever a row is
    // added. A resizable scroll widget would have its size set by the scroll area instead.
    CritScrollBox->setWidgetResizable(false);
    criteria->addWidget(CritScrollBox, 1);
    auto* critButtons = new QHBoxLayout;
    // Has to exist before the rows are made: AddCriteriaRow asks it whether the first joining
    // label should read as OR or AND.
    ORCheckBox = new QCheckBox(Criteria);
    ORCheckBox->setObjectName(QStringLiteral("ORCheckBox"));
    ButtonAddCriteria = new QPushButton(Criteria);
    ButtonAddCriteria->setObjectName(QStringLiteral("ButtonAddCriteria"));
    critButtons->addWidget(ORCheckBox);
    critButtons->addStretch();
    critButtons->addWidget(ButtonAddCriteria);
    criteria->addLayout(critButtons);
    // The first row is the pattern for the others. AddCriteriaRow reads the front of the row
    // vectors for positions, sizes and operators, so it cannot run on empty vectors.
    AddFirstCriteriaRow();
    for (int row = 2; row <= CritRowCount; ++row)
        AddCriteriaRow();

    // ---- repeats and replaces: five rows each
    const auto rowsTab = [&](QWidget*& ATab, const char* AName, QLabel*& AFirstLbl,
                             QLabel*& ASecondLbl) {
        ATab = new QWidget;
        ATab->setObjectName(QLatin1String(AName));
        auto* grid = new QGridLayout(ATab);
        AFirstLbl = new QLabel(ATab);
        ASecondLbl = new QLabel(ATab);
        grid->addWidget(AFirstLbl, 0, 1);
        grid->addWidget(ASecondLbl, 0, 2);
        // The empty grid row below the last one (row 6 with five rows) takes the spare height,
        // which keeps the filled rows together at the top.
        grid->setRowStretch(RepeatRowCount + 1, 1);
        return grid;
    };
    QGridLayout* repeats = rowsTab(Repeats, "Repeats", RepeatFieldLbl, RepeatTextLbl);
    QGridLayout* replaces = rowsTab(Replace, "Replace", ReplaceFieldLbl, ReplaceWithLbl);
    for (int row = 1; row <= RepeatRowCount; ++row) {
        repeats->addWidget(new QLabel(QStringLiteral("%1.").arg(row), Repeats), row, 0);
        TDropDownComboBox* field =
            NewFieldBox(Repeats, QStringLiteral("RepeatBox%1").arg(row), row);
        auto* text = new QLineEdit(Repeats);
        text->setObjectName(QStringLiteral("RepeatTextBox%1").arg(row));
        SetTag(text, row);
        repeats->addWidget(field, row, 1);
        repeats->addWidget(text, row, 2);
        RepeatFieldBoxes.push_back(field);
        RepeatTextBoxes.push_back(text);
        // currentIndexChanged also fires when code selects an entry, so loading has to block it or
        // lower the flag afterwards.
        connect(field, &QComboBox::currentIndexChanged, this,
                [this, row] { RepeatBoxChange(row); });
        // textEdited fires for typing but not for setText, so filling the box from the record does
        // not count as a change.
        connect(text, &QLineEdit::textEdited, this, [this] { RepeatsChanged = true; });

        replaces->addWidget(new QLabel(QStringLiteral("%1.").arg(row), Replace), row, 0);
        TDropDownComboBox* first =
            NewFieldBox(Replace, QStringLiteral("ReplaceBox%1").arg(row), row);
        TDropDownComboBox* with =
            NewFieldBox(Replace, QStringLiteral("ReplaceWithBox%1").arg(row), row);
        replaces->addWidget(first, row, 1);
        replaces->addWidget(with, row, 2);
        ReplaceFieldBoxes.push_back(first);
        ReplaceWithBoxes.push_back(with);
        connect(first, &QComboBox::currentIndexChanged, this,
                [this, row] { ReplaceBoxChange(row); });
        connect(with, &QComboBox::currentIndexChanged, this, [this] { ReplacesChanged = true; });
    }

    // ---- outside the tabs
    ExternalUpdateChk = new QCheckBox(this);
    ExternalUpdateChk->setObjectName(QStringLiteral("ExternalUpdateChk"));
    UpdateBtn = new QPushButton(this);
    OKBtn = new QPushButton(this);
    CancelBtn = new QPushButton(this);
    UpdateBtn->setObjectName(QStringLiteral("UpdateBtn"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    UpdateBtn->setDefault(true);

    // Ties each button to the dialog's result: 1 for OK, 6 for update, 2 for cancel. Cancel closes
    // with QDialog::Rejected, which is 0, since passing 2 to done would look like a result other
    // than rejection. ModalResult keeps the number that RunSetup reads.
    for (auto [button, result] : {std::pair{OKBtn, 1}, {UpdateBtn, 6}, {CancelBtn, 2}})
        connect(button, &QPushButton::clicked, this, [this, result = result] {
            ModalResult = result;
            done(result == 2 ? QDialog::Rejected : result);
        });
    connect(LineNoSpinUp, &QToolButton::clicked, this, [this] { LineNoSpinUpClick(); });
    connect(LineNoSpinDown, &QToolButton::clicked, this, [this] { LineNoSpinDownClick(); });
    // Uses clicked rather than toggled: setChecked during loading then neither raises Changed nor
    // runs the handler. The option boxes below follow the same rule.
    for (QRadioButton* split : {NoneShiftChk, PageShiftChk, LineShiftChk})
        connect(split, &QRadioButton::clicked, this, [this] { SeparationGrpClick(); });
    for (QLineEdit* edit : {StartPageBox, EndPageBox, LayBox})
        connect(edit, &QLineEdit::textEdited, this, [this] { Changed = true; });
    for (QCheckBox* option : {IndexAllChk, InColumnsChk, DontBreakChk})
        connect(option, &QCheckBox::clicked, this, [this] { Changed = true; });
    connect(ItemsInTitleChk, &QCheckBox::clicked, this, [this] { ItemsInTitleChkClick(); });
    connect(ORCheckBox, &QCheckBox::clicked, this, [this] { ORCheckBoxClick(); });
    connect(ButtonAddCriteria, &QPushButton::clicked, this, [this] { ButtonAddCriteriaClick(); });
    connect(FromPageBtn, &QPushButton::clicked, this, [this] { FromPageBtnClick(); });
    connect(ToPageBtn, &QPushButton::clicked, this, [this] { ToPageBtnClick(); });
    connect(LayBtn, &QPushButton::clicked, this, [this] { LayBtnClick(); });
    // Their choosers come with the editor dialogs; until then the buttons cannot open them.
    LayBtn->setEnabled(HasShowLayerDialog());
    FromPageBtn->setEnabled(HasShowPageChooserDialog());
    ToPageBtn->setEnabled(HasShowPageChooserDialog());
}

// Saves the window position when the form is destroyed, not when it closes. The child widgets
// still exist here, but the derived part of the object is already gone.
TListSetupForm::~TListSetupForm()
{
    if (FFormPos)
        SaveFormPos(this, *FFormPos, FFormPosName);
}

// Keeps a pointer to APos, not a copy. APos must therefore outlive the form, because the
// destructor writes to it.
void TListSetupForm::UseFormPos(TFormPos& APos, const String& ASection)
{
    FFormPos = &APos;
    FFormPosName = ASection;
    LoadFormPos(this, APos, ASection);
}

// Restores the stored position again before the base class handles the event, so on each show the
// position in the store replaces one set in between.
void TListSetupForm::showEvent(QShowEvent* AEvent)
{
    if (FFormPos)
        LoadFormPos(this, *FFormPos, FFormPosName);
    TMrlDialog::showEvent(AEvent);
}

// Brings empty rows into their resting state by running the change handlers once: without a field,
// the other controls of the row are cleared and disabled. The handlers raise the change flags, so
// these are lowered at the end. SettingData is false afterwards, whatever it was before the call.
void TListSetupForm::InitRows()
{
    SettingData = true;
    for (int row = 1; row <= int(CritFieldBoxes.size()); ++row)
        FieldBoxChange(row);
    for (int row = 1; row <= RepeatRowCount; ++row) {
        RepeatBoxChange(row);
        ReplaceBoxChange(row);
    }
    SettingData = false;
    CriteriasChanged = RepeatsChanged = ReplacesChanged = false;
}

// Adds the names in alphabetical order without regard to case. Duplicates are dropped by exact
// comparison, so "Size" and "size" both stay. Does nothing without a drawing.
void TListSetupForm::AddSymbolDataFieldNames(QComboBox* ABox) const
{
    if (!Drawing)
        return;
    TStringList names;
    Drawing->GetSymbolDataFieldNames(&names, false);
    QStringList sorted;
    for (int i = 0; i < names.Count(); ++i)
        if (!sorted.contains(names.Strings(i)))
            sorted << names.Strings(i);
    sorted.sort(Qt::CaseInsensitive);
    // These entries share the data number 300, so FieldDataNo cannot tell them apart; the text of
    // the entry identifies the field.
    for (const QString& name : sorted)
        ABox->addItem(name, 300);
}

// Sets the texts common to the dialogs. The three split buttons, DontBreakChk and UpdateBtn get
// none here.
void TListSetupForm::SetSharedCaptions()
{
    OKBtn->setText(GetLanguageText(119));
    CancelBtn->setText(GetLanguageText(56));
    IndexAllChk->setText(GetLanguageText(1393));
    ItemsInTitleChk->setText(GetLanguageText(2204));
    ItemsInTitleChkNameOnly->setText(GetLanguageText(2902));
    InColumnsChk->setText(GetLanguageText(1924));
    PageLay->setTitle(GetLanguageText(689));
    FromPageLbl->setText(GetLanguageText(690));
    ToPageLbl->setText(GetLanguageText(691));
    LagLbl->setText(GetLanguageText(692));
    SeparationGrp->setTitle(GetLanguageText(1396));
    FieldLbl->setText(GetLanguageText(1236));
    OppLbl->setText(GetLanguageText(1234));
    CritTextLbl->setText(GetLanguageText(1235));
    ORCheckBox->setText(GetLanguageText(1423));
    ButtonAddCriteria->setText(GetLanguageText(4366));
    // Follows the present state of ORCheckBox, so setting the captions again keeps the joining
    // word: text 1422 when it is ticked, 1237 otherwise.
    const String andText = GetLanguageText(ORCheckBox->isChecked() ? 1422 : 1237);
    // Finds the joining labels by the start of their names, because their number grows with the
    // rows.
    for (QLabel* label : CritRows->findChildren<QLabel*>())
        if (label->objectName().startsWith(QStringLiteral("AndLbl")))
            label->setText(andText);
    RepeatFieldLbl->setText(GetLanguageText(1236));
    RepeatTextLbl->setText(GetLanguageText(1235));
    ReplaceFieldLbl->setText(GetLanguageText(1236));
    ReplaceWithLbl->setText(GetLanguageText(1569));
    ExternalUpdateChk->setText(GetLanguageText(2365));
}

// Accepts either a list record or a drawing. A record is taken directly and gives -1, leaving
// PageFunction as it was. A drawing leads to the master page of its current page, whose position
// in Pages is returned. The result -1 also stands for a drawing without such a page or for null;
// in those cases MasterData is null, and that is what tells them apart.
int TListSetupForm::SelectMaster(TObject* AStatus)
{
    MasterData = dynamic_cast<TListMaster*>(AStatus);
    MasterPage = nullptr;
    auto* drawing = dynamic_cast<TDrawing*>(AStatus);
    if (!drawing)
        return -1;
    // PageIndex counts from 1 and the page list from 0: PageIndex 3 gives position 2. PageIndex 0
    // gives -1 and fails the range test below.
    const int current = drawing->PageIndex() - 1;
    TDocPage* master = current >= 0 && current < drawing->Pages()->Count()
                           ? drawing->GetMasterPage(current)
                           : nullptr;
    if (!master)
        return -1;
    MasterPage = master;
    MasterData = master->MasterData();
    PageFunction = Byte(master->ListPageType());
    return drawing->Pages()->IndexOf(master);
}

// Returns 1, 6 or 2 and writes to the record unless the result is 2. AChanged is set just when
// something was stored; after a cancel it keeps the caller's value. LoadFromMaster runs before
// HasRecord is asked, so an override has to cope with a missing record.
int TListSetupForm::RunSetup(const String& AClassName, bool& AChanged)
{
    // While this is set, FieldBoxChange does not treat a selection as the user's choice and so
    // does not drop a kept criterion.
    SettingData = true;
    LoadFromMaster();
    SettingData = false;
    // Preset to cancel, so that closing the window without one of the three buttons is not taken
    // for OK.
    ModalResult = 2;
    const bool accepted = RunForm(this, AClassName);
    // The buttons say which way the form closed; accepted from outside means OK.
    int result = ModalResult != 2 ? ModalResult : (accepted ? 1 : 2);
    // Without a record (no master page) there is nothing to store: OK closes as Cancel.
    if (!HasRecord())
        result = 2;
    if (result != 2) {
        StoreToMaster();
        AChanged = Changed;
    }
    return result;
}

// Needs the form's layout to be in place and to be a QBoxLayout; the cast does not check this. The
// row is appended, so the call belongs after whatever should stand above the buttons.
void TListSetupForm::AddButtonRow()
{
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ExternalUpdateChk);
    bottom->addStretch();
    bottom->addWidget(UpdateBtn);
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    static_cast<QBoxLayout*>(layout())->addLayout(bottom);
}

// Changes the colour alone; enabling is done by the caller. A box marked as unknown is skipped, so
// the red set by MarkUnknown survives the handlers that run after it.
void TListSetupForm::ShowEnabled(QWidget* AControl, bool AEnabled)
{
    if (AControl->property(UnknownProperty).toBool())
        return;
    SetBase(AControl, QApplication::palette().color(AEnabled ? QPalette::Base : QPalette::Button));
}

// The box starts empty and is filled when its list is opened. Code that wants to select an entry
// earlier has to call FillFieldBox itself, as LoadRules does. The callback is a member of the box
// and cannot outlive the box it points to.
TDropDownComboBox* TListSetupForm::NewFieldBox(QWidget* AParent, const QString& AName, int ARow)
{
    auto* box = new TDropDownComboBox(AParent);
    box->setObjectName(AName);
    SetTag(box, ARow);
    box->OnDropDown = [this, box] {
        FillFieldBox(box);
        FitDropDownCountToScreen(box);
    };
    return box;
}

// ---------------------------------------------------------------------------------------------
// Criteria rows

void TListSetupForm::AddFirstCriteriaRow()
{
    // The positions set here are the pattern for later rows: AddCriteriaRow copies the horizontal
    // positions and sizes and moves down by RowPitch.
    TDropDownComboBox* field = NewFieldBox(CritRows, QStringLiteral("FieldBox1"), 1);
    field->setGeometry(32, 8, 200, 24);
    auto* opp = new QComboBox(CritRows);
    opp->setObjectName(QStringLiteral("OppBox1"));
    opp->setGeometry(240, 8, 56, 24);
    auto* text = new QLineEdit(CritRows);
    text->setObjectName(QStringLiteral("CritTextBox1"));
    text->setGeometry(304, 8, 200, 24);
    auto* caseBox = new QCheckBox(CritRows);
    caseBox->setObjectName(QStringLiteral("CritCaseBox1"));
    caseBox->setGeometry(516, 12, 20, 20);
    auto* number = new QLabel(QStringLiteral("1."), CritRows);
    number->setObjectName(QStringLiteral("LabelNo1"));
    number->setAlignment(Qt::AlignRight | Qt::AlignTop);
    number->setGeometry(2, 10, 24, 20);
    // The order is part of the stored data, because StoreRules saves the index: "=" is 0, ">" is
    // 1, "<" is 2 and "<>" is 3. Adding an operator in the middle would change the meaning of
    // existing records.
    for (const QString& op :
         {QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("<>")})
        opp->addItem(op);
    // Connected after the operators are added. The first addItem selects entry 0, and with the
    // connection already made that would raise CriteriasChanged.
    JoinCriteriaRow(field, opp, text, caseBox, 1);
    CritRows->resize(560, 8 + RowPitch);
}

// Appends one entry to each of the five row vectors, which must stay equally long: row n is
// element n - 1 in every one of them. The field box is not tagged here because NewFieldBox has
// done so. The new slot in UnknownCriterias is null, meaning an ordinary row.
void TListSetupForm::JoinCriteriaRow(QComboBox* AField, QComboBox* AOpp, QLineEdit* AText,
                                     QCheckBox* ACase, int ARow)
{
    for (QObject* control : std::initializer_list<QObject*>{AOpp, AText, ACase})
        SetTag(control, ARow);
    CritFieldBoxes.push_back(AField);
    CritOppBoxes.push_back(AOpp);
    CritTextBoxes.push_back(AText);
    CritCaseBoxes.push_back(ACase);
    UnknownCriterias.emplace_back();
    connect(AField, &QComboBox::currentIndexChanged, this, [this, ARow] { FieldBoxChange(ARow); });
    connect(AOpp, &QComboBox::currentIndexChanged, this, [this] { CriteriasChanged = true; });
    connect(AText, &QLineEdit::textEdited, this, [this] { CriteriasChanged = true; });
    connect(ACase, &QCheckBox::clicked, this, [this] { CriteriasChanged = true; });
}

// Adds a row under the lowest one, copying its look from row 1. The row gets its number from the
// lowest box's tag, while its vector position comes from appending; the two agree because rows are
// added one after another at the bottom.
void TListSetupForm::AddCriteriaRow()
{
    // The lowest field box: the greatest top, the leftmost among equal tops.
    QComboBox* lowest = CritFieldBoxes.front();
    for (QComboBox* box : CritFieldBoxes)
        if (box->y() > lowest->y() || (box->y() == lowest->y() && box->x() < lowest->x()))
            lowest = box;
    const int n = TagOf(lowest);
    const int row = n + 1;
    // With a RowPitch of 32, for example, row 1 at 8 leads to row 2 at 40 and row 3 at 72.
    const int top = lowest->y() + RowPitch;
    const QComboBox* opp1 = CritOppBoxes.front();
    const QLineEdit* text1 = CritTextBoxes.front();
    const QCheckBox* case1 = CritCaseBoxes.front();

    TDropDownComboBox* field = NewFieldBox(CritRows, QStringLiteral("FieldBox%1").arg(row), row);
    field->setGeometry(lowest->x(), top, lowest->width(), lowest->height());
    auto* opp = new QComboBox(CritRows);
    opp->setObjectName(QStringLiteral("OppBox%1").arg(row));
    opp->setGeometry(opp1->x(), top, opp1->width(), opp1->height());
    // Copies the operators from row 1, so the indexes mean the same in each row.
    for (int i = 0; i < opp1->count(); ++i)
        opp->addItem(opp1->itemText(i));
    opp->setCurrentIndex(0);
    auto* text = new QLineEdit(CritRows);
    text->setObjectName(QStringLiteral("CritTextBox%1").arg(row));
    text->setGeometry(text1->x(), top, text1->width(), text1->height());
    auto* caseBox = new QCheckBox(CritRows);
    caseBox->setObjectName(QStringLiteral("CritCaseBox%1").arg(row));
    // Keeps the tick box's offset from the field box: row 1 has them at 12 and 8, so the box sits
    // 4 below the row's top.
    const int caseTop = top + (case1->y() - CritFieldBoxes.front()->y());
    caseBox->setGeometry(case1->x(), caseTop, case1->width(), case1->height());
    const QLabel* and1 = CritRows->findChild<QLabel*>(QStringLiteral("AndLbl1"));
    auto* andLbl = new QLabel(CritRows);
    // Named after the row above it: the label between rows 1 and 2 is AndLbl1. It comes into being
    // with row 2, so on the first call and1 is null, and position and text come from the operator
    // box and ORCheckBox instead.
    andLbl->setObjectName(QStringLiteral("AndLbl%1").arg(n));
    andLbl->setAlignment(Qt::AlignCenter);
    andLbl->setText(and1 ? and1->text() : GetLanguageText(ORCheckBox->isChecked() ? 1422 : 1237));
    andLbl->setGeometry(and1 ? and1->x() : opp1->x(), caseTop - 19,
                        and1 ? and1->width() : opp1->width(), 16);
    const QLabel* number1 = CritRows->findChild<QLabel*>(QStringLiteral("LabelNo1"));
    auto* number = new QLabel(QStringLiteral("%1.").arg(row), CritRows);
    number->setObjectName(QStringLiteral("LabelNo%1").arg(row));
    number->setAlignment(Qt::AlignRight | Qt::AlignTop);
    number->setGeometry(number1->x(), top + 2, number1->width(), number1->height());
    // An empty label that marks the lower right end of the row; the height of CritRows is worked
    // out from it.
    auto* space = new QLabel(CritRows);
    space->setObjectName(QStringLiteral("LabelSpace%1").arg(row));
    space->setGeometry(caseBox->x() + caseBox->width() + 5, caseTop + 11, 4, 16);
    // Qt does not show children added to a parent that is already visible, so a row added by the
    // button would stay hidden without this.
    for (QWidget* control :
         std::initializer_list<QWidget*>{field, opp, text, caseBox, andLbl, number, space})
        control->show();
    JoinCriteriaRow(field, opp, text, caseBox, row);
    // The scroll area takes its range from this size. For a row at top 40 the spacer starts at 55
    // and is 16 high, which gives 55 + 16 + 8 = 79.
    CritRows->resize(CritRows->width(), space->y() + space->height() + 8);
}

// Scrolls down after the row is added, since the scroll range grows with it. FieldBoxChange then
// puts the new, empty row into its disabled state and raises CriteriasChanged.
void TListSetupForm::ButtonAddCriteriaClick()
{
    AddCriteriaRow();
    CritScrollBox->verticalScrollBar()->setValue(CritScrollBox->verticalScrollBar()->maximum());
    FieldBoxChange(int(CritFieldBoxes.size()));
}

// One switch covers the whole list, so AND and OR cannot be mixed between rows.
void TListSetupForm::ORCheckBoxClick()
{
    const QLabel* and1 = CritRows->findChild<QLabel*>(QStringLiteral("AndLbl1"));
    const String text = GetLanguageText(ORCheckBox->isChecked() ? 1422 : 1237);
    // Recognises the joining labels by their shared left edge. They start at 240 like the operator
    // box, while number labels start at 2 and spacers at 541, so neither is overwritten. Moving
    // columns can break this test.
    for (QLabel* label : CritRows->findChildren<QLabel*>())
        if (and1 && label->x() == and1->x())
            label->setText(text);
    CriteriasChanged = true;
}

// Gives 0 when nothing is selected; otherwise the number stored with the entry when the list was
// filled.
Integer TListSetupForm::FieldDataNo(const QComboBox* ABox) const
{
    return ABox->currentIndex() < 0 ? 0 : ABox->currentData().toInt();
}

// True while the row holds a criterion from the record whose field was not found in the list. A
// row number out of range gives false.
bool TListSetupForm::IsUnknownRow(int ARow) const
{
    return ARow >= 1 && ARow <= int(UnknownCriterias.size()) &&
           UnknownCriterias[size_t(ARow - 1)] != nullptr;
}

// Keeps its own copy of the criterion, so StoreRules can write it back although the box cannot
// show it as an entry. ARow must be an existing row, since the vectors are read without a range
// test.
void TListSetupForm::MarkUnknown(int ARow, const TCriteria& ACriteria)
{
    QComboBox* field = CritFieldBoxes[size_t(ARow - 1)];
    UnknownCriterias[size_t(ARow - 1)].reset(ACriteria.Copy());
    // Set so that ShowEnabled leaves the red alone when FieldBoxChange runs for the row later.
    field->setProperty(UnknownProperty, true);
    SetBase(field, Qt::red);
    // The kept criterion stays readable while nothing is on offer for it.
    field->setPlaceholderText(ACriteria.Name());
    field->setToolTip(ACriteria.Name() + QStringLiteral(" ") + ACriteria.StringOpp() +
                      QStringLiteral(" ") + ACriteria.CritText());
}

// Drops the kept copy and the marks but not the red colour. FieldBoxChange, which calls it,
// repaints the box afterwards, and that works because the property is already false by then.
void TListSetupForm::ClearUnknown(int ARow)
{
    if (!IsUnknownRow(ARow))
        return;
    QComboBox* field = CritFieldBoxes[size_t(ARow - 1)];
    UnknownCriterias[size_t(ARow - 1)].reset();
    field->setProperty(UnknownProperty, false);
    field->setPlaceholderText(QString());
    field->setToolTip(QString());
}

// Brings the rest of a row in line with its field box. Entry 0 is the empty one, so a field counts
// as chosen from index 1 on; -1 and 0 both clear and disable the operator, text and case boxes.
// Changing from one field to another keeps the operator and the text.
void TListSetupForm::FieldBoxChange(int ARow)
{
    QComboBox* field = FindRowBox(CritFieldBoxes, ARow);
    if (!field)
        return;
    // Any entry the user picks, the empty one too, takes the place of a kept criterion.
    if (!SettingData && field->currentIndex() >= 0)
        ClearUnknown(ARow);
    QComboBox* opp = CritOppBoxes[size_t(ARow - 1)];
    QLineEdit* text = CritTextBoxes[size_t(ARow - 1)];
    QCheckBox* caseBox = CritCaseBoxes[size_t(ARow - 1)];
    const bool chosen = field->currentIndex() >= 1;
    {
        // Keeps the operator box's own change handler quiet while its index is adjusted to the
        // field.
        const QSignalBlocker quiet(opp);
        // Fills in "=" just when no operator is set. LoadRules relies on this: it sets the stored
        // operator first, and this call leaves it in place.
        if (chosen && opp->currentIndex() < 0)
            opp->setCurrentIndex(0);
        else if (!chosen)
            opp->setCurrentIndex(-1);
    }
    opp->setEnabled(chosen);
    if (!opp->isEnabled()) {
        // Also empties the text of a row with a kept criterion, as its box stands at -1. LoadRules
        // puts that text back after the call.
        text->clear();
        caseBox->setChecked(false);
    }
    text->setEnabled(opp->isEnabled());
    caseBox->setEnabled(opp->isEnabled());
    if (!SettingData)
        ShowEnabled(field, chosen);
    for (QWidget* control : std::initializer_list<QWidget*>{opp, text, caseBox})
        ShowEnabled(control, opp->isEnabled());
    // Raised during loading as well; InitRows and LoadRules lower it when they are done. It is set
    // before the hook below, so a text filled in by the hook is covered by it.
    CriteriasChanged = true;
    CriteriaFieldChanged(ARow);
}

// Compares the name alone, with case, and ignores the data number. Needs a filled box: -1 means
// not found, and 0 is the empty entry, which LoadRules also treats as no match.
int TListSetupForm::FindCriteriaEntry(QComboBox* ABox, const TCriteria& ACriteria)
{
    return ABox->findText(ACriteria.Name(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// Lets the user pick the criterion text from the drawing: AWhich 0 offers used names, 1 and 2 the
// two forms of GetNewTypeOrArt, 3 functions. True means that a chooser was run, even if the user
// left it without a choice; false means there was nothing to offer. setText does not fire
// textEdited, so CriteriasChanged is not raised here.
bool TListSetupForm::PickCriteriaText(int ARow, int AWhich)
{
    if (!Drawing)
        return false;
    QLineEdit* text = CritTextBoxes[size_t(ARow - 1)];
    const TObjectTypeSet types{ot_Symbol, ot_Cable, ot_BusBar};
    String value;
    String other;
    switch (AWhich) {
    case 0: {
        std::unique_ptr<TNameStringList> names =
            Drawing->GetUsedNames(false, false, true, false, types, {}, {}, {}, {}, false);
        if (!names || names->Count() == 0)
            return false;
        int index = -1;
        if (SelectFromList(GetLanguageText(863), GetLanguageText(862), *names, true, false, index,
                           true))
            text->setText(index >= 0 && index < names->Count() ? names->Strings(index) : String());
        return true;
    }
    case 1:
    case 2:
        if (Drawing->GetNewTypeOrArt(AWhich == 1, types, {}, value, other, false))
            text->setText(value);
        return true;
    case 3:
        if (Drawing->GetNewFunction(gs_Same, ns10, 1, value))
            text->setText(value);
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Repeats, replaces, separation, pages and layers

void TListSetupForm::RepeatBoxChange(int ARow)
{
    // Works like FieldBoxChange for a repeat row: without a field from index 1 on, the text is
    // cleared and locked, so no text remains for a row that StoreRules skips.
    QComboBox* field = FindRowBox(RepeatFieldBoxes, ARow);
    if (!field)
        return;
    QLineEdit* text = RepeatTextBoxes[size_t(ARow - 1)];
    const bool chosen = field->currentIndex() >= 1;
    if (!chosen)
        text->clear();
    text->setEnabled(chosen);
    ShowEnabled(field, chosen);
    ShowEnabled(text, chosen);
    RepeatsChanged = true;
}

// A row without a field loses its replacement as well. Choosing a field just unlocks the second
// box; the row is stored once both boxes have an entry.
void TListSetupForm::ReplaceBoxChange(int ARow)
{
    QComboBox* field = FindRowBox(ReplaceFieldBoxes, ARow);
    if (!field)
        return;
    QComboBox* with = ReplaceWithBoxes[size_t(ARow - 1)];
    const bool chosen = field->currentIndex() >= 1;
    if (!chosen)
        with->setCurrentIndex(-1);
    with->setEnabled(chosen);
    ShowEnabled(field, chosen);
    ShowEnabled(with, chosen);
    ReplacesChanged = true;
}

// Text that is not a number becomes 1. At the top the value stands still: 124 goes to 125, and 125
// stays 125. Changed is raised either way.
void TListSetupForm::LineNoSpinUpClick()
{
    bool ok = false;
    const int value = LineNoBox->text().toInt(&ok);
    LineNoBox->setText(QString::number(!ok ? 1 : (value < MaxLineCount ? value + 1 : value)));
    Changed = true;
}

// Counterpart of the up button with the lower stop at 1: 2 goes to 1, and 1 stays 1.
void TListSetupForm::LineNoSpinDownClick()
{
    bool ok = false;
    const int value = LineNoBox->text().toInt(&ok);
    LineNoBox->setText(QString::number(!ok ? 1 : (value > 1 ? value - 1 : value)));
    Changed = true;
}

// The line count matters just for a split by lines, so its controls are hidden otherwise.
// DontBreakChk is hidden for a split by pages. Reads the radio buttons, so it has to run after
// they are set.
void TListSetupForm::SetSplitRule()
{
    LineNoBox->setVisible(LineShiftChk->isChecked());
    LineNoSpin->setVisible(LineShiftChk->isChecked());
    DontBreakChk->setVisible(NoneShiftChk->isChecked() || LineShiftChk->isChecked());
}

void TListSetupForm::SeparationGrpClick()
{
    SetSplitRule();
    Changed = true;
}

// The name-only option depends on this one and is disabled with it, but keeps its tick.
void TListSetupForm::ItemsInTitleChkClick()
{
    ItemsInTitleChkNameOnly->setEnabled(ItemsInTitleChk->isChecked());
    Changed = true;
}

// Writes the chosen page as a reference in the drawing's own syntax, or in the default syntax
// without a drawing. Cancelling leaves both the box and Changed as they were.
void TListSetupForm::ChooseSetupPage(QLineEdit* ABox)
{
    TObject* chosen = nullptr;
    if (!ShowPageChooserDialog(Drawing, chosen))
        return;
    if (const auto* page = dynamic_cast<const TDocPage*>(chosen)) {
        const TReferenceIDs* store = Drawing ? Drawing->ReferenceIDs() : nullptr;
        ABox->setText(page->GetPageNumberRefBet(store ? store->Syntax() : DefaultRefIDSyntax()));
    }
    // Raised by hand, because setText does not fire the textEdited signal that reports typing.
    Changed = true;
}

void TListSetupForm::FromPageBtnClick()
{
    ChooseSetupPage(StartPageBox);
}

void TListSetupForm::ToPageBtnClick()
{
    ChooseSetupPage(EndPageBox);
}

// Hands the layer list to the chooser with its first entry as the active layer: "3,5,7" gives
// active layer 3 and the group "3,5,7". If the first entry is not a number, such as a name, the
// active layer is 0 and the text still goes along as the group.
void TListSetupForm::LayBtnClick()
{
    const String all = LayBox->text();
    const qsizetype comma = all.indexOf(u',');
    // The test for 1 or more leaves a text with a leading comma whole: ",5" stays ",5", is no
    // number, and so gives active layer 0.
    const String first = (comma >= 1 ? all.left(comma) : all).trimmed();
    bool number = false;
    const int active = first.toInt(&number);
    // A layer number beyond a byte would be cut short; the user is told and the dialog stays.
    if (number && (active < 0 || active > 255)) {
        MessageDlgOk(windowTitle(), Format(GetLanguageText(63700), {first}), mtError);
        return;
    }
    TLayControl layers;
    layers.ActiveLay = Byte(number ? active : 0);
    layers.LayerGroupSelected = all.trimmed();
    if (!ShowLayerDialog(Drawing, 2, nullptr, layers))
        return;
    // Without a group from the chooser, the active layer's number is written, so the box does not
    // end up empty.
    LayBox->setText(IsBlank(layers.LayerGroupSelected) ? QString::number(layers.ActiveLay)
                                                       : layers.LayerGroupSelected);
    Changed = true;
}

// ---------------------------------------------------------------------------------------------
// Loading and storing

void TListSetupForm::LoadPagesAndSeparation()
{
    // MasterData must be set, since it is used without a test. DontBreakChk is not loaded here,
    // and neither the visibility of the split controls nor the enabled state of
    // ItemsInTitleChkNameOnly is updated.
    TListMaster* master = MasterData;
    LineNoBox->setText(master->StringSeparationLines());
    // Qt will not let the checked button of an exclusive group be unchecked. With exclusivity off,
    // each button takes its own state, and a stored value outside 0 to 2 leaves all three
    // unchecked.
    for (QRadioButton* split : {NoneShiftChk, PageShiftChk, LineShiftChk})
        split->setAutoExclusive(false);
    const Integer split = master->IntegerListSeparation();
    NoneShiftChk->setChecked(split == 0);
    PageShiftChk->setChecked(split == 1);
    LineShiftChk->setChecked(split == 2);
    for (QRadioButton* button : {NoneShiftChk, PageShiftChk, LineShiftChk})
        button->setAutoExclusive(true);
    IndexAllChk->setChecked(master->AllPagesInIndex());
    ItemsInTitleChk->setChecked(master->ItemsInTitle());
    ItemsInTitleChkNameOnly->setChecked(master->ItemsInTitleNameOnly());
    InColumnsChk->setChecked(master->InColumns());
    StartPageBox->setText(master->StartPage());
    EndPageBox->setText(master->EndPage());
    // Joins the layers with bare commas, the form that StorePagesAndSeparation takes apart again.
    // Without a layer list the box is empty.
    QStringList layers;
    for (int i = 0; master->GroupLayers() && i < master->GroupLayers()->Count(); ++i)
        layers << master->GroupLayers()->Strings(i);
    LayBox->setText(layers.join(u','));
}

// Writes back what LoadPagesAndSeparation showed, whether it was changed or not; Changed is not
// touched. MasterData must not be null.
void TListSetupForm::StorePagesAndSeparation()
{
    TListMaster* master = MasterData;
    master->SetAllPagesInIndex(IndexAllChk->isChecked());
    master->SetItemsInTitle(ItemsInTitleChk->isChecked());
    master->SetItemsInTitleNameOnly(ItemsInTitleChkNameOnly->isChecked());
    master->SetInColumns(InColumnsChk->isChecked());
    bool number = false;
    const int lines = LineNoBox->text().toInt(&number);
    // A count that is not a number is stored as 1, matching what the arrow buttons make of it.
    master->SetStringSeparationLines(QString::number(number ? lines : 1));
    // With none of the three buttons checked, the stored value stays as it is, so an unfamiliar
    // value survives opening the dialog and pressing OK.
    if (NoneShiftChk->isChecked())
        master->SetIntegerListSeparation(0);
    else if (PageShiftChk->isChecked())
        master->SetIntegerListSeparation(1);
    else if (LineShiftChk->isChecked())
        master->SetIntegerListSeparation(2);
    master->SetStartPage(StartPageBox->text().trimmed());
    master->SetEndPage(EndPageBox->text().trimmed());
    // Refills the record's own list rather than replacing it. Blank parts are dropped: " 2, ,5"
    // gives "2" and "5".
    if (TStringList* layers = master->GroupLayers()) {
        layers->Clear();
        for (const QString& layer : LayBox->text().split(u','))
            if (!layer.trimmed().isEmpty())
                layers->Add(layer.trimmed());
        // The list is not left empty: a cleared box is stored as layer "0".
        if (layers->Count() == 0)
            layers->Add(QStringLiteral("0"));
    }
}

// Fills the rule rows from the record in two passes per group: first the boxes with their signals
// blocked, then the change handlers for every row, which enable or clear the rest. A group missing
// from the record is skipped, and its rows stay as they were.
void TListSetupForm::LoadRules()
{
    TListMaster* master = MasterData;
    if (master->HasCriterias()) {
        const TCriterias& criterias = *master->Criterias;
        if (criterias.OrCriterias()) {
            ORCheckBox->setChecked(true);
            // Called directly because setChecked does not fire clicked; it changes the joining
            // labels. The flag it raises is lowered below.
            ORCheckBoxClick();
        }
        for (int i = 0; i < criterias.Count(); ++i) {
            // Adds rows when the record holds more criteria than the form. With seven rows, the
            // eighth criterion (i = 7) looks for FieldBox8, does not find it and creates it.
            if (!CritRows->findChild<QComboBox*>(QStringLiteral("FieldBox%1").arg(i + 1)))
                AddCriteriaRow();
            const TCriteria* criteria = criterias.Criteria(i);
            QComboBox* field = CritFieldBoxes[size_t(i)];
            // Must come before the search, because field boxes are empty until filled. The signal
            // block starts after it, just around the selection.
            FillFieldBox(field);
            const QSignalBlocker quiet(field);
            const int entry = FindCriteriaEntry(field, *criteria);
            if (entry <= 0) {
                field->setCurrentIndex(-1);
                // A criterion whose field is not on offer is kept aside instead of being lost, and
                // its operator, text and case boxes are not filled.
                MarkUnknown(i + 1, *criteria);
                continue;
            }
            field->setCurrentIndex(entry);
            CritOppBoxes[size_t(i)]->setCurrentIndex(criteria->IntegerOpp());
            CritTextBoxes[size_t(i)]->setText(criteria->CritText());
            CritCaseBoxes[size_t(i)]->setChecked(criteria->CaseSensitive());
        }
        // Runs for the whole set of rows, so unused ones are disabled too. For a kept criterion
        // FieldBoxChange clears the text, hence it is written again; it is for display, as storing
        // uses the copy.
        for (int row = 1; row <= int(CritFieldBoxes.size()); ++row) {
            FieldBoxChange(row);
            if (IsUnknownRow(row))
                CritTextBoxes[size_t(row - 1)]->setText(
                    UnknownCriterias[size_t(row - 1)]->CritText());
        }
        // The handlers above have raised the flag. Left up, it would make StoreRules rebuild the
        // criteria and report a change the user did not make.
        CriteriasChanged = false;
    }
    if (master->HasRepeats()) {
        // Stops at the fifth entry, since there are no further rows to show one in.
        for (int i = 0; i < master->Repeats->Count() && i < RepeatRowCount; ++i) {
            const TRepeat* repeat = master->Repeats->Item(i);
            QComboBox* field = RepeatFieldBoxes[size_t(i)];
            FillFieldBox(field);
            const QSignalBlocker quiet(field);
            // Covers both no match (-1) and the empty entry (0). The row then stays without a
            // text, and RepeatBoxChange disables it.
            if (SelectItemByText(field, repeat->Name()) <= 0)
                continue;
            RepeatTextBoxes[size_t(i)]->setText(repeat->RepeatText());
        }
        for (int row = 1; row <= RepeatRowCount; ++row)
            RepeatBoxChange(row);
        RepeatsChanged = false;
    }
    if (master->HasReplaces()) {
        for (int i = 0; i < master->Replaces->Count() && i < RepeatRowCount; ++i) {
            const TReplace* replace = master->Replaces->Item(i);
            QComboBox* field = ReplaceFieldBoxes[size_t(i)];
            QComboBox* with = ReplaceWithBoxes[size_t(i)];
            FillFieldBox(field);
            FillFieldBox(with);
            // Both boxes of the pair are blocked, since either one raises ReplacesChanged when its
            // index changes.
            const QSignalBlocker quiet(field);
            const QSignalBlocker quietWith(with);
            if (SelectItemByText(field, replace->Name()) >= 0)
                SelectItemByText(with, replace->Name2());
        }
        for (int row = 1; row <= RepeatRowCount; ++row)
            ReplaceBoxChange(row);
        ReplacesChanged = false;
    }
}

// Writes just the groups whose flag is up, so the others stay in the record as they are. A rebuilt
// group that turns out empty is stored as null rather than as an empty list. Skipped rows leave no
// gap: with rows 1 and 3 filled, the record gets entries 0 and 1, and they appear in rows 1 and 2
// next time.
void TListSetupForm::StoreRules()
{
    TListMaster* master = MasterData;
    if (CriteriasChanged) {
        auto criterias = std::make_unique<TCriterias>();
        for (size_t i = 0; i < CritFieldBoxes.size(); ++i) {
            QComboBox* field = CritFieldBoxes[i];
            TCriteria* criteria = nullptr;
            // The kept copy wins over the boxes, which show no field for such a row. Another copy
            // is added, so the row still has its own if the dialog stores again.
            if (UnknownCriterias[i]) {
                criteria = UnknownCriterias[i]->Copy();
            } else if (field->currentIndex() >= 1 && CritOppBoxes[i]->currentIndex() >= 0) {
                criteria = new TCriteria;
                criteria->SetName(field->currentText());
                criteria->SetDataNo(FieldDataNo(field));
                criteria->SetIntegerOpp(CritOppBoxes[i]->currentIndex());
                criteria->SetCritText(CritTextBoxes[i]->text());
                criteria->SetCaseSensitive(CritCaseBoxes[i]->isChecked());
            }
            if (!criteria)
                continue;
            // The one OR switch is written into each criterion, kept ones included.
            // CompleteCriteria then runs on it before it joins the list.
            criteria->SetOrCriteria(ORCheckBox->isChecked());
            CompleteCriteria(*criteria);
            criterias->Add(criteria);
        }
        // The old set is released after the new one is complete, and it stays null if no row was
        // used.
        master->Criterias.reset();
        if (criterias->Count() > 0)
            master->Criterias = std::move(criterias);
        Changed = true;
    }
    if (RepeatsChanged) {
        master->Repeats.reset();
        auto repeats = std::make_unique<TRepeats>();
        for (size_t i = 0; i < RepeatFieldBoxes.size(); ++i) {
            QComboBox* field = RepeatFieldBoxes[i];
            // An index of -1 or 0 means no field, so the row is left out.
            if (field->currentIndex() < 1)
                continue;
            auto* repeat = new TRepeat;
            repeat->SetName(field->currentText());
            repeat->SetDataNo(FieldDataNo(field));
            repeat->SetRepeatText(RepeatTextBoxes[i]->text());
            repeats->Add(repeat);
        }
        if (repeats->Count() > 0)
            master->Repeats = std::move(repeats);
        Changed = true;
    }
    if (ReplacesChanged) {
        master->Replaces.reset();
        auto replaces = std::make_unique<TReplaces>();
        for (size_t i = 0; i < ReplaceFieldBoxes.size(); ++i) {
            QComboBox* field = ReplaceFieldBoxes[i];
            QComboBox* with = ReplaceWithBoxes[i];
            // Both halves are needed: a row with a field but no replacement is left out, like an
            // empty one.
            if (field->currentIndex() < 1 || with->currentIndex() < 1)
                continue;
            auto* replace = new TReplace;
            replace->SetName(field->currentText());
            replace->SetDataNo(FieldDataNo(field));
            replace->SetName2(with->currentText());
            replace->SetDataNo2(FieldDataNo(with));
            replaces->Add(replace);
        }
        if (replaces->Count() > 0)
            master->Replaces = std::move(replaces);
        Changed = true;
    }
}
