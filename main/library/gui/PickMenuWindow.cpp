/*
 * Runs a dockable bar of panes that keep library symbols or line, text and arc settings, stored in
 * numbered menu files, and hands the clicked pane to the drawing program. A mouse press selects a
 * pane and sets the flags that Pick reads on the following click; the state and data popups,
 * opened by hovering, a key or the corner mark, set the same flags and call Pick themselves.
 * Results leave through the callbacks of the TPickMenuHost, which are tested for being set before
 * use. Panes below FixedCount live in menu file 0, the others in the file numbered FMenuIndex, so
 * edits pass CheckEditable and then save to the matching file. Loading the fixed panes empties the
 * whole bar, so it has to come before loading a numbered menu.
 */
#include "library/gui/PickMenuWindow.h"

#include "cadfile/IoCadFile.h"
#include "cadfile/RegisterCadFile.h"
#include "datadialogs/InfoDialog.h"
#include "docwindow/DesignModeServices.h"
#include "files/FileUtils.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/Quantities.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "library/gui/CachingDirsDialog.h"
#include "library/gui/DBPickWindow.h"
#include "library/gui/DrawGrid.h"
#include "library/gui/GridSymbols.h"
#include "library/gui/PickMenuDialogs.h"
#include "library/gui/PreviewItems.h"
#include "model/CompTexts.h"
#include "model/SymbolTexts.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"
#include "uikit/TabSet.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// The host is a function-local static, so it exists from the first call on, whatever the order of
// start-up, and the windows share one set of callbacks.
TPickMenuHost& HostSlot()
{
    static TPickMenuHost host;
    return host;
}

// Set by the TPickWindow constructor and cleared by its destructor; null while no such window
// exists.
TPickWindow* TheWindow = nullptr;

String Lt(Word ANumber)
{
    return GetLanguageText(ANumber);
}

// Dashed line styles carry a gap distance.
bool IsDashedStyle(Integer AStyle)
{
    // Styles 14 and 25 count as dashed, 13 and 26 to 30 do not. Both storing a line pane and
    // picking it ask here, so a change affects how panes already saved are read.
    return (AStyle >= 14 && AStyle <= 25) || AStyle == 31 || AStyle == 32 ||
           (AStyle >= 39 && AStyle <= 41) || (AStyle >= 43 && AStyle <= 47);
}

// Blanks around the number are accepted; empty text or trailing letters give the default. With
// default -1, " 250 " returns 250 and "250x" returns -1.
Integer IntOr(const String& AText, Integer ADefault)
{
    bool ok = false;
    const Integer value = AText.trimmed().toInt(&ok);
    return ok ? value : ADefault;
}

// Lengths are held in thousandths of a millimetre here, so 250 is shown as 0.25.
String Mm(Integer AValue)
{
    return FormatFloatShort(AValue / 1000.0);
}

// The values index the handler table, the caption table and FActions alike. A new item needs an
// entry at the same position in both tables, placed before pi_Count.
enum TPopupItem {
    pi_Insert,
    pi_Remove,
    pi_PlaceSymbol,
    pi_PlaceLine,
    pi_PlaceText,
    pi_PlaceArc,
    pi_DeleteSymbol,
    pi_Data,
    pi_EnterHeight,
    pi_SymbolInfo,
    pi_DataBase,
    pi_Goto,
    pi_InsertMenu,
    pi_RemoveMenu,
    pi_Properties,
    pi_Off,
    pi_Count
};

} // namespace

// Replaces the whole set of callbacks; one left empty turns its step off.
void SetPickMenuHost(TPickMenuHost AHost)
{
    HostSlot() = std::move(AHost);
}

const TPickMenuHost& PickMenuHost()
{
    return HostSlot();
}

// Null before the window is created and after it is destroyed, so callers have to test the result.
TPickWindow* PickWindowInstance()
{
    return TheWindow;
}

// ---------------------------------------------------------------------------------------------
// Creation and layout

TCustomPickwindow::TCustomPickwindow(QWidget* AOwner) : QDockWidget(AOwner)
{
    setObjectName(QStringLiteral("PickWindow"));
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                QDockWidget::DockWidgetClosable);
    // The body holds the up-down buttons and a column with the grid and the tabs. SetVertical
    // later turns the directions of these same layouts instead of building new ones.
    auto* body = new QWidget(this);
    auto* layout = new QBoxLayout(QBoxLayout::LeftToRight, body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FUpDownPanel = new QWidget(body);
    FUpDownPanel->setObjectName(QStringLiteral("UpDownPanel"));
    auto* upDown = new QBoxLayout(QBoxLayout::TopToBottom, FUpDownPanel);
    upDown->setContentsMargins(0, 0, 0, 0);
    upDown->setSpacing(0);
    FUp = new QToolButton(FUpDownPanel);
    FUp->setArrowType(Qt::UpArrow);
    FDown = new QToolButton(FUpDownPanel);
    FDown->setArrowType(Qt::DownArrow);
    upDown->addWidget(FUp);
    upDown->addWidget(FDown);
    // The same 17 pixels are subtracted in GetMaxVisibleCellCount and added in FitCells; the three
    // places must agree.
    FUpDownPanel->setFixedWidth(17);
    FGrid = new TDrawGrid(body);
    FGrid->setObjectName(QStringLiteral("SymbolGrid"));
    FGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FMenuTabs = new TKvnTabSet(body);
    FMenuTabs->setObjectName(QStringLiteral("MenuTabs"));
    FMenuTabs->setFixedHeight(16);
    FMenuTabs->hide();
    FColumn = new QBoxLayout(QBoxLayout::TopToBottom);
    FColumn->setSpacing(0);
    FColumn->addWidget(FGrid, 1);
    FColumn->addWidget(FMenuTabs);
    layout->addWidget(FUpDownPanel);
    layout->addLayout(FColumn, 1);
    setWidget(body);

    // Created before OnDrawCell is read below, so that a draw handler installed during this
    // construction is kept and chained.
    FSymbols = std::make_unique<TGridSymbols>(FGrid);
    FGrid->SetRowCount(1);
    FGrid->SetColCount(1);
    // The settings object can still be missing at this point; 64 pixels then serve as the pane
    // size, as 600 milliseconds do for the popup delay further down.
    FPickMenuSize = Defs() ? int(Defs()->PickMenuSize()) : 64;
    FGrid->SetDefaultColWidth(FPickMenuSize);
    FGrid->SetDefaultRowHeight(FPickMenuSize);
    // The grid's tag holds the index of the pane last hovered, and -1 stands for none. HoverPane
    // compares against it to ignore moves within one pane.
    FGrid->SetTag(-1);
    // The panes paint the cell; the corner mark of a popup pane follows when popups do not open
    // by themselves.
    auto paint = FGrid->OnDrawCell;
    // The earlier handler is captured by value and runs first, so the corner mark is drawn on top
    // of the pane's picture.
    FGrid->OnDrawCell = [this, paint](int ACol, int ARow, const TRect& ARect, bool ASelected) {
        if (paint)
            paint(ACol, ARow, ARect, ASelected);
        TDrawSymbol* pane = FSymbols->Item(PaneIndex(ACol, ARow));
        // Panes read before any project was open get their type at this first paint.
        if (pane && !pane->StateButton() && pane->LibType())
            UpdateStateButton(*pane);
        if (!pane || !FGrid->Canvas() || (Defs() && Defs()->PickMenuAutoPop()))
            return;
        // Without states or data alternatives there is nothing to pop up, so no mark is drawn.
        // MousePress tests a 12-pixel corner that matches this triangle.
        if (!pane->StateButton() && !pane->DataButton())
            return;
        TCanvas& canvas = *FGrid->Canvas();
        canvas.Brush().SetColor(TColor(0x808080));
        const TPoint corner[3] = {{ARect.Right - 1, ARect.Bottom - 12},
                                  {ARect.Right - 1, ARect.Bottom - 1},
                                  {ARect.Right - 12, ARect.Bottom - 1}};
        canvas.Pen().SetColor(TColor(0x808080));
        canvas.Polygon(corner, 3);
    };
    // The press records the pane, the Ctrl key and whether a pick is allowed; OnClick then only
    // calls Pick, which relies on those fields.
    FGrid->OnMouseDown = [this](QMouseEvent* AEvent) {
        MousePress(AEvent->position().toPoint(), AEvent->button(),
                   AEvent->modifiers() & Qt::ControlModifier);
    };
    FGrid->OnClick = [this] { Pick(); };
    FGrid->OnKeyDown = [this](QKeyEvent* AEvent) { return GridKey(AEvent->key()); };
    // A position outside the cells is reported as -1, which ends the hover and stops a popup still
    // waiting.
    FGrid->OnMouseMove = [this](QMouseEvent* AEvent) {
        int col = 0, row = 0;
        HoverPane(FGrid->MouseToCell(AEvent->position().toPoint(), col, row) ? PaneIndex(col, row)
                                                                             : -1);
    };

    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    FTimer->setInterval(Defs() ? int(Defs()->PickMenuPopDelay()) : 600);
    // By the time the delay is over the mouse may have left the grid or another popup may be open;
    // in both cases nothing is shown. FTimerTag was set by HoverPane, 1 for the data popup and 2
    // for the state popup.
    connect(FTimer, &QTimer::timeout, this, [this] {
        FGrid->SetTag(0);
        if (!FGrid->underMouse() || QApplication::activePopupWidget())
            return;
        FTimerTag == 1 ? ShowDataPopup() : ShowStatePopup();
    });
    FStatePopup = new QMenu(this);
    FStatePopup->setObjectName(QStringLiteral("StatePopupMenu"));
    FDataPopup = new QMenu(this);
    FDataPopup->setObjectName(QStringLiteral("DataPopupMenu"));
    for (QMenu* popup : {FStatePopup, FDataPopup})
        connect(popup, &QMenu::aboutToHide, this, [this] { FGrid->setFocus(); });
    // While the state popup is open: a hint beside the highlighted state, and an idle check
    // that closes it once the mouse went back to another pane.
    FPopupIdle = new QTimer(this);
    // Polled ten times a second while the popup is open, because an open menu grabs the mouse and
    // the grid gets no moves of its own.
    FPopupIdle->setInterval(100);
    connect(FPopupIdle, &QTimer::timeout, this, [this] { StatePopupIdle(QCursor::pos()); });
    FStatePopup->installEventFilter(this);
    connect(FStatePopup, &QMenu::aboutToShow, this, [this] {
        // The hint belongs to one showing of the popup: made here, deleted on hiding. Deleting
        // first covers a show that was not preceded by a hide, and deleting null is harmless.
        delete FStateHint;
        FStateHint = new QLabel(FStatePopup, Qt::ToolTip);
        FStateHint->setObjectName(QStringLiteral("StateHint"));
        FStateHint->setForegroundRole(QPalette::ToolTipText);
        FStateHint->setBackgroundRole(QPalette::ToolTipBase);
        FStateHint->setAutoFillBackground(true);
        FStateHint->setMargin(2);
        FPopupIdle->start();
    });
    connect(FStatePopup, &QMenu::hovered, this, [this](QAction* AItem) { ShowStateHint(AItem); });
    connect(FStatePopup, &QMenu::aboutToHide, this, [this] {
        FPopupIdle->stop();
        delete FStateHint;
        FStateHint = nullptr;
    });
    BuildContextMenu();

    // A tab whose menu is already current is ignored, which also stops the SetTabIndex call in
    // LoadMenuFile from loading the menu again.
    FMenuTabs->OnTabClick = [this](int AIndex) {
        if (AIndex < 0 || AIndex >= int(FTabNumbers.size()) ||
            FTabNumbers[size_t(AIndex)] == FMenuIndex)
            return;
        int number = FTabNumbers[size_t(AIndex)];
        FMenuIndex = number;
        // LoadMenuFile takes the number by reference and turns it into 1 when the file cannot be
        // read, so FMenuIndex is assigned again afterwards. The other callers follow the same
        // pattern.
        LoadMenuFile(number, false, false);
        FMenuIndex = number;
    };
    FMenuTabs->OnTabDblClick = [this](int) {
        String title = FSymbols->Title();
        if (!InputText(Lt(336), Lt(707), true, title, false) || title.trimmed().isEmpty())
            return;
        // The title is checked for the files' separator before CheckEditable, so a refused title
        // does not first create a copy of a common menu.
        if (!CheckTextField(title, Lt(707)) || !CheckEditable())
            return;
        FSymbols->SetTitle(title);
        const int tab = FMenuTabs->TabIndex();
        if (tab >= 0)
            FMenuTabs->PutTab(tab, PickMenuTabText(title));
        UpdateCaption();
        SaveCurrent();
    };
    // The up button goes to the next menu and the down button to the previous one, then the
    // keyboard focus returns to the document.
    connect(FUp, &QToolButton::clicked, this, [this] {
        int number = GetPickMenuNumber(true);
        FMenuIndex = number;
        LoadMenuFile(number, false, false);
        FMenuIndex = number;
        if (HostSlot().FocusDocument)
            HostSlot().FocusDocument();
    });
    connect(FDown, &QToolButton::clicked, this, [this] {
        int number = GetPickMenuNumber(false);
        FMenuIndex = number;
        LoadMenuFile(number, false, false);
        FMenuIndex = number;
        if (HostSlot().FocusDocument)
            HostSlot().FocusDocument();
    });
    UpdateGradient();
    LoadResourceStrings();
}

