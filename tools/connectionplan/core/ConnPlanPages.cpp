/*
 * Breaks the symbol blocks into pages and columns, then computes where symbols, connection lines,
 * texts and jumpers go on them. TPirrowPages::NextPage carries the index of the next unplaced
 * block from call to call, and CalcPage lays out one page from there. Block tops count downwards
 * from the page's upper edge, and SymbolPosition turns them into plan coordinates. For jumpers,
 * CalcJumperNumbers must see the columns in plan order, because the open jumpers and their numbers
 * pass from one column to the next in ALaskerUsed. PlanColumnJumpers takes lists of that form and
 * stacks the jumpers by level.
 */
#include "ConnPlanPages.h"

#include "main/foundation/Geometry.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace connplan {

namespace {

// The sum is formed in 64 bits, so it cannot wrap before CheckedCoordinate sees it.
int32_t Add(int64_t A, int64_t B)
{
    return CheckedCoordinate(Int64(A + B));
}

int32_t AbsDiff(int32_t A, int32_t B)
{
    const int64_t D = int64_t(A) - B;
    return CheckedCoordinate(Int64(D < 0 ? -D : D));
}

// Y grows upwards here: Top becomes the larger value and Bottom the smaller.
TRect Normalized(const TRect& R)
{
    return TRect{std::min(R.Left, R.Right), std::max(R.Top, R.Bottom), std::max(R.Left, R.Right),
                 std::min(R.Top, R.Bottom)};
}

// The page from AStart with no block at or after ALimit. AMoveBack: the page ended because a
// block was too wide for the room right of its column, and the block before it goes along.
TPirrowPage LayoutPage(TSymbolBlocks& ABlocks, int AStart, int ALimit, int32_t W, int32_t H,
                       bool AOneColumn, int& AMoveBack)
{
    // The block at AStart is placed whatever its size: every way out of the loop needs a later
    // block, and sizes are cut to the page. NextPage relies on this to advance.
    TPirrowPage Page;
    Page.FColumnWidth = {0};
    int32_t Used = 0;
    int64_t ColumnLeft = 0;
    bool FirstInColumn = true;
    AMoveBack = -1;
    for (int K = AStart; K < ALimit; ++K) {
        // A reference into the list itself: the mark on the page's first block outlasts this
        // layout.
        TSymbolBlock& Block = ABlocks.Items(K);
        if (K == AStart)
            Block.FSpecialSymbol = true;
        // An oversized block counts as exactly the page's size: one 500 wide on a page of 400
        // takes 400.
        const int32_t E = std::min(Block.RelWidth(), W);
        const int32_t F = std::min(Block.RelHeight(), H);
        // Percentage of the column height still free, before the gap: with H 200 and Used 150 it
        // is 25.
        const int Pct = H > 0 ? int(std::lround(double(H - Used) / H * 100)) : 0;
        if (K > AStart && ABlocks.CheckPageBreak(K - 1, K, Pct))
            break;
        // Only a second or later column can get here, since in the first ColumnLeft is 0 and E is
        // at most W.
        if (K > AStart && ColumnLeft + E > W) {
            AMoveBack = K - 1;
            break;
        }
        const int32_t Gap = FirstInColumn ? 0 : ABlocks.CalcSpaceBetween(K, K - 1);
        int32_t Top = Used + Gap;
        // With H 200, Used 150, a gap of 10 and a block 60 high, 160 + 60 passes 200, so the block
        // opens a new column at the top and its gap is dropped. If no further column fits, the
        // page ends without moving a block back.
        if (int64_t(Top) + F > H && K > AStart) {
            const int64_t NextLeft = ColumnLeft + Page.FColumnWidth.back() + ColumnGap;
            if (NextLeft + E > W || AOneColumn)
                break;
            ColumnLeft = NextLeft;
            Page.FColumnWidth.push_back(0);
            Top = 0;
        }
        Used = Add(Top, F);
        FirstInColumn = false;
        // Only the last column can still grow, so the left edges already worked out for earlier
        // columns hold.
        Page.FColumnWidth.back() = std::max(Page.FColumnWidth.back(), E);
        Page.FPlaces.push_back({K, int(Page.FColumnWidth.size()) - 1, Top});
    }
    Page.FColumnCount = int(Page.FColumnWidth.size());
    return Page;
}

} // namespace

// CalcPage widens columns after the layout, so left edges must come from the finished page.
// AColumn may equal the column count, but beyond that at() throws.
int32_t TPirrowPage::ColumnLeft(int AColumn) const
{
    int64_t X = 0;
    for (int I = 0; I < AColumn; ++I)
        X += int64_t(FColumnWidth.at(size_t(I))) + ColumnGap;
    return CheckedCoordinate(Int64(X));
}

