/*
 * Runs the main form's pickers, panel tabs, layout and panel pages and their dialogs, mostly
 * against a small SQLite kit in a temporary folder. TPickerFixture builds the kit, points the host
 * at it and replaces message boxes and questions with handlers; Show then creates the form. The
 * tests act through widgets found by object name and check GlobalAccess, the project or the ini
 * file. Dialogs that would block are handed to a runner, which must be set before the click or
 * call that opens them. Handlers and runners outlive a single form, so they are taken out at the
 * end.
 */
#include "plugins/panel/gui/ModulePickers.h"
#include "plugins/panel/core/tests/PanelTestSupport.h"
#include "plugins/panel/gui/tests/FolderHost.h"

#include "plugins/base/shell/PluginLanguage.h"
#include "plugins/panel/gui/FormRename.h"
#include "plugins/panel/gui/FormSetting.h"
#include "plugins/panel/gui/FormTessaro.h"
#include "plugins/panel/gui/PanelDialogs.h"
#include "plugins/panel/gui/PanelView.h"
#include "plugins/panel/gui/PanelWidgets.h"
#include "plugins/panel/gui/RecordSelection.h"
#include "plugins/panel/gui/SelectAmps.h"

#include "platform/rtl/IniFiles.h"
#include "tests/testmain/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace panel;
using paneltest::TModuleRow;

