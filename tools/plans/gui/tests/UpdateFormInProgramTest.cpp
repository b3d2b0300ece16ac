// The terminal plan's update window on the real program in process: the plans it finds, the
// current plan, the modes and what the options of the first step allow.

#include "tools/plans/core/tests/PlanProgramFixture.h"

#include "tools/plans/gui/PlanTestMenus.h"
#include "tools/plans/gui/UpdateForms.h"
#include "tools/toolclient/ClientReceiver.h"
#include "tools/toolclient/ListBoxDrag.h"
#include "tools/toolclient/UpdateList.h"
#include "tools/toolkit/tests/OldConfigSymbolTestSupport.h"

#include "platform/rtl/Classes.h"
#include "tools/plans/core/PlanTermSettings.h"

#include "foundation/UnicodeFile.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>

#include <limits>

namespace {

using namespace plantest;

// Shared ground for the window tests: SetUp gives the run its own settings file and facade,
// MakePages builds the project, and Window opens the form on it with given arguments. MakePages
// must come before Window, because the form looks for its plans while it is initialized.
struct UpdateWindowInProgram : PlanProgramFixture {
    void SetUp() override
    {
        PlanProgramFixture::SetUp();
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
        ProgramStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ProgramStrings().SetLanguage(QStringLiteral("uk"));
        const String Settings = Path("Ostrell.ini");
        EnsureUnicodeFile(Settings);
        TTermUIC::SetInifileName(Settings);
        // Comes after the ini name is set, so the reset takes place with this test's file and not
        // with one left by an earlier test.
        TTermUIC::ResetConfig(false);
        const kvn::KvnPtr<kvn::IKvnApplication> Application = kvn::AutomationApplication();
        // The window's facade; the fixture's stays the test's.
        SetGlobalKvn(new TKvn(Application.Query<kvn::IApp>().Get(), Application.Get()));
    }
    void TearDown() override
    {
        // The facade, the arguments and the plan globals live as long as the process. A
        // "/UPDATE:5" left here would reach the next test, so they are put back before the fixture
        // itself is torn down.
        SetGlobalKvn(nullptr);
        SetToolArguments({});
        ResetPlanGlobals();
        PlanProgramFixture::TearDown();
    }
    // Pages of AFunctions; those in ASections carry the terminal plan's settings section.
    void MakePages(const std::vector<int>& AFunctions, const std::vector<int>& ASections,
                   const char* AName = "plans.pro")
    {
        // One page per entry, so the position in AFunctions is the zero-based page number that the
        // arguments and ASections also use.
        NewProject(AName, int(AFunctions.size()));
        for (size_t P = 0; P < AFunctions.size(); ++P)
            Kvn->SetPageFunction(int(P), AFunctions[P]);
        for (int P : ASections) {
            TStringList Lines;
            // The page number gives the day: page 1 is stamped 2026-12-02 and page 4 2026-12-05.
            // The fixed zero keeps two digits for pages 0 to 8 only.
            Lines.Add(QStringLiteral("TimeStamp=2026-12-0%1T10:00:00").arg(P + 1));
            Lines.Add(QStringLiteral("TopToBottom=0"));
            // A failed ASSERT leaves only this helper; the calling test goes on and then fails on
            // its own expectations.
            ASSERT_TRUE(Kvn->ApplicationDataWriteSection(P, QStringLiteral("Ostrell"), &Lines));
        }
        // The test and the window read through two facades with a page cache each. Without both
        // calls one of them could still answer with the state before the functions and sections
        // were written.
        Kvn->DropPageCache();
        GlobalKvn()->DropPageCache();
    }
    std::unique_ptr<TFormUpdateTerminalPlan> Window(const QStringList& AArguments)
    {
        SetToolArguments(AArguments);
        // The arguments are set first and the globals reset after them, both before the form
        // exists, so each window starts from its own arguments and not from those of the window
        // before.
        ResetPlanGlobals();
        auto W = std::make_unique<TFormUpdateTerminalPlan>();
        W->Initialize();
        return W;
    }
};

TEST_F(UpdateWindowInProgram, NewPlanModeOffersNoChangesNoWarningAndNoPlanInformation)
{
    MakePages({0, 0}, {});
    const auto W = Window({});
    EXPECT_FALSE(W->IsUpdateMode());
    EXPECT_TRUE(W->AllPlansInProject().empty());
    // The window is not shown in this test, so isVisible would be false for every control.
    // isVisibleTo tells whether the control would appear if its window did.
    EXPECT_FALSE(W->BtnUpdateMethodChanges->isVisibleTo(W.get()));
    EXPECT_FALSE(W->GroupBoxNoUndo->isVisibleTo(W.get()));
    EXPECT_FALSE(W->LabelInfoAboutPlans->isVisibleTo(W.get()));
    EXPECT_FALSE(W->ChkUpdateAllPlans->isVisibleTo(W.get()));
    EXPECT_EQ(W->BtnUpdate->text(), QStringLiteral("&Create"));
    EXPECT_EQ(W->windowTitle(), QStringLiteral("Create new graphical terminal plan"));
    // Next passes the change list over.
    W->NextClick();
    EXPECT_EQ(W->PageControl1->currentWidget(), W->Tab3);
}

TEST_F(UpdateWindowInProgram, ThePageOfTheRunPicksItsPlanAndAllPlansLockTheOptions)
{
    // Two plans split by a page of another function, the second of two pages.
    MakePages({0, 11, 11, 0, 11, 11}, {1, 4});
    {
        // Page 5 is the last page of the second plan, not its first: any page inside a plan has to
        // pick it.
        const auto W = Window({QStringLiteral("/UPDATE:5")});
        ASSERT_EQ(W->AllPlansInProject().size(), 2u);
        EXPECT_EQ(W->AllPlansInProject()[0].FFromPage, 1);
        // FToPage belongs to the plan: pages 1 and 2 give 1 to 2, and page 3 with its other
        // function ends the run.
        EXPECT_EQ(W->AllPlansInProject()[0].FToPage, 2);
        EXPECT_EQ(W->AllPlansInProject()[1].FFromPage, 4);
        EXPECT_EQ(W->AllPlansInProject()[1].FToPage, 5);
        // The time stamp of the plan's first page.
        EXPECT_NE(W->AllPlansInProject()[1].FTimeStamp, TDateTime(0));
        EXPECT_EQ(W->CurrentPlanIndex(), 1);
        EXPECT_TRUE(W->IsUpdateMode());
        EXPECT_FALSE(W->ChkUpdateAllPlans->isChecked());
        EXPECT_TRUE(W->ChkUpdateAllPlans->isVisibleTo(W.get()));
        EXPECT_EQ(W->BtnUpdate->text(), QStringLiteral("&Update"));

        // A click toggles the box as a user would, so the second click below must undo every lock
        // that this one sets.
        W->ChkUpdateAllPlans->click();
        EXPECT_FALSE(W->BtnConfig->isEnabled());
        EXPECT_FALSE(W->BtnUpdateMethodChanges->isEnabled());
        EXPECT_FALSE(W->BtnNext->isEnabled());
        // With the box checked the list holds the indices of all plans; unchecked it shrinks to
        // the current one, index 1.
        EXPECT_EQ(W->PlansConcerned(), (std::vector<int>{0, 1}));
        W->ChkUpdateAllPlans->click();
        EXPECT_TRUE(W->BtnNext->isEnabled());
        EXPECT_EQ(W->PlansConcerned(), (std::vector<int>{1}));
    }
    {
        // Every plan: the first is current, all are checked.
        const auto W = Window({QStringLiteral("/UPDATE:-1")});
        EXPECT_EQ(W->CurrentPlanIndex(), 0);
        EXPECT_TRUE(W->ChkUpdateAllPlans->isChecked());
        const TUpdateDataArray Records = W->GetUpdateDataRecArray();
        // One record per concerned plan, in page order. The ASSERT guards the access to Records[1]
        // below.
        ASSERT_EQ(Records.size(), 2u);
        EXPECT_EQ(Records[1].FFirstPageExistingPlan, 4);
        EXPECT_EQ(Records[1].FLastPageExistingPlan, 5);
        EXPECT_EQ(Records[1].FLeavesAsIsPagesFrom, -1);
    }
    {
        // A page in no plan leaves no current plan: the silent run ends with its message.
        const auto W = Window({QStringLiteral("/UPDATE:3")});
        // Page 3 has function 0 and lies between the plans 1 to 2 and 4 to 5, so no index fits.
        EXPECT_EQ(W->CurrentPlanIndex(), -1);
    }
}

TEST_F(UpdateWindowInProgram, APlanWhoseFirstPageLostItsSectionIsMarked)
{
    // No page gets a section. The plan must still be found by the function of its pages, 0 to 1,
    // with only its settings reported as not available.
    MakePages({11, 11, 0}, {});
    const auto W = Window({QStringLiteral("/UPDATE:0")});
    ASSERT_EQ(W->AllPlansInProject().size(), 1u);
    EXPECT_TRUE(W->AllPlansInProject()[0].FConfigIsNotAvailable);
    EXPECT_EQ(W->AllPlansInProject()[0].FToPage, 1);
    // Only the opening bracket is checked, as the mark for missing settings; the rest of the
    // caption is left open.
    EXPECT_TRUE(W->BtnConfig->text().startsWith(u'('));
}

} // namespace

