/*
 * Renames symbols the way the object list's full-name column does, and checks which other texts
 * follow and how undo brings them back. TNameEdit keeps the rows, the link built from them and the
 * undo list together, so a test builds it over some symbols, calls Apply, compares the texts and
 * calls UndoAll. Texts that share a link id change together even across pages. The last two tests
 * call the text-changing functions directly, with an undo list of their own.
 */
#include "ObjectListerTestProject.h"

#include "objectlists/ObjectListerColumns.h"
#include "objectlists/ObjectListerNameLink.h"
#include "objectlists/ObjectListerRows.h"

#include "editing/UndoItem.h"
#include "editing/UndoList.h"
#include "links/SymbTextLink.h"
#include "model/SymbolTexts.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"

#include <gtest/gtest.h>

using namespace oltest;

namespace {

// The full-name column's link over symbol rows, as the window asks for it.
struct TNameEdit {
    TNameEdit(TProject& AProject, const std::vector<TGdrSymbol*>& ASymbols)
    {
        for (TGdrSymbol* S : ASymbols) {
            Rows.push_back(std::make_unique<TObjectListerSymbolRow>(&AProject.W));
            Rows.back()->SetSymbol(S);
        }
        std::vector<TObjectListerRow*> Raw;
        for (auto& R : Rows)
            Raw.push_back(R.get());
        auto L = TOLColumnSymbolFullName(nullptr).CreateObjLink(Raw);
        Link.reset(dynamic_cast<TOLSymbTextLink*>(L.release()));
    }
    void Apply(const QString& AName, TGetNameMode AMode = gs_Same, Integer AInc = 1)
    {
        // As the name dialog writes its edits: assigning, not comparing.
        Link->ObjLink()->SetAssignData(true);
        Link->ObjLink()->SetName(AName);
        Link->ObjLink()->GetNameMode = AMode;
        // The name mode is set on the object link above and passed again here with the increment,
        // so both places must get the same value.
        Link->Apply({AInc, ns10, AMode}, Undo);
    }
    void UndoAll(TDrawing* D)
    {
        TUndoRun Run{nullptr, nullptr, D, nullptr, nullptr};
        Undo.UndoAll(Run);
    }

    // Link is built from raw pointers to these rows. Members are destroyed in reverse order, so
    // declaring Rows first lets the link go before the rows it was made from.
    std::vector<std::unique_ptr<TObjectListerSymbolRow>> Rows;
    std::unique_ptr<TOLSymbTextLink> Link;
    TUndoList Undo;
};

String NameOf(const TGdrSymbol* S)
{
    return S->SymbolTexts()->Name();
}

} // namespace

TEST(ObjectListerNameLink, ALinkedNameTextOnAnotherPageFollowsAndComesBackInOneUndo)
{
    TProject P;
    TGdrSymbol* K1 = P.Symbol(P.A, 0);
    TGdrText* Name = K1->SymbolTexts()->NameText();
    Name->SetLinkID(11);
    // Same wording and same link id as the name text, but a free text on page B, so the two share
    // nothing except the link.
    TGdrText* Linked = FreeText(*P.B, Name->TheText(), 11);
    // A known old value, so that a new stamp on page B shows up as a difference.
    P.B->SetPageTime(1);
    const String Before = Linked->TheText();

    TNameEdit E(P, {K1});
    E.Apply("K7");
    EXPECT_EQ(NameOf(K1), "K7");
    EXPECT_EQ(Linked->TheText(), Name->TheText());
    // Without this check the comparison above would also pass if neither text had changed.
    EXPECT_NE(Linked->TheText(), Before);
    EXPECT_NE(P.B->PageTime(), 1) << "the page of the linked text is stamped";
    EXPECT_TRUE(E.Link->ObjLink()->LinkedTexts.empty());
    EXPECT_FALSE(E.Link->LastApplyChangeTitle.isEmpty());

    E.UndoAll(P.D);
    EXPECT_EQ(NameOf(P.Symbol(P.A, 0)), "-K1");
    EXPECT_EQ(Linked->TheText(), Before);
}

