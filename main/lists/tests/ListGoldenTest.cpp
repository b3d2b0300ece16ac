/*
 * Checks list pages and list files of whole projects by comparing text dumps with stored golden
 * files. One project is built in code; the others start from a copy of the sample, which is loaded
 * into the window and bound to its data fields. List pages are filled by the update, dumped in
 * reading order and compared, then updated again to show that the result is stable. List files are
 * written from the same drawing and read back through Python. The fixture replaces the program
 * folder and the user interface callbacks for the length of a test, and its file object is created
 * after both are set.
 */
#include "ListPagesFixture.h"

#include "cadfile/IoCadFile.h"
#include "docwindow/commands/InsertPages.h"
#include "files/IoUserInterface.h"
#include "foundation/ProgramState.h"
#include "lists/ListDefinition.h"
#include "lists/ListFileFields.h"
#include "lists/ListFileWriter.h"
#include "lists/ListUpdates.h"
#include "model/tests/ModelTestSupport.h"
#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

using liststest::ListPagesTest;

// Every field of every list page, in reading order: page, number, code and value.
QStringList DumpListPages(const TDrawing& D)
{
    QStringList Out;
    for (int I = 0; I < D.Pages()->Count(); ++I) {
        const TDocPage* P = D.Pages()->Page(I);
        const TPageFunction Kind = P->ListPageType();
        // Other pages, schematic ones among them, are left out, so a golden file changes only with
        // these four kinds.
        if (Kind != pf_Index && Kind != pf_Part && Kind != pf_Comp && Kind != pf_Unit)
            continue;
        std::vector<const TDataField*> Fields;
        // A page or symbol may have no field list; the loop condition takes a null list as an
        // empty one.
        const auto Take = [&Fields](const TDataFields* L) {
            for (int K = 0; L && K < L->Count(); ++K)
                Fields.push_back(L->GetItem(K));
        };
        Take(P->DataFields());
        for (int K = 0; P->Symbols() && K < P->Symbols()->Count(); ++K)
            Take(P->Symbols()->Symbol(K)->DataFields());
        // Y grows upwards, so a larger Y comes first, and within a line the smaller X. Being
        // stable, the sort leaves fields at the same position in the order they were collected,
        // the page's own before those of its symbols, which keeps the dump repeatable.
        std::stable_sort(
            Fields.begin(), Fields.end(), [](const TDataField* A, const TDataField* B) {
                return A->Position().Y > B->Position().Y ||
                       (A->Position().Y == B->Position().Y && A->Position().X < B->Position().X);
            });
        Out << QStringLiteral("page %1 (%2) %3..%4")
                   .arg(P->PageNumber())
                   .arg(int(Kind))
                   .arg(const_cast<TDocPage*>(P)->FirstItem(),
                        const_cast<TDocPage*>(P)->LastItem());
        // Empty fields are skipped, so a value that gets lost shows as a missing line. The value
        // is inserted last, so a %1 inside it is not taken for a placeholder.
        for (const TDataField* F : Fields)
            if (!F->DataStr().isEmpty())
                Out << QStringLiteral("  %1: %2").arg(F->DataNo()).arg(F->DataStr());
    }
    return Out;
}

