// The generator against the real main window in process: the pages it draws, the questions it
// asks and what it leaves in the projects.

#include "tools/symboldoc/app/GlimmarGenerator.h"
#include "tools/symboldoc/app/GlimmarPhases.h"

#include "tools/toolclient/Kvn.h"

#include "main/automation/oldapp/tests/OldAppFixture.h"

#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"

#include <QFileInfo>

namespace {

using namespace oldapptest;
using namespace symboldoc;

// Six symbols sharing the prefix IEC_, by which the tests tell documented symbols from page
// headers. Their number sets the expected page counts, so adding one here changes those too.
const QStringList SomeSymbols{QStringLiteral("IEC_K3.SYM"),   QStringLiteral("IEC_NO.SYM"),
                              QStringLiteral("IEC_M3.SYM"),   QStringLiteral("IEC_LAMP.SYM"),
                              QStringLiteral("IEC_FUSE.SYM"), QStringLiteral("IEC_X.SYM")};

// Runs the generator with hooks that record what it reports and asks. A test sets Config, the
// answers and the two callbacks first, then calls Run and looks at the lists and at Gen. The lists
// grow from run to run, so a test with several runs clears those it checks.
struct Generator : OldAppFixture {
    std::unique_ptr<TKvn> Kvn;
    TConfigGlimmar Config;
    QStringList Statuses, Errors, Asked, TooBig;
    // Answer and AddToProject are read when the question arrives, through the fixture, while
    // BeforeCopy and Terminated are copied into the hooks when Run starts.
    TGlimmarAnswer Answer = TGlimmarAnswer::Yes;
    bool AddToProject = false;
    std::function<void(int)> BeforeCopy;
    std::function<bool()> Terminated;

    void SetUp() override
    {
        OldAppFixture::SetUp();
        // The tests compare messages with GetToolString, so the string folder and a fixed language
        // must be set before the generator produces any text.
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
        // The facade is built on the application object of this process, so no bus connection is
        // involved.
        const kvn::KvnPtr<kvn::IKvnApplication> Application = kvn::AutomationApplication();
        Kvn = std::make_unique<TKvn>(Application.Query<kvn::IApp>().Get(), Application.Get());
        Config = DefaultConfig(Symbols());
        Config.HeaderFilename = Symbols() + QStringLiteral("/TITLE_A3.SYM");
        Config.ProjectFilename = Path("doc.pro");
    }
    static QString Symbols() { return mrltest::SourceDir() + QStringLiteral("/data/Symbols"); }

    TGlimmarResult Run(const QStringList& AFiles, TGlimmarGenerator** AOut = nullptr)
    {
        TGlimmarHooks Hooks;
        Hooks.Status = [this](const String& S) { Statuses << S; };
        Hooks.Error = [this](const String& S) { Errors << S; };
        // Warnings land in Errors too, so an empty Errors means that neither was reported.
        Hooks.Warning = Hooks.Error;
        // Ask and Confirm write to the same list, which keeps the questions in the order they
        // came.
        Hooks.Ask = [this](const String& S) {
            Asked << S;
            return Answer;
        };
        Hooks.Confirm = [this](const String& S) {
            Asked << S;
            return AddToProject;
        };
        Hooks.ShowTooBig = [this](const QStringList& L) { TooBig << L; };
        Hooks.BeforeCopyPage = BeforeCopy;
        Hooks.Terminated = Terminated;
        // A second Run replaces the generator, so handles and counts of the former run must be
        // read before it.
        Gen = std::make_unique<TGlimmarGenerator>(*Kvn, Config, Hooks);
        if (AOut)
            *AOut = Gen.get();
        return Gen->Generate(AFiles);
    }
    // Kept after Run so that tests can ask for the new project's handle and page count. Being
    // declared after Kvn and Config, it is destroyed before them.
    std::unique_ptr<TGlimmarGenerator> Gen;

