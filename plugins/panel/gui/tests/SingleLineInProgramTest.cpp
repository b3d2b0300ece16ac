// The single-line diagram step in the real program in process: the diagram page found or made,
// the diagram document's pages copied in, the program folder's Kelsing.so drawing and a stand-in
// library that leaves no new document.

#include "plugins/panel/core/SingleLineDiagram.h"
#include "plugins/panel/gui/tests/FolderHost.h"

#include "automation/AutomationServices.h"
#include "commandcontrol/CmdCtrl.h"
#include "main/automation/oldapp/tests/OldAppFixture.h"

#include <QCoreApplication>
#include <QFile>

using namespace panel;
using namespace kvn;

namespace {

struct TLookup final : IModuleLookup {
    QMap<QString, QString> Kelsing;
    String FieldValue(const String& key, const String& column, const String& def) override
    {
        if (column == "Kelsing")
            return Kelsing.value(key, def);
        if (column == "MechType")
            return QStringLiteral("SLD_QF.SYM");
        return def;
    }
};

struct SingleLineInProgram : oldapptest::OldAppFixture {
    TConfigOption Options;
    TPanelProject Project;
    TLookup Lookup;
    QStringList Shown;

    void SetUp() override
    {
        OldAppFixture::SetUp();
        // The diagram goes into a document of its own beside the project.
        TCmdStatus status = CmdCtrl()->Status();
        status[0] |= ps_MDIAppl;
        CmdCtrl()->SetStatus(status);
        Options.Field(TFieldRole::Kelsing) = "Kelsing";
        Options.Field(TFieldRole::MechType) = "MechType";
        Options.VariableComponent = "-";
        Project.Tree.Reset("power.bmp");
    }
    safe::IKvnApplication Application() { return safe::IKvnApplication(AutomationApplication()); }
    KvnPtr<IKvnDocument> Active() { return Application().Get_ActiveDocument(); }
    int Documents() { return safe::IKvnDocuments(Application().Get_Documents()).Get_Count(); }
    safe::IKvnPages PagesOf(const KvnPtr<IKvnDocument>& doc)
    {
        return safe::IKvnPages(
            safe::IKvnDrawing(safe::IKvnDocument(doc).Get_Drawing()).Get_Pages());
    }
    KvnPtr<IKvnPage> PageAt(int i) { return PagesOf(Active()).Get_Item(i); }
    safe::IKvnFigure Figure(int i) { return safe::IKvnFigure(KvnPtr<IKvnFigure>(PageAt(i))); }
    QString Title(int i) { return Figure(i).Get_Title(); }
    QStringList Titles()
    {
        QStringList t;
        for (int i = 0; i < PagesOf(Active()).Get_Count(); ++i)
            t << Title(i);
        return t;
    }
    // A title block of the active project, an A3 frame.
    KvnPtr<IKvnLibType> AddHeader(const char* name)
    {
        const auto header =
            safe::IKvnLibTypes(
                safe::IKvnDrawing(safe::IKvnDocument(Active()).Get_Drawing()).Get_LibTypes())
                .Add(name);
        const auto frame =
            safe::IKvnLines(safe::IKvnFigure(header.Query<IKvnFigure>()).Get_Lines()).Add();
        for (const auto& [x, y] :
             std::vector<std::pair<int, int>>{{0, 0}, {400000, 0}, {400000, 280000}, {0, 280000}})
            safe::IKvnLine(frame).AddPoint(x, y, 0);
        return header;
    }
    // A text on page i telling it apart.
    void Mark(int i, const QString& text)
    {
        safe::IKvnTexts(Figure(i).Get_Texts()).Add(TKvnPoint3D{10000, 10000, 0}, text);
    }
    QStringList MarksOf(int i)
    {
        QStringList marks;
        const safe::IKvnTexts texts(Figure(i).Get_Texts());
        for (int k = 0; k < texts.Get_Count(); ++k)
            marks << safe::IKvnText(texts.Get_Item(k)).Get_Text();
        return marks;
    }
    TGenerationEnv Env()
    {
        TGenerationEnv e;
        e.Project = &Project;
        e.Options = &Options;
        e.Lookup = &Lookup;
        e.App = AutomationApplication();
        e.Text = [](int id) { return paneltest::KitText(id); };
        e.ShowMessage = [this](const String& text) { Shown << text; };
        return e;
    }
    void AddModule(int parent, const QString& article, const QString& automationName)
    {
        TItemData::TArgs a;
        a.Handle = Project.Tree.Count();
        const int node = Project.Tree.AddChild(parent, std::make_unique<TItemData>(a));
        TItemData& item = Project.Tree.Item(node);
        item.FArticle = article;
        item.FDescription = "Breaker " + article + "###more";
        item.FAutomationName = automationName;
        item.FCompFunktionText = "Circuit " + article;
        item.FPhasesSetup = "1*L1**123N";
    }
    // Another open document with n pages, made the active one as a library makes it.
    KvnPtr<IKvnDocument> AddDocument(const char* name, int n)
    {
        const auto doc =
            safe::IKvnDocuments(Application().Get_Documents()).Add(String(), Path(name));
        Application().Set_ActiveDocument(doc);
        const safe::IKvnPages pages = PagesOf(doc);
        while (pages.Get_Count() < n)
            pages.Insert(pages.Get_Count(), 0, String());
        return doc;
    }
    // The diagram document a library would leave: n pages, each marked, the active document.
    KvnPtr<IKvnDocument> DiagramDocument(int n, const char* name = "Diagram.PRO")
    {
        AddDocument(name, n);
        for (int i = 0; i < n; ++i) {
            Mark(i, QStringLiteral("diagram %1").arg(i + 1));
            Figure(i).Set_Title(QStringLiteral("Diagram %1").arg(i + 1));
        }
        return Active();
    }
};

// Where the diagram goes: one new page at the front with the project's title block, or one of
// the "SLD" pages behind the layout page.
TEST_F(SingleLineInProgram, FindsOrMakesTheDiagramPage)
{
    NewProject("Find.PRO", 3);
    safe::IKvnPage(PageAt(1)).SetPageHeaderLibType(AddHeader("HEADER_FIND"));
    TPanelGeneration g(Env());
    g.LayoutPageIndex = -1;
    bool newPages = false;
    EXPECT_EQ(FindSLDPage(g, newPages), 0);
    EXPECT_TRUE(newPages);
    ASSERT_EQ(PagesOf(Active()).Get_Count(), 4);
    EXPECT_EQ(Title(0), paneltest::KitText(1200));
    EXPECT_EQ(safe::IKvnPage(PageAt(0)).Get_PageNumber(), paneltest::KitText(1200));
    EXPECT_EQ(safe::IKvnPageSetup(safe::IKvnPage(PageAt(0)).Get_PageSetup()).Get_Orientation(), 0);
    const auto header = safe::IKvnPage(PageAt(0)).Get_PageHeader();
    ASSERT_TRUE(header);
    EXPECT_EQ(safe::IKvnLibType(safe::IKvnSymbol(header).Get_LibType()).Get_Name(), "HEADER_FIND");

    struct TCase {
        int Orientation;
        int KeptRight;
    };
    for (const TCase& c : {TCase{0, 100000}, TCase{1, 300000}}) {
        AddDocument(c.Orientation ? "Horizontal.PRO" : "Vertical.PRO", 5);
        // An "SLD" page at the layout page does not count.
        for (int i : {0, 2, 3})
            Figure(i).Set_Title("SLD");
        for (const auto& [page, right] : {std::pair{2, 300000}, std::pair{3, 100000}}) {
            const auto line = safe::IKvnLines(Figure(page).Get_Lines()).Add();
            safe::IKvnLine(line).AddPoint(20000, 20000, 0);
            safe::IKvnLine(line).AddPoint(right, 20000, 0);
        }
        Options.SLDPageOrientation = c.Orientation;
        g.LayoutPageIndex = 0;
        const int found = FindSLDPage(g, newPages);
        EXPECT_FALSE(newPages);
        ASSERT_EQ(found, 2) << c.Orientation;
        EXPECT_EQ(PagesOf(Active()).Get_Count(), 4);
        EXPECT_EQ(safe::IKvnPage(PageAt(found)).PageRect(0).Right, c.KeptRight) << c.Orientation;
    }
}

// One or three diagram pages take the place of the project's diagram page, its header with
// them; the diagram document is closed and the project active again.
TEST_F(SingleLineInProgram, CopiesTheDiagramPagesOverTheDiagramPage)
{
    NewProject("Copies.PRO", 1);
    for (const int n : {1, 3}) {
        AddDocument(n == 1 ? "One.PRO" : "Three.PRO", 3);
        const auto p = Active();
        for (int i = 0; i < 3; ++i)
            Mark(i, QStringLiteral("project %1").arg(i + 1));
        safe::IKvnPage(PageAt(1)).SetPageHeaderLibType(AddHeader("HEADER_A3"));
        const int before = Documents();
        const auto s = DiagramDocument(n, n == 1 ? "D1.PRO" : "D3.PRO");
        ASSERT_EQ(Documents(), before + 1);

        TPanelGeneration g(Env());
        EXPECT_EQ(CopySLDPages(g, s, p, 1), n);
        EXPECT_EQ(Documents(), before);
        EXPECT_EQ(safe::IKvnDocument(Active()).Get_Handle(), safe::IKvnDocument(p).Get_Handle());
        QStringList seen;
        for (int i = 0; i < PagesOf(p).Get_Count(); ++i)
            seen << Title(i) + ":" + MarksOf(i).join(',');
        ASSERT_EQ(PagesOf(p).Get_Count(), 3 + n - 1) << n << seen.join('|').toStdString();
        EXPECT_TRUE(MarksOf(0).contains("project 1"));
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(MarksOf(1 + i).contains(QStringLiteral("diagram %1").arg(i + 1))) << i;
            const auto own = safe::IKvnPage(PageAt(1 + i)).Get_PageHeader();
            ASSERT_TRUE(own) << i;
            EXPECT_EQ(safe::IKvnLibType(safe::IKvnSymbol(own).Get_LibType()).Get_Name(),
                      "HEADER_A3");
        }
        // The former diagram page is gone, the one behind it stays.
        EXPECT_TRUE(MarksOf(1 + n).contains("project 3"));
        EXPECT_EQ(Title(n), "SLD");
        EXPECT_EQ(safe::IKvnPage(safe::IKvnDocument(p).Get_ActivePage()).Get_PageIndex(), n);
    }
}

