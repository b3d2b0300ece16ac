// Reference chains, current-path names, relay names, renaming inserted symbols and the
// reorganising of symbol connections.

#include "DocumentTestHelpers.h"

#include "designations/ProjectCallbacks.h"
#include "document/PageReference.h"
#include "document/ProjectUndo.h"
#include "foundation/Language.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"

#include <gtest/gtest.h>

using namespace doctest;

namespace {

String Name(const TGdrSymbol* S)
{
    return S->SymbolTexts()->StringName();
}

QStringList Pins(const TGdrSymbol* S)
{
    // The list follows the present order of the connections, so it shows a moved pin as well as a
    // renamed one.
    QStringList R;
    for (int I = 0; I < S->Connections()->Count(); ++I)
        R << S->Connections()->GetItem(I)->PinName();
    return R;
}

// A horizontal main ruler of eight fields of 10 mm from x = 0, labels from AFirst.
void GiveRuler(TDocPage* P, bool AMaster, const String& AFirst = QStringLiteral("1"),
               Integer ANumber = 8)
{
    // Only the horizontal ruler is set up. The vertical one stays as the page made it, and the
    // tests use that for the case without a ruler. A spacing of 10000 and 40 fields, as used
    // further down, give a ruler that ends at x = 400000.
    TPageReference* R = P->PageReference();
    R->SetMainRef(mr_Horizontal);
    R->SetMasterRef(AMaster);
    R->XRef()->SetActive(true);
    R->XRef()->SetUpCount(true);
    R->XRef()->SetSpacing(10000);
    R->XRef()->SetNumber(ANumber);
    R->XRef()->SetPosition({0, 0});
    R->XRef()->SetFirstRef(AFirst);
}

String First(TDocPage* P)
{
    // This is the label stored on the page itself. The drawing's GetFirstRef works its answer out
    // along the chain, so the two can differ until a chain update has written the labels.
    return P->GetFirstRef(mr_Horizontal);
}

// A scratch list that borrows its symbols.
struct TScratch {
    TBorrowedList<TSymbols> List{new TSymbols};
    explicit TScratch(std::initializer_list<TGdrSymbol*> ASymbols)
    {
        for (TGdrSymbol* S : ASymbols)
            List->Add(S);
    }
    TSymbols* operator->() const { return List.get(); }
    TSymbols* get() const { return List.get(); }
};

} // namespace

// ---- reference chains

class RefChains : public ::testing::Test {
protected:
    // Pages 0 and 4 are masters, 1 and 3 slaves, and page 2 has no ruler. The chain from page 0
    // must therefore run over 1 and 3, stepping across 2 and stopping before 4. No links exist
    // until a test asks for them.
    void SetUp() override
    {
        D = NewDrawing();
        for (int I = 0; I < 5; ++I)
            AddNamedPage(*D, {});
        GiveRuler(Page(0), true);
        GiveRuler(Page(1), false);
        GiveRuler(Page(3), false);
        GiveRuler(Page(4), true);
    }
    TDocPage* Page(int I) const { return D->Pages()->Page(I); }
    std::unique_ptr<TDrawing> D;
};

TEST_F(RefChains, ChainsSkipPagesWithoutRulersAndEndAtAMaster)
{
    D->FindRefMasterSlave(false, true, true, Page(0));
    EXPECT_EQ(Page(0)->PageReference()->NextSlave(), Page(1));
    EXPECT_EQ(Page(1)->PageReference()->NextSlave(), Page(3));
    EXPECT_EQ(Page(3)->PageReference()->NextSlave(), nullptr);
    D->FindRefMasterSlave(true, false, false, Page(3));
    // The back link names the master at the head of the chain, not page 1, which is the neighbour
    // that links forward to page 3.
    EXPECT_EQ(Page(3)->PageReference()->PrevMaster(), Page(0));
    // Starting from a slave with SlaveChain the walk begins at its master.
    Page(1)->PageReference()->SetNextSlave(nullptr);
    D->FindRefMasterSlave(true, true, true, Page(3));
    EXPECT_EQ(Page(1)->PageReference()->NextSlave(), Page(3));
}

