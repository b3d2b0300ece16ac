/*
 * Builds small drawings of symbols and lines in a TTableInput, turns them into a point table,
 * computes nets and links and checks the results field by field. Compute runs ComputeNetlist
 * before ComputeLinklist, because the links are filled into nets that must already exist. The
 * random tests draw their input from a fixed seed and hold the table against two other answers:
 * ReferenceNets, a recursive recomputation of nets and links, and TOracle, a union-find that knows
 * only which points hang together. Pins are compared there as pointers, so both sides have to work
 * on the same table object.
 */
#include "ReferenceNets.h"
#include "TableInput.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <random>
#include <set>

using namespace pttest;

namespace {

// A plain symbol type whose pins count as link ends in the tests below, unlike those of signals
// and wire numbers.
constexpr Integer Normal = 1;

// Keeps the table next to its nets, because the nets and links hold raw TPin pointers obtained
// through the table. Table is declared first and so destroyed last, after the nets that point into
// it.
struct TComputed {
    std::unique_ptr<TPointTable> Table;
    TNaiveNetlist Nets;
};

TComputed Compute(const TTableInput& AInput, Word AOptions = 0)
{
    // The options are fixed when the table is built. A test that needs another option set has to
    // build a new table.
    TComputed c{AInput.Build(AOptions), {}};
    c.Table->ComputeNetlist(c.Nets);
    c.Table->ComputeLinklist(c.Nets);
    return c;
}

// Pins as "handle:index".
std::vector<std::string> Names(const TPins& APins)
{
    std::vector<std::string> names;
    for (const TPin* p : APins)
        names.push_back(std::to_string(p->Handle) + ":" + std::to_string(p->PinIndex));
    return names;
}

// Writes a link as "handle:index-handle:index" with Pin0 first, so a comparison of texts also
// checks the direction in which the link was stored.
std::string LinkText(const TLink& L)
{
    return std::to_string(L.Pin0->Handle) + ":" + std::to_string(L.Pin0->PinIndex) + "-" +
           std::to_string(L.Pin1->Handle) + ":" + std::to_string(L.Pin1->PinIndex);
}

// Flattens the links net by net, so an expected list fixes the order of the nets as well as the
// order of the links inside them.
std::vector<std::string> AllLinks(const TNaiveNetlist& ANets)
{
    std::vector<std::string> links;
    for (const TNaiveNet& net : ANets)
        for (const TLink& link : net.Links)
            links.push_back(LinkText(link));
    return links;
}

} // namespace

TEST(PointTableNets, OneWireGivesOneNetAndOneLink)
{
    TTableInput in;
    // The right-hand symbol is added first and the wire is drawn from right to left. The expected
    // order a before b therefore comes from the coordinates and not from the order of input.
    const THandle b = in.Symbol(Normal, {Pt(5000, 0)});
    const THandle a = in.Symbol(Normal, {Pt(0, 0)});
    in.Line({Pt(5000, 0), Pt(0, 0)});
    const TComputed c = Compute(in, Opts({loListLinkPolylines, loListNetPolylines}));
    ASSERT_EQ(c.Nets.size(), 1u);
    const TNaiveNet& net = c.Nets[0];
    EXPECT_EQ(Names(net.NetPins),
              (std::vector<std::string>{std::to_string(a) + ":0", std::to_string(b) + ":0"}));
    ASSERT_EQ(net.Links.size(), 1u);
    const TLink& link = net.Links[0];
    EXPECT_EQ(link.Pin0->Handle, a);
    EXPECT_EQ(link.Pin1->Handle, b);
    EXPECT_EQ(link.Flags, ef_Wire);
    // X distances weigh ten times, Y distances once: 10 × 5000 + 0 = 50000.
    EXPECT_EQ(link.Length, 50000);
    EXPECT_EQ(link.PlHandles, (TPlHandles{1001}));
    EXPECT_EQ(net.Handles, (TPlHandles{1001}));
    // The trace from B found A too, and did not store it again.
    EXPECT_EQ(c.Table->PrimaryLinkCount(), 1);
    EXPECT_EQ(net.TermPins, 2);
    EXPECT_EQ(net.Comps, 1);
    // Cycles is components plus links minus terminal pins, here 1 + 1 - 2 = 0.
    EXPECT_EQ(net.Cycles, 0);
    EXPECT_EQ(link.Pin0->LinkCount, 1);
    EXPECT_EQ(link.Pin1->WireCount, 1);
}

