#pragma once

// A test on the program's main window with one new document window, as the start-up makes them:
// its selection and current page at hand, the joins of the page made.

#include "main/commandcontrol/tests/ControlTestSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "mainwindow/MainForm.h"
#include "model/Joins.h"
#include "selection/SelectStatus.h"

#include <gtest/gtest.h>

#include <memory>

struct ProgramWindowTest : ::testing::Test {
    controltest::TProgramFolder Folder;
    std::unique_ptr<TMainForm> Form;
    TDocWindow* Doc = nullptr;
    TSelectStatus* Sel = nullptr;
    TDocPage* Page = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(CreateCmdCtrl());
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
        Doc = Form->NewDocWindow();
        Sel = Doc->SelectStatus();
        Page = Doc->CurPage();
        ASSERT_TRUE(Sel && Page);
        if (!Page->Joins())
            Page->SetJoins(new TJoins);
    }
    void TearDown() override
    {
        Form.reset();
        FreeCmdCtrl();
    }
};
