// The host's connectivity read from the real program in process, as the plug-in reads it.
#include "plugins/router/core/PointMap.h"

#include "libraries/automation/abi/AllSafe.h"

#include "automation/AutomationServices.h"
#include "main/automation/oldapp/tests/OldAppFixture.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"

namespace {

using namespace router;
using namespace kvn;

struct PointMapTest : oldapptest::OldAppFixture {
    KvnPtr<IKvnApplication> Application;
    std::int32_t Project = 0;

    void SetUp() override
    {
        OldAppFixture::SetUp();
        Application = AutomationApplication();
        Project = NewProject("points.kvn", 3);
    }
    void TearDown() override
    {
        // The interface pointer has to be released before the base fixture ends the program it
        // belongs to.
        Application = {};
        OldAppFixture::TearDown();
    }
    safe::IKvnPage Page(int index) const
    {
        const safe::IKvnDocument document(safe::IKvnApplication(Application).Get_ActiveDocument());
        return safe::IKvnPages(safe::IKvnDrawing(document.Get_Drawing()).Get_Pages())
            .Get_Item(index);
    }
    safe::IKvnSymbol Place(int page, const char* file, int x, int y, Integer type = 0,
                           const char* name = nullptr)
    {
        const safe::IKvnSymbol s(Page(page).PlaceSymbol(x, y, 0, mrltest::ShippedSymbolFile(file)));
        // Type 0 and a null name mean "leave what the symbol file brings", so a test overrides
        // only what it cares about.
        if (type)
            s.Set_SymbolType1(type);
        if (name)
            s.Set_Name(QString::fromUtf8(name));
        return s;
    }
    safe::IKvnLine Line(int page, std::initializer_list<std::pair<int, int>> points)
    {
        const safe::IKvnLine l(safe::IKvnLines(Page(page).Get_Lines()).Add());
        for (const auto& [x, y] : points)
            l.AddPoint(x, y, 0);
        // Lines start out electrical; a test that wants one ignored turns this off on the returned
        // line.
        l.Set_Electrical(true);
        return l;
    }
    // A state the library type does not list, set on the program's own symbol.
    void SetState(const safe::IKvnSymbol& s, Integer state)
    {
        // The automation handle leads to the program's own symbol object, where the state can be
        // set directly. A failed check leaves only this helper, not the calling test.
        const auto found =
            kvn::oldapp::FindSymbol(Window(Project), -1, std::int32_t(s.Get_Handle()));
        ASSERT_TRUE(found);
        found.Symbol->SetState(state);
    }
    // A second pin on a one-pin symbol, as a damaged project may hold it.
    void AddPin(const safe::IKvnSymbol& s)
    {
        const auto found =
            kvn::oldapp::FindSymbol(Window(Project), -1, std::int32_t(s.Get_Handle()));
        ASSERT_TRUE(found);
        TConnections* pins = found.Symbol->Connections();
        // The extra pin is a copy of the first one, added on top of those present, so each call
        // raises the pin count by one.
        pins->AddPin(pins->GetItem(0)->Copy(), true, found.Symbol);
    }
    THostPointMap Read()
    {
        // Starts from an empty map each time, so one reading cannot colour the next.
        THostPointMap map;
        FillPointMap(Application.Get(), UnknownVariantName, map);
        return map;
    }
    String ReadError()
    {
        try {
            Read();
        } catch (const EPlacement& e) {
            // An empty result means that the reading went through without EPlacement; the callers
            // therefore compare with the start of a message.
            return e.Message();
        }
        return {};
    }
};

// Counts the points again from the tables themselves, as a check on the PointCount that the
// reading keeps.
Integer PointsIn(const THostPointMap& map)
{
    Integer sum = 0;
    for (const auto& s : map.Symbols)
        sum += Integer(s.PinCoords.size());
    for (const auto& p : map.Polylines)
        sum += Integer(p.PlPoints.size());
    return sum;
}

TEST_F(PointMapTest, OnlyNormalSchematicPagesAreRead)
{
    Place(0, "IEC_FUSE.SYM", 50000, 50000);
    Line(0, {{10000, 10000}, {30000, 10000}});
    // Each page is ruled out in its own way: page 0 by type 1, page 1 by its function, page 2 by
    // type 2. Every one of them holds a symbol that would otherwise be read.
    Page(0).Set_PageType(1);
    Place(1, "IEC_FUSE.SYM", 50000, 50000);
    Page(1).Set_PageFunction(1);
    Place(2, "IEC_FUSE.SYM", 50000, 50000);
    Page(2).Set_PageType(2);
    const THostPointMap map = Read();
    EXPECT_TRUE(map.Symbols.empty());
    EXPECT_TRUE(map.Polylines.empty());
    EXPECT_EQ(map.PointCount, 0);
}

TEST_F(PointMapTest, ElectricalVisibleSymbolsAndLinesWithTheirPoints)
{
    const safe::IKvnSymbol fuse = Place(0, "IEC_FUSE.SYM", 50000, 50000, 0, "-F1");
    Place(0, "IEC_FUSE.SYM", 80000, 50000).Set_Visible(false);
    safe::IKvnSymbol3(Place(0, "IEC_FUSE.SYM", 110000, 50000).Ptr().Query<IKvnSymbol3>())
        .Set_IsElectrical(false);
    // Symbols of these types are left out of the table even though they are visible; the shift in
    // x only keeps them apart on the page.
    for (Integer excluded : {1, 2, 14, 15, 28, 30, 31})
        Place(0, "IEC_FUSE.SYM", 20000 + excluded * 1000, 150000, excluded);
    const safe::IKvnSymbol terminal =
        Place(2, "IEC_X.SYM", 50000, 90000, HostType::Terminal, "-X1:3");
    const safe::IKvnSymbol signal = Place(2, "IEC_POT.SYM", 70000, 90000, HostType::Signal, "L7");
    const safe::IKvnLine wire = Line(2, {{10000, 10000}, {30000, 10000}, {30000, 40000}});
    wire.Set_JumperLink(true);
    Line(2, {{0, 0}, {5000, 0}}).Set_Electrical(false);
    Line(2, {{0, 5000}, {5000, 5000}}).Set_Visible(false);

    const THostPointMap map = Read();
    // Left are the fuse, the terminal and the signal, in page order. KvnSymbols runs parallel to
    // Symbols, index by index.
    ASSERT_EQ(map.Symbols.size(), 3u);
    ASSERT_EQ(map.KvnSymbols.size(), 3u);
    const VirIdov::TSymbol& f = map.Symbols[0];
    EXPECT_EQ(f.SmHandle, fuse.Get_Handle());
    // The table entry holds the same interface pointer as KvnSymbols at that index.
    EXPECT_EQ(f.KvnSymbol, map.KvnSymbols[0].Get());
    EXPECT_EQ(f.SmPage, 0);
    ASSERT_EQ(f.PinCoords.size(), 2u);
    const safe::IKvnConnections pins(fuse.Get_Connections());
    for (int c = 0; c < 2; ++c) {
        std::int32_t x = 0, y = 0, z = 0;
        safe::IKvnStatusPoint(KvnPtr<IKvnStatusPoint>(pins.Get_Item(c))).GetXYZ(x, y, z);
        EXPECT_EQ(f.PinCoords[std::size_t(c)].X, x);
        EXPECT_EQ(f.PinCoords[std::size_t(c)].Y, y);
        EXPECT_EQ(f.PinCoords[std::size_t(c)].Page, 0);
        EXPECT_EQ(f.PinCoords[std::size_t(c)].Layer, safe::IKvnLayer(fuse.Get_Layer()).Get_Index());
    }
    // The fuse is named "-F1", yet its SigName is empty: among these three only the terminal and
    // the signal pass their names on.
    EXPECT_TRUE(f.SigName.isEmpty());
    EXPECT_EQ(map.Symbols[1].SmHandle, terminal.Get_Handle());
    EXPECT_EQ(map.Symbols[1].SigName, QStringLiteral("-X1:3"));
    EXPECT_EQ(map.Symbols[1].PinCoords[0].Page, 2);
    EXPECT_EQ(map.Symbols[2].SmHandle, signal.Get_Handle());
    EXPECT_EQ(map.Symbols[2].SmType, HostType::Signal);
    EXPECT_EQ(map.Symbols[2].SigName, QStringLiteral("L7"));

    ASSERT_EQ(map.Polylines.size(), 1u);
    const VirIdov::TPolyline& p = map.Polylines[0];
    EXPECT_EQ(p.PlHandle, VirIdov::THandle(std::uint32_t(wire.Get_LineHandle())));
    EXPECT_EQ(p.KvnLine, map.KvnLines[0].Get());
    EXPECT_TRUE(p.IsJumper);
    ASSERT_EQ(p.PlPoints.size(), 3u);
    EXPECT_EQ(p.PlPoints[2].Y, 40000);
    EXPECT_EQ(p.PlPoints[2].Page, 2);
    EXPECT_EQ(map.PointCount, PointsIn(map));
    // Two pins each for the fuse and the terminal, one for the signal and three corners of the
    // wire make 8.
    EXPECT_EQ(map.PointCount, 2 + 2 + 1 + 3);
}

TEST_F(PointMapTest, BranchFiguresCarryTheirCommonPinFlag)
{
    struct TCase {
        Integer State;
        Integer Type;
    };
    // The low part 0x20 stays the same; states 2 and 8 add 0x100, state 5 adds 0x200 and state 6
    // adds nothing.
    const TCase cases[] = {{2, 0x120}, {5, 0x220}, {6, 0x20}, {8, 0x120}};
    for (const TCase& c : cases) {
        const safe::IKvnSymbol branch =
            Place(0, "IEC_CO.SYM", 50000, 50000 + c.State * 10000, HostType::Branch);
        SetState(branch, c.State);
    }
    const THostPointMap map = Read();
    ASSERT_EQ(map.Symbols.size(), std::size(cases));
    for (std::size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(map.Symbols[k].SmType, cases[k].Type) << cases[k].State;
    // Each figure has three pins, so the four cases give 12 points.
    EXPECT_EQ(map.PointCount, Integer(3 * std::size(cases)));
}

TEST_F(PointMapTest, DamagedSignalsAndBranchesStopTheReading)
{
    const safe::IKvnSymbol signal = Place(0, "IEC_POT.SYM", 50000, 50000, HostType::Signal);
    AddPin(signal);
    // Makes sure the damage is really in place, so that the error below comes from the second pin.
    ASSERT_EQ(safe::IKvnConnections(signal.Get_Connections()).Get_Count(), 2);
    EXPECT_TRUE(
        ReadError().startsWith(QStringLiteral("Unexpected number of pins, symbol handle = ") +
                               QString::number(signal.Get_Handle())));
    // The same symbol becomes a wire number and gets one more pin: that type is held to its pin
    // count as well.
    signal.Set_SymbolType1(HostType::WireNumber);
    AddPin(signal);
    EXPECT_TRUE(
        ReadError().startsWith(QStringLiteral("Unexpected number of pins, symbol handle = ")));
    // Each damaged symbol is deleted before the next is placed; otherwise the reading would stop
    // at the old one and report its handle.
    signal.Delete();

    // A fuse has two pins, while the figures read successfully above have three, so typing it as a
    // branch breaks the pin count.
    const safe::IKvnSymbol fuse = Place(0, "IEC_FUSE.SYM", 50000, 50000, HostType::Branch);
    EXPECT_TRUE(ReadError().startsWith(
        QStringLiteral("Unexpected number of branch figure pins, symbol handle = ") +
        QString::number(fuse.Get_Handle())));
    fuse.Delete();

    const safe::IKvnSymbol branch = Place(0, "IEC_CO.SYM", 50000, 50000, HostType::Branch);
    // The pin count is right this time, so the reading gets as far as the state, and 9 is not one
    // it accepts.
    SetState(branch, 9);
    EXPECT_TRUE(
        ReadError().startsWith(QStringLiteral("Unexpected branch figure state, symbol handle = ") +
                               QString::number(branch.Get_Handle())));
}

TEST_F(PointMapTest, AnUnnamedSignalTakesTheRuleOfTheCaller)
{
    Place(0, "IEC_POT.SYM", 70000, 90000, HostType::Signal).Set_Name(QString());
    THostPointMap map;
    // The callback decides what an unnamed signal is called: UnknownVariantName supplies
    // ":unknown_variant", while the one below returns the empty name unchanged.
    FillPointMap(Application.Get(), UnknownVariantName, map);
    ASSERT_EQ(map.Symbols.size(), 1u);
    EXPECT_EQ(map.Symbols[0].SigName, QStringLiteral(":unknown_variant"));
    FillPointMap(
        Application.Get(), [](const String& name) { return name; }, map);
    // The map is filled a second time and still holds one symbol, so FillPointMap replaces the
    // earlier contents.
    ASSERT_EQ(map.Symbols.size(), 1u);
    EXPECT_EQ(map.Symbols[0].SigName, QString());
}

TEST_F(PointMapTest, TableElementsLeadBackToTheHost)
{
    const safe::IKvnSymbol fuse = Place(0, "IEC_FUSE.SYM", 50000, 50000);
    const safe::IKvnLine wire = Line(0, {{10000, 10000}, {30000, 10000}});
    // Kept in a variable until the end, because the pin and the line entry below take their host
    // pointers from its tables.
    const THostPointMap map = Read();
    VirIdov::TPin pin;
    pin.KvnEntity = map.Symbols[0].KvnSymbol;
    pin.PinIndex = 1;
    EXPECT_EQ(safe::IKvnSymbol(GetKvnSymbol(pin)).Get_Handle(), fuse.Get_Handle());
    const KvnPtr<IKvnConnection> expected =
        safe::IKvnConnections(fuse.Get_Connections()).Get_Item(1);
    EXPECT_EQ(safe::IKvnStatusPoint(KvnPtr<IKvnStatusPoint>(GetKvnConnection(pin))).Get_Handle(),
              safe::IKvnStatusPoint(KvnPtr<IKvnStatusPoint>(expected)).Get_Handle());
    VirIdov::TPoly poly;
    poly.KvnEntity = map.Polylines[0].KvnLine;
    EXPECT_EQ(safe::IKvnLine(GetKvnLine(poly)).Get_LineHandle(), wire.Get_LineHandle());
}

} // namespace
