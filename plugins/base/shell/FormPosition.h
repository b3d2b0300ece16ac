#pragma once
// Where a plug-in window reopens: its Left and Top in the plug-in's own settings file (section =
// the window's object name), read once per window kind and library load, and put back on a
// monitor when the screen layout changed.

#include "foundation/gui/MonitorFit.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

class QWidget;

// One record per window kind for the library's life; (0, 0) until read. Only Left = 0 marks it
// as unread, so a window at (0, 5) is read from the file again.
struct TFormPosition {
    Integer Left = 0;
    Integer Top = 0;
};

// Where a window without a stored position goes.
enum class TFormPositionBuild {
    // (100, 100)
    Fixed,
    // Centred over the main window, one eighth of its height down.
    CentredOverHost
};

// The message of the last failed write; empty after a successful one.
String& FormPositionError();
// The main window's frame on the screen; empty without one.
TRect HostWindowRect();

// Places the window from the record, else from the file, else by the build; a place that
// overlaps no monitor becomes (20, 20) of the first monitor. The record gets the place.
void ReadFormPosition(QWidget* form, TFormPosition& pos, const String& iniFileName,
                      TFormPositionBuild build, const TRect& hostRect,
                      const TMonitorRects& monitors);
void ReadFormPosition(QWidget* form, TFormPosition& pos, const String& iniFileName,
                      TFormPositionBuild build);

// Stores the window's place when it differs from the record: True when written. A file that
// cannot be written sets FormPositionError and answers False; the record still takes the place.
// Inside a TIniWriteBatch the file is written at the batch's end (its error in LastError), and
// later reads in the batch see the place.
bool WriteFormPosition(QWidget* form, TFormPosition& pos, const String& iniFileName);
