// Project-wide services: chapters, pages for several settings, designations in use, merging
// library types, auto-completion texts and branch symbols.

#include "DocumentTestHelpers.h"

#include "designations/ProjectCallbacks.h"
#include "designations/ReferenceIDs.h"
#include "foundation/Language.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"

#include <gtest/gtest.h>

using namespace doctest;

TEST(ProjectServices, ChaptersAndPagesForSeveralSettings)
{
    modeltest::TEnglishTexts Texts;
    auto D = NewDrawing();
    // A leading slash opens a chapter, and its count takes in the opening page itself: "/1" heads
    // 1, 2, 3 and 4, which makes 4. "/5" has just itself, so its count is 1 and HasChapterPages
    // says no. A page inside a chapter counts 0.
    AddPages(*D, {"/1", "2", "3", "4", "/5"});
    TDocPages& P = *D->Pages();
    EXPECT_EQ(D->GetChapterPageCount(P.Page(0)), 4);
    EXPECT_TRUE(D->HasChapterPages(P.Page(0)));
    EXPECT_EQ(D->GetChapterPageCount(P.Page(4)), 1);
    EXPECT_FALSE(D->HasChapterPages(P.Page(4)));
    EXPECT_EQ(D->GetChapterPageCount(P.Page(2)), 0);
    std::unique_ptr<TDocPage> Stray(NewPage("9", pf_Divider));
    EXPECT_EQ(D->GetChapterPageCount(Stray.get()), 0);

    P.Page(2)->SetPageFunction(pf_Part);
    std::unique_ptr<TDocPages> Found(D->M_SetFunctionFindPages());
    ASSERT_TRUE(Found);
    EXPECT_EQ(Found->Count(), 3);
    EXPECT_TRUE(P.Page(1)->Processed());
    EXPECT_FALSE(P.Page(2)->Processed());
    // The result list borrows its pages from the drawing. FreeKeepObjects frees the list but
    // leaves the pages alive, and release must follow so that the unique_ptr does not free the
    // same list a second time.
    Found->FreeKeepObjects();
    (void)Found.release();
    EXPECT_EQ(D->M_TypeFindPages(pt_GroundPlane, pf_Normal, pf_Part), nullptr);

    EXPECT_TRUE(D->HasLists());
    EXPECT_FALSE(D->HasSymbols());
    EXPECT_EQ(D->APageIsAlreadyMarkedAsLastUsedPage(), "");
    P.Page(3)->SetMarkedAsLastUsedPage(true);
    EXPECT_EQ(D->APageIsAlreadyMarkedAsLastUsedPage(), "4");
    const auto Titles = D->GetPageTitles();
    ASSERT_EQ(Titles->Count(), 5);
    EXPECT_EQ(Titles->Strings(1), GetLanguageText(1660) + ": 2");
}

