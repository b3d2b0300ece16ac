/*
 * Holds the whole content of a file in a memory stream. Opening fills the stream from a plain file
 * or from the first entry of a zip archive and settles the encoding by a byte-order mark or a code
 * page; lines are then decoded one by one, in blocks, or ahead of the reader by a helper that
 * works on the same memory and has to be stopped before the position is used. Writes encode text
 * into the stream, and closing cuts it at the position and saves it, unless a copy written
 * alongside can simply be committed. Failures become kf codes with the message kept, and a user
 * abort gives kfAborted.
 */
#include "files/KvnFiles.h"

#include "files/HeapPrefault.h"
#include "files/LineReadAhead.h"
#include "files/SyncBehind.h"
#include "files/ZipArchive.h"
#include "foundation/CodePage.h"
#include "foundation/FileNames.h"
#include "foundation/Paths.h"
#include "platform/rtl/Classes.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cxxabi.h>
#include <thread>
#include <typeinfo>

#if defined(__linux__)
#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#endif

EKvnFileError::EKvnFileError(int AErrorCode, const String& AMsg)
    : Exception(AMsg), FErrorCode(AErrorCode)
{}

namespace {

// Starts at 2^31 - 1 bytes. Relaxed access is enough because the number stands alone and no other
// data is published through it.
std::atomic<Int64> MaxUnpacked{0x7FFFFFFF};

// The local file header that starts an archive with an entry; an archive without entries begins
// with another signature and does not match.
constexpr char ZipSignature[] = {'P', 'K', 3, 4};

} // namespace

Int64 MaxUnpackedSize()
{
    return MaxUnpacked.load(std::memory_order_relaxed);
}

