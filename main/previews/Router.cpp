/*
 * Finds connections from moving pins, a route point or the first pins of nets to the lines, rails
 * and pins of a page, and keeps them as an exclusive-or preview. SetPage collects the targets and
 * the symbol areas that limit a search, another setter chooses the starts, and Route rebuilds the
 * routed lines for an offset. For a pin or route point the limit is set first, then a line is
 * sought and, failing that, a pin. The targets are kept sorted, and the searches stop early on
 * that order. The switches erase the preview, change their setting, route again at the last offset
 * and draw.
 */
#include "previews/Router.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/Snap.h"
#include "model/DrawControl.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "previews/RegisterPreviews.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr Integer MaxInt = std::numeric_limits<Integer>::max();
// The leftward and downward searches start here, so that targets at negative coordinates are
// found too.
constexpr Integer MinInt = std::numeric_limits<Integer>::min();

bool Joined(const TJoinPoint* P)
{
    return P->JointTo() && P->JointTo()->Count() > 0;
}

// A direction names the side the search comes from: rs_FromLeft travels right, towards larger X,
// and rs_FromBottom travels up, towards larger Y.
bool HorizontalTravel(TRouterDirection D)
{
    return D == rs_FromLeft || D == rs_FromRight;
}

// Tells whether coordinates grow along the way, and so whether the sorted target lists are walked
// forwards or backwards.
bool Ascending(TRouterDirection D)
{
    return D == rs_FromLeft || D == rs_FromBottom;
}

// The symbol box is relative to the symbol's position. The sums are formed in Int64 because box
// and position together can exceed an Integer.
TLongRect PageBox(const TGdrSymbol& S)
{
    TLongRect B = S.SymbolBox();
    const T3DLongPoint P = S.Position();
    B.Left = SaturatedCoordinate(Int64(B.Left) + P.X);
    B.Right = SaturatedCoordinate(Int64(B.Right) + P.X);
    B.Top = SaturatedCoordinate(Int64(B.Top) + P.Y);
    B.Bottom = SaturatedCoordinate(Int64(B.Bottom) + P.Y);
    return B;
}

} // namespace

TRouter::TRouter(TDrawControl* ADCt, Byte AStatus, TPenStyle AStyle, TColor AColor)
    : FStatus(AStatus), FDCt(ADCt), FPenStyle(AStyle), FPenColor(AColor)
{
    // The other methods use the list without a null test, so it exists from the start.
    FRoutedLines = NewList();
}

TRouter::~TRouter()
{
    // A second pass takes the preview off the canvas, so the draw control given to the constructor
    // must still exist here.
    if (Visible())
        FRoutedLines->ToggleDraw(FDCt);
}

std::unique_ptr<TRoutedLineList> TRouter::NewList() const
{
    return std::make_unique<TRoutedLineList>(FPenStyle, FPenColor);
}

void TRouter::SetFlag(Byte ABit, bool AValue)
{
    FStatus = AValue ? Byte(FStatus | ABit) : Byte(FStatus & ~ABit);
}

// Pins on the right edge are left by travelling right, which is rs_FromLeft, so each direction
// maps to the edge opposite its name. The returned pointer is null for an edge without pins.
TRouter::TSide& TRouter::Side(TRouterDirection ADir)
{
    switch (ADir) {
    case rs_FromLeft:
        return FRightConns;
    case rs_FromRight:
        return FLeftConns;
    case rs_FromTop:
        return FBottomConns;
    default:
        return FTopConns;
    }
}

const std::vector<TConnection*>* TRouter::SideConns(TRouterDirection ADir) const
{
    return const_cast<TRouter*>(this)->Side(ADir).get();
}

// ---------------------------------------------------------------- collecting the page

bool TRouter::SetPage(TDocPage* APage, bool)
{
    // Has to come before the targets are dropped: erasing the preview still reads the segments and
    // pins that its lines point to.
    ClearRoutedLines();
    FRouteToLines = true;
    FRouterConns.clear();
    FVLines.clear();
    FHLines.clear();
    FAreas.clear();
    // No travel direction equals rs_None, so the next SetLimit sorts the new areas.
    FAreasSortDir = rs_None;
    bool Counts = false;
    if (APage) {
        const Byte L = FDCt ? FDCt->LayControl.ActiveLay : 1;
        CollectConns(*APage, L);
        CollectLines(*APage, L);
        Counts = !FRouterConns.empty() || !FVLines.empty() || !FHLines.empty();
        // Areas only limit a search, so without a target they are not needed.
        if (Counts)
            CollectAreas(*APage, L);
    }
    FDrawingOff = false;
    return Counts;
}

