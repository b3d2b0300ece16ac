/*
 * Works out where the lines in a column gap bend. TCConnLineList::Add numbers the lines that share
 * a pin, CalcMultiConnOffset turns a number into a height shift, CalcLinePointsBtwColumns yields
 * the end heights, and CalcLineOffsets orders the lines and packs them into tracks.
 * RearrangeMultiConn and SeparateSwappedLines change only the numbers, so the points must be
 * calculated after them to show the change. Points and tracks keep the order of the list, index by
 * index.
 */
#include "tools/plans/terminal/ConnLines.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace termplan {

namespace {

// The most a gap re-sorts when its "must" relations keep contradicting each other.
constexpr int MaxMustResorts = 100;

// A line runs level at Left from the left column to its track, then upright, then level at Right
// to the right column; higher tracks lie further right. A left part and a right part at one height
// overlap when the left one reaches past the other's track. With p = {10, 20} on track 0 and q =
// {20, 30} on track 1 they do, at height 20; with the tracks exchanged they do not.
bool Overlap(const TTwoInts& p, int tp, const TTwoInts& q, int tq)
{
    return (p.Left == q.Right && tp > tq) || (q.Left == p.Right && tq > tp);
}

// Whether one of line x's horizontal segments crosses line y's vertical one.
int Crosses(const TTwoInts& x, int tx, const TTwoInts& y, int ty)
{
    // The left level part spans the tracks up to tx. IsBetween includes both ends, so touching the
    // end of the upright also counts as a crossing.
    if (y.IsBetween(x.Left) && ty <= tx)
        return 1;
    if (y.IsBetween(x.Right) && ty >= tx)
        return 1;
    return 0;
}

int Crossings(const TTwoInts& p, int tp, const TTwoInts& q, int tq)
{
    return Crosses(p, tp, q, tq) + Crosses(q, tq, p, tp);
}

// Returns 1 when the line belongs after the other, -1 when before, 0 when this pass has no say.
// Both directions can be flagged at once; greater is tested first, so such a pair reads as 1 from
// both sides.
int Reading(int ARelation, bool AMust)
{
    const int greater = AMust ? otMustBeGreater : otPreferGreater;
    const int smaller = AMust ? otMustBeSmaller : otPreferSmaller;
    if (ARelation & greater)
        return 1;
    if (ARelation & smaller)
        return -1;
    return 0;
}

using TRelations = std::vector<std::vector<int>>;

// Each line goes before the first placed line it must or should precede. In the "prefer" pass
// one that would go in front is appended instead; the "must" pass puts it in front, since
// otherwise an overlap with the first line could never be resolved.
std::vector<int> InsertionPass(const std::vector<int>& AOrder, const TRelations& ARel, bool AMust)
{
    std::vector<int> result;
    for (const int line : AOrder) {
        auto it = std::find_if(result.begin(), result.end(), [&](int placed) {
            return Reading(ARel[std::size_t(line)][std::size_t(placed)], AMust) == -1;
        });
        if (it == result.end() || (!AMust && it == result.begin()))
            result.push_back(line);
        else
            result.insert(it, line);
    }
    return result;
}

} // namespace

// A null argument gives the line a blank record, so that Info() always has something to
// dereference. Lines that took the old record through ShareInfo keep it.
void TCConnLine::SetInfo(std::unique_ptr<TCConnLineInfo> AInfo)
{
    if (AInfo)
        FInfo = std::move(AInfo);
    else
        FInfo = std::make_shared<TCConnLineInfo>();
}

// Number 0 stays at the pin's own height, 1 and 2 go half a line space to either side, and from 3
// on the shift grows to one side. With SpaceBtwSymbolLines = 8 the numbers 0 to 4 give 0, 4, -4, 8
// and 12 at the right end, and the same with reversed signs at the left. The 64-bit sum lets a
// huge number raise EIntOverflow instead of wrapping.
int32_t TCConnLine::CalcMultiConnOffset(bool ALeft, const TSymbolRowConfig& AConfig) const
{
    const int n = ALeft ? Calc.MultiConnNoLeft : Calc.MultiConnNoRight;
    const int32_t h = AConfig.SpaceBtwSymbolLines / 2;
    int64_t shift = 0;
    if (n == 1)
        shift = h;
    else if (n == 2)
        shift = -h;
    else if (n >= 3)
        shift = int64_t(n - 1) * h;
    if (ALeft)
        shift = -shift;
    if (shift > INT32_MAX || shift < INT32_MIN)
        throw EIntOverflow(QStringLiteral("Integer overflow"));
    return int32_t(shift);
}

