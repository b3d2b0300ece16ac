// "Generate project" on the real program in process: template and symbols written by the
// program's writer, the generated project saved by the program and read back by its reader.

#include "plugins/panel/core/PanelGeneration.h"
#include "plugins/panel/core/PanelLineDrawing.h"
#include "plugins/panel/core/PanelPages.h"
#include "plugins/panel/core/tests/PanelTestSupport.h"
#include "plugins/panel/gui/ExportPage.h"
#include "plugins/panel/gui/FormTessaro.h"
#include "plugins/panel/gui/PanelDialogs.h"
#include "plugins/panel/gui/tests/FolderHost.h"

#include "automation/AutomationServices.h"
#include "commandcontrol/CmdCtrl.h"
#include "main/automation/oldapp/tests/OldAppFixture.h"

#include "plugins/base/shell/PluginLanguage.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QMultiMap>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>

using namespace panel;
using namespace kvn;

namespace {

// Module database rows by key and column.
class TMapLookup final : public IModuleLookup {
public:
    // Row key to its columns by name. Tests add rows of their own before they generate, and the
    // generation reads them through the pointer that Env() hands out.
    QMap<QString, QMap<QString, QString>> Rows;
    // The default comes back for a missing row and also for a row without the asked column. A
    // column entered as an empty text is found and returns that empty text, so "no entry" and
    // "empty entry" stay two different cases. Q1ART with its empty TSR_ADJUSTMENT and NEG with its
    // value depend on this difference.
    String FieldValue(const String& key, const String& column, const String& def) override
    {
        const auto row = Rows.constFind(key);
        if (row == Rows.constEnd())
            return def;
        return row->value(column, def);
    }
};

using TDraw = std::function<void(const safe::IKvnFigure&, const safe::IKvnDrawing&)>;

// Adds one polyline through the points to a figure, at height 0. The layer is an index into the
// drawing's own layers, so the drawing must be the one that holds the figure. The pen is set
// through the newer line interface, which has to be queried from the same line object.
void Line(const safe::IKvnFigure& figure, const safe::IKvnDrawing& drawing,
          const std::vector<std::pair<int, int>>& points, int layer = 0, int pen = 0)
{
    const auto line = safe::IKvnLines(figure.Get_Lines()).Add();
    safe::IKvnLine(line).Set_Layer(safe::IKvnLayers(drawing.Get_Layers()).Item(layer));
    safe::IKVNLine5(line.Query<IKVNLine5>()).Set_PenIndex(pen);
    for (const auto& [x, y] : points)
        safe::IKvnLine(line).AddPoint(x, y, 0);
}

// The corners run round the rectangle and the first one is repeated, which closes the outline:
// five points for four sides. Coordinates are thousandths of a millimetre, so Box(0, -20000,
// 18000, 20000) is 18 mm wide and 40 mm high.
std::vector<std::pair<int, int>> Box(int left, int bottom, int right, int top)
{
    return {{left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}};
}

// Holds everything a generation reads and reports into. A test writes the template, adds panels
// and tree modules, puts the modules on places and then runs a TPanelGeneration on Env(). The
// generation works on these members through pointers, so changes made between two runs are seen by
// the next one, and a case that changes an option must put it back if later cases rely on it.
struct GenerationInProgram : oldapptest::OldAppFixture {
    TMapLookup Lookup;
    TConfigOption Options;
    TPanelProject Project;
    // Message texts in the order they were shown. Nothing empties the list between the cases of
    // one test, so a case that compares it clears it first where an earlier case has left a
    // message.
    QStringList Shown;
    // One picture rectangle per panel, in the order of Project.Panels, in screen pixels. One pixel
    // stands for 4 mm: a union of 200 x 150 pixels is expected as 800000 x 600000.
    std::vector<QRect> Pictures;
    // Each switching of the wait cursor in order. A run that cleans up leaves exactly {true,
    // false}, also when it ends by an exception.
    std::vector<bool> Hourglass;
    // Ends with a slash, because file names are appended to it directly.
    QString Symbols;

    // The base fixture comes first, since the folder and the program used below belong to it. The
    // document status is set before WriteSymbol opens its first scratch project.
    void SetUp() override
    {
        OldAppFixture::SetUp();
        // As the program starts: several documents open side by side (the single-line
        // diagram is drawn into one of its own).
        TCmdStatus status = CmdCtrl()->Status();
        // The flag is added to the status word that was read, so the other flags stay as they are.
        status[0] |= ps_MDIAppl;
        CmdCtrl()->SetStatus(status);
        Symbols = Dir.File("Symbols") + u'/';
        QDir().mkpath(Symbols);
        // Key and EAN name the same column: a panel or module is looked up by its article number,
        // which is the key of Lookup.Rows.
        const std::pair<TFieldRole, const char*> fields[] = {
            {TFieldRole::Key, "TSR_EAN"},
            {TFieldRole::EAN, "TSR_EAN"},
            {TFieldRole::MechType, "TSR_MECHTYPE"},
            {TFieldRole::SymbolSize, "TSR_SYMBOLSIZE"},
            {TFieldRole::PanelRows, "TSR_PANELROWS"},
            {TFieldRole::Modules, "TSR_MODULES"},
            {TFieldRole::Description, "TSR_DESCRIPTION"},
            {TFieldRole::Type, "TSR_TYPE"},
            {TFieldRole::Adjustment, "TSR_ADJUSTMENT"}};
        for (const auto& [role, column] : fields)
            Options.Field(role) = QString::fromLatin1(column);
        // Must be the layer on which CAB.SYM draws its rail below. A rail on another layer would
        // not be counted, and the positions and rail counts the tests expect rest on that one
        // rail.
        Options.SystemDataRailLayer = 3;
        Options.VariableComponent = "-";
        // Full path of the supply symbol, while the module and cabinet symbols are named in the
        // database rows and looked for in the symbol folder.
        Options.PathToSupplySymbol = Symbols + "SUPPLY.SYM";
        // The same path that WriteTemplate uses when no file is given, so each WriteTemplate call
        // replaces the template for the next run.
        Options.PathToTemplate = Path("Template.PRO");
        // A module 18 mm wide with its feed above and its outgoing line below.
        const TDraw module = [](const safe::IKvnFigure& f, const safe::IKvnDrawing& d) {
            // The symbol's origin is at its left edge and half its height. A module's position is
            // therefore its left edge on the middle line of the rail, which is how the expected
            // coordinates are worked out.
            Line(f, d, Box(0, -20000, 18000, 20000));
            const safe::IKvnLibTypeConnections c(f.Get_Connections());
            // The feed at the middle of the top edge. Its x of 9000 is where the supply is
            // expected above the first module: rail start plus 9000.
            c.Add(9000, 20000, 0);
            c.Add(9000, -20000, 0);
        };
        // The two files have the same drawing and differ in name alone, so the type name of a
        // placed symbol tells whether the article's own file or the default was taken.
        WriteSymbol("MCB.SYM", module);
        WriteSymbol("KvnTsr_1M.SYM", module);
        // A file of the name that means "no file".
        WriteSymbol("TSR_SYM", module);
        // The single pin lies on the symbol's origin, so the position of the supply symbol is also
        // the position of its connection.
        WriteSymbol("SUPPLY.SYM", [](const safe::IKvnFigure& f, const safe::IKvnDrawing& d) {
            Line(f, d, Box(-3000, 0, 3000, 10000));
            safe::IKvnLibTypeConnections(f.Get_Connections()).Add(0, 0, 0);
        });
        // A cabinet of one rail.
        WriteSymbol("CAB.SYM", [](const safe::IKvnFigure& f, const safe::IKvnDrawing& d) {
            Line(f, d, Box(0, 0, 400000, 300000));
            // The rail is 216 mm long, 24 places of 9 mm or 12 modules of 18 mm, and 45 mm high.
            // Its middle line is at 155000 + 22500 = 177500, the height at which a module on it
            // must stand.
            Line(f, d, Box(50000, 155000, 266000, 200000), 3, 14);
        });
        // A panel without a drawing of its own: its symbol is made from the size and is expected
        // as #x600y800. The file TSR_SYM does exist in the symbol folder, so finding a file of
        // that name must not be enough to use it. 24 modules on 2 rows give 12 on each.
        Lookup.Rows["PAN1"] = {{"TSR_MECHTYPE", "TSR_SYM"},
                               {"TSR_SYMBOLSIZE", "600X800X250"},
                               {"TSR_PANELROWS", "2"},
                               {"TSR_MODULES", "24"},
                               {"TSR_DESCRIPTION", "Enclosure"}};
        // No size and no row count here; the rail of this panel comes from the drawing in CAB.SYM.
        Lookup.Rows["PAN2"] = {{"TSR_MECHTYPE", "CAB.SYM"}, {"TSR_DESCRIPTION", "Cabinet"}};
        // An empty adjustment is none; a missing row reads as -1, one step left.
        Lookup.Rows["Q1ART"] = {{"TSR_MECHTYPE", "MCB.SYM"},
                                {"TSR_TYPE", "B16"},
                                {"TSR_DESCRIPTION", "Breaker"},
                                {"TSR_ADJUSTMENT", ""}};
        // Used as the second article of a module, which puts a second symbol beside the first.
        Lookup.Rows["AUX"] = {{"TSR_MECHTYPE", "MCB.SYM"}, {"TSR_TYPE", "HS"}};
        // The named file is not written, so the module falls back to the default symbol for its
        // width.
        Lookup.Rows["ADJ"] = {{"TSR_MECHTYPE", "MISSING.SYM"}, {"TSR_ADJUSTMENT", "0.5"}};
        // The decimal comma is intended: it has to be read as -0.5, just as ADJ's point is read as
        // 0.5.
        Lookup.Rows["NEG"] = {{"TSR_MECHTYPE", "MCB.SYM"}, {"TSR_ADJUSTMENT", "-0,5"}};
        // Leaves the tree with its root alone, at index 0. Modules hang below it, so loops over
        // the modules start at 1.
        Project.Tree.Reset("power.bmp");
    }

    // The document that is active at the moment of the call. Opening, generating and closing
    // change it, so the helpers ask again instead of keeping one across such a step.
    KvnPtr<IKvnDocument> Active()
    {
        return safe::IKvnApplication(AutomationApplication()).Get_ActiveDocument();
    }

    // Builds a symbol file through the program itself: a scratch project gets a new library type,
    // the callback draws into it, the type saves itself to the folder and the project is closed
    // unsaved. A given folder must end with a slash. A failed check in here ends this helper, not
    // the calling test.
    void WriteSymbol(const char* name, const TDraw& draw, QString folder = {})
    {
        if (folder.isEmpty())
            folder = Symbols;
        const std::int32_t h = NewProject(QByteArray("scratch_").append(name).append(".PRO"));
        const safe::IKvnDrawing drawing(safe::IKvnDocument(Active()).Get_Drawing());
        const auto type = safe::IKvnLibTypes(drawing.Get_LibTypes()).Add(QString::fromLatin1(name));
        // The type is handed on as a figure for its lines and pins, together with the drawing that
        // owns the layers.
        draw(safe::IKvnFigure(type.Query<IKvnFigure>()), drawing);
        QVariant result;
        bool handled = false;
        // Saving is reached by method name. The handled flag tells whether the name was accepted,
        // and it is checked so that a symbol that was not saved is noticed here and not as a wrong
        // layout later.
        safe::IKvnBase(type.Query<IKvnBase>())
            .ExecuteByName("SaveToFile", QVariantList{folder + QString::fromLatin1(name)}, result,
                           handled);
        ASSERT_TRUE(handled) << name;
        App.CloseProject(h, false);
    }

