/*
 * Runs a modal dialog that edits which data number a field link shows and how its text is laid
 * out. ShowDataFieldDialog fills the lists, copies the link into the controls, runs the form and
 * writes the controls back when the form is accepted. Nine radio buttons, each with its own list,
 * share one index per category; the checked button and the current entry of its list give the data
 * number, from which RebuildControls decides what else is visible. An enabled label or a check box
 * that is not grey means that its value counts, and StoreToLink turns that state into the link's
 * valid flags.
 */
#include "lists/gui/DataFieldDialog.h"

#include "database/library/client/KvnDBDlg.h"
#include "document/Drawing.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/Gui.h"
#include "foundation/gui/UiHelpers.h"
#include "links/TextLink.h"
#include "lists/DataNumbers.h"
#include "lists/gui/DataFieldOptions.h"
#include "lists/gui/ListSetupDialog.h"
#include "platform/rtl/Classes.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <cmath>
#include <set>

namespace {

// Two values are kept with each entry: its data number, and the text from before DataNoLabel, from
// which ShowHint builds the hint.
constexpr int NumberRole = Qt::UserRole;
constexpr int TextRole = Qt::UserRole + 1;
// Two rows of RowPitch (2 * 31 = 62), the height freed when the terminal, cable and PLC rows go.
// The two constants must change together.
constexpr int HiddenRowsHeight = 62;
constexpr int RowPitch = 31;
constexpr int CopyImage = 86;

// One position shared by all instances: showEvent loads it and hideEvent saves it, so it outlives
// the single dialog object, which exists for one call only.
TFormPos& DialogPos()
{
    static TFormPos Pos;
    return Pos;
}

// The popup rows of the lists: 13 pixels at the screen scale, never below the font's line.
class TItemHeightDelegate : public QStyledItemDelegate {
public:
    TItemHeightDelegate(int AHeight, QObject* AParent)
        : QStyledItemDelegate(AParent), FHeight(AHeight)
    {}
    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        QSize S = QStyledItemDelegate::sizeHint(AOption, AIndex);
        S.setHeight(std::max(FHeight, AOption.fontMetrics.height()));
        return S;
    }

private:
    int FHeight;
};

// Inserts at AAt, or appends when AAt is negative. The visible text is the label made by
// DataNoLabel; code that compares item texts therefore compares labels, not the raw AText.
void AddEntry(QComboBox* ABox, const String& AText, Integer ADataNo, int AAt = -1)
{
    const int At = AAt < 0 ? ABox->count() : AAt;
    ABox->insertItem(At, DataNoLabel(AText));
    ABox->setItemData(At, ADataNo, NumberRole);
    ABox->setItemData(At, AText, TextRole);
}

void AddEntries(QComboBox* ABox, const TDataNoItems& AItems)
{
    for (const TDataNoItem& I : AItems)
        AddEntry(ABox, I.Text, I.DataNo);
}

// Gives every name the same data number, so within such a group only the text tells the entries
// apart. With AAt 0 the names A and B go to rows 0 and 1 and keep their order; a fixed row would
// reverse them.
void AddNames(QComboBox* ABox, const QStringList& ANames, Integer ADataNo, int AAt = -1)
{
    for (int I = 0; I < ANames.size(); ++I)
        AddEntry(ABox, ANames[I], ADataNo, AAt < 0 ? -1 : AAt + I);
}

// A null list gives an empty result, so callers need no check of their own.
QStringList Names(const TStrings* AList)
{
    QStringList L;
    if (AList)
        for (int I = 0; I < AList->Count(); ++I)
            L << AList->Strings(I);
    return L;
}

// Lets the fill functions, which append to a list passed by reference, be used as an expression
// inside AddEntries.
TDataNoItems Fixed(void (*AAdd)(TDataNoItems&))
{
    TDataNoItems L;
    AAdd(L);
    return L;
}

// The order must match the category constants (cSystem to cPLC) that index RadioBtns and
// DataBoxes. The index is not checked: it has to lie between 0 and CategoryCount - 1.
TDataNoCategory CategoryOf(int ACategory)
{
    static const TDataNoCategory Map[] = {
        TDataNoCategory::System, TDataNoCategory::Project, TDataNoCategory::Page,
        TDataNoCategory::Symbol, TDataNoCategory::Index,   TDataNoCategory::Part,
        TDataNoCategory::Term,   TDataNoCategory::Cable,   TDataNoCategory::PLC};
    return Map[ACategory];
}

// Inverse of CategoryOf by linear search; -1 when the number belongs to none of the nine
// categories, which SelectDataNo treats as nothing selectable.
int CategoryIndex(Integer ADataNo)
{
    const TDataNoCategory C = DataNoCategory(ADataNo);
    for (int I = 0; I < TDataFieldDlg::CategoryCount; ++I)
        if (CategoryOf(I) == C)
            return I;
    return -1;
}

