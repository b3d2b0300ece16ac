// The launcher program: finds an outside program and starts it (LauncherRun.h).

#include "tools/launcher/LauncherDialogs.h"

#include "foundation/Paths.h"
#include "foundation/RegisterFoundation.h"

#include "platform/system/RegistryStore.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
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
