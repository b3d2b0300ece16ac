// The generation driver with a small test plan (N pages of one text each) against the real
// program in process: appended, left open, updated in place, rolled back, and run as a set.

#include "tools/plans/core/PlanDriver.h"

#include "PlanTestDiagram.h"

#include "PlanProgramFixture.h"

#include "tools/plans/core/PlanCableSettings.h"
#include "tools/plans/core/PlanDiagramBase.h"
#include "tools/plans/core/PlanTermSettings.h"
#include "tools/toolkit/UICBase.h"

#include "document/DocDataFields.h"
#include "foundation/gui/CrashReporter.h"
#include "libraries/automation/abi/AllSafe.h"
#include "plugins/base/RefDes.h"
#include "uicore/Dialogs.h"

#include "foundation/UnicodeFile.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace plan;
using plantest::TTestDiagram;
using plantest::TTestPlan;

// Runs the driver without its settings window. The registered factory and the runner both reach
// back into this fixture: the factory builds a test diagram from Plan, the runner runs it on Kvn.
// Tests set Plan and Config first, then create the diagram, run it, and look at the projects
// through the page helpers.
struct PlanDriverInProgram : plantest::PlanProgramFixture {
    TTestPlan Plan;
    std::unique_ptr<TConfigTerm> Config;

    void SetUp() override
    {
        // The base comes first, since the temporary folder and the program it provides are used
        // below.
        PlanProgramFixture::SetUp();
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
        const String Ini = Dir.File(QStringLiteral("Ostrell.ini"));
        EnsureUnicodeFile(Ini);
        TTermUIC::SetInifileName(Ini);
        SetPlanVersionText([] { return QStringLiteral("17.0 (1.0.0.1)"); });
        TTermUIC::ResetConfig(false);
        Config = CreateDefaultTermConfig(false, Ini);
        // Empty headers and zero margins keep the page box and the header symbols out of the
        // tests; those that are about them set their own values.
        Config->PageHeader1.clear();
        Config->PageHeader2.clear();
        Config->TopMargin = Config->BottomMargin = Config->HorMargin = 0;
        Config->NewProjectName = QStringLiteral("Plan");
        // Lies in the temporary folder, so a test can check that the generated project was never
        // written to disk.
        Config->NewProjectFilename = Dir.File(QStringLiteral("generated.pro"));
        Config->TerminalSymbolfile =
            mrltest::SourceDir() + QStringLiteral("/data/Symbols/IEC_X.SYM");
        RegisterDiagramClass(TDiagramClass::Ostrell,
                             [this](TCommonConfig* C, bool U, bool M, const TUpdateData& D) {
                                 return std::make_unique<TTestDiagram>(C, U, M, D, Plan);
                             });
        // Calls Run directly and ignores the window, so no progress procedures are set unless a
        // test does so itself.
        SetDiagramRunner([this](TCommonDiagram& ADiagram, TFormExecution&) { ADiagram.Run(*Kvn); });
    }
    void TearDown() override
    {
        // The runner and the factory hold a pointer to this fixture, so they are dropped before it
        // goes. The arguments are cleared before the globals are reset, so that /BATCH from one
        // test does not carry over into the next.
        SetDiagramRunner({});
        RegisterDiagramClass(TDiagramClass::Ostrell, {});
        SetToolArguments({});
        ResetPlanGlobals();
        SetPlanVersionText({});
        PlanProgramFixture::TearDown();
    }

    // A source project: ABefore pages, a plan of APlan pages (function 11, numbered "P1" …),
    // AAfter pages; the current project.
    int32_t MakeSource(int ABefore, int APlan, int AAfter, int ALastFunction = 0)
    {
        // Page indexes start at 0, so the plan covers ABefore to ABefore + APlan - 1.
        // MakeSource(1, 5, 1) gives seven pages with P1 to P5 at indexes 1 to 5.
        const int32_t H = NewProject("source.pro", ABefore + APlan + AAfter);
        for (int P = 0; P < APlan; ++P) {
            Kvn->SetPageFunction(ABefore + P, 11);
            Kvn->SetPageNumber(ABefore + P, QStringLiteral("P%1").arg(P + 1));
        }
        // Set after the plan's functions, so it wins if the last page belongs to the plan. Zero
        // leaves that page alone.
        if (ALastFunction != 0)
            Kvn->SetPageFunction(ABefore + APlan + AAfter - 1, ALastFunction);
        // Drops the cached page list, so that the next reader sees the functions and numbers just
        // set.
        Kvn->DropPageCache();
        return H;
    }
    std::unique_ptr<TTestDiagram> Diagram(bool AUpdate, const TUpdateData& AData = {})
    {
        // The diagram gets a bare pointer to Config, which the fixture keeps alive. The false
        // marks a plan that is not one of several.
        return std::make_unique<TTestDiagram>(Config.get(), AUpdate, false, AData, Plan);
    }
    std::vector<TKvnPageInfo> PagesOf(int32_t AProject)
    {
        // Makes AProject the current project and leaves it so. TextOn, TextsOn and other calls
        // that take just a page index then refer to it, which is why the tests call PagesOf before
        // them.
        Kvn->SetOleProject(AProject);
        Kvn->DropPageCache();
        return Kvn->Pages();
    }
    int TextsOn(int APage) { return Kvn->GetTextCount(APage); }
    String TextOn(int APage)
    {
        // Reads the first text of the page, which is enough for the test plan's pages of one text
        // each.
        String Text;
        Kvn->GetText(APage, Kvn->GetTextHandle(APage, 0), Text);
        return Text;
    }
    // Answers the append question with AButton and tells what it asked.
    std::unique_ptr<oldapptest::TModalWatcher> Answer(QMessageBox::StandardButton AButton,
                                                      String& AAsked)
    {
        // AAsked is filled by reference while the run is going on, so the string has to outlive
        // the watcher, and the watcher has to be kept in a variable until the run is over.
        return std::make_unique<oldapptest::TModalWatcher>([AButton, &AAsked](QWidget* W) {
            if (auto* Box = qobject_cast<QMessageBox*>(W)) {
                AAsked = Box->text();
                // The box must offer AButton, since QMessageBox returns null for a button it does
                // not have.
                Box->button(AButton)->click();
            }
        });
    }
};

