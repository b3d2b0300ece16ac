/*
 * Checks how pictures are recognised by their bytes, kept, decoded, converted and drawn, and how
 * bad input fails. Most images come from a gradient whose pixels can be computed, so lossless
 * formats are compared exactly, while metafiles pass through converters and are compared with Near
 * at chosen points. The metafile cache and the redraw hook outlive a single test, so the tests
 * that depend on them clear the cache first and remove the hook at the end.
 */
#include "platform/graphics/Pictures.h"
#include "platform/graphics/EmfWriter.h"
#include "platform/graphics/Metafiles.h"
#include "platform/graphics/tests/PictureTestSupport.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QPainter>

namespace {

using mrltest::Encoded;
using mrltest::TestImage;

// The colour at a point of a picture drawn into a white image of its own size.
QRgb Rendered(const QByteArray& ABytes, QPoint AAt)
{
    const TGraphic graphic = TGraphic::FromBytes(ABytes);
    return graphic.Image().pixel(AAt);
}

// A channel may differ by up to 39, which leaves room for rounding and smoothing in a conversion;
// alpha is not compared. Red 255 against 216 passes, against 215 it does not.
bool Near(QRgb A, QRgb B)
{
    return std::abs(qRed(A) - qRed(B)) < 40 && std::abs(qGreen(A) - qGreen(B)) < 40 &&
           std::abs(qBlue(A) - qBlue(B)) < 40;
}

TEST(Pictures, KindsBySignature)
{
    const QImage image = TestImage(20, 10);
    // The GIF is given its length, 43, because it holds zero bytes, at which a plain C string
    // would end.
    struct TCase {
        const char* Label;
        QByteArray Bytes;
        TPictureKind Kind;
    } cases[] = {
        {"bmp", Encoded(image, "bmp"), TPictureKind::Bitmap},
        {"emf", mrltest::SampleEmf(), TPictureKind::Metafile},
        {"wmf", mrltest::SampleWmf(), TPictureKind::Metafile},
        {"ico", Encoded(image, "ico"), TPictureKind::Icon},
        {"jpeg", Encoded(image, "jpeg"), TPictureKind::Jpeg},
        // Qt writes no GIF: the smallest one, 1 by 1 pixel.
        {"gif",
         QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00!\xF9\x04\x01"
                    "\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
                    43),
         TPictureKind::Gif},
        {"png", Encoded(image, "png"), TPictureKind::Png},
        {"tiff", Encoded(image, "tiff"), TPictureKind::None},
        {"webp", Encoded(image, "webp"), TPictureKind::None},
        {"text", "hello, world", TPictureKind::None},
        {"empty", {}, TPictureKind::None},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        // Recognition and keeping are separate: bytes with no known kind, even no bytes at all,
        // must still come back unchanged.
        EXPECT_EQ(PictureKindOfBytes(c.Bytes), c.Kind);
        const TGraphic graphic = TGraphic::FromBytes(c.Bytes);
        EXPECT_EQ(graphic.Bytes(), c.Bytes);
        if (c.Kind != TPictureKind::None && c.Kind != TPictureKind::Metafile) {
            const QSize size = c.Kind == TPictureKind::Gif ? QSize(1, 1) : QSize(20, 10);
            EXPECT_EQ(graphic.Size(), size);
            EXPECT_EQ(graphic.Image().size(), size);
        }
    }
    EXPECT_TRUE(IsEnhancedMetafile(mrltest::SampleEmf()));
    EXPECT_FALSE(IsEnhancedMetafile(mrltest::SampleWmf()));
    EXPECT_EQ(TGraphic::FromBytes(mrltest::SampleEmf()).TypeString(), "Enhanced metafile");
    EXPECT_EQ(TGraphic::FromBytes(mrltest::SampleWmf()).TypeString(), "Metafile");
    EXPECT_EQ(TGraphic::FromBytes(Encoded(image, "bmp")).TypeString(), "Bitmap");
    // A PNG has a kind of its own but no type name, hence the question marks; an empty graphic has
    // its own answer.
    EXPECT_EQ(TGraphic::FromBytes(Encoded(image, "png")).TypeString(), "???");
    EXPECT_EQ(TGraphic().TypeString(), "( )");
}

