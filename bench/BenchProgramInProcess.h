#pragma once
// The program in process for the benchmarks of plug-ins: its main window, several documents
// open at once (a diagram goes into a document beside the project), and the automation
// application a plug-in is given.

#include "BenchSupport.h"

#include "automation/AutomationServices.h"
#include "automation/oldapp/OldAppState.h"
#include "commandcontrol/CmdCtrl.h"
#include "foundation/ProgramState.h"
#include "mainwindow/MainForm.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

struct TProgramInProcessBench {
    QTemporaryDir Home;
    std::unique_ptr<TMainForm> Form;
    kvn::KvnPtr<kvn::IKvnApplication> Application;

    explicit TProgramInProcessBench(const char* name)
    {
        BenchApplication(name);
        LoadBenchFont();
        SetProgramFolder(BenchProgramDir());
        SetHomeFolder(Home.path() + u'/');
        CreateCmdCtrl();
        TCmdStatus status = CmdCtrl()->Status();
        status[0] |= ps_MDIAppl;
        CmdCtrl()->SetStatus(status);
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
        Form->show();
        QCoreApplication::processEvents();
        Application = kvn::AutomationApplication();
    }
    ~TProgramInProcessBench()
    {
        Application = {};
        kvn::ReleaseAutomationApplication();
        kvn::oldapp::FreeOldAppState();
        Form.reset();
        FreeCmdCtrl();
    }
};
