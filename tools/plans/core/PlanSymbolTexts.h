#pragma once
// What a generated plan symbol shows of its texts and where they stand: the visibility the plan's
// switches give, the name and function moved to fixed places, the texts wrapped and stacked in a
// text column, the designation display switched off, and a symbol's outline for test runs. Each
// operation also takes many symbols at once and sends their calls as a few pipelined runs.

#include "tools/plans/core/PlanConfig.h"
#include "tools/plans/core/PlanRoutines.h"
#include "tools/plans/core/PlanSymbols.h"

#include <functional>
#include <vector>

namespace kvn {
struct IKvnDocument;
struct IKvnDrawing;
} // namespace kvn

namespace plan {

// Sizes of the texts stacked in a text column; a line takes 1.5 heights across the column, a
// character 1.5 widths along it.
struct TSymbolTextSize {
    int32_t Width = 0;
    int32_t Height = 0;
};
inline constexpr TSymbolTextSize NameTextSize{1400, 2500};
inline constexpr TSymbolTextSize FunctionTextSize{1200, 1800};
inline constexpr TSymbolTextSize TypeTextSize{1200, 1800};
inline constexpr TSymbolTextSize ArticleTextSize{1200, 1800};
inline constexpr int SymbolTypePLC = 12;

// One symbol of ApplySymbolRefDesOptions.
struct TRefDesOptionsItem {
    int32_t Handle = 0;
    bool IsTerminal = false;
    bool Special = false;
    bool ShowFunction = false;
};

// Which texts of the symbol (any page of the current project) are visible. Nothing at all with
// VisibilityAsInProject.
void ApplySymbolRefDesOptions(TKvn& AKvn, int32_t AHandle, bool AIsTerminal, bool ASpecial,
                              const TSymbolTextsVisible& AVisible, bool ATextsApart,
                              bool AShowFunction);
// The same for many symbols: the types (when the PLC switch needs them), the designation
// options, then every visibility call, in the runs of the options (ABefore: calls run first in
// the same runs, and alone with VisibilityAsInProject; ANames: the run's name texts, see
// SetRefDesOptionsAmid).
void ApplySymbolRefDesOptions(TKvn& AKvn, const std::vector<TRefDesOptionsItem>& AItems,
                              const TSymbolTextsVisible& AVisible, bool ATextsApart,
                              const std::vector<TPlanCallSpec>& ABefore = {},
                              TBusNameTexts* ANames = nullptr);
// The same as a routine of ARounds (not added yet): over the bus the visibility calls and the
// options go without a wait of their own.
TRoundRoutine ApplySymbolRefDesOptionsSteps(TCallRounds& ARounds,
                                            std::vector<TRefDesOptionsItem> AItems,
                                            const TSymbolTextsVisible& AVisible, bool ATextsApart,
                                            std::vector<TPlanCallSpec> ABefore = {},
                                            TBusNameTexts* ANames = nullptr);
void ApplyRefDesOptionsToSymbol(TKvnSymbol& ASymbol, const TSymbolTextsVisible& AVisible,
                                bool ASpecial, bool ATextsApart, bool AShowFunction);
// The visibility calls of one symbol, its type as the program gives it.
std::vector<TPlanCallSpec> RefDesOptionCalls(const TRefDesOptionsItem& AItem,
                                             const TSymbolTextsVisible& AVisible, bool ATextsApart,
                                             int ASymbolType);

// One symbol of ManipulateSymbolTexts.
struct TManipulateTextsItem {
    TKvnSymbol* Symbol = nullptr;
    bool Special = false;
};
// The texts hidden (unless as in the project), a terminal's name shown when special and moved
// above or left of it, the function text moved into it; the symbol's boxes read again later.
// Signal symbols are left alone.
void ManipulateSymbolTexts(TKvnSymbol& ASymbol, bool ASpecial, bool ATopToBottom,
                           const TSymbolTextsVisible& AVisible);
// The same for many: the positions and raw boxes in one run, the options, the calls in one run.
// With ANames (see SetRefDesOptionsAmid) the symbols of all pages at once.
void ManipulateSymbolTexts(const std::vector<TManipulateTextsItem>& AItems, bool ATopToBottom,
                           const TSymbolTextsVisible& AVisible, TBusNameTexts* ANames = nullptr);
// The same as a routine of ARounds (not added yet): the texts' calls sent without a wait of
// their own.
TRoundRoutine ManipulateSymbolTextsSteps(TCallRounds& ARounds,
                                         std::vector<TManipulateTextsItem> AItems,
                                         bool ATopToBottom, const TSymbolTextsVisible& AVisible,
                                         TBusNameTexts* ANames = nullptr);

// With ANoReferences the reference display of the symbol and all its pins is switched off in
// ADoc (in process; over the bus the program's active project).
void SetSymbolNoReferences(kvn::IKvnDocument* ADoc, TKvnSymbol& ASymbol, bool ANoReferences);
void SetSymbolNoReferences(kvn::IKvnDocument* ADoc, const std::vector<TKvnSymbol*>& ASymbols,
                           bool ANoReferences);

// The text columns beside a plan's symbol columns, across the columns.
struct TTextColumns {
    int32_t LeftStart = 0;
    int32_t LeftWidth = 0;
    int32_t RightStart = 0;
    int32_t RightWidth = 0;
};
// The symbol's texts wrapped to its side's text column and stacked there (name, type, article,
// function). ADrawing is the generated project's (in process; over the bus the active project's).
void PlaceSymbolTextsInColumn(kvn::IKvnDrawing* ADrawing, TKvnSymbol& ASymbol, bool ATopToBottom,
                              bool AIsLeftSide, int32_t ALeftStart, int32_t ALeftWidth,
                              int32_t ARightStart, int32_t ARightWidth,
                              const TSymbolTextsVisible& AVisible);
// The same for the symbols of one side in a few runs.
void PlaceSymbolTextsInColumn(kvn::IKvnDrawing* ADrawing, const std::vector<TKvnSymbol*>& ASymbols,
                              bool ATopToBottom, bool AIsLeftSide, const TTextColumns& AColumns,
                              const TSymbolTextsVisible& AVisible);

// The same as a routine of ARounds (not added yet): the positions read, then the texts,
// designations (name texts from ANames where it knows them) and boxes, then the stack.
TRoundRoutine PlaceSymbolTextsInColumnSteps(TCallRounds& ARounds, kvn::IKvnDrawing* ADrawing,
                                            std::vector<TKvnSymbol*> ASymbols, bool ATopToBottom,
                                            bool AIsLeftSide, const TTextColumns& AColumns,
                                            const TSymbolTextsVisible& AVisible,
                                            TBusNameTexts* ANames = nullptr);

// The texts of one symbol as a text column shows them.
struct TColumnTexts {
    TRefDes RefDes;
    String FunctionText, TypeText, Article;
    bool ShowName = false, ShowFunction = false, ShowType = false, ShowArticle = false;
};
// Characters of a line of AWidth for texts of that character width (halves to even).
int TextColumnWrapLength(int32_t AWidth, int32_t ACharWidth);
// The symbol's texts wrapped for a column of AWidth; a length of 0 or less leaves a text whole.
TColumnTexts WrapColumnTexts(const TKvnSymbol& ASymbol, int32_t AWidth,
                             const TSymbolTextsVisible& AVisible);
// The position and data calls stacking ATexts from the column edge AEdge for a symbol at APos
// with the box ABox and centre ACentre.
std::vector<TPlanCallSpec> StackColumnTextCalls(int32_t AHandle, bool AIsTerminal,
                                                const TColumnTexts& ATexts, const TPoint3D& APos,
                                                const TRect& ABox, const TPoint3DReal& ACentre,
                                                int32_t AEdge, bool ATopToBottom, bool AIsLeftSide);
// The column edge the texts start from.
int32_t TextColumnEdge(bool AIsLeftSide, const TTextColumns& AColumns);

// The outline of the symbol's box on page APage (not -1: "Side må ikke være -1"). An empty box
// of a real symbol is logged through AErrorLog in test-check runs.
void DrawSymbolOutline(TKvn& AKvn, int APage, int32_t AHandle,
                       const std::function<void(const String&)>& AErrorLog = {});

} // namespace plan
