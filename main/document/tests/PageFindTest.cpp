/*
 * Checks the searches that turn a point, a pointer, a designation or a page number into an object
 * of a page. Point searches return their hit through output parameters and may move the given
 * point onto it, so the tests set the point anew. Searches over the page list give a list of
 * symbols or a page index, with null or -1 for a miss. A long randomised test runs each text
 * search twice, by walking the lists and by way of the search grids, and demands equal results
 * while the page keeps changing.
 */
#include "DocumentTestHelpers.h"

#include "designations/ReferenceIDs.h"
#include "document/ProjectGenerator.h"
#include "document/RefFrame.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/Arcs.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/ContactRef.h"
#include "symbols/NameText.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

using namespace doctest;

namespace {

// Generated pages of one symbol each, with AObjects wires and free texts, nothing signal-joined.
std::unique_ptr<TDrawing> OneSymbolPages(int APages, int AObjects)
{
    modeltest::StrokeFont();
    TGeneratedProjectShape Shape;
    Shape.Pages = APages;
    Shape.SymbolsPerPage = 1;
    Shape.WiresPerPage = AObjects;
    Shape.TextsPerPage = AObjects;
    Shape.SignalJoinedPerPage = 0;
    return MakeGeneratedProject(Shape);
}

// A page of the generator with one symbol at (20000, 20000) whose second pin (22000, 22000)
// starts a wire to (28000, 22000), and the free text "Text 1" at (20000, 24000).
struct PageFindTest : ::testing::Test {
    PageFindTest()
    {
        D = OneSymbolPages(1, 1);
        P = D->Pages()->Page(0);
        S = P->Symbols()->Symbol(0);
        W = static_cast<TGdrLine*>(P->Lines()->Items(0));
        T = P->Texts()->Items(0);
        // Find asks for layer 1, so the text is put there to be within its reach.
        T->SetLay(1);
    }

    // Data is cleared for every call, so fields left from an earlier hit cannot pass for a result.
    // The point goes in and comes out: after a hit it may lie on the object. ACommand names what
    // has been searched already, so c_Symbol passes over the symbols.
    TMainObject* Find(TKvnCommand ACommand, T3DLongPoint& APoint, bool SymbolTexts = true)
    {
        Data = {};
        Integer FindLay = -2;
        return P->PosFindObject(ACommand, false, Data, FindLay, TSnap{d_XY, 500, false, {}}, 1,
                                SymbolTexts, false, APoint, false);
    }

    modeltest::TTestSettings Settings;
    std::unique_ptr<TDrawing> D;
    TDocPage* P = nullptr;
    TGdrSymbol* S = nullptr;
    TGdrLine* W = nullptr;
    TGdrText* T = nullptr;
    TFindObjectData Data;
};

} // namespace

// At the second pin several things coincide: the pin's name text, the symbol and the wire's end.
// Each of the first three searches shuts out what the one before it returned and so uncovers the
// next.
TEST_F(PageFindTest, PointSearchOrder)
{
    // A pin: its name text first; without symbol texts the symbol.
    T3DLongPoint At{22000, 22000, 0};
    auto* PinText = dynamic_cast<TGdrText*>(Find(c_None, At, true));
    ASSERT_NE(PinText, nullptr);
    EXPECT_TRUE(Data.IsSymbolText);
    EXPECT_EQ(Data.RefParent, S);
    At = {22000, 22000, 0};
    EXPECT_EQ(Find(c_None, At, false), S);
    EXPECT_FALSE(Data.IsSymbolText);

    // Symbols searched already: the wire behind the pin, the point moved onto its end.
    At = {22200, 21900, 0};
    // The point is 200 and 100 units off the wire's end, within the 500 given in the snap.
    EXPECT_EQ(Find(c_Symbol, At, false), W);
    EXPECT_EQ(Data.AOwner, P->Lines());
    EXPECT_TRUE(Data.PointHit);
    EXPECT_EQ(At, (T3DLongPoint{22000, 22000, 0}));

    // The body: the symbol with the page's symbols as owner.
    At = {20000, 19000, 0};
    // The point is 1000 away from the symbol's position and well clear of both pins, so no
    // connection is reported.
    EXPECT_EQ(Find(c_None, At, false), S);
    EXPECT_EQ(Data.AOwner, P->Symbols());
    EXPECT_EQ(Data.Connection, nullptr);

    // A free text before anything else; with texts searched already, nothing there.
    At = {20100, 24100, 0};
    EXPECT_EQ(Find(c_None, At), T);
    EXPECT_EQ(Data.AOwner, P->Texts());
    EXPECT_FALSE(Data.IsSymbolText);
    At = {20100, 24100, 0};
    // c_Text rules out the texts, and the point is clear of the symbol and the wire, so nothing is
    // left to find.
    EXPECT_EQ(Find(c_Text, At), nullptr);
}

