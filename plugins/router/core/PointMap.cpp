/*
 * Reads the active document's electrical symbols and lines into a THostPointMap, the plain records
 * a point table can be built from. FillPointMap clears the map and runs a TReader, which walks the
 * pages and appends symbols, then lines, page by page. The records hold bare host pointers, while
 * the parallel lists KvnSymbols and KvnLines hold the smart pointers to the same objects. The
 * getters at the end turn such a bare pointer back into a typed smart pointer, so the map has to
 * outlive whatever still carries its pointers.
 */
#include "plugins/router/core/PointMap.h"

#include "libraries/automation/abi/AllSafe.h"

namespace router {

using namespace kvn;
using VirIdov::THandle;

namespace {

constexpr Integer pt_Schematic = 0;
constexpr Integer pf_Normal = 0;

// Symbols of these types never reach the map, so neither their pins nor their names take part in
// it.
bool IsSkippedType(Integer type)
{
    switch (type) {
    case HostType::Head:
    case HostType::Ignore:
    case HostType::NoneElectric:
    case HostType::Support:
    case HostType::Insertion:
    case HostType::Measure:
    case HostType::LineConnect:
        return true;
    default:
        return false;
    }
}

// Ends the whole reading with EPlacement. The record at hand has not been appended yet, but those
// read before it stay in the result.
[[noreturn]] void Fail(const char* text, THandle handle)
{
    throw EPlacement(QString::fromLatin1(text) + QString::number(handle) +
                     QStringLiteral(" (PointMap)"));
}

// Common-pin flag of a branch figure by its state; -1 for a state a branch cannot have.
Integer BranchFlag(Integer state)
{
    switch (state) {
    case 2:
    // States 2, 3, 4, 7 and 8 share one flag, state 5 has its own, and state 6 is valid but adds
    // no bit. That is why the invalid case is -1 and not 0.
    case 3:
    case 4:
    case 7:
    case 8:
        return 0x100;
    case 5:
        return 0x200;
    case 6:
        return 0;
    default:
        return -1;
    }
}

TPoint5D PointOf(const KvnPtr<IKvnStatusPoint>& point, Integer layer, Integer page)
{
    const TKvnPoint3D p = PositionOf(point);
    return {p.X, p.Y, p.Z, layer, page};
}

// Serves one Read call. It keeps references to the name fallback and the result, so both must live
// as long as the reader.
class TReader {
public:
    TReader(IKvnApplication* application, const TSignalNameFallback& signalName,
            THostPointMap& result)
        : FApplication(application), FSignalName(signalName), FResult(result)
    {}

    void Read()
    {
        const safe::IKvnDocument document(safe::IKvnApplication(FApplication).Get_ActiveDocument());
        // Must be set before any symbol is read, because OldInterfaceName selects the project by
        // it.
        FDocumentHandle = document.Get_Handle();
        const safe::IKvnPages pages(safe::IKvnDrawing(document.Get_Drawing()).Get_Pages());
        const Integer pageCount = pages.Get_Count();
        for (Integer i = 0; i < pageCount; ++i) {
            const safe::IKvnPage page(pages.Get_Item(i));
            if (page.Get_PageFunction() != pf_Normal || page.Get_PageType() != pt_Schematic)
                continue;
            // The index is the page's place among all pages, skipped ones included: if only pages
            // 0 and 2 qualify, the points carry P 0 and 2.
            ReadSymbols(page, i);
            ReadLines(page, i);
        }
    }

private:
    void ReadSymbols(const safe::IKvnPage& page, Integer pageIndex)
    {
        const safe::IKvnSymbols symbols(page.Get_Symbols());
        const Integer count = symbols.Get_Count();
        // The host's count is an upper bound, since filtered symbols add no record.
        FResult.Symbols.reserve(FResult.Symbols.size() + std::size_t(count));
        FResult.KvnSymbols.reserve(FResult.KvnSymbols.size() + std::size_t(count));
        for (Integer k = 0; k < count; ++k) {
            const KvnPtr<IKvnSymbol> symbol = symbols.Get_Item(k);
            const safe::IKvnSymbol s(symbol);
            const Integer type = s.Get_SymbolType1();
            if (IsSkippedType(type) || !s.Get_Visible() ||
                !safe::IKvnSymbol3(symbol.Query<IKvnSymbol3>()).Get_IsElectrical())
                continue;
            VirIdov::TSymbol record;
            record.KvnSymbol = symbol.Get();
            record.SmHandle = s.Get_Handle();
            record.SmType = type;
            record.SmPage = 0;
            const safe::IKvnConnections connections(s.Get_Connections());
            const Integer pins = connections.Get_Count();
            record.PinCoords.reserve(std::size_t(pins));
            // Each connection gives one entry in host order and none is skipped, so a position in
            // PinCoords is also the index of the host's connection.
            for (Integer c = 0; c < pins; ++c) {
                const KvnPtr<IKvnStatusPoint> pin(connections.Get_Item(c));
                const Integer layer = safe::IKvnLayer(s.Get_Layer()).Get_Index();
                record.PinCoords.push_back(PointOf(pin, layer, pageIndex));
            }
            ReadName(s, type, record);
            // The total runs over symbols and lines alike: a symbol with three pins and a line
            // with two points add 5.
            FResult.PointCount += Integer(record.PinCoords.size());
            FResult.Symbols.push_back(std::move(record));
            // Appended together with the record, so that both lists keep the same index and the
            // object behind the record's bare pointer stays referenced.
            FResult.KvnSymbols.push_back(symbol);
        }
    }