TEST(ProjectServices, DesignationsInUseFromOnePass)
{
    auto D = NewDrawing();
    TDocPage* P = AddNamedPage(*D, {"K1", "K2"});
    TReferenceIDList* Functions = D->ReferenceIDs()->List(asFunction);
    ASSERT_NE(Functions, nullptr);
    TReferenceID* A = Functions->AddReferenceID("=A", "");
    TReferenceID* B = Functions->AddReferenceID("=B", "");
    TReferenceID* C = Functions->AddReferenceID("=C", "");
    auto* Name = dynamic_cast<TNameText*>(P->Symbols()->Symbol(0)->SymbolTexts()->NameText());
    Name->InitReferenceID();
    Name->ReferenceID()->SetItems(asFunction, A);
    P->InitReferenceID();
    P->ReferenceID()->SetItems(asFunction, B);
    // One call renews the Used marks and also reports per kind whether a designation is left over:
    // UnUsed is true here because C has no user, although A and B do.
    const TUsedRefIDStatus Status = D->UpdateReferenceIDsUsed();
    EXPECT_TRUE(A->Used());
    EXPECT_TRUE(B->Used());
    EXPECT_FALSE(C->Used());
    EXPECT_EQ(Functions->UsedCount(), 2);
    EXPECT_TRUE(Status.UnUsed[asFunction]);
    // The same answer as asking every page for each designation.
    for (TReferenceID* Id : {A, B, C})
        EXPECT_EQ(Id->Used(), P->ReferenceIDInUse(nullptr, Id, ri_All));
    TObjectList* Pages = nullptr;
    D->FindReferenceIDsUsed(A, Pages);
    ASSERT_NE(Pages, nullptr);
    EXPECT_EQ(Pages->Count(), 1);
    Pages->FreeKeepObjects();
    // Pages still holds the address of the list freed above. The call must overwrite it, and with
    // no page using C it writes null instead of making an empty list.
    D->FindReferenceIDsUsed(C, Pages);
    EXPECT_EQ(Pages, nullptr);

    auto* Other = dynamic_cast<TNameText*>(P->Symbols()->Symbol(1)->SymbolTexts()->NameText());
    Other->InitReferenceID();
    Other->ReferenceID()->SetItems(asFunction, C);
    EXPECT_FALSE(D->UpdateReferenceIDsUsed().UnUsed[asFunction]);
}

namespace {

TGdrLibType* AddType(TDrawing& D, const QString& AName, Integer ATime)
{
    TGdrLibType* L =
        D.LibTypes()->InsertLibType(MakeGeneratedLibType(*D.DefTexts(), AName, 2), false);
    L->SetFileTime(ATime);
    return L;
}

} // namespace

// The merge goes by the name without its "?n" part: K?1.SYM matches K.SYM, and both have the same
// content and the time 77, so the variant goes and its users move to the plain type. V?2.SYM finds
// no V.SYM and stays under the shorter name. Of the three types one disappears, hence Before - 1.
TEST(ProjectServices, DuplicateLibraryTypesMerge)
{
    auto D = NewDrawing();
    TDocPage* P = AddNamedPage(*D, {});
    TGdrLibType* Plain = AddType(*D, "C:\\LIB\\K.SYM", 77);
    TGdrLibType* Variant = AddType(*D, "C:\\LIB\\K?1.SYM", 77);
    TGdrLibType* Lonely = AddType(*D, "C:\\LIB\\V?2.SYM", 5);
    auto* S = new TGdrSymbol(Variant, true, true);
    P->InsertSymbol(S);
    auto* T = new TGdrSymbol(Lonely, true, true);
    P->InsertSymbol(T);
    // The branch template holds the variant too: it must follow, or the type stays held.
    D->SetBranchSymbol(std::make_unique<TGdrSymbol>(Variant, true, true));
    const int Before = D->LibTypes()->Count();
    TSignalData Signals;
    D->OptimizeLibtypes(Signals);
    EXPECT_EQ(D->LibTypes()->Count(), Before - 1);
    EXPECT_EQ(S->LibType(), Plain);
    EXPECT_EQ(D->BranchSymbol()->LibType(), Plain);
    EXPECT_LT(D->LibTypes()->IndexOf(Plain), D->LibTypes()->Count());
    // A variant without a sibling takes its base name.
    EXPECT_EQ(T->LibType()->LibName(), "C:\\LIB\\V.SYM");

    // Different content and no common file time: both stay.
    TGdrLibType* Other = D->LibTypes()->InsertLibType(
        MakeGeneratedLibType(*D->DefTexts(), "C:\\LIB\\K?3.SYM", 3), false);
    // K?3.SYM has the same base name as K.SYM, so the name alone would allow a merge. Its content
    // was made with 3 instead of 2 and no file time was set on it, which keeps it apart.
    P->InsertSymbol(new TGdrSymbol(Other, true, true));
    const int Now = D->LibTypes()->Count();
    D->OptimizeLibtypes(Signals);
    EXPECT_EQ(D->LibTypes()->Count(), Now);
}

