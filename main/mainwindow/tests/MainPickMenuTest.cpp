// The main window's pick-menu calls: one pick menu, the line and arc bars written and read for
// the panes.

#include "commandcontrol/tests/ControlTestSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/IniHelpers.h"
#include "foundation/gui/FormPositions.h"
#include "handlers/HandlerServices.h"
#include "library/gui/PickMenuWindow.h"
#include "library/gui/SymbolLibraryMenu.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/OptionsCommands.h"
#include "mainwindow/RegisterMainWindow.h"
#include "mainwindow/ToolWindows.h"
#include "mainwindow/bars/SpeedBars.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>

using namespace controltest;

namespace {

// Runs the posted layout work until the condition holds; false when it settles without.
template <typename F> bool SettlesTo(F ACondition)
{
    // The condition is tested before each pass, so one that already holds runs no events. The
    // limit of 100 passes ends the wait when the layout never gets there.
    for (int Round = 0; Round < 100 && !ACondition(); ++Round)
        QCoreApplication::processEvents();
    // Asked once more after the loop, so a change made by the last pass still counts.
    return ACondition();
}

// Each test gets its own form, built on a command control that has to exist before the form and
// outlive it. Folder is declared ahead of Form and is therefore destroyed after it.
struct MainPickMenuTest : ::testing::Test {
    TProgramFolder Folder;
    std::unique_ptr<TMainForm> Form;

    void SetUp() override
    {
        // A fatal failure here leaves Form null and skips the test body. TearDown still runs, and
        // resetting a null pointer does nothing.
        ASSERT_TRUE(CreateCmdCtrl());
        RegisterMainWindow();
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
    }
    void TearDown() override
    {
        // Reset by hand, because the member's own destructor would run only after TearDown, when
        // the command control is already gone.
        Form.reset();
        FreeCmdCtrl();
    }
    QComboBox* Box(const char* AName) { return Form->Bars()->Control<QComboBox>(AName); }
    // The window shown at 1200 x 800 with a pick menu of that alignment.
    void ShowWithPickMenu(TPickMenuAlignment AAlign)
    {
        // Flag and alignment are both set before InsertPickMenu: with the flag off it makes no
        // menu, and the alignment decides where the menu goes.
        SettingsProcessState().PickMenuIsOn = true;
        Defs()->SetPickMenuAlign(AAlign);
        Form->resize(1200, 800);
        Form->show();
        Form->InsertPickMenu();
        // A fatal assertion returns from this helper only, which is why callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE before using the menu.
        ASSERT_TRUE(Form->PickMenu());
    }
};

TEST_F(MainPickMenuTest, InsertingTwiceMakesOnePickMenuAndRemovingFreesIt)
{
    SettingsProcessState().PickMenuIsOn = true;
    Defs()->SetPickMenuAlign(pa_DockLeft);
    Form->InsertPickMenu();
    IPickMenuWindow* first = Form->PickMenu();
    ASSERT_TRUE(first);
    Form->InsertPickMenu();
    EXPECT_EQ(Form->PickMenu(), first);
    // The equal pointer alone would not show a second window left behind under the form, so the
    // children are counted too.
    EXPECT_EQ(Form->findChildren<TPickWindow*>().size(), 1);
    EXPECT_EQ(Form->dockWidgetArea(first->Window()), Qt::LeftDockWidgetArea);
    Form->RemovePickMenu();
    EXPECT_FALSE(Form->PickMenu());
    // No events run between the removal and this check, so the window must have left the form by
    // the time RemovePickMenu returns.
    EXPECT_TRUE(Form->findChildren<TPickWindow*>().isEmpty());

    SettingsProcessState().PickMenuIsOn = false;
    Form->InsertPickMenu();
    EXPECT_FALSE(Form->PickMenu()) << "switched off, no pick menu is made";
    SettingsProcessState().PickMenuIsOn = true;
}

TEST_F(MainPickMenuTest, AMenuWithoutAFloatingPlaceDocksBesideTheDrawing)
{
    // Floating at the drawing's top left it covered the drawing and the tree.
    const struct {
        TPickMenuAlignment Align;
        Qt::DockWidgetArea Area;
        TPickMenuAlignment Stored;
    } cases[] = {{pa_Horizontal, Qt::TopDockWidgetArea, pa_DockTop},
                 {pa_Vertical, Qt::LeftDockWidgetArea, pa_DockLeft}};
    // Inserting rewrites the stored alignment, for example pa_Horizontal to pa_DockTop, so each
    // round sets its own alignment and removes its menu before the next.
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(ShowWithPickMenu(c.Align));
        QDockWidget* dock = Form->PickMenu()->Window();
        EXPECT_FALSE(dock->isFloating()) << c.Align;
        EXPECT_EQ(Form->dockWidgetArea(dock), c.Area) << c.Align;
        EXPECT_EQ(Defs()->PickMenuAlign(), c.Stored) << c.Align;
        // While docked, both rectangles are in the form's coordinates and can be compared
        // directly. They are read anew on each pass because the layout moves them as events are
        // processed.
        ASSERT_TRUE(SettlesTo([&] {
            return !dock->geometry().intersects(Form->centralWidget()->geometry());
        })) << c.Align;
        Form->RemovePickMenu();
    }
}

