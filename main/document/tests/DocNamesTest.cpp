/*
 * Checks how a drawing proposes new names and lists the names, pins, types and articles in use,
 * along with group indexes, join symbols and pick dialogs. Each test starts from a fresh two-page
 * drawing, changes a few symbols and compares the answers with literal values. Where a dialog
 * would open, a lambda registered through a free function records the request and answers with a
 * chosen row. Such a callback is not part of the drawing and refers to locals of the test, so it
 * has to be cleared before another test can reach it.
 */
#include "DocumentTestHelpers.h"

#include "designations/ProjectCallbacks.h"
#include "document/ProjectGenerator.h"
#include "foundation/Language.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"

#include <gtest/gtest.h>

using namespace doctest;

namespace {

// Copies the list in its own order, so one EXPECT_EQ covers content, order and length and prints
// both lists on failure.
QStringList Strings(const TStrings& L)
{
    QStringList R;
    for (int I = 0; I < L.Count(); ++I)
        R << L.Strings(I);
    return R;
}

// Page 1: K1, K2, K3, X1 (pins 4, 5), S1 (a signal); page 2: K10, X1 (pins 6, 7, 8).
class DocNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        D = NewDrawing();
        P1 = AddNamedPage(*D, {"K1", "K2", "K3", "X1", "S1"});
        SetPins(*D, Sym(P1, 3), {"4", "5"});
        // Pin 90 occurs on this symbol alone, so it would stand out in a pin list that took in
        // signals.
        SetPins(*D, Sym(P1, 4), {"90"});
        Sym(P1, 4)->SetSymbolType(st_Signal, st_None);
        P2 = AddNamedPage(*D, {"K10", "X1"});
        SetPins(*D, Sym(P2, 1), {"6", "7", "8"});
    }
    void TearDown() override
    {
        // The registered lambdas hold references to locals of the test body, which no longer exist
        // here. Left in place, they would be called with dangling references by a later test.
        SetSelectFromListProc(nullptr);
        SetListWindowProc(nullptr);
    }

    // Fixes the arguments the tests don't vary. With AType and ATypes left at their defaults the
    // request is for a normal symbol.
    String NewName(const String& AName, TGetNameMode AMode, TSymbolType AType = st_Normal,
                   bool SkipCompName = false, TObjectTypeSet ATypes = {ot_Symbol})
    {
        return D->GetNewName(ATypes, {}, AMode, false, SkipCompName, true, String(), AName,
                             String(), ns10, 1, AType);
    }

    // Owns the drawing. P1 and P2 are plain pointers to pages added to it, valid only as long as D
    // is and the pages stay in it.
    std::unique_ptr<TDrawing> D;
    TDocPage* P1 = nullptr;
    TDocPage* P2 = nullptr;
};

} // namespace

TEST_F(DocNames, NewNameProposals)
{
    struct TRow {
        const char* Name;
        TGetNameMode Mode;
        TSymbolType Type;
        bool Skip;
        TObjectTypeSet Types;
        const char* Expected;
    };
    // Counting and searching differ on taken names. "K9" counts up to "K10" although page 2 has a
    // K10, and terminal "X1:4" goes to "X1:5" although pin 5 is in use. The search leaves "K5"
    // alone because no symbol has that name.
    const TRow Rows[] = {
        // "?" switches to the next free name: K3 is taken, K4 is not.
        {"K?3", gs_CountUp, st_Normal, false, {ot_Symbol}, "K4"},
        {"K5", gs_NextFree, st_Normal, false, {ot_Symbol}, "K5"},
        // The next pin of X1 not used on any X1 symbol of the project.
        {"X1:4", gs_NextFree, st_Normal, false, {ot_Symbol}, "X1:9"},
        {"X1:4", gs_NextFree, st_Normal, true, {ot_Symbol}, "9"},
        // Counting steps the component, a terminal steps its pin.
        {"X1:4", gs_CountUp, st_Normal, false, {ot_Symbol}, "X2:"},
        {"X1:4", gs_CountUp, st_Terminal, false, {ot_Symbol}, "X1:5"},
        {"X1:4", gs_CountDown, st_Terminal, false, {ot_Symbol}, "X1:3"},
        {"K9", gs_CountUp, st_Normal, false, {ot_Symbol}, "K10"},
        {"K1", gs_Same, st_Normal, false, {ot_Symbol}, ""},
        {"X1:4", gs_Same, st_Normal, false, {ot_Symbol}, "X1:"},
        // Signals and lines never split at ":"; a colon at the front is no prefix.
        {"A:1", gs_CountUp, st_Normal, false, {ot_Signal}, "A:2"},
        {"A:1", gs_CountUp, st_Normal, false, {ot_Line}, "A:2"},
        {":1", gs_CountUp, st_Normal, false, {ot_Symbol}, ":2"},
    };
    for (const TRow& R : Rows) {
        SCOPED_TRACE(
            QStringLiteral("%1 mode %2 type %3").arg(R.Name).arg(R.Mode).arg(R.Type).toStdString());
        EXPECT_EQ(NewName(R.Name, R.Mode, R.Type, R.Skip, R.Types), QString::fromUtf8(R.Expected));
    }
}

