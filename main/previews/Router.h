#pragma once

// The connection-line router: while symbols, an area or a single pin move, or before the first
// point of a new wire, it proposes short axis-parallel lines from the free pins (or the
// cross-hair) to the nearest wire, bus bar, free line end or free pin in the enabled directions,
// and shows them as an exclusive-or preview. It never changes the drawing: the caller places
// what GetRoutedLines gives through the undo list.

#include "foundation/Geometry.h"
#include "previews/RoutedLines.h"
#include "selection/ConnectionRouter.h"

#include <memory>
#include <vector>

class TConnection;
class TDocPage;
class TDrawControl;
class TGdrSymbol;
class TMainObject;
class TStatusPoint;
class TSymbols;

enum TRouterDirection {
    rs_None,
    rs_FromLeft,   // travels towards +X
    rs_FromRight,  // towards -X
    rs_FromBottom, // towards +Y
    rs_FromTop     // towards -Y
};

// The switches of the router's status byte.
constexpr Byte rt_RouteUp = 1;
constexpr Byte rt_RouteDown = 2;
constexpr Byte rt_RouteLeft = 4;
constexpr Byte rt_RouteRight = 8;
constexpr Byte rt_ClosLineDirOnly = 16;
constexpr Byte rt_OnlyIfAll = 32;
constexpr Byte rt_InvertOrder = 64;
constexpr Byte rt_OnlyNotConnected = 128;

// A blocking box of the page: a symbol's box, or a square about a cable's pin.
struct TRouterArea {
    TLongRect Area;
    TMainObject* Object = nullptr;
    bool Barrier = true;
};

// A pin to route with the symbol it belongs to.
struct TRouteConn {
    TGdrSymbol* Symbol = nullptr;
    TConnection* Conn = nullptr;
};

class TRouter : public IConnectionRouter {
public:
    TRouter(TDrawControl* ADCt, Byte AStatus, TPenStyle AStyle, TColor AColor);
    ~TRouter() override;
    TRouter(const TRouter&) = delete;
    TRouter& operator=(const TRouter&) = delete;

    // Collects the targets and blocking areas of APage on the active layer; false when the page
    // offers no target (the caller then frees the router). ALinesTo has no effect.
    bool SetPage(TDocPage* APage, bool ALinesTo = true);
    // The pins of one symbol (all, or AConn alone).
    bool SetConnections(TGdrSymbol* ASymbol, TConnection* AConn, const T3DLongPoint& AAnkerPoint,
                        bool AMovedSymbol);
    // All pins of several symbols, or the given pins each with its symbol.
    bool SetConnections(TSymbols* ASymbols, const T3DLongPoint& AAnkerPoint);
    bool SetConnections(const std::vector<TRouteConn>& AConns, const T3DLongPoint& AAnkerPoint);
    // Nets mode: each net a list of its pins, the moving pin first; pins in AExcluded (other than
    // a net's first) are left out.
    bool SetNets(const std::vector<std::vector<TConnection*>>& ANets,
                 const T3DLongPoint& ARefOffset, const std::vector<TConnection*>& AExcluded);
    // Line-router mode: the route point follows the cross-hair.
    void SetRoutePoint();

    bool Route(const T3DLongPoint& AOffset, const TSnap& ASnap);
    bool ReRoute();
    // The lines of the last routing with the line data that placing them takes; still the
    // router's. APartLineData (the line being drawn) carries its part-line texts on.
    TRoutedLineList* GetRoutedLines(const TRouterLineData& ALineData, const TGdrLine* APartLineData,
                                    TDocPage* APage);
    TRoutedLineList* RoutedLines() const { return FRoutedLines.get(); }
    // What a move of the selection places: the lines of the last routing (the window routes at
    // every cursor move, so the last one is at the click) with the line speed bar's look and the
    // window's part line; nil when nothing was routed or the router follows another symbol.
    const TRoutedLines* RouteMoved(TDrawControl* ADCt, TSelectStatus& ASelection) override;
    void ErasePreview(TDrawControl* ADCt) override;
    void ClearRoutedLines();
    void ClearConns();
    void SortConns();

    void Draw();
    void UnDraw();
    void ReDraw();
    bool Visible() const;
    // Without drawing (the window is going away).
    void SetVisible(bool AValue);
    bool DrawingOff() const { return FDrawingOff; }
    void SetDrawingOff(bool AValue) { FDrawingOff = AValue; }
    bool RoutingDone() const { return FRoutingDone; }

    bool RoutingUp() const;
    bool RoutingDown() const;
    bool RoutingLeft() const;
    bool RoutingRight() const;