TEST_F(RefChains, FirstLabelsFollowTheChain)
{
    D->FindRefMasterSlave(false, true, true, Page(0));
    // The first call made the forward links from page 0. This one gives page 3 its way back to the
    // master, where the counting of labels starts.
    D->FindRefMasterSlave(true, false, false, Page(3));
    // Eight labels a page: the master's 1 to 8, then 9, 17.
    EXPECT_EQ(D->GetFirstRef(mr_Horizontal, Page(3), QStringLiteral("1")), "17");
    // No vertical ruler is active, so the start label passed in comes back unchanged.
    EXPECT_EQ(D->GetFirstRef(mr_Vertical, Page(3), QStringLiteral("1")), "1");
    std::unique_ptr<TPageReference> Old(Page(0)->PageReference()->Copy());
    // Here the labels are written to the pages. Page 4 is a master of its own, so the update stops
    // before it and it keeps its 1.
    D->RefUpdatePageChain(nullptr, prc_ChainFrom, Page(0), Old.get(), String());
    EXPECT_EQ(First(Page(1)), "9");
    EXPECT_EQ(First(Page(3)), "17");
    EXPECT_EQ(First(Page(4)), "1");

    EXPECT_EQ(D->GetMasterFirstRef(mr_Horizontal, Page(3)), "1");
    Page(0)->SetFirstRef(mr_Horizontal, QStringLiteral("A"));
    EXPECT_EQ(D->GetMasterFirstRef(mr_Horizontal, Page(0)), "A");
    // The vertical direction has no ruler to follow, so the answer is the label of page 3 itself
    // and not that of its master.
    Page(3)->PageReference()->YRef()->SetFirstRef(QStringLiteral("y"));
    EXPECT_EQ(D->GetMasterFirstRef(mr_Vertical, Page(3)), "y");
    // Called for a slave, the setter writes to the master: the new label arrives on page 0.
    D->SetMasterFirstRef(mr_Horizontal, Page(3), QStringLiteral("5"));
    EXPECT_EQ(First(Page(0)), "5");
}

TEST_F(RefChains, ADamagedChainEndsEveryWalk)
{
    D->FindRefMasterSlave(false, true, true, Page(0));
    // 2 -> 4 -> 2 loops, and page 5 names a page of no project.
    Page(3)->PageReference()->SetNextSlave(Page(1));
    Page(4)->PageReference()->SetMasterRef(false);
    // Page 4 points back to page 0, but no forward link leads to it, so a walk along the chain
    // never meets the page it is looking for.
    Page(4)->PageReference()->SetPrevMaster(Page(0));
    // The last page reached still turns the label on, as at a chain's end.
    EXPECT_EQ(D->GetFirstRef(mr_Horizontal, Page(4), QStringLiteral("1")), "25");
    std::unique_ptr<TDocPage> Stray(NewPage(QStringLiteral("x")));
    Page(1)->PageReference()->SetNextSlave(Stray.get());
    // Page 1 now leads to a page outside the project. Only pages 0 and 1 count, so the label moves
    // on by sixteen, from 1 to 17.
    EXPECT_EQ(D->GetFirstRef(mr_Horizontal, Page(4), QStringLiteral("1")), "17");
    std::unique_ptr<TPageReference> Old(Page(0)->PageReference()->Copy());
    D->RefUpdatePageChain(nullptr, prc_WholeChain, Page(0), Old.get(), String());
    // Page 3 still had its initial 1. Getting 17 shows that the whole-chain update made the links
    // anew instead of following the damaged ones.
    EXPECT_EQ(First(Page(3)), "17");
}

TEST_F(RefChains, WholeChainOfAMasterlessSlaveAndAllPagesOfASize)
{
    // The chain search has not run, so this slave knows no master. The whole-chain update then has
    // no start to count from and must leave its 40 alone.
    Page(1)->SetFirstRef(mr_Horizontal, QStringLiteral("40"));
    std::unique_ptr<TPageReference> Old(Page(1)->PageReference()->Copy());
    D->RefUpdatePageChain(nullptr, prc_WholeChain, Page(1), Old.get(), String());
    EXPECT_EQ(First(Page(1)), "40");

    // Another size takes page 4 out of the update, which is why it keeps its spacing of 10000
    // below.
    Page(4)->SetSize(QStringLiteral("A4|ISOA"));
    // Old was copied before this change, so it still has the spacing 10000 and the page has 25000.
    // The update gets both states, and the pages of the same size must take the new one.
    Page(1)->PageReference()->XRef()->SetSpacing(25000);
    D->RefUpdatePageChain(nullptr, prc_AllOfSize | prc_Page, Page(1), Old.get(), String());
    EXPECT_EQ(Page(0)->PageReference()->XRef()->Spacing(), 25000);
    EXPECT_EQ(Page(3)->PageReference()->XRef()->Spacing(), 25000);
    EXPECT_EQ(Page(4)->PageReference()->XRef()->Spacing(), 10000);
    // The temporary swap is undone: the page keeps its new reference.
    EXPECT_EQ(Page(1)->PageReference()->XRef()->Spacing(), 25000);
}

TEST_F(RefChains, ANewPageJoinsTheChainOfTheMasterBeforeIt)
{
    // The first ruled page becomes the master when it is none.
    Page(0)->PageReference()->SetMasterRef(false);
    D->UpdateNewPageReferenceChain(nullptr, Page(1));
    EXPECT_TRUE(Page(0)->PageReference()->MasterRef());
    EXPECT_EQ(Page(1)->PageReference()->PrevMaster(), Page(0));
    EXPECT_EQ(First(Page(1)), "9");
    // The chain is numbered again beyond the new page: with page 0 at 1 and page 1 at 9, page 3
    // follows with 17.
    EXPECT_EQ(First(Page(3)), "17");
    // A master or a page without ruler is no new slave.
    Page(4)->SetFirstRef(mr_Horizontal, "X");
    D->UpdateNewPageReferenceChain(nullptr, Page(4));
    D->UpdateNewPageReferenceChain(nullptr, Page(2));
    EXPECT_EQ(First(Page(4)), "X");
}

