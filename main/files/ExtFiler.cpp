/*
 * Turns embedded objects into text blocks of a project file and back. Saving takes an object's
 * stream bytes, encodes them as compressed Base64 or hexadecimal lines according to one
 * process-wide flag, and writes them between a header and an end line. Loading pulls lines through
 * a callback, collects one block's payload and picks the decoder from the payload itself, so the
 * flag does not matter there. The decoders report damage as an empty optional; the object level
 * turns that into exceptions, which the block reader catches and reports through AError. Blocks
 * are matched to objects by order alone, so both sides must pass lists with the same kinds of
 * objects in the same places.
 */
#include "files/ExtFiler.h"

#include "files/KvnFiles.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "platform/rtl/SysUtils.h"

#include <QCryptographicHash>

#include <zlib.h>

#include <array>
#include <atomic>

namespace {

// Relaxed access is enough because the flag stands alone: no other data is published through it.
std::atomic<bool> CompressObjects{true};

// 76 characters are 19 Base64 groups or 57 bytes. The reader joins the lines before decoding, so
// it does not depend on this length, but the line breaks do enter the MD5.
constexpr int Base64LineLength = 76;
constexpr int HexBytesPerLine = 64;

const String FormatErrorText = QStringLiteral("ExtObj file format error");

// Halving before adding makes the sum depend on byte order: 0x10 then 0x20 gives 16, then 8 + 32 =
// 40, while the reverse gives 16 + 16 = 32. Started from 0 it cannot pass 510, since 510 / 2 + 255
// is 510 again.
quint32 ChecksumStep(quint32 ASum, unsigned char AByte)
{
    return (ASum >> 1) + AByte;
}

// Always 32 upper-case digits; AsciiLinesToBytes recognises the compressed form by that length.
QByteArray Md5Hex(const QByteArray& AText)
{
    return QCryptographicHash::hash(AText, QCryptographicHash::Md5).toHex().toUpper();
}

// The whole zlib stream inflated, or nothing when it is damaged, incomplete or would grow past
// MaxUnpackedSize.
std::optional<QByteArray> Inflate(const QByteArray& ACompressed)
{
    // Zero-filling leaves the allocator fields null, which makes zlib use its own allocation
    // functions; inflateInit reads them.
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(ACompressed.constData()));
    z.avail_in = static_cast<uInt>(ACompressed.size());
    const Int64 limit = MaxUnpackedSize();
    // Inflated straight into the result, which grows geometrically (never past the limit plus
    // one byte, which tells an oversized stream).
    QByteArray out;
    qsizetype used = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        // Space is added only when the buffer is full: 64 KiB first, then doubled. If the cap
        // allows no growth, inflate would get no room at all, so the loop ends as a failure.
        if (used == out.size()) {
            const qsizetype grown = std::max<qsizetype>(64 * 1024, out.size() * 2);
            out.resize(std::min<qsizetype>(grown, static_cast<qsizetype>(limit) + 1));
            if (used == out.size()) {
                status = Z_MEM_ERROR;
                break;
            }
        }
        // avail_out is a 32-bit count, so one call is offered at most 1 GiB and the cast below
        // loses nothing.
        const qsizetype room = std::min<qsizetype>(out.size() - used, 1 << 30);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        z.avail_out = static_cast<uInt>(room);
        status = inflate(&z, Z_NO_FLUSH);
        const qsizetype produced = room - static_cast<qsizetype>(z.avail_out);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        used += produced;
        // Exactly the limit is accepted. With a limit of 100 the buffer may reach 101 bytes, and
        // it is the 101st byte that proves the stream too large.
        if (used > limit) {
            status = Z_MEM_ERROR;
            break;
        }
        if (status == Z_OK && produced == 0 && z.avail_in == 0)
            status = Z_BUF_ERROR; // input ended inside the stream
    }
    // Reached by every way out of the loop, so zlib's internal state is freed on failure as well.
    inflateEnd(&z);
    if (status != Z_STREAM_END)
        return std::nullopt;
    out.resize(used);
    return out;
}

// compressBound gives the worst-case size, so the output buffer cannot be too small. compress2
// reads length as the capacity and overwrites it with the size really written, to which the result
// is then cut.
std::optional<QByteArray> Deflate(const QByteArray& AContent, int ALevel)
{
    uLongf length = compressBound(static_cast<uLong>(AContent.size()));
    QByteArray out(static_cast<qsizetype>(length), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                  reinterpret_cast<const Bytef*>(AContent.constData()),
                  static_cast<uLong>(AContent.size()), ALevel) != Z_OK)
        return std::nullopt;
    out.resize(static_cast<qsizetype>(length));
    return out;
}

