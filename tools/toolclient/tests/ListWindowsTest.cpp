/*
 * Builds list windows with chosen buttons and shows one modally. The fixture loads the tool texts
 * in a fixed language from the folder named by an environment variable, and button captions are
 * compared with those texts by number, not by literal wording.
 */
#include "tools/toolclient/ListWindows.h"

#include "plugins/base/ToolLanguage.h"

#include <QApplication>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct ListWindows : ::testing::Test {
    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
    }
};

TEST_F(ListWindows, TheFlagsChooseTheButtonsAndTheToolTextsNameThem)
{
    const auto Plain = CreatePlainListWindow(QStringLiteral("Log"), 300, 200);
    // A button that was not asked for is a null pointer, not a hidden widget, so callers must
    // check before using it.
    EXPECT_EQ(Plain->SaveButton(), nullptr);
    EXPECT_EQ(Plain->PrintButton(), nullptr);
    EXPECT_EQ(Plain->AbortButton(), nullptr);
    EXPECT_EQ(Plain->windowTitle(), QStringLiteral("Log"));
    EXPECT_EQ(Plain->findChild<QPushButton*>(QStringLiteral("ButtonClose"))->text(),
              GetToolString(6));

    const auto All =
        CreateListWindow(QStringLiteral("Report"), 300, 200, lwPrint | lwSave | lwAbort);
    ASSERT_NE(All->SaveButton(), nullptr);
    EXPECT_EQ(All->SaveButton()->text(), GetToolString(4) + QStringLiteral("..."));
    EXPECT_EQ(All->PrintButton()->text(), GetToolString(5) + QStringLiteral("..."));
    EXPECT_EQ(All->AbortButton()->text(), GetToolString(3));
    // Creating the window does not show it; that is left to the caller.
    EXPECT_FALSE(All->isVisible());
}

TEST_F(ListWindows, AModalListShowsTheLinesAndAbortAnswersThree)
{
    QString Shown;
    // The modal call below blocks, so the click is queued first and runs inside the window's own
    // event loop.
    QTimer::singleShot(0, [&] {
        auto* Window = qobject_cast<TListWindowX*>(QApplication::activeModalWidget());
        ASSERT_NE(Window, nullptr);
        Shown = Window->Lines();
        Window->AbortButton()->click();
    });
    EXPECT_EQ(ShowListWindowModal(QStringLiteral("Check"), {"first", "second"}, lwAbort),
              TListWindowX::AbortResult);
    // Carriage returns are dropped so that only the lines and their order are compared.
    EXPECT_EQ(Shown.remove(u'\r'), QStringLiteral("first\nsecond"));
}

} // namespace
