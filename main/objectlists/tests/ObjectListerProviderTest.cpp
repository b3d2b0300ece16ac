/*
 * Checks that the provider gathers a project's objects into rows for each view, keeps those rows
 * in step as objects come and go, and passes go-to requests and edit sessions on to the window.
 * TListedProject supplies the objects, and TWatched wraps a provider with notification counters.
 * Added rows can be read at once, while their notification waits for the event loop, so a test
 * that counts later additions runs processEvents first. The last tests try the filters and the
 * designation matching without a provider.
 */
#include "ObjectListerTestProject.h"

#include "objectlists/ObjectListerProvider.h"
#include "objectlists/RegisterObjectLists.h"

#include "designations/ReferenceIDs.h"
#include "editing/Commands.h"
#include "foundation/Language.h"
#include "symbols/Connections.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace objlister;
using namespace oltest;

namespace {

// The test project plus a terminal, and a PLC whose pins are input, output, input and a
// terminal side that no PLC view lists.
struct TListedProject : TProject {
    TListedProject()
    {
        // The lists are registered before a test creates a provider on this project.
        RegisterObjectLists();
        // Both symbols go on page B behind -K3, which is why -A1 comes last in the gathering order
        // the tests expect.
        Terminal = doctest::AddPlcSymbol(*D, *B, st_Terminal, "-X1", {{"1", "", "ET"}});
        Plc = doctest::AddPlcSymbol(
            *D, *B, st_Plc, "-A1",
            {{"1", "", "IP"}, {"2", "", "OP"}, {"3", "", "EI"}, {"4", "", "ET"}});
    }
    TGdrSymbol* Terminal = nullptr;
    TGdrSymbol* Plc = nullptr;
};

// A provider on the project's window that counts its notifications.
struct TWatched {
    explicit TWatched(TProject& AProject, TObjectListerView AView = lc_None) : Provider(&AProject.W)
    {
        // The callbacks capture this, so a TWatched has to stay where it was built; a copy would
        // go on counting into the first object.
        Provider.OnDataChanged = [this](TObjectListerProvider*) { ++DataChanged; };
        Provider.OnColumnsChanged = [this](TObjectListerProvider*) { ++ColumnsChanged; };
        // The view is set after the callbacks are in place, so building it already counts: a
        // TWatched made with a view starts with one column and one data notification.
        if (AView != lc_None)
            Provider.SetView(AView, nullptr);
    }
    // The first column's texts, row by row.
    QStringList Names() const
    {
        QStringList R;
        for (int I = 0; I < Provider.RowCount(); ++I)
            R << Provider.GetData(0, I, ckNormal);
        return R;
    }
    TObjectListerProvider Provider;
    int DataChanged = 0;
    int ColumnsChanged = 0;
};

} // namespace

TEST(ObjectListerProvider, EachViewGathersItsObjects)
{
    TListedProject P;
    struct TCase {
        const char* Name;
        TObjectListerView View;
        int Rows;
    } Cases[] = {
        {"symbols without the terminal", lc_Symbols, 4},
        {"terminals", lc_Terminals, 1},
        {"PLC pins that are inputs or outputs", lc_PLCIO, 3},
        {"PLC references", lc_PLCIOref, 0},
        {"free texts", lc_Texts, 1},
        {"pages, the window's first one too", lc_Pages, 3},
        {"lines without texts are not listed", lc_Lines, 0},
        {"frames", lc_RefFrames, 0},
    };
    for (const TCase& C : Cases) {
        // Each case gets a fresh provider, so no rows or sort order carry over from the view
        // before.
        TWatched W(P, C.View);
        EXPECT_EQ(W.Provider.RowCount(), C.Rows) << C.Name;
        EXPECT_FALSE(W.Provider.IsSorted()) << C.Name;
    }
    TWatched Symbols(P, lc_Symbols);
    EXPECT_EQ(Symbols.Names(), QStringList({"-K1", "-K2", "-K3", "-A1"})) << "gathering order";
    TWatched Plc(P, lc_PLCIO);
    // Pins 1 ("IP") and 3 ("EI") count as inputs and pin 2 ("OP") as the output, which adds up to
    // the three rows of this view.
    EXPECT_EQ(Plc.Provider.PLCInCount(), 2);
    EXPECT_EQ(Plc.Provider.PLCOutCount(), 1);
}

