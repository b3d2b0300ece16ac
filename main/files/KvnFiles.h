#pragma once

// The file container: a whole text file in memory, in one of several encodings, optionally the
// only entry of a zip archive. Opening loads (or unpacks) the file at once, writing fills memory,
// closing writes (or packs) it in one step. Operations answer a result code instead of raising;
// CheckIOError turns a code into EKvnFileError for callers that want exceptions.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <functional>
#include <memory>
#include <optional>

class QSaveFile;
class TSyncBehind;

// Result codes of the container's operations.
constexpr int kfOK = 0;
constexpr int kfNotOpen = 20002;
constexpr int kfReadError = 20003;
constexpr int kfWriteError = 20004;
constexpr int kfFlushError = 20005;
constexpr int kfCreateError = 20006;
constexpr int kfOpenError = 20007;
constexpr int kfUnzipError = 20008;
constexpr int kfZipError = 20009;
constexpr int kfSaveError = 20010;
constexpr int kfCrcError = 20011;
constexpr int kfZipOpenError = 20012;
constexpr int kfBadPassword = 20013;
constexpr int kfZipCreateError = 20014;
constexpr int kfAborted = 20099;

// The message of a result code, or of another I/O error number, for a file.
String IoErrorText(int AErrorNo, const String& AFileName);

class EKvnFileError : public Exception {
public:
    EKvnFileError(int AErrorCode, const String& AMsg);
    int ErrorCode() const { return FErrorCode; }

private:
    int FErrorCode;
};

// The most bytes an unpacked archive entry or an inflated embedded object may take. Sizes stated
// inside a file are never trusted; this bounds what a damaged or hostile file can make us
// allocate. Process-wide, set at start-up.
Int64 MaxUnpackedSize();
void SetMaxUnpackedSize(Int64 ABytes);

// The text encoding of a container's content. The three shared encodings carry a byte order mark;
// an encoding made for a code page carries none.
class TKvnEncoding {
public:
    static TKvnEncoding UTF8();
    static TKvnEncoding Unicode();
    static TKvnEncoding BigEndianUnicode();
    // The program's ANSI code page, as it is when text is converted.
    static TKvnEncoding Default();
    // 0 is the program's ANSI code page; 65001, 1200 and 1201 give UTF-8 and UTF-16 without mark.
    static TKvnEncoding FromCodePage(int ACodePage);

    // The code page number (the program's resolved for Default).
    int CodePage() const;
    // One of the three shared encodings, or the program's ANSI one: never owned by a container.
    bool IsShared() const { return FShared; }
    bool IsUTF8() const { return FForm == TForm::Utf8; }
    bool IsUTF16() const { return FForm == TForm::Utf16LE || FForm == TForm::Utf16BE; }
    bool IsBigEndian() const { return FForm == TForm::Utf16BE; }
    // A single- or multi-byte code page: neither UTF-8, UTF-7 nor UTF-16.
    bool IsAnsi() const;
    QByteArray Preamble() const;

    String Decode(const char* AData, qsizetype ALength) const;
    QByteArray Encode(const String& AText) const;
    // Encode into AOut, whose memory is used again where it suffices.
    void EncodeInto(QByteArray& AOut, const String& AText) const;

    bool operator==(const TKvnEncoding&) const = default;

private:
    enum class TForm {
        CodePage,
        Utf8,
        Utf16LE,
        Utf16BE
    };
    TKvnEncoding(TForm AForm, int ACodePage, bool AShared)
        : FForm(AForm), FCodePage(ACodePage), FShared(AShared)
    {}
    TForm FForm;
    int FCodePage;
    bool FShared;
};

class TkvnCustomFile;
class TLinePreparer;
class TLineReadAhead;
struct TPreparedLine;
using TkvnFileReadFunc = int (TkvnCustomFile::*)(String& AStr);
// May change the code page of a file without byte order mark, or cancel the open.
using TkvnFileGetCodePage =
    std::function<void(TkvnCustomFile* Sender, int& CodePage, bool& Cancel)>;
