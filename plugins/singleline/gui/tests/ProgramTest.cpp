// The walk and "Create diagram" against the real program in process, over a project the fixture
// draws: the signal INPUT feeds the fuse -F1, which feeds the contacts -K1 and -K2, each a lamp.
#include "plugins/singleline/gui/SLDCreateRun.h"
#include "plugins/singleline/gui/SLDWalkProject.h"

#include "plugins/singleline/core/tests/SLDFixtures.h"

#include "libraries/automation/abi/AllSafe.h"

#include "automation/AutomationServices.h"
#include "commandcontrol/CmdCtrl.h"
#include "main/automation/oldapp/tests/OldAppFixture.h"

namespace {

using namespace sld;
using namespace kvn;

String Text(Word id)
{
    return sldtest::KelsingTexts().GetLanguageText(id);
}

class TAnswers : public ISLDCreateUi {
public:
    QStringList Messages, Reports, Questions;
    bool Yes = true;
    void ShowMessage(const String& text) override { Messages << text; }
    bool AskYesNo(const String& text) override
    {
        Questions << text;
        return false;
    }
    bool Confirm(const String& text) override
    {
        Questions << text;
        return Yes;
    }
    void Report(const String& text) override { Reports << text; }
};

struct ProgramWalk : oldapptest::OldAppFixture {
    KvnPtr<IKvnApplication> Application;
    KvnPtr<IKvnDocument> Project;
    quint32 Input = 0, F1 = 0, K1 = 0, K2 = 0;
    TAnswers Ui;

    void SetUp() override
    {
        OldAppFixture::SetUp();
        // The diagram goes into a document of its own beside the project.
        TCmdStatus status = CmdCtrl()->Status();
        status[0] |= ps_MDIAppl;
        CmdCtrl()->SetStatus(status);
        Application = AutomationApplication();
        NewProject("feeder.PRO", 2);
        Project = safe::IKvnApplication(Application).Get_ActiveDocument();
        const safe::IKvnPage page = Page(0);
        Input = Place(page, "../SGSIGNAL.SYM", 100000, 250000, "INPUT", String());
        F1 = Place(page, "IEC_FUSE.SYM", 100000, 200000, "-F1", QStringLiteral("A-F"));
        K1 = Place(page, "IEC_NO.SYM", 60000, 140000, "-K1", QStringLiteral("A-K"));
        K2 = Place(page, "IEC_NO.SYM", 140000, 140000, "-K2", QStringLiteral("A-K"));
        const quint32 h1 = Place(page, "IEC_LAMP.SYM", 60000, 80000, "-H1", QStringLiteral("A-H"));
        const quint32 h2 = Place(page, "IEC_LAMP.SYM", 140000, 80000, "-H2", QStringLiteral("A-H"));
        Wire(page, Pin(Input, 0), Top(F1));
        Wire(page, Bottom(F1), Top(K1));
        Wire(page, Bottom(F1), Top(K2));
        Wire(page, Bottom(K1), Top(h1));
        Wire(page, Bottom(K2), Top(h2));
        page.CreateJoins();
    }
    void TearDown() override
    {
        Project = {};
        Application = {};
        OldAppFixture::TearDown();
    }
    safe::IKvnPage Page(int i) const
    {
        return safe::IKvnPages(
                   safe::IKvnDrawing(safe::IKvnDocument(Project).Get_Drawing()).Get_Pages())
            .Get_Item(i);
    }
    quint32 Place(const safe::IKvnPage& page, const char* file, int x, int y, const char* name,
                  const String& article)
    {
        const String path =
            mrltest::SourceDir() + QStringLiteral("/data/Symbols/") + QString::fromUtf8(file);
        const KvnPtr<IKvnSymbol> s = page.PlaceSymbol(x, y, 0, path);
        EXPECT_TRUE(s) << file;
        const safe::IKvnSymbol sym(s);
        sym.Set_Name(QString::fromUtf8(name));
        if (!article.isEmpty())
            safe::IKvnText(safe::IKvnSymbolTexts(sym.Get_SymbolTexts()).Get_ArticleText())
                .Set_Text(article);
        return safe::IKvnStatusPoint(KvnPtr<IKvnStatusPoint>(s)).Get_Handle();
    }
    TWalkSymbol Read(quint32 handle) const
    {
        return TKvnWalkProject::Read(safe::IKvnDrawing(safe::IKvnDocument(Project).Get_Drawing())
                                         .GetSymbolFromHandle(-1, int32_t(handle)));
    }
    TKvnPoint3D Pin(quint32 handle, int index) const
    {
        return Read(handle).Pins[size_t(index)].Position;
    }
    TKvnPoint3D Top(quint32 handle) const
    {
        const TWalkSymbol s = Read(handle);
        return s.Pins[size_t(UpperConnectionIndex(s.Pins))].Position;
    }
    TKvnPoint3D Bottom(quint32 handle) const
    {
        const TWalkSymbol s = Read(handle);
        return s.Pins[size_t(1 - UpperConnectionIndex(s.Pins))].Position;
    }
    static void Wire(const safe::IKvnPage& page, const TKvnPoint3D& a, const TKvnPoint3D& b)
    {
        const safe::IKvnLine line(
            safe::IKvnLines(safe::IKvnFigure(KvnPtr<IKvnFigure>(page.Ptr())).Get_Lines()).Add());
        line.AddPoint(a.X, a.Y, a.Z);
        if (a.X != b.X && a.Y != b.Y)
            line.AddPoint(b.X, a.Y, a.Z);
        line.AddPoint(b.X, b.Y, b.Z);
        line.Set_Electrical(true);
    }
    String AppData(const char* key) const
    {
        String value;
        App.ApplicationDataReadString(-1, QStringLiteral("Kelsing"), QString::fromUtf8(key),
                                      QStringLiteral("<none>"), value);
        return value;
    }
};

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
    EXPECT_EQ(Ui.Questions[0], QStringLiteral("There are errors or warnings.\r\nDo you want to "
                                              "generate diagram anyway?"));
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
    EXPECT_EQ(
        safe::IKvnPages(safe::IKvnDrawing(safe::IKvnDocument(Project).Get_Drawing()).Get_Pages())
            .Get_Count(),
        before);
    EXPECT_EQ(AppData("LastUsedStartSymbol"), QStringLiteral("<none>"));
}

} // namespace
