#pragma once

// The tables every target drawing of the export gets (registered application, text styles, line
// types) and the naming and placing rules of the save modes that write several pages.

#include "dxf/DwgDrawing.h"
#include "foundation/Geometry.h"

#include <memory>
#include <optional>
#include <vector>

class TDrawing;
class TStrings;

// The font file of a text font name: the upper-cased name, a few family names shortened.
String FontFileForFontName(const String& AFontName);

struct TExportLineType {
    String Name;
    String Description;
    std::vector<double> Elements; // dashes positive, gaps negative, drawing units
    double Length = 0;
};
// Line fonts 1 to 10 as line types "1" to "10"; fonts 1, 2, 9 and 10 keep one dash and gap.
std::vector<TExportLineType> ExportLineTypes();

// A new target drawing of the version with the registered application "Korvane".
std::unique_ptr<TACADDrawing> NewExportDrawing(TOpenDWGToolkit& Toolkit, int Version);
void AddExportLineTypes(TACADDrawing& Drawing);
// One style per font name; the first is the program's own font and keeps its bare name, the
// others get ".ttf".
void AddExportTextStyles(TACADDrawing& Drawing, const TStrings& TextFonts);

// The layers of a save mode: the project's layers 1 to the highest in use (modes 0, 2 and 5),
// one per non-empty page named by its number and visible for the current page only (mode 1),
// or the selected layer (modes 3 and 4). Modes 0, 1, 2 and 5 clear the export's current layer.
void AddExportLayers(TACADDrawing& Target, const TDrawing& Source, int Mode,
                     const String& SelectedLayer);

// The file of page Position (0-based) of PageCount pages saved one per file: the given name for
// one page, else the base name followed by the page number zero-padded to the width of the
// count.
String ExportPageFileName(const String& FileName, int Position, int PageCount);
// The name a page's own "Filename" value asks for, when it holds ".DWG" after its second
// character: its base name inside the folder of FileName, never a path of its own, with the
// extension of FileName.
std::optional<String> PageOwnFileName(const String& FileName, const String& Value);

class TDocPage;
// The extent a page takes in the spread: headers and texts included, visible objects only;
// nothing for a page without them.
std::optional<TLongRect> SpreadPageExtent(const TDocPage& Page);

// Places pages side by side, 20 in a row, 20 mm apart; rows stack upwards.
class TSpreadLayout {
public:
    const T3DLongPoint& Offset() const { return FOffset; }
    // Moves on past a page of the extent; a page without visible objects (no extent) leaves the
    // offset where it is.
    void Advance(const std::optional<TLongRect>& Extent);

private:
    T3DLongPoint FOffset;
    Integer FRowHeight = 0;
    int FColumns = 0;
};
