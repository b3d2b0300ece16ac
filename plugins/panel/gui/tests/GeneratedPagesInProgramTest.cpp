// The component-function list, the project data, the CE labels and the heat table drawn into a
// project of the real program in process; the check of the program folder's single-line
// library.

#include "plugins/panel/core/GeneratedPages.h"
#include "plugins/panel/core/PanelPages.h"
#include "plugins/panel/core/SLDLibrary.h"
#include "plugins/panel/core/tests/PanelTestSupport.h"
#include "plugins/panel/gui/tests/FolderHost.h"

#include "automation/AutomationServices.h"
#include "main/automation/oldapp/tests/OldAppFixture.h"

#include <QMultiMap>

using namespace panel;
using namespace kvn;

namespace {

// Gives the lookup one known key. "E1" answers IP54 whatever field is asked for, and other keys
// fall back to the caller's default, so one run of labels can show both a found value and a
// missing one.
struct TLookup final : IModuleLookup {
    String FieldValue(const String& key, const String&, const String& def) override
    {
        return key == "E1" ? QStringLiteral("IP54") : def;
    }
};

// Holds what a generation run works on. Env() hands out pointers to Options, Project and Lookup,
// so a test fills these members and the drawing functions read them from there. The tests create
// their project first, because the page helpers act on the active document.
struct GeneratedPagesInProgram : oldapptest::OldAppFixture {
    TConfigOption Options;
    TPanelProject Project;
    TLookup Lookup;
    QStringList Shown;
    // The label type is kept together with the handle of the document it was added to. PlaceLabel
    // compares that handle before it uses the type again.
    KvnPtr<IKvnLibType> LabelType;
    std::int32_t LabelDoc = 0;

