#pragma once

// The file container's zip layer: one-entry archives as the container reads them (through
// libzip) and writes them (deflated in chunks side by side, the archive laid out here). Failures
// raise EKvnFileError with the container's result code and message.

#include "files/KvnFiles.h"

#include <algorithm>

// Files shorter than this are never taken for archives (IsZipFile).
constexpr qsizetype MinZipFileSize = 592;

struct TZipProgress {
    // Either may be empty.
    TKvnProgressProc Progress;
    // Polled while working; true stops the work with 20099.
    std::function<bool()> Aborted;

    // ADone of ATotal bytes to Progress; a progress bar that fails must not fail the file.
    void Report(Int64 ADone, Int64 ATotal) const
    {
        if (!Progress || ATotal <= 0)
            return;
        try {
            Progress(static_cast<int>(std::min<Int64>(100, ADone * 100 / ATotal)));
        } catch (...) {
        }
    }
    bool StopAsked() const { return Aborted && Aborted(); }
};

// Whether AStated bytes is a size to reserve at once for an entry of ACompressed deflated bytes:
// any size up to 64 MiB; beyond it only what deflate can make of the data (at most 1032 bytes of
// each byte), so that a size an archive lies about reserves no more than that.
bool InflatedSizeIsPlausible(Int64 AStated, Int64 ACompressed);

// Unpacks the first entry of the archive AArchiveName into AOut (from its position), streaming
// and bounded by MaxUnpackedSize and by the size the archive states. AEntryName receives the
// entry's name, AComment the archive comment's raw bytes.
void UnzipFirstEntry(const String& AArchiveName, TMemoryStream& AOut, String& AEntryName,
                     QByteArray& AComment, const TZipProgress& AProgress);

// The archive of one entry AEntryName holding AData, deflated at level 6, with ACommentBytes as
// its comment (at most 65535 bytes); never shorter than MinZipFileSize. The entry's time is
// AEntryTime (seconds since 1970), the present when 0. The same arguments give the same bytes.
QByteArray ZipOneEntry(const char* AData, Int64 ASize, const String& AEntryName,
                       const QByteArray& ACommentBytes, const TZipProgress& AProgress,
                       qint64 AEntryTime = 0);
