/*
 * Keeps at most one list for each TListKind in a static table, as an untyped shared pointer beside
 * the window it was made for. HoldList empties the slot, subscribes to the window's close event
 * and stores the new list; HeldList hands it out only while the window exists and is not closing.
 * The close event, FreeList and the state's freer all empty slots through Drop. The remaining
 * functions turn points, symbols and lines into the numbers given to clients.
 */
#include "automation/oldapp/OldAppLists.h"
#include "automation/oldapp/OldAppState.h"

#include "connectivity/NetBuilder.h"
#include "docwindow/DocWindow.h"
#include "foundation/LogMessages.h"
#include "foundation/Multicast.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"

#include <QPointer>

#include <array>
#include <set>

namespace kvn::oldapp {

namespace {

struct THeld {
    QPointer<TDocWindow> Window;
    std::shared_ptr<void> List;
};

// Frees a window's lists when it closes, while its project still exists: the handlers reach
// into the project when they are freed.
class TListsState : public TObject {
public:
    std::array<THeld, std::size_t(TListKind::Count)> Slots;

    // The module state's freer goes with each free of the state: registered again after one.
    void Watch(TDocWindow* AWindow)
    {
        if (!Registered) {
            Registered = true;
            AddOldAppStateFreer("lists", [this] {
                Registered = false;
                for (THeld& H : Slots)
                    Drop(H);
            });
        }
        // The insertion succeeds only for a window not yet watched, so one that holds several
        // lists is subscribed once.
        if (Watched.insert(AWindow).second)
            AWindow->OnCloseMC()->Include({this, &TListsState::Closed});
    }
    void Drop(THeld& AHeld)
    {
        // The window is read first because the slot is emptied next. With its list gone, Uses
        // counts the other slots only, and the subscription ends with the window's last list.
        TDocWindow* W = AHeld.Window.data();
        AHeld.List.reset();
        AHeld.Window = nullptr;
        if (W && Watched.count(W) && !Uses(W)) {
            Watched.erase(W);
            if (W->OnCloseMC())
                W->OnCloseMC()->Exclude({this, &TListsState::Closed});
        }
    }

private:
    bool Uses(const TDocWindow* AWindow) const
    {
        for (const THeld& H : Slots)
            if (H.List && H.Window == AWindow)
                return true;
        return false;
    }
    void Closed(TObject* ASender)
    {
        for (THeld& H : Slots)
            if (H.Window.data() == ASender)
                Drop(H);
    }
    std::set<TDocWindow*> Watched;
    bool Registered = false;
};

TListsState& Lists()
{
    static TListsState S;
    return S;
}

THeld& Slot(TListKind AKind)
{
    return Lists().Slots[std::size_t(AKind)];
}

} // namespace

void FreeList(TListKind AKind)
{
    Lists().Drop(Slot(AKind));
}

void HoldList(TListKind AKind, TDocWindow* AWindow, std::shared_ptr<void> AList)
{
    FreeList(AKind);
    if (!AWindow || !AList)
        return;
    Lists().Watch(AWindow);
    Slot(AKind) = {AWindow, std::move(AList)};
}

void* HeldList(TListKind AKind)
{
    const THeld& H = Slot(AKind);
    return H.Window && !H.Window->Closing() ? H.List.get() : nullptr;
}

TDocWindow* HeldListWindow(TListKind AKind)
{
    // Asked through HeldList, so a closing window counts as none here too.
    return HeldList(AKind) ? Slot(AKind).Window.data() : nullptr;
}

void AppendPoint(std::vector<std::int32_t>& AValues, const TNetPoint* APoint, TDocPage* APage)
{
    // A missing point still adds its two numbers, which keeps the later points at their places in
    // the array.
    if (!APoint || !APoint->Symbol()) {
        AValues.insert(AValues.end(), {0, -1});
        return;
    }
    AValues.push_back(SymbolHandle(APoint->Symbol(), APage));
    AValues.push_back(ConnectionIndexOf(APoint));
}

std::int32_t FirstSymbolType(const TGdrSymbol* ASymbol)
{
    return ASymbol ? std::int32_t(ASymbol->SymbolType1()) : 0;
}

void LogMemberFailure(const char* AMember, const std::exception& AError)
{
    LogMessage(QStringLiteral("IApp.%1: %2")
                   .arg(QLatin1String(AMember), QString::fromUtf8(AError.what())));
}

std::int32_t LineHandle(TGdrLine* ALine)
{
    return ALine ? std::int32_t(ALine->AutomationHandle()) : 0;
}

} // namespace kvn::oldapp
