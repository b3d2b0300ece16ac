// The pick menu on the offscreen platform: menus and their files, pane editing, the pick and
// the popups, and its two dialogs driven through the dialog hook.

#include "library/gui/PickMenuDialogs.h"
#include "library/gui/PickMenuWindow.h"

#include "datadialogs/InfoDialog.h"
#include "docwindow/DocWindowFileServices.h"

#include "database/library/client/KvnDBDlg.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "library/gui/DrawGrid.h"
#include "library/gui/GridSymbols.h"
#include "library/gui/RegisterLibraryGui.h"
#include "library/gui/tests/PreviewFixture.h"
#include "library/tests/LibraryTestSupport.h"
#include "model/CompTexts.h"
#include "model/tests/ModelTestSettings.h"
#include "platform/rtl/SysUtils.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"
#include "uikit/TabSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>

namespace {

// Fixture that runs a pick window without a user. Each dialog request is noted in Asked and
// answered by Answer or by OnForm, each pick reaches the host callbacks and is written as text
// into Picked, and the menu files lie in the temporary folder Home. A test usually writes menu
// files, calls Load, acts on Window and then compares Asked, Picked or the files read back with
// ReadMenu.
class PickMenu : public TPreviewFixture {
protected:
    void SetUp() override
    {
        TPreviewFixture::SetUp();
        // A request without a form class is noted by its message text, one with a form class by
        // that class name. OnForm gets only requests that carry a form, so plain questions still
        // receive Answer while OnForm is set.
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            Asked << (ARequest.FormClass.isEmpty() ? ARequest.Text : ARequest.FormClass);
            if (OnForm && ARequest.Form)
                OnForm(ARequest);
            else
                ARequest.Result = Answer;
        });
        TPickMenuHost host;
        // The arguments are recorded in the order they arrive, with the end before the start, so
        // an expected text has to list them the same way.
        host.GetPickMenuArc = [this](TColor AColor, Integer AWidth, Integer AFilled,
                                     Integer AEllipse, Integer AEnd, Integer AStart,
                                     Integer ARadius) {
            Picked = QStringLiteral("arc %1 %2 %3 %4 %5 %6 %7")
                         .arg(AColor)
                         .arg(AWidth)
                         .arg(AFilled)
                         .arg(AEllipse)
                         .arg(AEnd)
                         .arg(AStart)
                         .arg(ARadius);
        };
        host.GetPickMenuLine = [this](bool AElectrical, bool, Integer ADistance, Integer AWidth,
                                      TColor AColor, Integer AStyle) {
            Picked = QStringLiteral("line %1 %2 %3 %4 %5")
                         .arg(AElectrical)
                         .arg(ADistance)
                         .arg(AWidth)
                         .arg(AColor)
                         .arg(AStyle);
        };
        host.GetPickMenuSymbol = [this](int, int, bool, bool, Integer AState, TGdrLibType*) {
            Picked = QStringLiteral("symbol %1").arg(AState);
        };
        host.GetPickMenuDBSymbol = [this](const String& AName) { Picked = "database " + AName; };
        // These values stand for the line tool's current settings. PanesAreEditedAndSavedAtOnce
        // traces them into a new pane: style 14, distance 2000 and width 350.
        host.GetPickMenuLineData = [](Integer& AKind, Integer& AStyle, Integer& ADistance,
                                      Integer& AWidth, TColor& AColor) {
            AKind = 0;
            AStyle = 14;
            ADistance = 2000;
            AWidth = 350;
            AColor = 3;
        };
        SetPickMenuHost(host);
        Window = std::make_unique<TPickWindow>(nullptr);
        // The folder must be set before anything is loaded, because MenuFileName, and with it
        // WriteMenu and ReadMenu, builds its paths from the window.
        Window->SetFolder(Home.Path());
        Window->resize(600, 90);
    }
    void TearDown() override
    {
        // The window goes first, while the callbacks are still set. The host and the answerer are
        // emptied next because their lambdas capture this fixture, which is destroyed after the
        // test, and the list of common menus is cleared so that a later test does not find its
        // menu 1 marked as common.
        Window.reset();
        SetPickMenuHost({});
        SetDialogAnswerer({});
        ClearCommonPickMenus();
        TPreviewFixture::TearDown();
    }
    void WriteMenu(int ANumber, const QStringList& ALines)
    {
        ASSERT_TRUE(WritePickMenuFile(Window->MenuFileName(ANumber), ALines));
    }
    // The result of the read is not checked, so a failed read shows only through the lines a test
    // compares. With the title at index 0, pane n of a plain menu is found at index n + 1.
    QStringList ReadMenu(int ANumber) const
    {
        QStringList lines;
        ReadPickMenuFile(Window->MenuFileName(ANumber), lines);
        return lines;
    }
    // Needs MRL_PROGRAM_DIR in the environment. When it is unset the path begins with "/Symbols/"
    // and the panes find no symbol file.
    String Symbol(const char* AName) const
    {
        return qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/Symbols/") +
               QLatin1String(AName);
    }
    // Loads both parts of the bar, the fixed panes and the panes of the numbered menu. MenuIndex
    // can differ from ANumber afterwards, since a number without a file falls back to menu 1.
    void Load(int ANumber)
    {
        Window->SetMenuIndex(ANumber);
        Window->LoadPickMenu(true);
        Window->LoadPickMenu(false);
    }
    QStringList Tabs() const { return Window->MenuTabs()->Tabs(); }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    mrltest::TempDir Home;
    std::unique_ptr<TPickWindow> Window;
    QStringList Asked;
    // Result given to each request that OnForm does not take. What a number means depends on the
    // question: the tests use 1 to agree, and 0, 2 or 3 to cancel, depending on the dialog.
    int Answer = 1;
    // Stays in force until a test replaces it, so a test with several dialogs assigns a new
    // function before each one that needs other input.
    std::function<void(TDialogRequest&)> OnForm;
    // Empty means that no recording host callback has run since the last clear, which is how a
    // test proves that a press did not pick.
    QString Picked;
};

