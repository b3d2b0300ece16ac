// The round-trip family of embedded contents: pictures and OLE objects of the project document
// and of pages whose bytes the file keeps in text blocks behind the external-object record.

#include "CadFileTestSupport.h"
#include "DrawingTestSupport.h"
#include "RoundTripTestSupport.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "files/tests/OleTestSupport.h"
#include "foundation/Language.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/DynBitPicture.h"
#include "symbols/ExtObj.h"
#include "symbols/OleObj.h"

#include <QImage>

#include <gtest/gtest.h>

#include <typeinfo>

namespace cadtest {

namespace {

// A size of zero skips the loop and returns an empty array. The bytes are arbitrary, so line
// breaks and zeros can occur in the content and have to survive being kept in a text file.
QByteArray RandomBytes(TRandom& R, int ASize)
{
    QByteArray bytes(ASize, '\0');
    for (char& b : bytes)
        b = char(Pick(R, 0, 255));
    return bytes;
}

// Builds a picture or an OLE object, each about half of the time, and returns it as a raw pointer
// that GenerateEmbedded hands straight to InsertPicture. ANumber only goes into the file name, so
// the caller must count it up to keep the names in one drawing distinct.
TExtObj* RandomEmbedded(TRandom& R, int ANumber)
{
    const T3DLongPoint at{Pick(R, 0, 400) * 1000, Pick(R, 0, 280) * 1000, 0};
    TExtObj* object = nullptr;
    if (Chance(R, 50)) {
        QImage image(Pick(R, 1, 12), Pick(R, 1, 12), QImage::Format_RGB32);
        // A QImage created from a size has uninitialized pixels, so each one is set. The unused
        // top byte of the color does not matter in Format_RGB32.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, quint32(Pick(R, 0, 0xFFFFFF)));
        // One flag picks both the file extension and the picture kind, which keeps the two in
        // agreement.
        const bool bitmap = Chance(R, 50);
        auto* picture = new TDynBitPicture(
            at, QStringLiteral("photo%1.%2").arg(ANumber).arg(bitmap ? u"bmp" : u"png"), {}, false,
            false);
        picture->SetGraphic(
            TGraphic::FromImage(image, bitmap ? TPictureKind::Bitmap : TPictureKind::Png));
        object = picture;
    } else {
        auto* ole = new TOleObj(at);
        ole->SetFilename(QStringLiteral("sheet%1.ole").arg(ANumber));
        // Content of every size, so blocks end anywhere in their last line.
        ole->SetStorage(mrltest::OleObjectStorage(
            QStringLiteral("Test sheet"), QStringLiteral("MrlTest.Sheet"), {}, {},
            {mrltest::Stream(QStringLiteral("Contents"), RandomBytes(R, Pick(R, 0, 300)))}));
        object = ole;
    }
    // The status is set by hand for both kinds; CompareLists compares it after the round trip.
    object->SetValidPicture(true);
    object->SetWidth(Pick(R, 1, 80) * 1000);
    object->SetHeight(Pick(R, 1, 80) * 1000);
    return object;
}

// The document gets its objects first and may get none; a page is picked with a 40 percent chance
// and then gets at least one. One counter runs through the document and its pages, so no file name
// repeats. The pages must exist before the call, since the loop only visits those already in D.
void GenerateEmbedded(TDrawing& D, TRandom& R)
{
    int number = 0;
    for (int i = Pick(R, 0, 2); i > 0; --i)
        D.InsertPicture(RandomEmbedded(R, ++number));
    for (int p = 0; p < D.Pages()->Count(); ++p)
        if (Chance(R, 40))
            for (int i = Pick(R, 1, 3); i > 0; --i)
                D.Pages()->Page(p)->InsertPicture(RandomEmbedded(R, ++number));
}

// Reads the content through the object's own SaveToStream, so pictures and OLE objects can be
// compared the same way. The bytes are copied out because the stream's memory ends with this
// function. An object that writes nothing gives an array equal to QByteArray(), which the damage
// test relies on.
QByteArray Content(TExtObj& AObject)
{
    TMemoryStream stream;
    AObject.SaveToStream(&stream);
    return QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.Size()));
}

