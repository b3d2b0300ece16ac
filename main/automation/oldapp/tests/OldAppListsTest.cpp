// Nets, connection lists and the list handlers' rows of a drawn and joined project, read
// through IApp as the plan generators read them.
#include "OldAppFixture.h"

#include "automation/oldapp/OldAppLists.h"
#include "connectivity/tests/NetFixture.h"
#include "lists/CompHandlers.h"
#include "model/Line.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"

#include <map>

using conntest::TNetFixture;

namespace {

// Status values for the two pins of a terminal. Terminal puts the first on pin 0 and the second on
// pin 1, and the net search below looks for them.
constexpr Byte External = 0x12;
constexpr Byte Internal = 0x22;

// Reads the flat arrays of the interface in order. A value that holds no array gives an empty
// vector, which is how the tests recognise an empty answer.
std::vector<std::int32_t> Numbers(const QVariant& AArray)
{
    std::vector<std::int32_t> R;
    for (const QVariant& V : kvn::oldapp::ArrayElements(AArray))
        R.push_back(kvn::oldapp::ElementNumber(V));
    return R;
}

// The number under which the interface reports an object, for comparing rows with the symbols a
// test has drawn.
std::int32_t H(TMainObject* AObject)
{
    return std::int32_t(AObject->AutomationHandle());
}

// A test draws into Net first and calls Adopt once at the end. Adopt moves the drawing away, so
// Net can place or wire nothing afterwards, but the symbol pointers stay good because the objects
// move along with their drawing.
struct OldAppLists : oldapptest::OldAppFixture {
    TNetFixture Net{2};

    TGdrSymbol* Terminal(T3DLongPoint APos, const String& AName)
    {
        TGdrSymbol* T = Net.Place(0, st_Terminal, 2, APos, AName);
        TNetFixture::Conn(T, 0)->SetIOStatusIndex(External);
        TNetFixture::Conn(T, 1)->SetIOStatusIndex(Internal);
        return T;
    }
    // The drawn pages become the current project's, sized as a shown page needs.
    void Adopt()
    {
        // The project comes first, because its window is the one that receives the drawing. The
        // joining and the page sizes are done while Net still holds the drawing.
        NewProject("lists.kvn");
        Net.Join();
        for (int P = 0; P < Net.Drawing->Pages()->Count(); ++P)
            Net.Page(P)->SetSize(QStringLiteral("A3|420000,297000,-20000,-10000,-10000,-10000"));
        TDocWindow* W = kvn::oldapp::CurrentProject();
        // The window's drawing swap leaves the selection on the old page.
        W->SelectStatus()->CurrentPage = nullptr;
        W->SetDrawing(std::move(Net.Drawing));
        W->ChangePage(1, false, false);
    }
    TGdrLine* WireX1 = nullptr;
    TGdrSymbol *T1 = nullptr, *T2 = nullptr, *M1 = nullptr, *K1 = nullptr;
    // -X1's outer pin wired to -M1, -X2's inner pin to -K1.
    void TwoTerminals()
    {
        T1 = Terminal({100000, 100000, 0}, "-X1");
        T2 = Terminal({100000, 140000, 0}, "-X2");
        M1 = Net.Place(0, st_Normal, 2, {40000, 100000, 0}, "-M1");
        K1 = Net.Place(0, st_Normal, 2, {160000, 140000, 0}, "-K1");
        // Pin numbers count from 0: this wire joins pin 0 of -X1 to pin 1 of -M1, the next one pin
        // 1 of -X2 to pin 0 of -K1. The expected rows in the tests below rest on these four
        // numbers.
        WireX1 = Net.Wire(0, {Net.Pin(T1, 0), Net.Pin(M1, 1)});
        Net.Wire(0, {Net.Pin(T2, 1), Net.Pin(K1, 0)});
        Adopt();
    }
};

} // namespace

TEST_F(OldAppLists, WithoutListsReadersAnswerEmpty)
{
    QVariant A;
    // No project is open here, so the readers must cope without a window as well as without a
    // list.
    EXPECT_EQ(App.GetNetListCount(), 0);
    App.GetNetList(0, A);
    EXPECT_TRUE(Numbers(A).empty());
    EXPECT_FALSE(App.GetNetListExt(0, 15, A));
    EXPECT_FALSE(App.GetConnList(0, 3, A));
    EXPECT_FALSE(App.CreateConnList(0, 0)); // no project
    for (const std::int32_t Count :
         {App.GetConnListCount(), App.GetTermListCount(), App.GetCableListCount(),
          App.GetCompListCount(), App.GetPartListCount(), App.GetDynCableListCount()})
        EXPECT_EQ(Count, 0);
    std::int32_t S = 77, C = 77;
    App.GetTermListData(0, 0, S, C);
    EXPECT_EQ(Numbers(QVariant()).size(), 0u);
    // Sorting needs a list that was created before; without one the answer is false.
    EXPECT_FALSE(App.SortCreatedList(3, 3, 5));
}