// "Ref12" becomes "Ref", and a text of digits only becomes empty. SelectLinkField uses it to
// compare list entries with the field name held by the link.
String WithoutTrailingDigits(String S)
{
    while (!S.isEmpty() && IsDigitChar(S.back()))
        S.chop(1);
    return S;
}

// For these numbers RebuildControls hides the prefix, fill, width and wrap controls; it adds 132,
// 66 and 84 to the same group itself.
bool IsLineNumber(Integer N)
{
    return N == 49 || N == 85 || N == 133 || N == 173 || N == 223 || N == 262 || N == 341;
}

QLabel* NewLabel(QWidget* AParent, const char* AName, const QRect& AAt)
{
    auto* L = new QLabel(AParent);
    L->setObjectName(QLatin1String(AName));
    L->setGeometry(AAt);
    return L;
}

QLineEdit* NewEdit(QWidget* AParent, const char* AName, const QRect& AAt)
{
    auto* E = new QLineEdit(AParent);
    E->setObjectName(QLatin1String(AName));
    E->setGeometry(AAt);
    return E;
}

QCheckBox* NewCheck(QWidget* AParent, const char* AName, const QRect& AAt)
{
    auto* C = new QCheckBox(AParent);
    C->setObjectName(QLatin1String(AName));
    C->setGeometry(AAt);
    return C;
}

// Shifts relative to the present position, so calling it twice moves the widget twice.
void MoveBy(QWidget* AWidget, int ADy)
{
    AWidget->move(AWidget->x(), AWidget->y() + ADy);
}

} // namespace

