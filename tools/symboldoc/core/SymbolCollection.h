#pragma once
// The symbol files of a library run: a search of the folders of a normalised mask, optionally
// below them and only for files modified after a day. In counting mode (the window's live count)
// the search gives up after 1000 visited entries.

#include "platform/rtl/Types.h"

#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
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

// The project's symbol files as the program names them: each non-empty name once (without
// case), with AUseMask only those matching one of the normalised mask's entries ("*" and "?",
// any case; an empty mask is "*"), the configuration symbol dropped.
QStringList FilterProjectSymbolFiles(const QStringList& ANames, const String& AMask, bool AUseMask,
                                     const String& ASymbolDir, TKvnDefs& ADefs);

// The symbol files the folder masks of ALibraryText name, in search order, each once; none when
// the count gave up.
std::optional<QStringList> CollectLibrarySymbolFiles(const String& ALibraryText,
                                                     const TLibrarySearch& ASearch,
                                                     const String& ASymbolDir, TKvnDefs& ADefs);

// What ALibraryText names that does not exist, each once in mask order: a folder, or a name
// without a wildcard (without the ".SYM" a bare name gets); a library that is not on disk is no
// empty library.
QStringList MissingLibraryFolders(const String& ALibraryText, const String& ASymbolDir,
                                  TKvnDefs& ADefs);

// The live count of a library text, off the window's thread: each request runs the counting
// search on a worker and reports on AContext's thread the number of symbol files, or -1 when the
// count gave up ("- - -"). A newer request supersedes: only the newest one is reported.
class TSymbolCounter {
public:
    TSymbolCounter(QObject* AContext, std::function<void(int)> AReport);
    // Waits for the workers still counting; nothing more is reported.
    ~TSymbolCounter();
    TSymbolCounter(const TSymbolCounter&) = delete;
    TSymbolCounter& operator=(const TSymbolCounter&) = delete;
    void Request(const String& ALibraryText, TLibrarySearch ASearch, const String& ASymbolDir,
                 TKvnDefs& ADefs);

private:
    struct TState {
        std::atomic<int> Generation{0};
        QPointer<QObject> Context;
        std::function<void(int)> Report;
    };
    std::shared_ptr<TState> FState;
    QThreadPool FPool;
};

} // namespace symboldoc
