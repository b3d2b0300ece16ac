#pragma once
// The start and end steps of the automation server, which sits above the main window and fills
// them: the switches that register the server and end, the step after the main window exists
// (the instance registry and the Application object) and the one before it goes.

#include <QStringList>

#include <functional>
#include <optional>

class TMainForm;

struct TAutomationStartup {
    // Before anything else: an exit code ends the program (/regserver, /unregserver).
    std::function<std::optional<int>(const QStringList& AArguments)> Switches;
    // After the main window was created, before the event loop.
    std::function<void(TMainForm* AForm)> Start;
    // After the event loop, while the main window still exists.
    std::function<void()> Stop;
    // Runs a plug-in library (the Tools and plug-in menus): true when it finished its work;
    // a refusal or failure raises with its message.
    std::function<bool(const QString& AModule, const QString& AParams)> RunPlugin;
};
void SetAutomationStartup(TAutomationStartup AStartup);
bool HasAutomationStartup();
const TAutomationStartup& AutomationStartup();