TEST_F(OldAppLists, NetsAreReadPointByPointAndReplaced)
{
    TwoTerminals();
    App.CreateNetList(0, 0);
    const int Count = App.GetNetListCount();
    // The two wires share no pin, so they make at least two separate nets.
    ASSERT_GE(Count, 2);
    // The net of -X1's outer pin holds -M1's second pin.
    int Found = -1;
    QVariant A;
    for (int I = 0; I < Count && Found < 0; ++I) {
        App.GetNetList(I, A);
        const auto V = Numbers(A);
        // The array is flat, with a symbol handle and a pin index for each point, so the step is
        // 2. The bound K + 1 keeps the pin index inside the array.
        for (size_t K = 0; K + 1 < V.size(); K += 2)
            if (V[K] == H(M1) && V[K + 1] == 1)
                Found = I;
    }
    ASSERT_GE(Found, 0);
    App.GetNetList(Found, A);
    const auto Pairs = Numbers(A);
    // The net holds one wire with two ends, which makes 2 points x 2 numbers = 4.
    ASSERT_EQ(Pairs.size(), 4u);
    // Flags 15 ask for four values a point: symbol, pin, page index and symbol type. Two points
    // give 2 x 4 = 8, and the first two values must repeat what the short form gave.
    EXPECT_TRUE(App.GetNetListExt(Found, 15, A));
    const auto Four = Numbers(A);
    ASSERT_EQ(Four.size(), 8u);
    for (int P = 0; P < 2; ++P) {
        EXPECT_EQ(Four[P * 4], Pairs[P * 2]);
        EXPECT_EQ(Four[P * 4 + 1], Pairs[P * 2 + 1]);
        EXPECT_EQ(Four[P * 4 + 2], 0); // page index
        EXPECT_EQ(Four[P * 4 + 3], Four[P * 4] == H(M1) ? st_Normal : st_Terminal);
    }
    // Flags must lie between 1 and 15, so 0 and 16 are refused, and so is the first index past the
    // last net.
    EXPECT_FALSE(App.GetNetListExt(Found, 0, A));
    EXPECT_FALSE(App.GetNetListExt(Found, 16, A));
    EXPECT_FALSE(App.GetNetListExt(Count, 1, A));
    App.GetNetList(-1, A);
    EXPECT_TRUE(Numbers(A).empty());

    // One net from a pin replaces the whole list; a pin that is not there keeps it.
    App.CreateNet(0, H(K1), 0);
    ASSERT_EQ(App.GetNetListCount(), 1);
    App.GetNetList(0, A);
    const auto One = Numbers(A);
    EXPECT_EQ(One.size(), 4u);
    EXPECT_NE(std::find(One.begin(), One.end(), H(K1)), One.end());
    // Pin 5 does not exist on a symbol of two pins. The request fails before the held list is
    // given up, so the net of -K1 is still there.
    App.CreateNet(0, H(K1), 5);
    EXPECT_EQ(App.GetNetListCount(), 1);

    App.FreeNetList();
    EXPECT_EQ(App.GetNetListCount(), 0);
    App.GetNetList(0, A);
    EXPECT_TRUE(Numbers(A).empty());
}