TEST(ProjectServices, AutoCompletionTextsNeedFourCharacters)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    Settings->SetAutoComTexts(TMainTextTypeSet{tt_FreeText, tt_PinFunction});
    auto D = NewDrawing();
    TDocPage* P = AddNamedPage(*D, {"K1"});
    // "abc" has three characters and drops out; "abcd" occurs twice and comes back once. The
    // result is sorted, with the capital of "I0.7" ahead of the small letters, and does not follow
    // the order of insertion.
    for (const char* Text : {"abc", "abcd", "x^yz", "abcd"}) {
        auto* T = new TGdrText(Text, 0, 25, 0, to_LB, 0, {0, 0, 0});
        T->SetTextType(tt_FreeText);
        P->InsertText(T);
    }
    P->Symbols()->Symbol(0)->Connections()->GetItem(0)->PinTexts()->SetPinFunction("I0.7");
    EXPECT_EQ(D->CollectAutoComTexts(false), (QStringList{"I0.7", "abcd", "x^yz"}));
    EXPECT_EQ(D->CollectAutoComTexts(true), (QStringList{"I0.7", "abcd", "x yz"}));

    QStringList Typed;
    // Both hooks are installed through free functions and would outlive this scope, while their
    // lambdas refer to local variables. They are therefore set back to null before the test ends.
    SetTypedTextsProc([&](const QStringList& L) { Typed = L; });
    TMemoWindowRequest Shown;
    // The hook plays the user: it copies the request as it came, adds a line and returns true to
    // accept. The copy comes first, or Shown would hold the added line too.
    SetMemoWindowProc([&](TMemoWindowRequest& R) {
        Shown = R;
        R.Lines << "added";
        return true;
    });
    D->GetAutoComTexts(false);
    EXPECT_EQ(Shown.Caption, GetLanguageTextNoHotkey(386));
    EXPECT_TRUE(Shown.Editable);
    EXPECT_FALSE(Shown.WordWrap);
    EXPECT_EQ(Typed.last(), "added");
    // Cancelled, or without a window: nothing reaches the history.
    Typed.clear();
    SetMemoWindowProc(nullptr);
    D->GetAutoComTexts(false);
    EXPECT_TRUE(Typed.isEmpty());
    SetTypedTextsProc(nullptr);
}

// ---- branch symbols

namespace {

// The page's first branch symbol.
TGdrSymbol* BranchOf(const TDocPage& P)
{
    for (int I = 0; I < P.SymbolCount(); ++I)
        if (P.Symbols()->Symbol(I)->SymbolType1() == st_Branch)
            return P.Symbols()->Symbol(I);
    return nullptr;
}

// A branch figure open upwards: connection 0 left, 1 down, 2 right of its origin.
std::unique_ptr<TGdrSymbol> BranchTemplate(TDrawing& D)
{
    auto* L = new TGdrLibType("C:\\LIB\\BRANCH.SYM");
    L->SetSymbolType1(st_Branch);
    // Insertion order gives the connections their indexes, and the tests below address them by
    // number. Reordering these points would change which wire is expected on which connection.
    for (const T3DLongPoint& P : {T3DLongPoint{-1000, 0, 0}, {0, -1000, 0}, {1000, 0, 0}})
        L->InsertConnection(new TConnection(P, 0));
    TGdrLibType* Type = D.LibTypes()->InsertLibType(L, false);
    auto S = std::make_unique<TGdrSymbol>(Type, true, true);
    S->SetSymbolType(st_Branch, st_None);
    S->SetState(1);
    return S;
}

TGdrLine* AddWire(TDocPage& P, const T3DLongPoint& AFrom, const T3DLongPoint& ATo, Integer AWidth)
{
    auto* W = new TGdrLine(2, ls_Solid, AWidth, 0, 0);
    W->AddLinePoint(AFrom);
    W->AddLinePoint(ATo);
    W->SetLay(1);
    W->SetElectrical(true);
    P.InsertLine(W);
    return W;
}

} // namespace

