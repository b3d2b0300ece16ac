/*
 * Runs the documentation generator on a worker thread while a modal form stays open.
 * RunDocumentation gives up the global connection, starts the thread and blocks in the form;
 * Execute opens a connection of its own and turns the generator's hooks into dialogs and status
 * texts. The exit code and project handle are left in the thread object, and the exit code is read
 * once the thread has ended.
 */
#include "tools/symboldoc/app/GlimmarRun.h"

#include "tools/toolclient/Kvn.h"
#include "tools/toolclient/ListWindows.h"
#include "tools/toolkit/FormExecution.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"

namespace symboldoc {

namespace {

// Every button other than Yes and No counts as Cancel.
TGlimmarAnswer AnswerOf(QMessageBox::StandardButton AButton)
{
    if (AButton == QMessageBox::Yes)
        return TGlimmarAnswer::Yes;
    if (AButton == QMessageBox::No)
        return TGlimmarAnswer::No;
    return TGlimmarAnswer::Cancel;
}

} // namespace

TMakeGlimmarThread::TMakeGlimmarThread(const QStringList& AFiles, const TConfigGlimmar& AConfig)
    : FFiles(AFiles), FConfig(AConfig)
{}

TMakeGlimmarThread::~TMakeGlimmarThread()
{
    // Execute uses this object's members, so it must have ended before they are destroyed.
    WaitFor();
}

void TMakeGlimmarThread::Execute()
{
    // Declared outside the try block because the generator keeps a reference to the binding's
    // connection until Execute ends.
    std::unique_ptr<TThreadKvnBinding> Binding;
    try {
        Binding = std::make_unique<TThreadKvnBinding>(QStringLiteral("6.00"));
    } catch (const std::exception& E) {
        MessageDlg(GetToolString(5008) + u'\n' + String::fromUtf8(E.what()), TToolDialogType::Error,
                   QMessageBox::Ok);
        FExitCode = rcError;
        return;
    }
    TGlimmarHooks Hooks;
    // The window belongs to the window thread: its status line is only ever posted to.
    Hooks.Status = [this](const String& AText) {
        if (FOutputForm)
            FOutputForm->ProgressProc(AText);
    };
    Hooks.Ask = [this](const String& AText) {
        return AnswerOf(MessageDlg(AText, TToolDialogType::Warning,
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
    };
    Hooks.Confirm = [this](const String& AText) {
        return MessageDlg(AText, TToolDialogType::Confirmation,
                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    Hooks.Error = [this](const String& AText) {
        MessageDlg(AText, TToolDialogType::Error, QMessageBox::Ok);
    };
    Hooks.Warning = [this](const String& AText) {
        MessageDlg(AText, TToolDialogType::Warning, QMessageBox::Ok);
    };
    Hooks.ShowTooBig = [this](const QStringList& ALines) {
        // Kept before the window is built, so the lines remain even if showing them fails.
        FTooBig = ALines;
        // Widgets belong to the window thread. ALines is captured by reference, which relies on
        // Synchronize returning only after the lambda has run.
        Synchronize([&] {
            const std::unique_ptr<TListWindowX> List =
                CreatePlainListWindow(GetToolString(9004), 700, 300);
            if (!List)
                throw Exception(QStringLiteral("Error showing SymbolsToBig-dialogbox"));
            for (const String& L : ALines)
                List->AddLine(L);
            // In batch mode the list is filled but not run, so the worker does not wait for
            // someone to close it.
            if (!PlanGlobals().BatchMode())
                List->exec();
        });
    };
    Hooks.Terminated = [this] { return Terminated(); };
    Hooks.BeforeCopyPage = BeforeCopyPage;
    TGlimmarGenerator Generator(Binding->Kvn(), FConfig, Hooks);
    FExitCode = Generator.Generate(FFiles);
    FNewProjectHandle = Generator.NewProjectHandle();
}

TGlimmarResult RunDocumentation(const QStringList& AFiles, const TConfigGlimmar& AConfig,
                                const std::function<void(TMakeGlimmarThread&)>& AThread)
{
    // One connection talks to the program at a time: the worker's.
    SetGlobalKvn(nullptr);
    TGlimmarResult Result = rcError;
    {
        TMakeGlimmarThread Thread(AFiles, AConfig);
        // The caller's chance to set up the thread, such as BeforeCopyPage, which Execute copies
        // into the hooks once it runs.
        if (AThread)
            AThread(Thread);
        const std::unique_ptr<TFormExecution> Form =
            CreateExecutionForm(&Thread, GetToolString(4018),
                                GetToolString(9013) + u' ' + String::number(AFiles.size()) + u' ' +
                                    GetToolString(9019) + QStringLiteral("..."));
        // Before start, since the status hook reads the form pointer from the worker.
        Thread.SendOutputTo(Form.get());
        Thread.start();
        Form->exec();
        // The form may close before the worker is done. Waiting here makes the exit code final and
        // keeps the form alive for late status texts.
        Thread.WaitFor();
        Result = Thread.ExitCode();
    }
    // Only after the block: the worker's binding went with the end of Execute, so the global
    // connection is again the only one.
    CreateGlobalKvn(String());
    return Result;
}

} // namespace symboldoc
