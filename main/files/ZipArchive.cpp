#include "files/ZipArchive.h"

#include "files/HeapPrefault.h"
#include "foundation/CodePage.h"
#include "foundation/Paths.h"

#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

struct TZipCloser {
    void operator()(zip_t* za) const { zip_discard(za); }
};
struct TZipFileCloser {
    void operator()(zip_file_t* zf) const { zip_fclose(zf); }
};
using TZipPtr = std::unique_ptr<zip_t, TZipCloser>;
using TZipFilePtr = std::unique_ptr<zip_file_t, TZipFileCloser>;

[[noreturn]] void Fail(int ACode, const String& AMessage)
{
    throw EKvnFileError(ACode, AMessage);
}

String ZipReason(zip_error_t* AError)
{
    return QString::fromLocal8Bit(zip_error_strerror(AError));
}

String ZipReason(int AZipError)
{
    zip_error_t error;
    zip_error_init_with_code(&error, AZipError);
    const String reason = ZipReason(&error);
    zip_error_fini(&error);
    return reason;
}

[[noreturn]] void FailDamaged(const String& AArchiveName, const String& AReason)
{
    Fail(kfUnzipError,
         QStringLiteral("Damaged or incomplete zip file %1: %2").arg(AArchiveName, AReason));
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
    if (!AProgress.Progress || ATotal <= 0)
        return;
    try {
        AProgress.Progress(static_cast<int>(std::min<Int64>(100, ADone * 100 / ATotal)));
    } catch (...) {
        // A progress bar that fails must not fail the file.
    }
}

void CheckAborted(const TZipProgress& AProgress)
{
    if (AProgress.Aborted && AProgress.Aborted())
        Fail(kfAborted, QStringLiteral("Operation aborted"));
}

constexpr Int64 MaxReserve = 64 << 20;
constexpr Int64 UnzipPiece = 1 << 20;
// How far the output's pages are mapped ahead of the inflate: enough to stay ahead, and no more
// memory than that for a size that lies.
constexpr Int64 MapAhead = 16 << 20;

// The CRC-32 of what an inflate has put into memory so far, computed on a thread of its own
// while the inflate goes on; on the calling thread at the end when no thread can be had.
class TCrcFollower {
public:
    explicit TCrcFollower(const unsigned char* AData) : FData(AData)
    {
        try {
            FThread = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            // Counted in Finish instead.
        }
    }
    ~TCrcFollower() { Stop(); }
    TCrcFollower(const TCrcFollower&) = delete;
    TCrcFollower& operator=(const TCrcFollower&) = delete;

    // The first AReady bytes are written and stay as they are.
    void Publish(Int64 AReady)
    {
        {
            const std::lock_guard<std::mutex> lock(FMutex);
            FReady = AReady;
        }
        FWake.notify_one();
    }
    // The CRC of every byte published.
    uLong Finish()
    {
        Stop();
        if (FAt < FReady)
            FCrc = crc32_z(FCrc, FData + FAt, std::size_t(FReady - FAt));
        FAt = FReady;
        return FCrc;
    }

private:
    void Stop()
    {
        if (!FThread.joinable())
            return;
        {
            const std::lock_guard<std::mutex> lock(FMutex);
            FStop = true;
        }
        FWake.notify_one();
        FThread.join();
    }
    void Run()
    {
        std::unique_lock<std::mutex> lock(FMutex);
        for (;;) {
            FWake.wait(lock, [this] { return FReady > FAt || FStop; });
            const Int64 ready = FReady;
            if (ready <= FAt)
                return;
            lock.unlock();
            FCrc = crc32_z(FCrc, FData + FAt, std::size_t(ready - FAt));
            FAt = ready;
            lock.lock();
        }
    }

    const unsigned char* const FData;
    std::mutex FMutex;
    std::condition_variable FWake;
    Int64 FReady = 0;
    bool FStop = false;
    // Only the thread touches these while it runs.
    Int64 FAt = 0;
    uLong FCrc = crc32(0, nullptr, 0);
    std::thread FThread;
};

} // namespace