TEST(PointTableNets, DifferentWireNumbersCutALink)
{
    TTableInput in;
    in.Symbol(Normal, {Pt(0, 0)});
    in.Symbol(Normal, {Pt(9000, 0)});
    in.Symbol(WireNumberType, {Pt(3000, 0)}, "101");
    in.Symbol(WireNumberType, {Pt(6000, 0)}, "102");
    // Both wire numbers sit on inner vertices of one line. A trace from either end picks up one
    // number, meets the other and stops, so neither direction yields a link.
    in.Line({Pt(0, 0), Pt(3000, 0), Pt(6000, 0), Pt(9000, 0)});
    EXPECT_TRUE(AllLinks(Compute(in).Nets).empty());
    const TComputed ignored = Compute(in, Opts({loIgnoreWireNumbers, loListWireNumbers}));
    ASSERT_EQ(AllLinks(ignored.Nets), (std::vector<std::string>{"1:0-2:0"}));
    // The trace that is kept starts at the pin with the lower X and passes "101" before "102". The
    // link takes the last number it met, while WNHandles lists both in path order, as the handles
    // of the third and fourth symbol.
    EXPECT_EQ(ignored.Nets[0].Links[0].WireNumber, "102");
    EXPECT_EQ(ignored.Nets[0].Links[0].WNHandles, (TWNHandles{3, 4}));
    // Equal names, case aside, do not cut.
    in.Symbols[3].SigName = "101";
    in.Symbols[2].SigName = "101";
    EXPECT_EQ(AllLinks(Compute(in).Nets).size(), 1u);
}

TEST(PointTableNets, ABranchLinksItsCommonPinWithEachOther)
{
    TTableInput in;
    // Pin 0 is the common pin of a plain BranchType. B and C reach each other only over two edges
    // of the same branch, which a trace may not take in a row, so two links are expected and not
    // three.
    in.Symbol(BranchType, {Pt(0, 0), Pt(1000, 0), Pt(0, -1000)});
    in.Symbol(Normal, {Pt(0, 5000)});  // A, at the common pin 0
    in.Symbol(Normal, {Pt(6000, 0)});  // B
    in.Symbol(Normal, {Pt(0, -6000)}); // C
    in.Line({Pt(0, 5000), Pt(0, 0)});
    in.Line({Pt(6000, 0), Pt(1000, 0)});
    in.Line({Pt(0, -6000), Pt(0, -1000)});
    const TComputed c = Compute(in);
    ASSERT_EQ(c.Nets.size(), 1u);
    // Pin0 is the end with the smaller point. C at Y -6000 comes before A at Y 5000 on the same X,
    // which puts C first in its link with A, and A before B at X 6000.
    EXPECT_EQ(AllLinks(c.Nets), (std::vector<std::string>{"4:0-2:0", "2:0-3:0"}));
    // The upper 16 bits of the flags carry the branch number taken over from the edges, so just
    // the lower half is compared.
    for (const TLink& link : c.Nets[0].Links)
        EXPECT_EQ(link.Flags & 0xFFFF, ef_Wire | ef_Branch) << LinkText(link);
}

TEST(PointTableNets, SignalsLinkPinsAcrossPages)
{
    TTableInput in;
    in.Symbol(Normal, {Pt(0, 0, 1)});
    in.Symbol(Normal, {Pt(0, 0, 2)});
    // The names differ in case only and still join the two pages into one net.
    in.Symbol(SignalType, {Pt(5000, 0, 1)}, "K1");
    in.Symbol(SignalType, {Pt(5000, 0, 2)}, "k1");
    in.Line({Pt(0, 0, 1), Pt(5000, 0, 1)});
    in.Line({Pt(0, 0, 2), Pt(5000, 0, 2)});
    const TComputed c = Compute(in);
    ASSERT_EQ(c.Nets.size(), 1u);
    ASSERT_EQ(c.Nets[0].Links.size(), 1u);
    const TLink& link = c.Nets[0].Links[0];
    EXPECT_EQ(link.Flags, ef_Wire | ef_Signal);
    // The signal edge alone weighs 100000000, and each of the two wires adds 50000. The huge
    // weight makes links over real wires sort ahead of links over signals.
    EXPECT_GE(link.Length, 100000000);
    String name;
    EXPECT_TRUE(TPointTable::GetLinkSignalName(link, name));
    EXPECT_EQ(name, "K1");
}

