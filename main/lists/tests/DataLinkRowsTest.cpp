/*
 * Reads terminal, cable, PLC and net rows through the getters that TDataLink hands out by code.
 * Tests place symbols and wires on a two-page drawing, fill a TConnectionSort from them and
 * compare the texts per code, row and option. The link finds its rows through the drawing's
 * ConnSort pointer, so whichever list is set there is the one being read. Net rows need the wires
 * placed and the link list created and updated before they can be read.
 */
#include "lists/DataLink.h"

#include "cadfile/tests/DrawingTestSupport.h"
#include "connectivity/NetPoint.h"
#include "connectivity/PellamLinkList.h"
#include "designations/ProjectCallbacks.h"
#include "foundation/Language.h"
#include "lists/ConnectionSort.h"
#include "main/connectivity/tests/NetDrawing.h"
#include "model/SymbolTexts.h"

#include <gtest/gtest.h>

using conntest::TNetDrawing;

namespace {

class DataLinkRowsTest : public cadtest::DrawingFileTest {
protected:
    DataLinkRowsTest()
    {
        D.Drawing->ConnSort = &Sort;
        SetErrorMessageProc([this](const String& AText) { Messages << AText; });
    }
    ~DataLinkRowsTest() override
    {
        // The message handler captures this and must not outlive the fixture. ConnSort is cleared
        // as well, since Sort is destroyed before D, members going in reverse order of
        // declaration.
        SetErrorMessageProc(nullptr);
        D.Drawing->ConnSort = nullptr;
    }
    String Value(Integer ACode, int ARow, Byte AOptions, TDfOptions* AOptionsEx = nullptr)
    {
        return Link.GetDataFunction(ACode)(String(), ARow, AOptions, AOptionsEx, nullptr);
    }
    TConnection* Pin(TGdrSymbol* S, int I) { return TNetDrawing::Conn(S, I); }

    TNetDrawing D{2};
    TConnectionSort Sort;
    TDataLink Link{D.Drawing.get()};
    QStringList Messages;
};

} // namespace

TEST_F(DataLinkRowsTest, TerminalRows)
{
    TDocPage* P = D.Page(0);
    TGdrSymbol* X1 = D.Place(0, st_Terminal, 2, {50000, 50000, 0}, "-X1");
    TGdrSymbol* X2 = D.Place(0, st_Terminal, 2, {80000, 50000, 0}, "-X2");
    TGdrSymbol* K1 = D.Place(0, st_Normal, 2, {120000, 50000, 0}, "-K1");
    // Row 0: only the in side.
    Sort.InsertTermData(td_InConn, P, String(), false, Pin(X1, 1), X1);
    // Row 1: both sides, the in pin blank, a component outside.
    Sort.InsertTermData(td_OutConn, P, String(), false, Pin(X2, 0), X2);
    // The 1 is the index of the row inserted just above; these calls fill further sides of that
    // row instead of adding new ones.
    Sort.UpdateTermData(td_InConn, 1, QStringLiteral(" "), true, Pin(X2, 1), X2, P);
    Sort.UpdateTermData(td_ExtComp, 1, String(), false, Pin(K1, 0), K1, P);
    X2->SetSubGroupIndex(3);
    auto* Second = static_cast<TTermData*>(Sort.Row(1));
    Second->InJumperLink = 4;
    Second->InJumperLinkPos = jp_First;
    // Row 0 has only an in pin, so 105 gives its 2 and 106 is empty. In row 1 the in pin is blank,
    // so 105 falls back to the out pin 1 under options 0, 2 and 4. For 110, option 8 appends the
    // pin to the outside component, while option 1 finds nothing. Row 5 does not exist.
    const struct {
        Integer Code;
        int Row;
        Byte Options;
        const char* Expected;
    } Cases[] = {
        {100, 0, 0, "-X1"}, {105, 0, 0, "2"},
        {106, 0, 0, ""},    {105, 1, 2, "1"},
        {105, 1, 4, "1"},   {105, 1, 0, "1"},
        {132, 1, 1, "14"},  {132, 1, 0, ""},
        {110, 1, 0, "-K1"}, {110, 1, 8, "-K1:1"},
        {110, 1, 1, ""},    {134, 1, 0, "3"},
        {100, 5, 0, ""},    {150, 1, 0, ""} /* a cable getter on a terminal row */,
    };
    for (const auto& C : Cases)
        EXPECT_EQ(Value(C.Code, C.Row, C.Options), C.Expected)
            << C.Code << " row " << C.Row << " options " << int(C.Options);

    // The part line at the outside component.
    EXPECT_EQ(Value(137, 1, 0), "") << "the pin is not joined";
    // The wire starts exactly on the pin of K1, so that CreateJoins can connect the two. Code 137
    // finds the article only after that join.
    TGdrLine* Line = D.Wire(0, {TNetDrawing::Pin(K1, 0), {200000, TNetDrawing::Pin(K1, 0).Y, 0}});
    Line->PartLineSwitch(D.Drawing->DefTexts(), 1);
    Line->LineTexts()->SetArticle(QStringLiteral("H07V-K 1.5"));
    P->CreateJoins();
    EXPECT_EQ(Value(137, 1, 0), "H07V-K 1.5");
    EXPECT_EQ(Value(137, 1, 1), "") << "no inside component";

    TDfCompNameOptions NoAspects(114);
    // Called for what it writes into the options object; the returned text does not matter here.
    Value(114, 1, 0, &NoAspects);
    EXPECT_EQ(NoAspects.IncludedAspects().Count(), 3) << "the field's options take all aspects";
}