// ---- current-path names

class CurrentPath : public ::testing::Test {
protected:
    modeltest::TEnglishTexts Texts;
    // Page 1 has fields 1 to 40 and page 2 goes on with 41 to 80. The name K12 is on three symbols
    // of different types over both pages, so the tests can show which of them follow the coil when
    // it is renamed.
    void SetUp() override
    {
        D = NewDrawing();
        P1 = AddNamedPage(*D, {"K12", "K12", "K3"});
        P2 = AddNamedPage(*D, {"K12", "K15"});
        GiveRuler(P1, true, QStringLiteral("1"), 40);
        GiveRuler(P2, false, QStringLiteral("41"), 40);
        D->FindRefMasterSlave(false, true, true, P1);
        // Base name and ruler label.
        D->TextFormats[tt_SymbolName] = QStringLiteral("42__%s%s");
        // The format text was replaced directly, so the name format has to be taken over from it
        // before any name is built or read.
        D->AssignNameFormat();
        D->CurrentPathNaming = true;
        // A coil in path 12 and a contact of it on page 2; K15 stands far off.
        Sym(P1, 0)->SetPosition({PathX("12"), 50000, 0});
        Sym(P1, 1)->SetSymbolType(st_Ignore, st_None);
        Sym(P2, 0)->SetSymbolType(st_Open, st_None);
        // This position is in the 36th field, which has label 76 on page 2. K15 is thus not the
        // name of the path it stands in, and a rename must leave it alone.
        Sym(P2, 1)->SetPosition({355000, 50000, 0});
    }
    // The middle of the field of page 1 labelled ALabel.
    Integer PathX(const String& ALabel) const
    {
        // The ruler is sampled in steps of 1000 until the label turns up, and half a field is
        // added to get clear of the edge. Label 12 starts near x = 110000 and gives about 115000.
        // A label that is not on page 1 gives -1.
        for (Integer X = 0; X < 400000; X += 1000)
            if (P1->RulerLabel(*P1->PageReference()->XRef(), {X, 0, 0}, false) == ALabel)
                return X + 5000;
        return -1;
    }
    // Collects page 1, moves the coil to path ALabel, renames over the project.
    void MoveCoil(const String& ALabel)
    {
        const Integer AX = PathX(ALabel);
        TCPRenameData Data;
        // Collecting comes before the move, because a symbol only counts while its name still
        // matches the path it stands in. After the move K12 would no longer stand in path 12 and
        // would not be found.
        D->UpdateCurrentPathNames(nullptr, false, false, false, false, 0, P1, P1, false, Data,
                                  nullptr, false);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_FALSE(Data.Empty());
        Sym(P1, 0)->SetPosition({AX, 50000, 0});
        // The second pass renames what Data holds and searches the whole drawing, so symbols on
        // page 2 follow too. It has to use up Data and take back the Processed and Selected marks;
        // a mark left behind would influence the next run.
        D->UpdateCurrentPathNames(nullptr, true, true, false, false, 0, P1, D.get(), false, Data,
                                  nullptr, false);
        EXPECT_TRUE(Data.Empty());
        EXPECT_FALSE(AnyProcessed(*D));
        EXPECT_FALSE(Sym(P1, 0)->Selected());
    }
    std::unique_ptr<TDrawing> D;
    TDocPage* P1 = nullptr;
    TDocPage* P2 = nullptr;
};

TEST_F(CurrentPath, AMovedSymbolTakesItsPathWithItsGroup)
{
    MoveCoil("16");
    EXPECT_EQ(Name(Sym(P1, 0)), "K16");
    // Every symbol of the old name follows, of any page.
    EXPECT_EQ(Name(Sym(P1, 1)), "K16");
    EXPECT_EQ(Name(Sym(P2, 0)), "K16");
    // K3 did not have the old name, so it is not part of the group and keeps its own.
    EXPECT_EQ(Name(Sym(P1, 2)), "K3");
}

TEST_F(CurrentPath, NewChainLabelsRenameAlongTheChain)
{
    // The old ruler must be copied before the new label is set, since the update compares the two
    // to tell which names belonged to a path.
    std::unique_ptr<TPageReference> Old(P1->PageReference()->Copy());
    P1->SetFirstRef(mr_Horizontal, "101");
    D->RefUpdatePageChain(nullptr, prc_ChainFrom, P1, Old.get(), String());
    EXPECT_EQ(First(P2), "141");
    // The coil of path 12 is now in path 112, its contact on page 2 follows.
    EXPECT_EQ(Name(Sym(P1, 0)), "K112");
    EXPECT_EQ(Name(Sym(P2, 0)), "K112");
    EXPECT_FALSE(AnyProcessed(*D));
    // Only this page: the old labels give the names, the new ones the renaming.
    std::unique_ptr<TPageReference> Before(P1->PageReference()->Copy());
    P1->SetFirstRef(mr_Horizontal, "201");
    // The page flag alone also renames the contact on page 2, since the names are followed over
    // the drawing and only the labels are limited to this page.
    D->RefUpdatePageChain(nullptr, prc_Page, P1, Before.get(), String());
    EXPECT_EQ(Name(Sym(P1, 0)), "K212");
    EXPECT_EQ(Name(Sym(P2, 0)), "K212");
}

