/*
 * Runs the router output window against a small test page and a host that only records what it is
 * asked, then reads the results from the page's pens, the host's records and the grid cells. The
 * fixture writes fixed settings into a temporary folder, and its helpers open a window on the
 * scene, look up the row of a line and send a mouse press to a cell. Widgets are found by object
 * name, so renaming one breaks the tests. Rows count as in the lists, where row 0 is the header,
 * so a grid item sits one row higher.
 */
#include "routing/gui/RouterOutputForm.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/Gui.h"
#include "routing/TestRoutePage.h"
#include "tests/testmain/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// All three ids carry the routed mark; an extra bit sets cores and jumpers apart from wires, which
// have the mark alone.
constexpr Cardinal Wire = RoutedLineMark;
constexpr Cardinal Core = RoutedLineMark | RoutedCableCoreBit;
constexpr Cardinal Jumper = RoutedLineMark | RoutedJumperBit;

// The document window as the tests see it: what the window asked of it.
class TTestHost : public IRouterOutputHost {
public:
    // A test sets this to false to play a document window that has moved to another page; the next
    // request for the output page sets it back and is counted.
    bool Shown = true;
    int PageChanges = 0;
    // -1 stands for none in the line, the segment and the diagram symbol.
    int Highlighted = -1, HighlightedSegment = -1, UnHighlights = 0, Diagram = -1;
    std::vector<TKvnPoint3D> CrossHair;

    bool ShowsOutputPage() const override { return Shown; }
    void ShowOutputPage() override
    {
        Shown = true;
        ++PageChanges;
    }
    void HighlightLine(int ALine) override
    {
        Highlighted = ALine;
        // Clearing the segment lets a test tell a whole highlighted line from one highlighted
        // segment of it.
        HighlightedSegment = -1;
    }
    void HighlightSegment(int ALine, int APoint) override
    {
        Highlighted = ALine;
        HighlightedSegment = APoint;
    }
    void UnHighlight() override
    {
        Highlighted = HighlightedSegment = -1;
        ++UnHighlights;
    }
    // Every move is kept in order, so the tests read the latest target with back().
    void MoveCrossHair(const TKvnPoint3D& APoint) override { CrossHair.push_back(APoint); }
    void GotoDiagramSymbol(int ASymbol) override { Diagram = ASymbol; }
};

// A small layout page as the layout router leaves it: four components, one tray along the
// mounting rail, two wires, two cables (the cores of W10 differ by 30 mm) and two jumpers.
struct TLayoutScene {
    TTestRoutePage Page;
    int K1 = -1, X1 = -1, M1 = -1, Q1 = -1, Tray = -1;
    std::vector<int> Wires, Cores, Jumpers;

    int Component(const char* AName, Integer ALeft, Integer AWidth,
                  std::initializer_list<const char*> APins)
    {
        // The body lies between Y 60000 and 100000 and the pins sit on its lower edge, the first
        // 5000 in from the left and the others 10000 apart. For -X1 at 110000 that gives pins at X
        // 115000, 125000 and 135000.
        const int S = Page.AddSymbol({ALeft, 100000, ALeft + AWidth, 60000});
        TTestRouteSymbol& Sym = Page.Symbols[size_t(S)];
        Sym.FullName = QString::fromLatin1(AName);
        // mid(1) drops the leading minus, so -K1 gets the type text "Type K1" and the article
        // "ART-K1".
        Sym.TypeText = QStringLiteral("Type %1").arg(Sym.FullName.mid(1));
        Sym.Article = QStringLiteral("ART-%1").arg(Sym.FullName.mid(1));
        Integer X = ALeft + 5000;
        for (const char* P : APins) {
            TTestRoutePin Pin;
            Pin.Name = QString::fromLatin1(P);
            Pin.Position = {X, 60000, 0};
            Sym.Pins.push_back(Pin);
            X += 10000;
        }
        return S;
    }
    int Routed(Cardinal AId, const TKvnPoint3D& AFrom, const TKvnPoint3D& ATo, Integer ADepth,
               const String& AName, const String& AArticle, std::vector<int>& AList)
    {
        // The route goes straight down from the first pin to the depth, across, and up to the
        // second pin. Its length is therefore twice the drop plus the distance between the pins,
        // which the length checks below rely on.
        const int L = Page.AddLine({AFrom, {AFrom.X, ADepth, 0}, {ATo.X, ADepth, 0}, ATo});
        TTestRouteLine& Line = Page.Lines[size_t(L)];
        Line.InternalId = AId;
        Line.HasTexts = true;
        Line.Name = AName;
        Line.Article = AArticle;
        AList.push_back(L);
        return L;
    }
    TKvnPoint3D Pin(int ASymbol, int APin) const
    {
        return Page.Symbols[size_t(ASymbol)].Pins[size_t(APin)].Position;
    }

