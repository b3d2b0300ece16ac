// Joining signals to a bus line: each picked pin gets a join symbol on the selected segment,
// opposite the pin, and a wire to it; a signal symbol picked instead becomes a join symbol where
// it stands. One pin per click, or all pins of a swept area in one step.

#include "handlers/LineRoutines.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "editing/UndoItem.h"
#include "foundation/Counters.h"
#include "foundation/Language.h"
#include "foundation/Segments.h"
#include "foundation/Snap.h"
#include "links/LineLink.h"
#include "model/DrawControl.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "previews/RegisterPreviews.h"
#include "previews/RubbCreators.h"
#include "previews/RubbFigur.h"
#include "selection/AreaLists.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <memory>

namespace linetool {

namespace {

using selection_detail::DropList;
using selection_detail::ReplaceConnections;

// Language text numbers: the first titles the undo steps, the other two are the hints for the two
// pick modes.
constexpr int JoinTitle = 843;
constexpr int PickPinHint = 846;
constexpr int PickPositionHint = 847;

TMainUndoList& History(TDocWindow& W)
{
    return *W.MainUndoList();
}

// The side of the selected segment on which APoint lies (0, 900, 1800, 2700), -1 beside its
// span or without a segment.
Integer JoinAngleOf(TSelectStatus& S, const T3DLongPoint& APoint)
{
    if (!S.CurLine || !S.CurLinePoint)
        return -1;
    // Takes CurLinePoint as the start of the segment, which BeginJoinSignal ensures. The last
    // point of a line has no successor and gives -1.
    const TJoinPoint* Next = S.CurLine->NextPoint(S.CurLinePoint);
    if (!Next)
        return -1;
    return DirectionFromSegmentToPoint(APoint, S.CurLinePoint->Position(), Next->Position());
}

// Splits a side into mirror and direction: 0 and 900 stay unmirrored, 1800 becomes mirrored with
// direction 0, and 2700 mirrored with direction 900. Callers have to drop the -1 of JoinAngleOf
// first, as it would be stored as a direction.
void OrientFromAngle(TWindowSignalData& ASig, Integer AAngle)
{
    ASig.Mirror = AAngle == 1800 || AAngle == 2700;
    ASig.Direction = ASig.Mirror ? AAngle - 1800 : AAngle;
}

// A signal symbol with an object reference is not free, so its pin is treated like that of an
// ordinary symbol.
bool IsFreeSignal(const TGdrSymbol* ASymbol)
{
    return ASymbol && ASymbol->SymbolType1() == st_Signal && !ASymbol->ObjectRef();
}

// The join dialog, unless the series already answered it. ASort: sort the pins by the
// counting mode before joining.
bool AskJoinSignal(TDocWindow& W, bool AMulti, Integer AAngle, bool& ASort)
{
    TLineToolState& St = LineToolStateOf(W);
    TWindowSignalData& Sig = W.SignalData();
    // Done even when the dialog is skipped, because the next pin of a series may lie on the other
    // side of the segment.
    OrientFromAngle(Sig, AAngle);
    ASort = false;
    if (St.JoinSymbolKnown)
        return true;
    // Reference settings left over from an earlier signal must not show up in the dialog or in the
    // new join symbol.
    Sig.RefOnSignals = false;
    Sig.RefID = {};
    Sig.DispAllRef = false;
    const TCountMode Before = Sig.CountMode;
    const auto& Dialog = LineToolServices().SignalDialog;
    // A missing dialog counts as cancelled, and 3 is the one answer that goes on. JoinSymbolKnown
    // is not set here; the callers do that once they accept the answer.
    if (!Dialog || Dialog(W, true, AMulti, Sig) != 3)
        return false;
    // For a single pin sorting is reported just when the dialog changed the counting mode; for
    // several pins it is reported with any mode but cm_None.
    ASort = (Sig.CountMode != Before || AMulti) && Sig.CountMode != cm_None;
    // Asking for a position makes an earlier one obsolete, so the user has to pick again.
    if (Sig.PointPos)
        St.JoinPointKnown = false;
    return true;
}

// Mirror and direction of the series, then the join to the segment, as one item of AList.
void OrientAndJoin(TDocWindow& W, TGdrSymbol* ASymbol, std::unique_ptr<TUndoList> ASub,
                   TUndoList& AList)
{
    TDocPage* Page = W.CurPage();
    TSelectStatus& S = Sel(W);
    const TWindowSignalData& Sig = W.SignalData();
    // Each change is recorded just before it is made, and a symbol that already has the right
    // mirror and direction gets the join item alone.
    if (ASymbol->VMirrored() != Sig.Mirror) {
        ASub->AddUndoItem(uf_SVJMirror, Page, ASymbol, nullptr);
        ASymbol->Mirror(nullptr, true, Page->Lines(), false);
    }
    if (ASymbol->Direction() != Sig.Direction) {
        // The copy has to be taken before SetDirection, as it preserves the symbol with its old
        // direction for the undo.
        ASub->AddUndoItem(uf_SRotate, Page, ASymbol, ASymbol->Copy());
        ASymbol->SetDirection(Sig.Direction, true);
    }
    ASub->AddUndoItem(uf_UnJoinSignal, Page, ASymbol,
                      new TJoinSignalData(S.CurLine, S.CurLinePoint));
    ASymbol->JoinSignal(S.CurLine, S.CurLinePoint);
    // Ownership of the sub-list passes to the item, so undoing takes back mirror, rotation and
    // join together.
    AList.AddUndoItem(uf_List, Page, ASub.release(), nullptr);
}

// Where a new join symbol goes along the pin's axis: between the pin and the segment's near
// edge, the picked coordinate when the position is asked for and lies strictly inside, else
// the middle on the grid.
Integer JoinCoordinate(TDocWindow& W, const T3DLongPoint& APicked, Integer AAngle)
{
    TSelectStatus& S = Sel(W);
    // Half the line's Distance leads from its centre to the edge facing the pin.
    const Integer H = S.CurLine->Distance() / 2;
    const T3DLongPoint Seg = S.CurLinePoint->Position();
    const T3DLongPoint Pin = S.CurConnection->Position();
    const bool AlongX = AAngle == 0 || AAngle == 1800;
    const Integer PinV = AlongX ? Pin.X : Pin.Y;
    const Integer SegV = AlongX ? Seg.X : Seg.Y;
    // 0 and 900: the pin lies above the segment's coordinate.
    const Integer Edge = AAngle == 0 || AAngle == 900 ? SegV + H : SegV - H;
    // With angle 900, a segment at Y 1000, Distance 200 and a pin at Y 1500, Edge is 1100 and the
    // range 1100 to 1500. With angle 2700 and a pin at Y 500, Edge is 900 and the range 500 to
    // 900.
    const Integer Lo = std::min(PinV, Edge), Hi = std::max(PinV, Edge);
    const Integer PickedV = AlongX ? APicked.X : APicked.Y;
    // Strictly inside: a pick exactly on the pin or on the edge is refused and the middle is used.
    // In the 900 example a pick at 1200 is kept, while one at 1100 gives 1300 before snapping.
    if (W.SignalData().PointPos && PickedV > Lo && PickedV < Hi)
        return PickedV;
    // Added in 64 bits because the sum of two large coordinates can overflow an Integer.
    Integer Mid = Integer((Int64(Lo) + Hi) / 2);
    SnapValueToGrid(Mid, W.MouseSnap().Snap);
    return Mid;
}

// A new join symbol opposite CurConnection, joined to the segment and wired to the pin, as one
// item of AList. False only when the user cancelled.
bool PlaceNewJoinSymbol(TDocWindow& W, const T3DLongPoint& APicked, Integer AAngle,
                        TUndoList& AList, TGdrSymbol*& APlaced)
{
    TSelectStatus& S = Sel(W);
    TLineToolState& St = LineToolStateOf(W);
    TWindowSignalData& Sig = W.SignalData();
    TDocPage* Page = W.CurPage();
    const Integer V = JoinCoordinate(W, APicked, AAngle);
    bool Sort = false;
    if (!AskJoinSignal(W, false, AAngle, Sort) && !St.JoinSymbolKnown)
        return false;
    std::unique_ptr<TGdrSymbol> Join(W.LoadSymbol(Sig.JoinSymbol, false));
    // Returning true with APlaced left null skips this pin without ending the series.
    if (!Join || !S.CurConnection || !S.ConnSymbol)
        return true;
    if (Sig.Mirror)
        Join->Mirror(nullptr, true, nullptr, true);
    Join->SetState(Sig.State);
    Join->SetDirection(Sig.Direction, true);
    const T3DLongPoint Pin = S.CurConnection->Position();
    // One coordinate is the pin's own and the other is V, so symbol and pin lie on one axis and
    // the wire between them can run straight.
    T3DLongPoint At = AAngle == 900 || AAngle == 2700 ? T3DLongPoint{Pin.X, V, Pin.Z}
                                                      : T3DLongPoint{V, Pin.Y, Pin.Z};
    // Never onto another pin or a line.
    const Byte Lay = Byte(ActiveLayer(W));
    // A default snap stands in for the window's mouse snap, since the test concerns the computed
    // place and not a click near it.
    TSnap Exact;
    TGdrSymbol* Other = nullptr;
    if (Page->Symbols() && Page->Symbols()->PosFindConnection(At, false, Lay, Exact, Other))
        return true;
    if (Page->Lines()) {
        // The search works on a copy, so At keeps the computed place whatever the search does to
        // its argument.
        T3DLongPoint Probe = At;
        TJoinPoint* Hit = nullptr;
        bool StartOfSeg = false, PointHit = false;
        Integer FindLay = -2;
        if (Page->Lines()->PosFindLineAndPoint(Probe, false, Lay, Exact, Exact, 0, fm_All, Hit,
                                               StartOfSeg, PointHit, FindLay, 0))
            return true;
    }
    auto Sub = std::make_unique<TUndoList>(0);
    TGdrLine* Bus = S.CurLine;
    TJoinPoint* BusPoint = S.CurLinePoint;
    // Both status words are read before JoinSignal can alter them. They serve twice: in the undo
    // items, and to restore line and point if placing is refused.
    const Cardinal LineStatus = Bus->LStatus, PointStatus = BusPoint->LStatus;
    Sub->AddUndoItem(uf_SChange, Page, Bus, new TStatusData(LineStatus));
    Sub->AddUndoItem(uf_SChange, Page, BusPoint, new TStatusData(PointStatus));
    Join->JoinSignal(Bus, BusPoint);
    TUndoList::TSignalData Data{Sig.SignalName, Sig.SignalVariant, Sig.JoinSymbol};
    // The unique_ptr gives up the symbol in the PlaceSignal call, so this pointer is what the rest
    // of the function works with.
    TGdrSymbol* Placed = Join.get();
    Sub->PlaceSignal(W.DrawControl(), Join.release(), W.Drawing(), Page, Data, At, TSnap{}, false);
    // The symbol's absence from the page's list is how a refusal is recognised. Nobody else owns
    // the symbol then, so it is unjoined and deleted here, and Sub is dropped without reaching
    // AList.
    if (!Page->Symbols() || Page->Symbols()->IndexOf(Placed) < 0) {
        // Refused: the segment is as it was and nothing is recorded.
        Placed->UnJoinSignal();
        delete Placed;
        Bus->LStatus = LineStatus;
        BusPoint->LStatus = PointStatus;
        return true;
    }
    // The wire goes to the join symbol's first connection; a symbol without connections stays
    // placed and joined but gets no wire.
    TConnection* JoinPin = Placed->HasConnections() ? Placed->Connections()->GetItem(0) : nullptr;
    if (JoinPin) {
        // The speed bar is read right before the wire is made, so the wire takes its current
        // colour and style and any positive width. Without a LineLink an empty applier is passed.
        ReadSpeedBarIntoLink(W);
        const TLineLinkApplier Link =
            W.LineLink() ? LineLinkApplier(*W.LineLink()) : TLineLinkApplier();
        Sub->LineBetweenPoints(W.DrawControl(), W.Drawing(), Page, S.CurConnection, JoinPin,
                               S.ConnSymbol, Placed, Link);
    }
    // Symbol, join and wire travel in one item and are undone together.
    AList.AddUndoItem(uf_List, Page, Sub.release(), nullptr);
    ClearHitLines(W);
    APlaced = Placed;
    return true;
}

// A signal symbol (ASymbol) or the pin CurConnection joined at the segment into AList. False:
// stop the series.
bool JoinSignalSymbol(TDocWindow& W, const T3DLongPoint& APoint, TGdrSymbol* ASymbol,
                      TUndoList& AList, Integer AAngle, TGdrSymbol*& APlaced)
{
    TWindowSignalData& Sig = W.SignalData();
    TLineToolState& St = LineToolStateOf(W);
    TDocPage* Page = W.CurPage();
    APlaced = nullptr;
    // The symbol is already a legal join symbol of the drawing, so it keeps its library type and
    // name and is joined without a dialog.
    if (ASymbol && ASymbol->LibType() &&
        W.Drawing()->LegalJoinSymbol(ASymbol->LibType()->LibName())) {
        OrientFromAngle(Sig, AAngle);
        // Erased before its mirror or direction changes and drawn again afterwards, so no trace of
        // the old shape remains.
        ASymbol->UnDraw(W.DrawControl());
        OrientAndJoin(W, ASymbol, std::make_unique<TUndoList>(0), AList);
        ASymbol->Draw(W.DrawControl());
        APlaced = ASymbol;
        return true;
    }
    if (!ASymbol)
        return PlaceNewJoinSymbol(W, APoint, AAngle, AList, APlaced) && [&] {
            // Prepares the name for the next pin. Every counting mode other than cm_Down steps
            // upwards, and cm_None leaves the name alone.
            if (Sig.CountMode != cm_None)
                StepCounterTextAuto(Sig.SignalName, Sig.CountMode != cm_Down);
            return true;
        }();
    // The symbol's own name is put into the signal data before the dialog opens, so the dialog
    // starts from it.
    if (ASymbol->SymbolTexts() && ASymbol->SymbolTexts()->NameText())
        Sig.SignalName = ASymbol->SymbolTexts()->NameText()->TheText();
    bool Sort = false;
    const bool Agreed = AskJoinSignal(W, false, AAngle, Sort);
    if (!St.JoinSymbolKnown && !Agreed)
        return false;
    ASymbol->UnDraw(W.DrawControl());
    if (TGdrLibType* Type = W.LoadLibType(Sig.JoinSymbol)) {
        // A type the drawing does not list yet is inserted first, and the pointer returned by
        // InsertLibType is the one used from there on.
        TLibTypes* Types = W.Drawing()->LibTypes();
        if (Types && Types->IndexOf(Type) < 0)
            Type = Types->InsertLibType(Type, false);
        auto Sub = std::make_unique<TUndoList>(0);
        // The type change is the first entry of the sub-list that OrientAndJoin goes on filling,
        // so one undo step reverses the type, the orientation and the join.
        Sub->ChangeLibType(ASymbol, false, Type, Page);
        OrientAndJoin(W, ASymbol, std::move(Sub), AList);
        APlaced = ASymbol;
    }
    ASymbol->Draw(W.DrawControl());
    return Agreed;
}

String SymbolTitleName(const TGdrSymbol* ASymbol)
{
    return ASymbol && ASymbol->SymbolTexts() && ASymbol->SymbolTexts()->NameText()
               ? ASymbol->SymbolTexts()->NameText()->TheText()
               : String();
}

// Draws the rubber band from the start point of the selected segment, and does nothing without a
// segment.
void SegmentBand(TDocWindow& W)
{
    TSelectStatus& S = Sel(W);
    if (!S.CurLinePoint)
        return;
    W.SetRubbFigur(WindowFigur(CreateSimpleLineRubbFigur(
        W.DrawControl(), S.CurLinePoint->Position(), SnapBand(), W.MouseSnap())));
    W.SetRubberBand(true);
}

void JoinAtAnchor(TDocWindow& W)
{
    TSelectStatus& S = Sel(W);
    TLineToolState& St = LineToolStateOf(W);
    const TWindowSignalData& Sig = W.SignalData();
    if (Sig.CountMode >= 3)
        St.JoinSymbolKnown = false;
    TitleNextStep(W, JoinTitle, 0, String());
    TGdrSymbol* Placed = nullptr;
    // The step count is kept to tell later whether this join really added a step.
    const int Steps = History(W).Count();
    auto List = std::make_unique<TUndoList>(0);
    // Uses the pin, angle and position stored in the selection by the earlier clicks. A cancelled
    // or skipped pin leaves List empty, and then no step is recorded.
    JoinSignalSymbol(W, S.AnkerPoint, nullptr, *List, S.JoinAngle, Placed);
    if (List->Count() > 0)
        History(W).AddUndoItem(uf_List, W.CurPage(), List.release(), nullptr);
    // The symbol's name is known just after placing, so the title is completed afterwards. Without
    // the count test a join that recorded nothing would rename an older step.
    if (Placed && History(W).Count() > Steps)
        History(W).SetLastTitle(JoinTitle, 0, SymbolTitleName(Placed));
    // The pin is forgotten between the two calls, so its highlight is erased while CurConnection
    // still points to it and is not drawn again.
    S.UnHighLight(W.DrawControl());
    S.CurConnection = nullptr;
    S.HiLiConnection = false;
    S.HighLight(W.DrawControl());
}

void JoinAllSelected(TDocWindow& W)
{
    TSelectStatus& S = Sel(W);
    TLineToolState& St = LineToolStateOf(W);
    TWindowSignalData& Sig = W.SignalData();
    TConnections* Conns = S.CurArea ? S.CurArea->Connections() : nullptr;
    auto List = std::make_unique<TUndoList>(0);
    String Title;
    for (int I = 0; Conns && I < Conns->Count(); ++I) {
        TConnection* Pin = Conns->GetItem(I);
        TGdrSymbol* Owner =
            S.ConnSymbols && I < S.ConnSymbols->Count() ? S.ConnSymbols->Symbol(I) : nullptr;
        if (!Pin || !Owner)
            continue;
        TGdrSymbol* Placed = nullptr;
        if (IsFreeSignal(Owner)) {
            // A free signal is measured from its own position, since the symbol itself becomes the
            // join symbol where it stands.
            const Integer Angle = JoinAngleOf(S, Owner->Position());
            if (Angle < 0)
                continue;
            if (!JoinSignalSymbol(W, Owner->Position(), Owner, *List, Angle, Placed))
                break;
        } else if (Pin->Electrical()) {
            const Integer Angle = JoinAngleOf(S, Pin->Position());
            // A pin beside the segment's span is passed over and the rest of the area still gets
            // joined.
            if (Angle < 0)
                continue;
            // PlaceNewJoinSymbol finds its pin and the pin's symbol through these two fields, so
            // they are set anew for each pin.
            S.CurConnection = Pin;
            S.ConnSymbol = Owner;
            St.JoinSymbolKnown =
                St.JoinSymbolKnown && (Sig.CountMode == cm_None || Sig.CountMode >= 3);
            if (!JoinSignalSymbol(W, S.AnkerPoint, nullptr, *List, Angle, Placed))
                break;
        }
        // The first symbol placed names the whole step: with "A1" first, the title text is
        // "A1...".
        if (Placed && Title.isEmpty())
            Title = SymbolTitleName(Placed) + QStringLiteral("...");
    }
    S.CurConnection = nullptr;
    // The area becomes a single undo step. Joins made before a cancel are already in List and are
    // recorded too.
    if (List->Count() > 0) {
        TitleNextStep(W, JoinTitle, 0, Title);
        History(W).AddUndoItem(uf_List, W.CurPage(), List.release(), nullptr);
    }
    S.UnHighLight(W.DrawControl());
    // Both parallel lists go together, after the highlight that was drawn from them has been
    // erased.
    if (S.CurArea)
        ReplaceConnections(*S.CurArea, nullptr);
    DropList(S.ConnSymbols);
    // The next pick is handled as a single pin again; PickJoinPosition decides by this flag.
    S.MultiSelect = false;
    S.HighLight(W.DrawControl());
}

} // namespace

void BeginJoinSignal(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (!S.CurLine || !S.CurLinePoint || S.MultiSelect)
        return;
    TLineToolState& St = LineToolStateOf(W);
    // A new series starts without the answers of the last one, so the dialog opens again and a
    // position may be asked for.
    St.JoinSymbolKnown = St.JoinPointKnown = false;
    W.SetCommandMode(M_JoinCon);
    S.UnHighLight(W.DrawControl());
    // The click may have left the segment's end point as the current one. For points A, B, C and a
    // click that gave B on segment A-B, the selection moves back to A, because JoinAngleOf and
    // JoinCoordinate take CurLinePoint as the start.
    if (!S.StartOfSeg) {
        if (TJoinPoint* Prev = S.CurLine->PrevPoint(S.CurLinePoint))
            S.CurLinePoint = Prev;
        S.StartOfSeg = true;
    }
    S.CurLine->SelectSegment(S.CurLinePoint, true, true);
    S.AllSegments = false;
    // Taken after the step back, so it is the far end of the same segment.
    S.CurLinePointEndOfSegment = S.CurLine->NextPoint(S.CurLinePoint);
    S.HighLight(W.DrawControl());
    SegmentBand(W);
    W.SetHint(GetLanguageText(PickPinHint));
}

void PickJoinConnection(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TDocPage* Page = W.CurPage();
    if (C.Button == mbRight || !Page->Symbols() || !S.CurLine)
        return;
    TGdrSymbol* Owner = nullptr;
    TConnection* Pin = Page->Symbols()->PosFindConnection(C.Point, false, Byte(ActiveLayer(W)),
                                                          W.MouseSnap(), Owner);
    if (!Pin || !Owner)
        return;
    TLineToolState& St = LineToolStateOf(W);
    TWindowSignalData& Sig = W.SignalData();
    // A signal symbol is joined at once: it stays where it is, so no position has to be picked.
    if (IsFreeSignal(Owner)) {
        const Integer Angle = JoinAngleOf(S, Owner->Position());
        if (Angle < 0)
            return;
        TitleNextStep(W, JoinTitle, 0, SymbolTitleName(Owner));
        auto List = std::make_unique<TUndoList>(0);
        TGdrSymbol* Placed = nullptr;
        JoinSignalSymbol(W, Owner->Position(), Owner, *List, Angle, Placed);
        if (List->Count() > 0)
            History(W).AddUndoItem(uf_List, Page, List.release(), nullptr);
        return;
    }
    // Connections that are not electrical cannot carry a signal and are ignored.
    if (!Pin->Electrical())
        return;
    const Integer Angle = JoinAngleOf(S, Pin->Position());
    if (Angle < 0)
        return;
    // Kept in the selection because the join may not happen until a second click gives the
    // position.
    S.JoinAngle = Angle;
    S.CurConnection = Pin;
    S.ConnSymbol = Owner;
    // Without counting the name does not step from pin to pin, so the dialog has to be asked for
    // each one.
    if (Sig.CountMode == cm_None)
        St.JoinSymbolKnown = false;
    bool Sort = false;
    if (!AskJoinSignal(W, false, Angle, Sort))
        return;
    St.JoinSymbolKnown = true;
    // The position is known from an earlier pick of the series, or none is wanted. With a known
    // one, the stored AnkerPoint serves for this pin as well.
    if (St.JoinPointKnown || !Sig.PointPos) {
        JoinAtAnchor(W);
        return;
    }
    // Shows which pin is waiting while the user picks the position.
    S.HiLiConnection = true;
    S.HighLight(W.DrawControl());
    W.SetCommandMode(M_JoinPos);
    W.SetHint(GetLanguageText(PickPositionHint));
}

void PickJoinPosition(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (C.Button == mbRight)
        return;
    S.AnkerPoint = Snapped(W, C.Point);
    // Later pins of the series reuse this point until the dialog asks for a position again or a
    // new series begins.
    LineToolStateOf(W).JoinPointKnown = true;
    // MultiSelect was set by a sweep, so the one position then applies to all pins gathered;
    // otherwise it belongs to the pin clicked.
    if (S.MultiSelect)
        JoinAllSelected(W);
    else
        JoinAtAnchor(W);
    // The series goes on: the next click picks a pin again.
    W.SetCommandMode(M_JoinCon);
    W.SetHint(GetLanguageText(PickPinHint));
}

void SweepJoinConnections(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TDocPage* Page = W.CurPage();
    if (!S.CurLine)
        return;
    const TLongPoint Start = W.AreaBoxLL();
    S.SetCurArea({Start.X, Start.Y, 0}, Snapped(W, C.Point), ActiveLayer(W));
    S.AreaFindConnsAndSymbs(Page, true);
    TConnections* Conns = S.CurArea ? S.CurArea->Connections() : nullptr;
    if (Conns && Conns->Count() > 0 && S.ConnSymbols) {
        TLineToolState& St = LineToolStateOf(W);
        TWindowSignalData& Sig = W.SignalData();
        // Set before the dialog, so that a position picked later is applied to the whole area.
        S.MultiSelect = true;
        St.JoinSymbolKnown = false;
        Sig.ConnFunction.clear();
        Integer Angle = -1;
        // The function text and the angle are searched for separately and may come from different
        // pins. With angles -1, 900 and 2700 the result is 900; JoinAllSelected later works out
        // the angle of each pin anew.
        for (int I = 0; I < Conns->Count(); ++I) {
            const TConnection* Pin = Conns->GetItem(I);
            if (Sig.ConnFunction.isEmpty() && Pin)
                Sig.ConnFunction = Pin->CompAndPinName().trimmed();
            if (Angle < 0 && Pin)
                Angle = JoinAngleOf(S, Pin->Position());
        }
        // When all pins lie beside the segment's span, no dialog opens and nothing is joined.
        if (Angle >= 0) {
            S.JoinAngle = Angle;
            bool Sort = false;
            if (AskJoinSignal(W, true, Angle, Sort)) {
                // Sorted before joining, because the signal names step in the order of the list.
                if (Sort)
                    S.SortConnsAndSymbs(Sig.CountMode);
                St.JoinSymbolKnown = true;
                // Signal symbols stay where they are, so an area made up of them needs no position
                // even if the dialog asked for one.
                if (St.JoinPointKnown || !Sig.PointPos || S.AllConnSymbolsAreSignals()) {
                    JoinAllSelected(W);
                    W.SetCommandMode(M_JoinCon);
                    W.SetHint(GetLanguageText(PickPinHint));
                } else {
                    W.SetCommandMode(M_JoinPos);
                    W.SetHint(GetLanguageText(PickPositionHint));
                }
            }
        }
    }
    // Set up again whether or not anything was joined, so the band still starts at the selected
    // segment for the next pick.
    SegmentBand(W);
}

} // namespace linetool
