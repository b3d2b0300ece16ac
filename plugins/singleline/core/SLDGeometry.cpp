// The small operations on the laid-out lists: adding lines, moving symbols, look-ups, the search
// for a cut position and the line clean-up passes.

#include "plugins/singleline/core/SLDGeometry.h"
#include "plugins/singleline/core/SLDModel.h"

#include <algorithm>
#include <map>
#include <set>

namespace sld {

// Lookup form of PointsUsed: how often each point occurs, and the distinct X values on each Y in
// ascending order. Total counts the additions, duplicates included, so that it can be compared
// with the size of the list.
struct TSLDModel::TPointIndex {
    std::unordered_map<quint64, int> Count;
    std::unordered_map<int, std::set<int>> XsOnY;
    size_t Total = 0;

    void Add(int x, int y)
    {
        ++Count[PointKey(x, y)];
        XsOnY[y].insert(x);
        ++Total;
    }
};

// Rebuilds the index when it is absent or its total differs from the list size. The size is the
// only sign of change it looks at, so an edit of PointsUsed that keeps the size does not trigger a
// rebuild.
const TSLDModel::TPointIndex& TSLDModel::Points() const
{
    if (!FPoints || FPoints->Total != PointsUsed.size()) {
        FPoints = std::make_shared<TPointIndex>();
        for (const TPointsUsed& p : PointsUsed)
            FPoints->Add(p.XVal, p.YVal);
    }
    return *FPoints;
}

// The index is rebuilt on a change of size, and emplace keeps the first entry of a duplicate ID.
// The returned pointer refers into SymbolData and lasts only until that vector is reallocated or
// its elements are moved.
const TSymbolData* TSLDModel::DataOfID(int id) const
{
    if (FDataIndexSize != SymbolData.size()) {
        FDataIndex.clear();
        for (size_t i = 0; i < SymbolData.size(); ++i)
            FDataIndex.emplace(SymbolData[i].DataID, int(i));
        FDataIndexSize = SymbolData.size();
    }
    auto hit = FDataIndex.find(id);
    // The hit is checked against the entry itself, since an ID may have been changed in place
    // without a change of size. The scan below then finds the current holder.
    if (hit != FDataIndex.end() && SymbolData[hit->second].DataID == id)
        return &SymbolData[hit->second];
    for (const TSymbolData& d : SymbolData)
        if (d.DataID == id)
            return &d;
    return nullptr;
}

// Template IDs are texts; those that are not whole numbers are left out of the index and cannot be
// found here. For duplicates the first template wins, and -1 means none.
int TSLDModel::TemplateOfID(int id) const
{
    if (FTemplateIndexSize != SymbolTemplates.size()) {
        FTemplateIndex.clear();
        for (size_t i = 0; i < SymbolTemplates.size(); ++i) {
            bool ok = false;
            const int of = SymbolTemplates[i].SymbolID.toInt(&ok);
            if (ok)
                FTemplateIndex.emplace(of, int(i));
        }
        FTemplateIndexSize = SymbolTemplates.size();
    }
    auto hit = FTemplateIndex.find(id);
    return hit == FTemplateIndex.end() ? -1 : hit->second;
}

// Width and height are absolute, so a line from X 9000 to 4000 has width 5000. The other passes
// tell directions apart by these fields: a horizontal line has height 0 and a vertical one width
// 0.
TDiagramLines TSLDModel::MakeDiagramLine(int x1, int y1, int x2, int y2, int color, int page)
{
    TDiagramLines line;
    line.LinePoint1 = {x1, y1, 0};
    line.LinePoint2 = {x2, y2, 0};
    line.LineWidth = std::abs(x2 - x1);
    line.LineHeight = std::abs(y2 - y1);
    line.LinePage = page;
    line.LineColor = color;
    return line;
}

void TSLDModel::AddDiagramLine(int x1, int y1, int x2, int y2, int color, int page)
{
    DiagramLines.push_back(MakeDiagramLine(x1, y1, x2, y2, color, page));
    // Brings the index up to date before the list grows. Each point is then added to both, which
    // keeps total and size equal and spares a full rebuild per line.
    Points();
    PointsUsed.push_back({x1, y1});
    FPoints->Add(x1, y1);
    // A line of zero length uses its point once, not twice; otherwise PointUseCount would report
    // two uses there.
    if (x1 != x2 || y1 != y2) {
        PointsUsed.push_back({x2, y2});
        FPoints->Add(x2, y2);
    }
}

// Position, rectangle and both connection points must move together, as later steps compare them
// with line ends and page borders. Z values stay as they are.
void TSLDModel::MoveSymbolBy(TDiagramSymbols& s, int dx, int dy)
{
    s.SymbolPos.X += dx;
    s.SymbolPos.Y += dy;
    s.SymbolRect.Left += dx;
    s.SymbolRect.Right += dx;
    s.SymbolRect.Top += dy;
    s.SymbolRect.Bottom += dy;
    s.SymbolConPoint1.X += dx;
    s.SymbolConPoint1.Y += dy;
    s.SymbolConPoint2.X += dx;
    s.SymbolConPoint2.Y += dy;
}

void TSLDModel::MoveDiagramSymbol(int index, int x, int y)
{
    TDiagramSymbols& s = DiagramSymbols[index];
    MoveSymbolBy(s, x - s.SymbolPos.X, y - s.SymbolPos.Y);
}

// Draws an L towards smaller Y and then larger X, with the marker halfway along the second leg.
// From x 20000, y 5000 the corner is at (20000, -5000), the end at (30000, -5000) and the marker
// at (25000, -5000).
void TSLDModel::AddSignalStub(int page, int y, int x, const String& name)
{
    AddDiagramLine(x, y, x, y - 10000, 1, page);
    AddDiagramLine(x, y - 10000, x + 10000, y - 10000, 1, page);
    AddMarkerSymbol(page, x + 5000, y - 10000, name);
}

void TSLDModel::AlignSymbolOnLevel(int level, const TKvnPoint3D& pos, const String& name, int index,
                                   int y)
{
    const TTreeviewExtInfo row = TreeviewExtInfo[level];
    const TDiagramSymbols& s = DiagramSymbols[index];
    if (s.SymbolConPoints > 0) {
        LastConPointX = s.SymbolConPoint1.X;
        LastConPointY = s.SymbolConPoint1.Y;
        LastConPointZ = s.SymbolConPoint1.Z;
        // Shifts the symbol so that its first connection point, not its origin, lies on the row's
        // X. With pos.X 5000, the connection at 5200 and the row at 5000, the symbol goes to 4800.
        if (s.SymbolConPoint1.X != row.PositionOfX)
            MoveDiagramSymbol(index, pos.X - (s.SymbolConPoint1.X - row.PositionOfX), pos.Y);
        if (DiagramSymbols[index].SymbolConPoints > 2)
            AddWarning(QStringLiteral("SymbolName=") + name +
                       QStringLiteral(" has more than 2 connections..."));
        return;
    }
    AddWarning(QStringLiteral("SymbolName=") + name + QStringLiteral(" has no connections..."));
    MoveDiagramSymbol(index, row.PositionOfX, y);
    // Without connection points nothing else would join the levels, so a line runs from this row
    // to the symbol and another on to the next row. The last level has no next row and gets only
    // the first.
    AddDiagramLine(row.PositionOfX, row.PositionOfY, row.PositionOfX, y, 0, 0);
    if (level + 1 < int(TreeviewExtInfo.size()))
        AddDiagramLine(row.PositionOfX, y, row.PositionOfX, TreeviewExtInfo[level + 1].PositionOfY,
                       0, 0);
}

void TSLDModel::AddWarning(const String& text)
{
    WarningsText += text + QStringLiteral("\r\n");
    if (FReporter)
        FReporter->WarningLine(text);
}

bool TSLDModel::SamePoint(const TKvnPoint3D& p, const TKvnPoint3D& q)
{
    return p.X == q.X && p.Y == q.Y && p.Z == q.Z;
}

int TSLDModel::LastDiagramPage() const
{
    int last = 0;
    for (const TDiagramSymbols& s : DiagramSymbols)
        last = std::max(last, s.SymbolPage);
    for (const TDiagramLines& l : DiagramLines)
        last = std::max(last, l.LinePage);
    return last;
}

// PageHeight is compared as a lower limit on Y rather than as a size: a rectangle whose Bottom is
// smaller lies beyond the page. SGSIGNAL symbols are not tested.
bool TSLDModel::SymbolBeyondPage(int page) const
{
    for (const TDiagramSymbols& s : DiagramSymbols)
        if (s.SymbolPage == page && s.SymbolFile != QLatin1String("SGSIGNAL") &&
            (s.SymbolRect.Right > PageWidth || s.SymbolRect.Bottom < PageHeight))
            return true;
    return false;
}

// The border must be hit exactly. When no line does so, index is set to the number of lines, which
// is not a valid position.
bool TSLDModel::LineAtRightBorder(int page, int& index) const
{
    for (size_t i = 0; i < DiagramLines.size(); ++i) {
        const TDiagramLines& l = DiagramLines[i];
        if (l.LinePage == page && (l.LinePoint1.X == PageWidth || l.LinePoint2.X == PageWidth)) {
            index = int(i);
            return true;
        }
    }
    index = int(DiagramLines.size());
    return false;
}

// The first matching line in list order decides. When none ends at p, p itself comes back with
// found false, so the caller must look at the flag.
TKvnPoint3D TSLDModel::OtherEndOfVerticalLine(const TKvnPoint3D& p, bool& found) const
{
    found = true;
    for (const TDiagramLines& l : DiagramLines) {
        if (l.LineHeight <= 0)
            continue;
        if (SamePoint(l.LinePoint1, p))
            return l.LinePoint2;
        if (SamePoint(l.LinePoint2, p))
            return l.LinePoint1;
    }
    found = false;
    return p;
}

int TSLDModel::IndexOfVerticalLineAt(const TKvnPoint3D& p) const
{
    for (size_t i = 0; i < DiagramLines.size(); ++i) {
        const TDiagramLines& l = DiagramLines[i];
        if (l.LineHeight > 0 && (SamePoint(l.LinePoint1, p) || SamePoint(l.LinePoint2, p)))
            return int(i);
    }
    return -1;
}

// Asks for an exact number of uses. A point that was never used counts as 0, so a count of 0 tests
// for a free point.
bool TSLDModel::PointUseCount(int count, int x, int y) const
{
    const auto& points = Points();
    auto hit = points.Count.find(PointKey(x, y));
    return (hit == points.Count.end() ? 0 : hit->second) == count;
}

// Gives the largest used X on this Y other than x itself, or x when there is no other. With 1000,
// 4000 and 9000 in use, 4000 yields 9000, but 9000 yields 4000.
int TSLDModel::FarthestUsedX(int x, int y) const
{
    const auto& points = Points();
    auto row = points.XsOnY.find(y);
    if (row == points.XsOnY.end())
        return x;
    const std::set<int>& xs = row->second;
    auto last = xs.rbegin();
    if (*last != x)
        return *last;
    ++last;
    return last == xs.rend() ? x : *last;
}

// Looks at first points only and skips those at StartX. If nothing matches, the error flag is set
// and a very large X is returned, so callers still get a number.
int TSLDModel::FindLowestXForThisYValue(int y, int page)
{
    bool found = false;
    int lowest = 0;
    for (const TDiagramLines& l : DiagramLines)
        if (l.LinePage == page && l.LinePoint1.Y == y && l.LinePoint1.X != StartX &&
            (!found || l.LinePoint1.X < lowest)) {
            lowest = l.LinePoint1.X;
            found = true;
        }
    if (found)
        return lowest;
    ShowMessage(
        QStringLiteral("APPLICATION ERROR: With FindLowestXForThisYValue(%1,%2)").arg(y).arg(page));
    AppErrorFlag = true;
    return 2000000;
}

// Finds the line end with the smallest X on the page and returns the X of that line's other end;
// the first in list order wins a tie. The answer is -1 when no end lies below twice the page
// width.
int TSLDModel::FirstLineFarEndX(int page) const
{
    int bound = 2 * PageWidth;
    int result = -1;
    for (const TDiagramLines& l : DiagramLines) {
        if (l.LinePage != page)
            continue;
        if (l.LinePoint1.X < bound) {
            bound = l.LinePoint1.X;
            result = l.LinePoint2.X;
        }
        if (l.LinePoint2.X < bound) {
            bound = l.LinePoint2.X;
            result = l.LinePoint1.X;
        }
    }
    return result;
}

int TSLDModel::FindSplitX(int page)
{
    // The crossings and straddles of every candidate at once: the fewest crossings from 1 on
    // win, the rightmost among equals.
    const qint64 first = qint64(FirstLineFarEndX(page)) + 1000;
    // Candidates run in steps of 1000 from first and stay below PageWidth. With first 4000 and
    // width 20000 there are 16 of them, from 4000 to 19000.
    const qint64 candidates = PageWidth > first ? (PageWidth - first + 999) / 1000 : 0;
    int best = -1;
    bool found = false;
    if (candidates > 0) {
        const auto slot = [&](qint64 x, bool up) {
            // Index of the first candidate above (up) or at/above x.
            qint64 d = x - first;
            qint64 k = d <= 0 ? 0 : (d + 999) / 1000;
            if (up && d >= 0 && d % 1000 == 0)
                ++k;
            return std::clamp<qint64>(k, 0, candidates);
        };
        // Both arrays hold differences: +1 where a range of candidates begins and -1 just past its
        // end, so the running sums below give the count at each one. The extra slot takes ranges
        // that reach the last candidate. With first 4000, a line from 4000 to 8000 marks slots 1
        // and 4 and thus crosses 5000, 6000 and 7000.
        std::vector<int> crossings(candidates + 1, 0);
        std::vector<int> straddles(candidates + 1, 0);
        for (const TDiagramLines& l : DiagramLines) {
            if (l.LinePage != page || l.LineHeight != 0 || l.LinePoint1.X >= l.LinePoint2.X)
                continue;
            // LinePoint1.X < x < LinePoint2.X
            const qint64 from = slot(l.LinePoint1.X, true);
            const qint64 to = slot(l.LinePoint2.X, false);
            if (from < to) {
                ++crossings[from];
                --crossings[to];
            }
        }
        for (const TDiagramSymbols& s : DiagramSymbols) {
            if (s.SymbolPage != page || s.SymbolRect.Left > s.SymbolRect.Right)
                continue;
            // Left <= x <= Right straddles.
            const qint64 from = slot(s.SymbolRect.Left, false);
            const qint64 to = slot(s.SymbolRect.Right, true);
            if (from < to) {
                ++straddles[from];
                --straddles[to];
            }
        }
        int bestCount = 99;
        int c = 0;
        int st = 0;
        for (qint64 k = 0; k < candidates; ++k) {
            c += crossings[k];
            st += straddles[k];
            // A cut must cross at least one horizontal line and touch no symbol rectangle. The <=
            // lets a later candidate replace an equal one, and the starting value of 99 rules out
            // cuts with more crossings than that.
            if (c >= 1 && c <= bestCount && st == 0) {
                bestCount = c;
                best = int(first + 1000 * k);
                found = true;
            }
        }
    }
    if (found)
        return best;
    // The message and the error flag are raised once until NoPageSplitWarned is cleared; later
    // failures only return -1.
    if (!NoPageSplitWarned) {
        ShowMessage(QStringLiteral("APPLICATION ERROR: Can't find any verital line, to split "
                                   "page by."));
        AppErrorFlag = true;
    }
    NoPageSplitWarned = true;
    return -1;
}

void TSLDModel::RemoveDanglingHorizontalLines()
{
    TLineEnds ends(DiagramLines);
    // Lines by the X of their second point; step 1 only moves lines vertically.
    std::unordered_map<int, std::vector<int>> bySecondX;
    for (size_t i = 0; i < DiagramLines.size(); ++i)
        bySecondX[DiagramLines[i].LinePoint2.X].push_back(int(i));

    for (size_t i = 0; i < DiagramLines.size(); ++i) {
        TDiagramLines& h = DiagramLines[i];
        if (h.LineWidth <= 0 || ends.IsVerticalEnd(h.LinePoint2))
            continue;
        bool found = false;
        int diff = 0;
        for (int j : bySecondX[h.LinePoint2.X]) {
            const TDiagramLines& other = DiagramLines[j];
            // This also skips h itself, whose own second point counts as a horizontal end.
            if (ends.IsHorizontalEnd(other.LinePoint2))
                continue;
            const int d = other.LinePoint2.Y - h.LinePoint2.Y;
            // Differences are signed, so the smallest Y wins, not the nearest. For h at 1000 and
            // ends at 400 and 1500 the values are -600 and 500, and h moves to 400.
            if (!found || d < diff) {
                diff = d;
                found = true;
            }
        }
        if (found) {
            // The counts are keyed by point, so the line must be taken out under its old ends
            // before it moves and put back under the new ones.
            ends.Remove(h);
            h.LinePoint1.Y += diff;
            h.LinePoint2.Y += diff;
            ends.Add(h);
        }
    }
    ends.RemoveWhere(DiagramLines, [&](const TDiagramLines& l) {
        return l.LineWidth > 0 && !ends.IsVerticalEnd(l.LinePoint2);
    });
    // Runs after the second points are checked. A line whose first point is the diagram's start
    // stays, because no vertical line need meet it there.
    ends.RemoveWhere(DiagramLines, [&](const TDiagramLines& l) {
        return l.LineWidth > 0 && !ends.IsVerticalEnd(l.LinePoint1) &&
               !(l.LinePoint1.X == StartX && l.LinePoint1.Y == StartY);
    });
}

void TSLDModel::MergeAndRemoveDegenerateLines()
{
    if (DiagramLines.size() > 1) {
        std::vector<TDiagramLines> kept;
        kept.reserve(DiagramLines.size());
        kept.push_back(DiagramLines[0]);
        size_t t = 1;
        while (t < DiagramLines.size()) {
            const TDiagramLines& line = DiagramLines[t];
            TDiagramLines& before = kept.back();
            // A line that runs towards larger Y and begins at the Y where the last kept line ends
            // is absorbed by it: an end at 2000 followed by a line from 2000 to 5000 becomes an
            // end at 5000.
            if (line.LinePoint2.Y > line.LinePoint1.Y && line.LinePoint1.Y == before.LinePoint2.Y) {
                before.LinePoint2.Y = line.LinePoint2.Y;
                // The line that moves into the removed one's place is not examined.
                if (t + 1 < DiagramLines.size())
                    kept.push_back(DiagramLines[t + 1]);
                t += 2;
            } else {
                kept.push_back(line);
                ++t;
            }
        }
        DiagramLines.swap(kept);
    }
    // Comes after the merge, since stretching a line can change whether its two ends coincide. It
    // also runs when there is only one line.
    DiagramLines.erase(std::remove_if(DiagramLines.begin(), DiagramLines.end(),
                                      [](const TDiagramLines& l) {
                                          return l.LinePoint1.X == l.LinePoint2.X &&
                                                 l.LinePoint1.Y == l.LinePoint2.Y;
                                      }),
                       DiagramLines.end());
}

} // namespace sld
