/*
 * Calculations for the generated pages, working only on their arguments and keeping no state
 * between calls. For the function list, CompFuncListLayout fixes the places and the row capacity,
 * CompFuncListPages turns a capacity into a page count, and CompFuncListSource uses both to weigh
 * two pages through LesserPage. On the dissipation page a row capacity likewise leads to the page
 * starts. Computed label places go through Snapped, so they lie on the grid; the fixed sheet
 * places do not. The last functions build the texts for the single-line lists.
 */
#include "PanelPages.h"

#include "PanelText.h"

#include "platform/rtl/SysUtils.h"

#include "platform/rtl/Classes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace panel {

namespace {

// SnapPointToGrid changes its point in place; the local copy lets callers snap inside an
// expression.
TPoint3D Snapped(int x, int y, int z, int snap)
{
    TPoint3D p = MakePoint3D(x, y, z);
    SnapPointToGrid(snap, p);
    return p;
}

} // namespace

TPageBox InsideFrame(const TPageBox& area)
{
    constexpr int Margin = 25000;
    // Both directions must survive the margins: a page 300000 wide but 40000 high would get Top
    // 15000 under Bottom 25000, so the whole area comes back, without margins at the sides either.
    TPageBox b{area.Left + Margin, area.Bottom + Margin, area.Right - Margin, area.Top - Margin};
    // A page too small for the margins keeps its area.
    return b.Right > b.Left && b.Top > b.Bottom ? b : area;
}

int LesserPage(int needFirst, int needSecond, const TPageBox& first, const TPageBox& second)
{
    if (needFirst != needSecond)
        return needFirst < needSecond ? 0 : 1;
    // Multiplied as double because a sheet of 297000 by 210000 already exceeds the int range.
    const auto area = [](const TPageBox& b) {
        return double(b.Right - b.Left) * double(b.Top - b.Bottom);
    };
    if (area(first) != area(second))
        return area(first) < area(second) ? 0 : 1;
    return -1;
}

TPageBox MultiplyByInverseScale(const TPageBox& box, double scale)
{
    if (scale == 0)
        return box;
    const int n = static_cast<int>(std::lround(1.0 / scale));
    return {box.Left * n, box.Bottom * n, box.Right * n, box.Top * n};
}

// With a distance of 5000 and a box from 0 to 200000, the title lies at 190000, the header at
// 180000 and the first row at 175000. The lowest row allowed is 10000, so 165000 / 5000 + 1 = 34
// rows fit.
TCompFuncListLayout CompFuncListLayout(const TPageBox& box, const TConfigOption& options)
{
    const int d = options.CompFuncListDrawYDistance;
    TCompFuncListLayout layout;
    layout.NameX = box.Left + options.CompFuncListStartXName;
    layout.FuncX = box.Left + options.CompFuncListStartXFunction;
    layout.TitleY = box.Top - 10000;
    // The title's own line and an empty one.
    layout.HeaderY = layout.TitleY - 2 * d;
    layout.FirstRowY = layout.HeaderY - d;
    const int lowest = box.Bottom + 2 * d;
    if (d > 0 && layout.FirstRowY >= lowest)
        layout.RowsPerPage = (layout.FirstRowY - lowest) / d + 1;
    return layout;
}

int CompFuncListPages(int rows, int rowsPerPage)
{
    if (rowsPerPage <= 0)
        return 0;
    // Rounds up: 35 rows at 34 a page give 68 / 34 = 2. No rows give 0, raised to 1, so an empty
    // list still has its page.
    return std::max(1, (rows + rowsPerPage - 1) / rowsPerPage);
}

int CompFuncListSource(int rows, const TPageBox& first, const TPageBox& second,
                       const TConfigOption& options)
{
    const auto pages = [&](const TPageBox& b) {
        const int n = CompFuncListPages(rows, CompFuncListLayout(b, options).RowsPerPage);
        // A page that holds no row counts as the largest int and loses to one that does; if
        // neither holds a row, the areas decide.
        return n > 0 ? n : std::numeric_limits<int>::max();
    };
    const int lesser = LesserPage(pages(first), pages(second), first, second);
    if (lesser >= 0)
        return lesser;
    return first.Top - first.Bottom > second.Top - second.Bottom ? 0 : 1;
}

std::vector<TCompFuncRow> CompFuncListRows(const TPanelProject& project)
{
    std::vector<TCompFuncRow> rows;
    for (int i = 1; i < project.Tree.Count(); ++i)
        rows.push_back({project.Tree.Item(i).FSymbolName, project.Tree.Item(i).FCompFunktionText});
    for (const TExtraLine& line : project.Extras)
        rows.push_back({line.Extra.ExtraSymbolName, line.Extra.ExtraCompFuncList});
    return rows;
}

String FitTextToLimit(const String& text, int limit,
                      const std::function<int(const String&)>& rightEdge)
{
    String s = text;
    // The first round drops four characters and adds three dots, later rounds drop the dots and
    // one character more: ABCDEFGH, ABCD..., ABC.... The size test ends the loop even if the text
    // is still too wide.
    while (rightEdge(s) > limit && s.size() >= 5)
        s = s.left(s.size() - 4) + QStringLiteral("...");
    return s;
}