// Fills AStream with the file's bytes and answers true, or answers false to have it read from
// disk (the symbol file cache).
using TCachedLoadFromFile = std::function<bool(TStream* AStream, const String& AFilename)>;
// Moves the program's progress bar (0 to 100) while an archive is packed or unpacked; file code
// never touches windows itself.
using TKvnProgressProc = std::function<void(int APercent)>;

class TkvnCustomFile : public TObject {
public:
    TkvnCustomFile();
    ~TkvnCustomFile() override;
    TkvnCustomFile(const TkvnCustomFile&) = delete;
    TkvnCustomFile& operator=(const TkvnCustomFile&) = delete;

    virtual void SetProgressBar(TKvnProgressProc AValue) { fProgressBar = std::move(AValue); }
    // The line readers; callers read through ReadLN, which holds the one that suits the content.
    virtual int ReadLnAnsi(String& AStr);
    virtual int ReadLnUnicode(String& AStr);
    virtual int ReadLnUTF8(String& AStr);
    // -1 without a stream or when not open.
    virtual Int64 Size();
    // The memory stream with the whole content; callers may write into it directly.
    virtual TMemoryStream* Stream()
    {
        ForgetLineEnds();
        DropWriteThrough();
        return FStream.get();
    }
    // Raises EKvnFileError for a code other than 0.
    virtual void CheckIOError(int AioError);
    virtual int WriteStr(const String& AStr);
    // Bytes already in the content's encoding (EncodingOfWrites), written as WriteStr writes.
    int WriteBytes(const QByteArray& ABytes);
    // The encoding WriteStr writes in.
    TKvnEncoding EncodingOfWrites() const;
    virtual int WriteLn(const String& AStr);
    // Cuts the content at the current position.
    virtual int Flush();
    virtual int CloseFile();
    virtual int OpenFile(const String& AFilename);
    // No encoding: the shared UTF-8 one.
    virtual int CreateFile(const String& AFilename,
                           std::optional<TKvnEncoding> AEncoding = std::nullopt);
    // 1200: UTF-16 little-endian with mark; 65002: UTF-8 with mark; any other a code page.
    virtual int CreateFile(const String& AFilename, int ACodepage);
    virtual bool Eof();
    virtual bool Bof();
    virtual int GotoStartOfFile();
    virtual void UserAbort() { FUserAbort = true; }
    // While the content only grows from its start by WriteStr and WriteLn, each write goes on at
    // once to the temporary file of the plain save, so that closing has only to finish it; any
    // other change of the content, or a failure there, drops that copy and closing writes the
    // whole content as without. Opened file and outcome are the same either way. Call after
    // CreateFile; for the plain file only (a zipped close drops it).
    void SetWriteThrough(bool AOn);
    // Syncs the last write-through made behind its writes (TSyncBehind), for the tests.
    int SyncsBehind() const { return FSyncsBehind; }
    // Memory for a content of that many bytes, made at once (a save reserves what the last one
    // wrote), so that the content is not moved while it grows.
    void ReserveContent(Int64 ABytes);

    int ReadLN(String& AStr) { return (this->*FReadLN)(AStr); }
    // The next line as a view into a block of decoded lines, valid until the next call; false at
    // the end (or when not open). Lines end as for ReadLN. The block is decoded ahead of the
    // stream position, so a file is read either this way or through ReadLN, not both;
    // GotoStartOfFile starts both anew.
    bool NextLine(QStringView& ALine);
    // The same, with what the read-ahead's preparer found for the line (Prepared false for a
    // line not read ahead) and the block it lies in.
    bool NextLine(QStringView& ALine, TPreparedLine& APrepared);
    // From the next line on, the lines are read ahead on a thread of its own, each handed to
    // APreparer there, until StopReadAhead or any other use of the content or its position;
    // NextLine hands out the same lines, in the same order, either way. Not started (false)
    // when fewer bytes than ReadAheadFrom() are left, on a single processor, or while lines of
    // the container's own block are still to be read.
    bool StartReadAhead(std::unique_ptr<TLinePreparer> APreparer);
    // The thread ends and is waited for; the container goes on after the last line handed out.
    void StopReadAhead();
    bool ReadingAhead() const { return FReadAhead != nullptr; }
    // For a reader that takes a run of whole lines from the content's bytes itself: where the
    // line NextLine handed out last starts in the content (-1: not known, as without the
    // read-ahead or for content of two-byte units), the content, and the encoding its lines are
    // decoded in.
    Int64 LastLineStart() const;
    const char* ContentBytes() const;
    Int64 ContentSize() const;
    const TKvnEncoding& LineEncoding() const { return ReadEncoding(); }
    // NextLine goes on with the line that starts at APosition (behind the last line handed
    // out), read ahead with APreparer as from StartReadAhead.
    void ContinueAt(Int64 APosition, std::unique_ptr<TLinePreparer> APreparer);
    // Process-wide: the content left that makes a read-ahead worth its thread.
    static Int64 ReadAheadFrom();
    static void SetReadAheadFrom(Int64 ABytes);
    TkvnFileReadFunc ReadLNFunc() const { return FReadLN; }

