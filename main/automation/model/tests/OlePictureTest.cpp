// The external objects of a page, pictures and enhanced metafiles given as bytes.

#include "automation/model/OlePicture.h"
#include "automation/model/tests/ModelTransport.h"
#include "document/DocPage.h"
#include "symbols/DynBitPicture.h"
#include "symbols/ExtObj.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QtEndian>

using namespace kvn;
using namespace modeltest;

namespace {

// A minimal enhanced metafile: its header (frame 0,0 .. AFrameX,AFrameY in 1/100 mm, an optional
// description) and the end record.
QByteArray Emf(std::int32_t AFrameX, std::int32_t AFrameY, const QString& ADescription)
{
    // The description goes in as UTF-16, low byte first, with two closing zero characters. "Plan"
    // is 4 + 2 characters and so 12 bytes, while an empty description adds nothing, not even the
    // zeros.
    QByteArray Description;
    if (!ADescription.isEmpty())
        for (const QChar C : ADescription + QChar(0) + QChar(0)) {
            Description.append(char(C.unicode() & 0xFF));
            Description.append(char(C.unicode() >> 8));
        }
    // The text follows the 88 fixed bytes and counts as part of the header record. With "Plan" the
    // header is 100 bytes and the whole buffer 120; without a description they are 88 and 108.
    const std::int32_t HeaderSize = 88 + std::int32_t(Description.size());
    // The zero fill matters: each field not written below, such as the frame's left and top, is
    // meant to read as 0.
    QByteArray B(HeaderSize + 20, '\0');
    // Writes four bytes in little-endian order whatever the host is. The offset is not checked, so
    // AOffset + 4 must stay within the buffer; the last call ends exactly at its size.
    const auto Put = [&B](int AOffset, std::int32_t AValue) {
        qToLittleEndian<qint32>(AValue, B.data() + AOffset);
    };
    Put(0, 1);
    Put(4, HeaderSize);
    Put(16, 800);
    Put(20, 1100);
    Put(32, AFrameX);
    Put(36, AFrameY);
    Put(40, 0x464D4520);
    Put(44, 0x10000);
    // The total size has to agree with the buffer allocated above, end record included.
    Put(48, HeaderSize + 20);
    Put(52, 2);
    Put(56, 1);
    // The length is counted in characters, not bytes, and includes both closing zeros: 12 bytes
    // for "Plan" give 6.
    Put(60, Description.isEmpty() ? 0 : std::int32_t(Description.size() / 2));
    Put(64, Description.isEmpty() ? 0 : 88);
    Put(72, 1024);
    Put(76, 768);
    Put(80, 320);
    Put(84, 240);
    // As many bytes are replaced as are put in, so the buffer keeps its size and the end record
    // its place.
    B.replace(88, Description.size(), Description);
    // The end record starts right behind the header, at byte 100 for "Plan". Its length of 20
    // stands both in its second field and in its last four bytes.
    Put(HeaderSize, 14);
    Put(HeaderSize + 4, 20);
    Put(HeaderSize + 12, 16);
    Put(HeaderSize + 16, 20);
    return B;
}

struct Pictures : ModelTransportTest {
    mrltest::TempDir Dir;
    // The test owns the page and the wrappers get a bare pointer to it, so it is declared before
    // List and destroyed after it.
    std::unique_ptr<TDocPage> Page = std::make_unique<TDocPage>(
        QStringLiteral("1"), QStringLiteral("A4"), pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr);
    // This initialiser runs while the fixture is constructed, before SetUp, and needs Page to be
    // made already. Changing the order of the two members would hand over a null page.
    TRef List = Share(TKvnExternalObjects::GetOleWrapper(Page.get(), nullptr, nullptr));