    TLayoutScene()
    {
        K1 = Component("-K1", 10000, 40000, {"13", "14"});
        X1 = Component("-X1", 110000, 40000, {"1", "2", "3"});
        Q1 = Component("-Q1", 170000, 20000, {"1"});
        M1 = Component("-M1", 220000, 40000, {"U", "V"});
        // The long piece runs at Y 40000, the depth of both wires and of two cores; the second
        // core of W10 runs at 10000 instead and so becomes the longer one.
        Tray = Page.AddLine({{10000, 40000, 0}, {260000, 40000, 0}, {260000, 10000, 0}},
                            ls_EmptyBox, true, 60000);
        Routed(Wire, Pin(K1, 0), Pin(X1, 0), 40000, QStringLiteral("W1 (wire) -K1:13 (to) -X1:1"),
               QStringLiteral("H07V-K 1.5"), Wires);
        Routed(Wire, Pin(K1, 1), Pin(X1, 1), 40000, QStringLiteral("W2 (wire) -K1:14 (to) -X1:2"),
               QStringLiteral("H07V-K 1.5"), Wires);
        Routed(Core, Pin(X1, 2), Pin(M1, 0), 40000,
               QStringLiteral("(cable W10:1) -X1:3 (to) -M1:U"), QStringLiteral("NYM 3x1.5"),
               Cores);
        Routed(Core, Pin(Q1, 0), Pin(M1, 1), 10000,
               QStringLiteral("(cable W10:2) -Q1:1 (to) -M1:V"), QStringLiteral("NYM 3x1.5"),
               Cores);
        Routed(Core, Pin(K1, 0), Pin(Q1, 0), 40000,
               QStringLiteral("(cable W11:1) -K1:13 (to) -Q1:1"), QStringLiteral("NYM 3x1.5"),
               Cores);
        Routed(Jumper, Pin(X1, 0), Pin(X1, 1), 55000,
               QStringLiteral("J1 (jumper) -X1:1 (to) -X1:2"), QStringLiteral("Bridge 2"), Jumpers);
        Routed(Jumper, Pin(X1, 1), Pin(X1, 2), 55000,
               QStringLiteral("J2 (jumper) -X1:2 (to) -X1:3"), QStringLiteral("Bridge 2"), Jumpers);
        // W10 alone has an entry here, so the cable length update writes one quantity although the
        // page holds two cables.
        Page.DiagramCables.push_back({3, 7, QStringLiteral("W10")});
    }
};

class RouterOutputFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shipped English texts: file and sheet names are language texts.
        FOldProgramFolder = ProgramFolder();
        // The program folder is set for the whole process; the old one is kept so that TearDown
        // can put it back for other tests.
        SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ReloadLanguage(FLanguageSettings.Path());
        // Heights and add-on lengths of 0 keep the listed lengths equal to the drawn ones. The
        // limit of 10 lies below the 30 mm by which the cores of W10 differ, so that cable counts
        // as uneven from the start.
        FDir.Write(QStringLiteral("QuillanOutput.ini"),
                   "[System]\nDefaultComponentHeight=0\nDefaultWireAddOnLength=0\n"
                   "DefaultCableAddOnLength=0\nMaxCableWireDifference=10\n");
        // Each kind of line gets its own colour number; with equal numbers the pen checks could
        // not tell a recoloured line from an untouched one.
        FDir.Write(QStringLiteral("Quillan.ini"), "[RouterIO]\nWireColor=8\nCableCoreColor=2\n"
                                                  "JumperColor=9\n[QuillanSetup]\nCableColor=4\n");
    }
    void TearDown() override
    {
        SetProgramFolder(FOldProgramFolder);
        UnloadLanguageLibraries();
    }
    std::unique_ptr<TMechecanicalRouterOutputForm> Open(int AUnitIndex = 2)
    {
        // The last argument opens the window with the database off, so no test here depends on
        // one.
        auto F =
            std::make_unique<TMechecanicalRouterOutputForm>(FScene.Page, FHost, AUnitIndex, false);
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this
        // function has to return the window.
        EXPECT_TRUE(F->PrepareOutput(FDir.Path()));
        return F;
    }
    Integer Pen(int ALine) const { return FScene.Page.Lines[size_t(ALine)].Pen; }
    // The list row that shows a line.
    static int RowOf(TMechecanicalRouterOutputForm& F, TRouterList AList, int ALine)
    {
        // The search compares the object behind column 0, so it does not depend on how the list is
        // sorted. The result is a row of the list; take one off for the grid item.
        const TRouterTable& T = F.Tables().Table(AList);
        for (int R = 1; R < T.RowCount(); ++R)
            if (T.Cell(0, R).Object == TRouterObject{TRouterObject::Line, ALine, -1})
                return R;
        ADD_FAILURE() << "line " << ALine << " is in no row";
        return -1;
    }
    // A press on a cell as the mouse gives it (the grid's tab shown first).
    static void Press(TMechecanicalRouterOutputForm& F, TRouterList AList, int ACol, int ARow,
                      Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        // The loop below climbs through all ancestors of the grid, because a sheet can lie in a
        // tab widget that is itself inside a tab, and each tab widget on the way has to show the
        // right page.
        QTableWidget* G = F.Grid(AList);
        if (!F.isVisible())
            F.show();
        // A tab page sits in the tab widget's stack.
        for (QWidget* W = G; W->parentWidget() && W->parentWidget()->parentWidget();
             W = W->parentWidget())
            if (auto* Tabs = qobject_cast<QTabWidget*>(W->parentWidget()->parentWidget()))
                Tabs->setCurrentWidget(W);
        // The cell's rectangle is only usable once the grid is shown and laid out, hence the show
        // and the tab switch before it.
        const QPoint At = G->visualItemRect(G->item(ARow - 1, ACol)).center();
        QMouseEvent E(QEvent::MouseButtonPress, At, G->viewport()->mapToGlobal(At), Qt::LeftButton,
                      Qt::LeftButton, AModifiers);
        // A table receives its mouse events on the viewport, so the press goes there. sendEvent
        // returns after the event is handled, and the callers can check the effect at once.
        QApplication::sendEvent(G->viewport(), &E);
    }

    mrltest::TempDir FDir, FLanguageSettings;
    String FOldProgramFolder;
    // The window keeps references to the page and the host, so both belong to the fixture and
    // outlive the windows that the test bodies own.
    TLayoutScene FScene;
    TTestHost FHost;
};

} // namespace