// On a scaled-down page the copy is moved below the header: its first symbol ends 50000 under
// the header's top, the lines by as much.
TEST_F(SingleLineInProgram, AScaledPageIsMovedBelowItsHeader)
{
    NewProject("Scaled.PRO", 2);
    const auto p = Active();
    safe::IKvnPage(PageAt(1)).SetPageHeaderLibType(AddHeader("HEADER_SCALED"));

    const auto s = DiagramDocument(1, "Scaled diagram.PRO");
    safe::IKvnPage(PageAt(0)).Set_Scale(0.5f);
    const safe::IKvnLibTypes own(
        safe::IKvnDrawing(safe::IKvnDocument(s).Get_Drawing()).Get_LibTypes());
    const auto box = own.Add("BOX");
    safe::IKvnLines(safe::IKvnFigure(box.Query<IKvnFigure>()).Get_Lines()).Add();
    const safe::IKvnSymbols symbols(safe::IKvnPage(PageAt(0)).Get_Symbols());
    safe::IKvnSymbol(symbols.Add(box)).SetXYZ(30000, 100000, 0);
    safe::IKvnSymbol(symbols.Add(box)).SetXYZ(60000, 90000, 0);
    const auto line = safe::IKvnLines(Figure(0).Get_Lines()).Add();
    safe::IKvnLine(line).AddPoint(30000, 100000, 0);
    safe::IKvnLine(line).AddPoint(60000, 90000, 0);

    TPanelGeneration g(Env());
    ASSERT_EQ(CopySLDPages(g, s, p, 1), 1);
    const safe::IKvnPage copied(PageAt(1));
    ASSERT_LT(copied.Get_Scale(), 1.0f);
    TKvnRect r{};
    safe::IKvnSymbol(copied.Get_PageHeader()).GetRect(2, r);
    const int top = int(double(r.Top) * 2.0) - 50000;
    const safe::IKvnSymbols moved(copied.Get_Symbols());
    ASSERT_GE(moved.Get_Count(), 2);
    int x = 0, y = 0, z = 0;
    safe::IKvnSymbol(moved.Get_Item(0)).GetXYZ(x, y, z);
    EXPECT_EQ(y, top);
    safe::IKvnSymbol(moved.Get_Item(1)).GetXYZ(x, y, z);
    EXPECT_EQ(y, top - 10000);
    const safe::IKvnPoints points(
        safe::IKvnLine(safe::IKvnLines(Figure(1).Get_Lines()).Get_Item(0)).Get_Points());
    EXPECT_EQ(safe::IKvnStatusPoint(points.Get_Item(0)).Get_Position().Y, top);
    EXPECT_EQ(safe::IKvnStatusPoint(points.Get_Item(1)).Get_Position().Y, top - 10000);
}

