#pragma once

// Byte streams: the abstract TStream, files and memory.

#include "platform/rtl/Classes.h"
#include "platform/rtl/TextEncoding.h"
#include "platform/rtl/Types.h"

#include <QByteArray>

#include <utility>
#include <vector>

enum TSeekOrigin {
    soBeginning,
    soCurrent,
    soEnd
};
constexpr TSeekOrigin soFromBeginning = soBeginning;
constexpr TSeekOrigin soFromCurrent = soCurrent;
constexpr TSeekOrigin soFromEnd = soEnd;

class TStream : public TObject {
public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    // Up to count bytes; how many were read or written (0 at the end or on failure).
    virtual int Read(void* buffer, int count) = 0;
    virtual int Write(const void* buffer, int count) = 0;
    // The new position.
    virtual Int64 Seek(Int64 offset, TSeekOrigin origin) = 0;

    Int64 Position() { return Seek(0, soCurrent); }
    void SetPosition(Int64 value) { Seek(value, soBeginning); }
    virtual Int64 Size();
    virtual void SetSize(Int64 value) = 0;

    // Exactly count bytes or EReadError / EWriteError.
    void ReadBuffer(void* buffer, int count);
    void WriteBuffer(const void* buffer, int count);
    // count bytes from source's position; 0 copies all of source from its beginning. The number
    // of bytes copied.
    Int64 CopyFrom(TStream* source, Int64 count);

protected:
    // What an error message names besides the operation: the file and the system's reason.
    virtual String ErrorContext() const { return String(); }
};

// Open modes: one access mode, optionally or-ed with a share mode (accepted and ignored: other
// processes are never locked out). fmCreate creates the file or empties an existing one.
constexpr Word fmOpenRead = 0x0000;
constexpr Word fmOpenWrite = 0x0001;
constexpr Word fmOpenReadWrite = 0x0002;
constexpr Word fmShareCompat = 0x0000;
constexpr Word fmShareExclusive = 0x0010;
constexpr Word fmShareDenyWrite = 0x0020;
constexpr Word fmShareDenyRead = 0x0030;
constexpr Word fmShareDenyNone = 0x0040;
constexpr Word fmCreate = 0xFF00;

class TFileStream : public TStream {
public:
    // EFOpenError / EFCreateError naming the file and the system's reason.
    TFileStream(const String& fileName, Word mode);
    ~TFileStream() override;

    const String& FileName() const { return FFileName; }
    int Handle() const { return FHandle; }

    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    Int64 Seek(Int64 offset, TSeekOrigin origin) override;
    Int64 Size() override;
    void SetSize(Int64 value) override;

protected:
    String ErrorContext() const override;

private:
    String FFileName;
    int FHandle = -1;
    int FLastError = 0;
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;

    void* Memory() { return FData.data(); }
    const void* Memory() const { return FData.data(); }

    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    Int64 Seek(Int64 offset, TSeekOrigin origin) override;
    Int64 Size() override { return static_cast<Int64>(FData.size()); }
    // New bytes are zeros.
    void SetSize(Int64 value) override;
    // The same leaving new bytes as they come, for a writer that fills them at once.
    void SetSizeUnfilled(Int64 value);
    // Room for that many bytes, so appending up to there never moves the data.
    void Reserve(Int64 value);
    Int64 Capacity() const { return static_cast<Int64>(FData.capacity()); }
    void Clear();

    // The whole of stream, from its beginning.
    void LoadFromStream(TStream* stream);
    void LoadFromFile(const String& fileName);
    void SaveToStream(TStream* stream);
    // Written beside and renamed over the old file, so a failure leaves the old file whole.
    void SaveToFile(const String& fileName);

private:
    // Growing fills nothing by itself: SetSize zeros what it adds, writes copy over it.
    template <class T> struct TUnfilled : std::allocator<T> {
        using std::allocator<T>::allocator;
        template <class U> void construct(U* AAt) noexcept { ::new (static_cast<void*>(AAt)) U; }
        template <class U, class... A> void construct(U* AAt, A&&... AArgs)
        {
            ::new (static_cast<void*>(AAt)) U(std::forward<A>(AArgs)...);
        }
    };
    void Resize(Int64 value);

    std::vector<char, TUnfilled<char>> FData;
    Int64 FPosition = 0;
};

// A read-only stream over bytes it shares (no copy is made); writing or sizing raises.
class TBytesReadStream : public TStream {
public:
    explicit TBytesReadStream(QByteArray bytes) : FBytes(std::move(bytes)) {}
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    Int64 Seek(Int64 offset, TSeekOrigin origin) override;
    Int64 Size() override { return FBytes.size(); }
    void SetSize(Int64 value) override;

private:
    QByteArray FBytes;
    Int64 FPosition = 0;
};

// A memory stream over the bytes of a text in one encoding (no byte order mark).
class TStringStream : public TMemoryStream {
public:
    explicit TStringStream(const String& text = String(),
                           TTextEncoding encoding = TTextEncoding::Utf8);

    TTextEncoding Encoding() const { return FEncoding; }
    // All the bytes as text.
    String DataString();
    // count bytes (not characters) from the position, as text.
    String ReadString(int count);
    void WriteString(const String& text);

private:
    TTextEncoding FEncoding;
};

// Exactly count bytes from the stream's position, in pieces a single Read can take.
QByteArray ReadStreamBytes(TStream* stream, Int64 count);
void WriteStreamBytes(TStream* stream, const char* data, Int64 count);

// Writes data to fileName through a temporary file renamed over the old one. EFCreateError or
// EWriteError naming the file.
void WriteFileAtomically(const String& fileName, const QByteArray& data);