namespace {

TEST_F(UpdateWindowInProgram, TheProjectsTerminalsAreItsItems)
{
    MakePages({0}, {});
    const int32_t A = Place("IEC_X.SYM", 50000, 50000);
    // The name is needed for the expected items, which are built as name, colon and pin: "-X1"
    // with pin 1 gives "-X1:1".
    Kvn->SetSymbolText(0, A, QStringLiteral("-X1"), String(), String(), String());
    const auto W = Window({});
    // The plan of new settings draws both sides: its pages name a terminal by its first pin,
    // and so does the project; one side names it by that side's pin.
    const QStringList Items = W->GetItemsInProject();
    // Default criteria on both ways: the window's list must be the same as the one taken straight
    // from the project, order included.
    EXPECT_EQ(Items, TerminalProjectItems(*Kvn, TCriteriasRec()));
    ASSERT_FALSE(Items.isEmpty());
    EXPECT_EQ(Items[0], QStringLiteral("-X1:1")) << "connection 0 for both sides";
    // value(0) gives an empty string for an empty list, so a missing terminal shows as a failed
    // comparison and not as an access out of range.
    EXPECT_EQ(TerminalProjectItems(*Kvn, TCriteriasRec(), eiExternal).value(0),
              QStringLiteral("-X1:2"))
        << "the output pin";
    EXPECT_EQ(TerminalProjectItems(*Kvn, TCriteriasRec(), eiInternal).value(0),
              QStringLiteral("-X1:1"))
        << "the input pin";
}

} // namespace

