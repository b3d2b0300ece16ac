/*
 * Edits the current page's type, function, scale, grid, snaps, angles and paper size, and the pad
 * display. Init loads the entries, the handlers keep the paper choice in PaperName, PaperWidth,
 * PaperHeight and PaperMargins, and Ok writes back in two steps, the scale in one and the rest in
 * the other. PageSizeChanged decides whether the paper is applied, PageSetupChanged whether the
 * project is marked. A new page function and a chosen database field go to the page at once,
 * without waiting for Ok. Lengths are whole micrometres, angles are stored as ten times the shown
 * value, and the scale is a factor such as 0.05 for 1:20.
 */
#include "options/PageSetupPage.h"

#include "database/library/client/KvnDBDlg.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/PageMetrics.h"
#include "document/PageReference.h"
#include "docwindow/DocWindow.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/Units.h"
#include "options/DataGrid.h"
#include "options/DataPageRules.h"
#include "options/MeasureEdits.h"
#include "options/MultiObjectMenu.h"
#include "options/RadioGroup.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Reference.h"
#include "uicore/Dialogs.h"
#include "uikit/DialogBase.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>

namespace {

constexpr Word txWholeNumberRange = 65450;
constexpr Word txLengthRange = 65451;
// One metre in micrometres, the upper limit for the grid and for both snaps.
constexpr Integer MaxGrid = 1000000;
// The snaps take the grid's upper limit and at least a micrometre: a snap of 0 or one beyond a
// metre leaves the pointer nowhere to go.
constexpr Integer MinSnap = 1;
// 1:1000 keeps the largest sheet's drawing (A0 at 1189 mm is 1.19e9 units at that scale)
// within the coordinate range.
constexpr int MinPageScale = 1;
constexpr int MaxPageScale = 1000;
// What AcceptablePageLength takes: 10 mm to 10 m.
constexpr Integer MinPageLength = 10000;
constexpr Integer MaxPageLength = 10000000;

// A label's caption without its colon, to name the field in a message.
String FieldName(const QLabel* ALabel)
{
    String Name = ALabel->text().trimmed();
    while (Name.endsWith(u':'))
        Name.chop(1);
    // Drops the ampersand that marks a shortcut key in a caption, so "&Grid:" is named "Grid" in
    // the message.
    return Name.remove(u'&');
}

// Leaving an edit or Enter in it runs the check.
class TLeaveFilter : public QObject {
public:
    TLeaveFilter(QObject* AParent, std::function<void(QObject*)> ALeave)
        : QObject(AParent), FLeave(std::move(ALeave))
    {}
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        // Losing the focus runs the check, and the event still goes on to the edit, which needs it
        // to finish its own focus handling.
        if (AEvent->type() == QEvent::FocusOut)
            FLeave(AWatched);
        else if (AEvent->type() == QEvent::KeyPress) {
            const int Key = static_cast<QKeyEvent*>(AEvent)->key();
            if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
                FLeave(AWatched);
                // Enter is consumed after the check. Passed on, it could reach the dialog and
                // press its default button.
                return true;
            }
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    std::function<void(QObject*)> FLeave;
};

// Tells whether a text lacks a unit. Comma and point both serve as decimal sign, so "16,54" and
// "16.54" are numbers, while "420mm" and an empty text are not. The replacement works on a copy.
bool IsPlainNumber(const String& AText)
{
    bool Number = false;
    QString(AText).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&Number);
    return Number;
}

// True for 3, 4 and 6 to 9. The value 5 lies between them but does not count as a list.
bool IsListFunction(int AFunction)
{
    return AFunction == 3 || AFunction == 4 || (AFunction >= 6 && AFunction <= 9);
}

// The settings key of the default size name for the page's kind.
TKvnKey DefaultSizeKey(int AFunction)
{
    if (IsListFunction(AFunction))
        return kk_ListPageSizeName;
    return AFunction == pf_Divider ? kk_DividerSizeName : kk_PageSizeName;
}

// Reads a length or gives the fallback. The fallback is returned by name on failure, so the result
// does not depend on what the parser left in V.
Integer ParsedOr(const QLineEdit* AEdit, Integer AFallback)
{
    Integer V = AFallback;
    return ParseLengthText(AEdit->text(), V) ? V : AFallback;
}

// Puts an edit and its two arrow buttons into one row widget. Adding the edit to the layout makes
// the row its parent, and LockSnapEdits relies on that: it disables the edit's parent to lock the
// edit and the arrows together. The edit needs its object name beforehand, because the buttons'
// names are built from it.
QWidget* SpinRow(QWidget* AParent, QLineEdit* AEdit, std::function<void(bool)> ASpin)
{
    auto* Row = new QWidget(AParent);
    auto* Layout = new QHBoxLayout(Row);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(1);
    Layout->addWidget(AEdit);
    auto* Up = new QToolButton(Row);
    Up->setArrowType(Qt::UpArrow);
    auto* Down = new QToolButton(Row);
    Down->setArrowType(Qt::DownArrow);
    Layout->addWidget(Up);
    Layout->addWidget(Down);
    QObject::connect(Up, &QToolButton::clicked, Row, [ASpin] { ASpin(true); });
    QObject::connect(Down, &QToolButton::clicked, Row, [ASpin] { ASpin(false); });
    Up->setObjectName(AEdit->objectName() + QStringLiteral("SpinUp"));
    Down->setObjectName(AEdit->objectName() + QStringLiteral("SpinDown"));
    return Row;
}

} // namespace

// Asked anew at each use instead of being kept. It is null without a window or without a current
// page, so callers test it, and it needs FDialog, which Create sets.
TDocPage* TPageSetupPage::Page() const
{
    return FDialog->DocWindow() ? FDialog->DocWindow()->CurPage() : nullptr;
}