// Neither a signal nor a wire number is a link end, so the net has pins but no terminal pins. It
// counts as unreachable and not as broken.
TEST(PointTableNets, ANetWithoutLinkEndsIsUnreachable)
{
    TTableInput in;
    in.Symbol(SignalType, {Pt(0, 0)}, "S1");
    in.Symbol(WireNumberType, {Pt(5000, 0)}, "7");
    in.Line({Pt(0, 0), Pt(5000, 0)});
    const TComputed c = Compute(in);
    ASSERT_EQ(c.Nets.size(), 1u);
    EXPECT_EQ(c.Nets[0].TermPins, 0);
    // The four results start at -1, a value no count can have, so a counter left unwritten would
    // show.
    Integer broken = -1, unreachable = -1, cycles = -1, total = -1;
    TPointTable::GetErrorCounts(c.Nets, broken, unreachable, cycles, total);
    EXPECT_EQ(unreachable, 1);
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(cycles, 0);
}

TEST(PointTableNets, CombinedIndicesNumberAllLinks)
{
    TNaiveNetlist nets(2);
    nets[0].Links.resize(3);
    nets[1].Links.resize(2);
    // LinkBase is the number of links in the nets before this one. It is set by hand because these
    // nets never go through ComputeLinklist. Combined index 4 is then 4 - 3 = link 1 of net 1, and
    // 5 is the first index past the end.
    nets[1].LinkBase = 3;
    struct TCase {
        Integer Index;
        bool Found;
        TLinklistIndexPair Pair;
    };
    for (const TCase& c : {TCase{0, true, {0, 0}}, TCase{2, true, {0, 2}}, TCase{4, true, {1, 1}},
                           TCase{5, false, {-1, -1}}, TCase{-1, false, {-1, -1}}}) {
        // The start value differs from every expected pair, so the rows that find nothing also
        // prove that the pair is overwritten with -1, -1.
        TLinklistIndexPair pair{9, 9};
        EXPECT_EQ(TPointTable::GetLinklistIndexPair(nets, c.Index, pair), c.Found) << c.Index;
        EXPECT_EQ(pair, c.Pair) << c.Index;
        const TLink* link = nullptr;
        EXPECT_EQ(TPointTable::GetLinkFromIndex(nets, c.Index, link), c.Found) << c.Index;
        if (c.Found) {
            EXPECT_EQ(link, &nets[size_t(c.Pair.NetIndex)].Links[size_t(c.Pair.LinkIndex)]);
            EXPECT_EQ(TPointTable::GetCombinedIndex(nets, c.Pair), c.Index);
        }
    }
    EXPECT_EQ(TPointTable::GetLinklistIndices(nets).size(), 5u);
    // Net index 2 lies just past a list of two nets and gives -1.
    EXPECT_EQ(TPointTable::GetCombinedIndex(nets, 2, 0), -1);
}

TEST(PointTableNets, TheSignalNameOfANet)
{
    struct TCase {
        const char* First;
        const char* Second;
        bool Same;
    };
    for (const TCase& c : {TCase{"K1", "k1", true}, TCase{"K1", "K2", false}}) {
        TTableInput in;
        in.Symbol(SignalType, {Pt(0, 0)}, c.First);
        in.Symbol(SignalType, {Pt(5000, 0)}, c.Second);
        in.Line({Pt(0, 0), Pt(5000, 0)});
        const TComputed computed = Compute(in);
        String name;
        // The result tells whether the signals of the net agree on one name, case aside. The name
        // is filled in either way, with the first signal's spelling.
        EXPECT_EQ(TPointTable::GetNetSignalName(computed.Nets[0], name), c.Same) << c.Second;
        EXPECT_EQ(name, "K1") << c.Second;
        TStringList2 names;
        TPointTable::GetNetSignalNames(computed.Nets[0], names);
        EXPECT_EQ(names.Count(), c.Same ? 1 : 2) << c.Second;
    }
}

