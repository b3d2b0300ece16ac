/*
 * Tests the options pages for project data, page data, remarks and page setup, first through rules
 * that need no window and then in the dialog. A window test builds a project, hands AnswerDialog
 * the steps to run while the dialog is open, opens it with ShowOptionsDialog and then reads the
 * drawing. The first argument of AnswerDialog ends the dialog, 1 as OK and 0 as Cancel. Boxes that
 * open on the way take their answers from Answerer in the order queued, so an answer has to be
 * queued before the call that opens its box.
 */
#include "main/options/tests/OptionsTestSupport.h"

#include "designations/ProjectCallbacks.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageMetrics.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/PageCommands.h"
#include "foundation/Language.h"
#include "lists/RegisterLists.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/ApplicationData.h"
#include "options/DataGrid.h"
#include "options/DataPageRules.h"
#include "options/MultiObjectMenu.h"
#include "options/PageDataPage.h"
#include "options/PageRemarksPage.h"
#include "options/PageSetupPage.h"
#include "options/ProjectDataPage.h"
#include "options/RadioGroup.h"
#include "platform/rtl/SysUtils.h"
#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"
#include "symbols/DynBitPicture.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "tests/testmain/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {

using opttest::OptionsTest;
using opttest::PageOf;

// ---- rules without a window

TEST(DataPageRulesTest, FieldTextSpreadsDownTheColumnAndStopsAtTheLastRow)
{
    // Text is typed at Row of Column; Changed is the expected return value and Expected the column
    // afterwards.
    struct TCase {
        QStringList Column;
        int Row;
        QString Text;
        bool Changed;
        QStringList Expected;
    };
    // In the first case "a" lands in row 1 and "b" in row 2, while "c" has no row left and is
    // dropped. In the third the last part is only a space, so "z" stays. Typing "y" over "y"
    // reports no change.
    const TCase Cases[] = {
        {{"x", "y", "z"}, 1, "a++b++c", true, {"x", "a", "b"}},
        {{"x", "y", "z"}, 0, "a++b++c", true, {"a", "b", "c"}},
        {{"x", "y", "z"}, 0, "a++b++ ", true, {"a", "b", "z"}},
        {{"x", "y"}, 0, "plain", true, {"plain", "y"}},
        {{"x", "y"}, 1, "y", false, {"x", "y"}},
        {{"x"}, 0, "++", true, {"", "x"}},
    };
    for (const TCase& C : Cases) {
        QStringList Column = C.Column;
        EXPECT_EQ(ApplyFieldText(Column, C.Row, C.Text), C.Changed) << C.Text.toStdString();
        // The last case has one row: only the part before "++" fits.
        const QStringList Want = C.Column.size() == 1 ? QStringList{""} : C.Expected;
        EXPECT_EQ(Column, Want) << C.Text.toStdString();
    }
}

// The box lists fewer functions than the enumeration has, so positions and values need a mapping
// in both directions. A function without a box position of its own can still get an index, as
// pf_Net does with 8, or -1, as pf_Conns and pf_Standard do.
TEST(DataPageRulesTest, PageFunctionListAnglesAndBendSizes)
{
    // Power and net have no place; later functions come one or two places earlier.
    EXPECT_EQ(PageFunctionChoices().size(), 14);
    EXPECT_EQ(PageFunctionAtBoxIndex(9), pf_Ostrell);
    EXPECT_EQ(PageFunctionBoxIndex(pf_Ostrell), 9);
    EXPECT_EQ(PageFunctionBoxIndex(pf_Net), 8);
    EXPECT_EQ(PageFunctionBoxIndex(pf_Comp), 5);
    EXPECT_EQ(PageFunctionBoxIndex(pf_Conns), -1);
    EXPECT_EQ(PageFunctionBoxIndex(pf_Standard), -1);
    // Going from position to function and back must give the same position, which also proves that
    // no two of the 14 positions share a function.
    for (int I = 0; I < 14; ++I)
        EXPECT_EQ(PageFunctionBoxIndex(PageFunctionAtBoxIndex(I)), I);

    // Angles are stored in tenths of a degree and shown in whole degrees, so 1200 is shown as 120.
    // An angle that does not suit the page type is shown as 30: 450 does so on an isometric page
    // but is 45 on a semi-isometric one, where 900 falls back instead.
    struct TAngle {
        TDocPageType Type;
        int Stored;
        int Shown;
    };
    for (const TAngle& A :
         {TAngle{pt_ISOmetric, 450, 30}, TAngle{pt_ISOmetric, 1200, 120},
          TAngle{pt_ISOmetric, 0, 30}, TAngle{pt_SemiISO, 450, 45}, TAngle{pt_SemiISO, 900, 30}})
        EXPECT_EQ(ShownIsoAngle(A.Type, A.Stored), A.Shown) << A.Stored;

    // A stored bend need not equal one of the sizes in the box: 2400 and 2500 both select item 1,
    // while 2000 still selects item 0.
    const std::pair<Integer, int> Bends[] = {{0, 0},    {2000, 0}, {2400, 1}, {2500, 1},
                                             {4000, 2}, {7500, 4}, {8000, 5}};
    for (const auto& [Bend, Item] : Bends)
        EXPECT_EQ(BranchSizeIndex(Bend), Item) << Bend;
}