TEST(ObjectListerProvider, OutOfRangeCellsAreEmptyAndAMissingColumnFails)
{
    TProject P;
    // With both pages gone the view has columns but no rows, so row 0 is already out of range in
    // the calls below.
    P.D->RemovePage(P.A, true);
    P.D->RemovePage(P.B, true);
    TWatched W(P, lc_Symbols);
    EXPECT_EQ(W.Provider.RowCount(), 0);
    ASSERT_GT(W.Provider.ColumnCount(), 0);
    EXPECT_TRUE(W.Provider.GetData(0, 0, ckNormal).isEmpty());
    EXPECT_TRUE(W.Provider.GetData(-1, -1, ckNormal).isEmpty());
    EXPECT_TRUE(W.Provider.GetHint(0, 0).isEmpty());
    EXPECT_EQ(W.Provider.GetDataType(0, 0), dtString);
    EXPECT_FALSE(W.Provider.CanEdit(0, 0));
    EXPECT_FALSE(W.Provider.ValidateCellValue(0, 0, "x"));
    // Writing to a row that does not exist has to return quietly; an exception here would fail the
    // test.
    W.Provider.SetData(0, 0, "x");
    try {
        // The column count is the first index past the end. Unlike a missing cell, which answers
        // empty, a missing column throws.
        W.Provider.GetColumn(W.Provider.ColumnCount());
        FAIL() << "no exception";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Column not found");
    }
}

TEST(ObjectListerProvider, ColumnsFollowTheTypeOrderAndHeaders)
{
    modeltest::TEnglishTexts Texts;
    EXPECT_EQ(GetColumnTypeHeader(90), "(unknown)");
    EXPECT_EQ(GetColumnTypeHeader(77), "I/O");
    EXPECT_EQ(GetColumnTypeHeader(0), GetLanguageText(63));
    EXPECT_EQ(GetColumnTypeHeader(27), GetLanguageTextNoHotkey(1468));
    // 91 stands between 70 and 71; 92 is not in the table and comes after every listed type;
    // two unlisted types go by number.
    EXPECT_LT(CompareColumnTypes(70, 91), 0);
    EXPECT_LT(CompareColumnTypes(91, 71), 0);
    EXPECT_GT(CompareColumnTypes(92, 93), 0);
    EXPECT_LT(CompareColumnTypes(255, 0), 0);
    EXPECT_LT(CompareColumnTypes(94, 95), 0);
    EXPECT_EQ(CompareColumnTypes(46, 46), 0);
}

TEST(ObjectListerProvider, SettingTheSameViewRebuildsNothing)
{
    TListedProject P;
    TWatched W(P, lc_Symbols);
    EXPECT_EQ(W.ColumnsChanged, 1);
    EXPECT_EQ(W.DataChanged, 1);
    W.Provider.SetView(lc_Symbols, nullptr);
    TStaticFilter Empty;
    // An empty filter counts as equal to no filter, so this call changes nothing either and both
    // counters stay at 1.
    W.Provider.SetView(lc_Symbols, &Empty);
    EXPECT_EQ(W.ColumnsChanged, 1);
    EXPECT_EQ(W.DataChanged, 1);

    const QStringList Names = {"-k2"};
    TStaticFilter ByName(nullptr, &Names);
    // The view is the same but the filter differs, and that is enough to rebuild the columns and
    // the rows.
    W.Provider.SetView(lc_Symbols, &ByName);
    EXPECT_EQ(W.ColumnsChanged, 2);
    EXPECT_EQ(W.Names(), QStringList({"-K2"})) << "names match whatever their letter case";
}