    // The content behind the byte order mark, decoded at once; empty when not open.
    String asString();
    // "UTF8", "Unicode" or "Unicode BigEndian" for the shared encodings, else empty.
    String GetEncodingName() const;
    // Free bytes where the file is to be written; 0 when that cannot be asked.
    static Int64 SizeLeftOnSaveDestination(const String& ThisFileName);

    bool ISOpen() const { return fIsOpen; }
    bool IsDirty() const { return fISDirty; }
    const String& FileName() const { return fFileName; }
    const String& ErrorMsg() const { return fErrorMsg; }
    const String& ErrorClass() const { return fErrorClass; }
    int BufSize() const { return fbufsize; }
    void SetBufSize(int AValue) { fbufsize = AValue; }
    int CodePage() const { return FCodePage; }
    void SetCodePage(int AValue) { FCodePage = AValue; }
    const std::optional<TKvnEncoding>& Encoding() const { return fEncoding; }
    bool OwnEncoding() const { return FOwnEncoding; }
    int BomSize() const { return fBomSize; }
    Int64 Position();
    void SetPosition(Int64 AValue);
    // True for a code-page encoding other than UTF-8.
    bool IsReadingASCII() const;
    void SetOnGetCodePage(TkvnFileGetCodePage AValue) { fOnGetCodepage = std::move(AValue); }
    void SetOnCachedLoadFromFile(TCachedLoadFromFile AValue)
    {
        FOnCachedLoadFromFile = std::move(AValue);
    }

protected:
    int DetectEncoding();
    void SetEncoding(std::optional<TKvnEncoding> AEncoding, bool AOwn);
    // Writes the mark of the encoding (the shared UTF-8 one when none) and binds the reader.
    void WriteBOM();
    void BindReader();
    // Makes the stream when it is missing.
    TMemoryStream& EnsureStream();
    void SetError(const std::exception& E);
    void SetError(const String& AMsg, const String& AClass);
    // Writes the content to fFileName; 0 or 20010.
    int SavePlain();
    // The write-through copy goes; closing writes the whole content.
    void DropWriteThrough();
    // Puts ABytes at APosition of the stream of ASize bytes, as writing them into it would; their
    // count.
    Int64 PutBytes(const QByteArray& ABytes, Int64 APosition, Int64 ASize);
    // Reads one line of single-byte units (unit 1) or 16-bit units (2) ending at CR, LF, CR LF
    // or LF CR.
    int ReadLine(String& AStr, int AUnit);

