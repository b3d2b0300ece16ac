// The launcher program: finds an outside program and starts it (LauncherRun.h).

#include "tools/launcher/LauncherDialogs.h"

#include "foundation/HelpSwitch.h"
#include "foundation/Paths.h"
#include "foundation/RegisterFoundation.h"

#include "platform/system/RegistryStore.h"

#include <QApplication>

#include <memory>

namespace {

const TProgramUsage Usage{
    "dresmo [switches]",
    "Finds an outside program by its stored path, a registry value or a search, and starts it.",
    {{"/ID<name>", "the program's key in Dresmo.ini"},
     {"/REGPATH<root\\key>", "the registry key that holds the program's path"},
     {"/REGKEY<value>", "the registry value that holds the program's path"},
     {"/FILE<name>", "the program's file name, searched for when not found otherwise"},
     {"/PARM<text>", "the arguments of the program ('' for a double quote)"},
     {"/OPERATION<verb>", "how to start it: open (the default) or EUROLINK"},
     {"/N<folder>", "the settings folder to use instead of the user's own"}}};

} // namespace

int main(int argc, char** argv)
{
    if (AnswerHelpSwitch(argc, argv, Usage))
        return 0;
    // Without a display a GUI application cannot start, so the launcher then runs without
    // windows and reports on the error output.
    const bool windows = LauncherHasDisplay();
    std::unique_ptr<QCoreApplication> app;
    if (windows)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    RegisterFoundation();
    TLauncherDialogs dialogs;
    TLauncherConsole console;
    ILauncherUI& ui = windows ? static_cast<ILauncherUI&>(dialogs) : console;
    const TRegistryStore registry;
    return RunLauncher(QCoreApplication::arguments().mid(1), ProgramFileName(), ui, registry);
}
