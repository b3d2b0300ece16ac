#pragma once

// Lines and arcs of the program as entities of the target drawing, and the small rules of the
// text export: data-field tags, alignment by origin, multi-line prefixes, solid corners.

#include "dwg/dxf/DwgDrawing.h"
#include "foundation/Geometry.h"
#include "model/TextDecl.h"

#include <array>
#include <vector>

class TArc;
class TGdrLine;

// Pen colour of objects that are not exported.
constexpr TColor ExportPlaceholderColor = 0xDFDFDF;

// Nearest integer, halves to the even neighbour; ERangeError outside 32 bits.
Integer RoundExport(double Value);

// The colour number of a pen colour: its standard-colour index through the mapping file.
int ExportColor(TColor Color);

// The target line type of a line style: CONTINUOUS for style 0 and the band styles, "1" to "10"
// for the drawn styles. A style the export cannot draw goes out CONTINUOUS and is reported once
// in the export's warnings.
THandleStr ExportLineTypeHandle(TACADDrawing& Target, int Style);
bool IsBandLineStyle(int Style);

// The number of points, less one when the last equals the first.
int DistinctPointCount(const std::vector<TPoint3DDouble>& Points);
// Corners of a solid from 3 or 4 distinct points (the third and fourth swapped for 4); raises
// for any other count.
std::array<TPoint3DDouble, 4> SolidCorners(const std::vector<TPoint3DDouble>& Points);

// The geometry of a line: a spline through its points when curved, strips of solids for band
// styles, a solid for a filled line of 3 or 4 distinct points, else a polyline. Nothing for the
// placeholder colour.
void ExportLineGeometry(TDWGEntityList& EntityList, const TGdrLine& Line, bool AsDefinition);
// An arc, or a circle for a full circle and for an ellipse (of the arc's radius).
void ExportArc(TDWGEntityList& EntityList, const TArc& Arc, bool AsDefinition);

// "DF_" and the name of the data number ("ProjectData[<text>]" and "PageData[<text>]" for 10
// and 20), or "DF" and the index when the number has no name.
String DataFieldTag(int DataNo, const String& Text, int Index);

// Horizontal and vertical alignment and the multi-line attachment of a text origin.
struct TTextAlignment {
    uint8 justification;
    uint8 vertalignment;
    uint8 attachpt;
};
TTextAlignment TextAlignmentOf(TTextOrigin Origin);
// "{\f<font>|B<0|1>|I<0|1>|p<code page>;" + S + "}" (the font name only when given).
String MTextFontPrefix(const String& S, const String& FontName, bool Bold, bool Italic,
                       int CodePage);
// "\W<factor with two decimals>;" + S.
String MTextWidthPrefix(const String& S, double Factor);