namespace {

// The message boxes that come up while it lives, each closed with OK.
struct TBoxes {
    QStringList Texts;
    // Declared after Texts because its handler appends to them: members are destroyed in reverse
    // order, so the watcher is gone before the list is. Modal widgets other than message boxes are
    // left open.
    oldapptest::TModalWatcher Watcher{[this](QWidget* AModal) {
        if (auto* Box = qobject_cast<QMessageBox*>(AModal)) {
            Texts << Box->text();
            Box->done(QMessageBox::Ok);
        }
    }};
    // Runs the event loop until ACount boxes came.
    void WaitFor(qsizetype ACount)
    {
        // ACount is the total since the object was made, not the number of new boxes. The loop has
        // no time limit, so wait only for boxes that are bound to come; it returns at once if they
        // are already there.
        while (Texts.size() < ACount)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
};

TEST_F(UpdateWindowInProgram, APlanWithoutItsSettingsWarnsAtEveryActivationAndAtTheAllPlansClick)
{
    // The second plan, the current one, lost its section; the first has it.
    MakePages({11, 0, 11, 11}, {0});
    const auto W = Window({});
    ASSERT_TRUE(W->IsUpdateMode());
    ASSERT_EQ(W->AllPlansInProject().size(), 2u);
    ASSERT_EQ(W->CurrentPlanIndex(), 1) << "the new project's last page is its current one";
    // The whole text is compared, including the carriage return between the sentences and the page
    // range of the second plan.
    const String Warning =
        QStringLiteral("The first page of the graphical plan (%1) has been deleted\rThis page was "
                       "containing the options. When updating the default options will be used")
            .arg(PageRangeText(*GlobalKvn(), 2, 3));
    TBoxes Boxes;
    // A second window to take the activation away. Activating a window that is already active
    // changes nothing, so without it the next round would bring no warning.
    QWidget Other;
    Other.resize(100, 100);
    Other.show();
    W->show();
    // The activation the box gives back when it closes, as the window manager does.
    const auto GiveBack = [&] {
        // This activation must not raise a warning of its own. If it did, the total at the end
        // would be above 4.
        QApplication::setActiveWindow(W.get());
        QCoreApplication::processEvents();
    };
    // Two rounds, so that a warning given only once per window would be noticed: round 1 fills
    // Texts[0], round 2 fills Texts[1].
    for (qsizetype Activation = 1; Activation <= 2; ++Activation) {
        QApplication::setActiveWindow(W.get());
        Boxes.WaitFor(Activation);
        EXPECT_EQ(Boxes.Texts.value(Activation - 1), Warning) << Activation;
        GiveBack();
        QApplication::setActiveWindow(&Other);
        QCoreApplication::processEvents();
    }
    // Every plan concerned: the warning of the one without settings comes with the click.
    QApplication::setActiveWindow(W.get());
    // The third activation brings the third box. It has to be closed before the click, so that the
    // fourth can only come from the click.
    Boxes.WaitFor(3);
    GiveBack();
    W->ChkUpdateAllPlans->click();
    Boxes.WaitFor(4);
    // Both plans are concerned now, but only the second lacks its settings, so the click adds one
    // box and not two.
    EXPECT_EQ(Boxes.Texts.value(3), Warning);
    GiveBack();
    // Pending events run before the count, so that a surplus box still on its way is included.
    // Expected are three activations and one click.
    QCoreApplication::processEvents();
    EXPECT_EQ(Boxes.Texts.size(), 4);
    W->hide();
}

TEST_F(UpdateWindowInProgram, NothingToGenerateShowsWhyAndKeepsTheWindow)
{
    struct TCase {
        const char* What;
        bool IgnoreAll;
        String Text;
    };
    // Taken from the tool's own strings, so the expected message follows the language chosen in
    // SetUp.
    const String Plural = GetToolString(15024);
    int Round = 0;
    for (const TCase& C : {TCase{"nothing ignored: no terminal passes", false,
                                 QStringLiteral("No %1 fulfill the criteria").arg(Plural)},
                           TCase{"every terminal ignored", true,
                                 QStringLiteral("Nothing to update. None selected")}}) {
        // Each round gets a project file of its own, so the second does not meet the pages or the
        // name of the first.
        MakePages({0}, {}, ++Round == 1 ? "none.pro" : "ignored.pro");
        if (C.IgnoreAll) {
            const int32_t A = Place("IEC_X.SYM", 50000, 50000);
            Kvn->SetSymbolText(0, A, QStringLiteral("-X1"), String(), String(), String());
        }
        // Taken before the window exists, as the measure for "nothing generated" after the click.
        const int Pages = Kvn->GetPageCount();
        const auto W = Window({});
        // The project's single terminal is put on the ignore list, which leaves an empty
        // selection. In the first round there is no terminal at all, hence the different message.
        if (C.IgnoreAll)
            W->GetConfig().IgnoredKvnItems()->Add(QStringLiteral("-X1"));
        TBoxes Boxes;
        W->UpdateClick();
        // Makes sure that the first text exists before it is read by index.
        Boxes.WaitFor(1);
        EXPECT_EQ(Boxes.Texts[0], C.Text) << C.What;
        // The window stays for another choice: nothing generated, no end.
        EXPECT_EQ(Kvn->GetPageCount(), Pages) << C.What;
        EXPECT_EQ(W->ExitCode(), 0) << C.What;
        EXPECT_FALSE(W->IsSortingListboxUpdated()) << C.What;
    }
}

TEST_F(UpdateWindowInProgram, TheIncludedOrderIsKeptUntilSortAndADragReleasesSort)
{
    MakePages({0}, {});
    for (const char* Name : {"-X1", "-X2", "-X3"}) {
        // The digit of the name spreads the symbols: -X1 stands at x 70000, -X2 at 90000 and -X3
        // at 110000.
        const int32_t H = Place("IEC_X.SYM", 50000 + 20000 * int32_t(Name[2] - '0'), 50000);
        Kvn->SetSymbolText(0, H, QString::fromLatin1(Name), String(), String(), String());
    }
    const auto W = Window({});
    // The project's own order, reduced to terminal names. It serves below as the order that Sort
    // has to restore.
    const QStringList Project = ItemNamesOf(W->GetItemsInProject(), true);
    ASSERT_EQ(Project, (QStringList{"-X1", "-X2", "-X3"}));
    // The order the plan was made in: the rest of the project follows it.
    TStringList* Included = W->GetConfig().IncludedKvnItems();
    // Filled before NextClick, which builds the list of the next page from it. -X2 is left out on
    // purpose: it must be appended, giving -X3, -X1, -X2.
    Included->Add(QStringLiteral("-X3"));
    Included->Add(QStringLiteral("-X1"));
    W->NextClick();
    ASSERT_EQ(W->PageControl1->currentWidget(), W->Tab3);
    EXPECT_EQ(W->IncludedEntries(), (QStringList{"-X3", "-X1", "-X2"}));
    EXPECT_FALSE(W->BtnSorted->isChecked()) << "a stored order is not sorted";
    // The sorting after Select/Deselect does nothing while Sort is up.
    W->SortIncludedList();
    EXPECT_EQ(W->IncludedEntries(), (QStringList{"-X3", "-X1", "-X2"}));

    // Pressing Sort drops the stored order and brings back that of the project.
    W->BtnSorted->click();
    EXPECT_EQ(W->IncludedEntries(), Project);
    EXPECT_TRUE(W->BtnSorted->isChecked());
    W->BtnSorted->click();
    EXPECT_TRUE(W->BtnSorted->isChecked()) << "a click on the down button leaves it down";

    // A drag of -X1 to the end releases Sort and keeps the new order.
    W->ListBoxIncludedTerms->setCurrentRow(0);
    W->ListBoxIncludedTerms->BeginItemDrag();
    // A target of -1 means behind the last entry, so -X2 and -X3 move up and -X1 ends last.
    W->ListBoxIncludedTerms->DropOn(-1);
    EXPECT_FALSE(W->BtnSorted->isChecked());
    EXPECT_EQ(W->IncludedEntries(), (QStringList{"-X2", "-X3", "-X1"}));
}

TEST_F(UpdateWindowInProgram, AnOldConfigurationSymbolOnAFirstPlanPageIsConverted)
{
    // No page gets a section, so any settings found later can only come from the old symbol placed
    // on page 1.
    MakePages({0, 11, 11}, {});
    const String File = toolkittest::WriteOldConfigSymbol(
        mrltest::SourceDir() + QStringLiteral("/data/Symbols/IEC_CO.SYM"), Dir.Path());
    const int32_t Old = Kvn->PlaceSymbol(File, 1, 10000, 10000, 0, 0);
    ASSERT_NE(Old, 0);
    TStringList Data;
    // The symbol carries the section as text with its header line. The stamp is one that MakePages
    // never writes.
    Data.SetText(QStringLiteral("[Ostrell]\nTimeStamp=2026-11-30T08:00:00\nTopToBottom=0\n"));
    ASSERT_TRUE(Kvn->SetSymbolDataFields(1, Old, &Data));
    // Counted with the old symbol already on the page, so its removal must show as exactly one
    // less.
    const size_t Symbols = Kvn->GetSymbolHandles(1).size();
    Kvn->DropPageCache();

    // Page 2 is the plan's second page, while the symbol sits on the first: the conversion must
    // not depend on the page of the run.
    const auto W = Window({QStringLiteral("/UPDATE:2")});
    ASSERT_EQ(W->AllPlansInProject().size(), 1u);
    const TPlanPages& Plan = W->AllPlansInProject()[0];
    EXPECT_EQ(Plan.FFromPage, 1);
    EXPECT_EQ(Plan.FToPage, 2);
    EXPECT_FALSE(Plan.FConfigIsNotAvailable) << "the settings came from the old symbol";
    // A TDateTime is days plus a fraction of a day, so date and time are simply added; 8:00 adds
    // one third.
    EXPECT_EQ(Plan.FTimeStamp, EncodeDate(2026, 11, 30) + EncodeTime(8, 0, 0, 0));
    EXPECT_EQ(Kvn->GetSymbolHandles(1).size(), Symbols - 1) << "the old symbol goes";
    // The page itself must now hold the settings, since the symbol that had them is gone.
    TStringList Section;
    Kvn->ApplicationDataReadSection(1, QStringLiteral("Ostrell"), Section);
    EXPECT_EQ(Section.Values(QStringLiteral("TopToBottom")), QStringLiteral("0"));
}

TEST_F(UpdateWindowInProgram, ThePlansItemsComeFromTheirKindsSymbolsOnTheirKindsPages)
{
    // A cable's connection names split at commas.
    MakePages({12, 0, 11, 12}, {});
    const String Symbols = mrltest::SourceDir() + QStringLiteral("/data/Symbols/");
    const int32_t Cable =
        Kvn->PlaceSymbol(Symbols + QStringLiteral("IEC_W.SYM"), 0, 20000, 20000, 0, 0);
    Kvn->SetSymbolText(0, Cable, QStringLiteral("-W1"), String(), String(), String());
    // Its connections are its wires.
    for (int Wire = 0; Wire < 2; ++Wire)
        ASSERT_EQ(Kvn->PlaceCableWire(0, Cable, true, 30000 + 10000 * Wire, 20000, 0), Wire);
    Kvn->SetSymConnName(Cable, 0, QStringLiteral("a,b"));
    Kvn->SetSymConnName(Cable, 1, QStringLiteral("c"));
    // Its screen is no wire.
    ASSERT_GE(Kvn->PlaceCableScreen(0, Cable), 0);
    // Of another function: no items.
    const int32_t Elsewhere =
        Kvn->PlaceSymbol(Symbols + QStringLiteral("IEC_W.SYM"), 1, 20000, 20000, 0, 0);
    Kvn->SetSymbolText(1, Elsewhere, QStringLiteral("-W2"), String(), String(), String());
    // The plan's last page: its items follow, with their page (the pages are read together).
    const int32_t Last =
        Kvn->PlaceSymbol(Symbols + QStringLiteral("IEC_W.SYM"), 3, 20000, 20000, 0, 0);
    Kvn->SetSymbolText(3, Last, QStringLiteral("-W3"), String(), String(), String());
    ASSERT_EQ(Kvn->PlaceCableWire(3, Last, true, 30000, 20000, 0), 0);
    Kvn->SetSymConnName(Last, 0, QStringLiteral("d"));
    Kvn->DropPageCache();
    std::vector<String> Items;
    std::vector<int> ItemPages;
    for (const TPlanItem& I : CablePlanItems(*Kvn, 0, 3)) {
        Items.push_back(I.Item);
        ItemPages.push_back(I.Page);
    }
    // Connection 0 of -W1 is named "a,b" and gives two items, connection 1 gives one, and -W3 on
    // page 3 adds "d". The screen and -W2 on page 1 add nothing.
    EXPECT_EQ(Items, (std::vector<String>{"-W1:a", "-W1:b", "-W1:c", "-W3:d"}));
    EXPECT_EQ(ItemPages, (std::vector<int>{0, 0, 0, 3}));

    // Terminals: only connections whose status has $10 or $20.
    QFile Sample(Symbols + QStringLiteral("IEC_X.SYM"));
    ASSERT_TRUE(Sample.open(QIODevice::ReadOnly));
    QByteArray Text = Sample.readAll();
    // The shipped terminal's pins are $22 and $12: the second loses both bits.
    Text.replace(".con 0 -2500 0 0 1 0 18 ", ".con 0 -2500 0 0 1 0 3 ");
    // The name inside the file is changed along with the file name, so that both agree and differ
    // from the shipped symbol.
    Text.replace("IEC_X.SYM", "NOSTAT.SYM");
    const String File = Dir.File(QStringLiteral("NOSTAT.SYM"));
    QFile Out(File);
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly) && Out.write(Text) == Text.size());
    // Closed before the symbol is placed, so that buffered text is on disk when the file is read.
    Out.close();
    const int32_t Terminal = Kvn->PlaceSymbol(File, 2, 20000, 20000, 0, 0);
    Kvn->SetSymbolText(2, Terminal, QStringLiteral("-X1"), String(), String(), String());
    // Both pins are named, so a missing "-X1:2" below is due to its status and not to an empty
    // name.
    Kvn->SetSymConnName(Terminal, 0, QStringLiteral("1"));
    Kvn->SetSymConnName(Terminal, 1, QStringLiteral("2"));
    // On a cable page: no terminal items.
    const int32_t Stray = Place("IEC_X.SYM", 60000, 60000);
    Kvn->SetSymbolText(0, Stray, QStringLiteral("-X9"), String(), String(), String());
    Kvn->DropPageCache();
    Items.clear();
    for (const TPlanItem& I : TerminalPlanItems(*Kvn, 0, 3)) {
        Items.push_back(I.Item);
        EXPECT_EQ(I.Page, 2) << I.Item.toStdString();
    }
    EXPECT_EQ(Items, (std::vector<String>{"-X1:1"}));
}

} // namespace

