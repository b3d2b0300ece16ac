#pragma once

#include "foundation/Geometry.h"
#include "foundation/TextUtils.h" // CountTextLines
#include "model/DrawSwitches.h"
#include "model/FontDef.h"
#include "model/GlyphPixels.h"
#include "model/TextDecl.h"
#include "platform/graphics/CanvasTools.h"

#include <memory>
#include <vector>

class TCanvas;
class TDrawControl;

// Lays out and draws texts in the program's stroke font (font number 0) and measures texts in
// the settings' Windows fonts (font numbers from 1). Sizes given to ScaleFont are in 0.1 mm; the
// renderer works in document units (1/1000 mm): Width and Height are 100 times those.
//
// A character of the stroke font occupies the width Width and advances by 1.5 x Width; in
// proportional spacing it occupies its own extent and advances by that plus PropDeltX. Lines
// advance by LineHeight = 1.5 x Height. The stroke font's glyphs are drawn through the drawing
// context's plain conversion (ScrX, ScrY): the start point is already projected (StartPoint).
class TTextFont : public TObject {
public:
    TTextFont();
    ~TTextFont() override;

    // ---- drawing one picture in bands
    // A renderer for one band of a picture drawn in bands: this font's characters, shared and
    // only read while the bands draw, its settings, and caches of its own. Made on the thread
    // that owns this font, as is every TakeSettingsOf.
    std::unique_ptr<TTextFont> BandCopy();
    // Settings and state as AShared's are now; the caches start afresh when AShared's characters
    // changed since. Fills what AShared finds lazily in its characters first (their widths).
    void TakeSettingsOf(TTextFont& AShared);

    // Reads the stroke font (see TFontDataDefUnicode::Load).
    bool Load();

    // Prepares one text: font, character width and height in 0.1 mm (a width of 0 is 0.66 x the
    // height), direction in 0.1 degree. ERangeError for a width or height outside 0..65535.
    void ScaleFont(TDrawControl* ADCt, Integer AFontNo, Integer AWidth, Integer AHeight,
                   Integer Dir, bool AItalic, bool APropSpacing);
    // A solid pen in AColor, as wide as the context's text pen for Height / 16 (Height / 8 when
    // Bold), and a clear brush.
    void SetPen(TDrawControl& ADCt, TColor AColor, bool Bold);
    // The width of the longest "^"-separated line in document units; half of it unless HoleSize.
    Integer TextWidth(TDrawControl* ADCt, const String& AText, bool HoleSize);
    // The flat document point from which one line of text is drawn so that its AOrigin lies at
    // APosition (projected through the context) with direction ADir. IsColOffs leaves out the
    // shift by the text's own width: the caller placed the column.
    TLongPoint StartPoint(TDrawControl* ADCt, TTextOrigin AOrigin, const String& AText,
                          bool IsColOffs, const T3DLongPoint& APosition, Integer ADir);
    // The same for a position whose pixel (ScrXY) is known, and the cosine and sine of the
    // direction (CosSinOfAngle).
    TLongPoint StartPointAt(TDrawControl& ADCt, TTextOrigin AOrigin, const String& AText,
                            bool IsColOffs, const TPoint& APixel, double ACos, double ASin);
    // The same for a character width and height in document units; the font's own are kept.
    TLongPoint WHStartPoint(TDrawControl* ADCt, TTextOrigin AOrigin, Integer AWidth,
                            Integer AHeight, const String& AText, const T3DLongPoint& APosition,
                            Integer ADir);
    // Moves the insertion point of a text in columns of total width ALen (characters when
    // InChars, else document units) so that the origin refers to the whole block.
    bool OffsetToColumns(T3DLongPoint& APos, TTextOrigin AOrigin, Integer ADir, Integer ALen,
                         bool InChars);
    // The corners covered by a text of that character width and height (document units) with
    // all its lines (and columns, with InColumns): start and end of the base side, end and start
    // of the top side, then the first corner again. Characters advance by AAdvance widths (1 for
    // Windows fonts, whose measured width already holds the spacing).
    TLongRectPoints GetTextRectPoints(TDrawControl* ADCt, bool SubIsoOri, bool InColumns,
                                      TTextOrigin AOrigin, Integer AWidth, Integer AHeight,
                                      const String& AText, const T3DLongPoint& APosition,
                                      Integer ADir, double AAdvance = 1.5);
    // The frame around LineNo lines of width AWidth whose first line starts at APoint.
    void DrawOutLine(TDrawControl& ADCt, TTextOutLine AOutLine, Integer AWidth, Integer LineNo,
                     const TLongPoint& APoint, Integer ADir);
    // One line of text in the stroke font from the start point APos, with the current pen.
    void DrawText(TDrawControl& ADCt, const String& AText, const TLongPoint& APos);
    // What drawing the line AText (no "^") leaves behind without drawing it: the over- and
    // underline state and the brush a filled character sets (true when one does).
    bool PassOver(TCanvas& ACanvas, const String& AText);
    // The box, in document units along and across the base line from the origin point that
    // StartPoint places a line at, that holds every point drawn for a line of at most AChars
    // characters (glyphs, rules, circles' centres) at the current size, for any origin; and
    // how far a circle's pixels reach from its centre, in units along the base line.
    struct TLineBox {
        double Back, Forward, Down, Up;
    };
    TLineBox LineBox(qsizetype AChars);
    double CircleReach();

