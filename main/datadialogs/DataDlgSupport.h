#pragma once

// Small routines of the data dialog that other windows use too: whether a pin may carry the
// always-show-dots option, the component-database look-up positioned on an article, type or
// symbol, the column fitting of a grid, the value-list files of data fields and the wire-colour
// codes, and the pure text steps of the name boxes and grids.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>
#include <vector>

class QTableWidget;
class TGdrSymbol;

// True when InDesignSymbol, the program type is 2 or 3 and the I/O status is 0.
bool AlwaysDotsAvailable(bool InDesignSymbol, Byte IOStatus);

// The component database's look-up as the data dialog uses it; filled by the database access
// subsystem. Every member may be empty: the look-up then finds and shows nothing.
struct TDataDlgDatabase {
    std::function<void(const String& AArticle, const String& AType, const String& ASymbol)>
        SetDataBaseData;
    std::function<void(const String& AArticle)> SetDBArticleFound;
    std::function<int(const String& AType, bool AInteractive)> FindDBTypeEx;
    std::function<int(const String& ASymbol)> FindDBSymbols;
    std::function<bool(bool AShow)> GetdataBasedata;
    // Whether a database field is mapped to the field kind (TDataBaseSetupFieldTypes).
    std::function<bool(int AFieldKind)> ISDBFieldAssigned;
};
void SetDataDlgDatabase(TDataDlgDatabase ADatabase);
const TDataDlgDatabase& DataDlgDatabase();

// Presets the look-up with the three texts, positions it on the article, else searches the type,
// else the symbol (the first that is not blank), then shows it; true when a record was chosen.
bool ShowArticleInDatabase(const String& Article, const String& TypeText, const String& Symbol);
// The same with the symbol's article, type and library name (without folder and extension).
bool ShowSymbolInDatabase(const TGdrSymbol* S);

// Widens or narrows grid columns by an equal share of the free client width (less one pixel
// each, never below MinWidth). Mode 1: Columns are kept and all others resized; any other
// mode: Columns are resized, all columns when the list is empty, too long or holds an index
// outside the grid.
void FitGridColumnsToWidth(QTableWidget* Grid, Byte Mode, const std::vector<int>& Columns,
                           int MinWidth);
// The share itself: 0 when ACount <= 0, else AFree div ACount - 1 (truncating toward zero).
int ExtraPerColumn(int AFree, int ACount);

// A value-list file ("<field>.SDD", ".LDD", "NameList.SDD", "ConductorColor.ini"): the user's
// settings folder first, then the program folder, each without regard to case. Empty when
// neither holds it.
String FindDataDlgFile(const String& AFileName);
// The value-list file of a data field: its name made file-safe with the extension.
String ValueListFileName(const String& AFieldName, const String& AExtension);
// Reads the lines of a value-list file: a byte-order mark gives UTF-8 or UTF-16, else the ANSI
// code page with the old stroke-font characters replaced. False with AError naming the file
// when it cannot be read.
bool LoadValueList(const String& AFile, QStringList& ALines, String& AError);
// Edits the value list of a data field (AExtension ".SDD", ".LDD", ".PRD" or ".PGD") in the
// list-order editor: the file found as above, else a new one in the user's folder; the name
// "Title" stands for the title list (language text 176). The list is kept as UTF-16; a file
// that cannot be written is shown read-only, and a list left empty deletes its file.
void EditDataListFile(const String& AFieldName, const String& AExtension);
// The wire colours of cable pins: the lines of "ConductorColor.ini" when it exists and loads,
// else the 13 built-in codes.
QStringList ConductorColorCodes();
QStringList BuiltInConductorColors();

// A file date stamp as the user's short date and time; empty for a stamp that names no date.
String FileDateText(Integer AFileDate);

// Line breaks become "^", other control characters a blank.
String CleanEditText(const String& S);
// The mask with ASl characters at the first occurrence of APattern replaced by S; the mask
// unchanged when the pattern is absent.
String DoMaskString(const String& APattern, const String& AMask, const String& S, int ASl);
// The pin-row step (1 up, 2 down, 3 next free). AIsUsed tells whether a row text is taken
// (next free only); AMaskHasHash: the pin-row mask holds "#".
String StepPinRowText(const String& AText, int AMode, int AMaxLength, bool AMaskHasHash,
                      const std::function<bool(const String&)>& AIsUsed);
// A value-list entry split at "++" over the cells from ARow down (ARowCount rows): the parts in
// order, the part after the last "++" only when it is not blank; cut at the last row.
std::vector<String> SplitFieldBoxValue(const String& AText, int ARow, int ARowCount);
// "+", "-", "?" or nothing for the naming mode; other modes give AOld.
String GlobalNameModeText(TGetNameMode AMode, const String& AOld);
