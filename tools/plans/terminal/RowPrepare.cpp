/*
 * Prepares the columns of a symbol row before anything is placed or paged, and translates the plan
 * settings into the row's own config, column order and line options. PrepareSymbolRows drives the
 * data side: it validates the line indexes, sorts the columns beside the terminals by their
 * connections, then numbers the groups of boxes that belong together. The results are written into
 * the caller's boxes and lines: the box order, the box indexes in the lines, and ICGroupID in each
 * box's CalcValues. Sorting has to come before grouping, because grouping depends on which boxes
 * lie between two others in a column.
 */
#include "tools/plans/terminal/RowPrepare.h"

#include "tools/plans/terminal/ColumnOrder.h"

#include "platform/rtl/Exceptions.h"

#include <unordered_map>

namespace termplan {

namespace {

// Compared with a column's Name in CreateLineOptions, case included; a column named otherwise
// leaves the line options at their defaults.
const QString ExternalName = QStringLiteral("EXTERNAL");
const QString InternalName = QStringLiteral("INTERNAL");

// The boxes each box reaches through one gap, from either side; built once so that marking a
// long chain does not scan every line per box.
struct TGapLinks {
    std::vector<std::vector<int>> FromLeft;  // left box -> right boxes
    std::vector<std::vector<int>> FromRight; // right box -> left boxes
};

// Spreads group numbers over wired boxes. The numbers live in the boxes themselves, so they
// outlast the marker; the marker only adds the links and the bookkeeping that make repeated
// marking cheap. It keeps a reference to the columns, whose box counts and order must not change
// while it is in use.
class TGroupMarker {
public:
    TGroupMarker(const TCSymBoxListArray& AColumns, const TCConnLineListArray& ALines)
        : FColumns(AColumns), FLast(AColumns.size()), FOverwrites(AColumns.size(), 0)
    {
        for (std::size_t g = 0; g + 1 < AColumns.size() && g < ALines.size(); ++g) {
            TGapLinks links;
            links.FromLeft.resize(std::size_t(AColumns[g]->Count()));
            links.FromRight.resize(std::size_t(AColumns[g + 1]->Count()));
            const TCConnLineList& lines = *ALines[g];
            for (int i = 0; i < lines.Count(); ++i) {
                const int l = lines[i]->SymBoxLeftIndex;
                const int r = lines[i]->SymBoxRightIndex;
                // An index of -1 means the line has no box at that end, so it connects nothing.
                if (l < 0 || r < 0)
                    continue;
                links.FromLeft.at(std::size_t(l)).push_back(r);
                links.FromRight.at(std::size_t(r)).push_back(l);
            }
            FGaps.push_back(std::move(links));
        }
    }

    int Group(int c, int b) const { return (*FColumns[std::size_t(c)])[b]->CalcValues().ICGroupID; }

    // The one place where a group changes. Moving a box from one group to another counts as an
    // overwrite; giving a number to a box still at -1 does not.
    void SetGroup(int c, int b, int AGroup)
    {
        int& group = (*FColumns[std::size_t(c)])[b]->CalcValues().ICGroupID;
        if (group != -1 && group != AGroup)
            ++FOverwrites[std::size_t(c)];
        group = AGroup;
        // A new entry starts at 0, which is harmless because no box index is lower.
        int& last = FLast[std::size_t(c)][AGroup];
        last = std::max(last, b);
    }

    // The last box of the column in AGroup, -1 when it is not below AAfter. Every change of a
    // group goes through SetGroup, so the recorded box is the last while it is still in it.
    int LastOfGroup(int c, int AGroup, int AAfter)
    {
        auto it = FLast[std::size_t(c)].find(AGroup);
        // The recorded box may have moved to another group since. It is then only an upper bound,
        // and the scan below finds the real last box and records it.
        if (it != FLast[std::size_t(c)].end() && Group(c, it->second) == AGroup)
            return it->second > AAfter ? it->second : -1;
        const TCSymBoxList& column = *FColumns[std::size_t(c)];
        for (int l = column.Count() - 1; l > AAfter; --l) {
            if (Group(c, l) == AGroup) {
                FLast[std::size_t(c)][AGroup] = l;
                return l;
            }
        }
        return -1;
    }

    // ABox must already carry AGroup, since only boxes reached through lines are set here. A box
    // flagged FNeverAloneInGroup also draws in what the box above it is wired to, even if that
    // already has another group; the first box of a column has none above.
    void MarkInterconnectedGroup(int ABox, int AColumn, int AGroup)
    {
        if (AColumn < 0 || AColumn >= int(FColumns.size()))
            return;
        if (ABox > 0 && (*FColumns[std::size_t(AColumn)])[ABox]->FNeverAloneInGroup) {
            MarkConnectedBoxes(ABox - 1, false, AColumn, AGroup);
            MarkConnectedBoxes(ABox - 1, true, AColumn, AGroup);
        }
        MarkConnectedBoxes(ABox, false, AColumn, AGroup);
        MarkConnectedBoxes(ABox, true, AColumn, AGroup);
    }

private:
    struct TStep {
        int Column, Box;
        bool ThroughLeft;
    };

