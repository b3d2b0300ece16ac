/*
 * Turns a click in the host into highlighted nets or links. OnHostClick stores the clicked object,
 * and TraceFromClick builds the netlist if there is none, collects index pairs into FPairs and has
 * HighlightIndices set each line and symbol they lead to. The netlist is kept between clicks, so a
 * change of mode or metapin options has to discard it first. Each trace also drops the page map,
 * which is counted again when the step buttons next need it. TKvnTreeHost separately answers the
 * tree's questions about pins and lines from the host objects behind them.
 */
#include "plugins/nettracer/core/TracerSession.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QElapsedTimer>

namespace nettracer {

using namespace kvn;
using namespace VirIdov;

namespace {

constexpr Integer pf_Normal = 0;
constexpr Integer pt_Schematic = 0;
// Highlighted lines and texts only.
constexpr Integer HighlightKind = 1;
constexpr Integer HighlightExclude = 6;
constexpr Integer GotoKeepSelection = 2;

double Seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// The tracer keeps a signal without a name of its own under its symbol's name.
String OwnName(const String& ownName)
{
    return ownName;
}

bool IsHighlightedSymbolKind(const TPin& pin)
{
    // Only the low byte is compared, so higher bits set in SymbolType do not change the answer.
    switch (pin.SymbolType & 0xFF) {
    case SignalType:
    case WireNumberType:
    case BranchType:
        return true;
    default:
        return false;
    }
}

safe::IKvnDocument ActiveDocument(IKvnApplication* application)
{
    // Asked afresh on each call, so the result follows whichever document is active at that
    // moment.
    return safe::IKvnDocument(safe::IKvnApplication(application).Get_ActiveDocument());
}

} // namespace

QVariant ByName(const KvnPtr<IUnknownK>& object, const char* name, const QVariant& parameter,
                bool& handled)
{
    // Stays an invalid QVariant when the call fills in nothing; toBool() then reads it as false.
    QVariant result;
    handled = false;
    safe::IKvnBase(object.Query<IKvnBase>())
        .ExecuteByName(QString::fromLatin1(name), parameter, result, handled);
    return result;
}

TTracerSession::TTracerSession(IKvnApplication* application) : FApplication(application) {}

TTracerSession::~TTracerSession()
{
    // The table borrows the map's host objects.
    DiscardNetlist();
}

// The order matters. Whether a netlist existed must be noted before it is discarded, and the
// discard must precede the trace, or EnsureNetlist would keep the table made with the old options.
// Without a netlist only the option changes. Switching to Disabled discards the netlist and traces
// nothing, so switching back to Nets waits for the next click.
void TTracerSession::RetraceIfBuilt(const std::function<void()>& change)
{
    const bool existed = HasNetlist();
    DiscardNetlist();
    change();
    if (existed)
        TraceFromClick();
}

void TTracerSession::SetMode(Integer mode)
{
    RetraceIfBuilt([this, mode] { FOptions.SelectionMode = mode; });
}

void TTracerSession::SetMetapinOptions(bool throughTerminals, bool throughBusbars)
{
    RetraceIfBuilt([this, throughTerminals, throughBusbars] {
        FOptions.ThroughTerminals = throughTerminals;
        FOptions.ThroughBusbars = throughBusbars;
    });
}

void TTracerSession::EnsureNetlist()
{
    // An existing table is reused whatever the options now say; they take effect only through a
    // discard.
    if (FTable)
        return;
    FIsMPCount = 0;
    FIsMCCount = 0;
    QElapsedTimer timer;
    timer.start();
    router::FillPointMap(FApplication, OwnName, FMap);
    FPinHandles.Clear();
    FLines.clear();
    // Walks all pins once and files each under its own handle. The index stored is the position in
    // the symbol's connections, counted from 0, the same numbering TraceFromClick uses when it
    // goes through a clicked symbol's pins.
    for (const KvnPtr<IKvnSymbol>& symbol : FMap.KvnSymbols) {
        const safe::IKvnSymbol s(symbol);
        const THandle handle = s.Get_Handle();
        const safe::IKvnConnections connections(s.Get_Connections());
        const Integer count = connections.Get_Count();
        for (Integer i = 0; i < count; ++i) {
            const safe::IKvnStatusPoint pin{KvnPtr<IKvnStatusPoint>(connections.Get_Item(i))};
            FPinHandles.Add(pin.Get_Handle(), handle, i);
        }
    }
    // FLines keeps plain pointers taken from FMap's polylines, so it has to be emptied whenever
    // FMap is replaced.
    for (const TPolyline& line : FMap.Polylines)
        FLines.insert(line.PlHandle, static_cast<IKvnLine*>(line.KvnLine));
    FTimes.Retrieving = Seconds(timer);

    timer.restart();
    FTable = std::make_unique<TPointTable>(FMap.Symbols, FMap.Polylines, FMap.PointCount,
                                           TraceOptions(NetsMode()));
    FTimes.CreatingTable = Seconds(timer);

    timer.restart();
    // Metaedges go into the table before ComputeNetlist runs, so that the nets take them into
    // account. Mode 0 skips the step and with it two kinds of host calls that are made pin by pin.
    FMetapinMode = MetapinMode(FOptions);
    if (FMetapinMode != 0) {
        const Integer mode = FMetapinMode;
        FTable->AddMetaedges(
            [this, mode](const TPin* pin) {
                ++FIsMPCount;
                return safe::IKvnConnection2(
                           router::GetKvnConnection(*pin).Query<IKvnConnection2>())
                    .IsMetaPin(mode);
            },
            [this, mode](const TPin* pin0, const TPin* pin1) {
                ++FIsMCCount;
                // The first pin's symbol is asked whether its pin is connected to the given pin of
                // the other symbol. Both pins are named by symbol and pin index, not by handle.
                return safe::IKvnSymbol3(router::GetKvnSymbol(*pin0).Query<IKvnSymbol3>())
                    .IsMetaconnected(pin0->PinIndex, router::GetKvnSymbol(*pin1), pin1->PinIndex,
                                     mode);
            });
    }
    FTimes.AddingMetaedges = Seconds(timer);

    timer.restart();
    FNetlist.clear();
    FTable->ComputeNetlist(FNetlist);
    FTimes.ComputingNetlist = Seconds(timer);
}

void TTracerSession::DiscardNetlist()
{
    // Goes from the dependent data to its source: pairs index into the netlist, the netlist points
    // at pins, the table was built from the map, and the map goes last. The stored starting
    // objects are kept on purpose, since RetraceIfBuilt traces from them again.
    FPairs.clear();
    FNetlist.clear();
    FTable.reset();
    FPinHandles.Clear();
    FLines.clear();
    FMap = router::THostPointMap();
}

TTracerSession::TClick TTracerSession::OnHostClick(qint64 wParam)
{
    // Counted before any test, so ignored and stale clicks are included.
    ++FClickCount;
    if (FOptions.SelectionMode == Integer(TSelectionMode::Disabled))
        return TClick::Ignored;
    // The kinds are compared whole, not as bits: a message carrying 3, symbol and line together,
    // is ignored.
    if (wParam != ClickKind::Symbol && wParam != ClickKind::Line && wParam != ClickKind::Pin)
        return TClick::Ignored;
    const safe::IKvnSelectStatus status(ActiveDocument(FApplication).Get_SelectStatus());
    KvnPtr<IKvnSymbol> symbol = status.Get_CurSymbol();
    KvnPtr<IKvnLine> line = status.Get_CurLine();
    KvnPtr<IKvnConnection> connection = status.Get_CurConnection();
    // The host answers an object without a pin behind it when no pin is current.
    if (connection && safe::IKvnStatusPoint(KvnPtr<IKvnStatusPoint>(connection)).Get_Handle() == 0)
        connection = {};
    // The message is posted: the selection it spoke of may be gone by now. Such a click is
    // counted and left, the window and its highlights stay.
    if ((wParam == ClickKind::Symbol && !symbol) || (wParam == ClickKind::Line && !line) ||
        (wParam == ClickKind::Pin && !connection)) {
        ++FStaleClickCount;
        return TClick::Stale;
    }
    // Replaced only once the click has proved current. After a stale click the previous objects
    // remain, and a later change of mode traces from those.
    FStartingSymbol = symbol;
    FStartingLine = line;
    FStartingConnection = connection;
    if (!symbol && !line && !connection)
        return TClick::Ignored;
    TraceFromClick();
    return TClick::Traced;
}

// An answer that is not set counts as not highlighted.
bool TTracerSession::Highlight(const KvnPtr<IUnknownK>& object)
{
    bool handled = false;
    return ByName(object, "GetPermanentSelectionActive", QVariant(), handled).toBool();
}

void TTracerSession::SetHighlight(const KvnPtr<IUnknownK>& object, bool on)
{
    bool handled = false;
    if (object)
        ByName(object, "SetPermanentSelectionActive", QVariant(on), handled);
}

// Picks the start in a fixed order: symbol, then line, then connection. A current symbol therefore
// wins even if other objects were stored with it.
void TTracerSession::TraceFromClick()
{
    if (FOptions.SelectionMode == Integer(TSelectionMode::Disabled))
        return;
    if (!FStartingSymbol && !FStartingLine && !FStartingConnection)
        return;
    // Comes before the timer starts, so the Highlighting time leaves out a netlist build.
    EnsureNetlist();
    QElapsedTimer timer;
    timer.start();
    FPairs.clear();
    const bool wholeNet = NetsMode();
    bool select = true;
    if (FStartingSymbol) {
        const KvnPtr<IUnknownK> object(FStartingSymbol);
        // The state has to be read before ClearHighlighting wipes it. With InvertSelection on,
        // clicking a highlighted symbol gives select = false, and everything the trace finds is
        // switched off.
        select = FOptions.InvertSelection ? !Highlight(object) : true;
        if (!FOptions.AdditiveSelection)
            ClearHighlighting();
        // The clicked symbol is set directly because HighlightIndices touches only signals, wire
        // numbers and branches and would pass over other kinds.
        SetHighlight(object, select);
        const safe::IKvnSymbol s(FStartingSymbol);
        const THandle handle = s.Get_Handle();
        const Integer pins = safe::IKvnConnections(s.Get_Connections()).Get_Count();
        // Each pin is looked up in turn and all results gather in FPairs, so a symbol with three
        // pins can bring in three different nets.
        for (Integer i = 0; i < pins; ++i)
            FTable->FastFindIndicesFromPin(FNetlist, handle, i, wholeNet, FPairs);
    } else if (FStartingLine) {
        const KvnPtr<IUnknownK> object(FStartingLine);
        select = FOptions.InvertSelection ? !Highlight(object) : true;
        if (!FOptions.AdditiveSelection)
            ClearHighlighting();
        // Going through an unsigned 32-bit value keeps a negative line handle from being
        // sign-extended: -1 becomes 0xFFFFFFFF.
        const THandle handle =
            THandle(std::uint32_t(safe::IKvnLine(FStartingLine).Get_LineHandle()));
        FTable->FastFindIndicesFromPolyline(FNetlist, handle, wholeNet, FPairs);
    } else {
        // A pin click always highlights: the inverting option is about symbols and lines.
        if (!FOptions.AdditiveSelection)
            ClearHighlighting();
        const THandle handle =
            safe::IKvnStatusPoint(KvnPtr<IKvnStatusPoint>(FStartingConnection)).Get_Handle();
        FastFindIndicesFromPinHandle(*FTable, FNetlist, FPinHandles, handle, wholeNet, FPairs);
    }
    HighlightIndices(select);
    QElapsedTimer redraw;
    redraw.start();
    safe::IKvnApplication(FApplication).Redraw();
    FTimes.Redrawing = Seconds(redraw);
    FTimes.Highlighting = Seconds(timer);
    // The highlights have changed, so the counts per page are out of date; the next PageMap call
    // takes them anew.
    DiscardPageMap();
}

void TTracerSession::HighlightIndices(bool select)
{
    auto setLine = [this, select](THandle handle) {
        if (IKvnLine* line = FLines.value(handle, nullptr))
            SetHighlight(KvnPtr<IUnknownK>(KvnPtr<IKvnLine>(line)), select);
    };
    auto setSymbol = [this, select](const TPin& pin) {
        SetHighlight(KvnPtr<IUnknownK>(router::GetKvnSymbol(pin)), select);
    };
    // A negative link index stands for the whole net. The pair {2, -1} sets all lines and the
    // eligible symbols of net 2, while {2, 0} sets only those along its first link. Pairs pointing
    // outside the netlist or a net's links are skipped.
    for (const TLinklistIndexPair& pair : FPairs) {
        if (pair.NetIndex < 0 || std::size_t(pair.NetIndex) >= FNetlist.size())
            continue;
        const TNaiveNet& net = FNetlist[std::size_t(pair.NetIndex)];
        if (pair.LinkIndex < 0) {
            for (const TPin* pin : net.NetPins) {
                if (IsHighlightedSymbolKind(*pin))
                    setSymbol(*pin);
            }
            for (const THandle handle : net.Handles)
                setLine(handle);
            continue;
        }
        if (std::size_t(pair.LinkIndex) >= net.Links.size())
            continue;
        for (const TLinkElement* element : net.Links[std::size_t(pair.LinkIndex)].RawLink) {
            // A raw link mixes pins and lines, and the cast to TPin is valid only after IsPin has
            // said so.
            if (!element->IsPin()) {
                setLine(element->Handle);
            } else if (IsHighlightedSymbolKind(*static_cast<const TPin*>(element))) {
                setSymbol(*static_cast<const TPin*>(element));
            }
        }
    }
}

void TTracerSession::ClearHighlighting()
{
    QElapsedTimer timer;
    timer.start();
    // Without a drawing that offers this interface nothing is cleared, and the time is recorded
    // all the same.
    if (const KvnPtr<IKvnDrawing3> drawing =
            ActiveDocument(FApplication).Get_Drawing().Query<IKvnDrawing3>())
        safe::IKvnDrawing3(drawing).ResetHighlighting();
    FTimes.Clearing = Seconds(timer);
}

const TPageMap& TTracerSession::PageMap()
{
    // Empty means not counted yet, so a document without pages is asked again on each call.
    if (!FPageMap.empty())
        return FPageMap;
    const safe::IKvnPages pages(
        safe::IKvnDrawing(ActiveDocument(FApplication).Get_Drawing()).Get_Pages());
    const Integer count = pages.Get_Count();
    TPageMap map(std::size_t(std::max<Integer>(count, 0)), false);
    for (Integer i = 0; i < count; ++i) {
        const KvnPtr<IKvnPage> item = pages.Get_Item(i);
        const safe::IKvnPage page(item);
        // Pages of other kinds keep their entry as false. Positions in the map thus stay equal to
        // positions in the host's page collection, which Step relies on when it passes its target
        // to Get_Item.
        if (page.Get_PageFunction() != pf_Normal || page.Get_PageType() != pt_Schematic)
            continue;
        map[std::size_t(i)] = safe::IKvnPage3(item.Query<IKvnPage3>())
                                  .Get_HighlightedObjectsCount(HighlightKind, HighlightExclude) > 0;
    }
    // Filled in a local first: should a host call throw halfway, FPageMap stays empty and is not
    // mistaken for a finished count.
    FPageMap = std::move(map);
    return FPageMap;
}

Integer TTracerSession::CurrentPageIndex()
{
    // This index is compared with positions in the page map, so both must count pages the same
    // way.
    return safe::IKvnPage(ActiveDocument(FApplication).Get_ActivePage()).Get_PageIndex();
}

TStepButtons TTracerSession::CurrentStepButtons()
{
    return StepButtons(PageMap(), CurrentPageIndex());
}

bool TTracerSession::Step(TStep step)
{
    // The target comes from the highlights, not from the neighbouring page: with pages 1 and 4
    // marked, Next on page 1 goes to 4.
    const Integer target = StepTarget(PageMap(), CurrentPageIndex(), step);
    if (target < 0)
        return false;
    const safe::IKvnDocument document = ActiveDocument(FApplication);
    document.Set_ActivePage(
        safe::IKvnPages(safe::IKvnDrawing(document.Get_Drawing()).Get_Pages()).Get_Item(target));
    return true;
}

void TTracerSession::GotoElement(const TLinkElement* element)
{
    // The element belongs to the netlist, so its pointer must not be followed once that is gone.
    // The test sees only whether some netlist exists; callers have to drop elements taken from an
    // earlier one.
    if (!element || !FTable)
        return;
    KvnPtr<IKvnObject> object;
    if (element->IsPin()) {
        object = router::GetKvnConnection(*static_cast<const TPin*>(element)).Query<IKvnObject>();
    } else if (IKvnLine* line = FLines.value(element->Handle, nullptr)) {
        object = KvnPtr<IKvnLine>(line).Query<IKvnObject>();
    }
    // A line whose handle is not in FLines leaves object empty, and the view stays where it is.
    if (object)
        ActiveDocument(FApplication).GotoObject(object, GotoKeepSelection);
}

String TKvnTreeHost::SymbolFullName(const TPin& pin)
{
    return safe::IKvnSymbol(router::GetKvnSymbol(pin)).Get_Name();
}

String TKvnTreeHost::PinName(const TPin& pin)
{
    return safe::IKvnConnection(router::GetKvnConnection(pin)).Get_PinName();
}

Integer TKvnTreeHost::IOStatus(const TPin& pin)
{
    return safe::IKvnConnection(router::GetKvnConnection(pin)).Get_IOStatus().MainIndex;
}

// Returns false and leaves text untouched when the line, its text collection or the wanted entry
// is missing. True says that an entry exists, even if its text is empty.
bool TKvnTreeHost::LineText(const TPoly& poly, TLineTextKind kind, String& text)
{
    const KvnPtr<IKvnLine> line = router::GetKvnLine(poly);
    if (!line)
        return false;
    const KvnPtr<IKvnLineTexts> texts = safe::IKvnLine(line).Get_LineTexts();
    if (!texts)
        return false;
    const safe::IKvnSymbolTexts all{KvnPtr<IKvnSymbolTexts>(texts)};
    KvnPtr<IKvnText> item;
    switch (kind) {
    case TLineTextKind::Name: {
        // A line's name is a plain text, which the name-text property refuses: the first entry.
        const safe::IKvnTexts entries{KvnPtr<IKvnTexts>(texts)};
        if (entries.Get_Count() > 0)
            item = entries.Get_Item(0);
        break;
    }
    case TLineTextKind::Article:
        item = all.Get_ArticleText();
        break;
    case TLineTextKind::Type:
        item = all.Get_TypeText();
        break;
    case TLineTextKind::Function:
        item = all.Get_FunctionText();
        break;
    }
    if (!item)
        return false;
    text = safe::IKvnText(item).Get_Text();
    return true;
}

String TKvnTreeHost::HostText(Word id)
{
    return safe::IKvnApplication(FApplication).LoadString(id);
}

} // namespace nettracer