std::vector<int32_t> TPirrowPage::GlobalIndexes() const
{
    std::vector<int32_t> Result;
    for (const TBlockPlace& P : FPlaces)
        Result.push_back(P.GlobalIndex);
    return Result;
}

// The indexes come out in ascending order, as LayoutPage placed the blocks.
std::vector<int32_t> TPirrowPage::ColumnIndexes(int AColumn) const
{
    std::vector<int32_t> Result;
    for (const TBlockPlace& P : FPlaces)
        if (P.Column == AColumn)
            Result.push_back(P.GlobalIndex);
    return Result;
}

TPirrowPage CalcPage(TSymbolBlocks& ABlocks, int AStart, int32_t AWidth, int32_t AHeight,
                     bool AOneColumn, int32_t ASnap)
{
    // Rounded down to the snap grid. SymbolPosition rounds the height the same way, so both need
    // the same height and snap.
    const int32_t W = FloorToMultiple(AWidth, ASnap);
    const int32_t H = FloorToMultiple(AHeight, ASnap);
    int MoveBack = -1;
    TPirrowPage Page = LayoutPage(ABlocks, AStart, ABlocks.Count(), W, H, AOneColumn, MoveBack);
    // The block before a too-wide one goes to the next page with it; a page keeps its first.
    if (MoveBack > AStart)
        Page = LayoutPage(ABlocks, AStart, MoveBack, W, H, AOneColumn, MoveBack);
    // Spare width is shared equally and the division's remainder stays unused: 31 left over for
    // two columns adds 15 to each. A single column takes the whole width.
    const int D = Page.FColumnCount;
    int64_t Room = int64_t(W) - int64_t(D - 1) * ColumnGap;
    for (int32_t Width : Page.FColumnWidth)
        Room -= Width;
    if (D == 1)
        Page.FColumnWidth[0] = W;
    else if (Room > 0)
        for (int32_t& Width : Page.FColumnWidth)
            Width = Add(Width, Room / D);
    return Page;
}

bool TPirrowPages::NextPage(const TRect& APlaceRect, bool AOneColumn, int32_t ASnap,
                            TPirrowPage& APage)
{
    if (FEOF || FCurrIndex >= FSymbolBlocks.Count())
        return false;
    APage = CalcPage(FSymbolBlocks, FCurrIndex, AbsDiff(APlaceRect.Right, APlaceRect.Left),
                     AbsDiff(APlaceRect.Bottom, APlaceRect.Top), AOneColumn, ASnap);
    // Blocks moved back by CalcPage are not in FPlaces, so the next page starts with them. The
    // last page still returns true, and the call after it returns false.
    const int Last = APage.FPlaces.back().GlobalIndex;
    if (Last >= FSymbolBlocks.Count() - 1)
        FEOF = true;
    else
        FCurrIndex = Last + 1;
    return true;
}

TPoint SymbolPosition(const TPirrowPage& APage, const TBlockPlace& APlace,
                      const TSymbolBlock& ABlock, const TRect& ARawSymbolBox, int32_t AHeight,
                      const TCoordSystem& ACoordSys, bool ATopToBottom, int32_t ASnap)
{
    if (APlace.Column >= APage.FColumnCount)
        throw Exception(QStringLiteral("Internal error calculating space for symbol. Cannot "
                                       "place symbol(s) within page"));
    const int32_t H = FloorToMultiple(AHeight, ASnap);
    // The middle of the column's width at the block's top edge. Subtracting Top from H turns the
    // downward distance into an upward coordinate before the conversion.
    const TPoint Anchor = UcsToWcs(TPoint{Add(APage.FColumnWidth.at(size_t(APlace.Column)) / 2,
                                              APage.ColumnLeft(APlace.Column)),
                                          Add(H, -int64_t(APlace.Top))},
                                   ACoordSys);
    // The block's rectangle sets the edge along the run and the raw symbol box centres across it.
    // With ATopToBottom, a box from 20 to 60 and an anchor at 100 give X = 100 - 20 - 20 = 60, so
    // the box spans 80 to 120.
    const TRect R = Normalized(ABlock.Rect());
    const TRect B = Normalized(ARawSymbolBox);
    if (ATopToBottom)
        return {FloorToMultiple(Add(Anchor.X, -(int64_t(B.Right) - B.Left) / 2 - B.Left), ASnap),
                FloorToMultiple(Add(Anchor.Y, -int64_t(R.Top)), ASnap)};
    return {FloorToMultiple(Add(Anchor.X, -int64_t(R.Left)), ASnap),
            FloorToMultiple(Add(Anchor.Y, -(int64_t(B.Top) - B.Bottom) / 2 - B.Bottom), ASnap)};
}

