/*
 * Checks how TConnectionSort orders terminal and cable rows, reduces them and marks jumper
 * positions. The tests place symbols on the two pages of the fixture, insert rows for single pins
 * and then compare row addresses, so a row is recognised wherever a sort moves it. Small hand-made
 * lists pin down one rule at a time, while the two random tests at the end use fixed seeds and
 * look for lost rows or a differing order. The comparison functions are also called directly,
 * because a sorted list alone does not show which rows count as equal.
 */
#include "connectivity/NetPoint.h"
#include "connectivity/tests/NetFixture.h"
#include "lists/ConnectionSort.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>
#include <set>
#include <vector>

using conntest::TNetFixture;

namespace {

class ConnectionOrderTest : public cadtest::DrawingFileTest {
protected:
    static TConnection* Conn(const TGdrSymbol* ASymbol, int AIndex)
    {
        return TNetFixture::Conn(ASymbol, AIndex);
    }
    TGdrSymbol* Symbol(TSymbolType AType, int APins, const String& AName, int APage = 0,
                       T3DLongPoint APos = {100000, 100000, 0})
    {
        return D.Place(APage, AType, APins, APos, AName);
    }
    // Collects the row addresses without their order. A sort that wrote one row twice over another
    // would shrink the set, so comparing it before and after finds lost rows as well as foreign
    // ones.
    static std::set<void*> Rows(TConnectionSort& ASort)
    {
        return {ASort.List(), ASort.List() + ASort.Count()};
    }

    // Both pages exist from the start, so a test may use page indexes 0 and 1 only.
    TNetFixture D{2};
};

// Sorts the names by the terminal pin order (an insertion sort: the order is a total one here).
QStringList SortedPins(QStringList ANames)
{
    // The names before index i are in order already, and the inner loop moves name i down to its
    // place. It stops at a result of 0, so equal names keep their order.
    for (qsizetype i = 1; i < ANames.size(); ++i)
        for (qsizetype j = i;
             j > 0 && TConnectionSort::CompareTerminalPins(ANames[j - 1], ANames[j]) > 0; --j)
            ANames.swapItemsAt(j - 1, j);
    return ANames;
}

} // namespace

