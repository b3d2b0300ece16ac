#pragma once

#include "platform/graphics/CanvasTools.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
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

// The pixels that fast lines write: the area of an RGB32 image drawn on, from its first pixel, the
// image's row length in pixels, the area's size and where it lies in the image (the coordinates
// drawn with are the image's).
struct TCanvasRaster {
    QRgb* Bits;
    Int64 Stride;
    Int64 Width;
    Int64 Height;
    Int64 Left = 0;
    Int64 Top = 0;
};

// The pixels a canvas drew into while it was watched (TCanvas::WatchTouched): a few boxes that
// hold them, each further box merged into the one it grows least, or all of the canvas once a
// drawing call could not tell where it drew (the painter handed out, a turned text).
class TTouchedPixels {
public:
    void Add(const QRect& ABox);
    void AddEverything() { FEverything = true; }
    bool Everything() const { return FEverything; }
    bool Empty() const { return !FEverything && FBoxes.empty(); }
    // Within AAll, all of it for everything.
    QRegion Region(const QRect& AAll) const;

private:
    static constexpr std::size_t MaxBoxes = 16;
    std::vector<QRect> FBoxes;
    bool FEverything = false;
};

// Draws on a QImage, a printer or a PDF writer. The paint device must outlive the canvas; the
// canvas keeps one painter open on it for its whole life, so the model may draw at any time.
class TCanvas {
public:
    explicit TCanvas(QPaintDevice* ADevice);
    // Draws on the area AArea (Right and Bottom outside) of an RGB32 image only, in the image's
    // coordinates; nothing outside it changes and the pixels inside are those a canvas over the
    // whole image draws there. Canvases over areas that do not overlap may draw at the same
    // time from different threads. The image keeps its size and bits while the canvas lives.
    TCanvas(QImage& AImage, const TRect& AArea);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen& Pen() { return FPen; }
    TBrush& Brush() { return FBrush; }
    TFont& Font() { return FFont; }
    const TPen& Pen() const { return FPen; }
    const TBrush& Brush() const { return FBrush; }
    const TFont& Font() const { return FFont; }
    // Pen, brush, font, text alignment and background mode set as AOther's are (a band's
    // canvas starting where the canvas of the whole picture stands).
    void TakeToolsOf(const TCanvas& AOther);

    QPaintDevice* Device() const { return FDevice; }
    QImage* Image() const { return FImage; }
    // Raster operations are available (the device is an image).
    bool SupportsRasterOps() const { return FImage != nullptr; }
    Integer PixelsPerInchX() const;
    Integer PixelsPerInchY() const;
    // The device's rectangle, or the area drawn on.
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
    // Polyline's one-pixel walk into the image, taken once for many polylines of one pen (the
    // strokes of a text): each call draws what Polyline draws. Empty where the pen needs more
    // than that walk; it holds the pen as it was taken, so it is taken again after a change.
    class TThinPolyline {
    public:
        explicit operator bool() const { return FWalk != nullptr; }
        void operator()(const TPoint* Points, Integer Count) const
        {
            if (FTouched)
                TouchWalk(Points, Count);
            FWalk(FRaster, nullptr, Points, Count, FColor);
        }
        // Whether pixels that ThinPixels recorded may be laid on in place of the walk: the pen
        // mode sets a pixel twice as it sets it once.
        bool Stamps() const { return FStamp != nullptr; }
        // The image's row length in pixels, of the offsets Stamp takes.
        Int64 Stride() const { return FRaster.Stride; }
        // Whether the box (Right and Bottom its own) lies inside the image (the area drawn on).
        bool Holds(Int64 ALeft, Int64 ATop, Int64 ARight, Int64 ABottom) const
        {
            return ALeft >= FRaster.Left && ATop >= FRaster.Top && ARight < FRight &&
                   ABottom < FBottom;
        }
        // The pixels at ACount offsets from (AX, AY), each set by the pen (Stamps true; every
        // one inside the image).
        void Stamp(Integer AX, Integer AY, const std::int32_t* AOffsets, std::size_t ACount) const
        {
            if (FTouched)
                TouchStamp(AY, AOffsets, ACount);
            FStamp(FCorner + Int64(AY) * FRaster.Stride + AX, AOffsets, ACount, FColor);
        }