TEST_F(CurrentPath, ATakenNameGetsTheCounterForm)
{
    // Page number, base name and label: the counter form is the full name and a counter.
    D->TextFormats[tt_SymbolName] = QStringLiteral("142_%s%s%s");
    D->AssignNameFormat();
    for (TGdrSymbol* S : {Sym(P1, 0), Sym(P1, 1), Sym(P2, 0)})
        S->SymbolTexts()->SetName(QStringLiteral("1K12"));
    Sym(P2, 1)->SymbolTexts()->SetName(QStringLiteral("1K15"));
    MoveCoil("15");
    // The wanted name 1K15 already belongs to the second symbol of page 2, so the counter 1 is
    // added to it.
    EXPECT_EQ(Name(Sym(P1, 0)), "1K151");
    EXPECT_EQ(Name(Sym(P2, 0)), "1K151");

    // Checking directly: taken names step the counter on.
    Sym(P1, 2)->SymbolTexts()->SetName(QStringLiteral("1K152"));
    Sym(P1, 2)->SetPosition({5000, 5000, 0});
    // 1K15, 1K151 and 1K152 are all in use by now, so the counter goes on to 3. A name of blanks
    // gives an empty result and no counter.
    EXPECT_EQ(D->CheckCurrentPathName(D->TextFormats[tt_SymbolName], String(), "1K15"), "1K153");
    EXPECT_EQ(D->CheckCurrentPathName(D->TextFormats[tt_SymbolName], String(), "  "), "");
}

TEST_F(CurrentPath, AWaitingSymbolDoesNotBlockItsName)
{
    Sym(P2, 1)->SymbolTexts()->SetName(QStringLiteral("K12"));
    EXPECT_EQ(D->CheckCurrentPathName(D->TextFormats[tt_SymbolName], String(), "K12"), "1");
    // Selected marks a symbol that waits for its own new name. The ignored symbol on page 1 and
    // the contact on page 2 still bear K12 without the mark, and they do not block the name
    // either.
    Sym(P1, 0)->SetSelected(true);
    Sym(P2, 1)->SetSelected(true);
    EXPECT_EQ(D->CheckCurrentPathName(D->TextFormats[tt_SymbolName], String(), "K12"), "K12");
}

TEST_F(CurrentPath, AFormatWithoutCounterFieldEnds)
{
    // Page number and base only: the counter form never changes, so the counter follows the
    // full name instead.
    const String Format = QStringLiteral("14__%s%s");
    Sym(P2, 1)->SymbolTexts()->SetName(QStringLiteral("1K"));
    EXPECT_EQ(D->CheckCurrentPathName(Format, String(), "1K"), "1K1");
}

TEST_F(CurrentPath, RenameCheckAsksAndCancelsCleanly)
{
    TCPRenameData Data;
    QString Asked;
    SetAskYesNoProc([&](const String&, const String& AText) {
        Asked = AText;
        return false;
    });
    // Answering No must leave no trace: Data is emptied again and the symbols lose their
    // selection.
    EXPECT_EQ(D->CheckCurrentPathRename(P1, P1, 0, ns10, false, false, false, Data), ca_ESCRename);
    EXPECT_EQ(Asked.count("&&"), 3);
    EXPECT_TRUE(Asked.startsWith(GetLanguageText(1138) + "&&"));
    EXPECT_TRUE(Data.Empty());
    EXPECT_FALSE(Sym(P1, 0)->Selected());
    // The question proc is still registered and would say No. The seventh argument passes it by,
    // and Data stays filled for the rename that is to follow.
    EXPECT_EQ(D->CheckCurrentPathRename(P1, P1, 0, ns10, false, false, true, Data), ca_Rename);
    EXPECT_FALSE(Data.Empty());
    SetAskYesNoProc(nullptr);
    // Without a question box the answer is No.
    TCPRenameData Other;
    EXPECT_EQ(D->CheckCurrentPathRename(P1, P1, 0, ns10, false, false, false, Other), ca_ESCRename);
    // Nothing to rename on page 2.
    EXPECT_EQ(D->CheckCurrentPathRename(P2, P2, 0, ns10, false, false, false, Other), ca_NoRename);
}

TEST_F(CurrentPath, SkipVarsRenamesATaggedNameOnceAllowed)
{
    auto* Text = dynamic_cast<TNameText*>(Sym(P1, 0)->SymbolTexts()->NameText());
    ASSERT_NE(Text, nullptr);
    // With the last argument set, a name with a tag number is left out of the collection unless
    // its text has been allowed explicitly.
    Text->SetTagNo(7);
    TCPRenameData Data;
    D->UpdateCurrentPathNames(nullptr, false, false, false, false, 0, P1, P1, false, Data, nullptr,
                              true);
    EXPECT_TRUE(Data.Empty());
    Text->SetIncludeInOLEAutoName(true);
    D->UpdateCurrentPathNames(nullptr, false, false, false, false, 0, P1, P1, false, Data, nullptr,
                              true);
    EXPECT_EQ(Data.Symbols.size(), 1u);
    // The permission holds for one pass. It is cleared when the symbol is collected, so a second
    // run would leave the name out again.
    EXPECT_FALSE(Text->IncludeInOLEAutoName());
}

