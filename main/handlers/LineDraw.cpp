// Drawing a line point by point: starting it, the clicks that add points and record what its
// ends join, and ending it with its signals and joins.

#include "handlers/LineRoutines.h"
#include "handlers/SymbolRoutines.h"
#include "handlers/TextRoutines.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/RefFrame.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "editing/MainUndoList.h"
#include "editing/UndoItem.h"
#include "editing/WindowUndo.h"
#include "foundation/Angles.h"
#include "foundation/DefsObject.h"
#include "foundation/Geometry.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/Segments.h"
#include "foundation/Snap.h"
#include "foundation/Units.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "links/LineLink.h"
#include "model/ApplicationData.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "previews/RegisterPreviews.h"
#include "previews/RubbCreators.h"
#include "previews/RubbFigur.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QObject>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace linetool {

namespace {

// The line in progress is the handler's: the window only points at it.
std::unique_ptr<TGdrLine>& OwnedLine(TDocWindow& W)
{
    // One entry per window, created empty on first use. References handed out stay valid while
    // other windows are added, because a std::map does not move its elements.
    static std::map<const TDocWindow*, std::unique_ptr<TGdrLine>> Lines;
    auto It = Lines.find(&W);
    if (It == Lines.end()) {
        const TDocWindow* Key = &W;
        // Connected once per window, when its entry is made. The lambda uses the address as a mere
        // key, since the window is already being torn down when destroyed fires. Without the
        // erase, a later window at the same address would inherit the old line.
        QObject::connect(&W, &QObject::destroyed, [Key] { Lines.erase(Key); });
        It = Lines.emplace(&W, nullptr).first;
    }
    return It->second;
}

void DropPointSteps(TDocWindow& W, TGdrLine* L);

// The order matters: the history is cleared while the line and its points still exist, then the
// window's pointer is reset, and the line is freed last.
void DropLineInProgress(TDocWindow& W)
{
    std::unique_ptr<TGdrLine>& Owned = OwnedLine(W);
    // A line given up takes the steps of its points along: they would name freed points, or
    // the freed line (an undone point, a point back from a redo), also when it has none left.
    if (Owned && W.MainUndoList())
        DropPointSteps(W, Owned.get());
    if (Owned && W.LastLine() == Owned.get())
        W.SetLastLine(nullptr);
    Owned.reset();
}

// The page took the line over.
void ReleaseLineInProgress(TDocWindow& W)
{
    // Gives up ownership without deleting, so the caller must already hold the raw pointer:
    // afterwards neither the map nor the window knows the line. FinishLine and AddRectangle both
    // fetch it first and then hand it to the page.
    OwnedLine(W).release();
    W.SetLastLine(nullptr);
}

TMainUndoList& History(TDocWindow& W)
{
    // Dereferences without a test, so the window must have an undo list. DropLineInProgress and
    // GiveUpLineBeforeUndo check that before they come here.
    return *W.MainUndoList();
}

bool AltHeld(const TDocWindow& W)
{
    return W.LAltPressed();
}

bool GroundPlane(const TDocWindow& W)
{
    return W.CurPage() && W.CurPage()->PageType() == pt_GroundPlane;
}

bool Iso(const TDocWindow& W)
{
    return W.DrawControl() && W.DrawControl()->ISOmetric();
}

TXYDirection Orientation(const TDocWindow& W)
{
    return W.DrawControl() ? W.DrawControl()->CurOrientation() : d_XY;
}

bool AutoChange()
{
    // False as long as no command has been installed in the services.
    const auto& F = SearchGraphicsServices().AutoChangeCommand;
    return F && F();
}

// The symbols that LineClick hands over whole to the symbol command when the clicked line end is
// joined to one of their pins. For the pins of other symbol types it does so only under
// AutoChange, and then with the pin itself as the found object.
bool IsLineSymbolType(TSymbolType T)
{
    switch (T) {
    case st_Signal:
    case st_WireNumber:
    case st_TestPoint:
    case st_MultiSignal:
    case st_PowerSource:
    case st_PowerDistrb:
    case st_PowerLoad:
    case st_PowerCable:
    case st_CableDuct:
    case st_Branch:
    case st_BusBar:
    case st_PowerFuse:
        return true;
    default:
        return false;
    }
}

// A new point of ALine at P with the flags of the main window's actions (or none for the
// corners of rectangles and bends).
TJoinPoint* NewPoint(TGdrLine* L, const T3DLongPoint& P, bool WithActions)
{
    // A null answer is passed on, so a caller that records the point for undo has to test it, as
    // AddAngledCorner does.
    TJoinPoint* Pt = L->AddLinePoint(P);
    if (Pt && WithActions) {
        Pt->SetWithArrow(ActionOn(ci_FunctionsWithArrow));
        Pt->SetWithInsulation(ActionOn(ci_FunctionsWithIsolation));
        Pt->SetWithOutWireNo(ActionOn(ci_EditWithWireNo));
    }
    return Pt;
}

// Adds P; with a Z step first (P.X, P.Y, last Z). True when two points went in.
bool AppendLinePoint(bool ZStep, const T3DLongPoint& P, TGdrLine* L)
{
    // A change of height becomes a flat move followed by a vertical one: from (100, 200, 0) to
    // (500, 200, 300) the points (500, 200, 0) and (500, 200, 300) go in. A line without points
    // has no height to step from and takes P alone.
    if (ZStep && L->Count() > 0 && L->LastPoint()->Z != P.Z) {
        NewPoint(L, {P.X, P.Y, L->LastPoint()->Z}, true);
        NewPoint(L, P, true);
        return true;
    }
    NewPoint(L, P, true);
    return false;
}

// The last ACount points as one step: undo takes them out again.
void RecordAddedPoints(TDocWindow& W, int ACount, TGdrLine* L)
{
    TDocPage* Page = W.CurPage();
    if (ACount <= 1) {
        History(W).AddUndoItem(uf_Remove, Page, L->LastPoint(), L);
        return;
    }
    auto Step = std::make_unique<TUndoList>(0);
    for (int K = 0; K < ACount && K < L->Count(); ++K)
        Step->AddUndoItem(uf_Remove, Page, L->Point(L->Count() - 1 - K), L);
    History(W).AddUndoItem(uf_List, Page, Step.release(), nullptr);
}

// The symbol takes the line's pen for its pins; AIntoLast puts the record into the last step.
void AdoptLinePen(TDocWindow& W, TGdrLine* L, TGdrSymbol* S, bool AIntoLast)
{
    if (!S || !S->Connections())
        return;
    TDocPage* Page = W.CurPage();
    if (AIntoLast && History(W).Count() > 0) {
        TUndoList* Last = History(W).GetLastUndoList();
        if (Last)
            Last->SetSymbolAltPen(W.DrawControl(), S, Page, L->PenWidth(), Integer(L->PenIndex()),
                                  -1);
        return;
    }
    if (History(W).SetSymbolAltPen(W.DrawControl(), S, Page, L->PenWidth(), Integer(L->PenIndex()),
                                   -1))
        History(W).SetLastTitle(758, 137, S->UndoName());
}

// Turns a signal symbol along a segment P1-P2 (direction measured from the symbol's point).
void OrientAlongSegment(TDrawControl* DC, const T3DLongPoint& P1, const T3DLongPoint& P2,
                        bool OnLine, TGdrSymbol* S)
{
    const Integer D = DirectionBetweenPoints(P1, P2);
    Integer Dir = S->Direction();
    bool Mirror = S->VMirrored();
    switch (D) {
    case 0:
        Dir = 0;
        Mirror = !OnLine;
        break;
    case 900:
        Dir = 900;
        Mirror = !OnLine;
        break;
    case 1800:
        Dir = 0;
        Mirror = OnLine;
        break;
    case 2700:
        Dir = 900;
        Mirror = OnLine;
        break;
    default:
        // A sloping segment, such as direction 450, leaves the symbol as it is.
        return;
    }
    if (Dir == S->Direction() && Mirror == S->VMirrored())
        return;
    // The old picture has to go before the symbol changes, or it could no longer be erased where
    // it was drawn. A null draw control skips both drawings, which suits a symbol that is not on
    // the page yet.
    if (DC)
        S->UnDraw(DC);
    if (Dir != S->Direction())
        S->SetDirection(Dir, true);
    if (Mirror != S->VMirrored())
        S->Mirror(nullptr, true, nullptr, true);
    if (DC)
        S->Draw(DC);
}

// The newest step of the history records AObject (itself or in its list).
bool LastStepActsOn(TDocWindow& W, const TObject* AObject)
{
    if (History(W).Count() == 0)
        return false;
    const TUndoItem* Last = History(W).Items(History(W).Count() - 1);
    if (Last->UndoObject() == AObject)
        return true;
    const auto* List = dynamic_cast<const TUndoList*>(Last->UndoObject());
    for (int K = 0; List && K < List->Count(); ++K)
        if (List->Items(K)->UndoObject() == AObject)
            return true;
    return false;
}

// A step of the line L: a point its clicks added or moved, or one an undo or redo of those
// took or put back.
bool StepOfLine(const TUndoItem* I, const TGdrLine* L)
{
    if (I->UndoFunction() == uf_LPPlace || I->UndoFunction() == uf_LPRemove) {
        const auto* D = dynamic_cast<const TLinePointData*>(I->ChangeObject());
        return D && D->FLine == L;
    }
    return (I->UndoFunction() == uf_Remove || I->UndoFunction() == uf_Move) &&
           L->Points()->IndexOf(I->UndoObject()) >= 0;
}

// The steps of AList from AFrom on lose their records of L; a step left empty goes.
void DropStepsOfLine(TUndoList& AList, int AFrom, const TGdrLine* L)
{
    for (int K = AList.Count() - 1; K >= AFrom; --K) {
        TUndoItem* Step = AList.Items(K);
        if (StepOfLine(Step, L)) {
            AList.DisposeItem(Step);
            continue;
        }
        auto* List = Step->UndoFunction() == uf_List ? dynamic_cast<TUndoList*>(Step->UndoObject())
                                                     : nullptr;
        if (!List)
            continue;
        for (int I = List->Count() - 1; I >= 0; --I)
            if (StepOfLine(List->Items(I), L))
                List->DisposeItem(List->Items(I));
        // An emptied list would otherwise stay behind as an undo step that does nothing.
        if (List->Count() == 0)
            AList.DisposeItem(Step);
    }
}

// The steps made since L got its first point lose their records of L's points, and the redo
// list keeps none of them.
void DropPointSteps(TDocWindow& W, TGdrLine* L)
{
    TMainUndoList& H = History(W);
    // FirstStep was noted before the first point, and undos may have shortened the history since.
    // With FirstStep 12 and 10 steps left the clamp gives 10, and the loop touches nothing. The
    // redo list has no such mark and is searched from 0.
    DropStepsOfLine(H, std::clamp(LineToolStateOf(W).FirstStep, 0, H.Count()), L);
    if (TUndoList* Redo = H.RedoList())
        DropStepsOfLine(*Redo, 0, L);
}

// A start signal or branch faces the first segment once the second point is in.
void OrientStart(TDocWindow& W, TGdrLine* L)
{
    TLineToolState& St = LineToolStateOf(W);
    THitLines& H = St.HitLines;
    if (L->Count() < 2)
        return;
    if (H.StartAtSignal && H.SignalSymbol && W.SignalData().AlongLine) {
        if (auto* S = dynamic_cast<TGdrSymbol*>(H.SignalSymbol))
            OrientAlongSegment(W.DrawControl(), L->FirstPoint()->Position(),
                               L->LastPoint()->Position(), W.SignalData().OnLine, S);
        H.SignalSymbol = nullptr;
    }
    // From the second point on the branch is forgotten, and InvertDrawingDirection has no branch
    // left whose state it could change.
    if (H.StartAtBranch && H.BranchSymbol)
        H.BranchSymbol = nullptr;
}

} // namespace