    // The file names (upper case, without folder) of the symbols of every page of the
    // active project, page by page.
    std::vector<QStringList> SymbolsByPage()
    {
        std::vector<QStringList> Pages;
        for (int P = 0; P < Kvn->GetPageCount(); ++P) {
            QStringList Names;
            for (int K = 0; K < Kvn->GetSymbolCount(P); ++K) {
                String File;
                Kvn->GetSymbolFileName(P, Kvn->GetSymbolHandle(P, K), File);
                // Without a slash lastIndexOf gives -1, so mid starts at 0 and the whole name is
                // kept.
                Names << File.mid(File.lastIndexOf(u'/') + 1).toUpper();
            }
            Pages.push_back(Names);
        }
        return Pages;
    }
};

// A library's page headers (the documentation's frame, the title block) are left out: on a page
// they read as a second title block. Every page is titled.
TEST_F(Generator, LibraryModeDrawsEverySymbolOnceOnDocumentationPages)
{
    // Six symbols at four a page need at least two pages.
    Config.SymbolsPerPage = 4;
    // The two page headers stand first and last in the list, around the symbols that are to be
    // drawn.
    const TGlimmarResult R = Run(QStringList{QStringLiteral("A3GLIMMAR.SYM")} + SomeSymbols +
                                 QStringList{QStringLiteral("TITLE_A3.SYM")});
    ASSERT_EQ(R, rcOk) << (Errors + Asked + TooBig).join(u'|').toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'|').toStdString();
    // A handle other than 0 means that the new project is still open; the failing runs below leave
    // 0.
    ASSERT_NE(Gen->NewProjectHandle(), 0);
    EXPECT_EQ(Kvn->GetActiveProject(), Gen->NewProjectHandle()) << "the documentation stays open";
    const TPageSize Box = Gen->PageSize();
    EXPECT_GT(Box.Width, 0);
    EXPECT_GT(Box.Height, 0);

    const std::vector<QStringList> Pages = SymbolsByPage();
    ASSERT_EQ(int(Pages.size()), Gen->PageCount());
    ASSERT_GE(Pages.size(), 2u);
    QStringList All;
    // The page titles are read through the object model, the other page data through the facade.
    // Both must look at the same active project, which the check of GetActiveProject above
    // secures.
    const kvn::safe::IKvnPages Model(
        kvn::safe::IKvnDrawing(
            kvn::safe::IKvnDocument(
                kvn::safe::IKvnApplication(kvn::AutomationApplication()).Get_ActiveDocument())
                .Get_Drawing())
            .Get_Pages());
    for (size_t P = 0; P < Pages.size(); ++P) {
        EXPECT_EQ(Kvn->GetPageFunction(int(P)), 15) << P;
        EXPECT_EQ(
            kvn::safe::IKvnFigure(kvn::KvnPtr<kvn::IKvnFigure>(Model.Get_Item(int(P)))).Get_Title(),
            GetToolString(4011))
            << P;
        EXPECT_TRUE(Pages[P].filter(QStringLiteral("GLIMMAR")).isEmpty()) << P;
        EXPECT_FALSE(Pages[P].contains(QStringLiteral("TITLE_A3.SYM"))) << P;
        const QStringList OnPage = Pages[P].filter(QStringLiteral("IEC_"));
        // This is an upper limit, since six symbols cannot fill every page of four. That none is
        // lost or drawn twice follows from comparing All with Expected after the loop.
        EXPECT_LE(OnPage.size(), 4) << P;
        All << OnPage;
        for (int K = 0; K < Kvn->GetSymbolCount(int(P)); ++K) {
            const int32_t H = Kvn->GetSymbolHandle(int(P), K);
            String File;
            Kvn->GetSymbolFileName(int(P), H, File);
            if (!File.contains(QStringLiteral("IEC_"), Qt::CaseInsensitive))
                continue;
            int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X = 0, Y = 0, Z = 0, Layer = 0;
            // The own box is relative to the insertion point.
            Kvn->TKvnOle::GetSymbolBox(int(P), H, 2, X1, Y1, X2, Y2);
            // The box becomes page coordinates by adding the position: a box from -2000 to 3000 at
            // 50000 covers 48000 to 53000.
            Kvn->TKvnOle::GetSymbolPos(int(P), H, X, Y, Z, Layer);
            X1 += X;
            X2 += X;
            Y1 += Y;
            Y2 += Y;
            // Inside the drawing area of its own page, which the page's paper bounds.
            int32_t L = 0, B = 0, Right = 0, T = 0;
            Kvn->GetPageBox(int(P), L, B, Right, T);
            // min and max are taken because the two corners may come in either order.
            EXPECT_GE(std::min(X1, X2), L) << File.toStdString();
            EXPECT_LE(std::max(X1, X2), Right) << File.toStdString();
            EXPECT_GE(std::min(Y1, Y2), B) << File.toStdString();
            EXPECT_LE(std::max(Y1, Y2), T) << File.toStdString();
        }
    }
    // Both lists are sorted because the order on the pages is not part of this test. A missing or
    // doubled symbol still makes them differ.
    All.sort();
    QStringList Expected = SomeSymbols;
    Expected.sort();
    EXPECT_EQ(All, Expected);
    EXPECT_TRUE(Statuses.contains(GetToolString(9029)));
    // Each symbol's file name stands as a text on the pages.
    QStringList Texts;
    for (int P = 0; P < Kvn->GetPageCount(); ++P)
        for (int K = 0; K < Kvn->GetTextCount(P); ++K) {
            String T;
            Kvn->GetText(P, Kvn->GetTextHandle(P, K), T);
            // Carets are taken out so that a text can be compared with the plain name.
            Texts << T.remove(u'^');
        }
    for (const QString& S : SomeSymbols)
        EXPECT_TRUE(Texts.contains(QFileInfo(S).completeBaseName()))
            << S.toStdString() << " in " << Texts.join(u'|').toStdString();
}

