// Generation, dump and generation again inside the real main window, templates written by the
// program itself.

#include "plugins/base/ProgressManager.h"
#include "plugins/generator/core/GenerationSteps.h"
#include "plugins/generator/core/GeneratorConfig.h"
#include "plugins/generator/core/GeneratorMessages.h"
#include "plugins/generator/core/Moskel.h"
#include "tools/toolclient/Kvn.h"

#include "plugins/base/ToolLanguage.h"

#include "main/automation/oldapp/tests/OldAppFixture.h"
#include "model/GdrText.h"
#include "model/Texts.h"
#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"
#include "symbols/LibType.h"

#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/Classes.h"

#include <QDir>
#include <QFile>

#include <vector>

namespace {

using namespace oldapptest;

// Runs the generator against the application of OldAppFixture and collects what it would show the
// user: messages in Said, row log lines in Log. The members depend on each other in the order they
// are declared: Kvn is built on the two application pointers, Gen on Kvn.
struct GeneratorTest : OldAppFixture {
    kvn::KvnPtr<kvn::IApp> OldApp;
    kvn::KvnPtr<kvn::IKvnApplication> Application;
    std::unique_ptr<TKvn> Kvn;
    std::unique_ptr<TMoskel> Gen;
    QStringList Said;
    QStringList Log;

    void SetUp() override
    {
        OldAppFixture::SetUp();
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        // Every message is answered with Ok at once, so a run does not wait for a dialog, and its
        // text is kept for the checks.
        SetMoskelMessageHandler([this](const String& Text, const String&, TToolDialogType, int,
                                       QMessageBox::StandardButtons) {
            Said << Text;
            return QMessageBox::Ok;
        });
        SetRowLogHandler([this](int, const String& Text) { Log << Text; });
        Application = kvn::AutomationApplication();
        OldApp = Application.Query<kvn::IApp>();
        Kvn = std::make_unique<TKvn>(OldApp.Get(), Application.Get());
        Gen = std::make_unique<TMoskel>(*Kvn);
        Gen->SetSilentMode(true);
        // The configuration is shared by the whole process, so options switched on by an earlier
        // test are put back here. ProjectDefFormat is in neither part; a test that changes it has
        // to set it back itself.
        CurrentConfig().Generation() = TConfigGeneration();
        CurrentConfig().Dump() = TConfigDump();
    }
    void TearDown() override
    {
        // Taken down in reverse order: Gen refers to *Kvn, and Kvn was given plain pointers from
        // OldApp and Application. The handlers capture this, so they must be removed before the
        // fixture is gone.
        Gen.reset();
        Kvn.reset();
        OldApp = {};
        Application = {};
        SetMoskelMessageHandler({});
        SetRowLogHandler({});
        OldAppFixture::TearDown();
    }

