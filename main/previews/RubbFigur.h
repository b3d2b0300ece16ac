#pragma once

// The rubber-band figure: what follows the cursor while an object is placed, moved, copied or
// drawn. Items are simple segments whose points are fixed on the page or travel with the cursor,
// and copies of curved lines whose one point follows it. The figure is drawn in exclusive or:
// drawing it twice at the same place restores the picture. Draw also adjusts the cursor point
// (grid snap, ortho constraint, dimension direction) and answers it.

#include "foundation/Geometry.h"
#include "foundation/SharedTypes.h"
#include "platform/graphics/CanvasTools.h"
#include "previews/PointToPointRouter.h"

#include <memory>
#include <vector>

class TArc;
class TConnection;
class TDocPage;
class TDrawControl;
class TExtObj;
class TGdrLine;
class TGdrSymbol;
class TGdrText;
class TJoinPoint;
class TLines;
class TNet;
class TSymbols;

enum TMarkerType {
    im_Star,
    im_Diamont
};
enum TRubbMode {
    rb_SingleObj,
    rb_MoveArea,
    rb_CopyArea
};

// The flags of an item's status.
constexpr Word lb_Rubber = 1;     // StartPnt fixed, EndPnt from the cursor (with 2: a rectangle)
constexpr Word lb_Travel = 2;     // StartPnt from the cursor too
constexpr Word lb_Arc = 4;        // one of an arc pair
constexpr Word lb_Ellipse = 8;    // the arc is elliptic
constexpr Word lb_IsoOff = 16;    // drawn without the isometric projection
constexpr Word lb_Pixels = 32;    // offsets in screen pixels
constexpr Word lb_PlainSize = 64; // offsets by the plain size conversion
constexpr Word lb_Dotted = 128;
constexpr Word lb_ArcLine = 256;  // drawn as an arc between its points
constexpr Word lb_Exchange = 512; // arc line reversed; bend line horizontal leg first
constexpr Word lb_Bend = 1024;    // angled line from StartPnt to the cursor
constexpr Word lb_Marker = 2048;  // both points fixed, marks at the ends

// RbStatus bits.
constexpr Byte rbs_Snapped = 1;
constexpr Byte rbs_Ortho = 2;
constexpr Byte rbs_Net = 4;
constexpr Byte rbs_Sloping = 64;

struct TRubbBndLine {
    Word LnStatus = 0;
    T3DLongPoint StartPnt{};
    T3DLongPoint EndPnt{};
};

// A copy of a curved line whose point ThePoint follows the cursor.
class TCurRBndLine {
public:
    // APoint names the point of ALine that follows; nil appends a copy of the last point.
    TCurRBndLine(Byte AStatus, const TGdrLine& ALine, const TJoinPoint* APoint);
    ~TCurRBndLine();
    TGdrLine* TheLine() const { return FTheLine.get(); }
    TJoinPoint* ThePoint() const { return FThePoint; }
    Byte Status;

private:
    std::unique_ptr<TGdrLine> FTheLine;
    TJoinPoint* FThePoint = nullptr;
};

class TRubbFigur {
public:
    explicit TRubbFigur(TColor AColor);
    ~TRubbFigur();
    TRubbFigur(const TRubbFigur&) = delete;
    TRubbFigur& operator=(const TRubbFigur&) = delete;

    // An item with the same status and points, or with the points exchanged; no search beyond
    // 1000 items.
    bool FindEqualItem(const TRubbBndLine& AItem) const;
    bool InsertItem(const TRubbBndLine& AItem);
    bool InsertItem(Word AStatus, const T3DLongPoint& AStart, const T3DLongPoint& AEnd)
    {
        return InsertItem(TRubbBndLine{AStatus, AStart, AEnd});
    }
    void InsertCurvedLine(std::unique_ptr<TCurRBndLine> ALine);

