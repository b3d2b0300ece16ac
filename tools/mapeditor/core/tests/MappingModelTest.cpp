// The list pages' receivers with their marks, and the value pages' rows.

#include "tools/mapeditor/core/ListMapping.h"
#include "tools/mapeditor/core/OneToOneMapping.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using mapeditor::TListMapping;
using mapeditor::TMapRows;
using mapeditor::TOneToOneMapping;
using TEndEdit = TOneToOneMapping::TEndEdit;

// The drawing names K1, PE and X9 have the rows 0, 1 and 2, which the tests pass as row numbers.
// Notified counts the calls of OnModified.
class ListPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        List.SetReceivers(
            {QStringLiteral("RELAY"), QStringLiteral("SWITCH"), QStringLiteral("WIRE NUMBER")},
            {QStringLiteral("Relay"), QStringLiteral("Switch"), QStringLiteral("Wire number|x")});
        List.SetFromItems({QStringLiteral("K1"), QStringLiteral("PE"), QStringLiteral("X9")});
        // The handler is attached last, so that filling the lists in SetUp is not counted and
        // Notified starts at 0 in every test.
        List.OnModified = [this] { ++Notified; };
    }
    TListMapping List;
    int Notified = 0;
    static constexpr int Relay = 0, Switch = 1;
};

TEST_F(ListPage, DropMarksAndDeleteUnmarks)
{
    EXPECT_TRUE(List.DropFromDrawing({1}, Relay));
    EXPECT_EQ(List.Items(Relay), QStringList{QStringLiteral("PE")});
    EXPECT_TRUE(List.Marked(1));
    EXPECT_FALSE(List.Marked(0));
    EXPECT_EQ(Notified, 1);

    EXPECT_FALSE(List.DropFromDrawing({1}, Relay)) << "a marked name is mapped already";
    // A name belongs to one receiver at most. While PE is mapped to Relay, dropping it on Switch
    // changes nothing, returns false and sends no notification.
    EXPECT_FALSE(List.DropFromDrawing({1}, Switch));
    EXPECT_EQ(Notified, 1);
    EXPECT_TRUE(List.Items(Switch).isEmpty());

    EXPECT_TRUE(List.MoveToDrawing(Relay, {0}));
    EXPECT_TRUE(List.Items(Relay).isEmpty());
    EXPECT_FALSE(List.Marked(1));
    EXPECT_EQ(List.FromItems().size(), 3) << "a drawing name is not added twice";
}

// Names are compared without regard to case and only up to the bar, so "k1|Coil" marks both "K1"
// and "K1|Other prompt". The comparison covers the whole name: "K" is not marked by "K1".
TEST_F(ListPage, CaseAndPromptsDoNotMatterForTheMark)
{
    List.SetItems(Relay, {QStringLiteral("k1|Coil")});
    List.SetFromItems(
        {QStringLiteral("K1"), QStringLiteral("K1|Other prompt"), QStringLiteral("K")});
    EXPECT_TRUE(List.Marked(0));
    EXPECT_TRUE(List.Marked(1));
    EXPECT_FALSE(List.Marked(2));
    EXPECT_EQ(List.FindReceiver(QStringLiteral("K1")), Relay);
}

TEST_F(ListPage, UserDefinedNamesAndTheirRefusal)
{
    // An empty answer means there was no objection. An empty name gets the same answer but adds
    // nothing, so Switch still holds one item.
    EXPECT_EQ(List.AddUserDefined(Switch, QStringLiteral("Xyz")), String());
    EXPECT_EQ(List.Items(Switch), QStringList{QStringLiteral("Xyz")});
    EXPECT_EQ(List.AddUserDefined(Switch, String()), String());
    EXPECT_EQ(List.Items(Switch).size(), 1);

    List.DropFromDrawing({1}, Relay);
    // The name is refused although case and prompt differ from the mapped PE. The message quotes
    // it as typed but without the prompt, and names the receiver that already has it.
    const String Refusal = List.AddUserDefined(Switch, QStringLiteral("pe|Earth"));
    EXPECT_TRUE(Refusal.startsWith(QStringLiteral("\"pe\""))) << Refusal.toStdString();
    EXPECT_TRUE(Refusal.endsWith(QStringLiteral("is already mapped to RELAY")))
        << Refusal.toStdString();

    // Deleted, a typed name joins the drawing list.
    List.MoveToDrawing(Switch, {0});
    EXPECT_EQ(List.FromItems().last(), QStringLiteral("Xyz"));
    EXPECT_FALSE(List.Marked(int(List.FromItems().size()) - 1));
}

TEST_F(ListPage, MovingBetweenReceiversKeepsTheMark)
{
    List.DropFromDrawing({0, 2}, Relay);
    // Row 0 of Relay is X9 here, although K1 was the first of the two dropped rows. Moving row 0
    // therefore takes X9 to Switch and leaves K1 behind.
    EXPECT_TRUE(List.MoveBetween(Relay, {0}, Switch));
    EXPECT_EQ(List.Items(Switch), QStringList{QStringLiteral("X9")});
    EXPECT_EQ(List.Items(Relay), QStringList{QStringLiteral("K1")});
    EXPECT_TRUE(List.Marked(2));
}

