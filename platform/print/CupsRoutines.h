#pragma once

// What the printer routines read straight from libcups, as its program module answers it
// (platform/rtl/LazyModule.h): libcups and its dependencies (TLS, Kerberos, service discovery)
// are loaded the first time a printer's bins are read or the print server is looked up again.

#include "platform/print/PrinterUtils.h"

inline constexpr const char* CupsModuleFile = "MrlPrint.so";
inline constexpr const char* CupsEntry = "MrlCupsRoutines";
inline constexpr int CupsVersion = 1;

struct TCupsRoutines {
    int Version;
    // The server is looked up again (CUPS_SERVER changed).
    void (*ResetServer)() noexcept;
    // The media-source choices of the named queue, numbered from 1 (the printer's own choice,
    // "auto", alone when the queue names none); none for an unknown queue.
    void (*ReadBins)(const QByteArray& AName, TPrinterBins& ABins) noexcept;
};