    // Pages of the given types (1 ground plane); the template file is written and closed.
    void WriteTemplate(const std::vector<int>& types, QString file = {})
    {
        if (file.isEmpty())
            file = Path("Template.PRO");
        // One page for each entry of the list, so the page index equals the index in types.
        const std::int32_t h = NewProject("Template.PRO", int(types.size()));
        const safe::IKvnPages pages(
            safe::IKvnDrawing(safe::IKvnDocument(Active()).Get_Drawing()).Get_Pages());
        for (size_t i = 0; i < types.size(); ++i) {
            const safe::IKvnPage page(pages.Get_Item(int(i)));
            page.Set_PageType(types[i]);
            // Numbers start at 5 instead of 1. After a page is deleted the expected numbers 5, 6,
            // 7 then show both that the pages were renumbered and that the first page's number was
            // kept as the start.
            page.Set_PageNumber(QString::number(i + 5));
        }
        App.SaveWorkFile(h, file);
        App.CloseProject(h, false);
    }

    // Returns the tree index of the new node, which serves as the parent for modules fed by it.
    // The handle is a different number: it links the node to the places that Place() fills. The
    // node is marked as placed whether or not Place() is called, so a test of an unplaced module
    // changes the status afterwards.
    int AddModule(int parent, int handle, const char* name, const char* phases = "ALL*1N**1N")
    {
        TItemData::TArgs a;
        a.Handle = handle;
        a.SymbolName = QString::fromLatin1(name);
        a.PhaseStr = QString::fromLatin1(phases);
        a.PlaceStatus = TPlaceStatus::ps_Panel;
        return Project.Tree.AddChild(parent, std::make_unique<TItemData>(a));
    }

    // The returned reference stays good when further panels are added, since the project holds
    // each panel by its own pointer. It ends with Project.Panels.clear().
    TMyPanel& AddPanel(const char* ean, const char* name, int rows, int perRow, QPoint at)
    {
        auto panel = std::make_unique<TMyPanel>();
        panel->FEan = QString::fromLatin1(ean);
        panel->FPanelNameInTab = QString::fromLatin1(name);
        panel->FNumberOfRows = rows;
        panel->FModulesPossibleOnEachRow = perRow;
        // Two places for each module width: 12 modules give 24 places of 9 mm. Rows and places
        // must be sized before Place() writes into them.
        panel->FModulePlaces.assign(size_t(rows), std::vector<TModulePlaces>(size_t(perRow * 2)));
        panel->FPosition = {at.x(), at.y()};
        Project.Panels.push_back(std::move(panel));
        return *Project.Panels.back();
    }

    // Fills width places from first on, counted in half modules, and writes the full width into
    // each of them. There is no range check: first + width may not exceed the row's places, 24 for
    // a row of 12 modules. A negative handle makes a blank without a tree node. Placing over used
    // places replaces their contents.
    static void Place(TMyPanel& panel, int row, int first, int width, int handle,
                      const char* article, const char* second = "")
    {
        for (int i = 0; i < width; ++i) {
            TModulePlaces& p = panel.FModulePlaces[size_t(row)][size_t(first + i)];
            p.Used = true;
            p.FHandle = handle;
            p.ModLength = width;
            p.Article = QString::fromLatin1(article);
            p.SecondArticle = QString::fromLatin1(second);
        }
    }

    // A fresh environment on the fixture's members. Tests change their copy before they give it to
    // TPanelGeneration, mostly to replace a step by one that records. Steps not set here still
    // work: lines are drawn although ConnectionLines is left alone. The fixture must outlive the
    // generation, because pointers and callbacks lead back to it.
    TGenerationEnv Env()
    {
        TGenerationEnv e;
        e.Project = &Project;
        e.Options = &Options;
        e.Lookup = &Lookup;
        e.App = AutomationApplication();
        e.SymbolFolder = Symbols;
        // The generated document takes its name from this one, with the extension changed:
        // UnTitled is the base name the tests look for.
        e.ProjectTSRPName = "UnTitled.TSRP";
        e.Text = [](int id) { return paneltest::KitText(id); };
        e.ShowMessage = [this](const String& text) { Shown << text; };
        // Reads Pictures when called, so a test may set the rectangles after the generation was
        // constructed, as long as that is before they are needed.
        e.PanelPictures = [this] { return Pictures; };
        e.Hourglass = [this](bool on) { Hourglass.push_back(on); };
        return e;
    }

    // Compared before and after a run, this shows whether a generated project was left open. That
    // works because each case closes the project it has made.
    int DocumentCount()
    {
        return safe::IKvnDocuments(safe::IKvnApplication(AutomationApplication()).Get_Documents())
            .Get_Count();
    }
};

} // namespace

namespace {

// Plain copies of what a placed symbol shows, so they can be compared after the project has been
// closed.
struct TPlaced {
    QString Name, Type, Article, Function;
    TPoint3D At;
    int Direction = 0;
    double Quantity = 0;
};

// The symbols of a page by their name texts, in page order.
QMultiMap<QString, TPlaced> SymbolsOf(const KvnPtr<IKvnPage>& page)
{
    // Several symbols may share a name, as a module and its second symbol do, which a plain map
    // would lose. Looking up a name that is not there gives an empty TPlaced and no failure, so
    // the tests check count() where the difference matters.
    QMultiMap<QString, TPlaced> all;
    const safe::IKvnSymbols symbols(safe::IKvnPage(page).Get_Symbols());
    for (int i = 0; i < symbols.Get_Count(); ++i) {
        const KvnPtr<IKvnSymbol> raw = symbols.Get_Item(i);
        const safe::IKvnSymbol s(raw);
        const safe::IKvnSymbolTexts t(s.Get_SymbolTexts());
        TPlaced p;
        p.Name = safe::IKvnText(t.Get_NameText()).Get_Text();
        p.Article = safe::IKvnText(t.Get_ArticleText()).Get_Text();
        p.Function = safe::IKvnText(t.Get_FunctionText()).Get_Text();
        p.Type = safe::IKvnLibType(s.Get_LibType()).Get_Name();
        // The position is in page units, the same in which the expected points are computed.
        s.GetXYZ(p.At.X, p.At.Y, p.At.Z);
        p.Direction = s.Get_Direction();
        // The object model only writes the quantity; the symbol reads it by name.
        QVariant quantity;
        bool handled = false;
        safe::IKvnBase(raw.Query<IKvnBase>())
            .ExecuteByName(QStringLiteral("GetQuantity"), {}, quantity, handled);
        p.Quantity = quantity.toDouble();
        all.insert(p.Name, p);
    }
    return all;
}

} // namespace