// A line may end on a free pin or on the loose end of another line. A pin is answered with its
// symbol in Owner, a line end with the line in L.
TEST_F(PageFindTest, WhereALineMayEnd)
{
    bool PointHit = false, Start = false;
    TJoinPoint* LP = nullptr;
    TGdrLine* L = nullptr;
    TConnection* C = nullptr;
    TGdrSymbol* Owner = nullptr;
    const TSnap Snap{d_XY, 500, false, {}};
    T3DLongPoint At{18000, 22000, 0}; // the free pin
    S->Connections()->GetItem(0)->SetElectrical(true);
    EXPECT_TRUE(P->PosFindLineOrConnection(Snap, At, PointHit, Start, LP, L, C, Owner, true, true,
                                           true, 1));
    EXPECT_EQ(Owner, S);
    // Only the first of the three flags differs from the call above, so it alone shuts out the
    // pin.
    EXPECT_FALSE(P->PosFindLineOrConnection(Snap, At, PointHit, Start, LP, L, C, Owner, false, true,
                                            true, 1));
    At = {28000, 22000, 0}; // the wire's free end
    EXPECT_TRUE(P->PosFindLineOrConnection(Snap, At, PointHit, Start, LP, L, C, Owner, true, true,
                                           true, 1));
    EXPECT_EQ(L, W);
    // Fixing the end point is enough to make the same place unavailable to a new line.
    W->LastPoint()->SetFixPoint(true);
    At = {28000, 22000, 0};
    EXPECT_FALSE(P->PosFindLineOrConnection(Snap, At, PointHit, Start, LP, L, C, Owner, true, true,
                                            true, 1));
}

// These searches take the address of an object and tell whether, and in which symbol or line, the
// page holds it.
TEST_F(PageFindTest, MembershipAndRemoval)
{
    EXPECT_TRUE(P->PointerFindSymbol(S));
    EXPECT_TRUE(P->PointerFindLine(W));
    EXPECT_TRUE(P->PointerFindText(T));
    // A symbol's name text stands on the page but belongs to the symbol, so it is not among the
    // page's own texts.
    EXPECT_FALSE(P->PointerFindText(S->SymbolTexts()->NameText()));
    int Index = -1;
    EXPECT_EQ(P->PointerFindConnection(S->Connections()->GetItem(1), Index), S);
    // Returns the line and puts the position of the point within it into Index, counted from 0.
    EXPECT_EQ(P->PointerFindLinePoint(W->Point(1), Index), W);
    EXPECT_EQ(Index, 1);

    // A pin text is not the page's to remove.
    TGdrText* PinText = S->Connections()->GetItem(0)->PinTexts()->PinNameText();
    // The call passes without an exception, and the pin keeps the very same text object.
    P->RemoveText(nullptr, PinText, true);
    EXPECT_EQ(S->Connections()->GetItem(0)->PinTexts()->PinNameText(), PinText);
    P->RemoveText(nullptr, T, true);
    EXPECT_EQ(P->Texts()->Count(), 0);
}

TEST(PageFind, PointInsideTheLines)
{
    auto D = NewDrawing();
    D->AddPage(NewPage("1"));
    TDocPage& P = *D->Pages()->Page(0);
    // A page without lines encloses no point.
    EXPECT_FALSE(P.PointInPolyLine({5, 5, 0}));
    // The four corners are given once each; the edge from (0, 10) back to (0, 0) is implied by the
    // polygon test.
    auto* Box = new TGdrLine(4, ls_Solid, 250, 0, 0);
    for (const T3DLongPoint& C : {T3DLongPoint{0, 0, 0}, T3DLongPoint{10, 0, 0},
                                  T3DLongPoint{10, 10, 0}, T3DLongPoint{0, 10, 0}})
        Box->AddLinePoint(C);
    P.InsertLine(Box);
    EXPECT_TRUE(P.PointInPolyLine({5, 5, 0}));
    EXPECT_FALSE(P.PointInPolyLine({15, 5, 0}));
    EXPECT_TRUE(PointInLinePolygon({5, 5, 0}, Box));
    EXPECT_FALSE(PointInLinePolygon({5, 5, 0}, nullptr));
}