// A null list counts as an empty one, so the two compare equal, and the loop then never touches
// either pointer. Objects are matched by index, which makes their order part of the comparison.
void CompareLists(const TExtObjs* AWanted, const TExtObjs* ALoaded)
{
    const int count = AWanted ? AWanted->Count() : 0;
    ASSERT_EQ(ALoaded ? ALoaded->Count() : 0, count);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(testing::Message() << "object " << i);
        TExtObj* w = AWanted->Items(i);
        TExtObj* l = ALoaded->Items(i);
        // The references are dereferenced so that typeid gives the dynamic type. A different kind
        // stops the comparison here, as the contents of a picture and an OLE object have nothing
        // to compare.
        ASSERT_EQ(typeid(*l), typeid(*w));
        EXPECT_EQ(l->ValidPicture(), w->ValidPicture());
        EXPECT_EQ(Content(*l), Content(*w));
    }
}

void CompareEmbedded(const TDrawing& W, const TDrawing& L)
{
    // A failed ASSERT in CompareLists only leaves that function, so the pages are still compared
    // when the document's own list differs.
    CompareLists(W.Pictures(), L.Pictures());
    // The page counts must match before the loop, which uses the same index in both drawings.
    ASSERT_EQ(L.Pages()->Count(), W.Pages()->Count());
    for (int p = 0; p < W.Pages()->Count(); ++p) {
        SCOPED_TRACE(testing::Message() << "page " << p + 1);
        CompareLists(W.Pages()->Page(p)->Pictures(), L.Pages()->Page(p)->Pictures());
    }
}

} // namespace

const std::vector<TProjectFamily>& ExtObjProjectFamilies()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<TProjectFamily> families = {
        {"embedded contents", {io_PictureData, io_ExtObjData}, GenerateEmbedded, CompareEmbedded},
    };
    return families;
}

namespace {

using cadtest::ProjectFileTest;

class ExtObjBlocksInProjects : public ProjectFileTest {
protected:
    // Two pages, each with one embedded OLE object of its own content.
    std::unique_ptr<TDrawing> TwoPagesWithObjects()
    {
        auto drawing = cadtest::NewDrawing();
        for (int p = 1; p <= 2; ++p) {
            auto* page = new TDocPage(QString::number(p), QStringLiteral("A3"), pt_Schematic, 1.0,
                                      0, 2500, 0, 0, nullptr);
            drawing->AddPage(page);
            // Page 1 gets 100 bytes of 'b' and page 2 gets 200 bytes of 'c'. Length and value both
            // differ, so content that lands in the wrong object shows up in the comparison.
            auto* ole = new TOleObj({10000 * p, 20000, 0});
            ole->SetFilename(QStringLiteral("sheet%1.ole").arg(p));
            ole->SetStorage(mrltest::OleObjectStorage(
                QStringLiteral("Test sheet"), QStringLiteral("MrlTest.Sheet"), {}, {},
                {mrltest::Stream(QStringLiteral("Contents"), QByteArray(100 * p, char('a' + p)))}));
            ole->SetValidPicture(true);
            page->InsertPicture(ole);
        }
        drawing->SetPageIndex(1);
        return drawing;
    }

    // Loads a file that may warn, without the checks of LoadProject.
    std::unique_ptr<TDrawing> LoadDamaged(const QString& AName)
    {
        TStringList none;
        auto drawing = std::make_unique<TDrawing>(&none, &none, nullptr, nullptr, false, nullptr);
        bool paint = false;
        TFigurObject* type = nullptr;
        TDocPage* page = nullptr;
        // The load has to succeed even when blocks are damaged; a bad block costs its object's
        // content, not the whole project.
        EXPECT_TRUE(FIo->LoadDataFile(FDir.File(AName), drawing.get(), false, 2500, paint, 0, true,
                                      false, nullptr, type, page));
        return drawing;
    }
};

} // namespace

