/*
 * Checks TOleObj with OLE storages put together in memory. The builders at the top return storage
 * bytes for an enhanced metafile, a Windows metafile and a package without a presentation;
 * OleObject() wraps such bytes in an object, and StreamBytes() gives the saved form, by which the
 * tests judge whether two objects are equal. The same bytes then go through a plain stream, a list
 * saved to a file, text blocks and a TExtFiler. The link test replaces the process's OLE dialogs
 * with recording ones, so the order in which its source file is missing, locked and free decides
 * the counts it expects.
 */
#include "symbols/OleObj.h"
#include "symbols/DynBitPicture.h"

#include "files/ExtFilerStorage.h"
#include "files/KvnFiles.h"
#include "files/tests/OleTestSupport.h"
#include "main/model/tests/ModelTestSupport.h"
#include "platform/graphics/tests/PictureTestSupport.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

using namespace modeltest;

namespace {

// A non-empty ALinkedFile makes the object a linked one, and by default it is embedded. The
// extents 2570 by 1230 are hundredths of a millimetre, and InfoAndSize depends on these numbers.
QByteArray EmfObjectStorage(const QString& ALinkedFile = {})
{
    return mrltest::OleObjectStorage(
        "Drawing Object", "Draw.Drawing.2",
        mrltest::OlePresStream(CF_ENHMETAFILE, DVASPECT_CONTENT, 2570, 1230, mrltest::SampleEmf()),
        ALinkedFile);
}

QByteArray WmfObjectStorage()
{
    // A CF_METAFILEPICT presentation holds the bare metafile, so the 22 bytes of the placeable
    // header in front of the sample are cut off.
    return mrltest::OleObjectStorage("Chart", "Chart.Chart.1",
                                     mrltest::OlePresStream(CF_METAFILEPICT, DVASPECT_CONTENT, 5080,
                                                            2540, mrltest::SampleWmf().mid(22)));
}

// The two empty arguments leave out the presentation and the linked file. All the content sits in
// the extra native stream, so there is no picture to draw and the object shows its frame.
QByteArray PackageStorage()
{
    std::vector<TCompoundElement> extra;
    extra.push_back(mrltest::Stream(QStringLiteral("\x01"
                                                   "Ole10Native"),
                                    mrltest::Ole10NativeStream("a.txt", "C:\\a.txt", "text")));
    return mrltest::OleObjectStorage("Package", "Package", {}, {}, std::move(extra));
}

QByteArray StreamBytes(TExtObj& AObj)
{
    TMemoryStream stream;
    AObj.SaveToStream(&stream);
    // This constructor copies the bytes, so the result stays usable after the local stream is
    // gone.
    return QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.Size()));
}

std::unique_ptr<TOleObj> OleObject(const QByteArray& AStorage)
{
    auto obj = std::make_unique<TOleObj>(T3DLongPoint{});
    obj->SetStorage(AStorage);
    // The valid flag is set by hand, as these objects are built in memory and not loaded. A load
    // sets it itself, which the round trip test checks on its second object.
    obj->SetValidPicture(true);
    return obj;
}

// Swaps in dialog callbacks that record texts instead of showing windows, and puts the previous
// ones back on destruction. The callbacks hold this, so the instance must stay in place for as
// long as they are installed.
struct TOleAnswers {
    TOleAnswers() : Old(OleUserInterface())
    {
        TOleUserInterface ui;
        ui.ErrorBox = [this](const String& AText) { Errors << AText; };
        ui.Question = [this](const String&, const String& AText) {
            // False is the answer "no" to the retry question. LinkEntry counts on it to end the
            // wait for a locked source.
            Questions << AText;
            return false;
        };
        ui.EditLinks = [](TOleUILinksInfo&, const String&) {};
        ui.OpenDocument = [](const String&) { return true; };
        ui.Repaint = [] {};
        SetOleUserInterface(ui);
    }
    ~TOleAnswers() { SetOleUserInterface(Old); }
    TOleUserInterface Old;
    QStringList Errors, Questions;
};

