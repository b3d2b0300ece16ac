#pragma once

// What the handlers of this library use of subsystems built later, as callbacks registered by
// them: the component database's current record, the available-symbols windows and the list
// windows. Absent: the step that needs one is skipped. The scale question is this library's own
// dialog, replaceable by tests.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>

class TDocWindow;
class TGdrSymbol;
class TSelectArea;

// The scale question: a factor, the scale-texts choice, the button that asks for reference
// points instead.
struct TScaleDialogArgs {
    String Caption;
    String Prompt;
    String Value; // in and out
    bool ShowCheck = false;
    String CheckText;
    bool Checked = false; // in and out
    bool ShowRefButton = false;
    String RefButtonText;
    bool RefPressed = false; // out
    // The error for a value that cannot be taken, empty when it can; the dialog stays open.
    std::function<String(const String&)> Check;
};
using TScaleDialog = std::function<bool(TScaleDialogArgs& AArgs)>;
void SetScaleDialog(TScaleDialog ADialog);
// The registered dialog; false (cancelled) without one.
bool RunScaleDialog(TScaleDialogArgs& AArgs);

struct TAreaToolServices {
    // The sub-drawing file and the article of the component database's current record.
    std::function<String(TDocWindow& AWindow)> SubDrawingOfRecord;
    std::function<String(TDocWindow& AWindow)> ArticleOfRecord;
    // The window's available-symbols list window is open; it learns names placed (kind 2).
    std::function<bool(TDocWindow& AWindow)> AvailListWindowOpen;
    std::function<void(TDocWindow& AWindow, int AKind, const QStringList& ANames)>
        AvailListWindowSetUpdate;
    // The list-import windows reload; the object-list window hears of a change (kind, area).
    std::function<void(TDocWindow& AWindow)> SignalLoadListWindows;
    std::function<void(TDocWindow& AWindow, int AKind, TSelectArea* AArea)> ObjectListWindowNotify;
    // The warning beep; the system's unless set.
    std::function<void()> Beep;
};
void SetAreaToolServices(TAreaToolServices AServices);
const TAreaToolServices& AreaToolServices();

// The one floating pick window of available symbols (subsystem 12) as the automatic pick list
// drives it.
struct TAvailPickServices {
    std::function<bool()> Exists;
    // It and every parent report themselves visible.
    std::function<bool()> Visible;
    std::function<void()> Clear;
    std::function<void(const String& ACaption)> SetCaption;
    // Fills it for the name, article and PLC symbol (nil for others); AIndex may change.
    std::function<void(TDocWindow& AWindow, const String& AName, const String& AArticle,
                       TGdrSymbol* APlcSymbol, int AFillOptions, int& AIndex)>
        Fill;
    // Opens the pick menu at (0, 0) with the index; picks go to the window's pick handler.
    std::function<void(TDocWindow& AWindow, int AIndex)> Open;
    std::function<void()> BringIntoView;
    // The available list window: closed by the user since the start, the pick menu can be
    // filled for the change, shown for the window.
    std::function<bool()> UserClosedAvailList;
    std::function<bool(TDocWindow& AWindow, const String& AName, const String& AArticle)>
        CanFillPickMenu;
    std::function<void(TDocWindow& AWindow)> ShowAvailListWindow;
};
void SetAvailPickServices(TAvailPickServices AServices);
const TAvailPickServices& AvailPickServices();
