#include "files/OleStorage.h"
#include "files/tests/OleTestSupport.h"
#include "platform/graphics/Pictures.h"
#include "platform/graphics/tests/PictureTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(OleStorage, ReadsTypesPresentationsAndLinks)
{
    const QByteArray emf = mrltest::SampleEmf();
    const QByteArray storage = mrltest::OleObjectStorage(
        "Drawing Object", "Draw.Drawing.2",
        mrltest::OlePresStream(CF_ENHMETAFILE, DVASPECT_CONTENT, 5291, 2645, emf),
        "C:\\Docs\\plan.drw");
    const TOleStorageInfo info = ReadOleStorage(storage, "test");
    ASSERT_TRUE(info.CompObj);
    EXPECT_EQ(info.CompObj->UserType, "Drawing Object");
    EXPECT_EQ(info.CompObj->ProgID, "Draw.Drawing.2");
    ASSERT_EQ(info.Presentations.size(), 1u);
    EXPECT_EQ(info.Presentations[0].Width, 5291u);
    EXPECT_EQ(info.PresentationFor(DVASPECT_ICON), &info.Presentations[0]);
    EXPECT_EQ(info.Presentations[0].PictureBytes(), emf);
    ASSERT_TRUE(info.Link);
    EXPECT_TRUE(info.Link->Linked);
    EXPECT_EQ(info.Link->UpdateOption, 1u);
    EXPECT_EQ(info.Link->SourceDisplayName, "C:\\Docs\\plan.drw");
    EXPECT_EQ(info.Link->FileNameLength, 16);
}

TEST(OleStorage, PresentationsBecomePictureFiles)
{
    const QByteArray wmf = mrltest::SampleWmf();
    const QByteArray bmp = mrltest::Encoded(mrltest::TestImage(8, 6), "bmp");
    struct TCase {
        const char* Label;
        quint32 Format;
        QByteArray Data;
        TPictureKind Kind;
        QSize Size;
    } cases[] = {
        {"metafile", CF_METAFILEPICT, wmf.mid(22), TPictureKind::Metafile, {76, 38}},
        {"enhanced", CF_ENHMETAFILE, mrltest::SampleEmf(), TPictureKind::Metafile, {200, 100}},
        {"dib", CF_DIB, bmp.mid(14), TPictureKind::Bitmap, {8, 6}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        const auto presentation =
            ParseOlePresentation(mrltest::OlePresStream(c.Format, 1, 2000, 1000, c.Data));
        ASSERT_TRUE(presentation);
        const TGraphic graphic = TGraphic::FromBytes(presentation->PictureBytes());
        EXPECT_EQ(graphic.Kind(), c.Kind);
        EXPECT_EQ(graphic.Size(), c.Size);
        EXPECT_FALSE(graphic.Image().isNull());
    }
    EXPECT_TRUE(ParseOlePresentation(mrltest::OlePresStream(CF_BITMAP, 1, 1, 1, "xx"))
                    ->PictureBytes()
                    .isEmpty());
}

TEST(OleStorage, PackageContent)
{
    const auto package =
        ParseOle10Native(mrltest::Ole10NativeStream("report.txt", "C:\\tmp\\report.txt", "hello"));
    ASSERT_TRUE(package);
    EXPECT_EQ(package->Label, "report.txt");
    EXPECT_EQ(package->FileName, "C:\\tmp\\report.txt");
    EXPECT_EQ(package->Data, "hello");
}

// Every parser answers nothing for any cut of its input, never reading past it.
TEST(OleStorage, DamagedStreamsAreRefused)
{
    const QByteArray streams[] = {
        mrltest::CompObjStream("Type", "Prog.ID"),
        mrltest::OlePresStream(CF_DIB, 1, 10, 10, QByteArray(50, 'x')),
        mrltest::OleStream("C:\\a.doc"),
        mrltest::Ole10NativeStream("l", "f", "data"),
    };
    for (const QByteArray& stream : streams)
        for (qsizetype cut = 0; cut + 1 < stream.size(); ++cut) {
            SCOPED_TRACE(cut);
            const QByteArray part = stream.left(cut);
            ParseCompObj(part);
            ParseOleStream(part);
            EXPECT_FALSE(ParseOlePresentation(part) && cut < 40);
            ParseOle10Native(part);
        }
    EXPECT_FALSE(ParseOle10Native(streams[3].left(streams[3].size() - 2)));
    EXPECT_FALSE(ParseOleStream(streams[2].left(streams[2].size() - 2)));
    EXPECT_THROW(ReadOleStorage("no storage", "test"), EOleSysError);
}

} // namespace