// Only creates, places and connects the controls; captions and list entries come later from
// SetTexts and LoadFromLink. Each block takes its top from the bottom of the one above: the group
// is 24 + 5 * 31 = 179 high, so the hint stands at 8 + 179 + 4 = 191 and the options panel at 215.
TDataFieldDlg::TDataFieldDlg(QWidget* AParent) : TMrlDialog(AParent)
{
    setObjectName(QStringLiteral("DataFieldDlg"));
    setProperty("HelpContext", 131);
    const int Width = 720;

    DataTypeGrp = new QGroupBox(this);
    DataTypeGrp->setObjectName(QStringLiteral("DataTypeGrp"));
    DataTypeGrp->setGeometry(8, 8, Width - 16, 24 + 5 * RowPitch);
    static const char* const ControlNames[CategoryCount][2] = {
        {"SystemRadioBtn", "SystemDataBox"}, {"ProjectRadioBtn", "ProjectDataBox"},
        {"PageRadioBtn", "PageDataBox"},     {"SymbolRadioBtn", "SymbolDataBox"},
        {"IndexRadioBtn", "IndexDataBox"},   {"PartRadioBtn", "PartDataBox"},
        {"TermRadioBtn", "TermDataBox"},     {"CableRadioBtn", "CableDataBox"},
        {"PLCRadioBtn", "PLCDataBox"}};
    // Two columns; terminal, cable and PLC take the last two rows, which go when they are hidden.
    static const QPoint Cells[CategoryCount] = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 0},
                                                {1, 1}, {0, 3}, {1, 3}, {0, 4}};
    // Rounded to whole pixels: a scale of 1.5 gives 19.5 and so 20.
    const int ItemHeight = int(std::lround(13 * ScreenScaleFactor()));
    for (int I = 0; I < CategoryCount; ++I) {
        // The second column starts at 10 + 704 / 2 = 362; its list then runs from 494 to 696, just
        // inside the 704 wide group.
        const int X = 10 + Cells[I].x() * (Width - 16) / 2;
        const int Y = 22 + Cells[I].y() * RowPitch;
        auto* R = new QRadioButton(DataTypeGrp);
        R->setObjectName(QLatin1String(ControlNames[I][0]));
        R->setGeometry(X, Y, 130, 24);
        auto* B = new TDropDownComboBox(DataTypeGrp);
        B->setObjectName(QLatin1String(ControlNames[I][1]));
        B->setGeometry(X + 132, Y, (Width - 16) / 2 - 150, 24);
        // setItemDelegate does not take ownership, so the list is made the delegate's parent and
        // deletes it.
        B->setItemDelegate(new TItemHeightDelegate(ItemHeight, B));
        B->OnDropDown = [B] { FitDropDownCountToScreen(B); };
        // Lists start disabled; SelectDataNo and RadioBtnClick enable the one whose category is
        // chosen.
        B->setEnabled(false);
        RadioBtns[size_t(I)] = R;
        DataBoxes[size_t(I)] = B;
        // clicked and activated come from the user only, not from setChecked or setCurrentIndex,
        // so loading a link does not run these handlers. After a user's choice the options start
        // afresh and count as set, even if they are left untouched.
        connect(R, &QRadioButton::clicked, this, [this, I] {
            RadioBtnClick(I);
            OptionsPanel->SetOptionsValid(true);
        });
        connect(B, qOverload<int>(&QComboBox::activated), this, [this, I] {
            DataBoxChange(I);
            OptionsPanel->SetOptionsValid(true);
        });
        // highlighted follows the mouse or the arrow keys in the open popup, so the hint describes
        // an entry before it is chosen.
        connect(B, qOverload<int>(&QComboBox::highlighted), this,
                [this, B](int AIndex) { ShowHint(B, AIndex); });
    }
    // The named members point at the same widgets as the arrays; loops use the arrays, the rest of
    // the code uses the names.
    SystemRadioBtn = RadioBtns[cSystem];
    ProjectRadioBtn = RadioBtns[cProject];
    PageRadioBtn = RadioBtns[cPage];
    SymbolRadioBtn = RadioBtns[cSymbol];
    IndexRadioBtn = RadioBtns[cIndex];
    PartRadioBtn = RadioBtns[cPart];
    TermRadioBtn = RadioBtns[cTerm];
    CableRadioBtn = RadioBtns[cCable];
    PLCRadioBtn = RadioBtns[cPLC];
    SystemDataBox = DataBoxes[cSystem];
    ProjectDataBox = DataBoxes[cProject];
    PageDataBox = DataBoxes[cPage];
    SymbolDataBox = DataBoxes[cSymbol];
    IndexDataBox = DataBoxes[cIndex];
    PartDataBox = DataBoxes[cPart];
    TermDataBox = DataBoxes[cTerm];
    CableDataBox = DataBoxes[cCable];
    PLCDataBox = DataBoxes[cPLC];

    const int HintTop = DataTypeGrp->y() + DataTypeGrp->height() + 4;
    HintLbl = NewLabel(this, "HintLbl", {12, HintTop, Width - 24, 20});

    OptionsPanel = new TDataFieldOptionPanel(this);
    OptionsPanel->move(8, HintTop + 24);
    OptionsPanel->resize(OptionsPanel->minimumSize());
    connect(OptionsPanel, &TDataFieldOptionPanel::OptionsTouched, this,
            [this] { OptionsPanel->SetOptionsValid(true); });
    // The link-field lists stand below the caption of the first group, at one place.
    const QRect LinkAt(8, 26, OptionsPanel->Options1RadioGrp->width() - 16, 24);
    // Both boxes occupy the same rectangle, so at most one may be visible. RebuildControls sees to
    // that, as it shows them for different data numbers.
    for (QComboBox** Box : {&ProjectLinkFieldBox, &PageLinkFieldBox}) {
        auto* Links = new TDropDownComboBox(OptionsPanel->Options1RadioGrp);
        Links->OnDropDown = [Links] { FitDropDownCountToScreen(Links); };
        *Box = Links;
        (*Box)->setGeometry(LinkAt);
        (*Box)->hide();
        // Box points at the member, not at the loop variable, and so is still good when the signal
        // arrives. Picking an entry enables the box, the state StoreToLink reads as a valid link
        // field.
        connect(*Box, qOverload<int>(&QComboBox::activated), this,
                [Box] { EnableBox(*Box, true); });
    }
    ProjectLinkFieldBox->setObjectName(QStringLiteral("ProjectLinkFieldBox"));
    PageLinkFieldBox->setObjectName(QStringLiteral("PageLinkFieldBox"));

    CtrlPanel = new QWidget(this);
    CtrlPanel->setObjectName(QStringLiteral("CtrlPanel"));
    CtrlPanel->setGeometry(8, OptionsPanel->y() + OptionsPanel->height() + 6, Width - 16, 160);
    PreTextLabel = NewLabel(CtrlPanel, "PreTextLabel", {4, 8, 96, 24});
    PreTextBox = NewEdit(CtrlPanel, "PreTextBox", {100, 8, Width - 160, 24});
    CopyBtn = new QToolButton(CtrlPanel);
    CopyBtn->setObjectName(QStringLiteral("CopyBtn"));
    CopyBtn->setGeometry(Width - 54, 8, 26, 24);
    FillCharLabel = NewLabel(CtrlPanel, "FillCharLabel", {4, 40, 96, 24});
    FillCharBox = NewEdit(CtrlPanel, "FillCharBox", {100, 40, 30, 24});
    FillCharBox->setMaxLength(1);
    FieldWidthLabel = NewLabel(CtrlPanel, "FieldWidthLabel", {150, 40, 96, 24});
    FieldWidthBox = NewEdit(CtrlPanel, "FieldWidthBox", {248, 40, 50, 24});
    RangeBox = NewEdit(CtrlPanel, "RangeBox", {400, 40, Width - 430, 24});
    RangeLbl = NewLabel(CtrlPanel, "RangeLbl", {320, RangeBox->y() + 4, 78, 18});
    NextDataBox = NewCheck(CtrlPanel, "NextDataBox", {4, 72, 220, 22});
    WrapTextBox = NewCheck(CtrlPanel, "WrapTextBox", {230, 72, 220, 22});
    KeepLineBreakChk = NewCheck(CtrlPanel, "KeepLineBreakChk", {456, 72, 240, 22});
    ShowTextOnDataBox = NewCheck(CtrlPanel, "ShowTextOnDataBox", {4, 98, 400, 22});
    OkBtn = new QPushButton(CtrlPanel);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setGeometry(Width - 208, 126, 92, 28);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(CtrlPanel);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(Width - 110, 126, 92, 28);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(CopyBtn, &QToolButton::clicked, this, &TDataFieldDlg::CopyBtnClick);
    connect(PreTextBox, &QLineEdit::textChanged, this, &TDataFieldDlg::PreTextBoxChange);
    // A typed value counts as touched as a click does: keyboard users must not lose it.
    const std::pair<QLineEdit*, QLabel*> Edits[] = {{PreTextBox, PreTextLabel},
                                                    {FillCharBox, FillCharLabel},
                                                    {FieldWidthBox, FieldWidthLabel},
                                                    {RangeBox, RangeLbl}};
    for (const auto& [Edit, Label] : Edits) {
        Label->setBuddy(Edit);
        Edit->installEventFilter(this);
        // textEdited is sent for typing but not for setText, so values put in by LoadFromLink do
        // not mark themselves as set. The label is captured by an initializer because a structured
        // binding cannot portably be captured by name.
        connect(Edit, &QLineEdit::textEdited, Label, [L = Label] { EnableBox(L, true); });
    }
    if (TGui* G = Gui())
        G->UpdateSpeedButtonImage(CopyBtn, CopyImage);
    // Without an image the button would be blank, so it gets a text instead.
    if (CopyBtn->icon().isNull())
        CopyBtn->setText(QStringLiteral("..."));
    setFixedSize(Width, CtrlPanel->y() + CtrlPanel->height() + 8);
}