// Defined here because deleting the TGridSymbols behind the unique_ptr needs its full type, which
// this file includes.
TCustomPickwindow::~TCustomPickwindow() = default;

void TCustomPickwindow::BuildContextMenu()
{
    FPopup = new QMenu(this);
    FPopup->setObjectName(QStringLiteral("PopupMenuPickmenu"));
    // Listed in the order of TPopupItem. A list that is too short still compiles and leaves empty
    // functions at its end, so keep the count in step with the enum.
    const std::function<void()> handlers[pi_Count] = {
        [this] { PopUpInsertClick(); },       [this] { PopUpRemoveClick(); },
        [this] { PopUpPlaceSymbolClick(); },  [this] { PopUpPlaceLineClick(); },
        [this] { PopUpPlaceTextClick(); },    [this] { PopUpPlaceArcClick(); },
        [this] { PopUpDeleteSymbolClick(); }, [this] { PopUpDataClick(); },
        [this] { PopUpEnterHeightClick(); },  [this] { PopUpSymbolInfoClick(); },
        [this] { PopUpDataBaseClick(); },     [this] { PopUpGotoClick(); },
        [this] { PopUpInsertMenuClick(); },   [this] { PopUpRemoveMenuClick(); },
        [this] { PopUpPropertiesClick(); },   [this] { hide(); }};
    for (int i = 0; i < pi_Count; ++i) {
        if (i == pi_Goto || i == pi_Properties || i == pi_Off)
            FPopup->addSeparator();
        QAction* action = FPopup->addAction(String());
        connect(action, &QAction::triggered, this, handlers[i]);
        // Separators are added to the menu but not to FActions, so an action's position here stays
        // equal to its TPopupItem value.
        FActions.push_back(action);
    }
}

void TCustomPickwindow::LoadResourceStrings()
{
    // Text numbers in TPopupItem order; Dots adds the three points that mark a command asking for
    // more input.
    static const struct {
        Word Text;
        bool Dots;
    } captions[pi_Count] = {{330, false},  {331, false},  {332, true},   {2329, false},
                            {2330, false}, {2331, false}, {333, false},  {1415, true},
                            {1830, false}, {334, true},   {1599, false}, {335, true},
                            {337, false},  {338, false},  {341, true},   {339, false}};
    for (int i = 0; i < pi_Count; ++i)
        FActions[size_t(i)]->setText(Lt(captions[i].Text) +
                                     (captions[i].Dots ? QStringLiteral("...") : String()));
    FUp->setToolTip(Lt(343));
    FDown->setToolTip(Lt(343));
}

// Without a folder of its own the window uses the home folder for its menu files.
String TCustomPickwindow::Folder() const
{
    return FFolder.isEmpty() ? HomeFolder() : FFolder;
}

String TCustomPickwindow::BaseName() const
{
    return PickMenuKeyName();
}

String TCustomPickwindow::MenuFileName(int ANumber) const
{
    return PickMenuFileName(Folder(), BaseName(), ANumber);
}

String TCustomPickwindow::Title() const
{
    return FSymbols->Title();
}

// One of the two grid dimensions is 1, so the formula comes down to the position along the bar:
// column 5 in row 0 of a horizontal bar is pane 5, row 5 in column 0 of a vertical bar likewise.
int TCustomPickwindow::PaneIndex(int ACol, int ARow) const
{
    return FVertical ? ARow + ACol * FGrid->ColCount() : ACol + ARow * FGrid->RowCount();
}

// Counts whole cells, each one pixel larger than the pane for the grid line, and returns at least
// 1. With 64-pixel panes, no tabs and a length of 667, (667 - 17) / 65 gives 10.
int TCustomPickwindow::GetMaxVisibleCellCount(int ALength) const
{
    const int cell = (FVertical ? FGrid->DefaultRowHeight() : FGrid->DefaultColWidth()) + 1;
    const int panel = FTabsVisible ? 0 : 17; // the up-down buttons' panel
    return std::max(1, (ALength - panel) / std::max(1, cell));
}

void TCustomPickwindow::FitCells()
{
    // For a horizontal bar without tabs the 17 added here cancels the 17 taken off for the button
    // panel, which lies outside the grid's own width. A grid 650 pixels wide thus fits 10 panes of
    // 64.
    const int fit = GetMaxVisibleCellCount(FVertical ? FGrid->height() : FGrid->width() + 17);
    // Free space is filled with empty cells, and a menu longer than the bar keeps its full count
    // and scrolls. An empty cell has an index but no pane, so Item gives null for it.
    const int count = std::max(fit, FSymbols->Count());
    FVertical ? FGrid->SetRowCount(count) : FGrid->SetColCount(count);
}

