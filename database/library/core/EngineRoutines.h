#pragma once

// What the database library does straight on its engines' own libraries, as their program
// module answers it (platform/rtl/LazyModule.h): SQLite's functions for Unicode case and the
// Access text order, and the Access file reader (libmdb), loaded the first time a SQLite
// connection opens or an Access file is imported.

#include "platform/rtl/Types.h"

#include <cstddef>

inline constexpr const char* EngineModuleFile = "MrlDbFiles.so";
inline constexpr const char* EngineEntry = "MrlEngineRoutines";
inline constexpr int EngineVersion = 1;

// The largest value of an Access column read, in bytes: long texts take up to three bytes a
// character in UTF-8; 64 K characters fit.
inline constexpr std::size_t AccessBindSize = 256 * 1024;

struct TEngineRoutines {
    int Version;
    // Registers UPPER, LOWER and the JETTEXT collation on an open connection (a sqlite3*).
    void (*PrepareSqlite)(void* AConnection) noexcept;
    // The child process of an Access import: reads the file at APath and sends its tables and
    // rows through the pipe AFd (AccessImport.cpp reads them); it never returns.
    void (*AccessReadInChild)(int AFd, const char* APath) noexcept;
};

// The routines, loaded on the first call. Raises EDatabaseError with the loader's message naming
// the module file when it cannot serve.
const TEngineRoutines& EngineRoutines();
