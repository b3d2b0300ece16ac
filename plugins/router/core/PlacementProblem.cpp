/*
 * Turns the symbols and wiring of a document's layout page into a placement and routing problem,
 * scores placements of it, and routes its wires around obstacles and along trays. Construction
 * reads the host once: page, symbols, pin-to-pin links, link classes and wires the user has
 * edited. Links refer to symbols by their index in FInitialSymbols, so each symbol list passed in
 * later must keep that order and size. Update measures the current placement and calls the virtual
 * drawing methods, while RouteLinks serves both drawing and evaluation, the difference lying in
 * the segment procedure and FDrawingPass. Found routes are kept across passes and reused while
 * their ends and surrounding rectangles stay the same.
 */
#include "plugins/router/core/PlacementProblem.h"

#include "libraries/automation/abi/AllSafe.h"
#include "platform/graphics/BandPool.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace router {

using namespace kvn;
using VirIdov::TLink;
using VirIdov::TPin;
using VirIdov::TPoly;

namespace {

std::int64_t NowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

constexpr Integer pt_GroundPlane = 1;
constexpr Integer pt_ISOmetric = 2;
constexpr Integer pt_SemiISO = 3;
constexpr Integer pf_Normal = 0;
// Message numbers that FText turns into readable text, for the exceptions of FindLayoutPage and
// the hints of RoutingHints.
constexpr int txNoDocument = 900;
constexpr int txNoLayoutPage = 910;
constexpr int txNoLayoutSymbols = 911;
constexpr int txNoLinkInScope = 912;
constexpr int txNoTrayLines = 913;
// A normalised force vector stands for 30 mm per link on each of its two symbols.
constexpr double NormalizedLength = 60000;

// Lists what to leave out, so a symbol type not named here counts as a placeable component.
bool IsLayoutSymbolType(Integer type)
{
    using namespace HostType;
    switch (type) {
    case Head:
    case Ignore:
    case Signal:
    case NoneElectric:
    case Support:
    case Cable:
    case WireNumber:
    case Insertion:
    case Measure:
    case LineConnect:
    case Branch:
        return false;
    default:
        return true;
    }
}

// The comparison is exact and ignores layer and page: a wire end one unit off its pin no longer
// counts as standing on it.
bool SamePoint(const TPoint5D& a, const TKvnPoint3D& b)
{
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

String FullNameOf(const KvnPtr<IKvnSymbol>& symbol)
{
    return safe::IKvnSymbol(symbol).Get_Name();
}

String PinNameOf(const KvnPtr<IKvnConnection>& pin)
{
    return safe::IKvnConnection(pin).Get_PinName();
}

// Joins component and pin name as in "K1:A1", the form LinkDescription uses for both ends.
String PinLabel(const TPin* pin)
{
    return QStringLiteral("%1:%2").arg(FullNameOf(GetKvnSymbol(*pin)),
                                       PinNameOf(GetKvnConnection(*pin)));
}

// The four texts of a line or symbol, each only when not empty.
void TakeTexts(const KvnPtr<IKvnSymbolTexts>& texts, bool ofLine, TLayoutLink& link)
{
    // A null text set leaves the link as it was. Empty texts are skipped too, so calling this for
    // several lines or symbols of one link keeps the last non-empty value of each field.
    if (!texts)
        return;
    const safe::IKvnSymbolTexts t(texts);
    const auto take = [](const KvnPtr<IKvnText>& text, String& target) {
        if (!text)
            return;
        const String value = safe::IKvnText(text).Get_Text();
        if (!value.isEmpty())
            target = value;
    };
    if (ofLine) {
        // A line's name is a plain text, which the host's NameText refuses as "Invalid class
        // typecast"; it is the first of the fixed entries.
        const safe::IKvnTexts all{KvnPtr<IKvnTexts>(texts)};
        if (all.Get_Count() > 0)
            take(all.Get_Item(0), link.LinkName);
    } else {
        take(KvnPtr<IKvnText>(t.Get_NameText()), link.LinkName);
    }
    take(t.Get_TypeText(), link.LinkType);
    take(t.Get_ArticleText(), link.LinkArticle);
    take(t.Get_FunctionText(), link.LinkFunction);
}

} // namespace

// Reads the tag the plug-in has put on a line. An invalid result converts to 0, which reads as a
// line without any tag bits.
std::uint32_t GetInternalAPIID(const KvnPtr<IKvnLine>& line)
{
    QVariant result;
    bool handled = false;
    safe::IKvnBase(line.Query<IKvnBase>())
        .ExecuteByName(QStringLiteral("GetInternalAPIID"), QVariant(), result, handled);
    // Going through 64 bits and cutting back to 32 restores ids whose top bit is set:
    // SetInternalAPIID passes 0x80000001 as -2147483647, and the cast here gives 0x80000001 again.
    return std::uint32_t(result.toLongLong());
}

void SetInternalAPIID(const KvnPtr<IKvnLine>& line, std::uint32_t id)
{
    QVariant result;
    bool handled = false;
    safe::IKvnBase(line.Query<IKvnBase>())
        .ExecuteByName(QStringLiteral("SetInternalAPIID"), QVariant(std::int32_t(id)), result,
                       handled);
}

// Returns the trimmed text between "class =" and the next closing bracket: "Feed [ class = Power ]
// 2" gives "Power". No tag, an unclosed bracket and an empty tag all give an empty string, which
// callers take as "look in the next text".
String ExtractClassTag(const String& text)
{
    // Blanks may stand inside the brackets: "[ class = Power ]".
    static const QRegularExpression tag(QStringLiteral("\\[\\s*class\\s*="),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = tag.match(text);
    if (!match.hasMatch())
        return {};
    const int start = int(match.capturedStart());
    const int close = text.indexOf(QLatin1Char(']'), start);
    if (close < 0)
        return {};
    const int from = int(match.capturedEnd());
    return text.mid(from, close - from).trimmed();
}

// The order is fixed by what each step reads: names and links need the symbols, and links store
// symbol indices, so sorting has to be finished before BuildLayoutLinks. Classes and edited wires
// in turn need the links. Reordering FInitialSymbols afterwards would make the links point at the
// wrong components.
TPlacementProblem::TPlacementProblem(IKvnApplication* application, TRouterText text)
    : FApplication(application), FText(std::move(text))
{
    FindLayoutPage();
    FTimeStamps.po_T010 = NowMs();
    ReadLayoutPageSymbols();
    SortLayoutPageSymbols(FInitialSymbols);
    FTimeStamps.po_T020 = NowMs();
    BuildLayoutPageNames();
    FTimeStamps.po_T030 = NowMs();
    BuildLayoutLinks();
    FTimeStamps.po_T040 = NowMs();
    BuildLinkClasses();
    FTimeStamps.po_T050 = NowMs();
    DetectUserModifiedWires();
    FCurrentSymbols = FInitialSymbols;
}

TPlacementProblem::~TPlacementProblem() = default;

bool TPlacementProblem::IsLayoutPage(const KvnPtr<IKvnPage>& page)
{
    const safe::IKvnPage p(page);
    return p.Get_PageType() == pt_GroundPlane && p.Get_PageFunction() == pf_Normal;
}

// Isometric pages are accepted when they are the active page; the search through the document in
// FindLayoutPage tests IsLayoutPage alone.
bool TPlacementProblem::IsIsometricPage(const KvnPtr<IKvnPage>& page)
{
    const safe::IKvnPage p(page);
    const Integer type = p.Get_PageType();
    return (type == pt_ISOmetric || type == pt_SemiISO) && p.Get_PageFunction() == pf_Normal;
}

// Prefers the page the user is looking at. Otherwise the first normal ground-plane page of the
// document is taken and made active, so what is drawn later is visible. Without a document or a
// suitable page it throws EPlacement, and the constructor fails with it.
void TPlacementProblem::FindLayoutPage()
{
    const KvnPtr<IKvnDocument> document = safe::IKvnApplication(FApplication).Get_ActiveDocument();
    if (!document)
        throw EPlacement(FText(txNoDocument));
    const safe::IKvnDocument doc(document);
    const KvnPtr<IKvnPage> active = doc.Get_ActivePage();
    if (active && (IsLayoutPage(active) || IsIsometricPage(active))) {
        FLayoutPage = active;
        FPageIndex = safe::IKvnPage(active).Get_PageIndex();
        return;
    }
    const safe::IKvnPages pages(safe::IKvnDrawing(doc.Get_Drawing()).Get_Pages());
    const Integer count = pages.Get_Count();
    for (Integer i = 0; i < count; ++i) {
        const KvnPtr<IKvnPage> page = pages.Get_Item(i);
        if (!IsLayoutPage(page))
            continue;
        FLayoutPage = page;
        FPageIndex = i;
        doc.Set_ActivePage(page);
        safe::IKvnApplication(FApplication).Redraw();
        return;
    }
    throw EPlacement(FText(txNoLayoutPage));
}

void TPlacementProblem::ReadLayoutPageSymbols()
{
    const safe::IKvnSymbols symbols(safe::IKvnPage(FLayoutPage).Get_Symbols());
    const Integer count = symbols.Get_Count();
    for (Integer k = 0; k < count; ++k) {
        const KvnPtr<IKvnSymbol3> symbol = symbols.Get_Item(k).Query<IKvnSymbol3>();
        const safe::IKvnSymbol3 s(symbol);
        // Symbols skipped here get no index, so a link ending on one is treated like a link that
        // leaves the page.
        if (!s.Get_IsElectrical() || !s.Get_Visible() || !IsLayoutSymbolType(s.Get_SymbolType1()))
            continue;
        TLayoutSymbol entry;
        entry.Symbol = symbol;
        const TKvnPoint3D at = PositionOf(symbol);
        entry.Coords = {at.X, at.Y, at.Z, safe::IKvnLayer(s.Get_Layer()).Get_Index(), FPageIndex};
        TKvnRect box{0, 0, 0, 0};
        s.GetRect(0, box);
        // The extents are kept relative to the symbol's position, so they stay valid when a
        // placement moves it: a symbol at X 50000 with a box from 40000 to 65000 gets Left -10000
        // and Right 15000.
        entry.Left = box.Left - at.X;
        entry.Right = box.Right - at.X;
        const Integer direction = s.Get_Direction();
        entry.IsHorizontal = direction == 900 || direction == 2700;
        FInitialSymbols.push_back(std::move(entry));
    }
}

// Orders symbols from left to right and, at equal X, by Y. The sort is stable, so symbols at the
// same X and Y keep the host's order and repeated runs on an unchanged page number them alike.
void TPlacementProblem::SortLayoutPageSymbols(TLayoutSymbols& symbols)
{
    std::stable_sort(symbols.begin(), symbols.end(),
                     [](const TLayoutSymbol& a, const TLayoutSymbol& b) {
                         if (a.Coords.X != b.Coords.X)
                             return a.Coords.X < b.Coords.X;
                         return a.Coords.Y < b.Coords.Y;
                     });
}

// Builds the name list that lets FindLayoutPin dismiss pins of components not on this page with
// one lookup, before it compares symbols one by one through the host. Several symbols of one
// component share a single entry.
void TPlacementProblem::BuildLayoutPageNames()
{
    FLayoutPageNames = std::make_unique<VirIdov::TStringList2>();
    FLayoutPageNames->SetSorted(true);
    FLayoutPageNames->SetDuplicates(dupIgnore);
    for (const TLayoutSymbol& s : FInitialSymbols)
        FLayoutPageNames->Add(FullNameOf(s.Symbol));
}

// Finds the page symbol of the same component as the pin's diagram symbol, then the matching pin
// on it. True with pinIndex -1 means the component is on the page but its symbol lacks that pin;
// IsLinkIncluded later decides whether such a link counts. On false the outputs are not written,
// so callers preset them.
bool TPlacementProblem::FindLayoutPin(const TPin* pin, Integer& symIndex, Integer& pinIndex) const
{
    const KvnPtr<IKvnSymbol> pinSymbol = GetKvnSymbol(*pin);
    int found = 0;
    if (!FLayoutPageNames->Find(FullNameOf(pinSymbol), found))
        return false;
    for (std::size_t k = 0; k < FInitialSymbols.size(); ++k) {
        const safe::IKvnSymbol3 s(FInitialSymbols[k].Symbol);
        if (!s.IsSameComponent(pinSymbol, 0))
            continue;
        symIndex = Integer(k);
        pinIndex = -1;
        const Integer pins = safe::IKvnConnections(s.Get_Connections()).Get_Count();
        // The same index is tried first because it often spares the scan below; the bound check
        // comes first so that a layout symbol with fewer pins is not asked for one it lacks.
        if (pin->PinIndex < pins && s.IsSamePin(pin->PinIndex, pinSymbol, pin->PinIndex, 2)) {
            pinIndex = pin->PinIndex;
        } else {
            for (Integer i = 0; i < pins; ++i) {
                if (s.IsSamePin(i, pinSymbol, pin->PinIndex, 2)) {
                    pinIndex = i;
                    break;
                }
            }
        }
        // The search ends at the first symbol of the component, even if the pin was not found on
        // it.
        return true;
    }
    return false;
}

// Gathers the link's name, type, article and function from its diagram elements. Lines are read
// first and cable symbols second, and a later non-empty text replaces an earlier one, so the text
// on a cable symbol wins over that on the wire.
void TPlacementProblem::ReadLinkTexts(const TLink& link, TLayoutLink& layoutLink) const
{
    for (const VirIdov::TLinkElement* element : link.RawLink) {
        if (element->IsPin())
            continue;
        const KvnPtr<IKvnLine> line = GetKvnLine(*static_cast<const TPoly*>(element));
        TakeTexts(KvnPtr<IKvnSymbolTexts>(safe::IKvnLine(line).Get_LineTexts()), true, layoutLink);
    }
    for (const VirIdov::TLinkElement* element : link.RawLink) {
        if (!element->IsPin())
            continue;
        const TPin* pin = static_cast<const TPin*>(element);
        // Only the low byte of SymbolType carries the type compared here, so the higher bits are
        // masked off first.
        if ((pin->SymbolType & 0xFF) != HostType::Cable)
            continue;
        TakeTexts(safe::IKvnSymbol(GetKvnSymbol(*pin)).Get_SymbolTexts(), false, layoutLink);
    }
}

// Takes the first non-zero style and the first non-zero pen index along the link, each on its own,
// so the two may come from different lines. Zero remains when no line has one, and FinishWire
// relies on that to tell whether the diagram gives a colour.
void TPlacementProblem::ReadDiagramStyle(const TLink& link, TLayoutLink& layoutLink) const
{
    for (const VirIdov::TLinkElement* element : link.RawLink) {
        if (element->IsPin())
            continue;
        const KvnPtr<IKvnLine> line = GetKvnLine(*static_cast<const TPoly*>(element));
        if (layoutLink.StyleInDiagram == 0)
            layoutLink.StyleInDiagram = safe::IKvnLine(line).Get_LineStyle();
        if (layoutLink.ColorInDiagram == 0) {
            if (const KvnPtr<IKVNLine5> line5 = line.Query<IKVNLine5>())
                layoutLink.ColorInDiagram = safe::IKVNLine5(line5).Get_PenIndex();
        }
    }
}

// Builds the text shown in wire names and error messages, such as "(wire) X1:3 (to) K1:A1". Both
// pins are dereferenced, so it may be called only for links with two ends, as BuildLayoutLinks
// makes sure. The cable flag is tested before the jumper flag.
String TPlacementProblem::LinkDescription(const TLink& link) const
{
    String kind;
    if (link.Flags & lfCable) {
        if (link.CablePins.empty()) {
            kind = QStringLiteral("cable");
        } else {
            const TPin* cable = link.CablePins.front();
            kind = QStringLiteral("cable %1:%2")
                       .arg(FullNameOf(GetKvnSymbol(*cable)), PinNameOf(GetKvnConnection(*cable)));
        }
    } else if (link.Flags & lfJumper) {
        kind = QStringLiteral("jumper");
    } else {
        kind = QStringLiteral("wire");
    }
    return QStringLiteral("(%1) %2 (to) %3").arg(kind, PinLabel(link.Pin0), PinLabel(link.Pin1));
}

// Records where the pin stands now and its offset from the symbol's origin. A missing pin (index
// -1) falls back to the origin with offset 0, so the link still has an end to measure and route
// to.
TLayoutPin TPlacementProblem::MakeLayoutPin(Integer symIndex, Integer pinIndex) const
{
    const TLayoutSymbol& symbol = FInitialSymbols[std::size_t(symIndex)];
    const safe::IKvnSymbol3 s(symbol.Symbol);
    TLayoutPin pin;
    pin.SymIndex = symIndex;
    pin.PinIndex = pinIndex;
    const TKvnPoint3D symbolAt = PositionOf(symbol.Symbol);
    const TKvnPoint3D at = pinIndex >= 0
                               ? PositionOf(KvnPtr<IKvnStatusPoint>(
                                     safe::IKvnConnections(s.Get_Connections()).Get_Item(pinIndex)))
                               : symbolAt;
    pin.Coords = {at.X, at.Y, at.Z, 0, FPageIndex};
    // The offset is what lets GetLinkEnds place the pin for any candidate position without asking
    // the host about the pin. It is taken once, so it fits the symbol's orientation at reading
    // time.
    pin.dx = at.X - symbolAt.X;
    pin.dy = at.Y - symbolAt.Y;
    return pin;
}

// Computes the netlist and link list of the project and keeps the links with both components on
// the layout page. A link with one end there goes to FCrossPageLinks as that single pin, and one
// with neither end is dropped. LinklistIndexPair points back into FNetlist, so the netlist must
// not be rebuilt or reordered while the layout links are in use.
void TPlacementProblem::BuildLayoutLinks()
{
    FTimeStamps.po_T012 = NowMs();
    FillPointMap(FApplication.Get(), UnknownVariantName, FPointMap);
    VirIdov::TLinklistOptions options;
    options.Include(VirIdov::loEndpointsOnly);
    options.Include(VirIdov::loSuppressZeroLength);
    options.Include(VirIdov::loListLinkCables);
    FPointTable = std::make_unique<VirIdov::TPointTable>(FPointMap.Symbols, FPointMap.Polylines,
                                                         FPointMap.PointCount, options);
    FPointTable->ComputeNetlist(FNetlist);
    FPointTable->ComputeLinklist(FNetlist);
    FTimeStamps.po_T016 = NowMs();
    // The arrays grow as needed: a large project has more than 10,000 links.
    for (std::size_t n = 0; n < FNetlist.size(); ++n) {
        const VirIdov::TNaiveNet& net = FNetlist[n];
        for (std::size_t l = 0; l < net.Links.size(); ++l) {
            const TLink& link = net.Links[l];
            Integer sym[2] = {-1, -1};
            Integer pin[2] = {-1, -1};
            const bool found0 = link.Pin0 && FindLayoutPin(link.Pin0, sym[0], pin[0]);
            const bool found1 = link.Pin1 && FindLayoutPin(link.Pin1, sym[1], pin[1]);
            if (!found0 || !found1) {
                if (found0)
                    FCrossPageLinks.push_back(TLayoutPin{sym[0], pin[0], {}, 0, 0});
                if (found1)
                    FCrossPageLinks.push_back(TLayoutPin{sym[1], pin[1], {}, 0, 0});
                continue;
            }
            TLayoutLink layoutLink;
            ReadLinkTexts(link, layoutLink);
            layoutLink.LinklistIndexPair = {Integer(n), Integer(l)};
            layoutLink.CombinedIndex =
                VirIdov::TPointTable::GetCombinedIndex(FNetlist, layoutLink.LinklistIndexPair);
            layoutLink.Flags = link.Flags;
            layoutLink.LinkDescr = LinkDescription(link);
            // The first text with a class tag decides, in the order name, type, article, function;
            // a tag in a later text is then ignored.
            for (const String* text : {&layoutLink.LinkName, &layoutLink.LinkType,
                                       &layoutLink.LinkArticle, &layoutLink.LinkFunction}) {
                layoutLink.LinkClass = ExtractClassTag(*text);
                if (!layoutLink.LinkClass.isEmpty())
                    break;
            }
            ReadDiagramStyle(link, layoutLink);
            for (int k = 0; k < 2; ++k)
                layoutLink.Pins[k] = MakeLayoutPin(sym[k], pin[k]);
            FLayoutPageLinks.push_back(std::move(layoutLink));
        }
    }
}

// Collects the distinct class names of the page's links. A link without a tag adds the empty
// string, which stands for the links without a class.
void TPlacementProblem::BuildLinkClasses()
{
    FLinkClasses = std::make_unique<VirIdov::TStringList2>();
    FLinkClasses->SetSorted(true);
    FLinkClasses->SetDuplicates(dupIgnore);
    for (const TLayoutLink& link : FLayoutPageLinks)
        FLinkClasses->Add(link.LinkClass);
}

// Recognises wires the user has edited on the page and ties them to their links, so that
// RouteLinks leaves them alone. A line belongs to a link when its first and last points lie
// exactly on the two pins, in either direction; the points between do not matter.
void TPlacementProblem::DetectUserModifiedWires()
{
    for (TLayoutLink& link : FLayoutPageLinks)
        link.Status = TLinkStatus::lsUnrouted;
    const safe::IKvnLines lines(safe::IKvnPage(FLayoutPage).Get_Lines());
    const Integer count = lines.Get_Count();
    for (Integer k = 0; k < count; ++k) {
        const KvnPtr<IKvnLine> line = lines.Get_Item(k);
        const std::uint32_t id = GetInternalAPIID(line);
        // All bits of idEditedWire must be set; testing for a non-zero result would also accept
        // lines that carry just some of them.
        if ((id & idEditedWire) != idEditedWire)
            continue;
        const safe::IKvnPoints points(safe::IKvnLine(line).Get_Points());
        const Integer pointCount = points.Get_Count();
        if (pointCount == 0)
            continue;
        const TKvnPoint3D first = PositionOf(points.Get_Item(0));
        const TKvnPoint3D last = PositionOf(points.Get_Item(pointCount - 1));
        bool matched = false;
        for (TLayoutLink& link : FLayoutPageLinks) {
            const TPoint5D& p0 = link.Pins[0].Coords;
            const TPoint5D& p1 = link.Pins[1].Coords;
            if ((SamePoint(p0, first) && SamePoint(p1, last)) ||
                (SamePoint(p1, first) && SamePoint(p0, last))) {
                link.Status = TLinkStatus::lsUserModified;
                link.Wire = line;
                matched = true;
                break;
            }
        }
        // An edited line whose ends no longer meet any link, for instance after a component was
        // moved, loses its user-edited mark and keeps the rest of its tag.
        if (!matched)
            SetInternalAPIID(line, id & ~idUserEdited);
    }
}

void TPlacementProblem::SetOperatingModes(TOperatingModes value)
{
    if (value == FOperatingModes)
        return;
    FOperatingModes = value;
    Invalidate();
}

// The one filter for metrics, hints and routing, so all of them speak of the same links. A link
// needs both pins unless omAddMissingPins is on, and its kind must be switched on: a plain wire is
// one with neither the jumper nor the cable flag, and a link with both flags passes if either kind
// is included.
bool TPlacementProblem::IsLinkIncluded(const TLayoutLink& link) const
{
    const TOperatingModes& m = FOperatingModes;
    const bool ends =
        (link.Pins[0].PinIndex >= 0 && link.Pins[1].PinIndex >= 0) || m.Contains(omAddMissingPins);
    const bool jumper = link.Flags & lfJumper;
    const bool cable = link.Flags & lfCable;
    const bool kind = (!jumper && !cable && m.Contains(omIncludeWires)) ||
                      (cable && m.Contains(omIncludeCables)) ||
                      (jumper && m.Contains(omIncludeJumpers));
    return ends && kind;
}

// Gives the link's ends for the positions in the given symbol list rather than those on the page:
// with dx 2000 and a candidate X of 50000 the end lies at 52000. The symbols must be in the order
// of FInitialSymbols, since SymIndex picks them.
void TPlacementProblem::GetLinkEnds(const TLayoutLink& link, const TLayoutSymbols& symbols,
                                    TPoint5D ends[2]) const
{
    for (int k = 0; k < 2; ++k) {
        const TLayoutPin& pin = link.Pins[k];
        const TLayoutSymbol& s = symbols[std::size_t(pin.SymIndex)];
        ends[k] = pin.Coords;
        ends[k].X = pin.dx + s.Coords.X;
        ends[k].Y = pin.dy + s.Coords.Y;
        // The height does not come from the candidate: it is the larger of the pin's height at
        // reading time and the symbol's present height in the host.
        ends[k].Z = std::max(pin.Coords.Z, PositionOf(s.Symbol).Z);
    }
}

// Returns at most one hint, the most basic obstacle first: no symbols, then no link in scope, then
// no tray lines although routing in trays is on. An empty list means none of these applies.
QStringList TPlacementProblem::RoutingHints() const
{
    if (FInitialSymbols.empty())
        return {FText(txNoLayoutSymbols)};
    const bool inScope = std::any_of(FLayoutPageLinks.begin(), FLayoutPageLinks.end(),
                                     [this](const TLayoutLink& l) { return IsLinkIncluded(l); });
    if (!inScope)
        return {FText(txNoLinkInScope)};
    // The page lines are those of the last pass, so without routing nothing is known of them.
    const bool trays = std::any_of(FPageLines.begin(), FPageLines.end(),
                                   [](const TPageLine& l) { return l.Tray; });
    if (FOperatingModes.Contains(omAutoroute) && FOperatingModes.Contains(omUseTrays) && !trays)
        return {FText(txNoTrayLines)};
    return {};
}

// Sums the straight-line distance (FAirLengthE) and the axis-parallel distance (FAirLengthM) over
// the included links, in page units: ends 3000 and 4000 apart in X and Y add 5000 and 7000. The
// differences are formed in double, so far-apart coordinates cannot overflow an integer.
void TPlacementProblem::ComputeAirLengths(const TLayoutSymbols& symbols)
{
    FAirLengthE = 0;
    FAirLengthM = 0;
    for (const TLayoutLink& link : FLayoutPageLinks) {
        if (!IsLinkIncluded(link))
            continue;
        TPoint5D ends[2];
        GetLinkEnds(link, symbols, ends);
        const double dx = double(ends[0].X) - ends[1].X;
        const double dy = double(ends[0].Y) - ends[1].Y;
        const double dz = double(ends[0].Z) - ends[1].Z;
        FAirLengthE += std::sqrt(dx * dx + dy * dy + dz * dz);
        FAirLengthM += std::abs(dx) + std::abs(dy) + std::abs(dz);
    }
}

// Computes the pull of the links on each symbol. Each link gives half its pin-to-pin vector to one
// symbol and the opposite half to the other, so a symbol between two equal pulls ends up near
// zero. Without normalising, the vectors are sums and long links dominate; with it, they are
// averages of equally long pulls.
void TPlacementProblem::ComputeForceVectors(TLayoutSymbols& symbols) const
{
    for (TLayoutSymbol& s : symbols) {
        s.ForceVectorX = 0;
        s.ForceVectorY = 0;
        s.NoOfLinks = 0;
    }
    const bool normalized = FOperatingModes.Contains(omNormalizedVectors);
    for (const TLayoutLink& link : FLayoutPageLinks) {
        // A link within one symbol would cancel itself out but still raise NoOfLinks by two, which
        // would shrink the averages in normalized mode.
        if (!IsLinkIncluded(link) || link.Pins[0].SymIndex == link.Pins[1].SymIndex)
            continue;
        TLayoutSymbol& a = symbols[std::size_t(link.Pins[0].SymIndex)];
        TLayoutSymbol& b = symbols[std::size_t(link.Pins[1].SymIndex)];
        double dx = (double(b.Coords.X) + link.Pins[1].dx) - (double(a.Coords.X) + link.Pins[0].dx);
        double dy = (double(b.Coords.Y) + link.Pins[1].dy) - (double(a.Coords.Y) + link.Pins[0].dy);
        if (normalized) {
            const double length = std::sqrt(dx * dx + dy * dy);
            // Scales the vector to 60000 whatever its length: (30000, 40000) has length 50000 and
            // becomes (36000, 48000), and each symbol then gets (18000, 24000), which is 30000
            // long. Coinciding pins have no direction, so the test for length 0 avoids a division
            // by zero and adds no pull.
            dx = length > 0 ? dx * NormalizedLength / length : 0;
            dy = length > 0 ? dy * NormalizedLength / length : 0;
        }
        a.ForceVectorX += dx / 2;
        a.ForceVectorY += dy / 2;
        b.ForceVectorX -= dx / 2;
        b.ForceVectorY -= dy / 2;
        ++a.NoOfLinks;
        ++b.NoOfLinks;
    }
    if (!normalized)
        return;
    for (TLayoutSymbol& s : symbols) {
        if (s.NoOfLinks > 0) {
            s.ForceVectorX /= s.NoOfLinks;
            s.ForceVectorY /= s.NoOfLinks;
        }
    }
}

// Recalculates lengths and force vectors for the current placement without drawing anything.
void TPlacementProblem::UpdateMetrics()
{
    Invalidate();
    ComputeAirLengths(FCurrentSymbols);
    ComputeForceVectors(FCurrentSymbols);
}

// Brings the page in line with the placement and the operating modes. Metrics come first because
// the force arrows are drawn from them, and old graphics are erased before new ones are added.
// omInvalid is cleared last, so an exception on the way skips the clearing.
void TPlacementProblem::Update()
{
    UpdateMetrics();
    EraseGraphics();
    if (FOperatingModes.Contains(omShowAirLinks))
        DrawAirLinks();
    else
        ClearAirLinks();
    if (FOperatingModes.Contains(omShowPinVerticals))
        DrawPinVerticals();
    if (FOperatingModes.Contains(omShowCrossPageLinks))
        MarkCrossPageLinks();
    if (FOperatingModes.Contains(omShowForceVectors))
        DrawForceVectors();
    if (FOperatingModes.Contains(omAutoroute))
        RouteAllWires();
    else
        ClearWires();
    Redraw();
    FOperatingModes.Exclude(omInvalid);
}

// Moves the real symbols on the page and redraws everything that depends on them. The list becomes
// FCurrentSymbols and must match FInitialSymbols in order and size; FInitialSymbols itself keeps
// the positions found at the start.
void TPlacementProblem::SetSymbolCoordinates(const TLayoutSymbols& symbols)
{
    for (const TLayoutSymbol& s : symbols)
        safe::IKvnStatusPoint(KvnPtr<IKvnStatusPoint>(s.Symbol))
            .Set_Position(TKvnPoint3D{s.Coords.X, s.Coords.Y, s.Coords.Z});
    Invalidate();
    FCurrentSymbols = symbols;
    UpdateMetrics();
    Update();
}

void TPlacementProblem::SetRandomPlacement()
{
    const TPlacementAlgorithm algorithm(*this, Integer(FInitialSymbols.size()));
    SetSymbolCoordinates(algorithm.DecodeChromosome(algorithm.RandomChromosome()));
}

// Starts a fresh search. The former algorithm is destroyed before the factory builds the next one,
// so the two never exist side by side. The pause function is asked after each step whether to go
// on.
void TPlacementProblem::RunAutoplacement(const TPlacementAlgorithmClass& algorithm,
                                         TPauseFunction pause)
{
    FPlacementAlgorithm.reset();
    FPlacementAlgorithm = algorithm(*this, Integer(FInitialSymbols.size()));
    FPauseFunction = std::move(pause);
    ContinueAutoplacement();
}

// Runs the search until it is finished or the pause function returns something other than
// asRunning; calling it again resumes with the same algorithm object. RunAutoplacement must have
// been called before, since the algorithm and pause function come from there. At least one step is
// made per call.
void TPlacementProblem::ContinueAutoplacement()
{
    FAlgorithmState = TAlgorithmState::asRunning;
    do {
        FPlacementAlgorithm->Step();
        // The page is changed and redrawn just when a step has found a new best placement; other
        // steps leave it as it is.
        if (FPlacementAlgorithm->FreshBSF())
            SetSymbolCoordinates(
                FPlacementAlgorithm->DecodeChromosome(FPlacementAlgorithm->BestSoFar()));
        FAlgorithmState = FPauseFunction();
        // Checked after the pause function, so a finished search is reported as finished even if
        // the user paused at the same step.
        if (FPlacementAlgorithm->Finished())
            FAlgorithmState = TAlgorithmState::asFinished;
    } while (FAlgorithmState == TAlgorithmState::asRunning);
}

// Deletes the edited lines from the page and returns their links to lsUnrouted. Nothing is routed
// here, but the next RouteLinks no longer skips these links.
void TPlacementProblem::EraseUserModifiedWires()
{
    for (TLayoutLink& link : FLayoutPageLinks) {
        if (link.Status != TLinkStatus::lsUserModified)
            continue;
        if (link.Wire)
            safe::IKvnLine(link.Wire).Delete();
        link.Wire = {};
        link.Status = TLinkStatus::lsUnrouted;
    }
}

// ---- routing the links of a placement

bool ClassListContains(const String& name, const String& list)
{
    const String wanted = name.trimmed().toUpper();
    for (const String& item : list.split(QLatin1Char(',')))
        if (item.trimmed().toUpper() == wanted)
            return true;
    return false;
}

String JoinNonEmpty(const String& a, const String& b)
{
    if (!a.isEmpty() && !b.isEmpty())
        return a + QLatin1Char(' ') + b;
    return a.isEmpty() ? b : a;
}

namespace {

// The set is a bit mask for values 0 to 31: 5 holds 0 and 2. Values outside are rejected before
// the shift, which would be undefined for them.
bool InSet(Cardinal set, Integer value)
{
    return value >= 0 && value <= 31 && (set & (Cardinal(1) << value));
}

// Gives the box around a segment, widened by h on every side and with ordered corners whichever
// way the segment runs. A slanted segment yields its whole bounding box.
RRouter::TRct SegmentRect(const TKvnPoint3D& q, const TKvnPoint3D& p, Integer h)
{
    return {std::min(p.X, q.X) - h, std::min(p.Y, q.Y) - h, std::max(p.X, q.X) + h,
            std::max(p.Y, q.Y) + h};
}

// Adds up the lengths between neighbouring points in three dimensions and returns millimetres,
// 1000 page units each: (0,0,0) to (3000,4000,0) gives 5. A line with fewer than two points has
// length 0.
double PolylineLength(const KvnPtr<IKvnLine>& line)
{
    const safe::IKvnPoints points(safe::IKvnLine(line).Get_Points());
    const Integer count = points.Get_Count();
    double length = 0;
    TKvnPoint3D previous{0, 0, 0};
    for (Integer k = 0; k < count; ++k) {
        const TKvnPoint3D p = PositionOf(points.Get_Item(k));
        if (k > 0) {
            const double dx = double(p.X) - previous.X;
            const double dy = double(p.Y) - previous.Y;
            const double dz = double(p.Z) - previous.Z;
            length += std::sqrt(dx * dx + dy * dy + dz * dz) / 1000;
        }
        previous = p;
    }
    return length;
}

// The first fixed entry of a line's texts, its name.
KvnPtr<IKvnText> LineNameText(const KvnPtr<IKvnLineTexts>& texts)
{
    const safe::IKvnTexts all{KvnPtr<IKvnTexts>(texts)};
    return all.Get_Count() > 0 ? all.Get_Item(0) : KvnPtr<IKvnText>();
}

} // namespace

// Takes a snapshot of the page for one pass, so the tray and obstacle tests for each link work on
// plain data instead of asking the host again. The lines stay in FPageLines after the pass, where
// RoutingHints and ClassLineCount read them.
void TPlacementProblem::ReadPageForPass()
{
    FPageLines.clear();
    const safe::IKvnLines lines(safe::IKvnPage(FLayoutPage).Get_Lines());
    const Integer count = lines.Get_Count();
    for (Integer k = 0; k < count; ++k) {
        const KvnPtr<IKvnLine> line = lines.Get_Item(k);
        const safe::IKvnLine l(line);
        TPageLine entry;
        if (l.Get_Visible()) {
            const Integer style = l.Get_LineStyle();
            const Integer color = l.Get_PenColor();
            entry.Tray = InSet(FSettings.TrayStyles, style) && InSet(FSettings.TrayColors, color);
            entry.Obstacle =
                InSet(FSettings.ObstStyles, style) && InSet(FSettings.ObstColors, color);
        }
        // Invisible lines end up here as well, because both marks stay unset for them.
        if (!entry.Tray && !entry.Obstacle)
            continue;
        entry.Line = line;
        entry.Distance = l.Get_Distance();
        const safe::IKvnPoints points(l.Get_Points());
        const Integer pointCount = points.Get_Count();
        for (Integer p = 0; p < pointCount; ++p)
            entry.Points.push_back(PositionOf(points.Get_Item(p)));
        TLayoutLink texts;
        TakeTexts(KvnPtr<IKvnSymbolTexts>(l.Get_LineTexts()), true, texts);
        for (const String* text :
             {&texts.LinkName, &texts.LinkType, &texts.LinkArticle, &texts.LinkFunction}) {
            entry.ClassList = ExtractClassTag(*text);
            if (!entry.ClassList.isEmpty())
                break;
        }
        FPageLines.push_back(std::move(entry));
    }
    // The symbols block where the program's symbols stand, also in an evaluation.
    FSymbolBoxes.clear();
    for (const TLayoutSymbol& symbol : FInitialSymbols) {
        TKvnRect box{0, 0, 0, 0};
        safe::IKvnSymbol3(symbol.Symbol).GetRect(0, box);
        // One box is stored per initial symbol, none skipped, because CollectObstacles compares
        // the box index with SymIndex.
        FSymbolBoxes.push_back(box);
    }
}

// Builds the rectangles one link has to deal with: tray and obstacle lines that serve its class,
// then the symbol boxes. Each polyline contributes one rectangle per segment, or two for a tray
// with omPreferAxes.
void TPlacementProblem::CollectObstacles(const TLayoutLink& link, const String& linkClass,
                                         RRouter::TTrays& trays,
                                         RRouter::TObstacles& obstacles) const
{
    trays.clear();
    obstacles.clear();
    const bool useTrays = FOperatingModes.Contains(omUseTrays);
    const bool avoidObstacles = FOperatingModes.Contains(omAvoidObstacles);
    const bool preferAxes = FOperatingModes.Contains(omPreferAxes);
    for (const TPageLine& line : FPageLines) {
        if (!((line.Tray && useTrays) || (line.Obstacle && avoidObstacles)))
            continue;
        if (!LineServesClass(line.ClassList, linkClass))
            continue;
        // Trays shrink so that wires keep away from their walls, obstacles grow so that wires keep
        // away from them. With Distance 40000 and a TrayMargin of 5000 the tray reaches 15000 to
        // each side of its axis.
        const Integer h = line.Tray ? line.Distance / 2 - FSettings.TrayMargin
                                    : line.Distance / 2 + FSettings.ObstacleMargin;
        for (std::size_t k = 0; k + 1 < line.Points.size(); ++k) {
            const TKvnPoint3D& q = line.Points[k];
            const TKvnPoint3D& p = line.Points[k + 1];
            if (line.Obstacle && avoidObstacles) {
                obstacles.push_back({SegmentRect(q, p, h), false});
            } else if (preferAxes) {
                // With preferred axes a tray segment is given twice: its bare centre line
                // unflagged, and its full width flagged, so the router can tell the two apart.
                trays.push_back({SegmentRect(q, p, 0), false});
                trays.push_back({SegmentRect(q, p, h), true});
            } else {
                trays.push_back({SegmentRect(q, p, h), false});
            }
        }
    }
    if (!FOperatingModes.Contains(omAvoidSymbols))
        return;
    const Integer m = FSettings.SymbolMargin;
    for (std::size_t k = 0; k < FSymbolBoxes.size(); ++k) {
        const TKvnRect& b = FSymbolBoxes[k];
        // The flag marks the boxes of the link's own two symbols, where its ends belong; without
        // it they would look like any other symbol in the way.
        const bool end = Integer(k) == link.Pins[0].SymIndex || Integer(k) == link.Pins[1].SymIndex;
        obstacles.push_back(
            {RRouter::TRct{std::min(b.Left, b.Right) - m, std::min(b.Top, b.Bottom) - m,
                           std::max(b.Left, b.Right) + m, std::max(b.Top, b.Bottom) + m},
             end});
    }
}

// Counts the tray or obstacle lines of the last pass that a link of this class would use. Before
// the first pass the count is 0.
Integer TPlacementProblem::ClassLineCount(const String& linkClass, bool trays) const
{
    Integer count = 0;
    for (const TPageLine& line : FPageLines)
        if ((trays ? line.Tray : line.Obstacle) && LineServesClass(line.ClassList, linkClass))
            ++count;
    return count;
}

// Decides whether a tray or obstacle line concerns a link. A line without a class list serves all
// links, a listed class serves its own links, and the entry "no_class" admits links that have no
// class: "Power, no_class" serves Power links and untagged ones, but not Signal links.
bool TPlacementProblem::LineServesClass(const String& classList, const String& linkClass)
{
    return classList.isEmpty() || ClassListContains(linkClass, classList) ||
           (linkClass.isEmpty() && ClassListContains(QStringLiteral("no_class"), classList));
}

// Reduces a link to what the router needs: two points in the plane and a preferred direction at
// each, taken from the symbol's present direction in the host. Because it asks the host, it has to
// run on the calling thread.
RRouter::TRouterLink TPlacementProblem::GetRouterLink(const TLayoutLink& link,
                                                      const TLayoutSymbols& symbols) const
{
    TPoint5D ends[2];
    GetLinkEnds(link, symbols, ends);
    RRouter::TRouterLink result;
    result.Vct = {ends[0].X, ends[0].Y, ends[1].X, ends[1].Y};
    RRouter::TPreferences* preferences[2] = {&result.Preferences0, &result.Preferences1};
    for (int k = 0; k < 2; ++k) {
        const Integer direction =
            safe::IKvnSymbol3(symbols[std::size_t(link.Pins[k].SymIndex)].Symbol).Get_Direction();
        *preferences[k] = direction == 900 || direction == 2700
                              ? RRouter::TPreferences::prHorizontal
                              : RRouter::TPreferences::prVertical;
    }
    return result;
}

// Converts a width by the page scale. nearbyint rounds halves to the even number in the default
// rounding mode, so 5 at scale 0.5 becomes 2.
Integer TPlacementProblem::ScaledWidth(Integer width) const
{
    return Integer(std::nearbyint(double(width) * safe::IKvnPage(FLayoutPage).Get_Scale()));
}

// Runs one pass over all links in three stages: prepare the wires and look up kept routes, search
// the remaining ones in parallel, then hand out the results in link order. That last order makes
// drawing and length independent of which thread finished first. User-modified wires are left
// untouched throughout.
void TPlacementProblem::RouteLinks(const TLayoutSymbols& symbols,
                                   const RRouter::TSegmentProc& segmentProc,
                                   const TResetProc& resetProc)
{
    FWireLength = 0;
    FFailureCount = 0;
    FMaxNodeCount = 0;
    FTimeStamps.po_T100 = 0;
    FTimeStamps.po_T200 = 0;
    ReadPageForPass();
    // Just a pointer to the caller's list, which therefore has to live until the pass is over.
    FPassSymbols = &symbols;
    const auto routed = [this](const TLayoutLink& link) {
        return link.Status != TLinkStatus::lsUserModified && IsLinkIncluded(link);
    };
    // A wire's route depends on the page alone, so the wires are routed side by side first;
    // what the program is asked (the ends) and told (the lines) stays on this thread.
    const bool trayMode = FOperatingModes.Contains(omUseTrays);
    // A bound on what is kept: a long search starts afresh now and then.
    if (FKeptRoutes.size() > 50000 || FLists.size() > 2000)
        ForgetRoutes();
    std::vector<std::size_t> wires;
    std::vector<TWireRoute> routes(FLayoutPageLinks.size());
    std::vector<TRouteKey> keys(FLayoutPageLinks.size());
    for (std::size_t k = 0; k < FLayoutPageLinks.size(); ++k) {
        const TLayoutLink& link = FLayoutPageLinks[k];
        if (!routed(link) || (link.Flags & lfJumper))
            continue;
        TWireRoute& route = routes[k];
        route = PrepareWire(link);
        if (route.Unread)
            continue;
        // The key must be made now: RunWire moves the obstacle and tray lists out of the route,
        // and afterwards there would be nothing left to compare.
        keys[k] = RouteKey(route, trayMode);
        const auto kept = FKeptRoutes.find(keys[k]);
        if (kept == FKeptRoutes.end()) {
            wires.push_back(k);
            continue;
        }
        route.Segments = kept->second.Segments;
        route.Failure = kept->second.Failure;
        route.NodeCount = kept->second.NodeCount;
    }
    // Longest first, so no long search starts last while the other threads stand idle.
    const auto span = [&routes](std::size_t k) {
        const RRouter::TRct& v = routes[k].Link.Vct;
        return std::llabs(std::int64_t(v.x1) - v.x0) + std::llabs(std::int64_t(v.y1) - v.y0);
    };
    // Manhattan distance between the ends serves as the estimate of the work, since the real cost
    // is known after the search. Wires of equal span keep their link order.
    std::stable_sort(wires.begin(), wires.end(),
                     [&span](std::size_t a, std::size_t b) { return span(a) > span(b); });
    if (!FPool)
        FPool = RRouter::MakeRouterPool();
    // Each job writes to its own element of routes, which was sized beforehand and does not move,
    // so the jobs need no locking among themselves.
    RRouter::RunApart(
        wires.size(),
        [&routes, &wires, trayMode](std::size_t w) { RunWire(routes[wires[w]], trayMode); },
        FPool.get());
    // Failed searches are kept too, with their exception, so the same hopeless wire is not
    // searched again in the next pass.
    for (const std::size_t k : wires)
        FKeptRoutes[keys[k]] = {routes[k].Segments, routes[k].Failure, routes[k].NodeCount};
    for (std::size_t k = 0; k < FLayoutPageLinks.size(); ++k) {
        TLayoutLink& link = FLayoutPageLinks[k];
        if (link.Status == TLinkStatus::lsUserModified)
            continue;
        // A link that has been switched off gives up the handle to its former line, so no later
        // step mistakes that line for a current wire.
        if (!routed(link)) {
            link.Status = TLinkStatus::lsUnrouted;
            link.Wire = {};
            continue;
        }
        try {
            if (link.Flags & lfJumper)
                RouteJumper(k, segmentProc, resetProc);
            else
                FinishWire(k, routes[k], segmentProc, resetProc);
        } catch (const Exception& e) {
            // A wire without a route is already dealt with in FinishWire. What arrives here, such
            // as ends that could not be read or an error while drawing a jumper, is reported with
            // the link's name and ends the pass.
            if (FShowMessage)
                FShowMessage(QStringLiteral("Exception in the autorouter (link #%1, %2)")
                                 .arg(k)
                                 .arg(link.LinkDescr) +
                             QStringLiteral(": ") + e.Message());
            throw;
        }
    }
}

// The three containers must be emptied together: route keys hold positions in FLists, and a
// surviving key could match a different list that later gets the same number.
void TPlacementProblem::ForgetRoutes()
{
    FKeptRoutes.clear();
    FListsByHash.clear();
    FLists.clear();
}

// Gives equal rectangle lists the same number, so that a route key can hold one integer instead of
// a whole list. The hash merely narrows the candidates; the full comparison decides, so a
// collision costs time but does not mix up lists. Order counts: the same rectangles in another
// order get another number.
std::int64_t TPlacementProblem::ListNumber(const RRouter::TObstacles& list)
{
    const auto same = [](const RRouter::TObstacle& a, const RRouter::TObstacle& b) {
        return a.Flg == b.Flg && a.Rct.x0 == b.Rct.x0 && a.Rct.y0 == b.Rct.y0 &&
               a.Rct.x1 == b.Rct.x1 && a.Rct.y1 == b.Rct.y1;
    };
    std::uint64_t hash = 1469598103934665603u;
    for (const RRouter::TObstacle& o : list)
        for (const Integer v : {o.Rct.x0, o.Rct.y0, o.Rct.x1, o.Rct.y1, Integer(o.Flg)})
            hash = (hash ^ std::uint32_t(v)) * 1099511628211u;
    const auto [from, to] = FListsByHash.equal_range(hash);
    for (auto it = from; it != to; ++it) {
        const RRouter::TObstacles& kept = FLists[it->second];
        if (std::equal(kept.begin(), kept.end(), list.begin(), list.end(), same))
            return std::int64_t(it->second);
    }
    FLists.push_back(list);
    FListsByHash.emplace(hash, FLists.size() - 1);
    return std::int64_t(FLists.size() - 1);
}

// Contains everything the search depends on: both ends, both preferences, the mode and the
// surroundings. Anything new that influences TCabinetRouter must be added here, or stale routes
// would be reused. Without tray mode -1 stands for the trays, a value ListNumber does not return.
TPlacementProblem::TRouteKey TPlacementProblem::RouteKey(const TWireRoute& route, bool trayMode)
{
    const RRouter::TRouterLink& l = route.Link;
    return {l.Vct.x0,
            l.Vct.y0,
            l.Vct.x1,
            l.Vct.y1,
            std::int64_t(l.Preferences0),
            std::int64_t(l.Preferences1),
            std::int64_t(trayMode),
            ListNumber(route.Obstacles),
            trayMode ? ListNumber(route.Trays) : -1};
}

// Scores a placement without drawing: the axis-parallel length of all routed segments in page
// units, plus FailurePenalty for each failed wire. With FDrawingPass off, AnnotateWire does
// nothing. A segment from (0,0) to (3000,4000) counts 7000. User-modified wires add nothing, as
// RouteLinks skips them.
double TPlacementProblem::EvaluatePlacement(const TLayoutSymbols& symbols)
{
    FKvnLine = {};
    FDrawingPass = false;
    RouteLinks(
        symbols,
        [this](const RRouter::TPnt& a, const RRouter::TPnt& b) {
            FWireLength += std::abs(double(a.x) - b.x) + std::abs(double(a.y) - b.y);
        },
        nullptr);
    return FWireLength;
}

// Collects all a wire's search needs while still on the calling thread. An error in reading the
// ends is stored instead of thrown, so it surfaces in FinishWire when the link's turn comes, after
// the links before it have been completed.
TPlacementProblem::TWireRoute TPlacementProblem::PrepareWire(const TLayoutLink& link) const
{
    TWireRoute route;
    const std::int64_t collecting = NowMs();
    CollectObstacles(link, link.LinkClass, route.Trays, route.Obstacles);
    route.CollectMs = NowMs() - collecting;
    try {
        route.Link = GetRouterLink(link, *FPassSymbols);
    } catch (...) {
        route.Unread = std::current_exception();
    }
    return route;
}

// The search for one wire, run on a pool thread. It touches nothing but its own route and catches
// every exception, because the result has to be carried back to the calling thread. Segments found
// before a failure remain in the route.
void TPlacementProblem::RunWire(TWireRoute& route, bool trayMode)
{
    if (route.Unread)
        return;
    const std::int64_t routing = NowMs();
    try {
        // The lists are moved, not copied, and are no longer usable in the route afterwards.
        RRouter::TCabinetRouter router({route.Link}, std::move(route.Obstacles),
                                       std::move(route.Trays), trayMode,
                                       [&route](const RRouter::TPnt& a, const RRouter::TPnt& b) {
                                           route.Segments.emplace_back(a, b);
                                       });
        router.RouteAll();
        route.NodeCount = router.NodeCount();
    } catch (...) {
        route.Failure = std::current_exception();
    }
    route.RouteMs = NowMs() - routing;
}

// Delivers a finished search on the calling thread: segments go to the segment procedure, then the
// wire is annotated and its status set. Unreadable ends are rethrown before the try and so stop
// the pass, while an Exception inside the try turns into a failed link and the pass goes on.
void TPlacementProblem::FinishWire(std::size_t index, const TWireRoute& route,
                                   const RRouter::TSegmentProc& segmentProc,
                                   const TResetProc& resetProc)
{
    if (resetProc)
        resetProc();
    TLayoutLink& link = FLayoutPageLinks[index];
    FLayoutLink = link;
    FTimeStamps.po_T100 += route.CollectMs;
    if (route.Unread)
        std::rethrow_exception(route.Unread);
    FIsFailure = false;
    try {
        for (const auto& [from, to] : route.Segments)
            segmentProc(from, to);
        // Raised after the segments were delivered, so that a partial path is already drawn when
        // the handler below marks it as a failure.
        if (route.Failure)
            std::rethrow_exception(route.Failure);
        FTimeStamps.po_T200 += route.RouteMs;
        FMaxNodeCount = std::max(FMaxNodeCount, route.NodeCount);
        const bool cable = link.Flags & lfCable;
        Integer pen = cable ? FSettings.CableCoreColor : FSettings.WireColor;
        Integer style = 0;
        // The diagram's colour replaces the configured one. With omExceptBlack on, a link with
        // colour 0 keeps the configured pen unless its style is 10; that is also the one diagram
        // style carried over, any other becomes 0.
        if (FOperatingModes.Contains(omDiagramColors) &&
            (link.ColorInDiagram != 0 || link.StyleInDiagram == 10 ||
             !FOperatingModes.Contains(omExceptBlack))) {
            pen = link.ColorInDiagram;
            style = link.StyleInDiagram == 10 ? 10 : 0;
        }
        AnnotateWire(index,
                     cable ? QStringLiteral("(autorouted core)")
                           : QStringLiteral("(autorouted wire)"),
                     std::uint32_t(link.CombinedIndex) | (cable ? 0x04800000u : 0x04000000u), pen,
                     style, ScaledWidth(FSettings.WireThickness));
        link.Status = TLinkStatus::lsRouted;
    } catch (const Exception&) {
        FIsFailure = true;
        ++FFailureCount;
        // Without the penalty an evaluation would favour placements whose wires break off early,
        // since a partial path is shorter than a complete one.
        if (!FDrawingPass)
            FWireLength += FailurePenalty;
        AnnotateWire(index, QStringLiteral("(autorouter failure)"),
                     std::uint32_t(link.CombinedIndex) | 0x02000000u, FSettings.FailureColor, 0,
                     FSettings.AirLinkWidth);
        link.Status = TLinkStatus::lsFailed;
    }
}

// A jumper is one straight segment between its ends; obstacles and trays play no part and no
// search is made. Errors are not caught here but go to RouteLinks, which reports them and ends the
// pass.
void TPlacementProblem::RouteJumper(std::size_t index, const RRouter::TSegmentProc& segmentProc,
                                    const TResetProc& resetProc)
{
    if (resetProc)
        resetProc();
    TLayoutLink& link = FLayoutPageLinks[index];
    FLayoutLink = link;
    const RRouter::TRouterLink routerLink = GetRouterLink(link, *FPassSymbols);
    segmentProc(routerLink.Vct.P0(), routerLink.Vct.P1());
    FIsFailure = false;
    AnnotateWire(index, QStringLiteral("(jumper)"), std::uint32_t(link.CombinedIndex) | 0x04400000u,
                 FSettings.JumperColor, 0, ScaledWidth(FSettings.WireThickness));
    link.Status = TLinkStatus::lsRouted;
}

// Gives the line just drawn its look, tag and texts, and ties it to the link. It does nothing in
// an evaluation or when no segment was drawn, in which case link.Wire keeps its former value.
void TPlacementProblem::AnnotateWire(std::size_t index, const String& text, std::uint32_t tag,
                                     Integer pen, Integer style, Integer width)
{
    if (!FDrawingPass || !FKvnLine)
        return;
    TLayoutLink& link = FLayoutPageLinks[index];
    // Measured on the line as it stands in the host, in millimetres, and written into the function
    // text with three decimals, such as "length = 12.500 mm".
    const double length = PolylineLength(FKvnLine);
    const safe::IKvnLine line(FKvnLine);
    line.Set_PenWidth(width);
    line.Set_LineStyle(style);
    if (const KvnPtr<IKVNLine5> line5 = FKvnLine.Query<IKVNLine5>())
        safe::IKVNLine5(line5).Set_PenIndex(pen);
    TagLine(FKvnLine, tag);
    line.CreateLineTexts();
    const KvnPtr<IKvnLineTexts> texts = line.Get_LineTexts();
    const safe::IKvnSymbolTexts t{KvnPtr<IKvnSymbolTexts>(texts)};
    if (const KvnPtr<IKvnText> name = LineNameText(texts))
        safe::IKvnText(name).Set_Text(JoinNonEmpty(link.LinkName, link.LinkDescr));
    safe::IKvnText(t.Get_ArticleText()).Set_Text(link.LinkArticle);
    safe::IKvnText(t.Get_TypeText()).Set_Text(link.LinkType);
    safe::IKvnText(t.Get_FunctionText())
        .Set_Text(JoinNonEmpty(
            link.LinkFunction,
            text + QStringLiteral(" length = %1 mm (Euclidean)").arg(length, 0, 'f', 3)));
    link.Wire = FKvnLine;
    link.WireLength = length;
}

} // namespace router
