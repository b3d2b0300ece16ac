/*
 * Checks how a TSymbTextLink collects names, articles, pin texts, PLC addresses and aspect
 * designations from symbols, pins and pages, and writes them back. Gathering from several sources
 * keeps a value valid only while they agree, and writing depends on those validity marks and, for
 * some data, on separate changed marks. The fixture supplies a drawing with one page of four named
 * symbols; a derived fixture adds holders that share reference IDs. Tests often reuse one link for
 * several targets, so the order of their calls matters.
 */
#include "links/SymbTextLink.h"
#include "designations/ProjectCallbacks.h"
#include "links/SymbolLink.h"
#include "links/tests/LinkTestSupport.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/symbols/tests/SymbolTestHelpers.h"
#include "model/ApplicationData.h"
#include "model/CompTexts.h"
#include "model/ObjectLists.h"
#include "symbols/NameText.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using doctest::AddNamedPage;

// The index follows the names given in the fixture: 0 is K1, 1 is "K1 " with a blank, 2 is M1 and
// 3 is M2.
TGdrSymbol* Sym(TDocPage* P, int I)
{
    return P->Symbols()->Symbol(I);
}

String Name(const TGdrSymbol* S)
{
    return S->SymbolTexts()->StringName();
}

class SymbTextLinkTest : public testing::Test {
protected:
    SymbTextLinkTest()
    {
        modeltest::StrokeFont();
        Drawing = doctest::NewDrawing();
        Page = AddNamedPage(*Drawing, {"K1", "K1 ", "M1", "M2"});
        Drawing->SetPageIndex(1);
    }
    // The input callback is global, and a test may install one that refers to its own local
    // variables. Removing it here keeps later tests from calling into a finished one.
    ~SymbTextLinkTest() override { SetInputTextProc(nullptr); }

    modeltest::TEnglishTexts Texts;
    // Declared after Texts, so the drawing is destroyed before them.
    std::unique_ptr<TDrawing> Drawing;
    TDocPage* Page = nullptr;
};

} // namespace

TEST_F(SymbTextLinkTest, NamesAreComparedUntrimmed)
{
    TSymbTextLink Link;
    Link.GetSymbol(Sym(Page, 0), Page);
    EXPECT_TRUE(Link.NameValid());
    EXPECT_EQ(Link.Page(), Page);
    Link.GetSymbol(Sym(Page, 1), Page);
    EXPECT_FALSE(Link.NameValid()) << "\"K1 \" against the trimmed K1";
    // The second symbol is counted although its name disagrees.
    EXPECT_EQ(Link.Count(), 2);
}

TEST_F(SymbTextLinkTest, AColonNamesAPinSectionOfASymbolButNotOfASignal)
{
    TGdrSymbol* S = Sym(Page, 2);
    // The name is set to the part before the colon, so writing "K2:X" leaves it the same and only
    // the page time can show that something was written.
    S->SymbolTexts()->SetName("K2");
    Page->SetPageTime(0);
    TSymbTextLink Link;
    Link.SetName("K2:X");
    Link.SetSymbol(ns10, Drawing.get(), S);
    EXPECT_EQ(Name(S), "K2");
    EXPECT_NE(Page->PageTime(), 0) << "stamped although the name stayed K2";

    TGdrSymbol* Signal = Sym(Page, 3);
    // For a signal the colon has no special meaning, so the whole text becomes its name.
    Signal->SetSymbolType(st_Signal, st_None);
    Link.SetSymbol(ns10, Drawing.get(), Signal);
    EXPECT_EQ(Name(Signal), "K2:X");
}