TEST_F(DocNames, UsedNameListsAreSortedNaturallyWithoutRepeats)
{
    // K2 now stands on both pages, and the page added next repeats K1, so the list has duplicates
    // to merge. K10 must follow K3, where a plain text sort would put it right after K1.
    Sym(P2, 0)->SymbolTexts()->SetName("K2");
    AddNamedPage(*D, {"K10", "K1"});
    auto All =
        D->GetUsedNames(false, false, false, false, {ot_Symbol}, {}, {}, String(), String(), false);
    EXPECT_EQ(Strings(*All), QStringList({"K1", "K2", "K3", "K10", "X1"}));
    EXPECT_TRUE(All->Sorted());

    // A search text is a filter only with wildcards.
    auto K =
        D->GetUsedNames(false, false, false, false, {ot_Symbol}, {}, {}, "K*", String(), false);
    EXPECT_EQ(Strings(*K), QStringList({"K1", "K2", "K3", "K10"}));
    auto Plain =
        D->GetUsedNames(false, false, false, false, {ot_Symbol}, {}, {}, "K1", String(), false);
    EXPECT_EQ(Plain->Count(), All->Count());

    // Signals only by their object type; related types filter by symbol type.
    auto Signals =
        D->GetUsedNames(true, false, false, false, {ot_Signal}, {}, {}, String(), String(), false);
    EXPECT_EQ(Strings(*Signals), QStringList({"S1"}));
    Sym(P1, 0)->SetSymbolType(st_Relay, st_None);
    auto Relays = D->GetUsedNames(false, false, false, false, {ot_Symbol}, {st_Relay}, {}, String(),
                                  String(), false);
    EXPECT_EQ(Strings(*Relays), QStringList({"K1"}));

    // A library name picks the symbols of that type.
    auto ByLib = D->GetUsedNames(false, false, false, false, {ot_Symbol}, {}, {}, String(),
                                 Sym(P1, 0)->GetPASBaseLibname().toLower(), false);
    EXPECT_TRUE(ByLib->IndexOf("K1") >= 0);
    EXPECT_LT(ByLib->Count(), All->Count());
}

TEST_F(DocNames, AvailableNamesNeedTheDatabase)
{
    // No project database and no pick list: nothing is available, and no data list leaks.
    int Asked = 0;
    SetDBPickMenuProc([&](const String&, const IElComponentCharacteristicsPtr&, TAvailOptions) {
        ++Asked;
        return true;
    });
    // With an article on K1, the empty result below can't be put down to a project without
    // articles.
    Sym(P1, 0)->SymbolTexts()->SetArticle("A1");
    auto Avail =
        D->GetUsedNames(false, true, false, true, {ot_Symbol}, {}, {}, String(), String(), false);
    // TearDown doesn't clear this callback, and it refers to the local Asked, so it is taken out
    // before the checks.
    SetDBPickMenuProc(nullptr);
    EXPECT_EQ(Avail->Count(), 0);
    EXPECT_EQ(Asked, 0);
}

