// The edits of a selected line: delete, copy and paste, draw order and visibility; moving,
// inserting and folding points and trimming; arrows, insulation, wire numbers and styles.

#include "handlers/LineRoutines.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/RefFrame.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "editing/MainUndoList.h"
#include "editing/UndoItem.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Segments.h"
#include "foundation/Snap.h"
#include "foundation/Units.h"
#include "handlers/AreaHandler.h"
#include "links/LineLink.h"
#include "model/DrawControl.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "previews/RegisterPreviews.h"
#include "previews/RubbCreators.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QGuiApplication>

#include <functional>
#include <memory>

namespace linetool {

namespace {

// Carries out edits on the line, point or area held in the window's selection status. Whole-line
// and attribute edits finish in one call. Copying, moving, inserting, folding and trimming take
// two: the first call sets a command mode and a rubber band, and the second reads that mode and
// makes the change. Between the calls the state lives in the window (command mode, current line,
// reference origin) and in the selection status, so clearing either too early loses the edit. An
// edit that is recorded titles its step before it adds to the window's undo list. Several commands
// pass an area selection on to the area tool instead.
TMainUndoList& History(TDocWindow& W)
{
    return *W.MainUndoList();
}

bool AreaSelected(TDocWindow& W)
{
    TSelectStatus& S = Sel(W);
    return S.MultiSelect || S.AreaHighLighted();
}

// The lines whose extents meet L (a borrowing list, empty when none).
std::vector<TGdrLine*> Overlapping(TDocPage* APage, const TGdrLine* L, TOverlapMode AMode)
{
    std::vector<TGdrLine*> R;
    if (!APage || !APage->Lines())
        return R;
    TObjectList* Found = nullptr;
    APage->Lines()->FindOverlappingLines(false, AMode, Found, L);
    if (!Found)
        return R;
    // The order of the found list is kept, because RaiseLine and LowerLine pick their neighbour in
    // the draw order with front() and back().
    for (int K = 0; K < Found->Count(); ++K)
        if (auto* Line = dynamic_cast<TGdrLine*>(Found->Items(K)))
            R.push_back(Line);
    Found->FreeKeepObjects(); // the list only borrows the lines
    return R;
}

void DrawLines(TDocWindow& W, const std::vector<TGdrLine*>& ALines)
{
    for (TGdrLine* L : ALines)
        L->Draw(W.DrawControl());
}

// Ends the second phase of a point edit. The selection is left alone, so the caller can still
// unhighlight the line and must clear the selection itself.
void EndTwoPhase(TDocWindow& W)
{
    W.SetCommandMode(M_Normal);
    W.FreeRubberband();
    W.SetRubberBand(false);
    W.SetDrawActive(false);
    W.ClearRefOrigo();
}

// Gives the far end of the segment that P and StartOfSeg describe. With points 0, 1, 2 and P at 1,
// true gives point 2 and false gives point 0. Without a neighbour on that side the result is P's
// own position, a segment of no length.
T3DLongPoint SegmentOther(const TGdrLine* L, TJoinPoint* P, bool StartOfSeg)
{
    TJoinPoint* O = StartOfSeg ? L->NextPoint(P) : L->PrevPoint(P);
    return O ? O->Position() : P->Position();
}

// An attribute change of the selected line as one titled step; an area goes to the area tool.
void ChangeSelectedLine(THandlerCall& C, const std::function<bool(TGdrLine&)>& AChange)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (AreaSelected(W)) {
        HandleAreaCommand(W, C.Point, C.Func, C.Button);
        return;
    }
    TGdrLine* L = S.CurLine;
    if (!L)
        return;
    // Highlight and line are taken off while the line still has its old attributes, so what is
    // erased matches what was drawn.
    S.UnHighLight(W.DrawControl());
    L->UnDraw(W.DrawControl());
    // AChange titles and records the step itself and returns false when it changed nothing. The
    // line is drawn again in both cases, because it has already been undrawn.
    if (AChange(*L))
        W.FileHasChanged();
    L->Draw(W.DrawControl());
    S.HighLight(W.DrawControl());
    W.update();
}

} // namespace

// ---------------------------------------------------------------- whole lines

void DeleteOrCut(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TDocPage* Page = W.CurPage();
    const bool Cut = C.Func == cf_Cut;
    if (AreaSelected(W)) {
        HandleAreaCommand(W, C.Point, C.Func, C.Button);
        return;
    }
    TGdrLine* L = S.CurLine;
    if (!L || !S.LineHighLighted())
        return;
    // The host gets the line while it still lies on its page with its selection intact; clearing
    // and removal follow below.
    if (Cut)
        if (IDocWindowHost* Host = DocWindowHost())
            Host->SetPasteObject(W, *L, false, true, S.SelectPage, 1);
    TitleNextStep(W, Cut ? 348 : 817, 2324, LineFirstPointText(L));
    W.ClearSelectStatus(true);
    // The neighbours are collected while L is still on the page. They are undrawn together with it
    // and drawn again after the removal, so erasing L leaves no gaps in lines that cross it.
    const std::vector<TGdrLine*> Over = Overlapping(Page, L, ol_All);
    for (TGdrLine* O : Over)
        O->UnDraw(W.DrawControl());
    // The net points must be taken before RemoveLine, while L still has its points and joins on
    // the page.
    C.NetPoints.AddLine(L, Page);
    C.HasNetPoints = true;
    History(W).RemoveLine(W.DrawControl(), L, W.Drawing(), Page, nullptr, false);
    DrawLines(W, Over);
    W.FileHasChanged();
    W.update();
}

