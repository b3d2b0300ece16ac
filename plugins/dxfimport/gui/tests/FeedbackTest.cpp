// The run's windows offscreen: the progress rule, warnings and statistics, and the number prompt
// answered through the real input box.

#include "plugins/dxfimport/gui/ImportFeedback.h"

#include "plugins/base/ListWindowX.h"
#include "plugins/base/ToolLanguage.h"
#include "tools/toolkit/FormExecution.h"

#include "tests/testmain/TestSupport.h"

#include <QApplication>
#include <QInputDialog>
#include <QProgressBar>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace dxfimport;

// Answers the next input boxes with the texts in turn (a null text: Cancel).
void AnswerInputBoxes(QStringList AAnswers, QStringList& AProposed)
{
    // Prompt blocks in the box's own event loop, so the answers must come from a timer armed
    // beforehand. AProposed is held by reference and must live until the last answer is given.
    auto* Timer = new QTimer;
    QObject::connect(Timer, &QTimer::timeout, Timer, [Timer, AAnswers, &AProposed]() mutable {
        auto* Box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        // No input box is open yet; the next tick looks again.
        if (!Box)
            return;
        AProposed << Box->textValue();
        const QString A = AAnswers.takeFirst();
        // Null, not merely empty, means Cancel, so an empty string could still be typed as an
        // answer.
        if (A.isNull()) {
            Box->reject();
        } else {
            Box->setTextValue(A);
            Box->accept();
        }
        // The timer is still emitting this signal, so it may not be deleted on the spot.
        if (AAnswers.isEmpty())
            Timer->deleteLater();
    });
    Timer->start(0);
}

struct ImportFeedback : ::testing::Test {
    void SetUp() override
    {
        // Set before each test, so none depends on a folder left by another.
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
    }
};

TEST_F(ImportFeedback, TheBarMovesAtWholeHundredsAndNeverShowsTheEnd)
{
    // Positions that are not whole hundreds give no value. From 100000 on the result is 99900, and
    // 2147483647 shows that this cap comes before the test for hundreds, since it ends in 47.
    const std::pair<int, std::optional<int>> Cases[] = {
        {150, std::nullopt},   {250, std::nullopt}, {200, 200},         {0, 0},
        {99999, std::nullopt}, {100000, 99900},     {2147483647, 99900}};
    for (const auto& [Position, Want] : Cases)
        EXPECT_EQ(ProgressBarValue(Position), Want) << Position;

    TImportFeedback F(nullptr);
    // Starts as true so that the check below proves Progress clears it.
    bool Abort = true;
    F.Progress(200, Abort);
    EXPECT_FALSE(Abort);
    ASSERT_TRUE(F.ProgressForm());
    EXPECT_EQ(F.ProgressForm()->ProgressBar->maximum(), 100000);
    EXPECT_EQ(F.ProgressForm()->ProgressBar->value(), 200);
    // 250 gives no new value, so the bar keeps the 200 from before.
    F.Progress(250, Abort);
    EXPECT_EQ(F.ProgressForm()->ProgressBar->value(), 200);
    F.Progress(100000, Abort);
    EXPECT_EQ(F.ProgressForm()->ProgressBar->value(), 99900);
}

TEST_F(ImportFeedback, AWarningHeldAsAWholeWordIsNotAddedAgain)
{
    // "Hatch 1A" stands between blanks here, while in "Hatch 1AB" it ends inside a longer word. An
    // empty word is never found.
    EXPECT_TRUE(ContainsWholeWord(QStringLiteral("x Hatch 1A y"), QStringLiteral("Hatch 1A")));
    EXPECT_FALSE(ContainsWholeWord(QStringLiteral("Hatch 1AB"), QStringLiteral("Hatch 1A")));
    EXPECT_FALSE(ContainsWholeWord(QStringLiteral("anything"), QString()));

    TImportFeedback F(nullptr);
    bool Abort = false;
    F.Progress(100, Abort);
    F.AddWarning(QStringLiteral("Entity 2F not supported"));
    // The repeated text is the one that must be dropped; the count of "2F" below stays at 1.
    F.AddWarning(QStringLiteral("Entity 2F not supported"));
    F.AddWarning(QStringLiteral("Entity 3 not supported"));
    ASSERT_TRUE(F.WarningWindow());
    EXPECT_EQ(F.WarningWindow()->windowTitle(), QStringLiteral("Warnings while importing"));
    EXPECT_EQ(F.WarningWindow()->Memo()->toPlainText().count(QStringLiteral("2F")), 1);
    EXPECT_TRUE(F.WarningWindow()->Memo()->toPlainText().contains(QStringLiteral("Entity 3 not")));
    EXPECT_TRUE(F.WarningWindow()->Memo()->isReadOnly());
    // Not interactive: nothing modal after the run.
    F.Finish([] { FAIL() << "no redraw for a silent run"; });
}

