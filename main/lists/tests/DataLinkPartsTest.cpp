/*
 * Checks quantities, prices, descriptions and names of component list rows against a small table
 * held in the project itself. The fixture installs a factory for the database object, fills the
 * table and assigns a role to each column; tests then add rows with Row and read cells with Value.
 * Reading is not free of side effects: the price getters add to a running total in Sort, so the
 * order of Value calls matters.
 */
#include "ComponentListFixture.h"
#include "foundation/DataBaseFieldTypes.h"
#include "library/DatabaseData.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

#include <gtest/gtest.h>

namespace {

// A project whose own database table knows prices, discounts, package sizes and pin names, and a
// component list over it.
class DataLinkPartsTest : public liststest::TComponentListFixture {
protected:
    DataLinkPartsTest()
    {
        // The factory is set for the whole process, not for one drawing, so the destructor takes
        // it back and later tests do not inherit it.
        SetDatabaseDataFactory([](TObject* ADrawing) -> std::unique_ptr<TObject> {
            return std::make_unique<TDatabaseData>(dynamic_cast<TDrawing*>(ADrawing));
        });
        MakeList();
        auto* Db = dynamic_cast<TDatabaseData*>(D->DatabaseData());
        Db->SetColumnsText("ARTNO;PRICE1;DISC1;PACK;PINS;DESCR");
        QStringList Roles;
        // Roles are matched to columns by position, so this order must follow the column text
        // above. They are stored one higher than the constant, hence Kind + 1.
        for (int Kind : {dfArt, dfPrice1, dfDiscount1, dfPackUnit, dfPinName, dfDescription})
            Roles << QString::number(Kind + 1);
        Db->SetAssignedFieldsText(Roles.join(u';'));
        // Values belong to columns by position, so empty ones keep their semicolons: in the BOX5
        // row the 5 lands in PACK and the text in DESCR.
        for (const char* Values : {"BOX5;;;5;;Box of five", "P10;10.50 EUR;;;;",
                                   "HALF;10.00 EUR;0.5;;;", "MOST;10.00 EUR;0,8;;;", "JMP;;;;#4;"})
            Db->AddRowData(Values);
    }
    ~DataLinkPartsTest() override { SetDatabaseDataFactory(nullptr); }
};

} // namespace

TEST_F(DataLinkPartsTest, QuantitiesByPackage)
{
    const int Seven = Row("K1", "BOX5", 7);
    const int None = Row("K2", "BOX5", 0);
    // With a pack size of 5, quantity 7 gives 2 packs or 1.40. Option 4 does nothing without
    // option 1, quantity 0 shows a dash, and row 99 lies outside the list and stays empty.
    const struct {
        int Row;
        Byte Options;
        const char* Expected;
    } Cases[] = {{Seven, 0, "7"}, {Seven, 1, "2"}, {Seven, 2, "1.40"}, {Seven, 1 | 4, "2 (7)"},
                 {Seven, 4, "7"}, {None, 0, "-"},  {None, 1, "-"},     {99, 0, ""}};
    for (const auto& C : Cases)
        EXPECT_EQ(Value(69, C.Row, C.Options), C.Expected) << C.Row << " " << int(C.Options);
    EXPECT_EQ(Value(60, Seven, 0, "DESCR"), "Box of five");
    EXPECT_EQ(Value(88, Seven, 0), "Box of five");
    EXPECT_EQ(Value(60, Seven, 0, "NOSUCH"), "");
}

// The description of a part: the database's, and without one the title of the row's symbol, as
// the page's and the file's description columns show it alike.
TEST_F(DataLinkPartsTest, TheDescriptionIsTheDatabasesOrTheSymbolsTitle)
{
    std::vector<std::unique_ptr<TGdrSymbol>> Symbols;
    const auto SymbolRow = [&](const char* AArticle) {
        auto* Type = new TGdrLibType(QStringLiteral("C:\\S\\K3.SYM"));
        Type->SetTitle(QStringLiteral("Main contacts"));
        Symbols.push_back(std::make_unique<TGdrSymbol>(Type, true, false));
        Symbols.back()->SymbolTexts()->SetArticle(QString::fromLatin1(AArticle));
        Sort->InsertCompData(Page, false, Symbols.back().get(), 0, 1, false);
        Sort->SetItemCount(Sort->Count());
        return Sort->Count() - 1;
    };
    EXPECT_EQ(Value(88, SymbolRow("BOX5"), 0), "Box of five");
    EXPECT_EQ(Value(88, SymbolRow("P10"), 0), "Main contacts") << "no description in the table";
    EXPECT_EQ(Value(88, SymbolRow(""), 0), "Main contacts") << "no article";
    EXPECT_EQ(Value(88, Row("K1", "UNKNOWN", 1), 0), "") << "no symbol, no article known";
    // The symbols are local and die before the fixture's list, which was filled from them. The
    // list therefore goes first, after the drawing has let go of its pointer to it.
    D->CompSort = nullptr;
    Sort.reset();
}