    void SetUp() override
    {
        OldAppFixture::SetUp();
        Options.Field(TFieldRole::IP) = "IP";
        // The tree needs its root before AddModules runs, which hangs the modules under node 0.
        Project.Tree.Reset("power.bmp");
    }
    KvnPtr<IKvnDocument> Active()
    {
        // Asked anew on each call, so the helpers follow whichever project is open now and no
        // pointer to a closed one is kept.
        return safe::IKvnApplication(AutomationApplication()).Get_ActiveDocument();
    }
    safe::IKvnDrawing Drawing()
    {
        return safe::IKvnDrawing(safe::IKvnDocument(Active()).Get_Drawing());
    }
    safe::IKvnPages Pages() { return safe::IKvnPages(Drawing().Get_Pages()); }
    KvnPtr<IKvnPage> PageAt(int i) { return Pages().Get_Item(i); }
    QString Title(int i) { return safe::IKvnFigure(KvnPtr<IKvnFigure>(PageAt(i))).Get_Title(); }
    // The page's texts by their Y, top down.
    QMultiMap<int, QString> TextsOf(int page)
    {
        // QMultiMap walks its keys upwards, so the Y is negated to get the highest text first. A
        // text at Y 5000 lies under key -5000, which is why the tests look rows up with a minus
        // sign.
        QMultiMap<int, QString> all;
        const safe::IKvnTexts texts(safe::IKvnFigure(KvnPtr<IKvnFigure>(PageAt(page))).Get_Texts());
        for (int i = 0; i < texts.Get_Count(); ++i) {
            const safe::IKvnText t(texts.Get_Item(i));
            int x = 0, y = 0, z = 0;
            t.GetXYZ(x, y, z);
            // Column and content go into one string, so a single comparison checks both: "-Q3"
            // drawn at X 1200 reads "1200:-Q3".
            all.insert(-y, QStringLiteral("%1:%2").arg(x).arg(t.Get_Text()));
        }
        return all;
    }
    // The environment points at the fixture's members and its message hook captures this, so a
    // TPanelGeneration made from it must not outlive the fixture. Messages end up in Shown, where
    // an empty list means that nothing was reported.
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
    // Numbers the modules from 1: the first gets handle 1, "-Q1" and "Circuit 1". A long name
    // replaces only the first module's symbol name, its function text stays.
    void AddModules(int count, const QString& longName = {})
    {
        for (int i = 0; i < count; ++i) {
            TItemData::TArgs a;
            a.Handle = i + 1;
            const int node = Project.Tree.AddChild(0, std::make_unique<TItemData>(a));
            Project.Tree.Item(node).FSymbolName =
                i == 0 && !longName.isEmpty() ? longName : QStringLiteral("-Q%1").arg(i + 1);
            Project.Tree.Item(node).FCompFunktionText = QStringLiteral("Circuit %1").arg(i + 1);
        }
    }
    // A CE label type 40000 x 20000 around its origin with the three data fields, placed on page.
    KvnPtr<IKvnSymbol> PlaceLabel(int page, const TPoint3D& at)
    {
        const safe::IKvnLibTypes types(Drawing().Get_LibTypes());
        const std::int32_t doc = safe::IKvnDocument(Active()).Get_Handle();
        // A library type belongs to the drawing it was added to. It is built once for a document
        // and reused there; another document handle leads to a new one.
        if (!LabelType || LabelDoc != doc) {
            LabelDoc = doc;
            LabelType = types.Add(QStringLiteral("CE_TEST"));
            const safe::IKvnFigure figure(LabelType.Query<IKvnFigure>());
            const auto line = safe::IKvnLines(figure.Get_Lines()).Add();
            // The corner points span 40000 by 20000 with the origin in the middle. The stacking
            // distance expected in the CELabels test rests on the half height of 10000.
            for (const auto& [x, y] : std::vector<std::pair<int, int>>{
                     {-20000, -10000}, {20000, -10000}, {20000, 10000}, {-20000, 10000}})
                safe::IKvnLine(line).AddPoint(x, y, 0);
            const safe::IKvnDatafields fields(figure.Get_Datafields());
            // Field names in any case; an other field keeps its text.
            int y = 5000;
            // The fields go down in steps of 5000, from Y 5000 to -10000, and start with the text
            // "?". The order matters: LabelsOn returns the values by field index, so "Other" is
            // the fourth value.
            for (const char* name : {"manufactor", "PanelType", "IP", "Other"}) {
                const safe::IKvnDatafield field(fields.Add(TKvnPoint3D{-15000, y, 0}, "?"));
                field.Set_FieldName(QString::fromLatin1(name));
                y -= 5000;
            }
        }
        const auto symbol =
            safe::IKvnSymbols(safe::IKvnPage(PageAt(page)).Get_Symbols()).Add(LabelType);
        safe::IKvnSymbol(symbol).SetXYZ(at.X, at.Y, at.Z);
        return symbol;
    }
    // The EANs run from E1, so only the first panel has an entry in TLookup.
    void AddPanels(int n)
    {
        for (int i = 0; i < n; ++i) {
            auto panel = std::make_unique<TMyPanel>();
            panel->FEan = QStringLiteral("E%1").arg(i + 1);
            panel->FManufactor = QStringLiteral("Maker %1").arg(i + 1);
            panel->FType = QStringLiteral("Type %1").arg(i + 1);
            Project.Panels.push_back(std::move(panel));
        }
    }
    struct TLabel {
        TPoint3D At;
        QStringList Values;
    };
    // Reads every symbol on the page without looking at its type, so a test page must hold nothing
    // but labels for the count to be right.
    std::vector<TLabel> LabelsOn(int page)
    {
        std::vector<TLabel> labels;
        const safe::IKvnSymbols symbols(safe::IKvnPage(PageAt(page)).Get_Symbols());
        for (int i = 0; i < symbols.Get_Count(); ++i) {
            const safe::IKvnSymbol s(symbols.Get_Item(i));
            TLabel l;
            s.GetXYZ(l.At.X, l.At.Y, l.At.Z);
            const safe::IKvnDatafields fields(s.Get_Datafields());
            for (int k = 0; k < fields.Get_Count(); ++k)
                l.Values << safe::IKvnDatafield(fields.Get_Item(k)).Get_Text();
            labels.push_back(l);
        }
        return labels;
    }
};

TEST_F(GeneratedPagesInProgram, ListPagesBehindTheSecondGroundPlane)
{
    NewProject("List.PRO", 4);
    TPanelGeneration g(Env());
    // With ground planes on pages 1 and 2, the list has to start at page 3, behind the later of
    // the two.
    g.GroundPlanePageIndex = 1;
    g.GroundPlanePage = PageAt(1);
    g.SecondPlanePageIndex = 2;
    g.SecondGroundPlanePage = PageAt(2);
    TPageBox box;
    App.GetPageBox(2, box.Left, box.Bottom, box.Right, box.Top);
    // The layout is computed from the page box inside the frame, so the expected positions follow
    // the program's template instead of being fixed numbers.
    box = InsideFrame(box);
    const TCompFuncListLayout layout = CompFuncListLayout(box, Options);
    ASSERT_GT(layout.RowsPerPage, 0);
    // Seven rows more than a page holds force a second list page. With 30 rows a page that is 37
    // modules, and the second page starts with "-Q31".
    const int rows = layout.RowsPerPage + 7;
    AddModules(rows, QStringLiteral("-A very long name of a module that runs far"));

    DrawCompFuncList(g);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join('|').toStdString();
    // Equal heights: the second page is copied, behind it; one more page for the rest.
    ASSERT_EQ(Pages().Get_Count(), 6);
    EXPECT_EQ(Title(3), paneltest::KitText(2000));
    EXPECT_EQ(Title(4), paneltest::KitText(2000));
    for (int page : {3, 4}) {
        const auto texts = TextsOf(page);
        // The title is fitted to the name column as every name is.
        const QStringList title = texts.values(-layout.TitleY);
        ASSERT_EQ(title.size(), 1);
        // Only the first nine characters are compared, because fitting to the column may shorten
        // the rest of the title.
        EXPECT_TRUE(title[0].startsWith(
            QStringLiteral("%1:%2").arg(layout.NameX).arg(paneltest::KitText(2000).left(9))));
        EXPECT_EQ(texts.values(-layout.HeaderY).size(), 2);
    }
    const auto first = TextsOf(3);
    const QStringList top = first.values(-layout.FirstRowY);
    ASSERT_EQ(top.size(), 2);
    // A row has two texts at the same Y. The X prefix picks the one in the name column, where the
    // overlong first name must end in dots.
    const QString shortened = top.filter(QStringLiteral("%1:").arg(layout.NameX)).value(0);
    EXPECT_TRUE(shortened.endsWith("...")) << shortened.toStdString();
    EXPECT_TRUE(top.contains(QStringLiteral("%1:Circuit 1").arg(layout.FuncX)));
    // Rows beyond the first page continue under the header of the copy.
    const auto second = TextsOf(4);
    EXPECT_TRUE(
        second.values(-layout.FirstRowY)
            .contains(QStringLiteral("%1:-Q%2").arg(layout.NameX).arg(layout.RowsPerPage + 1)));
    // One title, two column headers and seven rows of two texts: 17 in all. A row drawn twice or
    // carried over from the copied page would change the sum.
    EXPECT_EQ(second.size(), 1 + 2 + 7 * 2);
}

TEST_F(GeneratedPagesInProgram, EmptyProjectStillGetsItsListPage)
{
    NewProject("Empty.PRO", 2);
    TPanelGeneration g(Env());
    g.GroundPlanePageIndex = 0;
    g.GroundPlanePage = PageAt(0);
    DrawCompFuncList(g);
    ASSERT_EQ(Pages().Get_Count(), 3);
    // Without modules only the title and the two column headers remain. The page is still inserted
    // behind the ground plane at index 0.
    EXPECT_EQ(TextsOf(1).size(), 3);
    EXPECT_EQ(Title(1), paneltest::KitText(2000));
}

TEST_F(GeneratedPagesInProgram, ProjectDataWrittenAndAdded)
{
    NewProject("Data.PRO");
    KvnArrayValue names;
    names.Items = {"Customer", "Order"};
    Drawing().Set_ProjectAskData(QVariant::fromValue(names));
    TPanelGeneration g(Env());
    // Names match whatever their case: "customer" fills slot 0 and "ORDER" slot 1, and the project
    // keeps its own spelling. "Width" is unknown to the project, so it is appended as slot 2
    // although it comes second in the input.
    WriteProjectData(g, {{"customer", "ACME"}, {"Width", "600mm"}, {"ORDER", "17"}});
    const QVariant asked = Drawing().Get_ProjectAskData();
    EXPECT_EQ(oldapptest::Texts(asked), (QStringList{"Customer", "Order", "Width"}));
    EXPECT_EQ(Drawing().Get_ProjectUserData(0), "ACME");
    EXPECT_EQ(Drawing().Get_ProjectUserData(1), "17");
    EXPECT_EQ(Drawing().Get_ProjectUserData(2), "600mm");
}

TEST_F(GeneratedPagesInProgram, CELabels)
{
    NewProject("CE.PRO", 2);
    // The grid snap is read from the program because the label spacing includes it.
    const int snap = safe::IKvnDrawingPreferences(Drawing().Get_Preferences()).Get_GrpNormalSnap();
    TPanelGeneration g(Env());

    // Only on the last page: never found.
    PlaceLabel(1, MakePoint3D(100000, 100000, 0));
    AddPanels(2);
    PlaceCELabels(g);
    // The one label is still there and no second one was added for the two panels.
    EXPECT_EQ(LabelsOn(1).size(), 1u);
    EXPECT_EQ(Pages().Get_Count(), 2);

    // Two panels: filled and stacked around the centre.
    PlaceLabel(0, MakePoint3D(100000, 100000, 0));
    PlaceCELabels(g);
    const auto two = LabelsOn(0);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].Values, (QStringList{"Maker 1", "Type 1", "IP54", "?"}));
    // E2 is unknown to TLookup, so the default passed with the request, "-1", shows up as the
    // text. The "?" of the fourth field is left alone.
    EXPECT_EQ(two[1].Values, (QStringList{"Maker 2", "Type 2", "-1", "?"}));
    EXPECT_EQ(two[0].At.X, two[1].At.X);
    // The first label lies above the second. From centre to centre there are two half heights of
    // 10000 and twice the snap: a snap of 500 would give 21000.
    EXPECT_EQ(two[0].At.Y - two[1].At.Y, 2 * (10000 + snap));
}

