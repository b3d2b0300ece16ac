#include "editing/WindowUndo.h"

#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "project/document/DocPage.h"
#include "project/document/DocPages.h"
#include "project/document/Drawing.h"

namespace {

template <class F> void InWindow(TDocWindow& AWindow, F&& ARun)
{
    TMainUndoList* History = AWindow.MainUndoList();
    if (!History || !AWindow.Drawing())
        return;
    // The selection points into the pages the step changes: it goes first, highlight and all.
    AWindow.ClearSelectStatus(true);
    AWindow.ForgetSearchResults();
    TDocPage* Page = AWindow.CurPage();
    TDrawing* Drawing = AWindow.Drawing();
    T3DLongPoint LastPos{};
    ARun(*History, Page, Drawing, LastPos);
    // A step of another page shows that page; the window keeps its own drawing.
    if (Page && Page != AWindow.CurPage() && Drawing == AWindow.Drawing()) {
        const int Index = Drawing->Pages()->IndexOf(Page);
        if (Index >= 0) {
            AWindow.ChangePage(Index + 1, true, false);
            return;
        }
    }
    AWindow.Redraw();
}

} // namespace

void WindowUndo(TDocWindow& AWindow, int ACount)
{
    InWindow(AWindow, [&](TMainUndoList& H, TDocPage*& P, TDrawing*& D, T3DLongPoint& Pos) {
        H.Undo(AWindow.DrawControl(), ACount, P, D, Pos);
    });
}

void WindowRedo(TDocWindow& AWindow)
{
    InWindow(AWindow, [&](TMainUndoList& H, TDocPage*& P, TDrawing*& D, T3DLongPoint& Pos) {
        H.Redo(AWindow.DrawControl(), P, D, Pos);
    });
}
