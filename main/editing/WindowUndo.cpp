#include "editing/WindowUndo.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "editing/MainUndoList.h"
#include "editing/UndoItem.h"
#include "editing/UndoList.h"
#include "symbols/ContactRef.h"
#include "symbols/Symbol.h"

#include <QApplication>
#include <QGuiApplication>

namespace {

TBeforeUndoHook& BeforeUndo()
{
    static TBeforeUndoHook Hook;
    return Hook;
}

// The symbol a step turned (its first turn, in its lists), nil for a step that turned none.
TGdrSymbol* TurnedSymbol(const TUndoItem* AItem)
{
    if (!AItem)
        return nullptr;
    if (AItem->UndoFunction() == uf_SRotate || AItem->UndoFunction() == uf_SwitchDir)
        return dynamic_cast<TGdrSymbol*>(AItem->UndoObject());
    if (const auto* List = AItem->UndoFunction() == uf_List
                               ? dynamic_cast<const TUndoList*>(AItem->UndoObject())
                               : nullptr)
        for (int I = 0; I < List->Count(); ++I)
            if (TGdrSymbol* S = TurnedSymbol(List->Items(I)))
                return S;
    return nullptr;
}

// The wait cursor for one step, back to the default also when the step raises.
struct TWaitCursor {
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

template <class F> void InWindow(TDocWindow& AWindow, bool ARedo, int ACount, F&& ARun)
{
    TMainUndoList* History = AWindow.MainUndoList();
    if (!History || !AWindow.Drawing())
        return;
    // Nothing to do: a beep, and the selection stays.
    if (ARedo ? History->RedoCount() == 0 : History->Count() == 0) {
        QApplication::beep();
        return;
    }
    const TWaitCursor Wait;
    if (BeforeUndo())
        BeforeUndo()(AWindow, ARedo, ACount);
    const bool HadRouter = AWindow.Router() != nullptr;
    // The selection points into the pages the step changes: it goes first, highlight and all.
    AWindow.ClearSelectStatus(true);
    const TCommandMode Mode = AWindow.CommandMode();
    if ((AWindow.CurCommand() == c_Line && (Mode == M_JoinCon || Mode == M_JoinPos)) ||
        (AWindow.CurCommand() == c_Symbol && Mode == M_Core))
        AWindow.ClearCommandStatus(dm_NoAct);
    AWindow.ForgetSearchResults();
    AWindow.HandleCrossHair(ch_Off);
    TDocPage* Page = AWindow.CurPage();
    TDrawing* Drawing = AWindow.Drawing();
    T3DLongPoint LastPos = AWindow.LastPointed();
    {
        const TContactRefHook Hook(AWindow);
        ARun(*History, Page, Drawing, LastPos);
    }
    AWindow.SetLastPointed(LastPos);
    if (AWindow.RefOrigoOn())
        AWindow.SetRefOrigo(LastPos);
    // The windows that show the project's contents read it again.
    if (ListImportServices().ReloadListImports)
        ListImportServices().ReloadListImports(AWindow);
    if (ComponentDbServices().UpdateAvailWindows)
        ComponentDbServices().UpdateAvailWindows(AWindow, 3);
    TAvailSymbolsChange Added;
    Added.Added = true;
    AWindow.EventLaunchers().FireAvailSymbolsChanged(&AWindow, Added);
    ObjectListWindowNotify(AWindow, 0, 0, nullptr);
    if (EditorDialogs2Services().RefreshTextLinkDialog)
        EditorDialogs2Services().RefreshTextLinkDialog(AWindow);
    AWindow.HandleCommand(cf_Undo, mbLeft);
    AWindow.EndPlacementHint();
    AWindow.HandleCrossHair(ch_On);
    // A step of another page shows that page; the window keeps its own drawing.
    bool Shown = false;
    if (Page && Page != AWindow.CurPage() && Drawing == AWindow.Drawing()) {
        const int Index = Drawing->Pages()->IndexOf(Page);
        if (Index >= 0) {
            AWindow.Drawing()->SetPageIndex(-1);
            AWindow.ChangePage(Index + 1, true, false);
            Shown = true;
        }
    }
    if (!Shown) {
        // A step may have moved, added or taken pages: the tabs read the page list again.
        AWindow.UpdatePageTabset();
        AWindow.Redraw();
    }
    if (HadRouter)
        AWindow.HandleCommand(cf_ActivRouter, mbLeft);
    if (TerminalRowServices().Update)
        TerminalRowServices().Update(AWindow);
    if (IDocWindowHost* Host = DocWindowHost()) {
        Host->ViewWindowRepaint(AWindow);
        // The symbol tool's angle box showed the turn: it shows the direction the symbol has
        // after the step.
        const TUndoList* Steps =
            ARedo ? static_cast<const TUndoList*>(History) : History->RedoList();
        if (TGdrSymbol* Turned = Steps ? TurnedSymbol(Steps->Last()) : nullptr;
            Turned && AWindow.CurCommand() == c_Symbol)
            Host->SetAngleBox(c_Symbol, Turned->Direction());
    }
    AWindow.EventLaunchers().FireDrawingChanged(&AWindow);
}

} // namespace

void SetBeforeUndoHook(TBeforeUndoHook AHook)
{
    BeforeUndo() = std::move(AHook);
}

TContactRefHook::TContactRefHook(TDocWindow& AWindow)
{
    TDrawing* D = AWindow.Drawing();
    if (D && D->ContactRef() && D->ContactRef()->ContactRefOn()) {
        FDrawing = D;
        D->OnUpdateContactRef = DocContactRefHandler(&AWindow);
    }
}

TContactRefHook::~TContactRefHook()
{
    if (FDrawing)
        FDrawing->OnUpdateContactRef = nullptr;
}

void WindowUndo(TDocWindow& AWindow, int ACount)
{
    InWindow(AWindow, false, ACount,
             [&](TMainUndoList& H, TDocPage*& P, TDrawing*& D, T3DLongPoint& Pos) {
                 H.Undo(AWindow.DrawControl(), ACount, P, D, Pos);
             });
}

void WindowRedo(TDocWindow& AWindow)
{
    InWindow(AWindow, true, 1,
             [&](TMainUndoList& H, TDocPage*& P, TDrawing*& D, T3DLongPoint& Pos) {
                 H.Redo(AWindow.DrawControl(), P, D, Pos);
             });
}