namespace {

void ArmCopy(TDocWindow& W, std::unique_ptr<TGdrLine> ACopy)
{
    // The raw pointer is taken before the move: afterwards ACopy is empty and the window owns the
    // line, but the rubber band and the link below still need it.
    TGdrLine* Copy = ACopy.get();
    W.SetCurrentLine(std::move(ACopy));
    W.SetRubbFigur(WindowFigur(CreateLinePointRubbFigur(W.DrawControl(), *Copy, nullptr, nullptr, 1,
                                                        SnapBand(), W.MouseSnap())));
    W.SetRubberBand(true);
    W.SetCommandMode(M_Copy);
    if (TLineLink* Link = W.LineLink()) {
        Link->SetAllValidFlags(false);
        // The link reads the copy first, because the speed bar below is filled from the link and
        // not from the line.
        Link->GetLine(Copy);
        if (IDocWindowHost* Host = DocWindowHost())
            Host->SetLineSpeedBar(Link->PenWidth(), Link->PenIndex(), Integer(Link->LineStyle()));
    }
    W.SetDrawActive(true);
}

// A pin or a line end at P that a copy of ACopy may join; false when nothing counts.
bool FindCopyJoin(TDocWindow& W, const TGdrLine& ACopy, T3DLongPoint& P, bool& PointHit,
                  bool& StartOfSeg, TJoinPoint*& Pt, TGdrLine*& Line, TConnection*& Conn,
                  TGdrSymbol*& Symbol)
{
    TDocPage* Page = W.CurPage();
    // The results are reset before the first return, because PlaceCopiedLine passes the same
    // variables for the start and then for the end; a hit at the start must not show up as one at
    // the end.
    Pt = nullptr;
    Line = nullptr;
    Conn = nullptr;
    Symbol = nullptr;
    if (W.InDesignSymbol())
        return false;
    if (!Page->PosFindLineOrConnection(W.MouseSnap(), P, PointHit, StartOfSeg, Pt, Line, Conn,
                                       Symbol, ACopy.Electrical(), true, ACopy.Electrical(),
                                       Byte(ActiveLayer(W))))
        return false;
    // A jumper link may join only at a symbol that is not a bus bar. A hit on a plain line, where
    // Symbol is null, is refused as well.
    if (ACopy.JumperLink() && !(Symbol && Symbol->SymbolType1() != st_BusBar))
        return false;
    return true;
}

} // namespace

void CopyLine(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (AreaSelected(W)) {
        HandleAreaCommand(W, C.Point, C.Func, C.Button);
        return;
    }
    TGdrLine* L = S.CurLine;
    // A line without points has no first point to grab, so it is turned away before FirstPoint()
    // is used.
    if (!L || !S.LineHighLighted() || L->Count() == 0)
        return;
    // The first point is the handle of the copy. Cursor, last pointed place and reference origin
    // are all put there, so the band starts where the line lies.
    const T3DLongPoint Grab = L->FirstPoint()->Position();
    W.SetLastPointed(Grab);
    W.MoveCursorTo(Grab);
    W.SetRefOrigo(Grab);
    W.SetDragEnabled(false);
    std::unique_ptr<TGdrLine> Copy(L->Copy());
    // The flag is cleared before the copy goes to the host, so the paste object and the line on
    // the rubber band both start without it.
    Copy->SetSignalsJoint(false);
    TDocPage* From = S.SelectPage;
    if (IDocWindowHost* Host = DocWindowHost())
        Host->SetPasteObject(W, *Copy, ContactRefsOn(W.Drawing()), false, From, 1);
    W.ClearSelectStatus(true);
    ArmCopy(W, std::move(Copy));
    W.SetEditMenu(0);
}

void PasteLine(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    IDocWindowHost* Host = DocWindowHost();
    // Without a host, or with a paste object that is not a line, Source is null and the paste does
    // nothing.
    const auto* Source = Host ? dynamic_cast<const TGdrLine*>(Host->PasteObject().Object) : nullptr;
    if (!Source)
        return;
    W.SetDragEnabled(false);
    // The band works on a copy of its own, so the paste object stays as it is and can be pasted
    // again.
    std::unique_ptr<TGdrLine> Copy(Source->Copy());
    // A reference frame has its ID checked against the IDs of the drawing it is pasted into, which
    // may differ from the one it was copied from.
    if (auto* Frame = dynamic_cast<TRefFrame*>(Copy.get()); Frame && W.Drawing())
        Frame->CheckAndInsertReferenceID(W.Drawing()->ReferenceIDs());
    Copy->SetObjGrpID(0);
    ArmCopy(W, std::move(Copy));
}