TEST(DataPageRulesTest, SizeNamesAndTypedPageLengths)
{
    // The upright marker is a "v" just before the bar. Setting it twice must not give "A4vv|ISOA",
    // and clearing it restores the plain name.
    EXPECT_EQ(SetSizeNameVertical("A4|ISOA", true), "A4v|ISOA");
    EXPECT_EQ(SetSizeNameVertical("A4v|ISOA", false), "A4|ISOA");
    EXPECT_EQ(SetSizeNameVertical("A4v|ISOA", true), "A4v|ISOA");
    EXPECT_TRUE(SizeNameIsVertical("A3v|ISOA"));
    // A user size is never turned.
    const String User = UserSizeName(420000, 297000, -20000, -5000, -5000, -5000);
    // After the bar come width, height and the four margins in thousandths of a millimetre, so
    // 420000 is 420 mm. The name alone describes the paper, without a table.
    EXPECT_EQ(User, "U1|420000,297000,-20000,-5000,-5000,-5000");
    EXPECT_TRUE(IsUserSizeName(User));
    EXPECT_EQ(SetSizeNameVertical(User, true), User);
    EXPECT_FALSE(SizeNameIsVertical(User));

    // Both limits belong to the range: 10000 (10 mm) and 10000000 (10 m) are taken, one unit
    // beyond either is not.
    for (const auto& [Value, Taken] : {std::pair<Integer, bool>{9999, false},
                                       {10000, true},
                                       {10000000, true},
                                       {10000001, false},
                                       {-50000, false}})
        EXPECT_EQ(AcceptablePageLength(Value), Taken) << Value;

    // Twenty different lengths leave 17 entries, and a further call leaves the count there, so the
    // list cannot grow without end.
    QStringList Recent;
    for (int I = 0; I < 20; ++I)
        AddRecentPageLength(Recent, QString::number(I) + "mm");
    EXPECT_EQ(Recent.size(), 17);
    AddRecentPageLength(Recent, "0mm");
    EXPECT_EQ(Recent.size(), 17);
}

TEST(DataPageRulesTest, ImportMergesByNameAndKeepsTheLogoRowApart)
{
    QStringList Names = {"Customer", "Plant"};
    QStringList Values = {"ACME", "North"};
    String Logos;
    // Names are compared without case and outer blanks, so the first two rows meet existing
    // fields. "Order" has no second cell and gets an empty value, and the blank row adds nothing.
    // The logo row goes to Logos and ends the merge, which is why "After" never becomes a field.
    const QList<QStringList> Rows = {
        {" customer ", " acme "},         {"PLANT", "South"},  {"Order"}, {""},
        {LogoSectionName, "a.png*b.png"}, {"After", "dropped"}};
    EXPECT_TRUE(MergeDataRows(Names, Values, Rows, &Logos));
    // A value differing only in case is no change; an unknown name comes as read.
    EXPECT_EQ(Names, (QStringList{"Customer", "Plant", "Order"}));
    EXPECT_EQ(Values, (QStringList{"ACME", "South", ""}));
    EXPECT_EQ(Logos, "a.png*b.png");
    // The preview shows the same three rows that the merge takes: customer, plant and order.
    EXPECT_EQ(PreviewDataRows(Rows).size(), 3);

    String L1, L2;
    // The star separates the two logo names. A text without a star is the first name alone, so a
    // lone second name needs the star in front of it.
    SplitLogoFileNames("*only2.png", L1, L2);
    EXPECT_EQ(L1, "");
    EXPECT_EQ(L2, "only2.png");
    SplitLogoFileNames("only1.png", L1, L2);
    EXPECT_EQ(L1, "only1.png");
    EXPECT_EQ(L2, "");
    // The star is written even when both names are empty; "*b.png" can then be split again without
    // taking the second logo for the first.
    EXPECT_EQ(LogoFileNamesText("", ""), "*");
    EXPECT_EQ(LogoFileNamesText("", "b.png"), "*b.png");
}

// ---- the pages in the dialog

class DataPagesTest : public OptionsTest {
protected:
    // List windows are not opened in these tests. Each request is recorded in Previews and
    // answered with PreviewAnswer, so an import runs through its preview without a user.
    DataPagesTest()
    {
        RegisterLists();
        SetListWindowProc([this](TListWindowRequest& R) {
            Previews.append(R);
            return PreviewAnswer;
        });
    }
    // These hooks are global and outlive the fixture. Left in place, they would let a later test
    // call a lambda that refers to this fixture or to the locals of a finished test.
    ~DataPagesTest() override
    {
        SetListWindowProc({});
        SetListFileProcs({}, {});
        SetPageServices({});
    }
    // Makes a window whose drawing has the given field names and APages pages numbered from "1",
    // all on A3. APages must be at least 1, because the page at index 0 becomes the current one.
    TDocWindow& ProjectWindow(const QStringList& AProjectFields, const QStringList& APageFields,
                              int APages)
    {
        TDocWindow& W = OpenWindow();
        W.SetDrawing(doctest::NewDrawing(AProjectFields, APageFields));
        for (int I = 0; I < APages; ++I) {
            TDocPage* P = doctest::NewPage(QString::number(I + 1));
            W.Drawing()->AddPage(P);
            W.Drawing()->AdjustUserDataCount(P, nullptr);
            P->SetSize(QStringLiteral("A3|ISOA"));
        }
        W.SetCurPage(W.Drawing()->Pages()->Page(0));
        return W;
    }
    // The next file dialog chooses AFile.
    void ChooseFile(const QString& AFile)
    {
        Answerer.Then(TDialogKind::Form, 1, [AFile](TDialogRequest& R) {
            auto* D = qobject_cast<QFileDialog*>(R.Form);
            ASSERT_NE(D, nullptr);
            D->selectFile(AFile);
        });
    }
    // Queues the answer to the next text question, so it has to stand before the click that asks
    // it. AResult 1 confirms the input.
    void Type(const QString& AText, int AResult = 1)
    {
        Answerer.Then(TDialogKind::TextInput, AResult,
                      [AText](TDialogRequest& R) { R.Value = AText; });
    }
    // Header places are counted from 1 here, while the Headers array of the page data page starts
    // at 0; place 1 is Headers[0].
    static void SetHeader(TDocPage* APage, const QString& AFile)
    {
        // The symbol frees its type with itself.
        auto* Header = new TGdrSymbol(new TGdrLibType(AFile), true, true);
        (void)APage->SetPageHeaders(1, Header);
    }