// Leaves the cursor one past the hit, so repeated calls step through the lines of one box. A miss
// puts it at the end with FFoundItemIndex at -1.
TCConnLine* TEnumConnLineList::FindSymbol(int ASymbolIndex, bool ASymbolIsOnLeft)
{
    FFoundItemIndex = -1;
    for (int i = std::max(0, FCurrentIndex); i < FOwner.Count(); ++i) {
        if (FOwner[i]->SymBoxIndex(ASymbolIsOnLeft) == ASymbolIndex) {
            Seek(i + 1);
            FFoundItemIndex = i;
            return FOwner[i];
        }
    }
    Seek(FOwner.Count());
    return nullptr;
}

TSymbolPin TEnumConnLineList::FindConnectedSymbol(int ASymbolIndex, bool ASymbolIsOnLeft)
{
    if (FCurrentIndex == -1)
        throw Exception(QStringLiteral("List to enumerate was not RESET"));
    const TCConnLine* line = FindSymbol(ASymbolIndex, ASymbolIsOnLeft);
    if (!line)
        return SetSymbolPin(-1, -1);
    return SetSymbolPin(line->SymBoxIndex(!ASymbolIsOnLeft), line->ConnIndex(!ASymbolIsOnLeft));
}

TCConnLineList::TCConnLineList(const String& AID, bool AOwnsObjects)
    : ID(AID), FOwnsObjects(AOwnsObjects)
{}

TCConnLineList::~TCConnLineList()
{
    if (FOwnsObjects) {
        for (TCConnLine* line : FItems)
            delete line;
    }
}

TCConnLine* TCConnLineList::Add(int ASymLeft, int AConnLeft, int AOrigPinIndexLeft, int ASymRight,
                                int AConnRight, int AOrigPinIndexRight, const String& AIDLeft,
                                const String& AIDRight, std::unique_ptr<TCConnLineInfo> AInfo)
{
    auto line = std::make_unique<TCConnLine>();
    line->SymBoxLeftIndex = ASymLeft;
    line->ConnLeftIndex = AConnLeft;
    line->FOriginalPinIndexLeft = AOrigPinIndexLeft;
    line->SymBoxRightIndex = ASymRight;
    line->ConnRightIndex = AConnRight;
    line->FOriginalPinIndexRight = AOrigPinIndexRight;
    line->FDebugIDLeft = AIDLeft;
    line->FDebugIDRight = AIDRight;
    line->SetInfo(std::move(AInfo));
    // Numbered from the lines added before at the same pins, without a walk over the list.
    auto next = [](std::map<std::pair<int, int>, int>& ALast, int ABox, int APin) {
        // A new pin stores 0 and each later line raises it by one. After the minus one here and
        // the plus one below, three lines at the same pin get the numbers 0, 1 and 2.
        auto [it, isNew] = ALast.try_emplace({ABox, APin}, 0);
        if (!isNew)
            ++it->second;
        return it->second - 1;
    };
    const int left = next(FLastNoLeft, ASymLeft, AConnLeft);
    const int right = next(FLastNoRight, ASymRight, AConnRight);
    line->Calc.MultiConnNoLeft = left + 1;
    line->Calc.MultiConnNoRight = right + 1;
    FItems.push_back(line.get());
    return line.release();
}

// The destructor does not tell added lines from referenced ones, so a line owned elsewhere belongs
// in a list made with AOwnsObjects false.
void TCConnLineList::AddRef(TCConnLine* ALine)
{
    FItems.push_back(ALine);
}

