/*
 * Exercises external objects, above all pictures that are embedded in a document or linked to a
 * file: their sizes, list queries, storage, rotation, OLE links and drawing. The helpers write
 * sample files to a temporary folder, turn an object into its stream bytes and stand in for the
 * document and the user. Most storage tests save a picture, load it into an empty one and compare
 * the stream bytes of both. Linked pictures share one manager that lives only while it has
 * pictures, and the OLE callbacks are global, so the order in which objects are created and
 * destroyed matters.
 */
#include "symbols/ExtObj.h"
#include "symbols/DynBitPicture.h"

#include "files/ExtFilerStorage.h"
#include "files/KvnFiles.h"
#include "files/OleLinks.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/DrawSwitches.h"
#include "platform/graphics/tests/PictureTestSupport.h"
#include "platform/rtl/Exceptions.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

#include <memory>

using namespace modeltest;

namespace {

using mrltest::Encoded;
using mrltest::TestImage;

// One file of every kind a picture stores, and a TIFF.
struct TPictureFiles {
    // Dir exists before this body runs, being a member. The bitmap, JPEG, PNG and TIFF files hold
    // the same 200 x 100 image, and later tests count on that 2:1 shape and on the width of 200.
    TPictureFiles()
    {
        const QImage image = TestImage(200, 100);
        Dir.Write("a.bmp", Encoded(image, "bmp"));
        Dir.Write("a.emf", mrltest::SampleEmf());
        Dir.Write("a.wmf", mrltest::SampleWmf());
        Dir.Write("a.ico", Encoded(TestImage(32, 32), "ico"));
        Dir.Write("a.jpg", Encoded(image, "jpeg"));
        Dir.Write("a.png", Encoded(image, "png"));
        Dir.Write("a.tif", Encoded(image, "tiff"));
    }
    QString File(const char* AName) const { return Dir.File(AName); }
    mrltest::TempDir Dir;
};

// The stream's memory goes away on return, so the bytes are copied into the array. An object with
// nothing to store gives an empty array.
QByteArray StreamBytes(TExtObj& AObj)
{
    TMemoryStream stream;
    AObj.SaveToStream(&stream);
    return QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.Size()));
}

// The last constructor argument separates linked (true) from embedded (false) pictures. The check
// is an EXPECT because a fatal ASSERT can only be used in a function returning void; on a bad file
// the caller still gets a picture.
std::unique_ptr<TDynBitPicture> Embedded(const QString& AFile)
{
    auto picture = std::make_unique<TDynBitPicture>(T3DLongPoint{}, AFile, QString(), true, false);
    EXPECT_TRUE(picture->ValidPicture()) << AFile.toStdString();
    return picture;
}

// A document window with pages of external objects.
class TDocument : public IExtObjDocument {
public:
    TExtObjs* DocumentExtObjs() const override { return Document.get(); }
    int PageCount() const override { return int(Pages.size()); }
    // APage counts from 0 and must be below PageCount(), as the index is not checked. The returned
    // lists stay owned by this object.
    TExtObjs* PageExtObjs(int APage) const override { return Pages[size_t(APage)].get(); }
    std::unique_ptr<TExtObjs> Document = std::make_unique<TExtObjs>();
    std::vector<std::unique_ptr<TExtObjs>> Pages;
};

// Questions answered, messages recorded; the old callbacks come back afterwards.
struct TOleAnswers {
    // The old callbacks are taken in the initialiser list, before the new ones replace them. The
    // lambdas hold this, so the object must stay where it is for as long as they are installed.
    TOleAnswers() : Old(OleUserInterface())
    {
        TOleUserInterface ui;
        ui.ErrorBox = [this](const String& AText) { Errors << AText; };
        // Caption and text are recorded as one entry. Answer is read at the time of the question,
        // so a test can change its reply between two calls.
        ui.Question = [this](const String& ACaption, const String& AText) {
            Questions << ACaption + u'|' + AText;
            return Answer;
        };
        // Returns at once, so a test that opens the links dialog does not wait for a user.
        ui.EditLinks = [](TOleUILinksInfo&, const String&) {};
        ui.OpenDocument = [](const String&) { return true; };
        ui.Repaint = [this] { ++Repaints; };
        SetOleUserInterface(ui);
    }
    ~TOleAnswers() { SetOleUserInterface(Old); }
    TOleUserInterface Old;
    QStringList Errors, Questions;
    bool Answer = true;
    int Repaints = 0;
};