// Builds one junction at (50000, 50000) from wires leaving right, up and left, so that down is the
// free side. Each wire is 10000 long and has its own pen width, which lets a test tell which wire
// the branch took a width from.
class Branches : public ::testing::Test {
protected:
    void SetUp() override
    {
        D = NewDrawing();
        P = AddNamedPage(*D, {"K1"});
        D->SetBranchSymbol(BranchTemplate(*D));
        const T3DLongPoint C{50000, 50000, 0};
        Right = AddWire(*P, C, {60000, 50000, 0}, 250);
        Up = AddWire(*P, C, {50000, 60000, 0}, 350);
        Left = AddWire(*P, C, {40000, 50000, 0}, 500);
        if (!P->Joins())
            P->CreateJoins();
        auto* J = new TJoin;
        for (TGdrLine* W : {Right, Up, Left})
            J->ConnectPoint(W->Point(0));
        P->Joins()->InsertJoin(J);
    }
    TGdrSymbol* Branch() const { return BranchOf(*P); }
    std::unique_ptr<TDrawing> D;
    TDocPage* P = nullptr;
    TGdrLine *Right = nullptr, *Up = nullptr, *Left = nullptr;
};

TEST_F(Branches, AThreeWireJunctionBecomesABranchAndBack)
{
    D->PlaceBranches(nullptr, nullptr);
    TGdrSymbol* B = Branch();
    ASSERT_NE(B, nullptr);
    // Open downwards: left wire on 0, up wire on 1, right wire on 2, each in its own junction.
    const std::array<TGdrLine*, 3> On{Left, Up, Right};
    // The one junction of three wire ends becomes three junctions of two, each a wire end and a
    // branch connection, and the wire end moves from the common point onto that connection.
    for (int I = 0; I < 3; ++I) {
        TConnection* C = B->Connections()->GetItem(I);
        ASSERT_NE(C->JointTo(), nullptr);
        EXPECT_EQ(C->JointTo()->Count(), 2);
        EXPECT_EQ(On[size_t(I)]->Point(0)->JointTo(), C->JointTo());
        EXPECT_EQ(On[size_t(I)]->Point(0)->Position(), C->Position());
    }
    // The template has connection 0 on the left and 1 below. Here 0 is still on the left while 1
    // lies above, so the figure is mirrored; a half turn would have put 0 on the right.
    EXPECT_LT(B->Connections()->GetItem(0)->X, B->X);
    EXPECT_GT(B->Connections()->GetItem(1)->Y, B->Y);
    EXPECT_GT(B->Connections()->GetItem(2)->X, B->X);
    // State 1: the pens of the wires on connections 0 and 2.
    EXPECT_EQ(B->AltPenWidth(), 500);
    EXPECT_EQ(B->AltPenWidth2(), 250);

    D->ChangeBranchSize(7500);
    EXPECT_EQ(B->Scale(), 1.5);
    EXPECT_EQ(Right->Point(0)->Position(), B->Connections()->GetItem(2)->Position());

    // Removal brings the three pairs back into one junction of three wire points at one position.
    // B is not used after this call, and the one symbol left is K1.
    D->RemoveBranches(nullptr, nullptr);
    EXPECT_EQ(Branch(), nullptr);
    EXPECT_EQ(P->SymbolCount(), 1);
    TJoin* J = Right->Point(0)->JointTo();
    ASSERT_NE(J, nullptr);
    EXPECT_EQ(J->Count(), 3);
    EXPECT_EQ(Up->Point(0)->JointTo(), J);
    EXPECT_EQ(Left->Point(0)->Position(), Right->Point(0)->Position());
}

