/*
 * Checks the options dialog as a frame around its pages: load order, the order of the OK steps,
 * the choice of the first page, the page buttons and the case without settings. For most tests the
 * fixture replaces pages 0 to 11 by recorders that append to one shared log, so an order can be
 * compared as a list of strings. A test queues an answer with AnswerDialog, whose callback works
 * on the open dialog, and then calls ShowOptionsDialog, which uses that answer up. Page
 * registrations outlive a test, so whoever changes them has to put the standard ones back.
 */
#include "main/options/tests/OptionsTestSupport.h"

#include "foundation/Language.h"
#include "options/RegisterOptions.h"
#include "platform/rtl/SysUtils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>

namespace {

using opttest::OptionsTest;

// Pages that write down when they load and which OK steps reach them.
class TRecordingPage : public TOptionsPage {
public:
    // The log is held by reference, so the recorder must not outlive the fixture that owns it.
    TRecordingPage(int AIndex, QStringList& ALog) : FIndex(AIndex), FLog(ALog) {}
    QWidget* Create(TOptionsDialog&) override { return new QWidget; }
    void Init(TOptionsDialog&) override { FLog << QStringLiteral("init %1").arg(FIndex); }
    // The step comes first: "ok 3 page 4" is step 3 reaching page 4.
    void Ok(TOptionsOkStep AStep, TOptionsDialog&) override
    {
        FLog << QStringLiteral("ok %1 page %2").arg(int(AStep)).arg(FIndex);
    }

private:
    int FIndex;
    QStringList& FLog;
};

class OptionsFrameTest : public OptionsTest {
protected:
    OptionsFrameTest()
    {
        // The factories run later, when the dialog is built, and capture this; they have to be
        // replaced before the fixture goes away.
        for (int I = 0; I < 12; ++I)
            RegisterOptionsPage(I, [this, I] { return std::make_unique<TRecordingPage>(I, Log); });
    }
    ~OptionsFrameTest() override
    {
        // The dialog goes first, while Log still exists for its pages. Then the factories holding
        // this are emptied, and last the standard pages are registered for the tests that follow.
        FreeOptionsDialog();
        for (int I = 0; I < 12; ++I)
            RegisterOptionsPage(I, {});
        RegisterOptions();
    }
    QStringList Log;
};

TEST_F(OptionsFrameTest, PagesLoadAndStoreInTheirOrder)
{
    // The load order is the frame's own, not the page number: 3 comes first and 0 only fourth. All
    // twelve pages load although only page 2 is offered below.
    const QStringList Inits = {"init 3", "init 1", "init 4", "init 0", "init 5",  "init 9",
                               "init 2", "init 7", "init 6", "init 8", "init 10", "init 11"};
    // Without a window the project steps are skipped; the reference pre-texts only follow a
    // changed format.
    const QStringList Program = {"ok 0 page 4", "ok 1 page 3",  "ok 2 page 2",  "ok 5 page 5",
                                 "ok 9 page 7", "ok 10 page 1", "ok 11 page 3", "ok 12 page 6"};
    // Steps 3, 4, 6, 7, 8 and 13 appear only here. Step 3 reaches two pages, 2 before 4, and pages
    // 10 and 11 get no step at all.
    const QStringList WithWindow = {"ok 0 page 4",  "ok 1 page 3",  "ok 2 page 2", "ok 3 page 2",
                                    "ok 3 page 4",  "ok 4 page 9",  "ok 5 page 5", "ok 6 page 1",
                                    "ok 7 page 0",  "ok 8 page 4",  "ok 9 page 7", "ok 10 page 1",
                                    "ok 11 page 3", "ok 12 page 6", "ok 13 page 8"};
    for (const bool Windowed : {false, true}) {
        Log.clear();
        TDocWindow* W = Windowed ? &OpenWindow() : nullptr;
        // The recorders never report a changed format, so the callback sets the flag itself; step
        // 13 depends on it.
        AnswerDialog(1, [Windowed](TOptionsDialog& D) {
            if (Windowed)
                D.Result().RefFormatChanged = true;
        });
        ShowOptionsDialog(W, 2, {2});
        // The first twelve entries must be the loads, so no OK step may run before the last page
        // is loaded. The second pass also shows that pages load again at every opening.
        EXPECT_EQ(Log.mid(0, Inits.size()), Inits);
        EXPECT_EQ(Log.mid(Inits.size()), Windowed ? WithWindow : Program) << Windowed;
    }
    // Cancel runs no step.
    Log.clear();
    AnswerDialog(0, [](TOptionsDialog&) {});
    ShowOptionsDialog(nullptr, 2, {2});
    EXPECT_EQ(Log, Inits);
}

TEST_F(OptionsFrameTest, StartPageAndLastPageRules)
{
    // Last is the page remembered before the opening, LastAfter the one remembered after it. A
    // Start of 255 names no page and leaves the choice to the remembered one.
    struct TRow {
        int Last;
        int Start;
        QList<int> Offered;
        int Active;
        int LastAfter;
    };
    const TRow Rows[] = {
        // The page used last when it is offered, else the lowest offered one.
        {7, 255, {2, 5, 11}, 2, 2},
        {5, 255, {2, 5, 11}, 5, 5},
        // The page-data set records the page; another set does not.
        {0, 4, {1, 4, 9}, 4, 4},
        {0, 4, {4}, 4, 0},
        // A start page outside the set is shown all the same, without a button.
        {3, 6, {2}, 6, 3},
    };
    for (const TRow& R : Rows) {
        SetLastOptionsPage(R.Last);
        int Active = -1;
        bool Checked = false;
        AnswerDialog(1, [&](TOptionsDialog& D) {
            Active = D.ActivePage();
            // A page outside the offered set has no button, so the pointer is tested first; the
            // last row, page 6 with only 2 offered, ends with Checked false.
            Checked = D.PageButton(R.Active) && D.PageButton(R.Active)->isChecked();
        });
        ShowOptionsDialog(nullptr, R.Start, R.Offered);
        EXPECT_EQ(Active, R.Active) << R.Start;
        EXPECT_EQ(Checked, R.Offered.contains(R.Active)) << R.Start;
        EXPECT_EQ(LastOptionsPage(), R.LastAfter) << R.Start;
    }
}

TEST_F(OptionsFrameTest, ButtonOrderAndTheShortcutButton)
{
    const QList<int> All = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13};
    for (const bool HostHasShortCuts : {true, false}) {
        Host.ShortCuts = HostHasShortCuts;
        QList<int> Offered;
        AnswerDialog(1, [&](TOptionsDialog& D) { Offered = D.OfferedPages(); });
        ShowOptionsDialog(nullptr, 255, All);
        // Pages 4 and 9 stand directly after 1; the others follow in ascending order, with 13 last
        // if the host has shortcuts.
        QList<int> Expected = {0, 1, 4, 9, 2, 3, 5, 6, 7, 8, 10, 11};
        if (HostHasShortCuts)
            Expected << 13;
        EXPECT_EQ(Offered, Expected);
    }
    // Start page 13: only the shortcut dialog, also outside the offered set.
    Host.ShortCuts = true;
    Log.clear();
    ShowOptionsDialog(nullptr, 13, {2});
    // One run in total, so merely offering 13 in the loop above did not start the shortcut dialog.
    // The two forms asked for are those of the loop.
    EXPECT_EQ(Host.ShortCutRuns, 1);
    EXPECT_EQ(Answerer.Asked().size(), 2u) << "no form shown";
}

