#pragma once

// The preview items of one pane set bound to a draw grid: it owns them, paints the grid's cells,
// filters and hides items, bulk-inserts the cells of the database pick windows and reads and
// writes the pane lines of the pick-menu files.

#include "library/gui/PreviewItems.h"

#include <functional>
#include <memory>
#include <vector>

class TDrawGrid;
class TStrings;
class TStringList;
class TSymbols;

class TGridSymbols {
public:
    using TAddGridsymbolEvent = std::function<void(TGridSymbols& Sender, TDrawSymbol& Symbol)>;
    using TOnIsInFilter = std::function<void(TDrawSymbol& ASymbol, bool& IsInFilter)>;

    // Paints AGrid's cells from now on (AGrid may be nil for a list without a grid).
    explicit TGridSymbols(TDrawGrid* AGrid);
    ~TGridSymbols();
    TGridSymbols(const TGridSymbols&) = delete;
    TGridSymbols& operator=(const TGridSymbols&) = delete;

    int Count() const { return int(FItems.size()); }
    TDrawSymbol* Item(int AIndex) const;
    TDrawGrid* Grid() const { return FGrid; }
    TDrawControl* DCt() const { return FDCt.get(); }

    TDrawSymbol* AddSymbol(TGdrLibType* ALibType, const String& ALibName, const String& ACaption);
    // Pads the list with empty items up to AIndex first.
    TDrawSymbol* InsertSymbol(int AIndex, TGdrLibType* ALibType, const String& ACaption,
                              const String& ALibName);
    // The number of items removed: trailing empty panes go with the last item; 0 outside.
    int DisposeSymbol(int AIndex);
    // The fixed items (Fixed) or the items after them.
    void FreeSymbols(bool Fixed);
    void InsertLibTypes(const std::vector<TGdrLibType*>& LibTypes);

    // One cell per line of LibNames (suffixes taken off, or-index from the line's object).
    void InsertLibNames(const TStringList& LibNames, Integer GroupIndex, const TStrings* Articles,
                        bool MecTerminals, const String& AFunction, const String& AType,
                        const String& AArticle, const String& AName, TObjectRefID* ARefID,
                        Integer SubGroupIndex);
    void InsertLibNamesString(const String& LibNames, Integer GroupIndex, const String& AArticle,
                              const String& AName, TObjectRefID* ARefID);
    void InsertSubNames(const TStrings* ANames);
    // With PLCRefs the pins are named after the placed PLC references' functions.
    void InsertPinNames(const String& PinNames, const TSymbols* PLCRefs);

    // Pane lines (the pick-menu files' format).
    void InsertLibNameList(const TStrings& AList, bool Vertical, bool CheckFilter, bool WithTitle);
    void GetLibNameList(TStrings& AList, bool Fixed) const;

    TDrawSymbol* FindSymbol(const String& ALibName) const;
    void ClearLibType(const String& ALibName);
    bool IsPLCComponent();
    int FilteredCount();
    int GetFilteredIndex(int ACol, int ARow, int AColCount);
    bool IsVisible(int AIndex);
    bool AnyHidden() const;

    const String& Title() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }
    bool HighLightSelected() const { return FHighLightSelected; }
    void SetHighLightSelected(bool Value) { FHighLightSelected = Value; }
    bool CommonMenu() const { return FCommonMenu; }
    void SetCommonMenu(bool Value) { FCommonMenu = Value; }
    bool FilterActive() const { return FFilterActive; }
    void SetFilterActive(bool Value) { FFilterActive = Value; }
    bool ShowHidden() const { return FShowHidden; }
    void SetShowHidden(bool Value) { FShowHidden = Value; }
    TColor BackColor() const;
    void SetBackColor(TColor Value);
    Integer Margin() const { return FMargin; }
    void SetMargin(Integer Value) { FMargin = Value; }
    int FixedCount() const { return FFixedCount; }
    void SetFixedCount(int Value);
    int StartInsert() const { return FStartInsert; }
    bool AnyOrIndexes() const { return FAnyOrIndexes; }
    bool IsMecTerminals() const { return FIsMecTerminals; }
    bool AnySubnames() const { return FAnySubnames; }
    bool Gradient() const { return FGradient; }
    void SetGradient(bool Value) { FGradient = Value; }
    void SetOnAddSymbol(TAddGridsymbolEvent Value) { FOnAddSymbol = std::move(Value); }
    void SetOnIsInFilter(TOnIsInFilter Value) { FOnIsInFilter = std::move(Value); }

    // Paints one cell of the grid (bound to the grid by the constructor).
    void DrawCell(int ACol, int ARow, const TRect& ARect, bool ASelected);

private:
    TDrawSymbol* NewItem(TGdrLibType* ALibType, const String& ALibName, const String& ACaption);
    void WidenColumns();

    std::vector<std::unique_ptr<TDrawSymbol>> FItems;
    bool FHighLightSelected = false;
    bool FCommonMenu = false;
    std::unique_ptr<TDrawControl> FDCt;
    TDrawGrid* FGrid;
    String FTitle;
    Integer FMargin = 2;
    int FStartInsert = 0;
    bool FAnyOrIndexes = false;
    bool FIsMecTerminals = false;
    bool FAnySubnames = false;
    int FFixedCount = 0;
    bool FGradient = false;
    TAddGridsymbolEvent FOnAddSymbol;
    bool FFilterActive = false;
    bool FShowHidden = false;
    TOnIsInFilter FOnIsInFilter;
};

// A pane field as the pane lines can hold it: every ";" becomes "," (logged), since the lines
// have no quoting.
String PaneField(const String& AValue);
