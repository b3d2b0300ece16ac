#pragma once
// The ids automation clients hold for objects of the running program: non-zero 32-bit numbers
// handed out on first request, tagged with the kind of object, never reused in a run, looked up
// in constant time and checked. An object drops its entry when it is destroyed, so a stale or
// made-up id finds nothing instead of a freed object.

#include <cstdint>
#include <unordered_map>
#include <vector>

enum class THandleKind : std::uint8_t {
    None = 0,
    MainObject, // a drawing object (and the classes below it that are no kind of their own)
    Drawing,
    DocPage,
    DocWindow,
    List,   // list handlers
    Window, // windows of automation clients' own (status bars, receivers)
};

class THandleTable {
public:
    // The id of AObject; a new one (tagged AKind) when it has none yet.
    std::uint32_t HandOut(const void* AObject, THandleKind AKind);
    // The id AObject has, 0 when none.
    std::uint32_t Find(const void* AObject) const;
    // The object of AId when it lives and has kind AKind (None: any kind); nullptr otherwise.
    void* Lookup(std::uint32_t AId, THandleKind AKind = THandleKind::None) const;
    THandleKind KindOf(std::uint32_t AId) const;
    // Called by a destroyed object that was handed out.
    void Drop(const void* AObject);
    // Live entries.
    std::size_t Count() const { return FIds.size(); }

private:
    struct TEntry {
        void* Object = nullptr;
        THandleKind Kind = THandleKind::None;
    };
    std::vector<TEntry> FEntries; // id n at n - 1
    std::unordered_map<const void*, std::uint32_t> FIds;
};

// The program's table (main thread only).
THandleTable& Handles();