// Two source pages, one title page and three plan pages make six. The title page lands at index 2,
// and the plan pages at 3 to 5 carry the texts 1 to 3, hence P - 2.
TEST_F(PlanDriverInProgram, ANewPlanAnsweredYesGoesBehindANewTitlePage)
{
    const int32_t Source = MakeSource(2, 0, 0);
    Plan.Pages = 3;
    String Asked;
    const auto Watch = Answer(QMessageBox::Yes, Asked);
    const auto D = Diagram(false);
    D->Run(*Kvn);
    ASSERT_TRUE(D->GeneratedOk());
    EXPECT_EQ(Asked, QStringLiteral("The new terminalplan is generated\r"
                                    "Do you want it to be added to the project?"));
    const std::vector<TKvnPageInfo> Pages = PagesOf(Source);
    ASSERT_EQ(Pages.size(), 6u);
    EXPECT_EQ(Pages[2].Function, 13);
    EXPECT_EQ(Pages[2].Number, QStringLiteral("terminalplan"));
    for (int P = 3; P < 6; ++P) {
        EXPECT_EQ(Pages[size_t(P)].Function, 11) << P;
        EXPECT_EQ(TextOn(P), QStringLiteral("Plan page %1").arg(P - 2));
    }
    // The title page has the plan pages' paper, not their settings, and names the plan and
    // each of its pages.
    const auto Size = [this](int APage) {
        // GetPageParms delivers four values together; the paper size is the one compared, the
        // others are just places to put the rest.
        int32_t PaperSize = -1, Type = 0, Function = 0;
        double Scale = 0;
        Kvn->GetPageParms(APage, PaperSize, Type, Function, Scale);
        return PaperSize;
    };
    EXPECT_EQ(Size(2), Size(3));
    std::unique_ptr<TStringList> OnTitle;
    // Both a missing section and an empty one count as no settings, so the read may succeed as
    // long as it brings no lines.
    EXPECT_FALSE(Kvn->ApplicationDataReadSection(2, QStringLiteral("Ostrell"), OnTitle) &&
                 OnTitle && OnTitle->Count() > 0);
    QStringList Titled;
    for (int T = 0; T < TextsOn(2); ++T) {
        String Text;
        Kvn->GetText(2, Kvn->GetTextHandle(2, T), Text);
        Titled << Text;
    }
    // The order matters for the first text alone; the page numbers may stand anywhere on the title
    // page.
    EXPECT_EQ(Titled.value(0), QStringLiteral("terminalplan"));
    for (int P = 3; P < 6; ++P)
        EXPECT_TRUE(Titled.contains(Pages[size_t(P)].Number)) << Titled.join(u'|').toStdString();
    // The settings on the first plan page; the generated project is gone unsaved.
    std::unique_ptr<TStringList> Lines;
    // Page 3 is the first plan page, behind the title page at 2. Without the section the lines
    // below would have nothing to read.
    ASSERT_TRUE(Kvn->ApplicationDataReadSection(3, QStringLiteral("Ostrell"), Lines));
    ASSERT_TRUE(Lines);
    EXPECT_EQ(Lines->Values(QStringLiteral("SpaceBtwSymbolLines")), QStringLiteral("5000"));
    const String Stamp = Lines->Values(QStringLiteral("TimeStamp"));
    EXPECT_TRUE(QDateTime::fromString(Stamp, Qt::ISODate).isValid()) << Stamp.toStdString();
    // No window for the handle means that the generated project was closed after its pages had
    // been copied.
    EXPECT_EQ(Window(D->DiagramsProjectHandle()), nullptr);
    EXPECT_FALSE(QFile::exists(Config->NewProjectFilename));
}

