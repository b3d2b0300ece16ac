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

class TDrawSymbolRowPage : public IRowPageDrawer {
public:
    // APageRef names a page of the generated project in the error log.
    TDrawSymbolRowPage(TKvn& AKvn, std::function<void(const String&)> AErrorLog,
                       std::function<String(int)> APageRef);
    // Test messages (a cable wire the program did not place), shown only under "/TEST".
    void SetTestBox(std::function<void(const String&)> AProc) { FTestBox = std::move(AProc); }
    // Told every page's title as it is set.
    void SetTitleNote(std::function<void(int, const String&)> AProc)
    {
        FTitleNote = std::move(AProc);
    }

    void DrawSymbolRowPage(int APageNumber, TCSymbolRowPage& APage,
                           const TCSymbolColumnsRec& ASymbols,
                           const TLineOptionsArray& ALineOptions, const TSymbolRowConfig& AConfig,
                           const TRect& APlaceRectWCS) override;
    void Finish() override;

    // The name texts of the run's symbols (over the bus), kept by the run's host: the
    // calculation's lookups serve the pages.
    void SetNameTexts(plan::TBusNameTexts* ANames) { FNames = ANames ? ANames : &FOwnNames; }

private:
    // The cable band's centre across the columns for the gap after AParams' column.
    static int32_t CableBandCentre(const TDrawColumnParams& AParams,
                                   const TSymbolRowConfig& AConfig);
    // The cable band's width for the gap after AParams' column.
    static int32_t CableBandWidth(const TDrawColumnParams& AParams,
                                  const TSymbolRowConfig& AConfig);
    // The texts of the page's symbols as a routine of the page's rounds: into the text columns
    // under AllowTextManipulation, then their visibility, a function text shown where it changes
    // down a column.
    plan::TRoundRoutine PageSymbolTexts(plan::TCallRounds& ARounds,
                                        const TCSymBoxListArray& AColumns,
                                        const TCSymbolColumnsRec& ASymbols,
                                        const TSymbolRowConfig& AConfig,
                                        const TSymbolRowPageLayout& ALayout);
    // Jumpers between the terminals of a terminal column, and over the page ends: the lines and
    // numbers sent; the numbers' texts placed.
    std::vector<plan::TCallRounds::TAnswerPtr>
    DrawJumpers(plan::TCallRounds& ARounds, int APage, const TDrawColumnParams& AParams,
                const std::vector<TPlacedSymbol>& APlaced, const TSymbolRowPageLayout& ALayout);

    TKvn& FKvn;
    std::function<void(const String&)> FErrorLog;
    std::function<void(int, const String&)> FTitleNote;
    std::function<String(int)> FPageRef;
    std::function<void(const String&)> FTestBox;
    bool FNoDraw;
    // Kept over the pages of a run: the generated project's drawing (the active project while the
    // plan is drawn) and its line collections.
    kvn::bus::TKvnBusObject FDrawing;
    // A page's last calls (its repaint) are answered with the next page's first wait.
    std::unique_ptr<plan::TCallRounds> FRounds;
    plan::TPageLineObjects FLineObjects;
    plan::TBusNameTexts FOwnNames;
    plan::TBusNameTexts* FNames = &FOwnNames;
};

} // namespace termplan
