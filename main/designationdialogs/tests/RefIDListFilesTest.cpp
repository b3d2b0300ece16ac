// Designation lists through the real list-file layer: workbooks read back by openpyxl and written
// by it, the import preview driven as a user would, and the merge into the project.

#include "designationdialogs/RefIDListFiles.h"
#include "designationdialogs/RefIDImportPreview.h"

#include "designations/ReferenceIDs.h"
#include "document/Drawing.h"
#include "foundation/Language.h"
#include "lists/ExcelIO.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "platform/rtl/SysUtils.h"
#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"

#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using mrltest::OpenpyxlValues;
using mrltest::ReadWithOpenpyxl;
using mrltest::RunPython;

// Each test queues its answers in the order the dialogs will appear (chooser, then preview or
// message) and then calls the import or export, which uses them up. The outcome is read back from
// the store, the file and the drawing's saved flag.
class RefIDListFilesTest : public testing::Test {
protected:
    RefIDListFilesTest()
    {
        // Records the path in place of opening the file, and reports success. The lambda holds
        // this, so it must not outlive the fixture.
        SetListFileOpener([this](const String& AFile) {
            Opened << AFile;
            return true;
        });
    }
    // Takes the opener out again, since it would otherwise point to a destroyed fixture.
    ~RefIDListFilesTest() override { SetListFileOpener({}); }

    // Looked up through Drawing on each call, so it follows when a test swaps in another drawing.
    TReferenceIDs& Store() { return *Drawing->ReferenceIDs(); }
    // ID and description of each designation of an aspect, in list order.
    QStringList Rows(TAspectKind A)
    {
        QStringList R;
        // An aspect without a list gives no rows. An empty description still leaves the bar, as in
        // "-K3|".
        if (const TReferenceIDList* L = Store().List(A))
            for (int I = 0; I < L->Count(); ++I)
                R << L->StringIDs(I) + u'|' + L->StringDiscrs(I);
        return R;
    }
    // The next file chooser answers AFile (empty: cancelled).
    void ChooseFile(const QString& AFile)
    {
        // The path is captured by value because the callback runs after ChooseFile has returned.
        Answerer.Then(TDialogKind::Form, AFile.isEmpty() ? 0 : 1, [AFile](TDialogRequest& R) {
            auto* D = qobject_cast<QFileDialog*>(R.Form);
            ASSERT_NE(D, nullptr);
            D->selectFile(AFile);
        });
    }
    // The next preview: AFill looks at it and may remove rows; AResult closes it.
    void Preview(int AResult, std::function<void(TRefIDImportPreview&)> AFill = {})
    {
        Answerer.Then(TDialogKind::Form, AResult, [AFill](TDialogRequest& R) {
            auto* P = qobject_cast<TRefIDImportPreview*>(R.Form);
            ASSERT_NE(P, nullptr);
            // AFill may be left out, and calling an empty std::function would throw.
            if (AFill)
                AFill(*P);
        });
    }
    static QStringList Column(const QTreeWidget* AList, int AColumn)
    {
        QStringList R;
        for (int I = 0; I < AList->topLevelItemCount(); ++I)
            R << AList->topLevelItem(I)->text(AColumn);
        return R;
    }
    static QList<int> Statuses(const QTreeWidget* AList)
    {
        QList<int> R;
        // The row status is stored as user data on column 0, apart from the texts shown.
        for (int I = 0; I < AList->topLevelItemCount(); ++I)
            R << AList->topLevelItem(I)->data(0, Qt::UserRole).toInt();
        return R;
    }

    // Members are built in this order and destroyed in reverse, so Drawing is created with the
    // settings and texts in place and goes before them.
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    mrltest::TempDir Dir;
    std::unique_ptr<TDrawing> Drawing = doctest::NewDrawing();
    QStringList Opened;
};