// Runs the layout step on a panel drawn from its size and one drawn from a symbol file, then
// saves, closes and reopens the result. What can be asked only of the running generation or the
// open page (scale, box, grid) is taken before the close; the symbols are compared after it, from
// the file.
TEST_F(GenerationInProgram, LayoutOfTwoPanelsReadBackFromTheSavedProject)
{
    // Two ground planes between two ordinary pages. The layout needs one, the other must be gone
    // at the end.
    WriteTemplate({0, 1, 1, 0});
    TMyPanel& generic = AddPanel("PAN1", "Panel1", 2, 12, {0, 0});
    TMyPanel& cabinet = AddPanel("PAN2", "Main", 1, 12, {160, 0});
    // Together 260 x 200 pixels. At 4 mm a pixel the drawing needs 1040 x 800 mm, the two numbers
    // the page box is compared with below.
    Pictures = {QRect(0, 0, 150, 200), QRect(160, 0, 100, 75)};
    const int q1 = AddModule(0, 11, "Q1");
    // This name already begins with a dash and is expected as it stands, while Q1 becomes -Q1.
    AddModule(q1, 12, "-Q2", "ALL*123N**123N");
    AddModule(q1, 13, "Q3");
    AddModule(q1, 14, "Q4");
    AddModule(0, 15, "Q5");
    AddModule(q1, 16, "Q6");
    AddModule(q1, 17, "Q7");
    Place(generic, 0, 0, 2, 11, "Q1ART");
    // Starts at place 4, leaving places 2 and 3 empty: the symbol belongs 4 x 9 = 36 mm from the
    // rail's start.
    Place(generic, 0, 4, 2, 12, "Q1ART", "AUX");
    // A blank of three places draws nothing but takes 27 mm, and the rest of the row is shifted by
    // it.
    Place(generic, 1, 0, 3, -1, "");
    Place(generic, 1, 3, 2, 13, "ADJ");
    Place(generic, 1, 5, 2, 14, "Q1ART");
    // The three adjusted modules follow each other without a gap, so each expected x builds on the
    // one before.
    Place(generic, 1, 7, 2, 16, "NEG");
    // An article without its row.
    Place(generic, 1, 9, 2, 17, "NOROW");
    Place(cabinet, 0, 0, 2, 15, "Q1ART");

    TPanelGeneration g(Env());
    // Of the five boxes the first asks for the panel layout.
    ASSERT_TRUE(g.ButtonToAutomationClick({true, false, false, false, false}))
        << Shown.join('|').toStdString();
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join('|').toStdString();
    EXPECT_FALSE(g.InProjectGenerating);
    EXPECT_EQ(Hourglass, (std::vector<bool>{true, false}));
    EXPECT_EQ(g.LayoutPageIndex, 1);
    // The name is written back into the project's tree, where it must match the text of the placed
    // symbol.
    EXPECT_EQ(Project.Tree.Item(q1).FAutomationName, "-Q1");
    // A panel still called "Panel" with a number gets a generated designation, -A1 for the first.
    // A panel with a name of its own keeps it, and the generic name stays empty.
    EXPECT_EQ(generic.FPanelNameInTabGenericName, "-A1");
    EXPECT_TRUE(cabinet.FPanelNameInTabGenericName.isEmpty());
    EXPECT_EQ(generic.FAutomationSymbol, "#x600y800");
    EXPECT_EQ(cabinet.FAutomationSymbol, "CAB.SYM");

    const safe::IKvnDocument made(Active());
    EXPECT_EQ(QFileInfo(made.Get_FileName()).completeBaseName(), "UnTitled");
    // The box the panels were placed from, at the scale the page got.
    const safe::IKvnPage layoutBefore(
        safe::IKvnPages(safe::IKvnDrawing(made.Get_Drawing()).Get_Pages()).Get_Item(1));
    // Read before the project is closed and compared with the reopened page later, which shows
    // that the scale is saved with the page.
    const float scale = layoutBefore.Get_Scale();
    TPageBox box;
    App.GetPageBox(1, box.Left, box.Bottom, box.Right, box.Top);
    box = InsideFrame(box);
    // Page measures divided by the scale give the room in real size. At 1:5 the scale is 0.2, and
    // a width of 400000 on paper holds 2000000.
    for (int* v : {&box.Left, &box.Bottom, &box.Right, &box.Top})
        *v = int(double(*v) / double(scale));
    const int n = ScaleDivisor(scale);
    EXPECT_GT(n, 1);
    EXPECT_GT(box.Right - box.Left, 1040000);
    EXPECT_GT(box.Top - box.Bottom, 800000);
    // The scale must not be smaller than needed. With the next divisor down the box shrinks to (n
    // - 1) / n of its size, for n = 5 to four fifths, and then at least one direction must be too
    // small for 1040 x 800 mm.
    EXPECT_FALSE(qint64(box.Right - box.Left) * (n - 1) / n > 1040000 &&
                 qint64(box.Top - box.Bottom) * (n - 1) / n > 800000)
        << "a larger scale would have done";
    // The grid is needed for the expected panel positions and has to be read while this document
    // is open.
    const int snap =
        safe::IKvnDrawingPreferences(safe::IKvnDrawing(made.Get_Drawing()).Get_Preferences())
            .Get_GrpNormalSnap();

    made.SaveAs(Path("Generated.PRO"));
    // Closed without saving again and opened from disk, so the checks below see what the file
    // holds and not the objects left in memory.
    App.CloseProject(made.Get_Handle(), false);
    const std::int32_t h = App.OpenProject(Path("Generated.PRO"));
    ASSERT_NE(h, 0);
    const safe::IKvnDrawing drawing(safe::IKvnDocument(Active()).Get_Drawing());
    const safe::IKvnPages pages(drawing.Get_Pages());
    ASSERT_EQ(pages.Get_Count(), 3);
    // Four template pages were numbered 5 to 8. With one ground plane deleted, pages that kept
    // their old numbers could not read 5, 6, 7.
    QStringList numbers;
    for (int i = 0; i < 3; ++i)
        numbers << safe::IKvnPage(pages.Get_Item(i)).Get_PageNumber();
    EXPECT_EQ(numbers, (QStringList{"5", "6", "7"}));
    EXPECT_EQ(safe::IKvnFigure(KvnPtr<IKvnFigure>(pages.Get_Item(1))).Get_Title(),
              paneltest::KitText(14));
    EXPECT_FLOAT_EQ(safe::IKvnPage(pages.Get_Item(1)).Get_Scale(), scale);

    const auto placed = SymbolsOf(pages.Get_Item(1));
    // Two panels, the seven modules Q1 to Q7, the second symbol of Q2 and the supply make 11. The
    // blank adds none.
    EXPECT_EQ(placed.size(), 11) << placed.keys().join(',').toStdString();
    // The expected corner comes from the same function the placement rests on, fed with the box
    // taken above and the panel's outline, here 600 wide and 800 high. Snapping follows, because
    // the symbols stand on the grid.
    TPoint3D panel1 = PanelInsertionPoint(box, 0, 0, {0, 800000, 600000, 0});
    SnapPointToGrid(snap, panel1);
    TPoint3D panel2 = PanelInsertionPoint(box, 160, 0, {0, 300000, 400000, 0});
    SnapPointToGrid(snap, panel2);
    ASSERT_EQ(placed.count("-A1"), 1);
    EXPECT_EQ(placed.value("-A1").Type, "#x600y800");
    EXPECT_EQ(placed.value("-A1").At, panel1);
    EXPECT_EQ(placed.value("-A1").Article, "PAN1");
    EXPECT_EQ(placed.value("-A1").Function, "Enclosure");
    ASSERT_EQ(placed.count("Main"), 1);
    EXPECT_EQ(placed.value("Main").At.X, panel2.X);
    EXPECT_EQ(placed.value("Main").Function, "Cabinet");

    // Middle lines of the two rails, each 22.5 mm below the rail's upper edge: 457.5 mm and 342.5
    // mm above the panel's bottom, so the rows are 115 mm apart.
    const int rowY0 = panel1.Y + 480000 - 22500, rowY1 = panel1.Y + 365000 - 22500;
    // The rail is centred. 24 places of 9 mm take 216 mm, and (600 - 216) / 2 leaves 192 mm on the
    // left.
    const int railLeft = panel1.X + 192000;
    const auto at = [&](const char* name) { return placed.value(QString::fromLatin1(name)).At; };
    EXPECT_EQ(at("-Q1"), (TPoint3D{railLeft, rowY0, 0}));
    // Two empty places after the first module.
    const QList<TPlaced> q2 = placed.values("-Q2");
    ASSERT_EQ(q2.size(), 2);
    const int q2Main = std::min(q2[0].At.X, q2[1].At.X);
    EXPECT_EQ(q2Main, railLeft + 36000);
    // The second symbol beside it, with the module's phase count as its quantity.
    const TPlaced& q2Second = q2[0].At.X > q2[1].At.X ? q2[0] : q2[1];
    EXPECT_EQ(q2Second.At.X, q2Main + 10000);
    EXPECT_DOUBLE_EQ(q2Second.Quantity, 3);
    // A blank of three places; the adjustment 0.5 lets the next one start 6 mm inside.
    EXPECT_EQ(at("-Q3"), (TPoint3D{railLeft + 27000, rowY1, 0}));
    // MISSING.SYM was not found, so the default symbol for one module width stands in. The
    // comparison ignores the case of the file name.
    EXPECT_EQ(placed.value("-Q3").Type.toUpper(), "KVNTSR_1M.SYM");
    EXPECT_EQ(at("-Q4").X, railLeft + 27000 + 12000);
    // -0.5 moves the symbol 6 mm left; no row reads -1, one step of 9 mm left.
    const int q6 = railLeft + 27000 + 12000 + 18000 - 6000;
    EXPECT_EQ(at("-Q6").X, q6);
    // 51 + 18 - 9 = 60 mm. The article without a row thus gets a position like any other.
    EXPECT_EQ(at("-Q7").X, q6 + 18000 - 9000);
    // The cabinet's rail starts at 50 mm, and its middle line is at 177.5 mm, both read from the
    // drawing in CAB.SYM.
    EXPECT_EQ(at("-Q5"), (TPoint3D{panel2.X + 50000, panel2.Y + 155000 + 22500, 0}));
    EXPECT_EQ(placed.value("-Q1").Article, "Q1ART");
    EXPECT_EQ(placed.value("-Q1").Function, "Breaker");

    // The supply in line with the first module's feed, turned, on the panel's top edge.
    const auto supply = std::find_if(placed.begin(), placed.end(), [](const TPlaced& p) {
        return p.Type.toUpper() == "SUPPLY.SYM";
    });
    ASSERT_NE(supply, placed.end());
    EXPECT_EQ(supply->At.X, railLeft + 9000);
    // Directions are tenths of a degree: 1800 is a half turn, and the remainder drops full turns.
    EXPECT_EQ(supply->Direction % 3600, 1800);
    App.CloseProject(h, false);
}

// Each block is a run that ends early or skips steps. The checks are the return value, the
// messages, the number of open documents and the state that must be reset. The blocks share one
// fixture, so each closes its project and restores what the next ones need.
TEST_F(GenerationInProgram, EarlyEndsLeaveTheProgramAndTheFormAsTheyShould)
{
    const TGenerationBoxes none{false, false, false, false, false};
    const TGenerationBoxes panelOnly{true, false, false, false, false};
    const TGenerationBoxes heatOnly{false, false, false, true, false};
    {
        SCOPED_TRACE("no box: the template is still opened, renumbered and named");
        WriteTemplate({0, 1, 1, 0});
        const int before = DocumentCount();
        TPanelGeneration g(Env());
        ASSERT_TRUE(g.ButtonToAutomationClick(none));
        EXPECT_EQ(DocumentCount(), before + 1);
        const safe::IKvnDocument made(Active());
        EXPECT_EQ(QFileInfo(made.Get_FileName()).completeBaseName(), "UnTitled");
        const safe::IKvnPages pages(safe::IKvnDrawing(made.Get_Drawing()).Get_Pages());
        // Without a layout no ground plane is deleted, so all four template pages remain.
        EXPECT_EQ(pages.Get_Count(), 4);
        EXPECT_EQ(safe::IKvnDrawing(made.Get_Drawing()).Get_Title(), paneltest::KitText(1));
        App.CloseProject(made.Get_Handle(), false);
    }
    {
        SCOPED_TRACE("project data and CE labels only with the option");
        WriteTemplate({0, 1, 0});
        for (const bool on : {false, true}) {
            Options.InsertProjectData = on;
            QStringList steps;
            // The environment is copied into the generation, so the two recording steps are set
            // before it is constructed.
            TGenerationEnv e = Env();
            e.WriteProjectData = [&](TPanelGeneration&) { steps << "data"; };
            e.PlaceCELabels = [&](TPanelGeneration&) { steps << "labels"; };
            TPanelGeneration g(e);
            // An empty panel list is drawn as nothing at all.
            EXPECT_TRUE(g.ButtonToAutomationClick(panelOnly)) << Shown.join('|').toStdString();
            // The order counts: the project data is written first and the labels are placed after
            // it. With the option off neither step is called.
            const QStringList expected = on ? QStringList{"data", "labels"} : QStringList();
            EXPECT_EQ(steps, expected) << on;
            App.CloseProject(safe::IKvnDocument(Active()).Get_Handle(), false);
        }
        Options.InsertProjectData = false;
    }
    // A template without any page of type 1, used by the next two blocks.
    WriteTemplate({0, 0});
    {
        SCOPED_TRACE("no ground plane, panel asked: 311/312, the project stays open");
        const int before = DocumentCount();
        TPanelGeneration g(Env());
        EXPECT_FALSE(g.ButtonToAutomationClick(panelOnly));
        // Both texts come as one message, separated by an empty line.
        EXPECT_EQ(Shown,
                  QStringList{paneltest::KitText(311) + "\r\n\r\n" + paneltest::KitText(312)});
        // The run fails after the template was opened, and the project is left to the user.
        // Closing it is therefore up to the test.
        EXPECT_EQ(DocumentCount(), before + 1);
        EXPECT_FALSE(g.InProjectGenerating);
        App.CloseProject(safe::IKvnDocument(Active()).Get_Handle(), false);
    }
    {
        SCOPED_TRACE("no ground plane, heat only: the run goes on");
        // The message of the block before is still in the list.
        Shown.clear();
        bool heatAsked = false;
        TGenerationEnv e = Env();
        // Besides being called, the step must see the generation marked as running; the form
        // relies on that mark to refuse a close in the meantime.
        e.CreatePowerDissipationPage = [&](TPanelGeneration& g) {
            heatAsked = true;
            EXPECT_TRUE(g.InProjectGenerating);
        };
        TPanelGeneration g(e);
        EXPECT_TRUE(g.ButtonToAutomationClick(heatOnly));
        EXPECT_TRUE(heatAsked);
        EXPECT_TRUE(Shown.isEmpty());
        App.CloseProject(safe::IKvnDocument(Active()).Get_Handle(), false);
    }
    // From here on there is a ground plane again, so the runs get past the check of the two blocks
    // above.
    WriteTemplate({0, 1, 0});
    {
        SCOPED_TRACE("unplaced modules, the user stops: nothing is opened");
        const int before = DocumentCount();
        TGenerationEnv e = Env();
        // The hook alone decides. The tree holds nothing but its root here, yet its "no" ends the
        // run before the template is opened, so the document count does not change.
        e.ConfirmUnplaced = [] { return false; };
        TPanelGeneration g(e);
        EXPECT_FALSE(g.ButtonToAutomationClick(panelOnly));
        EXPECT_EQ(DocumentCount(), before);
    }
    {
        SCOPED_TRACE("a template that is not there");
        Shown.clear();
        Options.PathToTemplate = Path("Gone.PRO");
        TPanelGeneration g(Env());
        EXPECT_FALSE(g.ButtonToAutomationClick(none));
        EXPECT_EQ(Shown, QStringList{"APPLICATION ERROR: Can't open : " + Path("Gone.PRO")});
        // Put back for the next block, which needs a template that opens.
        Options.PathToTemplate = Path("Template.PRO");
    }
    {
        SCOPED_TRACE("a program error in a later step: the run ends with its text");
        Shown.clear();
        Hourglass.clear();
        // A panel is needed so that the layout has something to draw before the failing step
        // comes.
        AddPanel("PAN2", "Main", 1, 12, {0, 0});
        const int before = DocumentCount();
        TGenerationEnv e = Env();
        // Stands for an error raised by the program in the middle of a run. The second box is set
        // below so that this step is reached.
        e.ConnectionLines = [](TPanelGeneration&) {
            throw EOleException(E_FAIL, QStringLiteral("No such line"));
        };
        TPanelGeneration g(e);
        EXPECT_FALSE(g.ButtonToAutomationClick({true, true, false, false, false}));
        EXPECT_EQ(Shown, QStringList{"APPLICATION ERROR: No such line"});
        // The running mark and the wait cursor must be reset on this way out too. Otherwise the
        // form would stay locked after an error.
        EXPECT_FALSE(g.InProjectGenerating);
        EXPECT_EQ(Hourglass, (std::vector<bool>{true, false}));
        EXPECT_EQ(DocumentCount(), before + 1) << "the generated project stays open";
        App.CloseProject(safe::IKvnDocument(Active()).Get_Handle(), false);
        Project.Panels.clear();
    }
}