// Strict base64 (whole groups of four, "=" only to pad the last one), four characters at a time
// through a table: the blocks of a project hold tens of megabytes of it.
std::optional<QByteArray> DecodeBase64(const QByteArray& AText)
{
    // Built once, on the first call. Characters outside the alphabet, "=" among them, map to -1.
    static const std::array<qint8, 256> values = [] {
        std::array<qint8, 256> table{};
        table.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i)
            table[static_cast<unsigned char>(alphabet[i])] = static_cast<qint8>(i);
        return table;
    }();
    const qsizetype size = AText.size();
    if (size % 4 != 0)
        return std::nullopt;
    const auto* in = reinterpret_cast<const unsigned char*>(AText.constData());
    qsizetype padding = 0;
    // Looks at the last two characters only. A "=" anywhere else keeps its table value of -1 and
    // makes the group fail below.
    if (size > 0 && in[size - 1] == '=')
        padding = size > 1 && in[size - 2] == '=' ? 2 : 1;
    QByteArray out(size / 4 * 3, Qt::Uninitialized);
    auto* to = reinterpret_cast<unsigned char*>(out.data());
    for (qsizetype at = 0; at < size; at += 4, to += 3) {
        const bool last = at + 4 == size;
        const int a = values[in[at]];
        const int b = values[in[at + 1]];
        const int c = last && padding == 2 ? 0 : values[in[at + 2]];
        const int d = last && padding >= 1 ? 0 : values[in[at + 3]];
        // The sign bit survives the OR, so one test finds a bad character in any of the four
        // places.
        if ((a | b | c | d) < 0)
            return std::nullopt;
        // Four 6-bit values make 24 bits: "TWFu" is 19, 22, 5, 46, which gives 0x4D616E, the bytes
        // of "Man".
        const quint32 group = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6 | quint32(d);
        to[0] = static_cast<unsigned char>(group >> 16);
        to[1] = static_cast<unsigned char>(group >> 8);
        to[2] = static_cast<unsigned char>(group);
    }
    // Padding was decoded as zero bits, so its bytes are cut off: "QQ==" decodes to 41 00 00 and
    // keeps just 41.
    out.resize(out.size() - padding);
    return out;
}

// The first line is the expected MD5 and stays out of both the hash and the decoded text. The hash
// is compared before decoding, so altered text never reaches the Base64 decoder or zlib.
std::optional<QByteArray> Base64LinesToBytes(const QStringList& ALines)
{
    // One pass over the lines: the checksum runs over the lines joined by CR LF, the decoder
    // takes them without.
    qsizetype total = 0;
    for (qsizetype i = 1; i < ALines.size(); ++i)
        total += ALines[i].size();
    QByteArray base64;
    base64.reserve(total);
    QCryptographicHash md5(QCryptographicHash::Md5);
    for (qsizetype i = 1; i < ALines.size(); ++i) {
        const qsizetype at = base64.size();
        base64.append(ALines[i].toLatin1());
        // CR LF goes between lines, not before the first or after the last, to match the join in
        // BytesToBase64Lines.
        if (i > 1)
            md5.addData(QByteArrayView("\r\n"));
        md5.addData(QByteArrayView(base64.constData() + at, base64.size() - at));
    }
    if (md5.result().toHex().toUpper() != ALines.first().toLatin1())
        return std::nullopt;
    const std::optional<QByteArray> decoded = DecodeBase64(base64);
    if (!decoded)
        return std::nullopt;
    return Inflate(*decoded);
}

