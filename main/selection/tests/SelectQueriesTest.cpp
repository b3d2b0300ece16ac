/*
 * Exercises the questions and small operations of the selection state: stepping to a neighbouring
 * object, adding the current object to the area, sorting connections, and asking about owners,
 * groups and names. The tests set the public members of Sel by hand, call an operation and read
 * the members back. Before a step the current object and ObjectOwner, the list that is stepped
 * through, have to agree. Page, view and selection come from the shared fixture and are built anew
 * for each test.
 */
#include "SelectionTestPages.h"

#include "foundation/Language.h"
#include "model/SymbolTexts.h"
#include "symbols/Reference.h"
#include "symbols/SymbolList.h"

using namespace seltest;

namespace {

class SelectQueriesTest : public SelectionTest {};

TEST_F(SelectQueriesTest, SteppingWrapsRoundTheOwnerList)
{
    TGdrSymbol* A = undotest::AddTwoPin(*P1, {10000, 10000, 0});
    TGdrSymbol* B = undotest::AddTwoPin(*P1, {20000, 10000, 0});
    // B is the last of the two symbols, so the step forward has to wrap to A, and the step back
    // from A, the first, has to wrap to B.
    Sel->CurSymbol = B;
    Sel->HiLiSymbol = true;
    Sel->ObjectOwner = P1->Symbols();
    Sel->HighLight(DC());
    Sel->NextPrevSymbol(DC(), true);
    EXPECT_EQ(Sel->CurSymbol, A);
    EXPECT_TRUE(Sel->HighLightOn);
    Sel->NextPrevSymbol(DC(), false);
    EXPECT_EQ(Sel->CurSymbol, B);

    // A line step selects the whole new line from its first point.
    TGdrLine* L1 = undotest::AddWire(*P1, {{0, 0, 0}, {1000, 0, 0}});
    TGdrLine* L2 = undotest::AddWire(*P1, {{0, 5000, 0}, {1000, 5000, 0}});
    Sel->Clear(false);
    Sel->CurLine = L1;
    Sel->ObjectOwner = P1->Lines();
    // Starts false, so the true read after the step can only have been set by the step.
    Sel->StartOfSeg = false;
    Sel->NextPrevLine(DC(), true);
    EXPECT_EQ(Sel->CurLine, L2);
    EXPECT_EQ(Sel->CurLinePoint, L2->FirstPoint());
    EXPECT_TRUE(Sel->StartOfSeg);
    EXPECT_TRUE(L2->AllPointsSelected());
}

TEST_F(SelectQueriesTest, SteppingThroughASymbolsTextsPassesItsCrossReference)
{
    TGdrSymbol* S = undotest::AddTwoPin(*P1, {100000, 100000, 0});
    S->SymbolTexts()->SetName("K1");
    S->SymbolTexts()->SetSymbFunction("Motor");
    // A reference is made only if the symbol has none, so an existing one is not replaced.
    if (!S->Reference())
        S->SetReference(new TReference(S));
    S->Reference()->SetRefType(rt_SingleRef);
    auto* Ref = dynamic_cast<TGdrText*>(S->Reference()->RefObject());
    ASSERT_TRUE(Ref);
    ASSERT_TRUE(Ref->TextType() == tt_SingleRef || Ref->TextType() == tt_SignalRef);
    TSymbolTexts* Texts = S->SymbolTexts();
    // With a single text, first and last would be the same object and the steps below could not be
    // told apart.
    ASSERT_GT(Texts->Count(), 1);
    auto* Last = dynamic_cast<TGdrText*>(Texts->Last());
    auto* First = dynamic_cast<TGdrText*>(Texts->First());
    ASSERT_TRUE(Last && First);

    Sel->CurText = Last;
    Sel->HiLiText = Sel->IsSymbolText = true;
    Sel->RefParent = Sel->RefObject = S;
    Sel->ObjectOwner = Texts;
    // The reference text hangs on the symbol's Reference, not on the list in ObjectOwner, yet it
    // takes part in the ring: Last, Ref, First going forward and First, Ref, Last going back.
    Sel->NextPrevText(DC(), true);
    EXPECT_EQ(Sel->CurText, Ref) << "past the last text: the cross reference";
    Sel->NextPrevText(DC(), true);
    EXPECT_EQ(Sel->CurText, First) << "the reference is left for the first text";
    Sel->NextPrevText(DC(), false);
    EXPECT_EQ(Sel->CurText, Ref) << "back before the first text";
    Sel->NextPrevText(DC(), false);
    EXPECT_EQ(Sel->CurText, Last);
}

TEST_F(SelectQueriesTest, InsertingTheCurrentSymbolTogglesItsMembership)
{
    TGdrSymbol* S = undotest::AddTwoPin(*P1, {10000, 10000, 0});
    struct TStep {
        bool DoNotDelete;
        int InArea;
    };
    // The rounds build on each other with the same symbol: added (1), kept because DoNotDelete is
    // true (1), taken out because it is already in and DoNotDelete is false (0), added again (1).
    const TStep Steps[] = {{false, 1}, {true, 1}, {false, 0}, {true, 1}};
    for (const TStep& St : Steps) {
        // InsertCurSymbol leaves CurSymbol null, so it is set again for each round.
        Sel->CurSymbol = S;
        Sel->InsertCurSymbol(St.DoNotDelete);
        EXPECT_EQ(Sel->CurSymbol, nullptr);
        const TSymbols* In = Sel->CurArea->Symbols();
        EXPECT_EQ(In ? In->Count() : 0, St.InArea) << St.DoNotDelete;
    }
    EXPECT_TRUE(Sel->SymbolInSelection(S));
    EXPECT_FALSE(Sel->SymbolInSelection(nullptr));

    // A symbol text joins as a free text and keeps its own type.
    S->SymbolTexts()->SetName("K1");
    TGdrText* Name = S->SymbolTexts()->NameText();
    Sel->CurText = Name;
    Sel->IsSymbolText = true;
    Sel->InsertCurText(false);
    EXPECT_EQ(Name->TextType(), tt_SymbolName);
    EXPECT_TRUE(Sel->TextInSelection(Name));
    EXPECT_EQ(Name->Owner(), S) << "the text keeps its owner";
}

TEST_F(SelectQueriesTest, ConnectionsSortLeftToRightWithTheirOwners)
{
    const T3DLongPoint At[] = {{0, 5, 0}, {10, 0, 0}, {0, 2, 0}};
    std::vector<TGdrSymbol*> Owners;
    for (const T3DLongPoint& P : At) {
        // The first pin lies 2000 to the left of the symbol's position, so the shift puts that pin
        // exactly on P.
        TGdrSymbol* S = undotest::AddTwoPin(*P1, {P.X + 2000, P.Y, 0});
        Owners.push_back(S);
        Sel->CurConnection = S->Connections()->GetItem(0);
        Sel->ConnSymbol = S;
        Sel->InsertCurConnection(false);
    }
    Sel->SortConnsAndSymbs(cm_LeftRight);
    TConnections* C = Sel->CurArea->Connections();
    ASSERT_EQ(C->Count(), 3);
    // Sorted by X and then by Y: (0, 2) is entry 2, (0, 5) is entry 0 and (10, 0) is entry 1.
    const int Order[] = {2, 0, 1};
    for (int I = 0; I < 3; ++I) {
        EXPECT_EQ(C->GetItem(I)->Position().X, At[Order[I]].X) << I;
        EXPECT_EQ(C->GetItem(I)->Position().Y, At[Order[I]].Y) << I;
        // The owner list has to be reordered together with the connections, or a connection would
        // be paired with another one's symbol.
        EXPECT_EQ(Sel->ConnSymbols->Symbol(I), Owners[std::size_t(Order[I])]) << I;
    }
}

TEST_F(SelectQueriesTest, OwnerAndGroupQuestions)
{
    EXPECT_FALSE(Sel->AllConnSymbolsAreSignals()) << "no owner list";
    Sel->ConnSymbols = new TSymbols;
    EXPECT_TRUE(Sel->AllConnSymbolsAreSignals()) << "an empty owner list";
    Sel->ConnSymbols->Add(undotest::AddTwoPin(*P1, {0, 0, 0}, st_Signal));
    EXPECT_TRUE(Sel->AllConnSymbolsAreSignals());
    Sel->ConnSymbols->Add(undotest::AddTwoPin(*P1, {0, 0, 0}));
    EXPECT_FALSE(Sel->AllConnSymbolsAreSignals());

    Sel->Clear(false);
    for (int I = 0; I < 2; ++I) {
        Sel->CurSymbol = undotest::AddTwoPin(*P1, {10000 * I, 50000, 0});
        Sel->CurSymbol->SetObjGrpID(4);
        Sel->InsertCurSymbol(false);
    }
    Integer Group = 0;
    EXPECT_TRUE(Sel->SameGroupSelected(Group));
    EXPECT_EQ(Group, 4);
    // Symbols and texts are judged together: one text of group 5 beside two symbols of group 4 is
    // enough for a no.
    TGdrText* T = AddText(*P1, "five", {0, 0, 0});
    T->SetObjGrpID(5);
    Sel->CurText = T;
    Sel->InsertCurText(false);
    EXPECT_FALSE(Sel->SameGroupSelected(Group));
    EXPECT_EQ(Sel->NoOfSelectedSymbols(), 2);
    EXPECT_FALSE(Sel->OnlyCablesSelected());
}

TEST_F(SelectQueriesTest, NamesOfSelectedObjects)
{
    TGdrText* T = AddText(*P1, "hello", {0, 0, 0});
    EXPECT_EQ(Sel->GetSelectedObjectName(T), "hello");
    EXPECT_EQ(Sel->GetSelectedObjectName(nullptr), "");
    // An arc has no text to be named by, so the answer is a language text.
    TArc A({0, 0, 0}, 1000, 0, 3600, 0, 1);
    EXPECT_EQ(Sel->GetSelectedObjectName(&A), GetLanguageText(509));
}

} // namespace
