/*
 * Builds and runs the common part of the data dialog: the controls, their signals, the texts, the
 * caption, the tabs, the form's size and the copy buttons. The constructor creates the controls
 * and then connects them; ObjectType decides which texts, caption parts and stored size apply, so
 * it has to be set before SetLanguageTexts and before the dialog is shown. Sheets are first marked
 * with SetTabShown and take effect in ApplyTabs. Showing the dialog leads through FormActivate to
 * FitHeights, which measures the controls and then restores the stored size. The flags SettingData
 * and FShowing keep changes made by the program apart from those of the user, and AnyChanges
 * collects the latter. Clipboard, position and remembered tabs are static and outlive a single
 * dialog.
 */
#include "datadialogs/DataDialog.h"

#include "database/library/client/KvnDBDlg.h"
#include "datadialogs/DataDialogConns.h"
#include "datadialogs/DataDialogLayout.h"
#include "datadialogs/DataDlgSupport.h"
#include "datadialogs/DialogParts.h"
#include "datadialogs/ShowDataDialog.h"
#include "designations/RefIDStrings.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/IniHelpers.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/SymbolTypeNames.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/Gui.h"
#include "foundation/gui/UiHelpers.h"
#include "links/LineLink.h"
#include "links/SymbolLink.h"
#include "platform/rtl/Classes.h"
#include "symbols/DataField.h"
#include "symbols/IOStatus.h"
#include "symbols/Symbol.h"
#include "uikit/MarkedControls.h"
#include "uikit/MrlEdit.h"
#include "uikit/MrlPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>

using namespace datadlg;

// The letter is the eleventh character of language text 210, so it follows the language; a text of
// ten characters or fewer gives E. SetLanguageTexts puts it into the tooltips of the "used"
// buttons.
QChar datadlg::UsedKey()
{
    const String T = GetLanguageText(210);
    return T.size() >= 11 ? T[10].toUpper() : QChar(u'E');
}

// Without the settings object the name is empty; callers get no other sign of it.
String datadlg::UserIniFile()
{
    return Defs() ? Defs()->UserFileName() : String();
}

namespace {

// The clipboard of the copy button (name, type, article, function) for the run.
std::array<String, 4>& DataDlgClipboard()
{
    static std::array<String, 4> Clip;
    return Clip;
}

// Filled by LoadFormPos in the constructor and written back by the destructor, so it carries the
// position from one dialog to the next.
TFormPos& DataDlgPosition()
{
    static TFormPos Pos;
    return Pos;
}

QPoint& DataDlgCursorPos()
{
    static QPoint Pos;
    return Pos;
}

// One entry per slot of TabSlot; -1 means that no tab has been remembered yet.
std::array<int, 5>& RememberedTabs()
{
    static std::array<int, 5> Tabs{-1, -1, -1, -1, -1};
    return Tabs;
}

// The slot must stay below the five entries of RememberedTabs. Bus bars share slot 0 with symbols;
// kinds without a slot give -1, which both callers test before they index.
int TabSlot(TObjectType AKind)
{
    switch (AKind) {
    case ot_Symbol:
    case ot_BusBar:
        return 0;
    case ot_Signal:
        return 1;
    case ot_Cable:
        return 2;
    case ot_Connection:
        return 3;
    case ot_Line:
        return 4;
    default:
        return -1;
    }
}

// Indexed directly by TObjectType, so the order must match the enumeration and a new kind needs
// its entry here. The form size is read and written under these names; renaming one would lose the
// size stored for that kind.
const char* const ObjectTypeNames[] = {
    "ot_Symbol",     "ot_Signal",  "ot_MultiSignal", "ot_WireNumber", "ot_TestPoint", "ot_Cable",
    "ot_Connection", "ot_Line",    "ot_Page",        "ot_DrawSymb",   "ot_Text",      "ot_RefFrame",
    "ot_Insertion",  "ot_Measure", "ot_LineConnect", "ot_Branch",     "ot_BusBar"};

bool IsCtrlDownNow()
{
    return IsCtrlDown();
}

// Visibility is asked relative to the window, so the answer does not depend on whether the window
// itself is on screen yet. A box on a hidden parent counts as not visible.
bool CanFocus(QWidget* W)
{
    return W && W->isVisibleTo(W->window()) && W->isEnabled();
}

// The window caption's language text of a kind; 0 for kinds without one.
Word CaptionTextNo(TObjectType AKind)
{
    switch (AKind) {
    case ot_Symbol:
    case ot_DrawSymb:
    case ot_BusBar:
        return 212;
    case ot_Signal:
        return 508;
    case ot_MultiSignal:
        return 836;
    case ot_WireNumber:
        return 811;
    case ot_TestPoint:
        return 812;
    case ot_Cable:
        return 894;
    case ot_Connection:
        return 238;
    case ot_Line:
        return 213;
    case ot_Page:
        return 214;
    case ot_RefFrame:
        return 1726;
    case ot_LineConnect:
        return 2358;
    default:
        return 0;
    }
}

} // namespace

// Gives -1 both for a kind without a slot and for one whose tab has not been stored yet. A bus bar
// gets the tab last stored for a symbol.
int RememberedTab(TObjectType AKind)
{
    const int Slot = TabSlot(AKind);
    return Slot < 0 ? -1 : RememberedTabs()[std::size_t(Slot)];
}

// Bus bars read slot 0 but do not write it, so leaving a bus bar dialog does not change the tab
// that symbols open on.
void SetRememberedTab(TObjectType AKind, int AIndex)
{
    const int Slot = TabSlot(AKind);
    if (Slot >= 0 && AKind != ot_BusBar)
        RememberedTabs()[std::size_t(Slot)] = AIndex;
}

TDataDialog::TDataDialog(QWidget* AOwner) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("DataDialog"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    // The order counts: connecting needs the controls to exist, and the lines below use them too.
    // The controls of the sheets and of the button column are also made in CreateControls.
    CreateControls();
    CreateDatabaseControls();
    ConnectHandlers();
    ConnectConnHandlers();
    ConnectDatabaseHandlers();
    // FormCreate
    SettingData = true;
    TerminalIndex = -1;
    LineTextVisCount = 0;
    // Read from the file once per run; later dialogs open where the last one was closed.
    LoadFormPos(this, DataDlgPosition(), QStringLiteral("DataDialog"));
    // The clipboard is static, so a copy made in an earlier dialog can be pasted here. One text
    // that is not blank among the four is enough.
    EditPasteToolBtn->setEnabled(std::any_of(DataDlgClipboard().begin(), DataDlgClipboard().end(),
                                             [](const String& S) { return !IsBlank(S); }));
    // Filling an empty combo box selects its first item and emits currentTextChanged. The handler
    // ignores it because the box is not visible, so the name is not overwritten by a colour code.
    StdNameBox->addItems(ConductorColorCodes());
    // Needs both the hook that shows the list and the file itself. The click handler looks up the
    // file again, as it may have gone since.
    SpeedButtonOpenFileAndPickALine->setVisible(
        DataDialogExtensions().PickLineFromFile &&
        !FindDataDlgFile(QStringLiteral("NameList.SDD")).isEmpty());
}

// The size is stored per object kind, the position once for the dialog. With a Left of 0 in the
// shared record and the dialog no longer visible, the position is not written.
TDataDialog::~TDataDialog()
{
    SaveFormSize();
    if (DataDlgPosition().Left != 0 || isVisible())
        SaveFormPos(this, DataDlgPosition(), QStringLiteral("DataDialog"));
}

// AImage is the icon's number and also selects the fallback text below; a button with a new number
// and no icon gets the sign of the default branch.
QToolButton* TDataDialog::SpeedButton(QWidget* AParent, int AImage, int AX)
{
    auto* B = Make<QToolButton>(AParent, AX, 0, 22, 22);
    if (Gui())
        B->setIcon(Gui()->Icon(AImage, false));
    if (B->icon().isNull()) {
        // Without the image module (headless runs) the buttons still say what they do.
        switch (AImage) {
        case 56:
            B->setText(QStringLiteral("+"));
            break;
        case 57:
            B->setText(QStringLiteral("-"));
            break;
        case 83:
            B->setText(QStringLiteral("?"));
            break;
        case 84:
            B->setText(QStringLiteral("="));
            break;
        default:
            B->setText(QStringLiteral("\u2248"));
            break;
        }
    }
    // Without the settings object the buttons are flat.
    B->setAutoRaise(Defs() ? Defs()->FlatButtons() : true);
    // A click on the button must not take the keyboard focus out of the text box the user is
    // working in.
    B->setFocusPolicy(Qt::NoFocus);
    return B;
}