TEST_F(GeneratedPagesInProgram, ManyCELabelsFillTheGrid)
{
    NewProject("Many.PRO", 2);
    TPanelGeneration g(Env());
    PlaceLabel(0, MakePoint3D(100000, 100000, 0));
    AddPanels(7);
    PlaceCELabels(g);
    // Seven fit on the page: no copy is left behind.
    EXPECT_EQ(Pages().Get_Count(), 2);
    const auto labels = LabelsOn(0);
    ASSERT_EQ(labels.size(), 7u);
    EXPECT_EQ(labels[6].Values.value(0), "Maker 7");
    // Compares each label with the one before it, which catches a position that does not advance.
    for (size_t i = 1; i < labels.size(); ++i)
        EXPECT_FALSE(labels[i].At == labels[i - 1].At) << i;
}

TEST_F(GeneratedPagesInProgram, NoPanelDeletesTheLabel)
{
    NewProject("None.PRO", 2);
    TPanelGeneration g(Env());
    PlaceLabel(0, MakePoint3D(100000, 100000, 0));
    PlaceCELabels(g);
    // With no panel to describe, the template's own label must go too, or its "?" texts would stay
    // on the page.
    EXPECT_TRUE(LabelsOn(0).empty());
}

} // namespace

namespace {

TEST_F(GeneratedPagesInProgram, PageWithRoomForNoRowIsTold)
{
    NewProject("Low.PRO", 2);
    // Lines so far apart that none fits below the header.
    Options.CompFuncListDrawYDistance = 100000;
    const int low = 1;
    TPanelGeneration g(Env());
    g.GroundPlanePageIndex = low;
    g.GroundPlanePage = PageAt(low);
    AddModules(3);
    DrawCompFuncList(g);
    // No list page may be left behind when not a single row fits; the user gets one message with
    // the page's number instead.
    EXPECT_EQ(Pages().Get_Count(), 2);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(safe::IKvnPage(PageAt(low)).Get_PageNumber()))
        << Shown[0].toStdString();
}

} // namespace

