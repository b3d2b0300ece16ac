/*
 * Shows the result lines of a check in a tool window beside the drawing and takes the user to the
 * object behind a line. ShowDesignCheckWindow runs the check or takes a ready list, and puts the
 * lines into a new window or hands over to a matching open one; RefreshBtnClick repeats the check
 * through RunCheck. TDesignCheckLines holds text and object of each line, with an index from
 * object to rows. The drawing's removal events use that index to cut a line loose before its
 * pointer can go stale. Window, host hooks, printer and bounds are function-local statics, so
 * there is at most one registered window at a time.
 */
#include "connectivity/gui/DesignCheckWindow.h"

#include "connectivity/NetText.h"
#include "connectivity/NetgenList.h"
#include "connectivity/TidyUp.h"
#include "connectivity/gui/DesignCheckOptionsDialog.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/DrawingEvents.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "editing/Commands.h"
#include "editing/MainUndoList.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/Gui.h"
#include "foundation/gui/UiHelpers.h"
#include "model/Line.h"
#include "platform/rtl/Classes.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QPalette>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr Word txReportErrors = 904;
constexpr Word txSave = 1084;
constexpr Word txPrint = 1085;
constexpr Word txRefresh = 1129;
constexpr Word txOptions = 1960;
constexpr Word txNothingCaption = 1159;
constexpr Word txNothingFound = 1222;
constexpr Word txNetListOk = 1511;
constexpr Word txNetAtPoint = 1482;
constexpr Word txSaveFilter = 1945;
constexpr Word txProgress = 4046;
constexpr Word txEntries = 2912;
constexpr Word txNotChecked = 4023;
constexpr Word txPressRefresh = 4024;
constexpr Word txStopped = 63500;
constexpr Word txTidyUpTitle = 64350;
// Put in front of the stored text when a line's object is gone. The list hides the mark and grays
// the line instead, while saving and printing use the stored text and so show it.
const String GoneMark = QStringLiteral("***");

// The check with the main window's progress display, which a stopped run ends too.
bool CheckOnDemand(TDrawing* ADrawing, const TDesignCheckOptions& AOptions, TStringList* AList,
                   int& ACount, bool& AAborted, std::unique_ptr<TTidyUp>& ATidyUp)
{
    const bool Found = DoDesignCheck(ADrawing, AOptions, AList, ACount, DesignCheckProgress(),
                                     &AAborted, &ATidyUp);
    if (AAborted) {
        bool Abort = false;
        // 100000 is the end position, for which DesignCheckProgress passes an empty text. The
        // answer goes into a local variable, so AAborted stays true for the caller.
        DesignCheckProgress()(100000, Abort, String());
    }
    return Found;
}

// A QPointer turns null by itself when the window is destroyed, whether by closing or by its
// parent. DesignCheckWindow can therefore be tested at any time.
QPointer<TDesignCheckWindow>& TheWindow()
{
    static QPointer<TDesignCheckWindow> window;
    return window;
}

// Starts with empty hooks, so each use tests its hook before calling it.
TDesignCheckHost& Host()
{
    static TDesignCheckHost host;
    return host;
}

TResultListPrinter& Printer()
{
    static TResultListPrinter printer;
    return printer;
}

// Written by the window's destructor and read when the next window is shown.
TFormBounds& Bounds()
{
    static TFormBounds bounds;
    return bounds;
}

// For these types the lines come from the caller. There is no check to repeat, so they get no
// refresh button and RunCheck has no case for them.
bool HasReadyList(TDcCheckType AType)
{
    return AType == dc_ErrorList || AType == dc_RelayWithSameNames;
}

void Information(const String& ACaption, const String& AText)
{
    MessageDlgOk(ACaption, AText, 2);
}

// Undo and redo of the tidy-up both exchange the pages' line work with the one it holds.
class TTidyUpCommand : public TUndoableCommand {
public:
    explicit TTidyUpCommand(std::unique_ptr<TTidyUp> ATidyUp) : FTidyUp(std::move(ATidyUp)) {}
    void Undo() override { FTidyUp->Exchange(); }
    void Redo() override { FTidyUp->Exchange(); }

private:
    std::unique_ptr<TTidyUp> FTidyUp;
};