    bool InsertLine(const TGdrLine& ALine, Word ADir, const T3DLongPoint& AOffset,
                    const T3DLongPoint& AStrechOffs, double AScale, double AStrechX, bool AVMirror,
                    bool AHMirror, TRubbMode ARubbMode, Word AStatus);
    // The same for a piece of a line given by its points in order.
    bool InsertLinePoints(const std::vector<const TJoinPoint*>& APoints, bool AArcLine, Word ADir,
                          const T3DLongPoint& AOffset, const T3DLongPoint& AStrechOffs,
                          double AScale, double AStrechX, bool AVMirror, bool AHMirror,
                          TRubbMode ARubbMode, Word AStatus);
    bool InsertArc(TArc& AArc, Integer ADir, const T3DLongPoint& AOffset,
                   const T3DLongPoint& AStrechOffs, double AScale, bool AVMirror, bool AHMirror,
                   Byte AStatus);
    bool InsertText(TDrawControl* ADCt, TGdrText& AText, Word ADir, const T3DLongPoint& AOffset);
    bool InsertPicture(TDrawControl* ADCt, const TExtObj& APicture, Word ADir,
                       const T3DLongPoint& AOffset);
    bool InsertMarker(TMarkerType AMarker, const T3DLongPoint& APoint, double AScale);
    bool InsertConnection(const TConnection& AConn, const T3DLongPoint& AOffset);
    bool InsertSymbol(TGdrSymbol& ASymbol, Word ADir, TLines* ATheLines, TDocPage* APage,
                      const T3DLongPoint& AOffset, TRubbMode ARubbMode, TSymbols* ARelSymbols);
    // False for an empty net.
    bool InsertNet(TDocPage* APage, TNet& ANet);

    // Draws once at the cursor (screen AOffset, page A3DOffset); the adjusted cursor point.
    T3DLongPoint Draw(TDrawControl* ADCt, TPoint AOffset, T3DLongPoint A3DOffset,
                      bool UseSymbolObjectSnap);
    void Rotate(Integer ADir);
    void Mirror(bool AVertical);
    void SetOrtho(bool AOrtho);
    void SetSnapped(bool ASnapped, const TSnap& ASnap);
    bool InvertLineAngle();
    bool SlopingMeasure() const { return RbStatus & rbs_Sloping; }
    void SetSlopingMeasure(bool AValue);
    // Moves the starts of a corner-folding figure's two rubber lines to the cursor inside the box
    // of their fixed starts, else back to them.
    void AdjustCorner(const T3DLongPoint& ACursor);
    // A routed item from AStart to AEnd: shows the router's path, or erases the one shown.
    void DrawRoutedPath(TDrawControl* ADCt, const TRect& AWinRect, const T3DLongPoint& AStart,
                        const T3DLongPoint& AEnd, const TPoint& AScreenStart,
                        const TPoint& AScreenEnd);

    const std::vector<TRubbBndLine>& Lines() const { return FLines; }
    std::vector<TRubbBndLine>& Lines() { return FLines; }
    const std::vector<std::unique_ptr<TCurRBndLine>>& CurvedLines() const { return FCurvedLines; }
    TPointToPointRouter& PointToPointRouter() { return FPointToPointRouter; }
    TMeasureDir MeasureDir() const { return FMeasureDir; }
    void SetMeasureDir(TMeasureDir AValue) { FMeasureDir = AValue; }
    Integer MountModeBend() const { return FMountModeBend; }
    void SetMountModeBend(Integer AValue) { FMountModeBend = AValue; }
    TXYDirection Orientation() const { return FOrientation; }
    void SetOrientation(TXYDirection AValue) { FOrientation = AValue; }
    bool Ortho45() const { return FOrtho45; }
    void SetOrtho45(bool AValue) { FOrtho45 = AValue; }
    TColor RubbPenColor() const { return FRubbPenColor; }
    Integer RubbDir() const { return FRubbDir; }
    void SetRubbDir(Integer AValue) { FRubbDir = AValue; }
    const TSnap& Snap() const { return FSnap; }
    const String& Text() const { return FText; }
    void SetText(const String& AValue) { FText = AValue; }

    Byte RbStatus = 0;
    T3DLongPoint MStart{}, MEnd{};
    T3DLongPoint CornerPosition{}, CornerLine1{}, CornerLine2{};

private:
    void DrawItem(TDrawControl& ADCt, const TRubbBndLine& AItem, const TRubbBndLine* APairFirst,
                  T3DLongPoint& P, TPoint& S);
    TPoint ScreenOfOffset(TDrawControl& ADCt, Word AStatus, const T3DLongPoint& AOffset,
                          const TPoint& S) const;

    std::vector<std::unique_ptr<TCurRBndLine>> FCurvedLines;
    std::vector<TRubbBndLine> FLines;
    TMeasureDir FMeasureDir = md_Off;
    Integer FMountModeBend = 0;
    TXYDirection FOrientation = d_XY;
    bool FOrtho45 = false;
    TColor FRubbPenColor;
    TPointToPointRouter FPointToPointRouter;
    Integer FRubbDir = 0;
    TSnap FSnap{};
    String FText;
};
