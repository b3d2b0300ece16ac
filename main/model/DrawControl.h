#pragma once

#include "foundation/Geometry.h"
#include "foundation/PenColors.h"
#include "foundation/SharedTypes.h"
#include "model/BandSpans.h"
#include "model/FontDef.h"
#include "platform/graphics/CanvasTools.h"
#include "platform/rtl/Classes.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QImage;
class TCanvas;

// The drawing context handed to every draw call: the transform from document coordinates
// (1/1000 mm, Y up, at page scale) to the pixels of one canvas (Y down) and back, zoom, the plain,
// isometric and semi-isometric projections, the temporary symbol and arc transforms, colours,
// layer passes, pens and the drawing primitives the drawing classes share.
//
// Unscaled coordinates (document coordinates times the page scale) are used while NoScale is on;
// unscaled drawing is always entered through ScaleAndISOoff.

struct TRealRect {
    double Top = 0;
    double Left = 0;
    double Bottom = 0;
    double Right = 0;
};

using TRectPoints = std::array<TPoint, 5>;
using T3DLongRectPoints = std::array<T3DLongPoint, 5>;

// One mode byte per layer: 1 the active layer, 2 a visible layer, 4 a mode bit of the PDF export,
// 0x80 the layer holds drawn objects.
using TLaysModesArray = std::array<Byte, 256>;

struct TLayControl {
    TLaysModesArray LaysModes{};
    Byte ActiveLay = 1;
    Byte CurrentMode = 0; // the mode of the pass being drawn
    String LayerGroupSelected;
    String LayerGroupName;
};

inline bool LayerIsActive(Byte Mode)
{
    return Mode & 1;
}
inline bool LayerIsVisible(Byte Mode)
{
    return Mode & 2;
}
inline bool LayerModeActive(Byte Mode)
{
    return Mode & 3;
}
inline bool LayerHasMode4(Byte Mode)
{
    return Mode & 4;
}
// Makes ALay the active layer, drawn in the active pass only; the layer it replaces becomes a
// visible one of the other pass.
inline void MakeLayerActive(TLayControl& ALays, Byte ALay)
{
    Byte& Old = ALays.LaysModes[ALays.ActiveLay];
    Old = Byte((Old | 2) & ~1);
    ALays.ActiveLay = ALay;
    Byte& New = ALays.LaysModes[ALay];
    New = Byte((New & ~2) | 1);
}

// The checking views that colour objects by a property.
enum TObjectMark {
    om_None,
    om_Article,
    om_Electrical,
    om_JumperLink,
    om_Signal
};

// The reference frames of the current page. The pages' subsystem derives the handler and
// registers its factory; the context owns the one it is given.
class TObjectRefID; // the designations of an object (main/designations)
class TLines;
class TPageRefFrameHandler : public TObject {
public:
    // At least one frame is known.
    virtual bool HasRefFrames() const { return false; }
    // The designation of the innermost frame around APos whose name does not carry ARefID; the
    // page's designation when no frame qualifies; nil without either.
    virtual TObjectRefID* GetPosRefID(const T3DLongPoint& APos, const TObjectRefID* ARefID)
    {
        return nullptr;
    }
    // Forgets the frames; they register again while they are drawn.
    virtual void Clear() {}
    // The designation that applies outside every frame (not owned).
    virtual void SetCurPageRefID(TObjectRefID* APageRefID) {}
    // APageRefID applies outside the frames, and the frames are those among Frames (nil: none),
    // in list order.
    virtual void GetReferenceIDs(TObjectRefID* APageRefID, const TLines* Frames) {}
};
using TPageRefFrameHandlerFactory = std::function<std::unique_ptr<TPageRefFrameHandler>()>;
void SetPageRefFrameHandlerFactory(TPageRefFrameHandlerFactory AFactory);
bool HasPageRefFrameHandlerFactory();

// Called to draw a logo picture; answers whether it drew it.
using TOwnerDrawLogos =
    std::function<bool(const QImage& APicture, Integer ALogoKind, Integer ARotation, const TRect&)>;