TEST_F(Generator, TheSymbolListPageListsEveryFileNameWithItsTitle)
{
    Config.MakeList = true;
    Config.ListPageheader = Symbols() + QStringLiteral("/A4GLIMMARL.SYM");
    ASSERT_EQ(Run(SomeSymbols), rcOk) << (Errors + Asked).join(u'|').toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'|').toStdString();
    // The list is the last page; its values stay when the pages become documentation pages.
    const int Last = Kvn->GetPageCount() - 1;
    QStringList Texts;
    // The loop stops before the list page. Otherwise a title found there would prove nothing about
    // the documentation pages.
    for (int P = 0; P < Last; ++P)
        for (int K = 0; K < Kvn->GetTextCount(P); ++K) {
            String T;
            Kvn->GetText(P, Kvn->GetTextHandle(P, K), T);
            Texts << T.remove(u'^');
        }
    const kvn::safe::IKvnPage2 Page(
        kvn::safe::IKvnPages(kvn::safe::IKvnDrawing(Kvn->ActiveDrawing()).Get_Pages())
            .Get_Item(Last)
            .Query<kvn::IKvnPage2>());
    // The list is held in the data fields of the page's single header, not in texts placed on the
    // page.
    ASSERT_EQ(Page.Get_PageHeaderCount(), 1);
    const kvn::safe::IKvnDatafields Fields(
        kvn::safe::IKvnSymbol(Page.Get_PageHeaders(0)).Get_Datafields());
    // Rows of a file name and a title; the rows left over stay empty.
    QStringList Listed;
    // Fields are read in pairs, name then title. The bound K + 1 keeps the second one inside: with
    // five fields the pairs 0,1 and 2,3 are read and field 4 is not.
    for (int32_t K = 0; K + 1 < Fields.Get_Count(); K += 2) {
        const kvn::safe::IKvnDatafield Name(Fields.Get_Item(K));
        const kvn::safe::IKvnDatafield Title(Fields.Get_Item(K + 1));
        ASSERT_EQ(Name.Get_DataNo(), 63);
        ASSERT_EQ(Title.Get_DataNo(), 64);
        // An unused row must be empty in both fields, so a title without a name fails here.
        if (Name.Get_Text().isEmpty()) {
            EXPECT_TRUE(Title.Get_Text().isEmpty()) << K;
            continue;
        }
        Listed << Name.Get_Text();
        EXPECT_FALSE(Title.Get_Text().isEmpty()) << Name.Get_Text().toStdString();
        // The listed title must be the one shown with a symbol on the pages before, so list and
        // pages cannot disagree unnoticed.
        EXPECT_TRUE(Texts.contains(Title.Get_Text())) << Title.Get_Text().toStdString();
    }
    QStringList Expected;
    for (const QString& S : SomeSymbols)
        Expected << QFileInfo(S).completeBaseName();
    Listed.sort();
    Expected.sort();
    EXPECT_EQ(Listed, Expected);
}

