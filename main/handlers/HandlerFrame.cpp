/*
 * Carries a command through one THandlerCall record: the point is snapped, the prepare callback
 * may stop the run, and the dispatch callback leaves its results in the record. What it leaves
 * there then decides whether an object is selected and whether a net event is fired. The other
 * functions are steps for such routines, and FindOtherKindAtClick writes into the same record, so
 * its find is selected once the dispatch returns. State that outlives a call sits in the window,
 * its selection status and its undo list.
 */
#include "handlers/HandlerFrame.h"

#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DocWindowServices.h"
#include "editing/MainUndoList.h"
#include "editing/UndoItem.h"
#include "foundation/Language.h"
#include "foundation/Snap.h"
#include "model/DrawControl.h"
#include "selection/SelectStatus.h"
#include "symbols/ContactRef.h"
#include "symbols/SelectArea.h"

void RunHandlerFrame(TDocWindow& AWindow, const std::optional<T3DLongPoint>& APoint,
                     TCommFunc AFunc, TMouseButton AButton,
                     const std::function<bool(THandlerCall&)>& APrepare,
                     const std::function<void(THandlerCall&)>& ADispatch)
{
    // The record lives on this stack frame, so a callback must not keep a reference to it. A call
    // without a point starts from a default one.
    THandlerCall Call{
        AWindow, APoint.value_or(T3DLongPoint{}), AFunc, AButton, nullptr, {}, false, false, {},
        false};
    // Done before APrepare, so both callbacks see the point as this step leaves it.
    if (AFunc != cf_Draw)
        AWindow.ExecuteOsnap(Call.Point);
    // An empty APrepare counts as consent. ADispatch is called untested and must not be empty.
    if (APrepare && !APrepare(Call))
        return;
    AWindow.HandleCrossHair(ch_Off);
    AWindow.SetLastCommFunc(AFunc);
    ADispatch(Call);
    AWindow.HandleCrossHair(ch_On);
    // Read after the dispatch, so a selection status the routine has changed is the one used.
    TSelectStatus* Sel = AWindow.SelectStatus();
    if (Call.Found && Sel) {
        // Switching the command and selecting can touch the button state, so it is saved here and
        // put back before the click is sent on.
        const bool Down = AWindow.LButtonDown();
        // With the flag set and another object command selected, the command stays as it is, but
        // the found object is still selected below.
        if (!Call.SwitchOnlyWithoutObjectCmd || Sel->SelectObjectCmd == c_None)
            AWindow.ObjectChangeCommand(Call.Found);
        Sel->SelectObject(Call.Found, Call.FoundData);
        AWindow.SetLButtonDown(Down);
        if (Call.ClickFound)
            AWindow.HandleCommand(Call.Point, cf_Click, AButton);
    }
    // Completing the net is skipped when no listener is registered.
    if (Call.HasNetPoints && AWindow.OnNetChanged() && AWindow.OnNetChanged()->Count() > 0) {
        Call.NetPoints.FindCompleteNet(AWindow.Drawing());
        AWindow.EventLaunchers().FireNetChanged(&AWindow, &Call.NetPoints);
    }
}

void TitleNextStep(TDocWindow& AWindow, int Id1, int Id2, const String& AText)
{
    // Without an undo list the title is dropped silently.
    if (TMainUndoList* History = AWindow.MainUndoList())
        History->SetNextTitle(Id1, Id2, AWindow.LastPointed(), AText);
}

String PageText(const TDocWindow& AWindow)
{
    const TDocPage* Page = AWindow.CurPage();
    return QStringLiteral("%1 %2").arg(GetLanguageTextNoHotkey(1660),
                                       Page ? Page->PageNumber() : String());
}

bool ContactRefsOn(const TDrawing* ADrawing)
{
    return ADrawing && ADrawing->ContactRef() && ADrawing->ContactRef()->ContactRefOn();
}

void ShowMultiSelection(TDocWindow& AWindow, TCommFunc AFunc, Cardinal AStatus, bool AnyVisible,
                        bool AnyInvisible)
{
    // Dereferenced untested: the window must have a selection status.
    TSelectStatus& S = *AWindow.SelectStatus();
    // The bits add to what the caller passed: status 0 with both visible and hidden objects
    // becomes 0x30000. In symbol design the status passes through unchanged.
    if (!AWindow.InDesignSymbol()) {
        if (AnyVisible)
            AStatus |= 0x20000;
        if (AnyInvisible)
            AStatus |= 0x10000;
    }
    S.HiLiArea = true;
    S.SelectPage = AWindow.CurPage();
    S.HighLight(AWindow.DrawControl());
    AWindow.SetEditMenu(AStatus);
    S.MultiSelect = true;
    // These two functions need a current area; for others its validity is left alone.
    if (AFunc == cf_AreaSelectLay || AFunc == cf_AreaSelectLays)
        S.CurArea->SetAreaValid(true);
}