TEST_F(PickMenu, MissingMenusFallBackToMenuOneAndNewMenusWaitForTheirFirstChange)
{
    WriteMenu(1, {"First"});
    // The title has 24 characters; the tab shows the first 18 and "...", while the file keeps the
    // whole title.
    WriteMenu(2, {"A title of twenty-five c"});
    WriteMenu(4, {"Fourth"});
    Window->SetMenuTabsVisible(true);
    EXPECT_EQ(Tabs(), QStringList({"First", "A title of twenty-...", "Fourth"}));
    // No file 9 exists here, and 3 is left out on purpose so that the insertion below has a gap to
    // fill.
    Load(9);
    EXPECT_EQ(Window->MenuIndex(), 1) << "a missing menu file loads menu 1";
    EXPECT_EQ(Window->windowTitle(), "1:First");

    Load(2);
    Window->PopUpInsertMenuClick();
    // Number 3 is free between 2 and 4, but the new tab is placed after "Fourth", so the order of
    // the tabs is not always the order of the numbers.
    EXPECT_EQ(Window->MenuIndex(), 3);
    EXPECT_EQ(Tabs().size(), 4);
    EXPECT_EQ(Tabs().last(), "Menu 3");
    EXPECT_FALSE(QFile::exists(Window->MenuFileName(3))) << "nothing written before a change";
    // Leaving the new menu unchanged drops its tab.
    Load(1);
    EXPECT_EQ(Tabs().size(), 3);

    // Page Down stops at the last tab; without tabs it wraps.
    Load(4);
    Window->GridKey(Qt::Key_PageDown);
    EXPECT_EQ(Window->MenuIndex(), 4);
    // The same key on the same menu 4 now leads to menu 1, so hiding the tabs is the only
    // difference between stopping and wrapping.
    Window->SetMenuTabsVisible(false);
    Window->GridKey(Qt::Key_PageDown);
    EXPECT_EQ(Window->MenuIndex(), 1);
}

TEST_F(PickMenu, DeletingTheOnlyMenuLeavesAnUnwrittenMenuOne)
{
    // Number 5 is used so that the fall back to 1 is visible as a change of number as well as a
    // loss of panes.
    WriteMenu(5, {"Only"});
    Load(5);
    Answer = 1;
    Window->PopUpRemoveMenuClick();
    EXPECT_FALSE(QFile::exists(Window->MenuFileName(5)));
    EXPECT_EQ(Window->MenuIndex(), 1);
    // The window stands on menu 1 without creating its file; as with an inserted menu, nothing is
    // written before a change.
    EXPECT_FALSE(QFile::exists(Window->MenuFileName(1)));
    EXPECT_EQ(Window->Symbols().Count(), 0);
}

TEST_F(PickMenu, AFreshSettingsFolderShowsTheShippedMenuWithEverySymbolLoaded)
{
    const String programFolder = qEnvironmentVariable("MRL_PROGRAM_DIR");
    // An empty return value means the copy succeeded, so the assertion stops the test before it
    // loads a folder without menus.
    ASSERT_TRUE(CopyDefaultPickMenus(programFolder, Home.Path(), "PickMenu").isEmpty());
    Load(1);
    EXPECT_EQ(Window->Title(), "Standard");
    // Without a minimum count the loop below would pass on an empty menu and prove nothing.
    ASSERT_GE(Window->Symbols().Count(), 10);
    for (int i = 0; i < Window->Symbols().Count(); ++i)
        EXPECT_TRUE(Window->Symbols().Item(i)->LibType())
            << i << " " << Window->Symbols().Item(i)->LibName().toStdString();
    // Contrast with CopyAdminPickMenus, whose copies count as common menus and are edited only
    // through a new menu.
    EXPECT_FALSE(IsCommonPickMenu("PickMenu", 1)) << "the user's own copy, edited in place";
    // Edits are saved straight into this file, so the copy has to be writable whatever the shipped
    // file allows.
    EXPECT_TRUE(QFileInfo(Window->MenuFileName(1)).isWritable());
}

// Closing the floating menu is remembered in the settings for the next start; a docked one
// does not close.
TEST_F(PickMenu, ClosingTheFloatingMenuIsRememberedForTheNextStart)
{
    ASSERT_NE(Defs(), nullptr);
    Defs()->SavePickMenuIsOn(true);
    QMainWindow Main;
    // Main becomes the Qt parent although the unique_ptr still owns the window. Only EXPECT checks
    // follow, because an ASSERT that left the test early would skip the release at its end and
    // both owners would delete the window.
    Window->setParent(&Main);
    Main.addDockWidget(Qt::TopDockWidgetArea, Window.get());
    EXPECT_FALSE(Window->close()) << "docked";
    EXPECT_TRUE(Defs()->PickMenuOn());
    // Closing is stored as the user's choice only while the main window is visible, so it must be
    // shown before the floating menu is closed.
    Main.show();
    Window->setFloating(true);
    Window->show();
    EXPECT_TRUE(Window->close());
    // The value is kept twice, in the state of the running process and in the stored settings, and
    // closing must change both.
    EXPECT_FALSE(SettingsProcessState().PickMenuIsOn);
    EXPECT_FALSE(Defs()->PickMenuOn()) << "written to the settings";

    // The program's end closes it after the main window: the setting stays.
    Defs()->SavePickMenuIsOn(true);
    Window->show();
    Main.hide();
    EXPECT_TRUE(Window->close());
    EXPECT_TRUE(Defs()->PickMenuOn());
    // Takes the window back from Main, which is destroyed at the end of this scope and would
    // delete its child before TearDown resets the unique_ptr.
    Window->setParent(nullptr);
}

