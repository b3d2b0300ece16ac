// Cables get their cores one click or one swept frame at a time, a click beside the cable
// starts a new piece of it, the screen core leads into a line, and a bus bar is stretched into
// a rail by its second click.

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "editing/UndoItem.h"
#include "foundation/Angles.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Multicast.h"
#include "foundation/Segments.h"
#include "foundation/TextUtils.h"
#include "handlers/HandlerServices.h"
#include "handlers/SymbolRoutines.h"
#include "links/SymbTextLink.h"
#include "model/DrawControl.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "previews/RegisterPreviews.h"
#include "previews/RubbCreators.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>

namespace symtool {

// Both callers, CoreCommand and PlacePiece, end up here. The cable goes into ConnSymbol, which
// CoreClick and CoreSweep read back on the next click or frame, so mode and symbol have to be set
// together.
void ArmCorePlacement(TDocWindow& W, TGdrSymbol* ACable)
{
    W.SetCommandMode(M_Core);
    Sel(W).ConnSymbol = ACable;
    W.HandleCrossHair(ch_Off);
    // The old rubber band is freed before the new one starts at the cable's position.
    W.FreeRubberband();
    StartLineRubberBand(W, ACable->Position());
    W.SetHint(GetLanguageText(895));
}

// Works like ArmCorePlacement, but for M_Rail: the bus bar is kept in ConnSymbol until RailClick
// takes it as the bar to stretch.
void ArmRail(TDocWindow& W, TGdrSymbol* ABusBar)
{
    W.SetCommandMode(M_Rail);
    Sel(W).ConnSymbol = ABusBar;
    W.HandleCrossHair(ch_Off);
    W.FreeRubberband();
    // Defs() can be null; the rubber band then does not snap.
    TDefsObject* D = Defs();
    W.SetRubbFigur(WindowFigur(
        CreateLineRubbFigur(W.DrawControl(), ABusBar->Position(), W.CurPage(), true, false,
                            D && D->SnapRubberBand(), false, W.MouseSnap(), false)));
    W.SetRubberBand(true);
    W.SetHint(GetLanguageText(792));
}

namespace {

// A symbol without texts gives an empty string.
String FullNameSubName(const TGdrSymbol& S)
{
    return S.SymbolTexts() ? S.SymbolTexts()->StringFullNameSubName() : String();
}

// The cast also covers a name text of another class: that gives an empty string, just as a symbol
// without texts does.
String RefIDBasic(const TGdrSymbol& S)
{
    auto* Name = S.SymbolTexts() ? dynamic_cast<TNameText*>(S.SymbolTexts()->NameText()) : nullptr;
    return Name ? Name->GetStringRefIDBasicFormat() : String();
}

// A connection without pin texts is passed over silently, so callers need no check of their own.
void SetPinName(TConnection& K, const String& AName)
{
    if (K.PinTexts())
        K.PinTexts()->SetPinName(AName);
}

// A click at least 10 mm from the cable, roughly at right angles to it, starts a new piece.
bool BesideCable(const TGdrSymbol& C, const T3DLongPoint& P)
{
    const double DX = double(P.X) - C.Position().X, DY = double(P.Y) - C.Position().Y;
    // The limit is in thousandths of a millimetre and still counts as too near: 9999 fails, 10000
    // passes.
    if (std::hypot(DX, DY) <= 9999)
        return false;
    // The angle is in tenths of a degree. atan2 gives -1800 to 1800 and negative values are turned
    // into 0 to 3599, so a point straight below the cable gives -900 and then 2700.
    Integer A = Integer(std::lround(qRadiansToDegrees(std::atan2(DY, DX)) * 10));
    if (A < 0)
        A += 3600;
    // For directions 0 and 1800 the click has to lie within 30 degrees of the Y axis. With DX = 0
    // and DY = 12000 the angle is 900, which falls between 600 and 1200.
    if (C.Direction() == 0 || C.Direction() == 1800)
        return (A > 600 && A < 1200) || (A > 2400 && A < 3000);
    // For the other directions it is 30 degrees around the X axis. The first range wraps past
    // zero, which is why it is two tests joined by "or".
    return A > 3300 || A < 300 || (A > 1500 && A < 2100);
}

struct TCoreResult {
    // Null when no core was placed.
    TConnection* Core = nullptr;
    // Set only when Core is null, so a click yields either a core or a new piece, not both.
    bool Beside = false;
};

// The dialog the core would need with Ask is there; else the user hears which one is not.
bool DialogsForAsk(TDocWindow& W, bool Ask)
{
    // Callers run this check before they place anything, so a missing dialog leaves the drawing
    // untouched.
    if (!Ask)
        return true;
    const TSymbolToolServices& S = SymbolToolServices();
    if (W.CurrentCableWires() ? bool(S.ShowCableWireDialog) : bool(S.ShowConnectionDataDialog))
        return true;
    ReportNotAvailable(GetLanguageText(W.CurrentCableWires() ? 62711 : 62712));
    return false;
}

// CoreClick and ScreenCommand pass the main history as AList, while CoreSweep passes a list of its
// own to collect a whole sweep. The core's name comes from a dialog with Ask, from the next free
// wire when the window has a wire list, and otherwise from the core placed before it.
TCoreResult PlaceOneCore(TDocWindow& W, TUndoList& AList, TGdrSymbol& C, const T3DLongPoint& APoint,
                         bool Ask, bool Screen)
{
    TCoreResult R;
    TDrawing* D = W.Drawing();
    TSelectStatus& S = Sel(W);
    // The call below works on this copy, so BesideCable still tests the point as it was passed in.
    T3DLongPoint P = APoint;
    TConnection* K = AList.PlaceCableCore(W.DrawControl(), W.KeepCableDirection(), Screen, &C,
                                          W.CurPage(), P, W.MouseSnap());
    if (!K) {
        // A cable that has no connections yet does not ask for a new piece, however far away the
        // click was.
        R.Beside = C.Connections() && C.Connections()->Count() > 0 && BesideCable(C, APoint);
        return R;
    }
    R.Core = K;
    W.FileHasChanged();
    // Without pin texts there is nothing to name. The core is still returned, but it does not
    // become the model for the next one.
    if (!K->PinTexts())
        return R;
    TSymbTextLink* Link = W.SymbTextLink();
    const bool NameMode = Link && Link->GetNameMode != gs_Same;
    TStringList* Wires = W.CurrentCableWires();
    const String CableName = FullNameOf(C);
    if (Ask || NameMode)
        K->PinTexts()->UnDraw(W.DrawControl());
    // The new core first takes the pin name of the previous core; in name mode GetNewName then
    // derives a new name from it. This has to run before CurConnection is set to K, or the core
    // would copy its own name.
    if (S.CurConnection && !Wires) {
        SetPinName(*K, S.CurConnection->PinName());
        if (NameMode) {
            const TTextCountRec Rec = CountRec();
            SetPinName(*K,
                       D->GetNewName({ot_Connection}, {}, Link->GetNameMode, false, false, false,
                                     RefIDBasic(C), JoinWithColon(CableName, K->PinName()),
                                     String(), Rec.TextNoSys, Rec.TextCountInc, st_Cable));
            K->PinTexts()->Draw(W.DrawControl());
        }
    }
    // From here on K is the core whose pin name the next one starts from.
    S.CurConnection = K;
    const TSymbolToolServices& Services = SymbolToolServices();
    if (Ask) {
        bool AllUsed = false;
        if (Wires) {
            // The name is emptied first, so a wire dialog that is cancelled leaves the core
            // without one.
            SetPinName(*K, String());
            String Wire;
            if (Services.ShowCableWireDialog &&
                Services.ShowCableWireDialog(W, FullNameSubName(C), Wires, Wire, AllUsed))
                SetPinName(*K, Wire);
        } else {
            // SubGroupIndex holds the cable's wire count. With a count of 5 and 5 wires found in
            // use, AllUsed ends the placement below; a count of 0 sets no such limit.
            if (C.SubGroupIndex() > 0)
                AllUsed = D->FindUsedCableWireCount(CableName) == C.SubGroupIndex();
            if (Services.ShowConnectionDataDialog)
                Services.ShowConnectionDataDialog(W, K);
        }
        // The mark on the cable stays, and CoreSweep uses it to decide whether to update the
        // reference once more after its last core.
        if (K->Reference()) {
            C.SetConnsWithRef(true);
            UpdateSymbolReference(W, &C);
        }
        K->PinTexts()->Draw(W.DrawControl());
        W.UpdateSymbolSpeedBar();
        // No wire is left for a further core, so the selection and the command are both cleared.
        if (AllUsed) {
            W.ClearSelectStatus(true);
            W.ClearCommandStatus(dm_Off);
        }
    } else if (Wires) {
        K->PinTexts()->UnDraw(W.DrawControl());
        SetPinName(*K, String());
        if (Wires->Count() > 0 && C.SubGroupIndex() != Wires->Count()) {
            // The cable's wire count goes into the core's step, so undo takes it back too.
            if (AList.Count() > 0)
                AList.GetLastUndoList()->AddUndoItem(uf_Change, W.CurPage(), &C, C.Copy());
            C.SetSubGroupIndex(Wires->Count());
        }
        String Wire;
        // The result is the number of wires still free. With 0 the core stays without a name.
        if (D->FindNextAvailableWire(CableName, Wires, Wire) > 0) {
            SetPinName(*K, Wire);
            K->PinTexts()->Draw(W.DrawControl());
            W.UpdateSymbolSpeedBar();
        }
    }
    return R;
}

void AvailCableChanged(TDocWindow& W, const String& AFullName, const String& AArticle)
{
    // The window services are optional hooks, so each is tested before it is called. The event
    // below is fired whether or not the list window is open.
    const TAreaToolServices& A = AreaToolServices();
    if (A.AvailListWindowOpen && A.AvailListWindowOpen(W) && A.AvailListWindowSetUpdate)
        A.AvailListWindowSetUpdate(W, 1, {AFullName});
    TAvailSymbolsChange Change;
    Change.FullName = AFullName;
    Change.Article = AArticle;
    W.EventLaunchers().FireAvailSymbolsChanged(&W, Change);
}

// The connections tested are those of the library type, not the cores already placed, so a cable
// without cores passes as well. A null symbol gives false.
bool IsCableWithPins(const TGdrSymbol* S)
{
    return S && S->SymbolType1() == st_Cable && S->LibType() && S->LibType()->Connections() &&
           S->LibType()->Connections()->Count() > 0;
}

// A new piece of the cable at the point (unmirrored with Ctrl), core placement armed on it.
void PlacePiece(THandlerCall& C, TGdrSymbol& ACable, bool Ctrl)
{
    TDocWindow& W = C.Window;
    auto* Piece = static_cast<TGdrSymbol*>(ACable.Copy());
    // The copy would otherwise bring along the connections of the original; the new piece gets its
    // own cores from later clicks.
    Piece->StripConnections();
    if (!Ctrl) {
        Piece->Mirror(nullptr, false, nullptr, true);
        // PlaceOneCore hands this flag to PlaceCableCore for the cores that follow.
        W.SetKeepCableDirection(true);
    }
    TitleNextStep(W, 2317, 2320, Piece->UndoName());
    T3DLongPoint At = C.Point;
    W.MainUndoList()->PlaceSymbol(W.DrawControl(), true, Piece, W.Drawing(), W.CurPage(), At,
                                  Byte(ActiveLayer(W)), W.MouseSnap(), false, nullptr, false);
    // ConnSymbol now points to the piece, so the next click puts its core there and no longer on
    // the original cable.
    ArmCorePlacement(W, Piece);
    ObjectListNotify(W, 2, 0, Piece);
}

void CoreClick(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TGdrSymbol* Cable = S.ConnSymbol;
    if (!IsCableWithPins(Cable) || !W.MainUndoList() || !Completes(C))
        return;
    // Name and article are read up front because ConnSymbol may be another symbol by the end,
    // while AvailCableChanged must report the cable this click started with.
    const String StartName = FullNameOf(*Cable);
    const String StartArticle =
        Cable->SymbolTexts() ? Cable->SymbolTexts()->GetSymbStringText(tt_SymbolArticle) : "";
    const bool Ctrl = CtrlHeld(W);
    bool Beside = false;
    // Ctrl skips the core entirely and goes straight to a new piece.
    if (!Ctrl) {
        TDefsObject* D = Defs();
        const bool Ask = D && D->AskForSymbolName();
        if (!DialogsForAsk(W, Ask))
            return;
        TitleNextStep(W, 896, 0, Cable->UndoName());
        const TCoreResult R = PlaceOneCore(W, *W.MainUndoList(), *Cable, C.Point, Ask, false);
        Beside = R.Beside;
        // The pin name is known only after placing, so the title set before the step is replaced
        // by one that includes it.
        if (R.Core && W.MainUndoList()->Count() > 0)
            W.MainUndoList()->SetLastTitle(896, 0,
                                           JoinWithColon(Cable->UndoName(), R.Core->PinName()));
    }
    if (Ctrl || Beside)
        PlacePiece(C, *Cable, Ctrl);
    // ConnSymbol is read again here rather than using Cable: after PlacePiece it is the new piece.
    AddNetSymbol(C, S.ConnSymbol);
    AvailCableChanged(W, StartName, StartArticle);
}

// Which corner the frame was drawn from, as the selection records it.
TAreaPointMode PointModeOf(const TLongPoint& AStart, const T3DLongPoint& AEnd)
{
    // Equal coordinates count as left and low. A drag from (100, 100) to (50, 200) has Right true
    // and Hi false, which gives ap_RightLo.
    const bool Right = AStart.X > AEnd.X, Hi = AStart.Y > AEnd.Y;
    return Hi ? (Right ? ap_RightHi : ap_LeftHi) : (Right ? ap_RightLo : ap_LeftLo);
}

// Puts the points in the order of the drag, because PlaceOneCore names the cores in the order it
// gets them. In all four directions the order is ascending when the drag began at the low end of
// the axis in use: X for 0 and 1800, Y for 900 and the rest. Dragged from right to left, X values
// 1000, 3000, 2000 become 3000, 2000, 1000.
void SortPositions(std::vector<T3DLongPoint>& P, Integer ADir, TAreaPointMode M)
{
    bool Ascending = true;
    bool ByX = true;
    switch (ADir) {
    case 0:
        Ascending = M == ap_LeftLo || M == ap_LeftHi;
        break;
    case 900:
        ByX = false;
        Ascending = M == ap_LeftLo || M == ap_RightLo;
        break;
    case 1800:
        Ascending = !(M == ap_RightLo || M == ap_RightHi);
        break;
    default:
        ByX = false;
        Ascending = !(M == ap_LeftHi || M == ap_RightHi);
        break;
    }
    // The stable sort keeps points with equal coordinates in the order they were found on the
    // page.
    std::stable_sort(P.begin(), P.end(), [&](const T3DLongPoint& A, const T3DLongPoint& B) {
        const Integer VA = ByX ? A.X : A.Y, VB = ByX ? B.X : B.Y;
        return Ascending ? VA < VB : VA > VB;
    });
}

void CoreSweep(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TGdrSymbol* Cable = S.ConnSymbol;
    TDocPage* Page = W.CurPage();
    if (!Cable || !Page || !Page->Lines() || !W.MainUndoList())
        return;
    // Taken as the corner where the drag began, which may be any corner of the frame. The minimum
    // and maximum below bring the two corners into order.
    const TLongPoint Start = W.AreaBoxLL();
    const T3DLongPoint End = Snapped(W, C.Point);
    const Integer XLo = std::min(Start.X, End.X), XHi = std::max(Start.X, End.X);
    const Integer YLo = std::min(Start.Y, End.Y), YHi = std::max(Start.Y, End.Y);
    // The segments in the frame, by their direction seen from the cable.
    std::array<std::vector<T3DLongPoint>, 4> ByDir;
    for (int I = 0; I < Page->Lines()->Count(); ++I) {
        TGdrLine* L = Page->Lines()->Line(I);
        // Starts at 1 because a segment needs two points; a line with a single point adds nothing.
        for (int K = 1; K < L->Count(); ++K) {
            const T3DLongPoint A = L->Point(K - 1)->Position(), B = L->Point(K)->Position();
            // Compares the segment's bounding box with the frame. Touching the edge is enough, and
            // a sloping segment may count although only its box overlaps.
            if (std::max(A.X, B.X) < XLo || std::min(A.X, B.X) > XHi || std::max(A.Y, B.Y) < YLo ||
                std::min(A.Y, B.Y) > YHi)
                continue;
            const Integer Dir = DirectionFromSegmentToPoint(Cable->Position(), A, B);
            // A negative direction means the segment is skipped. Otherwise 0, 900, 1800 and 2700
            // become the indexes 0 to 3.
            if (Dir >= 0)
                ByDir[std::size_t(Dir / 900)].push_back(A);
        }
    }
    std::size_t Best = 0;
    // Only the direction with the most segments gets cores. On a tie the lower index stays, since
    // a later one must be strictly larger.
    for (std::size_t I = 1; I < ByDir.size(); ++I)
        if (ByDir[I].size() > ByDir[Best].size())
            Best = I;
    std::vector<T3DLongPoint>& Points = ByDir[Best];
    if (Points.empty())
        return;
    const Integer Dir = Integer(Best) * 900;
    SortPositions(Points, Dir, PointModeOf(Start, End));
    // Moves each point onto the cable's own axis. With the cable at (5000, 8000) and direction 0,
    // a point at (7000, 3000) becomes (7000, 8000).
    for (T3DLongPoint& P : Points) {
        if (Dir == 0 || Dir == 1800)
            P = {P.X, Cable->Position().Y, Cable->Position().Z};
        else
            P = {Cable->Position().X, P.Y, Cable->Position().Z};
    }
    TDrawing* D = W.Drawing();
    TStringList* Wires = W.CurrentCableWires();
    const String Name = FullNameOf(*Cable);
    const int Positions = int(Points.size());
    long long Available = -1; // unlimited
    // The wire count the cable has once its wires are known (the cores' steps record it).
    Integer WireCount = Cable->SubGroupIndex();
    if (Wires) {
        String Wire;
        Available = D->FindNextAvailableWire(Name, Wires, Wire);
        if (Wires->Count() > 0)
            WireCount = Wires->Count();
    } else if (WireCount >= 1) {
        // A cable with a count of 5 and 3 wires in use has 2 left.
        Available = WireCount - D->FindUsedCableWireCount(Name);
    }
    // The sweep is refused as a whole instead of being cut short: 4 positions with 2 wires left
    // give the message, and no core is placed.
    if (WireCount >= 1 && Available >= 0 && Available < Positions) {
        ErrorMessageBox(Format(GetLanguageText(2012), {Positions, int(Available)}));
        return;
    }
    TDefsObject* Defaults = Defs();
    // Only the first core opens the dialog; the later ones take their names on from it through
    // CurConnection. With a wire list the wires supply the names and nothing is asked.
    const bool AskFirst = Defaults && Defaults->AskForSymbolName() && !Wires;
    if (!DialogsForAsk(W, AskFirst))
        return;
    // All cores of the sweep are collected here and reach the history as one step, so a single
    // undo removes them together.
    auto Step = std::make_unique<TUndoList>(0);
    try {
        for (int I = 0; I < Positions; ++I)
            PlaceOneCore(W, *Step, *Cable, Points[std::size_t(I)], AskFirst && I == 0, false);
    } catch (const std::exception& E) {
        // Nothing of a sweep that failed part-way stays on the page.
        TakeBack(W, *Step);
        W.Redraw();
        ErrorMessageBox(String::fromStdString(E.what()));
        return;
    }
    if (Cable->ConnsWithRef())
        UpdateSymbolReference(W, Cable);
    // If no core was placed, the history gets no empty step and the list is freed with the
    // pointer.
    if (Step->Count() > 0) {
        TitleNextStep(W, 896, 0,
                      JoinWithColon(Cable->UndoName(), Cable->GetConnectionNames(0, false)));
        // release() hands the list over to the history, so Step must not be used after this line.
        W.MainUndoList()->AddUndoItem(uf_List, Page, Step.release(), nullptr);
    }
    AddNetSymbol(C, Cable);
    // The sweep took exactly the wires that were left, so placement ends. Otherwise the rubber
    // band starts again, unless PlaceOneCore has already ended the mode.
    if (Available >= 0 && Available == Positions) {
        W.ClearSelectStatus(true);
        W.ClearCommandStatus(dm_Off);
    } else if (W.CommandMode() == M_Core) {
        W.FreeRubberband();
        StartLineRubberBand(W, Cable->Position());
    }
    W.Redraw();
}

void CoreCommand(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    if (!SingleSelection(W) || Sel(W).CurSymbol->SymbolType1() != st_Cable)
        return;
    TGdrSymbol* Cable = Sel(W).CurSymbol;
    // Cable was fetched first because clearing the selection can drop CurSymbol. ArmCorePlacement
    // sets ConnSymbol afterwards for the same reason.
    W.ClearSelectStatus(true);
    std::unique_ptr<TStringList> Wires;
    W.Drawing()->FindCableSymbolsByName(FullNameOf(*Cable), Wires);
    if (Wires) {
        bool Any = false;
        W.Drawing()->FindUsedAndAvailable(FullNameOf(*Cable), Wires.get(), nullptr, nullptr,
                                          nullptr, Any);
    }
    // Set even when null; otherwise PlaceOneCore would go on naming cores from the wires of an
    // earlier cable.
    W.SetCurrentCableWires(std::move(Wires));
    ArmCorePlacement(W, Cable);
    W.SetDrawActive(false);
}

void ScreenCommand(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    if (!SingleSelection(W) || Sel(W).CurSymbol->SymbolType1() != st_Cable || !W.MainUndoList())
        return;
    TGdrSymbol* Cable = Sel(W).CurSymbol;
    W.ClearSelectStatus(true);
    TDefsObject* D = Defs();
    const bool Ask = D && D->AskForSymbolName();
    if (!DialogsForAsk(W, Ask))
        return;
    TitleNextStep(W, 2053, 0, Cable->UndoName());
    PlaceOneCore(W, *W.MainUndoList(), *Cable, C.Point, Ask, true);
    // The screen is looked up on the cable instead of taken from the result above, so one that was
    // already there but is not joined gets its line too.
    TConnection* Screen = Cable->FindCableScreen();
    if (!Screen || Screen->JointTo())
        return;
    W.MainUndoList()->SetLastTitle(2053, 0, JoinWithColon(Cable->UndoName(), Screen->PinName()));
    // The line has to begin at the screen, so the call's point is moved there before the switch to
    // line drawing.
    C.Point = Screen->Position();
    W.GetLastLineData(D ? D->ScreenLineWidth() : 250, D ? Integer(D->ScreenLineColor()) : 0,
                      D ? Integer(D->ScreenLineStyle()) : 0);
    W.SetDrawActive(true);
    SwitchToLineDrawing(C);
    // The whole record is read, changed and set back, so its other fields keep their values.
    TDocWindow::THitLinesStart Hit = W.HitLines();
    Hit.StartAtCableScreen = true;
    W.SetHitLines(Hit);
}

void RailClick(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TGdrSymbol* B = Sel(W).ConnSymbol;
    // Connection 0 marks the start and the last one is moved to the click, so the bar needs at
    // least two.
    if (!B || !B->Connections() || B->Connections()->Count() < 2)
        return;
    W.SetCommandMode(M_Normal);
    W.ClearSelectStatus(true);
    T3DLongPoint P = Snapped(W, C.Point);
    T3DLongPoint P0 = B->Connections()->GetItem(0)->Position();
    // Brings P level with or in line with P0, which is what lets the exact comparison of the X
    // values below tell an upright rail from a level one.
    ConstrainToOrthoDirection(false, W.DrawControl()->CurOrientation(), P0, P);
    // The stretch goes into the placement's step: undo gives the bar back as it was placed.
    if (TMainUndoList* History = W.MainUndoList(); History && History->Count() > 0)
        History->GetLastUndoList()->AddUndoItem(uf_Change, W.CurPage(), B, B->Copy());
    // The bar is erased before anything moves, while its position still matches what is on the
    // screen.
    B->UnDraw(W.DrawControl());
    if (P.X == P0.X) {
        // The bar's position must be the lower or left end. From P0 (1000, 5000) to a click at
        // (1000, 2000) the bar moves to (1000, 2000), and after the swap P is (1000, 5000), the
        // far end.
        if (P.Y < P0.Y) {
            B->SetPosition(P);
            std::swap(P, P0);
        }
        B->SetDirection(900, true);
    } else if (P.X < P0.X) {
        B->SetPosition(P);
        std::swap(P, P0);
    }
    // P is the upper or right end by now, whichever way the rail was drawn.
    B->Connections()->GetItem(B->Connections()->Count() - 1)->SetPosition(P);
    // The box depends on the moved connection, so it is renewed after that and before drawing.
    B->UpdateSymbolBox();
    B->Draw(W.DrawControl());
    W.SetRubberBand(false);
    W.ClearCommandStatus(dm_Off);
}

} // namespace

// cf_Point is shared: the command mode set by ArmCorePlacement or ArmRail decides whether a click
// reaches CoreClick or RailClick. The core and screen commands start from any mode.
void RegisterCoreRoutines()
{
    SetSymbolRoutine(cf_Point, M_Core, &CoreClick);
    SetSymbolRoutine(cf_Sweep, M_Core, &CoreSweep);
    SetSymbolRoutine(cf_Core, AnyCommandMode, &CoreCommand);
    SetSymbolRoutine(cf_Screen, AnyCommandMode, &ScreenCommand);
    SetSymbolRoutine(cf_Point, M_Rail, &RailClick);
}

} // namespace symtool