TEST_F(OldAppLists, FirstSymbolOfATypeAlongTheNet)
{
    TwoTerminals();
    std::int32_t Pg = 9, S = 9, C = 9;
    // The search starts at pin 1 of -M1 and follows the wire to pin 0 of -X1. The outs are page,
    // symbol and pin.
    App.FindFirstNetSymbolType(st_Terminal, 0, H(M1), 1, Pg, S, C);
    EXPECT_EQ(Pg, 0);
    EXPECT_EQ(S, H(T1));
    EXPECT_EQ(C, 0);
    // Looks for a pin status instead of a symbol type: from pin 0 of -K1 the wire leads to pin 1
    // of -X2, the one marked Internal.
    App.FindFirstNetInputOutput(Internal, 0, H(K1), 0, Pg, S, C);
    EXPECT_EQ(S, H(T2));
    EXPECT_EQ(C, 1);
    // Not on the net: only the page is set (the interface's frame resets the other outs).
    Pg = 9, S = 9, C = 9;
    App.FindFirstNetSymbolType(st_Plc, 0, H(M1), 1, Pg, S, C);
    EXPECT_EQ(Pg, 0);
    EXPECT_EQ(S, 0);
    // A pin that is not there writes nothing.
    App.FindFirstNetInputOutput(External, 0, H(M1), 7, Pg, S, C);
    EXPECT_EQ(S, 0);
    EXPECT_FALSE(App.HighLightNet(0, H(M1), 1, 4));
    EXPECT_FALSE(App.HighLightNet(0, H(M1), -1, 4));
    // Following a net marks what it has visited. Checked last, this covers the searches and both
    // highlight calls above, with the valid pin and with pin -1.
    EXPECT_TRUE(TNetFixture::AllMarksClear(*kvn::oldapp::CurrentProject()->Drawing()));
}

TEST_F(OldAppLists, ConnectionListRowsByFlags)
{
    TwoTerminals();
    // The two wires give two rows, and the unusual option values 7 and -3 do not prevent the list.
    EXPECT_TRUE(App.CreateConnList(7, -3));
    const int Count = App.GetConnListCount();
    ASSERT_EQ(Count, 2);
    QVariant A;
    struct TCase {
        std::int32_t Flags;
        size_t Values;
    };
    // Flag 1 gives two values, 3 gives four and 15 gives eight. Flag 16 or 32 alone gives one, yet
    // 52, which is 4 + 16 + 32, gives six. A reader has to go by the whole flag value and cannot
    // add up the sizes of single flags.
    for (const TCase& Case :
         {TCase{3, 4}, TCase{1, 2}, TCase{15, 8}, TCase{16, 1}, TCase{52, 6}, TCase{32, 1}}) {
        EXPECT_TRUE(App.GetConnList(0, Case.Flags, A)) << Case.Flags;
        EXPECT_EQ(Numbers(A).size(), Case.Values) << Case.Flags;
    }
    // A request without flags is refused, as are the rows just before and just after the list.
    EXPECT_FALSE(App.GetConnList(0, 0, A));
    EXPECT_FALSE(App.GetConnList(Count, 3, A));
    EXPECT_FALSE(App.GetConnList(-1, 3, A));
    // Both pages 0; no wire number (0, 0); the row's line is the wire, on page 0.
    std::set<std::int32_t> Lines;
    for (int R = 0; R < Count; ++R) {
        ASSERT_TRUE(App.GetConnList(R, 52, A));
        const auto V = Numbers(A);
        EXPECT_EQ(V[0], 0);
        EXPECT_EQ(V[1], 0);
        EXPECT_EQ(V[2], 0);
        EXPECT_EQ(V[3], 0);
        Lines.insert(V[4]);
        EXPECT_EQ(V[5], 0);
    }
    EXPECT_TRUE(Lines.count(H(WireX1)));
    EXPECT_TRUE(App.FreeConnList());
    EXPECT_EQ(App.GetConnListCount(), 0);
}

