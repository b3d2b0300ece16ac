/*
 * Exports a small tree view to CSV, fixed-width text and a workbook, and reads the results back
 * with Python, so the files are judged by another reader than the code that wrote them. The file
 * extension selects the form. The fixture holds the view and a temporary folder; tests change the
 * selection or the texts before saving.
 */
#include "lists/gui/XPrinter.h"

#include "foundation/Language.h"
#include "lists/ExcelIO.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"
#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Three items, one value holding the separator and one empty.
class ListViewExportTest : public ::testing::Test {
protected:
    ListViewExportTest()
    {
        View.setColumnCount(3);
        View.setHeaderLabels(
            {QStringLiteral("Tag"), QStringLiteral("Description"), QStringLiteral("Qty")});
        // Lets two items be selected together, which the test of the partial export needs.
        View.setSelectionMode(QAbstractItemView::ExtendedSelection);
        // An item created with the view as parent is appended to it and owned by it, so nothing
        // here deletes the items.
        new QTreeWidgetItem(
            &View, {QStringLiteral("-K1"), QStringLiteral("Relay, 24 V"), QStringLiteral("1")});
        new QTreeWidgetItem(&View, {QStringLiteral("-K2"), QString(), QStringLiteral("2")});
        new QTreeWidgetItem(
            &View, {QStringLiteral("-X10"), QStringLiteral("Terminal"), QStringLiteral("10")});
    }

    // The rows of the file as Python's csv module reads them with a comma.
    QStringList CsvRows(const QString& AFile)
    {
        // The bar between the values makes an empty one visible as two bars in a row. Opening with
        // newline='' leaves the line ends to the csv module.
        return QString::fromUtf8(
                   mrltest::RunPython(
                       QStringLiteral(
                           "import csv, sys\n"
                           "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                           "    for row in csv.reader(f):\n"
                           "        print('|'.join(row))\n"),
                       {AFile}))
            .split(u'\n', Qt::SkipEmptyParts);
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    QTreeWidget View;
    mrltest::TempDir Dir;
};

} // namespace

TEST_F(ListViewExportTest, CsvQuotesWhereNeededAndWritesTheSelectionOfMoreThanOneItem)
{
    const QString File = Dir.File(QStringLiteral("list.csv"));
    View.topLevelItem(1)->setSelected(true);
    // One selected item: every row.
    SaveListViewToFile(&View, File);
    EXPECT_EQ(CsvRows(File), (QStringList{"Tag|Description|Qty", "-K1|Relay, 24 V|1", "-K2||2",
                                          "-X10|Terminal|10"}));
    // The bytes are checked too, because the csv reader removes the quotes. The value with a comma
    // is quoted, and an empty value is written as a pair of quotes.
    const QByteArray Bytes = Dir.Read(QStringLiteral("list.csv"));
    EXPECT_TRUE(Bytes.contains("-K1,\"Relay, 24 V\",1\r\n")) << Bytes.toStdString();
    EXPECT_TRUE(Bytes.contains("-K2,\"\",2\r\n")) << Bytes.toStdString();

    // Item 1 is still selected, so this makes two: now only the selected rows follow the header,
    // and -K1 is left out.
    View.topLevelItem(2)->setSelected(true);
    SaveListViewToFile(&View, File);
    EXPECT_EQ(CsvRows(File), (QStringList{"Tag|Description|Qty", "-K2||2", "-X10|Terminal|10"}));
}

TEST_F(ListViewExportTest, FixedWidthColumnsAreOneWiderThanTheirLongestText)
{
    // Each column is its longest text plus one: "-X10" gives 5, the caption "Description" gives 12
    // and "1 in a box" gives 11, which adds up to lines of 28 characters.
    View.topLevelItem(0)->setText(1, QStringLiteral("Relay 24 V"));
    View.topLevelItem(0)->setText(2, QStringLiteral("1 in a box")); // 10 under a caption of 3
    SaveListViewToFile(&View, Dir.File(QStringLiteral("list.txt")));
    // Python cuts the columns at 5 + 12 + 11 characters and finds every value again.
    const QString Cut = QString::fromUtf8(mrltest::RunPython(
        QStringLiteral(
            "import sys\n"
            "data = open(sys.argv[1], 'rb').read()\n"
            "assert data.endswith(b'\\r\\n')\n"
            "for line in data.decode('cp1252').split('\\r\\n')[:-1]:\n"
            "    assert len(line) == 28, repr(line)\n"
            "    print('|'.join(v.strip() for v in (line[:5], line[5:17], line[17:])))\n"),
        {Dir.File(QStringLiteral("list.txt"))}));
    // Stripping the padding must give back the values. A failed assert in the script ends it
    // early, so the missing lines fail this comparison.
    EXPECT_EQ(Cut.split(u'\n', Qt::SkipEmptyParts),
              (QStringList{"Tag|Description|Qty", "-K1|Relay 24 V|1 in a box", "-K2||2",
                           "-X10|Terminal|10"}));
}

TEST_F(ListViewExportTest, AWorkbookStaysOpenAndAFailedWriteNamesTheFile)
{
    QStringList Opened;
    // Records the file in place of opening it in a program. It is removed right after the save,
    // since it refers to a local list.
    SetListFileOpener([&](const String& AFile) {
        Opened << AFile;
        return true;
    });
    // The extension is in capitals, so the choice of the workbook form must not depend on case.
    const QString Book = Dir.File(QStringLiteral("list.XLSX"));
    SaveListViewToFile(&View, Book);
    SetListFileOpener({});
    EXPECT_EQ(Opened, QStringList{Book});
    const mrltest::TOpenpyxlBook Read = mrltest::ReadWithOpenpyxl(Book);
    ASSERT_EQ(Read.Sheets.size(), 1u);
    const auto Values = mrltest::OpenpyxlValues(Read.Sheets[0]);
    // One header row and three items; the last row is at index 3.
    ASSERT_EQ(Values.size(), 4u);
    EXPECT_EQ(Values[0], (std::vector<QString>{"Tag", "Description", "Qty"}));
    EXPECT_EQ(Values[3], (std::vector<QString>{"-X10", "Terminal", "10"}));
    // Type "s" marks a string cell: the quantity 10 is stored as text, not as a number.
    EXPECT_EQ(Read.Sheets[0].Rows[3][2].Type, QStringLiteral("s")) << "values are text";

    // A folder in the way of each form: one error box naming the file, nothing raised.
    for (const char* Name : {"busy.csv", "busy.txt", "busy.xlsx"}) {
        // A folder with the file's name makes the write fail in the same way for each form.
        const QString File = Dir.File(QString::fromLatin1(Name));
        QDir().mkpath(File);
        // A new answerer for each round, so the count of questions starts at zero and shows one
        // box per failure.
        TScriptedAnswerer Answers;
        Answers.ThenMessage(1);
        SaveListViewToFile(&View, File);
        ASSERT_EQ(Answers.Asked().size(), 1u) << Name;
        EXPECT_TRUE(Answers.Asked()[0].Text.contains(File))
            << Answers.Asked()[0].Text.toStdString();
        EXPECT_EQ(Answers.Pending(), 0);
    }
}