TEST_F(Branches, ShortOrCollinearWiresKeepTheirDot)
{
    D->MountingModeBend = 10000;
    D->PlaceBranches(nullptr, nullptr);
    EXPECT_EQ(Branch(), nullptr);
    D->MountingModeBend = 0;
    // Two wires leaving to the left.
    Up->Point(1)->SetPosition({30000, 50000, 0});
    // Up now runs from x 50000 to 30000 at the same height as Left, which ends at 40000. The three
    // wires use two sides, and the figure needs three.
    D->PlaceBranches(nullptr, nullptr);
    EXPECT_EQ(Branch(), nullptr);
}

TEST(BranchScale, SizesMapToScales)
{
    // The size is divided by 5000 and raised to the next scale step: 2500 gives exactly 0.5, while
    // 2501 gives 0.5002 and so takes 0.8. The pairs around a limit check that the limit itself
    // belongs to the lower step.
    const std::vector<std::pair<Integer, double>> Cases{{2000, 0.4}, {2001, 0.5}, {2500, 0.5},
                                                        {2501, 0.8}, {4000, 0.8}, {5000, 1.0},
                                                        {7500, 1.5}, {7501, 2.0}};
    for (const auto& [Size, Scale] : Cases)
        EXPECT_EQ(TDrawing::GetBranchScale(Size), Scale) << Size;
}

TEST(BranchPlacing, EachFreeSideTurnsTheFigure)
{
    // Per free side (right, up, left, down): the connection of the wire leaving right, up,
    // left and down.
    const int Expected[4][4] = {{-1, 0, 1, 2}, {2, -1, 0, 1}, {1, 0, -1, 2}, {2, 1, 0, -1}};
    const T3DLongPoint C{50000, 50000, 0};
    // The index is the side, 0 right, 1 up, 2 left, 3 down, in the same order as the columns of
    // Expected and the entries of Along. The three must change together.
    const T3DLongPoint Far[4] = {
        {60000, 50000, 0}, {50000, 60000, 0}, {40000, 50000, 0}, {50000, 40000, 0}};
    for (int Free = 0; Free < 4; ++Free) {
        SCOPED_TRACE(Free);
        auto D = NewDrawing();
        TDocPage* P = AddNamedPage(*D, {"K1"});
        D->SetBranchSymbol(BranchTemplate(*D));
        P->CreateJoins();
        auto* J = new TJoin;
        TGdrLine* Wires[4] = {};
        for (int S = 0; S < 4; ++S)
            if (S != Free) {
                Wires[S] = AddWire(*P, C, Far[S], 250);
                J->ConnectPoint(Wires[S]->Point(0));
            }
        P->Joins()->InsertJoin(J);
        D->PlaceBranches(nullptr, nullptr);
        const TGdrSymbol* B = P->Symbols()->Symbol(1);
        ASSERT_EQ(B->SymbolType1(), st_Branch);
        for (int S = 0; S < 4; ++S) {
            if (S == Free)
                continue;
            const TConnection* Conn = B->Connections()->GetItem(Expected[Free][S]);
            EXPECT_EQ(Wires[S]->Point(0)->JointTo(), Conn->JointTo()) << S;
            // The connection lies on the side its wire leaves to.
            const qint64 DX = qint64(Conn->X) - B->X, DY = qint64(Conn->Y) - B->Y;
            // Along[S] is the offset measured towards side S: a connection 1000 to the left has DX
            // = -1000, so Along[2] is 1000 and passes. The coordinates are widened to qint64
            // before subtracting, so the difference cannot overflow.
            const qint64 Along[4] = {DX, DY, -DX, -DY};
            EXPECT_GT(Along[S], 0) << S;
        }
    }
}

// ---- junctions drawn the old way

