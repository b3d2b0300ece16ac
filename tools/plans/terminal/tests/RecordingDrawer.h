/*
 * Copies the symbol handles, box IDs and line counts out of each page as DrawSymbolRowPage
 * receives it, so a test can check them once the page loop has ended. Plain values are stored and
 * not pointers, so a record stays readable after its page is gone.
 */
#pragma once
// A page drawer that keeps what the page loop handed it.

#include "tools/plans/terminal/TerminalCalc.h"

#include <vector>

namespace termplan::testing {

// Records what the page loop hands on.
struct TRecordingDrawer : IRowPageDrawer {
    struct TPageSeen {
        int Number = 0;
        std::vector<std::vector<int32_t>> Handles;
        std::vector<std::vector<String>> Boxes;
        std::vector<int> Lines;
    };
    std::vector<TPageSeen> Pages;
    void DrawSymbolRowPage(int APageNumber, TCSymbolRowPage& APage,
                           const TCSymbolColumnsRec& ASymbols, const TLineOptionsArray&,
                           const TSymbolRowConfig&, const TRect&) override
    {
        TPageSeen Seen;
        Seen.Number = APageNumber;
        // Handles come from the symbol lists and Boxes below from the page itself. Both are
        // indexed by column first, but nothing here checks that their entries pair up.
        for (const plan::TKvnSymbolList* L : ASymbols.Symbols) {
            std::vector<int32_t> H;
            for (const plan::TKvnSymbol* S : L->Symbols())
                H.push_back(S->Handle());
            Seen.Handles.push_back(H);
        }
        for (const TCSymBoxList* Column : APage.SymBoxListArray()) {
            std::vector<String> Ids;
            for (int I = 0; I < Column->Count(); ++I)
                Ids.push_back((*Column)[I]->ID);
            Seen.Boxes.push_back(Ids);
        }
        for (const TCConnLineList* Gap : APage.ConnLineListArray())
            Seen.Lines.push_back(Gap->Count());
        Pages.push_back(Seen);
    }
};

} // namespace termplan::testing
