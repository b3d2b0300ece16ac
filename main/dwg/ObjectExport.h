#pragma once

// Lines and arcs of the program as entities of the target drawing, and the small rules of the
// text export: data-field tags, alignment by origin, multi-line prefixes, solid corners.

#include "dxf/DwgDrawing.h"
#include "foundation/Geometry.h"
#include "model/TextDecl.h"

#include <array>
#include <vector>

class TArc;
class TGdrLine;
class TGdrText;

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

// A frame around a text, written after the entities it belongs to.
struct TPLineObj {
    std::vector<TPoint3DDouble> Points;
    int Color = 0;
    bool Visible = true;
    double Width = 0;
    THandleStr LayerHandle;
};
using TPLineObjList = std::vector<TPLineObj>;

// Tag, prompt and value of a text that becomes an attribute; types without a tag leave them.
void TextAttributeTag(TGdrText& Text, int Index, String& Value, String& Tag, String& Prompt);

// One text: an attribute (definition) when its type allows and NoAttributes is off, a
// multi-line text for a value with "^", else a text. Offset, Scale and Rotation place a data
// field of an insert. Frames go to FrameList, or are written at once without one. Nothing for
// the placeholder colour, a blank value or a signal reference without its own text.
void ExportText(TDWGEntityList& EntityList, const TGdrText& Text, const String& TextStr,
                bool AsDefinition, int Index, const T3DLongPoint& Offset, double Scale,
                int Rotation, TPLineObjList* FrameList, bool NoAttributes, bool ForceInvisible);
// The texts of a line, never attributes, invisible with the line.
void ExportLineTexts(TDWGEntityList& EntityList, const TGdrLine& Line);
// A line with its texts (texts first).
void ExportLine(TDWGEntityList& EntityList, const TGdrLine& Line, bool AsDefinition);
void WriteFramePolylines(TDWGEntityList& EntityList, const TPLineObjList& FrameList,
                         bool Invisible);