    mrltest::TempDir Dir;
    QList<TListWindowRequest> Previews;
    TListWindowResult PreviewAnswer = TListWindowResult::Ok;
};

TEST_F(DataPagesTest, ProjectDataOkStoresTitleFieldsRemarksAndSwitches)
{
    // Without field names the grid shows one empty row; left blank it is no field, and the
    // project stays as it was.
    TDocWindow& Empty = ProjectWindow({}, {}, 1);
    // Marking the drawing as saved first makes any later change visible, since the test checks
    // that the mark is still there.
    Empty.Drawing()->SetSaved(true);
    AnswerDialog(1, [](TOptionsDialog& D) {
        auto* P = PageOf<TProjectDataPage>(D, 0);
        EXPECT_EQ(P->ProjectData->Grid->rowCount(), 1);
    });
    ShowOptionsDialog(&Empty, 0, {0});
    EXPECT_EQ(Empty.Drawing()->ProjectAskData()->Count(), 0);
    EXPECT_EQ(Empty.Drawing()->ProjectUserData()->Count(), 0);
    EXPECT_TRUE(Empty.Drawing()->Saved());

    TDocWindow& W = ProjectWindow({"Customer", "Plant", "Order"}, {}, 1);
    TDrawing* D = W.Drawing();
    D->ProjectUserData()->SetStrings(0, "ACME");
    D->Comments()->Add("old remark");
    D->SetPageSuffixAdd(true);
    // 2400 is not a size of the box itself; the dialog shows it as item 1, as in the rule test
    // above.
    D->MountingModeBend = 2400;
    D->SetSaved(true);
    AnswerDialog(1, [](TOptionsDialog& Dlg) {
        auto* P = PageOf<TProjectDataPage>(Dlg, 0);
        EXPECT_EQ(P->ProjectData->Grid->rowCount(), 3);
        EXPECT_EQ(P->BranchSizeBox->currentIndex(), 1);
        // The open text brings its own "...", the save text gets it added.
        EXPECT_EQ(P->ProjectOpenPassWord->text(), "Change Open...");
        EXPECT_EQ(P->ProjectSavePassWord->text(), "Change Save...");
        P->ProjectTitle->setText("Pump station");
        // Column 0 of the grid holds the field name and column 1 its value, so this fills in
        // "Order".
        P->ProjectData->Grid->item(2, 1)->setText("4711");
        P->CommentsList->setPlainText("first\nsecond");
        // The box states the reverse of the drawing's switch: ticking it turns PageSuffixAdd off.
        P->NoPageSuffixAdd->setChecked(true);
        P->BranchSizeBox->setCurrentIndex(5);
    });
    ShowOptionsDialog(&W, 0, {0});
    EXPECT_EQ(D->Title(), "Pump station");
    // "Plant" was never filled in and comes back as an empty string. It still needs its place in
    // the list, because values belong to names by index.
    EXPECT_EQ(StringsToList(D->ProjectUserData()), (QStringList{"ACME", "", "4711"}));
    EXPECT_EQ(StringsToList(D->Comments()), (QStringList{"first", "second"}));
    EXPECT_FALSE(D->PageSuffixAdd());
    // Item 5 of the box is stored as 10000.
    EXPECT_EQ(D->MountingModeBend, 10000);
    EXPECT_FALSE(D->Saved());
}

