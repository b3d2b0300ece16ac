#pragma once

// The main window the window and automation benchmarks start from (header only: mrl_benchmain
// does not link the main window). Free it with Form.reset() and FreeCmdCtrl() at the end.

#include "BenchSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "foundation/ProgramState.h"
#include "mainwindow/MainForm.h"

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
