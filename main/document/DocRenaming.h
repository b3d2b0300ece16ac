#pragma once

// What the renaming services of the project document hand between their steps: the symbols
// collected for current-path naming and the answer of the renaming check.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <vector>

class TDocPage;
class TGdrSymbol;

// Filled by the collect step of current-path naming and consumed by its rename step. The lists
// borrow their symbols and pages; Made tells whether the collect step created them.
struct TCPRenameData {
    bool Made = false;
    std::vector<TGdrSymbol*> Symbols;
    std::vector<TDocPage*> Pages;
    QStringList BaseNames;
    // Current-path symbols whose names do not follow the format (only when asked for).
    std::vector<TGdrSymbol*> NotRenamed;

    bool Empty() const { return Symbols.empty(); }
    // Symbols, pages and base names; NotRenamed stays.
    void Clear()
    {
        Made = false;
        Symbols.clear();
        Pages.clear();
        BaseNames.clear();
    }
};

enum TCurrPathAction {
    ca_Rename,
    ca_NoRename,
    ca_ESCRename,
    ca_Canceled
};

class TStringList;

// The project's signal settings as the merging of library types keeps them: the signal library
// names (nil: not kept) and the current one.
struct TSignalData {
    TStringList* SignalSymbols = nullptr;
    String SignalSymbol;
};

// Change-status bit of the page reference settings: apply them to every normal schematic page
// of the same paper size.
constexpr Byte prc_AllOfSize = 128;