// Builds the sheet and connects the handlers. Texts come later from LoadResourceStrings and values
// from Init.
QWidget* TPageSetupPage::Create(TOptionsDialog& ADialog)
{
    FDialog = &ADialog;
    auto* Sheet = new QWidget;
    Sheet->setObjectName(QStringLiteral("TabSheet5"));
    auto* Layout = new QGridLayout(Sheet);

    PageType = new TRadioGroup("PageType", 4, Sheet);
    Layout->addWidget(PageType, 0, 0);
    PageFunctionLabel = new QGroupBox(Sheet);
    auto* FuncLayout = new QVBoxLayout(PageFunctionLabel);
    SelectedPageFunctionBox = new QComboBox(PageFunctionLabel);
    SelectedPageFunctionBox->setObjectName(QStringLiteral("SelectedPageFunctionBox"));
    FuncLayout->addWidget(SelectedPageFunctionBox);
    Layout->addWidget(PageFunctionLabel, 1, 0);

    auto* Scale = new QHBoxLayout;
    PageScaleLabel = new QLabel(Sheet);
    PageScaleSelector = new QComboBox(Sheet);
    PageScaleSelector->setObjectName(QStringLiteral("PageScaleSelector"));
    // Editable, so the list is a set of suggestions: any whole number that ScaleProblem accepts
    // may be typed.
    PageScaleSelector->setEditable(true);
    PageScaleSelector->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"),
                                 QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("50"),
                                 QStringLiteral("100")});
    Scale->addWidget(PageScaleLabel);
    Scale->addWidget(PageScaleSelector);
    Layout->addLayout(Scale, 2, 0);

    SnapAndGridGroup = new QGroupBox(Sheet);
    auto* Snap = new QGridLayout(SnapAndGridGroup);
    GridLbl = new QLabel(SnapAndGridGroup);
    GridEdit = new QLineEdit(SnapAndGridGroup);
    GridEdit->setObjectName(QStringLiteral("GridEdit"));
    NormalSnapLbl = new QLabel(SnapAndGridGroup);
    NormalSnapEdit = new QLineEdit(SnapAndGridGroup);
    NormalSnapEdit->setObjectName(QStringLiteral("NormalSnapEdit"));
    FineSnapLbl = new QLabel(SnapAndGridGroup);
    FineSnapEdit = new QLineEdit(SnapAndGridGroup);
    FineSnapEdit->setObjectName(QStringLiteral("FineSnapEdit"));
    SnapAndGridToPaperScale = new QCheckBox(SnapAndGridGroup);
    Snap->addWidget(GridLbl, 0, 0);
    Snap->addWidget(SpinRow(SnapAndGridGroup, GridEdit, [this](bool U) { SpinGrid(U); }), 0, 1);
    Snap->addWidget(NormalSnapLbl, 1, 0);
    Snap->addWidget(
        SpinRow(SnapAndGridGroup, NormalSnapEdit, [this](bool U) { SpinNormalSnap(U); }), 1, 1);
    Snap->addWidget(FineSnapLbl, 2, 0);
    Snap->addWidget(SpinRow(SnapAndGridGroup, FineSnapEdit, [this](bool U) { SpinFineSnap(U); }), 2,
                    1);
    Snap->addWidget(SnapAndGridToPaperScale, 3, 0, 1, 2);
    Layout->addWidget(SnapAndGridGroup, 3, 0);
    // One filter serves five controls and tells them apart by pointer. The members are read when
    // the event comes, so it does not matter that the width and height boxes are created further
    // down.
    auto* Leave = new TLeaveFilter(Sheet, [this](QObject* AEdit) {
        if (AEdit == GridEdit)
            GridEditExit();
        else if (AEdit == NormalSnapEdit)
            NormalSnapEditExit();
        else if (AEdit == FineSnapEdit)
            FineSnapEditExit();
        else if (AEdit == PageWidthBox)
            PageWidthBoxExit();
        else if (AEdit == PageHeightBox)
            PageHeightBoxExit();
    });
    GridEdit->installEventFilter(Leave);
    NormalSnapEdit->installEventFilter(Leave);
    FineSnapEdit->installEventFilter(Leave);

    auto* Angles = new QGridLayout;
    ISOAngleLbl = new QLabel(Sheet);
    DisplayISOAngle = new QSpinBox(Sheet);
    DisplayISOAngle->setObjectName(QStringLiteral("DisplayISOAngle"));
    // With the text read-only, the angle changes by the arrows alone and stays on the steps that
    // SetIsoVisibility sets.
    DisplayISOAngle->findChild<QLineEdit*>()->setReadOnly(true);
    TextCornerLabel = new QLabel(Sheet);
    DisplayTextCorner = new QSpinBox(Sheet);
    DisplayTextCorner->setObjectName(QStringLiteral("DisplayTextCorner"));
    DisplayTextCorner->setRange(-1, 3);
    Angles->addWidget(ISOAngleLbl, 0, 0);
    Angles->addWidget(DisplayISOAngle, 0, 1);
    Angles->addWidget(TextCornerLabel, 1, 0);
    Angles->addWidget(DisplayTextCorner, 1, 1);
    WithListChk = new QCheckBox(Sheet);
    WithListChk->setObjectName(QStringLiteral("WithListChk"));
    ListTypeGrp = new TRadioGroup("ListTypeGrp", 2, Sheet);
    Angles->addWidget(WithListChk, 2, 0, 1, 2);
    Angles->addWidget(ListTypeGrp, 3, 0, 1, 2);
    DBMechSymbolFieldLbl = new QLabel(Sheet);
    DBMechSymbolFieldBox = new QComboBox(Sheet);
    DBMechSymbolFieldBox->setObjectName(QStringLiteral("DBMechSymbolFieldBox"));
    Angles->addWidget(DBMechSymbolFieldLbl, 4, 0);
    Angles->addWidget(DBMechSymbolFieldBox, 4, 1);
    PCBpadsGrp = new QGroupBox(Sheet);
    auto* Pads = new QGridLayout(PCBpadsGrp);
    ShowPadsChk = new QCheckBox(PCBpadsGrp);
    FillPadsChk = new QCheckBox(PCBpadsGrp);
    PadsColorLbl = new QLabel(PCBpadsGrp);
    PadsColorBtn = new QPushButton(PCBpadsGrp);
    PadsColorBtn->setFixedWidth(48);
    Pads->addWidget(ShowPadsChk, 0, 0, 1, 2);
    Pads->addWidget(FillPadsChk, 1, 0, 1, 2);
    Pads->addWidget(PadsColorLbl, 2, 0);
    Pads->addWidget(PadsColorBtn, 2, 1);
    Angles->addWidget(PCBpadsGrp, 5, 0, 1, 2);
    Layout->addLayout(Angles, 0, 1, 4, 1);

    PaperSizeGrp = new QGroupBox(Sheet);
    PaperSizeGrp->setObjectName(QStringLiteral("PaperSizeGrp"));
    auto* Paper = new QGridLayout(PaperSizeGrp);
    // This radio button and the one for a user size have the same parent, which makes them
    // exclusive: checking one clears the other.
    StdPaperSizeChk = new QRadioButton(PaperSizeGrp);
    StdPaperSizeChk->setObjectName(QStringLiteral("StdPaperSizeChk"));
    PaperTablesLbl = new QLabel(PaperSizeGrp);
    PaperDimTablesBox = new QComboBox(PaperSizeGrp);
    PaperDimTablesBox->setObjectName(QStringLiteral("PaperDimTablesBox"));
    PaperSizesLbl = new QLabel(PaperSizeGrp);
    PaperSizeBox = new QComboBox(PaperSizeGrp);
    PaperSizeBox->setObjectName(QStringLiteral("PaperSizeBox"));
    PaperSizeBox->setMinimumWidth(180);
    VerticalChk = new QCheckBox(PaperSizeGrp);
    VerticalChk->setObjectName(QStringLiteral("VerticalChk"));
    UserPaperSizeChk = new QRadioButton(PaperSizeGrp);
    UserPaperSizeChk->setObjectName(QStringLiteral("UserPaperSizeChk"));
    PaperSizeLbl = new QLabel(PaperSizeGrp);
    PageWidthBox = new QComboBox(PaperSizeGrp);
    PageWidthBox->setObjectName(QStringLiteral("PageWidthBox"));
    PageWidthBox->setEditable(true);
    PageHeightBox = new QComboBox(PaperSizeGrp);
    PageHeightBox->setObjectName(QStringLiteral("PageHeightBox"));
    PageHeightBox->setEditable(true);
    CurPageSizeLbl = new QLabel(PaperSizeGrp);
    CurPageSizeLbl->setObjectName(QStringLiteral("CurPageSizeLbl"));
    Paper->addWidget(StdPaperSizeChk, 0, 0, 1, 3);
    Paper->addWidget(PaperTablesLbl, 1, 0);
    Paper->addWidget(PaperDimTablesBox, 1, 1, 1, 2);
    Paper->addWidget(PaperSizesLbl, 2, 0);
    Paper->addWidget(PaperSizeBox, 2, 1, 1, 2);
    Paper->addWidget(VerticalChk, 3, 1, 1, 2);
    Paper->addWidget(UserPaperSizeChk, 4, 0, 1, 3);
    Paper->addWidget(PaperSizeLbl, 5, 0);
    Paper->addWidget(PageWidthBox, 5, 1);
    Paper->addWidget(PageHeightBox, 5, 2);
    Paper->addWidget(CurPageSizeLbl, 6, 0, 1, 3);
    PageWidthBox->lineEdit()->setObjectName(QStringLiteral("PageWidthEdit"));
    // The filter goes on the box, not on its line edit, because the handler compares the sender
    // with the box.
    PageWidthBox->installEventFilter(Leave);
    PageHeightBox->installEventFilter(Leave);
    Layout->addWidget(PaperSizeGrp, 4, 0, 1, 2);

    auto* Defaults = new QHBoxLayout;
    PageTypeStdLbl = new QLabel(Sheet);
    DfBtnPanel = new QWidget(Sheet);
    auto* Bar = new QHBoxLayout(DfBtnPanel);
    Bar->setContentsMargins(0, 0, 0, 0);
    GetPageDfTextsToolBtn = NewDataToolButton(DfBtnPanel, dti_GetDefault, QStringLiteral("G"));
    SetPageDfTextsToolBtn = NewDataToolButton(DfBtnPanel, dti_SetDefault, QStringLiteral("S"));
    ShowPageDfTextsToolBtn = NewDataToolButton(DfBtnPanel, dti_ShowDefault, QStringLiteral("?"));
    Bar->addWidget(GetPageDfTextsToolBtn);
    Bar->addWidget(SetPageDfTextsToolBtn);
    Bar->addWidget(ShowPageDfTextsToolBtn);
    Defaults->addWidget(PageTypeStdLbl);
    Defaults->addWidget(DfBtnPanel);
    Defaults->addStretch(1);
    Layout->addLayout(Defaults, 5, 0, 1, 2);
    Layout->setRowStretch(6, 1);

    ListMenu = new TMultiObjectMenu(ADialog, WithListChk, mo_PageListType);
    // Gives the list type the menus act on: pf_Normal while the check box is off, pf_Part for the
    // second item and pf_Comp otherwise. Ok stores the type by the same rule, so the two must be
    // changed together.
    auto ListValue = [this] {
        if (!WithListChk->isChecked())
            return int(pf_Normal);
        return int(ListTypeGrp->ItemIndex() == 1 ? pf_Part : pf_Comp);
    };
    ListMenu->Value = ListValue;
    auto* GroupMenu = new TMultiObjectMenu(ADialog, ListTypeGrp, mo_PageListType);
    GroupMenu->Value = ListValue;
    CornerMenu = new TMultiObjectMenu(ADialog, DisplayTextCorner, mo_TextCorner);
    CornerMenu->Value = [this] { return DisplayTextCorner->value(); };
    // Starts without a mode. SelectedPageFunctionBoxChange switches it on after the function was
    // really changed, and UpdatePageType switches it off again.
    FunctionMenu = new TMultiObjectMenu(ADialog, SelectedPageFunctionBox, mo_None);

    QObject::connect(PageType, &TRadioGroup::Clicked, Sheet, [this] { PageTypeClick(); });
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // filling the box in UpdatePageType does not bring up the question about changing the
    // function.
    QObject::connect(SelectedPageFunctionBox, &QComboBox::activated, Sheet,
                     [this] { SelectedPageFunctionBoxChange(); });
    QObject::connect(PageScaleSelector, &QComboBox::activated, Sheet,
                     [this] { PageScaleSelectorEnter(); });
    QObject::connect(WithListChk, &QCheckBox::clicked, Sheet,
                     [this] { ListTypeGrp->setVisible(WithListChk->isChecked()); });
    // Writes the field to the page as soon as it is chosen. Ok does not store this choice again;
    // it clears the field or fills in a default in two cases.
    QObject::connect(DBMechSymbolFieldBox, &QComboBox::activated, Sheet, [this] {
        if (TDocPage* P = Page(); P && DBMechSymbolFieldBox->currentIndex() >= 0)
            P->SetMechLoadDBField(DBMechSymbolFieldBox->currentText());
    });
    QObject::connect(PadsColorBtn, &QPushButton::clicked, Sheet, [this] {
        QColorDialog Dialog(QColor::fromRgb(QRgb(FPadsColor)), FDialog);
        Dialog.setObjectName(QStringLiteral("TColorDialog"));
        Dialog.setOption(QColorDialog::DontUseNativeDialog);
        if (RunForm(&Dialog, Dialog.objectName())) {
            // The mask drops the alpha byte, leaving a 24-bit colour.
            FPadsColor = Integer(Dialog.selectedColor().rgb() & 0xFFFFFF);
            // Six hex digits padded with zeros, as a style sheet needs: the value 255 becomes
            // "#0000ff".
            PadsColorBtn->setStyleSheet(
                QStringLiteral("background: #%1").arg(FPadsColor, 6, 16, QLatin1Char('0')));
        }
    });
    QObject::connect(GetPageDfTextsToolBtn, &QToolButton::clicked, Sheet,
                     [this] { UpdatePageMenuData(true); });
    QObject::connect(SetPageDfTextsToolBtn, &QToolButton::clicked, Sheet,
                     [this] { SetPageDfTextsToolBtnClick(); });
    // The defaults are shown while the button is held down; releasing it loads the page's own
    // values again.
    QObject::connect(ShowPageDfTextsToolBtn, &QToolButton::pressed, Sheet,
                     [this] { UpdatePageMenuData(true); });
    QObject::connect(ShowPageDfTextsToolBtn, &QToolButton::released, Sheet,
                     [this] { UpdatePageMenuData(false); });
    QObject::connect(StdPaperSizeChk, &QRadioButton::clicked, Sheet,
                     [this] { PaperSizeChkClick(); });
    QObject::connect(UserPaperSizeChk, &QRadioButton::clicked, Sheet,
                     [this] { PaperSizeChkClick(); });
    QObject::connect(PaperDimTablesBox, &QComboBox::activated, Sheet,
                     [this] { PaperDimTablesBoxChange(); });
    QObject::connect(PaperSizeBox, &QComboBox::activated, Sheet, [this] { PaperSizeBoxChange(); });
    QObject::connect(VerticalChk, &QCheckBox::clicked, Sheet, [this] { PageSizeChanged = true; });
    // Text set while the dialog fills its controls must not count as a change by the user.
    QObject::connect(PageWidthBox, &QComboBox::editTextChanged, Sheet, [this] {
        if (!FDialog->InitControls())
            PageSizeChanged = true;
    });
    QObject::connect(PageWidthBox, &QComboBox::activated, Sheet, [this] { PageWidthBoxExit(); });
    QObject::connect(PageHeightBox, &QComboBox::activated, Sheet, [this] { PageHeightBoxExit(); });
    return Sheet;
}