// A first article takes the project's article standard: its height and width, and its
// visibility; an article changed later keeps the size its text has.
TEST_F(SymbTextLinkTest, AFirstArticleTakesTheProjectsArticleStandard)
{
    TGdrText* Def = Drawing->DefTexts()->GetText(tt_SymbolArticle);
    // The standard's 25 and 20 differ from the 50 and 0 put on the article below, so taking them
    // over is visible.
    Def->SetHeight(25);
    Def->SetWidth(20);
    for (const bool Shown : {true, false}) {
        SCOPED_TRACE(Shown);
        Drawing->VisibleTexts[tt_SymbolArticle] = Shown;
        TGdrText* Article = Sym(Page, 2)->SymbolTexts()->ArticleText();
        ASSERT_NE(Article, nullptr);
        // Both rounds use the same symbol. Emptying the text makes the next article count as a
        // first one again; size and visibility are reset with it.
        Article->SetTheText(String());
        Article->SetHeight(50);
        Article->SetWidth(0);
        Article->SetInvisible(false);
        // Where the library leaves a text it gave no place (the last round moved it).
        Article->SetPosition(Sym(Page, 2)->Position());
        TSymbTextLink Link;
        Link.SetArticle("CTR-K3-9A");
        Link.SetSymbol(ns10, Drawing.get(), Sym(Page, 2));
        EXPECT_EQ(Article->TheText(), "CTR-K3-9A");
        EXPECT_EQ(Article->Height(), 25);
        EXPECT_EQ(Article->StoredWidth(), 20);
        EXPECT_EQ(Article->Invisible(), !Shown);

        // 40 is neither the standard height nor the earlier one. In the round with Shown false,
        // making the text visible also reveals whether the standard is applied a second time.
        Article->SetHeight(40);
        Article->SetInvisible(false);
        Link.SetArticle("CTR-K3-12A");
        Link.SetSymbol(ns10, Drawing.get(), Sym(Page, 2));
        EXPECT_EQ(Article->TheText(), "CTR-K3-12A");
        EXPECT_EQ(Article->Height(), 40);
        EXPECT_FALSE(Article->Invisible());
    }
}

TEST_F(SymbTextLinkTest, CountingUpNamesTheNextSymbolsAndKeepsTheFourth)
{
    TGdrSymbol* Three[] = {Sym(Page, 0), Sym(Page, 2), Sym(Page, 3)};
    TSymbols List;
    for (TGdrSymbol* S : Three)
        List.Add(S);
    TSymbTextLink Link;
    Link.SetName("Q1");
    // Each symbol takes the current name, which is then raised by one. After Q1, Q2 and Q3 the
    // link holds Q4, ready for whatever is named next.
    Link.GetNameMode = gs_CountUp;
    Link.SetSymbols(ns10, 1, Drawing.get(), &List);
    EXPECT_EQ(Name(Three[0]), "Q1");
    EXPECT_EQ(Name(Three[1]), "Q2");
    EXPECT_EQ(Name(Three[2]), "Q3");
    EXPECT_EQ(Link.Name(), "Q4");
    // The list only borrows the page's symbols and is emptied before it is destroyed.
    List.Clear();
}

TEST_F(SymbTextLinkTest, ACancelledRelayCheckKeepsTheOldName)
{
    TGdrSymbol* Relay = Sym(Page, 2);
    Relay->SetSymbolType(st_Relay, st_None);
    // The other relay is named M2, so the name wanted below is already taken by a symbol of the
    // same type.
    Sym(Page, 3)->SetSymbolType(st_Relay, st_None);
    bool Asked = false;
    // The assignment sets Asked and yields true, so the negation returns false, which stands for a
    // cancelled input.
    SetInputTextProc([&](const String&, const String&, String&) { return !(Asked = true); });
    TSymbTextLink Link;
    Link.SetName("M2");
    Link.SetSymbol(ns10, Drawing.get(), Relay);
    EXPECT_TRUE(Asked);
    EXPECT_EQ(Name(Relay), "M1");
    Link.SetName("K7");
    // The callback is still installed and would refuse again, so the new name can only get through
    // because no question stops it.
    Link.SetSymbol(ns10, Drawing.get(), Relay);
    EXPECT_EQ(Name(Relay), "K7") << "a free name is taken";
}

