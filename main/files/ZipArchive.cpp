#include "files/ZipArchive.h"

#include "foundation/CodePage.h"
#include "foundation/Paths.h"

#include <QFile>
#include <QStringDecoder>

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <memory>

namespace {

struct TZipCloser {
    void operator()(zip_t* za) const { zip_discard(za); }
};
struct TZipFileCloser {
    void operator()(zip_file_t* zf) const { zip_fclose(zf); }
};
struct TZipSourceFree {
    void operator()(zip_source_t* src) const { zip_source_free(src); }
};
using TZipPtr = std::unique_ptr<zip_t, TZipCloser>;
using TZipFilePtr = std::unique_ptr<zip_file_t, TZipFileCloser>;
using TZipSourcePtr = std::unique_ptr<zip_source_t, TZipSourceFree>;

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

    TZipFilePtr zf(zip_fopen_index(za.get(), 0, 0));
    if (!zf) {
        const int error = zip_error_code_zip(zip_get_error(za.get()));
        if (error == ZIP_ER_NOPASSWD || error == ZIP_ER_WRONGPASSWD || error == ZIP_ER_ENCRNOTSUPP)
            Fail(kfBadPassword, QStringLiteral("Bad password"));
        FailDamaged(AArchiveName, ZipReason(zip_get_error(za.get())));
    }