TEST_F(MainPickMenuTest, AFloatingMenuOpensWhereItWasWhenRemoved)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithPickMenu(pa_Horizontal));
    QDockWidget* dock = Form->PickMenu()->Window();
    // Without a stored place the menu opens docked and the alignment becomes pa_DockTop. Floating
    // it must turn that back into pa_Horizontal, or the next insert would dock it again.
    dock->setFloating(true);
    EXPECT_EQ(Defs()->PickMenuAlign(), pa_Horizontal);
    // A place on the screen: a stored place is kept on the monitors.
    const QPoint moved =
        QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(300, 240);
    dock->move(moved);
    Form->RemovePickMenu();
    // NoStoredPlace is the default handed to the read, so any other result means that removing the
    // menu wrote the key.
    EXPECT_NE(ReadIniInteger(FormsIniFileName(), FloatingPickMenuSection, "Left", NoStoredPlace),
              NoStoredPlace);
    Form->InsertPickMenu();
    ASSERT_TRUE(Form->PickMenu());
    EXPECT_TRUE(Form->PickMenu()->Window()->isFloating());
    EXPECT_EQ(Form->PickMenu()->Window()->pos(), moved);
    Form->RemovePickMenu();
}

TEST_F(MainPickMenuTest, LinePanesWriteOnlyTheValuesTheyHave)
{
    ASSERT_TRUE(Box("LineWidthBox") && Box("LineDistanceBox"));
    Box("LineWidthBox")->setEditText("0.35");
    Box("LineDistanceBox")->setEditText("7");
    // Distance -1 and width 0 stand for "no value" and must leave the typed texts alone.
    Form->GetPickMenuLine(false, false, -1, 0, TColor(0), -1);
    EXPECT_EQ(Box("LineWidthBox")->currentText(), "0.35");
    EXPECT_EQ(Box("LineDistanceBox")->currentText(), "7");
    // Distance comes before width, in thousandths of the unit shown: 2500 becomes "2.5" and 500
    // becomes "0.5".
    Form->GetPickMenuLine(false, false, 2500, 500, TColor(0), -1);
    EXPECT_EQ(Box("LineWidthBox")->currentText(), "0.5");
    EXPECT_EQ(Box("LineDistanceBox")->currentText(), "2.5");

    Integer state = 9, style = 0, distance = 0, width = 0;
    TColor color = 0;
    Form->GetPickMenuLineData(state, style, distance, width, color);
    EXPECT_EQ(width, 500);
    EXPECT_EQ(distance, 2500);
    Box("LineWidthBox")->setEditText("wide");
    Form->GetPickMenuLineData(state, style, distance, width, color);
    // The variable still held 500 from the read before, so -1 shows that unreadable text
    // overwrites it instead of leaving the old width.
    EXPECT_EQ(width, -1);
}