TEST(PointTableNets, NetsOfLinesAloneComeLast)
{
    TTableInput in;
    // This line has the lowest page and the lowest X of the drawing, so only its lack of pins can
    // send its net to the end. The two other nets follow their pages, 1 before 3, against the
    // order of input.
    in.Line({Pt(-9000, 0, 0), Pt(-8000, 0, 0)});
    in.Symbol(Normal, {Pt(0, 0, 3)});
    in.Symbol(Normal, {Pt(0, 0, 1)});
    const TComputed c = Compute(in);
    ASSERT_EQ(c.Nets.size(), 3u);
    EXPECT_EQ(c.Nets[0].NetPins[0]->Handle, 2u);
    EXPECT_EQ(c.Nets[1].NetPins[0]->Handle, 1u);
    EXPECT_TRUE(c.Nets[2].NetPins.empty());
}

TEST(PointTableNets, IndexQueriesFindNetsAndLinks)
{
    TTableInput in;
    // The second pin touches no wire and forms a net of its own, so there are two nets: one with
    // two links and one with none.
    in.Symbol(Normal, {Pt(0, 0), Pt(0, 10000)});
    in.Symbol(Normal, {Pt(5000, 0)});
    in.Symbol(Normal, {Pt(9000, 0)});
    const THandle wire = in.Line({Pt(0, 0), Pt(5000, 0)});
    in.Line({Pt(5000, 0), Pt(9000, 0)});
    TComputed c = Compute(in, Opts({loListNetPolylines, loListLinkPolylines, loCountPolylineLinks,
                                    loCheckBranchFigures}));
    TLinklistIndices indices;
    TPointTable::FindIndicesFromPin(c.Nets, 1, 0, false, indices);
    TPointTable::FindIndicesFromPin(c.Nets, 1, 0, false, indices); // no pair twice
    ASSERT_EQ(indices.size(), 1u);
    EXPECT_EQ(LinkText(c.Nets[size_t(indices[0].NetIndex)].Links[size_t(indices[0].LinkIndex)]),
              "1:0-2:0");
    // With true the search asks for nets and appends a pair with LinkIndex -1 to the list already
    // holding the pin's link.
    TPointTable::FindIndicesFromPolyline(c.Nets, wire, true, indices);
    EXPECT_EQ(indices.back().LinkIndex, -1);
    EXPECT_EQ(c.Table->GetPolylineLinkCount(wire), 1);
    // Handles that belong to no line of the drawing give 0 for both queries and do not raise.
    EXPECT_EQ(c.Table->GetPolylineLinkCount(0), 0);
    EXPECT_EQ(c.Table->GetPolylineFlags(4711), 0u);

    // The fast queries compute the links of the one net asked for.
    auto table = in.Build(Opts({loListNetPolylines}));
    TNaiveNetlist nets;
    table->ComputeNetlist(nets);
    TLinklistIndices fast;
    table->FastFindIndicesFromPolyline(nets, wire, false, fast);
    ASSERT_EQ(fast.size(), 1u);
    EXPECT_EQ(nets[size_t(fast[0].NetIndex)].Links.size(), 2u);
    // With two nets, 1 - NetIndex is the other one. Its empty list shows that the query left it
    // alone.
    EXPECT_TRUE(nets[size_t(1 - fast[0].NetIndex)].Links.empty());
}