TEST_F(DataLinkRowsTest, CableAndPlcRows)
{
    TDocPage* P = D.Page(0);
    TGdrSymbol* W1 = D.Place(0, st_Cable, 3, {50000, 50000, 0}, "-W1");
    Sort.InsertCableData(cd_Cable, P, String(), false, Pin(W1, 0), W1);
    auto* Cable = static_cast<TCableData*>(Sort.Row(0));
    Cable->WireCount = 3;
    Cable->UsedWires = 0;
    // Option 1 selects the used wires, and a count of 0 is shown as empty text, not as 0.
    EXPECT_EQ(Value(172, 0, 1), "") << "no used wires";
    EXPECT_EQ(Value(172, 0, 0), "3");
    EXPECT_EQ(Value(172, 0, 2), "3");
    EXPECT_EQ(Value(150, 0, 8), "-W1:1");
    EXPECT_EQ(Value(100, 0, 0), "") << "a terminal getter on a cable row";

    TConnectionSort Plcs;
    // Swapping the pointer is enough for the same Link to read the other list. It is set back at
    // the end because Plcs is local to this test.
    D.Drawing->ConnSort = &Plcs;
    TGdrSymbol* A1 = D.Place(0, st_Plc, 2, {150000, 50000, 0}, "-A1");
    TGdrSymbol* K1 = D.Place(0, st_Normal, 2, {200000, 50000, 0}, "-K1");
    TGdrSymbol* K2 = D.Place(0, st_Normal, 2, {250000, 50000, 0}, "-K2");
    Plcs.InsertPLCData(pd_PLC, P, Pin(A1, 0), A1);
    auto* Plc = static_cast<TPLCData*>(Plcs.Row(0));
    Plc->UpdatePLCData(pd_Path, P, Pin(K1, 1), K1);
    // ExtractPinTexts gives the texts away, so they are deleted here and the point is left without
    // a pin name.
    delete Pin(K2, 0)->ExtractPinTexts();
    Plc->UpdatePLCData(pd_Path, P, Pin(K2, 0), K2);
    // Path points are joined by commas in the order they were added. Option 8 appends the pin
    // where there is one: index 1 of K1 is pin 2.
    EXPECT_EQ(Value(222, 0, 8), "-K1:2,-K2") << "no pin name for the point without pin texts";
    EXPECT_EQ(Value(222, 0, 0), "-K1,-K2");
    EXPECT_EQ(Value(200, 0, 8), "-A1:1");
    D.Drawing->ConnSort = &Sort;
}