bool TCConnLineList::AreSymbolsConnected(int SymA, int SymB, bool SymAIsOnLeft) const
{
    const int left = SymAIsOnLeft ? SymA : SymB;
    const int right = SymAIsOnLeft ? SymB : SymA;
    return std::any_of(FItems.begin(), FItems.end(), [&](const TCConnLine* line) {
        return line->SymBoxLeftIndex == left && line->SymBoxRightIndex == right;
    });
}

bool TCConnLineList::IsConnectedTo(int ASymIndex, bool ASymIndexIsLeft,
                                   const TIntSet& ASymbolIndexes) const
{
    return std::any_of(FItems.begin(), FItems.end(), [&](const TCConnLine* line) {
        return line->SymBoxIndex(ASymIndexIsLeft) == ASymIndex &&
               IntInRange(line->SymBoxIndex(!ASymIndexIsLeft), ASymbolIndexes);
    });
}

bool TCConnLineList::HasConnectionsToSymbolsBefore(int ASym, int ABeforeIndex, bool ASymIsOnLeft)
{
    // The list has a single cursor. The bookmark hands it back unchanged, so this search can run
    // in the middle of a caller's own enumeration.
    FEnum.SetBookmark();
    FEnum.Reset();
    bool found = false;
    while (!found) {
        const TSymbolPin other = FEnum.FindConnectedSymbol(ASym, ASymIsOnLeft);
        // Must come before the comparison: a miss returns symbol index -1, which is below any
        // ordinary ABeforeIndex and would count as a connection.
        if (FEnum.FoundItemIndex() == -1)
            break;
        found = other.SymbolIndex < ABeforeIndex;
    }
    FEnum.GotoBookmark();
    return found;
}

TIntList TCConnLineList::GetInterconnected(int SymA, int SymB) const
{
    TIntList result;
    for (int i = 0; i < Count(); ++i) {
        const TCConnLine* line = FItems[std::size_t(i)];
        if ((line->SymBoxLeftIndex == SymA && line->SymBoxRightIndex == SymB) ||
            (line->SymBoxLeftIndex == SymB && line->SymBoxRightIndex == SymA))
            result.Add(i);
    }
    return result;
}

void TCConnLineList::GetUppermostInterconnectedPin(int SymA, int SymB,
                                                   const TCSymBoxList& SymListLeft,
                                                   const TCSymBoxList& SymListRight,
                                                   TCConn*& ConnLeft, TCConn*& ConnRight) const
{
    ConnLeft = nullptr;
    ConnRight = nullptr;
    // Pins form the outer loop, so pin order decides, not the order of the lines. A pin whose line
    // number 0 leads to another box is passed over. Each side is searched on its own, so the two
    // results may belong to different lines.
    auto first = [&](const TCConnList* pins, bool left) -> TCConn* {
        for (int pin = 0; pins && pin < pins->Count(); ++pin) {
            for (const TCConnLine* line : FItems) {
                const int number = left ? line->Calc.MultiConnNoLeft : line->Calc.MultiConnNoRight;
                if (line->SymBoxLeftIndex == SymA && line->SymBoxRightIndex == SymB &&
                    line->ConnIndex(left) == pin && number == 0)
                    return (*pins)[pin];
            }
        }
        return nullptr;
    };
    ConnLeft = first(SymListLeft[SymA]->ConnList(false), true);
    ConnRight = first(SymListRight[SymB]->ConnList(true), false);
}

