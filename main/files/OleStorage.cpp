/*
 * Parses the streams of an OLE object's storage into plain structs and turns cached presentations
 * into standalone picture bytes. ReadOleStorage opens the compound file, finds streams by name and
 * hands their bytes to the parsers; ParseOle10Native is for callers to run on a package stream
 * themselves. The parsers walk their input front to back with a TReader whose failure flag sticks,
 * so fields must be read in stored order and one check covers a run of reads. Pictures are built
 * on demand by PictureBytes, which PresentationFor also uses to pass over presentations that give
 * none.
 */
#include "files/OleStorage.h"

#include <QtEndian>

namespace {

const QByteArray FileMonikerClsid = QByteArray::fromHex("0303000000000000C000000000000046");
const QByteArray CompositeMonikerClsid = QByteArray::fromHex("0903000000000000C000000000000046");
constexpr quint32 UnicodeMarker = 0x71B239F4;
constexpr quint32 MaxPresentationData = 1u << 30;

// A reader that fails instead of reading past the end.
class TReader {
public:
    // Keeps a reference, not a copy: the bytes must outlive the reader, so a temporary must not be
    // passed.
    explicit TReader(const QByteArray& AData) : FData(AData) {}

    bool Ok() const { return FOk; }
    qsizetype Left() const { return FOk ? FData.size() - FAt : 0; }
    quint32 U32()
    {
        if (!Need(4))
            return 0;
        const quint32 value = qFromLittleEndian<quint32>(FData.constData() + FAt);
        FAt += 4;
        return value;
    }
    quint16 U16()
    {
        if (!Need(2))
            return 0;
        const quint16 value = qFromLittleEndian<quint16>(FData.constData() + FAt);
        FAt += 2;
        return value;
    }
    QByteArray Bytes(qint64 ACount)
    {
        if (ACount < 0 || !Need(ACount))
            return {};
        const QByteArray bytes = FData.mid(FAt, qsizetype(ACount));
        FAt += qsizetype(ACount);
        return bytes;
    }
    void Skip(qint64 ACount) { Bytes(ACount); }
    // A zero-terminated 8-bit string.
    String CString()
    {
        const qsizetype end = FOk ? FData.indexOf('\0', FAt) : -1;
        if (end < 0) {
            FOk = false;
            return {};
        }
        const String text = String::fromLocal8Bit(FData.mid(FAt, end - FAt));
        FAt = end + 1;
        return text;
    }
    // A 32-bit length (terminator included) and that many 8-bit characters.
    String AnsiString()
    {
        // The text is cut at the first zero, which drops the terminator counted in the length. A
        // failed length read gives 0, and Bytes then answers empty.
        const QByteArray bytes = Bytes(U32());
        return String::fromLocal8Bit(
            bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0')));
    }
    // A 32-bit length in characters (terminator included) and that many UTF-16 units.
    String UnicodeString()
    {
        // Widened to 64 bits before doubling: a count of 0x80000000 asks for 4294967296 bytes and
        // fails, where 32 bits would wrap to 0 and succeed.
        const qint64 count = U32();
        const QByteArray bytes = Bytes(count * 2);
        String text = String::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                        bytes.size() / 2);
        const qsizetype end = text.indexOf(QChar(u'\0'));
        return end < 0 ? text : text.left(end);
    }
    // A clipboard format: none, a registered number, or a name.
    String ClipboardFormat(quint32* ANumber = nullptr)
    {
        // The marker is a tag or a length: 0 has nothing behind it, the two highest values have a
        // 4-byte number, any other value is the size of a name. ANumber is set for a number alone.
        const quint32 marker = U32();
        if (marker == 0)
            return {};
        if (marker == 0xFFFFFFFF || marker == 0xFFFFFFFE) {
            const quint32 number = U32();
            if (ANumber)
                *ANumber = number;
            return QString::number(number);
        }
        const QByteArray bytes = Bytes(marker);
        return String::fromLocal8Bit(
            bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0')));
    }

private:
    bool Need(qint64 ACount)
    {
        // The subtraction cannot overflow, as FAt stays within the data. Once FOk is false, later
        // reads answer zero or empty and do not move on.
        if (!FOk || ACount > FData.size() - FAt) {
            FOk = false;
            return false;
        }
        return true;
    }

    const QByteArray& FData;
    qsizetype FAt = 0;
    bool FOk = true;
};

void Put16(QByteArray& ABytes, quint16 AValue)
{
    ABytes.append(char(AValue & 0xFF)).append(char(AValue >> 8));
}

void Put32(QByteArray& ABytes, quint32 AValue)
{
    Put16(ABytes, quint16(AValue & 0xFFFF));
    Put16(ABytes, quint16(AValue >> 16));
}

} // namespace

std::optional<TCompObjInfo> ParseCompObj(const QByteArray& AStream)
{
    TReader reader(AStream);
    reader.Skip(28); // header
    TCompObjInfo info;
    info.UserType = reader.AnsiString();
    info.ClipboardFormat = reader.ClipboardFormat();
    info.ProgID = reader.AnsiString();
    if (!reader.Ok())
        return std::nullopt;
    // The Unicode part is optional; it wins where it is there.
    if (reader.Left() >= 4 && reader.U32() == UnicodeMarker) {
        const String userType = reader.UnicodeString();
        reader.U32(); // clipboard format marker: Unicode names are not used here
        const String progID = reader.Left() > 0 ? reader.UnicodeString() : String();
        // Damage in the Unicode part is no failure of the stream: the 8-bit names read before
        // stay.
        if (reader.Ok()) {
            if (!userType.isEmpty())
                info.UserType = userType;
            if (!progID.isEmpty())
                info.ProgID = progID;
        }
    }
    return info;
}

std::optional<TOlePresentation> ParseOlePresentation(const QByteArray& AStream)
{
    TReader reader(AStream);
    TOlePresentation presentation;
    reader.ClipboardFormat(&presentation.Format);
    const quint32 deviceSize = reader.U32();
    // The size counts its own 4 bytes: 20 leaves 16 to skip, 4 leaves none. Subtracting from a
    // smaller value would give a negative count and fail the reader.
    if (deviceSize >= 4)
        reader.Skip(qint64(deviceSize) - 4);
    presentation.Aspect = reader.U32();
    reader.U32(); // lindex
    reader.U32(); // advise flags
    reader.U32(); // reserved
    presentation.Width = reader.U32();
    presentation.Height = reader.U32();
    const quint32 size = reader.U32();
    if (!reader.Ok() || size > MaxPresentationData)
        return std::nullopt;
    presentation.Data = reader.Bytes(size);
    if (!reader.Ok())
        return std::nullopt;
    return presentation;
}

QByteArray TOlePresentation::PictureBytes() const
{
    switch (Format) {
    case CF_ENHMETAFILE:
        return Data;
    case CF_METAFILEPICT: {
        // A placeable header in HIMETRIC units around the metafile records.
        if (Data.size() < 18)
            return {};
        QByteArray out;
        Put32(out, 0x9AC6CDD7);
        // The units-per-inch word is 2540 because a HIMETRIC unit is 0.01 mm: a width of 5080
        // shows as 2 inches. The extents are capped at 32767, the most a signed 16-bit field
        // holds.
        const quint16 words[] = {0,
                                 0,
                                 0,
                                 quint16(std::min<quint32>(Width, 32767)),
                                 quint16(std::min<quint32>(Height, 32767)),
                                 2540,
                                 0,
                                 0};
        for (quint16 word : words)
            Put16(out, word);
        quint16 checksum = 0;
        // XOR of the ten words so far, 20 bytes with the key; the checksum itself completes the
        // 22-byte header.
        for (int i = 0; i < 20; i += 2)
            checksum ^= qFromLittleEndian<quint16>(out.constData() + i);
        Put16(out, checksum);
        return out + Data;
    }
    case CF_DIB: {
        // A file header in front of the bitmap info and bits.
        if (Data.size() < 40)
            return {};
        const quint32 headerSize = qFromLittleEndian<quint32>(Data.constData());
        const quint16 bitCount = qFromLittleEndian<quint16>(Data.constData() + 14);
        quint32 colours = qFromLittleEndian<quint32>(Data.constData() + 32);
        // 0 stands for a full palette at up to 8 bits per pixel: 8 bits give 256 entries.
        if (colours == 0 && bitCount <= 8)
            colours = 1u << bitCount;
        const quint32 compression = qFromLittleEndian<quint32>(Data.constData() + 16);
        // With compression 3 a 40-byte header is followed by three 4-byte colour masks, which push
        // the pixels back.
        const quint32 masks = compression == 3 && headerSize == 40 ? 12 : 0;
        QByteArray out("BM");
        Put32(out, quint32(14 + Data.size()));
        Put32(out, 0);
        // Offset of the pixels from the start of the file: 14 + 40 + 0 + 256 * 4 = 1078 for an
        // 8-bit bitmap with a full palette, 54 for a 24-bit one without.
        Put32(out, 14 + headerSize + masks + colours * 4);
        return out + Data;
    }
    default:
        return {};
    }
}

// AFileNameLength is set on success alone; on nullopt the caller's value stays.
std::optional<String> ParseMonikerDisplayName(const QByteArray& AStream, int& AFileNameLength)
{
    TReader reader(AStream);
    const QByteArray clsid = reader.Bytes(16);
    if (!reader.Ok())
        return std::nullopt;
    if (clsid == CompositeMonikerClsid) {
        // The first part decides; a file moniker there is the file part.
        reader.U32(); // count
        // The remaining bytes begin with the first part's own class id, so the same parser reads
        // them. Parts behind the first are ignored, and the name and its length are those of the
        // file alone.
        const QByteArray rest = reader.Bytes(reader.Left());
        return ParseMonikerDisplayName(rest, AFileNameLength);
    }
    if (clsid != FileMonikerClsid)
        return std::nullopt;
    reader.U16(); // anti-moniker count
    String path = reader.AnsiString();
    reader.U16(); // end server
    reader.U16(); // version
    reader.Skip(16);
    const quint32 unicodeSize = reader.U32();
    if (!reader.Ok())
        return std::nullopt;
    // The Unicode block starts with a 4-byte length and a 2-byte key, so with less than 6 bytes
    // there is no such path and the 8-bit one stays. For C:\a.doc the length is 16, giving 8
    // characters.
    if (unicodeSize >= 6) {
        const quint32 bytes = reader.U32();
        reader.U16(); // key value
        const QByteArray unicode = reader.Bytes(bytes);
        if (!reader.Ok())
            return std::nullopt;
        path = String::fromUtf16(reinterpret_cast<const char16_t*>(unicode.constData()),
                                 unicode.size() / 2);
    }
    AFileNameLength = int(path.size());
    return path;
}

std::optional<TOleLinkInfo> ParseOleStream(const QByteArray& AStream)
{
    TReader reader(AStream);
    reader.U32(); // version
    const quint32 flags = reader.U32();
    TOleLinkInfo info;
    info.UpdateOption = reader.U32();
    reader.U32();
    const quint32 reservedMoniker = reader.U32();
    reader.Skip(reservedMoniker);
    if (!reader.Ok())
        return std::nullopt;
    info.Linked = (flags & 1) != 0;
    if (!info.Linked)
        return info;
    const quint32 relativeSize = reader.U32();
    reader.Skip(relativeSize);
    const quint32 absoluteSize = reader.U32();
    const QByteArray absolute = reader.Bytes(absoluteSize);
    if (!reader.Ok())
        return std::nullopt;
    if (std::optional<String> name = ParseMonikerDisplayName(absolute, info.FileNameLength))
        info.SourceDisplayName = *name;
    return info;
}

std::optional<TPackageContent> ParseOle10Native(const QByteArray& AStream)
{
    TReader reader(AStream);
    reader.U32(); // total size
    reader.U16(); // type
    TPackageContent content;
    content.Label = reader.CString();
    content.FileName = reader.CString();
    reader.U32();              // flags
    reader.Skip(reader.U32()); // temporary path, with its terminator
    content.Data = reader.Bytes(reader.U32());
    if (!reader.Ok())
        return std::nullopt;
    return content;
}

// The pointer goes into Presentations and is valid until that vector changes or the object goes
// away.
const TOlePresentation* TOleStorageInfo::PresentationFor(quint32 AAspect) const
{
    // A match without picture bytes is passed over, so that the second loop can offer another
    // aspect's picture instead.
    for (const TOlePresentation& presentation : Presentations)
        if (presentation.Aspect == AAspect && !presentation.PictureBytes().isEmpty())
            return &presentation;
    for (const TOlePresentation& presentation : Presentations)
        if (!presentation.PictureBytes().isEmpty())
            return &presentation;
    return nullptr;
}

TOleStorageInfo ReadOleStorage(const QByteArray& AStorage, const String& AWhat)
{
    TOleStorageInfo info;
    info.Root = ReadCompound(AStorage, AWhat, Int64(MaxPresentationData));
    // The name is split after the escape because a hex escape takes every hex digit behind it, and
    // the C of CompObj is one.
    if (const TCompoundElement* compObj = info.Root.Find(QStringLiteral("\x01"
                                                                        "CompObj")))
        info.CompObj = ParseCompObj(compObj->Data);
    if (const TCompoundElement* ole = info.Root.Find(QStringLiteral("\x01"
                                                                    "Ole")))
        info.Link = ParseOleStream(ole->Data);
    // A damaged presentation is left out and the others are kept; likewise CompObj and Link stay
    // empty when their stream is missing or cannot be parsed.
    for (const TCompoundElement& element : info.Root.Elements)
        if (!element.Storage && element.Name.startsWith(QStringLiteral("\x02"
                                                                       "OlePres")))
            if (std::optional<TOlePresentation> presentation = ParseOlePresentation(element.Data))
                info.Presentations.push_back(std::move(*presentation));
    return info;
}