TEST_F(OptionsFrameTest, ArrowKeysSwitchPagesButNeverOpenTheShortcutDialog)
{
    QList<int> Seen;
    AnswerDialog(1, [&](TOptionsDialog& D) {
        auto Key = [&](int AFrom, int AKey) {
            QAbstractButton* B = D.PageButton(AFrom);
            QKeyEvent Press(QEvent::KeyPress, AKey, Qt::NoModifier);
            QKeyEvent Release(QEvent::KeyRelease, AKey, Qt::NoModifier);
            QApplication::sendEvent(B, &Press);
            // The press may already have moved the selection, so the release goes to the button
            // that is checked now, as it would with the moved focus.
            QApplication::sendEvent(D.PageButton(D.PageButtonGroup->checkedId()), &Release);
            Seen << D.ActivePage();
        };
        Key(2, Qt::Key_Down); // 2 -> 3
        Key(3, Qt::Key_Up);   // 3 -> 2
        // Button 11 gets the key although page 2 is still open. The selection moves on to 13,
        // which opens no page, so the third entry in Seen is 2 again.
        Key(11, Qt::Key_Down);
    });
    ShowOptionsDialog(nullptr, 2, {2, 3, 11, 13});
    // From 11 the selection reaches the shortcut button, whose dialog stays closed.
    EXPECT_EQ(Seen, (QList<int>{3, 2, 2}));
    EXPECT_EQ(Host.ShortCutRuns, 0);
}

