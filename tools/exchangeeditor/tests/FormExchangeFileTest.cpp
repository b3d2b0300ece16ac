// The editor's window over real exchange files: opening, the questions, editing rules, saving
// with a backup and under another name, write failures, the texts.

#include "EditorFixture.h"

#include "plugins/translation/core/Languages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace exchangeeditortest;

namespace {

// A folder nothing can be written into, for root too (the immutable flag); undone at the end.
class TReadOnlyFolder {
public:
    explicit TReadOnlyFolder(const QString& APath) : FPath(APath)
    {
        // The mode comes first and the flag second, because an immutable folder refuses a change
        // of its mode. The destructor goes the other way round for the same reason.
        QFile::setPermissions(FPath, QFile::ReadOwner | QFile::ExeOwner);
        // Permission bits do not stop root. The member remembers whether the flag was really set,
        // so the destructor clears only what was set here.
        if (::geteuid() == 0)
            FImmutable = SetFlag(true);
    }
    ~TReadOnlyFolder()
    {
        if (FImmutable)
            SetFlag(false);
        QFile::setPermissions(FPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A copy would lift the protection when it is destroyed, while the first object still counts
    // on it.
    TReadOnlyFolder(const TReadOnlyFolder&) = delete;
    TReadOnlyFolder& operator=(const TReadOnlyFolder&) = delete;
    // Whether a new file really cannot be made here.
    bool Holds() const
    {
        // Tries a real file instead of trusting the two calls above, since either of them can fail
        // without a word, for instance on a file system that has no such flag.
        QFile Probe(FPath + QStringLiteral("/probe"));
        if (!Probe.open(QIODevice::WriteOnly))
            return true;
        Probe.remove();
        return false;
    }

private:
    // Reads the folder's flags, changes the one bit and writes them back, so the other flags
    // survive. False means that nothing was changed.
    bool SetFlag(bool AOn)
    {
        // A folder can only be opened for reading; that is enough for the flag calls.
        const int Fd = ::open(QFile::encodeName(FPath).constData(), O_RDONLY | O_DIRECTORY);
        if (Fd < 0)
            return false;
        int Flags = 0;
        bool Done = ::ioctl(Fd, FS_IOC_GETFLAGS, &Flags) == 0;
        if (Done) {
            Flags = AOn ? (Flags | FS_IMMUTABLE_FL) : (Flags & ~FS_IMMUTABLE_FL);
            Done = ::ioctl(Fd, FS_IOC_SETFLAGS, &Flags) == 0;
        }
        ::close(Fd);
        return Done;
    }
    QString FPath;
    bool FImmutable = false;
};

// A language whose locale cannot be placed, so its code page counts as not installed.
TLangID UninstalledLanguage()
{
    // Which of these can be placed depends on the machine, so the first one that is not installed
    // is taken. 0 says that all are placed, and the test using it is then skipped.
    for (TLangID Lang : {TLangID(0x0C00), TLangID(0x1000), TLangID(0x7C00), TLangID(0x00F0)})
        if (!IsLanguageInstalled(Lang))
            return Lang;
    return 0;
}

} // namespace

TEST_F(EditorTest, OpensShowsAndClosesOneFile)
{
    const String File = WriteExchangeFile(QStringLiteral("plant.kvn-txf"));
    TFormExchangeFile& W = MakeForm();
    // The width leaves room for the whole path in the caption; in a narrow window it would be
    // shortened and the comparison below would fail.
    W.resize(1600, 600);
    W.show();
    EXPECT_EQ(W.windowTitle(), QStringLiteral("Edit exchange file"));
    // isVisibleTo() tells whether the grid itself was hidden, whatever the state of the window
    // around it.
    EXPECT_FALSE(W.Grid()->StringGrid->isVisibleTo(&W));
    EXPECT_FALSE(W.Action("ActionSave")->isEnabled());
    EXPECT_TRUE(W.Action("ActionOpen")->isVisible());
    EXPECT_FALSE(W.Action("ActionRowNotTranslated")->isVisible());
    EXPECT_EQ(W.menuBar(), W.Grid()->MainMenuExchangeFile);

    W.Open(File);
    ASSERT_NE(W.ActiveDocument(), nullptr);
    EXPECT_EQ(W.windowTitle(), QStringLiteral("Edit exchange file [") + File + u']');
    EXPECT_TRUE(W.Grid()->StringGrid->isVisibleTo(&W));
    EXPECT_TRUE(W.Action("ActionSave")->isEnabled());
    // Row 0 is the heading: with "Motor" and the two joined "Pump" texts, 1 + 2 gives 3.
    EXPECT_TRUE(W.Action("ActionSendMail")->isEnabled());
    // Equal texts share a row; no column but the languages.
    EXPECT_EQ(W.Grid()->Model().rowCount(), 3);
    EXPECT_EQ(W.Grid()->Columns(), 0u);
    EXPECT_FALSE(W.Modified());
    // A long operation shows its caption and bar in the status bar, and only while it runs.
    EXPECT_FALSE(W.ProgressBar()->isVisible());
    {
        // The bar lives as long as this pointer: making the manager shows bar and label, and the
        // end of the block destroys it and hides them.
        const std::shared_ptr<IProgressManager> Progress =
            W.GetProgressManager(QStringLiteral("Open"));
        EXPECT_TRUE(W.ProgressBar()->isVisible());
        EXPECT_EQ(W.ProgressBarLabel()->text(), QStringLiteral("Open"));
        // Progress runs from 0 to 1 and the bar in percent, so 1.0 shows as 100.
        Progress->Progress(1.0);
        EXPECT_EQ(W.ProgressBar()->value(), 100);
    }
    EXPECT_FALSE(W.ProgressBar()->isVisible());
    EXPECT_FALSE(W.ProgressBarLabel()->isVisible());
    try {
        // Open() never replaces a document; the callers that want this use OpenFile() or
        // OpenHandedOver().
        W.Open(File);
        ADD_FAILURE() << "a second file opened";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("A file is already opened"));
    }
    EXPECT_TRUE(W.CloseDocument());
    EXPECT_EQ(W.ActiveDocument(), nullptr);
    EXPECT_EQ(W.windowTitle(), QStringLiteral("Edit exchange file"));
    EXPECT_TRUE(Asked.empty());
}

TEST_F(EditorTest, ALongNameIsShortenedInTheCaption)
{
    const String File = WriteExchangeFile(
        QStringLiteral("a/very/long/folder/names/that/go/on/and/on/plant.kvn-txf"));
    TFormExchangeFile& W = MakeForm();
    // Too narrow for the path, so part of it gives way to "..." while the file name and the
    // closing bracket stay readable.
    W.resize(420, 300);
    W.Open(File);
    EXPECT_TRUE(W.windowTitle().contains(QStringLiteral("...")));
    EXPECT_TRUE(W.windowTitle().endsWith(QStringLiteral("plant.kvn-txf]")));
}

TEST_F(EditorTest, SourceCellsCannotBeEditedTargetCellsCan)
{
    TFormExchangeFile& W = MakeForm();
    W.Open(WriteExchangeFile(QStringLiteral("plant.kvn-txf")));
    translation::TCustomTranslationGrid& Grid = *W.Grid();
    const int Row = RowOf(QStringLiteral("Motor"));
    ASSERT_GT(Row, 0);
    // Asks for edit mode in a cell of the row and returns whether the grid granted it. Edit mode
    // is left first, or the answer for the cell before could still stand.
    const auto EditModeAt = [&](int ACol) {
        Grid.SetEditMode(false);
        // The grid's rows count the heading as row 0 and the view's model does not, so grid row 1
        // is view row 0.
        Grid.StringGrid->setCurrentIndex(Grid.StringGrid->model()->index(Row - 1, ACol));
        Grid.SetEditMode(true);
        return Grid.EditMode();
    };
    EXPECT_FALSE(EditModeAt(Grid.Model().SrcLanguageCol()));
    EXPECT_TRUE(EditModeAt(Grid.LanguageToColumn(1036)));
    Grid.SetEditMode(false);

    // Even a value that reaches the grid does not change a source text.
    EditCell(Row, 1033, QStringLiteral("Engine"));
    EXPECT_EQ(Grid.GetTextFromRow(Row)->Value(), QStringLiteral("Motor"));
    EXPECT_FALSE(W.Modified());
    EditCell(Row, 1036, QStringLiteral("Moteur"));
    EXPECT_EQ(Grid.GetTextFromRow(Row)->Translations().GetItem(1036), QStringLiteral("Moteur"));
    EXPECT_TRUE(W.Modified());
}

TEST_F(EditorTest, SavingTwiceKeepsTheVersionBeforeTheLastSaveAsBackup)
{
    const String File = WriteExchangeFile(QStringLiteral("plant.kvn-txf"));
    const QByteArray First = Dir.Read(QStringLiteral("plant.kvn-txf"));
    TFormExchangeFile& W = MakeForm();
    W.Open(File);
    EditCell(RowOf(QStringLiteral("Motor")), 1036, QStringLiteral("Moteur"));
    W.SaveWithBackup();
    EXPECT_FALSE(W.Modified());
    // The comparison is byte for byte: the backup is the file as it was before the save, not a
    // newly written version of it.
    EXPECT_EQ(Dir.Read(QStringLiteral("plant.BAK")), First);
    const QByteArray Second = Dir.Read(QStringLiteral("plant.kvn-txf"));
    EXPECT_NE(Second, First);

    EditCell(RowOf(QStringLiteral("Pump")), 1031, QStringLiteral("Pumpe"));
    W.SaveWithBackup();
    // One backup is kept. The second save replaces the first version in it by the second.
    EXPECT_EQ(Dir.Read(QStringLiteral("plant.BAK")), Second);
    // The count also shows that no temporary file of either save was left behind.
    EXPECT_EQ(QDir(Dir.Path()).entryList(QDir::Files).size(), 3) // file, backup, Translate.ini
        << QDir(Dir.Path()).entryList(QDir::Files).join(u' ').toStdString();
    EXPECT_EQ(W.ImportExportPath(), QFileInfo(File).absolutePath());

    // The edits read back; the joined texts both took the translation.
    TTranslation Back;
    // A separate translation reads the file from disk, so the checks do not depend on what the
    // window holds in memory.
    Back.LoadFromFile(File, nullptr);
    ASSERT_EQ(Back.TextCount(), 3);
    EXPECT_EQ(Back.GetText(0)->Translations().GetItem(1036), QStringLiteral("Moteur"));
    EXPECT_EQ(Back.GetText(0)->Translations().GetItem(1031), QStringLiteral("Motor de"));
    // One edit in the joined row has to reach both texts: 1 and 2 are the two "Pump" entries.
    EXPECT_EQ(Back.GetText(1)->Translations().GetItem(1031), QStringLiteral("Pumpe"));
    EXPECT_EQ(Back.GetText(2)->Translations().GetItem(1031), QStringLiteral("Pumpe"));
    EXPECT_TRUE(Asked.empty());
}

TEST_F(EditorTest, AFailedSaveLeavesTheFileAndItsBackupAndNamesTheFailure)
{
    const String File = WriteExchangeFile(QStringLiteral("plant.kvn-txf"));
    // The content differs from the exchange file's, so a backup overwritten by the failed save
    // would be noticed.
    Dir.Write(QStringLiteral("plant.BAK"), "older");
    TFormExchangeFile& W = MakeForm();
    W.Open(File);
    EditCell(RowOf(QStringLiteral("Motor")), 1036, QStringLiteral("Moteur"));
    const QByteArray Before = Dir.Read(QStringLiteral("plant.kvn-txf"));
    // What must hold after each failure: the file's bytes are the old ones, the document still
    // counts as modified so that the edits can be saved again, and no temporary file ending in "~"
    // remains, hidden ones included.
    const auto ExpectUntouched = [&](const char* ACase) {
        EXPECT_EQ(Dir.Read(QStringLiteral("plant.kvn-txf")), Before) << ACase;
        EXPECT_TRUE(W.Modified()) << ACase;
        const QStringList Stray =
            QDir(Dir.Path()).entryList({QStringLiteral("*~")}, QDir::AllEntries | QDir::Hidden);
        EXPECT_TRUE(Stray.isEmpty()) << ACase << ": " << Stray.join(u' ').toStdString();
    };
    {
        // The block ends the protection before the second case, which has to write into the same
        // folder.
        TReadOnlyFolder ReadOnly(Dir.Path());
        // If the folder can still be written to, the save would succeed and say nothing about
        // failures; this is reported as a failure of its own.
        if (ReadOnly.Holds()) {
            try {
                W.SaveWithBackup();
                ADD_FAILURE() << "saved into a read-only folder";
            } catch (const Exception& E) {
                EXPECT_TRUE(E.Message().contains(File)) << E.Message().toStdString();
                EXPECT_TRUE(E.Message().contains(QStringLiteral("unchanged")));
            }
        } else {
            ADD_FAILURE() << "the folder could not be made read-only";
        }
    }
    ExpectUntouched("read-only folder");
    EXPECT_EQ(Dir.Read(QStringLiteral("plant.BAK")), QByteArray("older"));

    // A backup name the old file cannot take.
    QFile::remove(Dir.File(QStringLiteral("plant.BAK")));
    // This makes "plant.BAK" a folder with a file in it, and a file cannot be renamed over a
    // folder. Here the new content can be written and only the step to the backup fails.
    Dir.Write(QStringLiteral("plant.BAK/keep"), "kept");
    try {
        W.SaveWithBackup();
        ADD_FAILURE() << "saved over a folder";
    } catch (const Exception& E) {
        EXPECT_TRUE(E.Message().contains(Dir.File(QStringLiteral("plant.BAK"))))
            << E.Message().toStdString();
    }
    ExpectUntouched("backup is a folder");
    // The obstacle itself has to survive: a save may not clear away a folder to get its backup
    // name.
    EXPECT_EQ(Dir.Read(QStringLiteral("plant.BAK/keep")), QByteArray("kept"));
}

// The open dialog of a first start shows the documents folder, not the program's; after a save
// the dialogs start where that file went.
TEST_F(EditorTest, TheFileDialogsStartInTheDocumentsFolderThenWhereTheLastFileWent)
{
    // The documents folder is derived from HOME and the configuration folder, so both point into
    // the test folder; the real user's settings would otherwise decide the result.
    const mrltest::ScopedEnv home("HOME", Dir.File(QStringLiteral("home")));
    const mrltest::ScopedEnv config("XDG_CONFIG_HOME", Dir.File(QStringLiteral("home/.config")));
    // canonicalPath() is empty for a folder that does not exist, so it is made before its path is
    // taken.
    ASSERT_TRUE(QDir(Dir.Path()).mkpath(QStringLiteral("home/Documents")));
    const String documents = QDir(Dir.File(QStringLiteral("home/Documents"))).canonicalPath();
    String shown;
    QTimer look;
    // The file dialog blocks its caller in an event loop of its own, where this timer still fires.
    // It notes the dialog's folder and rejects the dialog; without that the test would wait
    // forever.
    QObject::connect(&look, &QTimer::timeout, [&shown] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            shown = QDir(dialog->directory()).canonicalPath();
            dialog->reject();
        }
    });
    look.start(10);
    {
        // Built directly, because MakeForm() replaces AskOpenFileName by the script and no dialog
        // would appear.
        TFormExchangeFile fresh(Home());
        EXPECT_TRUE(fresh.AskOpenFileName().isEmpty());
        EXPECT_EQ(shown, documents);
    }
    look.stop();

    const String File = WriteExchangeFile(QStringLiteral("plant.kvn-txf"));
    ASSERT_TRUE(QDir(Dir.Path()).mkpath(QStringLiteral("jobs")));
    SaveName = Dir.File(QStringLiteral("jobs/copy.kvn-txf"));
    TFormExchangeFile& W = MakeForm();
    W.Open(File);
    W.SaveAs();
    // Both sides are made canonical, so a symbolic link in the temporary folder's path does not
    // make equal folders differ.
    EXPECT_EQ(QDir(W.DialogFolder()).canonicalPath(),
              QDir(Dir.File(QStringLiteral("jobs"))).canonicalPath());
}