bool InflatedSizeIsPlausible(Int64 AStated, Int64 ACompressed)
{
    return AStated <= MaxReserve || ACompressed >= AStated / 1032;
}

namespace {

// The first entry's deflated bytes inflated by zlib straight into AOut from AStart on, their CRC
// counted beside the inflate (libzip's own read counts it after each piece, two thirds of the
// inflate's time again). False, with nothing kept, whenever anything is amiss or unusual: the read
// through libzip then meets it and reports it in its own words.
bool InflateFirstEntry(zip_t* AArchive, const zip_stat_t& AStat, TMemoryStream& AOut, Int64 AStart,
                       const TZipProgress& AProgress)
{
    constexpr zip_uint64_t needed =
        ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
    if ((AStat.valid & needed) != needed || AStat.comp_method != ZIP_CM_DEFLATE ||
        AStat.size == 0 || AStat.comp_size == 0)
        return false;
    const Int64 stated = static_cast<Int64>(AStat.size);
    if (!InflatedSizeIsPlausible(stated, static_cast<Int64>(AStat.comp_size)))
        return false;
    TZipFilePtr raw(zip_fopen_index(AArchive, 0, ZIP_FL_COMPRESSED));
    if (!raw)
        return false;
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    const auto end = qScopeGuard([&z] { inflateEnd(&z); });
    // Not zeroed first: the inflate writes every byte or the entry is read again.
    AOut.SetSizeUnfilled(AStart + stated);
    auto* out = static_cast<unsigned char*>(AOut.Memory()) + AStart;
    std::vector<unsigned char> in(
        std::size_t(std::min<zip_uint64_t>(AStat.comp_size, zip_uint64_t(UnzipPiece))));
    // Fresh memory: its first-touch faults cost the inflate nearly as much as its own work.
    TRangePrefault mapped(out, std::size_t(stated), std::size_t(std::min(stated, MapAhead)));
    TCrcFollower crc(out);
    Int64 done = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        CheckAborted(AProgress);
        if (z.avail_in == 0) {
            const zip_int64_t n = zip_fread(raw.get(), in.data(), in.size());
            if (n <= 0)
                return false;
            z.next_in = in.data();
            z.avail_in = uInt(n);
        }
        if (done >= stated)
            return false;
        z.next_out = out + done;
        z.avail_out = uInt(std::min(UnzipPiece, stated - done));
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            return false;
        done = Int64(z.total_out);
        mapped.MapUpTo(std::size_t(std::min(stated, done + MapAhead)));
        crc.Publish(done);
        ReportProgress(AProgress, done, stated);
    }
    // As after each piece read through libzip: a stop asked for at the last report counts.
    CheckAborted(AProgress);
    return done == stated && crc.Finish() == AStat.crc;
}
} // namespace

