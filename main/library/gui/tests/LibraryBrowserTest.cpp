// The symbol library browser driven without showing it: folder listings from the scan and from
// the preview picture cache, stale rows and pictures, sorting, find, tips, the history file and
// the folder watch.

#include "library/gui/SymbolLibraryMenu.h"
#include "library/gui/tests/PreviewFixture.h"
#include "library/tests/LibraryTestSupport.h"

#include "cadfile/RegisterCadFile.h"
#include "database/library/client/KvnDBDlg.h"
#include "document/Drawing.h"
#include "foundation/FileNames.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "library/Alias.h"
#include "library/KvnFilesCache.h"
#include "library/PreviewCacheNames.h"
#include "library/SymbolHistory.h"
#include "library/gui/CachingDirsDialog.h"
#include "library/gui/GetSymbolDialog.h"
#include "library/gui/PreviewItems.h"
#include "model/tests/ModelTestSettings.h"
#include "model/tests/ModelTestSupport.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ShellTree.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QThread>
#include <QTimer>
#include <QToolButton>

namespace {

class LibraryBrowser : public TPreviewFixture {
protected:
    void SetUp() override
    {
        TPreviewFixture::SetUp();
        Settings->SetSymbolMenuWatch(false);
        Menu = TSymbolLibraryMenu::Instance();
        Menu->LoadResourceStrings();
    }
    void TearDown() override
    {
        TSymbolLibraryMenu::Free();
        TKvnFileCacheManager::ClearCurrentFolder();
        TKvnFileCacheManager::WaitForAdders();
        TKvnFileCacheManager::ClearCache();
        TPreviewFixture::TearDown();
    }
    // Copies shipped symbols into the test's library folder.
    void Copy(const char* AName, const QString& AAs = QString())
    {
        const QString from = qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/Symbols/") +
                             QLatin1String(AName);
        ASSERT_TRUE(QFile::copy(from, Lib.File(AAs.isEmpty() ? QLatin1String(AName) : AAs)))
            << AName;
    }
    String Folder() const { return Lib.Path() + u'/'; }
    // Answers the browser's runs with AAnswer once the folder is listed; APages notes the page
    // each run showed.
    void AnswerRuns(const int& AAnswer, QStringList& APages)
    {
        SetDialogAnswerer([this, &AAnswer, &APages](TDialogRequest& ARequest) {
            ASSERT_EQ(ARequest.FormClass, "TSymbolLibraryMenu");
            ASSERT_TRUE(mrltest::WaitUntil([&] { return !Menu->Loading(); }));
            QApplication::processEvents();
            APages << QString::number(Menu->Page());
            ARequest.Result = AAnswer;
        });
    }
    // Lists the folder and waits for the scan's end.
    void Load()
    {
        bool loaded = false;
        auto connection =
            QObject::connect(Menu, &TSymbolLibraryMenu::FolderLoaded, [&loaded] { loaded = true; });
        Menu->SetDir(Folder());
        Menu->RefreshKeepPosition();
        ASSERT_TRUE(mrltest::WaitUntil([&] { return loaded && !Menu->Loading(); }));
        QApplication::processEvents();
        QObject::disconnect(connection);
    }
    // The empty group AGroup listed and the get-symbol dialog opened on the library folder with
    // its one row selected; null when that failed.
    TGetSymbolDialog* OpenDialogOnEmptyGroup(const QString& AGroup)
    {
        if (QFile File(AGroup); !File.open(QIODevice::WriteOnly))
            return nullptr;
        Menu->LoadGroupList(AGroup);
        Menu->OpenAddSymbolsDialog();
        TGetSymbolDialog* Dialog = Menu->AddSymbolsDialog();
        if (!Dialog)
            return nullptr;
        Dialog->SetDir(Folder());
        if (Dialog->Model()->Count() != 1)
            return nullptr;
        Dialog->SelectRow(0);
        return Dialog;
    }
    QStringList Captions() const
    {
        QStringList names;
        for (int i = 0; i < Menu->Model()->Count(); ++i)
            names << Menu->Model()->Row(i).Caption;
        return names;
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    mrltest::TempDir Cache;
    mrltest::ScopedEnv CacheEnv{"XDG_CACHE_HOME", Cache.Path()};
    mrltest::TempDir Lib;
    TSymbolLibraryMenu* Menu = nullptr;
};

TEST_F(LibraryBrowser, AFolderIsScannedIntoPlaceholdersAndCachedPicturesListItNextTime)
{
    Copy("IEC_COIL.SYM");
    Copy("IEC_K3.SYM", "relay.sym");
    Copy("IEC_LAMP.SYM");
    Lib.Write("notes.txt", "x");
    Menu->SetDir(Folder());
    Menu->LoadFolderList();
    // No picture cache yet: one block of placeholders, filled in scan order.
    EXPECT_EQ(Menu->Model()->Count(), 100);
    bool loaded = false;
    QObject::connect(Menu, &TSymbolLibraryMenu::FolderLoaded, [&loaded] { loaded = true; });
    ASSERT_TRUE(mrltest::WaitUntil([&] { return loaded; }));
    EXPECT_EQ(Captions(), QStringList({"IEC_COIL.SYM", "IEC_LAMP.SYM", "relay.sym"}));
    EXPECT_EQ(Menu->Model()->Row(2).SubNumber(si_Size), QFileInfo(Lib.File("relay.sym")).size());
    EXPECT_EQ(Menu->SelectedRow(), 0);
    // A click in the icon view selects one cell of the row: that row is the choice.
    QItemSelectionModel* Selection =
        Menu->findChild<QListView*>(QStringLiteral("ListView"))->selectionModel();
    Selection->setCurrentIndex(Menu->Model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(Menu->SelectedRow(), 1);
    Selection->clearSelection();
    EXPECT_EQ(Menu->SelectedRow(), -1);

    // Pictures are rendered once and cached under their names.
    for (int i = 0; i < Menu->Model()->Count(); ++i) {
        const QImage picture = Menu->RowPicture(i);
        EXPECT_EQ(picture.width(), 64);
        EXPECT_FALSE(picture.isNull());
    }
    const String sub = JoinPath(Menu->CachedDir(), CacheFolderName(Folder()));
    EXPECT_EQ(CountCachedPreviews(sub), 3);
    EXPECT_EQ(Menu->Model()->Row(0).Sub(si_Title).isEmpty(), false)
        << "a rendered preview fills the title";

    // A deleted file and a changed one: the next listing starts from the cache, the scan then
    // removes the first (and its picture) and renews the second.
    QFile::remove(Lib.File("IEC_LAMP.SYM"));
    {
        QFile changed(Lib.File("IEC_COIL.SYM"));
        ASSERT_TRUE(changed.open(QIODevice::Append));
        changed.write("\r\n");
        changed.flush();
        changed.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                            QFileDevice::FileModificationTime);
    }
    Load();
    EXPECT_EQ(Captions(), QStringList({"IEC_COIL.SYM", "relay.sym"}));
    EXPECT_EQ(CountCachedPreviews(sub), 1) << "the lamp's and the coil's old pictures are gone";
    EXPECT_TRUE(Menu->Model()->Row(0).Picture.isNull()) << "the changed file is drawn again";
    Menu->RowPicture(0);
    EXPECT_EQ(CountCachedPreviews(sub), 2);
}

TEST_F(LibraryBrowser, LargeFoldersGrowByBlocksAndUnusedPlaceholdersGo)
{
    for (int i = 0; i < 130; ++i)
        Lib.Write(QStringLiteral("s%1.sym").arg(i, 3, 10, QLatin1Char('0')), "x");
    Load();
    ASSERT_EQ(Menu->Model()->Count(), 130);
    EXPECT_EQ(Menu->Model()->Row(0).Caption, "s000.sym");
    EXPECT_EQ(Menu->Model()->Row(129).Caption, "s129.sym");
    for (int i = 0; i < 130; ++i)
        EXPECT_FALSE(Menu->Model()->Row(i).IsPlaceholder()) << i;
    // The row selected before the sort (the scan's first) keeps the selection; the status bar
    // shows its place after the sort.
    const int selected = Menu->SelectedRow();
    ASSERT_GE(selected, 0);
    EXPECT_EQ(Menu->StatusText(0), Format(GetLanguageText(124), {selected + 1, 130}));
    EXPECT_EQ(Menu->StatusText(1), Menu->Model()->Row(selected).Caption);
}

TEST_F(LibraryBrowser, SortingFindAndTips)
{
    Lib.Write("b.sym", QByteArray(3000, 'x'));
    Lib.Write("a.sym", QByteArray(20000, 'x'));
    Lib.Write("c.sym", QByteArray(900, 'x'));
    Load();
    ASSERT_EQ(Captions(), QStringList({"a.sym", "b.sym", "c.sym"}));
    // Size sorts by the number, not by the text ("20 KB" < "3 KB" as text).
    Menu->SortByColumn(4);
    EXPECT_EQ(Captions(), QStringList({"c.sym", "b.sym", "a.sym"}));
    Menu->SortByColumn(4);
    EXPECT_EQ(Captions(), QStringList({"a.sym", "b.sym", "c.sym"}));
    Menu->SortByColumn(0);
    EXPECT_EQ(Captions(), QStringList({"a.sym", "b.sym", "c.sym"}));

    // Begins-with finds from the top without wrapping; find again wraps.
    Menu->FindCol = 0;
    Menu->SearchContains = false;
    EXPECT_EQ(Menu->Find("b"), 1);
    EXPECT_EQ(Menu->SearchCaption(), "File name=b.sym");
    EXPECT_EQ(Menu->Find(".sym"), -1);
    EXPECT_EQ(Menu->SearchCaption(), "File name");
    Menu->SearchContains = true;
    EXPECT_EQ(Menu->Find(".sym"), 0);
    Menu->SelectRow(2);
    EXPECT_EQ(Menu->FindAgain(), 0) << "wraps to the top";
    // Another column searches again: the caption still matches, the title shown is empty.
    Menu->SetFindColumn(1);
    EXPECT_EQ(Menu->FindCol, 1);
    EXPECT_EQ(Menu->SearchCaption(), "Title=");

    // Rows whose files are no symbols have no title: the tip still names the three fields.
    const String tip = Menu->RowTip(0);
    EXPECT_TRUE(tip.startsWith("Title:")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("Type:")) << tip.toStdString();
}

TEST_F(LibraryBrowser, TheHistoryKeepsFiftyExistingNamesInUtf16)
{
    for (int i = 0; i < 60; ++i) {
        Lib.Write(QStringLiteral("h%1.sym").arg(i), "x");
        Menu->History().Add(Lib.File(QStringLiteral("h%1.sym").arg(i)));
    }
    Menu->History().Add(Lib.File("h5.sym"));      // known: moves to the top
    Menu->History().Add(Lib.File("missing.sym")); // a file that does not exist is not added
    ASSERT_EQ(Menu->History().Names().size(), 60);
    EXPECT_EQ(Menu->History().Names().first(), Lib.File("h5.sym"));
    QFile::remove(Lib.File("h58.sym"));
    Menu->SelectPage(lp_History, true);
    EXPECT_EQ(Menu->Model()->Count(), 59) << "a deleted file leaves the history";
    EXPECT_EQ(Menu->RowFileName(0), Lib.File("h5.sym"));
    EXPECT_TRUE(Menu->Model()->FolderColumn());

    const String file = TSymbolHistory::DefaultFileName();
    TSymbolLibraryMenu::Free();
    Menu = nullptr;
    // Read back by an outside reader: UTF-16 with its mark, CRLF, the first 50 names.
    QString error;
    const QStringList lines = librarytest::ReadUtf16LinesByPython(file, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(lines.size(), 50);
    EXPECT_EQ(lines.value(0), Lib.File("h5.sym"));

    // The next browser reads it back.
    Menu = TSymbolLibraryMenu::Instance();
    EXPECT_EQ(Menu->History().Names().size(), 50);
}

TEST_F(LibraryBrowser, TheFolderWatchStartsLaterAndRefreshesKeepingTheSelection)
{
    Settings->SetSymbolMenuWatch(true);
    Lib.Write("a.sym", "x");
    Lib.Write("b.sym", "x");
    Menu->SetDir(Folder());
    Menu->ReloadList(false);
    ASSERT_TRUE(mrltest::WaitUntil([&] { return !Menu->Loading(); }));
    QApplication::processEvents();
    EXPECT_TRUE(Menu->WatchTimer()->isActive());
    EXPECT_EQ(Menu->WatchTimer()->interval(), 10000);
    EXPECT_FALSE(Menu->Watching());
    Menu->StartFolderWatch(); // what the timer does at its tick
    EXPECT_TRUE(Menu->Watching());
    Menu->SelectRow(1);
    bool loaded = false;
    QObject::connect(Menu, &TSymbolLibraryMenu::FolderLoaded, [&loaded] { loaded = true; });
    Lib.Write("c.sym", "x");
    ASSERT_TRUE(mrltest::WaitUntil([&] { return loaded && Menu->Model()->Count() == 3; }));
    QApplication::processEvents();
    EXPECT_EQ(Menu->SelectedRow(), 1);

    // While hidden a change is only noted for the next run.
    Menu->IdleWatch = true;
    Menu->RefreshKeepPosition();
    EXPECT_TRUE(Menu->ChangedOnIdle);
}

TEST_F(LibraryBrowser, RunsStartAtTheFileGivenAndTheirOptionsChooseThePage)
{
    Copy("IEC_COIL.SYM");
    Copy("IEC_LAMP.SYM");
    Copy("IEC_NO.SYM");
    QStringList pages;
    int answer = 2;
    AnswerRuns(answer, pages);
    // A full file name: its folder is listed and its row chosen; the folder comes back.
    String name = Lib.File("IEC_LAMP.SYM");
    EXPECT_EQ(Menu->ExecuteSymbolLibraryMenu(name, nullptr, nullptr, 0, nullptr, false, false), 2);
    EXPECT_EQ(name, Folder());
    ASSERT_GE(Menu->SelectedRow(), 0);
    EXPECT_EQ(Menu->Model()->Row(Menu->SelectedRow()).Caption, "IEC_LAMP.SYM");
    // Cancelled, the selected file is still the result and enters the history.
    EXPECT_EQ(Menu->FFileName, Lib.File("IEC_LAMP.SYM"));
    ASSERT_FALSE(Menu->History().Names().isEmpty());
    EXPECT_EQ(Menu->History().Names().first(), Lib.File("IEC_LAMP.SYM"));

    // Option 1: the project page only; the next run returns to the page before.
    TSymbolLibraryMenu::SetOptions(lo_ProjectOnly);
    answer = 1;
    String folder = Folder();
    Menu->ExecuteSymbolLibraryMenu(folder, nullptr, Drawing->LibTypes(), 0, nullptr, false, false);
    EXPECT_EQ(pages.value(1), QString::number(lp_Project));
    EXPECT_TRUE(Menu->FLocalLoad || Menu->Model()->Count() == 0);
    Menu->ExecuteSymbolLibraryMenu(folder, nullptr, nullptr, 0, nullptr, false, false);
    EXPECT_EQ(pages.value(2), pages.value(0));

    // Option 2 without aliases: the folder page.
    TSymbolLibraryMenu::SetOptions(lo_NoProject);
    Menu->ExecuteSymbolLibraryMenu(folder, nullptr, nullptr, 0, nullptr, false, false);
    EXPECT_EQ(pages.value(3), QString::number(lp_Folder));
    SetDialogAnswerer({});
}

TEST_F(LibraryBrowser, AsAChooserItHandsBackTheFileAndTheFolderAndTakesTheRunsOptions)
{
    Copy("IEC_COIL.SYM");
    Copy("IEC_LAMP.SYM");
    QStringList pages;
    int answer = 1;
    AnswerRuns(answer, pages);
    // Started at a file: that file is chosen and the folder comes back.
    String folder = Lib.File("IEC_LAMP.SYM");
    String file = QStringLiteral("stale");
    EXPECT_EQ(RunSymbolChooser(nullptr, folder, file, lo_NoProject), 1);
    EXPECT_EQ(file, Lib.File("IEC_LAMP.SYM"));
    EXPECT_EQ(folder, Folder());
    EXPECT_EQ(pages.value(0), QString::number(lp_Folder));
    // Cancelled: the modal result says so; the file the browser stood on is still handed back.
    answer = 2;
    file.clear();
    EXPECT_EQ(RunSymbolChooser(nullptr, folder, file, lo_NoProject | lo_NoEditing), 2);
    EXPECT_EQ(file, Lib.File("IEC_LAMP.SYM"));
    EXPECT_EQ(folder, Folder());
    SetDialogAnswerer({});
}

TEST_F(LibraryBrowser, TheCachingDialogRendersFolderTreesAndStopsWithinFiveFiles)
{
    for (const char* name : {"IEC_COIL.SYM", "IEC_K3.SYM", "IEC_LAMP.SYM", "IEC_NO.SYM",
                             "IEC_NC.SYM", "IEC_F3.SYM", "IEC_M3.SYM"})
        Copy(name);
    ASSERT_TRUE(QDir(Lib.Path()).mkdir("sub"));
    for (const char* name : {"IEC_CO.SYM", "IEC_T1.SYM", "IEC_X.SYM"})
        Copy(name, QStringLiteral("sub/") + QLatin1String(name));
    const String root = ResolveCacheFolder();
    {
        TFormCachingDirs dialog(nullptr, Folder(), root);
        EXPECT_TRUE(dialog.IncludeSubFolders()->isChecked());
        EXPECT_EQ(dialog.Start(), 10);
        EXPECT_EQ(CountCachedPreviews(JoinPath(root, CacheFolderName(Folder()))), 7);
        EXPECT_EQ(CountCachedPreviews(JoinPath(root, CacheFolderName(Folder() + "sub/"))), 3);
        EXPECT_EQ(dialog.StatusText(2), "Symbols = 10");
        // The browser then lists the folder from these pictures at once.
        Menu->SetDir(Folder());
        Menu->LoadFolderList();
        EXPECT_EQ(Menu->Model()->Count(), 7);
        ASSERT_TRUE(mrltest::WaitUntil([&] { return !Menu->Loading(); }));
    }
    {
        TFormCachingDirs dialog(nullptr, Folder(), root);
        int files = 0;
        dialog.OnFileCached = [&](const String&) {
            if (++files == 1)
                dialog.Stop();
        };
        EXPECT_LE(dialog.Start(), 5);
        EXPECT_FALSE(dialog.Running());
    }
    // A file that cannot be loaded: a red picture, a message naming it, the folder left.
    QStringList messages;
    SetDialogAnswerer([&](TDialogRequest& ARequest) {
        messages << ARequest.Text;
        ARequest.Result = 1;
    });
    Lib.Write("sub/broken.sym", "no symbol");
    TFormCachingDirs dialog(nullptr, Folder() + "sub/", root);
    dialog.Start();
    SetDialogAnswerer({});
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().contains(Lib.File("sub/broken.sym")))
        << messages.join("|").toStdString();
    const QImage red(dialog.CachedFileName());
    ASSERT_FALSE(red.isNull());
    EXPECT_EQ(red.pixelColor(1, 1), QColor(Qt::red));
}

} // namespace

namespace {

// Records the browser's questions and messages, answering with Answer (1 Yes, 2 No).
struct TAnswers {
    int Answer = 1;
    QStringList Texts;
    TAnswers()
    {
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            Texts << ARequest.Text;
            ARequest.Result = Answer;
        });
    }
    ~TAnswers() { SetDialogAnswerer({}); }
};

} // namespace