// Places are fixed coordinates, and several controls share one: NameBtn lies on NameLabel,
// StdNameBox on NameBox, and PinRowBox over the right end of NameBox. Code that shows one of them
// has to hide or narrow the other.
void TDataDialog::CreateControls()
{
    resize(560, 410);
    Panel1 = Make<QFrame>(this, 4, 4, 452, 156);
    const int LX = 6, BX = 84, BW = 262;
    // The boxes are named, so that scripts find them in the open dialog.
    auto Row = [&](int AY, QLabel*& ALabel, TMrlEdit*& ABox, const char* AName) {
        ALabel = MakeLabel(Panel1, LX, AY + 3, 76);
        ABox = Make<TMrlEdit>(Panel1, BX, AY, BW, 23);
        ABox->setObjectName(QLatin1String(AName));
    };
    Row(20, NameLabel, NameBox, "NameBox");
    Row(48, TypeLabel, TypeBox, "TypeBox");
    Row(76, ArticleLabel, ArticleBox, "ArticleBox");
    Row(104, FunctionLabel, FunctionBox, "FunctionBox");
    NameLabel->setBuddy(NameBox);
    TypeLabel->setBuddy(TypeBox);
    ArticleLabel->setBuddy(ArticleBox);
    FunctionLabel->setBuddy(FunctionBox);
    NameBtn = Make<QPushButton>(Panel1, LX, 20, 76, 23);
    NameBtn->setStyleSheet(QStringLiteral("text-align: left; padding-left: 3px;"));
    PinRowBox = Make<QLineEdit>(Panel1, BX + BW - 24, 20, 22, 23);
    PinRowBox->setMaxLength(1);
    StdNameBox = Make<QComboBox>(Panel1, BX, 20, BW, 23);
    StdNameBox->setEditable(true);
    StdNameBox->hide();
    GlobalGetNameModeLbl = Make<QLabel>(Panel1, BX - 12, 24, 10, 17);
    ChangeAllLbl = Make<QLabel>(Panel1, BX, 2, 260, 17);
    ChangeAllLblStd = Make<QLabel>(Panel1, BX, 2, 260, 17);
    LabelOriginalCompName = Make<QLabel>(Panel1, 0, 0, 0, 0);
    LabelOriginalCompName->hide();
    LabelOriginalCompNameStatic = Make<QLabel>(Panel1, 0, 0, 0, 0);
    LabelOriginalCompNameStatic->hide();
    // The panel's right edge meets that of the box at 84 + 262 = 346. Five buttons of 22 make 110,
    // so the name panel starts at 236; the three function buttons start at 280.
    auto Panel = [&](int AY, int ACount) {
        // Inside the box's full width: a shown panel narrows its box.
        auto* P = Make<QFrame>(Panel1, BX + BW - ACount * 22, AY, ACount * 22, 23);
        return P;
    };
    NameBtnsPanel = Panel(20, 5);
    NameBtnCountUp = SpeedButton(NameBtnsPanel, 56, 0);
    NameBtnCountDown = SpeedButton(NameBtnsPanel, 57, 22);
    NameBtnNextFree = SpeedButton(NameBtnsPanel, 83, 44);
    NameBtnUsed = SpeedButton(NameBtnsPanel, 84, 66);
    NameBtnUsedRelated = SpeedButton(NameBtnsPanel, 85, 88);
    TypeBtnsPanel = Panel(48, 2);
    TypeBtnUsed = SpeedButton(TypeBtnsPanel, 84, 0);
    TypeBtnUsedRelated = SpeedButton(TypeBtnsPanel, 85, 22);
    ArticleBtnsPanel = Panel(76, 2);
    ArticleBtnUsed = SpeedButton(ArticleBtnsPanel, 84, 0);
    ArticleBtnUsedRelated = SpeedButton(ArticleBtnsPanel, 85, 22);
    FuncBtnsPanel = Panel(104, 3);
    FuncBtnCountUp = SpeedButton(FuncBtnsPanel, 56, 0);
    FuncBtnCountDown = SpeedButton(FuncBtnsPanel, 57, 22);
    FuncBtnUsed = SpeedButton(FuncBtnsPanel, 84, 44);
    const int VX = 400;
    VisibleLbl = Make<QLabel>(Panel1, VX - 8, 2, 60, 17);
    NameVisibleCheck = MakeCheck(Panel1, VX, 22, 17);
    TypeVisibleCheck = MakeCheck(Panel1, VX, 50, 17);
    ArticleVisibleCheck = MakeCheck(Panel1, VX, 78, 17);
    FunctionVisibleCheck = MakeCheck(Panel1, VX, 106, 17);
    TypeForceVisCheck = MakeCheck(Panel1, VX + 22, 50, 17);
    ArticleForceVisCheck = MakeCheck(Panel1, VX + 22, 78, 17);
    FunctionForceVisCheck = MakeCheck(Panel1, VX + 22, 106, 17);
    TypeLinkImg = Make<QLabel>(Panel1, BX - 14, 52, 12, 14);
    ArticleLinkImg = Make<QLabel>(Panel1, BX - 14, 80, 12, 14);
    FuncLinkImg = Make<QLabel>(Panel1, BX - 14, 108, 12, 14);
    for (QLabel* L : {TypeLinkImg, ArticleLinkImg, FuncLinkImg}) {
        L->setText(QStringLiteral("\u221E"));
        L->hide();
    }
    LabelDescription = MakeLabel(Panel1, LX, 133, 76);
    LabelDescriptionValue = Make<QLabel>(Panel1, BX, 133, 260, 17);
    SpeedButtonOpenFileAndPickALine = Make<QToolButton>(Panel1, BX + BW - 22, 0, 20, 19);
    SpeedButtonOpenFileAndPickALine->setText(QStringLiteral("..."));
    ToolBar1 = new QToolBar(Panel1);
    ToolBar1->setGeometry(BX + 150, 128, 110, 26);
    ToolBar1->setIconSize(QSize(16, 16));
    EditCutToolBtn = ToolBar1->addAction(QStringLiteral("\u2702"));
    EditCopyToolBtn = ToolBar1->addAction(QStringLiteral("\u29C9"));
    EditPasteToolBtn = ToolBar1->addAction(QStringLiteral("\u2398"));

    // The page control has to exist before the Create...Sheet calls below, as each of those shown
    // here adds its sheet to it. The order of these calls is the order of the tabs.
    OptionsPgCtrl = new QTabWidget(this);
    OptionsPgCtrl->setGeometry(4, Bottom(Panel1) + 4, 452, 218);
    CreateGeneralSheet();
    CreateRefIDSheet();
    CreatePLCSheet();
    CreateDataFieldSheets();
    CreateConnSheets();
    TabSheetAccessory = new QWidget;
    OptionsPgCtrl->addTab(TabSheetAccessory, String());
    // One flag per tab, found by tab index. It is sized after the last sheet was added; a sheet
    // added or moved later would no longer match its flag. Hiding a tab keeps its index, so that
    // is harmless.
    FTabShown.assign(std::size_t(OptionsPgCtrl->count()), true);
    // Takes the form's width and height for its own place, so it runs after the resize at the top.
    CreateButtonColumn();
}

