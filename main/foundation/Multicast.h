#pragma once

#include "platform/rtl/Classes.h"

#include <vector>

// Multicast events: one event slot (a TNotifyEvent or TNotifyEventObj variable) that calls every
// handler included in a list. Handlers may include and exclude handlers while the list fires: an
// excluded handler is not called any more, an included one only from the next firing on.

class TGdrSymbol;
class TConnection;
class TGdrLine;
class TDocPage;
class TNetPoints;

// Base of the information objects that object events carry.
class TEventInfo : public TObject {};

// An event handler that receives the sender and an information object.
using TNotifyEventObj = TMethodPointer<TObject*, TEventInfo*>;

namespace multicastinternal {

// The handler list both multicasts share.
template <class THandler> class THandlerList {
public:
    void Include(const THandler& AHandler) { FEntries.push_back({AHandler, false}); }
    // Removes the most recently included equal entry; nothing when there is none.
    void Exclude(const THandler& AHandler);
    int Count() const;
    void Clear();
    // Calls every handler present when firing starts, in the given direction.
    template <class... TArgs> void Fire(bool ALastFirst, TArgs... AArgs);

private:
    struct TEntry {
        THandler Handler;
        bool Removed;
    };
    void Compact();

    std::vector<TEntry> FEntries;
    int FFiring = 0;
};

} // namespace multicastinternal

// What both multicasts offer their listeners.
template <class THandler> class TMulticastEvent : public TObject {
public:
    // A handler included twice is called twice.
    void Include(const THandler& AHandler) { FHandlers.Include(AHandler); }
    // The most recently included handler with the same object and code goes.
    void Exclude(const THandler& AHandler) { FHandlers.Exclude(AHandler); }
    int Count() const { return FHandlers.Count(); }
    void Clear() { FHandlers.Clear(); }

protected:
    multicastinternal::THandlerList<THandler> FHandlers;
};

// Fires from the last included handler to the first, passing the sender on. The constructor
// points AFireEventFunc at Fire; the owner of the slot clears it before the list is freed.
class TNotifyEventMulticast : public TMulticastEvent<TNotifyEvent> {
public:
    explicit TNotifyEventMulticast(TNotifyEvent& AFireEventFunc);
    void Fire(TObject* ASender);
};

// Fires from the first included handler to the last with the sender and the information object,
// then frees the information object (also when a handler raises).
class TNotifyEventObjMulticast : public TMulticastEvent<TNotifyEventObj> {
public:
    explicit TNotifyEventObjMulticast(TNotifyEventObj& AFireEventFunc);
    // Takes over AInfo.
    void Fire(TObject* ASender, TEventInfo* AInfo);
};

// A change of nets: a symbol, a connection or a line on a page, or a collection of net points.
// The objects belong to the model; the net points to whoever fires, for the time of the call.
class TEventInfoNetChanged : public TEventInfo {
public:
    explicit TEventInfoNetChanged(TGdrSymbol* ASymbol) : FSymbol(ASymbol) {}
    TEventInfoNetChanged(TConnection* AConnection, TDocPage* APage)
        : FConnection(AConnection), FPage(APage)
    {}
    TEventInfoNetChanged(TGdrLine* ALine, TDocPage* APage) : FLine(ALine), FPage(APage) {}
    explicit TEventInfoNetChanged(const TNetPoints* ANetPoints) : FNetPoints(ANetPoints) {}

    TGdrSymbol* Symbol() const { return FSymbol; }
    TConnection* Connection() const { return FConnection; }
    TGdrLine* Line() const { return FLine; }
    TDocPage* Page() const { return FPage; }
    const TNetPoints* NetPoints() const { return FNetPoints; }

private:
    TGdrSymbol* FSymbol = nullptr;
    TConnection* FConnection = nullptr;
    TGdrLine* FLine = nullptr;
    TDocPage* FPage = nullptr;
    const TNetPoints* FNetPoints = nullptr;
};

// What changed in the available components: a component was added (or removed), with its symbol
// when there is one, its full name and its article.
struct TAvailSymbolsChange {
    bool Added = false;
    TGdrSymbol* Symbol = nullptr;
    String FullName;
    String Article;
};

class TEventInfoAvailSymbolsChanged : public TEventInfo {
public:
    explicit TEventInfoAvailSymbolsChanged(const TAvailSymbolsChange& AChange) : FChange(AChange) {}

    bool Added() const { return FChange.Added; }
    TGdrSymbol* Symbol() const { return FChange.Symbol; }
    const String& FullName() const { return FChange.FullName; }
    const String& Article() const { return FChange.Article; }

private:
    TAvailSymbolsChange FChange;
};

// The ten event slots of a document window. The window points them at its multicasts; a slot
// that carries an information object hands it over to what the slot calls (the multicast frees
// it), and none is made while the slot is empty.
struct TDocWinMultiEventLaunchers {
    TNotifyEvent OnSelectionChanged;
    TNotifyEventObj OnNetChanged;
    TNotifyEventObj OnAvailSymbolsChanged;
    TNotifyEvent OnDocMDIDeactivate;
    TNotifyEvent OnAfterFileOpened;
    TNotifyEvent OnDocMDIActivate;
    TNotifyEvent OnDocClose;
    TNotifyEvent OnDrawingChanged;
    TNotifyEvent OnPageChanged;
    TNotifyEvent OnProgramStateChanged;

    void FireSelectionChanged(TObject* ASender) const { OnSelectionChanged(ASender); }
    void FireDocMDIActivate(TObject* ASender) const { OnDocMDIActivate(ASender); }
    void FireDocMDIDeactivate(TObject* ASender) const { OnDocMDIDeactivate(ASender); }
    void FireDocClose(TObject* ASender) const { OnDocClose(ASender); }
    void FireDrawingChanged(TObject* ASender) const { OnDrawingChanged(ASender); }
    void FirePageChanged(TObject* ASender) const { OnPageChanged(ASender); }
    void FireProgramStateChanged(TObject* ASender) const { OnProgramStateChanged(ASender); }
    void FireAfterFileOpened(TObject* ASender) const { OnAfterFileOpened(ASender); }

    void FireNetChanged(TObject* ASender, TGdrSymbol* ASymbol) const;
    void FireNetChanged(TObject* ASender, TConnection* AConnection, TDocPage* APage) const;
    void FireNetChanged(TObject* ASender, TGdrLine* ALine, TDocPage* APage) const;
    void FireNetChanged(TObject* ASender, const TNetPoints* ANetPoints) const;
    void FireAvailSymbolsChanged(TObject* ASender, const TAvailSymbolsChange& AChange) const;

    // Empties all ten slots.
    void Clear();
};