TEST(PointTableNets, MetanetsJoinNetsThroughTerminals)
{
    // Three nets; two terminals named X1 on nets 0 and 2 are metaconnected.
    TTableInput in;
    in.Symbol(TerminalType, {Pt(0, 0)}, "X1");
    in.Symbol(Normal, {Pt(0, 0, 1)});
    in.Symbol(TerminalType, {Pt(0, 0, 2)}, "x1");
    const TComputed c = Compute(in);
    // The first predicate picks the pins that may connect nets, the second decides for a pair of
    // them. As the second accepts everything here, net 1 stays apart only because its pin is no
    // terminal.
    const TIsMetapin isMetapin = [](const TPin* P) { return P->SymbolType == TerminalType; };
    const TIsMetaconnected always = [](const TPin*, const TPin*) { return true; };
    TMetanetIndices roots;
    TPointTable::GetMetanetIndices(c.Nets, isMetapin, always, roots);
    // Each entry is the root of that net's group: nets 0 and 2 share root 0, and net 1 is its own
    // root.
    EXPECT_EQ(roots, (TMetanetIndices{0, 1, 0}));
    TMetanetLists lists;
    TPointTable::GetMetanetLists(c.Nets, isMetapin, always, lists);
    // Each entry is the next net of the same group. 0 leads to 2 and 2 back to 0, while 1 leads to
    // itself, so a group can be walked as a ring.
    EXPECT_EQ(lists, (TMetanetLists{2, 1, 0}));

    // As metaedges before the net list the two nets become one.
    auto table = in.Build();
    // Metaedges are edges of the table, and ComputeNetlist follows the edges it finds, so they
    // have to be added first. One edge between the two metapins turns three nets into two.
    table->AddMetaedges(isMetapin, always);
    EXPECT_EQ(table->MetapinCount(), 2);
    EXPECT_EQ(table->MetaedgeCount(), 1);
    TNaiveNetlist nets;
    table->ComputeNetlist(nets);
    EXPECT_EQ(nets.size(), 2u);
}

// ---- random inputs