// The files are checked after the template is opened and before drawing starts. When the check
// fails, the run closes the generated project itself, unlike the missing ground plane, which
// leaves it open.
TEST_F(GenerationInProgram, MissingSymbolsStopBeforeAnythingIsDrawn)
{
    WriteTemplate({0, 1, 0});
    // PAN3 and PAN4 name the same missing file and differ in the size: three numbers are enough to
    // make a panel symbol, two are not.
    Lookup.Rows["PAN3"] = {{"TSR_MECHTYPE", "NOPE.SYM"}, {"TSR_SYMBOLSIZE", "600X800X250"}};
    Lookup.Rows["PAN4"] = {{"TSR_MECHTYPE", "NOPE.SYM"}, {"TSR_SYMBOLSIZE", "600X800"}};
    Lookup.Rows["LOST"] = {{"TSR_MECHTYPE", "NOPE.SYM"}};
    const int before = DocumentCount();
    {
        SCOPED_TRACE("a missing panel file with a size of three numbers passes");
        TPanelGeneration g(Env());
        // The steps are called one by one here, which gives access to the result of the symbol
        // check alone. The setup must come first, as it opens the project.
        ASSERT_TRUE(g.SetupNewProject());
        AddPanel("PAN3", "Panel1", 1, 12, {0, 0});
        String text;
        EXPECT_TRUE(g.CheckPanelSymbols(text));
        EXPECT_TRUE(text.isEmpty());
        // Closed through the document the generation holds, since no later step has run that would
        // do it.
        App.CloseProject(safe::IKvnDocument(g.GeneratedDocument).Get_Handle(), false);
        Project.Panels.clear();
    }
    {
        SCOPED_TRACE("two numbers: 354, the generated project is closed");
        AddPanel("PAN4", "Panel1", 1, 12, {0, 0});
        TPanelGeneration g(Env());
        EXPECT_FALSE(g.ButtonToAutomationClick({true, false, false, false, false}));
        ASSERT_EQ(Shown.size(), 1);
        EXPECT_EQ(Shown[0], "Error! Not valid symbolsize for Panel TSR_EAN = PAN4\nField = "
                            "TSR_SYMBOLSIZE\nValue = 600X800");
        EXPECT_EQ(DocumentCount(), before);
        Project.Panels.clear();
    }
    {
        SCOPED_TRACE("a module without its file and without the default: 355");
        Shown.clear();
        // PAN3 passes the panel check, as the first block shows, so the run gets as far as the
        // modules.
        TMyPanel& panel = AddPanel("PAN3", "Panel1", 1, 12, {0, 0});
        // A blank is never checked; a module over two places once.
        Place(panel, 0, 0, 1, -3, "");
        // Three places are one and a half modules, which is why the default file in the message
        // ends in _1_5M. The article occupies three places and is still reported once.
        Place(panel, 0, 1, 3, 21, "LOST");
        // No symbol file begins with this name, so the fallback to the default module fails as
        // well.
        Options.DefaultModulesFileName = "None";
        TPanelGeneration g(Env());
        EXPECT_FALSE(g.ButtonToAutomationClick({true, false, false, false, false}));
        ASSERT_EQ(Shown.size(), 1);
        EXPECT_EQ(Shown[0], "Error! Mechtype for module 'TSR_EAN' = 'LOST', is '" + Symbols +
                                "NOPE.SYM' and does not exist.\nNeither does the default "
                                "module '" +
                                Symbols + "None_1_5M'.");
        EXPECT_EQ(DocumentCount(), before);
    }
}

// The project says two rows in two columns, while CAB.SYM has one rail. The differences are
// reported one after the other, and the run still returns true and leaves its project open.
TEST_F(GenerationInProgram, RailsThatDoNotMatchTheDatabase)
{
    WriteTemplate({0, 1, 0});
    Pictures = {QRect(0, 0, 100, 75)};
    // The cabinet has one rail in one column.
    TMyPanel& two = AddPanel("PAN2", "Main", 2, 12, {0, 0});
    two.FColumnsOfRows = 2;
    AddModule(0, 11, "Q1");
    Place(two, 0, 0, 2, 11, "Q1ART");
    TPanelGeneration g(Env());
    EXPECT_TRUE(g.ButtonToAutomationClick({true, false, false, false, false}));
    ASSERT_EQ(Shown.size(), 2) << Shown.join('|').toStdString();
    // First the number of rails is compared, then the number of columns, and each difference gives
    // a message of its own.
    EXPECT_EQ(Shown[0], "The symbolfile for Main (CAB.SYM) has a different rail-count than "
                        "specfied in the database.\r\n\r\nDatabase EAN = PAN2 has 2 rails.\r\n"
                        "Symbolfile has 1 rails.\r\n\r\n" +
                            paneltest::KitText(312));
    EXPECT_EQ(Shown[1], "Error! Columns defined in the database for panel CAB.SYM is 2. The "
                        "panel seems to have rails drawn in 1 columns.\r\n\r\n" +
                            paneltest::KitText(333));
    // The placement ended before the panel's modules; the later steps still ran.
    EXPECT_EQ(Project.Panels[0]->FModulePlaces[0][0].AutomationHandle, 0u);
    // The module on the panel got neither a symbol handle nor a name, so the tree shows nothing
    // that is not on the page.
    EXPECT_TRUE(Project.Tree.Item(1).FAutomationName.isEmpty());
    EXPECT_EQ(QFileInfo(safe::IKvnDocument(Active()).Get_FileName()).completeBaseName(),
              "UnTitled");
    App.CloseProject(safe::IKvnDocument(Active()).Get_Handle(), false);
}

// With this option a module's name text carries its panel as location. The name stored in the tree
// is then made of the location, a fixed separator and the text, so modules of two panels can be
// told apart.
TEST_F(GenerationInProgram, PanelNamesAsLocations)
{
    WriteTemplate({0, 1, 0});
    Options.PanelNameReferenceDesignation = true;
    Pictures = {QRect(0, 0, 100, 75), QRect(0, 100, 150, 200)};
    TMyPanel& cabinet = AddPanel("PAN2", "Main", 1, 12, {0, 0});
    TMyPanel& generic = AddPanel("PAN1", "Panel7", 2, 12, {0, 100});
    // One name with its dash and one without; both have to come out with a single dash.
    const int q1 = AddModule(0, 11, "-Q1");
    const int q2 = AddModule(0, 12, "Q2");
    const int loose = AddModule(0, 13, "Q3");
    // Left unplaced on purpose. Env() sets no ConfirmUnplaced, so the run goes on, and this node
    // must keep an empty name.
    Project.Tree.Item(loose).FPlaceStatus = TPlaceStatus::ps_NotHandled;
    Place(cabinet, 0, 0, 2, 11, "Q1ART");
    Place(generic, 0, 0, 2, 12, "Q1ART");
    TPanelGeneration g(Env());
    ASSERT_TRUE(g.ButtonToAutomationClick({true, false, false, false, false}))
        << Shown.join('|').toStdString();
    // Finds a placed symbol by the handle the generation stored in the module's place, on the
    // layout page. The handle is valid only while this project is open, so the checks are made
    // before it is closed.
    const auto nameText = [&](unsigned handle) {
        const auto s = safe::IKvnDrawing(safe::IKvnDocument(Active()).Get_Drawing())
                           .GetSymbolFromHandle(g.LayoutPageIndex, std::int32_t(handle));
        return safe::IKvnNameText(
            safe::IKvnSymbolTexts(safe::IKvnSymbol(s).Get_SymbolTexts()).Get_NameText());
    };
    const auto q1Text = nameText(cabinet.FModulePlaces[0][0].AutomationHandle);
    EXPECT_EQ(q1Text.Get_LocationID(), "Main");
    EXPECT_EQ(Project.Tree.Item(q1).FAutomationName, "Main!$#!$" + q1Text.Get_Text());
    EXPECT_TRUE(q1Text.Get_Text().endsWith("-Q1"));
    EXPECT_FALSE(q1Text.Get_Text().contains("--"));
    const auto q2Text = nameText(generic.FModulePlaces[0][0].AutomationHandle);
    // Panel7 is the second panel but the first one with a generic name, so it is -A1 whatever its
    // own number says.
    EXPECT_EQ(q2Text.Get_LocationID(), "-A1");
    EXPECT_EQ(Project.Tree.Item(q2).FAutomationName, "-A1!$#!$" + q2Text.Get_Text());
    EXPECT_TRUE(Project.Tree.Item(loose).FAutomationName.isEmpty());
    App.CloseProject(safe::IKvnDocument(Active()).Get_Handle(), false);
}