void TRouter::CollectConns(TDocPage& APage, Byte ALay)
{
    TSymbols* Symbols = APage.Symbols();
    for (int I = 0; Symbols && I < Symbols->Count(); ++I) {
        TGdrSymbol* S = Symbols->Symbol(I);
        if (S->Lay() != ALay || !S->MarkElectrical() || !S->HasConnections())
            continue;
        TConnections* Cs = S->Connections();
        const TObjectType T = S->SymbolObjectType();
        for (int K = 0; K < Cs->Count(); ++K) {
            TConnection* C = Cs->GetItem(K);
            bool Take = false;
            // The first and last connection of a bus bar are the ends of its rail in CollectLines,
            // so only the inner ones become pins: of five, the indexes 1 to 3. They skip the
            // visibility and layer tests below.
            if (T == ot_BusBar) {
                if (K > 0 && K < Cs->Count() - 1)
                    FRouterConns.push_back(C);
                continue;
            }
            // A symbol's pin is a target even when joined, a signal's only when free, and that of
            // a wire number or cable with at most two entries in its joint. Other object types
            // give none.
            if (T == ot_Symbol)
                Take = true;
            else if (T == ot_Signal)
                Take = !Joined(C);
            else if (T == ot_WireNumber || T == ot_Cable)
                Take = !C->JointTo() || C->JointTo()->Count() <= 2;
            if (Take && !C->Invisible() && (C->Lay() == 0 || C->Lay() == ALay))
                FRouterConns.push_back(C);
        }
    }
    // FindConnection relies on this order: X tells a horizontal search where to end, and rising Y
    // within equal X makes each column a run that a vertical search can walk.
    std::stable_sort(FRouterConns.begin(), FRouterConns.end(),
                     [](const TConnection* A, const TConnection* B) {
                         return A->X != B->X ? A->X < B->X : A->Y < B->Y;
                     });
}

void TRouter::CollectLines(TDocPage& APage, Byte ALay)
{
    // A slanted segment fits neither list and is no target. One whose ends coincide goes into
    // both, so that horizontal and vertical travel can both meet it.
    const auto Add = [this](TMainObject* O, TStatusPoint* P1, TStatusPoint* P2, bool Rail) {
        if (P1->X == P2->X)
            FVLines.push_back(std::make_unique<TRouterLine>(O, P1, P2, Rail));
        if (P1->Y == P2->Y)
            FHLines.push_back(std::make_unique<TRouterLine>(O, P1, P2, Rail));
    };
    TLines* Lines = APage.Lines();
    for (int I = 0; Lines && I < Lines->Count(); ++I) {
        TGdrLine* L = Lines->Line(I);
        if (!L->Electrical() || L->JumperLink() || L->Lay() != ALay || L->Count() == 0)
            continue;
        for (int K = 1; K < L->Count(); ++K)
            Add(L, L->Point(K - 1), L->Point(K), false);
        // A free end is entered as a segment from the point to itself, which is what IsPointTarget
        // tests.
        if (!Joined(L->FirstPoint()))
            Add(L, L->FirstPoint(), L->FirstPoint(), false);
        // With a single point the first and last are the same and would be entered twice.
        if (L->Count() > 1 && !Joined(L->LastPoint()))
            Add(L, L->LastPoint(), L->LastPoint(), false);
    }
    TSymbols* Symbols = APage.Symbols();
    for (int I = 0; Symbols && I < Symbols->Count(); ++I) {
        TGdrSymbol* S = Symbols->Symbol(I);
        if (S->SymbolType1() != st_BusBar || !S->HasConnections())
            continue;
        TConnections* Cs = S->Connections();
        Add(S, Cs->GetItem(0), Cs->GetItem(Cs->Count() - 1), true);
    }
    // LineAtPoint stops at the first greater coordinate, and FindLine takes its first hit as the
    // nearest, so both lists need this order.
    std::stable_sort(FVLines.begin(), FVLines.end(),
                     [](const auto& A, const auto& B) { return A->PStart()->X < B->PStart()->X; });
    std::stable_sort(FHLines.begin(), FHLines.end(),
                     [](const auto& A, const auto& B) { return A->PStart()->Y < B->PStart()->Y; });
}

void TRouter::CollectAreas(TDocPage& APage, Byte ALay)
{
    TSymbols* Symbols = APage.Symbols();
    for (int I = 0; Symbols && I < Symbols->Count(); ++I) {
        TGdrSymbol* S = Symbols->Symbol(I);
        if (S->Lay() != ALay)
            continue;
        if (S->SymbolType1() == st_Cable) {
            for (int K = 0; S->Connections() && K < S->Connections()->Count(); ++K) {
                TConnection* C = S->Connections()->GetItem(K);
                // Each cable connection gets its own square reaching 500 to each side: at (2000,
                // 3000) it spans X 1500 to 2500 and Y 2500 to 3500.
                FAreas.push_back({MakeLongRect(SaturatedCoordinate(Int64(C->Y) + 500),
                                               SaturatedCoordinate(Int64(C->X) - 500),
                                               SaturatedCoordinate(Int64(C->Y) - 500),
                                               SaturatedCoordinate(Int64(C->X) + 500)),
                                  C});
            }
        } else if (S->SymbolType1() != st_BusBar) {
            // Bus bars get no area, so they do not limit a search.
            FAreas.push_back({PageBox(*S), S});
        }
    }
}

// ---------------------------------------------------------------- choosing the pins

bool TRouter::SetConnections(TGdrSymbol* ASymbol, TConnection* AConn,
                             const T3DLongPoint& AAnkerPoint, bool AMovedSymbol)
{
    std::vector<TRouteConn> Conns;
    // A given connection stands alone and skips the test for connected lines. Otherwise a moved
    // symbol with any connected line offers no pins while rt_OnlyNotConnected is set, and the call
    // returns false.
    if (AConn)
        Conns.push_back({ASymbol, AConn});
    else if (ASymbol && ASymbol->HasConnections() &&
             !(AMovedSymbol && Flag(rt_OnlyNotConnected) && ASymbol->AnyConnectedLines()))
        for (int K = 0; K < ASymbol->Connections()->Count(); ++K)
            Conns.push_back({ASymbol, ASymbol->Connections()->GetItem(K)});
    return TakeConnections(Conns, AAnkerPoint, true);
}