TEST_F(OldAppLists, TerminalRowsAndTheirDataKinds)
{
    TwoTerminals();
    App.CreateTermList();
    // One row for each terminal, in the order -X1, -X2.
    ASSERT_EQ(App.GetTermListCount(), 2);
    QVariant A;
    App.GetTermList(0, A);
    const auto Row = Numbers(A);
    // Six pairs of symbol handle and pin index make 12 numbers.
    ASSERT_EQ(Row.size(), 12u);
    // Outer component, outer cable, outer and inner terminal pin, inner cable, inner component.
    EXPECT_EQ(std::vector<std::int32_t>(Row.begin(), Row.begin() + 4),
              (std::vector<std::int32_t>{H(M1), 1, 0, -1}));
    EXPECT_EQ(Row[4], H(T1));
    EXPECT_EQ(Row[6], H(T1));
    EXPECT_EQ(std::vector<std::int32_t>(Row.begin() + 8, Row.end()),
              (std::vector<std::int32_t>{0, -1, 0, -1}));
    App.GetTermList(1, A);
    const auto Second = Numbers(A);
    ASSERT_EQ(Second.size(), 12u);
    // -X2 is the opposite case: its inner component, the last pair of the row, is pin 0 of -K1.
    EXPECT_EQ(Second[10], H(K1));
    EXPECT_EQ(Second[11], 0);
    App.GetTermList(2, A);
    EXPECT_TRUE(Numbers(A).empty());

    struct TCase {
        std::int32_t Row, DataType, Symbol, Connection;
    };
    const std::int32_t Untouched = 77;
    // Data types 0 and 9 ask for the outer and the inner component, 100 and 109 for the wire at
    // each. A missing component is written as (0, -1), whereas a missing wire writes the symbol
    // and leaves the connection alone. An unknown type or a row outside the list writes neither.
    const TCase Cases[] = {
        {0, 0, H(M1), 1},
        {0, 9, 0, -1},           // no inner component
        {0, 100, H(WireX1), -1}, // the wire at the outer component
        {0, 109, 0, Untouched},  // none: only the symbol is written
        {0, 10, 0, -1},          // no jumper
        {0, 105, Untouched, Untouched},
        {0, 11, Untouched, Untouched},
        {0, -1, Untouched, Untouched},
        {2, 0, Untouched, Untouched}, // outside the list
        {1, 9, H(K1), 0},
    };
    for (const TCase& C : Cases) {
        std::int32_t S = Untouched, Conn = Untouched;
        App.GetTermListData(C.Row, C.DataType, S, Conn);
        // The interface's frame resets outs: an untouched value reads 0.
        EXPECT_EQ(S, C.Symbol == Untouched ? 0 : C.Symbol) << C.Row << ' ' << C.DataType;
        EXPECT_EQ(Conn, C.Connection == Untouched ? 0 : C.Connection) << C.Row << ' ' << C.DataType;
    }

    // List type 4 is the terminal list, for which 7 is a valid first key and 6 is not. The same
    // valid call fails further down once the list has been freed.
    EXPECT_TRUE(App.SortCreatedList(4, 7, 0));
    EXPECT_FALSE(App.SortCreatedList(4, 6, 0));
    // Refused options keep the list a client already has.
    EXPECT_FALSE(kvn::oldapp::CreateOldAppTermList(-1));
    EXPECT_EQ(App.GetTermListCount(), 2);
    EXPECT_TRUE(kvn::oldapp::CreateOldAppTermList(2));
    EXPECT_EQ(App.GetTermListCount(), 2);
    App.FreeTermList();
    EXPECT_EQ(App.GetTermListCount(), 0);
    EXPECT_FALSE(App.SortCreatedList(4, 7, 0));
}

// -W5 runs from -M1 (page 1) to -K1 (page 0): its first end gives the rows, the end of the same
// name on page 1 is the from-cable. -W6 has one end only: no from-cable (0, -1).
TEST_F(OldAppLists, DynamicCableRowsPairTheEndsOfOneName)
{
    // A cable end is a symbol of its own, placed on the pin it serves. The two ends of -W5 lie on
    // different pages and have only their name in common.
    TGdrSymbol* KA = Net.Place(0, st_Normal, 2, {100000, 60000, 0}, "-K1");
    TGdrSymbol* W5 = Net.At(0, st_DynCable, 2, 0, Net.Pin(KA, 0), "-W5");
    TGdrSymbol* KB = Net.Place(0, st_Normal, 2, {200000, 60000, 0}, "-K2");
    TGdrSymbol* W6 = Net.At(0, st_DynCable, 2, 0, Net.Pin(KB, 0), "-W6");
    TGdrSymbol* MA = Net.Place(1, st_Normal, 2, {100000, 60000, 0}, "-M1");
    TGdrSymbol* W5b = Net.At(1, st_DynCable, 2, 0, Net.Pin(MA, 0), "-W5");
    Adopt();
    App.CreateDynCableList(0);
    ASSERT_EQ(App.GetDynCableListCount(), 2); // a row per joined core of each first end
    using TRow = std::vector<std::int32_t>;
    // Keyed by the cable's symbol and pin, so the checks do not depend on the order of the rows.
    std::map<std::pair<std::int32_t, std::int32_t>, TRow> Rows;
    QVariant A;
    for (int R = 0; R < App.GetDynCableListCount(); ++R) {
        App.GetDynCableList(R, A);
        const auto V = Numbers(A);
        // Four pairs of symbol handle and pin index.
        ASSERT_EQ(V.size(), 8u);
        Rows[{V[6], V[7]}] = V; // by the cable's pair
    }
    // From-component, from-cable, to-component, cable.
    EXPECT_EQ(Rows[std::pair(H(W5), 0)], TRow({H(MA), 0, H(W5b), 0, H(KA), 0, H(W5), 0}));
    EXPECT_EQ(Rows[std::pair(H(W6), 0)], TRow({0, -1, 0, -1, H(KB), 0, H(W6), 0}));
    App.GetDynCableList(App.GetDynCableListCount(), A);
    EXPECT_TRUE(Numbers(A).empty());
    App.FreeDynCableList();
    EXPECT_EQ(App.GetDynCableListCount(), 0);
}

