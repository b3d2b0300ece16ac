// Find and replace over a dataset: directions, the fresh-search rule, the not-found handler's
// restart, replacing every occurrence, replace-all stopped by its handler.

#include "DBTestSupport.h"

#include "database/library/core/DBDataset.h"
#include "database/library/core/DBSearch.h"

#include <gtest/gtest.h>

namespace {

// Every test starts on a new database, with Rec bound to the open table P and to field index 1,
// the Name column. Ids 1 and 4 hold "relay" and ids 1 and 3 hold "ab", in mixed case; the expected
// hits follow from these rows.
class DBSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        Conn = Folder.NewDatabase(
            "s.sqlite",
            {"CREATE TABLE P (Id INTEGER PRIMARY KEY, Name TEXT(20), Num INTEGER)",
             "INSERT INTO P VALUES (1, 'Relay ab', 1)", "INSERT INTO P VALUES (2, 'Fuse', 2)",
             "INSERT INTO P VALUES (3, 'Ab ab', 3)", "INSERT INTO P VALUES (4, 'relay', 4)",
             "CREATE TABLE E (Name TEXT(20))"});
        Table = std::make_unique<TmrlTable>(Conn.get());
        Table->SetTableName("P");
        Table->Open();
        Rec.Datasource = Table.get();
        Rec.SetFieldIndex(1);
    }
    int Current() { return Table->FieldByName("Id")->AsInteger(); }
    // A failed assertion leaves just this helper, so the test itself runs on.
    void GoTo(int Id) { ASSERT_TRUE(Table->Locate("Id", {Id}, 0)); }
    // Declared in order of dependence: the table is destroyed before its connection, and the
    // connection before the folder with its file.
    TDBTestFolder Folder;
    std::unique_ptr<TmrlDBConnection> Conn;
    std::unique_ptr<TmrlTable> Table;
    TDBSearchReplaceRec Rec;
};

TEST_F(DBSearch, EmptyTextAnswersFalseWithoutEvents)
{
    int events = 0;
    Rec.OnFindNext = [&](TDBSearchReplaceRec*) { ++events; };
    Rec.OnNotFound = [&](TDBSearchReplaceRec*, bool&) { ++events; };
    EXPECT_FALSE(Rec.FindNext());
    EXPECT_EQ(events, 0);
}

TEST_F(DBSearch, DirectionsAndTheFreshSearch)
{
    // sdirAll starts at the first record whatever is current; the hits go on from there.
    Rec.FindText = "relay";
    GoTo(3);
    ASSERT_TRUE(Rec.FindNext());
    EXPECT_EQ(Current(), 1);
    ASSERT_TRUE(Rec.FindNext());
    EXPECT_EQ(Current(), 4);
    // Nothing more and no handler: the record the search started on stays current.
    EXPECT_FALSE(Rec.FindNext());
    EXPECT_EQ(Current(), 4);

    // A fresh forward search finds the current record itself, the next one moves on.
    Rec.SearchDir = sdirForward;
    // First asks for a fresh search, in which the current record is a candidate too.
    Rec.First = true;
    Rec.FindText = "ab";
    GoTo(3);
    ASSERT_TRUE(Rec.FindNext());
    EXPECT_EQ(Current(), 3);
    // A record counts as one hit: the second "ab" of "Ab ab" is not offered again, and "relay" in
    // record 4 holds none.
    EXPECT_FALSE(Rec.FindNext());
    EXPECT_EQ(Current(), 3);

    // Backward from the first record finds nothing unless the handler continues from the last.
    Rec.SearchDir = sdirBack;
    Rec.First = false;
    Table->First();
    EXPECT_FALSE(Rec.FindNext());
    EXPECT_EQ(Current(), 1);
    int asked = 0;
    // Agrees on the first call and declines later ones. The search restarts at record 4, which has
    // no "ab", and stops at 3, so one question is enough.
    Rec.OnNotFound = [&](TDBSearchReplaceRec*, bool& Continue) { Continue = ++asked == 1; };
    Table->First();
    ASSERT_TRUE(Rec.FindNext());
    EXPECT_EQ(Current(), 3);
    EXPECT_EQ(asked, 1);
}