TEST(Pictures, OtherFormatsAreKeptAsPng)
{
    mrltest::TempDir dir;
    const QImage image = TestImage(30, 12);
    dir.Write("photo.tif", Encoded(image, "tiff"));
    const TGraphic graphic = TGraphic::FromFile(dir.File("photo.tif"));
    EXPECT_EQ(graphic.Kind(), TPictureKind::Png);
    EXPECT_EQ(PictureKindOfBytes(graphic.Bytes()), TPictureKind::Png);
    // QImage's comparison also looks at the pixel format, so both sides need the same one. PNG
    // loses nothing, so the match is exact.
    EXPECT_EQ(graphic.Image().convertToFormat(QImage::Format_RGB32), image);
    // A file in the table keeps its bytes.
    const QByteArray jpeg = Encoded(image, "jpeg");
    dir.Write("photo.jpg", jpeg);
    EXPECT_EQ(TGraphic::FromFile(dir.File("photo.jpg")).Bytes(), jpeg);
    EXPECT_THROW(TGraphic::FromFile(dir.File("missing.png")), EGraphicError);
    dir.Write("junk.png", "junk");
    // From a file, unrecognisable bytes are an error, whereas FromBytes keeps them with the kind
    // None.
    EXPECT_THROW(TGraphic::FromFile(dir.File("junk.png")), EGraphicError);
}

TEST(Pictures, MadeInMemoryEncodedOnce)
{
    const QImage image = TestImage(8, 4);
    EXPECT_EQ(TGraphic::FromImage(image, TPictureKind::Bitmap).Kind(), TPictureKind::Bitmap);
    // JPEG is asked for and PNG is made, which is why the pixels can be compared exactly below.
    const TGraphic png = TGraphic::FromImage(image, TPictureKind::Jpeg);
    EXPECT_EQ(png.Kind(), TPictureKind::Png);
    EXPECT_EQ(TGraphic::FromBytes(png.Bytes()).Image().convertToFormat(QImage::Format_RGB32),
              image);
    EXPECT_TRUE(TGraphic::FromImage(QImage()).Empty());
}

TEST(Pictures, HostileImagesAreRefused)
{
    // A PNG header claiming 100000 by 100000 pixels: refused before any allocation.
    QByteArray png = Encoded(TestImage(4, 4), "png");
    // A PNG begins with 8 bytes of signature, then the 4-byte length and 4-byte name of the header
    // chunk, so the big-endian width is at 16 and the height at 20.
    qToBigEndian<quint32>(100000, png.data() + 16);
    qToBigEndian<quint32>(100000, png.data() + 20);
    // Made outside EXPECT_THROW: FromBytes must accept these bytes, and the refusal comes from
    // Image().
    const TGraphic huge = TGraphic::FromBytes(png);
    EXPECT_THROW(huge.Image(), EGraphicError);
    QByteArray cut = Encoded(TestImage(40, 40), "jpeg");
    cut[40] = '\xFF';
    // Sixty bytes end before any image data.
    cut.truncate(60);
    EXPECT_THROW(TGraphic::FromBytes(cut).Image(), EGraphicError);
}

TEST(Pictures, MetafileSizes)
{
    // The EMF's bounds run from 0 to 199 with both ends counted. The WMF's 200 units at 100 per
    // inch are 2 inches, 192 pixels at 96 per inch.
    EXPECT_EQ(MetafileHeaderSize(mrltest::SampleEmf()), QSize(200, 100));
    EXPECT_EQ(MetafileHeaderSize(mrltest::SampleWmf()), QSize(192, 96));
    EXPECT_EQ(MetafileHeaderSize("not a metafile"), QSize());
}