class ListGoldenTest : public ListPagesTest {
protected:
    // The old program folder is kept so that the destructor can restore it. The new folder must be
    // set before TIoCadFile is created, because its constructor receives ProgramFolder(). Message
    // texts are collected in Messages and printed when a load or save fails.
    ListGoldenTest()
    {
        FOldFolder = ProgramFolder();
        SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
        TIoUserInterface Callbacks;
        Callbacks.MessageBox = [this](const QString& AText) { Messages.append(AText); };
        SetIoUserInterface(Callbacks);
        Io = std::make_unique<TIoCadFile>(QStringLiteral("DEF.SYM"), true, false, ProgramFolder(),
                                          QString());
    }
    // The file object goes first, while the folder and the callbacks it was created with are still
    // in place. The callback holds this and must not outlive the fixture.
    ~ListGoldenTest() override
    {
        Io.reset();
        SetIoUserInterface(TIoUserInterface());
        SetProgramFolder(FOldFolder);
    }
    // An index in front, a unit page, twelve schematic pages, a parts list and a component list
    // of one page each, which the update extends.
    void MakeProject()
    {
        AddListPage(pf_Index, 10, {42, 43}, true, 0);
        TDocPage* Unit = AddPartsPage({"-Q1", "-Q2"}, {"QA", "QB"}, pf_Unit);
        Unit->SetPageCompTexts("U", "UNIT", "", "");
        Unit->SetTitle("Unit");
        for (int R = 0; R < 3; ++R) {
            AddField(*Unit, 61, 0, 1000 - R * 100, true);
            AddField(*Unit, 63, 3000, 1000 - R * 100, false);
        }
        // The master data is created after the six fields have been added, and linking comes last,
        // when both the fields and the master data exist.
        Unit->SetMasterPage(true);
        Unit->CreateMasterData();
        Link().LinkPageDataFields(Unit);
        for (int I = 0; I < 12; ++I) {
            QStringList Names, Arts;
            for (int K = 0; K < 4; ++K) {
                Names << QStringLiteral("-K%1").arg(I * 4 + K + 1);
                // Names run from -K1 to -K48, while the articles repeat every 7, so one article
                // collects several components in the parts list.
                Arts << QStringLiteral("ART%1").arg((I * 4 + K) % 7);
            }
            // On pages 0, 4 and 8 of the loop the first component, -K1, -K17 and -K33, gets the
            // article UNIT, the text the unit page was given above. With SetIncludeUnit the parts
            // list has to deal with such units.
            if (I % 4 == 0)
                Arts[0] = QStringLiteral("UNIT");
            AddPartsPage(Names, Arts)->SetTitle(QStringLiteral("Circuit %1").arg(I + 1));
        }
        TDocPage* Parts = AddListPage(pf_Part, 5, {63, 69});
        Parts->SetTitle("Parts");
        dynamic_cast<TPartMaster*>(Parts->MasterData())->SetIncludeUnit(true);
        Parts->MasterData()->SetItemsInTitle(true);
        AddListPage(pf_Comp, 20, {61, 63, 89})->SetTitle("Components");
    }
    void UpdateAll()
    {
        bool Silent = true;
        UpdateAllListKinds(*Window, Silent, &Errors);
        EXPECT_TRUE(Errors.Empty());
    }
    static void ExpectGoldenText(const QStringList& ALines, const QString& AName)
    {
        const QString Path = qEnvironmentVariable("MRL_SOURCE_DIR") +
                             QStringLiteral("/main/lists/tests/golden/") + AName + ".txt";
        // The last line gets a line end too, so a golden file ends with one.
        const QByteArray Text = ALines.join(u'\n').toUtf8() + '\n';
        // In this mode the golden file is written anew and the comparison is skipped.
        if (qEnvironmentVariableIntValue("MRL_UPDATE_GOLDEN") == 1) {
            QFile F(Path);
            ASSERT_TRUE(F.open(QIODevice::WriteOnly));
            F.write(Text);
            return;
        }
        QFile F(Path);
        ASSERT_TRUE(F.open(QIODevice::ReadOnly)) << Path.toStdString();
        EXPECT_EQ(QString::fromUtf8(F.readAll()).toStdString(),
                  QString::fromUtf8(Text).toStdString());
    }

    // The file into a fresh drawing of the window, its data fields bound.
    void Open(const QString& APath)
    {
        modeltest::StrokeFont();
        TStringList None;
        auto Loaded = std::make_unique<TDrawing>(&None, &None, nullptr, nullptr, false, nullptr);
        bool Paint = false;
        TFigurObject* Type = nullptr;
        TDocPage* Page = nullptr;
        ASSERT_TRUE(Io->LoadDataFile(APath, Loaded.get(), false, 2500, Paint, 0, true, false,
                                     nullptr, Type, Page))
            << Messages.join(u'\n').toStdString();
        // The window takes over the loaded drawing first, and the loop then binds the fields of
        // its pages. If loading fails, the assertion returns before this, and the window keeps its
        // old drawing.
        Window->SetDrawing(std::move(Loaded));
        for (int I = 0; I < Pages().Count(); ++I)
            Link().LinkPageDataFields(Pages().Page(I));
        Window->ChangePage(1, false, false);
    }

    std::unique_ptr<TIoCadFile> Io;
    QStringList Messages;
    QString FOldFolder;
    mrltest::TempDir Dir;
};