// Names and captions belong together by position, so two names with a single caption cannot be
// matched and the call throws.
TEST(ListPageSetup, UnequalNamesAndCaptionsAreRefused)
{
    TListMapping L;
    EXPECT_THROW(L.SetReceivers({QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("a")}),
                 std::exception);
}

class ValuePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        Page.OnModified = [this] { ++Notified; };
    }
    TOneToOneMapping Page;
    int Notified = 0;
    // Answers the question EndEditRow asks about an incomplete row: false gives the edit up, true
    // returns to the editor.
    static bool Cancel() { return false; }
};

TEST_F(ValuePage, AnIncompleteNewRowCancelledIsDroppedAnOldOneKept)
{
    bool Existed = false;
    Page.Add(QStringLiteral("0"), QStringLiteral("5"), Existed);
    const int New = Page.AddEmptyRow();
    EXPECT_EQ(New, 1);
    int Asked = 0;
    EXPECT_EQ(
        Page.EndEditRow(New, String(), QStringLiteral("7"), false, [&] { return ++Asked, false; }),
        TEndEdit::Cancelled);
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(Page.Strings(), (TMapRows{{QStringLiteral("0"), QStringLiteral("5")}}));

    // Giving up on an existing row does not remove it. The pair 0 and 5 stays, and the typed 7 is
    // thrown away.
    EXPECT_EQ(Page.EndEditRow(0, String(), QStringLiteral("7"), false, Cancel),
              TEndEdit::Cancelled);
    EXPECT_EQ(Page.Strings(), (TMapRows{{QStringLiteral("0"), QStringLiteral("5")}}));

    EXPECT_EQ(Page.EndEditRow(0, QStringLiteral("0"), String(), false, [] { return true; }),
              TEndEdit::BackToEditor);
    // A complete row is stored without the question, so the refusing callback has no effect.
    EXPECT_EQ(Page.EndEditRow(0, QStringLiteral("1"), QStringLiteral("6"), false, Cancel),
              TEndEdit::Stored);
    EXPECT_EQ(Page.Strings(), (TMapRows{{QStringLiteral("1"), QStringLiteral("6")}}));
}

// Import and export keep separate rows. Strings shows those of the current mode, while
// MappingsImport and MappingsExport reach their own set in either mode.
TEST_F(ValuePage, ModesKeepTheirRows)
{
    bool Existed = false;
    Page.Add(QStringLiteral("3"), QStringLiteral("1|Red"), Existed);
    Page.SetImport(false);
    EXPECT_TRUE(Page.Strings().empty());
    Page.Add(QStringLiteral("9"), QStringLiteral("2|Green"), Existed);
    Page.SetImport(true);
    EXPECT_EQ(Page.Strings(), (TMapRows{{QStringLiteral("3"), QStringLiteral("1|Red")}}));
    EXPECT_EQ(Page.MappingsExport(), (TMapRows{{QStringLiteral("9"), QStringLiteral("2|Green")}}));
    Page.SetImport(false);
    EXPECT_EQ(Page.MappingsImport(), (TMapRows{{QStringLiteral("3"), QStringLiteral("1|Red")}}));
}

TEST_F(ValuePage, TheDrawingListOpensItsRowAndRemovingUnmarks)
{
    Page.SetFromItems({QStringLiteral("0"), QStringLiteral("FRAME")});
    bool Existed = false;
    Page.Add(QStringLiteral("0"), QStringLiteral("5"), Existed);
    Page.UpdateDimming();
    EXPECT_TRUE(Page.Marked(0));
    // A drawing name that already has a row gives that row's number instead of a second row. FRAME
    // has none, so row 1 is added with an empty right side.
    EXPECT_EQ(Page.AddFromList(0), 0) << "the existing row 0 | 5";
    EXPECT_EQ(Page.AddFromList(1), 1);
    EXPECT_EQ(Page.Grid()[1], (mapeditor::TMapRow{QStringLiteral("FRAME"), String()}));
    EXPECT_TRUE(Page.Marked(1));

    Page.RemoveRow(0);
    EXPECT_FALSE(Page.Marked(0));
    // After the removal FRAME has moved up to row 0. Adding it again finds that row and reports it
    // through Existed.
    EXPECT_EQ(Page.Add(QStringLiteral("FRAME"), QStringLiteral("2"), Existed), 0);
    EXPECT_TRUE(Existed);
    Page.RemoveRow(0);
    EXPECT_TRUE(Page.Strings().empty());
    EXPECT_EQ(Page.RowCount(), 1) << "the grid keeps one empty row";
    EXPECT_GT(Notified, 0);
}

} // namespace