TEST(ExtObj, NewObjectAndStorageNames)
{
    TPlainExtObj obj({1, 2, 3});
    EXPECT_EQ(obj.Width(), 30000);
    EXPECT_EQ(obj.Height(), 30000);
    // An ID of -1 means not yet numbered, and such an object has no storage name. Any ID from 0 up
    // gives a name with a prefix by kind: IMG3 for picture 3, OLE0 for OLE object 0.
    EXPECT_EQ(obj.ObjectID(), -1);
    EXPECT_EQ(obj.GetNameForStorage(), "");
    TDynBitPicture picture({}, {}, {}, false, false);
    EXPECT_TRUE(picture.EmbeddedPicture());
    EXPECT_FALSE(picture.ValidPicture());
    picture.SetObjectID(3);
    EXPECT_EQ(picture.GetNameForStorage(), "IMG3");
    obj.SetOleObject(true);
    obj.SetObjectID(0);
    EXPECT_EQ(obj.GetNameForStorage(), "OLE0");
}

TEST(ExtObj, SetInitSizeKeepsTheAspect)
{
    struct TCase {
        // The limits are 100000 x 50000 and the tighter one sets the scale for both sides. 200000
        // x 60000 is halved for its width to 100000 x 30000; 80000 x 100000 is halved for its
        // height to 40000 x 50000. 50000 x 40000 already fits and is not enlarged.
        Integer W, H, ExpectW, ExpectH;
    } cases[] = {{200000, 60000, 100000, 30000},
                 {50000, 40000, 50000, 40000},
                 {80000, 100000, 40000, 50000}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << " x " << c.H);
        TPlainExtObj obj({});
        obj.SetWidth(c.W);
        obj.SetHeight(c.H);
        obj.SetInitSize(nullptr, 100000, 50000);
        EXPECT_EQ(obj.Width(), c.ExpectW);
        EXPECT_EQ(obj.Height(), c.ExpectH);
    }
}

TEST(ExtObj, ListQueries)
{
    TExtObjs list;
    // With the default size of 30000 the first object covers 0 to 30000 and the second 10000 to
    // 40000 in both directions, so (5000, 5000) lies in the first only.
    auto* first = new TPlainExtObj({0, 0, 0});
    auto* second = new TPlainExtObj({10000, 10000, 0});
    second->SetObjGrpID(4);
    list.InsertPicture(first);
    list.InsertPicture(second);
    // Both cover (20000, 20000): the later one is on top.
    Integer findLay = -1;
    EXPECT_EQ(list.PosFindPicture({20000, 20000, 0}, false, 3, TSnap{}, findLay), second);
    EXPECT_EQ(findLay, 3);
    findLay = 3;
    EXPECT_EQ(list.PosFindPicture({5000, 5000, 0}, false, 3, TSnap{}, findLay), first);
    EXPECT_EQ(list.PosFindPicture({50000, 50000, 0}, false, 3, TSnap{}, findLay), nullptr);
    TSnap snap;
    snap.Snap = 100;
    // With the Z test on, the distance may be as large as the snap: 100 is still found and 101 is
    // not.
    EXPECT_EQ(list.PosFindPicture({5000, 5000, 100}, true, 3, snap, findLay), first);
    EXPECT_EQ(list.PosFindPicture({5000, 5000, 101}, true, 3, snap, findLay), nullptr);

    // Overlap is not enough to be found. The first object overlaps this area but has its position,
    // (0, 0), outside; the second reaches beyond it to 40000 but is positioned inside at (10000,
    // 10000).
    const auto inArea = list.AreaFindPictures({5000, 20000, 5000, 20000, -1, 1});
    ASSERT_TRUE(inArea);
    EXPECT_EQ(*inArea, std::vector<TExtObj*>{second});
    // When nothing is found the result itself is empty, so it has to be tested before it is
    // dereferenced.
    EXPECT_FALSE(list.AreaFindPictures({50000, 60000, 50000, 60000, 0, 0}));
    EXPECT_EQ(*list.FindPicturesInObjGrp(4), std::vector<TExtObj*>{second});
    list.ClearObjGrps();
    EXPECT_FALSE(list.FindPicturesInObjGrp(4));

    // Z starts inverted, with minimum 1 above maximum -1, so the first picture sets both ends. X
    // and Y grow to the union of the two objects, 0 to 40000.
    TLongBox box{0, 0, 0, 0, 1, -1};
    list.PicturesLongBox(box);
    EXPECT_EQ(box, (TLongBox{0, 40000, 0, 40000, 0, 0}));
    // Scaling about the origin by 0.5 changes position and size alike: X goes from 10000 to 5000
    // and the width from 30000 to 15000.
    list.ScalePictures(0.5, {0, 0, 0});
    EXPECT_EQ(second->X, 5000);
    EXPECT_EQ(second->Width(), 15000);
    EXPECT_FALSE(list.SaveToExternealFile());
    const auto copy = list.Copy();
    ASSERT_EQ(copy->Count(), 2);
    EXPECT_EQ(copy->Items(1)->X, 5000);
    EXPECT_NE(copy->Items(1), second);
}

