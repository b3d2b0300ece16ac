/*
 * Checks the project-wide text search and the highlighting of a signal's net. A search record
 * holds both the criteria and the current position, so repeated FindText calls with the same
 * record step from hit to hit, and a fresh record starts over. The tests compare returned text
 * pointers, which distinguishes equal strings at different places. Highlighting relies on a
 * registered callback that collects the lines of a net, and the last test supplies its own.
 */
#include "DocumentTestHelpers.h"

#include "document/ProjectSearch.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

using namespace doctest;

namespace {

TGdrText* AddText(TDocPage* P, const QString& AText)
{
    auto* T = new TGdrText(AText, 0, 250, 0, to_LB, 0, {0, 0, 0});
    T->SetTextType(tt_FreeText);
    P->InsertText(T);
    return T;
}

// Pages "1" to "3" with free texts: page 1 "abc", "x", "abc"; page 2 "y"; page 3 "abc".
struct TTextPages {
    std::unique_ptr<TDrawing> D = NewDrawing();
    // Pointers indexed by page and then by insertion order, both from 0, so At(0, 2) is the second
    // "abc" of page "1".
    std::vector<std::vector<TGdrText*>> Texts;

    TTextPages()
    {
        AddPages(*D, {"1", "2", "3"});
        const std::vector<QStringList> Strings = {{"abc", "x", "abc"}, {"y"}, {"abc"}};
        for (int I = 0; I < 3; ++I) {
            Texts.emplace_back();
            for (const QString& S : Strings[I])
                Texts.back().push_back(AddText(D->Pages()->Page(I), S));
        }
    }
    TGdrText* At(int APage, int AText) const { return Texts[APage][AText]; }
};

TFindTextRec Search(const QString& AText, TMainTextType AType, TFindTextMode AMode)
{
    // The page index is left at its default. Tests that start elsewhere or search backwards set it
    // before the first call.
    TFindTextRec R;
    R.FindText = AText;
    R.AllText = true;
    R.TextType = AType;
    R.FindMode = AMode;
    R.ObjectTypeSet = -1;
    return R;
}

// Every hit from here to the end of the search.
std::vector<TGdrText*> AllHits(TDrawing& D, TFindTextRec& R, TTexts* Selected = nullptr)
{
    // Each call moves the position in R on, so R is spent afterwards. The limit ends the loop
    // after 51 hits if a search stops advancing, which gives a failed comparison instead of a
    // hang.
    std::vector<TGdrText*> Hits;
    while (TGdrText* T = D.FindText(R, Selected)) {
        Hits.push_back(T);
        if (Hits.size() > 50)
            break;
    }
    return Hits;
}

} // namespace

TEST(ProjectFindText, StepsForwardBackwardAndWithinOnePage)
{
    TTextPages F;
    TFindTextRec R = Search("abc", tt_FreeText, ft_All);
    EXPECT_EQ(AllHits(*F.D, R), (std::vector{F.At(0, 0), F.At(0, 2), F.At(2, 0)}));
    EXPECT_TRUE(R.Started);
    EXPECT_EQ(R.FindMode, ft_All);
    // A finished search stays finished: another call with the same record does not wrap round to
    // the first page.
    EXPECT_EQ(F.D->FindText(R, nullptr), nullptr);

    // Backwards from the last page: each page from its last text.
    R = Search("abc", tt_FreeText, ft_BackWard);
    R.PageIndex = 2;
    EXPECT_EQ(AllHits(*F.D, R), (std::vector{F.At(2, 0), F.At(0, 2), F.At(0, 0)}));
    // After the first page the index has run off the front, from 2 through 0 to -1.
    EXPECT_EQ(R.PageIndex, -1);

    // One page: the search never leaves it.
    for (int Page : {0, 1}) {
        R = Search("abc", tt_FreeText, ft_Page);
        // Page index 1 holds just "y", so no hit is expected although the following page contains
        // "abc". The page index must also be unchanged when the search ends.
        R.PageIndex = Page;
        const auto Hits = AllHits(*F.D, R);
        const std::vector<TGdrText*> Expected =
            Page == 0 ? std::vector{F.At(0, 0), F.At(0, 2)} : std::vector<TGdrText*>{};
        EXPECT_EQ(Hits, Expected);
        EXPECT_EQ(R.PageIndex, Page);
    }
}

TEST(ProjectFindText, NothingToSearch)
{
    TTextPages F;
    // These text types yield no hit even though "abc" exists as free text, because the type
    // restricts what is compared.
    for (TMainTextType T : {tt_SingleRef, tt_MultiRef, tt_LineName}) {
        TFindTextRec R = Search("abc", T, ft_All);
        EXPECT_EQ(F.D->FindText(R, nullptr), nullptr) << T;
    }
    TFindTextRec Blank = Search("  ", tt_FreeText, ft_All);
    EXPECT_EQ(F.D->FindText(Blank, nullptr), nullptr);
    // Blank search text is turned down before the search begins, so the record is not marked as
    // started.
    EXPECT_FALSE(Blank.Started);
}