TEST_F(OptionsFrameTest, ProjectDataCheckShowsOnPageZeroAndIsStoredOnOk)
{
    // The setting has to start as true, or the false stored at OK would prove nothing.
    ASSERT_TRUE(Defs()->ProDataAtFileNew());
    bool Visible0 = false, Visible2 = true;
    AnswerDialog(1, [&](TOptionsDialog& D) {
        Visible0 = D.ProDataAtFileNewChk->isVisibleTo(&D);
        D.ExecutePageAction(2);
        Visible2 = D.ProDataAtFileNewChk->isVisibleTo(&D);
        D.ProDataAtFileNewChk->setChecked(false);
    });
    ShowOptionsDialog(&OpenWindow(), 0, {0, 1, 4});
    EXPECT_TRUE(Visible0);
    EXPECT_FALSE(Visible2);
    EXPECT_FALSE(Defs()->ProDataAtFileNew());
}

// Runs without the fixture, so no settings exist and Defs() is null; only the texts and the
// answerer are set up.
TEST(OptionsFrameFailureTest, SettingsThatFailedToLoadShowTheWarningAndNoDialog)
{
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    ASSERT_EQ(Defs(), nullptr);
    String Shown;
    Answerer.ThenMessage(1, [&](TDialogRequest& R) { Shown = R.Text; });
    const TOptionsResult R = ShowOptionsDialog(nullptr, 255, {2, 5});
    EXPECT_FALSE(R.Accepted);
    EXPECT_TRUE(Shown.contains(QStringLiteral("KvnCad.INI"))) << Shown.toStdString();
    // Only the start is compared, because the message shown also carries the file name.
    EXPECT_EQ(Shown.left(8), GetLanguageText(202).left(8));
    FreeOptionsDialog();
}

} // namespace

namespace {

TEST_F(OptionsTest, APageUsedLastThatIsNotBuiltGivesWayToTheLowestOffered)
{
    // Page 0 is not built in this run: offered, but without a button.
    RegisterOptionsPage(0, {});
    // The destructor restores the standard pages however the test body is left. The dialog built
    // without page 0 is freed before the registration.
    struct TRestore {
        ~TRestore()
        {
            FreeOptionsDialog();
            RegisterOptions();
        }
    } Restore;
    SetLastOptionsPage(0);
    int Active = -1;
    QList<int> Offered;
    AnswerDialog(1, [&](TOptionsDialog& D) {
        Active = D.ActivePage();
        Offered = D.OfferedPages();
    });
    ShowOptionsDialog(nullptr, 255, {0, 2, 5, 13});
    // Page 0 is remembered and offered but has no button, so the lowest page that has one, 2,
    // opens and is remembered in its place.
    EXPECT_EQ(Active, 2);
    EXPECT_EQ(Offered, (QList<int>{2, 5, 13}));
    EXPECT_EQ(LastOptionsPage(), 2);
}

} // namespace