TEST(ExtObj, ManagerFreedWhenEmptyAndMadeAnew)
{
    TPictureFiles files;
    {
        // The only picture in this scope; when it is destroyed the manager loses its last entry
        // and is freed with it.
        TDynBitPicture picture({}, files.File("a.png"), {}, true, true);
        EXPECT_TRUE(ExtObjManagerExists());
        EXPECT_EQ(ExtObjManager()->PictureList().size(), 1u);
    }
    EXPECT_FALSE(ExtObjManagerExists());
    TDynBitPicture again({}, files.File("a.png"), {}, true, true);
    EXPECT_TRUE(ExtObjManagerExists());
    // A second linked picture of the file shares the loaded image.
    TDynBitPicture second({}, files.File("a.png"), {}, true, true);
    // Equal data pointers, and not just equal contents, prove that the image was not loaded a
    // second time.
    EXPECT_EQ(second.Graphic().Bytes().constData(), again.Graphic().Bytes().constData());
    EXPECT_EQ(ExtObjManager()->LinkedObjectsCount(), 2);
}

TEST(ExtObj, LinkedPicturesTakeTheImagesAspect)
{
    TPictureFiles files;
    TDynBitPicture linked({}, files.File("a.png"), {}, true, true);
    EXPECT_TRUE(linked.ValidPicture());
    EXPECT_FALSE(linked.EmbeddedPicture());
    // The width starts at 50000 and the height follows the image: 50000 * 100 / 200 = 25000. A
    // picture that cannot be loaded has no proportions to follow and stays square, as the missing
    // one below shows.
    EXPECT_EQ(linked.Width(), 50000);
    EXPECT_EQ(linked.Height(), 25000);
    // Found in the other folder under the same name.
    mrltest::TempDir other;
    TDynBitPicture elsewhere({}, other.File("a.png"), files.Dir.Path(), true, true);
    EXPECT_TRUE(elsewhere.ValidPicture());
    // The name given first is kept, even though the image was read from the other folder.
    EXPECT_EQ(elsewhere.Filename(), other.File("a.png"));
    TDynBitPicture missing({}, other.File("gone.png"), files.Dir.Path(), true, true);
    EXPECT_FALSE(missing.ValidPicture());
    EXPECT_EQ(missing.Width(), 50000);
    EXPECT_EQ(missing.Height(), 50000);
    TExtObjs list(0);
    list.InsertPicture(new TDynBitPicture({}, files.File("a.png"), {}, true, true));
    // The image of a linked picture stays in its own file, so this list has nothing to store.
    EXPECT_FALSE(list.SaveToExternealFile());
}

TEST(ExtObj, LoadablePictureNames)
{
    // Only the last extension counts, in either case. PNG is refused here although a picture can
    // be created from such a file; validating a link source follows the same rule.
    for (const auto& [name, loadable] :
         {std::pair{"logo.emf", true}, std::pair{"LOGO.WMF", true}, std::pair{"x.Bmp", true},
          std::pair{"x.ico", true}, std::pair{"logo.png", false}, std::pair{"logo.emf.txt", false}})
        EXPECT_EQ(TDynBitPicture::IsLoadablePicture(name), loadable) << name;
}