// The tidy-up becomes one step of the owner's history; the objects older steps name wait in it.
void DrawingTidied(TDocWindow* AOwner, std::unique_ptr<TTidyUp> ATidyUp)
{
    // The usual case of a check that tidied nothing ends here, without marking the file as
    // changed.
    if (!AOwner || !ATidyUp)
        return;
    // The selection names objects that left the pages.
    AOwner->ClearSelectStatus(true);
    AOwner->FileHasChanged();
    // Without a history the tidy-up object is freed on return and the tidied drawing stays as it
    // is.
    if (TMainUndoList* history = AOwner->MainUndoList()) {
        // The command is wrapped in a list of its own, so the history sees a single step. The
        // title is set before the step is added, as it applies to the next one.
        auto* step = new TUndoList(0);
        step->AddUndoItem(uf_Command, nullptr, new TTidyUpCommand(std::move(ATidyUp)), nullptr);
        history->SetNextTitle(txTidyUpTitle, 0, T3DLongPoint{}, String());
        history->AddUndoItem(uf_List, nullptr, step, nullptr);
    }
    AOwner->Redraw();
}

} // namespace

// ---- the lines

int TDesignCheckLines::rowCount(const QModelIndex& AParent) const
{
    // A flat list: only the invalid root has rows. Any other answer for a valid parent would make
    // it look like a tree.
    return AParent.isValid() ? 0 : int(FLines.size());
}

QVariant TDesignCheckLines::data(const QModelIndex& AIndex, int ARole) const
{
    if (!AIndex.isValid() || AIndex.row() >= int(FLines.size()))
        return {};
    const String& text = FLines[std::size_t(AIndex.row())].Text;
    // The mark is the only sign that a line is dead, so display text and color both derive from
    // it: "***Pin 3" is shown as "Pin 3" in the disabled text color.
    const bool gone = text.startsWith(GoneMark);
    switch (ARole) {
    case Qt::DisplayRole:
        return gone ? text.mid(GoneMark.size()) : text;
    case Qt::ForegroundRole:
        if (gone)
            return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    default:
        return {};
    }
}

// Has to run after every change that adds, removes or shifts lines, since it stores row numbers.
// One object can have several lines: if it stands in rows 0 and 3, its entry is {0, 3}. Lines
// without an object are left out.
void TDesignCheckLines::Index()
{
    FRows.clear();
    for (std::size_t i = 0; i < FLines.size(); ++i)
        if (FLines[i].Object)
            FRows[FLines[i].Object].push_back(int(i));
}

// Copies text and object pointer of each entry, so the list may be gone afterwards, as the local
// one in ShowDesignCheckWindow is. The objects are not owned. A null list empties the model.
void TDesignCheckLines::SetLines(const TStringList* AList)
{
    beginResetModel();
    FLines.clear();
    for (int i = 0; AList && i < AList->Count(); ++i)
        FLines.push_back({AList->Strings(i), AList->Objects(i)});
    // Before the end of the reset, so that the index already fits when the views react to it.
    Index();
    endResetModel();
}

// ARow may run from 0 to the line count. The new line has no object, so selecting it leads
// nowhere. All rows behind it move by one, hence the new index and the full reset.
void TDesignCheckLines::Insert(int ARow, const String& AText)
{
    beginResetModel();
    FLines.insert(FLines.begin() + ARow, TLine{AText, nullptr});
    Index();
    endResetModel();
}

void TDesignCheckLines::Clear()
{
    SetLines(nullptr);
}

// Uses AObject only as a key and never reads it, so it may be called for an object that is already
// destroyed. The rows stay in place, which keeps the row numbers of all other objects right.
void TDesignCheckLines::Drop(const TObject* AObject)
{
    const auto it = FRows.find(AObject);
    if (it == FRows.end())
        return;
    for (int row : it->second) {
        TLine& line = FLines[std::size_t(row)];
        line.Object = nullptr;
        line.Text = GoneMark + line.Text;
        emit dataChanged(index(row), index(row));
    }
    // Without its entry a second call finds nothing, so the mark is never put on twice.
    FRows.erase(it);
}

