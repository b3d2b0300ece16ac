#pragma once

// What the object list window of a document window shows, without the window: the list kinds,
// the column lists of the settings, and the rows of each kind with the objects their cells carry
// (the second cell of a row carries its page; editable cells the text or list item an edit
// changes).

#include "foundation/Geometry.h"
#include "foundation/SharedTypes.h"
#include "platform/rtl/Classes.h"

#include <memory>
#include <vector>

class TConnection;
class TDocPage;
class TDrawing;
class TGdrLine;
class TGdrSymbol;
class TGdrText;
class TObjectRefID;

namespace objlist {

// The list kinds in the order of the object lister's views; a set is a 16-bit mask, bit n for
// value n, 0 meaning all.
enum TLastCmd {
    lc_None,
    lc_Symbols,
    lc_Signals,
    lc_WireNumbers,
    lc_Cables,
    lc_Terminals,
    lc_PLC,
    lc_PLCref,
    lc_Texts,
    lc_RefFrames,
    lc_Pages,
    lc_Lines
};

constexpr int KindBit(TLastCmd AKind)
{
    return 1 << int(AKind);
}

// Whether a notification for the kinds of AMask concerns a window showing AShown: kind 4 always
// does (it names its PLC lists itself), an empty mask means all kinds.
bool NotificationConcerns(int ANotifyKind, int AMask, TLastCmd AShown);

} // namespace objlist

// ---- list item objects: a cell value without an object of its own

class TListItemObj : public TObject {
public:
    virtual String DisplayText() const { return String(); }
    virtual bool EditAllowed() const { return false; }
    virtual TDocPage* Page() const { return nullptr; }
};

class TListItemObjEditable : public TListItemObj {
public:
    // The change object's text when it is a text object.
    String DisplayText() const override;
    bool EditAllowed() const override { return true; }
    // The object an edit changes; AForce gives a line its text set first.
    virtual TObject* GetChangeObject(bool AForce, TDrawing* ADrawing) const = 0;
};

class TListItemLineText : public TListItemObjEditable {
public:
    TListItemLineText(TDocPage* APage, Integer ATextType, TGdrLine* ALine);
    TGdrLine* Line() const { return FLine; }
    Integer TextType() const { return FTextType; }
    TDocPage* Page() const override { return FPage; }
    TObject* GetChangeObject(bool AForce, TDrawing* ADrawing) const override;

private:
    TGdrLine* FLine;
    TDocPage* FPage;
    Integer FTextType;
};

enum TMechElec {
    meMechanical,
    meElectrical
};

class TListItemSymbolMechElec : public TListItemObjEditable {
public:
    TListItemSymbolMechElec(TGdrSymbol* ASymbol, TMechElec AMechElec);
    TGdrSymbol* Symbol() const { return FSymbol; }
    TMechElec MechElec() const { return FMechElec; }
    TDocPage* Page() const override;
    TObject* GetChangeObject(bool, TDrawing*) const override;
    // The flag the cell shows: electrical, or mechanical.
    bool Flag() const;

private:
    TGdrSymbol* FSymbol;
    TMechElec FMechElec;
};

// Language texts 54 and 55 without hot-key marker, and back (ADefault for any other text).
String YesNoText(bool AFlag);
bool TextToYesNo(const String& AText, bool ADefault);

// ---- contents

struct TObjectListCell {
    String Text;
    TObject* Object = nullptr;
    // Set when the cell owns its object (a list item); Object then points at it.
    std::shared_ptr<TListItemObj> Item;
};
using TObjectListRow = std::vector<TObjectListCell>;

struct TObjectListColumn {
    String Caption;
    // The column sorts by the page time of the row's page.
    bool DateSort = false;
};

struct TObjectListContents {
    std::vector<TObjectListColumn> Columns;
    std::vector<TObjectListRow> Rows;
    // Columns of the database fill, -1 when not shown.
    int TypeCol = -1, ArtCol = -1, FuncCol = -1;
    // The PLC lists' counts.
    int Inputs = 0, Outputs = 0;
    // Set by the net displays; empty keeps the window's caption.
    String Caption;
    // The list is meant to be sorted by its first column.
    bool SortByName = false;
};