// Turns the bar by swapping the layout directions, scroll bars and fixed sizes. The dimension
// across the bar is set to 1, which PaneIndex depends on, and SetPickmenuSize at the end refits
// the other one.
void TCustomPickwindow::SetVertical(bool Value)
{
    if (Value == FVertical)
        return;
    FVertical = Value;
    auto* layout = static_cast<QBoxLayout*>(widget()->layout());
    layout->setDirection(Value ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    auto* upDown = static_cast<QBoxLayout*>(FUpDownPanel->layout());
    upDown->setDirection(Value ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (Value) {
        // The fixed width of the other orientation has to be released before the height is fixed,
        // or the panel would stay 17 pixels in both directions.
        FUpDownPanel->setMinimumWidth(0);
        FUpDownPanel->setMaximumWidth(QWIDGETSIZE_MAX);
        FUpDownPanel->setFixedHeight(17);
        FGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        FGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FGrid->SetColCount(1);
        FMenuTabs->SetTabPosition(tpLeft);
        FMenuTabs->setMinimumHeight(0);
        FMenuTabs->setMaximumHeight(QWIDGETSIZE_MAX);
        FMenuTabs->setFixedWidth(16);
        FColumn->setDirection(QBoxLayout::LeftToRight);
    } else {
        FUpDownPanel->setMinimumHeight(0);
        FUpDownPanel->setMaximumHeight(QWIDGETSIZE_MAX);
        FUpDownPanel->setFixedWidth(17);
        FGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        FGrid->SetRowCount(1);
        FMenuTabs->SetTabPosition(tpBottom);
        FMenuTabs->setMinimumWidth(0);
        FMenuTabs->setMaximumWidth(QWIDGETSIZE_MAX);
        FMenuTabs->setFixedHeight(16);
        FColumn->setDirection(QBoxLayout::TopToBottom);
    }
    SetPickmenuSize(FPickMenuSize);
}

void TCustomPickwindow::SetPickmenuSize(int Value)
{
    // Sizes outside 16 to 128 are pulled to the nearest limit, so 200 from a settings file becomes
    // 128.
    FPickMenuSize = std::clamp(Value, 16, 128);
    FGrid->SetDefaultColWidth(FPickMenuSize);
    FGrid->SetDefaultRowHeight(FPickMenuSize);
    // Across the bar: a pane, the scroll bar when the panes do not all fit, the tabs.
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // With 64-pixel panes and a scroll bar of 15 this is 64 + 4 + 15 = 83, or 99 with the tabs.
    // The space for the scroll bar is reserved even while it is hidden, so the panes are not cut
    // when it appears.
    const int thickness = FPickMenuSize + 4 + scroll + (FTabsVisible ? 16 : 0);
    FGrid->setMinimumSize(FVertical ? FPickMenuSize + 2 + scroll : 0,
                          FVertical ? 0 : FPickMenuSize + 2 + scroll);
    setMinimumSize(FVertical ? thickness : 0, FVertical ? 0 : thickness);
    FitCells();
}

// Sizes the grid for a length given by the caller rather than for its present one. The count does
// not drop below the number of panes, so none becomes unreachable.
void TCustomPickwindow::SetMenuWidth(int AWidth)
{
    FMaxMenuWidth = AWidth;
    const int n = GetMaxVisibleCellCount(AWidth);
    FVertical ? FGrid->SetRowCount(std::max(n, FSymbols->Count()))
              : FGrid->SetColCount(std::max(n, FSymbols->Count()));
}

bool TCustomPickwindow::HighLightSelected() const
{
    return FSymbols->HighLightSelected();
}

void TCustomPickwindow::SetHighLightSelected(bool Value)
{
    FSymbols->SetHighLightSelected(Value);
    FGrid->viewport()->update();
}

// Acts only while a pane is highlighted. The focus goes back to the document before the highlight
// is removed.
void TCustomPickwindow::ESCPressed()
{
    if (!HighLightSelected())
        return;
    if (HostSlot().FocusDocument)
        HostSlot().FocusDocument();
    SetHighLightSelected(false);
}

// Takes the colours from the settings again; call it after they change. Without a settings object
// the gradient is off and the plain background colour is used.
void TCustomPickwindow::UpdateGradient()
{
    TDefsObject* defs = Defs();
    const bool gradient = defs && defs->GradientBars() && defs->GradientPickMenu();
    const TColor back = SettingsProcessState().BackColor;
    FGrid->SetColor(gradient ? defs->GradientBarColor() : back);
    FSymbols->SetGradient(gradient);
    FSymbols->SetBackColor(back);
    FMenuTabs->SetSelectedColor(gradient ? ToQColor(defs->GradientBarColor())
                                         : QApplication::palette().color(QPalette::Base));
    FGrid->viewport()->update();
}

void TCustomPickwindow::SetBackColor(TColor AColor)
{
    FGrid->SetColor(AColor);
    FSymbols->SetBackColor(AColor);
    FGrid->viewport()->update();
}

// Shows number and title, such as "3:Relays", and so has to run after FMenuIndex or the title
// changes.
void TCustomPickwindow::UpdateCaption()
{
    setWindowTitle(QStringLiteral("%1:%2").arg(FMenuIndex).arg(FSymbols->Title()));
}

void TCustomPickwindow::closeEvent(QCloseEvent* AEvent)
{
    // A docked menu stays; a floating one is switched off.
    if (!isFloating()) {
        AEvent->ignore();
        return;
    }
    // The user's close is remembered for the next start; the program's end closes the floating
    // window too, after its main window has gone, and that is no choice of the user's.
    const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    // While the main window is visible, or when there is none, the choice is stored through the
    // settings; otherwise only the running program's flag is cleared.
    TDefsObject* defs = Defs();
    if (defs && (!main || main->isVisible()))
        defs->SavePickMenuIsOn(false);
    else
        SettingsProcessState().PickMenuIsOn = false;
    QDockWidget::closeEvent(AEvent);
}

// ---------------------------------------------------------------------------------------------
// Menus and files

void TCustomPickwindow::SetupAddHandler()
{
    // The library type is loaded first because UpdateStateButton asks it whether the symbol has
    // states; without a type the mark would be off.
    FSymbols->SetOnAddSymbol([](TGridSymbols&, TDrawSymbol& ASymbol) {
        ASymbol.LoadLibType(false);
        UpdateStateButton(ASymbol);
    });
}

// The mark for the state popup is given to symbol panes whose type has states and whose article
// and type text are both blank. Filling in either text therefore takes the popup away at the next
// call.
void TCustomPickwindow::UpdateStateButton(TDrawSymbol& APane)
{
    APane.SetStateButton(APane.KvnCmd() == c_Symbol && APane.LibType() &&
                         APane.LibType()->HasStates() && IsBlank(APane.Article()) &&
                         IsBlank(APane.TypeText()));
}

// With AFixed true it loads the fixed panes from file 0, otherwise the current menu. The local
// copy takes up the change to 1 that a failed read brings.
void TCustomPickwindow::LoadPickMenu(bool AFixed)
{
    int index = FMenuIndex;
    LoadMenuFile(index, false, AFixed);
    FMenuIndex = index;
}

// Empties the bar and fills it from one menu file. AIndex is in and out: if the file cannot be
// read and no new menu is wanted, menu 1 is loaded and AIndex becomes 1. With ACreateNew the
// number is kept and the bar starts empty.
void TCustomPickwindow::LoadMenuFile(int& AIndex, bool ACreateNew, bool AFixed)
{
    // A call made while a load is running returns at once and changes nothing; the guard resets
    // the flag on leaving.
    if (FInLoadMenuFile)
        return;
    FInLoadMenuFile = true;
    const auto done = qScopeGuard([this] { FInLoadMenuFile = false; });
    // FNewMenuTab is the position, counted from 1, of the tab of a new menu not yet saved, and 0
    // when there is none. Loading something else drops that tab; its number has to go from
    // FTabNumbers together with it, as both lists share their indexes.
    if (FTabsVisible && FNewMenuTab > 0) {
        if (FNewMenuTab - 1 < int(FTabNumbers.size()))
            FTabNumbers.erase(FTabNumbers.begin() + (FNewMenuTab - 1));
        FMenuTabs->DeleteTab(FNewMenuTab - 1);
        FNewMenuTab = 0;
    }
    SetupAddHandler();
    // The fixed panes come first: loading them starts from an empty bar.
    FSymbols->FreeSymbols(false);
    if (AFixed) {
        FSymbols->FreeSymbols(true);
        FSymbols->SetFixedCount(0);
    }
    FSymbols->SetTitle(String());
    FSymbols->SetCommonMenu(false);
    // The freed panes may be the ones these fields refer to, so the selection is cleared before
    // anything can use it.
    FSelectedSymbol = -1;
    FCurSymbol = nullptr;
    FitCells();
    QStringList lines;
    if (AFixed) {
        if (QFileInfo::exists(MenuFileName(0)))
            ReadPickMenuFile(MenuFileName(0), lines);
    } else if (!ReadPickMenuFile(MenuFileName(AIndex), lines) && !ACreateNew) {
        AIndex = 1;
        lines.clear();
        ReadPickMenuFile(MenuFileName(1), lines);
    }
    TStringList list;
    for (const String& line : lines)
        list.Add(line);
    const String symFilter = Defs() ? Defs()->SymFilter() : String();
    // The title is remembered around reading the list and put back for the fixed panes, whose
    // first line is a label and not the name of the menu shown.
    const String fixedTitle = FSymbols->Title();
    FSymbols->InsertLibNameList(list, FVertical, !symFilter.trimmed().isEmpty(), true);
    if (AFixed) {
        // At this point the bar holds just the panes of file 0, so their number is the fixed
        // count. Menus loaded later add their panes behind them.
        FSymbols->SetFixedCount(FSymbols->Count());
        FSymbols->SetTitle(fixedTitle);
    }
    if (!AFixed && IsCommonPickMenu(BaseName(), AIndex))
        FSymbols->SetCommonMenu(true);
    // Forgets the hovered pane, since the same index now means a different one; the next mouse
    // move sets the hint afresh.
    FGrid->SetTag(-1);
    FitCells();
    if (!AFixed) {
        // Set before the tab is selected below, so that the tab handler finds the menu already
        // current.
        FMenuIndex = AIndex;
        if (FTabsVisible && AIndex > 0) {
            if (ACreateNew) {
                FSymbols->SetTitle(QStringLiteral("%1 %2").arg(Lt(2335)).arg(AIndex));
                FMenuTabs->AddTab(PickMenuTabText(FSymbols->Title()));
                FTabNumbers.push_back(AIndex);
                // The tab was just added at the end, so the number of tabs is its position counted
                // from 1. With two tabs before it the value is 3 and its index is 2.
                FNewMenuTab = int(FMenuTabs->Tabs().size());
            }
            for (size_t i = 0; i < FTabNumbers.size(); ++i)
                if (FTabNumbers[i] == AIndex)
                    FMenuTabs->SetTabIndex(int(i));
        }
        UpdateCaption();
    }
    FGrid->viewport()->update();
}

// Writes either the fixed panes to file 0 or the others to file AIndex, which is ignored when
// AFixed is true. A failed write is reported to the user and returned as false.
bool TCustomPickwindow::SaveMenuFile(int AIndex, bool AFixed)
{
    TStringList list;
    FSymbols->GetLibNameList(list, AFixed);
    QStringList lines;
    for (int i = 0; i < list.Count(); ++i)
        lines << list[i];
    if (AFixed && !lines.isEmpty())
        lines[0] = QStringLiteral("Fixed items");
    const String file = AFixed ? MenuFileName(0) : MenuFileName(AIndex);
    // From here on the next load no longer removes the tab of a new menu.
    FNewMenuTab = 0;
    if (WritePickMenuFile(file, lines))
        return true;
    ErrorMessageBox(Format(Lt(62900), {file}));
    return false;
}

// The fixed panes take the indexes from 0 up to FixedCount - 1. With three fixed panes, index 2 is
// fixed and 3 is not; no selection, -1, is not fixed either.
bool TCustomPickwindow::FixedSelected() const
{
    return FSymbols->FixedCount() > 0 && FSelectedSymbol >= 0 &&
           FSelectedSymbol < FSymbols->FixedCount();
}

bool TCustomPickwindow::SaveCurrent()
{
    return SaveMenuFile(FMenuIndex, false);
}

// Use this after changing the selected pane: a fixed pane is stored in file 0, and saving the
// current menu would not write it.
bool TCustomPickwindow::SaveForSelected()
{
    return FixedSelected() ? SaveMenuFile(0, true) : SaveCurrent();
}

bool TCustomPickwindow::IsCommonMenu() const
{
    return FSymbols->CommonMenu();
}

// Call it before changing a pane or title and give up on false. After true FMenuIndex may be a new
// number, because the copy has become the current menu.
bool TCustomPickwindow::CheckEditable()
{
    if (!IsCommonMenu() || FixedSelected())
        return true;
    // The administrator's menus come back at every start: edits go into a copy.
    if (AskOkCancel(Lt(341), Format(Lt(62910), {FSymbols->Title()}), mtConfirmation) != 1)
        return false;
    int cur = -1;
    const int number = NewPickMenuNumber(GetPickMenus(false, cur), FMenuIndex);
    if (number <= 0)
        return false;
    // SaveCurrent writes to the file of FMenuIndex, so the new number is set before saving. If the
    // write fails, the old number and the common flag are put back and the bar stands as before.
    const int old = FMenuIndex;
    FMenuIndex = number;
    FSymbols->SetCommonMenu(false);
    if (!SaveCurrent()) {
        FMenuIndex = old;
        FSymbols->SetCommonMenu(true);
        return false;
    }
    // The copy is a new file, so the tabs are read again to include it.
    if (FTabsVisible)
        LoadMenuTabs();
    UpdateCaption();
    return true;
}

// Reads the folder at each call, so the list follows menus added or removed meanwhile. ACurIndex
// is the position of the current menu in the list, not its number.
std::vector<TPickMenuEntry> TCustomPickwindow::GetPickMenus(bool AWithTitles, int& ACurIndex) const
{
    std::vector<TPickMenuEntry> menus = ListPickMenus(Folder(), BaseName(), AWithTitles);
    ACurIndex = PickMenuPosition(menus, FMenuIndex);
    return menus;
}

int TCustomPickwindow::GetPickMenuNumber(bool ANextMenu) const
{
    int cur = -1;
    return NeighbourPickMenu(GetPickMenus(false, cur), FMenuIndex, ANextMenu);
}

// Rebuilds the tabs and the numbers belonging to them together. FTabNumbers[i] is the menu behind
// tab i, and the numbers may have gaps, so a tab index must not be used as a menu number.
void TCustomPickwindow::LoadMenuTabs()
{
    FMenuTabs->ClearTabs();
    FTabNumbers.clear();
    FNewMenuTab = 0;
    int cur = -1;
    const std::vector<TPickMenuEntry> menus = GetPickMenus(true, cur);
    QStringList tabs;
    for (const TPickMenuEntry& menu : menus) {
        // Cuts at the first colon: "3:Relays" gives "Relays", and colons within the title stay. An
        // entry without a colon gets an empty text.
        const qsizetype colon = menu.Text.indexOf(u':');
        tabs << PickMenuTabText(colon < 0 ? String() : menu.Text.mid(colon + 1));
        FTabNumbers.push_back(menu.Number);
    }
    FMenuTabs->SetTabs(tabs);
    if (cur >= 0)
        FMenuTabs->SetTabIndex(cur);
}

// The tabs and the up-down buttons replace each other. The size is set again at the end because
// the tabs add 16 pixels to the thickness of the bar.
void TCustomPickwindow::SetMenuTabsVisible(bool Value)
{
    FTabsVisible = Value;
    FMenuTabs->setVisible(Value);
    FUpDownPanel->setVisible(!Value);
    if (Value)
        LoadMenuTabs();
    SetPickmenuSize(FPickMenuSize);
}

void TCustomPickwindow::ClearLibType(const String& ALibName)
{
    FSymbols->ClearLibType(ALibName);
    FGrid->viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Panes

void TCustomPickwindow::SelectPane(int AIndex)
{
    // The index may point at an empty cell, in which case FCurSymbol is null while FSelectedSymbol
    // is still valid for placing something there. With -1 the grid's own cell is left alone.
    FSelectedSymbol = AIndex;
    FCurSymbol = FSymbols->Item(AIndex);
    if (AIndex < 0)
        return;
    FVertical ? FGrid->SetRow(AIndex) : FGrid->SetCol(AIndex);
}

void TCustomPickwindow::InsertNewSymbol(int AIndex, bool ADoSave)
{
    FSymbols->InsertSymbol(AIndex, nullptr, String(), String());
    FitCells();
    FGrid->viewport()->update();
    // An index within the fixed panes goes to file 0, any other to the current menu.
    if (ADoSave)
        AIndex < FSymbols->FixedCount() ? SaveMenuFile(0, true) : SaveCurrent();
}

void TCustomPickwindow::RemoveASymbol(int AIndex, bool ADoSave)
{
    FSymbols->DisposeSymbol(AIndex);
    // The pane is gone, so the pointer to it must not stay. FSelectedSymbol keeps its value and
    // now refers to the pane that moved up, if there is one.
    FCurSymbol = nullptr;
    FitCells();
    FGrid->viewport()->update();
    if (ADoSave)
        SaveCurrent();
}

// Puts a library file into the selected cell and saves. Returns null without changing the pane
// when nothing is selected, the file is missing or the user declines a duplicate.
TDrawSymbol* TCustomPickwindow::PlaceSymbol(const String& ALibName, bool ADataBaseLoad)
{
    if (FSelectedSymbol < 0)
        return nullptr;
    String name = ALibName;
    TDefsObject* defs = Defs();
    // Foreign means that a symbol filter is set, the name does not come from the database and its
    // suffix equals SymExt. Such files are looked up directly on disk, others through the
    // program's cad file object if there is one.
    const bool foreign = defs && !defs->SymFilter().trimmed().isEmpty() && !ADataBaseLoad &&
                         QFileInfo(name).suffix().compare(defs->SymExt(), Qt::CaseInsensitive) == 0;
    bool exists = false;
    if (foreign)
        exists = QFileInfo::exists(name);
    else if (TIoCadFile* io = ProgramCadFile())
        exists = io->FilenameExists(name, false, false, false, true);
    else
        exists = QFileInfo::exists(name);
    if (!exists) {
        ErrorMessageBox(Format(Lt(1664), {ALibName}));
        return nullptr;
    }
    for (int i = 0; i < FSymbols->Count(); ++i) {
        // The question comes at the first pane with this file, ignoring upper and lower case, and
        // the loop ends there, so several copies still cause one question. The selected pane
        // itself is compared too.
        if (FSymbols->Item(i)->LibName().compare(name, Qt::CaseInsensitive) == 0) {
            if (AskOkCancel(Lt(342), name, mtConfirmation) != 1)
                return nullptr;
            break;
        }
    }
    TDrawSymbol* pane = FSymbols->Item(FSelectedSymbol);
    // An existing pane is reused and keeps its place. Its old library type is taken off before the
    // new name is set, so that LoadLibType below does not work with the previous symbol.
    if (pane) {
        pane->SetLibType(nullptr);
        pane->SetDefIndex(foreign ? 1 : 0);
        pane->SetLibName(name);
        pane->SetFileNotFound(false);
        pane->SetKvnCmd(c_Symbol);
    } else {
        pane = FSymbols->InsertSymbol(FSelectedSymbol, nullptr, String(), name);
        if (pane)
            pane->SetDefIndex(foreign ? 1 : 0);
    }
    if (!pane)
        return nullptr;
    pane->LoadLibType(false);
    // Has to follow LoadLibType, whose result decides whether the pane gets the state mark.
    UpdateStateButton(*pane);
    FCurSymbol = pane;
    FitCells();
    FGrid->viewport()->update();
    SaveForSelected();
    return pane;
}

// ---------------------------------------------------------------------------------------------
// Context-menu commands

void TCustomPickwindow::PrepareContextMenu(bool AOnCell)
{
    // Sets up the commands for the selected pane; MousePress calls it right before opening the
    // menu. Placing needs just a cell, the other pane commands need a pane, and those about its
    // contents need a library name as well.
    TDrawSymbol* pane = FSymbols->Item(FSelectedSymbol);
    const bool named = pane && !IsBlank(pane->LibName());
    // Inserting and removing would change the number of fixed panes, so both are off for them;
    // that number is changed in the options dialog.
    const bool notFixed = pane && !FixedSelected();
    FActions[pi_Insert]->setEnabled(notFixed);
    FActions[pi_Remove]->setEnabled(notFixed);
    for (int i : {pi_PlaceSymbol, pi_PlaceLine, pi_PlaceText, pi_PlaceArc})
        FActions[size_t(i)]->setEnabled(AOnCell);
    FActions[pi_SymbolInfo]->setEnabled(named);
    FActions[pi_DeleteSymbol]->setEnabled(named);
    FActions[pi_Data]->setEnabled(named &&
                                  (pane->KvnCmd() == c_Symbol || pane->KvnCmd() == c_Line));
    FActions[pi_DataBase]->setEnabled(named && pane->KvnCmd() == c_Symbol);
    // The mounting height belongs to ground-plane pages; its caption shows the pane's height
    // in the display unit.
    FActions[pi_EnterHeight]->setEnabled(pane && PreviewLoadContext().Mechanical);
    // The height is converted to the display unit when both settings and unit are at hand,
    // otherwise it is shown as stored. Without a height the caption is the plain command text.
    String height = pane ? pane->HeightText().trimmed() : String();
    if (!height.isEmpty() && Defs() && HostSlot().MeasureUnit)
        Defs()->SetThisSingleValue(height, HostSlot().MeasureUnit(), height);
    FActions[pi_EnterHeight]->setText(height.isEmpty() ? Lt(1830) : Format(Lt(209), {height}));
    FActions[pi_Off]->setVisible(isFloating());
}

void TCustomPickwindow::PopUpInsertClick()
{
    if (FSelectedSymbol < 0 || !CheckEditable())
        return;
    InsertNewSymbol(FSelectedSymbol, true);
}

void TCustomPickwindow::PopUpRemoveClick()
{
    if (!FSymbols->Item(FSelectedSymbol) || !CheckEditable())
        return;
    SetHighLightSelected(true);
    // Removes the highlight on each way out, including the early return when the user says no.
    const auto end = qScopeGuard([this] { SetHighLightSelected(false); });
    if (AskYesNo(Lt(331), Lt(331) + u'?', mtConfirmation, true) != 1)
        return;
    RemoveASymbol(FSelectedSymbol, true);
}

void TCustomPickwindow::PopUpDeleteSymbolClick()
{
    TDrawSymbol* pane = FSymbols->Item(FSelectedSymbol);
    if (!pane || !CheckEditable())
        return;
    // The last pane behind the fixed ones is removed altogether. One further forward is just
    // emptied, so that the panes after it keep their positions.
    if (!FixedSelected() && FSelectedSymbol == FSymbols->Count() - 1) {
        SetHighLightSelected(true);
        const auto end = qScopeGuard([this] { SetHighLightSelected(false); });
        if (AskYesNo(Lt(331), Lt(331) + u'?', mtConfirmation, true) == 1)
            RemoveASymbol(FSelectedSymbol, true);
        return;
    }
    SetHighLightSelected(true);
    const auto end = qScopeGuard([this] { SetHighLightSelected(false); });
    if (AskYesNo(Lt(333), Lt(333) + u'?', mtConfirmation, true) != 1)
        return;
    // Clearing the library name is what makes the pane count as empty: Pick then offers the cell
    // to the symbol being placed, even if the pane was a line, text or arc before.
    pane->SetLibType(nullptr);
    pane->SetTypeText(String());
    pane->SetArticle(String());
    pane->SetFunctionText(String());
    pane->SetTitle(String());
    pane->SetName(String());
    pane->SetLibName(String());
    pane->SetStateButton(false);
    pane->SetDataButton(false);
    FGrid->viewport()->update();
    SaveForSelected();
}

void TCustomPickwindow::PopUpPlaceSymbolClick()
{
    if (!CheckEditable() || !HostSlot().ExecuteSymbolMenu)
        return;
    String name =
        FSymbols->Item(FSelectedSymbol) ? FSymbols->Item(FSelectedSymbol)->LibName() : String();
    bool fromDatabase = false;
    // The chooser runs without the database: the pane stores a file, not a record.
    const bool databaseWasOn = SettingsProcessState().DatabaseOnFlag;
    SettingsProcessState().DatabaseOnFlag = false;
    const bool chosen = HostSlot().ExecuteSymbolMenu(name, fromDatabase);
    // Restored before the result is looked at, so a cancelled choice does not leave the database
    // switched off.
    SettingsProcessState().DatabaseOnFlag = databaseWasOn;
    if (!chosen)
        return;
    // Keeps what stands before the first of either character: "a.sym#2;x" becomes "a.sym#2" and
    // then "a.sym". A semicolon could not be stored, as it separates the fields of the menu files.
    for (QChar cut : {u';', u'#'}) {
        const qsizetype at = name.indexOf(cut);
        if (at >= 0)
            name = name.left(at);
    }
    PlaceSymbol(name, fromDatabase);
}

// Common start of the three tool commands: needs a selected cell and an editable menu, switches
// the program to the tool and then asks. On Cancel nothing is stored, but the command stays
// changed.
bool TCustomPickwindow::AskToolPane(TKvnCommand ACommand, Word ACaption, Word AQuestion)
{
    if (FSelectedSymbol < 0 || !CheckEditable())
        return false;
    if (HostSlot().ChangeCommand)
        HostSlot().ChangeCommand(ACommand, false);
    return AskOkCancel(Lt(ACaption), Lt(AQuestion), mtConfirmation) == 1;
}

// Line, text and arc values are kept in the ordinary text fields of a pane, and Pick reads them
// back by position. The colour goes into the name, the others depend on the tool; a change of
// meaning here has to be made in Pick too.
void TCustomPickwindow::StoreToolPane(const String& AFile, TKvnCommand ACommand, TColor AColor,
                                      const String& AType, const String& AArticle, Integer AState,
                                      const String& ADescription)
{
    TDrawSymbol* pane = FSymbols->Item(FSelectedSymbol);
    // An empty cell has no pane yet, so one is inserted at the selected position first.
    if (!pane)
        pane = FSymbols->InsertSymbol(FSelectedSymbol, nullptr, String(), String());
    pane->SetLibType(nullptr);
    pane->SetLibName(JoinPath(ProgramFolder(), AFile));
    pane->SetKvnCmd(ACommand);
    pane->SetName(String::number(AColor));
    pane->SetAltPenIndex(AColor);
    pane->SetAltPenWidth(-1);
    pane->SetTypeText(AType);
    pane->SetArticle(AArticle);
    pane->SetState(AState);
    pane->SetFunctionText(ADescription);
    // Loaded after the new name is set, so the pane gets the picture of the tool at once.
    pane->LoadLibType(true);
    FGrid->viewport()->update();
    SaveForSelected();
}

void TCustomPickwindow::PopUpPlaceLineClick()
{
    if (!AskToolPane(c_Line, 2329, 2336))
        return;
    Integer kind = 0, style = 0, distance = 0, width = 0;
    TColor color = 0;
    if (HostSlot().GetPickMenuLineData)
        HostSlot().GetPickMenuLineData(kind, style, distance, width, color);
    static const char* files[] = {"CMD_MLine.SYM", "CMD_ELine.SYM", "CMD_ElJump.SYM"};
    static const Word kinds[] = {721, 718, 1916};
    // The kind indexes two tables of three entries, so a value outside 0 to 2 has to be limited
    // before use.
    kind = std::clamp(kind, Integer(0), Integer(2));
    const bool dashed = IsDashedStyle(style);
    String description = QStringLiteral("%1 B=%2").arg(Lt(kinds[kind]), Mm(width));
    // The gap is mentioned for dashed lines of kind 0, yet stored for dashed lines of the other
    // kinds as well.
    if (dashed && kind == 0)
        description += QStringLiteral(" A=%1").arg(Mm(distance));
    // The type text holds the width, the article the gap and the state the style plus 1. Width
    // 250, gap 1000 and style 14 are stored as "250", "1000" and 15; Pick takes the 1 off again.
    StoreToolPane(QLatin1String(files[kind]), c_Line, color, String::number(width),
                  String::number(dashed ? distance : 0), style + 1, description);
}

void TCustomPickwindow::PopUpPlaceTextClick()
{
    if (!AskToolPane(c_Text, 2330, 2337))
        return;
    Integer font = 0, height = 0, width = 0;
    TColor color = 0;
    if (HostSlot().GetPickMenuTextData)
        HostSlot().GetPickMenuTextData(font, height, color, width);
    const String fontName = Defs() ? Defs()->TextFontName(font) : String();
    // The type text holds the height, the article the width and the state the font number plus 1.
    // A height of 35 is described as 3.5.
    StoreToolPane(QStringLiteral("CMD_Text.SYM"), c_Text, color, String::number(height),
                  String::number(width), font + 1,
                  QStringLiteral("%1 (%2)").arg(fontName).arg(height / 10.0, 0, 'f', 1));
}

void TCustomPickwindow::PopUpPlaceArcClick()
{
    if (!AskToolPane(c_Arc, 2331, 2338))
        return;
    TColor color = 0;
    // Used when the host gives no arc data. Angles are in tenths of a degree, so 0 to 3600 is a
    // full circle, and the radius of 5000 is shown as 5.
    Integer width = 0, filled = 0, ellipse = 0, end = 3600, start = 0, radius = 5000;
    if (HostSlot().GetPickMenuArcData)
        HostSlot().GetPickMenuArcData(color, width, filled, ellipse, end, start, radius);
    String description = QStringLiteral("%1 B=%2 R=%3 A=%4/%5")
                             .arg(Lt(509), Mm(width), Mm(radius), FormatFloatShort(start / 10.0),
                                  FormatFloatShort(end / 10.0));
    if (ellipse != 0)
        description += QStringLiteral(" E=%1").arg(FormatFloatShort(SignedPercentToScale(ellipse)));
    // Five values share the article in the order radius, start, end, ellipse, filled. The defaults
    // give "5000|0|3600|0|0", and Pick splits the text at the bars by these same positions.
    StoreToolPane(
        QStringLiteral("CMD_Arc.SYM"), c_Arc, color, String::number(width),
        QStringLiteral("%1|%2|%3|%4|%5").arg(radius).arg(start).arg(end).arg(ellipse).arg(filled),
        0, description);
}

void TCustomPickwindow::PopUpEnterHeightClick()
{
    TDrawSymbol* pane = FSymbols->Item(FSelectedSymbol);
    if (!pane || !CheckEditable())
        return;
    String value = pane->HeightText();
    String prompt = Lt(208);
    // Repeats until the text can be read as a length or the user cancels. The rejected text stays
    // in the box, with a beep and a different prompt.
    for (;;) {
        if (!InputText(Lt(1830), prompt, true, value, false))
            return;
        Integer length = 0;
        if (ParseLengthText(value, length))
            break;
        prompt = Lt(207);
        QApplication::beep();
    }
    // A bare number gets the suffix of the current measuring unit, so the stored text says what
    // was meant even after the display unit changes.
    if (IsNumericText(value) && HostSlot().MeasureUnit)
        value += UnitSuffix(HostSlot().MeasureUnit());
    pane->SetHeightText(value);
    SaveCurrent();
}

void TCustomPickwindow::PopUpDataClick()
{
    TDrawSymbol* pane = FSymbols->Item(FSelectedSymbol);
    if (!pane || !CheckEditable())
        return;
    SetHighLightSelected(true);
    const auto end = qScopeGuard([this] { SetHighLightSelected(false); });
    if (!ShowPickMenuDataDialog(pane))
        return;
    // The mark follows the list just edited: it appears with the first alternative and goes when
    // none is left.
    pane->SetDataButton(pane->HasCompDataList());
    SaveForSelected();
    // Makes the next mouse move treat the pane as newly entered, so that hint and popup reflect
    // the new data.
    FGrid->SetTag(-1);
}

void TCustomPickwindow::PopUpSymbolInfoClick()
{
    TDrawSymbol* pane = FSymbols->Item(FSelectedSymbol);
    if (!pane || IsBlank(pane->LibName()))
        return;
    pane->LoadLibType(true);
    TInfoPickItem item;
    // The info dialog gets a copy of the pane's values plus a pointer to its library type, which
    // was loaded just before.
    item.Command = int(pane->KvnCmd());
    item.Name = pane->Name();
    item.TypeText = pane->TypeText();
    item.Article = pane->Article();
    item.FunctionText = pane->FunctionText();
    item.LibFile = pane->LibName();
    item.LibType = pane->LibType();
    item.State = pane->State();
    item.AltPenIndex = pane->AltPenIndex();
    item.Electrical = pane->Electrical();
    SetHighLightSelected(true);
    const auto end = qScopeGuard([this] { SetHighLightSelected(false); });
    ShowPickItemInfo(item);
}

void TCustomPickwindow::PopUpDataBaseClick()
{
    TDrawSymbol* pane = FSymbols->Item(FSelectedSymbol);
    const TPickMenuHost& host = HostSlot();
    if (!pane)
        return;
    if (host.GetPickMenuDBSymbol)
        host.GetPickMenuDBSymbol(pane->LibName());
    if (host.ChangeCommand)
        host.ChangeCommand(c_Symbol, false);
    if (host.FocusDocument)
        host.FocusDocument();
}

void TCustomPickwindow::PopUpGotoClick()
{
    int cur = -1;
    const std::vector<TPickMenuEntry> menus = GetPickMenus(true, cur);
    TStringList items;
    for (const TPickMenuEntry& menu : menus)
        items.Add(menu.Text);
    // The list starts at the current menu. Cancel and a position outside the list leave the menu
    // as it is.
    int index = cur;
    if (!SelectFromList(Lt(340), Lt(340), items, true, false, index, false) || index < 0 ||
        index >= int(menus.size()))
        return;
    // The number is read from the text before the first colon, so "3:Relays" gives 3. Text without
    // a usable number gives 0 and is refused.
    int number = IntOr(menus[size_t(index)].Text.section(u':', 0, 0), 0);
    if (number <= 0)
        return;
    FMenuIndex = number;
    LoadMenuFile(number, false, false);
    FMenuIndex = number;
}

// Starts an empty menu under a free number. No file is written yet; that happens with the first
// change that saves.
void TCustomPickwindow::PopUpInsertMenuClick()
{
    int cur = -1;
    const int number = NewPickMenuNumber(GetPickMenus(false, cur), FMenuIndex);
    if (number <= 0)
        return;
    int index = number;
    FMenuIndex = number;
    LoadMenuFile(index, true, false);
    FMenuIndex = index;
}

void TCustomPickwindow::PopUpRemoveMenuClick()
{
    if (AskYesNo(Lt(338), Lt(338), mtConfirmation, true) != 1)
        return;
    const int previous = GetPickMenuNumber(false);
    if (!QFile::remove(MenuFileName(FMenuIndex)))
        return;
    if (FTabsVisible)
        LoadMenuTabs();
    int number = previous == FMenuIndex ? 1 : previous;
    FMenuIndex = number;
    LoadMenuFile(number, previous == FMenuIndex, false);
    FMenuIndex = number;
}

void TCustomPickwindow::PopUpPropertiesClick()
{
    TDefsObject* defs = Defs();
    String title = FSymbols->Title();
    int height = FVertical ? FGrid->DefaultColWidth() : FGrid->DefaultRowHeight();
    int fixed = FSymbols->FixedCount();
    bool autoPop = defs ? defs->PickMenuAutoPop() : true;
    bool tabs = FTabsVisible;
    int delay = defs ? int(defs->PickMenuPopDelay()) : 600;
    // Kept for comparison after the dialog, which overwrites the values it is given.
    const String oldTitle = title;
    const int oldFixed = fixed;
    if (!ShowPickMenuOptions(title, height, fixed, autoPop, tabs, delay))
        return;
    // A new title alters the menu itself, so a common menu has to be copied first. It is asked
    // before any setting is applied, so that declining leaves everything unchanged.
    if (title != oldTitle && !CheckEditable())
        return;
    SetPickmenuSize(height);
    FSymbols->SetTitle(title);
    SettingsProcessState().PickMenuSize = height;
    if (defs) {
        defs->SetPickMenuSize(height);
        defs->SetPickMenuTabs(tabs);
        defs->SetPickMenuAutoPop(autoPop);
        defs->SetPickMenuPopDelay(delay);
    }
    FTimer->setInterval(delay);
    if (fixed != oldFixed) {
        // Going from 2 to 4 inserts empty panes at 2 and 3, pushing the menu's own panes back.
        // Going from 4 to 2 disposes of 3 and then 2, from the end so that the remaining indexes
        // stay right.
        if (fixed > oldFixed) {
            for (int i = oldFixed; i < fixed; ++i)
                FSymbols->InsertSymbol(i, nullptr, String(), String());
        } else {
            for (int i = oldFixed - 1; i >= fixed; --i)
                if (i < FSymbols->Count())
                    FSymbols->DisposeSymbol(i);
        }
        // Set before saving, because the count decides which panes belong to file 0 and which to
        // the current menu.
        FSymbols->SetFixedCount(fixed);
        SaveMenuFile(0, true);
    }
    UpdateCaption();
    SaveCurrent();
    if (tabs != FTabsVisible)
        SetMenuTabsVisible(tabs);
    else if (title != oldTitle && FTabsVisible)
        LoadMenuTabs();
    FitCells();
    // Reads the menu back from the file just written; the fixed panes stay loaded.
    LoadPickMenu(false);
}

// ---------------------------------------------------------------------------------------------
// Mouse, keys, hints and popups

bool TCustomPickwindow::MousePress(const QPoint& APoint, Qt::MouseButton AButton, bool ACtrl)
{
    // A press acts on the pane at once: no popup comes later over what it opened.
    FTimer->stop();
    FCtrlPressed = ACtrl;
    // Allows one pick for this press. The popup flags are cleared so that a state or alternative
    // chosen earlier does not apply to a direct click.
    FCanSelect = true;
    FFromStatePopup = FFromDataPopup = false;
    int col = 0, row = 0;
    const bool onCell = FGrid->MouseToCell(APoint, col, row);
    if (!onCell)
        return false;
    SelectPane(PaneIndex(col, row));
    TDrawSymbol* pane = FCurSymbol;
    // With automatic popups off, the marked corner opens the popup. In a cell ending at 64, 64
    // that is a press beyond 52 in both directions.
    if (AButton == Qt::LeftButton && pane && !(Defs() && Defs()->PickMenuAutoPop()) &&
        (pane->StateButton() || pane->DataButton())) {
        const TRect r = FGrid->CellRect(col, row);
        if (APoint.x() > r.Right - 12 && APoint.y() > r.Bottom - 12) {
            // The click that follows this press must not place the symbol, since the user is about
            // to choose from the popup.
            FCanSelect = false;
            pane->DataButton() ? ShowDataPopup() : ShowStatePopup();
            return false;
        }
    }
    // The pane is already selected here, which both the enabling of the commands and their
    // handlers rely on.
    if (AButton == Qt::RightButton) {
        PrepareContextMenu(true);
        FPopup->popup(FGrid->viewport()->mapToGlobal(APoint));
        return false;
    }
    return true;
}

// Returns true for the keys it has dealt with. Page keys change the menu, Space and the arrow
// pointing at the popup open it, and Enter picks the selected pane.
bool TCustomPickwindow::GridKey(int AKey)
{
    switch (AKey) {
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
        const bool next = AKey == Qt::Key_PageDown;
        int number = FMenuIndex;
        if (FTabsVisible) {
            // The neighbouring tab is taken through FTabNumbers. At either end the key is used up
            // without effect; there is no wrap-around.
            const int tab = FMenuTabs->TabIndex() + (next ? 1 : -1);
            if (tab < 0 || tab >= int(FTabNumbers.size()))
                return true;
            number = FTabNumbers[size_t(tab)];
        } else {
            number = GetPickMenuNumber(next);
        }
        FMenuIndex = number;
        LoadMenuFile(number, false, false);
        FMenuIndex = number;
        return true;
    }
    case Qt::Key_Space:
    case Qt::Key_Left:
    case Qt::Key_Down: {
        // Popups open to the left of a vertical bar and below a horizontal one. Left and Down
        // therefore open them in the matching direction and are left to the grid in the other.
        if ((AKey == Qt::Key_Left && !FVertical) || (AKey == Qt::Key_Down && FVertical))
            return false;
        TDrawSymbol* pane = FSymbols->Item(FSelectedSymbol);
        if (!pane)
            return false;
        if (pane->DataButton())
            ShowDataPopup();
        else if (pane->StateButton())
            ShowStatePopup();
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // There is no mouse press before a key pick, so the flags that MousePress would set are
        // set here.
        FCanSelect = true;
        FFromStatePopup = FFromDataPopup = false;
        Pick();
        return true;
    default:
        return false;
    }
}

// May return two texts joined by a bar, the tool tip and the status line, which HoverPane
// separates. Title "Relay" with type "K1" gives "Relay", a line break and "K1", then the bar and
// "Relay,K1".
String TCustomPickwindow::PaneHint(int AIndex) const
{
    TDrawSymbol* pane = FSymbols->Item(AIndex);
    if (!pane)
        return isFloating() ? String() : FSymbols->Title();
    const String fileName = QFileInfo(pane->LibName()).completeBaseName();
    if (pane->KvnCmd() == c_Symbol || (pane->KvnCmd() == c_Line && pane->HasCompDataList())) {
        String head;
        TGdrLibType* type = pane->LibType();
        if (type && !type->Title().trimmed().isEmpty()) {
            head = type->Title();
            // The state is added when the pane offers a choice of states or has one other than 0.
            if (pane->StateButton() || pane->State() != 0)
                head = QStringLiteral("%1\r\n%2 %3: %4")
                           .arg(head, Lt(2512))
                           .arg(pane->State())
                           .arg(type->GetStateTitle(pane->State()));
        } else if (!IsBlank(pane->LibName())) {
            head = fileName;
        } else if (!isFloating()) {
            head = FSymbols->Title();
        }
        String shortHint = head, longText = head;
        for (const String& line :
             {pane->Title(), pane->TypeText(), pane->Article(), pane->FunctionText()}) {
            if (line.trimmed().isEmpty())
                continue;
            // Without a heading the first filled text takes its place, so that neither hint starts
            // with a separator.
            if (longText.isEmpty()) {
                shortHint = longText = line;
                continue;
            }
            shortHint += u'\r' + line;
            longText += u',' + line;
        }
        return shortHint + u'|' + longText;
    }
    if (!pane->FunctionText().trimmed().isEmpty())
        return pane->FunctionText();
    if (pane->LibType() && !pane->LibType()->Title().trimmed().isEmpty())
        return pane->LibType()->Title();
    return IsBlank(pane->LibName()) ? String() : fileName;
}

void TCustomPickwindow::HoverPane(int AIndex)
{
    // Moves within the same pane end here; otherwise each of them would restart the timer and the
    // popup would not open until the mouse stood still.
    if (AIndex == FGrid->Tag())
        return;
    FTimer->stop();
    FGrid->SetTag(AIndex);
    FCurSymbol = FSymbols->Item(AIndex);
    const String hint = PaneHint(AIndex);
    const qsizetype bar = hint.indexOf(u'|');
    FGrid->setToolTip(bar < 0 ? hint : hint.left(bar));
    FGrid->setStatusTip(bar < 0 ? String() : hint.mid(bar + 1));
    TDrawSymbol* pane = FCurSymbol;
    // While a pane is highlighted one of its commands is waiting for an answer, so no popup may
    // come up over it.
    if (!pane || !(Defs() ? Defs()->PickMenuAutoPop() : true) || HighLightSelected())
        return;
    const bool hasData = pane->DataButton() && pane->HasCompDataList();
    if (!hasData && !pane->StateButton())
        return;
    // The tool tip is dropped where a popup will follow. The pane is selected now because the
    // popups are filled and positioned from FSelectedSymbol.
    FGrid->setToolTip(String());
    SelectPane(AIndex);
    // Data alternatives take precedence over states when a pane has both.
    FTimerTag = hasData ? 1 : 2;
    FTimer->start();
}

QImage TCustomPickwindow::StatePicture(Integer AState, int AWidth, int AHeight) const
{
    TDrawSymbol* pane = FSymbols->Item(FSelectedSymbol);
    TDrawSymbol preview;
    // A temporary pane borrows the library type, so a state can be drawn without changing the real
    // pane. The type is detached again before the temporary goes out of scope.
    preview.SetLibType(pane ? pane->LibType() : nullptr);
    preview.SetState(AState);
    preview.SetLoadEmidiate(true);
    const QImage square = DrawPreviewPicture(&preview, std::max(16, std::min(AWidth, AHeight)));
    preview.SetLibType(nullptr);
    return square;
}

bool TCustomPickwindow::FillStatePopup()
{
    FStatePopup->clear();
    TDrawSymbol* pane = FSymbols->Item(FSelectedSymbol);
    if (!pane || !pane->StateButton() || !pane->LibType())
        return false;
    TGdrLibType* type = pane->LibType();
    // State 0 is put first and skipped in the list from the type, so it appears once whether or
    // not the type reports it. Reported states 2, 0, 1 give 0, 2, 1.
    std::vector<Integer> states{0};
    std::vector<Integer> more;
    type->GetStates(more);
    for (Integer state : more)
        if (state != 0)
            states.push_back(state);
    // For 64-pixel panes this gives 48 by 64, and StatePicture draws the largest square that fits,
    // 48 pixels, with a minimum of 16.
    const int width = std::max(16, FGrid->DefaultColWidth() - 16);
    const int height = FGrid->DefaultRowHeight();
    // Preview rows: a menu's own icons are too small for a symbol.
    for (Integer state : states) {
        auto* row = new QWidgetAction(FStatePopup);
        auto* button = new QToolButton(FStatePopup);
        button->setObjectName(QStringLiteral("State%1").arg(state));
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(height, height));
        button->setIcon(QIcon(QPixmap::fromImage(StatePicture(state, width, height))));
        button->setText(String::number(state));
        button->setMinimumWidth(width + 40);
        if (type->HasStateTitles())
            button->setToolTip(type->GetStateTitle(state));
        row->setDefaultWidget(button);
        // The row's widget takes the mouse from the menu: entering it highlights the row.
        button->installEventFilter(this);
        // Links the button to its action, so that eventFilter can tell which row the mouse has
        // entered.
        button->setProperty("StateRow", QVariant::fromValue(static_cast<QObject*>(row)));
        connect(button, &QToolButton::clicked, this, [this, state] {
            // Closing comes first: hiding the popup moves the focus to the grid, and the pick
            // afterwards passes it on to the document. The other order would leave it in the grid.
            FStatePopup->close();
            ChooseState(state);
        });
        connect(row, &QAction::triggered, this, [this, state] { ChooseState(state); });
        FStatePopup->addAction(row);
    }
    FStatePopup->setToolTipsVisible(type->HasStateTitles());
    return true;
}

bool TCustomPickwindow::FillDataPopup()
{
    FDataPopup->clear();
    TDrawSymbol* pane = FSymbols->Item(FSelectedSymbol);
    if (!pane || !pane->DataButton() || !pane->HasCompDataList())
        return false;
    // Returns the first text that is not blank, so an alternative without a name is still listed
    // under its function, type or article.
    const auto first = [](std::initializer_list<String> ATexts) {
        for (const String& text : ATexts)
            if (!text.trimmed().isEmpty())
                return text;
        return QStringLiteral("??????");
    };
    QAction* own = FDataPopup->addAction(
        first({pane->Title(), pane->FunctionText(), pane->TypeText(), pane->Article()}));
    connect(own, &QAction::triggered, this, [this] { ChooseData(0); });
    // Tag 0 is the pane's own data and the alternatives count from 1, so tag 1 is entry 0 of the
    // list; ChooseData takes the 1 off.
    int tag = 1;
    for (const auto& entry : pane->CompDataList()) {
        QAction* item = FDataPopup->addAction(
            first({entry->Name(), entry->SymbFunction(), entry->SymbType(), entry->Article()}));
        connect(item, &QAction::triggered, this, [this, tag] { ChooseData(tag); });
        ++tag;
    }
    return true;
}

void TCustomPickwindow::ShowStatePopup()
{
    if (!FillStatePopup())
        return;
    const TRect r =
        FGrid->CellRect(FVertical ? 0 : FSelectedSymbol, FVertical ? FSelectedSymbol : 0);
    // Beside a vertical bar the popup starts 68 pixels left of a 64-pixel pane; under a horizontal
    // one it starts at the pane's lower edge.
    const QPoint at =
        FVertical ? QPoint(r.Left - FGrid->DefaultColWidth() - 4, r.Top) : QPoint(r.Left, r.Bottom);
    FStatePopup->popup(FGrid->viewport()->mapToGlobal(at));
}

void TCustomPickwindow::ShowStateHint(QAction* AItem)
{
    // The hint exists just while the popup is shown.
    if (!FStateHint)
        return;
    auto* row = qobject_cast<QWidgetAction*>(AItem);
    const QWidget* button = row ? row->defaultWidget() : nullptr;
    const String title = button ? button->toolTip() : String();
    if (title.trimmed().isEmpty()) {
        FStateHint->hide();
        return;
    }
    const QRect r = FStatePopup->actionGeometry(AItem);
    FStateHint->setText(title);
    FStateHint->adjustSize();
    FStateHint->move(FStatePopup->mapToGlobal(QPoint(r.right() + 8, r.bottom() + 4)));
    FStateHint->show();
    FStateHint->raise();
}

// Closes the popup when the mouse is over the grid but on another cell, so that the other pane can
// be reached. Over its own pane or outside the grid it stays open. Returns true when it closed the
// popup.
bool TCustomPickwindow::StatePopupIdle(const QPoint& AGlobalCursor)
{
    // A highlighted row keeps the popup: it may lie over the grid.
    if (!FStatePopup->isVisible() || FStatePopup->activeAction())
        return false;
    const QPoint at = FGrid->viewport()->mapFromGlobal(AGlobalCursor);
    if (!FGrid->viewport()->rect().contains(at))
        return false;
    const TRect r =
        FGrid->CellRect(FVertical ? 0 : FSelectedSymbol, FVertical ? FSelectedSymbol : 0);
    if (FSelectedSymbol >= 0 &&
        QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)).contains(at))
        return false;
    FStatePopup->close();
    return true;
}