// Index 0 is a straight line from the pin. Higher indexes first step aside, so several connections
// on one pin fan out.
TConnLineGeometry ConnectionLine(TPoint APin, TDirection ADir, int32_t ALength, int AIndex,
                                 int32_t AHalfSpacing)
{
    const auto Moved = [&](int32_t ALen) {
        switch (ADir) {
        case plan::dirLeft:
            return TPoint{Add(APin.X, -int64_t(ALen)), APin.Y};
        case plan::dirRight:
            return TPoint{Add(APin.X, ALen), APin.Y};
        case plan::dirUp:
            return TPoint{APin.X, Add(APin.Y, ALen)};
        default:
            return TPoint{APin.X, Add(APin.Y, -int64_t(ALen))};
        }
    };
    TConnLineGeometry Result;
    Result.End = Moved(ALength);
    Result.WireNoPoint = Moved(ALength / 2);
    Result.Points.push_back(APin);
    if (AIndex >= 1) {
        const int64_t O = AHalfSpacing;
        // Sideways offsets for indexes 1, 2, 3 and 4 are +O, -O, +2O and +3O.
        const int64_t Q = AIndex == 1 ? O : AIndex == 2 ? -O : int64_t(AIndex - 1) * O;
        TPoint M;
        // Pin (100, 200), down, length 80, index 1 and half spacing 10 give a bend at (110, 190),
        // an end at (110, 120) and the wire number at (110, 160).
        if (ADir == plan::dirUp || ADir == plan::dirDown) {
            M = {Add(APin.X, Q), Add(APin.Y, ADir == plan::dirUp ? O : -O)};
            Result.End.X = Add(Result.End.X, Q);
            Result.WireNoPoint.X = Add(Result.WireNoPoint.X, Q);
        } else {
            M = {Add(APin.X, ADir == plan::dirLeft ? -O : O), Add(APin.Y, -Q)};
            Result.End.Y = Add(Result.End.Y, -Q);
            Result.WireNoPoint.Y = Add(Result.WireNoPoint.Y, -Q);
        }
        Result.Points.push_back(M);
    }
    // Leaves out a zero-length last piece, as when the length equals the half spacing of a bent
    // line.
    if (!(Result.End == Result.Points.back()))
        Result.Points.push_back(Result.End);
    return Result;
}

// Rounding goes away from the line's end, so snapping cannot bring the text closer than
// ConnTextOffset. Angles are in tenths of a degree.
TTextPlace ConnectionTextPlace(TPoint AEnd, TDirection ADir, int32_t ASnap)
{
    switch (ADir) {
    case plan::dirLeft:
        return {{FloorToMultiple(Add(AEnd.X, -ConnTextOffset), ASnap), AEnd.Y}, 0, 5};
    case plan::dirRight:
        return {{CeilToMultiple(Add(AEnd.X, ConnTextOffset), ASnap), AEnd.Y}, 0, 3};
    case plan::dirUp:
        return {{AEnd.X, CeilToMultiple(Add(AEnd.Y, ConnTextOffset), ASnap)}, 900, 3};
    default:
        return {{AEnd.X, FloorToMultiple(Add(AEnd.Y, -ConnTextOffset), ASnap)}, 900, 5};
    }
}

std::vector<String> SplitSegments(const String& AText)
{
    std::vector<String> Result;
    // Empty parts are kept, and each needs its own entry in the widths given to PlaceSegments.
    for (const String& S : AText.split(ConnTextSeparator()))
        Result.push_back(S);
    return Result;
}