TEST_F(PickMenu, PanesAreEditedAndSavedAtOnce)
{
    // The fields of a pane line are separated by semicolons: the symbol file comes first, the
    // article is the fourth field and the state the sixth.
    WriteMenu(1, {"Relays", Symbol("IEC_COIL.SYM") + ";;;;;0", Symbol("IEC_LAMP.SYM") + ";;;;;0"});
    Load(1);
    ASSERT_EQ(Window->Symbols().Count(), 2);
    EXPECT_TRUE(Window->Symbols().Item(0)->LibType()) << "panes load their symbols at once";
    // The same file in a second pane asks first; cancelled, nothing changes.
    Window->SelectPane(1);
    Answer = 2;
    // Pane 0 already shows this file, so the call asks before using it again in pane 1. The
    // question's text is the file's path, and answer 2 makes the call return null and leaves the
    // stored line alone.
    EXPECT_EQ(Window->PlaceSymbol(Symbol("IEC_COIL.SYM"), false), nullptr);
    EXPECT_EQ(Asked.last(), Symbol("IEC_COIL.SYM"));
    // Index 2 is the second pane, after the title and the first pane. value() gives an empty
    // string when the line is absent, so the check fails instead of reading past the end.
    EXPECT_TRUE(ReadMenu(1).value(2).contains("IEC_LAMP")) << ReadMenu(1).join('\n').toStdString();
    // A missing file is refused with its name.
    Answer = 1;
    EXPECT_EQ(Window->PlaceSymbol(Home.File("nothing.sym"), false), nullptr);
    EXPECT_TRUE(Asked.last().contains("nothing.sym")) << Asked.last().toStdString();

    // Emptying the last pane removes it.
    Window->SelectPane(1);
    Window->PopUpDeleteSymbolClick();
    EXPECT_EQ(Window->Symbols().Count(), 1);
    // The title and one pane remain, so the removal was written without a separate save.
    EXPECT_EQ(ReadMenu(1).size(), 2);

    // A line pane from the line tool's settings: a dashed style keeps its gap.
    Window->SelectPane(1);
    Window->PopUpPlaceLineClick();
    ASSERT_EQ(Window->Symbols().Count(), 2);
    TDrawSymbol* line = Window->Symbols().Item(1);
    EXPECT_EQ(line->KvnCmd(), c_Line);
    // The pane stores the style one higher than the host gives it: 14 becomes 15. A pick subtracts
    // it again, as PicksHandLinesArcsAndSymbolsToTheHost shows with 15 in the file and 14 at the
    // host.
    EXPECT_EQ(line->State(), 15);
    EXPECT_EQ(line->Article(), "2000");
    // Width and gap appear in the text divided by 1000: 350 becomes B=0.35 and 2000 becomes A=2.
    // The article keeps the undivided gap.
    EXPECT_TRUE(line->FunctionText().contains("B=0.35 A=2")) << line->FunctionText().toStdString();
    EXPECT_EQ(ReadMenu(1).size(), 3);
}

TEST_F(PickMenu, FixedPanesGrowIntoTheirOwnFile)
{
    WriteMenu(
        0, {"Fixed items", Symbol("IEC_COIL.SYM") + ";;;;;0", Symbol("IEC_LAMP.SYM") + ";;;;;0"});
    WriteMenu(1, {"Menu", Symbol("IEC_NO.SYM") + ";;;;;0"});
    Load(1);
    // Count includes the fixed panes: 2 from file 0 and 1 from menu 1 make 3.
    ASSERT_EQ(Window->Symbols().FixedCount(), 2);
    ASSERT_EQ(Window->Symbols().Count(), 3);
    // Docking reloads both: the menu's panes must not become fixed ones.
    Load(1);
    ASSERT_EQ(Window->Symbols().FixedCount(), 2);
    ASSERT_EQ(Window->Symbols().Count(), 3);
    // Without file 0 there are no fixed panes, also on a second load, and only the menu's own pane
    // is left. The file is written again afterwards for the growth test.
    QFile::remove(Window->MenuFileName(0));
    Load(1);
    EXPECT_EQ(Window->Symbols().FixedCount(), 0);
    Load(1);
    EXPECT_EQ(Window->Symbols().FixedCount(), 0);
    ASSERT_EQ(Window->Symbols().Count(), 1);
    WriteMenu(
        0, {"Fixed items", Symbol("IEC_COIL.SYM") + ";;;;;0", Symbol("IEC_LAMP.SYM") + ";;;;;0"});
    Load(1);
    // Plays the user who types 4 and presses OK. CheckValues decides the result, so values it
    // refuses would count as a cancel. An ASSERT in here leaves only the lambda.
    OnForm = [](TDialogRequest& ARequest) {
        auto* dialog = qobject_cast<TPickMenOptDialog*>(ARequest.Form);
        ASSERT_TRUE(dialog);
        dialog->FixedBox()->setText("4");
        ARequest.Result = dialog->CheckValues() ? 1 : 0;
    };
    Window->PopUpPropertiesClick();
    EXPECT_EQ(Window->Symbols().FixedCount(), 4);
    const QStringList fixed = ReadMenu(0);
    ASSERT_EQ(fixed.size(), 5) << fixed.join('\n').toStdString();
    EXPECT_TRUE(fixed[2].contains("IEC_LAMP"));
    EXPECT_TRUE(fixed[3].startsWith(';') || fixed[3].trimmed().isEmpty()) << fixed[3].toStdString();
    // Title and one pane as before: growing the fixed part must take no pane from the menu and
    // write none into its file.
    EXPECT_EQ(ReadMenu(1).size(), 2) << "the menu keeps its own panes";
}

TEST_F(PickMenu, CommonMenusAreEditedAsACopyAndWriteFailuresAreReported)
{
    mrltest::TempDir admin;
    // The shared menu is made in a folder of its own under the same base name and number that the
    // window uses, so its copy in Home becomes menu 1.
    ASSERT_TRUE(WritePickMenuFile(PickMenuFileName(admin.Path(), "PickMenu", 1),
                                  {"Shared", Symbol("IEC_COIL.SYM") + ";;;;;0"}));
    CopyAdminPickMenus(admin.Path(), Home.Path(), "PickMenu");
    Load(1);
    ASSERT_TRUE(Window->IsCommonMenu());
    Window->SelectPane(0);
    Answer = 2; // no copy: nothing changes
    // An edit of a common menu first asks whether to work on a copy. Declined, the insertion does
    // not take place at all, so the count stays 1.
    Window->PopUpInsertClick();
    EXPECT_EQ(Window->Symbols().Count(), 1);
    Answer = 1;
    Window->PopUpInsertClick();
    EXPECT_EQ(Window->MenuIndex(), 2) << "the edit went into a new menu";
    EXPECT_EQ(ReadMenu(1).size(), 2) << "the common menu is untouched";
    // The title, the copied coil and the inserted pane. The copy took number 2, the first one
    // without a file.
    EXPECT_EQ(ReadMenu(2).size(), 3);

    // Neither level of this path exists, so the file cannot be written. The save must return false
    // and report it in one message that names the folder.
    Window->SetFolder(Home.File("missing/folder"));
    Asked.clear();
    EXPECT_FALSE(Window->SaveMenuFile(2, false));
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_TRUE(Asked[0].contains("missing/folder")) << Asked[0].toStdString();
}

