/*
 * Tests how rectangular reference frames give their designation to points inside them, and how
 * frames behave when they are moved, scaled, copied, searched and drawn. The fixture keeps frames
 * in an owning list and a handler that collects them from it. A query then answers with the
 * designation of a frame's name, or with the page's where no frame applies. Designations are
 * compared by address, so an equal text held by another object would fail. Some tests query the
 * handler without collecting again, to see whether it follows changes by itself.
 */
#include "DocumentTestHelpers.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPages.h"
#include "document/PageRefFrameHandler.h"
#include "document/RefFrame.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

using namespace doctest;

namespace {

// A closed rectangle of five points with a name text that carries a designation of its own.
TRefFrame* NewFrame(Integer Left, Integer Bottom, Integer Right, Integer Top)
{
    // The rectangle takes top, left, bottom, right, while the helper takes left, bottom, right,
    // top. NewFrame(10000, 10000, 110000, 80000) therefore passes {80000, 10000, 10000, 110000}.
    TRefFrame* F = NewRefFrameRectangle(TLongRect{Top, Left, Bottom, Right}, clBlack);
    auto* N = new TNameText(ot_RefFrame, "", 0, 25, 0, to_LB, clBlack, {});
    N->InitReferenceID();
    F->SetName(N);
    return F;
}

// Sets up no designation: tests that assign one call InitReferenceID on the text first.
TAspectDescrText* NewDescr(TAspectKind A)
{
    return new TAspectDescrText(A, ot_RefFrame, "", 0, 25, 0, to_LB, clBlack, {});
}

struct RefFrameTest : ::testing::Test {
    modeltest::TTestSettings Settings;
    // The stores outlive the frames that point into them.
    TReferenceIDs Store{true};
    // A second store, so that a designation can have the same text as one in Store and still be a
    // different object.
    TReferenceIDs Other{true};
    TObjectRefID PageRef{nullptr, false};
    // Declared before Lines and so destroyed after it: the frames that Lines frees at the end of a
    // test can still take themselves out of this handler.
    TRefFrameHandler Handler;
    TLines Lines{1}; // owning

    // The returned pointer is borrowed, since Lines owns the frame. A test that deletes a frame
    // itself must take it out of Lines first.
    TRefFrame* Add(Integer Left, Integer Bottom, Integer Right, Integer Top)
    {
        TRefFrame* F = NewFrame(Left, Bottom, Right, Top);
        Lines.Add(F);
        return F;
    }
    // Collects the frames again on each call, so the answer reflects the present content of Lines.
    // A test for stale entries has to ask Handler directly instead.
    const TObjectRefID* At(Integer X, Integer Y)
    {
        Handler.GetReferenceIDs(&PageRef, &Lines);
        return Handler.GetPosRefID({X, Y, 0}, nullptr);
    }
    // Needs a frame that still has its name, because the name is dereferenced unchecked.
    static const TObjectRefID* Ref(const TRefFrame* F) { return F->Name()->ReferenceID(); }
};

} // namespace

TEST_F(RefFrameTest, TheInnermostFrameAnswersWhateverTheOrder)
{
    for (const bool OuterFirst : {true, false}) {
        SCOPED_TRACE(OuterFirst ? "outer first" : "inner first");
        // Drops the frames of the previous pass, which would otherwise answer beside the new ones.
        Lines.FreeObjects();
        TRefFrame* Outer = nullptr;
        TRefFrame* Inner = nullptr;
        if (OuterFirst)
            Outer = Add(0, 0, 100000, 100000);
        Inner = Add(20000, 20000, 60000, 60000);
        if (!OuterFirst)
            Outer = Add(0, 0, 100000, 100000);
        // (30000, 30000) lies in both frames, and the inner one must win in both passes: nesting
        // decides, not the place in the list.
        EXPECT_EQ(At(30000, 30000), Ref(Inner));
        // 80000 is past the inner frame's edge at 60000 but within the outer one's at 100000.
        EXPECT_EQ(At(80000, 80000), Ref(Outer));
        // On the inner outline the point belongs to the frame around it.
        EXPECT_EQ(At(20000, 30000), Ref(Outer));
        EXPECT_EQ(At(200000, 30000), &PageRef);
        // On the outer outline: the page.
        EXPECT_EQ(At(0, 30000), &PageRef);
    }
}