int DissipationFontWidth(int fontWidth, int fontHeight)
{
    // The division comes first, so a height of 10 gives 3 * 2 = 6.
    return fontWidth == 0 ? fontHeight / 3 * 2 : fontWidth;
}

int DissipationCut(int overflow, int fontWidth)
{
    // A font narrower than four units would divide by zero; one step of 500 stands for it.
    const int unit = std::max(500, fontWidth / 4 * 500);
    // A font width of 10 makes unit 1000, and an overflow of 2500 then gives 2 + 2 = 4 characters.
    return overflow / unit + 2;
}

void CutColumnTexts(QStringList& texts, int cut)
{
    qsizetype longest = 0;
    for (const String& t : texts)
        longest = std::max(longest, t.size());
    // Measured on the longest text: with 10 characters and a cut of 3, 7 are kept. A text of 4
    // stays whole but still gets the dot.
    const qsizetype keep = std::max<qsizetype>(0, longest - cut);
    for (String& t : texts)
        t = t.left(keep) + u'.';
}

int DissipationRowsPerPage(int rowCount, int top, int bottom, int yDistance)
{
    // With top 200000, bottom 0 and a distance of 5000, row 31 lies at 12000 and row 32 at 7000,
    // inside the 10000 margin, so the result is 29.
    for (int r = 0; r < rowCount; ++r) {
        const int y = -38000 + yDistance - r * yDistance;
        if (y + top < bottom + 10000)
            return r - 3;
    }
    return rowCount;
}

std::vector<int> DissipationPageStarts(int tableRows, int rowsPerPage)
{
    std::vector<int> starts{1};
    // A capacity of 0 would never reduce remaining, and the loop below would not end.
    if (rowsPerPage <= 0)
        return starts;
    int remaining = tableRows;
    // The spare row avoids a last page with a single row: 21 rows at 10 a page give {1, 11}, the
    // second page taking 11, while 25 give {1, 11, 21}.
    while (remaining > rowsPerPage + 1) {
        starts.push_back(starts.back() + rowsPerPage);
        remaining -= rowsPerPage;
    }
    return starts;
}

std::vector<TDissipationRule> DissipationRules(int k, int yDistance, bool lastPage)
{
    std::vector<TDissipationRule> rules;
    // A page with k rows gets k + 2 rules. For k = 3 and a distance of 5000 they run from -34600
    // to -54600; the bottom one is thick only where the table ends.
    for (int i = 0; i <= k + 1; ++i) {
        const bool thick = i <= 1 || (lastPage && i == k + 1);
        rules.push_back({-38000 - i * yDistance + yDistance / 2 + 900, thick});
    }
    return rules;
}

int CELabelsPerPage(const TPageBox& box, int snap, int w, int h)
{
    // One snap stays free at either end and one goes with each label: 200000 wide, snap 1000 and w
    // 48000 give 198000 / 49000 = 4 columns.
    const TPoint3D lb = Snapped(box.Left, box.Bottom, 0, snap);
    const TPoint3D rt = Snapped(box.Right, box.Top, 0, snap);
    if (snap + w <= 0 || snap + h <= 0)
        return 0;
    // A label larger than the page gives no column or row, never a product of two negatives.
    const int columns = std::max(0, (rt.X - 2 * snap - lb.X) / (snap + w));
    const int rows = std::max(0, (rt.Y - 2 * snap - lb.Y) / (snap + h));
    return columns * rows;
}

int CELabelExtraPages(int n, int k)
{
    k = std::max(1, k);
    // The first page is not counted: 8 labels at 8 a page give 0, and 9 give 16 / 8 - 1 = 1.
    return n >= k ? (n + k - 1) / k - 1 : 0;
}

bool CELabelSheetPositions(int sheet, std::array<TPoint3D, 8>& positions)
{
    static const int ys1[4] = {226500, 159000, 91500, 24000};
    static const int ys2[4] = {237500, 165000, 92500, 20000};
    if (sheet != 1 && sheet != 2)
        return false;
    const int* ys = sheet == 1 ? ys1 : ys2;
    // Places 0 to 3 run down the left column, 4 to 7 down the right one.
    for (int i = 0; i < 4; ++i) {
        positions[i] = MakePoint3D(20000, ys[i], 0);
        positions[i + 4] = MakePoint3D(120000, ys[i], 0);
    }
    return true;
}

TPoint3D CentreCELabelPosition(const TDrawRect& area, const TPoint3D& position, const TPageBox& box,
                               int snap)
{
    const int rightGap = box.Right - area.Right, leftGap = area.Left - box.Left;
    const int topGap = box.Top - area.Top, bottomGap = area.Bottom - box.Bottom;
    // Half the difference evens the gaps: 40000 at the right and 10000 at the left move the label
    // by 15000, leaving 25000 on both sides before snapping.
    return Snapped(position.X + (rightGap - leftGap) / 2, position.Y + (topGap - bottomGap) / 2,
                   position.Z, snap);
}

