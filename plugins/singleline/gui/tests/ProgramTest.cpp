// The walk and "Create diagram" against the real program in process, over a project the fixture
// draws: the signal INPUT feeds the fuse -F1, which feeds the contacts -K1 and -K2, each a lamp.
#include "plugins/singleline/gui/tests/FeederProgram.h"

namespace {

using namespace sld;
using namespace kvn;

using sldtest::Text;

using ProgramWalk = sldtest::TFeederProgram;

TEST_F(ProgramWalk, TheWalkFollowsTheWiresAndGivesALayoutPageItsTypeBack)
{
    Page(0).Set_PageType(1);
    TKvnWalkProject project(Application.Get());
    ASSERT_TRUE(project.Bound());
    TSLDWalk walk(project, Ui, Text);
    walk.EditHandle = QString::number(Input);
    walk.CurrentSymbolSelectedHandle = Input;
    EXPECT_EQ(walk.RunProjectWalk(), wrNoEnd) << Ui.Messages.join("|").toStdString();
    EXPECT_EQ(Page(0).Get_PageType(), 1);
    // The signal names the net of the fuse's upper pin: the fuse is the start, left by its
    // lower pin.
    EXPECT_FALSE(walk.MultipleStart);
    EXPECT_EQ(walk.EditHandle, QString::number(F1));
    QStringList captions;
    for (const TData& d : walk.ExtractedData)
        captions << d.Caption;
    EXPECT_EQ(captions.join(','), QStringLiteral("-F1,-K2,-K1,-H2,-H1"));
    EXPECT_EQ(walk.MemoOutConn, (QStringList{"0:1", "1:2", "1:3", "2:4", "3:5"}));
    // Without a component database every symbol stands in as the dummy.
    EXPECT_EQ(walk.DisplaysMissingSLD.size(), 5);
    // On a layout page the phase is the lowest pin's label; on a schematic page the signal the
    // wires reach.
    EXPECT_EQ(walk.ExtractedData[0].Phase, String());
    Page(0).Set_PageType(0);
    walk.EditHandle = QString::number(Input);
    EXPECT_EQ(walk.RunProjectWalk(), wrNoEnd);
    EXPECT_EQ(walk.ExtractedData[0].Phase, QStringLiteral("INPUT"));
    EXPECT_EQ(walk.ExtractedData[1].Phase, QStringLiteral("INPUT"));
}

// The placeholder ships beside the program: a symbol folder of the user's without it still gives
// every symbol without a single-line symbol the placeholder, and the walk goes on.
TEST_F(ProgramWalk, ThePlaceholderIsFoundBesideTheProgram)
{
    safe::IKvnApplicationPreferences(safe::IKvnApplication(Application).Get_Preferences())
        .Set_LibraryFolder(1, mrltest::SourceDir() + QStringLiteral("/data/Symbols/"));
    TKvnWalkProject project(Application.Get());
    EXPECT_EQ(project.LibTypePinCount(QStringLiteral("SLDDummy")), 2);
    // A first start's symbol folder is the program folder: the library's single-line symbols
    // are found in its library folder.
    safe::IKvnApplicationPreferences(safe::IKvnApplication(Application).Get_Preferences())
        .Set_LibraryFolder(1, mrltest::SourceDir() + QStringLiteral("/data/Samples/"));
    EXPECT_EQ(project.LibTypePinCount(QStringLiteral("SLD_QF.SYM")), 2);
    TSLDWalk walk(project, Ui, Text);
    walk.EditHandle = QString::number(Input);
    walk.CurrentSymbolSelectedHandle = Input;
    EXPECT_EQ(walk.RunProjectWalk(), wrNoEnd) << Ui.Messages.join("|").toStdString();
    EXPECT_EQ(walk.DisplaysMissingSLD.size(), 5);
}

TEST_F(ProgramWalk, AnErrorOfTheProgramDuringTheWalkLeavesThePageTypes)
{
    Page(1).Set_PageType(1);
    const quint32 onLayout =
        Place(Page(1), "IEC_FUSE.SYM", 50000, 50000, "-F9", QStringLiteral("A-F"));
    Page(0).Set_PageType(1);
    // The walk reaches -F1 on page 0 and then meets a handle the program no longer has.
    struct TFailing : TKvnWalkProject {
        using TKvnWalkProject::TKvnWalkProject;
        quint32 Fail = 0;
        TNetPins Net(quint32 handle, int pin) override
        {
            if (handle == Fail)
                throw kvn::EOleException(kvn::E_FAIL, QStringLiteral("the program failed"));
            return TKvnWalkProject::Net(handle, pin);
        }
    } failing(Application.Get());
    failing.Fail = F1;
    TSLDWalk walk(failing, Ui, Text);
    walk.EditHandle = QString::number(Input);
    walk.CurrentSymbolSelectedHandle = Input;
    EXPECT_THROW(walk.RunProjectWalk(), kvn::EOleException);
    EXPECT_EQ(Page(0).Get_PageType(), 1);
    EXPECT_EQ(Page(1).Get_PageType(), 1);
    EXPECT_NE(onLayout, 0u);
}

TEST_F(ProgramWalk, CreateDiagramPutsThePagesLastAndKeepsTheOptionsInTheProject)
{
    const int before =
        safe::IKvnPages(safe::IKvnDrawing(safe::IKvnDocument(Project).Get_Drawing()).Get_Pages())
            .Get_Count();
    TSLDCreateRun run(Application.Get(), Text, Ui);
    TCreateRequest request;
    request.StartSymbol = QStringLiteral("INPUT");
    request.StartHandle = Input;
    request.ConnectionPoint = Read(Input).Pins[0].Name;
    request.Settings.SetReferenceDesignationOnPage = true;
    EXPECT_TRUE(run.Run(request)) << Ui.Reports.join("|").toStdString();
    EXPECT_EQ(run.WalkResult, wrNoEnd);
    ASSERT_FALSE(Ui.Questions.isEmpty());
    // Each placeholder says what is wrong: the project has no component database.
    EXPECT_EQ(Ui.Questions[0],
              QStringLiteral("There are errors or warnings.\r\n\r\n"
                             "-F1 (IEC_FUSE): the component database has no article \"A-F\"\r\n"
                             "-K2 (IEC_NO): the component database has no article \"A-K\"\r\n"
                             "-K1 (IEC_NO): the component database has no article \"A-K\"\r\n"
                             "-H2 (IEC_LAMP): the component database has no article \"A-H\"\r\n"
                             "-H1 (IEC_LAMP): the component database has no article \"A-H\"\r\n"
                             "\r\nDo you want to generate diagram anyway?"));
    ASSERT_FALSE(Ui.Reports.isEmpty());
    EXPECT_TRUE(
        Ui.Reports.last().startsWith(QStringLiteral("Dummy-symbol used for these symbols:")))
        << Ui.Reports.last().toStdString();
    const KvnPtr<IKvnDocument> active = safe::IKvnApplication(Application).Get_ActiveDocument();
    EXPECT_EQ(safe::IKvnDocument(active).Get_Handle(), safe::IKvnDocument(Project).Get_Handle());
    const safe::IKvnPages pages(
        safe::IKvnDrawing(safe::IKvnDocument(Project).Get_Drawing()).Get_Pages());
    ASSERT_GT(pages.Get_Count(), before + 1);
    EXPECT_EQ(safe::IKvnPage(pages.Get_Item(before)).Get_PageNumber(),
              QStringLiteral("Singleline diagram"));
    int drawn = 0;
    for (int i = before + 1; i < pages.Get_Count(); ++i)
        drawn += safe::IKvnSymbols(safe::IKvnPage(pages.Get_Item(i)).Get_Symbols()).Get_Count();
    EXPECT_GE(drawn, 5) << Ui.Reports.join("|").toStdString();
    EXPECT_EQ(AppData("LastUsedStartSymbol"), QStringLiteral("INPUT"));
    EXPECT_EQ(AppData("LastUsedSymbolPinIndex"), QStringLiteral("0"));
    EXPECT_EQ(AppData("WithCables"), QStringLiteral("True"));
    EXPECT_EQ(AppData("L"), QStringLiteral("10"));
    EXPECT_TRUE(AppData("LastTimeKelsingCreated").startsWith(QStringLiteral("Data")));
}

TEST_F(ProgramWalk, NoAnswerGivesNoDiagram)
{
    Ui.Yes = false;
    const int before =
        safe::IKvnPages(safe::IKvnDrawing(safe::IKvnDocument(Project).Get_Drawing()).Get_Pages())
            .Get_Count();
    TSLDCreateRun run(Application.Get(), Text, Ui);
    TCreateRequest request;
    request.StartSymbol = QStringLiteral("INPUT");
    request.StartHandle = Input;
    EXPECT_TRUE(run.Run(request));
    ASSERT_FALSE(Ui.Reports.isEmpty());
    EXPECT_TRUE(Ui.Reports.last().startsWith(QStringLiteral("Symbols with no singlelinesymbol:")));
    // The question names what it asks about, the lines the report lists after its title.
    const QStringList listed =
        Ui.Reports.last().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(1);
    ASSERT_FALSE(listed.isEmpty());
    ASSERT_FALSE(Ui.Questions.isEmpty());
    for (const String& line : listed)
        EXPECT_TRUE(Ui.Questions.last().contains(line))
            << line.toStdString() << " | " << Ui.Questions.last().toStdString();
    EXPECT_EQ(
        safe::IKvnPages(safe::IKvnDrawing(safe::IKvnDocument(Project).Get_Drawing()).Get_Pages())
            .Get_Count(),
        before);
    EXPECT_EQ(AppData("LastUsedStartSymbol"), QStringLiteral("<none>"));
}

} // namespace