TEST(OleObj, BdocFormRoundTripsByteForByte)
{
    for (const QByteArray& storage : {EmfObjectStorage(), WmfObjectStorage(), PackageStorage()}) {
        const auto obj = OleObject(storage);
        const QByteArray bytes = StreamBytes(*obj);
        // The saved form starts with twelve bytes: the tag, the aspect as a little-endian 32-bit
        // number, and four more bytes. The storage follows unchanged, hence mid(12) below.
        ASSERT_EQ(bytes.left(4), "BDOC");
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), DVASPECT_CONTENT);
        EXPECT_EQ(bytes.mid(12), storage);
        TOleObj back({});
        TMemoryStream stream;
        WriteStreamBytes(&stream, bytes.constData(), bytes.size());
        // Writing leaves the position at the end, where a load would find nothing and give an
        // empty object instead of an error.
        stream.SetPosition(0);
        back.LoadFromStream(&stream);
        EXPECT_EQ(StreamBytes(back), bytes);
        EXPECT_TRUE(back.ValidPicture());
    }
    // Damaged forms are refused by name; an empty object writes nothing and reads nothing back
    // as an empty object, also in place of one that held a storage.
    TOleObj empty({});
    EXPECT_TRUE(StreamBytes(empty).isEmpty());
    TOleObj emptied({});
    emptied.SetStorage(PackageStorage());
    emptied.SetValidPicture(true);
    TMemoryStream nothing;
    emptied.LoadFromStream(&nothing);
    EXPECT_TRUE(emptied.OleContainer()->Empty());
    EXPECT_FALSE(emptied.ValidPicture());
    // Three kinds of damage: fewer bytes than the tag has, a wrong tag, and a right tag with 255
    // in the third field but no bytes behind the header. The length 12 is passed because a
    // QByteArray made from the bare literal would stop at its first zero byte.
    for (const QByteArray& damaged : {QByteArray("BDO"), QByteArray("XDOC\1\0\0\0\0\0\0\0", 12),
                                      QByteArray("BDOC\1\0\0\0\xFF\0\0\0", 12)}) {
        TMemoryStream stream;
        WriteStreamBytes(&stream, damaged.constData(), damaged.size());
        stream.SetPosition(0);
        EXPECT_THROW(empty.LoadFromStream(&stream), EReadError);
    }
}

TEST(OleObj, ThroughBlocksAndCompoundFileWithPictures)
{
    mrltest::TempDir dir;
    TExtObjs list;
    list.InsertPicture(OleObject(EmfObjectStorage()).release());
    auto* picture = new TDynBitPicture({}, {}, {}, false, false);
    picture->SetGraphic(TGraphic::FromBytes(mrltest::Encoded(mrltest::TestImage(9, 9), "png")));
    list.InsertPicture(picture);
    list.InsertPicture(OleObject(PackageStorage()).release());
    // Taken before the first save, so that both routes are measured against the same bytes.
    std::vector<QByteArray> expected;
    for (int i = 0; i < list.Count(); ++i)
        expected.push_back(StreamBytes(*list.Items(i)));
    // Loading fills objects that exist already, so the list must hold the same kinds in the same
    // order as the saved one: OLE, picture, OLE.
    const auto fresh = [] {
        auto result = std::make_unique<TExtObjs>();
        result->InsertPicture(new TOleObj({}));
        result->InsertPicture(new TDynBitPicture({}, {}, {}, false, false));
        result->InsertPicture(new TOleObj({}));
        return result;
    };

    ASSERT_TRUE(list.SaveObjectsToFile(dir.File("p.kvs")));
    auto back = fresh();
    ASSERT_TRUE(back->LoadObjectsFromFile(dir.File("p.kvs")));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(StreamBytes(*back->Items(i)), expected[size_t(i)]) << i;
    // A TOleObj without a number has an empty storage name, so this name shows that the object got
    // number 0 on the way through the file.
    EXPECT_EQ(back->Items(0)->GetNameForStorage(), "OLE0");
    EXPECT_FALSE(back->Items(0)->EmbeddedPicture());

    {
        // The writing file lives in its own block and is closed there before the same path is
        // opened for reading.
        TKvnFile file;
        ASSERT_EQ(file.CreateFile(dir.File("p.pro")), kfOK);
        list.SaveObjectsToAsciiFile(file);
        ASSERT_EQ(file.CloseFile(), kfOK);
    }
    auto fromBlocks = fresh();
    TKvnFile file;
    ASSERT_EQ(file.OpenFile(dir.File("p.pro")), kfOK);
    // Starts as true, so the check below passes only if the load itself reports that there were no
    // errors.
    bool errors = true;
    fromBlocks->LoadObjectsFromAsciiFile(file, errors);
    EXPECT_FALSE(errors);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(StreamBytes(*fromBlocks->Items(i)), expected[size_t(i)]) << i;
}

