/*
 * Checks the rows of the object lists on their own: what each kind answers about its object, what
 * it asks of the window, and how rows disappear with removed objects. The small builders make a
 * row and hand it its object; Add moves it into a list and returns a plain pointer for later
 * comparison. The sorted list is tested with simple key and id items. The last two tests compare
 * rows kept by a watch with rows that outlive their objects.
 */
#include "ObjectListerTestProject.h"

#include "objectlists/ObjectListerRows.h"

#include "symbols/Connections.h"

#include <gtest/gtest.h>

using namespace oltest;

namespace {

template <class R> R* Add(TObjectListerRowList& AList, std::unique_ptr<R> ARow)
{
    // The pointer is taken before the move, since ARow is empty afterwards. It stays usable for as
    // long as the list keeps the row.
    R* Raw = ARow.get();
    AList.Add(std::move(ARow));
    return Raw;
}

std::unique_ptr<TObjectListerSymbolRow> SymbolRow(TDocWindow* W, TGdrSymbol* S)
{
    auto R = std::make_unique<TObjectListerSymbolRow>(W);
    R->SetSymbol(S);
    return R;
}

std::unique_ptr<TObjectListerConnectionRow> PinRow(TDocWindow* W, TConnection* C)
{
    auto R = std::make_unique<TObjectListerConnectionRow>(W);
    R->SetConnection(C);
    return R;
}

std::unique_ptr<TObjectListerTextRow> TextRow(TDocWindow* W, TDocPage* P, TGdrText* T)
{
    // Text and line rows are told their page when they are built, whereas the symbol and pin rows
    // below report theirs from the object alone.
    auto R = std::make_unique<TObjectListerTextRow>(W, P);
    R->SetText(T);
    return R;
}

std::unique_ptr<TObjectListerLineRow> LineRow(TDocWindow* W, TDocPage* P, TGdrLine* L)
{
    auto R = std::make_unique<TObjectListerLineRow>(W, P);
    R->SetLine(L);
    return R;
}

std::unique_ptr<TObjectListerPageRow> PageRow(TDocWindow* W, TDocPage* P)
{
    auto R = std::make_unique<TObjectListerPageRow>(W);
    R->SetPage(P);
    return R;
}

} // namespace

TEST(ObjectListerRows, EachRowNamesItsObjectAndPage)
{
    TProject P;
    TGdrSymbol* K3 = P.Symbol(P.B, 0);
    TConnection* Pin = K3->Connections()->GetItem(0);
    auto S = SymbolRow(&P.W, K3);
    auto C = PinRow(&P.W, Pin);
    auto Page = PageRow(&P.W, P.A);
    EXPECT_EQ(S->GetKvnObject(), K3);
    EXPECT_EQ(S->Page(), P.B);
    EXPECT_EQ(C->GetKvnObject(), Pin);
    EXPECT_EQ(C->Symbol(), K3) << "a pin row's symbol is the pin's owner";
    EXPECT_EQ(C->Page(), P.B);
    // A page row has no object to offer, so callers must expect null here.
    EXPECT_EQ(Page->GetKvnObject(), nullptr);

    // A row read back as an object of another class fails instead of answering garbage.
    TObjectListerTextRow Wrong(&P.W, P.B);
    // SetStatusObject takes an object of another class without complaint; the mismatch surfaces
    // when Text() casts it back.
    Wrong.SetStatusObject(K3);
    EXPECT_THROW(Wrong.Text(), EInvalidCast);
}