void PlaceCopiedLine(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    // While an area is being placed, the click belongs to the area tool and is passed on as
    // cf_Point, whatever command came in.
    if (W.CurrentArea()) {
        HandleAreaCommand(W, C.Point, cf_Point, C.Button);
        return;
    }
    TGdrLine* Copy = W.CurrentLine();
    TDocPage* Page = W.CurPage();
    if (!Copy || Copy->Count() == 0)
        return;
    // The Record calls below leave their hits in the tool state, from where PlaceLine receives
    // them. Hits of an earlier click are dropped here, and those of this click after the placing.
    ClearHitLines(W);
    T3DLongPoint P = C.Point;
    bool PointHit = false, StartOfSeg = false;
    TJoinPoint* Pt = nullptr;
    TGdrLine* Line = nullptr;
    TConnection* Conn = nullptr;
    TGdrSymbol* Symbol = nullptr;
    std::unique_ptr<TGdrLine> Placed(Copy->Copy());
    if (FindCopyJoin(W, *Copy, P, PointHit, StartOfSeg, Pt, Line, Conn, Symbol))
        RecordStartHit(W, Placed.get(), false, Pt, Line, StartOfSeg, PointHit, Symbol, Conn);
    else
        P = Snapped(W, P);
    // The whole line is shifted so that its first point lands on P. With the first point at
    // (100,50) and P at (130,90), the offset is (30,40), and an end at (200,50) goes to (230,90).
    const T3DLongPoint First = Placed->FirstPoint()->Position();
    Placed->OffsetMove({P.X - First.X, P.Y - First.Y, P.Z - First.Z});
    // The end is tested only after the shift, because its final place depends on where the start
    // was snapped or joined.
    T3DLongPoint End = Placed->LastPoint()->Position();
    if (FindCopyJoin(W, *Placed, End, PointHit, StartOfSeg, Pt, Line, Conn, Symbol))
        RecordEndHit(W, Placed.get(), false, Pt, Line, StartOfSeg, PointHit, Symbol, Conn);
    // The next copy is made before PlaceLine gets the line, so it does not carry what joining and
    // placing do to L.
    std::unique_ptr<TGdrLine> Next(Placed->Copy());
    Next->SetObjGrpID(0);
    TitleNextStep(W, 2317, 2324, FormatPointPairText(P.X, P.Y));
    TGdrLine* L = Placed.release();
    History(W).PlaceLine(W.DrawControl(), L, W.Drawing(), Page, LineToolStateOf(W).HitLines,
                         W.MouseSnap(), true);
    ClearHitLines(W);
    // The next click places another copy, from where this one went.
    Next->OffsetMove({First.X - P.X, First.Y - P.Y, First.Z - P.Z});
    // The shift above undoes the placing shift, here (-30,-40), so the next line is back at its
    // first coordinates and the next click measures its offset from there again.
    W.SetCurrentLine(std::move(Next));
    // L now belongs to the page side and may have been altered by the placing, so its points are
    // counted before the first one is used.
    if (L->Count() > 0)
        W.SetRefOrigo(L->FirstPoint()->Position());
    W.FileHasChanged();
    W.update();
}

namespace {

// The current line when the page lists it.
TGdrLine* ListedCurrentLine(TDocWindow& W)
{
    TGdrLine* L = Sel(W).CurLine;
    TLines* Lines = W.CurPage()->Lines();
    // Moving in the draw order needs a valid index in this page's list. A selected line that the
    // list does not hold gives null, and the callers then do nothing.
    return L && Lines && Lines->IndexOf(L) >= 0 ? L : nullptr;
}

// L goes to ANew in the page's line list as one titled step.
void MoveInDrawOrder(TDocWindow& W, TGdrLine* L, int ANew, int ATitle)
{
    TLines* Lines = W.CurPage()->Lines();
    // The old index is what the undo step stores, so it must be read before Move changes the list.
    const int Old = Lines->IndexOf(L);
    TitleNextStep(W, ATitle, 2324, String());
    History(W).AddUndoItem(uf_DrawOrder, W.CurPage(), L, new TDrawOrderData(Old));
    Lines->Move(Old, ANew);
    W.ClearSelectStatus(true);
}

} // namespace

void RaiseLine(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TGdrLine* L = ListedCurrentLine(W);
    if (!L)
        return;
    const std::vector<TGdrLine*> Over = Overlapping(W.CurPage(), L, ol_Over);
    if (Over.empty())
        return;
    TLines* Lines = W.CurPage()->Lines();
    const bool Front = C.Func == cf_ToFront;
    // The target index is found while L is still at its old place. With L at 2 and the first
    // overlapping line at 5, L goes to 5 and that line slides down to 4, just beneath it.
    MoveInDrawOrder(W, L, Front ? Lines->Count() - 1 : Lines->IndexOf(Over.front()),
                    Front ? 2554 : 2556);
    L->Draw(W.DrawControl());
    // One step up puts L above the first overlapping line only. The others still lie above L and
    // are drawn again over it; at the front nothing lies above L.
    if (!Front)
        DrawLines(W, std::vector<TGdrLine*>(Over.begin() + 1, Over.end()));
    W.FileHasChanged();
    W.update();
}

void LowerLine(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TGdrLine* L = ListedCurrentLine(W);
    if (!L)
        return;
    const std::vector<TGdrLine*> Under = Overlapping(W.CurPage(), L, ol_Under);
    if (Under.empty()) {
        W.ClearSelectStatus(true);
        return;
    }
    const bool Back = C.Func == cf_ToBack;
    // To the back means below the first overlapping line in the list, one step down means below
    // the last one. With L at 6 and overlapping lines at 1 and 4, L goes to 1 or to 4.
    MoveInDrawOrder(W, L, W.CurPage()->Lines()->IndexOf(Back ? Under.front() : Under.back()),
                    Back ? 2555 : 2557);
    // The overlap is searched again after the move, since lines that lay under L now lie over it.
    // Drawing them covers L where they cross, so L itself needs no drawing.
    DrawLines(W, Overlapping(W.CurPage(), L, ol_Over));
    W.FileHasChanged();
    W.update();
}