namespace {

TEST_F(UpdateWindowInProgram, TheDrawingAreaIsOutlinedOnTheFirstPage)
{
    MakePages({0, 0}, {});
    // The pages are compared by their line counts before and after, so lines already there do not
    // matter.
    const int32_t Before = App.GetLineCount(0);
    const int32_t OtherPage = App.GetLineCount(1);
    OutlineDrawingArea(*Kvn);
    ASSERT_EQ(App.GetLineCount(0), Before + 4);
    EXPECT_EQ(App.GetLineCount(1), OtherPage);
    // The new lines stand behind the old ones, at Before to Before + 3. Two points each means four
    // separate sides and not one closed polyline.
    for (int32_t K = Before; K < Before + 4; ++K)
        EXPECT_EQ(App.GetLinePointCount(0, App.GetLineHandle(0, K)), 2) << K;
}

} // namespace

namespace {

TEST_F(UpdateWindowInProgram, TheLineDirectionTestDrawsOnAProjectOfItsOwnAndClosesIt)
{
    // The user's project, which has to be the active one again after each run.
    const int32_t Own = App.GetActiveProject();
    TTestLineDirForm LineDirs(*Kvn);
    struct TCase {
        const char* What;
        String File;
        String Box;
        int32_t Lines;
    };
    // The second case fails at placing the symbol. It must still have opened a project of its own,
    // without lines, and must close it like the first.
    for (const TCase& C : {TCase{"a line from each pin",
                                 mrltest::SourceDir() + QStringLiteral("/data/Symbols/IEC_X.SYM"),
                                 QStringLiteral("Continue..."), 2},
                           TCase{"no such file", Dir.File(QStringLiteral("NONE.SYM")),
                                 QStringLiteral("Unable to place symbol"), 0}}) {
        LineDirs.Edit1->setText(C.File);
        String Box;
        // -1 is no possible line count, so it would show that no message box came.
        int32_t Project = 0, Lines = -1;
        {
            oldapptest::TModalWatcher Watcher([&](QWidget* AModal) {
                if (auto* B = qobject_cast<QMessageBox*>(AModal)) {
                    // Project and line count are read while the box is open: the test project is
                    // closed by the time Button1Click returns, and its lines could not be counted
                    // then.
                    Box = B->text();
                    Project = App.GetActiveProject();
                    Lines = App.GetLineCount(0);
                    B->done(QMessageBox::Ok);
                }
            });
            LineDirs.Button1Click();
        }
        EXPECT_EQ(Box, C.Box) << C.What;
        EXPECT_NE(Project, Own) << C.What;
        EXPECT_EQ(Lines, C.Lines) << C.What;
        EXPECT_EQ(App.GetActiveProject(), Own) << C.What << ": the test project is closed";
    }
}

} // namespace