TDataFieldDlg::~TDataFieldDlg() = default;

void TDataFieldDlg::showEvent(QShowEvent* AEvent)
{
    LoadFormPos(this, DialogPos(), QStringLiteral("DataFieldDlg"));
    TMrlDialog::showEvent(AEvent);
}

void TDataFieldDlg::hideEvent(QHideEvent* AEvent)
{
    SaveFormPos(this, DialogPos(), QStringLiteral("DataFieldDlg"));
    TMrlDialog::hideEvent(AEvent);
}

bool TDataFieldDlg::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // A mouse click into an edit already marks its value as set, even if nothing is typed: this is
    // how an empty text can be stored on purpose. The event is still passed on, so the edit reacts
    // as usual.
    if (AEvent->type() == QEvent::MouseButtonPress) {
        if (AWatched == PreTextBox)
            EnableBox(PreTextLabel, true);
        else if (AWatched == FillCharBox)
            EnableBox(FillCharLabel, true);
        else if (AWatched == FieldWidthBox)
            EnableBox(FieldWidthLabel, true);
        else if (AWatched == RangeBox)
            EnableBox(RangeLbl, true);
    } else if (AEvent->type() == QEvent::KeyPress && AWatched == FillCharBox) {
        // A key replaces the one character.
        const auto* K = static_cast<QKeyEvent*>(AEvent);
        // The box holds one character at most, so a second one would be refused unless the first
        // is selected and overwritten. Keys without printable text, such as the arrows, leave the
        // selection alone.
        if (!K->text().isEmpty() && K->text().front().isPrint())
            FillCharBox->selectAll();
    }
    return TMrlDialog::eventFilter(AWatched, AEvent);
}

// ---------------------------------------------------------------- texts and lists

void TDataFieldDlg::SetTexts()
{
    SetCaptionText(277);
    DataTypeGrp->setTitle(GetLanguageText(278));
    const int Type = ProgramType();
    const Word Captions[CategoryCount] = {
        279, 280, 281, 1150, 282, Word(Type == 2 || Type == 3 ? 283 : 1131), 949, 1020, 1046};
    for (int I = 0; I < CategoryCount; ++I)
        RadioBtns[size_t(I)]->setText(GetLanguageText(Captions[I]));
    PreTextLabel->setText(GetLanguageText(286));
    FillCharLabel->setText(GetLanguageText(284));
    FieldWidthLabel->setText(GetLanguageText(287));
    NextDataBox->setText(GetLanguageText(285));
    WrapTextBox->setText(GetLanguageText(1319));
    KeepLineBreakChk->setText(GetLanguageText(1724));
    ShowTextOnDataBox->setText(GetLanguageText(1341));
    RangeLbl->setText(GetLanguageText(2198));
    OkBtn->setText(GetLanguageText(119));
    CancelBtn->setText(GetLanguageText(56));
    // These lists are appended to, so the method must run once per dialog and before LoadFromLink,
    // which puts the page names in front of the fixed codes. The project and part codes are added
    // there instead, after their names.
    AddEntries(SystemDataBox, Fixed(AddSystemDataFieldCodes));
    AddEntries(PageDataBox, Fixed(AddPageDataFieldCodes));
    AddEntries(IndexDataBox, Fixed(AddIndexDataFieldCodes));
    if (Type == 2) {
        AddEntries(TermDataBox, Fixed(AddTermListDataFieldCodes));
        AddEntries(CableDataBox, Fixed(AddCableListDataFieldCodes));
        AddEntries(PLCDataBox, Fixed(AddPLCListDataFieldCodes));
    }
}