namespace {

// Modules of two makers, one with a phases text outside the codes, an extra of one and a half
// modules, and panel rows: offered, half places on one and on two rails, a bad size.
std::vector<TModuleRow> KitRows()
{
    // The fields start with the article key, maker, function, current, description, type, width in
    // modules and phases; panel rows add the rails and the size. Tests rely on single rows: 5011
    // is the faulty article because of its phases 5, 7003 and 7004 differ in having 12.5 places on
    // one or two rails, and 7006 has a size of two numbers instead of three.
    return {{"4011", "Maker", "MCB", "16", "Breaker", "B16", "1", "1"},
            {"4012", "Maker", "MCB", "20", "Breaker", "B20", "1", "1"},
            {"4013", "Maker", "MCB", "16", "Breaker 3p", "B16-3", "3", "3"},
            {"4021", "Other", "MCB", "10", "Small", "C10", "1", "1+N"},
            {"4022", "Other", "MCB", "16", "Small", "C16", "1", "3"},
            {"5011", "Maker", "RCD", "40", "Residual", "R40", "2", "5"},
            {"6011", "Maker", "EXTRA_Terminal", "0", "Terminal", "T1", "1.5", "1"},
            {"7001", "Maker", "PANEL", "", "Box A", "P12", "12", "", "1", "600X800X200"},
            {"7002", "Maker", "PANEL", "", "Box B", "P24", "24", "", "2:2", "600X800X200"},
            {"7003", "Maker", "PANEL", "", "Box C", "P125", "12.5", "", "1", "600X800X200"},
            {"7004", "Maker", "PANEL", "", "Box D", "P125b", "12.5", "", "2", "600X800X200"},
            {"7006", "Maker", "PANEL", "", "Box 0", "P12z", "12", "", "1", "600X800"}};
}

// Holds everything one test needs: folder, kit, host, form and the messages told so far. The
// lambdas set in the constructor keep a pointer to this object, so it must stay where it is until
// its destructor has removed them.
struct TPickerFixture {
    // The map names ini sections with their lines: LastUsed with R2=5011, for example, makes the
    // second picker start on that article.
    explicit TPickerFixture(const QMap<QString, QStringList>& extra = {})
        : Kit(Dir.Path(), paneltest::MappedWeight(extra), KitRows())
    {
        Dir.Write("program/TsrTecData.txt", "EMC: ?###B\r\n");
        Host.System = Kit.System;
        Host.Work = Kit.Work;
        TPanelDialogs::SetMessage([this](const String&, const String& text) { Said << text; });
        // Questions are answered with 2 unless a test says otherwise; the test that clears and
        // deletes a panel switches to 1 just for the click.
        TPanelDialogs::SetAsk([](TQuestion, const String&, const String&) { return 2; });
        // The pickers are installed before a form exists, so Show must come after this.
        TModulePickers::Install();
    }
    ~TPickerFixture()
    {
        // The form goes first, while the host, the kit and the handlers it may still use are
        // alive. Deleting a null Form is harmless when a test never called Show. The handlers are
        // reset afterwards, or the next test would call lambdas that point to a destroyed fixture.
        delete Form;
        TPanelDialogs::SetMessage(nullptr);
        TPanelDialogs::SetAsk(nullptr);
        TPanelDialogs::SetFileName(nullptr);
        SetSelectionRunner(nullptr);
        SetSettingRunner(nullptr);
        TFormTessaro::Seams() = {};
    }
    // Creates and shows the form without blocking. Call it once per fixture, and before Pickers,
    // State or Child, which all go through Form. The two checks make sure that start-up has ended,
    // since a faulty article is told only after that; if the form wants to quit, the messages
    // collected so far are printed as the likely reason.
    TFormTessaro& Show()
    {
        TFormTessaroArgs args;
        args.Host = &Host;
        args.Text = paneltest::KitText;
        args.LanguageStr = "UK_";
        Form = new TFormTessaro(args);
        Form->show();
        EXPECT_FALSE(Form->QuitModule()) << Said.join('|').toStdString();
        EXPECT_FALSE(Form->IsStartingUp());
        return *Form;
    }
    TModulePickers& Pickers() { return TModulePickers::Of(*Form); }
    TGlobalAccess& State() { return *Form->GlobalAccess(); }
    // The default type is the combo box, which the picker tests ask for by name most often. A
    // missing widget is reported with its name here, which tells more than the null pointer the
    // caller then gets.
    template <class W = QComboBox> W* Child(const QString& name)
    {
        auto* w = Form->findChild<W*>(name);
        EXPECT_TRUE(w) << name.toStdString();
        return w;
    }
    static QStringList Items(const QComboBox* c)
    {
        QStringList items;
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        return items;
    }
    // The user's choice of an entry.
    static void Choose(QComboBox* c, const String& text)
    {
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so the signal is sent by hand. An unknown text ends only this helper with a
        // failure; the calling test goes on.
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    void Choose(const QString& name, const String& text) { Choose(Child(name), text); }

    // Members are built in this order: Kit takes its path from Dir, so Dir must stand before it.
    // They are destroyed in reverse, which removes the folder after the kit and the host are gone.
    mrltest::TempDir Dir;
    paneltest::TKit Kit;
    paneltest::TFolderHost Host;
    TFormTessaro* Form = nullptr;
    QStringList Said;
};

} // namespace

TEST(ModulePickers, StartShowsAnArticleInEveryPickerAndTheOfferedPanel)
{
    // Only the second picker gets a last used article; the others show what happens without one.
    TPickerFixture f({{"LastUsed", {"R2=5011"}}});
    f.Show();
    EXPECT_TRUE(f.Said.isEmpty()) << f.Said.join('|').toStdString();
    EXPECT_EQ(TPickerFixture::Items(f.Child("ComboBoxR1CompF")), QStringList({"MCB", "RCD"}));
    EXPECT_EQ(TPickerFixture::Items(f.Child("ComboBoxExtraCompF")), QStringList({"Terminal"}));
    // No last used article: the first entry of every level.
    EXPECT_EQ(f.Child("ComboBoxR1Manufactore")->currentText(), "* All *");
    EXPECT_EQ(f.Child("ComboBoxR1Phases")->currentText(), "1");
    // Function MCB with phases 1 leaves 4011 and 4012, hence the currents 16 and 20. 4013 and 4022
    // have phases 3 and 4021 has 1+N, so their currents do not appear.
    EXPECT_EQ(TPickerFixture::Items(f.Child("ComboBoxR1Amp")), QStringList({"16", "20"}));
    EXPECT_EQ(f.Child("ComboBoxR1Description")->currentText(), "B16, Breaker");
    EXPECT_EQ(f.State().R1EAN, "4011");
    EXPECT_EQ(f.State().R1PictureFileName, f.Kit.Images + "W1.bmp");
    EXPECT_EQ(f.Child<QLabel>("ImageR1")->x(), 26);
    // The last used article with a phases text outside the codes: taken, faulty, not told
    // while starting.
    EXPECT_EQ(f.State().R2EAN, "5011");
    EXPECT_TRUE(f.Pickers().IsFaulty(2));
    EXPECT_TRUE(f.Child<QLabel>("ImageR2")->isHidden());
    EXPECT_FALSE(f.Child<QLabel>("ImageR2Bad")->isHidden());
    EXPECT_FALSE(f.Pickers().IsFaulty(3));
    EXPECT_EQ(f.State().ExtraEAN, "6011");
    // The width is counted in half modules: 6011 is 1.5 modules wide, which gives 3.
    EXPECT_EQ(f.State().ListBoxExtraModuleWidth, 3);
    // Whole module counts with sound rows and sizes only; the one description of 12 places is
    // the panel taken, not the skipped row sorted before it.
    EXPECT_EQ(TPickerFixture::Items(f.Child("ComboBoxPanelModules")), QStringList({"12", "24"}));
    EXPECT_EQ(TPickerFixture::Items(f.Child("ComboBoxPanelDescription")),
              QStringList({"P12, Box A"}));
    EXPECT_EQ(f.State().PanelEAN, "7001");
}

TEST(ModulePickers, CascadeKeepsPhasesAndAmpsThatStillExist)
{
    // Each choice refills the lists below it. A value that still exists there is kept, and one
    // that is gone falls back to the first entry; the steps below take both ways.
    TPickerFixture f;
    f.Show();
    f.Choose("ComboBoxR1Manufactore", "Other");
    // "1" is gone: the first.
    EXPECT_EQ(TPickerFixture::Items(f.Child("ComboBoxR1Phases")), QStringList({"1+N", "3"}));
    EXPECT_EQ(f.State().R1EAN, "4021");
    f.Choose("ComboBoxR1Phases", "3");
    EXPECT_EQ(f.State().R1EAN, "4022");
    // The all entry lists every maker's phases, currents and descriptions.
    f.Choose("ComboBoxR1Manufactore", "* All *");
    EXPECT_EQ(TPickerFixture::Items(f.Child("ComboBoxR1Phases")), QStringList({"1", "1+N", "3"}));
    EXPECT_EQ(f.Child("ComboBoxR1Phases")->currentText(), "3");
    EXPECT_EQ(f.Child("ComboBoxR1Amp")->currentText(), "16");
    // 4013 and 4022 both have phases 3 and current 16, so the all entry lists one description from
    // each maker, and the description alone decides between them.
    EXPECT_EQ(TPickerFixture::Items(f.Child("ComboBoxR1Description")),
              QStringList({"B16-3, Breaker 3p", "C16, Small"}));
    f.Choose("ComboBoxR1Description", "C16, Small");
    EXPECT_EQ(f.State().R1EAN, "4022");
    f.Choose("ComboBoxR1Phases", "1");
    f.Choose("ComboBoxR1Amp", "20");
    EXPECT_EQ(f.State().R1EAN, "4012");
    // Narrowing the maker must not throw the picker back to its first article: 4012 still fits
    // phases 1 and current 20, so it stays, where a reset would give current 16 and 4011.
    f.Choose("ComboBoxR1Manufactore", "Maker");
    EXPECT_EQ(f.Child("ComboBoxR1Amp")->currentText(), "20");
    EXPECT_EQ(f.State().R1EAN, "4012");
    // The other pickers did not move.
    EXPECT_EQ(f.State().R2EAN, "4011");
    EXPECT_TRUE(f.Said.isEmpty()) << f.Said.join('|').toStdString();
}

TEST(ModulePickers, FaultyArticleAfterStartUpNamesTheColumnAndValue)
{
    TPickerFixture f;
    f.Show();
    f.Choose("ComboBoxR1CompF", "RCD");
    EXPECT_EQ(f.State().R1EAN, "5011");
    EXPECT_TRUE(f.Pickers().IsFaulty(1));
    // Exactly one message, although the change of function passes through all the lists below it.
    // It names the column and then the value found there, the 5 of article 5011.
    ASSERT_EQ(f.Said.size(), 1);
    EXPECT_EQ(f.Said[0], paneltest::KitText(329) + "TSR_PHASES\r\n\r\n" + paneltest::KitText(330) +
                             "5\r\n\r\n" +
                             paneltest::KitText(344).replace("%s", paneltest::KitText(561)));
    // Going back to a sound function clears the fault and swaps the two pictures again: the normal
    // one is shown and the bad one hidden.
    f.Choose("ComboBoxR1CompF", "MCB");
    EXPECT_FALSE(f.Pickers().IsFaulty(1));
    EXPECT_FALSE(f.Child<QLabel>("ImageR1")->isHidden());
    EXPECT_TRUE(f.Child<QLabel>("ImageR1Bad")->isHidden());
}

TEST(ModulePickers, PanelsWithHalfPlacesAreAddedOnOneRailOnly)
{
    TPickerFixture f({{"LastUsed", {"Panel=7003"}}});
    TFormTessaro& form = f.Show();
    // Not offered, but the last used panel.
    EXPECT_EQ(f.State().PanelEAN, "7003");
    f.Form->findChild<QPushButton*>("ButtonPanelAdd")->click();
    ASSERT_EQ(form.Project().Panels.size(), 1u);
    EXPECT_EQ(form.Project().Panels[0]->FEan, "7003");
    auto* tabs = f.Child<QTabBar>("TabSetPanel");
    EXPECT_EQ(tabs->tabText(0), paneltest::KitText(11) + "1");
    EXPECT_TRUE(form.ProjectModified());

    // 7004 has 12.5 places on two rails. It can be selected by its key, but adding it is refused:
    // the project keeps its one panel and a single message is told.
    f.Pickers().SelectPanelByEAN("7004");
    f.Form->findChild<QPushButton*>("ButtonPanelAdd")->click();
    EXPECT_EQ(form.Project().Panels.size(), 1u);
    ASSERT_EQ(f.Said.size(), 1);
    // The replace by position fills only the first %s of text 320 with the key; the replace after
    // it takes what is left and puts in the rail count 2. A plain replace for the key would have
    // filled both places.
    EXPECT_EQ(f.Said[0], paneltest::KitText(318).replace("%s", "7004") + "\r\n" +
                             paneltest::KitText(319) + "\r\n" +
                             paneltest::KitText(320)
                                 .replace(paneltest::KitText(320).indexOf("%s"), 2, "7004")
                                 .replace("%s", "2"));

    // The refused panel has used up no number: the next one added is called 2, and its tab becomes
    // the current one.
    f.Choose("ComboBoxPanelModules", "24");
    EXPECT_EQ(f.State().PanelEAN, "7002");
    f.Form->findChild<QPushButton*>("ButtonPanelAdd")->click();
    ASSERT_EQ(form.Project().Panels.size(), 2u);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(tabs->tabText(1), paneltest::KitText(11) + "2");
}

TEST(ModulePickers, PanelTabsAreRenamedThroughTheDialog)
{
    TPickerFixture f({{"LastUsed", {"Panel=7001"}}});
    TFormTessaro& form = f.Show();
    f.Form->findChild<QPushButton*>("ButtonPanelAdd")->click();
    ASSERT_EQ(form.Project().Panels.size(), 1u);
    auto* tabs = f.Child<QTabBar>("TabSetPanel");
    const String first = tabs->tabText(0);

    // Types a name into the dialog and leaves it by a key.
    const auto answer = [&](const String& name, int key) {
        // The values are captured by copy, because the runner is called after answer has returned
        // and its parameters are gone.
        DialogRunner<TFormRename>() = [name, key, first](TFormRename& d) {
            EXPECT_EQ(d.windowTitle(), paneltest::KitText(61));
            auto* edit = d.findChild<QLineEdit*>("EditPanelName");
            EXPECT_EQ(edit->text(), first);
            edit->setText(name);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            // Escape is sent to the dialog, which handles it itself, and Return to the line edit
            // that holds the name.
            QApplication::sendEvent(key == Qt::Key_Escape ? static_cast<QWidget*>(&d) : edit,
                                    &press);
        };
    };
    // Adding the panel marked the project as modified. The flag is cleared so that the next steps
    // can show that neither Escape with a new name nor Return with the old name sets it.
    form.SetProjectModified(false);
    answer("Main", Qt::Key_Escape);
    f.Pickers().RenamePanelTab(0);
    answer(first, Qt::Key_Return);
    f.Pickers().RenamePanelTab(0);
    EXPECT_EQ(tabs->tabText(0), first);
    EXPECT_FALSE(form.ProjectModified());

    // Refused names keep the old one and say text 346.
    for (const String& bad : {String("A###B"), String("A\nB")}) {
        answer(bad, Qt::Key_Return);
        f.Pickers().RenamePanelTab(0);
    }
    // Both refusals name ### in the message, also the one caused by the line break.
    EXPECT_EQ(f.Said, QStringList(2, paneltest::KitText(346).replace("%s", "###")));
    EXPECT_EQ(form.Project().Panels[0]->FPanelNameInTab, first);
    EXPECT_FALSE(form.ProjectModified());

    // A double click on the tab opens it too.
    answer("Main", Qt::Key_Return);
    // The event needs a point on the tab itself, since the tab bar finds the tab from the
    // position; the centre of the first tab's rectangle is used.
    const QPoint at = tabs->tabRect(0).center();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, tabs->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tabs, &dbl);
    // The fixture's destructor does not clear this runner, so the test has to do it before it
    // ends.
    DialogRunner<TFormRename>() = nullptr;
    EXPECT_EQ(tabs->tabText(0), "Main");
    EXPECT_EQ(form.Project().Panels[0]->FPanelNameInTab, "Main");
    EXPECT_TRUE(form.ProjectModified());
}

