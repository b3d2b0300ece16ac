/*
 * Draws the electrical lines between the supply symbol and the placed modules on the generated
 * layout page, then asks the host whether the resulting nets match the module tree. Run drives it:
 * the tree yields wanted lines, Router turns them into pieces, the pieces are added to the page,
 * and loose ends are joined before the net check. If routing throws or the check fails, straight
 * lines from the same wanted list are drawn instead. Router carries the wanted lines from step to
 * step, and G holds the document, the page index and the supply's position, which is changed here.
 */
#include "PanelLineDrawing.h"

#include <QLoggingCategory>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace panel {

using namespace kvn;

namespace {

Q_LOGGING_CATEGORY(LineDrawingLog, "mrl.panel.linedrawing")

TPoint3D ConnectionPoint(const KvnPtr<IKvnConnections>& conns, int i)
{
    TPoint3D p;
    safe::IKvnConnection(safe::IKvnConnections(conns).Get_Item(i)).GetXYZ(p.X, p.Y, p.Z);
    return p;
}

std::vector<TPoint3D> ConnectionPoints(const KvnPtr<IKvnSymbol>& symbol)
{
    std::vector<TPoint3D> points;
    const auto conns = safe::IKvnSymbol(symbol).Get_Connections();
    // A symbol without a connection collection gives an empty vector, so callers judge a symbol by
    // the size of the result.
    const int count = conns ? safe::IKvnConnections(conns).Get_Count() : 0;
    for (int i = 0; i < count; ++i)
        points.push_back(ConnectionPoint(conns, i));
    return points;
}

String TypeName(const KvnPtr<IKvnSymbol>& symbol)
{
    const auto type = safe::IKvnSymbol(symbol).Get_LibType();
    return type ? safe::IKvnLibType(type).Get_Name() : String();
}

TPoint3D PositionOf(const KvnPtr<IKvnSymbol>& symbol)
{
    TPoint3D p;
    safe::IKvnSymbol(symbol).GetXYZ(p.X, p.Y, p.Z);
    return p;
}

} // namespace

TConnectionLines::TConnectionLines(TPanelGeneration& generation) : G(generation)
{
    const TConfigOption& o = *G.Env().Options;
    Router.ArraySymbols = G.ArraySymbols;
    Router.ArrayLeftSide = G.ArrayLeftSide;
    for (const auto& panel : G.Env().Project->Panels)
        Router.PanelRects.push_back(panel->FAutomationRect);
    Router.SupplySide = G.Env().Project->Options.PowerDirection;
    Router.SymbolCableDistanceVertical = o.SystemDataSymbolCableDistanceVertical;
    Router.SymbolCableDistanceHorizontal = o.SystemDataSymbolCableDistanceHorizontal;
    Router.SetDistanceBetweenCables(o.SystemDataDistanceBetweenCables);
    Router.LineColor = o.SystemDataLineColor;
    // The callback keeps this object's address. A copied or moved TConnectionLines would still
    // report through the first one, so the object has to stay in place while Router is used.
    Router.ShowMessage = [this](const String& text) { Message(text); };
}

String TConnectionLines::Text(int id) const
{
    return G.Env().Text ? G.Env().Text(id) : String();
}

void TConnectionLines::Message(const String& text) const
{
    if (G.Env().ShowMessage)
        G.Env().ShowMessage(text);
}

KvnPtr<IKvnPage> TConnectionLines::LayoutPage() const
{
    const auto doc = G.GeneratedDocument;
    if (!doc)
        return nullptr;
    const safe::IKvnPages pages(
        safe::IKvnDrawing(safe::IKvnDocument(doc).Get_Drawing()).Get_Pages());
    // The page index is zero-based, and a negative or too large one gives null before Get_Item is
    // asked.
    if (G.LayoutPageIndex < 0 || G.LayoutPageIndex >= pages.Get_Count())
        return nullptr;
    return pages.Get_Item(G.LayoutPageIndex);
}