    // A work list instead of recursion: a chain of wired terminals is as deep as it is long.
    void MarkConnectedBoxes(int ABox, bool AThroughLeftGap, int AColumn, int AGroup)
    {
        std::vector<TStep> work{{AColumn, ABox, AThroughLeftGap}};
        while (!work.empty()) {
            const TStep step = work.back();
            work.pop_back();
            // Gap g lies between columns g and g + 1. From column 1, going left uses gap 0 and
            // reaches column 0; going right uses gap 1 and reaches column 2. The outer sides have
            // no gap.
            const int gap = step.ThroughLeft ? step.Column - 1 : step.Column;
            if (gap < 0 || gap >= int(FGaps.size()))
                continue;
            const int other = step.ThroughLeft ? step.Column - 1 : step.Column + 1;
            const TGapLinks& links = FGaps[std::size_t(gap)];
            const auto& reached = step.ThroughLeft ? links.FromRight : links.FromLeft;
            for (const int box : reached.at(std::size_t(step.Box))) {
                // Boxes already in the group are not queued again, which ends the walk when the
                // wiring forms a loop.
                if (Group(other, box) == AGroup)
                    continue;
                SetGroup(other, box, AGroup);
                // Both directions are followed, also the one just come from: two boxes wired to
                // the same terminal find each other by going back through it.
                work.push_back({other, box, false});
                work.push_back({other, box, true});
            }
        }
    }

    const TCSymBoxListArray& FColumns;
    std::vector<TGapLinks> FGaps;
    // Per column: group number to the lowest box down the column recorded for it.
    std::vector<std::unordered_map<int, int>> FLast;
    std::vector<int64_t> FOverwrites;

public:
    // Boxes of a column that left one group for another so far.
    int64_t Overwrites(int c) const { return FOverwrites[std::size_t(c)]; }
};

} // namespace

TSymbolRowConfig CreateSymbolRowConfig(const plan::TConfigTerm& AConfig)
{
    TSymbolRowConfig c;
    c.PlacementMethod = AConfig.PlacementMethod;
    c.SpaceBetweenLines = AConfig.SpaceLines;
    c.SpaceLineToSymbol = AConfig.SpaceLineToSymbol;
    c.SpaceBtwSymbols = AConfig.MinSymbolSpaceTP;
    c.SpaceBtwTermRows = AConfig.SpaceBtwTermRow;
    c.TopToBottom = AConfig.TopToBottom;
    c.SpaceBtwSymbolLines = AConfig.SpaceBtwSymbolLines;
    // Fixed here, not read from AConfig.
    c.SpaceLineToOtherSymbol = 2500;
    c.EqualTermSpace = AConfig.MinTermSpace;
    c.VisibleTexts = AConfig.SymbolTextsVisible;
    c.CableLineOffset = AConfig.CableLineOffset;
    c.SpaceBtwCables = AConfig.SpaceBtwCablesTP;
    c.AllowTextManipulation = AConfig.AllowTextManipulation;
    c.NewPageOnNewTermRow = AConfig.NewPageOnNewTermRow;
    c.NewPageOnNewCable = AConfig.NewPageOnNewCable;
    c.SetPageRefDes = AConfig.SetPageRefDes;
    c.CableSpaceRefToWire = AConfig.CablespaceRefToWire;
    c.NoReferences = AConfig.NoReferences;
    // A side needs no headline when its text is empty or the plan shows only the other side.
    // Height is reserved as soon as one side needs it: with eiInternal and an empty HeadlineInt it
    // is 0, even if HeadlineExt is set.
    const bool noExt = AConfig.HeadlineExt.isEmpty() || AConfig.ExtInt == plan::eiInternal;
    const bool noInt = AConfig.HeadlineInt.isEmpty() || AConfig.ExtInt == plan::eiExternal;
    c.HeadlineHeight = noExt && noInt ? 0 : AConfig.HeadlineHeight;
    return c;
}

// The number after the column list is the position of ckTerminals in it, so the two must be
// changed together.
TColumnArrangement ColumnArrangement(plan::TExtInt AExtInt, bool AExternalOnLeft)
{
    switch (AExtInt) {
    case plan::eiBoth:
        return AExternalOnLeft ? TColumnArrangement{{ckExternal, ckTerminals, ckInternal}, 1}
                               : TColumnArrangement{{ckInternal, ckTerminals, ckExternal}, 1};
    case plan::eiExternal:
        return AExternalOnLeft ? TColumnArrangement{{ckExternal, ckTerminals}, 1}
                               : TColumnArrangement{{ckTerminals, ckExternal}, 0};
    case plan::eiInternal:
        break;
    }
    return AExternalOnLeft ? TColumnArrangement{{ckTerminals, ckInternal}, 0}
                           : TColumnArrangement{{ckInternal, ckTerminals}, 1};
}

// Gives one entry per gap between neighbouring columns, so fewer than two columns give an empty
// result.
TLineOptionsArray CreateLineOptions(const TCSymBoxListArray& AColumns,
                                    const plan::TConfigTerm& AConfig)
{
    TLineOptionsArray result;
    for (std::size_t g = 0; g + 1 < AColumns.size(); ++g) {
        TLineOptions options;
        auto either = [&](const QString& AName) {
            return AColumns[g]->Name == AName || AColumns[g + 1]->Name == AName;
        };
        if (either(ExternalName)) {
            options.ShowCables = AConfig.ShowCableSymbolExt;
            options.ShowWireNo = AConfig.ShowWireNoSymbolExt;
            if (AConfig.DottedExtLines)
                options.LineStyle = AConfig.DottedExtLinesStyle;
        }
        // Not an else: a gap between an external and an internal column takes the internal cable
        // and wire number settings but keeps the external line style.
        if (either(InternalName)) {
            options.ShowCables = AConfig.ShowCableSymbolInt;
            options.ShowWireNo = AConfig.ShowWireNoSymbolInt;
        }
        result.push_back(options);
    }
    return result;
}

// Throws on the first mismatch. A column of 3 boxes accepts the indexes 0 to 2, and -1 for an open
// end; 3 or -2 raises EListError.
void CheckSymbolRowData(const TCSymBoxListArray& ASymBoxLists,
                        const TCConnLineListArray& AConnLineLists)
{
    if (AConnLineLists.size() + 1 != ASymBoxLists.size())
        throw Exception(QStringLiteral(
            "SymbolRow-data incorrect: Number of ConnLineLists must be number of SymBoxLists - 1"));
    for (std::size_t g = 0; g < AConnLineLists.size(); ++g) {
        const TCConnLineList& lines = *AConnLineLists[g];
        for (int i = 0; i < lines.Count(); ++i) {
            for (const bool left : {true, false}) {
                const int box = lines[i]->SymBoxIndex(left);
                const TCSymBoxList& column = *ASymBoxLists[left ? g : g + 1];
                if (box != -1 && (box < 0 || box >= column.Count()))
                    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(box));
            }
        }
    }
}