TEST_F(EditorTest, SaveAsOntoAnExistingFileAsksAndMakesNoBackup)
{
    const String File = WriteExchangeFile(QStringLiteral("plant.kvn-txf"));
    SaveName = Dir.File(QStringLiteral("other.kvn-txf"));
    // No valid exchange file, which does not matter: the question depends on the name being taken,
    // not on the content.
    Dir.Write(QStringLiteral("other.kvn-txf"), "theirs");
    TFormExchangeFile& W = MakeForm();
    W.Open(File);
    EditCell(RowOf(QStringLiteral("Motor")), 1036, QStringLiteral("Moteur"));

    Answers = {QMessageBox::No};
    W.SaveAs();
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Text,
              QStringLiteral("The file %1 does already exist. Overwrite?").arg(SaveName));
    EXPECT_EQ(Asked[0].Buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(Dir.Read(QStringLiteral("other.kvn-txf")), QByteArray("theirs"));
    // Refusing the overwrite is no save, so the changes still count as unsaved.
    EXPECT_TRUE(W.Modified());

    Answers = {QMessageBox::Yes};
    W.SaveAs();
    EXPECT_EQ(Asked.size(), 2u);
    EXPECT_FALSE(W.Modified());
    // After a successful save the document goes on under the new name, and the next plain save
    // would write there.
    EXPECT_EQ(W.ActiveDocument()->Filename(), SaveName);
    // Neither the overwritten file nor the one opened at first gets a backup; that belongs to
    // SaveWithBackup() alone.
    EXPECT_FALSE(QFileInfo::exists(Dir.File(QStringLiteral("other.BAK"))));
    EXPECT_FALSE(QFileInfo::exists(Dir.File(QStringLiteral("plant.BAK"))));
    TTranslation Back;
    Back.LoadFromFile(SaveName, nullptr);
    EXPECT_EQ(Back.GetText(0)->Translations().GetItem(1036), QStringLiteral("Moteur"));
}