// Handle 0 stands for no symbol. FindModuleSymbolHandle returns 0 for an item without a place, so
// a failed search arrives here and comes out as null, which AddLineBetweenSymbols reports.
KvnPtr<IKvnSymbol> TConnectionLines::LayoutSymbol(unsigned handle) const
{
    if (!G.GeneratedDocument || handle == 0)
        return nullptr;
    return safe::IKvnDrawing(safe::IKvnDocument(G.GeneratedDocument).Get_Drawing())
        .GetSymbolFromHandle(G.LayoutPageIndex, std::int32_t(handle));
}

// Routed pieces, joins of loose ends and simple lines all reach the page through here, as
// electrical lines of exactly two points.
void TConnectionLines::AddHostLine(const TPoint3D& a, const TPoint3D& b, int pen) const
{
    const auto line = safe::IKvnLines(safe::IKvnPage(LayoutPage()).Get_Lines()).Add();
    const safe::IKvnLine l(line);
    l.Set_Electrical(true);
    safe::IKVNLine5(line.Query<IKVNLine5>()).Set_PenIndex(pen);
    l.AddPoint(a.X, a.Y, a.Z);
    l.AddPoint(b.X, b.Y, b.Z);
}

// Reads the lines back from the page, so lines that were there before this run are included. The
// pens are appended one per line in the same order: pens[i] belongs to the points in all[i] if the
// caller passes an empty vector.
std::vector<std::vector<TPoint3D>> TConnectionLines::PageLinePoints(std::vector<int>* pens) const
{
    std::vector<std::vector<TPoint3D>> all;
    const safe::IKvnLines lines(safe::IKvnPage(LayoutPage()).Get_Lines());
    for (int i = 0, n = lines.Get_Count(); i < n; ++i) {
        const auto line = lines.Get_Item(i);
        const safe::IKvnPoints points(safe::IKvnLine(line).Get_Points());
        std::vector<TPoint3D> pts;
        for (int k = 0, c = points.Get_Count(); k < c; ++k) {
            TPoint3D p;
            safe::IKvnStatusPoint(points.Get_Item(k)).GetXYZ(p.X, p.Y, p.Z);
            pts.push_back(p);
        }
        all.push_back(std::move(pts));
        if (pens)
            pens->push_back(safe::IKVNLine5(line.Query<IKVNLine5>()).Get_PenIndex());
    }
    return all;
}

// ---- Wanted lines -------------------------------------------------------------------------

unsigned TConnectionLines::FindModuleSymbolHandle(int itemHandle) const
{
    // A linear search over the places of all panels; the first used place with the item's handle
    // wins.
    for (const auto& panel : G.Env().Project->Panels)
        for (const auto& row : panel->FModulePlaces)
            for (const TModulePlaces& p : row)
                if (p.Used && p.FHandle == itemHandle)
                    return p.AutomationHandle;
    return 0;
}

bool TConnectionLines::NeedsConnectionLine(const String& article) const
{
    // Without a lookup the value is "-1", the same default that is handed to FieldValue, so both
    // cases get the same verdict from NeedsConnectionLineValue.
    const String column = G.Env().Options->Field(TFieldRole::Adjustment);
    const String value =
        G.Env().Lookup ? G.Env().Lookup->FieldValue(article, column, "-1") : QStringLiteral("-1");
    return NeedsConnectionLineValue(value);
}

// Fills Router.LinesToBeDrawn with one line per placed module that needs one, from its parent to
// itself. Stops at the first line that cannot be made; the lines added before it stay in the list.
bool TConnectionLines::GetLinesBetweenSymbols()
{
    Router.LinesToBeDrawn.clear();
    const TModuleTree& tree = G.Env().Project->Tree;
    const auto placed = [&tree](int i) {
        return tree.Item(i).FPlaceStatus == TPlaceStatus::ps_Panel;
    };
    for (int i = 1; i < tree.Count(); ++i) {
        if (!placed(i))
            continue;
        const TItemData& item = tree.Item(i);
        const auto module = LayoutSymbol(FindModuleSymbolHandle(item.FHandle));
        const int parent = tree.Parent(i);
        KvnPtr<IKvnSymbol> feeder;
        // Node 0 is the supply and is tested before the place status, which is asked of modules
        // only. A module whose parent is not placed in a panel gets no line, and no message
        // either.
        if (parent == 0)
            feeder = LayoutSymbol(G.AutomationSupplyHandle);
        else if (parent < 0 || !placed(parent))
            continue;
        else
            feeder = LayoutSymbol(FindModuleSymbolHandle(tree.Item(parent).FHandle));
        // The article is asked first, so a missing symbol is an error only for a module that needs
        // a line.
        if (NeedsConnectionLine(item.FArticle) &&
            !AddLineBetweenSymbols(feeder, module, std::max(parent, 0), Router.SupplySide))
            return false;
    }
    return true;
}

