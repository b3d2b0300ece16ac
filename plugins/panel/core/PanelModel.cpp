/*
 * Builds and rearranges the in-memory project: a module tree held as one flat list, panels with a
 * grid of places, and a list of extras. Tree order, parent indices and levels depend on one
 * another, so adding, deleting, moving and swapping all renumber parents, the last two through one
 * shared rebuild. Places refer to modules by handle rather than by tree index, which is why
 * renumbering the tree leaves the panels untouched. Freeing a subtree's places reads the handles
 * from the tree, so it has to run before those nodes are deleted.
 */
#include "PanelModel.h"

#include <algorithm>
#include <cmath>

namespace panel {

void SplitAmps(const String& Amps, String& OrgAmps, String& RefAmps, bool LimitToOrg)
{
    // A single current serves as both values, so callers need not treat a text without a slash
    // separately.
    if (!Amps.contains(u'/')) {
        OrgAmps = Amps;
        RefAmps = Amps;
        return;
    }
    OrgAmps = AmpsPart(Amps, 0);
    RefAmps = AmpsPart(Amps, 1);
    // The texts are compared as numbers, since as strings "100" would sort before "63". With the
    // limit on, "63/80" gives 63 for both, while "63/50" keeps 50.
    if (LimitToOrg && DecimalTextToFloat(RefAmps) > DecimalTextToFloat(OrgAmps))
        RefAmps = OrgAmps;
}

TItemData::TItemData(const TArgs& a)
    : FHandle(a.Handle), FArticle(a.Article), FDescription(a.Description),
      FPictureFileName(a.PictureFileName), FPictureDimension(a.PictureDimension), FRect(a.Rect),
      FPlaceStatus(a.PlaceStatus), FModuleWidth(a.ModuleWidth), FPhasesSetup(a.PhaseStr),
      FCalcCode(a.CalcCode1), F2CalcCode(a.CalcCode2), FCompType(a.CompType),
      F2Article(a.The2Article), F2TypeDesc(a.The2TypeDesc), FAddedPicture(a.AddedPic),
      FCompFunktionText(a.AddedCompFunktionText), FSymbolName(a.SymbolName)
{
    // Both pairs are stored already split and capped; the untouched "given/reduced" text is not
    // kept in the item.
    SplitAmps(a.Amps, FORGRefAmps, FRefAmps, true);
    SplitAmps(a.The2Amp, F2OrgAmp, F2Amp, true);
}

// Example: a module of 3 places from place 4 gives Left at 4, Middles at 5 and Right at 6. Width 1
// is tested first because its single place is both ends. Every other p ends up as Middles, even
// one outside the module, so the caller must keep p in range.
TModulePlacesStatus PlaceStatusAt(int Width, int First, int p)
{
    if (Width == 1)
        return TModulePlacesStatus::MPS_Both;
    if (p == First)
        return TModulePlacesStatus::MPS_Left;
    if (p == First + Width - 1)
        return TModulePlacesStatus::MPS_Right;
    return TModulePlacesStatus::MPS_Middles;
}

TMyPanel::TMyPanel(const TArgs& a, const String& rowsFieldName,
                   const std::function<String(int)>& text,
                   const std::function<void(const String&)>& report)
    : FPanelDescription(a.PanelType.trimmed() + QStringLiteral(", ") +
                        a.PanelDescription.trimmed()),
      FType(a.Type), FDescription(a.PanelDescription), FEan(a.Ean), FManufactor(a.Manufactor),
      FPanelNameInTab(a.PanelTabName), FPanelType(a.PanelType)
{
    // Without a report callback the text lookup is not called either, so both may be left empty
    // when the messages are not wanted.
    const auto badRows = [&] {
        if (report)
            report(text(329) + rowsFieldName + QStringLiteral("\r\n\r\n") + text(330) +
                   a.NumberOfRows);
    };
    int rows = 0;
    const String& rowText = a.NumberOfRows;
    if (IsIntegerText(rowText, false)) {
        rows = rowText.toInt();
        // A negative count cannot size the rails: no rows, and the user is told.
        if (rows < 0) {
            rows = 0;
            badRows();
        }
    } else if (rowText.contains(u':')) {
        // Text of the form "rows:columns": "3:2" gives 3 rows and sets the columns to 2. A second
        // part that is not an integer leaves the columns at their default of 1.
        const int colon = rowText.indexOf(u':');
        const String before = rowText.left(colon);
        if (IsIntegerText(before, false)) {
            rows = std::max(0, before.toInt());
            const String after = rowText.mid(colon + 1);
            if (IsIntegerText(after, false))
                FColumnsOfRows = after.toInt();
        }
    } else
        badRows();
    FNumberOfRows = rows;

    // An integer is the capacity of the whole panel and is shared among the rows by integer
    // division: 40 modules on 3 rows give 13 per row, the remainder being dropped. The test for
    // rows above zero prevents a division by zero.
    if (IsIntegerText(a.ModulesPossibleInPanel, false)) {
        FModulesPossibleInPanel = a.ModulesPossibleInPanel.toInt();
        FModulesPossibleOnEachRow =
            rows > 0 ? static_cast<double>(a.ModulesPossibleInPanel.toInt() / rows) : 0;
    } else {
        // A text that is not an integer is taken as the capacity of one row as it stands, without
        // dividing by the rows.
        FModulesPossibleInPanel = DecimalTextToFloat(a.ModulesPossibleInPanel);
        FModulesPossibleOnEachRow = FModulesPossibleInPanel;
    }

    // Two places per module, cut to a whole number: 12.5 modules give 25 places. The clamp keeps a
    // negative capacity from becoming a huge vector size.
    const int places = std::max(0, static_cast<int>(std::trunc(FModulesPossibleOnEachRow * 2)));
    FModulePlaces.assign(rows, std::vector<TModulePlaces>(places));
}

void TMyPanel::ClearModulePlace(int Row, int Place)
{
    // Both lookups are bounds-checked and throw on a row or place outside the grid.
    TModulePlaces& p = FModulePlaces.at(Row).at(Place);
    p.Used = false;
    p.Article.clear();
    p.SecondArticle.clear();
    p.PicShown.clear();
    p.FHandle = 0;
    p.Status = TModulePlacesStatus::MPS_None;
    p.ModLength = 0;
}

// Scans the whole grid, since a module covers several places and nothing records where they are.
void TMyPanel::FreePlacesOf(int Handle)
{
    for (int r = 0; r < static_cast<int>(FModulePlaces.size()); ++r)
        for (int c = 0; c < static_cast<int>(FModulePlaces[r].size()); ++c)
            if (FModulePlaces[r][c].FHandle == Handle)
                ClearModulePlace(r, c);
}

void TModuleTree::Reset(const String& powerInPicture)
{
    Clear();
    TItemData::TArgs a;
    // The root's handle is 0, the same value a free place carries. IndexOfHandle starts at node 1,
    // so looking up 0 does not return the root.
    a.Handle = 0;
    a.Article = QStringLiteral("NO_VALUE");
    a.Description = QStringLiteral("Start");
    a.PictureFileName = powerInPicture;
    a.ModuleWidth = 1;
    a.PhaseStr = QStringLiteral("ALL*123N**123N");
    a.Amps = QStringLiteral("2147483647");
    FNodes.push_back({-1, 0, std::make_unique<TItemData>(a)});
}

int TModuleTree::AddChild(int parent, std::unique_ptr<TItemData> item)
{
    // An invalid parent makes a new top-level node at the very end, where no existing index
    // shifts.
    if (parent < 0 || parent >= Count()) {
        FNodes.push_back({-1, 0, std::move(item)});
        return Count() - 1;
    }
    // Inserting right behind the parent's subtree makes the item its last child and keeps the
    // order depth-first. The parent lies before this position, so its own index stays valid.
    const int at = SubtreeEnd(parent);
    const int level = FNodes[parent].Level + 1;
    // Nodes from the insertion point on move up by one, so parent indices pointing there must
    // follow. This runs before the insert, so the new node's own parent is not touched.
    for (TNode& n : FNodes)
        if (n.Parent >= at)
            ++n.Parent;
    FNodes.insert(FNodes.begin() + at, TNode{parent, level, std::move(item)});
    return at;
}

// The subtree is one contiguous block, so a single erase removes it. Remaining parents before the
// block keep their index and those behind it drop by the block's length; none can point into it.
// Indices a caller holds beyond the block are stale afterwards.
void TModuleTree::Delete(int index)
{
    const int end = SubtreeEnd(index);
    const int removed = end - index;
    FNodes.erase(FNodes.begin() + index, FNodes.begin() + end);
    for (TNode& n : FNodes)
        if (n.Parent >= end)
            n.Parent -= removed;
}

// Order must name each old index at most once and put every parent ahead of its children, because
// a level is computed from the parent's already rebuilt node. Items are moved out of the old list,
// so an index left out loses its item and maps to -1.
std::vector<int> TModuleTree::Reorder(const std::vector<int>& order, int reparented, int newParent)
{
    std::vector<int> newIndex(FNodes.size(), -1);
    for (int i = 0; i < static_cast<int>(order.size()); ++i)
        newIndex[order[i]] = i;
    std::vector<TNode> nodes;
    nodes.reserve(FNodes.size());
    for (const int old : order) {
        // The parent is still an old index here and is translated afterwards. Passing -1 as
        // reparented matches no node, which gives a pure reordering.
        const int oldParent = old == reparented ? newParent : FNodes[old].Parent;
        const int parent = oldParent < 0 ? -1 : newIndex[oldParent];
        const int level = parent < 0 ? 0 : nodes[parent].Level + 1;
        nodes.push_back({parent, level, std::move(FNodes[old].Item)});
    }
    FNodes = std::move(nodes);
    return newIndex;
}

// Example: root 0, A 1, A's child B 2, C 3. Moving A below C leaves 0 and 3 as the rest, inserts
// behind C and gives the order 0, 3, 1, 2, so A's new index is 2. If target already is the parent,
// the node becomes its last child.
bool TModuleTree::MoveSubtree(int node, int target, int* newIndex)
{
    if (node <= 0 || node >= Count() || target < 0 || target >= Count() || node == target ||
        IsDescendant(target, node))
        return false;
    const int end = SubtreeEnd(node);
    std::vector<int> rest;
    for (int i = 0; i < Count(); ++i)
        if (i < node || i >= end)
            rest.push_back(i);
    // Ends one past the last remaining node of the target's subtree. The tree is still unchanged
    // here, so the ancestor tests work on old indices.
    int at = 0;
    for (int p = 0; p < static_cast<int>(rest.size()); ++p)
        if (rest[p] == target || IsDescendant(rest[p], target))
            at = p + 1;
    std::vector<int> order(rest.begin(), rest.begin() + at);
    for (int i = node; i < end; ++i)
        order.push_back(i);
    order.insert(order.end(), rest.begin() + at, rest.end());
    const std::vector<int> moved = Reorder(order, node, target);
    if (newIndex)
        *newIndex = moved[node];
    return true;
}

int TModuleTree::Sibling(int node, int direction) const
{
    if (node <= 0 || node >= Count())
        return -1;
    const int parent = Parent(node);
    if (direction > 0) {
        // In depth-first order the node behind the subtree is either the next sibling or belongs
        // to a higher branch; the parent comparison tells them apart.
        const int next = SubtreeEnd(node);
        return next < Count() && Parent(next) == parent ? next : -1;
    }
    // Walking back passes the descendants of the previous sibling, whose parents differ, until the
    // sibling itself is reached.
    for (int j = node - 1; j > parent; --j)
        if (Parent(j) == parent)
            return j;
    return -1;
}

int TModuleTree::SwapWithSibling(int node, int direction)
{
    const int other = Sibling(node, direction);
    if (other < 0)
        return -1;
    // The later of the two moves to stand just before the earlier; siblings are adjacent.
    const int first = std::min(node, other), second = std::max(node, other);
    const int secondEnd = SubtreeEnd(second);
    // As the siblings are adjacent, the range from first up to second is exactly the first one's
    // subtree. With first 1, second 3 and its end 4, the order becomes 0, 3, 1, 2 and then the
    // rest.
    std::vector<int> order;
    for (int i = 0; i < first; ++i)
        order.push_back(i);
    for (int i = second; i < secondEnd; ++i)
        order.push_back(i);
    for (int i = first; i < second; ++i)
        order.push_back(i);
    for (int i = secondEnd; i < Count(); ++i)
        order.push_back(i);
    return Reorder(order, -1, -1)[node];
}

// Climbs the parent chain, so a node does not count as its own descendant.
bool TModuleTree::IsDescendant(int node, int ancestor) const
{
    for (int p = Parent(node); p >= 0; p = Parent(p))
        if (p == ancestor)
            return true;
    return false;
}

// Relies on depth-first order: the subtree ends at the first node that is not deeper than its
// root. A leaf gives index + 1.
int TModuleTree::SubtreeEnd(int index) const
{
    int i = index + 1;
    while (i < Count() && FNodes[i].Level > FNodes[index].Level)
        ++i;
    return i;
}

int TModuleTree::SubtreeModuleWidth(int index) const
{
    int sum = 0;
    for (int i = index; i < SubtreeEnd(index); ++i)
        sum += FNodes[i].Item->FModuleWidth;
    return sum;
}

int TModuleTree::IndexOfHandle(int handle) const
{
    for (int i = 1; i < Count(); ++i)
        if (FNodes[i].Item->FHandle == handle)
            return i;
    return -1;
}

bool TModuleTree::IsTopLevelModule(int handle) const
{
    const int i = IndexOfHandle(handle);
    return i > 0 && FNodes[i].Level == 1;
}

int TModuleTree::NodeAtPoint(int x, int y) const
{
    for (int i = 0; i < Count(); ++i)
        if (PointInRect(x, y, FNodes[i].Item->FRect))
            return i;
    return -1;
}

// Among all touched pictures the topmost wins, then the leftmost; on a full tie the earlier node
// stays.
int TModuleTree::DropTargetNode(const TScreenRect& rect, int dragged) const
{
    int best = -1;
    for (int i = 0; i < Count(); ++i) {
        const TScreenRect& r = FNodes[i].Item->FRect;
        if (!RectsIntersectWithMargin(r, rect, 0))
            continue;
        if (best < 0)
            best = i;
        else {
            const TScreenRect& b = FNodes[best].Item->FRect;
            if (r.Top < b.Top || (r.Top == b.Top && r.Left < b.Left))
                best = i;
        }
    }
    // The dragged node may be returned itself, whereas a hit on one of its descendants becomes -1,
    // because a node cannot move into its own subtree.
    if (best < 0 || dragged < 0 || best == dragged)
        return best;
    return IsDescendant(best, dragged) ? -1 : best;
}

bool TModuleTree::operator==(const TModuleTree& other) const
{
    if (Count() != other.Count())
        return false;
    // Items are compared through their pointers by value; comparing the unique_ptrs would only
    // tell whether they are the same objects. Screen rectangles and other display fields count
    // too.
    for (int i = 0; i < Count(); ++i)
        if (FNodes[i].Parent != other.FNodes[i].Parent ||
            FNodes[i].Level != other.FNodes[i].Level || !(*FNodes[i].Item == *other.FNodes[i].Item))
            return false;
    return true;
}

// With "3:17" and "5:17" the handle "17" gives 5. A matching line whose index is not a number is
// passed over and keeps the earlier result.
int NodeIndexByHandle(const String& handle, const QStringList& lines)
{
    int found = -1;
    for (const String& line : lines) {
        const int colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        if (line.mid(colon + 1) == handle) {
            bool ok = false;
            const int index = line.left(colon).toInt(&ok);
            if (ok)
                found = index;
        }
    }
    return found;
}

const std::array<String, TechDataCount>& TechDataKeys()
{
    // A key's position must match its value's position in TechData. Dropping a name would still
    // compile and leave an empty key at the end.
    static const std::array<String, TechDataCount> keys = {QStringLiteral("ProductId"),
                                                           QStringLiteral("Manufacture"),
                                                           QStringLiteral("ManAddress"),
                                                           QStringLiteral("ManPostCodeCity"),
                                                           QStringLiteral("ManPhone"),
                                                           QStringLiteral("Norm"),
                                                           QStringLiteral("IntDivision"),
                                                           QStringLiteral("PollutionClass"),
                                                           QStringLiteral("EMC"),
                                                           QStringLiteral("InsVoltage"),
                                                           QStringLiteral("NetworkSystem"),
                                                           QStringLiteral("OperatingVoltage"),
                                                           QStringLiteral("PeakWithstandCurrent"),
                                                           QStringLiteral("ProPanel"),
                                                           QStringLiteral("ProOutgoing"),
                                                           QStringLiteral("RatedImpulseVoltage"),
                                                           QStringLiteral("MaxShortCircuitCurrent"),
                                                           QStringLiteral("MinShortCircuitCurrent"),
                                                           QStringLiteral("MaxMainBreakerCurrent")};
    return keys;
}

TPanelProject::TPanelProject()
{
    Tree.Reset(String());
}

bool TPanelProject::IsEmpty() const
{
    // Changed options, project data or technical data do not count as content.
    return Tree.Count() <= 1 && Panels.empty() && Extras.empty();
}

void TPanelProject::Clear(const String& powerInPicture)
{
    Tree.Reset(powerInPicture);
    // Destroys the panels, so pointers to them held elsewhere become invalid.
    Panels.clear();
    Extras.clear();
    Options = TExportOptions();
    ProjectData = {};
    TechData = {};
    SelectedPanel = 0;
}

void TPanelProject::FreePlacesOfSubtree(int index)
{
    // Starts behind index, so the node's own places stay occupied.
    for (int i = index + 1; i < Tree.SubtreeEnd(index); ++i)
        for (auto& p : Panels)
            p->FreePlacesOf(Tree.Item(i).FHandle);
}

bool TPanelProject::AllPlaced() const
{
    // Skips the root, which does not sit on a rail. A project with neither modules nor extras
    // counts as fully placed.
    for (int i = 1; i < Tree.Count(); ++i)
        if (Tree.Item(i).FPlaceStatus != TPlaceStatus::ps_Panel)
            return false;
    return std::all_of(Extras.begin(), Extras.end(), [](const TExtraLine& e) {
        return e.Extra.ExtraPlaceStatus == TExtraStatus::es_Placed;
    });
}

void InitTrigConstants(TGlobalAccess& a)
{
    // The radian values as the earlier versions rounded them.
    a.MathSinDegToRadMinus30 = std::sin(-0.5235988);
    a.MathSinDegToRad0 = std::sin(0.0);
    // The rounded angle makes this about 0.50000002 rather than exactly 0.5, so results should not
    // be compared for exact equality.
    a.MathSinDegToRad30 = std::sin(0.5235988);
    a.MathSinDegToRad120 = std::sin(2.0943952);
    a.MathSinDegToRad240 = std::sin(4.1887903);
    a.MathCosDegToRadMinus30 = std::cos(-0.5235988);
    a.MathCosDegToRad0 = std::cos(0.0);
    a.MathCosDegToRad30 = std::cos(0.5235988);
    a.MathCosDegToRad120 = std::cos(2.0943952);
    a.MathCosDegToRad240 = std::cos(4.1887903);
    a.NotDecimalSep = ForeignDecimalSeparator();
}

} // namespace panel
