// The feeder tree laid out left to right, one row per tree level below the root.

#include "plugins/singleline/core/SLDGeometry.h"
#include "plugins/singleline/core/SLDModel.h"

#include <algorithm>
#include <unordered_set>

namespace sld {

namespace {

// Raised to the next multiple of the grid when the remainder is positive; no grid, no snap.
int Snap(int value, int grid)
{
    // With a grid of 100, 2510 has remainder 10 and becomes 2600, while 2500 stays. In C++ the
    // remainder of -30 is -30, so a negative value is left alone.
    if (grid > 0 && value % grid > 0)
        value += grid - value % grid;
    return value;
}

} // namespace

// Drops the results of an earlier run but keeps the symbol data, the edges and the feeder tree.
// Rows and templates go too, so ComputeRows and MeasureSymbolTemplates have to run again before
// symbols are placed.
void TSLDModel::ResetLayout()
{
    AppErrorFlag = false;
    WarningsText.clear();
    OpenCabinetNext = false;
    LastConPointX = 0;
    LastConPointY = 0;
    TreeviewExtInfo.clear();
    PointsUsed.clear();
    FPoints.reset();
    Cabinets.clear();
    SymbolIDs.clear();
    DiagramLines.clear();
    DiagramSymbols.clear();
    SymbolTemplates.clear();
    PageCounter = 1;
}

void TSLDModel::MeasureSymbolTemplates(ISLDSymbolSource& source)
{
    // Builds one template for each data entry that has a symbol file, measured at a fixed trial
    // position. Entries without a file are the groups and cabinets and get none. The first file
    // that can't be measured ends the loop, and the templates before it stay.
    SymbolTemplates.clear();
    const QChar stateMark(0x00A7);
    for (TSymbolData& d : SymbolData) {
        if (d.DataFileName.isEmpty())
            continue;
        SymbolTemplates.emplace_back();
        TDiagramSymbols& t = SymbolTemplates.back();
        t.SymbolID = String::number(d.DataID);
        t.SymbolName = d.DataCaption;
        t.SymbolFile = d.DataFileName;
        t.SymbolPos = {2500, 2500, 0};
        t.SymbolState = d.SymbolState;
        String state;
        // A file name may carry its state behind the section sign: "LAMP§2" becomes file "LAMP"
        // with state "2". The shortened name is also written back to the data entry, so later
        // lookups by file use the bare name.
        const int at = d.DataFileName.indexOf(stateMark);
        if (at >= 0) {
            state = d.DataFileName.mid(at + 1);
            d.DataFileName = d.DataFileName.left(at);
            d.SymbolState = state;
            t.SymbolFile = d.DataFileName;
        }
        t.SymbolState = state;
        TSLDPlacedSymbol placed;
        if (!source.MeasureSymbol(t.SymbolFile, state, t.SymbolPos, placed)) {
            // The message has to be built before the template is removed, since t refers to that
            // last element.
            ShowMessage(QStringLiteral("Can't find symbol: ") + t.SymbolFile);
            AppErrorFlag = true;
            // The template stays unmeasured: its file has no size.
            SymbolTemplates.pop_back();
            break;
        }
        t.SymbolRect = placed.Box;
        // Y grows upwards, so the height is top minus bottom. A box from 2400 to 2600 across and
        // from 2300 to 2700 up gives width 200 and height 400, and corrections of 100 and 200 from
        // the trial position 2500, 2500.
        t.SymbolWidth = placed.Box.Right - placed.Box.Left;
        t.SymbolHeight = placed.Box.Top - placed.Box.Bottom;
        t.SymbolRectXCorrection = placed.Box.Right - t.SymbolPos.X;
        t.SymbolRectYCorrection = placed.Box.Top - t.SymbolPos.Y;
        t.SymbolConPoints = placed.ConnectionCount;
        // Both connection points are set in every case, so line drawing needs no special path:
        // without pins they are the insertion point, and with one pin they coincide. The two pin
        // corrections are filled in for two or more pins.
        if (placed.ConnectionCount <= 0) {
            t.SymbolConPoint1 = t.SymbolConPoint2 = t.SymbolPos;
        } else if (placed.ConnectionCount == 1) {
            t.SymbolConPoint1 = t.SymbolConPoint2 = placed.Connection1;
        } else {
            t.SymbolConPoint1 = placed.Connection1;
            t.SymbolConPoint2 = placed.Connection2;
            t.SymBolCon1Correction = placed.Connection1.Y - t.SymbolPos.Y;
            t.SymBolCon2Correction = placed.Connection2.Y - t.SymbolPos.Y;
        }
    }
    // No list reaches this size, so the remembered size can't match by chance when the new
    // templates are as many as the old ones.
    FTemplateIndexSize = size_t(-1);
}

void TSLDModel::ComputeRows()
{
    // Works from the top down, since each row's Y is derived from the row above. With StartY 10000
    // and row heights of 3000 for row 1 and 2000 for row 2, the rows lie at 10000, 7000 and 5000.
    // PriorY remembers the line above, from which a cabinet is later opened.
    const int n = MaxTreeLevel();
    TreeviewExtInfo.assign(n, TTreeviewExtInfo());
    for (int r = 0; r < n; ++r) {
        TTreeviewExtInfo& row = TreeviewExtInfo[r];
        row.PositionOfX = StartX + SpaceWidth;
        row.MaxHeight = GetMaxHeightInLevel(r) + 2 * SpaceHeight;
        if (r == 0) {
            row.PositionOfY = StartY;
            row.PriorY = StartY;
        } else {
            row.PositionOfY = TreeviewExtInfo[r - 1].PositionOfY - row.MaxHeight;
            row.PriorY = TreeviewExtInfo[r - 1].PositionOfY;
        }
    }
}

// Walks the feeder tree in list order, parents before their children. An entry with a symbol file
// is drawn; one without opens a group or cabinet. Rows, templates and symbol sizes must be ready.
// Problems with single nodes are collected and the walk goes on.
void TSLDModel::PlaceTreeSymbols(String& errorText)
{
    errorText.clear();
    LastSignalID = -1;
    ProcessedSymbolsSimple.clear();
    bool firstGroup = true;
    const int rows = int(TreeviewExtInfo.size());
    for (int k = 0; k < int(FeederTree.size()); ++k) {
        const int a = NodeID(FeederTree[k]);
        const int level = FeederTree[k].Level;
        const String file = SymbolFileOfID(a);
        if (!file.isEmpty()) {
            int w = 0;
            int h = 0;
            if (!SymbolSizeOfFile(file, w, h)) {
                errorText +=
                    QStringLiteral("Can't find symbol:\r\n") + file + QStringLiteral("\r\n");
                AppErrorFlag = true;
                continue;
            }
            // Symbols hang from the line of their parent's level, so a node on level 1 belongs to
            // row 0.
            const int row = level - 1;
            if (row < 0) {
                // A top-level node has no row to hang in.
                AddWarning(QStringLiteral("SymbolName=") + CaptionOfID(a) +
                           QStringLiteral(" has no row..."));
                continue;
            }
            // Without merging, every occurrence of an id is drawn. With merging the first is drawn
            // and remembered, and later ones are reduced to a connection towards it.
            if (!MergeRepeatedIDs) {
                PlaceSymbol(file, w, h, a, k, row);
            } else if (IsPlacedID(a)) {
                // The connection runs at the height of the first occurrence, from its rightmost
                // reach to the current X of this row.
                const TKvnPoint3D p = RepeatedSymbolEnd(a);
                const int x = TreeviewExtInfo[row].PositionOfX;
                if (!LineExists(p.X, p.Y, x, p.Y))
                    AddDiagramLine(x, p.Y, p.X, p.Y, 0, 0);
            } else {
                PlaceSymbol(file, w, h, a, k, row);
                const TDiagramSymbols& placed = DiagramSymbols.back();
                TProcessedSymbolsSimple done;
                done.ID = String::number(a);
                done.SymName = CaptionOfID(a);
                // Follows the vertical line from the first pin to its other end on the row line,
                // which is where later occurrences connect.
                done.AtCord = OtherEndOfDrop(placed.SymbolConPoint1.X, placed.SymbolConPoint1.Y);
                ProcessedSymbolsSimple.push_back(done);
            }
            continue;
        }
        // The first entry without a file is the incoming feeder: it gets a line of 20000 from the
        // start point, and its row continues at the end of that line. No cabinet is recorded for
        // it.
        if (firstGroup) {
            AddHorizontalLine(0, StartX, StartY, 20000);
            if (level < rows)
                TreeviewExtInfo[level].PositionOfX = StartX + 20000;
            firstGroup = false;
            continue;
        }
        if (level >= rows) {
            // A cabinet id that also occurs as a leaf: there is no row below it to open.
            AddWarning(QStringLiteral("SymbolName=") + CaptionOfID(a) +
                       QStringLiteral(" is a cabinet without row..."));
            continue;
        }
        LastSignalID = a;
        // Stays set until the next symbol is placed; that symbol draws the riser to the upper line
        // and records the cabinet.
        OpenCabinetNext = true;
        TTreeviewExtInfo& row = TreeviewExtInfo[level];
        const int y = row.PriorY;
        // A point already in use on the upper line is joined to the rightmost line end at that
        // height. Otherwise the upper line is lengthened: with its rightmost end at 50000 it grows
        // to 70000, and the row starts there.
        if (PointUseCount(1, row.PositionOfX, y)) {
            AddDiagramLine(MaxXOnY(y), y, row.PositionOfX, y, 1, 0);
        } else {
            const int c = MaxXOnY(y);
            AddHorizontalLine(0, c, y, 20000);
            TreeviewExtInfo[level].PositionOfX = c + 20000;
        }
    }
}

void TSLDModel::PlaceSymbol(const String& file, int width, int height, int id, int treeIndex,
                            int row)
{
    // The new symbol's index, taken before the append; the steps below use it to reach the same
    // element.
    const int f = int(DiagramSymbols.size());
    const TTreeviewExtInfo& r = TreeviewExtInfo[row];
    // Half the size is added because the position is the symbol's middle. Row X 20000, width 1000,
    // SpaceWidth 500 and a grid of 400 give 21000, which snaps to 21200.
    const int x = Snap(r.PositionOfX + width / 2 + SpaceWidth, GridSize);
    const int y = Snap(r.PositionOfY - (height / 2 + SpaceHeight), GridSize);
    DiagramSymbols.push_back(CopySymbolTemplate(id));
    MoveDiagramSymbol(f, x, y);
    AlignSymbolOnLevel(row, TKvnPoint3D{x, y, 0}, file, f, y);
    // Both drops start from the final pins, so they come after moving and aligning. Their indices
    // go to the centring step, and the rows advance last because they depend on the symbol's final
    // right edge.
    const int i1 = AddRowDrop(row, f);
    const int i2 = AddSecondPinDrop(row, f);
    CenterSymbolBetweenLines(i1, i2, f);
    AdvanceRows(row, f);
    if (OpenCabinetNext) {
        AddCabinet(treeIndex, f);
        // Cleared after AddRowDrop and AddCabinet have both read it; clearing it earlier would
        // lose the riser or the cabinet.
        OpenCabinetNext = false;
    }
    AddSymbolID(treeIndex);
}

int TSLDModel::AddRowDrop(int row, int symbol)
{
    // The index of the vertical drop, taken before it is added, so the extra lines below don't
    // change what is returned.
    const int result = int(DiagramLines.size());
    const TDiagramSymbols s = DiagramSymbols[symbol];
    const int x = s.SymbolConPoint1.X;
    // AdvanceRows reads this afterwards to start the rows below under the pin.
    LastConPointX = x;
    const int ry = TreeviewExtInfo[row].PositionOfY;
    AddDiagramLine(x, ry, x, s.SymbolConPoint1.Y, 0, 0);
    if (OpenCabinetNext) {
        AddDiagramLine(x, ry, x, TreeviewExtInfo[row].PriorY, 1, 0);
        return result;
    }
    if (PointUseCount(1, x, ry) || (s.SymbolConPoints == 0 && PointUseCount(2, x, ry))) {
        // Joins the drop to the part of the row line already in use. With the pin at 3000 and the
        // farthest used X at 1000, a line from 1000 to 3000 is added; if both are equal, no line
        // of zero length is drawn.
        const int g = FarthestUsedX(x, ry);
        if (g != s.SymbolConPoint1.X)
            AddDiagramLine(std::min(x, g), ry, std::max(x, g), ry, 0, 0);
    }
    return result;
}

int TSLDModel::AddSecondPinDrop(int row, int symbol)
{
    const TDiagramSymbols& s = DiagramSymbols[symbol];
    // A symbol with fewer than two pins, or in the last row, has nothing to lead downwards; -1
    // tells the centring step that there is no second line.
    if (s.SymbolConPoints < 2 || row + 1 >= int(TreeviewExtInfo.size()))
        return -1;
    const int result = int(DiagramLines.size());
    const TKvnPoint3D p = s.SymbolConPoint2;
    AddDiagramLine(p.X, p.Y, p.X, TreeviewExtInfo[row + 1].PositionOfY, 0, 0);
    return result;
}

void TSLDModel::AdvanceRows(int row, int symbol)
{
    const int right = DiagramSymbols[symbol].SymbolRect.Right;
    // This row and those above move right where needed and never back: with a right edge of 5000
    // and SpaceWidth 500, a row at 4000 goes to 5500 and one at 6000 stays.
    for (int r = row; r >= 0; --r)
        if (TreeviewExtInfo[r].PositionOfX < right + SpaceWidth)
            TreeviewExtInfo[r].PositionOfX = right + SpaceWidth;
    // Rows below are set to the pin's X even if that lies further left, so children begin under
    // their parent.
    for (int r = row + 1; r < int(TreeviewExtInfo.size()); ++r)
        if (StartX < LastConPointX)
            TreeviewExtInfo[r].PositionOfX = LastConPointX;
}

void TSLDModel::AddCabinet(int treeIndex, int symbol)
{
    const TDiagramSymbols& s = DiagramSymbols[symbol];
    TCabinets c;
    c.CabiStartPos.X = s.SymbolConPoint1.X;
    c.CabiStartPos.Y = s.SymbolConPoint1.Y + SpaceHeight;
    c.CabiOnPage = 0;
    // In tree order a first child directly follows its parent, so the cabinet is the node just
    // before the symbol. Index 0 has none before it and gives -1, which FillCabinetExtents skips.
    c.IDInTreeView = treeIndex - 1;
    c.CabiChildren = treeIndex > 0 ? CountDescendants(treeIndex - 1) : 0;
    Cabinets.push_back(c);
}

void TSLDModel::AddHorizontalLine(int page, int x, int y, int length)
{
    TDiagramLines line;
    line.LinePoint1 = {x, y, 0};
    line.LinePoint2 = {x + length, y, 0};
    // A width other than zero marks the line as horizontal: OtherEndOfDrop passes over it and
    // RepeatedSymbolEnd may follow it.
    line.LineWidth = length;
    line.LineHeight = 0;
    line.LineColor = 0;
    line.LinePage = page;
    DiagramLines.push_back(line);
}

int TSLDModel::MaxXOnY(int y) const
{
    // Lets the first end found win over the initial 0, so ends at -300 and -100 give -100. With no
    // line end at this height the result is 0.
    bool found = false;
    int best = 0;
    for (const TDiagramLines& l : DiagramLines)
        for (const TKvnPoint3D* p : {&l.LinePoint1, &l.LinePoint2})
            if (p->Y == y && (!found || p->X > best)) {
                best = p->X;
                found = true;
            }
    return best;
}

bool TSLDModel::LineExists(int x1, int y1, int x2, int y2) const
{
    return std::any_of(DiagramLines.begin(), DiagramLines.end(), [&](const TDiagramLines& l) {
        return l.LinePoint1.X == x1 && l.LinePoint1.Y == y1 && l.LinePoint2.X == x2 &&
               l.LinePoint2.Y == y2;
    });
}

TKvnPoint3D TSLDModel::OtherEndOfDrop(int x, int y) const
{
    for (const TDiagramLines& l : DiagramLines) {
        // Zero width means vertical. The first match in drawing order counts, and without one the
        // given point itself is returned.
        if (l.LineWidth != 0)
            continue;
        if (l.LinePoint1.X == x && l.LinePoint1.Y == y)
            return l.LinePoint2;
        if (l.LinePoint2.X == x && l.LinePoint2.Y == y)
            return l.LinePoint1;
    }
    return {x, y, 0};
}

TKvnPoint3D TSLDModel::RepeatedSymbolEnd(int id) const
{
    TKvnPoint3D p{0, 0, 0};
    for (const TProcessedSymbolsSimple& done : ProcessedSymbolsSimple)
        if (done.ID.toInt() == id) {
            p = done.AtCord;
            break;
        }
    for (bool moved = true; moved;) {
        moved = false;
        for (const TDiagramLines& l : DiagramLines) {
            if (l.LineWidth <= 0)
                continue;
            if (SamePoint(l.LinePoint1, p) && l.LinePoint1.X < l.LinePoint2.X) {
                p = l.LinePoint2;
                moved = true;
            } else if (SamePoint(l.LinePoint2, p) && l.LinePoint2.X < l.LinePoint1.X) {
                p = l.LinePoint1;
                moved = true;
            }
        }
    }
    return p;
}

bool TSLDModel::IsPlacedID(int id) const
{
    return std::any_of(ProcessedSymbolsSimple.begin(), ProcessedSymbolsSimple.end(),
                       [id](const TProcessedSymbolsSimple& d) { return d.ID.toInt() == id; });
}

bool TSLDModel::SymbolSizeOfFile(const String& file, int& width, int& height) const
{
    // Width and height are written on success alone; an entry not yet measured counts as missing.
    for (const TSymbolsDimension& d : SymbolsDimensions)
        if (d.Measured && d.SymID == file) {
            width = d.SymW;
            height = d.SymH;
            return true;
        }
    return false;
}

TDiagramSymbols TSLDModel::CopySymbolTemplate(int id) const
{
    const int t = TemplateOfID(id);
    // Returned by value, so moving the placed symbol leaves the template as measured. An id
    // without template gives a default symbol.
    return t < 0 ? TDiagramSymbols() : SymbolTemplates[t];
}

void TSLDModel::AddSymbolID(int treeIndex)
{
    SymbolIDs.push_back({treeIndex, 0});
}

void TSLDModel::RemoveDoubleLines()
{
    // A later copy of a line (same first and second point) goes; every line is compared.
    struct TKey {
        TKvnPoint3D A, B;
        bool operator==(const TKey& o) const { return SamePoint(A, o.A) && SamePoint(B, o.B); }
    };
    struct THash {
        size_t operator()(const TKey& k) const
        {
            TPoint3DHash h;
            return h(k.A) * 31 ^ h(k.B);
        }
    };
    std::unordered_set<TKey, THash> seen;
    size_t out = 0;
    for (size_t i = 0; i < DiagramLines.size(); ++i) {
        // Insertion fails for a pair of ends seen before, so the first copy survives. A, B, A, C
        // becomes A, B, C in the same order, and indices of lines behind a removed one shift.
        if (!seen.insert({DiagramLines[i].LinePoint1, DiagramLines[i].LinePoint2}).second)
            continue;
        DiagramLines[out++] = DiagramLines[i];
    }
    DiagramLines.resize(out);
}

} // namespace sld