bool TConnectionLines::AddLineBetweenSymbols(const KvnPtr<IKvnSymbol>& feeder,
                                             const KvnPtr<IKvnSymbol>& module, int feederIndex,
                                             int supplySide)
{
    if (!feeder) {
        Message(QStringLiteral("APPLICATION ERROR: First symbol is nil"));
        return false;
    }
    if (!module) {
        Message(QStringLiteral("APPLICATION ERROR: Second symbol is nil"));
        return false;
    }
    const std::vector<TPoint3D> f = ConnectionPoints(feeder), m = ConnectionPoints(module);
    // A feeding module needs at least one connection, the supply (index 0) exactly one, and the
    // fed module at least two.
    if (feederIndex != 0 && f.empty()) {
        Message(Format(Text(324), {TypeName(feeder)}));
        return false;
    }
    if (feederIndex == 0 && f.size() != 1) {
        Message(Format(Text(321), {TypeName(feeder)}));
        return false;
    }
    if (m.size() < 2) {
        Message(Format(Text(324), {TypeName(module)}));
        return false;
    }
    // The first of equal heights wins either way.
    const auto low = [](const std::vector<TPoint3D>& c) {
        return *std::min_element(c.begin(), c.end(),
                                 [](const TPoint3D& a, const TPoint3D& b) { return a.Y < b.Y; });
    };
    const auto high = [](const std::vector<TPoint3D>& c) {
        return *std::max_element(c.begin(), c.end(),
                                 [](const TPoint3D& a, const TPoint3D& b) { return a.Y < b.Y; });
    };
    // The line leaves the feeder on the side facing the module. With side 0, feeder connections at
    // Y 100 and 40 and module connections at 30 and 10 give a line from 40 to 30. With side 1 and
    // the module at 130 and 190, it runs from 100 to 130.
    const bool top = supplySide != 1;
    // A feeder with one connection uses it whatever the side; so does the supply.
    const TPoint3D p1 = f.size() == 1 ? f[0] : top ? low(f) : high(f);
    const TPoint3D p2 = top ? high(m) : low(m);
    Router.AddWantedLine(p1, p2);
    return true;
}

// ---- The net check ------------------------------------------------------------------------

