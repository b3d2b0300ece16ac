/*
 * Turns document-window events into posted window messages for outside receivers. Adding a
 * listener looks the event up by name in a table, hooks a small handler object into that window's
 * multicast and keeps it in one process-wide list. When the event fires, the handler posts the
 * receiver's message number with an object id as WParam. Listeners leave the list by explicit
 * removal, when their receiver is gone, or when their window is destroyed.
 */
#include "automation/model/OleEventHandler.h"

#include "automation/AutoObject.h"
#include "automation/Receivers.h"
#include "docwindow/DocWindow.h"
#include "foundation/HandleTable.h"
#include "foundation/Multicast.h"

#include <QPointer>

#include <memory>
#include <vector>

namespace kvn {

namespace {

class TEventHandlerWM {
public:
    TEventHandlerWM(TDocWindow& AWindow, TWindowHandle AToken, std::int32_t AMsg)
        : FWindow(&AWindow), FWindowKey(&AWindow), FWindowHandle(AToken), FMsg(AMsg)
    {}

    void OnEvent(TObject* ASender) { Handle(ASender); }
    void OnEventObj(TObject* ASender, TEventInfo*) { Handle(ASender); }

    TDocWindow* Window() const { return static_cast<TDocWindow*>(FWindow.data()); }
    // The window's address, compared only: it may be under destruction.
    const void* WindowKey() const { return FWindowKey; }
    TWindowHandle Token() const { return FWindowHandle; }

private:
    // WParam: the sender's id when it has one, else the window's.
    void Handle(TObject* ASender)
    {
        // A null sender counts as id 0, and 0 falls through to the window's own id. A sender
        // registered as 12 posts 12; if there is no sender id and the window is already gone, 0 is
        // posted.
        std::uint32_t Sender = ASender ? Handles().Find(ASender) : 0;
        if (!Sender && Window())
            Sender = Window()->AutomationHandle();
        FWParam = std::int64_t(Sender);
        ReceiverTransport().Post(FWindowHandle, std::uint32_t(FMsg), intptr_t(FWParam), 0);
    }

