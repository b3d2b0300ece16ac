#pragma once

// The plain data of table records, entities and objects as the drawing database holds them. The
// record classes of the wrapper (DwgRecords.h) carry the same structs, so a record is filled
// from the database by one assignment.

#include "dxf/DwgTypes.h"

#include <array>
#include <cstdint>
#include <vector>

using int16 = std::int16_t;
using int32 = std::int32_t;
using uint8 = std::uint8_t;

struct TTextData {
    TPointDouble secondtextloc;
    double height = 0;
    double rotang = 0;
    double widthfactor = 1;
    double oblique = 0;
    uint8 generationflag = 0;
    uint8 justification = 0; // horizontal: 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit
    uint8 vertalignment = 0; // 0 baseline, 1 bottom, 2 middle, 3 top
    TDbHandle shapefileobjhandle;
    bool operator==(const TTextData&) const = default;
};

struct TLWPLinePoint {
    double X = 0;
    double Y = 0;
    double Bulge = 0;
    double StartWidth = 0;
    double EndWidth = 0;
    bool operator==(const TLWPLinePoint&) const = default;
};
struct TControlPoint {
    TPoint3DDouble Pt;
    double Weight = -1.0;
    bool operator==(const TControlPoint&) const = default;
};

// ---- table records ------------------------------------------------------------------------

struct TLineTypeData {
    int16 XRefIndex = 0;
    int16 NumLineTypeSegs = 0;
    int32 NumReactors = 0;
    double PatternLength = 0;
    String Name;
    int32 PurgedFlag = 0;
    uint8 Flag = 0;
    uint8 alignflag = 'A';
    String text; // the description
    String ltypetextstr;
    int32 xdblob = 0;
    int32 reactorblob = 0;
    THandleStr ObjHandle, ownerobjhandle, xdicobjhandle, xrefblkhobjhandle;
    std::array<THandleStr, 16> segdata_ShapeEntryObjHandle{};
    std::array<double, 16> segdata_val{}, segdata_scale{}, segdata_rotang{}, segdata_xoffset{},
        segdata_yoffset{};
    std::array<int16, 16> segdata_ComplexShapeCode{}, segdata_shapeflag{};
    std::array<int32, 16> segdata_stroffset{};
    bool operator==(const TLineTypeData&) const = default;
};

struct TLayerData {
    String Name;
    int32 Flags = 0;
    int16 Color = 7;      // negative: switched off
    int32 TrueColor = -1; // 0xRRGGBB of group 420, -1 none
    int16 LineWeight = -3;
    int32 NumReactors = 0;
    int16 PlotFlag = 1;
    int32 PurgedFlag = 0;
    int16 XRefIndex = 0;
    uint8 Flag = 0; // 1 frozen, 4 locked
    int32 xdblob = 0;
    int32 reactorblob = 0;
    THandleStr ObjHandle, ownerobjhandle, linetypeobjhandle, plotstyleobjhandle, xdicobjhandle,
        xrefblkhobjhandle;
    bool operator==(const TLayerData&) const = default;
};

struct TUCSData {
    String Name;
    int32 NumReactors = 0;
    int32 PurgedFlag = 0;
    int16 XRefIndex = 0;
    uint8 Flag = 0;
    int16 orthoviewtype = 0;
    int16 orthographictype = 0;
    double elevation = 0;
    int32 xdblob = 0;
    int32 reactorblob = 0;
    THandleStr ObjHandle, ownerobjhandle, xdicobjhandle, orthoviewrefobjhandle, lasthandle;
    TPoint3DDouble org, xdir{1, 0, 0}, ydir{0, 1, 0}, orthovieworigin;
    bool operator==(const TUCSData&) const = default;
};

struct TVPortData {
    uint8 Flag = 0;
    String Name;
    int32 NumReactors = 0;
    int32 PurgedFlag = 0;
    int16 XRefIndex = 0;
    int32 xdblob = 0;
    int32 reactorblob = 0;
    THandleStr ObjHandle, ownerobjhandle, xdicobjhandle, ucsobjhandle, baseucsobjhandle;
    TPointDouble ll, ur{1, 1}, snapbase, snapdist{1, 1}, griddist{1, 1}, center;
    TPoint3DDouble viewdir{0, 0, 1}, target, ucsorg, ucsxdir{1, 0, 0}, ucsydir{0, 1, 0};
    double viewtwist = 0, viewheight = 1, aspect = 1, backclip = 0, frontclip = 0, lenslength = 50,
           snaprot = 0, ucselevation = 0;
    int16 viewmode = 0, zoomperc = 100, fastzoom = 1, ucsicon = 3, gridmode = 0, snapisopair = 0,
          snapmode = 0, snapstyle = 0, rendermode = 0, ucsvp = 1, ucsorthoviewtype = 0;
    bool operator==(const TVPortData&) const = default;
};