// The blocks follow the record after everything the writer buffered; a damaged block leaves its
// object empty and named in the load's warnings while the others load.
TEST_F(ExtObjBlocksInProjects, DamagedBlockLeavesTheOthersLoaded)
{
    auto drawing = TwoPagesWithObjects();
    const QByteArray file = SaveProject(*drawing, QStringLiteral("objects.PRO"));
    const QList<QByteArray> lines = file.split('\n');
    qsizetype record = -1, lastPage = -1, end = -1;
    QList<qsizetype> blocks;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A second record turns the index into -2, for which lines.value gives an empty line, so
        // the check of the record line below fails as well.
        if (lines[i].startsWith(".ExtObjects"))
            record = record < 0 ? i : -2;
        if (lines[i].startsWith(".EndPage"))
            lastPage = i;
        if (lines[i].startsWith(".ExtObjData "))
            blocks << i;
        if (lines[i].startsWith(".EndProject"))
            end = i;
    }
    // The file is split at the line feed alone, so each line keeps its carriage return and
    // join('\n') restores the exact bytes.
    EXPECT_EQ(lines.value(record), ".ExtObjects \"\"\r");
    EXPECT_GT(record, lastPage);
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(lines[blocks[0]], ".ExtObjData OLE0\r");
    EXPECT_EQ(blocks[0], record + 1);
    EXPECT_GT(end, blocks[1]);

    // The undamaged file is loaded first, as the same name is overwritten with the damaged one
    // below.
    auto intact = LoadProject(QStringLiteral("objects.PRO"), {});
    for (int p = 0; p < 2; ++p) {
        TExtObj* object = intact->Pages()->Page(p)->Pictures()->Items(0);
        EXPECT_TRUE(object->ValidPicture());
        EXPECT_EQ(Content(*object), Content(*drawing->Pages()->Page(p)->Pictures()->Items(0)));
    }

    // One character of the first block's payload changed.
    QList<QByteArray> damaged = lines;
    // The payload starts two lines below the block's header. An 'A' becomes 'B' and anything else
    // becomes 'A', so the character really changes while the line keeps its length.
    damaged[blocks[0] + 2][5] = damaged[blocks[0] + 2][5] == 'A' ? 'B' : 'A';
    FDir.Write(QStringLiteral("objects.PRO"), damaged.join('\n'));
    TStringList none;
    TDrawing loaded(&none, &none, nullptr, nullptr, false, nullptr);
    bool paint = false;
    TFigurObject* type = nullptr;
    TDocPage* page = nullptr;
    EXPECT_TRUE(FIo->LoadDataFile(FDir.File(QStringLiteral("objects.PRO")), &loaded, false, 2500,
                                  paint, 0, true, false, nullptr, type, page));
    EXPECT_FALSE(FWarnings.isEmpty());
    // The whole text is compared, so the sound second block must not add a warning of its own.
    EXPECT_EQ(FWarnings, GetLanguageText(4532));
    TExtObj* first = loaded.Pages()->Page(0)->Pictures()->Items(0);
    TExtObj* second = loaded.Pages()->Page(1)->Pictures()->Items(0);
    EXPECT_FALSE(first->ValidPicture());
    EXPECT_TRUE(second->ValidPicture());
    EXPECT_EQ(Content(*second), Content(*drawing->Pages()->Page(1)->Pictures()->Items(0)));
}