// Reorders one of the two columns and keeps its symbols, its index list and the line ends on that
// side in step. The other column is only passed through. Symbols and index lists may be null.
void SortColumnByConnectionOrder(TCSymBoxList& ALeft, TCSymBoxList& ARight,
                                 plan::TKvnSymbolList* ALeftSymbols,
                                 plan::TKvnSymbolList* ARightSymbols, bool ASortRight,
                                 TCConnLineList& ALines,
                                 const std::function<void(const String&)>& AErrorLog,
                                 TIntList* ALeftIndexes, TIntList* ARightIndexes)
{
    TIntList* indexes = ASortRight ? ARightIndexes : ALeftIndexes;
    TCSymBoxList& column = ASortRight ? ARight : ALeft;
    plan::TKvnSymbolList* symbols = ASortRight ? ARightSymbols : ALeftSymbols;
    if (column.Count() <= 1)
        return;
    const TIntList order = GetColumnOrder(!ASortRight, ALines);
    // An order of the wrong length is logged and dropped before anything has moved, so column,
    // symbols and lines still match.
    if (order.Count() != column.Count()) {
        if (AErrorLog)
            AErrorLog(QStringLiteral("OrderList.Count <> SymBoxList.Count.        Left:") +
                      QStringLiteral("   ") + QStringLiteral("Right: "));
        return;
    }
    column.SortByOrderList(order);
    if (symbols)
        symbols->SortByOrderList(order);
    if (indexes)
        indexes->SortByOrderList(order);
    // order[i] is the old index of the box now at i; the lines need the inverse. With order {2, 0,
    // 1}, newIndex becomes {1, 2, 0}, so a line that pointed to box 2 now points to 0.
    std::vector<int> newIndex(std::size_t(order.Count()));
    for (int i = 0; i < order.Count(); ++i)
        newIndex[std::size_t(order[i])] = i;
    for (int i = 0; i < ALines.Count(); ++i) {
        int& box = ASortRight ? ALines[i]->SymBoxRightIndex : ALines[i]->SymBoxLeftIndex;
        if (box >= 0)
            box = newIndex.at(std::size_t(box));
    }
}