TEST_F(RefFrameTest, EqualRectanglesTheLaterOverlappingTheEarlier)
{
    TRefFrame* A = Add(0, 0, 50000, 50000);
    TRefFrame* B = Add(0, 0, 50000, 50000);
    // With equal rectangles neither lies inside the other, and the one added later answers.
    EXPECT_EQ(At(10000, 10000), Ref(B));

    Lines.FreeObjects();
    TRefFrame* C = Add(0, 0, 50000, 50000);
    Add(30000, 30000, 80000, 80000);
    // The frames share the square from 30000 to 50000, which holds this point. Neither encloses
    // the other, and here the earlier one answers, unlike the equal pair above.
    EXPECT_EQ(At(40000, 40000), Ref(C));
    (void)A;
}

TEST_F(RefFrameTest, PageAnswersWithoutFramesAndAFrameSkipsItsOwnName)
{
    EXPECT_EQ(At(10, 10), &PageRef);
    EXPECT_FALSE(Handler.HasRefFrames());
    TRefFrame* Outer = Add(0, 0, 100000, 100000);
    TRefFrame* Inner = Add(20000, 20000, 60000, 60000);
    // Collected by hand because the query below passes a designation to skip, which At has no
    // parameter for.
    Handler.GetReferenceIDs(&PageRef, &Lines);
    EXPECT_TRUE(Handler.HasRefFrames());
    // The inner frame's name asks for its surroundings.
    EXPECT_EQ(Handler.GetPosRefID({30000, 30000, 0}, Ref(Inner)), Ref(Outer));
    // A frame without a name gives nothing.
    Outer->SetName(nullptr);
    // The point is outside the inner frame, which ends at 60000, so the nameless outer frame is
    // the one around it and the answer falls through to the page.
    EXPECT_EQ(At(90000, 90000), &PageRef);
}

TEST_F(RefFrameTest, AFreedFrameLeavesEveryHandler)
{
    TRefFrameHandler Second;
    TRefFrame* F = Add(0, 0, 50000, 50000);
    Handler.GetReferenceIDs(&PageRef, &Lines);
    Second.AddRefFrame(F);
    // Adding the same frame again must not list it twice, or one removal could leave a dangling
    // entry behind.
    Second.AddRefFrame(F);
    EXPECT_EQ(Second.CurPageRefFrames().size(), 1u);
    // Lines owns its frames, so without this step it would free the deleted frame a second time.
    Lines.Remove(F);
    delete F;
    EXPECT_TRUE(Handler.CurPageRefFrames().empty());
    EXPECT_TRUE(Second.CurPageRefFrames().empty());
    // Asks without collecting again: At would rebuild the handler's list and hide a freed frame
    // left in it.
    EXPECT_EQ(Handler.GetPosRefID({10000, 10000, 0}, nullptr), &PageRef);
}

// Draw controls, each with a handler, are made on drawing threads (pages drawn side by side)
// while a frame freed elsewhere walks the list of live handlers.
TEST_F(RefFrameTest, HandlersComeAndGoOnManyThreadsAtOnce)
{
    constexpr int Threads = 8;
    // Counts the eight workers and the test thread, so that all nine leave the latch together and
    // their work overlaps.
    std::latch Start(Threads + 1);
    std::vector<std::thread> Workers;
    for (int t = 0; t < Threads; ++t)
        Workers.emplace_back([&Start] {
            Start.arrive_and_wait();
            for (int i = 0; i < 2000; ++i) {
                // Two handlers come and go in each round, 32000 over all workers, while the loop
                // below frees frames.
                TRefFrameHandler A;
                const TRefFrameHandler B;
            }
        });
    Start.arrive_and_wait();
    for (int i = 0; i < 200; ++i) {
        TRefFrame* F = Add(0, 0, 50000, 50000);
        Handler.AddRefFrame(F);
        Lines.Remove(F);
        delete F;
    }
    // The workers hold Start by reference and must end before it goes out of scope. Destroying a
    // thread that is still joinable would also end the program.
    for (std::thread& T : Workers)
        T.join();
    EXPECT_TRUE(Handler.CurPageRefFrames().empty());
}