TEST_F(PickMenu, PicksHandLinesArcsAndSymbolsToTheHost)
{
    // Keeps popups from opening by themselves while the panes are picked.
    Settings->SetPickMenuAutoPop(false);
    // For the line pane the fields after the symbol are colour 3, width 350, gap 2000, a text and
    // the stored style 15. The arc pane leaves the fourth field, its article, empty to test the
    // default arc.
    WriteMenu(1, {"Tools", "#L#CMD_MLine.SYM;3;350;2000;dashed;15", "#A#CMD_Arc.SYM;1;250;;arc;0",
                  Symbol("IEC_COIL.SYM") + ";;;;;0"});
    Load(1);
    ASSERT_EQ(Window->Symbols().Count(), 3);
    // Presses just inside the upper left corner of a pane, away from the button in the lower right
    // one. Pick runs only if MousePress returns true, so an empty result means that the press did
    // not start a pick.
    const auto pick = [&](int AIndex, bool ACtrl = false) {
        Picked.clear();
        const TRect r = Window->SymbolGrid()->CellRect(AIndex, 0);
        if (Window->MousePress(QPoint(r.Left + 5, r.Top + 5), Qt::LeftButton, ACtrl))
            Window->Pick();
        return Picked;
    };
    Window->show();
    // Colours are stored as pen colour numbers and read as colours.
    const String lineColor = Window->Symbols().Item(0)->Name();
    const String arcColor = Window->Symbols().Item(1)->Name();
    EXPECT_EQ(pick(0), "line 0 2000 350 " + lineColor + " 14");
    EXPECT_EQ(pick(1), "arc " + arcColor + " 250 0 0 3600 0 5000")
        << "an empty article: the default arc";
    // Ctrl turns the pick of a symbol pane into a database request with the library name; the same
    // pane without Ctrl gives its state.
    EXPECT_EQ(pick(2, true), "database " + Window->Symbols().Item(2)->LibName());
    EXPECT_EQ(pick(2), "symbol 0");

    // A pane with states: the corner opens the state popup ("0" first) instead of picking.
    TDrawSymbol* coil = Window->Symbols().Item(2);
    ASSERT_TRUE(coil->LibType());
    // The button is switched on by hand so that the test does not depend on whether this symbol
    // file has states.
    coil->SetStateButton(true);
    const TRect r = Window->SymbolGrid()->CellRect(2, 0);
    Picked.clear();
    // The press lies 4 pixels inside the lower right corner, on the state button. False tells the
    // caller not to go on with Pick.
    EXPECT_FALSE(Window->MousePress(QPoint(r.Right - 4, r.Bottom - 4), Qt::LeftButton, false));
    EXPECT_TRUE(Picked.isEmpty());
    ASSERT_FALSE(Window->StatePopupMenu()->actions().isEmpty());
    // The popup must be the parent of its actions, so that Qt deletes them together with it.
    EXPECT_EQ(Window->StatePopupMenu()->actions().first()->parent(), Window->StatePopupMenu());
    EXPECT_TRUE(Window->StatePopupMenu()->findChild<QWidget*>("State0"));
    Window->StatePopupMenu()->close();
    // Choosing a row carries out the pick that the corner press held back, with the row's state.
    Window->ChooseState(0);
    EXPECT_EQ(Picked, "symbol 0");

    // Horizontal: Down opens the popup, Left does not.
    Window->SelectPane(2);
    // GridKey returns whether it used the key. Left stays free for moving between panes while the
    // bar is horizontal.
    EXPECT_FALSE(Window->GridKey(Qt::Key_Left));
    EXPECT_TRUE(Window->GridKey(Qt::Key_Down));
    Window->StatePopupMenu()->close();
}

TEST_F(PickMenu, ASavedSymbolIsLoadedAnewByItsPanes)
{
    WriteMenu(1, {"Relays", Symbol("IEC_COIL.SYM") + ";;;;;0", Symbol("IEC_LAMP.SYM") + ";;;;;0"});
    Load(1);
    ASSERT_TRUE(Window->Symbols().Item(0)->LibType());
    // Installs the hook called below, through which a saved symbol file reaches the pick menu.
    RegisterLibraryGui();
    ASSERT_TRUE(DocFileDialogs().SymbolSaved);
    DocFileDialogs().SymbolSaved(Symbol("IEC_COIL.SYM"));
    // The hook drops the type of the panes that use this file and leaves the lamp alone. The
    // window is not shown in this test, so no paint fetches the type again before the check.
    EXPECT_FALSE(Window->Symbols().Item(0)->LibType());
    EXPECT_TRUE(Window->Symbols().Item(1)->LibType());
}

