#pragma once
// The connection plan's measurement: the plan's coordinate system and place rectangle, the text
// at the end of each connection line, and one block per component (its symbol with the room its
// lines and texts need), grouped into component groups and page groups.

#include "PirrowConfig.h"

#include "tools/plans/core/PlanSymbols.h"

#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Classes.h"

#include <memory>
#include <optional>
#include <vector>

namespace connplan {

using plan::TCoordSystem;
using plan::TDirection;

// Character width at which connection texts are measured and placed, their height, and the gap
// between a line end and its text.
inline constexpr int32_t ConnTextWidth = 1200;
inline constexpr int32_t ConnTextHeight = 1800;
inline constexpr int32_t ConnTextOffset = 2500;
// Gap between columns and between component groups.
inline constexpr int32_t ColumnGap = 30000;
inline constexpr int32_t GroupGap = 10000;
// Separates the segments of a connection text.
String ConnTextSeparator();

// Plan (user) coordinates to page (world) coordinates and back; EIntOverflow on overflow. The
// rectangle forms order the result: Top >= Bottom, Right >= Left.
TPoint UcsToWcs(TPoint APoint, const TCoordSystem& ACoordSys);
TPoint WcsToUcs(TPoint APoint, const TCoordSystem& ACoordSys);
TRect UcsToWcs(const TRect& ARect, const TCoordSystem& ACoordSys);
TRect WcsToUcs(const TRect& ARect, const TCoordSystem& ACoordSys);

struct TPlacePlan {
    TCoordSystem CoordSys;
    TRect PlaceRectWCS;
    TRect PlaceRectUCS;
};
// The place rectangle inside the page box (margins and 10000 above and below the columns) and
// the coordinate system: upright with TopToBottom, else turned so columns run across the page.
TPlacePlan CalcPlaceRect(const TRect& AAbsPagebox, const TConfigPirrow& AConfig);

// ConnLineLength, 5000 more with wire numbers; never below 0.
int32_t ConnLineLengthTotal(const TConfigPirrow& AConfig);

// What the text at a line end names. A pin name absent (nullopt) is a pin index the symbol does
// not have; OtherPinIndex -1 is no far-end pin at all.
struct TConnTextInput {
    String OtherName;
    int32_t OtherPinIndex = -1;
    std::optional<String> OtherPinName;
    String PageText;
    bool Repeated = false;
    TDirection LineDir = plan::dirLeft;
    const plan::TPartLineTexts* LineTexts = nullptr;
    std::optional<String> OwnPinName;
};
// Segments separated by ConnTextSeparator: the own pin name nearest the line end, then the
// wire's texts, the far end's name farthest, for either direction.
String MakeConnectionText(const TConnTextInput& AInput, const TConfigPirrow& AConfig);

// One connection as a block sees it: its pin position relative to the symbol, the line
// direction and the measured width of its text (no pin: no room).
struct TBlockConnection {
    bool HasPin = false;
    TPoint PinPos;
    TDirection LineDir = plan::dirLeft;
    int32_t TextWidth = 0;
};
struct TBlockRects {
    TRect RectNormal, RectSpecial;
    int32_t RelWidthNormal = 0, RelWidthSpecial = 0, RelHeightNormal = 0, RelHeightSpecial = 0;
};
// The symbol boxes (normal, and special: a terminal's without its name) grown by every
// connection's line and text, widened symmetrically about the box's centre line across the
// plan's columns, and grown to the snap grid. "Unable to calculate symbolbox, <AID>" for an
// empty normal box.
TBlockRects MeasureBlock(const TRect& ABoxNormal, const TRect& ABoxSpecial,
                         const std::vector<TBlockConnection>& AConnections, int32_t ALineLength,
                         bool ATopToBottom, int32_t ASnap, const String& AID);

// A component's identity for grouping: its designation without sub name, its sub name, its name.
struct TBlockKey {
    String RefDesNoSub;
    String SubName;
    String Name;
    bool IsTerminal = false;
    bool IsCable = false;
};
struct TBlockGroup {
    int32_t PrimGroupID = 0;
    int32_t PageGroupID = 0;
};
// One entry per key that is not a cable (cables get no block), in order: parts of one component
// that follow each other share a group; the first terminal after other components starts a page
// group.
std::vector<TBlockGroup> AssignBlockGroups(const std::vector<TBlockKey>& AKeys);

// The per-connection data a block keeps for the drawing.
struct TBlockConnData {
    String Text;
    std::unique_ptr<plan::TPartLineTexts> LineTexts;
    String WireNo;
    String WireNoFilename;
    bool Repeated = false;
    int32_t PinIndex = -1;
};

class TSymbolBlock {
public:
    String FSymbolName;
    String FID;
    TRect FRectNormal, FRectSpecial;
    int32_t FOffsetLeft = 0, FOffsetTop = 0;
    int32_t FPrimGroupID = 0;
    // The terminal's jumper identifier, -1 when none.
    int32_t FIDLaske = -1;
    int32_t FPageGroupID = 0;
    std::vector<TBlockConnData> FConnections;
    int32_t FRelWidthNormal = 0, FRelWidthSpecial = 0, FRelHeightNormal = 0, FRelHeightSpecial = 0;
    bool FIsTerminal = false;
    bool FSpecialSymbol = false;

    int32_t RelWidth() const { return FSpecialSymbol ? FRelWidthSpecial : FRelWidthNormal; }
    int32_t RelHeight() const { return FSpecialSymbol ? FRelHeightSpecial : FRelHeightNormal; }
    const TRect& Rect() const { return FSpecialSymbol ? FRectSpecial : FRectNormal; }
    void SetRects(const TBlockRects& ARects);
};

class TSymbolBlocks {
public:
    int Count() const { return int(FItems.size()); }
    TSymbolBlock& Items(int AIndex) const { return *FItems.at(size_t(AIndex)); }
    TSymbolBlock& Add(std::unique_ptr<TSymbolBlock> ABlock);
    // 0 within a component group, GroupGap between groups.
    int32_t CalcSpaceBetween(int AIndexA, int AIndexB) const;
    // The page group changes (the room left does not decide).
    bool CheckPageBreak(int AIndexA, int AIndexB, int APctSpaceLeft) const;

private:
    std::vector<std::unique_ptr<TSymbolBlock>> FItems;
};

} // namespace connplan
