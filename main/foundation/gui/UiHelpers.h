#pragma once

// Small helpers of the forms: the busy cursor, key states, letting events run, path
// shortening, the screen scale, focus, scroll bars and combo boxes.

#include "platform/rtl/Types.h"

#include <functional>

class QAbstractItemView;
class QAbstractScrollArea;
class QComboBox;
class QFontMetrics;
class QWidget;
class TCanvas;

// The hourglass (wait) cursor over the whole program; calls nest, each RestoreScreenCursor
// undoes one ShowHourglassCursor and a restore without a show does nothing. Nothing happens
// without a screen.
void ShowHourglassCursor();
void RestoreScreenCursor();
// Shows the hourglass for its lifetime.
class THourglass {
public:
    THourglass() { ShowHourglassCursor(); }
    ~THourglass() { RestoreScreenCursor(); }
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;
};

// Switches a floating window's stay-on-top style when it differs. A shown window is shown again
// (the change hides it) without taking the focus, which belongs to the dialog that asked.
void SetStayOnTop(QWidget& AWindow, bool AOnTop);

// Whether the key is held now: the registered source, else the window system's state (none
// without a screen; offscreen reports none either, so tests register a source).
using TKeyModifierSource = std::function<int()>; // Qt::KeyboardModifiers as int
void SetKeyModifierSource(TKeyModifierSource ASource);
bool IsCtrlDown();
bool IsShiftDown();
bool IsShiftKeyDown();
bool IsAltDown();
// Keys that may serve as single-key shortcuts, as shortcut codes (key code, 0x2000 for Shift):
// digits and letters alone or with Shift, the punctuation keys 186..192, 219..222 and 226 (192,
// 221 and 222 also with Shift), Page Up, Page Down, End, Home, Insert, Delete and the numeric
// pad's * + - /.
bool IsShortcutKeyChar(Word code);

// Lets the pending events run once with the program-wide busy flag set; calls may nest. The
// document windows ignore mouse input while the flag is set.
void ProcessMessagesGuarded();
bool ProcessMessagesBusy();

// The path shortened with "..." in place of folders after its root (then inside its file name) so
// that it fits the width; unchanged when it fits.
String CompactPathToWidth(const String& path, const std::function<int(const String&)>& textWidth,
                          int width);
String CompactPathToWidth(const String& path, const QFontMetrics& metrics, int width);
String CompactPathToWidth(const String& path, TCanvas& canvas, int width);
void CompactPathToWidth(const String& path, TCanvas& canvas, int width, String& text);

// Pixels per inch of the primary screen / 96 (1 without a screen), stored as the program's screen
// scale factor (ScreenScaleFactor() of ProgramState.h).
double InitScreenScaleFactor();

// The control exists, is visible, enabled and takes focus.
bool CanFocusControl(QWidget* control);
// Gives the control the focus when CanFocusControl; errors are ignored.
bool TryFocusControl(QWidget* control);
// 0 none, 1 horizontal, 2 vertical, 3 both.
int GetWindowScrollBars(QAbstractScrollArea* window);

// The installed language codes of the program folder, upper case and sorted; the current one
// selected when "Language.ini" exists in the settings folder.
void FillLanguageComboBox(QComboBox* box);
// Line widths ("0.07" .. "5.0" for the inch unit 6, "0.18" .. "10.0" otherwise) and step sizes
// ("0.1" .. "10.0" inch, "1.0" .. "20.0" metric).
void FillLineWidthComboBox(QComboBox* box, int unit);
void FillStepSizeComboBox(QComboBox* box, int unit);
// Limits the items a drop-down shows to the screen space below the box; a list box gets at most
// the height of that space.
void FitDropDownCountToScreen(QComboBox* box);
void FitDropDownCountToScreen(QAbstractItemView* listBox);
// The row of the open drop-down list under the mouse pointer; -1 when none.
int GetComboListItemUnderCursor();