TEST_F(RefIDListFilesTest, ExportAllIsReadByOpenpyxlAndRecreatesAnEmptyProject)
{
    // Added out of order on purpose: =G10 before =G2 and -K3 before -K1, so that the sorting of
    // the export shows.
    Store().AddID(asFunction, "=G10", "Pumps");
    Store().AddID(asFunction, "=G2", "Fans");
    Store().AddID(asLocation, "+A1", "Cabinet");
    Store().AddID(asProduct, "-K3", "");
    Store().AddID(asProduct, "-K1", "Contactor");
    const QString File = Dir.File("all.xlsx");
    ChooseFile(File);
    ASSERT_TRUE(ExportAllRefIDs(nullptr, Store()));
    EXPECT_EQ(Answerer.Asked().back().Caption, GetLanguageText(2537));
    EXPECT_EQ(Opened, QStringList{File}); // the workbook is left for the user

    // Blocks in the store's order (location, function, product), each in natural order, two
    // columns, no header.
    const auto Book = ReadWithOpenpyxl(File);
    ASSERT_EQ(Book.Sheets.size(), 1u);
    // Natural order compares the numbers by value, so =G2 precedes =G10; a plain text comparison
    // would put =G10 first.
    const std::vector<std::vector<QString>> Expected{
        {"+A1", "Cabinet"}, {"=G2", "Fans"}, {"=G10", "Pumps"}, {"-K1", "Contactor"}, {"-K3", ""}};
    EXPECT_EQ(OpenpyxlValues(Book.Sheets[0]), Expected);

    auto Empty = doctest::NewDrawing();
    // The filled drawing moves into Empty and Store() now gives the new one, so the rows found
    // later can only come from the file.
    Drawing.swap(Empty);
    // Set by hand so that a false flag after the import is the import's doing.
    Drawing->SetSaved(true);
    ChooseFile(File);
    Preview(1, [](TRefIDImportPreview& P) {
        EXPECT_EQ(Statuses(P.List), QList<int>(5, ris_New));
        // No row differs in its description from the project, so there is no third column for the
        // project's text.
        EXPECT_EQ(P.List->columnCount(), 2);
    });
    ASSERT_TRUE(ImportRefIDs(nullptr, *Drawing));
    EXPECT_EQ(Rows(asFunction), QStringList({"=G2|Fans", "=G10|Pumps"}));
    EXPECT_EQ(Rows(asLocation), QStringList({"+A1|Cabinet"}));
    EXPECT_EQ(Rows(asProduct), QStringList({"-K1|Contactor", "-K3|"}));
    EXPECT_FALSE(Drawing->Saved());
    EXPECT_EQ(Answerer.Pending(), 0);
}

TEST_F(RefIDListFilesTest, AnOpenpyxlWorkbookIsPreviewedAndMergedByPreText)
{
    // Both designations are in the workbook too: =G1 with the same description and +A1 with
    // another, which gives one row of each status.
    Store().AddID(asFunction, "=G1", "Pumps");
    Store().AddID(asLocation, "+A1", "Cabinet");
    const QString File = Dir.File("in.xlsx");
    // Texts beginning with "=" are written as texts, not formulas.
    RunPython("import sys, openpyxl\n"
              "b = openpyxl.Workbook(); s = b.active\n"
              "rows = [['=G1', 'Pumps'], ['+A1', 'Panel'], [None, None],\n"
              "        ['  -K1\\nX ', 'Relay'], ['K9', 'no aspect'], ['=G2']]\n"
              "for r, row in enumerate(rows, 1):\n"
              "    for c, v in enumerate(row, 1):\n"
              "        if v is not None:\n"
              "            s.cell(row=r, column=c).value = v\n"
              "            s.cell(row=r, column=c).data_type = 's'\n"
              "b.save(sys.argv[1])\n",
              {File});
    Drawing->SetSaved(true);
    Preview(1, [](TRefIDImportPreview& P) {
        // The blank row is skipped; the line break is not shown; status 4 shows the project's.
        EXPECT_EQ(Column(P.List, 0), QStringList({"=G1", "+A1", "-K1X", "K9", "=G2"}));
        EXPECT_EQ(Column(P.List, 1), QStringList({"Pumps", "Panel", "Relay", "no aspect", ""}));
        // Asserted, because the header and the texts of column 2 are read next.
        ASSERT_EQ(P.List->columnCount(), 3);
        EXPECT_EQ(P.List->headerItem()->text(2), GetLanguageText(2542));
        EXPECT_EQ(Column(P.List, 2), QStringList({"", "Cabinet", "", "", ""}));
        EXPECT_EQ(Statuses(P.List),
                  QList<int>({ris_Same, ris_OtherDescription, ris_New, ris_NoAspect, ris_New}));
        // Removing two rows (selected out of order) keeps the others.
        EXPECT_FALSE(P.RemoveBtn->isVisibleTo(&P));
        // Rows 4 and 0 go together. If row 0 were taken out first, =G2 would move from 4 to 3 and
        // a stored index would hit the wrong row.
        P.List->topLevelItem(4)->setSelected(true);
        P.List->topLevelItem(0)->setSelected(true);
        // The button is shown only while rows are selected, so it is hidden before this and again
        // after the click.
        EXPECT_TRUE(P.RemoveBtn->isVisibleTo(&P));
        P.RemoveBtn->click();
        EXPECT_EQ(Column(P.List, 0), QStringList({"+A1", "-K1X", "K9"}));
        EXPECT_FALSE(P.RemoveBtn->isVisibleTo(&P));
    });
    // The path is given, so no chooser appears and the preview is the one answer needed.
    ASSERT_TRUE(ImportRefIDsFrom(nullptr, *Drawing, File));
    // Only the description of +A1 changed; -K1X is what the preview showed.
    EXPECT_EQ(Rows(asFunction), QStringList({"=G1|Pumps"}));
    // Taking =G1 out of the preview does not take it out of the project, and K9 was left in the
    // preview but has no aspect to go to.
    EXPECT_EQ(Rows(asLocation), QStringList({"+A1|Panel"}));
    EXPECT_EQ(Rows(asProduct), QStringList({"-K1X|Relay"}));
    EXPECT_FALSE(Drawing->Saved());
}

