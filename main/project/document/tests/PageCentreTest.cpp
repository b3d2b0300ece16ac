/*
 * Checks the origin a page gives for centring, first for an empty page, where it is the middle of
 * the display area, and then with one line off the centre.
 */
#include "DocumentTestHelpers.h"

#include "main/model/tests/ModelTestSupport.h"
#include "model/Line.h"

#include <gtest/gtest.h>

using namespace doctest;

TEST(PageCentreTest, TheDrawingMovesIntoTheMiddleOfTheFrame)
{
    modeltest::TTestSettings Settings;
    auto D = NewDrawing();
    D->AddPage(NewPage("1"));
    TDocPage* P = D->Pages()->Page(0);
    // Stops the test here, since the fixture's pixel size is derived from this width.
    ASSERT_GT(P->DisplayWidth(), 0);
    // 1 mm a pixel.
    modeltest::TDrawFixture Fix(P->DisplayWidth() / 1000, P->DisplayHeight() / 1000,
                                {P->DisplayWidth(), P->DisplayHeight()});
    EXPECT_EQ(P->GetCentrateOrigo(Fix.DC.get()),
              (TLongPoint{P->DisplayWidth() / 2, P->DisplayHeight() / 2}));

    auto* L = new TGdrLine(2, ls_Solid, 250, 0, 0);
    L->AddLinePoint({100000, 100000, 0});
    L->AddLinePoint({200000, 150000, 0});
    P->InsertLine(L);
    TRect R;
    P->PageRect(Fix.DC.get(), R, false);
    // The larger screen Y in Top, as for symbols and pictures.
    const TPoint A = Fix.DC->ScrXY(100000, 100000, 0);
    const TPoint B = Fix.DC->ScrXY(200000, 150000, 0);
    EXPECT_EQ(R, (TRect{A.X, A.Y, B.X, B.Y}));

    const TLongRect M = P->GetMarginRect();
    const TLongPoint O = P->GetCentrateOrigo(Fix.DC.get());
    // Half the difference between the free space on either side: with margins at 0 and 400000 that
    // is (200000 - 100000) / 2 = 50000. The tolerance of 1000 is one pixel.
    EXPECT_NEAR(O.X, ((M.Right - 200000) - (100000 - M.Left)) / 2, 1000);
    EXPECT_NEAR(O.Y, ((M.Top - 150000) - (100000 - M.Bottom)) / 2, 1000);
    // The queries must not leave the context with its scaling off.
    EXPECT_FALSE(Fix.DC->NoScale());
}