TEST(ExtObj, EveryKindRoundTripsByteForByte)
{
    TPictureFiles files;
    struct TCase {
        const char* File;
        TPictureKind Kind;
    } cases[] = {{"a.bmp", TPictureKind::Bitmap},   {"a.emf", TPictureKind::Metafile},
                 {"a.wmf", TPictureKind::Metafile}, {"a.ico", TPictureKind::Icon},
                 {"a.jpg", TPictureKind::Jpeg},     {"a.png", TPictureKind::Png},
                 {"a.tif", TPictureKind::Png}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        const auto picture = Embedded(files.File(c.File));
        const QByteArray bytes = StreamBytes(*picture);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(TPictureKind(bytes[0]), c.Kind);
        // The stream is one kind byte followed by the file's bytes unchanged, so a JPEG loses
        // nothing by being stored. A TIFF is stored as PNG, so its bytes differ from the file and
        // only the kind is compared.
        if (c.Kind != TPictureKind::Png || QString(c.File) == "a.png") {
            EXPECT_EQ(bytes.mid(1), files.Dir.Read(c.File));
        }
        TDynBitPicture back({}, {}, {}, false, false);
        TMemoryStream stream;
        WriteStreamBytes(&stream, bytes.constData(), bytes.size());
        // Writing leaves the position at the end, so the stream is rewound before it is read.
        stream.SetPosition(0);
        back.LoadFromStream(&stream);
        EXPECT_EQ(StreamBytes(back), bytes);
    }
    // An unknown kind byte reads nothing; the content holder must be a picture.
    TDynBitPicture unknown({}, {}, {}, false, false);
    TMemoryStream stream;
    // Nine is no known picture kind, so the three bytes behind it must not be taken for an image.
    WriteStreamBytes(&stream, "\x09xyz", 4);
    stream.SetPosition(0);
    unknown.LoadFromStream(&stream);
    EXPECT_TRUE(unknown.Graphic().Empty());
    EXPECT_TRUE(StreamBytes(unknown).isEmpty());
    unknown.SetObj(nullptr);
    stream.SetPosition(0);
    EXPECT_THROW(unknown.LoadFromStream(&stream), Exception);
}

TEST(ExtObj, ObjectsRoundTripThroughBlocksAndCompoundFile)
{
    TPictureFiles files;
    TExtObjs list;
    // These six embedded pictures get the indices 0 to 5; the linked one after them is index 6.
    for (const char* name : {"a.bmp", "a.emf", "a.wmf", "a.ico", "a.jpg", "a.png"})
        list.InsertPicture(Embedded(files.File(name)).release());
    list.InsertPicture(new TDynBitPicture({}, files.File("a.png"), {}, true, true)); // linked
    std::vector<QByteArray> expected;
    for (int i = 0; i < list.Count(); ++i)
        expected.push_back(StreamBytes(*list.Items(i)));
    // Loading fills objects that already exist, so the fresh list needs as many pictures as the
    // saved one, each linked or embedded like its counterpart.
    const auto freshList = [&] {
        auto fresh = std::make_unique<TExtObjs>();
        for (int i = 0; i < list.Count(); ++i)
            fresh->InsertPicture(
                new TDynBitPicture({}, {}, {}, false, !list.Items(i)->EmbeddedPicture()));
        return fresh;
    };
    const auto expectSame = [&](TExtObjs& AList, std::initializer_list<int> AIndices) {
        for (int i : AIndices) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(AList.Items(i)->ValidPicture());
            EXPECT_EQ(StreamBytes(*AList.Items(i)), expected[size_t(i)]);
        }
    };

    // Text blocks of the project file.
    const QString project = files.Dir.File("p.pro");
    {
        TKvnFile file;
        ASSERT_EQ(file.CreateFile(project), kfOK);
        list.SaveObjectsToAsciiFile(file);
        ASSERT_EQ(file.CloseFile(), kfOK);
    }
    auto fromBlocks = freshList();
    {
        TKvnFile file;
        ASSERT_EQ(file.OpenFile(project), kfOK);
        // Starts as true so that the check below proves the call has set it.
        bool errors = true;
        fromBlocks->LoadObjectsFromAsciiFile(file, errors);
        EXPECT_FALSE(errors);
    }
    // The validity flags are set by hand after reading the text blocks, because expectSame asks
    // for them. After loading from the compound file they are expected to be set already.
    for (int i = 0; i < 6; ++i)
        fromBlocks->Items(i)->SetValidPicture(true);
    expectSame(*fromBlocks, {0, 1, 2, 3, 4, 5});

    // The compound file beside the project; an old file there is replaced whole.
    const QString storage = files.Dir.File("p.kvs");
    files.Dir.Write("p.kvs", "old content");
    ASSERT_TRUE(list.SaveObjectsToFile(storage));
    EXPECT_EQ(list.LastIOError(), 0);
    auto fromStorage = freshList();
    ASSERT_TRUE(fromStorage->LoadObjectsFromFile(storage));
    expectSame(*fromStorage, {0, 1, 2, 3, 4, 5});
    EXPECT_FALSE(fromStorage->Items(6)->ValidPicture()); // linked: not in the storage

    // Remove one, save as another file: the rest unchanged.
    {
        TExtFiler filer(storage);
        // Storage names follow the place in the list, so this removes the WMF picture at index 2.
        // The filer lives in its own scope, which ends before the new file is opened for loading.
        filer.RemoveObj("IMG2");
        filer.SaveFileAs(files.Dir.File("q.kvs"));
    }
    auto afterRemove = freshList();
    // One missing object makes the whole load report false, yet the others are still loaded.
    // LastIOError clears the code as it is read, so it gives 2 once and then 0.
    EXPECT_FALSE(afterRemove->LoadObjectsFromFile(files.Dir.File("q.kvs")));
    EXPECT_EQ(afterRemove->LastIOError(), 2);
    EXPECT_EQ(afterRemove->LastIOError(), 0);
    expectSame(*afterRemove, {0, 1, 3, 4, 5});
    EXPECT_FALSE(afterRemove->Items(2)->ValidPicture());
    EXPECT_EQ(afterRemove->Items(2)->Obj(), nullptr);

    EXPECT_FALSE(freshList()->LoadObjectsFromFile(files.Dir.File("none.kvs")));
}