TEST_F(RefIDListFilesTest, NothingToMergeLeavesTheProjectUnchanged)
{
    // The first two cases close the preview with OK, so a false result means that nothing was
    // merged, not just that the user cancelled.
    struct TCase {
        const char* Name;
        int Result; // how the preview closes
        bool RemoveAll;
        QStringList Lines;
    } const Cases[] = {
        {"all rows without an aspect", 1, false, {"K1,a", "X2,b"}},
        {"every row removed", 1, true, {"=G1,a", "+A1,b"}},
        {"cancelled", 0, false, {"=G1,a"}},
    };
    for (const TCase& C : Cases) {
        const QString File = Dir.File(QStringLiteral("rows.txt"));
        Dir.Write(QStringLiteral("rows.txt"), C.Lines.join(u'\n').toLatin1());
        // The flag is set again for each case, and it must still be true after the call.
        Drawing->SetSaved(true);
        Preview(C.Result, [&C](TRefIDImportPreview& P) {
            EXPECT_EQ(P.List->topLevelItemCount(), C.Lines.size()) << C.Name;
            if (C.RemoveAll) {
                // Selects every row first, as the button acts on the selection.
                P.List->selectAll();
                P.RemoveBtn->click();
                EXPECT_TRUE(P.Rows().empty()) << C.Name;
            }
        });
        EXPECT_FALSE(ImportRefIDsFrom(nullptr, *Drawing, File)) << C.Name;
        EXPECT_TRUE(Store().Empty()) << C.Name;
        EXPECT_TRUE(Drawing->Saved()) << C.Name;
    }
    // Every queued preview was used, so it appears even when no row has an aspect.
    EXPECT_EQ(Answerer.Pending(), 0);
}

TEST_F(RefIDListFilesTest, FailuresNameTheFileAndChangeNothing)
{
    Store().AddID(asFunction, "=G1", "Pumps");
    // An aspect without designations writes no file.
    const QString Empty = Dir.File("product.txt");
    // The chooser comes first and the message second, which is why the message is entry 1 of
    // Asked().
    ChooseFile(Empty);
    Answerer.ThenMessage(1);
    EXPECT_FALSE(ExportAspectRefIDs(nullptr, Store(), asProduct));
    EXPECT_EQ(Answerer.Asked()[1].Text, Format(GetLanguageText(1257), {Empty}));
    EXPECT_FALSE(QFile::exists(Empty));
    // A folder that does not exist cannot be written.
    const QString Lost = Dir.File("missing/all.txt");
    // Two messages are answered here; the last one names the file.
    Answerer.ThenMessage(1).ThenMessage(1);
    EXPECT_FALSE(ExportRefIDsTo(Store(), Lost));
    EXPECT_EQ(Answerer.Asked().back().Text, Format(GetLanguageText(1257), {Lost}));
    // A file that cannot be read shows 2543 and no preview.
    Answerer.ThenMessage(1);
    // The same path serves for reading, since the failed export left no file there. Only a message
    // is queued, no preview.
    EXPECT_FALSE(ImportRefIDsFrom(nullptr, *Drawing, Lost));
    EXPECT_EQ(Answerer.Asked().back().Text, Format(GetLanguageText(2543), {Lost}));
    // A cancelled chooser does nothing.
    ChooseFile(QString());
    EXPECT_FALSE(ImportRefIDs(nullptr, *Drawing));
    EXPECT_EQ(Rows(asFunction), QStringList({"=G1|Pumps"}));
    EXPECT_EQ(Answerer.Pending(), 0);
}

TEST_F(RefIDListFilesTest, OneAspectGoesOutAndComesBackAlone)
{
    // +A2 goes in before +A1, so the order of the file can be told from the order of the store.
    Store().AddID(asFunction, "=G1", "Pumps");
    Store().AddID(asLocation, "+A2", "Desk");
    Store().AddID(asLocation, "+A1", "Cabinet");
    const QString File = Dir.File("loc.txt");
    ChooseFile(File);
    ASSERT_TRUE(ExportAspectRefIDs(nullptr, Store(), asLocation));
    // Splits at either kind of line end and drops the empty piece after the last one.
    EXPECT_EQ(QString::fromLatin1(Dir.Read("loc.txt"))
                  .split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts),
              QStringList({"+A1,Cabinet", "+A2,Desk"}));

    // Importing into the active aspect only: the function row counts as no aspect.
    Dir.Write("loc.txt", "+A3,Hall\n=G2,Fans\n");
    Preview(1, [](TRefIDImportPreview& P) {
        EXPECT_EQ(Statuses(P.List), QList<int>({ris_New, ris_NoAspect}));
    });
    // The aspect argument limits the import: =G2 is a proper function designation but is not taken
    // over.
    ASSERT_TRUE(ImportRefIDsFrom(nullptr, *Drawing, File, asLocation));
    EXPECT_EQ(Rows(asFunction), QStringList({"=G1|Pumps"}));
    // +A2 still precedes +A1, so the export sorted its output and not the store; the imported +A3
    // is appended.
    EXPECT_EQ(Rows(asLocation), QStringList({"+A2|Desk", "+A1|Cabinet", "+A3|Hall"}));
}

} // namespace
