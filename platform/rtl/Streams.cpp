/*
 * Implements byte streams over files, over memory and over a read-only byte array, plus a text
 * stream that encodes and decodes on top of the memory stream. Read and Write may do less than
 * asked and return the count; ReadBuffer and WriteBuffer turn a shortfall into an exception, with
 * the text ErrorContext supplies. The memory streams share one set of read and seek helpers, while
 * the file stream goes straight to system calls. Counts are int, so the free functions at the end
 * split larger transfers into pieces.
 */
#include "platform/rtl/Streams.h"

#include "platform/rtl/Exceptions.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

String SystemMessage(int error)
{
    return String::fromStdString(std::generic_category().message(error));
}

// With a context the parts are joined by a colon, as in: Stream read error: "a.txt".
String WithContext(const char* what, const String& context)
{
    const String text = QString::fromLatin1(what);
    return context.isEmpty() ? text : text + QStringLiteral(": ") + context;
}

// The stream position after a seek, or -1 when it would leave the range of Int64.
Int64 SeekTarget(Int64 base, Int64 offset)
{
    Int64 result;
    // The builtin reports overflow instead of wrapping, and the -1 falls into the caller's test
    // for negative targets.
    if (__builtin_add_overflow(base, offset, &result))
        return -1;
    return result;
}

// Read and seek of the streams over memory.
int ReadMemory(const char* data, Int64 size, Int64& position, void* buffer, int count)
{
    // The position may lie beyond the end, since seeking sets no upper bound; such a read yields 0
    // bytes.
    if (count <= 0 || position < 0 || position >= size)
        return 0;
    // Never more than count, so the result fits an int: size 10, position 7 and count 8 give 3.
    const int n = static_cast<int>(std::min<Int64>(count, size - position));
    std::memcpy(buffer, data + position, static_cast<std::size_t>(n));
    position += n;
    return n;
}

Int64 SeekMemory(Int64& position, Int64 size, Int64 offset, TSeekOrigin origin)
{
    const Int64 base = origin == soCurrent ? position : origin == soEnd ? size : 0;
    const Int64 target = SeekTarget(base, offset);
    // Checked before the position is assigned, so a failed seek leaves the stream where it was.
    if (target < 0)
        throw EStreamError(QStringLiteral("Stream seek error (%1)").arg(offset));
    position = target;
    return position;
}

// Repeats a read or write until count bytes are done, the end is reached or it fails (the
// system's reason kept in lastError); the bytes done.
template <typename TCall> int Transfer(int count, int& lastError, TCall call)
{
    int done = 0;
    while (done < count) {
        const ssize_t n = call(done);
        // A signal arrived before any byte moved; the same call is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            lastError = errno;
        // Zero means the end of the file on reading. Bytes done before an error still count, so
        // the caller sees a short result, not a lost one.
        if (n <= 0)
            break;
        done += static_cast<int>(n);
    }
    return done;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TStream

Int64 TStream::Size()
{
    // The position has to be taken before the seek to the end, as it is the only way back to where
    // the caller was.
    const Int64 position = Seek(0, soCurrent);
    const Int64 size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

// A count of zero or less does nothing. When this raises, the bytes that were available are
// already in the buffer and the position has moved past them.
void TStream::ReadBuffer(void* buffer, int count)
{
    if (count > 0 && Read(buffer, count) != count)
        throw EReadError(WithContext("Stream read error", ErrorContext()));
}

void TStream::WriteBuffer(const void* buffer, int count)
{
    if (count > 0 && Write(buffer, count) != count)
        throw EWriteError(WithContext("Stream write error", ErrorContext()));
}

Int64 TStream::CopyFrom(TStream* source, Int64 count)
{
    // Zero stands for the whole source from its start; any other count is copied from the source's
    // current position.
    if (count == 0) {
        source->SetPosition(0);
        count = source->Size();
    }
    constexpr int chunk = 64 * 1024;
    std::vector<char> buffer(static_cast<std::size_t>(std::min<Int64>(count, chunk)));
    Int64 left = count;
    while (left > 0) {
        // For 150000 bytes the rounds take 65536, 65536 and 18928.
        const int n = static_cast<int>(std::min<Int64>(left, chunk));
        source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        left -= n;
    }
    return count;
}

// ---------------------------------------------------------------------------------------------
// TFileStream

TFileStream::TFileStream(const String& fileName, Word mode) : FFileName(fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    // All bits of fmCreate must be present, so a mode that shares just some of them is not taken
    // for a creation.
    const bool create = (mode & fmCreate) == fmCreate;
    int flags = O_CLOEXEC;
    if (create) {
        flags |= O_RDWR | O_CREAT | O_TRUNC;
    } else {
        // The low two bits choose the access; anything but the two named cases opens for reading
        // only.
        switch (mode & 3) {
        case fmOpenWrite:
            flags |= O_WRONLY;
            break;
        case fmOpenReadWrite:
            flags |= O_RDWR;
            break;
        default:
            flags |= O_RDONLY;
            break;
        }
    }
    do
        FHandle = ::open(name.constData(), flags, 0666);
    while (FHandle < 0 && errno == EINTR);
    // Saved at once, because the calls below may overwrite errno.
    int error = FHandle < 0 ? errno : 0;
    struct stat info;
    if (FHandle >= 0 && ::fstat(FHandle, &info) == 0 && S_ISDIR(info.st_mode)) {
        // A folder opens for reading here, but it is no file.
        ::close(FHandle);
        // Sends the folder into the common failure branch. The handle has to be closed here, as
        // the destructor does not run when a constructor throws.
        FHandle = -1;
        error = EISDIR;
    }
    if (FHandle < 0) {
        const String reason = SystemMessage(error);
        if (create)
            throw EFCreateError(
                QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason));
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, reason));
    }
}