TEST_F(GenerationInProgram, GroundPlanePagesOfTheTemplate)
{
    {
        SCOPED_TRACE("a ground plane as the last page is never the second one");
        // Both ground planes follow each other and the second is the last page of the template.
        WriteTemplate({0, 1, 1});
        TPanelGeneration g(Env());
        ASSERT_TRUE(g.SetupNewProject());
        // The second rectangle reaches down to 30 + 120 = 150 but not past the first one's right
        // edge at 200. The union of 200 x 150 pixels at 4 mm gives 800 x 600 mm, wider than high.
        Pictures = {QRect(0, 0, 200, 100), QRect(50, 30, 100, 120)};
        int w = 0, h = 0;
        bool portrait = true;
        g.GetMaximumRequiredSize(w, h, portrait);
        EXPECT_EQ(w, 800000);
        EXPECT_EQ(h, 600000);
        EXPECT_FALSE(portrait);
        EXPECT_EQ(g.GroundPlanePageIndex, 1);
        // The index of the last page is noted, but the page itself is not taken, so the
        // arrangement has only the first ground plane to go on.
        EXPECT_EQ(g.SecondPlanePageIndex, 2);
        EXPECT_TRUE(g.GroundPlanePage);
        EXPECT_FALSE(g.SecondGroundPlanePage);
        App.CloseProject(safe::IKvnDocument(g.GeneratedDocument).Get_Handle(), false);
    }
    SCOPED_TRACE("the larger second page takes the place of the first");
    {
        // Written by hand instead of WriteTemplate, because the two ground planes need different
        // paper sizes. A fourth page follows, so the second ground plane is not the last one.
        const std::int32_t h = NewProject("Template.PRO", 4);
        const safe::IKvnPages pages(
            safe::IKvnDrawing(safe::IKvnDocument(Active()).Get_Drawing()).Get_Pages());
        for (int i = 0; i < 4; ++i) {
            const safe::IKvnPage page(pages.Get_Item(i));
            page.Set_PageType(i == 1 || i == 2 ? 1 : 0);
            page.Set_PageNumber(QString::number(i + 1));
            // Page 2 is A1, the others A3. The width of 841000 later tells which of the two ground
            // planes was kept.
            safe::IKvnPageSetup(page.Get_PageSetup())
                .Set_SizeName(i == 2 ? "A1|841000,594000,-20000,-10000,-10000,-10000"
                                     : "A3|420000,297000,-20000,-10000,-10000,-10000");
        }
        App.SaveWorkFile(h, Path("Template.PRO"));
        App.CloseProject(h, false);
    }
    // 500 x 300 mm: too wide for the A3 page, room on the A1 page.
    Pictures = {QRect(0, 0, 125, 75)};
    // A cabinet without modules, so the page ends with the panel as its one symbol and no supply.
    AddPanel("PAN2", "Main", 1, 12, {0, 0});
    TPanelGeneration g(Env());
    ASSERT_TRUE(g.ButtonToAutomationClick({true, false, false, false, false}))
        << Shown.join('|').toStdString();
    // The A3 page in front is deleted, so the A1 page moves from index 2 to index 1 and is
    // renumbered from 3 to 2.
    EXPECT_EQ(g.LayoutPageIndex, 1);
    const safe::IKvnPages pages(
        safe::IKvnDrawing(safe::IKvnDocument(Active()).Get_Drawing()).Get_Pages());
    ASSERT_EQ(pages.Get_Count(), 3);
    const safe::IKvnPage layout(pages.Get_Item(1));
    EXPECT_EQ(layout.Get_PageNumber(), "2");
    EXPECT_EQ(safe::IKvnFigure(KvnPtr<IKvnFigure>(pages.Get_Item(1))).Get_Title(),
              paneltest::KitText(14));
    EXPECT_EQ(safe::IKvnPageSetup(layout.Get_PageSetup()).Get_Width(), 841000);
    // A fitting arrangement keeps the scale.
    EXPECT_FLOAT_EQ(layout.Get_Scale(), 1.0f);
    EXPECT_EQ(SymbolsOf(pages.Get_Item(1)).size(), 1);
    App.CloseProject(safe::IKvnDocument(Active()).Get_Handle(), false);
}

namespace {

// The surroundings a form expects, reduced to folders and the real application object. System and
// Work must end with a slash, because file names are appended to them. The other calls do nothing
// or return empty values.
struct TFormHost final : ITessaroHost {
    String System, Work, Alias;
    String SystemFolder() override { return System; }
    String WorkFolder() override { return Work; }
    String ProjectFolder() override { return Work; }
    String ListFolder() override { return Work; }
    String SymbolFolderAlias() override { return Alias; }
    String NamePrefix(int) override { return {}; }
    THostDatabaseSetup DatabaseSetup() override { return {}; }
    void LockUserInterface(QWidget*, bool) override {}
    void BindOldInterfaceToActiveProject() override {}
    void AlignPageTimes() override {}
    QRect MainWindowRect() override { return {}; }
    KvnPtr<IKvnApplication> Application() override { return AutomationApplication(); }
};

} // namespace

// The same generation started by the button of the real form. A first click is cancelled, a second
// makes a project without lines, and two more draw lines to follow the supply's snap point from
// run to run.
TEST_F(GenerationInProgram, GenerateProjectFromTheForm)
{
    using paneltest::TModuleRow;
    paneltest::TKit kit(Dir.File("kit"), paneltest::MappedWeight(),
                        {TModuleRow("P1", "Maker", "PANEL", "0", "Enclosure", "BOX1"),
                         TModuleRow("M1", "Maker", "MCB", "16", "Breaker 16", "B16")});
    // The kit's row for the panel lacks what a drawing needs, so size, rows and modules are
    // written into the database before the form opens it.
    for (const auto& [role, value] :
         {std::pair{TFieldRole::SymbolSize, "600X800X250"}, std::pair{TFieldRole::PanelRows, "2"},
          std::pair{TFieldRole::Modules, "24"}})
        paneltest::SetModuleField(kit.Database, "P1", role, QString::fromLatin1(value));
    {
        // The inner block closes the file and so writes it out before the form reads it.
        QFile tec(kit.System + "TsrTecData.txt");
        ASSERT_TRUE(tec.open(QIODevice::WriteOnly));
        tec.write("UK_Norm: EN 61439-1\r\n");
    }
    WriteTemplate({0, 1, 0}, kit.System + "PanelTemplate.PRO");
    // QFile::copy does not overwrite an existing file, so the kit's own one has to go first.
    QFile::remove(kit.System + "Supply.SYM");
    ASSERT_TRUE(QFile::copy(Symbols + "SUPPLY.SYM", kit.System + "Supply.SYM"));
    TFormHost host;
    host.System = kit.System;
    host.Work = kit.Work;
    host.Alias = Symbols;
    QStringList said, asked;
    // A close of the form while a generation asks (the program ending) must wait for its end.
    QWidget* closing = nullptr;
    // The two handlers are global to the dialogs and refer to local variables of this test. They
    // are taken back at the end, after the form is gone.
    TPanelDialogs::SetMessage([&](const String&, const String& text) { said << text; });
    TPanelDialogs::SetAsk([&](TQuestion kind, const String&, const String& text) {
        EXPECT_EQ(kind, TQuestion::ContinueCancel);
        asked << text;
        if (closing) {
            // Here the generation is waiting for the answer, so the close event must be refused;
            // the form would otherwise go away under the running code.
            EXPECT_FALSE(closing->close());
        }
        return 2;
    });
    TFormTessaroArgs args;
    args.Host = &host;
    args.Text = paneltest::KitText;
    args.LanguageStr = "UK_";
    {
        TFormTessaro form(args);
        form.show();
        ASSERT_TRUE(said.isEmpty()) << said.join('|').toStdString();
        TPanelProject& project = form.Project();
        auto panel = std::make_unique<TMyPanel>();
        panel->FEan = "P1";
        panel->FPanelNameInTab = "Panel1";
        panel->FNumberOfRows = 2;
        panel->FModulesPossibleOnEachRow = 12;
        panel->FModulePlaces.assign(2, std::vector<TModulePlaces>(24));
        // The handle 1 given to these places is the one of the first tree item below.
        Place(*panel, 0, 0, 2, 1, "M1");
        project.Panels.push_back(std::move(panel));
        TItemData::TArgs a;
        a.Handle = 1;
        a.Article = "M1";
        a.SymbolName = "Q1";
        a.PlaceStatus = TPlaceStatus::ps_Panel;
        project.Tree.AddChild(0, std::make_unique<TItemData>(a));
        // The same arguments serve for a second item; only handle and status change. As a preview
        // it counts as left over, which brings up the question at the first click.
        a.Handle = 2;
        a.PlaceStatus = TPlaceStatus::ps_Preview;
        const int loose = project.Tree.AddChild(0, std::make_unique<TItemData>(a));

        auto* tabs = form.findChild<QTabWidget*>("PageControl");
        tabs->setCurrentWidget(form.findChild<QWidget*>("TabSheetExport"));
        // The panel has no places to calculate the heat with: no dissipation page.
        form.findChild<QCheckBox*>("CheckBoxWithHeat")->setChecked(false);
        auto* button = form.findChild<QPushButton*>("ButtonToAutomation");
        ASSERT_TRUE(button->isEnabled());
        const int before = DocumentCount();
        // A module left over and Cancel: nothing is opened.
        closing = &form;
        button->click();
        closing = nullptr;
        // Asked once and answered with Cancel, so the template was not opened.
        EXPECT_EQ(asked, QStringList{paneltest::KitText(205)});
        EXPECT_EQ(DocumentCount(), before);
        EXPECT_TRUE(form.isVisible());

        // The item is now called placed, though no place on the panel has its handle yet. The
        // question no longer comes, as the unchanged count of asked texts shows below.
        project.Tree.Item(loose).FPlaceStatus = TPlaceStatus::ps_Panel;
        // The tree now calls a module placed that no place holds: no line could reach it.
        form.findChild<QCheckBox*>("CheckBoxDrawConnections")->setChecked(false);
        button->click();
        EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();
        EXPECT_EQ(asked.size(), 1);
        ASSERT_EQ(DocumentCount(), before + 1);
        ASSERT_TRUE(form.ExportPage()->Generation());
        const TPanelGeneration& g = *form.ExportPage()->Generation();
        EXPECT_FALSE(form.ExportPage()->InProjectGenerating());
        EXPECT_TRUE(button->isEnabled());
        // Each wait cursor set during the run was taken off again, including the one around the
        // question.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(tabs->currentWidget()->objectName(), "TabSheetExport");
        const safe::IKvnDocument made(Active());
        EXPECT_EQ(QFileInfo(made.Get_FileName()).completeBaseName(), "UnTitled");
        const auto placed =
            SymbolsOf(safe::IKvnPages(safe::IKvnDrawing(made.Get_Drawing()).Get_Pages())
                          .Get_Item(g.LayoutPageIndex));
        // The panel, the module of the kit's default symbol and the supply.
        EXPECT_EQ(placed.size(), 3);
        EXPECT_EQ(placed.value("-A1").Type, "#x600y800");
        EXPECT_EQ(placed.value("-Q1").Type.toUpper(), "KVNTSR_1M.SYM");
        App.CloseProject(made.Get_Handle(), false);

        // The supply's snap point is the form's: a later generation starts from the last one.
        Place(*project.Panels[0], 0, 2, 2, 2, "M1");
        form.findChild<QCheckBox*>("CheckBoxDrawConnections")->setChecked(true);
        std::vector<std::pair<TPoint3D, TPoint3D>> snaps;
        // Wraps the real drawing of the lines and notes the supply's connection point before and
        // after it. The wrapper must still call DrawConnectionLines, because that is what moves
        // the point.
        form.ExportPage()->Steps().ConnectionLines = [&snaps](TPanelGeneration& run) {
            const TPoint3D start = run.AutomationSupplyConnPoint;
            DrawConnectionLines(run);
            snaps.emplace_back(start, run.AutomationSupplyConnPoint);
        };
        for (int run = 0; run < 2; ++run) {
            button->click();
            ASSERT_EQ(int(snaps.size()), run + 1) << said.join('|').toStdString();
            App.CloseProject(safe::IKvnDocument(Active()).Get_Handle(), false);
        }
        // The earlier run drew no lines, so the first of these starts from the zero point. The
        // second run starts where the first ended, although its project is a new one: the point is
        // kept by the form, not by the generation.
        EXPECT_EQ(snaps[0].first, TPoint3D{});
        EXPECT_NE(snaps[0].second, TPoint3D{});
        EXPECT_EQ(snaps[1].first, snaps[0].second);
        form.SetProjectModified(false);
    }
    // Has to happen before the captured lists go out of scope.
    TPanelDialogs::SetMessage(nullptr);
    TPanelDialogs::SetAsk(nullptr);
}