bool TConnectionLines::CheckIfEachNetIsConnected()
{
    // For the supply and each placed module, compares the handles the tree expects in its net (T)
    // with those the host finds (H). A host object that cannot be had also counts as a failed
    // check, which sends Run to the simple lines.
    const auto oldApp = G.Env().App.Query<IApp>();
    if (!oldApp)
        return false;
    const safe::IApp app(oldApp);
    if (!app.SetOleProject(app.GetActiveProject()))
        return false;
    const auto active = safe::IKvnApplication(G.Env().App).Get_ActiveDocument();
    if (!active)
        return false;
    const safe::IKvnDrawing drawing(safe::IKvnDocument(active).Get_Drawing());
    const auto symbolOf = [&](unsigned handle) -> KvnPtr<IKvnSymbol> {
        return handle == 0 ? nullptr
                           : drawing.GetSymbolFromHandle(G.LayoutPageIndex, std::int32_t(handle));
    };
    const TModuleTree& tree = G.Env().Project->Tree;
    const auto counts = [&tree](int i) {
        return i == 0 || tree.Item(i).FPlaceStatus == TPlaceStatus::ps_Panel;
    };
    for (int i = 0; i < tree.Count(); ++i) {
        if (!counts(i))
            continue;
        std::vector<std::int32_t> T{std::int32_t(
            i == 0 ? G.AutomationSupplyHandle : FindModuleSymbolHandle(tree.Item(i).FHandle))};
        for (int c = 1; c < tree.Count(); ++c) {
            if (tree.Parent(c) != i)
                continue;
            // A module that takes no line is in no net of its feeder.
            if (!NeedsConnectionLine(tree.Item(c).FArticle))
                continue;
            const unsigned h = FindModuleSymbolHandle(tree.Item(c).FHandle);
            const auto child = symbolOf(h);
            // Handles 0 and 1 cannot be told from connection indexes in the host's net list, so a
            // child needs a handle above 1 to be expected. It also needs the two connections that
            // AddLineBetweenSymbols demands.
            if (child && h > 1 && ConnectionPoints(child).size() > 1)
                T.push_back(std::int32_t(h));
        }
        // Only the feeder itself is expected: nothing hangs on it, so there is no net to compare.
        if (T.size() == 1)
            continue;
        const auto S = symbolOf(unsigned(T[0]));
        if (!S)
            return false;
        const std::vector<TPoint3D> conns = ConnectionPoints(S);
        int c = 0;
        // The net is followed from the connection where the lines to the children start. With side
        // 0 and connections at Y 40 and 100 that is index 0, the lower one; with side 1 it is
        // index 1. A symbol with no connection or more than two fails the check.
        if (conns.size() == 2) {
            if (Router.SupplySide == 0)
                c = conns[0].Y < conns[1].Y ? 0 : 1;
            else
                c = conns[1].Y > conns[0].Y ? 1 : 0;
        } else if (conns.size() != 1) {
            qCWarning(LineDrawingLog, "  Cant determine ConnIndex");
            return false;
        }
        const std::int32_t handle = safe::IKvnSymbol(S).Get_Handle();
        app.CreateNet(G.LayoutPageIndex, handle, c);
        // The feeder is put in first and skipped in the host's list, so it is counted once.
        std::vector<std::int32_t> H{handle};
        if (app.GetNetListCount() > 0) {
            QVariant list;
            app.GetNetList(0, list);
            // Handles and connection indexes in one list; 0 and 1 are indexes.
            for (const QVariant& v : list.toList())
                if (v.toInt() > 1 && v.toInt() != H[0])
                    H.push_back(v.toInt());
        }
        app.HighLightNet(G.LayoutPageIndex, handle, 0, 255);
        // The host's list is released before the comparison, because that can return early.
        app.FreeNetList();
        // Equal size rules out extra symbols, and the search below rules out swapped ones. With T
        // 12, 15, 18, a net of 12, 15 fails on size, and a net of 12, 15, 21 fails on 18.
        if (H.size() != T.size())
            return false;
        for (const std::int32_t t : T)
            if (std::find(H.begin(), H.end(), t) == H.end())
                return false;
    }
    return true;
}

// ---- Drawing ------------------------------------------------------------------------------

void TConnectionLines::DrawLines()
{
    for (const TLinePiece& p : Router.DrawnPieces())
        AddHostLine(p.Point1, p.Point2, p.Pen);
}

void TConnectionLines::SnapSupplySymbol()
{
    const auto S = LayoutSymbol(G.AutomationSupplyHandle);
    if (!S)
        return;
    // Kept so that Run can put the supply back if the net check fails.
    G.AutomationSupplyOldConnPoint = PositionOf(S);
    const auto lines = PageLinePoints();
    for (const auto& line : lines)
        if (std::find(line.begin(), line.end(), G.AutomationSupplyConnPoint) != line.end())
            return;
    // No line touches the supply's connection point, so the symbol moves vertically to the nearest
    // line point with the same X. From (50, 200) with points (50, 180), (50, 230) and (60, 199) it
    // goes to (50, 180). Without a point in its column it stays where it is.
    const TPoint3D old = G.AutomationSupplyOldConnPoint;
    TPoint3D Q = PositionOf(S);
    long long best = LLONG_MAX;
    for (const auto& line : lines)
        for (const TPoint3D& p : line)
            if (p.X == old.X && std::llabs(qint64(old.Y) - p.Y) < best) {
                best = std::llabs(qint64(old.Y) - p.Y);
                Q = p;
            }
    G.AutomationSupplyConnPoint = Q;
    safe::IKvnSymbol(S).SetXYZ(Q.X, Q.Y, Q.Z);
}