TEST_F(EditorTest, OnlyAFirstArgumentThatIsNoSwitchIsOpened)
{
    const String File = WriteExchangeFile(QStringLiteral("plant.kvn-txf"));
    // Each case gives a command line and whether it should open a file. The last one puts the
    // switch behind the name, which must not disturb the opening.
    const struct {
        QStringList Arguments;
        bool Opens;
    } Cases[] = {
        {{QStringLiteral("/N") + Dir.Path()}, false},
        {{QStringLiteral("/Nsomething")}, false},
        {{QStringLiteral("-x")}, false},
        {{QStringLiteral("/x"), QStringLiteral("-y")}, false},
        {{}, false},
        {{File, QStringLiteral("/N:") + Dir.Path()}, true},
    };
    for (const auto& Case : Cases) {
        TFormExchangeFile& W = MakeForm();
        W.ProcessCommandLine(Case.Arguments);
        EXPECT_EQ(W.ActiveDocument() != nullptr, Case.Opens)
            << Case.Arguments.join(u' ').toStdString();
        // Only the first activation reads the command line.
        if (!Case.Opens) {
            // The first call uses up the command line even when it named no file, so a later one
            // with a valid file does nothing.
            W.ProcessCommandLine({File});
            EXPECT_EQ(W.ActiveDocument(), nullptr);
        }
    }
    EXPECT_TRUE(Asked.empty());

    // A file that cannot be read is told and leaves the window empty.
    Dir.Write(QStringLiteral("broken.kvn-txf"), "<?xml version=\"1.0\"?>\n<KVN-TXF><Texts>");
    TFormExchangeFile& W = MakeForm();
    // The switch in front is passed over and the second argument is taken. The text written above
    // ends with its elements still open, so reading it fails.
    W.ProcessCommandLine({QStringLiteral("/BATCH"), Dir.File(QStringLiteral("broken.kvn-txf"))});
    EXPECT_EQ(W.ActiveDocument(), nullptr);
    // ProcessCommandLine() reports the error through Ask and does not throw, unlike Open().
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Type, TToolDialogType::Error);
    EXPECT_TRUE(Asked[0].Text.contains(QStringLiteral("broken.kvn-txf")))
        << Asked[0].Text.toStdString();
    EXPECT_FALSE(W.Grid()->StringGrid->isVisibleTo(&W));
}

