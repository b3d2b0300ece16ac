/*
 * Turns colon-separated data and connection lines into symbol and edge lists, and those into a
 * feeder tree that the layout walks. The tree is a flat list in which each subtree stands directly
 * behind its node, with levels and parent indices beside it. BuildFeederTree runs parsing, tree
 * building and the display copy in that order, and lookups scan the lists by id. Cabinet names and
 * extents come last, because they need the symbols and cabinets that the layout has placed.
 */
#include "plugins/singleline/core/SLDModel.h"

#include <QSet>

#include <algorithm>

namespace sld {

namespace {

const QChar Colon(QLatin1Char(':'));

int ParseNumber(const String& text, bool& ok)
{
    return text.toInt(&ok);
}

[[noreturn]] void BadLine(const char* list, int lineNo, const String& line, const char* where)
{
    // The last two texts are filled in by one call, so a "%4" inside the quoted line is shown as
    // it stands and not replaced.
    throw ESLDError(QStringLiteral("%1 line %2: \"%3\" has no number %4 \":\"")
                        .arg(QLatin1String(list))
                        .arg(lineNo)
                        .arg(line, QLatin1String(where)));
}

// Cuts the next field: the text before the next ":" (the remainder continues after it); with no
// ":" left the field is empty and the remainder stays.
String NextField(String& rest)
{
    const int at = rest.indexOf(Colon);
    if (at < 0)
        return String();
    String field = rest.left(at);
    rest = rest.mid(at + 1);
    return field;
}

} // namespace

String SLDNoDataMessage()
{
    return QStringLiteral("Missing information on either \"Connections\" or \"Data\".\r\n"
                          "Load som data...");
}

TSLDModel::TSLDModel(TSLDTexts texts, ISLDReporter* reporter)
    : FTexts(std::move(texts)), FReporter(reporter)
{}

String TSLDModel::Text(Word id) const
{
    return FTexts ? FTexts(id) : String();
}

void TSLDModel::ShowMessage(const String& text)
{
    if (FReporter)
        FReporter->ShowMessage(text);
}

void TSLDModel::AddRootEntry(const QStringList& dataLines, const QStringList& connectionLines)
{
    // Data whose first line ends in ":0" brings its own root. Otherwise an entry with id 0 is put
    // in front and linked to the first connection's parent: "7:8" gives the edge 0 to 7. Both
    // lists must be non-empty.
    if (dataLines.first().endsWith(QLatin1String(":0")))
        return;
    TSymbolData root;
    root.DataID = 0;
    root.DataCaption = Text(59);
    root.DataBesk = Text(63);
    root.DataIntType = QStringLiteral("0");
    SymbolData.push_back(root);
    const String& first = connectionLines.first();
    bool ok = false;
    const int parent = ParseNumber(first.section(Colon, 0, 0), ok);
    if (!ok)
        BadLine("Connection", 1, first, "before");
    ConnSimple.push_back({0, parent});
}

bool TSLDModel::BuildFeederTree(const QStringList& dataLines, const QStringList& connectionLines)
{
    if (dataLines.isEmpty() || connectionLines.isEmpty()) {
        ShowMessage(SLDNoDataMessage());
        return false;
    }
    // Read into new lists first: a bad line leaves what the model held.
    std::vector<TSymbolData> oldData;
    std::vector<TConnSimple> oldConn;
    // The model's lists are now empty and the old contents sit in the locals, from which the
    // handler below restores them.
    SymbolData.swap(oldData);
    ConnSimple.swap(oldConn);
    try {
        AddRootEntry(dataLines, connectionLines);
        for (int i = 0; i < dataLines.size(); ++i) {
            const String& line = dataLines[i];
            const int at = line.indexOf(Colon);
            bool ok = false;
            TSymbolData d;
            // Without a colon the whole text is parsed just to give ok a value; the line is
            // rejected either way.
            d.DataID = ParseNumber(at < 0 ? line : line.left(at), ok);
            if (!ok || at < 0)
                BadLine("Data", i + 1, line, "before");
            String rest = line.mid(at + 1);
            // The order of these members is the order of the fields in the line. In a short line
            // the last piece ends up as Phase: "5:Pump:12" gives caption "Pump", phase "12" and
            // empty fields between.
            for (String* field : {&d.DataCaption, &d.DataTypeNr, &d.DataEAN, &d.DataBesk,
                                  &d.DataFileName, &d.DataIntType, &d.SymbolState})
                *field = NextField(rest);
            d.Phase = rest;
            SymbolData.push_back(d);
        }
        for (int i = 0; i < connectionLines.size(); ++i) {
            const String& line = connectionLines[i];
            const int at = line.indexOf(Colon);
            bool ok = false;
            TConnSimple c;
            c.FromID = ParseNumber(at < 0 ? line : line.left(at), ok);
            if (!ok || at < 0)
                BadLine("Connection", i + 1, line, "before");
            // All text behind the first colon has to be one number, so "3:4:5" is rejected because
            // of "4:5".
            c.ToID = ParseNumber(line.mid(at + 1), ok);
            if (!ok)
                BadLine("Connection", i + 1, line, "after");
            ConnSimple.push_back(c);
        }
    } catch (...) {
        SymbolData.swap(oldData);
        ConnSimple.swap(oldConn);
        throw;
    }

    // Runs after both lists are accepted, so a bad line leaves the old tree in place as well. The
    // display copy must follow, as it is taken from the new tree.
    BuildTreeFromEdges();
    TreeViewComponents = DebugTreeView();
    return true;
}

std::vector<TTreeViewNode> TSLDModel::DebugTreeView() const
{
    std::vector<TTreeViewNode> view;
    // Just the first top-level node and its descendants are shown expanded: with three
    // descendants, the entries 0 to 3.
    const int expandedEnd = FeederTree.empty() ? 0 : 1 + CountDescendants(0);
    for (size_t i = 0; i < FeederTree.size(); ++i) {
        const TFeederNode& node = FeederTree[i];
        const int bracket = node.Text.indexOf(u')');
        view.push_back({node.Level, ShowIDs || bracket < 0 ? node.Text : node.Text.mid(bracket + 1),
                        int(i) < expandedEnd});
    }
    return view;
}

void TSLDModel::StripTreeNodeIDs(std::vector<TTreeViewNode>& nodes)
{
    // Cuts the blank together with the bracket, so "(12) Pump" becomes "Pump"; a text without ") "
    // is kept.
    for (TTreeViewNode& node : nodes)
        if (const int at = node.Text.indexOf(QStringLiteral(") ")); at >= 0)
            node.Text = node.Text.mid(at + 2);
}

void TSLDModel::BuildTreeFromEdges()
{
    FeederTree.clear();
    if (ConnSimple.empty())
        return;
    // The first edge supplies the root and its first child. Later edges attach to the first node
    // with the parent's id, so a parent has to be listed before its children; an id not yet in the
    // tree gives -1 and starts another top-level node. The edges 0:1, 1:2, 1:3, 2:4 give the order
    // 0, 1, 2, 4, 3.
    const TConnSimple& first = ConnSimple.front();
    AppendNode(-2, first.FromID);
    AppendNode(0, first.ToID);
    for (size_t i = 1; i < ConnSimple.size(); ++i)
        AppendNode(FindTreeNodeByID(ConnSimple[i].FromID), ConnSimple[i].ToID);
    MarkSignalLeaves();
}

void TSLDModel::AppendNode(int parent, int id)
{
    TFeederNode node;
    node.ID = id;
    node.Text = NodeText(id);
    if (parent < 0) {
        FeederTree.push_back(node);
        return;
    }
    node.Parent = parent;
    node.Level = FeederTree[parent].Level + 1;
    // The last child goes behind the parent's last descendant.
    const int at = parent + 1 + CountDescendants(parent);
    FeederTree.insert(FeederTree.begin() + at, node);
    // Nodes at or behind the insertion point have moved by one, so parent indices pointing there
    // follow. The new node's own parent lies before that point and stays right, and nodes ahead of
    // it have parents ahead of them.
    for (size_t i = at + 1; i < FeederTree.size(); ++i)
        if (FeederTree[i].Parent >= at)
            ++FeederTree[i].Parent;
}

void TSLDModel::MarkSignalLeaves()
{
    // An entry with no file and no outgoing edge is a leaf. It gets a signal symbol, because the
    // layout would otherwise take it for a cabinet. Id 0, the root, is exempt.
    QSet<int> parents;
    for (const TConnSimple& c : ConnSimple)
        parents.insert(c.FromID);
    for (TSymbolData& d : SymbolData)
        if (d.DataFileName.isEmpty() && !parents.contains(d.DataID) && d.DataID != 0)
            d.DataFileName = QStringLiteral("SGSIGNAL");
}

int TSLDModel::NodeID(const TFeederNode& node)
{
    return node.ID;
}

int TSLDModel::FindTreeNodeByID(int id) const
{
    for (size_t i = 0; i < FeederTree.size(); ++i)
        if (FeederTree[i].ID == id)
            return int(i);
    return -1;
}

String TSLDModel::CaptionOfID(int id)
{
    for (const TSymbolData& d : SymbolData)
        if (d.DataID == id)
            return d.DataCaption;
    // An unknown id doesn't throw: the flag is raised and the error text stands in for the
    // caption, so it can show up in node texts.
    AppErrorFlag = true;
    return QStringLiteral("APPLICATION ERROR: Not found. Can't return Caption from ID=") +
           String::number(id);
}

String TSLDModel::NodeText(int id)
{
    return QStringLiteral("(%1) ").arg(id) + CaptionOfID(id);
}

bool TSLDModel::HasChildren(int id) const
{
    return std::any_of(ConnSimple.begin(), ConnSimple.end(),
                       [id](const TConnSimple& c) { return c.FromID == id; });
}

bool TSLDModel::HasParent(int id) const
{
    return std::any_of(ConnSimple.begin(), ConnSimple.end(),
                       [id](const TConnSimple& c) { return c.ToID == id; });
}

String TSLDModel::InheritedDescription(int id) const
{
    auto besk = [this](int of) {
        for (const TSymbolData& d : SymbolData)
            if (d.DataID == of)
                return d.DataBesk;
        return String();
    };
    String result = besk(id);
    // Edges that form a loop would climb for ever: no path up is longer than the edge list.
    for (size_t steps = 0; result.isEmpty() && steps <= ConnSimple.size(); ++steps) {
        auto edge = std::find_if(ConnSimple.begin(), ConnSimple.end(),
                                 [id](const TConnSimple& c) { return c.ToID == id; });
        if (edge == ConnSimple.end())
            break;
        id = edge->FromID;
        // Blank-only text of an ancestor is trimmed to nothing, so the climb goes on to the next
        // parent. With several edges into an id, the first one listed is followed.
        result = besk(id).trimmed();
    }
    return result;
}

int TSLDModel::CountDescendants(int node) const
{
    // Descendants are the unbroken run of deeper levels behind the node: for levels 0, 1, 2, 2, 1,
    // node 1 has two. This holds as long as AppendNode keeps each subtree together.
    const int level = FeederTree[node].Level;
    int n = node + 1;
    while (n < int(FeederTree.size()) && FeederTree[n].Level > level)
        ++n;
    return n - node - 1;
}

int TSLDModel::CountEntriesWithoutSymbolFile() const
{
    int count = 0;
    // Starts at 1 because the first entry is the root, which has no symbol.
    for (size_t i = 1; i < SymbolData.size(); ++i)
        if (SymbolData[i].DataFileName.isEmpty())
            ++count;
    return count;
}

String TSLDModel::CabinetNameOfPage(int page, const String& noNameCaption) const
{
    if (page == 0) {
        if (SymbolData.empty())
            return String();
        // Page 0 takes the first entry's caption, unless that is the placeholder for a missing
        // name; then the second entry's is used if there is one. Other pages take the first
        // cabinet assigned to them.
        if (SymbolData[0].DataCaption != noNameCaption)
            return SymbolData[0].DataCaption;
        return SymbolData.size() > 1 ? SymbolData[1].DataCaption : String();
    }
    for (const TCabinets& c : Cabinets)
        if (c.CabiOnPage == page)
            return c.CabiName;
    return String();
}

void TSLDModel::FillCabinetExtents(const String& defaultName)
{
    // Symbol ids as numbers once, not per cabinet.
    std::vector<int> symbolIds(DiagramSymbols.size());
    std::vector<bool> symbolHasId(DiagramSymbols.size());
    for (size_t i = 0; i < DiagramSymbols.size(); ++i) {
        bool ok = false;
        symbolIds[i] = DiagramSymbols[i].SymbolID.toInt(&ok);
        // Accepts an id if it reads back as the same text, so "7" counts and "007" does not.
        symbolHasId[i] = ok && String::number(symbolIds[i]) == DiagramSymbols[i].SymbolID;
    }
    for (TCabinets& cab : Cabinets) {
        // AddCabinet stores -1 when there is no node before the symbol; such a cabinet keeps its
        // fields as they are.
        const int n = cab.IDInTreeView;
        if (n < 0 || n >= int(FeederTree.size()))
            continue;
        const TFeederNode& node = FeederTree[n];
        const int close = node.Text.indexOf(QLatin1Char(')'));
        cab.CabiName = node.Text.isEmpty() ? defaultName : node.Text.mid(close + 1);
        cab.CabiLevel = node.Level;
        QSet<int> ids;
        // The ids of the cabinet's descendants; symbols are matched by id, so every drawn copy of
        // a repeated id counts towards the extents.
        for (int i = n + 1; i <= n + cab.CabiChildren && i < int(FeederTree.size()); ++i)
            ids.insert(FeederTree[i].ID);
        int right = 0;
        int bottom = 2000000;
        for (size_t i = 0; i < DiagramSymbols.size(); ++i) {
            if (!symbolHasId[i] || !ids.contains(symbolIds[i]))
                continue;
            right = std::max(right, DiagramSymbols[i].SymbolRect.Right);
            bottom = std::min(bottom, DiagramSymbols[i].SymbolRect.Bottom);
        }
        // With the start at 3000, 9000, right edges of 5000 and 7000 and bottoms of 6000 and 4000,
        // the width is 4000, the height 5000 and the end point 7000, 4000.
        cab.CabiWidth = right - cab.CabiStartPos.X;
        cab.CabiHeight = cab.CabiStartPos.Y - bottom;
        cab.CabiEndPos.X = cab.CabiStartPos.X + cab.CabiWidth;
        cab.CabiEndPos.Y = bottom;
        cab.CabiMoved = false;
    }
}

} // namespace sld
