#pragma once

// The router's proposed connection lines: each runs from a start object (a moving pin, the route
// point of the line router, or a net's first pin) to a target (a router line or a pin), is shown
// as an exclusive-or preview and becomes a real line with its hit record when placed.

#include "docwindow/DocWindowTypes.h"
#include "editing/LinePlacing.h"
#include "foundation/Geometry.h"
#include "foundation/SharedTypes.h"
#include "platform/graphics/CanvasTools.h"

#include <memory>
#include <vector>

class TConnection;
class TDefTexts;
class TDocPage;
class TDrawControl;
class TGdrLine;
class TGdrSymbol;
class TMainObject;
class TStatusPoint;

// Default line data: solid, 250 wide, the black pen.
TRouterLineData DefaultRouterLineData();
// Box, hatched, channel and figure styles cannot draw a wire: they become solid.
TLineStyle RouterLineStyle(TLineStyle AStyle);

// One axis-parallel segment of a line (or the rail of a bus bar) that can take a routed line.
// PStart is always the lower or left end; a segment whose two ends are one point is a free line
// end.
class TRouterLine {
public:
    TRouterLine(TMainObject* AObject, TStatusPoint* P1, TStatusPoint* P2, bool AIsRail);

    TMainObject* Object() const { return FObject; }
    TStatusPoint* PStart() const { return FPStart; }
    TStatusPoint* PEnd() const { return FPEnd; }
    TGdrLine* Line() const;
    TGdrSymbol* Rail() const;
    bool RoutedTo = false;
    bool Swapped() const { return FSwapped; }
    bool IsRail() const { return FIsRail; }
    bool IsPointTarget() const { return FPStart == FPEnd; }
    bool Vertical() const;
    // The exclusive-or highlight of the target.
    void Draw(TDrawControl* ADCt) const;

private:
    TMainObject* FObject;
    TStatusPoint* FPStart;
    TStatusPoint* FPEnd;
    bool FSwapped = false;
    bool FIsRail;
};

class TRoutedLine {
public:
    // To a router line (marked as routed to) or to a pin.
    TRoutedLine(TMainObject* AStartObj, TRouterLine* ATarget, const T3DLongPoint& AStart);
    TRoutedLine(TMainObject* AStartObj, TConnection* ATarget, const T3DLongPoint& AStart);

    TMainObject* StartObj() const { return FStartObj; }
    TRouterLine* TargetLine() const { return FTargetLine; }
    TConnection* TargetConn() const { return FTargetConn; }
    const T3DLongPoint& PStart() const { return FPStart; }
    const T3DLongPoint& PEnd() const { return FPEnd; }
    // The end lies on one of the target segment's two ends.
    bool PointHit() const { return FPointHit; }

    // A new two-point electrical line without points; ADefTexts makes part lines.
    TGdrLine* CreateRouterLine(const TRouterLineData& AData, TDefTexts* ADefTexts) const;
    // The real line (the caller's) and what its ends join.
    TGdrLine* GetRoutedLine(THitLines& AHitLines, const TRouterLineData& AData,
                            TDefTexts* ADefTexts) const;

private:
    TMainObject* FStartObj;
    TRouterLine* FTargetLine = nullptr;
    TConnection* FTargetConn = nullptr;
    T3DLongPoint FPStart;
    T3DLongPoint FPEnd;
    bool FPointHit = false;
};

// The routed lines of one routing, owned.
class TRoutedLineList : public TRoutedLines {
public:
    TRoutedLineList(TPenStyle AStyle, TColor AColor);
    ~TRoutedLineList() override;

    int Count() const override { return int(FItems.size()); }
    TGdrLine* GetRoutedLine(int AIndex, THitLines& AHitLines) const override;
    // Items AIndex and AIndex + 1 of the line router as one line through the route point; nil
    // when they do not share a start or a target is of no known kind.
    TGdrLine* GetRoutedLinePair(int AIndex, THitLines& AHitLines) const;
    TGdrLine* CreateRouterLine(int AIndex, const TRouterLineData& AData) const;

    TRoutedLine* Item(int AIndex) const { return FItems[size_t(AIndex)].get(); }
    void Add(std::unique_ptr<TRoutedLine> ALine) { FItems.push_back(std::move(ALine)); }
    // Takes every line of AFrom.
    void TakeAll(TRoutedLineList& AFrom);
    void Clear();
    TRoutedLine* FindStartObject(const TMainObject* O) const;
    void ClearRoutedTo();
    // Draws the preview once in exclusive or; twice restores the picture.
    void ToggleDraw(TDrawControl* ADCt);
    // The smallest vertical (or horizontal) extent; the largest integer when empty.
    Integer MinLength(bool AVertical) const;

    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue) { FVisible = AValue; }
    TRouterLineData& LineData() { return FLineData; }
    const TRouterLineData& LineData() const { return FLineData; }
    // The drawing's default texts that part lines start from.
    void SetDefTexts(TDefTexts* AValue) { FDefTexts = AValue; }

private:
    std::vector<std::unique_ptr<TRoutedLine>> FItems;
    bool FVisible = false;
    TPenStyle FPenStyle;
    TColor FPenColor;
    TRouterLineData FLineData;
    TDefTexts* FDefTexts = nullptr;
};
