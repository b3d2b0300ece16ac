#pragma once

// The launcher's two ways of asking the user: plain message boxes and the search window on a
// display, the error output without one.

#include "tools/launcher/LauncherRun.h"

// True when windows can be shown: a display is named and Qt is not told to draw off screen.
bool LauncherHasDisplay();

class TLauncherDialogs : public ILauncherUI {
public:
    void ShowMessage(const String& text) override;
    String FindProgram(const QStringList& texts) override;
};

// Without a display: messages go to the error output and there is nothing to search with.
class TLauncherConsole : public ILauncherUI {
public:
    void ShowMessage(const String& text) override;
    String FindProgram(const QStringList& texts) override;
};