// A line of stroke-font text as drawn, in the pixels of the canvas: where its base line starts and
// ends and where the top of its capitals lies above the start. Output that keeps text as text
// (PDF, printing) adds it once more from this.
struct TDrawnText {
    String Text; // without the over- and underline markers
    double StartX = 0, StartY = 0, EndX = 0, EndY = 0, TopX = 0, TopY = 0;
};
using TTextDrawn = std::function<void(const TDrawnText&)>;

constexpr Integer ArcBufferSize = 1025;

class TDrawControl : public TObject {
public:
    // AHandle is the canvas of the window itself, drawn on directly by rubber bands and read for
    // the device's resolution; it may be nil. ACanvas is the canvas drawn on (not owned).
    TDrawControl(TCanvas* AHandle, TCanvas* ACanvas);
    ~TDrawControl() override;

    // ---- drawing one picture in bands
    // A context for one band of a picture: this view, transforms, pens' state and layer modes,
    // drawing on ACanvas (an area canvas over the same image), with a reference-frame handler
    // of its own. Made on the main thread (frame handlers are listed there).
    std::unique_ptr<TDrawControl> BandCopy(TCanvas* ACanvas) const;
    // Takes over what the bands' drawing left, as one context drawing the whole picture would
    // have: the first band's state (every band walks the same objects), the layers any band
    // marked as drawn on and the first band's reference frames; then it makes the model
    // changes the bands left, band by band. The canvas stays.
    void TakeBandResults(const std::vector<std::unique_ptr<TDrawControl>>& ABands);

    // ---- set-up per view and page
    void SetParms(const TRect& WindowRect, const TLongPoint& PageSize, bool AFullScreen,
                  bool FixShrinkProblem);
    void SetScreenDrivers();
    void SetISOorigo(const TLongPoint& AOrigo);
    void ISOoff();
    void ISORestore();
    void ScaleOff() { FNoScale = true; }
    void ScaleOn() { FNoScale = false; }
    void ScaleAndISOoff();
    void ScaleAndISOon();
    void DocScaleAndOffsetOff();
    void DocScaleAndOffsetOn();
    void CheckMinZoom();
    void GetKeepZoomFactors(TRealRect& ARect, const TLongPoint& PageSize) const;
    void SetKeepZoomFactors(const TRealRect& ARect, const TLongPoint& PageSize);
    void SetSymbolParms(const T3DLongPoint& AOffs, Integer ADir, bool AVMirror, bool AHMirror,
                        TXYDirection AOrientation, double AScale, double AStrechX);
    void SymbolParmsOff();
    void SetArcParms(const T3DLongPoint& AOffs, TXYDirection AOrientation, Integer ADir);
    void ArcParmsOff();

    // ---- conversions
    Integer ScrX(Integer Val) const;
    Integer ScrY(Integer Val) const;
    TPoint ScrXY(Integer AX, Integer AY, Integer AZ) const;
    TPoint ScrXY(const T3DLongPoint& P) const { return ScrXY(P.X, P.Y, P.Z); }
    // ScrXY of ACount points into AScreen, the set-up of the conversion made once.
    void ScrXYPoints(const T3DLongPoint* APoints, std::size_t ACount, TPoint* AScreen) const;
    TPoint ScrXYSize(Integer AX, Integer AY, Integer AZ) const;
    Integer ScrXSize(Integer Val) const;
    Integer ScrYSize(Integer Val) const;
    Integer ScrXSizeNoScale(Integer Val) const;
    Integer PosX(Integer Val) const;
    Integer PosY(Integer Val) const;
    Integer PosXSize(Integer Val) const;
    Integer PosYSize(Integer Val) const;
    Integer PosXSizeNoScale(Integer Val) const;
    T3DLongPoint PosXYZ(const TPoint& APoint, Integer XYZ) const;
    TLongPoint Get2DPoint(Integer X, Integer Y, bool Inum) const;
    T3DLongPoint Get3DPoint(Integer X, Integer Y, const T3DLongPoint& XYicoPos, bool Inum) const;
    TLongPoint Point3DTo2D(const T3DLongPoint& A3DPoint) const;
    TLongRect CurrentView(const TRect& AView) const;
    void RectToScrRect(const TLongRectPoints& LongRectPoints, TRectPoints& RectPoints) const;
    void Rect3DToScrRect(const T3DLongRectPoints& Points, TRectPoints& RectPoints) const;
    void SwitchQuadrant(bool Scr, Integer& X, Integer& Y, Integer& Z) const;

