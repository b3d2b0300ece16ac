// Operations the layout, the splitting and the drawing share: line-end tests, symbol sizes,
// page alignment, centring, gap closing, overlaps and line normalisation.

#include "plugins/singleline/core/SLDGeometry.h"
#include "plugins/singleline/core/SLDModel.h"

#include <QFileInfo>

#include <algorithm>
#include <unordered_set>

namespace sld {

// LineWidth above 0 is what marks a line as horizontal here, so the test depends on the recorded
// extent and not on the ends. Code that moves one end of a line must update LineWidth too, or the
// line is missed or wrongly counted.
bool TSLDModel::IsEndOfHorizontalLine(const TKvnPoint3D& p) const
{
    return std::any_of(DiagramLines.begin(), DiagramLines.end(), [&](const TDiagramLines& l) {
        return l.LineWidth > 0 && (SamePoint(l.LinePoint1, p) || SamePoint(l.LinePoint2, p));
    });
}

bool TSLDModel::IsEndOfVerticalLine(const TKvnPoint3D& p) const
{
    return std::any_of(DiagramLines.begin(), DiagramLines.end(), [&](const TDiagramLines& l) {
        return l.LineHeight > 0 && (SamePoint(l.LinePoint1, p) || SamePoint(l.LinePoint2, p));
    });
}

// Compares the X of both ends rather than LineWidth, so a line is found just when its second end
// is the right one; NormalizeLineDirections brings lines into that form. The first match in list
// order wins. Without a match the result is 0, and CloseHorizontalGaps accepts a candidate only
// for results above 0.
int TSLDModel::HorizontalLineEndingAt(const TKvnPoint3D& p) const
{
    for (size_t i = 0; i < DiagramLines.size(); ++i) {
        const TDiagramLines& l = DiagramLines[i];
        if (SamePoint(l.LinePoint2, p) && l.LinePoint1.X < l.LinePoint2.X)
            return int(i);
    }
    return 0;
}

String TSLDModel::SymbolFileOfID(int id)
{
    if (const TSymbolData* d = DataOfID(id))
        return d->DataFileName;
    // The text returned for an unknown ID is not empty, so a caller's isEmpty() test does not
    // catch it; AppErrorFlag is the sign of the failure.
    AppErrorFlag = true;
    return QStringLiteral("APPLICATION ERROR: Not found. Can't return Name from ID=") +
           String::number(id);
}

// On false, width and height keep what the caller had in them; FillSymbolsDimensions builds on
// that.
bool TSLDModel::SymbolSizeOfID(int id, int& width, int& height) const
{
    const int t = TemplateOfID(id);
    if (t < 0)
        return false;
    width = SymbolTemplates[t].SymbolWidth;
    height = SymbolTemplates[t].SymbolHeight;
    return true;
}

// Nodes whose data entry has an empty file name are passed over. A node without a template adds a
// height of 0 and sets the flag, and the message comes once after the loop, however many nodes
// failed. A level without nodes gives 0.
int TSLDModel::GetMaxHeightInLevel(int level)
{
    int maximum = 0;
    bool failed = false;
    for (const TFeederNode& node : FeederTree) {
        if (node.Level != level)
            continue;
        const int id = NodeID(node);
        if (SymbolFileOfID(id).isEmpty())
            continue;
        int w = 0;
        int h = 0;
        if (!SymbolSizeOfID(id, w, h)) {
            failed = true;
            AppErrorFlag = true;
        }
        maximum = std::max(maximum, h);
    }
    if (failed)
        ShowMessage(QStringLiteral("Error in GetMaxHeightInLevel"));
    return maximum;
}

// An empty tree gives 0, the same as a tree whose nodes are all at level 0.
int TSLDModel::MaxTreeLevel() const
{
    int deepest = 0;
    for (const TFeederNode& node : FeederTree)
        deepest = std::max(deepest, node.Level);
    return deepest;
}

void TSLDModel::FillSymbolsDimensions()
{
    SymbolsDimensions.clear();
    // Declared outside the loop so that sizes carry over: after a 10000 x 5000 symbol, a file
    // without a template is also entered as 10000 x 5000, but with Measured false.
    int w = 0;
    int h = 0;
    for (const TSymbolData& d : SymbolData) {
        TSymbolsDimension dim;
        dim.SymID = d.DataFileName;
        if (d.DataFileName.isEmpty()) {
            // -1 marks an entry without a file name; Measured keeps its default of true, so it
            // does not tell these entries apart.
            dim.SymW = -1;
            dim.SymH = -1;
        } else {
            // Without a template the previous sizes stay, but the file has no size of its own.
            dim.Measured = SymbolSizeOfID(d.DataID, w, h);
            dim.SymW = w;
            dim.SymH = h;
        }
        SymbolsDimensions.push_back(dim);
    }
}

// Moves a page so that its leftmost counted line end lies at StartX + 20000 and its highest at
// StartY. dx is subtracted and dy added; whoever applies the same shift to other data must keep
// these signs. minX and maxY return the extent as it was before the move.
void TSLDModel::AlignPageToOrigin(int page, int& dx, int& dy, int& minX, int& maxY)
{
    minX = 20000000;
    maxY = -20000000;
    bool any = false;
    for (const TDiagramLines& l : DiagramLines) {
        // Lines whose first end is at or above StartY do not count for the extent, though the
        // shift below moves them along with the rest of the page.
        if (l.LinePage != page || l.LinePoint1.Y >= StartY)
            continue;
        any = true;
        minX = std::min({minX, l.LinePoint1.X, l.LinePoint2.X});
        maxY = std::max({maxY, l.LinePoint1.Y, l.LinePoint2.Y});
    }
    if (!any) {
        // No extent to align by: the page stays where it is.
        dx = 0;
        dy = 0;
        return;
    }
    // With StartX and StartY 0, minX 70000 and maxY -30000, dx is 50000 and dy 30000: the left end
    // goes from 70000 to 20000 and the top from -30000 to 0.
    dx = minX - StartX - 20000;
    dy = StartY - maxY;
    for (TDiagramLines& l : DiagramLines) {
        if (l.LinePage != page)
            continue;
        l.LinePoint1.X -= dx;
        l.LinePoint2.X -= dx;
        l.LinePoint1.Y += dy;
        l.LinePoint2.Y += dy;
    }
    for (TDiagramSymbols& s : DiagramSymbols)
        if (s.SymbolPage == page)
            MoveSymbolBy(s, -dx, dy);
}

// Line a must reach the symbol with its second end and line b must leave it with its first, as
// these are the ends that move. Negative line indexes and symbols with fewer than two connection
// points are ignored, but the symbol index itself must be valid.
void TSLDModel::CenterSymbolBetweenLines(int a, int b, int symbol)
{
    TDiagramSymbols& s = DiagramSymbols[symbol];
    if (s.SymbolConPoints < 2 || a < 0 || b < 0)
        return;
    const int ha = DiagramLines[a].LineHeight;
    const int hb = DiagramLines[b].LineHeight;
    // Half the difference evens out both lines: with a 30000 and b 10000 high, f is 10000, the
    // symbol moves up and both lines become 20000 high. A longer b turns the sign, and the symbol
    // moves down.
    int f = std::abs(ha - hb) / 2;
    if (f == 0)
        return;
    if (hb >= ha)
        f = -f;
    // The connection points are not moved here; UpdateSymbolGeometry(1) derives their Y from
    // SymbolPos.
    s.SymbolPos.Y += f;
    DiagramLines[a].LinePoint2.Y += f;
    DiagramLines[b].LinePoint1.Y += f;
}

// Pulls symbols that hang between two horizontal lines to the left. A candidate has a vertical
// line at both connection points, and the far ends of these lines are different points at which
// horizontal lines end. Candidates are collected before the first move, so their far points are
// those of the untouched layout.
void TSLDModel::CloseHorizontalGaps()
{
    struct TCandidate {
        int Symbol;
        TKvnPoint3D P1, P2;
    };
    std::vector<TCandidate> candidates;
    for (size_t i = 0; i < DiagramSymbols.size(); ++i) {
        const TDiagramSymbols& s = DiagramSymbols[i];
        bool found1 = false;
        bool found2 = false;
        const TKvnPoint3D p1 = OtherEndOfVerticalLine(s.SymbolConPoint1, found1);
        const TKvnPoint3D p2 = OtherEndOfVerticalLine(s.SymbolConPoint2, found2);
        if (found1 && found2 && !SamePoint(p1, p2) && HorizontalLineEndingAt(p1) > 0 &&
            HorizontalLineEndingAt(p2) > 0)
            candidates.push_back({int(i), p1, p2});
    }
    // Lists all the candidates, including those that the width test below leaves in place.
    MovedSymbol.clear();
    for (const TCandidate& c : candidates)
        MovedSymbol += QStringLiteral("SymbolName=") + DiagramSymbols[c.Symbol].SymbolName +
                       QStringLiteral("   (index %1)").arg(c.Symbol) + QStringLiteral("\r\n");

    // Holds the distance of the last move made; a symbol already in the target column is moved by
    // it instead.
    int m = SpaceWidth;
    for (const TCandidate& c : candidates) {
        // An earlier move's tidy-up may have removed every line.
        if (DiagramLines.empty())
            break;
        TDiagramSymbols& s = DiagramSymbols[c.Symbol];
        // Line indexes are looked up anew for each candidate because the tidy-up after a move can
        // remove lines and shift the rest.
        const int u = IndexOfVerticalLineAt(s.SymbolConPoint1);
        const int d = IndexOfVerticalLineAt(s.SymbolConPoint2);
        const int h1 = HorizontalLineEndingAt(c.P1);
        const int h2 = HorizontalLineEndingAt(c.P2);
        if (u < 0 || d < 0)
            continue;
        const int sx = std::min(DiagramLines[h1].LinePoint1.X, DiagramLines[h2].LinePoint1.X);
        int x = 9999999;
        for (const TDiagramLines& l : DiagramLines)
            if (l.LineHeight > 0 && l.LinePoint1.X > sx)
                x = std::min(x, l.LinePoint1.X);
        int l = s.SymbolConPoint1.X - x;
        if (l == 0)
            l = m;
        // Copies, not references: the vertical lines themselves move below, while the test must go
        // on matching the old points.
        const TKvnPoint3D top = DiagramLines[u].LinePoint1;
        const TKvnPoint3D bottom = DiagramLines[d].LinePoint2;
        auto startsAtEnd = [&](const TDiagramLines& line) {
            return line.LineWidth > 0 &&
                   (SamePoint(line.LinePoint1, top) || SamePoint(line.LinePoint1, bottom));
        };
        bool allowed = DiagramLines[h1].LineWidth - l >= SpaceWidth &&
                       DiagramLines[h2].LineWidth - l >= SpaceWidth;
        for (const TDiagramLines& line : DiagramLines)
            if (startsAtEnd(line) && line.LineWidth - l < SpaceWidth)
                allowed = false;
        if (!allowed)
            continue;
        for (TDiagramLines& line : DiagramLines)
            if (startsAtEnd(line)) {
                // Lines going on to the right keep their right end and grow by l, so they stay
                // joined to the moved vertical lines.
                line.LinePoint1.X -= l;
                line.LineWidth += l;
            }
        s.SymbolPos.X -= l;
        s.SymbolConPoint1.X -= l;
        s.SymbolConPoint2.X -= l;
        for (int v : {u, d}) {
            DiagramLines[v].LinePoint1.X -= l;
            DiagramLines[v].LinePoint2.X -= l;
        }
        for (int h : {h1, h2}) {
            DiagramLines[h].LinePoint2.X -= l;
            DiagramLines[h].LineWidth -= l;
        }
        // u, d, h1 and h2 must not be used after this point, as the list may have become shorter.
        NormalizeLineDirections();
        RemoveDanglingHorizontalLines();
        m = l;
    }
}

// Compares the boxes of all symbols, whatever their page. The limits are inclusive, so boxes that
// merely touch overlap too. needed becomes the largest shift over all pairs and can be 0 although
// the result is true, so the result alone tells whether there is an overlap.
bool TSLDModel::FindSymbolOverlap(int& needed) const
{
    needed = 0;
    bool result = false;
    for (size_t i = 0; i < DiagramSymbols.size(); ++i) {
        const TKvnRect& a = DiagramSymbols[i].SymbolRect;
        for (size_t j = 0; j < DiagramSymbols.size(); ++j) {
            if (i == j)
                continue;
            const TKvnRect& b = DiagramSymbols[j].SymbolRect;
            const bool xs = a.Left <= b.Right && b.Left <= a.Right;
            const bool ys = a.Bottom <= b.Top && b.Bottom <= a.Top;
            if (!xs || !ys)
                continue;
            result = true;
            int c = 2500;
            if (b.Right != a.Left) {
                const int w = b.Left > a.Left ? a.Right - b.Left : b.Right - a.Left;
                // Whole steps of 2500, plus one more for each count in OverLapTimes. Boxes
                // 0..10000 and 6000..16000 share 4000, which is 1 step; with OverLapTimes 1 the
                // shift is 2 * 2500 = 5000.
                c = ((w / 2500) + OverLapTimes) * 2500;
            }
            needed = std::max(needed, c);
        }
    }
    return result;
}

// Swaps whole points, so Y goes along with X; vertical lines have equal X and stay as they are.
// The result is the number of lines held, not of those turned.
int TSLDModel::NormalizeLineDirections()
{
    for (TDiagramLines& l : DiagramLines)
        if (l.LinePoint2.X < l.LinePoint1.X) {
            std::swap(l.LinePoint1, l.LinePoint2);
            l.LineWidth = l.LinePoint2.X - l.LinePoint1.X;
        }
    return int(DiagramLines.size());
}

void TSLDModel::RemoveDuplicateLines()
{
    // Of lines ending at one point, a later one starting further left goes; after a removal
    // the line that moves up is not compared with the same line i. Every line is compared.
    const int n = int(DiagramLines.size());
    // next and prev link the lines still present, with index n as the end mark, so removals leave
    // the indexes in byEnd valid until the list is compacted at the end.
    std::vector<int> next(n + 1);
    for (int i = 0; i <= n; ++i)
        next[i] = i + 1;
    std::vector<bool> removed(n, false);
    std::unordered_map<quint64, std::vector<int>> byEnd;
    for (int i = 0; i < n; ++i)
        if (DiagramLines[i].LineWidth > 0)
            byEnd[PointKey(DiagramLines[i].LinePoint2.X, DiagramLines[i].LinePoint2.Y)].push_back(
                i);
    std::vector<int> prev(n + 1);
    for (int i = 0; i <= n; ++i)
        prev[i] = i - 1;
    for (int i = 0; i < n; ++i) {
        if (removed[i] || DiagramLines[i].LineWidth <= 0)
            continue;
        const auto& group =
            byEnd[PointKey(DiagramLines[i].LinePoint2.X, DiagramLines[i].LinePoint2.Y)];
        int skip = -1;
        for (int j : group) {
            if (j <= i || removed[j])
                continue;
            if (j == skip)
                continue;
            if (DiagramLines[j].LinePoint1.X < DiagramLines[i].LinePoint1.X) {
                removed[j] = true;
                // The line following the removed one is passed over for this i. Three neighbouring
                // lines ending at one point and starting at 50000, 30000 and 20000 lose the
                // second; the third stays, as it was not compared with the first.
                skip = next[j];
                if (prev[j] >= 0)
                    next[prev[j]] = next[j];
                prev[next[j]] = prev[j];
            }
        }
    }
    size_t out = 0;
    for (int i = 0; i < n; ++i)
        if (!removed[i])
            DiagramLines[out++] = DiagramLines[i];
    DiagramLines.resize(out);
}

// Kind 1 follows a vertical move and kind 2 a horizontal one, each deriving its values from
// SymbolPos; other kinds change nothing. Marker symbols have no connection points and are
// therefore left out.
void TSLDModel::UpdateSymbolGeometry(int kind)
{
    for (TDiagramSymbols& s : DiagramSymbols) {
        if (s.SymbolConPoints <= 1)
            continue;
        if (kind == 1) {
            s.SymbolConPoint1.Y = s.SymbolPos.Y + s.SymBolCon1Correction;
            s.SymbolConPoint2.Y = s.SymbolPos.Y + s.SymBolCon2Correction;
        } else if (kind == 2) {
            s.SymbolRect.Left = s.SymbolPos.X - s.SymbolRectXCorrection;
            s.SymbolRect.Right = s.SymbolRect.Left + s.SymbolWidth;
        }
    }
}

bool TSLDModel::IsNotPhaseSymbol(const String& fileName)
{
    String name = fileName;
    // QFileInfo takes a backslash as a separator on Windows only, so without this a path with
    // backslashes would count as one long name elsewhere.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // completeBaseName cuts at the last dot: "SLDShowPhase.x" matches in any case of letters,
    // "SLDShowPhase.a.x" does not.
    return QFileInfo(name).completeBaseName().compare(QLatin1String("SLDShowPhase"),
                                                      Qt::CaseInsensitive) != 0;
}

} // namespace sld