TEST_F(PlanDriverInProgram, NoTitlePageWhenTheLastPageIsOneAndBatchAppendsUnasked)
{
    // No watcher is set up here: with /BATCH the append question must not appear, and nothing
    // would answer it.
    SetToolArguments({QStringLiteral("/BATCH")});
    ResetPlanGlobals();
    // The last argument gives page 1 the function 13 of a title page. The plan follows it
    // directly, so the result is 2 + 2 pages and not 5.
    const int32_t Source = MakeSource(2, 0, 0, 13);
    Plan.Pages = 2;
    const auto D = Diagram(false);
    D->Run(*Kvn);
    ASSERT_TRUE(D->GeneratedOk());
    const std::vector<TKvnPageInfo> Pages = PagesOf(Source);
    ASSERT_EQ(Pages.size(), 4u);
    EXPECT_EQ(Pages[1].Function, 13);
    EXPECT_EQ(Pages[2].Function, 11);
    EXPECT_EQ(Pages[3].Function, 11);
}

TEST_F(PlanDriverInProgram, PlanPagesCarryBothHeaders)
{
    SetToolArguments({QStringLiteral("/BATCH")});
    // The generated project takes the header's data fields when the program asks.
    SetDialogAnswerer([this](TDialogRequest& ARequest) {
        // Messages are collected so that a failed run can print what the program asked or
        // reported.
        Messages << ARequest.Text;
        ARequest.Result =
            ARequest.FormClass == QLatin1String("TMissingFieldsDialog") ? MissingFieldsYes : 1;
    });
    const int32_t Source = MakeSource(1, 0, 0);
    const String Header = mrltest::SourceDir() + QStringLiteral("/data/Symbols/TITLE_A3.SYM");
    // Both headers use the same file, so the two checks below differ just in the header they read:
    // the first by GetHeaderFileName, the second by index 1.
    Config->PageHeader1 = Config->PageHeader2 = Header;
    Plan.Pages = 2;
    const auto D = Diagram(false);
    D->Run(*Kvn);
    ASSERT_TRUE(D->GeneratedOk()) << Messages.join(u'\n').toStdString();
    // One source page, a title page and two plan pages; the plan pages are therefore at 2 and 3,
    // where the loop looks.
    ASSERT_EQ(PagesOf(Source).size(), 4u);
    const kvn::KvnPtr<kvn::IKvnDocument> Doc = Kvn->GetProjectFromHandle(Source);
    for (int P = 2; P < 4; ++P) {
        String First;
        Kvn->GetHeaderFileName(P, First);
        EXPECT_TRUE(First.endsWith(QStringLiteral("TITLE_A3.SYM"), Qt::CaseInsensitive)) << P;
        EXPECT_TRUE(Kvn->GetPageHeaderFilename(Doc.Get(), P, 1)
                        .endsWith(QStringLiteral("TITLE_A3.SYM"), Qt::CaseInsensitive))
            << P;
    }
}

TEST_F(PlanDriverInProgram, LibrarySymbolsNamedWithoutFolderAreTakenFromTheProgramsLibrary)
{
    SetToolArguments({QStringLiteral("/BATCH")});
    SetDialogAnswerer([this](TDialogRequest& ARequest) {
        Messages << ARequest.Text;
        ARequest.Result =
            ARequest.FormClass == QLatin1String("TMissingFieldsDialog") ? MissingFieldsYes : 1;
    });
    const int32_t Source = MakeSource(1, 0, 0);
    // As the settings window offers them: a file name, and one without extension or case.
    Config->PageHeader1 = QStringLiteral("TITLE_A3.SYM");
    // The second name has to be completed with the extension and found regardless of case, which
    // is why its check below ignores case while the check of the first does not.
    Config->PageHeader2 = QStringLiteral("title_a3");
    Config->TerminalSymbolfile = QStringLiteral("IEC_X.SYM");
    Plan.Pages = 2;
    const auto D = Diagram(false);
    D->Run(*Kvn);
    ASSERT_TRUE(D->GeneratedOk()) << Messages.join(u'\n').toStdString();
    ASSERT_EQ(PagesOf(Source).size(), 4u);
    const kvn::KvnPtr<kvn::IKvnDocument> Doc = Kvn->GetProjectFromHandle(Source);
    for (int P = 2; P < 4; ++P) {
        String First;
        Kvn->GetHeaderFileName(P, First);
        EXPECT_TRUE(First.endsWith(QStringLiteral("TITLE_A3.SYM"))) << First.toStdString();
        EXPECT_TRUE(Kvn->GetPageHeaderFilename(Doc.Get(), P, 1)
                        .endsWith(QStringLiteral("TITLE_A3.SYM"), Qt::CaseInsensitive))
            << P;
    }
    // A name the library does not hold still stops the run with its text.
    Config->PageHeader1 = QStringLiteral("NO_SUCH_HEADER.SYM");
    // With the second header empty, the unknown first one is the sole header that can stop the
    // run.
    Config->PageHeader2.clear();
    // Leaves batch mode again, so that the error comes up as a message box whose text the watcher
    // can take. The globals are reset to follow the changed arguments.
    SetToolArguments({});
    ResetPlanGlobals();
    String Shown;
    const auto Watch = Answer(QMessageBox::Ok, Shown);
    const auto Failed = Diagram(false);
    Failed->Run(*Kvn);
    EXPECT_FALSE(Failed->GeneratedOk());
    EXPECT_EQ(Shown, GetToolString(20071));
}

