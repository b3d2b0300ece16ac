/*
 * Checks how a drawing stores its two logos and their turned copies, and when a page draws the
 * watermark. The logos occupy entries 0 and 1 of the picture list, and turned copies are fetched
 * through the drawing and kept for later calls. The watermark is static to the drawing class: it
 * must be loaded from the program folder before a page is drawn, and freed afterwards so that it
 * does not reach other tests.
 */
#include "DocumentTestHelpers.h"

#include "document/PageMetrics.h"
#include "foundation/ProgramState.h"
#include "main/model/tests/ModelTestSupport.h"
#include "symbols/DynBitPicture.h"
#include "symbols/ExtObj.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

using namespace doctest;

namespace {

// A picture of AWidth x AHeight pixels in one colour.
TDynBitPicture* Picture(int AWidth, int AHeight, QRgb AColor = 0xFF0000FF)
{
    QImage Image(AWidth, AHeight, QImage::Format_RGB32);
    Image.fill(AColor);
    auto* P = new TDynBitPicture({0, 0, 0}, String(), String(), false, false);
    P->SetGraphic(TGraphic::FromImage(Image, TPictureKind::Bitmap));
    return P;
}

// A null picture gives -1, so a missing logo fails the comparison instead of crashing the test.
int PixelWidth(const TDynBitPicture* P)
{
    return P ? P->Graphic().Width() : -1;
}

} // namespace

TEST(DrawingLogos, OnlyTheSecondLogo)
{
    auto D = NewDrawing();
    EXPECT_EQ(D->Logo(), nullptr);
    EXPECT_EQ(D->Logo90(), nullptr);
    TDynBitPicture* Second = Picture(4, 2);
    D->SetLogo2(Second);
    ASSERT_NE(D->Pictures(), nullptr);
    // The second logo belongs at index 1, so setting it alone also creates a null entry 0.
    EXPECT_EQ(D->Pictures()->Count(), 2);
    EXPECT_EQ(D->Pictures()->Items(0), nullptr);
    EXPECT_EQ(D->Logo(), nullptr);
    EXPECT_EQ(D->Logo2(), Second);
    EXPECT_TRUE(Second->Status() & 0x1000);
    // A quarter turn swaps the sides: 4 x 2 becomes 2 x 4, hence width 2.
    EXPECT_EQ(PixelWidth(D->Logo2_90()), 2);

    // The first logo then takes the empty entry; a nil second logo empties entry 1.
    TDynBitPicture* First = Picture(6, 3);
    D->SetLogo(First);
    EXPECT_EQ(D->Logo(), First);
    EXPECT_FALSE(First->Status() & 0x1000);
    D->SetLogo2(nullptr);
    EXPECT_EQ(D->Logo2(), nullptr);
    EXPECT_EQ(D->Logo2_180(), nullptr);
    EXPECT_EQ(D->Pictures()->Count(), 2);
}

TEST(DrawingLogos, ReplacingTheFirstLogoDropsOnlyItsTurnedCopies)
{
    auto D = NewDrawing();
    // Unlike a second logo set alone, a null first logo adds no entry to an empty list.
    D->SetLogo(nullptr);
    EXPECT_EQ(D->Pictures()->Count(), 0);
    D->SetLogo(Picture(6, 3));
    D->SetLogo2(Picture(8, 5));
    EXPECT_EQ(PixelWidth(D->Logo90()), 3);
    EXPECT_EQ(PixelWidth(D->Logo180()), 6);
    // Kept to compare pointers later: the same address after the first logo changes shows that
    // this copy was not rebuilt.
    TDynBitPicture* Second90 = D->Logo2_90();
    EXPECT_EQ(PixelWidth(Second90), 5);
    EXPECT_EQ(D->Logo90(), D->Logo90()); // kept, not made again

    D->SetLogo(Picture(10, 7));
    // The new logo is 10 x 7, so its quarter turn is 7 wide; a stale copy of the 6 x 3 logo would
    // give 3.
    EXPECT_EQ(PixelWidth(D->Logo90()), 7);
    EXPECT_EQ(PixelWidth(D->Logo270()), 7);
    EXPECT_EQ(D->Logo2_90(), Second90);

    // Further pictures follow the logos.
    D->InsertPicture(Picture(1, 1));
    EXPECT_EQ(D->Pictures()->Count(), 3);
    EXPECT_EQ(PixelWidth(D->Logo()), 10);
}

TEST(DrawingLogos, WatermarkOnlyWhilePrinting)
{
    modeltest::TTestSettings Settings;
    modeltest::StrokeFont();
    // The tables are shared between tests; clearing them here and at the end keeps the ISOT sizes
    // written below within this test.
    PageDimensionsTables().Clear();
    Settings.Folder.Write(QFileInfo(ProgramFolder() + "ISOT.PDT").fileName(),
                          "[PaperSizes]\nSize0=A3,420000,297000,-25000,-10000,-10000,-10000\n");
    auto D = NewDrawing();
    D->AddPage(new TDocPage("1", "A3|ISOT", pt_Schematic, 1.0, 0, 10000, 0, 0, nullptr));
    TDocPage* P = D->Pages()->Page(0);

    // No file, or one that is no picture: no watermark.
    TDrawing::LoadWatermarkPicture();
    EXPECT_EQ(TDrawing::WatermarkPicture(), nullptr);
    Settings.Folder.Write("WMK.BMP", "not a bitmap");
    TDrawing::LoadWatermarkPicture();
    EXPECT_EQ(TDrawing::WatermarkPicture(), nullptr);

    QImage Mark(20, 10, QImage::Format_RGB32);
    Mark.fill(0xFF00FF00);
    // The unreadable file has to go first, or it could be found again in place of the real bitmap.
    ASSERT_TRUE(QFile::remove(ProgramFolder() + "WMK.BMP"));
    ASSERT_TRUE(Mark.save(ProgramFolder() + "wmk.bmp", "BMP")); // found, case ignored
    TDrawing::LoadWatermarkPicture();
    ASSERT_NE(TDrawing::WatermarkPicture(), nullptr);

    // 420000 units on 420 pixels make one pixel per 1000 units, so the ink positions below read
    // directly as millimetres.
    modeltest::TDrawFixture Screen(420, 297, TLongPoint{420000, 297000});
    P->Draw(Screen.DC.get());
    EXPECT_EQ(modeltest::InkCount(Screen.Bitmap.Image()), 0);

    modeltest::TDrawFixture Print(420, 297, TLongPoint{420000, 297000});
    Print.DC->SetPrinting(true);
    P->Draw(Print.DC.get());
    // Stretched over the margin rectangle: 25 to 410 mm across, 10 to 287 mm up.
    const TRect Ink = modeltest::InkBox(Print.Bitmap.Image());
    // The margins give the box: 25000 on the left is pixel 25, and 420000 - 10000 on the right is
    // pixel 410. Rows count from the top while the page counts upwards, so 287 mm up is row 10.
    EXPECT_NEAR(Ink.Left, 25, 1);
    EXPECT_NEAR(Ink.Right, 410, 1);
    EXPECT_NEAR(Ink.Top, 297 - 287, 1);
    EXPECT_NEAR(Ink.Bottom, 297 - 10, 1);
    // The mask drops the alpha byte, leaving the plain green of the mark.
    EXPECT_EQ(Print.Bitmap.Image().pixel(200, 150) & 0xFFFFFF, 0x00FF00u);

    TDrawing::FreeWatermarkPicture();
    EXPECT_EQ(TDrawing::WatermarkPicture(), nullptr);
    PageDimensionsTables().Clear();
}
