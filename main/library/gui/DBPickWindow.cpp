/*
 * Offers symbols as cells of a one-row or one-column grid and makes the picked one the current
 * symbol of the active document window. Inserting fills FSymbols; the tabs and the address ranges
 * in FFilter then decide through IsInFilter which cells show. A click or Enter goes through Click
 * to PickCell, which has the document take the symbol and in database mode writes names, article,
 * pins and texts onto it. Grid positions count filtered cells, so they must be turned into symbol
 * indexes by GetSymbolIndex. The current and the floating window are shared through file-level
 * pointers that empty themselves when a window is deleted.
 */
#include "library/gui/DBPickWindow.h"

#include "connectivity/NetText.h"
#include "database/library/client/KvnDBDlg.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/DBStrings.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "foundation/gui/UiHelpers.h"
#include "library/gui/DrawGrid.h"
#include "model/ApplicationData.h"
#include "model/CompTexts.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/IniFiles.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/IOStatus.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "uikit/KvnDocking.h"
#include "uikit/TabSet.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <QXmlStreamWriter>

namespace {

// The function-local static is built at the first call, so the setter and the readers share one
// object whatever the order in which static data of other units is initialised.
TPickWindowHostServices& HostServices()
{
    static TPickWindowHostServices S;
    return S;
}

// A QPointer turns null when its window is destroyed by anyone, so the callers test for null and
// never meet a dangling pointer.
QPointer<TDBPickWindow>& CurrentWindow()
{
    static QPointer<TDBPickWindow> W;
    return W;
}

QPointer<TDBFloatingDBPickWindow>& FloatingWindow()
{
    static QPointer<TDBFloatingDBPickWindow> W;
    return W;
}

// The last frame rectangle of the floating window while it was undocked. StorePlacement writes it
// and SavePlacement puts it into the settings, which also works when the window is docked at that
// time.
TRect& FloatingRect()
{
    static TRect R;
    return R;
}

constexpr int ScrollBarSize = 16;
const char* const FloatingSection = "FormFloatingDBPickMenu";

bool IsPlc(TSymbolType T)
{
    return T == st_Plc;
}

bool IsPlcRef(TSymbolType T)
{
    return T == st_PlcRef;
}

TDocWindow* ActiveDoc()
{
    return LastActivatedDocWindow();
}

// Falls back from the widget's own screen to the primary one and then to 1024 x 768, so the size
// arithmetic of the callers has a usable value in every case.
QSize ScreenSize(const QWidget* W)
{
    const QScreen* S = W && W->screen() ? W->screen() : QGuiApplication::primaryScreen();
    return S ? S->availableGeometry().size() : QSize(1024, 768);
}

// Any pin of the cell with an I/O status the filter element accepts.
bool HasPinWithStatus(TDrawSymbol& S, TIOStatusFilter AFilter)
{
    // When the cell has database pins they decide alone: if none matches, the answer is false and
    // the library type is not asked. Its connections count only when the pin list is missing or
    // empty.
    if (const TDBPins* Pins = S.DBConnections(); Pins && !Pins->empty()) {
        for (const TDBPin& Pin : *Pins)
            if (IOStatusInFilter(AFilter, Pin.IOStatus))
                return true;
        return false;
    }
    if (const TConnections* C = S.LibType() ? S.LibType()->Connections() : nullptr)
        for (int i = 0; i < C->Count(); ++i)
            if (IOStatusInFilter(AFilter, C->GetItem(i)->IOStatusIndex()))
                return true;
    return false;
}

// The symbol becomes a terminal of a mechanical page: its invisible pins show, without their
// names; with two pins the second takes the first one's name.
void MakeMechanicalTerminal(TGdrSymbol& S, bool AHideName)
{
    S.SetSymbolType(st_Terminal, S.SymbolType2());
    TConnections* Pins = S.Connections();
    for (int i = 0; Pins && i < Pins->Count(); ++i) {
        TConnection* P = Pins->GetItem(i);
        // Pins that were visible already are skipped and keep their name text and their name.
        if (!P->Invisible())
            continue;
        P->SetInvisible(false);
        P->SetPinTextVisible(tt_PinName, false);
        // Only reached for an invisible second pin. With the first pin named "1" both ends of the
        // terminal then read "1".
        if (Pins->Count() == 2 && i > 0 && P->PinTexts() && Pins->GetItem(0)->PinTexts())
            P->PinTexts()->SetPinName(Pins->GetItem(0)->PinName());
    }
    if (AHideName)
        if (TSymbolTexts* T = S.SymbolTexts(); T && T->NameText())
            T->NameText()->SetVisible(false);
}

TPlaceMultiAvailProc& PlaceMultiProc()
{
    static TPlaceMultiAvailProc P;
    return P;
}

// Each filter holds one bit, 8 for outputs and 16 for inputs, so the two do not overlap.
constexpr TIOStatusFilter PlcOutputFilter = TIOStatusFilter(1 << 3);
constexpr TIOStatusFilter PlcInputFilter = TIOStatusFilter(1 << 4);

} // namespace

// Both ends are inclusive. A single given end stands for both, so a range with From "5" and an
// empty To lets through only addresses that compare equal to "5". With both ends empty every
// address passes.
bool AddressInRange(const String& AAddress, const TAddressesRange& ARange)
{
    String From = ARange.RangeFrom, To = ARange.RangeTo;
    if (From.isEmpty())
        From = To;
    if (To.isEmpty())
        To = From;
    if (From.isEmpty())
        return true;
    return NaturalCompare(AAddress, From) >= 0 && NaturalCompare(AAddress, To) <= 0;
}

// An empty function is accepted and counts as not set: HasPlaceMultiAvailSymbolsProc then returns
// false, and a pick of several cells in Click places nothing.
void SetPlaceMultiAvailSymbolsProc(TPlaceMultiAvailProc AProc)
{
    PlaceMultiProc() = std::move(AProc);
}

bool HasPlaceMultiAvailSymbolsProc()
{
    return bool(PlaceMultiProc());
}

void SetPickWindowHostServices(TPickWindowHostServices AServices)
{
    HostServices() = std::move(AServices);
}

const TPickWindowHostServices& PickWindowHostServices()
{
    return HostServices();
}

// ---- TCustomDBPickwindow