// A right click on the preview, the panel view or a panel's tab opens their own menu or dialog;
// the context-menu event after it must not reach the form, whose own menu would open over them.
TEST(ModulePickers, RightClicksOfTheViewsAndTabsStayWithThem)
{
    TPickerFixture f({{"LastUsed", {"Panel=7001"}}});
    TFormTessaro& form = f.Show();
    f.Form->findChild<QPushButton*>("ButtonPanelAdd")->click();
    // Counts the context-menu events that reach the form. A filter sees an event before the form
    // does, and returning true ends it there, so no real menu opens and blocks the test. Being
    // declared after f, the filter is destroyed before the form, and Qt then drops it from the
    // form's list.
    struct TArrivals : QObject {
        int Count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() != QEvent::ContextMenu)
                return false;
            ++Count;
            return true;
        }
    } arrivals;
    form.installEventFilter(&arrivals);
    const auto rightClick = [](QWidget* w) {
        ASSERT_TRUE(w);
        const QPoint at(2, 2);
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
        // Qt passes a context-menu event from a widget to its parent until one accepts it or the
        // window is reached. Sending it to the child therefore shows whether that child keeps it.
        QApplication::sendEvent(w, &e);
    };
    rightClick(f.Child<QWidget>("ImagePreview"));
    rightClick(f.Child<QWidget>("ImageCanvas"));
    rightClick(f.Child<QWidget>("TabSetPanel"));
    EXPECT_EQ(arrivals.Count, 0);
    // Any other control leaves the right click to the form.
    rightClick(f.Child<QWidget>("ButtonPanelAdd"));
    EXPECT_EQ(arrivals.Count, 1);
}