// Information of a pane: the object information window on the pane's item, the pane
// highlighted while it shows; a pane without a library name shows nothing.
TEST_F(PickMenu, InformationShowsThePanesItem)
{
    WriteMenu(1, {"Relays", Symbol("IEC_COIL.SYM") + ";;Relay KA11;ARK-KA1011;Relay;0;Coil"});
    Load(1);
    Window->SelectPane(0);
    QStringList lines;
    bool highlighted = false;
    // The locals are captured by reference, which works because the information window is answered
    // inside PopUpSymbolInfoClick. The highlight has to be read here, as it is gone once that call
    // returns.
    OnForm = [&](TDialogRequest& ARequest) {
        if (auto* info = qobject_cast<TInfoDialog*>(ARequest.Form))
            lines = info->Lines();
        highlighted = Window->HighLightSelected();
        ARequest.Result = 1;
    };
    Window->PopUpSymbolInfoClick();
    EXPECT_EQ(Asked, QStringList{"TInfoDialog"});
    EXPECT_TRUE(highlighted);
    EXPECT_FALSE(Window->HighLightSelected());
    const String joined = lines.join(u'|');
    // The search starts at the colon and leaves out the label, so it does not depend on the
    // label's wording.
    EXPECT_TRUE(joined.contains(": ARK-KA1011")) << joined.toStdString();
    EXPECT_TRUE(joined.contains(": Relay KA11")) << joined.toStdString();
    EXPECT_TRUE(joined.contains("IEC_COIL.SYM", Qt::CaseInsensitive)) << joined.toStdString();
    // An empty pane: nothing.
    Asked.clear();
    // The type and the library name are both cleared, since either could still identify an item to
    // show.
    Window->Symbols().Item(0)->SetLibType(nullptr);
    Window->Symbols().Item(0)->SetLibName(String());
    Window->PopUpSymbolInfoClick();
    EXPECT_TRUE(Asked.isEmpty());
}

// The mounting height is offered on ground-plane pages only; its caption shows the pane's
// height in the display unit.
TEST_F(PickMenu, TheMountingHeightBelongsToGroundPlanePages)
{
    // Starts from the host set in SetUp, so that its callbacks stay and only the unit is added.
    TPickMenuHost host = PickMenuHost();
    host.MeasureUnit = [] { return 1; };
    SetPickMenuHost(host);
    WriteMenu(
        1, {"Cabinet", Symbol("IEC_COIL.SYM") + ";;;;;0;;1200mm", Symbol("IEC_NO.SYM") + ";;;;;0"});
    Load(1);
    Window->show();
    // Sets the kind of page, opens the context menu with a right press on the pane and returns its
    // height entry, or null. The entry has two captions, a plain one and one with the height
    // filled in, so the second is recognised by the text before its "%". The entry is looked up
    // again after each press because the press sets it for the pane and page.
    const auto heightItem = [this](int APane, bool AGroundPlane) -> QAction* {
        SetPreviewLoadContextProc([this, AGroundPlane] {
            TPreviewLoadContext context;
            context.Drawing = Drawing.get();
            context.Mechanical = AGroundPlane;
            return context;
        });
        const TRect r = Window->SymbolGrid()->CellRect(APane, 0);
        Window->MousePress(QPoint(r.Left + 5, r.Top + 5), Qt::RightButton, false);
        Window->PopupMenuPickmenu()->close();
        for (QAction* action : Window->PopupMenuPickmenu()->actions())
            if (action->text() == GetLanguageText(1830) ||
                action->text().startsWith(GetLanguageText(209).section(u'%', 0, 0)))
                return action;
        return nullptr;
    };
    QAction* item = heightItem(0, false);
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->isEnabled()) << "a circuit page";
    item = heightItem(0, true);
    EXPECT_TRUE(item->isEnabled());
    // The expected height is formatted by the same settings call in the same unit 1, so the
    // comparison holds whatever form the display unit gives it.
    String shown;
    Defs()->SetThisSingleValue("1200mm", 1, shown);
    EXPECT_EQ(item->text(), Format(GetLanguageText(209), {shown}));
    EXPECT_TRUE(item->text().contains("1200")) << item->text().toStdString();
    item = heightItem(1, true);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), GetLanguageText(1830)) << "a pane without a height";
}

TEST_F(PickMenu, HintsListTheFilledFields)
{
    WriteMenu(1, {"Tools", Symbol("IEC_COIL.SYM") + ";;K1 coil;;;0"});
    Load(1);
    TDrawSymbol* pane = Window->Symbols().Item(0);
    ASSERT_TRUE(pane);
    // The fields are set directly, so the hint does not depend on what the file's line filled in.
    // The article and function text are emptied to show that they leave no blank line or doubled
    // comma.
    pane->SetTitle("Coil");
    pane->SetTypeText("24V");
    pane->SetArticle(String());
    pane->SetFunctionText(String());
    const String hint = Window->PaneHint(0);
    const QStringList parts = hint.split('|');
    // The hint has two forms of the same data, divided by "|": fields separated by carriage
    // returns before it and by commas after it.
    ASSERT_EQ(parts.size(), 2) << hint.toStdString();
    EXPECT_TRUE(parts[0].endsWith("\rCoil\r24V")) << parts[0].toStdString();
    EXPECT_TRUE(parts[1].endsWith(",Coil,24V")) << parts[1].toStdString();
}

// Resting on a pane with data or states starts the popup's delay; a press on the grid (a pick
// or the context menu) cancels it, so no popup comes later over the context menu.
TEST_F(PickMenu, APressCancelsThePendingAutomaticPopup)
{
    Settings->SetPickMenuAutoPop(true);
    WriteMenu(1,
              {"Relays", Symbol("IEC_COIL.SYM") + ";;Relay KA11;ARK-KA1011;Relay;0;Coil",
               "#+#;;Relay KA02;BRA-KA1002;Relay;;Relay, 110 V", Symbol("IEC_NO.SYM") + ";;;;;0"});
    Load(1);
    Window->show();
    ASSERT_TRUE(Window->Symbols().Item(0)->DataButton());
    const TRect coil = Window->SymbolGrid()->CellRect(0, 0);
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
        SCOPED_TRACE(int(button));
        // Coming from another pane makes pane 0 newly entered in both rounds, so the delay starts
        // again for the second button.
        Window->HoverPane(1);
        Window->HoverPane(0);
        ASSERT_TRUE(Window->Timer()->isActive());
        Window->MousePress(QPoint(coil.Left + 5, coil.Top + 5), button, false);
        EXPECT_FALSE(Window->Timer()->isActive());
        // Closes the context menu that the right press may have opened, so that it does not catch
        // the input of the next round.
        Window->PopupMenuPickmenu()->close();
    }
}

