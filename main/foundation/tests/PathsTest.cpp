/*
 * Checks how names stored with backslashes and drive letters become native paths and back, how
 * files are found without regard to case, and how the program, home, recovery and special folders
 * are chosen. Tests that need real files make them in a temporary folder and compare full paths
 * below it. Drive folders, the program and home folders, the current directory and the environment
 * belong to the whole process, so what one test sets is visible to the next unless it is put back.
 */
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"

#include "platform/rtl/Exceptions.h"

#include "tests/testmain/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace {

TEST(Paths, StoredAndNativeNames)
{
    // A leading separator of either kind is enough, and so is a drive letter with no separator
    // after it, as in "C:x".
    for (const char* name : {"/x", "\\x", "C:x", "c:\\x", "\\\\server\\share"})
        EXPECT_TRUE(IsAbsoluteFileName(name)) << name;
    // A digit is no drive letter, and a name that still starts with a folder macro does not count
    // as absolute.
    for (const char* name : {"x", "x\\y", "1:\\x", "", ".\\x", "%SYSDIR%x"})
        EXPECT_FALSE(IsAbsoluteFileName(name)) << name;

    // Set with a small letter and a trailing slash on purpose: "P:" and "p:" must both use it, and
    // joining the rest must not double the slash.
    SetDriveFolder('p', "/srv/projects/");
    const std::pair<const char*, const char*> cases[] = {
        {"Symbols\\DEF.SYM", "Symbols/DEF.SYM"},
        {"/home/u/a.pro", "/home/u/a.pro"},
        {"C:\\Kvn\\A.PRO", "/Kvn/A.PRO"}, // a drive without a folder: from the root
        {"P:\\Plant\\A.PRO", "/srv/projects/Plant/A.PRO"},
        {"p:A.PRO", "/srv/projects/A.PRO"},
        {"P:", "/srv/projects/"},
    };
    for (const auto& [stored, native] : cases)
        EXPECT_EQ(StoredToNativePath(stored), native) << stored;
    EXPECT_EQ(NativeToStoredPath("/srv/projects/Plant/A.PRO"), "P:\\Plant\\A.PRO");
    EXPECT_EQ(NativeToStoredPath("/srv/projects"), "P:\\");
    // A drive folder matches only up to a separator. Otherwise "projects2" would pass for
    // "projects" followed by "2" and come out on drive P.
    EXPECT_EQ(NativeToStoredPath("/srv/projects2/x"), "\\srv\\projects2\\x");
    EXPECT_EQ(NativeToStoredPath("Symbols/DEF.SYM"), "Symbols\\DEF.SYM");
    // Takes the mapping away again, so P: leads to the root just as the unmapped C: does above.
    SetDriveFolder('P', "");
    EXPECT_EQ(StoredToNativePath("P:\\A.PRO"), "/A.PRO");
    EXPECT_THROW(SetDriveFolder('1', "/x"), EArgumentException);
}