TEST(ModulePickers, CornerButtonsPlaceTheUnplacedModules)
{
    TPickerFixture f({{"LastUsed", {"Panel=7001"}}});
    TFormTessaro& form = f.Show();
    auto* topRight = f.Child<QToolButton>("SpeedButtonFromUpRight");
    EXPECT_FALSE(topRight->isEnabled()); // no panel yet
    // Three modules of four half places each are put straight into the tree before a panel exists.
    // The button needs both a panel and something unplaced, so it is enabled only after the panel
    // is added.
    for (int i = 1; i <= 3; ++i) {
        TItemData::TArgs a;
        a.Handle = i;
        a.Article = "4011";
        a.ModuleWidth = 4;
        form.Project().Tree.AddChild(0, std::make_unique<TItemData>(a));
    }
    f.Form->findChild<QPushButton*>("ButtonPanelAdd")->click();
    ASSERT_EQ(form.Project().Panels.size(), 1u);
    ASSERT_TRUE(topRight->isEnabled());
    form.SetProjectModified(false);

    topRight->click();
    const auto& row = form.Project().Panels[0]->FModulePlaces[0];
    // The row counts half modules: 12 modules give 24 places. From the right, the first module
    // takes places 20 to 23, the second 16 to 19 and the third 12 to 15, so place 11 is the first
    // one left free.
    ASSERT_EQ(row.size(), 24u);
    EXPECT_EQ(row[23].FHandle, 1);
    EXPECT_EQ(row[16].FHandle, 2);
    EXPECT_EQ(row[12].FHandle, 3);
    EXPECT_FALSE(row[11].Used);
    EXPECT_TRUE(form.ProjectModified());
    EXPECT_TRUE(form.Project().AllPlaced());
    // With nothing left to place, the button is disabled again.
    EXPECT_FALSE(topRight->isEnabled());
}

