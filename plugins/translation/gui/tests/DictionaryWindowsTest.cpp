/*
 * Checks the progress display, the old dictionary import dialogs, the dialog for a new dictionary
 * and the window that lists the active dictionaries. Most dialogs are driven without running them
 * modally: a test sets their state, clicks a button and reads the result. File and language
 * questions of the list window go through hooks that the test fills in. The active dictionaries,
 * the configuration and the window opener are shared between tests, so the fixture empties the
 * list before each test and takes the opener back after it.
 */
#include "plugins/translation/gui/DicImportDialogs.h"
#include "plugins/translation/gui/DictionariesWindow.h"
#include "plugins/translation/gui/NewDictionaryDlg.h"
#include "plugins/translation/gui/ProgressHelper.h"

#include "plugins/base/KvnDefs.h"
#include "plugins/translation/core/DictionaryDB.h"
#include "plugins/translation/core/TranslateConfig.h"
#include "plugins/translation/core/tests/TranslationFixtures.h"
#include "plugins/translation/gui/tests/ScreenshotSupport.h"
#include "tools/toolkit/FormExecution.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

using namespace translationtest;

constexpr TLangID Danish = 1030, English = 1033, German = 1031;

// Starts each test with no active dictionaries and offers a way to make small dictionary files in
// the test folder.
class DictionaryWindowsTest : public TConfiguredTranslationTest {
protected:
    void SetUp() override
    {
        TConfiguredTranslationTest::SetUp();
        SetActiveDictionaries(TActiveDictionaries());
    }
    void TearDown() override
    {
        // The opener set by the list test refers to that test's local variables and would dangle
        // after it.
        SetDictionaryWindowOpener({});
        TConfiguredTranslationTest::TearDown();
    }
    // Creates the file, adds the one text "Motor" without translations and closes it again on
    // return, so that the tests can open, move or delete it freely.
    String NewDictionary(const QString& AName, TLangID AFrom, const TLangIDArray& ATo)
    {
        const String File = Dir.File(AName);
        TDictionaryFiler::CreateNew(File, AFrom, ATo);
        TTextDictionaryDB Dictionary;
        Dictionary.OpenFile(File, nullptr);
        Dictionary.AddText()->SetValue(QStringLiteral("Motor"));
        return File;
    }
};

// Covers both outlets of the helper: a bar lent by the caller, which keeps the dialog hidden, and
// the helper's own dialog.
TEST_F(DictionaryWindowsTest, ProgressGoesToTheCallersBarOrTheDialog)
{
    TProgressHelper Helper(nullptr, {}, false);
    QProgressBar Bar;
    Bar.setRange(0, 100);
    Helper.SetProgressBar(&Bar);
    {
        auto Manager = Helper.GetProgressManager(QStringLiteral("Reading"), QStringLiteral("File"));
        EXPECT_FALSE(Helper.Dialog()->isVisible());
        // The lent bar counts steps and does not show the fraction: 0.05 and 0.1 both leave it at
        // 1, 0.5 puts it at 2 and not at 50, and 1.0 takes it to its end at 100.
        const struct {
            double Fraction;
            int Position;
        } Steps[] = {{0.05, 1}, {0.1, 1}, {0.5, 2}, {0.6, 3}, {1.0, 100}};
        for (const auto& Step : Steps) {
            Manager->Progress(Step.Fraction);
            EXPECT_EQ(Bar.value(), Step.Position) << Step.Fraction;
        }
    }
    // The bar was declared after the helper and is destroyed before it, so the helper must let go
    // of it first.
    Helper.SetProgressBar(nullptr);
    String Seen;
    TProgressHelper Shown(
        nullptr, [&Seen](const String& ACaption) { Seen = ACaption; }, false);
    {
        auto Manager = Shown.GetProgressManager(QStringLiteral("Opening dictionary"),
                                                QStringLiteral("KvnDictionary DAN - ENU.MDB"));
        EXPECT_TRUE(Shown.Dialog()->isVisible());
        // A section covers part of the whole: 0.8 of a section of 0.5 is 0.4, shown as 40. The
        // next section takes the other half, and its 1.0 fills the bar.
        Manager->SectionsBegin(0.5);
        Manager->Progress(0.8);
        EXPECT_EQ(Shown.Dialog()->ProgressBar->value(), 40);
        Screenshot(Shown.Dialog(), QStringLiteral("translation_progress"));
        Manager->SectionsNext(0.5);
        Manager->Progress(1.0);
        EXPECT_EQ(Shown.Dialog()->ProgressBar->value(), Shown.Dialog()->ProgressBar->maximum());
        EXPECT_EQ(Seen, QStringLiteral("Opening dictionary"));
        // The dialog's abort reaches the manager with the next progress; the run reads it.
        Shown.Abort();
        // Abort does not reach the manager by itself. A worker that never reports progress would
        // not see the request.
        EXPECT_FALSE(Manager->GetAborted());
        Manager->Progress(1.0);
        EXPECT_TRUE(Manager->GetAborted());
    }
    // The dialog goes with the manager, at the end of the block above, and needs no call to hide
    // it.
    EXPECT_FALSE(Shown.Dialog()->isVisible());
}