namespace {

// Three pages of one symbol each: the first symbol carries =F1, the third =F1+L1, and the
// second page itself carries =F2.
struct PageListDesignationTest : ::testing::Test {
    PageListDesignationTest()
    {
        D = OneSymbolPages(3, 0);
        Name(0)->ReferenceID()->SetItems(asFunction, &F1);
        // Kept in a variable because Name starts the designations anew: calling it again for +L1
        // would drop =F1.
        TNameText* Third = Name(2);
        Third->ReferenceID()->SetItems(asFunction, &F1);
        Third->ReferenceID()->SetItems(asLocation, &L1);
        TDocPage* Second = D->Pages()->Page(1);
        // Creates the page's designations, as Name does for a symbol's text, and so has to come
        // before SetItems.
        Second->InitReferenceID();
        Second->ReferenceID()->SetItems(asFunction, &F2);
    }
    // The symbol's name text with new, empty designations.
    TNameText* Name(int APage)
    {
        auto* N = dynamic_cast<TNameText*>(
            D->Pages()->Page(APage)->Symbols()->Symbol(0)->SymbolTexts()->NameText());
        EXPECT_NE(N, nullptr);
        N->InitReferenceID();
        return N;
    }
    TGdrSymbol* SymbolOf(int APage) const { return D->Pages()->Page(APage)->Symbols()->Symbol(0); }
    // Copies the addresses of the found symbols while Own holds the list. The list counts as used
    // up afterwards, which is why the tests set Found to null before the next search. A null list
    // gives an empty vector.
    static std::vector<TObject*> Items(TSymbols* AList)
    {
        const TBorrowedList<TSymbols> Own(AList);
        std::vector<TObject*> R;
        for (int I = 0; AList && I < AList->Count(); ++I)
            R.push_back(AList->Items(I));
        return R;
    }

    modeltest::TTestSettings Settings;
    // Passed to SetItems by address. They are declared before D and so outlive it, since members
    // are destroyed in reverse order.
    TReferenceID F1{"=F1", ""}, F2{"=F2", ""}, L1{"+L1", ""}, Unused{"=F9", ""};
    std::unique_ptr<TDrawing> D;
};

// Symbols come back in page order. Found stays null when nothing matches, so a caller must be
// ready for null as well as for a filled list.
TEST_F(PageListDesignationTest, SymbolsAreFoundOnEveryPage)
{
    const TDocPages& Pages = *D->Pages();
    TSymbols* Found = nullptr;
    Pages.ReferenceIDFindSymbols(&F1, Found);
    EXPECT_EQ(Items(Found), (std::vector<TObject*>{SymbolOf(0), SymbolOf(2)}));
    Found = nullptr;
    Pages.ReferenceIDFindSymbols(&Unused, Found);
    EXPECT_EQ(Found, nullptr) << "no list without a hit";

    // The record matches one aspect or all of them.
    TRefIDRec Rec;
    Rec.SetAspect(asFunction, &F1);
    Found = nullptr;
    // With an aspect named, just that one is compared: the third symbol counts although it also
    // has +L1.
    Pages.ReferenceIDsFindSymbols(Rec, asFunction, Found);
    EXPECT_EQ(Items(Found), (std::vector<TObject*>{SymbolOf(0), SymbolOf(2)}));
    Found = nullptr;
    // Without an aspect all of them must agree. The record has no location yet and the third
    // symbol has +L1, so the first symbol alone remains.
    Pages.ReferenceIDsFindSymbols(Rec, std::nullopt, Found);
    EXPECT_EQ(Items(Found), (std::vector<TObject*>{SymbolOf(0)}));
    // With +L1 in the record the result turns round: the first symbol has no location and drops
    // out.
    Rec.SetAspect(asLocation, &L1);
    Found = nullptr;
    Pages.ReferenceIDsFindSymbols(Rec, std::nullopt, Found);
    EXPECT_EQ(Items(Found), (std::vector<TObject*>{SymbolOf(2)}));
}

// =F1 occurs on symbols alone and =F2 on the second page alone, so the rows show whether the
// requested places and no others were looked at. An unknown or null designation is in use nowhere.
TEST_F(PageListDesignationTest, InUseLooksWhereAsked)
{
    const TDocPages& Pages = *D->Pages();
    const struct {
        const TReferenceID* Id;
        TReferenceIDInUse Test;
        bool InUse;
    } Cases[] = {
        {&F1, ri_Symbols, true},         {&F1, ri_Pages, false},
        {&F2, ri_Pages, true},           {&F2, ri_Symbols, false},
        {&F2, ri_PagesAndSymbols, true}, {&L1, ri_PagesAndSymbols, true},
        {&F2, ri_RefFrames, false},      {&F1, ri_All, true},
        {&Unused, ri_All, false},        {nullptr, ri_All, false},
    };
    for (const auto& C : Cases) {
        // The null row has no designation to ask for its text, hence the guard.
        SCOPED_TRACE((C.Id ? C.Id->StringID() : QString("nil")).toStdString() + " test " +
                     std::to_string(C.Test));
        EXPECT_EQ(Pages.ReferenceIDInUse(C.Id, C.Test), C.InUse);
    }
}

// A page is found by its plain number or, if the last flag is set, by number, slash and
// designation. The result is the index in the list, so page "2" gives 1, and a miss gives -1.
TEST_F(PageListDesignationTest, PageNumberWithDesignation)
{
    TDocPages& Pages = *D->Pages();
    const String Written = Pages.Page(1)->GetPageNumberRefBet(D->ReferenceIDs()->Syntax());
    EXPECT_EQ(Written, "2/=F2");
    EXPECT_EQ(Pages.PageNumberFindPage("2", false, false), 1);
    EXPECT_EQ(Pages.PageNumberFindPage("2/=F2", false, false), -1) << "numbers only";
    EXPECT_EQ(Pages.PageNumberFindPage("2/=F2", false, true), 1);
    EXPECT_EQ(D->PageNumberFindPage("2/=f2", false, true), -1) << "with case";
    EXPECT_EQ(Pages.PageNumberFindPage("1", false, true), 0) << "a page without designation";
    // A plain number wins over an earlier page written with its designation.
    Pages.Page(2)->SetPageNumber("2/=F2");
    // The page at index 2 now has as its plain number what the page at index 1 yields together
    // with its designation. Plain numbers are tried on the whole list first, so the later page is
    // found.
    EXPECT_EQ(Pages.PageNumberFindPage("2/=F2", false, true), 2);
    // Dividers are skipped in both passes.
    Pages.Page(2)->SetPageNumber("3");
    // As a divider the page is still found with the first flag off and is passed over with it on.
    Pages.Page(1)->SetPageFunction(pf_Divider);
    EXPECT_EQ(Pages.PageNumberFindPage("2/=F2", false, true), 1);
    EXPECT_EQ(Pages.PageNumberFindPage("2/=F2", true, true), -1);

    // A list without project writes the designation under the default syntax.
    TDocPages Loose(nullptr);
    TDocPage* Alone = NewPage("5");
    Loose.Add(Alone);
    Alone->InitReferenceID();
    Alone->ReferenceID()->SetItems(asFunction, &F2);
    EXPECT_EQ(Loose.PageNumberFindPage("5/=F2", false, true), 0);
}

} // namespace