TEST_F(CurrentPath, ARenameWithUndoNeedsTheUndoLayer)
{
    TCPRenameData Data;
    D->UpdateCurrentPathNames(nullptr, false, false, false, false, 0, P1, P1, false, Data, nullptr,
                              false);
    TObject UndoList;
    // The start-up registered the editing layer's hooks; without them nothing may change.
    SetProjectUndoHooks({});
    // The undo list is the only reason for the refusal: the collecting pass above ran without one.
    // The exception must come before any name is changed.
    EXPECT_THROW(D->UpdateCurrentPathNames(nullptr, true, true, false, false, 0, P1, D.get(), false,
                                           Data, &UndoList, false),
                 EInvalidOpException);
    EXPECT_EQ(Name(Sym(P1, 0)), "K12");
}

// ---- relay names

class RelayNames : public ::testing::Test {
protected:
    modeltest::TEnglishTexts Texts;
    void SetUp() override
    {
        D = NewDrawing();
        P1 = AddNamedPage(*D, {"K3", "K4"});
        Sym(P1, 0)->SetSymbolType(st_Relay, st_None);
        Sym(P1, 1)->SetSymbolType(st_Relay, st_None);
        D->SetPageIndex(1);
    }
    // The input proc is global and refers to lists local to a test, so it cannot stay registered
    // after it.
    void TearDown() override { SetInputTextProc(nullptr); }
    std::unique_ptr<TDrawing> D;
    TDocPage* P1 = nullptr;
};

TEST_F(RelayNames, PastedRelaysAreRenamedWithTheirContacts)
{
    std::unique_ptr<TDocPage> Pasted(NewPage(QStringLiteral("9")));
    // The page is in the drawing only while it is being filled. It is taken out again without
    // being freed, because the unique_ptr keeps it, and so its own names do not count as used when
    // the relays are checked.
    D->AddPage(Pasted.get());
    TGeneratedProjectShape Shape;
    Shape.SymbolsPerPage = 5;
    Shape.WiresPerPage = Shape.TextsPerPage = 0;
    FillGeneratedPage(*D, *Pasted, Shape);
    D->RemovePage(Pasted.get(), false);
    const QStringList Names{"K3", "K3", "K3", "K7", "K7"};
    for (int I = 0; I < 5; ++I)
        Sym(Pasted.get(), I)->SymbolTexts()->SetName(Names[I]);
    Sym(Pasted.get(), 0)->SetSymbolType(st_Relay, st_None);
    Sym(Pasted.get(), 1)->SetSymbolType(st_Open, st_None);
    Sym(Pasted.get(), 2)->SetSymbolType(st_Close, st_None);
    Sym(Pasted.get(), 3)->SetSymbolType(st_Relay, st_None);
    Sym(Pasted.get(), 4)->SetSymbolType(st_Relay, st_None);
    // Filled before: the old list is replaced and freed.
    (void)D->SetSymbolRenamingString(std::make_unique<TStringList>());
    D->SymbolRenamingString()->Add(QStringLiteral("stale"));
    D->CheckRelayNames(Pasted->Symbols(), ns10, true);
    // K3 and K4 are taken by the relays of page 1, which makes K5 the first free name. The open
    // and close contacts take it from their relay.
    EXPECT_EQ(Name(Sym(Pasted.get(), 0)), "K5");
    EXPECT_EQ(Name(Sym(Pasted.get(), 1)), "K5");
    EXPECT_EQ(Name(Sym(Pasted.get(), 2)), "K5");
    // K7 is free in the project: both keep it.
    EXPECT_EQ(Name(Sym(Pasted.get(), 3)), "K7");
    EXPECT_EQ(Name(Sym(Pasted.get(), 4)), "K7");
    EXPECT_EQ(Name(Sym(P1, 0)), "K3");
    // One entry is made for each renamed name, not for each symbol: the old name K3 with the relay
    // as its object. The two contacts are not listed.
    ASSERT_EQ(D->SymbolRenamingString()->Count(), 1);
    EXPECT_EQ(D->SymbolRenamingString()->Strings(0), "K3");
    EXPECT_EQ(D->SymbolRenamingString()->Objects(0), Sym(Pasted.get(), 0));
    EXPECT_EQ(Sym(Pasted.get(), 0)->Processed(), false);
    // The list keeps its order.
    EXPECT_EQ(Pasted->Symbols()->Symbol(3), Sym(Pasted.get(), 3));
}

