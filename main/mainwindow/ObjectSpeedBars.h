#pragma once
// The speed bars and tool-bar buttons as the main window's hooks and update handlers reach them.
// The bars' library installs them on the main window (TMainForm::SetObjectSpeedBars); without
// them the hooks keep only the check marks, the tree window and the actions.

#include "docwindow/DocWindowTypes.h"
#include "platform/rtl/Types.h"

class QAction;
class TDocWindow;

class IObjectSpeedBars {
public:
    virtual ~IObjectSpeedBars() = default;
    // Every bar for the window's command, line mode and design state (the speed-bars hook).
    virtual void UpdateAll(TDocWindow& AWindow) = 0;
    virtual void SymbolBar(TDocWindow& AWindow) = 0;
    virtual void ArcBar(TDocWindow& AWindow) = 0;
    virtual void TextBar(TDocWindow& AWindow) = 0;
    virtual void DesignBar(TDocWindow& AWindow) = 0;
    virtual void LineBar(TDocWindow& AWindow, TLineMode AMode, bool AElectric, bool ADesign) = 0;
    virtual void SetLastTextBox(const String& AText, int ATextType) = 0;
    // What the last-text box shows now, typed or set.
    virtual String LastTextBoxText() const = 0;
    // The button that shows the action follows its checked state.
    virtual void MirrorButton(QAction* AAction) = 0;
    // Each separator of the main tool bar follows the button before it.
    virtual void SeparatorUpdate() = 0;
};