TEST_F(LibraryBrowser, RenameKeepsTheFileInItsFolderAndAddsTheExtension)
{
    Copy("IEC_COIL.SYM");
    Copy("IEC_LAMP.SYM");
    Load();
    ASSERT_EQ(Captions(), QStringList({"IEC_COIL.SYM", "IEC_LAMP.SYM"}));
    TAnswers Shown;
    const QString Outside = QDir(Lib.Path()).absoluteFilePath(QStringLiteral("../Out.SYM"));
    struct TCase {
        const char* Answer;
        bool Message;
    };
    // Nothing happens, with or without a message, and both files stay as they are.
    for (const TCase& C :
         {TCase{"bad:name", false}, TCase{"a*b", false}, TCase{"  ", false},
          TCase{"iec_coil.sym", false}, TCase{"../Out", true}, TCase{"sub/Coil", true},
          TCase{"..", true}, TCase{"IEC_LAMP.SYM", true}}) {
        Shown.Texts.clear();
        EXPECT_FALSE(Menu->RenameRow(0, QString::fromLatin1(C.Answer))) << C.Answer;
        EXPECT_EQ(Shown.Texts.size(), C.Message ? 1 : 0) << C.Answer;
        EXPECT_TRUE(QFileInfo::exists(Lib.File("IEC_COIL.SYM"))) << C.Answer;
        EXPECT_TRUE(QFileInfo::exists(Lib.File("IEC_LAMP.SYM"))) << C.Answer;
    }
    EXPECT_FALSE(QFileInfo::exists(Outside));
    EXPECT_TRUE(Shown.Texts.back().startsWith(GetLanguageText(2646))) << "the target exists";

    // A name without extension gets ".SYM"; the folder is listed again.
    bool Loaded = false;
    QObject::connect(Menu, &TSymbolLibraryMenu::FolderLoaded, [&Loaded] { Loaded = true; });
    EXPECT_TRUE(Menu->RenameRow(0, QStringLiteral(" Coil2 ")));
    EXPECT_TRUE(QFileInfo::exists(Lib.File("Coil2.SYM")));
    EXPECT_FALSE(QFileInfo::exists(Lib.File("IEC_COIL.SYM")));
    ASSERT_TRUE(mrltest::WaitUntil([&] { return Loaded && !Menu->Loading(); }));
    QApplication::processEvents();
    EXPECT_EQ(Captions(), QStringList({"Coil2.SYM", "IEC_LAMP.SYM"}));
}