bool TCustomPickwindow::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Objects without this property give a null row and skip the block, as the popup itself does.
    if (auto* row = qobject_cast<QAction*>(AWatched->property("StateRow").value<QObject*>())) {
        if (AEvent->type() == QEvent::Enter)
            FStatePopup->setActiveAction(row);
        // The hint window shows the row's title; the row's own tool tip would show it twice.
        if (AEvent->type() == QEvent::ToolTip)
            return true;
    }
    // Left and Right leave the popup for the neighbouring panes once a row is highlighted.
    if (AWatched == FStatePopup && AEvent->type() == QEvent::KeyPress && FSelectedSymbol >= 0 &&
        FStatePopup->activeAction()) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            FStatePopup->close();
            return true;
        }
    }
    return QDockWidget::eventFilter(AWatched, AEvent);
}

void TCustomPickwindow::resizeEvent(QResizeEvent* AEvent)
{
    QDockWidget::resizeEvent(AEvent);
    const TPickMenuHost& host = PickMenuHost();
    if (host.MainWindowState) {
        const Qt::WindowStates state = host.MainWindowState();
        // A change of the main window's state, such as maximizing, marks the document menus for an
        // update. It is carried out in paintEvent.
        if (state != FLastWindowState)
            FForceUpdateMenus = true;
        FLastWindowState = state;
    }
    SetPickmenuSize(FPickMenuSize);
}