struct TViewData {
    TPointDouble center;
    TPoint3DDouble dir{0, 0, 1}, target, ucsorg, ucsxdir{1, 0, 0}, ucsydir{0, 1, 0};
    uint8 Flag = 0;
    String Name;
    int32 NumReactors = 0;
    int32 PurgedFlag = 0;
    int16 XRefIndex = 0;
    uint8 Flag2 = 0;
    int16 viewmode = 0, rendermode = 0, isassociateducs = 0, ucsorthoviewtype = 0;
    double backclip = 0, frontclip = 0, ht = 1, lenslength = 50, twist = 0, width = 1,
           ucselevation = 0;
    int32 xdblob = 0;
    int32 reactorblob = 0;
    THandleStr ObjHandle, ownerobjhandle, xdicobjhandle, ucsobjhandle, baseucsobjhandle;
    bool operator==(const TViewData&) const = default;
};

struct TShapeFileData {
    uint8 Flag = 0;
    String Name;
    int32 NumReactors = 0;
    int32 PurgedFlag = 0;
    int16 XRefIndex = 0;
    uint8 Flag2 = 0;
    String File_;
    String bigfontname;
    // The type face of a TrueType style, from its "ACAD" extended data; empty for a shape font.
    String TypeFace;
    bool Bold = false, Italic = false;
    double angle = 0, height = 0, width = 1, lastshapeheight = 0.2;
    int32 xdblob = 0;
    int32 reactorblob = 0;
    THandleStr ObjHandle, ownerobjhandle, xdicobjhandle, xrefblkhobjhandle;
    bool operator==(const TShapeFileData&) const = default;
};

// A registered application or a dimension style: a name and a handle.
struct TNamedRecordData {
    String Name;
    uint8 Flag = 0;
    THandleStr ObjHandle, ownerobjhandle;
    bool operator==(const TNamedRecordData&) const = default;
};

// A dimension style: its record and what draws a dimension of it (the file's DIMSCALE, DIMASZ,
// DIMEXO, DIMEXE, DIMTXT, DIMGAP, DIMLFAC, DIMTIH, DIMZIN, DIMAZIN, DIMADEC, DIMDEC and DIMDSEP;
// a group the record lacks has the default these give).
struct TDimStyleData : TNamedRecordData {
    double Scale = 1, ArrowSize = 0.18, ExtOffset = 0.0625, ExtExtension = 0.18, TextHeight = 0.18,
           Gap = 0.09, LinearFactor = 1;
    bool TextHorizontal = true;
    int16 ZeroSuppress = 0, AngleZeroSuppress = 0, AngleDecimals = 0, Decimals = 4;
    char16_t DecimalSeparator = u'.';
    bool operator==(const TDimStyleData&) const = default;
};
// The style a metric drawing's dimensions are drawn with when it names none the file holds.
TDimStyleData MetricDimStyle();

// ---- objects ------------------------------------------------------------------------------

struct TPlotSettingsData {
    int16 plotlayoutflag = 688, plotpaperunits = 1, plotrotation = 0, plottype = 5, scaletype = 16;
    double leftmargin = 0, bottommargin = 0, rightmargin = 0, topmargin = 0, paperwidth = 297,
           paperheight = 210, realworldunits = 1, drawingunits = 1, scalefactor = 1;
    TPointDouble origin, windowmin, windowmax, paperimageorigin;
    String pagesetupname, printerorconfigfilename, papersize, plotviewname, currentstylesheet;
    bool operator==(const TPlotSettingsData&) const = default;
};