// The sheet serves several object kinds, so some controls share a place: MechLoadCheck and
// ManualChk at 220, 140, and VisibleCheck and ReplaceLineTexts at 8, 184. Of each pair no more
// than one should be shown at a time.
void TDataDialog::CreateGeneralSheet()
{
    General = new QWidget;
    OptionsPgCtrl->addTab(General, String());
    QWidget* P = General;
    QuantityLabel = MakeLabel(P, 8, 12);
    QuantityBox = Make<QLineEdit>(P, 120, 8, 90, 23);
    WireCountLabel = MakeLabel(P, 220, 12, 100);
    WireCountBox = Make<QLineEdit>(P, 330, 8, 60, 23);
    // Wire count and second symbol kind start hidden, unlike their neighbours; a set-up that needs
    // them has to show both the label and the box.
    WireCountLabel->hide();
    WireCountBox->hide();
    LibTypeLabel = MakeLabel(P, 8, 40);
    SymbolType = Make<QLabel>(P, 120, 40, 300, 17);
    ScaleLabel = MakeLabel(P, 8, 60);
    Scale = Make<QLabel>(P, 120, 60, 90, 17);
    AngleLabel = MakeLabel(P, 220, 60, 100);
    Angle = Make<QLabel>(P, 330, 60, 90, 17);
    SymbolKind1Lbl = MakeLabel(P, 8, 88);
    SymbolKind1Box = Make<QComboBox>(P, 120, 84, 200, 23);
    SymbolKind2Lbl = MakeLabel(P, 8, Bottom(SymbolKind1Box) + 10);
    SymbolKind2Box = Make<QComboBox>(P, 120, Bottom(SymbolKind1Box) + 6, 200, 23);
    SymbolKind2Lbl->hide();
    SymbolKind2Box->hide();
    Electric_ExcludeIndexCheck = MakeCheck(P, 8, 140);
    Mechanic_ExcludeCountCheck = MakeCheck(P, 8, 162);
    MechLoadCheck = MakeCheck(P, 220, 140);
    PLCendComponentChk = MakeCheck(P, 220, 162);
    VisibleCheck = MakeCheck(P, 8, 184);
    ProtectedCheck = MakeCheck(P, 220, 184);
    ManualChk = MakeCheck(P, 220, 140);
    ReplaceLineTexts = MakeCheck(P, 8, 184);
    LineTextDisplayStyle = Make<QGroupBox>(P, 220, 110, 200, 46);
    LineTextAligned = Make<QRadioButton>(LineTextDisplayStyle, 8, 18, 90, 20);
    LineTextAbove = Make<QRadioButton>(LineTextDisplayStyle, 100, 18, 90, 20);
}

void TDataDialog::CreateRefIDSheet()
{
    RefID = new QWidget;
    OptionsPgCtrl->addTab(RefID, String());
    RefIDGrp = Make<QGroupBox>(RefID, 6, 4, 430, 180);
    QWidget* G = RefIDGrp;
    // Makes the row of one aspect: caption, framed value, arrow button and the check box of the
    // description, which starts hidden.
    auto Aspect = [&](int AY, QLabel*& ALbl, QLabel*& AID, QToolButton*& ALast,
                      QCheckBox*& ADescr) {
        ALbl = MakeLabel(G, 8, AY + 3, 90);
        AID = Make<QLabel>(G, 100, AY, 200, 22);
        AID->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        ALast = Make<QToolButton>(G, 304, AY, 22, 22);
        ALast->setText(QStringLiteral("\u25BE"));
        ADescr = MakeCheck(G, 332, AY + 2, 90);
        ADescr->hide();
    };
    Aspect(20, FuncLbl, FuncIDLbl, LastFuncsBtn, FuncDiscrVisibleChk);
    Aspect(48, LocLbl, LocIDLbl, LastLocsBtn, LocDiscrVisibleChk);
    Aspect(76, ProdLbl, ProdIDLbl, LastProdsBtn, ProdDiscrVisibleChk);
    RefIDBtn = Make<QPushButton>(G, 100, 104, 140, 25);
    DispAllRefChk = MakeCheck(G, 8, 134, 300);
    PrjBreakRefText = MakeCheck(G, 8, 156, 260);
    BreakRefText = MakeCheck(G, 270, 156, 150);
    // One menu serves the three arrow buttons; ShowLastRefsPopup is told the aspect it is opened
    // for.
    LastRefsPopup = new QMenu(this);
    // A QLabel has no clicked signal, so mouse events on the values reach the dialog through its
    // event filter.
    for (QLabel* L : {FuncIDLbl, LocIDLbl, ProdIDLbl})
        L->installEventFilter(this);
}

void TDataDialog::CreatePLCSheet()
{
    PLCData = new QWidget;
    OptionsPgCtrl->addTab(PLCData, String());
    QWidget* P = PLCData;
    PLCInputLbl = MakeLabel(P, 8, 12);
    PLCInputBox = Make<QLineEdit>(P, 120, 8, 110, 23);
    PLCOutputLbl = MakeLabel(P, 8, 40);
    PLCOutputBox = Make<QLineEdit>(P, 120, 36, 110, 23);
    PLCNoSysLbl = MakeLabel(P, 8, 70);
    PLCNoSysBox = Make<QComboBox>(P, 120, 66, 110, 23);
    PLCNoSysBox->addItems({QStringLiteral("bin"), QStringLiteral("Oct"), QStringLiteral("dec"),
                           QStringLiteral("hex"), QStringLiteral("Oct+1")});
    TextCountIncLbl = Make<QLabel>(P, 120, 98, 30, 17);
    TextCountIncLbl->setText(QStringLiteral("1"));
    TextCountIncUp = Make<QToolButton>(P, 152, 94, 18, 12);
    TextCountIncUp->setText(QStringLiteral("\u25B4"));
    TextCountIncDown = Make<QToolButton>(P, 152, 106, 18, 12);
    TextCountIncDown->setText(QStringLiteral("\u25BE"));
    PLCApplyChk = MakeCheck(P, 8, 128, 220);
    PLCOIModeGrp = Make<QGroupBox>(P, 240, 4, 190, 140);
    int Y = 20;
    // The buttons share the group box as parent and so exclude one another. The rows run from 20
    // to 112 in steps of 23, which fits the box's height of 140.
    for (QRadioButton** B :
         {&PLCLeftHiBtn, &PLCLeftLoBtn, &PLCRightLoBtn, &PLCRightHiBtn, &PLCSameOrderBtn}) {
        *B = Make<QRadioButton>(PLCOIModeGrp, 8, Y, 176, 20);
        Y += 23;
    }
}

void TDataDialog::CreateDataFieldSheets()
{
    // The edit triggers are off, so a click or a key does not open a cell by itself; editing has
    // to be started by code, through editItem or through the combo box laid over the grid.
    auto Grid = [](QWidget* AParent) {
        auto* G = Make<QTableWidget>(AParent, 4, 4, 436, 176);
        G->setColumnCount(2);
        G->setRowCount(1);
        G->horizontalHeader()->hide();
        G->verticalHeader()->hide();
        G->verticalHeader()->setDefaultSectionSize(20);
        G->setEditTriggers(QAbstractItemView::NoEditTriggers);
        G->setSelectionMode(QAbstractItemView::SingleSelection);
        return G;
    };
    TabSymbolDataFields = new QWidget;
    OptionsPgCtrl->addTab(TabSymbolDataFields, String());
    SymbolFieldsGrid = Grid(TabSymbolDataFields);
    // A single box for the whole grid instead of one per cell. It starts hidden, and its size and
    // place here are only provisional.
    SymbolFieldBox = Make<QComboBox>(TabSymbolDataFields, 0, 0, 100, 22);
    SymbolFieldBox->setEditable(true);
    SymbolFieldBox->hide();
    TabLineDataFields = new QWidget;
    OptionsPgCtrl->addTab(TabLineDataFields, String());
    StringGridLineDataFields = Grid(TabLineDataFields);
    // PreventContextMenu keeps the right mouse button as a plain mouse event for the grid, where
    // the default policy would turn it into a context menu request.
    StringGridLineDataFields->setContextMenuPolicy(Qt::PreventContextMenu);
    ProjectFieldBox = Make<QComboBox>(TabLineDataFields, 0, 0, 100, 22);
    ProjectFieldBox->setEditable(true);
    ProjectFieldBox->hide();
}

// The column is a child panel 100 wide at the right edge; resizeEvent repeats the same numbers for
// the panel and the size grip, so a change here has to be made there too.
void TDataDialog::CreateButtonColumn()
{
    MrlPanel = new TMrlPanel(this);
    MrlPanel->setGeometry(width() - 100, 0, 100, height());
    QWidget* P = MrlPanel;
    OkBtn = Make<QPushButton>(P, 8, 8, 84, 25);
    OkBtn->setDefault(true);
    ChangeAllBtn = Make<QPushButton>(P, 8, 38, 84, 25);
    CancelBtn = Make<QPushButton>(P, 8, 68, 84, 25);
    Unitbtn = Make<QPushButton>(P, 8, 108, 84, 25);
    DBbtn = Make<QPushButton>(P, 8, 138, 84, 25);
    DBNameLbl = Make<QLabel>(P, 8, 166, 84, 17);
    StateLbl = Make<QLabel>(P, 8, 188, 84, 17);
    StateBox = Make<QComboBox>(P, 8, 206, 84, 23);
    PLCIOAddrBtn = Make<QPushButton>(P, 8, 240, 84, 25);
    SizeGripPanel = new TSizeGripPanel(P);
    SizeGripPanel->SetSizeGrip(true);
    SizeGripPanel->setGeometry(84, height() - 16, 16, 16);
    // The unit button needs the units dialog; the PLC address button shows only where a kind's
    // set-up asks for it.
    PLCIOAddrBtn->hide();
    Unitbtn->setVisible(bool(DataDialogExtensions().UnitButton));
}