// A symbol drawn onto the page before its next paint asks the handler for the page's designations:
// replaced ones (a tool writing the page's designation) reach it, never the freed ones.
TEST_F(RefFrameTest, APagesReplacedDesignationsReachEveryHandler)
{
    const std::unique_ptr<TDocPage> Page(NewPage(QStringLiteral("1")));
    Page->ReplaceReferenceID(std::make_unique<TObjectRefID>(Page.get(), false));
    Handler.Update(Page.get());
    ASSERT_EQ(Handler.CurPageRefID(), Page->ReferenceID());
    // No Update follows this replacement, so the handler has to learn of it from the page. The
    // checks read the page's designation afresh, as a pointer kept from before could be to a freed
    // object.
    Page->ReplaceReferenceID(std::make_unique<TObjectRefID>(Page.get(), false));
    EXPECT_EQ(Handler.CurPageRefID(), Page->ReferenceID());
    EXPECT_EQ(Handler.GetPosRefID({0, 0, 0}, nullptr), Page->ReferenceID());
    // With no designation left on the page, the handler must answer nil and not keep the last
    // pointer.
    Page->ReplaceReferenceID(nullptr);
    EXPECT_EQ(Handler.CurPageRefID(), nullptr);
}

TEST_F(RefFrameTest, ScalingChecksEveryTextBeforeItChangesAnything)
{
    TRefFrame* F = Add(0, 0, 10000, 10000);
    F->Name()->SetPosition({1000, 11000, 0});
    F->Name()->SetHeight(5);
    TAspectDescrText* D = NewDescr(asProduct);
    // Doubling gives 80000, which is refused, while the name's height would go from 5 to 10. The
    // error thus comes from this text, and the unchanged points and name show that nothing was
    // scaled before it was checked.
    D->SetHeight(40000);
    F->DescrTexts().AddOrSetValue(asProduct, D);

    EXPECT_THROW(F->ScaleLine(2, {0, 0, 0}, false), ERangeError);
    EXPECT_EQ(F->Point(2)->Position(), (T3DLongPoint{10000, 10000, 0}));
    EXPECT_EQ(F->Name()->Height(), 5);
    EXPECT_EQ(D->Height(), 40000);

    D->SetHeight(30);
    // Halving about the origin takes the corner from 10000 to 5000, the name from (1000, 11000) to
    // (500, 5500) and the description's height from 30 to 15.
    F->ScaleLine(0.5, {0, 0, 0}, false);
    EXPECT_EQ(F->Point(2)->Position(), (T3DLongPoint{5000, 5000, 0}));
    EXPECT_EQ(F->Name()->Position(), (T3DLongPoint{500, 5500, 0}));
    EXPECT_EQ(F->Name()->Height(), 2); // 2.5 rounds to even
    EXPECT_EQ(D->Height(), 15);

    // Here the height is divided by the factor: 15 / 0.5 gives 30. The text's position stays as it
    // is.
    F->ScaleTextHeightWidth(0.5);
    EXPECT_EQ(D->Height(), 30);
    EXPECT_EQ(F->Name()->Position(), (T3DLongPoint{500, 5500, 0}));
}

TEST_F(RefFrameTest, TextsFollowMovesAndTurnsButOneAtTheOriginStays)
{
    TRefFrame* F = Add(1000, 1000, 11000, 11000);
    F->Name()->SetPosition({1000, 12000, 0});
    TAspectDescrText* D = NewDescr(asFunction);
    F->DescrTexts().AddOrSetValue(asFunction, D);

    // A plain offset also moves the description that stands at the origin, here to (500, -500).
    F->OffsetMove({500, -500, 0});
    EXPECT_EQ(F->Name()->Position(), (T3DLongPoint{1500, 11500, 0}));
    EXPECT_EQ(D->Position(), (T3DLongPoint{500, -500, 0}));
    // Move takes a target for the first point. That point is at (1500, 500) after the offset, so
    // everything shifts by (-500, 500) and the name returns to (1000, 12000).
    F->Move(nullptr, {1000, 1000, 0}, -1, false);
    EXPECT_EQ(F->FirstPoint()->Position(), (T3DLongPoint{1000, 1000, 0}));
    EXPECT_EQ(F->Name()->Position(), (T3DLongPoint{1000, 12000, 0}));
    // Moves the texts and leaves the outline. The shift is the first point minus the given
    // position, (1000, 1000) - (0, 0), which takes the name to (2000, 13000).
    F->MoveText(nullptr, {0, 0, 0}, -1, false);
    EXPECT_EQ(F->FirstPoint()->Position(), (T3DLongPoint{1000, 1000, 0}));
    EXPECT_EQ(F->Name()->Position(), (T3DLongPoint{2000, 13000, 0}));

    // The first point goes from (1000, 1000) to (2000, 2000), and the name follows by the same
    // 1000 each way.
    F->Place(nullptr, {2000, 2000, 0}, -1, false);
    EXPECT_EQ(F->Name()->Position(), (T3DLongPoint{3000, 14000, 0}));

    D->SetPosition({});
    // 900 is a quarter turn about the origin, (x, y) to (-y, x): the name goes from (3000, 14000)
    // to (-14000, 3000).
    F->Rotate(false, 900);
    EXPECT_EQ(F->Name()->Position(), (T3DLongPoint{-14000, 3000, 0}));
    EXPECT_EQ(F->Name()->Direction(), 900);
    EXPECT_EQ(D->Position(), (T3DLongPoint{}));
    // The origin turns onto itself, so the position alone proves little. The direction still being
    // 0 shows that the text was left out of the turn.
    EXPECT_EQ(D->Direction(), 0);
}