struct TLayoutData {
    int16 Flag = 1, taborder = 1, ucsorthoviewtype = 0;
    double elev = 0;
    TPoint3DDouble inspt;
    TPointDouble extmin, extmax;
    TPoint3DDouble ucsorg, ucsxdir{1, 0, 0}, ucsydir{0, 1, 0}, limmin, limmax{420, 297, 0};
    String Name;
    THandleStr pspaceblockrec, lastactivevport, ucsobjhandle, baseucsobjhandle;
    bool operator==(const TLayoutData&) const = default;
};

// ---- entities -----------------------------------------------------------------------------

// The small fields together: a drawing holds as many of these as it has entities.
struct TEntityHeaderData {
    std::array<double, 3> extrusion{0, 0, 1};
    double entltscale = 1;
    double entthickness = 0;
    int32 TrueColor = -1; // 0xRRGGBB of group 420, -1 none
    int16 enttype = 0;
    int16 entcolor = 256; // 256 by layer, 0 by block
    int16 LineWeight = -1;
    uint8 entflags = 0; // 4: invisible
    // Where the entity began in the file it was read from, for messages: the byte of its first
    // group's value plus one, 0 for an entity made here. No part of what the entity is, so it
    // compares equal; it sits in the padding before the handles.
    struct TSourcePlace {
        uint32_t Byte = 0;
        bool operator==(const TSourcePlace&) const { return true; }
    } Source;
    TDbHandle enthandle, entlayerobjhandle, xdicobjhandle, ownerobjhandle;
    bool operator==(const TEntityHeaderData&) const = default;
};

struct TLineData {
    TPoint3DDouble pt0, pt1;
    bool operator==(const TLineData&) const = default;
};
struct TArcData {
    TPoint3DDouble pt0;
    double radius = 0, stang = 0, endang = 0; // radians
    bool operator==(const TArcData&) const = default;
};
struct TCircleData {
    TPoint3DDouble pt0;
    double radius = 0;
    bool operator==(const TCircleData&) const = default;
};
struct TEllipseData {
    TPoint3DDouble pt0, pt1offset;
    double minortomajorration = 1, startparam = 0, endparam = 6.283185307179586;
    bool operator==(const TEllipseData&) const = default;
};
struct TSolidData {
    TPoint3DDouble pt0, pt1, pt2, pt3;
    bool operator==(const TSolidData&) const = default;
};
struct TTextRecData {
    TPoint3DDouble pt0;
    TTextData TextData;
    String textstr;
    bool operator==(const TTextRecData&) const = default;
};
struct TMTextData {
    TPoint3DDouble pt0, xdir{1, 0, 0};
    double ht = 1, refrectwid = 0, boxht = 0, boxwid = 0, linespacingfactor = 1;
    int16 linespacingstyle = 1;
    uint8 attachpt = 1, drawdir = 1;
    String FullTextStr;
    TDbHandle shapefileobjhandle;
    bool operator==(const TMTextData&) const = default;
};
struct TAttribData {
    TPoint3DDouble pt0;
    int16 fieldwidth = 0;
    uint8 attflag = 0; // 1 invisible, 2 constant, 4 verify, 8 preset
    String tag, attval;
    TTextData TextData;
    bool operator==(const TAttribData&) const = default;
};
struct TAttDefData {
    TPoint3DDouble pt0;
    int16 fieldwidth = 0;
    uint8 attflag = 0;
    String tag;
    TTextData TextData;
    String prompt, defaultval;
    bool operator==(const TAttDefData&) const = default;
};
struct TInsertData {
    TPoint3DDouble pt0;
    double xscale = 1, yscale = 1, zscale = 1, rotang = 0, rowdist = 0, coldist = 0;
    int16 attribsfollow = 0, numrows = 1, numcols = 1;
    TDbHandle blockheaderobjhandle;
    bool operator==(const TInsertData&) const = default;
};
struct TPLineData {
    double z1 = 0, StartWidth = 0, EndWidth = 0;
    int16 fittype = 0, meshmdensity = 0, meshndensity = 0, meshm = 0, meshn = 0, polyflag = 0;
    int32 xHandle = 0;
    bool operator==(const TPLineData&) const = default;
};
struct TVertexData {
    TPoint3DDouble pt0;
    double StartWidth = 0, EndWidth = 0, Bulge = 0, tangentdir = 0;
    std::vector<int16> polyfacevert;
    int16 startwidthvalid = 0, endwidthvalid = 0, polyfacevertcount = 0, vertexflag = 0;
    int32 xHandle = 0;
    bool operator==(const TVertexData&) const = default;
};
struct TLWPlineData {
    double elevation = 0, constantwidth = 0;
    int32 numpoints = 0, ldblob = 0;
    int16 Flag = 0;
    std::vector<TLWPLinePoint> Points;
    bool operator==(const TLWPlineData&) const = default;
};
struct TSPLineData {
    TPoint3DDouble starttangent, endtangent;
    double knottol = 1e-10, ctltol = 1e-10, fittol = 1e-10;
    int16 degree = 3, Flag = 0;
    int32 ldblob = 0;
    std::vector<double> Knots;
    std::vector<TControlPoint> ControlPoints;
    std::vector<TPoint3DDouble> FitPoints;
    bool operator==(const TSPLineData&) const = default;
};

