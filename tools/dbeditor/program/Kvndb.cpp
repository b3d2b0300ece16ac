// The database editor program kvndb.

#include "database/library/core/DBLanguage.h"
#include "database/library/gui/DBLibraryGui.h"
#include "foundation/HelpSwitch.h"
#include "foundation/Paths.h"
#include "foundation/RegisterFoundation.h"
#include "foundation/SingleInstance.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "tools/dbeditor/core/BatchTurn.h"
#include "tools/dbeditor/core/EditorCommandLine.h"
#include "tools/dbeditor/core/EditorFolders.h"
#include "tools/dbeditor/core/EditorSettings.h"
#include "tools/dbeditor/core/EditorTexts.h"
#include "tools/dbeditor/gui/DBProperties.h"
#include "tools/dbeditor/gui/EditorForms.h"
#include "tools/dbeditor/gui/ImportHooks.h"
#include "tools/dbeditor/gui/MainForm.h"
#include "tools/dbeditor/gui/NewDBWizard.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>

#include <cstdio>
#include <optional>

using namespace kvndb;

namespace {

// Starts the database editor: it answers the help switch, then resolves the folders, loads the
// texts, reads settings and command line, and shows the main form until the event loop ends. The
// order matters, as the folders tell where the texts lie and the language code is needed to read
// the settings. Before the form is made, the command line and settings decide how this run shares
// the machine with others: an import that asks first, an unattended run holding a batch turn, or a
// single interactive instance.
const TProgramUsage Usage{
    "kvndb [switches] [database[;table]] [import file or folder] [database folder]",
    "Opens the component database (and its table) for editing, or imports into it.",
    {{"/N:<folder>", "the settings folder to use instead of the user's own"},
     {"/A", "updates the database from the zip archives of the folder given and ends"},
     {"/X", "closes after the import of the file given"},
     {"/R", "opens the database read-only"},
     {"/T", "shows the times the import took"},
     {"/D", "starts without the start-up picture"},
     {"/B", "the database given is an alias (as the main program passes it)"}}};

} // namespace

// Returns 0 after the help text or when another interactive copy is already running, 1 when an
// Exception gets as far as the catch, and otherwise the code worked out after the event loop.
int main(int argc, char** argv)
{
    // Comes before QApplication, whose construction needs a window system, so help also works in a
    // plain console.
    if (AnswerHelpSwitch(argc, argv, Usage))
        return 0;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvndb"));
    RegisterFoundation();
    BindDBLibraryWindows();
    const QStringList args = QApplication::arguments().mid(1);
    try {
        const TEditorFolders folders = ResolveEditorFolders(
            args, ProgramFileName(), QDir::currentPath(), WorkstationDataFolder());
        // The library's code is inside the program: its texts lie in the program folder.
        InitDBLanguage(folders.System);
        TEditorTexts& texts = EditorTexts();
        texts.SetProgramFolder(folders.System);
        String languageIni;
        // A Language.ini in the home folder, in whatever letter case, takes precedence over the
        // program folder.
        texts.ReadLanguageIni(
            FindFileNoCase(folders.Home + QStringLiteral("Language.ini"), languageIni)
                ? folders.Home
                : folders.System);
        texts.SetReporter([](const String& AMessage) { ShowEditorError(AMessage); });
        PrepareSettingsFiles(folders);
        SetDialogIniFile(folders.DialogIniFile);
        const TEditorSettings settings = ReadEditorSettings(folders, texts.Code());
        const TEditorCommandLine line = ParseEditorCommandLine(args);
        RegisterImportHooks(folders);
        RegisterStructureHooks();
        RegisterNewDatabaseHooks();

        // Declared outside the branches so that a turn taken below is held through the event loop
        // and until the form is deleted.
        std::optional<TBatchTurn> turn;
        QPointer<TMainForm> form;
        // Tested first, so a run that meets both conditions takes no turn here and sets the flag
        // instead.
        if (line.ImportAsksFirst(settings.ProgType)) {
            SetImportRunsTakeTurns(true);
        } else if (line.Unattended(settings.ProgType)) {
            turn.emplace();
        } else {
            // A second interactive start brings the first window to the front and ends.
            SetInstanceParamsHandler([&form](std::unique_ptr<TStringList>) {
                if (!form)
                    return;
                // Clears the minimized bit and keeps the others, so a minimized window that was
                // maximized comes back maximized.
                form->setWindowState((form->windowState() & ~Qt::WindowMinimized) |
                                     Qt::WindowActive);
                form->show();
                form->raise();
                form->activateWindow();
            });
            if (CheckSingleInstance())
                return 0;
            // aboutToBlock is emitted each time the event loop is about to wait, first when the
            // start-up events have been handled. The release is therefore called repeatedly.
            QObject::connect(QAbstractEventDispatcher::instance(),
                             &QAbstractEventDispatcher::aboutToBlock, &app,
                             [] { ReleaseInstanceSemaphore(); });
        }
        auto* main = new TMainForm(folders, settings, line, ProgramFileName());
        // The form must outlive its closing, because its exit code is read after the loop and it
        // is deleted by hand.
        main->setAttribute(Qt::WA_DeleteOnClose, false);
        form = main;
        main->show();
        const int rc = app.exec();
        // A non-zero loop code wins: 2 and 3 give 2, while 0 and 3 give 3.
        const int exitCode = rc != 0 ? rc : main->ExitCode();
        delete main;
        CloseInstanceSemaphore();
        return exitCode;
    } catch (const Exception& e) {
        // Written before the message box opens, so the text reaches the console even while the box
        // waits for an answer.
        std::fprintf(stderr, "%s\n", e.Message().toLocal8Bit().constData());
        ShowEditorError(e.Message());
        return 1;
    }
}