// The choice of signal matters. Where textChanged, toggled or itemChanged is used, the slot also
// runs when the program sets a value, so the handlers need SettingData or a similar test. The
// signals clicked, activated and textEdited come from the user alone.
void TDataDialog::ConnectHandlers()
{
    connect(NameBox, &QLineEdit::textChanged, this, [this] { NameBoxChangeEvent(); });
    connect(TypeBox, &QLineEdit::textChanged, this, [this] { TypeBoxChange(); });
    connect(ArticleBox, &QLineEdit::textChanged, this, [this] { ArticleBoxChange(); });
    connect(FunctionBox, &QLineEdit::textChanged, this, [this] { FunctionBoxChange(); });
    connect(PinRowBox, &QLineEdit::textChanged, this, [this] { PinRowBoxChange(); });
    connect(Unitbtn, &QPushButton::clicked, this, [this] { UnitbtnClick(); });
    // Passes the text on only while the combo box stands in for the name box. NameBox then reports
    // the change itself, so the name has one path for its handling.
    connect(StdNameBox, &QComboBox::currentTextChanged, this, [this](const QString& T) {
        if (StdNameBox->isVisible())
            NameBox->SetText(T);
    });
    connect(QuantityBox, &QLineEdit::textChanged, this, [this] { QuantityBoxChange(); });
    connect(WireCountBox, &QLineEdit::textChanged, this, [this] { WireCountBoxChange(); });
    for (QCheckBox* C :
         {VisibleCheck, Electric_ExcludeIndexCheck, Mechanic_ExcludeCountCheck, MechLoadCheck})
        connect(C, &QCheckBox::clicked, this, [this, C] { SymbolCheckClick(C); });
    connect(PLCendComponentChk, &QCheckBox::clicked, this, [this] {
        if (!SettingData)
            AnyChanges = true;
    });
    for (QCheckBox* C : {ProtectedCheck, DispAllRefChk})
        connect(C, &QCheckBox::clicked, this, [this] { BoxChange(); });
    connect(SymbolKind2Box, &QComboBox::activated, this, [this] {
        ActivateLabel(SymbolKind2Lbl);
        BoxChange();
    });
    connect(SymbolKind1Box, &QComboBox::activated, this, [this] {
        ActivateLabel(SymbolKind1Lbl);
        SymbolKind1BoxChange();
    });
    connect(StateBox, &QComboBox::activated, this, [this] {
        ActivateLabel(StateLbl);
        BoxChange();
    });
    // Clicks before the first showing are ignored. For a line, ticking or clearing one of the four
    // visibility boxes may also offer ReplaceLineTexts: with LineTextVisCount at 1, ticking offers
    // it and clearing does not; at 2 both do. Nothing here hides it again.
    for (QCheckBox* C :
         {NameVisibleCheck, TypeVisibleCheck, ArticleVisibleCheck, FunctionVisibleCheck,
          TypeForceVisCheck, ArticleForceVisCheck, FunctionForceVisCheck})
        connect(C, &QCheckBox::clicked, this, [this, C](bool AChecked) {
            if (!FShowing)
                return;
            AnyChanges = true;
            const bool IsVisCheck = C == NameVisibleCheck || C == TypeVisibleCheck ||
                                    C == ArticleVisibleCheck || C == FunctionVisibleCheck;
            if (ObjectType == ot_Line && IsVisCheck && ReplaceLineTexts->isHidden() &&
                LineTextVisCount >= (AChecked ? 1 : 2))
                ReplaceLineTexts->show();
        });
    connect(ReplaceLineTexts, &QCheckBox::clicked, this, [this](bool AChecked) {
        if (AChecked)
            AnyChanges = true;
    });
    for (QRadioButton* R : {LineTextAligned, LineTextAbove})
        connect(R, &QRadioButton::clicked, this, [this] {
            // A program setting, written at once; the line texts are to be laid out anew.
            if (Defs())
                Defs()->SetLineTextDisplayStyle(LineTextAbove->isChecked() ? 1 : 0);
            if (Started)
                ReplaceLineTexts->setChecked(true);
        });
    // The document's own setting is offered only while the project-wide one is off.
    connect(PrjBreakRefText, &QCheckBox::clicked, this, [this] {
        AnyChanges = true;
        BreakRefText->setVisible(!PrjBreakRefText->isChecked());
    });
    for (QCheckBox* C :
         {BreakRefText, FuncDiscrVisibleChk, LocDiscrVisibleChk, ProdDiscrVisibleChk})
        connect(C, &QCheckBox::clicked, this, [this] { AnyChanges = true; });
    // textEdited is not emitted by setText, so PLCBoxChange may fill these boxes without calling
    // itself again.
    connect(PLCInputBox, &QLineEdit::textEdited, this, [this] { PLCBoxChange(); });
    connect(PLCOutputBox, &QLineEdit::textEdited, this, [this] { PLCBoxChange(); });
    connect(PLCNoSysBox, &QComboBox::activated, this, [this] { PLCBoxChange(); });
    // A switch toggles two buttons, one off and one on. Testing AOn makes one change out of it,
    // and SettingData keeps out the choice made while the dialog is filled.
    for (QRadioButton* R :
         {PLCLeftHiBtn, PLCLeftLoBtn, PLCRightLoBtn, PLCRightHiBtn, PLCSameOrderBtn})
        connect(R, &QRadioButton::toggled, this, [this](bool AOn) {
            if (AOn && !SettingData)
                PLCBoxChange();
        });
    connect(TextCountIncUp, &QToolButton::clicked, this, [this] { TextCountIncStep(true); });
    connect(TextCountIncDown, &QToolButton::clicked, this, [this] { TextCountIncStep(false); });
    connect(NameBtnUsed, &QToolButton::clicked, this, [this] { NameBtnUsedClick(); });
    connect(NameBtnUsedRelated, &QToolButton::clicked, this, [this] { NameBtnUsedRelatedClick(); });
    connect(TypeBtnUsed, &QToolButton::clicked, this, [this] { TypeBtnUsedClick(false); });
    connect(TypeBtnUsedRelated, &QToolButton::clicked, this, [this] { TypeBtnUsedClick(true); });
    connect(ArticleBtnUsed, &QToolButton::clicked, this, [this] { ArticleBtnUsedClick(false); });
    connect(ArticleBtnUsedRelated, &QToolButton::clicked, this,
            [this] { ArticleBtnUsedClick(true); });
    connect(FuncBtnCountUp, &QToolButton::clicked, this, [this] { FuncBtnCountClick(gs_CountUp); });
    connect(FuncBtnCountDown, &QToolButton::clicked, this,
            [this] { FuncBtnCountClick(gs_CountDown); });
    connect(FuncBtnUsed, &QToolButton::clicked, this, [this] { FuncBtnCountClick(gs_Used); });
    // The step buttons act on the press, so that the shift state of that moment counts.
    connect(NameBtnCountUp, &QToolButton::pressed, this,
            [this] { NameStep(gs_CountUp, IsCtrlDownNow()); });
    connect(NameBtnCountDown, &QToolButton::pressed, this,
            [this] { NameStep(gs_CountDown, IsCtrlDownNow()); });
    connect(NameBtnNextFree, &QToolButton::pressed, this,
            [this] { NameStep(gs_NextFree, IsCtrlDownNow()); });
    // The hook is tested before it is called, as it may not be set; the caption is renewed only
    // when the hook reports true.
    connect(NameBtn, &QPushButton::clicked, this, [this] {
        if (DataDialogExtensions().ShowNameDialog && DataDialogExtensions().ShowNameDialog(*this))
            UpdateCaption();
    });
    // Name goes in as the present text and comes back changed. The box is written only when the
    // hook returns true, so a cancelled pick leaves it as it was.
    connect(SpeedButtonOpenFileAndPickALine, &QToolButton::clicked, this, [this] {
        String Name = NameBox->Text();
        const String File = FindDataDlgFile(QStringLiteral("NameList.SDD"));
        if (!File.isEmpty() && DataDialogExtensions().PickLineFromFile &&
            DataDialogExtensions().PickLineFromFile(*this, File, Name))
            NameBox->SetText(Name);
    });
    connect(EditCopyToolBtn, &QAction::triggered, this, [this] { EditCopyClick(); });
    connect(EditCutToolBtn, &QAction::triggered, this, [this] { EditCutClick(); });
    connect(EditPasteToolBtn, &QAction::triggered, this, [this] { EditPasteClick(); });
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ChangeAllBtn, &QPushButton::clicked, this, [this] { ChangeAllBtnClick(); });
    connect(LastFuncsBtn, &QToolButton::clicked, this, [this] { ShowLastRefsPopup(asFunction); });
    connect(LastLocsBtn, &QToolButton::clicked, this, [this] { ShowLastRefsPopup(asLocation); });
    connect(LastProdsBtn, &QToolButton::clicked, this, [this] { ShowLastRefsPopup(asProduct); });
    connect(RefIDBtn, &QPushButton::clicked, this, [this] {
        const TDataDialogExtensions& E = DataDialogExtensions();
        if (!E.SelectRefID)
            return;
        TRefIDRec Ref;
        for (TAspectKind A : {asFunction, asLocation, asProduct})
            if (IsBoxEnabled(GetAspectLbl(A)))
                Ref.SetAspect(A, IDRef.GetAspect(A));
        if (!E.SelectRefID(*this, Ref))
            return;
        TAspectKindSet Changed;
        ApplyRefID(Ref, Changed);
        // ApplyRefID reports in Changed which aspects really differ. Confirming the selection
        // without a difference therefore sets neither AnyChanges nor the change-all state.
        if (!Changed.Empty()) {
            if (DataMode == dm_Change)
                SetChangeAll(false, Changed);
            UpdateCaption();
            AnyChanges = true;
        }
    });
    connect(PLCIOAddrBtn, &QPushButton::clicked, this, [this] {
        if (DataDialogExtensions().PLCIOAddress)
            DataDialogExtensions().PLCIOAddress(*this);
    });
    connect(OptionsPgCtrl, &QTabWidget::currentChanged, this, [this](int AIndex) {
        // Qt also changes the current tab by itself when the current one is hidden. A sheet not
        // marked as shown is not taken over as the active page, so such a step does not replace
        // FActivePage with it.
        if (QWidget* W = OptionsPgCtrl->widget(AIndex); W && TabShown(W))
            FActivePage = W;
        // The combo box floats above the grid of its own sheet. It comes back after a tab change
        // only if it was in use before.
        SymbolFieldBox->setVisible(FActivePage == TabSymbolDataFields && DataListWasActive);
        FitGridColumns();
    });
    connect(SymbolFieldsGrid, &QTableWidget::currentCellChanged, this,
            [this](int ARow, int ACol) { SymbolFieldsGridDataList(ACol, ARow); });
    // Filling the grid emits itemChanged as well; SettingData must be set during that time, or
    // opening the dialog would already count as a change.
    connect(SymbolFieldsGrid, &QTableWidget::itemChanged, this, [this] {
        if (!SettingData) {
            SymbolFieldsChanged = true;
            AnyChanges = true;
        }
    });
    connect(StringGridLineDataFields, &QTableWidget::currentCellChanged, this,
            [this](int ARow, int ACol) { LineDataFieldsSelectCell(ACol, ARow); });
    connect(StringGridLineDataFields, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* AItem) {
                // Column 1 holds the value. The column test also ends the recursion: colouring the
                // name in column 0 below emits itemChanged once more, and that call returns here.
                if (SettingData || AItem->column() != 1)
                    return;
                const std::size_t Row = std::size_t(AItem->row());
                // The list of flags grows as needed. With two flags and an edit in row 4 it
                // becomes five long: rows 2 and 3 are false, and row 4 is set to true below.
                if (FLineDataFieldsEnabled.size() <= Row)
                    FLineDataFieldsEnabled.resize(Row + 1, false);
                FLineDataFieldsEnabled[Row] = true;
                // Black marks the name of a field that now has a value of its own; an empty cell
                // has no item and is passed over.
                if (QTableWidgetItem* Name = StringGridLineDataFields->item(AItem->row(), 0))
                    Name->setForeground(QColor(Qt::black));
                FLineDataFieldsChanged = true;
                AnyChanges = true;
            });
    // A text set while the box is hidden, or while the dialog is being filled, is no change by the
    // user.
    connect(ProjectFieldBox, &QComboBox::currentTextChanged, this, [this] {
        if (!SettingData && ProjectFieldBox->isVisible()) {
            FLineDataFieldsChanged = true;
            AnyChanges = true;
        }
    });
    // The dialog sees the focus and key events of these boxes first, in its event filter. A new
    // text box that is to behave like them has to join this list.
    for (QWidget* W : {static_cast<QWidget*>(NameBox), static_cast<QWidget*>(TypeBox),
                       static_cast<QWidget*>(ArticleBox), static_cast<QWidget*>(FunctionBox),
                       static_cast<QWidget*>(QuantityBox), static_cast<QWidget*>(WireCountBox),
                       static_cast<QWidget*>(PinRowBox), static_cast<QWidget*>(SymbolFieldBox),
                       static_cast<QWidget*>(ProjectFieldBox)})
        W->installEventFilter(this);
}

