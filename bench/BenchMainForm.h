#pragma once

// The main window the window and automation benchmarks start from (header only: mrl_benchmain
// does not link the main window). Free it with Form.reset() and FreeCmdCtrl() at the end.

#include "BenchSupport.h"

#include "automation/AutomationServices.h"
#include "commandcontrol/CmdCtrl.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/ProgramState.h"
#include "libraries/automation/abi/KvnOleSvSafe.h"
#include "mainwindow/MainForm.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

// The application, the stroke font, the benchmark's folder as program folder, AHome as the
// settings folder and the command control, then the created main window (not shown).
inline std::unique_ptr<TMainForm> MakeBenchMainForm(const char* AName, const QTemporaryDir& AHome)
{
    BenchApplication(AName);
    LoadBenchFont();
    SetProgramFolder(BenchProgramDir());
    SetHomeFolder(AHome.path() + u'/');
    CreateCmdCtrl();
    auto Form = std::make_unique<TMainForm>();
    Form->FormCreate();
    return Form;
}

// ADrawing in a new document window of AForm on its first page, made the old interface's
// current project for the clients; the automation application and the window go at the
// benchmark's end.
inline TDocWindow* OpenBenchProject(std::unique_ptr<TMainForm>& AForm,
                                    std::unique_ptr<TDrawing> ADrawing)
{
    TDocWindow* Doc = AForm->NewDocWindow();
    Doc->SetDrawing(std::move(ADrawing));
    Doc->SetCurPage(Doc->Drawing()->Pages()->Page(0));
    Doc->SetDrawingLoaded(true);
    QCoreApplication::processEvents();
    kvn::safe::IApp(kvn::AutomationApplication().Query<kvn::IApp>())
        .SetOleProject(std::int32_t(Doc->AutomationHandle()));
    AtBenchEnd([&AForm] {
        kvn::ReleaseAutomationApplication();
        AForm.reset();
        FreeCmdCtrl();
    });
    return Doc;
}
