#include "files/ZipRoutines.h"

#include "files/HeapPrefault.h"

#include <QScopeGuard>

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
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

// A failure of the unzip, handed back as EKvnFileError's code and text.
struct TZipFailure {
    int Code;
    String Message;
};

[[noreturn]] void Fail(int ACode, const String& AMessage)
{
    throw TZipFailure{ACode, AMessage};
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

void ReportProgress(const TZipProgress& AProgress, Int64 ADone, Int64 ATotal)
{
    AProgress.Report(ADone, ATotal);
}

void CheckAborted(const TZipProgress& AProgress)
{
    if (AProgress.StopAsked())
        Fail(kfAborted, QStringLiteral("Operation aborted"));
}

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

void UnzipNow(const QByteArray& path, const String& AArchiveName, TMemoryStream& AOut,
              String& AEntryName, QByteArray& AComment, const TZipProgress& AProgress, Int64 limit,
              String (*DecodeEntryName)(const char*))
{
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
    constexpr Int64 piece = UnzipPiece;
    if (stated > 0) {
        // The byte beyond the stated size, read to see the entry end there, fits without moving
        // (and copying) all that arrived before it.
        AOut.Reserve(start + std::min(stated, ZipMaxReserve) + 1);
        AOut.SetSize(start + std::min(stated, ZipMaxReserve));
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

void Unzip(const QByteArray& APath, const String& AArchiveName, TMemoryStream& AOut,
           String& AEntryName, QByteArray& AComment, const TZipProgress& AProgress,
           Int64 AMaxUnpackedSize, String (*ADecodeEntryName)(const char*),
           TZipError& AError) noexcept
{
    try {
        UnzipNow(APath, AArchiveName, AOut, AEntryName, AComment, AProgress, AMaxUnpackedSize,
                 ADecodeEntryName);
        return;
    } catch (const TZipFailure& F) {
        AError = {true, F.Code, F.Message};
    } catch (const std::bad_alloc&) {
        AError.Failed = AError.NoMemory = true;
    } catch (const Exception& E) {
        AError = {true, kfUnzipError, E.Message()};
    } catch (...) {
        AError = {true, kfUnzipError, QStringLiteral("The unzip of %1 failed").arg(AArchiveName)};
    }
}

const TZipRoutines Routines{ZipVersion, &Unzip};

} // namespace

extern "C" __attribute__((visibility("default"))) const void* MrlZipRoutines()
{
    return &Routines;
}