TEST_F(RouterOutputFormTest, GridsShowTheListsWithColoursAndComments)
{
    auto F = Open();
    F->resize(1000, 600);
    F->show();
    for (int L = 0; L < rl_Count; ++L) {
        SCOPED_TRACE(L);
        const TRouterTable& T = F->Tables().Table(TRouterList(L));
        QTableWidget* G = F->Grid(TRouterList(L));
        // The list's header row goes into the grid's horizontal header, which leaves one grid row
        // fewer.
        ASSERT_EQ(G->rowCount(), T.RowCount() - 1);
        ASSERT_EQ(G->columnCount(), T.ColumnCount());
        for (int C = 0; C < T.ColumnCount(); ++C)
            EXPECT_EQ(G->horizontalHeaderItem(C)->text(), T.Text(C, 0));
        for (int R = 1; R < T.RowCount(); ++R)
            for (int C = 0; C < T.ColumnCount(); ++C) {
                EXPECT_EQ(G->item(R - 1, C)->text(), T.Text(C, R));
                EXPECT_EQ(G->item(R - 1, C)->toolTip(), T.Cell(C, R).Comment);
            }
    }
    // The two cores of W10 differ by more than 10 mm: yellow lengths with their comment.
    const int Row = RowOf(*F, rl_CableCores, FScene.Cores[0]);
    // Column 4 holds the length. The cores measure 20 + 90 + 20 = 130 mm and 50 + 60 + 50 = 160
    // mm, and their difference of 30 exceeds the limit of 10.
    QTableWidgetItem* Length = F->Grid(rl_CableCores)->item(Row - 1, 4);
    EXPECT_EQ(Length->background().color(), QColor(255, 255, 0));
    EXPECT_FALSE(Length->toolTip().isEmpty());
    EXPECT_EQ(F->Grid(rl_Components)->rowCount(), 4);
    // Three cores make two rows, since both cores of W10 share one.
    EXPECT_EQ(F->Grid(rl_Cables)->rowCount(), 2);
    // The spreadsheet writer of the list files saves the wire list; the cable update can run.
    EXPECT_TRUE(F->findChild<QAction*>(QStringLiteral("SaveWireListToExcelsheet"))->isEnabled());
    EXPECT_TRUE(F->findChild<QWidget*>(QStringLiteral("UpdateCableLengthInDiagrams"))->isEnabled());
    // Columns fill the grid's width.
    QTableWidget* G = F->Grid(rl_Wires);
    int Sum = 0;
    for (int C = 0; C < G->columnCount(); ++C)
        Sum += G->columnWidth(C);
    // The slack is one pixel per column plus 40. With 6 columns in a viewport of 900 pixels, a sum
    // of 854 still passes.
    EXPECT_GE(Sum + G->columnCount(), G->viewport()->width() - 40);
}

TEST_F(RouterOutputFormTest, ProductionModeUndimsOnlyTheClickedWire)
{
    auto F = Open();
    // click() acts like the user and emits clicked, which setChecked would not do.
    F->findChild<QCheckBox*>(QStringLiteral("ProductionMode"))->click();
    const Integer Dim = F->Tables().DimColor;
    for (const auto* List : {&FScene.Wires, &FScene.Cores, &FScene.Jumpers})
        for (int L : *List)
            EXPECT_EQ(Pen(L), Dim) << "line " << L;

    // The to cell holds the connection -X1:2: the cross-hair goes there.
    const int Row = RowOf(*F, rl_Wires, FScene.Wires[1]);
    // In the wire list column 1 is the type, 2 the from connection and 3 the to connection.
    Press(*F, rl_Wires, 3, Row);
    EXPECT_EQ(Pen(FScene.Wires[1]), F->Tables().RoutedWireColor);
    EXPECT_EQ(Pen(FScene.Wires[0]), Dim);
    EXPECT_EQ(Pen(FScene.Cores[0]), Dim);
    ASSERT_FALSE(FHost.CrossHair.empty());
    EXPECT_EQ(FHost.CrossHair.back(), FScene.Pin(FScene.X1, 1));
    EXPECT_EQ(F->MarkedCell(rl_Wires), QPoint(3, Row));
    // The type cell holds nothing: the wire's first point.
    const int Other = RowOf(*F, rl_Wires, FScene.Wires[0]);
    Press(*F, rl_Wires, 1, Other);
    // The wire clicked before goes back to the dim colour, so one wire at a time stands out.
    EXPECT_EQ(Pen(FScene.Wires[1]), Dim);
    EXPECT_EQ(Pen(FScene.Wires[0]), F->Tables().RoutedWireColor);
    EXPECT_EQ(FHost.CrossHair.back(), FScene.Pin(FScene.K1, 0));
    // The old mark is painted in its list colour again.
    EXPECT_EQ(F->Grid(rl_Wires)->item(Row - 1, 3)->background().color(), QColor(Qt::white));

    // Leaving production mode gives every line its normal pen.
    F->findChild<QCheckBox*>(QStringLiteral("ProductionMode"))->click();
    // This wire had been dimmed again and the jumper was never clicked, so their colours can only
    // come from leaving the mode, not from a press.
    EXPECT_EQ(Pen(FScene.Wires[1]), F->Tables().RoutedWireColor);
    EXPECT_EQ(Pen(FScene.Jumpers[0]), F->Tables().RoutedJumperColor);
}