void TCConnLineList::RearrangeSide(const TCSymBoxList& ABoxes, bool ALeft, bool AHorisontal)
{
    // Toggled by each matching pair and carried over the whole walk, so the order of FItems
    // influences which pairs are exchanged.
    bool swap = false;
    for (TCConnLine* line : FItems) {
        const int box = line->SymBoxIndex(ALeft);
        if (line->Info().IsScreen || box < 0 ||
            (line->Calc.MultiConnNoLeft == 0 && line->Calc.MultiConnNoRight == 0))
            continue;
        for (TCConnLine* other : FItems) {
            if (other == line || other->SymBoxIndex(ALeft) != box ||
                other->ConnIndex(ALeft) != line->ConnIndex(ALeft) || other->SymBoxLeftIndex < 0 ||
                other->SymBoxRightIndex < 0)
                continue;
            // The shared pin is in the box's list towards the other column.
            const TCConnList* pins = ABoxes[box]->ConnList(!ALeft);
            const int pin = line->ConnIndex(ALeft);
            if (!pins || pin < 0 || pin >= pins->Count())
                continue;
            const TCRelativeLineDirection dir = (*pins)[pin]->LineDirection;
            const bool sideways = dir == rdRightOfSymbol || dir == rdLeftOfSymbol;
            const bool straight = dir == rdFront || dir == rdAround;
            if ((sideways && AHorisontal) || (straight && !AHorisontal))
                swap = !swap;
            if (!swap)
                continue;
            int& mine = ALeft ? line->Calc.MultiConnNoLeft : line->Calc.MultiConnNoRight;
            int& theirs = ALeft ? other->Calc.MultiConnNoLeft : other->Calc.MultiConnNoRight;
            if (mine == 0 && (theirs == 1 || theirs == 2))
                theirs = 3 - theirs;
            else if (theirs == 0 && (mine == 1 || mine == 2))
                mine = 3 - mine;
        }
    }
}

void TCConnLineList::RearrangeMultiConn(const TCSymBoxList& ALeftSymBoxList,
                                        const TCSymBoxList& ARightSymBoxList, bool AHorisontal)
{
    RearrangeSide(ALeftSymBoxList, true, AHorisontal);
    RearrangeSide(ARightSymBoxList, false, AHorisontal);
}

TLineBtwColList
CalcLinePointsBtwColumns(const TCSymBoxList& ALeftBoxes, const TCSymBoxList& ARightBoxes,
                         const TCConnLineList& ALines, const TIntList& ALeftPlacements,
                         const TIntList& ARightPlacements, const TSymbolRowConfig& AConfig)
{
    // An end without a box or pins counts as height 0. Placement 100, TopSpace 20, number 1 and a
    // line space of 8 give 124 at the left end and 116 at the right. ConnIndex must be a valid
    // position in the pin list.
    auto end = [&](const TCConnLine& line, bool left) -> int32_t {
        const int box = line.SymBoxIndex(left);
        if (box < 0)
            return 0;
        const TCConnList* pins = (left ? ALeftBoxes : ARightBoxes)[box]->ConnList(!left);
        if (!pins || pins->Count() == 0)
            return 0;
        const int64_t value = int64_t((left ? ALeftPlacements : ARightPlacements)[box]) +
                              (*pins)[line.ConnIndex(left)]->TopSpace() -
                              line.CalcMultiConnOffset(left, AConfig);
        if (value > INT32_MAX || value < INT32_MIN)
            throw EIntOverflow(QStringLiteral("Integer overflow"));
        return int32_t(value);
    };
    TLineBtwColList result;
    result.reserve(std::size_t(ALines.Count()));
    for (int i = 0; i < ALines.Count(); ++i)
        result.push_back({end(*ALines[i], true), end(*ALines[i], false)});
    return result;
}

// Lines with exchanged heights, such as {10, 20} and {20, 10}, overlap whichever takes the greater
// track, so no track order can part them. Raising one end's number shifts that end off the shared
// height. ALinePoints is only read; the shift shows once the points are calculated again.
void SeparateSwappedLines(const TLineBtwColList& ALinePoints, const TCSymBoxList& ALeftBoxes,
                          const TCSymBoxList& ARightBoxes, TCConnLineList& ALines)
{
    auto front = [&](const TCConnLine& line, bool left) {
        const int box = line.SymBoxIndex(left);
        if (box < 0)
            return false;
        const TCConnList* pins = (left ? ALeftBoxes : ARightBoxes)[box]->ConnList(!left);
        const int pin = line.ConnIndex(left);
        return pins && pin >= 0 && pin < pins->Count() && (*pins)[pin]->Front();
    };
    const int n = std::min<int>(ALines.Count(), int(ALinePoints.size()));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < i; ++j) {
            TCConnLine& li = *ALines[i];
            TCConnLine& lj = *ALines[j];
            const TTwoInts& pi = ALinePoints[std::size_t(i)];
            const TTwoInts& pj = ALinePoints[std::size_t(j)];
            if (pi.Left != pj.Right || pj.Left != pi.Right || li.Info().IsScreen ||
                lj.Info().IsScreen || !front(li, true) || !front(li, false) || !front(lj, true) ||
                !front(lj, false))
                continue;
            if (lj.SymBoxLeftIndex < li.SymBoxLeftIndex)
                ++li.Calc.MultiConnNoLeft;
            else
                ++lj.Calc.MultiConnNoRight;
        }
    }
}