TEST_F(RefFrameTest, AnAreaSelectsAFrameByItsFirstPointOnly)
{
    TRefFrame* F = Add(0, 0, 10000, 10000);
    // This box holds the corner at (10000, 10000) but not the first point at (0, 0), so the frame
    // is refused and that corner stays unselected.
    EXPECT_FALSE(F->InArea(TLongBox{5000, 15000, 5000, 15000, -1, 1}));
    EXPECT_FALSE(F->Point(2)->Selected());
    // InArea also selects: once the first point is inside, all points of the frame become
    // selected.
    EXPECT_TRUE(F->InArea(TLongBox{-10, 10, -10, 10, -1, 1}));
    EXPECT_TRUE(F->AllPointsSelected());
}

TEST_F(RefFrameTest, CopiesCarryTheirOwnTextsAndTheLayerReachesThem)
{
    TRefFrame* F = Add(0, 0, 10000, 10000);
    F->Name()->SetTheText("RF");
    F->DescrTexts().AddOrSetValue(asLocation, NewDescr(asLocation));
    F->SetDrawOrder(7);
    // Set after the name and description are attached, since the layer is expected to be passed on
    // to both.
    F->SetLay(3);
    EXPECT_EQ(F->Name()->Lay(), 3);
    EXPECT_EQ(F->DescrTexts()[asLocation]->Lay(), 3);

    std::unique_ptr<TRefFrame> C(F->Copy());
    EXPECT_EQ(C->LineObjectType(), ot_RefFrame);
    EXPECT_EQ(C->Count(), 5);
    EXPECT_EQ(C->DrawOrder(), 7);
    ASSERT_TRUE(C->Name());
    // The copy must have texts of its own, as shared ones would be tied to two frames at once.
    EXPECT_NE(C->Name(), F->Name());
    EXPECT_EQ(C->Name()->TheText(), "RF");
    ASSERT_TRUE(C->DescrTexts()[asLocation]);
    EXPECT_NE(C->DescrTexts()[asLocation], F->DescrTexts()[asLocation]);
    EXPECT_EQ(C->DescrTexts()[asLocation]->Aspect(), asLocation);

    // CreateCopy makes an empty frame: the argument 5 adds no points, and the draw order 7 is not
    // carried over.
    std::unique_ptr<TGdrLine> Empty(F->CreateCopy(5));
    EXPECT_EQ(Empty->Count(), 0);
    EXPECT_EQ(Empty->DrawOrder(), 0);
    TGdrLine Plain(2, ls_Solid, 1, 0, 0);
    // A plain line has no frame data to copy from, so it is refused with an exception.
    EXPECT_THROW(C->CopyParms(&Plain), std::exception);
}