int HexDigit(QChar AChar)
{
    const char16_t c = AChar.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// The first line is the checksum in decimal. Both digit cases are read although the writer uses
// upper case, and the sum is compared once all bytes are decoded.
std::optional<QByteArray> HexLinesToBytes(const QStringList& ALines)
{
    bool ok = false;
    const quint32 expected = Trim(ALines.first()).toUInt(&ok);
    if (!ok)
        return std::nullopt;
    QByteArray out;
    quint32 sum = 0;
    for (qsizetype i = 1; i < ALines.size(); ++i) {
        const String& line = ALines[i];
        // A single character left at the end of a line is ignored.
        for (qsizetype at = 0; at + 1 < line.size(); at += 2) {
            const int high = HexDigit(line[at]);
            const int low = HexDigit(line[at + 1]);
            if (high < 0 || low < 0)
                return std::nullopt;
            const auto byte = static_cast<unsigned char>(high * 16 + low);
            sum = ChecksumStep(sum, byte);
            out.append(static_cast<char>(byte));
        }
    }
    if (sum != expected)
        return std::nullopt;
    return out;
}

// Payload lines consist of digits, letters, "+", "/" and "=", so none begins with a dot; the
// reader relies on this to find the end of the block.
void WriteExtObjBlock(TkvnCustomFile& AFile, const String& AName, const QStringList& ALines)
{
    AFile.CheckIOError(AFile.WriteLn(QStringLiteral(".ExtObjData ") + AName));
    for (const String& line : ALines)
        AFile.CheckIOError(AFile.WriteLn(line));
    AFile.CheckIOError(AFile.WriteLn(QStringLiteral(".end")));
}

bool ReadCountedLine(const TExtObjLineSource& ANextLine, QStringView& ALine, Int64& AProgress)
{
    if (!ANextLine(ALine))
        return false;
    // The 2 stands for the line break, which the line view does not include.
    AProgress += ALine.size() + 2;
    return true;
}

// A failed block leaves its object as an empty block would, without content and not valid, also
// when an earlier block of the same load (a repeated record) had given it content: what is saved
// for it then reads back the same.
void DropContent(IExtObjContent& AExtObj)
{
    try {
        TBytesReadStream empty{QByteArray()};
        AExtObj.LoadFromStream(&empty);
    } catch (const std::exception&) {
        // An object that cannot take even that keeps what it has, marked invalid.
    }
    // Outside the try, so the object is marked invalid whether or not the empty load worked.
    AExtObj.SetValidPicture(false);
}

// Lines before the header are skipped, and the name in the header is not compared with the object.
// A failure stays with this object: it is emptied, AError is set and the caller goes on. Once the
// input has ended, each remaining object that expects a block fails here in the same way.
void ReadExtObjBlock(const TExtObjLineSource& ANextLine, IExtObjContent& AExtObj, bool& AError,
                     Int64& AProgress)
{
    QStringView line;
    bool header = false;
    while (!header && ReadCountedLine(ANextLine, line, AProgress))
        header = line.trimmed().startsWith(QLatin1String(".EXTOBJ"), Qt::CaseInsensitive);
    try {
        // No block left for the object: the file was cut short.
        if (!header)
            throw EExtObjAsciiFiler(1, FormatErrorText);
        QStringList payload;
        bool ended = false;
        while (ReadCountedLine(ANextLine, line, AProgress)) {
            // Any line with a dot in the first column stops the payload, but only ".end" in any
            // case completes the block; another dot line makes it malformed.
            if (line.startsWith(u'.')) {
                ended = line.startsWith(QLatin1String(".END"), Qt::CaseInsensitive);
                break;
            }
            // Copied because the view is valid only until the next line is read.
            payload.append(line.toString());
        }
        // Every form writes at least its checksum line.
        if (!ended || payload.isEmpty())
            throw EExtObjAsciiFiler(1, FormatErrorText);
        ExtObjFromAsciiLines(payload, AExtObj);
        AExtObj.SetObjectID(0);
    } catch (const std::exception&) {
        DropContent(AExtObj);
        AError = true;
    }
}

// Decides on saving and on loading which objects own a block. Were the two answers to differ for
// one object, the blocks after it would go to the wrong objects.
bool HasBlock(const IExtObjContent* AExtObj)
{
    return AExtObj && (AExtObj->EmbeddedPicture() || AExtObj->OleObject());
}

} // namespace

// An object with ID 7 is named "OLE7" or "IMG7"; OleObject decides, whatever EmbeddedPicture says.
String IExtObjContent::GetNameForStorage() const
{
    const int id = ObjectID();
    if (id == -1)
        return String();
    return (OleObject() ? QStringLiteral("OLE") : QStringLiteral("IMG")) + String::number(id);
}

void SetExtObjAsciiFormat(bool ACompress)
{
    CompressObjects.store(ACompress, std::memory_order_relaxed);
}

bool IsCompressObjects()
{
    return CompressObjects.load(std::memory_order_relaxed);
}

TSettingsHook ExtObjSettingsHook()
{
    return {[](TDefsObject& ADefs) { SetExtObjAsciiFormat(ADefs.CompressObjects()); }, {}};
}

// Bytes 0x10 0x20 give the lines "40" and "1020". Empty content still gives the line "0", which
// the block reader needs, as it refuses an empty payload.
QStringList BytesToHexLines(const QByteArray& AContent)
{
    static const char digits[] = "0123456789ABCDEF";
    QStringList lines;
    quint32 sum = 0;
    String line;
    for (qsizetype i = 0; i < AContent.size(); ++i) {
        const auto byte = static_cast<unsigned char>(AContent[i]);
        sum = ChecksumStep(sum, byte);
        line.append(QLatin1Char(digits[byte >> 4]));
        line.append(QLatin1Char(digits[byte & 15]));
        if ((i + 1) % HexBytesPerLine == 0) {
            lines.append(line);
            line.clear();
        }
    }
    // The rest that does not fill a line: 70 bytes make one line of 128 digits and one of 12.
    if (!line.isEmpty())
        lines.append(line);
    lines.prepend(String::number(sum));
    return lines;
}