TEST_F(LibraryBrowser, DeleteAsksAndMovesTheFileToTheTrash)
{
    mrltest::TempDir Data;
    mrltest::ScopedEnv Home("XDG_DATA_HOME", Data.Path());
    Copy("IEC_COIL.SYM");
    Copy("IEC_LAMP.SYM");
    Load();
    TAnswers Shown;
    Shown.Answer = 2;
    EXPECT_FALSE(Menu->DeleteRow(1));
    ASSERT_EQ(Shown.Texts.size(), 1);
    EXPECT_EQ(Shown.Texts.front(), Format(GetLanguageText(125), {Folder() + "IEC_LAMP.SYM"}));
    EXPECT_TRUE(QFileInfo::exists(Lib.File("IEC_LAMP.SYM"))) << "No keeps the file";

    Shown.Answer = 1;
    bool Loaded = false;
    QObject::connect(Menu, &TSymbolLibraryMenu::FolderLoaded, [&Loaded] { Loaded = true; });
    ASSERT_TRUE(Menu->DeleteRow(1));
    EXPECT_FALSE(QFileInfo::exists(Lib.File("IEC_LAMP.SYM")));
    // Recoverable: the desktop's trash holds it.
    QStringList Trashed;
    for (const QFileInfo& F :
         QDir(Data.Path() + QStringLiteral("/Trash/files")).entryInfoList(QDir::Files))
        Trashed << F.fileName();
    EXPECT_EQ(Trashed, QStringList{"IEC_LAMP.SYM"});
    ASSERT_TRUE(mrltest::WaitUntil([&] { return Loaded && !Menu->Loading(); }));
    QApplication::processEvents();
    EXPECT_EQ(Captions(), QStringList{"IEC_COIL.SYM"});
}

