#include "files/ZipArchive.h"

#include "files/ZipRoutines.h"
#include "foundation/CodePage.h"
#include "foundation/Paths.h"
#include "platform/rtl/LazyModule.h"

#include <QFile>
#include <QStringDecoder>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

[[noreturn]] void Fail(int ACode, const String& AMessage)
{
    throw EKvnFileError(ACode, AMessage);
}

// Entry names carry the UTF-8 flag or are in the writer's ANSI code page.
String DecodeEntryName(const char* ARaw)
{
    const QByteArray raw(ARaw ? ARaw : "");
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const String name = utf8(raw);
    return utf8.hasError() ? CodePageToString(raw, 0) : name;
}

void ReportProgress(const TZipProgress& AProgress, Int64 ADone, Int64 ATotal)
{
    AProgress.Report(ADone, ATotal);
}

void CheckAborted(const TZipProgress& AProgress)
{
    if (AProgress.StopAsked())
        Fail(kfAborted, QStringLiteral("Operation aborted"));
}

const TZipRoutines& Routines()
{
    static TLazyModule Module(ZipModuleFile, ZipEntry, ZipVersion);
    try {
        return Module.Routines<TZipRoutines>();
    } catch (const Exception& E) {
        Fail(kfZipOpenError, E.Message());
    }
}

} // namespace

bool InflatedSizeIsPlausible(Int64 AStated, Int64 ACompressed)
{
    return AStated <= ZipMaxReserve || ACompressed >= AStated / 1032;
}

void UnzipFirstEntry(const String& AArchiveName, TMemoryStream& AOut, String& AEntryName,
                     QByteArray& AComment, const TZipProgress& AProgress)
{
    // The names, settings and code pages of this program are read here, not in the module.
    const QByteArray Path = QFile::encodeName(ResolveFileName(AArchiveName));
    TZipError Error;
    Routines().Unzip(Path, AArchiveName, AOut, AEntryName, AComment, AProgress, MaxUnpackedSize(),
                     &DecodeEntryName, Error);
    if (Error.NoMemory)
        throw std::bad_alloc();
    if (Error.Failed)
        Fail(Error.Code, Error.Message);
}

namespace {

// Deflating runs in chunks side by side: each chunk is primed with the 32 KiB before it and
// ends on a byte boundary (a sync flush), the last one finishes the stream, so the chunks join
// into one stream that any inflater reads. The bytes depend on the content alone, never on the
// threads.
constexpr Int64 DeflateChunk = 1 << 20;
// One a processor, up to 8: a saved project's pages are formatted on as many.
int DeflateWorkers()
{
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}
constexpr uInt DeflateWindow = 32768;

struct TDeflatedChunk {
    QByteArray Data;
    uLong Crc = 0;
    bool Failed = false;
};

void DeflateChunkAt(const char* AData, Int64 ASize, Int64 AIndex, TDeflatedChunk& AOut)
{
    const Int64 start = AIndex * DeflateChunk;
    const auto length = static_cast<uInt>(std::min(DeflateChunk, ASize - start));
    const bool last = start + length >= ASize;
    const auto* in = reinterpret_cast<const Bytef*>(AData + start);
    AOut.Crc = crc32(0, in, length);
    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        AOut.Failed = true;
        return;
    }
    if (start > 0) {
        const uInt window = static_cast<uInt>(std::min<Int64>(DeflateWindow, start));
        deflateSetDictionary(&z, in - window, window);
    }
    // Room for incompressible data and the flush marker.
    AOut.Data.resize(static_cast<qsizetype>(deflateBound(&z, length)) + 64);
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = length;
    z.next_out = reinterpret_cast<Bytef*>(AOut.Data.data());
    z.avail_out = static_cast<uInt>(AOut.Data.size());
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    AOut.Failed = last ? result != Z_STREAM_END : result != Z_OK || z.avail_in != 0;
    AOut.Data.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
}

// The raw deflate stream of AData and its CRC-32; progress and abort are handled on the calling
// thread between chunks.
QByteArray DeflateInChunks(const char* AData, Int64 ASize, uLong& ACrc,
                           const TZipProgress& AProgress)
{
    const Int64 count = std::max<Int64>(1, (ASize + DeflateChunk - 1) / DeflateChunk);
    std::vector<TDeflatedChunk> chunks(static_cast<std::size_t>(count));
    std::atomic<Int64> next{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable doneChanged;
    Int64 done = 0;
    auto work = [&] {
        for (Int64 i = next++; i < count && !stop; i = next++) {
            DeflateChunkAt(AData, ASize, i, chunks[std::size_t(i)]);
            const std::lock_guard lock(mutex);
            ++done;
            doneChanged.notify_one();
        }
    };
    {
        std::vector<std::jthread> workers;
        // A failure below stops the workers before they are joined.
        struct TStop {
            std::atomic<bool>& Stop;
            ~TStop() { Stop = true; }
        } stopOnExit{stop};
        const int threads = static_cast<int>(std::min<Int64>(DeflateWorkers(), count));
        for (int t = 0; t < threads; ++t)
            workers.emplace_back(work);
        Int64 reported = 0;
        while (reported < count) {
            {
                std::unique_lock lock(mutex);
                doneChanged.wait(lock, [&] { return done > reported; });
                reported = done;
            }
            ReportProgress(AProgress, reported, count);
            CheckAborted(AProgress);
        }
    }
    qsizetype total = 0;
    for (const TDeflatedChunk& chunk : chunks) {
        if (chunk.Failed)
            Fail(kfZipError, QStringLiteral("Deflating failed"));
        total += chunk.Data.size();
    }
    QByteArray stream;
    stream.reserve(total);
    ACrc = crc32(0, nullptr, 0);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        stream.append(chunks[i].Data);
        const Int64 length = std::min(DeflateChunk, ASize - Int64(i) * DeflateChunk);
        ACrc = crc32_combine(ACrc, chunks[i].Crc, static_cast<z_off_t>(std::max<Int64>(0, length)));
        chunks[i].Data = QByteArray();
    }
    return stream;
}