TEST_F(ListGoldenTest, AGeneratedProjectsListPages)
{
    MakeProject();
    UpdateAll();
    const QStringList First = DumpListPages(D());
    ExpectGoldenText(First, "generated_project_lists");

    String Path = Dir.File("Lists.PRO");
    ASSERT_TRUE(Io->SaveADataFile(Path, &D(), true, false, nullptr, nullptr));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    Open(Path);
    // Compared before the next update, as the update would fill the fields again and hide values
    // lost in the file.
    ASSERT_EQ(DumpListPages(D()), First) << "the file keeps the filled values";
    UpdateAll();
    EXPECT_EQ(DumpListPages(D()), First) << "updating again changes nothing";
}

// The shipped sample's parts list as the program gives it: a page from the shipped parts list
// template filled by the update, and the list file of every field as a workbook. A change to the
// sample, the template or the parts list shows here as a difference to review
// (MRL_UPDATE_GOLDEN=1 writes both anew).
TEST_F(ListGoldenTest, TheSamplesPartsListPageAndWorkbook)
{
    const QString Data = qEnvironmentVariable("MRL_SOURCE_DIR") + QStringLiteral("/data/");
    // The sample is opened from a copy in the temporary folder, so a test cannot change the
    // shipped file.
    ASSERT_TRUE(QFile::copy(Data + QStringLiteral("Samples/MotorStarter.PRO"),
                            Dir.File("MotorStarter.PRO")));
    Open(Dir.File("MotorStarter.PRO"));
    const int Before = Pages().Count();
    TInsertFileRequest Request;
    Request.FileType = ls_Standard;
    // Position counts from 1 and Page() from 0, so the page inserted at Before + 1 is found as
    // Page(Before).
    Request.Position = Before + 1;
    Request.FileName = Data + QStringLiteral("Templates/Parts/Parts list.STD");
    Request.RenameNew = true;
    Request.Template = true;
    ASSERT_TRUE(InsertFile(*Window, Request)) << Messages.join(u'\n').toStdString();
    ASSERT_EQ(Pages().Count(), Before + 1);
    ASSERT_EQ(Pages().Page(Before)->ListPageType(), pf_Part);
    UpdateAll();
    const QStringList Page = DumpListPages(D());
    ExpectGoldenText(Page, "sample_parts_list_page");
    UpdateAll();
    EXPECT_EQ(DumpListPages(D()), Page) << "updating again changes nothing";

    TListDefinition Definition(pf_Part);
    // The candidates are taken for this drawing, not for a null one, and used unchanged, so a
    // newly offered field appears in the golden file as well.
    Definition.Fields = ListFileCandidates(pf_Part, &D());
    ASSERT_FALSE(Definition.Fields.empty());
    Definition.FileFormat.Format = TListFileFormat::Spreadsheet;
    Definition.FileFormat.ExcelFileFormat = 1;
    const QString Book = Dir.File("parts.xlsx");
    ASSERT_TRUE(WriteListFile(*Window, Definition, Book)) << Messages.join(u'\n').toStdString();
    const mrltest::TOpenpyxlBook Read = mrltest::ReadWithOpenpyxl(Book);
    ASSERT_EQ(Read.Sheets.size(), 1u);
    QStringList Rows;
    for (const std::vector<QString>& Row : mrltest::OpenpyxlValues(Read.Sheets[0])) {
        // Empty cells at the end of a row are dropped, so the text does not depend on how wide the
        // sheet is read; those between values stay and keep the columns in place.
        QStringList Cells(Row.begin(), Row.end());
        while (!Cells.isEmpty() && Cells.last().isEmpty())
            Cells.removeLast();
        Rows << Cells.join(u'|');
    }
    ExpectGoldenText(Rows, "sample_parts_list_workbook");
}