TEST_F(SymbTextLinkTest, PinTextsReachOneSymbolOnly)
{
    TGdrSymbol* A = Sym(Page, 0);
    TGdrSymbol* B = Sym(Page, 2);
    TSymbTextLink Link;
    Link.GetConnTexts(A);
    ASSERT_NE(Link.ConnTexts(), nullptr);
    // Remembered before any writing, so the check does not depend on how the test page names its
    // pins.
    const String Before = B->Connections()->GetItem(0)->PinName();
    Link.ConnTexts()->SetStrings(0, "NEW");
    Link.SetConnTextsChanged(true);
    Link.SetConnTexts(A);
    Link.SetConnTexts(B);
    EXPECT_EQ(A->Connections()->GetItem(0)->PinName(), "NEW");
    EXPECT_EQ(B->Connections()->GetItem(0)->PinName(), Before);
    // The pin texts do not outlast the writing; they must be gathered again before another symbol
    // can be written.
    EXPECT_EQ(Link.ConnTexts(), nullptr);
}

TEST_F(SymbTextLinkTest, TerminalPinsKeptEqualAreNamedOnce)
{
    std::unique_ptr<TGdrSymbol> Owned(new TGdrSymbol(
        symtest::MakeLibType("X", st_Terminal,
                             {{{0, 0, 0}, "1"}, {{1000, 0, 0}, "1"}, {{2000, 0, 0}, "1"}}),
        true, false));
    TGdrSymbol* T = Owned.get();
    T->SetSymbolType(st_Terminal, st_None);
    // The test makes sense only for a terminal that keeps its pin names equal, so it stops here
    // otherwise.
    ASSERT_TRUE(T->KeepPinNamesEqual());
    TConnections* Pins = T->Connections();
    ASSERT_GE(Pins->Count(), 2);
    TConnections List;
    TSymbols Owners;
    for (int I = 0; I < Pins->Count(); ++I) {
        List.Add(Pins->GetItem(I));
        Owners.Add(T);
    }
    TSymbTextLink Link;
    Link.SetName("5");
    Link.GetNameMode = gs_CountUp;
    Link.SetConnections(ns10, 1, Drawing.get(), &Owners, &List);
    // Counting per pin would give 5, 6 and 7 and leave 8 in the link. Here the terminal is named
    // once, so its pins all read 5 and the link moves on to 6.
    for (int I = 0; I < Pins->Count(); ++I)
        EXPECT_EQ(Pins->GetItem(I)->PinName(), "5");
    EXPECT_EQ(Link.Name(), "6") << "one name for the whole terminal";
    // The mark on the symbol must be off again when the call returns.
    EXPECT_FALSE(T->Processed());
    // Pins and terminal are only borrowed by these lists, so both are emptied before they are
    // destroyed.
    List.Clear();
    Owners.Clear();
}

TEST_F(SymbTextLinkTest, AddressesRenumberedSkippingAProtectedPin)
{
    TGdrLibType* L = symtest::MakeLibType(
        "PLC", st_Plc,
        {{{0, 0, 0}, "1"}, {{1000, 0, 0}, "2"}, {{2000, 0, 0}, "3"}, {{3000, 0, 0}, "4"}});
    const char* Keys[] = {"A", "B", "C", "D"};
    for (int I = 0; I < 4; ++I) {
        L->Connections()->GetItem(I)->PinTexts()->SetPinFunction(Keys[I]);
        L->Connections()->GetItem(I)->SetIOStatusIndex(0x13); // a PLC output
    }
    std::unique_ptr<TGdrSymbol> S(new TGdrSymbol(L, true, false));
    S->SetSymbolType(st_Plc, st_None);
    auto Fn = [&](int I) { return S->Connections()->GetItem(I)->PinTexts()->PinFunction(); };
    // Pin 0 holds the starting address; the other pins keep B, C and D from the library type.
    S->Connections()->GetItem(0)->PinTexts()->SetPinFunction("10");
    S->Connections()->GetItem(1)->SetIOAddressProtected(true);
    TSymbTextLink Link;
    Link.SetName("PLC");
    TSymbolLink Types(Drawing.get());
    Types.SetSymbolType1(st_Plc);
    Link.GetPLCAddresses(&Types, S.get());
    ASSERT_TRUE(Link.PLCOutputsValid());
    ASSERT_EQ(Link.PLCOutPuts()->Count(), 4);
    Link.PLCNoSys = ns10;
    TStringList Old;
    // The first call, made without a request, must leave the pins as they are.
    Link.SetPLCAddresses(&Old);
    EXPECT_EQ(Fn(2), "C") << "nothing without the renumber request";
    Link.SetPLCRenumber(true);
    Link.SetPLCAddresses(&Old);
    // The request is used up by one run, so each renumbering has to be asked for anew.
    EXPECT_FALSE(Link.PLCRenumber());
    EXPECT_EQ(Fn(0), "10");
    EXPECT_EQ(Fn(1), "B") << "a protected pin keeps its text";
    // Counting goes on from 10. The protected pin uses up no number, so pin 2 gets 11 and pin 3
    // gets 12.
    EXPECT_EQ(Fn(2), "11");
    EXPECT_EQ(Fn(3), "12");
    // Old receives just the texts that were replaced, C and D: pin 0 kept its 10 and pin 1 was
    // protected.
    ASSERT_EQ(Old.Count(), 2);
    EXPECT_EQ(Old[0], "C");
    ASSERT_NE(S->ApplicationData(), nullptr);
    // The number system is stored with the symbol; ns10 is written as "D".
    EXPECT_EQ(S->ApplicationData()->ReadString("[PlcAdrSetting]", "PlcAdrSystem", ""), "D");
}