    // ---- tests against the window (all true while FullScreenDraw is on)
    bool PtInWinRect(const TPoint& APoint) const;
    bool RectInWinRect(const TRect& ARect) const;
    bool ClipLineToScreen(TPoint& P1, TPoint& P2) const;
    bool LineClipToScreen(const TPoint& P1, const TPoint& P2);

    // ---- colours and layers
    TColor GetColor(TColor AColor) const;
    bool BlackColors() const { return FPenStatus & 1; }
    void SetBlackColors(bool V);
    void SetColorsBlack();
    void SetColorsUndraw() { FUndrawColors = true; }
    void RestoreColors();
    void GetMarkColor(const TObject* AObject, TColor& AColor);
    void SetAllLaysVisible(Byte AActiveLay);
    // Marks the layer as drawn on and answers whether the pass draws it; the dimmed pass dims
    // the pen. Every object drawn asks, hence inline.
    bool CheckLayControl(Byte ALay, TColor& APenIndex)
    {
        Byte& Mode = LayControl.LaysModes[ALay];
        Mode |= 0x80;
        if (LayControl.CurrentMode == 2)
            DimPenIndex(APenIndex);
        return (Mode & LayControl.CurrentMode) == LayControl.CurrentMode;
    }

    // ---- pens and fonts
    Integer GetLinePenWidth(Integer Val) const;
    Integer GetTextPenWidth(Integer Val) const;
    void SetMinPenWidths(Integer LineMin, Integer TextMin);
    void SetWinFont(Integer FontNo, Integer Height, bool Bold, bool Italic, bool Underline);
    static Integer GetValidTextFontNo(const String& AText, Integer AFontNo);
    Integer CanvasTextWidth(const String& AText);
    void DrawText(const String& AStr, TLongPoint APos);
    void InitDrawingTools();

    // ---- primitives
    void DrawDot(const T3DLongPoint& APoint, Integer ASize, TColor AColor);
    void ArcResLow() { ArcSteps = 24; }
    void ArcResHigh() { ArcSteps = 72; }
    void Make3DArc(Integer StartAng, Integer EndAng, Integer Radius, const T3DLongPoint& Center,
                   TXYDirection Orientation, Integer EllipsFactor, Integer Rotation,
                   const TPoint& Offset, bool RubberBand, Integer& PtCount);
    void Draw3DArc(Integer StartAng, Integer EndAng, Integer Radius, const T3DLongPoint& Center,
                   TXYDirection Orientation, Integer EllipsFactor, Integer Rotation,
                   const TPoint& Offset, bool RubberBand, bool Filled);
    void DCDraw3DArc(TCanvas& ADC, Integer StartAng, Integer EndAng, Integer Radius,
                     const T3DLongPoint& Center, TXYDirection Orientation, Integer EllipsFactor,
                     Integer Rotation, const TPoint& Offset, bool RubberBand);
    // The points Make3DArc computed (the first PtCount of them are valid).
    const std::array<TPoint, ArcBufferSize>& ArcPoints() const { return FArcPoints; }
    void DArc(Integer StartAng, Integer EndAng, Integer Radius, const T3DLongPoint& Center);
    void DEllipse(Integer Radius, const T3DLongPoint& Center);
    void RBox(const TLongRect& ARect);
    void PBox(const TLongPoint& P1, const TLongPoint& P2);
    void DrawPolygonRect(TXYDirection AOrientation, const TLongRectPoints& LongRectPoints,
                         const T3DLongPoint& AOffs, TColor AColor);
    void DrawPolygonRect(TXYDirection AOrientation, const TLongRectPoints& LongRectPoints,
                         const T3DLongPoint& AOffs, TPenColorHardcodedColors APenIndex);
    void InvertRect(TRectPoints& RectPoints, TPenColorHardcodedColors AColor);
    void InvertPointRect(const TLongRectPoints& LongRectPoints, TPenColorHardcodedColors AColor);
    void Invert3DPointRect(TXYDirection AOrientation, const TLongRectPoints& LongRectPoints,
                           TPenColorHardcodedColors AColor, const T3DLongPoint& AOffs);
    void DCDrawPointRect(const TLongRectPoints& LongRectPoints, TColor APenIndex,
                         TPenStyle APenStyle);
    void DrawWarningIcon(const T3DLongPoint& ARefPosition, const T3DLongPoint& APosition,
                         Integer ASize, bool AUndraw);
    void DrawDotGrid(Integer AGrid, const TLongBox& AGridBox, const TLongPoint& AGridOffs,
                     const TRect& MaxRect);
    void DrawLineGrid(Integer AGrid, const TLongBox& AGridBox, const TLongPoint& AGridOffs,
                      const TRect& MaxRect);