namespace {

// The page's objects with their texts inside its frame: the paper norm's margins of its A sizes,
// 25 mm on the left and 10 mm elsewhere, in the page's units.
void ExpectInsideFrame(const KvnPtr<IKvnPage>& page)
{
    const safe::IKvnPage p(page);
    const safe::IKvnPageSetup setup(p.Get_PageSetup());
    // The paper may be stored with either side first. The longer side is taken as the height for
    // portrait and as the width otherwise.
    const int a = setup.Get_Width(), b = setup.Get_Height();
    const bool portrait = setup.Get_Orientation() == 1;
    const int w = portrait ? std::min(a, b) : std::max(a, b);
    const int h = portrait ? std::max(a, b) : std::min(a, b);
    // How many page units a unit on paper stands for; a scale of 0 counts as 1. At a scale of 0.2
    // the factor is 5, so the left margin of 25 mm becomes 125000.
    const double n = p.Get_Scale() == 0 ? 1 : 1.0 / p.Get_Scale();
    const TKvnRect r = p.PageRect(16);
    const String title = safe::IKvnFigure(KvnPtr<IKvnFigure>(page)).Get_Title();
    EXPECT_GE(r.Left, 25000 * n) << title.toStdString();
    EXPECT_LE(r.Right, (w - 10000) * n) << title.toStdString();
    // Which of Top and Bottom is the larger is not assumed; the lower is held against the bottom
    // margin and the higher against the top one.
    EXPECT_GE(std::min(r.Top, r.Bottom), 10000 * n) << title.toStdString();
    EXPECT_LE(std::max(r.Top, r.Bottom), (h - 10000) * n) << title.toStdString();
}

} // namespace

// The shipped sample on the shipped kit: its template, symbols and module database.
TEST_F(GenerationInProgram, TheShippedSampleOnTheShippedKit)
{
    TFormHost host;
    // The program folder comes from the environment, so this test needs MRL_PROGRAM_DIR to point
    // to a folder with the kit and its samples.
    host.System = qEnvironmentVariable("MRL_PROGRAM_DIR") + "/";
    host.Work = Dir.File("work") + "/";
    QDir().mkpath(host.Work);
    QStringList said;
    TPanelDialogs::SetMessage([&](const String&, const String& text) { said << text; });
    TFormTessaroArgs args;
    args.Host = &host;
    args.Text = paneltest::KitText;
    args.LanguageStr = "UK_";
    {
        TFormTessaro form(args);
        form.show();
        form.LoadPanelFile(host.System + "Samples/Distribution.TSRP");
        ASSERT_TRUE(said.isEmpty()) << said.join('|').toStdString();
        // With all modules placed there is nothing to ask, which is why no question handler is set
        // in this test.
        ASSERT_TRUE(form.Project().AllPlaced());
        const int before = DocumentCount();
        ASSERT_TRUE(form.ExportPage()->ButtonToAutomationClick());
        EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();
        ASSERT_EQ(DocumentCount(), before + 1);
        // Noted while the form still has the generation; it stays valid for the reopened file
        // because the page order is saved.
        const int layout = form.ExportPage()->Generation()->LayoutPageIndex;
        const safe::IKvnDocument made(Active());
        EXPECT_EQ(QFileInfo(made.Get_FileName()).completeBaseName(), "Distribution");
        made.SaveAs(Path("Distribution.PRO"));
        App.CloseProject(made.Get_Handle(), false);
        const std::int32_t h = App.OpenProject(Path("Distribution.PRO"));
        ASSERT_NE(h, 0);
        const safe::IKvnPages pages(
            safe::IKvnDrawing(safe::IKvnDocument(Active()).Get_Drawing()).Get_Pages());
        // Cover, one ground plane (the other deleted), the generated list behind the ground
        // planes, the template's heat page and the diagram in place of the template's
        // single-line page, renumbered.
        QStringList numbers, titles;
        for (int i = 0; i < pages.Get_Count(); ++i) {
            numbers << safe::IKvnPage(pages.Get_Item(i)).Get_PageNumber();
            titles << safe::IKvnFigure(KvnPtr<IKvnFigure>(pages.Get_Item(i))).Get_Title();
        }
        // The titles are printed on a failure, as they show at once which page is missing or left
        // over.
        ASSERT_EQ(pages.Get_Count(), 5) << titles.join('|').toStdString();
        EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4", "5"}));
        // No empty page of the template is left: the list has pages of its own, the diagram
        // fills the template's single-line page with its title block.
        EXPECT_FALSE(titles.contains("Component functions")) << titles.join('|').toStdString();
        EXPECT_EQ(titles[4], "SLD");
        EXPECT_GT(safe::IKvnSymbols(safe::IKvnPage(pages.Get_Item(4)).Get_Symbols()).Get_Count(),
                  5);
        EXPECT_TRUE(safe::IKvnPage(pages.Get_Item(4)).Get_PageHeader());
        ExpectInsideFrame(pages.Get_Item(4));
        // Each module by the single-line symbol its record names, none by the placeholder.
        QStringList diagramTypes;
        // The phase markers are symbols of their own on this page and are left out, so that the
        // list holds the modules and the incoming signal.
        for (const TPlaced& p : SymbolsOf(pages.Get_Item(4)))
            if (p.Type.compare("SLDShowPhase.SYM", Qt::CaseInsensitive) != 0)
                diagramTypes << p.Name + "=" + p.Type.toUpper();
        // Sorted, so that the comparison does not depend on the order of symbols that share a
        // name.
        diagramTypes.sort();
        EXPECT_EQ(diagramTypes, (QStringList{"-Q1=SLD_RCD.SYM", "-Q2=SLD_QF.SYM", "-Q3=SLD_QF.SYM",
                                             "-Q4=SLD_QF.SYM", "-Q5=SLD_QF.SYM", "-Q6=SLD_QF.SYM",
                                             "L1,L2,L3,N=SGSIGNAL.SYM"}))
            << diagramTypes.join(' ').toStdString();
        EXPECT_EQ(safe::IKvnFigure(KvnPtr<IKvnFigure>(pages.Get_Item(layout + 1))).Get_Title(),
                  paneltest::KitText(2000));
        // The panel drawing, the function list and the heat table inside their pages' frames.
        for (const int page : {layout, layout + 1, 3})
            ExpectInsideFrame(pages.Get_Item(page));
        // The heat table on the template's heat page, the last one.
        const safe::IKvnSymbols heat(safe::IKvnPage(pages.Get_Item(3)).Get_Symbols());
        QStringList heatTypes;
        for (int i = 0; i < heat.Get_Count(); ++i)
            heatTypes
                << safe::IKvnLibType(safe::IKvnSymbol(heat.Get_Item(i)).Get_LibType()).Get_Name();
        EXPECT_TRUE(heatTypes.contains("SymbolPowerDissipation1"))
            << heatTypes.join(' ').toStdString();
        // Its first column names the placed modules instead of their tree rows.
        QStringList column0;
        for (int i = 0; i < heat.Get_Count(); ++i) {
            const auto type = safe::IKvnSymbol(heat.Get_Item(i)).Get_LibType();
            if (safe::IKvnLibType(type).Get_Name() != "SymbolPowerDissipation1")
                continue;
            // The table's texts belong to the library type the symbol refers to, not to the symbol
            // on the page, so they are read through the type's figure.
            const safe::IKvnTexts texts(safe::IKvnFigure(type.Query<IKvnFigure>()).Get_Texts());
            for (int k = 0; k < texts.Get_Count(); ++k) {
                const safe::IKvnText text(texts.Get_Item(k));
                int x = 0, y = 0, z = 0;
                text.GetXYZ(x, y, z);
                // The first column starts at x = 0, and the rows lie below the heading, which the
                // limit of 38 mm under the origin cuts off.
                if (x == 0 && y < -38000)
                    column0 << text.Get_Text();
            }
        }
        // The first row is the tree's root and keeps its number; the rows of modules show their
        // names.
        EXPECT_EQ(column0.value(0), "0") << column0.join(' ').toStdString();
        EXPECT_TRUE(column0.contains("-Q1") && column0.contains("-Q6"))
            << column0.join(' ').toStdString();
        EXPECT_EQ(safe::IKvnFigure(KvnPtr<IKvnFigure>(pages.Get_Item(layout))).Get_Title(),
                  paneltest::KitText(14));
        const auto placed = SymbolsOf(pages.Get_Item(layout));
        QStringList types;
        for (const TPlaced& p : placed)
            types << p.Name + "=" + p.Type.toUpper();
        types.sort();
        // The panel has no file and is drawn from its size. The module files differ in width, and
        // -W is the supply.
        EXPECT_EQ(types, (QStringList{"-A1=#X300Y400", "-Q1=TSR_RCD4.SYM", "-Q2=KVNTSR_1M.SYM",
                                      "-Q3=KVNTSR_1M.SYM", "-Q4=KVNTSR_1M.SYM", "-Q5=KVNTSR_3M.SYM",
                                      "-Q6=KVNTSR_3M.SYM", "-W=TSR_SUPPLY.SYM"}))
            << types.join(' ').toStdString();
        App.CloseProject(h, false);
        form.SetProjectModified(false);
    }
    TPanelDialogs::SetMessage(nullptr);
}

// The project data the form hands to the generation: its edits, the sample's panel from the
// kit's database and the last heat result.
TEST_F(GenerationInProgram, TheProjectDataOfTheForm)
{
    // No project is generated here. The form is filled from the sample, and the list of
    // replacements it would hand over is read directly.
    TFormHost host;
    host.System = qEnvironmentVariable("MRL_PROGRAM_DIR") + "/";
    host.Work = Dir.File("work") + "/";
    QDir().mkpath(host.Work);
    QStringList said;
    TPanelDialogs::SetMessage([&](const String&, const String& text) { said << text; });
    TFormTessaroArgs args;
    args.Host = &host;
    args.Text = paneltest::KitText;
    args.LanguageStr = "UK_";
    {
        TFormTessaro form(args);
        form.show();
        form.LoadPanelFile(host.System + "Samples/Distribution.TSRP");
        ASSERT_TRUE(said.isEmpty()) << said.join('|').toStdString();
        form.findChild<QLineEdit*>("EditPDCustomerName")->setText("A customer");
        QMap<QString, QString> data;
        // The names are kept in a list of their own because the map sorts them, and the first and
        // last entries are checked by position.
        QStringList names;
        for (const TProjectDataPair& p : form.ExportPage()->BuildProjectDataList()) {
            names << p.LookFor;
            data[p.LookFor] = p.ReplaceWith;
        }
        EXPECT_EQ(names.value(0), form.Options()->ProjectDataCustomerName);
        EXPECT_EQ(data[form.Options()->ProjectDataCustomerName], "A customer");
        // Panel entries are numbered from 1, so Name1 belongs to the panel at index 0.
        EXPECT_EQ(data["Name1"], form.Project().Panels.at(0)->FPanelNameInTab);
        EXPECT_TRUE(data["Height1"].endsWith("mm")) << data["Height1"].toStdString();
        // A height of -1 would mean that the panel's size was not found in the database.
        EXPECT_NE(data["Height1"], "-1mm");
        EXPECT_EQ(names.last(), "MaxMainBreakerCurrent");
        EXPECT_TRUE(names.contains("TotalN"));
        EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();
        form.SetProjectModified(false);
    }
    TPanelDialogs::SetMessage(nullptr);
}