void SetMaxUnpackedSize(Int64 ABytes)
{
    // A negative limit is stored as 0.
    MaxUnpacked.store(std::max<Int64>(ABytes, 0), std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------------------------
// TKvnEncoding

TKvnEncoding TKvnEncoding::UTF8()
{
    // The last argument makes the encoding a shared one, for which Preamble() gives a mark;
    // FromCodePage() passes false for the same code page and so gets none.
    return TKvnEncoding(TForm::Utf8, 65001, true);
}

TKvnEncoding TKvnEncoding::Unicode()
{
    return TKvnEncoding(TForm::Utf16LE, 1200, true);
}

TKvnEncoding TKvnEncoding::BigEndianUnicode()
{
    return TKvnEncoding(TForm::Utf16BE, 1201, true);
}

TKvnEncoding TKvnEncoding::Default()
{
    // Page 0 stands for the program's code page, which CodePage() looks up at each call, so a
    // later change of it is followed.
    return TKvnEncoding(TForm::CodePage, 0, true);
}

TKvnEncoding TKvnEncoding::FromCodePage(int ACodePage)
{
    // The three Unicode pages get their own form, since BindReader(), Decode() and Encode() choose
    // by form. Any other number is accepted unchecked, so callers test it with
    // IsCodePageSupported() first.
    switch (ACodePage) {
    case 65001:
        return TKvnEncoding(TForm::Utf8, ACodePage, false);
    case 1200:
        return TKvnEncoding(TForm::Utf16LE, ACodePage, false);
    case 1201:
        return TKvnEncoding(TForm::Utf16BE, ACodePage, false);
    default:
        return TKvnEncoding(TForm::CodePage, ACodePage, false);
    }
}

int TKvnEncoding::CodePage() const
{
    return FForm == TForm::CodePage && FCodePage == 0 ? ProgramCodePage() : FCodePage;
}

bool TKvnEncoding::IsAnsi() const
{
    // 65000 is UTF-7, a Unicode encoding in 7-bit bytes, and so it does not count as ANSI although
    // it is converted as a code page.
    return FForm == TForm::CodePage && FCodePage != 65000;
}

QByteArray TKvnEncoding::Preamble() const
{
    // An encoding made by FromCodePage() has no mark, not even for 65001, 1200 or 1201; WriteBOM()
    // then writes nothing and the text starts at offset 0.
    if (!FShared)
        return QByteArray();
    switch (FForm) {
    case TForm::Utf8:
        return QByteArrayLiteral("\xEF\xBB\xBF");
    case TForm::Utf16LE:
        return QByteArrayLiteral("\xFF\xFE");
    case TForm::Utf16BE:
        return QByteArrayLiteral("\xFE\xFF");
    default:
        return QByteArray();
    }
}

String TKvnEncoding::Decode(const char* AData, qsizetype ALength) const
{
    // An empty stream has no memory at all.
    if (ALength <= 0)
        return String();
    switch (FForm) {
    case TForm::Utf8: {
        // QString::fromUtf8 drops a leading U+FEFF; inside the content it is a character (only
        // the file's first mark is one).
        String marks;
        // Each leading mark is counted off and put back as a character: EF BB BF EF BB BF 41 gives
        // U+FEFF, U+FEFF, 'A'.
        while (ALength >= 3 && std::memcmp(AData, "\xEF\xBB\xBF", 3) == 0) {
            marks += QChar(0xFEFF);
            AData += 3;
            ALength -= 3;
        }
        return marks.isEmpty() ? QString::fromUtf8(AData, ALength)
                               : marks + QString::fromUtf8(AData, ALength);
    }
    case TForm::Utf16LE:
    case TForm::Utf16BE: {
        // The bytes need not be aligned for 16-bit units: copy them into place.
        const qsizetype units = ALength / 2;
        // An odd last byte is dropped: 5 bytes give 2 units. The string may start uninitialized
        // because the copy below fills every unit.
        String text(units, Qt::Uninitialized);
        if (FForm == TForm::Utf16LE)
            qFromLittleEndian<char16_t>(AData, units, text.data());
        else
            qFromBigEndian<char16_t>(AData, units, text.data());
        return text;
    }
    default:
        return CodePageToString(QByteArray::fromRawData(AData, ALength), FCodePage);
    }
}

QByteArray TKvnEncoding::Encode(const String& AText) const
{
    if (AText.isEmpty())
        return QByteArray();
    switch (FForm) {
    case TForm::Utf8:
        return AText.toUtf8();
    case TForm::Utf16LE:
    case TForm::Utf16BE: {
        // Each UTF-16 unit becomes two bytes as it stands, so broken surrogates survive here,
        // unlike in UTF-8.
        QByteArray bytes(AText.size() * 2, Qt::Uninitialized);
        if (FForm == TForm::Utf16LE)
            qToLittleEndian<char16_t>(AText.constData(), AText.size(), bytes.data());
        else
            qToBigEndian<char16_t>(AText.constData(), AText.size(), bytes.data());
        return bytes;
    }
    default:
        return StringToCodePage(AText, FCodePage);
    }
}

// Writes UTF-8 straight into the caller's array, so that an array kept between calls can reuse its
// memory. The other forms replace AOut with the result of Encode().
void TKvnEncoding::EncodeInto(QByteArray& AOut, const String& AText) const
{
    if (FForm != TForm::Utf8) {
        AOut = Encode(AText);
        return;
    }
    // As QString::toUtf8 encodes: a broken surrogate becomes '?'.
    const qsizetype length = AText.size();
    // Three bytes for each unit is the worst case: a unit from U+0800 up takes 3, and a surrogate
    // pair takes 4 for its two units. The resize at the end cuts off what was not needed.
    AOut.resize(length * 3);
    auto* out = reinterpret_cast<uchar*>(AOut.data());
    const char16_t* in = reinterpret_cast<const char16_t*>(AText.constData());
    for (qsizetype i = 0; i < length; ++i) {
        const char32_t unit = in[i];
        if (unit < 0x80) {
            *out++ = uchar(unit);
        } else if (unit < 0x800) {
            *out++ = uchar(0xC0 | (unit >> 6));
            *out++ = uchar(0x80 | (unit & 0x3F));
        } else if (unit < 0xD800 || unit > 0xDFFF) {
            *out++ = uchar(0xE0 | (unit >> 12));
            *out++ = uchar(0x80 | ((unit >> 6) & 0x3F));
            *out++ = uchar(0x80 | (unit & 0x3F));
        } else if (unit < 0xDC00 && i + 1 < length && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The ++i takes the
            // low half, which the loop would otherwise meet again as a broken surrogate.
            const char32_t code = 0x10000 + ((unit - 0xD800) << 10) + (in[++i] - 0xDC00);
            *out++ = uchar(0xF0 | (code >> 18));
            *out++ = uchar(0x80 | ((code >> 12) & 0x3F));
            *out++ = uchar(0x80 | ((code >> 6) & 0x3F));
            *out++ = uchar(0x80 | (code & 0x3F));
        } else {
            *out++ = '?';
        }
    }
    AOut.resize(reinterpret_cast<char*>(out) - AOut.data());
}

// ---------------------------------------------------------------------------------------------
// TkvnCustomFile

TkvnCustomFile::TkvnCustomFile() : FCodePage(ProgramCodePage()) {}

TkvnCustomFile::~TkvnCustomFile()
{
    // The read-ahead works on the stream's memory, so it has to end before the members are
    // destroyed.
    StopReadAhead();
}

namespace {

String ClassNameOf(const std::exception& E)
{
    const char* mangled = typeid(E).name();
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it. When it fails, the
    // raw type name is used instead.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : mangled);
}

String MessageOf(const std::exception& E)
{
    // The program's own exceptions carry their text as a String; only for others are the bytes of
    // what() decoded, in the local 8-bit encoding.
    if (const auto* e = dynamic_cast<const Exception*>(&E))
        return e->Message();
    return QString::fromLocal8Bit(E.what());
}

// Reports by a throw. Out of DetectEncoding() it ends as kfOpenError in a plain open and as
// kfUnzipError in a zipped one.
void CheckCodePage(int ACodePage)
{
    if (!IsCodePageSupported(ACodePage))
        throw EConvertError(QStringLiteral("Code page %1 is not supported").arg(ACodePage));
}

// The free bytes of the file system that holds AFileName's folder; -1 when that cannot be told.
Int64 FreeBytesAt(const String& AFileName)
{
    // Asks for the folder and not the file, because the file to be saved need not exist yet.
    QStorageInfo storage(QFileInfo(ResolveFileName(AFileName)).absolutePath());
    return storage.isValid() && storage.isReady() ? storage.bytesAvailable() : -1;
}

// Reads the whole file straight into the stream's memory.
void LoadFileInto(const String& AFileName, TMemoryStream& AStream)
{
    TFileStream file(AFileName, fmOpenRead | fmShareDenyWrite);
    const Int64 size = file.Size();
    // Read straight into the stream, sized without zeros: its memory is written only once.
    AStream.Clear();
    // From here until the loop has ended the stream's bytes are undefined; a read that throws
    // leaves them so, and the caller must not use the content.
    AStream.SetSizeUnfilled(size);
    char* const memory = static_cast<char*>(AStream.Memory());
    // The read's copy into fresh memory otherwise takes a fault for each page.
    const TRangePrefault mapped(memory, std::size_t(size), std::size_t(size));
    // The count of one read is an int, so large files go in pieces of 1 GiB: 2.5 GiB takes three
    // reads of 1, 1 and 0.5 GiB. An empty file makes no read.
    constexpr Int64 Piece = 1 << 30;
    for (Int64 done = 0; done < size;) {
        const int count = static_cast<int>(std::min(size - done, Piece));
        file.ReadBuffer(memory + done, count);
        done += count;
    }
    AStream.SetPosition(0);
}

// Tests only the ALength bytes that are there. ABomSize is 0 without a mark, so callers can skip
// that many bytes in either case: FF FE 41 00 gives little-endian UTF-16 and 2.
std::optional<TKvnEncoding> EncodingOfMark(const unsigned char* AHead, qsizetype ALength,
                                           int& ABomSize)
{
    ABomSize = 0;
    if (ALength >= 2 && AHead[0] == 0xFF && AHead[1] == 0xFE) {
        ABomSize = 2;
        return TKvnEncoding::Unicode();
    }
    if (ALength >= 2 && AHead[0] == 0xFE && AHead[1] == 0xFF) {
        ABomSize = 2;
        return TKvnEncoding::BigEndianUnicode();
    }
    if (ALength >= 3 && AHead[0] == 0xEF && AHead[1] == 0xBB && AHead[2] == 0xBF) {
        ABomSize = 3;
        return TKvnEncoding::UTF8();
    }
    return std::nullopt;
}

} // namespace

void TkvnCustomFile::SetError(const std::exception& E)
{
    // Message and class name are copied out as text because the exception is gone once the catch
    // block ends.
    SetError(MessageOf(E), ClassNameOf(E));
}

void TkvnCustomFile::SetError(const String& AMsg, const String& AClass)
{
    fErrorMsg = AMsg;
    fErrorClass = AClass;
}

// Prepares the stream for new content. The remembered line ends and the write-through copy belong
// to the old content and are given up; the stream itself is reused with its old bytes, so the
// caller has to clear or size it.
TMemoryStream& TkvnCustomFile::EnsureStream()
{
    ForgetLineEnds();
    DropWriteThrough();
    if (!FStream)
        FStream = std::make_unique<TMemoryStream>();
    return *FStream;
}

Int64 TkvnCustomFile::Size()
{
    // The stream outlives CloseFile(), so its existence alone does not mean that a file is open.
    return FStream && fIsOpen ? FStream->Size() : -1;
}

Int64 TkvnCustomFile::Position()
{
    // Stopping writes the position reached back into the stream, so it has to come before the
    // position is read.
    StopReadAhead();
    return FStream ? FStream->Position() : -1;
}

void TkvnCustomFile::SetPosition(Int64 AValue)
{
    StopReadAhead();
    if (!FStream)
        return;
    // The write-through copy takes bytes only in sequence, so a real move ends it, while setting
    // the position already held keeps it.
    if (AValue != FStream->Position())
        DropWriteThrough();
    FStream->SetPosition(AValue);
}

bool TkvnCustomFile::IsReadingASCII() const
{
    // True for any code page except 65000, not just for 7-bit text; false while no encoding is
    // set.
    return fEncoding && fEncoding->IsAnsi();
}

String IoErrorText(int AErrorNo, const String& AFileName)
{
    return QStringLiteral("IOError (%1) on file access to %2").arg(AErrorNo).arg(AFileName);
}

void TkvnCustomFile::CheckIOError(int AioError)
{
    // For callers that prefer exceptions to codes: every code but kfOK is thrown, with the current
    // file name in the text.
    if (AioError != kfOK)
        throw EKvnFileError(AioError, IoErrorText(AioError, fFileName));
}

void TkvnCustomFile::SetEncoding(std::optional<TKvnEncoding> AEncoding, bool AOwn)
{
    fEncoding = AEncoding;
    // Without an encoding there is nothing to own, so the flag is cleared whatever AOwn says.
    FOwnEncoding = AEncoding && AOwn;
}

// Has to follow each change of fEncoding, since the readers differ in unit size: two bytes for
// UTF-16, else one. UTF-8 made by FromCodePage() gets the ANSI reader, which yields the same text
// because ReadLine() decodes with fEncoding.
void TkvnCustomFile::BindReader()
{
    if (fEncoding && fEncoding->IsUTF16())
        FReadLN = &TkvnCustomFile::ReadLnUnicode;
    else if (fEncoding && fEncoding->IsShared() && fEncoding->IsUTF8())
        FReadLN = &TkvnCustomFile::ReadLnUTF8;
    else
        FReadLN = &TkvnCustomFile::ReadLnAnsi;
}

// A mark decides alone and nobody is asked. Without one the default encoding is set first, then
// the callback may change FCodePage or cancel, and last a page other than 0 and the program's
// takes over: with program page 1252 and FCodePage 1250 the file is read as 1250. The stream is
// left behind the mark.
int TkvnCustomFile::DetectEncoding()
{
    SetEncoding(std::nullopt, false);
    fBomSize = 0;
    if (!FStream)
        return kfOK;
    unsigned char head[4] = {0, 0, 0, 0};
    FStream->SetPosition(0);
    // A short file gives fewer bytes than asked for, and got keeps the mark test from taking the
    // zeros for content.
    const int got = FStream->Read(head, sizeof head);
    std::optional<TKvnEncoding> marked = EncodingOfMark(head, got, fBomSize);
    FStream->SetPosition(fBomSize);
    if (marked) {
        SetEncoding(marked, false);
        BindReader();
        return kfOK;
    }
    SetEncoding(TKvnEncoding::Default(), false);
    BindReader();
    int result = kfOK;
    if (fOnGetCodepage) {
        bool cancel = false;
        fOnGetCodepage(this, FCodePage, cancel);
        // The callback gets this object and may have read from it, so the position is put back
        // behind the mark.
        FStream->SetPosition(fBomSize);
        if (cancel)
            result = kfAborted;
    }
    if (FCodePage != 0 && FCodePage != ProgramCodePage()) {
        // Tested before the switch: an unsupported page throws while the default encoding is still
        // in place.
        CheckCodePage(FCodePage);
        SetEncoding(TKvnEncoding::FromCodePage(FCodePage), true);
        BindReader();
    }
    return result;
}

int TkvnCustomFile::OpenFile(const String& AFilename)
{
    StopReadAhead();
    if (FUserAbort)
        return kfAborted;
    // Opening the open file again rewinds it; another file is loaded in its place.
    const bool same = fIsOpen && FStream && AFilename == fFileName;
    // Set after the comparison above, which needs the old name, and before the load, so that error
    // texts name the new file.
    fFileName = AFilename;
    fISDirty = false;
    if (same) {
        FStream->SetPosition(fBomSize);
        return kfOK;
    }
    try {
        TMemoryStream& stream = EnsureStream();
        stream.Clear();
        // The callback may supply the content from elsewhere. When it answers false, anything it
        // left in the stream is cleared below and the file is read from disk.
        bool loaded = FOnCachedLoadFromFile && FOnCachedLoadFromFile(&stream, AFilename);
        if (!loaded) {
            stream.Clear();
            LoadFileInto(ResolveFileName(AFilename), stream);
        }
        stream.SetPosition(0);
        // Set before the encoding is detected, because the code page callback may want to look at
        // the content, and asString() and NextLine() give nothing while this is false.
        fIsOpen = true;
        return DetectEncoding();
    } catch (const std::exception& e) {
        SetError(e);
        return kfOpenError;
    }
}

// Prepares the content in memory only; the disk is first touched by SetWriteThrough() or by the
// close.
int TkvnCustomFile::CreateFile(const String& AFilename, std::optional<TKvnEncoding> AEncoding)
{
    if (FUserAbort)
        return kfAborted;
    try {
        fFileName = AFilename;
        TMemoryStream& stream = EnsureStream();
        stream.SetPosition(0);
        // The stream starts at the buffer size, so its size says nothing about the text: with a
        // buffer of 4096 and 10 bytes written it stays 4096 until Flush() cuts it to 10.
        stream.SetSize(std::max(fbufsize, 0));
        SetEncoding(AEncoding, AEncoding && !AEncoding->IsShared());
        WriteBOM();
        fIsOpen = true;
        fISDirty = true;
        return kfOK;
    } catch (const std::exception& e) {
        SetError(e);
        return kfCreateError;
    }
}

// 1200 and 65002 select the shared encodings, whose files start with a mark. Other pages, 65001
// among them, go through FromCodePage() and start without one.
int TkvnCustomFile::CreateFile(const String& AFilename, int ACodepage)
{
    if (ACodepage == 1200)
        return CreateFile(AFilename, TKvnEncoding::Unicode());
    if (ACodepage == 65002)
        return CreateFile(AFilename, TKvnEncoding::UTF8());
    if (!IsCodePageSupported(ACodepage)) {
        SetError(QStringLiteral("Code page %1 is not supported").arg(ACodepage),
                 QStringLiteral("EConvertError"));
        // An abort outranks the unsupported page, as it outranks other failures in the overload
        // above.
        return FUserAbort ? kfAborted : kfCreateError;
    }
    return CreateFile(AFilename, TKvnEncoding::FromCodePage(ACodepage));
}

// Without an encoding the file becomes UTF-8 with a mark. The position ends behind the mark, where
// the text has to start, and fBomSize keeps the length for every later rewind.
void TkvnCustomFile::WriteBOM()
{
    if (!fEncoding)
        SetEncoding(TKvnEncoding::UTF8(), false);
    const QByteArray mark = fEncoding->Preamble();
    FStream->SetPosition(0);
    FStream->WriteBuffer(mark.constData(), static_cast<int>(mark.size()));
    fBomSize = static_cast<int>(mark.size());
    BindReader();
}

Int64 TkvnCustomFile::PutBytes(const QByteArray& ABytes, Int64 APosition, Int64 ASize)
{
    // The stream grows as it did by a zeroed resize and a copy, by the buffer size at least and
    // with zeros where the text does not reach; what the text covers is not filled twice.
    const Int64 length = ABytes.size();
    // With size 100, position 90, 20 bytes to write and a buffer of 4096, only 10 bytes are left,
    // so the stream grows to max(100 + 4096, 110) = 4196. With a buffer size of 0 it grows to
    // exactly 110, and text that fits changes nothing.
    Int64 after = ASize;
    if (ASize - APosition < length)
        after = fbufsize != 0
                    ? std::max(ASize + std::max<Int64>(fbufsize, length), APosition + length)
                    : APosition + length;
    FStream->SetSizeUnfilled(after);
    // Fetched only after the resize, which may move the memory.
    char* memory = static_cast<char*>(FStream->Memory());
    std::memcpy(memory + APosition, ABytes.constData(), std::size_t(length));
    // A position behind the old end leaves a gap that nothing else fills.
    if (APosition > ASize)
        std::memset(memory + ASize, 0, std::size_t(APosition - ASize));
    // In the example above the text ends at 110, so bytes 110 to 4195 are zeroed. Text written
    // inside the old content leaves the bytes behind it as they are.
    const Int64 filled = std::max(ASize, APosition + length);
    if (after > filled)
        std::memset(memory + filled, 0, std::size_t(after - filled));
    FStream->SetPosition(APosition + length);
    return length;
}

int TkvnCustomFile::WriteStr(const String& AStr)
{
    ForgetLineEnds();
    if (FUserAbort)
        return kfAborted;
    // Tested before the open state, so writing nothing succeeds even on a closed file.
    if (AStr.isEmpty())
        return kfOK;
    if (!FStream || !fIsOpen)
        return kfNotOpen;
    QByteArray bytes;
    // The text is encoded before the stream is touched, so a failed conversion leaves the content
    // unchanged.
    try {
        bytes = fEncoding ? fEncoding->Encode(AStr) : TKvnEncoding::UTF8().Encode(AStr);
    } catch (const std::exception& e) {
        SetError(e);
        return kfWriteError;
    }
    return WriteBytes(bytes);
}

TKvnEncoding TkvnCustomFile::EncodingOfWrites() const
{
    // The same choice as in WriteStr(), so that bytes a caller encodes with it and passes to
    // WriteBytes() match text written as strings.
    return fEncoding ? *fEncoding : TKvnEncoding::UTF8();
}

int TkvnCustomFile::WriteBytes(const QByteArray& ABytes)
{
    ForgetLineEnds();
    if (FUserAbort)
        return kfAborted;
    if (ABytes.isEmpty())
        return kfOK;
    if (!FStream || !fIsOpen)
        return kfNotOpen;
    try {
        // Both are taken before PutBytes() changes them; the old position is the offset at which
        // the copy on disk has to continue.
        const Int64 size = FStream->Size();
        const Int64 position = FStream->Position();
        const Int64 length = PutBytes(ABytes, position, size);
        fISDirty = true;
        // A copy that fails is only dropped: the bytes are in the stream, so the write still
        // succeeds and the close saves them.
        if (FThrough)
            WriteThrough(position, length);
        return kfOK;
    } catch (const std::exception& e) {
        SetError(e);
        return kfWriteError;
    }
}

int TkvnCustomFile::WriteLn(const String& AStr)
{
    // The line end is added before the test for empty text, so an empty string writes an empty
    // line.
    return WriteStr(AStr + QStringLiteral("\r\n"));
}

// Writes nothing to disk: it cuts the stream at the position, which drops the reserve that
// PutBytes() and CreateFile() add. The position therefore has to stand at the end of the text, as
// anything behind it is lost.
int TkvnCustomFile::Flush()
{
    if (FUserAbort)
        return kfAborted;
    if (!FStream)
        return kfNotOpen;
    try {
        FStream->SetSize(FStream->Position());
        return kfOK;
    } catch (const std::exception& e) {
        SetError(e);
        return kfFlushError;
    }
}

void TkvnCustomFile::SetWriteThrough(bool AOn)
{
    // A copy already running is dropped in any case, so a call with false just ends it.
    DropWriteThrough();
    if (!AOn || !FStream || !fIsOpen)
        return;
    const String target = ResolveFileName(fFileName);
    // The save file writes to a temporary file, and the target keeps its old content until
    // SavePlain() commits.
    auto file = std::make_unique<QSaveFile>(target);
    // Without the copy the close writes everything, and meets whatever failed here again.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    FThrough = std::move(file);
    // Kept because the close commits the copy only if the file still resolves to this name.
    FThroughName = target;
    FThroughAt = 0;
    FSyncsBehind = 0;
    if (FThrough->handle() >= 0)
        FSyncBehind = std::make_unique<TSyncBehind>(FThrough->handle());
    // Brings the copy up to what has been written so far; from then on each write has only to add
    // its own bytes.
    WriteThrough(0, FStream->Position());
}

void TkvnCustomFile::ReserveContent(Int64 ABytes)
{
    if (!FStream || ABytes <= FStream->Capacity())
        return;
    FStream->Reserve(ABytes);
#if defined(__linux__)
    // Tens of megabytes touched once: in large pages their first touch and their freeing take a
    // step each 2 MiB instead of each 4 KiB.
    constexpr std::uintptr_t Large = 2 << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(FStream->Memory());
    // Only whole large pages inside the range can be used, so the start is rounded up and the end
    // down: 10 MiB from address 3 MiB gives 4 MiB to 12 MiB. A range without a whole page leaves
    // to at or below from and is skipped.
    const std::uintptr_t from = (start + Large - 1) & ~(Large - 1);
    const std::uintptr_t to = (start + std::uintptr_t(ABytes)) & ~(Large - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

// Ends the syncing and tells whether it worked, which is true when none was running. The count has
// to be read before the object is released.
bool TkvnCustomFile::FinishSyncBehind()
{
    if (!FSyncBehind)
        return true;
    const bool synced = FSyncBehind->Finish();
    FSyncsBehind = FSyncBehind->Syncs();
    FSyncBehind.reset();
    return synced;
}

void TkvnCustomFile::DropWriteThrough()
{
    // The sync thread uses the file's handle, which goes with the save file.
    FinishSyncBehind();
    // An uncommitted save file removes its temporary file.
    FThrough.reset();
    FThroughAt = 0;
}

void TkvnCustomFile::WriteThrough(Int64 AAt, Int64 ALength)
{
    // The copy only grows at its end: after bytes 0 to 99 it takes nothing but a write at 100.
    // Anything else would make it differ from the stream, so it is dropped and the close writes
    // the whole content.
    if (AAt != FThroughAt || AAt + ALength > FStream->Size()) {
        DropWriteThrough();
        return;
    }
    const char* bytes = static_cast<const char*>(FStream->Memory()) + AAt;
    // A short write leaves the copy incomplete, and it cannot be continued from there.
    if (ALength > 0 && FThrough->write(bytes, ALength) != ALength) {
        DropWriteThrough();
        return;
    }
#if defined(__linux__)
    // The disk takes the bytes while the next ones are made, so that the commit's sync waits
    // for the last of them only; a hint, whose failure changes nothing.
    if (ALength > 0 && FThrough->handle() >= 0)
        sync_file_range(FThrough->handle(), AAt, ALength, SYNC_FILE_RANGE_WRITE);
#endif
    FThroughAt += ALength;
    // Told only after the write, so that the count never runs ahead of the bytes in the file.
    if (FSyncBehind)
        FSyncBehind->Written(FThroughAt);
}

int TkvnCustomFile::SavePlain()
{
    const Int64 size = FStream->Size();
    if (FThrough) {
        // Taken out of the member so that it ends with this block whatever happens; uncommitted,
        // it removes its temporary file.
        const std::unique_ptr<QSaveFile> through = std::move(FThrough);
        // The copy can stand for the content only if it has every byte of the flushed stream and
        // the file has not been renamed since the copy began.
        const bool whole = FThroughAt == size && FThroughName == ResolveFileName(fFileName);
        FThroughAt = 0;
        // A write-back that failed behind the writes is written anew below, in a file of its own.
        const bool synced = FinishSyncBehind();
        // If any of the three fails, the whole content is written below from memory, which is
        // still complete.
        if (whole && synced && through->commit()) {
            fISDirty = false;
            return kfOK;
        }
    }
    try {
        WriteFileAtomically(ResolveFileName(fFileName),
                            QByteArray::fromRawData(static_cast<const char*>(FStream->Memory()),
                                                    static_cast<qsizetype>(size)));
        fISDirty = false;
        return kfOK;
    } catch (const std::exception& e) {
        // Measured only after a failure, to give a clearer message: with 10 MB free and 50 MB to
        // save the lack of space is reported, while an unknown amount (-1) keeps the original
        // error.
        const Int64 free = FreeBytesAt(fFileName);
        if (free >= 0 && free < size)
            SetError(QStringLiteral("Not enough space available on drive, to complete operation."),
                     QStringLiteral(" "));
        else
            SetError(e);
        return kfSaveError;
    }
}

int TkvnCustomFile::CloseFile()
{
    StopReadAhead();
    if (FUserAbort)
        return kfAborted;
    if (!fIsOpen || !fISDirty)
        return kfOK;
    // Has to come before the save, or the zeros of the reserve would be saved behind the text. A
    // failure here or in the save leaves the file open and dirty, so the close can be repeated.
    if (const int flushed = Flush(); flushed != kfOK)
        return flushed;
    const int saved = SavePlain();
    if (saved == kfOK)
        fIsOpen = false;
    return saved;
}

bool TkvnCustomFile::Eof()
{
    StopReadAhead();
    // Goes by the stream's position, which NextLine() moves by whole blocks; it can be at the end
    // while decoded lines still wait in FBlock.
    return !FStream || FStream->Position() >= FStream->Size();
}

bool TkvnCustomFile::Bof()
{
    StopReadAhead();
    // The start is the place behind the mark, not offset 0.
    return !FStream || FStream->Position() == fBomSize;
}

int TkvnCustomFile::GotoStartOfFile()
{
    StopReadAhead();
    if (FUserAbort)
        return kfAborted;
    if (!FStream || !fIsOpen)
        return kfNotOpen;
    // The rest of the decoded block belongs to the old position; if it stayed, NextLine() would
    // deliver it before the first line of the file.
    FBlock.clear();
    FBlockPos = 0;
    DropWriteThrough();
    FStream->SetPosition(fBomSize);
    return kfOK;
}

namespace {

constexpr Int64 LineBlockBytes = 1 << 20;

} // namespace

const TKvnEncoding& TkvnCustomFile::ReadEncoding() const
{
    // Static, because the method returns a reference that has to outlive the call.
    static const TKvnEncoding ansi = TKvnEncoding::Default();
    return fEncoding ? *fEncoding : ansi;
}

// Decodes the next block of whole lines: about 1 MiB, cut behind a run of line-end characters
// so that no CR LF or LF CR pair is split (a longer line makes a longer block).
bool TkvnCustomFile::RefillBlock()
{
    FBlock.clear();
    FBlockPos = 0;
    if (FUserAbort || !FStream || !fIsOpen)
        return false;
    const char* base = static_cast<const char*>(FStream->Memory());
    const Int64 size = FStream->Size();
    const Int64 start = std::min(FStream->Position(), size);
    if (start >= size)
        return false;
    const TKvnEncoding& encoding = ReadEncoding();
    const int unit = encoding.IsUTF16() ? 2 : 1;
    // Only whole units are decoded: with 7 bytes of UTF-16 left, last is start + 6.
    const Int64 last = start + (size - start) / unit * unit;
    const Int64 cut = LineBlockEnd(base, start, last, unit, encoding.IsBigEndian(), LineBlockBytes);
    FBlock = encoding.Decode(base + start, cut - start);
    // Once all whole units are taken the position goes to the true end, past an odd last byte, so
    // that the next call finds nothing left.
    FStream->SetPosition(cut >= last ? size : cut);
    return !FBlock.isEmpty();
}

// ALine is a view, not a copy. Without a read-ahead it points into FBlock, so it holds only until
// the block is refilled or cleared.
bool TkvnCustomFile::NextLine(QStringView& ALine)
{
    if (FReadAhead) {
        // An abort ends the reading as without: after the lines of the block in hand.
        if (!FUserAbort)
            return FReadAhead->Next(ALine, nullptr);
        StopReadAhead();
    }
    if (FBlockPos >= FBlock.size() && !RefillBlock())
        return false;
    const char16_t* text = reinterpret_cast<const char16_t*>(FBlock.constData());
    const qsizetype size = FBlock.size();
    const qsizetype q = FindLineEnd(text, FBlockPos, size);
    ALine = QStringView(text + FBlockPos, q - FBlockPos);
    // With "ab\r\ncd" the first call gives "ab" and moves to 4; the second gives "cd" with q =
    // size = 6, and the call after that has to refill.
    FBlockPos = q < size ? SkipLineEnd(text, q, size) : q;
    return true;
}

bool TkvnCustomFile::NextLine(QStringView& ALine, TPreparedLine& APrepared)
{
    // The read-ahead sets all of APrepared.
    if (FReadAhead && !FUserAbort)
        return FReadAhead->Next(ALine, &APrepared);
    // Without a read-ahead nothing is prepared: the values of an earlier line are wiped, and only
    // Block is set once there is a line.
    APrepared = TPreparedLine();
    if (!NextLine(ALine))
        return false;
    APrepared.Block = &FBlock;
    return true;
}

namespace {

// The least number of bytes still to be read for which StartReadAhead() starts; one block at
// first.
std::atomic<Int64> ReadAheadBytes{LineBlockBytes};

} // namespace

Int64 TkvnCustomFile::ReadAheadFrom()
{
    return ReadAheadBytes.load(std::memory_order_relaxed);
}

void TkvnCustomFile::SetReadAheadFrom(Int64 ABytes)
{
    ReadAheadBytes.store(ABytes, std::memory_order_relaxed);
}

namespace {

// The processors this process may run on: a second thread on the same one would only take
// turns with the reader.
int UsableProcessors()
{
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return CPU_COUNT(&set);
#endif
    // Used where the affinity cannot be read. It may give 0 for unknown, which keeps the
    // read-ahead off just as 1 does.
    return int(std::thread::hardware_concurrency());
}

} // namespace

// False is no error, since NextLine() then decodes the blocks itself. It refuses while lines wait
// in FBlock: the stream's position is already behind them, and starting there would lose them.
bool TkvnCustomFile::StartReadAhead(std::unique_ptr<TLinePreparer> APreparer)
{
    if (FReadAhead || FUserAbort || !FStream || !fIsOpen || FBlockPos < FBlock.size() ||
        UsableProcessors() < 2)
        return false;
    const Int64 size = FStream->Size();
    const Int64 start = std::min(FStream->Position(), size);
    // The lower bound of 1 keeps an empty rest from starting a read-ahead even when the limit is
    // set to 0 or less.
    if (size - start < std::max<Int64>(ReadAheadFrom(), 1))
        return false;
    FBlock.clear();
    FBlockPos = 0;
    // Gets a bare pointer into the stream, so the stream must not be resized or freed before
    // StopReadAhead().
    FReadAhead =
        std::make_unique<TLineReadAhead>(static_cast<const char*>(FStream->Memory()), start, size,
                                         ReadEncoding(), std::move(APreparer));
    return true;
}

void TkvnCustomFile::StopReadAhead()
{
    if (!FReadAhead)
        return;
    Int64 position = 0;
    // Hands back the block in hand, the place in it and the matching stream position, so that
    // NextLine() goes on with the next line as if it had decoded the blocks itself all along.
    FReadAhead->Stop(FBlock, FBlockPos, position);
    FReadAhead.reset();
    FStream->SetPosition(position);
}

Int64 TkvnCustomFile::LastLineStart() const
{
    // -1 tells that no offset is known, which is the case when the blocks are decoded without a
    // read-ahead and after an abort.
    return FReadAhead && !FUserAbort ? FReadAhead->LastLineStart() : -1;
}

const char* TkvnCustomFile::ContentBytes() const
{
    // Starts with the byte-order mark if the file has one. The pointer is good only until the
    // stream is resized or cleared.
    return FStream ? static_cast<const char*>(FStream->Memory()) : nullptr;
}

Int64 TkvnCustomFile::ContentSize() const
{
    // Counts the mark and, before a flush, the unused reserve. Unlike Size() it ignores whether
    // the file is open and gives 0 instead of -1 without a stream.
    return FStream ? FStream->Size() : 0;
}

void TkvnCustomFile::ContinueAt(Int64 APosition, std::unique_ptr<TLinePreparer> APreparer)
{
    StopReadAhead();
    if (!FStream)
        return;
    FBlock.clear();
    FBlockPos = 0;
    // Keeps the start out of the mark and within the content: behind a 3-byte mark, 0 becomes 3.
    // The offset is not moved to a line start, so the caller has to pass one.
    FStream->SetPosition(std::clamp<Int64>(APosition, fBomSize, FStream->Size()));
    // The result can be ignored, because without a read-ahead the lines are decoded by blocks from
    // the same position.
    StartReadAhead(std::move(APreparer));
}

// Decodes everything behind the mark, wherever the reading stands, and leaves the position alone.
String TkvnCustomFile::asString()
{
    if (!fIsOpen || !FStream)
        return String();
    const TKvnEncoding encoding = fEncoding.value_or(TKvnEncoding::Default());
    const Int64 start = std::min<Int64>(fBomSize, FStream->Size());
    return encoding.Decode(static_cast<const char*>(FStream->Memory()) + start,
                           static_cast<qsizetype>(FStream->Size() - start));
}

String TkvnCustomFile::GetEncodingName() const
{
    // Code pages and encodings made by FromCodePage() have no name here, not even 65001 and 1200.
    if (!fEncoding || !fEncoding->IsShared())
        return String();
    if (fEncoding->IsUTF8())
        return QStringLiteral("UTF8");
    if (fEncoding->IsUTF16())
        return fEncoding->IsBigEndian() ? QStringLiteral("Unicode BigEndian")
                                        : QStringLiteral("Unicode");
    return String();
}

Int64 TkvnCustomFile::SizeLeftOnSaveDestination(const String& ThisFileName)
{
    // An amount that cannot be told (-1) is reported as 0, so callers cannot tell it from a full
    // disk.
    return std::max<Int64>(FreeBytesAt(ThisFileName), 0);
}

int TkvnCustomFile::ReadLnAnsi(String& AStr)
{
    return ReadLine(AStr, 1);
}

int TkvnCustomFile::ReadLnUTF8(String& AStr)
{
    // One-byte units are enough for UTF-8, because the bytes of CR and LF do not occur inside its
    // longer characters.
    return ReadLine(AStr, 1);
}

int TkvnCustomFile::ReadLnUnicode(String& AStr)
{
    return ReadLine(AStr, 2);
}

// Gives ASize when the byte does not occur. If a search from 0 found it at 50, starts from 0 to 50
// are answered from memory and 51 searches anew. AByte is not compared, so each object has to
// serve a single byte, and content changed in place at the same size has to be forgotten first.
Int64 TkvnCustomFile::TNextByte::Find(const char* ABase, Int64 ASize, Int64 AFrom, char AByte)
{
    // The byte found from an earlier start is still the next one for every start up to it.
    if (ABase == FBase && ASize == FSize && AFrom >= FFrom && AFrom <= FAt)
        return FAt;
    const void* found = std::memchr(ABase + AFrom, AByte, static_cast<std::size_t>(ASize - AFrom));
    FBase = ABase;
    FSize = ASize;
    FFrom = AFrom;
    FAt = found ? static_cast<const char*>(found) - ABase : ASize;
    return FAt;
}

// A line ends at CR or LF; a directly following LF or CR of the other kind belongs to the same
// line end, so CR LF and LF CR end one line while LF LF and CR CR end two (the empty line between
// them is kept).
int TkvnCustomFile::ReadLine(String& AStr, int AUnit)
{
    StopReadAhead();
    if (FUserAbort)
        return kfAborted;
    if (!FStream)
        return kfNotOpen;
    try {
        const char* base = static_cast<const char*>(FStream->Memory());
        const Int64 size = FStream->Size();
        // At the end of the content the result is an empty string and kfOK, just as for an empty
        // line, so callers have to ask Eof() before reading.
        const Int64 start = std::min(FStream->Position(), size);
        static const TKvnEncoding unicode = TKvnEncoding::Unicode();
        static const TKvnEncoding ansi = TKvnEncoding::Default();
        const TKvnEncoding& encoding = fEncoding ? *fEncoding : AUnit == 2 ? unicode : ansi;
        Int64 next;
        if (AUnit == 1) {
            const char* p = base + start;
            const char* end = base + size;
            // The next CR and the next LF, each found once: a file of LF lines alone would
            // otherwise be searched to its end for a CR on every line.
            const char* q = base + std::min(FNextCR.Find(base, size, start, '\r'),
                                            FNextLF.Find(base, size, start, '\n'));
            AStr = encoding.Decode(p, q - p);
            next = q - base;
            if (q < end) {
                ++next;
                // In "ab\r\n\r\ncd" the first line ends at 2 and the next starts at 4; there an
                // empty line is read and the position moves to 6. The inequality keeps "\n\n" as
                // two line ends.
                if (q + 1 < end && (q[1] == '\r' || q[1] == '\n') && q[1] != *q)
                    ++next;
            }
        } else {
            const bool big = encoding.IsBigEndian();
            // Puts each unit together from its bytes, so neither the alignment of the memory nor
            // the byte order of the machine matters.
            const auto unitAt = [&](Int64 AAt) {
                const auto* b = reinterpret_cast<const unsigned char*>(base + AAt);
                return big ? char16_t((b[0] << 8) | b[1]) : char16_t((b[1] << 8) | b[0]);
            };
            const Int64 last = start + (size - start) / 2 * 2; // a trailing odd byte is skipped
            Int64 q = start;
            while (q < last && unitAt(q) != u'\r' && unitAt(q) != u'\n')
                q += 2;
            AStr = encoding.Decode(base + start, q - start);
            next = q;
            if (q < last) {
                const char16_t first = unitAt(q);
                next += 2;
                if (next < last && (unitAt(next) == u'\r' || unitAt(next) == u'\n') &&
                    unitAt(next) != first)
                    next += 2;
            } else {
                // Goes past an odd last byte too; if the position stopped before it, Eof() would
                // never become true.
                next = size;
            }
        }
        FStream->SetPosition(next);
        return kfOK;
    } catch (const std::exception& e) {
        SetError(e);
        return kfReadError;
    }
}

// ---------------------------------------------------------------------------------------------
// TKvnFile

TKvnFile::TKvnFile() = default;

namespace {

bool IsSymExtension(const String& AFilename)
{
    return GetFileNamePart(1, AFilename).compare(QLatin1String(".sym"), Qt::CaseInsensitive) == 0;
}

} // namespace

int TKvnFile::OpenFile(const String& AFilename, bool OmmitZipCheck)
{
    StopReadAhead();
    if (FUserAbort)
        return kfAborted;
    fInZipFile = false;
    // The caller or the extension .sym can rule out an archive without a look at the file. With
    // fZipAtAnyLength a file of 4 bytes, just the signature, is enough to be tested.
    if (IsSymExtension(AFilename) || OmmitZipCheck ||
        !IsZipFile(AFilename, fZipAtAnyLength ? 4 : MinZipFileSize))
        return TkvnCustomFile::OpenFile(AFilename);
    fFileName = AFilename;
    fISDirty = false;
    // Until the archive is unpacked the new name must not stand for the old content, which a plain
    // open of that name would otherwise just rewind.
    fIsOpen = false;
    const int result = OpenZipped();
    fInZipFile = true;
    // OpenZipped() opens the file before it detects the encoding; a cancelled code page question
    // or an error closes it again here.
    fIsOpen = result == kfOK;
    return result;
}

int TKvnFile::OpenZipped()
{
    if (FUserAbort)
        return kfAborted;
    fComment.clear();
    fExtractedFileName.clear();
    try {
        TMemoryStream& stream = EnsureStream();
        stream.Clear();
        QByteArray comment;
        // The second callback lets the unpacking see an abort that comes while it runs.
        UnzipFirstEntry(ZipFileName(), stream, fExtractedFileName, comment,
                        {fProgressBar, [this] { return FUserAbort; }});
        stream.SetPosition(0);
        fIsOpen = true;
        const int result = DetectEncoding();
        // A comment with the UTF-8 mark is UTF-8 whatever the content (we write it so for UTF-16
        // content too).
        const QByteArray mark = TKvnEncoding::UTF8().Preamble();
        // The mark is cut off before decoding, as Decode() would keep it as a character. Without a
        // mark the comment follows the content: UTF-8 for a UTF-8 file, else the program's code
        // page.
        if (comment.startsWith(mark))
            fComment = TKvnEncoding::UTF8().Decode(comment.constData() + mark.size(),
                                                   comment.size() - mark.size());
        else if (fEncoding && fEncoding->IsUTF8())
            fComment = TKvnEncoding::UTF8().Decode(comment.constData(), comment.size());
        else
            fComment = CodePageToString(comment, 0);
        return result;
    } catch (const EKvnFileError& e) {
        // Has to stand before the general handler, so that errors with a code of their own keep it
        // instead of becoming kfUnzipError.
        SetError(e);
        return e.ErrorCode();
    } catch (const std::exception& e) {
        SetError(e);
        return kfUnzipError;
    }
}

namespace {

// The longest start of AText whose encoded form fits ALimit bytes, cut between characters.
QByteArray EncodeFitting(const String& AText, qsizetype ALimit,
                         const std::function<QByteArray(const String&)>& AEncode)
{
    QByteArray whole = AEncode(AText);
    if (whole.size() <= ALimit)
        return whole;
    // The encoded length grows with the number of characters taken.
    qsizetype low = 0;
    // The search keeps low fitting and high too long. Four characters of 2 bytes with a limit of
    // 5: mid 2 needs 4 bytes and fits, mid 3 needs 6 and does not, so 2 characters are kept.
    qsizetype high = AText.size();
    while (high - low > 1) {
        const qsizetype mid = low + (high - low) / 2;
        if (AEncode(AText.left(mid)).size() <= ALimit)
            low = mid;
        else
            high = mid;
    }
    // A cut inside a surrogate pair would leave its high half alone, to be encoded as a
    // replacement character.
    if (low > 0 && AText.at(low - 1).isHighSurrogate())
        --low;
    return AEncode(AText.left(low));
}

} // namespace

int TKvnFile::SaveZipped()
{
    if (FUserAbort)
        return kfAborted;
    try {
        const String zipName = ZipFileName();
        String entry = GetFileNamePart(2, fFileName);
        if (zipName.compare(fFileName, Qt::CaseInsensitive) == 0)
            entry = GetFileNamePart(0, fFileName);

        QByteArray comment;
        const bool utf = fEncoding && (fEncoding->IsUTF8() ||
                                       (fEncoding->IsUTF16() && !fEncoding->IsBigEndian()));
        if (utf) {
            const QByteArray mark = TKvnEncoding::UTF8().Preamble();
            // An archive stores the comment's length in 16 bits, so 65535 bytes is the limit; the
            // mark takes 3 of them and leaves 65532 for the text.
            comment = mark + EncodeFitting(fComment, 0xFFFF - mark.size(),
                                           [](const String& s) { return s.toUtf8(); });
        } else {
            comment = EncodeFitting(fComment, 0xFFFF,
                                    [](const String& s) { return StringToCodePage(s, 0); });
        }
        // Otherwise an empty comment would be stored as a lone mark.
        if (fComment.isEmpty())
            comment.clear();

        const String target = ResolveFileName(zipName);
        const QFileInfo existing(target);
        // A write-protected archive is refused before the content is packed.
        if (existing.exists() && !existing.isWritable())
            throw EKvnFileError(kfWriteError, QStringLiteral("Can't overwrite %1").arg(zipName));
        // The archive is built whole in memory, so an abort or a failure while packing leaves the
        // existing one untouched.
        const QByteArray archive =
            ZipOneEntry(static_cast<const char*>(FStream->Memory()), FStream->Size(), entry,
                        comment, {fProgressBar, [this] { return FUserAbort; }}, fEntryTime);
        try {
            WriteFileAtomically(target, archive);
        } catch (const EFCreateError&) {
            // Gives a failed creation its own code; the handler below records it and returns that
            // code.
            throw EKvnFileError(kfZipCreateError, QStringLiteral("Can't create %1").arg(zipName));
        }
        fISDirty = false;
        return kfOK;
    } catch (const EKvnFileError& e) {
        SetError(e);
        return e.ErrorCode();
    } catch (const std::exception& e) {
        SetError(e);
        return kfZipError;
    }
}

int TKvnFile::CloseFile()
{
    StopReadAhead();
    if (FUserAbort)
        return kfAborted;
    if (!fIsOpen)
        return kfOK;
    if (fISDirty) {
        if (const int flushed = Flush(); flushed != kfOK)
            return flushed;
        // The copy holds the bare content, not an archive, so it cannot be committed here.
        if (fInZipFile)
            DropWriteThrough();
        const int saved = fInZipFile ? SaveZipped() : SavePlain();
        if (saved != kfOK)
            return saved;
    }
    fIsOpen = false;
    return kfOK;
}

// ---------------------------------------------------------------------------------------------
// Free routines

bool IsZipStream(TStream* AStream)
{
    if (!AStream)
        return false;
    // The signature heads the stream whatever the caller has read of it already.
    const Int64 position = AStream->Position();
    AStream->SetPosition(0);
    char head[4] = {0, 0, 0, 0};
    const int got = AStream->Read(head, sizeof head);
    // Put back so that the test can be made in the middle of reading.
    AStream->SetPosition(position);
    return got == 4 && std::memcmp(head, ZipSignature, 4) == 0;
}

bool IsZipFile(const String& AFilename)
{
    return IsZipFile(AFilename, MinZipFileSize);
}

bool IsZipFile(const String& AFilename, Int64 AMinSize)
{
    const String extension = GetFileNamePart(1, AFilename);
    // The name alone is enough here: a .zip file counts as an archive even when it is missing,
    // empty or holds something else.
    if (extension.compare(QLatin1String(".zip"), Qt::CaseInsensitive) == 0)
        return true;
    if (IsSymExtension(AFilename))
        return false;
    QFile file(ResolveFileName(AFilename));
    // The signature needs 4 bytes, so a smaller AMinSize is raised. A file that cannot be opened
    // is no archive.
    if (!file.open(QIODevice::ReadOnly) || file.size() < std::max<Int64>(AMinSize, 4))
        return false;
    char head[4];
    return file.read(head, 4) == 4 && std::memcmp(head, ZipSignature, 4) == 0;
}

void ReadZipComment(TStream* AStream, int ACodePage, String& AComment)
{
    // Emptied first, so every early return below means that there is no comment.
    AComment.clear();
    if (!IsZipStream(AStream))
        return;
    // The fixed part of the end-of-central-directory record; the comment's length is at offset 20,
    // low byte first, and the comment follows.
    constexpr int eocdSize = 22;
    const Int64 position = AStream->Position();
    const Int64 size = AStream->Size();
    // The record lies within the last 22 + 65535 bytes: read that tail once.
    const Int64 tailStart = std::max<Int64>(0, size - eocdSize - 0xFFFF);
    AStream->SetPosition(tailStart);
    const QByteArray tail = ReadStreamBytes(AStream, size - tailStart);
    AStream->SetPosition(position);
    const auto* t = reinterpret_cast<const unsigned char*>(tail.constData());
    // Searching backwards, a record whose comment ends the stream wins; else the last record
    // whose comment fits.
    qsizetype found = -1;
    for (qsizetype at = tail.size() - eocdSize; at >= 0; --at) {
        if (t[at] != 'P' || t[at + 1] != 'K' || t[at + 2] != 5 || t[at + 3] != 6)
            continue;
        const qsizetype length = t[at + 20] | (t[at + 21] << 8);
        // The signature may also occur by chance in the comment, so the length has to fit: in a
        // stream of 100 bytes with a comment of 10, the record is at 68, as 68 + 22 + 10 = 100.
        if (at + eocdSize + length == tail.size()) {
            found = at;
            break;
        }
        // Only the first hit of the backward search is remembered, and the search goes on, as a
        // record that ends exactly at the end of the stream may still come.
        if (found < 0 && at + eocdSize + length <= tail.size())
            found = at;
    }
    if (found < 0)
        return;
    const qsizetype length = t[found + 20] | (t[found + 21] << 8);
    const QByteArray bytes = tail.mid(found + eocdSize, length);
    if (bytes.isEmpty())
        return;
    int bomSize = 0;
    const std::optional<TKvnEncoding> marked = EncodingOfMark(
        reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size(), bomSize);
    // A mark in the comment outranks ACodePage; page 0 or an unsupported one falls back to the
    // program's code page.
    const TKvnEncoding encoding = marked ? *marked
                                         : (ACodePage != 0 && IsCodePageSupported(ACodePage)
                                                ? TKvnEncoding::FromCodePage(ACodePage)
                                                : TKvnEncoding::Default());
    AComment = encoding.Decode(bytes.constData() + bomSize, bytes.size() - bomSize);
}

std::optional<TKvnEncoding> GetStreamEncoding(TStream* AStream)
{
    if (!AStream || AStream->Size() == 0)
        return std::nullopt;
    const Int64 position = AStream->Position();
    unsigned char head[3] = {0, 0, 0};
    AStream->SetPosition(0);
    const int got = AStream->Read(head, sizeof head);
    AStream->SetPosition(position);
    int bomSize = 0;
    // Content without a mark counts as the program's code page, so UTF-8 without a mark is not
    // recognized as UTF-8. No value is given only for a missing or empty stream.
    return EncodingOfMark(head, got, bomSize).value_or(TKvnEncoding::Default());
}

std::optional<TKvnEncoding> GetFileEncoding(const String& AFilename)
{
    String found;
    // The name is matched without regard to case, and a folder of that name does not count as a
    // file.
    if (!FindFileNoCase(AFilename, found) || !QFileInfo(found).isFile())
        return std::nullopt;
    try {
        TFileStream stream(found, fmOpenRead | fmShareDenyWrite);
        return GetStreamEncoding(&stream);
    } catch (const EFOpenError&) {
        return std::nullopt;
    }
}

bool IsAnsiEncoding(const std::optional<TKvnEncoding>& AEncoding)
{
    return AEncoding && AEncoding->IsAnsi();
}

bool IsAnsiFile(const String& AFilename)
{
    // False for a missing, empty or unopenable file too, so a false result does not prove Unicode.
    return IsAnsiEncoding(GetFileEncoding(AFilename));
}

bool CreateUnicodeFile(const String& AFilename)
{
    String found;
    // A file whose name differs only in case counts as existing and is left alone.
    if (FindFileNoCase(AFilename, found))
        return false;
    WriteFileAtomically(ResolveFileName(AFilename), TKvnEncoding::Unicode().Preamble());
    return true;
}

// True tells that the file was created or rewritten, false that it already had the little-endian
// UTF-16 mark. An empty file has no encoding and is converted as well.
bool ConvertSettingsFileToUnicode(const String& AFilename)
{
    String found;
    if (!FindFileNoCase(AFilename, found))
        return CreateUnicodeFile(AFilename);
    const std::optional<TKvnEncoding> encoding = GetFileEncoding(found);
    if (encoding && encoding->IsUTF16() && !encoding->IsBigEndian())
        return false;
    const String backup = GetFileNamePart(3, found) + QStringLiteral(".bak");
    String existingBackup;
    // A backup that exists already is kept, so it holds the state before the first conversion.
    // Without a backup nothing is rewritten.
    if (!FindFileNoCase(backup, existingBackup) && !QFile::copy(found, backup))
        throw EFCreateError(
            QStringLiteral("Cannot make the backup copy \"%1\" of \"%2\"").arg(backup, found));
    TStringList lines;
    lines.LoadFromFile(found);
    lines.SaveToFile(found, TTextEncoding::Utf16LE);
    return true;
}