TEST_F(RouterOutputFormTest, ClickHighlightsAndAltClickGoesToTheDiagramSymbol)
{
    auto F = Open();
    const int Row = RowOf(*F, rl_Wires, FScene.Wires[0]);
    FHost.Shown = false;
    Press(*F, rl_Wires, 2, Row);
    EXPECT_EQ(FHost.PageChanges, 1);
    EXPECT_EQ(FHost.Highlighted, FScene.Wires[0]);
    EXPECT_EQ(F->LastHighLight(), FScene.Wires[0]);
    EXPECT_EQ(FHost.CrossHair.back(), FScene.Pin(FScene.K1, 0));

    // Alt on the from cell: the component in the diagram, no highlight.
    Press(*F, rl_Wires, 2, Row, Qt::AltModifier);
    EXPECT_EQ(FHost.Diagram, FScene.K1);
    // The highlight left by the plain press before must be taken back as well, in the host and in
    // the window's own record.
    EXPECT_EQ(FHost.Highlighted, -1);
    EXPECT_EQ(F->LastHighLight(), -1);
    // Alt on a cell without a connection highlights as usual.
    Press(*F, rl_Wires, 1, Row, Qt::AltModifier);
    EXPECT_EQ(FHost.Highlighted, FScene.Wires[0]);

    // A tray segment: that segment selected, the cross-hair at its end; the name: the whole tray.
    Press(*F, rl_Trays, 2, 1);
    EXPECT_EQ(FHost.Highlighted, FScene.Tray);
    // A segment is named by the index of its end point: the tray's points 0, 1 and 2 make segments
    // 1 and 2, and segment 2 ends at (260000, 10000).
    EXPECT_EQ(FHost.HighlightedSegment, 2);
    EXPECT_EQ(FHost.CrossHair.back(), (TKvnPoint3D{260000, 10000, 0}));
    Press(*F, rl_Trays, 0, 1);
    EXPECT_EQ(FHost.HighlightedSegment, -1);
    EXPECT_EQ(FHost.CrossHair.back(), (TKvnPoint3D{10000, 40000, 0}));

    // A component row: the cross-hair at the symbol.
    Press(*F, rl_Components, 1, 2);
    // A component has no line to select, so the tray's highlight has to be gone.
    EXPECT_EQ(FHost.Highlighted, -1);
    EXPECT_EQ(FHost.CrossHair.back(), FScene.Page.Symbols[size_t(FScene.X1)].Position);
}

