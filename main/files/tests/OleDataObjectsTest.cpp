#include "files/OleDataObjects.h"
#include "files/OleLinks.h"
#include "platform/graphics/tests/PictureTestSupport.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace {

class TSource : public IOleDataSource {
public:
    QByteArray OleClassID() const override { return QByteArray(16, '\x11'); }
    QByteArray OleStorage() const override { return "storage"; }
    quint32 OleMiscStatus() const override { return 0x20; }
    String OleFullUserType() const override { return Type; }
    bool OleLinked() const override { return Linked; }
    String OleLinkSourceName() const override { return Source; }
    String Type = QStringLiteral("Drawing");
    bool Linked = false;
    String Source;
};

String Utf16At(const QByteArray& ABlock, quint32 AOffset)
{
    return String::fromUtf16(reinterpret_cast<const char16_t*>(ABlock.constData() + AOffset));
}

TEST(OleDataObjects, ObjectDescriptor)
{
    struct TCase {
        const char* Label;
        bool Linked;
        QString Source;
        QString Type, ExpectedSource;
    } cases[] = {
        {"embedded", false, {}, "Drawing", "Drawing"},
        {"linked, long source", true, QString("C:\\Plans\\") + QString(300, u'\u0416') + ".drw",
         "Linked Drawing", QString("C:\\Plans\\") + QString(300, u'\u0416') + ".drw"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TSource source;
        source.Linked = c.Linked;
        source.Source = c.Source;
        const QByteArray block = BuildObjectDescriptor(source);
        const quint32 size = qFromLittleEndian<quint32>(block.constData());
        ASSERT_EQ(size, quint32(block.size()));
        EXPECT_EQ(block.mid(4, 16), source.OleClassID());
        EXPECT_EQ(qFromLittleEndian<quint32>(block.constData() + 20), 1u);
        EXPECT_EQ(qFromLittleEndian<quint32>(block.constData() + 40), 0x20u);
        EXPECT_EQ(qFromLittleEndian<quint32>(block.constData() + 44), 52u);
        const quint32 sourceAt = qFromLittleEndian<quint32>(block.constData() + 48);
        EXPECT_EQ(sourceAt, 52 + 2 * quint32(c.Type.size() + 1));
        EXPECT_EQ(Utf16At(block, 52), c.Type);
        EXPECT_EQ(Utf16At(block, sourceAt), c.ExpectedSource);
        EXPECT_EQ(sourceAt + 2 * quint32(c.ExpectedSource.size() + 1), size);
    }
}

TEST(OleDataObjects, DataObjectOfAnOleObject)
{
    TSource source;
    TDataObject data(source);
    ASSERT_EQ(data.Formats().size(), 2u);
    EXPECT_EQ(data.Formats()[0].cfFormat, CF_EMBEDDEDOBJECT());
    EXPECT_EQ(data.Formats()[1].cfFormat, CF_OBJECTDESCRIPTOR());
    TStgMedium medium;
    EXPECT_EQ(data.GetData({CF_OBJECTDESCRIPTOR(), false, 1, -1, TYMED_HGLOBAL}, medium), S_OK);
    EXPECT_EQ(medium.Global, BuildObjectDescriptor(source));
    EXPECT_EQ(data.GetData({CF_EMBEDDEDOBJECT(), false, 1, -1, TYMED_ISTORAGE}, medium),
              DV_E_FORMATETC);
    EXPECT_EQ(data.GetDataHere({CF_EMBEDDEDOBJECT(), false, 1, -1, TYMED_ISTORAGE}, medium), S_OK);
    EXPECT_EQ(medium.Storage, "storage");
    EXPECT_EQ(data.QueryGetData({CF_OBJECTDESCRIPTOR(), false, 4, -1, TYMED_HGLOBAL}),
              DV_E_FORMATETC);
    HRESULT result = S_OK;
    EXPECT_FALSE(data.EnumFormatEtc(false, result));
    EXPECT_EQ(result, E_NOTIMPL);
    auto formats = data.EnumFormatEtc(true, result);
    std::vector<TFormatEtc> got;
    quint32 fetched = 0;
    EXPECT_EQ(formats->Next(5, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(formats->Skip(1), S_FALSE);
    EXPECT_EQ(formats->Reset(), S_OK);
    EXPECT_EQ(formats->Skip(1), S_OK);
    EXPECT_EQ(formats->Clone()->Next(1, got), S_OK);
    EXPECT_EQ(got.back().cfFormat, CF_OBJECTDESCRIPTOR());
}

TEST(OleDataObjects, PictureDataObject)
{
    const TGraphic bitmap = TGraphic::FromImage(mrltest::TestImage(16, 8), TPictureKind::Bitmap);
    const TGraphic metafile = TGraphic::FromBytes(mrltest::SampleEmf());
    TPictureDataObject bitmapData(bitmap, QSize(423, 212));
    TPictureDataObject metafileData(metafile, QSize(5291, 2645));
    EXPECT_EQ(bitmapData.Formats().size(), 2u);
    EXPECT_EQ(bitmapData.Formats()[0].cfFormat, CF_BITMAP_FORMAT);
    ASSERT_EQ(metafileData.Formats().size(), 1u);
    EXPECT_EQ(metafileData.Formats()[0].cfFormat, CF_ENHMETAFILE_FORMAT);

    TStgMedium medium;
    EXPECT_EQ(bitmapData.GetData({CF_BITMAP_FORMAT, false, 1, -1, TYMED_ENHMF}, medium),
              DV_E_TYMED);
    EXPECT_EQ(bitmapData.QueryGetData({CF_BITMAP_FORMAT, false, 1, -1, TYMED_ENHMF}), DV_E_TYMED);
    EXPECT_EQ(bitmapData.QueryGetData({CF_BITMAP_FORMAT, false, 1, -1, TYMED_GDI}), S_OK);
    EXPECT_EQ(bitmapData.QueryGetData({3, false, 1, -1, TYMED_GDI}), DV_E_FORMATETC);
    EXPECT_EQ(bitmapData.GetData({CF_BITMAP_FORMAT, false, 1, -1, TYMED_GDI}, medium), S_OK);
    EXPECT_EQ(medium.Bitmap.size(), QSize(16, 8));
    EXPECT_EQ(bitmapData.GetData({CF_ENHMETAFILE_FORMAT, false, 1, -1, TYMED_ENHMF}, medium), S_OK);
    EXPECT_TRUE(IsEnhancedMetafile(medium.EnhMetafile));
    EXPECT_EQ(MetafileHeaderSize(medium.EnhMetafile), QSize(16, 8));
    EXPECT_EQ(metafileData.GetData({CF_ENHMETAFILE_FORMAT, false, 1, -1, TYMED_ENHMF}, medium),
              S_OK);
    EXPECT_EQ(medium.EnhMetafile, metafile.Bytes());

    // One entry per call; Skip past the end stays; Reset starts again.
    auto formats = bitmapData.EnumFormatEtc();
    std::vector<TFormatEtc> got;
    quint32 fetched = 0;
    EXPECT_EQ(formats->Next(5, got, &fetched), S_OK);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(formats->Skip(3), S_FALSE);
    EXPECT_EQ(formats->Next(1, got), S_OK);
    EXPECT_EQ(got.back().cfFormat, CF_ENHMETAFILE_FORMAT);
    EXPECT_EQ(formats->Next(1, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    formats->Reset();
    got.clear();
    EXPECT_EQ(formats->Next(1, got), S_OK);
    EXPECT_EQ(got[0].cfFormat, CF_BITMAP_FORMAT);
}

TEST(OleDataObjects, UnitsIn64Bits)
{
    EXPECT_EQ(PixelsToHimetric(QSize(96, 48), 96), QSize(2540, 1270));
    EXPECT_EQ(HimetricToPixels(QSize(2540, 1270), 96, 96), QSize(96, 48));
    EXPECT_EQ(PixelsToMicrometres(QSize(1000000, 500000), 96), QSize(264583333, 132291667));
    EXPECT_EQ(MicrometresToPixels(QSize(2000000000, 25400), 96, 96), QSize(7559055, 96));
    EXPECT_EQ(MicrometresToPixelsKeepAspect(QSize(25400, 12700), 96), QSize(96, 48));
}

TEST(OleDataObjects, RetryAsksWhileTheSourceIsBusy)
{
    const TOleUserInterface old = OleUserInterface();
    int asked = 0;
    TOleUserInterface ui;
    ui.Question = [&](const String&, const String&) { return ++asked < 2; };
    SetOleUserInterface(ui);
    int updates = 0;
    EXPECT_EQ(UpdateObjectWithRetry(
                  [&] {
                      ++updates;
                      return RPC_E_SERVERCALL_RETRYLATER;
                  },
                  "C:\\a.doc", true),
              S_OK);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(UpdateObjectWithRetry([] { return E_FAIL; }, "C:\\a.doc", true), E_FAIL);
    SetOleUserInterface(old);
    EXPECT_TRUE(OleLinkErrorText(MK_E_CANTOPENFILE, "updatelink", "/nowhere/a.doc!Sheet1")
                    .contains("a.doc"));
}

} // namespace