// One edge of a hatch boundary path as the database keeps it.
struct THatchEdge {
    uint8 Type = 1;             // 1 line, 2 circular arc, 3 elliptic arc, 4 spline
    std::vector<double> Values; // line: x1 y1 x2 y2; arc: cx cy r start end ccw; ellipse: cx cy
                                // mx my ratio start end ccw (angles in degrees as in the file)
    bool operator==(const THatchEdge&) const = default;
};
struct THatchBoundaryData {
    int32 PathFlag = 1; // value 2: a polyline path
    bool Closed = true;
    std::vector<TLWPLinePoint> Vertices; // a polyline path
    std::vector<THatchEdge> Edges;       // an edge path
    std::vector<THandleStr> Boundaries;
    bool operator==(const THatchBoundaryData&) const = default;
};
// One line family of a hatch pattern, as the file gives it (already scaled and turned).
struct THatchPatternLine {
    double Angle = 0; // degrees
    TPointDouble Base, Offset;
    std::vector<double> Dashes; // > 0 drawn, < 0 gap, 0 dot
    bool operator==(const THatchPatternLine&) const = default;
};
struct THatchDbData {
    TPoint3DDouble pt0;
    double angle = 0, ScaleOrSpacing = 1, PixelSize = 0;
    String Name = QStringLiteral("SOLID");
    std::vector<TPointDouble> SeedPoints;
    std::vector<THatchBoundaryData> Paths;
    std::vector<THatchPatternLine> PatternLines;
    int16 Associative = 0, Solidfill = 1, Style = 0, PatternType = 1, DoubleHatch = 0,
          NumDefLines = 0;
    bool operator==(const THatchDbData&) const = default;
};
struct TViewportEntData {
    TPoint3DDouble cen, ucsorg, ucsxdir{1, 0, 0}, ucsydir{0, 1, 0}, viewtarget, viewdir{0, 0, 1};
    TPointDouble viewcenter, viewsnapdist{1, 1}, viewgriddist{1, 1}, viewsnapbase;
    double ucselevation = 0, width = 0, height = 0, viewtwist = 0, viewheight = 1,
           viewlenslength = 50, viewfrontclip = 0, viewbackclip = 0, viewsnapangle = 0;
    int16 Flag = 0, stackval = 0, XRefIndex = 0, Id = 1, ucsvp = 0, rendermode = 0,
          ucsiconatucsorigin = 0, ucsorthoviewtype = 0, viewcirclezoom = 100;
    int32 PurgedFlag = 0;
    String stylesheet, Name;
    int32 frozenlayerblob = 0;
    THandleStr ObjHandle, clipboundobjhandle, ucsobjhandle, baseucsobjhandle;
    int32 statusflags = 0, numfrozenlayers = 0;
    int16 StandardScale = 0; // group 75
    bool operator==(const TViewportEntData&) const = default;
};
// One line of a multiline at one vertex: its segment and area-fill parameters.
struct TMLineLinesParam {
    std::vector<double> SegParms;
    std::vector<double> AreaFillParms;
    bool operator==(const TMLineLinesParam&) const = default;
};
struct TMLineVertPoint {
    TPoint3DDouble pt0, vertdir{1, 0, 0}, miterdir{0, 1, 0};
    std::vector<TMLineLinesParam> LinesParams;
    bool operator==(const TMLineVertPoint&) const = default;
};
// The start of a block's entity list.
struct TBlockBeginData {
    TPoint3DDouble base;
    String Name;
    int16 Flags = 0;
    bool operator==(const TBlockBeginData&) const = default;
};