TEST(PageFind, SymbolPageTextsCycle)
{
    // A page that designs a symbol: its name and type texts both read "X".
    std::unique_ptr<TDocPage> P(NewPage("1"));
    auto* Texts = new TSymbolTexts();
    for (TMainTextType T : {tt_SymbolName, tt_SymbolType}) {
        auto* Text = new TGdrText("X", 0, 250, 0, to_LB, 0, {0, 0, 0});
        Text->SetTextType(T);
        Texts->SetSymbText(T, Text);
    }
    P->SetSymbolTexts(Texts);
    TFindTextRec R;
    R.FindText = "X";
    R.AllText = true;
    R.TextType = tt_None;
    R.ConnIndex = -1;
    std::vector<TGdrText*> Seen;
    // Raising TextIndex after a hit asks for the next match. Past the last match the search gives
    // null once and then begins again at the first, without the loop touching the record: name,
    // type, null, name.
    for (int I = 0; I < 4; ++I) {
        Seen.push_back(P->FindSymbolText(R));
        if (Seen.back())
            ++R.TextIndex;
    }
    EXPECT_EQ(Seen, (std::vector<TGdrText*>{Texts->NameText(), Texts->TypeText(), nullptr,
                                            Texts->NameText()}));
}

TEST_F(PageFindTest, PinsBranchesAndFrameCorners)
{
    // A bus bar hit anywhere takes its nearest pin: the symbol with its pins as owner. A branch
    // symbol keeps the page's symbols as owner.
    S->SetSymbolType(st_BusBar, st_None);
    // This point is 500 and 1000 units from the second pin, further in Y than the snap's 500, but
    // closer to it than to the first pin at (18000, 22000).
    T3DLongPoint At{21500, 21000, 0};
    ASSERT_EQ(Find(c_None, At, false), S);
    EXPECT_EQ(Data.Connection, S->Connections()->GetItem(1));
    EXPECT_EQ(Data.AOwner, S->Connections());
    EXPECT_EQ(Data.ConnSymbol, S);
    S->SetSymbolType(st_Branch, st_None);
    At = {21500, 21000, 0};
    ASSERT_EQ(Find(c_None, At, false), S);
    EXPECT_EQ(Data.AOwner, P->Symbols());
    EXPECT_EQ(Data.ConnSymbol, nullptr);

    // A frame reports its first point, unless its third was hit.
    TRefFrame* F = NewRefFrameRectangle(TLongRect{190000, 100000, 150000, 160000}, clBlack);
    F->SetLay(1);
    P->InsertLine(F);
    // Points count from 0. A hit on 1 or 3 is reported as point 0, a hit on 2 as point 2, and the
    // given point moves to the reported one, not to the corner that was hit.
    for (int Corner : {1, 2, 3}) {
        SCOPED_TRACE(Corner);
        At = F->Point(Corner)->Position();
        ASSERT_EQ(Find(c_Symbol, At), F);
        const int Reported = Corner == 2 ? 2 : 0;
        EXPECT_EQ(Data.APLPoint, F->Point(Reported));
        EXPECT_EQ(At, F->Point(Reported)->Position());
    }
}