    // This name hides the Call of the base, so the forwarding has to name ModelTransportTest
    // explicitly.
    TAnswer Call(const TRef& AObject, const char* AInterface, const char* AMember,
                 const QVariantList& AIn = {})
    {
        return ModelTransportTest::Call(AObject, QString::fromLatin1(AInterface),
                                        QString::fromLatin1(AMember), AIn);
    }
    // AParams remains a single argument: a list of six values arrives as one nested list beside
    // the name, not as six further arguments.
    TAnswer ByName(const TRef& AObject, const char* AName, const QVariant& AParams)
    {
        return Call(AObject, "IKvnBase", "ExecuteByName", {QString::fromLatin1(AName), AParams});
    }
    int Count() { return Call(List, "IKvnExternalObjects2", "Get_Count").Value().toInt(); }
    TRef Item(int AIndex)
    {
        return Call(List, "IKvnExternalObjects2", "Get_Item", {AIndex}).Object();
    }
    // Every call writes the same plan.png in the test's directory. The helper returns a value, so
    // it can use only EXPECT; a failed save is reported but the name is still returned.
    QString PngFile()
    {
        QImage Image(40, 20, QImage::Format_RGB32);
        Image.fill(Qt::blue);
        const QString Name = Dir.File(QStringLiteral("plan.png"));
        EXPECT_TRUE(Image.save(Name, "PNG"));
        return Name;
    }
    TExtObj* Model(int AIndex) const { return Page->Pictures()->Items(AIndex); }
};

TEST_P(Pictures, AddPictureLinkedOrEmbedded)
{
    const QString File = PngFile();
    // The last argument decides: false links the file, true embeds it. Sizes are in 1/1000 mm, so
    // this picture is 60 mm by 30 mm, whatever its 40 by 20 pixels.
    ASSERT_EQ(
        Call(List, "IKvnExternalObjects2", "AddPicture", {1000, 2000, 0, File, 60000, 30000, false})
            .Code,
        kvn::S_OK);
    ASSERT_EQ(
        Call(List, "IKvnExternalObjects2", "AddPicture", {0, 0, 0, File, 60000, 30000, true}).Code,
        kvn::S_OK);
    ASSERT_EQ(Call(List, "IKvnExternalObjects2", "AddPicture",
                   {0, 0, 0, Dir.File(QStringLiteral("none.png")), 1000, 1000, true})
                  .Code,
              kvn::S_OK);
    // The unreadable file also takes a place in the list. The count is asserted because the items
    // 0 to 2 are used below.
    ASSERT_EQ(Count(), 3);
    const TRef Linked = Item(0);
    EXPECT_TRUE(Call(Linked, "IKvnExternalObject", "Get_IsLinked").Value().toBool());
    EXPECT_TRUE(Call(Linked, "IKvnExternalObject", "Get_ValidPicture").Value().toBool());
    EXPECT_EQ(Call(Linked, "IKvnExternalObject", "Get_Width").Value().toInt(), 60000);
    EXPECT_EQ(Call(Linked, "IKvnExternalObject", "Get_Height").Value().toInt(), 30000);
    EXPECT_EQ(Call(Linked, "IKvnStatusPoint", "Get_Position").Value().toList(),
              (QVariantList{1000, 2000, 0}));
    EXPECT_EQ(Call(Linked, "IKvnExternalObject", "Get_FileName").Value().toString(), File);
    EXPECT_EQ(Call(Linked, "IKvnPicture", "Get_GraphicHandle").Value().toInt(), 0);
    EXPECT_FALSE(Call(Linked, "IKvnPicture", "Get_IsMetafile").Value().toBool());
    EXPECT_FALSE(Call(Item(1), "IKvnExternalObject", "Get_IsLinked").Value().toBool());
    // A file that cannot be read gives an empty picture, no error.
    EXPECT_FALSE(Call(Item(2), "IKvnExternalObject", "Get_IsValid").Value().toBool());
    // With three entries, 3 is the first index out of range; the message repeats the index as it
    // was passed.
    const TAnswer Past = Call(List, "IKvnExternalObjects2", "Get_Item", {3});
    EXPECT_NE(Past.Code, kvn::S_OK);
    EXPECT_EQ(Past.Description, QStringLiteral("List index out of bounds (3)"));
}

TEST_P(Pictures, MetafilesComeAsBytes)
{
    // The form that takes a handle is refused, and its message has to lead the caller to
    // AddMetafileData, which takes the bytes.
    const TAnswer Handle = Call(List, "IKvnExternalObjects", "AddMetafile", {0, 0, 0, 77, 0, 0});
    EXPECT_EQ(Handle.Code, kvn::E_NOTIMPL);
    EXPECT_TRUE(Handle.Description.contains(QStringLiteral("AddMetafileData")));
    // Width and Height are the size asked for, where 0 means not given; the Expected fields hold
    // what the object must then report.
    struct TCase {
        QString Description;
        int Width;
        int Height;
        int ExpectedWidth;
        int ExpectedHeight;
        QString ExpectedName;
    };
    // The frame of 21000 by 29700 in 1/100 mm is 210000 by 297000 in the units of the size. A
    // given size is rounded to tens: 100004 is 10000.4 steps and becomes 100000, 50005 is 5000.5
    // steps and goes to the even 5000, so 50000.
    const QList<TCase> Cases = {
        {QStringLiteral("Plan"), 0, 0, 210000, 297000, QStringLiteral("Plan")},
        {QString(), 210000, 297000, 210000, 297000, QStringLiteral("Metafile")},
        // Only one size given: the frame holds.
        {QString(), 100000, 0, 210000, 297000, QStringLiteral("Metafile")},
        // On the 1/100 mm grid, halves to even.
        {QString(), 100004, 50005, 100000, 50000, QStringLiteral("Metafile")},
    };
    // The list starts empty and each case adds one object, so the case number is also the index of
    // its picture.
    for (int I = 0; I < Cases.size(); ++I) {
        const TCase& C = Cases[I];
        const TAnswer Added =
            ByName(List, "AddMetafileData",
                   QVariantList{0, 0, 0, Emf(21000, 29700, C.Description), C.Width, C.Height});
        ASSERT_EQ(Added.Code, kvn::S_OK) << Added;
        const TRef Picture = Item(I);
        EXPECT_EQ(Call(Picture, "IKvnExternalObject", "Get_Width").Value().toInt(), C.ExpectedWidth)
            << I;
        EXPECT_EQ(Call(Picture, "IKvnExternalObject", "Get_Height").Value().toInt(),
                  C.ExpectedHeight)
            << I;
        EXPECT_EQ(Call(Picture, "IKvnExternalObject", "Get_FileName").Value().toString(),
                  C.ExpectedName)
            << I;
        EXPECT_TRUE(Call(Picture, "IKvnPicture", "Get_IsEnhancedMetafile").Value().toBool());
        EXPECT_FALSE(Call(Picture, "IKvnExternalObject", "Get_IsLinked").Value().toBool());
    }
    // Bytes that are no metafile are treated like an unreadable file: the call succeeds and adds
    // an object without a valid picture. It is item 4, behind the four cases above, so a new case
    // moves this index.
    const TAnswer NotEmf =
        ByName(List, "AddMetafileData", QVariantList{0, 0, 0, QByteArray("no metafile"), 0, 0});
    ASSERT_EQ(NotEmf.Code, kvn::S_OK);
    EXPECT_FALSE(Call(Item(4), "IKvnExternalObject", "Get_ValidPicture").Value().toBool());
    // A parameter list that stops after the position is an error of the call itself, unlike bad
    // picture data.
    EXPECT_EQ(ByName(List, "AddMetafileData", QVariantList{0, 0, 0}).Code, kvn::E_INVALIDARG);
}

TEST_P(Pictures, NamesBytesFilesAndDeletion)
{
    ASSERT_EQ(
        Call(List, "IKvnExternalObjects2", "AddPicture", {0, 0, 0, PngFile(), 20000, 10000, true})
            .Code,
        kvn::S_OK);
    ByName(List, "AddMetafileData", QVariantList{0, 0, 0, Emf(1000, 500, {}), 0, 0});
    const TRef Png = Item(0);
    const TRef Meta = Item(1);
    // Set_FileName is refused for a picture, while the source file name just below can be set. No
    // y.png is created; the name is simply read back.
    const TAnswer Put = Call(Png, "IKvnExternalObject", "Set_FileName", {QStringLiteral("x")});
    EXPECT_EQ(Put.Code, kvn::E_FAIL);
    EXPECT_EQ(Put.Description,
              QStringLiteral("This operation is not allowed on objects of this class"));
    ASSERT_EQ(
        Call(Png, "IKvnExternalObject2", "Set_SourceFileName", {QStringLiteral("y.png")}).Code,
        kvn::S_OK);
    EXPECT_EQ(Call(Png, "IKvnExternalObject2", "Get_SourceFileName").Value().toString(),
              QStringLiteral("y.png"));
    EXPECT_EQ(Call(Png, "IKvnExternalObject", "Get_ReservedFlag").Code, kvn::E_NOTIMPL);

    // The stream form round trip: the metafile's bytes replace the picture's.
    const QByteArray Bytes = ByName(Meta, "SaveToBytes", 0).Value(0).toByteArray();
    // Without this check two empty results would pass the comparison with the saved file.
    ASSERT_FALSE(Bytes.isEmpty());
    const QString Saved = Dir.File(QStringLiteral("meta.bin"));
    ASSERT_EQ(Call(Meta, "IKvnExternalObject", "SaveToFile", {Saved, 0}).Code, kvn::S_OK);
    QFile File(Saved);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_EQ(File.readAll(), Bytes);
    // The wrapper Png stays the same while its picture changes from PNG to metafile. The file name
    // is empty afterwards, so the one it had does not survive the load.
    ASSERT_EQ(ByName(Png, "LoadFromBytes", Bytes).Code, kvn::S_OK);
    EXPECT_TRUE(Call(Png, "IKvnPicture", "Get_IsEnhancedMetafile").Value().toBool());
    EXPECT_EQ(Call(Png, "IKvnExternalObject", "Get_FileName").Value().toString(), QString());
    // The directories in this path do not exist and saving does not create them, so the call must
    // report a failure.
    EXPECT_NE(Call(Png, "IKvnExternalObject", "SaveToFile",
                   {Dir.File(QStringLiteral("no/such/dir/x.bin")), 0})
                  .Code,
              kvn::S_OK);

    // Only the picture goes; the reference Png is still held and answers later calls with an error
    // instead of reaching a deleted object.
    ASSERT_EQ(Call(Png, "IKvnExternalObject2", "Delete").Code, kvn::S_OK);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Call(Png, "IKvnExternalObject", "Get_Width").Description,
              QStringLiteral("Corresponding Kvn object is NIL"));
    // A picture of the project document (no page owns it) stays where it is.
    std::unique_ptr<TDynBitPicture> Loose(new TDynBitPicture({}, {}, {}, false, false));
    const TRef Own = Share(TKvnPicture::GetOleWrapper(Loose.get(), nullptr, nullptr, nullptr));
    EXPECT_EQ(Call(Own, "IKvnExternalObject2", "Delete").Code, kvn::S_OK);
    EXPECT_EQ(Call(Own, "IKvnExternalObject", "Get_Width").Value().toInt(), 50000);
}

MODEL_TRANSPORTS(Pictures);

} // namespace