TEST_F(DocNames, PinAndSubNameLists)
{
    // Pins of both X1 symbols are merged, 4 and 5 from page 1 with 6 to 8 from page 2. The blanks
    // around the name must not prevent the match.
    auto X1 = D->GetUsedPinNames({String(), " X1 "});
    EXPECT_EQ(Strings(*X1), QStringList({"4", "5", "6", "7", "8"}));
    // "*": every symbol's pins but those of signals (and the like).
    auto All = D->GetUsedPinNames({String(), "*"});
    EXPECT_EQ(Strings(*All), QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(D->GetUsedPinNames({})->Count(), 0);
    EXPECT_EQ(D->GetUsedSubNames({})->Count(), 0);
}

TEST_F(DocNames, TypesAndArticlesStayParallel)
{
    // K1 and K2 share type T1, but only K2 has an article. T1 must still give one row, and that
    // row must show A1 although K1, without an article, comes first.
    Sym(P1, 0)->SymbolTexts()->SetSymbType("T1");
    Sym(P1, 1)->SymbolTexts()->SetSymbType("T1");
    Sym(P1, 1)->SymbolTexts()->SetArticle("A1");
    Sym(P1, 2)->SymbolTexts()->SetSymbType("T0");
    Sym(P1, 2)->SymbolTexts()->SetArticle("A0");
    std::unique_ptr<TNameStringList> Main;
    std::unique_ptr<TStringList> Sub;
    D->GetUsedTypesOrArts(true, {ot_Symbol}, String(), Main, Sub);
    EXPECT_EQ(Strings(*Main), QStringList({"T0", "T1"}));
    EXPECT_EQ(Strings(*Sub), QStringList({"A0", "A1"}));
    // The same two pointers are passed again: the new lists replace the old ones instead of adding
    // to them. K1 has no article and so gives no row here.
    D->GetUsedTypesOrArts(false, {ot_Symbol}, String(), Main, Sub);
    EXPECT_EQ(Strings(*Main), QStringList({"A0", "A1"}));
    EXPECT_EQ(Strings(*Sub), QStringList({"T0", "T1"}));
}

TEST_F(DocNames, GroupIndexes)
{
    // Index 9 sits on a ground plane page. The highest index expected below is 4, so symbols on
    // such a page must not count.
    TDocPage* Layout = AddNamedPage(*D, {"K7"}, pf_Normal, pt_GroundPlane);
    Sym(Layout, 0)->SetMainGroupIndex(9);
    AddNamedPage(*D, {"K7", "K7", "K7"});
    TDocPage* P = D->Pages()->Page(3);
    Sym(P, 0)->SetMainGroupIndex(1);
    Sym(P, 1)->SetMainGroupIndex(2);
    Sym(P, 2)->SetMainGroupIndex(4);
    // Indexes 1, 2 and 4 are taken: the next index fills the gap at 3, while the highest is 4. A
    // name nobody uses gives 1 and 0.
    EXPECT_EQ(D->GetNextGroupIndex("K7"), 3);
    EXPECT_EQ(D->GetHighGroupIndex("K7"), 4);
    EXPECT_EQ(D->GetNextGroupIndex("K99"), 1);
    EXPECT_EQ(D->GetHighGroupIndex("K99"), 0);
}

TEST_F(DocNames, JoinSymbolsCompareTheBareFileName)
{
    auto Joins = std::make_unique<TStringList>();
    // Stored and queried paths differ in folder, separator and letter case, and must match all the
    // same.
    Joins->Add("C:\\LIB\\Join.sym");
    (void)D->SetJoinSymbols(std::move(Joins));
    EXPECT_TRUE(D->LegalJoinSymbol("/other/JOIN.SYM"));
    EXPECT_FALSE(D->LegalJoinSymbol("JOIN2.SYM"));
}

TEST_F(DocNames, PickListsGetTheirDataAndCancelWithoutADialog)
{
    // Unregistered: the proposal stays empty.
    EXPECT_EQ(NewName("K2", gs_Used), "");

    TSelectFromListRequest Seen;
    int Pick = -1;
    // The request is copied before Index is overwritten, so Seen.Index holds the row proposed by
    // the caller, not the one picked here.
    SetSelectFromListProc([&](TSelectFromListRequest& R) {
        Seen = R;
        R.Index = Pick;
        return true;
    });
    Pick = 0;
    EXPECT_EQ(NewName("K2", gs_Used), "K1");
    EXPECT_EQ(Seen.Caption, GetLanguageText(863));
    EXPECT_EQ(Seen.Prompt, GetLanguageText(862));
    EXPECT_TRUE(Seen.Sizeable);
    EXPECT_EQ(Seen.Items, QStringList({"K1", "K2", "K3", "K10", "X1"}));
    EXPECT_EQ(Seen.Index, 1);
    // No exact row: the first that contains the value.
    NewName("K1", gs_Used);
    EXPECT_EQ(Seen.Index, 0);
    // A confirmed dialog without a row keeps the proposal.
    Pick = -1;
    EXPECT_EQ(NewName("K2", gs_Used), "");
    // The pins of the component, with the prefix in front.
    Pick = 1;
    EXPECT_EQ(NewName("X1:4", gs_Used), "X1:5");
    EXPECT_EQ(Seen.Items, QStringList({"4", "5", "6", "7", "8"}));

    // Functions: a confirmed row, else nothing.
    Sym(P1, 2)->SymbolTexts()->SetSymbFunction("Motor 2");
    String Func = "Mot";
    Pick = 0;
    EXPECT_TRUE(D->GetNewFunction(gs_Used, ns10, 1, Func));
    EXPECT_EQ(Func, "Motor 2");
    EXPECT_EQ(Seen.Caption, GetLanguageText(2136));
    // Counting changes "Motor 2" to "Motor 3" in place and still returns false, so the result
    // doesn't tell whether Func was changed.
    EXPECT_FALSE(D->GetNewFunction(gs_CountUp, ns10, 1, Func));
    EXPECT_EQ(Func, "Motor 3");
}

TEST_F(DocNames, TypeOrArticleWindow)
{
    Sym(P1, 0)->SymbolTexts()->SetSymbType("T1");
    Sym(P1, 0)->SymbolTexts()->SetArticle("A1");
    Sym(P1, 1)->SymbolTexts()->SetSymbType("T2");
    String Value = "T2", Other = "x";
    // With no window registered the call returns false and must leave both strings as they were.
    EXPECT_FALSE(D->GetNewTypeOrArt(true, {ot_Symbol}, String(), Value, Other, true));
    EXPECT_EQ(Value, "T2");
    EXPECT_EQ(Other, "x");

    TListWindowRequest Seen;
    TListWindowResult Answer = TListWindowResult::Ok;
    // Answer is captured by reference, so assigning it later changes the reply without registering
    // again. The row picked is 0 in both cases.
    SetListWindowProc([&](TListWindowRequest& R) {
        Seen = R;
        R.Index = 0;
        return Answer;
    });
    EXPECT_TRUE(D->GetNewTypeOrArt(true, {ot_Symbol}, String(), Value, Other, true));
    EXPECT_EQ(Value, "T1");
    EXPECT_EQ(Other, "A1");
    ASSERT_EQ(Seen.Columns.size(), 2);
    EXPECT_EQ(Seen.Columns[0].Header, GetLanguageText(65));
    EXPECT_EQ(Seen.Columns[0].Values, QStringList({"T1", "T2"}));
    // T2 has no article. Its empty cell keeps the two columns the same length, so one row index
    // fits both.
    EXPECT_EQ(Seen.Columns[1].Values, QStringList({"A1", ""}));
    EXPECT_EQ(Seen.Index, 1);
    EXPECT_TRUE(Seen.AuxVisible);
    EXPECT_EQ(Seen.AuxCaption, GetLanguageText(2135));
    EXPECT_EQ(Seen.Width, 350);

    Answer = TListWindowResult::Aux;
    EXPECT_TRUE(D->GetNewTypeOrArt(false, {ot_Symbol}, String(), Value, Other, false));
    EXPECT_EQ(Value, "A1");
    // Row 0 pairs A1 with T1, yet after the Aux answer only the main value is taken over and the
    // other string comes back empty.
    EXPECT_EQ(Other, "");
    EXPECT_FALSE(Seen.AuxVisible);
    EXPECT_EQ(Seen.Caption, GetLanguageText(64));
}