// A diagram document without pages is closed too, and the project made active again.
TEST_F(SingleLineInProgram, AnEmptyDiagramIsClosed)
{
    NewProject("Kept.PRO", 2);
    const auto p = Active();
    const int before = Documents();
    const auto s = DiagramDocument(1, "Empty diagram.PRO");
    safe::IKvnPage(PageAt(0)).Delete();
    if (PagesOf(s).Get_Count() != 0)
        GTEST_SKIP() << "the program keeps a document's last page";
    TPanelGeneration g(Env());
    EXPECT_EQ(CopySLDPages(g, s, p, 1), 0);
    EXPECT_EQ(Documents(), before);
    EXPECT_EQ(PagesOf(p).Get_Count(), 2);
}

// A copy the program refuses stops the copy: no page of the project is removed.
TEST_F(SingleLineInProgram, ARefusedCopyRemovesNothing)
{
    NewProject("Refused.PRO", 2);
    const auto p = Active();
    Mark(0, "project 1");
    Mark(1, "project 2");
    const int before = Documents();
    const auto s = DiagramDocument(2, "Refused diagram.PRO");
    TPanelGeneration g(Env());
    EXPECT_THROW(CopySLDPages(g, s, p, 7), EOleException);
    EXPECT_EQ(Documents(), before);
    EXPECT_EQ(safe::IKvnDocument(Active()).Get_Handle(), safe::IKvnDocument(p).Get_Handle());
    ASSERT_EQ(PagesOf(p).Get_Count(), 2);
    EXPECT_TRUE(MarksOf(0).contains("project 1"));
    EXPECT_TRUE(MarksOf(1).contains("project 2"));
}

