#pragma once

#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

// The canvas the model draws on: pens, brushes and fonts with the screen-drawing rules the model
// was designed against, over QPainter.
//
// - Lines leave out their last pixel, so a polyline or a run of LineTo calls sets every pixel
//   once; together with the exclusive-or pen mode this makes "draw twice erases" exact.
// - Pen modes are raster operations of the raster engine (QImage targets). A printer or PDF
//   device has none: there every mode except pmNop draws as pmCopy.
// - Widths 0 and 1 draw one-pixel lines; wider pens have round ends and joins.
// - Rectangles and ellipses take their box with Right and Bottom just outside.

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

class TPen : public TGraphicsTool {
public:
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle V) { Change(FStyle, V); }
    Integer Width() const { return FWidth; }
    void SetWidth(Integer V) { Change(FWidth, V < 0 ? 0 : V); }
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

// Draws on a QImage, a printer or a PDF writer. The paint device must outlive the canvas; the
// canvas keeps one painter open on it for its whole life, so the model may draw at any time.
class TCanvas {
public:
    explicit TCanvas(QPaintDevice* ADevice);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen& Pen() { return FPen; }
    TBrush& Brush() { return FBrush; }
    TFont& Font() { return FFont; }
    const TPen& Pen() const { return FPen; }
    const TBrush& Brush() const { return FBrush; }
    const TFont& Font() const { return FFont; }

    QPaintDevice* Device() const { return FDevice; }
    QImage* Image() const { return FImage; }
    // Raster operations are available (the device is an image).
    bool SupportsRasterOps() const { return FImage != nullptr; }
    Integer PixelsPerInchX() const;
    Integer PixelsPerInchY() const;
    TRect ClipRect() const;

    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(const TPoint& P) { FPenPos = P; }
    void MoveTo(Integer X, Integer Y) { FPenPos = TPoint{X, Y}; }
    void LineTo(Integer X, Integer Y);
    // Each point joined to the next; the last point itself is left out.
    void Polyline(const TPoint* Points, Integer Count);
    void Polyline(const std::vector<TPoint>& Points)
    {
        Polyline(Points.data(), Integer(Points.size()));
    }
    // From the pen position through the points; the pen ends at the last point.
    void PolylineTo(const TPoint* Points, Integer Count);
    // Filled with the brush (alternate filling), outlined with the pen.
    void Polygon(const TPoint* Points, Integer Count);
    void Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2);
    void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    void FillRect(const TRect& R);
    void Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2);
    // Counter-clockwise from the ray towards (X3, Y3) to the ray towards (X4, Y4) on the ellipse
    // of the box; equal rays give the whole ellipse.
    void Arc(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4,
             Integer Y4);
    TColor Pixel(Integer X, Integer Y) const; // clBlack outside an image
    void SetPixel(Integer X, Integer Y, TColor C);

    unsigned TextAlign() const { return FTextAlign; }
    void SetTextAlign(unsigned Flags) { FTextAlign = Flags; }
    TBkMode BkMode() const { return FBkMode; }
    void SetBkMode(TBkMode M) { FBkMode = M; }
    // At (X, Y) by the alignment flags, turned by the font's orientation.
    void TextOut(Integer X, Integer Y, const String& Text);
    Integer TextWidth(const String& Text);
    Integer TextHeight(const String& Text);

    void StretchDraw(const TRect& R, const QImage& Picture);

    // The painter in its current tool state, for drawing that the canvas does not offer.
    QPainter& Painter();

private:
    bool PrepareDraw(bool WithBrush);
    // The lines between the points (from *From to the first one too, when given) as one-pixel
    // solid lines straight into an RGB32 image; false when the pen needs the painter.
    bool FastPolyline(const TPoint* From, const TPoint* Points, Integer Count);
    void ApplyMode(TPenMode Mode);
    bool DrawsWithPen() const;

    QPaintDevice* FDevice;
    QImage* FImage;
    QPainter FPainter;
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    unsigned FPenApplied = 0;
    unsigned FBrushApplied = 0;
    unsigned FFontApplied = 0;
    TPenMode FModeApplied = pmCopy;
    TPoint FPenPos;
    unsigned FTextAlign = TA_LEFT | TA_TOP;
    TBkMode FBkMode = bkOpaque;
    std::vector<QPoint> FPoints;
    // An RGB32 image's row length in pixels and size, for the lines drawn without the painter;
    // a stride of 0 when the device is something else.
    qsizetype FRasterStride = 0;
    Integer FRasterWidth = 0;
    Integer FRasterHeight = 0;
};

// An image in memory with its own canvas.
class TBitmap {
public:
    TBitmap() = default;
    TBitmap(Integer AWidth, Integer AHeight) { SetSize(AWidth, AHeight); }

    Integer Width() const { return FImage.width(); }
    Integer Height() const { return FImage.height(); }
    // A new white image; the canvas is made anew.
    void SetSize(Integer AWidth, Integer AHeight);
    TCanvas& Canvas();
    const QImage& Image() const { return FImage; }

private:
    QImage FImage;
    std::unique_ptr<TCanvas> FCanvas;
};

QColor ToQColor(TColor C);
TColor FromQColor(const QColor& C);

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
