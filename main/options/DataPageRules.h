#pragma once

// The rules of the project data, page data and page setup pages that need no window: how a
// chosen value spreads over grid cells, how imported rows merge into a grid, the logo row of an
// export, the page-function list and the paper-size names.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <QList>
#include <QStringList>

// The cell column from ARow on takes AText; "++" splits it over the rows below, a blank part
// after the last "++" is dropped, and nothing goes past the last row. False when AText equals
// the current cell.
bool ApplyFieldText(QStringList& AColumn, int ARow, const String& AText);

// The first cell of the row that carries the logo file names in a data export.
extern const String LogoSectionName;
// The first logo's file name, "*", the second's ("*" alone without logos).
String LogoFileNamesText(const String& ALogo1, const String& ALogo2);
// Split at the first "*": without one all of it names the first logo.
void SplitLogoFileNames(const String& AText, String& ALogo1, String& ALogo2);

// Rows of a data file merged into the names and values of a grid: a name found in any case takes
// a value that differs in more than case, an unknown name is appended as read. The logo rows (from
// the first whose first cell is the logo section) are not merged; the first one's value is
// returned in ALogos (empty when none). True when the grid changed.
bool MergeDataRows(QStringList& ANames, QStringList& AValues, const QList<QStringList>& ARows,
                   String* ALogos);
// The rows the import preview shows: first cell not empty, up to the logo section.
QList<QStringList> PreviewDataRows(const QList<QStringList>& ARows);

// The page functions the page-setup list offers, in order (14, without pf_Power and pf_Net).
const QList<TPageFunction>& PageFunctionChoices();
// A function's position in that list (-1 past the end); the function at a position.
int PageFunctionBoxIndex(int AFunction);
TPageFunction PageFunctionAtBoxIndex(int AIndex);

// The angle an isometric (2) or semi-isometric (3) page shows for its stored tenths of a degree.
int ShownIsoAngle(TDocPageType APageType, int AStoredAngle);

// The bend-size item (0..5) for a bend length in 1/1000 mm.
int BranchSizeIndex(Integer ABend);

// Paper-size names: "<size>|<norm>", a size ending in "v" is turned; a user size is "U1|" and
// six numbers.
String SizeNamePart(const String& AName);
String NormNamePart(const String& AName);
bool IsUserSizeName(const String& AName);
bool SizeNameIsVertical(const String& AName);
// The "v" marker put in front of the "|" or taken away.
String SetSizeNameVertical(const String& AName, bool AVertical);
String UserSizeName(Integer AWidth, Integer AHeight, Integer ALeft, Integer ABottom, Integer ARight,
                    Integer ATop);
// A typed page width or height is taken above 9999 and up to 10000000 (about 10 mm to 10 m).
bool AcceptablePageLength(Integer AValue);
// AText added to the recent sizes when missing; past 16 entries the last goes first.
void AddRecentPageLength(QStringList& AList, const String& AText);