// The 20-panel project of 500 modules the project file tests use, generated as it stands.
TEST_F(GenerationInProgram, TwentyPanelsOfFiveHundredModules)
{
    // A large project as a check by counting: symbols on the page, names in the tree and lines
    // must agree with the places the project really uses.
    WriteTemplate({0, 1, 1, 0});
    std::vector<paneltest::TModuleRow> rows;
    const QString images = Dir.File("images") + "/";
    QDir().mkpath(images);
    paneltest::GenerateProject(Project, 20, 500, 0, images, &rows);
    // The generator's rows are copied into the lookup without a TSR_MECHTYPE, so asking for the
    // symbol file returns the caller's default.
    for (const paneltest::TModuleRow& r : rows)
        Lookup.Rows[r.Ean] = {{"TSR_SYMBOLSIZE", r.SymbolSize},
                              {"TSR_PANELROWS", r.PanelRows},
                              {"TSR_MODULES", r.Modules},
                              {"TSR_DESCRIPTION", r.Description},
                              {"TSR_TYPE", r.Type},
                              {"TSR_ADJUSTMENT", ""}};
    int placed = 0;
    for (const auto& panel : Project.Panels) {
        Pictures.emplace_back(panel->FPosition.X, panel->FPosition.Y, 150, 200);
        // A module covers several places. Those marked as its right part are skipped, so each
        // module counts once.
        for (const auto& row : panel->FModulePlaces)
            for (const TModulePlaces& p : row)
                placed += p.Used && p.Status != TModulePlacesStatus::MPS_Right ? 1 : 0;
    }
    // The project generator calls every module placed; the ones that found no place are not.
    QSet<int> held;
    // Handles that some place really holds. A set, since the same handle stands on each place of a
    // module.
    for (const auto& panel : Project.Panels)
        for (const auto& row : panel->FModulePlaces)
            for (const TModulePlaces& p : row)
                if (p.Used)
                    held << p.FHandle;
    // Starts behind the root. Without this correction the tree would promise symbols for modules
    // that have no place, and the lines would look for them.
    for (int i = 1; i < Project.Tree.Count(); ++i)
        if (!held.contains(Project.Tree.Item(i).FHandle))
            Project.Tree.Item(i).FPlaceStatus = TPlaceStatus::ps_NotHandled;
    TPanelGeneration g(Env());
    ASSERT_TRUE(g.ButtonToAutomationClick({true, true, false, false, false}))
        << Shown.join('|').toStdString();
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join('|').toStdString();
    const auto page =
        safe::IKvnPages(safe::IKvnDrawing(safe::IKvnDocument(Active()).Get_Drawing()).Get_Pages())
            .Get_Item(g.LayoutPageIndex);
    const auto symbols = SymbolsOf(page);
    // The panels, every placed module and the supply.
    EXPECT_EQ(symbols.size(), 20 + placed + 1);
    // Every placed module is named as its symbol; the ones left over keep no name.
    int named = 0, unnamed = 0;
    for (int i = 1; i < Project.Tree.Count(); ++i) {
        const String& name = Project.Tree.Item(i).FAutomationName;
        // A name counts only if a symbol on the page bears it, so a name in the tree that was
        // never drawn is noticed.
        named += !name.isEmpty() && symbols.contains(name) ? 1 : 0;
        unnamed += name.isEmpty() ? 1 : 0;
    }
    EXPECT_EQ(named, placed);
    // Together with the check above this accounts for all 500 modules: each is either named and
    // drawn or has no name.
    EXPECT_EQ(unnamed, 500 - placed);
    // With lines: one for each module under a placed feeder at least, routed or straight.
    EXPECT_GE(safe::IKvnLines(safe::IKvnPage(page).Get_Lines()).Get_Count(), placed);
    App.CloseProject(safe::IKvnDocument(Active()).Get_Handle(), false);
}

namespace {

// A copy of one line of the page: its points in drawing order, its pen and whether the program
// treats it as electrical.
struct TDrawnLine {
    std::vector<TPoint3D> Points;
    int Pen = 0;
    bool Electrical = false;
};

std::vector<TDrawnLine> LinesOf(const KvnPtr<IKvnPage>& page)
{
    std::vector<TDrawnLine> all;
    const safe::IKvnLines lines(safe::IKvnPage(page).Get_Lines());
    for (int i = 0; i < lines.Get_Count(); ++i) {
        const auto line = lines.Get_Item(i);
        TDrawnLine d;
        // The pen is available on the newer line interface, the electrical mark and the points on
        // the basic one.
        d.Pen = safe::IKVNLine5(line.Query<IKVNLine5>()).Get_PenIndex();
        d.Electrical = safe::IKvnLine(line).Get_Electrical();
        const safe::IKvnPoints points(safe::IKvnLine(line).Get_Points());
        for (int k = 0; k < points.Get_Count(); ++k) {
            TPoint3D p;
            safe::IKvnStatusPoint(points.Get_Item(k)).GetXYZ(p.X, p.Y, p.Z);
            d.Points.push_back(p);
        }
        all.push_back(d);
    }
    return all;
}

} // namespace

// Adds a ready arrangement for runs with the lines switched on. The layout is small enough that
// the wanted lines can be counted by hand.
struct ConnectionLinesInProgram : GenerationInProgram {
    // A feeder on the top row with the given modules below it, and a second feeder beside it;
    // generated with lines of one pen per net.
    std::unique_ptr<TPanelGeneration> Generate(const std::vector<const char*>& below)
    {
        // The project is still open when this returns, and the caller closes it. The generation is
        // returned too, because the net check works on its symbols and its page. A function with a
        // return value cannot use ASSERT, hence the EXPECTs.
        WriteTemplate({0, 1, 1, 0});
        TMyPanel& panel = AddPanel("PAN1", "Panel1", 2, 12, {0, 0});
        Pictures = {QRect(0, 0, 150, 200)};
        const int q1 = AddModule(0, 11, "Q1");
        Place(panel, 0, 0, 2, 11, "Q1ART");
        // AddModule leaves the article empty, but the lines need it in the tree as well as on the
        // place.
        Project.Tree.Item(q1).FArticle = "Q1ART";
        for (size_t i = 0; i < below.size(); ++i) {
            const int handle = 12 + int(i);
            const int node = AddModule(q1, handle, "Q");
            Project.Tree.Item(node).FArticle = QString::fromLatin1(below[i]);
            // Modules of two places start at 0, 3, 6 and so on, which leaves one empty place
            // between neighbours. The row of 24 places has room for eight.
            Place(panel, 1, 3 * int(i), 2, handle, below[i]);
        }
        const int q5 = AddModule(0, 30, "Q5");
        Project.Tree.Item(q5).FArticle = "Q1ART";
        Place(panel, 0, 4, 2, 30, "Q1ART");
        // With -1 the lines get one pen per net instead of one fixed colour, which lets a test
        // count the nets by their pens.
        Options.SystemDataLineColor = -1;
        auto g = std::make_unique<TPanelGeneration>(Env());
        EXPECT_TRUE(g->ButtonToAutomationClick({true, true, false, false, false}));
        EXPECT_TRUE(Shown.isEmpty()) << Shown.join('|').toStdString();
        return g;
    }
};

TEST_F(ConnectionLinesInProgram, LinesFollowTheTreeAndMatchTheProgramsNets)
{
    // Five lines are wanted: the supply to Q1 and Q5, and Q1 to the three modules under it.
    const auto g = Generate({"Q1ART", "Q1ART", "Q1ART"});
    // Every tree net is the net the program traces over the drawn lines.
    TConnectionLines check(*g);
    EXPECT_TRUE(check.CheckIfEachNetIsConnected());

    const safe::IKvnDocument made(Active());
    made.SaveAs(Path("Lines.PRO"));
    App.CloseProject(made.Get_Handle(), false);
    const std::int32_t h = App.OpenProject(Path("Lines.PRO"));
    ASSERT_NE(h, 0);
    const auto page =
        safe::IKvnPages(safe::IKvnDrawing(safe::IKvnDocument(Active()).Get_Drawing()).Get_Pages())
            .Get_Item(g->LayoutPageIndex);
    const auto lines = LinesOf(page);
    // More pieces than the five wanted lines: routed, not straight.
    EXPECT_GT(lines.size(), 5u);
    QSet<int> pens;
    for (const TDrawnLine& l : lines) {
        EXPECT_TRUE(l.Electrical);
        ASSERT_GE(l.Points.size(), 2u);
        // Each segment runs along one axis, as routed lines do; a slanted one would be the
        // straight fallback.
        for (size_t k = 0; k + 1 < l.Points.size(); ++k)
            EXPECT_TRUE(l.Points[k].X == l.Points[k + 1].X || l.Points[k].Y == l.Points[k + 1].Y);
        pens << l.Pen;
    }
    // One pen per net: the supply's net and the feeder's.
    EXPECT_EQ(pens, (QSet<int>{0, 1}));
    App.CloseProject(h, false);
}

TEST_F(ConnectionLinesInProgram, AModuleThatTakesNoLineLeavesTheNetsRouted)
{
    // An adjustment piece under the feeder has a symbol but no line to it.
    Lookup.Rows["NOLINE"] = {{"TSR_MECHTYPE", "MCB.SYM"}, {"TSR_ADJUSTMENT", "1"}};
    // Wanted are four lines: the supply to both feeders and Q1 to the two Q1ART modules. The piece
    // between them must not make the net check fail and so replace the routed lines.
    const auto g = Generate({"Q1ART", "NOLINE", "Q1ART"});
    TConnectionLines check(*g);
    EXPECT_TRUE(check.CheckIfEachNetIsConnected());
    const auto page =
        safe::IKvnPages(safe::IKvnDrawing(safe::IKvnDocument(Active()).Get_Drawing()).Get_Pages())
            .Get_Item(g->LayoutPageIndex);
    // More pieces than the four wanted lines: routed, not straight.
    EXPECT_GT(LinesOf(page).size(), 4u);
    App.CloseProject(safe::IKvnDocument(Active()).Get_Handle(), false);
}

TEST_F(ConnectionLinesInProgram, ANetTheProgramTracesOtherwiseGetsStraightLines)
{
    // A module with a second pin on its feed: the program's net meets that symbol twice.
    WriteSymbol("JOINED.SYM", [](const safe::IKvnFigure& f, const safe::IKvnDrawing& d) {
        Line(f, d, Box(0, -20000, 18000, 20000));
        const safe::IKvnLibTypeConnections c(f.Get_Connections());
        c.Add(9000, 20000, 0);
        c.Add(9000, -20000, 0);
        // The same point as the first pin, so a line ending there touches two pins of one symbol.
        c.Add(9000, 20000, 0);
    });
    Lookup.Rows["JOINART"] = {{"TSR_MECHTYPE", "JOINED.SYM"}, {"TSR_ADJUSTMENT", ""}};
    // Two lines from the supply and two from Q1 make the four that are expected.
    const auto g = Generate({"JOINART", "Q1ART"});
    const auto page =
        safe::IKvnPages(safe::IKvnDrawing(safe::IKvnDocument(Active()).Get_Drawing()).Get_Pages())
            .Get_Item(g->LayoutPageIndex);
    // The routed lines are gone: one straight line per wanted connection.
    const auto lines = LinesOf(page);
    EXPECT_EQ(lines.size(), 4u);
    // Two points mean a direct line from pin to pin. It must be electrical all the same, so that
    // the connection still exists for the program.
    for (const TDrawnLine& l : lines) {
        EXPECT_EQ(l.Points.size(), 2u);
        EXPECT_TRUE(l.Electrical);
    }
    App.CloseProject(safe::IKvnDocument(Active()).Get_Handle(), false);
}