TEST(Pictures, MetafilesDrawThroughTheConverters)
{
    for (const auto& [label, bytes] :
         {std::pair{"emf", mrltest::SampleEmf()}, std::pair{"wmf", mrltest::SampleWmf()}}) {
        SCOPED_TRACE(label);
        const QImage image = TGraphic::FromBytes(bytes).Image();
        ASSERT_FALSE(image.isNull());
        // In a 200 by 100 image this is (120, 42), inside the rectangle and above the diagonal,
        // which passes x = 120 at y = 60. The point near the bottom left corner lies outside the
        // rectangle and must stay white.
        const QPoint middle(image.width() / 2 + 20, image.height() / 2 - 8);
        EXPECT_TRUE(Near(image.pixel(middle), qRgb(255, 0, 0))) << std::hex << image.pixel(middle);
        EXPECT_TRUE(Near(image.pixel(2, image.height() - 3), qRgb(255, 255, 255)));
        // The text record comes through as text, so print and PDF keep it as such.
        const QByteArray svg = MetafileToSvg(bytes);
        EXPECT_TRUE(svg.contains("Text 24V")) << svg.toStdString();
    }
    // A picture handed over as a metafile comes back with its pixels.
    const QImage source = TestImage(16, 16);
    const QByteArray emf = ImageToEnhancedMetafile(source, QSize(423, 423));
    EXPECT_EQ(MetafileHeaderSize(emf), QSize(16, 16));
    // The gradient at (12, 3) is (191, 47, 36); the swapped point (3, 12) has (47, 191, 36), so a
    // turned picture fails here.
    EXPECT_TRUE(Near(Rendered(emf, QPoint(12, 3)), source.pixel(12, 3)));
}

TEST(Pictures, ScreenConversionRunsInTheBackground)
{
    // Other tests convert the same sample, and a result still in the cache could make the first
    // draw Ready at once.
    ClearMetafileCache();
    int redraws = 0;
    SetMetafileRedrawHook([&] { ++redraws; });
    QImage target(200, 100, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    const QByteArray emf = mrltest::SampleEmf();
    EXPECT_EQ(DrawMetafile(painter, QRectF(0, 0, 200, 100), emf, false), TMetafileState::Pending);
    QElapsedTimer timer;
    timer.start();
    // Runs the event loop instead of sleeping, so that calls queued for this thread arrive. The
    // time limit lets a conversion that never ends fail the next check rather than hang.
    while (redraws == 0 && timer.elapsed() < mrltest::WaitLimitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(DrawMetafile(painter, QRectF(0, 0, 200, 100), emf, false), TMetafileState::Ready);
    painter.end();
    EXPECT_TRUE(Near(target.pixel(120, 42), qRgb(255, 0, 0)));
    // The hook refers to the local counter, so it must be gone before the test returns.
    SetMetafileRedrawHook({});
}

TEST(Pictures, MissingConverterNamesItsPackage)
{
    ClearMetafileCache();
    mrltest::TempDir empty;
    // An empty directory as the whole PATH leaves no converter to be found by name.
    mrltest::ScopedEnv path("PATH", empty.Path());
    for (const auto& [bytes, package] : {std::pair{mrltest::SampleEmf(), "emf2svg"},
                                         std::pair{mrltest::SampleWmf(), "libwmf-bin"}}) {
        SCOPED_TRACE(package);
        try {
            MetafileToSvg(bytes);
            ADD_FAILURE() << "no error";
        } catch (const EGraphicError& e) {
            EXPECT_TRUE(e.Message().contains(package)) << e.what();
        }
    }
    ClearMetafileCache();
}

TEST(Pictures, ErrorPicture)
{
    const QImage image = CreateErrorPicture("Cannot draw this picture because it is damaged");
    ASSERT_EQ(image.size(), QSize(101, 101));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(100, 100), qRgb(255, 0, 0));
    // The red frame has a red channel of 255 and is not counted, so only darker pixels, such as
    // those of the message, can pass the check.
    int dark = 0;
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 101; ++x)
            dark += qRed(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20);
}

} // namespace