void Put16(QByteArray& AOut, quint32 AValue)
{
    AOut.append(static_cast<char>(AValue & 0xFF));
    AOut.append(static_cast<char>((AValue >> 8) & 0xFF));
}

void Put32(QByteArray& AOut, quint32 AValue)
{
    Put16(AOut, AValue & 0xFFFF);
    Put16(AOut, AValue >> 16);
}

// The entry's time in the archive's local date and time fields (from 1980 on).
void DosDateTime(qint64 AEntryTime, quint32& ADate, quint32& ATime)
{
    const time_t moment = AEntryTime > 0 ? time_t(AEntryTime) : std::time(nullptr);
    std::tm local{};
    localtime_r(&moment, &local);
    if (local.tm_year < 80) {
        ADate = (1 << 5) | 1;
        ATime = 0;
        return;
    }
    ADate = quint32(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    ATime = quint32((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

constexpr quint32 PaddingFieldId = 0x5050;

} // namespace

QByteArray ZipOneEntry(const char* AData, Int64 ASize, const String& AEntryName,
                       const QByteArray& ACommentBytes, const TZipProgress& AProgress,
                       qint64 AEntryTime)
{
    uLong crc = 0;
    const QByteArray deflated = DeflateInChunks(AData, ASize, crc, AProgress);
    // One-entry archives stay below 4 GiB: the reader takes no more than MaxUnpackedSize.
    if (ASize >= 0xFFFFFFFF || deflated.size() >= 0xFFFFFFFF)
        Fail(kfZipError,
             QStringLiteral("The entry %1 is too large for a zip file").arg(AEntryName));
    const QByteArray name = AEntryName.toUtf8();
    const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return c >= 0; });
    const QByteArray comment = ACommentBytes.left(0xFFFF);
    quint32 date = 0;
    quint32 time = 0;
    DosDateTime(AEntryTime, date, time);
    // Version 2.0 (deflate), the UTF-8 flag for names beyond ASCII.
    const quint32 flags = ascii ? 0 : 1u << 11;
    auto header = [&](QByteArray& AOut) {
        Put16(AOut, 20);
        Put16(AOut, flags);
        Put16(AOut, 8);
        Put16(AOut, time);
        Put16(AOut, date);
        Put32(AOut, quint32(crc));
        Put32(AOut, quint32(deflated.size()));
        Put32(AOut, quint32(ASize));
        Put16(AOut, quint32(name.size()));
    };
    constexpr qsizetype fixed = 30 + 46 + 22;
    const qsizetype plain = fixed + 2 * name.size() + deflated.size() + comment.size();
    // Shorter files are never taken for archives when they are opened again: pad the entry's
    // local header up to that size.
    constexpr qsizetype extraHeader = 4;
    const qsizetype padding =
        plain < MinZipFileSize ? std::max<qsizetype>(0, MinZipFileSize - plain - extraHeader) : -1;
    const qsizetype extra = padding >= 0 ? extraHeader + padding : 0;

    QByteArray archive;
    archive.reserve(plain + extra);
    Put32(archive, 0x04034B50);
    header(archive);
    Put16(archive, quint32(extra));
    archive.append(name);
    if (padding >= 0) {
        Put16(archive, PaddingFieldId);
        Put16(archive, quint32(padding));
        archive.append(QByteArray(padding, '\0'));
    }
    archive.append(deflated);

    const auto directory = quint32(archive.size());
    Put32(archive, 0x02014B50);
    // Made on Unix, a regular file readable by all.
    Put16(archive, (3 << 8) | 20);
    header(archive);
    Put16(archive, 0); // extra
    Put16(archive, 0); // comment
    Put16(archive, 0); // disk
    Put16(archive, 0); // internal attributes
    Put32(archive, 0100644u << 16);
    Put32(archive, 0); // local header offset
    archive.append(name);
    const auto directorySize = quint32(archive.size()) - directory;

    Put32(archive, 0x06054B50);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, 1);
    Put16(archive, 1);
    Put32(archive, directorySize);
    Put32(archive, directory);
    Put16(archive, quint32(comment.size()));
    archive.append(comment);
    return archive;
}