TEST(ObjectListerRows, GoToPassesThePageNumberTheWindowNeeds)
{
    TProject P;
    TGdrSymbol* K3 = P.Symbol(P.B, 0);
    TConnection* Pin = K3->Connections()->GetItem(0);
    const int B = P.NumberOf(P.B);
    // The wanted number must differ from 0, which stands for no page number, and from the first
    // page, or a wrong answer could pass unnoticed.
    ASSERT_GT(B, 1);
    struct TCase {
        const char* Name;
        std::unique_ptr<TObjectListerRow> Row;
        TObject* Object;
        int PageNo;
        bool Safe;
    };
    std::vector<TCase> Cases;
    Cases.push_back({"symbol", SymbolRow(&P.W, K3), K3, B, false});
    Cases.push_back({"pin", PinRow(&P.W, Pin), Pin, B, true});
    Cases.push_back({"text", TextRow(&P.W, P.B, P.Text), P.Text, B, true});
    Cases.push_back({"text without page", TextRow(&P.W, nullptr, P.Text), P.Text, 0, true});
    // A line row passes 0 even though it knows its page, unlike the text row above, which passes
    // the number when it has a page.
    Cases.push_back({"line, page known", LineRow(&P.W, P.B, P.Wire), P.Wire, 0, true});
    for (const TCase& C : Cases) {
        P.W.Calls.clear();
        C.Row->GotoObject();
        ASSERT_EQ(P.W.Calls.size(), 1u) << C.Name;
        const TGotoCall& G = P.W.Calls[0];
        EXPECT_EQ(G.Object, C.Object) << C.Name;
        EXPECT_EQ(G.PageNo, C.PageNo) << C.Name;
        EXPECT_EQ(G.Safe, C.Safe) << C.Name;
        EXPECT_TRUE(G.Select) << C.Name;
        EXPECT_FALSE(G.KeepSelection) << C.Name;
    }

    // A page row changes the page instead.
    P.W.Calls.clear();
    // The window's current page changes directly, so no go-to call is recorded.
    PageRow(&P.W, P.B)->GotoObject();
    EXPECT_TRUE(P.W.Calls.empty());
    EXPECT_EQ(P.W.CurPage(), P.B);
}

namespace {

// Key decides the order, while Id records the arrival, so items with equal keys can still be told
// apart.
struct TItem {
    int Key;
    int Id;
};

int ByKey(const TItem& A, const TItem& B)
{
    return A.Key < B.Key ? -1 : A.Key > B.Key ? 1 : 0;
}

std::vector<int> Ids(const TObjectListSorted<TItem>& L)
{
    std::vector<int> R;
    for (int I = 0; I < L.Count(); ++I)
        R.push_back(L.Items(I)->Id);
    return R;
}

int Add(TObjectListSorted<TItem>& L, int AKey, int AId)
{
    return L.Add(std::make_unique<TItem>(TItem{AKey, AId}));
}

} // namespace

TEST(ObjectListerRows, TheSortedListKeepsEqualItemsInTheirOrderOfArrival)
{
    TObjectListSorted<TItem> L;
    EXPECT_FALSE(L.IsSorted());
    // No comparer is set yet, so these are appended as given. Sorting then yields keys 1 5 5 9,
    // with ids 2 1 3 4.
    for (auto [Key, Id] : {std::pair{5, 1}, {1, 2}, {5, 3}, {9, 4}})
        Add(L, Key, Id);
    L.Sort(&ByKey);
    ASSERT_TRUE(L.IsSorted());
    ASSERT_EQ(L.Items(1)->Key, 5);
    EXPECT_EQ(Add(L, 5, 5), 3) << "a third equal item goes after both";
    EXPECT_EQ(Add(L, 0, 6), 0);
    // Six items are in the list by now, with keys 0 1 5 5 5 9, so the largest key goes to index 6,
    // the end.
    EXPECT_EQ(Add(L, 10, 7), 6);
    EXPECT_EQ(Ids(L).back(), 7);

    // A new comparer replaces the old one for later insertions.
    L.Sort([](const TItem& A, const TItem& B) { return -ByKey(A, B); });
    EXPECT_EQ(L.Items(0)->Id, 7);
    EXPECT_EQ(Add(L, 4, 8), 5) << "after 10 9 5 5 5, before 1";

    // Clear drops the comparer: the next Add appends.
    L.Clear();
    EXPECT_FALSE(L.IsSorted());
    Add(L, 9, 1);
    // In a sorted list key 1 would go before 9 at index 0; index 1 shows that it was appended.
    EXPECT_EQ(Add(L, 1, 2), 1);
}