// Meant for one call per dialog, as each call shrinks the form by another 62 pixels. The hidden
// state of the radio buttons is also what later keeps SelectDataNo and CheckedCategory away from
// these categories.
void TDataFieldDlg::HideCategories()
{
    for (int I : {cTerm, cCable, cPLC}) {
        RadioBtns[size_t(I)]->hide();
        DataBoxes[size_t(I)]->hide();
    }
    DataTypeGrp->resize(DataTypeGrp->width(), DataTypeGrp->height() - HiddenRowsHeight);
    for (QWidget* W :
         {static_cast<QWidget*>(HintLbl), static_cast<QWidget*>(OptionsPanel), CtrlPanel})
        MoveBy(W, -HiddenRowsHeight);
    setFixedSize(width(), height() - HiddenRowsHeight);
}

// The order matters: lists first, then the selection, then the values, then RebuildControls, which
// reads the selected number, and last the link field or range that belongs to that number. Without
// a Drawing the project, page and symbol names are missing, but the fixed codes and database
// fields are still offered.
void TDataFieldDlg::LoadFromLink(const TDataFieldLink& ALink)
{
    const int Type = ProgramType();
    if (Type != 2 || OemType() == 1) {
        HideCategories();
        // The form is not shrunk for this one, because the symbol category shares its row with the
        // page category.
        if (Type != 2 && Type != 3) {
            SymbolRadioBtn->hide();
            SymbolDataBox->hide();
        }
    }
    SystemDataBox->setCurrentIndex(0);
    const QStringList ProjectNames = Drawing ? Names(Drawing->ProjectAskData()) : QStringList();
    const QStringList PageNames = Drawing ? Names(Drawing->LocalAskData()) : QStringList();
    ProjectDataOffs = Integer(ProjectNames.size());
    PageDataOffs = Integer(PageNames.size());
    AddNames(ProjectDataBox, ProjectNames, 10);
    AddEntries(ProjectDataBox, Fixed(AddProjectDataFieldCodes));
    // Position 0 puts the names before the fixed codes that SetTexts has already added; the index
    // list below is treated the same way.
    AddNames(PageDataBox, PageNames, 20, 0);
    AddNames(IndexDataBox, PageNames, 40, 0);
    if (Drawing) {
        // Sorted and ignoring duplicates, so a name used by many symbols is offered once.
        TStringList SymbolNames;
        SymbolNames.SetSorted(true);
        SymbolNames.SetDuplicates(dupIgnore);
        Drawing->GetSymbolDataFieldNames(&SymbolNames, false);
        AddNames(SymbolDataBox, Names(&SymbolNames), 300);
    }
    QStringList DBFields;
    kvndbdlg::GetDataBaseFieldNames(DBFields);
    // Database fields share this list with the symbol names but have their own number, 301 instead
    // of 300. A field PRICE appears as DB[PRICE] and so cannot be confused with a symbol name
    // PRICE.
    for (const String& F : DBFields)
        AddEntry(SymbolDataBox, QStringLiteral("DB[") + F + u']', 301);
    PartDataOffs = Integer(DBFields.size());
    AddNames(PartDataBox, DBFields, 60, 0);
    AddEntries(PartDataBox, Fixed(AddPartListDataFieldCodes));
    AddNames(CableDataBox, DBFields, 180);
    AddNames(TermDataBox, DBFields, 141);
    AddNames(PLCDataBox, DBFields, 228);
    // Every list that is not empty gets a current entry, so a click on another radio button at
    // once yields a data number. SelectDataNo then corrects the list of the link's own category.
    for (QComboBox* B : DataBoxes)
        B->setCurrentIndex(B->count() > 0 ? 0 : -1);

    SelectDataNo(ALink.DataNo(), ALink.TheText());

    // In this mode the values come up as set even where the link's own valid flags are off.
    const bool Last = ALink.LastValidMode();
    EnableBox(PreTextLabel, ALink.PreStrValid() || Last);
    PreTextBox->setText(ALink.PreStr());
    EnableBox(FieldWidthLabel, ALink.FieldWidthValid() || Last);
    FieldWidthBox->setText(ALink.StringFieldWidth());
    EnableBox(FillCharLabel, ALink.FillCharValid() || Last);
    FillCharBox->setText(ALink.StringFillChar());
    SetCheckOrGrey(NextDataBox, ALink.NextDataValid() || Last, ALink.NextData());
    SetCheckOrGrey(WrapTextBox, ALink.WrapTextValid() || Last, ALink.WrapText());
    SetCheckOrGrey(KeepLineBreakChk, ALink.KeepLineBreakValid() || Last, ALink.KeepLineBreak());
    SetCheckOrGrey(ShowTextOnDataBox, ALink.ShowTextOnDataValid() || Last, ALink.ShowTextOnData());
    // Forces FillLinkFieldBox to read the names again; it has to happen before RebuildControls,
    // which may fill one of the boxes.
    FProjectLinksFilled = FPageLinksFilled = false;

    // Options that are not valid are shown as zero and flagged as not set, so accepting the dialog
    // without touching them does not write those zeros to the link.
    const bool OptionsShown = ALink.OptionsValid() || Last;
    RebuildControls(OptionsShown ? ALink.Options() : Byte(0),
                    OptionsShown ? ALink.OptionsEx() : nullptr);
    OptionsPanel->SetOptionsValid(OptionsShown);
    ShowTextOnDataBox->setVisible(!IsBlank(PreTextBox->text()) && !FShowTextHidden);

    if (ALink.DataNoValid()) {
        const Integer N = ALink.DataNo();
        if (N == 18)
            SelectLinkField(ProjectLinkFieldBox, ALink);
        else if (N == 38 || N == 51)
            SelectLinkField(PageLinkFieldBox, ALink);
        else if (N == 14) {
            if (ALink.DataRangeValid())
                RangeBox->setText(ALink.DataRange());
            else
                EnableBox(RangeLbl, false);
        }
    }
}