namespace {

// The window's input handlers within reach of the test.
struct TUpdateWindowInput : TFormUpdateTerminalPlan {
    using TFormUpdateDrawing::keyPressEvent;
    using TFormUpdateDrawing::mousePressEvent;
};

TEST_F(UpdateWindowInProgram, TheDeveloperHooksAnswerOnlyWithTheTestSwitch)
{
    MakePages({0}, {});
    // The same input is given to both windows, so only "/TEST" can make the difference.
    for (const bool WithSwitch : {false, true}) {
        SetToolArguments(WithSwitch ? QStringList{QStringLiteral("/TEST")} : QStringList());
        ResetPlanGlobals();
        // Built by hand because Window returns the plain form. The order is the same: arguments,
        // globals, form, Initialize.
        TUpdateWindowInput W;
        W.Initialize();
        W.show();
        QMouseEvent Press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3),
                          W.mapToGlobal(QPointF(3, 3)), Qt::RightButton, Qt::RightButton,
                          Qt::ControlModifier | Qt::AltModifier);
        // The handler is called directly, so neither window focus nor the place of the real mouse
        // matters.
        W.mousePressEvent(&Press);
        EXPECT_EQ(W.PopupMenuTest->isVisible(), WithSwitch) << WithSwitch;
        W.PopupMenuTest->hide();
        QKeyEvent F12(QEvent::KeyPress, Qt::Key_F12,
                      Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        if (WithSwitch) {
            // The exception leaves the handler only after the window has closed, so it must be
            // invisible once the throw is caught.
            EXPECT_THROW(W.keyPressEvent(&F12), Exception);
            EXPECT_FALSE(W.isVisible()) << "closed first";
        } else {
            EXPECT_NO_THROW(W.keyPressEvent(&F12));
            EXPECT_TRUE(W.isVisible());
        }
        W.hide();
    }
}

} // namespace