void TConnectionLines::JoinLooseLineEnds()
{
    struct TMyArray {
        TPoint3D ThePoint;
        int TheColor = 0;
        bool Connected = false;
    };
    std::vector<int> pens;
    const auto lines = PageLinePoints(&pens);
    std::vector<TMyArray> points;
    for (size_t i = 0; i < lines.size(); ++i)
        for (const TPoint3D& p : lines[i])
            points.push_back({p, pens[i], false});
    std::vector<TPoint3D> connections;
    const safe::IKvnSymbols symbols(safe::IKvnPage(LayoutPage()).Get_Symbols());
    for (int i = 0, n = symbols.Get_Count(); i < n; ++i)
        for (const TPoint3D& p : ConnectionPoints(symbols.Get_Item(i)))
            connections.push_back(p);
    std::vector<TMyArray> loose;
    // The count includes the point itself, so 1 means that no other line point lies there. Lines
    // (0, 0)-(0, 50) and (0, 50)-(80, 50) share (0, 50), which is not loose; the other two ends
    // are, unless a symbol connection lies on them.
    for (const TMyArray& e : points)
        if (std::count_if(points.begin(), points.end(),
                          [&e](const TMyArray& o) { return o.ThePoint == e.ThePoint; }) == 1 &&
            std::find(connections.begin(), connections.end(), e.ThePoint) == connections.end())
            loose.push_back(e);
    if (loose.size() < 2)
        return;
    // Greedy pairing: each free end takes the nearest free end after it, by horizontal plus
    // vertical distance. Ends at X 0, 10 and 13 on one height join 0 with 10, although 10 and 13
    // are closer, and 13 stays loose. The loop ends after a pass without a join.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < loose.size(); ++i) {
            if (loose[i].Connected)
                continue;
            size_t nearest = loose.size();
            long long best = LLONG_MAX;
            for (size_t j = i + 1; j < loose.size(); ++j) {
                if (loose[j].Connected)
                    continue;
                const long long d = std::llabs(qint64(loose[i].ThePoint.X) - loose[j].ThePoint.X) +
                                    std::llabs(qint64(loose[i].ThePoint.Y) - loose[j].ThePoint.Y);
                if (d < best) {
                    best = d;
                    nearest = j;
                }
            }
            if (nearest == loose.size())
                continue;
            AddHostLine(loose[i].ThePoint, loose[nearest].ThePoint, loose[i].TheColor);
            loose[i].Connected = loose[nearest].Connected = true;
            joined = true;
        }
    }
}

// Has to follow drawing and deleting: Run calls it before the net check, after the deletion and
// after the simple lines.
void TConnectionLines::ConnectLines()
{
    const safe::IKvnPage page(LayoutPage());
    page.CreateJoins();
    page.JoinParkedLines();
    safe::IKvnApplication(G.Env().App).Redraw();
}

void TConnectionLines::DrawSimpleLines()
{
    for (const TMyLines3D& l : Router.LinesToBeDrawn) {
        // Without a fixed colour the pen follows the net level, in the range 0 to 14: level 17
        // gives pen 2. A negative level takes pen 0, since the remainder of a negative number
        // would be negative too.
        const int pen =
            Router.LineColor == -1 ? (l.NetLevel < 0 ? 0 : l.NetLevel % 15) : Router.LineColor % 15;
        AddHostLine(l.OrgStartStop.Point1, l.OrgStartStop.Point2, pen);
        // AddHostLine does not hand back its line, so it is fetched as the last one of the page.
        // This relies on the host appending new lines at the end.
        const safe::IKVNLine5 line(
            safe::IKvnLines(safe::IKvnPage(LayoutPage()).Get_Lines())
                .Get_Item(safe::IKvnLines(safe::IKvnPage(LayoutPage()).Get_Lines()).Get_Count() - 1)
                .Query<IKVNLine5>());
        line.Set_PenIndex(Router.AdjustLineColor(line.Get_PenIndex()));
    }
}