TEST(OleObj, InfoAndSize)
{
    TOleObj empty({});
    EXPECT_EQ(empty.GetInfo(), QStringList{"No OLE object"});
    EXPECT_EQ(empty.GetNameForStorage(), "");
    // Zero is a real number for an object, not a mark for "none": the name goes from empty to
    // OLE0.
    empty.SetObjectID(0);
    EXPECT_EQ(empty.GetNameForStorage(), "OLE0");

    const auto obj = OleObject(EmfObjectStorage());
    // The last entry gives the height first, in pixels at 96 dpi with fractions dropped: 1230 * 96
    // / 2540 = 46.5 gives 46, and 2570 * 96 / 2540 = 97.1 gives 97.
    EXPECT_EQ(obj->GetInfo(),
              (QStringList{"Ole server application: Draw", "Class type: Drawing Object",
                           "Class name: Draw.Drawing.2", "Linked/embedded: embedded",
                           "The embedding is a copy of existing data from a file "
                           "or clipboard",
                           "Height/Width: 46,97"}));
    // 25.7 by 12.3 mm: whole millimetres before the fit.
    obj->SetInitSize(nullptr, 1000000, 1000000);
    EXPECT_EQ(obj->Width(), 25000);
    EXPECT_EQ(obj->Height(), 12000);
    // The width limit now applies and the height follows in proportion from the whole millimetres:
    // 12000 * 10000 / 25000 = 4800. Starting from the exact 25.7 by 12.3 mm it would be about
    // 4786.
    obj->SetInitSize(nullptr, 10000, 1000000);
    EXPECT_EQ(obj->Width(), 10000);
    EXPECT_EQ(obj->Height(), 4800);
    std::unique_ptr<TOleObj> copy(obj->Copy());
    EXPECT_EQ(StreamBytes(*copy), StreamBytes(*obj));
    EXPECT_EQ(copy->ObjectID(), -1);
}

TEST(OleObj, DrawsItsCachedPresentation)
{
    TTestSettings settings;
    for (const auto& [label, storage] :
         {std::pair{"emf", EmfObjectStorage()}, std::pair{"wmf", WmfObjectStorage()}}) {
        SCOPED_TRACE(label);
        TDrawFixture fixture(200, 200, {100000, 100000});
        fixture.DC->SetBackColor(0xFFFFFF);
        fixture.DC->SetPrinting(true); // waits for the conversion
        const auto obj = OleObject(storage);
        // The picture has 500 units to a pixel, so the object covers 200 by 100 pixels. The y axis
        // points up and the object starts at the origin, so it fills rows 100 to 199, and the
        // sampled row 174 lies inside it.
        obj->SetWidth(100000);
        obj->SetHeight(50000);
        obj->Draw(fixture.DC.get());
        const QImage& image = fixture.Bitmap.Image();
        // In the red rectangle, below its text.
        const QRgb middle = image.pixel(90, 174);
        // Limits instead of an exact colour leave room for differences in rendering. Both are
        // needed: the white background would pass the red check and fails on the green one.
        EXPECT_GT(qRed(middle), 200);
        EXPECT_LT(qGreen(middle), 60);
    }
    // Without a presentation: the frame.
    TDrawFixture fixture(200, 200, {100000, 100000});
    const auto package = OleObject(PackageStorage());
    package->Draw(fixture.DC.get());
    // This fixture is a new one, so the ink counted here comes from the package alone.
    EXPECT_GT(InkCount(fixture.Bitmap.Image()), 100);
}