TEST(ObjectListerProvider, SortedRowsTakeNewSymbolsInPlaceUntilARefill)
{
    TListedProject P;
    TWatched W(P, lc_Symbols);
    // The second argument asks for descending order, as the names expected below show.
    W.Provider.Sort(0, true);
    EXPECT_TRUE(W.Provider.IsSorted());
    EXPECT_EQ(W.Names(), QStringList({"-K3", "-K2", "-K1", "-A1"}));
    W.Provider.Sort(0, false);
    // Sorting may have notified already, so the additions are measured from this count and not
    // from zero.
    const int Before = W.DataChanged;

    // A burst of additions is one notification, delivered by the event loop.
    doctest::AddPlcSymbol(*P.D, *P.A, st_None, "-K15", {{"1", "", "ET"}});
    doctest::AddPlcSymbol(*P.D, *P.B, st_None, "-A0", {{"1", "", "ET"}});
    doctest::AddPlcSymbol(*P.D, *P.B, st_Terminal, "-X2", {{"1", "", "ET"}});
    // The new rows are in place before any event runs. Numbers in names compare by value, so -K15
    // follows -K3 and not -K1, and the terminal -X2 does not belong to this view.
    EXPECT_EQ(W.Names(), QStringList({"-A0", "-A1", "-K1", "-K2", "-K3", "-K15"}));
    EXPECT_EQ(W.DataChanged, Before);
    EXPECT_TRUE(W.Provider.DataChangePending());
    QCoreApplication::processEvents();
    EXPECT_EQ(W.DataChanged, Before + 1);

    // Update gathers the rows afresh and drops the sort order with them.
    W.Provider.Update();
    EXPECT_FALSE(W.Provider.IsSorted());
    W.Provider.Sort(-1, false);
    EXPECT_FALSE(W.Provider.IsSorted()) << "no column, no order";
}

TEST(ObjectListerProvider, OtherObjectsAddNoRowsToAView)
{
    TListedProject P;
    TWatched W(P, lc_Symbols);
    FreeText(*P.A, "another");
    Line(*P.A);
    QCoreApplication::processEvents();
    EXPECT_EQ(W.Provider.RowCount(), 4);
    // The one notification is from setting the view. A text and a line must not cause another,
    // even after the events have run.
    EXPECT_EQ(W.DataChanged, 1);

    TWatched Texts(P, lc_Texts);
    FreeText(*P.A, "third");
    // Three texts: "note" from the project, "another" added before this view was set and "third"
    // added while it was open.
    EXPECT_EQ(Texts.Provider.RowCount(), 3);
}

TEST(ObjectListerProvider, PagesComeAndGoWithTheirRows)
{
    TListedProject P;
    TWatched Symbols(P, lc_Symbols);
    TWatched Pages(P, lc_Pages);
    TWatched Texts(P, lc_Texts);
    TDocPage* C = doctest::AddNamedPage(*P.D, {"-K7"});
    // A page brings its symbols along: -K7 appears without a call to Update.
    EXPECT_EQ(Symbols.Names().last(), "-K7");
    EXPECT_EQ(Pages.Provider.RowCount(), 4);

    // Freed with everything on it: no row is left to read it.
    P.D->RemovePage(P.B, true);
    P.D->RemovePage(C, true);
    EXPECT_EQ(Symbols.Names(), QStringList({"-K1", "-K2"}));
    // The window's first page and page A are left. The text view is empty because its one text was
    // on page B.
    EXPECT_EQ(Pages.Provider.RowCount(), 2);
    EXPECT_EQ(Texts.Provider.RowCount(), 0);
    QCoreApplication::processEvents();
    // Delivering the notification clears the pending flag, so the removals are not reported twice.
    EXPECT_FALSE(Symbols.Provider.DataChangePending());
}