void TPageSetupPage::LoadResourceStrings(TOptionsDialog& ADialog)
{
    PageType->setTitle(GetLanguageText(576));
    // The four type captions have consecutive text numbers, 713 to 716, in the order of the radio
    // items.
    for (int I = 0; I < 4; ++I)
        PageType->SetItemText(I, GetLanguageText(Word(713 + I)));
    PageFunctionLabel->setTitle(GetLanguageText(602));
    PageScaleLabel->setText(GetLanguageText(581));
    GridLbl->setText(GetLanguageText(579));
    NormalSnapLbl->setText(GetLanguageText(582));
    FineSnapLbl->setText(GetLanguageText(583));
    SnapAndGridToPaperScale->setText(GetLanguageText(2753));
    TextCornerLabel->setText(GetLanguageText(584));
    WithListChk->setText(GetLanguageText(2430));
    ListTypeGrp->setTitle(GetLanguageText(2431));
    // The text numbers run against the item order: the first item, which stands for pf_Comp, takes
    // 943 and the second, for pf_Part, takes 942.
    ListTypeGrp->SetItemText(0, GetLanguageText(943));
    ListTypeGrp->SetItemText(1, GetLanguageText(942));
    DBMechSymbolFieldLbl->setText(GetLanguageText(4234));
    DBMechSymbolFieldLbl->setToolTip(GetLanguageText(4235));
    DBMechSymbolFieldBox->setToolTip(GetLanguageText(4235));
    PCBpadsGrp->setTitle(GetLanguageText(1995));
    ShowPadsChk->setText(GetLanguageText(1996));
    FillPadsChk->setText(GetLanguageText(1997));
    PadsColorLbl->setText(GetLanguageText(1998));
    GetPageDfTextsToolBtn->setToolTip(GetLanguageText(1027));
    SetPageDfTextsToolBtn->setToolTip(GetLanguageText(586));
    ShowPageDfTextsToolBtn->setToolTip(GetLanguageText(585));
    PaperSizeGrp->setTitle(GetLanguageText(574));
    StdPaperSizeChk->setText(GetLanguageText(2214));
    PaperTablesLbl->setText(GetLanguageText(2213));
    PaperSizesLbl->setText(GetLanguageText(2212));
    VerticalChk->setText(GetLanguageText(575));
    UserPaperSizeChk->setText(GetLanguageText(2211));
    PaperSizeLbl->setText(GetLanguageText(574));
    for (TMultiObjectMenu* M : {ListMenu, CornerMenu, FunctionMenu})
        M->LoadResourceStrings();
}

// Formats a length for the width and height boxes. 420000 becomes "420mm", or in inch mode 420000
// / 25400 = 16.535 and so "16,54in" with a decimal comma. The text is rounded, so the exact length
// has to be kept in PaperWidth or PaperHeight.
String TPageSetupPage::LengthBoxText(Integer AValue) const
{
    if (MainLengthUnits().InchMode())
        return QString::number(AValue / 25400.0, 'f', 2)
                   .replace(QLatin1Char('.'), QLatin1Char(',')) +
               QStringLiteral("in");
    return QString::number(qRound(AValue / 1000.0)) + QStringLiteral("mm");
}