namespace {

using namespace sld;
using namespace kvn;

TEST_F(ProgramWalk, TheDiagramGoesFirstOrStaysANewProject)
{
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first);
        const safe::IKvnPages pages(
            safe::IKvnDrawing(safe::IKvnDocument(Project).Get_Drawing()).Get_Pages());
        const int before = pages.Get_Count();
        TCreateRequest request;
        request.StartSymbol = QStringLiteral("INPUT");
        request.StartHandle = Input;
        request.Settings.CreateAsLastPage = false;
        request.Settings.CreateAsFirstPage = first;
        request.Settings.CreateAsNewPageInNewProject = !first;
        const int documents =
            safe::IKvnDocuments(safe::IKvnApplication(Application).Get_Documents()).Get_Count();
        TSLDCreateRun run(Application.Get(), Text, Ui);
        EXPECT_TRUE(run.Run(request));
        // The source project is active again either way.
        EXPECT_EQ(safe::IKvnDocument(safe::IKvnApplication(Application).Get_ActiveDocument())
                      .Get_Handle(),
                  safe::IKvnDocument(Project).Get_Handle());
        if (first) {
            ASSERT_GT(pages.Get_Count(), before + 1);
            EXPECT_EQ(safe::IKvnPage(pages.Get_Item(0)).Get_PageNumber(),
                      QStringLiteral("Singleline diagram"));
            // The project's own pages follow the diagram, the fixture's drawing first.
            const safe::IKvnPage old(pages.Get_Item(pages.Get_Count() - before));
            EXPECT_EQ(safe::IKvnSymbols(old.Get_Symbols()).Get_Count(), 6);
        } else {
            EXPECT_EQ(pages.Get_Count(), before);
            EXPECT_EQ(
                safe::IKvnDocuments(safe::IKvnApplication(Application).Get_Documents()).Get_Count(),
                documents + 1);
        }
    }
}