TCustomDBPickwindow::TCustomDBPickwindow(QWidget* AOwner)
    : QDialog(AOwner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    // SetWindowSize clamps a horizontal window to these same two limits.
    setMinimumHeight(100);
    setMaximumHeight(200);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    FGrid = new TDrawGrid(this);
    FGrid->setObjectName(QStringLiteral("SymbolGrid"));
    Layout->addWidget(FGrid, 1);
    FPanelBottom = new QWidget(this);
    auto* Bottom = new QHBoxLayout(FPanelBottom);
    Bottom->setContentsMargins(0, 0, 0, 0);
    FMenuTabs = new TKvnTabSet(FPanelBottom);
    FMenuTabs->setFixedHeight(16);
    FMenuTabs->hide();
    Bottom->addWidget(FMenuTabs, 1);
    FToolBarBottom = new QToolBar(FPanelBottom);
    FToolBarBottom->hide();
    Bottom->addWidget(FToolBarBottom);
    Layout->addWidget(FPanelBottom);
    FPanelBottom->hide();

    FActionCellHidden = new QAction(this);
    FActionCellHidden->setCheckable(true);
    FActionFilterActive = new QAction(this);
    FActionFilterActive->setCheckable(true);
    FActionShowHidden = new QAction(this);
    FActionShowHidden->setCheckable(true);
    FActionShowHidden->setVisible(false);
    FToolBarBottom->addAction(FActionFilterActive);

    // The address filter, opened upwards from the drop-down button.
    FDropDown = new QToolButton(FToolBarBottom);
    FDropDown->setPopupMode(QToolButton::InstantPopup);
    FDropDownMenu = new QMenu(FDropDown);
    auto* Panel = new QWidget;
    auto* PanelLayout = new QVBoxLayout(Panel);
    FDropDownHeader = new QLabel(Panel);
    PanelLayout->addWidget(FDropDownHeader);
    FPageControlFilter = new QStackedWidget(Panel);
    // Builds one from/to page and hands its two edits back through the references, so the input
    // and the output page are built alike.
    const auto MakePage = [&](QComboBox*& AFrom, QComboBox*& ATo) {
        auto* Box = new QGroupBox(FPageControlFilter);
        auto* L = new QHBoxLayout(Box);
        AFrom = new QComboBox(Box);
        AFrom->setEditable(true);
        ATo = new QComboBox(Box);
        ATo->setEditable(true);
        L->addWidget(AFrom);
        L->addWidget(new QLabel(Box));
        L->addWidget(ATo);
        FPageControlFilter->addWidget(Box);
    };
    // The order of the pages matters: RangeKindOfSelectedTab is used as the page index, with 0 for
    // no range, 1 for inputs and 2 for outputs.
    auto* Empty = new QWidget(FPageControlFilter);
    FPageControlFilter->addWidget(Empty);
    MakePage(FInFrom, FInTo);
    MakePage(FOutFrom, FOutTo);
    PanelLayout->addWidget(FPageControlFilter);
    auto* PanelAction = new QWidgetAction(FDropDownMenu);
    // The panel was made without a parent; from here on the widget action owns it.
    PanelAction->setDefaultWidget(Panel);
    FDropDownMenu->addAction(PanelAction);
    FDropDown->setMenu(FDropDownMenu);
    FToolBarBottom->addWidget(FDropDown);

    FPickPopupMenu = new QMenu(this);
    FSelectAll = FPickPopupMenu->addAction(String());
    // Click reads this flag and walks all columns as if Ctrl had been held.
    connect(FSelectAll, &QAction::triggered, this, [this] {
        FSelectAllSelected = true;
        Click();
    });

    // Pick state and the grid's handlers (the form's creation).
    SetVertical(false);
    FSymbols = std::make_unique<TGridSymbols>(FGrid);
    // The grid symbols ask back for each cell, and IsInFilter reads FFilter at that moment.
    // Changing FFilter thus changes which cells pass without touching the symbols.
    FSymbols->SetOnIsInFilter([this](TDrawSymbol& S, bool& In) { In = IsInFilter(S); });
    // The grid's tag holds the index of the cell under the mouse, and -1 stands for none.
    FGrid->SetTag(-1);
    TDefsObject* D = Defs();
    IDocWindowHost* Host = DocWindowHost();
    const TColor Back = Host ? Host->BackgroundColor() : clWhite;
    if (D && D->GradientBars() && D->GradientPickMenu()) {
        FGrid->SetColor(0xB6D6DA);
        FSymbols->SetGradient(true);
    } else
        FGrid->SetColor(Back);
    FSymbols->SetBackColor(Back);
    FGrid->OnSelectCell = [this](int ACol, int ARow, bool& Can) {
        // The index has to be stored before setChecked below. That call can fire the toggled
        // handler, which writes the hidden flag into the symbol at FSelectedSymbol; with the old
        // index still there, the previous cell would get the new cell's flag.
        FSelectedSymbol = GetSymbolIndex(ACol, ARow);
        Can = FSelectedSymbol != -1;
        FActionCellHidden->setVisible(Can);
        if (TDrawSymbol* S = FSymbols->Item(FSelectedSymbol))
            FActionCellHidden->setChecked(S->IsHidden());
    };
    // The click handler gets no event, so the Ctrl state is recorded at the press. FCanSelect arms
    // exactly one pick, since PickCell clears it again.
    FGrid->OnMouseDown = [this](QMouseEvent* E) {
        FCtrlPressed = E->modifiers() & Qt::ControlModifier;
        FCanSelect = true;
        FFromStatePopup = FFromDataPopup = false;
        // The menu with "select all" is not offered when a cell has an OR index, because Click
        // then takes a single cell anyway.
        if (E->button() == Qt::RightButton && !FSymbols->AnyOrIndexes()) {
            const TRect R = FGrid->CellRect(FGrid->Col(), FGrid->Row());
            FPickPopupMenu->popup(FGrid->viewport()->mapToGlobal(QPoint(R.Left, R.Bottom)));
        }
    };
    FGrid->OnClick = [this] { Click(); };
    FGrid->OnKeyDown = [this](QKeyEvent* E) {
        // Enter must arm FCanSelect as a mouse press does, or PickCell would return at once.
        if (E->key() == Qt::Key_Return || E->key() == Qt::Key_Enter) {
            FCanSelect = true;
            FFromStatePopup = FFromDataPopup = false;
            Click();
            return true;
        }
        if (E->key() == Qt::Key_Escape && FMenuMode == pm_DB_Multi) {
            reject();
            return true;
        }
        return false;
    };
    FGrid->OnMouseMove = [this](QMouseEvent* E) {
        int Col = 0, Row = 0;
        const int Index =
            FGrid->MouseToCell(E->position().toPoint(), Col, Row) ? GetSymbolIndex(Col, Row) : -1;
        // The hint can cost a database search, so it is built only when the mouse enters another
        // cell. The part before the bar becomes the tool tip and the part after it the status
        // text.
        if (Index != FGrid->Tag()) {
            FGrid->SetTag(Index);
            FCurSymbol = FSymbols->Item(Index);
            const String Hint = CellHint(Index);
            const int Bar = Hint.indexOf(u'|');
            FGrid->setToolTip(Bar < 0 ? Hint : Hint.left(Bar));
            FGrid->setStatusTip(Bar < 0 ? String() : Hint.mid(Bar + 1));
        }
    };
    connect(FActionCellHidden, &QAction::toggled, this, [this](bool On) {
        if (TDrawSymbol* S = FSymbols->Item(FSelectedSymbol)) {
            S->SetIsHidden(On);
            UpdateShowHidden();
            FGrid->viewport()->update();
        }
    });
    connect(FActionShowHidden, &QAction::toggled, this, [this](bool On) {
        FSymbols->SetShowHidden(On);
        FGrid->viewport()->update();
    });
    // The triggered signal comes from the user's action and not from setChecked, so code that
    // switches the filter itself has to refresh the contents on its own.
    connect(FActionFilterActive, &QAction::triggered, this, [this] {
        ReadFilterFromControls();
        UpdateContentsUsingFilterAndTabs(FFilter);
        FFixedCellSize ? SetWindowSize() : SetMenuSize();
    });
    FMenuTabs->OnClick = [this] { TabClick(); };
    FMenuTabs->SetStyle(tsOwnerDraw);
    FMenuTabs->OnMeasureTab = [this](int AIndex, int& AWidth) {
        AWidth = FMenuTabs->fontMetrics().horizontalAdvance(FMenuTabs->Tabs().value(AIndex)) + 8;
    };
    FMenuTabs->OnDrawTab = [this](QPainter& P, const QRect& R, int AIndex, bool ASelected) {
        QFont F = P.font();
        F.setBold(ASelected && FActiveTabBold);
        P.setFont(F);
        const String Text = FMenuTabs->Tabs().value(AIndex);
        if (FVertical) {
            P.save();
            P.translate(R.left() + R.width(), R.top() + 4);
            P.rotate(270);
            P.drawText(QPoint(0, 0), Text);
            P.restore();
        } else
            P.drawText(R.adjusted(4, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, Text);
    };
    connect(FDropDownMenu, &QMenu::aboutToShow, this, [this] {
        const int Kind = RangeKindOfSelectedTab();
        FPageControlFilter->setCurrentIndex(Kind);
        FDropDownHeader->setText(GetLanguageText(3086) + QStringLiteral(" (") +
                                 (Kind == 1   ? GetLanguageText(3082)
                                  : Kind == 2 ? GetLanguageText(3083)
                                              : String()) +
                                 u')');
        FInFrom->setEditText(FFilter.PLCInputsAddresses.RangeFrom);
        FInTo->setEditText(FFilter.PLCInputsAddresses.RangeTo);
        FOutFrom->setEditText(FFilter.PLCOutputsAddresses.RangeFrom);
        FOutTo->setEditText(FFilter.PLCOutputsAddresses.RangeTo);
    });
    connect(FDropDownMenu, &QMenu::aboutToHide, this, [this] {
        ReadFilterFromControls();
        UpdateContentsUsingFilterAndTabs(FFilter);
    });
    for (QComboBox* C : {FInFrom, FInTo, FOutFrom, FOutTo}) {
        const bool Inputs = C == FInFrom || C == FInTo;
        connect(C, &QComboBox::editTextChanged, this, [this] { FilterRangeChanged(); });
        C->installEventFilter(this);
        C->setProperty("mrlInputs", Inputs);
    }
    SetMenuSize();

    // The rest of the creation.
    FFilter = TDBPickMenuFilter{};
    FSymbols->SetFilterActive(true);
    LoadFilterRanges();
    UpdateCaption();
}

TCustomDBPickwindow::~TCustomDBPickwindow()
{
    // The ranges are saved while the filter and the component name still exist. The draw handler
    // is removed because the grid, a child widget, is deleted by the base destructor after
    // FSymbols is gone, and a late draw must not reach the freed symbols.
    SaveFilterRanges();
    if (OnPickmenuDestroy)
        OnPickmenuDestroy();
    FGrid->OnDrawCell = nullptr;
}

bool TCustomDBPickwindow::event(QEvent* AEvent)
{
    switch (AEvent->type()) {
    case QEvent::WindowDeactivate:
        // The placement is stored before the close, while the window is still in its place.
        if (FStoreRectKind != tkNone)
            StorePlacement();
        if (FCloseOnDeactivate)
            close();
        break;
    case QEvent::Show:
        // The texts are set at every showing.
        FDropDownHeader->setText(GetLanguageText(3086));
        FActionFilterActive->setToolTip(GetLanguageText(3086));
        for (QComboBox* C : {FInFrom, FOutFrom})
            if (auto* Box = qobject_cast<QGroupBox*>(C->parentWidget())) {
                Box->setTitle(GetLanguageText(3081));
                if (auto* L = Box->findChild<QLabel*>())
                    L->setText(GetLanguageText(3084));
            }
        FSelectAll->setText(GetLanguageText(357));
        break;
    default:
        break;
    }
    return QDialog::event(AEvent);
}

void TCustomDBPickwindow::changeEvent(QEvent* AEvent)
{
    QDialog::changeEvent(AEvent);
}

void TCustomDBPickwindow::closeEvent(QCloseEvent* AEvent)
{
    if (OnPickmenuClose)
        OnPickmenuClose();
    QDialog::closeEvent(AEvent);
}

void TCustomDBPickwindow::hideEvent(QHideEvent* AEvent)
{
    QDialog::hideEvent(AEvent);
}

void TCustomDBPickwindow::resizeEvent(QResizeEvent* AEvent)
{
    QDialog::resizeEvent(AEvent);
    // SetWindowSize and SetMenuSize below can resize the window and so lead back into this
    // handler. The flag stops that recursion, and the scope guard resets it on every way out.
    if (FInCellSizing)
        return;
    FInCellSizing = true;
    const auto Done = qScopeGuard([&] { FInCellSizing = false; });
    if (FStoreRectKind == tkNone && (windowFlags() & Qt::Tool))
        SetWindowSize();
    UpdateFilterToolBar();
    if (!FFixedCellSize)
        SetMenuSize();
    if (FStoreRectKind != tkNone)
        StorePlacement();
    if (OnPickmenuResize)
        OnPickmenuResize();
}

// Brings the window back to no component. FCurSymbol merely points into FSymbols and has to be
// nulled once the symbols are freed; the grid keeps one cell, and with no symbols UpdateTabs
// removes all tabs.
void TCustomDBPickwindow::Clear()
{
    FSymbols->FreeSymbols(true);
    FSymbols->FreeSymbols(false);
    FGrid->SetColCount(1);
    FGrid->SetRowCount(1);
    FDisplayedArticles.Clear();
    FDisplayedComponentName.clear();
    FSelectedSymbol = -1;
    FCurSymbol = nullptr;
    UpdateCaption();
    UpdateTabs();
    UpdateFilterToolBar();
    FGrid->viewport()->update();
}

void TCustomDBPickwindow::UpdateCaption()
{
    // Component K1 with the articles A and B gives "K1=A,B", with the pretext and a blank in front
    // when one is set.
    String Caption = FDisplayedComponentName;
    if (FDisplayedArticles.Count() > 0)
        Caption += u'=' + FDisplayedArticles.CommaText();
    // A non-empty pretext works as a switch: its text is read again from the language texts each
    // time, so it follows a change of language.
    if (!FCaptionPretext.isEmpty()) {
        FCaptionPretext = GetLanguageText(3080);
        Caption = FCaptionPretext + u' ' + Caption;
    }
    setWindowTitle(Caption);
}

void TCustomDBPickwindow::InsertLibNames(const TStringList& AList, Integer GroupIndex,
                                         Integer SubGroupIndex, TObjectRefID* ARefID,
                                         const String& AName, const String& AArticle,
                                         const String& AType, const String& AFunction,
                                         bool IsMecTerminal, const TStrings* Articles)
{
    FSymbols->InsertLibNames(AList, GroupIndex, Articles, IsMecTerminal, AFunction, AType, AArticle,
                             AName, ARefID, SubGroupIndex);
    UpdateShowHidden();
}

void TCustomDBPickwindow::UpdateShowHidden()
{
    const bool Any = FSymbols->AnyHidden();
    FActionShowHidden->setVisible(Any);
    // Unchecking fires the toggled handler, so the show-hidden mode of the grid symbols ends
    // together with the last hidden cell.
    if (!Any)
        FActionShowHidden->setChecked(false);
}

// FPLCTabsIndexes maps each kind to its tab position, with -1 for a kind without a tab. The test
// ATab >= 0 keeps "no tab selected", also -1, from matching such a kind.
TDBPickMenuFilterIOs TCustomDBPickwindow::KindOfTab(int ATab) const
{
    for (int k = ioInput; k <= ioOther; ++k)
        if (FPLCTabsIndexes[size_t(k)] == ATab && ATab >= 0)
            return TDBPickMenuFilterIOs(k);
    return ioAll;
}

// Creates the tabs for all four kinds, counts the cells each would show and deletes the empty
// ones. Then it selects the kind used last, or the first tab if that kind has none. Components
// that are not PLCs get no tabs and the filter ioAll.
void TCustomDBPickwindow::UpdateTabs()
{
    if (FSymbols->Count() == 0) {
        FMenuTabs->ClearTabs();
        SetTabsVisible(false);
        return;
    }
    // The first symbol's types are needed to tell a PLC component, so its library type is loaded
    // if that has not happened yet.
    if (FSymbols->Item(0)->SymbolType1() == st_None)
        FSymbols->Item(0)->LoadLibType(false);
    if (!FSymbols->IsPLCComponent()) {
        FMenuTabs->ClearTabs();
        SetTabsVisible(false);
        FFilter.PLCIos = ioAll;
        return;
    }
    SetTabsVisible(true);
    FMenuTabs->ClearTabs();
    FPLCTabsIndexes.fill(-1);
    const struct {
        TDBPickMenuFilterIOs Kind;
        Word Text;
    } Tabs[] = {{ioPLCRef, 4031}, {ioInput, 3082}, {ioOutput, 3083}, {ioOther, 4090}};
    for (const auto& T : Tabs) {
        FMenuTabs->AddTab(GetLanguageText(T.Text));
        FPLCTabsIndexes[T.Kind] = FMenuTabs->Tabs().size() - 1;
    }
    for (int k = ioInput; k <= ioOther; ++k) {
        const int Tab = FPLCTabsIndexes[size_t(k)];
        if (Tab < 0)
            continue;
        FMenuTabs->SetTabIndex(Tab);
        // Counting goes through UpdateContentsUsingFilterAndTabs, which overwrites FFilter, so the
        // real filter is put aside and restored. The probe has empty address ranges, which let
        // every address pass, so a range never costs a kind its tab.
        const TDBPickMenuFilter Kept = FFilter;
        TDBPickMenuFilter Probe;
        Probe.PLCIos = TDBPickMenuFilterIOs(k);
        UpdateContentsUsingFilterAndTabs(Probe);
        if (FSymbols->FilteredCount() == 0) {
            FMenuTabs->DeleteTab(Tab);
            // Tabs behind the deleted one move up. With references 0, inputs 1, outputs 2 and
            // others 3, deleting the inputs leaves outputs at 1 and others at 2, and the inputs
            // get -1.
            for (int& Index : FPLCTabsIndexes)
                if (Index > Tab)
                    --Index;
            FPLCTabsIndexes[size_t(k)] = -1;
        }
        FFilter = Kept;
    }
    // If the tab used last is gone, the kind of the currently selected tab takes its place, before
    // the wanted position is looked up.
    if (FPLCTabsIndexes[FLastUsedTabPLCIOs] < 0)
        FLastUsedTabPLCIOs = KindOfTab(FMenuTabs->TabIndex());
    const int Want = FLastUsedTabPLCIOs != ioAll ? FPLCTabsIndexes[FLastUsedTabPLCIOs] : -1;
    if (FMenuTabs->Tabs().size() > 0)
        FMenuTabs->SetTabIndex(Want >= 0 ? Want : 0);
    ReadFilterFromControls();
    FFilter.PLCIos = FLastUsedTabPLCIOs;
    UpdateContentsUsingFilterAndTabs(FFilter);
}

void TCustomDBPickwindow::SetTabsVisible(bool Value)
{
    FMenuTabs->setVisible(Value);
    UpdateFilterToolBar();
    // isHidden tells whether a widget was hidden explicitly. isVisible would also be false for as
    // long as the window itself has not been shown, and the panel would stay away.
    FPanelBottom->setVisible(!FMenuTabs->isHidden() || !FToolBarBottom->isHidden());
}

bool TCustomDBPickwindow::IsFloatingPickWindow() const
{
    return dynamic_cast<const TDBFloatingDBPickWindow*>(this) != nullptr;
}

// Returns 1 for the input tab, 2 for the output tab and 0 for any other, which is also the page of
// the filter panel. The first symbol stands for the whole component: if its first type is neither
// PLC nor PLC reference, there is no range.
int TCustomDBPickwindow::RangeKindOfSelectedTab() const
{
    if (FSymbols->Count() == 0)
        return 0;
    const TDrawSymbol* First = FSymbols->Item(0);
    if (!IsPlc(First->SymbolType1()) && !IsPlcRef(First->SymbolType1()))
        return 0;
    const TDBPickMenuFilterIOs K = KindOfTab(FMenuTabs->TabIndex());
    return K == ioInput ? 1 : K == ioOutput ? 2 : 0;
}

// The address filter is offered in the floating window only, and there only on the input and the
// output tab. The bottom panel goes away when it would have neither tabs nor tool bar to show.
void TCustomDBPickwindow::UpdateFilterToolBar()
{
    const bool Show =
        IsFloatingPickWindow() && !FMenuTabs->isHidden() && RangeKindOfSelectedTab() != 0;
    FToolBarBottom->setVisible(Show);
    FPanelBottom->setVisible(!FMenuTabs->isHidden() || Show);
}

void TCustomDBPickwindow::ReadFilterFromControls()
{
    // A blank end takes the value of the other one, so typing "5" into just one edit gives the
    // range 5 to 5. Two blank edits leave an empty range.
    const auto Range = [](QComboBox* AFrom, QComboBox* ATo) {
        TAddressesRange R{AFrom->currentText(), ATo->currentText()};
        if (IsBlank(R.RangeFrom))
            R.RangeFrom = R.RangeTo;
        if (IsBlank(R.RangeTo))
            R.RangeTo = R.RangeFrom;
        return R;
    };
    FFilter.PLCInputsAddresses = Range(FInFrom, FInTo);
    FFilter.PLCOutputsAddresses = Range(FOutFrom, FOutTo);
    FFilter.PLCIos = KindOfTab(FMenuTabs->TabIndex());
}

// Makes AFilter the current filter and fits the number of cells to it. The passed filter may be
// FFilter itself.
void TCustomDBPickwindow::UpdateContentsUsingFilterAndTabs(const TDBPickMenuFilter& AFilter)
{
    FFilter = AFilter;
    // A separate pick window grows with its contents but does not shrink here, while the floating
    // window keeps the size its user gave it. If the window now passes the right edge it is
    // centred: 300 wide at x 900 on a screen of 1024 moves to 512 - 150 = 362.
    if (isWindow() && !IsFloatingPickWindow()) {
        OptimizeMenuWidth(true);
        if (x() + width() > ScreenSize(this).width())
            move(ScreenSize(this).width() / 2 - width() / 2, y());
    }
    // At least one cell stays, also when no symbol passes; its index then comes out as none.
    const int N = std::max(1, FSymbols->FilteredCount());
    FVertical ? FGrid->SetRowCount(N) : FGrid->SetColCount(N);
    FGrid->viewport()->update();
}

void TCustomDBPickwindow::FillComboList(QComboBox* ACombo, bool AInputs)
{
    QStringList Items;
    for (int i = 0; i < FSymbols->Count(); ++i) {
        TDrawSymbol* S = FSymbols->Item(i);
        // Collects each address once, and only from PLC symbols having a pin of the wanted
        // direction. A symbol with input and output pins adds its address to both lists.
        if (!IsPlc(S->SymbolType1()) && !IsPlc(S->SymbolType2()))
            continue;
        const String A = S->PLCIOAddress().trimmed();
        if (A.isEmpty() || Items.contains(A))
            continue;
        if (HasPinWithStatus(*S, AInputs ? PlcInputFilter : PlcOutputFilter))
            Items << A;
    }
    const String Text = ACombo->currentText();
    // Clearing and refilling the list changes the edit text for a moment. Without the block that
    // would run FilterRangeChanged and switch the filter on.
    const QSignalBlocker Block(ACombo);
    ACombo->clear();
    ACombo->addItems(Items);
    ACombo->setEditText(Text);
}

// Typing into an end of a range also switches the filter on. Since setChecked does not fire the
// triggered handler, contents and size are refreshed here.
void TCustomDBPickwindow::FilterRangeChanged()
{
    ReadFilterFromControls();
    if (!FActionFilterActive->isChecked())
        FActionFilterActive->setChecked(true);
    SaveFilterRanges();
    UpdateContentsUsingFilterAndTabs(FFilter);
    FFixedCellSize ? SetWindowSize() : SetMenuSize();
}

void TCustomDBPickwindow::SaveFilterRanges()
{
    TDocWindow* W = ActiveDoc();
    if (!W || W->Closing() || !W->Drawing() || !W->Drawing()->ApplicationData())
        return;
    TApplicationData* Data = W->Drawing()->ApplicationData();
    const TDBPickMenuFilter& F = FFilter;
    // With all four ends empty the key is erased, so no old range comes back at the next loading.
    if (F.PLCInputsAddresses.RangeFrom.isEmpty() && F.PLCInputsAddresses.RangeTo.isEmpty() &&
        F.PLCOutputsAddresses.RangeFrom.isEmpty() && F.PLCOutputsAddresses.RangeTo.isEmpty()) {
        Data->EraseKey(QStringLiteral("LastShowAvail"), QStringLiteral("FilterPLCIORanges"));
        return;
    }
    // The order is component name, inputs from and to, outputs from and to. LoadFilterRanges reads
    // by these positions, and the strict delimiter keeps blanks inside an address from splitting
    // it.
    TStringList L;
    L.SetDelimiter(u';');
    L.SetStrictDelimiter(true);
    L.Add(FDisplayedComponentName);
    L.Add(F.PLCInputsAddresses.RangeFrom);
    L.Add(F.PLCInputsAddresses.RangeTo);
    L.Add(F.PLCOutputsAddresses.RangeFrom);
    L.Add(F.PLCOutputsAddresses.RangeTo);
    Data->WriteString(QStringLiteral("LastShowAvail"), QStringLiteral("FilterPLCIORanges"),
                      L.DelimitedText());
}

// Fewer than five stored fields empty both ranges. Ranges stored for another component switch the
// filter off and leave the ranges in FFilter as they are. Only ranges stored under the displayed
// component name are taken over.
void TCustomDBPickwindow::LoadFilterRanges()
{
    TDocWindow* W = ActiveDoc();
    const TApplicationData* Data = W && W->Drawing() ? W->Drawing()->ApplicationData() : nullptr;
    TStringList L;
    L.SetDelimiter(u';');
    L.SetStrictDelimiter(true);
    if (Data)
        L.SetDelimitedText(Data->ReadString(QStringLiteral("LastShowAvail"),
                                            QStringLiteral("FilterPLCIORanges"), String()));
    if (L.Count() < 5) {
        FFilter.PLCInputsAddresses = FFilter.PLCOutputsAddresses = TAddressesRange{};
    } else if (L[0] != FDisplayedComponentName) {
        FActionFilterActive->setChecked(false);
    } else {
        FFilter.PLCInputsAddresses = {L[1], L[2]};
        FFilter.PLCOutputsAddresses = {L[3], L[4]};
    }
    for (auto [C, V] : {std::pair{FInFrom, FFilter.PLCInputsAddresses.RangeFrom},
                        std::pair{FInTo, FFilter.PLCInputsAddresses.RangeTo},
                        std::pair{FOutFrom, FFilter.PLCOutputsAddresses.RangeFrom},
                        std::pair{FOutTo, FFilter.PLCOutputsAddresses.RangeTo}}) {
        // The edits are set with signals blocked, as otherwise the loading itself would count as
        // typing, switch the filter on and save the ranges again.
        const QSignalBlocker Block(C);
        C->setEditText(V);
    }
}

void TCustomDBPickwindow::TabClick()
{
    // The new tab may show fewer cells than the old one, so the grid returns to its first cell
    // before the counts change.
    FGrid->SetRow(0);
    FGrid->SetCol(0);
    FGrid->SetTopRow(0);
    ReadFilterFromControls();
    UpdateContentsUsingFilterAndTabs(FFilter);
    UpdateFilterToolBar();
    // Remembered so that UpdateTabs can select the same kind again after the next insertion.
    FLastUsedTabPLCIOs = KindOfTab(FMenuTabs->TabIndex());
    FFixedCellSize ? SetWindowSize() : SetMenuSize();
}

bool TCustomDBPickwindow::IsInFilter(TDrawSymbol& S)
{
    if (!S.LibType())
        S.LoadLibType(true);
    // A symbol whose library type cannot be loaded passes, so it remains visible instead of
    // vanishing without a word.
    if (!S.LibType())
        return true;
    const bool AnyPlc = IsPlc(S.SymbolType1()) || IsPlc(S.SymbolType2());
    if (FFilter.PLCIos != ioAll && FSymbols->IsPLCComponent()) {
        const bool IsRef = IsPlcRef(S.SymbolType1()) || IsPlcRef(S.SymbolType2());
        // A reference counts neither as input nor as output. A symbol with pins of both directions
        // counts as both and shows on both tabs, and the tab for the others takes what fits none
        // of the three.
        const bool IsOut = !IsRef && AnyPlc && HasPinWithStatus(S, PlcOutputFilter);
        const bool IsIn = !IsRef && AnyPlc && HasPinWithStatus(S, PlcInputFilter);
        switch (FFilter.PLCIos) {
        case ioInput:
            if (!IsIn)
                return false;
            break;
        case ioOutput:
            if (!IsOut)
                return false;
            break;
        case ioPLCRef:
            if (!IsRef)
                return false;
            break;
        case ioOther:
            if (IsOut || IsIn || IsRef)
                return false;
            break;
        default:
            break;
        }
    }
    // The address test comes on top of the tab and concerns PLC symbols only. One output pin is
    // enough to have the address checked against the output range, even if there are input pins
    // too.
    if (FActionFilterActive->isChecked() && AnyPlc) {
        const String Address = S.PLCIOAddress();
        if (HasPinWithStatus(S, PlcOutputFilter))
            return AddressInRange(Address, FFilter.PLCOutputsAddresses);
        return AddressInRange(Address, FFilter.PLCInputsAddresses);
    }
    return true;
}

void TCustomDBPickwindow::SetVertical(bool Value)
{
    // One direction is fixed at a single cell and the other grows with the symbols. The sizing
    // methods read FVertical to know which one to count in.
    FVertical = Value;
    if (FVertical) {
        FGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        FGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FGrid->SetColCount(1);
    } else {
        FGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        FGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FGrid->SetRowCount(1);
    }
}

// Derives the cell size from the grid's height, the opposite way to SetWindowSize. A grid 120 high
// with the bottom panel hidden gets columns of 120 - 16 = 104, and rows of 104 as well once a
// horizontal scroll bar is needed, otherwise 120.
void TCustomDBPickwindow::SetMenuSize()
{
    const int Client = FGrid->height();
    const int Bottom = FPanelBottom->isHidden() ? 0 : FPanelBottom->sizeHint().height();
    int RowHeight = Client;
    // The column width comes first, because the number of visible columns tested below depends on
    // it.
    FGrid->SetDefaultColWidth(std::max(1, Client - ScrollBarSize - Bottom));
    if (FGrid->VisibleColCount() < FGrid->ColCount() || FGrid->horizontalScrollBar()->isVisible())
        RowHeight -= ScrollBarSize;
    FGrid->SetDefaultRowHeight(std::max(1, RowHeight));
}

// The cells keep FPickMenuSize and the window adapts. Cells of 104 with a scroll bar and without
// the bottom panel need 104 + 16 = 120, which lies within the limits. A docked window cannot size
// itself and gives its parent a minimum height of two pixels more instead.
void TCustomDBPickwindow::SetWindowSize()
{
    FGrid->SetDefaultColWidth(FPickMenuSize);
    int S = FPickMenuSize;
    if (FGrid->horizontalScrollBar()->isVisible() || FGrid->verticalScrollBar()->isVisible())
        S += ScrollBarSize;
    if (!FPanelBottom->isHidden())
        S += FVertical ? FPanelBottom->sizeHint().width() : FPanelBottom->sizeHint().height();
    if (isWindow()) {
        if (FVertical)
            resize(S, height());
        else
            resize(width(), std::clamp(S, minimumHeight(), maximumHeight()));
    } else if (!FUndocking && parentWidget())
        parentWidget()->setMinimumHeight(S + 2);
    // The cells keep their size; the window was sized to them above (its layout catches up
    // later, so the viewport's height is not yet the new one).
    FGrid->SetDefaultRowHeight(FPickMenuSize);
}

// Makes room for the passing symbols, at least three, plus one spare cell, up to 20 pixels less
// than the screen. Five columns of 104 give 6 x 104 = 624 wide. With AEnlargenOnly a window that
// is already larger keeps its size.
void TCustomDBPickwindow::OptimizeMenuWidth(bool AEnlargenOnly)
{
    if (!isWindow())
        return;
    const int N = std::max(3, FSymbols->FilteredCount());
    const QSize Screen = ScreenSize(this);
    if (FVertical) {
        FGrid->SetRowCount(N);
        const int H = std::min((N + 1) * FGrid->DefaultRowHeight(), Screen.height() - 20);
        if (!AEnlargenOnly || height() < H)
            resize(width(), H);
    } else {
        FGrid->SetColCount(N);
        const int W = std::min((N + 1) * FGrid->DefaultColWidth(), Screen.width() - 20);
        if (!AEnlargenOnly || width() < W)
            resize(W, height());
    }
}

void TCustomDBPickwindow::SetMenuPos(int X, int Y)
{
    // An X of zero or less means that no position is asked for, and the window stays where it is.
    if (X <= 0)
        return;
    const QSize Screen = ScreenSize(this);
    // Pulled back so that the right and bottom edges stay on the screen: a window 624 wide asked
    // to X 900 on a screen of 1024 goes to 400.
    X = std::min(X, Screen.width() - width());
    Y = std::min(Y, Screen.height() - height());
    move(X, Y);
}

int TCustomDBPickwindow::GetMaxVisibleCellCount(const QRect& ARect) const
{
    return FVertical ? ARect.height() / (FGrid->DefaultRowHeight() + 1)
                     : ARect.width() / (FGrid->DefaultColWidth() + 1);
}

bool TCustomDBPickwindow::GetSymbol()
{
    // Mouse moves set FCurSymbol too, so before a pick it is taken anew from the selected index.
    FCurSymbol = FSymbols->Item(FSelectedSymbol);
    return FCurSymbol != nullptr;
}

int TCustomDBPickwindow::GetSymbolIndex(int ACol, int ARow)
{
    return FSymbols->GetFilteredIndex(ACol, ARow, FGrid->ColCount());
}

void TCustomDBPickwindow::SetPickmenuSize(int Value)
{
    if (Value == FPickMenuSize)
        return;
    FPickMenuSize = Value;
    SetMenuSize();
}

void TCustomDBPickwindow::SetHighLightSelected(bool Value)
{
    FSymbols->SetHighLightSelected(Value);
    FGrid->viewport()->update();
}

// Has to run before the window is shown, since changing the window flags hides a visible widget.
// The mode set here makes PickCell write the database data onto the taken symbol, and lets Escape
// close the window.
void TCustomDBPickwindow::SetDatabaseMode(bool ADataBaseLoaded)
{
    FUndocking = false;
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint);
    FMenuMode = pm_DB_Multi;
    FDataBaseLoaded = ADataBaseLoaded;
    SetTabsVisible(false);
    FGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    IDocWindowHost* Host = DocWindowHost();
    FGrid->SetColor(Host ? Host->BackgroundColor() : clWhite);
    FSymbols->SetGradient(false);
    SetMenuSize();
}