TEST_F(SymbTextLinkTest, PageTexts)
{
    TSymbTextLink Link;
    Page->InitPageCompTexts();
    Page->CompTexts()->SetName("=A1");
    // Nothing has been gathered or set in this link, so its texts are not valid and SetPage must
    // not overwrite the page's own.
    Link.SetCompareData(false);
    Link.SetPage(Page);
    ASSERT_NE(Page->CompTexts(), nullptr) << "texts not valid are kept";
    EXPECT_EQ(Page->CompTexts()->Name(), "=A1");
    Link.GetPage(Page);
    EXPECT_EQ(Link.Name(), "=A1");
    Link.SetCompareData(false);
    // Texts of blanks alone count as empty, just like "". All four have to be blank and valid for
    // the page to lose its texts.
    Link.SetName("  ");
    Link.SetTypeText("");
    Link.SetArticle(" ");
    Link.SetFunctionText("");
    Link.SetPage(Page);
    EXPECT_EQ(Page->CompTexts(), nullptr) << "four blank valid texts remove them";
}

TEST_F(SymbTextLinkTest, PageRoundTrip)
{
    TDocPage* Other = doctest::AddNamedPage(*Drawing, {"X"});
    TReferenceID F1("=F1", "");
    Page->InitPageCompTexts();
    TCompTexts* T = Page->CompTexts();
    T->SetName("=A1");
    T->SetSymbType("TYPE");
    T->SetArticle("ART");
    T->SetSymbFunction("FUNC");
    Page->InitReferenceID();
    Page->ReferenceID()->SetItems(asFunction, &F1);
    TSymbTextLink Link;
    Link.GetPage(Page);
    // Gathering makes the designations valid but not changed; they are marked here so that SetPage
    // writes them to the other page.
    Link.SetRefIDChanged(true);
    Link.SetPage(Other);
    ASSERT_NE(Other->CompTexts(), nullptr);
    EXPECT_EQ(Other->CompTexts()->Name(), "=A1");
    EXPECT_EQ(Other->CompTexts()->SymbType(), "TYPE");
    EXPECT_EQ(Other->CompTexts()->Article(), "ART");
    EXPECT_EQ(Other->CompTexts()->SymbFunction(), "FUNC");
    ASSERT_NE(Other->ReferenceID(), nullptr);
    // The address is compared: both pages refer to the same reference ID object rather than to
    // copies.
    EXPECT_EQ(Other->ReferenceID()->Items(asFunction), &F1);
    // F1 is a local variable and the pages outlive it, so their holders are dropped before it goes
    // out of scope.
    Page->ReplaceReferenceID(nullptr);
    Other->ReplaceReferenceID(nullptr);
}

// ---- designations per aspect

