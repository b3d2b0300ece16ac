/*
 * Turns the bytes of an ASCII or binary DXF file into a TDxfDatabase. ReadDxf and ReadDxfFile go
 * through ReadBytes, which runs a TReader in one pass and, after a fault, a fresh one in two
 * passes that raises the message. NextTag splits a tag, PullOne decodes and checks it into a
 * window, Object gathers one object's tags as pointers into that window, and the section methods
 * fill the database from them. Trim drops passed tags, so such a list lives only until the next
 * object. Names used before their definition are kept aside and resolved later, the last of them
 * in Finish.
 */
#include "dxf/DxfIO.h"
#include "dxf/DxfValues.h"

#include "foundation/CodePage.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <new>
#include <numbers>
#include <optional>
#include <span>

#include <sys/mman.h>

namespace {

using namespace dxfvalues;

// DXF gives most angles in degrees while the database keeps radians, so they are multiplied by
// this as they are read. The parameters of an ellipse are already radians and must not be.
constexpr double DegToRad = std::numbers::pi / 180.0;

// One group code and its value, which stays in the file's bytes: a number is parsed once, a
// text is made only when it is asked for (or, when it needs decoding, once into the tag).
struct TRawTag {
    int Code = 0;
    quint32 Size = 0; // the value's bytes in the file
    // In a binary file a number is consumed before Off is set, so for numbers Off stands behind
    // the value, Size is 0 and Lead counts the value as well: a two-byte code and an eight-byte
    // real give a Lead of 10. Off - Lead is thus the start of the tag for every kind.
    qint64 Off = 0;   // where they start
    // Kind tells which member holds the number. In a binary file it is filled as the tag is split;
    // in an ASCII file only CheckNumber fills it, and a tag that was split but not yet checked
    // reads 0 here.
    union {
        double Num;      // a real
        qint64 INum = 0; // an integer
    };
    // Filled by Decode only for a Text tag that is not Plain. For a plain tag it stays empty, so a
    // value has to be read through ValueOf and not from here.
    String Text; // a text that needed decoding
    TValueKind Kind = TValueKind::Text;
    // A text all of ASCII without \U+ escapes: its bytes are its value.
    bool Plain = false;
    // The bytes from the start of the tag to its value (binary files: the group code, and the
    // length byte of binary data).
    quint8 Lead = 0;
};

bool IsAscii(QByteArrayView B)
{
    for (char C : B)
        if (uchar(C) >= 128)
            return false;
    return true;
}

// On a little-endian machine WordAt puts the first character into the lowest byte. LineEnd takes
// the lowest set bit for the first match, which would be wrong with the bytes the other way round.
static_assert(std::endian::native == std::endian::little, "the word scans count from the low byte");

// Eight bytes at a time: the bytes of a word equal to C have their high bit set in the answer
// (the lowest exactly; those above a match may be set falsely).
constexpr quint64 ByteOnes = 0x0101010101010101ull;
constexpr quint64 ByteHighs = 0x8080808080808080ull;
// The copy through memcpy allows P to have any alignment. The caller must make sure that eight
// bytes can be read from P; the loops here test I + 8 <= N for that.
inline quint64 WordAt(const char* P)
{
    quint64 W = 0;
    std::memcpy(&W, P, 8);
    return W;
}
// The XOR turns each byte equal to C into zero, and taking one from a zero byte borrows and sets
// its high bit. The borrow can reach the next byte: with C = '\n', a byte 0x0B right behind a
// match is marked too. An answer of zero is exact, and so is the lowest mark, and the callers use
// nothing more.
inline quint64 BytesEqual(quint64 W, char C)
{
    const quint64 X = W ^ (ByteOnes * uchar(C));
    return (X - ByteOnes) & ~X & ByteHighs;
}

// A text whose bytes are its value: all ASCII, without \U+ escapes.
bool IsPlain(QByteArrayView B)
{
    const char* P = B.data();
    const qsizetype N = B.size();
    qsizetype I = 0;
    for (; I + 8 <= N; I += 8) {
        const quint64 W = WordAt(P + I);
        if (W & ByteHighs)
            return false;
        // A backslash alone does not make a text need decoding, so the word scan stops here and
        // the byte loop goes on from the start of this word. That loop tests for bytes of 128 and
        // above again because the words from here on have not been looked at whole.
        if (BytesEqual(W, '\\'))
            break;
    }
    for (; I < N; ++I) {
        if (uchar(P[I]) >= 128)
            return false;
        if (P[I] == '\\' && I + 2 < N && P[I + 1] == 'U' && P[I + 2] == '+')
            return false;
    }
    return true;
}

// The names a drawing's blocks are found by, as TDxfDatabase::FindBlockByName finds them (the
// first without regard to case) but by hash: the blocks are only ever appended while a file is
// read. Names of ASCII only are kept by their lower-case form; the others are searched in turn.
class TBlockNames {
public:
    // Keeps a reference to the vector itself, not to its elements, so the vector may grow and move
    // its storage. The database that owns it must outlive this object.
    explicit TBlockNames(const std::vector<TDbBlock>& ABlocks) : FBlocks(ABlocks) {}
    int Find(const String& Name)
    {
        // Indexes the blocks added since the last call, each once. This is right only while blocks
        // are appended and keep their names: one inserted in the middle, removed or renamed would
        // leave wrong places in the hash. A later block whose name is already there is not
        // entered, so the first one wins.
        for (; FSeen < FBlocks.size(); ++FSeen) {
            const String& N = FBlocks[FSeen].Name;
            if (!AsciiName(N))
                FOthers.push_back(int(FSeen));
            else if (const String Key = N.toLower(); !FAscii.contains(Key))
                FAscii.insert(Key, int(FSeen));
        }
        if (!AsciiName(Name)) {
            // A name outside ASCII is compared with every block, since the hash keys are built
            // from ASCII names only and case folding may cross that border.
            for (std::size_t I = 0; I < FBlocks.size(); ++I)
                if (FBlocks[I].Name.compare(Name, Qt::CaseInsensitive) == 0)
                    return int(I);
            return -1;
        }
        const auto It = FAscii.constFind(Name.toLower());
        const int Found = It == FAscii.cend() ? -1 : *It;
        // A name outside ASCII may still match an ASCII one (the Kelvin sign folds to k).
        for (int I : FOthers) {
            // FOthers holds rising places, so once one lies behind the block found by hash, no
            // later one can come before it. With a hash match at 5 and others at 2 and 9, block 2
            // is compared and 9 ends the search.
            if (Found >= 0 && I > Found)
                break;
            if (FBlocks[std::size_t(I)].Name.compare(Name, Qt::CaseInsensitive) == 0)
                return I;
        }
        return Found;
    }

private:
    static bool AsciiName(const String& N)
    {
        for (QChar C : N)
            if (C.unicode() >= 128)
                return false;
        return true;
    }
    const std::vector<TDbBlock>& FBlocks;
    std::size_t FSeen = 0;
    QHash<String, int> FAscii;
    std::vector<int> FOthers;
};

using TTagList = std::vector<const TRawTag*>;

// The entity list a read fills at once is asked to sit on huge pages: the kernel then maps its
// memory in steps of 2 MB, not of 4 KB, where much of the time of a large file's read went.
template <class T> void HugePages(const std::vector<T>& List)
{
    constexpr std::uintptr_t Huge = std::uintptr_t(2) << 20;
    const auto First = reinterpret_cast<std::uintptr_t>(List.data());
    const std::uintptr_t Last = First + List.capacity() * sizeof(T);
    // The start is rounded up and the length down to whole steps of 2 MB, so memory beside the
    // list is not touched by the advice. A list from 3 MB to 9 MB gives a start of 4 MB and a
    // length of 4 MB. The result of madvise is not looked at, because the list works the same
    // without huge pages.
    const std::uintptr_t From = (First + Huge - 1) & ~(Huge - 1);
    if (Last > From + Huge)
        madvise(reinterpret_cast<void*>(From), (Last - From) & ~(Huge - 1), MADV_HUGEPAGE);
}

// Where the first tag of each group code stands in one object's tags: an entity asks for some
// twenty codes, each a walk over its tags otherwise. Built anew for each object by a new mark,
// not by clearing.
class TCodeIndex {
public:
    static constexpr int Size = 1100;
    void Build(std::span<const TRawTag* const> T)
    {
        // An entry counts only if its mark equals FMark, so raising the mark empties the table
        // without writing 1,100 entries. When the 32-bit mark wraps to 0, old marks could match
        // again; the table is then cleared once and counting restarts at 1.
        if (++FMark == 0) {
            FMarks.fill(0);
            FMark = 1;
        }
        // Runs from the last tag down to the second, so that the first tag of a repeated code is
        // written last and stays. Place 0, the object's own 0 tag, is never entered, which frees 0
        // to mean that the code is absent.
        for (std::size_t I = T.size(); I-- > 1;) {
            const int C = T[I]->Code;
            if (C >= 0 && C < Size) {
                FMarks[std::size_t(C)] = FMark;
                FAt[std::size_t(C)] = quint32(I);
            }
        }
    }
    bool Covers(int Code) const { return Code >= 0 && Code < Size; }
    // The place of the first tag of Code after the object's 0 tag, 0 for none.
    std::size_t First(int Code) const
    {
        // Code must lie within the range that Covers accepts, since it is used as an index without
        // a check.
        return FMarks[std::size_t(Code)] == FMark ? FAt[std::size_t(Code)] : 0;
    }

private:
    quint32 FMark = 0;
    std::array<quint32, Size> FMarks{};
    std::array<quint32, Size> FAt{};
};

// A one-pass read gives up at the first fault of the file: the two passes then find which fault
// the file is told by.
struct TGiveUp {};

// Reads one file once: Read moves the database out at the end, and a second attempt needs a new
// reader. The bytes are held by reference and must stay in place for the reader's whole life,
// because plain values are taken from them only when asked for.
class TReader {
public:
    // Mapped: the bytes are a mapping of the file, whose pages read can be let go of.
    TReader(const QByteArray& Bytes, const String& FileName, bool OnePass, bool Mapped)
        : FBytes(Bytes), FFile(FileName), FOnePass(OnePass), FMapped(Mapped)
    {}
    std::unique_ptr<TDxfDatabase> Read();

    // A tag's value as the file has it: the text decoded, a number's text.
    String ValueOf(const TRawTag& T) const;
    // A tag's value as a real number: the parsed one of a number, else the text's.
    double RealOf(const TRawTag* R) const
    {
        // Num and INum share their storage, so Kind must be asked first. A text without a valid
        // number gives 0.
        if (R->Kind == TValueKind::Real)
            return R->Num;
        return IsIntegerKind(R->Kind) ? double(R->INum) : ValueOf(*R).toDouble();
    }
    qint64 IntOf(const TRawTag* R) const
    {
        return IsIntegerKind(R->Kind) ? R->INum : ValueOf(*R).toLongLong();
    }
    // The handle a tag's value names in hex.
    THandleValue HexOf(const TRawTag& T, bool* Ok = nullptr) const;
    bool Equals(const TRawTag& T, const char* Value) const
    {
        // Compares the file's bytes directly when they are the value, which spares making a string
        // for the very frequent tests on 0 tags. Upper and lower case differ here.
        if (T.Kind == TValueKind::Text && T.Plain)
            return View(T) == QByteArrayView(Value);
        return ValueOf(T) == QLatin1String(Value);
    }

private:
    [[noreturn]] void Fail(qint64 Where, const String& What) const
    {
        throw EOpenDWG(od_BadFile,
                       FBinary ? QStringLiteral("%1, byte %2: %3").arg(FFile).arg(Where).arg(What)
                               : QStringLiteral("%1, line %2: %3").arg(FFile).arg(Where).arg(What));
    }
    QByteArrayView View(const TRawTag& T) const
    {
        return QByteArrayView(FBytes.constData() + T.Off, qsizetype(T.Size));
    }
    // The line of an ASCII file's tag, the byte its tag starts at in a binary file.
    qint64 WhereOf(const TRawTag& T) const
    {
        if (FBinary)
            return T.Off - T.Lead;
        // Counts the line ends from the start of the file up to the value, so the number is that
        // of the value's line, not of the group code's. For a file that begins with "0" and
        // "SECTION" on two lines the first tag gives 2. The cost grows with the place in the file,
        // so this is for messages only.
        return 1 + std::count(FBytes.constData(), FBytes.constData() + T.Off, '\n');
    }
    // The value's bytes as the text form of the file gives them (binary numbers as text).
    QByteArray RawOf(const TRawTag& T) const;

    // The file is split into its tags once, one tag at a time: the form, the sections and the
    // handles are looked at as each tag comes, the numbers checked and the drawing read from a
    // window of tags, handles made anew waiting for the file's last handle (see Read). A file
    // with a fault is split twice: a first pass finds the faults of its form, its sections and
    // its handles, the second its values and what the reading finds.
    bool NextTag(TRawTag& T);
    bool NextAsciiTag(TRawTag& T);
    bool NextBinaryTag(TRawTag& T);
    void RestartTags();
    // Whether the texts of a group code are looked at: the first pass looks only at the tags
    // that start objects, name sections and hold handles.
    bool Looked(int Code) const
    {
        // The codes here must include each one that ScanTag compares or reads as a handle. For
        // another code the scan leaves Plain false and the text undecoded, so its value would come
        // out empty.
        return !FScanning || Code == 0 || Code == 2 || Code == 5 || Code == 105;
    }
    // Set during Scan and ScanRest, where most texts are skipped. It must be false again before
    // tags are pulled for reading, or their texts would be missing.
    bool FScanning = false;
    void Decode(TRawTag& T) const
    {
        if (T.Kind == TValueKind::Text && !T.Plain)
            DecodeText(T);
    }
    void DecodeText(TRawTag& T) const;
    void FindCodePage();
    // What the first pass looks at in each tag, in the order of the file.
    struct TScanState {
        // The state carries over from tag to tag. Scan uses a local one; the single pass uses
        // FScanState, which PullOne and later ScanRest continue, so the file is followed without a
        // gap.
        bool InSection = false, InHeader = false, InDimStyle = false, InEntities = false;
        bool AfterSection = false; // the tag before was "0 SECTION"
    };
    void ScanTag(const TRawTag& T, TScanState& S);
    TScanState FScanState;
    void Scan();
    // The tags behind EOF, which the reading does not look at.
    void ScanRest();
    // Placeholders made while the handles were being claimed, replaced by their handles.
    void SettleHandles(bool InEntities);
    // A number checked against the type of its group code: a fault is a value fault.
    void CheckNumber(TRawTag& T);
    [[noreturn]] void FailValue(const TRawTag& T, const String& What);
    // After a fault of the drawing: the first value fault behind it goes first.
    void CheckRemainingValues();
    void ReadSections();