TEST_F(EditorTest, OpeningAnotherFileOffersToSaveTheModifiedOne)
{
    const String File = WriteExchangeFile(QStringLiteral("plant.kvn-txf"));
    OpenName = WriteExchangeFile(QStringLiteral("other.kvn-txf"));
    TFormExchangeFile& W = MakeForm();
    W.Open(File);
    EditCell(RowOf(QStringLiteral("Motor")), 1036, QStringLiteral("Moteur"));

    // Cancel stops before anything is replaced: the file, its edits and the modified state all
    // stay.
    Answers = {QMessageBox::Cancel};
    W.OpenFile();
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Text, QStringLiteral("Save changes to %1?").arg(File));
    EXPECT_EQ(Asked[0].Caption, QStringLiteral("Close"));
    EXPECT_EQ(Asked[0].Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(W.ActiveDocument()->Filename(), File);
    EXPECT_TRUE(W.Modified());

    Answers = {QMessageBox::No};
    W.OpenFile();
    EXPECT_EQ(W.ActiveDocument()->Filename(), OpenName);
    EXPECT_FALSE(W.Modified());
    // No throws the changes away, so nothing is written and no backup appears.
    EXPECT_FALSE(QFileInfo::exists(Dir.File(QStringLiteral("plant.BAK"))));

    // Yes saves with a backup before the next file opens.
    EditCell(RowOf(QStringLiteral("Pump")), 1031, QStringLiteral("Pumpe"));
    // The names change places: "other" is now open and modified, and the first file is the one to
    // open next.
    OpenName = File;
    Answers = {QMessageBox::Yes};
    W.OpenFile();
    EXPECT_EQ(W.ActiveDocument()->Filename(), File);
    // The backup proves that the answer Yes went through SaveWithBackup() and not a plain write.
    EXPECT_TRUE(QFileInfo::exists(Dir.File(QStringLiteral("other.BAK"))));
}