TEST_F(ImportFeedback, StatisticsOfOneNameAddUp)
{
    // The statistics window is static and shared by all feedback objects. It is freed first so
    // that earlier counts do not add in, and again at the end to leave none behind.
    TImportFeedback::FreeStatWindow();
    TImportFeedback F(nullptr);
    F.AddStatInfo(QStringLiteral("AcDbLine"), 3);
    F.AddStatInfo(QStringLiteral("AcDbArc"), 1);
    F.AddStatInfo(QStringLiteral("AcDbLine"), 4);
    ASSERT_TRUE(TImportFeedback::StatWindow());
    EXPECT_EQ(TImportFeedback::StatWindow()->windowTitle(), QStringLiteral("StatInfo"));
    // The two counts of lines make 3 + 4 = 7, and the name keeps the place of its first
    // appearance.
    EXPECT_EQ(TImportFeedback::StatWindow()->Memo()->toPlainText(),
              QStringLiteral("AcDbLine=7\nAcDbArc=1"));
    TImportFeedback::FreeStatWindow();
}

TEST_F(ImportFeedback, PromptsAskUntilANumberOtherThanZero)
{
    TImportFeedback F(nullptr);
    // No answers are armed here, so a box opened by mistake would wait for input and block the
    // test.
    EXPECT_EQ(F.Prompt(QStringLiteral("Scale"), QStringLiteral("Factor"), 0.5), 0.5)
        << "a silent import keeps the default";
    F.Interactive = true;
    QStringList Proposed;
    // "0" and "x" are each refused and bring up a new box; "2,5" is taken with its decimal comma
    // as 2.5. That makes three boxes.
    AnswerInputBoxes({QStringLiteral("0"), QStringLiteral("x"), QStringLiteral("2,5")}, Proposed);
    EXPECT_DOUBLE_EQ(F.Prompt(QStringLiteral("Scale"), QStringLiteral("Factor"), 0.5), 2.5);
    EXPECT_EQ(Proposed.size(), 3);
    // The default is proposed with a decimal point, although a comma is accepted as input.
    EXPECT_EQ(Proposed.front(), QStringLiteral("0.5"));
    QStringList Again;
    AnswerInputBoxes({QString()}, Again);
    EXPECT_DOUBLE_EQ(F.Prompt(QStringLiteral("Scale"), QStringLiteral("Factor"), 4), 4)
        << "Cancel gives the proposed text";
}

// The question comes while the progress and warning windows stand on top: they step aside for
// it, or the empty progress window covers its text, and come back after it.
TEST_F(ImportFeedback, APromptIsNotCoveredByTheProgressOrTheWarnings)
{
    TImportFeedback F(nullptr);
    F.Interactive = true;
    bool Abort = false;
    F.Progress(200, Abort);
    F.AddWarning(QStringLiteral("a warning"));
    ASSERT_TRUE(F.ProgressForm() && F.ProgressForm()->isVisible());
    ASSERT_TRUE(F.WarningWindow() && F.WarningWindow()->isVisible());
    // Both start as true, so the checks fail if the timer never gets to see the box.
    bool ProgressShown = true, WarningsShown = true;
    auto* Timer = new QTimer;
    QObject::connect(Timer, &QTimer::timeout, Timer, [&] {
        auto* Box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!Box)
            return;
        // Must be read while the box is open: before and after it both windows are visible.
        ProgressShown = F.ProgressForm()->isVisible();
        WarningsShown = F.WarningWindow()->isVisible();
        Box->accept();
        Timer->deleteLater();
    });
    Timer->start(0);
    // The box is accepted unchanged, so the proposed 10 comes back.
    EXPECT_DOUBLE_EQ(F.Prompt(QStringLiteral("Import scale"), QStringLiteral("Factor"), 10), 10);
    EXPECT_FALSE(ProgressShown);
    EXPECT_FALSE(WarningsShown);
    // The windows were hidden, not destroyed, and are shown again once Prompt returns.
    EXPECT_TRUE(F.ProgressForm()->isVisible());
    EXPECT_TRUE(F.WarningWindow()->isVisible());
}

} // namespace