void ShowOrHide(THandlerCall& C)
{
    const bool Show = C.Func == cf_Visible;
    ChangeSelectedLine(C, [&](TGdrLine& L) {
        // A line already in the wanted state records nothing.
        if (L.Visible() == Show)
            return false;
        TitleNextStep(C.Window, Show ? 2284 : 2285, LineObjectWord(&L), LineFirstPointText(&L));
        History(C.Window).AddUndoItem(uf_Visible, C.Window.CurPage(), &L, nullptr);
        L.SetVisible(Show);
        return true;
    });
}

// ---------------------------------------------------------------- points

namespace {

// Decides whether the moved point may join a line that was hit where no pin was taken. Both lines
// must be electrical and unfilled, a fixed point cannot be joined, and a jumper link pairs only
// with another jumper link.
bool JoinAllowedForMovedPoint(TDocWindow& W, TJoinPoint* HitPoint, TGdrLine* HitLine,
                              TGdrLine* Moved, TJoinPoint* MovedPoint)
{
    if (W.InDesignSymbol() || !HitLine)
        return false;
    if (HitLine->Filled() || Moved->Filled() || !HitLine->Electrical() || !Moved->Electrical())
        return false;
    if (HitPoint && HitPoint->FixPoint())
        return false;
    if (HitLine->JumperLink() != Moved->JumperLink())
        return false;
    // Two jumper links may meet when at least one of the two points is an end of its line; two
    // inner points are refused. A missing point does not block the join.
    if (HitLine->JumperLink())
        return !HitPoint || !MovedPoint || HitLine->IsEndingPoint(HitPoint) ||
               Moved->IsEndingPoint(MovedPoint);
    return true;
}

// A point edit's rubber band AFigur starts, drawn from AFrom.
void StartPointBand(TDocWindow& W, TRubbFigurPtr AFigur, const T3DLongPoint& AFrom)
{
    W.SetRubbFigur(WindowFigur(std::move(AFigur)));
    W.SetRubberBand(true);
    W.SetDrawActive(true);
    W.SetRefOrigo(AFrom);
}

// First phase of inserting a point, also entered from BeginMoveLinePoint when the grabbed point
// sits on a pin. Without a line and a point it returns before the mode changes, so no half-started
// edit remains.
void BeginInsertPoint(TDocWindow& W)
{
    TSelectStatus& S = Sel(W);
    TGdrLine* L = S.CurLine;
    TJoinPoint* P = S.CurLinePoint;
    if (!L || !P)
        return;
    W.SetCommandMode(M_InsertPoint);
    // The band is anchored at both ends of the picked segment, so it shows the two segments that
    // the new point will make.
    StartPointBand(W,
                   CreateTwoLineRubbFigur(W.DrawControl(), P->Position(),
                                          SegmentOther(L, P, S.StartOfSeg), SnapBand(),
                                          W.MouseSnap()),
                   P->Position());
}

void FinishInsertPoint(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TGdrLine* L = S.CurLine;
    TJoinPoint* P = S.CurLinePoint;
    TDocPage* Page = W.CurPage();
    if (!L || !P)
        return;
    EndTwoPhase(W);
    S.UnHighLight(W.DrawControl());
    L->UnDraw(W.DrawControl());
    auto Step = std::make_unique<TUndoList>(0);
    // The new point goes after the start of the picked segment. With P at index 2 and StartOfSeg
    // false, the segment runs from 1 to 2, so the point is inserted after 1.
    TJoinPoint* After = S.StartOfSeg ? P : L->PrevPoint(P);
    // A part line also stores a full copy of itself, which has to be made before the insertion
    // changes its points.
    if (L->PartLine())
        Step->AddUndoItem(uf_Change, S.SelectPage ? S.SelectPage : Page, L, L->CreateCopy(0));
    TJoinPoint* New = L->InsertLinePointAfter(After, Snapped(W, C.Point));
    if (L->LineRoutedByRouter())
        L->SetRoutedLineEditedByUser();
    L->Draw(W.DrawControl());
    // If no point was inserted, the collected step is dropped with its unique_ptr, and neither the
    // history nor the file's changed state is touched.
    if (New) {
        Step->AddUndoItem(uf_Remove, Page, New, L);
        TitleNextStep(W, 2317, 2324, FormatPointPairText(New->X, New->Y));
        History(W).AddUndoItem(uf_List, Page, Step.release(), nullptr);
        W.FileHasChanged();
    }
    S.Clear(false);
    W.update();
}

void BeginMoveLinePoint(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    // A line still being drawn is finished before the selection is read, so L and P below are
    // those that hold afterwards.
    if (W.LastLine())
        FinishLineAtLastPoint(C);
    TGdrLine* L = S.CurLine;
    TJoinPoint* P = S.CurLinePoint;
    if (!L || !P)
        return;
    // Started by command rather than by dragging, the cursor may be anywhere. It is brought to the
    // point, and that place becomes the one FinishMoveLinePoint compares with to see that nothing
    // moved.
    if (C.Func == cf_Move) {
        W.MoveCursorTo(P->Position());
        W.SetLastPointed(P->Position());
    }
    // Grabbing the first point of a reference frame moves the whole frame; its other points move
    // singly.
    S.CompleteLine = L->LineObjectType() == ot_RefFrame && P == L->FirstPoint();
    // Dragging a joined point with the left button and Ctrl pulls it out of its group. A complete
    // frame move rules this out.
    S.DisconnectPoint = C.Func == cf_Drag && W.LCtrlPressed() && C.Button == mbLeft &&
                        !S.CompleteLine && P->JointTo();
    if (!S.DisconnectPoint && P->JointTo() && P->AnyConnection(nullptr)) {
        // A point on a pin stays: a new point next to it is pulled instead.
        BeginInsertPoint(W);
        return;
    }
    if (L->CurvedLine())
        L->UnDraw(W.DrawControl());
    W.SetCommandMode(M_Move);
    TDocPage* Page = W.CurPage();
    // The group is remembered because the point leaves it only while the band is built, so the
    // band does not follow the points joined there. It is put back on success and on an exception
    // alike; the real disconnection waits for the second phase, which gets S.DisconnectPoint.
    TJoin* Group = P->JointTo();
    if (S.DisconnectPoint) {
        S.DisconnectPosition = P->Position();
        P->SetJointTo(nullptr);
    }
    TRubbFigurPtr Figur;
    try {
        Figur = CreateLinePointRubbFigur(W.DrawControl(), *L, P, Page->Lines(),
                                         S.CompleteLine ? 1 : 0, SnapBand(), W.MouseSnap());
    } catch (...) {
        if (S.DisconnectPoint)
            P->SetJointTo(Group);
        throw;
    }
    if (S.DisconnectPoint)
        P->SetJointTo(Group);
    StartPointBand(W, std::move(Figur), P->Position());
}

void FinishMoveLinePoint(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TGdrLine* L = S.CurLine;
    TJoinPoint* P = S.CurLinePoint;
    TDocPage* Page = W.CurPage();
    // The right button leaves mode, band and selection as they are, so the move goes on.
    if (C.Button == mbRight)
        return;
    W.SetCommandMode(M_Normal);
    W.FreeRubberband();
    W.SetRubberBand(false);
    if (S.LineHighLighted())
        S.UnHighLight(W.DrawControl());
    const T3DLongPoint Click = Snapped(W, C.Point);
    // Shared ending of the move, used both when nothing moved and after a change, so both leave
    // the same idle state.
    auto Done = [&] {
        S.Clear(false);
        W.SetDrawActive(false);
        W.ClearRefOrigo();
        W.SetHint(String());
        W.update();
    };
    // A click on the starting place ends the edit before a step is titled, so the history gets no
    // empty move.
    if (!L || !P || Click == W.LastPointed() || Click == P->Position()) {
        Done();
        return;
    }
    TConnection* Conn = nullptr;
    TGdrSymbol* Symbol = nullptr;
    TGdrLine* HitLine = nullptr;
    TJoinPoint* HitPoint = nullptr;
    bool Seg = false, PHit = false;
    TConnection* Rail = nullptr;
    T3DLongPoint At = Click;
    const Byte Lay = Byte(ActiveLayer(W));
    const bool Iso = W.DrawControl() && W.DrawControl()->ISOmetric();
    // Reference frames and lines with joined signals skip the search for something to join and are
    // simply moved.
    if (!L->SignalsJoint() && L->LineObjectType() != ot_RefFrame) {
        if (Page->Symbols())
            Conn = Page->Symbols()->PosFindConnectionEx(W.MouseSnap(), At, Symbol, Lay, Iso);
        // A bus bar hit away from a pin gets a new pin at that place. It is provisional: a join
        // takes it into the undo step, and if nothing is joined it is deleted below.
        if (!Conn && Symbol && Symbol->SymbolType1() == st_BusBar) {
            Rail = Symbol->PlaceRailConnection(At, W.MouseSnap());
            Conn = Rail;
        }
        // A jumper link does not take a bus bar pin. Rail still points to a pin made just above,
        // so the cleanup below can find it.
        if (Conn && L->JumperLink() && Symbol && Symbol->SymbolType1() == st_BusBar)
            Conn = nullptr;
        // Lines are searched only when no pin was taken, so a pin wins over a line at the same
        // place.
        if (!Conn && Page->Lines()) {
            Integer FindLay = -2;
            // The search works on its own copy of the click, so At changes only when the found
            // line is accepted.
            T3DLongPoint LAt = Click;
            TGdrLine* Found = Page->Lines()->PosFindLineAndPoint(
                LAt, Iso, Lay, W.MouseSnap(), W.MouseSnap(), Page->Scale(), fm_All, HitPoint, Seg,
                PHit, FindLay, 0);
            if (Found && !W.EleclineNoDisconnect() && Found != L &&
                JoinAllowedForMovedPoint(W, HitPoint, Found, L, P)) {
                HitLine = Found;
                At = LAt;
            } else {
                // The search may have set HitPoint even though its line is refused, so it is
                // cleared along with the line.
                HitPoint = nullptr;
            }
        }
    }
    TitleNextStep(W, 352, LineObjectWord(L), FormatPointPairText(Click.X, Click.Y));
    L->UnDraw(W.DrawControl());
    const TLineMode Mode = W.LineMode();
    // Straightening applies only in the straight, rectangular and angled modes, and only when the
    // global setting asks for it.
    const bool Align = (Mode == lm_Straight || Mode == lm_Rect || Mode == lm_Angled) && Defs() &&
                       Defs()->StraightenLines();
    bool Joined = false;
    if (Conn || HitLine) {
        // A pin takes precedence over a line's point: it supplies the point and the position and
        // always counts as a point hit. False means no join was made, and the plain move below
        // takes over.
        Joined = History(W).JoinLinePoint(W.DrawControl(), L, P, HitLine,
                                          Conn ? static_cast<TJoinPoint*>(Conn) : HitPoint,
                                          W.Drawing(), Page, Conn ? Conn->Position() : At, Seg,
                                          Conn ? true : PHit, Align, S.DisconnectPoint);
        // The new pin's removal is added to the step that JoinLinePoint has just recorded, so one
        // undo takes back both the join and the pin.
        if (Joined && Rail && Symbol)
            History(W).AddToLastItem(
                new TUndoItem(uf_Remove, Page, Rail, new TConnectionSymbolData(Symbol)));
    }
    // Nothing uses the new pin, so it is taken out of the symbol's list before it is freed, and
    // the symbol's box is worked out again without it.
    if (!Joined && Rail && Symbol && Symbol->Connections()) {
        Symbol->Connections()->DeleteConnection(Rail);
        delete Rail;
        Symbol->UpdateSymbolBox();
    }
    if (!Joined) {
        if (S.CompleteLine) {
            // With all points selected, MoveLine carries the frame as a whole instead of
            // stretching it at the first point.
            L->SelectAllPoints();
            S.SetMoveableLinePoints(L);
            S.MoveLine(W.DrawControl(), Click, ActiveLayer(W), W.MouseSnap(), false,
                       W.MainUndoList());
        } else {
            if (L->LineRoutedByRouter())
                L->SetRoutedLineEditedByUser();
            S.MoveLinePoint(W.DrawControl(), Click, W.MouseSnap(), W.MainUndoList(), Align,
                            S.DisconnectPoint);
        }
    }
    // Joining can take L out of the page's list, so it is drawn, and its net points are reported,
    // only while the list still holds it.
    if (Page->Lines() && Page->Lines()->IndexOf(L) >= 0)
        L->Draw(W.DrawControl());
    C.NetPoints.AddLine(L, Page);
    C.HasNetPoints = Page->Lines() && Page->Lines()->IndexOf(L) >= 0;
    W.FileHasChanged();
    Done();
}

} // namespace