void TDesignCheckLines::DropAllBut(const std::unordered_map<const TObject*, bool>& ALive)
{
    // The objects are collected first because Drop erases from FRows, which would break the loop
    // running over it.
    std::vector<const TObject*> gone;
    for (const auto& [object, rows] : FRows)
        if (!ALive.count(object))
            gone.push_back(object);
    for (const TObject* object : gone)
        Drop(object);
}

// ---- the window

TDesignCheckWindow::TDesignCheckWindow(TDocWindow* AOwner, TDrawing* ADrawing,
                                       TDcCheckType ACheckType)
    : QWidget(AOwner, Qt::Tool | Qt::WindowStaysOnTopHint), FOwner(AOwner), FDrawing(ADrawing),
      FCheckType(ACheckType), FLines(new TDesignCheckLines(this))
{
    setObjectName(QStringLiteral("DesignCheckWindow"));
    // Closing destroys the window, which empties TheWindow, unbinds the events and stores the
    // bounds.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar = new QToolBar(this);
    TGui* gui = Gui();
    const auto icon = [gui](int AIndex) { return gui ? gui->Icon(AIndex, false) : QIcon(); };
    SaveBtn = ToolBar->addAction(icon(2), GetLanguageText(txSave), this,
                                 &TDesignCheckWindow::SaveBtnClick);
    PrintBtn = ToolBar->addAction(icon(4), GetLanguageText(txPrint), this,
                                  &TDesignCheckWindow::PrintBtnClick);
    ToolBar->addSeparator();
    RefreshBtn = ToolBar->addAction(icon(76), GetLanguageText(txRefresh), this,
                                    &TDesignCheckWindow::RefreshBtnClick);
    ToolBar->addSeparator();
    OptionsBtn = ToolBar->addAction(icon(51), GetLanguageText(txOptions), this,
                                    &TDesignCheckWindow::OptionsBtnClick);
    // Hidden until a printer is set; SetResultListPrinter updates the button of a window that is
    // already open.
    PrintBtn->setVisible(bool(Printer()));
    OptionsBtn->setVisible(ACheckType == dc_DesignCheck);
    RefreshBtn->setVisible(!HasReadyList(ACheckType));
    if (gui)
        gui->ThemeToolBar(ToolBar);
    layout->addWidget(ToolBar);

    ErrorList = new QListView(this);
    ErrorList->setObjectName(QStringLiteral("ErrorList"));
    ErrorList->setModel(FLines);
    // Lets the view take the height of one row for all, which counts with long error lists.
    ErrorList->setUniformItemSizes(true);
    ErrorList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Return and Enter are caught in eventFilter before the list handles them.
    ErrorList->installEventFilter(this);
    // A single click shows the object but leaves the keyboard focus in the list; a double click
    // moves it to the drawing.
    connect(ErrorList, &QListView::clicked, this, [this] { GotoSelected(false); });
    connect(ErrorList, &QListView::doubleClicked, this, [this] { GotoSelected(true); });
    layout->addWidget(ErrorList, 1);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    layout->addWidget(StatusBar);
    resize(560, 320);
    Subscribe(true);
    if (FOwner) {
        FOwner->OnMDIActivateMC()->Include({this, &TDesignCheckWindow::OwnerActivated});
        FOwner->OnMDIDeactivateMC()->Include({this, &TDesignCheckWindow::OwnerDeactivated});
    }
}

TDesignCheckWindow::~TDesignCheckWindow()
{
    // Takes back the bindings of the constructor, so that neither drawing nor owner calls into a
    // destroyed window.
    Subscribe(false);
    // A closing document window frees its event lists first.
    if (FOwner && FOwner->OnMDIActivateMC()) {
        FOwner->OnMDIActivateMC()->Exclude({this, &TDesignCheckWindow::OwnerActivated});
        FOwner->OnMDIDeactivateMC()->Exclude({this, &TDesignCheckWindow::OwnerDeactivated});
    }
    SaveFormBounds(this, Bounds());
    if (Host().DrawingNeedsRepaint)
        Host().DrawingNeedsRepaint();
}

