/*
 * Compares drawn pictures with stored golden images and looks into PDF output for embedded
 * bitmaps. DrawPage() lays out the same page for the screen and for printing, so the two golden
 * tests differ in the printing flag alone. The PDF test draws one picture per document and
 * searches the raw file bytes, as a golden image could not tell vector output from a bitmap.
 */
#include "symbols/DynBitPicture.h"
#include "symbols/OleObj.h"

#include "files/tests/OleTestSupport.h"
#include "main/model/tests/ModelTestSupport.h"
#include "platform/graphics/tests/PictureTestSupport.h"

#include <gtest/gtest.h>

#include <QPdfWriter>

using namespace modeltest;

namespace {

// Every picture kind, both metafile kinds, an OLE object's presentation, the frame of a missing
// file and the error picture of a damaged one, side by side on one page.
QImage DrawPage(bool APrinting)
{
    TTestSettings settings;
    // 500 units to a pixel, so a picture of 50000 by 25000 becomes 100 by 50 pixels.
    TDrawFixture fixture(480, 240, {240000, 120000});
    fixture.DC->SetBackColor(0xFFFFFF);
    fixture.DC->SetPrinting(APrinting);
    const QImage image = mrltest::TestImage(60, 30);
    const QByteArray kinds[] = {
        mrltest::Encoded(image, "bmp"),
        mrltest::Encoded(image, "png"),
        mrltest::Encoded(image, "jpeg"),
        mrltest::Encoded(mrltest::TestImage(32, 32), "ico"),
        mrltest::SampleEmf(),
        mrltest::SampleWmf(),
    };
    // Screen drawing converts metafiles in the background: converted beforehand here.
    MetafileToSvg(mrltest::SampleEmf());
    // The results are dropped, as what counts is that the conversions are done. Otherwise the
    // golden image would depend on whether the background work ended before the drawing.
    MetafileToSvg(mrltest::SampleWmf());
    TExtObjs page;
    int slot = 0;
    const auto place = [&](TExtObj* AObj) {
        // Four slots a row, from the upper row down, as y points up. Slot 0 lands at (5000,
        // 65000), slot 5 at (63000, 7000) and slot 7, the last one used, at (179000, 7000).
        AObj->SetPosition({5000 + (slot % 4) * 58000, 65000 - (slot / 4) * 58000, 0});
        AObj->SetWidth(50000);
        AObj->SetHeight(25000);
        page.InsertPicture(AObj);
        ++slot;
    };
    for (const QByteArray& bytes : kinds) {
        auto* picture = new TDynBitPicture({}, {}, {}, false, false);
        picture->SetGraphic(TGraphic::FromBytes(bytes));
        picture->SetValidPicture(true);
        place(picture);
    }
    auto* ole = new TOleObj({});
    // The extents of the presentation do not decide the size on the page, because place() sets
    // width and height afterwards.
    ole->SetStorage(
        mrltest::OleObjectStorage("Drawing", "Draw.Drawing.2",
                                  mrltest::OlePresStream(CF_ENHMETAFILE, DVASPECT_CONTENT, 5291,
                                                         2645, mrltest::SampleEmf())));
    ole->SetValidPicture(true);
    place(ole);
    // Has a file name but gets no graphic and is not marked valid, unlike the pictures above.
    auto* missing = new TDynBitPicture({}, QStringLiteral("missing.png"), {}, true, true);
    place(missing);
    page.Draw(fixture.DC.get());
    // The damaged one on top of the missing one's right half.
    TDynBitPicture damaged({}, {}, {}, false, false);
    // The eight signature bytes are correct, but what follows them is no PNG chunk.
    damaged.SetGraphic(TGraphic::FromBytes(QByteArray("\x89PNG\r\n\x1A\n damaged", 17)));
    damaged.SetValidPicture(true);
    // Spans x from 200000 to 230000, over the missing one at 179000 to 229000. It is not part of
    // the page and is drawn after it, which puts it on top.
    damaged.SetPosition({200000, 10000, 0});
    damaged.SetWidth(30000);
    damaged.SetHeight(30000);
    damaged.Draw(fixture.DC.get());
    return fixture.Bitmap.Image();
}

TEST(PictureGolden, Screen)
{
    ExpectGolden(DrawPage(false), "pictures_screen", "main/symbols/tests/golden");
}

TEST(PictureGolden, PrintedThroughBitmaps)
{
    ExpectGolden(DrawPage(true), "pictures_print", "main/symbols/tests/golden");
}

// PDF output: a metafile without bitmaps stays vector (no image in the file), a photo and a
// metafile holding a bitmap go in as images.
TEST(PictureGolden, PdfKeepsMetafilesVector)
{
    TTestSettings settings;
    const auto pdfOf = [](const QByteArray& APicture) {
        mrltest::TempDir dir;
        {
            // The inner block ends the writer before the file is read: a PDF is complete only once
            // its closing tables are written. The order of declaration matters too, since the
            // control and the canvas must go before the writer they draw on.
            QPdfWriter writer(dir.File("p.pdf"));
            writer.setPageSize(QPageSize(QPageSize::A4));
            TCanvas canvas(&writer);
            TDrawControl dc(&canvas, &canvas);
            dc.SetBackColor(0xFFFFFF);
            // The pixel area of the writer is mapped to 210000 by 297000 units, an A4 page in
            // thousandths of a millimetre.
            dc.SetParms(TRect{0, 0, writer.width() - 1, writer.height() - 1}, {210000, 297000},
                        true, false);
            dc.SetPDFOutPut(true);
            dc.SetPrinting(true);
            TDynBitPicture picture({10000, 10000, 0}, {}, {}, false, false);
            picture.SetGraphic(TGraphic::FromBytes(APicture));
            picture.SetValidPicture(true);
            picture.SetWidth(100000);
            picture.SetHeight(50000);
            picture.Draw(&dc);
        }
        return dir.Read("p.pdf");
    };
    const QByteArray vector = pdfOf(mrltest::SampleEmf());
    // This absence means something only because the checks below find the same spelling in files
    // that do hold an image.
    EXPECT_FALSE(vector.contains("/Subtype /Image"));
    // Keeps an empty or unreadable file from passing, as that would contain no image either.
    EXPECT_GT(vector.size(), 1000);
    EXPECT_TRUE(
        pdfOf(mrltest::Encoded(mrltest::TestImage(40, 20), "png")).contains("/Subtype /Image"));
    const QByteArray withBitmap =
        ImageToEnhancedMetafile(mrltest::TestImage(16, 16), QSize(423, 423));
    EXPECT_TRUE(pdfOf(withBitmap).contains("/Subtype /Image"));
}

} // namespace
