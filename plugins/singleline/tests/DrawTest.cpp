// The drawing runs against the real program in process, read back through its object model.
#include "plugins/singleline/core/SLDDraw.h"
#include "plugins/singleline/core/SLDKvnHost.h"
#include "plugins/singleline/core/tests/SLDFixtures.h"

#include "libraries/automation/abi/AllSafe.h"

#include "automation/AutomationServices.h"
#include "plugins/singleline/tests/SLDProgram.h"

namespace {

using namespace sld;
using namespace kvn;

class TKeptMessages : public ISLDReporter {
public:
    QStringList Messages;
    void ShowMessage(const String& text) override { Messages << text; }
};

String SymbolPath(const char* file)
{
    return mrltest::SourceDir() + QStringLiteral("/data/Symbols/") + QString::fromUtf8(file);
}

TDiagramSymbols Symbol(const String& file, int page, int x, int y, const String& id = {},
                       const String& name = {})
{
    TDiagramSymbols s;
    s.SymbolFile = file;
    s.SymbolPage = page;
    s.SymbolPos = {x, y, 0};
    s.SymbolID = id;
    s.SymbolName = name;
    return s;
}

struct DrawTest : sldtest::TProgramFixture {
    KvnPtr<IKvnApplication> Application;
    TKeptMessages Reporter;
    std::unique_ptr<TSLDModel> Model;
    std::unique_ptr<TKvnDrawHost> Host;