// Fills a box once per load; later calls return at once and so keep the user's selection while
// RebuildControls runs again. Only names of at least two characters that end in a digit are
// offered, after a first entry set between asterisks.
void TDataFieldDlg::FillLinkFieldBox(QComboBox* ABox)
{
    bool& Filled = ABox == ProjectLinkFieldBox ? FProjectLinksFilled : FPageLinksFilled;
    if (Filled)
        return;
    Filled = true;
    ABox->clear();
    ABox->addItem(QStringLiteral("**") + GetLanguageText(6) + QStringLiteral("**"));
    const TStrings* Source = !Drawing                      ? nullptr
                             : ABox == ProjectLinkFieldBox ? Drawing->ProjectAskData()
                                                           : Drawing->LocalAskData();
    for (const String& Name : Names(Source)) {
        const String N = Name.trimmed();
        if (N.size() > 1 && IsDigitChar(N.back()))
            ABox->addItem(N);
    }
    // Adding to an empty combo box selects its first entry, so the selection is taken back: -1
    // means that no link field is chosen.
    ABox->setCurrentIndex(-1);
}

// Takes the first entry that equals the link's field once its trailing digits are removed, so
// "Ref" finds "Ref1". A field without a match is added as an entry of its own, otherwise opening
// and accepting the dialog would lose it.
void TDataFieldDlg::SelectLinkField(QComboBox* ABox, const TDataFieldLink& ALink)
{
    FillLinkFieldBox(ABox);
    if (!ALink.LinkFieldValid()) {
        EnableBox(ABox, false);
        return;
    }
    EnableBox(ABox, true);
    const String Field = ALink.LinkField();
    for (int I = 0; I < ABox->count(); ++I)
        if (WithoutTrailingDigits(ABox->itemText(I)) == Field) {
            ABox->setCurrentIndex(I);
            return;
        }
    ABox->addItem(Field);
    ABox->setCurrentIndex(ABox->count() - 1);
}

void TDataFieldDlg::SelectDataNo(Integer ADataNo, const String& AName)
{
    const int Category = CategoryIndex(ADataNo);
    // isHidden tells whether the button itself was hidden; isVisible would be false for every
    // button here, since the form is not shown yet.
    if (Category < 0 || RadioBtns[size_t(Category)]->isHidden()) {
        for (QRadioButton* R : RadioBtns) {
            // An exclusive group does not let its checked button be unchecked, so exclusivity is
            // lifted for the moment.
            R->setAutoExclusive(false);
            R->setChecked(false);
            R->setAutoExclusive(true);
        }
        for (QComboBox* B : DataBoxes)
            B->setEnabled(false);
        HintLbl->clear();
        return;
    }
    RadioBtns[size_t(Category)]->setChecked(true);
    for (int I = 0; I < CategoryCount; ++I)
        DataBoxes[size_t(I)]->setEnabled(I == Category);
    QComboBox* Box = DataBoxes[size_t(Category)];
    // Names share one number, so for them the text has to agree as well; the number alone would
    // hit the first name in the list. Without a match the list is left at -1, ChosenDataNo returns
    // 0 and no data number is stored.
    int Found = -1;
    for (int I = 0; I < Box->count() && Found < 0; ++I)
        if (Box->itemData(I, NumberRole).toInt() == ADataNo &&
            (!IsNamedDataNo(ADataNo) || Box->itemText(I) == AName))
            Found = I;
    Box->setCurrentIndex(Found);
    ShowHint(Box, Found);
}