TEST_F(RefFrameTest, DesignationsAreMergedAndSharedWithTheDescriptions)
{
    TReferenceID* G1 = Store.AddID(asFunction, "=G1", "Pumps");
    // Has the same text as G1 but belongs to Other, so the two differ by address.
    TReferenceID* Loose = Other.AddID(asFunction, "=G1", "");
    TRefFrame* F = Add(0, 0, 10000, 10000);
    F->Name()->SetReferenceID(asFunction, Loose);
    TAspectDescrText* D = NewDescr(asFunction);
    D->InitReferenceID();
    D->SetReferenceID(asFunction, Loose);
    F->DescrTexts().AddOrSetValue(asFunction, D);

    // Exchanges designations for those of the given store with the same text, in the name and in
    // the description alike. Afterwards nothing in Lines refers to Loose.
    Lines.CheckAndInsertReferenceIDs(&Store);
    EXPECT_EQ(Ref(F)->Items(asFunction), G1);
    EXPECT_EQ(D->ID(), G1);
    EXPECT_TRUE(Lines.ReferenceIDInUse(G1));
    EXPECT_FALSE(Lines.ReferenceIDInUse(Loose));
}

TEST_F(RefFrameTest, PageListFindsFramesByDesignation)
{
    TReferenceID* G1 = Store.AddID(asFunction, "=G1", "");
    TReferenceID* A1 = Store.AddID(asLocation, "+A1", "");
    auto D = NewDrawing();
    AddPages(*D, {"1", "2"});
    std::vector<TRefFrame*> Frames;
    for (int I = 0; I < 2; ++I) {
        TDocPage* P = D->Pages()->Page(I);
        Frames.push_back(NewFrame(0, 0, 10000, 10000));
        P->InsertLine(Frames.back());
        // A plain line on each page, which none of the searches below may return.
        P->InsertLine(new TGdrLine(2, ls_Solid, 1, 0, 0));
    }
    Frames[0]->Name()->SetReferenceID(asFunction, G1);
    Frames[1]->Name()->SetReferenceID(asFunction, G1);
    // Both frames now carry =G1, and the second also +A1. The searches below differ by this one
    // aspect.
    Frames[1]->Name()->SetReferenceID(asLocation, A1);

    // Turns a search result into a vector for comparison. The list may be nil, so the loop tests
    // it before reading the count.
    const auto Found = [](TLines* AFound) {
        const TBorrowedList<TLines> L(AFound);
        std::vector<TGdrLine*> R;
        for (int I = 0; L && I < L->Count(); ++I)
            R.push_back(L->Line(I));
        return R;
    };
    TLines* All = nullptr;
    D->Pages()->FindRefFrames(All);
    EXPECT_EQ(Found(All), (std::vector<TGdrLine*>{Frames[0], Frames[1]}));
    TLines* ByA1 = nullptr;
    D->Pages()->ReferenceIdFindRefFrames(A1, ByA1);
    EXPECT_EQ(Found(ByA1), (std::vector<TGdrLine*>{Frames[1]}));

    TRefIDRec Rec;
    Rec.SetAspect(asFunction, G1);
    TLines* InFunction = nullptr;
    // Compares the function alone, so the second frame matches in spite of its location.
    D->Pages()->ReferenceIDsFindRefFrames(Rec, asFunction, InFunction);
    EXPECT_EQ(Found(InFunction), (std::vector<TGdrLine*>{Frames[0], Frames[1]}));
    TLines* InAll = nullptr;
    // Without an aspect the whole record must agree. Rec has no location, so the second frame with
    // +A1 drops out.
    D->Pages()->ReferenceIDsFindRefFrames(Rec, std::nullopt, InAll);
    EXPECT_EQ(Found(InAll), (std::vector<TGdrLine*>{Frames[0]}));
}

TEST_F(RefFrameTest, TextSearchFindsFrameTextsOnlyWhenAskedAndNotBlank)
{
    modeltest::StrokeFont();
    auto D = NewDrawing();
    AddPages(*D, {"1"});
    TDocPage* P = D->Pages()->Page(0);
    TRefFrame* F = NewFrame(0, 0, 50000, 50000);
    P->InsertLine(F);
    // Puts the name 1000 above the frame's top edge at 50000, clear of the outline, at the very
    // point that Find asks for.
    F->Name()->SetPosition({0, 51000, 0});
    F->Name()->SetLay(1);

    // Each call starts with fresh output variables, so one search cannot influence the next.
    // Parent alone is handed back to the test.
    const auto Find = [&](bool RefFramesTo, TMainObject*& Parent) {
        TObjectList* Owner = nullptr;
        TMainObject* Obj = nullptr;
        bool IsSymbolText = false;
        Integer FindLay = -2;
        return P->PosFindTextType(nullptr, tt_None, {}, Owner, Obj, Parent, IsSymbolText, FindLay,
                                  TSnap{d_XY, 500, false, {}}, 1, false, {0, 51000, 0}, false,
                                  RefFramesTo);
    };
    TMainObject* Parent = nullptr;
    EXPECT_EQ(Find(true, Parent), nullptr); // blank
    F->Name()->SetTheText("RF1");
    EXPECT_EQ(Find(false, Parent), nullptr);
    EXPECT_EQ(Find(true, Parent), F->Name());
    EXPECT_EQ(Parent, F);

    TTexts* InArea = nullptr;
    P->Lines()->AreaFindRefFrameTextsInsert(TLongBox{-100, 100, 50900, 51100, -1, 1}, -1, false,
                                            InArea);
    const TBorrowedList<TTexts> Borrowed(InArea);
    ASSERT_TRUE(InArea);
    EXPECT_EQ(InArea->Count(), 1);
}

