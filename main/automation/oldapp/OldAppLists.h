#pragma once
// The lists IApp builds for the current project (nets, connection and dynamic cable lists, the
// list handlers' rows): one of each kind per process, replaced when built again, held for the
// window it was built for and freed when that window closes. Rows are read through the lists
// themselves, never copied per call.

#include <QString>

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

class TDocPage;
class TDocWindow;
class TGdrLine;
class TGdrSymbol;
class TNetPoint;
class TPageNetPoint;

namespace kvn::oldapp {

enum class TListKind {
    Net,
    DynCable,
    Conn,
    Term,
    Cable,
    Comp,
    Part,
    Count
};

// Frees the list of AKind, if any.
void FreeList(TListKind AKind);
void HoldList(TListKind AKind, TDocWindow* AWindow, std::shared_ptr<void> AList);
// The list of AKind while the window it was built for is open; nullptr otherwise.
void* HeldList(TListKind AKind);
TDocWindow* HeldListWindow(TListKind AKind);

template <class T> T* Held(TListKind AKind)
{
    return static_cast<T*>(HeldList(AKind));
}
template <class T> void Hold(TListKind AKind, TDocWindow* AWindow, std::unique_ptr<T> AList)
{
    HoldList(AKind, AWindow, std::shared_ptr<T>(std::move(AList)));
}

// A net point as the pair symbol handle, connection index; 0, -1 for none.
void AppendPoint(std::vector<std::int32_t>& AValues, const TNetPoint* APoint, TDocPage* APage);
// The symbol's first symbol type, 0 without a symbol.
std::int32_t FirstSymbolType(const TGdrSymbol* ASymbol);
std::int32_t LineHandle(TGdrLine* ALine);
// A member's caught failure, logged with its name.
void LogMemberFailure(const char* AMember, const std::exception& AError);

// The terminal list with options (the Application's "CreateTermListEx"): bit 1 symbol order,
// 2 one line per item, 4 only once per signal, 8 the same for signals only. Negative options
// are refused before the held list is touched.
bool CreateOldAppTermList(std::int32_t AOptions);
// A bus client that locked the user interface and left: the lock goes with it.
void ReleaseLockOfClient(const QString& AClient);
bool UserInterfaceLocked();
// The token or window the user interface is locked for; 0 when it is not.
std::int64_t UserInterfaceLockToken();

} // namespace kvn::oldapp