TEST_F(MainPickMenuTest, ArcDataReadsAnglesInTenths)
{
    ASSERT_TRUE(Box("ArcStartAngBox") && Box("ArcRadiusBox"));
    const struct {
        const char* Start;
        // Tenths of a degree, with the rest dropped: 12.34 gives 123.4 and so 123. Empty or
        // unreadable text counts as 0.
        Integer Expected;
    } angles[] = {{"", 0}, {"45", 450}, {"12.34", 123}, {"x", 0}};
    for (const auto& a : angles) {
        Box("ArcStartAngBox")->setEditText(a.Start);
        TColor color = 0;
        // Start begins at -1 so that an expected 0 can only come from the call.
        Integer width = 0, filled = 0, ellipse = 0, end = 0, start = -1, radius = 0;
        Form->GetPickMenuArcData(color, width, filled, ellipse, end, start, radius);
        EXPECT_EQ(start, a.Expected) << a.Start;
    }
    Box("ArcRadiusBox")->setEditText("none");
    Box("ArcLineWidthBox")->setEditText("");
    TColor color = 0;
    Integer width = 0, filled = 0, ellipse = 0, end = 0, start = 0, radius = 0;
    Form->GetPickMenuArcData(color, width, filled, ellipse, end, start, radius);
    // Unlike the angles, an unreadable radius and an empty line width fall back on nonzero
    // defaults, 5000 and 250.
    EXPECT_EQ(radius, 5000);
    EXPECT_EQ(width, 250);
    // Written back as degrees and millimetres.
    Form->GetPickMenuArc(TColor(0), 350, 0, 0, 900, 450, 7500);
    // The end angle precedes the start angle in the call, so 450 belongs here and 900 to the end.
    // Angles are divided by 10, lengths by 1000.
    EXPECT_EQ(Box("ArcStartAngBox")->currentText(), "45.0");
    EXPECT_EQ(Box("ArcRadiusBox")->currentText(), "7.5");
}

} // namespace

// The symbol menu asked for with the database is the database pick window (no browser); with an
// article filter the database settings come first while the database is off.
TEST_F(MainPickMenuTest, TheSymbolMenuWithTheDatabaseIsTheDatabaseLookup)
{
    TDocWindow* Doc = Form->NewDocWindow();
    ASSERT_TRUE(Doc->Drawing());
    const TSymbolSourceServices Saved = SymbolSourceServices();
    TSymbolSourceServices Sources = Saved;
    std::vector<bool> Lookups;
    // Stands in for the lookup, noting the flag it was given and reporting false. It holds a
    // reference to the local vector, so the saved services are put back before the test ends.
    Sources.LookupDatabase = [&Lookups](TDocWindow&, bool AFindOpen) {
        Lookups.push_back(AFindOpen);
        return false;
    };
    SetSymbolSourceServices(Sources);
    std::vector<int> OptionPages;
    // Notes the page only; the result stays untouched and the database stays off.
    SetOptionsDialogRunner([&OptionPages](TDocWindow*, int APage, const QList<int>&,
                                          TOptionsDialogResult&) { OptionPages.push_back(APage); });
    SettingsProcessState().DatabaseOnFlag = true;
    Form->OpenSymbolMenu(true);
    EXPECT_EQ(Lookups, std::vector<bool>{false});
    // Even a lookup that returned false must not open the browser instead.
    EXPECT_FALSE(TSymbolLibraryMenu::Exists());
    // Pick by name, article or type falls back on the same with view 1.
    ASSERT_TRUE(SymbolToolServices().OpenSymbolMenu);
    SymbolToolServices().OpenSymbolMenu(*Doc, 1);
    EXPECT_EQ(Lookups, (std::vector<bool>{false, false}));
    EXPECT_TRUE(OptionPages.empty());
    SettingsProcessState().DatabaseOnFlag = false;
    Form->OpenSymbolMenu(true, QStringLiteral("DEL-K1001"));
    // The settings are asked for exactly once, and the lookup still follows although the flag is
    // still off, making three in all.
    EXPECT_EQ(OptionPages, std::vector<int>{6});
    EXPECT_EQ(Lookups.size(), 3u);
    EXPECT_FALSE(TSymbolLibraryMenu::Exists());
    SetOptionsDialogRunner({});
    SetSymbolSourceServices(Saved);
}