// The program folder's Kelsing.so draws the tree; its pages land at the front of the project.
TEST_F(SingleLineInProgram, TheLibraryDrawsTheTreeIntoTheProject)
{
    NewProject("Generated.PRO", 2);
    Mark(0, "layout");
    const auto p = Active();
    const QString symbols = mrltest::SourceDir() + "/data/Symbols/";
    Lookup.Kelsing = {{"A1", symbols + "SLD_QF.SYM"}, {"A2", symbols + "SLD_FUSE.SYM§x"}};
    AddModule(0, "A1", "-Q1");
    AddModule(1, "A2", "-F2");
    AddModule(1, "A3", "-F3");
    const int before = Documents();
    TPanelGeneration g(Env());
    g.LayoutPageIndex = 0;
    EXPECT_EQ(
        GenerateSLD(g, 1, qEnvironmentVariable("MRL_PROGRAM_DIR") + "/Kelsing.so", "SLDDummy"), 1);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join('|').toStdString();
    EXPECT_EQ(Documents(), before);
    EXPECT_EQ(safe::IKvnDocument(Active()).Get_Handle(), safe::IKvnDocument(p).Get_Handle());
    // One page at the front, which the diagram page replaced; no empty page beside it.
    QStringList titles = Titles();
    ASSERT_EQ(titles.size(), 3) << titles.join('|').toStdString();
    EXPECT_EQ(titles[0], "SLD");
    EXPECT_TRUE(MarksOf(1).contains("layout"));
    const safe::IKvnPageReference ref(safe::IKvnPage(PageAt(0)).Get_PageReference());
    EXPECT_FALSE(safe::IKvnBasePageRef(ref.Get_XRef()).Get_Active());
    EXPECT_FALSE(safe::IKvnBasePageRef(ref.Get_YRef()).Get_Active());
    EXPECT_GT(safe::IKvnSymbols(safe::IKvnPage(PageAt(0)).Get_Symbols()).Get_Count(), 2);
    // The generation puts it behind the project's pages.
    g.MoveFrontPagesLast(1);
    titles = Titles();
    EXPECT_EQ(titles.value(2), "SLD") << titles.join('|').toStdString();
    EXPECT_TRUE(MarksOf(0).contains("layout"));

    // A root alone draws nothing.
    Project.Tree.Reset("power.bmp");
    EXPECT_EQ(
        GenerateSLD(g, 1, qEnvironmentVariable("MRL_PROGRAM_DIR") + "/Kelsing.so", "SLDDummy"), 0);
    EXPECT_EQ(Titles(), titles);
}

