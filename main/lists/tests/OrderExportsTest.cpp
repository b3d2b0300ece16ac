// Order files for wholesalers and the calculation export, record by record.

#include "ListPagesFixture.h"

#include "designations/ProjectCallbacks.h"
#include "foundation/CodePage.h"
#include "foundation/ProgramState.h"
#include "lists/OrderExports.h"
#include "platform/rtl/SysUtils.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>

using liststest::ListPagesTest;

namespace {

// Error messages raised by the export are caught in Messages rather than shown, so a test can
// count them and look into their text.
class OrderFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handler holds this fixture's address, so TearDown has to take it out again before
        // the fixture is gone.
        SetErrorMessageProc([this](const String& AText) { Messages << AText; });
    }
    void TearDown() override { SetErrorMessageProc(nullptr); }
    QStringList Lines(const String& AText) const
    {
        // Splitting "A\r\nB\r\n" gives "A", "B" and an empty rest. The rest is taken off and
        // checked, so the list that comes back has one entry for each record.
        QStringList lines = AText.split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.takeLast(), QString()); // every record ends with CR LF
        return lines;
    }
    modeltest::TEnglishTexts Texts;
    mrltest::TempDir Dir;
    QStringList Messages;
};

TEST_F(OrderFiles, RecordsOfBothKinds)
{
    // The amount is multiplied by the order's number and written in hundredths with seven digits:
    // 1.5 x 3 = 4.5 becomes 0000450, and 0.5 x 3 = 1.5 becomes 0000150. The article is filled with
    // zeros on the left to 13 places.
    const std::vector<TOrderLine> lines = {{"12345", 1.5}, {"ABCDEFGHIJK", 0.5}};
    TOrderChoices lp{TOrderKind::LP, QStringLiteral("Plant 7"), 3, QString()};
    QStringList refused;
    EXPECT_EQ(Lines(FormatOrderFile(lp, lines, refused)),
              QStringList({"RPlant 7                       ", "E0000000012345", "A+0000450",
                           "E00ABCDEFGHIJK", "A+0000150"}));
    // The solar kind writes whole amounts, and a half goes to the even neighbour: 4.5 gives 4, but
    // 1.5 gives 2. The account appears twice, whole in record 120 and as its first two characters
    // in record 122.
    TOrderChoices solar{TOrderKind::Solar, QStringLiteral("Order"), 3, QStringLiteral("ABCDEFG")};
    // 1.5 x 3 = 4.5 goes to the even 4.
    EXPECT_EQ(Lines(FormatOrderFile(solar, lines, refused)),
              QStringList({"00000750", "100Order                   ", "120ABCDEFG", "122AB",
                           "30012345     ", "3044", "300ABCDEFGHIJK  ", "3042"}));
    EXPECT_TRUE(refused.isEmpty());
    // Without parts only the heading records.
    EXPECT_EQ(Lines(FormatOrderFile(solar, {}, refused)).size(), 4);
    // The other kind has a single heading record, the one starting with R.
    EXPECT_EQ(Lines(FormatOrderFile(lp, {}, refused)).size(), 1);
}

TEST_F(OrderFiles, FieldsThatWouldBeCutRefuseTheExport)
{
    // Two lines are just too long for their fields: an article of 14 characters against 13 places,
    // and 100000, which is 10000000 in hundredths and so has eight digits against seven.
    const std::vector<TOrderLine> lines = {{"OK1", 1}, {"ARTICLE-14-CHR", 1}, {"BIG", 100000}};
    TOrderChoices lp{TOrderKind::LP, QStringLiteral("R"), 1, QString()};
    QStringList refused;
    // One bad line empties the whole result, although OK1 would fit. The check still runs to the
    // end, so the list of refused lines is complete; the number in brackets is the amount in
    // hundredths.
    EXPECT_TRUE(FormatOrderFile(lp, lines, refused).isEmpty());
    EXPECT_EQ(refused, QStringList({"ARTICLE-14-CHR (100)", "BIG (10000000)"}));
    const QString file = Dir.File(QStringLiteral("p.LPH"));
    EXPECT_FALSE(WriteOrderFile(file, lp, lines));
    EXPECT_FALSE(QFile::exists(file));
    // Both refused lines share one message.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("BIG (10000000)")));
}