TEST(ExtObj, CopyRotated)
{
    TDynBitPicture picture({}, {}, {}, false, false);
    const QImage image = TestImage(40, 10);
    picture.SetGraphic(TGraphic::FromImage(image, TPictureKind::Bitmap));
    picture.SetWidth(40000);
    picture.SetHeight(10000);
    struct TCase {
        // Angles are tenths of a degree, counterclockwise: at 900 the top right source pixel (39,
        // 0) lands at the top left and 40 x 10 becomes 10 x 40. Full turns drop out, so 5400 acts
        // as 1800 and -900 as 2700.
        int Angle;
        QSize Size;
        QPoint From; // the source pixel that lands on the result's (0, 0)
    } cases[] = {
        {0, {40, 10}, {0, 0}},     {3600, {40, 10}, {0, 0}}, {900, {10, 40}, {39, 0}},
        {1800, {40, 10}, {39, 9}}, {2700, {10, 40}, {0, 9}}, {5400, {40, 10}, {39, 9}},
        {-900, {10, 40}, {0, 9}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Angle);
        std::unique_ptr<TDynBitPicture> turned(picture.CopyRotated(c.Angle));
        ASSERT_TRUE(turned);
        const QImage result = turned->Graphic().Image();
        EXPECT_EQ(result.size(), c.Size);
        EXPECT_EQ(result.pixel(0, 0), image.pixel(c.From));
        EXPECT_EQ(turned->Width(), c.Size.width() == 40 ? 40000 : 10000);
        EXPECT_EQ(turned->Height(), c.Size.width() == 40 ? 10000 : 40000);
        EXPECT_EQ(turned->Graphic().Kind(), TPictureKind::Bitmap);
    }
    // Only quarter turns are supported; 45 degrees gives no picture at all.
    EXPECT_EQ(picture.CopyRotated(450), nullptr);
}

