/*
 * Fills the tables of a new target drawing and works out where pages go, both as files and as
 * positions within one drawing. The export driver creates the drawing first, then adds text
 * styles, layers and line types, before page content is written. Layers depend on the save mode:
 * one chosen layer, one per page, or the project's own. For mode 5 the driver feeds each page's
 * extent to TSpreadLayout and takes the next page's offset from it.
 */
#include "dwg/ExportTables.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "dwg/ExchangeHelpers.h"

#include "files/FileUtils.h"
#include "foundation/FileNames.h"
#include "model/LineFont.h"
#include "platform/rtl/Classes.h"

#include <QFileInfo>

#include <cmath>
#include <limits>

// The whole name must match, ignoring case. Others come back in upper case, so "Arial" gives
// "ARIAL". No extension is added here; AddExportTextStyles does that.
String FontFileForFontName(const String& AFontName)
{
    static const std::pair<const char*, const char*> Map[] = {{"ARIAL NARROW", "ARIALN"},
                                                              {"BOOK ANTIQUA", "BKANT"},
                                                              {"BOOKMAN OLD STYLE", "BOOKOS"},
                                                              {"COURIER NEW", "COUR"},
                                                              {"GARAMOND", "GARA"},
                                                              {"LUCIDA CONSOLE", "LUCON"},
                                                              {"LUCIDA SANS UNICODE", "L_10646"},
                                                              {"TIMES NEW ROMAN", "TIMES"},
                                                              {"TREBUCHET MS", "TREBUC"},
                                                              {"CENTURY GOTHIC", "GOTHIC"},
                                                              {"CENTURY SCHOOLBOOK", "CENSCBK"},
                                                              {"COMIC SANS MS", "COMIC"},
                                                              {"ALBERTUS MEDIUM", "ARIAL"}};
    const String Upper = AFontName.toUpper();
    for (const auto& [Name, File] : Map)
        if (Upper == QLatin1String(Name))
            return QString::fromLatin1(File);
    return Upper;
}

std::vector<TExportLineType> ExportLineTypes()
{
    static const char* const Names[] = {"Solid",       "Dash",           "Dot",
                                        "DashDot",     "DashDotDot",     "DashDotDotDot",
                                        "DashDashDot", "DashDashDotDot", "DashDashDotDotDot",
                                        "FinDot",      "DualColor"};
    std::vector<TExportLineType> Out;
    // Starts at 1, so "Solid" at index 0 of Names gets no line type. The table name is the font
    // number as text, "1" to "10".
    for (int Font = 1; Font <= 10; ++Font) {
        const TLineFontRow& Row = LineFontRow(Font);
        std::vector<int> Pos(Row.Bounds.begin(), Row.Bounds.begin() + Row.Count);
        // The period closes the last interval; without it the final gap of the pattern would be
        // missing.
        Pos.push_back(Row.Period);
        TExportLineType T;
        T.Name = QString::number(Font);
        T.Description = QString::fromLatin1(Names[Font]);
        for (std::size_t K = 0; K + 1 < Pos.size() && K < 10; ++K) {
            // Each interval is halved, and the sign alternates between dash (positive) and gap
            // (negative). Bounds 0 and 6 with a period of 8 would give 3 and -1, with a length of
            // 4.
            const double E = (Pos[K + 1] - Pos[K]) / 2.0;
            T.Elements.push_back(K % 2 == 0 ? E : -E);
        }
        T.Length = Row.Period / 2.0;
        // These fonts keep one dash and one gap, so the length is summed again from those two to
        // agree with the elements.
        if (Font == 1 || Font == 2 || Font == 9 || Font == 10) {
            T.Elements.resize(2);
            T.Length = std::abs(T.Elements[0]) + std::abs(T.Elements[1]);
        }
        Out.push_back(std::move(T));
    }
    return Out;
}

std::unique_ptr<TACADDrawing> NewExportDrawing(TOpenDWGToolkit& Toolkit, int Version)
{
    Toolkit.ResetError();
    auto D = Toolkit.NewDrawing(Version);
    // In DXF, extended data must refer to an application name listed in this table.
    D->RegAppList()->Add(QStringLiteral("Korvane"));
    return D;
}

void AddExportLineTypes(TACADDrawing& Drawing)
{
    for (const TExportLineType& T : ExportLineTypes())
        Drawing.LineTypeList()->AddLineType(T.Name, T.Description, int(T.Elements.size()), T.Length,
                                            T.Elements);
}