// Joins the size name and its dimensions with a bar, for example "A3|420mm x 297mm".
// FillPaperSizes compares these texts to find the current size, so both sides must be built here.
// In millimetres the division cuts off the rest: heights of 297000 and 297900 give the same text.
String TPageSetupPage::SizeItemText(const String& ASize, Integer AWidth, Integer AHeight) const
{
    if (MainLengthUnits().InchMode())
        return QStringLiteral("%1|%2in x %3in")
            .arg(ASize)
            .arg(AWidth / 25400.0, 0, 'f', 2)
            .arg(AHeight / 25400.0, 0, 'f', 2);
    return QStringLiteral("%1|%2mm x %3mm").arg(ASize).arg(AWidth / 1000).arg(AHeight / 1000);
}

// Loads the paper fields from the page, or from the settings' default size for the page's
// function. Without a page the defaults are taken in both cases. It ends in PaperSizeChkClick,
// which sets PageSizeChanged, so Init has to clear that flag afterwards.
void TPageSetupPage::LoadPaper(bool ADefaults)
{
    TDocPage* P = Page();
    if (!ADefaults && P) {
        PaperWidth = P->PageWidth();
        PaperHeight = P->PageHeight();
        PaperName = P->SizeName();
        PaperMargins = P->Margins();
        VerticalChk->setChecked(P->Vertical());
    } else {
        const int Function = P ? P->PageFunction() : 0;
        PaperName = Defs() ? Defs()->GetStr(DefaultSizeKey(Function)) : String();
        bool Vertical = false;
        PageDimensionsTables().GetMetricsFromName(PaperName, Vertical, PaperWidth, PaperHeight,
                                                  PaperMargins);
        VerticalChk->setChecked(Vertical);
    }
    // The checked button of an exclusive pair cannot be unchecked directly, so switching to a user
    // size takes effect with the second call, which clears the first button.
    StdPaperSizeChk->setChecked(!IsUserSizeName(PaperName));
    UserPaperSizeChk->setChecked(IsUserSizeName(PaperName));
    // Setting a radio button from code does not send clicked, so the handler is called here to
    // enable the matching controls and fill them.
    PaperSizeChkClick();
}

// Fills the entries from the page (false) or from the settings' defaults (true). It changes the
// controls and not the page, and does nothing without a window or page. When there are no
// settings, a request for the defaults shows the page's values.
void TPageSetupPage::UpdatePageMenuData(bool ADefaultUpdate)
{
    TDocPage* P = Page();
    TDocWindow* Window = FDialog->DocWindow();
    if (!P || !Window)
        return;
    TDefsObject* Settings = Defs();
    const bool Was = FDialog->InitControls();
    if (!ADefaultUpdate || !Settings) {
        LoadPaper(false);
        SetEditMeasureText(GridEdit, P->Grid(), 3);
        UpdatePageType(P->PageType(), P->PageFunction());
        SetEditMeasureText(NormalSnapEdit, Window->NormalSnap(), 3);
        SetEditMeasureText(FineSnapEdit, Window->FineSnap(), 3);
        // The page keeps ten times the shown angle: 300 is shown as 30. Ok multiplies by ten
        // again.
        DisplayISOAngle->setValue(P->ISOangle() / 10);
        DisplayTextCorner->setValue(P->TextCorner());
        // The page stores the scale as a factor and the box shows its inverse: 0.05 appears as 20.
        // A factor of zero or below is shown as 1, which also avoids dividing by zero.
        PageScaleSelector->setEditText(
            QString::number(P->Scale() > 0 ? qRound(1.0 / P->Scale()) : 1));
    } else {
        LoadPaper(true);
        SetEditMeasureText(GridEdit, Integer(Settings->GetInt(kk_Grid)), 3);
        // List and divider pages keep the type they show; the default type is for the other pages.
        if (!IsListFunction(P->PageFunction()) && P->PageFunction() != pf_Divider)
            UpdatePageType(TDocPageType(Settings->GetInt(kk_PageType)), pf_Normal);
        // Default snaps exist in two sets, one for ground planes and one for the other types. The
        // default type picks the set here, not the type of the open page.
        const bool Ground = Settings->GetInt(kk_PageType) == pt_GroundPlane;
        SetEditMeasureText(NormalSnapEdit,
                           Integer(Settings->GetInt(Ground ? kk_GRPNormalSnap : kk_DIANormalSnap)),
                           3);
        SetEditMeasureText(FineSnapEdit,
                           Integer(Settings->GetInt(Ground ? kk_GRPFineSnap : kk_DIAFineSnap)), 3);
        DisplayISOAngle->setValue(int(Settings->GetInt(kk_ISOAngle) / 10));
        DisplayTextCorner->setValue(int(Settings->GetInt(kk_TextCorner)));
        const double Scale = Settings->GetFloat(kk_PageScale);
        PageScaleSelector->setEditText(QString::number(Scale > 0 ? qRound(1.0 / Scale) : 1));
    }
    (void)Was;
    // Runs last because it reads the type item that was set above.
    SetIsoVisibility();
}

// Shows a type and a function. The function box is filled anew, and PageFunctionBoxIndex turns the
// function into its place there, because box positions need not equal the function values.
void TPageSetupPage::UpdatePageType(TDocPageType APageType, TPageFunction APageFunction)
{
    PageType->setEnabled(!FDialog->DesignSymbol());
    SelectedPageFunctionBox->clear();
    for (TPageFunction F : PageFunctionChoices())
        SelectedPageFunctionBox->addItem(TDrawing::PageTypeCaption(F));
    SelectedPageFunctionBox->setCurrentIndex(PageFunctionBoxIndex(APageFunction));
    SelectedPageFunctionBox->show();
    FunctionMenu->Mode = mo_None;
    // A type beyond pt_SemiISO has no radio item and shows none as checked. SelectedPageType still
    // keeps it, so Ok does not take such a page for one whose type was changed.
    PageType->SetItemIndex(APageType <= pt_SemiISO ? int(APageType) : -1);
    SelectedPageType = APageType;
}

// Shows the angle for the two isometric types and sets its range, step and caption to suit. It
// reads the radio item, so that has to be set before the call.
void TPageSetupPage::SetIsoVisibility()
{
    const int Type = PageType->ItemIndex();
    const bool Iso = Type == pt_ISOmetric || Type == pt_SemiISO;
    DisplayISOAngle->setVisible(Iso);
    ISOAngleLbl->setVisible(Iso);
    if (!Iso)
        return;
    const TDocPage* P = Page();
    // Without a page the shown value is scaled by ten, so that ShownIsoAngle gets a stored angle
    // in both cases.
    const int Stored = P ? P->ISOangle() : DisplayISOAngle->value() * 10;
    const int Shown = ShownIsoAngle(TDocPageType(Type), Stored);
    if (Type == pt_ISOmetric) {
        // From 30 in steps of 90 the arrows reach 30, 120, 210 and 300.
        DisplayISOAngle->setRange(30, 300);
        DisplayISOAngle->setSingleStep(90);
        ISOAngleLbl->setText(GetLanguageText(1345));
    } else {
        // From 0 in steps of 15 the arrows reach 0, 15, 30, 45, 60 and 75.
        DisplayISOAngle->setRange(0, 75);
        DisplayISOAngle->setSingleStep(15);
        ISOAngleLbl->setText(GetLanguageText(1344));
    }
    // The value follows the range, because a spin box clips it to the range in force: 210 set
    // under the range 0 to 75 would become 75.
    DisplayISOAngle->setValue(Shown);
}

// Shows the database field and the pad group for schematic and ground plane types when there is a
// page. The field list is read anew on each call that shows it.
void TPageSetupPage::SetPCBVisibility()
{
    const int Type = PageType->ItemIndex();
    const bool Visible = (Type == pt_Schematic || Type == pt_GroundPlane) && Page();
    DBMechSymbolFieldBox->setVisible(Visible);
    DBMechSymbolFieldLbl->setVisible(Visible);
    PCBpadsGrp->setVisible(Visible);
    if (!Visible)
        return;
    DBMechSymbolFieldBox->clear();
    // The empty first entry stands for no field and is the one selected when the page has none.
    DBMechSymbolFieldBox->addItem(String());
    QStringList Fields;
    kvndbdlg::GetSymbolFieldNames(Fields);
    DBMechSymbolFieldBox->addItems(Fields);
    const String Current = Page()->MechLoadDBField();
    // A field stored on the page but absent from the database's list is added, so that the box can
    // still show it.
    if (!Current.isEmpty() && DBMechSymbolFieldBox->findText(Current) < 0)
        DBMechSymbolFieldBox->addItem(Current);
    DBMechSymbolFieldBox->setCurrentIndex(DBMechSymbolFieldBox->findText(Current));
}