// ---------------------------------------------------------------- texts and caption

void TDataDialog::SetLanguageTexts()
{
    // Sets the plain caption of the kind; UpdateCaption adds the object's name later. ObjectType
    // must be final by now, as many of the texts below depend on it.
    const Word No = CaptionTextNo(ObjectType);
    setWindowTitle(No ? Txt(No) : String());
    NameLabel->setText(ObjectType == ot_DrawSymb ? Txt(176) + u':' : Txt(241));
    NameBtn->setText(Txt(241) + QStringLiteral("..."));
    // For a pin the same three rows hold other texts, so they are labelled differently. The I/O
    // status is read only after both of its parts have proved valid.
    if (ObjectType == ot_Connection) {
        const bool PLC = ConnectionLink && ConnectionLink->IOStatusMainValid() &&
                         ConnectionLink->IOStatusExtValid() &&
                         IOStatusInFilter(24, ConnectionLink->IOStatus());
        TypeLabel->setText(Txt(PLC ? 2194 : 243));
        ArticleLabel->setText(Txt(244));
        FunctionLabel->setText(Txt(246));
    } else {
        TypeLabel->setText(Txt(242));
        ArticleLabel->setText(Txt(245));
        FunctionLabel->setText(Txt(243));
    }
    LabelDescription->setText(GetLanguageTextNoHotkey(246));
    // The tab is found by its sheet, not by a fixed number, so a change in the order of the sheets
    // does not mix up the titles.
    auto Tab = [this](QWidget* W, Word ATab) {
        OptionsPgCtrl->setTabText(OptionsPgCtrl->indexOf(W), Txt(ATab));
    };
    Tab(General, 1466);
    Tab(PLCData, 1467);
    Tab(RefID, 1468);
    Tab(TabSymbolDataFields, 1469);
    Tab(TabLineDataFields, 4693);
    Tab(Conns, 1616);
    Tab(SignalRef, ObjectType == ot_Signal ? 1914 : 1218);
    IoStatusGrp->setTitle(Txt(798));
    MainLbl->setText(Txt(799));
    ExtLbl->setText(Txt(800));
    StatusTypeLabel->setText(Txt(3037));
    IOAddressProtected->setText(Txt(3052));
    WithRefcheck->setText(Txt(845));
    ConnWithRefcheck->setText(Txt(845));
    InactiveRefChk->setText(Txt(2561));
    ReferenceLbl->setText(Txt(857));
    RefGrp->setTitle(GetLanguageTextNoHotkey(1218));
    // A signal and the other kinds use the same controls with other wording; the page does so
    // further down with its two exclusion boxes.
    const bool Signal = ObjectType == ot_Signal;
    FromToRadioBtn->setText(Txt(Signal ? 1219 : 263));
    AllRadioBtn->setText(Txt(Signal ? 1220 : 262));
    SameSubNameChk->setText(Txt(2633));
    InColumnChk->setText(Txt(2210));
    ColumnLinesLbl->setText(Txt(2127));
    NoDotCountCheck->setText(Txt(839));
    AlwaysDotsCheck->setText(Txt(2780));
    NoDoubleCheckCheck->setText(Txt(869));
    QuantityLabel->setText(Txt(247));
    WireCountLabel->setText(Txt(824));
    LibTypeLabel->setText(Txt(248));
    ScaleLabel->setText(Txt(249));
    AngleLabel->setText(Txt(250));
    SymbolKind1Lbl->setText(Txt(844));
    SymbolKind2Lbl->setText(Txt(844) + u'2');
    VisibleLbl->setText(Txt(251));
    VisibleCheck->setText(Txt(158));
    ReplaceLineTexts->setText(Txt(2453));
    ProtectedCheck->setText(Txt(842));
    ManualChk->setText(Txt(1535));
    const bool Page = ObjectType == ot_Page;
    Electric_ExcludeIndexCheck->setText(Txt(Page ? 935 : 840));
    Mechanic_ExcludeCountCheck->setText(Txt(Page ? 936 : 841));
    MechLoadCheck->setText(Txt(2310));
    PLCendComponentChk->setText(Txt(4477));
    LineTextDisplayStyle->setTitle(Txt(2962));
    LineTextAligned->setText(Txt(2963));
    LineTextAbove->setText(Txt(2964));
    PLCInputLbl->setText(Txt(1497));
    PLCOutputLbl->setText(Txt(1498));
    PLCOIModeGrp->setTitle(Txt(1499));
    PLCLeftLoBtn->setText(Txt(1500));
    PLCRightHiBtn->setText(Txt(1501));
    PLCLeftHiBtn->setText(Txt(2270));
    PLCRightLoBtn->setText(Txt(2271));
    PLCSameOrderBtn->setText(Txt(2560));
    PLCNoSysLbl->setText(Txt(1502));
    PLCApplyChk->setText(Txt(1503));
    TextCountIncLbl->setToolTip(Txt(815));
    TextCountIncUp->setToolTip(Txt(815));
    TextCountIncDown->setToolTip(Txt(815));
    RefIDGrp->setTitle(Txt(1361));
    FuncLbl->setText(Txt(1362));
    LocLbl->setText(Txt(1363));
    ProdLbl->setText(Txt(4502));
    RefIDBtn->setText(Txt(1364));
    DispAllRefChk->setText(Txt(1727));
    BreakRefText->setText(GetLanguageTextNoHotkey(2391));
    PrjBreakRefText->setText(GetLanguageTextNoHotkey(2391) + QStringLiteral(": ") + Txt(2154));
    FuncDiscrVisibleChk->setText(Txt(2460));
    LocDiscrVisibleChk->setText(Txt(2461));
    ProdDiscrVisibleChk->setText(Txt(4531));
    LastFuncsBtn->setToolTip(Txt(2364) + QStringLiteral(" (Ctrl+f)"));
    LastLocsBtn->setToolTip(Txt(2364) + QStringLiteral(" (Ctrl+l)"));
    OkBtn->setText(Txt(119));
    CancelBtn->setText(Txt(56));
    ChangeAllBtn->setText(Txt(1395));
    ChangeAllBtn->setToolTip(Txt(1395) + QStringLiteral(" (Ctrl+enter)"));
    DBbtn->setText(Txt(252));
    Unitbtn->setText(Txt(ObjectType == ot_Signal ? 1818 : 253));
    PLCIOAddrBtn->setText(Txt(2194) + QStringLiteral("..."));
    PLCIOAddrBtn->setToolTip(Txt(2194) + QStringLiteral(" (Ctrl+i)"));
    StateLbl->setText(Txt(2145));
    ButtonEditAccessory->setText(Txt(785));
    DravoPipeClassBtn->setToolTip(Txt(3015));
    EditCutToolBtn->setToolTip(Txt(786));
    EditCopyToolBtn->setToolTip(Txt(787));
    EditPasteToolBtn->setToolTip(Txt(788));
    NameBtnCountUp->setToolTip(Txt(858));
    NameBtnCountDown->setToolTip(Txt(859));
    NameBtnNextFree->setToolTip(Txt(860));
    // The letter comes from UsedKey, so the hint names the key of the language in use.
    const String Used = Txt(861) + QStringLiteral(" (Alt+") + UsedKey() + u')';
    const String Related = Txt(1950) + QStringLiteral(" (Ctrl+") + UsedKey() + u')';
    for (QToolButton* B : {NameBtnUsed, TypeBtnUsed, ArticleBtnUsed, FuncBtnUsed})
        B->setToolTip(Used);
    for (QToolButton* B : {NameBtnUsedRelated, TypeBtnUsedRelated, ArticleBtnUsedRelated})
        B->setToolTip(Related);
    FuncBtnCountUp->setToolTip(GetLanguageTextNoPlus(858));
    FuncBtnCountDown->setToolTip(GetLanguageTextNoPlus(859));
    // Checking by code emits no clicked signal, so the setting is not written back here.
    const int Style = Defs() ? Defs()->LineTextDisplayStyle() : 0;
    (Style == 1 ? LineTextAbove : LineTextAligned)->setChecked(true);
    // From now on a click on a line text style also ticks ReplaceLineTexts.
    Started = true;
}

