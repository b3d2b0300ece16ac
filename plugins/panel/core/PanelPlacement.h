#pragma once

// The headless rules of the distribution tree and the panel rails: the description and width of
// a dropped module, names and handles of new items, writing modules, extras and blanks into
// places, the rail's drop target, automatic placement from a corner, and the free position of
// a panel picture on the layout page. The form's views call these and repaint.

#include "PanelModel.h"
#include "PanelSettings.h"

#include <QSet>

#include <functional>
#include <optional>

namespace panel {

// ---- Dropped modules --------------------------------------------------------------------------

// Width in places of a modules text (half modules, rounded up; either decimal separator); 0
// for a text that is no number.
int ModuleWidthInPlaces(const String& modules);

// The amps a module without a second module keeps: "6-10" -> "10"; "10-" stays.
String AmpsWithoutRange(const String& amps);

// The node text of a dropped module: function, maker, amps, description, EAN joined by "###";
// with a second module the fields of texts 54, 53 (the amps followed by "A") and 56.
struct TDroppedTexts {
    String Function, Manufacturer, Amps, Description, Ean;
    bool HasSecond = false;
    String SecondEan, SecondAmps, SecondType;
};
String DroppedDescription(const TDroppedTexts& t, const std::function<String(int)>& text);

// A module dropped on the tree, as the drop has read it.
struct TDroppedModule {
    String Description, Picture, Ean, PhasesSetup, Amps, CompType;
    int Width = 0;
    String SecondEan, SecondAmps, SecondType;
    String SymbolName, CalcCode, SecondCalcCode, FunctionText;
};
// Rewrites node's module in place (handle, picture name, added picture and children stay);
// places of the same width keep it with the new article, others are cleared and the module is
// unplaced.
void ReplaceWithDroppedModule(TPanelProject& project, int node, const TDroppedModule& m);
// The dropped module as the last child of parent, with this handle; returns its index.
int AddDroppedModule(TPanelProject& project, int parent, const TDroppedModule& m, int handle);

// ---- Names and handles ------------------------------------------------------------------------

// The first free name of the template ("?" is the number, 1 to 1000) with the variable
// component text in front; the name is added to Used. All taken: the name with 1000, Used kept.
String MakeUniqueName(QSet<String>& Used, String Template, const String& VariableComponent);

// The symbol names of the tree's modules (root left out) in tree order, then the extras'.
QStringList CollectSymbolNames(const TPanelProject& project);

// The prefix of the group list line ("function;;;;;prefix") for the function text, with a
// leading extras marker removed; empty when no line matches.
String RefIDForFunction(String Text, const String& DefineExtras, const QStringList& GroupRefIDs);

// Where a symbol name's template comes from. SymbolNameText gives the name text of a loaded
// symbol file, nullopt when it does not load; ArticleNameText the same for an article's own
// symbol or, failing that, its default module symbol.
struct TSymbolNaming {
    String VariableComponent;
    String DefineExtras;
    QStringList GroupRefIDs;
    String DefaultRefID;
    std::function<std::optional<String>(const String& symbolFile)> SymbolNameText;
    std::function<std::optional<String>(const String& article)> ArticleNameText;
};
// A new, unused symbol name for a module with this symbol file and component function; nodes
// and extras without a name reserve the name their symbol would give them, except the extra at
// SkipExtra (the one being named).
String MakeSymbolName(const TPanelProject& project, const String& SymbolFile,
                      const String& CompFunctionText, const TSymbolNaming& naming,
                      int SkipExtra = -1);

// A handle from 1 to 2147483644 that no tree item and no extra holds. draw gives numbers from
// 0 to 2147483643.
int NewItemHandle(const TPanelProject& project, const std::function<int()>& draw);

// ---- Places -----------------------------------------------------------------------------------

// Whether none of the Count places from FirstPlace is used; true for Count <= 0.
bool IsPlaceRunFree(const TMyPanel& panel, int Row, int Count, int FirstPlace);

// Writes a module of Count places from FirstPlace with the status of each place.
void WriteModulePlaces(TMyPanel& panel, int Row, int FirstPlace, int Count,
                       const TModulePlaces& module);

// Writes tree node Index (or the extra at list position Index) into its places and marks it
// placed.
void PlaceItemInRow(TPanelProject& project, int PanelIndex, int Row, bool IsExtra, int Index,
                    int Count, int FirstPlace);

// Moves the module whose first place is (FromRow, FromPlace) to (Row, FirstPlace); false when
// that is its own place (nothing changes).
bool MovePlacedModule(TMyPanel& panel, int FromRow, int FromPlace, int Row, int FirstPlace);

// Takes the module, extra or blank of this handle off the panel from Place on: the tree item
// goes back to the preview, the extra becomes unplaced. True when something was placed.
bool DeleteFromPanel(TPanelProject& project, TMyPanel& panel, int Row, int Place, int Handle);

// Where a module of Width places dragged over a rail goes. CursorX is the cursor within the
// rail, PlaceWidth the width of one place in pixels; places holding OwnHandle (a placed module
// being moved) count as free.
struct TRailTarget {
    bool Accepted = false;
    int FirstPlace = -1;
    // The marking line's left edge within the rail.
    int MarkerX = 0;
};
TRailTarget RailDropTarget(const std::vector<TModulePlaces>& row, int CursorX, int PlaceWidth,
                           int Width, int OwnHandle);

// Places every unplaced tree module, then every unplaced extra, into the panel from a corner:
// 1 top left, 2 top right, 3 bottom left, 4 bottom right. Stops at the first that does not
// fit. Returns how many were placed.
int AutoPlaceModules(TPanelProject& project, int PanelIndex, int Direction);
int AutoPlaceTopRightRow(const TMyPanel& panel);
int AutoPlaceBottomLeftRow(const TMyPanel& panel);

// ---- Blanks -----------------------------------------------------------------------------------

// The seven entries of the blank box: "½ Blank", "1 Blank", "2 Blanks" ... "6 Blanks".
QStringList BlankEntries(const std::function<String(int)>& text);
// Places of the blank of entry 0 (one place) to 6 (twelve places).
int BlankWidthOfEntry(int entry);
// The picture of a placed blank of this width, empty for a width without one.
String BlankPicture(const TConfigOption& options, int width);
// The picture the blank box shows and drags for its entry (1 for any other index).
String BlankEntryPicture(const TConfigOption& options, int entry);

// ---- Extras and favourites -----------------------------------------------------------------

// The picture of an extra whose own picture is missing, by its width in places.
String ExtraWidthPicture(const TConfigOption& options, int width);
// The drag width of an extra from its modules text (half modules, truncated); a text that is
// no number gives 0 and the message (329 field, 330 value) through report.
int ExtraDragWidth(const String& modules, const String& fieldName,
                   const std::function<String(int)>& text,
                   const std::function<void(const String&)>& report);
// The favourite "EAN, description" added at the end unless an entry has that EAN; true when
// added.
bool AddFavourite(QStringList& favourites, const String& ean, const String& description);
// Where an extras entry draws its picture (of this size) and its text, relative to the entry.
struct TExtraEntryLayout {
    int PictureWidth = 0, PictureHeight = 0;
    int PictureX = 0, PictureY = 2;
    int TextX = 0, TextY = 0;
};
TExtraEntryLayout ExtraEntryLayout(int pictureWidth, int pictureHeight, bool halfSize,
                                   int itemHeight, int fontSize);

// ---- Layout page ------------------------------------------------------------------------------

// The first position, from (10, 10) in steps of 10, where a picture of this size keeps
// MinDistance from every other picture and fits the box width. A picture wider than the box
// goes at x = 10 below every other picture. Found is false when the bounded search gave up
// (the position is the last one tried).
struct TFreePosition {
    int X = 10;
    int Y = 10;
    bool Found = true;
};
// The small drawing of a panel on the layout page: its size, one rectangle per rail (columns
// of rows side by side) and one per placed module, from the module's first place.
struct TLayoutModule {
    TScreenRect Rect; // Bottom - Top: the picture's height is the caller's; Top is for height 0
    String Picture;
    int Row = 0;
    int Place = 0;
};
struct TLayoutDrawing {
    int Width = 0;
    int Height = 0;
    std::vector<TScreenRect> Rails;
    std::vector<TLayoutModule> Modules;
};
TLayoutDrawing PanelLayoutDrawing(const TMyPanel& panel, const TConfigOption& options);
// The top of a module picture of this height on its rail in the drawing.
int LayoutPictureTop(const TLayoutModule& module, int pictureHeight, int railHeight);

TFreePosition GetFreePosition(const std::vector<TScreenRect>& others, int Width, int Height,
                              int BoxWidth, int MinDistance);

} // namespace panel
