// The mapping-file editor nordeck.

#include "tools/mapeditor/core/EditorTexts.h"
#include "tools/mapeditor/core/NordeckCommandLine.h"
#include "tools/mapeditor/gui/FormNordeck.h"

#include "foundation/HelpSwitch.h"
#include "foundation/RegisterFoundation.h"
#include "foundation/SingleInstance.h"
#include "platform/rtl/Classes.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/dxfimport/source/DxfSource.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>

using namespace mapeditor;

namespace {

const TProgramUsage Usage{
    "nordeck [switches] [mapping file]",
    "Edits a mapping file of the DWG/DXF import.",
    {{"/MAP:<file>", "the mapping file to open (a file given without switch wins)"},
     {"/DRAWING:<file>", "the drawing whose names are loaded into the lists"},
     {"/WINDOWHANDLE:<number>", "the window of the program told which mapping file was saved"},
     {"/EXPORT", "edits the mapping in export mode"},
     {"/HELP", "shows the syntax in a message box (also /?)"},
     {"/N:<folder>", "the settings folder to use instead of the user's own"},
     {"/IGNORELANGUAGEERRORS", "shows a missing text as its number instead of stopping"}}};

} // namespace

// The order matters: help is answered first, then a running instance is looked for, and only the
// first instance loads languages and builds the window.
int main(int argc, char** argv)
{
    // A help request ends here with 0, before the instance check, so it does not raise an editor
    // that is already open.
    if (AnswerHelpSwitch(argc, argv, Usage))
        return 0;
    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nordeck"));
    RegisterFoundation();
    // mid(1) drops the program path: "nordeck /EXPORT a.map" leaves "/EXPORT" and "a.map".
    const QStringList Args = QApplication::arguments().mid(1);
    SetToolArguments(Args);

    // A second start raises the first window and ends; its arguments are not used.
    QPointer<TFormNordeck> Form;
    // Form is captured by reference and is null until the window exists and again once it is
    // deleted; a second start arriving then does nothing.
    SetInstanceParamsHandler([&Form](std::unique_ptr<TStringList>) {
        if (Form) {
            Form->showNormal();
            Form->raise();
            Form->activateWindow();
        }
    });
    if (CheckSingleInstance())
        return 0;
    // aboutToBlock comes each time the event loop goes idle, so the release is called repeatedly.
    // The dispatcher exists only once App is constructed.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &App, [] { ReleaseInstanceSemaphore(); });

    try {
        const String Home = GetHomeDir();
        ToolStrings().InitLanguage(Home);
        ProgramStrings().InitLanguage(Home);
        // Ignore yields true, Abort false.
        SetMissingTextHandler([](const String& AMessage) {
            return QMessageBox::critical(nullptr, String(), AMessage,
                                         QMessageBox::Abort | QMessageBox::Ignore) ==
                   QMessageBox::Ignore;
        });
        SetDwgRefusalText(
            [](const String& AFile) { return TextNamingFile(ToolText(62600), AFile); });
        // The window has no parent and deletes itself on close, which also clears Form.
        auto* Window = new TFormNordeck(Home);
        Window->setAttribute(Qt::WA_DeleteOnClose);
        Form = Window;
        Window->show();
        // A failure here still reaches the catch below and ends the run with 1, although the
        // window is already shown.
        Window->ProcessCommandLine(ParseNordeckCommandLine(Args));
    } catch (const std::exception& E) {
        QMessageBox::critical(nullptr, String(), String::fromUtf8(E.what()));
        CloseInstanceSemaphore();
        return 1;
    }
    // Exceptions thrown inside the event loop are outside the try above.
    const int Result = QApplication::exec();
    CloseInstanceSemaphore();
    return Result;
}