// RunPhase takes a batch of calls by name and gives one answer for each, at the same index. A
// failing call marks its own answer and does not stop those after it.
TEST_F(Generator, InProcessACallGoesByItsNameAndAFailureIsItsOwn)
{
    const int32_t Pages = Kvn->GetPageCount();
    // The unknown member stands second on purpose: the page box after it must still be answered.
    const std::vector<TPhaseAnswer> A =
        RunPhase(*Kvn, {{"GetPageCount", {}},
                        {"NoSuchMember", {1}},
                        {"GetPageBox", {0}},
                        {"Get_Name", {}, kvn::bus::TKvnBusObject(), "IKvnLibType"}});
    ASSERT_EQ(A.size(), 4u);
    EXPECT_FALSE(A[0].Failed);
    EXPECT_EQ(Number(A[0], 0), Pages);
    EXPECT_TRUE(A[1].Failed);
    EXPECT_TRUE(A[1].Error.contains(QStringLiteral("NoSuchMember"))) << A[1].Error.toStdString();
    // Out-arguments in order, as the bus answers them.
    ASSERT_FALSE(A[2].Failed) << A[2].Error.toStdString();
    // The direct call gives the reference values, and the answer must hold the same four numbers
    // in the same order.
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    Kvn->GetPageBox(0, X1, Y1, X2, Y2);
    EXPECT_EQ(A[2].Out, (QVariantList{X1, Y1, X2, Y2}));
    EXPECT_TRUE(A[3].Failed) << "the object model is reached over the bus only";
}

TEST_F(Generator, AnAbortBetweenSymbolsClosesTheNewProjectUnsaved)
{
    const int32_t Before = Kvn->GetActiveProject();
    // Abort once the third symbol is being documented.
    Terminated = [this] { return Statuses.size() >= 3; };
    // The number of statuses can only grow, so once three are recorded the abort condition stays
    // true whenever the generator next asks.
    EXPECT_EQ(Run(SomeSymbols), rcAborted);
    EXPECT_EQ(Gen->NewProjectHandle(), 0);
    // The project that was active before the run must be active again, not merely the new one
    // closed.
    EXPECT_EQ(Kvn->GetActiveProject(), Before);
    EXPECT_FALSE(QFileInfo::exists(Config.ProjectFilename)) << "closed without saving";
}

TEST_F(Generator, AnEmptyListIsAnErrorAndClosesTheNewProject)
{
    const int32_t Before = Kvn->GetActiveProject();
    // Nothing to document counts as a failure, not as a successful run with an empty project.
    EXPECT_EQ(Run({}), rcError);
    EXPECT_EQ(Gen->NewProjectHandle(), 0);
    EXPECT_EQ(Kvn->GetActiveProject(), Before);
}

// No and Cancel both end the run with an error and without a project, while Yes leaves the
// unreadable file out and goes on.
TEST_F(Generator, DecliningAnUnreadableSymbolDocumentsNothing)
{
    // The missing file stands between two good ones, so declining must also discard what came
    // before it, and Yes must reach what comes after it.
    const QStringList Files{QStringLiteral("IEC_K3.SYM"), QStringLiteral("NO_SUCH_FILE.SYM"),
                            QStringLiteral("IEC_NO.SYM")};
    for (const TGlimmarAnswer A : {TGlimmarAnswer::No, TGlimmarAnswer::Cancel}) {
        Answer = A;
        // Cleared for each answer, since the check below expects exactly one question per run.
        Asked.clear();
        EXPECT_EQ(Run(Files), rcError);
        ASSERT_EQ(Asked.size(), 1);
        // The question is the message text, a space and then the rest, which must name the file.
        EXPECT_TRUE(Asked[0].startsWith(GetToolString(9016) + u' ')) << Asked[0].toStdString();
        EXPECT_TRUE(Asked[0].contains(QStringLiteral("NO_SUCH_FILE.SYM")));
        EXPECT_EQ(Gen->NewProjectHandle(), 0);
    }
    Answer = TGlimmarAnswer::Yes;
    EXPECT_EQ(Run(Files), rcOk);
    QStringList All;
    for (const QStringList& P : SymbolsByPage())
        All << P.filter(QStringLiteral("IEC_"));
    // Two of the three files remain after Yes, the readable ones.
    EXPECT_EQ(All.size(), 2);
}

TEST_F(Generator, ASymbolTooBigIsListedAndRemovedUnlessScaledToFit)
{
    // Margins wider than the page leave no room for any symbol.
    Config.MinHorMargin = 400000;
    const QStringList Files{QStringLiteral("IEC_K3.SYM"), QStringLiteral("IEC_M3.SYM")};
    // Both symbols are reported and removed. The list is then empty, which gives the same result
    // as an empty list from the start.
    EXPECT_EQ(Run(Files), rcError) << "nothing left to document";
    EXPECT_EQ(TooBig.size(), 2);

    // The margins are small again, so in the next run it is the text width that leaves no room.
    Config.MinHorMargin = 5000;
    Config.MinVerMargin = 5000;
    Config.MinTextWidth = 600000;
    TooBig.clear();
    EXPECT_EQ(Run(Files), rcError);
    // The oversized text width stays set. Scaling alone must make the same two symbols fit, with
    // none reported as too big.
    Config.ScaleToFit = true;
    TooBig.clear();
    EXPECT_EQ(Run(Files), rcOk);
    EXPECT_TRUE(TooBig.isEmpty());
}