String TCustomDBPickwindow::OverruleFunctionText(const String& Str1, const String& Str2, Integer)
{
    TDocWindow* W = ActiveDoc();
    if (!W || !W->Drawing() || FSymbols->Count() == 0)
        return String();
    String Result;
    const TDocPages* Pages = W->Drawing()->Pages();
    // Takes the function text of the first placed symbol with this name and sub name, page by
    // page. If that text is empty the search goes on with the next page, because the break ends
    // just the current one.
    for (int p = 0; Pages && p < Pages->Count() && Result.isEmpty(); ++p) {
        const TSymbols* Syms = Pages->Page(p)->Symbols();
        for (int i = 0; Syms && i < Syms->Count(); ++i) {
            const TGdrSymbol* S = Syms->Symbol(i);
            const TSymbolTexts* T = S ? S->SymbolTexts() : nullptr;
            if (!T || T->StringName() != Str1 || T->StringSubName() != Str2)
                continue;
            try {
                Result = T->SymbFunction();
            } catch (...) {
                Result.clear();
            }
            break;
        }
    }
    return Result;
}

String TCustomDBPickwindow::CellHint(int AIndex)
{
    TDrawSymbol* S = FSymbols->Item(AIndex);
    const bool Floating = isWindow();
    if (!S)
        return Floating ? String() : FSymbols->Title();
    const TGdrLibType* Type = S->LibType();
    // Cells other than symbols, and other than lines with component data, get a single text
    // without a bar: function text, else title, else file name. The mouse handler then leaves the
    // status text empty.
    if (S->KvnCmd() != c_Symbol && !(S->KvnCmd() == c_Line && S->HasCompDataList())) {
        if (!IsBlank(S->FunctionText()))
            return S->FunctionText();
        if (Type && !IsBlank(Type->Title()))
            return Type->Title();
        return GetFileNamePart(0, S->LibName());
    }
    String First = Type ? Type->Title() : String();
    if (!First.isEmpty() && S->State() != 0)
        First = NetFormat(QStringLiteral("%s\r\n%s %d: %s"),
                          {First, GetLanguageText(2512), S->State(), S->GetStateTitle(S->State())});
    if (First.isEmpty())
        First = !IsBlank(S->LibName()) ? GetFileNamePart(0, S->LibName())
                : Floating             ? String()
                                       : FSymbols->Title();
    QStringList Lines{First};
    String Title = S->Title();
    // The database is asked only when the symbol has no title of its own. FindDBArticle comes last
    // in the condition, as the description read next belongs to the article it has found.
    if (IsBlank(Title) && kvndbdlg::IsDatabaseLibraryLoaded() && !IsBlank(S->Article()) &&
        kvndbdlg::FindDBArticle(S->Article()) > 0)
        Title = kvndbdlg::GetDescriptionVal();
    // A cell with a sub name shows the function text of its placed counterpart in the drawing, not
    // the text stored in the cell.
    const String Func = !IsBlank(S->SubName())
                            ? OverruleFunctionText(S->Name(), S->SubName(), S->MainGroupIndex())
                            : S->FunctionText();
    for (const String& L : {Title, S->TypeText(), S->Article(), Func})
        if (!IsBlank(L))
            Lines << L;
    TDocWindow* W = ActiveDoc();
    if (W && W->CurPage() && W->CurPage()->PageType() == pt_GroundPlane &&
        !IsBlank(S->HeightText()))
        Lines << GetLanguageText(1830) + QStringLiteral(": ") + S->HeightText();
    String Tip = Lines.join(u'\r');
    TDefsObject* D = Defs();
    // A cell with a data or state button gets no tool tip when the automatic pop-up is set and
    // highlighting is off. The cell under the mouse becomes the selected one at the same time; the
    // status text remains.
    if (D && D->PickMenuAutoPop() && !FSymbols->HighLightSelected() &&
        (S->DataButton() || S->StateButton())) {
        Tip.clear();
        FSelectedSymbol = AIndex;
    }
    // The same lines serve twice, parted by returns for the tool tip and by commas for the status
    // text: "Relay\rK1|Relay,K1". The bar is present even when the tip is empty.
    return Tip + u'|' + Lines.join(u',');
}