QStringList BytesToBase64Lines(const QByteArray& AContent)
{
    // Each level is checked by inflating its result again before it is trusted.
    std::optional<QByteArray> compressed;
    for (const int level : {Z_DEFAULT_COMPRESSION, 1, 0}) {
        compressed = Deflate(AContent, level);
        // Content larger than MaxUnpackedSize fails this comparison at each level, so nothing is
        // written that the reader would refuse for its size.
        if (compressed && Inflate(*compressed) == AContent)
            break;
        compressed.reset();
    }
    if (!compressed)
        return QStringList();
    const QByteArray base64 = compressed->toBase64();
    QStringList lines;
    for (qsizetype at = 0; at < base64.size(); at += Base64LineLength)
        lines.append(QString::fromLatin1(base64.mid(at, Base64LineLength)));
    // Hashed with the line breaks and before the hash line is put in front, just as
    // Base64LinesToBytes computes it.
    const QByteArray text = lines.join(QStringLiteral("\r\n")).toLatin1();
    lines.prepend(QString::fromLatin1(Md5Hex(text)));
    return lines;
}

std::optional<QByteArray> AsciiLinesToBytes(const QStringList& ALines)
{
    if (ALines.isEmpty())
        return std::nullopt;
    // A hexadecimal block cannot be mistaken for this one: its checksum line is a number of at
    // most three digits.
    if (ALines.first().size() == 32)
        return Base64LinesToBytes(ALines);
    return HexLinesToBytes(ALines);
}

QStringList ExtObjToAsciiLines(IExtObjContent& AExtObj)
{
    QStringList lines;
    try {
        TMemoryStream stream;
        AExtObj.SaveToStream(&stream);
        const QByteArray content(static_cast<const char*>(stream.Memory()),
                                 static_cast<qsizetype>(stream.Size()));
        lines = IsCompressObjects() ? BytesToBase64Lines(content) : BytesToHexLines(content);
    } catch (const std::exception&) {
        lines.clear();
    }
    // Even empty content yields a checksum line, so an empty list always means failure, be it an
    // exception or a compression that did not check out.
    if (lines.isEmpty())
        throw Exception(QStringLiteral("Error converting ExtObj to ASCII"));
    return lines;
}

// The payload is decoded and verified in full before the object is touched, so a checksum error
// leaves its content alone.
void ExtObjFromAsciiLines(const QStringList& ALines, IExtObjContent& AExtObj)
{
    const std::optional<QByteArray> content = AsciiLinesToBytes(ALines);
    if (!content)
        throw EExtObjAsciiFiler(2, QStringLiteral("ExtObj checksum error ") +
                                       AExtObj.GetNameForStorage());
    TBytesReadStream stream(*content);
    AExtObj.LoadFromStream(&stream);
}

void SaveExtObjsToAsciiFile(TkvnCustomFile& AFile, std::span<IExtObjContent* const> AExtObjs)
{
    for (std::size_t i = 0; i < AExtObjs.size(); ++i) {
        IExtObjContent* extObj = AExtObjs[i];
        if (!HasBlock(extObj))
            continue;
        // The index counts skipped entries too: a picture, a null and an OLE object are stored as
        // IMG0 and OLE2. The payload is converted before WriteExtObjBlock starts, so a failed
        // conversion leaves no half-written block.
        extObj->SetObjectID(static_cast<int>(i));
        WriteExtObjBlock(AFile, extObj->GetNameForStorage(), ExtObjToAsciiLines(*extObj));
    }
}

Int64 LoadExtObjsFromLines(const TExtObjLineSource& ANextLine,
                           std::span<IExtObjContent* const> AExtObjs, bool& AError)
{
    // Cleared once here and afterwards only ever set, so one failed block shows even when later
    // ones load.
    AError = false;
    Int64 progress = 0;
    for (std::size_t i = 0; i < AExtObjs.size(); ++i) {
        IExtObjContent* extObj = AExtObjs[i];
        if (!extObj)
            continue;
        extObj->SetObjectID(static_cast<int>(i));
        if (HasBlock(extObj))
            ReadExtObjBlock(ANextLine, *extObj, AError, progress);
    }
    return progress;
}

Int64 LoadExtObjsFromAsciiFile(TkvnCustomFile& AFile, std::span<IExtObjContent* const> AExtObjs,
                               bool& AError)
{
    // Holds the text behind the view handed out; it lives outside the lambda so that the view
    // lasts until the next call.
    String held;
    const TExtObjLineSource lines = [&AFile, &held](QStringView& ALine) {
        if (AFile.Eof())
            return false;
        AFile.CheckIOError(AFile.ReadLN(held));
        ALine = held;
        return true;
    };
    return LoadExtObjsFromLines(lines, AExtObjs, AError);
}