// Titles come from the symbols' library types: one language with English in its place where
// the type has none, or every language the type has, in the listed order.
TEST_F(Generator, TitlesInALanguageOrInAllLanguagesComeFromTheLibraryTypes)
{
    // The library types are loaded into the drawing of a project, so one must be open before
    // WithTitles is called.
    NewProject("titles.pro");
    // Loads a type, gives it titles and saves it under the same name in the test's folder. The
    // symbol in the source data stays unchanged, and the returned path goes to the generator.
    const auto WithTitles = [this](const char* AName,
                                   const std::vector<std::pair<int, QString>>& ATitles) {
        const kvn::KvnPtr<kvn::IKvnLibType> Type =
            kvn::safe::IKvnLibTypes(kvn::safe::IKvnDrawing(Kvn->ActiveDrawing()).Get_LibTypes())
                .Load(Symbols() + u'/' + QString::fromLatin1(AName));
        // The same type object seen through another interface, the one that sets titles.
        const kvn::safe::IKvnFigure Figure(Type.Query<kvn::IKvnFigure>());
        for (const auto& [Language, Title] : ATitles)
            Figure.Set_LanguageTitle(Language, Title);
        const QString File = Path(AName);
        kvn::safe::IKvnLibtype3(Type.Query<kvn::IKvnLibtype3>()).SaveToFile(File, 0);
        return File;
    };
    // The first symbol has both languages and the second just 1033, so the second one shows what
    // happens when the wanted language is missing.
    const QStringList Files{WithTitles("IEC_K3.SYM", {{1031, QStringLiteral("Schütz")},
                                                      {1033, QStringLiteral("Contactor")}}),
                            WithTitles("IEC_NO.SYM", {{1033, QStringLiteral("Make contact")}})};
    // Carets are kept here, unlike in the other tests, because they are part of the form that
    // holds several languages.
    const auto Texts = [this] {
        QStringList All;
        for (int P = 0; P < App.GetPageCount(); ++P)
            for (int K = 0; K < App.GetTextCount(P); ++K) {
                QString T;
                App.GetText(P, App.GetTextHandle(P, K), T);
                All << T;
            }
        return All;
    };

    Config.SymbolTitleLCID = 1031;
    ASSERT_EQ(Run(Files), rcOk) << (Errors + Asked + TooBig).join(u'|').toStdString();
    QStringList Shown = Texts();
    EXPECT_TRUE(Shown.contains(QStringLiteral("Schütz"))) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(Shown.contains(QStringLiteral("Make contact"))) << Shown.join(u'|').toStdString();
    // English replaces a missing title and is not added to an existing one, so the first symbol
    // must not show it.
    EXPECT_FALSE(Shown.contains(QStringLiteral("Contactor")));

    // The single language is still set to 1031, but the setting for all languages takes
    // precedence.
    Config.TitlesAllLanguages = true;
    ASSERT_EQ(Run(Files), rcOk) << (Errors + Asked + TooBig).join(u'|').toStdString();
    Shown = Texts();
    // Each title follows a caret and its language number in brackets. 1033 comes first although
    // 1031 was set first, so the order is not that of setting.
    EXPECT_TRUE(Shown.contains(QStringLiteral("^(1033)Contactor^(1031)Schütz")))
        << Shown.join(u'|').toStdString();
    // A single title gets its language number in this mode too.
    EXPECT_TRUE(Shown.contains(QStringLiteral("^(1033)Make contact")))
        << Shown.join(u'|').toStdString();
}

// Project mode: the user's project holds the symbols; its pages are counted before and after.
struct ProjectMode : Generator {
    // Handle of the user's project, needed to make it active again after a run.
    int32_t User = 0;
    QStringList Files;