TEST_F(OldAppLists, CableRowsEndWithTheScreenMark)
{
    // The cable symbol sits on the upper end of the wire and the component on the lower end, so
    // the wire joins the two.
    TGdrSymbol* W1 = Net.At(0, st_Cable, 2, 0, {100000, 100000, 0}, "-W1");
    TGdrSymbol* KA = Net.At(0, st_Normal, 2, 0, {100000, 60000, 0}, "-K1");
    Net.Wire(0, {{100000, 100000, 0}, {100000, 60000, 0}});
    // The mark is set on connection 0 before the list is created, and the row of that connection
    // must carry it.
    TNetFixture::Conn(W1, 0)->SetCableScreen(true);
    Adopt();
    EXPECT_TRUE(App.CreateCableList(0, 0, QString(), QString(), 0));
    ASSERT_GE(App.GetCableListCount(), 1);
    QVariant A;
    bool Screen = false;
    for (int R = 0; R < App.GetCableListCount(); ++R) {
        App.GetCableList(R, A);
        const auto V = Numbers(A);
        // Three pairs of symbol and pin, followed by the screen mark as a single number. The cable
        // itself is the middle pair, at places 2 and 3.
        ASSERT_EQ(V.size(), 7u);
        if (V[2] == H(W1) && V[3] == 0) {
            // Records that the row was found; otherwise the checks in this branch could be skipped
            // and the test would still pass.
            Screen = true;
            EXPECT_EQ(V[6], 1);
            std::int32_t S = 0, C = 0;
            // Data kind 2 names the cable, the same pair that stands at places 2 and 3 of the row.
            App.GetCableListData(R, 2, S, C);
            EXPECT_EQ(S, H(W1));
            EXPECT_EQ(C, 0);
            for (const std::int32_t Kind : {6, 99, 106, -1}) {
                // Set again in each round, so that the 0 read afterwards comes from this call and
                // not from the one before.
                S = 5, C = 5;
                App.GetCableListData(R, Kind, S, C);
                EXPECT_EQ(S, 0) << Kind;
                EXPECT_EQ(C, 0) << Kind;
            }
        }
    }
    EXPECT_TRUE(Screen);
    (void)KA;
    App.GetCableList(App.GetCableListCount(), A);
    EXPECT_TRUE(Numbers(A).empty());
    struct TCase {
        std::int32_t Prim;
        bool Result;
    };
    // List type 5 is the cable list. It takes 0, 2 and 5 as the first key and refuses 1 and 3.
    for (const TCase& C :
         {TCase{0, true}, TCase{2, true}, TCase{5, true}, TCase{1, false}, TCase{3, false}})
        EXPECT_EQ(App.SortCreatedList(5, C.Prim, 0), C.Result) << C.Prim;
    App.FreeCableList();
    EXPECT_EQ(App.GetCableListCount(), 0);
}

