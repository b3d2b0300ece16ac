/*
 * Shares the width of a cable plan page between two symbol columns and the cable area between
 * them, in two passes. ReservePageAreaSizes fits wanted and least widths into the page, cutting
 * them one after another while they are too wide; CalcPageDrawAreas then corrects such a
 * reservation by what the page really holds and sets the spacing of the cable lines. Both ask
 * DrawnColumns which columns count, and a column that is not drawn adds nothing to the total. Too
 * little width is at most logged, and the sizes are returned as they stand.
 */
#include "CablePageAreas.h"

#include "tools/plans/core/PlanConfigTC.h"
#include "tools/toolkit/PlanHelpers.h"

#include "platform/rtl/Rounding.h"
#include "plugins/base/ToolLanguage.h"

#include <algorithm>
#include <cstdlib>

namespace plan {

namespace {

constexpr int32_t WantedAroundLines = 20000;
constexpr int32_t LeastAroundLines = 10000;
constexpr int32_t LeastSymbolColumn = 20000;
// Compared with a strict less-than, so a difference of exactly 5000 still counts as close.
constexpr int32_t CloseEnough = 5001;
// Indexed by level minus one and applied to the least width, not the current one: a least width of
// 40000 gives 28000, 20000, 14000 and 10000. The scaling steps use the first three levels, the
// page diagram steps all four.
constexpr double ShrinkFactors[] = {0.7, 0.5, 0.35, 0.25};
constexpr int32_t LeastCableLineOffset = 5000;
constexpr int TextTextsWillOverlap = 15320;
constexpr int TextBeyondPageBorders = 20065;
constexpr int TextPage = 15088;

} // namespace

// With FromSideOnTopOrLeft set, tfFrom alone gives the left column and tfTo alone the right;
// unset, they swap. Any unexpected ToFromSides value is handled like tfTo.
TDrawnColumns DrawnColumns(const TConfigCable& AConfig)
{
    switch (AConfig.ToFromSides) {
    case tfBoth:
        return {true, true};
    case tfFrom:
        return {AConfig.FromSideOnTopOrLeft, !AConfig.FromSideOnTopOrLeft};
    case tfTo:
    default:
        return {!AConfig.FromSideOnTopOrLeft, AConfig.FromSideOnTopOrLeft};
    }
}

int32_t TotalPageAreaWidth(const TPageAreaSizes& ASizes, const TDrawnColumns& ADrawn)
{
    return ASizes.Cables + (ADrawn.Left ? ASizes.Left.Total() : 0) +
           (ADrawn.Right ? ASizes.Right.Total() : 0);
}

TRect DiagramPageBox(const TRect& ARelPagebox, const TConfigCable& AConfig)
{
    const TRect& R = ARelPagebox;
    if (AConfig.TopToBottom)
        return Rect(R.Left + AConfig.HorMargin, R.Top - AConfig.TopMargin,
                    R.Right - AConfig.HorMargin, R.Bottom + AConfig.BottomMargin);
    // On the turned plan the bottom margin lies at the left and the top margin at the right, while
    // HorMargin applies at top and bottom.
    return Rect(R.Left + AConfig.BottomMargin, R.Top - AConfig.HorMargin,
                R.Right - AConfig.TopMargin, R.Bottom + AConfig.HorMargin);
}

TColumnWidth CalcSymbolColumnWidth(const std::vector<TSideSymbol>& ASymbols,
                                   const TConfigCable& AConfig, bool ADraw, int32_t APageBoxHeight)
{
    if (!ADraw)
        return {};
    const int32_t H = std::abs(APageBoxHeight);
    int32_t Need = 0, Least = 0;
    for (const TSideSymbol& S : ASymbols) {
        if (!S.HasHandle)
            continue;
        const int32_t W = std::abs(S.Width), Ht = std::abs(S.Height);
        int32_t N = 0, M = 0;
        if (S.IsTerminal) {
            N = M = std::max(W, Ht);
        } else if (AConfig.AllowRotation) {
            N = std::max(W, Ht);
            // The least width is the shorter extent, as the symbol can be turned, unless its
            // height reaches the page box: 10000 wide and 30000 high gives 10000 on a box 200000
            // high, but 30000 on one 25000 high.
            M = W < Ht ? (Ht >= H ? Ht : W) : Ht;
        } else {
            N = M = AConfig.TopToBottom ? Ht : W;
        }
        Need = std::max(Need, N);
        Least = std::max(Least, M);
    }
    Need = CeilToSnap(Need);
    // A least width that would save 5000 or less is not worth turning symbols for, so Min then
    // equals Need. The floor of 20000 comes afterwards, which means Min can exceed Need when all
    // symbols are small.
    const int32_t Min = CeilToSnap(Need - Least < CloseEnough ? Need : Least);
    return {Need, std::max(Min, LeastSymbolColumn)};
}

TPageAreaSizes ReservePageAreaSizes(TPageAreaSizes AWanted, TPageAreaSizes AMin, int32_t APageWidth,
                                    const TConfigCable& AConfig, bool AIsMain,
                                    const std::function<void(const String&)>& ATestLog)
{
    const TDrawnColumns Drawn = DrawnColumns(AConfig);
    TPageAreaSizes& S = AWanted;
    // M is a reference to AMin, so the least around lines written in the loop below are the ones
    // the later steps read.
    const TPageAreaSizes& M = AMin;
    for (const auto& [Draws, Side, Least] : {std::tuple{Drawn.Left, &S.Left, &AMin.Left},
                                             std::tuple{Drawn.Right, &S.Right, &AMin.Right}}) {
        if (Draws) {
            Side->AroundLines = WantedAroundLines;
            Least->AroundLines = LeastAroundLines;
        }
    }
    if (TotalPageAreaWidth(S, Drawn) < APageWidth) {
        const int32_t Columns =
            (Drawn.Left ? S.Left.Symbols : 0) + (Drawn.Right ? S.Right.Symbols : 0);
        const int32_t Spare = APageWidth - (TotalPageAreaWidth(S, Drawn) - Columns) -
                              S.Left.Symbols - S.Right.Symbols;
        S.Left.Symbols += Spare / 2;
        S.Right.Symbols += Spare / 2;
    }
    // Decided once, before anything shrinks, so the steps keep their column even when it becomes
    // the narrower one. Equal widths make the right column the bigger.
    const bool LeftBigger = S.Right.Symbols < S.Left.Symbols;
    TSidePageAreaSizes& Bigger = LeftBigger ? S.Left : S.Right;
    TSidePageAreaSizes& Other = LeftBigger ? S.Right : S.Left;
    const TSidePageAreaSizes& BiggerMin = LeftBigger ? M.Left : M.Right;
    const TSidePageAreaSizes& OtherMin = LeftBigger ? M.Right : M.Left;
    // A result not above MinSymbolWidthScaling is dropped and the column keeps its width: with a
    // limit of 15000 and a least width of 40000, level 2 sets 20000 and level 3 changes nothing.
    const auto Shrink = [&](TSidePageAreaSizes& ASide, const TSidePageAreaSizes& ALeast,
                            int ALevel) {
        const int32_t V = int32_t(RoundHalfEven(ALeast.Symbols * ShrinkFactors[ALevel - 1]));
        if (V > AConfig.MinSymbolWidthScaling)
            ASide.Symbols = V;
    };
    const bool Scaling = AConfig.AllowScaling;
    // The order is the priority of what gives way first: text columns, cable area, wires, symbols,
    // and only then scaling. Each step runs only while the page is still too wide. With 200000
    // available and 215000 wanted, two text columns that give up 10000 each end at 195000, and
    // everything after them keeps its wanted width.
    std::vector<std::function<void()>> Steps = {
        [&] { S.Left.TextColumn = M.Left.TextColumn; },
        [&] { S.Right.TextColumn = M.Right.TextColumn; },
        [&] { S.Cables = M.Cables; },
        [&] { S.Left.Wires = M.Left.Wires; },
        [&] { S.Right.Wires = M.Right.Wires; },
        [&] { Bigger.Symbols = BiggerMin.Symbols; },
        [&] { Other.Symbols = OtherMin.Symbols; },
        [&] { Scaling ? Shrink(Bigger, BiggerMin, 1) : void(); },
        [&] { Scaling ? Shrink(Other, OtherMin, 1) : void(); },
        [&] { S.Left.AroundLines = M.Left.AroundLines; },
        [&] { S.Right.AroundLines = M.Right.AroundLines; },
        [&] { Scaling ? Shrink(Bigger, BiggerMin, 2) : void(); },
        [&] { Scaling ? Shrink(Other, OtherMin, 2) : void(); },
        [&] { Scaling ? Shrink(Bigger, BiggerMin, 3) : void(); },
        [&] { Scaling ? Shrink(Other, OtherMin, 3) : void(); },
    };
    // On a page diagram the symbol columns shrink once more, level by level.
    std::vector<std::function<void()>> PageSteps;
    for (int Level = 1; Level <= 4 && !AIsMain; ++Level) {
        // Level is captured by value because the steps run after this loop has ended.
        PageSteps.push_back([&, Level] { Shrink(Bigger, BiggerMin, Level); });
        PageSteps.push_back([&, Level] { Shrink(Other, OtherMin, Level); });
    }
    const auto Fits = [&] { return TotalPageAreaWidth(S, Drawn) <= APageWidth; };
    for (const auto* List : {&Steps, &PageSteps})
        for (const std::function<void()>& Step : *List)
            if (!Fits())
                Step();
    if (!AIsMain && !Fits() && ATestLog)
        ATestLog(
            QStringLiteral("TEST: Ved reservering af plads, var der ikke nok tilgængelig plads"));
    // Cleared only at the end, since the steps above write to both columns whether they are drawn
    // or not.
    if (!Drawn.Left)
        S.Left = {};
    if (!Drawn.Right)
        S.Right = {};
    return S;
}

TPageDrawAreas CalcPageDrawAreas(const TPageAreaSizes& AReserved, const TSideDrawFacts& ALeft,
                                 const TSideDrawFacts& ARight, int32_t AMaxCableOffset,
                                 int32_t APageWidth, const TConfigCable& AConfig,
                                 const std::function<String()>& APageRef,
                                 const std::function<void(const String&)>& AErrorLog)
{
    const TDrawnColumns Drawn = DrawnColumns(AConfig);
    TPageDrawAreas R{AReserved, AConfig.CableLineOffset};
    TPageAreaSizes& S = R.Sizes;
    for (const auto& [Draws, Side, Reserved, Facts] :
         {std::tuple{Drawn.Left, &S.Left, &AReserved.Left, &ALeft},
          std::tuple{Drawn.Right, &S.Right, &AReserved.Right, &ARight}}) {
        if (!Draws)
            continue;
        Side->AroundLines = Facts->AroundLineWidth;
        const int32_t D = Side->AroundLines - Reserved->AroundLines;
        // D is moved, not added twice, so the column's total stays the same. Reserved around lines
        // of 10000 that turn out 35000 wide give D = 25000; reserved symbols of 22000 then become
        // 47000 and the around lines go back to 10000.
        if (D > 0 && Reserved->Symbols < D && Reserved->Symbols > LeastSymbolColumn) {
            Side->Symbols += D;
            Side->AroundLines -= D;
        }
    }
    for (const auto& [Draws, Side, Facts] :
         {std::tuple{Drawn.Left, &S.Left, &ALeft}, std::tuple{Drawn.Right, &S.Right, &ARight}}) {
        if (!Draws)
            continue;
        // Must follow the loop above, which may have widened the symbol column. A symbol wider
        // than its column gives 0 here, and the column keeps its width.
        const int32_t Free = std::max(0, FloorToSnap(Side->Symbols - Facts->SymbolsWidth));
        if (Free > 0)
            Side->Symbols = Facts->SymbolsWidth;
        S.Cables += Free;
    }
    const int32_t K = AMaxCableOffset;
    if (S.Cables < K * R.CableLineOffset) {
        if (AErrorLog)
            AErrorLog(GetToolString(TextTextsWillOverlap));
        // With 30000 for 4 tracks at a spacing of 10000, the spacing falls to 7500, rounded down
        // to the snap grid. With 16000 it stops at 5000, and the lines then need more than the
        // cable area, which is not widened. K is tested to avoid a division by zero.
        R.CableLineOffset = std::max(K == 0 ? LeastCableLineOffset : FloorToSnap(S.Cables / K),
                                     LeastCableLineOffset);
    }
    if (std::abs(APageWidth) < TotalPageAreaWidth(S, Drawn) && AErrorLog)
        AErrorLog(GetToolString(TextBeyondPageBorders) + u' ' + GetToolString(TextPage) + u' ' +
                  (APageRef ? APageRef() : String()));
    return R;
}

} // namespace plan