    // ---- properties
    double Scale() const { return FScale; }
    void SetScale(double V) { FScale = V == 0 ? 1 : V; }
    double DocScale() const { return FDocScale; }
    void SetDocScale(double V);
    TLongPoint DocOffset() const;
    void SetDocOffset(const TLongPoint& Value);
    TDocPageType PageType() const { return FPageType; }
    void SetPageType(TDocPageType V);
    double ISOangle() const { return FISOangle; } // radians
    void SetISOangle(double V);                   // tenths of a degree
    Integer ISOQuadrant() const { return FISOQuadrant; }
    bool ISOmetric() const { return FISOmetric; }
    bool Mode3D() const { return FMode3D; }
    bool NoScale() const { return FNoScale; }
    double DivX() const { return FDivX; }
    void SetDivX(double V) { FDivX = V; }
    double DivY() const { return FDivY; }
    void SetDivY(double V) { FDivY = V; }
    double DivXNoScale() const { return FDivXNoScale; }
    void SetDivXNoScale(double V) { FDivXNoScale = V == 0 ? 1 : V; }
    double DivYNoScale() const { return FDivYNoScale; }
    void SetDivYNoScale(double V) { FDivYNoScale = V == 0 ? 1 : V; }
    double DivXNoScaleFullScreen() const { return FDivXNoScaleFullScreen; }
    bool DoStoreDivXY() const { return FDoStoreDivXY; }
    void SetDoStoreDivXY(bool V) { FDoStoreDivXY = V; }
    bool FullScreenDraw() const { return FFullScreenDraw; }
    void SetFullScreenDraw(bool V) { FFullScreenDraw = V; }
    Integer ZoomLoX() const { return FZoomLoX; }
    Integer ZoomLoY() const { return FZoomLoY; }
    Integer ZoomLoXNoScale() const { return FZoomLoXNoScale; }
    Integer ZoomLoYNoScale() const { return FZoomLoYNoScale; }
    Integer WinLeft() const { return FWinLeft; }
    Integer WinTop() const { return FWinTop; }
    const TRect& WinRect() const { return FWinRect; }
    // The tile this context draws of a page drawn in tiles, and the spans the tiles share of
    // the page's lists (BandSpans.h); nil while the whole window is drawn.
    void SetBand(const TBandSpans* ASpans, const TBandCell& ACell)
    {
        FBandSpans = ASpans;
        FBandCell = ACell;
    }
    bool InBand() const { return FBandSpans != nullptr; }
    const TBandCell& BandCell() const { return FBandCell; }
    // A change the drawing makes to the model (a text settling a flag of its own): made now,
    // or, while a tile draws, by the window thread after the tiles, so tiles only read the
    // model. Every tile that reaches the object asks it, so the change must be idempotent.
    void ChangeModel(std::function<void()> AChange)
    {
        if (InBand())
            FModelChanges.push_back(std::move(AChange));
        else
            AChange();
    }
    // The spans of AList of ACount entries while a tile draws, else nil.
    const TBandSpan* BandSpansOf(const void* AList, int ACount) const
    {
        return FBandSpans ? FBandSpans->Of(AList, ACount) : nullptr;
    }
    // The window pixels of the page-plane document box ABox (its Left, Bottom, Right and Top),
    // widened by AReach pixels each way; false in 3D, isometric, symbol or arc coordinates,
    // where a page point alone does not tell a pixel.
    bool PageBox(const TLongRect& ABox, Integer AReach, TRect& APixels) const;
    // Whether the page-plane box ABox widened by AReach pixels may reach the tile this context
    // draws: true while the whole window is drawn and wherever PageBox cannot tell.
    bool MayReachTile(const TLongRect& ABox, Integer AReach) const;
    Integer MaxX() const { return FMaxX; }
    Integer MaxY() const { return FMaxY; }
    TCanvas* Canvas() const { return FCanvas; }
    void SetCanvas(TCanvas* V) { FCanvas = V; }
    TCanvas* Handle() const { return FHandle; }
    void SetHandle(TCanvas* V) { FHandle = V; }
    TXYDirection CurOrientation() const { return FCurOrientation; }
    void SetCurOrientation(TXYDirection V) { FCurOrientation = V; }
    TXYDirection ObjOrientation() const { return FObjOrientation; }
    bool UseSymbParms() const { return FUseSymbParms; }
    bool UseArcParms() const { return FUseArcParms; }
    Integer SymbolDir() const { return FSymbolDir; }
    double SymbolScale() const { return FSymbolScale; }
    // The scale pins read for their pads while the symbol transform is off.
    void SetSymbolScale(double V) { FSymbolScale = V; }
    double SymbolStrechX() const { return FSymbolStrechX; }
    bool VSymbolMirror() const { return FVSymbolMirror; }
    bool HSymbolMirror() const { return FHSymbolMirror; }
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor V) { FBackColor = V; }
    bool UndrawColors() const { return FUndrawColors; }
    bool UseOriginalColors() const { return FUseOriginalColors; }
    void SetUseOriginalColors(bool V) { FUseOriginalColors = V; }
    const TPenColors& PenArray() const { return FPenArray; }
    void SetPenArray(const TPenColors& V) { FPenArray = V; }
    TColor MarkColor() const { return FMarkColor; }
    void SetMarkColor(TColor V) { FMarkColor = V; }
    bool UseMarkColors() const { return FUseMarkColors; }
    void SetUseMarkColors(bool V) { FUseMarkColors = V; }
    TObjectMark ObjectMark() const { return FObjectMark; }
    void SetObjectMark(TObjectMark V) { FObjectMark = V; }
    bool MarkLines() const { return FMarkLines; }
    void SetMarkLines(bool V) { FMarkLines = V; }
    bool MarkSymbols() const { return FMarkSymbols; }
    void SetMarkSymbols(bool V) { FMarkSymbols = V; }
    Integer MarkerX1() const { return FMarkerX1; }
    void SetMarkerX1(Integer V) { FMarkerX1 = V; }
    Integer MarkerX2() const { return FMarkerX2; }
    void SetMarkerX2(Integer V) { FMarkerX2 = V; }
    Integer MarkerY1() const { return FMarkerY1; }
    void SetMarkerY1(Integer V) { FMarkerY1 = V; }
    Integer MarkerY2() const { return FMarkerY2; }
    void SetMarkerY2(Integer V) { FMarkerY2 = V; }
    Integer MinLinePenWidth() const { return FMinLinePenWidth; }
    void SetMinLinePenWidth(Integer V) { FMinLinePenWidth = V; }
    Integer MinTextPenWidth() const { return FMinTextPenWidth; }
    void SetMinTextPenWidth(Integer V) { FMinTextPenWidth = V; }
    Integer MaxLinePenWidth() const { return FMaxLinePenWidth; }
    void SetMaxLinePenWidth(Integer V) { FMaxLinePenWidth = V; }
    bool Printing() const { return FPrinting; }
    void SetPrinting(bool V) { FPrinting = V; }
    bool Printdimmed() const { return FPrintdimmed; }
    void SetPrintdimmed(bool V) { FPrintdimmed = V; }
    bool PDFOutPut() const { return FPDFOutPut; }
    void SetPDFOutPut(bool V) { FPDFOutPut = V; }
    Integer PDFRes() const { return FPDFRes; }
    void SetPDFRes(Integer V) { FPDFRes = V; }
    Integer PDFImageRes() const { return FPDFImageRes; }
    void SetPDFImageRes(Integer V) { FPDFImageRes = V; }
    bool PDFEmfAsBitmap() const { return FPDFEmfAsBitmap; }
    void SetPDFEmfAsBitmap(bool V) { FPDFEmfAsBitmap = V; }
    const TOwnerDrawLogos& OnOwnerDrawLogos() const { return FOnOwnerDrawLogos; }
    void SetOnOwnerDrawLogos(TOwnerDrawLogos V) { FOnOwnerDrawLogos = std::move(V); }
    const TTextDrawn& OnTextDrawn() const { return FOnTextDrawn; }
    void SetOnTextDrawn(TTextDrawn V) { FOnTextDrawn = std::move(V); }
    Integer AltKvnFontNo() const { return FAltKvnFontNo; }
    void SetAltKvnFontNo(Integer V);
    const TFontCheck& AltFontCheck() const { return *FAltFontCheck; }
    TColor AltPenIndex() const { return FAltPenIndex; }
    void SetAltPenIndex(TColor V) { FAltPenIndex = V; }
    Integer AltPenWidth() const { return FAltPenWidth; }
    void SetAltPenWidth(Integer V) { FAltPenWidth = V; }
    TStrings* DataList() const { return FDataList; }
    void SetDataList(TStrings* V) { FDataList = V; }
    bool FullExclConcat() const { return FFullExclConcat; }
    void SetFullExclConcat(bool V) { FFullExclConcat = V; }
    bool HighLighting() const { return FHighLighting; }
    void SetHighLighting(bool V) { FHighLighting = V; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool V) { FVisible = V; }
    signed char TextCorner() const { return FTextCorner; }
    void SetTextCorner(signed char V) { FTextCorner = V; }
    Integer X3DDist() const { return FX3DDist; }
    void SetX3DDist(Integer V) { FX3DDist = V; }
    Integer Y3DDist() const { return FY3DDist; }
    void SetY3DDist(Integer V) { FY3DDist = V; }
    Integer Z3DDist() const { return FZ3DDist; }
    void SetZ3DDist(Integer V) { FZ3DDist = V; }
    TPageRefFrameHandler* CurPageRefFrameHandler() const
    {
        return FCurPageRefFrameCompute.Handler.get();
    }
    // Forwarded to the reference-frame handler; false and nil without one.
    bool HasRefFrames() const;
    TObjectRefID* GetPosRefID(const T3DLongPoint& APos, const TObjectRefID* ARefID) const;
    void GetReferenceIDs(TObjectRefID* APageRefID, const TLines* Frames);

    // Fields the drawing and editing code reads and writes directly.
    double COSa1 = 1, SINa1 = 1, COSa2 = 1, SINa2 = 1;
    Integer ArcDir = 0;
    bool ISOmetricStore = false, Mode3DStore = false;
    Integer ArcSteps = 24;
    T3DLongPoint SymbolOffs;
    T3DLongPoint ArcOffs;
    TLongPoint ISOorigo;
    TLongPoint ISOorigoNoScale;
    TLongRect CurZoom;
    TPoint WinPixels{1, 1};
    TLayControl LayControl;
    Integer LineGapSetting = 0;