// Takes one cell, or with Ctrl or "select all" every cell of the row as one group. A grid with a
// single column and cells with OR indexes always go the single way.
void TCustomDBPickwindow::Click()
{
    const bool Single =
        (!FSelectAllSelected && !FCtrlPressed) || FGrid->ColCount() < 2 || FSymbols->AnyOrIndexes();
    if (Single) {
        if (PickCell(false) && FSymbols->IsMecTerminals())
            if (TDocWindow* W = ActiveDoc())
                if (TGdrSymbol* S = W->CurrentSymbol())
                    MakeMechanicalTerminal(*S, false);
        return;
    }
    TDocWindow* W = ActiveDoc();
    if (!W)
        return;
    auto Together = std::make_unique<TSymbols>();
    for (int Col = 0; Col < FGrid->ColCount(); ++Col) {
        FGrid->SetCol(Col);
        FSelectedSymbol = GetSymbolIndex(Col, 0);
        // PickCell clears FCanSelect at each call, so it has to be armed again for each column.
        FCanSelect = true;
        if (!PickCell(true))
            continue;
        if (TGdrSymbol* S = W->CurrentSymbol()) {
            // The count is still zero for the first terminal, so that one keeps its visible name
            // and the following ones have theirs hidden.
            if (FSymbols->IsMecTerminals())
                MakeMechanicalTerminal(*S, Together->Count() > 0);
            // A copy is kept because the next PickCell gives the document another current symbol.
            // The group owns the copies and is handed over as a whole to the placing procedure.
            Together->Add(S->Copy());
        }
    }
    if (PlaceMultiProc())
        PlaceMultiProc()(*W, std::move(Together));
    FSelectAllSelected = false;
}