TEST_F(PlanDriverInProgram, AnsweredNoTheGeneratedProjectStaysOpenAndTheSourceUntouched)
{
    // The source's page numbers are taken before the run, since comparing them afterwards is how
    // an unwanted change would be noticed.
    const int32_t Source = MakeSource(2, 0, 0);
    const std::vector<TKvnPageInfo> Before = PagesOf(Source);
    Plan.Pages = 2;
    String Asked;
    const auto Watch = Answer(QMessageBox::No, Asked);
    const auto D = Diagram(false);
    D->Run(*Kvn);
    ASSERT_TRUE(D->GeneratedOk());
    EXPECT_FALSE(Asked.isEmpty());
    ASSERT_NE(Window(D->DiagramsProjectHandle()), nullptr);
    const std::vector<TKvnPageInfo> Generated = PagesOf(D->DiagramsProjectHandle());
    // Two pages and no third: the title page belongs to appending and is not part of the generated
    // project.
    EXPECT_EQ(Generated.size(), 2u);
    // IsGeneratedPlanProject gets no handle and judges the current project, so the generated one
    // has to be current here, before PagesOf switches back to the source.
    Kvn->SetOleProject(D->DiagramsProjectHandle());
    EXPECT_TRUE(plan::IsGeneratedPlanProject(*Kvn));
    const std::vector<TKvnPageInfo> After = PagesOf(Source);
    ASSERT_EQ(After.size(), Before.size());
    for (size_t P = 0; P < After.size(); ++P)
        EXPECT_EQ(After[P].Number, Before[P].Number);
}

TEST_F(PlanDriverInProgram, AnUpdateReplacesTheOldPlanInPlace)
{
    // 60 and 40 generated pages over a 50-page plan with two pages before and after it.
    for (const int N : {60, 40}) {
        SCOPED_TRACE(N);
        const int32_t Source = MakeSource(2, 50, 2);
        const std::vector<TKvnPageInfo> Before = PagesOf(Source);
        Plan.Pages = N;
        // The range is inclusive and counted from 0: 2 to 51 are the 50 plan pages behind the two
        // leading ones. The pair of -1 says that no old page is kept.
        const auto D = Diagram(true, {2, 51, -1, -1, 0});
        D->Run(*Kvn);
        ASSERT_TRUE(D->GeneratedOk());
        EXPECT_EQ(D->AddedPagesAfterUpdate(), N - 50);
        const std::vector<TKvnPageInfo> Pages = PagesOf(Source);
        // 54 source pages change by N - 50, which gives 64 pages for 60 generated ones and 44 for
        // 40. The two values cover a plan that grows and one that shrinks.
        ASSERT_EQ(int(Pages.size()), 54 + N - 50);
        // No page number may still contain the character 0xa4 once the update is through.
        for (int P = 0; P < int(Pages.size()); ++P)
            EXPECT_FALSE(Pages[size_t(P)].Number.contains(QChar(0xa4))) << P;
        EXPECT_EQ(Pages[2].Number, QStringLiteral("P1")) << "the plan keeps its first number";
        for (int I = 0; I < N; ++I) {
            EXPECT_EQ(Pages[size_t(2 + I)].Function, 11);
            EXPECT_EQ(TextOn(2 + I), QStringLiteral("Plan page %1").arg(I + 1));
        }
        // Before[52] was the first page behind the old plan, 2 + 50. It now follows the new one at
        // 2 + N, so 62 or 42, with its number unchanged.
        EXPECT_EQ(Pages[size_t(2 + N)].Number, Before[52].Number);
        EXPECT_EQ(Pages.back().Number, Before.back().Number);
        std::unique_ptr<TStringList> Lines;
        EXPECT_TRUE(Kvn->ApplicationDataReadSection(2, QStringLiteral("Ostrell"), Lines));
        EXPECT_EQ(Window(D->DiagramsProjectHandle()), nullptr);
        // Closed without saving, so that the next N begins with a fresh source project.
        Kvn->CloseProject(Source, false);
    }
}