// Disables the snaps whose default is locked in the settings. The keys depend on the type, so this
// has to run again when the type changes.
void TPageSetupPage::LockSnapEdits(TDocPageType APageType)
{
    TDefsObject* Settings = Defs();
    if (!Settings)
        return;
    const bool Ground = APageType == pt_GroundPlane;
    const bool NormalLocked = Settings->Locked(Ground ? kk_GRPNormalSnap : kk_DIANormalSnap);
    const bool FineLocked = Settings->Locked(Ground ? kk_GRPFineSnap : kk_DIAFineSnap);
    // The parent is the row made by SpinRow, so the arrows are locked along with the edit.
    NormalSnapEdit->parentWidget()->setEnabled(!NormalLocked);
    FineSnapEdit->parentWidget()->setEnabled(!FineLocked);
}

// Loads the sheet for the current page. The flags and lists of an earlier use are cleared first,
// because the list handlers treat an empty box as one still to be filled.
void TPageSetupPage::Init(TOptionsDialog& ADialog)
{
    TDocPage* P = Page();
    PageSetupChanged = false;
    PageSizeChanged = false;
    SizesFilled = false;
    PageNorm = nullptr;
    PaperDimTablesBox->clear();
    PaperSizeBox->clear();
    PageWidthBox->clear();
    PageHeightBox->clear();
    const bool Inch = MainLengthUnits().InchMode();
    // Starting texts for the case without a page: 420 by 297 mm, or the same in inches, 420 / 25.4
    // = 16.54 and 297 / 25.4 = 11.69. With a user size LoadPaper replaces them.
    PageWidthBox->setEditText(Inch ? QStringLiteral("16,54in") : QStringLiteral("420mm"));
    PageHeightBox->setEditText(Inch ? QStringLiteral("11,69in") : QStringLiteral("297mm"));
    DfBtnPanel->setEnabled(CheckSettingsWritable(false));
    DfBtnPanel->setVisible(!ADialog.DesignSymbol());
    PageTypeStdLbl->setVisible(!ADialog.DesignSymbol());
    TDefsObject* Settings = Defs();
    if (Settings) {
        ShowPadsChk->setChecked(Settings->GetBool(kk_ShowPCBpads));
        FillPadsChk->setChecked(Settings->GetBool(kk_FillPCBpads));
        FPadsColor = Integer(Settings->GetColor(kk_PCBpadsColor));
        PadsColorBtn->setStyleSheet(
            QStringLiteral("background: #%1").arg(FPadsColor, 6, 16, QLatin1Char('0')));
    }
    PaperSizeGrp->setEnabled(P);
    if (!P) {
        // Without a page the database field and pad group are hidden, and the values that belong
        // to a page are left alone.
        SetPCBVisibility();
        return;
    }
    const int Function = P->PageFunction();
    // The caption takes 3 to 10 as one group, which is wider than IsListFunction: 5 and 10 are
    // included here.
    PageTypeStdLbl->setText(GetLanguageText(Function >= 3 && Function <= 10 ? 2225
                                            : Function == pf_Divider        ? 2226
                                                                            : 2224));
    const String Table = NormNamePart(P->SizeName());
    CurPageSizeLbl->setText(QStringLiteral("%1, %2, %3mm x %4mm")
                                .arg(Table.left(3), SizeNamePart(P->SizeName()))
                                .arg(P->PageWidth() / 1000)
                                .arg(P->PageHeight() / 1000));
    // The list switch is offered for functions outside 1 to 4 and 6 to 9, so 0 and 5 have it, for
    // example.
    const bool ListSwitch = !(Function >= 1 && Function <= 4) && !(Function >= 6 && Function <= 9);
    WithListChk->setVisible(ListSwitch);
    WithListChk->setChecked(ListSwitch &&
                            (P->ListPageType() == pf_Part || P->ListPageType() == pf_Comp));
    ListTypeGrp->SetItemIndex(P->ListPageType() == pf_Part ? 1 : 0);
    ListTypeGrp->setVisible(WithListChk->isVisible() && WithListChk->isChecked());
    UpdatePageMenuData(false);
    SetIsoVisibility();
    SetPCBVisibility();
    UpdatePageType(P->PageType(), P->PageFunction());
    LockSnapEdits(P->PageType());
    SnapAndGridToPaperScale->setChecked(P->FollowPaperScale());
    // Remembered so that Ok can clear the database field when the page stops being a ground plane.
    PageWasMechanical = PageType->ItemIndex() == pt_GroundPlane;
    // Ok compares the scale with these two: the text tells whether the entry was edited, the
    // factor whether the page's scale differs from the one at the start.
    OldScaleValue = PageScaleSelector->currentText();
    OldPageScale = P->Scale();
    // The paper controls were loaded above; nothing was changed by the user yet.
    PageSizeChanged = false;
}

// Adapts the sheet to the clicked type. The page itself keeps its old type until Ok, and
// SelectedPageType holds the new one meanwhile.
void TPageSetupPage::PageTypeClick()
{
    SetIsoVisibility();
    SetPCBVisibility();
    SelectedPageType = TDocPageType(PageType->ItemIndex());
    TDocPage* P = Page();
    Integer Normal = 0, Fine = 0;
    if (P) {
        UpdatePageType(SelectedPageType, P->PageFunction());
        // The project keeps a pair of snaps for each page type, so the snaps of the new type
        // replace those shown.
        FDialog->Drawing()->GetPageSnap(SelectedPageType, Normal, Fine);
    }
    SetEditMeasureText(NormalSnapEdit, Normal, 3);
    SetEditMeasureText(FineSnapEdit, Fine, 3);
    LockSnapEdits(SelectedPageType);
}

// Changes the page's function at once, after a confirmation. The function already in force is left
// alone without a question.
void TPageSetupPage::SelectedPageFunctionBoxChange()
{
    TDocPage* P = Page();
    if (!P)
        return;
    const TPageFunction F = PageFunctionAtBoxIndex(SelectedPageFunctionBox->currentIndex());
    if (F == P->PageFunction())
        return;
    // Any answer but yes puts the box back to the page's function, so that it does not show one
    // the page does not have.
    if (AskYesNo(ProgramTitle(),
                 Format(GetLanguageText(1389), {TDrawing::PageTypeCaption(F)}) +
                     QStringLiteral("&& &&") + GetLanguageText(1289),
                 mtConfirmation, true) != 1) {
        SelectedPageFunctionBox->setCurrentIndex(PageFunctionBoxIndex(P->PageFunction()));
        return;
    }
    // From here on the page is changed: its master data are released, the function is set and the
    // drawing counts as unsaved, whatever becomes of the dialog's other entries.
    P->FreeMasterData();
    P->SetPageFunction(F);
    FDialog->Drawing()->SetSaved(false);
    // The page changed: the choice may now go to other pages too.
    FunctionMenu->Mode = mo_PageFunction;
}

// Gives an empty text when the scale is usable, else the message to show. "20" passes; "0",
// "1001", "2,5" and "1:20" do not, since the whole text must be a number from 1 to 1000.
String TPageSetupPage::ScaleProblem() const
{
    bool Whole = false;
    const int N = PageScaleSelector->currentText().trimmed().toInt(&Whole);
    if (Whole && N >= MinPageScale && N <= MaxPageScale)
        return String();
    return Format(GetLanguageText(txWholeNumberRange),
                  {FieldName(PageScaleLabel), MinPageScale, MaxPageScale});
}

