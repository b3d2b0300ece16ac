#include "docwindow/commands/ReferenceCommands.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "main/model/tests/ModelTestSettings.h"
#include "uikit/core/Dialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(ReferenceCommandsTest, RebuildingAsksFirstAndHidingWithoutCandidatesChangesNothing)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TDocWindow Window;
    QStringList Asked;
    int Answer = 0;
    SetDialogAnswerer([&](TDialogRequest& ARequest) {
        Asked << ARequest.Text;
        ARequest.Result = Answer;
    });
    struct TCase {
        const char* What;
        int Answer;
        bool Changed;
    };
    for (const TCase& Case : {TCase{"No", 2, false}, TCase{"Yes", 1, true}}) {
        SCOPED_TRACE(Case.What);
        Answer = Case.Answer;
        FunctionsReCreateReferenceClick(Window, nullptr);
        EXPECT_EQ(!Window.PrjIsSaved(), Case.Changed);
    }
    ASSERT_EQ(Asked.size(), 2);
    EXPECT_TRUE(Asked.front().contains("Rebuild")) << Asked.front().toStdString();

    // A project without cables or signals: no step, the window keeps its state.
    TDocWindow Empty;
    const int Steps = Empty.MainUndoList()->Count();
    FunctionsUnrefCablesInvClick(Empty, nullptr);
    FunctionsUnrefSignalsInvClick(Empty, nullptr);
    EXPECT_TRUE(Empty.PrjIsSaved());
    EXPECT_EQ(Empty.MainUndoList()->Count(), Steps);
    SetDialogAnswerer({});
}

} // namespace