std::vector<TTextSegment> PlaceSegments(const std::vector<String>& ASegments,
                                        const std::vector<int32_t>& AWidths,
                                        const TTextPlace& APlace)
{
    if (AWidths.size() != ASegments.size())
        throw Exception(QStringLiteral("Count error in PlaceSegmentedText"));
    // With alignment 5 the last segment sits at the anchor and earlier ones step back from it. At
    // angle 0, anchor X 500 and widths 30 and 50, the second segment stands at 500 and the first
    // at 450; the result lists them in that order.
    const bool Ending = APlace.Align == 5;
    const double Rad = APlace.Angle / 10.0 * M_PI / 180.0;
    // Exact zeros at right angles keep floating-point residue out of the steps.
    const double Cos = APlace.Angle % 1800 == 900 ? 0.0 : std::cos(Rad);
    const double Sin = APlace.Angle % 1800 == 0 ? 0.0 : std::sin(Rad);
    const int SignX = Ending && APlace.Angle == 0 ? -1 : 1;
    const int SignY = Ending && APlace.Angle == 900 ? -1 : 1;
    std::vector<TTextSegment> Result;
    TPoint P = APlace.Point;
    const int N = int(ASegments.size());
    for (int I = 0; I < N; ++I) {
        const int J = Ending ? N - 1 - I : I;
        Result.push_back({ASegments[size_t(J)], P});
        const double W = AWidths[size_t(J)];
        P.X = Add(P.X, SignX * int64_t(std::nearbyint(Cos * W)));
        P.Y = Add(P.Y, SignY * int64_t(std::nearbyint(Sin * W)));
    }
    return Result;
}

void CalcJumperNumbers(const TSymbolBlocks& ABlocks, const std::vector<int32_t>& AColumnIndexes,
                       TIntPairList& ALaskerUsed, TIntPairList& APrevPairs,
                       std::vector<int32_t>& ANextIDs)
{
    // Copied before the loop changes the list: these are the jumpers arriving from earlier
    // columns.
    APrevPairs = ALaskerUsed.Copy();
    int32_t NextNumber = 1;
    for (int I = 0; I < ALaskerUsed.Count(); ++I)
        NextNumber = std::max(NextNumber, ALaskerUsed.Items(I).Value + 1);
    ANextIDs.clear();
    if (AColumnIndexes.empty())
        return;
    // Looks ahead from the column's last block through the terminals of the same strip. An ID
    // found there has to continue below this column.
    const int Highest = *std::max_element(AColumnIndexes.begin(), AColumnIndexes.end());
    const TSymbolBlock& Last = ABlocks.Items(Highest);
    for (int K = Highest + 1; K < ABlocks.Count(); ++K) {
        const TSymbolBlock& B = ABlocks.Items(K);
        if (!B.FIsTerminal || B.FSymbolName != Last.FSymbolName)
            break;
        if (B.FIDLaske != -1)
            ANextIDs.push_back(B.FIDLaske);
    }
    const auto InNext = [&](int32_t AID) {
        return std::find(ANextIDs.begin(), ANextIDs.end(), AID) != ANextIDs.end();
    };
    const TSymbolBlock* Prev = nullptr;
    for (int32_t Index : AColumnIndexes) {
        const TSymbolBlock& B = ABlocks.Items(Index);
        // A jumper does not pass from one strip to another.
        if (Prev && Prev->FSymbolName != B.FSymbolName)
            ALaskerUsed.Clear();
        Prev = &B;
        if (B.FIDLaske == -1)
            continue;
        // An open jumper keeps its number, and it is dropped once no later block carries its ID.
        // With nothing open, column IDs 7, 7, 9 and both IDs following below, 7 gets 1 and keeps
        // it, and 9 gets 2.
        int32_t Number = -1;
        if (const int At = ALaskerUsed.IndexOf(B.FIDLaske); At >= 0) {
            Number = ALaskerUsed.Items(At).Value;
            ALaskerUsed.Delete(At);
        }
        if (InNext(B.FIDLaske)) {
            if (Number == -1)
                Number = NextNumber++;
            ALaskerUsed.Add(B.FIDLaske, Number);
        }
    }
}

