#pragma once

// The reader of one-entry zip archives as its program module answers it
// (platform/rtl/LazyModule.h): the code that needs libzip (with libcrypto and libbz2), loaded the
// first time an archive is read. The writer is zlib's and stays in the program.

#include "files/ZipArchive.h"

inline constexpr const char* ZipModuleFile = "MrlZip.so";
inline constexpr const char* ZipEntry = "MrlZipRoutines";
inline constexpr int ZipVersion = 1;

// Memory reserved up front on an entry's stated size alone, in the program's checks and the
// module's unzip alike.
inline constexpr Int64 ZipMaxReserve = 64 << 20;

// What UnzipFirstEntry raises (EKvnFileError), handed back.
struct TZipError {
    bool Failed = false;
    int Code = 0;
    String Message;
    // std::bad_alloc, raised again as itself.
    bool NoMemory = false;
};

struct TZipRoutines {
    int Version;
    // UnzipFirstEntry on the archive at APath (named AArchiveName in messages), at most
    // AMaxUnpackedSize bytes, entry names decoded by ADecodeEntryName.
    void (*Unzip)(const QByteArray& APath, const String& AArchiveName, TMemoryStream& AOut,
                  String& AEntryName, QByteArray& AComment, const TZipProgress& AProgress,
                  Int64 AMaxUnpackedSize, String (*ADecodeEntryName)(const char*),
                  TZipError& AError) noexcept;
};