bool TRouter::SetConnections(TSymbols* ASymbols, const T3DLongPoint& AAnkerPoint)
{
    std::vector<TRouteConn> Conns;
    for (int I = 0; ASymbols && I < ASymbols->Count(); ++I) {
        TGdrSymbol* S = ASymbols->Symbol(I);
        for (int K = 0; S->Connections() && K < S->Connections()->Count(); ++K)
            Conns.push_back({S, S->Connections()->GetItem(K)});
    }
    return TakeConnections(Conns, AAnkerPoint, false);
}

bool TRouter::SetConnections(const std::vector<TRouteConn>& AConns, const T3DLongPoint& AAnkerPoint)
{
    return TakeConnections(AConns, AAnkerPoint, false);
}

// Assigns the usable pins to the edges of their symbols in two passes: the nearest edge first,
// then a second look at pins equally near to two edges. Nets and a route point are dropped, since
// Route would prefer them to pins. Returns false when no pin is usable.
bool TRouter::TakeConnections(const std::vector<TRouteConn>& AConns,
                              const T3DLongPoint& AAnkerPoint, bool ASingleSymbol)
{
    UnDraw();
    ClearConns();
    FRoutePoint.reset();
    FRouterNets.clear();

    struct TTie {
        TConnection* Conn;
        TRouterDirection Own;
        TRouterDirection Other;
    };
    std::vector<TTie> Ties;
    int Counted = 0;
    const TGdrSymbol* Last = nullptr;
    TLongRect Box{};
    bool VerticalFirst = false;
    TGdrSymbol* S = nullptr;
    for (const TRouteConn& RC : AConns) {
        TConnection* C = RC.Conn;
        S = RC.Symbol;
        // Only visible pins on layer 0 can start a line, and here any joint rules a pin out, even
        // one without entries.
        if (!C || !S || C->Invisible() || C->JointTo() || C->Lay() != 0)
            continue;
        if (S->SymbolObjectType() != ot_Symbol || !S->MarkElectrical())
            continue;
        if (S != Last) {
            Last = S;
            Box = PageBox(*S);
            if (ASingleSymbol)
                FRefOffset = Offset3DPointCopy(S->Position(), false, AAnkerPoint);
            const int N = S->HasConnections() ? S->Connections()->Count() : 0;
            // Chooses which pair of edges wins at equal distance. With eight connections a wide
            // box prefers top and bottom and a tall one left and right; with six or fewer it is
            // the other way round. N also counts connections that are skipped above.
            const bool Wide = Int64(Box.Right) - Box.Left > Int64(Box.Top) - Box.Bottom;
            VerticalFirst = Wide ? N > 6 : N <= 6;
        }
        // Distances to the four edges. They are negative for a pin outside the box, so the edge it
        // sticks out of furthest wins.
        const Int64 Top = Int64(Box.Top) - C->Y;
        const Int64 Bottom = Int64(C->Y) - Box.Bottom;
        const Int64 Left = Int64(C->X) - Box.Left;
        const Int64 Right = Int64(Box.Right) - C->X;
        // Side codes as the routing direction that leaves through them.
        const std::pair<Int64, TRouterDirection> V[2] = {{Top, rs_FromBottom},
                                                         {Bottom, rs_FromTop}};
        const std::pair<Int64, TRouterDirection> H[2] = {{Left, rs_FromRight},
                                                         {Right, rs_FromLeft}};
        std::vector<std::pair<Int64, TRouterDirection>> Order;
        if (VerticalFirst)
            Order = {V[0], V[1], H[0], H[1]};
        else
            Order = {H[0], H[1], V[0], V[1]};
        Int64 Best = std::numeric_limits<Int64>::max();
        TRouterDirection SideDir = rs_None;
        TRouterDirection Tie = rs_None;
        for (const auto& [D, Dir] : Order) {
            // A smaller distance also forgets an earlier tie. Top 50, bottom 50, left 10, right 90
            // first notes a tie of top and bottom, then left wins alone. A corner pin with top 0
            // and left 0 keeps the edge tried first and notes the other.
            if (D < Best) {
                Best = D;
                SideDir = Dir;
                Tie = rs_None;
            } else if (D == Best) {
                Tie = Dir;
            }
        }
        TSide& L = Side(SideDir);
        // A list exists only while its edge has pins; RoutingUp and its siblings test the pointer
        // alone.
        if (!L)
            L = std::make_unique<std::vector<TConnection*>>();
        L->push_back(C);
        ++Counted;
        if (Tie != rs_None)
            Ties.push_back({C, SideDir, Tie});
    }
    if (Counted == 0)
        return false;
    // Tied pins wait until the edges are filled, then join the row they line up with. A pin at (0,
    // 100) on the top edge moves to the left one if that holds (0, 60) and (0, 20) and the top has
    // no other pin at X 0. An earlier move counts for later ties.
    for (const TTie& T : Ties) {
        TSide& Other = Side(T.Other);
        // A tie does not open an edge that has no pins of its own.
        if (!Other)
            continue;
        TSide& Own = Side(T.Own);
        const auto CountSame = [&T](const std::vector<TConnection*>& L, bool ByX) {
            int N = 0;
            for (const TConnection* C : L)
                if (C != T.Conn && (ByX ? C->X == T.Conn->X : C->Y == T.Conn->Y))
                    ++N;
            return N;
        };
        if (CountSame(*Other, true) > CountSame(*Own, true) ||
            CountSame(*Other, false) > CountSame(*Own, false)) {
            Own->erase(std::find(Own->begin(), Own->end(), T.Conn));
            Other->push_back(T.Conn);
            // An empty list would still read as an edge with pins.
            if (Own->empty())
                Own.reset();
        }
    }
    if (Counted > 1)
        SortConns();
    // The searches pass over the area and the pins of this symbol; with several symbols none is
    // exempt.
    FSymbol = ASingleSymbol ? S : nullptr;
    return true;
}