TEST(ObjectListerNameLink, ANameTextAloneInItsGroupLosesItsLinkId)
{
    TProject P;
    TGdrSymbol* K1 = P.Symbol(P.A, 0);
    // No other text carries id 12, so the group has one member. Renaming dissolves it and sets the
    // id back to 0, which stands for no link.
    K1->SymbolTexts()->NameText()->SetLinkID(12);
    TNameEdit E(P, {K1});
    E.Apply("K8");
    EXPECT_EQ(NameOf(K1), "K8");
    EXPECT_EQ(K1->SymbolTexts()->NameText()->LinkID(), 0);
}

TEST(ObjectListerNameLink, SeveralSymbolsAreCountedOnByTheIncrement)
{
    TProject P;
    // The order of this vector is the counting order, across pages: with increment 2 the rows get
    // 10, 10+2=12 and 12+2=14.
    TNameEdit E(P, {P.Symbol(P.A, 0), P.Symbol(P.A, 1), P.Symbol(P.B, 0)});
    E.Apply("K10", gs_CountUp, 2);
    EXPECT_EQ(NameOf(P.Symbol(P.A, 0)), "K10");
    EXPECT_EQ(NameOf(P.Symbol(P.A, 1)), "K12");
    EXPECT_EQ(NameOf(P.Symbol(P.B, 0)), "K14");
    EXPECT_EQ(E.Undo.Count(), 3) << "one change item per symbol";
    E.UndoAll(P.D);
    EXPECT_EQ(NameOf(P.Symbol(P.B, 0)), "-K3");
}

TEST(ObjectListerNameLink, ATerminalsEqualPinNamesChangeTogetherInOneList)
{
    TProject P;
    const bool OldInUse = PinTextsInUse();
    SetPinTextsInUse(true);
    TGdrSymbol* X =
        doctest::AddPlcSymbol(*P.D, *P.A, st_Terminal, "-X1", {{"1", "", "ET"}, {"1", "", "ET"}});
    // Pin names stay equal where the library type's pins share one name.
    for (int I = 0; I < 2; ++I)
        X->LibTypeConnections()->GetItem(I)->PinTexts()->SetPinName("1");
    ASSERT_TRUE(X->KeepPinNamesEqual());
    TGdrText* First = X->Connections()->GetItem(0)->PinTexts()->PinNameText();
    TUndoList Undo;
    // Just the first pin's text is passed in; the second pin has to follow because the symbol
    // keeps its pin names equal.
    OLDoChangeText(*P.D, "5", ns10, First, P.A, X, nullptr, &Undo);
    for (int I = 0; I < 2; ++I)
        EXPECT_EQ(X->Connections()->GetItem(I)->PinTexts()->PinName(), "5") << I;
    ASSERT_EQ(Undo.Count(), 1);
    // Both pin changes sit inside one list item, so a single undo step restores the two names
    // together.
    EXPECT_EQ(Undo.Items(0)->UndoFunction(), uf_List);
    TUndoRun Run{nullptr, nullptr, P.D, nullptr, nullptr};
    Undo.UndoAll(Run);
    for (int I = 0; I < 2; ++I)
        EXPECT_EQ(X->Connections()->GetItem(I)->PinTexts()->PinName(), "1") << I;
    SetPinTextsInUse(OldInUse);
}

TEST(ObjectListerNameLink, AnUnlinkedTextIsNoGroup)
{
    TProject P;
    TGdrText* A = FreeText(*P.A, "a");
    TGdrText* B = FreeText(*P.B, "b");
    TUndoList Undo;
    // FreeText leaves the link id at 0 here. Although A itself is passed in, it stays unchanged as
    // well, and no undo item is recorded.
    OLChangeLinkText(*P.D, "z", ns10, A, true, true, &Undo);
    EXPECT_EQ(A->TheText(), "a");
    EXPECT_EQ(B->TheText(), "b") << "link id 0 gathers nothing";
    EXPECT_EQ(Undo.Count(), 0);
}