TEST(OleObj, LinkEntry)
{
    mrltest::TempDir dir;
    // Must be in place before the first UpdateLink, whose messages would otherwise go to the
    // callbacks installed before.
    TOleAnswers answers;
    const QString source = dir.File("plan.drw");
    const auto obj = OleObject(EmfObjectStorage(source));
    EXPECT_EQ(obj->GetInfo()[3],
              QStringLiteral("Linked/embedded: linked to `%1\u00B4").arg(source));
    const std::unique_ptr<TLinkedObject> entry = obj->CreateLinkEntry();
    ASSERT_TRUE(entry);
    // An embedded object has no link, so it yields a null entry.
    EXPECT_FALSE(OleObject(EmfObjectStorage())->CreateLinkEntry());
    TLinkSource link;
    EXPECT_EQ(entry->GetLinkSource(link), S_OK);
    EXPECT_EQ(link.DisplayName, source);
    EXPECT_EQ(link.FullLinkType, "Drawing Object");
    // OLEUPDATE_ALWAYS is not zero, so the check below also proves that the call wrote the value.
    quint32 options = 0;
    EXPECT_EQ(entry->GetLinkUpdateOptions(options), S_OK);
    EXPECT_EQ(options, OLEUPDATE_ALWAYS);

    // The source is missing: a broken link.
    EXPECT_EQ(entry->UpdateLink(true, false), E_FAIL);
    // Asserted and not just expected, because the next line reads the first element.
    ASSERT_EQ(answers.Errors.size(), 1);
    EXPECT_TRUE(answers.Errors[0].contains("plan.drw")) << answers.Errors[0].toStdString();
    // Another program holds it: the retry question; "no" leaves the object as it was.
    dir.Write("plan.drw", "x");
    // The marker file next to the source, named after it, is what makes the source count as held
    // by another program.
    dir.Write(".~lock.plan.drw#", "someone");
    const QByteArray before = StreamBytes(*obj);
    // Declining the retry is not a failure: the call returns S_OK, one question is recorded and
    // the number of error boxes stays at one.
    EXPECT_EQ(entry->UpdateLink(true, false), S_OK);
    EXPECT_EQ(answers.Questions.size(), 1);
    EXPECT_EQ(answers.Errors.size(), 1);
    EXPECT_EQ(StreamBytes(*obj), before);
    // Free: nothing here can update it.
    QFile::remove(dir.File(".~lock.plan.drw#"));
    // The source now exists and is not locked, yet the update still fails, with a second error
    // box.
    EXPECT_EQ(entry->UpdateLink(true, false), E_FAIL);
    EXPECT_EQ(answers.Errors.size(), 2);

    int eaten = 0;
    EXPECT_EQ(entry->SetLinkSource("x", 0, eaten, false), E_FAIL);
    EXPECT_EQ(answers.Errors.last(), "Cannot link to an invalid source.");
    EXPECT_EQ(entry->SetLinkSource(dir.File("other.drw"), 0, eaten, true), E_FAIL);
    EXPECT_EQ(entry->CancelLink(), E_NOTIMPL);
    EXPECT_EQ(answers.Errors.last(), "Break link operation is not supported.");
    // The one link still registered is that of obj: neither the refused new sources nor the
    // refused break took it away.
    EXPECT_EQ(ExtObjManager()->LinkedObjectsCount(), 1);
}

TEST(OleObj, ReadObj2MakesOleObjects)
{
    mrltest::TempDir dir;
    TExtFiler filer(dir.File("s.kvs"));
    const auto obj = OleObject(WmfObjectStorage());
    // The number must be set before writing, since it makes the name OLE0 under which the object
    // is looked up below.
    obj->SetObjectID(0);
    filer.WriteObj(*obj, true);
    const auto read = filer.ReadObj2("OLE0", TExtObjType::otOleObject);
    // The cast proves that the reader made a TOleObj. The pointer is borrowed from read, which
    // must live as long as it is used.
    auto* back = dynamic_cast<TOleObj*>(read.get());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->ValidPicture());
    EXPECT_EQ(StreamBytes(*back), StreamBytes(*obj));
}

} // namespace