TEST(Paths, ExistingFilesAreFoundWithoutRegardToCase)
{
    mrltest::TempDir dir;
    dir.Write("KvnCad.INI", "");
    dir.Write("Symbols/def.sym", "");
    // Both spellings lie side by side, which needs a file system that tells upper and lower case
    // apart.
    dir.Write("Both/a.ini", "");
    dir.Write("Both/A.INI", "");
    String found;
    EXPECT_TRUE(FindFileNoCase(dir.File("kvncad.ini"), found));
    EXPECT_EQ(found, dir.File("KvnCad.INI"));
    // Backslashes are accepted, and the spelling of the folder is corrected as well as that of the
    // file.
    EXPECT_TRUE(FindFileNoCase(dir.Path() + "\\SYMBOLS\\DEF.SYM", found));
    EXPECT_EQ(found, dir.File("Symbols/def.sym"));
    // A folder can be found too, and the trailing slash of the request is kept in the result.
    EXPECT_TRUE(FindFileNoCase(dir.File("symbols/"), found));
    EXPECT_EQ(found, dir.File("Symbols/"));
    EXPECT_TRUE(FindFileNoCase(dir.File("both/A.INI"), found)); // the exact spelling wins
    EXPECT_EQ(found, dir.File("Both/A.INI"));
    // Without the exact spelling, the first of the spellings in a case-sensitive name order.
    for (const char* name : {"Many/aBc", "Many/abc", "Many/ABc", "Many/x/abC"})
        dir.Write(name, "");
    // Capitals sort before small letters, so of ABc, aBc and abc the first is ABc.
    EXPECT_TRUE(FindFileNoCase(dir.File("MANY/ABC"), found));
    EXPECT_EQ(found, dir.File("Many/ABc"));
    EXPECT_TRUE(FindFileNoCase(dir.File("many/X/ABC"), found));
    EXPECT_EQ(found, dir.File("Many/x/abC"));
    EXPECT_FALSE(FindFileNoCase(dir.File("Symbols/MEASFIG.SYM"), found));
    // Without a match ResolveFileName does not fail but returns the name in native form.
    EXPECT_EQ(ResolveFileName(dir.Path() + "\\Symbols\\MEASFIG.SYM"),
              dir.File("Symbols/MEASFIG.SYM"));

    const QString saved = QDir::currentPath();
    // A relative name is looked up from the current directory, and the result stays relative.
    QDir::setCurrent(dir.Path());
    EXPECT_TRUE(FindFileNoCase("SYMBOLS\\DEF.SYM", found));
    EXPECT_EQ(found, "Symbols/def.sym");
    QDir::setCurrent(saved);
}

// The names of a folder walked once are kept, and a folder that changed since is read anew: an
// entry added, one removed, and a folder changed just now (whose stamp may not show a second
// change in the same tick).
TEST(Paths, AFolderChangedSinceItsLastLookIsReadAnew)
{
    mrltest::TempDir dir;
    dir.Write("Lib/abc.sym", "");
    const QByteArray lib = QFile::encodeName(dir.File("Lib"));
    // Stamped an hour ago: its names are kept after the first look.
    const auto age = [&] {
        timespec old[2];
        ::clock_gettime(CLOCK_REALTIME, &old[0]);
        old[0].tv_sec -= 3600;
        old[1] = old[0];
        // A failed assertion ends only this lambda, and the test would go on with the folder's
        // recent stamp.
        ASSERT_EQ(::utimensat(AT_FDCWD, lib.constData(), old, 0), 0);
    };
    age();
    String found;
    EXPECT_TRUE(FindFileNoCase(dir.File("LIB/ABC.SYM"), found));
    EXPECT_EQ(found, dir.File("Lib/abc.sym"));
    // A spelling that sorts first comes: the folder's stamp moved on.
    dir.Write("Lib/ABC.sym", "");
    // ABC.sym sorts before abc.sym, so a list kept from the first look would still answer abc.sym
    // and be noticed.
    EXPECT_TRUE(FindFileNoCase(dir.File("LIB/ABC.SYM"), found));
    EXPECT_EQ(found, dir.File("Lib/ABC.sym"));
    // Changed just now, twice in a row: each look reads the folder.
    ASSERT_TRUE(QFile::remove(dir.File("Lib/ABC.sym")));
    EXPECT_TRUE(FindFileNoCase(dir.File("LIB/ABC.SYM"), found));
    EXPECT_EQ(found, dir.File("Lib/abc.sym"));
    // This removal may fall into the same clock tick as the one before, so an equal stamp does not
    // prove the folder unchanged. A list kept from the last look would still find the deleted
    // file.
    ASSERT_TRUE(QFile::remove(dir.File("Lib/abc.sym")));
    EXPECT_FALSE(FindFileNoCase(dir.File("LIB/ABC.SYM"), found));
    // Kept again once old, then an entry removed.
    dir.Write("Lib/Def.sym", "");
    // Has to follow the write, because a new entry renews the folder's stamp.
    age();
    EXPECT_TRUE(FindFileNoCase(dir.File("LIB/DEF.SYM"), found));
    ASSERT_TRUE(QFile::remove(dir.File("Lib/Def.sym")));
    EXPECT_FALSE(FindFileNoCase(dir.File("LIB/DEF.SYM"), found));
}

