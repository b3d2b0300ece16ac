#pragma once

// The rules of the generated list, dissipation, CE label and single-line pages that need no
// program: where rows and labels go, how many pages they take, how texts are fitted, and the
// lists handed to the single-line library.

#include "PanelGeneration.h"
#include "PanelModel.h"

#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace panel {

// The page's drawing area the program gives, inside the page's frame: the area runs to the
// sheet's edges where no title block bounds it, and the frame's margins are the paper norm's
// (at most 25 mm), which the program does not hand out.
TPageBox InsideFrame(const TPageBox& area);
// Of two pages the one that needs less (pages of a list, a reduction), else the smaller sheet:
// 0 the first, 1 the second, -1 for two alike.
int LesserPage(int needFirst, int needSecond, const TPageBox& first, const TPageBox& second);

// ---- Component-function list
// ---------------------------------------------------------------------

// Each value times n of the page's scale 1:n, n rounded to the nearest integer (a 1:10 page
// stored as 0.1 in single precision would truncate to 9); a scale of 0 leaves the box.
TPageBox MultiplyByInverseScale(const TPageBox& box, double scale);

// The places of one list page.
struct TCompFuncListLayout {
    int NameX = 0;
    int FuncX = 0;
    int TitleY = 0;
    int HeaderY = 0;
    int FirstRowY = 0;
    // Rows below the header while Y stays at or above Bottom + 2 distances; 0 when none fits.
    int RowsPerPage = 0;
};
TCompFuncListLayout CompFuncListLayout(const TPageBox& box, const TConfigOption& options);
// Pages for rows rows, at least one; 0 when a page holds no row.
int CompFuncListPages(int rows, int rowsPerPage);
// Which of two ground-plane pages the list of rows rows is copied from (0 the first, 1 the
// second): the one that takes it on fewer pages, the smaller of two that take it on as many (a
// short list was a small block in a corner of the larger sheet), of two alike the second unless
// the first is taller.
int CompFuncListSource(int rows, const TPageBox& first, const TPageBox& second,
                       const TConfigOption& options);

// One name and function row of the list.
struct TCompFuncRow {
    String Name;
    String Function;
};
// Every tree node but the root, then every extra.
std::vector<TCompFuncRow> CompFuncListRows(const TPanelProject& project);

// Shortens text until its right edge (measured by rightEdge) lies at limit or before: each round
// one more character of the original goes and "..." stands at the end; a text of fewer than five
// characters is never shortened.
String FitTextToLimit(const String& text, int limit,
                      const std::function<int(const String&)>& rightEdge);

// ---- Power-dissipation page ------------------------------------------------------------------

// A width of 0 means two thirds of the height.
int DissipationFontWidth(int fontWidth, int fontHeight);
// The characters to cut from a column for an overflow of d.
int DissipationCut(int overflow, int fontWidth);
// Every text cut to the longest one's length less cut, with "." behind.
void CutColumnTexts(QStringList& texts, int cut);
// Table rows per page: the header row r = 0 included, the rows stand at -38000 + YD - r * YD
// below the page's top; the first that passes the bottom margin gives r - 3 (0 or less: a page
// holds no row). rowCount when every row fits.
int DissipationRowsPerPage(int rowCount, int top, int bottom, int yDistance);
// The first table row (from 1) of every page that receives rows: a page takes rowsPerPage rows,
// the last all that remain when at most rowsPerPage + 1 do. rowsPerPage 0: one page.
std::vector<int> DissipationPageStarts(int tableRows, int rowsPerPage);
// The rules of a page with k rows: y of rule i and whether it is thick.
struct TDissipationRule {
    int Y = 0;
    bool Thick = false;
};
std::vector<TDissipationRule> DissipationRules(int k, int yDistance, bool lastPage);

// ---- CE labels -------------------------------------------------------------------------------

int CELabelsPerPage(const TPageBox& box, int snap, int w, int h);
// Extra label pages for n labels at k a page; k 0 (a label larger than the page) counts as 1.
int CELabelExtraPages(int n, int k);
// The label sheet's eight places, false for a sheet without a table (positions untouched).
bool CELabelSheetPositions(int sheet, std::array<TPoint3D, 8>& positions);
// The label's position centred in the box, snapped; area is its rectangle (Left, Top, Right,
// Bottom with Y up: Top above Bottom).
TPoint3D CentreCELabelPosition(const TDrawRect& area, const TPoint3D& position, const TPageBox& box,
                               int snap);
// The places of two, three or four labels around the centred P0, in label order; snapped.
std::vector<TPoint3D> SmallCELabelPositions(int n, const TPoint3D& p0, int w, int h, int snap);
// The grid positions the free-spot search tries, in order (rows from the top, left to right).
std::vector<TPoint3D> CELabelGridPositions(const TDrawRect& area, const TPoint3D& position,
                                           const TPageBox& box, int w, int h, int snap);

// ---- Single-line lists -------------------------------------------------------------------------

inline const String SLDNameSeparator = QStringLiteral("!$#!$");
inline const String SLDRequiredVersion = QStringLiteral("V17.0.0.0");
// Versions compared by their dotted components (a "V" dropped, missing components 0); a text
// with a component that is no number, or "0", fails.
bool SLDVersionPasses(const String& version, const String& required = SLDRequiredVersion);
// ",L1,L2,L3,N" from the phases after the first "**", the leading comma dropped.
String PhaseSetupToList(const String& phasesSetup, const String& l, const String& n);
// Entries joined by ","; one holding a comma, blank, double quote or control character quoted.
String SLDCommaText(const QStringList& entries);
// "parent:child" for every node with children and each of its children, in tree order.
QStringList SLDConnectionList(const TModuleTree& tree);
// The name sent for a symbol: with panel names as designations every separator goes; without,
// a name holding one keeps the text from the second character behind it.
String SLDSymbolNameForList(const String& name, bool panelNamesAsDesignation);
// The diagram symbol: FSLD before "§" (or the dummy when it cannot be loaded) and the "§" part.
String SLDSymbolField(const String& fsld, bool loadable, const String& dummy);
// The part of FSLD that names the symbol file.
String SLDSymbolFile(const String& fsld);

} // namespace panel