TEST_F(RelayNames, TwoPastedRelaysOfATakenNameShareTheNewName)
{
    std::unique_ptr<TGdrSymbol> A(new TGdrSymbol(Sym(P1, 0)->LibType(), true, true));
    std::unique_ptr<TGdrSymbol> B(new TGdrSymbol(Sym(P1, 0)->LibType(), true, true));
    for (TGdrSymbol* S : {A.get(), B.get()}) {
        S->SetSymbolType(st_Relay, st_None);
        S->SymbolTexts()->SetName(QStringLiteral("K3"));
    }
    // The set is declared after the two symbols and so goes first; it only borrows them, and the
    // unique_ptrs free them.
    TScratch Set{A.get(), B.get()};
    D->CheckRelayNames(Set.get(), ns10, false);
    EXPECT_EQ(Name(A.get()), "K5");
    // The second relay does not move on to K6, since it had the same old name and belongs to the
    // same component.
    EXPECT_EQ(Name(B.get()), "K5");
}

TEST_F(RelayNames, AnIgnoredPageChangesNothing)
{
    std::unique_ptr<TGdrSymbol> A(new TGdrSymbol(Sym(P1, 0)->LibType(), true, true));
    A->SetSymbolType(st_Relay, st_None);
    A->SymbolTexts()->SetName(QStringLiteral("K3"));
    // Symbols on an ignored page do not count as users of a name. K3 is thus free, both for the
    // pasted relay and for a name typed in, which is accepted as entered.
    P1->SetPageFunction(pf_Ignore);
    TScratch Set{A.get()};
    D->CheckRelayNames(Set.get(), ns10, false);
    EXPECT_EQ(Name(A.get()), "K3");
    String Entered = QStringLiteral("K3");
    EXPECT_TRUE(D->CheckRelayNotUsed(A->SymbolTexts()->NameText(), Entered, ns10, String()));
    EXPECT_EQ(Entered, "K3");
}

TEST_F(RelayNames, ATakenNameIsAskedForAgain)
{
    QStringList Captions, Presets;
    QStringList Answers{"K4", "K9"};
    SetInputTextProc([&](const String& ACaption, const String&, String& AValue) {
        Captions << ACaption;
        // The value is noted before it is overwritten, because on entry it holds the name that is
        // proposed.
        Presets << AValue;
        if (Answers.isEmpty())
            return false;
        AValue = Answers.takeFirst();
        return true;
    });
    std::unique_ptr<TGdrSymbol> A(new TGdrSymbol(Sym(P1, 0)->LibType(), true, true));
    String Entered = QStringLiteral("K3");
    // K4 is taken too; K9 differs from the proposal and is checked again, then accepted.
    EXPECT_TRUE(D->CheckRelayNotUsed(A->SymbolTexts()->NameText(), Entered, ns10, String()));
    EXPECT_EQ(Entered, "K9");
    ASSERT_EQ(Presets.size(), 2);
    // K3 and K4 exist, so K5 is proposed. The caption names the rejected entry, K3 in the first
    // window and K4 in the second.
    EXPECT_EQ(Presets[0], "K5");
    EXPECT_TRUE(Captions[0].contains("K3"));
    EXPECT_TRUE(Captions[1].contains("K4"));

    // A blank name checks K1 (free here).
    Entered.clear();
    EXPECT_TRUE(D->CheckRelayNotUsed(A->SymbolTexts()->NameText(), Entered, ns10, String()));
    EXPECT_EQ(Entered, "K1");
    // Accepting a taken proposal unchanged ends the loop.
    Answers = QStringList{"K4"};
    Entered = QStringLiteral("K3");
    // K4 is passed as the proposal and the answer is the same K4. Although it is taken, an
    // unchanged proposal counts as deliberate, and the question is not asked again.
    EXPECT_TRUE(D->CheckRelayNotUsed(A->SymbolTexts()->NameText(), Entered, ns10, "K4"));
    // Cancel.
    Entered = QStringLiteral("K3");
    // The answers are used up by now, so the input proc returns False, which stands for Cancel.
    EXPECT_FALSE(D->CheckRelayNotUsed(A->SymbolTexts()->NameText(), Entered, ns10, String()));
}

// ---- renaming inserted symbols

class RenameInserted : public ::testing::Test {
protected:
    void SetUp() override
    {
        D = NewDrawing();
        P1 = AddNamedPage(*D, {"K1", "K2", "X1", "X1", "X1", "X1", "X1"});
        for (int I = 2; I < 7; ++I) {
            Sym(P1, I)->SetSymbolType(st_Terminal, st_None);
            SetPins(*D, Sym(P1, I), {QString::number(I - 1)});
            // The strip X1 gets the pins 1 to 5 and the group indexes 0 to 4. The tests below
            // count on from these highest values.
            Sym(P1, I)->SetMainGroupIndex(I - 2 > 3 ? 4 : I - 2);
        }
        D->SetPageIndex(1);
    }
    // A page of the project holding the pasted symbols.
    TDocPage* Paste(const QStringList& ANames)
    {
        TDocPage* P = AddNamedPage(*D, ANames);
        return P;
    }
    std::unique_ptr<TDrawing> D;
    TDocPage* P1 = nullptr;
};

