/*
 * Works out the loading, layout, splitting and line clean-up of a feeder diagram by plain scans
 * over the model's lists, to be compared with what TSLDModel gets. Loading fills the data, the
 * edges and the pre-order tree; measuring fills the templates, which give rows and sizes; placing
 * then walks the tree and appends symbols, lines and cabinets. Splitting edits those same lists,
 * and needs the cabinet extents filled first. The clean-up passes change the lines alone.
 * SameModel and DumpModel compare two models and show where they differ.
 */
#include "plugins/singleline/core/tests/SLDReference.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>

namespace sldref {

namespace {

// Z counts too, so two line ends at the same X and Y but on different Z do not meet.
bool Same(const TKvnPoint3D& p, const TKvnPoint3D& q)
{
    return p.X == q.X && p.Y == q.Y && p.Z == q.Z;
}

// Children are held by pointer, so a node found by a search stays where it is while the lists
// around it grow.
struct TTreeNode {
    int Id;
    String Text;
    std::vector<std::unique_ptr<TTreeNode>> Children;
};

} // namespace

// Expects lines that begin with a number and a colon: toInt gives 0 for anything else and no error
// is raised here. With either list empty the held data stays as it was.
bool TReference::BuildFeederTree(const QStringList& data, const QStringList& connections)
{
    if (data.isEmpty() || connections.isEmpty()) {
        Messages << SLDNoDataMessage();
        return false;
    }
    M.SymbolData.clear();
    M.ConnSimple.clear();
    // The end of the line decides, not the type field. A root that is added gets id 0 by default
    // and an edge to the left number of the first connection: "1:2" puts 0:1 in front.
    if (!data[0].endsWith(QLatin1String(":0"))) {
        TSymbolData root;
        root.DataCaption = M.Text(59);
        root.DataBesk = M.Text(63);
        root.DataIntType = "0";
        M.SymbolData.push_back(root);
        M.ConnSimple.push_back({0, connections[0].split(':')[0].toInt()});
    }
    for (const String& line : data) {
        TSymbolData d;
        String rest = line;
        int at = rest.indexOf(':');
        d.DataID = rest.left(at).toInt();
        rest = rest.mid(at + 1);
        String* fields[] = {&d.DataCaption,  &d.DataTypeNr,  &d.DataEAN,    &d.DataBesk,
                            &d.DataFileName, &d.DataIntType, &d.SymbolState};
        // When no colon is left, the field is emptied and the rest stays for Phase. "3:Q3" thus
        // has an empty caption and Phase "Q3", while "2:Q2:T2:E2:B2:Q.sym:3:5:L1:L2" fills all
        // seven fields and leaves "L1:L2".
        for (String* f : fields) {
            at = rest.indexOf(':');
            if (at < 0) {
                *f = String();
            } else {
                *f = rest.left(at);
                rest = rest.mid(at + 1);
            }
        }
        d.Phase = rest;
        M.SymbolData.push_back(d);
    }
    for (const String& line : connections) {
        const int at = line.indexOf(':');
        M.ConnSimple.push_back({line.left(at).toInt(), line.mid(at + 1).toInt()});
    }
    // A real tree, searched in pre-order, flattened at the end.
    std::vector<std::unique_ptr<TTreeNode>> top;
    // The id is written into the text, and NodeID reads it back from there. An id without a data
    // line gets the error text as its caption and sets AppErrorFlag.
    auto make = [&](int id) {
        auto n = std::make_unique<TTreeNode>();
        n->Id = id;
        n->Text = "(" + String::number(id) + ") " + CaptionOfID(id);
        return n;
    };
    // Goes into a node's children before its next sibling and stops at the first hit. When an id
    // stands in the tree twice, new children therefore go to the copy that comes first in
    // pre-order.
    std::function<TTreeNode*(std::vector<std::unique_ptr<TTreeNode>>&, int)> find =
        [&](std::vector<std::unique_ptr<TTreeNode>>& list, int id) -> TTreeNode* {
        for (auto& n : list) {
            if (n->Id == id)
                return n.get();
            if (TTreeNode* below = find(n->Children, id))
                return below;
        }
        return nullptr;
    };
    // The first edge is not searched for: it makes the first top node and its child. The loop
    // below starts at the second edge for that reason.
    top.push_back(make(M.ConnSimple[0].FromID));
    top[0]->Children.push_back(make(M.ConnSimple[0].ToID));
    for (size_t i = 1; i < M.ConnSimple.size(); ++i) {
        TTreeNode* parent = find(top, M.ConnSimple[i].FromID);
        if (parent)
            parent->Children.push_back(make(M.ConnSimple[i].ToID));
        else
            top.push_back(make(M.ConnSimple[i].ToID));
    }
    M.FeederTree.clear();
    std::function<void(const TTreeNode&, int, int)> flatten = [&](const TTreeNode& n, int parent,
                                                                  int level) {
        M.FeederTree.push_back({n.Id, parent, level, n.Text});
        // The node's own index must be taken before its children are appended. Parents always get
        // a lower index than their children, and a subtree is one unbroken run, which the cabinet
        // code relies on.
        const int self = int(M.FeederTree.size()) - 1;
        for (const auto& c : n.Children)
            flatten(*c, self, level + 1);
    };
    for (const auto& n : top)
        flatten(*n, -1, 0);
    // A leaf without a file gets the signal symbol. Children are looked for in the edges, and id 0
    // is spared so that the root keeps its empty name.
    for (TSymbolData& d : M.SymbolData) {
        bool children = false;
        for (const TConnSimple& c : M.ConnSimple)
            if (c.FromID == d.DataID)
                children = true;
        if (d.DataFileName.isEmpty() && !children && d.DataID != 0)
            d.DataFileName = "SGSIGNAL";
    }
    return true;
}

// Reads the number between the first pair of brackets, so brackets in the caption do no harm: "(4)
// Q4 (spare)" gives 4.
int TReference::NodeID(int node) const
{
    const String& t = M.FeederTree[node].Text;
    const int open = t.indexOf('(');
    return t.mid(open + 1, t.indexOf(')') - open - 1).toInt();
}

int TReference::FindTreeNodeByID(int id) const
{
    for (int i = 0; i < int(M.FeederTree.size()); ++i)
        if (NodeID(i) == id)
            return i;
    return -1;
}

// A missing id gives a text that is not empty and sets the flag, so a caller cannot tell the
// failure by testing for an empty caption.
String TReference::CaptionOfID(int id)
{
    for (const TSymbolData& d : M.SymbolData)
        if (d.DataID == id)
            return d.DataCaption;
    M.AppErrorFlag = true;
    return "APPLICATION ERROR: Not found. Can't return Caption from ID=" + String::number(id);
}

// The error text counts as a file name for the callers. In PlaceTreeSymbols such a node takes the
// symbol path, finds no size under that name and ends up in the error list.
String TReference::SymbolFileOfID(int id)
{
    for (const TSymbolData& d : M.SymbolData)
        if (d.DataID == id)
            return d.DataFileName;
    M.AppErrorFlag = true;
    return "APPLICATION ERROR: Not found. Can't return Name from ID=" + String::number(id);
}

// Leaves w and h untouched when the id has no template, which FillSymbolsDimensions depends on.
bool TReference::SymbolSizeOfID(int id, int& w, int& h) const
{
    for (const TDiagramSymbols& t : M.SymbolTemplates)
        if (t.SymbolID == String::number(id)) {
            w = t.SymbolWidth;
            h = t.SymbolHeight;
            return true;
        }
    return false;
}

// Looks by file and not by id, so any measured entry with the same file will do. Entries marked as
// not measured are passed over.
bool TReference::SymbolSizeOfFile(const String& file, int& w, int& h) const
{
    for (const TSymbolsDimension& d : M.SymbolsDimensions)
        if (d.SymID == file && d.Measured) {
            w = d.SymW;
            h = d.SymH;
            return true;
        }
    return false;
}

int TReference::CountDescendants(int node) const
{
    int count = 0;
    // Descendants come after their ancestor in the list, so the scan starts behind the node. Each
    // later node climbs its parents until it meets the node or runs out at -1.
    for (int i = node + 1; i < int(M.FeederTree.size()); ++i) {
        int p = M.FeederTree[i].Parent;
        while (p >= 0 && p != node)
            p = M.FeederTree[p].Parent;
        if (p == node)
            ++count;
    }
    return count;
}

int TReference::MaxTreeLevel() const
{
    int m = 0;
    for (const TFeederNode& n : M.FeederTree)
        if (n.Level > m)
            m = n.Level;
    return m;
}

int TReference::GetMaxHeightInLevel(int level)
{
    // A level where no node has a file gives 0. Nodes without a template add no height, and
    // however many there are, the message goes out once per call.
    int maximum = 0;
    String error;
    for (int i = 0; i < int(M.FeederTree.size()); ++i) {
        if (M.FeederTree[i].Level != level)
            continue;
        const int id = NodeID(i);
        if (SymbolFileOfID(id).isEmpty())
            continue;
        int w = 0, h = 0;
        if (!SymbolSizeOfID(id, w, h)) {
            error = "Error in GetMaxHeightInLevel";
            M.AppErrorFlag = true;
        }
        if (h > maximum)
            maximum = h;
    }
    if (!error.isEmpty())
        Messages << error;
    return maximum;
}

// The loaded data, edges and tree stay, so a layout can be run again without a new load. The size
// and processed-symbol lists are not touched here because the steps that fill them empty them
// first.
void TReference::ResetLayout()
{
    M.AppErrorFlag = false;
    M.WarningsText.clear();
    M.OpenCabinetNext = false;
    M.LastConPointX = 0;
    M.LastConPointY = 0;
    M.TreeviewExtInfo.clear();
    M.PointsUsed.clear();
    M.Cabinets.clear();
    M.SymbolIDs.clear();
    M.DiagramLines.clear();
    M.DiagramSymbols.clear();
    M.SymbolTemplates.clear();
    M.PageCounter = 1;
}

void TReference::MeasureSymbolTemplates(ISLDSymbolSource& source)
{
    M.SymbolTemplates.clear();
    // Each symbol is measured at the insertion point (2500,2500). The entry is taken by reference
    // because its file name may be shortened below.
    for (TSymbolData& d : M.SymbolData) {
        if (d.DataFileName.isEmpty())
            continue;
        TDiagramSymbols t;
        t.SymbolID = String::number(d.DataID);
        t.SymbolName = d.DataCaption;
        t.SymbolPos = {2500, 2500, 0};
        String state;
        // "Q.sym" with the mark and "2" behind it becomes file "Q.sym" and state "2". The name is
        // cut in the data entry itself, so later look-ups by file see the short form.
        if (d.DataFileName.contains(QChar(0xA7))) {
            const int at = d.DataFileName.indexOf(QChar(0xA7));
            state = d.DataFileName.mid(at + 1);
            d.DataFileName = d.DataFileName.left(at);
            d.SymbolState = state;
        }
        t.SymbolFile = d.DataFileName;
        t.SymbolState = state;
        TSLDPlacedSymbol p;
        // The first symbol that cannot be measured ends the whole step, and the entries after it
        // get no template.
        if (!source.MeasureSymbol(t.SymbolFile, state, t.SymbolPos, p)) {
            Messages << "Can't find symbol: " + t.SymbolFile;
            M.AppErrorFlag = true;
            return;
        }
        t.SymbolRect = p.Box;
        t.SymbolWidth = p.Box.Right - p.Box.Left;
        t.SymbolHeight = p.Box.Top - p.Box.Bottom;
        // Distances from the insertion point to the right and top edges. A box 10000 by 20000
        // centred on it gives 5000 and 10000.
        t.SymbolRectXCorrection = p.Box.Right - 2500;
        t.SymbolRectYCorrection = p.Box.Top - 2500;
        t.SymbolConPoints = p.ConnectionCount;
        // Both points are filled in each case: on the insertion point without pins, on the same
        // pin with one, and on the first two pins otherwise. Code that moves a symbol can thus
        // shift both without asking for the count.
        if (p.ConnectionCount == 0) {
            t.SymbolConPoint1 = t.SymbolPos;
            t.SymbolConPoint2 = t.SymbolPos;
        } else if (p.ConnectionCount == 1) {
            t.SymbolConPoint1 = p.Connection1;
            t.SymbolConPoint2 = p.Connection1;
        } else {
            t.SymbolConPoint1 = p.Connection1;
            t.SymbolConPoint2 = p.Connection2;
            t.SymBolCon1Correction = p.Connection1.Y - 2500;
            t.SymBolCon2Correction = p.Connection2.Y - 2500;
        }
        M.SymbolTemplates.push_back(t);
    }
}

void TReference::ComputeRows()
{
    // There is one row for each level but the deepest. A symbol on level n hangs in row n - 1, so
    // level 0 has no row to hang in.
    const int n = MaxTreeLevel();
    M.TreeviewExtInfo.clear();
    for (int r = 0; r < n; ++r) {
        TTreeviewExtInfo row;
        row.PositionOfX = M.StartX + M.SpaceWidth;
        // The height is the tallest symbol on level r plus a gap above and below. With a start Y
        // of 270000, a tallest symbol of 20000 and gaps of 10000, row 1 lies at 270000 - 40000 =
        // 230000.
        row.MaxHeight = GetMaxHeightInLevel(r) + 2 * M.SpaceHeight;
        if (r == 0) {
            row.PositionOfY = M.StartY;
            row.PriorY = M.StartY;
        } else {
            row.PositionOfY = M.TreeviewExtInfo[r - 1].PositionOfY - row.MaxHeight;
            row.PriorY = M.TreeviewExtInfo[r - 1].PositionOfY;
        }
        M.TreeviewExtInfo.push_back(row);
    }
}

void TReference::FillSymbolsDimensions()
{
    M.SymbolsDimensions.clear();
    // Kept outside the loop, so an entry without a template repeats the size of the one before it
    // with Measured false. SameModel reads these values as well, so moving the variables inside
    // would show up as a difference.
    int w = 0, h = 0;
    for (const TSymbolData& d : M.SymbolData) {
        TSymbolsDimension s;
        s.SymID = d.DataFileName;
        if (d.DataFileName.isEmpty()) {
            s.SymW = s.SymH = -1;
        } else {
            s.Measured = SymbolSizeOfID(d.DataID, w, h);
            s.SymW = w;
            s.SymH = h;
        }
        M.SymbolsDimensions.push_back(s);
    }
}

// Both ends are noted in PointsUsed, which PointUseCount later counts. A line of no length notes
// its point once, or it would pass for two lines meeting there.
void TReference::AddDiagramLine(int x1, int y1, int x2, int y2, int color, int page)
{
    TDiagramLines l;
    l.LinePoint1 = {x1, y1, 0};
    l.LinePoint2 = {x2, y2, 0};
    l.LineWidth = std::abs(x2 - x1);
    l.LineHeight = std::abs(y2 - y1);
    l.LinePage = page;
    l.LineColor = color;
    M.DiagramLines.push_back(l);
    M.PointsUsed.push_back({x1, y1});
    if (!(x1 == x2 && y1 == y2))
        M.PointsUsed.push_back({x2, y2});
}

// Adds nothing to PointsUsed, so the ends of such a line do not count as used points when drops
// are connected.
void TReference::AddHorizontalLine(int page, int x, int y, int length)
{
    TDiagramLines l;
    l.LinePoint1 = {x, y, 0};
    l.LinePoint2 = {x + length, y, 0};
    l.LineWidth = length;
    l.LinePage = page;
    M.DiagramLines.push_back(l);
}

// Works out the shift from the old position and applies it to box and pins alike, so that their
// offsets from the insertion point stay the same.
void TReference::MoveDiagramSymbol(int index, int x, int y)
{
    TDiagramSymbols& s = M.DiagramSymbols[index];
    const int dx = x - s.SymbolPos.X;
    const int dy = y - s.SymbolPos.Y;
    s.SymbolPos.X = x;
    s.SymbolPos.Y = y;
    s.SymbolRect.Left += dx;
    s.SymbolRect.Right += dx;
    s.SymbolRect.Top += dy;
    s.SymbolRect.Bottom += dy;
    s.SymbolConPoint1.X += dx;
    s.SymbolConPoint1.Y += dy;
    s.SymbolConPoint2.X += dx;
    s.SymbolConPoint2.Y += dy;
}

void TReference::AddWarning(const String& text)
{
    M.WarningsText += text + "\r\n";
}

// Puts the symbol in its row. With pins it is moved sideways until pin 1 stands on the row's X: at
// 45000 with the pin at 45000 and the row at 30000, it goes to 30000. Without pins the insertion
// point itself goes there.
void TReference::AlignSymbolOnLevel(int level, const TKvnPoint3D& pos, const String& name,
                                    int index, int y)
{
    // A copy of the row, so the values used here stay fixed through the calls below.
    const TTreeviewExtInfo l = M.TreeviewExtInfo[level];
    if (M.DiagramSymbols[index].SymbolConPoints >= 1) {
        const TKvnPoint3D c = M.DiagramSymbols[index].SymbolConPoint1;
        M.LastConPointX = c.X;
        M.LastConPointY = c.Y;
        M.LastConPointZ = c.Z;
        if (c.X != l.PositionOfX)
            MoveDiagramSymbol(index, pos.X - (c.X - l.PositionOfX), pos.Y);
        if (M.DiagramSymbols[index].SymbolConPoints > 2)
            AddWarning("SymbolName=" + name + " has more than 2 connections...");
    } else {
        AddWarning("SymbolName=" + name + " has no connections...");
        MoveDiagramSymbol(index, l.PositionOfX, y);
        // A symbol without pins has nothing for the drops to hold on to. One line runs from the
        // row to its centre and another from there to the next row, if there is one, so the feeder
        // goes on through it.
        AddDiagramLine(l.PositionOfX, l.PositionOfY, l.PositionOfX, y, 0, 0);
        if (level + 1 < int(M.TreeviewExtInfo.size()))
            AddDiagramLine(l.PositionOfX, y, l.PositionOfX,
                           M.TreeviewExtInfo[level + 1].PositionOfY, 0, 0);
    }
}

// Asks for exactly this many uses, not for at least as many.
bool TReference::PointUseCount(int count, int x, int y) const
{
    int n = 0;
    for (const TPointsUsed& p : M.PointsUsed)
        if (p.XVal == x && p.YVal == y)
            ++n;
    return n == count;
}

int TReference::FarthestUsedX(int x, int y) const
{
    long long smallest = 2000000000;
    int result = x;
    // The difference keeps its sign, so points to the right give negative values and the largest X
    // wins. From 30000 with points at 10000 and 50000 the differences are 20000 and -20000, and
    // 50000 is returned. Without another point on this Y the result is x itself.
    for (const TPointsUsed& p : M.PointsUsed)
        if (p.YVal == y && p.XVal != x && (long long)x - p.XVal < smallest) {
            smallest = (long long)x - p.XVal;
            result = p.XVal;
        }
    return result;
}

// Looks at both ends of each line. The flag lets a negative X win as the first hit; with no line
// end on this Y the result is 0.
int TReference::MaxXOnY(int y) const
{
    bool any = false;
    int m = 0;
    for (const TDiagramLines& l : M.DiagramLines) {
        if (l.LinePoint1.Y == y && (!any || l.LinePoint1.X > m)) {
            m = l.LinePoint1.X;
            any = true;
        }
        if (l.LinePoint2.Y == y && (!any || l.LinePoint2.X > m)) {
            m = l.LinePoint2.X;
            any = true;
        }
    }
    return m;
}

// The direction counts: the same line drawn from the other end is not found.
bool TReference::LineExists(int x1, int y1, int x2, int y2) const
{
    for (const TDiagramLines& l : M.DiagramLines)
        if (l.LinePoint1.X == x1 && l.LinePoint1.Y == y1 && l.LinePoint2.X == x2 &&
            l.LinePoint2.Y == y2)
            return true;
    return false;
}

// Looks at vertical lines alone and takes the first that ends on the point. Without one the point
// itself comes back, so the caller always has a place to go on from.
TKvnPoint3D TReference::OtherEndOfDrop(int x, int y) const
{
    for (const TDiagramLines& l : M.DiagramLines)
        if (l.LineWidth == 0) {
            if (l.LinePoint1.X == x && l.LinePoint1.Y == y)
                return l.LinePoint2;
            if (l.LinePoint2.X == x && l.LinePoint2.Y == y)
                return l.LinePoint1;
        }
    return {x, y, 0};
}

TKvnPoint3D TReference::RepeatedSymbolEnd(int id) const
{
    TKvnPoint3D p{0, 0, 0};
    for (const TProcessedSymbolsSimple& s : M.ProcessedSymbolsSimple)
        if (s.ID.toInt() == id) {
            p = s.AtCord;
            break;
        }
    // Follows horizontal lines to the right from the point kept for the symbol until none leads
    // further. Each step raises X, so the loop must end even when lines overlap.
    bool changed = true;
    while (changed) {
        changed = false;
        for (const TDiagramLines& l : M.DiagramLines) {
            if (l.LineWidth <= 0)
                continue;
            if (Same(l.LinePoint1, p) && l.LinePoint1.X < l.LinePoint2.X) {
                p = l.LinePoint2;
                changed = true;
            } else if (Same(l.LinePoint2, p) && l.LinePoint2.X < l.LinePoint1.X) {
                p = l.LinePoint1;
                changed = true;
            }
        }
    }
    return p;
}

bool TReference::IsPlacedID(int id) const
{
    for (const TProcessedSymbolsSimple& s : M.ProcessedSymbolsSimple)
        if (s.ID.toInt() == id)
            return true;
    return false;
}

// Walks the tree in pre-order. A node with a file becomes a symbol in the row above its level; a
// node without one draws or extends the row's bar for a cabinet. Errors are collected in e and the
// walk goes on, so one bad file does not hide the next.
void TReference::PlaceTreeSymbols(String& e)
{
    e.clear();
    M.LastSignalID = -1;
    M.ProcessedSymbolsSimple.clear();
    bool first = true;
    for (int k = 0; k < int(M.FeederTree.size()); ++k) {
        const int a = NodeID(k);
        const int level = M.FeederTree[k].Level;
        const String f = SymbolFileOfID(a);
        if (!f.isEmpty()) {
            int w = 0, h = 0;
            if (!SymbolSizeOfFile(f, w, h)) {
                e += "Can't find symbol:\r\n" + f + "\r\n";
                M.AppErrorFlag = true;
            } else if (level < 1) {
                AddWarning("SymbolName=" + CaptionOfID(a) + " has no row...");
            } else if (!M.MergeRepeatedIDs) {
                PlaceSymbol(f, w, h, a, k, level - 1);
            } else if (IsPlacedID(a)) {
                // With merging on, an id that is already placed is not drawn again. A horizontal
                // line at the height of the first copy ties the current row position to the end of
                // that copy's run.
                const TKvnPoint3D p = RepeatedSymbolEnd(a);
                const int rx = M.TreeviewExtInfo[level - 1].PositionOfX;
                if (!LineExists(p.X, p.Y, rx, p.Y))
                    AddDiagramLine(rx, p.Y, p.X, p.Y, 0, 0);
            } else {
                PlaceSymbol(f, w, h, a, k, level - 1);
                TProcessedSymbolsSimple s;
                s.ID = String::number(a);
                s.SymName = CaptionOfID(a);
                const TDiagramSymbols& last = M.DiagramSymbols.back();
                // Keeps the far end of a vertical line that ends on pin 1, or pin 1 itself when no
                // line ends there. RepeatedSymbolEnd starts from this point when the id comes
                // again.
                s.AtCord = OtherEndOfDrop(last.SymbolConPoint1.X, last.SymbolConPoint1.Y);
                M.ProcessedSymbolsSimple.push_back(s);
            }
        } else if (first) {
            // The first node without a file starts the diagram: a bar of 20000 from the start
            // point, with the row's X set to its end so that the first symbol hangs there.
            AddHorizontalLine(0, M.StartX, M.StartY, 20000);
            if (level < int(M.TreeviewExtInfo.size()))
                M.TreeviewExtInfo[level].PositionOfX = M.StartX + 20000;
            first = false;
        } else if (level >= int(M.TreeviewExtInfo.size())) {
            AddWarning("SymbolName=" + CaptionOfID(a) + " is a cabinet without row...");
        } else {
            M.LastSignalID = a;
            // Read and cleared by the next PlaceSymbol, which then opens a cabinet around the
            // symbol it places.
            M.OpenCabinetNext = true;
            const int y = M.TreeviewExtInfo[level].PriorY;
            // One use means a single line end lies at the row's position, and the bar is drawn
            // from the rightmost line end to it. Otherwise a bar of 20000 is added behind the
            // rightmost end and the row moves on to its end.
            if (PointUseCount(1, M.TreeviewExtInfo[level].PositionOfX, y)) {
                AddDiagramLine(MaxXOnY(y), y, M.TreeviewExtInfo[level].PositionOfX, y, 1, 0);
            } else {
                const int c = MaxXOnY(y);
                AddHorizontalLine(0, c, y, 20000);
                M.TreeviewExtInfo[level].PositionOfX = c + 20000;
            }
        }
    }
}

// Places one symbol with its lines. The order matters: the drops start at the pins, so the symbol
// has to be aligned first; centring needs both drops, and advancing the rows needs the pin
// position that the drop recorded.
void TReference::PlaceSymbol(const String& file, int w, int h, int a, int k, int r)
{
    M.DiagramSymbols.push_back(TDiagramSymbols());
    const int f = int(M.DiagramSymbols.size()) - 1;
    const int g = M.GridSize;
    // Half the width plus the gap, rounded up to the grid. Row X 30000, width 12000 and gap 10000
    // give 46000, which a grid of 5000 takes to 50000.
    int x = M.TreeviewExtInfo[r].PositionOfX + w / 2 + M.SpaceWidth;
    if (g > 0 && x % g > 0)
        x = x + g - x % g;
    // From row Y 230000 with height 24000 and gap 10000 this is 208000, rounded up to 210000 on a
    // grid of 5000. A negative Y has no positive remainder and is left as it is.
    int y = M.TreeviewExtInfo[r].PositionOfY - (h / 2 + M.SpaceHeight);
    if (g > 0 && y % g > 0)
        y = y + g - y % g;
    for (const TDiagramSymbols& t : M.SymbolTemplates)
        if (t.SymbolID.toInt() == a) {
            // Overwrites the whole entry, position included, so the copy has to come before the
            // move.
            M.DiagramSymbols[f] = t;
            break;
        }
    MoveDiagramSymbol(f, x, y);
    AlignSymbolOnLevel(r, {x, y, 0}, file, f, y);
    const int i1 = AddRowDrop(r, f);
    const int i2 = AddSecondPinDrop(r, f);
    CenterSymbolBetweenLines(i1, i2, f);
    AdvanceRows(r, f);
    if (M.OpenCabinetNext) {
        AddCabinet(k, f);
        M.OpenCabinetNext = false;
    }
    // The index in the tree is stored here, not the id from the data.
    M.SymbolIDs.push_back({k, 0});
}

int TReference::AddRowDrop(int r, int f)
{
    // The index is taken before the line is added, because CenterSymbolBetweenLines needs to find
    // this very line again.
    const int result = int(M.DiagramLines.size());
    const int x = M.DiagramSymbols[f].SymbolConPoint1.X;
    M.LastConPointX = x;
    const int ry = M.TreeviewExtInfo[r].PositionOfY;
    AddDiagramLine(x, ry, x, M.DiagramSymbols[f].SymbolConPoint1.Y, 0, 0);
    // The first symbol of a cabinet is tied upwards to the bar at PriorY with a line of colour 1,
    // and needs no link along its own row.
    if (M.OpenCabinetNext) {
        AddDiagramLine(x, ry, x, M.TreeviewExtInfo[r].PriorY, 1, 0);
        return result;
    }
    // The drop just added is itself one use of the row point. One use in all means nothing else
    // touches it, so it is linked along the row to the point FarthestUsedX picks. A symbol without
    // pins already had a line from AlignSymbolOnLevel there, hence two.
    if (PointUseCount(1, x, ry) ||
        (M.DiagramSymbols[f].SymbolConPoints == 0 && PointUseCount(2, x, ry))) {
        const int g = FarthestUsedX(x, ry);
        if (g != M.DiagramSymbols[f].SymbolConPoint1.X) {
            if (x < g)
                AddDiagramLine(x, ry, g, ry, 0, 0);
            else
                AddDiagramLine(g, ry, x, ry, 0, 0);
        }
    }
    return result;
}

int TReference::AddSecondPinDrop(int r, int f)
{
    // A second drop needs a second pin and a row below to end on. The -1 tells
    // CenterSymbolBetweenLines to leave the symbol alone.
    if (M.DiagramSymbols[f].SymbolConPoints < 2 || r == int(M.TreeviewExtInfo.size()) - 1)
        return -1;
    const int result = int(M.DiagramLines.size());
    const TKvnPoint3D c = M.DiagramSymbols[f].SymbolConPoint2;
    AddDiagramLine(c.X, c.Y, c.X, M.TreeviewExtInfo[r + 1].PositionOfY, 0, 0);
    return result;
}

void TReference::CenterSymbolBetweenLines(int a, int b, int f)
{
    if (M.DiagramSymbols[f].SymbolConPoints < 2 || a < 0 || b < 0)
        return;
    const int ha = M.DiagramLines[a].LineHeight;
    const int hb = M.DiagramLines[b].LineHeight;
    // Half the difference evens the two drops out. With 30000 above and 10000 below, the symbol
    // and both line ends go up by 10000 and each drop is 20000 long. When the lower one is longer
    // the shift is downwards.
    int d = std::abs(ha - hb) / 2;
    if (d == 0)
        return;
    if (!(hb < ha))
        d = -d;
    // Just the insertion point and the two line ends move. LineHeight, the box and the pins keep
    // the values they had before.
    M.DiagramSymbols[f].SymbolPos.Y += d;
    M.DiagramLines[a].LinePoint2.Y += d;
    M.DiagramLines[b].LinePoint1.Y += d;
}

void TReference::AdvanceRows(int r, int f)
{
    const int right = M.DiagramSymbols[f].SymbolRect.Right;
    // This row and those above it are pushed right until they clear the symbol's box by the gap,
    // and are not pulled back left. The rows below are set to the X of pin 1, so that what hangs
    // under the symbol starts there.
    for (int i = r; i >= 0; --i)
        if (M.TreeviewExtInfo[i].PositionOfX < right + M.SpaceWidth)
            M.TreeviewExtInfo[i].PositionOfX = right + M.SpaceWidth;
    for (int i = r + 1; i < int(M.TreeviewExtInfo.size()); ++i)
        if (M.StartX < M.LastConPointX)
            M.TreeviewExtInfo[i].PositionOfX = M.LastConPointX;
}

void TReference::AddCabinet(int k, int f)
{
    TCabinets c;
    c.CabiStartPos.X = M.DiagramSymbols[f].SymbolConPoint1.X;
    c.CabiStartPos.Y = M.DiagramSymbols[f].SymbolConPoint1.Y + M.SpaceHeight;
    c.CabiOnPage = 0;
    // The node just before the symbol in pre-order is taken as the cabinet. The symbol that takes
    // up OpenCabinetNext comes after the node that set it.
    c.IDInTreeView = k - 1;
    c.CabiChildren = CountDescendants(k - 1);
    M.Cabinets.push_back(c);
}

void TReference::FillCabinetExtents(const String& defaultName)
{
    for (TCabinets& c : M.Cabinets) {
        const int n = c.IDInTreeView;
        const String& text = M.FeederTree[n].Text;
        // Takes the text behind the id's bracket with its leading blank: "(1) C1" gives " C1".
        c.CabiName = text.isEmpty() ? defaultName : text.mid(text.indexOf(')') + 1);
        c.CabiLevel = M.FeederTree[n].Level;
        // Start values that any normal symbol beats. A cabinet with no symbol below it keeps them,
        // which gives an end at X 0 and Y 2000000.
        int right = 0, bottom = 2000000;
        // The subtree is one run in the tree, so these indices are just the nodes below the
        // cabinet. A symbol belongs to a node when its id text is the same.
        for (int i = n + 1; i <= n + c.CabiChildren; ++i)
            for (const TDiagramSymbols& s : M.DiagramSymbols)
                if (s.SymbolID == String::number(NodeID(i))) {
                    if (s.SymbolRect.Right > right)
                        right = s.SymbolRect.Right;
                    if (s.SymbolRect.Bottom < bottom)
                        bottom = s.SymbolRect.Bottom;
                }
        c.CabiWidth = right - c.CabiStartPos.X;
        c.CabiHeight = c.CabiStartPos.Y - bottom;
        c.CabiEndPos.X = c.CabiStartPos.X + c.CabiWidth;
        c.CabiEndPos.Y = bottom;
        c.CabiMoved = false;
    }
}

// Y falls down the page, so a bottom below PageHeight is outside. Signal symbols are ignored; the
// markers added by a split use that file and would otherwise call for further splits.
bool TReference::SymbolBeyondPage(int page) const
{
    for (const TDiagramSymbols& s : M.DiagramSymbols)
        if (s.SymbolPage == page && s.SymbolFile != "SGSIGNAL" &&
            (s.SymbolRect.Right > M.PageWidth || s.SymbolRect.Bottom < M.PageHeight))
            return true;
    return false;
}

int TReference::MaxSymbolPage() const
{
    int m = 0;
    for (const TDiagramSymbols& s : M.DiagramSymbols)
        if (s.SymbolPage > m)
            m = s.SymbolPage;
    return m;
}

void TReference::SplitByCabinets()
{
    if (!SymbolBeyondPage(0))
        return;
    M.PageCounter = 1;
    int n = 0;
    // Counts entries without a file as the bound for the cabinet loop. It starts at 1 to leave the
    // root out.
    for (size_t i = 1; i < M.SymbolData.size(); ++i)
        if (M.SymbolData[i].DataFileName.isEmpty())
            ++n;
    int levels = 0;
    for (const TCabinets& c : M.Cabinets)
        levels = std::max(levels, c.CabiLevel);
    M.SplitInfoText.clear();
    // Asked again on each turn of the outer loop, because a move puts cabinets on new pages that
    // have to be looked at too.
    auto maxCabinetPage = [&] {
        int m = -1;
        for (const TCabinets& c : M.Cabinets)
            m = std::max(m, c.CabiOnPage);
        return m;
    };
    // Goes through the levels from the lowest number up, so an outer cabinet is tried before those
    // inside it. Each inner loop stops once the page fits.
    for (int i = 0; i <= maxCabinetPage(); ++i)
        for (int j = 1; SymbolBeyondPage(i) && j <= levels; ++j)
            for (int k = 0; SymbolBeyondPage(i) && k < n; ++k) {
                if (k >= int(M.Cabinets.size()))
                    break;
                const TCabinets& c = M.Cabinets[k];
                // CabiMoved makes each cabinet move once at most, which keeps the loops finite.
                // Cabinets no wider than 40000 stay where they are.
                if (c.CabiOnPage == i && c.CabiLevel == j && c.CabiWidth > 40000 && !c.CabiMoved) {
                    M.SplitInfoText += "Splitting page=" + String::number(i) + "\r\n" +
                                       "On that page, cabinatname=" + "\"" + c.CabiName + "\"" +
                                       " is (index=" + String::number(c.CabiLevel) + ")" +
                                       "\r\n\r\n";
                    MoveCabinetToNewPage(k, i);
                    M.PageCounter = M.PageCounter + 1;
                }
            }
}

void TReference::AlignPageToOrigin(int page, int& dx, int& dy, int& minX, int& maxY)
{
    minX = 20000000;
    maxY = -20000000;
    bool any = false;
    for (const TDiagramLines& l : M.DiagramLines)
        if (l.LinePage == page && l.LinePoint1.Y < M.StartY) {
            any = true;
            minX = std::min(minX, std::min(l.LinePoint1.X, l.LinePoint2.X));
            maxY = std::max(maxY, std::max(l.LinePoint1.Y, l.LinePoint2.Y));
        }
    // dx is to be subtracted and dy added. With start (20000,270000) and a corner at
    // (100000,230000), dx is 60000 and dy 40000, which brings the corner to (40000,270000). With
    // no line to measure both are 0, and minX and maxY keep their start values.
    dx = any ? minX - M.StartX - 20000 : 0;
    dy = any ? M.StartY - maxY : 0;
    for (TDiagramLines& l : M.DiagramLines)
        if (l.LinePage == page) {
            l.LinePoint1.X -= dx;
            l.LinePoint2.X -= dx;
            l.LinePoint1.Y += dy;
            l.LinePoint2.Y += dy;
        }
    for (TDiagramSymbols& s : M.DiagramSymbols)
        if (s.SymbolPage == page) {
            s.SymbolPos.X -= dx;
            s.SymbolPos.Y += dy;
            s.SymbolRect.Left -= dx;
            s.SymbolRect.Right -= dx;
            s.SymbolRect.Top += dy;
            s.SymbolRect.Bottom += dy;
            s.SymbolConPoint1.X -= dx;
            s.SymbolConPoint1.Y += dy;
            s.SymbolConPoint2.X -= dx;
            s.SymbolConPoint2.Y += dy;
        }
}

void TReference::AddMarkerSymbol(int page, int x, int y, const String& name)
{
    TDiagramSymbols s;
    s.SymbolName = name;
    s.SymbolFile = "SGSIGNAL";
    s.SymbolPos = {x, y, 0};
    // The box has no size, so the marker takes no room of its own beyond its point.
    s.SymbolRect = {x, y, x, y};
    s.SymbolPage = page;
    M.DiagramSymbols.push_back(s);
}

void TReference::MoveCabinetToNewPage(int k, int a)
{
    // The new page goes behind the last one in use, so no other page has to be renumbered.
    const int b = MaxSymbolPage() + 1;
    // A copy, because the cabinet's own position is shifted further down while the old extents are
    // still needed.
    const TCabinets c = M.Cabinets[k];
    // The borders belong to the cabinet. A symbol is judged by pin 1 and a line by its first
    // point, so a line that starts inside goes along even if it ends outside.
    auto inside = [&](const TKvnPoint3D& p) {
        return p.X >= c.CabiStartPos.X && p.X <= c.CabiEndPos.X && p.Y >= c.CabiEndPos.Y &&
               p.Y <= c.CabiStartPos.Y;
    };
    for (TDiagramSymbols& s : M.DiagramSymbols)
        if (inside(s.SymbolConPoint1) && s.SymbolPage == c.CabiOnPage)
            s.SymbolPage = b;
    for (TDiagramLines& l : M.DiagramLines)
        if (inside(l.LinePoint1) && l.LinePage == c.CabiOnPage)
            l.LinePage = b;
    int dX, dY, left, top;
    AlignPageToOrigin(b, dX, dY, left, top);
    AddHorizontalLine(b, M.StartX, M.StartY, 40000);
    const String name = c.CabiName + " " + String::number(M.PageCounter);
    AddMarkerSymbol(b, M.StartX, M.StartY, name);
    // left and top are the corner from before the shift, so this bracket and its marker stand on
    // the old page where the cabinet was. The marker has the same name as the one on the new page,
    // which ties the two together.
    AddDiagramLine(left, top, left, top - 10000, 1, a);
    AddDiagramLine(left, top - 10000, left + 10000, top - 10000, 1, a);
    AddMarkerSymbol(a, left + 5000, top - 10000, name);
    // The room that comes free on the old page, less two gaps and the 10000 of the bracket. A
    // cabinet 90000 wide with gaps of 10000 gives 60000.
    const int d = c.CabiWidth - 2 * M.SpaceWidth - 10000;
    for (TDiagramSymbols& s : M.DiagramSymbols)
        if (s.SymbolPage == a && s.SymbolRect.Right > c.CabiEndPos.X) {
            s.SymbolPos.X -= d;
            s.SymbolRect.Left -= d;
            s.SymbolRect.Right -= d;
            s.SymbolConPoint1.X -= d;
            s.SymbolConPoint2.X -= d;
        }
    for (TDiagramLines& l : M.DiagramLines)
        if (l.LinePage == a) {
            // Each end is judged alone: a bar that crosses the cabinet's right edge gets shorter,
            // and one wholly behind it moves as a whole. The width is then taken again, with a
            // sign.
            if (l.LinePoint1.X >= c.CabiEndPos.X)
                l.LinePoint1.X -= d;
            if (l.LinePoint2.X >= c.CabiEndPos.X)
                l.LinePoint2.X -= d;
            l.LineWidth = l.LinePoint2.X - l.LinePoint1.X;
        }
    // Cabinets lying wholly inside go to the new page with it. This has to run before the
    // cabinet's own page is changed, since the test compares with it. Inner cabinets were appended
    // after the outer one, so looking behind k is enough.
    for (int i = k + 1; i < int(M.Cabinets.size()); ++i) {
        TCabinets& o = M.Cabinets[i];
        if (o.CabiStartPos.X >= c.CabiStartPos.X && o.CabiStartPos.Y <= c.CabiStartPos.Y &&
            o.CabiEndPos.X <= c.CabiEndPos.X && o.CabiEndPos.Y >= c.CabiEndPos.Y &&
            o.CabiOnPage == M.Cabinets[k].CabiOnPage)
            o.CabiOnPage = b;
    }
    M.Cabinets[k].CabiOnPage = b;
    for (TCabinets& o : M.Cabinets)
        if (o.CabiOnPage == b) {
            if (o.CabiStartPos.X < 0)
                Messages << "An Error has happened:\r\n(CabiStartPos.X < 0)";
            // The same shift AlignPageToOrigin gave the symbols and lines, so that the extents
            // still fit around them.
            o.CabiStartPos.Y += dY;
            o.CabiEndPos.Y += dY;
            o.CabiStartPos.X -= dX;
            o.CabiEndPos.X -= dX;
        }
    for (int i = k + 1; i < int(M.Cabinets.size()); ++i) {
        TCabinets& o = M.Cabinets[i];
        // Cabinets left on the old page follow its symbols to the left. Their extents would
        // otherwise select the wrong area when their turn to move comes.
        if (o.CabiOnPage == a && !o.CabiMoved) {
            o.CabiStartPos.X -= d;
            o.CabiEndPos.X -= d;
            if (o.CabiStartPos.X < 0)
                Messages << "An Error has happened:\r\n(ARCabinets[i].CabiStartPos.X < 0)";
        }
    }
    M.Cabinets[k].CabiMoved = true;
}

int TReference::MaxRightOnPage(int p) const
{
    int m = 0;
    bool any = false;
    for (const TDiagramSymbols& s : M.DiagramSymbols)
        if (s.SymbolPage == p && (!any || s.SymbolRect.Right > m)) {
            m = s.SymbolRect.Right;
            any = true;
        }
    // Of a line, the second point alone is looked at. The flag lets a negative value count, and an
    // empty page gives 0.
    for (const TDiagramLines& l : M.DiagramLines)
        if (l.LinePage == p && (!any || l.LinePoint2.X > m)) {
            m = l.LinePoint2.X;
            any = true;
        }
    return m;
}

int TReference::FirstLineFarEndX(int page) const
{
    // Finds the line end farthest to the left and returns the X of that line's other end.
    // FindSplitX starts behind it, so the cut does not fall into the leading line. With no end
    // left of twice the page width the result is -1.
    int bound = 2 * M.PageWidth;
    int result = -1;
    for (const TDiagramLines& l : M.DiagramLines)
        if (l.LinePage == page) {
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

int TReference::FindSplitX(int page)
{
    // Each candidate's crossings once; then the first n with a hit, its last hit.
    std::vector<std::pair<int, int>> candidates; // x, crossings (0 when a symbol straddles)
    // Tries each 1000 up to the page width. A horizontal line counts as crossed when x lies
    // strictly between its ends, and a symbol over x sets the count to 0, which rules the place
    // out.
    for (long long x = (long long)FirstLineFarEndX(page) + 1000; x < M.PageWidth; x += 1000) {
        int crossings = 0;
        for (const TDiagramLines& l : M.DiagramLines)
            if (l.LinePage == page && l.LineHeight == 0 && l.LinePoint1.X < x && x < l.LinePoint2.X)
                ++crossings;
        for (const TDiagramSymbols& s : M.DiagramSymbols)
            if (s.SymbolPage == page && s.SymbolRect.Left <= x && !(s.SymbolRect.Right < x))
                crossings = 0;
        candidates.push_back({int(x), crossings});
    }
    // The fewest crossings win, and among equals the place farthest to the right. With 2 at
    // 101000, 1 at 102000, 1 at 103000 and 3 at 104000, the result is 103000. A place that crosses
    // nothing is not taken, for there would be no line to carry over.
    for (int n = 1; n <= 99; ++n) {
        bool found = false;
        int hit = 0;
        for (const auto& [x, crossings] : candidates)
            if (crossings == n) {
                hit = x;
                found = true;
            }
        if (found)
            return hit;
    }
    // SplitByPages clears this mark, so the message goes out once per run and not once per page.
    if (!M.NoPageSplitWarned) {
        Messages << "APPLICATION ERROR: Can't find any verital line, to split page by.";
        M.AppErrorFlag = true;
    }
    M.NoPageSplitWarned = true;
    return -1;
}

void TReference::SplitByPages(const String& signalName)
{
    M.NoPageSplitWarned = false;
    int p = 0;
    // The highest page is read again on each turn because a split adds one. What is cut from page
    // p lands on p + 1, which is looked at next and cut again if it is still too wide. A page that
    // is too low but not too wide is not cut.
    while (p <= MaxSymbolPage()) {
        while (SymbolBeyondPage(p)) {
            if (MaxRightOnPage(p) > M.PageWidth) {
                const int e = FindSplitX(p);
                if (e != -1)
                    SplitPageAt(e, p, signalName);
            }
            p = p + 1;
        }
        p = p + 1;
    }
}

bool TReference::IsSingleLineEnd(int x, int y, int page) const
{
    // Counts line ends and not lines, so one that starts and ends on the point counts twice.
    int total = 0;
    for (const TDiagramLines& l : M.DiagramLines)
        if (l.LinePage == page) {
            if (l.LinePoint1.X == x && l.LinePoint1.Y == y)
                ++total;
            if (l.LinePoint2.X == x && l.LinePoint2.Y == y)
                ++total;
        }
    return total == 1;
}

int TReference::FindLowestXForThisYValue(int y, int page)
{
    int result = 2000000;
    bool any = false;
    // Starts at StartX are passed over, because the continued line that asks begins there and
    // would find itself. Without another start on this height the result is 2000000, with a
    // message.
    for (const TDiagramLines& l : M.DiagramLines)
        if (l.LinePage == page && l.LinePoint1.Y == y && l.LinePoint1.X != M.StartX)
            if (!any || l.LinePoint1.X < result) {
                result = l.LinePoint1.X;
                any = true;
            }
    if (!any) {
        Messages << "APPLICATION ERROR: With FindLowestXForThisYValue(" + String::number(y) + "," +
                        String::number(page) + ")";
        M.AppErrorFlag = true;
    }
    return result;
}

void TReference::SplitPageAt(int x, int p, const String& s)
{
    if (p > 200)
        throw ESLDError("Possible Error Occured:\r\nProject over 200 pages...");
    // Brings the cut to 20000 behind the page's start, then to the grid. With start 20000 and a
    // cut at 303000 this is -263000. Its remainder on a grid of 5000 is -3000, so the shift
    // becomes -263000 + 5000 + 3000 = -255000.
    int dX = M.StartX + 20000 - x;
    if (M.GridSize > 0 && dX % M.GridSize != 0)
        dX = dX + M.GridSize - dX % M.GridSize;
    const int q = p + 1;
    // Later pages move up by one first. Done after the cut, this would also carry off what has
    // just been put on page q.
    for (TDiagramLines& l : M.DiagramLines)
        if (l.LinePage >= q)
            l.LinePage++;
    for (TDiagramSymbols& sym : M.DiagramSymbols)
        if (sym.SymbolPage >= q)
            sym.SymbolPage++;
    int top = 0;
    bool any = false;
    // The highest start among the lines that reach over the cut; dY lifts it to the start height
    // of the new page.
    for (const TDiagramLines& l : M.DiagramLines)
        if (l.LinePage == p && l.LinePoint2.X > x && (!any || l.LinePoint1.Y > top)) {
            top = l.LinePoint1.Y;
            any = true;
        }
    const int dY = M.StartY - top;
    for (TDiagramSymbols& sym : M.DiagramSymbols)
        if (sym.SymbolPage == p && sym.SymbolRect.Left > x) {
            sym.SymbolPage = q;
            sym.SymbolPos.X += dX;
            sym.SymbolPos.Y += dY;
            sym.SymbolRect.Left += dX;
            sym.SymbolRect.Right += dX;
            sym.SymbolRect.Top += dY;
            sym.SymbolRect.Bottom += dY;
            sym.SymbolConPoint1.X += dX;
            sym.SymbolConPoint1.Y += dY;
            sym.SymbolConPoint2.X += dX;
            sym.SymbolConPoint2.Y += dY;
        }
    // The count is fixed before the loop because cut lines append their continuation. That can
    // move the whole list in memory, so the branch that cuts goes by index and keeps no reference.
    const int count = int(M.DiagramLines.size());
    for (int i = 0; i < count; ++i) {
        if (!(M.DiagramLines[i].LinePage == p && M.DiagramLines[i].LinePoint2.X > x))
            continue;
        if (M.DiagramLines[i].LinePoint1.X > x) {
            TDiagramLines& l = M.DiagramLines[i];
            l.LinePage = q;
            l.LinePoint1.X += dX;
            l.LinePoint1.Y += dY;
            l.LinePoint2.X += dX;
            l.LinePoint2.Y += dY;
        } else {
            const int w = std::abs(M.DiagramLines[i].LinePoint2.X - M.PageWidth);
            // A line across the cut ends at the page edge, and a new one on page q carries on from
            // the start X. Both ends get a marker with the same name and number, so PageCounter
            // goes up only after the second.
            M.DiagramLines[i].LinePoint2.X = M.PageWidth;
            M.DiagramLines[i].LineWidth = M.PageWidth - M.DiagramLines[i].LinePoint1.X;
            const int y1 = M.DiagramLines[i].LinePoint1.Y;
            const int y2 = M.DiagramLines[i].LinePoint2.Y;
            AddMarkerSymbol(p, M.PageWidth, y2, s + String::number(M.PageCounter));
            AddDiagramLine(M.StartX, y1 + dY, M.PageWidth + dX - w, y2 + dY, 0, q);
            AddMarkerSymbol(q, M.StartX, y2 + dY, s + String::number(M.PageCounter));
            M.PageCounter++;
        }
    }
    // A continued line whose right end meets no other line end on the page is set to the nearest
    // start at its height, so that it joins what was moved there.
    for (int i = 0; i < int(M.DiagramLines.size()); ++i) {
        const TDiagramLines l = M.DiagramLines[i];
        if (l.LinePage == q && l.LinePoint1.X == M.StartX &&
            IsSingleLineEnd(l.LinePoint2.X, l.LinePoint2.Y, q))
            M.DiagramLines[i].LinePoint2.X = FindLowestXForThisYValue(l.LinePoint2.Y, q);
    }
}

void TReference::NormalizeLineDirections()
{
    // Turns lines that run to the left, so that point 1 is the left end and the width is positive.
    // Vertical lines keep their direction.
    for (TDiagramLines& l : M.DiagramLines)
        if (l.LinePoint2.X < l.LinePoint1.X) {
            std::swap(l.LinePoint1, l.LinePoint2);
            l.LineWidth = l.LinePoint2.X - l.LinePoint1.X;
        }
}

void TReference::RemoveDuplicateLines()
{
    auto& L = M.DiagramLines;
    for (int i = 0; i <= int(L.size()) - 1; ++i)
        for (int j = i + 1; j < int(L.size()); ++j)
            if (L[i].LinePoint2.X == L[j].LinePoint2.X && L[i].LinePoint2.Y == L[j].LinePoint2.Y &&
                L[i].LineWidth > 0 && L[j].LineWidth > 0 && L[j].LinePoint1.X < L[i].LinePoint1.X)
                L.erase(L.begin() + j); // and j still advances
}

void TReference::RemoveDoubleLines()
{
    auto& L = M.DiagramLines;
    for (int i = 0; i < int(L.size()); ++i) {
        int j = i + 1;
        while (j < int(L.size())) {
            // Both points must agree in the same order, Z included, so a line drawn backwards is
            // not a double. The earliest copy stays, and j holds its place after an erase to test
            // the line that moved up.
            if (Same(L[i].LinePoint1, L[j].LinePoint1) && Same(L[i].LinePoint2, L[j].LinePoint2))
                L.erase(L.begin() + j);
            else
                ++j;
        }
    }
}

// The flag chooses which lines count: those with a width when true, those with a height when
// false.
bool TReference::IsEndOf(const TKvnPoint3D& p, bool horizontal) const
{
    for (const TDiagramLines& l : M.DiagramLines)
        if ((horizontal ? l.LineWidth : l.LineHeight) > 0 &&
            (Same(l.LinePoint1, p) || Same(l.LinePoint2, p)))
            return true;
    return false;
}

void TReference::RemoveDanglingHorizontalLines()
{
    auto& L = M.DiagramLines;
    for (size_t i = 0; i < L.size(); ++i) {
        if (!(L[i].LineWidth > 0) || IsEndOf(L[i].LinePoint2, false))
            continue;
        bool any = false;
        int best = 0;
        // Tries to save a horizontal line whose right end hangs free. Among the lines that end on
        // the same X and touch no horizontal line there, the one with the smallest difference in
        // Y, sign included, gives the shift for both ends.
        for (const TDiagramLines& j : L)
            if (j.LinePoint2.X == L[i].LinePoint2.X && !IsEndOf(j.LinePoint2, true)) {
                const int d = j.LinePoint2.Y - L[i].LinePoint2.Y;
                if (!any || d < best)
                    best = d;
                any = true;
            }
        if (any) {
            L[i].LinePoint1.Y += best;
            L[i].LinePoint2.Y += best;
        }
    }
    // What still hangs free after the shifting is erased, first by the right end and then by the
    // left. The line from the start point is spared in the second pass, as nothing vertical needs
    // to meet it.
    size_t i = 0;
    while (i < L.size())
        if (L[i].LineWidth > 0 && !IsEndOf(L[i].LinePoint2, false))
            L.erase(L.begin() + i);
        else
            ++i;
    i = 0;
    while (i < L.size())
        if (L[i].LineWidth > 0 && !IsEndOf(L[i].LinePoint1, false) &&
            !(L[i].LinePoint1.X == M.StartX && L[i].LinePoint1.Y == M.StartY))
            L.erase(L.begin() + i);
        else
            ++i;
}

void TReference::MergeAndRemoveDegenerateLines()
{
    auto& L = M.DiagramLines;
    for (size_t i = 1; i < L.size(); ++i)
        if (L[i].LinePoint2.Y > L[i].LinePoint1.Y && L[i].LinePoint1.Y == L[i - 1].LinePoint2.Y) {
            L[i - 1].LinePoint2.Y = L[i].LinePoint2.Y;
            L.erase(L.begin() + i);
        }
    // Runs after the joining, because a line down and back up again joins into a single point and
    // has to go as well.
    size_t i = 0;
    while (i < L.size())
        if (L[i].LinePoint1.X == L[i].LinePoint2.X && L[i].LinePoint1.Y == L[i].LinePoint2.Y)
            L.erase(L.begin() + i);
        else
            ++i;
}

namespace {

QString P(const TKvnPoint3D& p)
{
    return QStringLiteral("(%1,%2,%3)").arg(p.X).arg(p.Y).arg(p.Z);
}

QString R(const TKvnRect& r)
{
    return QStringLiteral("[%1,%2,%3,%4]").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

// Every field that goes into the dump of a symbol or template; the handle is left out, though
// SameModel compares it.
QString S(const TDiagramSymbols& s)
{
    return QStringList(
               {s.SymbolID, s.SymbolName, s.SymbolFile, P(s.SymbolPos),
                QString::number(s.SymbolWidth), QString::number(s.SymbolHeight), R(s.SymbolRect),
                QString::number(s.SymbolPage), QString::number(s.SymbolConPoints),
                P(s.SymbolConPoint1), P(s.SymbolConPoint2), QString::number(s.SymBolCon1Correction),
                QString::number(s.SymBolCon2Correction), QString::number(s.SymbolRectXCorrection),
                QString::number(s.SymbolRectYCorrection), s.SymbolState})
        .join('|');
}

} // namespace

namespace {

// Each overload turns an entry into a tuple so that == compares it field by field. Entries that
// hold a point or box use std::tuple, which copies, because the nested keys are temporaries that
// std::tie cannot bind to.
auto K(const TKvnPoint3D& p)
{
    return std::tuple(p.X, p.Y, p.Z);
}
auto K(const TKvnRect& r)
{
    return std::tuple(r.Left, r.Top, r.Right, r.Bottom);
}
auto K(const TSymbolData& d)
{
    return std::tie(d.DataID, d.DataCaption, d.DataTypeNr, d.DataEAN, d.DataBesk, d.DataFileName,
                    d.DataIntType, d.SymbolState, d.Phase);
}
auto K(const TConnSimple& c)
{
    return std::tie(c.FromID, c.ToID);
}
auto K(const TFeederNode& n)
{
    return std::tie(n.ID, n.Parent, n.Level, n.Text);
}
auto K(const TDiagramSymbols& s)
{
    return std::tuple(s.SymbolID, s.SymbolName, s.SymbolFile, s.SymbolHandle, K(s.SymbolPos),
                      s.SymbolWidth, s.SymbolHeight, K(s.SymbolRect), s.SymbolPage,
                      s.SymbolConPoints, K(s.SymbolConPoint1), K(s.SymbolConPoint2),
                      s.SymBolCon1Correction, s.SymBolCon2Correction, s.SymbolRectXCorrection,
                      s.SymbolRectYCorrection, s.SymbolState);
}
auto K(const TDiagramLines& l)
{
    return std::tuple(K(l.LinePoint1), K(l.LinePoint2), l.LineWidth, l.LineHeight, l.LinePage,
                      l.LineColor);
}
auto K(const TTreeviewExtInfo& r)
{
    return std::tie(r.MaxHeight, r.PriorY, r.PositionOfX, r.PositionOfY, r.Layer);
}
auto K(const TCabinets& c)
{
    return std::tuple(c.CabiName, c.CabiWidth, c.CabiHeight, K(c.CabiStartPos), K(c.CabiEndPos),
                      c.CabiOnPage, c.CabiLevel, c.IDInTreeView, c.CabiChildren, c.CabiMoved);
}
auto K(const TSymbolsDimension& d)
{
    return std::tie(d.SymID, d.SymW, d.SymH, d.Measured);
}
auto K(const TSymbolID& s)
{
    return std::tie(s.TreeviewID, s.SymbolHandle);
}
auto K(const TPointsUsed& p)
{
    return std::tie(p.XVal, p.YVal);
}
auto K(const TProcessedSymbolsSimple& s)
{
    return std::tuple(s.ID, s.SymName, K(s.AtCord));
}

template <class T> bool SameList(const std::vector<T>& a, const std::vector<T>& b)
{
    // Passing both ends makes lists of different length unequal instead of reading past the
    // shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const T& x, const T& y) { return K(x) == K(y); });
}

} // namespace

// Covers the lists and values the stages write. Settings such as StartX, GridSize and PageWidth
// are not compared, so a test has to set them alike on both models.
bool SameModel(const TSLDModel& a, const TSLDModel& b)
{
    return SameList(a.SymbolData, b.SymbolData) && SameList(a.ConnSimple, b.ConnSimple) &&
           SameList(a.FeederTree, b.FeederTree) && SameList(a.DiagramSymbols, b.DiagramSymbols) &&
           SameList(a.DiagramLines, b.DiagramLines) &&
           SameList(a.SymbolTemplates, b.SymbolTemplates) &&
           SameList(a.TreeviewExtInfo, b.TreeviewExtInfo) && SameList(a.Cabinets, b.Cabinets) &&
           SameList(a.SymbolsDimensions, b.SymbolsDimensions) &&
           SameList(a.SymbolIDs, b.SymbolIDs) && SameList(a.PointsUsed, b.PointsUsed) &&
           SameList(a.ProcessedSymbolsSimple, b.ProcessedSymbolsSimple) &&
           std::tie(a.LastConPointX, a.LastConPointY, a.LastConPointZ, a.LastSignalID,
                    a.PageCounter, a.AppErrorFlag, a.OpenCabinetNext, a.NoPageSplitWarned,
                    a.WarningsText, a.SplitInfoText) ==
               std::tie(b.LastConPointX, b.LastConPointY, b.LastConPointZ, b.LastSignalID,
                        b.PageCounter, b.AppErrorFlag, b.OpenCabinetNext, b.NoPageSplitWarned,
                        b.WarningsText, b.SplitInfoText);
}

// One text for each entry, in the order of the lists, so the first text that differs points to the
// list and place where two models part. The leading word tells which list it came from.
QStringList DumpModel(const TSLDModel& m)
{
    QStringList out;
    for (const TSymbolData& d : m.SymbolData)
        out << "data " +
                   QStringList({QString::number(d.DataID), d.DataCaption, d.DataTypeNr, d.DataEAN,
                                d.DataBesk, d.DataFileName, d.DataIntType, d.SymbolState, d.Phase})
                       .join('|');
    for (const TConnSimple& c : m.ConnSimple)
        out << QStringLiteral("edge %1:%2").arg(c.FromID).arg(c.ToID);
    for (const TFeederNode& n : m.FeederTree)
        out << QStringLiteral("node %1|%2|%3|%4").arg(n.ID).arg(n.Parent).arg(n.Level).arg(n.Text);
    for (const TDiagramSymbols& s : m.DiagramSymbols)
        out << "symbol " + S(s);
    for (const TDiagramLines& l : m.DiagramLines)
        out << QStringLiteral("line %1%2 %3 %4 p%5 c%6")
                   .arg(P(l.LinePoint1), P(l.LinePoint2))
                   .arg(l.LineWidth)
                   .arg(l.LineHeight)
                   .arg(l.LinePage)
                   .arg(l.LineColor);
    for (const TDiagramSymbols& s : m.SymbolTemplates)
        out << "template " + S(s);
    for (const TTreeviewExtInfo& r : m.TreeviewExtInfo)
        out << QStringLiteral("row %1 %2 %3 %4")
                   .arg(r.MaxHeight)
                   .arg(r.PriorY)
                   .arg(r.PositionOfX)
                   .arg(r.PositionOfY);
    for (const TCabinets& c : m.Cabinets)
        out << QStringLiteral("cabinet %1 %2 %3 %4%5 p%6 l%7 n%8 c%9 %10")
                   .arg(c.CabiName)
                   .arg(c.CabiWidth)
                   .arg(c.CabiHeight)
                   .arg(P(c.CabiStartPos), P(c.CabiEndPos))
                   .arg(c.CabiOnPage)
                   .arg(c.CabiLevel)
                   .arg(c.IDInTreeView)
                   .arg(c.CabiChildren)
                   .arg(c.CabiMoved);
    for (const TSymbolsDimension& d : m.SymbolsDimensions)
        out << QStringLiteral("size %1 %2 %3 %4")
                   .arg(d.SymID)
                   .arg(d.SymW)
                   .arg(d.SymH)
                   .arg(d.Measured);
    for (const TSymbolID& s : m.SymbolIDs)
        out << QStringLiteral("placed %1").arg(s.TreeviewID);
    for (const TPointsUsed& p : m.PointsUsed)
        out << QStringLiteral("point %1,%2").arg(p.XVal).arg(p.YVal);
    for (const TProcessedSymbolsSimple& s : m.ProcessedSymbolsSimple)
        out << QStringLiteral("done %1|%2|%3").arg(s.ID, s.SymName, P(s.AtCord));
    // The single values go into one entry at the end, so a difference in the lists shows up before
    // the counters and flags that follow from it.
    out << QStringLiteral("values %1 %2 %3 %4 %5 %6 %7 %8")
               .arg(m.LastConPointX)
               .arg(m.LastConPointY)
               .arg(m.LastSignalID)
               .arg(m.PageCounter)
               .arg(m.AppErrorFlag)
               .arg(m.OpenCabinetNext)
               .arg(m.NoPageSplitWarned)
               .arg(m.LastConPointZ);
    out << "warnings " + m.WarningsText;
    out << "split " + m.SplitInfoText;
    return out;
}

} // namespace sldref