TFileStream::~TFileStream()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

int TFileStream::Read(void* buffer, int count)
{
    // Each round continues behind the bytes already done and asks just for the rest.
    return Transfer(count, FLastError, [&](int done) {
        return ::read(FHandle, static_cast<char*>(buffer) + done,
                      static_cast<std::size_t>(count - done));
    });
}

int TFileStream::Write(const void* buffer, int count)
{
    return Transfer(count, FLastError, [&](int done) {
        return ::write(FHandle, static_cast<const char*>(buffer) + done,
                       static_cast<std::size_t>(count - done));
    });
}

Int64 TFileStream::Seek(Int64 offset, TSeekOrigin origin)
{
    const int whence = origin == soCurrent ? SEEK_CUR : origin == soEnd ? SEEK_END : SEEK_SET;
    const off_t result = ::lseek(FHandle, static_cast<off_t>(offset), whence);
    if (result < 0) {
        FLastError = errno;
        throw EStreamError(WithContext("Stream seek error", ErrorContext()));
    }
    return static_cast<Int64>(result);
}

// Asks the system directly, so unlike the base version it never moves the file position.
Int64 TFileStream::Size()
{
    struct stat info;
    if (::fstat(FHandle, &info) != 0) {
        FLastError = errno;
        throw EStreamError(WithContext("Stream size error", ErrorContext()));
    }
    return static_cast<Int64>(info.st_size);
}

void TFileStream::SetSize(Int64 value)
{
    if (value < 0 || ::ftruncate(FHandle, static_cast<off_t>(value)) != 0) {
        // A negative value never reaches ftruncate, so errno would say nothing about it; EINVAL
        // gives the message a reason.
        FLastError = value < 0 ? EINVAL : errno;
        throw EWriteError(WithContext("Stream write error", ErrorContext()));
    }
    // ftruncate leaves the file offset alone. With position 100 and a cut to 40, the next write
    // would otherwise start at 100 and leave a gap of zeros.
    if (Position() > value)
        SetPosition(value);
}

String TFileStream::ErrorContext() const
{
    String text = u'"' + FFileName + u'"';
    // Reaching the end of the file sets no error code, so such a short read adds no system reason
    // by itself.
    if (FLastError != 0)
        text += QStringLiteral(". ") + SystemMessage(FLastError);
    return text;
}

// ---------------------------------------------------------------------------------------------
// TMemoryStream

int TMemoryStream::Read(void* buffer, int count)
{
    return ReadMemory(FData.data(), Size(), FPosition, buffer, count);
}

int TMemoryStream::Write(const void* buffer, int count)
{
    // The last test keeps FPosition + count from overflowing. The 0 returned makes WriteBuffer
    // raise an error.
    if (count <= 0 || FPosition < 0 || FPosition > std::numeric_limits<Int64>::max() - count)
        return 0;
    const Int64 end = FPosition + count;
    const char* bytes = static_cast<const char*>(buffer);
    if (FPosition == Size()) {
        // Appending: grown geometrically and copied once, never zero-filled first.
        try {
            FData.insert(FData.end(), bytes, bytes + count);
        } catch (const std::exception&) {
            throw EOutOfMemory(QStringLiteral("Out of memory while expanding memory stream"));
        }
    } else {
        // Covers overwriting as well as a position past the end. With size 10, position 15 and
        // count 5 the stream grows to 20, and SetSize leaves bytes 10 to 14 zero.
        if (end > Size())
            SetSize(end);
        std::memcpy(FData.data() + FPosition, bytes, static_cast<std::size_t>(count));
    }
    FPosition = end;
    return count;
}

Int64 TMemoryStream::Seek(Int64 offset, TSeekOrigin origin)
{
    return SeekMemory(FPosition, Size(), offset, origin);
}

void TMemoryStream::SetSize(Int64 value)
{
    const Int64 old = Size();
    Resize(value);
    // The added bytes are cleared here rather than relying on Resize to do it.
    if (value > old)
        std::memset(FData.data() + old, 0, static_cast<std::size_t>(value - old));
}

// Promises nothing about the added bytes, so the caller must fill them before they are read.
void TMemoryStream::SetSizeUnfilled(Int64 value)
{
    Resize(value);
}