TEST_F(RouterOutputFormTest, CableRowRecoloursItsCoresAndRestoresThePrevious)
{
    auto F = Open();
    const TRouterTable& Cables = F->Tables().Table(rl_Cables);
    // The presses below go by row number, so the order of the cables is pinned down first.
    ASSERT_EQ(Cables.Text(0, 1), QStringLiteral("W10"));
    ASSERT_EQ(Cables.Text(0, 2), QStringLiteral("W11"));
    const Integer CableColor = F->Tables().CableColor, CoreColor = F->Tables().RoutedCableCoreColor;
    // With equal colours the checks below would pass even if nothing were recoloured.
    ASSERT_NE(CableColor, CoreColor);

    Press(*F, rl_Cables, 0, 1);
    EXPECT_EQ(Pen(FScene.Cores[0]), CableColor);
    EXPECT_EQ(Pen(FScene.Cores[1]), CableColor);
    EXPECT_NE(Pen(FScene.Cores[2]), CableColor);
    EXPECT_EQ(F->HighLightedCable().size(), 2u);

    // Another column than before: the row alone decides which cable is shown.
    Press(*F, rl_Cables, 2, 2);
    EXPECT_EQ(Pen(FScene.Cores[0]), CoreColor);
    EXPECT_EQ(Pen(FScene.Cores[1]), CoreColor);
    EXPECT_EQ(Pen(FScene.Cores[2]), CableColor);

    // Warnings: the uneven W10 in the error colour, W11 normal; unticked, all normal again.
    auto* Warnings = F->findChild<QCheckBox*>(QStringLiteral("DisplayCableWarnings"));
    Warnings->click();
    // Ticking the box also ends the selection of W11, whose core returns to the core colour.
    EXPECT_TRUE(F->HighLightedCable().empty());
    EXPECT_EQ(Pen(FScene.Cores[0]), F->Tables().ErrorColor);
    EXPECT_EQ(Pen(FScene.Cores[1]), F->Tables().ErrorColor);
    EXPECT_EQ(Pen(FScene.Cores[2]), CoreColor);
    Warnings->click();
    EXPECT_EQ(Pen(FScene.Cores[0]), CoreColor);
}

TEST_F(RouterOutputFormTest, FieldsRebuildTheirListsAndWriteThemBack)
{
    auto F = Open();
    const int Row = RowOf(*F, rl_CableCores, FScene.Cores[0]);
    auto* Difference = F->findChild<QLineEdit*>(QStringLiteral("MaxCableWireDifference"));
    // setText emits textChanged but not textEdited, and the next line expects the list to be
    // rebuilt already. 40 is above the difference of 30, so the yellow goes. The item is fetched
    // again, since a refill may replace it.
    Difference->setText(QStringLiteral("40"));
    EXPECT_EQ(F->Grid(rl_CableCores)->item(Row - 1, 4)->background().color(), QColor(Qt::white));
    // A field that is no number sets 0.
    auto* Alt = F->findChild<QLineEdit*>(QStringLiteral("AltJumperLink"));
    Alt->setText(QString());
    EXPECT_EQ(Alt->text(), QStringLiteral("0"));
    EXPECT_EQ(F->Tables().AltJumperLinkSize, 0);
    // A wire add-on length lengthens every wire by twice its value.
    const String Before = F->Grid(rl_Wires)->item(0, 4)->text();
    F->findChild<QLineEdit*>(QStringLiteral("DefaultWireAddOnLength"))
        ->setText(QStringLiteral("7"));
    // Both wires measure 20 + 100 + 20 = 140 mm along their points, so the first row goes from 140
    // to 154 whichever wire it shows.
    EXPECT_EQ(F->Grid(rl_Wires)->item(0, 4)->text().toInt(), Before.toInt() + 14);

    F->findChild<QTabWidget*>(QStringLiteral("MRFtab"))->setCurrentIndex(3);
    // The first window stays open, so it is this call and not closing that writes what the second
    // window then reads from the same folder.
    F->SaveSettings();
    auto Again = Open();
    EXPECT_EQ(Again->findChild<QLineEdit*>(QStringLiteral("MaxCableWireDifference"))->text(),
              QStringLiteral("40"));
    EXPECT_EQ(Again->findChild<QTabWidget*>(QStringLiteral("MRFtab"))->currentIndex(), 3);

    // The cable lengths go into the diagram's cable symbol (W10's longer core is 160 mm).
    F->findChild<QPushButton*>(QStringLiteral("UpdateCableLengthInDiagrams"))->click();
    ASSERT_EQ(FScene.Page.CableQuantities.size(), 1u);
    // Quantities are in metres, and the longest core counts: 160 mm gives 0.16.
    EXPECT_DOUBLE_EQ(FScene.Page.CableQuantities[0], 0.16);
    EXPECT_GT(FScene.Page.ChangedMarks, 0);
}