void TCustomPickwindow::paintEvent(QPaintEvent* AEvent)
{
    QDockWidget::paintEvent(AEvent);
    if (!FForceUpdateMenus)
        return;
    const TPickMenuHost& host = PickMenuHost();
    const Qt::WindowStates state =
        host.MainWindowState ? host.MainWindowState() : Qt::WindowStates();
    // While minimized the request is kept, and it is kept too if the host is not ready; a later
    // paint then tries again.
    if (state & Qt::WindowMinimized)
        return;
    if (!host.UpdateDocumentMenus || !host.UpdateDocumentMenus())
        return;
    // Cleared before the resize, whose repaint would otherwise ask for the same update once more.
    FForceUpdateMenus = false;
    SetPickmenuSize(FPickMenuSize);
}

void TCustomPickwindow::ShowDataPopup()
{
    if (!FillDataPopup())
        return;
    const TRect r =
        FGrid->CellRect(FVertical ? 0 : FSelectedSymbol, FVertical ? FSelectedSymbol : 0);
    const int longest = FDataPopup->sizeHint().width();
    // The distance to the left grows with the menu's width: for 200 pixels it is 200 - 200 / 50 *
    // 5 + 65 = 245.
    const QPoint at = FVertical ? QPoint(r.Left - (longest - longest / 50 * 5 + 65), r.Top)
                                : QPoint(r.Left, r.Bottom);
    FDataPopup->popup(FGrid->viewport()->mapToGlobal(at));
}