void AddExportTextStyles(TACADDrawing& Drawing, const TStrings& TextFonts)
{
    for (int I = 0; I < TextFonts.Count(); ++I) {
        const String Name = TextFonts.Strings(I);
        String File = FontFileForFontName(Name);
        // The first font keeps the bare name; later ones get the extension, so "Times New Roman"
        // in second place gives "TIMES.ttf".
        if (I > 0)
            File += QStringLiteral(".ttf");
        Drawing.ShapefileList()->AddTextStyle(Name, File);
    }
}

void AddExportLayers(TACADDrawing& Target, const TDrawing& Source, int Mode,
                     const String& SelectedLayer)
{
    TLayerList* Layers = Target.LayerList();
    if (Mode == 3 || Mode == 4) {
        Layers->AddLayer(SelectedLayer, true, true);
        return;
    }
    if (Mode == 1) {
        const TDocPages* Pages = Source.Pages();
        // PageIndex counts from 1. Without a current page this is -1 and matches no page below.
        const int Current = Source.PageIndex() - 1;
        for (int I = 0; Pages && I < Pages->Count(); ++I) {
            const TDocPage* P = Pages->Page(I);
            // Two pages of one number share their layer rather than make a name twice.
            if (P && !P->Empty())
                Layers->AddLayer(P->PageNumber(), I == Current, true);
        }
    } else {
        const TLaysModesArray& Modes = Source.LayControl.LaysModes;
        // Finds the last layer in use. Every named layer up to it goes into the table, used or
        // not: with 2 and 5 in use, 1 to 5 are considered. With none in use, layer 1 still is.
        int Highest = 1;
        for (int L = 1; L < 256; ++L)
            if (Modes[std::size_t(L)] & 0x80)
                Highest = L;
        const TStringList* Names = Source.LayNames();
        for (int L = 1; L <= Highest; ++L) {
            const String Name = Names && L < Names->Count() ? Names->Strings(L) : String();
            // A layer without a name cannot go into the table.
            if (!Name.trimmed().isEmpty())
                Layers->AddLayer(Name, LayerModeActive(Modes[std::size_t(L)]), true);
        }
    }
    // In mode 0 one run builds a target per page, so a handle kept from the previous target must
    // not carry over to this one.
    ExportState().CurrentLayerHandle.clear();
}

String ExportPageFileName(const String& FileName, int Position, int PageCount)
{
    if (PageCount <= 1)
        return FileName;
    // Padding to the digits of the page count keeps the files in page order when sorted by name:
    // plan.dxf at position 4 of 12 pages becomes plan05.dxf.
    const int Width = DecimalDigitCount(PageCount);
    return GetFileNamePart(4, FileName) + GetFileNamePart(0, FileName) +
           QStringLiteral("%1").arg(Position + 1, Width, 10, QLatin1Char('0')) +
           GetFileNamePart(1, FileName);
}

std::optional<String> PageOwnFileName(const String& FileName, const String& Value)
{
    // Requires ".DWG", in any case, with at least two characters before it: "A1.dwg" is accepted,
    // "A.dwg" is not. On an empty result the driver keeps the numbered name.
    if (Value.trimmed().isEmpty() || Value.toUpper().indexOf(QStringLiteral(".DWG")) + 1 <= 2)
        return std::nullopt;
    // A value such as "..\x.dwg" or "C:\x.dwg" must not lead the file out of the chosen folder.
    const String Base = GetFileNamePart(2, Value);
    if (Base.isEmpty() || Base == QStringLiteral("..") || Base == QStringLiteral("."))
        return std::nullopt;
    // Only DXF is written: the file takes the extension of the name given.
    return GetFileNamePart(4, FileName) + GetFileNamePart(0, Base) + GetFileNamePart(1, FileName);
}

std::optional<TLongRect> SpreadPageExtent(const TDocPage& Page)
{
    TLongRect R;
    if (!Page.PageLongRect(R, true, true, false, false))
        return std::nullopt;
    return R;
}

// Called with the page just placed, to move the offset for the one after it. A page without an
// extent takes no room and no column.
void TSpreadLayout::Advance(const std::optional<TLongRect>& Extent)
{
    if (!Extent)
        return;
    FOffset.X += Extent->Right + 20000;
    // Holds the tallest page of the row with its gap included: a Top of 30000 stores 50000.
    if (FRowHeight < Extent->Top)
        FRowHeight = Extent->Top + 20000;
    // Counting from 0, nineteen calls fill the columns and the twentieth starts a new row, so a
    // row holds twenty pages.
    if (FColumns < 19) {
        ++FColumns;
    } else {
        // The row height must be added before it is reset for the new row.
        FOffset.Y += FRowHeight;
        FOffset.X = 0;
        FColumns = 0;
        FRowHeight = 0;
    }
}