    void SwitchOnlyIfAll();
    void SwitchCloseOnly();
    void SwitchOrder();
    void SwitchHorizontal(bool ASetIt);
    void SwitchVertical(bool ASetIt);
    void SwitchLeft(bool ASetIt);
    void SwitchRight(bool ASetIt);
    void SwitchUp(bool ASetIt);
    void SwitchDown(bool ASetIt);
    TAngleDir SwitchAngleDir();
    TStraightDir SwitchStraightDir();
    void IncSkipCount();

    void SetAngleDir(TAngleDir ADir);
    TAngleDir RotateAngleDir();
    void SetStraightDir(TStraightDir ADir);
    TStraightDir RotateStraightDir();

    Byte Status() const { return FStatus; }
    void SetStatus(Byte AValue) { FStatus = AValue; }
    bool Flag(Byte ABit) const { return (FStatus & ABit) != 0; }
    void SetFlag(Byte ABit, bool AValue);
    bool Horizontal() const { return Flag(rt_RouteLeft) && Flag(rt_RouteRight); }
    void SetHorizontal(bool AValue) { SetFlag(rt_RouteLeft | rt_RouteRight, AValue); }
    bool Vertical() const { return Flag(rt_RouteUp) && Flag(rt_RouteDown); }
    void SetVertical(bool AValue) { SetFlag(rt_RouteUp | rt_RouteDown, AValue); }
    Integer SkipCount() const { return FSkipCount; }
    TAngleDir AngleDir() const { return FAngleDir; }
    TStraightDir StraightDir() const { return FStraightDir; }
    TStatusPoint* RoutePoint() const { return FRoutePoint.get(); }
    TGdrSymbol* Symbol() const { return FSymbol; }
    const std::vector<TConnection*>* SideConns(TRouterDirection ADir) const;
    const std::vector<std::unique_ptr<TRouterLine>>& VLines() const { return FVLines; }
    const std::vector<std::unique_ptr<TRouterLine>>& HLines() const { return FHLines; }

private:
    using TSide = std::unique_ptr<std::vector<TConnection*>>;
    TSide& Side(TRouterDirection ADir);
    void CollectConns(TDocPage& APage, Byte ALay);
    void CollectLines(TDocPage& APage, Byte ALay);
    void CollectAreas(TDocPage& APage, Byte ALay);
    bool TakeConnections(const std::vector<TRouteConn>& AConns, const T3DLongPoint& AAnkerPoint,
                         bool ASingleSymbol);
    void SetLimit(TRouterDirection D, const T3DLongPoint& P);
    TRouterLine* FindLine(TRouterDirection D, const T3DLongPoint& P);
    TConnection* FindConnection(TRouterDirection D, const T3DLongPoint& P,
                                const TRoutedLineList& AInto);
    bool LineAtPoint(bool AVerticalList, const T3DLongPoint& P) const;
    bool RouteOne(TRouterDirection D, TMainObject* AStart, const T3DLongPoint& P,
                  TRoutedLineList& AInto);
    bool RouteSide(TRouterDirection D, const std::vector<TConnection*>* AList,
                   const T3DLongPoint& AOffset, TRoutedLineList& AInto);
    bool RouteOpposite(bool AVertical, const T3DLongPoint& AOffset);
    bool RouteNets(const T3DLongPoint& AOffset);
    void Switched();
    std::unique_ptr<TRoutedLineList> NewList() const;

    Byte FStatus;
    TGdrSymbol* FSymbol = nullptr;
    std::vector<TRouterArea> FAreas;
    TRouterDirection FAreasSortDir = rs_None;
    std::vector<std::unique_ptr<TRouterLine>> FVLines;
    std::vector<std::unique_ptr<TRouterLine>> FHLines;
    std::vector<TConnection*> FRouterConns;
    Integer FLimit = 0;
    std::unique_ptr<TRoutedLineList> FRoutedLines;
    TSide FLeftConns, FRightConns, FBottomConns, FTopConns;
    T3DLongPoint FRefOffset{};
    T3DLongPoint FLastOffset{};
    TDrawControl* FDCt;
    bool FDrawingOff = false;
    bool FRoutingDone = false;
    Integer FSkipCount = 0;
    bool FSkipReached = false;
    std::unique_ptr<TStatusPoint> FRoutePoint;
    TAngleDir FAngleDir = ad_UpLeft;
    TStraightDir FStraightDir = sd_Vertical;
    bool FRouteToLines = true;
    std::vector<std::vector<TConnection*>> FRouterNets;
    TPenStyle FPenStyle;
    TColor FPenColor;
};