TEST(ObjectListerProvider, GoToReachesTheWindowAndEditsRunInOneSession)
{
    TListedProject P;
    TWatched W(P, lc_Symbols);
    W.Provider.GotoObject(1);
    // No row 99 exists, so this request must not reach the window; the single recorded call is the
    // one for row 1.
    W.Provider.GotoObject(99);
    ASSERT_EQ(P.W.Calls.size(), 1U);
    EXPECT_EQ(P.W.Calls[0].Object, P.Symbol(P.A, 1));
    EXPECT_EQ(W.Provider.GetKvnObject(1), P.Symbol(P.A, 1));

    W.Provider.BeginSession(0, 0, "edit");
    EXPECT_TRUE(W.Provider.SessionStarted());
    // The provider's session opens one in the window's command manager, and EndSession has to
    // close both.
    EXPECT_TRUE(P.W.CommandManager()->SessionOpen());
    W.Provider.EndSession();
    EXPECT_FALSE(W.Provider.SessionStarted());
    EXPECT_FALSE(P.W.CommandManager()->SessionOpen());
}

TEST(ObjectListerFilters, StaticFilterMatchesNamesAndComparesInOrder)
{
    TListedProject P;
    TStaticFilter Empty;
    auto* Nameless = new TGdrSymbol(P.Terminal->LibType(), false, false);
    // This symbol is never put on a page, so the test has to own it.
    std::unique_ptr<TGdrSymbol> Own(Nameless);
    EXPECT_TRUE(Empty.AcceptSymbol(Nameless)) << "an empty filter takes even nameless symbols";

    const QStringList AB = {"-K1", "-K2"};
    const QStringList BA = {"-K2", "-K1"};
    TStaticFilter Names(nullptr, &AB);
    EXPECT_TRUE(Names.AcceptSymbol(P.Symbol(P.A, 0)));
    EXPECT_FALSE(Names.AcceptSymbol(P.Symbol(P.B, 0)));
    EXPECT_FALSE(Names.AcceptSymbol(Nameless));
    TStaticFilter Reversed(nullptr, &BA);
    // The same two names in another order make a different filter: Equals compares position by
    // position.
    EXPECT_FALSE(Names.Equals(&Reversed));
    EXPECT_TRUE(Empty.Equals(nullptr));

    TStaticFilter One(P.Plc);
    EXPECT_TRUE(One.AcceptSymbol(P.Plc));
    EXPECT_FALSE(One.AcceptSymbol(P.Terminal));
    // Assigning null empties the filter, which then equals no filter at all.
    Names.Assign(nullptr);
    EXPECT_TRUE(Names.Equals(nullptr));
}

TEST(ObjectListerFilters, ALockedDesignationTakesItselfAndWhatLiesBelow)
{
    TReferenceIDList List(nullptr);
    for (const char* Id : {"=G1", "=G1=G2", "=G12"})
        List.AddReferenceID(QString::fromLatin1(Id), QString());
    const TReferenceID* G1 = List.ReferenceIDs(0);
    const TReferenceID* G1G2 = List.ReferenceIDs(1);
    const TReferenceID* G12 = List.ReferenceIDs(2);
    // Built outside the list, so it can match the locked one by its text but not by its address.
    TReferenceID OtherG1(QStringLiteral("=G1"), QString());
    struct {
        const char* Name;
        const TReferenceID* Symbol;
        bool Matches;
    } Cases[] = {
        {"the locked one", G1, true},
        {"an equal one of another list", &OtherG1, true},
        {"one below", G1G2, true},
        {"a sibling that only starts alike", G12, false},
        {"none in the locked aspect", nullptr, false},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(ReferenceIDMatches(C.Symbol, G1, &List), C.Matches) << C.Name;
    // With nothing locked, a symbol that has no designation matches too, while the last case above
    // fails because "=G1" is locked.
    EXPECT_TRUE(ReferenceIDMatches(nullptr, nullptr, &List));
}