std::vector<int32_t> CalcJumperLevels(const std::vector<int32_t>& ABlockIDs,
                                      const TIntPairList& APrevPairs,
                                      const std::vector<int32_t>& ANextIDs, int AExpectedCount)
{
    const auto InColumn = [&](int32_t AID) {
        return std::find(ABlockIDs.begin(), ABlockIDs.end(), AID) != ABlockIDs.end();
    };
    // Arriving IDs go in front of the column and continuing ones behind it, so a jumper's span
    // also covers the blocks it passes on its way in or out.
    std::vector<int32_t> Seq;
    for (int I = 0; I < APrevPairs.Count(); ++I) {
        const int32_t ID = APrevPairs.Items(I).ID;
        if (InColumn(ID) && std::find(Seq.begin(), Seq.end(), ID) == Seq.end())
            Seq.push_back(ID);
    }
    const size_t Lead = Seq.size();
    Seq.insert(Seq.end(), ABlockIDs.begin(), ABlockIDs.end());
    std::vector<int32_t> Trail;
    for (int32_t ID : ANextIDs)
        if (ID != -1 && InColumn(ID) && std::find(Trail.begin(), Trail.end(), ID) == Trail.end())
            Trail.push_back(ID);
    Seq.insert(Seq.end(), Trail.begin(), Trail.end());

    std::vector<int32_t> PosLevel(Seq.size(), 0);
    std::map<int32_t, int32_t> IDLevel;
    for (size_t I = 0; I < Seq.size(); ++I) {
        const int32_t ID = Seq[I];
        if (ID == -1 || IDLevel.count(ID))
            continue;
        const size_t Last =
            size_t(std::find(Seq.rbegin(), Seq.rend(), ID).base() - Seq.begin()) - 1;
        // One above the highest level in the span, so overlapping jumpers never share a level. For
        // IDs 7, 9, 7, 9 the first spans positions 0 to 2 at level 1, and the second spans 1 to 3
        // at level 2.
        const int32_t Level =
            1 + *std::max_element(PosLevel.begin() + long(I), PosLevel.begin() + long(Last) + 1);
        std::fill(PosLevel.begin() + long(I), PosLevel.begin() + long(Last) + 1, Level);
        IDLevel[ID] = Level;
    }
    std::vector<int32_t> Result;
    // Levels are read by ID because a later jumper may have overwritten PosLevel: in that example
    // position 2 holds 2, though its block belongs to level 1.
    for (size_t I = Lead; I < Lead + ABlockIDs.size(); ++I)
        Result.push_back(Seq[I] == -1 ? -1 : IDLevel[Seq[I]]);
    if (int(Result.size()) != AExpectedCount)
        throw Exception(QStringLiteral("Error calculating offsets"));
    return Result;
}

// Jumper ends are positions within the column, not global block indexes. IDs 7, -1, 7, 9 with 7
// arriving as number 1 and 9 going on as 2 give an arrival at 0, a departure from 3 and a link
// from 0 to 2.
std::vector<TJumper> PlanColumnJumpers(const std::vector<int32_t>& AIDs,
                                       const TIntPairList& APrevPairs,
                                       const std::vector<int32_t>& ANextIDs,
                                       const TIntPairList& AGoingOn)
{
    const std::vector<int32_t> Levels =
        CalcJumperLevels(AIDs, APrevPairs, ANextIDs, int(AIDs.size()));
    std::vector<TJumper> Result;
    if (std::all_of(Levels.begin(), Levels.end(), [](int32_t L) { return L == -1; }))
        return Result;
    const int N = int(AIDs.size());
    std::vector<int32_t> Seen;
    int32_t HighestArriving = 0;
    // One arrival per ID, drawn to the first block that carries it.
    for (int I = 0; I < N; ++I) {
        const int32_t ID = AIDs[size_t(I)];
        if (ID == -1 || !APrevPairs.IDExists(ID) ||
            std::find(Seen.begin(), Seen.end(), ID) != Seen.end())
            continue;
        Seen.push_back(ID);
        const int32_t Number = APrevPairs.GetValue(ID);
        HighestArriving = std::max(HighestArriving, Number);
        Result.push_back({TJumperMode::FromAbove, 0, I, Levels[size_t(I)], Number});
    }
    Seen.clear();
    int32_t NextNumber = HighestArriving;
    for (int I = 0; I < N; ++I) {
        const int32_t ID = AIDs[size_t(I)];
        if (ID == -1 || std::find(ANextIDs.begin(), ANextIDs.end(), ID) == ANextIDs.end() ||
            std::find(Seen.begin(), Seen.end(), ID) != Seen.end())
            continue;
        Seen.push_back(ID);
        int LastOf = I;
        for (int J = I; J < N; ++J)
            if (AIDs[size_t(J)] == ID)
                LastOf = J;
        // The number still open after this column wins, then the one it arrived with. Only an ID
        // in neither list gets a new number, counted up from the highest arriving one.
        const int32_t Number = AGoingOn.IDExists(ID)     ? AGoingOn.GetValue(ID)
                               : APrevPairs.IDExists(ID) ? APrevPairs.GetValue(ID)
                                                         : ++NextNumber;
        Result.push_back({TJumperMode::ToBelow, LastOf, N - 1, Levels[size_t(LastOf)], Number});
    }
    for (int I = 0; I < N; ++I) {
        const int32_t ID = AIDs[size_t(I)];
        if (ID == -1)
            continue;
        // Stops at the next block with the same ID, so three such blocks give two links in a
        // chain. These links carry number 0.
        for (int J = I + 1; J < N; ++J)
            if (AIDs[size_t(J)] == ID) {
                Result.push_back({TJumperMode::Within, I, J, Levels[size_t(I)], 0});
                break;
            }
    }
    return Result;
}

} // namespace connplan