// Without an "SLD" page and without a diagram drawn, the page made for it goes again; the paper
// passed is still the layout page's, though the made page stood before it.
TEST_F(SingleLineInProgram, APageMadeForNoDiagramGoesAgain)
{
    NewProject("Nothing.PRO", 2);
    safe::IKvnPageSetup(safe::IKvnPage(PageAt(0)).Get_PageSetup()).Set_SizeName("A3");
    safe::IKvnPageSetup(safe::IKvnPage(PageAt(1)).Get_PageSetup()).Set_SizeName("A4");
    AddModule(0, "A1", "-Q1");
    const QString record = Path("nothing.txt");
    qputenv("PANEL_SLD_PROBE_OUT", record.toLocal8Bit());
    TPanelGeneration g(Env());
    g.LayoutPageIndex = 1;
    EXPECT_EQ(GenerateSLD(g, 1, QCoreApplication::applicationDirPath() + "/panel_sld_probe.so",
                          "ProbeDummy"),
              0);
    qunsetenv("PANEL_SLD_PROBE_OUT");
    EXPECT_EQ(PagesOf(Active()).Get_Count(), 2) << Titles().join('|').toStdString();
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split('\n').value(17), "A4");
}

// A library that leaves no new document: the project is neither copied into itself nor closed;
// the user is told. Its call shows the lists and numbers as they are passed.
TEST_F(SingleLineInProgram, NoNewDocumentLeavesTheProjectAlone)
{
    NewProject("Probe.PRO", 3);
    for (int i = 0; i < 3; ++i)
        Mark(i, QStringLiteral("project %1").arg(i + 1));
    safe::IKvnFigure(KvnPtr<IKvnFigure>(PageAt(2))).Set_Title("SLD");
    const auto p = Active();
    Lookup.Kelsing = {{"A1", "missing.SYM§ 2"}};
    AddModule(0, "A1", "=P1!$#!$-Q1");
    AddModule(1, "A2", "-F, 2");
    Project.Tree.Item(2).FPhasesSetup = "1*L1";
    Options.SLDSymbolFunctionVisible = true;
    Options.SLDSymbolFunctionSetLast = false;
    Options.SLDTextToUse = 2;
    // A mechanical symbol that loads: the layout's names are taken, cut behind the separator.
    TGenerationEnv env = Env();
    env.SymbolFolder = mrltest::SourceDir() + "/data/Symbols/";
    const QString record = Path("probe.txt");
    qputenv("PANEL_SLD_PROBE_OUT", record.toLocal8Bit());
    const int before = Documents();
    TPanelGeneration g(env);
    g.LayoutPageIndex = 0;
    EXPECT_EQ(GenerateSLD(g, 2, QCoreApplication::applicationDirPath() + "/panel_sld_probe.so",
                          "ProbeDummy"),
              0);
    qunsetenv("PANEL_SLD_PROBE_OUT");
    EXPECT_EQ(Shown, QStringList{paneltest::KitText(TextSLDNoDocument)});
    EXPECT_EQ(Documents(), before);
    EXPECT_EQ(safe::IKvnDocument(Active()).Get_Handle(), safe::IKvnDocument(p).Get_Handle());
    ASSERT_EQ(PagesOf(p).Get_Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(MarksOf(i).contains(QStringLiteral("project %1").arg(i + 1))) << i;

    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(f.readAll()).split('\n');
    ASSERT_GE(args.size(), 18);
    EXPECT_EQ(args[0], "1");
    EXPECT_EQ(args[1], "0:1,1:2");
    // The "§" part goes with the dummy; the name is cut behind the separator; an entry with a
    // blank or comma is quoted; no "**" gives no phases.
    EXPECT_EQ(args[2], "0:Tavle:,\"1:Breaker A1:ProbeDummy§ 2###Q1###-1###-1###-1###Circuit "
                       "A1###L1,L2,L3,N\",\"2:Breaker A2:ProbeDummy###-F, 2###-1###-1###-1###"
                       "Circuit A2###\"");
    TPageBox box;
    App.GetPageBox(2, box.Left, box.Bottom, box.Right, box.Top);
    const int h = safe::IKvnPageSetup(safe::IKvnPage(PageAt(2)).Get_PageSetup()).Get_Height();
    const int x0 = 7500 + box.Left, d = 10000 + h - box.Top;
    const QStringList numbers{QString::number(x0),
                              QString::number(h - d),
                              "30000",
                              "7500",
                              QString::number(box.Right - x0),
                              QString::number(box.Top - d),
                              "1",
                              "0",
                              "1",
                              "0",
                              "0",
                              "2"};
    EXPECT_EQ(args.mid(3, 12), numbers);
    const String size =
        safe::IKvnPageSetup(safe::IKvnPage(PageAt(0)).Get_PageSetup()).Get_SizeName();
    EXPECT_EQ(args.mid(15, 3), (QStringList{"!$#!$", "L1,L2,L3,N", size}));
}

} // namespace
