#pragma once

#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <initializer_list>
#include <vector>

class QFont;

// The tools of the canvas (platform/graphics/Canvas.h): pens, brushes and fonts with their
// enumerations, apart from the painter so that headers which only name them stay free of QtGui.

enum TPenStyle {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame
};

enum TPenMode {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};

enum TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

enum TFontStyle {
    fsBold,
    fsItalic,
    fsUnderline,
    fsStrikeOut
};

// A set of TFontStyle values, one bit per value.
class TFontStyles {
public:
    TFontStyles() = default;
    TFontStyles(std::initializer_list<TFontStyle> Styles)
    {
        for (TFontStyle S : Styles)
            Include(S);
    }
    bool Contains(TFontStyle S) const { return FBits & (1u << S); }
    void Include(TFontStyle S) { FBits |= 1u << S; }
    void Exclude(TFontStyle S) { FBits &= ~(1u << S); }
    bool operator==(const TFontStyles&) const = default;
    bool operator!=(const TFontStyles&) const = default;

private:
    unsigned FBits = 0;
};

enum TBkMode {
    bkTransparent,
    bkOpaque
};

// Text alignment flags of TextOut, combined by or.
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_BOTTOM = 8;
constexpr unsigned TA_BASELINE = 24;

constexpr Byte DEFAULT_CHARSET = 1;
constexpr Byte ANSI_CHARSET = 0;

// Tools change their canvas only through their setters; the canvas hands their state to the
// painter when it next draws, when the version has moved on.
class TGraphicsTool {
public:
    unsigned Version() const { return FVersion; }

protected:
    template <typename T> void Change(T& Field, T V)
    {
        if (Field != V) {
            Field = V;
            ++FVersion;
        }
    }

private:
    unsigned FVersion = 1;
};

// The widest pen in pixels: the painter refuses wider ones (and keeps its old width), and no
// device is that wide.
constexpr Integer MaxPenWidth = (1 << 15) - 1;

class TPen : public TGraphicsTool {
public:
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle V) { Change(FStyle, V); }
    Integer Width() const { return FWidth; }
    void SetWidth(Integer V) { Change(FWidth, V < 0 ? 0 : V > MaxPenWidth ? MaxPenWidth : V); }
    TColor Color() const { return FColor; }
    void SetColor(TColor V) { Change(FColor, V & 0xFFFFFF); }
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode V) { Change(FMode, V); }

private:
    TPenStyle FStyle = psSolid;
    Integer FWidth = 1;
    TColor FColor = clBlack;
    TPenMode FMode = pmCopy;
};

class TBrush : public TGraphicsTool {
public:
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle V) { Change(FStyle, V); }
    TColor Color() const { return FColor; }
    void SetColor(TColor V) { Change(FColor, V & 0xFFFFFF); }

private:
    TBrushStyle FStyle = bsSolid;
    TColor FColor = clWhite;
};

// A font by name, size in points at the canvas's resolution, styles and escapement. A name the
// system lacks is replaced by fontconfig's choice, which for the usual office fonts is a font
// with the same metrics.
class TFont : public TGraphicsTool {
public:
    String Name() const { return FName; }
    void SetName(const String& V) { Change(FName, V); }
    Integer Size() const { return FSize; } // points
    void SetSize(Integer V) { Change(FSize, V); }
    Integer Height() const; // pixels; negative: the character height without internal leading
    void SetHeight(Integer V);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles V) { Change(FStyle, V); }
    TColor Color() const { return FColor; }
    void SetColor(TColor V) { Change(FColor, V & 0xFFFFFF); }
    Byte Charset() const { return FCharset; }
    void SetCharset(Byte V) { Change(FCharset, V); }
    // Escapement and orientation of the text, tenths of a degree counter-clockwise.
    Integer Orientation() const { return FOrientation; }
    void SetOrientation(Integer V) { Change(FOrientation, V); }
    Integer PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(Integer V)
    {
        if (V > 0)
            Change(FPixelsPerInch, V);
    }

    // The Qt font for the current settings, its pixel size taken from Size and PixelsPerInch.
    QFont ToQFont() const;

private:
    String FName = QStringLiteral("Arial");
    Integer FSize = 8;
    TFontStyles FStyle;
    TColor FColor = clBlack;
    Byte FCharset = DEFAULT_CHARSET;
    Integer FOrientation = 0;
    Integer FPixelsPerInch = 96;
};

// One run of characters a font covers.
struct TFontUnicodeRange {
    Integer RangeStart = 0;
    Integer Count = 0;
    bool operator==(const TFontUnicodeRange&) const = default;
};

// The characters of the Basic Multilingual Plane that the font's own glyph table holds, as runs
// in ascending order, and their number. A font that cannot be opened gives no runs.
void FontUnicodeRanges(const TFont& AFont, Integer& AGlyphsCount,
                       std::vector<TFontUnicodeRange>& ARanges);