namespace {

TEST_F(UpdateWindowInProgram, TheSymbolTestWindowDrawsTheSelectedSymbolAtItsZoom)
{
    MakePages({0}, {});
    const int32_t Terminal = Place("IEC_X.SYM", 50000, 50000);
    TFormTest Window(*Kvn);
    Window.resize(331, 171);
    Window.show();
    // grab makes the box paint itself anew, so each call tests a fresh drawing. One pixel that is
    // not white is enough.
    const auto Drawn = [&Window] {
        const QImage Picture = Window.PaintBox1->grab().toImage();
        for (int Y = 0; Y < Picture.height(); ++Y)
            for (int X = 0; X < Picture.width(); ++X)
                if (Picture.pixelColor(X, Y) != Qt::white)
                    return true;
        return false;
    };
    // Nothing selected: no symbol, a white picture.
    QCoreApplication::postEvent(&Window, new TClientMessageEvent(1, 2028, 0, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(Window.LabelSelect->text(), QStringLiteral("(NONE)"));
    EXPECT_EQ(TFormTest::Selection(), 0);
    EXPECT_FALSE(Drawn());

    // A symbol: its box and pins, drawn again on every paint.
    TFormTest::Selection() = Terminal;
    EXPECT_TRUE(Drawn());
    EXPECT_TRUE(Drawn());

    EXPECT_EQ(Window.LabelZoom->text(), QStringLiteral("0.005"));
    Window.UpDown1Up->click();
    EXPECT_EQ(Window.LabelZoom->text(), QStringLiteral("0.0075"));
    Window.UpDown1Down->click();
    // Compared as floating point because the value was stepped up to 0.0075 and down again.
    EXPECT_DOUBLE_EQ(TFormTest::Zoom(), 0.005);
    // The page point (0, 0) in the middle; y not mirrored.
    EXPECT_EQ(TFormTest::ScaleToTestView(-2000, 2500, 2000, -2500, 100, 60),
              QRect(QPoint(40, 43), QPoint(60, 17)));
    TFormTest::Zoom() = 10;
    // The largest int32 times 10 no longer fits a 32-bit coordinate, which must throw and not wrap
    // around.
    EXPECT_THROW(TFormTest::ScaleToTestView(std::numeric_limits<int32_t>::max(), 0, 0, 0, 0, 0),
                 ERangeError);
    // Zoom and selection are shared and outlive the window, so both go back to the values the test
    // began with.
    TFormTest::Zoom() = 0.005;
    TFormTest::Selection() = 0;
}

} // namespace