TEST_F(LibraryBrowser, BookmarksReadTheLanguageSectionAndWriteToBookMarks)
{
    Copy("IEC_COIL.SYM");
    Copy("IEC_LAMP.SYM");
    Copy("IEC_K3.SYM");
    const QByteArray Code = GetLanguageCode().toUtf8();
    Lib.Write("bookmark.ini", "[BookMarks_" + Code + "]\r\nIEC_LAMP.SYM=Lamp here\r\n" +
                                  "IEC_COIL.SYM=a coil\r\n[BookMarks]\r\nIEC_COIL.SYM=old\r\n");
    Load();
    QListWidget* Box = Menu->BookMarkBox();
    const auto Entries = [Box] {
        QStringList List;
        for (int i = 0; i < Box->count(); ++i)
            List << Box->item(i)->data(Qt::UserRole).toString();
        return List;
    };
    // The language's section, sorted by description without case.
    EXPECT_EQ(Entries(), QStringList({"IEC_COIL.SYM=a coil", "IEC_LAMP.SYM=Lamp here"}));
    EXPECT_FALSE(Box->isHidden());
    EXPECT_EQ(Box->item(0)->text(), QStringLiteral("a coil")) << "the description is shown";

    // A symbol with a bookmark edits it; a new one is added at the end; both go to [BookMarks].
    QStringList Answers{"coil 24 V", "three contacts"};
    SetDialogAnswerer([&Answers](TDialogRequest& ARequest) {
        ARequest.Value = Answers.takeFirst();
        ARequest.Result = 1;
    });
    const int Coil = int(Captions().indexOf("IEC_COIL.SYM"));
    const int K3 = int(Captions().indexOf("IEC_K3.SYM"));
    EXPECT_TRUE(Menu->AddBookmark(Coil));
    EXPECT_TRUE(Menu->AddBookmark(K3));
    SetDialogAnswerer({});
    EXPECT_EQ(Entries(), QStringList({"IEC_COIL.SYM=coil 24 V", "IEC_LAMP.SYM=Lamp here",
                                      "IEC_K3.SYM=three contacts"}));
    TIniFile Ini(Lib.File("bookmark.ini"));
    EXPECT_EQ(Ini.ReadString("BookMarks", "IEC_COIL.SYM", ""), QStringLiteral("coil 24 V"));
    EXPECT_EQ(Ini.ReadString("BookMarks", "IEC_K3.SYM", ""), QStringLiteral("three contacts"));
    EXPECT_EQ(Ini.ReadString("BookMarks_" + QString::fromUtf8(Code), "IEC_LAMP.SYM", ""),
              QStringLiteral("Lamp here"));

    // A click selects the symbol, after sorting by another column has been undone.
    Menu->SortByColumn(4);
    EXPECT_TRUE(Menu->GotoBookmark(2));
    EXPECT_EQ(Menu->ColumnToSort(), 0);
    EXPECT_EQ(Menu->Model()->Row(Menu->SelectedRow()).Caption, QStringLiteral("IEC_K3.SYM"));

    // Deleting asks, removes the key and the entry; a bookmark of a missing file says so.
    TAnswers Shown;
    EXPECT_TRUE(Menu->DeleteBookmark(2));
    EXPECT_EQ(Ini.ReadString("BookMarks", "IEC_K3.SYM", "gone"), QStringLiteral("gone"));
    EXPECT_EQ(Box->count(), 2);
    QFile::remove(Lib.File("IEC_LAMP.SYM"));
    Menu->RefreshKeepPosition();
    ASSERT_TRUE(mrltest::WaitUntil([&] { return !Menu->Loading(); }));
    QApplication::processEvents();
    Shown.Texts.clear();
    EXPECT_FALSE(Menu->GotoBookmark(1));
    EXPECT_EQ(Shown.Texts,
              QStringList{Format(GetLanguageText(1959), {"IEC_LAMP.SYM", "Lamp here"})});
}