// The same convention as ScaleProblem: empty means that the length can be read and lies within the
// limits. The message gives the limits in the unit the user works with.
String TPageSetupPage::LengthProblem(const QLineEdit* AEdit, const QLabel* ALabel, Integer AMin,
                                     Integer AMax) const
{
    Integer Value = 0;
    if (ReadMeasureText(AEdit->text(), AMin, AMax, MainLengthUnits(), Value))
        return String();
    return Format(GetLanguageText(txLengthRange),
                  {FieldName(ALabel), MeasureLimitText(AMin, 3, MainLengthUnits()),
                   MeasureLimitText(AMax, 3, MainLengthUnits())});
}

// The grid may not be finer than the fine snap. It starts from the window's fine snap and lets the
// typed one replace it, so both can be changed together: with 500 typed there, a grid of 400 is
// refused.
Integer TPageSetupPage::GridMinimum() const
{
    const TDocWindow* Window = FDialog->DocWindow();
    Integer Fine = Window ? Window->FineSnap() : MinSnap;
    ReadMeasureText(FineSnapEdit->text(), MinSnap, MaxGrid, MainLengthUnits(), Fine);
    return Fine;
}

// Stops at the first bad entry, in the order scale, grid, normal snap, fine snap and user size,
// and returns false with that control focused. It stores nothing. Without a page or window there
// is nothing to check.
bool TPageSetupPage::CheckEntries(TOptionsDialog& ADialog)
{
    if (!Page() || !ADialog.DocWindow())
        return true;
    const auto Refuse = [&](const String& AProblem, QWidget* AControl) {
        ADialog.ExecutePageAction(4);
        MessageDlgOk(ProgramTitle(), AProblem, mtWarning);
        AControl->setFocus();
        // The text is selected so that typing replaces it. A box is asked for its line edit first,
        // since one that is not editable has none.
        if (auto* Edit = qobject_cast<QLineEdit*>(AControl))
            Edit->selectAll();
        else if (auto* Box = qobject_cast<QComboBox*>(AControl); Box && Box->lineEdit())
            Box->lineEdit()->selectAll();
        return false;
    };
    if (const String P = ScaleProblem(); !P.isEmpty())
        return Refuse(P, PageScaleSelector);
    // The grid's lower limit is the typed fine snap, the snaps' own limit is one micrometre. The
    // fine snap is checked last for itself, after it has served the grid.
    const struct {
        QLineEdit* Edit;
        QLabel* Label;
        Integer Min;
    } Lengths[] = {{GridEdit, GridLbl, GridMinimum()},
                   {NormalSnapEdit, NormalSnapLbl, MinSnap},
                   {FineSnapEdit, FineSnapLbl, MinSnap}};
    for (const auto& L : Lengths)
        if (const String P = LengthProblem(L.Edit, L.Label, L.Min, MaxGrid); !P.isEmpty())
            return Refuse(P, L.Edit);
    // A user size the page cannot take is refused, not dropped on leaving the box.
    if (UserPaperSizeChk->isChecked())
        for (QComboBox* Box : {PageWidthBox, PageHeightBox})
            if (const String P =
                    LengthProblem(Box->lineEdit(), PaperSizeLbl, MinPageLength, MaxPageLength);
                !P.isEmpty())
                return Refuse(P, Box);
    return true;
}

// Reports a bad scale but leaves the text as it is; Ok and CheckEntries test it again.
void TPageSetupPage::PageScaleSelectorEnter()
{
    if (const String Problem = ScaleProblem(); !Problem.isEmpty())
        MessageDlgOk(ProgramTitle(), Problem, mtWarning);
}

// A length out of range stays as typed on leaving, so that OK names the field and its range;
// one within it is shown in the measuring unit.
void TPageSetupPage::GridEditExit()
{
    // The entry is tested first and rewritten after that, because a length out of range must stay
    // as typed.
    if (FDialog->DocWindow() && Page() &&
        LengthProblem(GridEdit, GridLbl, GridMinimum(), MaxGrid).isEmpty())
        CheckMeasureEdit(GridEdit, GridMinimum(), MaxGrid, 3, Page()->Grid());
}

void TPageSetupPage::NormalSnapEditExit()
{
    if (TDocWindow* Window = FDialog->DocWindow();
        Window && LengthProblem(NormalSnapEdit, NormalSnapLbl, MinSnap, MaxGrid).isEmpty())
        CheckMeasureEdit(NormalSnapEdit, MinSnap, MaxGrid, 3, Window->NormalSnap());
}

void TPageSetupPage::FineSnapEditExit()
{
    if (TDocWindow* Window = FDialog->DocWindow();
        Window && LengthProblem(FineSnapEdit, FineSnapLbl, MinSnap, MaxGrid).isEmpty())
        CheckMeasureEdit(FineSnapEdit, MinSnap, MaxGrid, 3, Window->FineSnap());
}

// The arrows move the grid by the window's fine snap, between the normal snap as typed and one
// metre. This is stricter than the check of a typed grid, which need only reach the fine snap.
void TPageSetupPage::SpinGrid(bool AUp)
{
    if (TDocWindow* Window = FDialog->DocWindow())
        StepMeasureEdit(GridEdit, AUp, Window->FineSnap(), 3,
                        ParsedOr(NormalSnapEdit, Window->NormalSnap()), MaxGrid);
}

// Bounded below by the fine snap as typed, so that the arrows keep the normal snap from becoming
// the finer of the two.
void TPageSetupPage::SpinNormalSnap(bool AUp)
{
    if (TDocWindow* Window = FDialog->DocWindow())
        StepMeasureEdit(NormalSnapEdit, AUp, Window->FineSnap(), 3,
                        ParsedOr(FineSnapEdit, Window->FineSnap()), MaxGrid);
}

void TPageSetupPage::SpinFineSnap(bool AUp)
{
    // Steps of 100 micrometres, 0.1 mm, which is also the smallest value the arrows reach. A finer
    // snap, down to a micrometre, can be typed.
    if (TDocWindow* Window = FDialog->DocWindow())
        StepMeasureEdit(FineSnapEdit, AUp, 100, 3, 100, Window->NormalSnap());
}

// Names the paper as the settings store it, with the mark for vertical added or removed. A
// standard size needs a selected entry; without one the name starts out empty.
String TPageSetupPage::ChosenSizeName() const
{
    String Name;
    if (StdPaperSizeChk->isChecked() && PaperSizeBox->currentIndex() >= 0)
        Name = PaperName;
    else if (UserPaperSizeChk->isChecked())
        Name = UserSizeName(PaperWidth, PaperHeight, -20000, -5000, -5000, -5000);
    return SetSizeNameVertical(Name, VerticalChk->isChecked());
}

// Stores the shown entries as defaults. A length that cannot be read keeps the old default, by way
// of ParsedOr.
void TPageSetupPage::SetPageDfTextsToolBtnClick()
{
    TDefsObject* Settings = Defs();
    const TDocPage* P = Page();
    if (!Settings || !P)
        return;
    Settings->SetInt(kk_Grid, ParsedOr(GridEdit, Integer(Settings->GetInt(kk_Grid))));
    Settings->SetInt(kk_PageType, PageType->ItemIndex());
    // The snaps go to the set of the chosen type, so saving a ground plane leaves the defaults of
    // the other types alone.
    const bool Ground = PageType->ItemIndex() == pt_GroundPlane;
    const TKvnKey NormalKey = Ground ? kk_GRPNormalSnap : kk_DIANormalSnap;
    const TKvnKey FineKey = Ground ? kk_GRPFineSnap : kk_DIAFineSnap;
    Settings->SetInt(NormalKey, ParsedOr(NormalSnapEdit, Integer(Settings->GetInt(NormalKey))));
    Settings->SetInt(FineKey, ParsedOr(FineSnapEdit, Integer(Settings->GetInt(FineKey))));
    Settings->SetInt(kk_ISOAngle, DisplayISOAngle->value() * 10);
    Settings->SetInt(kk_TextCorner, DisplayTextCorner->value());
    bool Whole = false;
    const int N = PageScaleSelector->currentText().trimmed().toInt(&Whole);
    // 20 is stored as 0.05. A text that is not a whole number, or zero, leaves the default scale
    // as it was.
    if (Whole && N != 0)
        Settings->SetFloat(kk_PageScale, 1.0 / N);
    // The size goes under the key for the page's function, so lists, dividers and other pages have
    // defaults of their own.
    Settings->SetStr(DefaultSizeKey(P->PageFunction()), ChosenSizeName());
    // Reads the defaults back, so the sheet shows what is now stored.
    UpdatePageMenuData(true);
}