    QPointer<QObject> FWindow;
    const void* FWindowKey;
    TWindowHandle FWindowHandle;
    std::int32_t FMsg;
    std::int64_t FWParam = 0;
};

// Held through unique_ptr because the multicasts' handlers point at the listener objects: their
// addresses must not move when the vector grows or erases.
std::vector<std::unique_ptr<TEventHandlerWM>>& Registry()
{
    static std::vector<std::unique_ptr<TEventHandlerWM>> Listeners;
    return Listeners;
}

// Each of the ten events: attaching and detaching one listener.
struct TEventSlot {
    const char* Name;
    void (*Attach)(TDocWindow&, TEventHandlerWM&, bool AInclude);
};

template <TNotifyEventMulticast* (TDocWindow::*Event)() const>
void Plain(TDocWindow& AWindow, TEventHandlerWM& AListener, bool AInclude)
{
    TNotifyEventMulticast* M = (AWindow.*Event)();
    const TNotifyEvent Handler(&AListener, &TEventHandlerWM::OnEvent);
    if (M)
        AInclude ? M->Include(Handler) : M->Exclude(Handler);
}

// For events whose handlers also take a TEventInfo, which is not passed on to the receiver. As in
// Plain, a null multicast is skipped.
template <TNotifyEventObjMulticast* (TDocWindow::*Event)() const>
void WithInfo(TDocWindow& AWindow, TEventHandlerWM& AListener, bool AInclude)
{
    TNotifyEventObjMulticast* M = (AWindow.*Event)();
    const TNotifyEventObj Handler(&AListener, &TEventHandlerWM::OnEventObj);
    if (M)
        AInclude ? M->Include(Handler) : M->Exclude(Handler);
}

const TEventSlot Slots[] = {
    {"NetChanged", &WithInfo<&TDocWindow::OnNetChanged>},
    {"SelectionChanged", &Plain<&TDocWindow::OnSelectionChangedMC>},
    {"AvailSymbolsChanged", &WithInfo<&TDocWindow::OnAvailSymbolsChangedMC>},
    {"AfterOpen", &Plain<&TDocWindow::OnAfterOpenMC>},
    {"Closed", &Plain<&TDocWindow::OnCloseMC>},
    {"PageChanged", &Plain<&TDocWindow::OnPageChangedMC>},
    {"Deactivated", &Plain<&TDocWindow::OnMDIDeactivateMC>},
    {"Activated", &Plain<&TDocWindow::OnMDIActivateMC>},
    {"ProgramStateChanged", &Plain<&TDocWindow::OnProgramStateChangedMC>},
    {"DrawingChanged", &Plain<&TDocWindow::OnDrawingChangedMC>},
};

// A listener doesn't record which event it was attached to, so every slot is asked to exclude it.
// With the window gone there is nothing to detach from.
void Detach(TEventHandlerWM& AListener)
{
    if (TDocWindow* Window = AListener.Window())
        for (const TEventSlot& Slot : Slots)
            Slot.Attach(*Window, AListener, false);
}

template <class TMatch> int RemoveWhere(TMatch AMatch)
{
    auto& Listeners = Registry();
    int Removed = 0;
    for (auto It = Listeners.begin(); It != Listeners.end();) {
        if (AMatch(**It)) {
            // Must precede the erase, which destroys the listener that the window's multicast
            // still refers to.
            Detach(**It);
            It = Listeners.erase(It);
            ++Removed;
        } else {
            ++It;
        }
    }
    return Removed;
}

} // namespace

// Both arguments are checked before anything is attached, so a rejected call leaves no trace.
// Names match without case: "pagechanged" finds "PageChanged". Adding the same token and event
// twice makes two listeners, each posting its own message.
void AddWindowMessageListener(TDocWindow& AWindow, TWindowHandle AToken, std::int32_t AMsg,
                              const String& AEventName)
{
    if (AMsg < 0)
        RaiseOleError(QStringLiteral("The message number cannot be negative"), nullptr,
                      E_INVALIDARG);
    const TEventSlot* Slot = nullptr;
    for (const TEventSlot& S : Slots)
        if (AEventName.compare(QLatin1String(S.Name), Qt::CaseInsensitive) == 0)
            Slot = &S;
    if (!Slot)
        RaiseOleError(QStringLiteral("Event type does not exist"), nullptr, E_INVALIDARG);
    auto Listener = std::make_unique<TEventHandlerWM>(AWindow, AToken, AMsg);
    Slot->Attach(AWindow, *Listener, true);
    // A closed window's listeners go with it; its events died with it.
    QObject::connect(&AWindow, &QObject::destroyed, &AWindow, [Key = (const void*)&AWindow] {
        // Matches on the saved address because QPointers to the window are already cleared when
        // destroyed is emitted. Each added listener makes its own connection; the first to run
        // erases all of the window's listeners and the rest find none.
        std::erase_if(Registry(), [Key](const std::unique_ptr<TEventHandlerWM>& L) {
            return L->WindowKey() == Key;
        });
    });
    Registry().push_back(std::move(Listener));
}

// Compares drawings, not windows, so the token's listeners on another window with the same drawing
// are removed too. Returns how many went.
int RemoveWindowMessageListeners(TDocWindow& AWindow, TWindowHandle AToken)
{
    TDrawing* Drawing = AWindow.Drawing();
    return RemoveWhere([&](const TEventHandlerWM& L) {
        return L.Token() == AToken && L.Window() && L.Window()->Drawing() == Drawing;
    });
}

int WindowMessageListenerCount()
{
    return int(Registry().size());
}

// When a receiver disappears, its listeners are dropped across all windows, whatever their
// drawing.
void InstallListenerCleanup()
{
    SetReceiverGoneHook([](TWindowHandle AToken) {
        RemoveWhere([AToken](const TEventHandlerWM& L) { return L.Token() == AToken; });
    });
}

} // namespace kvn