// ---- the grids of text insertion points give what walking the lists gives

namespace {

// Gathers what the text search gives back, so that the defaulted comparison covers every output
// and not just the text found.
struct TTextFind {
    TGdrText* Text = nullptr;
    TObjectList* Owner = nullptr;
    TMainObject* RefObject = nullptr;
    TMainObject* RefParent = nullptr;
    bool IsSymbolText = false;
    Integer FindLay = -2;
    bool operator==(const TTextFind&) const = default;
    // GoogleTest picks this up to print both records when they differ.
    friend void PrintTo(const TTextFind& F, std::ostream* Out)
    {
        *Out << "text " << F.Text << " owner " << F.Owner << " object " << F.RefObject << " parent "
             << F.RefParent << (F.IsSymbolText ? " symbol text" : "") << " FindLay " << F.FindLay;
    }
};

// The page's text search; with Walk, a search that asks to stop after each object, which walks
// every list in order.
TTextFind FindPageText(TDocPage& P, TMainTextType AType, const T3DLongPoint& At, Byte ALay,
                       Integer FindLay, bool Frames, bool Walk)
{
    TTextFind R;
    // FindLay is handed to the search as an in and out value, so the caller's start value goes
    // into the record first.
    R.FindLay = FindLay;
    // Left empty, it asks for no interruption and leaves the search free to use its grids. A set
    // function could stop the search after any object, so the objects have to be visited in list
    // order, even though this one always answers no.
    TAbortFunction Never;
    if (Walk)
        Never = [] { return false; };
    R.Text =
        P.PosFindTextType(nullptr, AType, Never, R.Owner, R.RefObject, R.RefParent, R.IsSymbolText,
                          R.FindLay, TSnap{d_XY, 500, false, {}}, ALay, false, At, false, Frames);
    return R;
}

// A project of one generated page, its objects AColumns to a row, APitch apart.
std::unique_ptr<TDrawing> OneGeneratedPage(int ASymbols, int AWires, int ATexts, int AColumns,
                                           Integer APitch)
{
    modeltest::StrokeFont();
    TGeneratedProjectShape Shape;
    Shape.Pages = 1;
    Shape.SymbolsPerPage = ASymbols;
    Shape.WiresPerPage = AWires;
    Shape.TextsPerPage = ATexts;
    Shape.Columns = AColumns;
    Shape.Pitch = APitch;
    return MakeGeneratedProject(Shape);
}

// Where every text of the page stands that a flat search can hit.
std::vector<T3DLongPoint> TextPlaces(TDocPage& P)
{
    // These places serve as targets for the random searches. Missing lists, entries and references
    // are skipped, and a symbol's reference counts only if its object is a text and not a figure.
    std::vector<T3DLongPoint> R;
    const auto Add = [&](const TTexts* L) {
        for (int I = 0; L && I < L->Count(); ++I)
            if (const TGdrText* T = L->Items(I))
                R.push_back(T->Position());
    };
    Add(P.Texts());
    for (int I = 0; I < P.Symbols()->Count(); ++I) {
        const TGdrSymbol* S = P.Symbols()->Symbol(I);
        for (int K = 0; K < S->Connections()->Count(); ++K) {
            const TConnection* C = S->Connections()->GetItem(K);
            Add(C->PinTexts());
            if (C->Reference() && C->Reference()->RefTextObject())
                R.push_back(C->Reference()->RefTextObject()->Position());
        }
        if (const auto* T =
                S->Reference() ? dynamic_cast<TGdrText*>(S->Reference()->RefObject()) : nullptr)
            R.push_back(T->Position());
    }
    for (int I = 0; I < P.Lines()->Count(); ++I)
        if (const TGdrLine* L = P.Lines()->Line(I)) {
            Add(L->LineTexts());
            // Frames stand among the page's lines and bring texts of their own besides the line
            // texts.
            if (const auto* F = dynamic_cast<const TRefFrame*>(L))
                for (const TGdrText* T : F->RefFrameTexts())
                    R.push_back(T->Position());
        }
    return R;
}

} // namespace