TEST(ConnectionPinOrder, MotorTerminalsAndNumbers)
{
    struct TCase {
        QStringList Names;
        QStringList Sorted;
    };
    // The motor rule ranks the number before the letter, and the letters as U, V, W, N. So N1
    // comes before U2 in the first case, and W2 before N2 in the fourth. In the last case U12
    // stays ahead of V1, although 1 is less than 12, because the rule does not take a number of
    // two digits.
    const TCase cases[] = {
        {{"U1", "W2", "N1", "V1", "U2"}, {"U1", "V1", "N1", "U2", "W2"}},
        {{"10", "9"}, {"9", "10"}},
        {{"3W1", "3U2", "3U1"}, {"3U1", "3W1", "3U2"}},
        {{"N2", "W2", "N1"}, {"N1", "W2", "N2"}},
        // Not the motor rule: other letters, differing prefixes, other lengths.
        {{"X1", "U1"}, {"U1", "X1"}},
        {{"4U1", "3V1"}, {"3V1", "4U1"}},
        {{"U12", "V1"}, {"U12", "V1"}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(SortedPins(c.Names), c.Sorted) << c.Names.join(u' ').toStdString();
    // The table uses only results greater than zero, so equality needs a check of its own.
    EXPECT_EQ(TConnectionSort::CompareTerminalPins("U1", "U1"), 0);
}

TEST_F(ConnectionOrderTest, TerminalRowsOrderByNamePinPositionAndPage)
{
    // The page numbers run against the page indexes, and as plain text "10" would come before "9".
    // Only a comparison by number puts the second page first.
    D.Page(0)->SetPageNumber("10");
    D.Page(1)->SetPageNumber("9");
    TGdrSymbol* onTen = Symbol(st_Terminal, 2, "-X1", 0);
    TGdrSymbol* onNine = Symbol(st_Terminal, 2, "-X1", 1);
    TGdrSymbol* other = Symbol(st_Terminal, 2, "-X2", 0);
    TConnectionSort sort;
    // Both rows have the same name, pin index and position, which leaves the page number to decide
    // between them.
    TTermData* ten = sort.InsertTermData(td_OutConn, D.Page(0), {}, false, Conn(onTen, 0), onTen);
    TTermData* nine =
        sort.InsertTermData(td_OutConn, D.Page(1), {}, false, Conn(onNine, 0), onNine);
    sort.SortTerminals(tt_PinFunction);
    EXPECT_EQ(sort.DataType, tt_PinFunction);
    EXPECT_EQ(sort.Row(0), nine);
    EXPECT_EQ(sort.Row(1), ten);

    // A row of an inner connection only is compared through it, first or second.
    TTermData* innerOnly =
        sort.InsertTermData(td_InConn, D.Page(0), {}, false, Conn(other, 1), other);
    // The comparison is called in both directions, since a sort needs the sign to turn when the
    // rows change places: -X2 is after -X1, and -X1 before -X2.
    EXPECT_EQ(TConnectionSort::TerminalSort(innerOnly, ten), 1);
    EXPECT_EQ(TConnectionSort::TerminalSort(ten, innerOnly), -1);
    // This row belongs to no list. It is filled with the same inner pin as innerOnly, so two
    // different row objects must still compare as equal.
    TTermData self;
    self.UpdateTermData(td_InConn, D.Page(0), {}, false, false, Conn(other, 1), other);
    EXPECT_EQ(TConnectionSort::TerminalSort(&self, innerOnly), 0);
    // A row without a terminal is equal to anything.
    TTermData empty;
    EXPECT_EQ(TConnectionSort::TerminalSort(&empty, ten), 0);
    EXPECT_EQ(TConnectionSort::TerminalSort(ten, &empty), 0);
}

TEST_F(ConnectionOrderTest, ScreenCoresComeLast)
{
    TGdrSymbol* cable = Symbol(st_Cable, 4, "-W1");
    Conn(cable, 0)->SetCableScreen(true);
    Conn(cable, 2)->SetCableScreen(true);
    TConnectionSort sort;
    // The insertion order breaks both rules at once: a screen core comes first, and pin index 3
    // stands before 1. The sort must give 1, 3 and then the screens 0 and 2.
    for (int pin : {0, 3, 1, 2})
        sort.InsertCableData(cd_Cable, D.Page(0), {}, false, Conn(cable, pin), cable);
    sort.SortCables(cd_Cable);
    // The cast is unchecked and holds because this list is filled through InsertCableData alone.
    const auto core = [&](int I) {
        return static_cast<TCableData*>(sort.Row(I))->Cable()->Connection();
    };
    EXPECT_EQ(core(0), Conn(cable, 1));
    EXPECT_EQ(core(1), Conn(cable, 3));
    // For the last two rows only the screen flag is checked here, not which of the two cores comes
    // first.
    EXPECT_TRUE(core(2)->CableScreen());
    EXPECT_TRUE(core(3)->CableScreen());
    // CableSortTo treats two screens of a cable as equal and puts a screen after a plain core,
    // whereas CableSort still tells the two screens apart.
    EXPECT_EQ(TConnectionSort::CableSortTo(sort.Row(2), sort.Row(3)), 0);
    EXPECT_EQ(TConnectionSort::CableSortTo(sort.Row(2), sort.Row(0)), 1);
    EXPECT_NE(TConnectionSort::CableSort(sort.Row(2), sort.Row(3)), 0);

    // The to-component order by the cores' far ends; an older project's order 7 is the cable
    // order.
    TGdrSymbol* k = Symbol(st_Normal, 2, "-K1");
    TGdrSymbol* a = Symbol(st_Normal, 2, "-A1");
    // Row 0 is now pin index 1 and gets -K1 as its far end; row 1 is pin index 3 and gets -A1.
    // Sorting by far end must therefore swap them, and order 7 must swap them back.
    static_cast<TCableData*>(sort.Row(0))
        ->UpdateCableData(cd_ToComp, D.Page(0), {}, false, Conn(k, 0), k);
    static_cast<TCableData*>(sort.Row(1))
        ->UpdateCableData(cd_ToComp, D.Page(0), {}, false, Conn(a, 0), a);
    sort.SortCables(cd_ToComp);
    EXPECT_EQ(core(0), Conn(cable, 3));
    sort.SortCables(7);
    EXPECT_EQ(core(0), Conn(cable, 1));
}

TEST_F(ConnectionOrderTest, CableReductionsAndCounts)
{
    TGdrSymbol* w1 = Symbol(st_Cable, 4, "-W1");
    TGdrSymbol* w2 = Symbol(st_Cable, 4, "-W2");
    TGdrSymbol* k = Symbol(st_Normal, 2, "-K1");
    TConnectionSort sort;
    // Adds one core that counts itself as one used wire. The two flags decide which ends it has,
    // and GetFirstWires later chooses by the number of ends that are missing.
    const auto add = [&](TGdrSymbol* ACable, int APin, Integer ACount, bool AFrom, bool ATo) {
        TCableData* row =
            sort.InsertCableData(cd_Cable, D.Page(0), {}, false, Conn(ACable, APin), ACable);
        row->WireCount = ACount;
        row->UsedWires = 1;
        if (AFrom)
            row->UpdateCableData(cd_FromComp, D.Page(0), {}, false, Conn(k, 0), k);
        if (ATo)
            row->UpdateCableData(cd_ToComp, D.Page(0), {}, false, Conn(k, 1), k);
        return row;
    };
    // The -W2 row is put between those of -W1, so the rows of one cable are not neighbours until
    // SymbolSortCables has run.
    add(w1, 0, 3, true, false);
    add(w2, 0, 7, false, false); // apart: keeps its values
    add(w1, 1, 3, false, false);
    add(w1, 2, 5, true, true);
    add(w1, 3, 3, true, true);
    // The grouping has to come before the counting: the loop below takes rows 0 to 3 to be -W1 and
    // row 4 to be -W2.
    sort.SymbolSortCables();
    ASSERT_EQ(static_cast<TCableData*>(sort.Row(4))->Cable()->Symbol(), w2);
    sort.GetWireCounts();
    for (int i = 0; i < 4; ++i) {
        // The rows of -W1 carry the counts 3, 3, 5 and 3, and each gets the largest, 5. The used
        // wires are added up instead: 1 + 1 + 1 + 1 = 4.
        EXPECT_EQ(static_cast<TCableData*>(sort.Row(i))->WireCount, 5) << i;
        EXPECT_EQ(static_cast<TCableData*>(sort.Row(i))->UsedWires, 4) << i;
    }
    EXPECT_EQ(static_cast<TCableData*>(sort.Row(4))->WireCount, 7);
    EXPECT_EQ(static_cast<TCableData*>(sort.Row(4))->UsedWires, 1);

    // One row per cable: the first with the fewest missing ends (1, 2, 0, 0: the third).
    TCableData* kept = static_cast<TCableData*>(sort.Row(2));
    sort.GetFirstWires();
    sort.RemoveNotListed();
    ASSERT_EQ(sort.Count(), 2);
    EXPECT_EQ(sort.Row(0), kept);

    // CountName changes its argument: from index 0 it counts one row of that name and leaves the
    // index on the row after it. An index past the end gives 0 and stays as it was.
    int index = 0;
    EXPECT_EQ(sort.CountName(index), 1);
    EXPECT_EQ(index, 1);
    index = 5;
    EXPECT_EQ(sort.CountName(index), 0);
    EXPECT_EQ(index, 5);
    // Only rows 0 and 1 are left, so index 9 lies outside the list; setting it must not disturb
    // row 1. Reading index -1 gives 0.
    sort.SetSeparationCount(1, 3);
    sort.SetSeparationCount(9, 3);
    EXPECT_EQ(sort.GetSeparationCount(1), 3);
    EXPECT_EQ(sort.GetSeparationCount(-1), 0);
    TStringList names;
    names.Add("-W2");
    sort.KeepOnly(&names);
    ASSERT_EQ(sort.Count(), 1);
    EXPECT_EQ(sort.Row(0)->StringFullName(), "-W2");
}

TEST_F(ConnectionOrderTest, FirstNamesAndJumperPositions)
{
    TGdrSymbol* x1 = Symbol(st_Terminal, 2, "-X1");
    TGdrSymbol* x2 = Symbol(st_Terminal, 2, "-X2");
    TConnectionSort sort;
    std::vector<TTermData*> rows;
    // The name -X1 stands in rows 0, 1 and 3 with -X2 between them, which separates a direct
    // repeat from a later return of the name.
    for (TGdrSymbol* t : {x1, x1, x2, x1})
        rows.push_back(sort.InsertTermData(td_OutConn, D.Page(0), {}, false, Conn(t, 0), t));
    // Link 4 joins rows 0, 1 and 3, so row 0 becomes the first, row 3 the last, and row 1 in
    // between keeps jp_None.
    rows[0]->ExtJumperLink = 4;
    rows[1]->ExtJumperLink = 4;
    rows[3]->ExtJumperLink = 4;
    rows[1]->InJumperLink = 4; // the number is handled already
    rows[2]->InJumperLink = 9; // a link of one row
    sort.PellamTermListResolveJumperLinkPos();
    EXPECT_EQ(rows[0]->ExtJumperLinkPos, jp_First);
    EXPECT_EQ(rows[1]->ExtJumperLinkPos, jp_None);
    EXPECT_EQ(rows[3]->ExtJumperLinkPos, jp_last);
    EXPECT_EQ(rows[1]->InJumperLinkPos, jp_None);
    // A link found in one row only ends there, so it is marked as last and not as first.
    EXPECT_EQ(rows[2]->InJumperLinkPos, jp_last);

    // Only a row whose name equals that of the row before it is taken off the list. Row 3 stays,
    // although row 0 has the same name.
    sort.GetFirstNames();
    EXPECT_FALSE(rows[0]->NoList());
    EXPECT_TRUE(rows[1]->NoList());
    EXPECT_FALSE(rows[2]->NoList());
    EXPECT_FALSE(rows[3]->NoList());
    sort.RemoveNotListed();
    EXPECT_EQ(sort.Count(), 3);
    EXPECT_EQ(sort.Row(1), rows[2]);
    sort.SetAllNotListed();
    sort.RemoveNotListed();
    EXPECT_EQ(sort.Count(), 0);
}

// The terminal sort reads names and pins once into keys; it puts the rows exactly where the
// row comparison TerminalSort puts them: natural names and pins, motor terminals (whose rule
// makes cycles with other names), shared and multiple pins, own pin names, missing sides.
TEST_F(ConnectionOrderTest, TheKeyedTerminalSortGivesTheOrderOfTheRowComparison)
{
    // The fixed seed gives the same rows in each run, so a failing round can be repeated.
    QRandomGenerator random(815);
    const QStringList names = {"-X1", "-X10", "-X9", "-X1", "", "X", "-X01"};
    const QStringList pins = {"U1", "V1", "N1", "O1", "W2", "2U1", "1", "10", "9", "1,2", "", "PE"};
    const auto pin = [&] { return pins[random.bounded(int(pins.size()))]; };
    std::vector<TGdrSymbol*> terminals;
    // Seven names over fourteen terminals on alternating pages put each entry of the list on both
    // pages: terminals 0 and 7 share "-X1" on page indexes 0 and 1. With only three values for
    // each coordinate, positions coincide often and the later criteria get their turn.
    for (int i = 0; i < 14; ++i) {
        TGdrSymbol* t = Symbol(st_Terminal, 3, names[i % names.size()], i % 2,
                               {random.bounded(3) * 10000, random.bounded(3) * 10000, 0});
        for (int c = 0; c < 3; ++c)
            Conn(t, c)->PinTexts()->SetPinName(pin());
        t->SetMainGroupIndex(random.bounded(2));
        terminals.push_back(t);
    }
    for (int round = 0; round < 40; ++round) {
        TConnectionSort sort;
        for (int r = 0; r < 60; ++r) {
            TGdrSymbol* t = terminals[size_t(random.bounded(int(terminals.size())))];
            // Kind 1 makes an inner row, kind 3 one without a connection, and kind 4 now and then
            // one without a symbol. Kind 0 may get its inner side as well further down.
            const int kind = random.bounded(5);
            TConnection* conn = kind == 3 ? nullptr : Conn(t, random.bounded(3));
            auto* row = sort.InsertTermData(
                kind == 1 ? td_InConn : td_OutConn, D.Page(random.bounded(2)), pin(),
                random.bounded(3) == 0, conn, kind == 4 && r % 7 == 0 ? nullptr : t);
            if (row && random.bounded(2))
                row->OutMultNetNo = random.bounded(3);
            if (row && random.bounded(3) == 0)
                row->InMultNetNo = random.bounded(3);
            if (row && kind == 0 && random.bounded(2))
                row->UpdateTermData(td_InConn, D.Page(0), pin(), false, random.bounded(2) == 1,
                                    Conn(t, random.bounded(3)), t);
        }
        // Both sorts must start from the same sequence. Where the comparison runs in cycles or
        // finds rows equal, the result depends on the starting order, and a different start could
        // give a different list without any error.
        const std::vector<void*> unsorted(sort.List(), sort.List() + sort.Count());
        sort.SortTerminals(tt_PinName);
        const std::vector<void*> keyed(sort.List(), sort.List() + sort.Count());
        // Writes the saved pointers back into the list's own storage. The number of rows has not
        // changed, so the copy fits exactly.
        std::copy(unsorted.begin(), unsorted.end(), sort.List());
        sort.SetOnSort(&TConnectionSort::TerminalSort);
        sort.Sort();
        EXPECT_EQ(std::vector<void*>(sort.List(), sort.List() + sort.Count()), keyed)
            << "round " << round;
    }
}

// The orders contradict themselves on some rows (a row without connection sorts before every
// other); the sort stays inside the list and keeps every row.
TEST_F(ConnectionOrderTest, SortingRandomRowsKeepsThemAll)
{
    QRandomGenerator random(4711);
    std::vector<TGdrSymbol*> terminals;
    std::vector<TGdrSymbol*> cables;
    for (int i = 0; i < 6; ++i) {
        // Each of the three names occurs on both pages, for example -X0 for i = 0 and i = 3.
        TGdrSymbol* t = Symbol(st_Terminal, 3, QStringLiteral("-X%1").arg(i % 3), i % 2,
                               {random.bounded(5) * 10000, random.bounded(5) * 10000, 0});
        Conn(t, random.bounded(3))->PinTexts()->SetPinName(i % 2 ? "U1" : "1,2");
        terminals.push_back(t);
        TGdrSymbol* c = Symbol(st_Cable, 3, QStringLiteral("-W%1").arg(i % 2), i % 2);
        Conn(c, random.bounded(3))->SetCableScreen(true);
        cables.push_back(c);
    }
    for (int round = 0; round < 20; ++round) {
        TConnectionSort sort;
        for (int r = 0; r < 40; ++r) {
            TGdrSymbol* t = terminals[size_t(random.bounded(6))];
            const int kind = random.bounded(4);
            const int pin = random.bounded(3);
            TConnection* conn = kind == 3 ? nullptr : Conn(t, pin);
            auto* row = sort.InsertTermData(kind == 1 ? td_InConn : td_OutConn,
                                            D.Page(random.bounded(2)), "1", random.bounded(2), conn,
                                            kind == 2 && r % 5 == 0 ? nullptr : t);
            if (row && random.bounded(2))
                row->OutMultNetNo = random.bounded(3);
            if (row && kind == 0 && random.bounded(2))
                row->UpdateTermData(td_InConn, D.Page(0), {}, false, false, Conn(t, 2), t);
        }
        const auto before = Rows(sort);
        sort.SortTerminals(tt_PinName);
        EXPECT_EQ(Rows(sort), before);

        TConnectionSort cableSort;
        for (int r = 0; r < 40; ++r) {
            TGdrSymbol* c = cables[size_t(random.bounded(6))];
            // On average one row in six has no connection, the kind of row whose comparisons
            // contradict each other.
            TCableData* row = cableSort.InsertCableData(
                cd_Cable, D.Page(0), {}, false,
                random.bounded(6) ? Conn(c, random.bounded(3)) : nullptr, c);
            if (random.bounded(2)) {
                TGdrSymbol* t = terminals[size_t(random.bounded(6))];
                row->UpdateCableData(cd_ToComp, D.Page(0), {}, false, Conn(t, 0), t);
            }
        }
        const auto cablesBefore = Rows(cableSort);
        // Each order starts from the result of the one before, so the rows must survive all three
        // in succession.
        for (int order : {0, 2, 5}) {
            cableSort.SortCables(order);
            EXPECT_EQ(Rows(cableSort), cablesBefore);
        }
    }
}