    void ReadName(const safe::IKvnSymbol& s, Integer type, VirIdov::TSymbol& record)
    {
        const THandle handle = record.SmHandle;
        // Exactly one pin is required here, so a symbol without pins fails as well.
        if ((type == HostType::Signal || type == HostType::WireNumber) &&
            record.PinCoords.size() != 1)
            Fail("Unexpected number of pins, symbol handle = ", handle);
        switch (type) {
        case HostType::Signal:
            record.SigName = OldInterfaceName(handle);
            // An empty answer from the old interface hands the choice to the caller's fallback,
            // which gets the symbol's own name.
            if (record.SigName.isEmpty())
                record.SigName = FSignalName(s.Get_Name());
            break;
        case HostType::Terminal:
        case HostType::Cable:
        case HostType::WireNumber:
        case HostType::BusBar:
            record.SigName = s.Get_Name();
            break;
        case HostType::Branch: {
            if (record.PinCoords.size() != 3)
                Fail("Unexpected number of branch figure pins, symbol handle = ", handle);
            const Integer flag = BranchFlag(s.Get_State());
            if (flag < 0)
                Fail("Unexpected branch figure state, symbol handle = ", handle);
            // The flag is merged into the type: state 3 sets bit 0x100, state 5 sets 0x200, and
            // state 6 leaves the type as it was.
            record.SmType |= flag;
            break;
        }
        default:
            break;
        }
    }

    // The signal's name as the old interface gives it, searched on every page of the project
    // that is being read.
    String OldInterfaceName(THandle handle)
    {
        // The old interface is queried and pointed at the project at the first signal symbol, then
        // reused for the rest of the reading.
        if (!FOld) {
            FOld = KvnPtr<IKvnApplication>(FApplication).Query<IApp>();
            safe::IApp(FOld).SetOleProject(FDocumentHandle);
        }
        String name, typeText, article, function;
        // Only the name is used; the other three texts are there because the call fills them.
        safe::IApp(FOld).GetSymbolText(-1, std::int32_t(handle), name, typeText, article, function);
        return name;
    }

    void ReadLines(const safe::IKvnPage& page, Integer pageIndex)
    {
        const safe::IKvnLines lines(page.Get_Lines());
        const Integer count = lines.Get_Count();
        FResult.Polylines.reserve(FResult.Polylines.size() + std::size_t(count));
        FResult.KvnLines.reserve(FResult.KvnLines.size() + std::size_t(count));
        for (Integer k = 0; k < count; ++k) {
            const KvnPtr<IKvnLine> line = lines.Get_Item(k);
            const safe::IKvnLine l(line);
            if (!l.Get_Electrical() || !l.Get_Visible())
                continue;
            VirIdov::TPolyline record;
            record.KvnLine = line.Get();
            // The step through the unsigned 32-bit type keeps a negative value from being
            // sign-extended if THandle is wider.
            record.PlHandle = THandle(std::uint32_t(l.Get_LineHandle()));
            const safe::IKvnPoints points(l.Get_Points());
            const Integer pointCount = points.Get_Count();
            record.PlPoints.reserve(std::size_t(pointCount));
            for (Integer p = 0; p < pointCount; ++p) {
                const Integer layer = safe::IKvnLayer(l.Get_Layer()).Get_Index();
                record.PlPoints.push_back(PointOf(points.Get_Item(p), layer, pageIndex));
            }
            record.IsJumper = l.Get_JumperLink();
            FResult.PointCount += Integer(record.PlPoints.size());
            FResult.Polylines.push_back(std::move(record));
            FResult.KvnLines.push_back(line);
        }
    }

    IKvnApplication* FApplication;
    const TSignalNameFallback& FSignalName;
    THostPointMap& FResult;
    std::int32_t FDocumentHandle = 0;
    KvnPtr<IApp> FOld;
};

} // namespace

TKvnPoint3D PositionOf(const KvnPtr<IKvnStatusPoint>& point)
{
    std::int32_t x = 0, y = 0, z = 0;
    safe::IKvnStatusPoint(point).GetXYZ(x, y, z);
    return {x, y, z};
}

String UnknownVariantName(const String& ownName)
{
    return ownName + QStringLiteral(":unknown_variant");
}

void FillPointMap(IKvnApplication* application, const TSignalNameFallback& signalName,
                  THostPointMap& result)
{
    // Without the reset, a second filling would append to the old records and add to the old
    // PointCount.
    result = THostPointMap();
    TReader(application, signalName, result).Read();
}

KvnPtr<IKvnSymbol> GetKvnSymbol(const VirIdov::TPin& pin)
{
    // The cast is unchecked: the pin's entity must be a symbol pointer, as ReadSymbols stores it,
    // and the object must still be alive.
    return KvnPtr<IKvnSymbol>(static_cast<IKvnSymbol*>(pin.KvnEntity));
}

KvnPtr<IKvnConnection> GetKvnConnection(const VirIdov::TPin& pin)
{
    return safe::IKvnConnections(safe::IKvnSymbol(GetKvnSymbol(pin)).Get_Connections())
        .Get_Item(pin.PinIndex);
}

KvnPtr<IKvnLine> GetKvnLine(const VirIdov::TPoly& poly)
{
    // The same condition holds here with a line pointer, as ReadLines stores it.
    return KvnPtr<IKvnLine>(static_cast<IKvnLine*>(poly.KvnEntity));
}

} // namespace router
