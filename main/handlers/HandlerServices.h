#pragma once

// What the handlers of this library use of subsystems built later, as callbacks registered by
// them: the component database's current record, the available-symbols windows and the list
// windows. Absent: the step that needs one is skipped. The scale question is this library's own
// dialog, replaceable by tests.

#include "docwindow/DocWindowServices.h"
#include "foundation/Counters.h"
#include "platform/rtl/Types.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class TDocWindow;
class TGdrSymbol;
class TSelectArea;
class TSymbols;
class TDocPage;
class TAccessoryList;
class TArcLink;
class TGdrText;
class TMainObject;
class TConnection;
class TStringList;
class TSymbolLink;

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
// One line of text through the kit's text input; until the program has its text input dialog,
// the scale dialog asks it. False when cancelled.
bool AskLineOfText(const String& ACaption, const String& APrompt, String& AValue);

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
// A placed symbol's name changed: the window's available-symbols list window, when open,
// updates the name (kind 4) and the window fires its available-symbols-changed event.
void TellAvailableSymbolRenamed(TDocWindow& AWindow, TGdrSymbol& ASymbol, const String& AArticle);
// An open linked-texts dialog of the window reads its texts again.
void RefreshTextLinkDialog(TDocWindow& AWindow);
// An open linked-texts dialog of the window makes the clicked text current (nil: none, also
// for a text that cannot be linked).
void UpdateTextLinkDialog(TDocWindow& AWindow, TGdrText* AText, TMainObject* ARefObject);

// A click selection told to the outside command program that asked for selection messages (the
// main window's command control, registered at start-up; it sends only to a program that asked).
// Kinds: 0 nothing or several, 2 a line, 4 a connection, with the object's automation handle;
// 1 one symbol, with its symbol type. Absent: nothing is sent.
using TExtSelectMessage = std::function<void(int AKind, std::uint32_t AHandle)>;
void SetExtSelectMessage(TExtSelectMessage AMessage);
bool HasExtSelectMessage();
// One object or none (the handle of nil is 0).
void SendExtSelectMessage(int AKind, TMainObject* AObject);
// A kind with a value of its own (a symbol's type).
void SendExtSelectValue(int AKind, std::uint32_t AValue);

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

// What the symbol tool asks of later subsystems. Each absent one is skipped as its line says.
struct TSymbolDataRequest {
    TGdrSymbol* Symbol = nullptr;
    TDocPage* Page = nullptr;
    bool FromDataCommand = false;
    bool FoundExistingWireNumber = false;
    bool Power = false;
    // Out: the dialog's own flag (articled symbols start a new group, no PLC sync after it).
    bool OutFlag = false;
    // The data command's call: the links hold one symbol (SingleMode) or the area's symbols of
    // ObjectType, and DataMode is 2.
    bool SingleMode = true;
    TObjectType ObjectType = ot_Symbol;
    int DataMode = 0;
};
// The accessory window's column titles: function, description, article, type, name.
struct TAccessoryColumns {
    String Function, Description, Article, Type, Name;
};
struct TSymbolToolServices {
    // The symbol data dialog on the window's loaded links; false when cancelled. Absent: the
    // links' values are applied and nothing is asked.
    std::function<bool(TDocWindow& AWindow, TSymbolDataRequest& ARequest)> ShowDataDialog;
    // The component database: an article (found above 0) and a type (found at 1), then the
    // record's symbol value with its file references expanded. Absent: the pick is reported as
    // not available and nothing is attached.
    std::function<int(TDocWindow& AWindow, const String& AArticle)> FindDBArticle;
    std::function<int(TDocWindow& AWindow, const String& AType)> FindDBType;
    std::function<String(TDocWindow& AWindow)> RecordSymbolValue;
    // An article not found starts the database lookup's article search with it.
    std::function<void(TDocWindow& AWindow, const String& AArticle)> SearchArticleInLookup;
    // The library browser (0) or its database view (1).
    std::function<void(TDocWindow& AWindow, int AView)> OpenSymbolMenu;
    // The object viewer on the selection's current pin: view 0 the net, 1 its list.
    std::function<void(TDocWindow& AWindow, int AView)> ObjectViewer;
    // The selection window: whether it is shown, and showing symbols under a title text.
    std::function<bool(TDocWindow& AWindow)> SelectWindowVisible;
    std::function<void(TDocWindow& AWindow, int ATitle, TSymbols* ASymbols, TGdrSymbol* AItem)>
        SelectWindowShowSymbols;
    // The object-list window hears of a symbol change (kind, filter, symbol).
    std::function<void(TDocWindow& AWindow, int AKind, int AFilter, TGdrSymbol* ASymbol)>
        ObjectListNotify;
    // The main window's name-counter step and number system; one in tens without it.
    std::function<TTextCountRec()> TextCountRec;
    // The selection window shows the symbols again after a data change.
    std::function<void(TDocWindow& AWindow, TSymbols* ASymbols)> SelectWindowUpdateSymbols;
    // The cable-wire pick for a new core of the cable (full name with sub-name) out of AWires;
    // true with the picked wire, AAllUsed when no wire is left.
    std::function<bool(TDocWindow& AWindow, const String& ACable, TStringList* AWires,
                       String& AWire, bool& AAllUsed)>
        ShowCableWireDialog;
    // The data dialog of one pin; true on OK.
    std::function<bool(TDocWindow& AWindow, TConnection* AConnection)> ShowConnectionDataDialog;
    // The accessory window of the symbol's component, shown modally; it changes nothing. After
    // Apply with a change AResult holds the new list (the command applies it in its undo step);
    // left nil on Cancel or no change. False when the window could not be made or shown.
    std::function<bool(TDocWindow& AWindow, TGdrSymbol* ASymbol, const TAccessoryColumns& AColumns,
                       std::unique_ptr<TAccessoryList>& AResult)>
        ShowAccessoryWindow;
    // The object lister on a view (6 PLC, 7 PLC references).
    std::function<void(TDocWindow& AWindow, int AView)> ShowObjectLister;
    // The main window's speed bars: the symbol bar read into the link (with the page scale),
    // the arc bar read into the link and filled from it.
    std::function<void(TSymbolLink& ALink, double APageScale)> GetSymbolSpeedBarData;
    std::function<void(TArcLink& ALink)> GetArcSpeedBarData;
    std::function<void(TArcLink& ALink, bool ALastValid)> SetArcSpeedBarData;
};
// A dialog or view the command needs is not there: the user is told which, nothing changes.
void ReportNotAvailable(const String& AWhat);
void SetSymbolToolServices(TSymbolToolServices AServices);
const TSymbolToolServices& SymbolToolServices();

// The symbol tool's pin and reference modes belong to other tools; absent, the call does
// nothing (logged once) and the tool returns to its normal mode.
struct TSymbolModeHandlers {
    TCommandHandler Connection;
    TCommandHandler Reference;
};
void SetSymbolModeHandlers(TSymbolModeHandlers AHandlers);
const TSymbolModeHandlers& SymbolModeHandlers();
