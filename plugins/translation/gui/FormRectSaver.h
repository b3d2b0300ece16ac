#pragma once
// Where the tool windows reopen: state, position and size in "KvnFormsTools.ini" of the tools'
// home folder, one section per module and window ("<module>.<window name>"), so one file serves
// every plug-in and tool program. A position off the desktop falls back to the window's own.

#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <QRect>

class QWidget;

namespace translation {

// The module part of the section names: "Verlanto" in the plug-in (the default), "wendral" in
// the exchange-file editor.
void SetFormRectModule(const String& AModule);
String FormRectModule();
// The settings file: KvnFormsTools.ini in the home folder of the tool settings.
String FormRectFileName();

class TFormRectSaver {
public:
    // ADefault holds left, top, width and height (Right and Bottom carry the size); AState 0
    // normal, 1 minimised, 2 maximised.
    static void LoadFormRect(QWidget* AForm, const TRect& ADefault, int ADefaultState);
    static void LoadFormRect(QWidget* AForm, const TRect& ADefault);
    static void LoadFormRect(QWidget* AForm);
    static void SaveFormRect(QWidget* AForm);
    static void LoadFormPos(QWidget* AForm, const TPoint& ADefault);
    static void LoadFormPos(QWidget* AForm);
    static void SaveFormPos(QWidget* AForm);
    // A maximised window writes only State 1, any other State 0 with its bounds.
    static void SaveMainFormPos(QWidget* AForm);
    // Never saved: writes State 1 and leaves the window; 0: normal with the saved bounds.
    static void LoadMainFormPos(QWidget* AForm);

    // The candidate place kept on the desktop (the union of the monitors): an edge past it
    // falls back to the window's current coordinate.
    static TPoint KeepOnDesktop(const TPoint& APlace, const QRect& ACurrent, const QRect& ADesktop);
};

} // namespace translation