void TRouter::ClearConns()
{
    FLeftConns.reset();
    FRightConns.reset();
    FBottomConns.reset();
    FTopConns.reset();
}

// The order decides which pin gets which line, because a segment taken by one pin is passed over
// for the next. Pins at X 0 and 100 travelling up to lines at Y 500 and 600 pair as 0 with 500 and
// 100 with 600; inverted, 100 takes 500 and 0 takes 600.
void TRouter::SortConns()
{
    const bool Invert = Flag(rt_InvertOrder);
    const auto Sort = [Invert](TSide& L, bool ByX) {
        if (!L || L->size() < 2)
            return;
        std::stable_sort(L->begin(), L->end(), [=](const TConnection* A, const TConnection* B) {
            const Integer KA = ByX ? A->X : A->Y;
            const Integer KB = ByX ? B->X : B->Y;
            return Invert ? KA > KB : KA < KB;
        });
    };
    Sort(FTopConns, true);
    Sort(FBottomConns, true);
    Sort(FLeftConns, false);
    Sort(FRightConns, false);
}

bool TRouter::SetNets(const std::vector<std::vector<TConnection*>>& ANets,
                      const T3DLongPoint& ARefOffset, const std::vector<TConnection*>& AExcluded)
{
    ClearRoutedLines();
    FRouterNets.clear();
    for (const auto& Net : ANets) {
        std::vector<TConnection*> N;
        // The first pin is the start of its net and stays even when excluded. With A and B
        // excluded, the net A, B, C becomes A, C, while the net A, B shrinks to A and is dropped.
        for (size_t I = 0; I < Net.size(); ++I)
            if (I == 0 || std::find(AExcluded.begin(), AExcluded.end(), Net[I]) == AExcluded.end())
                N.push_back(Net[I]);
        if (N.size() >= 2)
            FRouterNets.push_back(std::move(N));
    }
    FRefOffset = ARefOffset;
    FDrawingOff = false;
    return !FRouterNets.empty();
}

void TRouter::SetRoutePoint()
{
    ClearConns();
    // The point only serves as the shared start object. It stays at the origin, and Route passes
    // the real position alongside it.
    if (!FRoutePoint)
        FRoutePoint = std::make_unique<TStatusPoint>(T3DLongPoint{}, 0);
}

// ---------------------------------------------------------------- routing

void TRouter::SetLimit(TRouterDirection D, const T3DLongPoint& P)
{
    // FLimit says how far a search from P may go: to the middle of the first area in its way,
    // which keeps targets in the near half within reach. From (0, 50), a box of X 100 to 300 and Y
    // 0 to 100 limits rightward travel to 200; a line at 150 is found, one at 250 is not.
    FLimit = Ascending(D) ? MaxInt : MinInt;
    if (FAreas.empty())
        return;
    // The sorting is kept while the direction stays the same. Areas are ordered by the edge the
    // search meets first, which lets the loop below stop at the first one that applies.
    if (FAreasSortDir != D) {
        FAreasSortDir = D;
        if (FAreas.size() >= 2)
            std::stable_sort(FAreas.begin(), FAreas.end(),
                             [D](const TRouterArea& A, const TRouterArea& B) {
                                 switch (D) {
                                 case rs_FromLeft:
                                     return A.Area.Left < B.Area.Left;
                                 case rs_FromRight:
                                     return A.Area.Right > B.Area.Right;
                                 case rs_FromBottom:
                                     return A.Area.Bottom < B.Area.Bottom;
                                 default:
                                     return A.Area.Top > B.Area.Top;
                                 }
                             });
    }
    for (const TRouterArea& A : FAreas) {
        if (FSymbol && A.Object == FSymbol)
            continue;
        const TLongRect& R = A.Area;
        // Halving before adding keeps the sum of two large coordinates from overflowing.
        const Integer M = HorizontalTravel(D) ? Integer(R.Left / 2 + R.Right / 2)
                                              : Integer(R.Bottom / 2 + R.Top / 2);
        bool Lowers = false;
        switch (D) {
        case rs_FromLeft:
            Lowers = P.X < M && R.Bottom <= P.Y && P.Y <= R.Top && M < FLimit;
            break;
        case rs_FromRight:
            Lowers = P.X > M && R.Bottom <= P.Y && P.Y <= R.Top && M > FLimit;
            break;
        case rs_FromBottom:
            Lowers = P.Y < R.Top && R.Left <= P.X && P.X <= R.Right && M < FLimit;
            break;
        default:
            Lowers = P.Y > R.Bottom && R.Left <= P.X && P.X <= R.Right && M > FLimit;
            break;
        }
        if (Lowers) {
            FLimit = M;
            break;
        }
    }
}