void TMemoryStream::Resize(Int64 value)
{
    if (value < 0)
        throw EStreamError(QStringLiteral("Invalid stream size (%1)").arg(value));
    try {
        FData.resize(static_cast<std::size_t>(value));
    } catch (const std::exception&) {
        throw EOutOfMemory(QStringLiteral("Out of memory while expanding memory stream"));
    }
    // Shrinking pulls the position back to the new end; growing leaves it alone.
    if (FPosition > value)
        FPosition = value;
}

void TMemoryStream::Reserve(Int64 value)
{
    // Changes capacity only: size and position stay, and a negative value counts as 0.
    try {
        FData.reserve(static_cast<std::size_t>(std::max<Int64>(value, 0)));
    } catch (const std::exception&) {
        throw EOutOfMemory(QStringLiteral("Out of memory while expanding memory stream"));
    }
}

void TMemoryStream::Clear()
{
    FData.clear();
    // clear alone keeps the capacity; this asks for the memory to be given back.
    FData.shrink_to_fit();
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* stream)
{
    stream->SetPosition(0);
    // Read in full first: a failed read keeps what this stream held.
    const QByteArray data = ReadStreamBytes(stream, stream->Size());
    FData.assign(data.begin(), data.end());
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const String& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

// Writes the whole contents whatever this stream's position is, starting at the target's current
// position.
void TMemoryStream::SaveToStream(TStream* stream)
{
    WriteStreamBytes(stream, FData.data(), Size());
}

void TMemoryStream::SaveToFile(const String& fileName)
{
    // fromRawData copies nothing, so FData must stay unchanged until the call returns.
    WriteFileAtomically(fileName, QByteArray::fromRawData(FData.data(), Size()));
}

// ---------------------------------------------------------------------------------------------
// TBytesReadStream

int TBytesReadStream::Read(void* buffer, int count)
{
    return ReadMemory(FBytes.constData(), Size(), FPosition, buffer, count);
}

int TBytesReadStream::Write(const void*, int)
{
    // Raises instead of returning 0, so that the message tells why nothing was written.
    throw EStreamError(QStringLiteral("Stream write error: the stream is read-only"));
}

Int64 TBytesReadStream::Seek(Int64 offset, TSeekOrigin origin)
{
    return SeekMemory(FPosition, Size(), offset, origin);
}

void TBytesReadStream::SetSize(Int64)
{
    throw EStreamError(QStringLiteral("Stream size error: the stream is read-only"));
}

// ---------------------------------------------------------------------------------------------
// TStringStream

TStringStream::TStringStream(const String& text, TTextEncoding encoding) : FEncoding(encoding)
{
    WriteString(text);
    // Reading then starts at the given text; a write straight after construction overwrites it
    // from the first byte.
    SetPosition(0);
}

// Decodes everything from the first byte and leaves the position alone.
String TStringStream::DataString()
{
    return DecodeTextAs(QByteArray(static_cast<const char*>(Memory()), Size()), FEncoding);
}

// The count is in bytes, not characters: in UTF-8 "é" takes two, so a count of 1 would split it.
String TStringStream::ReadString(int count)
{
    QByteArray bytes(std::max(count, 0), '\0');
    // Near the end fewer bytes arrive than asked for; the unused tail is cut off before decoding.
    bytes.resize(Read(bytes.data(), static_cast<int>(bytes.size())));
    return DecodeTextAs(bytes, FEncoding);
}

void TStringStream::WriteString(const String& text)
{
    const QByteArray bytes = EncodeText(text, FEncoding, false);
    WriteBuffer(bytes.constData(), static_cast<int>(bytes.size()));
}

QByteArray ReadStreamBytes(TStream* stream, Int64 count)
{
    // Each piece is 2^30 bytes, which fits the int that ReadBuffer takes; 2.5 GiB is read as 1, 1
    // and 0.5 GiB.
    constexpr Int64 piece = 1 << 30;
    // May stay uninitialized because each byte is either filled below or ReadBuffer raises and the
    // array is dropped. A negative count gives an empty array.
    QByteArray data(static_cast<qsizetype>(std::max<Int64>(count, 0)), Qt::Uninitialized);
    for (Int64 done = 0; done < count; done += piece)
        stream->ReadBuffer(data.data() + done, static_cast<int>(std::min(count - done, piece)));
    return data;
}

// A failure part way leaves the earlier pieces in the target stream.
void WriteStreamBytes(TStream* stream, const char* data, Int64 count)
{
    constexpr Int64 piece = 1 << 30;
    for (Int64 done = 0; done < count; done += piece)
        stream->WriteBuffer(data + done, static_cast<int>(std::min(count - done, piece)));
}

void WriteFileAtomically(const String& fileName, const QByteArray& data)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    // QSaveFile writes to a temporary file, and commit puts it in place of the target. After a
    // short write commit is not called, so the old file stays as it was.
    if (file.write(data) != data.size() || !file.commit())
        throw EWriteError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
}