TEST_F(PickMenu, OptionsDialogStepsAndLimits)
{
    TPickMenOptDialog dialog;
    // Each row gives the typed height, the last valid one, the direction and the result. 64 steps
    // to 68 or 60; 128 and 16 are the limits and stay. A typed 62 goes up to 64, a multiple of 4,
    // and not to 66. 300 is out of range, so the step starts at the last valid 40 and gives 44.
    const struct {
        const char* Typed;
        int Last;
        bool Up;
        int Expected;
    } steps[] = {{"64", 64, true, 68},  {"64", 64, false, 60}, {"128", 128, true, 128},
                 {"16", 16, false, 16}, {"62", 64, true, 64},  {"300", 40, true, 44}};
    for (const auto& s : steps) {
        dialog.HeightBox()->setText(s.Typed);
        dialog.LastValidHeight = s.Last;
        dialog.HeightStep(s.Up);
        EXPECT_EQ(dialog.HeightBox()->text().toInt(), s.Expected) << s.Typed << " " << s.Up;
    }
    dialog.FixedBox()->setText("25");
    dialog.LastValidFixed = 3;
    dialog.FixedStep(true);
    EXPECT_EQ(dialog.FixedBox()->text(), "4") << "the step works from the last valid count";
    dialog.FixedBox()->setText("25");
    // A valid height leaves the fixed count of 25 as the only value to refuse, so exactly one
    // message with the limits 0 and 10 is expected.
    dialog.HeightBox()->setText("64");
    Asked.clear();
    EXPECT_FALSE(dialog.CheckValues());
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0], Format(GetLanguageText(2332), {0, 10}));
    dialog.TrackBar()->setValue(650);
    // The slider's 650 is brought to 600 before it is used, and the label shows that value and not
    // the slider's position.
    EXPECT_EQ(dialog.Delay(), 600);
    EXPECT_EQ(dialog.PosLbl()->text(), "600 ms");

    // Cancel changes nothing; OK returns the values.
    String title = "T";
    int height = 64, fixed = 1, delay = 600;
    bool autoPop = true, tabs = false;
    // OnForm is not set yet, so the form itself receives this 0 and counts as cancelled.
    Answer = 0;
    EXPECT_FALSE(ShowPickMenuOptions(title, height, fixed, autoPop, tabs, delay));
    EXPECT_EQ(height, 64);
    OnForm = [](TDialogRequest& ARequest) {
        auto* d = qobject_cast<TPickMenOptDialog*>(ARequest.Form);
        // The height is changed along with the bad title. The refusal must discard both: the next
        // round ends at 68, one step above 64, and not at 72.
        d->HeightStep(true);
        d->TitleBox()->setText("A;B");
        ARequest.Result = d->CheckValues() ? 1 : 0;
    };
    EXPECT_FALSE(ShowPickMenuOptions(title, height, fixed, autoPop, tabs, delay))
        << "a \";\" would split the title's line";
    OnForm = [](TDialogRequest& ARequest) {
        auto* d = qobject_cast<TPickMenOptDialog*>(ARequest.Form);
        d->HeightStep(true);
        d->TrackBar()->setValue(1250);
        ARequest.Result = d->CheckValues() ? 1 : 0;
    };
    EXPECT_TRUE(ShowPickMenuOptions(title, height, fixed, autoPop, tabs, delay));
    EXPECT_EQ(height, 68);
    EXPECT_EQ(delay, 1200);
}

TEST_F(PickMenu, DataDialogKeepsFilledRowsOnly)
{
    TDrawSymbol line0;
    TDrawSymbol pane;
    pane.SetTitle("Coil");
    pane.SetArticle("A1");
    // Cancel (and OK without a change) leave the pane as it was.
    Answer = 0;
    EXPECT_FALSE(ShowPickMenuDataDialog(&pane));
    // The result says OK but nothing was edited, so the function still returns false and the
    // caller has no reason to save.
    OnForm = [](TDialogRequest& ARequest) { ARequest.Result = 1; };
    EXPECT_FALSE(ShowPickMenuDataDialog(&pane));

    OnForm = [](TDialogRequest& ARequest) {
        auto* d = qobject_cast<TPickMenuDataDialog*>(ARequest.Form);
        // Adds rows 1 and 2 below the pane's own row 0. Only row 2 gets a text; row 1 stays blank
        // to be dropped.
        d->AddRow();
        d->AddRow();
        d->StringGrid()->item(2, 2)->setText("A2");
        d->StringGrid()->item(0, 1)->setText("Coil 24V");
        ARequest.Result = 1;
    };
    ASSERT_TRUE(ShowPickMenuDataDialog(&pane));
    // Row 0 writes back to the pane itself, while CompDataList receives only the rows below it,
    // hence a size of 1.
    EXPECT_EQ(pane.Title(), "Coil 24V");
    ASSERT_EQ(pane.CompDataList().size(), 1u) << "the blank row is dropped";
    EXPECT_EQ(pane.CompDataList()[0]->Article(), "A2");

    // Columns widen to their longest text (and an "M"), never narrow.
    pane.SetTitle("Auxiliary relay 24 V DC, one change-over contact");
    TPickMenuDataDialog wide(&pane);
    // A dialog on an empty symbol supplies the width of a column that nothing has widened.
    const int narrow = TPickMenuDataDialog(&line0).StringGrid()->columnWidth(2);
    EXPECT_GE(wide.StringGrid()->columnWidth(1),
              QFontMetrics(wide.StringGrid()->font()).horizontalAdvance(pane.Title() + "M"));
    EXPECT_EQ(wide.StringGrid()->columnWidth(2), narrow) << "a short article keeps its width";

    // A line pane's own row is not editable.
    TDrawSymbol line;
    line.SetKvnCmd(c_Line);
    TPickMenuDataDialog dialog(&line);
    // The row shows the line's own settings and no component data, so it is locked. Row 1, already
    // present without AddRow, accepts input.
    EXPECT_FALSE(dialog.StringGrid()->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(dialog.StringGrid()->item(1, 1)->flags() & Qt::ItemIsEditable);
    // Deleting the only entry row of a symbol pane blanks it.
    TDrawSymbol bare;
    bare.SetTitle("Bare");
    TPickMenuDataDialog single(&bare);
    // DeleteRow works on the current row, so a cell has to be selected first.
    single.StringGrid()->setCurrentCell(0, 1);
    Answer = 1;
    single.DeleteRow();
    // The grid keeps at least this row: its texts are cleared in place of removing it, and that
    // still counts as a change.
    EXPECT_EQ(single.StringGrid()->rowCount(), 1);
    EXPECT_EQ(single.StringGrid()->item(0, 1)->text(), String());
    EXPECT_TRUE(single.Changed);
}

} // namespace