    std::unique_ptr<TMemoryStream> FStream;
    String fFileName;
    bool fIsOpen = false;
    TKvnProgressProc fProgressBar;
    String fErrorMsg;
    String fErrorClass;
    int fbufsize = 2048;
    bool fISDirty = false;
    std::optional<TKvnEncoding> fEncoding;
    bool FOwnEncoding = false;
    int fBomSize = 0;
    int FCodePage;
    TkvnFileGetCodePage fOnGetCodepage;
    bool FUserAbort = false;
    TCachedLoadFromFile FOnCachedLoadFromFile;
    TkvnFileReadFunc FReadLN = &TkvnCustomFile::ReadLnUnicode;

private:
    // Where the next CR or LF of single-byte content lies, kept between lines.
    struct TNextByte {
        Int64 Find(const char* ABase, Int64 ASize, Int64 AFrom, char AByte);
        const char* FBase = nullptr;
        Int64 FSize = -1;
        Int64 FFrom = 0;
        Int64 FAt = -1;
    };
    TNextByte FNextCR;
    TNextByte FNextLF;
    // The plain save's temporary file while it holds the content's first FThroughAt bytes.
    std::unique_ptr<QSaveFile> FThrough;
    String FThroughName;
    Int64 FThroughAt = 0;
    std::unique_ptr<TSyncBehind> FSyncBehind;
    int FSyncsBehind = 0;
    void WriteThrough(Int64 AAt, Int64 ALength);
    // Ends the syncs behind the write-through; false when one failed.
    bool FinishSyncBehind();
    // The decoded block NextLine hands out and where its next line starts.
    String FBlock;
    qsizetype FBlockPos = 0;
    bool RefillBlock();
    // The encoding lines are decoded in (the program's ANSI one when none was found).
    const TKvnEncoding& ReadEncoding() const;
    std::unique_ptr<TLineReadAhead> FReadAhead;

protected:
    // The content may change: the line ends are searched anew.
    void ForgetLineEnds()
    {
        StopReadAhead();
        FNextCR = TNextByte();
        FNextLF = TNextByte();
        FBlock.clear();
        FBlockPos = 0;
    }
};

class TKvnFile : public TkvnCustomFile {
public:
    TKvnFile();

    // Unpacks the file when it is a zip archive (never a ".sym" file, never with OmmitZipCheck).
    int OpenFile(const String& AFilename, bool OmmitZipCheck);
    int OpenFile(const String& AFilename) override { return OpenFile(AFilename, false); }
    // Packs the content into ZipFileName when InZip, else writes the plain file.
    int CloseFile() override;

    const String& Comment() const { return fComment; }
    void SetComment(const String& AValue) { fComment = AValue; }
    bool InZip() const { return fInZipFile; }
    void SetInZip(bool AValue) { fInZipFile = AValue; }
    // The file name when none was set.
    String ZipFileName() const { return fZipFileName.isEmpty() ? fFileName : fZipFileName; }
    void SetZipFileName(const String& AValue) { fZipFileName = AValue; }
    const String& ExtractedFileName() const { return fExtractedFileName; }
    // The zip signature counts for a file of any length, not only from 592 bytes; a file too
    // short to hold the signature stays plain text. The database editor reads sources so.
    void SetZipAtAnyLength(bool AValue) { fZipAtAnyLength = AValue; }
    // The time of the archive's entry (seconds since 1970); 0: the present.
    void SetEntryTime(qint64 AValue) { fEntryTime = AValue; }

protected:
    int OpenZipped();
    int SaveZipped();

private:
    String fComment;
    qint64 fEntryTime = 0;
    bool fInZipFile = false;
    String fZipFileName;
    String fExtractedFileName;
    bool fZipAtAnyLength = false;
};

// True when the stream's first four bytes (from its start, wherever it stands) are the zip
// local-header signature; the position is restored.
bool IsZipStream(TStream* AStream);
// ".zip" always, ".sym" never, else a readable file of at least 592 bytes that starts with the
// zip signature.
bool IsZipFile(const String& AFilename);
// The same with another least size for the signature test.
bool IsZipFile(const String& AFilename, Int64 AMinSize);
// The comment of the zip archive in AStream, read without unpacking; empty when there is none.
// Without a byte order mark the comment is in ACodePage (0: the program's ANSI code page).
void ReadZipComment(TStream* AStream, int ACodePage, String& AComment);
// By the byte order mark; the program's ANSI encoding without one; none for no or an empty
// stream. The position is restored.
std::optional<TKvnEncoding> GetStreamEncoding(TStream* AStream);
std::optional<TKvnEncoding> GetFileEncoding(const String& AFilename);
bool IsAnsiEncoding(const std::optional<TKvnEncoding>& AEncoding);
bool IsAnsiFile(const String& AFilename);
// Creates a file holding only FF FE when it does not exist.
bool CreateUnicodeFile(const String& AFilename);
// Rewrites the user settings file as UTF-16 little-endian, keeping a ".bak" copy of the old
// one; false when it already was UTF-16.
bool ConvertSettingsFileToUnicode(const String& AFilename);