    void SetUp() override
    {
        TProgramFixture::SetUp();
        Application = AutomationApplication();
        Model = std::make_unique<TSLDModel>(
            [](Word id) { return sldtest::KelsingTexts().GetLanguageText(id); }, &Reporter);
        Model->PageWidth = 400000;
        Host = std::make_unique<TKvnDrawHost>(Application.Get());
    }
    void TearDown() override
    {
        Host.reset();
        Application = {};
        TProgramFixture::TearDown();
    }
    safe::IKvnPage Page(int i) const { return Host->Page(i); }
    String Title(int i) const
    {
        return safe::IKvnFigure(KvnPtr<IKvnFigure>(Host->Page(i))).Get_Title();
    }
    safe::IKvnSymbols Symbols(int i) const { return Page(i).Get_Symbols(); }
    safe::IKvnLines Lines(int i) const
    {
        return safe::IKvnFigure(KvnPtr<IKvnFigure>(Host->Page(i))).Get_Lines();
    }
    // The placed symbol of that name on the page.
    safe::IKvnSymbol Named(int page, const String& name) const
    {
        const safe::IKvnSymbols symbols = Symbols(page);
        for (int i = 0; i < symbols.Get_Count(); ++i) {
            const safe::IKvnSymbol s(symbols.Get_Item(i));
            // The symbol's name reads with its location; the name text alone is compared.
            if (safe::IKvnText(safe::IKvnSymbolTexts(s.Get_SymbolTexts()).Get_NameText())
                    .Get_Text() == name)
                return s;
        }
        ADD_FAILURE() << "no symbol " << name.toStdString();
        return {};
    }
    static safe::IKvnText NameText(const safe::IKvnSymbol& s)
    {
        return KvnPtr<IKvnText>(safe::IKvnSymbolTexts(s.Get_SymbolTexts()).Get_NameText());
    }
    static safe::IKvnText FunctionText(const safe::IKvnSymbol& s)
    {
        return safe::IKvnSymbolTexts(s.Get_SymbolTexts()).Get_FunctionText();
    }
};

TEST_F(DrawTest, PagesOfASplitChainShareTheirNumberAndFillAFreshDocument)
{
    NewProject("sld.PRO");
    ASSERT_EQ(Host->PageCount(), 1);
    const String fuse = SymbolPath("IEC_FUSE.SYM");
    Model->DiagramSymbols = {Symbol(fuse, 0, 50000, 100000), Symbol(fuse, 1, 60000, 100000),
                             Symbol(fuse, 2, 70000, 100000)};
    // Page 0 runs on into page 1 at the right border; page 1 ends inside.
    Model->DiagramLines = {TSLDModel::MakeDiagramLine(50000, 150000, 400000, 150000, 1, 0),
                           TSLDModel::MakeDiagramLine(20000, 150000, 90000, 150000, 0, 1),
                           TSLDModel::MakeDiagramLine(20000, 150000, 90000, 150000, 0, 2)};
    TSLDDrawer drawer(*Model, *Host);
    TSLDDrawOptions options;
    ASSERT_TRUE(drawer.DrawDiagram(options));
    ASSERT_EQ(Host->PageCount(), 3);
    EXPECT_EQ(Title(0), QStringLiteral("Split #1"));
    EXPECT_EQ(Title(1), QStringLiteral("Split #1"));
    EXPECT_EQ(Title(2), QStringLiteral("Split #2"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Symbols(i).Get_Count(), 1) << i;
        ASSERT_EQ(Lines(i).Get_Count(), 1) << i;
        const safe::IKvnLine line(Lines(i).Get_Item(0));
        EXPECT_TRUE(line.Get_Electrical());
        EXPECT_EQ(line.Get_PenColor(), i == 0 ? 1 : 0);
        EXPECT_EQ(line.Get_LineStyle(), i == 0 ? 2 : 0);
    }
    EXPECT_EQ(Page(1).Get_PageFunction(), 0);
    EXPECT_TRUE(Reporter.Messages.isEmpty()) << Reporter.Messages.join(u'|').toStdString();
}

// The walk names its root cabinet "Cabinet", the word the title starts with: it is said once.
TEST_F(DrawTest, ACabinetPageIsTitledByTheCabinetWithTheWordOnce)
{
    NewProject("sld.PRO");
    const String fuse = SymbolPath("IEC_FUSE.SYM");
    TSymbolData root;
    root.DataCaption = QStringLiteral("Cabinet");
    Model->SymbolData = {root};
    TCabinets named, worded;
    named.CabiName = QStringLiteral("+A2");
    named.CabiOnPage = 1;
    worded.CabiName = QStringLiteral("Cabinet 3");
    worded.CabiOnPage = 2;
    Model->Cabinets = {named, worded};
    Model->DiagramSymbols = {Symbol(fuse, 0, 50000, 100000), Symbol(fuse, 1, 60000, 100000),
                             Symbol(fuse, 2, 70000, 100000)};
    TSLDDrawer drawer(*Model, *Host);
    ASSERT_TRUE(drawer.DrawDiagram({}));
    ASSERT_EQ(Host->PageCount(), 3);
    EXPECT_EQ(Title(0), QStringLiteral("Cabinet"));
    EXPECT_EQ(Title(1), QStringLiteral("Cabinet +A2"));
    EXPECT_EQ(Title(2), QStringLiteral("Cabinet 3"));
}

TEST_F(DrawTest, AMissingSymbolEndsTheDialogRunButIsSkippedInTheExport)
{
    NewProject("sld.PRO");
    const String fuse = SymbolPath("IEC_FUSE.SYM");
    Model->DiagramSymbols = {Symbol(fuse, 0, 50000, 100000, {}, QStringLiteral("-F1")),
                             Symbol(QStringLiteral("NOSUCH.SYM"), 0, 80000, 100000),
                             Symbol(fuse, 0, 110000, 100000, {}, QStringLiteral("-F2"))};
    Model->DiagramLines = {TSLDModel::MakeDiagramLine(20000, 150000, 90000, 150000, 0, 0)};
    {
        TSLDDrawer drawer(*Model, *Host);
        EXPECT_FALSE(drawer.DrawDiagram({}));
        EXPECT_EQ(Symbols(0).Get_Count(), 1);
        EXPECT_EQ(Lines(0).Get_Count(), 0);
        EXPECT_EQ(Reporter.Messages,
                  QStringList{QStringLiteral("APPLICATION ERROR: Can't find Symbol: NOSUCH.SYM")});
    }
    Reporter.Messages.clear();
    Model->InAutomation = true;
    const int32_t project = safe::IKvnDocument(Host->Document()).Get_Handle();
    TSLDDrawer drawer(*Model, *Host);
    TSLDExportDraw exportDraw;
    exportDraw.InSignalName = QStringLiteral("L1,L2,L3,N");
    drawer.DrawDiagramForExport({}, exportDraw, QStringLiteral("SL-Diagram"),
                                QStringLiteral("SLD-"), QStringLiteral("Cabinet (No name)"));
    // A new document, named by default without a cabinet.
    const safe::IKvnDocument diagram(Host->Document());
    EXPECT_NE(diagram.Get_Handle(), project);
    EXPECT_TRUE(diagram.Get_FileName().contains(QStringLiteral("SL-Diagram")))
        << diagram.Get_FileName().toStdString();
    // Two fuses and the feed signal; the missing file is listed once.
    EXPECT_EQ(Symbols(0).Get_Count(), 3);
    EXPECT_EQ(Lines(0).Get_Count(), 1);
    EXPECT_EQ(Reporter.Messages, QStringList{QStringLiteral("Can't find Sym: NOSUCH.SYM")});
    EXPECT_TRUE(Named(0, QStringLiteral("L1,L2,L3,N")));
}

TEST_F(DrawTest, ExportTextsNamesLocationsAndTheCommonFunctionRow)
{
    NewProject("sld.PRO");
    const String fuse = SymbolPath("IEC_FUSE.SYM");
    const auto data = [](int id, const char* caption, const char* besk) {
        TSymbolData d;
        d.DataID = id;
        d.DataCaption = QString::fromUtf8(caption);
        d.DataTypeNr = QStringLiteral("T%1").arg(id);
        d.DataEAN = QStringLiteral("A%1").arg(id);
        d.DataBesk = QString::fromUtf8(besk);
        return d;
    };
    Model->SymbolData = {data(1, "+A1-Q1-2", "main"), data(2, "Q2", "left"),
                         data(3, "+B!$#!$-F3", "right")};
    Model->ConnSimple = {{1, 2}, {1, 3}};
    Model->BuildTreeFromEdges();
    Model->DiagramSymbols = {
        Symbol(fuse, 0, 100000, 200000, QStringLiteral("1"), QStringLiteral("-Q1")),
        Symbol(fuse, 0, 60000, 120000, QStringLiteral("2"), QStringLiteral("-Q2")),
        Symbol(fuse, 0, 140000, 90000, QStringLiteral("3"), QStringLiteral("-F3"))};
    TSLDDrawer drawer(*Model, *Host);
    TSLDDrawOptions options;
    options.FunctionMode = 2;
    TSLDExportDraw exportDraw;
    exportDraw.Separator = QStringLiteral("!$#!$");
    drawer.DrawDiagramForExport(options, exportDraw, QStringLiteral("SL-Diagram"),
                                QStringLiteral("SLD-"), QStringLiteral("Cabinet (No name)"));
    // Caption with two "-": location before the last one; fewer: the laid-out name; with the
    // separator: the part before it.
    const safe::IKvnSymbol q1 = Named(0, QStringLiteral("-2"));
    const safe::IKvnSymbol q2 = Named(0, QStringLiteral("-Q2"));
    const safe::IKvnSymbol f3 = Named(0, QStringLiteral("-F3"));
    ASSERT_TRUE(q1 && q2 && f3);
    const auto location = [](const safe::IKvnSymbol& s) {
        return safe::IKvnNameText(safe::IKvnSymbolTexts(s.Get_SymbolTexts()).Get_NameText())
            .Get_LocationID();
    };
    EXPECT_EQ(location(q1), QStringLiteral("+A1-Q1"));
    EXPECT_EQ(location(q2), QString());
    EXPECT_EQ(location(f3), QStringLiteral("+B"));
    EXPECT_EQ(
        safe::IKvnText(safe::IKvnSymbolTexts(q2.Get_SymbolTexts()).Get_ArticleText()).Get_Text(),
        QStringLiteral("A2"));
    // Only the last symbols show their function text, all on the lowest anchor's row.
    EXPECT_FALSE(FunctionText(q1).Get_Visible());
    ASSERT_TRUE(FunctionText(q2).Get_Visible());
    ASSERT_TRUE(FunctionText(f3).Get_Visible());
    TKvnRect box{0, 0, 0, 0};
    f3.GetRect(0, box);
    const int lowest = box.Bottom - 3 * exportDraw.Grid;
    EXPECT_EQ(FunctionText(q2).Get_Position().Y, lowest);
    EXPECT_EQ(FunctionText(f3).Get_Position().Y, lowest);
    EXPECT_EQ(FunctionText(f3).Get_Text(), QStringLiteral("right"));
    EXPECT_EQ(FunctionText(f3).Get_Alignment(), 1);
}

TEST_F(DrawTest, CaptionsSplitIntoLocationAndName)
{
    struct TCase {
        const char *Caption, *Separator;
        bool Split;
        const char *Location, *Name;
    } cases[] = {{"+A1-Q1-2", "", true, "+A1-Q1", "-2"},
                 {"Q1", "", false, "", ""},
                 {"-Q1", "", false, "", ""},
                 {"+A1!$#!$-Q1-2", "!$#!$", true, "+A1", "-Q1-2"},
                 {"A-B-C-D", "!$#!$", true, "A-B-C", "-D"}};
    for (const TCase& c : cases) {
        String location, name;
        EXPECT_EQ(TSLDDrawer::SplitCaption(QString::fromUtf8(c.Caption),
                                           QString::fromUtf8(c.Separator), location, name),
                  c.Split)
            << c.Caption;
        if (c.Split) {
            EXPECT_EQ(location, QString::fromUtf8(c.Location)) << c.Caption;
            EXPECT_EQ(name, QString::fromUtf8(c.Name)) << c.Caption;
        }
    }
}

// The dialog run: names and types from the lists, mode 3 takes a last symbol's text from its
// parents, the phase marker when asked, a signal's name upright and with its reference.
TEST_F(DrawTest, DialogRunTexts)
{
    NewProject("sld.PRO");
    const auto data = [](int id, const char* caption, const char* besk, const char* phase) {
        TSymbolData d;
        d.DataID = id;
        d.DataCaption = QString::fromUtf8(caption);
        d.DataTypeNr = QStringLiteral("T%1").arg(id);
        d.DataBesk = QString::fromUtf8(besk);
        d.Phase = QString::fromUtf8(phase);
        return d;
    };
    Model->SymbolData = {data(1, "-Q1", "Feeder", ""), data(2, "-F2", "", "L1,L2")};
    Model->ConnSimple = {{1, 2}};
    Model->BuildTreeFromEdges();
    const String qf = SymbolPath("SLD_QF.SYM");
    Model->DiagramSymbols = {
        Symbol(qf, 0, 100000, 200000, QStringLiteral("1"), QStringLiteral("-Q1")),
        Symbol(SymbolPath("SLD_FUSE.SYM"), 0, 100000, 150000, QStringLiteral("2"),
               QStringLiteral("-F2")),
        Symbol(QStringLiteral("SGSIGNAL"), 0, 150000, 150000, QString(), QStringLiteral("L9"))};
    TSLDDrawer drawer(*Model, *Host);
    TSLDDrawOptions options;
    options.FunctionMode = 3;
    options.ShowPhase = true;
    options.TypeVisible = false;
    ASSERT_TRUE(drawer.DrawDiagram(options)) << Reporter.Messages.join(u'|').toStdString();
    const safe::IKvnSymbol q1 = Named(0, QStringLiteral("-Q1"));
    const safe::IKvnSymbol f2 = Named(0, QStringLiteral("-F2"));
    const safe::IKvnSymbol signal = Named(0, QStringLiteral("L9"));
    ASSERT_TRUE(q1 && f2 && signal);
    const safe::IKvnText type(safe::IKvnSymbolTexts(f2.Get_SymbolTexts()).Get_TypeText());
    EXPECT_EQ(type.Get_Text(), QStringLiteral("T2"));
    EXPECT_FALSE(type.Get_Visible());
    EXPECT_FALSE(FunctionText(q1).Get_Visible());
    ASSERT_TRUE(FunctionText(f2).Get_Visible());
    EXPECT_EQ(FunctionText(f2).Get_Text(), QStringLiteral("Feeder"));
    EXPECT_TRUE(Named(0, QStringLiteral("L1,L2")));
    EXPECT_TRUE(signal.Get_WithReference());
    EXPECT_EQ(safe::IKvnText(safe::IKvnSymbolTexts(signal.Get_SymbolTexts()).Get_NameText())
                  .Get_Direction(),
              900);
}

// The marker needs its symbol file; a symbol without connections gets none and a warning.
// The marker ships beside the program: a symbol folder of the user's without it still finds it
// there.
TEST_F(DrawTest, ThePhaseMarkerIsFoundBesideTheProgram)
{
    const safe::IKvnApplicationPreferences preferences(
        safe::IKvnApplication(AutomationApplication()).Get_Preferences());
    preferences.Set_LibraryFolder(1, mrltest::SourceDir() + QStringLiteral("/data/Symbols/"));
    NewProject("folder.PRO");
    TSLDDrawer drawer(*Model, *Host);
    std::unique_ptr<ISLDDrawnSymbol> fuse =
        Host->PlaceSymbol(0, SymbolPath("IEC_FUSE.SYM"), {50000, 50000, 0});
    ASSERT_TRUE(fuse);
    drawer.AddPhaseText(0, *fuse, QStringLiteral("L1"), 5000);
    EXPECT_TRUE(Reporter.Messages.isEmpty()) << Reporter.Messages.join(u'|').toStdString();
    EXPECT_TRUE(Named(0, QStringLiteral("L1")));
}

TEST_F(DrawTest, PhaseMarkers)
{
    NewProject("sld.PRO");
    TSLDDrawer drawer(*Model, *Host);
    std::unique_ptr<ISLDDrawnSymbol> fuse =
        Host->PlaceSymbol(0, SymbolPath("IEC_FUSE.SYM"), {50000, 50000, 0});
    ASSERT_TRUE(fuse);
    ASSERT_GE(fuse->ConnectionCount(), 1);
    drawer.AddPhaseText(0, *fuse, QStringLiteral("L1,L2,L3"), 5000);
    ASSERT_EQ(Symbols(0).Get_Count(), 2) << Reporter.Messages.join(u'|').toStdString();
    const safe::IKvnSymbol marker = Named(0, QStringLiteral("L1,L2,L3"));
    ASSERT_TRUE(marker);
    EXPECT_EQ(FunctionText(marker).Get_Text(), QStringLiteral("3"));
    EXPECT_EQ(marker.Get_SymbolType1(), 14);
    EXPECT_EQ(safe::IKvnStatusPoint(KvnPtr<IKvnStatusPoint>(marker.Ptr())).Get_Position().Y,
              fuse->ConnectionPosition(0).Y + 5000);

    Reporter.Messages.clear();
    std::unique_ptr<ISLDDrawnSymbol> header =
        Host->PlaceSymbol(0, SymbolPath("TITLE_A3.SYM"), {0, 0, 0});
    ASSERT_TRUE(header);
    ASSERT_EQ(header->ConnectionCount(), 0);
    header->SetName(QStringLiteral("-H1"));
    drawer.AddPhaseText(0, *header, QStringLiteral("L1"), 5000);
    EXPECT_TRUE(Reporter.Messages.isEmpty());
    EXPECT_TRUE(Model->WarningsText.contains(
        QStringLiteral("SymbolName=-H1 has no connection for its phase marker...")))
        << Model->WarningsText.toStdString();
}

// A marker shows its phase as it reads: a potential's name such as "+24V" is no designation, so
// the project gains no location or function from it.
TEST_F(DrawTest, PhaseMarkersAddNoDesignationsToTheProject)
{
    NewProject("sld.PRO");
    const safe::IKvnReferenceDesignations designations(
        safe::IKvnDrawing(
            safe::IKvnDocument(safe::IKvnApplication(Application).Get_ActiveDocument())
                .Get_Drawing())
            .Get_ReferenceDesignations());
    const int locations = designations.Get_LocationCount();
    const int functions = designations.Get_FunctionCount();
    TSLDDrawer drawer(*Model, *Host);
    std::unique_ptr<ISLDDrawnSymbol> fuse =
        Host->PlaceSymbol(0, SymbolPath("IEC_FUSE.SYM"), {50000, 50000, 0});
    ASSERT_TRUE(fuse);
    for (const char* phase : {"+24V", "0V", "L1,N", "=A+B"})
        drawer.AddPhaseText(0, *fuse, QString::fromLatin1(phase), 5000);
    EXPECT_EQ(designations.Get_LocationCount(), locations);
    EXPECT_EQ(designations.Get_FunctionCount(), functions);
    for (const char* phase : {"+24V", "0V", "L1,N", "=A+B"})
        EXPECT_TRUE(Named(0, QString::fromLatin1(phase))) << phase;
}

// Markers of neighbouring columns are as long as their potentials' names: each keeps clear of
// the markers before it, on its own page only.
TEST_F(DrawTest, NeighbouringPhaseMarkersDoNotOverlap)
{
    NewProject("sld.PRO");
    TSLDDrawer drawer(*Model, *Host);
    const char* phases[] = {"+24V,0V", "L1,L2,L3", "L1,N", "PE"};
    int x = 50000;
    for (const char* phase : phases) {
        std::unique_ptr<ISLDDrawnSymbol> fuse =
            Host->PlaceSymbol(0, SymbolPath("IEC_FUSE.SYM"), {x, 100000, 0});
        ASSERT_TRUE(fuse);
        drawer.AddPhaseText(0, *fuse, QString::fromLatin1(phase), 2500);
        x += 7500;
    }
    std::vector<TKvnRect> boxes;
    for (const char* phase : phases) {
        TKvnRect r{0, 0, 0, 0};
        NameText(Named(0, QString::fromLatin1(phase))).GetTextRect(1, r);
        boxes.push_back(r);
    }
    const auto overlap = [](const TKvnRect& a, const TKvnRect& b) {
        const auto lo = [](int p, int q) { return std::min(p, q); };
        const auto hi = [](int p, int q) { return std::max(p, q); };
        return lo(a.Left, a.Right) < hi(b.Left, b.Right) &&
               lo(b.Left, b.Right) < hi(a.Left, a.Right) &&
               lo(a.Top, a.Bottom) < hi(b.Top, b.Bottom) &&
               lo(b.Top, b.Bottom) < hi(a.Top, a.Bottom);
    };
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(overlap(boxes[i], boxes[j])) << phases[i] << " over " << phases[j];
}

// The dialog run sets each symbol's state from its list entry (a state the symbol lacks, or no
// number, leaves the placed state); with "one at a time" it stops after every symbol and line,
// the export never does.
TEST_F(DrawTest, DialogRunStatesAndOneAtATime)
{
    NewProject("sld.PRO");
    const String jumper = mrltest::SourceDir() + QStringLiteral("/data/CW_JUMPER.SYM");
    std::unique_ptr<ISLDDrawnSymbol> probe = Host->PlaceSymbol(0, jumper, {0, 0, 0});
    ASSERT_TRUE(probe);
    const int placed =
        safe::IKvnStatusPoint(KvnPtr<IKvnStatusPoint>(Named(0, QString()).Ptr())).Get_State();
    probe.reset();
    NewProject("states.PRO");
    const struct {
        const char* State;
        int Expected;
    } cases[] = {{"3", 3}, {"5", 5}, {"", placed}, {"9", placed}, {"x", placed}};
    Model->DiagramSymbols.clear();
    int x = 50000;
    for (const auto& c : cases) {
        TDiagramSymbols s = Symbol(jumper, 0, x, 100000, {}, QStringLiteral("-X%1").arg(x));
        s.SymbolState = QString::fromUtf8(c.State);
        Model->DiagramSymbols.push_back(s);
        x += 30000;
    }
    Model->DiagramLines = {TSLDModel::MakeDiagramLine(20000, 150000, 90000, 150000, 0, 0),
                           TSLDModel::MakeDiagramLine(20000, 160000, 90000, 160000, 0, 0)};
    TSLDDrawOptions options;
    options.OneAtATime = true;
    {
        TSLDDrawer drawer(*Model, *Host);
        ASSERT_TRUE(drawer.DrawDiagram(options)) << Reporter.Messages.join(u'|').toStdString();
    }
    x = 50000;
    for (const auto& c : cases) {
        const safe::IKvnSymbol s = Named(0, QStringLiteral("-X%1").arg(x));
        ASSERT_TRUE(s) << c.State;
        EXPECT_EQ(safe::IKvnStatusPoint(KvnPtr<IKvnStatusPoint>(s.Ptr())).Get_State(), c.Expected)
            << c.State;
        x += 30000;
    }
    const String stop = QStringLiteral("User requested a stop after each drawn symbol");
    EXPECT_EQ(Reporter.Messages, QStringList(int(std::size(cases)) + 2, stop));

    Reporter.Messages.clear();
    Model->InAutomation = true;
    TSLDDrawer drawer(*Model, *Host);
    drawer.DrawDiagramForExport(options, {}, QStringLiteral("SL-Diagram"), QStringLiteral("SLD-"),
                                QStringLiteral("Cabinet (No name)"));
    EXPECT_FALSE(Reporter.Messages.contains(stop)) << Reporter.Messages.join(u'|').toStdString();
    EXPECT_EQ(Symbols(0).Get_Count(), int(std::size(cases)) + 1);
}

} // namespace