// Gives the part of the caption that stands in brackets. It reads the controls, not the object, so
// it follows what the user types; a disabled label stands for a value that cannot be given, shown
// as question marks.
String TDataDialog::BuildCaption() const
{
    struct TKind {
        TObjectType Kind;
        bool Aspects, Name;
    };
    // Says for each kind whether aspects and name belong in the caption. It lists the same kinds
    // for which CaptionTextNo has a text; a new kind needs an entry in both, or its caption stays
    // incomplete.
    static const TKind Kinds[] = {
        {ot_Symbol, true, true},       {ot_BusBar, true, true},      {ot_Signal, true, true},
        {ot_MultiSignal, false, true}, {ot_WireNumber, true, true},  {ot_TestPoint, false, true},
        {ot_Cable, true, true},        {ot_Connection, false, true}, {ot_Line, false, true},
        {ot_Page, true, true},         {ot_DrawSymb, false, false},  {ot_RefFrame, true, false},
        {ot_LineConnect, false, false}};
    const TKind* K = nullptr;
    for (const TKind& E : Kinds)
        if (E.Kind == ObjectType)
            K = &E;
    if (!K)
        return String();
    if (ObjectType == ot_Connection) {
        String S;
        if (ConnectionLink && ConnectionLink->Symbol())
            S = ConnectionLink->Symbol()->SymbolNameSubName() + u':';
        return S + (IsBoxEnabled(NameLabel) ? NameBox->Text() : QStringLiteral("-??"));
    }
    TRefIDStringBuilder B;
    B.SetObjectType(ObjectType);
    B.SetOmitSubName(ObjectType == ot_Signal);
    B.SetOmitName(!K->Name);
    const bool InUse = Drawing && Drawing->ReferenceIDs() && Drawing->ReferenceIDs()->InUse();
    if (K->Aspects) {
        TAspectArray<String> Aspects;
        for (TAspectKind A : {asFunction, asLocation, asProduct}) {
            if (!InUse)
                continue;
            Aspects[A] = IsBoxEnabled(GetAspectLbl(A))
                             ? GetIDLbl(A)->text()
                             : (Defs() ? String(Defs()->GetAspectPreText(A)) : String()) +
                                   QStringLiteral("??");
        }
        B.SetAspects(Aspects);
    }
    B.SetComponentName(IsBoxEnabled(NameLabel) ? NameBox->Text().trimmed() : QStringLiteral("??"));
    return B.ToString();
}

void TDataDialog::UpdateCaption()
{
    const Word No = CaptionTextNo(ObjectType);
    if (!No) {
        setWindowTitle(String());
        return;
    }
    const String Text = Txt(No);
    const String S = BuildCaption();
    // This label, hidden and without size, keeps the first caption that is not empty. Later calls
    // leave it alone, so the original name stays known while the user edits.
    if (LabelOriginalCompNameStatic->text().isEmpty())
        LabelOriginalCompNameStatic->setText(S);
    // Both values go into one arg call, so a "%1" or "%2" typed into a name is not replaced in its
    // turn. A blank name gives the kind's text without brackets.
    setWindowTitle(IsBlank(S) ? Text : QStringLiteral("%1 [%2]").arg(Text, S));
}

// The two labels lie on the same spot, and the standard edit setting picks the one to show; the
// other is hidden, so that the texts do not overlap.
void TDataDialog::ShowChangeAllLbl(bool AShow)
{
    const bool Std = Defs() && Defs()->StandardEdit();
    ChangeAllLblStd->setVisible(AShow && Std);
    ChangeAllLbl->setVisible(AShow && !Std);
}

// Both labels get the text, whichever is shown, so ShowChangeAllLbl can be called before or after
// this.
void TDataDialog::SetChangeAllCaption(const String& AText)
{
    const String T = Txt(1395) + u'=' + AText;
    ChangeAllLbl->setText(T);
    ChangeAllLblStd->setText(T);
}