namespace {

struct TRandomCase {
    TTableInput Input;
    Word Options = 0;
};

TRandomCase RandomCase(std::mt19937& ARandom)
{
    auto pick = [&](int AUpTo) { return int(ARandom() % unsigned(AUpTo)); };
    // X and Y come from a grid of three by three, so up to 32 elements collide often. One point in
    // five moves to page 1 and one in ten to layer 2, which splits some places that look equal.
    auto point = [&] {
        return Pt(1000 * pick(3), 1000 * pick(3), pick(5) == 0 ? 1 : 0, pick(10) == 0 ? 2 : 1);
    };
    static const char* const names[] = {"A", "a", "B", "", "W1", "w1"};
    static const Integer types[] = {
        Normal,     SignalType,         TerminalType,       CableType, WireNumberType,
        BranchType, BranchType + 0x100, BranchType + 0x200, BusBarType};
    TRandomCase c;
    const int symbols = 2 + pick(14);
    for (int i = 0; i < symbols; ++i) {
        const Integer type = types[pick(9)];
        // The low byte holds the type and the next byte selects the common pin, so the mask
        // recognises all three branch variants. A branch needs exactly three pins; other symbols
        // get one or two.
        const int pins = (type & 0xFF) == BranchType ? 3 : 1 + pick(2);
        std::vector<TPoint5D> at;
        for (int k = 0; k < pins; ++k)
            at.push_back(point());
        TSymbol& s = c.Input.Symbols.emplace_back();
        s.SmHandle = THandle(i + 1);
        s.SmType = type;
        s.PinCoords = at;
        s.SigName = names[pick(6)];
        s.Invisible = pick(10) == 0;
    }
    const int lines = 2 + pick(14);
    for (int i = 0; i < lines; ++i) {
        TPolyline& l = c.Input.Polylines.emplace_back();
        l.PlHandle = THandle(1000 + i);
        const int n = 1 + pick(4);
        // Most lines start at a pin, so that links form.
        TPoint5D p = point();
        if (!c.Input.Symbols.empty() && pick(3) != 0) {
            const TSymbol& s = c.Input.Symbols[size_t(pick(int(c.Input.Symbols.size())))];
            p = s.PinCoords[size_t(pick(int(s.PinCoords.size())))];
        }
        for (int k = 0; k < n; ++k) {
            // The point is stored before the step. A step is -1000, 0 or 1000 along one axis, so
            // lines may repeat a point, turn back on themselves or close a loop.
            l.PlPoints.push_back(p);
            (pick(2) ? p.X : p.Y) += 1000 * (pick(3) - 1);
        }
        l.IsJumper = pick(5) == 0;
        l.Invisible = pick(10) == 0;
    }
    // Thirteen random bits give each case its own mix of options, including combinations that no
    // named test uses.
    c.Options = Word(ARandom() & 0x1FFF);
    return c;
}

// Components of the pins and points over the same coincidences, polylines, branches and
// signalRoots: a union-find over (point) plus the union of every equally named signal.
struct TOracle {
    explicit TOracle(const TRandomCase& ACase)
    {
        const bool endsOnly = LinklistOptions(ACase.Options).Contains(loEndpointsOnly);
        auto add = [&](const TPoint5D& P) {
            // The new index equals the current size of Parent, so Index and Parent stay in step
            // only if the push happens exactly when the point was new.
            const auto [at, added] =
                Index.try_emplace(std::tuple(P.X, P.Y, P.Z, P.Layer, P.Page), int(Parent.size()));
            if (added)
                Parent.push_back(int(Parent.size()));
            return at->second;
        };
        std::map<std::string, int> signalRoots;
        for (const TSymbol& s : ACase.Input.Symbols) {
            if (s.SmType == SignalType) {
                // A signal takes part with its first pin only. Adding a second one would create a
                // component that the table does not have.
                const int at = add(s.PinCoords[0]);
                const auto [first, added] =
                    signalRoots.try_emplace(s.SigName.toUpper().toStdString(), at);
                Unite(first->second, at);
                continue;
            }
            std::vector<int> pins;
            for (const TPoint5D& p : s.PinCoords)
                pins.push_back(add(p));
            if ((s.SmType & 0xFF) == BranchType) {
                // For connectivity it does not matter which pin is the common one, so two unions
                // cover all three branch variants.
                Unite(pins[0], pins[1]);
                Unite(pins[1], pins[2]);
            }
        }
        for (const TPolyline& l : ACase.Input.Polylines) {
            std::vector<int> points;
            for (size_t k = 0; k < l.PlPoints.size(); ++k)
                if (!endsOnly || k == 0 || k + 1 == l.PlPoints.size())
                    points.push_back(add(l.PlPoints[k]));
            for (size_t k = 1; k < points.size(); ++k)
                Unite(points[k - 1], points[k]);
        }
    }
    int Find(int A)
    {
        // Shortens the path while it returns, so later lookups go straight to the root.
        return Parent[size_t(A)] == A ? A : Parent[size_t(A)] = Find(Parent[size_t(A)]);
    }
    // If both already share a root, the root is assigned to itself and nothing changes.
    void Unite(int A, int B) { Parent[size_t(Find(A))] = Find(B); }
    int Of(const TPoint5D& P) { return Find(Index.at(std::tuple(P.X, P.Y, P.Z, P.Layer, P.Page))); }
    int Components()
    {
        std::set<int> roots;
        for (size_t i = 0; i < Parent.size(); ++i)
            roots.insert(Find(int(i)));
        return int(roots.size());
    }
    std::map<std::tuple<Integer, Integer, Integer, Integer, Integer>, int> Index;
    std::vector<int> Parent;
};

void ExpectSameAsReference(const TNaiveNetlist& ANets, const TRefResult& ARef, int ACase)
{
    // The list sizes are asserted and not just expected, because the loops below use one index for
    // both sides.
    ASSERT_EQ(ANets.size(), ARef.Nets.size()) << "case " << ACase;
    for (size_t n = 0; n < ANets.size(); ++n) {
        const TNaiveNet& net = ANets[n];
        const TRefNet& ref = ARef.Nets[n];
        const std::string where = "case " + std::to_string(ACase) + " net " + std::to_string(n);
        ASSERT_TRUE(
            std::equal(net.NetPins.begin(), net.NetPins.end(), ref.Pins.begin(), ref.Pins.end()))
            << where;
        EXPECT_EQ(net.Handles, ref.Handles) << where;
        EXPECT_EQ(net.Coords0, ref.Coords0) << where;
        EXPECT_EQ(net.TermPins, ref.TermPins) << where;
        EXPECT_EQ(net.Comps, ref.Comps) << where;
        EXPECT_EQ(net.Cycles, ref.Cycles) << where;
        EXPECT_EQ(net.Flags, ref.Flags) << where;
        ASSERT_EQ(net.Links.size(), ref.Links.size()) << where;
        for (size_t k = 0; k < net.Links.size(); ++k) {
            const TLink& a = net.Links[k];
            const TRefLink& b = ref.Links[k];
            const std::string at = where + " link " + std::to_string(k);
            EXPECT_EQ(a.Pin0, b.Pin0) << at;
            EXPECT_EQ(a.Pin1, b.Pin1) << at;
            EXPECT_EQ(a.Flags, b.Flags & ~lf_BadBranch) << at; // counted in the net's flags first
            EXPECT_EQ(a.Length, b.Length) << at;
            EXPECT_TRUE(
                std::equal(a.RawLink.begin(), a.RawLink.end(), b.RawLink.begin(), b.RawLink.end()))
                << at;
            EXPECT_EQ(a.WireNumber, b.WireNumber) << at;
            EXPECT_EQ(a.PlHandles, b.PlHandles) << at;
            EXPECT_EQ(a.WNHandles, b.WNHandles) << at;
            EXPECT_TRUE(std::equal(a.CablePins.begin(), a.CablePins.end(), b.CablePins.begin(),
                                   b.CablePins.end()))
                << at;
        }
    }
    // The reference has an entry for every pin of its nets, also for those with no links, so a
    // count that should be 0 is checked too.
    for (const auto& [pin, counts] : ARef.PinCounts) {
        EXPECT_EQ(pin->LinkCount, counts.first) << "case " << ACase;
        EXPECT_EQ(pin->WireCount, counts.second) << "case " << ACase;
    }
}

} // namespace

