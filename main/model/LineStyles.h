#pragma once

// How lines look: the table of the 55 line styles and the painter that draws a path in one of
// them, with the flow arrows, insulation marks and line gaps of a line. Every length of a style
// is a paper length in 1/1000 mm (like pen widths); the painter turns it into document units
// through the page scale of the drawing context. See main/model/README.md ("Line styles").

#include "foundation/Geometry.h"
#include "foundation/SharedTypes.h"
#include "platform/graphics/GraphicsTypes.h"

#include <array>
#include <span>
#include <vector>

class TDrawControl;

// A point of a path in document units; kept in doubles until it is drawn.
struct TDocPoint {
    double X = 0;
    double Y = 0;
    double Z = 0;
};
using TDocPath = std::vector<TDocPoint>;

// Stroke patterns of the dashed styles.
enum class TDashKind : Byte {
    Solid,
    Dash,
    Dot,
    DashDot,
    DashDotDot,
    DashDotDotDot,
    DashDashDot,
    DashDashDotDot,
    DashDashDotDotDot,
    FineDot,
    DualColor, // dashes alternating between the pen colour and its partner colour
    LongDash,
    LongDashTwoShort,
};

// How the body of a style is drawn.
enum class TStyleBody : Byte {
    Stroke,  // one stroke along the path in the style's dash pattern
    Band,    // a band of the line's Distance around the path (box, hatch and channel styles)
    Pipe,    // the piping-diagram styles: a stroke with side lines or marks at fixed offsets
    Pattern, // the custom pattern: a solid stroke with a repeated mark chosen by the pattern
};

// Hatches inside a band. Directions are those of the page, except the zigzag and the rungs,
// which follow the path.
enum THatchBits : Byte {
    hb_None = 0,
    hb_FDiag = 1,   // "/"
    hb_BDiag = 2,   // "\"
    hb_Vert = 4,    // "|"
    hb_Horz = 8,    // "-"
    hb_Zigzag = 16, // from side to side, one turn per band width
    hb_Rungs = 32,  // across the band, one per band width
};

// Marks repeated along a path.
enum class TMarkKind : Byte {
    None,
    Letters,  // "HW"
    Cross,    // "X"
    Circle,   // "o"
    LetterL,  // "L"
    Slashes,  // "//"
    BigCross, // a large "X" over the line
};

// A side line of a band or pipe style: at Offset from the path (band: a fraction of the half
// band width, pipe: paper units; positive is left of the direction of the path).
struct TSideLine {
    double Offset = 0;
    TDashKind Dash = TDashKind::Solid;
};

struct TLineStyleDef {
    TLineStyle Style;
    const char* Name; // for the style table of main/model/README.md and test names
    TStyleBody Body;
    TDashKind Dash;        // the stroke (Stroke, Pipe, Pattern)
    bool Outline;          // band: its two long sides
    TDashKind OutlineDash; // the sides and caps of a band
    bool RoundCaps;        // band: half circles at the ends
    bool SolidFill;        // band: filled in the pen colour
    Byte Hatch;            // THatchBits
    Integer HatchSpacing;  // paper units; 0 with HatchFromWidth
    double HatchFromWidth; // the hatch spacing as a fraction of the band width
    std::array<TSideLine, 3> Sides;
    Byte SideCount;
    TMarkKind Mark;      // Pipe: repeated every MarkSpacing
    Integer MarkSpacing; // paper units
    bool Arrows;         // the points' arrow flags are drawn
    bool Insulation;     // the points' insulation flags are drawn
};

// The row of a style; a value outside the enumeration gives the solid row.
const TLineStyleDef& LineStyleDef(Integer AStyle);
// The styles drawn as a band of the line's Distance: 14 to 25, 31, 32, 39 to 41, 43 to 47. Their
// status bits 16 and 32 are Extended and Open, for the others 32 is part of the jumper link.
bool IsBoxLineStyle(Integer AStyle);
// The piping-diagram styles 48 to 53.
bool IsPipeLineStyle(Integer AStyle);

// Fixed sizes of the marks, paper units.
constexpr Integer LineArrowLength = 2500;
constexpr Integer LineArrowHalfWidth = 750;
constexpr Integer InsulationOffset = 1250;
constexpr Integer InsulationMaxLength = 10000;
constexpr Integer InsulationHatchStep = 1000;
constexpr Integer LineGapHalfLength = 1000;
constexpr Integer CustomPatternDefaultSpacing = 2000;
constexpr Integer PatternMarkSize = 1200;
// Below this many pixels a pattern period is drawn solid and hatches spread out.
constexpr double MinPatternPixels = 4;

// Line gaps at crossings (the drawing context's LineGapSetting).
enum TLineGapMode {
    lg_Off,
    lg_Gap,
    lg_GapWithArc
};