// Has the document take the selected cell and returns whether it did. In a multiple pick, Click
// calls this once per column and collects the current symbol after each call.
bool TCustomDBPickwindow::PickCell(bool AMulti)
{
    if (!FCanSelect)
        return false;
    // Cleared before anything else happens, so one press or key gives one pick even if the click
    // is reported again.
    FCanSelect = false;
    if (DocPanningMode())
        SetDocPanningMode(false);
    TDocWindow* W = ActiveDoc();
    // Without a usable symbol or document window nothing is taken, but OnPick is still told the
    // index, which may be -1.
    if (!GetSymbol() || !FCurSymbol->LibType() || !W) {
        if (OnPick)
            OnPick(this, FSelectedSymbol);
        return false;
    }
    TDrawSymbol& D = *FCurSymbol;
    if (FFromStatePopup)
        D.SetState(FState);
    if (!IsDBPickWindowVisible())
        W->ChangeCommand(D.KvnCmd(), false);
    bool Taken = false, RecordLoaded = false;
    switch (D.KvnCmd()) {
    case c_Symbol: {
        const bool Mechanical = W->CurPage() && W->CurPage()->PageType() == pt_GroundPlane;
        // On a mechanical page a height that can be parsed goes into the host's third origin box;
        // the first two are read and written back unchanged.
        if (Mechanical && !IsBlank(D.HeightText()))
            if (Integer H = 0; ParseLengthText(D.HeightText(), H))
                if (IDocWindowHost* Host = DocWindowHost()) {
                    String X, Y, Z;
                    Host->GetOriginBoxes(X, Y, Z);
                    Host->SetOriginBoxes(X, Y, D.HeightText());
                }
        // With Ctrl in the plain pick menu the library name goes to the host's service instead.
        // Taken stays false, so this counts as no pick for the caller.
        if (FMenuMode == pm_PickMenu && FCtrlPressed && !AMulti) {
            if (HostServices().GetPickMenuDBSymbol)
                HostServices().GetPickMenuDBSymbol(D.LibName());
            W->setFocus();
            break;
        }
        String Article = D.Article();
        // An entry chosen in the data pop-up brings its own article, which replaces that of the
        // cell. The index is checked against the list before use.
        if (FFromDataPopup && FDataIndex >= 0 && FDataIndex < int(D.CompDataList().size()))
            Article = D.CompDataList()[size_t(FDataIndex)]->Article();
        if (FMenuMode == pm_PickMenu && !IsBlank(Article) && kvndbdlg::FindDBArticle(Article) > 0) {
            kvndbdlg::GetFieldValues();
            RecordLoaded = true;
            // If the host inserts a sub-drawing for the article, that takes the place of the
            // symbol and the symbol itself is not taken.
            if (HostServices().InsertArticleSubDrawing &&
                HostServices().InsertArticleSubDrawing(Article))
                break;
        }
        const QPoint Cursor = QCursor::pos();
        W->GetPickMenuSymbol(Cursor.x(), Cursor.y(), RecordLoaded || FDataBaseLoaded,
                             FMenuMode == pm_DB_Multi, D.State(), D.LibType());
        W->setFocus();
        Taken = true;
        break;
    }
    case c_Line:
        W->GetPickMenuLine();
        Taken = true;
        break;
    case c_Text:
        W->GetPickMenuText();
        Taken = true;
        break;
    case c_Arc:
        W->GetPickMenuArc();
        Taken = true;
        break;
    default:
        break;
    }
    bool Placed = false;
    // In database mode the symbol that the document has just taken receives the cell's data.
    // Values meaning "not given", such as st_None and rt_Unchanged, leave what the library symbol
    // brought along.
    if (FMenuMode == pm_DB_Multi && Taken)
        if (TGdrSymbol* S = W->CurrentSymbol()) {
            S->GetDBPinNameSection(D.PinNames(), 1, true, true, false);
            if (D.SymbolType1() != st_None &&
                (D.SymbolType1() != S->SymbolType1() || D.SymbolType2() != S->SymbolType2()))
                S->SetSymbolType(D.SymbolType1(), D.SymbolType2());
            if (D.RefType() != rt_Unchanged)
                S->SetReferenceType(D.RefType(), false);
            S->SetMainGroupIndex(D.MainGroupIndex());
            if (S->IsTerminal())
                S->SetSubGroupIndex(D.SubGroupIndex());
            if (TSymbolTexts* T = S->SymbolTexts()) {
                T->SetName(D.Name());
                T->SetStringNameSubName(D.SubName());
                // The text gets a copy of its own, so the cell keeps its reference ID and can be
                // picked again.
                if (D.ReferenceID())
                    T->SetReferenceID(D.ReferenceID()->Copy());
                if (HostServices().ShowSymbolName)
                    HostServices().ShowSymbolName(T->StringNameSubName());
                T->SetArticle(D.Article());
                T->SetSymbType(D.TypeText());
                // With a sub name the function text always comes from the placed counterpart, even
                // if that gives an empty one. Otherwise the cell's text fills in only where the
                // symbol has none.
                if (!IsBlank(D.SubName()))
                    T->SetSymbFunction(
                        OverruleFunctionText(D.Name(), D.SubName(), D.MainGroupIndex()));
                else if (!IsBlank(D.FunctionText()) && IsBlank(T->SymbFunction()))
                    T->SetSymbFunction(D.FunctionText());
                // Values of the database record replace those of the cell just written, but empty
                // fields do not. If the record has no article, its alternative article is tried
                // before the cell's is kept.
                if (FDataBaseLoaded && kvndbdlg::FindDBArticle(D.Article()) > 0) {
                    kvndbdlg::GetFieldValues();
                    if (const String V = kvndbdlg::GetTypeVal(); !V.isEmpty())
                        T->SetSymbType(V);
                    String A = kvndbdlg::GetArticleVal();
                    if (A.isEmpty())
                        A = kvndbdlg::GetAltArticleVal();
                    if (!A.isEmpty())
                        T->SetArticle(A);
                    if (const String V = kvndbdlg::GetFunctionVal(); !V.isEmpty())
                        T->SetSymbFunction(V);
                }
            }
            // The result is set in any case, whereas only a modal window is closed by the pick. A
            // window that is not modal stays open for the next one.
            setResult(QDialog::Accepted);
            if (isModal())
                accept();
            Placed = true;
        }
    // Called after the texts are written, so a handler that looks at the current symbol finds it
    // complete.
    if (OnPick)
        OnPick(this, FSelectedSymbol);
    return Placed || Taken;
}