TEST_F(DataLinkRowsTest, NetRows)
{
    TGdrSymbol* A = D.Place(0, st_Normal, 1, {50000, 100000, 0}, "-A");
    TGdrSymbol* B = D.Place(0, st_Normal, 1, {150000, 100000, 0}, "-B");
    const T3DLongPoint Mid{100000, TNetDrawing::Pin(A, 0).Y, 0};
    // The two wires meet at Mid and form one net, but carry different articles, which is the
    // conflict that codes 265 and 266 have to handle.
    TGdrLine* L1 = D.Wire(0, {TNetDrawing::Pin(A, 0), Mid});
    TGdrLine* L2 = D.Wire(0, {Mid, TNetDrawing::Pin(B, 0)});
    for (TGdrLine* L : {L1, L2})
        L->PartLineSwitch(D.Drawing->DefTexts(), 1);
    L1->LineTexts()->SetArticle(QStringLiteral("ART1"));
    L2->LineTexts()->SetArticle(QStringLiteral("ART2"));
    D.Page(0)->CreateJoins();
    Sort.CreatePellamLinkList(D.Drawing.get());
    Sort.PellamLinkList()->Update(nullptr);
    ASSERT_EQ(Sort.PellamLinkList()->Count(), 1);
    EXPECT_EQ(Value(251, 0, 0), "-A");
    // Option 1 starts at the other end of the net, and 64 appends the opposite end after a slash,
    // giving -B/-A. Option 32 alone gives both ends, from the first.
    EXPECT_EQ(Value(251, 0, 1), "-B");
    EXPECT_EQ(Value(251, 0, 1 | 64), "-B/-A");
    EXPECT_EQ(Value(251, 0, 32), "-A/-B");
    EXPECT_EQ(Value(269, 0, 0), "") << "no jumper link";
    EXPECT_EQ(Value(265, 0, 0), GetLanguageText(2790));
    // The repeated call must return the same text without a second message.
    EXPECT_EQ(Value(265, 0, 0), GetLanguageText(2790));
    EXPECT_EQ(Messages, QStringList({GetLanguageText(2792)})) << "told once per run";
    // With the flag cleared a new message could come, so the count staying at 1 shows that code
    // 266 raises none.
    Link.SetErrorReported(false);
    Value(266, 0, 0);
    EXPECT_EQ(Messages.size(), 1) << "the functions agree";
    EXPECT_EQ(Value(268, 0, 0), "") << "a schematic line without quantity";
    EXPECT_EQ(Value(251, 1, 0), "") << "outside the list";
}

TEST_F(DataLinkRowsTest, LineQuantityByPageType)
{
    TGdrSymbol* A = D.Place(1, st_Normal, 1, {50000, 100000, 0}, "-A");
    // B lies 2,500,000 units to the right of A. At 1000 units per millimetre that is 2.5 metres,
    // the length expected below.
    TGdrSymbol* B = D.Place(1, st_Normal, 1, {2550000, 100000, 0}, "-B");
    TGdrLine* L = D.Wire(1, {TNetDrawing::Pin(A, 0), TNetDrawing::Pin(B, 0)});
    L->PartLineSwitch(D.Drawing->DefTexts(), 1);
    Sort.CreatePellamLinkList(D.Drawing.get());
    Sort.PellamLinkList()->Update(nullptr);
    ASSERT_EQ(Sort.PellamLinkList()->Count(), 1);
    EXPECT_EQ(Value(268, 0, 0), "") << "schematic, no quantity";
    // The link list collects schematic pages; the getter reads the page's type when asked.
    D.Page(1)->SetPageType(pt_GroundPlane);
    EXPECT_EQ(Value(268, 0, 0), "2.50") << "the drawn length in metres";
    D.Page(1)->SetPageType(pt_Schematic);
    L->SetQuantity(3);
    EXPECT_EQ(Value(268, 0, 0), "3");
}