TEST(Paths, NamesFromOutsideStayInTheirFolder)
{
    mrltest::TempDir dir;
    dir.Write("Lang/Kvn_UK.rc", "");
    EXPECT_EQ(FileInFolder(dir.Path(), "lang\\kvn_uk.rc"), dir.File("Lang/Kvn_UK.rc"));
    // A trailing slash on the folder is not doubled, and a file that does not exist yet still gets
    // its name.
    EXPECT_EQ(FileInFolder(dir.Path() + "/", "new.ini"), dir.File("new.ini"));
    // Refused are parent steps, even behind a harmless first part, names that start at a root or a
    // drive, and names that are empty or blank.
    for (const char* name :
         {"..\\secret", "a/../../secret", "/etc/passwd", "\\etc\\passwd", "C:\\x", "", "  "})
        EXPECT_THROW(FileInFolder(dir.Path(), name), EInOutError) << name;
}

TEST(Paths, ResolveSystemFolderFollowsTheNSwitch)
{
    mrltest::TempDir dir;
    // Only the path counts: no such file is made, and its folder is what the system folder must
    // become.
    const QString program = dir.File("bin/mrlcad");
    const QString bin = dir.File("bin/");
    const QString saved = QDir::currentPath();
    // "/N" without a folder means the current directory, which therefore has to be a known one.
    QDir::setCurrent(dir.Path());
    mrltest::ScopedEnv config("XDG_CONFIG_HOME", dir.File("config"));
    const QString own = dir.File("config/mrlcad/");
    // Home is the folder expected for the arguments. The row with "/nsettings\Work" shows that the
    // switch works in small letters and without a colon, that a relative folder counts from the
    // current directory, and that the first switch wins over a later one.
    struct Case {
        QStringList Arguments;
        QString Home;
    } cases[] = {
        {{}, own},
        {{"a.pro", "/x"}, own},
        {{"/N"}, dir.Path() + "/"},
        {{"/N:"}, dir.Path() + "/"},
        {{"/N:/srv/Settings"}, "/srv/Settings/"}, // not upper-cased
        {{"/nsettings\\Work", "/N:/other"}, dir.File("settings/Work/")},
        {{"/N:" + bin}, bin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("arguments: " + c.Arguments.join(' ').toStdString());
        // Set anew for each row, so that the last check of the loop shows that the call itself
        // clears the flag.
        SetWorkstation(true);
        String home, system;
        const bool differs = ResolveSystemFolder(home, system, c.Arguments, program);
        EXPECT_EQ(system, bin);
        EXPECT_EQ(home, c.Home) << c.Arguments.join(' ').toStdString();
        // False only for the last row, where the switch names the program folder itself.
        EXPECT_EQ(differs, c.Home != bin);
        EXPECT_EQ(ProgramFolder(), bin);
        EXPECT_EQ(HomeFolder(), c.Home);
        EXPECT_EQ(HomeDiffers(), differs);
        EXPECT_FALSE(IsWorkstation());
    }
    QDir::setCurrent(saved);
    const QFileDevice::Permissions made = QFileInfo(own).permissions();
    EXPECT_TRUE(
        made.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // Any single bit for the group or for others makes the expression true and fails the check.
    EXPECT_FALSE(made & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                         QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther))
        << "made for the user alone";
    {
        // The XDG rules accept absolute paths only, so a relative value is ignored and the default
        // below the user's home applies.
        mrltest::ScopedEnv relative("XDG_CONFIG_HOME", QStringLiteral("config"));
        EXPECT_EQ(DefaultHomeFolder(), QDir::homePath() + "/.config/mrlcad/");
    }
    // Recovery copies: the state folder beside the default home, the named home otherwise.
    mrltest::ScopedEnv state("XDG_STATE_HOME", dir.File("state"));
    // XDG_CONFIG_HOME still points into the temporary folder, so own is the default home here and
    // recovery copies go to the state folder, which the call also creates.
    SetHomeFolder(own);
    EXPECT_EQ(RecoveryFolder(), dir.File("state/mrlcad/"));
    EXPECT_TRUE(QFileInfo(dir.File("state/mrlcad")).isDir());
    SetHomeFolder(bin);
    EXPECT_EQ(RecoveryFolder(), bin);

    String home, system;
    // Without arguments and a program name the running program's own are used. The call also
    // replaces the program folder that the loop above left behind.
    ResolveSystemFolder(home, system);
    EXPECT_EQ(system, QCoreApplication::applicationDirPath() + "/");
}

TEST(Paths, FolderMacros)
{
    SetProgramFolder("/opt/mrl/bin/");
    SetHomeFolder("/home/u/mrl/");
    const std::pair<const char*, const char*> expand[] = {
        {"%SYSDIR%Symbols\\", "/opt/mrl/bin/Symbols\\"},
        {"%sysdir%DEF.SYM", "/opt/mrl/bin/DEF.SYM"},
        {"%HomeDir%KvnForms.ini", "/home/u/mrl/KvnForms.ini"},
        {"x%SYSDIR%", "x%SYSDIR%"}, // only a leading macro
        {"C:\\Kvn", "C:\\Kvn"},
    };
    for (const auto& [path, expanded] : expand)
        EXPECT_EQ(ExpandFolderMacro(path), expanded) << path;
    // Only the leading folder is swapped for the macro; the rest keeps the separators it came
    // with, as the next case shows with backslashes.
    EXPECT_EQ(InsertSysDirMacro("/opt/mrl/bin/Symbols/"), "%SYSDIR%Symbols/");
    EXPECT_EQ(InsertSysDirMacro("\\opt\\mrl\\bin\\Symbols\\"), "%SYSDIR%Symbols\\");
    // Separators may differ, but letters must match exactly: "MRL" is another folder than "mrl".
    EXPECT_EQ(InsertSysDirMacro("/opt/MRL/bin/Symbols/"), "/opt/MRL/bin/Symbols/");
    // The program folder is compared with its closing slash, so "binary" is not taken for
    // something inside "bin".
    EXPECT_EQ(InsertSysDirMacro("/opt/mrl/binary/x"), "/opt/mrl/binary/x");
    EXPECT_EQ(ExpandFolderMacro(InsertSysDirMacro("/opt/mrl/bin/Units/")), "/opt/mrl/bin/Units/");
}

TEST(Paths, SpecialFoldersFollowXdg)
{
    mrltest::TempDir dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.File("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.File("data")));
    qputenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    EXPECT_EQ(GetSpecialFolderPath(26), dir.File("config"));
    // The extra bit 0x8000 does not change which folder is returned.
    EXPECT_EQ(GetSpecialFolderPath(0x8000 | 26), dir.File("config"));
    EXPECT_EQ(GetSpecialFolderPath(28), dir.File("data"));
    // XDG_DATA_DIRS is a list, and its first folder is the one taken.
    EXPECT_EQ(GetSpecialFolderPath(35), "/usr/local/share");
    EXPECT_EQ(GetSpecialFolderPath(40), QDir::homePath());
    EXPECT_EQ(GetSpecialFolderPath(0x24), ""); // the Windows folder has no counterpart

    // A file dialog for the user's files starts in the documents, not in the program folder.
    const String documents = GetSpecialFolderPath(5);
    // With an empty result the expected values below would shrink to a lone slash, so the test
    // stops here.
    ASSERT_FALSE(documents.isEmpty());
    const String own = ProgramFolder();
    EXPECT_EQ(UserFilesFolder(own), documents + u'/');
    // The program folder is recognised without its closing slash too, while any other folder, as
    // in the next check, is kept as it is.
    EXPECT_EQ(UserFilesFolder(own.chopped(1)), documents + u'/');
    EXPECT_EQ(UserFilesFolder(dir.File("jobs") + u'/'), dir.File("jobs") + u'/');
}

} // namespace