bool TRouter::LineAtPoint(bool AVerticalList, const T3DLongPoint& P) const
{
    const auto& L = AVerticalList ? FVLines : FHLines;
    for (const auto& B : L) {
        const Integer Key = AVerticalList ? B->PStart()->X : B->PStart()->Y;
        // The list is sorted by this key, so nothing further on can match.
        if (Key > (AVerticalList ? P.X : P.Y))
            break;
        if (AVerticalList) {
            if (Key == P.X && B->PStart()->Y <= P.Y && P.Y <= B->PEnd()->Y)
                return true;
        } else if (Key == P.Y && B->PStart()->X <= P.X && P.X <= B->PEnd()->X) {
            return true;
        }
    }
    return false;
}

// Horizontal travel can only meet vertical lines, and the reverse. Takes the hit after FSkipCount
// passed ones, else the nearest: with lines at X 100 and 200, a count of 1 gives 200 and a count
// of 2 falls back to 100.
TRouterLine* TRouter::FindLine(TRouterDirection D, const T3DLongPoint& P)
{
    const bool H = HorizontalTravel(D);
    const auto& L = H ? FVLines : FHLines;
    TRouterLine* First = nullptr;
    TRouterLine* Target = nullptr;
    int Passed = 0;
    const auto Visit = [&](TRouterLine* B) {
        // Answers whether the walk ends.
        if (B->RoutedTo)
            return false;
        const T3DLongPoint S = B->PStart()->Position();
        const T3DLongPoint E = B->PEnd()->Position();
        bool Hit = false;
        bool Within = false;
        switch (D) {
        case rs_FromLeft:
            Hit = S.X > P.X && S.Y <= P.Y && P.Y <= E.Y;
            Within = S.X <= FLimit;
            break;
        case rs_FromRight:
            Hit = S.X < P.X && S.Y <= P.Y && P.Y <= E.Y;
            Within = S.X >= FLimit;
            break;
        case rs_FromBottom:
            Hit = S.Y > P.Y && S.X <= P.X && P.X <= E.X;
            Within = S.Y <= FLimit;
            break;
        default:
            Hit = S.Y < P.Y && S.X <= P.X && P.X <= E.X;
            Within = S.Y >= FLimit;
            break;
        }
        if (!Hit)
            return false;
        // Once one hit lies beyond the limit, the later ones in this order do too.
        if (!Within)
            return true;
        if (!First)
            First = B;
        if (Passed < FSkipCount) {
            ++Passed;
            return false;
        }
        Target = B;
        // Not set when the nearest hit is only the fallback, which tells IncSkipCount that the
        // count has run past the last line.
        FSkipReached = true;
        return true;
    };
    if (Ascending(D)) {
        for (size_t I = 0; I < L.size(); ++I)
            if (Visit(L[I].get()))
                break;
    } else {
        // The index is unsigned, so it is tested before it is lowered; an empty list ends at once.
        for (size_t I = L.size(); I-- > 0;)
            if (Visit(L[I].get()))
                break;
    }
    TRouterLine* R = Target ? Target : First;
    // The start already lies on a line that runs in the travel direction, so a new line would run
    // along it.
    if (R && LineAtPoint(!H, P))
        return nullptr;
    return R;
}

// A pin has to lie exactly in line with the start. The nearest such pin is taken, and no further
// one is tried when the checks after the walk refuse it.
TConnection* TRouter::FindConnection(TRouterDirection D, const T3DLongPoint& P,
                                     const TRoutedLineList& AInto)
{
    if (FRouterConns.empty())
        return nullptr;
    const TConnections* Excluded = FSymbol ? FSymbol->Connections() : nullptr;
    const auto IsExcluded = [Excluded](TConnection* C) {
        if (!Excluded)
            return false;
        for (int K = 0; K < Excluded->Count(); ++K)
            if (Excluded->GetItem(K) == C)
                return true;
        return false;
    };
    TConnection* Found = nullptr;
    const auto Visit = [&](TConnection* C) {
        switch (D) {
        case rs_FromLeft:
            // In horizontal travel X follows the walk, so the limit can end it before Y is looked
            // at.
            if (C->X > FLimit)
                return true;
            if (C->X <= P.X || C->Y != P.Y)
                return false;
            break;
        case rs_FromRight:
            if (C->X < FLimit)
                return true;
            if (C->X >= P.X || C->Y != P.Y)
                return false;
            break;
        case rs_FromBottom:
            // In vertical travel the walk passes the columns before P.X, then takes the pins of
            // that column by Y; the next column ends it.
            if (C->X > P.X)
                return true;
            if (C->X < P.X || C->Y <= P.Y)
                return false;
            if (C->Y > FLimit)
                return true;
            break;
        default:
            if (C->X < P.X)
                return true;
            if (C->X > P.X || C->Y >= P.Y)
                return false;
            if (C->Y < FLimit)
                return true;
            break;
        }
        if (IsExcluded(C))
            return false;
        Found = C;
        return true;
    };
    if (Ascending(D)) {
        for (size_t I = 0; I < FRouterConns.size(); ++I)
            if (Visit(FRouterConns[I]))
                break;
    } else {
        for (size_t I = FRouterConns.size(); I-- > 0;)
            if (Visit(FRouterConns[I]))
                break;
    }
    if (!Found)
        return nullptr;
    // A pin that already starts a routed line is not a target as well, or two facing pins would be
    // joined twice. AInto is asked too because it can be a temporary list.
    if (FRoutedLines->FindStartObject(Found) || AInto.FindStartObject(Found))
        return nullptr;
    if (LineAtPoint(!HorizontalTravel(D), P))
        return nullptr;
    return Found;
}