TEST_F(DataLinkPartsTest, JumperLinksCountByThePinNameDivisor)
{
    TGdrLine Jumper(0, ls_Solid, 0, 0, 0);
    Jumper.PartLineSwitch(D->DefTexts(), 1);
    ASSERT_TRUE(Jumper.LineTexts());
    Jumper.LineTexts()->SetArticle("JMP");
    Jumper.SetJumperLink(true);
    Sort->InsertCompData(Page, false, &Jumper, 0, 12, true);
    ASSERT_TRUE(Sort->Items(0)->IsJumperLink());
    // The row counts 12 links and the pin name entry of JMP is #4, so 12 / 4 = 3 is shown.
    EXPECT_EQ(Value(69, 0, 0), "3");
    EXPECT_EQ(Value(90, 0, 0), "3");
    D->CompSort = nullptr;
    Sort.reset();
}

TEST_F(DataLinkPartsTest, PricesTimesQuantityInComponentListsOnly)
{
    const int Three = Row("K1", "P10", 3);
    // Reading code 71 also adds the row's 3 x 10.50 = 31.50 to the total, which code 75 then
    // shows.
    EXPECT_EQ(Value(71, Three, 0), "31.50 EUR");
    EXPECT_DOUBLE_EQ(Sort->TotalPrice1(), 31.5);
    EXPECT_EQ(Value(75, Three, 0), "31.50");

    // The total is cleared because the reading above is still in it. In a part list code 71 shows
    // the single price and adds nothing; code 73 multiplies and adds.
    Sort->SetTotalPrice1(0);
    Sort->SetPartList(true);
    EXPECT_EQ(Value(71, Three, 0), "10.50 EUR");
    EXPECT_DOUBLE_EQ(Sort->TotalPrice1(), 0);
    EXPECT_EQ(Value(73, Three, 0), "31.50 EUR") << "the part price times the quantity";
    EXPECT_DOUBLE_EQ(Sort->TotalPrice1(), 31.5);
}

TEST_F(DataLinkPartsTest, TheTotalWaitsForTheLastRow)
{
    const int First = Row("K1", "P10", 1);
    const int Last = Row("K2", "P10", 2);
    // Called only for its effect on the total. Code 75 stays empty until the last row's price has
    // been read too: 10.50 + 21.00 = 31.50.
    Value(71, First, 0);
    EXPECT_EQ(Value(75, Last, 0), "");
    Value(71, Last, 0);
    EXPECT_EQ(Value(75, Last, 0), "31.50");
}

TEST_F(DataLinkPartsTest, EachRowShowsItsOwnDiscount)
{
    const int Half = Row("K1", "HALF", 1);
    const int Most = Row("K2", "MOST", 1);
    // In reverse order: the last article looked up must not lend its discount.
    EXPECT_EQ(Value(71, Most, 1), "8.00 EUR");
    EXPECT_EQ(Value(71, Half, 1), "5.00 EUR");
    EXPECT_EQ(Value(71, Most, 1), "8.00 EUR");
    EXPECT_EQ(Value(71, Most, 0), "10.00 EUR") << "without option 1 no discount";
}

TEST_F(DataLinkPartsTest, NameWithAQuantityOtherThanOne)
{
    const int Row25 = Row("K1", "P10", 2.5);
    EXPECT_EQ(Value(61, Row25, 0), "K1");
    // Option 1 appends the quantity with two decimals, but leaves it out when it is exactly 1.
    EXPECT_EQ(Value(61, Row25, 1), "K1 (2.50)");
    const int One = Row("K2", "P10", 1);
    EXPECT_EQ(Value(61, One, 1), "K2");
}
