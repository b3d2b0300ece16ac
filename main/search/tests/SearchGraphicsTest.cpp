/*
 * Follows one set of search graphics from hand-filled fields to drawing and back off the bitmap.
 * The fixture's image is compared with a copy taken before any drawing, while the hint and the
 * cursor go through lambdas into plain variables that can be read after each call.
 */
#include "search/SearchGraphics.h"
#include "main/model/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchData, NewGraphicsAreDrawnOnceAndErasedWithTheirHintAndCursor)
{
    modeltest::TDrawFixture View(200, 100, TLongPoint{200000, 100000});
    const QImage Blank = View.Bitmap.Image().copy();
    TSearchData Data(false);
    QString Hint = QStringLiteral("before");
    int Cursor = 0;
    TSearchHintControl Control{[&](const String& H) { Hint = H; }, [&] { return Cursor; },
                               [&](int C) { Cursor = C; }};
    TSearchGraphics& G = Data.NewGraphics();
    G.FValid = true;
    G.FLongBoxOn = true;
    G.FLongBox = TLongRect{80000, 20000, 20000, 120000};
    G.FLineOn = true;
    G.FLineColor = clWhite;
    G.FLineP1 = {10, 90};
    G.FLineP2 = {190, 90};
    G.FHintOn = true;
    G.FHintText = QStringLiteral("-K1");
    G.FObjCursor = 21;

    Data.Draw(View.DC.get(), ch_Normal, &Control);
    EXPECT_FALSE(Data.NewData()) << "nothing new was waiting";
    EXPECT_EQ(View.Bitmap.Image(), Blank);

    // Filled graphics with FValid set are not enough: Draw acts when the new-data flag is up, then
    // lowers both.
    Data.SetNewData(true);
    Data.Draw(View.DC.get(), ch_Normal, &Control);
    EXPECT_NE(View.Bitmap.Image(), Blank);
    EXPECT_EQ(Hint, "-K1");
    EXPECT_EQ(Cursor, 21);
    EXPECT_TRUE(Data.CursorIsOn());
    EXPECT_FALSE(Data.NewData());
    EXPECT_FALSE(Data.NewGraphics().FValid);

    Data.Undraw(View.DC.get(), ch_Normal, &Control);
    EXPECT_NE(View.Bitmap.Image(), Blank) << "without new data the normal undraw waits";
    // ch_Off needs no new data; the hint ends empty, not at its starting text.
    Data.Undraw(View.DC.get(), ch_Off, &Control);
    EXPECT_EQ(View.Bitmap.Image(), Blank);
    EXPECT_EQ(Hint, "");
    EXPECT_EQ(Cursor, 0);
    EXPECT_FALSE(Data.CursorIsOn());
}

} // namespace