    void GetFontRanges(Integer& AGlyphsCount, TFontRanges& ARanges) const;
    bool IsCharValid(uint Codepoint) const;

    Integer Height() const { return FHeight; }
    Integer Width() const { return FWidth; }
    Integer LineHeight() const { return FLineHeight; }
    // The cosine and sine of the direction ScaleFont was last given (CosSinOfAngle).
    double DirCos() const { return FCos; }
    double DirSin() const { return FSin; }
    Integer LastFontNo() const { return FLastFontNo; }
    void SetLastFontNo(Integer V) { FLastFontNo = V; }
    bool IsPropSpacing() const { return FIsPropSpacing; }
    void SetIsPropSpacing(bool V);
    Integer PropDeltX() const { return FPropDeltX; }
    bool Negate() const { return FNegate; }
    void SetNegate(bool V) { FNegate = V; }
    bool UnderLine() const { return FUnderLine; }
    void SetUnderLine(bool V) { FUnderLine = V; }
    Integer PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(Integer V);
    bool WidthsCalculated() const { return FWidthsCalculated; }
    void SetWidthsCalculated(bool V) { FWidthsCalculated = V; }
    // The font's characters; whoever reloads them through it calls FontChanged afterwards.
    TFontDataDefUnicode* FontData() const { return FFontData.get(); }
    void FontChanged();
    // Whether a line wholly outside an image canvas is passed over without converting a glyph
    // (the pixels are the same either way; off only to compare).
    bool CullsOutside() const { return FCullsOutside; }
    void SetCullsOutside(bool V) { FCullsOutside = V; }
    // Whether characters of strokes only are laid on from their kept pixels where the one-pixel
    // walk would draw them (the pixels are the same either way; off only to compare).
    bool Stamps() const { return FStamps; }
    void SetStamps(bool V) { FStamps = V; }

private:
    void CalculateWidths();
    // Width of one line of characters in document units at the current size.
    double LineWidth(const String& ALine) const;
    const TFontChar* Glyph(char16_t C) const;
    [[gnu::noinline]] const TFontChar* OtherGlyph(char16_t C) const;
    void SetSize(Integer AWidth, Integer AHeight);
    TLongPoint StartPointFrom(TTextOrigin AOrigin, const String& AText, bool IsColOffs,
                              const TLongPoint& P, double ACos, double ASin, TDrawControl* ADCt);
    // Whether no pixel of AText from the start point of AMap can reach the image of ACanvas.
    bool OutsideImage(const TCanvas& ACanvas, const TGlyphPixels& AMap, const String& AText);
    class TOffsetTable;
    // The characters' whole-unit offsets at the current size and slant.
    TOffsetTable& OffsetTable();
    [[gnu::noinline]] TOffsetTable& OtherOffsetTable();

    std::shared_ptr<TFontDataDefUnicode> FFontData;
    // Counts the changes of the characters (FontChanged); band copies compare it.
    unsigned FGeneration = 0;
    Integer FHeight = 0;
    Integer FWidth = 0;
    Integer FLineHeight = 0;
    Integer FLastFontNo = 0;
    Integer FDir = 0;
    bool FItalic = false;
    bool FIsPropSpacing = false;
    Integer FPropDeltX = 0;
    bool FNegate = false;
    bool FUnderLine = false;
    Integer FPixelsPerInch = 96;
    bool FWidthsCalculated = false;
    double FCos = 1;
    double FSin = 0;
    double FScaleAtLast = 0;
    bool FScaled = false;
    std::vector<TPoint> FPixels;
    // The characters most texts use, looked up once.
    static constexpr char16_t QuickChars = 0x180;
    mutable std::vector<const TFontChar*> FQuickChars;
    std::vector<std::unique_ptr<TOffsetTable>> FOffsetTables;
    TPixelAxis FAxisX, FAxisY;
    TGlyphSteps FSteps; // of the characters in the offset tables
    TOffsetTable* FOffsetTable = nullptr;
    bool FCullsOutside = true;
    bool FStamps = true;
    // The least box of every character's points and circles, font units; found on first use.
    struct TFontExtent {
        bool Known = false;
        double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0, MaxRadius = 0;
        bool AnyFilled = false; // some character fills a polygon or circle
    } FExtent;
    const TFontExtent& Extent();
    // The canvas calls of the texts drawn at the last view, replayed while it stays.
    class TRunCache;
    std::unique_ptr<TRunCache> FRuns;
};

// The process-wide renderer, created at start-up; nil before. On a thread drawing a band
// (TBandTextFont) the band's own.
TTextFont* TextFont();
// The same for code that cannot work without it: EInvalidOperation while there is none.
TTextFont& LoadedTextFont();
void SetTextFont(std::unique_ptr<TTextFont> AFont);

// While it lives, TextFont and LoadedTextFont answer AFont on this thread (a band's renderer).
class TBandTextFont : TSwitchSaver<TTextFont*> {
public:
    explicit TBandTextFont(TTextFont* AFont);
};

// Characters without the over- and underline markers.
Integer CountTextChars(const String& S);
// The longest "^"-separated line by character count (S itself without "^", empty for a blank S);
// of equal lengths a later line wins, except the last line, which must be longer.
String LongestTextLine(const String& S);
// Gives a Windows font its escapement, changing the font only when it differs.
void SetFontEscapement(TFont& AFont, Integer ADir);
// S without its underline markers (right guillemets), or without its overline markers (left).
String RemoveRightGuillemets(const String& S);
String RemoveLeftGuillemets(const String& S);
