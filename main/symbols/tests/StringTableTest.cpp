#include "symbols/StringTable.h"

#include "designations/ProjectCallbacks.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QStringList Row(const TStringListArray& T, int ARow)
{
    QStringList R{T.Strings(ARow)};
    for (int C = 1; C < T.ColumnCount(); ++C)
        R << T.IndexColNameFindValue(ARow, T.GetColumn(C));
    return R;
}

} // namespace

TEST(StringTable, NamesAddValueBuildsColumnsAndRows)
{
    TStringListArray T;
    EXPECT_EQ(T.NamesAddValue("K1", "Art", "A1", true), 0);
    EXPECT_EQ(T.ColumnCount(), 1);
    EXPECT_EQ(T.GetColumn(0), "Art");
    EXPECT_EQ(Row(T, 0), QStringList{"K1"}) << "the value of the key column is the key";
    EXPECT_EQ(T.NamesAddValue("k1", "Price", "10", false), 0) << "keys ignore case";
    EXPECT_EQ(T.NamesFindValue("K1", "price"), "10");
    // Overwrite decides over a stored value, never over a blank one.
    T.NamesAddValue("K1", "Price", "20", false);
    EXPECT_EQ(T.NamesFindValue("K1", "Price"), "10");
    T.NamesAddValue("K1", "Price", "20", true);
    EXPECT_EQ(T.NamesFindValue("K1", "Price"), "20");
    EXPECT_EQ(T.NamesAddValue("K2", "ART", "x", true), 1) << "the key column: the row only";
    EXPECT_EQ(Row(T, 1), (QStringList{"K2", ""}));
    // Missing rows and columns read empty; the key column reads the name searched.
    EXPECT_EQ(T.NamesFindValue("K9", "Price"), "");
    EXPECT_EQ(T.NamesFindValue("K1", "Nothing"), "");
    EXPECT_EQ(T.NamesFindValue("K9", "Art"), "K9");
    EXPECT_EQ(T.NamesUpdateValue("K9", "Price", "1", true), -1);
    EXPECT_EQ(T.NamesUpdateValue("K2", "Price", "5", false), 1);
    EXPECT_EQ(T.NamesFindValue("K2", "Price"), "5");
    EXPECT_EQ(T.NamesUpdateValue("K2", "Art", "5", false), -1);

    EXPECT_FALSE(T.DeleteAt(-1));
    EXPECT_EQ(T.Count(), 2);
    EXPECT_TRUE(T.DeleteAt(0));
    EXPECT_EQ(T.NamesFindValue("K2", "Price"), "5") << "found after the rows moved";
    EXPECT_EQ(T.RowOf("K1"), -1);

    EXPECT_EQ(T.SetFieldValue("Price", "7"), -1) << "no current row";
    T.SetDataIndex(0);
    EXPECT_EQ(T.SetFieldValue("Price", "7"), 1);
    EXPECT_LT(T.SetFieldValue("Missing", "7"), 0);
    EXPECT_EQ(T.NamesFindValue("K2", "Price"), "7");
}

TEST(StringTable, ColumnsAndRowData)
{
    TStringListArray T;
    T.SetColumns("Name;\"Art; No\";Price");
    ASSERT_EQ(T.ColumnCount(), 3);
    EXPECT_EQ(T.GetColumn(1), "Art; No");
    T.AddRowData("K1;A;3");
    T.AddRowData("K2;A"); // too few fields
    ASSERT_EQ(T.Count(), 1);
    T.SetColumn(4, "Extra");
    EXPECT_EQ(T.GetColumn(3), "");
    EXPECT_EQ(Row(T, 0), (QStringList{"K1", "A", "3", "", ""}));
    TStringList Col;
    T.GetColumnData(2, &Col);
    EXPECT_EQ(Col.Count(), 1);
    EXPECT_EQ(Col.Strings(0), "3");
    T.IndexRowAddValue(0, "New", "n");
    EXPECT_EQ(T.GetIndexRowValue(0, "new"), "n");
}

TEST(StringTable, LoadsTextAndSpreadsheetFiles)
{
    QTemporaryDir Dir;
    const QString Text = Dir.filePath("data.txt");
    {
        QFile F(Text);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("K1;A;3\nK2;;B\n\n");
    }
    TStringListArray T;
    ASSERT_TRUE(T.LoadFromFile(Text));
    EXPECT_EQ(T.ColumnCount(), 3);
    EXPECT_EQ(T.GetColumn(2), "2");
    ASSERT_EQ(T.Count(), 2);
    EXPECT_EQ(Row(T, 1), (QStringList{"K2", "", "B"}));

    // Spreadsheets go through the list-file layer (also .xlsx); blank rows are skipped.
    QString Asked;
    SetListFileProcs(
        [&Asked](const String& AName, TListRows& ARows, QChar) {
            Asked = AName;
            ARows = {{"X1", "7"}, {"", " "}, {"X2", "8", "9"}};
            return true;
        },
        [](const String&, const TListRows&, QChar, bool) {});
    TStringListArray S;
    EXPECT_TRUE(S.LoadFromFile(Dir.filePath("parts.XlSx")));
    EXPECT_TRUE(Asked.endsWith("parts.XlSx"));
    ASSERT_EQ(S.Count(), 2);
    EXPECT_EQ(Row(S, 1), (QStringList{"X2", "8", "9"}));
    EXPECT_EQ(Row(S, 0), (QStringList{"X1", "7", ""}));

    // A file that cannot be read: false, the error names it.
    QString Shown;
    SetErrorMessageProc([&Shown](const String& AText) { Shown = AText; });
    EXPECT_FALSE(T.LoadFromFile(Dir.filePath("missing.txt")));
    EXPECT_TRUE(Shown.contains("missing.txt"));
    EXPECT_EQ(T.ColumnCount(), 0);
    SetErrorMessageProc(nullptr);
    SetListFileProcs(nullptr, nullptr);
}