TEST_F(PickMenu, TheStatePopupHintsTheHighlightedStateAndLeavesForAnotherPane)
{
    WriteMenu(1, {"Relays", Symbol("IEC_COIL.SYM") + ";;;;;0", Symbol("IEC_LAMP.SYM") + ";;;;;0"});
    Load(1);
    Window->show();
    TDrawSymbol* coil = Window->Symbols().Item(0);
    ASSERT_TRUE(coil && coil->LibType());
    coil->SetStateButton(true);
    coil->LibType()->SetStateTitle(0, QStringLiteral("Released"));
    Window->SelectPane(0);
    Window->ShowStatePopup();
    QMenu* popup = Window->StatePopupMenu();
    ASSERT_TRUE(popup->isVisible());
    ASSERT_TRUE(Window->StateHint());
    EXPECT_FALSE(Window->StateHint()->isVisible()) << "nothing highlighted yet";
    // Entering a row's picture highlights it; its title shows beside it.
    QWidget* released = popup->findChild<QWidget*>(QStringLiteral("State0"));
    ASSERT_TRUE(released);
    // Sent directly to the picture, as the offscreen platform has no mouse to move over it.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(released, &enter);
    QAction* row = popup->actions().first();
    EXPECT_EQ(popup->activeAction(), row);
    ASSERT_TRUE(Window->StateHint()->isVisible());
    EXPECT_EQ(Window->StateHint()->text(), "Released");
    // The tool tip event asks for the ordinary hint as resting the mouse would; it must be
    // swallowed, or the title would appear twice.
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), released->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(released, &tip);
    EXPECT_FALSE(QToolTip::isVisible()) << "the title shows once, in the hint window";
    const QRect r = popup->actionGeometry(row);
    // The hint's corner lies 8 pixels right of and 4 below the row's lower right corner, converted
    // to screen coordinates.
    EXPECT_EQ(Window->StateHint()->pos(),
              popup->mapToGlobal(QPoint(r.right() + 8, r.bottom() + 4)));
    // Idle: with no row highlighted the mouse on its own pane keeps the popup and on the next
    // pane closes it, hint and all; a highlighted row keeps it wherever the mouse is (the popup
    // may lie over the grid). Left and Right close it only with a row highlighted.
    QWidget* cells = Window->SymbolGrid()->viewport();
    const TRect own = Window->SymbolGrid()->CellRect(0, 0);
    const TRect next = Window->SymbolGrid()->CellRect(1, 0);
    const QPoint onOwn = cells->mapToGlobal(QPoint(own.Left + 5, own.Top + 5));
    const QPoint onNext = cells->mapToGlobal(QPoint(next.Left + 5, next.Top + 5));
    // With Key 0 the row tests the idle check at the given mouse position; otherwise the key is
    // sent to the popup and the position plays no part.
    const struct {
        bool Highlighted;
        QPoint Mouse;
        int Key;
        bool Closes;
    } cases[] = {{false, onOwn, 0, false},
                 {false, onNext, 0, true},
                 {true, onNext, 0, false},
                 {true, onOwn, 0, false},
                 {false, onOwn, Qt::Key_Right, false},
                 {true, onOwn, Qt::Key_Right, true},
                 {true, onOwn, Qt::Key_Left, true},
                 {true, onOwn, Qt::Key_Up, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Highlighted << " key " << c.Key << " mouse "
                                        << c.Mouse.x() << "," << c.Mouse.y());
        // A case that closed the popup leaves the next one without it, so it is opened again here.
        // Setting the active action below then fixes the highlight regardless of the case before.
        if (!popup->isVisible())
            Window->ShowStatePopup();
        ASSERT_TRUE(popup->isVisible());
        popup->setActiveAction(c.Highlighted ? popup->actions().first() : nullptr);
        if (c.Key) {
            QKeyEvent key(QEvent::KeyPress, c.Key, Qt::NoModifier);
            QApplication::sendEvent(popup, &key);
        } else {
            EXPECT_EQ(Window->StatePopupIdle(c.Mouse), c.Closes);
        }
        EXPECT_EQ(popup->isVisible(), !c.Closes);
        if (c.Closes) {
            // The hint window must go with the popup, or it would stay on the screen alone.
            EXPECT_FALSE(Window->StateHint());
        }
    }
    popup->close();
}