bool TRouter::RouteOne(TRouterDirection D, TMainObject* AStart, const T3DLongPoint& P,
                       TRoutedLineList& AInto)
{
    // Both searches read FLimit, so it has to be set for this start and direction first. A line
    // wins over a pin, even over a nearer one.
    SetLimit(D, P);
    if (TRouterLine* B = FindLine(D, P)) {
        AInto.Add(std::make_unique<TRoutedLine>(AStart, B, P));
        return true;
    }
    if (TConnection* C = FindConnection(D, P, AInto)) {
        AInto.Add(std::make_unique<TRoutedLine>(AStart, C, P));
        return true;
    }
    return false;
}

bool TRouter::RouteSide(TRouterDirection D, const std::vector<TConnection*>* AList,
                        const T3DLongPoint& AOffset, TRoutedLineList& AInto)
{
    if (!AList || AList->empty())
        return false;
    // All or nothing: the lines gather in a temporary list and are taken over only when every pin
    // has found a target. On failure the marks are cleared, otherwise those segments would stay
    // closed to the edges routed afterwards.
    if (Flag(rt_OnlyIfAll) && AList->size() > 1) {
        auto Temp = NewList();
        for (TConnection* C : *AList)
            if (!RouteOne(D, C, Offset3DPointCopy(C->Position(), true, AOffset), *Temp)) {
                Temp->ClearRoutedTo();
                return false;
            }
        AInto.TakeAll(*Temp);
        return true;
    }
    bool Any = false;
    // RouteOne stands before the || so that later pins are still routed after a success.
    for (TConnection* C : *AList)
        Any = RouteOne(D, C, Offset3DPointCopy(C->Position(), true, AOffset), AInto) || Any;
    return Any;
}

bool TRouter::RouteOpposite(bool AVertical, const T3DLongPoint& AOffset)
{
    const TRouterDirection DA = AVertical ? rs_FromBottom : rs_FromRight;
    const TRouterDirection DB = AVertical ? rs_FromTop : rs_FromLeft;
    const bool Both = AVertical ? Vertical() : Horizontal();
    const TSide& LA = Side(DA);
    const TSide& LB = Side(DB);
    // Routes both edges on trial and keeps the one with the shortest single line: 400 up against
    // 250 down keeps down. A tie keeps the lines of DA, and an edge without lines loses to one
    // that has some, because its MinLength is the largest Integer.
    if (Both && Flag(rt_ClosLineDirOnly) && LA && LB) {
        auto A = NewList();
        auto B = NewList();
        RouteSide(DA, LA.get(), AOffset, *A);
        RouteSide(DB, LB.get(), AOffset, *B);
        const bool KeepB = B->MinLength(AVertical) < A->MinLength(AVertical);
        TRoutedLineList& Kept = KeepB ? *B : *A;
        TRoutedLineList& Other = KeepB ? *A : *B;
        // The dropped lines give their segments back before the other axis is routed.
        Other.ClearRoutedTo();
        const bool Any = Kept.Count() > 0;
        FRoutedLines->TakeAll(Kept);
        return Any;
    }
    bool Any = false;
    if (Flag(AVertical ? rt_RouteUp : rt_RouteLeft))
        Any = RouteSide(DA, LA.get(), AOffset, *FRoutedLines) || Any;
    if (Flag(AVertical ? rt_RouteDown : rt_RouteRight))
        Any = RouteSide(DB, LB.get(), AOffset, *FRoutedLines) || Any;
    return Any;
}

// Joins the moved first pin of each net to the nearest of its other pins, whatever the direction
// switches say; such a line can be slanted.
bool TRouter::RouteNets(const T3DLongPoint& AOffset)
{
    bool Any = false;
    for (const auto& Net : FRouterNets) {
        if (Net.size() < 2)
            continue;
        const T3DLongPoint S = Offset3DPointCopy(Net[0]->Position(), true, AOffset);
        TConnection* Best = nullptr;
        Int64 BestD = 0;
        for (size_t I = 1; I < Net.size(); ++I) {
            // Dividing by 1024 keeps the squares within Int64 at some loss of precision: distances
            // of 4096 and 3072 become 4 and 3, so D is 25. Of pins that come out equal, the first
            // in the net is taken.
            const Int64 DX = std::llabs(Int64(Net[I]->X) - S.X) / 1024;
            const Int64 DY = std::llabs(Int64(Net[I]->Y) - S.Y) / 1024;
            const Int64 D = DX * DX + DY * DY;
            if (!Best || D < BestD) {
                Best = Net[I];
                BestD = D;
            }
        }
        FRoutedLines->Add(std::make_unique<TRoutedLine>(Net[0], Best, S));
        Any = true;
    }
    return Any;
}

