#pragma once
// The page drawer of a terminal plan: a symbol row page drawn into the generated project in runs
// of calls per column and gap: the special forms' names, the page title, the symbols moved onto
// their boxes, the lines routed and drawn, joins and one repaint.

#include "tools/plans/terminal/PageSetup.h"
#include "tools/plans/terminal/TerminalCalc.h"

#include "tools/plans/core/PlanSymbolTexts.h"

#include <map>

class TKvn;

namespace termplan {

// The first terminal's name of the page's terminal column; empty without terminals.
String TerminalPageTitle(const TCSymBoxListArray& AColumns);

// A placed cable symbol's text visibility and its shown texts stacked leftwards of APos, turned
// (ATurned: the symbol was turned by 900 after it was placed at APos).
std::vector<plan::TPlanCallSpec> CableSymbolTextCalls(int32_t AHandle, const TPoint& APos,
                                                      const plan::TSymbolTextsVisible& AVisible,
                                                      bool ATurned);
// The designation most of the page's terminals share, aspect by aspect.
TRefDes PageRefDes(const TCSymBoxListArray& AColumns, const TCSymbolColumnsRec& ASymbols);
// Every placed symbol of the page with its special form and whether its function text differs
// from the one above it in its column.
std::vector<plan::TRefDesOptionsItem> PageRefDesOptions(const TCSymBoxListArray& AColumns,
                                                        const TCSymbolColumnsRec& ASymbols);

// A symbol placed on the page: its insertion point and its box relative to it.
struct TPlacedSymbol {
    bool Present = false;
    TPoint Q;
    TRect Box;
};

// A page's calls in the order they are made: a call whose answer is not needed is sent without
// waiting; one that needs its answer waits once for it and for everything sent before it. The
// program runs them in order, so a call never overtakes the ones it depends on.
class TPageRuns {
public:
    explicit TPageRuns(TKvn& AKvn) : FKvn(AKvn) {}
    // Sent without waiting. A failed call raises at the next wait, unless AFailed is given: then
    // it is told the call's index in ACalls and the error, and the others go on.
    void Send(const std::vector<plan::TPlanCallSpec>& ACalls,
              std::function<void(std::size_t, const String&)> AFailed = {});
    // Sent, then every answer read: the out-values of these calls in order.
    std::vector<QVariantList> Ask(const std::vector<plan::TPlanCallSpec>& ACalls);
    // Every answer read.
    void Flush();
    // Forgets the calls sent (those of a page that raised).
    void Clear();

private:
    std::vector<QVariantList> Collect(std::size_t AFirst);

    TKvn& FKvn;
    plan::TDeferredHostCalls FSent;
    // Per call sent, who is told of its failure (none: the run raises).
    std::vector<std::function<void(const String&)>> FFailed;
};

class TDrawSymbolRowPage : public IRowPageDrawer {
public:
    // APageRef names a page of the generated project in the error log.
    TDrawSymbolRowPage(TKvn& AKvn, std::function<void(const String&)> AErrorLog,
                       std::function<String(int)> APageRef);
    // Test messages (a cable wire the program did not place), shown only under "/TEST".
    void SetTestBox(std::function<void(const String&)> AProc) { FTestBox = std::move(AProc); }

    void DrawSymbolRowPage(int APageNumber, TCSymbolRowPage& APage,
                           const TCSymbolColumnsRec& ASymbols,
                           const TLineOptionsArray& ALineOptions, const TSymbolRowConfig& AConfig,
                           const TRect& APlaceRectWCS) override;

private:
    // The cable band's centre across the columns for the gap after AParams' column.
    static int32_t CableBandCentre(const TDrawColumnParams& AParams,
                                   const TSymbolRowConfig& AConfig);
    // The cable band's width for the gap after AParams' column.
    static int32_t CableBandWidth(const TDrawColumnParams& AParams,
                                  const TSymbolRowConfig& AConfig);
    // Each cable's symbol on its first line and one wire per line, in runs.
    // Returns the cable symbols placed, by cable index.
    std::map<int, int32_t> PlaceCableSymbols(int APage, const TDrawColumnParams& AParams,
                                             const std::vector<TPoint>& ARef, int32_t ABandWidth,
                                             int32_t ACentre, const TSymbolRowConfig& AConfig,
                                             const TSymbolRowPageLayout& ALayout);
    // The screen line of every screen line of the gap whose cable got a symbol.
    void DrawCableScreens(int APage, const TDrawColumnParams& AParams,
                          const std::vector<TPoint>& ARef, const std::map<int, int32_t>& ACables,
                          const TSymbolRowPageLayout& ALayout);
    // A wire-number symbol at the band centre of every line that has one, in two runs.
    void PlaceWireNoSymbols(int APage, const TDrawColumnParams& AParams,
                            const std::vector<TPoint>& ARef, int32_t ACentre,
                            const TSymbolRowPageLayout& ALayout);
    // The texts of the page's symbols: into the text columns under AllowTextManipulation, then
    // their visibility, a function text shown where it changes down a column.
    void SetPageSymbolTexts(const TCSymBoxListArray& AColumns, const TCSymbolColumnsRec& ASymbols,
                            const TSymbolRowConfig& AConfig, const TSymbolRowPageLayout& ALayout);
    // Jumpers between the terminals of a terminal column, and over the page ends.
    void DrawJumpers(int APage, const TDrawColumnParams& AParams,
                     const std::vector<TPlacedSymbol>& APlaced,
                     const TSymbolRowPageLayout& ALayout);

    TKvn& FKvn;
    std::function<void(const String&)> FErrorLog;
    std::function<String(int)> FPageRef;
    std::function<void(const String&)> FTestBox;
    bool FNoDraw;
    TPageRuns FRuns;
};

} // namespace termplan