// Whatever a damaged file gives an object, saving it and loading that save gives it again: an
// object whose block failed keeps no content its status word would call invalid.
TEST_F(ExtObjBlocksInProjects, DamagedBlocksReadBackAsTheyWereSaved)
{
    // The saves are compared byte for byte: their saving time must not tick between them.
    SetSaveClock([] { return EncodeDate(2026, 3, 4) + EncodeTime(10, 0, 0, 0); });
    auto drawing = TwoPagesWithObjects();
    auto* picture =
        new TDynBitPicture({50000, 60000, 0}, QStringLiteral("photo1.bmp"), {}, false, false);
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(0x336699);
    picture->SetGraphic(TGraphic::FromImage(image, TPictureKind::Bitmap));
    picture->SetValidPicture(true);
    // Page 2 now holds the OLE object followed by the picture, so blocks[1] belongs to the OLE
    // object and blocks[2] to the picture.
    drawing->Pages()->Page(1)->InsertPicture(picture);
    const QList<QByteArray> lines =
        SaveProject(*drawing, QStringLiteral("objects.PRO")).split('\n');
    qsizetype record = -1, end = -1;
    QList<qsizetype> blocks;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(".ExtObjects"))
            record = i;
        if (lines[i].startsWith(".ExtObjData "))
            blocks << i;
        if (lines[i].startsWith(".EndProject"))
            end = i;
    }
    ASSERT_EQ(blocks.size(), 3);
    // The slices below take their lengths from these positions; a negative length would make mid
    // run to the end of the file.
    ASSERT_GT(end, blocks[2]);
    // The record and its blocks as saved, each block's payload with one character changed.
    QList<QByteArray> damagedCopy = lines.mid(record, end - record);
    for (const qsizetype block : blocks) {
        // The copy starts at the record, so positions in the file shift down by it: with the
        // record at 40 and a block at 41, the payload is at index 3 of the copy.
        QByteArray& payload = damagedCopy[block - record + 2];
        payload[1] = payload[1] == 'A' ? 'B' : 'A';
    }
    const auto withBlock = [&](qsizetype AAt, const QList<QByteArray>& ABlock) {
        QList<QByteArray> file = lines;
        for (qsizetype i = 0; i < ABlock.size(); ++i)
            file.insert(AAt + i, ABlock[i]);
        return file;
    };
    QList<QByteArray> damagedFirst = lines;
    damagedFirst[blocks[0] + 2] = damagedCopy[blocks[0] - record + 2];
    // The OLE object of page 2 meets the picture's block and the picture the OLE object's.
    const QList<QByteArray> swapped =
        lines.first(blocks[1]) + lines.mid(blocks[2], end - blocks[2]) +
        lines.mid(blocks[1], blocks[2] - blocks[1]) + lines.sliced(end);
    const struct {
        const char* name;
        QList<QByteArray> file;
    } cases[] = {
        {"first block damaged", damagedFirst},
        {"blocks of page 2 swapped", swapped},
        {"record read again with damaged blocks", withBlock(end, damagedCopy)},
        {"record read again with sound blocks", withBlock(end, lines.mid(record, end - record))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FDir.Write(QStringLiteral("objects.PRO"), c.file.join('\n'));
        auto loaded = LoadDamaged(QStringLiteral("objects.PRO"));
        const QByteArray first = SaveProject(*loaded, QStringLiteral("first.PRO"));
        auto again = LoadDamaged(QStringLiteral("first.PRO"));
        // The reloaded drawing is compared with the damaged one, not with the original, because
        // lost content is allowed here as long as it stays the same from then on.
        CompareEmbedded(*loaded, *again);
        // The second save replaces the first on disk, so the earlier bytes are held in memory for
        // the comparison.
        EXPECT_EQ(SaveProject(*again, QStringLiteral("first.PRO")), first);
        for (int p = 0; p < 2; ++p) {
            const TExtObjs* list = loaded->Pages()->Page(p)->Pictures();
            for (int i = 0; i < list->Count(); ++i)
                if (!list->Items(i)->ValidPicture()) {
                    EXPECT_EQ(Content(*list->Items(i)), QByteArray()) << "page " << p + 1;
                }
        }
    }
}

} // namespace cadtest
