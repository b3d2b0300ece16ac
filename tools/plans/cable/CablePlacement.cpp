/*
 * Places a page's symbols by walking both sides' outputs together from the top, with one running
 * height per side that falls as symbols are set. Where the cable changes, both heights are brought
 * level again and the shorter side of the finished group may move to the middle of the longer one.
 * AbsPosY is the shared state: it is reset, filled by the walk, checked, and only then mirrored
 * and centred for a turned plan. Positions across are computed apart from this, first the column
 * centres, then each symbol on its column.
 */
#include "CablePlacement.h"

#include "CableSideLayout.h"

#include "tools/plans/core/PlanConfigTC.h"
#include "tools/toolkit/PlanHelpers.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Rounding.h"
#include "plugins/base/ToolLanguage.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace plan {

namespace {

constexpr int TextErrorCalculatingPosition = 20081;
// Test for this mark before any arithmetic on a position, since subtracting from INT_MIN
// overflows.
constexpr int32_t Unplaced = INT_MIN;
// A symbol at least this long is not centred on the other side.
constexpr int32_t LongSymbol = 100000;
constexpr int32_t CrossingShiftSnaps = 10;

// Gives -1 for an output or a symbol index out of range, so callers may ask for AOutput - 1 at the
// first output.
int SymbolIndex(const TPlaceSide& ASide, int AOutput)
{
    if (AOutput < 0 || AOutput >= ASide.Outputs->Count())
        return -1;
    const int32_t S = ASide.Outputs->GetOutput(AOutput)->SymbolIndex;
    return S >= 0 && S < int32_t(ASide.Symbols->size()) ? S : -1;
}

const TSideSymbol* SymbolAt(const TPlaceSide& ASide, int AOutput)
{
    const int S = SymbolIndex(ASide, AOutput);
    return S == -1 ? nullptr : &(*ASide.Symbols)[size_t(S)];
}

// Unlike SymbolIndex this does not check AOutput, so P is compared with P - 1 only when P > 0 and
// below the count.
String CableOf(const TPlaceSide& ASide, int AOutput)
{
    const TCableOutput* O = ASide.Outputs->GetOutput(AOutput);
    return O->CableInfo ? O->CableInfo->FullName() : String();
}

bool NewTermRow(const TPlaceSide& ASide, int AOutput)
{
    const TSideSymbol* S = SymbolAt(ASide, AOutput);
    const TSideSymbol* Prev = SymbolAt(ASide, AOutput - 1);
    return S && S->HasHandle && S->IsTerminal && Prev && Prev->HasHandle && Prev->IsTerminal &&
           S->Name != Prev->Name;
}

int32_t PosOf(const TPlaceSide& ASide, int AOutput)
{
    const int S = SymbolIndex(ASide, AOutput);
    return S == -1 ? Unplaced : ASide.AbsPosY[size_t(S)];
}

// Two cables whose symbols changed places between the two sides.
bool IsCrossingCableChange(const TPlaceSide& AFrom, const TPlaceSide& ATo, int P)
{
    if (!AFrom.Draw || !ATo.Draw || P <= 0 || CableOf(AFrom, P) == CableOf(AFrom, P - 1))
        return false;
    // Only an exact swap counts: the from side at 900 then 700 and the to side at 700 then 900
    // give F = TPrev = 700 and FPrev = T = 900.
    const int32_t F = PosOf(AFrom, P), FPrev = PosOf(AFrom, P - 1);
    const int32_t T = PosOf(ATo, P), TPrev = PosOf(ATo, P - 1);
    return F != Unplaced && FPrev != Unplaced && F == TPrev && FPrev == T;
}

// The group's outputs on both sides carry no line that leaves the symbol upwards, downwards or
// around it, and its symbols no other cable: then its symbols may move.
bool MayCentre(const TPlaceSide& AFrom, const TPlaceSide& ATo, int AStart, int ALast)
{
    for (const TPlaceSide* Side : {&AFrom, &ATo}) {
        for (int K = AStart; K <= ALast; ++K) {
            const TCableOutput* O = Side->Outputs->GetOutput(K);
            if (O->SymbolUpperOffset != -1 || O->SymbolLowerOffset != -1 ||
                O->SymbolLineDirection == TLineDirection::ldAroundUp ||
                O->SymbolLineDirection == TLineDirection::ldAroundDown)
                return false;
            if (const TSideSymbol* S = SymbolAt(*Side, K); S && S->ConnectedCables > 1)
                return false;
        }
    }
    return true;
}

void CenterCableGroup(TPlaceSide& AFrom, TPlaceSide& ATo, int32_t YF, int32_t YT, int AStart,
                      int32_t ATop, int ALast)
{
    // With ATop 1000, YF 400 and YT 800 the middles are CF 700 and CT 900, so the to side is the
    // shorter one and moves down by 200, before snapping.
    const int32_t CF = ATop - (ATop - YF) / 2, CT = ATop - (ATop - YT) / 2;
    const int32_t E = CeilToSnap(std::abs(CF - CT));
    if (!MayCentre(AFrom, ATo, AStart, ALast))
        return;
    TPlaceSide& Higher = CT < CF ? AFrom : ATo;
    // A symbol with several outputs comes up several times in the loop; Moved keeps it from being
    // shifted more than once.
    std::set<int> Moved;
    for (int K = AStart; K <= ALast; ++K) {
        const int S = SymbolIndex(Higher, K);
        if (S != -1 && Moved.insert(S).second && Higher.AbsPosY[size_t(S)] != Unplaced)
            Higher.AbsPosY[size_t(S)] = CeilToSnap(Higher.AbsPosY[size_t(S)] - E);
    }
}

// Sets a symbol at its first output and then lowers AY by its SymSpace; later outputs of the same
// symbol find it placed and take no more room. For a turned plan the box's bottom edge is laid
// against AY, because mirroring later makes it the upper one.
void Place(TPlaceSide& ASide, int P, int32_t& AY, int32_t ATopLines, bool ATopToBottom)
{
    const int S = SymbolIndex(ASide, P);
    if (S == -1 || !ASide.Draw || ASide.AbsPosY[size_t(S)] != Unplaced)
        return;
    const TSideSymbol& Sym = (*ASide.Symbols)[size_t(S)];
    ASide.AbsPosY[size_t(S)] =
        FloorToSnap(ATopToBottom ? AY - Sym.BoxTop - ATopLines : AY + Sym.BoxBottom - ATopLines);
    AY -= Sym.SymSpace;
}

} // namespace