class OldBranches : public ::testing::Test {
protected:
    // Test loops also call this by hand to start a case afresh. Assigning D frees the former
    // drawing, so P, Pin and the wire pointers of the round before are dead and have to be fetched
    // again.
    void SetUp() override
    {
        D = NewDrawing();
        P = AddNamedPage(*D, {"K1"});
        D->SetBranchSymbol(BranchTemplate(*D));
        Pin = P->Symbols()->Symbol(0)->Connections()->GetItem(0);
        C = Pin->Position();
        P->CreateJoins();
    }
    // A wire from the pin through the offsets given (relative to the pin).
    TGdrLine* Wire(std::initializer_list<std::pair<Integer, Integer>> AOffsets, Integer AWidth,
                   TColor AColor = 0)
    {
        auto* W = new TGdrLine(4, ls_Solid, AWidth, 0, AColor);
        W->AddLinePoint(C);
        // Each offset counts from the pin, not from the point before: {20000, 0}, {20000, 20000}
        // runs 20000 to the right and then 20000 up.
        for (const auto& [X, Y] : AOffsets)
            W->AddLinePoint({C.X + X, C.Y + Y, 0});
        W->SetLay(1);
        W->SetElectrical(true);
        P->InsertLine(W);
        return W;
    }
    // The wires' first points join the pin in the order given (a group takes each new line
    // point in front).
    void JoinAtPin(std::initializer_list<TGdrLine*> AWires)
    {
        auto* J = new TJoin;
        J->ConnectPoint(Pin);
        const std::vector<TGdrLine*> Wires(AWires);
        // Going backwards leaves the first wire given at the front. The order matters because the
        // conversion treats the first and second wire differently, as the tests on parting lengths
        // show.
        for (auto It = Wires.rbegin(); It != Wires.rend(); ++It)
            J->ConnectPoint((*It)->Point(0));
        ASSERT_EQ(J->Items(0), Wires.front()->Point(0));
        P->Joins()->InsertJoin(J);
    }
    TGdrSymbol* Branch() const { return BranchOf(*P); }
    // The line that starts at the pin after the conversion.
    TGdrLine* Stem() const
    {
        // After a conversion the pin's junction holds the pin and one line point, so the first
        // member that is no connection belongs to the stem. Before it, this would be the front
        // wire.
        TJoin* J = Pin->JointTo();
        for (int I = 0; J && I < J->Count(); ++I)
            if (!J->Items(I)->IsConnection())
                return const_cast<TGdrLine*>(
                    dynamic_cast<const TGdrLine*>(J->Items(I)->LineOfPoint()));
        return nullptr;
    }
    std::unique_ptr<TDrawing> D;
    TDocPage* P = nullptr;
    TConnection* Pin = nullptr;
    T3DLongPoint C;
};

TEST_F(OldBranches, ATAtOnePartingPoint)
{
    // Both wires share the first 20000 and then turn up and down at the same corner, where the
    // branch is expected. The shared stretch, drawn twice before, becomes the stem.
    TGdrLine* Up = Wire({{20000, 0}, {20000, 20000}}, 250);
    TGdrLine* Down = Wire({{20000, 0}, {20000, -20000}}, 250);
    JoinAtPin({Up, Down});
    D->ChangeOldBranches(nullptr, nullptr);
    TGdrSymbol* B = Branch();
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->State(), 4);
    EXPECT_EQ(B->Direction(), 2700);
    EXPECT_EQ(B->X, C.X + 20000);
    // The pin keeps one wire: the stem, which ends on connection 1.
    ASSERT_EQ(Pin->JointTo()->Count(), 2);
    TGdrLine* S = Stem();
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(S->Point(S->Count() - 1)->JointTo(), B->Connections()->GetItem(1)->JointTo());
    // The wire turning left of the direction is on connection 0, the other on 2.
    EXPECT_EQ(Up->Point(0)->JointTo(), B->Connections()->GetItem(0)->JointTo());
    EXPECT_EQ(Down->Point(0)->JointTo(), B->Connections()->GetItem(2)->JointTo());
    EXPECT_EQ(Up->Count(), 2);
}

