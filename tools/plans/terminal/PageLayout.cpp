/*
 * Computes the widths and positions across a drawn symbol row page from free functions that keep
 * no state. The text column widths narrow the place first, and CalcDrawnColumnWidths then divides
 * the rest, building on the minimum width and line band functions and on the cable offsets from
 * CalcGapCableOffsets. BoxCentreAcross and SymbolInsertionAt go on from a column's edges to the
 * point where a symbol is inserted. Intermediate sums run in 64 bits and are narrowed to
 * coordinates last.
 */
#include "tools/plans/terminal/PageLayout.h"

#include "tools/plans/core/PlanDiagramBase.h"
#include "tools/toolkit/PlanHelpers.h"

#include "tools/plans/terminal/RowArith.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Rounding.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace termplan {

namespace {

constexpr int TextPlanOverPageBorders = 20065;
constexpr int TextPage = 15088;

} // namespace

int32_t CalcTextColumnWidth(const TCSymBoxList& AColumn, const plan::TSymbolTextsVisible& AVisible,
                            int32_t ACharWidth)
{
    if (AColumn.Count() == 0)
        return 0;
    if ((AColumn.Options & sbIsTerminalRow) && !AVisible.TermFunction && !AVisible.TermArticle &&
        !AVisible.TermType)
        return 0;
    int64_t N =
        std::min<int64_t>(AColumn[AColumn.FindLongestSymbolName()]->SymbolName.length(), 20);
    // Function texts double the room: a longest name of 12 characters counts as 24, one of 5 as 20
    // instead of 10. At a character width of 1400, 24 gives 24 * 1400 + 10000 = 43600.
    if (AVisible.SymFunction)
        N = std::max<int64_t>(2 * N, 20);
    return Narrow(N * ACharWidth + 10000);
}

void CalcTextColumnWidths(const TCSymBoxListArray& AColumns,
                          const plan::TSymbolTextsVisible& AVisible, int32_t ACharWidth,
                          int32_t& ALeft, int32_t& ARight)
{
    ALeft = AColumns.empty()
                ? 0
                : CeilToSnap(CalcTextColumnWidth(*AColumns.front(), AVisible, ACharWidth));
    ARight = AColumns.size() >= 2
                 ? CeilToSnap(CalcTextColumnWidth(*AColumns.back(), AVisible, ACharWidth))
                 : 0;
}

int32_t CalcColumnMinWidth(TCSymBoxList& AColumn)
{
    return CeilToSnap(
        Narrow(int64_t(std::trunc(AColumn.GetFullWidth())) + 2 * int64_t(PlanGlobals().Snap())));
}

int32_t CalcLineWidth(const std::vector<int>& AMaxOffsets, int AGap,
                      const TSymbolRowConfig& AConfig)
{
    // The last column has no gap after it, so its index lies outside AMaxOffsets and also gives 0.
    // CalcDrawnColumnWidths relies on this when it asks for the band of each column in turn.
    if (AGap < 0 || AGap >= int(AMaxOffsets.size()) || AMaxOffsets[std::size_t(AGap)] == -1)
        return 0;
    // Tracks count from 0, so a largest track of 2 needs three line spaces.
    return Narrow((int64_t(AMaxOffsets[std::size_t(AGap)]) + 1) * AConfig.SpaceBetweenLines +
                  AConfig.SpaceLineToSymbol);
}

int GetColumnKind(const TCSymBoxListArray& AColumns, int AColumn)
{
    if (AColumns[std::size_t(AColumn)]->Options & sbIsTerminalRow)
        return 1;
    return AColumn == 0 ? 0 : 2;
}

