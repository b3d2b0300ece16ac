#pragma once
// Window-message listeners: a client that takes no calls back names a receiver token and a
// message number for an event of a document window; when the event fires the message is posted
// to the token, WParam the sender's handle-table id (a token, never an address), LParam 0.

#include "commandcontrol/CmdCtrl.h"
#include "platform/rtl/Types.h"

class TDocWindow;

namespace kvn {

// Attaches a listener to the event AEventName of AWindow ("NetChanged", "SelectionChanged",
// "AvailSymbolsChanged", "AfterOpen", "Closed", "PageChanged", "Deactivated", "Activated",
// "ProgramStateChanged", "DrawingChanged", any case). A negative message number and an unknown
// name are refused (E_INVALIDARG) and nothing is kept.
void AddWindowMessageListener(TDocWindow& AWindow, TWindowHandle AToken, std::int32_t AMsg,
                              const String& AEventName);
// Detaches and frees every listener of AToken on AWindow's project; the number removed.
int RemoveWindowMessageListeners(TDocWindow& AWindow, TWindowHandle AToken);
// Listeners alive (all windows).
int WindowMessageListenerCount();

// Drops a token's listeners when it stops being a receiver (start-up registers this once).
void InstallListenerCleanup();

} // namespace kvn