// A worker's run waits in the modal dialog, which closes when the thread ends; a thread that
// already ended shows nothing; the simple form is no higher than its status bar.
TEST_F(DictionaryWindowsTest, TheModalDialogWaitsForTheThread)
{
    TProgressHelper Helper(nullptr, {}, false);
    // Atomic because the worker thread reads it while the main thread sets it.
    std::atomic<bool> Go{false};
    bool WasModal = false;
    std::unique_ptr<QThread> Worker(QThread::create([&Go] {
        while (!Go.load())
            QThread::yieldCurrentThread();
    }));
    // Once the dialog runs its own loop, the worker may end.
    QTimer::singleShot(0, &Helper, [&] {
        // The state is noted before the worker is released; once the thread ends, the dialog
        // closes and there would be nothing left to see.
        WasModal = Helper.Dialog()->isModal() && Helper.Dialog()->isVisible();
        Go = true;
    });
    Worker->start();
    // Blocks until the thread ends. The step that releases the worker has to be queued before this
    // line, or both would wait for ever.
    Helper.ShowModalProgressDlg(Worker.get());
    EXPECT_TRUE(WasModal);
    // Makes sure that the thread has ended before its object is reused below and finally deleted;
    // Qt does not allow a running thread to be destroyed.
    EXPECT_TRUE(Worker->wait());
    EXPECT_FALSE(Helper.Dialog()->isVisible());
    EXPECT_FALSE(Helper.Dialog()->ButtonAbort->isVisible());
    Helper.ShowModalProgressDlg(Worker.get());
    EXPECT_FALSE(Helper.Dialog()->isVisible());

    Helper.SetSimpleProgress();
    EXPECT_TRUE(Helper.Dialog()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(Helper.Dialog()->height(), Helper.Dialog()->StatusBar->sizeHint().height());
}

TEST_F(DictionaryWindowsTest, PathsShortenFolderByFolder)
{
    const String Path = QStringLiteral("C:\\Data\\Projects\\Old\\Dictionaries\\old.DIC");
    QStringList Steps;
    // Width is counted in characters here. The full path has 41, the first short form 40 and the
    // next 31, so widths 39 down to 31 give the same text.
    for (int Width = int(Path.size()); Width >= 0; --Width) {
        const String Short = ShortenPathToWidth(
            Path, [](const String& AText) { return int(AText.size()); }, Width);
        // Keeps a form only when it differs from the last one. The bare file name ends the list
        // although it does not fit widths below 7: it is never cut.
        if (Steps.isEmpty() || Steps.last() != Short)
            Steps << Short;
    }
    EXPECT_EQ(Steps,
              (QStringList{Path, QStringLiteral("C:\\...\\Projects\\Old\\Dictionaries\\old.DIC"),
                           QStringLiteral("C:\\...\\Old\\Dictionaries\\old.DIC"),
                           QStringLiteral("C:\\...\\Dictionaries\\old.DIC"),
                           QStringLiteral("C:\\...\\old.DIC"), QStringLiteral("...\\old.DIC"),
                           QStringLiteral("old.DIC")}));
    // The expected text has exactly 16 characters, so a result that just fits is accepted. The
    // leading "/" is kept the way "C:\" is kept above.
    EXPECT_EQ(ShortenPathToWidth(
                  QStringLiteral("/home/anna/dic/old.DIC"),
                  [](const String& AText) { return int(AText.size()); }, 16),
              QStringLiteral("/.../dic/old.DIC"));
}

TEST_F(DictionaryWindowsTest, TheLanguageDialogProposesAndInsistsOnEveryRow)
{
    TFormDicFileLanguageImport Dialog(nullptr);
    Dialog.SetDictionaryFilename(QStringLiteral("C:\\Data\\Projects\\Old\\Dictionaries\\old.DIC"));
    // The first two names are matched to languages whether written in Danish or in German. The
    // third row is emptied below, so its proposal does not matter.
    Dialog.SetLangStrings(
        {QStringLiteral("engelsk"), QStringLiteral("Deutsch"), QStringLiteral("xqzv")});
    const TLangIDArray Proposed = Dialog.Languages();
    EXPECT_EQ(Proposed[0], English);
    EXPECT_EQ(Proposed[1], German);
    Dialog.FCmbs[2]->setCurrentIndex(-1);
    Dialog.show();
    Screenshot(&Dialog, QStringLiteral("translation_dic_languages"));
    Dialog.BtnOk->click();
    // The dialog was not run modally, so its result is still the initial 0: OK was refused, and
    // the reason is found in the log.
    EXPECT_EQ(Dialog.result(), 0);
    EXPECT_TRUE(Log().contains(QStringLiteral("Please select an item")));
    // Two rows may name the same language; the dialog insists on a choice in each row, not on
    // different ones.
    Dialog.FCmbs[2]->setCurrentIndex(Dialog.FCmbs[0]->currentIndex());
    Dialog.BtnOk->click();
    EXPECT_EQ(Dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(Dialog.Languages(), (TLangIDArray{English, German, English}));
}

// Three languages give three possible dictionaries, each language once as the source with the
// other two as targets, in the order given.
TEST_F(DictionaryWindowsTest, TheSelectionOffersEveryCombination)
{
    TFormSelectDictionariesToCreateConvert Dialog(nullptr, QStringLiteral("old.DIC"),
                                                  {Danish, English, German});
    ASSERT_EQ(Dialog.ChkListbox->count(), 3);
    const TLangID Firsts[] = {Danish, English, German};
    for (int I = 0; I < 3; ++I)
        EXPECT_TRUE(Dialog.ChkListbox->item(I)->text().startsWith(LanguageName(Firsts[I], 3)))
            << Dialog.ChkListbox->item(I)->text().toStdString();
    EXPECT_EQ(Dialog.ChkListbox->item(0)->text(),
              LanguageName(Danish, 3) + u' ' + GetToolString(45085).toLower() + u' ' +
                  LanguageName(English, 3) + QStringLiteral(", ") + LanguageName(German, 3));
    EXPECT_FALSE(Dialog.BtnOk->isEnabled());
    Dialog.ChkListbox->item(2)->setCheckState(Qt::Checked);
    EXPECT_TRUE(Dialog.BtnOk->isEnabled());
    // The result names the source language of each checked row, so row 2 alone gives German.
    EXPECT_EQ(Dialog.DictionariesToCreate(), TLangIDArray{German});
    Dialog.show();
    Screenshot(&Dialog, QStringLiteral("translation_dic_selection"));
}

TEST_F(DictionaryWindowsTest, ANewDictionaryStartsOnTheUsersLanguage)
{
    TCreateDictionaryDlg Dialog(nullptr, German);
    EXPECT_EQ(Dialog.FromLanguage(), German);
    // The user's language is proposed on both sides, and OK is available at once.
    EXPECT_EQ(Dialog.ToLanguages(), TLangIDArray{German});
    EXPECT_TRUE(Dialog.BtnOk->isEnabled());
    Dialog.SetToLanguages({English, Danish});
    EXPECT_EQ(Dialog.ToLanguages().size(), 2u);
    Dialog.show();
    Screenshot(&Dialog, QStringLiteral("translation_new_dictionary"));
    // A dictionary needs at least one target language, so clearing the list takes OK away.
    Dialog.ListBoxToLanguage->clearSelection();
    EXPECT_FALSE(Dialog.BtnOk->isEnabled());
    // The third language is proposed when it differs from the first, as Danish is for German. When
    // both are the same, English is proposed, or German if they are English already.
    EXPECT_EQ(DefaultTargetLanguages(English, English, English), TLangIDArray{German});
    EXPECT_EQ(DefaultTargetLanguages(German, German, German), TLangIDArray{English});
    EXPECT_EQ(DefaultTargetLanguages(German, German, Danish), TLangIDArray{Danish});
    EXPECT_EQ(DefaultTargetLanguages(Danish, German, German), TLangIDArray{German});

    std::vector<TLangID> Asked;
    // German passes without a question. The other identifier is asked about, and the cancel set in
    // the callback makes the whole check fail.
    EXPECT_FALSE(CheckLanguagesInstalled(
        {German, 0x7FFF},
        [&Asked](void*, TLangID ALang, int, bool& ACancel) {
            Asked.push_back(ALang);
            ACancel = true;
        },
        nullptr));
    EXPECT_EQ(Asked, std::vector<TLangID>{0x7FFF});
}

// Follows one list through adding, creating, changing direction, moving, a lost file and removal,
// then reads it back from the configuration. The row numbers depend on all the steps before them.
TEST_F(DictionaryWindowsTest, TheDictionariesWindowKeepsTheUsersList)
{
    const String DanishFile =
        NewDictionary(QStringLiteral("KvnDictionary DAN - ENU DEU.MDB"), Danish, {English, German});
    const String EnglishFile =
        NewDictionary(QStringLiteral("KvnDictionary ENU - DAN.MDB"), English, {Danish});
    Dir.Write(QStringLiteral("old.DIC"), "dansk\nengelsk\n|\nMotor\nMotor\n|\n");
    std::vector<String> Opened;
    // The opener hands out a pointer to this object, so it is declared outside the window's block
    // and outlives the window.
    TTextDictionaryDB Editing;
    SetDictionaryWindowOpener([&](QWidget*, const String& AFile) -> TTextDictionary* {
        Opened.push_back(AFile);
        Editing.OpenFile(AFile, nullptr);
        return &Editing;
    });
    {
        TFormDictionaries Window(nullptr);
        QStringList ToAdd{DanishFile, EnglishFile};
        Window.OnAskFilesToAdd = [&ToAdd] { return ToAdd; };
        Window.AddReference();
        ASSERT_EQ(Window.Dictionaries().Count(), 2);
        EXPECT_EQ(Window.Dictionaries().GetItem(0)->Name, QStringLiteral("DAN - ENU DEU"));
        // The conversion's question is declined (batch mode): nothing of it or after it.
        ToAdd = QStringList{Dir.File(QStringLiteral("old.DIC")), DanishFile};
        Window.AddReference();
        EXPECT_EQ(Window.Dictionaries().Count(), 2);

        Window.OnAskNewLanguages = [](TLangID& AFrom, TLangIDArray& ATo) {
            AFrom = German;
            ATo = {English};
            return true;
        };
        // The name is proposed from the two languages just chosen, and the file is put into the
        // test folder, not into the user's.
        Window.OnAskNewFile = [this](const String& AProposed) {
            EXPECT_EQ(AProposed, QStringLiteral("KvnDictionary DEU - ENU.MDB"));
            return Dir.File(AProposed);
        };
        Window.CreateNewDictionary();
        ASSERT_EQ(Window.Dictionaries().Count(), 3);
        // A new dictionary goes to the top of the list and is selected; the Danish one moves to
        // row 1 and the English one to row 2.
        EXPECT_EQ(Window.Dictionaries().GetItem(0)->Name, QStringLiteral("DEU - ENU"));
        EXPECT_EQ(Window.SelectedRow(), 0);
        EXPECT_EQ(Opened,
                  std::vector<String>{Dir.File(QStringLiteral("KvnDictionary DEU - ENU.MDB"))});

        Window.SelectRow(1);
        Window.ActionBothWays->trigger();
        EXPECT_TRUE(Window.Dictionaries().GetItem(1)->BothWays);
        Window.Dictionaries().GetItem(2)->Enabled = false;
        Window.show();
        Window.SelectRow(1);
        QApplication::processEvents();
        Screenshot(&Window, QStringLiteral("translation_dictionaries"));
        // Sets the check marks by hand for the picture of the menu, which is opened here without
        // the right click that normally brings it up.
        Window.ActionOneWay->setChecked(false);
        Window.ActionBothWays->setChecked(true);
        Window.PopupMenu1->popup(Window.mapToGlobal(QPoint(120, 60)));
        QApplication::processEvents();
        Screenshot(Window.PopupMenu1, QStringLiteral("translation_dictionaries_type_menu"));
        Window.PopupMenu1->close();

        // A dragged row dropped on another takes its place.
        const String Moved = Window.Dictionaries().GetItem(2)->Filename;
        // The English file goes from row 2 to row 0, which leaves the order English, German,
        // Danish.
        static_cast<TDictionariesModel*>(Window.Listview->model())->MoveEntry(2, 0);
        EXPECT_EQ(Window.Dictionaries().GetItem(0)->Filename, Moved);

        // The file is deleted while its entry stays in the list. Opening it must report the
        // missing file, and removing the entry must still work.
        QFile::remove(EnglishFile);
        Window.SelectRow(0);
        ASSERT_EQ(Window.Dictionaries().GetItem(0)->Filename, EnglishFile);
        Window.OpenDictionary();
        EXPECT_TRUE(Log().contains(QStringLiteral("The file %1 does not exist").arg(EnglishFile)));
        Window.RemoveReference();
        EXPECT_EQ(Window.Dictionaries().Count(), 2);
        Window.accept();
    }
    // Closing hands the list back and writes the file, the direction with it.
    ASSERT_EQ(ActiveDictionaries().Count(), 2);
    // The list in memory is emptied before loading, so what is found afterwards can have come from
    // the file alone.
    GetTranslateConfig().App().ClearActiveDictionaries();
    LoadTranslateConfig();
    TAppConfig& App = GetTranslateConfig().App();
    ASSERT_EQ(App.ActiveDictionariesCount(), 2);
    // With the English entry removed, German stands at 0 and Danish at 1, still with the direction
    // set in the window.
    EXPECT_EQ(App.GetActiveDictionary(1)->Filename, DanishFile);
    EXPECT_TRUE(App.GetActiveDictionary(1)->BothWays);
}

// Add and Create New start in the folder last used, but not in the settings folder, the
// default nobody chose: there the documents folder is offered.
TEST_F(DictionaryWindowsTest, FileDialogsStartInTheUsersFolder)
{
    // Canonical paths are compared because a test folder may be reached through a symbolic link,
    // and then two spellings mean the same folder.
    const QString Settings = QDir(Dir.Path()).canonicalPath();
    // The rest makes sense only while the default is the settings folder, so this is checked
    // first.
    ASSERT_EQ(QDir(GetTranslateConfig().App().Folders().LastDictionaryPath).canonicalPath(),
              Settings);
    {
        TFormDictionaries Window(nullptr);
        for (const bool Save : {false, true}) {
            EXPECT_NE(QDir(Window.DialogFolder(Save)).canonicalPath(), Settings) << Save;
            EXPECT_TRUE(QFileInfo(Window.DialogFolder(Save)).isDir()) << Save;
        }
    }
    // The folder has to exist before its canonical path is asked for; Qt returns an empty string
    // for a missing one.
    ASSERT_TRUE(QDir(Dir.Path()).mkpath(QStringLiteral("Words")));
    const QString Mine = QDir(Dir.File(QStringLiteral("Words"))).canonicalPath();
    GetTranslateConfig().App().Folders().LastDictionaryPath = Mine;
    SaveTranslateConfig();
    TFormDictionaries Window(nullptr);
    EXPECT_EQ(Window.DialogFolder(true), Mine);
    EXPECT_EQ(Window.DialogFolder(false), Mine);
}

} // namespace