TEST_F(LibraryBrowser, AReadOnlyBookmarkFileIsNotEdited)
{
    Copy("IEC_COIL.SYM");
    Lib.Write("bookmark.ini", "[BookMarks]\r\nIEC_COIL.SYM=a coil\r\n");
    QFile::setPermissions(Lib.File("bookmark.ini"), QFile::ReadOwner);
    Load();
    if (QFileInfo(Lib.File("bookmark.ini")).isWritable())
        GTEST_SKIP() << "the file stays writable for this user";
    EXPECT_FALSE(Menu->BookmarksWritable());
    TAnswers Shown;
    EXPECT_FALSE(Menu->AddBookmark(0));
    EXPECT_FALSE(Menu->DeleteBookmark(0));
    EXPECT_TRUE(Shown.Texts.isEmpty());
    EXPECT_EQ(Menu->BookMarkBox()->count(), 1);
}

TEST_F(LibraryBrowser, AGroupListsItsFilesAndTakesEachFileOnceInAliasForm)
{
    Copy("IEC_COIL.SYM");
    Copy("IEC_LAMP.SYM");
    TAlias Aliases(u':');
    Aliases.InsertNewAlias("LIB", Lib.Path());
    String Start = Folder();
    Menu->PrepareSymbolLibraryMenu(Start, &Aliases, nullptr, nullptr, false, false);
    mrltest::TempDir Groups;
    const QString Group = Groups.File("Motors.psl");
    const QString Missing = Lib.File("missing.SYM");
    ASSERT_TRUE(WriteUtf16Lines(Group, {"LIB:IEC_COIL.SYM", "", Missing}));
    Menu->LoadGroupList(Group);
    EXPECT_EQ(Captions(), QStringList{"IEC_COIL.SYM"}) << "blank and missing lines not listed";
    EXPECT_EQ(QFileInfo(Menu->RowFileName(0)), QFileInfo(Lib.File("IEC_COIL.SYM")));

    // In either form a file is in the group once.
    EXPECT_FALSE(Menu->AddSymbolToGroup(Lib.File("IEC_COIL.SYM")));
    EXPECT_FALSE(Menu->AddSymbolToGroup("lib:iec_coil.sym"));
    EXPECT_TRUE(Menu->AddSymbolToGroup(Lib.File("IEC_LAMP.SYM")));
    EXPECT_EQ(Captions(), QStringList({"IEC_COIL.SYM", "IEC_LAMP.SYM"}));
    QString Error;
    EXPECT_EQ(librarytest::ReadUtf16LinesByPython(Group, Error),
              QStringList({"LIB:IEC_COIL.SYM", "", Missing, "LIB:IEC_LAMP.SYM"}))
        << Error.toStdString();

    // Removing asks; the file is rewritten without the line, still in UTF-16.
    TAnswers Shown;
    EXPECT_TRUE(Menu->RemoveFromGroup(0));
    ASSERT_EQ(Shown.Texts.size(), 1);
    EXPECT_TRUE(Shown.Texts.front().contains("IEC_COIL.SYM"));
    EXPECT_EQ(librarytest::ReadUtf16LinesByPython(Group, Error),
              QStringList({"", Missing, "LIB:IEC_LAMP.SYM"}))
        << Error.toStdString();
    EXPECT_EQ(Captions(), QStringList{"IEC_LAMP.SYM"});
    EXPECT_EQ(Menu->GroupFile(), Group);
}