// What the lists read: the project, the symbols and texts of the selection area (when it holds
// any, only those are visited), the reference designation lock (nil for none) and the origin of
// the shown positions.
struct TObjectListSource {
    TDrawing* Drawing = nullptr;
    std::vector<TGdrSymbol*> AreaSymbols;
    std::vector<TGdrText*> AreaTexts;
    TObjectRefID* Lock = nullptr;
    T3DLongPoint Origin{0, 0, 0};
};

// ---- column lists: keys of the view submenu's items in display order

struct TColumnItem {
    const char* Name;
    String MenuCaption;
};
// The column items of a kind's view submenu in key order (terminals share the symbols').
std::vector<TColumnItem> ColumnItems(objlist::TLastCmd AKind);
// Keys always shown (their items checked and disabled).
int FixedKeyCount(objlist::TLastCmd AKind);
// The settings key of the kind's column list ("SymbolColLst", ...).
String ColumnListKey(objlist::TLastCmd AKind);
// Fixed keys first, then the stored keys in their order; the default when nothing is stored.
std::vector<int> ReadColumnList(objlist::TLastCmd AKind, const String& AStored);
String WriteColumnList(const std::vector<int>& AKeys);
// Checking a key puts it at position key (or at the end when the list is shorter); unchecking
// removes its first occurrence.
void ToggleColumnKey(std::vector<int>& AKeys, int AKey, bool AChecked);

// ---- builders

// Symbols (not terminals, or terminals), signals, wire numbers and cables; ASymbol restricts to
// its full name and makes the list unsorted.
TObjectListContents ListSymbolObjects(const TObjectListSource& ASource, objlist::TLastCmd AKind,
                                      const std::vector<int>& AKeys, bool AFiltered,
                                      const String& AName, TGdrSymbol* ASymbol);
bool SymbolQualifies(const TGdrSymbol* ASymbol, objlist::TLastCmd AKind);
// The cells of one symbol row; ARewrite gives the symbol-type column both types.
TObjectListRow SymbolRow(const TObjectListSource& ASource, TGdrSymbol* ASymbol,
                         objlist::TLastCmd AKind, const std::vector<int>& AKeys, bool ARewrite);
TObjectListContents ListSymbolNameCounts(const TObjectListSource& ASource, objlist::TLastCmd AKind);

TObjectListContents ListTexts(const TObjectListSource& ASource, const std::vector<int>& AKeys,
                              const String* AText);
TObjectListRow TextRow(const TObjectListSource& ASource, TGdrText* AText,
                       const std::vector<int>& AKeys);
TObjectListContents ListTextCounts(const TObjectListSource& ASource);

TObjectListContents ListPLCConnections(const TObjectListSource& ASource,
                                       const std::vector<int>& AKeys, bool ARef,
                                       TGdrSymbol* ASymbol);
TObjectListContents ListPages(const TObjectListSource& ASource, const std::vector<int>& AKeys);
TObjectListContents ListRefFrames(const TObjectListSource& ASource, const std::vector<int>& AKeys);
TObjectListContents ListLines(const TObjectListSource& ASource, const std::vector<int>& AKeys);

// The net of the net generator through AConnection on APage: the data net (the net at the point)
// or the net walked from the pin, which is then meant to be sorted by name.
TObjectListContents ListNetOfPoint(const TObjectListSource& ASource, bool ADataNet,
                                   TGdrSymbol* ASymbol, TDocPage* APage, TConnection* AConnection);

// The net of the point table through AConnection, with the options through terminals and
// through bus bars; no rows when no net holds it.
TObjectListContents ListNaiveNetOfConnection(const TObjectListSource& ASource, TGdrSymbol* ASymbol,
                                             TConnection* AConnection, bool AThroughTerminals,
                                             bool AThroughBusBars);

// Whether a row's data object (a page, a symbol or one of its pins, a free text, a line or a
// frame's first point) is still in the project; compares addresses only, so a freed object is
// never read.
bool RowObjectInProject(const TDrawing* ADrawing, const TObject* AObject);

// Both rows' symbols name one component (full names with sub-names in basic format, letter case
// ignored, and the same component by the symbols' own test).
bool SameComponentSymbols(const TObject* A, const TObject* B);
