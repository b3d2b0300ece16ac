#pragma once

// Code that needs a heavy outside library (PDF, printing, workbooks, database files) lives in a
// module of its own beside the program file, loaded the first time a feature needs it, so a start
// that never uses the feature never loads the library, its dependencies and their constructors.
// The module answers one entry: a table of routines whose first member is the table's version.
// The routines raise nothing across the module's edge; they hand errors back as texts.

#include "platform/rtl/Types.h"

#include <mutex>

class TLazyModule {
public:
    // AFileName in AFolder (empty: the folder of the program file). AEntry names the module's
    // extern "C" routine answering its table, which starts with an int of AVersion.
    TLazyModule(const char* AFileName, const char* AEntry, int AVersion, String AFolder = {});
    TLazyModule(const TLazyModule&) = delete;
    TLazyModule& operator=(const TLazyModule&) = delete;

    // The table: that of the code linked into this process when it is (the test programs; only
    // without a folder of its own), else that of the module file, loaded on the first call (any
    // thread). Raises Exception naming the file when it is missing, cannot be loaded, lacks the
    // entry or is of another version; a later call tries again.
    template <class T> const T& Routines() { return *static_cast<const T*>(Table()); }

    // The path of the module file.
    String FilePath() const;

private:
    const void* Table();

    const char* FFileName;
    const char* FEntry;
    int FVersion;
    String FFolder;
    std::mutex FMutex;
    const void* FTable = nullptr;
};