// The sample's net list with every field offered (">>"), as separated text read by Python's csv
// module: each row is one wire, and every pin a wire reaches is listed at one of its ends.
TEST_F(ListGoldenTest, TheSamplesNetListNamesEveryWiredPin)
{
    const QString Data = qEnvironmentVariable("MRL_SOURCE_DIR") + QStringLiteral("/data/");
    ASSERT_TRUE(QFile::copy(Data + QStringLiteral("Samples/MotorStarter.PRO"),
                            Dir.File("MotorStarter.PRO")));
    Open(Dir.File("MotorStarter.PRO"));
    TListDefinition Definition(pf_Net);
    Definition.Fields = ListFileCandidates(pf_Net, &D());
    Definition.FileFormat.Format = TListFileFormat::Separated;
    Definition.FileFormat.Header = true;
    Definition.FileFormat.SepChar = QLatin1Char(';');
    const QString File = Dir.File("nets.csv");
    ASSERT_TRUE(WriteListFile(*Window, Definition, File)) << Messages.join(u'\n').toStdString();
    const QByteArray Json = mrltest::RunPython(QStringLiteral(R"(
import csv, json, sys
with open(sys.argv[1], newline='', encoding='cp1252') as f:
    print(json.dumps(list(csv.reader(f, delimiter=';'))))
)"),
                                               {File});
    const QJsonArray Rows = QJsonDocument::fromJson(Json).array();
    ASSERT_GT(Rows.size(), 1);
    const QJsonArray Heading = Rows[0].toArray();
    // The name and pin columns of the two ends.
    std::vector<std::pair<int, int>> Ends;
    // A name column belongs to the pin column whose heading ends alike: what follows the 4 letters
    // of "Name" must equal what follows the 8 characters of "Pin name". The search starts to the
    // right of the name column and stops at the first match.
    for (int C = 0; C < Heading.size(); ++C)
        if (Heading[C].toString().startsWith(QLatin1String("Name")))
            for (int P = C + 1; P < Heading.size(); ++P)
                if (Heading[P].toString().startsWith(QLatin1String("Pin name")) &&
                    Heading[P].toString().mid(8) == Heading[C].toString().mid(4)) {
                    Ends.push_back({C, P});
                    break;
                }
    ASSERT_EQ(Ends.size(), 2u) << QJsonDocument(Heading).toJson().toStdString();
    QSet<QString> Listed;
    // Row 0 is the heading. Each row must have as many cells as the heading, since the column
    // positions found there are used as indexes into the row.
    for (int R = 1; R < Rows.size(); ++R) {
        const QJsonArray Row = Rows[R].toArray();
        ASSERT_EQ(Row.size(), Heading.size()) << R;
        // Both ends go into one set as name:pin, so it does not matter at which end a pin is
        // listed or how many wires reach it.
        for (const auto& [Name, Pin] : Ends)
            Listed.insert(Row[Name].toString() + u':' + Row[Pin].toString());
    }
    for (const char* Pin : {"-Q1:1", "-Q1:2", "-Q1:4", "-Q1:6", "-K1:2", "-K1:4", "-K1:6", "-K1:A1",
                            "-K1:A2", "-S1:11", "-S1:12", "-P1:X1", "-P1:X2", "-M1:U1"})
        EXPECT_TRUE(Listed.contains(QString::fromLatin1(Pin))) << Pin;
}

// The parts list template's title block in a project that has a title and has not answered its
// questions (as a new one): the field under "Project" shows the title.
TEST_F(ListGoldenTest, TheTemplatesTitleBlockShowsTheProjectsTitle)
{
    const QString Data = qEnvironmentVariable("MRL_SOURCE_DIR") + QStringLiteral("/data/");
    ASSERT_TRUE(QFile::copy(Data + QStringLiteral("Samples/MotorStarter.PRO"),
                            Dir.File("MotorStarter.PRO")));
    Open(Dir.File("MotorStarter.PRO"));
    D().SetTitle(QStringLiteral("Plant 7"));
    // Clears the answers stored in the sample, so that the title set above is what the project
    // field can show.
    for (int I = 0; I < D().ProjectUserData()->Count(); ++I)
        D().ProjectUserData()->SetStrings(I, String());
    TInsertFileRequest Request;
    Request.FileType = ls_Standard;
    Request.Position = Pages().Count() + 1;
    Request.FileName = Data + QStringLiteral("Templates/Parts/Parts list.STD");
    Request.Template = true;
    ASSERT_TRUE(InsertFile(*Window, Request)) << Messages.join(u'\n').toStdString();
    // Looks at two pages, the second one and the newly inserted last one, so the title must reach
    // an existing title block as well as the template's.
    for (TDocPage* P : {Pages().Page(1), Pages().Page(Pages().Count() - 1)}) {
        TGdrSymbol* Header = P->GetPageHeaders(1);
        // GetItem(2) needs at least three fields, which is checked together with the header and
        // its field list before the access.
        ASSERT_TRUE(Header && Header->DataFields() && Header->DataFields()->Count() > 2);
        // The title block's fields in its order: drawn by, date, project, ...
        EXPECT_EQ(Header->DataFields()->GetItem(2)->EvaluatedData(), "Plant 7")
            << P->PageNumber().toStdString();
    }
}

} // namespace