TEST_F(ConnectionLinesInProgram, WantedLinesFromTheTree)
{
    // Kept for the later block that needs a supply with one pin too many.
    WriteSymbol("SUPPLY2.SYM", [](const safe::IKvnFigure& f, const safe::IKvnDrawing& d) {
        Line(f, d, Box(-3000, 0, 3000, 10000));
        safe::IKvnLibTypeConnections(f.Get_Connections()).Add(0, 0, 0);
        safe::IKvnLibTypeConnections(f.Get_Connections()).Add(0, 10000, 0);
    });
    WriteSymbol("THREE.SYM", [](const safe::IKvnFigure& f, const safe::IKvnDrawing& d) {
        Line(f, d, Box(0, -20000, 18000, 20000));
        const safe::IKvnLibTypeConnections c(f.Get_Connections());
        c.Add(9000, 20000, 0);
        c.Add(9000, -20000, 0);
        // A second pin at the bottom edge, so that the outgoing side of a feeder is no longer
        // unique.
        c.Add(3000, -20000, 0);
    });
    Lookup.Rows["THREE"] = {{"TSR_MECHTYPE", "THREE.SYM"}, {"TSR_ADJUSTMENT", ""}};
    WriteTemplate({0, 1, 1, 0});
    TMyPanel& panel = AddPanel("PAN1", "Panel1", 2, 12, {0, 0});
    Pictures = {QRect(0, 0, 150, 200)};
    // Q1 feeds Q2, Q5 and the unplaced Q3, whose child Q4 is placed.
    const int q1 = AddModule(0, 11, "Q1");
    const int q2 = AddModule(q1, 12, "Q2");
    const int q3 = AddModule(q1, 13, "Q3");
    AddModule(q3, 14, "Q4");
    AddModule(q1, 15, "Q5");
    for (int i = 1; i < Project.Tree.Count(); ++i)
        Project.Tree.Item(i).FArticle = "Q1ART";
    // Unplaced although it has a placed child. No line can end at it, and Q4 below it must not be
    // joined to Q1 in its stead.
    Project.Tree.Item(q3).FPlaceStatus = TPlaceStatus::ps_Preview;
    Place(panel, 0, 0, 2, 11, "Q1ART");
    Place(panel, 1, 0, 2, 12, "Q1ART");
    Place(panel, 1, 3, 2, 14, "Q1ART");
    Place(panel, 1, 6, 2, 15, "Q1ART");

    // Copies of what the step found. They are read after the project was closed and the generation
    // is gone.
    struct TSeen {
        bool Result = false;
        std::vector<TMyLines3D> Lines;
        std::vector<TArraySymbol> Symbols;
        bool NetsMatch = false;
    };
    // Generates once with the given supply side and looks into the line step from inside. The
    // wanted lines are collected and copied before Run() does the whole work, and the nets are
    // checked after it, when the lines are on the page.
    const auto generate = [this](int direction) {
        Project.Options.PowerDirection = direction;
        TSeen seen;
        TGenerationEnv e = Env();
        e.ConnectionLines = [&seen](TPanelGeneration& g) {
            TConnectionLines c(g);
            seen.Result = c.GetLinesBetweenSymbols();
            seen.Lines = c.Router.LinesToBeDrawn;
            seen.Symbols = g.ArraySymbols;
            c.Run();
            seen.NetsMatch = c.CheckIfEachNetIsConnected();
        };
        TPanelGeneration g(e);
        EXPECT_TRUE(g.ButtonToAutomationClick({true, true, false, false, false}));
        App.CloseProject(safe::IKvnDocument(Active()).Get_Handle(), false);
        return seen;
    };
    // A module's pins by height; module entries follow the rails: Q1, then Q2 on the second.
    const auto pin = [](const TSeen& s, size_t module, bool upper) {
        // The comparison is turned round for the lower pin, so that the "largest" element is the
        // one with the smallest y. A missing entry throws instead of reading past the end.
        const auto& c = s.Symbols.at(module).ConnPoints;
        return *std::max_element(c.begin(), c.end(), [upper](const TPoint3D& x, const TPoint3D& y) {
            return upper ? x.Y < y.Y : x.Y > y.Y;
        });
    };
    for (const int direction : {0, 1}) {
        // At the bottom the lines run from the feeder's upper to the module's lower pin.
        SCOPED_TRACE(direction == 0 ? "supply at the top" : "supply at the bottom");
        const bool top = direction == 0;
        // Supply at the top: the lines leave a feeder at its lower pin and enter a module at its
        // upper one. With the supply at the bottom both are exchanged, which the negated flag
        // expresses.
        const TSeen s = generate(direction);
        ASSERT_TRUE(s.Result) << Shown.join('|').toStdString();
        // The supply to Q1, Q1 to Q2 and Q5; nothing under the unplaced Q3.
        ASSERT_EQ(s.Lines.size(), 3u);
        // Entries 2 and 3 are Q1 and Q2. The first wanted line ends at Q1, the second leads from
        // there to Q2.
        EXPECT_EQ(s.Lines[0].OrgStartStop.Point2, pin(s, 2, top));
        EXPECT_EQ(s.Lines[1].OrgStartStop.Point1, pin(s, 2, !top));
        EXPECT_EQ(s.Lines[1].OrgStartStop.Point2, pin(s, 3, top));
        EXPECT_EQ(s.Lines[1].Point1IsUp, top);
        EXPECT_TRUE(s.NetsMatch);
    }
    {
        SCOPED_TRACE("a feeder of three pins: the net check cannot tell which");
        // Replaces the article on Q2's places, so its symbol has three pins, and gives it Q6 to
        // feed. That adds a fourth wanted line.
        Place(panel, 1, 0, 2, 12, "THREE");
        const int q6 = AddModule(q2, 16, "Q6");
        Project.Tree.Item(q6).FArticle = "Q1ART";
        Place(panel, 1, 9, 2, 16, "Q1ART");
        const TSeen s = generate(0);
        EXPECT_TRUE(s.Result) << Shown.join('|').toStdString();
        EXPECT_EQ(s.Lines.size(), 4u);
        // The lines are still found; it is the check that gives up.
        EXPECT_FALSE(s.NetsMatch);
    }
    {
        SCOPED_TRACE("a supply of two pins: 321 with its type, no lines");
        Shown.clear();
        Options.PathToSupplySymbol = Symbols + "SUPPLY2.SYM";
        const TSeen s = generate(0);
        EXPECT_FALSE(s.Result);
        ASSERT_FALSE(Shown.isEmpty());
        // The message names the symbol file without its folder.
        EXPECT_EQ(Shown[0], paneltest::KitText(321).replace("%s", "SUPPLY2.SYM"))
            << Shown.join('|').toStdString();
        EXPECT_TRUE(s.Lines.empty());
    }
    {
        SCOPED_TRACE("only the root: nothing wanted");
        Shown.clear();
        // The panel still holds its places and the supply still has two pins. With no module in
        // the tree no line is wanted, so the run succeeds where the block before failed.
        Project.Tree.Reset("power.bmp");
        const TSeen s = generate(0);
        EXPECT_TRUE(s.Result);
        EXPECT_TRUE(s.Lines.empty());
    }
}

// The line helpers are called one at a time on a page that was laid out without lines. All lines
// on it are the ones added here, so their number and order are known.
TEST_F(ConnectionLinesInProgram, LooseEndsAndTheSupplySnap)
{
    WriteTemplate({0, 1, 1, 0});
    TMyPanel& panel = AddPanel("PAN1", "Panel1", 2, 12, {0, 0});
    Pictures = {QRect(0, 0, 150, 200)};
    AddModule(0, 11, "Q1");
    Place(panel, 0, 0, 2, 11, "Q1ART");
    TPanelGeneration g(Env());
    ASSERT_TRUE(g.ButtonToAutomationClick({true, false, false, false, false}));
    const KvnPtr<IKvnPage> layout =
        safe::IKvnPages(safe::IKvnDrawing(safe::IKvnDocument(Active()).Get_Drawing()).Get_Pages())
            .Get_Item(g.LayoutPageIndex);
    const safe::IKvnPage page(layout);
    // A line of two points, appended to the page's lines.
    const auto add = [&page](const TPoint3D& a, const TPoint3D& b) {
        const safe::IKvnLine l(safe::IKvnLines(page.Get_Lines()).Add());
        l.AddPoint(a.X, a.Y, 0);
        l.AddPoint(b.X, b.Y, 0);
    };
    TConnectionLines c(g);
    {
        SCOPED_TRACE("three loose ends: the first joined to the nearer, the third left");
        // Far to the right of the panel, so that no other object is near. All three lines meet at
        // b, and their other ends are loose.
        const TPoint3D b{5000000, 100000, 0};
        add({5000000, 0, 0}, b);
        add(b, {5000000, 300000, 0});
        add(b, {5010000, 100000, 0});
        // From the first loose end at (5000000, 0) the second is 300 mm away and the third about
        // 100.5 mm, so the new line goes to the third although the second comes earlier.
        c.JoinLooseLineEnds();
        const auto lines = LinesOf(layout);
        // Three lines added and one joined. The new one is the last, which is why index 3 is
        // checked.
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[3].Points, (std::vector<TPoint3D>{{5000000, 0, 0}, {5010000, 100000, 0}}));
    }
    {
        SCOPED_TRACE("the supply onto the nearest line point below it, then left there");
        const auto supply =
            safe::IKvnDrawing(safe::IKvnDocument(Active()).Get_Drawing())
                .GetSymbolFromHandle(g.LayoutPageIndex, std::int32_t(g.AutomationSupplyHandle));
        ASSERT_TRUE(supply);
        TPoint3D at;
        safe::IKvnSymbol(supply).GetXYZ(at.X, at.Y, at.Z);
        add({at.X, at.Y - 50000, 0}, {at.X + 10000, at.Y - 50000, 0});
        c.SnapSupplySymbol();
        TPoint3D now;
        safe::IKvnSymbol(supply).GetXYZ(now.X, now.Y, now.Z);
        EXPECT_EQ(now, (TPoint3D{at.X, at.Y - 50000, 0}));
        // The position before the move is kept as the old connection point. It equals the symbol's
        // position because SUPPLY.SYM has its pin on the origin.
        EXPECT_EQ(g.AutomationSupplyOldConnPoint, at);
        // This line has its ends 10 mm below and 5 mm above the supply's new position, so another
        // move would show. The supply already stands on a line point and has to stay.
        add({at.X, at.Y - 60000, 0}, {at.X, at.Y - 45000, 0});
        c.SnapSupplySymbol();
        safe::IKvnSymbol(supply).GetXYZ(now.X, now.Y, now.Z);
        EXPECT_EQ(now, (TPoint3D{at.X, at.Y - 50000, 0}));
    }
    App.CloseProject(safe::IKvnDocument(Active()).Get_Handle(), false);
}