void TConnectionLines::DeleteDrawnLines()
{
    const auto app = G.Env().App;
    const auto active = safe::IKvnApplication(app).Get_ActiveDocument();
    const auto page = active ? safe::IKvnDocument(active).Get_ActivePage() : nullptr;
    if (page) {
        const safe::IKvnLines lines(safe::IKvnPage(page).Get_Lines());
        const safe::IApp old(app.Query<IApp>());
        // A removal that leaves the count as it was would repeat for ever.
        for (int count = lines.Get_Count(); count > 0;) {
            // Item 0 is taken each time because the collection shrinks. There is no filter: lines
            // that this run did not draw go too. The handle comes from the active page but is
            // removed by LayoutPageIndex, so the layout page must be the active one.
            old.RemoveLine(G.LayoutPageIndex, safe::IKvnLine(lines.Get_Item(0)).Get_LineHandle());
            const int now = lines.Get_Count();
            if (now >= count)
                break;
            count = now;
        }
    }
    safe::IKvnApplication(app).Redraw();
}

// ---- The step -----------------------------------------------------------------------------

void TConnectionLines::Run()
{
    // stopped skips the remaining steps and asks for the simple lines; noFallback holds those back
    // when the wanted list is incomplete. A failed net check clears noFallback, and then the lines
    // collected before the error are drawn straight.
    bool stopped = false, noFallback = false;
    const String inCall = QStringLiteral("\r\n") + Text(327);
    if (!GetLinesBetweenSymbols()) {
        stopped = noFallback = true;
        Message(Text(326) + inCall + QStringLiteral("GetLinesBetweenSymbols();"));
    }
    TLineRouter& r = Router;
    // The order is fixed, as the steps work on the same Router state. DrawLines comes last, so an
    // exception in a routing step leaves the page without routed pieces. The names go into the
    // error message.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"CalculateNetLevels();", [&r] { r.CalculateNetLevels(); }},
        {"CalculateFitLane();", [&r] { r.CalculateFitLane(); }},
        {"CalculateLinesBetweenSymbols();", [&r] { r.CalculateLinesBetweenSymbols(); }},
        {"MoveLinesYValues();", [&r] { r.MoveLinesYValues(); }},
        {"MoveLinesXValues();", [&r] { r.MoveLinesXValues(); }},
        {"CheckXValuesAgain();", [&r] { r.CheckXValuesAgain(); }},
        {"CorrectWronglyMovedLaneLines();", [&r] { r.CorrectWronglyMovedLaneLines(); }},
        {"CorrectLines();", [&r] { r.CorrectLines(); }},
        {"VerifyAndCorrectLines();", [&r] { r.VerifyAndCorrectLines(); }},
        {"DrawLines();", [this] { DrawLines(); }},
    };
    for (const auto& [call, step] : steps) {
        if (stopped)
            break;
        try {
            step();
        } catch (const std::exception& e) {
            stopped = true;
            Message(Text(326) + QStringLiteral("\r\n") + String::fromUtf8(e.what()) + inCall +
                    QString::fromLatin1(call) + QStringLiteral("\r\n") + Text(37));
        }
    }
    // Reached after a failed step as well. The supply is moved first, because JoinLooseLineEnds
    // reads the symbols' connection points from the page.
    SnapSupplySymbol();
    JoinLooseLineEnds();
    ConnectLines();
    if (!CheckIfEachNetIsConnected()) {
        // The wanted lines were measured before SnapSupplySymbol moved the supply, so it must be
        // back in its old place for the simple lines to meet it.
        if (G.AutomationSupplyOldConnPoint != G.AutomationSupplyConnPoint) {
            if (const auto S = LayoutSymbol(G.AutomationSupplyHandle)) {
                const TPoint3D& p = G.AutomationSupplyOldConnPoint;
                safe::IKvnSymbol(S).SetXYZ(p.X, p.Y, p.Z);
            }
        }
        DeleteDrawnLines();
        ConnectLines();
        stopped = true;
        noFallback = false;
    }
    if (stopped && !noFallback) {
        try {
            DrawSimpleLines();
            ConnectLines();
        } catch (const std::exception&) {
            // There is no further fallback: the error is reported, and simple lines added before
            // it stay on the page.
            Message(Text(328));
        }
    }
}

void DrawConnectionLines(TPanelGeneration& generation)
{
    TConnectionLines(generation).Run();
}

} // namespace panel
