/*
 * Runs the helpers for project locks, recovery copies, backups, data lines and error texts, mostly
 * on real files in temporary folders. The fixture redirects the program folder, the home folder
 * and the lock identity, which are process-wide settings, so one test can act as several users in
 * turn. The lock tests compare the reported state with the bytes in the lock file. The recovery
 * and backup tests are sequences: later checks depend on the files that earlier steps left behind.
 */
#include "files/FileUtils.h"

#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString& AName)
{
    QFile file(AName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Returns nothing because ASSERT_TRUE needs a void function. A failed open leaves only this
// helper; the calling test goes on with the failure recorded.
void WriteAll(const QString& AName, const QByteArray& ABytes)
{
    QFile file(AName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(AName);
    file.write(ABytes);
}

// Projects and the home folder have separate temporary folders, so recovery copies land away from
// the projects. The destructor body runs before the members go, so the old home folder is back
// before its temporary replacement is deleted.
class FileUtilsTest : public ::testing::Test {
protected:
    FileUtilsTest()
    {
        SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
        ReloadLanguage(FSettings.Path());
        FOldHome = HomeFolder();
        SetHomeFolder(FSettings.Path() + u'/');
        Identity({"HOST", "", "alice"});
    }
    ~FileUtilsTest() override
    {
        SetLockIdentityProvider({});
        SetHomeFolder(FOldHome);
    }
    static void Identity(const TLockIdentity& AIdentity)
    {
        // Captured by value, since the provider is called after the argument, here a temporary,
        // has gone. One identity holds until the next call.
        SetLockIdentityProvider([AIdentity](const String&) { return AIdentity; });
    }
    QString Project(const QString& AName = QStringLiteral("Plant.PRO"))
    {
        const QString name = FDir.Path() + u'/' + AName;
        if (!QFileInfo::exists(name))
            WriteAll(name, ".KvnCADProject\r\n");
        return name;
    }

    mrltest::TempDir FDir;
    mrltest::TempDir FSettings;
    QString FOldHome;
};

} // namespace

TEST_F(FileUtilsTest, LockFileStatesFollowWhoWroteIt)
{
    const QString project = Project();
    const QString lock = GetProjectLockFileName(project);
    EXPECT_EQ(lock, FDir.Path() + QStringLiteral("/~$Plant.PRO"));
    EXPECT_EQ(GetProjectLockFileName(QStringLiteral("Plant.PRO")), QStringLiteral("~$Plant.PRO"));
    EXPECT_EQ(GetProjectLockFileName(QStringLiteral("C:\\Jobs\\Plant.PRO")),
              QStringLiteral("C:\\Jobs\\~$Plant.PRO"));

    EXPECT_EQ(GetProjectLockState(project), fl_NotLocked);
    ASSERT_TRUE(CreateProjectLockFile(project));
    EXPECT_EQ(ReadAll(lock), QByteArray("HOST\r\n\r\nalice\r\n"));
    EXPECT_EQ(GetProjectLockState(project), fl_LockedByMe);
    EXPECT_FALSE(GetProjectLockInfo(project).isEmpty());
    EXPECT_TRUE(GetProjectLockInfo(project).contains(QStringLiteral("alice")));

    // Differs from the writer only in case. Taking the lock again rewrites it, which is why the
    // later read finds host and ALICE in place of HOST and alice.
    Identity({"host", "", "ALICE"});
    EXPECT_EQ(GetProjectLockState(project), fl_LockedByMe) << "names compare without case";
    EXPECT_TRUE(CreateProjectLockFile(project)) << "an own lock is taken again";

    Identity({"OTHER", "", "alice"});
    EXPECT_EQ(GetProjectLockState(project), fl_Locked);
    EXPECT_FALSE(CreateProjectLockFile(project)) << "a foreign lock is never overwritten";
    EXPECT_EQ(ReadAll(lock), QByteArray("host\r\n\r\nALICE\r\n"));

    WriteAll(lock, "\r\n\r\n\r\n");
    EXPECT_EQ(GetProjectLockState(project), fl_NotLocked) << "three empty lines are no lock";
    EXPECT_TRUE(CreateProjectLockFile(project)) << "an emptied lock is taken";
    EXPECT_EQ(ReadAll(lock), QByteArray("OTHER\r\n\r\nalice\r\n"));

    EXPECT_TRUE(RemoveProjectLockFile(project));
    EXPECT_FALSE(QFileInfo::exists(lock));
    EXPECT_TRUE(RemoveProjectLockFile(project)) << "nothing to remove is success";
    EXPECT_TRUE(GetProjectLockInfo(project).isEmpty());
    EXPECT_TRUE(ReadLockFileContent(project).isEmpty());
    EXPECT_TRUE(QDir(FDir.Path()).entryList(QDir::Files | QDir::Hidden).size() == 1)
        << "no temporary file is left beside the project";
}

TEST_F(FileUtilsTest, ReadOnlyProjectIsReadOnlyWhateverTheLockSays)
{
    const QString project = Project();
    ASSERT_TRUE(CreateProjectLockFile(project));
    ASSERT_TRUE(QFile::setPermissions(project, QFile::ReadOwner | QFile::ReadGroup));
    EXPECT_EQ(GetProjectLockState(project), fl_ReadOnly);
    // One code, two texts: 5 gives text 1026 while the named file is write-protected and another
    // once it is writable, so the message depends on the file's state.
    EXPECT_EQ(GetIoErrorText(5, project), GetLanguageText(1026));
    QFile::setPermissions(project, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_NE(GetIoErrorText(5, project), GetLanguageText(1026));
}

// Two processes of different users race for one lock: exactly one holds it every time. One
// child process runs all rounds; each round starts both sides through a pipe.
TEST_F(FileUtilsTest, RacingProcessesNeverBothWinTheLock)
{
    const QString project = Project();
    int go[2];
    int result[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(result), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child holds copies of the fixture and of the test runner's state. It leaves through
    // _exit, which runs no destructors, so the temporary folders stay for the parent.
    if (child == 0) {
        ::close(go[1]);
        ::close(result[0]);
        Identity({"BOB-PC", "", "bob"});
        char start;
        // Blocks until the parent starts a round, and returns 0 once the parent closes its end,
        // which ends the loop. That end of file arrives only because the child closed its own copy
        // of the writing end above.
        while (::read(go[0], &start, 1) == 1) {
            const char won = CreateProjectLockFile(project) ? '1' : '0';
            if (::write(result[1], &won, 1) != 1)
                break;
        }
        ::_exit(0);
    }
    ::close(go[0]);
    ::close(result[1]);
    for (int round = 0; round < 1000; ++round) {
        SCOPED_TRACE(round);
        // The child is waiting in read at this point, so the removal cannot hit a lock taken in
        // the new round. It works whichever side won the last one.
        ASSERT_TRUE(RemoveProjectLockFile(project));
        ASSERT_EQ(::write(go[1], "x", 1), 1);
        const bool parentWon = CreateProjectLockFile(project);
        char childWon = 0;
        // Waits for the child's attempt to finish. Without this the state check could look at an
        // unfinished round, and the next removal could take away a lock just created.
        ASSERT_EQ(::read(result[0], &childWon, 1), 1);
        ASSERT_NE(parentWon, childWon == '1');
        ASSERT_EQ(GetProjectLockState(project), parentWon ? fl_LockedByMe : fl_Locked);
    }
    ::close(go[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    ::close(result[0]);
}

TEST_F(FileUtilsTest, RecoveryNamesKeepProjectsApart)
{
    QDir(FDir.Path()).mkpath(QStringLiteral("a"));
    QDir(FDir.Path()).mkpath(QStringLiteral("b"));
    const QString a = FDir.Path() + QStringLiteral("/a/Plant.PRO");
    const QString b = FDir.Path() + QStringLiteral("/b/Plant.PRO");
    const QString std = FDir.Path() + QStringLiteral("/a/Plant.STD");
    const QString rec = GetRecoveryFileName(a);
    // A recovery name is the project's base name, a ~ with a mark that differs between folders,
    // and an extension made of $ and the first two letters: PRO becomes $PR, STD becomes $ST. The
    // base name ends at the first dot, so A.B.PRO gives A.
    EXPECT_TRUE(rec.startsWith(HomeFolder() + QStringLiteral("Plant~"))) << qPrintable(rec);
    EXPECT_TRUE(rec.endsWith(QStringLiteral(".$PR")));
    EXPECT_EQ(GetRecoveryFileName(a), rec) << "stable";
    EXPECT_NE(GetRecoveryFileName(b), rec);
    EXPECT_TRUE(GetRecoveryFileName(std).endsWith(QStringLiteral(".$ST")));
    EXPECT_TRUE(QFileInfo(GetRecoveryFileName(FDir.Path() + QStringLiteral("/A.B.PRO")))
                    .fileName()
                    .startsWith(QStringLiteral("A~")));
    EXPECT_TRUE(QFileInfo(GetRecoveryFileName(QStringLiteral("C:\\Jobs\\Plant.PRO")))
                    .fileName()
                    .startsWith(QStringLiteral("Plant~")));
    // Two unsaved projects of one name and folder: the second copy has a name of its own, and
    // both, like the copies stored before further copies were numbered, name the project.
    const QString second = GetRecoveryFileName(a, 2);
    EXPECT_EQ(second, rec.chopped(4) + QStringLiteral("-2.$PR"));
    EXPECT_EQ(GetRecoveryFileName(a, 1), rec);
    for (const QString& copy : {rec, second, HomeFolder() + QStringLiteral("Plant.$PR"),
                                HomeFolder() + QStringLiteral("Plant~0123abcd-12.$ST")})
        EXPECT_EQ(RecoveryCopyProjectName(copy), QStringLiteral("Plant")) << qPrintable(copy);
    EXPECT_EQ(RecoveryCopyProjectName(HomeFolder() + QStringLiteral("Plant-2.$PR")),
              QStringLiteral("Plant-2"))
        << "a number without the folder's mark is the project's own";

    EXPECT_TRUE(FindRecoveryFile().isEmpty());
    WriteAll(GetRecoveryFileName(std), "s");
    EXPECT_EQ(FindRecoveryFile(), GetRecoveryFileName(std));
    WriteAll(rec, "p");
    EXPECT_EQ(FindRecoveryFile(), rec) << "projects before standards";

    EXPECT_TRUE(RenameRecoveryFile(a, b));
    EXPECT_FALSE(QFileInfo::exists(rec));
    EXPECT_EQ(ReadAll(GetRecoveryFileName(b)), QByteArray("p"));
    EXPECT_FALSE(RenameRecoveryFile(a, b)) << "nothing to move";

    EXPECT_TRUE(HandleRecoveryFile(b, false));
    EXPECT_FALSE(QFileInfo::exists(GetRecoveryFileName(b)));
    EXPECT_FALSE(HandleRecoveryFile(b, false));
    // Kept means moved to the trash, which a fresh account does not have yet.
    const QString data = FDir.Path() + QStringLiteral("/data");
    // The desktop trash lies under XDG_DATA_HOME, so this keeps the user's own trash out of the
    // test. The folder does not exist yet and has to be created by the call.
    const mrltest::ScopedEnv dataHome("XDG_DATA_HOME", data);
    const QString kept = QFileInfo(GetRecoveryFileName(std)).fileName();
    EXPECT_TRUE(HandleRecoveryFile(GetRecoveryFileName(std), true));
    EXPECT_FALSE(QFileInfo::exists(GetRecoveryFileName(std)));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("files/") + kept)))
        << "not in the current folder";
    // A file on another volume than the home folder can go to a trash folder of that volume, so
    // the content is looked for only where both are on one.
    if (QStorageInfo(FDir.Path()) == QStorageInfo(QDir::home())) {
        EXPECT_EQ(ReadAll(data + QStringLiteral("/Trash/files/") + kept), QByteArray("s"));
    }
}

TEST_F(FileUtilsTest, BackupKeepsThePreviousSaveAndAFailedSaveChangesNothing)
{
    const QString file = FDir.Path() + QStringLiteral("/X.PRO");
    const QString backup = FDir.Path() + QStringLiteral("/X.~PR");
    EXPECT_EQ(GetBackupFileName(file), backup);
    EXPECT_EQ(GetBackupFileName(QStringLiteral("S.SYM")), QStringLiteral("S.~SY"));
    EXPECT_EQ(GetPendingBackupFileName(file), FDir.Path() + QStringLiteral("/X.~~~"));

    // Plays one save. The third argument of BackupOnSave is true for the call before the file is
    // replaced and false for the one after it, whose fourth argument reports success. With AFail
    // nothing is written and failure is reported.
    const auto save = [&](const QByteArray& AContent, bool AFail) {
        EXPECT_TRUE(BackupOnSave(file, true, true, false));
        if (!AFail) {
            QFile temp(file + QStringLiteral(".new"));
            EXPECT_TRUE(temp.open(QIODevice::WriteOnly));
            temp.write(AContent);
            temp.close();
            EXPECT_EQ(::rename(QFile::encodeName(temp.fileName()).constData(),
                               QFile::encodeName(file).constData()),
                      0);
        }
        EXPECT_TRUE(BackupOnSave(file, true, false, !AFail));
        EXPECT_FALSE(QFileInfo::exists(GetPendingBackupFileName(file)));
    };
    // After three saves the file holds third and the backup second. The failed fourth leaves both
    // alone, so a failure must not push the good backup out.
    save("first", false);
    EXPECT_FALSE(QFileInfo::exists(backup)) << "no previous file, no backup";
    save("second", false);
    save("third", false);
    EXPECT_EQ(ReadAll(file), QByteArray("third"));
    EXPECT_EQ(ReadAll(backup), QByteArray("second"));
    save("fourth", true);
    EXPECT_EQ(ReadAll(file), QByteArray("third"));
    EXPECT_EQ(ReadAll(backup), QByteArray("second"));

    EXPECT_TRUE(BackupOnSave(file, false, true, false));
    EXPECT_TRUE(BackupOnSave(file, false, false, false));
    EXPECT_EQ(ReadAll(file), QByteArray("third")) << "without backups a failure keeps the file";

    // Large backups replaced (let go on a thread of their own): each save's backup is still
    // the save before it.
    const QByteArray large(5 << 20, 'L');
    // The failed save left third as the file, so the backups run third, fifth, sixth while the
    // file ends as seventh.
    for (const char* content : {"fifth", "sixth", "seventh"})
        save(large + content, false);
    EXPECT_EQ(ReadAll(file), large + "seventh");
    EXPECT_EQ(ReadAll(backup), large + "sixth");
}

TEST_F(FileUtilsTest, SplitDataLine)
{
    struct Row {
        const char* Line;
        const char* StartCode;
        QStringList Fields;
        const char* LineAfter;
    };
    // A doubled quote inside a quoted field stands for one, both in the field and in the line,
    // which is rewritten: 'it''s' becomes 'it's', one character shorter. Repeated blanks between
    // fields count as one separator, blanks at the end give one empty field, start codes match in
    // any case, and LX does not count as an L line.
    const Row rows[] = {
        {"L A 'it''s' \"x y\" B", "L", {"A", "it's", "x y", "B"}, "L A 'it's' \"x y\" B"},
        {"L '''x'", "L", {"'x"}, "L ''x'"},
        {"L A  B  ", "L", {"A", "B", ""}, nullptr},
        {"L \"\" B", "L", {"", "B"}, nullptr},
        {"LX", "L", {}, nullptr},
        {".KVNCADSYMBOL Name 1 2", ".KvnCADSymbol", {"Name", "1", "2"}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Line);
        String line = QString::fromUtf8(row.Line);
        TDecodeCountArray fields;
        SplitDataLine(fields, QString::fromUtf8(row.StartCode), QLatin1Char(' '), line,
                      QLatin1Char(' '));
        QStringList texts;
        for (int i = 0; i < fields.Count; ++i)
            texts << fields.Fields[static_cast<size_t>(i)].Text;
        EXPECT_EQ(texts, row.Fields);
        if (row.LineAfter) {
            EXPECT_EQ(line, QString::fromUtf8(row.LineAfter));
        }
    }
    TDecodeCountArray fields;
    String line = QStringLiteral("L AB 'c'");
    SplitDataLine(fields, QStringLiteral("L"), QLatin1Char(' '), line, QLatin1Char(' '));
    // Positions count from 1 and include the last character: AB spans 3 to 4, and the second field
    // spans 6 to 8 because its quotes are included.
    EXPECT_EQ(fields.Fields[0].Start, 3);
    EXPECT_EQ(fields.Fields[0].End, 4);
    EXPECT_EQ(fields.Fields[1].Start, 6);
    EXPECT_EQ(fields.Fields[1].End, 8);

    QString many = QStringLiteral("L");
    for (int i = 0; i < 30; ++i)
        many += QStringLiteral(" f%1").arg(i);
    // Fields count from 1, so field 25 of f0 to f29 is f24. Field 26 comes back empty although the
    // line has f25: 25 fields are the limit. A number beyond the fields of a short line also gives
    // an empty text.
    EXPECT_EQ(GetDataLineField(QStringLiteral("L"), u' ', u' ', 25, many), QStringLiteral("f24"));
    EXPECT_EQ(GetDataLineField(QStringLiteral("L"), u' ', u' ', 26, many), QString());
    EXPECT_EQ(GetDataLineField(QStringLiteral("L"), u' ', u' ', 2, QStringLiteral("L a")),
              QString());
}

TEST_F(FileUtilsTest, SmallHelpers)
{
    EXPECT_EQ(DecimalDigitCount(0), 1);
    EXPECT_EQ(DecimalDigitCount(-42), 1);
    EXPECT_EQ(DecimalDigitCount(100), 3);
    EXPECT_EQ(DecimalDigitCount(2147483647), 10);
    EXPECT_TRUE(IsNumericText(QStringLiteral("0123")));
    EXPECT_FALSE(IsNumericText(QStringLiteral(" ")));
    EXPECT_FALSE(IsNumericText(QStringLiteral("-1")));
    String name = QStringLiteral("a.PRO");
    // The joined name is returned and also written back to the argument, so name has to be set
    // anew before another call. A name that already has a folder is kept.
    EXPECT_EQ(AddDefaultFolder(name, QStringLiteral("/jobs")), QStringLiteral("/jobs/a.PRO"));
    EXPECT_EQ(name, QStringLiteral("/jobs/a.PRO"));
    name = QStringLiteral("/x/a.PRO");
    EXPECT_EQ(AddDefaultFolder(name, QStringLiteral("/jobs")), QStringLiteral("/x/a.PRO"));
    // One separator, the one the folder uses.
    for (const char* Folder : {"C:\\Dir", "C:\\Dir\\"}) {
        name = QStringLiteral("a.pro");
        EXPECT_EQ(AddDefaultFolder(name, QString::fromLatin1(Folder)),
                  QStringLiteral("C:\\Dir\\a.pro"))
            << Folder;
    }

    EXPECT_TRUE(CheckDriveReady(QStringLiteral("/home/x.PRO")));
    EXPECT_TRUE(GetIoErrorText(152, QStringLiteral("C:\\x")).endsWith(QStringLiteral("&&C:\\x")));
    EXPECT_TRUE(GetIoErrorText(2, QStringLiteral("/a/b.PRO")).contains(QStringLiteral("/a/b.PRO")));
    EXPECT_TRUE(GetIoErrorText(9999, QString()).contains(QStringLiteral("9999")));
    EXPECT_EQ(WindowsErrorTableSize(), 212);
    // The three flags choose number, symbolic name and description, in this order and joined by CR
    // LF. Code 35 has no entry and gets fixed texts in their places.
    EXPECT_EQ(GetWindowsErrorText(35, true, true, true),
              QStringLiteral("35\r\nUnknown Error-variable\r\nErrordescribtion not found."));
    EXPECT_EQ(GetWindowsErrorText(2, false, true, true),
              QStringLiteral("ERROR_FILE_NOT_FOUND\r\nThe system cannot find the file specified."));
    EXPECT_EQ(GetWindowsErrorText(0, false, false, true),
              QStringLiteral("The operation completed successfully."));
    EXPECT_EQ(GetWindowsErrorText(487, true, true, false),
              QStringLiteral("487\r\nERROR_INVALID_ADDRESS"));
    EXPECT_TRUE(GetIoErrorText(67, QString())
                    .endsWith(QStringLiteral("The network name cannot be found.")));
    // A translation, not the errno itself: on Linux EACCES is 13 and becomes 5, ENOSPC is 28 and
    // becomes 101, while ENOENT is 2 on both sides.
    EXPECT_EQ(IoResultOfErrno(ENOENT), 2);
    EXPECT_EQ(IoResultOfErrno(EACCES), 5);
    EXPECT_EQ(IoResultOfErrno(ENOSPC), 101);
}