TEST_F(RenameInserted, ComponentsKeepTheirSharedNames)
{
    TDocPage* P = Paste({"K1", "K1", "K1", "W1", "S"});
    Sym(P, 3)->SetSymbolType(st_WireNumber, st_None);
    Sym(P, 4)->SetSymbolType(st_Signal, st_None);
    D->RenameSymbols(P->Symbols(), 1, 0, ns10, false, false);
    // K1 and K2 are used on page 1, so the shared name becomes K3 once for all three and not K3,
    // K4 and K5. Wire numbers and signals are not components and keep their names.
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(Name(Sym(P, I)), "K3");
    EXPECT_EQ(Name(Sym(P, 3)), "W1");
    EXPECT_EQ(Name(Sym(P, 4)), "S");
    EXPECT_FALSE(AnyProcessed(*D));
}

TEST_F(RenameInserted, AStartNumberCountsPastEveryUsedName)
{
    TDocPage* P = Paste({"K7", "K9"});
    // The numbers 7 and 9 of the pasted names play no part. Counting starts at 1, passes over K1
    // and K2, and hands out K3 and K4.
    D->RenameSymbols(P->Symbols(), 1, 1, ns10, false, false);
    EXPECT_EQ(Name(Sym(P, 0)), "K3");
    EXPECT_EQ(Name(Sym(P, 1)), "K4");
    TDocPage* Q = Paste({"K17", "K19"});
    // The used names are now K2, K5 and K6. Counting from 1 must find the gaps between them: K1
    // first, then past K2 to K3.
    Sym(P, 0)->SymbolTexts()->SetName("K2");
    Sym(P, 1)->SymbolTexts()->SetName("K2");
    Sym(P1, 1)->SymbolTexts()->SetName("K5");
    Sym(P1, 0)->SymbolTexts()->SetName("K6");
    D->RenameSymbols(Q->Symbols(), 1, 1, ns10, false, false);
    EXPECT_EQ(Name(Sym(Q, 0)), "K1");
    EXPECT_EQ(Name(Sym(Q, 1)), "K3");
}

TEST_F(RenameInserted, TerminalPinsAndGroupIndexesMoveOn)
{
    // Terminals whose figure gives both pins one name keep their pin names equal.
    TGdrLibType* Type = D->LibTypes()->InsertLibType(
        MakeGeneratedLibType(*D->DefTexts(), QStringLiteral("C:\\GEN\\T.SYM"), 2), false);
    // Equal names on both pins of the figure are what makes the symbols report KeepPinNamesEqual,
    // which is checked before the renaming. The type has to be prepared before the symbols are
    // made from it.
    for (int I = 0; I < 2; ++I)
        Type->Connections()->GetItem(I)->PinTexts()->SetPinName("1");
    TDocPage* P = Paste({});
    const QStringList Levels{"1", "2", "3", "3"};
    for (int I = 0; I < 4; ++I) {
        auto* S = new TGdrSymbol(Type, true, true);
        S->SymbolTexts()->SetName("X1");
        S->SetSymbolType(st_Terminal, st_None);
        P->InsertSymbol(S);
        SetPins(*D, S, {Levels[I], Levels[I]});
    }
    // A multi-level terminal: two symbols share pin 3.
    ASSERT_TRUE(Sym(P, 2)->KeepPinNamesEqual());
    D->RenameSymbols(P->Symbols(), 5, 0, ns10, false, false);
    // The strip on page 1 already has pins 1 to 5, so 1, 2 and 3 become 6, 7 and 8. The two
    // symbols that shared pin 3 share pin 8 afterwards, and both pins of each symbol change
    // together.
    EXPECT_EQ(Pins(Sym(P, 0)), (QStringList{"6", "6"}));
    EXPECT_EQ(Pins(Sym(P, 1)), (QStringList{"7", "7"}));
    EXPECT_EQ(Pins(Sym(P, 2)), (QStringList{"8", "8"}));
    EXPECT_EQ(Pins(Sym(P, 3)), (QStringList{"8", "8"}));
    EXPECT_EQ(Name(Sym(P, 0)), "X1");
    EXPECT_FALSE(AnyProcessed(*D));
}

TEST_F(RenameInserted, GroupPassAloneMovesIndexesAboveTheStrip)
{
    std::unique_ptr<TGdrSymbol> AOwn(new TGdrSymbol(Sym(P1, 2)->LibType(), true, true));
    std::unique_ptr<TGdrSymbol> BOwn(new TGdrSymbol(Sym(P1, 2)->LibType(), true, true));
    TGdrSymbol* A = AOwn.get();
    TGdrSymbol* B = BOwn.get();
    for (TGdrSymbol* S : {A, B}) {
        S->SetSymbolType(st_Terminal, st_None);
        S->SymbolTexts()->SetName(QStringLiteral("X1"));
    }
    // The strip on page 1 uses group indexes up to 4, so 1 and 2 move to 5 and 6 and keep their
    // order. The two symbols stand on no page and are reached only through the set.
    A->SetMainGroupIndex(1);
    B->SetMainGroupIndex(2);
    TScratch Set{A, B};
    D->RenameSymbols(Set.get(), 0, 0, ns10, false, false);
    EXPECT_EQ(A->MainGroupIndex(), 5);
    EXPECT_EQ(B->MainGroupIndex(), 6);
    EXPECT_FALSE(A->Processed());
}