// First spreads numbers along the lines, then absorbs boxes lying between two of the same group in
// a column. A group may take over boxes of an earlier one, so the final numbers can have gaps and
// say nothing about order.
void CalcInterconnectedGroups(const TCSymBoxListArray& ASymBoxLists,
                              const TCConnLineListArray& AConnLineLists)
{
    for (TCSymBoxList* column : ASymBoxLists) {
        for (int b = 0; b < column->Count(); ++b) {
            (*column)[b]->CalcValues().ICGroupID = -1;
            (*column)[b]->CalcValues().SubICGroupID = -1;
        }
    }
    TGroupMarker marker(ASymBoxLists, AConnLineLists);
    int next = 0;
    const int columns = int(ASymBoxLists.size());
    for (int c = 0; c < columns; ++c) {
        for (int b = 0; b < ASymBoxLists[std::size_t(c)]->Count(); ++b) {
            if (marker.Group(c, b) == -1) {
                marker.SetGroup(c, b, next);
                marker.MarkInterconnectedGroup(b, c, next);
                ++next;
            } else {
                // A box numbered through a line still needs its own call, because the walk along
                // the lines does not look at FNeverAloneInGroup.
                marker.MarkInterconnectedGroup(b, c, marker.Group(c, b));
            }
        }
    }
    for (int c = 0; c < columns; ++c) {
        // How far each group is known to be closed, valid while no box changed group since: a
        // long group is then filled once, not once per box.
        struct TFilled {
            int UpTo;
            int64_t Overwrites;
        };
        std::unordered_map<int, TFilled> filled;
        for (int k = 0; k < ASymBoxLists[std::size_t(c)]->Count(); ++k) {
            const int group = marker.Group(c, k);
            // Asked again for every box, since filling can pull in boxes further down than the
            // last one known before.
            const int last = marker.LastOfGroup(c, group, k);
            int from = k + 1;
            auto it = filled.find(group);
            if (it != filled.end() && it->second.Overwrites == marker.Overwrites(c))
                from = std::max(from, it->second.UpTo + 1);
            // With groups 0, 1, 0 in a column, box 1 is moved to group 0, and whatever it is wired
            // to follows.
            for (int m = from; m <= last; ++m) {
                if (marker.Group(c, m) == group)
                    continue;
                marker.SetGroup(c, m, group);
                marker.MarkInterconnectedGroup(m, c, group);
            }
            // The count is read after filling, so the overwrites made by this fill do not
            // invalidate its own entry.
            if (last > k)
                filled[group] = {last, marker.Overwrites(c)};
        }
    }
    for (TCSymBoxList* column : ASymBoxLists) {
        for (int b = 0; b < column->Count(); ++b) {
            if ((*column)[b]->CalcValues().ICGroupID == -1)
                (*column)[b]->CalcValues().ICGroupID = next++;
        }
    }
}

void PrepareSymbolRows(const TCSymBoxListArray& ASymBoxLists, const TCSymbolColumns& ASymbolColumns,
                       const TCConnLineListArray& AConnLineLists, int ATermColumn,
                       const std::function<void(const String&)>& AErrorLog)
{
    // Tested ahead of CheckSymbolRowData, so a wrong number of lists is reported with this message
    // and not with the one there.
    if (AConnLineLists.size() + 1 != ASymBoxLists.size())
        throw Exception(QStringLiteral("Antallet af forbindelseslister skal være netop een "
                                       "mindre end antallet af SymBox-lister"));
    CheckSymbolRowData(ASymBoxLists, AConnLineLists);
    // ASymbolColumns may be shorter than the box lists; such a column is sorted without symbols.
    auto symbols = [&](std::size_t c) {
        return c < ASymbolColumns.size() ? ASymbolColumns[c] : nullptr;
    };
    // With three columns only the outer two are sorted. The middle one is shared by both line
    // lists, and each sort corrects the indexes of just one list.
    if (ASymBoxLists.size() == 3) {
        SortColumnByConnectionOrder(*ASymBoxLists[0], *ASymBoxLists[1], symbols(0), symbols(1),
                                    false, *AConnLineLists[0], AErrorLog);
        SortColumnByConnectionOrder(*ASymBoxLists[1], *ASymBoxLists[2], symbols(1), symbols(2),
                                    true, *AConnLineLists[1], AErrorLog);
    } else if (ASymBoxLists.size() == 2) {
        // Sorts the column that is not the terminal strip: the right one when ATermColumn is 0,
        // otherwise the left.
        SortColumnByConnectionOrder(*ASymBoxLists[0], *ASymBoxLists[1], symbols(0), symbols(1),
                                    ATermColumn == 0, *AConnLineLists[0], AErrorLog);
    }
    CalcInterconnectedGroups(ASymBoxLists, AConnLineLists);
    for (TCSymBoxList* column : ASymBoxLists)
        column->SetSpecialSymbols();
}

} // namespace termplan