// Back from the group page the folder page lists its folder again.
TEST_F(LibraryBrowser, TheFolderPageListsItsFolderAgainAfterTheGroupPage)
{
    Copy("IEC_COIL.SYM");
    Copy("IEC_LAMP.SYM");
    Menu->show();
    Load();
    ASSERT_EQ(Captions(), QStringList({"IEC_COIL.SYM", "IEC_LAMP.SYM"}));
    Menu->SelectPage(lp_Group, false);
    EXPECT_EQ(Menu->Model()->Count(), 0);
    bool loaded = false;
    QObject::connect(Menu, &TSymbolLibraryMenu::FolderLoaded, [&loaded] { loaded = true; });
    Menu->SelectPage(lp_Folder, false);
    ASSERT_TRUE(mrltest::WaitUntil([&] { return loaded && !Menu->Loading(); }));
    QApplication::processEvents();
    EXPECT_EQ(Captions(), QStringList({"IEC_COIL.SYM", "IEC_LAMP.SYM"}));
}

TEST_F(LibraryBrowser, NewGroupsAndFoldersRefuseBadAndTakenNames)
{
    mrltest::TempDir Groups;
    ASSERT_TRUE(QDir(Groups.Path()).mkdir("Plant"));
    const QString Plant = Groups.File("Plant");
    Menu->SelectPage(lp_Group, true);
    ASSERT_TRUE(Menu->GroupTree()->SetRootedAtFileSystemFolder(Groups.Path()));
    ASSERT_TRUE(Menu->GroupTree()->SetSelectedFolder(Plant));
    QStringList Answers;
    QStringList Messages;
    SetDialogAnswerer([&](TDialogRequest& ARequest) {
        if (ARequest.Kind == TDialogKind::TextInput)
            ARequest.Value = Answers.takeFirst();
        else
            Messages << ARequest.Text;
        ARequest.Result = 1;
    });
    Answers = {"Pumps"};
    EXPECT_TRUE(Menu->AddGroupFolder(true));
    EXPECT_TRUE(QFileInfo::exists(Plant + "/Pumps.psl"));
    ASSERT_TRUE(Menu->GroupTree()->SetSelectedFolder(Plant));
    Answers = {"Pumps", "a/b", "Valves"};
    EXPECT_FALSE(Menu->AddGroupFolder(true)) << "taken";
    EXPECT_EQ(Menu->GroupTree()->SelectedFolder(), Plant + "/Pumps.psl") << "the taken one chosen";
    ASSERT_TRUE(Menu->GroupTree()->SetSelectedFolder(Plant));
    EXPECT_FALSE(Menu->AddGroupFolder(true)) << "a slash";
    ASSERT_TRUE(Menu->GroupTree()->SetSelectedFolder(Plant));
    EXPECT_TRUE(Menu->AddGroupFolder(false));
    SetDialogAnswerer({});
    EXPECT_TRUE(QFileInfo(Plant + "/Valves").isDir());
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_EQ(Messages[0], Format(GetLanguageText(1137), {Plant + "/Pumps.psl"}));
    EXPECT_TRUE(Messages[1].startsWith(GetLanguageText(2571)));
    EXPECT_FALSE(QFileInfo::exists(Plant + "/a"));
}