// Nets come before a route point, and a route point before pins. The old preview is erased here,
// but drawing the new one is left to the caller.
bool TRouter::Route(const T3DLongPoint& AOffset, const TSnap& ASnap)
{
    FSkipReached = false;
    const T3DLongPoint Snapped = SnapPointCopy(AOffset, ASnap);
    // Stored after snapping, so that ReRoute can start from the same place.
    FLastOffset = Snapped;
    ClearRoutedLines();
    const T3DLongPoint Offset = Offset3DPointCopy(Snapped, false, FRefOffset);
    bool Result = false;
    if (!FRouterNets.empty()) {
        Result = RouteNets(Offset);
    } else if (FRoutePoint) {
        // The order of the tries fixes which line comes first in the pair that GetRoutedLinePair
        // joins.
        const std::pair<Byte, TRouterDirection> Tries[4] = {{rt_RouteUp, rs_FromBottom},
                                                            {rt_RouteDown, rs_FromTop},
                                                            {rt_RouteRight, rs_FromLeft},
                                                            {rt_RouteLeft, rs_FromRight}};
        for (const auto& [Bit, D] : Tries)
            if (Flag(Bit))
                Result = RouteOne(D, FRoutePoint.get(), Offset, *FRoutedLines) || Result;
        // A route point needs exactly two lines, which become the two halves of one wire. The
        // marks have to be cleared before the items that lead to them are gone.
        if (FRoutedLines->Count() != 2) {
            FRoutedLines->ClearRoutedTo();
            FRoutedLines->Clear();
            Result = false;
        }
    } else {
        Result = RouteOpposite(true, Offset);
        Result = RouteOpposite(false, Offset) || Result;
    }
    // The marks only matter within one routing; left standing, they would hide these segments from
    // the next one.
    if (FRoutedLines->Count() > 0)
        FRoutedLines->ClearRoutedTo();
    FRoutingDone = Result;
    return Result;
}

bool TRouter::ReRoute()
{
    return Route(FLastOffset, TSnap{});
}

TRoutedLineList* TRouter::GetRoutedLines(const TRouterLineData& ALineData,
                                         const TGdrLine* APartLineData, TDocPage* APage)
{
    TRouterLineData& D = FRoutedLines->LineData();
    // The part texts and the page scale are replaced below in either case, so those in ALineData
    // do not reach the list.
    D = ALineData;
    if (APartLineData && APartLineData->PartLine()) {
        const TLineTexts* T = APartLineData->LineTexts();
        D.StringType = T->LineString(tt_SymbolType);
        D.StringArticle = T->LineString(tt_SymbolArticle);
        D.StringFunction = T->LineString(tt_SymbolFunction);
        D.PageScale = APage ? APage->Scale() : 1.0;
    } else {
        D.StringType.clear();
        D.StringArticle.clear();
        D.StringFunction.clear();
        D.PageScale = 1.0;
    }
    FRoutedLines->SetDefTexts(APage && APage->Drawing() ? APage->Drawing()->DefTexts() : nullptr);
    // The router keeps ownership, and the next Route empties the list.
    return FRoutedLines.get();
}

const TRoutedLines* TRouter::RouteMoved(TDrawControl*, TSelectStatus& ASelection)
{
    // Nothing is placed after a failed routing, or when the selection's current symbol is no
    // longer the one that was routed.
    if (!FRoutingDone || FRoutedLines->Count() == 0 || (FSymbol && FSymbol != ASelection.CurSymbol))
        return nullptr;
    const TGdrLine* PartLine = ASelection.Form ? ASelection.Form->LastLineData() : nullptr;
    return GetRoutedLines(RouterLineData(), PartLine, ASelection.CurrentPage);
}

void TRouter::ErasePreview(TDrawControl*)
{
    UnDraw();
}

// Erases a visible preview even while FDrawingOff is set, unlike UnDraw. The flag is reset
// separately because ToggleDraw leaves it alone without a canvas.
void TRouter::ClearRoutedLines()
{
    if (FRoutedLines->Visible())
        FRoutedLines->ToggleDraw(FDCt);
    FRoutedLines->SetVisible(false);
    FRoutedLines->Clear();
}

// ---------------------------------------------------------------- the preview

void TRouter::Draw()
{
    // The visible test prevents a second pass, which would erase the preview instead.
    if (!FDrawingOff && FRoutedLines->Count() > 0 && !FRoutedLines->Visible())
        FRoutedLines->ToggleDraw(FDCt);
}

void TRouter::UnDraw()
{
    if (!FDrawingOff && FRoutedLines->Count() > 0 && FRoutedLines->Visible())
        FRoutedLines->ToggleDraw(FDCt);
}

// Draws without asking the visible flag, so it suits a canvas that has lost the preview; on one
// that still shows it, the pass would erase it. The flag is then set outright because the pass
// flips it.
void TRouter::ReDraw()
{
    if (FDrawingOff)
        return;
    FRoutedLines->ToggleDraw(FDCt);
    FRoutedLines->SetVisible(true);
}