// Lists the paper tables found as PDT files in two folders and selects the one PaperName refers
// to. Returns its position, or -1 with nothing selected.
int TPageSetupPage::FillPaperTables()
{
    PaperDimTablesBox->clear();
    const String Wanted = NormNamePart(PaperName);
    int Result = -1;
    // The user's tables (settings folder) first; a program table of the same name is hidden by
    // it, as the table loader takes the user's.
    QStringList Seen;
    for (const String& FolderName : {HomeFolder(), ProgramFolder()}) {
        const QDir Folder(FolderName);
        for (const QFileInfo& File : Folder.entryInfoList(QDir::Files, QDir::Unsorted)) {
            const String Base = File.completeBaseName();
            if (File.suffix().compare(QStringLiteral("PDT"), Qt::CaseInsensitive) != 0 ||
                Seen.contains(Base, Qt::CaseInsensitive))
                continue;
            Seen << Base;
            TMemIniFile Ini(File.absoluteFilePath());
            // The box shows the name given inside the file, or the file's base name if there is
            // none. The base name is kept as item data, because tables are looked up by it.
            const String Display =
                Ini.ReadString(QStringLiteral("PaperSizes"), QStringLiteral("Name"), Base);
            // The count before adding is the position the new entry will get.
            if (Base.compare(Wanted, Qt::CaseInsensitive) == 0)
                Result = PaperDimTablesBox->count();
            PaperDimTablesBox->addItem(Display, Base);
        }
    }
    PaperDimTablesBox->setCurrentIndex(Result);
    return Result;
}

// Lists the sizes of a table and selects the one equal to the current paper. Returns its position,
// or -1 when the table is not found or lacks that size.
int TPageSetupPage::FillPaperSizes(int ATableItem)
{
    // Built before the loop, because a match there changes the paper fields it is made from. The
    // vertical mark is taken off so that the name compares with the plain names of the table.
    const String Current =
        SizeItemText(SetSizeNameVertical(SizeNamePart(PaperName), false), PaperWidth, PaperHeight);
    PaperSizeBox->clear();
    PageNorm =
        ATableItem >= 0
            ? PageDimensionsTables().FindNorm(PaperDimTablesBox->itemData(ATableItem).toString())
            : nullptr;
    if (!PageNorm)
        return -1;
    int Result = -1;
    for (int I = 0; I < PageNorm->Count(); ++I) {
        const TPageDimensions& D = PageNorm->Item(I);
        const String Text = SizeItemText(D.FSizeName, D.FPageWidth, D.FPageHeight);
        // The shown text has spaces instead of the bar, "A3   420mm x 297mm". The text with the
        // bar stays as item data, from which PaperSizeBoxChange takes the name.
        PaperSizeBox->addItem(Text.section(QLatin1Char('|'), 0, 0) + QStringLiteral("   ") +
                                  Text.section(QLatin1Char('|'), 1),
                              Text);
        if (Text == Current) {
            Result = I;
            // The texts agree to the shown digits, so the exact dimensions are taken from the
            // table.
            PaperWidth = D.FPageWidth;
            PaperHeight = D.FPageHeight;
            PaperName = QStringLiteral("%1|%2").arg(D.FSizeName, PageNorm->NormFile());
            PaperMargins = TLongRect{};
        }
    }
    PaperSizeBox->setCurrentIndex(Result);
    return Result;
}

// Enables the controls of the chosen kind of size and fills them. Besides the clicks, LoadPaper
// calls it when loading values.
void TPageSetupPage::PaperSizeChkClick()
{
    PageSizeChanged = true;
    const bool User = UserPaperSizeChk->isChecked();
    for (QWidget* W : std::initializer_list<QWidget*>{PageWidthBox, PageHeightBox, PaperSizeLbl})
        W->setEnabled(User);
    if (User) {
        TDefsObject* Settings = Defs();
        // The recent lengths are loaded once, while the box is empty; Init empties it for the next
        // use.
        if (PageWidthBox->count() == 0 && Settings) {
            PageWidthBox->addItems(StringsToList(Settings->PageWidths()));
            PageHeightBox->addItems(StringsToList(Settings->PageHeights()));
        }
        // Set after the items, because adding items to an empty box selects the first and shows
        // its text.
        PageWidthBox->setEditText(LengthBoxText(PaperWidth));
        PageHeightBox->setEditText(LengthBoxText(PaperHeight));
    }
    const bool Std = StdPaperSizeChk->isChecked();
    for (QWidget* W : std::initializer_list<QWidget*>{PaperDimTablesBox, PaperSizeBox,
                                                      PaperTablesLbl, PaperSizesLbl, VerticalChk})
        W->setEnabled(Std);
    if (!Std)
        return;
    // A filled table list is searched for the paper's table; an empty one is filled, and
    // FillPaperTables makes the selection itself. Reading the folders is thus done once per Init.
    if (PaperDimTablesBox->count() > 0) {
        int Found = -1;
        for (int I = 0; I < PaperDimTablesBox->count(); ++I)
            if (PaperDimTablesBox->itemData(I).toString().compare(NormNamePart(PaperName),
                                                                  Qt::CaseInsensitive) == 0) {
                Found = I;
                break;
            }
        PaperDimTablesBox->setCurrentIndex(Found);
    } else {
        FillPaperTables();
    }
    VerticalChk->setChecked(SizeNameIsVertical(PaperName));
    // Until a table is chosen the box gets one entry, the current size. ApplyPaperSize and
    // ChosenSizeName need a selected entry, so without it an untouched standard size would count
    // as none.
    if (PaperSizeBox->count() == 0) {
        const String Text = SizeItemText(SetSizeNameVertical(SizeNamePart(PaperName), false),
                                         PaperWidth, PaperHeight);
        PaperSizeBox->addItem(Text.section(QLatin1Char('|'), 0, 0) + QStringLiteral("   ") +
                                  Text.section(QLatin1Char('|'), 1),
                              Text);
        PaperSizeBox->setCurrentIndex(0);
    }
}

// A table without the current size leaves no size selected. The paper fields then keep their
// values, and ApplyPaperSize changes nothing until a size is picked.
void TPageSetupPage::PaperDimTablesBoxChange()
{
    SizesFilled =
        FillPaperSizes(PaperDimTablesBox->currentIndex()) >= 0 || PaperSizeBox->count() > 0;
    PageSizeChanged = true;
}

void TPageSetupPage::PaperSizeBoxChange()
{
    PageSizeChanged = true;
    // PageNorm is null while the box holds just the entry for the current size. Picking that one
    // again has nothing to look up.
    if (!PageNorm || PaperSizeBox->currentIndex() < 0)
        return;
    const String Size = PaperSizeBox->currentData().toString().section(QLatin1Char('|'), 0, 0);
    const int Index = PageNorm->GetIndex(Size);
    if (Index < 0)
        return;
    // The four paper fields are taken from one table entry together, since ApplyPaperSize writes
    // them to the page as a set.
    const TPageDimensions& D = PageNorm->Item(Index);
    PaperWidth = D.FPageWidth;
    PaperHeight = D.FPageHeight;
    PaperName = QStringLiteral("%1|%2").arg(D.FSizeName, PageNorm->NormFile());
    PaperMargins = D.Margins();
}

// Takes the typed width into PaperWidth. ApplyPaperSize uses that field and not the text, so an
// entry counts once the box is left, Enter is pressed or a listed length is chosen.
void TPageSetupPage::PageWidthBoxExit()
{
    String Text = PageWidthBox->currentText().trimmed();
    // A bare number gets the unit in use: "420" is read as "420mm" when measuring in millimetres.
    if (IsPlainNumber(Text))
        Text += MainLengthUnits().InchMode() ? QStringLiteral("in")
                                             : UnitSuffix(MainLengthUnits().MeasureUnit);
    Integer Value = 0;
    // A width that cannot be read or lies outside 10 mm to 10 m leaves PaperWidth alone, and
    // CheckEntries reports the text. An equal width does not mark the size as changed.
    if (ParseLengthText(Text, Value) && Value != PaperWidth && AcceptablePageLength(Value)) {
        PaperWidth = Value;
        PageSizeChanged = true;
    }
}

