// The project's step-by-step text search, and the flags and highlights it carries to every page.

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/ProjectSearch.h"
#include "foundation/TextUtils.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

namespace {

// A function-local static is built on first use, so the hook can be registered during static
// initialisation without depending on the order of the source files. While it is empty,
// CollectNetLines returns an empty list, but SetShowSignal throws.
TCollectNetLines& CollectNetLinesHook()
{
    static TCollectNetLines H;
    return H;
}

// ConnIndex while a search for any text is in a page's free texts proper: the page's own symbol
// texts before them are done, so a later step does not find them again.
constexpr Integer InPageFreeTexts = -2;

int SymbolCount(const TDocPage* P)
{
    return P->Symbols() ? P->Symbols()->Count() : 0;
}

int FreeTextCount(const TDocPage* P)
{
    return P->Texts() ? P->Texts()->Count() : 0;
}

// R at the first place of page P in the direction of the search.
void EnterPage(TFindTextRec& R, const TDocPage* P)
{
    // In a search for any text, -1 differs from InPageFreeTexts, so the page's own symbol texts
    // are still taken before its free texts.
    R.ConnIndex = R.TextType == tt_None ? -1 : 0;
    R.DataFieldsChecked = false;
    if (R.Incr < 0) {
        // A backward search starts at the highest index: with 5 symbols and 3 free texts
        // SymbolIndex is 4 and TextIndex is 2, or 0 while symbol texts come first. std::max turns
        // the -1 of an empty list into 0.
        R.SymbolIndex = std::max(SymbolCount(P) - 1, 0);
        R.TextIndex = R.IsSymbolTexts ? 0 : std::max(FreeTextCount(P) - 1, 0);
    } else {
        R.SymbolIndex = 0;
        R.TextIndex = 0;
    }
}

// Past the text the last step returned.
void StepPastHit(TFindTextRec& R)
{
    // Moves the one index that fits the kind of text searched for, so the same hit is not returned
    // again. Pin texts, and symbol texts in a search for any text, advance by 1 in both
    // directions, because EnterPage starts them at the low end even for a backward search.
    const TMainTextType T = R.TextType;
    if ((T >= tt_DataField && T <= tt_SymbolFunction) || T == tt_SignalRef)
        R.SymbolIndex += R.Incr;
    else if (T >= tt_PinName && T <= tt_PinDescription)
        ++R.ConnIndex;
    else if (T == tt_FreeText)
        R.TextIndex += R.Incr;
    else if (T == tt_None)
        R.TextIndex += R.IsSymbolTexts || R.ConnIndex != InPageFreeTexts ? 1 : R.Incr;
}

// The page's own symbol texts (a page that designs a symbol), walked forwards whatever the
// direction of the search.
TGdrText* PageSymbolTexts(TFindTextRec& R, TDocPage* P)
{
    // Both fields are changed for this one call and put back, so the caller's direction and phase
    // survive. The other fields of R are not restored.
    const Integer Incr = std::exchange(R.Incr, 1);
    const bool InSymbols = std::exchange(R.IsSymbolTexts, true);
    TGdrText* Found = P->FindSymbolText(R);
    R.Incr = Incr;
    R.IsSymbolTexts = InSymbols;
    return Found;
}

// A title hit has no text object, so Text stays null and Title alone makes the hit count as true.
struct TPageHit {
    TGdrText* Text = nullptr;
    bool Title = false;
    explicit operator bool() const { return Text || Title; }
};

// Searches one page from the position held in R: symbol texts, then the page's own symbol texts,
// then free texts, then the title. As the phase is kept in R too, the next call resumes where this
// one ended. With Selected only that list is asked, and the title is left out.
TPageHit SearchPage(TFindTextRec& R, TDocPage* P, const TDocPages& APages, TTexts* Selected)
{
    if (Selected)
        return {Selected->FindText(R), false};
    TGdrText* Found = nullptr;
    if (R.IsSymbolTexts) {
        const bool HasSymbols = SymbolCount(P) > 0;
        if (HasSymbols || R.TextType == tt_None) {
            if (HasSymbols)
                Found = P->Symbols()->FindSymbolText(R);
            // A search for any text that has run out of symbols changes phase within the same
            // call, so the free texts below are searched at once.
            if (!Found && R.TextType == tt_None) {
                R.IsSymbolTexts = false;
                R.ConnIndex = -1;
                R.TextIndex = 0;
                R.DataFieldsChecked = false;
            }
        } else if (R.SymbolIndex == 0) {
            // The page's own texts stand in for its one symbol: a hit moves SymbolIndex on, so
            // the next step does not return it again.
            Found = P->FindSymbolText(R);
        }
    }
    if (!Found && !R.IsSymbolTexts && !R.SeekPageTitles) {
        if (R.TextType == tt_None && R.ConnIndex != InPageFreeTexts) {
            Found = PageSymbolTexts(R, P);
            if (!Found) {
                // From here on StepPastHit moves TextIndex by Incr, so a backward search has to
                // begin at the last free text: 3 texts give index 2.
                R.ConnIndex = InPageFreeTexts;
                R.TextIndex = R.Incr < 0 ? std::max(FreeTextCount(P) - 1, 0) : 0;
            }
        }
        if (!Found && P->Texts())
            Found = P->Texts()->FindText(R);
    }
    if (Found)
        return {Found, false};
    // Once PageTitleFound is set, the title is not asked for again on this page. FindText clears
    // it when it goes to another page.
    if ((R.SeekPageTitles || R.TextType == tt_None) && R.PageTitleFound.isEmpty())
        return {nullptr, APages.FindPageTitle(R)};
    return {};
}

} // namespace

void SetCollectNetLines(TCollectNetLines AHook)
{
    CollectNetLinesHook() = std::move(AHook);
}