TEST(ProjectFindText, AnyTextWalksSymbolsFreeTextsThenTheTitle)
{
    auto D = NewDrawing();
    TDocPage* P1 = AddNamedPage(*D, {"K1", "abc"});
    TGdrText* Free1 = AddText(P1, "abc");
    P1->SetTitle("abc");
    TDocPage* P2 = AddNamedPage(*D, {"abc"});
    TFindTextRec R = Search("abc", tt_None, ft_All);
    std::vector<TGdrText*> Hits;
    std::vector<String> Titles;
    // A title hit has no text object: the call returns null and puts the title in PageTitleFound.
    // Null alone therefore does not mean the end here, and the loop stops when both are empty.
    for (int I = 0; I < 10; ++I) {
        TGdrText* T = D->FindText(R, nullptr);
        if (!T && R.PageTitleFound.isEmpty())
            break;
        Hits.push_back(T);
        Titles.push_back(R.PageTitleFound);
    }
    // K1 does not match, so the first hit is the name of the second symbol. The null entry stands
    // for the title, which comes after the free text and before the next page.
    const std::vector<TGdrText*> Expected = {P1->Symbols()->Symbol(1)->SymbolTexts()->NameText(),
                                             Free1, nullptr,
                                             P2->Symbols()->Symbol(0)->SymbolTexts()->NameText()};
    EXPECT_EQ(Hits, Expected);
    // PageTitleFound must be emptied again on the hit after the title, or the caller would take
    // that text for a title.
    EXPECT_EQ(Titles, (std::vector<String>{"", "", "abc", ""}));
}

TEST(ProjectFindText, PageOwnTextsOfASymbolPageAreFoundOnce)
{
    // A page that designs a symbol has no placed symbols; its own name text stands in for one.
    auto D = NewDrawing();
    AddPages(*D, {"1", "2"});
    for (int I = 0; I < 2; ++I) {
        auto* T = new TSymbolTexts();
        auto* Name = new TGdrText("abc", 0, 250, 0, to_LB, 0, {0, 0, 0});
        Name->SetTextType(tt_SymbolName);
        T->SetNameText(Name);
        D->Pages()->Page(I)->SetSymbolTexts(T);
    }
    TFindTextRec R = Search("abc", tt_SymbolName, ft_All);
    EXPECT_EQ(AllHits(*D, R), (std::vector{D->Pages()->Page(0)->SymbolTexts()->NameText(),
                                           D->Pages()->Page(1)->SymbolTexts()->NameText()}));

    // Searching any text, the page's own texts come before its free texts, each once.
    TGdrText* Free = AddText(D->Pages()->Page(0), "abc");
    R = Search("abc", tt_None, ft_All);
    // Titles are switched off because AllHits stops at the first null, which is also what a title
    // hit returns.
    R.SeekPageTitles = false;
    const auto Hits = AllHits(*D, R);
    ASSERT_EQ(Hits.size(), 3u);
    EXPECT_EQ(Hits[0], D->Pages()->Page(0)->SymbolTexts()->NameText());
    EXPECT_EQ(Hits[1], Free);
    EXPECT_EQ(Hits[2], D->Pages()->Page(1)->SymbolTexts()->NameText());
}

TEST(ProjectFindText, SelectedTextsOnly)
{
    TTextPages F;
    const TBorrowedList<TTexts> Selected(new TTexts());
    // The selection holds "x" and the second "abc". The first "abc" on the page matches but is not
    // selected, so it must be skipped.
    Selected->Add(F.At(0, 1));
    Selected->Add(F.At(0, 2));
    TFindTextRec R = Search("abc", tt_FreeText, ft_All);
    EXPECT_EQ(AllHits(*F.D, R, Selected.get()), (std::vector{F.At(0, 2)}));
}

TEST(ProjectFindText, ShowSignal)
{
    auto D = NewDrawing();
    TDocPage* P = AddNamedPage(*D, {"SIG1", "K1"});
    TGdrSymbol* Signal = P->Symbols()->Symbol(0);
    Signal->SetSymbolType(st_Signal, st_None);
    TGeneratedProjectShape Shape;
    Shape.SymbolsPerPage = 2;
    Shape.WiresPerPage = 2;
    Shape.TextsPerPage = 0;
    FillGeneratedPage(*D, *P, Shape);
    ASSERT_GE(P->Lines()->Count(), 2);
    TGdrLine* Net = P->Lines()->Line(0);
    // Highlighted in advance, so that clearing old highlights can be observed.
    P->Lines()->Line(1)->SetShowSignal(true);

    // No such signal: every highlight goes, and nothing asks the nets subsystem.
    EXPECT_FALSE(D->SetShowSignal("SIG9"));
    EXPECT_FALSE(P->Lines()->Line(1)->ShowSignal());

    // With an existing signal the callback is needed, and without one the call throws instead of
    // reporting that nothing was found.
    SetCollectNetLines({});
    EXPECT_THROW(D->SetShowSignal("SIG1"), EInvalidOpException);

    TConnection* Start = nullptr;
    SetCollectNetLines([&](TDrawing*, TDocPage* APage, TConnection* AStart) {
        Start = AStart;
        TBorrowedList<TLines> L(new TLines());
        if (APage == P)
            L->Add(Net);
        return L;
    });
    EXPECT_TRUE(D->SetShowSignal("SIG1"));
    EXPECT_EQ(Start, Signal->Connections()->GetItem(0));
    EXPECT_TRUE(Net->ShowSignal());
    EXPECT_FALSE(P->Lines()->Line(1)->ShowSignal());
    D->ClearShowSignal();
    EXPECT_FALSE(Net->ShowSignal());
    // The callback captures locals of this test by reference and must be unregistered before they
    // go out of scope.
    SetCollectNetLines({});
}
