#pragma once

// The component-function list: every module of the tree and every extra with its symbol name
// and function text. Missing names come from the module database and the open project's
// symbols, missing texts from the database; the rows the form's grid shows, the checks of an
// edited cell and the write-back into the items.

#include "PanelModel.h"
#include "PanelSettings.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace panel {

// What the list asks of the module database and the program.
struct TCompFuncSources {
    // The article's value of a field, def when the article is not found.
    std::function<String(const String& article, TFieldRole role, const String& def)> Field;
    // A database text through the translation list.
    std::function<String(const String& text)> Translate;
    // The name text of a symbol file of the open project; nullopt when it does not load.
    std::function<std::optional<String>(const String& symbolFile)> SymbolNameText;
    String SymbolFolder;
    // "function;;;;;prefix" lines of the group tables.
    QStringList GroupRefIDs;
};

// One row of the grid: name, function and the item's handle as decimal text.
struct TCompFuncGridRow {
    String Name;
    String Function;
    String Handle;
    bool operator==(const TCompFuncGridRow&) const = default;
};

enum TCompFuncMode {
    cfm_Names = 0,
    cfm_Functions = 1,
    cfm_Both = 2
};

struct TCompFuncFill {
    // Tree modules (root left out) in tree order, then the extras; empty when the project has
    // at most one item, and the grid then shows two empty rows, disabled.
    std::vector<TCompFuncGridRow> Rows;
    bool Enabled = false;
    // A name or a text was generated (or cleared by a reset).
    bool Modified = false;
};

// Fills the list, generating the names (mode 0 or 2) and texts (mode 1 or 2) the items lack and
// writing them into the items; with reset those are cleared first in every item.
TCompFuncFill UpdateCompFuncList(TPanelProject& project, int mode, bool reset,
                                 const TConfigOption& options, const TCompFuncSources& sources);

// The module's component-function text of the database (default "-1"), translated.
String GetCompFuncText(const String& article, const TCompFuncSources& sources);

// Why an edit is refused: 0 accepted, 2004 an empty value, 2005 a name column holding one name
// twice. names is column 0 with the edit in place (row 0 the first item).
int CompFuncCellRefusal(const QStringList& names, const String& value);

// Writes an edited value into the module or extra whose handle is handleText: column 0 the
// name, any other column the function text. False when no item has the handle.
bool StoreCompFuncCell(TPanelProject& project, const String& handleText, const String& value,
                       int column);

} // namespace panel