TEST(ModulePickers, LayoutPagePlacesEachPanelOnce)
{
    TPickerFixture f({{"LastUsed", {"Panel=7001"}}});
    TFormTessaro& form = f.Show();
    form.resize(1000, 700);
    form.Options()->SystemDataMinimumDistancePanels = 5;
    for (int i = 0; i < 3; ++i)
        f.Form->findChild<QPushButton*>("ButtonPanelAdd")->click();
    ASSERT_EQ(form.Project().Panels.size(), 3u);
    auto* tabs = f.Child<QTabWidget>("PageControl");
    tabs->setCurrentWidget(f.Child<QWidget>("TabSheetLayout"));
    auto* box = f.Child<QScrollArea>("ScrollBoxPlacePanels");
    const int boxWidth = box->viewport()->width();
    // Two panels of 150 pixels with three gaps of 10 take 330 pixels. A wider box is required so
    // that the second panel surely stands in the first row; whether the third does depends on the
    // window.
    ASSERT_GT(boxWidth, 2 * 150 + 30);

    // 600 x 800 mm at 4 mm a pixel; the second to the right at the minimum distance (5 px,
    // in steps of 10); a third that does not fit the row starts again at x = 10.
    const auto at = [&](int i) { return f.Child<QLabel>(QString("PlacedPanelDyn%1").arg(i)); };
    EXPECT_EQ(at(0)->size(), QSize(150, 200));
    EXPECT_EQ(at(0)->pos(), QPoint(10, 10));
    // The first panel ends at 10 + 150 = 160; the distance of 5 makes 165, which goes up to the
    // next ten, 170. In the same way the second ends at 320, 325 becomes 330, and the third starts
    // there if it still fits.
    EXPECT_EQ(at(1)->pos(), QPoint(170, 10));
    EXPECT_EQ(at(0)->toolTip(), paneltest::KitText(11) + "1");
    const int third = 330 + 150 <= boxWidth ? 330 : 10;
    EXPECT_EQ(at(2)->pos().x(), third);
    EXPECT_EQ(form.Project().Panels[2]->FPosition.X, third);
    // The width in millimetres comes from the first number of the size text 600X800X200.
    EXPECT_EQ(form.Project().Panels[0]->FAutomationWidth, 600);
    // With MRL_SCREENSHOT_DIR: the three panels on the layout tab.
    if (const QString shots = qEnvironmentVariable("MRL_SCREENSHOT_DIR"); !shots.isEmpty())
        box->grab().save(shots + "/panel_layout_tab.png");

    // Dragged beyond the left edge: stops at 0, and the panel keeps the place.
    QLabel* second = at(1);
    const QPoint grip(5, 5);
    const auto mouse = [&](QEvent::Type type, QPoint local) {
        QMouseEvent e(type, local, second->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(second, &e);
    };
    mouse(QEvent::MouseButtonPress, grip);
    mouse(QEvent::MouseMove, grip + QPoint(-400, 30));
    mouse(QEvent::MouseButtonRelease, grip + QPoint(-400, 30));
    // The drag would put x at 170 - 400, which is below zero, so it stops at 0; y becomes 10 + 30
    // = 40. The release at the same offset must not add a second step.
    EXPECT_EQ(form.Project().Panels[1]->FPosition, (TScreenPoint{0, 40}));
    // Leaving the page and coming back must keep the dragged place. The label is looked up again
    // by its name, not through the pointer taken before the change of page.
    tabs->setCurrentIndex(0);
    tabs->setCurrentWidget(f.Child<QWidget>("TabSheetLayout"));
    EXPECT_EQ(at(1)->pos(), QPoint(0, 40));
}

TEST(ModulePickers, LayoutPageShowsTheRailsAndTheModules)
{
    TPickerFixture f({{"LastUsed", {"Panel=7001"}}});
    TFormTessaro& form = f.Show();
    form.resize(1000, 700);
    // The picture file is set on the item itself, and the module is placed before the layout page
    // is opened, so the page finds both when it draws.
    TItemData::TArgs a;
    a.Handle = 1;
    a.Article = "4011";
    a.ModuleWidth = 4;
    a.PictureFileName = f.Kit.Images + "W2.bmp";
    form.Project().Tree.AddChild(0, std::make_unique<TItemData>(a));
    f.Form->findChild<QPushButton*>("ButtonPanelAdd")->click();
    f.Child<QToolButton>("SpeedButtonFromUpLeft")->click();
    ASSERT_TRUE(form.Project().AllPlaced());
    auto* tabs = f.Child<QTabWidget>("PageControl");
    tabs->setCurrentWidget(f.Child<QWidget>("TabSheetLayout"));
    const QImage image = f.Child<QLabel>("PlacedPanelDyn0")->pixmap().toImage();
    ASSERT_FALSE(image.isNull());
    // Inside the frame: the panel's face and rail, and the module's picture on the rail.
    QSet<QRgb> colours;
    // The margin of 4 pixels leaves the frame out of the count. A face filled evenly would give a
    // single colour, so at least two show that something is drawn on it.
    for (int y = 4; y < image.height() - 4; ++y)
        for (int x = 4; x < image.width() - 4; ++x)
            colours << image.pixel(x, y);
    EXPECT_GE(colours.size(), 2);
}

TEST(ModulePickers, SelectAmpsListsTheFuseInsertsInNaturalOrder)
{
    TPickerFixture f;
    TFormTessaro& form = f.Show();
    {
        // The test writes through a connection with its own name, apart from the module's. The
        // block makes sure that db and q are destroyed before removeDatabase, which Qt requires: a
        // connection must not be removed while objects still use it.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "selectamps");
        db.setDatabaseName(f.Kit.Database);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // Four articles get the same component type and are the ones expected in the list. 4013
        // gets a type that differs by a quote only, and must stay out.
        ASSERT_TRUE(q.exec("UPDATE Modules SET TSR_COMPTYPE = 'S' WHERE TSR_EAN IN "
                           "('4011', '4012', '4022', '6011')"));
        // A quote in the type stays a value.
        ASSERT_TRUE(q.exec("UPDATE Modules SET TSR_COMPTYPE = 'S\"' WHERE TSR_EAN = '4013'"));
        db.close();
    }
    QSqlDatabase::removeDatabase("selectamps");
    // The dialog works on the form's own data module, so its statement has to be the same
    // afterwards.
    const String before = form.DM()->Statement().Sql;
    TFormSelectAmps d(&form, *form.DM(), *form.Options(), "5011", "RCD", "Maker, 5, 40", "Residual",
                      "4012", paneltest::KitText, String());
    auto* combo = d.findChild<QComboBox*>("ComboBoxSelectModule");
    QStringList lines;
    for (int i = 0; i < combo->count(); ++i)
        lines << combo->itemText(i);
    // 6011's amps "0" is a number; the types sort naturally.
    EXPECT_EQ(lines, (QStringList{"B16, Breaker, 16A", "B20, Breaker, 20A", "C16, Small, 16A",
                                  "T1, Terminal, 0A"}));
    // The article 4012 handed to the constructor is selected from the start. NewAmp is the bare
    // current, and NewType is the line without its current; the choice at index 2 then moves the
    // key to 4022.
    EXPECT_EQ(d.SelectedModuleEan, "4012");
    EXPECT_EQ(d.NewAmp, "20");
    EXPECT_EQ(d.NewType, "B20, Breaker");
    combo->setCurrentIndex(2);
    EXPECT_EQ(d.SelectedModuleEan, "4022");
    EXPECT_EQ(form.DM()->Statement().Sql, before);
    // With MRL_SCREENSHOT_DIR: the dialog with a choice (the shipped kit offers none).
    if (const QString shots = qEnvironmentVariable("MRL_SCREENSHOT_DIR"); !shots.isEmpty()) {
        d.show();
        d.grab().save(shots + "/panel_dialog_select_amps_list.png");
    }
}

TEST(ModulePickers, RecordSelectionListsTheModeAndPutsTheStatementBack)
{
    TPickerFixture f;
    f.Show();
    TDataModule1& dm = *f.Form->DM();
    const String before = dm.Statement().Sql;
    QStringList types;
    String status;
    int results = 0;
    // The lambda may hold local variables by reference, because it runs inside RunSelectFromDB and
    // is replaced before this test ends. Column 0 of the grid is the key and column 1 the type.
    SetSelectionRunner([&](TFormSelectingFromDB& d) {
        auto* grid = d.findChild<QTableView*>("StringGridRecords");
        const QAbstractItemModel* rows = grid->model();
        for (int r = 0; r < rows->rowCount(); ++r)
            types << rows->index(r, 1).data().toString();
        status = d.findChild<QLabel*>("StatusBar")->text();
        results = dm.RecordCount();
        // The quote is searched for like any other character, so nothing matches. ShownRows counts
        // the records found and not the rows of the grid, which keeps one empty row.
        d.findChild<QLineEdit*>("EditSQL")->setText("C\"");
        EXPECT_EQ(d.ShownRows(), 0);
        // Nothing found leaves one empty row, which chooses nothing.
        ASSERT_EQ(rows->rowCount(), 1);
        EXPECT_EQ(rows->index(0, 0).data().toString(), String());
        d.Choose();
        EXPECT_TRUE(d.ReturningEAN.isEmpty());
        // C10 and C16 match, so row 1 would be 4022. With a sound row selected, an empty result
        // can come only from Cancel.
        d.findChild<QLineEdit*>("EditSQL")->setText("C");
        grid->selectRow(1);
        d.findChild<QPushButton*>("ButtonCancel")->click();
    });
    // Extras are left out in module mode and not counted; Cancel returns no key even with a
    // row selected.
    EXPECT_TRUE(f.Pickers().RunSelectFromDB(TComponentMode::cm_Module).isEmpty());
    EXPECT_EQ(types, QStringList({"B16", "B16-3", "B20", "C10", "C16", "R40"}));
    EXPECT_EQ(status, paneltest::KitText(1604).replace("%s", "6"));
    // The query returns seven records, the six modules and the extra 6011. Only six are listed and
    // counted in the status, so RecordCount and the shown number differ on purpose.
    EXPECT_EQ(results, 7);
    EXPECT_EQ(dm.Statement().Sql, before);

    // A key chosen for R1 sets the picker to that article.
    SetSelectionRunner([](TFormSelectingFromDB& d) {
        d.findChild<QLineEdit*>("EditSQL")->setText("C");
        d.findChild<QTableView*>("StringGridRecords")->selectRow(1);
        d.findChild<QPushButton*>("ButtonOK")->click();
    });
    f.Form->findChild<QPushButton*>("ButtonR1DB")->click();
    EXPECT_EQ(f.State().R1EAN, "4022");
    EXPECT_EQ(f.Child("ComboBoxR1Manufactore")->currentText(), "Other");
    // The dialog reaches panels the lists do not offer.
    SetSelectionRunner([](TFormSelectingFromDB& d) {
        // Both 7003 and 7004 have types beginning with P125. Choose without a selection made here
        // takes the first, 7003.
        d.findChild<QLineEdit*>("EditSQL")->setText("P125");
        d.Choose();
    });
    f.Form->findChild<QPushButton*>("ButtonPanelDB")->click();
    EXPECT_EQ(f.State().PanelEAN, "7003");
    SetSelectionRunner([](TFormSelectingFromDB& d) { d.Choose(); });
    f.Form->findChild<QPushButton*>("ButtonExtraDB")->click();
    EXPECT_EQ(f.State().ExtraEAN, "6011");
    // A double click takes the row it hits.
    SetSelectionRunner([](TFormSelectingFromDB& d) {
        d.findChild<QLineEdit*>("EditSQL")->setText("C");
        auto* grid = d.findChild<QTableView*>("StringGridRecords");
        // The grid must be shown and its events processed first; until then visualRect has no
        // final place to click on.
        d.show();
        QApplication::processEvents();
        const QPoint at = grid->visualRect(grid->model()->index(1, 2)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, grid->viewport()->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, grid->viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // The events go to the viewport, which is where an item view receives the mouse. Press and
        // release come first, as in a real double click.
        QApplication::sendEvent(grid->viewport(), &press);
        QApplication::sendEvent(grid->viewport(), &release);
        QApplication::sendEvent(grid->viewport(), &twice);
    });
    f.Form->findChild<QPushButton*>("ButtonR2DB")->click();
    EXPECT_EQ(f.State().R2EAN, "4022");
    EXPECT_TRUE(f.Said.isEmpty()) << f.Said.join('|').toStdString();

    // A failing search is told, lists nothing and chooses nothing.
    SetSelectionRunner([&](TFormSelectingFromDB& d) {
        auto* fields = d.findChild<QComboBox*>("ComboBoxFields");
        // The entry's text serves as the column name, so an unknown name makes the search fail.
        // One message is told in all, although Choose is called after the failure as well.
        fields->setItemText(0, "NO_SUCH_COLUMN");
        fields->setCurrentIndex(0);
        status = d.findChild<QLabel*>("StatusBar")->text();
        d.Choose();
    });
    EXPECT_TRUE(f.Pickers().RunSelectFromDB(TComponentMode::cm_Panel).isEmpty());
    EXPECT_EQ(status, paneltest::KitText(1604).replace("%s", "0"));
    ASSERT_EQ(f.Said.size(), 1);
    EXPECT_TRUE(f.Said[0].startsWith(paneltest::KitText(304) + " SFDB")) << f.Said[0].toStdString();
}

TEST(ModulePickers, RecordSelectionColumnsFollowTheDialogsWidth)
{
    TPickerFixture f;
    f.Show();
    std::vector<std::vector<int>> widths;
    SetSelectionRunner([&](TFormSelectingFromDB& d) {
        auto* grid = d.findChild<QTableView*>("StringGridRecords");
        // Records the widths of the four columns after the pending layout events are done. The
        // calls fill widths in this order: as opened, at 1000 pixels, at 1400, and at 621.
        const auto take = [&] {
            QApplication::processEvents();
            widths.push_back({});
            for (int c = 0; c < 4; ++c)
                widths.back().push_back(grid->columnWidth(c));
        };
        d.show();
        take();
        // Wider: every column grows alike; then the wide key column hands its share on.
        d.resize(1000, 500);
        take();
        d.resize(1400, 500);
        take();
        // Narrower: back, never below the default width.
        d.resize(621, 462);
        take();
        d.findChild<QPushButton*>("ButtonCancel")->click();
    });
    f.Pickers().RunSelectFromDB(TComponentMode::cm_Module);
    ASSERT_EQ(widths.size(), 4u);
    const std::vector<int>& wide = widths[1];
    EXPECT_GT(wide[0], 144);
    EXPECT_EQ(wide[0], wide[1]);
    EXPECT_EQ(wide[1], wide[3]);
    const std::vector<int>& wider = widths[2];
    // Columns 0 and 1 were 201 or wider: columns 2 and 3 took their growth as well.
    EXPECT_EQ(wider[0], wide[0]);
    // Compared are the gains and not the widths, since columns 2 and 3 need not be equally wide,
    // while each must get the same share.
    EXPECT_EQ(wider[2] - wide[2], wider[3] - wide[3]);
    EXPECT_GT(wider[2], wider[0]);
    // Every column shrinks by the same share, the first two stopping at the default width.
    EXPECT_EQ(widths[3][0], 144);
    EXPECT_EQ(widths[3][1], 144);
    // Columns 2 and 3 also lose equal amounts. The first two cannot follow them all the way,
    // because they stop at 144.
    EXPECT_EQ(wider[2] - widths[3][2], wider[3] - widths[3][3]);
    EXPECT_LT(widths[3][2], wider[2]);
}

TEST(ModulePickers, MissingComponentsReportIsAReadOnlyText)
{
    TPickerFixture f;
    f.Show();
    String title, text;
    bool readOnly = false;
    // The report is modal, so trigger returns only once it is closed. The timer is set beforehand
    // and fires inside the report's own event loop, where the lambda reads the widgets and closes
    // the window; without that close the test would wait forever.
    QTimer::singleShot(0, [&] {
        QWidget* report = QApplication::activeModalWidget();
        ASSERT_TRUE(report);
        title = report->windowTitle();
        auto* memo = report->findChild<QPlainTextEdit*>("MemoText");
        ASSERT_TRUE(memo);
        text = memo->toPlainText();
        readOnly = memo->isReadOnly();
        report->close();
    });
    f.Form->findChild<QAction*>("MenuItemRepportMissingComponents")->trigger();
    EXPECT_EQ(title, paneltest::KitText(2101));
    // The project is empty here, and the report then consists of text 2100 alone.
    EXPECT_EQ(text, paneltest::KitText(2100));
    EXPECT_TRUE(readOnly);
}

TEST(FormSetting, RefusedWithAProjectOpen)
{
    TPickerFixture f;
    TFormTessaro& form = f.Show();
    bool ran = false;
    SetSettingRunner([&](TFormSetting&) { ran = true; });
    // One extra line is enough for the project to count as open; no panel or module is needed. The
    // settings dialog is then not even created for the runner, and text 45 is told instead.
    form.Project().Extras.push_back(TExtraLine{"x", {}});
    form.MenuItemSetupClick();
    EXPECT_FALSE(ran);
    EXPECT_EQ(f.Said, QStringList({paneltest::KitText(45)}));
}

TEST(FormSetting, ChangesTrackedAndAppliedWithTheHostsEntry)
{
    TPickerFixture f({{"DBTableSelection3", {"DataSource=other.db"}}});
    TFormTessaro& form = f.Show();
    SetSettingRunner([&](TFormSetting& d) {
        auto* setups = d.findChild<QComboBox*>("ComboBoxDatabases");
        // The entry of DBTableSelection3 does not show up among the setups; the list holds the
        // kit's database alone.
        EXPECT_EQ(TPickerFixture::Items(setups), QStringList({f.Kit.Database}));
        EXPECT_EQ(d.findChild<QComboBox*>("ComboBoxTableNames")->currentText(), "Modules");
        auto* amps = d.findChild<QComboBox*>("ComboBoxAmps");
        auto* ean = d.findChild<QComboBox*>("ComboBoxEAN");
        // The first entry of a field list is no column but text 43. Choosing it for a role is
        // stored under a fixed word, as the ini checks at the end show.
        EXPECT_EQ(ean->itemText(0), paneltest::KitText(43));
        EXPECT_EQ(ean->currentText(), "TSR_EAN");
        EXPECT_EQ(amps->currentText(), "TSR_AMPS");
        auto* apply = d.findChild<QPushButton*>("ButtonApply");
        auto* discard = d.findChild<QPushButton*>("ButtonDiscard");
        EXPECT_FALSE(apply->isEnabled());
        TPickerFixture::Choose(amps, "TSR_PHASES");
        EXPECT_TRUE(apply->isEnabled());
        EXPECT_TRUE(discard->isEnabled());
        // Going back to the old column disables both buttons again, so they follow the difference
        // from the stored setup and not the mere fact that a list was touched.
        TPickerFixture::Choose(amps, "TSR_AMPS");
        EXPECT_FALSE(apply->isEnabled());
        EXPECT_FALSE(discard->isEnabled());
        // The same setup again does nothing.
        setups->setCurrentIndex(0);
        emit setups->activated(0);
        EXPECT_EQ(amps->currentText(), "TSR_AMPS");
        // A role without a column refuses the apply.
        auto* image = d.findChild<QComboBox*>("ComboBoxImage");
        const int kept = image->currentIndex();
        image->setCurrentIndex(-1);
        // The method is called directly: Apply was disabled just before, and click does nothing on
        // a disabled button. Index -1 leaves the image role without a column, so the apply is
        // refused with text 208 and asks for no restart.
        d.ButtonApplyClick();
        ASSERT_FALSE(f.Said.isEmpty());
        EXPECT_EQ(f.Said.last(), paneltest::KitText(208));
        EXPECT_FALSE(d.RequireRestart);
        image->setCurrentIndex(kept);
        TPickerFixture::Choose(d.findChild<QComboBox*>("ComboBoxDescription"),
                               paneltest::KitText(43));
        apply->click();
        EXPECT_TRUE(d.RequireRestart);
        d.accept();
    });
    form.MenuItemSetupClick();
    // An applied change cannot take effect in the running form: after the dialog is accepted, the
    // form tells text 209 and closes.
    ASSERT_FALSE(f.Said.isEmpty());
    EXPECT_EQ(f.Said.last(), paneltest::KitText(209));
    EXPECT_FALSE(form.isVisible());
    TMemIniFile ini(f.Kit.Work + "Tessaro.ini");
    // The prefix UK_ of the key is the LanguageStr given to the form, and the value is the stored
    // word instead of the shown text 43. Setups are numbered from 1, so the first entry of the
    // list is written as 1, the number that also ends the section name DBFields1.
    EXPECT_EQ(ini.ReadString("DBFields1", "UK_Description", ""), "SameAsAutomation");
    EXPECT_EQ(ini.ReadString("DBFields1", "PanelDescription", ""), "SameAsAutomation");
    EXPECT_EQ(ini.ReadString("DBFields1", "Amps", ""), "TSR_AMPS");
    EXPECT_EQ(ini.ReadInteger("SystemData", "UseDBSetupNumber", 0), 1);
}

TEST(FormSetting, BrowsingAnotherDatabaseIsUndoneWithoutApply)
{
    TPickerFixture f;
    TFormTessaro& form = f.Show();
    const String other = f.Dir.Path() + "/other.sqlite";
    paneltest::WriteModuleDatabase(other, {{"9001", "Else", "MCB"}});
    QStringList offered;
    // The first call returns the other database, the second the same path in capitals. The number
    // of filters collected so far tells the two calls apart.
    TPanelDialogs::SetFileName([&](bool, const String& filter, const String&, const String&) {
        offered << filter;
        return offered.size() == 1 ? other : other.toUpper();
    });
    SetSettingRunner([&](TFormSetting& d) {
        auto* setups = d.findChild<QComboBox*>("ComboBoxDatabases");
        auto* browse = d.findChild<QPushButton*>("ButtonSelectDifferentDB");
        browse->click();
        EXPECT_EQ(setups->count(), 2);
        EXPECT_EQ(setups->currentText(), other);
        // Browsing switches the form's options at once, before any Apply, so a rejected dialog has
        // to put the old source back.
        EXPECT_EQ(form.Options()->DBSetting.DataSource, other);
        EXPECT_TRUE(d.findChild<QPushButton*>("ButtonApply")->isEnabled());
        // Only the letter case differs: nothing added.
        browse->click();
        EXPECT_EQ(setups->count(), 2);
        d.reject();
    });
    form.MenuItemSetupClick();
    EXPECT_TRUE(form.isVisible());
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(offered[0], paneltest::KitText(44) + "|" + paneltest::KitText(2500));
    EXPECT_EQ(form.Options()->DBSetting.DataSource, f.Kit.Database);
    // The module reads its own database again.
    ASSERT_TRUE(form.DM()->OpenQuery(form.DM()->BuildModuleQuery({})));
    // 4011 exists only in the kit and the other database holds just 9001, so finding it proves
    // which database is open.
    EXPECT_TRUE(form.DM()->Locate(form.Options()->Field(TFieldRole::EAN), "4011"));
    EXPECT_TRUE(f.Said.isEmpty()) << f.Said.join('|').toStdString();
}

TEST(ModulePickers, TheShippedKitFillsEveryPicker)
{
    // This test uses the program folder named by MRL_PROGRAM_DIR instead of the small kit, and a
    // temporary work folder for what the form writes. Without the fixture it must install the
    // pickers and take the handlers out by itself.
    mrltest::TempDir work;
    paneltest::TFolderHost host;
    host.System = qEnvironmentVariable("MRL_PROGRAM_DIR") + "/";
    host.Work = work.Path() + "/";
    QStringList said;
    TPanelDialogs::SetMessage([&](const String&, const String& text) { said << text; });
    TModulePickers::Install();
    TFormTessaroArgs args;
    args.Host = &host;
    args.Text = paneltest::KitText;
    args.LanguageStr = "UK_";
    {
        // The inner block ends the form's life before the ini file is read and before the message
        // handler is removed.
        TFormTessaro form(args);
        form.show();
        EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();
        const auto items = [&](const char* name) {
            return TPickerFixture::Items(form.findChild<QComboBox*>(name));
        };
        // The group texts name the functions.
        EXPECT_TRUE(items("ComboBoxR2CompF").contains("Circuit breaker"));
        EXPECT_EQ(items("ComboBoxExtraCompF"), QStringList({"LAMP", "METER", "SOCKET"}));
        const TGlobalAccess& g = *form.GlobalAccess();
        for (const String* ean : {&g.R1EAN, &g.R2EAN, &g.R3EAN, &g.ExtraEAN, &g.PanelEAN})
            EXPECT_FALSE(ean->isEmpty());
        EXPECT_TRUE(g.R2PictureFileName.endsWith("Images/RCD2.bmp") ||
                    g.R2PictureFileName.endsWith("Images/MCB1.bmp"))
            << g.R2PictureFileName.toStdString();
        // Counted in half modules, so the first extra of this kit is 2 modules wide.
        EXPECT_EQ(g.ListBoxExtraModuleWidth, 4);
        EXPECT_EQ(items("ComboBoxPanelManufactor"), QStringList({"Estrel"}));
        EXPECT_EQ(items("ComboBoxPanelModules"), QStringList({"12", "24", "36", "48"}));
        form.close();
    }
    // The articles shown are the next start's.
    TMemIniFile ini(host.Work + "Tessaro.ini");
    // Closing the form has written the last used articles, and a panel key must be among them.
    EXPECT_FALSE(ini.ReadString("LastUsed", "Panel", "").isEmpty());
    TPanelDialogs::SetMessage(nullptr);
    TFormTessaro::Seams() = {};
}

TEST(ModulePickers, PanelViewShowsThePlacedModulesDoublesAndClears)
{
    TPickerFixture f({{"LastUsed", {"Panel=7001"}}});
    TFormTessaro& form = f.Show();
    form.resize(1000, 700);
    for (int i = 1; i <= 3; ++i) {
        TItemData::TArgs a;
        a.Handle = i;
        a.Article = "4011";
        a.Description = "MCB###Maker###16###Breaker " + QString::number(i);
        a.ModuleWidth = 4;
        a.PictureFileName = f.Kit.Images + "W2.bmp";
        // The second under the first, for the connection line.
        form.Project().Tree.AddChild(i == 2 ? 1 : 0, std::make_unique<TItemData>(a));
    }
    f.Form->findChild<QPushButton*>("ButtonPanelAdd")->click();
    f.Child<QTabWidget>("PageControl")->setCurrentWidget(f.Child<QWidget>("TabSheetPanel"));
    TPanelViewPage& view = *form.PanelView();
    ASSERT_EQ(view.ShownPanel(), 0);
    auto* clear = f.Child<QPushButton>("ClearButton1");
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_TRUE(view.Layout().Modules.empty());
    // The width of the frame at normal size, kept as the measure for the doubling below.
    const int width = view.Layout().Frame.Right - view.Layout().Frame.Left;

    f.Child<QToolButton>("SpeedButtonFromUpLeft")->click();
    ASSERT_EQ(view.Layout().Modules.size(), 3u);
    // The name ends in the rail and the first place: the first module fills places 0 to 3 of rail
    // 0, so the second starts at 4.
    EXPECT_EQ(view.Layout().Modules[1].Name, "ImgPanelDynamicName0_4");
    EXPECT_EQ(view.Layout().Modules[1].Hint, "MCB###Maker###16###Breaker 2");
    EXPECT_TRUE(clear->isEnabled());
    EXPECT_TRUE(f.Said.isEmpty()) << f.Said.join('|').toStdString();

    // Double size: twice the frame, the buttons below it.
    const int buttonTop = clear->y();
    f.Child<QCheckBox>("CheckBoxDoubleSize")->setChecked(true);
    EXPECT_EQ(view.Layout().Frame.Right - view.Layout().Frame.Left, 2 * width);
    EXPECT_GT(clear->y(), buttonTop);
    f.Child<QCheckBox>("CheckBoxShowConnections")->setChecked(true);
    EXPECT_EQ(view.Connections().size(), 1u);
    // With MRL_SCREENSHOT_DIR: double size with the labels and the connection line.
    if (const QString shots = qEnvironmentVariable("MRL_SCREENSHOT_DIR"); !shots.isEmpty()) {
        f.Child<QCheckBox>("CheckBoxLabels")->setChecked(true);
        f.Child<QWidget>("ScrollBoxPanel")->grab().save(shots + "/panel_view_double.png");
        f.Child<QCheckBox>("CheckBoxLabels")->setChecked(false);
    }

    form.SetProjectModified(false);
    // Answer 1 carries the clearing out. The default 2 is set again right after the click, so no
    // later question is confirmed by accident.
    TPanelDialogs::SetAsk([](TQuestion, const String&, const String&) { return 1; });
    clear->click();
    TPanelDialogs::SetAsk([](TQuestion, const String&, const String&) { return 2; });
    EXPECT_TRUE(view.Layout().Modules.empty());
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_FALSE(form.Project().AllPlaced());
    // Clearing takes the modules off the panel but leaves them in the tree, where they wait to be
    // placed again.
    EXPECT_EQ(form.Project().Tree.Item(1).FPlaceStatus, TPlaceStatus::ps_Preview);
    EXPECT_TRUE(form.ProjectModified());

    // Read back, the project's panel has its tab again and is shown.
    f.Child<QToolButton>("SpeedButtonFromUpLeft")->click();
    const String file = f.Kit.Work + "Placed.TSRP";
    ASSERT_TRUE(form.WriteProjectFile(file));
    form.SetProjectModified(false);
    form.NewProject();
    EXPECT_EQ(f.Child<QTabBar>("TabSetPanel")->count(), 0);
    EXPECT_EQ(view.ShownPanel(), -1);
    form.LoadPanelFile(file);
    ASSERT_EQ(f.Child<QTabBar>("TabSetPanel")->count(), 1);
    EXPECT_EQ(view.ShownPanel(), 0);
    EXPECT_EQ(view.Layout().Modules.size(), 3u);
    // Filled while the page was hidden, the bar shows its tab once the page is.
    f.Child<QTabWidget>("PageControl")->setCurrentWidget(f.Child<QWidget>("TabSheetPanel"));
    auto* bar = f.Child<QTabBar>("TabSetPanel");
    // The bar gets its height only when the layout events have run. The loop stops as soon as that
    // happens and gives up after 100 rounds, so a bar that stays flat fails the check below
    // instead of hanging the test.
    for (int i = 0; i < 100 && bar->height() == 0; ++i)
        QApplication::processEvents();
    EXPECT_GT(bar->height(), 0);

    // "Delete panel" on the first of two: its modules go back, the second panel is shown.
    f.Form->findChild<QPushButton*>("ButtonPanelAdd")->click();
    auto* tabs = f.Child<QTabBar>("TabSetPanel");
    ASSERT_EQ(tabs->count(), 2);
    tabs->setCurrentIndex(0);
    // The name is kept before the deletion. Afterwards the second panel has moved to index 0 but
    // carries the same name, so tabs are not numbered anew; being empty, it also shows that the
    // view has changed to it.
    const String second = form.Project().Panels[1]->FPanelNameInTab;
    form.SetProjectModified(false);
    TPanelDialogs::SetAsk([](TQuestion, const String&, const String&) { return 1; });
    f.Child<QPushButton>("DeleteButton1")->click();
    TPanelDialogs::SetAsk([](TQuestion, const String&, const String&) { return 2; });
    ASSERT_EQ(form.Project().Panels.size(), 1u);
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), second);
    EXPECT_EQ(view.ShownPanel(), 0);
    EXPECT_TRUE(view.Layout().Modules.empty());
    EXPECT_EQ(form.Project().Tree.Item(1).FPlaceStatus, TPlaceStatus::ps_Preview);
    EXPECT_TRUE(form.ProjectModified());
}