// Lists all symbols by their index in FSymbols, including hidden ones and those the filter keeps
// back.
String TCustomDBPickwindow::ToString() const
{
    String Out;
    QXmlStreamWriter X(&Out);
    X.writeStartDocument();
    X.writeStartElement(QStringLiteral("ShowAvailable"));
    for (int i = 0; i < FSymbols->Count(); ++i) {
        const TDrawSymbol* S = FSymbols->Item(i);
        X.writeStartElement(QStringLiteral("Symbol"));
        X.writeAttribute(QStringLiteral("LibName"), S->LibName());
        X.writeAttribute(QStringLiteral("PinNames"), S->PinNames());
        X.writeAttribute(QStringLiteral("OrIndex"), QString::number(S->OrIndex()));
        X.writeAttribute(QStringLiteral("State"), QString::number(S->State()));
        X.writeAttribute(QStringLiteral("Caption"), S->Caption());
        X.writeAttribute(QStringLiteral("SubName"), S->SubName());
        X.writeEndElement();
    }
    X.writeEndElement();
    X.writeEndDocument();
    return Out;
}

// ---- TDBPickWindow

TDBPickWindow::TDBPickWindow(QWidget* AOwner) : TCustomDBPickwindow(AOwner)
{
    FToolBarBottom->setVisible(true);
    FPanelBottom->setVisible(true);
}

