#pragma once

// The buffer of the font design mode: the 256 characters of an 8-bit stroke font (a CHR file)
// as outline entries, turned into the lines and circles of a design page and back, read from
// and written to the file.

#include "foundation/Geometry.h"
#include "model/FontDef.h"

#include <array>
#include <vector>

class TLines;
class TArcs;

class TEditFontArray : public TObject {
public:
    // On the design page one font unit is 10 mm; the character's origin lies 60 mm right of the
    // left and 80 mm above the bottom edge of the page's margin rectangle.
    static constexpr Integer UnitSize = 10000;
    static constexpr Integer OriginX = 60000;
    static constexpr Integer OriginY = 80000;

    TEditFontArray();

    // False, with the font reader's messages, when the file cannot be read.
    bool LoadFromFile(const String& AFileName);
    void LoadFont(const TFontDataDefAnsi* AFontData);
    void LoadFontChar(Integer AIndex);
    void DisposeChar(Integer AIndex);

    // Shows character AIndex as lines and circles (the lists' objects are freed first).
    void LoadEditChar(const TLongRect& ARect, Byte AIndex, TLines* Lines, TArcs* Arcs);
    // Stores the page's lines and circles as character AIndex. A value outside -128..127, a line
    // of more than 127 points or more than 100 entries raise ERangeError naming the character
    // and the value, and the old character stays.
    void SaveEditChar(const TLongRect& ARect, Byte AIndex, const TLines* Lines, const TArcs* Arcs);
    void SaveCurEditChar(const TLongRect& ARect, const TLines* Lines, const TArcs* Arcs);
    // With Changed the current character is stored first and the font marked changed.
    void LoadNewEditChar(const TLongRect& ARect, Integer AChar, TLines* Lines, TArcs* Arcs,
                         bool Changed);
    void LoadNextEditChar(const TLongRect& ARect, bool TheNext, TLines* Lines, TArcs* Arcs,
                          bool Changed);

    // The character table of the file and the size in bytes of its entry block.
    void BuildChrPointers(TChrPointers& ChrPointers, Integer& AFontSize) const;
    // Writes a temporary file beside AFileName and renames it over; false when that fails (the
    // old file then stays).
    bool SaveToFile(const String& AFileName) const;

    const std::vector<TShortPoint>& Char(Byte AIndex) const { return FChars[AIndex]; }
    // The size in bytes of a character's entries (2 each), 0 for an empty one.
    Word Size(Byte AIndex) const { return Word(2 * FChars[AIndex].size()); }
    const String& FontName() const { return FFontName; }
    void SetFontName(const String& Value) { FFontName = Value; }
    bool FontChanged() const { return FFontChanged; }
    Byte CurCharNo() const { return FCurCharNo; }
    void SetCurCharNo(Byte Value) { FCurCharNo = Value; }
    const String& FontFile() const { return FFontFile; }
    void SetFontFile(const String& Value) { FFontFile = Value; }

private:
    const TFontDataDefAnsi* FFontData = nullptr;
    String FFontName;
    std::array<std::vector<TShortPoint>, 256> FChars;
    bool FFontChanged = false;
    Byte FCurCharNo = 65;
    String FFontFile;
};