// AKind is the row of the dialog: 0 name, 1 type, 2 article, 3 function. Without a drawing, or
// with a number outside this range, the answer is false.
bool TDataDialog::GetUpperCaseText(int AKind) const
{
    if (!Drawing || AKind < 0 || AKind > 3)
        return false;
    const auto& U = Drawing->UpperCaseTexts;
    // The four rows of a pin stand for name, function, label and description, each with a flag of
    // its own in the drawing.
    if (ObjectType == ot_Connection) {
        static constexpr TMainTextType Pin[] = {tt_PinName, tt_PinFunction, tt_PinLabel,
                                                tt_PinDescription};
        return U[std::size_t(Pin[AKind])];
    }
    // More kinds have a name than have the other rows. A cable follows the symbol name flag in row
    // 0, but for rows 1 to 3 it falls through to the test below and gets false.
    if (AKind == 0) {
        switch (ObjectType) {
        case ot_Symbol:
        case ot_Signal:
        case ot_MultiSignal:
        case ot_Cable:
        case ot_Line:
        case ot_Page:
        case ot_BusBar:
            return U[tt_SymbolName];
        default:
            return false;
        }
    }
    if (ObjectType != ot_Symbol && ObjectType != ot_Line && ObjectType != ot_Page)
        return false;
    static constexpr TMainTextType Sym[] = {tt_SymbolName, tt_SymbolType, tt_SymbolArticle,
                                            tt_SymbolFunction};
    return U[std::size_t(Sym[AKind])];
}

// Null is left for a value outside the three aspects. BuildCaption uses the result without a test,
// which holds because it loops over just these three.
QLabel* TDataDialog::GetIDLbl(TAspectKind AAspect) const
{
    switch (AAspect) {
    case asFunction:
        return FuncIDLbl;
    case asLocation:
        return LocIDLbl;
    case asProduct:
        return ProdIDLbl;
    }
    return nullptr;
}

QLabel* TDataDialog::GetAspectLbl(TAspectKind AAspect) const
{
    switch (AAspect) {
    case asFunction:
        return FuncLbl;
    case asLocation:
        return LocLbl;
    case asProduct:
        return ProdLbl;
    }
    return nullptr;
}

QCheckBox* TDataDialog::GetDiscrVisibleChk(TAspectKind AAspect) const
{
    switch (AAspect) {
    case asFunction:
        return FuncDiscrVisibleChk;
    case asLocation:
        return LocDiscrVisibleChk;
    case asProduct:
        return ProdDiscrVisibleChk;
    }
    return nullptr;
}

void TDataDialog::SetPageCtrlHeight(int AHeight)
{
    OptionsPgCtrl->resize(OptionsPgCtrl->width(), AHeight);
}

// The type is found by its displayed name, so box and table must use the same language; a text
// that is not known counts as st_Normal.
TSymbolType TDataDialog::GetSymbolTypeFromBox(const QComboBox* ABox) const
{
    return SymbolTypeFromName(ABox->currentText(), st_Normal);
}

// Types after st_None are refused before their name is asked for. A type that this box does not
// list gives -1 from findText as well.
int TDataDialog::IndexOfSymbolType(const QComboBox* ABox, TSymbolType AType) const
{
    if (int(AType) > int(st_None))
        return -1;
    return ABox->findText(GetSymbolTypeName(AType));
}

void TDataDialog::ShowGlobalNameMode()
{
    GlobalGetNameModeLbl->setText(GlobalNameModeText(GlobalNameMode, GlobalGetNameModeLbl->text()));
}

void TDataDialog::EnableNameBtns(bool ACountUp, bool ACountDown, bool AUsedRelated, bool AUsed,
                                 bool ANextFree)
{
    NameBtnCountUp->setEnabled(ACountUp);
    NameBtnCountDown->setEnabled(ACountDown);
    NameBtnUsedRelated->setEnabled(AUsedRelated);
    NameBtnUsed->setEnabled(AUsed);
    NameBtnNextFree->setEnabled(ANextFree);
}

// The buttons are packed from the left in the order of the list, which is not that of the
// parameters. Showing count up and used puts them at 0 and 22 and makes the panel 44 wide; with
// none shown its width is 0. The panel's left edge stays where it is.
void TDataDialog::ShowNameBtns(bool ACountUp, bool ACountDown, bool AUsedRelated, bool AUsed,
                               bool ANextFree)
{
    int X = 0;
    for (auto [B, Shown] :
         {std::pair{NameBtnCountUp, ACountUp}, std::pair{NameBtnCountDown, ACountDown},
          std::pair{NameBtnNextFree, ANextFree}, std::pair{NameBtnUsed, AUsed},
          std::pair{NameBtnUsedRelated, AUsedRelated}}) {
        B->setVisible(Shown);
        if (Shown) {
            B->move(X, 0);
            X += B->width();
        }
    }
    NameBtnsPanel->resize(X, NameBtnsPanel->height());
}

// ---------------------------------------------------------------- tabs and heights

void TDataDialog::SetTabShown(QWidget* ASheet, bool AShown)
{
    // Only notes the wish; the tab itself changes in ApplyTabs. A sheet that is not in the page
    // control is ignored.
    const int I = OptionsPgCtrl->indexOf(ASheet);
    if (I >= 0)
        FTabShown[std::size_t(I)] = AShown;
}

// Answers from the noted flag, not from the tab bar, so it is right before ApplyTabs too and also
// when a single page is shown without tabs.
bool TDataDialog::TabShown(QWidget* ASheet) const
{
    const int I = OptionsPgCtrl->indexOf(ASheet);
    return I >= 0 && FTabShown[std::size_t(I)];
}

// The page is remembered even if its tab is hidden now; ApplyTabs then brings it to the front.
void TDataDialog::SetActivePage(QWidget* ASheet)
{
    FActivePage = ASheet;
    if (OptionsPgCtrl->indexOf(ASheet) >= 0 &&
        OptionsPgCtrl->isTabVisible(OptionsPgCtrl->indexOf(ASheet)))
        OptionsPgCtrl->setCurrentWidget(ASheet);
}

// Turns the noted flags into visible tabs; to be called after the last SetTabShown and
// SetActivePage of a set-up.
void TDataDialog::ApplyTabs()
{
    if (!FActivePage)
        FActivePage = General;
    // An active page that is not marked as shown means a dialog with this one page: the other tabs
    // are hidden, and the tab bar with them.
    const bool Alone = !TabShown(FActivePage);
    for (int I = 0; I < OptionsPgCtrl->count(); ++I) {
        QWidget* W = OptionsPgCtrl->widget(I);
        OptionsPgCtrl->setTabVisible(I, Alone ? W == FActivePage : FTabShown[std::size_t(I)]);
    }
    OptionsPgCtrl->tabBar()->setVisible(!Alone);
    OptionsPgCtrl->setCurrentWidget(FActivePage);
}

// Makes the form just high enough for the given control. Example: a control at 184 with height 20,
// a margin of 8 and a tab bar of 24 give a page control of 236; if that starts at 164, the form is
// 410 high. The tab bar's size hint is used, as its real height may not be laid out yet.
void TDataDialog::FitHeight(QWidget* ABottomControl, int AMargin)
{
    SetPageCtrlHeight(ABottomControl->y() + ABottomControl->height() + AMargin +
                      OptionsPgCtrl->tabBar()->sizeHint().height());
    resize(width(), OptionsPgCtrl->y() + OptionsPgCtrl->height() + 10);
    Panel1->resize(Panel1->width(), std::max(0, OptionsPgCtrl->y() - 6));
}

// The form now ends 4 below the place where the tabs began, and the upper panel takes up the
// space.
void TDataDialog::HidePageControl()
{
    OptionsPgCtrl->hide();
    resize(width(), OptionsPgCtrl->y() + 4);
    Panel1->resize(Panel1->width(), height() - 4);
}