TEST_F(RouterOutputFormTest, SavingTheTotalsSheetUsesTheQuantityNames)
{
    struct TSaved {
        String File, Sheet;
        QList<QStringList> Rows;
        bool Visible = false;
    };
    std::vector<TSaved> Saved;
    // The writer is registered for the whole process and the test's own one refers to a local
    // vector, so the registered one is kept here and set again after the last save.
    const TGridWriter Registered = GridWriter();
    SetGridWriter([&Saved](const String& AFile, const QList<QStringList>& ARows, bool AVisible,
                           const String& ASheet) {
        Saved.push_back({AFile, ASheet, ARows, AVisible});
    });
    auto F = Open();
    auto* Save = F->findChild<QAction*>(QStringLiteral("SaveWireListToExcelsheet"));
    ASSERT_TRUE(Save->isEnabled());
    Save->trigger();
    // One action serves all sheets of the wire tab: it saves the sheet that is open, so switching
    // to the totals changes both the file name and the sheet name.
    F->findChild<QTabWidget*>(QStringLiteral("WireSection"))->setCurrentIndex(1);
    Save->trigger();
    F->findChild<QTabWidget*>(QStringLiteral("CableWiresSection"))->setCurrentIndex(2);
    F->findChild<QAction*>(QStringLiteral("SaveCableListToExcelSheet"))->trigger();
    SetGridWriter(Registered);
    ASSERT_EQ(Saved.size(), 3u);
    EXPECT_TRUE(Saved[0].File.endsWith(QStringLiteral("/Wires.xlsx")))
        << Saved[0].File.toStdString();
    EXPECT_EQ(Saved[0].Sheet, QStringLiteral("Wires"));
    EXPECT_TRUE(Saved[1].File.endsWith(QStringLiteral("/Wire quantities.xlsx")))
        << Saved[1].File.toStdString();
    EXPECT_EQ(Saved[1].Sheet, QStringLiteral("Wire quantities"));
    EXPECT_EQ(Saved[1].Rows, F->Tables().Table(rl_WireTotals).Rows());
    EXPECT_TRUE(Saved[1].Visible);
    EXPECT_EQ(Saved[2].Sheet, QStringLiteral("Cable quantities"));
    EXPECT_EQ(Saved[2].Rows, F->Tables().Table(rl_CableTotals).Rows());
}

TEST_F(RouterOutputFormTest, DiagramPageShowsNothing)
{
    FScene.Page.Type = pt_Schematic;
    // Built directly, because Open() expects the preparation to succeed.
    TMechecanicalRouterOutputForm F(FScene.Page, FHost, 2, false);
    EXPECT_FALSE(F.PrepareOutput(FDir.Path()));
    EXPECT_FALSE(ShowRouterOutputForm(FScene.Page, FHost, 2));
    // A refused page must be left as it was, without a single pen written.
    EXPECT_EQ(FScene.Page.PenWrites, 0);
}

// Under the real X platform (xvfb-run with QT_QPA_PLATFORM=xcb) and MRL_SCREENSHOT set to a
// file name, the window with its cable list is saved there.
TEST_F(RouterOutputFormTest, Screenshot)
{
    const QByteArray Target = qgetenv("MRL_SCREENSHOT");
    // The tool bars' images.
    TGui Images;
    SetGui(&Images);
    auto F = Open();
    F->resize(960, 520);
    F->findChild<QTabWidget*>(QStringLiteral("MRFtab"))->setCurrentIndex(4);
    F->findChild<QCheckBox*>(QStringLiteral("DisplayCableWarnings"))->click();
    Press(*F, rl_CableCores, 2, 2);
    F->show();
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    const QPixmap Shot = F->grab();
    EXPECT_FALSE(Shot.isNull());
    if (!Target.isEmpty()) {
        EXPECT_TRUE(Shot.save(QString::fromLocal8Bit(Target)));
    }
    // The window goes before the images are withdrawn, as its tool bars may still use them.
    F.reset();
    SetGui(nullptr);
}
