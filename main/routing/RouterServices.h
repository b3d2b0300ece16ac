#pragma once

// What the router output needs of subsystems that come later: component database lookups, wire
// numbers from the net list and the spreadsheet writer. Each is a hook that its subsystem fills
// in its Register function; until then lookups answer empty, wire numbers are empty and lists
// cannot be saved.

#include "platform/rtl/Types.h"

#include <QList>
#include <QStringList>

#include <functional>

class IRouterOutputPage;

// The component database's lookup, as the router output uses it. Every member may be empty.
struct TRouterDatabase {
    // Presets the search values of the lookup dialog.
    std::function<void(const String& AArticle, const String& AType, const String& ASymbol)>
        SetDataBaseData;
    // Makes that article's record the current one.
    std::function<void(const String& AArticle)> SetDBArticleFound;
    // Shows the lookup dialog; true when the user chose a record.
    std::function<bool(int AMode)> GetdataBasedata;
    std::function<String()> GetArticleOrAltArticleVal;
    std::function<String()> GetDescriptionVal;
    std::function<String()> GetMecSymbolField;
    std::function<String(const String& AField)> GetDBFieldValue;
    std::function<bool(const String& AField)> IsDataBaseField;
    std::function<QStringList()> GetDataBaseFieldNames;
};
void SetRouterDatabase(TRouterDatabase ADatabase);
bool HasRouterDatabase();
const TRouterDatabase& RouterDatabase();

// Makes the wire-number lookup of a project: the wire number of a link by its combined index in
// the project's net list (built once, when the router output opens).
using TWireNumberLookup = std::function<String(Integer ACombinedIndex)>;
using TWireNumberLookupFactory = std::function<TWireNumberLookup(IRouterOutputPage& APage)>;
void SetWireNumberLookupFactory(TWireNumberLookupFactory AFactory);
bool HasWireNumberLookupFactory();
TWireNumberLookup MakeWireNumberLookup(IRouterOutputPage& APage);

// Writes a table of texts as a spreadsheet file (every cell as text) and opens it when AVisible.
using TGridWriter = std::function<void(const String& AFileName, const QList<QStringList>& ARows,
                                       bool AVisible, const String& ASheetName)>;
void SetGridWriter(TGridWriter AWriter);
bool HasGridWriter();
const TGridWriter& GridWriter();