void MoveLinePointCommand(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    if (AreaSelected(W)) {
        HandleAreaCommand(W, C.Point, C.Func, C.Button);
        return;
    }
    // Both clicks of a move arrive here, and the mode tells them apart. M_InsertPoint occurs too,
    // because a move that began on a pin was turned into an insertion.
    switch (W.CommandMode()) {
    case M_Normal:
        BeginMoveLinePoint(C);
        break;
    case M_Move:
        FinishMoveLinePoint(C);
        break;
    case M_InsertPoint:
        FinishInsertPoint(C);
        break;
    default:
        break;
    }
    W.update();
}

void InsertPointCommand(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    if (AreaSelected(W) || !Sel(W).CurLine)
        return;
    if (W.CommandMode() == M_InsertPoint)
        FinishInsertPoint(C);
    else if (W.CommandMode() == M_Normal)
        BeginInsertPoint(W);
}

void FoldCornerCommand(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TGdrLine* L = S.CurLine;
    TJoinPoint* Cn = S.CurLinePoint;
    TDocPage* Page = W.CurPage();
    if (AreaSelected(W) || !L || !Cn || L->Count() < 4)
        return;
    if (W.CommandMode() == M_Normal) {
        W.SetCommandMode(M_FoldCorner);
        StartPointBand(W,
                       CreateLinePointRubbFigur(W.DrawControl(), *L, Cn, Page->Lines(), 2,
                                                SnapBand(), W.MouseSnap()),
                       Cn->Position());
        W.MoveCursorTo(Cn->Position());
        return;
    }
    if (W.CommandMode() != M_FoldCorner)
        return;
    EndTwoPhase(W);
    S.UnHighLight(W.DrawControl());
    L->UnDraw(W.DrawControl());
    auto Step = std::make_unique<TUndoList>(0);
    const T3DLongPoint Q = Cn->Position();
    // In a closed line the last point repeats the first, so the neighbour before the first corner
    // is the last but one. With points 0 to 4, corner 0 has point 3 before it.
    TJoinPoint* Prev = Cn == L->FirstPoint() ? L->Point(L->Count() - 2) : L->PrevPoint(Cn);
    TJoinPoint* Next = Cn == L->LastPoint() ? L->FirstPoint() : L->NextPoint(Cn);
    const T3DLongPoint A = Snapped(W, C.Point);
    if (L->PartLine() || L->LineObjectType() == ot_RefFrame)
        Step->AddUndoItem(uf_Change, Page, L, L->CreateCopy(0));
    // V keeps the corner's X and H keeps its Y, so the new points stay on the two sides that met
    // there. With the corner at (100,100) and the click at (80,70), V is (100,70) and H is
    // (80,100).
    const T3DLongPoint V{Q.X, A.Y, Q.Z};
    const T3DLongPoint H{A.X, Q.Y, Q.Z};
    // The side whose X distance to the corner is smaller counts as the vertical one; the
    // subtraction is done in 64 bits so far-apart coordinates cannot overflow. From (100,0) over
    // the corner above to (0,100) the distances are 0 and 100, so the path becomes (100,0),
    // (100,70), (80,70), (80,100), (0,100).
    const bool PrevVertical = std::abs(Int64(Prev->X) - Q.X) < std::abs(Int64(Next->X) - Q.X);
    // A corner at the first point is folded before the closing point, so the line stays closed.
    TJoinPoint* BeforeCorner = Cn == L->FirstPoint() ? Prev : L->PrevPoint(Cn);
    TJoinPoint* AfterCorner = Cn == L->FirstPoint() ? L->FirstPoint() : Cn;
    TJoinPoint* P1 = L->InsertLinePointAfter(BeforeCorner, PrevVertical ? V : H);
    TJoinPoint* P2 = L->InsertLinePointAfter(AfterCorner, PrevVertical ? H : V);
    // The move is recorded with the old position Q before the corner is set to its new place.
    Step->AddUndoItem(uf_Move, Page, Cn, new TMoveData(Q, 0, L->Lay(), d_XY, 0, Page, L));
    Cn->SetPosition(A);
    // The closing point has to follow the first one to the same place, or the outline would open.
    // Its old position is recorded as well.
    if (Cn == L->FirstPoint()) {
        TJoinPoint* Last = L->LastPoint();
        Step->AddUndoItem(uf_Move, Page, Last,
                          new TMoveData(Last->Position(), 0, L->Lay(), d_XY, 0, Page, L));
        Last->SetPosition(A);
    }
    L->Draw(W.DrawControl());
    for (TJoinPoint* N : {P1, P2})
        if (N)
            Step->AddUndoItem(uf_Remove, Page, N, L);
    TitleNextStep(W, 352, 2324, FormatPointPairText(A.X, A.Y));
    History(W).AddUndoItem(uf_List, Page, Step.release(), nullptr);
    S.Clear(false);
    W.FileHasChanged();
    W.update();
}