    // Turns an ordinary symbol into an insertion point by changing its type and name before it
    // enters the project's library, then places one at each X. PlaceSymbol is given no project, so
    // AProject must be the one App is working on, as it is right after NewProject.
    void AddInsertionPoints(std::int32_t AProject, std::initializer_list<int> AXs)
    {
        TGdrLibType* Type = Window(AProject)->LoadLibType(
            mrltest::SourceDir() + QStringLiteral("/data/Symbols/IEC_X.SYM"));
        ASSERT_NE(Type, nullptr);
        Type->SetSymbolType1(st_Insertion);
        Type->SetLibName(QStringLiteral("INSPT"));
        DrawingOf(AProject)->LibTypes()->InsertLibType(Type, false);
        for (const int X : AXs)
            EXPECT_NE(App.PlaceSymbol(QStringLiteral("INSPT"), 0, X, 100000, 0, 0), 0);
    }
    // A template file: per page the number of its variables ("<Vn/@n>"); insertion points on
    // its first page; its first page a chapter page when asked.
    QString Template(const char* AName, const std::vector<int>& AVars,
                     std::initializer_list<int> AInsertion = {}, bool AChapterFirst = false)
    {
        // With AVars {2} the page gets the texts "<V1/@1>" at x 20000 and "<V2/@2>" at x 40000;
        // one arg() call fills both places of %1. The function returns a value, so it uses EXPECT:
        // an ASSERT of gtest needs a void function.
        const std::int32_t H = NewProject(AName, int(AVars.size()));
        TDrawing* D = DrawingOf(H);
        for (size_t P = 0; P < AVars.size(); ++P) {
            for (int V = 1; V <= AVars[P]; ++V) {
                auto* T = new TGdrText(QStringLiteral("<V%1/@%1>").arg(V), 0, 250, 0, to_LB, 0,
                                       {V * 20000, 20000, 0});
                T->SetTextType(tt_FreeText);
                D->Pages()->Page(int(P))->InsertText(T);
            }
            // Tags are made from the texts, so this comes after they are inserted. A page with 0
            // variables stays without tags, which the update tests rely on.
            if (AVars[P] > 0) {
                EXPECT_TRUE(App.CreatePageTags(std::int32_t(P)));
            }
        }
        if (AInsertion.size()) {
            AddInsertionPoints(H, AInsertion);
        }
        if (AChapterFirst)
            App.SetPageFunction(0, 13);
        // The template is used as a file from here on. It is closed so that it does not stay open
        // beside the project that is generated from it.
        App.SaveWorkFile(H, Path(AName));
        App.CloseProject(H, false);
        return Path(AName);
    }
    QString Definition(const char* AName, const QStringList& ALines)
    {
        // Closed, and so written out, when F goes out of scope on return, before the caller can
        // pass the path on. An existing file of that name is replaced.
        QFile F(Path(AName));
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(ALines.join(QStringLiteral("\r\n")).toUtf8());
        return Path(AName);
    }
    // Page number, function and variables of every page of the open project.
    QStringList Pages()
    {
        QStringList R;
        for (int P = 0; P < Kvn->GetPageCount(); ++P) {
            // A page reads like "10/0:1,M1,2,400V": number, function, then tag number and value in
            // turn. A page without tags ends after the function.
            QString Line = Kvn->GetPageNumber(P) + u'/' + QString::number(Kvn->GetPageFunction(P));
            if (auto Tags = Kvn->GetPageTagData(P, 0))
                Line += u':' +
                        QStringList(Tags->Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                            .join(u',');
            R << Line;
        }
        return R;
    }
};

TEST_F(GeneratorTest, GeneratedDumpedAndGeneratedAgainGivesTheSameProject)
{
    const QString A = Template("A.PRO", {2});
    const QString B = Template("B.PRO", {1, 0});
    const QString Csv = Definition(
        "def.csv", {"KORVANE DATA", "PROJECTDATA", "TITLE;Plant 7", "REFERENCE DESIGNATIONS",
                    "LOCATION", "+L1;Hall", "KORVANE PAGES", "TEMPLATE;CHAPTER;PAGE", ";;;@1;@2",
                    A + ";Power;10;M1;400V", B + ";Power;20;X1", A + ";Control;30;M2;24V"});
    ASSERT_TRUE(Gen->CreateTemplateProject(Csv, {})) << Said.join(u'\n').toStdString();
    const QStringList First = Pages();
    // Six pages: the chapter page Power, page 10, the two pages of B, the chapter page Control and
    // page 30. B's second page needs no row of its own, and the chapter page is made once for the
    // two Power rows.
    ASSERT_EQ(First.size(), 6) << First.join(u' ').toStdString();
    EXPECT_EQ(First[0], QStringLiteral("Power/13"));
    EXPECT_TRUE(First[1].startsWith(QStringLiteral("10/"))) << First[1].toStdString();
    EXPECT_TRUE(First[1].endsWith(QStringLiteral(":1,M1,2,400V"))) << First[1].toStdString();
    EXPECT_EQ(First[4], QStringLiteral("Control/13"));
    EXPECT_TRUE(First[5].endsWith(QStringLiteral(":1,M2,2,24V"))) << First[5].toStdString();
    for (const QString& P : First)
        EXPECT_FALSE(P.startsWith(QStringLiteral("0/"))) << "a page of the opening template";

    // Gives an empty text when +L1 is missing, so the comparison fails with a readable message and
    // no null pointer is used. It is called again after the second generation, to show that the
    // dump carried the description.
    const auto Located = [this] {
        const kvn::safe::IKvnReferenceDesignations Designations(
            kvn::safe::IKvnDrawing(Kvn->ActiveDrawing()).Get_ReferenceDesignations());
        const kvn::KvnPtr<kvn::IKvnReferenceDesignation> Found =
            Designations.FindByText(1, QStringLiteral("+L1"));
        return Found ? kvn::safe::IKvnReferenceDesignation(Found).Get_Description() : String();
    };
    EXPECT_EQ(Located(), QStringLiteral("Hall"));
    String Title;
    Kvn->GetProjectTitle(Title);
    EXPECT_EQ(Title, QStringLiteral("Plant 7"));

    // The project keeps template names without folder: the dump is read through the alias.
    CurrentConfig().Generation().TemplateFilepaths()->Add(QStringLiteral("T=") + Dir.Path());
    // Without this the dump would leave out the designations, and +L1 could not come back from it.
    CurrentConfig().Dump().DumpReferenceDesignations = true;
    int Tags = 0, WithTags = 0;
    ASSERT_TRUE(Gen->DumpTemplateProject(Path("dump.csv"), Tags, WithTags, false, nullptr));
    // Five tags: M1 and 400V, X1, M2 and 24V. They are on three pages; the chapter pages and B's
    // second page have none.
    EXPECT_EQ(Tags, 5);
    EXPECT_EQ(WithTags, 3);
    QFile Dumped(Path("dump.csv"));
    ASSERT_TRUE(Dumped.open(QIODevice::ReadOnly));
    ASSERT_TRUE(Gen->CreateTemplateProject(Path("dump.csv"), {}))
        << Said.join(u'\n').toStdString() << Dumped.readAll().toStdString();
    EXPECT_EQ(Pages(), First);
    EXPECT_EQ(Located(), QStringLiteral("Hall"));
    ASSERT_TRUE(Gen->DumpTemplateProject(Path("again.csv"), Tags, WithTags, false, nullptr));
    QFile D1(Path("dump.csv")), D2(Path("again.csv"));
    ASSERT_TRUE(D1.open(QIODevice::ReadOnly) && D2.open(QIODevice::ReadOnly));
    // Dumping the regenerated project must give the same bytes, so that dumping and generating in
    // turn does not let the definition drift.
    EXPECT_EQ(D1.readAll(), D2.readAll());

    // The same definition as a workbook, as an outside reader sees it and as a generation does.
    ASSERT_TRUE(Gen->DumpTemplateProject(Path("dump.xlsx"), Tags, WithTags, false, nullptr));
    const mrltest::TOpenpyxlBook Book = mrltest::ReadWithOpenpyxl(Path("dump.xlsx"));
    ASSERT_EQ(Book.Sheets.size(), 1u);
    EXPECT_EQ(Book.Sheets[0].Name, QStringLiteral("Project definition"));
    // Cuts empty cells at the end of a row first, because only then does a row of empty cells
    // count as empty and go too. Gaps in the middle stay, so a shifted value is still found.
    auto Trimmed = [](std::vector<std::vector<QString>> ARows) {
        for (auto& Row : ARows)
            while (!Row.empty() && Row.back().isEmpty())
                Row.pop_back();
        while (!ARows.empty() && ARows.back().empty())
            ARows.pop_back();
        return ARows;
    };
    EXPECT_EQ(Trimmed(mrltest::OpenpyxlValues(Book.Sheets[0])),
              Trimmed(mrltest::ReadWithCsv(Path("dump.csv"), u';', "utf-8")));
    ASSERT_TRUE(Gen->CreateTemplateProject(Path("dump.xlsx"), {}))
        << Said.join(u'\n').toStdString();
    EXPECT_EQ(Pages(), First);

    // The record form, read back through the record route.
    CurrentConfig().ProjectDefFormat = pdfDatabase;
    ASSERT_TRUE(Gen->DumpTemplateProject(Path("records.csv"), Tags, WithTags, false, nullptr));
    // Set back before the file is read, so the generation has to recognize the record form from
    // the file and not from this setting.
    CurrentConfig().ProjectDefFormat = pdfTable;
    const auto Records = mrltest::ReadWithCsv(Path("records.csv"), u';', "utf-8");
    ASSERT_FALSE(Records.empty());
    EXPECT_EQ(Records[0], (std::vector<QString>{"RECTYPE", "TAG", "VALUE"}));
    ASSERT_TRUE(Gen->CreateTemplateProject(Path("records.csv"), {}))
        << Said.join(u'\n').toStdString();
    // Chapter pages have no tags, so their lines end with the function 13. Without the two of
    // them, four of the six pages remain.
    QStringList Plain;
    for (const QString& P : First)
        if (!P.endsWith(QLatin1String("/13")))
            Plain << P;
    EXPECT_EQ(Pages(), Plain) << "the record form has no chapters";
}

// A template whose first page is a chapter page keeps it (numbered with the chapter); a chapter
// that changes on a sub-drawing row makes no chapter page.
TEST_F(GeneratorTest, ChapterPagesOnlyWhereAMainRowChangesTheChapter)
{
    // Expected are four pages: K's own chapter page and its second page, then a made chapter page
    // Main and page 2 from M. S is placed on page 2, between M's insertion points, so its chapter
    // Other leaves no trace in the list.
    const QString K = Template("K.PRO", {0, 1}, {}, true);
    const QString M = Template("M.PRO", {1}, {0, 100000});
    const QString S = Template("S.PRO", {1}, {0, 40000});
    CurrentConfig().Generation().SetExplorerWindowPath = true;
    const QString Csv = Definition(
        "def.csv", {"TEMPLATE;CHAPTER;PAGE", K + ";Intro;1;k", M + ";Main;2;m", S + ";Other;~;s"});
    ASSERT_TRUE(Gen->CreateTemplateProject(Csv, {})) << Said.join(u'\n').toStdString();
    const QStringList After = Pages();
    ASSERT_EQ(After.size(), 4) << After.join(u' ').toStdString();
    EXPECT_EQ(After[0], QStringLiteral("Intro/13"));
    EXPECT_EQ(After[2], QStringLiteral("Main/13"));
    EXPECT_TRUE(After[3].startsWith(QStringLiteral("2/"))) << After[3].toStdString();
    // The explorer window shows the templates' folder.
    const kvn::safe::IKvnExplorerWindow Explorer(
        kvn::safe::IKvnApplication(Application).Get_ExplorerWindow());
    EXPECT_EQ(QDir::cleanPath(Explorer.Get_SubDrawingPath()), QDir::cleanPath(Dir.Path()));
}

// A "~" in the PAGE column marks a sub drawing, which goes onto the page of a main row before it.
// Here there is none, so the run ends with a single message and the page count as it was.
TEST_F(GeneratorTest, ALeadingSubDrawingRowStopsBeforeAnythingIsMade)
{
    const QString S = Template("S.PRO", {1});
    const QString Csv = Definition("def.csv", {"TEMPLATE;PAGE", S + ";~;x"});
    const int Before = Kvn->GetPageCount();
    EXPECT_FALSE(Gen->CreateTemplateProject(Csv, {}));
    ASSERT_EQ(Said.size(), 1);
    EXPECT_TRUE(Said[0].startsWith(QStringLiteral("Drawing template for sub drawings is missing. "
                                                  "Sub drawing: ")))
        << Said[0].toStdString();
    EXPECT_EQ(Kvn->GetPageCount(), Before);
}

TEST_F(GeneratorTest, SubDrawingsFillPagesAndMoreOfTheMainTemplate)
{
    // The points of M are 100000 apart, those of S 40000 and those of L 200000. Two S take 80000
    // and a third would need 120000, so six of them fill three pages: the one from the row and two
    // implicit copies. L does not fit on an empty page either.
    const QString M = Template("M.PRO", {1}, {0, 100000});
    const QString S = Template("S.PRO", {1}, {0, 40000});
    const QString L = Template("L.PRO", {1}, {0, 200000});
    QStringList Lines = {"TEMPLATE;PAGE", M + ";1;m"};
    for (int I = 0; I < 6; ++I)
        Lines << S + QStringLiteral(";~;s%1").arg(I);
    Lines << L + ";~;l" << L + ";~;l";
    ASSERT_TRUE(Gen->CreateTemplateProject(Definition("def.csv", Lines), {}))
        << Said.join(u'\n').toStdString();
    EXPECT_EQ(Kvn->GetPageCount(), 3) << Pages().join(u' ').toStdString();
    EXPECT_EQ(Log.filter(QStringLiteral("Placing implicit main template page")).size(), 2)
        << Log.join(u'\n').toStdString();
    // The cast is unchecked: it holds as long as the preview window used here is a TPreviewLines.
    const auto& Shown = static_cast<TPreviewLines&>(Gen->Preview()->Window()).Messages;
    int Oversize = 0;
    for (const auto& Msg : Shown)
        Oversize += Msg.Msg.startsWith(QStringLiteral("Not enough space for sub drawing L"));
    // Two rows name L, but the message is given once, and the page count above shows that no page
    // was added for them.
    EXPECT_EQ(Oversize, 1);

    // Two sub drawings on each page; the dump: one main row (the implicit copies' main rows left
    // out) and a "~" row for each sub drawing the pages hold.
    int Placed = 0;
    for (int P = 0; P < Kvn->GetPageCount(); ++P) {
        std::unique_ptr<TStringList> Names;
        ASSERT_TRUE(Kvn->GetPageTemplateNames(P, Names)) << P;
        // The list has the main template as well as the sub drawings, so a full page counts three
        // names: M, S and S.
        EXPECT_EQ(Names->Count() - 1, 2) << P;
        Placed += Names->Count() - 1;
    }
    EXPECT_EQ(Placed, 6);
    int Tags = 0, WithTags = 0;
    ASSERT_TRUE(Gen->DumpTemplateProject(Path("dump.csv"), Tags, WithTags, false, nullptr));
    int Main = 0, Sub = 0;
    // The size is tested before the cells, since rows of the dump can be short. The templates
    // appear by bare name here, as "M" and "S".
    for (const auto& Row : mrltest::ReadWithCsv(Path("dump.csv"), u';', "utf-8")) {
        if (Row.size() > 1 && Row[0] == QLatin1String("M") && Row[1] == QLatin1String("1"))
            ++Main;
        if (Row.size() > 2 && Row[0] == QLatin1String("S") && Row[1] == QLatin1String("~"))
            ++Sub;
    }
    EXPECT_EQ(Main, 1);
    EXPECT_EQ(Sub, Placed);
}

} // namespace

namespace {

// Starts from a generated project of three pages, so the tests can look at updates alone. There is
// no CHAPTER column, so no chapter pages shift the indexes used below.
struct UpdateTest : GeneratorTest {
    // Pages 10 and 30 with variables, 20 without.
    void SetUp() override
    {
        GeneratorTest::SetUp();
        A = Template("A.PRO", {2});
        const QString C = Template("C.PRO", {0});
        ASSERT_TRUE(Gen->CreateTemplateProject(
            Definition("made.csv", {"TEMPLATE;PAGE", ";;@1;@2", A + ";10;M1;400V", C + ";20",
                                    A + ";30;M2;24V"}),
            {}))
            << Said.join(u'\n').toStdString();
        ASSERT_EQ(Kvn->GetPageCount(), 3);
        // The generation above has filled both lists; they are emptied so that the tests see just
        // the messages of their own update.
        Said.clear();
        Log.clear();
    }
    QString A;
};

// The first row goes to page 10 and the second to page 30. Page 20 has no variables, takes no row
// and is logged as ignored.
TEST_F(UpdateTest, PagesWithVariablesTakeTheRowsInTurn)
{
    const QString Csv =
        Definition("update.csv", {"TEMPLATE;PAGE", ";;@1;@2", A + ";10;M1;400V", A + ";30;M9;48V"});
    ASSERT_TRUE(Gen->UpdateTemplateProject(Csv, {})) << Said.join(u'\n').toStdString();
    const QStringList After = Pages();
    EXPECT_TRUE(After[0].endsWith(QStringLiteral(":1,M1,2,400V"))) << After[0].toStdString();
    EXPECT_TRUE(After[2].endsWith(QStringLiteral(":1,M9,2,48V"))) << After[2].toStdString();
    EXPECT_TRUE(Log.contains(QStringLiteral("Tags on page 10 updated\r\n     (no changes)")))
        << Log.join(u'\n').toStdString();
    // A changed tag is logged as old value > new value. Page 10 got the values it had already, so
    // its entry says that nothing changed.
    EXPECT_TRUE(Log.contains(QStringLiteral("Tags on page 30 updated\r\n        @1: M2 > M9\r\n"
                                            "   @2: 24V > 48V\r\n")))
        << Log.join(u'\n').toStdString();
    EXPECT_TRUE(Log.contains(QStringLiteral("Page 20 ignored")));
}

// The row between the markers makes a new page and uses up no existing one: page 15 lands behind
// page 10 and before page 20, and the row after the block still meets page 30.
TEST_F(UpdateTest, RowsInANewPagesBlockInsertPagesWhereTheyStand)
{
    const QString Csv =
        Definition("update.csv", {"TEMPLATE;PAGE", ";;@1;@2", A + ";10;M1;400V", "NEWPAGES>>",
                                  A + ";15;N1;N2", "<<NEWPAGES", A + ";30;M2;24V"});
    ASSERT_TRUE(Gen->UpdateTemplateProject(Csv, {})) << Said.join(u'\n').toStdString();
    const QStringList After = Pages();
    ASSERT_EQ(After.size(), 4) << After.join(u' ').toStdString();
    EXPECT_EQ(After[1], QStringLiteral("15/0:1,N1,2,N2"));
    EXPECT_TRUE(After[2].startsWith(QStringLiteral("20/")));
    const auto& Shown = static_cast<TPreviewLines&>(Gen->Preview()->Window()).Messages;
    ASSERT_FALSE(Shown.empty());
    EXPECT_EQ(Shown.back().Msg, QStringLiteral("Remark: New pages will be inserted"));
    EXPECT_EQ(Shown.back().Level, elRemark);
}

// The three cases: three rows for the two pages with variables; a MERGE header; page 11 in a
// project of pages 10, 20 and 30. In the first case the leading rows fit, so the check has to be
// finished before a page is changed.
TEST_F(UpdateTest, RefusedFilesChangeNothing)
{
    const QStringList Before = Pages();
    struct Case {
        QStringList Lines;
        const char* Message;
    } Cases[] = {
        {{"TEMPLATE;PAGE", ";;@1;@2", A + ";10;a;b", A + ";30;c;d", A + ";40;e;f"},
         "Project definition file has to many rows"},
        {{"MERGE;PAGE", A + ";10"}, "Cannot update a 'MERGE' project definition file"},
        {{"TEMPLATE;PAGE", ";;@1;@2", A + ";11;a;b"}, "Page 11 does not exist in project"},
    };
    for (const Case& C : Cases) {
        // Emptied for each case, so that a message from the case before cannot satisfy the check.
        Said.clear();
        EXPECT_FALSE(Gen->UpdateTemplateProject(Definition("bad.csv", C.Lines), {}));
        EXPECT_TRUE(Said.contains(QString::fromUtf8(C.Message))) << Said.join(u'\n').toStdString();
        EXPECT_EQ(Pages(), Before);
    }
}

} // namespace

namespace {

// The progress of a run as the user would steer it: a stop asked before the run.
struct TStoppableProgress : IProgressManager {
    bool Aborted = false;
    QStringList Captions;
    bool GetAborted() const override { return Aborted; }
    void SetAborted(bool aborted) override { Aborted = aborted; }
    // Both forms with an abort argument hand back the same flag, so the run sees the stop
    // whichever one it calls.
    void Progress(double, bool& abort, const String&) override { abort = Aborted; }
    void Progress(double, bool& abort) override { abort = Aborted; }
    void Progress(double) override {}
    void ChangeCaption(const String& caption) override { Captions << caption; }
    void SectionsNext() override {}
    void SectionsBegin(double) override {}
    void SectionsEnd() override {}
};

struct PlanProgramTest : GeneratorTest {
    void SetUp() override
    {
        GeneratorTest::SetUp();
        // Plan programs are looked up in the temporary folder, so a test decides which ones exist.
        // Page 0 becomes a terminal plan, page 1 a cable plan, and page 2 is given no plan
        // function.
        SetPlanProgramFolder(Dir.Path());
        NewProject("Plans.PRO", 3);
        App.SetPageFunction(0, pfTerminalPlan);
        App.SetPageFunction(1, pfCablePlan);
    }
    void TearDown() override
    {
        // The folder is set through a free function and would outlast the fixture, so it is
        // cleared here.
        SetPlanProgramFolder(String());
        GeneratorTest::TearDown();
    }
    // Writes a shell script under the name of a plan program; the first line and the execute
    // permission let it be started directly. It is closed before use because its text must be on
    // disk and a system may refuse to start a file still open for writing.
    void Program(const char* AName, const QString& ABody)
    {
        QFile F(Path(AName));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(("#!/bin/sh\n" + ABody + "\n").toUtf8());
        F.close();
        F.setPermissions(F.permissions() | QFileDevice::ExeOwner);
    }
};

TEST_F(PlanProgramTest, EachPlanProgramRunsWithItsArgumentsAndIsWaitedFor)
{
    // The script appends its arguments as one line per run, so the file shows the number, order
    // and arguments of the runs. It is read right after the update, which works because the update
    // waits for the programs.
    Program("ostrell", QStringLiteral("echo \"$@\" >> '%1'").arg(Path("calls")));
    TStoppableProgress Progress;
    UpdateGraphicalPlans(*Kvn, &Progress);
    QFile Calls(Path("calls"));
    ASSERT_TRUE(Calls.open(QIODevice::ReadOnly));
    // No connection plan page and no "pirrow" in the folder: it is not run.
    EXPECT_EQ(Calls.readAll(), QByteArray("/UPDATE:-1\n/CABLE /UPDATE:-1\n"));
    // The caption is set when the update starts and blanked when it is over.
    EXPECT_EQ(Progress.Captions,
              QStringList({QStringLiteral("Updating graphical plans..."), QString()}));
    EXPECT_TRUE(Said.isEmpty()) << Said.join(u'\n').toStdString();
}

TEST_F(PlanProgramTest, AStopEndsTheWaitForAProgramThatDoesNotEnd)
{
    // With exec the shell is replaced by sleep, so the started process is the sleeping one itself
    // and not a shell waiting for a child.
    Program("ostrell", QStringLiteral("exec sleep 600"));
    TStoppableProgress Progress;
    // Set before the run, so the wait finds the stop when it asks. If it did not ask, a single
    // program would hold the test for 600 seconds. A stop is the user's wish and no error, so no
    // message is expected.
    Progress.Aborted = true;
    UpdateGraphicalPlans(*Kvn, &Progress);
    EXPECT_TRUE(Said.isEmpty()) << Said.join(u'\n').toStdString();
}

} // namespace