void CalcSymbolPositionsY(TPlaceSide& AFrom, TPlaceSide& ATo, const TRect& ARelPagebox,
                          const TConfigCable& AConfig)
{
    const bool Ttb = AConfig.TopToBottom;
    for (TPlaceSide* Side : {&AFrom, &ATo})
        Side->AbsPosY.assign(Side->Symbols->size(), Unplaced);
    // A turned plan is also built from the top and mirrored at the end, so it starts with the
    // margin of the opposite page end.
    const int32_t Top =
        FloorToSnap(ARelPagebox.Top - (Ttb ? AConfig.TopMargin : AConfig.BottomMargin));
    int32_t YF = Top, YT = Top;
    int GroupStart = 0;
    int32_t GroupTop = YF;
    const int N = AFrom.Outputs->Count();
    // The extra round at P == N places nothing and only closes the last cable group. P indexes
    // both sides, so the to side needs an entry for each output of the from side.
    for (int P = 0; P <= N; ++P) {
        if (P < N && AFrom.Outputs->GetOutput(P)->SymbolIndex == -1)
            continue;
        const TSideSymbol* SymT = P < N ? SymbolAt(ATo, P) : nullptr;
        const bool GroupEnd =
            P > 0 && (P == N || (AFrom.Draw && CableOf(AFrom, P) != CableOf(AFrom, P - 1)) ||
                      (ATo.Draw && CableOf(ATo, P) != CableOf(ATo, P - 1)));
        if (GroupEnd) {
            const TPlaceSide& More = YF < YT ? AFrom : ATo;
            const TSideSymbol* MoreSym = P < N ? SymbolAt(More, P) : nullptr;
            if (AFrom.Draw && ATo.Draw && (!MoreSym || MoreSym->SymSpace < LongSymbol))
                CenterCableGroup(AFrom, ATo, YF, YT, GroupStart, GroupTop, P - 1);
            // The next cable starts level on both sides, below the one that used more: YF 400, YT
            // 800 and a gap of 50 give 350 for both.
            YF = YT = std::min(YF, YT) - AConfig.Cbl_SpaceBtwCables;
            GroupStart = P;
            GroupTop = YT;
        } else if (P > 0) {
            YF -= NewTermRow(AFrom, P) ? AConfig.Cbl_SpaceBtwTermRow : 0;
            YT -= NewTermRow(ATo, P) ? AConfig.Cbl_SpaceBtwTermRow : 0;
        }
        if (P == N)
            break;
        Place(
            AFrom, P, YF,
            CalcSpaceOfTopLines(*AFrom.Outputs, AFrom.Outputs->GetOutput(P)->SymbolIndex, AConfig),
            Ttb);
        Place(ATo, P, YT,
              CalcSpaceOfTopLines(*ATo.Outputs, ATo.Outputs->GetOutput(P)->SymbolIndex, AConfig),
              Ttb);
        // The swap shows only once both sides are placed at P. Lowering YT as well keeps the
        // symbols that follow clear of the shifted one.
        if (SymT && IsCrossingCableChange(AFrom, ATo, P)) {
            ATo.AbsPosY[size_t(SymbolIndex(ATo, P))] -= CrossingShiftSnaps * AConfig.Snap;
            YT -= CrossingShiftSnaps * AConfig.Snap;
        }
    }
    // Symbols without a handle and sides that are not drawn may stay unplaced.
    for (const TPlaceSide* Side : {&AFrom, &ATo}) {
        for (size_t S = 0; Side->Draw && S < Side->Symbols->size(); ++S)
            if ((*Side->Symbols)[S].HasHandle && Side->AbsPosY[S] == Unplaced)
                throw Exception(GetToolString(TextErrorCalculatingPosition) + QStringLiteral(" (") +
                                (*Side->Symbols)[S].Name + u')');
    }
    // With the page top at 200000, TopMargin 5000 and Snap 1000 a symbol at 190000 goes to 22000,
    // so the walk's first symbols end up lowest.
    if (!Ttb) {
        for (TPlaceSide* Side : {&AFrom, &ATo})
            for (int32_t& Y : Side->AbsPosY)
                if (Side->Draw && Y != Unplaced)
                    Y = 2 * AConfig.TopMargin + ARelPagebox.Top + 2 * AConfig.Snap - Y;
        if (AConfig.CenterOnPage) {
            // YF and YT are still unmirrored heights here, and the smaller one belongs to the side
            // that used more.
            const int32_t Used = CeilToSnap(ARelPagebox.Top - AConfig.TopMargin - std::min(YF, YT));
            const int32_t Free = ARelPagebox.Top - ARelPagebox.Bottom - AConfig.TopMargin -
                                 AConfig.BottomMargin - Used;
            const int32_t E = FloorToSnap(Free / 2);
            for (TPlaceSide* Side : {&AFrom, &ATo}) {
                if (!Side->Draw)
                    continue;
                for (int K = 0; K < Side->Outputs->Count(); ++K)
                    Side->Outputs->GetOutput(K)->FVertLineIntersectY += E;
                for (int32_t& Y : Side->AbsPosY)
                    if (Y != Unplaced)
                        Y = CeilToSnap(Y + E);
            }
        }
    }
}