// Does for PaperHeight what the width's handler does for PaperWidth; the two are kept apart, so
// one can change without the other.
void TPageSetupPage::PageHeightBoxExit()
{
    String Text = PageHeightBox->currentText().trimmed();
    if (IsPlainNumber(Text))
        Text += UnitSuffix(MainLengthUnits().MeasureUnit);
    Integer Value = 0;
    if (ParseLengthText(Text, Value) && Value != PaperHeight && AcceptablePageLength(Value)) {
        PaperHeight = Value;
        PageSizeChanged = true;
    }
}

// Writes the chosen paper to the page. Ok calls it when PageSizeChanged is set.
void TPageSetupPage::ApplyPaperSize(TDocPage* APage)
{
    if (StdPaperSizeChk->isChecked()) {
        // No size was picked from a newly chosen table, so the page keeps its paper.
        if (PaperSizeBox->currentIndex() < 0)
            return;
        PaperName = SetSizeNameVertical(PaperName, VerticalChk->isChecked());
        APage->SetSize(PaperName);
        APage->SetPageWidth(PaperWidth);
        APage->SetPageHeight(PaperHeight);
        APage->SetMargins(PaperMargins);
        APage->SetVertical(VerticalChk->isChecked());
        return;
    }
    TDefsObject* Settings = Defs();
    if (Settings) {
        // A user size is also added to the recent lengths, and both lists are written to the
        // settings right away.
        QStringList Widths = StringsToList(Settings->PageWidths());
        AddRecentPageLength(Widths, LengthBoxText(PaperWidth));
        ListToStrings(Widths, Settings->PageWidths());
        Settings->WritePageWidthsSection();
        QStringList Heights = StringsToList(Settings->PageHeights());
        AddRecentPageLength(Heights, LengthBoxText(PaperHeight));
        ListToStrings(Heights, Settings->PageHeights());
        Settings->WritePageHeightsSection();
    }
    APage->SetSize(UserSizeName(PaperWidth, PaperHeight, -20000, -5000, -5000, -5000));
    APage->SetPageWidth(PaperWidth);
    APage->SetPageHeight(PaperHeight);
    // The margins repeat the numbers given to the size name above, so the name and the page agree.
    TLongRect Margins;
    Margins.Left = -20000;
    Margins.Top = -5000;
    Margins.Right = -5000;
    Margins.Bottom = -5000;
    APage->SetMargins(Margins);
    // For a user size the width and height already say how the sheet lies.
    APage->SetVertical(false);
}

// Acts in the steps os_PageScale and os_Page and ignores the others. PageSetupChanged carries over
// between them, so a change found in one step still marks the project in the other.
void TPageSetupPage::Ok(TOptionsOkStep AStep, TOptionsDialog& ADialog)
{
    TDocPage* P = Page();
    TDocWindow* Window = ADialog.DocWindow();
    TDrawing* Project = ADialog.Drawing();
    if (!P || !Window || !Project)
        return;
    TOptionsResult& R = ADialog.Result();
    if (AStep == os_PageScale) {
        const String Text = PageScaleSelector->currentText().trimmed();
        if (Text != OldScaleValue) {
            // N is 0 for a text that is not a number. It is used as a divisor in the branch where
            // ScaleProblem has found it to be from 1 to 1000.
            const int N = Text.toInt();
            if (const String Problem = ScaleProblem(); !Problem.isEmpty()) {
                MessageDlgOk(ProgramTitle(), Problem, mtWarning);
            } else {
                // The tolerance absorbs rounding. Neighbouring scales differ by far more: 1/999
                // and 1/1000 are about 0.000001 apart.
                if (std::fabs(1.0 / N - P->Scale()) > 1e-12)
                    R.LocalFullRedraw = true;
                P->SetScale(1.0 / N);
            }
        }
        if (!PageSetupChanged && P->Scale() != OldPageScale)
            PageSetupChanged = true;
        P->SetFollowPaperScale(SnapAndGridToPaperScale->isChecked());
        if (PageSetupChanged)
            ADialog.SetProjectChanged();
        return;
    }
    if (AStep != os_Page)
        return;
    // Compared before the setters below overwrite the old values; afterwards no difference would
    // be left to find.
    if (!PageSetupChanged)
        PageSetupChanged = PageSizeChanged || SelectedPageType != P->PageType() ||
                           DisplayISOAngle->value() * 10 != P->ISOangle() ||
                           DisplayTextCorner->value() != P->TextCorner();
    // A page that changes to a type other than schematic gives up its main reference.
    if (SelectedPageType != P->PageType() && P->PageReference() && SelectedPageType != pt_Schematic)
        P->PageReference()->SetMainRef(mr_None);
    if (PageSizeChanged) {
        R.LocalFullRedraw = true;
        ApplyPaperSize(P);
    }
    // isVisibleTo asks whether the control itself is hidden, even when another sheet is in front;
    // isVisible would then be false. With the angle hidden for the type, the page keeps its stored
    // one.
    const int Iso = DisplayISOAngle->isVisibleTo(DisplayISOAngle->parentWidget())
                        ? DisplayISOAngle->value() * 10
                        : P->ISOangle();
    if (SelectedPageType != P->PageType() || Iso != P->ISOangle() ||
        DisplayTextCorner->value() != P->TextCorner())
        R.LocalRedraw = true;
    P->SetPageType(SelectedPageType);
    // The largest shown angle is 300, stored as 3000, which fits 16 bits.
    P->SetISOangle(int16_t(Iso));
    P->SetTextCorner(static_cast<signed char>(DisplayTextCorner->value()));
    if (WithListChk->isVisibleTo(WithListChk->parentWidget()))
        P->SetListPageType(WithListChk->isChecked()
                               ? (ListTypeGrp->ItemIndex() == 1 ? pf_Part : pf_Comp)
                               : pf_Normal);
    // The database field is cleared when a page stops being a ground plane. A ground plane without
    // a chosen field gets the default from the settings instead.
    if (PageWasMechanical && PageType->ItemIndex() != pt_GroundPlane)
        P->SetMechLoadDBField(String());
    if (PageType->ItemIndex() == pt_GroundPlane && DBMechSymbolFieldBox->currentText().isEmpty() &&
        Defs())
        P->SetMechLoadDBField(Defs()->GetStr(kk_ReadMecSymbField));
    const TLengthUnits Units = MainLengthUnits();
    Integer Grid = 0;
    // A grid that cannot be read or is finer than the fine snap leaves the page's grid as it was.
    if (ReadMeasureText(GridEdit->text(), GridMinimum(), MaxGrid, Units, Grid) &&
        Grid != P->Grid()) {
        R.LocalRedraw = true;
        P->SetGrid(Grid);
    }
    // The snaps start from the window's values and are written if one of them differs. They belong
    // to the project and the page type, not to the page.
    Integer Normal = Window->NormalSnap(), Fine = Window->FineSnap();
    const Integer OldNormal = Normal, OldFine = Fine;
    ReadMeasureText(NormalSnapEdit->text(), MinSnap, MaxGrid, Units, Normal);
    ReadMeasureText(FineSnapEdit->text(), MinSnap, MaxGrid, Units, Fine);
    if (Normal != OldNormal || Fine != OldFine) {
        R.LocalUpdate = true;
        Project->SetPageSnap(SelectedPageType, Normal, Fine);
        // Called after the project has the new snaps, so that the window's update comes from the
        // stored state.
        Window->SetPageGlobals();
    }
    // The pad display is kept in the settings. A changed value asks for a redraw but does not set
    // PageSetupChanged, since the project's data stay the same.
    if (TDefsObject* Settings = Defs()) {
        if (Settings->GetBool(kk_ShowPCBpads) != ShowPadsChk->isChecked()) {
            Settings->SetBool(kk_ShowPCBpads, ShowPadsChk->isChecked());
            R.LocalRedraw = true;
        }
        if (Settings->GetBool(kk_FillPCBpads) != FillPadsChk->isChecked()) {
            Settings->SetBool(kk_FillPCBpads, FillPadsChk->isChecked());
            R.LocalRedraw = true;
        }
        if (Integer(Settings->GetColor(kk_PCBpadsColor)) != FPadsColor) {
            Settings->SetColor(kk_PCBpadsColor, TColor(FPadsColor));
            R.LocalRedraw = true;
        }
    }
    if (PageSetupChanged)
        ADialog.SetProjectChanged();
}