TEST_F(OrderFiles, ChoicesAreCheckedBeforeWriting)
{
    const QString file = Dir.File(QStringLiteral("p.DAT"));
    // Six characters are too few for the account; the same order passes further down with seven.
    TOrderChoices solar{TOrderKind::Solar, QStringLiteral("T"), 1, QStringLiteral("123456")};
    EXPECT_FALSE(WriteOrderFile(file, solar, {}));
    solar.Account = QStringLiteral("1234567");
    // 999 is the highest number accepted. Each refused write adds one message and leaves no file
    // behind.
    solar.Number = 1000;
    EXPECT_FALSE(WriteOrderFile(file, solar, {}));
    EXPECT_EQ(Messages.size(), 2);
    EXPECT_FALSE(QFile::exists(file));
    solar.Number = 999;
    ASSERT_TRUE(WriteOrderFile(file, solar, {{"A", 1}}));
    EXPECT_EQ(Dir.Read(QStringLiteral("p.DAT")),
              "00000750\r\n100T                       \r\n1201234567\r\n12212\r\n"
              "300A         \r\n304999\r\n");
    // A path that cannot be opened is reported the same way as a bad choice: false and one more
    // message.
    EXPECT_FALSE(WriteOrderFile(Dir.File(QStringLiteral("no/such/p.DAT")), solar, {}));
    EXPECT_EQ(Messages.size(), 3);
    // The name comes from the project file, the folder from the first path, and the extension from
    // the kind of order.
    EXPECT_EQ(
        OrderFileName(TOrderKind::LP, QStringLiteral("/lists"), QStringLiteral("/p/Plant.kvn")),
        "/lists/Plant.LPH");
}

TEST(CalculationTexts, CaseNumbersAndListIds)
{
    // The case number is the first four characters of the file's base name, or all of it when it
    // is shorter.
    EXPECT_EQ(CalculationCaseNumber(QStringLiteral("/p/Project.kvn")), "Proj");
    EXPECT_EQ(CalculationCaseNumber(QStringLiteral("/p/ab.kvn")), "ab");
    // One or two digits are filled to two and put after "01"; three digits get a single zero in
    // front, and four stand as they are.
    EXPECT_EQ(CalculationListId(7), "0107");
    EXPECT_EQ(CalculationListId(42), "0142");
    EXPECT_EQ(CalculationListId(123), "0123");
    EXPECT_EQ(CalculationListId(1234), "1234");
}

class CalculationExport : public ListPagesTest {
protected:
    CalculationExport()
    {
        SetErrorMessageProc([this](const String& AText) { Messages << AText; });
    }
    ~CalculationExport() override
    {
        // The handler points into this object and the separator is a global setting, so both are
        // put back here, even when an assertion has ended the test early.
        SetErrorMessageProc(nullptr);
        FormatSettings().DecimalSeparator = OldSeparator;
    }
    // Read while the fixture is being built, before a test body can set another separator.
    QChar OldSeparator = FormatSettings().DecimalSeparator;
    mrltest::TempDir Dir;
    QStringList Messages;
};

TEST_F(CalculationExport, PartsListsBecomeSectionsOfTheFile)
{
    // Two of the three symbols share an article, so the file must hold two lines, with the amounts
    // 2,00 and 1,00. The quote in the article name tests the doubling of quotes.
    AddPartsPage({"-K1", "-K2", "-K3"}, {"ART\"1", "ART\"1", "ART2"});
    TDocPage* first = AddListPage(pf_Part, 5, {63, 69});
    first->SetTitle(QStringLiteral("A title of forty characters, cut at 35."));
    dynamic_cast<TPartMaster*>(first->MasterData())->SetDatabase(QStringLiteral("main"));
    // This page gets no title, so its text falls back to fixed words followed by the page number.
    TDocPage* second = AddListPage(pf_Part, 5, {63, 69});
    const std::vector<TCalculationList> lists = FindCalculationLists(*Window);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].Id, "0101");
    EXPECT_EQ(lists[0].Database, "m");
    EXPECT_EQ(lists[0].Text, "A title of forty characters, cut at");
    EXPECT_EQ(lists[1].Id, "0102");
    EXPECT_EQ(lists[1].Text, "Stykliste fra side " + second->PageNumber());

    // With a decimal comma the amount holds the same character that separates the values, so
    // "1,00" is only readable because it is quoted.
    FormatSettings().DecimalSeparator = u',';
    const QString file = Dir.File(QStringLiteral("Proj.STL"));
    // Just the first of the two lists found is handed over, and the file must hold no section for
    // the other.
    ASSERT_TRUE(WriteCalculationFile(*Window, file, QStringLiteral("Proj"),
                                     QStringLiteral("Case \"7\""), {lists[0]}));
    EXPECT_EQ(CodePageToString(Dir.Read(QStringLiteral("Proj.STL")), 0).toStdString(),
              "[Sag]\r\n\"Proj\",\"Case \"\"7\"\"\"\r\n\r\n[Stykliste]\r\n"
              "\"0101\",\"m\",\"A title of forty characters, cut at\"\r\n[Linier]\r\n"
              "\"ART2\",\"1,00\",\"\"\r\n\"ART\"\"1\",\"2,00\",\"\"\r\n");
    EXPECT_TRUE(Messages.isEmpty());

    // Without parts lists only the case.
    ASSERT_TRUE(WriteCalculationFile(*Window, file, QStringLiteral("P"), QStringLiteral("T"), {}));
    // The second write replaces the longer file completely; nothing of the old sections stays
    // behind it.
    EXPECT_EQ(Dir.Read(QStringLiteral("Proj.STL")), "[Sag]\r\n\"P\",\"T\"\r\n");
}

} // namespace