    // In the single pass the total is unknown, so asking for the end may split and check the next
    // tag, and can therefore raise a fault. In two passes FTotal comes from Scan and the question
    // is a plain comparison.
    bool AtEnd()
    {
        if (!FOnePass)
            return FPos >= FTotal;
        while (FPos >= FPulled)
            if (!PullOne())
                return true;
        return false;
    }
    const TRawTag& Tag(std::size_t I)
    {
        // Most asks are for a tag the window holds: the current one, looked at again and again.
        if (I - FBase < FPulled - FBase) [[likely]]
            return FWindow[I - FBase];
        return Pull(I);
    }
    const TRawTag& Pull(std::size_t I);
    // Splits the next tag into the window: false at the file's end.
    bool PullOne();
    const TRawTag& Cur() { return Tag(FPos); }
    // Lets go of the tags before the current one: nothing refers to them any more.
    void Trim();
    bool Is(int Code, const char* Value)
    {
        return !AtEnd() && Cur().Code == Code && Equals(Cur(), Value);
    }
    void Expect(int Code, const char* Value);
    // The tags of one object: from the current 0-tag to the next, without reactor and extension
    // groups and extended data.
    void Object(TTagList& R);
    // Gives the caller a list of its own. The pointers in it still refer to the window and are
    // dead after the next Object or Trim that passes them, so copy out what is needed later.
    TTagList Object()
    {
        TTagList R;
        Object(R);
        return R;
    }

    void Header();
    void Tables();
    void Blocks();
    void Entities();
    void Objects();
    void SkipSection();
    void Finish();

    THandleStr HandleOf(std::span<const TRawTag* const> T, int Code = 5);
    // The same as an entity holds it.
    TDbHandle EntityHandleOf(std::span<const TRawTag* const> T);
    THandleStr LayerHandle(const String& Name);
    THandleStr LineTypeHandle(const String& Name);
    THandleStr StyleHandle(const String& Name);
    // The same for the tag that names it (none: the empty name), known names by their bytes.
    using THandleCache = QHash<QByteArray, TDbHandle>;
    template <class TLookup>
    TDbHandle CachedHandle(THandleCache& Cache, const TRawTag* R, TLookup Lookup);
    // A kind's name, found once for all entities of a kind.
    TKindName KindNameOf(const TRawTag& T);
    // The handle of a block as its entities hold it as their owner.
    TDbHandle OwnerOf(int BlockIndex);
    void ReadStyleFace(std::span<const TRawTag* const> Tags, TShapeFileData& S) const;
    TDbEntity ParseEntity(const TTagList& T, int BlockIndex);
    template <class TAttr> TAttr ReadAttribute(const struct TTags& T);