// Takes the row as a parameter because a highlighted row is not yet the current one. A negative
// row clears the hint.
void TDataFieldDlg::ShowHint(QComboBox* ABox, int AIndex)
{
    HintLbl->setText(AIndex >= 0 ? DataNoHint(ABox->itemData(AIndex, TextRole).toString())
                                 : String());
}

// ---------------------------------------------------------------- choice and controls

int TDataFieldDlg::CheckedCategory() const
{
    for (int I = 0; I < CategoryCount; ++I)
        if (RadioBtns[size_t(I)]->isChecked() && !RadioBtns[size_t(I)]->isHidden())
            return I;
    return -1;
}

// 0 stands for no choice: no visible category checked, or no current entry in its list. Callers
// test for 0 before they use the number.
Integer TDataFieldDlg::ChosenDataNo() const
{
    const int C = CheckedCategory();
    if (C < 0 || DataBoxes[size_t(C)]->currentIndex() < 0)
        return 0;
    return Integer(DataBoxes[size_t(C)]->currentData(NumberRole).toInt());
}

String TDataFieldDlg::ChosenLabel() const
{
    const int C = CheckedCategory();
    if (C < 0 || DataBoxes[size_t(C)]->currentIndex() < 0)
        return {};
    return DataBoxes[size_t(C)]->currentText();
}

// Adapts the form to the chosen number. For 14 the wrap, fill, width and next-data controls go,
// while the prefix stays and the range appears; for 15 the prefix and its copy button go too; for
// 132 the next-data box remains of all these. User choices pass 0 and nullptr, because options of
// the previous number mean nothing for the new one.
void TDataFieldDlg::RebuildControls(Byte AOptions, const TDfOptions* AOptionsEx)
{
    const Integer N = ChosenDataNo();
    const bool Lines = IsLineNumber(N) || N == 132 || N == 66 || N == 84;
    const bool Pictures = N == 15 || N == 19;
    const bool Ranges = N == 14 || N == 311;
    const bool HideText = Lines || Pictures;
    for (QWidget* W :
         {static_cast<QWidget*>(WrapTextBox), static_cast<QWidget*>(KeepLineBreakChk),
          static_cast<QWidget*>(FillCharLabel), static_cast<QWidget*>(FillCharBox),
          static_cast<QWidget*>(FieldWidthLabel), static_cast<QWidget*>(FieldWidthBox)})
        W->setHidden(HideText || Ranges);
    for (QWidget* W : {static_cast<QWidget*>(CopyBtn), static_cast<QWidget*>(PreTextLabel),
                       static_cast<QWidget*>(PreTextBox)})
        W->setHidden(HideText);
    NextDataBox->setHidden(Pictures || Ranges);
    // Remembered because PreTextBoxChange runs on each change of the text and must not bring the
    // check box back for a number that hides it.
    FShowTextHidden = HideText;
    ShowTextOnDataBox->setVisible(!FShowTextHidden && !IsBlank(PreTextBox->text()));
    // Set on every call, so the usual caption returns when the user leaves number 36.
    PreTextLabel->setText(GetLanguageText(N == 36 ? 1806 : 286));

    ProjectLinkFieldBox->setVisible(N == 18);
    PageLinkFieldBox->setVisible(N == 38 || N == 51);
    if (N == 18)
        FillLinkFieldBox(ProjectLinkFieldBox);
    if (N == 38 || N == 51)
        FillLinkFieldBox(PageLinkFieldBox);
    RangeBox->setVisible(N == 14);
    RangeLbl->setVisible(N == 14);
    // IsPlace and fIsInInchMode are read here, so they must be set before LoadFromLink.
    OptionsPanel->Setup(N, AOptions, AOptionsEx, IsPlace, fIsInInchMode);
}

void TDataFieldDlg::RadioBtnClick(int ACategory)
{
    for (int I = 0; I < CategoryCount; ++I)
        DataBoxes[size_t(I)]->setEnabled(I == ACategory);
    QComboBox* Box = DataBoxes[size_t(ACategory)];
    ShowHint(Box, Box->currentIndex());
    RebuildControls(0, nullptr);
}

void TDataFieldDlg::DataBoxChange(int ACategory)
{
    RebuildControls(0, nullptr);
    QComboBox* Box = DataBoxes[size_t(ACategory)];
    ShowHint(Box, Box->currentIndex());
}