void TrimCommand(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TGdrLine* L = S.CurLine;
    TJoinPoint* P = S.CurLinePoint;
    TDocPage* Page = W.CurPage();
    if (!L || !P)
        return;
    if (W.CommandMode() == M_Normal) {
        // Only a segment at an end of the line can be trimmed; for an inner one the command does
        // not start.
        if (!L->IsEndingSegment(P, S.StartOfSeg))
            return;
        W.SetCommandMode(M_Trim);
        W.SetRubbFigur(
            WindowFigur(CreateLineRubbFigur(W.DrawControl(), P->Position(), Page, false, false,
                                            SnapBand(), false, W.MouseSnap(), false)));
        W.SetRubberBand(true);
        return;
    }
    if (W.CommandMode() != M_Trim || C.Button == mbRight || !Page->Lines())
        return;
    T3DLongPoint At = C.Point;
    TJoinPoint* HitPoint = nullptr;
    bool Seg = false, PHit = false;
    Integer FindLay = 0;
    const bool Use3D = !(W.LAltPressed() || W.LShiftPressed());
    TGdrLine* Target = Page->Lines()->PosFindLineAndPoint(
        At, Use3D, Byte(ActiveLayer(W)), W.MouseSnap(), W.MouseSnap(), Page->Scale(), fm_All,
        HitPoint, Seg, PHit, FindLay, 0);
    // A click that finds no line leaves the trim mode and its band active, so another target can
    // be picked.
    if (!Target || !HitPoint)
        return;
    W.SetCommandMode(M_Normal);
    W.FreeRubberband();
    W.SetRubberBand(false);
    const T3DLongPoint T1 = HitPoint->Position();
    const T3DLongPoint T2 = SegmentOther(Target, HitPoint, Seg);
    TJoinPoint* Other = S.StartOfSeg ? L->NextPoint(P) : L->PrevPoint(P);
    if (!Other)
        return;
    // A and B are working copies of the segment's ends. The intersection puts its result into one
    // of them, and the line itself is changed only further below.
    T3DLongPoint A = P->Position();
    T3DLongPoint B = Other->Position();
    // The page's display size is divided by its scale to get drawing coordinates: a width of 4200
    // at scale 2 gives 2100. A scale of zero or less counts as 1, which keeps the division
    // defined.
    const double Scale = Page->Scale() > 0 ? Page->Scale() : 1;
    TLongRect Area;
    Area.Left = 0;
    Area.Bottom = 0;
    Area.Right = SaturatedCoordinate(Page->DisplayWidth() / Scale);
    Area.Top = SaturatedCoordinate(Page->DisplayHeight() / Scale);
    Integer Which = -1;
    if (IntersectLines(Area, T1, T2, Which, TIntersectMode::Nearer, A, B) < 0)
        return;
    // Which tells the end that was changed: 0 stands for P and its new place A, otherwise it is
    // the segment's other end with B.
    TJoinPoint* Moved = Which == 0 ? P : Other;
    const T3DLongPoint To = Which == 0 ? A : B;
    S.UnHighLight(W.DrawControl());
    L->UnDraw(W.DrawControl());
    // Only a free end of the line is moved. An inner or joined point stays, and the line is just
    // drawn again without a step.
    if (L->IsEndingPoint(Moved) && !Moved->JointTo()) {
        TitleNextStep(W, 355, 0, FormatPointPairText(Moved->X, Moved->Y));
        History(W).AddUndoItem(uf_Move, Page, Moved,
                               new TMoveData(Moved->Position(), 0, L->Lay(), d_XY, 0, Page, L));
        Moved->SetPosition(To);
        W.FileHasChanged();
    }
    L->Draw(W.DrawControl());
    S.HighLight(W.DrawControl());
    W.update();
}