// Each round searches, changes the page in ways that must outdate the grids, and searches again.
// The walk over the lists is the yardstick: whatever it returns, the other search has to return
// too.
TEST(PageFind, IndexedTextSearchesMatchTheListWalk)
{
    modeltest::TTestSettings Settings;
    auto D = OneGeneratedPage(240, 300, 200, 12, 4000);
    TDocPage& P = *D->Pages()->Page(0);
    // A fixed seed gives the same run every time, so a mismatch can be repeated. Each call of Pick
    // advances the generator, and an added or reordered call therefore changes everything that
    // follows it.
    std::mt19937 Rng(20);
    const auto Pick = [&](int N) { return std::uniform_int_distribution<int>(0, N - 1)(Rng); };
    // Shifts each axis by -AReach to +AReach: for 300, Pick(601) gives 0 to 600, from which 300 is
    // taken.
    const auto Near = [&](const T3DLongPoint& At, int AReach) {
        return T3DLongPoint{At.X + Pick(2 * AReach + 1) - AReach,
                            At.Y + Pick(2 * AReach + 1) - AReach, 0};
    };
    const auto Anywhere = [&] { return T3DLongPoint{Pick(60000), Pick(90000), 0}; };

    // Texts beside a third of the wires (some hidden, some on layer 2), pin and symbol
    // references, two named frames, and contact figures found by their own region.
    for (int I = 0; I < P.Lines()->Count(); I += 3) {
        TGdrLine* L = P.Lines()->Line(I);
        auto* T = new TLineTexts(D->DefTexts());
        T->SetLineString(tt_SymbolName, QStringLiteral("W%1").arg(I));
        T->SetLineString(tt_SymbolType, QStringLiteral("T%1").arg(I));
        L->SetLineTexts(T);
        for (TGdrText* X : {T->NameText(), T->TypeText()}) {
            X->SetPosition(Near(L->Point(0)->Position(), 1500));
            // About one text in four is hidden, and the layers 0 to 2 are the same range that the
            // searches ask for. Both filters thus have something to reject.
            X->SetVisible(Pick(4) != 0);
            X->SetLay(Byte(Pick(3)));
        }
    }
    // The references own their figures.
    TRefContactObj Contact(nullptr, nullptr, nullptr, "", 0, 0);
    std::vector<TMainObject*> Figures;
    for (int I = 0; I < P.Symbols()->Count(); I += 5) {
        TGdrSymbol* S = P.Symbols()->Symbol(I);
        S->CreateReference(rt_SingleRef);
        if (I % 4 == 0) {
            auto* F = new TMainObject;
            Figures.push_back(F);
            S->Reference()->SetIORefObject(F);
        } else if (auto* T = dynamic_cast<TGdrText*>(S->Reference()->RefObject())) {
            T->SetTheText(QStringLiteral("/%1.2").arg(I));
            T->SetPosition(Near(S->Position(), 3000));
        }
        auto* R = new TReference(nullptr);
        R->SetIORefType(rt_SingleRef);
        R->SetIORefObject(new TRefText("1", 0, 25, 0, to_LB, 0, Near(S->Position(), 3000)));
        S->Connections()->GetItem(0)->SetReference(R);
        S->SetConnsWithRef(true);
    }
    // A figure answers in a band of its own, far from its symbol.
    SetRefContactPosFindHook([&](TMainObject* AFigure, TDrawControl*, const T3DLongPoint& At) {
        // Figure number 2, for example, answers for X from 2000 to 2299 at any Y. An object that
        // is not in Figures gets null.
        const auto It = std::find(Figures.begin(), Figures.end(), AFigure);
        const Integer Band = Integer(It - Figures.begin()) * 1000;
        return It != Figures.end() && At.X >= Band && At.X < Band + 300 ? &Contact : nullptr;
    });
    // Points only a frame's name or a figure answers at, asked every round.
    std::vector<T3DLongPoint> Rare;
    // One point per figure, 100 units into its band, at a Y that Anywhere never reaches because it
    // stops at 89999.
    for (std::size_t K = 0; K < Figures.size(); ++K)
        Rare.push_back({Integer(K) * 1000 + 100, 95000, 0});
    for (int I = 0; I < 2; ++I) {
        // The same place as the name of the frame inserted below; for I = 1 that is (6500, 30500).
        Rare.push_back({6000 + I * 500, 30000 + I * 500, 0});
        TRefFrame* F =
            NewRefFrameRectangle(TLongRect{40000 + I * 9000, 5000, 30000, 25000}, clBlack);
        F->SetName(new TNameText(ot_RefFrame, I ? "=B" : "=A", 0, 25, 0, to_LB, clBlack,
                                 {6000 + I * 500, 30000 + I * 500, 0}));
        F->SetLay(1);
        P.InsertLine(F);
    }

    const TMainTextType Types[] = {tt_None,     tt_FreeText,   tt_PinName,    tt_SingleRef,
                                   tt_LineName, tt_SymbolType, tt_PinFunction};
    // What the walk found, by kind: a free text, a pin text, a pin's reference, a symbol's
    // reference, a line text, a frame's text, a contact figure.
    std::set<std::string> Kinds;
    // Sorts a hit by its owner first and by its object after that. A contact figure is told by
    // RefObject, since such a hit has no text; a plain miss gives an empty name.
    const auto KindOf = [&](const TTextFind& F) -> std::string {
        if (!F.Text)
            return F.RefObject == &Contact ? "contact" : "";
        if (F.Owner == P.Texts())
            return "free";
        if (dynamic_cast<TPinTexts*>(F.Owner))
            return dynamic_cast<TRefText*>(F.Text) ? "pin reference" : "pin text";
        if (dynamic_cast<TLineTexts*>(F.Owner))
            return "line text";
        if (dynamic_cast<TRefFrame*>(F.RefObject))
            return "frame";
        // The name "other" is not among the expected kinds, so a hit that fits none of them fails
        // the check at the end.
        return dynamic_cast<TGdrSymbol*>(F.RefObject) ? "reference" : "other";
    };
    const auto Compare = [&](const T3DLongPoint& At, TMainTextType Type, Byte Lay, Integer FindLay,
                             bool Frames) {
        // A typed search may try the symbols' cycling search, which moves on: both start from
        // one place.
        const Integer Cycle = P.Symbols()->FoundCount();
        const TTextFind Walked = FindPageText(P, Type, At, Lay, FindLay, Frames, true);
        const Integer WalkedCycle = P.Symbols()->FoundCount();
        // The walk may have moved the cycle on. Without putting it back, the second search would
        // start elsewhere and could return another text although both work alike.
        P.Symbols()->SetFoundCount(Cycle);
        EXPECT_EQ(FindPageText(P, Type, At, Lay, FindLay, Frames, false), Walked);
        EXPECT_EQ(P.Symbols()->FoundCount(), WalkedCycle);
        Kinds.insert(KindOf(Walked));
        // Looks at the whole test so far, which lets the callers stop at the first mismatch
        // instead of reporting its consequences through some 3000 further searches.
        return !::testing::Test::HasFailure();
    };
    const auto Searches = [&](int ACount) {
        for (int Q = 0; Q < ACount; ++Q) {
            SCOPED_TRACE(Q);
            const std::vector<T3DLongPoint> Places = TextPlaces(P);
            const bool Targeted = Q < int(Rare.size());
            // The first searches go to the rare points. After them each Q divisible by 5 gets a
            // random place, and the rest land within 300 of a text on both axes, inside the snap's
            // 500.
            const T3DLongPoint At = Targeted ? Rare[std::size_t(Q)]
                                    : Q % 5 == 0
                                        ? Anywhere()
                                        : Near(Places[std::size_t(Pick(int(Places.size())))], 300);
            // Rare points are searched with tt_None and with frames switched on, since a random
            // type could filter out the very object they are there for.
            if (!Compare(At, Targeted ? tt_None : Types[Pick(int(std::size(Types)))], Byte(Pick(3)),
                         Q % 3 == 0 ? -1 : -2, Targeted || Q % 2 == 0))
                return false;
        }
        return true;
    };
    for (int Round = 0; Round < 12; ++Round) {
        SCOPED_TRACE(Round);
        // Pin texts made before the searches and put in place after them.
        TConnection* Pin =
            P.Symbols()->Symbol(Pick(P.Symbols()->Count()))->Connections()->GetItem(0);
        // The copy gets its places now, while it belongs to no pin. Putting it in at the end of
        // the round moves no text, so the grids have to notice the new owner by other means than a
        // changed position.
        std::unique_ptr<TPinTexts> Moved(Pin->PinTexts()->Copy());
        Moved->OffsetTexts({Pick(9000) - 4500, Pick(9000) - 4500, 0});
        // Searching first gives the grids a chance to be built, so that the changes below can
        // outdate them.
        ASSERT_TRUE(Searches(250));
        // Moves, removals and new texts, changed filters and references.
        for (int K = 0; K < 5; ++K)
            P.Texts()->Items(Pick(P.Texts()->Count()))->SetPosition(Anywhere());
        P.Symbols()->Symbol(Pick(P.Symbols()->Count()))->SetPosition(Anywhere());
        P.RemoveText(nullptr, P.Texts()->Items(Pick(P.Texts()->Count())), true);
        // One text goes and one comes in each round, so the count stays the same and cannot serve
        // as a sign that the list has changed.
        auto* New = new TGdrText("new", 0, 25, 0, to_LB, 0, Anywhere());
        New->SetTextType(tt_FreeText);
        P.InsertText(New);
        // Changes a filter without moving anything: the chosen text cannot be selected after an
        // even round and can be after an odd one.
        P.Texts()->Items(Pick(P.Texts()->Count()))->SetNotSelectable(Round % 2 == 0);
        TGdrSymbol* S = P.Symbols()->Symbol(Pick(P.Symbols()->Count()));
        if (!S->Reference()) {
            S->CreateReference(rt_SingleRef);
            if (auto* T = dynamic_cast<TGdrText*>(S->Reference()->RefObject()))
                T->SetPosition(Near(S->Position(), 2000));
        }
        ASSERT_TRUE(Searches(20));
        // Entries reordered behind the lists' backs, then searched where their texts stand.
        const int TA = Pick(P.Texts()->Count()), TB = Pick(P.Texts()->Count());
        const int SA = Pick(P.Symbols()->Count()), SB = Pick(P.Symbols()->Count());
        // Multiples of 3 pick the wires that were given texts above. Swapping two such places
        // keeps this true for the later rounds.
        const int LA = 3 * Pick(P.Lines()->Count() / 3), LB = 3 * Pick(P.Lines()->Count() / 3);
        // Noted before the exchange and still right after it, as the entries swap places in their
        // lists while the texts stay where they are.
        std::vector<T3DLongPoint> Moves;
        for (int I : {TA, TB})
            Moves.push_back(P.Texts()->Items(I)->Position());
        for (int I : {SA, SB})
            Moves.push_back(P.Symbols()
                                ->Symbol(I)
                                ->Connections()
                                ->GetItem(1)
                                ->PinTexts()
                                ->PinNameText()
                                ->Position());
        for (int I : {LA, LB})
            if (const TGdrLine* L = P.Lines()->Line(I); L && L->LineTexts())
                Moves.push_back(L->LineTexts()->NameText()->Position());
        // Where several texts are in reach, the walk meets them in list order. A grid that
        // remembered the old order could return a different one of them.
        P.Texts()->Exchange(TA, TB);
        P.Symbols()->Exchange(SA, SB);
        P.Lines()->Exchange(LA, LB);
        for (const T3DLongPoint& At : Moves)
            ASSERT_TRUE(Compare(At, tt_None, 1, -1, false));
        // Texts that were placed before the searches come in with their pin.
        const T3DLongPoint MovedName = Moved->PinNameText()->Position();
        // Moved hands its texts to the pin and is empty afterwards, which is why the name's place
        // had to be read first.
        Pin->SetPinTexts(Moved.release());
        ASSERT_TRUE(Compare(MovedName, tt_PinName, 1, -2, false));
        ASSERT_TRUE(Compare(MovedName, tt_None, 1, -1, false));
    }
    SetRefContactPosFindHook({});
    // Equal results prove little if the searches found nothing. This shows that each kind of text
    // was met at least once, along with plain misses.
    EXPECT_EQ(Kinds, (std::set<std::string>{"", "contact", "free", "pin text", "pin reference",
                                            "reference", "line text", "frame"}));
}

TEST(PageFind, DrawingAPageKeepsItsSearchGrids)
{
    // The grids stand while nothing moves; a repaint between two clicks moves nothing.
    modeltest::TTestSettings Settings;
    auto D = OneGeneratedPage(80, 100, 80, 20, 10000);
    TDocPage& P = *D->Pages()->Page(0);
    modeltest::TDrawFixture Fix{400, 300, TLongPoint{400000, 300000}};
    // What counts is the change during the drawing, not the number itself, so the value is noted
    // right before it.
    const std::uint64_t Before = GeometryRevision();
    P.Draw(Fix.DC.get());
    // Something must really have been painted, or the unchanged revision would say nothing about
    // drawing.
    EXPECT_GT(modeltest::InkCount(Fix.Bitmap.Image()), 0);
    EXPECT_EQ(GeometryRevision(), Before);
}