TEST_F(PlanDriverInProgram, KeptPagesComeFirstAndNoPagesLeaveTheSourceAsItWas)
{
    const int32_t Source = MakeSource(1, 5, 1);
    Plan.Pages = 2;
    // Pages 2 and 3 of the old plan (indexes 2 and 3) are kept as they are.
    Kvn->PlaceText(QStringLiteral("kept"), 2, 10000, 10000, 0, 0);
    // The old plan is at indexes 1 to 5 and 2 to 3 stay. P1, P4 and P5 go, P2 and P3 move up to 1
    // and 2, and the two new pages follow at 3 and 4.
    auto D = Diagram(true, {1, 5, 2, 3, 0});
    D->Run(*Kvn);
    ASSERT_TRUE(D->GeneratedOk());
    // 3 - 2 + 2 = 3: two pages are kept, so the new ones are counted from 3.
    EXPECT_EQ(D->FirstPage(), 3) << "To - From + 2";
    std::vector<TKvnPageInfo> Pages = PagesOf(Source);
    // One page in front, four of the plan (two kept, two new), and one behind.
    ASSERT_EQ(Pages.size(), 1u + 4u + 1u);
    EXPECT_EQ(TextOn(1), QStringLiteral("kept"));
    EXPECT_EQ(Pages[1].Number, QStringLiteral("P2"));
    EXPECT_EQ(Pages[2].Number, QStringLiteral("P3"));
    EXPECT_EQ(TextOn(3), QStringLiteral("Plan page 1"));
    EXPECT_EQ(TextOn(4), QStringLiteral("Plan page 2"));

    // A plan without pages replaces nothing.
    Plan.Pages = 0;
    // Taken after the first update, as the plan now covers indexes 1 to 4 and this state is the
    // one to be preserved.
    const std::vector<TKvnPageInfo> Before = PagesOf(Source);
    D = Diagram(true, {1, 4, -1, -1, 0});
    D->Run(*Kvn);
    // An empty plan counts as a successful run that changes nothing, not as a failure.
    ASSERT_TRUE(D->GeneratedOk());
    EXPECT_EQ(D->AddedPagesAfterUpdate(), 0);
    Pages = PagesOf(Source);
    ASSERT_EQ(Pages.size(), Before.size());
    for (size_t P = 0; P < Pages.size(); ++P)
        EXPECT_EQ(Pages[P].Number, Before[P].Number);
}

TEST_F(PlanDriverInProgram, AFailureAfterTheMarkingsLeavesTheSourceAsBefore)
{
    // Seven pages are more than the five old ones and three are fewer, so the rollback is tried
    // with added pages as well as with removed ones.
    for (const int N : {7, 3}) {
        SCOPED_TRACE(N);
        const int32_t Source = MakeSource(1, 5, 1);
        const std::vector<TKvnPageInfo> Before = PagesOf(Source);
        Plan.Pages = N;
        Plan.FailInSave = true;
        String Shown;
        const auto Watch = Answer(QMessageBox::Ok, Shown);
        const auto D = Diagram(true, {1, 5, -1, -1, 0});
        D->Run(*Kvn);
        EXPECT_FALSE(D->GeneratedOk());
        // A failure with a message for the user is kept apart from an internal error, which would
        // go to the crash reporter.
        EXPECT_FALSE(D->InternalError());
        EXPECT_EQ(Shown, QStringLiteral("The settings could not be stored"));
        const std::vector<TKvnPageInfo> After = PagesOf(Source);
        ASSERT_EQ(After.size(), Before.size());
        for (size_t P = 0; P < After.size(); ++P) {
            EXPECT_EQ(After[P].Number, Before[P].Number) << P;
            EXPECT_EQ(After[P].Function, Before[P].Function) << P;
            // The source pages were made without text, so any text found here would come from a
            // generated page left behind. PagesOf above has made the source current, as TextsOn
            // needs.
            EXPECT_EQ(TextsOn(int(P)), 0) << P;
        }
        EXPECT_EQ(Window(D->DiagramsProjectHandle()), nullptr);
        Kvn->CloseProject(Source, false);
    }
}

TEST_F(PlanDriverInProgram, CopiesRefusedMidUpdateLeaveTheSourceAsBefore)
{
    // The generated project loses pages while the update starts (a person deleting them in its
    // window): with one lost, a copy behind the old plan is refused while those in front of it
    // go in; with three, a copy in front is refused and the page after it was an old one.
    for (const int Lost : {1, 3}) {
        SCOPED_TRACE(Lost);
        const int32_t Source = MakeSource(1, 2, 1);
        const std::vector<TKvnPageInfo> Before = PagesOf(Source);
        Plan.Pages = 4;
        // Clears the note of an earlier report, so that a crash reported by this run would reach
        // the presenter and be seen in Reported.
        ResetCrashReportedForTests();
        String Reported;
        SetCrashDialogPresenter([&](const String& AMessage, const String&) {
            Reported = AMessage;
            return cc_Continue;
        });
        String Shown;
        const auto Watch = Answer(QMessageBox::Ok, Shown);
        const auto D = Diagram(true, {1, 2, -1, -1, 0});
        // The progress procedure serves as the hook: it is called in the middle of the run, when
        // the pages are generated but not yet copied.
        D->SetProcs({}, {}, [&](const String& AText) {
            // Other progress texts are passed over, otherwise pages would be lost at each step and
            // not just at the start of the update.
            if (AText != GetToolString(15111) + QStringLiteral("..."))
                return;
            // RemovePage works on the current project, so the generated one has to be made current
            // first.
            Kvn->SetOleProject(D->DiagramsProjectHandle());
            for (int K = 0; K < Lost; ++K) {
                // Dropped before each removal, because the last index is worked out from Pages()
                // and a cached list would still count the page just removed. Of four pages three
                // remain for Lost = 1, and one for Lost = 3.
                Kvn->DropPageCache();
                Kvn->RemovePage(int(Kvn->Pages().size()) - 1);
            }
            Kvn->DropPageCache();
        });
        D->Run(*Kvn);
        // The presenter refers to local variables of this loop, so it is removed before they go.
        SetCrashDialogPresenter({});
        ResetCrashReportedForTests();
        EXPECT_FALSE(D->GeneratedOk());
        EXPECT_FALSE(D->InternalError());
        EXPECT_EQ(Reported, String()) << "a refusal is no crash";
        // The user sees the general text for a failed call with the name of the refused one,
        // CopyPage, filled in.
        EXPECT_EQ(Shown, ::Format(GetToolString(65102), {QStringLiteral("CopyPage")}));
        const std::vector<TKvnPageInfo> After = PagesOf(Source);
        ASSERT_EQ(After.size(), Before.size());
        for (size_t P = 0; P < After.size(); ++P) {
            EXPECT_EQ(After[P].Number, Before[P].Number) << P;
            EXPECT_EQ(After[P].Function, Before[P].Function) << P;
            EXPECT_EQ(TextsOn(int(P)), 0) << P;
        }
        Kvn->CloseProject(Source, false);
    }
}

