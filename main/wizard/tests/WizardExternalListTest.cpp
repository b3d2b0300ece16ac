// The external list of articles: workbooks made and read back by python3-openpyxl and xlwt.

#include "wizard/WizardExternalList.h"
#include "model/tests/ModelTestSettings.h"
#include "platform/rtl/Exceptions.h"
#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Each test makes its workbook with Python in a temporary folder, loads and changes it through
// TExternalList, and reads the saved file with Python again. Cell types and sheets the list does
// not show can be checked that way.
class WizardExternalList : public ::testing::Test {
protected:
    // Runs a script with the folder as d; its last output line is a JSON object.
    QJsonObject Python(const QByteArray& AScript)
    {
        QProcess python;
        python.start(
            "/usr/bin/python3",
            {"-c", "import json,os,sys\nd=sys.argv[1]\n" + QString::fromUtf8(AScript), Dir.Path()});
        EXPECT_TRUE(python.waitForFinished(mrltest::WaitLimitMs));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        // The whole output is parsed, not just its end, so a script prints a single JSON object.
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }
    // Info first, the list sheet active: an article column (header as given), a count, a code
    // of leading zeros and a column of one odd text.
    String MakeWorkbook(const char* AArticleHeader = "ARTNO")
    {
        // The active index counts from zero, so 1 selects Parts and leaves Info as a sheet that
        // loading must not pick. CODE and MIX are written as strings and QTY as numbers, which the
        // checks of types after saving rely on.
        Python(QByteArray("import openpyxl\nwb=openpyxl.Workbook()\ninfo=wb.active\n"
                          "info.title='Info'\ninfo['A1']='keep me'\ninfo['B2']=3.25\n"
                          "ws=wb.create_sheet('Parts')\n"
                          "ws.append(['") +
               AArticleHeader +
               "','QTY','CODE','MIX'])\n"
               "ws.append(['A-1',10,'007','10'])\nws.append(['A-2',None,'008','9a'])\n"
               "ws.append(['A-3',9,'009',None])\nws.append(['A-4',12,'010','x'])\n"
               "wb.active=1\nwb.save(os.path.join(d,'list.xlsx'))\nprint('{}')");
        return Dir.File("list.xlsx");
    }

    modeltest::TEnglishTexts Texts;
    mrltest::TempDir Dir;
};

TEST_F(WizardExternalList, TheActiveSheetIsLoadedWithItsHeader)
{
    TExternalList list;
    list.Load(MakeWorkbook("artNo"));
    // The index counts sheets from zero in workbook order; Info is 0.
    EXPECT_EQ(list.ActiveSheet(), 1);
    EXPECT_EQ(list.Captions(), (QStringList{"artNo", "QTY", "CODE", "MIX"}));
    // The header line is not counted, so row 0 of the list is row 2 of the sheet.
    ASSERT_EQ(list.RowCount(), 4);
    EXPECT_EQ(list.Cell(0, 1), QStringLiteral("10"));
    // An empty cell loads as an empty text, and does not stop the column from being numeric below.
    EXPECT_EQ(list.Cell(1, 1), String());
    // The load's check is exact, writing back finds the column in any case.
    EXPECT_FALSE(list.HasExactColumn(QStringLiteral("ARTNO")));
    // The caption artNo differs from ARTNO in case only: the exact test refuses it while the
    // search finds it as column 0.
    EXPECT_EQ(list.FindColumn(QStringLiteral("ARTNO")), 0);
    // 10, blank, 9, 12 sort as numbers; a code of leading zeros too; 10 and 9a as texts.
    EXPECT_TRUE(list.IsNumericColumn(1));
    EXPECT_TRUE(list.IsNumericColumn(2));
    // The single 9a is enough to make the whole column sort as text.
    EXPECT_FALSE(list.IsNumericColumn(3));

    list.SetChecked(0, true);
    list.SetChecked(2, true);
    EXPECT_EQ(list.CheckedValues(0), (QStringList{"A-1", "A-3"}));
    String shared;
    // The ticked rows hold 10 and 9, so nothing is shared and the output text is left empty.
    EXPECT_FALSE(list.SharedCheckedValue(1, shared));
    EXPECT_TRUE(shared.isEmpty());
    list.SetChecked(0, false);
    list.SetChecked(3, true);
    // Rows 2 and 3 are ticked now and hold 9 and 12. Changing the 12 to 9 makes the value common,
    // and shows that the comparison uses edited cells, not the loaded ones.
    list.SetCell(3, 1, QStringLiteral("9"));
    EXPECT_TRUE(list.SharedCheckedValue(1, shared));
    EXPECT_EQ(shared, QStringLiteral("9"));
}

