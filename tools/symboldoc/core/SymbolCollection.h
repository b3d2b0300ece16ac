#pragma once
// The symbol files of a library run: a search of the folders of a normalised mask, optionally
// below them and only for files modified after a day. In counting mode (the window's live count)
// the search gives up after 1000 visited entries.

#include "platform/rtl/Types.h"

#include <QDate>
#include <QStringList>

#include <optional>

class TKvnDefs;

namespace symboldoc {

struct TLibrarySearch {
    bool LastModifiedOnly = false;
    // Files modified on this day or before are left out (with LastModifiedOnly).
    QDate Date;
    bool SubFolders = false;
    bool Counting = false;
};

// Whether a name is a symbol file: ".SYM" or ".TYP" in any case.
bool IsSymbolFile(const String& AName);
// Drops the plan generators' configuration symbol.
void DropConfigurationSymbols(QStringList& ANames);

// The symbol files the folder masks of ALibraryText name, in search order, each once; none when
// the count gave up.
std::optional<QStringList> CollectLibrarySymbolFiles(const String& ALibraryText,
                                                     const TLibrarySearch& ASearch,
                                                     const String& ASymbolDir, TKvnDefs& ADefs);

} // namespace symboldoc