// A later start of the program hands its command line to this window.
TEST_F(EditorTest, AFileHandedOverByALaterStartOpensInTheSameWindow)
{
    const String File = WriteExchangeFile(QStringLiteral("plant.kvn-txf"));
    const String Other = WriteExchangeFile(QStringLiteral("other.kvn-txf"));
    TFormExchangeFile& W = MakeForm();
    // A later start passes its switches along with the file, so they are part of the lists here.
    const String Home = QStringLiteral("/N:") + Dir.Path();
    W.OpenHandedOver({Home});
    EXPECT_EQ(W.ActiveDocument(), nullptr) << "no file named";
    W.OpenHandedOver({File, Home});
    ASSERT_NE(W.ActiveDocument(), nullptr);
    EXPECT_EQ(W.ActiveDocument()->Filename(), File);
    // A later activation does not open the first start's arguments over it.
    W.ProcessCommandLine({Other});
    EXPECT_EQ(W.ActiveDocument()->Filename(), File);

    EditCell(RowOf(QStringLiteral("Motor")), 1036, QStringLiteral("Moteur"));
    Answers = {QMessageBox::Cancel};
    W.OpenHandedOver({Other, Home});
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_EQ(W.ActiveDocument()->Filename(), File) << "refused: the changes stay";
    Answers = {QMessageBox::No};
    // The same hand-over again, now answered with No: the changes are dropped and the other file
    // takes the window.
    W.OpenHandedOver({Other, Home});
    EXPECT_EQ(W.ActiveDocument()->Filename(), Other);
    // The file already shown is only shown again.
    W.OpenHandedOver({Other, Home});
    // Two questions in all, one for the refused and one for the accepted hand-over; showing the
    // same file again adds none.
    EXPECT_EQ(Asked.size(), 2u);
    EXPECT_EQ(W.ActiveDocument()->Filename(), Other);
}