TEST(ExtObj, LinkedPictureEntry)
{
    TPictureFiles files;
    TOleAnswers answers;
    TDynBitPicture picture({}, files.File("a.bmp"), {}, true, true);
    const std::unique_ptr<TLinkedObject> entry = picture.CreateLinkEntry();
    ASSERT_TRUE(entry);
    quint32 options = 0;
    EXPECT_EQ(entry->GetLinkUpdateOptions(options), S_OK);
    EXPECT_EQ(options, OLEUPDATE_ALWAYS);
    TLinkSource source;
    EXPECT_EQ(entry->GetLinkSource(source), S_OK);
    EXPECT_EQ(source.DisplayName, files.File("a.bmp"));
    EXPECT_EQ(source.FullLinkType, "Bitmap graphic");
    EXPECT_TRUE(source.SourceAvailable);
    // Validated sources must be loadable files that exist; the unvalidated one is taken.
    int eaten = 0;
    // This file exists but PNG is not a loadable kind, while the next name has a loadable
    // extension and no file. Each must fail by itself and leave the picture's file name untouched.
    EXPECT_EQ(entry->SetLinkSource(files.File("a.png"), 0, eaten, true), E_FAIL);
    EXPECT_EQ(entry->SetLinkSource(files.File("none.bmp"), 0, eaten, true), E_FAIL);
    EXPECT_EQ(picture.Filename(), files.File("a.bmp"));
    EXPECT_EQ(entry->SetLinkSource(files.File("a.emf"), 0, eaten, true), S_OK);
    EXPECT_EQ(picture.Filename(), files.File("a.emf"));
    // Setting the source changes only the file name; the new image arrives with the update, which
    // also asks for one repaint.
    EXPECT_EQ(entry->UpdateLink(true, false), S_OK);
    EXPECT_TRUE(picture.Graphic().IsEnhanced());
    EXPECT_EQ(answers.Repaints, 1);
    // A failed update empties the picture and says why.
    EXPECT_EQ(entry->SetLinkSource(files.File("gone.bmp"), 0, eaten, false), S_OK);
    EXPECT_EQ(entry->UpdateLink(true, false), E_FAIL);
    EXPECT_FALSE(picture.ValidPicture());
    EXPECT_EQ(answers.Errors.size(), 1);
    // A link can be cut only while the picture holds an image to embed. After the source is
    // restored and updated the same call succeeds, and the picture then has no link entry any
    // more.
    EXPECT_EQ(entry->CancelLink(), E_FAIL);
    EXPECT_EQ(entry->SetLinkSource(files.File("a.bmp"), 0, eaten, true), S_OK);
    EXPECT_EQ(entry->UpdateLink(false, false), S_OK);
    EXPECT_EQ(entry->CancelLink(), S_OK);
    EXPECT_TRUE(picture.EmbeddedPicture());
    EXPECT_FALSE(picture.CreateLinkEntry());
}

TEST(ExtObj, DocumentLinks)
{
    TPictureFiles files;
    TOleAnswers answers;
    TDocument doc;
    doc.Document->InsertPicture(new TDynBitPicture({}, files.File("a.bmp"), {}, true, true));
    doc.Pages.push_back(std::make_unique<TExtObjs>());
    doc.Pages.push_back(std::make_unique<TExtObjs>());
    // Embedded, so it gets no link number. The linked pictures are numbered from 1, the document's
    // own list first and then the pages: a.bmp is 1, a.emf is 2 and a.wmf is 3.
    doc.Pages[0]->InsertPicture(Embedded(files.File("a.png")).release());
    doc.Pages[1]->InsertPicture(new TDynBitPicture({}, files.File("a.emf"), {}, true, true));
    doc.Pages[1]->InsertPicture(new TDynBitPicture({}, files.File("a.wmf"), {}, true, true));
    EXPECT_TRUE(HasLinkedObjects(&doc));
    EXPECT_FALSE(HasLinkedObjects(nullptr));

    const auto links = ExtObjManager()->CreateListOfLinkedObjects(&doc);
    TOleUILinksInfo info(*links);
    std::vector<quint32> walked;
    // Zero both starts the walk and ends it, which is why no link may have that number.
    for (quint32 link = info.GetNextLink(0); link != 0; link = info.GetNextLink(link))
        walked.push_back(link);
    EXPECT_EQ(walked, (std::vector<quint32>{1, 2, 3}));
    quint32 options = 0;
    EXPECT_EQ(info.GetLinkUpdateOptions(4, options), E_FAIL);
    TLinkSource source;
    EXPECT_EQ(info.GetLinkSource(2, source), S_OK);
    EXPECT_EQ(source.DisplayName, files.File("a.emf"));

    // Asked once; "no" updates nothing.
    answers.Answer = false;
    bool updated = true;
    // The file on disk is now 10 pixels wide while the loaded picture still has 200, so the width
    // tells whether an update took place.
    files.Dir.Write("a.bmp", Encoded(TestImage(10, 10), "bmp"));
    UpdateAutomaticLinks(&doc, updated);
    EXPECT_FALSE(updated);
    EXPECT_EQ(answers.Questions.size(), 1);
    auto* first = static_cast<TDynBitPicture*>(doc.Document->Items(0));
    EXPECT_EQ(first->Graphic().Width(), 200);
    answers.Answer = true;
    UpdateAutomaticLinks(&doc, updated);
    EXPECT_TRUE(updated);
    EXPECT_EQ(answers.Questions.size(), 2);
    EXPECT_EQ(first->Graphic().Width(), 10);
    EXPECT_TRUE(ShowLinksDialog(&doc, "Links"));
}