// Needs the final visibility of the controls, as it measures those not hidden. With tabs it makes
// the page control higher where needed, but not lower.
void TDataDialog::FitHeights()
{
    if (OptionsPgCtrl->isVisible()) {
        int Candidate = OptionsPgCtrl->height();
        if (QWidget* Page = OptionsPgCtrl->currentWidget()) {
            // What tab bar and frame take from the page control's height. With 218 outside and 190
            // inside it is 28; a control ending at 204 and a label height of 17 then ask for 249.
            const int Offset = OptionsPgCtrl->height() - Page->height();
            for (QWidget* C : Page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (!C->isHidden())
                    Candidate =
                        std::max(Candidate, C->y() + C->height() + LibTypeLabel->height() + Offset);
        }
        SetPageCtrlHeight(Candidate);
        if (height() < Bottom(OptionsPgCtrl) + 2)
            resize(width(), Bottom(OptionsPgCtrl) + 2);
    } else {
        // Without tabs the lowest row decides: the description if it is shown, otherwise the
        // function box.
        const int H =
            LabelDescription->isHidden() ? Bottom(FunctionBox) + 4 : Bottom(LabelDescription);
        Panel1->resize(Panel1->width(), H);
        resize(width(), H + LibTypeLabel->height());
    }
    // The fitted size becomes the minimum before the stored size is applied, so neither a stored
    // size nor the user can cut off controls.
    setMinimumSize(size());
    RestoreFormSize();
}

void TDataDialog::FitGridColumns()
{
    // Fits the grid of the active sheet alone; the others get their turn when their tab is chosen,
    // as the tab handler calls this too.
    if (FActivePage == TabSymbolDataFields)
        FitGridColumnsToWidth(SymbolFieldsGrid, 0, {}, 50);
    else if (FActivePage == TabLineDataFields)
        FitGridColumnsToWidth(StringGridLineDataFields, 1, {2}, 50);
    else if (FActivePage == Conns)
        FitGridColumnsToWidth(ConnsGrid, 1, {0}, 50);
}

// Works once per dialog, so a later activation does not undo a size the user has dragged. The flag
// also tells SaveFormSize that there is a size worth storing.
void TDataDialog::RestoreFormSize()
{
    if (FSizeRestored)
        return;
    FSizeRestored = true;
    // The default lies far below any real size. With nothing stored, max keeps the fitted size; at
    // a width of 560, a stored 700 gives 700 and a stored 400 stays 560.
    Integer W = -999999, H = -999999;
    ReadFormSize(this, QString::fromLatin1(ObjectTypeNames[ObjectType]), W, H);
    resize(std::max<int>(width(), W), std::max<int>(height(), H));
}

// A dialog that was not fitted still has its provisional size; that must not replace the stored
// one.
void TDataDialog::SaveFormSize()
{
    if (FSizeRestored)
        WriteFormSize(this, QString::fromLatin1(ObjectTypeNames[ObjectType]), width(), height());
}

void TDataDialog::showEvent(QShowEvent* AEvent)
{
    TMrlDialog::showEvent(AEvent);
    // Set before FormActivate: its fitting resizes the form, and from here on resizeEvent derives
    // the page control's height from the form's height.
    FShowing = true;
    ActivateRemember = true;
    RemCaretInfo.fRestored = true;
    FormActivate();
}

void TDataDialog::changeEvent(QEvent* AEvent)
{
    TMrlDialog::changeEvent(AEvent);
    // Runs each time the shown dialog stops being the active window, not just when it closes.
    if (AEvent->type() == QEvent::ActivationChange && !isActiveWindow() && FShowing) {
        // FormDeactivate: the box last entered and the mouse position for the follow-up
        // questions of the caller.
        int Box = -1;
        const std::array<QWidget*, 4> Boxes{NameBox, TypeBox, ArticleBox, FunctionBox};
        // The index follows the order of the boxes from 0 to 3; -1 is written if the box last
        // entered was none of them.
        for (int I = 0; I < 4; ++I)
            if (wcPrevious == Boxes[std::size_t(I)])
                Box = I;
        // Rows are saved counting the heading row, so grid row 0 is saved as 1. The pair -1, -1
        // stands for no cell.
        if (FActivePage == Conns && wcPrevious == ConnsGrid)
            SaveConnsGridCell(ConnsGrid->currentRow() + 1, ConnsGrid->currentColumn());
        else
            SaveConnsGridCell(-1, -1);
        WriteIniInteger(UserIniFile(), QStringLiteral("LastUsed"),
                        QStringLiteral("LastUsedDataDlgTextBox"), Box);
        DataDlgCursorPos() = QCursor::pos();
    }
}

void TDataDialog::FormActivate()
{
    // The article's links and picture go with the database button.
    LinkMenuBtn->setVisible(!DBbtn->isHidden());
    PreviewImage->setVisible(!DBbtn->isHidden());
    // The button can be visible and yet disabled: visibility comes from the set-up, enabling from
    // the database being on. The table name is shown only in the latter case.
    DBbtn->setEnabled(IsDatabaseOn());
    if (DBbtn->isEnabled())
        DBNameLbl->setText(GetFileNamePart(0, kvndbdlg::GetDBTableName()).toLower());
    Unitbtn->setEnabled(Drawing != nullptr);
    // The pin grid opens on the cell marked when the dialog was last left (rows count the
    // heading row).
    const int MarkedRow = LastMarkedCell.y() - 1, MarkedCol = LastMarkedCell.x();
    // Only the first activation in change mode moves the focus; coming back from another window
    // leaves it where the user had it. The range tests are needed because the marked cell may come
    // from a grid with more rows or columns. A saved row of -1 gives -2 and fails here.
    if (!FormActivateRunned && DataMode == dm_Change && FActivePage == Conns && MarkedRow >= 0 &&
        MarkedRow < ConnsGrid->rowCount() && MarkedCol >= 0 &&
        MarkedCol < ConnsGrid->columnCount()) {
        // An empty cell of a QTableWidget has no item, and editItem needs one.
        if (!ConnsGrid->item(MarkedRow, MarkedCol))
            ConnsGrid->setItem(MarkedRow, MarkedCol, new QTableWidgetItem);
        ConnsGrid->setFocus();
        ConnsGrid->setCurrentCell(MarkedRow, MarkedCol);
        ConnsGrid->editItem(ConnsGrid->item(MarkedRow, MarkedCol));
        ActivateRemember = false;
    } else if (!FormActivateRunned && DataMode == dm_Change && ActivateRemember) {
        // Always the name, not the box used last: the user opening the next symbol types its
        // name at once, and it must not land in that symbol's function.
        if (CanFocus(NameBox)) {
            NameBox->setFocus();
            // Puts the cursor at the end of the name, so that typing adds to it.
            NameBox->setCursorPosition(int(NameBox->text().size()));
        }
        ActivateRemember = false;
    }
    // Comes after the visibility changes above, since hidden controls do not count in the
    // measurement.
    FitHeights();
    FormActivateRunned = true;
}

// Keeps the button column at the right edge and gives the rest of the width to the tabs: a form of
// 560 leaves 452.
void TDataDialog::resizeEvent(QResizeEvent* AEvent)
{
    TMrlDialog::resizeEvent(AEvent);
    MrlPanel->setGeometry(width() - 100, 0, 100, height());
    SizeGripPanel->move(84, height() - 16);
    if (OptionsPgCtrl) {
        // Until the dialog is shown, the page control keeps the height that FitHeight gave it,
        // because the form's height is then derived from it. Afterwards the dependence is
        // reversed: a form of 410 with the tabs at 164 leaves 242.
        OptionsPgCtrl->resize(
            std::max(100, width() - 108),
            std::max(60, FShowing ? height() - OptionsPgCtrl->y() - 4 : OptionsPgCtrl->height()));
        // The lower limits keep the sizes positive when the form is very small.
        for (QTableWidget* G : {SymbolFieldsGrid, StringGridLineDataFields, ConnsGrid})
            G->resize(
                OptionsPgCtrl->width() - 16,
                std::max(40, OptionsPgCtrl->height() - OptionsPgCtrl->tabBar()->height() - 16));
    }
    FitGridColumns();
}

// ---------------------------------------------------------------- copy, cut, paste

void TDataDialog::EditCopyClick()
{
    // For a signal only the name is copied; the other three entries keep the texts of an earlier
    // copy.
    auto& Clip = DataDlgClipboard();
    Clip[0] = NameBox->Text();
    if (ObjectType != ot_Signal) {
        Clip[1] = TypeBox->Text();
        Clip[2] = ArticleBox->Text();
        Clip[3] = FunctionBox->Text();
    }
    EditPasteToolBtn->setEnabled(true);
}

// Copying comes first, as the boxes are emptied afterwards. Clearing them runs their change
// handlers, just as typing does.
void TDataDialog::EditCutClick()
{
    EditCopyClick();
    NameBox->SetText(String());
    if (ObjectType != ot_Signal)
        for (TMrlEdit* B : {TypeBox, ArticleBox, FunctionBox})
            B->SetText(String());
}

// Replaces the texts instead of inserting at the cursor, so an empty entry clears its box. A
// signal takes only the name, matching what EditCopyClick stores for it.
void TDataDialog::EditPasteClick()
{
    const auto& Clip = DataDlgClipboard();
    NameBox->SetText(Clip[0]);
    if (ObjectType != ot_Signal) {
        TypeBox->SetText(Clip[1]);
        ArticleBox->SetText(Clip[2]);
        FunctionBox->SetText(Clip[3]);
    }
}