TEST_F(EditorTest, ClosingTheWindowAsksOnce)
{
    TFormExchangeFile& W = MakeForm();
    W.show();
    W.Open(WriteExchangeFile(QStringLiteral("plant.kvn-txf")));
    EditCell(RowOf(QStringLiteral("Motor")), 1036, QStringLiteral("Moteur"));
    Answers = {QMessageBox::Cancel};
    // close() returns false when the window refused the close event, and the document is still
    // there.
    EXPECT_FALSE(W.close());
    EXPECT_NE(W.ActiveDocument(), nullptr);
    Answers = {QMessageBox::No};
    EXPECT_TRUE(W.close());
    // One question for each of the two attempts. Closing the document and closing the window must
    // not both ask.
    EXPECT_EQ(Asked.size(), 2u);
    EXPECT_EQ(W.ActiveDocument(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(Dir.File(QStringLiteral("plant.BAK"))));
}

TEST_F(EditorTest, ALanguageWithoutCodePageAsksAndCancelClosesTheFile)
{
    const TLangID Missing = UninstalledLanguage();
    // With every candidate placed there is no language that could raise the question, so the test
    // is skipped and not passed.
    if (!Missing)
        GTEST_SKIP() << "every candidate language is placed here";
    const String File = WriteExchangeFile(QStringLiteral("plant.kvn-txf"), {1031, Missing});
    TFormExchangeFile& W = MakeForm();
    Answers = {QMessageBox::Cancel};
    // Cancelling at this question is no error: Open() returns normally and leaves the window
    // without a document.
    W.Open(File);
    EXPECT_EQ(W.ActiveDocument(), nullptr);
    EXPECT_FALSE(W.Grid()->StringGrid->isVisibleTo(&W));
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Caption, QStringLiteral("Warning"));
    EXPECT_EQ(Asked[0].Buttons, QMessageBox::Cancel | QMessageBox::Ignore);
    EXPECT_TRUE(Asked[0].Text.startsWith(
        QStringLiteral("There is no code page conversion table installed for ")));
    EXPECT_TRUE(Asked[0].Text.endsWith(
        QStringLiteral("before continuing. \nOtherwise, characters that cannot be converted, "
                       "will be discarded!")));

    Answers = {QMessageBox::Ignore};
    // The same window can open the file again because the cancelled attempt left no document. The
    // earlier answer is not remembered, so the question comes once more.
    W.Open(File);
    EXPECT_NE(W.ActiveDocument(), nullptr);
    EXPECT_EQ(Asked.size(), 2u);
}

