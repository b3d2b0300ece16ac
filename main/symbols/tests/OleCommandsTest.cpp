/*
 * Checks what a user can do with an embedded object: its menu, taking out its content, opening
 * that content, inserting from a file and pasting from the clipboard. The objects are built in
 * memory from a class name and optional streams, and the class decides which stream holds the
 * content. Dialogs, questions and the opening of documents run through a replaceable interface,
 * which a helper fills with prepared answers and restores at the end of each test that uses it.
 */
#include "symbols/OleCommands.h"
#include "symbols/DynBitPicture.h"

#include "files/tests/OleTestSupport.h"
#include "main/model/tests/ModelTestSupport.h"
#include "platform/graphics/tests/PictureTestSupport.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

using namespace modeltest;

namespace {

// The streams in AExtra land in the object's storage, so they decide what ExtractOleContent can
// find for the class AProgID.
std::unique_ptr<TOleObj> ObjectOf(const QString& AProgID, std::vector<TCompoundElement> AExtra = {})
{
    auto obj = std::make_unique<TOleObj>(T3DLongPoint{});
    obj->SetStorage(
        mrltest::OleObjectStorage(AProgID + " Object", AProgID, {}, {}, std::move(AExtra)));
    obj->SetValidPicture(true);
    return obj;
}

std::vector<TCompoundElement> Streams(const QString& AName, const QByteArray& AData)
{
    std::vector<TCompoundElement> streams;
    streams.push_back(mrltest::Stream(AName, AData));
    return streams;
}

// The callbacks read the answer fields when they are called, so a test may change Yes or Choose
// between two steps. They hold the address of this object, which therefore must not be copied or
// moved.
struct TAnswers {
    // Old is saved in the initialiser, before the new interface takes its place; the destructor
    // depends on it.
    TAnswers() : Old(OleUserInterface())
    {
        TOleUserInterface ui;
        ui.ErrorBox = [this](const String& AText) { Errors << AText; };
        ui.Question = [this](const String&, const String&) { return Yes; };
        ui.OpenDocument = [this](const String& AFile) {
            Opened << AFile;
            return true;
        };
        ui.InsertObject = [this](TInsertObjectChoice& AChoice) {
            AChoice.FileName = InsertFile;
            // Asks for a link, which is why the inserted picture is expected not to be embedded.
            AChoice.Link = true;
            return true;
        };
        ui.PasteSpecial = [this](TPasteSpecialChoice& AChoice) {
            Offered = AChoice.Entries;
            // An entry that was not offered gives -1, no selection.
            AChoice.Selected = int(AChoice.Entries.indexOf(Choose));
            return true;
        };
        SetOleUserInterface(ui);
    }
    ~TAnswers() { SetOleUserInterface(Old); }
    TOleUserInterface Old;
    QStringList Errors, Opened, Offered;
    bool Yes = true;
    QString InsertFile, Choose;
};

TEST(OleCommands, MenuOfVerbs)
{
    const auto word = ObjectOf("Word.Document.12");
    String caption;
    const auto items = OleObjectMenu(*word, "Object", "Properties...", caption);
    // The first "Object" belongs to the class name in the storage, the second is the word passed
    // in.
    EXPECT_EQ(caption, "Word.Document.12 Object Object");
    // Three verbs, a separator and the properties entry: 3 + 1 + 1 = 5.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].Name, "PopupSub0");
    EXPECT_EQ(items[2].Name, "PopupSub2");
    EXPECT_EQ(items[3].Caption, "-");
    EXPECT_EQ(items[4].Name, "PropertiesObject");
    EXPECT_EQ(items[4].Caption, "Properties...");
    // Without a storage there is no class and no verb, so there is not even a properties entry.
    TOleObj empty({});
    EXPECT_TRUE(OleObjectMenu(empty, "Object", "Properties...", caption).empty());
}

TEST(OleCommands, ContentByClass)
{
    // The stored path of a package is reduced to its last part: "C:\tmp\..\report.txt" gives
    // report.txt, and "..\.." leaves no usable name, so package.bin takes over. Word and Acrobat
    // content comes from a stream of its own, while the old Excel class has none and yields the
    // whole storage as object.xls.
    struct TCase {
        const char* ProgID;
        std::vector<TCompoundElement> Extra;
        QString Name;
        QByteArray Data; // empty: the storage itself
    } cases[] = {
        {"Package",
         Streams("\x01Ole10Native",
                 mrltest::Ole10NativeStream("x", "C:\\tmp\\..\\report.txt", "t")),
         "report.txt", "t"},
        {"Package", Streams("\x01Ole10Native", mrltest::Ole10NativeStream("x", "..\\..", "u")),
         "package.bin", "u"},
        {"Word.Document.12", Streams("Package", "PK-docx"), "object.docx", "PK-docx"},
        {"Excel.Sheet.8", {}, "object.xls", {}},
        {"AcroExch.Document.DC", Streams("CONTENTS", "%PDF-1.4"), "object.pdf", "%PDF-1.4"},
    };
    // Not const, because the streams are moved out of the row.
    for (TCase& c : cases) {
        SCOPED_TRACE(c.ProgID);
        const auto obj = ObjectOf(c.ProgID, std::move(c.Extra));
        const auto content = ExtractOleContent(*obj->OleContainer());
        ASSERT_TRUE(content);
        EXPECT_EQ(content->FileName, c.Name);
        EXPECT_EQ(content->Data, c.Data.isEmpty() ? obj->OleContainer()->Storage() : c.Data);
    }
    EXPECT_FALSE(ExtractOleContent(*ObjectOf("Unknown.Thing")->OleContainer()));
}

TEST(OleCommands, VerbOpensACopy)
{
    TAnswers answers;
    const auto package = ObjectOf(
        "Package", Streams("\x01Ole10Native",
                           mrltest::Ole10NativeStream("r", "C:\\a\\report.txt", "content")));
    // Refusing the question ends the command before anything is opened.
    answers.Yes = false;
    EXPECT_FALSE(DoOleVerb(*package, 0));
    EXPECT_TRUE(answers.Opened.isEmpty());
    answers.Yes = true;
    EXPECT_TRUE(DoOleVerb(*package, 1));
    ASSERT_EQ(answers.Opened.size(), 1);
    // Only the file name is taken from the stored path; the folder C:\a is not used.
    EXPECT_TRUE(answers.Opened[0].endsWith("/report.txt"));
    QFile file(answers.Opened[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "content");
    // The copy holds the user's document, so other accounts on the machine may neither read nor
    // write it.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther), 0);
    // Verb 2 does not open the package, and an unknown class has no content to open. The two
    // failures together bring up one error box.
    EXPECT_FALSE(DoOleVerb(*package, 2));
    EXPECT_FALSE(DoOleVerb(*ObjectOf("Unknown.Thing"), 0));
    EXPECT_EQ(answers.Errors.size(), 1);
}

TEST(OleCommands, InsertObjectTakesPicturesOnly)
{
    TTestSettings settings;
    TDrawFixture fixture(100, 100, {100000, 100000});
    TAnswers answers;
    mrltest::TempDir dir;
    dir.Write("logo.png", mrltest::Encoded(mrltest::TestImage(20, 10), "png"));
    dir.Write("notes.txt", "text");
    answers.InsertFile = dir.File("logo.png");
    std::unique_ptr<TDynBitPicture> picture(
        InsertObjectFromFile(fixture.DC.get(), {}, 1000000, 1000000));
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->EmbeddedPicture());
    EXPECT_TRUE(picture->ValidPicture());
    // The file exists but is no picture: the result is null and the user gets a message.
    answers.InsertFile = dir.File("notes.txt");
    EXPECT_FALSE(InsertObjectFromFile(fixture.DC.get(), {}, 1000000, 1000000));
    EXPECT_EQ(answers.Errors.size(), 1);
    // A lock file beside the picture marks it as in use, so the same logo.png that loaded before
    // is now refused.
    dir.Write(".~lock.logo.png#", "x");
    answers.InsertFile = dir.File("logo.png");
    EXPECT_FALSE(InsertObjectFromFile(fixture.DC.get(), {}, 1000000, 1000000));
    ASSERT_EQ(answers.Errors.size(), 2);
    EXPECT_FALSE(answers.Errors[1].contains("&&"));
}

TEST(OleCommands, PasteSpecialOrderAndPictures)
{
    TTestSettings settings;
    TDrawFixture fixture(100, 100, {100000, 100000});
    TAnswers answers;
    const auto source = ObjectOf("Word.Document.8");
    // The clipboard takes ownership in setMimeData, so the test does not delete it.
    auto* mime = new QMimeData;
    // The formats are added in another order than the entries are expected in: the order of the
    // menu is fixed and not that of the source. Plain text is no entry at all.
    mime->setData("image/png", mrltest::Encoded(mrltest::TestImage(20, 10), "png"));
    mime->setData("text/plain", "x");
    mime->setData("image/x-emf", mrltest::SampleEmf());
    TMemoryStream stream;
    source->SaveToStream(&stream);
    mime->setData(OleObjectMimeType,
                  QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.Size())));
    QGuiApplication::clipboard()->setMimeData(mime);
    EXPECT_EQ(PasteSpecialEntries(QGuiApplication::clipboard()->mimeData()),
              (QStringList{"Embedded Object", "Link Source", "Bitmap", "Enhanced metafile"}));

    answers.Choose = "Enhanced metafile";
    std::unique_ptr<TExtObj> picture(PasteSpecial(fixture.DC.get(), {}, 1000000, 1000000));
    ASSERT_TRUE(dynamic_cast<TDynBitPicture*>(picture.get()));
    // Pasted pictures are stored in the drawing, in contrast to the linked file in the insert
    // test.
    EXPECT_TRUE(picture->EmbeddedPicture());
    answers.Choose = "Embedded Object";
    std::unique_ptr<TExtObj> ole(PasteSpecial(fixture.DC.get(), {}, 1000000, 1000000));
    auto* pasted = dynamic_cast<TOleObj*>(ole.get());
    ASSERT_TRUE(pasted);
    // The storage has to come through the clipboard byte for byte.
    EXPECT_EQ(pasted->OleStorage(), source->OleStorage());
    // Without an object of ours there are no object entries.
    auto* pictureOnly = new QMimeData;
    // A bitmap in this format appears under another entry name than the PNG above.
    pictureOnly->setData("image/bmp", mrltest::Encoded(mrltest::TestImage(4, 4), "bmp"));
    QGuiApplication::clipboard()->setMimeData(pictureOnly);
    EXPECT_EQ(PasteSpecialEntries(QGuiApplication::clipboard()->mimeData()),
              QStringList{"Device Independent Bitmap"});
}

} // namespace
