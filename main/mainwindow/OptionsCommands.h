#pragma once
// The options dialog as the main window runs it: its library registers the runner; without one
// the options commands are disabled and do nothing.

#include "platform/graphics/GraphicsTypes.h"

#include <QList>

#include <functional>

class TDocWindow;

// What the dialog leaves for the main window to apply.
struct TOptionsDialogResult {
    bool AliasChanged = false;
    bool ReferenceChanged = false;
    bool GlobalRedraw = false;
    bool LocalRedraw = false;
    bool LocalFullRedraw = false;
    bool RefFormatChanged = false;
    bool CursorUpdate = false;
    // A new drawing background colour.
    bool BackColorSet = false;
    TColor BackColor = 0;
};

// Shows the dialog for the window (or none) on the page (255: the page shown last when it is
// offered) with the pages offered; the dialog writes the settings.
using TOptionsDialogRunner = std::function<void(
    TDocWindow* AWindow, int APage, const QList<int>& APages, TOptionsDialogResult& AResult)>;
void SetOptionsDialogRunner(TOptionsDialogRunner ARunner);
bool HasOptionsDialogRunner();