// The record is kept twice: in full in the tool state, and reduced to the signal start in the
// window. Code that changes it copies the state, edits the copy and stores it here, which keeps
// the two in step.
void StoreHitLines(TDocWindow& W, const THitLines& AHit)
{
    LineToolStateOf(W).HitLines = AHit;
    TDocWindow::THitLinesStart Start;
    Start.StartAtSignal = AHit.StartAtSignal;
    Start.SignalSymbol = dynamic_cast<TGdrSymbol*>(AHit.SignalSymbol);
    W.SetHitLines(Start);
}

void ClearHitLines(TDocWindow& W)
{
    // The signal start survives: the next wire continues its name.
    const bool AtSignal = LineToolStateOf(W).HitLines.StartAtSignal;
    THitLines Fresh;
    Fresh.StartAtSignal = AtSignal;
    StoreHitLines(W, Fresh);
}

// ---------------------------------------------------------------- starting a line

void CreateLineRubberBand(TDocWindow& W)
{
    TGdrLine* L = W.LastLine();
    W.FreeRubberband();
    if (!L)
        return;
    TDrawControl* DC = W.DrawControl();
    TDefsObject* D = Defs();
    TRubbFigurPtr Figur;
    if (L->Count() == 0) {
        Figur = CreatePencilRubbFigur(DC, SnapBand(), W.MouseSnap());
    } else {
        const T3DLongPoint Last = L->LastPoint()->Position();
        if (W.LineMode() == lm_Angled) {
            TDrawing* Dr = W.Drawing();
            // The same three conditions open the bent corner in AddAngledCorner: mounting mode, an
            // electrical line and no 3D drawing. Change them together, or the preview shows
            // another corner than the click makes.
            if (Dr && Dr->MountingMode() && L->Electrical() && !(DC && DC->Mode3D()))
                Figur = CreateBendLineRubbFigur(DC, Last, Dr->MountingModeBend, SnapBand(),
                                                W.MouseSnap());
            else
                Figur = CreateAngledLineRubbFigur(DC, Last, SnapBand(), W.MouseSnap());
            // A new angled preview starts uninverted, and the flag has to agree with it:
            // InvertDrawingDirection flips both, and AddAngledCorner later reads the flag to
            // choose the corner.
            W.SetQueryDirection(true);
            W.SetInvertedAngleLine(false);
        } else {
            // The point-to-point route needs its action in the main window, which it has not.
            const bool Route = false;
            const bool Ortho = W.LineMode() == lm_Straight && D && D->OrthoRubberBand();
            Figur = CreateLineRubbFigur(DC, Last, W.CurPage(), Ortho, D && D->Ortho45(), SnapBand(),
                                        L->ArcLine(), W.MouseSnap(), Route, L);
        }
    }
    W.SetRubbFigur(WindowFigur(std::move(Figur)));
    W.SetRubberBand(true);
}

namespace {

// The values travel from the speed bar into the window's link and from there onto the line.
// Without a link the line still gets its kind, and its layer if there is a draw control.
void ApplyLineSpeedBar(TDocWindow& W, TGdrLine* L, bool UseLineMode)
{
    ReadSpeedBarIntoLink(W);
    TLineLink* Link = W.LineLink();
    if (UseLineMode && (W.LineMode() == lm_Curved || W.LineMode() == lm_Arc)) {
        if (W.LineMode() == lm_Curved)
            L->SetCurvedLine();
        else
            L->SetArcLine();
        // Has to come before SetLine, so that a curved or arc line takes the solid style and not
        // the one chosen in the speed bar.
        if (Link)
            Link->ChangeLineStyle(ls_Solid);
    } else {
        L->SetNormalLine();
    }
    if (Link)
        Link->SetLine(L);
    if (W.DrawControl())
        L->SetLay(W.DrawControl()->LayControl.ActiveLay);
}

// The caller owns the result and puts it into OwnedLine at once.
TGdrLine* NewLineObject(bool IsRefFrame)
{
    if (IsRefFrame)
        return new TRefFrame(5, ls_Solid, 1, 0, 0);
    return new TGdrLine(25, ls_Solid, 1, 0, 0);
}

} // namespace

// Replaces whatever line is in progress with an empty one and prepares its look, its electrical
// state, its preview and the hint. FinishLine does not begin a new line itself, so the click code
// calls this after it to let the user draw on.
void StartNewLine(TDocWindow& W, bool IsRefFrame)
{
    W.ClearSelectStatus(true);
    LineToolStateOf(W).LastLinePoint = {};
    // Must precede the reset below: it takes the old line's records out of the history, while a
    // plain reset would free the points under them.
    DropLineInProgress(W);
    OwnedLine(W).reset(NewLineObject(IsRefFrame));
    TGdrLine* L = OwnedLine(W).get();
    W.SetLastLine(L);
    ApplyLineSpeedBar(W, L, true);
    const bool Frame = L->LineObjectType() == ot_RefFrame;
    // A reference frame is never electrical, whatever the window's setting. A box style makes just
    // this line non-electrical and leaves the window's flag alone.
    W.SetElectricLines(Frame ? false : W.GetElectric());
    const bool Electrical = W.ElectricLines() && !IsBoxStyle(L->LineStyle());
    L->SetElectrical(Electrical);
    if (Electrical && ActionOn(ci_FunctionsJumperLink))
        L->SetJumperLink(true);
    if (Electrical && ActionOn(ci_EditWithWireNo))
        L->SetWithOutWireNo(true);
    // A distance the line already has is kept; 0 would leave the pattern without one.
    if (L->LineStyle() == ls_custom_pattern && L->Distance() == 0)
        L->SetDistance(2000);
    CreateLineRubberBand(W);
    W.SetHint(GetLanguageText(W.LineMode() == lm_Rect ? 14 : 428));
    if (Defs() && Defs()->LineRouterOn())
        ActivateLineRouter(W);
}

void BeginDrawLine(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    W.SetLastLineData();
    StartNewLine(W, false);
    W.update();
}

void StartRefFrame(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    W.SetLastLineData();
    // The drawing's own width, colour and style for frames replace the last used ones before the
    // new line is set up. Without a drawing the last used ones stay.
    if (TDrawing* D = W.Drawing())
        W.GetLastLineData(D->GetRefFrameWidthVal(), D->GetRefFrameColorVal(),
                          D->GetRefFrameStyleVal());
    StartNewLine(W, true);
    W.SetDrawActive(true);
}