// Takes one project through export, import of the same workbook, import of a text file with logos,
// and import of a file that does not exist. The parts build on each other: the last one finds the
// three rows the third has left.
TEST_F(DataPagesTest, ExportIsReadByOpenpyxlAndImportLoadsNamedLogosSafely)
{
    TDocWindow& W = ProjectWindow({"Customer", "Plant"}, {}, 1);
    TDrawing* D = W.Drawing();
    D->ProjectUserData()->SetStrings(0, "ACME");
    D->ProjectUserData()->SetStrings(1, "North");
    const QString Book = Dir.File("fields.xlsx");
    AnswerDialog(1, [&](TOptionsDialog& Dlg) {
        ChooseFile(Book);
        PageOf<TProjectDataPage>(Dlg, 0)->ExportProjectData();
    });
    ShowOptionsDialog(&W, 0, {0});
    // The workbook is read with openpyxl rather than with the program's own reader, so that an
    // error shared by writer and reader cannot hide.
    const auto Sheet = mrltest::ReadWithOpenpyxl(Book);
    ASSERT_FALSE(Sheet.Sheets.empty());
    const auto Values = mrltest::OpenpyxlValues(Sheet.Sheets[0]);
    ASSERT_EQ(Values.size(), 3u);
    EXPECT_EQ(Values[0], (std::vector<QString>{"Customer", "ACME"}));
    EXPECT_EQ(Values[1], (std::vector<QString>{"Plant", "North"}));
    // Without logos the logo row holds "*" alone.
    EXPECT_EQ(Values[2], (std::vector<QString>{LogoSectionName, "*"}));

    // The workbook comes back: nothing differs, nothing changes.
    AnswerDialog(1, [&](TOptionsDialog& Dlg) {
        ChooseFile(Book);
        auto* P = PageOf<TProjectDataPage>(Dlg, 0);
        P->ImportProjectData();
        EXPECT_FALSE(P->ProjectDataChanged);
    });
    ShowOptionsDialog(&W, 0, {0});
    ASSERT_EQ(Previews.size(), 1);
    // The preview lists the fields only, without the logo row that the export added.
    EXPECT_EQ(Previews[0].Columns[0].Values, (QStringList{"Customer", "Plant"}));
    // A lone "*" names no file, so the import must not try to load a logo.
    EXPECT_EQ(D->Logo(), nullptr);

    // A text file with a relative logo name (the project folder) and a missing one.
    Defs()->SetLibraries(lt_Project, Dir.Path());
    QImage Picture(8, 8, QImage::Format_RGB32);
    Picture.fill(Qt::blue);
    ASSERT_TRUE(Picture.save(Dir.File("logo.png")));
    // "plant" meets the existing "Plant" in spite of its case, "Order" is new, and the last row
    // names one picture that exists and one that does not.
    Dir.Write("fields.csv", "plant,South\nOrder,77\n[PictureSectionForLogos],logo.png*gone.png\n");
    String Named;
    AnswerDialog(1, [&](TOptionsDialog& Dlg) {
        ChooseFile(Dir.File("fields.csv"));
        // The missing picture is reported in a message of its own; the import goes on with the
        // fields and the other logo.
        Answerer.ThenMessage(1, [&](TDialogRequest& R) { Named = R.Text; });
        auto* P = PageOf<TProjectDataPage>(Dlg, 0);
        P->ImportProjectData();
        EXPECT_TRUE(P->ProjectDataChanged);
        EXPECT_EQ(P->ProjectData->Grid->rowCount(), 3);
    });
    ShowOptionsDialog(&W, 0, {0});
    ASSERT_NE(D->Logo(), nullptr);
    EXPECT_EQ(D->Logo()->Filename(), Dir.File("logo.png"));
    EXPECT_EQ(D->Logo2(), nullptr);
    EXPECT_TRUE(Named.contains("gone.png")) << Named.toStdString();
    // "Plant" keeps its spelling in the project although the file writes it in lower case.
    EXPECT_EQ(StringsToList(D->ProjectAskData()), (QStringList{"Customer", "Plant", "Order"}));
    EXPECT_EQ(StringsToList(D->ProjectUserData()), (QStringList{"ACME", "South", "77"}));

    // A file that cannot be read: an error box, the grid as it was.
    String Error;
    AnswerDialog(0, [&](TOptionsDialog& Dlg) {
        ChooseFile(Dir.File("missing.csv"));
        Answerer.ThenMessage(1, [&](TDialogRequest& R) { Error = R.Text; });
        auto* P = PageOf<TProjectDataPage>(Dlg, 0);
        P->ImportProjectData();
        EXPECT_EQ(P->ProjectData->Grid->rowCount(), 3);
    });
    ShowOptionsDialog(&W, 0, {0});
    EXPECT_TRUE(Error.contains("missing.csv")) << Error.toStdString();
}

TEST_F(DataPagesTest, DataFieldMenuInsertsRenamesAndRemovesPageFields)
{
    // Three pages are used because a page field belongs to the whole project: adding or removing
    // one has to adjust the values of each page, not just the page shown.
    TDocWindow& W = ProjectWindow({}, {"Drawn", "Checked"}, 3);
    TDrawing* D = W.Drawing();
    String Refused;
    bool CancelIsClose = false;
    AnswerDialog(0, [&](TOptionsDialog& Dlg) {
        auto* P = PageOf<TPageDataPage>(Dlg, 1);
        TDataGrid* G = P->LocalPageData;
        // Below the last row: appended, every page gets an empty value there.
        G->MouseDown(QPoint(5, 500), true, false);
        Type(" Approved ");
        // The blanks around " Approved " are removed before the name is stored.
        G->AddFieldDataClick();
        EXPECT_EQ(G->Names(), (QStringList{"Drawn", "Checked", "Approved"}));
        // Another case of an existing name is refused and the grid stays.
        Type("drawn");
        Answerer.ThenMessage(1, [&](TDialogRequest& R) { Refused = R.Text; });
        // The text input and the message are both queued before this call, since it opens the two
        // boxes one after the other.
        G->AddFieldDataClick();
        EXPECT_EQ(G->Grid->rowCount(), 3);
        // Renaming trims and refuses a name another row has.
        const int Row2 = G->Grid->visualRect(G->Grid->model()->index(1, 0)).center().y();
        // A right press in row 1 with no menu opened. The position is remembered, so both renames
        // below work on this row without another press.
        G->MouseDown(QPoint(5, Row2), true, false);
        Type("APPROVED");
        Answerer.ThenMessage(1);
        // "APPROVED" is refused because row 2 already holds "Approved"; names are compared without
        // case.
        G->EditFieldDataClick();
        EXPECT_EQ(G->Names()[1], "Checked");
        Type("  Released ");
        G->EditFieldDataClick();
        EXPECT_EQ(G->Names()[1], "Released");
        // Declined removal keeps the row; the last row removes the last field.
        Answerer.ThenMessage(2);
        // Answer 2 to the question declines the removal, answer 1 further down confirms it.
        G->RemoveFieldDataClick();
        EXPECT_EQ(G->Grid->rowCount(), 3);
        // The row's position is taken from the grid, so the test does not depend on font or row
        // height.
        const int Row3 = G->Grid->visualRect(G->Grid->model()->index(2, 0)).center().y();
        G->MouseDown(QPoint(5, Row3), true, false);
        Answerer.ThenMessage(1);
        G->RemoveFieldDataClick();
        // Read while the dialog is open: once a field has changed, Cancel can no longer take it
        // back, and the button has a different caption.
        CancelIsClose = Dlg.OptionsNoteBookCancel->text() == GetLanguageText(75);
    });
    ShowOptionsDialog(&W, 1, {1});
    EXPECT_EQ(Refused, Format(GetLanguageText(1137), {QStringLiteral("drawn")}));
    EXPECT_TRUE(CancelIsClose);
    // Cancelled, yet the fields changed at once.
    EXPECT_EQ(StringsToList(D->LocalAskData()), (QStringList{"Drawn", "Released"}));
    // Two fields, one added and one removed leave two, and each page must have as many values as
    // there are fields.
    for (int I = 0; I < D->Pages()->Count(); ++I)
        EXPECT_EQ(D->Pages()->Page(I)->LocalUserData()->Count(), 2) << I;
}