void TDataFieldDlg::CopyBtnClick()
{
    if (ChosenDataNo() == 0)
        return;
    TryFocusControl(PreTextBox);
    // The label "Name" gives the prefix "Name: ". setText does not send textEdited, so the prefix
    // label has to be enabled by hand for the text to be stored.
    PreTextBox->setText(ChosenLabel() + QStringLiteral(": "));
    EnableBox(PreTextLabel, true);
}

// Connected to textChanged, so it also runs when code sets the text. The check box shows only
// while the prefix is not blank, and the tool tip repeats the text only when it is wider than the
// box.
void TDataFieldDlg::PreTextBoxChange()
{
    ShowTextOnDataBox->setVisible(!FShowTextHidden && !IsBlank(PreTextBox->text()));
    const bool Wider =
        PreTextBox->fontMetrics().horizontalAdvance(PreTextBox->text()) > PreTextBox->width();
    PreTextBox->setToolTip(Wider ? PreTextBox->text() : String());
}

// ---------------------------------------------------------------- writing back

void TDataFieldDlg::StoreToLink(TDataFieldLink& L) const
{
    // From here on each valid flag is set first, and the value is written only when the flag is
    // on; a control the user left unset passes no value to the link.
    L.SetCompareData(false);
    const Integer N = ChosenDataNo();
    L.SetDataNoValid(N != 0);
    if (N != 0)
        L.SetDataNo(N);
    const String Label = ChosenLabel();
    L.SetTheTextValid(!IsBlank(Label));
    if (L.TheTextValid())
        L.SetTheText(Label);
    L.SetPreStrValid(IsBoxEnabled(PreTextLabel));
    if (L.PreStrValid())
        L.SetPreStr(PreTextBox->text());
    if (L.DataNoValid()) {
        // Only numbers with a link-field list or a range get that part written; for all others
        // neither its flag nor its value is touched.
        QComboBox* Links = N == 18              ? ProjectLinkFieldBox
                           : N == 38 || N == 51 ? PageLinkFieldBox
                                                : nullptr;
        if (Links) {
            L.SetLinkFieldValid(IsBoxEnabled(Links) && Links->currentIndex() >= 0);
            if (L.LinkFieldValid())
                L.AssLinkField(Links->currentText());
        } else if (N == 14) {
            L.SetDataRangeValid(IsBoxEnabled(RangeLbl));
            if (L.DataRangeValid())
                L.AssDataRange(RangeBox->text());
        }
    }
    L.SetFieldWidthValid(IsBoxEnabled(FieldWidthLabel));
    if (L.FieldWidthValid())
        L.SetStringFieldWidth(FieldWidthBox->text());
    L.SetFillCharValid(IsBoxEnabled(FillCharLabel));
    if (L.FillCharValid())
        L.SetStringFillChar(FillCharBox->text());
    L.SetNextDataValid(!IsCheckGrey(NextDataBox));
    if (L.NextDataValid())
        L.SetNextData(NextDataBox->isChecked());
    L.SetWrapTextValid(!IsCheckGrey(WrapTextBox));
    if (L.WrapTextValid())
        L.SetWrapText(WrapTextBox->isChecked());
    L.SetShowTextOnDataValid(!IsCheckGrey(ShowTextOnDataBox));
    if (L.ShowTextOnDataValid())
        L.SetShowTextOnData(ShowTextOnDataBox->isChecked());
    // Asks isHidden because the form is already closed here and isVisible would be false for every
    // control; isHidden still reflects what RebuildControls decided.
    L.SetKeepLineBreakValid(!KeepLineBreakChk->isHidden() && !IsCheckGrey(KeepLineBreakChk));
    if (L.KeepLineBreakValid())
        L.SetKeepLineBreak(KeepLineBreakChk->isChecked());
    // Options of no number would land on fields of different numbers.
    L.SetOptionsValid(OptionsPanel->OptionsValid() && L.DataNoValid());
    if (L.OptionsValid()) {
        const TDataNoOptions O = OptionsPanel->Read();
        L.SetOptions(O.Options);
        L.SetOptionsEx(O.OptionsEx.get());
    }
}

// Returns true only if the form was accepted; on a null link or a cancelled form AFieldLink is not
// written. The public fields are set before LoadFromLink because it reads them while it builds the
// lists and options.
bool ShowDataFieldDialog(QWidget* AOwner, bool APlacing, TDrawing* ADrawing,
                         TDataFieldLink* AFieldLink, TDataLink* ADataLink, bool AInchMode)
{
    if (!AFieldLink)
        return false;
    TDataFieldDlg Form(AOwner);
    Form.fIsInInchMode = AInchMode;
    Form.SetTexts();
    Form.IsPlace = APlacing;
    Form.Drawing = ADrawing;
    Form.DataLink = ADataLink;
    Form.LoadFromLink(*AFieldLink);
    if (!RunForm(&Form, QStringLiteral("TDataFieldDlg")))
        return false;
    Form.StoreToLink(*AFieldLink);
    return true;
}