class RefIDLinkTest : public SymbTextLinkTest {
protected:
    // Holders 0 and 1 agree on the function F1 and differ in location, L1 against L2. Holder 2
    // stays empty.
    RefIDLinkTest()
    {
        for (int I = 0; I < 3; ++I)
            Holders[I] = std::make_unique<TObjectRefID>(nullptr, false);
        Holders[0]->SetItems(asFunction, &F1);
        Holders[0]->SetItems(asLocation, &L1);
        Holders[1]->SetItems(asFunction, &F1);
        Holders[1]->SetItems(asLocation, &L2);
    }
    // Declared before Holders, so these IDs are destroyed after the holders that point to them.
    TReferenceID F1{"=F1", ""}, L1{"+L1", ""}, L2{"+L2", ""};
    std::unique_ptr<TObjectRefID> Holders[3];
};

TEST_F(RefIDLinkTest, GatheringKeepsTheCommonParts)
{
    TSymbTextLink Link;
    Link.SetRefIDs(Holders[0].get());
    // From here on a further holder is only compared with what the link has and no longer taken
    // over.
    Link.SetAssignData(false);
    Link.SetCompareData(true);
    Link.SetRefIDs(Holders[1].get());
    EXPECT_TRUE(Link.GetIDRefValid(asFunction));
    EXPECT_FALSE(Link.GetIDRefValid(asLocation));
    EXPECT_EQ(Link.GetStringID(asLocation), "");
    // This mode also shows a value that has become invalid: the +L1 of the first holder, not the
    // +L2 it was compared with.
    Link.SetLastValidMode(true);
    EXPECT_EQ(Link.GetStringID(asLocation), "+L1");
    Link.SetLastValidMode(false);

    TSymbTextLink None;
    // A null holder counts as one without designations, so each aspect is valid and empty.
    None.SetRefIDs(nullptr);
    for (TAspectKind A : {asFunction, asLocation, asProduct}) {
        EXPECT_TRUE(None.GetIDRefValid(A));
        EXPECT_EQ(None.GetIDRef(A), nullptr);
    }
    // With false the location is left out; the function is taken and marked as changed.
    None.CheckAndSetRefID(Holders[0].get(), false);
    EXPECT_EQ(None.GetIDRef(asFunction), &F1);
    EXPECT_EQ(None.GetIDRef(asLocation), nullptr) << "the location is skipped";
    EXPECT_TRUE(None.GetIDRefChanged(asFunction));
    // True would admit the location, but the link already holds a function, and any part held
    // blocks the whole transfer.
    None.CheckAndSetRefID(Holders[1].get(), true);
    EXPECT_EQ(None.GetIDRef(asLocation), nullptr) << "a link holding a part takes nothing";

    None.SetCompareData(false);
    EXPECT_EQ(None.IDRefAspectKinds(), (TAspectKindSet{asFunction, asLocation, asProduct}));
}

TEST_F(RefIDLinkTest, WritingBackOnlyValidAndChangedAspects)
{
    TSymbTextLink Link;
    // Makes both aspects valid, with F1 and L2. Only the function is marked as changed afterwards,
    // so L2 must not reach the page.
    Link.SetRefIDs(Holders[1].get());
    Link.SetIDRefChanged(asFunction, true);
    Link.ChangeIDRef(asFunction, nullptr);
    Link.SetIDRefChanged(asFunction, true);
    Page->InitReferenceID();
    Page->ReferenceID()->SetItems(asFunction, &F1);
    Page->ReferenceID()->SetItems(asLocation, &L1);
    // True reports that the page was changed: its function is cleared.
    EXPECT_TRUE(Link.SetReferenceID(Page));
    ASSERT_NE(Page->ReferenceID(), nullptr);
    EXPECT_EQ(Page->ReferenceID()->Items(asFunction), nullptr);
    EXPECT_EQ(Page->ReferenceID()->Items(asLocation), &L1) << "valid but unchanged stays";

    Link.ChangeIDRef(asLocation, nullptr);
    Link.SetIDRefChanged(asLocation, true);
    EXPECT_TRUE(Link.SetReferenceID(Page));
    // The function went in the first call and the location in this one, so nothing is left to
    // hold. The page also no longer points to the fixture's IDs, which are destroyed before the
    // drawing.
    EXPECT_EQ(Page->ReferenceID(), nullptr) << "the empty holder is freed";
    // The link has only empty parts and the page has no holder, so there is nothing to change and
    // the answer is false.
    EXPECT_FALSE(Link.SetReferenceID(Page));
}