void StartCopyAt(TDocWindow& AWindow, const T3DLongPoint& AAt)
{
    AWindow.MoveCursorTo(AAt);
    AWindow.SetLastPointed(AAt);
    AWindow.SetRefOrigo(AAt);
    AWindow.SetDragEnabled(false);
}

void OfferCopy(TDocWindow& AWindow, const TMainObject& ACopy, const TDocPage* ASelectPage,
               Byte ACommand)
{
    AWindow.SetDrawActive(true);
    // Without a host no paste data is set, yet the drawing still becomes active and the edit menu
    // is cleared.
    if (IDocWindowHost* Host = DocWindowHost())
        Host->SetPasteObject(AWindow, ACopy, ContactRefsOn(AWindow.Drawing()), false, ASelectPage,
                             ACommand);
    AWindow.SetEditMenu(0);
}

void DropSelectionOnClickAway(THandlerCall& C, bool AHasCurrent, bool AHitSelected)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = *W.SelectStatus();
    if (W.LCtrlPressed() || W.RCtrlPressed() || !(AHasCurrent || S.MultiSelect))
        return;
    // No box counts as outside, so a single selection without an area is dropped too unless it was
    // hit. The edges belong to the box: with Xhi 20, X = 20 is inside and 21 is outside.
    const TLongBox* Box = S.AreaSelected() && S.CurArea ? &S.CurArea->Area() : nullptr;
    const bool Outside = !Box || C.Point.X < Box->Xlo || C.Point.X > Box->Xhi ||
                         C.Point.Y < Box->Ylo || C.Point.Y > Box->Yhi;
    if (Outside && !AHitSelected)
        W.ClearSelectStatus(true);
}

void FindOtherKindAtClick(THandlerCall& C, TDocPage& APage, bool AInDesign, bool ARefFrames)
{
    // When the callback is absent or answers false, the call record stays untouched.
    const auto& AutoChange = SearchGraphicsServices().AutoChangeCommand;
    if (!AutoChange || !AutoChange())
        return;
    TDocWindow& W = C.Window;
    // The search starts from the last click position, not from C.Point, which the frame may have
    // snapped. C.Point is overwritten with At even when nothing is found.
    T3DLongPoint At = W.LastClickPos();
    Integer AnyLay = -2;
    TFindObjectData Data;
    C.Found = APage.PosFindObject(W.CurCommand(), AInDesign, Data, AnyLay, W.MouseSnap(),
                                  Byte(ActiveLayer(W)), true, true, At, ARefFrames);
    C.FoundData = Data;
    C.Point = At;
}

bool Designing(const TDocWindow& AWindow)
{
    return AWindow.InDesignSymbol();
}

Integer ActiveLayer(const TDocWindow& AWindow)
{
    // Without a draw control, layer 1 stands in.
    return AWindow.DrawControl() ? AWindow.DrawControl()->LayControl.ActiveLay : 1;
}

T3DLongPoint Snapped(const TDocWindow& AWindow, const T3DLongPoint& APoint)
{
    return SnapPointCopy(APoint, AWindow.MouseSnap());
}

void DrawOrderTarget(TCommFunc AFunc, int ACount, int AFirst, int ALast, int& ANew, int& ATitle)
{
    switch (AFunc) {
    case cf_StepForward:
        ANew = AFirst;
        ATitle = 2556;
        break;
    case cf_ToFront:
        // Indices count from 0, so 10 objects give 9. The list must not be empty, or the index
        // would be -1.
        ANew = ACount - 1;
        ATitle = 2554;
        break;
    case cf_StepBack:
        ANew = ALast;
        ATitle = 2557;
        break;
    default:
        ANew = AFirst;
        ATitle = 2555;
        break;
    }
}

TSelectAllMode SelectAllModeOf(TCommFunc AFunc)
{
    if (AFunc == cf_SelectAllHeight)
        return sa_Height;
    // A function that matches neither test gets the page mode.
    return AFunc == cf_SelectAllLay || AFunc == cf_AreaSelectLay ? sa_Lay : sa_Page;
}

void TakeBack(TDocWindow& AWindow, TUndoList& AList)
{
    TUndoRun Run;
    // The window's present page and drawing are used, so call this before the window moves to
    // another page.
    Run.DCt = AWindow.DrawControl();
    Run.CurPage = AWindow.CurPage();
    Run.Drawing = AWindow.Drawing();
    AList.UndoAll(Run);
}