TEST_F(DataPagesTest, PageDataOkStoresTitleValuesAndMarks)
{
    TDocWindow& W = ProjectWindow({}, {"Drawn"}, 2);
    TDrawing* D = W.Drawing();
    // Only one page can bear the mark. With page 2 marked, the box on page 1 is disabled and its
    // text names the other page.
    D->Pages()->Page(1)->SetMarkedAsLastUsedPage(true);
    bool MarkEnabled = true;
    AnswerDialog(1, [&](TOptionsDialog& Dlg) {
        auto* P = PageOf<TPageDataPage>(Dlg, 1);
        MarkEnabled = P->MarkAsLastUsedPageChk->isEnabled();
        EXPECT_TRUE(P->MarkAsLastUsedPageChk->text().contains("(2)"));
        P->PageTitle->setText("Motor circuit");
        P->LocalPageData->Grid->item(0, 1)->setText("JD");
        P->InTableOfContents->setChecked(false);
    });
    ShowOptionsDialog(&W, 1, {1});
    EXPECT_FALSE(MarkEnabled);
    TDocPage* P0 = D->Pages()->Page(0);
    EXPECT_EQ(P0->Title(), "Motor circuit");
    EXPECT_EQ(P0->LocalUserData()->Strings(0), "JD");
    // The box says that the page is in the table of contents, while the page stores that it is
    // left out, so unticking it gives true.
    EXPECT_TRUE(P0->ExcludeIndexList());
    EXPECT_FALSE(P0->MarkedAsLastUsedPage());
}

TEST_F(DataPagesTest, PageDataLeftUnchangedChangesNothing)
{
    // No page fields (a new project's page) and fields with values: OK without a change keeps
    // the fields, the values and the saved state.
    const struct {
        QStringList Fields;
        QStringList Values;
    } Cases[] = {{{}, {}}, {{"Drawn", "Checked"}, {"JD", ""}}};
    for (const auto& C : Cases) {
        TDocWindow& W = ProjectWindow({}, C.Fields, 2);
        TDrawing* D = W.Drawing();
        // Only the first page gets values. The blank one for "Checked" must survive as an empty
        // entry and not be dropped.
        ListToStrings(C.Values, D->Pages()->Page(0)->LocalUserData());
        D->SetSaved(true);
        AnswerDialog(1, [](TOptionsDialog&) {});
        ShowOptionsDialog(&W, 1, {1});
        EXPECT_EQ(StringsToList(D->LocalAskData()), C.Fields);
        EXPECT_EQ(StringsToList(D->Pages()->Page(0)->LocalUserData()), C.Values);
        EXPECT_EQ(D->Pages()->Page(1)->LocalUserData()->Count(), C.Fields.size());
        EXPECT_TRUE(D->Saved()) << C.Fields.join(u',').toStdString();
    }
}

TEST_F(DataPagesTest, AnotherHeaderOnAPageSharedByThreeIsReplacedOnAll)
{
    TDocWindow& W = ProjectWindow({}, {}, 4);
    TDrawing* D = W.Drawing();
    // Pages 1 to 3 share a header and page 4 has another, so there are equal headers to ask about
    // and one page that must not count among them.
    for (int I = 0; I < 3; ++I)
        SetHeader(D->Pages()->Page(I), "/lib/FRAME.SYM");
    SetHeader(D->Pages()->Page(3), "/lib/OTHER.SYM");
    // The selector offers the headers of this list; without the entry findText would give -1.
    Defs()->PageHeaders1()->Add("/lib/NEW.SYM");
    struct TCall {
        int Index;
        String Name;
        bool All;
        int Action;
    };
    // The replacement service only records its calls here. The pages keep their headers, so the
    // second dialog below starts from the same state as the first.
    std::vector<TCall> Calls;
    TPageServices Services;
    Services.CheckReplaceHeaders = [&](TDocWindow&, int AIndex, const String& AName, int, bool AAll,
                                       int AAction) {
        Calls.push_back({AIndex, AName, AAll, AAction});
        return true;
    };
    SetPageServices(Services);

    bool GroupShown = false, SecondChosen = false, SameHeaderCaption = false;
    AnswerDialog(1, [&](TOptionsDialog& Dlg) {
        auto* P = PageOf<TPageDataPage>(Dlg, 1);
        TPageHeaderChoice& C = P->Headers[0];
        // The same header as the page has: plain caption, no group.
        EXPECT_EQ(C.Selector->currentText(), "/lib/FRAME.SYM");
        P->SelectorChange(0);
        SameHeaderCaption = C.Place->text() == GetLanguageText(604) && C.Group->isHidden();
        C.Selector->setCurrentIndex(C.Selector->findText("/lib/NEW.SYM"));
        P->SelectorChange(0);
        GroupShown = !C.Group->isHidden();
        // The group opens with its second item chosen. The test picks the first, which asks for
        // the replacement on all pages with the same header.
        SecondChosen = C.Group->ItemIndex() == 1;
        C.Group->SetItemIndex(0);
    });
    TOptionsResult R = ShowOptionsDialog(&W, 1, {1});
    EXPECT_TRUE(SameHeaderCaption);
    EXPECT_TRUE(GroupShown);
    EXPECT_TRUE(SecondChosen);
    EXPECT_TRUE(R.ReplaceEqualHeaders1);
    EXPECT_EQ(R.PageHeader1Check, hc_Check);
    EXPECT_EQ(R.PageHeader2Check, hc_None);
    // The dialog only notes what is to be done; the service is called here, after it has closed.
    // The second header's check is hc_None, so there is one call and not two.
    ApplyPageHeaderChecks(&W, R);
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].Index, 1);
    EXPECT_EQ(Calls[0].Name, "/lib/NEW.SYM");
    EXPECT_TRUE(Calls[0].All);
    EXPECT_EQ(Calls[0].Action, int(hc_Check));
    EXPECT_TRUE(R.LocalRedraw);

    // Unticking the place box asks for an empty header on this page.
    Calls.clear();
    AnswerDialog(1, [&](TOptionsDialog& Dlg) {
        auto* P = PageOf<TPageDataPage>(Dlg, 1);
        P->Headers[0].Place->setChecked(false);
        // setChecked raises no clicked signal, so the handler is called directly.
        P->PlaceClick(0);
    });
    R = ShowOptionsDialog(&W, 1, {1});
    ApplyPageHeaderChecks(&W, R);
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].Name, "");
    // An empty header is meant for this page alone, even though two others share the same one.
    EXPECT_FALSE(Calls[0].All);
}