TEST(ExtObj, ReadObj2MakesPictures)
{
    TPictureFiles files;
    mrltest::TempDir dir;
    TExtFiler filer(dir.File("s.kvs"));
    const auto picture = Embedded(files.File("a.jpg"));
    // Has to come before WriteObj, as the storage name IMG0 used for reading is derived from this
    // ID.
    picture->SetObjectID(0);
    filer.WriteObj(*picture, true);
    const std::unique_ptr<IExtObjContent> read = filer.ReadObj2("IMG0", TExtObjType::otPicture);
    auto* back = dynamic_cast<TDynBitPicture*>(read.get());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->ValidPicture());
    // The picture is read from a storage and has no file of its own, so it carries its storage
    // name.
    EXPECT_EQ(back->Filename(), "IMG0");
    EXPECT_EQ(StreamBytes(*back), StreamBytes(*picture));
}

TEST(ExtObj, Drawing)
{
    TTestSettings settings;
    TPictureFiles files;
    // 100000 units on 200 pixels make 500 units per pixel.
    TDrawFixture fixture(200, 200, {100000, 100000});
    fixture.DC->SetBackColor(0xFFFFFF);
    // A missing file: the frame with its name.
    TDynBitPicture missing({10000, 10000, 0}, QStringLiteral("gone.png"), {}, true, true);
    missing.Draw(fixture.DC.get());
    EXPECT_GT(InkCount(fixture.Bitmap.Image()), 100);
    // A picture covers its rectangle; printing draws it through a bitmap alike.
    for (const bool printing : {false, true}) {
        SCOPED_TRACE(printing);
        TDrawFixture target(200, 200, {100000, 100000});
        target.DC->SetBackColor(0xFFFFFF);
        target.DC->SetPrinting(printing);
        TDynBitPicture picture({0, 0, 0}, files.File("a.bmp"), {}, true, true);
        picture.SetWidth(100000);
        picture.SetHeight(100000);
        picture.Draw(target.DC.get());
        const QImage& image = target.Bitmap.Image();
        // The picture is stretched over all 200 x 200 = 40000 pixels, so far more than half must
        // be inked. The sample at x = 190 checks that the image reaches the right edge, with some
        // tolerance for scaling.
        EXPECT_GT(InkCount(image), 30000);
        EXPECT_NEAR(qRed(image.pixel(190, 100)), 240, 20);
    }
    // A damaged or hostile image draws the red error picture.
    QByteArray huge = Encoded(TestImage(4, 4), "png");
    // In a PNG the width follows the 8 byte signature and the length and type of the first chunk,
    // so it is at offset 16 and the height at 20, both big-endian. A 4 x 4 image now claims 100000
    // x 100000 pixels.
    qToBigEndian<quint32>(100000, huge.data() + 16);
    qToBigEndian<quint32>(100000, huge.data() + 20);
    for (const QByteArray& bytes : {huge, QByteArray("\x89PNG\r\n\x1A\n broken", 16)}) {
        TDrawFixture damaged(200, 200, {100000, 100000});
        TDynBitPicture broken({0, 0, 0}, {}, {}, false, false);
        broken.SetGraphic(TGraphic::FromBytes(bytes));
        // Set by hand so that Draw goes on to the image itself instead of stopping at a picture
        // not marked as valid.
        broken.SetValidPicture(true);
        broken.SetWidth(100000);
        broken.SetHeight(100000);
        broken.Draw(damaged.DC.get());
        EXPECT_EQ(damaged.Bitmap.Image().pixel(100, 10), qRgb(255, 0, 0));
    }
}

} // namespace