TEST_F(LibraryBrowser, TheGetSymbolDialogAddsToTheSelectedGroupAndIsForgottenWhenClosed)
{
    Copy("IEC_LAMP.SYM");
    mrltest::TempDir Groups;
    TGetSymbolDialog* Dialog = OpenDialogOnEmptyGroup(Groups.File("Lamps.psl"));
    ASSERT_TRUE(Dialog);
    Dialog->ChooseSelected();
    EXPECT_EQ(Captions(), QStringList{"IEC_LAMP.SYM"});
    Dialog->close();
    EXPECT_FALSE(Menu->AddSymbolsDialog());
    // The next one opens in the folder the last one showed.
    Menu->OpenAddSymbolsDialog();
    ASSERT_TRUE(Menu->AddSymbolsDialog());
    EXPECT_EQ(Menu->AddSymbolsDialog()->Dir(), Folder());
    Menu->CloseGetSymbolDialog();
    EXPECT_FALSE(Menu->AddSymbolsDialog());
}

TEST_F(LibraryBrowser, RowsDraggedFromTheGetSymbolDialogGoOnlyIntoASelectedGroup)
{
    Copy("IEC_LAMP.SYM");
    mrltest::TempDir Groups;
    const QString Group = Groups.File("Lamps.psl");
    TGetSymbolDialog* Dialog = OpenDialogOnEmptyGroup(Group);
    ASSERT_TRUE(Dialog);
    const std::unique_ptr<QMimeData> Rows(
        Dialog->Model()->mimeData({Dialog->Model()->index(0, 0)}));
    QMimeData Files;
    Files.setUrls(Rows->urls());
    QWidget* Target = Menu->findChild<QListView*>(QStringLiteral("ListView"))->viewport();
    // Entered and dropped as a drag does; whether the drop was taken.
    const auto Drop = [Target](const QMimeData* AData) {
        QDragEnterEvent Enter(QPoint(5, 5), Qt::CopyAction, AData, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Target, &Enter);
        QDropEvent Dropped(QPointF(5, 5), Qt::CopyAction, AData, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Target, &Dropped);
        return Enter.isAccepted() && Dropped.isAccepted();
    };
    Menu->SelectPage(lp_Folder, true);
    EXPECT_FALSE(Drop(Rows.get())) << "not on the folder page";
    Menu->SelectPage(lp_Group, true);
    Menu->LoadGroupList(Group);
    EXPECT_FALSE(Drop(&Files)) << "only the dialog's rows";
    EXPECT_TRUE(Captions().isEmpty());
    EXPECT_TRUE(Drop(Rows.get()));
    EXPECT_EQ(Captions(), QStringList{"IEC_LAMP.SYM"});
    Menu->CloseGetSymbolDialog();
    EXPECT_FALSE(Drop(Rows.get())) << "the dialog is closed";
}

