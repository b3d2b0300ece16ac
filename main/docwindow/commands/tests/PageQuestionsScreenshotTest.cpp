/*
 * Drives real dialogs and saves pictures of them, so the tests run only when MRL_SCREENSHOT_DIR
 * names a target folder. The fixture builds a window with three pages and a host that plays the
 * page clipboard. A modal box blocks the command that opened it, so a timer must be armed before
 * the command; it grabs and closes the box from within the box's own event loop. The open dialog
 * is shown without blocking, so the second test drives it directly and needs no timer.
 */
#include "docwindow/commands/PageCommands.h"

#include "cadfile/ProjectFileIo.h"
#include "cadfile/RegisterCadFile.h"
#include "cadfile/SelectAreaFiles.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/commands/OpenProDialog.h"
#include "foundation/ProgramState.h"
#include "main/docwindow/tests/DocWindowTestHost.h"
#include "main/editing/tests/UndoTestPages.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/model/tests/ModelTestSupport.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"
#include "uikit/MessageDialog.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The paste question of several pages as the user sees it: the real box, saved as
// docwindow_<name>.png into MRL_SCREENSHOT_DIR (run under Xvfb with the X platform) and
// cancelled.
class PageQuestionsScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
        // A skip here leaves SetUp before anything is installed, yet TearDown still runs;
        // resetting the empty Window then does nothing.
        if (Folder.isEmpty())
            GTEST_SKIP() << "screenshots only with MRL_SCREENSHOT_DIR";
        modeltest::StrokeFont();
        InstallDialogPresenter();
        SetDocWindowHost(&Host);
        Window = std::make_unique<TDocWindow>();
        TDrawing& D = *Window->Drawing();
        D.Pages()->Page(0)->SetPageNumber(QStringLiteral("1"));
        for (const char* N : {"2", "3"})
            D.AddPage(doctest::NewPage(QString::fromLatin1(N)));
    }
    void TearDown() override
    {
        // The window is destroyed while Host is still registered, so it never outlives the host it
        // was created with.
        Window.reset();
        SetDocWindowHost(nullptr);
        SetDialogPresenter({});
    }
    // The next box that opens is saved under AName and cancelled.
    void ShootNextBox(const char* AName)
    {
        Timer = std::make_unique<QTimer>();
        Timer->setInterval(50);
        // AName is captured as a bare pointer and read only when the box appears, so callers must
        // pass a string that lives that long, such as a literal.
        QObject::connect(Timer.get(), &QTimer::timeout, [this, AName] {
            QWidget* Box = QApplication::activeModalWidget();
            // Until a modal box is visible the handler just returns and the next tick, 50 ms
            // later, looks again.
            if (!Box || !Box->isVisible())
                return;
            // Stopped before processEvents, which could otherwise deliver another timeout and
            // enter this handler a second time.
            Timer->stop();
            QApplication::processEvents();
            Shot = Box->grab();
            Shot.save(Folder + QStringLiteral("/docwindow_") + QString::fromLatin1(AName) +
                      QStringLiteral(".png"));
            // Closing without choosing a button counts as cancelling and lets the blocked command
            // return.
            Box->close();
        });
        Timer->start();
    }
    class THost : public doctest::TSpyHost {
    public:
        void SetPastePages(TDocWindow& ASource, const std::vector<const TDocPage*>& APages, bool,
                           bool) override
        {
            // Copies are stored, so the clipboard does not depend on the source pages staying in
            // the drawing.
            for (const TDocPage* P : APages)
                Pages.emplace_back(P->Copy());
            Source = &ASource;
        }
        // The view carries plain pointers into Pages, so it is valid only as long as this host
        // keeps those copies.
        TPastePagesView PastePages() const override
        {
            TPastePagesView V;
            for (const auto& P : Pages)
                V.Pages.push_back(P.get());
            V.Source = Source;
            return V;
        }
        std::vector<std::unique_ptr<TDocPage>> Pages;
        TDocWindow* Source = nullptr;
    };
    QString Folder;
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    THost Host;
    std::unique_ptr<TDocWindow> Window;
    QPixmap Shot;
    std::unique_ptr<QTimer> Timer;
};

TEST_F(PageQuestionsScreenshotTest, TheTwoPagePasteQuestion)
{
    TDocPages& Pages = *Window->Drawing()->Pages();
    // The source is the same window that is pasted into, and the two flags are ignored by this
    // host.
    Host.SetPastePages(*Window, {Pages.Page(0), Pages.Page(1)}, false, false);
    ShootNextBox("paste_two_pages_question");
    EXPECT_FALSE(PagePaste(*Window, 2));
    // A null picture would mean that no box ever opened, so this separates a cancelled question
    // from a paste that failed without asking.
    EXPECT_FALSE(Shot.isNull());
    // The three pages of SetUp and no more: the cancelled paste added nothing.
    EXPECT_EQ(Pages.Count(), 3);
}

TEST_F(PageQuestionsScreenshotTest, TheOpenDialogShowsTheFilesPageAndItsTitleList)
{
    SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
    FreeProgramCadFile();
    // One page of the sample as a file of its own.
    std::unique_ptr<TDrawing> Sample = NewTemporaryProject();
    TDocPage* Cur = Sample->Pages()->Page(0);
    ASSERT_TRUE(LoadProjectFile(qEnvironmentVariable("MRL_SOURCE_DIR") +
                                    QStringLiteral("/data/Samples/MotorStarter.PRO"),
                                *Sample, Cur));
    // Removes index 2 until two pages are left, then index 0, so the sample's second page
    // survives. With four pages: the third goes, then the fourth, then the first.
    while (Sample->Pages()->Count() > 1)
        Sample->RemovePage(Sample->Pages()->Page(Sample->Pages()->Count() == 2 ? 0 : 2), true);
    mrltest::TempDir Dir;
    String One = Dir.File(QStringLiteral("MainCircuit.PRO"));
    ASSERT_TRUE(SaveProjectFile(One, *Sample, Sample->Pages()->Page(0), true));
    for (const bool Pictures : {true, false}) {
        TOpenProDialog Dialog;
        Dialog.setWindowTitle(QStringLiteral("Open project"));
        Dialog.setDirectory(Dir.Path());
        Dialog.resize(900, 480);
        Dialog.SetShowPictures(Pictures);
        Dialog.show();
        Dialog.selectFile(One);
        QApplication::processEvents();
        // The handler is called directly, so the preview of One is filled whether or not
        // selectFile has already reported a change.
        Dialog.FileSelectionChange(One);
        QApplication::processEvents();
        // The two display modes fill different widgets: the picture label in the first round, the
        // title list in the second.
        if (Pictures)
            EXPECT_FALSE(Dialog.Picture()->pixmap().isNull());
        else
            EXPECT_GT(Dialog.InfoList()->count(), 0);
        Dialog.grab().save(Folder + (Pictures ? QStringLiteral("/docwindow_open_dialog_picture.png")
                                              : QStringLiteral("/docwindow_open_dialog_list.png")));
        Dialog.hide();
    }
    FreeProgramCadFile();
}

} // namespace
