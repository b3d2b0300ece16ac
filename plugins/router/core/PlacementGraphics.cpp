/*
 * Draws links, wires, arrows and height lines on the layout page, removes them again and
 * highlights what belongs to a chosen entry. RouteAllWires passes callbacks to the router, and the
 * segments coming back are joined into one line held in FKvnLine. Air links, verticals and force
 * vectors go through DrawLine or DrawArrow, which put a tag in the line's internal ID; own lines
 * are later recognised by that ID and marker circles by their measures. The links keep references
 * to their lines for highlighting, and those are cleared separately from the page. Drawing is
 * limited to the page FPageIndex.
 */
#include "plugins/router/core/PlacementGraphics.h"

#include "libraries/automation/abi/AllSafe.h"

#include <cmath>

namespace router {

using namespace kvn;

namespace {

constexpr Integer ThinWidth = 117;
constexpr Integer ThickWidth = 1117;
constexpr Integer VerticalPen = 14;
constexpr Integer SymbolVerticalStyle = 9;
constexpr Integer PinVerticalStyle = 2;
constexpr std::uint32_t tagAirLink = 0x02000000u;
constexpr std::uint32_t tagArrow = 0x01000000u;

// Leaves the page out; the callers have checked it before.
bool SamePlace(const TPoint5D& a, const TPoint5D& b)
{
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

// In the default rounding mode halves go to the even neighbour, so 2.5 becomes 2.
Integer Nearest(double x)
{
    return Integer(std::nearbyint(x));
}

// Calls a method by its name at run time. The handled flag is not passed on, so callers see only
// the result.
QVariant ByName(const KvnPtr<IUnknownK>& object, const char* name, const QVariant& parameter)
{
    QVariant result;
    bool handled = false;
    safe::IKvnBase(object.Query<IKvnBase>())
        .ExecuteByName(QString::fromLatin1(name), parameter, result, handled);
    return result;
}

// The four texts of a line drawn anew: its name is the first fixed entry.
void SetLineTexts(const safe::IKvnLine& line, const String& name, const String& article,
                  const String& type, const String& function)
{
    line.CreateLineTexts();
    const KvnPtr<IKvnLineTexts> texts = line.Get_LineTexts();
    const safe::IKvnTexts all{KvnPtr<IKvnTexts>(texts)};
    if (all.Get_Count() > 0)
        safe::IKvnText(all.Get_Item(0)).Set_Text(name);
    const safe::IKvnSymbolTexts t{KvnPtr<IKvnSymbolTexts>(texts)};
    // A null string leaves the text as it was created, while an empty but non-null one is written.
    // Callers pass {} for texts they do not want to set.
    if (!article.isNull())
        safe::IKvnText(t.Get_ArticleText()).Set_Text(article);
    if (!type.isNull())
        safe::IKvnText(t.Get_TypeText()).Set_Text(type);
    if (!function.isNull())
        safe::IKvnText(t.Get_FunctionText()).Set_Text(function);
}

} // namespace

void TPlacementWithGraphics::TagLine(const KvnPtr<IKvnLine>& line, std::uint32_t tag)
{
    SetInternalAPIID(line, tag | idDrawn);
}

// An own line has an ID from idDrawn upwards. Unless anyState is set there is an upper limit as
// well, and lines above it do not count.
bool TPlacementWithGraphics::IsOwnLine(const KvnPtr<IKvnLine>& line, bool anyState)
{
    const std::uint32_t id = GetInternalAPIID(line);
    return id >= idDrawn && (anyState || id <= 0xF7FFFFFFu);
}

bool TPlacementWithGraphics::IsMarkerCircle(const KvnPtr<IKvnArc>& arc)
{
    const safe::IKvnArc a(arc);
    // Circles are told by remainders rather than by a tag, so several sizes match: radius 1800 or
    // 11800, pen width 117 or 317.
    return a.Get_Radius() % 10000 == 1800 && a.Get_PenWidth() % 200 == 117;
}

bool TPlacementWithGraphics::GetPermanentSelection(const KvnPtr<IUnknownK>& object)
{
    return ByName(object, "GetPermanentSelectionActive", QVariant()).toBool();
}

// Returns whether the state was changed: false for no object or when the selection already is as
// wanted, in which case no call is made to set it.
bool TPlacementWithGraphics::SetPermanentSelection(const KvnPtr<IUnknownK>& object, bool on)
{
    if (!object || GetPermanentSelection(object) == on)
        return false;
    ByName(object, "SetPermanentSelectionActive", QVariant(on));
    return true;
}

void TPlacementWithGraphics::ResetHighlighting()
{
    const safe::IKvnDocument document(safe::IKvnApplication(FApplication).Get_ActiveDocument());
    // A drawing without this interface is passed over and keeps its highlighting.
    if (const KvnPtr<IKvnDrawing3> drawing = document.Get_Drawing().Query<IKvnDrawing3>())
        safe::IKvnDrawing3(drawing).ResetHighlighting();
}

// Takes the graphics off the page without a redraw and leaves the references in the links alone;
// ClearAirLinks and ClearWires drop those.
void TPlacementWithGraphics::EraseGraphics()
{
    ResetHighlighting();
    DeleteOwnLines();
    DeleteMarkerCircles();
}

void TPlacementWithGraphics::EraseAllAndRedraw()
{
    EraseGraphics();
    Redraw();
}

void TPlacementWithGraphics::DeleteOwnLines()
{
    const safe::IKvnLines lines(safe::IKvnPage(FLayoutPage).Get_Lines());
    // The lines are collected first, so that deleting one cannot shift the indices still to be
    // read.
    std::vector<KvnPtr<IKvnLine>> all;
    const Integer count = lines.Get_Count();
    for (Integer k = 0; k < count; ++k)
        all.push_back(lines.Get_Item(k));
    for (const KvnPtr<IKvnLine>& line : all)
        if (IsOwnLine(line, false))
            safe::IKvnLine(line).Delete();
}

void TPlacementWithGraphics::DeleteMarkerCircles()
{
    const safe::IKvnArcs arcs(safe::IKvnPage(FLayoutPage).Get_Arcs());
    // Runs backwards, so that a deletion moves only entries already visited.
    for (Integer k = arcs.Get_Count() - 1; k >= 0; --k) {
        const KvnPtr<IKvnArc> arc = arcs.Item(k);
        if (IsMarkerCircle(arc))
            safe::IKvnArc(arc).Delete();
    }
}

// New lines of all kinds are made here, and each is set non-electrical before it gets its first
// point.
KvnPtr<IKvnLine> TPlacementWithGraphics::NewLine() const
{
    const KvnPtr<IKvnLine> line = safe::IKvnLines(safe::IKvnPage(FLayoutPage).Get_Lines()).Add();
    safe::IKvnLine(line).Set_Electrical(false);
    return line;
}

// The first segment of a wire adds both ends, later ones only b. Segments must therefore arrive
// end to end: A-B and B-C give the points A, B, C. While FKvnLine is set, the same line is
// continued.
void TPlacementWithGraphics::AddWireSegment(const TPoint5D& a, const TPoint5D& b)
{
    if (a.Page != FPageIndex || b.Page != FPageIndex)
        return;
    if (!FKvnLine) {
        FKvnLine = NewLine();
        safe::IKvnLine(FKvnLine).AddPoint(a.X, a.Y, a.Z);
    }
    // A segment of no length would only repeat the last point.
    if (!SamePlace(a, b))
        safe::IKvnLine(FKvnLine).AddPoint(b.X, b.Y, b.Z);
}

void TPlacementWithGraphics::DrawWireSegment(const RRouter::TPnt& a, const RRouter::TPnt& b)
{
    // Heights come from the link end standing at the point.
    const auto height = [this](const RRouter::TPnt& p) {
        // The coordinates must match exactly, and the first matching pin wins; a bend with no pin
        // there gets height 0.
        for (const TLayoutPin& pin : FLayoutLink.Pins)
            if (pin.Coords.X == p.x && pin.Coords.Y == p.y)
                return pin.Coords.Z;
        return Integer(0);
    };
    const TPoint5D pa{a.x, a.y, height(a), 0, FPageIndex};
    const TPoint5D pb{b.x, b.y, height(b), 0, FPageIndex};
    // The horizontal run is laid at the greater of the two heights, with the vertical piece at the
    // lower end. From Z 500 to Z 0 the wire first crosses at 500 and then drops at b; in the other
    // direction it rises at a first.
    if (pa.Z > pb.Z) {
        const TPoint5D c{pb.X, pb.Y, pa.Z, 0, FPageIndex};
        AddWireSegment(pa, c);
        AddWireSegment(c, pb);
    } else if (pb.Z > pa.Z) {
        const TPoint5D c{pa.X, pa.Y, pb.Z, 0, FPageIndex};
        AddWireSegment(pa, c);
        AddWireSegment(c, pb);
    } else {
        AddWireSegment(pa, pb);
    }
    // Counts the distance in the plane only, without the vertical pieces: from (0,0) to
    // (3000,4000) adds 7000. The conversion to double comes before the subtraction, so it cannot
    // overflow an integer.
    FWireLength += std::abs(double(a.x) - b.x) + std::abs(double(a.y) - b.y);
}

// Returns an empty pointer when either end lies on another page, so a caller that cannot rule this
// out has to test the result. Ends at the same place give a line of a single point.
KvnPtr<IKvnLine> TPlacementWithGraphics::DrawLine(const TPoint5D& a, const TPoint5D& b, bool thick,
                                                  Integer pen)
{
    if (a.Page != FPageIndex || b.Page != FPageIndex)
        return {};
    const KvnPtr<IKvnLine> line = NewLine();
    const safe::IKvnLine l(line);
    l.AddPoint(a.X, a.Y, a.Z);
    if (!SamePlace(a, b))
        l.AddPoint(b.X, b.Y, b.Z);
    l.Set_PenWidth(thick ? ThickWidth : ThinWidth);
    // The pen is set only if the line offers this interface; otherwise it keeps the one it has.
    if (const KvnPtr<IKVNLine5> line5 = line.Query<IKVNLine5>())
        safe::IKVNLine5(line5).Set_PenIndex(pen);
    TagLine(line, tagAirLink);
    return line;
}

KvnPtr<IKvnLine> TPlacementWithGraphics::DrawArrow(const TPoint5D& a, const TPoint5D& b, bool thick,
                                                   Integer pen)
{
    if (a.Page != FPageIndex || b.Page != FPageIndex)
        return {};
    const KvnPtr<IKvnLine> line = NewLine();
    const safe::IKvnLine l(line);
    l.AddPoint(a.X, a.Y, a.Z);
    // Without a distance in the plane there is no direction, and the division by length would
    // fail. The arrow is then just its starting point.
    if (a.X != b.X || a.Y != b.Y) {
        const double dx = double(b.X) - a.X;
        const double dy = double(b.Y) - a.Y;
        const double length = std::sqrt(dx * dx + dy * dy);
        // (w, m) is the unit vector along the shaft. The head corners lie ArrowLength back from
        // the tip and ArrowWidth to either side, so the head is twice that wide. An arrow from
        // (0,0) to (1000,0) with length 300 and width 100 gets corners (700,100) and (700,-100)
        // and then closes at the tip.
        const double w = dx / length;
        const double m = dy / length;
        const double al = FSettings.ArrowLength;
        const double aw = FSettings.ArrowWidth;
        l.AddPoint(b.X, b.Y, b.Z);
        l.AddPoint(b.X - Nearest(al * w + aw * m), b.Y - Nearest(al * m - aw * w), b.Z);
        l.AddPoint(b.X - Nearest(al * w - aw * m), b.Y - Nearest(al * m + aw * w), b.Z);
        l.AddPoint(b.X, b.Y, b.Z);
    }
    l.Set_PenWidth(thick ? ThickWidth : ThinWidth);
    if (const KvnPtr<IKVNLine5> line5 = line.Query<IKVNLine5>())
        safe::IKVNLine5(line5).Set_PenIndex(pen);
    TagLine(line, tagArrow);
    return line;
}

void TPlacementWithGraphics::DrawAirLink(TLayoutLink& link, const TPoint5D ends[2], Integer pen)
{
    const KvnPtr<IKvnLine> line = DrawLine(ends[0], ends[1], false, pen);
    // Stored before the test, so a link with an end on another page holds an empty reference.
    link.AirLink = line;
    if (!line)
        return;
    const double dx = double(ends[0].X) - ends[1].X;
    const double dy = double(ends[0].Y) - ends[1].Y;
    const double dz = double(ends[0].Z) - ends[1].Z;
    // Coordinates are in 1/1000 mm, so differences of 3000, 4000 and 0 give 5 mm straight and 7 mm
    // along the axes. The straight length also becomes the line's quantity below.
    const double e = std::sqrt(dx * dx + dy * dy + dz * dz) / 1000;
    const double m = (std::abs(dx) + std::abs(dy) + std::abs(dz)) / 1000;
    const safe::IKvnLine l(line);
    SetLineTexts(l, QStringLiteral("~ ") + JoinNonEmpty(link.LinkName, link.LinkDescr),
                 link.LinkArticle, link.LinkType,
                 JoinNonEmpty(link.LinkFunction,
                              QStringLiteral("(airline connection) length = %1 mm (Euclidean), "
                                             "%2 mm (Manhattan)")
                                  .arg(e, 0, 'f', 3)
                                  .arg(m, 0, 'f', 3)));
    if (const KvnPtr<IKvnLine4> line4 = line.Query<IKvnLine4>())
        safe::IKvnLine4(line4).SetQuantity(e);
}

void TPlacementWithGraphics::DrawAirLinks()
{
    for (TLayoutLink& link : FLayoutPageLinks) {
        // Cleared before the tests, so that a link skipped this time does not keep a line from an
        // earlier run.
        link.AirLink = {};
        // Both pins must have been found, unless missing pins are to be added.
        if (!((link.Pins[0].PinIndex >= 0 && link.Pins[1].PinIndex >= 0) ||
              FOperatingModes.Contains(omAddMissingPins)))
            continue;
        TPoint5D ends[2];
        GetLinkEnds(link, FCurrentSymbols, ends);
        const bool cable = link.Flags & lfCable;
        const bool jumper = link.Flags & lfJumper;
        // A link with neither flag is a wire. One flagged as both cable and jumper is drawn as a
        // cable if cables are included, otherwise as a jumper if those are.
        if (!cable && !jumper && FOperatingModes.Contains(omIncludeWires))
            DrawAirLink(link, ends, FSettings.AirLinkWColor);
        else if (cable && FOperatingModes.Contains(omIncludeCables))
            DrawAirLink(link, ends, FSettings.AirLinkCColor);
        else if (jumper && FOperatingModes.Contains(omIncludeJumpers))
            DrawAirLink(link, ends, FSettings.AirLinkJColor);
    }
}

void TPlacementWithGraphics::DrawPinVerticals()
{
    if (!IsIsometricPage(FLayoutPage))
        return;
    // Goes through the symbols of the page itself, not the list being placed, so symbols outside
    // the placement get their verticals too.
    const safe::IKvnSymbols symbols(safe::IKvnPage(FLayoutPage).Get_Symbols());
    const Integer count = symbols.Get_Count();
    const auto vertical = [this](const TKvnPoint3D& p, Integer style) {
        if (p.Z == 0)
            return;
        // Both ends are on FPageIndex, so DrawLine does return a line here and the style can be
        // set without a test.
        const KvnPtr<IKvnLine> line = DrawLine({p.X, p.Y, p.Z, 0, FPageIndex},
                                               {p.X, p.Y, 0, 0, FPageIndex}, false, VerticalPen);
        safe::IKvnLine(line).Set_LineStyle(style);
    };
    for (Integer k = 0; k < count; ++k) {
        const KvnPtr<IKvnSymbol> symbol = symbols.Get_Item(k);
        vertical(PositionOf(symbol), SymbolVerticalStyle);
        const safe::IKvnConnections pins(safe::IKvnSymbol(symbol).Get_Connections());
        const Integer pinCount = pins.Get_Count();
        for (Integer p = 0; p < pinCount; ++p)
            vertical(PositionOf(KvnPtr<IKvnStatusPoint>(pins.Get_Item(p))), PinVerticalStyle);
    }
}

// Drops only the references; the lines themselves are taken off the page by DeleteOwnLines.
void TPlacementWithGraphics::ClearAirLinks()
{
    for (TLayoutLink& link : FLayoutPageLinks)
        link.AirLink = {};
}

void TPlacementWithGraphics::ClearWires()
{
    for (TLayoutLink& link : FLayoutPageLinks)
        link.Wire = {};
}

// Selects the pin where a link leaves the page. If the pin is unknown, the whole symbol is
// selected instead, but only when missing pins are to be added.
void TPlacementWithGraphics::MarkCrossPageLinks()
{
    for (const TLayoutPin& entry : FCrossPageLinks) {
        const KvnPtr<IKvnSymbol3>& symbol = FInitialSymbols[std::size_t(entry.SymIndex)].Symbol;
        const safe::IKvnSymbol3 s(symbol);
        if (s.Get_SymbolType1() == HostType::Terminal &&
            FOperatingModes.Contains(omExcludeTerminals))
            continue;
        if (entry.PinIndex >= 0)
            SetPermanentSelection(
                KvnPtr<IUnknownK>(
                    safe::IKvnConnections(s.Get_Connections()).Get_Item(entry.PinIndex)),
                true);
        else if (FOperatingModes.Contains(omAddMissingPins))
            SetPermanentSelection(KvnPtr<IUnknownK>(symbol), true);
    }
}

void TPlacementWithGraphics::DrawForceVectors()
{
    for (const TLayoutSymbol& s : FCurrentSymbols) {
        if (s.NoOfLinks <= 0)
            continue;
        TPoint5D to = s.Coords;
        // Fractions are cut towards zero, so -12.7 moves the tip by -12. A force below one unit on
        // both axes leaves an arrow of a single point.
        to.X += Integer(std::trunc(s.ForceVectorX));
        to.Y += Integer(std::trunc(s.ForceVectorY));
        if (const KvnPtr<IKvnLine> line = DrawArrow(s.Coords, to, true, FSettings.ArrowColor))
            SetLineTexts(safe::IKvnLine(line), QStringLiteral("~ (force vector)"), {}, {}, {});
    }
}

void TPlacementWithGraphics::RouteAllWires()
{
    FDrawingPass = true;
    // The destructor resets the flag on the way out, even when routing throws, so later passes are
    // not taken for drawing ones.
    struct TEnd {
        bool& Flag;
        ~TEnd() { Flag = false; }
    } end{FDrawingPass};
    RouteLinks(
        FCurrentSymbols,
        [this](const RRouter::TPnt& a, const RRouter::TPnt& b) { DrawWireSegment(a, b); },
        [this] { ResetWireLine(); });
    // Joins are made once, after the wires are on the page.
    safe::IApp(FApplication.Query<IApp>()).CreateJoins(FPageIndex);
}

void TPlacementWithGraphics::Redraw()
{
    safe::IKvnApplication(FApplication).Redraw();
}

// Sets the selection without asking for the present state, unlike SetPermanentSelection, and moves
// the view to the object when switching off as well.
void TPlacementWithGraphics::HighlightObject(const KvnPtr<IUnknownK>& object, bool on)
{
    if (!object)
        return;
    ByName(object, "SetPermanentSelectionActive", QVariant(on));
    // The program shows only objects of its object interface; its lines have none and are
    // highlighted where they stand.
    if (const KvnPtr<IKvnObject> shown = object.Query<IKvnObject>())
        safe::IKvnDocument(safe::IKvnApplication(FApplication).Get_ActiveDocument())
            .GotoObject(shown, 2);
}

// Selects the existing lines along the link and those of its pins that belong to signal, wire
// number or branch symbols. The index pair has to fit the current FNetlist, as it is used without
// a check.
void TPlacementWithGraphics::HighlightLinkPath(const TLayoutLink& link, bool on)
{
    const VirIdov::TLink& path = FNetlist[std::size_t(link.LinklistIndexPair.NetIndex)]
                                     .Links[std::size_t(link.LinklistIndexPair.LinkIndex)];
    for (const VirIdov::TLinkElement* element : path.RawLink) {
        if (!element->IsPin()) {
            SetPermanentSelection(
                KvnPtr<IUnknownK>(GetKvnLine(*static_cast<const VirIdov::TPoly*>(element))), on);
            continue;
        }
        const auto* pin = static_cast<const VirIdov::TPin*>(element);
        // Only the low byte holds the type compared here; higher bits are masked off.
        const Integer type = pin->SymbolType & 0xFF;
        if (type == HostType::Signal || type == HostType::WireNumber || type == HostType::Branch)
            SetPermanentSelection(KvnPtr<IUnknownK>(GetKvnSymbol(*pin)), on);
    }
}

// The index stands for a kind of entry by its range, and the offset within the range picks the
// class or link. An offset past the end highlights nothing, but the page is still redrawn. Without
// Ctrl the former highlighting goes first; with it, the new one is added.
void TPlacementWithGraphics::HighlightIndex(Integer index, bool ctrlDown)
{
    if (!ctrlDown)
        ResetHighlighting();
    const Integer classes = FLinkClasses->Count();
    const auto pageLines = [this](Integer i, bool trays) {
        ReadPageForPass();
        const String cls = FLinkClasses->Strings(i);
        for (const TPageLine& line : FPageLines)
            if ((trays ? line.Tray : line.Obstacle) && LineServesClass(line.ClassList, cls))
                HighlightObject(KvnPtr<IUnknownK>(line.Line), true);
    };
    if (index >= ClassNode && index < TrayNode && index - ClassNode < classes) {
        const String cls = FLinkClasses->Strings(index - ClassNode);
        for (TLayoutLink& link : FLayoutPageLinks) {
            if (link.LinkClass.compare(cls, Qt::CaseInsensitive) != 0)
                continue;
            HighlightObject(KvnPtr<IUnknownK>(link.AirLink), true);
            HighlightObject(KvnPtr<IUnknownK>(link.Wire), true);
            HighlightLinkPath(link, true);
        }
    } else if (index >= TrayNode && index < ObstacleNode && index - TrayNode < classes) {
        pageLines(index - TrayNode, true);
    } else if (index >= ObstacleNode && index < LinkNode && index - ObstacleNode < classes) {
        pageLines(index - ObstacleNode, false);
    } else if (index >= LinkNode && std::size_t(index - LinkNode) < FLayoutPageLinks.size()) {
        TLayoutLink& link = FLayoutPageLinks[std::size_t(index - LinkNode)];
        // Ctrl toggles a link. The state is read once, from the air link or else from the wire,
        // and applied to all parts, so that they cannot end up in different states.
        bool state = true;
        if (ctrlDown && link.AirLink)
            state = !GetPermanentSelection(KvnPtr<IUnknownK>(link.AirLink));
        else if (ctrlDown && link.Wire)
            state = !GetPermanentSelection(KvnPtr<IUnknownK>(link.Wire));
        HighlightObject(KvnPtr<IUnknownK>(link.AirLink), state);
        HighlightObject(KvnPtr<IUnknownK>(link.Wire), state);
        HighlightLinkPath(link, state);
    }
    Redraw();
}

} // namespace router