TEST_F(PlanDriverInProgram, ThePageBoxAddPageAndTheTerminalSymbolStopTheRunWithTheirTexts)
{
    MakeSource(1, 0, 0);
    struct TCase {
        const char* Name;
        std::function<void()> Arrange;
        String Shown;
    };
    const String Missing = QStringLiteral("NO_SUCH_TERMINAL.SYM");
    // The expected texts are fetched when the table is built, while the changes to Config wait in
    // Arrange until their case is run. A margin of 1000000 leaves no room on the page; the missing
    // symbol's message ends with the file name as configured.
    const TCase Cases[] = {
        {"margins", [&] { Config->TopMargin = 1000000; }, GetToolString(60000)},
        {"terminal symbol", [&] { Config->TerminalSymbolfile = Missing; },
         GetToolString(20064) + u' ' + Missing},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Each case damages Config, so a copy is kept and put back at the end; otherwise the
        // second case would stop at the margins of the first.
        const std::unique_ptr<TCommonConfig> Saved = Config->Copy();
        C.Arrange();
        String Shown;
        const auto Watch = Answer(QMessageBox::Ok, Shown);
        const auto D = Diagram(false);
        D->Run(*Kvn);
        EXPECT_FALSE(D->GeneratedOk());
        EXPECT_EQ(Shown, C.Shown);
        EXPECT_EQ(Window(D->DiagramsProjectHandle()), nullptr) << "closed unsaved";
        Config->Assign(*Saved);
        // Set by a line of its own, so that the next run has the right symbol file whatever Assign
        // carries over.
        Config->TerminalSymbolfile = Saved->TerminalSymbolfile;
    }
}

TEST_F(PlanDriverInProgram, TheSourcesDesignationSettingsGoWithTheRun)
{
    const int32_t Source = MakeSource(1, 0, 0);
    // Looks the designations up by project handle, so source and generated project can be read
    // without changing the current project.
    const auto RefDesOf = [&](int32_t AProject) {
        const kvn::KvnPtr<kvn::IKvnDocument> Doc = Kvn->GetProjectFromHandle(AProject);
        return kvn::safe::IKvnDrawing(kvn::safe::IKvnDocument(Doc).Get_Drawing())
            .Get_ReferenceDesignations();
    };
    const auto ByName = [](const kvn::KvnPtr<kvn::IKvnReferenceDesignations>& AObject,
                           const char* AName, const QVariant& AParams) {
        QVariant Result;
        bool Handled = false;
        // The display format is reached by method name. Handled tells whether the object knew the
        // name, so a misspelt one fails the test instead of passing as an empty result.
        kvn::safe::IKvnBase(AObject.Query<kvn::IKvnBase>())
            .ExecuteByName(QString::fromLatin1(AName), AParams, Result, Handled);
        EXPECT_TRUE(Handled) << AName;
        return Result;
    };
    const auto SourceRefDes = RefDesOf(Source);
    ByName(SourceRefDes, "SetDisplayFormat1", QStringLiteral("%F %L"));
    // The first argument picks the kind of designation, and FindByText below has to be given the
    // same one: 0 for =A1, 1 for +K2.
    kvn::safe::IKvnReferenceDesignations(SourceRefDes)
        .Merge(0, QStringLiteral("=A1"), QStringLiteral("Pumps"));
    kvn::safe::IKvnReferenceDesignations(SourceRefDes)
        .Merge(1, QStringLiteral("+K2"), QStringLiteral("Cabinet"));
    String Asked;
    // Answered No so that the generated project stays open, since its designations are examined
    // after the run.
    const auto Watch = Answer(QMessageBox::No, Asked);
    const auto D = Diagram(false);
    D->Run(*Kvn);
    ASSERT_TRUE(D->GeneratedOk());
    EXPECT_EQ(RefDesDisplayFormat1(), QStringLiteral("%F %L")) << "read for the run";
    const auto Generated = RefDesOf(D->DiagramsProjectHandle());
    EXPECT_EQ(ByName(Generated, "GetDisplayFormat1", {}).toString(), QStringLiteral("%F %L"));
    const kvn::safe::IKvnReferenceDesignations Copied(Generated);
    const kvn::KvnPtr<kvn::IKvnReferenceDesignation> Function =
        Copied.FindByText(0, QStringLiteral("=A1"));
    // The description can be read from a found designation alone, so the test ends here if =A1 was
    // not copied.
    ASSERT_TRUE(Function);
    EXPECT_EQ(kvn::safe::IKvnReferenceDesignation(Function).Get_Description(),
              QStringLiteral("Pumps"));
    EXPECT_TRUE(Copied.FindByText(1, QStringLiteral("+K2")));
    // The display format read for the run is kept outside the project, so it is reset for the
    // tests that follow.
    ResetRefDesDisplay();
}