    void SetUp() override
    {
        // Must come first, because Kvn and Config used below are made there.
        Generator::SetUp();
        // The user's project starts with two pages, the count that the tests below build on.
        User = NewProject("user.pro", 2);
        for (const QString& F : SomeSymbols) {
            Files << Symbols() + u'/' + F;
            // All symbols lie on the same point, which does no harm since these tests look at
            // names and page counts. If placing one fails, SetUp ends there and the test body is
            // not run.
            ASSERT_NE(Kvn->PlaceSymbol(Files.last(), 1, 50000, 50000, 0, 1), 0);
        }
        Config.SymbolsInProject = true;
        // Two a page turn six symbols into three documentation pages.
        Config.SymbolsPerPage = 2;
    }
    // Makes the user's project active as a side effect, so page reads after this call refer to it
    // and no longer to the documentation. The page cache is dropped before counting, so pages
    // remembered from before do not enter the count.
    int UserPages()
    {
        Kvn->SetOleProject(User);
        Kvn->DropPageCache();
        return Kvn->GetPageCount();
    }
};

TEST_F(ProjectMode, YesAddsADividerPageAndThenTheDocumentationPages)
{
    AddToProject = true;
    ASSERT_EQ(Run(Files), rcOk) << (Errors + TooBig).join(u'|').toStdString();
    // Checked before last() is called, which needs a list that is not empty.
    ASSERT_FALSE(Asked.isEmpty());
    EXPECT_TRUE(
        Asked.last().startsWith(Format(GetToolString(15112), {GetToolString(4011).toLower()})))
        << Asked.last().toStdString();
    EXPECT_EQ(Gen->NewProjectHandle(), 0) << "closed after its pages were copied";
    const int Documented = Gen->PageCount();
    ASSERT_EQ(Documented, 3);
    // Two own pages, one divider and three documentation pages make six.
    ASSERT_EQ(UserPages(), 2 + 1 + Documented);
    // Pages count from 0, so index 2 is the first page after the user's two.
    EXPECT_EQ(Kvn->GetPageFunction(2), KvnPageFunctionDivider);
    String Number;
    // A page number is a text, and on the divider it carries the documentation's title.
    Kvn->TKvnOle::GetPageNumber(2, Number);
    EXPECT_EQ(Number, GetToolString(4011));
    QStringList All;
    const std::vector<QStringList> Pages = SymbolsByPage();
    // Pages 3 to 5 are the copies. They must keep the documentation function and hold all six
    // symbols between them.
    for (int P = 3; P < 3 + Documented; ++P) {
        EXPECT_EQ(Kvn->GetPageFunction(P), 15) << P;
        All << Pages[size_t(P)].filter(QStringLiteral("IEC_"));
    }
    EXPECT_EQ(All.size(), SomeSymbols.size());
}

TEST_F(ProjectMode, NoKeepsTheDocumentationProjectAndLeavesTheUsersAlone)
{
    AddToProject = false;
    ASSERT_EQ(Run(Files), rcOk) << (Errors + TooBig).join(u'|').toStdString();
    // Declining is no failure: the result is rcOk and the documentation stays open as a project of
    // its own.
    EXPECT_NE(Gen->NewProjectHandle(), 0);
    EXPECT_NE(Gen->NewProjectHandle(), User);
    EXPECT_EQ(UserPages(), 2);
}

TEST_F(ProjectMode, AFailedCopyRemovesWhatWasAddedToTheUsersProject)
{
    AddToProject = true;
    // The exception stands for a failure while pages are being copied. The generator must catch
    // it, so that Run returns rcError instead of throwing.
    BeforeCopy = [](int APage) {
        if (APage == 1)
            throw Exception(QStringLiteral("disk full"));
    };
    EXPECT_EQ(Run(Files), rcError);
    // Back to two pages: neither the divider nor a copied page may remain in the user's project.
    EXPECT_EQ(UserPages(), 2);
    ASSERT_EQ(Errors.size(), 1);
    // One message is reported, with the general text on the first line and the exception's own
    // text on the second.
    EXPECT_EQ(Errors[0], GetToolString(5014) + QStringLiteral("\ndisk full"));
    EXPECT_EQ(Gen->NewProjectHandle(), 0) << "closed unsaved";
}

TEST_F(ProjectMode, NoActiveProjectIsAnError)
{
    Kvn->CloseProject(User, false);
    // The list of files is not empty, so the error comes from the closed project. The message
    // check below confirms this.
    EXPECT_EQ(Run(Files), rcError);
    ASSERT_EQ(Errors.size(), 1);
    // Built like the message of a failed copy, with the reason on the second line.
    EXPECT_EQ(Errors[0], GetToolString(5014) + u'\n' + GetToolString(5022));
}

} // namespace