// Adds one article's symbols to those already in the window; Clear has to come first when another
// component is to be shown. The caption gets the component name of the latest call and each
// article once.
void TDBPickWindow::InsertDBPickMenu(const TStringList& LibNames, const TStrings* ANames,
                                     const String& PinNames, Integer GroupIndex,
                                     Integer SubGroupIndex, TObjectRefID* ARefID,
                                     const String& AName, const String& AArticle,
                                     const String& AType, const String& AFunction,
                                     const TSymbols* PLCRefs, bool IsMecTerminals,
                                     const TStrings* Articles)
{
    if (ARefID) {
        TDocWindow* W = ActiveDoc();
        // The reference syntax comes from the active drawing, and the default syntax serves when
        // there is no drawing.
        const TReferenceIDs* Store = W && W->Drawing() ? W->Drawing()->ReferenceIDs() : nullptr;
        FDisplayedComponentName = ARefID->GetTotalRefName(
            AName, QStringLiteral("FLN"), Store ? Store->Syntax() : DefaultRefIDSyntax());
    } else
        FDisplayedComponentName = AName;
    if (FDisplayedArticles.IndexOf(AArticle) < 0)
        FDisplayedArticles.Add(AArticle);
    UpdateCaption();
    // The library names go in first, followed by the sub names and pin names that belong to them.
    InsertLibNames(LibNames, GroupIndex, SubGroupIndex, ARefID, AName, AArticle, AType, AFunction,
                   IsMecTerminals, Articles);
    FSymbols->InsertSubNames(ANames);
    FSymbols->InsertPinNames(PinNames, PLCRefs);
    AfterInsert();
}

void TDBPickWindow::AfterInsert()
{
    // The ranges come first: the component name is known by now, so the stored ranges can be
    // matched to it. UpdateTabs then reads the filter back from the edits filled here.
    LoadFilterRanges();
    UpdateTabs();
    UpdateFilterToolBar();
    if (!FFixedCellSize)
        SetMenuSize();
}

void TDBPickWindow::PrepareOpen(int X, int Y, int AIndex)
{
    // A window that keeps its own position and size is left alone; other separate windows are
    // sized to their contents first and then moved, since SetMenuPos needs the final size.
    if (isWindow() && FStoreRectKind != tkPosAndSize) {
        OptimizeMenuWidth(false);
        SetWindowSize();
        SetMenuPos(X, Y);
    }
    SetHighLightSelected(true);
    const int Passing = FSymbols->FilteredCount();
    // The index is brought into the range of the passing cells: 7 with five cells becomes 4, a
    // negative one becomes 0, and with no cells at all it ends as -1.
    AIndex = std::max(0, AIndex);
    if (AIndex >= Passing)
        AIndex = Passing - 1;
    FGrid->SetRow(0);
    if (AIndex < FGrid->ColCount() && AIndex != -1)
        FGrid->SetCol(AIndex);
    FSelectedSymbol = AIndex;
}

void TDBPickWindow::DoOpenDBPickMenu(int X, int Y, int AIndex)
{
    PrepareOpen(X, Y, AIndex);
    if (isHidden()) {
        // The window opens without taking the keyboard focus from the window in use.
        setAttribute(Qt::WA_ShowWithoutActivating);
        show();
    }
    if (QWidget* P = parentWidget(); P && !isWindow()) {
        // A docked window needs a parent at least 20 pixels higher than itself, and then takes
        // over the parent's width.
        if (P->height() < height() + 20)
            P->resize(P->width(), height() + 20);
        resize(P->width(), height());
    }
}

int TDBPickWindow::DoExecuteDBPickMenuModal(int X, int Y, int AIndex)
{
    // With the fixed cell size set, a later resize of the window no longer recalculates the cells.
    // It has to be set before the window is sized.
    FPickMenuSize = 104;
    FFixedCellSize = true;
    PrepareOpen(X, Y, AIndex);
    FGrid->setFocus();
    OptimizeMenuWidth(false);
    SetWindowSize();
    const QSize Screen = ScreenSize(this);
    if (x() + width() > Screen.width())
        move(Screen.width() / 2 - width() / 2, y());
    const int R = exec();
    // The selected index is returned after an accepted pick only; every other way of closing gives
    // -1.
    const int Result = R == QDialog::Accepted ? FSelectedSymbol : -1;
    ProcessMessagesGuarded();
    return Result;
}

// ---- TDBMultiPickWindow

TDBMultiPickWindow::TDBMultiPickWindow(QWidget* AOwner) : TDBPickWindow(AOwner) {}

// Makes one cell per pin-name section of a library symbol and runs the window modally. Result
// becomes true only when a cell was picked, and stays false without a library type.
void TDBMultiPickWindow::Execute(TSymbolType ASymbolType2, Integer GroupIndex, int Y, bool DataBase,
                                 int X, TGdrLibType* ALibType, bool& Result,
                                 TSymbolType ASymbolType1, const String& AArticle)
{
    Result = false;
    SetDatabaseMode(DataBase);
    if (!ALibType)
        return;
    // Sections are numbered from 1 and end at the first one without pin names. The cell is added
    // before the break, so that empty section gets one as well: two filled sections give three
    // cells.
    for (int Section = 1;; ++Section) {
        TNameStringList* Pins = nullptr;
        ALibType->GetPinNameSection(Section, Pins);
        bool Has = false;
        String Text;
        for (int i = 0; Pins && i < Pins->Count(); ++i)
            Has = Has || !IsBlank((*Pins)[i]);
        // Joined with a comma after each name, the last one included: A1 and A2 give "A1,A2,".
        for (int i = 0; Has && i < Pins->Count(); ++i)
            Text += (*Pins)[i] + u',';
        // Each call hands out a list that belongs to the caller, so it is deleted in every round,
        // also in the last one.
        delete Pins;
        TDrawSymbol* S = FSymbols->AddSymbol(ALibType, ALibType->LibName(), String());
        S->SetPinNames(Text);
        S->SetMainGroupIndex(GroupIndex);
        S->SetSubGroupIndex(0);
        if (DataBase) {
            S->SetSymbolType1(ASymbolType1);
            S->SetSymbolType2(ASymbolType2);
            S->SetArticle(AArticle);
        }
        if (!Has)
            break;
    }
    OptimizeMenuWidth(false);
    SetWindowSize();
    SetMenuPos(X, Y);
    AfterInsert();
    Result = exec() == QDialog::Accepted;
    ProcessMessagesGuarded();
}

