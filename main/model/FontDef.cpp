#include "model/FontDef.h"

#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "model/DrawServices.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <new>

// ---- TFontDataDefUnicode

TFontDataDefUnicode::TFontDataDefUnicode() = default;
TFontDataDefUnicode::~TFontDataDefUnicode() = default;

TStringList& TFontDataDefUnicode::Log()
{
    if (!FLog)
        FLog = std::make_unique<TStringList>();
    return *FLog;
}

bool TFontDataDefUnicode::Load()
{
    String Folder = ProgramFolder();
    if (Folder.isEmpty())
        Folder = QDir::currentPath();
    if (!Folder.endsWith(QLatin1Char('/')) && !Folder.endsWith(QLatin1Char('\\')))
        Folder += QLatin1Char('/');
    return LoadFromFile(Folder + QStringLiteral("KVNFONT.DAT"));
}

namespace {

[[noreturn]] void FormatError(const String& AFileName, int ALine, const String& AWhat)
{
    throw EFontFileError(QStringLiteral("Format error in %1, line %2: %3")
                             .arg(QDir::toNativeSeparators(AFileName))
                             .arg(ALine)
                             .arg(AWhat));
}

bool ParseDecimal(const QByteArray& AText, int& AValue)
{
    bool Ok = false;
    AValue = AText.toInt(&Ok, 10);
    return Ok;
}

} // namespace

bool TFontDataDefUnicode::LoadFromFile(const String& AFileName)
{
    if (!QFileInfo::exists(AFileName))
        throw Exception(QStringLiteral("Installation error. File not found: ") +
                        QDir::toNativeSeparators(AFileName));
    QFile File(AFileName);
    if (!File.open(QIODevice::ReadOnly)) {
        ShowDrawMessage(File.errorString() + QStringLiteral("\n\n") + GetLanguageText(4259));
        return false;
    }
    // Read into a new table and take it over only when the whole file was read.
    std::unordered_map<Word, std::unique_ptr<TFontChar>> Chars;
    TFontChar* Current = nullptr;
    int LineNo = 0;
    while (!File.atEnd()) {
        QByteArray Line = File.readLine();
        ++LineNo;
        while (Line.endsWith('\n') || Line.endsWith('\r'))
            Line.chop(1);
        if (Line.isEmpty())
            continue;
        if (Line[0] != ' ') {
            bool Ok = false;
            const uint Code = Line.trimmed().toUInt(&Ok, 16);
            if (!Ok || Code > 0xFFFF)
                FormatError(AFileName, LineNo,
                            QStringLiteral("\"%1\" is not a character code")
                                .arg(QString::fromLatin1(Line)));
            auto Char = std::make_unique<TFontChar>();
            Char->Char = Word(Code);
            Current = Char.get();
            if (!Chars.emplace(Word(Code), std::move(Char)).second)
                FormatError(AFileName, LineNo,
                            QStringLiteral("character %1 appears twice")
                                .arg(Code, 4, 16, QLatin1Char('0'))
                                .toUpper());
            continue;
        }
        if (!Current)
            FormatError(AFileName, LineNo, QStringLiteral("outline entry before the first code"));
        const QByteArray Rest = Line.mid(1);
        const int Space = Rest.indexOf(' ');
        int X = 0, Y = 0;
        if (Space < 0 || !ParseDecimal(Rest.left(Space), X) ||
            !ParseDecimal(Rest.mid(Space + 1).trimmed(), Y))
            FormatError(
                AFileName, LineNo,
                QStringLiteral("\"%1\" is not an outline entry").arg(QString::fromLatin1(Line)));
        // Each value keeps its low 8 bits, as the file format stores bytes.
        Current->ChrCoors.push_back(
            TShortPoint{std::int8_t(std::uint8_t(X & 0xFF)), std::int8_t(std::uint8_t(Y & 0xFF))});
    }
    FUnicodeChars = std::move(Chars);
    FWidthsFound.store(false, std::memory_order_release);
    return true;
}

TFontChar* TFontDataDefUnicode::GetFontChar(Word Ch) const
{
    const auto It = FUnicodeChars.find(Ch);
    return It == FUnicodeChars.end() ? nullptr : It->second.get();
}

Integer TFontDataDefUnicode::NextCode(Integer ACode) const
{
    for (Integer Code = ACode + 1; Code <= 0xFFFF; ++Code)
        if (FUnicodeChars.count(Word(Code)))
            return Code;
    return -1;
}

TEnumFontChar* TFontDataDefUnicode::CreateEnumFontChars() const
{
    return new TEnumFontChar(this);
}

void TFontDataDefUnicode::SetFontCharWidth(Word AChar, const TCharWidth& AVal)
{
    TFontChar* Char = GetFontChar(AChar);
    if (!Char)
        throw EListError(QStringLiteral("The stroke font has no character %1")
                             .arg(AChar, 4, 16, QLatin1Char('0')));
    Char->ChrWidth = AVal;
    FWidthsFound.store(false, std::memory_order_release);
}

void TFontDataDefUnicode::GetKvnFontUnicodeRanges(Integer& AGlyphsCount, TFontRanges& ARanges) const
{
    AGlyphsCount = 0;
    ARanges.clear();
    TFontRange Pending{0x20, 1};
    Integer Previous = 0x20;
    for (Integer Code = NextCode(-1); Code >= 0; Code = NextCode(Code)) {
        if (Code <= 0x20)
            continue;
        ++AGlyphsCount;
        if (Code == Previous + 1) {
            ++Pending.Count;
        } else {
            ARanges.push_back(Pending);
            Pending = TFontRange{Code, 1};
        }
        Previous = Code;
    }
    ARanges.push_back(Pending);
}

// ---- TEnumFontChar