private:
    using TFScrXY = TPoint (TDrawControl::*)(Integer, Integer, Integer) const;

    // The plain conversion with its set-up read once; with AMoves also the moves ScrXY makes
    // before it where ScrXYMovesOnly holds.
    struct TPlainConversion;
    TPlainConversion PlainConversion(bool AMoves) const;
    // Whether ScrXY only moves points (arc and symbol offsets) before the plain conversion.
    bool ScrXYMovesOnly() const;

    void StoreDivXY();
    void DimPenIndex(TColor& APenIndex) const;
    TPoint PlainScrXY(Integer X, Integer Y, Integer Z) const;
    TPoint IsoScrXY(Integer X, Integer Y, Integer Z) const;
    TPoint SemiIsoScrXY(Integer X, Integer Y, Integer Z) const;
    TPoint PlainScrXYSize(Integer X, Integer Y, Integer Z) const;
    TPoint IsoScrXYSize(Integer X, Integer Y, Integer Z) const;
    TPoint SemiIsoScrXYSize(Integer X, Integer Y, Integer Z) const;
    TPoint PixelFromProjected(double U, double V) const;
    void SelectPlainDrivers();
    void SetPenForDraw(TColor AColor, Integer AWidth);
    // The screen corners of a flat rectangle laid into a plane and moved by AOffs.
    void PlaneRectToScrRect(TXYDirection AOrientation, const TLongRectPoints& LongRectPoints,
                            const T3DLongPoint& AOffs, TRectPoints& Screen) const;
    void DrawArcPoints(TCanvas& ACanvas, Integer PtCount, bool Filled);

    // A copy of a context gets a handler of its own from the factory, never the same frames.
    struct TFrameHandlerSlot {
        TFrameHandlerSlot() = default;
        TFrameHandlerSlot(const TFrameHandlerSlot&);
        // Keeps its own handler.
        TFrameHandlerSlot& operator=(const TFrameHandlerSlot&) { return *this; }
        std::unique_ptr<TPageRefFrameHandler> Handler;
    };
    TDrawControl(const TDrawControl&) = default;
    TDrawControl& operator=(const TDrawControl&) = default;
    TDrawControl& AssignState(const TDrawControl& AOther);

    double FScale = 1;
    TFrameHandlerSlot FCurPageRefFrameCompute;
    Byte FPenStatus = 0;
    double FDocScale = 1;
    TLongPoint FDocOffset;        // scaled
    TLongPoint FDocOffsetNoScale; // unscaled
    bool FUndrawColors = false;
    TRect FWinRect{0, 0, 1, 1};
    const TBandSpans* FBandSpans = nullptr;
    TBandCell FBandCell;
    std::vector<std::function<void()>> FModelChanges; // of a tile, made after the tiles
    TOwnerDrawLogos FOnOwnerDrawLogos;
    TTextDrawn FOnTextDrawn;
    std::shared_ptr<const TFontCheck> FAltFontCheck; // shared by band copies, replaced whole
    Integer FAltKvnFontNo = 0;
    TColor FAltPenIndex;
    Integer FAltPenWidth = 0;
    TColor FBackColor = 0;
    TCanvas* FCanvas;
    TXYDirection FCurOrientation = d_XY;
    TStrings* FDataList = nullptr;
    double FDivX = 1, FDivY = 1;
    bool FDoStoreDivXY = true;
    double FDivXNoScaleFullScreen = 1;
    double FDivXNoScale = 1, FDivYNoScale = 1;
    bool FFullExclConcat = true;
    bool FFullScreenDraw = false;
    TCanvas* FHandle;
    bool FHighLighting = false;
    bool FHSymbolMirror = false;
    double FISOangle;
    bool FISOmetric = false;
    Integer FISOQuadrant = 0;
    TColor FMarkColor;
    Integer FMarkerX1 = 4, FMarkerX2 = 5, FMarkerY1 = 4, FMarkerY2 = 5;
    bool FMarkLines = false, FMarkSymbols = false;
    Integer FMaxX = 0, FMaxY = 0;
    Integer FMinLinePenWidth = 1, FMinTextPenWidth = 1, FMaxLinePenWidth = 0;
    bool FMode3D = false;
    bool FNoScale = false;
    TObjectMark FObjectMark = om_None;
    TXYDirection FObjOrientation = d_XY, FOldOrientation = d_XY;
    TDocPageType FPageType = pt_Schematic;
    bool FPDFEmfAsBitmap = false;
    Integer FPDFImageRes = 220;
    bool FPDFOutPut = false;
    Integer FPDFRes = 96;
    TPenColors FPenArray;
    bool FPrintdimmed = false, FPrinting = false;
    Integer FSymbolDir = 0;
    double FSymbolScale = 1, FSymbolStrechX = 1;
    signed char FTextCorner = -1;
    bool FUseMarkColors = false, FUseSymbParms = false;
    bool FUseArcParms = false;
    bool FVisible = true;
    bool FVSymbolMirror = false;
    Integer FWinLeft = 0, FWinTop = 0;
    Integer FX3DDist = 0, FY3DDist = 0, FZ3DDist = 200000;
    Integer FZoomLoX = 0, FZoomLoY = 0;
    Integer FZoomLoXNoScale = 0, FZoomLoYNoScale = 0;
    TFScrXY FFScrXY = &TDrawControl::PlainScrXY;
    TFScrXY FFScrXYSize = &TDrawControl::PlainScrXYSize;
    bool FUseOriginalColors = false;
    std::array<TPoint, ArcBufferSize> FArcPoints{};
};