// ---------------------------------------------------------------- attributes

void ToggleArrowOrInsulation(THandlerCall& C)
{
    TSelectStatus& S = Sel(C.Window);
    TJoinPoint* End = S.CurLinePointEndOfSegment ? S.CurLinePointEndOfSegment : S.CurLinePoint;
    // This guard is what makes End usable further down: when it is null there, either all segments
    // are selected, or an area was handed on before the change runs.
    if (!S.AllSegments && !End && !AreaSelected(C.Window))
        return;
    // The command only chooses between arrows and insulation. The new state is the opposite of the
    // present one.
    const bool Arrow = C.Func == cf_WithArrow || C.Func == cf_WithoutArrow;
    ChangeSelectedLine(C, [&](TGdrLine& L) {
        const bool Has = Arrow ? L.WithArrows() : L.WithInsulations();
        TitleNextStep(C.Window, Arrow ? (Has ? 2984 : 2983) : (Has ? 2986 : 2985),
                      LineObjectWord(&L), LineFirstPointText(&L));
        // The flags are stored before the change, for the line as a whole, since either one point
        // or all segments may be switched.
        History(C.Window).AddUndoItem(Arrow ? uf_WithArrow : uf_WithIsolation, C.Window.CurPage(),
                                      &L, new TPointFlagsData(&L));
        if (S.AllSegments) {
            // For all segments the picked end decides, or the line's own flag without one. If that
            // end has an arrow, the line is switched to none, even if the line's own flag says
            // otherwise.
            const bool Now = End ? (Arrow ? End->WithArrow() : End->WithInsulation()) : Has;
            if (Arrow)
                L.SetWithArrows(!Now);
            else
                L.SetWithInsulations(!Now);
        } else if (Arrow) {
            End->SetWithArrow(!End->WithArrow());
        } else {
            End->SetWithInsulation(!End->WithInsulation());
        }
        return true;
    });
}