    private:
        friend class TCanvas;
        using TWalk = void (*)(const TCanvasRaster&, const TPoint*, const TPoint*, Integer, QRgb);
        using TStamp = void (*)(QRgb*, const std::int32_t*, std::size_t, QRgb);
        TCanvasRaster FRaster{};
        QRgb* FCorner = nullptr; // the image's pixel (0, 0)
        Int64 FRight = 0, FBottom = 0;
        QRgb FColor = 0;
        TWalk FWalk = nullptr;
        TStamp FStamp = nullptr;
        TTouchedPixels* FTouched = nullptr;
        void TouchWalk(const TPoint* Points, Integer Count) const;
        void TouchStamp(Integer AY, const std::int32_t* AOffsets, std::size_t ACount) const;
    };
    TThinPolyline ThinPolyline() const;
    // The pixels that the thin walk sets for APolylines polylines (ACounts[i] points each, one
    // after another in APoints) that lie wholly inside an image, as offsets from the pixel
    // AOrigin in rows of AStride pixels, appended to AOut in the order of the image. The walk of
    // points inside an image is the same wherever they lie, so the offsets serve at any place
    // where the points' box lies inside the image.
    static void ThinPixels(const TPoint* APoints, const std::uint32_t* ACounts,
                           std::size_t APolylines, const TPoint& AOrigin, Int64 AStride,
                           std::vector<std::int32_t>& AOut);
    // From the pen position through the points; the pen ends at the last point.
    void PolylineTo(const TPoint* Points, Integer Count);
    // Filled with the brush (alternate filling), outlined with the pen.
    void Polygon(const TPoint* Points, Integer Count);
    void Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2);
    void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    void FillRect(const TRect& R);
    // Each rectangle filled in turn with its colour and a solid brush, as FillRect would; on an
    // image in one pass over the rows, so the band pool runs once for all. The brush keeps the
    // last colour.
    void FillRects(const std::vector<std::pair<TRect, TColor>>& AFills);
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

    // Every drawing call from now on adds the pixels it may change to ATouched (nil: none);
    // the caller keeps ATouched alive while it is watched.
    void WatchTouched(TTouchedPixels* ATouched) { FTouched = ATouched; }
    TTouchedPixels* Touched() const { return FTouched; }
    // Whether a brush of lines (hatches, crosses) filled since the last call: its pattern lies
    // on the image's pixels, not on what it fills, so a picture moved by a few pixels is not the
    // same picture drawn there.
    bool TakePatternFilled() { return std::exchange(FPatternFilled, false); }

private:
    // The screen rules' painter state, once the painter is open.
    void SetUpPainter();
    // The raster of the fast lines, from the bits, stride and size once they are known.
    void SetUpRaster();
    bool PrepareDraw(bool WithBrush);
    // The rectangles filled straight into the image's pixels with the brush's style; false, with
    // nothing filled, where the painter must fill them (no image, a brush not solid, a colour
    // not opaque, an empty rectangle).
    bool FillSolidPixels(std::span<const std::pair<TRect, TColor>> AFills);
    // While watched: the box from (X1, Y1) to (X2, Y2) (either order), widened by the pen.
    void Touch(Int64 X1, Int64 Y1, Int64 X2, Int64 Y2, bool WithPen)
    {
        if (FTouched)
            TouchBox(X1, Y1, X2, Y2, WithPen);
    }
    void TouchBox(Int64 X1, Int64 Y1, Int64 X2, Int64 Y2, bool WithPen);
    void TouchPoints(const TPoint* From, const TPoint* Points, Integer Count, bool WithPen);
    // The one-pixel walker of a pen mode for this canvas's area; nil where the painter draws.
    TThinPolyline::TWalk LineWalker(TPenMode AMode) const;
    // The lines between the points (from *From to the first one too, when given) as solid lines
    // straight into an RGB32 image, thin ones by the line rule, wide ones round-capped; false
    // when the pen or its mode needs the painter.
    bool FastPolyline(const TPoint* From, const TPoint* Points, Integer Count);
    void ApplyMode(TPenMode Mode);
    bool DrawsWithPen() const { return FPen.Style() != psClear; }
    // A solid pen over an RGB32 image: the lines that need no painter.
    bool SolidOnRaster() const
    {
        return FRasterStride != 0 && (FPen.Style() == psSolid || FPen.Style() == psInsideFrame);
    }
    const TCanvasRaster& Raster() const { return FThin.FRaster; }
    // An exclusive-or polygon with a wide solid pen, wholly inside an RGB32 image: its pixels
    // depend only on its shape, pen and brush, so the painter draws each shape once into a
    // pattern that is then laid on with exclusive or (stroking the round joins is slow). False
    // when the polygon is drawn by the painter.
    bool XorPolygonFromPattern(const TPoint* Points, Integer Count);

    struct TXorPattern {
        std::vector<QPoint> Shape; // relative to the first point
        TColor PenColor;
        Integer PenWidth;
        TBrushStyle BrushStyle;
        TColor BrushColor;
        QPoint Offset; // of the pattern's corner from the first point
        QImage Pattern;
    };

    // An area canvas paints through an image of its own over the same bits, clipped to the area:
    // one painter per device, and each area's painter is its own.
    std::unique_ptr<QImage> FAreaImage;
    QPaintDevice* FDevice;
    QImage* FImage;
    TRect FArea{}; // the area drawn on; all of the image without one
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
    std::vector<TXorPattern> FXorPatterns;
    // An RGB32 image's area drawn on (its first pixel), row length in pixels and the area's
    // size, for the lines drawn without the painter; a stride of 0 when the device is something
    // else.
    QRgb* FRasterBits = nullptr;
    qsizetype FRasterStride = 0;
    Integer FRasterWidth = 0;
    Integer FRasterHeight = 0;
    // The raster and its bounds as ThinPolyline hands them out, made once.
    TThinPolyline FThin;
    TTouchedPixels* FTouched = nullptr;
    bool FPatternFilled = false;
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
    // The image itself, for canvases over areas of it (bands) beside the bitmap's own canvas:
    // the same bits, never detached.
    QImage& ImageForAreas() { return FImage; }

private:
    QImage FImage;
    std::unique_ptr<TCanvas> FCanvas;
};

QColor ToQColor(TColor C);
TColor FromQColor(const QColor& C);

// Paints AImage at the origin of APainter's device within ARegion, as drawImage(0, 0, AImage)
// there does. Into an RGB32 image, unscaled and only moved, the pixels are copied row by row:
// through a region of many rectangles (the lines of a cross-hair move) the painter goes span by
// span and hands the spans to a thread pool, which costs more than the pixels.
void DrawImageInRegion(QPainter& APainter, const QImage& AImage, const QRegion& ARegion);