// Every article with its single-line symbol: no warnings, so the walk's own result counts.
struct ProgramWalkWithDatabase : sldtest::TFeederProgram {
    ProgramWalkWithDatabase() { WithDatabase = true; }
};

TEST_F(ProgramWalkWithDatabase, AnEndSymbolNotMetIsToldAfterTheDiagram)
{
    TCreateRequest request;
    request.StartSymbol = QStringLiteral("INPUT");
    request.StartHandle = Input;
    request.EndSymbol = QStringLiteral("-X99");
    request.Settings.NoEndSymbol = false;
    TSLDCreateRun run(Application.Get(), Text, Ui);
    EXPECT_TRUE(run.Run(request));
    EXPECT_EQ(run.WalkResult, wrNoEnd);
    EXPECT_TRUE(Ui.Questions.isEmpty()) << Ui.Questions.join("|").toStdString();
    EXPECT_TRUE(Ui.Reports.contains(QStringLiteral("Info: Didn't find EndSymbol on path...")))
        << Ui.Reports.join("|").toStdString();
    // With "No end symbol" nothing is told.
    Ui.Reports.clear();
    request.Settings.NoEndSymbol = true;
    TSLDCreateRun again(Application.Get(), Text, Ui);
    EXPECT_TRUE(again.Run(request));
    EXPECT_FALSE(Ui.Reports.contains(QStringLiteral("Info: Didn't find EndSymbol on path...")));
}

} // namespace