// Tries p left of q and then q left of p. An arrangement that overlaps is excluded by a must flag,
// paired with the prefer flag so that the first sorting pass respects it too. Otherwise fewer
// crossings win: for p = {0, 10} and q = {5, 15}, p on the left crosses twice and on the right not
// at all, giving otPreferGreater.
int LineRelation(const TTwoInts& p, const TTwoInts& q)
{
    int result = 0;
    if (Overlap(p, 0, q, 1))
        result |= otMustBeGreater | otPreferGreater;
    if (Overlap(p, 1, q, 0))
        result |= otMustBeSmaller | otPreferSmaller;
    if (result)
        return result;
    const int a = Crossings(p, 0, q, 1);
    const int b = Crossings(p, 1, q, 0);
    // No crossing either way means the height ranges do not even touch, so both uprights fit on
    // one track.
    if (a == 0 && b == 0)
        return otCanBeEqual;
    if (a < b)
        return otPreferSmaller;
    if (a > b)
        return otPreferGreater;
    if (p.GoingUp() && !q.GoingUp())
        return otPreferSmaller;
    if (q.GoingUp() && !p.GoingUp())
        return otPreferGreater;
    return 0;
}

TIntList CalcLineOffsets(const TLineBtwColList& ALinePoints, int& AMaxOffset)
{
    const std::size_t n = ALinePoints.size();
    TRelations rel(n, std::vector<int>(n, 0));
    for (std::size_t p = 0; p < n; ++p) {
        for (std::size_t q = 0; q < n; ++q) {
            if (p != q)
                rel[p][q] = LineRelation(ALinePoints[p], ALinePoints[q]);
        }
    }
    std::vector<int> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = int(i);
    // The must pass runs second, on the preferred order, so that a must relation overrides a
    // preference where they disagree.
    order = InsertionPass(order, rel, false);
    order = InsertionPass(order, rel, true);
    int resorts = 0;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            // A later line has to come before this one. Each position causes at most one re-sort,
            // so the cap only matters in gaps with more than a hundred lines.
            if (Reading(rel[std::size_t(order[i])][std::size_t(order[j])], true) == 1) {
                ++resorts;
                if (resorts <= MaxMustResorts)
                    order = InsertionPass(order, rel, true);
                break;
            }
        }
    }
    std::vector<int> tracks(n, -1);
    // Each bent line starts on a track of its own. A straight line has no upright and keeps -1,
    // which the packing below never looks at.
    for (std::size_t pos = 0; pos < n; ++pos) {
        const std::size_t line = std::size_t(order[pos]);
        if (!ALinePoints[line].IsStraight())
            tracks[line] = int(pos);
    }
    // Moves lines towards track 0 as long as every line on the next lower track may share it.
    // Jumping over a blocked track could reverse the order found above, so the search stops there.
    // Tracks only go down, which ends the loop. {0, 10}, {20, 30} and {5, 5} start on 0, 1, -1 and
    // end on 0, 0, -1.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t line = 0; line < n; ++line) {
            int lowest = tracks[line];
            for (int v = tracks[line] - 1; v >= 0; --v) {
                bool blocked = false;
                for (std::size_t other = 0; other < n && !blocked; ++other)
                    blocked =
                        other != line && tracks[other] == v && !(rel[line][other] & otCanBeEqual);
                if (blocked)
                    break;
                lowest = v;
            }
            if (lowest != tracks[line]) {
                tracks[line] = lowest;
                changed = true;
            }
        }
    }
    TIntList result;
    AMaxOffset = 0;
    for (const int t : tracks) {
        result.Add(t);
        AMaxOffset = std::max(AMaxOffset, t);
    }
    return result;
}

} // namespace termplan
