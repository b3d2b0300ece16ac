/*
 * Checks what page rulers do in a whole project: which changes call for which updates, how labels
 * are drawn, and how a position on a page becomes part of a reference or symbol name. Rulers
 * builds the pair most tests share, and PageWithRulers puts it on a page, so columns are 40000
 * wide and rows 30000 high. The later tests follow first labels along linked pages and find out
 * which designations are in use. Drawing tests count inked pixels in a bitmap instead of comparing
 * pictures.
 */
#include "DocumentTestHelpers.h"

#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/PageReference.h"
#include "foundation/PenColors.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/GdrText.h"

#include <gtest/gtest.h>

#include <memory>

using namespace doctest;

namespace {

// A page reference with the main direction and an active horizontal ruler of ten 40 mm
// columns "1".. and a vertical ruler of six 30 mm rows "A"..
std::unique_ptr<TPageReference> Rulers(TMainRefDir AMain)
{
    auto R = std::make_unique<TPageReference>();
    R->XRef()->SetActive(true);
    R->XRef()->SetFirstRef("1");
    R->XRef()->SetNumber(10);
    R->XRef()->SetSpacing(40000);
    R->YRef()->SetActive(true);
    R->YRef()->SetFirstRef("A");
    R->YRef()->SetNumber(6);
    R->YRef()->SetSpacing(30000);
    R->SetMainRef(AMain);
    return R;
}

TDocPage* PageWithRulers(const QString& ANumber, TMainRefDir AMain)
{
    TDocPage* P = NewPage(ANumber);
    (void)P->SetPageReference(Rulers(AMain));
    return P;
}

// Keeps the ruler text styles for one test.
struct TRulerStyles {
    TRulerStyles(const TGdrText* X, const TGdrText* Y) { SetPageRefTextStyles(X, Y); }
    // The styles are shared by the whole program. Left in place, they would spoil the check
    // elsewhere that nothing is drawn without a style.
    ~TRulerStyles() { SetPageRefTextStyles(nullptr, nullptr); }
};

} // namespace