// A gap in one segment of a path: around the parameter T (0 at the segment's start, 1 at its
// end) the stroke is interrupted.
struct TLineGap {
    int Segment = 0;
    double T = 0;
};

// What to draw: the resolved look of one line.
struct TLineLook {
    Integer Style = ls_Solid;
    Byte Pattern = 0;        // the custom pattern number
    TColor Color = 0;        // already mapped through the context
    TColor PartnerColor = 0; // the second colour of the two-colour style
    Integer PenWidth = 1;    // pixels
    Integer Distance = 0;    // paper units
    bool Closed = false;     // the path returns to its start
    bool Open = false;       // band without end caps
    bool Extended = false;   // band reaching half its width beyond the ends
    bool Filled = false;     // the outline as a filled area
    TLineGapMode GapMode = lg_Off;
};

// The points of one path: most paths are short and stay off the heap, in room that is not
// cleared first (every point is written before it is read).
template <typename TPointType, std::size_t Inline = 16> class TFewPoints {
public:
    explicit TFewPoints(std::size_t ACount)
    {
        if (ACount > Inline) {
            FMany.resize(ACount);
            FData = FMany.data();
        }
    }
    TFewPoints(const TFewPoints&) = delete;
    TFewPoints& operator=(const TFewPoints&) = delete;
    TPointType& operator[](std::size_t I) { return FData[I]; }
    const TPointType* Data() const { return FData; }

private:
    union TRoom {
        TRoom() {}
        TPointType Points[Inline];
    } FFew;
    std::vector<TPointType> FMany;
    TPointType* FData = FFew.Points;
};

// Draws paths on a drawing context: converts document points through ScrXY and paper lengths
// through the page scale (ADCt.Scale()).
class TLinePainter {
public:
    TLinePainter(TDrawControl& ADCt, const TLineLook& ALook);

    // The path in the look's style, interrupted at the gaps.
    void DrawPath(const TDocPath& APath, const std::vector<TLineGap>& AGaps = {});
    // Whether the look is a solid stroke that the gaps leave whole, which DrawSolidPoints draws.
    bool TakesSolidPoints(const std::vector<TLineGap>& AGaps) const;
    // What DrawPath draws for the path of these whole points, for a look and gaps that
    // TakesSolidPoints takes: the points go to pixels without a path of doubles between.
    void DrawSolidPoints(std::span<const T3DLongPoint> APoints);
    // A filled arrow whose tip lies at the middle of From-To, pointing towards To.
    void DrawFlowArrow(const TDocPoint& From, const TDocPoint& To);
    // A hatched band on the middle of From-To.
    void DrawInsulation(const TDocPoint& From, const TDocPoint& To);
    // Paper units in document units.
    double Doc(double APaper) const { return APaper * DocPerPaper(); }

private:
    void StrokePath(const TDocPath& APath, TDashKind ADash);
    // Styles 1 to 10 through the line font, the pattern running on across corners.
    void FontStroke(const TDocPath& APath, Integer AStyle);
    void DrawBand(const TDocPath& APath, const TLineStyleDef& Def);
    void DrawPipe(const TDocPath& APath, const TLineStyleDef& Def);
    void DrawMarks(const TDocPath& APath, TMarkKind AKind, double ASpacing, double ASize);
    void DrawMark(TMarkKind AKind, const TDocPoint& At, double Ux, double Uy, double ASize);
    void HatchQuad(const std::array<TDocPoint, 4>& Q, double Nx, double Ny, double ASpacing);
    void Polyline(const TDocPath& APath);
    void Segment(const TDocPoint& A, const TDocPoint& B);
    void Polygon(const TDocPath& APath);
    double SpacingOnScreen(double ASpacing) const;

    TDrawControl& FDC;
    TLineLook FLook;
    // The scales, worked out when first asked: most lines are drawn without them.
    double DocPerPaper() const;
    double PixelsPerDoc() const;
    mutable double FDocPerPaper = 0;
    mutable double FPixelsPerDoc = 0;
};

// Draws in the erase colours for its life; the colour state of the context comes back whatever
// happens in between.
class TEraseColorsScope {
public:
    explicit TEraseColorsScope(TDrawControl& ADCt);
    ~TEraseColorsScope();
    TEraseColorsScope(const TEraseColorsScope&) = delete;
    TEraseColorsScope& operator=(const TEraseColorsScope&) = delete;

private:
    TDrawControl& FDC;
    bool FWasErasing;
    bool FWasBlack;
};

// Paths of the three line forms. A curved line runs smoothly through its points, twelve steps
// per segment; an arc line draws each segment as the half circle on its right-hand side.
TDocPath CurvedPath(const std::vector<T3DLongPoint>& APoints);
TDocPath ArcLinePath(const std::vector<T3DLongPoint>& APoints);
constexpr int CurveStepsPerSegment = 12;
constexpr int ArcLineSteps = 16;