    // Not a copy: ReadBytes keeps the array alive for the whole read.
    const QByteArray& FBytes;
    String FFile;
    const bool FOnePass;
    const bool FMapped;
    // Kept at a multiple of the page size, as madvise needs a start on a page border.
    qint64 FLetGo = 0;       // the mapped file's pages before this are let go of
    bool FSplitDone = false; // the one pass has split the last tag
    bool FBinary = false;
    bool FTwoByteCodes = false;
    // The splitting: where it stands and, in an ASCII file, the line it read last.
    qint64 FAt = 0, FLine = 0;
    int FCodePage = 0;
    bool FUtf8 = false;
    // What the first pass found: the number of tags, where the last one is, the entities of the
    // entity sections, the first fault of the sections and of the handles.
    std::size_t FTotal = 0;
    qint64 FLastWhere = 0;
    std::size_t FEntityCount = 0;
    std::optional<std::pair<qint64, String>> FSectionFault, FHandleFault;
    // Set by FailValue just before it throws. Read uses it to tell a value fault, which is
    // reported at once, from a fault of the drawing, which gives way to a value fault further on.
    bool FValueFault = false; // the fault being raised is a value's
    // The tags from FBase on that the reading looks at.
    std::deque<TRawTag> FWindow;
    std::size_t FBase = 0;
    std::size_t FPulled = 0; // FBase + FWindow.size(), which a deque counts anew each time
    std::size_t FPos = 0;
    std::unique_ptr<TDxfDatabase> FDb;
    std::optional<TBlockNames> FBlockNames; // over the database's blocks
    // The name from $CELTYPE, kept as text because the header comes before the tables that define
    // it; Finish turns it into a handle.
    String FCeLType;
    // An insert may name a block that is defined later. The place is kept as indexes, since
    // pointers would break when the block or entity lists grow.
    struct TPendingInsert {
        int Block;
        std::size_t Entity;
        String Name;
    };
    std::vector<TPendingInsert> FPendingInserts;
    // Index into Layers and the line type's name. The indexes stay right because layers are only
    // appended.
    std::vector<std::pair<std::size_t, String>> FPendingLayerLineTypes;
    // Filled from the BLOCK_RECORD table and used when the blocks are made, so that a block gets
    // its record's handle and what the file says of that handle still fits. A block whose record
    // was not met before gets a new one.
    QHash<String, THandleStr> FBlockRecordHandles; // upper-cased name
    QHash<String, THandleStr> FBlockRecordLayouts;
    std::optional<std::pair<String, THandleStr>> FLastLayer;
    THandleCache FLayerHandles, FLineTypeHandles, FStyleHandles;
    // A short list searched in order, as a drawing uses few kinds. KindNameOf stops adding at 64
    // so that a file with very many kinds does not make each search long.
    std::vector<std::pair<QByteArray, TKindName>> FKindNames;
    // No block has the index -1, so the first call of OwnerOf always looks the handle up.
    int FOwnerBlock = -1;
    TDbHandle FOwner;
    // One buffer for all entities, so its memory is reused. Each call of Object with it empties
    // it, and FEntityIndex then describes the old tags until ParseEntity builds it anew.
    TTagList FEntityTags;    // the tags of the entity being read
    TCodeIndex FEntityIndex; // over them
};

// ---- tags --------------------------------------------------------------------------------

String TReader::ValueOf(const TRawTag& T) const
{
    if (T.Kind == TValueKind::Text)
        return T.Plain ? QString::fromLatin1(View(T)) : T.Text;
    // An ASCII number is given as the file wrote it, without the blanks around it, so "1.50" stays
    // "1.50" in the tags kept for unknown objects. A binary file has no such text, and RawOf makes
    // one.
    if (!FBinary)
        return QString::fromLatin1(Trimmed(View(T)));
    return QString::fromLatin1(RawOf(T));
}

QByteArray TReader::RawOf(const TRawTag& T) const
{
    if (!FBinary || T.Kind == TValueKind::Text)
        return View(T).toByteArray();
    switch (T.Kind) {
    case TValueKind::Real:
        // 17 significant digits are enough to get the same double back when the text is parsed.
        return QByteArray::number(T.Num, 'g', 17);
    case TValueKind::Binary:
        // A chunk of binary data becomes upper-case hex digits, the form ASCII files use, so the
        // kept tags look the same whichever form was read.
        return View(T).toByteArray().toHex().toUpper();
    default:
        return QByteArray::number(T.INum);
    }
}

THandleValue TReader::HexOf(const TRawTag& T, bool* Ok) const
{
    if (T.Kind == TValueKind::Text && T.Plain) {
        const QByteArrayView B = View(T);
        unsigned long long V = 0;
        const auto R = std::from_chars(B.data(), B.data() + B.size(), V, 16);
        // Accepts the value only when the digits fill it whole. An empty value, one with blanks
        // around it or one with a foreign character goes to the string conversion below, which
        // decides whether it is a number and sets Ok. A caller that passes no Ok gets 0 for a
        // value that cannot be read.
        if (R.ec == std::errc() && R.ptr == B.data() + B.size() && !B.isEmpty()) {
            if (Ok)
                *Ok = true;
            return V;
        }
    }
    return ValueOf(T).toULongLong(Ok, 16);
}

// ---- splitting ------------------------------------------------------------------------------

bool TReader::NextTag(TRawTag& T)
{
    return FBinary ? NextBinaryTag(T) : NextAsciiTag(T);
}

void TReader::RestartTags()
{
    // A binary file's tags begin behind its 22-byte signature. Only the splitting is set back: the
    // window, FTotal and FPos stay as they are, so this belongs before the first tag is pulled.
    FAt = FBinary ? 22 : 0;
    FLine = 0;
}

// Where the line from From ends (its '\n', or N): most lines of a DXF file are a few bytes,
// found in a word or two; a long line goes to memchr.
qint64 LineEnd(const char* Data, qint64 From, qint64 N)
{
    qint64 I = From;
    // At most four words, 32 bytes, are tried before memchr, whose call pays off only on longer
    // lines. A mark in byte 2 has its lowest set bit at 23, and 23 >> 3 gives 2.
    for (int Words = 0; Words < 4 && I + 8 <= N; ++Words, I += 8)
        if (const quint64 Hit = BytesEqual(WordAt(Data + I), '\n'))
            return I + (std::countr_zero(Hit) >> 3);
    // Fewer than eight bytes are left, and reading a whole word would run past the end, so they go
    // one by one. A last line without a line end stops at N.
    if (I + 8 > N) {
        for (; I < N; ++I)
            if (Data[I] == '\n')
                return I;
        return N;
    }
    const void* Nl = std::memchr(Data + I, '\n', std::size_t(N - I));
    return Nl ? static_cast<const char*>(Nl) - Data : N;
}

bool TReader::NextAsciiTag(TRawTag& T)
{
    const qint64 N = FBytes.size();
    const char* Data = FBytes.constData();
    // A line as its start and length, without its line end.
    auto NextLine = [&](qint64& From, qint64& Length) {
        if (FAt >= N)
            return false;
        const qint64 End = LineEnd(Data, FAt, N);
        qint64 Stop = End;
        // Drops the '\r' of a Windows line end. The test against FAt keeps an empty line from
        // looking at the byte before it.
        if (Stop > FAt && Data[Stop - 1] == '\r')
            --Stop;
        From = FAt;
        Length = Stop - FAt;
        // After a last line without '\n' this is N + 1, which is why the end is tested with >= and
        // not ==.
        FAt = End + 1;
        ++FLine;
        return true;
    };
    qint64 From = 0, Length = 0;
    if (!NextLine(From, Length))
        return false;
    // Most group codes are a few digits after spaces; anything else goes the long way.
    const char* P = Data + From;
    const char* const Stop = P + Length;
    while (P < Stop && *P == ' ')
        ++P;
    const char* const Digits = P;
    int Code = 0;
    // Nine digits at most, so that the sum cannot overflow an int. A sign, a tab, trailing blanks
    // or more digits leave P short of Stop, and the slower parse below decides.
    while (P < Stop && P - Digits < 9 && unsigned(*P - '0') < 10)
        Code = Code * 10 + (*P++ - '0');
    if (P == Digits || P != Stop) {
        const QByteArrayView CodeText = Trimmed(QByteArrayView(Data + From, Length));
        // Blanks or an empty line at the very end of the file are taken as its end. An empty group
        // code anywhere else is a fault, since from there on codes and values would change places.
        if (CodeText.isEmpty() && FAt >= N)
            return false;
        bool Ok = ParseNumber(CodeText, Code);
        if (!Ok)
            Code = CodeText.toByteArray().toInt(&Ok);
        if (!Ok)
            Fail(FLine, QStringLiteral("the group code \"%1\" is no number")
                            .arg(QString::fromLatin1(
                                CodeText.first(std::min<qsizetype>(40, CodeText.size())))));
    }
    if (!NextLine(From, Length))
        Fail(FLine, QStringLiteral("the file ends after a group code"));
    // TRawTag keeps the size in 32 bits, and a longer value would be cut without notice.
    if (Length > std::numeric_limits<quint32>::max())
        Fail(FLine, QStringLiteral("the value of group code %1 is too long").arg(Code));
    T.Code = Code;
    T.Off = From;
    T.Size = quint32(Length);
    T.Kind = Kinds()(Code);
    T.Text.clear();
    T.INum = 0;
    // Plain stays false for a text that the scan does not look at, which saves going over its
    // bytes. A later reading splits the tag again and sets it rightly.
    T.Plain = T.Kind == TValueKind::Text && Looked(Code) && IsPlain(View(T));
    return true;
}

bool TReader::NextBinaryTag(TRawTag& T)
{
    qint64& P = FAt;
    const qint64 N = FBytes.size();
    if (P >= N)
        return false;
    const auto* B = reinterpret_cast<const unsigned char*>(FBytes.constData());
    // Must come before each read of a fixed size; the message names the place where the missing
    // bytes should have begun.
    auto Need = [&](qint64 Count) {
        if (P + Count > N)
            Fail(P, QStringLiteral("the file ends inside a value"));
    };
    // Builds the number from its highest byte down, low byte first in the file, so the result does
    // not depend on the machine or on alignment. The bytes 0x2C 0x01 give 300.
    auto Le = [&](int Bytes) {
        Need(Bytes);
        quint64 V = 0;
        for (int I = Bytes - 1; I >= 0; --I)
            V = (V << 8) | B[P + I];
        P += Bytes;
        return V;
    };
    const qint64 At = P;
    int Code = 0;
    if (FTwoByteCodes) {
        Code = int(qint16(Le(2)));
    } else {
        Code = int(Le(1));
        // With one-byte codes, 255 announces that the real code follows in two bytes. Codes above
        // 254, such as 1001, can be written only in this way.
        if (Code == 255)
            Code = int(qint16(Le(2)));
    }
    T.Code = Code;
    T.Kind = Kinds()(Code);
    T.Text.clear();
    T.INum = 0;
    T.Size = 0;
    T.Plain = false;
    switch (T.Kind) {
    case TValueKind::Real: {
        const quint64 Bits = Le(8);
        // Copies the bits into the double. A value that is not finite can arise here and is caught
        // later by CheckNumber.
        std::memcpy(&T.Num, &Bits, 8);
        break;
    }
    case TValueKind::Int16:
        T.INum = qint16(Le(2));
        break;
    case TValueKind::Int32:
        T.INum = qint32(Le(4));
        break;
    case TValueKind::Int64:
        T.INum = qint64(Le(8));
        break;
    case TValueKind::Bool:
        T.INum = int(Le(1));
        break;
    case TValueKind::Binary: {
        const int Len = int(Le(1));
        Need(Len);
        T.Size = quint32(Len);
        break;
    }
    case TValueKind::Text: {
        const void* End = std::memchr(B + P, 0, std::size_t(N - P));
        if (!End)
            Fail(P, QStringLiteral("the file ends inside a text"));
        T.Size = quint32(static_cast<const unsigned char*>(End) - (B + P));
        break;
    }
    }
    // Set only after the switch: P now stands at the first byte of a text or a chunk, or behind a
    // number. The text's bytes are passed over below, with one more for the zero that ends it.
    T.Off = P;
    T.Lead = quint8(P - At);
    if (T.Kind == TValueKind::Text) {
        T.Plain = Looked(Code) && IsPlain(View(T));
        P += T.Size + 1;
    } else if (T.Kind == TValueKind::Binary) {
        P += T.Size;
    }
    return true;
}

// A text that leaves ASCII is UTF-8 from R2007 on, else of the code page the header names; its
// \U+ escapes are decoded.
void TReader::DecodeText(TRawTag& T) const
{
    const QByteArrayView Raw = View(T);
    // Relies on FindCodePage having run. The escapes are decoded after the bytes, because they are
    // ASCII themselves and appear in the text whichever way its other bytes were decoded.
    T.Text = IsAscii(Raw) ? QString::fromLatin1(Raw)
             : FUtf8      ? QString::fromUtf8(Raw)
                          : CodePageToString(Raw.toByteArray(), FCodePage);
    if (T.Text.contains(QLatin1String("\\U+")))
        T.Text = DecodeDxfUnicode(T.Text);
}

// The code page of the texts, from the header's first 4,000 tags.
void TReader::FindCodePage()
{
    std::vector<TRawTag> Head;
    RestartTags();
    TRawTag T;
    // One tag more than the 4,000 looked at is fetched, so that the last of them still has its
    // value beside it. FScanning is off and nothing is decoded here, since decoding needs the very
    // answer being looked for.
    while (Head.size() < 4001 && NextTag(T))
        Head.push_back(T);
    int CodePage = 0;
    for (std::size_t I = 0; I + 1 < Head.size() && I < 4000; ++I) {
        if (Head[I].Code != 9)
            continue;
        const QByteArray Name = RawOf(Head[I]);
        // From AC1021 on the texts are UTF-8 and the code page is not used for them. RawOf is used
        // instead of ValueOf, as these texts have not been decoded.
        if (Name == "$ACADVER")
            FUtf8 = AcadVersionFromName(QString::fromLatin1(RawOf(Head[I + 1]))) >= AcadVerR2007;
        else if (Name == "$DWGCODEPAGE")
            CodePage = WindowsCodePageOfDwgName(QString::fromLatin1(RawOf(Head[I + 1]).trimmed()));
        else if (Name == "$ENDSEC")
            break;
    }
    // A header without a code page, an unknown name or a page that cannot be converted falls back
    // on the system's page, so reading goes on.
    FCodePage = CodePage == 0 || !IsCodePageSupported(CodePage) ? SystemAnsiCodePage() : CodePage;
}

// The first pass: the form of every tag, every section ended before the next begins, the
// handles claimed (a dimension style's in 105, its 5 being a block name; none in the header).
void TReader::ScanTag(const TRawTag& T, TScanState& S)
{
    ++FTotal;
    FLastWhere = FBinary ? T.Off - T.Lead : FLine;
    // A section's name is only the 2 tag directly behind "0 SECTION". A 2 elsewhere is a name of
    // something else and must not change the state.
    const bool SectionName = S.AfterSection && T.Code == 2;
    S.AfterSection = false;
    // Most tags are none of these.
    if (T.Code != 0 && T.Code != 2 && T.Code != 5 && T.Code != 105)
        return;
    if (SectionName) {
        S.InHeader = Equals(T, "HEADER");
        S.InEntities = Equals(T, "ENTITIES");
    }
    if (T.Code == 0) {
        const bool Section = Equals(T, "SECTION");
        const bool End = Equals(T, "ENDSEC");
        if (Section) {
            // Only the first fault of each sort is kept, and scanning goes on, because the two
            // passes must still find faults in the form of later tags, which are told first.
            if (S.InSection && !FSectionFault)
                FSectionFault.emplace(WhereOf(T),
                                      QStringLiteral("a section begins inside another"));
            S.InSection = true;
            S.AfterSection = true;
        } else if (End) {
            S.InSection = false;
            S.InHeader = false;
            S.InEntities = false;
        } else if (S.InEntities) {
            ++FEntityCount;
        }
        // Set anew at each 0 tag, so it holds for exactly one object. The head of the table is "0
        // TABLE", so its own handle is still taken from code 5.
        S.InDimStyle = Equals(T, "DIMSTYLE");
    }
    const bool HandleTag = S.InDimStyle ? T.Code == 105 : T.Code == 5;
    // In the header a 5 belongs to a variable and names no object; claiming it could clash with
    // the object that has it. After the first handle fault no more handles are claimed, as the
    // read fails anyway.
    if (S.InHeader || !HandleTag || FHandleFault)
        return;
    bool Ok = false;
    const THandleValue V = HexOf(T, &Ok);
    if (!Ok || V == 0 || V == TDbHandle::None)
        FHandleFault.emplace(WhereOf(T),
                             QStringLiteral("\"%1\" is no handle").arg(ValueOf(T).left(40)));
    else if (!FDb->ClaimHandle(V))
        FHandleFault.emplace(WhereOf(T),
                             QStringLiteral("the handle %1 is used twice").arg(ValueOf(T)));
}

void TReader::Scan()
{
    RestartTags();
    FScanning = true;
    TScanState S;
    TRawTag T;
    while (NextTag(T)) {
        if (Looked(T.Code))
            Decode(T);
        ScanTag(T, S);
    }
    FScanning = false;
    // Leaves the splitter at the first tag, where the second pass begins.
    RestartTags();
}

void TReader::ScanRest()
{
    FScanning = true;
    TRawTag T;
    // Tags already in the window have been scanned by PullOne, so this goes on behind them. Their
    // handles must be claimed before SettleHandles gives out new ones, which could otherwise
    // repeat one used behind EOF. Numbers are not checked here.
    while (!FSplitDone && NextTag(T)) {
        if (Looked(T.Code))
            Decode(T);
        ScanTag(T, FScanState);
    }
    FScanning = false;
    FSplitDone = true;
    if (FSectionFault || FHandleFault)
        throw TGiveUp{};
}

void TReader::FailValue(const TRawTag& T, const String& What)
{
    FValueFault = true;
    Fail(WhereOf(T), What);
}

void TReader::CheckNumber(TRawTag& T)
{
    if (T.Kind == TValueKind::Text || T.Kind == TValueKind::Binary)
        return;
    // The text is cut to 40 characters, so that a damaged file cannot fill the message.
    auto NoNumber = [&](const String& Text) {
        FailValue(T, QStringLiteral("the value \"%1\" of group code %2 is no number")
                         .arg(Text.left(40))
                         .arg(T.Code));
    };
    // Integers of a binary file need no check, since their width already fits their kind. Ordinary
    // reals keep their bits; only infinities, NaN and subnormal values go through the text, so
    // that they end as the same number would in an ASCII file.
    if (FBinary) {
        // What the value's text would give: no number, or what the parser makes of it.
        if (T.Kind == TValueKind::Real &&
            (!std::isfinite(T.Num) || std::fpclassify(T.Num) == FP_SUBNORMAL)) {
            const QByteArray Text = RawOf(T);
            if (!ParseReal(Text, T.Num))
                NoNumber(QString::fromLatin1(Text));
        }
        return;
    }
    const QByteArrayView Number = Trimmed(View(T));
    if (T.Kind == TValueKind::Real) {
        if (!ParseReal(Number, T.Num))
            NoNumber(QString::fromLatin1(Number));
        return;
    }
    // Parsing and range are separate faults with their own messages: 40000 is a number, but does
    // not fit a 16-bit group code.
    if (!ParseInteger(Number, T.INum))
        NoNumber(QString::fromLatin1(Number));
    if (!FitsKind(T.Kind, T.INum))
        FailValue(T, QStringLiteral("the value %1 of group code %2 is out of range")
                         .arg(QString::fromLatin1(Number))
                         .arg(T.Code));
}

const TRawTag& TReader::Pull(std::size_t I)
{
    // In two passes FTotal normally stops the reading before this; the message covers code that
    // asks for a tag without testing AtEnd first.
    while (FPulled <= I)
        if (!PullOne())
            Fail(FLastWhere, QStringLiteral("the file ends early"));
    return FWindow[I - FBase];
}

bool TReader::PullOne()
{
    if (FSplitDone)
        return false;
    // The tag is split in place, as it is large enough to be worth not copying. If there is none,
    // the empty entry has to go again, or the window would hold one tag more than FPulled says.
    TRawTag& T = FWindow.emplace_back();
    if (!NextTag(T)) {
        FWindow.pop_back();
        FSplitDone = FOnePass;
        return false;
    }
    ++FPulled;
    Decode(T);
    // Most tags are none of those the first pass looks at (the count and the place of the last
    // tag serve only the messages of the two passes).
    if (FOnePass &&
        (FScanState.AfterSection || T.Code == 0 || T.Code == 2 || T.Code == 5 || T.Code == 105)) {
        ScanTag(T, FScanState);
        if (FSectionFault || FHandleFault)
            throw TGiveUp{};
    }
    // Done after the scan, so that in the single pass a tag's section and handle faults come
    // before the check of its number. All tags in the window have therefore passed this check.
    CheckNumber(T);
    return true;
}

void TReader::Trim()
{
    // Called when a new object or step begins. After it, each pointer to a tag before FPos is
    // dead.
    while (FBase < FPos && !FWindow.empty()) {
        FWindow.pop_front();
        ++FBase;
    }
    // Nothing looks at the bytes before the window again, but to tell a fault: a mapped file's
    // pages behind it leave the memory the read holds (a later look reads them anew), some 8 MB
    // at a time.
    constexpr qint64 Page = 4096, Step = qint64(8) << 20;
    if (!FMapped || FWindow.empty())
        return;
    // Rounded down to a page, so the page with the front tag stays. With that tag at byte
    // 8,400,000 Keep is 8,396,800, above the step of 8,388,608, and all before it is let go at
    // once; at 8,000,000 nothing happens yet.
    const qint64 Keep = (FWindow.front().Off - FWindow.front().Lead) & ~(Page - 1);
    if (Keep - FLetGo < Step)
        return;
    madvise(const_cast<char*>(FBytes.constData()) + FLetGo, std::size_t(Keep - FLetGo),
            MADV_DONTNEED);
    FLetGo = Keep;
}

void TReader::CheckRemainingValues()
{
    // Goes on from where splitting stands. Straight after Scan that is the whole file; after a
    // fault in reading it is what lies behind the window, whose tags were checked when pulled. It
    // returns only if no fault is found, and the caller then raises its own.
    TRawTag T;
    while (NextTag(T))
        CheckNumber(T);
}

void TReader::Expect(int Code, const char* Value)
{
    // The place must be worked out before Cur is asked for: at the end of the file there is no
    // current tag, and the last one's place stands in.
    if (!Is(Code, Value))
        Fail(AtEnd() ? FLastWhere : WhereOf(Cur()),
             QStringLiteral("\"%1\" expected").arg(QLatin1String(Value)));
    ++FPos;
}

void TReader::Object(TTagList& R)
{
    Trim();
    R.clear();
    // The 0 tag always takes place 0, even in an otherwise empty object. The lookups in TTags
    // begin at 1 and depend on this.
    R.push_back(&Tag(FPos++));
    int Group = 0;
    bool Extended = false;
    while (!AtEnd()) {
        const TRawTag& T = Cur();
        if (T.Code == 0)
            break;
        ++FPos;
        if (T.Code == 102) {
            const String V = ValueOf(T);
            // Counts nested groups: "{" raises the depth and "}" lowers it, but not below 0, so a
            // stray closing tag cannot hide the rest of the object. The 102 tags themselves are
            // dropped too.
            Group += V.startsWith('{') ? 1 : (V.startsWith('}') && Group ? -1 : 0);
            continue;
        }
        // Extended data stands last in an object, so once begun it lasts to the next 0 tag.
        if (T.Code >= 1000)
            Extended = true;
        if (!Group && !Extended)
            R.push_back(&T);
    }
}

// ---- values of an object ------------------------------------------------------------------

struct TTags {
    // Place 0 is not searched, so the first entry must be the object's 0 tag or a filler. Code
    // that builds its own list puts one in front.
    std::span<const TRawTag* const> T;
    const TReader& Rd;
    const TCodeIndex* Index = nullptr; // built over T
    const TRawTag* Find(int Code, std::size_t From = 1) const
    {
        // The index knows only the first place of a code in the whole list, so a search from a
        // later place walks the tags. Index must have been built over this same T.
        if (Index && From == 1 && Index->Covers(Code)) {
            const std::size_t I = Index->First(Code);
            return I ? T[I] : nullptr;
        }
        for (std::size_t I = From; I < T.size(); ++I)
            if (T[I]->Code == Code)
                return T[I];
        return nullptr;
    }
    String Str(int Code, const String& Def = {}) const
    {
        const TRawTag* R = Find(Code);
        return R ? Rd.ValueOf(*R) : Def;
    }
    double Real(int Code, double Def = 0) const
    {
        const TRawTag* R = Find(Code);
        return R ? Rd.RealOf(R) : Def;
    }
    int Int(int Code, int Def = 0) const
    {
        const TRawTag* R = Find(Code);
        if (!R)
            return Def;
        return int(Rd.IntOf(R));
    }
    TPoint3DDouble Pt(int Code, const TPoint3DDouble& Def = {}) const
    {
        // A point's Y and Z have the codes 10 and 20 above its X: Pt(11) reads 11, 21 and 31. Each
        // coordinate falls back on its own default, so a point without Z keeps its X and Y.
        return {Real(Code, Def.X), Real(Code + 10, Def.Y), Real(Code + 20, Def.Z)};
    }
    TPointDouble Pt2(int Code, const TPointDouble& Def = {}) const
    {
        return {Real(Code, Def.X), Real(Code + 10, Def.Y)};
    }
};

THandleStr TReader::HandleOf(std::span<const TRawTag* const> T, int Code)
{
    const TRawTag* R = TTags{T, *this}.Find(Code);
    // An object without a handle, as R12 files may have them, gets a new one. In the single pass
    // that is a placeholder until SettleHandles. Each call for such an object makes another, so
    // callers keep the result.
    return R ? HandleToStr(HexOf(*R)) : FDb->NewHandle();
}

TDbHandle TReader::EntityHandleOf(std::span<const TRawTag* const> T)
{
    // Uses FEntityIndex, so ParseEntity must have built it over these very tags.
    const TRawTag* R = TTags{T, *this, &FEntityIndex}.Find(5);
    return TDbHandle::Of(R ? HexOf(*R) : FDb->NewHandleValue());
}

template <class TLookup>
TDbHandle TReader::CachedHandle(THandleCache& Cache, const TRawTag* R, TLookup Lookup)
{
    // No tag means the empty name, for which each lookup has its own meaning: layer 0, the
    // Standard style, or no line type at all.
    if (!R)
        return Lookup(String());
    if (!R->Plain)
        return Lookup(ValueOf(*R));
    const QByteArrayView B = View(*R);
    // The key for the search only points at the file's bytes and copies nothing; the one stored
    // below is a real copy that owns its bytes. Names that differ in case get entries of their
    // own, which costs one more lookup each.
    const auto It = Cache.constFind(QByteArray::fromRawData(B.data(), B.size()));
    if (It != Cache.cend())
        return *It;
    const TDbHandle H = Lookup(ValueOf(*R));
    Cache.insert(B.toByteArray(), H);
    return H;
}

TKindName TReader::KindNameOf(const TRawTag& T)
{
    if (!T.Plain)
        return ValueOf(T);
    const QByteArrayView B = View(T);
    // Compares raw bytes with the kinds met so far, so only the first entity of each kind pays for
    // building a name.
    for (const auto& [Raw, Name] : FKindNames)
        if (Raw == B)
            return Name;
    const int Known = TKindName::KnownIndex(B);
    TKindName Name = Known >= 0 ? TKindName::Known(Known) : TKindName(ValueOf(T));
    if (FKindNames.size() < 64)
        FKindNames.emplace_back(B.toByteArray(), Name);
    return Name;
}

TDbHandle TReader::OwnerOf(int BlockIndex)
{
    // Entities come block by block, so the last answer is nearly always right. It holds only while
    // a block's handle does not change during reading.
    if (BlockIndex != FOwnerBlock) {
        FOwnerBlock = BlockIndex;
        FOwner = FDb->Blocks[std::size_t(BlockIndex)].ObjHandle;
    }
    return FOwner;
}

THandleStr TReader::LayerHandle(const String& Name)
{
    // Entities in a row mostly share their layer; a name once found keeps its layer.
    if (FLastLayer.has_value() && FLastLayer->first == Name)
        return FLastLayer->second;
    const String N = Name.isEmpty() ? QStringLiteral("0") : Name;
    const int I = FDb->FindLayerByName(N);
    if (I >= 0) {
        FLastLayer.emplace(Name, FDb->Layers[std::size_t(I)].ObjHandle);
        return FLastLayer->second;
    }
    // A layer that no table defines is made here, so the entity keeps its layer. The empty
    // remembered name is not replaced; the next call finds the new layer by its name.
    TLayerData L;
    L.Name = N;
    L.ObjHandle = FDb->NewHandle();
    L.ownerobjhandle = FDb->TableHandles[TDxfDatabase::tbLayer];
    FDb->Layers.push_back(L);
    return L.ObjHandle;
}

THandleStr TReader::LineTypeHandle(const String& Name)
{
    // By layer is the normal case and is held as an empty handle, so it is answered before any
    // search. BYBLOCK is looked up like any other name.
    if (Name.isEmpty() || Name.compare(QStringLiteral("BYLAYER"), Qt::CaseInsensitive) == 0)
        return {};
    const int I = FDb->FindLineTypeByName(Name);
    if (I >= 0)
        return FDb->LineTypes[std::size_t(I)].ObjHandle;
    TLineTypeData L;
    L.Name = Name;
    L.ObjHandle = FDb->NewHandle();
    L.ownerobjhandle = FDb->TableHandles[TDxfDatabase::tbLType];
    FDb->LineTypes.push_back(L);
    return L.ObjHandle;
}

THandleStr TReader::StyleHandle(const String& Name)
{
    const String N = Name.isEmpty() ? QStringLiteral("Standard") : Name;
    const int I = FDb->FindStyleByName(N);
    if (I >= 0)
        return FDb->Styles[std::size_t(I)].ObjHandle;
    TShapeFileData S;
    S.Name = N;
    // A style that is named but not defined still needs a font file, and gets txt.
    S.File_ = QStringLiteral("txt");
    S.ObjHandle = FDb->NewHandle();
    S.ownerobjhandle = FDb->TableHandles[TDxfDatabase::tbStyle];
    FDb->Styles.push_back(S);
    return S.ObjHandle;
}

// A TrueType style names its face and its bold and italic bits in its "ACAD" extended data.
void TReader::ReadStyleFace(std::span<const TRawTag* const> Tags, TShapeFileData& S) const
{
    bool Acad = false;
    for (const TRawTag* R : Tags) {
        if (!R)
            continue;
        if (R->Code == 1001)
            Acad = Equals(*R, "ACAD");
        else if (Acad && R->Code == 1000 && S.TypeFace.isEmpty())
            S.TypeFace = ValueOf(*R);
        else if (Acad && R->Code == 1071) {
            const qint64 Flags = IntOf(R);
            S.Italic = (Flags & 0x1000000) != 0;
            S.Bold = (Flags & 0x2000000) != 0;
        }
    }
}

// ---- sections -----------------------------------------------------------------------------

void TReader::Header()
{
    THeaderVars& H = FDb->Header;
    while (!AtEnd() && !Is(0, "ENDSEC")) {
        Trim();
        // Tags between variables, such as comments, are passed over one at a time.
        if (Cur().Code != 9) {
            ++FPos;
            continue;
        }
        const String Name = ValueOf(Cur());
        std::vector<const TRawTag*> V;
        for (++FPos; !AtEnd() && Cur().Code != 9 && Cur().Code != 0; ++FPos)
            V.push_back(&Cur());
        // The values of a variable have no 0 tag, so an empty entry takes place 0, where the
        // lookups in TTags do not look. The pointers stay good until Trim runs for the next
        // variable.
        V.insert(V.begin(), nullptr);
        TTags T{V, *this};
        if (Name == QLatin1String("$ACADVER")) {
            H.AcadVer = T.Str(1).trimmed();
            // A version name that is not known must not leave a negative version in the database,
            // so the lowest value is 0.
            FDb->AcadVersion = std::max(0, AcadVersionFromName(H.AcadVer));
        } else if (Name == QLatin1String("$DWGCODEPAGE")) {
            const int I = int(DwgCodePageList().indexOf(T.Str(3).trimmed().toLower()));
            H.DWGCodepage = std::max(0, I);
        } else if (Name == QLatin1String("$INSBASE"))
            H.InsertionBasePoint = T.Pt(10);
        else if (Name == QLatin1String("$EXTMIN")) {
            H.extmin = T.Pt(10);
            H.HasExtMin = true;
        } else if (Name == QLatin1String("$EXTMAX")) {
            H.extmax = T.Pt(10);
            H.HasExtMax = true;
        } else if (Name == QLatin1String("$MEASUREMENT"))
            H.Measurement = int16(T.Int(70, 1));
        else if (Name == QLatin1String("$TILEMODE"))
            H.TileMode = int16(T.Int(70, 1));
        else if (Name == QLatin1String("$CLAYER"))
            H.CLayer = T.Str(8);
        else if (Name == QLatin1String("$PEXTMIN"))
            H.PaperspaceExtMin = T.Pt(10);
        else if (Name == QLatin1String("$PEXTMAX"))
            H.PaperspaceExtMax = T.Pt(10);
        else if (Name == QLatin1String("$SNAPMODE"))
            H.SnapOn = T.Int(70) != 0;
        else if (Name == QLatin1String("$SNAPUNIT"))
            H.SnapSpaceXY = T.Pt2(10);
        else if (Name == QLatin1String("$PDMODE"))
            H.pdmode = int16(T.Int(70));
        else if (Name == QLatin1String("$PDSIZE"))
            H.pdsize = T.Real(40);
        else if (Name == QLatin1String("$VIEWCTR"))
            H.viewcenter = T.Pt(10);
        else if (Name == QLatin1String("$VIEWSIZE"))
            H.ViewSize = T.Real(40);
        else if (Name == QLatin1String("$MENU"))
            H.Menu = T.Str(1);
        else if (Name == QLatin1String("$CELTYPE"))
            FCeLType = T.Str(6);
    }
}

void TReader::Tables()
{
    using DB = TDxfDatabase;
    while (!AtEnd() && !Is(0, "ENDSEC")) {
        if (!Is(0, "TABLE")) {
            // Passes over whatever stands between the tables, one object at a time.
            Object();
            continue;
        }
        // Takes the table's own head with its handle and record count. The count is not used:
        // records are read until ENDTAB, or ENDSEC if that is missing.
        Object();
        while (!AtEnd() && !Is(0, "ENDTAB") && !Is(0, "ENDSEC")) {
            const String Kind = ValueOf(Cur());
            const TTagList Tags = Object();
            TTags T{Tags, *this};
            const String Name = T.Str(2);
            if (Kind == QLatin1String("LTYPE")) {
                TLineTypeData L;
                L.Name = Name;
                L.Flag = uint8(T.Int(70));
                L.text = T.Str(3);
                L.NumLineTypeSegs = int16(T.Int(73));
                L.PatternLength = T.Real(40);
                int Seg = 0;
                for (const TRawTag* R : Tags)
                    if (R->Code == 49 && Seg < 16)
                        L.segdata_val[std::size_t(Seg++)] = RealOf(R);
                L.ObjHandle = HandleOf(Tags);
                L.ownerobjhandle = FDb->TableHandles[DB::tbLType];
                // When two records share a name, the first is kept, here and for layers and
                // styles. Lookups by name then have one answer.
                if (FDb->FindLineTypeByName(Name) < 0)
                    FDb->LineTypes.push_back(L);
            } else if (Kind == QLatin1String("LAYER")) {
                TLayerData L;
                L.Name = Name;
                L.Flag = uint8(T.Int(70));
                L.Color = int16(T.Int(62, 7));
                L.LineWeight = int16(T.Int(370, -3));
                L.TrueColor = T.Int(420, -1);
                L.PlotFlag = int16(T.Int(290, 1));
                L.ObjHandle = HandleOf(Tags);
                L.ownerobjhandle = FDb->TableHandles[DB::tbLayer];
                if (FDb->FindLayerByName(Name) < 0) {
                    // The line type table may come after the layers, so the name is kept until all
                    // tables are read. Size is taken before the push, which makes it the new
                    // layer's index.
                    FPendingLayerLineTypes.push_back({FDb->Layers.size(), T.Str(6)});
                    FDb->Layers.push_back(L);
                }
            } else if (Kind == QLatin1String("STYLE")) {
                TShapeFileData S;
                S.Name = Name;
                S.Flag = uint8(T.Int(70));
                S.height = T.Real(40);
                S.width = T.Real(41, 1);
                S.angle = T.Real(50) * DegToRad;
                S.Flag2 = uint8(T.Int(71));
                S.lastshapeheight = T.Real(42);
                S.File_ = T.Str(3);
                S.bigfontname = T.Str(4);
                ReadStyleFace(Tags, S);
                S.ObjHandle = HandleOf(Tags);
                S.ownerobjhandle = FDb->TableHandles[DB::tbStyle];
                // Styles without a name are all kept, since a missing name cannot tell whether two
                // are the same.
                if (Name.isEmpty() || FDb->FindStyleByName(Name) < 0)
                    FDb->Styles.push_back(S);
            } else if (Kind == QLatin1String("VIEW")) {
                TViewData V;
                V.Name = Name;
                V.Flag = uint8(T.Int(70));
                V.ht = T.Real(40);
                V.center = T.Pt2(10);
                V.width = T.Real(41);
                V.dir = T.Pt(11, {0, 0, 1});
                V.target = T.Pt(12);
                V.lenslength = T.Real(42, 50);
                V.frontclip = T.Real(43);
                V.backclip = T.Real(44);
                V.twist = T.Real(50);
                V.viewmode = int16(T.Int(71));
                V.ObjHandle = HandleOf(Tags);
                V.ownerobjhandle = FDb->TableHandles[DB::tbView];
                FDb->Views.push_back(V);
            } else if (Kind == QLatin1String("UCS")) {
                TUCSData U;
                U.Name = Name;
                U.Flag = uint8(T.Int(70));
                U.org = T.Pt(10);
                U.xdir = T.Pt(11, {1, 0, 0});
                U.ydir = T.Pt(12, {0, 1, 0});
                U.ObjHandle = HandleOf(Tags);
                U.ownerobjhandle = FDb->TableHandles[DB::tbUcs];
                FDb->UCSs.push_back(U);
            } else if (Kind == QLatin1String("VPORT")) {
                TVPortData V;
                V.Name = Name;
                V.Flag = uint8(T.Int(70));
                V.ll = T.Pt2(10);
                V.ur = T.Pt2(11, {1, 1});
                V.center = T.Pt2(12);
                V.snapbase = T.Pt2(13);
                V.snapdist = T.Pt2(14, {1, 1});
                V.griddist = T.Pt2(15, {1, 1});
                V.viewdir = T.Pt(16, {0, 0, 1});
                V.target = T.Pt(17);
                V.viewheight = T.Real(40, 1);
                V.aspect = T.Real(41, 1);
                V.lenslength = T.Real(42, 50);
                V.frontclip = T.Real(43);
                V.backclip = T.Real(44);
                V.snaprot = T.Real(50);
                V.viewtwist = T.Real(51);
                V.viewmode = int16(T.Int(71));
                V.zoomperc = int16(T.Int(72, 100));
                V.fastzoom = int16(T.Int(73, 1));
                V.ucsicon = int16(T.Int(74, 3));
                V.snapmode = int16(T.Int(75));
                V.gridmode = int16(T.Int(76));
                V.snapstyle = int16(T.Int(77));
                V.snapisopair = int16(T.Int(78));
                V.ObjHandle = HandleOf(Tags);
                V.ownerobjhandle = FDb->TableHandles[DB::tbVPort];
                FDb->VPorts.push_back(V);
            } else if (Kind == QLatin1String("APPID")) {
                TNamedRecordData R;
                R.Name = Name;
                R.Flag = uint8(T.Int(70));
                R.ObjHandle = HandleOf(Tags);
                R.ownerobjhandle = FDb->TableHandles[DB::tbAppId];
                FDb->AppIds.push_back(R);
            } else if (Kind == QLatin1String("DIMSTYLE")) {
                TDimStyleData R;
                R.Name = Name;
                R.Flag = uint8(T.Int(70));
                R.ObjHandle = HandleOf(Tags, 105);
                R.ownerobjhandle = FDb->TableHandles[DB::tbDimStyle];
                // The defaults are the values TDimStyleData starts with, so a variable that the
                // file leaves out keeps them.
                R.Scale = T.Real(40, R.Scale);
                R.ArrowSize = T.Real(41, R.ArrowSize);
                R.ExtOffset = T.Real(42, R.ExtOffset);
                R.ExtExtension = T.Real(44, R.ExtExtension);
                R.TextHorizontal = T.Int(73, 1) != 0;
                R.ZeroSuppress = int16(T.Int(78));
                R.AngleZeroSuppress = int16(T.Int(79));
                R.TextHeight = T.Real(140, R.TextHeight);
                R.LinearFactor = T.Real(144, R.LinearFactor);
                R.Gap = T.Real(147, R.Gap);
                R.AngleDecimals = int16(T.Int(179));
                R.Decimals = int16(T.Int(271, R.Decimals));
                R.DecimalSeparator = char16_t(T.Int(278, '.'));
                FDb->DimStyles.push_back(R);
            } else if (Kind == QLatin1String("BLOCK_RECORD")) {
                const TRawTag* H = T.Find(5);
                if (H)
                    FBlockRecordHandles.insert(Name.toUpper(), HandleToStr(HexOf(*H)));
                if (const TRawTag* L = T.Find(340))
                    FBlockRecordLayouts.insert(Name.toUpper(), HandleToStr(HexOf(*L)));
            }
        }
        if (Is(0, "ENDTAB"))
            ++FPos;
    }
    // Runs once the section is through. A name that no LTYPE record defined is made by
    // LineTypeHandle, and a layer without one gets Continuous.
    for (const auto& [Index, Name] : FPendingLayerLineTypes) {
        const THandleStr H = LineTypeHandle(Name.isEmpty() ? QStringLiteral("Continuous") : Name);
        FDb->Layers[Index].linetypeobjhandle = H;
    }
}

String CanonicalBlockName(const String& Name)
{
    // R12 files write the two spaces with "$" and later ones with "*". Both must end as one name,
    // or an R12 file would get a second model space beside the one made for every drawing.
    if (Name.compare(QStringLiteral("$MODEL_SPACE"), Qt::CaseInsensitive) == 0 ||
        Name.compare(QStringLiteral("*Model_Space"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("*Model_Space");
    if (Name.compare(QStringLiteral("$PAPER_SPACE"), Qt::CaseInsensitive) == 0 ||
        Name.compare(QStringLiteral("*Paper_Space"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("*Paper_Space");
    return Name;
}

void TReader::Blocks()
{
    while (!AtEnd() && !Is(0, "ENDSEC")) {
        if (!Is(0, "BLOCK")) {
            Fail(WhereOf(Cur()), QStringLiteral("\"BLOCK\" expected"));
        }
        const TTagList Tags = Object();
        TTags T{Tags, *this};
        const String Name = CanonicalBlockName(T.Str(2));
        if (Name.isEmpty())
            Fail(WhereOf(*Tags[0]), QStringLiteral("a block without a name"));
        // Read here, as Tags is of no use once the first entity has been gathered. Everything else
        // needed from T is taken before the loop over the entities for the same reason.
        const THandleStr Begin = HandleOf(Tags);
        // A name met before, including the two spaces made in front of this section, is filled
        // further instead of being made again.
        int Index = FBlockNames->Find(Name);
        if (Index < 0) {
            TDbBlock B;
            B.Name = Name;
            const THandleStr Rec = FBlockRecordHandles.value(Name.toUpper());
            B.ObjHandle = Rec.isEmpty() ? FDb->NewHandle() : Rec;
            B.layoutobjhandle = FBlockRecordLayouts.value(Name.toUpper(), NullHandle());
            FDb->Blocks.push_back(B);
            Index = int(FDb->Blocks.size()) - 1;
        }
        // Taken after the push above, which may have moved all blocks.
        TDbBlock& B = FDb->Blocks[std::size_t(Index)];
        B.Flags = int16(T.Int(70));
        B.Base = T.Pt(10);
        B.XRefPath = T.Str(1);
        B.BeginHandle = Begin;
        const bool Layout =
            Name == QLatin1String("*Model_Space") || Name == QLatin1String("*Paper_Space");
        // An ordinary block's list begins with an entity for the BLOCK record itself; model and
        // paper space have none. The test for an empty list keeps a block met twice from getting a
        // second one.
        if (!Layout && B.Entities.empty()) {
            TDbEntity Start;
            Start.KindName = QStringLiteral("BLOCK");
            Start.Header.enttype = AD_ENT_BLOCK;
            Start.Header.enthandle = Begin;
            Start.Header.ownerobjhandle = B.ObjHandle;
            Start.Header.entlayerobjhandle = LayerHandle(T.Str(8));
            Start.Header.entcolor = int16(T.Int(62, 256));
            Start.LineType = LineTypeHandle(T.Str(6));
            Start.Data = TBlockBeginData{B.Base, Name, B.Flags};
            B.Entities.push_back(std::move(Start));
        }
        while (!AtEnd() && !Is(0, "ENDBLK")) {
            // An ENDSEC or a new BLOCK here means that ENDBLK is missing. Without this test the
            // rest of the section would be read as entities of this block.
            if (Is(0, "ENDSEC") || Is(0, "BLOCK"))
                Fail(WhereOf(Cur()), QStringLiteral("the block \"%1\" has no end").arg(Name));
            Object(FEntityTags);
            TDbEntity Ent = ParseEntity(FEntityTags, Index);
            FDb->Blocks[std::size_t(Index)].Entities.push_back(std::move(Ent));
        }
        if (AtEnd())
            Fail(FLastWhere, QStringLiteral("the block \"%1\" has no end").arg(Name));
        Object(FEntityTags);
        FDb->Blocks[std::size_t(Index)].EndHandle = HandleOf(FEntityTags);
    }
}

void TReader::Entities()
{
    const int Model = FDb->ModelSpaceIndex();
    const int Paper = FDb->PaperSpaceIndex();
    // Room for every entity of the entity sections in model space, where they mostly go. A
    // single pass has not counted them: room for one entity in 32 bytes of the rest of the file
    // (they take some 100), at most eight times those bytes; only the pages filled are touched.
    std::vector<TDbEntity>& ModelList = FDb->Blocks[std::size_t(Model)].Entities;
    std::size_t Expected = FEntityCount;
    if (FOnePass) {
        const auto Rest = std::size_t(std::max<qint64>(0, FBytes.size() - FAt));
        // Two limits on the guess: one entity per 32 bytes of file, and eight times the file's
        // rest in memory. For a TDbEntity above 256 bytes the second is the lower one. The room is
        // only a guess; a longer list still grows.
        Expected = std::min(Rest / 32, Rest / sizeof(TDbEntity) * 8);
    }
    if (ModelList.capacity() < ModelList.size() + Expected) {
        try {
            ModelList.reserve(ModelList.size() + Expected);
            HugePages(ModelList);
        } catch (const std::bad_alloc&) {
            // The list grows as it is filled.
        }
    }
    while (!AtEnd() && !Is(0, "ENDSEC")) {
        Object(FEntityTags);
        // Looks without the index, which at this point still belongs to the entity before.
        const bool InPaper = TTags{FEntityTags, *this}.Int(67) == 1;
        const int Index = InPaper ? Paper : Model;
        TDbEntity Ent = ParseEntity(FEntityTags, Index);
        Ent.PaperSpace = InPaper;
        FDb->Blocks[std::size_t(Index)].Entities.push_back(std::move(Ent));
    }
}

// The dictionaries the writer makes take the file's handles, so what the file's other objects
// say of them stays true; their other entries and every other object are kept as read.
void TReader::Objects()
{
    TDxfDatabase& Db = *FDb;
    bool First = true;
    // A handle the root names for one of these counts only when an object of the right kind
    // has it; else the writer would make a second object with a handle already taken.
    struct TTaken {
        THandleStr* Handle;
        const char* Kind;
        bool Named = false, Met = false;
    };
    std::array<TTaken, 4> Taken{{{&Db.GroupDictionary, "DICTIONARY"},
                                 {&Db.LayoutDictionary, "DICTIONARY"},
                                 {&Db.MLineStyleDictionary, "DICTIONARY"},
                                 {&Db.StandardMLineStyle, "MLINESTYLE"}}};
    // Notes that the file itself named this handle. Only then does the loop at the end replace it
    // if no fitting object turns up; a handle made by the reader stays.
    auto Name = [&](THandleStr& H, const THandleStr& Value) {
        H = Value;
        for (TTaken& T : Taken)
            if (T.Handle == &H)
                T.Named = true;
    };
    while (!AtEnd() && !Is(0, "ENDSEC")) {
        const bool Layout = Is(0, "LAYOUT");
        const TTagList Tags = Object();
        const THandleStr Handle = HandleOf(Tags);
        const String Kind = ValueOf(*Tags[0]);
        // Only the very first object of the section can be the root dictionary. Any later
        // DICTIONARY counts as one of the others or is kept as it is.
        const bool Root = First && Kind == QLatin1String("DICTIONARY");
        First = false;
        if (Root)
            Db.RootDictionary = Handle;
        // Works as the root comes first and has already set the handles by the time the named
        // objects are met. An MLINESTYLE standing before its dictionary is not recognised; it is
        // kept as an ordinary object, and the standard style gets a new handle below.
        for (TTaken& T : Taken)
            if (Handle == *T.Handle && Kind == QLatin1String(T.Kind))
                T.Met = true;
        const bool Own = Root || Handle == Db.GroupDictionary || Handle == Db.LayoutDictionary ||
                         Handle == Db.MLineStyleDictionary;
        if (Own && Kind == QLatin1String("DICTIONARY")) {
            TDbDictionaryEntries Extra{Handle, {}};
            for (std::size_t I = 1; I + 1 < Tags.size(); ++I) {
                // An entry is a key in code 3 directly followed by its handle in 350 or 360.
                // Anything else in the dictionary is passed over.
                if (Tags[I]->Code != 3 || (Tags[I + 1]->Code != 350 && Tags[I + 1]->Code != 360))
                    continue;
                const String Key = ValueOf(*Tags[I]);
                const THandleStr Value = HandleToStr(HexOf(*Tags[I + 1]));
                if (Root && Key == QLatin1String("ACAD_GROUP"))
                    Name(Db.GroupDictionary, Value);
                else if (Root && Key == QLatin1String("ACAD_LAYOUT"))
                    Name(Db.LayoutDictionary, Value);
                else if (Root && Key == QLatin1String("ACAD_MLINESTYLE"))
                    Name(Db.MLineStyleDictionary, Value);
                else if (Handle == Db.MLineStyleDictionary &&
                         Key.compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0)
                    Name(Db.StandardMLineStyle, Value);
                else if (Handle != Db.LayoutDictionary)
                    Extra.Entries.push_back({Key, Value});
            }
            if (!Extra.Entries.empty())
                Db.DictionaryEntries.push_back(std::move(Extra));
            continue;
        }
        if (Handle == Db.StandardMLineStyle && Kind == QLatin1String("MLINESTYLE"))
            continue;
        if (!Layout) {
            TDbObject O{Kind, Handle, {}, {}};
            if (const TRawTag* Owner = TTags{Tags, *this}.Find(330))
                O.Owner = HandleToStr(HexOf(*Owner));
            O.Tags.reserve(Tags.size());
            // The tags are copied as text, since the window drops the originals. The 0 tag is
            // among them.
            for (const TRawTag* R : Tags)
                O.Tags.push_back({R->Code, ValueOf(*R)});
            Db.Objects.push_back(std::move(O));
            continue;
        }
        TDbLayout L;
        L.ObjHandle = HandleOf(Tags);
        std::size_t Split = Tags.size();
        // A LAYOUT carries plot settings first and its own data behind this marker, and both use
        // codes such as 1, 70 and 40 for different things. Without the split the layout's name
        // would be read from the page setup. With no marker all tags count as plot settings.
        for (std::size_t I = 1; I < Tags.size(); ++I)
            if (Tags[I]->Code == 100 && Equals(*Tags[I], "AcDbLayout"))
                Split = I;
        const std::vector<const TRawTag*> PlotTags(Tags.begin(), Tags.begin() + long(Split));
        // Begins with the 0 tag, so that the real tags start at place 1, where the lookups begin.
        std::vector<const TRawTag*> LayTags{Tags[0]};
        LayTags.insert(LayTags.end(), Tags.begin() + long(Split), Tags.end());
        TTags P{PlotTags, *this}, T{LayTags, *this};
        L.Plot.pagesetupname = P.Str(1);
        L.Plot.printerorconfigfilename = P.Str(2);
        L.Plot.papersize = P.Str(4);
        L.Plot.plotviewname = P.Str(6);
        L.Plot.leftmargin = P.Real(40);
        L.Plot.bottommargin = P.Real(41);
        L.Plot.rightmargin = P.Real(42);
        L.Plot.topmargin = P.Real(43);
        L.Plot.paperwidth = P.Real(44);
        L.Plot.paperheight = P.Real(45);
        L.Plot.origin = {P.Real(46), P.Real(47)};
        L.Plot.windowmin = {P.Real(48), P.Real(49)};
        L.Plot.windowmax = {P.Real(140), P.Real(141)};
        L.Plot.realworldunits = P.Real(142, 1);
        L.Plot.drawingunits = P.Real(143, 1);
        L.Plot.plotlayoutflag = int16(P.Int(70));
        L.Plot.plotpaperunits = int16(P.Int(72));
        L.Plot.plotrotation = int16(P.Int(73));
        L.Plot.plottype = int16(P.Int(74));
        L.Plot.currentstylesheet = P.Str(7);
        L.Plot.scaletype = int16(P.Int(75));
        L.Plot.scalefactor = P.Real(147, 1);
        L.Plot.paperimageorigin = {P.Real(148), P.Real(149)};
        L.Layout.Name = T.Str(1);
        L.Layout.Flag = int16(T.Int(70));
        L.Layout.taborder = int16(T.Int(71));
        L.Layout.limmin = {T.Real(10), T.Real(20), 0};
        L.Layout.limmax = {T.Real(11), T.Real(21), 0};
        L.Layout.inspt = T.Pt(12);
        L.Layout.extmin = {T.Real(14), T.Real(24)};
        L.Layout.extmax = {T.Real(15), T.Real(25)};
        L.Layout.elev = T.Real(146);
        L.Layout.ucsorg = T.Pt(13);
        L.Layout.ucsxdir = T.Pt(16, {1, 0, 0});
        L.Layout.ucsydir = T.Pt(17, {0, 1, 0});
        L.Layout.ucsorthoviewtype = int16(T.Int(76));
        // The first 330 behind the marker names the paper space block. The one before it, which
        // names the owner, is not in this list.
        if (const TRawTag* B = T.Find(330))
            L.Layout.pspaceblockrec = HandleToStr(HexOf(*B));
        if (const TRawTag* V = T.Find(331))
            L.Layout.lastactivevport = HandleToStr(HexOf(*V));
        FDb->Layouts.push_back(L);
    }
    // Named by the file but never met with the right kind: the old handle may belong to some other
    // object, so a new one is taken.
    for (const TTaken& T : Taken)
        if (T.Named && !T.Met)
            *T.Handle = Db.NewHandle();
}

void TReader::SkipSection()
{
    while (!AtEnd() && !Is(0, "ENDSEC")) {
        // Trims at each tag, so a long unknown section does not pile up in the window.
        ++FPos;
        Trim();
    }
}

// ---- entities -----------------------------------------------------------------------------

void ReadTextData(const TTags& T, TTextData& D, TPoint3DDouble& Pt, int VertCode)
{
    Pt = T.Pt(10);
    D.height = T.Real(40);
    D.rotang = T.Real(50) * DegToRad;
    D.widthfactor = T.Real(41, 1);
    D.oblique = T.Real(51) * DegToRad;
    D.generationflag = uint8(T.Int(71));
    D.justification = uint8(T.Int(72));
    D.vertalignment = uint8(T.Int(VertCode));
    // Without a second point the first one stands in. VertCode is a parameter because TEXT has its
    // vertical alignment in 73, while in attributes 73 is the field width and 74 the alignment.
    const TPoint3DDouble Second = T.Pt(11, Pt);
    D.secondtextloc = {Second.X, Second.Y};
}

// The fields attribute definitions and attributes share.
template <class TAttr> TAttr TReader::ReadAttribute(const TTags& T)
{
    TAttr D;
    ReadTextData(T, D.TextData, D.pt0, 74);
    D.TextData.shapefileobjhandle =
        CachedHandle(FStyleHandles, T.Find(7), [this](const String& N) { return StyleHandle(N); });
    D.tag = T.Str(2);
    D.attflag = uint8(T.Int(70));
    D.fieldwidth = int16(T.Int(73));
    return D;
}

TDbEntity TReader::ParseEntity(const TTagList& All, int BlockIndex)
{
    // Attributes of newer versions may carry an embedded multi-line text after code 101.
    std::size_t Own = 0;
    // The tags from 101 on repeat codes of the entity itself with other meanings, so the fields
    // are read only from the part before. All still has them for kinds kept whole.
    while (Own < All.size() && All[Own]->Code != 101)
        ++Own;
    const std::span<const TRawTag* const> Tags(All.data(), Own);
    // Must come before the first lookup through T and before EntityHandleOf, as both trust this
    // index.
    FEntityIndex.Build(Tags);
    TTags T{Tags, *this, &FEntityIndex};
    TDbEntity Ent;
    TEntityHeaderData& H = Ent.Header;
    Ent.KindName = KindNameOf(*Tags[0]);
    H.enthandle = EntityHandleOf(Tags);
    H.Source.Byte =
        quint32(std::min<qint64>(Tags[0]->Off + 1, std::numeric_limits<quint32>::max()));
    H.ownerobjhandle = OwnerOf(BlockIndex);
    H.entlayerobjhandle =
        CachedHandle(FLayerHandles, T.Find(8), [this](const String& N) { return LayerHandle(N); });
    Ent.LineType = CachedHandle(FLineTypeHandles, T.Find(6),
                                [this](const String& N) { return LineTypeHandle(N); });
    H.entcolor = int16(T.Int(62, 256));
    H.TrueColor = T.Int(420, -1);
    H.LineWeight = int16(T.Int(370, -1));
    H.entltscale = T.Real(48, 1);
    H.entthickness = T.Real(39);
    if (T.Int(60) == 1)
        H.entflags |= 4;
    const TPoint3DDouble Ex = T.Pt(210, {0, 0, 1});
    H.extrusion = {Ex.X, Ex.Y, Ex.Z};
    const String& K = Ent.KindName;
    if (K == QLatin1String("LINE")) {
        H.enttype = AD_ENT_LINE;
        Ent.Data = TLineData{T.Pt(10), T.Pt(11)};
    } else if (K == QLatin1String("CIRCLE")) {
        H.enttype = AD_ENT_CIRCLE;
        Ent.Data = TCircleData{T.Pt(10), T.Real(40)};
    } else if (K == QLatin1String("ARC")) {
        H.enttype = AD_ENT_ARC;
        Ent.Data = TArcData{T.Pt(10), T.Real(40), T.Real(50) * DegToRad, T.Real(51) * DegToRad};
    } else if (K == QLatin1String("ELLIPSE")) {
        H.enttype = AD_ENT_ELLIPSE;
        Ent.Data = TEllipseData{T.Pt(10), T.Pt(11), T.Real(40, 1), T.Real(41),
                                T.Real(42, 2 * std::numbers::pi)};
    } else if (K == QLatin1String("SOLID") || K == QLatin1String("TRACE")) {
        H.enttype = K == QLatin1String("SOLID") ? AD_ENT_SOLID : AD_ENT_TRACE;
        // A missing fourth corner falls on the third, which gives a triangle.
        Ent.Data = TSolidData{T.Pt(10), T.Pt(11), T.Pt(12), T.Pt(13, T.Pt(12))};
    } else if (K == QLatin1String("TEXT")) {
        H.enttype = AD_ENT_TEXT;
        TTextRecData D;
        ReadTextData(T, D.TextData, D.pt0, 73);
        D.TextData.shapefileobjhandle = CachedHandle(
            FStyleHandles, T.Find(7), [this](const String& N) { return StyleHandle(N); });
        D.textstr = T.Str(1);
        Ent.Data = D;
    } else if (K == QLatin1String("ATTDEF")) {
        H.enttype = AD_ENT_ATTDEF;
        TAttDefData D = ReadAttribute<TAttDefData>(T);
        D.defaultval = T.Str(1);
        D.prompt = T.Str(3);
        Ent.Data = D;
    } else if (K == QLatin1String("ATTRIB")) {
        H.enttype = AD_ENT_ATTRIB;
        TAttribData D = ReadAttribute<TAttribData>(T);
        D.attval = T.Str(1);
        Ent.Data = D;
    } else if (K == QLatin1String("INSERT")) {
        H.enttype = AD_ENT_INSERT;
        TInsertData D;
        D.pt0 = T.Pt(10);
        D.xscale = T.Real(41, 1);
        D.yscale = T.Real(42, 1);
        D.zscale = T.Real(43, 1);
        D.rotang = T.Real(50) * DegToRad;
        D.attribsfollow = int16(T.Int(66));
        D.numcols = int16(T.Int(70, 1));
        D.numrows = int16(T.Int(71, 1));
        D.coldist = T.Real(44);
        D.rowdist = T.Real(45);
        Ent.Data = D;
        const String Block = CanonicalBlockName(T.Str(2));
        if (Block.isEmpty())
            Fail(WhereOf(*Tags[0]), QStringLiteral("an insert without a block name"));
        FPendingInserts.push_back(
            {BlockIndex, FDb->Blocks[std::size_t(BlockIndex)].Entities.size(), Block});
    } else if (K == QLatin1String("POLYLINE")) {
        H.enttype = AD_ENT_POLYLINE;
        TPLineData D;
        D.z1 = T.Real(30);
        D.polyflag = int16(T.Int(70));
        D.StartWidth = T.Real(40);
        D.EndWidth = T.Real(41);
        D.meshm = int16(T.Int(71));
        D.meshn = int16(T.Int(72));
        D.meshmdensity = int16(T.Int(73));
        D.meshndensity = int16(T.Int(74));
        D.fittype = int16(T.Int(75));
        Ent.Data = D;
    } else if (K == QLatin1String("VERTEX")) {
        H.enttype = AD_ENT_VERTEX;
        TVertexData D;
        D.pt0 = T.Pt(10);
        D.StartWidth = T.Real(40);
        D.EndWidth = T.Real(41);
        // Tells a width written as 0 from one that is absent, which both read as 0 above.
        D.startwidthvalid = T.Find(40) ? 1 : 0;
        D.endwidthvalid = T.Find(41) ? 1 : 0;
        D.Bulge = T.Real(42);
        D.tangentdir = T.Real(50) * DegToRad;
        D.vertexflag = int16(T.Int(70));
        for (int C = 71; C <= 74; ++C)
            if (T.Find(C))
                D.polyfacevert.push_back(int16(T.Int(C)));
        D.polyfacevertcount = int16(D.polyfacevert.size());
        Ent.Data = D;
    } else if (K == QLatin1String("SEQEND")) {
        H.enttype = AD_ENT_SEQEND;
    } else if (K == QLatin1String("LWPOLYLINE")) {
        H.enttype = AD_ENT_LWPLINE_NO;
        TLWPlineData D;
        const int Flags = T.Int(70);
        // The closed bit 1 becomes 0x200 and bit 128 becomes 0x100, so 129 gives 0x300. The bits
        // 0x20 and 0x10 are added below when a vertex has a width or a bulge other than 0.
        D.Flag = int16(((Flags & 1) ? 0x200 : 0) | ((Flags & 128) ? 0x100 : 0));
        D.constantwidth = T.Real(43);
        D.elevation = T.Real(38);
        for (const TRawTag* R : Tags) {
            // Each 10 begins a new vertex, and the codes behind it belong to that one. This is why
            // the tags are walked in order instead of looked up.
            if (R->Code == 10)
                D.Points.push_back({RealOf(R), 0, 0, 0, 0});
            else if (D.Points.empty())
                continue;
            else if (R->Code == 20)
                D.Points.back().Y = RealOf(R);
            else if (R->Code == 40 || R->Code == 41) {
                (R->Code == 40 ? D.Points.back().StartWidth : D.Points.back().EndWidth) = RealOf(R);
                D.Flag |= 0x20;
            } else if (R->Code == 42) {
                D.Points.back().Bulge = RealOf(R);
                if (D.Points.back().Bulge != 0)
                    D.Flag |= 0x10;
            }
        }
        D.numpoints = int32(D.Points.size());
        Ent.Data = D;
    } else if (K == QLatin1String("SPLINE")) {
        H.enttype = AD_ENT_SPLINE;
        TSPLineData D;
        // Bit 8 is taken out and bit 4 is set below if there are weights, whatever the file says:
        // a flag of 11 becomes 3, and 7 with weights.
        D.Flag = int16(T.Int(70) & ~8);
        D.degree = int16(T.Int(71, 3));
        D.knottol = T.Real(42, 1e-10);
        D.ctltol = T.Real(43, 1e-10);
        D.fittol = T.Real(44, 1e-10);
        D.starttangent = T.Pt(12);
        D.endtangent = T.Pt(13);
        std::size_t Weight = 0;
        for (std::size_t I = 1; I < Tags.size(); ++I) {
            const TRawTag* R = Tags[I];
            const double V = RealOf(R);
            if (R->Code == 40)
                D.Knots.push_back(V);
            else if (R->Code == 10)
                D.ControlPoints.push_back({{V, 0, 0}, -1.0});
            else if (R->Code == 20 && !D.ControlPoints.empty())
                D.ControlPoints.back().Pt.Y = V;
            else if (R->Code == 30 && !D.ControlPoints.empty())
                D.ControlPoints.back().Pt.Z = V;
            else if (R->Code == 11)
                D.FitPoints.push_back({V, 0, 0});
            else if (R->Code == 21 && !D.FitPoints.empty())
                D.FitPoints.back().Y = V;
            else if (R->Code == 31 && !D.FitPoints.empty())
                D.FitPoints.back().Z = V;
            else if (R->Code == 41)
                Weight++;
        }
        // Weights may stand before the control points they belong to, so they are given out only
        // now, by their order. With four points and two weights the first two get them; weights
        // beyond the points are left out.
        std::size_t W = 0;
        for (const TRawTag* R : Tags)
            if (R->Code == 41 && W < D.ControlPoints.size())
                D.ControlPoints[W++].Weight = RealOf(R);
        if (Weight)
            D.Flag |= 4;
        Ent.Data = D;
    } else if (K == QLatin1String("MTEXT")) {
        H.enttype = AD_ENT_MTEXT;
        TMTextData D;
        D.pt0 = T.Pt(10);
        D.xdir = T.Pt(11, {1, 0, 0});
        // The direction vector wins over the angle. With only an angle of 90 the direction becomes
        // (0, 1, 0), apart from rounding.
        if (!T.Find(11) && T.Find(50)) {
            const double A = T.Real(50) * DegToRad;
            D.xdir = {std::cos(A), std::sin(A), 0};
        }
        D.ht = T.Real(40, 1);
        D.refrectwid = T.Real(41);
        D.attachpt = uint8(T.Int(71, 1));
        D.drawdir = uint8(T.Int(72, 1));
        D.linespacingstyle = int16(T.Int(73, 1));
        D.linespacingfactor = T.Real(44, 1);
        D.boxht = T.Real(43);
        D.shapefileobjhandle = CachedHandle(FStyleHandles, T.Find(7),
                                            [this](const String& N) { return StyleHandle(N); });
        // A long text is split into pieces of code 3, with the last piece in code 1. They are
        // joined in the order of the file, the 1 at the end.
        for (const TRawTag* R : Tags)
            if (R->Code == 3)
                D.FullTextStr += ValueOf(*R);
        D.FullTextStr += T.Str(1);
        Ent.Data = D;
    } else if (K == QLatin1String("HATCH")) {
        H.enttype = AD_ENT_HATCH_NO;
        THatchDbData D;
        D.pt0 = T.Pt(10);
        D.Name = T.Str(2);
        D.Solidfill = int16(T.Int(70));
        D.Associative = int16(T.Int(71));
        // A hatch repeats the same codes for each path and edge, so it is read with a cursor. Next
        // skips forward to the code asked for and stops behind it; it never goes back, so the
        // calls must follow the order of the file exactly.
        std::size_t I = 1;
        auto Next = [&](int Code) -> const TRawTag* {
            while (I < Tags.size() && Tags[I]->Code != Code)
                ++I;
            return I < Tags.size() ? Tags[I++] : nullptr;
        };
        auto Val = [&](int Code) {
            const TRawTag* R = Next(Code);
            if (!R)
                Fail(WhereOf(*Tags[0]), QStringLiteral("a hatch lacks group code %1").arg(Code));
            return RealOf(R);
        };
        auto Peek = [&] { return I < Tags.size() ? Tags[I]->Code : -1; };
        const int NumPaths = int(Val(91));
        for (int P = 0; P < NumPaths; ++P) {
            THatchBoundaryData B;
            B.PathFlag = int32(Val(92));
            // Bit 2 marks a path given as a polyline with its own vertices. Other paths are lists
            // of edges.
            if (B.PathFlag & 2) {
                const bool Bulges = Val(72) != 0;
                B.Closed = Val(73) != 0;
                const int N = int(Val(93));
                for (int V = 0; V < N; ++V) {
                    TLWPLinePoint Pt;
                    Pt.X = Val(10);
                    Pt.Y = Val(20);
                    // The bulge is optional even if the path says it has them. Asking Val for it
                    // without looking would run on to a later vertex's bulge and lose the points
                    // between.
                    if (Bulges && Peek() == 42)
                        Pt.Bulge = Val(42);
                    B.Vertices.push_back(Pt);
                }
            } else {
                const int N = int(Val(93));
                for (int V = 0; V < N; ++V) {
                    THatchEdge Ed;
                    Ed.Type = uint8(Val(72));
                    // Stores the values in the order of the codes given, which is the only thing
                    // that tells them apart later. A line has 4 of them, an arc 6 and an ellipse
                    // 8.
                    auto Take = [&](std::initializer_list<int> Codes) {
                        for (int C : Codes)
                            Ed.Values.push_back(Val(C));
                    };
                    if (Ed.Type == 1)
                        Take({10, 20, 11, 21});
                    else if (Ed.Type == 2)
                        Take({10, 20, 40, 50, 51, 73});
                    else if (Ed.Type == 3)
                        Take({10, 20, 11, 21, 40, 50, 51, 73});
                    else if (Ed.Type == 4) {
                        // A spline's data is read but not kept, so its edge has an empty Values.
                        // It still has to be read, so that the cursor stands at the next edge
                        // afterwards.
                        Val(94);
                        const bool Rational = Val(73) != 0;
                        Val(74);
                        const int NK = int(Val(95));
                        const int NC = int(Val(96));
                        for (int Q = 0; Q < NK; ++Q)
                            Val(40);
                        for (int Q = 0; Q < NC; ++Q) {
                            Val(10);
                            Val(20);
                            if (Rational && Peek() == 42)
                                Val(42);
                        }
                        // 97 can be the spline's number of fit points or the path's number of
                        // boundary objects. Only a 11 or 12 behind it shows the first; otherwise
                        // it is left for the count read after the edges.
                        if (Peek() == 97 && I + 1 < Tags.size() &&
                            (Tags[I + 1]->Code == 11 || Tags[I + 1]->Code == 12)) {
                            const int NF = int(Val(97));
                            for (int Q = 0; Q < NF; ++Q) {
                                Val(11);
                                Val(21);
                            }
                            if (Peek() == 12) {
                                Val(12), Val(22), Val(13), Val(23);
                            }
                        }
                    }
                    B.Edges.push_back(Ed);
                }
            }
            const int NB = int(Val(97));
            for (int Q = 0; Q < NB; ++Q) {
                const TRawTag* R = Next(330);
                if (R)
                    B.Boundaries.push_back(HandleToStr(HexOf(*R)));
            }
            D.Paths.push_back(B);
        }
        // What follows the boundaries is looked up by code again. It needs a list of its own
        // because the boundary data uses codes such as 72 and 73 too, and the 0 tag goes in front
        // to fill place 0.
        std::vector<const TRawTag*> Tail(Tags.begin() + long(std::min(I, Tags.size())), Tags.end());
        Tail.insert(Tail.begin(), Tags[0]);
        TTags After{Tail, *this};
        D.Style = int16(After.Int(75));
        D.PatternType = int16(After.Int(76, 1));
        D.angle = After.Real(52) * DegToRad;
        D.ScaleOrSpacing = After.Real(41, 1);
        D.DoubleHatch = int16(After.Int(77));
        D.PixelSize = After.Real(47);
        if (const TRawTag* S = After.Find(78)) {
            std::size_t J = 1;
            while (J < Tail.size() && Tail[J] != S)
                ++J;
            D.NumDefLines = int16(After.Int(78));
            ++J;
            auto At = [&](int Code) {
                // Gives 0 and stays where it is if the next tag has another code, so one missing
                // value does not shift those behind it.
                return J < Tail.size() && Tail[J]->Code == Code ? RealOf(Tail[J++]) : 0.0;
            };
            // Ends at the first tag that is not a 53, whatever the count says, so PatternLines can
            // be shorter than NumDefLines.
            for (int L = 0; L < D.NumDefLines && J < Tail.size() && Tail[J]->Code == 53; ++L) {
                THatchPatternLine P;
                P.Angle = At(53);
                P.Base.X = At(43);
                P.Base.Y = At(44);
                P.Offset.X = At(45);
                P.Offset.Y = At(46);
                const int N = int(At(79));
                for (int Dash = 0; Dash < N && J < Tail.size() && Tail[J]->Code == 49; ++Dash)
                    P.Dashes.push_back(At(49));
                D.PatternLines.push_back(std::move(P));
            }
        }
        if (const TRawTag* S = After.Find(98)) {
            std::size_t J = 1;
            while (J < Tail.size() && Tail[J] != S)
                ++J;
            // Takes pairs of tags as long as a 10 comes next. The count in 98 only marks the
            // start.
            for (++J; J + 1 < Tail.size() && Tail[J]->Code == 10; J += 2)
                D.SeedPoints.push_back({RealOf(Tail[J]), RealOf(Tail[J + 1])});
        }
        Ent.Data = D;
    } else if (K == QLatin1String("VIEWPORT")) {
        H.enttype = AD_ENT_VIEWPORT;
        TViewportEntData D;
        D.cen = T.Pt(10);
        D.width = T.Real(40);
        D.height = T.Real(41);
        D.stackval = int16(T.Int(68));
        D.Id = int16(T.Int(69, 1));
        D.viewcenter = T.Pt2(12);
        D.viewsnapbase = T.Pt2(13);
        D.viewsnapdist = T.Pt2(14, {1, 1});
        D.viewgriddist = T.Pt2(15, {1, 1});
        D.viewdir = T.Pt(16, {0, 0, 1});
        D.viewtarget = T.Pt(17);
        D.viewlenslength = T.Real(42, 50);
        D.viewfrontclip = T.Real(43);
        D.viewbackclip = T.Real(44);
        D.viewheight = T.Real(45, 1);
        D.viewsnapangle = T.Real(50);
        D.viewtwist = T.Real(51);
        D.viewcirclezoom = int16(T.Int(72, 100));
        D.statusflags = T.Int(90);
        D.StandardScale = int16(T.Int(75));
        D.stylesheet = T.Str(1);
        D.rendermode = int16(T.Int(281));
        D.ucsvp = int16(T.Int(71));
        D.ucsiconatucsorigin = int16(T.Int(74));
        D.ucsorg = T.Pt(110);
        D.ucsxdir = T.Pt(111, {1, 0, 0});
        D.ucsydir = T.Pt(112, {0, 1, 0});
        D.ucsorthoviewtype = int16(T.Int(79));
        D.ucselevation = T.Real(146);
        D.ObjHandle = H.enthandle;
        Ent.Data = D;
    } else {
        H.enttype = AD_ENT_PROXY_GENERIC;
        if (const int P = Ent.KindName.KnownProxy(); P >= 0)
            H.enttype = int16(AD_ENT_PROXY_KNOWN + P);
        // Goes over All and not Tags, so an embedded part behind 101 is kept as well. Every value
        // is copied as text.
        for (const TRawTag* R : All)
            Ent.ProxyTags.push_back({R->Code, ValueOf(*R)});
    }
    return Ent;
}

// ---- the whole file -----------------------------------------------------------------------

void TReader::SettleHandles(bool InEntities)
{
    const std::vector<THandleStr> Settled = FDb->SettleNewHandles();
    if (Settled.empty())
        return;
    // The caches of names may hold placeholders; what follows looks names up anew.
    FLastLayer.reset();
    FLayerHandles.clear();
    FLineTypeHandles.clear();
    FStyleHandles.clear();
    const auto Fix = [&](THandleStr& H) {
        // A placeholder in this form has eight characters and the first is 0x80 or above. Empty
        // handles and handles from the file leave here, which also keeps H[0] from being read in
        // an empty string.
        if (H.size() != 8 || H[0].unicode() < 0x80)
            return;
        // A placeholder is the base plus its number in the order of making, which is its place in
        // Settled: base + 3 becomes Settled[3].
        const THandleValue N = HandleFromStr(H) - TDxfDatabase::DeferredHandleBase;
        if (N < Settled.size())
            H = Settled[std::size_t(N)];
    };
    const auto FixValue = [&](TDbHandle& H) {
        const THandleValue N = H.Value() - TDxfDatabase::DeferredHandleBase;
        if (H.Value() >= TDxfDatabase::DeferredHandleBase && N < Settled.size())
            H = TDbHandle::Of(HandleFromStr(Settled[std::size_t(N)]));
    };
    TDxfDatabase& Db = *FDb;
    for (THandleStr& H : Db.TableHandles)
        Fix(H);
    for (THandleStr* H :
         {&Db.RootDictionary, &Db.GroupDictionary, &Db.LayoutDictionary, &Db.MLineStyleDictionary,
          &Db.StandardMLineStyle, &Db.Header.LinetypeHandle})
        Fix(*H);
    const auto Rows = [&](auto& Table) {
        for (auto& R : Table) {
            Fix(R.ObjHandle);
            Fix(R.ownerobjhandle);
        }
    };
    Rows(Db.LineTypes);
    Rows(Db.Layers);
    Rows(Db.Styles);
    Rows(Db.Views);
    Rows(Db.UCSs);
    Rows(Db.VPorts);
    Rows(Db.AppIds);
    Rows(Db.DimStyles);
    for (TLayerData& L : Db.Layers)
        Fix(L.linetypeobjhandle);
    for (TDbLayout& L : Db.Layouts) {
        Fix(L.ObjHandle);
        Fix(L.Layout.pspaceblockrec);
        Fix(L.Layout.lastactivevport);
    }
    for (TDbObject& O : Db.Objects) {
        Fix(O.Handle);
        Fix(O.Owner);
    }
    for (TDbDictionaryEntries& D : Db.DictionaryEntries) {
        Fix(D.Dictionary);
        for (auto& E : D.Entries)
            Fix(E.second);
    }
    for (TDbBlock& B : Db.Blocks) {
        Fix(B.ObjHandle);
        Fix(B.BeginHandle);
        Fix(B.EndHandle);
        Fix(B.layoutobjhandle);
        // Walking over all entities is the costly part and is skipped when no entity can hold a
        // placeholder.
        if (!InEntities)
            continue;
        for (TDbEntity& E : B.Entities) {
            FixValue(E.Header.enthandle);
            FixValue(E.Header.ownerobjhandle);
            FixValue(E.Header.entlayerobjhandle);
            FixValue(E.LineType);
            // Each entity type with a handle that may be made anew needs a branch here. A new one
            // that is forgotten would keep placeholders in the finished drawing. The boundary
            // handles of a hatch come straight from the file and need none.
            if (auto* D = EntityData<TTextRecData>(E))
                FixValue(D->TextData.shapefileobjhandle);
            else if (auto* A = EntityData<TAttribData>(E))
                FixValue(A->TextData.shapefileobjhandle);
            else if (auto* F = EntityData<TAttDefData>(E))
                FixValue(F->TextData.shapefileobjhandle);
            else if (auto* M = EntityData<TMTextData>(E))
                FixValue(M->shapefileobjhandle);
            else if (auto* I = EntityData<TInsertData>(E))
                FixValue(I->blockheaderobjhandle);
            else if (auto* V = EntityData<TViewportEntData>(E))
                Fix(V->ObjHandle);
        }
    }
}

void TReader::Finish()
{
    TDxfDatabase& Db = *FDb;
    // What every drawing has.
    if (Db.FindLayerByName(QStringLiteral("0")) < 0)
        LayerHandle(QStringLiteral("0"));
    for (const char* N : {"ByBlock", "ByLayer", "Continuous"})
        if (Db.FindLineTypeByName(QString::fromLatin1(N)) < 0) {
            TLineTypeData L;
            L.Name = QString::fromLatin1(N);
            L.ObjHandle = Db.NewHandle();
            L.ownerobjhandle = Db.TableHandles[TDxfDatabase::tbLType];
            // Put at the front one after the other, so if all three are missing the order becomes
            // Continuous, ByLayer, ByBlock. Places in the list shift, which does no harm as layers
            // and entities refer to line types by handle.
            Db.LineTypes.insert(Db.LineTypes.begin(), L);
        }
    if (Db.FindStyleByName(QStringLiteral("Standard")) < 0)
        StyleHandle(QStringLiteral("Standard"));
    // A style made here has the look of the drawing's unit system.
    TDimStyleData Standard = Db.Header.Measurement ? MetricDimStyle() : TDimStyleData{};
    // Adds the row only if no name matches without regard to case, so a file's own "STANDARD" is
    // kept. Row is a copy and can be changed here.
    auto Named = [&](auto& Rows, const char* N, TDxfDatabase::TTableId Id, auto Row) {
        for (const TNamedRecordData& R : Rows)
            if (R.Name.compare(QLatin1String(N), Qt::CaseInsensitive) == 0)
                return;
        Row.Name = QString::fromLatin1(N);
        Row.ObjHandle = Db.NewHandle();
        Row.ownerobjhandle = Db.TableHandles[Id];
        Rows.push_back(Row);
    };
    Named(Db.AppIds, "ACAD", TDxfDatabase::tbAppId, TNamedRecordData{});
    Named(Db.DimStyles, "Standard", TDxfDatabase::tbDimStyle, Standard);
    if (Db.VPorts.empty()) {
        TVPortData V;
        V.Name = QStringLiteral("*ACTIVE");
        V.ObjHandle = Db.NewHandle();
        V.ownerobjhandle = Db.TableHandles[TDxfDatabase::tbVPort];
        Db.VPorts.push_back(V);
    }
    for (const char* N : {"*Model_Space", "*Paper_Space"})
        if (Db.FindBlockByName(QString::fromLatin1(N)) < 0)
            Db.AddBlockRecord(QString::fromLatin1(N), {});
    for (TDbBlock& B : Db.Blocks) {
        // Empty when the block did not come from a BLOCKS section, as for the two spaces of a file
        // without one.
        if (B.BeginHandle.isEmpty())
            B.BeginHandle = Db.NewHandle();
        if (B.EndHandle.isEmpty())
            B.EndHandle = Db.NewHandle();
    }
    // Layouts: kept when the file has them, made for model and paper space otherwise.
    for (TDbLayout& L : Db.Layouts) {
        // The layout names its block, and the block is made to point back. This must come before
        // the loop below, which would otherwise give a space a second layout.
        const int B = Db.FindBlockByHandle(L.Layout.pspaceblockrec);
        if (B >= 0)
            Db.Blocks[std::size_t(B)].layoutobjhandle = L.ObjHandle;
    }
    for (int I : {Db.ModelSpaceIndex(), Db.PaperSpaceIndex()}) {
        TDbBlock& B = Db.Blocks[std::size_t(I)];
        if (Db.FindLayoutByHandle(B.layoutobjhandle) >= 0)
            continue;
        TDbLayout L;
        L.ObjHandle = Db.NewHandle();
        L.Layout.Name =
            I == Db.ModelSpaceIndex() ? QStringLiteral("Model") : QStringLiteral("Layout1");
        L.Layout.taborder = I == Db.ModelSpaceIndex() ? 0 : 1;
        L.Layout.pspaceblockrec = B.ObjHandle;
        L.Supplied = true;
        B.layoutobjhandle = L.ObjHandle;
        Db.Layouts.push_back(L);
    }
    // Runs after the layouts are complete and clears each link to a layout that does not exist.
    for (TDbBlock& B : Db.Blocks)
        if (B.layoutobjhandle.isEmpty() || Db.FindLayoutByHandle(B.layoutobjhandle) < 0)
            B.layoutobjhandle = NullHandle();
    for (const TPendingInsert& P : FPendingInserts) {
        int B = FBlockNames->Find(P.Name);
        // An insert of a block that is defined nowhere gets an empty block of that name. Find
        // takes in the appended block on its next call, so further inserts of the name share it.
        if (B < 0) {
            Db.AddBlockRecord(P.Name, {});
            B = int(Db.Blocks.size()) - 1;
        }
        std::get<TInsertData>(Db.Blocks[std::size_t(P.Block)].Entities[P.Entity].Data)
            .blockheaderobjhandle = Db.Blocks[std::size_t(B)].ObjHandle;
    }
    Db.Header.LinetypeHandle = LineTypeHandle(FCeLType);
}

bool IsBinaryDxf(const QByteArray& ABytes)
{
    // 22 bytes in all, of which the first seven are not compared. The length is given with the
    // text because it ends in a zero byte that belongs to it.
    return ABytes.size() >= 22 && ABytes[7] == ' ' &&
           ABytes.mid(8, 14) == QByteArray("Binary DXF\r\n\x1a\0", 14);
}

std::unique_ptr<TDxfDatabase> TReader::Read()
{
    FDb = std::make_unique<TDxfDatabase>(TDxfDatabase::EmptyTag{});
    FDb->AcadVersion = AcadVerR12;
    const bool Binary = IsBinaryDxf(FBytes);
    // Needs the database, whose block list it refers to.
    FBlockNames.emplace(FDb->Blocks);
    FBinary = Binary;
    // The first tag of a file has the code 0. With two-byte codes it fills both bytes; with
    // one-byte codes the second is already the first letter of its value and not 0.
    FTwoByteCodes = Binary && FBytes.size() > 23 && FBytes[22] == 0 && FBytes[23] == 0;
    FindCodePage();
    RestartTags();
    if (FOnePass) {
        // The handles are claimed as the reading meets them: one made anew before the last is
        // claimed waits as a placeholder, given its handle once the file has been split whole.
        FDb->DeferNewHandles();
        // After DeferNewHandles, so that these too are placeholders. Made for real now, they could
        // take handles that the file uses further on.
        FDb->MakeStructuralHandles();
        const THandleValue Structural = FDb->DeferredCount();
        ReadSections();
        ScanRest();
        // The structural handles go only to the tables and dictionaries: the entities hold a
        // placeholder only when more were made.
        SettleHandles(FDb->DeferredCount() > Structural);
        Finish();
        return std::move(FDb);
    }
    // The faults of the file come in this order: its form, its values, its sections, its
    // handles, then what the reading of the drawing finds.
    Scan();
    if (FSectionFault || FHandleFault) {
        CheckRemainingValues();
        const auto& F = FSectionFault ? *FSectionFault : *FHandleFault;
        Fail(F.first, F.second);
    }
    FDb->MakeStructuralHandles();
    try {
        ReadSections();
    } catch (const EOpenDWG&) {
        // A value fault is already the first one, since values are checked in the order of the
        // file. For another fault the rest is checked, and a value fault there is raised in its
        // place.
        if (!FValueFault)
            CheckRemainingValues();
        throw;
    }
    Finish();
    return std::move(FDb);
}

void TReader::ReadSections()
{
    bool Eof = false;
    while (!AtEnd()) {
        Trim();
        if (Is(0, "EOF")) {
            Eof = true;
            break;
        }
        // Comments may stand between the sections.
        if (Cur().Code == 999) {
            ++FPos;
            continue;
        }
        Expect(0, "SECTION");
        if (AtEnd() || Cur().Code != 2)
            Fail(AtEnd() ? FLastWhere : WhereOf(Cur()), QStringLiteral("a section without a name"));
        const String Name = ValueOf(Cur());
        ++FPos;
        if (Name == QLatin1String("HEADER"))
            Header();
        else if (Name == QLatin1String("TABLES"))
            Tables();
        else if (Name == QLatin1String("BLOCKS")) {
            // The two spaces are made before any other block, with the handles their records gave,
            // so the section's own *Model_Space and *Paper_Space find them by name. Files that do
            // not list them still have them.
            for (const char* N : {"*Model_Space", "*Paper_Space"})
                if (FDb->FindBlockByName(QString::fromLatin1(N)) < 0) {
                    TDbBlock B;
                    B.Name = QString::fromLatin1(N);
                    const THandleStr Rec = FBlockRecordHandles.value(B.Name.toUpper());
                    B.ObjHandle = Rec.isEmpty() ? FDb->NewHandle() : Rec;
                    B.layoutobjhandle = FBlockRecordLayouts.value(B.Name.toUpper(), NullHandle());
                    FDb->Blocks.push_back(B);
                }
            Blocks();
        } else if (Name == QLatin1String("ENTITIES")) {
            for (const char* N : {"*Model_Space", "*Paper_Space"})
                if (FDb->FindBlockByName(QString::fromLatin1(N)) < 0)
                    FDb->AddBlockRecord(QString::fromLatin1(N), {});
            Entities();
        } else if (Name == QLatin1String("OBJECTS"))
            Objects();
        else if (Name == QLatin1String("CLASSES"))
            for (; !AtEnd() && !Is(0, "ENDSEC"); ++FPos) {
                Trim();
                FDb->Classes.push_back({Cur().Code, ValueOf(Cur())});
            }
        else
            SkipSection();
        if (AtEnd())
            Fail(FLastWhere, QStringLiteral("the section %1 has no end").arg(Name));
        // Each section method stops at ENDSEC without passing it, so it is taken here, in one
        // place for all.
        Expect(0, "ENDSEC");
    }
    if (!Eof)
        Fail(FLastWhere, QStringLiteral("the file ends without EOF"));
}

} // namespace

String DecodeDxfUnicode(const String& S)
{
    String R;
    R.reserve(S.size());
    for (int I = 0; I < S.size(); ++I) {
        if (S[I] == '\\' && I + 6 < S.size() + 0 &&
            S.mid(I, 3).compare(QLatin1String("\\U+"), Qt::CaseInsensitive) == 0) {
            bool Ok = false;
            const uint Code = S.mid(I + 3, 4).toUInt(&Ok, 16);
            if (Ok) {
                // Each escape gives one UTF-16 unit, so two escaped halves of a surrogate pair
                // come to stand side by side and form their character without more work.
                R += QChar(ushort(Code));
                I += 6;
                continue;
            }
        }
        R += S[I];
    }
    return R;
}

int CheckDxfStructure(const QByteArray& Bytes)
{
    if (Bytes.size() >= 22 && Bytes.mid(8, 14) == QByteArray("Binary DXF\r\n\x1a\0", 14))
        return Bytes.contains(QByteArray("EOF\0", 4)) ? od_Ok : od_BadFile;
    // Only the first 4,096 and the last 64 bytes are looked at, so the check costs the same for
    // any size. A file whose opening comments push the first SECTION beyond that is answered with
    // od_BadFile.
    const QByteArray Head = Bytes.left(4096).trimmed();
    const QByteArray Tail = Bytes.right(64).trimmed();
    const bool StartsRight = Head.startsWith("0") || Head.startsWith("999");
    if (!StartsRight || !Head.contains("SECTION") || !Tail.endsWith("EOF"))
        return od_BadFile;
    return od_Ok;
}

namespace {

std::unique_ptr<TDxfDatabase> ReadBytes(const QByteArray& Bytes, const String& FileName,
                                        bool Mapped)
{
    // A sound file is read in one pass; a file with a fault again in two, which find the fault
    // it is told by.
    try {
        return TReader(Bytes, FileName, true, Mapped).Read();
    } catch (const TGiveUp&) {
    } catch (const EOpenDWG&) {
    }
    // A new reader, since the first left its database, claimed handles and window half filled. The
    // fault of the first attempt is dropped, and this one raises its own in the fixed order. Other
    // exceptions, such as running out of memory, are not caught above.
    return TReader(Bytes, FileName, false, Mapped).Read();
}

} // namespace

String DxfEntityPlace(const String& FileName, const TEntityHeaderData& Header)
{
    const qint64 At = qint64(Header.Source.Byte) - 1;
    QFile File(FileName);
    // An entity made here has 0 in Byte, which gives -1. A file now shorter than the place is
    // answered the same way.
    if (At < 0 || !File.open(QIODevice::ReadOnly) || File.size() < At)
        return {};
    if (IsBinaryDxf(File.read(22)))
        return QStringLiteral("byte %1").arg(At);
    File.seek(0);
    // The line of the value at At: the line ends before it, plus one.
    qint64 Lines = 1, Left = At;
    while (Left > 0) {
        const QByteArray Part = File.read(std::min<qint64>(Left, 1 << 20));
        if (Part.isEmpty())
            return {};
        Lines += Part.count('\n');
        Left -= Part.size();
    }
    return QStringLiteral("line %1").arg(Lines);
}

std::unique_ptr<TDxfDatabase> ReadDxf(const QByteArray& Bytes, const String& FileName)
{
    return ReadBytes(Bytes, FileName, false);
}

std::unique_ptr<TDxfDatabase> ReadDxfFile(QFile& File, const String& FileName)
{
    const qint64 Size = File.size();
    uchar* Mapped = Size > 0 ? File.map(0, Size) : nullptr;
    // An empty file cannot be mapped and is read as empty bytes, which then fail in the reader
    // like any other malformed file.
    if (!Mapped)
        return ReadDxf(File.readAll(), FileName);
    struct TUnmap {
        QFile& F;
        uchar* P;
        // Runs when the function returns or throws, after ReadBytes has finished with its readers.
        // The database must hold nothing that points into the mapping, which is why texts and
        // cached names are copied out of the bytes.
        ~TUnmap() { F.unmap(P); }
    } Unmap{File, Mapped};
    return ReadBytes(QByteArray::fromRawData(reinterpret_cast<const char*>(Mapped), Size), FileName,
                     true);
}