std::pair<double, double> SymbolColumnsX(const TRect& ADiagramPageBox,
                                         const TPageAreaSizes& ADrawAreas, int32_t ALeftWidth,
                                         int32_t ARightWidth)
{
    // From a left edge of 0, a text column of 30000, around lines of 5000 and a width of 10000 put
    // the left centre at 40000. The right one counts inwards from the right edge.
    const TSidePageAreaSizes& L = ADrawAreas.Left;
    const TSidePageAreaSizes& R = ADrawAreas.Right;
    return {ADiagramPageBox.Left + L.TextColumn + L.AroundLines + ALeftWidth / 2.0,
            ADiagramPageBox.Right - R.TextColumn - R.AroundLines - ARightWidth / 2.0};
}

std::vector<int32_t> PlaceSymbolsX(const std::vector<TSideSymbol>& ASymbols, double AX,
                                   bool ALeftSide)
{
    std::vector<int32_t> Places;
    for (const TSideSymbol& Sym : ASymbols) {
        const TRect R = Sym.HasHandle ? Sym.RawBox : TRect();
        const double Half = (R.Right - R.Left) / 2.0;
        // A box from -2000 to 4000 has Half 3000 and gives AX - 1000, so it reaches from AX - 3000
        // to AX + 3000.
        double X = RoundHalfEven(AX - R.Left - Half);
        if (Sym.HasHandle && !Sym.IsTerminal) {
            const TRect& S = Sym.SizeBox;
            const double A = RoundHalfEven(R.Left - Half);
            if (A - R.Left - S.Left > Half || Half < S.Right - (A - R.Right))
                X = RoundHalfEven(AX - S.Left - std::abs(S.Right - S.Left) / 2.0);
        }
        Places.push_back(ALeftSide ? FloorToSnap(int32_t(X)) : CeilToSnap(int32_t(X)));
    }
    return Places;
}

} // namespace plan
