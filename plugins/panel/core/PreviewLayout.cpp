/*
 * Turns a tree of modules, stored parent before child, into screen coordinates and texts for
 * painting. LayoutPreviewTree gives the nodes their rectangles and lanes, and ArrangePreviewLanes
 * then shifts them sideways, so it has to run second. PreviewLines and AddedPicturePlaces read the
 * finished coordinates and are out of date after a later shift. The results live in the tree's
 * items, which the functions share. UpdateModulesBelow must run before PreviewLabelText is asked
 * for the modules below.
 */
#include "PreviewLayout.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cstdlib>

namespace panel {

namespace {

bool HasChildren(const TModuleTree& tree, int node)
{
    // In this node order a first child directly follows its parent, so looking at one neighbour is
    // enough.
    return node + 1 < tree.Count() && tree.Parent(node + 1) == node;
}

// The rectangle and both middle points must move together: PreviewLines reads the middles,
// AddedPicturePlaces the rectangle.
void ShiftItem(TItemData& item, int dx)
{
    item.FRect.Left += dx;
    item.FRect.Right += dx;
    item.FMiddleTop.X += dx;
    item.FMiddleBottom.X += dx;
}

} // namespace

void PlacePreviewNode(TModuleTree& Tree, int Node, int Lane, TScreenPoint& Position,
                      TPictureDimension Size)
{
    TItemData& item = Tree.Item(Node);
    item.FRect = {Position.X, Position.Y, Position.X + Size.PicWidth, Position.Y + Size.PicHeight};
    item.FMiddleTop = {Position.X + Size.PicWidth / 2, Position.Y};
    item.FMiddleBottom = {Position.X + Size.PicWidth / 2, Position.Y + Size.PicHeight};
    item.FPictureDimension = Size;
    item.FLane = Lane;
    item.FLevel = Tree.Level(Node);
    // The 20 pixels leave room for a horizontal connector: with a bottom at 50 the next picture
    // starts at 70, and PreviewLines puts the connector at 60.
    Position.Y += Size.PicHeight + 20;
}

// Walks the nodes in index order. A child goes below its parent in the same lane; each leaf ends a
// lane, and the next node opens a new one to the right. With a root of 100x50 and two children of
// 40x30, the first child lands at (0,70) in lane 0 and the second at (60,70) in lane 1.
void LayoutPreviewTree(TModuleTree& Tree,
                       const std::function<std::optional<TPictureDimension>(int Node)>& PictureSize)
{
    if (Tree.Count() == 0)
        return;
    const auto place = [&](int node, int lane, TScreenPoint& p) {
        if (const auto size = PictureSize(node))
            PlacePreviewNode(Tree, node, lane, p, *size);
    };
    TScreenPoint p{0, 0};
    place(0, 0, p);
    // Without this return a lone root would send the loop to node 1, which does not exist.
    if (!HasChildren(Tree, 0))
        return;
    int node = 1;
    int lane = 0;
    for (;;) {
        place(node, lane, p);
        if (node == Tree.Count() - 1)
            return;
        // Kept before the climb changes node: the next lane is measured from this last picture,
        // not from the ancestor reached.
        const int r = Tree.Item(node).FRect.Right;
        if (HasChildren(Tree, node)) {
            node += 1;
            continue;
        }
        // Climbs from a leaf until a node with a following sibling is found; that sibling is the
        // next node in index order.
        while (node != 0) {
            const int next = Tree.Sibling(node, 1);
            if (next >= 0) {
                const TItemData& item = Tree.Item(node);
                // A sibling starts level with this node, 20 pixels to the right of its picture.
                p = {item.FRect.Left + item.FPictureDimension.PicWidth + 20, item.FRect.Top};
                node = next;
                break;
            }
            const int parent = Tree.Parent(node);
            // The root is not asked for a sibling; -1 lets the climb end there.
            const int parentNext = parent > 0 ? Tree.Sibling(parent, 1) : -1;
            if (parentNext >= 0) {
                p = {r + 20, Tree.Item(parent).FRect.Top};
                node = parentNext;
                break;
            }
            // A node read without a parent climbs no further.
            node = std::max(parent, 0);
        }
        if (node == 0)
            return;
        lane += 1;
    }
}

// Works from left to right, because pushing a lane away from its left neighbour must come before
// its own widest picture is used as the centre for the others.
void ArrangePreviewLanes(TModuleTree& Tree)
{
    int lanes = -1;
    for (int i = 0; i < Tree.Count(); ++i)
        lanes = std::max(lanes, Tree.Item(i).FLane);
    for (int lane = 0; lane <= lanes; ++lane) {
        int widest = -1;
        for (int i = 0; i < Tree.Count(); ++i) {
            // The strict comparison keeps the first of several equally wide pictures as the fixed
            // one.
            if (Tree.Item(i).FLane == lane &&
                (widest < 0 || Tree.Item(i).FPictureDimension.PicWidth >
                                   Tree.Item(widest).FPictureDimension.PicWidth)) {
                widest = i;
            }
        }
        // A lane can be empty when the picture of its node had no size, as that node keeps its old
        // lane.
        if (widest < 0)
            continue;
        const TItemData& w = Tree.Item(widest);
        for (int i = 0; i < Tree.Count(); ++i) {
            TItemData& item = Tree.Item(i);
            if (item.FLane != lane || i == widest)
                continue;
            const int left =
                w.FRect.Left + (w.FPictureDimension.PicWidth - item.FPictureDimension.PicWidth) / 2;
            ShiftItem(item, left - item.FRect.Left);
            item.FMiddleTop.X = item.FMiddleBottom.X = left + item.FPictureDimension.PicWidth / 2;
        }
        // Centred pictures lie inside the widest one, so its right edge bounds the lane. Items of
        // the next lane already beyond the limit stay where they are.
        const int limit = w.FRect.Right + 20;
        for (int i = 0; i < Tree.Count(); ++i) {
            TItemData& item = Tree.Item(i);
            if (item.FLane == lane + 1 && item.FRect.Left < limit)
                ShiftItem(item, limit - item.FRect.Left);
        }
    }
}

std::vector<TPreviewLine> PreviewLines(const TModuleTree& Tree)
{
    std::vector<TPreviewLine> lines;
    // Height of the horizontal connector above each level, indexed by level. The first descent to
    // a level sets it and later branches reuse it; entry 0 only fills the root's place.
    std::vector<int> levelY{0};
    for (int i = 0; i + 1 < Tree.Count(); ++i) {
        const TItemData& a = Tree.Item(i);
        const TItemData& b = Tree.Item(i + 1);
        const int level = b.FLevel;
        if (a.FLane == b.FLane) {
            lines.push_back({a.FMiddleBottom, b.FMiddleTop});
            if (level >= static_cast<int>(levelY.size()))
                levelY.push_back(a.FMiddleBottom.Y + (b.FMiddleTop.Y - a.FMiddleBottom.Y) / 2);
            continue;
        }
        // The tree order always gives these levels a height; a hand-made file may not.
        if (level < 0 || level >= static_cast<int>(levelY.size()))
            continue;
        const TScreenPoint corner{b.FMiddleTop.X, levelY[level]};
        // Neighbours on one level are siblings, so the horizontal line runs back from b to a.
        if (a.FLevel == b.FLevel) {
            lines.push_back({corner, b.FMiddleTop});
            lines.push_back({corner, {std::min(a.FMiddleTop.X, b.FMiddleTop.X), levelY[level]}});
            continue;
        }
        // Here a is the end of a deeper branch, so b is joined to its own previous sibling
        // instead. For a root with children A and B, where A has child C, the pair C, B draws the
        // line from B to A.
        const int previous = Tree.Sibling(i + 1, -1);
        if (previous < 0)
            continue;
        lines.push_back({b.FMiddleTop, corner});
        lines.push_back({corner, {Tree.Item(previous).FMiddleTop.X, levelY[level]}});
    }
    return lines;
}

TScreenRect PreviewLineRect(const TPreviewLine& Line)
{
    const TScreenPoint& p1 = Line.Point1;
    const TScreenPoint& p2 = Line.Point2;
    // Only equal X values make a vertical line; otherwise the height of the first point is used.
    // From (50,60) to (20,60) gives left 20, top 60, right 50, bottom 61.
    if (p1.X == p2.X) {
        const int top = std::min(p1.Y, p2.Y);
        return {p1.X, top, p1.X + 1, top + std::abs(p1.Y - p2.Y)};
    }
    const int left = std::min(p1.X, p2.X);
    return {left, p1.Y, left + std::abs(p1.X - p2.X), p1.Y + 1};
}

void ClearInnerAddedPictures(TModuleTree& Tree)
{
    // Starts at 1, so the root keeps its added picture; AddedPicturePlaces skips the root as well.
    for (int i = 1; i < Tree.Count(); ++i) {
        if (HasChildren(Tree, i))
            Tree.Item(i).FAddedPicture.clear();
    }
}

std::vector<TAddedPicturePlace> AddedPicturePlaces(const TModuleTree& Tree)
{
    int bottom = 0;
    // Leaves without an added picture count too, so that the row of pictures clears the whole
    // tree.
    for (int i = 1; i < Tree.Count(); ++i) {
        if (!HasChildren(Tree, i))
            bottom = std::max(bottom, Tree.Item(i).FRect.Bottom);
    }
    bottom += 100;
    std::vector<TAddedPicturePlace> places;
    for (int i = 1; i < Tree.Count(); ++i) {
        const TItemData& item = Tree.Item(i);
        if (HasChildren(Tree, i) || item.FAddedPicture.isEmpty())
            continue;
        // Centred under the leaf: edges 0 and 40 give left 8 and middle 20. If its bottom at 100
        // is the lowest, the picture spans 200 to 224 and the leader 110 to 190.
        const int left =
            item.FRect.Left + (item.FRect.Right - item.FRect.Left) / 2 - AddedPictureSize / 2;
        const int middle = left + AddedPictureSize / 2;
        places.push_back({i,
                          {left, bottom, left + AddedPictureSize, bottom + AddedPictureSize},
                          {middle, item.FRect.Bottom + 10, middle + 1, bottom - 10}});
    }
    return places;
}

String PreviewLabelText(const TItemData& Item, TPreviewLabel Kind, const String& PhaseLetter)
{
    String text;
    switch (Kind) {
    case TPreviewLabel::Amps:
        if (!Item.F2Article.isEmpty()) {
            text = Item.F2OrgAmp != Item.F2Amp ? Item.F2OrgAmp + u'/' + Item.F2Amp : Item.F2Amp;
        } else {
            text = Item.FORGRefAmps != Item.FRefAmps ? Item.FORGRefAmps + u'/' + Item.FRefAmps
                                                     : Item.FRefAmps;
            // Without a second article only the part after the first slash is shown: "63" and "40"
            // join to "63/40" and leave "40". A slash at the very end is kept with its text.
            const auto slash = text.indexOf(u'/');
            if (slash >= 0 && slash + 1 < text.size())
                text = text.mid(slash + 1);
        }
        break;
    case TPreviewLabel::Phases: {
        // Only what follows the first "**" is shown; without that mark the letter stands alone.
        const auto at = Item.FPhasesSetup.indexOf(QStringLiteral("**"));
        text = PhaseLetter + (at >= 0 ? Item.FPhasesSetup.mid(at + 2) : String());
        break;
    }
    case TPreviewLabel::ModulesBelow:
        text = FloatToStr(Item.FModulesBelow);
        break;
    case TPreviewLabel::Names:
        text = Item.FSymbolName;
        break;
    }
    return text.remove(u' ');
}

void UpdateModulesBelow(TModuleTree& Tree)
{
    // One pass from the end: each node's sum is complete before its parent takes it.
    std::vector<int> sums(Tree.Count(), 0);
    for (int i = Tree.Count() - 1; i >= 0; --i) {
        sums[i] += Tree.Item(i).FModuleWidth;
        // Widths are in half modules and an odd half is dropped here: 3 gives 1. The parent
        // receives the undivided sum, so two such children still add 6 halves, or 3 modules.
        Tree.Item(i).FModulesBelow = sums[i] / 2;
        if (Tree.Parent(i) >= 0)
            sums[Tree.Parent(i)] += sums[i];
    }
}

TModuleCounts ModuleCounts(const TPanelProject& Project)
{
    int total = 0;
    int placed = 0;
    for (int i = 1; i < Project.Tree.Count(); ++i) {
        const TItemData& item = Project.Tree.Item(i);
        total += item.FModuleWidth;
        if (item.FPlaceStatus == TPlaceStatus::ps_Panel)
            placed += item.FModuleWidth;
    }
    for (const TExtraLine& line : Project.Extras) {
        total += line.Extra.ExtraModuleWidth;
        if (line.Extra.ExtraPlaceStatus == TExtraStatus::es_Placed)
            placed += line.Extra.ExtraModuleWidth;
    }
    // Counted in whole halves until this point, so 3 halves give exactly 1.5.
    return {total / 2.0, placed / 2.0, (total - placed) / 2.0};
}

} // namespace panel