    // The stated size is only a hint: memory grows with what really arrives.
    constexpr Int64 maxReserve = 64 << 20;
    const Int64 start = AOut.Position();
    if (stated > 0)
        AOut.SetSize(start + std::min(stated, maxReserve));
    std::vector<char> buffer(256 * 1024);
    uLong crc = crc32(0, nullptr, 0);
    Int64 done = 0;
    for (;;) {
        CheckAborted(AProgress);
        const zip_int64_t n = zip_fread(zf.get(), buffer.data(), buffer.size());
        if (n < 0) {
            zip_error_t* error = zip_file_get_error(zf.get());
            if (zip_error_code_zip(error) == ZIP_ER_CRC)
                Fail(kfCrcError,
                     QStringLiteral("CRC error in %1\rCalculated CRC %2 expected CRC %3")
                         .arg(AArchiveName)
                         .arg(crc, 0, 16)
                         .arg(st.crc, 0, 16));
            FailDamaged(AArchiveName, ZipReason(error));
        }
        if (n == 0)
            break;
        if (done + n > limit || (stated >= 0 && done + n > stated))
            Fail(kfUnzipError,
                 QStringLiteral("The entry %1 of zip file %2 unpacks to more than %3 bytes")
                     .arg(AEntryName, AArchiveName)
                     .arg(stated >= 0 ? std::min(stated, limit) : limit));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(n));
        AOut.SetPosition(start + done);
        AOut.WriteBuffer(buffer.data(), static_cast<int>(n));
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

struct TPackState {
    const TZipProgress* Progress;
};

void PackProgress(zip_t*, double AFraction, void* AState)
{
    const auto* state = static_cast<const TPackState*>(AState);
    ReportProgress(*state->Progress, static_cast<Int64>(AFraction * 1000), 1000);
}

int PackCancelled(zip_t*, void* AState)
{
    const auto* state = static_cast<const TPackState*>(AState);
    return state->Progress->Aborted && state->Progress->Aborted() ? 1 : 0;
}

// The end-of-central-directory record closes the archive that libzip wrote without a comment;
// the comment is put behind it by hand so that ANSI comments (which libzip refuses as not UTF-8)
// are stored byte for byte.
void AppendComment(QByteArray& AArchive, const QByteArray& AComment)
{
    constexpr int eocdSize = 22;
    if (AComment.isEmpty())
        return;
    const qsizetype eocd = AArchive.size() - eocdSize;
    if (eocd < 0 || !AArchive.mid(eocd, 4).startsWith(QByteArrayLiteral("PK\x05\x06")) ||
        AArchive[eocd + 20] != 0 || AArchive[eocd + 21] != 0)
        Fail(kfZipError, QStringLiteral("Zip archive has no end record"));
    const int length = static_cast<int>(std::min<qsizetype>(AComment.size(), 0xFFFF));
    AArchive[eocd + 20] = static_cast<char>(length & 0xFF);
    AArchive[eocd + 21] = static_cast<char>(length >> 8);
    AArchive.append(AComment.constData(), length);
}

constexpr zip_uint16_t PaddingFieldId = 0x5050;

// The archive without comment; an extra field of the local header with APadding bytes of data
// (none when negative) makes it longer.
QByteArray BuildArchive(const char* AData, Int64 ASize, const String& AEntryName, int APadding,
                        const TZipProgress& AProgress, qint64 AEntryTime)
{
    zip_error_t error;
    zip_error_init(&error);
    TZipSourcePtr target(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!target)
        Fail(kfZipError, ZipReason(&error));
    TZipPtr za(zip_open_from_source(target.get(), ZIP_TRUNCATE, &error));
    if (!za)
        Fail(kfZipError, ZipReason(&error));
    // The archive now shares the target; keep it for reading after the close.
    zip_source_keep(target.get());

    zip_source_t* data = zip_source_buffer(za.get(), AData, static_cast<zip_uint64_t>(ASize), 0);
    if (!data)
        Fail(kfZipError, ZipReason(zip_get_error(za.get())));
    const QByteArray name = AEntryName.toUtf8();
    const zip_int64_t index = zip_file_add(za.get(), name.constData(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(data);
        Fail(kfZipError, ZipReason(zip_get_error(za.get())));
    }
    if (zip_set_file_compression(za.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6) !=
        0)
        Fail(kfZipError, ZipReason(zip_get_error(za.get())));
    // A given time makes the archive a function of its content (saved twice: the same bytes).
    if (AEntryTime > 0 &&
        zip_file_set_mtime(za.get(), static_cast<zip_uint64_t>(index), time_t(AEntryTime), 0) != 0)
        Fail(kfZipError, ZipReason(zip_get_error(za.get())));
    if (APadding >= 0) {
        const QByteArray padding(APadding, '\0');
        if (zip_file_extra_field_set(za.get(), static_cast<zip_uint64_t>(index), PaddingFieldId,
                                     ZIP_EXTRA_FIELD_NEW,
                                     reinterpret_cast<const zip_uint8_t*>(padding.constData()),
                                     static_cast<zip_uint16_t>(APadding), ZIP_FL_LOCAL) != 0)
            Fail(kfZipError, ZipReason(zip_get_error(za.get())));
    }

    TPackState state{&AProgress};
    zip_register_progress_callback_with_state(za.get(), 0.01, PackProgress, nullptr, &state);
    zip_register_cancel_callback_with_state(za.get(), PackCancelled, nullptr, &state);
    if (zip_close(za.get()) != 0) {
        const int code = zip_error_code_zip(zip_get_error(za.get()));
        if (code == ZIP_ER_CANCELLED)
            Fail(kfAborted, QStringLiteral("Operation aborted"));
        Fail(kfZipError, ZipReason(zip_get_error(za.get())));
    }
    za.release(); // closed

    zip_stat_t st;
    if (zip_source_stat(target.get(), &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        zip_source_open(target.get()) != 0)
        Fail(kfZipError, ZipReason(zip_source_error(target.get())));
    QByteArray archive(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    const zip_int64_t read =
        zip_source_read(target.get(), archive.data(), static_cast<zip_uint64_t>(archive.size()));
    zip_source_close(target.get());
    if (read != archive.size())
        Fail(kfZipError, ZipReason(zip_source_error(target.get())));
    return archive;
}

} // namespace

QByteArray ZipOneEntry(const char* AData, Int64 ASize, const String& AEntryName,
                       const QByteArray& ACommentBytes, const TZipProgress& AProgress,
                       qint64 AEntryTime)
{
    QByteArray archive = BuildArchive(AData, ASize, AEntryName, -1, AProgress, AEntryTime);
    AppendComment(archive, ACommentBytes);
    // Shorter files are never taken for archives when they are opened again: pad the entry's
    // local header up to that size.
    constexpr qsizetype extraHeader = 4;
    if (archive.size() < MinZipFileSize) {
        const qsizetype padding =
            std::max<qsizetype>(0, MinZipFileSize - archive.size() - extraHeader);
        archive = BuildArchive(AData, ASize, AEntryName, static_cast<int>(padding), AProgress,
                               AEntryTime);
        AppendComment(archive, ACommentBytes);
    }
    return archive;
}