std::vector<int32_t>
CalcDrawnColumnWidths(const std::function<String()>& APageRef, const TRect& APlaceRect,
                      const TCSymBoxListArray& AColumns, const std::vector<int>& AMaxOffsets,
                      const std::vector<TIntList>& ACableOffsets, const TSymbolRowConfig& AConfig,
                      const std::function<void(const String&)>& AErrorLog)
{
    const int N = int(AColumns.size());
    if (N > 3)
        throw Exception(
            QStringLiteral("Denne funktion understøtter kun tre kollonner eller mindre"));
    // Must come before the divisions by N and the access to the last column further down.
    if (N == 0)
        return {};
    const int64_t D = std::abs(int64_t(APlaceRect.Right) - APlaceRect.Left);
    const std::size_t Count = std::size_t(N);
    // Min is the width set aside for a column when another one wants to grow. It starts at a sixth
    // of an equal share, so 120000 over three columns gives 6666, and becomes the settled width
    // once a column has been adjusted.
    std::vector<int64_t> Min(Count, D / N / 6), Need(Count, 0), W(Count, 0), LW(Count, 0),
        CW(Count, 0);
    bool Overfull = false;
    for (int K = 0; K < N; ++K) {
        const std::size_t k = std::size_t(K);
        LW[k] = CalcLineWidth(AMaxOffsets, K, AConfig);
        // A gap whose lines have no cable has no cable width (largest offset -1).
        if (K < N - 2 && k < ACableOffsets.size())
            CW[k] = std::max<int64_t>(ACableOffsets[k].Max(), 0) * AConfig.SpaceBtwCables;
    }
    int64_t T = 0;
    // The terminal column is sized first, to its minimum plus its own line band; the other columns
    // divide what is left.
    for (int K = 0; K < N; ++K) {
        if (AColumns[std::size_t(K)]->Options & sbIsTerminalRow) {
            W[std::size_t(K)] =
                int64_t(CalcColumnMinWidth(*AColumns[std::size_t(K)])) + LW[std::size_t(K)];
            T += W[std::size_t(K)];
        }
    }
    const int64_t R = D - T;
    if (N == 2) {
        const std::size_t Other = (AColumns[0]->Options & sbIsTerminalRow) ? 1 : 0;
        W[Other] = FloorToSnap(Narrow(R));
    } else if (N == 3) {
        // The second gap's band is part of the middle column's width, so half of it is added here
        // to keep the terminal symbols in the middle. With R 150000 and a band of 10000 the first
        // column gets 80000 and the last 70000, and 70000 plus the band is 80000 again.
        W[0] = FloorToSnap(Narrow((R + LW[1]) / 2));
        W[2] = CeilToSnap(Narrow(R - W[0]));
    }
    for (int K = 0; K < N; ++K) {
        const std::size_t k = std::size_t(K);
        Need[k] =
            int64_t(CalcColumnMinWidth(*AColumns[k])) + LW[k] + (K == 0 && N == 3 ? CW[0] : 0);
        if (W[k] >= Need[k])
            continue;
        int64_t O = 0;
        for (std::size_t j = 0; j < Count; ++j) {
            if (j != k)
                O += Min[j];
        }
        int64_t X = Need[k];
        // A column may grow only while its need is smaller than the place less what is set aside
        // for the others. Otherwise the widths worked out from here on no longer count, because
        // Need replaces them all at the end.
        if (D - O <= Need[k]) {
            X = 0;
            Overfull = true;
        }
        // The growth is taken in equal parts from the other columns: of two columns, one that goes
        // from 20000 to 30000 costs the other 10000. A single column has no neighbour, and N - 1
        // would be a zero divisor.
        if (N > 1) {
            const int64_t Loss = (X - W[k]) / (N - 1);
            for (std::size_t j = 0; j < Count; ++j) {
                if (j != k)
                    W[j] -= Loss;
            }
        }
        W[k] = FloorToSnap(Narrow(X));
        Min[k] = W[k];
    }
    const int64_t Sum = std::accumulate(W.begin(), W.end(), int64_t(0));
    // The last column takes up what snapping and integer division left over. This is also how a
    // single column comes to fill the place.
    W[Count - 1] = FloorToSnap(Narrow(W[Count - 1] + D - Sum));
    if (Overfull) {
        // These widths may add up to more than the place, so callers can't count on the columns
        // ending inside it.
        W = Need;
        if (AErrorLog)
            AErrorLog(GetToolString(TextPlanOverPageBorders) + u' ' + GetToolString(TextPage) +
                      u' ' + (APageRef ? APageRef() : String()));
    }
    std::vector<int32_t> Result;
    for (const int64_t V : W)
        Result.push_back(Narrow(V));
    return Result;
}

TIntList CalcGapCableOffsets(const TCConnLineList& ALines, bool ASortByRight,
                             const plan::TKvnSymbolList& ACableSymbols)
{
    std::vector<int> Order(std::size_t(ALines.Count()));
    std::iota(Order.begin(), Order.end(), 0);
    // Stable, so that lines at the same box keep their list order and the track numbers stay
    // repeatable.
    std::stable_sort(Order.begin(), Order.end(), [&ALines, ASortByRight](int A, int B) {
        return ALines[A]->SymBoxIndex(!ASortByRight) < ALines[B]->SymBoxIndex(!ASortByRight);
    });
    QStringList Names;
    for (const int I : Order) {
        const int Cable = ALines[I]->Info().CableIndex;
        Names << (Cable == -1 ? String() : ACableSymbols[Cable]->Name());
    }
    const std::vector<int> Tracks = plan::CableTrackNumbers(Names);
    // Tracks follows the sorted order, while callers index by line. With Order 2, 0, 1 and Tracks
    // 1, 1, 2 the result by line is 1, 2, 1.
    std::vector<int> ByLine(Order.size(), -1);
    for (std::size_t P = 0; P < Order.size(); ++P)
        ByLine[std::size_t(Order[P])] = Tracks[P];
    TIntList Result;
    for (const int V : ByLine)
        Result.Add(V);
    return Result;
}

double BoxCentreAcross(int32_t ALeft, int32_t ARight, int AKind, double AFullWidth, double AWidth,
                       double ACentreOffset)
{
    // E is the slack between the column's full width and this box. Kind 0 adds it on the left, so
    // boxes of different widths end at the same right edge: with ALeft 0, full width 10000 and box
    // width 6000 the centre is 7000 and the edge 10000. Kind 2 mirrors this with a common left
    // edge, one snap further in.
    const double E = RoundHalfEven(AFullWidth - AWidth);
    switch (AKind) {
    case 0:
        return ALeft + E + AWidth / 2 + ACentreOffset;
    case 1:
        return ALeft + std::abs(double(ARight) - ALeft) / 2 + ACentreOffset;
    case 2:
        return ARight - AWidth / 2 - E - PlanGlobals().Snap() + ACentreOffset;
    default:
        return ACentreOffset;
    }
}

TPoint SymbolInsertionAt(double ACentreX, double ACentreY, const TRect& ABox)
{
    const double W = std::abs(double(ABox.Right) - ABox.Left);
    const double H = std::abs(double(ABox.Top) - ABox.Bottom);
    // Subtracting the box's own Left and Top allows for an insertion point that isn't its corner.
    // A box from -2000 to 4000 centred on 50000 goes in at 50000 - 3000 + 2000 = 49000 before
    // snapping, and so covers 47000 to 53000.
    return {FloorToSnapF(RoundHalfEven(ACentreX - W / 2 - ABox.Left)),
            CeilToSnapF(H / 2 + ACentreY - ABox.Top)};
}

} // namespace termplan
