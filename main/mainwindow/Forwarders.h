#pragma once
// The forwarders of the main window's actions: each hands its command to the handler of the active
// document window that the naming rule or the table of exceptions names.

#include "platform/rtl/Types.h"

#include <vector>

// Extra arguments a forwarder passes.
enum TForwardExtra {
    xNone,
    xQuiet,   // the quiet flag false
    xTextData // the status-only flag false (the changed flag it returns is ignored)
};

// What a forwarder does besides calling the handler.
enum TForwardAfter {
    awNone,
    awUpdateWithoutWireNo, // afterwards, also without a window: update ActFunctionsWithoutWireNo
    awWithoutWireNo,       // afterwards, also without a window: the wire-number actions' checks
    awRepaint,             // afterwards: the drawing needs to be repainted
    awZoom,                // ends panning first; Ctrl after a mouse press on the zoom button
    awLines,               // Ctrl+Shift flips the pipe-edition (hint) switches instead
    awSnapInObjects,       // turns the magnetic function off first
    awEditFromProject      // the edited symbol is not kept from an earlier edit
};

struct TForwarderDef {
    String Action;      // the action that fires it
    String MainHandler; // the main window's handler name
    String DocHandler;  // the document window's handler, empty: nothing is called
    TForwardExtra Extra;
    TForwardAfter After;
};
// Every forwarder: the two naming rules expanded, then the exceptions.
const std::vector<TForwarderDef>& ForwarderDefs();
// The forwarder of an action, null when the action has none.
const TForwarderDef* FindForwarder(const String& AActionName);
// The document handlers the router commands forward to.
std::vector<String> RouterDocHandlerNames();