bool HasCollectNetLines()
{
    return static_cast<bool>(CollectNetLinesHook());
}

TBorrowedList<TLines> CollectNetLines(TDrawing* ADrawing, TDocPage* APage, TConnection* AStart)
{
    return CollectNetLinesHook() ? CollectNetLinesHook()(ADrawing, APage, AStart)
                                 : TBorrowedList<TLines>();
}

// Returns one hit per call, with R carrying the position from call to call. Null does not always
// mean that nothing was found: a title hit also returns null, but leaves PageIndex on its page.
// Blank search text and text types from tt_SingleRef on return null without setting Started.
TGdrText* TDrawing::FindText(TFindTextRec& FindTextRec, TTexts* SelectedTexts)
{
    TFindTextRec& R = FindTextRec;
    if (IsBlank(R.FindText))
        return nullptr;
    const TFindTextMode Mode = R.FindMode;
    // ft_All rewinds to the start, which may happen only on the first call. Later calls go on as a
    // forward search, or each would return the first hit again.
    const TFindTextMode Step = R.Started && Mode == ft_All ? ft_ForWard : Mode;
    switch (Step) {
    case ft_All:
        // With selected texts PageIndex must already name their page, so it is not rewound.
        if (!SelectedTexts)
            R.PageIndex = 0;
        R.Incr = 1;
        R.IsSymbolTexts = R.TextType != tt_FreeText;
        R.PageTitleFound.clear();
        R.SymbolIndex = 0;
        R.DataFieldsChecked = false;
        R.ConnIndex = R.TextType == tt_None ? -1 : 0;
        R.TextIndex = 0;
        break;
    case ft_Page:
    case ft_ForWard:
        R.Incr = 1;
        break;
    case ft_BackWard:
        R.Incr = -1;
        break;
    case ft_SelectedArea:
        break;
    }
    if (R.TextType >= tt_SingleRef)
        return nullptr;
    TGdrText* Result = nullptr;
    // The selected texts lie on one page: only that page is searched.
    const bool OnePage = Step == ft_Page || SelectedTexts;
    const int Last = FPages->Count() - 1;
    if (Step != ft_All) {
        if (R.Started) {
            StepPastHit(R);
        } else if (R.PageIndex >= 0 && R.PageIndex <= Last) {
            R.IsSymbolTexts = R.TextType != tt_FreeText;
            EnterPage(R, FPages->Page(R.PageIndex));
        }
    }
    while (R.PageIndex >= 0 && R.PageIndex <= Last) {
        TDocPage* P = FPages->Page(R.PageIndex);
        if (const TPageHit Hit = SearchPage(R, P, *FPages, SelectedTexts)) {
            Result = Hit.Text;
            if (Result && R.IsInReplaceMode && R.TextType == tt_SymbolName &&
                Result->TextType() == tt_PinName)
                Result = nullptr;
            break;
        }
        if (OnePage)
            break;
        R.PageIndex += R.Incr;
        R.IsSymbolTexts = R.TextType != tt_FreeText;
        R.DataFieldsChecked = false;
        R.PageTitleFound.clear();
        // Past either end there is no page to enter. PageIndex then stays at -1 or at the page
        // count, and a further call in the same direction returns null.
        if (R.PageIndex >= 0 && R.PageIndex <= Last)
            EnterPage(R, FPages->Page(R.PageIndex));
    }
    R.FindMode = Mode;
    R.Started = true;
    return Result;
}

void TDocPage::RelinkDataFields()
{
    for (int I = 1; I <= 2; ++I)
        if (TGdrSymbol* H = GetPageHeaders(I))
            H->RelinkDataFields();
    if (Symbols())
        Symbols()->RelinkDataFields();
}

void TDocPage::ClearShowSignal()
{
    if (Lines())
        Lines()->SetShowSignal(false);
}

void TDrawing::RelinkDataFields()
{
    for (int I = 0; I < FPages->Count(); ++I)
        if (TDocPage* P = FPages->Page(I))
            P->RelinkDataFields();
}

TSymbols* TDrawing::FindSymbolsObject(const TObjectTypeSet& AObjectTypes) const
{
    return FPages->FindSymbolsObject(AObjectTypes);
}

void TDrawing::ClearProcessed(bool PagesOnly)
{
    FPages->ClearProcessed(PagesOnly);
}

void TDrawing::SetProcessed()
{
    FPages->SetProcessed();
}

void TDrawing::ClearSymbolsProcessed()
{
    FPages->ClearSymbolsProcessed();
}

void TDrawing::ClearShowSignal()
{
    for (int I = 0; I < FPages->Count(); ++I)
        if (TDocPage* P = FPages->Page(I))
            P->ClearShowSignal();
}

// The old highlight is cleared first, so a false result leaves no signal shown. The net is
// collected from the first connection of the signal symbol; a symbol without connections gives
// false.
bool TDrawing::SetShowSignal(const String& ASignal)
{
    ClearShowSignal();
    TGdrSymbol* S = PASTextFindSymbolType(st_Signal, tt_SymbolName, ASignal);
    if (!S || !S->Connections() || S->Connections()->Count() == 0)
        return false;
    // Checked only after the symbol is found, so an unknown signal gives false even when no hook
    // is registered.
    if (!CollectNetLinesHook())
        throw EInvalidOpException(QStringLiteral(
            "SetShowSignal: CollectNetLines of the nets subsystem is not registered"));
    const TBorrowedList<TLines> Net =
        CollectNetLinesHook()(this, PointerFindSymbol(S), S->Connections()->GetItem(0));
    if (!Net || Net->Count() == 0)
        return false;
    Net->SetShowSignal(true);
    return true;
}