TEST_F(WizardExternalList, WrittenBackTheWorkbookKeepsItsSheetsAndNumbers)
{
    const String source = MakeWorkbook();
    const QByteArray original = Dir.Read("list.xlsx");
    TExternalList list;
    list.Load(source);
    list.SetChecked(0, true);
    list.SetChecked(3, true);
    // The new column gets index 4 after the four loaded ones, which is column 5 when Python reads
    // the sheet.
    const int refid = list.AddColumn(QStringLiteral("REFID"));
    // An article that is not in the list is passed over: no row is added for it and the others are
    // still written.
    list.WriteToArticles({"A-1", "A-4", "NOT-THERE"}, 0, refid, QStringLiteral("K"));
    // Replaces the 12 of A-4, which is list row 3 and therefore cell B5 in the saved sheet.
    list.WriteToArticles({"A-4"}, 0, 1, QStringLiteral("15"));
    EXPECT_TRUE(list.Modified());

    const String copy = Dir.File("copy.xlsx");
    list.Save(copy);
    EXPECT_FALSE(list.Modified());
    // Saving under another name must leave the loaded file as it was, byte for byte.
    EXPECT_EQ(Dir.Read("list.xlsx"), original);
    // Row 3 is left out of the type check because its quantity is empty. The 15 was handed over as
    // text and has to come back as a number, while 007 has to stay a text or its zeros would be
    // lost.
    const QJsonObject r = Python(
        "import openpyxl\nwb=openpyxl.load_workbook(os.path.join(d,'copy.xlsx'))\n"
        "ws=wb['Parts']\ninfo=wb['Info']\n"
        "print(json.dumps({'sheets':wb.sheetnames,'info':[info['A1'].value,info['B2'].value],"
        "'qty':[type(ws.cell(r,2).value).__name__ for r in (2,4,5)],'a5':ws['B5'].value,"
        "'code':ws['C2'].value,'refid':[ws.cell(r,5).value for r in range(1,6)]}))");
    EXPECT_EQ(r["sheets"].toVariant().toStringList(), (QStringList{"Info", "Parts"}));
    EXPECT_EQ(r["info"].toArray(), (QJsonArray{"keep me", 3.25}));
    EXPECT_EQ(r["qty"].toVariant().toStringList(), (QStringList{"int", "int", "int"}));
    EXPECT_EQ(r["a5"].toInt(), 15);
    EXPECT_EQ(r["code"].toString(), "007");
    // The header is written too, and rows that got no value read back as empty cells, not as empty
    // texts.
    EXPECT_EQ(r["refid"].toArray(), (QJsonArray{"REFID", "K", QJsonValue(), QJsonValue(), "K"}));

    // Saved under its own name the workbook is replaced in place.
    list.SetCell(1, 2, QStringLiteral("099"));
    list.Save(source);
    // List row 1 and column 2 are cell C3. B2 still being the number 10 shows that replacing the
    // file did not turn untouched cells into text.
    EXPECT_EQ(Python("import openpyxl\nws=openpyxl.load_workbook(os.path.join(d,'list.xlsx'))"
                     "['Parts']\nprint(json.dumps({'c':ws['C3'].value,'b2':ws['B2'].value}))"),
              (QJsonObject{{"c", "099"}, {"b2", 10}}));
}

TEST_F(WizardExternalList, AFailedSaveLeavesTheTargetAndRefusals)
{
    TExternalList list;
    list.Load(MakeWorkbook());
    Dir.Write("target.xlsx", "old bytes");
    // The source is gone: nothing can be copied, the target stays as it was.
    ASSERT_TRUE(QFile::rename(Dir.File("list.xlsx"), Dir.File("moved.xlsx")));
    // Saving needs the loaded file on disk, not just the cells in memory, so with the source
    // renamed it has to throw.
    EXPECT_THROW(list.Save(Dir.File("target.xlsx")), Exception);
    EXPECT_EQ(Dir.Read("target.xlsx"), QByteArray("old bytes"));
    // The two files are the moved source and the old target. Hidden files are counted as well, so
    // a temporary file left behind by the failed save would make it three.
    EXPECT_EQ(QDir(Dir.Path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    Dir.Write("space.xlw", "anything");
    TExternalList other;
    // Caught by hand because the message is checked too: it has to name the refused file.
    try {
        other.Load(Dir.File("space.xlw"));
        ADD_FAILURE() << "a workspace file was loaded";
    } catch (const Exception& E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("space.xlw")));
    }
    Dir.Write("broken.xlsx", "no workbook");
    EXPECT_THROW(other.Load(Dir.File("broken.xlsx")), Exception);
    // The old extension is recognised in capitals and replaced, while a name that already ends in
    // .xlsx is returned unchanged.
    EXPECT_EQ(TExternalList::SaveName(QStringLiteral("/x/list.XLS")),
              QStringLiteral("/x/list.xlsx"));
    EXPECT_EQ(TExternalList::SaveName(QStringLiteral("/x/list.xlsx")),
              QStringLiteral("/x/list.xlsx"));
}

TEST_F(WizardExternalList, ABinaryWorkbookIsWrittenAsOpenXmlBesideIt)
{
    // xlwt writes the older binary format. The second sheet is there to see whether sheets that
    // were not loaded survive the change of format.
    Python("import xlwt\nwb=xlwt.Workbook()\ns=wb.add_sheet('Parts')\n"
           "for r,row in enumerate([['ARTNO','QTY'],['B-1',4],['B-2',5]]):\n"
           "  for c,v in enumerate(row): s.write(r,c,v)\n"
           "wb.add_sheet('Notes').write(0,0,'note')\n"
           "wb.save(os.path.join(d,'old.xls'))\nprint('{}')");
    const String source = Dir.File("old.xls");
    const QByteArray original = Dir.Read("old.xls");
    TExternalList list;
    list.Load(source);
    EXPECT_EQ(list.RowCount(), 2);
    const String target = TExternalList::SaveName(source);
    // A name ending in .xls is refused even for the file just loaded, so callers have to pass the
    // name through SaveName first.
    EXPECT_THROW(list.Save(source), Exception);
    list.SetCell(0, 1, QStringLiteral("7"));
    list.Save(target);
    EXPECT_EQ(Dir.Read("old.xls"), original);
    // The edited 5 would be B3; B2 held 4 and now holds 7, again as a number and not as text.
    EXPECT_EQ(Python("import openpyxl\nwb=openpyxl.load_workbook(os.path.join(d,'old.xlsx'))\n"
                     "print(json.dumps({'s':wb.sheetnames,'q':wb['Parts']['B2'].value,"
                     "'n':wb['Notes']['A1'].value}))"),
              (QJsonObject{{"s", QJsonArray{"Parts", "Notes"}}, {"q", 7}, {"n", "note"}}));
}

} // namespace
