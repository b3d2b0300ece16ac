#pragma once
// The real main window with two new projects for the tests of the wrappers that need a document
// window; every question a dialog would ask is answered 1 and kept.

#include "automation/tests/MainWindowTestSupport.h"
#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/tests/ControlTestSupport.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "mainwindow/MainForm.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

namespace modeltest {

// The main window with two new projects, the second the active one.
struct MainWindowFixture {
    controltest::TProgramFolder Folder;
    mrltest::TempDir Dir;
    std::unique_ptr<TMainForm> Form;
    QStringList Questions;
    TDocWindow* First = nullptr;
    TDocWindow* Second = nullptr;

    void Start()
    {
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            Questions << ARequest.Text;
            ARequest.Result = 1;
        });
        ASSERT_TRUE(CreateCmdCtrl());
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
        First = NewProject("first.pro");
        Second = NewProject("second.pro");
        ASSERT_TRUE(First && Second);
        Form->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Second->parentWidget()));
    }
    void Stop() { automationtest::CloseMainWindow(Form); }
    TDocWindow* NewProject(const char* AName)
    {
        TDocWindow* W = Form->NewFile(false, true);
        if (!W)
            return nullptr;
        W->UpdateFileName(Dir.File(QString::fromLatin1(AName)));
        W->CurPage()->SetSize(QStringLiteral("A3|420000,297000,-20000,-10000,-10000,-10000"));
        return W;
    }
    int Windows() const { return int(Form->MdiArea()->subWindowList().size()); }
};

} // namespace modeltest