void UnzipFirstEntry(const String& AArchiveName, TMemoryStream& AOut, String& AEntryName,
                     QByteArray& AComment, const TZipProgress& AProgress)
{
    const QByteArray path = QFile::encodeName(ResolveFileName(AArchiveName));
    int openError = 0;
    TZipPtr za(zip_open(path.constData(), ZIP_RDONLY, &openError));
    if (!za) {
        switch (openError) {
        case ZIP_ER_NOENT:
        case ZIP_ER_OPEN:
            Fail(kfZipOpenError, QStringLiteral("Can't open %1").arg(AArchiveName));
        default:
            FailDamaged(AArchiveName, ZipReason(openError));
        }
    }
    int commentLength = 0;
    const char* comment = zip_get_archive_comment(za.get(), &commentLength, ZIP_FL_ENC_RAW);
    AComment = comment ? QByteArray(comment, commentLength) : QByteArray();

    if (zip_get_num_entries(za.get(), 0) <= 0)
        Fail(kfUnzipError, QStringLiteral("No files in zip file %1").arg(AArchiveName));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za.get(), 0, ZIP_FL_ENC_RAW, &st) != 0)
        FailDamaged(AArchiveName, ZipReason(zip_get_error(za.get())));
    AEntryName = DecodeEntryName(st.name);
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        Fail(kfBadPassword, QStringLiteral("Bad password"));

    const Int64 limit = MaxUnpackedSize();
    const bool sized = (st.valid & ZIP_STAT_SIZE) != 0;
    if (sized && st.size > static_cast<zip_uint64_t>(limit))
        Fail(kfUnzipError, QStringLiteral("The entry %1 of zip file %2 is larger than %3 bytes")
                               .arg(AEntryName, AArchiveName)
                               .arg(limit));
    const Int64 stated = sized ? static_cast<Int64>(st.size) : -1;
    const Int64 start = AOut.Position();
    if (InflateFirstEntry(za.get(), st, AOut, start, AProgress))
        return;
    AOut.SetSize(start);

    TZipFilePtr zf(zip_fopen_index(za.get(), 0, 0));
    if (!zf) {
        const int error = zip_error_code_zip(zip_get_error(za.get()));
        if (error == ZIP_ER_NOPASSWD || error == ZIP_ER_WRONGPASSWD || error == ZIP_ER_ENCRNOTSUPP)
            Fail(kfBadPassword, QStringLiteral("Bad password"));
        FailDamaged(AArchiveName, ZipReason(zip_get_error(za.get())));
    }

    // The stated size is only a hint: memory grows with what really arrives. Pieces are read
    // straight into the stream; libzip checks the CRC, ours is computed only for its message.
    constexpr Int64 maxReserve = MaxReserve;
    constexpr Int64 piece = UnzipPiece;
    if (stated > 0) {
        // The byte beyond the stated size, read to see the entry end there, fits without moving
        // (and copying) all that arrived before it.
        AOut.Reserve(start + std::min(stated, maxReserve) + 1);
        AOut.SetSize(start + std::min(stated, maxReserve));
    }
    Int64 done = 0;
    for (;;) {
        CheckAborted(AProgress);
        const Int64 want = stated >= 0 ? std::clamp<Int64>(stated - done, 1, piece) : piece;
        if (AOut.Size() < start + done + want)
            AOut.SetSize(start + done + want);
        char* to = static_cast<char*>(AOut.Memory()) + start + done;
        const zip_int64_t n = zip_fread(zf.get(), to, zip_uint64_t(want));
        if (n < 0) {
            zip_error_t* error = zip_file_get_error(zf.get());
            if (zip_error_code_zip(error) == ZIP_ER_CRC) {
                const auto* read = reinterpret_cast<const Bytef*>(AOut.Memory()) + start;
                const uLong crc = crc32_z(crc32(0, nullptr, 0), read, std::size_t(done));
                Fail(kfCrcError,
                     QStringLiteral("CRC error in %1\rCalculated CRC %2 expected CRC %3")
                         .arg(AArchiveName)
                         .arg(crc, 0, 16)
                         .arg(st.crc, 0, 16));
            }
            FailDamaged(AArchiveName, ZipReason(error));
        }
        if (n == 0)
            break;
        if (done + n > limit || (stated >= 0 && done + n > stated))
            Fail(kfUnzipError,
                 QStringLiteral("The entry %1 of zip file %2 unpacks to more than %3 bytes")
                     .arg(AEntryName, AArchiveName)
                     .arg(stated >= 0 ? std::min(stated, limit) : limit));
        done += n;
        ReportProgress(AProgress, done, stated);
    }
    if (stated >= 0 && done != stated)
        FailDamaged(AArchiveName, QStringLiteral("the entry %1 ends after %2 of %3 bytes")
                                      .arg(AEntryName)
                                      .arg(done)
                                      .arg(stated));
    AOut.SetSize(start + done);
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