// Does the work of StartNewLine itself because a cloud differs in two points: it is an arc line
// whatever the line mode, and it is never electrical. The rectangle and its text follow in
// AddRectangle.
void StartCloud(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TLineToolState& St = LineToolStateOf(W);
    // The drawing's cloud look is fetched for the first cloud of a run. The following ones skip
    // this, so settings the user has changed in between are not overwritten.
    if (!St.InsertCloudRepeated) {
        W.SetLastLineData();
        if (TDrawing* D = W.Drawing())
            W.GetLastLineData(D->GetCloudWidthVal(), D->GetCloudColorVal(), Integer(ls_Solid));
    }
    W.ClearSelectStatus(true);
    St.LastLinePoint = {};
    DropLineInProgress(W);
    OwnedLine(W).reset(NewLineObject(false));
    TGdrLine* L = OwnedLine(W).get();
    W.SetLastLine(L);
    ApplyLineSpeedBar(W, L, true);
    // Has to follow ApplyLineSpeedBar, which makes a normal line in any mode but curved and arc.
    L->SetArcLine();
    W.SetElectricLines(false);
    L->SetElectrical(false);
    CreateLineRubberBand(W);
    W.SetHint(GetLanguageText(14));
    W.SetDrawActive(true);
    St.InsertCloudRepeated = true;
}

// Carries a speed bar change over to the line being drawn. Before the first point everything may
// change, and the electrical state is worked out again; once there are points, that state is
// fixed.
void ApplySpeedBarToLineInProgress(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TGdrLine* L = W.LastLine();
    TLineLink* Link = W.LineLink();
    if (!L || !Link)
        return;
    ReadSpeedBarIntoLink(W);
    // A wire that already has points cannot become a box line. The link gets the line's own style
    // back, the speed bar is reset to show the line's values, and the user is told.
    if (L->Count() > 0 && L->Electrical() && IsBoxStyle(Link->LineStyle())) {
        Link->SetAllValidFlags(false);
        Link->ChangeLineStyle(L->LineStyle());
        if (IDocWindowHost* Host = DocWindowHost())
            Host->SetLineSpeedBar(L->PenWidth(), Integer(L->PenIndex()), Integer(L->LineStyle()));
        ErrorMessageBox(GetLanguageText(1919));
        return;
    }
    if (W.LineMode() == lm_Curved || W.LineMode() == lm_Arc) {
        if (W.LineMode() == lm_Curved)
            L->SetCurvedLine();
        else
            L->SetArcLine();
        Link->ChangeLineStyle(ls_Solid);
    } else {
        L->SetNormalLine();
    }
    Link->SetLine(L);
    W.UpdateMenusAndSpeedBars();
    if (L->Count() == 0) {
        W.SetElectricLines(W.GetElectric());
        const bool Electrical =
            W.ElectricLines() && !IsBoxStyle(L->LineStyle()) && L->LineObjectType() != ot_RefFrame;
        L->SetElectrical(Electrical);
        // With a box style the jumper flag is left untouched.
        if (!IsBoxStyle(Link->LineStyle()))
            L->SetJumperLink(Electrical && ActionOn(ci_FunctionsJumperLink));
    }
}

// Brings the tool back in step after an undo has changed the line's points: the point the next
// click is compared with, and the preview.
void LineUndone(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TGdrLine* L = W.LastLine();
    if (!L)
        return;
    TLineToolState& St = LineToolStateOf(W);
    // The second point of a line begun at a branch is recorded in the step that placed the branch,
    // so undoing it takes the branch too. The first point has no record of its own and would be
    // left standing alone, hence it is removed here.
    if (St.HitLines.StartAtBranch && L->Count() == 1)
        L->Shrink(0);
    // The next click goes on from the point the undo left last, not from the one it took.
    St.LastLinePoint = L->Count() > 0 ? L->LastPoint()->Position() : T3DLongPoint{};
    CreateLineRubberBand(W);
}

namespace {

// True when the step holds nothing but records of this line. A list that also placed a branch or a
// rail connection does not count, nor does an empty list.
bool OwnStep(const TUndoItem* I, const TGdrLine* L)
{
    if (StepOfLine(I, L))
        return true;
    const auto* List =
        I->UndoFunction() == uf_List ? dynamic_cast<const TUndoList*>(I->UndoObject()) : nullptr;
    if (!List || List->Count() == 0)
        return false;
    for (int K = 0; K < List->Count(); ++K)
        if (!StepOfLine(List->Items(K), L))
            return false;
    return true;
}

} // namespace

} // namespace linetool

// To be called before the undo or redo runs, while the steps can still be examined. If all of them
// concern just the line's own points, the line stays and the undo works on it; otherwise it is
// given up.
void GiveUpLineBeforeUndo(TDocWindow& W, bool ARedo, int ACount)
{
    using namespace linetool;
    TGdrLine* L = OwnedLine(W).get();
    if (!L || W.LastLine() != L || !W.MainUndoList())
        return;
    TMainUndoList& H = History(W);
    bool Own = true;
    if (ARedo) {
        // A redo is judged by the newest entry of the redo list alone. With an empty redo list the
        // line is given up.
        Own = H.RedoCount() > 0 && OwnStep(H.RedoList()->Items(H.RedoCount() - 1), L);
    } else {
        // With 10 steps and ACount 3 the steps 9, 8 and 7 are checked. An ACount of 0 counts as 1,
        // and one larger than the history stops at step 0.
        const int From = std::max(0, H.Count() - std::max(ACount, 1));
        // Steps older than the line's first point are foreign even if they look alike.
        for (int K = H.Count() - 1; Own && K >= From; --K)
            Own = K >= LineToolStateOf(W).FirstStep && OwnStep(H.Items(K), L);
    }
    if (Own)
        return;
    // Another step may free the pins, lines and signals the line's ends hold: the line goes
    // and a fresh one follows the cursor.
    const bool Frame = L->LineObjectType() == ot_RefFrame;
    DropLineInProgress(W);
    // Unlike ClearHitLines this drops the signal start as well, since the undo may remove that
    // very signal.
    THitLines Fresh;
    StoreHitLines(W, Fresh);
    LineToolStateOf(W).LastLinePoint = {};
    W.FreeRubberband();
    // The fresh line is wanted only while the line command is still drawing; otherwise the window
    // is left without a line.
    if (W.DrawActive() && W.CurCommand() == c_Line)
        StartNewLine(W, Frame);
}