TEST_F(DataPagesTest, PageRemarksChangeOnlyWhenALineDiffers)
{
    TDocWindow& W = ProjectWindow({}, {}, 1);
    TDocPage* Page = W.CurPage();
    Page->PageComments()->Add("one");
    Page->PageComments()->Add("two");
    struct TCase {
        QString Remarks;
        bool Changed;
        QStringList Stored;
    };
    // The cases run on one page, each starting from what the one before has stored. The same text
    // is no change, a different case of one letter is, and an empty text leaves no lines instead
    // of one blank line.
    const TCase Cases[] = {
        {"one\ntwo", false, {"one", "two"}}, {"one\ntwO", true, {"one", "twO"}}, {"", true, {}}};
    for (const TCase& C : Cases) {
        bool Changed = false;
        AnswerDialog(1, [&](TOptionsDialog& Dlg) {
            auto* P = PageOf<TPageRemarksPage>(Dlg, 9);
            EXPECT_EQ(P->PageCommentsList->toPlainText(),
                      StringsToList(Page->PageComments()).join('\n'));
            P->PageCommentsList->setPlainText(C.Remarks);
        });
        ShowOptionsDialog(&W, 9, {9});
        // The page can still be asked after closing, because the dialog object stays alive after
        // ShowOptionsDialog returns.
        Changed = PageOf<TPageRemarksPage>(*OptionsDialog(), 9)->LocalDataChanged;
        EXPECT_EQ(Changed, C.Changed) << C.Remarks.toStdString();
        EXPECT_EQ(StringsToList(Page->PageComments()), C.Stored);
    }
}

TEST_F(DataPagesTest, PageSetupTypeAngleCornerListAndUserSize)
{
    TDocWindow& W = ProjectWindow({}, {}, 1);
    TDocPage* Page = W.CurPage();
    Page->SetPageType(pt_ISOmetric);
    // 45 degrees does not suit an isometric page. The dialog shows 30 instead, and OK stores that
    // as 300 although nobody touched the angle.
    Page->SetISOangle(450);
    Page->SetPageWidth(420000);
    Page->SetPageHeight(297000);
    int Shown = 0;
    AnswerDialog(1, [&](TOptionsDialog& Dlg) {
        auto* P = PageOf<TPageSetupPage>(Dlg, 4);
        Shown = P->DisplayISOAngle->value();
        EXPECT_EQ(P->SelectedPageFunctionBox->currentIndex(), 0);
        P->DisplayTextCorner->setValue(2);
        P->WithListChk->setChecked(true);
        P->ListTypeGrp->SetItemIndex(1);
        // A user size: the width kept, the height taken.
        P->UserPaperSizeChk->setChecked(true);
        P->PaperSizeChkClick();
        // A number without a unit is read as millimetres: "200" becomes 200000 on the page and is
        // remembered as "200mm" in the list of heights.
        P->PageHeightBox->setEditText("200");
        P->PageHeightBoxExit();
        P->VerticalChk->setChecked(true);
    });
    ShowOptionsDialog(&W, 4, {4});
    EXPECT_EQ(Shown, 30);
    EXPECT_EQ(Page->ISOangle(), 300);
    EXPECT_EQ(Page->TextCorner(), 2);
    // The page function is left alone; item 1 of the list group sets the kind of list on the page
    // to pf_Part.
    EXPECT_EQ(Page->ListPageType(), pf_Part);
    EXPECT_EQ(Page->PageHeight(), 200000);
    EXPECT_EQ(Page->PageWidth(), 420000);
    EXPECT_EQ(Page->SizeName(), "U1|420000,200000,-20000,-5000,-5000,-5000");
    // The box for upright paper was ticked, but a user size has no upright form: its width and
    // height already say how it lies.
    EXPECT_FALSE(Page->Vertical());
    EXPECT_EQ(Page->Margins().Left, -20000);
    EXPECT_EQ(StringsToList(Defs()->PageHeights()).last(), "200mm");
}