TEST_F(EditorTest, TextsAreBuiltInWithoutLanguageIniAndToolTextsWithIt)
{
    {
        TFormExchangeFile& W = MakeForm();
        EXPECT_FALSE(W.Localized());
        EXPECT_EQ(W.windowTitle(), QStringLiteral("Edit exchange file"));
        EXPECT_EQ(W.EditorTexts().OverwriteQuestion,
                  QStringLiteral("The file %s does already exist. Overwrite?"));
        EXPECT_EQ(W.EditorTexts().FileFilter,
                  QStringLiteral("Translation Exchange Files(*.KVN-TXF)|*.KVN-TXF|All files "
                                 "(*.*)|*.*"));
        W.ShowAbout();
        ASSERT_EQ(Asked.size(), 1u);
        // The text is compared in two parts, from the start to the opening bracket and from the
        // closing bracket on; what stands between them is left open.
        EXPECT_TRUE(
            Asked[0].Text.startsWith(QStringLiteral("KORVANE Translation Exchange File Editor (")));
        EXPECT_TRUE(Asked[0].Text.endsWith(
            QStringLiteral(")\n\nFor editing texts in KORVANE projects via KVN-TXF files\n\n\n"
                           "https://mrlcad.org/wendral\n")));
        EXPECT_EQ(Asked[0].Caption, QStringLiteral("About"));
    }
    // The first window goes before Language.ini is written, and a new one is made after it, since
    // the texts belong to the window and are chosen when it is built.
    Form.reset();
    Dir.Write(QStringLiteral("Language.ini"), "[Language]\nLangCode=pl\n");
    TFormExchangeFile& W = MakeForm();
    EXPECT_TRUE(W.Localized());
    EXPECT_EQ(W.windowTitle(), GetToolString(45054));
    // Guards the line above, which would also hold if the tool text were just the built-in English
    // one.
    EXPECT_NE(W.windowTitle(), QStringLiteral("Edit exchange file"));
    EXPECT_EQ(QApplication::applicationDisplayName(), GetToolString(45054));
    EXPECT_EQ(W.EditorTexts().FileFilter, GetToolString(45143) +
                                              QStringLiteral("(*.KVN-TXF)|*.KVN-TXF|") +
                                              GetToolString(61009) + QStringLiteral(" (*.*)|*.*"));
    EXPECT_EQ(W.Action("ActionOpen")->text(), GetToolString(203));
}

TEST(EditorFileFilter, PatternsAreOfferedInBothCases)
{
    // Turns "name|pattern" pairs into Qt's form, joined by ";;". File names here are
    // case-sensitive, so "*.KVN-TXF" is joined by "*.kvn-txf"; "*.*" has no letters and stays
    // single. The pattern already written in the name is replaced, not repeated.
    EXPECT_EQ(exchangeeditor::DialogFileFilter(QStringLiteral(
                  "Translation Exchange Files(*.KVN-TXF)|*.KVN-TXF|All files (*.*)|*.*")),
              QStringLiteral("Translation Exchange Files (*.KVN-TXF *.kvn-txf);;All files (*.*)"));
}