TEST_F(OldBranches, ARightAngledPartingAtDifferentLengths)
{
    // Straight ends at 40000 and Turning leaves it at 20000, so 20000 remain beyond the corner:
    // too little for an allowance of 30000, enough for 10000. The refused first call leaves the
    // junction as it is, so the second can work on it.
    TGdrLine* Straight = Wire({{40000, 0}}, 250);
    TGdrLine* Turning = Wire({{20000, 0}, {20000, -20000}}, 250);
    JoinAtPin({Straight, Turning});
    // The second wire parts first: it must part at least the bend allowance earlier.
    D->MountingModeBend = 30000;
    D->ChangeOldBranches(nullptr, nullptr);
    EXPECT_EQ(Branch(), nullptr);
    D->MountingModeBend = 10000;
    D->ChangeOldBranches(nullptr, nullptr);
    TGdrSymbol* B = Branch();
    ASSERT_NE(B, nullptr);
    // Turning right of the direction: state 6, the figure along the direction.
    EXPECT_EQ(B->State(), 6);
    EXPECT_EQ(B->Direction(), 0);
    // In this shape the stem takes connection 0, the turning wire 1 and the straight one 2. Where
    // both wires turn at one corner, as in the test above, the stem takes 1.
    EXPECT_EQ(Turning->Point(0)->JointTo(), B->Connections()->GetItem(1)->JointTo());
    EXPECT_EQ(Straight->Point(0)->JointTo(), B->Connections()->GetItem(2)->JointTo());
    EXPECT_EQ(Stem()->Point(Stem()->Count() - 1)->JointTo(),
              B->Connections()->GetItem(0)->JointTo());
}

TEST_F(OldBranches, TheFirstWirePartingFirstNeedsNoLength)
{
    // The first wire turns at 20000 and the second ends at 20500, just 500 further on, yet the
    // branch is made under an allowance of 30000. Turning left gives state 5, where turning right
    // gave 6 above.
    TGdrLine* Turning = Wire({{20000, 0}, {20000, 20000}}, 250);
    TGdrLine* Straight = Wire({{20500, 0}}, 250);
    JoinAtPin({Turning, Straight});
    D->MountingModeBend = 30000;
    D->ChangeOldBranches(nullptr, nullptr);
    ASSERT_NE(Branch(), nullptr);
    EXPECT_EQ(Branch()->State(), 5);
}

TEST_F(OldBranches, TheStemTakesTheLookOfTheWiderOrColouredWire)
{
    struct TCase {
        Integer W1Width, W2Width;
        int W1Colour, W2Colour; // old palette index, -1 for black
        bool StemLikeW2;
    };
    // The wider pen gives the stem its look. With equal widths a coloured wire goes ahead of a
    // black one, and if both are coloured the first wire wins.
    const std::vector<TCase> Cases{{250, 500, -1, -1, true},
                                   {500, 250, -1, -1, false},
                                   {250, 250, -1, 1, true},
                                   {250, 250, 1, -1, false},
                                   {250, 250, 1, 2, false}};
    for (const TCase& K : Cases) {
        SCOPED_TRACE(&K - Cases.data());
        SetUp();
        const auto Colour = [](int I) { return I < 0 ? TColor(0) : OldPaletteColor(I); };
        TGdrLine* W1 = Wire({{20000, 0}, {20000, 20000}}, K.W1Width, Colour(K.W1Colour));
        TGdrLine* W2 = Wire({{20000, 0}, {20000, -20000}}, K.W2Width, Colour(K.W2Colour));
        JoinAtPin({W1, W2});
        D->ChangeOldBranches(nullptr, nullptr);
        ASSERT_NE(Stem(), nullptr);
        const TGdrLine* Like = K.StemLikeW2 ? W2 : W1;
        EXPECT_EQ(Stem()->PenWidth(), Like->PenWidth());
        EXPECT_EQ(Stem()->PenIndex(), Like->PenIndex());
    }
}