// Binds or unbinds with the same code, so the two sets of events cannot drift apart. Exclude gets
// a handler made from the same object and method as the one included. An event added here needs no
// second place.
void TDesignCheckWindow::Subscribe(bool AOn)
{
    if (!FDrawing)
        return;
    const auto bind = [this, AOn](TNotifyEventObjMulticast& AEvent,
                                  void (TDesignCheckWindow::*AHandler)(TObject*, TEventInfo*)) {
        const TNotifyEventObj handler(this, AHandler);
        if (AOn)
            AEvent.Include(handler);
        else
            AEvent.Exclude(handler);
    };
    bind(FDrawing->OnSymbolRemovedMC(), &TDesignCheckWindow::SymbolRemoved);
    bind(FDrawing->OnLineRemovedMC(), &TDesignCheckWindow::LineRemoved);
    bind(FDrawing->OnTextRemovedMC(), &TDesignCheckWindow::TextRemoved);
    bind(FDrawing->OnPageRemovedMC(), &TDesignCheckWindow::PageRemoved);
}

void TDesignCheckWindow::OwnerActivated(TObject*)
{
    show();
}

void TDesignCheckWindow::OwnerDeactivated(TObject*)
{
    // Hidden, not closed: its lines come back with their project.
    hide();
}

void TDesignCheckWindow::SymbolRemoved(TObject*, TEventInfo* AInfo)
{
    const auto* info = dynamic_cast<const TEventInfoSymbol*>(AInfo);
    if (!info || !info->Symbol)
        return;
    // A pin goes with its symbol.
    const TGdrSymbol* symbol = info->Symbol;
    FLines->Drop(symbol);
    // A line can name a pin and not the symbol, so the pins need their own calls. The list of
    // connections may be null.
    for (int i = 0; symbol->Connections() && i < symbol->Connections()->Count(); ++i)
        FLines->Drop(symbol->Connections()->GetItem(i));
}

void TDesignCheckWindow::LineRemoved(TObject*, TEventInfo* AInfo)
{
    const auto* info = dynamic_cast<const TEventInfoLine*>(AInfo);
    if (!info || !info->Line)
        return;
    FLines->Drop(info->Line);
    // The same for the points of the line, which a result can name on their own.
    for (int i = 0; info->Line->Points() && i < info->Line->Points()->Count(); ++i)
        FLines->Drop(info->Line->Points()->Point(i));
}

void TDesignCheckWindow::TextRemoved(TObject*, TEventInfo* AInfo)
{
    // A null text does no harm, as lines without an object are not in the index.
    if (const auto* info = dynamic_cast<const TEventInfoText*>(AInfo))
        FLines->Drop(info->Text);
}

void TDesignCheckWindow::PageRemoved(TObject*, TEventInfo*)
{
    // The page may be gone already: what is still on the other pages stays, nothing is read
    // from the objects of the lines.
    std::unordered_map<const TObject*, bool> live;
    // Walks all remaining pages and gathers the addresses of pages, symbols, pins, lines and line
    // points. They are only compared with the keys of the index.
    for (int p = 0; p < FDrawing->Pages()->Count(); ++p) {
        const TDocPage* page = FDrawing->Pages()->Page(p);
        live[page] = true;
        for (int s = 0; s < page->SymbolCount(); ++s) {
            const TGdrSymbol* symbol = page->Symbols()->Symbol(s);
            live[symbol] = true;
            for (int c = 0; symbol->Connections() && c < symbol->Connections()->Count(); ++c)
                live[symbol->Connections()->GetItem(c)] = true;
        }
        for (int l = 0; page->Lines() && l < page->Lines()->Count(); ++l) {
            const TGdrLine* line = page->Lines()->Line(l);
            live[line] = true;
            for (int i = 0; line->Points() && i < line->Points()->Count(); ++i)
                live[line->Points()->Point(i)] = true;
        }
    }
    FLines->DropAllBut(live);
}

// ACount is passed apart from the list because the status text gives the number of errors, which
// need not equal the number of lines.
void TDesignCheckWindow::SetErrorList(const TStringList* AList, int ACount)
{
    FLines->SetLines(AList);
    SetStatusText(NetText(txReportErrors, {ACount}));
}

void TDesignCheckWindow::SetStatusText(const String& AText)
{
    StatusBar->showMessage(AText);
}