std::vector<TPoint3D> SmallCELabelPositions(int n, const TPoint3D& p0, int w, int h, int snap)
{
    auto at = [&](int dx, int dy) { return Snapped(p0.X + dx, p0.Y + dy, p0.Z, snap); };
    switch (n) {
    case 2:
        return {at(0, h / 2 + snap), at(0, -(h / 2 + snap))};
    case 3:
        return {at(0, h + snap), at(0, 0), at(0, -(h + snap))};
    case 4: {
        const int dx = w / 2 + snap, dy = h / 2 + snap;
        return {at(-dx, dy), at(-dx, -dy), at(dx, dy), at(dx, -dy)};
    }
    default:
        return {};
    }
}

std::vector<TPoint3D> CELabelGridPositions(const TDrawRect& area, const TPoint3D& position,
                                           const TPageBox& box, int w, int h, int snap)
{
    std::vector<TPoint3D> positions;
    // With a step of zero or less the loops below would never reach their ends.
    if (w + snap <= 0 || h + snap <= 0)
        return positions;
    const int dx = position.X - area.Left, dy = position.Y - area.Bottom;
    const TPoint3D lb = Snapped(box.Left, box.Bottom, 0, snap);
    const TPoint3D rt = Snapped(box.Right, box.Top, 0, snap);
    const int x0 = lb.X + snap + dx, yLow = lb.Y + snap, xHigh = rt.X - snap - w;
    int y = rt.Y - snap - h - dy;
    while (yLow < y) {
        int x = x0 + dx;
        while (x < xHigh) {
            // The snapped values go back into x and y, so the next step starts from the stored
            // point.
            const TPoint3D p = Snapped(x, y, position.Z, snap);
            x = p.X;
            y = p.Y;
            positions.push_back(p);
            x += w + snap;
        }
        y -= h + snap;
    }
    return positions;
}

bool SLDVersionPasses(const String& version, const String& required)
{
    auto components = [](const String& text, std::vector<int>& out) {
        String s = text.trimmed().toUpper();
        s.remove(u'V');
        if (s.isEmpty())
            return false;
        for (const String& part : s.split(u'.')) {
            bool ok = false;
            const int value = part.toInt(&ok);
            if (!ok || value < 0)
                return false;
            out.push_back(value);
        }
        return true;
    };
    std::vector<int> have, need;
    if (!components(version, have) || !components(required, need))
        return false;
    const size_t n = std::max(have.size(), need.size());
    // Padding stops the length from deciding: without it 17 would rank below 17.0.0.0. Numbers are
    // compared, so 9 stays below 17.
    have.resize(n, 0);
    need.resize(n, 0);
    return have >= need;
}

String PhaseSetupToList(const String& phasesSetup, const String& l, const String& n)
{
    const int at = phasesSetup.indexOf(QStringLiteral("**"));
    if (at < 0)
        return {};
    String list;
    // With "L" and "N", the text "x**12N" builds ",L1,L2,N".
    for (const QChar c : phasesSetup.mid(at + 2))
        list += String(c) == n ? u',' + n : u',' + l + c;
    return list.mid(1);
}

String SLDCommaText(const QStringList& entries)
{
    TStringList list;
    for (const String& e : entries)
        list.Add(e);
    return list.CommaText();
}

QStringList SLDConnectionList(const TModuleTree& tree)
{
    // Turns the parent links round, so entries are grouped by parent: nodes 1 and 3 under 0 and
    // node 2 under 1 give 0:1, 0:3, 1:2. A negative parent adds no entry.
    std::vector<std::vector<int>> children(tree.Count());
    for (int i = 1; i < tree.Count(); ++i)
        if (tree.Parent(i) >= 0)
            children[tree.Parent(i)].push_back(i);
    QStringList list;
    for (int i = 0; i < tree.Count(); ++i) {
        for (const int child : children[i]) {
            const String entry = IntToStr(i) + u':' + IntToStr(child);
            if (list.isEmpty() || list.last() != entry)
                list << entry;
        }
    }
    return list;
}

String SLDSymbolNameForList(const String& name, bool panelNamesAsDesignation)
{
    if (panelNamesAsDesignation) {
        String s = name;
        return s.remove(SLDNameSeparator);
    }
    const int at = name.indexOf(SLDNameSeparator);
    // "AB!$#!$1C" gives "C" here, and "AB1C" in the branch above.
    return at < 0 ? name : name.mid(at + SLDNameSeparator.size() + 1);
}

String SLDSymbolFile(const String& fsld)
{
    const int at = fsld.indexOf(u'§');
    return at < 0 ? fsld : fsld.left(at);
}

String SLDSymbolField(const String& fsld, bool loadable, const String& dummy)
{
    const int at = fsld.indexOf(u'§');
    // The rest keeps its "§", so "abc§7" with the dummy "d" becomes "d§7".
    const String rest = at < 0 ? String() : fsld.mid(at);
    return (loadable ? SLDSymbolFile(fsld) : dummy) + rest;
}

} // namespace panel