TEST_F(OldBranches, OtherJunctionsStay)
{
    // Two wires lying on each other, and a junction of four members.
    TGdrLine* A = Wire({{20000, 0}, {20000, 20000}}, 250);
    TGdrLine* B = Wire({{20000, 0}, {20000, 20000}}, 250);
    JoinAtPin({A, B});
    D->ChangeOldBranches(nullptr, nullptr);
    EXPECT_EQ(Branch(), nullptr);
    TGdrLine* Third = Wire({{20000, 0}, {20000, -20000}}, 250);
    // Third would part from the others at 20000, but the pin with three wires makes four members,
    // one more than in the junctions converted above. The final count shows that nothing was taken
    // out.
    Pin->JointTo()->ConnectPoint(Third->Point(0));
    D->ChangeOldBranches(nullptr, nullptr);
    EXPECT_EQ(Branch(), nullptr);
    EXPECT_EQ(Pin->JointTo()->Count(), 4);
}

TEST_F(OldBranches, AWireNumberOnTheWayNeeds5000BeyondTheBranch)
{
    // The two values lie on either side of the limit: with a wire number on the way, the wire
    // going on past the corner at 20000 has to run at least 5000 further.
    for (const Integer Beyond : {4999, 5000}) {
        SCOPED_TRACE(Beyond);
        SetUp();
        // W1 runs straight through a wire-number symbol at 10 mm; W2 turns down at 20 mm.
        TGdrLine* Before = Wire({{10000, 0}}, 250);
        auto* After = new TGdrLine(2, ls_Solid, 250, 0, 0);
        After->AddLinePoint({C.X + 10000, C.Y, 0});
        After->AddLinePoint({C.X + 20000 + Beyond, C.Y, 0});
        After->SetLay(1);
        After->SetElectrical(true);
        P->InsertLine(After);
        auto* WireNo = new TGdrSymbol(P->Symbols()->Symbol(0)->LibType(), true, true);
        WireNo->SetSymbolType(st_WireNumber, st_None);
        P->InsertSymbol(WireNo);
        TConnection* NoPin = WireNo->Connections()->GetItem(0);
        // Moves the symbol by the distance from its pin to the target, so the pin, not the
        // symbol's origin, lands on C.X + 10000 and meets the two wire ends joined below.
        WireNo->SetPosition({WireNo->X + C.X + 10000 - NoPin->X, WireNo->Y + C.Y - NoPin->Y, 0});
        auto* AtNo = new TJoin;
        AtNo->ConnectPoint(NoPin);
        AtNo->ConnectPoint(Before->Point(1));
        AtNo->ConnectPoint(After->Point(0));
        P->Joins()->InsertJoin(AtNo);
        TGdrLine* Turning = Wire({{20000, 0}, {20000, -20000}}, 250);
        JoinAtPin({Before, Turning});
        D->ChangeOldBranches(nullptr, nullptr);
        if (Beyond < 5000) {
            EXPECT_EQ(Branch(), nullptr);
            EXPECT_EQ(NoPin->JointTo(), AtNo);
            continue;
        }
        TGdrSymbol* B = Branch();
        ASSERT_NE(B, nullptr);
        EXPECT_EQ(B->State(), 6);
        // The pieces became one wire, cut again where the symbol now stands: the middle of its
        // longest segment, from the branch's connection 2 to the far end.
        const TConnection* Right = B->Connections()->GetItem(2);
        ASSERT_NE(NoPin->JointTo(), nullptr);
        EXPECT_EQ(NoPin->JointTo()->Count(), 3);
        // The far end lies at C.X + 25000. Were connection 2 at C.X + 21000, the number would
        // stand at C.X + 23000.
        EXPECT_EQ(NoPin->X, (Right->X + C.X + 20000 + Beyond) / 2);
        EXPECT_EQ(NoPin->Y, C.Y);
        EXPECT_EQ(WireNo->Direction(), 0);
    }
}