bool TRouter::Visible() const
{
    return FRoutedLines->Count() > 0 && FRoutedLines->Visible();
}

void TRouter::SetVisible(bool AValue)
{
    FRoutedLines->SetVisible(AValue);
}

// A direction is active when its switch is on and there is something to route from: pins on that
// edge or a route point.
bool TRouter::RoutingUp() const
{
    return Flag(rt_RouteUp) && (FTopConns || FRoutePoint);
}
bool TRouter::RoutingDown() const
{
    return Flag(rt_RouteDown) && (FBottomConns || FRoutePoint);
}
bool TRouter::RoutingLeft() const
{
    return Flag(rt_RouteLeft) && (FLeftConns || FRoutePoint);
}
bool TRouter::RoutingRight() const
{
    return Flag(rt_RouteRight) && (FRightConns || FRoutePoint);
}

// ---------------------------------------------------------------- switches

void TRouter::Switched()
{
    // A failed routing leaves the list empty, so there is nothing to draw.
    if (ReRoute())
        Draw();
}

void TRouter::SwitchOnlyIfAll()
{
    UnDraw();
    SetFlag(rt_OnlyIfAll, !Flag(rt_OnlyIfAll));
    Switched();
}

void TRouter::SwitchCloseOnly()
{
    UnDraw();
    SetFlag(rt_ClosLineDirOnly, !Flag(rt_ClosLineDirOnly));
    Switched();
}

void TRouter::SwitchOrder()
{
    UnDraw();
    SetFlag(rt_InvertOrder, !Flag(rt_InvertOrder));
    // Routing follows the stored order of the pins, so the flag has no effect until they are
    // sorted again.
    SortConns();
    Switched();
}

void TRouter::SwitchHorizontal(bool ASetIt)
{
    UnDraw();
    SetHorizontal(ASetIt);
    Switched();
}

void TRouter::SwitchVertical(bool ASetIt)
{
    UnDraw();
    SetVertical(ASetIt);
    Switched();
}

// Left and right exclude each other here: passing false does not switch both off but turns right
// on. The other three single-direction switches work the same way.
void TRouter::SwitchLeft(bool ASetIt)
{
    UnDraw();
    SetFlag(rt_RouteLeft, ASetIt);
    SetFlag(rt_RouteRight, !ASetIt);
    Switched();
}

void TRouter::SwitchRight(bool ASetIt)
{
    UnDraw();
    SetFlag(rt_RouteRight, ASetIt);
    SetFlag(rt_RouteLeft, !ASetIt);
    Switched();
}

void TRouter::SwitchUp(bool ASetIt)
{
    UnDraw();
    SetFlag(rt_RouteUp, ASetIt);
    SetFlag(rt_RouteDown, !ASetIt);
    Switched();
}

void TRouter::SwitchDown(bool ASetIt)
{
    UnDraw();
    SetFlag(rt_RouteDown, ASetIt);
    SetFlag(rt_RouteUp, !ASetIt);
    Switched();
}

TAngleDir TRouter::SwitchAngleDir()
{
    UnDraw();
    const TAngleDir D = RotateAngleDir();
    Switched();
    return D;
}

TStraightDir TRouter::SwitchStraightDir()
{
    UnDraw();
    const TStraightDir D = RotateStraightDir();
    Switched();
    return D;
}

// Steps to the next line further out and returns to the nearest after the last. With two lines in
// reach, counts 0 and 1 select them, and 2 finds no third, so the count goes back to 0. It is
// enough that one start reaches the count.
void TRouter::IncSkipCount()
{
    UnDraw();
    ++FSkipCount;
    if (ReRoute() && FSkipReached) {
        Draw();
        return;
    }
    // The routing above used the nearest lines as a fallback or found none, so the start is routed
    // afresh with a count of zero.
    FSkipCount = 0;
    if (ReRoute())
        Draw();
}

// Sets all four direction switches together, leaving one vertical and one horizontal direction on:
// ad_UpLeft gives up and left.
void TRouter::SetAngleDir(TAngleDir ADir)
{
    SetFlag(rt_RouteUp, ADir == ad_UpLeft || ADir == ad_UpRight);
    SetFlag(rt_RouteDown, ADir == ad_DownLeft || ADir == ad_DownRight);
    SetFlag(rt_RouteLeft, ADir == ad_UpLeft || ADir == ad_DownLeft);
    SetFlag(rt_RouteRight, ADir == ad_DownRight || ADir == ad_UpRight);
    FAngleDir = ADir;
}

TAngleDir TRouter::RotateAngleDir()
{
    // Relies on the four directions having the values 0 to 3, so that 3 is followed by 0.
    SetAngleDir(TAngleDir((int(FAngleDir) + 1) % 4));
    return FAngleDir;
}

// The two axes get opposite values, and FStraightDir remembers the choice for the next
// RotateStraightDir.
void TRouter::SetStraightDir(TStraightDir ADir)
{
    SetVertical(ADir == sd_Vertical);
    SetHorizontal(ADir == sd_Horizontal);
    FStraightDir = ADir;
}

TStraightDir TRouter::RotateStraightDir()
{
    SetStraightDir(FStraightDir == sd_Vertical ? sd_Horizontal : sd_Vertical);
    return FStraightDir;
}