TEST_F(DBSearch, CaseAndWholeField)
{
    // Hit is the Id expected, 0 for no hit. "Relay" with both options fails because record 1 holds
    // more text and record 4 differs in case.
    struct {
        const char* Text;
        bool Case, Whole;
        int Hit;
    } cases[] = {{"RELAY", false, false, 1},
                 {"relay", true, false, 4},
                 {"relay", false, true, 4},
                 {"Relay", true, true, 0},
                 {"ab AB", false, true, 3}};
    for (const auto& c : cases) {
        Rec.FindText = c.Text;
        Rec.CaseCheck = c.Case;
        Rec.WholeField = c.Whole;
        // Set for each case, so that it starts at the first record and not at the hit of the case
        // before.
        Rec.SearchDir = sdirAll;
        Rec.First = true;
        EXPECT_EQ(Rec.FindNext(), c.Hit != 0) << c.Text;
        if (c.Hit) {
            EXPECT_EQ(Current(), c.Hit) << c.Text;
        }
    }
}

TEST_F(DBSearch, NotFoundHandlerOnAnEmptyDataset)
{
    TmrlTable empty(Conn.get());
    empty.SetTableName("E");
    empty.Open();
    Rec.Datasource = &empty;
    Rec.SetFieldIndex(0);
    Rec.FindText = "x";
    int asked = 0;
    // Each yes restarts the search, which fails again on no records; the third answer is no and
    // ends it.
    Rec.OnNotFound = [&](TDBSearchReplaceRec*, bool& Continue) { Continue = ++asked < 3; };
    EXPECT_FALSE(Rec.FindNext());
    EXPECT_EQ(asked, 3);
}

TEST_F(DBSearch, ReplaceChangesEveryOccurrenceAndMovesOn)
{
    Rec.FindText = "ab";
    Rec.ReplaceText = "x";
    GoTo(3);
    Rec.SearchDir = sdirForward;
    ASSERT_TRUE(Rec.FindNext());
    // Both occurrences in "Ab ab" change whatever their case; with WholeField the whole value
    // gives way to one "x".
    EXPECT_EQ(Rec.NewText(), "x x");
    Rec.WholeField = true;
    EXPECT_EQ(Rec.NewText(), "x");
    Rec.WholeField = false;
    Rec.Replace();
    EXPECT_EQ(FirstValue(*Conn, "SELECT Name FROM P WHERE Id = 3").toString(), "x x");
    // Record 3 no longer matches and record 4 has no "ab"; record 1 does, but a forward search
    // does not wrap.
    EXPECT_FALSE(Rec.ReplaceFindNext());
}

TEST_F(DBSearch, ReplaceAllStopsWhenTheHandlerSaysSo)
{
    Rec.FindText = "a";
    Rec.ReplaceText = "#";
    int asked = 0;
    Rec.BeforeReplace = [&](TDBSearchReplaceRec* Sender, const String&, const String&,
                            bool& CanReplace) {
        // Record 1 is changed, "Fuse" has no "a", so the second question is about record 3.
        // CanReplace refuses that record and ReplaceAllContinue ends the run.
        if (++asked == 2) {
            CanReplace = false;
            Sender->ReplaceAllContinue = false;
        }
    };
    Rec.ReplaceAll();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(FirstValue(*Conn, "SELECT Name FROM P WHERE Id = 1").toString(), "Rel#y #b");
    EXPECT_EQ(FirstValue(*Conn, "SELECT Name FROM P WHERE Id = 3").toString(), "Ab ab");

    asked = 0;
    Rec.BeforeReplace = nullptr;
    Rec.First = true;
    Rec.ReplaceAll();
    // LIKE ignores ASCII case in SQLite by default, so a count of 0 covers the capital in "Ab ab"
    // as well.
    EXPECT_EQ(FirstValue(*Conn, "SELECT COUNT(*) FROM P WHERE Name LIKE '%a%'").toInt(), 0);
}

} // namespace
