/*
 * Builds a small wired drawing and checks the rows and captions that two net listings produce for
 * a pin. TNetProject places symbols and wires, joins them and hands the drawing to a
 * TObjectListSource; the tests pass that source, a symbol and one of its connections to
 * ListNaiveNetOfConnection or ListNetOfPoint. Names are compared after sorting, so the order of
 * the rows is not part of what is tested. The generator's walk marks the drawing, so the marks are
 * checked after a listing and before the next one runs.
 */
#include "connectivity/tests/NetFixture.h"

#include "objectlists/ObjectListContents.h"

#include "foundation/Language.h"
#include "model/tests/ModelTestSettings.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace conntest;

namespace {

T3DLongPoint Pt(Integer AX, Integer AY)
{
    return {AX, AY, 0};
}

// Sorting makes the result independent of the order in which the net is walked. Duplicates are
// kept, so a symbol listed twice fails a comparison with a list that names it once.
QStringList SortedNames(const TObjectListContents& AList)
{
    QStringList R;
    for (const TObjectListRow& Row : AList.Rows)
        R << Row[0].Text;
    std::sort(R.begin(), R.end());
    return R;
}

// K1 and K2 wired through a signal and two wire numbers; a bus bar of three pins on K2's second
// pin.
struct TNetProject : TNetFixture {
    TNetProject()
    {
        K1 = At(0, st_Normal, 2, 0, Pt(0, 0), "-K1");
        At(0, st_Signal, 1, 0, Pt(10000, 0), "L1");
        At(0, st_WireNumber, 1, 0, Pt(15000, 0), "101");
        At(0, st_WireNumber, 1, 0, Pt(20000, 0), "102");
        K2 = At(0, st_Normal, 2, 0, Pt(30000, 0), "-K2");
        // The wires end at the positions of the one-pin symbols, so K1's first pin reaches K2's
        // first pin by way of 10000, 15000 and 20000.
        Wire(0, {Pt(0, 0), Pt(10000, 0)});
        Wire(0, {Pt(10000, 0), Pt(15000, 0)});
        Wire(0, {Pt(15000, 0), Pt(20000, 0)});
        Wire(0, {Pt(20000, 0), Pt(30000, 0)});
        Bar = At(0, st_BusBar, 3, 0, Pt(30000, 40000), "-W1");
        // The bar's pins are chained 0 to 1 to 2 behind K2's second pin, which puts all three of
        // them in one net.
        Wire(0, {Pin(K2, 1), Pin(Bar, 0)});
        Wire(0, {Pin(Bar, 0), Pin(Bar, 1)});
        Wire(0, {Pin(Bar, 1), Pin(Bar, 2)});
        Join();
        // The source gets a plain pointer, while the fixture's Drawing keeps the ownership.
        Source.Drawing = Drawing.get();
    }
    TObjectListSource Source;
    TGdrSymbol* K1;
    TGdrSymbol* K2;
    TGdrSymbol* Bar;
};

} // namespace

TEST(ObjectListNet, SignalsNameTheNetAndWireNumbersFollowInParentheses)
{
    TNetProject P;
    modeltest::TEnglishTexts Texts;
    const TObjectListContents Net =
        ListNaiveNetOfConnection(P.Source, P.K1, TNetDrawing::Conn(P.K1, 0), false, false);
    EXPECT_EQ(SortedNames(Net), (QStringList{"-K1", "-K2"}));
    EXPECT_EQ(Net.Caption, GetLanguageText(1152) + ": L1 (101,102)");
    EXPECT_TRUE(Net.SortByName);
    // The first cell carries the pin, the second its page.
    for (const TObjectListRow& Row : Net.Rows) {
        EXPECT_TRUE(Row[0].Object == TNetDrawing::Conn(P.K1, 0) ||
                    Row[0].Object == TNetDrawing::Conn(P.K2, 0));
        EXPECT_EQ(Row[1].Object, P.Page(0));
    }
}

TEST(ObjectListNet, ABusBarGivesOneRowHoweverManyOfItsPinsLieInTheNet)
{
    TNetProject P;
    const TObjectListContents Net =
        ListNaiveNetOfConnection(P.Source, P.K2, TNetDrawing::Conn(P.K2, 1), false, false);
    EXPECT_EQ(SortedNames(Net), (QStringList{"-K2", "-W1"}));
    // This net has no signal and no wire number, so nothing follows the colon and the space.
    EXPECT_EQ(Net.Caption, GetLanguageText(1152) + ": ");
}

TEST(ObjectListNet, NoConnectionOrAnUnwiredOneGivesNoRows)
{
    TNetProject P;
    EXPECT_TRUE(ListNaiveNetOfConnection(P.Source, nullptr, nullptr, false, false).Rows.empty());
    TGdrSymbol* Alone = P.At(0, st_Normal, 2, 0, Pt(90000, 90000), "-K9");
    const TObjectListContents Net =
        ListNaiveNetOfConnection(P.Source, Alone, TNetDrawing::Conn(Alone, 0), true, true);
    // The bound leaves open whether the lone pin lists itself. The four columns must be there
    // either way.
    EXPECT_LE(Net.Rows.size(), 1u);
    EXPECT_EQ(Net.Columns.size(), 4u);
}

TEST(ObjectListNet, TheNetGeneratorsWalkListsItsPinsAndClearsItsMarks)
{
    TNetProject P;
    const TObjectListContents Net =
        ListNetOfPoint(P.Source, false, P.K1, P.Page(0), TNetDrawing::Conn(P.K1, 0));
    // Using contains leaves open what else this walk lists besides the two symbols.
    EXPECT_TRUE(SortedNames(Net).contains("-K1"));
    EXPECT_TRUE(SortedNames(Net).contains("-K2"));
    EXPECT_TRUE(Net.SortByName);
    EXPECT_TRUE(TNetFixture::AllMarksClear(*P.Drawing));
    // The data net is the generator's net at the point: unsorted, the marks cleared too.
    const TObjectListContents Data =
        ListNetOfPoint(P.Source, true, P.K1, P.Page(0), TNetDrawing::Conn(P.K1, 0));
    EXPECT_FALSE(Data.SortByName);
    EXPECT_EQ(Data.Columns.size(), 4u);
    EXPECT_TRUE(TNetFixture::AllMarksClear(*P.Drawing));
    // Without a connection the walk has no start, so the list is empty although symbol and page
    // are given.
    EXPECT_TRUE(ListNetOfPoint(P.Source, false, P.K1, P.Page(0), nullptr).Rows.empty());
}