TEST(PointTableNets, RandomInputsMatchTheOracleAndTheRecursion)
{
    std::mt19937 random(20261219);
    for (int i = 0; i < 500; ++i) {
        const TRandomCase c = RandomCase(random);
        auto table = c.Input.Build(c.Options);
        // The branch flag of a link is set after the net's flags are gathered: compare it apart.
        const TRefResult ref = ReferenceNets(*table);
        TNaiveNetlist nets;
        table->ComputeNetlist(nets);
        table->ComputeLinklist(nets);
        ExpectSameAsReference(nets, ref, i);
        for (size_t n = 0; n < nets.size(); ++n)
            for (size_t k = 0; k < nets[n].Links.size(); ++k)
                EXPECT_EQ(nets[n].Links[k].Flags & lf_BadBranch,
                          ref.Nets[n].Links[k].Flags & lf_BadBranch)
                    << "case " << i;

        TOracle oracle(c);
        EXPECT_EQ(int(nets.size()), oracle.Components()) << "case " << i;
        std::map<int, int> netOfComponent;
        for (size_t n = 0; n < nets.size(); ++n) {
            for (const TPin* pin : nets[n].NetPins) {
                const int component = oracle.Of(table->GetPinCoords(pin));
                // Remembers the first net met for a component; each later pin of that component
                // must lie in the same net. A net that swallowed two components would pass here,
                // and it is the component count above that speaks against it.
                const auto [at, added] = netOfComponent.try_emplace(component, int(n));
                EXPECT_EQ(at->second, int(n)) << "case " << i << ": one component, two nets";
            }
            const std::set<const TPin*> own(nets[n].NetPins.begin(), nets[n].NetPins.end());
            for (const TLink& link : nets[n].Links) {
                EXPECT_TRUE(own.count(link.Pin0)) << "case " << i;
                EXPECT_TRUE(own.count(link.Pin1)) << "case " << i;
            }
        }
    }
}

TEST(PointTableNets, ALongChainTracesWithoutRecursion)
{
    // 200,000 segments between two pins: the recursive traces needed a frame per vertex.
    constexpr int Segments = 200000;
    TTableInput in;
    in.Symbol(Normal, {Pt(0, 0)});
    TPolyline& line = in.Polylines.emplace_back();
    line.PlHandle = 1;
    // A zigzag whose every vertex is distinct.
    for (int i = 0; i <= Segments; ++i)
        line.PlPoints.push_back(Pt(1000 * (i % 2), 10 * i));
    in.Symbol(Normal, {line.PlPoints.back()});
    const TComputed c = Compute(in, Opts({loListLinkPolylines}));
    ASSERT_EQ(c.Nets.size(), 1u);
    ASSERT_EQ(c.Nets[0].Links.size(), 1u);
    // Each segment weighs 10 × 1000 + 10 = 10010, which makes 2,002,000,000 for the whole line.
    EXPECT_EQ(c.Nets[0].Links[0].Length, Int64(Segments) * (10000 + 10));
    EXPECT_EQ(c.Nets[0].Links[0].RawLink.size(), 3u); // pin, the polyline once, pin
}