// The database button finds the components of the selected symbol; the one chosen in the
// lookup ends the run from the database.
TEST_F(LibraryBrowser, TheDatabaseButtonLooksUpTheSelectedSymbolsComponents)
{
    mrltest::TempDir Db;
    ASSERT_TRUE(librarytest::OpenSampleDatabase(Db.Path()));
    Copy("IEC_K3.SYM", "KA.SYM");
    Load();
    ASSERT_EQ(Captions(), QStringList{"KA.SYM"});
    Menu->SelectRow(0);
    QStringList Listed;
    // The lookup is modal: its first row is taken once it shows.
    QTimer::singleShot(0, [&Listed] {
        auto* Lookup = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(Lookup);
        kvndbdlg::GetFieldValues();
        Listed << kvndbdlg::GetSymbolVal();
        auto* Ok = Lookup->findChild<QToolButton*>(QStringLiteral("OkBtn"));
        if (Ok && Ok->isEnabled())
            Ok->click();
        else
            Lookup->reject();
    });
    EXPECT_TRUE(Menu->DatabaseSearch());
    EXPECT_EQ(Listed, QStringList{"KA"});
    EXPECT_TRUE(Menu->FFromDB);
    EXPECT_EQ(Menu->result(), QDialog::Accepted);
    EXPECT_EQ(kvndbdlg::GetSymbolVal(), "KA");
    // Cancelled: the run goes on, not from the database.
    Menu->FFromDB = false;
    QTimer::singleShot(0, [] {
        if (QWidget* Lookup = QApplication::activeModalWidget())
            static_cast<QDialog*>(Lookup)->reject();
    });
    EXPECT_FALSE(Menu->DatabaseSearch());
    EXPECT_FALSE(Menu->FFromDB);
    librarytest::CloseDatabase();
}

TEST_F(LibraryBrowser, TheGroupRootMovesDownAndUpAndATopFolderGoesToTheFileSystemRoot)
{
    mrltest::TempDir Groups;
    ASSERT_TRUE(QDir(Groups.Path()).mkpath("Plant/Line 1"));
    const QString Plant = Groups.File("Plant");
    Menu->SelectPage(lp_Group, true);
    TShellTree* Tree = Menu->GroupTree();
    ASSERT_TRUE(Tree->SetRootedAtFileSystemFolder(Groups.Path()));
    ASSERT_TRUE(Tree->SetSelectedFolder(Plant));
    Menu->GroupsFromHere();
    EXPECT_EQ(QFileInfo(Tree->RootedAtFileSystemFolder()), QFileInfo(Plant));
    Menu->GroupsUp();
    EXPECT_EQ(QFileInfo(Tree->RootedAtFileSystemFolder()), QFileInfo(Groups.Path()));
    // A folder right below the file-system root: up goes to the root itself.
    ASSERT_TRUE(Tree->SetRootedAtFileSystemFolder("/tmp"));
    Menu->GroupsUp();
    EXPECT_TRUE(Tree->RootedAtFileSystemFolder().isEmpty());

    // The root is never deleted; a group below it goes to the trash after asking.
    mrltest::TempDir Data;
    mrltest::ScopedEnv Home("XDG_DATA_HOME", Data.Path());
    Groups.Write("Plant/Old.psl", QByteArray());
    ASSERT_TRUE(Tree->SetRootedAtFileSystemFolder(Plant));
    TAnswers Shown;
    EXPECT_FALSE(Menu->DeleteGroupNode()) << "nothing selected under the new root";
    ASSERT_TRUE(Tree->SetSelectedFolder(Plant + "/Old.psl"));
    EXPECT_TRUE(Menu->DeleteGroupNode());
    EXPECT_FALSE(QFileInfo::exists(Plant + "/Old.psl"));
    EXPECT_EQ(Shown.Texts.size(), 1);
}

TEST_F(LibraryBrowser, TheCacheFolderOfTheListedFolderIsOpenedOnlyWhenItExists)
{
    Copy("IEC_COIL.SYM");
    QStringList Opened;
    Menu->OnOpenFolder = [&Opened](const String& AFolder) { Opened << AFolder; };
    Menu->SetDir(Folder());
    // Nothing cached yet for this folder.
    EXPECT_TRUE(Menu->OpenCacheFolder().isEmpty());
    Load();
    Menu->RowPicture(0); // rendered and written to the picture cache
    const String Cached = Menu->OpenCacheFolder();
    ASSERT_FALSE(Cached.isEmpty());
    EXPECT_EQ(Opened, QStringList{Cached});
    EXPECT_TRUE(QFileInfo(Cached).isDir());
    EXPECT_TRUE(Menu->windowTitle().endsWith(QStringLiteral("    = ") + Cached));
}
