// The reader as it was before its tags stayed in the file's bytes, kept only as the reference
// the reader's results are compared with (DxfReaderSameTest.cpp).

#include "DxfReferenceReader.h"

#include "dxf/DxfIO.h"

#include "foundation/CodePage.h"

#include <QHash>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>

namespace {

// Turns the bytes of a DXF drawing, ASCII or binary, into a TDxfDatabase. The bytes are first cut
// into one flat list of tags, each a group code with its value; the texts are then decoded, the
// numbers checked and the handles of the file claimed. Only after that do the section readers walk
// the list through one shared cursor, FPos, each stopping at its ENDSEC, and fill the database.
// Names met before their records, such as a layer's line type or an insert's block, are noted and
// turned into handles later. A last step supplies what a drawing must have and links layouts and
// inserts. A failed check throws EOpenDWG, so a caller gets a whole database or none.
constexpr double DegToRad = std::numbers::pi / 180.0;

// The kind follows from the group code alone, by KindOf. It decides how many bytes a binary value
// takes and how the text of a value is checked in both formats.
enum class TValueKind : quint8 {
    Text,
    Real,
    Int16,
    Int32,
    Int64,
    Bool,
    Binary
};

// One group code with its value. The tokenizers fill Code, Raw and Where; DecodeAndCheck fills the
// rest, so Value, Kind and the numbers mean nothing before it has run.
struct TRawTag {
    int Code = 0;
    QByteArray Raw; // ASCII: a view into the file's bytes
    // The decoded text. For the other kinds it is the trimmed text of the number, or the hex
    // digits of binary data.
    String Value;
    qint64 Where = 0; // line of the value (ASCII) or byte offset (binary)
    // A number's value, parsed once when the tags are checked.
    TValueKind Kind = TValueKind::Text;
    // Set for integers too, as the double of INum, so RealOf serves both kinds. Above 2^53 such a
    // double may be rounded.
    double Num = 0;
    // Set for the integer kinds only; a Real tag leaves it 0, which is why TTags::Int asks for the
    // kind first.
    qint64 INum = 0;
};

bool IsNumberKind(TValueKind K)
{
    // Binary is left out because its value is a run of hex digits, which could pass for a number.
    return K != TValueKind::Text && K != TValueKind::Binary;
}

bool IsIntegerKind(TValueKind K)
{
    return IsNumberKind(K) && K != TValueKind::Real;
}

// A tag's value as a real number: the parsed one of a number, else the text's.
double RealOf(const TRawTag* R)
{
    // A text that is no number gives 0 here and no error, since DecodeAndCheck leaves texts
    // unchecked.
    return IsNumberKind(R->Kind) ? R->Num : R->Value.toDouble();
}

// The standard parsers take exactly the numbers Qt's do, but a leading "+"; whatever they
// refuse goes to Qt's for the final word.
template <class T> bool ParseNumber(QByteArrayView B, T& Out)
{
    // from_chars takes no leading space and stops at the first character it can't use, so callers
    // trim first and the end is tested below.
    const char* First = B.data();
    const char* Last = First + B.size();
    const auto R = std::from_chars(First, Last, Out);
    // The whole view has to be used up: "12x" stops at the x and is refused, as is an empty view.
    // Refusal isn't an error yet, because "+5" is refused here too and passes in the callers'
    // second try.
    return R.ec == std::errc() && R.ptr == Last && First != Last;
}

// QByteArray::trimmed without the copy it makes of a line that has spaces to lose.
QByteArrayView Trimmed(QByteArrayView B)
{
    // The range from tab to carriage return also holds line feed, vertical tab and form feed.
    auto Space = [](char C) { return C == ' ' || (C >= '\t' && C <= '\r'); };
    qsizetype First = 0, Last = B.size();
    // The First < Last test ends the loop on a blank line, which comes out as an empty view.
    while (First < Last && Space(B[First]))
        ++First;
    while (Last > First && Space(B[Last - 1]))
        --Last;
    // The result still points into the bytes of B, so it lives no longer than they do.
    return B.sliced(First, Last - First);
}

// The ranges don't overlap, so the order of the tests is free. A code in none of them is text;
// that takes in the handle codes 5, 105 and 330 as well as names and comments. In a binary file a
// wrong answer here would take the wrong number of bytes and put every later tag out of step.
TValueKind KindOf(int C)
{
    if ((C >= 10 && C <= 59) || (C >= 110 && C <= 149) || (C >= 210 && C <= 239) ||
        (C >= 460 && C <= 469) || (C >= 1010 && C <= 1059))
        return TValueKind::Real;
    if ((C >= 60 && C <= 79) || (C >= 170 && C <= 179) || (C >= 270 && C <= 289) ||
        (C >= 370 && C <= 389) || (C >= 400 && C <= 409) || (C >= 1060 && C <= 1070))
        return TValueKind::Int16;
    if ((C >= 90 && C <= 99) || (C >= 420 && C <= 429) || (C >= 440 && C <= 459) || C == 1071)
        return TValueKind::Int32;
    if (C >= 160 && C <= 169)
        return TValueKind::Int64;
    if (C >= 290 && C <= 299)
        return TValueKind::Bool;
    if ((C >= 310 && C <= 319) || C == 1004)
        return TValueKind::Binary;
    return TValueKind::Text;
}

// Reads one file, once: Read hands the database away at its end. The steps share FTags, FPos and
// FDb. Objects are passed about as vectors of pointers into FTags, which stay valid because no tag
// is added after the tokenizer is done.
class TReader {
public:
    // The bytes are held by reference, and ASCII tags view them directly, so the caller's array
    // has to outlive the reader.
    TReader(const QByteArray& Bytes, const String& FileName) : FBytes(Bytes), FFile(FileName) {}
    std::unique_ptr<TDxfDatabase> Read();

private:
    // Where is a line number in an ASCII file and a byte offset in a binary one, and the message
    // says which. FBinary must therefore be set before the first value is read. Being noreturn, it
    // lets callers go on without a return of their own.
    [[noreturn]] void Fail(qint64 Where, const String& What) const
    {
        throw EOpenDWG(od_BadFile,
                       FBinary ? QStringLiteral("%1, byte %2: %3").arg(FFile).arg(Where).arg(What)
                               : QStringLiteral("%1, line %2: %3").arg(FFile).arg(Where).arg(What));
    }
    void TokenizeAscii();
    void TokenizeBinary();
    void DecodeAndCheck();
    void ClaimHandles();

    bool AtEnd() const { return FPos >= FTags.size(); }
    // Needs a current tag: test AtEnd first.
    const TRawTag& Cur() const { return FTags[FPos]; }
    // False at the end of the tags. A loop that runs until Is finds its end mark has to test AtEnd
    // as well, or it would go on past the last tag.
    bool Is(int Code, const char* Value) const
    {
        return !AtEnd() && Cur().Code == Code && Cur().Value == QLatin1String(Value);
    }
    void Expect(int Code, const char* Value);
    // The tags of one object: from the current 0-tag to the next, without reactor and extension
    // groups and extended data.
    std::vector<const TRawTag*> Object();

    void Header();
    void Tables();
    void Blocks();
    void Entities();
    void Objects();
    void SkipSection();
    void Finish();

    THandleStr HandleOf(const std::vector<const TRawTag*>& T, int Code = 5);
    THandleStr LayerHandle(const String& Name);
    THandleStr LineTypeHandle(const String& Name);
    THandleStr StyleHandle(const String& Name);
    TDbEntity ParseEntity(const std::vector<const TRawTag*>& T, int BlockIndex);
    template <class TAttr> TAttr ReadAttribute(const struct TTags& T);

