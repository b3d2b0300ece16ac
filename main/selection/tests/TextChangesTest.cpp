/*
 * Checks the operations that change texts: renaming with and without counting, negating with a
 * marker, and swapping texts or pins. A test builds a few symbols or texts, selects them through
 * the members of Sel or with SelectTexts, and passes the fixture's History to the operation. Many
 * of them take a fingerprint of the drawing first and compare it after undo. One operation has to
 * make a single step, however many texts it touches.
 */
#include "SelectionTestPages.h"

#include "main/symbols/tests/ComponentTestSupport.h"
#include "model/SymbolTexts.h"
#include "selection/AreaLists.h"
#include "symbols/Connections.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

using namespace seltest;
using namespace undotest;

namespace {

class TextChangesTest : public SelectionTest {
protected:
    // Runs after every test here, so an answerer set by one of them does not reach the next.
    ~TextChangesTest() override { SetDialogAnswerer({}); }
    std::string Print() const { return DrawingFingerprint(*Drawing); }
    // Takes over the symbol and passes it on to the page, P1 unless another is given. The plain
    // pointer is fetched before release, because S is empty afterwards.
    TGdrSymbol* Put(std::unique_ptr<TGdrSymbol> S, const T3DLongPoint& APos,
                    TDocPage* APage = nullptr)
    {
        S->SetPosition(APos);
        TGdrSymbol* R = S.get();
        (APage ? APage : P1)->InsertSymbol(S.release());
        return R;
    }
    static String PinName(const TGdrSymbol* S, int I)
    {
        return S->Connections()->GetItem(I)->PinTexts()->PinName();
    }
    static QStringList Names(const TTexts* ATexts)
    {
        QStringList R;
        for (int I = 0; I < ATexts->Count(); ++I)
            R << ATexts->Items(I)->TheText();
        return R;
    }
    // Fills the area directly, without a drag. The order given matters where an operation follows
    // the first text.
    void SelectTexts(std::initializer_list<TGdrText*> ATexts)
    {
        for (TGdrText* T : ATexts)
            selection_detail::AddText(*Sel->CurArea, T);
        Sel->MultiSelect = true;
    }
};

TEST_F(TextChangesTest, ATerminalThatKeepsItsPinNamesEqualRenamesThemAllInOneStep)
{
    TGdrSymbol* X =
        Put(comptest::MakeSymbol("X1", st_Terminal, 0, "", {"1", "1"}), {50000, 50000, 0});
    ASSERT_TRUE(X->KeepPinNamesEqual());
    TGdrText* First = X->Connections()->GetItem(0)->PinTexts()->PinNameText();
    TGdrText* Second = X->Connections()->GetItem(1)->PinTexts()->PinNameText();
    const std::string Before = Print();
    // Both pins selected: the second is done with the first and does not advance the counter.
    SelectTexts({First, Second});
    String Text = "5";
    // Text goes in as "5" and comes back as "6", while both pins carry "5": the two pins use up
    // one value between them.
    Sel->ChangeText(nullptr, Text, gs_CountUp, ns10, 1, &History);
    EXPECT_EQ(PinName(X, 0), "5");
    EXPECT_EQ(PinName(X, 1), "5");
    EXPECT_EQ(Text, "6");
    ASSERT_EQ(History.Count(), 1);
    ExpectUndoRedoCycles(History, P1, Drawing.get(), Before, Print());
    THistoryDriver{History, P1, Drawing.get()}.Undo();
    // The two names are joined for the check, so "11" means that each pin is "1" again.
    EXPECT_EQ(PinName(X, 0) + PinName(X, 1), "11");
    // Called directly, with null for its last two arguments, the change to this pin must be
    // refused with an exception.
    EXPECT_THROW(Sel->DoChangeText(nullptr, false, "7", ns10, First, nullptr, nullptr), EUndoError);
}

TEST_F(TextChangesTest, CountingGivesSuccessiveValuesAndReturnsTheLast)
{
    TGdrText* T[3] = {AddText(*P1, "a", {1000, 0, 0}), AddText(*P1, "b", {2000, 0, 0}),
                      AddText(*P1, "c", {3000, 0, 0})};
    SelectTexts({T[0], T[1], T[2]});
    const std::string Before = Print();
    String Text = "K8";
    Sel->ChangeText(nullptr, Text, gs_CountUp, ns10, 1, &History);
    // The first text gets the start value itself, and the whole number is counted, so K9 is
    // followed by K10.
    EXPECT_EQ(Names(P1->Texts()), (QStringList{"K8", "K9", "K10"}));
    EXPECT_EQ(Text, "K10");
    ASSERT_EQ(History.Count(), 1);
    ExpectUndoRedoCycles(History, P1, Drawing.get(), Before, Print());
}

TEST_F(TextChangesTest, ARelayNameAnotherRelayUsesIsRefusedWhenTheUserGivesNoOther)
{
    Put(comptest::MakeSymbol("K1", st_Relay), {10000, 10000, 0});
    TGdrSymbol* K2 = Put(comptest::MakeSymbol("K2", st_Relay), {30000, 10000, 0});
    // The question about the name already in use is answered without a new name, so K2 has to keep
    // its own.
    SetDialogAnswerer([](TDialogRequest& R) { R.Result = 0; });
    Sel->CurText = K2->SymbolTexts()->NameText();
    Sel->RefObject = K2;
    String Text = "K1";
    Sel->ChangeText(nullptr, Text, gs_Same, ns10, 1, &History);
    EXPECT_EQ(K2->SymbolTexts()->StringName(), "K2");
}

TEST_F(TextChangesTest, ALinkedTextWhosePartnersAllWentLosesItsLink)
{
    TGdrText* T = AddText(*P1, "old", {1000, 1000, 0});
    // No other text in this drawing carries the link 42, so the change has to set it back to 0.
    T->SetLinkID(42);
    Sel->CurText = T;
    String Text = "new";
    Sel->ChangeText(nullptr, Text, gs_Same, ns10, 1, &History);
    EXPECT_EQ(T->TheText(), "new");
    EXPECT_EQ(T->LinkID(), 0);
}

TEST_F(TextChangesTest, NegatingWrapsInTheMarkerAndAMultiSelectionFollowsItsFirstText)
{
    const QChar M(171);
    TGdrText* A = AddText(*P1, "A", {1000, 0, 0});
    Sel->CurText = A;
    Sel->NegateUnderLinetext(nullptr, M, &History);
    EXPECT_EQ(A->TheText(), String(M) + "A" + M);
    // The same call takes the markers off again when the text is already wrapped.
    Sel->NegateUnderLinetext(nullptr, M, &History);
    EXPECT_EQ(A->TheText(), "A");

    TGdrText* B = AddText(*P1, String(M) + "B" + M, {2000, 0, 0});
    TGdrText* C = AddText(*P1, "C" + String(M), {3000, 0, 0});
    // A comes first and is unmarked at this point, so all three end up wrapped: B already is and
    // stays so, and C, with a marker only at its end, gets one pair and not a third marker.
    SelectTexts({A, B, C});
    const std::string Before = Print();
    History.ClearList();
    Sel->NegateUnderLinetext(nullptr, M, &History);
    EXPECT_EQ(Names(P1->Texts()),
              (QStringList{String(M) + "A" + M, String(M) + "B" + M, String(M) + "C" + M}));
    ASSERT_EQ(History.Count(), 1);
    ExpectUndoRedoCycles(History, P1, Drawing.get(), Before, Print());
}

TEST_F(TextChangesTest, SwappingExchangesContentsOrPlaces)
{
    TGdrSymbol* K = Put(comptest::MakeSymbol("K1"), {10000, 10000, 0});
    TGdrText* Free = AddText(*P1, "free", {50000, 50000, 0});
    TGdrText* Name = K->SymbolTexts()->NameText();
    std::string Before = Print();
    // With a symbol's text involved only the contents are exchanged, so the name stays in its
    // place at the symbol.
    Sel->TextSwop(nullptr, Free, Name, &History);
    EXPECT_EQ(Free->TheText(), "K1");
    EXPECT_EQ(K->SymbolTexts()->StringName(), "free");
    ExpectUndoRedoCycles(History, P1, Drawing.get(), Before, Print());

    History.ClearList();
    TGdrText* Other = AddText(*P1, "other", {70000, 20000, 0});
    Other->SetDirection(900);
    Before = Print();
    // Two free texts trade position and direction and keep their contents. The direction of 900
    // set above makes the exchange of directions visible.
    Sel->TextSwop(nullptr, Free, Other, &History);
    EXPECT_EQ(Free->Position(), (T3DLongPoint{70000, 20000, 0}));
    EXPECT_EQ(Free->Direction(), 900);
    EXPECT_EQ(Other->Position(), (T3DLongPoint{50000, 50000, 0}));
    EXPECT_EQ(Other->TheText(), "other");
    ExpectUndoRedoCycles(History, P1, Drawing.get(), Before, Print());
}

TEST_F(TextChangesTest, SwappingPinsOfTwoTerminalsRenamesEveryPinInOneStep)
{
    TGdrSymbol* X1 = Put(comptest::MakeSymbol("X1", st_Terminal, 0, "", {"1", "1"}), {10000, 0, 0});
    TGdrSymbol* X2 = Put(comptest::MakeSymbol("X2", st_Terminal, 0, "", {"2", "2"}), {30000, 0, 0});
    const std::string Before = Print();
    // One pin of each terminal is named, but a terminal keeps its pin names equal, so the second
    // pin of each has to follow: 11 and 22 become 22 and 11.
    Sel->PinSwop(nullptr, X1->Connections()->GetItem(0), X2->Connections()->GetItem(1), X1, X2,
                 &History);
    EXPECT_EQ(PinName(X1, 0) + PinName(X1, 1) + PinName(X2, 0) + PinName(X2, 1), "2211");
    ASSERT_EQ(History.Count(), 1);
    THistoryDriver{History, P1, Drawing.get()}.Undo();
    EXPECT_EQ(PinName(X1, 0) + PinName(X1, 1) + PinName(X2, 0) + PinName(X2, 1), "1122");
    EXPECT_EQ(Print(), Before);
}

TEST_F(TextChangesTest, PinSwappingASymbolWithAnOddNumberOfLibraryPinsChangesNothing)
{
    TGdrSymbol* S = Put(comptest::MakeSymbol("A1", st_Normal, 0, "", {"1", "2", "3"}), {0, 0, 0});
    Sel->CurSymbol = S;
    const std::string Before = Print();
    // Three pins cannot be paired off, so the call reports false and records no step.
    EXPECT_FALSE(Sel->PinSwopSymbols(nullptr, &History));
    EXPECT_EQ(Print(), Before);
    EXPECT_EQ(History.Count(), 0);

    TGdrSymbol* Four =
        Put(comptest::MakeSymbol("A2", st_Normal, 0, "", {"2", "1", "4", "3"}), {50000, 0, 0});
    Sel->CurSymbol = Four;
    const std::string Four0 = Print();
    // With four pins the first two trade names and so do the last two, which turns 2143 into 1234.
    EXPECT_TRUE(Sel->PinSwopSymbols(nullptr, &History));
    // By the library's names: "1" with "2", "3" with "4".
    EXPECT_EQ(PinName(Four, 0) + PinName(Four, 1) + PinName(Four, 2) + PinName(Four, 3), "1234");
    ASSERT_EQ(History.Count(), 1);
    THistoryDriver{History, P1, Drawing.get()}.Undo();
    EXPECT_EQ(Print(), Four0);
}

} // namespace