// AddPage below the page count refuses; the diagram raises it from Show.
class TInsertingDiagram : public TTestDiagram {
public:
    using TTestDiagram::TTestDiagram;
    // Show is called during Run, so the error arises inside the driver and is handled there, not
    // in the test.
    void Show() override { AddPage(0, String(), String()); }
};

TEST_F(PlanDriverInProgram, AddPageOnlyAddsAndItsErrorGoesToTheCrashReporter)
{
    MakeSource(1, 0, 0);
    ResetCrashReportedForTests();
    String Reported;
    SetCrashDialogPresenter([&](const String& AMessage, const String&) {
        Reported = AMessage;
        return cc_Continue;
    });
    // Created directly, as the fixture's helper and the registered factory build the plain test
    // diagram.
    TInsertingDiagram D(Config.get(), false, false, {}, Plan);
    D.Run(*Kvn);
    SetCrashDialogPresenter({});
    ResetCrashReportedForTests();
    // Unlike a refused copy or a failed save, this error counts as internal: both flags are
    // checked, and the message goes to the crash presenter instead of a message box.
    EXPECT_FALSE(D.GeneratedOk());
    EXPECT_TRUE(D.InternalError());
    EXPECT_EQ(Reported, QStringLiteral("NewPage cannot insert page, only add"));
}

TEST_F(PlanDriverInProgram, ASetShiftsTheLaterRangesAndStopsAtTheFirstFailure)
{
    SetToolArguments({QStringLiteral("/BATCH")});
    ResetPlanGlobals();
    // Two plans of 3 pages: 1 … 3 and 5 … 7; the first grows to 5 pages.
    const int32_t Source = NewProject("source.pro", 9);
    for (int P : {1, 2, 3, 5, 6, 7})
        Kvn->SetPageFunction(P, 11);
    Kvn->DropPageCache();
    const std::unique_ptr<TCommonConfig> Second = Config->Copy();
    // Copied by hand as well, so that the second plan is sure to have a terminal symbol that
    // exists.
    Second->TerminalSymbolfile = Config->TerminalSymbolfile;
    std::vector<TUpdateData> Seen;
    // Replaces the fixture's factory to record the update data each plan is given. M must be true,
    // since the set has two plans.
    RegisterDiagramClass(TDiagramClass::Ostrell,
                         [&](TCommonConfig* C, bool U, bool M, const TUpdateData& D) {
                             EXPECT_TRUE(M);
                             Seen.push_back(D);
                             // Seen already holds the current plan, so a size of 1 means the first
                             // one, with 5 pages; the second gets 2.
                             Plan.Pages = Seen.size() == 1 ? 5 : 2;
                             return std::make_unique<TTestDiagram>(C, U, M, D, Plan);
                         });
    // Each plan starts with Abort allowed, and gets the window's procedures.
    std::vector<bool> AbortAllowed;
    const QString Shots = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
    SetDiagramRunner([&](TCommonDiagram& ADiagram, TFormExecution& AWindow) {
        // Read before the run starts, so a window left disabled by the plan before would be
        // noticed.
        AbortAllowed.push_back(AWindow.ButtonAbort->isEnabled());
        ADiagram.SetProcs([&AWindow](TExecFormCommand C) { AWindow.Command(C); },
                          [&AWindow](const String& T) { AWindow.LogProc(T); },
                          [&AWindow](const String& T) { AWindow.ProgressProc(T); });
        ADiagram.Run(*Kvn);
        // The second plan's window as the run leaves it.
        if (!Shots.isEmpty() && AbortAllowed.size() == 2) {
            AWindow.show();
            // Pending output and events are worked off first, so that the picture shows the
            // finished state of the window.
            AWindow.FlushPending();
            QCoreApplication::processEvents();
            AWindow.grab().save(QDir(Shots).filePath(QStringLiteral("plans_two_plan_run.png")));
            AWindow.hide();
        }
    });
    // The first plan replaces pages 1 to 3. The second covers 5 to 7 and keeps page 6. Both ranges
    // refer to the project as it is before the run.
    TGenerateDiagrams Set({Config.get(), Second.get()}, {{1, 3, -1, -1, 0}, {5, 7, 6, 6, 0}}, true);
    Set.DrawAllDiagrams();
    EXPECT_EQ(AbortAllowed, std::vector<bool>({true, true}));
    // Puts the fixture's runner back for the sets below, which neither record the Abort button nor
    // take a picture.
    SetDiagramRunner([this](TCommonDiagram& ADiagram, TFormExecution&) { ADiagram.Run(*Kvn); });
    EXPECT_TRUE(Set.Ok());
    ASSERT_EQ(Seen.size(), 2u);
    // The first plan grew from 3 to 5 pages, so everything behind it moved by 2: the range 5 to 7
    // becomes 7 to 9, and the kept page 6 becomes 8.
    EXPECT_EQ(Seen[1].FFirstPageExistingPlan, 7);
    EXPECT_EQ(Seen[1].FLastPageExistingPlan, 9);
    EXPECT_EQ(Seen[1].FLeavesAsIsPagesFrom, 8);
    EXPECT_EQ(Seen[1].FLeavesAsIsPagesTo, 8);
    EXPECT_EQ(Set.Captions(),
              QStringList({QStringLiteral("Test plan (1)"), QStringLiteral("Test plan (2)")}));
    // 9 + 2 pages; the second plan keeps one page and adds two.
    EXPECT_EQ(PagesOf(Source).size(), 11u);

    // A failing first plan stops the set; one plan gets no number.
    Seen.clear();
    // The ranges given next are those after the successful set: five pages at 1 to 5, and the
    // second plan at 7 to 9.
    Plan.FailInSave = true;
    EXPECT_FALSE(
        GeneratePlans(true, {Config.get(), Second.get()}, {{1, 5, -1, -1, 0}, {7, 9, -1, -1, 0}}));
    // One factory call means that the second plan was not even created after the first had failed.
    EXPECT_EQ(Seen.size(), 1u);
    Plan.FailInSave = false;
    // The failed set left the project as it was, so the first plan is still at 1 to 5. Plan.Pages
    // is still 5 from that attempt, because the factory below does not set it.
    TGenerateDiagrams One({Config.get()}, {{1, 5, -1, -1, 0}}, true);
    Seen.clear();
    RegisterDiagramClass(TDiagramClass::Ostrell,
                         [&](TCommonConfig* C, bool U, bool M, const TUpdateData& D) {
                             // A single plan is not marked as one of several, which goes together
                             // with its caption having no number.
                             EXPECT_FALSE(M);
                             Seen.push_back(D);
                             return std::make_unique<TTestDiagram>(C, U, M, D, Plan);
                         });
    One.DrawAllDiagrams();
    EXPECT_TRUE(One.Ok());
    EXPECT_EQ(One.Captions(), QStringList(QStringLiteral("Test plan")));
}

