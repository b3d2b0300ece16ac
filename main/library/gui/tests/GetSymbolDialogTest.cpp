// The get-symbol dialog shown on the offscreen platform: listing, lazy previews and tips, the
// call-backs and the drag data.

#include "library/gui/GetSymbolDialog.h"
#include "library/gui/tests/PreviewFixture.h"

#include "cadfile/RegisterCadFile.h"
#include "document/Drawing.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "library/gui/PreviewItems.h"
#include "model/tests/ModelTestSettings.h"
#include "model/tests/ModelTestSupport.h"
#include "platform/ui/ShellTree.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListView>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QUrl>

namespace {

// Every test opens the dialog on its own temporary folder Lib, filled with shipped symbols or with
// dummy files. Rows are read through the dialog's model, where Preview tells whether a row has
// been drawn yet.
class GetSymbolDialog : public TPreviewFixture {
protected:
    void TearDown() override
    {
        // Dialog is a QPointer and turns null when the dialog has deleted itself, so a test that
        // closed it does not cause a second delete. The dialog goes before the base class tears
        // down.
        if (Dialog)
            delete Dialog.data();
        TPreviewFixture::TearDown();
    }
    void Copy(const char* AName, const QString& AAs)
    {
        const QString from = qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/Symbols/") +
                             QLatin1String(AName);
        // QFile::copy does not overwrite, so using a target name twice in one test fails here.
        ASSERT_TRUE(QFile::copy(from, Lib.File(AAs)));
    }
    // The dialog reports its folder with a final slash, which the temporary path lacks.
    String Folder() const { return Lib.Path() + u'/'; }
    QStringList Captions() const
    {
        QStringList names;
        for (int i = 0; i < Dialog->Model()->Count(); ++i)
            names << Dialog->Model()->Row(i).Caption;
        return names;
    }
    int Previews() const
    {
        int count = 0;
        for (int i = 0; i < Dialog->Model()->Count(); ++i)
            count += Dialog->Model()->Row(i).Preview ? 1 : 0;
        return count;
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    mrltest::TempDir Lib;
    QPointer<TGetSymbolDialog> Dialog;
};

TEST_F(GetSymbolDialog, ListsTheFolderSortedAndNothingInTheProgramFolder)
{
    Copy("IEC_LAMP.SYM", "lamp.SYM");
    Copy("IEC_COIL.SYM", "Coil.sym");
    Lib.Write("notes.txt", "x");
    // A folder whose name ends like a symbol file, which must not be listed; nor must the text
    // file above. The two symbols differ in the case of their extension, and both count.
    ASSERT_TRUE(QDir(Lib.Path()).mkdir("sub.sym"));
    Dialog = TGetSymbolDialog::ShowGetSymbolDialog(Lib.Path());
    EXPECT_EQ(Dialog->Dir(), Folder());
    EXPECT_TRUE(Dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Dialog->windowTitle(), GetLanguageText(2578));
    EXPECT_EQ(Captions(), QStringList({"Coil.sym", "lamp.SYM"}));
    EXPECT_EQ(Dialog->SelectedRow(), 0);
    EXPECT_EQ(Dialog->Model()->Row(1).SubNumber(si_Size), QFileInfo(Lib.File("lamp.SYM")).size());

    // The program folder holds symbol files of its own (the drawing tools) that are no choice.
    ASSERT_FALSE(QDir(ProgramFolder()).entryList({"*.SYM"}, QDir::Files).isEmpty());
    Dialog->SetDir(ProgramFolder());
    EXPECT_EQ(Dialog->Model()->Count(), 0);
}

TEST_F(GetSymbolDialog, PreviewsAndTipsComeOnlyWithPainting)
{
    // The name sorts before the z files, so the one real symbol is row 0.
    Copy("IEC_COIL.SYM", "a_coil.sym");
    // Writes z0000.sym to z1009.sym, files that hold no symbol. Together with the coil that makes
    // 1011 rows, far more than fit on the screen.
    for (int i = 0; i < 1010; ++i)
        Lib.Write(QStringLiteral("z%1.sym").arg(i, 4, 10, QLatin1Char('0')), "x");
    Dialog = TGetSymbolDialog::ShowGetSymbolDialog(Lib.Path());
    ASSERT_EQ(Dialog->Model()->Count(), 1011);
    EXPECT_EQ(Dialog->RowTip(0), String()) << "nothing is known before the preview is drawn";
    // Painting is what asks for previews. They need not be there when this call returns, so the
    // next line waits for the first.
    Dialog->ListView()->repaint();
    ASSERT_TRUE(mrltest::WaitUntil([&] { return Previews() > 0; }));
    EXPECT_LT(Previews(), 200) << "only the visible rows are rendered";
    ASSERT_TRUE(Dialog->Model()->Row(0).Preview);
    const String tip = Dialog->RowTip(0);
    EXPECT_TRUE(tip.startsWith(GetLanguageText(115) + u':')) << tip.toStdString();
    EXPECT_FALSE(Dialog->Model()->Row(0).Sub(si_Type).isEmpty());
    // An unreadable file gets a red picture.
    const QImage bad = Dialog->RowPicture(5, false);
    // Row 5 is z0004.sym, since the coil takes row 0. Its picture is asked for directly, without
    // waiting for the row to be painted.
    EXPECT_EQ(bad.pixelColor(32, 32), QColor(255, 0, 0));
}

TEST_F(GetSymbolDialog, TheFirstShowIsCentredOnTheScreen)
{
    Dialog = TGetSymbolDialog::ShowGetSymbolDialog(Lib.Path());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint offset = Dialog->frameGeometry().center() - area.center();
    // A few pixels are allowed, as the centre of a rectangle is rounded to whole pixels; the
    // offset is the sum of both directions.
    EXPECT_LE(offset.manhattanLength(), 4) << "centre " << Dialog->frameGeometry().center().x()
                                           << "," << Dialog->frameGeometry().center().y();
}

TEST_F(GetSymbolDialog, DoubleClickHandsTheFileAndClosingTellsOnce)
{
    Copy("IEC_COIL.SYM", "coil.sym");
    Dialog = TGetSymbolDialog::ShowGetSymbolDialog(Lib.Path());
    QStringList chosen;
    int closed = 0;
    Dialog->SetOnGetSymbol([&](const String& AName) { chosen << AName; });
    Dialog->SetOnMenuClose([&](TGetSymbolDialog* ADialog) {
        EXPECT_EQ(ADialog, Dialog.data());
        ++closed;
    });
    // No row was selected by hand: the dialog selects the first one when it lists a folder. The
    // call-back gets the full path, not the caption.
    Dialog->ChooseSelected();
    EXPECT_EQ(chosen, QStringList({Folder() + "coil.sym"}));

    // The caller owns what mimeData returns, hence the unique_ptr.
    std::unique_ptr<QMimeData> drag(Dialog->Model()->mimeData({Dialog->Model()->index(0, 0)}));
    ASSERT_EQ(drag->urls().size(), 1);
    EXPECT_EQ(drag->urls().first().toLocalFile(), Folder() + "coil.sym");

    Dialog->close();
    // Closing a second time must not call back again, so the count below stays at one.
    Dialog->close();
    EXPECT_EQ(closed, 1);
    ASSERT_TRUE(mrltest::WaitUntil([&] {
        // Deferred deletes may be left waiting by ordinary event processing, so they are sent
        // explicitly until the QPointer shows that the dialog is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return Dialog.isNull();
    }));
}

} // namespace
