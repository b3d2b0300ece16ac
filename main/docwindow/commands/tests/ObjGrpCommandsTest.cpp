#include "docwindow/commands/ObjGrpCommands.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "editing/ObjGrpCommands.h"
#include "editing/WindowUndo.h"
#include "main/model/tests/ModelTestSettings.h"
#include "model/Line.h"
#include "project/document/DocPage.h"
#include "selection/SelectStatus.h"
#include "symbols/ObjectGroups.h"

#include <QObject>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

class ObjGrpCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Window = std::make_unique<TDocWindow>();
        Line = new TGdrLine(2, ls_Solid, 250, 0, 0);
        TJoinPoint A({50000, 60000, 0}, 0), B({90000, 60000, 0}, 0);
        Line->InsertLinePoint(&A);
        Line->InsertLinePoint(&B);
        Window->CurPage()->InsertLine(Line);
        // Objects are grouped only on a page that has groups.
        Window->CurPage()->ObjGrps()->AddObjGrp(3);
        Window->SetCurCommand(c_Line);
        Window->SelectStatus()->CurLine = Line;
    }
    void TearDown() override { Window.reset(); }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    std::unique_ptr<TDocWindow> Window;
    TGdrLine* Line = nullptr;
};

TEST_F(ObjGrpCommandsTest, TheSelectedObjectGoesIntoTheMenusGroupAndOutAgainOneStepEach)
{
    QObject Item;
    Item.setProperty("Tag", 3);
    const int Steps = Window->MainUndoList()->Count();
    FunctionsAddToObjGrpsClick(*Window, &Item);
    EXPECT_EQ(ObjGrpIDOf(Line), 3);
    EXPECT_EQ(Window->MainUndoList()->Count(), Steps + 1);
    EXPECT_FALSE(Window->PrjIsSaved());

    FunctionsRemoveFromObjGrpsClick(*Window, nullptr);
    EXPECT_EQ(ObjGrpIDOf(Line), 0);
    EXPECT_EQ(Window->MainUndoList()->Count(), Steps + 2);

    // The removal is undone as one step: the line is back in group 3.
    Window->SelectStatus()->CurLine = nullptr;
    WindowUndo(*Window, 1);
    EXPECT_EQ(ObjGrpIDOf(Line), 3);
}

TEST_F(ObjGrpCommandsTest, AddingNeedsAMenuItemAndASelection)
{
    FunctionsAddToObjGrpsClick(*Window, nullptr);
    EXPECT_EQ(ObjGrpIDOf(Line), 0);
    Window->SelectStatus()->CurLine = nullptr;
    QObject Item;
    Item.setProperty("Tag", 5);
    const int Steps = Window->MainUndoList()->Count();
    FunctionsAddToObjGrpsClick(*Window, &Item);
    EXPECT_EQ(ObjGrpIDOf(Line), 0);
    EXPECT_EQ(Window->MainUndoList()->Count(), Steps);
}

} // namespace
