/*
 * Cuts the columns of a symbol row plan into pages that fit a given height. NextPage hands the
 * first index of each column to FillPage, which gathers groups of connected boxes, measures each
 * with a trial page, and then builds the real page from the collected ranges. If that page is
 * still too tall, groups or boxes are taken off and it is built again. A range is a first index
 * and a count per column, where -1 as the first index stands for a column with nothing to give.
 * The next page starts where the last range ended, and open jumpers are carried over in
 * FLaskerUsed.
 */
#include "tools/plans/terminal/RowPages.h"

#include "tools/plans/core/PlanDebug.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unordered_map>

namespace termplan {

namespace {

// Attempts to make a too tall first group, and a too tall page, smaller.
constexpr int MaxGroupShrinks = 5000;
constexpr int MaxPageShrinks = 160;

// True for the column whose boxes stay on one page. That column leads: it decides which boxes get
// repeated beside it, which group comes next, and where a too tall group is cut.
bool Disallows(const TCSymBoxList& AColumn)
{
    return AColumn.Options & sbDisallowRepeationOfSymbolOnDifferendPages;
}

// Writes the values as one bracketed list, so {4,-1} gives "(4,-1)".
String IndexText(const std::vector<int>& AValues)
{
    QStringList items;
    for (const int v : AValues)
        items << QString::number(v);
    return QStringLiteral("(") + items.join(QLatin1Char(',')) + QStringLiteral(")");
}

// Neighbouring boxes with equal group ids are kept in one run by FindConnectedGroup, and the ids
// are also compared across columns.
int Group(const TCSymBoxList& AColumn, int ABox)
{
    return AColumn[ABox]->CalcValues().ICGroupID;
}

} // namespace

// Builds one page from a range per column. With ADetailedCalc false it is a quick measuring layout
// without repeated boxes, sorting or special symbols, so its height can differ from the detailed
// page's. FillPage therefore measures again on the detailed one.
TCSymbolRowPage::TCSymbolRowPage(const TCSymBoxListArray& ASymBoxListArray,
                                 const TCConnLineListArray& AConnLineListArray,
                                 const std::vector<int>& AFrom, const std::vector<int>& ACount,
                                 const std::vector<int32_t>& AStartHeight, int AAdjecentColumn,
                                 const TSymbolRowConfig& AConfig, bool ADetailedCalc)
{
    const std::size_t n = ASymBoxListArray.size();
    // Both ends are inclusive and stay -1 for a column without boxes: from 4 with count 3 gives 4
    // to 6.
    std::vector<int> start(n, -1);
    std::vector<int> last(n, -1);
    for (std::size_t c = 0; c < n; ++c) {
        if (AFrom[c] != -1 && ACount[c] > 0) {
            start[c] = AFrom[c];
            last[c] = AFrom[c] + ACount[c] - 1;
        }
    }
    FDebugStr = IndexText(start) + QStringLiteral("-") + IndexText(last);
    for (std::size_t c = 0; c < n; ++c) {
        const TCSymBoxList& plan = *ASymBoxListArray[c];
        auto column = std::make_unique<TCSymBoxList>(plan.Name, plan.Headline, plan.Options, false);
        TIntList indexes;
        // An empty column has start and last both at -1, so the upper bound alone would let the
        // loop run with index -1.
        for (int i = start[c]; i != -1 && i <= last[c]; ++i) {
            column->AddRef(plan[i]);
            indexes.Add(i);
        }
        FColumns.push_back(std::move(column));
        // Runs parallel to FColumns: the entry at a page position is that box's index in the plan.
        // Whatever inserts or moves boxes in a page column must do the same here, or the lines
        // below are tied to the wrong boxes.
        FGlobalIndexes.push_back(std::move(indexes));
    }
    // Has to come before the lines are copied, because a line to a box that is not yet in
    // FGlobalIndexes would be left out.
    if (ADetailedCalc)
        AddRepeatedBoxes(ASymBoxListArray, AConnLineListArray, start, last);
    for (std::size_t g = 0; g + 1 < n && g < AConnLineListArray.size(); ++g) {
        const TCConnLineList& plan = *AConnLineListArray[g];
        auto lines = std::make_unique<TCConnLineList>(plan.ID, true);
        // Lookups from plan index to page position for the two sides of the gap, so that each
        // line's ends are found without a search through the columns.
        std::unordered_map<int, int> left;
        std::unordered_map<int, int> right;
        for (int i = 0; i < FGlobalIndexes[g].Count(); ++i)
            left.emplace(FGlobalIndexes[g][i], i);
        for (int i = 0; i < FGlobalIndexes[g + 1].Count(); ++i)
            right.emplace(FGlobalIndexes[g + 1][i], i);
        for (int i = 0; i < plan.Count(); ++i) {
            TCConnLine& line = *plan[i];
            const auto l = left.find(line.SymBoxLeftIndex);
            const auto r = right.find(line.SymBoxRightIndex);
            const int li = l == left.end() ? -1 : l->second;
            const int ri = r == right.end() ? -1 : r->second;
            // A line needs both of its boxes on the page. A screen line is kept with just one, and
            // its other end is then stored as -1.
            if (!((li != -1 && ri != -1) || (line.Info().IsScreen && (li != -1 || ri != -1))))
                continue;
            TCConnLine* copy = lines->Add(li, line.ConnLeftIndex, line.FOriginalPinIndexLeft, ri,
                                          line.ConnRightIndex, line.FOriginalPinIndexRight,
                                          line.FDebugIDLeft, line.FDebugIDRight, nullptr);
            copy->ShareInfo(line);
            line.HasBeenDrawn = true;
        }
        FLines.push_back(std::move(lines));
    }
    // The sort is given the index lists too, so that they can follow the boxes. The lines are
    // rearranged last, against the final order of both columns.
    if (ADetailedCalc) {
        for (std::size_t g = 0; g < FLines.size(); ++g) {
            SortColumnByConnectionOrder(*FColumns[g], *FColumns[g + 1], nullptr, nullptr,
                                        Disallows(*FColumns[g]), *FLines[g], {}, &FGlobalIndexes[g],
                                        &FGlobalIndexes[g + 1]);
        }
        for (auto& column : FColumns)
            column->SetSpecialSymbols();
        for (std::size_t g = 0; g < FLines.size(); ++g)
            FLines[g]->RearrangeMultiConn(*FColumns[g], *FColumns[g + 1], AConfig.TopToBottom);
    }
    // Placed last, since the repeated boxes and the sorting above change what stands in the
    // columns.
    FPlacements = CalcSymBoxPlacements(SymBoxListArray(), ConnLineListArray(), AAdjecentColumn,
                                       AConfig, AStartHeight);
}

// Puts boxes from outside the page's range into the columns that allow repetition, so that lines
// from the leading column's boxes find their other end on this page. Each gap between two columns
// is handled by itself.
void TCSymbolRowPage::AddRepeatedBoxes(const TCSymBoxListArray& APlan,
                                       const TCConnLineListArray& ALines,
                                       const std::vector<int>& AStart,
                                       const std::vector<int>& ALast)
{
    for (std::size_t g = 0; g + 1 < APlan.size() && g < ALines.size(); ++g) {
        // t is the leading column of the gap and s the one that receives repeats. If both disallow
        // repetition the left one leads; if neither does, there is no column to go by and the call
        // throws.
        std::size_t t;
        if (Disallows(*APlan[g]))
            t = g;
        else if (Disallows(*APlan[g + 1]))
            t = g + 1;
        else
            throw Exception(QStringLiteral(
                "One of the SymBoxLists must allow SymbolRepeationOnDifferendPages"));
        const std::size_t s = t == g ? g + 1 : g;
        const bool tLeft = t == g;
        std::vector<int> collected;
        const TCConnLineList& lines = *ALines[g];
        // The lines of the page's boxes, box by box in line order, found in one pass.
        std::vector<std::pair<int, int>> ofPage;
        // A column without boxes on this page has no lines to follow, so the scan is skipped.
        for (int i = 0; AStart[t] != -1 && i < lines.Count(); ++i)
            if (const int box = lines[i]->SymBoxIndex(tLeft); box >= AStart[t] && box <= ALast[t])
                ofPage.emplace_back(box, i);
        // The sort must be stable: lines of the same box keep their line order, which decides the
        // order in which the missing boxes are collected.
        std::stable_sort(ofPage.begin(), ofPage.end(),
                         [](const auto& A, const auto& B) { return A.first < B.first; });
        for (const auto& [box, i] : ofPage) {
            const int other = lines[i]->SymBoxIndex(!tLeft);
            const bool onPage = AStart[s] != -1 && other >= AStart[s] && other <= ALast[s];
            // Skips lines without a box at the far end, boxes already in the page's own range, and
            // boxes collected through an earlier line.
            if (other == -1 || onPage ||
                std::find(collected.begin(), collected.end(), other) != collected.end())
                continue;
            collected.push_back(other);
        }
        // Each box goes in at the top, so they end up in reverse: 7 and 9 collected before a page
        // starting at 12 gives 9, 7, 12. The box and its plan index are inserted together to keep
        // the two lists parallel.
        for (const int other : collected) {
            TCSymBox* box = (*APlan[s])[other];
            box->Duplet = true;
            box->ID += QStringLiteral("*");
            FColumns[s]->InsertRef(0, box);
            FGlobalIndexes[s].Insert(0, other);
        }
    }
}

// The pointers in this array and in the one for the lines belong to the page and must not be used
// after it is gone.
TCSymBoxListArray TCSymbolRowPage::SymBoxListArray() const
{
    TCSymBoxListArray result;
    for (const auto& column : FColumns)
        result.push_back(column.get());
    return result;
}

TCConnLineListArray TCSymbolRowPage::ConnLineListArray() const
{
    TCConnLineListArray result;
    for (const auto& lines : FLines)
        result.push_back(lines.get());
    return result;
}

// Looks at the page's own copies of the lines, and is true for a page without lines.
bool TCSymbolRowPage::CheckAllDrawn() const
{
    for (const auto& lines : FLines) {
        for (int i = 0; i < lines->Count(); ++i) {
            if (!(*lines)[i]->HasBeenDrawn)
                return false;
        }
    }
    return true;
}

// Works out which jumpers cross the page's start and end. AUsed holds, per column, pairs of jumper
// id and number still open from the previous page; it is updated in place for the next one, so
// pages must come through here once each and in order.
void TCSymbolRowPage::ContinueJumpers(const TCSymBoxListArray& APlanColumns,
                                      std::vector<TJumperList>& AUsed)
{
    FLaskerBefore.assign(FColumns.size(), {});
    FLaskerAfter.assign(FColumns.size(), {});
    for (std::size_t c = 0; c < FColumns.size(); ++c) {
        if (!(FColumns[c]->Options & sbIsTerminalRow))
            continue;
        TJumperList& used = AUsed[c];
        // New numbers start above the highest one still open: with 1 and 3 open the next is 4, and
        // with none open it is 1.
        int next = 1;
        for (const auto& [id, number] : used)
            next = std::max(next, number + 1);
        // Copied before the walk below changes the list, since it must show what was open when the
        // page began.
        FLaskerBefore[c] = used;
        const TCSymBoxList& plan = *APlanColumns[c];
        const TIntList& indexes = FGlobalIndexes[c];
        if (indexes.Count() > 0) {
            const int highest = indexes.Max();
            const String name = plan[highest]->SymbolName;
            // Only the boxes directly following in the same strip count. A different symbol name
            // ends the search, as a jumper is not continued into another strip.
            for (int i = highest + 1; i < plan.Count() && plan[i]->SymbolName == name; ++i) {
                if (plan[i]->SubGroups.IDLaske != -1)
                    FLaskerAfter[c].Add(plan[i]->SubGroups.IDLaske);
            }
        }
        const TCSymBoxList& page = *FColumns[c];
        for (int i = 0; i < page.Count(); ++i) {
            // A new strip begins within the page, so what was open in the strip above is dropped.
            if (i > 0 && page[i]->SymbolName != page[i - 1]->SymbolName)
                used.clear();
            const int id = page[i]->SubGroups.IDLaske;
            if (id == -1)
                continue;
            int number = -1;
            auto it = std::find_if(used.begin(), used.end(),
                                   [id](const std::pair<int, int>& p) { return p.first == id; });
            // The entry is taken out and put back only if the jumper goes on after the page. A
            // second box with the same id finds it again, so the id stays in the list once and
            // keeps its number. With (5,1) open, id 5 stays 1 and a new continuing id 8 gets 2.
            if (it != used.end()) {
                number = it->second;
                used.erase(it);
            }
            if (FLaskerAfter[c].IndexOf(id) != -1)
                used.emplace_back(id, number == -1 ? next++ : number);
        }
    }
}

// A run of boxes per column that is placed on a page as one piece. Columns without boxes are
// brought to count 0 and first index -1, and at least one column must have some. Missing start
// heights are filled up with 0.
TCSymBoxConnGroup::TCSymBoxConnGroup(const std::vector<int>& AFirstSymBox,
                                     const std::vector<int>& ACountSymBox,
                                     const TCSymBoxListArray& ASymBoxListArray,
                                     const TCConnLineListArray& AConnLineListArray,
                                     const std::vector<int32_t>& AStartHeight, int AAdjecentColumn,
                                     const TSymbolRowConfig& AConfig)
    : FConfig(AConfig), FAdjacent(AAdjecentColumn), FFirst(AFirstSymBox), FCount(ACountSymBox),
      FColumns(ASymBoxListArray), FLines(AConnLineListArray)
{
    bool any = false;
    for (std::size_t c = 0; c < FCount.size(); ++c) {
        if (FCount[c] <= 0) {
            FCount[c] = 0;
            FFirst[c] = -1;
        } else {
            any = true;
        }
    }
    if (!any)
        throw Exception(QStringLiteral("Must contain symbols"));
    FStartHeight = AStartHeight;
    FStartHeight.resize(FColumns.size(), 0);
    FHeight = FStartHeight;
}

// Zero means not calculated yet, so the layout is made on the first request and the result kept.
int32_t TCSymBoxConnGroup::RequiredSpace()
{
    if (FRequiredSpace == 0)
        CalcRequiredSpace();
    return FRequiredSpace;
}

// Keeps only the placements of the trial page. It must be called again after the counts change,
// because CalcRequiredSpace reuses a layout it already has.
void TCSymBoxConnGroup::CalcLocalPlacement()
{
    TCSymbolRowPage trial(FColumns, FLines, FFirst, FCount, FStartHeight, FAdjacent, FConfig,
                          false);
    FLocal = trial.TakePlacements();
}

// The tallest column decides the group's space, while the height of each column is kept for the
// group that follows.
void TCSymBoxConnGroup::CalcRequiredSpace()
{
    if (!FLocal)
        CalcLocalPlacement();
    FRequiredSpace = 0;
    for (std::size_t c = 0; c < FColumns.size(); ++c) {
        FHeight[c] = FLocal->GetRequiredSpaceCol(int(c));
        FRequiredSpace = std::max(FRequiredSpace, FHeight[c]);
    }
}

// Counts the boxes at the end of the neighbour column that would be left hanging if ABox went
// away. It walks upwards and stops at the first box not connected to ABox; one that also connects
// to an earlier box is passed over without being counted. If boxes 5 and 6 hang on ABox alone and
// box 4 is not connected to it, the result is 2.
int TCSymBoxConnGroup::CountHangingBoxes(int ANeighbour, int ABox, int c) const
{
    if (FCount[std::size_t(ANeighbour)] == 0)
        return 0;
    const bool neighbourLeft = ANeighbour < c;
    // Line list g lies between columns g and g + 1, so the lower of the two column numbers picks
    // the gap.
    TCConnLineList& lines = *FLines[std::size_t(std::min(ANeighbour, c))];
    const int first = FFirst[std::size_t(ANeighbour)];
    int hanging = 0;
    for (int i = first + FCount[std::size_t(ANeighbour)] - 1; i >= first; --i) {
        if (!lines.AreSymbolsConnected(i, ABox, neighbourLeft))
            break;
        if (!lines.HasConnectionsToSymbolsBefore(i, ABox, neighbourLeft))
            ++hanging;
    }
    return hanging;
}

// The neighbours are trimmed first, while the box is still part of the range. A neighbour may go
// down to no boxes, but this column keeps at least one.
void TCSymBoxConnGroup::RemoveLastBox(int c)
{
    const int box = FFirst[std::size_t(c)] + FCount[std::size_t(c)] - 1;
    for (const int neighbour : {c - 1, c + 1}) {
        if (neighbour < 0 || neighbour >= int(FColumns.size()))
            continue;
        FCount[std::size_t(neighbour)] -= CountHangingBoxes(neighbour, box, c);
    }
    if (FCount[std::size_t(c)] >= 2)
        --FCount[std::size_t(c)];
}

// Makes the group one box shorter in its leading column, along with the boxes hanging on it, and
// estimates the new height from the existing layout. FillPage has asked for RequiredSpace before,
// so that layout is there.
int32_t TCSymBoxConnGroup::RemoveSubGroup()
{
    const std::vector<int> old = FCount;
    if (FLocal) {
        for (std::size_t c = 0; c < FColumns.size(); ++c) {
            if (!Disallows(*FColumns[c]))
                continue;
            if (FFirst[c] + FCount[c] - 1 >= 1 && FCount[c] > 1)
                RemoveLastBox(int(c));
            // Only the first column that disallows repetition is cut; the others shrink through
            // their connections to it.
            break;
        }
        for (std::size_t c = 0; c < FColumns.size(); ++c) {
            if (old[c] <= 0)
                continue;
            const TIntList& placements = FLocal->PlacementsArray()[c];
            // Takes off the distance between each removed box and the one above it. With
            // placements 0, 40, 90 and the count going from 3 to 2, the height drops by 90 - 40 =
            // 50. The first box has none above it, hence the start at 1.
            for (int i = std::max(1, FCount[c]); i < old[c] && i < placements.Count(); ++i)
                FHeight[c] -= placements[i] - placements[i - 1];
            if (FCount[c] <= 0)
                FHeight[c] = FStartHeight[c];
        }
    } else {
        CalcLocalPlacement();
        CalcRequiredSpace();
    }
    FRequiredSpace = *std::max_element(FHeight.begin(), FHeight.end());
    // Nothing could be removed, which ends the shrinking loops in FillPage.
    FCannotBeSmaller = old == FCount;
    return FRequiredSpace;
}

// Appends a group and widens the total range. Groups must follow each other without gaps, since
// only the first index and a sum are kept: 3 boxes from 0, then 2 from 3, become 5 from 0. Returns
// the group's position.
int TCSymBoxConnGroupCollection::AddGroup(std::unique_ptr<TCSymBoxConnGroup> AGroup)
{
    if (FList.empty()) {
        FColumns = &AGroup->Columns();
        FLines = &AGroup->Lines();
        FFirst = AGroup->FirstSymBox();
        FCount.assign(FFirst.size(), 0);
    } else if (*FColumns != AGroup->Columns() || *FLines != AGroup->Lines()) {
        throw Exception(
            QStringLiteral("Alle grupper skal have samme SymBoxListArray og ConnLineListArray"));
    }
    for (std::size_t c = 0; c < FFirst.size(); ++c) {
        // A column that gave no boxes so far gets its start from the first group that has some.
        if (FFirst[c] == -1)
            FFirst[c] = AGroup->FirstSymBox()[c];
        FCount[c] += AGroup->CountSymBox()[c];
    }
    FSpace += AGroup->RequiredSpace();
    FList.push_back(std::move(AGroup));
    return Count() - 1;
}

// Hands the last group over to the caller; the collection must not be empty. The group's space is
// subtracted as it is now, so a group has to be taken out before it is shrunk.
std::unique_ptr<TCSymBoxConnGroup> TCSymBoxConnGroupCollection::ExtractLastGroup()
{
    std::unique_ptr<TCSymBoxConnGroup> last = std::move(FList.back());
    FList.pop_back();
    for (std::size_t c = 0; c < FCount.size(); ++c) {
        if (FCount[c] > 0)
            FCount[c] -= last->CountSymBox()[c];
    }
    FSpace -= last->RequiredSpace();
    if (FList.empty()) {
        FColumns = nullptr;
        FLines = nullptr;
    }
    return last;
}

void TCSymBoxConnGroupCollection::RemoveLastGroup()
{
    ExtractLastGroup();
}

// The -1 left in the counts is not added to later, as AddGroup starts the counts from 0 when the
// list is empty.
void TCSymBoxConnGroupCollection::RemoveAllGroups()
{
    std::fill(FFirst.begin(), FFirst.end(), -1);
    std::fill(FCount.begin(), FCount.end(), -1);
    FList.clear();
    FSpace = 0;
    FColumns = nullptr;
    FLines = nullptr;
}

// Compares the last collected box of each column with the one after it in the plan; a break in one
// column is enough to end the page. An empty collection gives false.
bool TCSymBoxConnGroupCollection::CheckPageBreakAfterGroup(const TSymbolRowConfig& AConfig) const
{
    for (std::size_t c = 0; FColumns && c < FCount.size(); ++c) {
        if (FCount[c] <= 0)
            continue;
        const TCSymBoxList& column = *(*FColumns)[c];
        const int last = FFirst[c] + FCount[c] - 1;
        if (last + 1 < column.Count() && column[last]->PageBreakBetween(*column[last + 1], AConfig))
            return true;
    }
    return false;
}

TSymbolRowPages::TSymbolRowPages(const TCSymBoxListArray& ASymBoxListArray,
                                 const TCConnLineListArray& AConnLineListArray,
                                 const TLineOptionsArray& ALineOptionsArray, int AAdjecentColumn,
                                 const TSymbolRowConfig& AConfig)
    : FColumns(ASymBoxListArray), FLines(AConnLineListArray), FLineOptionsArray(ALineOptionsArray),
      FAdjacent(AAdjecentColumn), FConfig(AConfig), FLaskerUsed(ASymBoxListArray.size())
{
    // A column without boxes starts as finished.
    for (const TCSymBoxList* column : FColumns)
        FCurrIndex.push_back(column->Count() > 0 ? 0 : -1);
}

// Finds how many of the next boxes in each column belong together. It picks the group to take
// first, extends each column's run through that group, and then drops runs that have no partner in
// the other columns.
std::vector<int> TSymbolRowPages::FindConnectedGroup(const std::vector<int>& AFirst) const
{
    const int n = int(FColumns.size());
    std::vector<int> counts(std::size_t(n), 0);
    // The debug switch takes all that is left of every column as one group.
    if (plan::DebugSwitches().OneGroup) {
        for (int c = 0; c < n; ++c)
            counts[std::size_t(c)] =
                AFirst[std::size_t(c)] == -1
                    ? 0
                    : FColumns[std::size_t(c)]->Count() - AFirst[std::size_t(c)];
        return counts;
    }
    // Holds the last index of each column's run, starting with one box; -1 leaves the column out
    // this time.
    std::vector<int> end = AFirst;
    auto col = [&](int c) -> const TCSymBoxList& { return *FColumns[std::size_t(c)]; };
    bool differ = false;
    for (int g = 0; g + 1 < n; ++g) {
        const int a = end[std::size_t(g)];
        const int b = end[std::size_t(g + 1)];
        if (a != -1 && b != -1 && Group(col(g), a) != Group(col(g + 1), b))
            differ = true;
    }
    // The next boxes of neighbouring columns belong to different groups, so one group goes first
    // and columns with another wait for a later call. A box without connections on either side has
    // priority, then the first column that disallows repetition.
    if (differ) {
        int chosen = -1;
        bool found = false;
        for (int c = 0; c < n && !found; ++c) {
            const int s = end[std::size_t(c)];
            if (s != -1 && col(c)[s]->HasNoConnections(true) &&
                col(c)[s]->HasNoConnections(false)) {
                chosen = Group(col(c), s);
                found = true;
            }
        }
        for (int c = 0; c < n && !found; ++c) {
            const int s = end[std::size_t(c)];
            if (s != -1 && Disallows(col(c))) {
                chosen = Group(col(c), s);
                found = true;
            }
        }
        for (int c = 0; c < n; ++c) {
            const int s = end[std::size_t(c)];
            if (s != -1 && (!found || Group(col(c), s) != chosen))
                end[std::size_t(c)] = -1;
        }
    }
    for (int c = 0; c < n; ++c) {
        int& e = end[std::size_t(c)];
        // A group may be cut by a page break; the rest of it is then found by the next call.
        while (e != -1 && e + 1 < col(c).Count() && Group(col(c), e + 1) == Group(col(c), e) &&
               !col(c)[e]->PageBreakBetween(*col(c)[e + 1], FConfig))
            ++e;
    }
    auto inOtherRun = [&](int c, int group) {
        for (int o = 0; o < n; ++o) {
            if (o == c || end[std::size_t(o)] == -1)
                continue;
            for (int i = AFirst[std::size_t(o)]; i <= end[std::size_t(o)]; ++i) {
                if (Group(col(o), i) == group)
                    return true;
            }
        }
        return false;
    };
    for (int c = 0; c < n; ++c) {
        int& e = end[std::size_t(c)];
        if (e == -1 || Disallows(col(c)))
            continue;
        bool others = false;
        for (int o = 0; o < n; ++o)
            others = others || (o != c && end[std::size_t(o)] != -1);
        // The only column left has nothing to be compared with. Without this check its whole run
        // would be dropped and the call would end in the exception below.
        if (!others)
            continue;
        const int first = AFirst[std::size_t(c)];
        // A run holds one group, so either none or all of it is dropped. For a run 4 to 6 whose
        // group is in no other run, drop is 3, the end becomes 3, and the column is left out.
        int drop = 0;
        for (int i = e; i >= first; --i)
            drop += inOtherRun(c, Group(col(c), i)) ? 0 : 1;
        e -= drop;
        if (e < first)
            e = -1;
    }
    bool any = false;
    for (int c = 0; c < n; ++c) {
        const int e = end[std::size_t(c)];
        counts[std::size_t(c)] = e == -1 ? 0 : e - AFirst[std::size_t(c)] + 1;
        any = any || counts[std::size_t(c)] > 0;
    }
    // The callers advance by these counts, and all zeros would keep them looping at the same
    // place.
    if (!any)
        throw Exception(QStringLiteral("FindConnectedGroup returned NONE"));
    return counts;
}

// True if in some column the next box does not continue the primary group and cable of the box
// before it. A box without a cable counts as a boundary. Columns at their first box or already
// finished have no such pair and are passed over, so the start of the plan is not a boundary.
bool TSymbolRowPages::IsAtGroupBoundary(const std::vector<int>& AFirst) const
{
    for (std::size_t c = 0; c < FColumns.size(); ++c) {
        const TCSymBoxList& column = *FColumns[c];
        const int s = AFirst[c];
        if (s < 1 || s >= column.Count())
            continue;
        const TCSymBox& a = *column[s - 1];
        const TCSymBox& b = *column[s];
        if (a.PrimGroupID != b.PrimGroupID || a.SubGroups.IDCable == -1 ||
            b.SubGroups.IDCable == -1 || a.SubGroups.IDCable != b.SubGroups.IDCable)
            return true;
    }
    return false;
}

// Moves the indexes past the given counts. A finished column stays at -1, and one that runs out
// becomes -1: 3 plus 2 in a column of 5.
std::vector<int> TSymbolRowPages::Advance(const std::vector<int>& AFirst,
                                          const std::vector<int>& ACount) const
{
    std::vector<int> next = AFirst;
    for (std::size_t c = 0; c < next.size(); ++c) {
        if (next[c] == -1)
            continue;
        next[c] += ACount[c];
        if (next[c] >= FColumns[c]->Count())
            next[c] = -1;
    }
    return next;
}

// Joins connected groups up to the next boundary, so that a cable's boxes can stay together.
// Started elsewhere than at a boundary, it returns just one connected group.
std::vector<int> TSymbolRowPages::FindExtendedGroup(const std::vector<int>& AFirst) const
{
    if (!IsAtGroupBoundary(AFirst))
        return FindConnectedGroup(AFirst);
    std::vector<int> total(AFirst.size(), 0);
    std::vector<int> current = AFirst;
    for (;;) {
        const std::vector<int> counts = FindConnectedGroup(current);
        // Stays true if each column that gave boxes gave its last ones.
        bool reachesEnd = true;
        for (std::size_t c = 0; c < counts.size(); ++c) {
            total[c] += counts[c];
            if (counts[c] > 0 && current[c] + counts[c] < FColumns[c]->Count())
                reachesEnd = false;
        }
        const std::vector<int> next = Advance(current, counts);
        if (reachesEnd || IsAtGroupBoundary(next) ||
            std::all_of(next.begin(), next.end(), [](int v) { return v == -1; }))
            break;
        current = next;
    }
    return total;
}

// Prefers the extended group, but only if it fits a page by itself; otherwise the smaller
// connected group is returned, whatever its height. Whether it fits below the groups already taken
// is for FillPage to check.
std::unique_ptr<TCSymBoxConnGroup>
TSymbolRowPages::NextGroup(const std::vector<int>& AFirst, int32_t ALimit, int32_t AHeight,
                           const std::vector<int32_t>& AStartHeights) const
{
    if (AHeight / 2 < ALimit) {
        auto group = std::make_unique<TCSymBoxConnGroup>(
            AFirst, FindExtendedGroup(AFirst), FColumns, FLines, AStartHeights, FAdjacent, FConfig);
        if (group->RequiredSpace() <= ALimit)
            return group;
    }
    return std::make_unique<TCSymBoxConnGroup>(AFirst, FindConnectedGroup(AFirst), FColumns, FLines,
                                               AStartHeights, FAdjacent, FConfig);
}

// Fills one page from AFirst and sets ALast to the last index used per column. The first loop
// collects groups by estimated height, the second corrects the result against the detailed page.
std::unique_ptr<TCSymbolRowPage>
TSymbolRowPages::FillPage(int32_t AHeight, const std::vector<int>& AFirst, std::vector<int>& ALast)
{
    const int32_t limit = plan::DebugSwitches().OneGroup ? INT32_MAX : AHeight;
    TCSymBoxConnGroupCollection collection;
    int64_t used = 0;
    std::vector<int32_t> startHeights(FColumns.size(), 0);
    std::vector<int> current = AFirst;
    FOverflow = false;
    for (;;) {
        std::unique_ptr<TCSymBoxConnGroup> group = NextGroup(current, limit, AHeight, startHeights);
        used += group->RequiredSpace();
        startHeights = group->Height();
        if (used > limit) {
            // The group that went over the limit is not added, so its boxes begin the next page.
            // Only a page's first group is shrunk, because there is no earlier page end to fall
            // back on.
            if (collection.Count() > 0)
                break;
            // The shrinks estimate the heights from the group's first trial layout; the group
            // is laid out again once they are done (a layout per shrink is quadratic in a long
            // strip).
            int attempt = 0;
            for (; attempt < MaxGroupShrinks && used > limit && !group->CannotBeSmaller();
                 ++attempt)
                used = group->RemoveSubGroup();
            if (attempt > 0) {
                group->CalcLocalPlacement();
                group->CalcRequiredSpace();
                used = group->RequiredSpace();
            }
            if (attempt == MaxGroupShrinks && FTimeOut)
                FTimeOut(QStringLiteral("Time out ") + IndexText(group->CountSymBox()));
            startHeights = group->Height();
        }
        const std::vector<int> counts = group->CountSymBox();
        collection.AddGroup(std::move(group));
        current = Advance(current, counts);
        if (std::all_of(current.begin(), current.end(), [](int v) { return v == -1; }) ||
            collection.CheckPageBreakAfterGroup(FConfig))
            break;
    }
    auto page = std::make_unique<TCSymbolRowPage>(FColumns, FLines, collection.FirstSymBox(),
                                                  collection.CountSymBox(), std::vector<int32_t>{},
                                                  FAdjacent, FConfig, true);
    bool refused = false;
    int attempt = 0;
    // The detailed page may be taller than the sum of its groups, for example through repeated
    // boxes. Whole groups are given back first; the last remaining one is cut box by box until it
    // refuses.
    for (; attempt < MaxPageShrinks && page->Placements().RequiredSpace() > limit && !refused;
         ++attempt) {
        if (collection.Count() > 1) {
            collection.RemoveLastGroup();
        } else {
            // The group is taken out and added again because the collection keeps its own sums of
            // the counts and the space, which would not follow a change made inside the group.
            std::unique_ptr<TCSymBoxConnGroup> only = collection.ExtractLastGroup();
            only->RemoveSubGroup();
            refused = only->CannotBeSmaller();
            collection.RemoveAllGroups();
            collection.AddGroup(std::move(only));
        }
        page = std::make_unique<TCSymbolRowPage>(FColumns, FLines, collection.FirstSymBox(),
                                                 collection.CountSymBox(), std::vector<int32_t>{},
                                                 FAdjacent, FConfig, true);
    }
    if (attempt == MaxPageShrinks && FTimeOut)
        FTimeOut(QStringLiteral("Timeout (detailed)"));
    // A page that cannot be made smaller is still returned, marked as overflowing, so that paging
    // moves on.
    FOverflow = page->Placements().RequiredSpace() > limit;
    ALast.assign(FColumns.size(), -1);
    for (std::size_t c = 0; c < FColumns.size(); ++c) {
        if (AFirst[c] == -1)
            continue;
        const int first = collection.FirstSymBox()[c];
        // A column that took no boxes gets the index before its start, so the next page begins
        // there again: a start of 4 gives 3, while 3 boxes from 4 give 6.
        ALast[c] = first == -1 ? AFirst[c] - 1 : first + collection.CountSymBox()[c] - 1;
    }
    // Done once, for the final page only. A call for each page tried above would carry the jumper
    // numbers on too early.
    page->ContinueJumpers(FColumns, FLaskerUsed);
    return page;
}

// Returns the next page, or null once all columns are used up. The caller owns the page.
std::unique_ptr<TCSymbolRowPage> TSymbolRowPages::NextPage(const TRect& APlaceRectUCS)
{
    if (FEOF)
        return nullptr;
    std::vector<int> first = FCurrIndex;
    for (std::size_t c = 0; c < first.size(); ++c) {
        if (first[c] >= FColumns[c]->Count())
            first[c] = -1;
    }
    std::vector<int> last;
    // The absolute value makes the height independent of which way the rectangle's vertical axis
    // runs.
    auto page = FillPage(std::abs(APlaceRectUCS.Top - APlaceRectUCS.Bottom), first, last);
    std::vector<int> next = first;
    for (std::size_t c = 0; c < next.size(); ++c) {
        // A last index of -1 means that the column was finished or gave nothing from its start at
        // 0; both keep their old index.
        if (last[c] >= 0)
            next[c] = last[c] + 1;
        if (next[c] >= FColumns[c]->Count())
            next[c] = -1;
    }
    // Paging goes on while any column has boxes left, also one that took none on this page.
    FEOF = std::all_of(next.begin(), next.end(), [](int v) { return v == -1; });
    FCurrIndex = next;
    return page;
}

} // namespace termplan