TEST_F(OldAppLists, ComponentAndPartListsFromParameterStrings)
{
    TGdrSymbol* A1 = Net.Place(0, st_Normal, 2, {40000, 60000, 0}, "-K2");
    TGdrSymbol* A2 = Net.Place(0, st_Normal, 2, {80000, 60000, 0}, "-K1");
    TGdrSymbol* Other = Net.Place(0, st_Normal, 2, {120000, 60000, 0}, "-K3");
    A1->SymbolTexts()->SetArticle(QStringLiteral("ART-A"));
    A2->SymbolTexts()->SetArticle(QStringLiteral("ART-B"));
    Other->SymbolTexts()->SetArticle(QStringLiteral("ART-C"));
    // -K1 goes to layer 2 and -K3 to layer 3, while -K2 keeps the layer it was placed on. A filter
    // for layers 1 and 2 must then drop -K3 alone.
    A2->SetLay(2);
    Other->SetLay(3);
    Adopt();
    App.CreateCompList();
    EXPECT_EQ(App.GetCompListCount(), 3);
    // Keys and values in lower case; layers 1 and 2 only.
    EXPECT_TRUE(App.EXCreatePartList(QStringLiteral("pr=a;se=n;la=1,2")));
    auto* Parts = kvn::oldapp::Held<TPartListHandler>(kvn::oldapp::TListKind::Part);
    ASSERT_TRUE(Parts);
    EXPECT_EQ(Parts->SortField1(), tt_SymbolArticle);
    EXPECT_EQ(Parts->SortField2(), tt_SymbolName);
    EXPECT_EQ(App.GetPartListCount(), 2);
    // A layer list that is not numbers takes layer 0: every layer.
    EXPECT_TRUE(App.EXCreateCompList(QStringLiteral("LA=x")));
    EXPECT_EQ(App.GetCompListCount(), 3);
    struct TCase {
        std::int32_t Type, Prim, Sec;
        bool Result;
    };
    // The valid keys depend on the list type: 3 is the part list and takes 5 with 3, 2 is the
    // component list and takes 6 with 4. Type 6 is refused.
    for (const TCase& C : {TCase{3, 2, 5, false}, TCase{3, 5, 3, true}, TCase{2, 6, 4, true},
                           TCase{2, 3, 7, false}, TCase{6, 3, 3, false}})
        EXPECT_EQ(App.SortCreatedList(C.Type, C.Prim, C.Sec), C.Result) << C.Type << C.Prim;
    App.FreeCompList();
    App.FreePartList();
    EXPECT_EQ(App.GetCompListCount() + App.GetPartListCount(), 0);
    EXPECT_FALSE(App.SortCreatedList(3, 5, 3));
}

TEST_F(OldAppLists, ListOptionsOnlyOnAPartListPageOfThatFunction)
{
    Adopt();
    TDocPage* Page = kvn::oldapp::CurrentPage(1);
    // The page function is set before the master data is created, and the cast below relies on the
    // part list's kind of master data being made for it.
    Page->SetPageFunction(pf_Part);
    Page->CreateMasterData();
    auto* Master = dynamic_cast<TPartMaster*>(Page->MasterData());
    ASSERT_TRUE(Master);
    // Starts on a key that the later calls do not ask for, so an ignored call can be told from one
    // that took effect.
    Master->SetSortField1(tt_SymbolName);
    App.SetListOptions(6, 1, 2, 3, 0); // another function
    EXPECT_EQ(Master->SortField1(), tt_SymbolName);
    // Function 4 matches the part list page. Key 2 becomes the article and key 3 the symbol
    // function, both on page 1.
    App.SetListOptions(4, 1, 2, 3, 0);
    EXPECT_EQ(Master->SortField1(), tt_SymbolArticle);
    EXPECT_EQ(Master->SortField2(), tt_SymbolFunction);
    App.SetListOptions(4, 1, 4, -1, 0); // out of range: unchanged
    EXPECT_EQ(Master->SortField1(), tt_SymbolArticle);
    EXPECT_EQ(Master->SortField2(), tt_SymbolFunction);
}

TEST_F(OldAppLists, ListsGoWithTheirWindowAndDataFieldsEvaluate)
{
    TwoTerminals();
    EXPECT_TRUE(App.SetProjectTitle(QStringLiteral(" Plan ")));
    // The title was set with a blank on either side and the data field gives it without them. An
    // unknown field number gives an empty text.
    EXPECT_EQ(App.GetDataField(QString(), 11, 0, 0), QStringLiteral("Plan"));
    EXPECT_TRUE(App.GetDataField(QString(), 9999, 0, 0).isEmpty());
    App.CreateTermList();
    App.CreateNetList(0, 0);
    ASSERT_GT(App.GetTermListCount(), 0);
    TDocWindow* W = kvn::oldapp::CurrentProject();
    // Marked as saved so that closing the window has no changes to ask about.
    W->Drawing()->SetSaved(true);
    // The document window sits inside a frame window, so it is the parent that has to be closed.
    W->parentWidget()->close();
    // Lets events queued by the closing run before the lists are counted. Both lists were built
    // for this window and must be gone with it, although no free call was made.
    QCoreApplication::processEvents();
    EXPECT_EQ(App.GetTermListCount(), 0);
    EXPECT_EQ(App.GetNetListCount(), 0);
}
