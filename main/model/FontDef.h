#pragma once

#include "platform/graphics/CanvasTools.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// The program's stroke font: characters as outline commands in font units, the Unicode font file
// "KVNFONT.DAT" (text) and the 8-bit CHR font files of the font design mode (binary).
//
// Outline commands: (1, n) or (-1, n) and n points: an open polyline, or a filled polygon for -1;
// (2, r) or (-2, r) and a centre: a circle line, or a filled disc for -2; any other entry is
// skipped. One X unit is 1/24 of the character width, one Y unit 1/32 of the height; (0, 0) is
// the start of the character on the base line.

struct TShortPoint {
    std::int8_t X = 0;
    std::int8_t Y = 0;
    bool operator==(const TShortPoint&) const = default;
};

using TCharCoorsU = std::vector<TShortPoint>;

struct TCharWidth {
    Integer Min = 0;
    Integer Max = 0;
    bool operator==(const TCharWidth&) const = default;
};

class TFontChar : public TObject {
public:
    Word Char = 0;
    TCharCoorsU ChrCoors;
    TCharWidth ChrWidth; // filled in by the renderer, not stored in the file
    Byte OrigASCII = 0;
    String OrigCharset;
};

using TFontRange = TFontUnicodeRange;
using TFontRanges = std::vector<TFontRange>;

class TEnumFontChar;
class TCanvas;

// Raised for a font file that cannot be read as a font; names the file and the line.
MRL_DECLARE_EXCEPTION(EFontFileError, Exception)

class TFontDataDefUnicode : public TObject {
public:
    TFontDataDefUnicode();
    ~TFontDataDefUnicode() override;

    // Reads "KVNFONT.DAT" of the program folder. A missing file raises "Installation error. File
    // not found: " and the path; a file that cannot be opened is reported to the user and gives
    // false; a malformed line raises EFontFileError naming the file and the line. On any failure
    // the characters held before stay as they were.
    bool Load();
    // The same for any file of the format.
    bool LoadFromFile(const String& AFileName);

    TFontChar* GetFontChar(Word Ch) const;
    TFontChar* FontChar(Word Ch) const { return GetFontChar(Ch); }
    Integer Count() const { return Integer(FUnicodeChars.size()); }
    TEnumFontChar* CreateEnumFontChars() const;
    // The character must exist.
    void SetFontCharWidth(Word AChar, const TCharWidth& AVal);
    // Glyphs above U+0020 and the runs of consecutive codes; the first run starts at U+0020.
    void GetKvnFontUnicodeRanges(Integer& AGlyphsCount, TFontRanges& ARanges) const;
    // Messages of font building (created on first use).
    TStringList& Log();

    // The next code after ACode (or from 0 when ACode is -1) that holds a character; -1 for none.
    Integer NextCode(Integer ACode) const;

    // Whether every character's ChrWidth was found from its outline since the characters were
    // read or a width was set: the renderer finds them once, not at every view.
    bool WidthsFound() const { return FWidthsFound.load(std::memory_order_acquire); }
    void SetWidthsFound() { FWidthsFound.store(true, std::memory_order_release); }

private:
    std::atomic<bool> FWidthsFound{false};
    std::unique_ptr<TStringList> FLog;
    std::unordered_map<Word, std::unique_ptr<TFontChar>> FUnicodeChars;
};

// Walks the characters of a font in ascending code order.
class TEnumFontChar : public TObject {
public:
    explicit TEnumFontChar(const TFontDataDefUnicode* AFontDataDef) : FFontDataDef(AFontDataDef) {}
    bool MoveNext();
    TFontChar* GetCurrent() const;
    TFontChar* Current() const { return GetCurrent(); }
    void Reset() { FIndex = -1; }

private:
    const TFontDataDefUnicode* FFontDataDef;
    Integer FIndex = -1;
};

struct TCharPointer {
    Integer Start = 0; // 1-based index of the first entry, 0 for an empty character
    Byte Stop = 0;     // number of entries, 0..100
};

using TChrPointers = std::array<TCharPointer, 256>;
using TChrWidths = std::array<TCharWidth, 256>;

constexpr Integer MaxChrCoors = 8000;
constexpr Integer MaxChrEntries = 100;

// One 8-bit font as read from a CHR file.
class TFontDataDefAnsi : public TObject {
public:
    String FontName() const { return FFontName; }
    String CharSetFilename() const { return FCharsetFilename; }
    const TChrPointers& ChrPointers() const { return FChrPointers; }
    const TChrWidths& ChrWidths() const { return FChrWidths; }
    // The entry block; entry k (1-based) is ChrCoors()[k - 1]. Empty when nothing is loaded.
    const std::vector<TShortPoint>& ChrCoors() const { return FChrCoors; }
    void SetChrWidth(Integer AIndex, const TCharWidth& AVal);

    // Never raises: failures are reported to the user and give false with the font left empty.
    bool LoadFromFile(const String& AFileName);

private:
    void Clear();
    String FFontName;
    String FCharsetFilename;
    TChrPointers FChrPointers{};
    TChrWidths FChrWidths{};
    std::vector<TShortPoint> FChrCoors;
};

// Whether a Windows font covers characters.
class TFontCheck : public TObject {
public:
    String FontName() const { return FFontName; }
    // Stores the name and fetches the font's ranges (none for an empty name).
    void SetFontName(const String& AName);
    // True without a font name.
    bool CharInFont(Word AChar) const;
    // True without a font name; false for an empty string; surrogate pairs count as one.
    bool StringInFont(const String& AStr) const;
    const TFontRanges& FontRanges() const { return FFontRanges; }

private:
    String FFontName;
    TFontRanges FFontRanges;
};

// The Unicode coverage of the canvas's current font.
void GetCanvasFontRanges(TCanvas& ACanvas, Integer& AGlyphsCount, TFontRanges& ARanges);
