// Pictures inserted from files, placed, moved, deleted and saved; objects from the clipboard.

#include "HandlerTestWindow.h"

#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindowFileServices.h"
#include "handlers/PictureHandler.h"
#include "symbols/DynBitPicture.h"
#include "symbols/OleObj.h"
#include "tests/testmain/TestSupport.h"

#include <QProcess>

namespace {

using namespace handlertest;
using mrltest::TempDir;
using mrltest::WaitLimitMs;

// The tests send command functions to the picture tool and read the outcome from the window's
// mode, the following picture, the page and the undo steps. Host stands in for the dialogs and the
// clipboard: a test fills its fields before the command that uses them, and messages collect in
// Asked. A picture first follows the cursor in M_Picture, and a later cf_Point puts it on the
// page.
class PictureTest : public HandlerTest {
protected:
    // A window that has been drawn once, so its view knows its scale.
    PictureTest() { W->RepaintFormAndCursor(); }
    // The defaults suit commands sent without a place, such as cf_Delete; a point or a right
    // button is given only where the test depends on it.
    void Picture(TCommFunc AFunc, const T3DLongPoint& APoint = {}, TMouseButton B = mbLeft)
    {
        CallCommandHandler(hk_Picture, *W, APoint, AFunc, B);
    }
    // Inserts the file at APoint; the placed picture.
    TExtObj* Insert(const String& AFile, bool ALinked, const T3DLongPoint& APoint)
    {
        // Both fields must be set before cf_DrawPicture, which gets no file argument and takes its
        // choice from Host.
        Host.PictureFile = AFile;
        Host.Linked = ALinked;
        Picture(cf_DrawPicture);
        // Without a following picture the click below would be a selecting click, so a failed load
        // ends here with null.
        if (W->CommandMode() != M_Picture || !W->CurrentPicture())
            return nullptr;
        // Kept from before the click, so that the result tells whether this very object reached
        // the page.
        TExtObj* Object = W->CurrentPicture();
        Picture(cf_Point, APoint);
        return Page().PictureFound(Object) ? Object : nullptr;
    }
    // A point inside the object.
    static T3DLongPoint Inside(const TExtObj* AObject)
    {
        // Position is treated as the low corner: an object at (40000, 40000), 6000 wide and 3000
        // high, gives (43000, 41500).
        return {AObject->Position().X + AObject->Width() / 2,
                AObject->Position().Y + AObject->Height() / 2, 0};
    }
    // Holds the source pictures as well as the saved project, so linked files are still there when
    // a project is loaded again.
    TempDir Dir;
};

// A PNG and a JPEG from PIL and an SVG, in ADir.
bool MakePictures(const TempDir& ADir)
{
    // With -c the script's own arguments start at sys.argv[1], so the two paths arrive as 1 and 2;
    // PIL picks the format from each file's extension.
    QProcess P;
    P.start(QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral("-c"),
                        QStringLiteral("import sys\nfrom PIL import Image\n"
                                       "im = Image.new('RGB', (64, 32), (200, 40, 40))\n"
                                       "im.save(sys.argv[1]); im.save(sys.argv[2], quality=90)\n"),
                        ADir.File("red.png"), ADir.File("red.jpg")});
    // A missing interpreter, a timeout and a failed PIL import, which exits with a non-zero code,
    // all end here, and the callers skip their test instead of failing.
    if (!P.waitForFinished(WaitLimitMs) || P.exitCode() != 0)
        return false;
    ADir.Write("blue.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                           "<rect width='40' height='20' fill='blue'/></svg>");
    return true;
}

// Places each format embedded and linked, saves, loads into a second drawing and compares picture
// by picture, so what is compared at the end has gone through the file.
TEST_F(PictureTest, PicturesLinkedAndEmbeddedSurviveASaveWithTheirBytes)
{
    if (!MakePictures(Dir))
        GTEST_SKIP() << "python3-pil is missing";
    struct TCase {
        const char* File;
        bool Linked;
    };
    // The order matters: the reloaded pictures are matched to these rows by index.
    const TCase Cases[] = {{"red.png", false}, {"red.png", true},   {"red.jpg", false},
                           {"red.jpg", true},  {"blue.svg", false}, {"blue.svg", true}};
    std::vector<QByteArray> Bytes;
    // The pictures go in a row at X 20000, 80000 and so on up to 320000, all at Y 50000.
    Integer X = 20000;
    for (const TCase& C : Cases) {
        // The cast turns a failed insert and a picture of another class alike into null, so the
        // assertion below stops on both.
        auto* Placed =
            dynamic_cast<TDynBitPicture*>(Insert(Dir.File(C.File), C.Linked, {X, 50000, 0}));
        ASSERT_NE(Placed, nullptr) << C.File;
        EXPECT_EQ(Placed->EmbeddedPicture(), !C.Linked) << C.File;
        EXPECT_EQ(Placed->Position().X, X) << C.File;
        Bytes.push_back(Placed->Graphic().Bytes());
        // Two empty arrays would compare equal after the reload, so the bytes must be shown to
        // exist first.
        EXPECT_FALSE(Bytes.back().isEmpty()) << C.File;
        X += 60000;
    }
    // One step for each placement; loading a picture to the cursor adds none.
    EXPECT_EQ(Steps(), 6);
    String Name = Dir.File("pictures.pro");
    ASSERT_TRUE(ProjectFileServices().Save(Name, *W->Drawing(), W->CurPage(), true));
    TDrawing Reloaded(nullptr, nullptr, nullptr, nullptr, true, nullptr);
    TDocPage* Current = nullptr;
    ASSERT_TRUE(ProjectFileServices().Load(Name, Reloaded, Current, nullptr));
    TExtObjs* Again = Reloaded.Pages()->Page(0)->Pictures();
    ASSERT_NE(Again, nullptr);
    // Checked before the loop, which reads six items by index.
    ASSERT_EQ(Again->Count(), 6);
    for (int I = 0; I < 6; ++I) {
        auto* P = dynamic_cast<TDynBitPicture*>(Again->Items(I));
        ASSERT_NE(P, nullptr) << Cases[I].File;
        EXPECT_EQ(P->EmbeddedPicture(), !Cases[I].Linked) << Cases[I].File;
        EXPECT_EQ(P->Graphic().Bytes(), Bytes[I]) << Cases[I].File;
    }
}

// Covers a file that exists but holds no picture, a file that does not exist, and an empty choice.
TEST_F(PictureTest, AFileThatCannotBeReadIsToldAndNothingFollows)
{
    Dir.Write("broken.png", "not a picture");
    for (const char* File : {"broken.png", "missing.png"}) {
        // Cleared for each file, so that a size of 1 means one message for this file and Asked[0]
        // is that message.
        Asked.clear();
        Host.PictureFile = Dir.File(File);
        Picture(cf_DrawPicture);
        EXPECT_EQ(W->CurrentPicture(), nullptr) << File;
        EXPECT_EQ(W->CommandMode(), M_Normal) << File;
        ASSERT_EQ(Asked.size(), 1) << File;
        EXPECT_TRUE(Asked[0].contains(File)) << Asked[0].toStdString();
    }
    // An empty name plays the cancelled file choice: no picture may follow the cursor after it.
    Host.PictureFile.clear();
    Picture(cf_DrawPicture);
    EXPECT_EQ(W->CurrentPicture(), nullptr) << "cancelled";
}

TEST_F(PictureTest, UndoTakesBackThePlacingAndTheDelete)
{
    if (!MakePictures(Dir))
        GTEST_SKIP() << "python3-pil is missing";
    TExtObj* Placed = Insert(Dir.File("red.png"), false, {40000, 40000, 0});
    ASSERT_NE(Placed, nullptr);
    // The title carries the file name without folder or extension, in quotes: red.png gives "red".
    EXPECT_EQ(W->MainUndoList()->StepTitle(0),
              TMainUndoList::MakeTitle(1271, 0, QStringLiteral("\"red\"")));
    WindowUndo(*W, 1);
    // After this undo the old pointer is only looked up on the page; the test goes on with a newly
    // inserted picture.
    EXPECT_FALSE(Page().PictureFound(Placed));
    Placed = Insert(Dir.File("red.png"), false, {40000, 40000, 0});
    ASSERT_NE(Placed, nullptr);
    T3DLongPoint At = Placed->Position();
    // With no picture following the cursor, the same cf_Point that places in Insert selects what
    // lies under it, which the delete then works on.
    Picture(cf_Point, Inside(Placed));
    ASSERT_EQ(Sel().CurPicture, Placed);
    Picture(cf_Delete);
    EXPECT_FALSE(Page().PictureFound(Placed));
    WindowUndo(*W, 1);
    // The undo has to bring back the same object, not a copy, because the old pointer is looked up
    // and read again.
    ASSERT_TRUE(Page().PictureFound(Placed));
    EXPECT_EQ(Placed->Position().X, At.X);
    EXPECT_EQ(Placed->Position().Y, At.Y);
}

// A second picture follows the cursor throughout, so each click could place it; the page count at
// the end shows that neither did.
TEST_F(PictureTest, WithAnObjectFollowingAnAltClickSearchesAndARightClickWaits)
{
    if (!MakePictures(Dir))
        GTEST_SKIP() << "python3-pil is missing";
    TExtObj* First = Insert(Dir.File("red.png"), false, {40000, 40000, 0});
    ASSERT_NE(First, nullptr);
    Host.PictureFile = Dir.File("red.jpg");
    Picture(cf_DrawPicture);
    ASSERT_NE(W->CurrentPicture(), nullptr);
    Picture(cf_Point, {100000, 100000, 0}, mbRight);
    EXPECT_NE(W->CurrentPicture(), nullptr) << "a right click does not place";
    EXPECT_EQ(W->CommandMode(), M_Picture);
    // Alt held at the mouse-down: the click searches.
    W->FormMouseDown(mbLeft, Qt::AltModifier, -100, -100);
    // Set again so that the click below meets picture mode whatever the mouse-down did to it.
    W->SetCommandMode(M_Picture);
    Picture(cf_Point, Inside(First));
    EXPECT_EQ(Sel().CurPicture, First);
    EXPECT_NE(W->CurrentPicture(), nullptr) << "nothing was placed";
    EXPECT_EQ(Page().Pictures()->Count(), 1);
}

// Goes through select, move, select, copy, place and double click on one picture, counting the
// undo steps at the end.
TEST_F(PictureTest, MovingCopyingAndTheDoubleClick)
{
    if (!MakePictures(Dir))
        GTEST_SKIP() << "python3-pil is missing";
    TExtObj* Placed = Insert(Dir.File("red.png"), false, {40000, 40000, 0});
    ASSERT_NE(Placed, nullptr);
    // The double click sets the edit status also without a picture.
    Picture(cf_DblClk);
    EXPECT_EQ(Host.LastEditStatus, 7u);
    Picture(cf_Point, Inside(Placed));
    ASSERT_EQ(Sel().CurPicture, Placed);
    // cf_Move serves twice: the first call starts the move of the selected picture, a later one
    // with the left button drops it.
    Picture(cf_Move);
    ASSERT_EQ(W->CommandMode(), M_Move);
    Picture(cf_Move, {100000, 60000, 0}, mbRight);
    EXPECT_EQ(W->CommandMode(), M_Move) << "a right click does not finish";
    Picture(cf_Move, {100000, 60000, 0});
    EXPECT_EQ(W->CommandMode(), M_Normal);
    // The picture's position lands on the click point itself, although it was picked up at its
    // middle.
    EXPECT_EQ(Placed->Position().X, 100000);
    // Inside is worked out anew here, since the picture now lies elsewhere.
    Picture(cf_Point, Inside(Placed));
    Picture(cf_Copy);
    ASSERT_NE(W->CurrentPicture(), nullptr);
    EXPECT_EQ(W->CommandMode(), M_Picture);
    // A copy goes to the clipboard and also follows the cursor, ready to be placed.
    ASSERT_NE(dynamic_cast<TExtObj*>(Host.Paste.get()), nullptr);
    Picture(cf_Point, {200000, 60000, 0});
    EXPECT_EQ(Page().Pictures()->Count(), 2);
    // The copy comes after the original in the page's list, so it is item 1.
    Picture(cf_Point, Inside(Page().Pictures()->Items(1)));
    Picture(cf_DblClk);
    EXPECT_TRUE(Sel().HiLiPicture);
    ASSERT_NE(W->PicturePanel(), nullptr);
    EXPECT_EQ(Host.LastEditStatus, 7u);
    // The insert, the move and the placed copy; selecting, double clicks and the refused right
    // click add no step.
    EXPECT_EQ(Steps(), 3);
}

// A name already set is kept; without one an empty OLE object gets a fixed word and a bitmap its
// type string.
TEST_F(PictureTest, ANewObjectIsNamedByItsKindAndAnEmptyOneOleObject)
{
    TOleObj Empty(T3DLongPoint{});
    NameInsertedObject(Empty);
    EXPECT_EQ(Empty.Filename(), "OLEobject");
    TOleObj Named(T3DLongPoint{});
    Named.SetFilename("plan.pdf");
    NameInsertedObject(Named);
    EXPECT_EQ(Named.Filename(), "plan.pdf");
    TDynBitPicture Bitmap({}, String(), String(), false, false);
    NameInsertedObject(Bitmap);
    EXPECT_EQ(Bitmap.Filename(), Bitmap.GetTypeString());
    // A pasted object is placed as one step under the object word.
    Host.Paste.reset(new TOleObj(T3DLongPoint{}));
    // The object comes from Host.Paste and then follows the cursor like a picture from a file, so
    // the next cf_Point places it.
    Picture(cf_Paste);
    ASSERT_NE(W->CurrentPicture(), nullptr);
    Picture(cf_Point, {50000, 50000, 0});
    ASSERT_EQ(Page().Pictures()->Count(), 1);
    EXPECT_TRUE(W->MainUndoList()->StepTitle(0).startsWith(GetLanguageTextNoHotkey(1718)));
}

} // namespace