TEST_F(RefFrameTest, DrawingRegistersTheFrameAndItsTextsStandWhereTheyBelong)
{
    modeltest::StrokeFont();
    // Must be set before the fixture makes its draw control, which takes its handler from the
    // factory. It is cleared straight afterwards so that later tests do not inherit it.
    SetPageRefFrameHandlerFactory([] { return std::make_unique<TRefFrameHandler>(); });
    modeltest::TDrawFixture Fix(400, 300, {120000, 90000});
    SetPageRefFrameHandlerFactory({});
    auto* H = dynamic_cast<TRefFrameHandler*>(Fix.DC->CurPageRefFrameHandler());
    ASSERT_TRUE(H);

    TReferenceID* G1 = Store.AddID(asFunction, "=G1", "Pumps");
    TReferenceID* A1 = Store.AddID(asLocation, "+A1", "Cabinet");
    TReferenceID* K1 = Store.AddID(asProduct, "-K1", "Motor");
    TRefFrame* F = Add(10000, 10000, 110000, 80000);
    F->Name()->SetReferenceID(asFunction, G1);
    F->Name()->SetReferenceID(asLocation, A1);
    F->Name()->SetReferenceID(asProduct, K1);
    F->Name()->SetDispAllRef(true);
    // Places the name 1000 above the top left corner: a left edge at 10000 and a top at 80000 give
    // (10000, 81000).
    F->SetInitTextPos(F->Name());
    for (TAspectKind A : {asFunction, asLocation, asProduct}) {
        TAspectDescrText* D = NewDescr(A);
        D->InitReferenceID();
        D->SetReferenceID(A, F->Name()->ReferenceID()->Items(A));
        // The place depends on the aspect, each 1000 in from the left edge: function 1000 below
        // the top, location 1000 above the bottom, and product 9000 above the location.
        F->SetInitTextPos(D);
        F->DescrTexts().AddOrSetValue(A, D);
    }
    EXPECT_EQ(F->Name()->Position(), (T3DLongPoint{10000, 81000, 0}));
    EXPECT_EQ(F->DescrTexts()[asFunction]->Position(), (T3DLongPoint{11000, 79000, 0}));
    EXPECT_EQ(F->DescrTexts()[asFunction]->Origin(), to_LT);
    EXPECT_EQ(F->DescrTexts()[asLocation]->Position(), (T3DLongPoint{11000, 11000, 0}));
    EXPECT_EQ(F->DescrTexts()[asProduct]->Position(), (T3DLongPoint{11000, 20000, 0}));

    F->Draw(Fix.DC.get());
    EXPECT_EQ(H->CurPageRefFrames(), (std::vector<TRefFrame*>{F}));
    // The picture is compared before the undraw below, which would change the bitmap.
    modeltest::ExpectGolden(Fix.Bitmap.Image(), "ref_frame_texts", "main/document/tests/golden");

    // Erasing takes it out; a frame on a hidden layer does not register.
    Fix.DC->SetColorsUndraw();
    F->Draw(Fix.DC.get());
    EXPECT_TRUE(H->CurPageRefFrames().empty());
    // Needed for the last check: with the undraw colours still set, an empty list would say
    // nothing about the layer.
    Fix.DC->RestoreColors();
    F->SetLay(5); // a visible layer that is not the active one, drawn in the active pass
    Fix.DC->LayControl.CurrentMode = 1;
    F->Draw(Fix.DC.get());
    EXPECT_TRUE(H->CurPageRefFrames().empty());
}