namespace linetool {

void InvertDrawingDirection(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TGdrLine* L = W.LastLine();
    if (W.Router()) {
        // The router's directions follow the main window's; the router flips its own preview.
        return;
    }
    // The preview and the flag are flipped together: the preview shows the corner, and the flag
    // makes AddAngledCorner place that same one.
    if (W.LineMode() == lm_Angled && L && L->Count() > 0 && W.RubbFigur()) {
        W.RubbFigur()->InvertLineAngle();
        W.SetInvertedAngleLine(!W.InvertedAngleLine());
        return;
    }
    TDrawing* D = W.Drawing();
    if (!D || !D->MountingMode())
        return;
    TLineToolState& St = LineToolStateOf(W);
    auto* Branch = dynamic_cast<TGdrSymbol*>(St.HitLines.BranchSymbol);
    // With just the first point set on a branch, the command steps through the branch's states
    // instead.
    if (L && L->Count() == 1 && Branch) {
        const Integer State = Branch->State();
        if (State < 2)
            return;
        // The states from 2 upwards form a ring: if 5 is the last valid one, 4 goes to 5 and 5
        // goes back to 2. States 0 and 1 were turned away above.
        Integer Next = State + 1;
        if (!Branch->ValidState(Next))
            Next = 2;
        Branch->ChangeState(W.DrawControl(), Next);
        // The drawing's own branch symbol takes the state too, so it agrees with the one just
        // changed on the page.
        if (D->BranchSymbol())
            D->BranchSymbol()->SetState(Next);
        W.update();
    }
}

void ActivateLineRouter(TDocWindow& W)
{
    TGdrLine* L = W.LastLine();
    if (GroundPlane(W) || !L || L->Count() > 0 || !L->Electrical() || L->JumperLink())
        return;
    if (W.LineMode() != lm_Straight && W.LineMode() != lm_Angled)
        return;
    // The connection-line router of a new wire follows once the router services make one
    // for a line; until then the wire is drawn point by point.
}

// ---------------------------------------------------------------- recording the ends

void RecordEndHit(TDocWindow& W, TGdrLine* L, bool MovePoint, TJoinPoint* HitPoint,
                  TGdrLine* HitLine, bool StartOfSeg, bool PointHit, TMainObject* ASymbol,
                  TConnection* AConn)
{
    THitLines H = LineToolStateOf(W).HitLines;
    H.EndFound = true;
    auto* Symbol = dynamic_cast<TGdrSymbol*>(ASymbol);
    // A bus bar hit without a pin is recorded as the rail alone. The return stores the record
    // itself, as the store at the end is not reached.
    if (!AConn && Symbol && Symbol->SymbolType1() == st_BusBar) {
        H.EndRailSymbol = Symbol;
        StoreHitLines(W, H);
        return;
    }
    H.EndPointHit = PointHit;
    H.EndPointStartOfSeg = StartOfSeg;
    H.EndLine = HitLine;
    if (AConn) {
        AdoptLinePen(W, L, Symbol, Symbol && Symbol->SymbolType1() == st_Branch);
        H.EndPoint = AConn;
        // The click may be off the pin by up to the snap distance, so the last point is pulled
        // onto the pin's exact position. The line is erased before and drawn after, because its
        // shape changes.
        if (MovePoint && L->Count() > 0) {
            L->UnDraw(W.DrawControl());
            L->LastPoint()->SetPosition(AConn->Position());
            L->Draw(W.DrawControl());
        }
    } else {
        H.EndPoint = HitPoint;
        // Both ends in one segment of the same line: the end takes the segment's far side.
        if (H.StartLine == HitLine && H.StartPoint == HitPoint && HitLine && L->Count() > 1 &&
            HitPoint) {
            const T3DLongPoint F = L->FirstPoint()->Position();
            const T3DLongPoint E = L->LastPoint()->Position();
            const int Seg = HitLine->PosInLineSegment(F);
            // Take a segment from A at 0 to B at 100 with A as the hit point, the line starting at
            // 20 and ending at 70. As 70 is farther from A than 20, the end is tied to B and the
            // segment flag is inverted. Ending at 10 it would stay with A.
            if (Seg >= 0 && Seg == HitLine->PosInLineSegment(E) &&
                Distance3D(E, HitPoint->Position()) > Distance3D(F, HitPoint->Position())) {
                H.EndPoint =
                    StartOfSeg ? HitLine->NextPoint(HitPoint) : HitLine->PrevPoint(HitPoint);
                H.EndPointStartOfSeg = !StartOfSeg;
            }
        }
    }
    StoreHitLines(W, H);
}

// The counterpart of RecordEndHit for the first point. AddToLineInProgress calls it when the line
// has exactly one point.
void RecordStartHit(TDocWindow& W, TGdrLine* L, bool MovePoint, TJoinPoint* HitPoint,
                    TGdrLine* HitLine, bool StartOfSeg, bool PointHit, TMainObject* ASymbol,
                    TConnection* AConn)
{
    THitLines H = LineToolStateOf(W).HitLines;
    H.StartFound = true;
    auto* Symbol = dynamic_cast<TGdrSymbol*>(ASymbol);
    if (!AConn && Symbol && Symbol->SymbolType1() == st_BusBar) {
        H.StartAtPowerRail = true;
        H.StartRailSymbol = Symbol;
        StoreHitLines(W, H);
        return;
    }
    H.StartPointHit = PointHit;
    H.StartPointStartOfSeg = StartOfSeg;
    H.StartLine = HitLine;
    if (AConn) {
        // For a start at a branch the pen change joins the step that placed the branch, so both
        // are undone together.
        AdoptLinePen(W, L, Symbol, H.StartAtBranch);
        H.StartPoint = AConn;
        if (MovePoint && L->Count() > 0) {
            L->UnDraw(W.DrawControl());
            L->FirstPoint()->SetPosition(AConn->Position());
            L->Draw(W.DrawControl());
        }
    } else {
        H.StartPoint = HitPoint;
    }
    StoreHitLines(W, H);
}

// ---------------------------------------------------------------- ending a line

namespace {

// The signal placed with undo; nil, with the symbol freed, when the placing refused it (the
// recorder answers a pin of the symbol either way).
TGdrSymbol* PlaceSignalSymbol(TDocWindow& W, std::unique_ptr<TGdrSymbol> S, T3DLongPoint APoint)
{
    // The symbol is handed over before the result is known. Whether it is found in the page's list
    // afterwards decides between returning it and freeing it, so the raw pointer is kept for that
    // comparison.
    TWindowSignalData& Sig = W.SignalData();
    TUndoList::TSignalData Data{Sig.SignalName, Sig.SignalVariant, Sig.SignalSymbol};
    TGdrSymbol* Placed = S.get();
    TDocPage* Page = W.CurPage();
    History(W).PlaceSignal(W.DrawControl(), S.release(), W.Drawing(), Page, Data, APoint,
                           W.MouseSnap(), false);
    if (!Page->Symbols() || Page->Symbols()->IndexOf(Placed) < 0) {
        delete Placed;
        return nullptr;
    }
    // Read back after the placing, so that a name altered there becomes the window's current one.
    Sig.SignalName = Data.SignalName;
    return Placed;
}

// Loads the chosen signal symbol, turns it, places it with undo and ties the line's end to its
// first pin. If the symbol cannot be loaded or placed, the end simply stays open.
void PlaceSignalAtEnd(TDocWindow& W, TGdrLine* L, T3DLongPoint APoint)
{
    TWindowSignalData& Sig = W.SignalData();
    std::unique_ptr<TGdrSymbol> S(W.LoadSymbol(Sig.SignalSymbol, false));
    if (!S || L->Count() < 1)
        return;
    if (Sig.AlongLine && L->Count() > 1) {
        // The direction is measured from the symbol's point back into the line: for a last segment
        // running from (0, 0) to (500, 0) it is taken from (500, 0) to (0, 0). The draw control is
        // null because the symbol is not on the page yet.
        OrientAlongSegment(nullptr, L->LastPoint()->Position(),
                           L->Point(L->Count() - 2)->Position(), Sig.OnLine, S.get());
    } else {
        if (Sig.Mirror)
            S->Mirror(nullptr, true, nullptr, true);
        S->SetDirection(Sig.Direction, true);
    }
    // Names the step that is about to be made, so it has to come before the placing.
    TitleNextStep(W, 2317, 2322, Sig.SignalName);
    TGdrSymbol* Placed = PlaceSignalSymbol(W, std::move(S), APoint);
    TConnection* Pin =
        Placed && Placed->HasConnections() ? Placed->Connections()->GetItem(0) : nullptr;
    if (Pin)
        RecordEndHit(W, L, true, nullptr, nullptr, false, true, Placed, Pin);
}

// Open electrical end: the signal dialog decides.
void AskSignalAtOpenEnd(TDocWindow& W, TGdrLine* L, const T3DLongPoint& APoint)
{
    TLineToolState& St = LineToolStateOf(W);
    TWindowSignalData& Sig = W.SignalData();
    const bool FromSignal = St.HitLines.StartAtSignal;
    const bool KeptRefOn = Sig.RefOnSignals;
    // References are switched on just for this dialog when the wire began at a signal; the user's
    // own setting is put back further down.
    if (FromSignal)
        Sig.RefOnSignals = true;
    Sig.ConnFunction.clear();
    auto* Start = dynamic_cast<TConnection*>(St.HitLines.StartPoint);
    if (Start && Start->PinTexts()) {
        // A PLC pin proposes its function text. If that is blank, the pin is not a PLC one, or the
        // drawing's setting is 1, the component and pin name is proposed instead.
        if (Start->IsPLCconnection())
            Sig.ConnFunction = Start->PinTexts()->PinFunction();
        const TDrawing* D = W.Drawing();
        const bool ByPin =
            D && D->ApplicationData() &&
            D->ApplicationData()->ReadInteger(QStringLiteral("[SpecialSection]"),
                                              QStringLiteral("SignalNameSetting"), 0) == 1;
        if (Sig.ConnFunction.trimmed().isEmpty() || ByPin)
            Sig.ConnFunction = Start->CompAndPinName();
    }
    // A net name already known for the wire wins over the last used signal name.
    if (!St.HitLines.NetName.isEmpty())
        Sig.SignalName = St.HitLines.NetName;
    const auto& Dialog = LineToolServices().SignalDialog;
    if (Dialog && Dialog(W, false, false, Sig) == 1)
        PlaceSignalAtEnd(W, L, APoint);
    if (FromSignal)
        Sig.RefOnSignals = KeptRefOn;
    // Copied only now, because PlaceSignalAtEnd may have recorded the end in the meantime; a copy
    // taken earlier would wipe that record out when stored. The flag is set whatever the dialog
    // answered, and ClearHitLines carries it over to the next wire.
    THitLines H = St.HitLines;
    H.StartAtSignal = true;
    StoreHitLines(W, H);
    St.ChangeToSymbol = W.AutoCommand() == c_Symbol;
}

// After a wire from a signal the next one takes the next name, as the signal dialog counts.
void CountSignalNameOn(TDocWindow& W)
{
    TWindowSignalData& Sig = W.SignalData();
    TDrawing* D = W.Drawing();
    // With gs_Same successive wires share one name, so nothing is counted.
    if (!D || !LineToolStateOf(W).HitLines.StartAtSignal || Sig.GetNameMode == gs_Same)
        return;
    const TTextCountRec Count = symtool::CountRec();
    Sig.SignalName =
        D->GetNewName({ot_Signal}, {}, Sig.GetNameMode, false, false, false, String(),
                      Sig.SignalName, String(), Count.TextNoSys, Count.TextCountInc, st_Normal);
}

// The line in progress goes onto the page (two points or more) or is discarded.
void FinishLine(TDocWindow& W, const T3DLongPoint& APoint)
{
    TLineToolState& St = LineToolStateOf(W);
    TGdrLine* L = W.LastLine();
    TDocPage* Page = W.CurPage();
    if (!L || !Page)
        return;
    if (L->Count() < 2) {
        // Looked up before the line is dropped, as dropping it can change the history. The undo
        // then removes a branch that was placed for the start and now has no line.
        const bool OnBranch = L->Count() == 1 && History(W).Count() > 0 &&
                              History(W).Items(History(W).Count() - 1)->OnlyBranchPlaced();
        const THitLines H = St.HitLines;
        DropLineInProgress(W);
        if (OnBranch)
            WindowUndo(W, 1);
        // A rail connection made for the start goes again. Its step is taken back, not the
        // connection freed under it: the history must not keep a freed pin.
        auto* Bar = dynamic_cast<TGdrSymbol*>(H.StartRailSymbol);
        auto* Rail = dynamic_cast<TConnection*>(H.StartRailConn);
        // The step is undone only if the pin is still on the bar and the newest step is the one
        // that made it; otherwise the undo would hit unrelated work.
        if (H.StartAtPowerRail && Bar && Rail && Bar->Connections() &&
            Bar->Connections()->IndexOf(Rail) >= 0 && LastStepActsOn(W, Rail))
            WindowUndo(W, 1);
    } else {
        // A filled outline must be closed: if the last point differs from the first, the first is
        // added again at the end.
        if (L->Filled() && !(L->FirstPoint()->Position() == L->LastPoint()->Position()))
            NewPoint(L, L->FirstPoint()->Position(), false);
        L->Shrink(L->Count());
        TGdrLine* Template = W.LastLineData();
        const bool Jumper = L->JumperLink() && L->LineObjectType() != ot_RefFrame;
        TDrawing* D = W.Drawing();
        // A line becomes a part line if the last line data is one or if it is a jumper link; a
        // jumper always counts as one piece. A page scale of 0 or less is taken as 1.
        if (Template && Template->PartLine() && D) {
            L->PartLineSwitch(D->DefTexts(), Page->Scale() > 0 ? Page->Scale() : 1);
            if (Jumper)
                L->SetQuantity(1);
        } else if (Jumper && D) {
            L->PartLineSwitch(D->DefTexts(), Page->Scale() > 0 ? Page->Scale() : 1);
            L->SetQuantity(1);
        }
        // The steps of its clicks give way to one placement step: a placement that merged the
        // line with another left a copy on the page when its clicks were undone one by one.
        DropPointSteps(W, L);
        // Rectangles and lines whose end already joins something are not asked about. The dialog
        // comes before the placing, so that a signal put there is part of the join record handed
        // to PlaceLine.
        if (W.LineMode() != lm_Rect && L->Electrical() && !St.HitLines.EndFound)
            AskSignalAtOpenEnd(W, L, L->LastPoint()->Position());
        // Has to wait until the end's signal has used the current name, and must run before
        // ClearHitLines resets the record it reads.
        CountSignalNameOn(W);
        TitleNextStep(W, 2317, 2324, LineFirstPointText(L));
        TSnap Snap = W.MouseSnap();
        // Ownership is released before the placing, because from then on the page is responsible
        // for the line and freeing it here too would free it twice.
        ReleaseLineInProgress(W);
        History(W).PlaceLine(W.DrawControl(), L, D, Page, St.HitLines, Snap, true);
        if (L->Electrical())
            W.EventLaunchers().FireNetChanged(&W, L, Page);
        if (!W.InDesignSymbol() && Template && ActionOn(ci_EditWithWireNo))
            TimedPopup(W, GetLanguageText(3029));
        W.FileHasChanged();
    }
    W.SetLastLine(nullptr);
    // Not earlier, since PlaceLine reads this record.
    ClearHitLines(W);
    W.ClearRefOrigo();
    (void)APoint;
}

} // namespace

// Ends the line without starting another, unlike a click on the last point. Without a line it does
// nothing.
void FinishLineAtLastPoint(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    if (!W.LastLine())
        return;
    FinishLine(W, LineToolStateOf(W).LastLinePoint);
    W.FreeRubberband();
}

// ---------------------------------------------------------------- the click

namespace {

// What ClassifyLineClick found under the click, passed on to the code that selects or draws. A pin
// takes precedence: lines are searched only if no pin was found.
struct TClick {
    // The line may join here. HitLine can be set while this is false, for a line that is
    // selectable but cannot be joined at that spot.
    bool Hit = false;
    // The click is used up and the user has been told why; LineClick returns at once.
    bool Stop = false;
    TConnection* Conn = nullptr;
    TGdrSymbol* Symbol = nullptr;
    TGdrLine* HitLine = nullptr;
    TJoinPoint* HitPoint = nullptr;
    bool PointHit = false;
    bool StartOfSeg = false;
    // Starts as -2, or -1 with Alt held, and is overwritten by the line search. Without a hit, a
    // value of 1 or more makes LineClick offer a change of layer.
    Integer FindLay = -2;
    bool JumperToJumper = false;
};

// A jumper link joins only pins and jumper links; an ordinary line never lands on one.
bool JumperJoinAllowed(TDocWindow& W, bool IsConnection, bool Hit, TGdrLine* HitLine,
                       bool& JumperToJumper)
{
    TGdrLine* L = W.LastLine();
    if (!L)
        return true;
    // While a jumper is being drawn, a click in free space is allowed only after the first point:
    // it may bend there but not start there. The popup appears only when the click really joins
    // something.
    if (L->JumperLink()) {
        bool Answer;
        if (IsConnection)
            Answer = Hit;
        else if (HitLine) {
            Answer = HitLine->JumperLink();
            JumperToJumper = Answer;
        } else
            Answer = L->Count() > 0;
        if (Answer && (Hit || HitLine))
            TimedPopup(W, GetLanguageText(2485));
        return Answer;
    }
    if (!IsConnection && HitLine)
        return !HitLine->JumperLink();
    return true;
}

// The last filter on a hit. When it answers false the click still adds a point, but the line
// neither joins nor ends there. Pins pass more easily than lines, as the tests with no pin show.
bool NewPointJoinAllowed(TDocWindow& W, TConnection* AConn, TGdrLine* HitLine, TJoinPoint* HitPoint)
{
    TGdrLine* L = W.LastLine();
    if (W.InDesignSymbol())
        return false;
    if (!AConn && !W.ElectricLines())
        return false;
    if (L && L->Filled())
        return false;
    if (!AConn && HitLine &&
        (HitLine->Filled() || !HitLine->Electrical() || (HitPoint && HitPoint->FixPoint())))
        return false;
    return true;
}

// Searches in a fixed order: pins, a new connection on a bus bar, then lines. C.Point is moved
// onto what was found, or to the snapped position if nothing was. Without a line in progress it
// fills the selection status instead.
TClick ClassifyLineClick(THandlerCall& C, bool OrthoMoved, const T3DLongPoint& ARaw)
{
    TDocWindow& W = C.Window;
    TClick K;
    TGdrLine* L = W.LastLine();
    TDocPage* Page = W.CurPage();
    TSelectStatus& S = Sel(W);
    const bool Design = W.InDesignSymbol();
    const Byte Lay = Byte(ActiveLayer(W));
    if (L && L->LineObjectType() == ot_RefFrame) {
        C.Point = Snapped(W, C.Point);
        return K;
    }
    K.FindLay = AltHeld(W) ? -1 : -2;
    // In an isometric view the 3D search is on whatever keys are held; elsewhere Alt or Shift
    // turns it off, and on a ground plane it is off in any case.
    const bool Use3D = (Iso(W) || !(W.LAltPressed() || W.LShiftPressed())) && !GroundPlane(W);
    if (L && Page->Symbols()) {
        // The ortho constraint may have moved the point away from a pin the user clicked on, so
        // the unmoved position is tried first. It works on a copy, and C.Point changes only if a
        // pin was found.
        if (OrthoMoved) {
            T3DLongPoint Raw = ARaw;
            K.Conn = Page->Symbols()->PosFindConnectionEx(W.MouseSnap(), Raw, K.Symbol, Lay, Use3D);
            if (K.Conn)
                C.Point = Raw;
        }
        if (!K.Conn)
            K.Conn =
                Page->Symbols()->PosFindConnectionEx(W.MouseSnap(), C.Point, K.Symbol, Lay, false);
        // The flat search comes first, so a pin found there wins over one found by the 3D search.
        if (!K.Conn && Use3D)
            K.Conn =
                Page->Symbols()->PosFindConnectionEx(W.MouseSnap(), C.Point, K.Symbol, Lay, true);
    }
    THitLines H = LineToolStateOf(W).HitLines;
    if (L && !K.Conn && K.Symbol && K.Symbol->SymbolType1() == st_BusBar) {
        // A bus bar has no ready pin at the clicked spot, so one is made there and treated like
        // any other from here on.
        if (TConnection* Rail = K.Symbol->PlaceRailConnection(C.Point, W.MouseSnap())) {
            K.Conn = Rail;
            if (L->Count() > 0) {
                H.EndRailSymbol = K.Symbol;
                H.EndRailConn = Rail;
            } else {
                H.StartAtPowerRail = true;
                H.StartRailSymbol = K.Symbol;
                H.StartRailConn = Rail;
                // Gets a step of its own, which FinishLine can undo if the line is given up before
                // its second point.
                History(W).AddUndoItem(uf_Remove, Page, Rail, new TConnectionSymbolData(K.Symbol));
            }
            StoreHitLines(W, H);
        }
    }
    if (K.Conn && K.Symbol && K.Symbol->SymbolType1() == st_Branch && K.Conn->JointTo()) {
        // Said, unlike silently: the click adds nothing and the user should know why.
        ErrorMessageBox(GetLanguageText(1512));
        K.Stop = true;
        K.Conn = nullptr;
        return K;
    }
    K.Hit = K.Conn != nullptr;
    if (!Design && L) {
        TGdrLine* Template = W.LastLineData();
        if (K.Hit && Template && Template->PartLine())
            TimedPopup(W, Template->ComponentName());
        if (L->Count() == 0 && Template && ActionOn(ci_EditWithWireNo))
            TimedPopup(W, GetLanguageText(3029));
    }
    if (K.Conn && !Design && !JumperJoinAllowed(W, true, K.Hit, nullptr, K.JumperToJumper)) {
        ErrorMessageBox(GetLanguageText(1917));
        K.Stop = true;
        return K;
    }
    if (!K.Conn && Page->Lines()) {
        TJoinPoint* Pt = nullptr;
        bool Seg = false, PHit = false;
        Integer FindLay = K.FindLay;
        // A copy, because the search may move it. C.Point follows only while drawing; a selecting
        // click keeps its own position at this stage.
        T3DLongPoint At = C.Point;
        TGdrLine* Found = Page->Lines()->PosFindLineAndPoint(
            At, Iso(W) || !(W.LAltPressed() || W.LShiftPressed()), Lay, W.MouseSnap(),
            W.MouseSnap(), L ? 1 : Page->Scale(), fm_All, Pt, Seg, PHit, FindLay, 0);
        K.FindLay = FindLay;
        // Electrical lines join electrical ones and plain lines join plain ones; a mixed find is
        // treated as if nothing were there.
        if (Found && L && Found->Electrical() != L->Electrical())
            Found = nullptr;
        if (Found) {
            K.HitLine = Found;
            K.HitPoint = Pt;
            K.StartOfSeg = Seg;
            K.PointHit = PHit;
            K.Hit = !Found->SignalsJoint() && !(Pt && Pt->FixPoint());
            if (L)
                C.Point = At;
        }
        if (!Design && !JumperJoinAllowed(W, false, K.Hit, K.HitLine, K.JumperToJumper)) {
            ErrorMessageBox(GetLanguageText(L && L->JumperLink() ? 1917 : 2484));
            K.Stop = true;
            return K;
        }
    }
    TDrawing* D = W.Drawing();
    if (!Design && K.HitLine && K.HitLine->Electrical() &&
        ((L && K.Hit && D && D->MountingMode()) || K.JumperToJumper)) {
        // In mounting mode, or between jumpers, an end point that already has a joint must agree
        // to take one more wire, or the click is refused with a message.
        const bool EndPoint = K.PointHit && K.HitPoint && K.HitLine->IsEndingPoint(K.HitPoint);
        if (EndPoint && K.HitPoint->JointTo() && !K.HitPoint->CheckAddMountingMode(false)) {
            ErrorMessageBox(GetLanguageText(1512));
            K.Stop = true;
            return K;
        }
        // A branch where the wire is met inside comes with the placement.
    }
    if (!L) {
        S.CurLine = K.HitLine;
        if (K.HitLine) {
            S.CurLinePoint = K.HitPoint;
            // The first and last points of a closed frame coincide; the first is always taken, so
            // the same corner gives the same selection.
            if (K.HitLine->LineObjectType() == ot_RefFrame && K.HitPoint &&
                K.HitPoint->Position() == K.HitLine->FirstPoint()->Position())
                S.CurLinePoint = K.HitLine->FirstPoint();
            S.StartOfSeg = K.StartOfSeg;
            S.PointIsHit = K.PointHit;
            // The far end of the hit segment. At an open end, where there is no next point, it
            // falls back to the hit point itself, so it is never null while a point is set.
            S.CurLinePointEndOfSegment = K.StartOfSeg && S.CurLinePoint
                                             ? K.HitLine->NextPoint(S.CurLinePoint)
                                             : S.CurLinePoint;
            if (!S.CurLinePointEndOfSegment)
                S.CurLinePointEndOfSegment = S.CurLinePoint;
            if (K.HitPoint)
                C.Point = K.HitPoint->Position();
            S.ObjectOwner = Page->Lines();
            S.SelectPage = Page;
            S.CurrentPage = Page;
        }
        return K;
    }
    if (!K.Hit) {
        // Snapping can pull the point off the axis again, so the constraint is applied a second
        // time afterwards.
        C.Point = Snapped(W, C.Point);
        if (OrthoMoved && L->Count() > 0)
            ConstrainToOrthoDirection(Defs() && Defs()->Ortho45(), Orientation(W),
                                      L->LastPoint()->Position(), C.Point);
        return K;
    }
    K.Hit = NewPointJoinAllowed(W, K.Conn, K.HitLine, K.HitPoint);
    // With this setting on a ground plane a line can still start on another line, but further
    // clicks on lines just add points. Pins still join.
    if (K.Hit && GroundPlane(W) && W.EleclineNoDisconnect() && !K.Conn && L->Count() > 0)
        K.Hit = false;
    return K;
}

// The corner of an angled step from the last point D to R (mounting mode: two with a bend).
void AddAngledCorner(TDocWindow& W, TGdrLine* L, const T3DLongPoint& R, bool Hit,
                     std::unique_ptr<TUndoList>& Step)
{
    TDocPage* Page = W.CurPage();
    TDrawing* Dr = W.Drawing();
    const T3DLongPoint D = L->LastPoint()->Position();
    const bool Inverted = W.InvertedAngleLine();
    auto MoveLast = [&](const T3DLongPoint& To) {
        TJoinPoint* P = L->LastPoint();
        // The record holds the old position, so it has to be made before the point moves.
        Step->AddUndoItem(uf_Move, Page, P,
                          new TMoveData(P->Position(), 0, L->Lay(), d_XY, 0, Page, L));
        P->SetPosition(To);
    };
    auto Continues = [&](const T3DLongPoint& P) {
        // If the corner lies straight ahead of the previous segment, the last point is moved there
        // instead of leaving a needless point in the middle of a straight line.
        return L->Count() > 1 && IsStraightContinuation(L->Point(L->Count() - 2)->Position(), D, P);
    };
    auto Add = [&](const T3DLongPoint& P, bool WithActions) {
        if (TJoinPoint* N = NewPoint(L, P, WithActions))
            Step->AddUndoItem(uf_Remove, Page, N, L);
    };
    const Integer B = Dr ? Dr->MountingModeBend : 0;
    if (Dr && Dr->MountingMode() && L->Electrical() &&
        !(W.DrawControl() && W.DrawControl()->Mode3D()) && (L->Count() == 1 || Hit) && B > 0 &&
        BothDeltasExceed(B, D, R)) {
        T3DLongPoint C1, C2;
        // From (0, 0) to (1000, 600) with bend 100 the points are (0, 500), (100, 600) and then
        // the end. Inverted they are (900, 0) and (1000, 100).
        if (!Inverted) {
            C1 = {D.X, D.Y < R.Y ? R.Y - B : R.Y + B, 0};
            C2 = {D.X < R.X ? D.X + B : D.X - B, R.Y, 0};
        } else {
            C1 = {D.X < R.X ? R.X - B : R.X + B, D.Y, 0};
            C2 = {R.X, D.Y < R.Y ? D.Y + B : D.Y - B, 0};
        }
        if (Continues(C1))
            MoveLast(C1);
        else
            Add(C1, false);
        Add(C2, false);
        Add(R, true);
        return;
    }
    T3DLongPoint Corner = R;
    const TXYDirection O = Orientation(W);
    // In the XY plane, from (0, 0) to (1000, 600), the corner is (0, 600), or (1000, 0) when
    // inverted. In the other planes the corner keeps a different coordinate of the last point.
    if ((!Inverted && O == d_YZ) || (Inverted && O == d_XY))
        Corner.Y = D.Y;
    else if (!Inverted)
        Corner.X = D.X;
    else
        Corner.Z = D.Z;
    if (Continues(Corner)) {
        MoveLast(Corner);
    } else {
        // An added corner stays at the old height; a change of height is then made by
        // AppendLinePoint as a vertical step at the end.
        Corner.Z = D.Z;
        Add(Corner, true);
    }
    // One or two points may go in, so the count before tells which ones to record.
    const int Before = L->Count();
    AppendLinePoint(true, R, L);
    for (int K = Before; K < L->Count(); ++K)
        Step->AddUndoItem(uf_Remove, Page, L->Point(K), L);
}

// The cloud's text, asked for as the text tool asks: the line's function text in the drawing's
// cloud look, at the centre, raised by half its "^" line breaks.
void AskCloudText(TDocWindow& W, TDrawing& D, TGdrLine& L, const T3DLongPoint& ACentre,
                  double AScale)
{
    String Text;
    // Asked before anything is changed, so cancelling leaves the cloud without text and without
    // part data.
    if (!texttool::TextInputFromBox(W, true, false, tt_SymbolFunction, 19, 2616, Text))
        return;
    if (!L.PartLine())
        L.PartLineSwitch(D.DefTexts(), AScale);
    TGdrText* T = L.LineTexts() ? L.LineTexts()->GetSymbText(tt_SymbolFunction) : nullptr;
    if (!T)
        return;
    // The new part line's texts are already at the page's scale: only the cloud look, given at
    // scale 1, is divided.
    if (D.GetCloudTextVal(T) && AScale != 1) {
        // At scale 2 a height of 400 becomes 200. A stored width of 0 is left alone instead of
        // being calculated.
        T->SetHeight(Integer(std::lround(T->Height() / AScale)));
        if (T->StoredWidth() != 0)
            T->SetWidth(Integer(std::lround(T->StoredWidth() / AScale)));
    }
    const Integer H = T->Height();
    const Integer Breaks = Integer(Text.count(u'^'));
    T->SetPosition(
        {ACentre.X,
         SaturatedCoordinate(double(ACentre.Y) + double(Breaks / 2) * (H + H / 2) * 100.0),
         ACentre.Z});
    T->SetLay(L.Lay());
    T->SetTheText(Text);
    T->SetForceVisible(true);
    T->SetVisible(true);
}

// The first click sets a corner and the second completes the figure. A frame then ends the
// drawing, a cloud repeats its own command, and an ordinary rectangle is followed by a new one.
void AddRectangle(THandlerCall& C, TGdrLine* L)
{
    TDocWindow& W = C.Window;
    TLineToolState& St = LineToolStateOf(W);
    const T3DLongPoint P = C.Point;
    if (L->Count() == 0) {
        W.SetRefOrigo(P);
        St.LastLinePoint = P;
        // For a cloud this would turn the arc line set by StartCloud back into a normal one.
        if (!W.InsertCloud())
            ApplyLineSpeedBar(W, L, true);
        NewPoint(L, P, false);
        W.SetRubbFigur(
            WindowFigur(CreateSimpleLineRubbFigur(W.DrawControl(), P, SnapBand(), W.MouseSnap())));
        W.SetRubberBand(true);
        W.SetHint(GetLanguageText(15));
        return;
    }
    const T3DLongPoint Last = St.LastLinePoint;
    // A second click on the same spot would give a figure without extent; the line stays in
    // progress and waits for another.
    if (P == Last)
        return;
    const TXYDirection O = Orientation(W);
    // Without width or height the result is a single straight segment.
    if (O == d_XY && (P.X == Last.X || P.Y == Last.Y)) {
        NewPoint(L, P, false);
    } else if (O == d_XY) {
        // From (0, 0) to (400, 300) this adds (400, 0), (400, 300), (0, 300) and (0, 0): five
        // points with the first, and closed.
        NewPoint(L, {P.X, Last.Y, P.Z}, false);
        NewPoint(L, P, false);
        NewPoint(L, {Last.X, P.Y, P.Z}, false);
        NewPoint(L, L->FirstPoint()->Position(), false);
    } else {
        NewPoint(L, {P.X, P.Y, Last.Z}, false);
        NewPoint(L, P, false);
        // In the YZ plane, from (0, 0, 0) to (0, 400, 300), the corners are (0, 400, 0), (0, 400,
        // 300) and (0, 0, 300).
        NewPoint(L, O == d_YZ ? T3DLongPoint{P.X, Last.Y, P.Z} : T3DLongPoint{Last.X, P.Y, P.Z},
                 false);
        NewPoint(L, L->FirstPoint()->Position(), false);
    }
    W.FreeRubberband();
    // Read here because FinishLine gives the line away.
    const bool Frame = L->LineObjectType() == ot_RefFrame;
    if (W.InsertCloud()) {
        // The cloud's outline: arcs along the rectangle, placed as one step.
        TDrawing* D = W.Drawing();
        TDocPage* Page = W.CurPage();
        L->SetElectrical(false);
        T3DLongPoint Centre;
        const double Scale = Page->Scale() > 0 ? Page->Scale() : 1;
        // The snap is taken as at least 1, and the largest arc shrinks with the page scale: 5000
        // at scale 2 gives 2500.
        L->CreateCloud(W.MouseSnap().Snap > 0 ? W.MouseSnap().Snap : 1,
                       SaturatedCoordinate((Defs() ? Defs()->MaxCloudArc() : 5000) / Scale),
                       Centre);
        if (D)
            AskCloudText(W, *D, *L, Centre, Scale);
        TitleNextStep(W, 2317, 2324, LineFirstPointText(L));
        // A cloud bypasses FinishLine, as it has no ends to join and no signals. Ownership is
        // released before the page takes it over, and one record removes it again on undo.
        ReleaseLineInProgress(W);
        History(W).AddUndoItem(uf_Remove, Page, L, nullptr);
        Page->InsertLine(L);
        L->Draw(W.DrawControl());
        W.SetDrawActive(false);
        ClearHitLines(W);
        W.ClearRefOrigo();
        W.SetHint(String());
        W.FileHasChanged();
        // Clouds follow one another until the command is left.
        W.InsertCloudClick(nullptr);
        return;
    }
    FinishLine(W, P);
    if (Frame) {
        W.SetDrawActive(false);
        W.SetHint(String());
        W.SetLineMode(W.LastLineMode());
        W.UpdateMenusAndSpeedBars();
    } else {
        StartNewLine(W, false);
    }
}

// Handles one click of a running line: it checks whether the click counts, ends the line on a
// repeated click, offers a signal at a free start, and then adds or moves points with their undo
// records. A join found at the click ends the line and starts the next.
void AddToLineInProgress(THandlerCall& C, TClick& K, bool& Continue)
{
    TDocWindow& W = C.Window;
    TLineToolState& St = LineToolStateOf(W);
    TGdrLine* L = W.LastLine();
    // Pin and line are of different kinds, one electrical and one not: the user must confirm. A
    // right click does not ask.
    if (C.Button != mbRight && K.Conn && K.Conn->Electrical() != L->Electrical()) {
        const String Kind =
            L->Electrical()
                ? Format(GetLanguageText(719), {GetLanguageText(718), GetLanguageText(721)})
                : Format(GetLanguageText(719), {GetLanguageText(721), GetLanguageText(718)});
        if (AskOkCancel(ProgramTitle(), GetLanguageText(722) + QStringLiteral("\n") + Kind,
                        mtConfirmation) != 1)
            Continue = false;
    }
    if (!Continue)
        return;
    if (W.LineMode() == lm_Rect) {
        AddRectangle(C, L);
        Continue = false;
        return;
    }
    if (L->Count() > 0) {
        const T3DLongPoint Click = K.Conn ? C.Point : Snapped(W, C.Point);
        // A second click on the same point ends the line there. A filled line also ends when its
        // first point is clicked, which closes it.
        if (Click == St.LastLinePoint || (L->Filled() && Click == L->FirstPoint()->Position())) {
            FinishLine(W, Click);
            W.FreeRubberband();
            StartNewLine(W, false);
            Continue = false;
            return;
        }
        if (W.LineMode() == lm_Curved && L->Count() > 84)
            return;
    } else if (L->Electrical() && !K.Hit) {
        // A wire starting in free space: a signal there, or a free end.
        const auto& Dialog = LineToolServices().SignalDialog;
        if (Dialog) {
            const int Answer = Dialog(W, false, false, W.SignalData());
            // Answer 0 cancels the click, 1 starts the wire at a new signal, and anything else
            // starts it with a free end.
            if (Answer == 0)
                Continue = false;
            else if (Answer == 1) {
                std::unique_ptr<TGdrSymbol> S(W.LoadSymbol(W.SignalData().SignalSymbol, false));
                if (S) {
                    TWindowSignalData& Sig = W.SignalData();
                    if (Sig.Mirror)
                        S->Mirror(nullptr, true, nullptr, true);
                    S->SetDirection(Sig.Direction, true);
                    TitleNextStep(W, 2317, 2322, Sig.SignalName);
                    TGdrSymbol* Placed = PlaceSignalSymbol(W, std::move(S), C.Point);
                    K.Conn = Placed && Placed->HasConnections() ? Placed->Connections()->GetItem(0)
                                                                : nullptr;
                    K.Hit = K.Conn != nullptr;
                    // If the signal could not be placed, the click adds no point either, rather
                    // than leaving a wire that starts at nothing.
                    Continue = K.Hit;
                    K.Symbol = Placed;
                    THitLines H = St.HitLines;
                    H.StartAtSignal = true;
                    H.SignalSymbol = Placed;
                    StoreHitLines(W, H);
                    if (K.Conn)
                        C.Point = K.Conn->Position();
                }
            }
        }
    }
    if (Continue)
        St.LastLinePoint = K.Conn ? C.Point : Snapped(W, C.Point);
    else if (L->Count() > 0)
        St.LastLinePoint = L->LastPoint()->Position();
    if (!Continue)
        return;
    const T3DLongPoint P = St.LastLinePoint;
    W.FreeRouter();
    W.SetRefOrigo(P);
    TDocPage* Page = W.CurPage();
    // The speed bar is read again at the first point, as it may have changed since the line was
    // created. Later points need the old picture erased first; curved lines are left out both here
    // and at the drawing below.
    if (L->Count() == 0)
        ApplyLineSpeedBar(W, L, true);
    else if (!L->CurvedLine())
        L->UnDraw(W.DrawControl());
    const TLineMode Mode = W.LineMode();
    const bool FromRail = St.HitLines.StartAtBranch || St.HitLines.StartAtPowerRail;
    // With points (0, 0) and (500, 0), a click at (900, 0) moves the last point to (900, 0) and
    // the line keeps two points. Undo moves it back.
    if ((Mode == lm_Straight || Mode == lm_Sloping || Mode == lm_Angled) && L->Count() > 1 &&
        IsStraightContinuation(L->Point(L->Count() - 2)->Position(), L->LastPoint()->Position(),
                               P)) {
        TJoinPoint* Last = L->LastPoint();
        TitleNextStep(W, 2317, 2324, FormatPointPairText(P.X, P.Y));
        History(W).AddUndoItem(uf_Move, Page, Last,
                               new TMoveData(Last->Position(), 0, L->Lay(), d_XY, 0, Page, L));
        Last->SetPosition(P);
    } else if (Mode == lm_Angled && L->Count() > 0 &&
               ((P.X != L->LastPoint()->X) + (P.Y != L->LastPoint()->Y) +
                (P.Z != L->LastPoint()->Z)) > 1) {
        // Read before the corner is added, since that changes the count.
        const bool OnePoint = L->Count() == 1;
        auto Step = std::make_unique<TUndoList>(0);
        AddAngledCorner(W, L, P, K.Hit, Step);
        TitleNextStep(W, 2317, 2324, FormatPointPairText(P.X, P.Y));
        // The first segment from a branch or rail goes into the step that placed the start, so one
        // undo removes both and no branch or rail connection is left without a line.
        if (FromRail && OnePoint && History(W).Count() > 0)
            History(W).AddToLastItem(new TUndoItem(uf_List, Page, Step.release(), nullptr));
        else
            History(W).AddUndoItem(uf_List, Page, Step.release(), nullptr);
        OrientStart(W, L);
    } else {
        const int Before = L->Count();
        // The record made below for the second point of such a line names just one point, so no
        // height step may add another here.
        const bool ZStep = !(FromRail && L->Count() == 1);
        AppendLinePoint(ZStep, P, L);
        const int Added = L->Count() - Before;
        // The first point gets no record: there is nothing to undo until the line has a segment.
        if (L->Count() > 1 && Added > 0) {
            TitleNextStep(W, 2317, 2324, FormatPointPairText(P.X, P.Y));
            if (FromRail && L->Count() == 2 && History(W).Count() > 0)
                History(W).AddToLastItem(new TUndoItem(uf_Remove, Page, L->LastPoint(), L));
            else
                RecordAddedPoints(W, Added, L);
            OrientStart(W, L);
        }
    }
    W.SetRubberBand(false);
    if (!L->CurvedLine())
        L->Draw(W.DrawControl());
    if (L->Count() > 1 && K.Hit) {
        // Before FinishLine, which passes the record on and then clears it.
        RecordEndHit(W, L, true, K.HitPoint, K.HitLine, K.StartOfSeg, K.PointHit, K.Symbol, K.Conn);
        FinishLine(W, P);
        W.FreeRubberband();
        StartNewLine(W, false);
        W.update();
        return;
    }
    if (L->Count() == 1 && K.Hit) {
        RecordStartHit(W, L, true, K.HitPoint, K.HitLine, K.StartOfSeg, K.PointHit, K.Symbol,
                       K.Conn);
        // RecordStartHit may have moved the first point onto the pin, and a repeated click has to
        // be compared with that position.
        if (K.Conn)
            St.LastLinePoint = L->FirstPoint()->Position();
    }
    CreateLineRubberBand(W);
    W.SetHint(GetLanguageText(1651));
}

} // namespace

// Serves both uses of a click with the line tool: without a line in progress it selects what is
// there, and with one it adds to it. Objects that belong to another command are passed back in
// C.Found.
void LineClick(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TGdrLine* L = W.LastLine();
    const T3DLongPoint Raw = C.Point;
    // A left click with Alt held adds no point to a line in progress.
    bool Continue = !(C.Button == mbLeft && W.LAltPressed());
    if (L)
        W.FileHasChanged();
    bool OrthoMoved = false;
    if (W.LineMode() == lm_Straight && L && L->Count() > 0) {
        T3DLongPoint P = C.Point;
        OrthoMoved = ConstrainToOrthoDirection(Defs() && Defs()->Ortho45(), Orientation(W),
                                               L->LastPoint()->Position(), P);
        if (OrthoMoved)
            C.Point = P;
    }
    const bool Ctrl = W.LCtrlPressed() || W.RCtrlPressed();
    TGdrLine* Remembered = nullptr;
    if (!L) {
        const TLongBox* Box = S.AreaHighLighted() && S.CurArea ? &S.CurArea->Area() : nullptr;
        const bool InsideArea = Box && C.Point.X >= Box->Xlo && C.Point.X <= Box->Xhi &&
                                C.Point.Y >= Box->Ylo && C.Point.Y <= Box->Yhi;
        // The selection is cleared unless Ctrl is adding to it or the click falls inside a
        // highlighted area. The line selected before is remembered, to recognise a second click on
        // it.
        if ((!Ctrl || !S.AnyThingHighLighted()) && !InsideArea) {
            Remembered = S.CurLine;
            W.ClearSelectStatus(true);
        }
        if (Ctrl)
            S.FirstLineMultiSelect(W.DrawControl());
    }
    // Noted before the click is classified, as that can already record a rail connection.
    // Everything from this index on is later searched for the line's own records.
    if (L && L->Count() == 0)
        LineToolStateOf(W).FirstStep = History(W).Count();
    TClick K = ClassifyLineClick(C, OrthoMoved, Raw);
    if (K.Stop)
        return;
    // A join fixes the end exactly, which could leave the last segment slightly oblique. The point
    // before it is therefore aligned with the hit position, and erased and redrawn with the line.
    if (K.Hit && W.LineMode() == lm_Straight && L && L->Count() > 2) {
        T3DLongPoint Last = L->LastPoint()->Position();
        if (ConstrainToOrthoDirection(Defs() && Defs()->Ortho45(), Orientation(W), C.Point, Last)) {
            L->UnDraw(W.DrawControl());
            L->LastPoint()->SetPosition(Last);
            L->Draw(W.DrawControl());
        }
    }
    // A second click on the same line of more than two points narrows the selection from the whole
    // line to a segment.
    if (Remembered && Remembered == S.CurLine && Remembered->Count() > 2 &&
        !Remembered->SignalsJoint() && Remembered->LineObjectType() != ot_RefFrame)
        S.AllSegments = false;
    if (K.Hit || K.FindLay < 1) {
        if (!L) {
            // No line was found, so any kind of object is looked for. Branches and bus bars are
            // passed to the symbol command; other finds are reported only if changing the command
            // automatically is on.
            if (!Ctrl && !S.CurLine) {
                T3DLongPoint At = W.LastClickPos();
                Integer AnyLay = -2;
                TFindObjectData Data;
                TDocPage* Page = W.CurPage();
                TMainObject* Found = Page->PosFindObject(
                    W.CurCommand(), W.InDesignSymbol(), Data, AnyLay, W.MouseSnap(),
                    Byte(ActiveLayer(W)), true, !(W.LAltPressed() || W.LShiftPressed()), At, true);
                auto* Sym = dynamic_cast<TGdrSymbol*>(Found);
                if (Sym && (Sym->SymbolType1() == st_Branch || Sym->SymbolType1() == st_BusBar)) {
                    S.SelectObjectCmd = c_Symbol;
                    C.Found = Found;
                    C.FoundData = Data;
                } else if (Found && AutoChange()) {
                    C.Found = Found;
                    C.FoundData = Data;
                }
            } else if (S.CurLine && S.PointIsHit && S.CurLinePoint && !S.AreaHighLighted() &&
                       S.CurLinePoint->JointTo()) {
                auto* First =
                    dynamic_cast<TConnection*>(S.CurLinePoint->JointTo()->FirstConnection());
                TDocPage* Page = W.CurPage();
                int Index = -1;
                TGdrSymbol* Owner = First ? Page->PointerFindConnection(First, Index) : nullptr;
                if (Owner) {
                    W.ClearSelectStatus(true);
                    if (IsLineSymbolType(Owner->SymbolType1())) {
                        S.SelectObjectCmd = c_Symbol;
                        C.Found = Owner;
                        C.FoundData = TFindObjectData{};
                        C.FoundData.AOwner = Page->Symbols();
                        if (Owner->SymbolType1() == st_BusBar)
                            C.FoundData.Connection = First;
                    } else if (AutoChange()) {
                        C.Found = First;
                        C.FoundData = TFindObjectData{};
                        C.FoundData.AOwner = Owner->Connections();
                        C.FoundData.ConnSymbol = Owner;
                    }
                }
            }
        } else {
            AddToLineInProgress(C, K, Continue);
        }
    } else {
        S.CurLine = nullptr;
        // A line only on another layer: the user may switch to it.
        if (W.CheckChangeLay(K.FindLay) && W.LastLine())
            FinishLineAtLastPoint(C);
    }
    // A temporary snap lasts for one click, unless Shift is still held.
    if (W.TempSnapChange() && !W.LShiftPressed())
        W.RestoreSnap();
}

} // namespace linetool
