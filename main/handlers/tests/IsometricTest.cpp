// Isometric pages made from ground-plane pages: the questions, the text directions and the new
// page.

#include "HandlerTestWindow.h"

#include "document/DocPages.h"
#include "document/Drawing.h"
#include "handlers/Isometric.h"
#include "model/GdrText.h"

namespace {

using namespace handlertest;

// Checks how a ground-plane page becomes an isometric one, first through the pure direction
// function and then through the window's click handler. The page tests fill the current page,
// queue an answer in Answers, call Run and read back the questions gathered in Asked. Answers has
// to be set before Run, since the question comes up inside the click.
TEST(IsometricText, HorizontalTextsKeepTheirDirectionOthersTurnByTheAngle)
{
    struct TCase {
        Integer In, Out;
    };
    // The turn is not a fixed offset: at angle 300, 900 becomes 300 (600 less) but 450 becomes 150
    // (300 less). The last pair, 1 to 0, pins down the near-horizontal case.
    const TCase Cases[] = {{0, 0},     {1800, 1800}, {-1800, -1800}, {900, 300},   {2700, 2100},
                           {450, 150}, {-450, -150}, {3600, 3600},   {1350, 1050}, {1, 0}};
    for (const TCase& C : Cases)
        EXPECT_EQ(IsometricTextDirection(C.In, 300), C.Out) << C.In;
}

class IsometricTest : public HandlerTest {
protected:
    void Run() { W->FunctionsIsometricClick(nullptr); }
    int Pages() { return W->Drawing()->Pages()->Count(); }
};

TEST_F(IsometricTest, OnlyAGroundPlanePageWithLinesOrSymbolsIsAskedAbout)
{
    // A schematic page.
    undotest::AddTwoPin(Page(), {50000, 50000, 0});
    Run();
    EXPECT_EQ(Asked.value(0), GetLanguageText(36));
    EXPECT_EQ(Pages(), 1);
    // An empty ground-plane page: texts alone do not count.
    W->ChangePage(2, false, false);
    Page().SetPageType(pt_GroundPlane);
    auto* Text = new TGdrText("T", 0, 2500, 0, to_LB, 0, T3DLongPoint{1000, 1000, 0});
    Text->SetTextType(tt_FreeText);
    Page().InsertText(Text);
    // Only the first entry is compared, so an old question left in the list would hide the new
    // one.
    Asked.clear();
    Run();
    EXPECT_EQ(Asked.value(0), GetLanguageText(37));
    EXPECT_EQ(Pages(), 2);
    // No and Cancel change nothing.
    undotest::AddWire(Page(), {{0, 0, 0}, {50000, 0, 0}});
    // Answer 1 is the one that makes the page, as the next test shows.
    for (int Answer : {2, 3, 0}) {
        Asked.clear();
        Answers = {Answer};
        Run();
        EXPECT_EQ(Asked.value(0), GetLanguageText(35)) << Answer;
        EXPECT_EQ(Pages(), 2) << Answer;
    }
}

TEST_F(IsometricTest, TheIsometricPageIsTheLastAndCurrentOneAndTheGroundPageStays)
{
    W->ChangePage(2, false, false);
    // Going back to page 1 leaves a page behind the ground page, so the new page must land at
    // index 2, not directly after its source.
    W->ChangePage(1, false, false);
    TDocPage* Ground = &Page();
    Ground->SetPageType(pt_GroundPlane);
    undotest::AddTwoPin(*Ground, {50000, 50000, 0});
    undotest::AddWire(*Ground, {{0, 0, 0}, {50000, 0, 0}});
    auto* Text = new TGdrText("V", 0, 2500, 900, to_LB, 0, T3DLongPoint{1000, 1000, 0});
    Text->SetTextType(tt_FreeText);
    Ground->InsertText(Text);
    const std::string Before = undotest::PageFingerprint(*Ground);
    Answers = {1};
    Run();
    ASSERT_EQ(Pages(), 3);
    TDocPage* Iso = W->CurPage();
    EXPECT_EQ(Iso, W->Drawing()->Pages()->Page(2));
    EXPECT_EQ(Iso->PageType(), pt_ISOmetric);
    EXPECT_EQ(Iso->ISOangle(), 300);
    EXPECT_EQ(Iso->Symbols()->Count(), 1);
    EXPECT_EQ(Iso->Lines()->Count(), 1);
    // The vertical text is turned as in the direction table: 900 at angle 300 gives 300.
    EXPECT_EQ(Iso->Texts()->Items(0)->Direction(), 300);
    EXPECT_EQ(undotest::PageFingerprint(*Ground), Before);
}

} // namespace