// ---- TDBFloatingDBPickWindow

TDBFloatingDBPickWindow::TDBFloatingDBPickWindow(QWidget* AOwner) : TDBPickWindow(AOwner)
{
    // This value makes the base class store the placement on resizing and on losing focus, and
    // keeps PrepareOpen from moving or sizing the window.
    FStoreRectKind = tkPosAndSize;
}

TDBFloatingDBPickWindow::~TDBFloatingDBPickWindow()
{
    SavePlacement();
    // The pointer would empty itself only in the base destructor. Clearing it here keeps
    // FloatingDBPickWindow from handing out a window that is half destroyed. Another window
    // registered meanwhile is not touched.
    if (FloatingWindow() == this)
        FloatingWindow() = nullptr;
}

void TDBFloatingDBPickWindow::FilterOff()
{
    FActionFilterActive->setChecked(false);
}

// Docked is the answer when there is no settings file and when the file has no entry yet.
bool TDBFloatingDBPickWindow::LoadDockedInAvListWin()
{
    const String File = FormsIniFileName();
    if (File.isEmpty())
        return true;
    TIniFile Ini(File);
    return Ini.ReadBool(QString::fromLatin1(FloatingSection), QStringLiteral("DockedInAvListWin"),
                        true);
}

void TDBFloatingDBPickWindow::SaveDockedInAvListWin(bool ADocked)
{
    const String File = FormsIniFileName();
    if (File.isEmpty())
        return;
    try {
        TIniFile Ini(File);
        Ini.WriteBool(QString::fromLatin1(FloatingSection), QStringLiteral("DockedInAvListWin"),
                      ADocked);
    } catch (...) {
        // Losing the docking place must not stop the program.
    }
}

// Gives the window itself while it floats, and the top-level window around it while it is docked.
QWidget* TDBFloatingDBPickWindow::OuterHost() const
{
    QWidget* W = const_cast<TDBFloatingDBPickWindow*>(this);
    return W->window();
}

void TDBFloatingDBPickWindow::MakeVisible()
{
    // Rolling out depends on the tool panel setting, but a tool panel that is the direct parent is
    // made visible in either case.
    TDefsObject* D = Defs();
    if (D && D->ToolPanelsOn())
        RollOutHostToolPanel(this);
    if (QWidget* P = parentWidget(); P && qobject_cast<TAdvToolPanel*>(P))
        P->setVisible(true);
}

void TDBFloatingDBPickWindow::StorePlacement()
{
    // A docked position is ignored, so the last undocked rectangle is kept.
    if (!isWindow())
        return;
    const QRect G = frameGeometry();
    // QRect's right and bottom name the last pixel inside, while TRect takes the edge behind it:
    // left 100 and width 300 give 399 and 400.
    FloatingRect() = TRect{G.left(), G.top(), G.right() + 1, G.bottom() + 1};
}

void TDBFloatingDBPickWindow::LoadPlacement()
{
    TLastRects::LoadFormRect(this, tkPosAndSize, QString::fromLatin1(FloatingSection));
}

// Writes the remembered rectangle and not the present geometry, so closing the window while docked
// does not lose its place on the screen.
void TDBFloatingDBPickWindow::SavePlacement()
{
    TLastRects::SaveFormRect(this, tkPosAndSize, QString::fromLatin1(FloatingSection),
                             FloatingRect(), 0);
}

void TDBFloatingDBPickWindow::DockingEnded()
{
    StorePlacement();
    bool InAvail = false;
    // Looks through all parents, as the list window may lie several levels up. It is known by its
    // class name or by a property set on it.
    for (QWidget* P = parentWidget(); P; P = P->parentWidget())
        if (P->inherits("TAvailListWindow") || P->property("mrlAvailListWindow").toBool()) {
            InAvail = true;
            break;
        }
    SaveDockedInAvListWin(InAvail);
}

// ---- unit routines

TDBPickWindow* CurrentDBPickWindow()
{
    return CurrentWindow().data();
}

TDBFloatingDBPickWindow* FloatingDBPickWindow()
{
    return FloatingWindow().data();
}

TDBFloatingDBPickWindow* GetFloatingDBPickWindow()
{
    // Made at the first call and kept afterwards. SetDatabaseMode sets window flags of its own, so
    // the tool window flags must follow it, and the pretext must be set before UpdateCaption. The
    // window is not shown here.
    if (!FloatingWindow()) {
        auto* W = new TDBFloatingDBPickWindow(nullptr);
        FloatingWindow() = W;
        W->SetPickmenuSize(74);
        W->SetDatabaseMode(true);
        W->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
        W->setObjectName(QString::fromLatin1(FloatingSection));
        W->SetCaptionPretext(GetLanguageText(3080));
        W->UpdateCaption();
        W->LoadPlacement();
    }
    return FloatingWindow();
}

// Concerns the current pick window only; an open floating window does not count.
bool IsDBPickWindowVisible()
{
    return CurrentWindow() && CurrentWindow()->isVisible();
}

namespace {

// A replaced window goes once nothing runs in it any more.
void ReplaceCurrent(TDBPickWindow* AWindow)
{
    if (TDBPickWindow* Old = CurrentWindow(); Old && Old != AWindow)
        Old->deleteLater();
    CurrentWindow() = AWindow;
}

} // namespace

// Makes an empty window the current one without showing it; the caller inserts the symbols and
// opens it.
void CreateDBPickWindow(bool ADataBaseLoaded)
{
    auto* W = new TDBPickWindow(nullptr);
    W->SetPickmenuSize(78);
    W->SetDatabaseMode(ADataBaseLoaded);
    ReplaceCurrent(W);
}

void ShowDBPickMenu(int X, int Y, const String& DBSymbolString, const String& PinNames,
                    Integer GroupIndex, Integer SubGroupIndex, TObjectRefID* ARefID,
                    const String& AName, const String& AArticle, const String& AType,
                    const String& AFunction, bool DataBaseLoaded, TOnPickMenuPick OnPick)
{
    TStringList Names, SubNames;
    ParseDBSectionString(DBSymbolString, &Names, &SubNames);
    CreateDBPickWindow(DataBaseLoaded);
    TDBPickWindow* W = CurrentWindow();
    W->InsertDBPickMenu(Names, &SubNames, PinNames, GroupIndex, SubGroupIndex, ARefID, AName,
                        AArticle, AType, AFunction, nullptr, false, nullptr);
    // Set before the modal run, since the pick happens during it. The index returned by the run is
    // not passed on, so the caller learns of the pick through this handler alone.
    W->OnPick = std::move(OnPick);
    W->DoExecuteDBPickMenuModal(X, Y, 0);
}

bool PickMultiSymbolSection(int X, int Y, TGdrLibType* ALibType, TSymbolType ASymbolType1,
                            TSymbolType ASymbolType2, Integer GroupIndex, bool DataBase,
                            const String& AArticle)
{
    auto W = std::make_unique<TDBMultiPickWindow>(nullptr);
    W->SetPickmenuSize(64);
    // The window is registered as the current one for the time of the run, so
    // IsDBPickWindowVisible reports it. Any earlier current window is given up for deletion.
    ReplaceCurrent(W.get());
    bool Result = false;
    W->Execute(ASymbolType2, GroupIndex, Y, DataBase, X, ALibType, Result, ASymbolType1, AArticle);
    // Execute has returned, so nothing runs in the window any more and it can be deleted at once.
    W.reset();
    CurrentWindow() = nullptr;
    return Result;
}

void FreeDBPickWindows()
{
    // Deletes at once and needs no event loop, so it must not be called from a handler running
    // inside one of these windows. Windows that do not exist are null here, which delete accepts.
    delete CurrentWindow().data();
    CurrentWindow() = nullptr;
    delete FloatingWindow().data();
    FloatingWindow() = nullptr;
}