// OK with an entry out of its range says which field takes what, keeps the dialog open with
// the entry as typed, and changes nothing.
TEST_F(DataPagesTest, PageSetupOkRefusesEntriesOutOfTheirRange)
{
    TDocWindow& W = ProjectWindow({}, {}, 1);
    TDocPage* Page = W.CurPage();
    const Integer Grid = Page->Grid();
    const double Scale = Page->Scale();
    // Said is a part of the expected message, and null means that OK must accept the entries.
    // PaperWidth null leaves the paper size as it is. Most refused rows have one bad entry beside
    // good ones, so the message must come from that entry: "1001mm" is just beyond a metre, and
    // "9" is 9 mm, below the 10 mm a page needs.
    const struct {
        const char* Name;
        const char* Scale;
        const char* Grid;
        const char* NormalSnap;
        const char* Said;
        const char* PaperWidth = nullptr; // a user size of this width and 200 mm high
    } Cases[] = {
        {"huge scale", "999999999999", "5mm", "2.5mm",
         "Scale 1: enter a whole number from 1 to 1000."},
        {"scale 0", "0", "5mm", "2.5mm", "Scale 1: enter a whole number from 1 to 1000."},
        {"huge grid", "2", "99999999999999999999", "2.5mm", "Grid: enter a length from "},
        {"grid beyond a metre", "2", "1001mm", "2.5mm", " to 1000.000mm."},
        {"snap 0", "2", "5mm", "0", "Normal snap: enter a length from 0.001mm to 1000.000mm."},
        {"all good", "2", "5mm", "2.5mm", nullptr},
        {"paper width 0", "2", "5mm", "2.5mm", "enter a length from 10.000mm to 10000.000mm.", "0"},
        {"negative paper width", "2", "5mm", "2.5mm", " to 10000.000mm.", "-420mm"},
        {"paper width 9 mm", "2", "5mm", "2.5mm", "from 10.000mm", "9"},
        {"user paper size", "2", "5mm", "2.5mm", nullptr, "420mm"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        QStringList Said;
        int Result = -1;
        String GridShown;
        AnswerDialog(0, [&](TOptionsDialog& Dlg) {
            auto* P = PageOf<TPageSetupPage>(Dlg, 4);
            P->PageScaleSelector->setEditText(C.Scale);
            P->GridEdit->setText(C.Grid);
            // Setting a text moves no focus, so the handlers for leaving a field are called by
            // hand, in the order a user would leave the fields.
            P->GridEditExit();
            P->NormalSnapEdit->setText(C.NormalSnap);
            P->NormalSnapEditExit();
            GridShown = P->GridEdit->text();
            if (C.PaperWidth) {
                P->UserPaperSizeChk->setChecked(true);
                P->PaperSizeChkClick();
                P->PageWidthBox->setEditText(C.PaperWidth);
                P->PageWidthBoxExit();
                P->PageHeightBox->setEditText("200mm");
                P->PageHeightBoxExit();
            }
            // A message is queued only where one is expected.
            if (C.Said)
                Answerer.ThenMessage(1, [&](TDialogRequest& R) { Said << R.Text; });
            // The result is preset to Rejected, so Accepted afterwards can come only from the
            // click on the OK button.
            Dlg.setResult(QDialog::Rejected);
            Dlg.SetupButton->click();
            Result = Dlg.result();
        });
        ShowOptionsDialog(&W, 4, {4});
        if (C.Said) {
            ASSERT_EQ(Said.size(), 1);
            EXPECT_TRUE(Said[0].contains(C.Said)) << Said[0].toStdString();
            EXPECT_NE(Result, QDialog::Accepted);
        } else {
            EXPECT_TRUE(Said.isEmpty());
            EXPECT_EQ(Result, QDialog::Accepted);
        }
        // This picks out the grid entry with twenty digits, which is too large for a 64-bit
        // integer. Leaving the field must not replace it with another number, or the message would
        // speak of something the user never typed.
        if (QString(C.Grid).startsWith("9999")) {
            EXPECT_EQ(GridShown, C.Grid) << "kept as typed for the message";
        }
        // Cancelled: the page keeps what it had.
        EXPECT_EQ(Page->Grid(), Grid);
        EXPECT_EQ(Page->Scale(), Scale);
    }
}

TEST_F(DataPagesTest, PaperTablesOfTheProgramFolderChooseAStandardSize)
{
    // The tables are global. Emptying them before and after makes the dialog read the file written
    // here and keeps "NORM" out of later tests.
    PageDimensionsTables().Clear();
    // Each size gives its name, width, height and four margins, so S1 is 100 by 50 mm. The file's
    // base name is the part after the bar in a size name, whereas the box shows the text from
    // Name.
    Settings.Folder.Write("NORM.PDT", "[PaperSizes]\nName=Test norm\n"
                                      "Size0=S1,100000,50000,-1000,-1000,-1000,-1000\n"
                                      "Size1=S2,200000,100000,-2000,-2000,-2000,-2000\n");
    TDocWindow& W = ProjectWindow({}, {}, 1);
    TDocPage* Page = W.CurPage();
    Page->SetSize("S1v|NORM");
    bool Vertical = false;
    String Shown;
    AnswerDialog(1, [&](TOptionsDialog& Dlg) {
        auto* P = PageOf<TPageSetupPage>(Dlg, 4);
        Vertical = P->VerticalChk->isChecked();
        Shown = P->PaperSizeBox->currentText();
        const int Table = P->PaperDimTablesBox->findText("Test norm");
        ASSERT_GE(Table, 0);
        P->PaperDimTablesBox->setCurrentIndex(Table);
        // Setting the index in code does not count as a choice by the user, so the handler is
        // called to fill the size box before a size is picked from it.
        P->PaperDimTablesBoxChange();
        P->PaperSizeBox->setCurrentIndex(1);
        P->PaperSizeBoxChange();
        P->VerticalChk->setChecked(false);
    });
    ShowOptionsDialog(&W, 4, {4});
    EXPECT_TRUE(Vertical);
    // The "v" marker is not shown.
    EXPECT_TRUE(Shown.startsWith("S1 ")) << Shown.toStdString();
    EXPECT_EQ(Page->SizeName(), "S2|NORM");
    // Width and margins come from the S2 line of the table.
    EXPECT_EQ(Page->PageWidth(), 200000);
    EXPECT_EQ(Page->Margins().Left, -2000);
    EXPECT_FALSE(Page->Vertical());
    PageDimensionsTables().Clear();
}

// The dialog is cancelled both times, yet the corners change, since the corner menu applies its
// value at once.
TEST_F(DataPagesTest, TextCornerGoesToPagesOfTheSamePaperOrToAll)
{
    TDocWindow& W = ProjectWindow({}, {}, 3);
    TDrawing* D = W.Drawing();
    // The third page gets other paper, so the first call reaches two pages and the second all
    // three.
    D->Pages()->Page(2)->SetSize("A4|ISOA");
    String Report;
    AnswerDialog(0, [&](TOptionsDialog& Dlg) {
        auto* P = PageOf<TPageSetupPage>(Dlg, 4);
        P->DisplayTextCorner->setValue(3);
        // The first answer confirms the question, the second closes the report with the number of
        // pages changed.
        Answerer.ThenMessage(1);
        Answerer.ThenMessage(1, [&](TDialogRequest& R) { Report = R.Text; });
        P->CornerMenu->MultiObjectPopupPopup();
        P->CornerMenu->MultiPopupAllOfKindClick();
    });
    ShowOptionsDialog(&W, 4, {4});
    EXPECT_EQ(D->Pages()->Page(0)->TextCorner(), 3);
    EXPECT_EQ(D->Pages()->Page(1)->TextCorner(), 3);
    // The A4 page keeps its corner, and the count of 2 in the report includes the current page.
    EXPECT_EQ(D->Pages()->Page(2)->TextCorner(), 0);
    EXPECT_TRUE(Report.contains(Format(GetLanguageText(2458), {2}))) << Report.toStdString();

    AnswerDialog(0, [&](TOptionsDialog& Dlg) {
        auto* P = PageOf<TPageSetupPage>(Dlg, 4);
        P->DisplayTextCorner->setValue(1);
        Answerer.ThenMessage(1);
        Answerer.ThenMessage(1);
        P->CornerMenu->MultiPopupAllPagesClick();
    });
    ShowOptionsDialog(&W, 4, {4});
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(D->Pages()->Page(I)->TextCorner(), 1) << I;
}

TEST_F(DataPagesTest, TheSampleProjectKeepsPageDataHeaderAndSetupChangesThroughSaving)
{
    // The program's page services: the header checks go to the real replacement.
    ASSERT_TRUE(OpenSampleProject(Dir));
    TDocWindow& W = *Window;
    const String Header2 = mrltest::SourceDir() + "/data/Symbols/TITLE_A3.SYM";
    Defs()->PageHeaders2()->Add(Header2);
    AnswerDialog(1, [&](TOptionsDialog& Dlg) {
        auto* Data = PageOf<TPageDataPage>(Dlg, 1);
        Data->PageTitle->setText("Cover sheet");
        Data->InTableOfContents->setChecked(false);
        TDataGrid* G = Data->LocalPageData;
        // The point lies below the rows, so the new field is added at the end; its row is then
        // read from InsertetRowNo.
        G->MouseDown(QPoint(5, 500), true, false);
        Type("Checked by");
        G->AddFieldDataClick();
        G->Grid->item(G->InsertetRowNo, 1)->setText("J. Smith");
        // Index 1 is the second header place, read back below with GetPageHeaders(2).
        TPageHeaderChoice& C = Data->Headers[1];
        C.Selector->setCurrentIndex(C.Selector->findText(Header2));
        Data->SelectorChange(1);
        auto* Setup = PageOf<TPageSetupPage>(Dlg, 4);
        Setup->DisplayTextCorner->setValue(2);
        Setup->PageScaleSelector->setEditText("2");
        Setup->GridEdit->setText("5mm");
        Setup->GridEditExit();
    });
    // Data and setup pages are open in the same dialog, so one OK has to store the changes of
    // both.
    TOptionsResult R = ShowOptionsDialog(&W, 1, {0, 1, 4, 9});
    ASSERT_TRUE(R.Accepted);
    // This has to come before saving, because the new header is put on the page only here.
    ApplyPageHeaderChecks(&W, R);
    const String Saved = Dir.File("Saved.PRO");
    W.FileSaveAs(ls_Project, Saved, true);

    // A second window loads the file, so the checks below see what was written and not what is
    // still in memory.
    TDocWindow Reloaded;
    ASSERT_TRUE(Reloaded.OpenFile(Saved, ls_Project));
    TDocPage* Before = W.Drawing()->Pages()->Page(0);
    TDocPage* After = Reloaded.Drawing()->Pages()->Page(0);
    EXPECT_EQ(After->Title(), "Cover sheet");
    EXPECT_TRUE(After->ExcludeIndexList());
    const int Field = Reloaded.Drawing()->LocalAskData()->IndexOf("Checked by");
    ASSERT_GE(Field, 0);
    EXPECT_EQ(After->LocalUserData()->Strings(Field), "J. Smith");
    EXPECT_EQ(After->TextCorner(), 2);
    // The scale is entered as the number after "1:", so 2 is stored as 0.5, and a grid of 5 mm is
    // stored as 5000.
    EXPECT_DOUBLE_EQ(After->Scale(), 0.5);
    EXPECT_EQ(After->Grid(), 5000);
    ASSERT_NE(After->GetPageHeaders(2), nullptr);
    // Only the file name is compared, so the test does not rely on the folder part of the stored
    // library name.
    EXPECT_EQ(QFileInfo(After->GetPageHeaders(2)->LibType()->LibName()).fileName(),
              QStringLiteral("TITLE_A3.SYM"));
    // What was saved is what the dialog left in the project.
    EXPECT_EQ(After->Title(), Before->Title());
    EXPECT_EQ(After->SizeName(), Before->SizeName());
    EXPECT_EQ(After->GetPageHeaders(1) != nullptr, Before->GetPageHeaders(1) != nullptr);
}

} // namespace
