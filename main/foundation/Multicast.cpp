/*
 * Implements event slots that call a whole list of handlers, and the launchers that fill such
 * slots with information objects. A launcher makes the object and calls its slot; the slot leads
 * to a multicast's Fire, which walks the shared THandlerList and frees the object afterwards. The
 * list may change while it fires: removed entries are marked first and erased later, and new ones
 * are appended behind the range being walked.
 */
#include "foundation/Multicast.h"

#include <algorithm>
#include <memory>

namespace multicastinternal {

// Searches from the back, so of two equal entries the later one goes. Entries already marked are
// passed over; otherwise a second Exclude during the same firing would find the same entry again
// and leave its twin active.
template <class THandler> void THandlerList<THandler>::Exclude(const THandler& AHandler)
{
    for (auto it = FEntries.rbegin(); it != FEntries.rend(); ++it) {
        if (!it->Removed && it->Handler == AHandler) {
            it->Removed = true;
            Compact();
            return;
        }
    }
}

template <class THandler> int THandlerList<THandler>::Count() const
{
    return int(std::count_if(FEntries.begin(), FEntries.end(),
                             [](const TEntry& e) { return !e.Removed; }));
}

template <class THandler> void THandlerList<THandler>::Clear()
{
    for (TEntry& entry : FEntries)
        entry.Removed = true;
    Compact();
}

// While the list fires, removed entries only get their mark, so that the positions the firing
// loop walks stay valid; they leave the list when the outermost firing ends.
template <class THandler> void THandlerList<THandler>::Compact()
{
    if (FFiring > 0)
        return;
    std::erase_if(FEntries, [](const TEntry& e) { return e.Removed; });
}

template <class THandler>
template <class... TArgs>
void THandlerList<THandler>::Fire(bool ALastFirst, TArgs... AArgs)
{
    // The destructor lowers the count even when a handler throws; without that, Compact would
    // never erase again. Nested firings raise it further, and entries are erased when it is back
    // at 0.
    struct TFiring {
        THandlerList& List;
        explicit TFiring(THandlerList& AList) : List(AList) { ++List.FFiring; }
        ~TFiring()
        {
            --List.FFiring;
            List.Compact();
        }
    } firing(*this);
    // Fixed before the first call, so handlers included meanwhile lie at count or above and are
    // not reached. With three entries, last first visits 2, 1, 0.
    const size_t count = FEntries.size();
    for (size_t n = 0; n < count; ++n) {
        const size_t i = ALastFirst ? count - 1 - n : n;
        if (FEntries[i].Removed)
            continue;
        const THandler handler = FEntries[i].Handler; // the list may grow during the call
        handler(AArgs...);
    }
}

// The member bodies are in this source file, so another handler type needs its own line here. Fire
// is a member template and is instantiated by its calls below.
template class THandlerList<TNotifyEvent>;
template class THandlerList<TNotifyEventObj>;

} // namespace multicastinternal

TNotifyEventMulticast::TNotifyEventMulticast(TNotifyEvent& AFireEventFunc)
{
    AFireEventFunc = TNotifyEvent(this, &TNotifyEventMulticast::Fire);
}

void TNotifyEventMulticast::Fire(TObject* ASender)
{
    FHandlers.Fire(true, ASender);
}

TNotifyEventObjMulticast::TNotifyEventObjMulticast(TNotifyEventObj& AFireEventFunc)
{
    AFireEventFunc = TNotifyEventObj(this, &TNotifyEventObjMulticast::Fire);
}

void TNotifyEventObjMulticast::Fire(TObject* ASender, TEventInfo* AInfo)
{
    // Owns AInfo from here on, also with an empty list. Handlers get the bare pointer and must
    // neither free it nor keep it after they return.
    const std::unique_ptr<TEventInfo> info(AInfo);
    FHandlers.Fire(false, ASender, AInfo);
}

namespace {

// The information object is made only for a slot that is set; what the slot calls takes it over.
template <class TInfo, class... TArgs>
void FireWithInfo(const TNotifyEventObj& ASlot, TObject* ASender, const TArgs&... AArgs)
{
    if (ASlot)
        ASlot(ASender, new TInfo(AArgs...));
}

} // namespace

// The overloads differ in which fields of the information object they set; the others stay null,
// which lets a handler tell the kind of change.
void TDocWinMultiEventLaunchers::FireNetChanged(TObject* ASender, TGdrSymbol* ASymbol) const
{
    FireWithInfo<TEventInfoNetChanged>(OnNetChanged, ASender, ASymbol);
}

void TDocWinMultiEventLaunchers::FireNetChanged(TObject* ASender, TConnection* AConnection,
                                                TDocPage* APage) const
{
    FireWithInfo<TEventInfoNetChanged>(OnNetChanged, ASender, AConnection, APage);
}

void TDocWinMultiEventLaunchers::FireNetChanged(TObject* ASender, TGdrLine* ALine,
                                                TDocPage* APage) const
{
    FireWithInfo<TEventInfoNetChanged>(OnNetChanged, ASender, ALine, APage);
}

void TDocWinMultiEventLaunchers::FireNetChanged(TObject* ASender,
                                                const TNetPoints* ANetPoints) const
{
    FireWithInfo<TEventInfoNetChanged>(OnNetChanged, ASender, ANetPoints);
}

// The information object holds its own copy of AChange, unlike the net points above, which are
// passed on as a pointer.
void TDocWinMultiEventLaunchers::FireAvailSymbolsChanged(TObject* ASender,
                                                         const TAvailSymbolsChange& AChange) const
{
    FireWithInfo<TEventInfoAvailSymbolsChanged>(OnAvailSymbolsChanged, ASender, AChange);
}

void TDocWinMultiEventLaunchers::Clear()
{
    *this = TDocWinMultiEventLaunchers();
}