TEST_F(PlanDriverInProgram, AListLeftBuiltAtTheEndIsLoggedOnceAndFreed)
{
    SetToolArguments({QStringLiteral("/BATCH")});
    ResetPlanGlobals();
    ASSERT_TRUE(PlanGlobals().BatchMode());
    // The lines are counted in the log file, so logging has to be running before it is loaded.
    ASSERT_TRUE(LogStarted());
    const auto Lines = [] {
        TStringList Log;
        Log.LoadFromFile(LogFileName());
        int N = 0;
        for (int I = 0; I < Log.Count(); ++I)
            N += Log[I].endsWith(QStringLiteral(" Kvn Lists was not destroyed!!")) ? 1 : 0;
        return N;
    };
    // The log may already hold such lines from earlier runs, so the test compares with this count
    // and not with zero.
    const int Before = Lines();
    FinishPlanRun(Kvn.get());
    EXPECT_EQ(Lines(), Before) << "nothing left built";
    // Builds a list and leaves it behind on purpose; the next finish has to log it and free it,
    // and the one after that finds nothing.
    Kvn->CreateTermList();
    ASSERT_TRUE(TKvn::KvnListsInitialized().TermListInitialized);
    FinishPlanRun(Kvn.get());
    EXPECT_EQ(Lines(), Before + 1);
    EXPECT_FALSE(TKvn::KvnListsInitialized().TermListInitialized);
    FinishPlanRun(Kvn.get());
    EXPECT_EQ(Lines(), Before + 1) << "freed, so not logged again";
}

TEST(PlanEnumPlans, LessUpdateDataThanPlansIsARangeError)
{
    // Two configurations with one set of update data are refused on construction. The
    // configurations may be null, as the check concerns the counts.
    EXPECT_THROW(TEnumPlans({nullptr, nullptr}, {TUpdateData()}), ERangeError);
    // More update data than configurations is accepted. Count then gives 2, the number of update
    // data, while Eof is reached after the one configuration, and asking for another is a range
    // error.
    TEnumPlans E({nullptr}, {TUpdateData(), TUpdateData()});
    EXPECT_EQ(E.Count(), 2);
    E.Next();
    EXPECT_TRUE(E.Eof());
    EXPECT_THROW(E.CurrentConfig(), ERangeError);
}

} // namespace
