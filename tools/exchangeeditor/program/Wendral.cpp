// The exchange-file editor wendral.

#include "tools/exchangeeditor/FormExchangeFile.h"

#include "foundation/HelpSwitch.h"
#include "foundation/RegisterFoundation.h"
#include "foundation/SingleInstance.h"
#include "platform/rtl/Classes.h"
#include "plugins/base/ToolUtil.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace {

const TProgramUsage Usage{
    "wendral [switches] [exchange file]",
    "Opens a translation exchange file for editing.",
    {{"/N:<folder>", "the settings folder to use instead of the user's own"},
     {"/IGNORELANGUAGEERRORS", "shows a missing text as its number instead of stopping"}}};

} // namespace

int main(int argc, char** argv)
{
    // Runs before QApplication exists, so the help can be answered without a display.
    if (AnswerHelpSwitch(argc, argv, Usage))
        return 0;
    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("wendral"));
    QApplication::setApplicationDisplayName(QStringLiteral("Translation Exchange File Editor"));
    RegisterFoundation();
    SetToolArguments(QApplication::arguments().mid(1));

    // One editor: a later start (each export of the translation starts one) hands its file to
    // this window, which comes to the front with it.
    QPointer<exchangeeditor::TFormExchangeFile> Form;
    // The window deletes itself on close and the QPointer then turns null; both lambdas test it
    // because a hand-over can arrive with no window.
    const auto ToFront = [&Form] {
        if (!Form)
            return;
        Form->showNormal();
        Form->raise();
        Form->activateWindow();
    };
    SetInstanceParamsHandler([&Form, ToFront](std::unique_ptr<TStringList> AParams) {
        if (!Form)
            return;
        ToFront();
        QStringList Arguments;
        // A null list gives no arguments; the window still comes to the front and keeps its file.
        for (int I = 0; AParams && I < AParams->Count(); ++I)
            Arguments << AParams->Strings(I);
        Form->OpenHandedOver(Arguments);
    });
    // The handler above is set before this check, so it is in place once this process counts as
    // the running instance.
    if (CheckSingleInstance())
        return 0;
    // aboutToBlock comes each time the event loop is about to wait, so the first release happens
    // only after the start-up events were handled, and the call then repeats.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &App, [] { ReleaseInstanceSemaphore(); });
    try {
        auto* Window = new exchangeeditor::TFormExchangeFile(GetHomeDir());
        // Closing deletes the window, so it has to live on the heap and nothing else may free it.
        Window->setAttribute(Qt::WA_DeleteOnClose);
        Form = Window;
        ToFront();
    } catch (const std::exception& E) {
        QMessageBox::critical(nullptr, String(), String::fromUtf8(E.what()));
        CloseInstanceSemaphore();
        return 1;
    }
    const int Result = QApplication::exec();
    CloseInstanceSemaphore();
    return Result;
}