namespace {

TEST_F(GeneratedPagesInProgram, DissipationTableOverThreePagesWithItsWideColumnCut)
{
    NewProject("Heat.PRO", 2);
    TPageBox box;
    App.GetPageBox(1, box.Left, box.Bottom, box.Right, box.Top);
    box = InsideFrame(box);
    const int perPage = DissipationRowsPerPage(1000, box.Top, box.Bottom, 5000);
    ASSERT_GT(perPage, 1);
    TDissipationTable table;
    table.Rows.push_back({"Name", "Type", "Description", "W"});
    // Two full pages and five more rows need three pages. With 20 rows a page these are 45 rows,
    // split 20, 20 and 5.
    for (int i = 0; i < 2 * perPage + 5; ++i)
        table.Rows.push_back({QString("-Q%1").arg(i + 1), "B16",
                              QString("A description far too long for the page ").repeated(8),
                              "2.5"});
    table.Lines = QStringList{"a", "b", "c", "d", "e", "f"};
    TPanelGeneration g(Env());
    CreatePowerDissipationPage(g, table);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join('|').toStdString();
    // Two project pages and three table pages.
    ASSERT_EQ(Pages().Get_Count(), 4);
    QStringList types;
    for (int page = 1; page < 4; ++page) {
        const safe::IKvnSymbols symbols(safe::IKvnPage(PageAt(page)).Get_Symbols());
        // The part of the table on a page is one symbol with a library type of its own, so its
        // texts are found in the type.
        ASSERT_EQ(symbols.Get_Count(), 1) << page;
        types << safe::IKvnLibType(safe::IKvnSymbol(symbols.Get_Item(0)).Get_LibType()).Get_Name();
    }
    // The type name ends with the number of the page's first data row: 1, 21 and 41 at 20 rows a
    // page. Different names keep the three parts from sharing one type.
    EXPECT_EQ(types, (QStringList{"SymbolPowerDissipation1",
                                  QString("SymbolPowerDissipation%1").arg(perPage + 1),
                                  QString("SymbolPowerDissipation%1").arg(2 * perPage + 1)}));
    // The description texts were cut to fit, a "." behind each.
    const safe::IKvnSymbol first(
        safe::IKvnSymbols(safe::IKvnPage(PageAt(1)).Get_Symbols()).Get_Item(0));
    const safe::IKvnTexts texts(
        safe::IKvnFigure(safe::IKvnSymbol(first).Get_LibType().Query<IKvnFigure>()).Get_Texts());
    QStringList descriptions;
    for (int i = 0; i < texts.Get_Count(); ++i) {
        const QString text = safe::IKvnText(texts.Get_Item(i)).Get_Text();
        if (text.startsWith("A description"))
            descriptions << text;
    }
    // One description for each data row of the first page. The column header "Description" does
    // not start with "A description" and is not counted.
    ASSERT_EQ(descriptions.size(), perPage);
    EXPECT_TRUE(descriptions[0].endsWith('.')) << descriptions[0].toStdString();
    // Row 0 of the table is the header, so the uncut text is taken from row 1.
    EXPECT_LT(descriptions[0].size(), table.Rows[1][2].size());
}

} // namespace

namespace {

// The single-line library of the program folder, loaded by the real loader.
TEST(SLDLibrary, CheckLoadsTheProgramFoldersLibrary)
{
    QStringList said;
    const auto say = [&](const String& text) { said << text; };
    String dummy;
    EXPECT_TRUE(CheckSLDPlugin(qEnvironmentVariable("MRL_PROGRAM_DIR") + "/Kelsing.so", dummy,
                               paneltest::KitText, say));
    EXPECT_EQ(dummy, "SLDDummy");
    EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();

    mrltest::TempDir dir;
    // A missing file gives false without a message. Only a file that exists but cannot be loaded
    // is reported.
    EXPECT_FALSE(CheckSLDPlugin(dir.File("Kelsing.so"), dummy, paneltest::KitText, say));
    EXPECT_TRUE(said.isEmpty());
    dir.Write("Kelsing.so", "no library");
    EXPECT_FALSE(CheckSLDPlugin(dir.File("Kelsing.so"), dummy, paneltest::KitText, say));
    // The list is not cleared between the calls, so exactly one entry also shows that the earlier
    // calls stayed silent.
    EXPECT_EQ(said, QStringList{paneltest::KitText(337)});
}

} // namespace