// ---- reorganising connections

TEST(ReorgPins, TypesSortTheirPinsAndSymbolsFollow)
{
    auto D = NewDrawing();
    TDocPage* P = AddNamedPage(*D, {"K1", "K2", "K3"});
    TGdrSymbol* S = Sym(P, 0);
    TGdrLibType* Type = S->LibType();
    // The pin texts have to be set up before a name can be written to them. The names 2 and 1 then
    // put the type's pins in the wrong order, which is what the reorganising looks for.
    Type->Connections()->GetItem(0)->InitPinTexts(D->DefTexts());
    Type->Connections()->GetItem(1)->InitPinTexts(D->DefTexts());
    Type->Connections()->GetItem(0)->PinTexts()->SetPinName("2");
    Type->Connections()->GetItem(1)->PinTexts()->SetPinName("1");
    SetPins(*D, S, {"B", "A"});
    // The group index decides whether the question is asked at all; the next test has none and
    // must not see it.
    S->SetMainGroupIndex(1);
    TConnection* First = S->Connections()->GetItem(0);
    QStringList Lines;
    int Shown = 0;
    SetMemoWindowProc([&](TMemoWindowRequest& R) {
        ++Shown;
        Lines = R.Lines;
        EXPECT_EQ(R.Caption, "Reorg. Result");
        EXPECT_EQ(R.Width, 450);
        return true;
    });
    QStringList Asked;
    SetAskYesNoProc([&](const String&, const String& AText) {
        Asked << AText;
        return true;
    });
    D->SetSaved(true);
    D->ReorgSymbolPins();
    EXPECT_EQ(Type->Connections()->GetItem(0)->PinName(), "1");
    // The connection objects themselves have changed places: the one that was first is now second.
    // Code that keeps an index to a connection over this call would reach the other pin.
    EXPECT_EQ(S->Connections()->GetItem(1), First);
    // Answered Yes: the names stay with their places.
    EXPECT_EQ(Pins(S), (QStringList{"B", "A"}));
    EXPECT_FALSE(D->Saved());
    ASSERT_EQ(Shown, 1);
    EXPECT_EQ(Lines.filter("Reorganized").size(), 1);
    EXPECT_EQ(Lines.filter("PinSwopped").size(), 1);
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_TRUE(Asked[0].startsWith("PinSwop K1 page 1 ("));

    // In order now: nothing changes, no window.
    D->ReorgSymbolPins();
    // The counter still stands at 1: with the types already sorted, a second run finds no work and
    // opens no result window.
    EXPECT_EQ(Shown, 1);
    SetMemoWindowProc(nullptr);
    SetAskYesNoProc(nullptr);
}

TEST(ReorgPins, NoQuestionWithoutGroupIndexAndAMismatchedSymbolIsLeft)
{
    auto D = NewDrawing();
    TDocPage* P = AddNamedPage(*D, {"K1", "K2", "K3", "K4"});
    TGdrLibType* Type = Sym(P, 0)->LibType();
    for (int I = 0; I < 2; ++I)
        Type->Connections()->GetItem(I)->InitPinTexts(D->DefTexts());
    Type->Connections()->GetItem(0)->PinTexts()->SetPinName("2");
    Type->Connections()->GetItem(1)->PinTexts()->SetPinName("1");
    SetPins(*D, Sym(P, 0), {"B", "A"});
    // K4 has the same type but lost a connection.
    TGdrSymbol* Short = Sym(P, 3);
    // Extract takes the connection out of the list without freeing it, so the test has to delete
    // it. K4 then has one connection where its type has two.
    delete Short->Connections()->Extract(Short->Connections()->GetItem(1));
    TConnection* KeptFirst = Short->Connections()->GetItem(0);
    int Asked = 0;
    SetAskYesNoProc([&](const String&, const String&) { return ++Asked > 0; });
    QStringList Lines;
    SetMemoWindowProc([&](TMemoWindowRequest& R) {
        Lines = R.Lines;
        return true;
    });
    D->ReorgSymbolPins();
    EXPECT_EQ(Asked, 0);
    // Nobody was asked, so the names went along with their pins: B, A has become A, B. With a Yes,
    // as in the test before, the order would have stayed.
    EXPECT_EQ(Pins(Sym(P, 0)), (QStringList{"A", "B"}));
    // One connection cannot be matched to the two of the type, so K4 is left as it is and reported
    // in the result instead of being sorted in part.
    EXPECT_EQ(Short->Connections()->GetItem(0), KeptFirst);
    EXPECT_EQ(Lines.filter("not reorganized").size(), 1);
    SetMemoWindowProc(nullptr);
    SetAskYesNoProc(nullptr);
}