void TCustomPickwindow::ChooseState(Integer AState)
{
    FState = AState;
    FFromStatePopup = true;
    FCanSelect = true;
    Pick();
}

void TCustomPickwindow::ChooseData(int ATag)
{
    // Tag 0 gives index -1 and leaves the flag off, so Pick uses the pane's own texts; tag 3 gives
    // index 2 of the alternatives.
    FDataIndex = ATag - 1;
    FFromDataPopup = FDataIndex >= 0;
    FCanSelect = true;
    Pick();
}

// ---------------------------------------------------------------------------------------------
// The pick

void TCustomPickwindow::Pick()
{
    FTimer->stop();
    if (!FCanSelect)
        return;
    // Used up at once, so that a second click signal without a new press or popup choice does
    // nothing.
    FCanSelect = false;
    const TPickMenuHost& host = HostSlot();
    FCurSymbol = FSymbols->Item(FSelectedSymbol);
    TDrawSymbol* pane = FCurSymbol;
    const auto focus = [&host] {
        if (host.FocusDocument)
            host.FocusDocument();
    };
    // The highlight is taken off however the pick ends.
    const auto end = qScopeGuard([this] { SetHighLightSelected(false); });
    if (pane && !pane->LibType())
        pane->LoadLibType(true);
    // Line, text and arc panes carry their values themselves; their picture file is only a look.
    const bool toolPane = pane && pane->KvnCmd() != c_Symbol && !IsBlank(pane->LibName());
    // A symbol pane whose type could not be loaded counts as empty here as well, and can take over
    // the symbol being placed.
    if (!pane || (!toolPane && !pane->LibType())) {
        // An empty pane takes the symbol being placed.
        TGdrSymbol* placing = host.GetCurSymbol ? host.GetCurSymbol() : nullptr;
        if (!placing || !placing->LibType() || FSelectedSymbol < 0 || !CheckEditable())
            return;
        TDrawSymbol* stored = PlaceSymbol(placing->LibType()->LibName(), false);
        // With Ctrl the type, article, function and state of the placed symbol go along with its
        // file. PlaceSymbol has already saved the pane, so it is saved a second time with these
        // values.
        if (stored && FCtrlPressed) {
            if (const TSymbolTexts* texts = placing->SymbolTexts()) {
                stored->SetTypeText(texts->SymbType());
                stored->SetArticle(texts->Article());
                stored->SetFunctionText(texts->SymbFunction());
            }
            stored->SetState(placing->State());
            SaveForSelected();
        }
        focus();
        return;
    }
    // The chosen state stays in the pane in memory, and so applies to later direct clicks too; it
    // is not written to the file here.
    if (FFromStatePopup)
        pane->SetState(FState);
    if (!IsDBPickWindowVisible() && host.ChangeCommand)
        host.ChangeCommand(pane->KvnCmd(), pane->KvnCmd() == c_Line);
    switch (pane->KvnCmd()) {
    case c_Symbol: {
        // Ctrl with a click passes the library name to the database selection instead of placing
        // the symbol directly.
        if (FCtrlPressed) {
            if (host.GetPickMenuDBSymbol)
                host.GetPickMenuDBSymbol(pane->LibName());
            focus();
            return;
        }
        if (host.GetPickMenuSymbol)
            host.GetPickMenuSymbol(0, 0, false, false, pane->State(), pane->LibType());
        // Asked for after GetPickMenuSymbol, as that call may change the current symbol and the
        // texts belong on the one now being placed.
        TGdrSymbol* placing = host.GetCurSymbol ? host.GetCurSymbol() : nullptr;
        if (TSymbolTexts* texts = placing ? placing->SymbolTexts() : nullptr) {
            // The index is checked against the list, and an entry out of range falls back to the
            // pane's own texts.
            const TCompTexts* entry =
                FFromDataPopup && FDataIndex >= 0 && FDataIndex < int(pane->CompDataList().size())
                    ? pane->CompDataList()[size_t(FDataIndex)].get()
                    : nullptr;
            const String type = entry ? entry->SymbType() : pane->TypeText();
            const String article = entry ? entry->Article() : pane->Article();
            const String function = entry ? entry->SymbFunction() : pane->FunctionText();
            // Blank fields are skipped, so the texts the symbol already has remain.
            if (!type.trimmed().isEmpty())
                texts->SetSymbType(type);
            if (!article.trimmed().isEmpty())
                texts->SetArticle(article);
            if (!function.trimmed().isEmpty())
                texts->SetSymbFunction(function);
        }
        focus();
        return;
    }
    case c_Line: {
        // Reverses the storing of a line pane: state 15 is style 14. Undashed styles get gap 0
        // whatever the article says, and text that is not a number is passed on as -1.
        const Integer style = pane->State() - 1;
        const Integer distance = IsDashedStyle(style) ? IntOr(pane->Article(), -1) : 0;
        if (host.GetPickMenuLine)
            host.GetPickMenuLine(pane->Electrical(), pane->JumperLink(), distance,
                                 IntOr(pane->TypeText(), -1), TColor(IntOr(pane->Name(), -1)),
                                 style);
        focus();
        return;
    }
    case c_Text:
        if (host.GetPickMenuText)
            host.GetPickMenuText(pane->State() - 1, IntOr(pane->TypeText(), -1),
                                 TColor(IntOr(pane->Name(), -1)), IntOr(pane->Article(), -1));
        // Text goes straight into keyboard input, so the focus call of the other cases is not made
        // here.
        if (host.StartKeyboardText)
            host.StartKeyboardText();
        return;
    case c_Arc: {
        const QStringList items = pane->Article().split(u'|');
        // Missing or unreadable parts take their default, so an article holding just "8000" gives
        // a full circle of radius 8000.
        const auto item = [&items](int AIndex, Integer ADefault) {
            return AIndex < items.size() ? IntOr(items[AIndex], ADefault) : ADefault;
        };
        const Integer radius = pane->Article().trimmed().isEmpty() ? 5000 : item(0, 5000);
        // The host expects the values in a different order from the one stored: filled is part 4,
        // ellipse 3, end 2 and start 1.
        if (host.GetPickMenuArc)
            host.GetPickMenuArc(TColor(IntOr(pane->Name(), -1)), IntOr(pane->TypeText(), -1),
                                item(4, 0), item(3, 0), item(2, 3600), item(1, 0), radius);
        focus();
        return;
    }
    default:
        focus();
        return;
    }
}

// ---------------------------------------------------------------------------------------------

TPickWindow::TPickWindow(QWidget* AOwner) : TCustomPickwindow(AOwner)
{
    TheWindow = this;
}

TPickWindow::~TPickWindow()
{
    // Clears the pointer only if it still refers to this window; a window created later keeps its
    // registration.
    if (TheWindow == this)
        TheWindow = nullptr;
}