String TDesignCheckWindow::StatusText() const
{
    return StatusBar->currentMessage();
}

int TDesignCheckWindow::SelectedLine() const
{
    const QModelIndex current = ErrorList->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Rows outside the list are ignored, including -1 and any row of an empty list, so callers need
// not test.
void TDesignCheckWindow::SelectLine(int ARow)
{
    if (ARow >= 0 && ARow < FLines->Count())
        ErrorList->setCurrentIndex(FLines->index(ARow));
}

// Runs the check that belongs to the window's type and returns whether there is something to list.
// ACount and AAborted are set first, so they are valid on the paths that do not write them.
bool TDesignCheckWindow::RunCheck(TStringList& AList, int& ACount, bool& AAborted)
{
    ACount = 0;
    AAborted = false;
    switch (FCheckType) {
    case dc_DesignCheck: {
        std::unique_ptr<TTidyUp> tidyUp;
        const bool found = CheckOnDemand(FDrawing, FOptions, &AList, ACount, AAborted, tidyUp);
        // Handed over whatever was found: the drawing has been changed, and the user must be able
        // to undo it even if the list is empty.
        DrawingTidied(FOwner, std::move(tidyUp));
        return found;
    }
    case dc_NetListCheck:
        return Netgen::CheckNetList(FDrawing, &AList, ACount);
    case dc_NetListCreate:
        Netgen::GenerateNetListIntoDrawing(FDrawing, &AList, false, ACount);
        // Judged by the lines the generation left in the list.
        return AList.Count() > 0;
    default:
        return false;
    }
}

void TDesignCheckWindow::RefreshBtnClick()
{
    // The caller's hook runs first and for all types. For a ready list it is all that a refresh
    // does.
    if (FOnRefresh)
        FOnRefresh();
    if (HasReadyList(FCheckType))
        return;
    // Read before the list is emptied, since resetting the model loses the current row.
    const int selected = SelectedLine();
    FLines->Clear();
    THourglass hourglass;
    TStringList lines;
    int count = 0;
    bool aborted = false;
    const bool found = RunCheck(lines, count, aborted);
    if (found) {
        SetErrorList(&lines, count);
        // Keeps the user near the old place. With row 7 selected before and 5 lines now, row 4 is
        // taken; with no selection before it is row 0.
        SelectLine(selected < 0 ? 0 : selected < FLines->Count() ? selected : FLines->Count() - 1);
    } else {
        // The count of the check that ran: the relay names' text said "0 symbols would get
        // equal names" after a design check that found nothing.
        const String text =
            NetText(FCheckType == dc_RelayWithSameNames ? txEntries : txReportErrors, {0});
        SetStatusText(text);
        // The same text also becomes a line of the list, so an empty result does not look like a
        // check that never ran.
        FLines->Insert(0, text);
    }
    // Comes last, as it replaces either status text above with the number of lines gathered until
    // the stop.
    if (aborted)
        SetStatusText(NetText(txStopped, {lines.Count()}));
}

bool TDesignCheckWindow::SaveToFile(const String& AFileName) const
{
    QFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The byte order mark of UTF-16 with the low byte first. The length is given because the two
    // bytes are data and not a text.
    QByteArray bytes("\xFF\xFE", 2);
    for (int i = 0; i < FLines->Count(); ++i) {
        const String line = FLines->Line(i).Text + QStringLiteral("\r\n");
        // Splits each 16-bit unit by hand, so the file is the same on any machine: "A" becomes 41
        // 00 and the line end 0D 00 0A 00. Characters beyond 16 bits go out as their two units.
        for (const QChar c : line) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
    }
    // A short write or a failed flush counts as failure, so a full disk is reported and not taken
    // for a saved list.
    return file.write(bytes) == bytes.size() && file.flush();
}

void TDesignCheckWindow::SaveBtnClick()
{
    const String folder = Host().ListDirectory ? Host().ListDirectory() : String();
    String name = QFileDialog::getSaveFileName(this, GetLanguageText(txSave),
                                               folder.isEmpty() ? QStringLiteral("*.TXT") : folder,
                                               GetLanguageText(txSaveFilter));
    if (name.isEmpty())
        return;
    if (!name.contains(u'.'))
        name += QStringLiteral(".TXT");
    if (!SaveToFile(name))
        ErrorMessage(QFile(name).errorString() + QStringLiteral(": ") + name);
}

void TDesignCheckWindow::PrintBtnClick()
{
    if (!Printer())
        return;
    // A temporary list of the stored texts, valid only during the call; the printer must not keep
    // a reference to it.
    TStringList lines;
    for (int i = 0; i < FLines->Count(); ++i)
        lines.Add(FLines->Line(i).Text);
    Printer()(this, lines);
}

void TDesignCheckWindow::OptionsBtnClick()
{
    if (FCheckType != dc_DesignCheck || !Defs())
        return;
    TDesignCheckOptions online;
    // Only kinds and on/off state of the online check come from the settings here. The limits of 2
    // match the dialog's fixed fields, and the symbol types are shared with the check on demand.
    online.CheckKinds = LoadOnlineCheckKinds(*Defs());
    online.MaxConns = 2;
    online.MaxJumpers = 2;
    online.MissingSymbolTextSymbolTypes = FOptions.MissingSymbolTextSymbolTypes;
    bool onlineOn = Defs()->OnlineDesignCheckOn();
    TDesignCheckOptions options = FOptions;
    if (!ShowDesignCheckOptionsDialog(FDrawing, options, online, onlineOn))
        return;
    FOptions = options;
    TDesignCheckOptions saved = FOptions;
    // co_OptimizeDesign is kept out of the settings but stays in FOptions, so it still applies to
    // refreshes of this window.
    saved.CheckKinds.Exclude(co_OptimizeDesign);
    saved.Save(*Defs());
    SaveOnlineCheckKinds(*Defs(), online.CheckKinds);
    Defs()->SetOnlineDesignCheckOn(onlineOn);
    if (FOwner)
        FOwner->SetOnlineDesignChecks(&online, true);
    // The lines on show belong to the old options, so the check runs again at once.
    RefreshBtnClick();
}

void TDesignCheckWindow::GotoSelected(bool AFocusOwner)
{
    const int row = SelectedLine();
    if (row < 0 || !FOwner)
        return;
    TObject* object = FLines->Line(row).Object;
    // If the owner cannot go to the object, the line is marked as gone and stays in the list. A
    // line without an object skips this and only moves the focus.
    if (object && !FOwner->GotoObject(object, 0, false, true, false))
        FLines->Drop(object);
    // Taking the focus back lets the user walk on through the lines with the keyboard.
    if (AFocusOwner)
        FOwner->FocusWindow();
    else
        ErrorList->setFocus();
}

bool TDesignCheckWindow::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == ErrorList && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            GotoSelected(true);
            // Returning true uses up the key, so the list does not act on it as well.
            return true;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TDesignCheckWindow::UpdateBlend(bool AActive)
{
    if (!Defs())
        return;
    // Translucent while another window is active.
    const int value = std::clamp(Defs()->AlphablendVal(), 0, 255);
    // An active window is always opaque. Otherwise a setting of 128 gives 128 / 255, about half;
    // values outside 0 to 255 are clamped first.
    setWindowOpacity(!AActive && Defs()->Alphablend() ? value / 255.0 : 1.0);
}

void TDesignCheckWindow::changeEvent(QEvent* AEvent)
{
    // Comes on gaining and on losing activation, so the one call handles both directions.
    if (AEvent->type() == QEvent::ActivationChange)
        UpdateBlend(isActiveWindow());
    QWidget::changeEvent(AEvent);
}

void TDesignCheckWindow::showEvent(QShowEvent* AEvent)
{
    UpdateBlend(isActiveWindow());
    QWidget::showEvent(AEvent);
}

void TDesignCheckWindow::closeEvent(QCloseEvent* AEvent)
{
    QWidget::closeEvent(AEvent);
}

// ---- routines

TDesignCheckWindow* DesignCheckWindow()
{
    return TheWindow().data();
}

// Replaces the whole record: hooks that AHost leaves empty are switched off and not kept from
// before.
void SetDesignCheckHost(TDesignCheckHost AHost)
{
    Host() = std::move(AHost);
}

const TDesignCheckHost& DesignCheckHost()
{
    return Host();
}

TOnProgress DesignCheckProgress()
{
    // Looks up the host at each call and not when the function is made, so a host set later is
    // used too. Without a Progress hook AAbort stays as it was and the check runs to its end.
    return [](Integer APosition, bool& AAbort, const String&) {
        if (Host().Progress)
            Host().Progress(APosition, AAbort,
                            APosition >= 100000 ? String() : GetLanguageText(txProgress));
    };
}

void SetResultListPrinter(TResultListPrinter APrinter)
{
    Printer() = std::move(APrinter);
    if (TDesignCheckWindow* window = DesignCheckWindow())
        window->PrintBtn->setVisible(bool(Printer()));
}

void ShowDesignCheckWindow(TDocWindow* AOwner, TDrawing* ADrawing, TDesignCheckOptions AOptions,
                           TStringList* AList, int ACount, TDcCheckType ACheckType, bool ADoCheck,
                           Word ATitleNo, std::function<void()> AOnRefresh)
{
    // A window for the same owner, type and drawing is used again with its own options, title and
    // refresh hook; an error list takes the new lines, the other types refresh.
    if (TDesignCheckWindow* open = DesignCheckWindow()) {
        if (open->Owner() == AOwner && open->CheckType() == ACheckType &&
            open->Drawing() == ADrawing) {
            if (ACheckType == dc_ErrorList)
                open->SetErrorList(AList, ACount);
            else
                open->RefreshBtnClick();
            return;
        }
        // Deleted at once and not through close, so its destructor has stored the bounds before
        // LoadFormBounds reads them for the new window.
        delete open;
    }
    THourglass hourglass;
    TStringList own;
    // For a ready list AList is used directly and may be null; for the other types the lines go
    // into a local list and AList is not touched.
    TStringList* list = HasReadyList(ACheckType) ? AList : &own;
    int count = ACount;
    bool aborted = false;
    if (ADoCheck) {
        switch (ACheckType) {
        case dc_DesignCheck: {
            std::unique_ptr<TTidyUp> tidyUp;
            const bool found = CheckOnDemand(ADrawing, AOptions, list, count, aborted, tidyUp);
            DrawingTidied(AOwner, std::move(tidyUp));
            if (!found)
                Information(GetLanguageText(txNothingCaption), GetLanguageText(txNothingFound));
            break;
        }
        case dc_NetListCheck:
            if (!Netgen::CheckNetList(ADrawing, list, count))
                Information(ProgramTitle(), GetLanguageText(txNetListOk));
            break;
        case dc_NetListCreate:
            Netgen::GenerateNetListIntoDrawing(ADrawing, list, true, count);
            break;
        case dc_ErrorList:
            if (ACount <= 0)
                Information(GetLanguageText(txNothingCaption), GetLanguageText(txNothingFound));
            break;
        case dc_RelayWithSameNames:
            // ACount is not used for this type: the number shown is that of the entries.
            count = list ? list->Count() : 0;
            break;
        }
    }
    auto* window = new TDesignCheckWindow(AOwner, ADrawing, ACheckType);
    TheWindow() = window;
    window->SetOnRefresh(std::move(AOnRefresh));
    window->setWindowTitle(GetLanguageText(ATitleNo));
    window->SetOptions(AOptions);
    window->Lines().SetLines(list);
    if (!ADoCheck) {
        // Without a check the window opens with a hint as its first line, and the status says that
        // nothing was checked.
        window->Lines().Insert(0, GetLanguageText(txPressRefresh));
        window->SetStatusText(GetLanguageText(txNotChecked));
    } else if (ACheckType == dc_RelayWithSameNames)
        window->SetStatusText(NetText(txEntries, {count}));
    else
        window->SetStatusText(NetText(txReportErrors, {count}));
    // Replaces the count set above. Only a design check can be stopped, and its list is the local
    // one, so list is not null here.
    if (aborted)
        window->SetStatusText(NetText(txStopped, {list->Count()}));
    // The place where none is stored.
    if (AOwner)
        PlaceBesideDrawing(*window, *AOwner);
    LoadFormBounds(window, Bounds());
    window->show();
}

void PlaceBesideDrawing(QWidget& AWindow, const QWidget& AOwner)
{
    // Clear of the frame the window manager adds on the far side; halfway down, clear of the
    // pick menu along the drawing's top.
    constexpr int Margin = 24;
    const QRect area(AOwner.mapToGlobal(QPoint(0, 0)), AOwner.size());
    // An owner at 100, 100 of size 1000 x 800 and a window of 560 x 320 give x = 1100 - 560 - 24 =
    // 516 and y = 100 + 480 / 2 = 340. The + 1 is there because QRect::right() is one less than
    // left plus width. If the window is larger than the owner, it starts at the owner's left or
    // top edge.
    const int x = std::max(area.left(), area.right() + 1 - AWindow.width() - Margin);
    const int y = std::max(area.top(), area.top() + (area.height() - AWindow.height()) / 2);
    AWindow.move(x, y);
}

bool IsDesignCheckWindowShownFor(const TDocWindow* AOwner, TDcCheckType ACheckType)
{
    const TDesignCheckWindow* window = DesignCheckWindow();
    return window && window->Owner() == AOwner && window->CheckType() == ACheckType;
}

// Applies the given values directly and not those of the settings. They last until the next
// activation change, when UpdateBlend reads the settings again.
void SetDesignCheckWindowAlphaBlend(bool AOn, int AValue)
{
    if (TDesignCheckWindow* window = DesignCheckWindow())
        window->setWindowOpacity(
            AOn && !window->isActiveWindow() ? std::clamp(AValue, 0, 255) / 255.0 : 1.0);
}

void SetDesignCheckWindowFormStyle(bool AStayOnTop)
{
    if (TDesignCheckWindow* window = DesignCheckWindow())
        SetStayOnTop(*window, AStayOnTop);
}

// Checks the one net that contains APoint. AResult is 0 for a net without errors, 1 if errors were
// found and 2 if there is no net to judge. The net goes to the caller, who may get nullptr.
std::unique_ptr<TNet> CheckNetAtPoint(TDocWindow* AWindow, TDrawing* ADrawing, TDocPage* APage,
                                      TGdrSymbol* ASymbol, TJoinPoint* APoint, int& AResult)
{
    AResult = 2;
    auto* start = dynamic_cast<TConnection*>(APoint);
    // A pin counts only on a visible, electric symbol. This test is skipped for points that are
    // not a TConnection, as those have to find their pin first.
    if (start && (!ASymbol || ASymbol->SymbolType1() == st_NoneElectric || ASymbol->NotElectric() ||
                  !ASymbol->Visible()))
        return nullptr;
    TStringList lines;
    Netgen::TNetList netList(ADrawing);
    TNets& nets = netList.Nets();
    // The checker writes into this local list, which is declared before netList and so outlives
    // it.
    nets.ErrorList = &lines;
    nets.CheckOptions = TDesignCheckKinds{co_CheckNetList};
    // Marks left on the page by an earlier run would make the search pass over points it has to
    // visit.
    TNets::ClearPageProcessed(APage);
    TDocPage* page = APage;
    TGdrSymbol* symbol = ASymbol;
    // Starting from a line point, the search has to reach a connection first. If it finds none,
    // there is nothing to check and AResult stays 2.
    if (!start) {
        TConnection* found = nullptr;
        if (nets.FindFirstConnection(page, APoint, symbol, found))
            start = found;
    }
    std::unique_ptr<TNet> net;
    if (start) {
        net = nets.NetCheck(true, start, symbol, page);
        const int count = nets.ErrorCount();
        // An open window is served even without errors, so it does not go on showing the lines of
        // an earlier check.
        if (DesignCheckWindow() || count > 0)
            ShowDesignCheckWindow(AWindow, ADrawing, TDesignCheckOptions::Empty(), &lines, count,
                                  dc_ErrorList, true, txNetAtPoint, {});
        if (count > 0)
            AResult = 1;
        else if (net)
            AResult = 0;
        // Over the whole drawing, as a net can reach other pages than the one cleared before the
        // search.
        TNets::ClearDrawingProcessed(ADrawing);
    }
    return net;
}