TEST(PageReference, ChangeStatus)
{
    // Each case changes a copy of the rulers and compares it with the original; the result is a
    // set of bits. The spacing of the side ruler concerns the page alone, the first label of the
    // main ruler the whole chain, and its number the chain from this page on. Switching or turning
    // the main ruler adds the reference symbols. With no main direction on either side even a new
    // label gives 0.
    const struct {
        const char* Name;
        TMainRefDir Main;
        void (*Change)(TPageReference&);
        Byte Expected;
    } Cases[] = {
        {"spacing of the side ruler", mr_Vertical,
         [](TPageReference& R) { R.XRef()->SetSpacing(1); }, prc_Page},
        {"first label of the main ruler", mr_Horizontal,
         [](TPageReference& R) { R.XRef()->SetFirstRef("5"); }, prc_WholeChain},
        {"number of the main ruler", mr_Horizontal,
         [](TPageReference& R) { R.XRef()->SetNumber(3); }, prc_ChainFrom},
        {"reference position of the main ruler", mr_Vertical,
         [](TPageReference& R) { R.YRef()->SetRefPosition(1); }, prc_RefSymbols},
        {"main ruler switched off", mr_Horizontal,
         [](TPageReference& R) { R.XRef()->SetActive(false); }, prc_ChainFrom | prc_RefSymbols},
        {"main direction turned", mr_Horizontal,
         [](TPageReference& R) { R.SetMainRef(mr_Vertical); }, prc_ChainFrom | prc_RefSymbols},
        {"main direction set", mr_None, [](TPageReference& R) { R.SetMainRef(mr_Vertical); },
         prc_WholeChain | prc_RefSymbols},
        {"nothing", mr_Horizontal, [](TPageReference&) {}, 0},
        {"both without main direction", mr_None,
         [](TPageReference& R) { R.XRef()->SetFirstRef("9"); }, 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const auto Old = Rulers(C.Main);
        std::unique_ptr<TPageReference> New(Old->Copy());
        C.Change(*New);
        EXPECT_EQ(Old->GetChangeStatus(New.get()), C.Expected);
    }
}

TEST(PageReference, HugeCountsFromFilesCostNothing)
{
    TBasePageRef R(true);
    R.SetActive(true);
    R.SetFirstRef("1");
    R.SetNumber(2000000000);
    R.SetSpacing(1);
    // The last label is worked out as 1 + 2000000000 - 1.
    EXPECT_EQ(R.LastRef(), "2000000000");

    // Only the labels inside the window are visited.
    modeltest::StrokeFont();
    modeltest::TDrawFixture Fix(400, 300, TLongPoint{40000, 30000});
    TGdrText Style("", 0, 20, 0, to_LB, clBlack, {});
    Style.SetTextType(tt_XPageRef);
    R.Draw(Fix.DC.get());
    EXPECT_EQ(modeltest::InkCount(Fix.Bitmap.Image()), 0); // no style, nothing drawn
    const TRulerStyles Styles(&Style, nullptr);
    R.SetSpacing(40000);
    // The ruler starts far left of the window: label 50000 is the one at x = -2000000000 + 50000 *
    // 40000 = 0. Drawing has to begin near it, as walking through two thousand million labels
    // would take far too long.
    R.SetPosition({-2000000000, 10000});
    R.Draw(Fix.DC.get());
    EXPECT_GT(modeltest::InkCount(Fix.Bitmap.Image()), 0);
}

TEST(PageReference, LabelsDrawAtTheirPositionsInTheirStyle)
{
    modeltest::StrokeFont();
    modeltest::TDrawFixture Fix(400, 300, TLongPoint{40000, 30000});
    TGdrText X("", 0, 20, 0, to_LB, clBlack, {});
    X.SetTextType(tt_XPageRef);
    TGdrText Y("", 0, 20, 0, to_LB, clBlack, {});
    Y.SetTextType(tt_YPageRef);
    Y.SetInvisible(true);
    const TRulerStyles Styles(&X, &Y);
    TPageReference R;
    R.XRef()->SetFirstRef("1");
    R.XRef()->SetNumber(2);
    R.XRef()->SetSpacing(20000);
    R.XRef()->SetPosition({5000, 20000});
    R.YRef()->SetFirstRef("A");
    R.YRef()->SetNumber(3);
    R.YRef()->SetSpacing(5000);
    R.SetMainRef(mr_Horizontal);
    // SetMainRef has already switched on the horizontal ruler; the side ruler needs its own call.
    R.YRef()->SetActive(true);
    R.Draw(Fix.DC.get());
    // Two labels on one row at 0.1 mm a pixel: "1" from x 50, "2" from x 250, base line y 100;
    // the invisible row style draws nothing.
    const TRect Box = modeltest::InkBox(Fix.Bitmap.Image());
    // The limits leave a few pixels of play for the shape and width of the strokes.
    EXPECT_GE(Box.Left, 49);
    EXPECT_LE(Box.Left, 55);
    EXPECT_GE(Box.Right, 250);
    EXPECT_LE(Box.Right, 270);
    EXPECT_LE(Box.Bottom, 101);
    EXPECT_GE(Box.Top, 75);

    // On paper a style in the no-print colour draws nothing.
    modeltest::TDrawFixture Paper(400, 300, TLongPoint{40000, 30000});
    Paper.DC->SetPrinting(true);
    X.SetPenIndex(PenColor(Co_NoPrint));
    SetPageRefTextStyles(&X, &Y);
    R.Draw(Paper.DC.get());
    EXPECT_EQ(modeltest::InkCount(Paper.Bitmap.Image()), 0);
}

// A window a few pixels high shows a whole page in each pixel: the screen ruler's labels, sized
// in pixels, would be higher than any text may be; they are drawn at the largest height instead.
TEST(PageReference, ScreenRulerInATinyWindowDraws)
{
    modeltest::TTestSettings Settings;
    modeltest::StrokeFont();
    for (const TMainRefDir Main : {mr_Horizontal, mr_Vertical}) {
        SCOPED_TRACE(int(Main));
        const auto R = Rulers(Main);
        // Three pixels for a height of 297000000 make 99000000 units a pixel, so a label of only a
        // few pixels is already huge.
        modeltest::TDrawFixture Fix(40, 3, TLongPoint{420000000, 297000000});
        EXPECT_NO_THROW(R->RulerDraw(Fix.DC.get(), 0));
    }
}

TEST(PageReference, ScreenRulerThinsLabelsWithoutRoom)
{
    // Labels stand 10 apart and need their own width plus a gap of 2. A label left out gives its
    // room to the next: 9 + 2 = 11 does not fit into 10 but fits into 20, and 25 + 2 = 27 fits
    // neither into 10 nor into 20.
    TRulerLabelThinning T(10);
    const struct {
        qint64 Width;
        bool Shown;
    } Labels[] = {{5, true}, {9, false}, {9, true}, {5, true}, {25, false}, {25, false}, {5, true}};
    for (size_t I = 0; I < std::size(Labels); ++I) {
        SCOPED_TRACE(I);
        EXPECT_EQ(T.Shows(Labels[I].Width, 2), Labels[I].Shown);
    }
}

TEST(PageRulers, RefStringPagePartAndPrefix)
{
    modeltest::TTestSettings Settings;
    auto D = NewDrawing();
    D->AddPage(NewPage("7"));
    D->AddPage(PageWithRulers("12", mr_Horizontal));
    const TDocPage& Bare = *D->Pages()->Page(0);
    const TDocPage& Ruled = *D->Pages()->Page(1);
    // 90000 / 40000 = 2.25 lies in the third column and 70000 / 30000 = 2.33 in the third row.
    const T3DLongPoint At{90000, 70000, 0}; // column 3, row C

    // The digits at the start of a format say what fills each %s: 1 the page number, 2 the column,
    // 3 the row. Reference types get "/" in front, or "/." on the same page when a dot follows the
    // first %s. An opening bracket takes the place of the slash, and the ruler and free text types
    // get no prefix. A page without rulers shows just its number, without the separators.
    const struct {
        const char* Name;
        const TDocPage& Page;
        const char* Format;
        TMainTextType Type;
        bool OtherPage;
        const char* Expected;
    } Cases[] = {
        {"no rulers", Bare, "123 %s.%s%s", tt_SingleRef, true, "/7"},
        {"other page", Ruled, "123 %s.%s%s", tt_SingleRef, true, "/12.3C"},
        {"same page, dot after the first %s", Ruled, "23  %s.%s$$23  %s.%s", tt_SignalRef, false,
         "/.3.C"},
        {"same page, %s at the end", Ruled, "2   %s", tt_MultiRef, false, "/3"},
        {"same page, blank after %s", Ruled, "23  %s %s", tt_MultiRef, false, "/3 C"},
        {"opening bracket", Ruled, "123 (%s.%s%s)", tt_SingleRef, true, "(12.3C)"},
        {"ruler text type", Ruled, "23  %s%s", tt_XPageRef, true, "3C"},
        {"other text type", Ruled, "23  %s%s", tt_FreeText, true, "3C"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        String R;
        C.Page.GetRefString(C.Format, C.Type, R, At, nullptr, C.OtherPage);
        EXPECT_EQ(R, C.Expected);
    }
    EXPECT_EQ(Bare.GetFieldPosString(At), "");
    EXPECT_EQ(Ruled.GetFieldPosString(At), "3C");

    // An inactive side ruler leaves the reference text but not the field position.
    D->Pages()->Page(1)->PageReference()->YRef()->SetActive(false);
    String R;
    Ruled.GetRefString("23  %s%s", tt_FreeText, R, At, nullptr, true);
    EXPECT_EQ(R, "3");
    EXPECT_EQ(Ruled.GetFieldPosString(At), "3C");
}

TEST(PageRulers, RefStringShowsTheDesignationsThatDiffer)
{
    modeltest::TTestSettings Settings;
    TReferenceID F1("=F1", ""), L1("+L1", ""), L2("+L2", ""), P1("-P1", "");
    auto D = NewDrawing();
    D->AddPage(PageWithRulers("1", mr_Horizontal));
    D->AddPage(PageWithRulers("2", mr_Horizontal));
    TDocPage& Target = *D->Pages()->Page(0);
    TDocPage& Viewer = *D->Pages()->Page(1);
    Target.InitReferenceID();
    Viewer.InitReferenceID();
    Target.ReferenceID()->SetItems(asFunction, &F1);
    Target.ReferenceID()->SetItems(asLocation, &L1);
    Viewer.ReferenceID()->SetItems(asFunction, &F1);
    Viewer.ReferenceID()->SetItems(asLocation, &L2);
    Viewer.ReferenceID()->SetItems(asProduct, &P1);
    // Column 1, row A.
    const T3DLongPoint At{10000, 10000, 0};

    // The part before "=+" orders the designations, 1 function, 2 location and 3 product; the part
    // behind it orders page and column. Just those of the target that differ from the viewer's
    // appear, so "+L1" and "1.1" join to "+L11.1". The viewer's product adds nothing, because the
    // target has none.
    const struct {
        const char* Name;
        const TDocPage* From;
        const char* Format;
        const char* Expected;
    } Cases[] = {
        {"same function, other location", &Viewer, "12  %s%s=+12  %s.%s", "+L11.1"},
        {"order 3 names only the product", &Viewer, "3   %s=+12  %s.%s", "1.1"},
        {"order 23 names the location", &Viewer, "23  %s%s=+12  %s.%s", "+L11.1"},
        {"no viewing page", nullptr, "12  %s%s=+12  %s.%s", "1.1"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        String R;
        Target.GetRefString(C.Format, tt_None, R, At, C.From, true);
        EXPECT_EQ(R, C.Expected);
    }
    // A viewer without designations sees them all, inside the opening bracket.
    Viewer.ReferenceID()->Clear();
    String R;
    Target.GetRefString("12  %s%s=+1   (%s)", tt_None, R, At, &Viewer, true);
    EXPECT_EQ(R, "(=F1+L11)");
}

TEST(PageRulers, PositionalNames)
{
    modeltest::TTestSettings Settings;
    auto D = NewDrawing();
    D->AddPage(PageWithRulers("4", mr_Horizontal));
    D->AddPage(NewPage("5"));
    const TDocPage& Ruled = *D->Pages()->Page(0);
    const TDocPage& Bare = *D->Pages()->Page(1);
    const T3DLongPoint At{130000, 0, 0}; // column 4

    String N = "unchanged";
    // The format asks for the column, which a page without rulers cannot give; the result string
    // is then left alone.
    EXPECT_FALSE(Bare.GetCurrentPathName("12  %s%s", "K1", N, At));
    EXPECT_EQ(N, "unchanged");
    // The 4 in the format stands for the name. With a leading sign the sign moves to the front and
    // the digits of the name are dropped: "-", page 4, column 4, "K".
    ASSERT_TRUE(Ruled.GetCurrentPathName("124 %s%s%s", "-K12", N, At));
    EXPECT_EQ(N, "-44K");
    // Without a sign the name stays whole behind page and column.
    ASSERT_TRUE(Ruled.GetCurrentPathName("124 %s%s%s", "K12", N, At));
    EXPECT_EQ(N, "44K12");

    String B;
    // This format holds the name alone, so no rulers are needed.
    EXPECT_TRUE(Bare.GetBaseSymbolName("4", "K1", B, At));
    EXPECT_EQ(B, "K1");
    EXPECT_FALSE(Bare.GetBaseSymbolName("124 %s%s%s", "44K", B, At));
    // The way back: page 4 and column 4 are taken out of "-44K", and the sign stays with the
    // letter.
    EXPECT_TRUE(Ruled.GetBaseSymbolName("124 %s%s%s", "-44K", B, At));
    EXPECT_EQ(B, "-K");
}

TEST(PageRulers, FirstLabelsFollowTheChain)
{
    auto D = NewDrawing();
    for (const char* N : {"1", "2", "3", "4"})
        D->AddPage(PageWithRulers(N, mr_Horizontal));
    TDocPage* P[4];
    for (int I = 0; I < 4; ++I)
        P[I] = D->Pages()->Page(I);
    // The walk needs just the links to the next slave. Page 3 is left unlinked and must keep its
    // first label.
    for (int I = 0; I < 2; ++I)
        P[I]->PageReference()->SetNextSlave(P[I + 1]);
    // Each page goes on where the one before ends: ten columns from 1 lead to 11, and ten more to
    // 21.
    P[0]->UpdateFirstRefChain();
    EXPECT_EQ(P[1]->GetFirstRef(mr_Horizontal), "11");
    EXPECT_EQ(P[2]->GetFirstRef(mr_Horizontal), "21");
    EXPECT_EQ(P[3]->GetFirstRef(mr_Horizontal), "1");

    // A damaged chain that loops ends at the page met twice.
    P[2]->PageReference()->SetNextSlave(P[0]);
    P[0]->SetFirstRef(mr_Horizontal, "100");
    // From 100 the labels run to 110 and 120; the link back to the first page is not followed, or
    // it would become 130.
    P[0]->UpdateFirstRefChain();
    EXPECT_EQ(P[2]->GetFirstRef(mr_Horizontal), "120");
    EXPECT_EQ(P[0]->GetFirstRef(mr_Horizontal), "100");

    // A page of another project is not followed.
    auto Other = NewDrawing();
    Other->AddPage(PageWithRulers("9", mr_Horizontal));
    P[2]->PageReference()->SetNextSlave(Other->Pages()->Page(0));
    P[0]->UpdateFirstRefChain();
    EXPECT_EQ(Other->Pages()->Page(0)->GetFirstRef(mr_Horizontal), "1");
    // Other is destroyed before D, so the link is cut here and no page of D is left pointing at a
    // freed one.
    P[2]->PageReference()->SetNextSlave(nullptr);
}

TEST(PageRulers, DesignationsInUse)
{
    TReferenceID F1("=F1", "");
    auto D = NewDrawing();
    D->AddPage(NewPage("1"));
    TDocPage& P = *D->Pages()->Page(0);
    P.InitReferenceID();
    P.ReferenceID()->SetItems(asFunction, &F1);
    // The designation sits on the page itself, so it is found among the pages and in the search
    // over everything, but not among frames or symbols.
    EXPECT_TRUE(P.ReferenceIDInUse(nullptr, &F1, ri_Pages));
    EXPECT_TRUE(P.ReferenceIDInUse(nullptr, &F1, ri_All));
    EXPECT_FALSE(P.ReferenceIDInUse(nullptr, &F1, ri_RefFrames));
    EXPECT_FALSE(P.ReferenceIDInUse(nullptr, &F1, ri_Symbols));
    // The slash appears only while the page has designations; after Clear the bare number remains.
    EXPECT_EQ(P.GetPageNumberRefBet(TRefIDSyntax{}), "1/" + P.GetPageRefBet(TRefIDSyntax{}));
    P.ReferenceID()->Clear();
    EXPECT_EQ(P.GetPageNumberRefBet(TRefIDSyntax{}), "1");
}

TEST(PageRulers, ProjectDesignationsLearnWhetherTheyAreUsed)
{
    auto D = NewDrawing();
    AddPages(*D, {"1", "2"});
    TReferenceIDList* L = D->ReferenceIDs()->List(asFunction);
    ASSERT_NE(L, nullptr);
    TReferenceID* F1 = L->AddReferenceID("=F1", "");
    TReferenceID* F2 = L->AddReferenceID("=F2", "");
    TDocPage* P = D->Pages()->Page(1);
    P->InitReferenceID();
    P->ReferenceID()->SetItems(asFunction, F2);
    EXPECT_TRUE(D->ReferenceIDInUse(F2, ri_Pages));
    EXPECT_FALSE(D->ReferenceIDInUse(F2, ri_Symbols));
    EXPECT_FALSE(D->ReferenceIDInUse(F1, ri_All));

    // The Used flags and the count are worked out by this call, so it has to run again after the
    // pages change.
    TUsedRefIDStatus Status = D->UpdateReferenceIDsUsed();
    EXPECT_FALSE(F1->Used());
    EXPECT_TRUE(F2->Used());
    EXPECT_EQ(L->UsedCount(), 1);
    // F1 is in the list but on no page. The locations have nothing unused to report.
    EXPECT_TRUE(Status.UnUsed[asFunction]);
    EXPECT_FALSE(Status.UnUsed[asLocation]);

    D->Pages()->Page(0)->InitReferenceID();
    D->Pages()->Page(0)->ReferenceID()->SetItems(asFunction, F1);
    Status = D->UpdateReferenceIDsUsed();
    EXPECT_TRUE(F1->Used());
    EXPECT_EQ(L->UsedCount(), 2);
    // Both functions are now on a page, so the second run takes the mark back.
    EXPECT_FALSE(Status.UnUsed[asFunction]);
}