// The data dialog's database button: the lookup starts at the pane's symbol name, then at the
// row's article; the chosen component fills the row, a filled row asks first.
TEST_F(PickMenu, TheDataDialogsDatabaseButtonFillsTheCurrentRowFromTheChosenComponent)
{
    mrltest::TempDir Db;
    ASSERT_TRUE(librarytest::OpenSampleDatabase(Db.Path()));
    TDrawSymbol pane;
    pane.SetLibName(Home.File("KA.SYM"));
    TPickMenuDataDialog dialog(&pane);
    QTableWidget* grid = dialog.StringGrid();
    ASSERT_TRUE(dialog.findChild<QAction*>(QStringLiteral("DBbtn")));
    QStringList shown;
    bool cancel = false;
    // The lookup is modal: the row it shows first is taken, or it is cancelled.
    const auto answerLookup = [&] {
        QTimer::singleShot(0, [&] {
            auto* lookup = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(lookup);
            auto* ok = lookup->findChild<QToolButton*>(QStringLiteral("OkBtn"));
            // Without a usable OK button the lookup is rejected, so that the test fails on its
            // checks and does not hang in the modal loop.
            if (cancel || !ok || !ok->isEnabled()) {
                lookup->reject();
                return;
            }
            // Reads the lookup's current row into the kvndbdlg values first, so the article noted
            // is the one the lookup started at.
            kvndbdlg::GetFieldValues();
            shown << kvndbdlg::GetArticleOrAltArticleVal();
            ok->click();
        });
    };
    // Collects columns 1 to 4, in the order description, article, type and function that chosen
    // uses below.
    const auto row = [grid](int ARow) {
        QStringList cells;
        for (int col = 1; col <= 4; ++col)
            cells << grid->item(ARow, col)->text();
        return cells;
    };
    // A blank row: the symbol name "KA" finds the relays; no question.
    answerLookup();
    ASSERT_TRUE(dialog.DatabaseLookup());
    EXPECT_TRUE(Asked.isEmpty());
    // Read after the lookup has closed: the values of the taken component remain available and are
    // compared with what the row received.
    const QStringList chosen = {kvndbdlg::GetDescriptionVal(),
                                kvndbdlg::GetArticleOrAltArticleVal(), kvndbdlg::GetTypeVal(),
                                kvndbdlg::GetFunctionVal()};
    // The rounds below start the lookup at this article, so an empty one would make their check
    // meaningless.
    ASSERT_FALSE(chosen[1].isEmpty());
    EXPECT_EQ(row(0), chosen);
    EXPECT_TRUE(dialog.Changed);
    EXPECT_EQ(grid->rowCount(), 1);
    // Now the row holds data: new row (1), replace (2) or cancel (3); the lookup starts at the
    // row's article.
    const struct {
        int Answer;
        int Rows;
    } answers[] = {{3, 1}, {1, 2}, {2, 2}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.Answer);
        Asked.clear();
        shown.clear();
        Answer = a.Answer;
        grid->setCurrentCell(0, 1);
        answerLookup();
        EXPECT_EQ(dialog.DatabaseLookup(), a.Answer != 3);
        // The lookup is shown even in the round answered with 3, so the question about the filled
        // row comes after a component was chosen.
        EXPECT_EQ(shown, QStringList{chosen[1]});
        EXPECT_EQ(Asked, QStringList{GetLanguageText(2549)});
        EXPECT_EQ(grid->rowCount(), a.Rows);
        EXPECT_EQ(row(grid->rowCount() - 1), chosen);
    }
    // Cancelled in the lookup: nothing asked, nothing changed.
    Asked.clear();
    cancel = true;
    // A text of its own makes an overwritten row visible, since the row otherwise already equals
    // the chosen component.
    grid->item(0, 1)->setText(QStringLiteral("Own title"));
    answerLookup();
    EXPECT_FALSE(dialog.DatabaseLookup());
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_EQ(grid->item(0, 1)->text(), "Own title");
    // The database must be closed before Db goes out of scope and its folder is removed.
    librarytest::CloseDatabase();
}

TEST_F(PickMenu, PanesReadBeforeAnyProjectWasOpenOfferTheirStatesOnceTheirTypeArrives)
{
    // At start-up no project is open: the panes get their types at their first paint.
    const String jumper =
        qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/CW_JUMPER.SYM");
    WriteMenu(1, {"Links", jumper + ";;;;;0", jumper + ";;BR-4;;;0"});
    // A context without a drawing stands for the state with no project open, so loading the menu
    // cannot fetch types.
    SetPreviewLoadContextProc([] { return TPreviewLoadContext(); });
    Load(1);
    TDrawSymbol* states = Window->Symbols().Item(0);
    ASSERT_TRUE(states);
    EXPECT_FALSE(states->LibType());
    EXPECT_FALSE(Window->StatePopupMenu()->isVisible());
    SetPreviewLoadContextProc([this] {
        TPreviewLoadContext context;
        context.Drawing = Drawing.get();
        return context;
    });
    Window->show();
    // grab() paints the window at once into a picture, so the panes get their types here without
    // waiting for the event loop.
    Window->grab();
    ASSERT_TRUE(states->LibType() && states->LibType()->HasStates());
    EXPECT_TRUE(states->StateButton());
    // Both panes use the same symbol, so the difference comes from the BR-4 in the second one's
    // line alone.
    EXPECT_FALSE(Window->Symbols().Item(1)->StateButton()) << "a pane with a type has data";
    Window->SelectPane(0);
    Window->ShowStatePopup();
    EXPECT_TRUE(Window->StatePopupMenu()->isVisible());
    EXPECT_TRUE(Window->StatePopupMenu()->findChild<QWidget*>(QStringLiteral("State5")));
    Window->StatePopupMenu()->close();
}

TEST_F(PickMenu, AChangedMainWindowStateRefitsTheBarAndTheMenusAtTheNextPaint)
{
    Qt::WindowStates state = Qt::WindowNoState;
    bool document = false;
    int updates = 0;
    TPickMenuHost host = PickMenuHost();
    // The callbacks hold references to the locals above, so the test changes the main window's
    // state or opens a document by assigning a variable.
    host.MainWindowState = [&state] { return state; };
    // Returns whether a document took the update. Only successful calls are counted, so failed
    // tries do not disturb the final count of 1.
    host.UpdateDocumentMenus = [&] {
        updates += document ? 1 : 0;
        return document;
    };
    SetPickMenuHost(host);
    WriteMenu(1, {"Relays", Symbol("IEC_COIL.SYM") + ";;;;;0"});
    Load(1);
    Window->show();
    // The window must really be exposed before the test counts on its paints.
    ASSERT_TRUE(mrltest::WaitUntil(
        [this] { return Window->windowHandle() && Window->windowHandle()->isExposed(); }));
    // A resize with the window state unchanged must not request an update; it also sets the narrow
    // column count to compare with.
    Window->resize(500, 90);
    EXPECT_FALSE(Window->ForceUpdateMenus());
    const int narrow = Window->SymbolGrid()->ColCount();
    // The state changes before the resize because the resize is where the window notices it.
    state = Qt::WindowMaximized;
    Window->resize(900, 90);
    EXPECT_TRUE(Window->ForceUpdateMenus());
    EXPECT_GT(Window->SymbolGrid()->ColCount(), narrow) << "the cells that fit the new width";
    Window->repaint();
    EXPECT_TRUE(Window->ForceUpdateMenus()) << "no document window: kept for the next paint";
    document = true;
    Window->repaint();
    EXPECT_FALSE(Window->ForceUpdateMenus());
    // repaint() paints immediately. The request is already fulfilled, so this further paint must
    // not update the menus a second time.
    Window->repaint();
    EXPECT_EQ(updates, 1);
}
