#pragma once

// One run of the launcher: reads its command line, finds the program by its stored path, the
// registry store or the search window, starts it and remembers where it was found in
// "Dresmo.ini" ([FilePaths] identifier=path) of the settings folder.

#include "platform/rtl/Types.h"

#include <QStringList>

class TRegistryStore;

// What a run asks of the user.
class ILauncherUI {
public:
    virtual ~ILauncherUI() = default;
    // A plain message; lines are separated by "\r\n".
    virtual void ShowMessage(const String& text) = 0;
    // Shows the search window over its text list (texts 2, 3 + identifier, 13, 14,
    // 6 + identifier, the file name, 7 + identifier, 15, 16 and, ours, 4: the notice of a search
    // stopped at its limit) and answers the path chosen, empty when none was.
    virtual String FindProgram(const QStringList& texts) = 0;
};

// The usage text shown without arguments, its lines joined by "\r\n", none after the last.
String LauncherUsageText(const String& text12, const String& buildLine);

// Runs the launcher for the arguments (without the program name) as the program file
// programFile, whose folder holds its language files. Answers the exit code: 0 when the program
// was started or the usage shown, 1 for every other end.
int RunLauncher(const QStringList& arguments, const String& programFile, ILauncherUI& ui,
                const TRegistryStore& registry);