// The rows of removed objects go before anything can reach them; run under the sanitizers a
// row left behind would read freed memory.
TEST(ObjectListerRows, RowsOfRemovedObjectsGoWithThem)
{
    TProject P;
    TObjectListerRowList Rows;
    // The watch works on Rows and the drawing. Being declared after both, it is destroyed before
    // them.
    TObjectListerRowWatch Watch(*P.D, Rows);
    int Removed = 0;
    Watch.OnRowsRemoved = [&](int N) { Removed += N; };
    TGdrSymbol* K1 = P.Symbol(P.A, 0);
    TGdrSymbol* K2 = P.Symbol(P.A, 1);
    TGdrSymbol* K3 = P.Symbol(P.B, 0);
    auto* KeptRow = Add(Rows, SymbolRow(&P.W, K1));
    Add(Rows, SymbolRow(&P.W, K2));
    Add(Rows, PinRow(&P.W, K2->Connections()->GetItem(0)));
    Add(Rows, PinRow(&P.W, K2->Connections()->GetItem(1)));
    Add(Rows, SymbolRow(&P.W, K3));
    Add(Rows, PinRow(&P.W, K3->Connections()->GetItem(0)));
    Add(Rows, TextRow(&P.W, P.B, P.Text));
    Add(Rows, LineRow(&P.W, P.B, P.Wire));
    Add(Rows, PageRow(&P.W, P.B));
    Add(Rows, PageRow(&P.W, P.A));
    for (int I = 0; I < Rows.Count(); ++I)
        EXPECT_TRUE(RowObjectInProject(*Rows.Items(I))) << I;

    // A symbol takes its pins' rows along.
    P.A->Symbols()->RemoveSymbol(nullptr, K2, nullptr, true);
    // K2's own row and the rows of its two pins go, which leaves 7 of the 10.
    EXPECT_EQ(Removed, 3);
    EXPECT_EQ(Rows.Count(), 7);

    // A page freed with everything on it.
    P.D->RemovePage(P.B, true);
    EXPECT_EQ(Rows.Count(), 2) << "the symbol, pin, text, line and page rows of the page went";
    // The remaining rows move up without being rebuilt: the first is still the very object that
    // was added for K1.
    EXPECT_EQ(Rows.Items(0), KeptRow);
    EXPECT_TRUE(RowObjectInProject(*KeptRow));
    KeptRow->GotoObject();
    EXPECT_EQ(P.W.Calls.size(), 1u);
}

TEST(ObjectListerRows, ARowIsCheckedAgainstTheProjectWithoutTouchingItsObject)
{
    TProject P;
    TGdrSymbol* K3 = P.Symbol(P.B, 0);
    // Rows not kept by a watch, as between a removal and the provider's clean-up.
    std::vector<std::unique_ptr<TObjectListerRow>> Stale;
    Stale.push_back(SymbolRow(&P.W, K3));
    Stale.push_back(PinRow(&P.W, K3->Connections()->GetItem(0)));
    Stale.push_back(TextRow(&P.W, P.B, P.Text));
    Stale.push_back(LineRow(&P.W, P.B, P.Wire));
    Stale.push_back(PageRow(&P.W, P.B));
    auto Kept = TextRow(&P.W, P.A, FreeText(*P.A, "kept"));
    P.D->RemovePage(P.B, true);
    // The objects are gone by now, so the check has to work from the stored pointers without
    // reading through them.
    for (const auto& R : Stale)
        EXPECT_FALSE(RowObjectInProject(*R));
    EXPECT_TRUE(RowObjectInProject(*Kept));

    // An object gone from a page that stays.
    auto Gone = TextRow(&P.W, P.A, FreeText(*P.A, "gone"));
    // The text is fetched from the row before the removal. Afterwards the row still holds the
    // pointer, but page A no longer has the text.
    P.A->RemoveText(nullptr, Gone->Text(), true);
    EXPECT_FALSE(RowObjectInProject(*Gone));
    EXPECT_FALSE(RowObjectInProject(TObjectListerSymbolRow(&P.W))) << "no object";
}