bool TEnumFontChar::MoveNext()
{
    if (FIndex > 0xFFFF)
        return false;
    const Integer Next = FFontDataDef->NextCode(FIndex);
    FIndex = Next < 0 ? 0x10000 : Next;
    return Next >= 0;
}

TFontChar* TEnumFontChar::GetCurrent() const
{
    if (FIndex < 0 || FIndex > 0xFFFF)
        return nullptr;
    return FFontDataDef->GetFontChar(Word(FIndex));
}

// ---- TFontDataDefAnsi

void TFontDataDefAnsi::SetChrWidth(Integer AIndex, const TCharWidth& AVal)
{
    if (AIndex < 0 || AIndex > 255)
        throw ERangeError(QStringLiteral("Character index %1 out of range").arg(AIndex));
    FChrWidths[size_t(AIndex)] = AVal;
}

void TFontDataDefAnsi::Clear()
{
    FFontName.clear();
    FChrPointers = {};
    FChrWidths = {};
    FChrCoors.clear();
}

namespace {

constexpr qint64 ChrHeaderSize = 40;

// The message of that number about the file. Language files can be edited: a text whose
// format does not fit is shown with the name after it, since the reader never raises.
void ShowFileMessage(Word ATextNo, const String& AFileName)
{
    const String Text = GetLanguageText(ATextNo);
    try {
        ShowDrawMessage(Format(Text, {AFileName}));
    } catch (const EConvertError&) {
        ShowDrawMessage(Text + QLatin1Char(' ') + AFileName);
    }
}

constexpr qint64 ChrTableSize = 256 * 8;

Integer ReadInt32(const char* P)
{
    const auto* U = reinterpret_cast<const unsigned char*>(P);
    return Integer(std::uint32_t(U[0]) | std::uint32_t(U[1]) << 8 | std::uint32_t(U[2]) << 16 |
                   std::uint32_t(U[3]) << 24);
}

} // namespace

bool TFontDataDefAnsi::LoadFromFile(const String& AFileName)
{
    FCharsetFilename = AFileName;
    Clear();
    const String Shown = QDir::toNativeSeparators(AFileName);
    QFile File(AFileName);
    if (!File.open(QIODevice::ReadOnly)) {
        ShowFileMessage(1421, Shown);
        return false;
    }
    auto ReadError = [&] {
        Clear();
        ShowFileMessage(1420, Shown);
        return false;
    };
    const QByteArray Head = File.read(ChrHeaderSize + ChrTableSize);
    if (Head.size() != ChrHeaderSize + ChrTableSize)
        return ReadError();
    const Integer BlockSize = ReadInt32(Head.constData() + 36);
    if (BlockSize == 0)
        return false;
    // A stated size beyond the block's limit, or a character outside the block, would make the
    // font read past its data later: the file is refused as unreadable instead.
    if (BlockSize < 0 || BlockSize / 2 > MaxChrCoors)
        return ReadError();
    const Integer Entries = BlockSize / 2;
    TChrPointers Pointers{};
    for (int i = 0; i < 256; ++i) {
        const char* Rec = Head.constData() + ChrHeaderSize + i * 8;
        Pointers[size_t(i)].Start = ReadInt32(Rec);
        Pointers[size_t(i)].Stop = Byte(Rec[4]);
        const TCharPointer& P = Pointers[size_t(i)];
        if (P.Stop > MaxChrEntries ||
            (P.Stop > 0 && (P.Start < 1 || Int64(P.Start) + P.Stop - 1 > Entries)))
            return ReadError();
    }
    std::vector<TShortPoint> Coors;
    try {
        Coors.resize(static_cast<size_t>(Entries));
    } catch (const std::bad_alloc&) {
        Clear();
        ShowDrawMessage(GetLanguageText(1419));
        return false;
    }
    const QByteArray Block = File.read(BlockSize);
    if (Block.size() != BlockSize)
        return ReadError();
    for (Integer k = 0; k < Entries; ++k)
        Coors[size_t(k)] = TShortPoint{std::int8_t(Block[2 * k]), std::int8_t(Block[2 * k + 1])};
    const int NameLen = std::min<int>(Byte(Head[12]), 20);
    FFontName = QString::fromLatin1(Head.constData() + 13, NameLen);
    FChrPointers = Pointers;
    FChrCoors = std::move(Coors);
    return true;
}

// ---- TFontCheck

void TFontCheck::SetFontName(const String& AName)
{
    FFontRanges.clear();
    FFontName = AName;
    if (AName.isEmpty())
        return;
    TBitmap Bitmap(1, 1);
    Bitmap.Canvas().Font().SetName(AName);
    Integer Glyphs = 0;
    GetCanvasFontRanges(Bitmap.Canvas(), Glyphs, FFontRanges);
}

static bool CodeInRanges(const TFontRanges& ARanges, uint ACode)
{
    for (const TFontRange& R : ARanges)
        if (uint(R.RangeStart) <= ACode && ACode < uint(R.RangeStart) + uint(R.Count))
            return true;
    return false;
}

bool TFontCheck::CharInFont(Word AChar) const
{
    return FFontName.isEmpty() || CodeInRanges(FFontRanges, AChar);
}

bool TFontCheck::StringInFont(const String& AStr) const
{
    if (FFontName.isEmpty())
        return true;
    if (AStr.isEmpty())
        return false;
    for (const uint Code : AStr.toUcs4())
        if (!CodeInRanges(FFontRanges, Code))
            return false;
    return true;
}

void GetCanvasFontRanges(TCanvas& ACanvas, Integer& AGlyphsCount, TFontRanges& ARanges)
{
    FontUnicodeRanges(ACanvas.Font(), AGlyphsCount, ARanges);
}