void ToggleWireNumber(THandlerCall& C)
{
    ChangeSelectedLine(C, [&](TGdrLine& L) {
        // The title is chosen from the state before the switch below.
        TitleNextStep(C.Window, L.WithOutWireNo() ? 3029 : 3028, LineObjectWord(&L),
                      LineFirstPointText(&L));
        History(C.Window).AddUndoItem(uf_WithOutWireNo, C.Window.CurPage(), &L,
                                      new TPointFlagsData(&L));
        L.SetWithOutWireNo(!L.WithOutWireNo());
        return true;
    });
}

namespace {

// Style numbers that stepping passes over. All of them lie outside the electrical ring of 0 to 10
// and 48 to 53, so in practice they shape the other ring: 22 is followed by 24, and 32 by 39.
bool Skipped(int S)
{
    return (S >= 11 && S <= 13) || S == 23 || (S >= 26 && S <= 30) || (S >= 33 && S <= 38) ||
           S == 42;
}

// Moves one number along a ring. Electrical lines go 0 to 10, then 48 to 53 and back to 0; other
// lines circle within 14 to 47. So 10 steps to 48 for an electrical line but to 11 for another,
// which NextLineStyle then carries on to 14.
int StepOnce(int S, bool AElectrical, bool ABack)
{
    if (AElectrical) {
        if (!ABack) {
            if (S <= 9)
                return S + 1;
            if (S == 10)
                return 48;
            if (S >= 48 && S <= 52)
                return S + 1;
            // Reached from 53, which closes the ring, and from a number outside it: an electrical
            // line with style 20 goes to 0.
            return 0;
        }
        if (S > 53)
            return S - 1;
        if (S == 48)
            return 10;
        if (S >= 1 && S <= 53)
            return S - 1;
        return 53;
    }
    if (!ABack)
        return S <= 46 ? S + 1 : 14;
    // Backwards, 14 and anything lower wrap round to 47.
    return S >= 15 ? S - 1 : 47;
}

} // namespace

TLineStyle NextLineStyle(TLineStyle AStyle, bool AElectrical, bool ABack)
{
    int S = int(AStyle);
    // The longest skipped run is 33 to 38, so stepping from 32 to 39 takes seven rounds. The limit
    // of 60 is never reached but keeps the loop finite if the skipped numbers or rings are
    // changed.
    for (int Guard = 0; Guard < 60; ++Guard) {
        S = StepOnce(S, AElectrical, ABack);
        if (!Skipped(S))
            break;
    }
    return TLineStyle(S);
}

void RotateLineStyle(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    const bool Back = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    std::vector<TGdrLine*> Lines;
    // A multiple selection takes its lines from the current area, otherwise the single selected
    // line is used. With neither, the list stays empty and nothing is redrawn.
    if (S.CurLine && !S.MultiSelect)
        Lines.push_back(S.CurLine);
    else if (S.MultiSelect && S.CurArea && S.CurArea->Lines())
        for (int K = 0; K < S.CurArea->Lines()->Count(); ++K)
            Lines.push_back(S.CurArea->Lines()->Line(K));
    if (Lines.empty())
        return;
    S.UnHighLight(W.DrawControl());
    for (TGdrLine* L : Lines) {
        L->UnDraw(W.DrawControl());
        // Each line steps on from its own style and its own ring, so lines with different styles
        // stay different.
        L->SetLineStyle(NextLineStyle(L->LineStyle(), L->Electrical(), Back));
        L->Draw(W.DrawControl());
    }
    S.HighLight(W.DrawControl());
    W.update();
}

} // namespace linetool
