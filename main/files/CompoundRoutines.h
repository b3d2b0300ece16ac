#pragma once

// The compound-file reader and writer as their program module answers them
// (platform/rtl/LazyModule.h): the code that needs libgsf (with GIO, GObject and libxml2), loaded
// the first time a compound file is read or written.

#include "files/CompoundFile.h"

inline constexpr const char* CompoundModuleFile = "MrlCompound.so";
inline constexpr const char* CompoundEntry = "MrlCompoundRoutines";
inline constexpr int CompoundVersion = 1;

// What ReadCompound and WriteCompound raise (EOleSysError), handed back.
struct TCompoundError {
    bool Failed = false;
    String Message;
    HRESULT Code = 0;
    // std::bad_alloc, raised again as itself.
    bool NoMemory = false;
};

struct TCompoundRoutines {
    int Version;
    void (*Read)(const QByteArray& ABytes, const String& AWhat, Int64 AMaxStreamSize,
                 TCompoundElement& ARoot, TCompoundError& AError) noexcept;
    void (*Write)(const TCompoundElement& ARoot, QByteArray& ABytes,
                  TCompoundError& AError) noexcept;
};