    const QByteArray& FBytes;
    String FFile;
    bool FBinary = false;
    // Filled by one tokenizer and not resized afterwards; the pointers that Object hands out
    // depend on that.
    std::vector<TRawTag> FTags;
    // The one cursor of the section readers. Object and Expect move it forward, and nothing sets
    // it back.
    std::size_t FPos = 0;
    std::unique_ptr<TDxfDatabase> FDb;
    // The header names the current line type before the line types are read, so the name waits
    // here until Finish.
    String FCeLType;
    // An insert may name a block that comes later in the file, so the name is kept and resolved in
    // Finish. Block and Entity are indices, not pointers, because both vectors may move their
    // elements as they grow.
    struct TPendingInsert {
        int Block;
        std::size_t Entity;
        String Name;
    };
    std::vector<TPendingInsert> FPendingInserts;
    // Index of a layer and the name of its line type, kept until the end of Tables because the
    // LTYPE table may follow the LAYER table.
    std::vector<std::pair<std::size_t, String>> FPendingLayerLineTypes;
    // Filled from the BLOCK_RECORD table and used when the blocks themselves are made, so a block
    // keeps the handle other objects know it by.
    QHash<String, THandleStr> FBlockRecordHandles; // upper-cased name
    // The same for the layout a block record names in code 340.
    QHash<String, THandleStr> FBlockRecordLayouts;
    // The name is kept as it was asked for, so an empty name is found again too, although it
    // stands for layer "0".
    std::optional<std::pair<String, THandleStr>> FLastLayer;
};

// ---- tags --------------------------------------------------------------------------------

void TReader::TokenizeAscii()
{
    // NextLine adds one for each line it hands out, so Line is the number, from 1, of the line
    // last read.
    qint64 Line = 0;
    qint64 Start = 0;
    const qint64 N = FBytes.size();
    const char* Data = FBytes.constData();
    // Lines are views into the file's bytes, which outlive the tags.
    auto NextLine = [&](QByteArray& Out) {
        // A file that ends in a line feed has no empty line after it: Start is then N already.
        if (Start >= N)
            return false;
        const void* Nl = std::memchr(Data + Start, '\n', std::size_t(N - Start));
        // A last line without a line feed runs to the end of the bytes.
        const qint64 End = Nl ? static_cast<const char*>(Nl) - Data : N;
        qint64 Stop = End;
        // Takes one carriage return off, so both CR LF and bare LF files give the same lines.
        if (Stop > Start && Data[Stop - 1] == '\r')
            --Stop;
        // fromRawData copies nothing; the array is only a view.
        Out = QByteArray::fromRawData(Data + Start, Stop - Start);
        Start = End + 1;
        ++Line;
        return true;
    };
    QByteArray CodeLine, ValueLine;
    // A guess at the number of tags that saves regrowing the vector. It sets capacity only, so a
    // poor guess costs time or memory, not correctness.
    FTags.reserve(std::size_t(N / 12));
    while (NextLine(CodeLine)) {
        const QByteArrayView CodeText = Trimmed(CodeLine);
        // One blank line at the very end of the file is let pass. A blank line elsewhere in the
        // place of a code fails below as no number.
        if (CodeText.isEmpty() && Start >= N)
            break;
        int Code = 0;
        bool Ok = ParseNumber(CodeText, Code);
        // The second try, which takes what from_chars refuses, such as "+5".
        if (!Ok)
            Code = CodeText.toByteArray().toInt(&Ok);
        if (!Ok)
            Fail(Line, QStringLiteral("the group code \"%1\" is no number")
                           .arg(QString::fromLatin1(
                               CodeText.first(std::min<qsizetype>(40, CodeText.size())))));
        // Tags come in pairs of lines. A code without its value means the file was cut off.
        if (!NextLine(ValueLine))
            Fail(Line, QStringLiteral("the file ends after a group code"));
        // Line is by now the number of the value's line. The value stays raw because the code page
        // may be named further on; DecodeAndCheck fills the empty members.
        FTags.push_back({Code, ValueLine, {}, Line, {}, 0, 0});
    }
}

void TReader::TokenizeBinary()
{
    FBinary = true;
    // The first tag follows the 22 bytes of the signature that Read has checked.
    qint64 P = 22;
    const qint64 N = FBytes.size();
    const auto* B = reinterpret_cast<const unsigned char*>(FBytes.constData());
    // The first tag has code 0 and a text. With two-byte codes the file goes on with 00 00; with
    // one-byte codes it goes on with 00 and the first letter of the text, as in 00 'S' of SECTION.
    const bool TwoByteCodes = N > 23 && B[22] == 0 && B[23] == 0;
    // Called before bytes are taken, so a value cut off by the end of the file fails and isn't
    // read past the array.
    auto Need = [&](qint64 Count) {
        if (P + Count > N)
            Fail(P, QStringLiteral("the file ends inside a value"));
    };
    // Builds the value from the highest byte down, so the result doesn't depend on the byte order
    // of the machine: the bytes 34 12 give 0x1234.
    auto Le = [&](int Bytes) {
        Need(Bytes);
        quint64 V = 0;
        for (int I = Bytes - 1; I >= 0; --I)
            V = (V << 8) | B[P + I];
        P += Bytes;
        return V;
    };
    while (P < N) {
        // The offset of the tag's code, not of its value, is what error messages name.
        const qint64 At = P;
        int Code = 0;
        if (TwoByteCodes) {
            // The cast by way of qint16 keeps the sign: FF FF is code -1, not 65535.
            Code = int(qint16(Le(2)));
        } else {
            Code = int(Le(1));
            // One byte can't hold the larger codes, so 255 announces that the code itself follows
            // in two bytes.
            if (Code == 255)
                Code = int(qint16(Le(2)));
        }
        // Values are turned back into text, as an ASCII file would have them, so one check in
        // DecodeAndCheck serves both formats.
        QByteArray Raw;
        switch (KindOf(Code)) {
        case TValueKind::Real: {
            const quint64 Bits = Le(8);
            double D;
            // The bytes were put together as an integer; copying the bits gives the double without
            // converting the value.
            std::memcpy(&D, &Bits, 8);
            // Seventeen significant digits bring back the same double when the text is parsed
            // again.
            Raw = QByteArray::number(D, 'g', 17);
            break;
        }
        case TValueKind::Int16:
            Raw = QByteArray::number(qint16(Le(2)));
            break;
        case TValueKind::Int32:
            Raw = QByteArray::number(qint32(Le(4)));
            break;
        case TValueKind::Int64:
            Raw = QByteArray::number(qint64(Le(8)));
            break;
        case TValueKind::Bool:
            Raw = QByteArray::number(int(Le(1)));
            break;
        case TValueKind::Binary: {
            // The length is one byte, so a chunk holds at most 255 bytes and gives at most 510 hex
            // digits.
            const int Len = int(Le(1));
            Need(Len);
            Raw = FBytes.mid(P, Len).toHex().toUpper();
            P += Len;
            break;
        }
        case TValueKind::Text: {
            // A text ends with a zero byte, which is stepped over and isn't part of the value.
            const qint64 End = FBytes.indexOf('\0', P);
            if (End < 0)
                Fail(P, QStringLiteral("the file ends inside a text"));
            Raw = FBytes.mid(P, End - P);
            P = End + 1;
            break;
        }
        }
        FTags.push_back({Code, Raw, {}, At, {}, 0, 0});
    }
}

// Needs the whole list of tags, since the code page has to be known before the first text is
// decoded. Afterwards each number tag holds a parsed value in range, so the section readers can
// take numbers without error checks.
void TReader::DecodeAndCheck()
{
    // The code page of the texts: UTF-8 from R2007 on, else the one the header names.
    int CodePage = 0;
    bool Utf8 = false;
    // Looks at the first 4000 tags at most. I + 1 is tested because a variable's value is the tag
    // after its name.
    for (std::size_t I = 0; I + 1 < FTags.size() && I < 4000; ++I) {
        if (FTags[I].Code != 9)
            continue;
        if (FTags[I].Raw == "$ACADVER")
            Utf8 = AcadVersionFromName(QString::fromLatin1(FTags[I + 1].Raw)) >= AcadVerR2007;
        else if (FTags[I].Raw == "$DWGCODEPAGE")
            CodePage = WindowsCodePageOfDwgName(QString::fromLatin1(FTags[I + 1].Raw.trimmed()));
        else if (FTags[I].Raw == "$ENDSEC")
            break;
    }
    // With no page named, or one that can't be decoded, the texts are read in the system's own
    // ANSI page.
    if (CodePage == 0 || !IsCodePageSupported(CodePage))
        CodePage = SystemAnsiCodePage();
    for (TRawTag& T : FTags) {
        const TValueKind K = KindOf(T.Code);
        if (K == TValueKind::Text) {
            bool Ascii = true;
            // Bytes below 128 mean the same in UTF-8 and in the code pages, so a plain text takes
            // the cheap Latin-1 way.
            for (char C : T.Raw)
                if (uchar(C) >= 128) {
                    Ascii = false;
                    break;
                }
            T.Value = Ascii  ? QString::fromLatin1(T.Raw)
                      : Utf8 ? QString::fromUtf8(T.Raw)
                             : CodePageToString(T.Raw, CodePage);
            // An escape such as \U+00B0 can stand in a file of either encoding, so it is looked
            // for after decoding, not in the raw bytes.
            if (T.Value.contains(QLatin1String("\\U+")))
                T.Value = DecodeDxfUnicode(T.Value);
            // A text keeps its outer spaces and its default kind; only the other kinds are trimmed
            // below.
            continue;
        }
        const QByteArrayView Number = Trimmed(T.Raw);
        T.Value = QString::fromLatin1(Number);
        T.Kind = K;
        bool Ok = true;
        if (K == TValueKind::Real) {
            // The quick parser first; Ok is changed only when the second try has to decide.
            if (!ParseNumber(Number, T.Num))
                T.Num = T.Value.toDouble(&Ok);
        } else if (K != TValueKind::Binary) {
            if (!ParseNumber(Number, T.INum))
                T.INum = T.Value.toLongLong(&Ok);
            // Lets RealOf read an integer tag without asking which of the two numbers is set.
            T.Num = double(T.INum);
        }
        switch (K) {
        case TValueKind::Real: {
            const double D = T.Num;
            // The parsers also accept words like "inf" and "nan", and geometry can't use them, so
            // a parsed value must be finite as well.
            if (Ok && !std::isfinite(D))
                Ok = false;
            break;
        }
        case TValueKind::Int16: {
            const long long V = T.INum;
            // Later casts to int16 rely on this check: 70000 under code 70 is refused here and not
            // wrapped round. When parsing failed, the message further down is the one given.
            if (Ok && (V < -32768 || V > 32767))
                Fail(T.Where, QStringLiteral("the value %1 of group code %2 is out of range")
                                  .arg(T.Value)
                                  .arg(T.Code));
            break;
        }
        case TValueKind::Int32: {
            const long long V = T.INum;
            // The parser works in 64 bits, so a value that doesn't fit 32 bits has to be caught
            // apart.
            if (Ok &&
                (V < std::numeric_limits<qint32>::min() || V > std::numeric_limits<qint32>::max()))
                Fail(T.Where, QStringLiteral("the value %1 of group code %2 is out of range")
                                  .arg(T.Value)
                                  .arg(T.Code));
            break;
        }
        case TValueKind::Int64:
        case TValueKind::Bool:
            break;
        default:
            break;
        }
        // Reached with Ok false when both parsers refused the text, an empty value included, or
        // when a real number wasn't finite. Binary data is never refused here.
        if (!Ok)
            Fail(T.Where, QStringLiteral("the value \"%1\" of group code %2 is no number")
                              .arg(T.Value.left(40))
                              .arg(T.Code));
    }
}

// Registers each handle of an object or record in the file. It runs before the reader makes any
// handle of its own, so the database knows the taken ones first.
void TReader::ClaimHandles()
{
    bool InHeader = false;
    bool InDimStyle = false;
    for (std::size_t I = 0; I < FTags.size(); ++I) {
        const TRawTag& T = FTags[I];
        // The tag right after 0 SECTION names the section. Code 5 in the header is the value of a
        // variable, not an object's handle, and must not be claimed.
        if (T.Code == 2 && I > 0 && FTags[I - 1].Code == 0 &&
            FTags[I - 1].Value == QLatin1String("SECTION"))
            InHeader = T.Value == QLatin1String("HEADER");
        if (T.Code == 0) {
            // Each 0-tag starts a new object, so this also ends the dimension style before it.
            InDimStyle = T.Value == QLatin1String("DIMSTYLE");
            // The header's values end where its reader stops.
            if (T.Value == QLatin1String("ENDSEC"))
                InHeader = false;
        }
        // A dimension style carries its handle in 105; its 5 is a block name.
        const bool HandleTag = InDimStyle ? T.Code == 105 : T.Code == 5;
        if (InHeader || !HandleTag)
            continue;
        bool Ok = false;
        // Handles are hexadecimal: "1F" is 31. Zero and the None value mark the lack of a handle
        // and can't belong to an object.
        const THandleValue V = T.Value.toULongLong(&Ok, 16);
        if (!Ok || V == 0 || V == TDbHandle::None)
            Fail(T.Where, QStringLiteral("\"%1\" is no handle").arg(T.Value.left(40)));
        if (!FDb->ClaimHandle(V))
            Fail(T.Where, QStringLiteral("the handle %1 is used twice").arg(T.Value));
    }
}

void TReader::Expect(int Code, const char* Value)
{
    // At the end of the tags there is no current one to point at, so the message names the place
    // of the last tag, or 0 when there is none.
    if (!Is(Code, Value))
        Fail(AtEnd() ? (FTags.empty() ? 0 : FTags.back().Where) : Cur().Where,
             QStringLiteral("\"%1\" expected").arg(QLatin1String(Value)));
    ++FPos;
}

// Needs a current tag, and leaves the cursor on the next 0-tag or at the end. The tags 0 LINE, 5,
// 102 {ACAD_REACTORS, 330, 102 }, 8, 1001, 1000 give 0, 5 and 8.
std::vector<const TRawTag*> TReader::Object()
{
    std::vector<const TRawTag*> R;
    // The first tag is taken whatever it is, so the result is never empty and slot 0 holds the
    // object's kind. TTags::Find begins after it.
    R.push_back(&FTags[FPos++]);
    int Group = 0;
    bool Extended = false;
    while (!AtEnd() && Cur().Code != 0) {
        const TRawTag& T = FTags[FPos++];
        if (T.Code == 102) {
            // Groups can nest, so the braces are counted: "{" adds one, "}" takes one off but not
            // below zero. A 330 inside a reactor group is dropped, which leaves the owner's 330 as
            // the one that is found.
            Group += T.Value.startsWith('{') ? 1 : (T.Value.startsWith('}') && Group ? -1 : 0);
            continue;
        }
        // Once the first code from 1000 up is met, the rest of the object counts as extended data.
        if (T.Code >= 1000)
            Extended = true;
        if (!Group && !Extended)
            R.push_back(&T);
    }
    return R;
}

// ---- values of an object ------------------------------------------------------------------

struct TTags {
    // A reference to the vector, not a copy: the vector must live as long as this view of it.
    const std::vector<const TRawTag*>& T;
    // The first match wins, so codes that repeat need a loop of their own. The search starts at 1
    // because slot 0 is the 0-tag, or the null that Header puts there.
    const TRawTag* Find(int Code, std::size_t From = 1) const
    {
        for (std::size_t I = From; I < T.size(); ++I)
            if (T[I]->Code == Code)
                return T[I];
        return nullptr;
    }
    String Str(int Code, const String& Def = {}) const
    {
        const TRawTag* R = Find(Code);
        // The default stands in for a missing tag only; a tag with an empty text gives the empty
        // text.
        return R ? R->Value : Def;
    }
    double Real(int Code, double Def = 0) const
    {
        const TRawTag* R = Find(Code);
        return R ? RealOf(R) : Def;
    }
    int Int(int Code, int Def = 0) const
    {
        const TRawTag* R = Find(Code);
        if (!R)
            return Def;
        // Only the integer kinds carry INum. Other tags are parsed from their text, and one that
        // holds no integer gives 0.
        return IsIntegerKind(R->Kind) ? int(R->INum) : int(R->Value.toLongLong());
    }
    TPoint3DDouble Pt(int Code, const TPoint3DDouble& Def = {}) const
    {
        // The coordinates of a point lie ten codes apart: Pt(11) reads 11, 21 and 31. Each one
        // falls back on its own default, so a point without its Z is still read.
        return {Real(Code, Def.X), Real(Code + 10, Def.Y), Real(Code + 20, Def.Z)};
    }
    TPointDouble Pt2(int Code, const TPointDouble& Def = {}) const
    {
        return {Real(Code, Def.X), Real(Code + 10, Def.Y)};
    }
};

THandleStr TReader::HandleOf(const std::vector<const TRawTag*>& T, int Code)
{
    const TRawTag* R = TTags{T}.Find(Code);
    // Files may lack handles, and then one is made. Each call on such an object makes another, so
    // a caller has to keep the one it got.
    return R ? HandleToStr(R->Value.toULongLong(nullptr, 16)) : FDb->NewHandle();
}

// Finds the layer by name or makes it, so an entity can name a layer the file doesn't define. It
// needs the table handles, and so must run after MakeStructuralHandles.
THandleStr TReader::LayerHandle(const String& Name)
{
    // Entities in a row mostly share their layer; a name once found keeps its layer.
    if (FLastLayer.has_value() && FLastLayer->first == Name)
        return FLastLayer->second;
    // An entity without a layer name lies on layer "0".
    const String N = Name.isEmpty() ? QStringLiteral("0") : Name;
    const int I = FDb->FindLayerByName(N);
    if (I >= 0) {
        FLastLayer.emplace(Name, FDb->Layers[std::size_t(I)].ObjHandle);
        return FLastLayer->second;
    }
    TLayerData L;
    L.Name = N;
    L.ObjHandle = FDb->NewHandle();
    L.ownerobjhandle = FDb->TableHandles[TDxfDatabase::tbLayer];
    FDb->Layers.push_back(L);
    // A layer made here isn't put in FLastLayer; the next call finds it in the table and remembers
    // it then.
    return L.ObjHandle;
}

THandleStr TReader::LineTypeHandle(const String& Name)
{
    // The empty handle says "by layer". "ByBlock" isn't caught here: it is looked up as a record
    // like other names.
    if (Name.isEmpty() || Name.compare(QStringLiteral("BYLAYER"), Qt::CaseInsensitive) == 0)
        return {};
    const int I = FDb->FindLineTypeByName(Name);
    if (I >= 0)
        return FDb->LineTypes[std::size_t(I)].ObjHandle;
    // An unknown line type gets a record with nothing but its name, so the name isn't lost and the
    // handle points to something.
    TLineTypeData L;
    L.Name = Name;
    L.ObjHandle = FDb->NewHandle();
    L.ownerobjhandle = FDb->TableHandles[TDxfDatabase::tbLType];
    FDb->LineTypes.push_back(L);
    return L.ObjHandle;
}

THandleStr TReader::StyleHandle(const String& Name)
{
    // A text without a style name uses "Standard", which is made here when the file hasn't given
    // it yet.
    const String N = Name.isEmpty() ? QStringLiteral("Standard") : Name;
    const int I = FDb->FindStyleByName(N);
    if (I >= 0)
        return FDb->Styles[std::size_t(I)].ObjHandle;
    TShapeFileData S;
    S.Name = N;
    S.File_ = QStringLiteral("txt");
    S.ObjHandle = FDb->NewHandle();
    S.ownerobjhandle = FDb->TableHandles[TDxfDatabase::tbStyle];
    FDb->Styles.push_back(S);
    return S.ObjHandle;
}

// A TrueType style names its face and its bold and italic bits in its "ACAD" extended data.
void ReadStyleFace(const std::vector<const TRawTag*>& Tags, TShapeFileData& S)
{
    bool Acad = false;
    for (const TRawTag* R : Tags) {
        if (!R)
            continue;
        if (R->Code == 1001)
            Acad = R->Value == QLatin1String("ACAD");
        else if (Acad && R->Code == 1000 && S.TypeFace.isEmpty())
            S.TypeFace = R->Value;
        else if (Acad && R->Code == 1071) {
            const qint64 Flags = IsIntegerKind(R->Kind) ? R->INum : R->Value.toLongLong();
            S.Italic = (Flags & 0x1000000) != 0;
            S.Bold = (Flags & 0x2000000) != 0;
        }
    }
}

// ---- sections -----------------------------------------------------------------------------

void TReader::Header()
{
    THeaderVars& H = FDb->Header;
    // Takes one variable at a time: a 9-tag with its name, then its values up to the next 9 or 0.
    // Variables that aren't named below are passed over.
    while (!AtEnd() && !Is(0, "ENDSEC")) {
        if (Cur().Code != 9) {
            ++FPos;
            continue;
        }
        const String Name = Cur().Value;
        std::vector<const TRawTag*> V;
        for (++FPos; !AtEnd() && Cur().Code != 9 && Cur().Code != 0; ++FPos)
            V.push_back(&Cur());
        // TTags starts its search at slot 1, where an object has its first value. The null fills
        // slot 0 so that the variable's first value isn't missed.
        V.insert(V.begin(), nullptr);
        TTags T{V};
        if (Name == QLatin1String("$ACADVER")) {
            H.AcadVer = T.Str(1).trimmed();
            // A negative answer, for a name that isn't known, becomes 0.
            FDb->AcadVersion = std::max(0, AcadVersionFromName(H.AcadVer));
        } else if (Name == QLatin1String("$DWGCODEPAGE")) {
            // The page is stored as its place in the list of names, in lower case. A name that
            // isn't listed gives -1, which becomes 0.
            const int I = int(DwgCodePageList().indexOf(T.Str(3).trimmed().toLower()));
            H.DWGCodepage = std::max(0, I);
        } else if (Name == QLatin1String("$INSBASE"))
            H.InsertionBasePoint = T.Pt(10);
        else if (Name == QLatin1String("$EXTMIN")) {
            H.extmin = T.Pt(10);
            // Kept apart from the point, since a point left at its default looks like one the file
            // gives as zero.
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
    // Reads the records by their own kind, not by the name of the table they stand in. The cursor
    // ends on ENDSEC, which Read takes.
    while (!AtEnd() && !Is(0, "ENDSEC")) {
        if (!Is(0, "TABLE")) {
            Object();
            continue;
        }
        // This is the TABLE tag with the table's own name, handle and count; none of them is kept.
        Object();
        // ENDSEC is tested too, so a table without its ENDTAB ends with the section and doesn't
        // run into the next one.
        while (!AtEnd() && !Is(0, "ENDTAB") && !Is(0, "ENDSEC")) {
            // Copied before Object moves the cursor on from the record's 0-tag.
            const String Kind = Cur().Value;
            const std::vector<const TRawTag*> Tags = Object();
            TTags T{Tags};
            const String Name = T.Str(2);
            if (Kind == QLatin1String("LTYPE")) {
                TLineTypeData L;
                L.Name = Name;
                L.Flag = uint8(T.Int(70));
                L.text = T.Str(3);
                L.NumLineTypeSegs = int16(T.Int(73));
                L.PatternLength = T.Real(40);
                int Seg = 0;
                // Code 49 repeats, once for each dash, so it is walked and not looked up. At most
                // 16 dashes are stored.
                for (const TRawTag* R : Tags)
                    if (R->Code == 49 && Seg < 16)
                        L.segdata_val[std::size_t(Seg++)] = RealOf(R);
                L.ObjHandle = HandleOf(Tags);
                L.ownerobjhandle = FDb->TableHandles[DB::tbLType];
                // The first record of a name stays; a later one of the same name is dropped.
                if (FDb->FindLineTypeByName(Name) < 0)
                    FDb->LineTypes.push_back(L);
            } else if (Kind == QLatin1String("LAYER")) {
                TLayerData L;
                L.Name = Name;
                L.Flag = uint8(T.Int(70));
                // The sign is kept, as a negative colour marks a layer that is off. A layer
                // without a colour gets 7.
                L.Color = int16(T.Int(62, 7));
                // -3 stands for the default line weight, and -1 in the next line for no true
                // colour.
                L.LineWeight = int16(T.Int(370, -3));
                L.TrueColor = T.Int(420, -1);
                L.PlotFlag = int16(T.Int(290, 1));
                L.ObjHandle = HandleOf(Tags);
                L.ownerobjhandle = FDb->TableHandles[DB::tbLayer];
                if (FDb->FindLayerByName(Name) < 0) {
                    // The size before the push is the index the new layer is about to get: with
                    // two layers present it is 2. The two lines must stay in this order.
                    FPendingLayerLineTypes.push_back({FDb->Layers.size(), T.Str(6)});
                    FDb->Layers.push_back(L);
                }
            } else if (Kind == QLatin1String("STYLE")) {
                TShapeFileData S;
                S.Name = Name;
                S.Flag = uint8(T.Int(70));
                S.height = T.Real(40);
                S.width = T.Real(41, 1);
                // The file gives degrees; the style keeps radians.
                S.angle = T.Real(50) * DegToRad;
                S.Flag2 = uint8(T.Int(71));
                S.lastshapeheight = T.Real(42);
                S.File_ = T.Str(3);
                S.bigfontname = T.Str(4);
                ReadStyleFace(Tags, S);
                S.ObjHandle = HandleOf(Tags);
                S.ownerobjhandle = FDb->TableHandles[DB::tbStyle];
                // Several styles may have an empty name, as shape files do, so those are all kept.
                // Among named ones the first stays.
                if (Name.isEmpty() || FDb->FindStyleByName(Name) < 0)
                    FDb->Styles.push_back(S);
            } else if (Kind == QLatin1String("VIEW")) {
                TViewData V;
                V.Name = Name;
                V.Flag = uint8(T.Int(70));
                V.ht = T.Real(40);
                V.center = T.Pt2(10);
                V.width = T.Real(41);
                // Without a direction the view looks straight down the Z axis. The twist below
                // stays in degrees, as the file has it.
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
                // Several viewports may share one name, as the tiles of a divided screen do, so no
                // record is dropped as a duplicate.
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
                // Here 105 holds the handle, as in ClaimHandles; the two have to agree, or a
                // handle would be used that was never claimed.
                R.ObjHandle = HandleOf(Tags, 105);
                R.ownerobjhandle = FDb->TableHandles[DB::tbDimStyle];
                // A missing code keeps the value that a new TDimStyleData starts with, so the
                // defaults live in one place.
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
                // The separator is stored as the number of its character: 44 is a comma. Without
                // the code it is a point.
                R.DecimalSeparator = char16_t(T.Int(278, '.'));
                FDb->DimStyles.push_back(R);
            } else if (Kind == QLatin1String("BLOCK_RECORD")) {
                // No block is made here. The handles are put by under the upper-cased name until
                // Blocks makes the block, and a record without code 5 leaves nothing, so that
                // block gets a new handle.
                const TRawTag* H = T.Find(5);
                if (H)
                    FBlockRecordHandles.insert(Name.toUpper(),
                                               HandleToStr(H->Value.toULongLong(nullptr, 16)));
                if (const TRawTag* L = T.Find(340))
                    FBlockRecordLayouts.insert(Name.toUpper(),
                                               HandleToStr(L->Value.toULongLong(nullptr, 16)));
            }
        }
        // ENDSEC is left standing for Read; only ENDTAB is taken.
        if (Is(0, "ENDTAB"))
            ++FPos;
    }
    // Runs when all the tables have been read, so a line type defined after its layer is found and
    // not made a second time. A layer that names none gets "Continuous".
    for (const auto& [Index, Name] : FPendingLayerLineTypes) {
        const THandleStr H = LineTypeHandle(Name.isEmpty() ? QStringLiteral("Continuous") : Name);
        FDb->Layers[Index].linetypeobjhandle = H;
    }
}

// Gives model and paper space one spelling, whatever the letter case and whether the name starts
// with "$" or "*". The plain comparisons in Blocks depend on it. Names such as *Paper_Space0 pass
// through unchanged.
String CanonicalBlockName(const String& Name)
{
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
        // Between blocks nothing but another BLOCK is taken; other objects make the read fail.
        if (!Is(0, "BLOCK")) {
            Fail(Cur().Where, QStringLiteral("\"BLOCK\" expected"));
        }
        const std::vector<const TRawTag*> Tags = Object();
        TTags T{Tags};
        const String Name = CanonicalBlockName(T.Str(2));
        if (Name.isEmpty())
            Fail(Tags[0]->Where, QStringLiteral("a block without a name"));
        const THandleStr Begin = HandleOf(Tags);
        int Index = FDb->FindBlockByName(Name);
        // Model and paper space are there already, because Read makes them before this section. A
        // second BLOCK of a known name goes on filling the first one.
        if (Index < 0) {
            TDbBlock B;
            B.Name = Name;
            const THandleStr Rec = FBlockRecordHandles.value(Name.toUpper());
            // The handle of the block record wins, so references elsewhere in the file stay true.
            // A new one is made only when the file gave none.
            B.ObjHandle = Rec.isEmpty() ? FDb->NewHandle() : Rec;
            B.layoutobjhandle = FBlockRecordLayouts.value(Name.toUpper(), NullHandle());
            FDb->Blocks.push_back(B);
            Index = int(FDb->Blocks.size()) - 1;
        }
        TDbBlock& B = FDb->Blocks[std::size_t(Index)];
        B.Flags = int16(T.Int(70));
        B.Base = T.Pt(10);
        B.XRefPath = T.Str(1);
        B.BeginHandle = Begin;
        const bool Layout =
            Name == QLatin1String("*Model_Space") || Name == QLatin1String("*Paper_Space");
        // An ordinary block begins with an entity that stands for its BLOCK tag, so its drawn
        // entities start at index 1. The test for an empty list keeps a repeated block from
        // getting a second start.
        if (!Layout && B.Entities.empty()) {
            TDbEntity Start;
            Start.KindName = QStringLiteral("BLOCK");
            Start.Header.enttype = AD_ENT_BLOCK;
            Start.Header.enthandle = Begin;
            Start.Header.ownerobjhandle = B.ObjHandle;
            Start.Header.entlayerobjhandle = LayerHandle(T.Str(8));
            // Colour 256 means "by layer".
            Start.Header.entcolor = int16(T.Int(62, 256));
            Start.LineType = LineTypeHandle(T.Str(6));
            Start.Data = TBlockBeginData{B.Base, Name, B.Flags};
            B.Entities.push_back(std::move(Start));
        }
        while (!AtEnd() && !Is(0, "ENDBLK")) {
            // Without this check a missing ENDBLK would make the next block's head an entity of
            // this one.
            if (Is(0, "ENDSEC") || Is(0, "BLOCK"))
                Fail(Cur().Where, QStringLiteral("the block \"%1\" has no end").arg(Name));
            const std::vector<const TRawTag*> E = Object();
            TDbEntity Ent = ParseEntity(E, Index);
            // The entity has to go into the block directly after ParseEntity, which has noted its
            // index for a pending insert. The same holds in Entities.
            FDb->Blocks[std::size_t(Index)].Entities.push_back(std::move(Ent));
        }
        if (AtEnd())
            Fail(FTags.back().Where, QStringLiteral("the block \"%1\" has no end").arg(Name));
        // ENDBLK is read as an object as well, for the sake of its handle.
        const std::vector<const TRawTag*> End = Object();
        FDb->Blocks[std::size_t(Index)].EndHandle = HandleOf(End);
    }
}

void TReader::Entities()
{
    // Read makes sure that both blocks exist before it calls this, so the indices can be used
    // without a test.
    const int Model = FDb->ModelSpaceIndex();
    const int Paper = FDb->PaperSpaceIndex();
    while (!AtEnd() && !Is(0, "ENDSEC")) {
        const std::vector<const TRawTag*> E = Object();
        // Code 67 with the value 1 puts an entity in paper space; without it the entity goes to
        // model space.
        const bool InPaper = TTags{E}.Int(67) == 1;
        const int Index = InPaper ? Paper : Model;
        TDbEntity Ent = ParseEntity(E, Index);
        Ent.PaperSpace = InPaper;
        FDb->Blocks[std::size_t(Index)].Entities.push_back(std::move(Ent));
    }
}

// The dictionaries the writer makes take the file's handles, so what the file's other objects
// say of them stays true; their other entries and every other object are kept as read.
void TReader::Objects()
{
    TDxfDatabase& Db = *FDb;
    // The root dictionary is known by its place: the first object of the section, when that is a
    // dictionary.
    bool First = true;
    // A handle the root names for one of these counts only when an object of the right kind
    // has it; else the writer would make a second object with a handle already taken.
    struct TTaken {
        // Points at the database's own member, so comparisons see a new value as soon as Name has
        // stored it.
        THandleStr* Handle;
        const char* Kind;
        // Named: a dictionary of the file gave this handle. Met: an object with that handle and
        // the right kind came after.
        bool Named = false, Met = false;
    };
    std::array<TTaken, 4> Taken{{{&Db.GroupDictionary, "DICTIONARY"},
                                 {&Db.LayoutDictionary, "DICTIONARY"},
                                 {&Db.MLineStyleDictionary, "DICTIONARY"},
                                 {&Db.StandardMLineStyle, "MLINESTYLE"}}};
    // Stores the handle and finds its entry in Taken by the address of the member, so the root's
    // handle, which isn't in Taken, would need no mark.
    auto Name = [&](THandleStr& H, const THandleStr& Value) {
        H = Value;
        for (TTaken& T : Taken)
            if (T.Handle == &H)
                T.Named = true;
    };
    while (!AtEnd() && !Is(0, "ENDSEC")) {
        const bool Layout = Is(0, "LAYOUT");
        const std::vector<const TRawTag*> Tags = Object();
        const THandleStr Handle = HandleOf(Tags);
        const String& Kind = Tags[0]->Value;
        const bool Root = First && Kind == QLatin1String("DICTIONARY");
        First = false;
        if (Root)
            Db.RootDictionary = Handle;
        // Compares with the handles as they stand now. An object therefore counts only when it
        // follows the dictionary that names it.
        for (TTaken& T : Taken)
            if (Handle == *T.Handle && Kind == QLatin1String(T.Kind))
                T.Met = true;
        const bool Own = Root || Handle == Db.GroupDictionary || Handle == Db.LayoutDictionary ||
                         Handle == Db.MLineStyleDictionary;
        if (Own && Kind == QLatin1String("DICTIONARY")) {
            TDbDictionaryEntries Extra{Handle, {}};
            // An entry is a name in code 3 with its handle in 350 or 360 directly after it; other
            // pairs are passed over.
            for (std::size_t I = 1; I + 1 < Tags.size(); ++I) {
                if (Tags[I]->Code != 3 || (Tags[I + 1]->Code != 350 && Tags[I + 1]->Code != 360))
                    continue;
                const String& Key = Tags[I]->Value;
                const THandleStr Value = HandleToStr(Tags[I + 1]->Value.toULongLong(nullptr, 16));
                // Names with a place of their own in the database go there; the rest are kept as
                // extra entries. Entries of the layout dictionary are dropped, since the layouts
                // themselves are kept in Db.Layouts.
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
        // This style is one of the four the writer makes; kept as an object too, it would be
        // written twice.
        if (Handle == Db.StandardMLineStyle && Kind == QLatin1String("MLINESTYLE"))
            continue;
        if (!Layout) {
            TDbObject O{Kind, Handle, {}, {}};
            // Object has dropped the reactor groups, so the first 330 is the owner and not a
            // reactor.
            if (const TRawTag* Owner = TTags{Tags}.Find(330))
                O.Owner = HandleToStr(Owner->Value.toULongLong(nullptr, 16));
            O.Tags.reserve(Tags.size());
            // Starts at the 0-tag, so the kind is among the tags as well as in Kind.
            for (const TRawTag* R : Tags)
                O.Tags.push_back({R->Code, R->Value});
            Db.Objects.push_back(std::move(O));
            continue;
        }
        TDbLayout L;
        L.ObjHandle = HandleOf(Tags);
        // The plot settings and the layout proper use the same codes for different things: 1 is
        // the page setup's name in the first part and the layout's name in the second. They are
        // parted at the AcDbLayout mark. Without the mark the layout part is empty and its values
        // are the defaults.
        std::size_t Split = Tags.size();
        for (std::size_t I = 1; I < Tags.size(); ++I)
            if (Tags[I]->Code == 100 && Tags[I]->Value == QLatin1String("AcDbLayout"))
                Split = I;
        const std::vector<const TRawTag*> PlotTags(Tags.begin(), Tags.begin() + long(Split));
        // The 0-tag is repeated in front so that slot 0 is filled as Find expects.
        std::vector<const TRawTag*> LayTags{Tags[0]};
        LayTags.insert(LayTags.end(), Tags.begin() + long(Split), Tags.end());
        TTags P{PlotTags}, T{LayTags};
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
        // The two coordinates lie one code apart here, not ten, so Pt2 can't read them.
        L.Plot.origin = {P.Real(46), P.Real(47)};
        L.Plot.windowmin = {P.Real(48), P.Real(49)};
        L.Plot.windowmax = {P.Real(140), P.Real(141)};
        // A missing scale counts as 1, so paper and drawing units stay equal and no scale becomes
        // zero.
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
        // Here 330 is the block the layout shows. The owner's 330 comes before the mark and so
        // fell in the plot part.
        if (const TRawTag* B = T.Find(330))
            L.Layout.pspaceblockrec = HandleToStr(B->Value.toULongLong(nullptr, 16));
        if (const TRawTag* V = T.Find(331))
            L.Layout.lastactivevport = HandleToStr(V->Value.toULongLong(nullptr, 16));
        FDb->Layouts.push_back(L);
    }
    // Example: the root names ACAD_GROUP as D, but D is missing or is no dictionary. The group
    // dictionary then gets a new handle, and D stays with whatever object has it.
    for (const TTaken& T : Taken)
        if (T.Named && !T.Met)
            *T.Handle = Db.NewHandle();
}

void TReader::SkipSection()
{
    // Stops on ENDSEC and leaves it for Read, as the other section readers do.
    while (!AtEnd() && !Is(0, "ENDSEC"))
        ++FPos;
}

// ---- entities -----------------------------------------------------------------------------

struct TKnownProxy {
    const char* Name;
};
// The place in this list is added to AD_ENT_PROXY_KNOWN to give the entity's type, so a new name
// belongs at the end; moving one changes the type numbers.
constexpr const char* KnownProxyNames[] = {"POINT",
                                           "3DFACE",
                                           "DIMENSION",
                                           "MLINE",
                                           "LEADER",
                                           "IMAGE",
                                           "OLE2FRAME",
                                           "SHAPE",
                                           "REGION",
                                           "3DSOLID",
                                           "BODY",
                                           "RAY",
                                           "XLINE",
                                           "TOLERANCE",
                                           "MLEADER",
                                           "WIPEOUT",
                                           "ACAD_PROXY_ENTITY",
                                           "ARC_DIMENSION",
                                           "MULTILEADER",
                                           "MESH",
                                           "SURFACE",
                                           "UNDERLAY",
                                           "PDFUNDERLAY",
                                           "DWFUNDERLAY",
                                           "DGNUNDERLAY",
                                           "SECTION",
                                           "HELIX",
                                           "LIGHT",
                                           "TABLE",
                                           "OLEFRAME",
                                           "RTEXT",
                                           "ARCALIGNEDTEXT"};

// VertCode is where the vertical alignment stands: 73 in a text, but 74 in attributes, where 73 is
// the field width.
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
    // A text without a second point gets its insertion point there, coordinate by coordinate.
    const TPoint3DDouble Second = T.Pt(11, Pt);
    D.secondtextloc = {Second.X, Second.Y};
}

// The fields attribute definitions and attributes share.
template <class TAttr> TAttr TReader::ReadAttribute(const TTags& T)
{
    TAttr D;
    ReadTextData(T, D.TextData, D.pt0, 74);
    D.TextData.shapefileobjhandle = StyleHandle(T.Str(7));
    D.tag = T.Str(2);
    D.attflag = uint8(T.Int(70));
    D.fieldwidth = int16(T.Int(73));
    return D;
}

// Makes one entity from the tags of Object but doesn't store it: the caller must append it to
// block BlockIndex before it parses another. Vertices, attributes and SEQEND come out as entities
// of their own, in file order. Layers and styles the entity names are made when they are missing.
TDbEntity TReader::ParseEntity(const std::vector<const TRawTag*>& All, int BlockIndex)
{
    // Attributes of newer versions may carry an embedded multi-line text after code 101.
    std::vector<const TRawTag*> Tags;
    // The embedded text uses codes such as 10 and 40 again, so what follows 101 must not be
    // searched for the entity's own values.
    for (const TRawTag* R : All) {
        if (R->Code == 101)
            break;
        Tags.push_back(R);
    }
    TTags T{Tags};
    TDbEntity Ent;
    TEntityHeaderData& H = Ent.Header;
    Ent.KindName = Tags[0]->Value;
    H.enthandle = HandleOf(Tags);
    H.ownerobjhandle = FDb->Blocks[std::size_t(BlockIndex)].ObjHandle;
    H.entlayerobjhandle = LayerHandle(T.Str(8));
    Ent.LineType = LineTypeHandle(T.Str(6));
    // A missing colour is 256 and a missing line weight is -1: both mean "by layer". -1 as true
    // colour means there is none.
    H.entcolor = int16(T.Int(62, 256));
    H.TrueColor = T.Int(420, -1);
    H.LineWeight = int16(T.Int(370, -1));
    H.entltscale = T.Real(48, 1);
    H.entthickness = T.Real(39);
    // Code 60 with the value 1 hides the entity; that is kept as a bit of entflags.
    if (T.Int(60) == 1)
        H.entflags |= 4;
    // Without a direction of its own an entity is extruded along Z.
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
        // An arc's angles are in degrees in the file and in radians here.
        Ent.Data = TArcData{T.Pt(10), T.Real(40), T.Real(50) * DegToRad, T.Real(51) * DegToRad};
    } else if (K == QLatin1String("ELLIPSE")) {
        H.enttype = AD_ENT_ELLIPSE;
        // The two parameters are radians in the file already, so they aren't converted. Without
        // them the ellipse runs from 0 to 2 pi, which is the full curve.
        Ent.Data = TEllipseData{T.Pt(10), T.Pt(11), T.Real(40, 1), T.Real(41),
                                T.Real(42, 2 * std::numbers::pi)};
    } else if (K == QLatin1String("SOLID") || K == QLatin1String("TRACE")) {
        H.enttype = K == QLatin1String("SOLID") ? AD_ENT_SOLID : AD_ENT_TRACE;
        // A missing fourth corner takes the place of the third, which makes a triangle.
        Ent.Data = TSolidData{T.Pt(10), T.Pt(11), T.Pt(12), T.Pt(13, T.Pt(12))};
    } else if (K == QLatin1String("TEXT")) {
        H.enttype = AD_ENT_TEXT;
        TTextRecData D;
        ReadTextData(T, D.TextData, D.pt0, 73);
        D.TextData.shapefileobjhandle = StyleHandle(T.Str(7));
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
        // An insert without counts is a single one, so both default to 1.
        D.numcols = int16(T.Int(70, 1));
        D.numrows = int16(T.Int(71, 1));
        D.coldist = T.Real(44);
        D.rowdist = T.Real(45);
        Ent.Data = D;
        // Brought to one spelling in the same way as the block's own name, so the two meet in
        // Finish.
        const String Block = CanonicalBlockName(T.Str(2));
        if (Block.isEmpty())
            Fail(Tags[0]->Where, QStringLiteral("an insert without a block name"));
        // The insert isn't in the block yet. The present size is the index it gets when the caller
        // appends it: 3 if the block has three entities.
        FPendingInserts.push_back(
            {BlockIndex, FDb->Blocks[std::size_t(BlockIndex)].Entities.size(), Block});
    } else if (K == QLatin1String("POLYLINE")) {
        H.enttype = AD_ENT_POLYLINE;
        TPLineData D;
        // Only the height of the polyline's own point is used; the vertices follow as separate
        // entities.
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
        // Tells a width of 0 that the file gives from a width it leaves out.
        D.startwidthvalid = T.Find(40) ? 1 : 0;
        D.endwidthvalid = T.Find(41) ? 1 : 0;
        D.Bulge = T.Real(42);
        D.tangentdir = T.Real(50) * DegToRad;
        D.vertexflag = int16(T.Int(70));
        // Codes 71 to 74 are the corners of a polyface's face. Missing ones leave no gap, so a
        // triangle gives a list of three.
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
        // Moves two flags to other bits: 1 (closed) becomes 0x200 and 128 becomes 0x100, so 129
        // gives 0x300.
        D.Flag = int16(((Flags & 1) ? 0x200 : 0) | ((Flags & 128) ? 0x100 : 0));
        D.constantwidth = T.Real(43);
        D.elevation = T.Real(38);
        // The codes repeat for each vertex, so the order of the tags says what belongs where: a 10
        // begins a point, and the codes after it fill that point. Values that come before the
        // first 10 are passed over.
        for (const TRawTag* R : Tags) {
            if (R->Code == 10)
                D.Points.push_back({RealOf(R), 0, 0, 0, 0});
            else if (D.Points.empty())
                continue;
            else if (R->Code == 20)
                D.Points.back().Y = RealOf(R);
            else if (R->Code == 40 || R->Code == 41) {
                (R->Code == 40 ? D.Points.back().StartWidth : D.Points.back().EndWidth) = RealOf(R);
                // Set as soon as a width is given, even when it is 0. The bulge bit below is set
                // only for a bulge other than 0.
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
        // The bit 8, which marks a planar spline, is left out. Bit 4 is set below when the file
        // gives weights.
        D.Flag = int16(T.Int(70) & ~8);
        D.degree = int16(T.Int(71, 3));
        D.knottol = T.Real(42, 1e-10);
        D.ctltol = T.Real(43, 1e-10);
        D.fittol = T.Real(44, 1e-10);
        D.starttangent = T.Pt(12);
        D.endtangent = T.Pt(13);
        // Counts the weights in the first pass; their values are assigned in the second.
        std::size_t Weight = 0;
        // Knots, control points and fit points come as repeated codes. A 10 or an 11 begins a
        // point, and its Y and Z go to the point begun last.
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
        // The weights may stand before the control points, so they are handed out once all the
        // points exist: first to first, and so on. With three points and two weights the third
        // point keeps -1; weights beyond the last point are passed over.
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
        // A direction vector in code 11 wins. The angle is used only when there is none: 90
        // degrees gives about (0, 1, 0).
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
        D.shapefileobjhandle = StyleHandle(T.Str(7));
        // A long text is cut into pieces with code 3, and its end follows in code 1. The pieces
        // are joined in file order before the end is added.
        for (const TRawTag* R : Tags)
            if (R->Code == 3)
                D.FullTextStr += R->Value;
        D.FullTextStr += T.Str(1);
        Ent.Data = D;
    } else if (K == QLatin1String("HATCH")) {
        H.enttype = AD_ENT_HATCH_NO;
        THatchDbData D;
        D.pt0 = T.Pt(10);
        D.Name = T.Str(2);
        D.Solidfill = int16(T.Int(70));
        D.Associative = int16(T.Int(71));
        // The same codes return for each path, edge and point of a hatch, so they are read in
        // order with this cursor. It only moves forward.
        std::size_t I = 1;
        // Passes over tags until it finds the code, then steps past it. When the code doesn't
        // come, the cursor is left at the end and the result is null.
        auto Next = [&](int Code) -> const TRawTag* {
            while (I < Tags.size() && Tags[I]->Code != Code)
                ++I;
            return I < Tags.size() ? Tags[I++] : nullptr;
        };
        // For values that must be there: without one the count and the data don't fit, and the
        // read fails.
        auto Val = [&](int Code) {
            const TRawTag* R = Next(Code);
            if (!R)
                Fail(Tags[0]->Where, QStringLiteral("a hatch lacks group code %1").arg(Code));
            return RealOf(R);
        };
        // Looks at the next code without moving, for values that may be left out; -1 at the end
        // matches no code asked for here.
        auto Peek = [&] { return I < Tags.size() ? Tags[I]->Code : -1; };
        // Skips the elevation point, the name and the flags before it; those were looked up above
        // without the cursor.
        const int NumPaths = int(Val(91));
        for (int P = 0; P < NumPaths; ++P) {
            THatchBoundaryData B;
            B.PathFlag = int32(Val(92));
            // Bit 2 marks a path given as one polyline; otherwise it is a list of edges.
            if (B.PathFlag & 2) {
                const bool Bulges = Val(72) != 0;
                B.Closed = Val(73) != 0;
                const int N = int(Val(93));
                for (int V = 0; V < N; ++V) {
                    TLWPLinePoint Pt;
                    Pt.X = Val(10);
                    Pt.Y = Val(20);
                    // The bulge is optional. Asking for it without the look ahead would run on to
                    // the bulge of a later vertex and lose the points between.
                    if (Bulges && Peek() == 42)
                        Pt.Bulge = Val(42);
                    B.Vertices.push_back(Pt);
                }
            } else {
                const int N = int(Val(93));
                for (int V = 0; V < N; ++V) {
                    THatchEdge Ed;
                    Ed.Type = uint8(Val(72));
                    // The values go into one list in the order of the codes, so the edge's type
                    // tells what each place means: for an arc these are centre, radius, both
                    // angles and the direction flag.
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
                        // A spline edge keeps its type only. Its values are read all the same, so
                        // the cursor stands right for the next edge.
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
                        // Code 97 counts the spline's fit points but also, after the edges, the
                        // path's source objects. It is taken as the fit count only when a point
                        // (11) or a tangent (12) follows.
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
                // Unlike Val, Next lets a missing handle pass: fewer are stored than were counted.
                const TRawTag* R = Next(330);
                if (R)
                    B.Boundaries.push_back(HandleToStr(R->Value.toULongLong(nullptr, 16)));
            }
            D.Paths.push_back(B);
        }
        // Only what follows the paths is searched from here on, so values inside a path can't be
        // taken for those of the pattern. The 0-tag is put in front for Find.
        std::vector<const TRawTag*> Tail(Tags.begin() + long(std::min(I, Tags.size())), Tags.end());
        Tail.insert(Tail.begin(), Tags[0]);
        TTags After{Tail};
        D.Style = int16(After.Int(75));
        D.PatternType = int16(After.Int(76, 1));
        D.angle = After.Real(52) * DegToRad;
        D.ScaleOrSpacing = After.Real(41, 1);
        D.DoubleHatch = int16(After.Int(77));
        D.PixelSize = After.Real(47);
        if (const TRawTag* S = After.Find(78)) {
            // Finds the place of the tag itself, because the pattern lines are read in order from
            // the one after it.
            std::size_t J = 1;
            while (J < Tail.size() && Tail[J] != S)
                ++J;
            D.NumDefLines = int16(After.Int(78));
            ++J;
            // Takes a tag only when it has the expected code. Otherwise it gives 0 and doesn't
            // move, so one missing value doesn't shift the others.
            auto At = [&](int Code) {
                return J < Tail.size() && Tail[J]->Code == Code ? RealOf(Tail[J++]) : 0.0;
            };
            // Ends when the count is reached or the next tag doesn't begin a line with code 53, so
            // a count that is too large adds no empty lines. The angles of the lines stay in
            // degrees, while the angle of the hatch is in radians.
            for (int L = 0; L < D.NumDefLines && J < Tail.size() && Tail[J]->Code == 53; ++L) {
                THatchPatternLine P;
                P.Angle = At(53);
                P.Base.X = At(43);
                P.Base.Y = At(44);
                P.Offset.X = At(45);
                P.Offset.Y = At(46);
                const int N = int(At(79));
                // Bounded in the same way: the count says how many at most, code 49 whether there
                // is another.
                for (int Dash = 0; Dash < N && J < Tail.size() && Tail[J]->Code == 49; ++Dash)
                    P.Dashes.push_back(At(49));
                D.PatternLines.push_back(std::move(P));
            }
        }
        if (const TRawTag* S = After.Find(98)) {
            std::size_t J = 1;
            while (J < Tail.size() && Tail[J] != S)
                ++J;
            // Starts after the count and takes pairs, X from the 10 and Y from the tag after it,
            // until a pair doesn't begin with a 10. The count itself isn't used.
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
        // Spaced by ten as elsewhere: 110, 120 and 130 for the origin, 111, 121 and 131 for the X
        // axis.
        D.ucsorg = T.Pt(110);
        D.ucsxdir = T.Pt(111, {1, 0, 0});
        D.ucsydir = T.Pt(112, {0, 1, 0});
        D.ucsorthoviewtype = int16(T.Int(79));
        D.ucselevation = T.Real(146);
        D.ObjHandle = H.enthandle;
        Ent.Data = D;
    } else {
        H.enttype = AD_ENT_PROXY_GENERIC;
        // The place of the name gives the type: "3DFACE" is at index 1 and becomes
        // AD_ENT_PROXY_KNOWN + 1. A name not in the list stays generic.
        for (std::size_t I = 0; I < std::size(KnownProxyNames); ++I)
            if (K == QLatin1String(KnownProxyNames[I]))
                H.enttype = int16(AD_ENT_PROXY_KNOWN + int(I));
        // Uses All, not Tags, so what follows a code 101 is kept as well. The entity isn't
        // understood further than the common values above, and its tags carry the rest.
        for (const TRawTag* R : All)
            Ent.ProxyTags.push_back({R->Code, R->Value});
    }
    return Ent;
}

// ---- the whole file -----------------------------------------------------------------------

void TReader::Finish()
{
    // Runs when all sections have been read, since it has to know what the file left out. The
    // order of its steps matters: blocks before layouts, and layouts before the links to them are
    // checked.
    TDxfDatabase& Db = *FDb;
    // What every drawing has.
    if (Db.FindLayerByName(QStringLiteral("0")) < 0)
        LayerHandle(QStringLiteral("0"));
    // Each missing one is put in front, so if all three are missing they end as Continuous,
    // ByLayer, ByBlock. Putting rows in front shifts the indices, which does no harm because line
    // types are referred to by handle.
    for (const char* N : {"ByBlock", "ByLayer", "Continuous"})
        if (Db.FindLineTypeByName(QString::fromLatin1(N)) < 0) {
            TLineTypeData L;
            L.Name = QString::fromLatin1(N);
            L.ObjHandle = Db.NewHandle();
            L.ownerobjhandle = Db.TableHandles[TDxfDatabase::tbLType];
            Db.LineTypes.insert(Db.LineTypes.begin(), L);
        }
    if (Db.FindStyleByName(QStringLiteral("Standard")) < 0)
        StyleHandle(QStringLiteral("Standard"));
    // A style made here has the look of the drawing's unit system.
    TDimStyleData Standard = Db.Header.Measurement ? MetricDimStyle() : TDimStyleData{};
    // Adds a row unless one has that name in any letter case. Row is a copy, so the caller's
    // object isn't changed by the name and handles set here.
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
    // For files with neither a BLOCKS nor an ENTITIES section; otherwise Read has made both
    // already.
    for (const char* N : {"*Model_Space", "*Paper_Space"})
        if (Db.FindBlockByName(QString::fromLatin1(N)) < 0)
            Db.AddBlockRecord(QString::fromLatin1(N), {});
    // A block that never had a BLOCK and ENDBLK in the file still needs both handles.
    for (TDbBlock& B : Db.Blocks) {
        if (B.BeginHandle.isEmpty())
            B.BeginHandle = Db.NewHandle();
        if (B.EndHandle.isEmpty())
            B.EndHandle = Db.NewHandle();
    }
    // Layouts: kept when the file has them, made for model and paper space otherwise.
    for (TDbLayout& L : Db.Layouts) {
        const int B = Db.FindBlockByHandle(L.Layout.pspaceblockrec);
        // What a layout says of its block wins over the handle that came from the block record.
        if (B >= 0)
            Db.Blocks[std::size_t(B)].layoutobjhandle = L.ObjHandle;
    }
    for (int I : {Db.ModelSpaceIndex(), Db.PaperSpaceIndex()}) {
        TDbBlock& B = Db.Blocks[std::size_t(I)];
        // A layout of the file was found, so none has to be made for this block.
        if (Db.FindLayoutByHandle(B.layoutobjhandle) >= 0)
            continue;
        TDbLayout L;
        L.ObjHandle = Db.NewHandle();
        L.Layout.Name =
            I == Db.ModelSpaceIndex() ? QStringLiteral("Model") : QStringLiteral("Layout1");
        L.Layout.taborder = I == Db.ModelSpaceIndex() ? 0 : 1;
        L.Layout.pspaceblockrec = B.ObjHandle;
        // Marks a layout the file didn't have.
        L.Supplied = true;
        B.layoutobjhandle = L.ObjHandle;
        Db.Layouts.push_back(L);
    }
    // Comes after the layouts have been made: a handle that still leads to no layout is cleared,
    // so none is left pointing nowhere.
    for (TDbBlock& B : Db.Blocks)
        if (B.layoutobjhandle.isEmpty() || Db.FindLayoutByHandle(B.layoutobjhandle) < 0)
            B.layoutobjhandle = NullHandle();
    for (const TPendingInsert& P : FPendingInserts) {
        int B = Db.FindBlockByName(P.Name);
        // An insert of a block the file never defines gets an empty block of that name, so its
        // handle leads somewhere.
        if (B < 0) {
            Db.AddBlockRecord(P.Name, {});
            B = int(Db.Blocks.size()) - 1;
        }
        // The blocks are indexed anew because adding a record may have moved them. The index of
        // the entity holds since the insert was appended right after it was noted.
        std::get<TInsertData>(Db.Blocks[std::size_t(P.Block)].Entities[P.Entity].Data)
            .blockheaderobjhandle = Db.Blocks[std::size_t(B)].ObjHandle;
    }
    // The line types are complete by now. An empty name, or "BYLAYER", gives the empty handle.
    Db.Header.LinetypeHandle = LineTypeHandle(FCeLType);
}

std::unique_ptr<TDxfDatabase> TReader::Read()
{
    FDb = std::make_unique<TDxfDatabase>(TDxfDatabase::EmptyTag{});
    // The version that holds when the header has no $ACADVER.
    FDb->AcadVersion = AcadVerR12;
    // The size is tested first so that byte 7 exists. The signature takes 22 bytes: a space at 7,
    // then 14 bytes from 8 on. Its length is given because the last of them is a zero, which would
    // otherwise end the text.
    const bool Binary = FBytes.size() >= 22 && FBytes[7] == ' ' &&
                        FBytes.mid(8, 14) == QByteArray("Binary DXF\r\n\x1a\0", 14);
    if (Binary)
        TokenizeBinary();
    else
        TokenizeAscii();
    DecodeAndCheck();
    // Every section ends before the next begins, so the handle claims and the readers of the
    // sections see the same sections.
    bool InSection = false;
    // Looks at all the tags before anything is built. An ENDSEC outside a section passes here.
    for (const TRawTag& T : FTags) {
        if (T.Code != 0)
            continue;
        if (T.Value == QLatin1String("SECTION")) {
            if (InSection)
                Fail(T.Where, QStringLiteral("a section begins inside another"));
            InSection = true;
        } else if (T.Value == QLatin1String("ENDSEC")) {
            InSection = false;
        }
    }
    ClaimHandles();
    // Must follow ClaimHandles, so that the handles of the tables are chosen when those of the
    // file are known, and precede the sections, whose records take the tables as owners.
    FDb->MakeStructuralHandles();
    bool Eof = false;
    while (!AtEnd()) {
        // Tags after EOF aren't read as sections.
        if (Is(0, "EOF")) {
            Eof = true;
            break;
        }
        // Comments are let pass between sections.
        if (Cur().Code == 999) {
            ++FPos;
            continue;
        }
        Expect(0, "SECTION");
        if (AtEnd() || Cur().Code != 2)
            Fail(AtEnd() ? FTags.back().Where : Cur().Where,
                 QStringLiteral("a section without a name"));
        const String Name = Cur().Value;
        ++FPos;
        if (Name == QLatin1String("HEADER"))
            Header();
        else if (Name == QLatin1String("TABLES"))
            Tables();
        else if (Name == QLatin1String("BLOCKS")) {
            // Made ahead of the other blocks, with the handles of their block records, so entities
            // of either space have a block to go to even if this section lacks it.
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
            // Without a BLOCKS section before it, the two blocks the entities go to have to be
            // made here.
            for (const char* N : {"*Model_Space", "*Paper_Space"})
                if (FDb->FindBlockByName(QString::fromLatin1(N)) < 0)
                    FDb->AddBlockRecord(QString::fromLatin1(N), {});
            Entities();
        } else if (Name == QLatin1String("OBJECTS"))
            Objects();
        else if (Name == QLatin1String("CLASSES"))
            for (; !AtEnd() && !Is(0, "ENDSEC"); ++FPos)
                FDb->Classes.push_back({Cur().Code, Cur().Value});
        else
            SkipSection();
        // The section reader ran to the end of the tags without meeting ENDSEC, so the file was
        // cut off inside the section.
        if (AtEnd())
            Fail(FTags.empty() ? 0 : FTags.back().Where,
                 QStringLiteral("the section %1 has no end").arg(Name));
        Expect(0, "ENDSEC");
    }
    // The tags ran out before an EOF, which is taken as a file cut off between sections.
    if (!Eof)
        Fail(FTags.empty() ? 0 : FTags.back().Where, QStringLiteral("the file ends without EOF"));
    Finish();
    // A member isn't moved on return by itself, and a unique_ptr can't be copied. The reader is
    // empty afterwards.
    return std::move(FDb);
}

} // namespace

std::unique_ptr<TDxfDatabase> ReadDxfReference(const QByteArray& Bytes, const String& FileName)
{
    // The reader lives until Read has returned, so its reference to Bytes and the views into them
    // don't outlast the call. FileName is used in error messages only; no file is opened.
    return TReader(Bytes, FileName).Read();
}
