#include "tools/dbeditor/core/EditorCommandLine.h"
#include "tools/dbeditor/core/EditorFolders.h"
#include "tools/dbeditor/core/EditorSettings.h"

#include "platform/rtl/IniFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kvndb;

namespace {

void WriteFile(const QString& Name, const QByteArray& Content)
{
    QFileInfo(Name).dir().mkpath(".");
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Content);
}

QByteArray ReadFile(const QString& Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program folder with the program file, a data folder for workstation folders and the
// default home folder inside the test's folder.
class EditorStart : public ::testing::Test {
protected:
    EditorStart() : FConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", Dir.filePath("config").toUtf8());
        Program = Dir.filePath("Prog/kvndb");
        WriteFile(Program, "");
    }
    ~EditorStart() override { qputenv("XDG_CONFIG_HOME", FConfig); }

    QTemporaryDir Dir;
    QString Program;
    QByteArray FConfig;
};

} // namespace

TEST_F(EditorStart, TheNSwitchNamesTheHomeFolderWithItsCaseKept)
{
    const QString current = Dir.filePath("Cur");
    QDir().mkpath(current);
    EXPECT_EQ(SettingsFolderArgument({"x.db", "/n:" + Dir.filePath("MyData")}, current),
              Dir.filePath("MyData") + "/");
    EXPECT_EQ(SettingsFolderArgument({"/NSub"}, current), current + "/Sub/");
    EXPECT_EQ(SettingsFolderArgument({"/N"}, current), current + "/");
    EXPECT_EQ(SettingsFolderArgument({"x.db", "/R"}, current), "");

    const TEditorFolders folders = ResolveEditorFolders({"/n:" + Dir.filePath("MyData")}, Program,
                                                        current, Dir.filePath("data"));
    EXPECT_EQ(folders.Home, Dir.filePath("MyData") + "/");
    EXPECT_TRUE(QFileInfo(folders.Home).isDir());
    EXPECT_EQ(folders.System, Dir.filePath("Prog") + "/");
    EXPECT_EQ(folders.SettingsFile, folders.Home + "Kvndb.INI");
    EXPECT_EQ(folders.DialogIniFile, folders.Home + "kvndbdlg.ini");
}

TEST_F(EditorStart, TheWorkstationFolderOfThisInstallationIsFoundInOtherLetterCase)
{
    const QString data = Dir.filePath("data");
    WriteFile(data + "/WorkStation/ws.id",
              "[System]\nID=" + Dir.filePath("Other").toUtf8() + "/\n");
    WriteFile(data + "/WorkStation1/ws.id",
              "[System]\nID=" + Dir.filePath("PROG").toUtf8() + "/\n");
    TEditorFolders folders = ResolveEditorFolders({}, Program, Dir.path(), data);
    EXPECT_EQ(folders.Home, data + "/WorkStation1/");

    // None of this installation: the default home folder, never the program folder.
    QFile::remove(data + "/WorkStation1/ws.id");
    folders = ResolveEditorFolders({}, Program, Dir.path(), data);
    EXPECT_EQ(folders.Home, Dir.filePath("config") + "/mrlcad/");
    EXPECT_NE(folders.Home, folders.System);
}

TEST_F(EditorStart, AHomeWithoutSettingsGetsTheShippedFileAsUtf16WithOneBackup)
{
    WriteFile(Dir.filePath("Prog/Kvndb.INI"), "[System]\r\nProgramType=KVNDB\r\n");
    const TEditorFolders folders =
        ResolveEditorFolders({"/N" + Dir.filePath("home")}, Program, Dir.path(), QString());
    PrepareSettingsFiles(folders);
    EXPECT_TRUE(ReadFile(folders.SettingsFile).startsWith("\xFF\xFE"));
    EXPECT_TRUE(ReadFile(folders.DialogIniFile).startsWith("\xFF\xFE"));
    EXPECT_EQ(ReadEditorSettings(folders, "uk").ProgType, ptKVNDB);
    EXPECT_FALSE(QFileInfo::exists(folders.Home + "Kvndb.bak"));
    // The shipped file stays as it was.
    EXPECT_EQ(ReadFile(Dir.filePath("Prog/Kvndb.INI")), "[System]\r\nProgramType=KVNDB\r\n");

    // An older file of the user's is converted once, keeping its ".bak".
    WriteFile(folders.SettingsFile, "[System]\r\nProgramType=Selvan\r\n");
    PrepareSettingsFiles(folders);
    EXPECT_TRUE(ReadFile(folders.SettingsFile).startsWith("\xFF\xFE"));
    EXPECT_EQ(ReadFile(folders.Home + "Kvndb.bak"), "[System]\r\nProgramType=Selvan\r\n");
    EXPECT_EQ(ReadEditorSettings(folders, "uk").ProgType, ptSelvan);
}

TEST_F(EditorStart, ProgramTypesAndReadOnly)
{
    const TEditorFolders folders =
        ResolveEditorFolders({"/N" + Dir.filePath("home")}, Program, Dir.path(), QString());
    const struct {
        const char* Ini;
        const char* Kvncad;
        TProgType Type;
        bool ReadOnly;
    } cases[] = {
        {"", nullptr, ptNone, true},
        {"[System]\nProgramType=\n", nullptr, ptNone, true},
        {"[System]\nProgramType=kvndb\n", nullptr, ptKVNDB, false},
        {"[System]\nProgramType=SELVAN\n", nullptr, ptSelvan, true},
        {"[System]\nProgramType=Other\n", nullptr, ptNone, true},
        {"[System]\nProgramType=KVNDB\n", "[SystemData]\nDBReadOnly=yes\n", ptKVNDB, true},
        {"[System]\nProgramType=KVNDB\n", "[SystemData]\nDBReadOnly=No\n", ptKVNDB, false},
    };
    for (const auto& c : cases) {
        WriteFile(folders.SettingsFile, c.Ini);
        QFile::remove(folders.Home + "KVNCAD.INI");
        if (c.Kvncad)
            WriteFile(folders.Home + "kvncad.ini", c.Kvncad);
        const TEditorSettings s = ReadEditorSettings(folders, "uk");
        EXPECT_EQ(s.ProgType, c.Type) << c.Ini;
        EXPECT_EQ(s.ReadOnly, c.ReadOnly) << c.Ini << (c.Kvncad ? c.Kvncad : "");
        QFile::remove(folders.Home + "kvncad.ini");
    }
}

TEST_F(EditorStart, ManualLinksAndTheLastFilterAcrossARestart)
{
    const TEditorFolders folders =
        ResolveEditorFolders({"/N" + Dir.filePath("home")}, Program, Dir.path(), QString());
    WriteFile(Dir.filePath("Prog/Guide.pdf"), "%PDF");
    WriteFile(folders.SettingsFile, "[System]\nProgramType=KVNDB\nManual=guide.PDF\n");
    WriteFile(folders.Home + "KVNCAD.INI",
              "[Libraries]\nDatabasePath=%SYSDIR%Links\n[Database]\nIsFafge=0\nLinkEnv1=A=1\n"
              "LINKENV2=\nlinkenv3=B=2\n");
    TEditorSettings s = ReadEditorSettings(folders, "dk");
    EXPECT_EQ(s.ManualFile, Dir.filePath("Prog/Guide.pdf"));
    EXPECT_EQ(s.LinkedFilesFolder, folders.System + "Links");
    EXPECT_FALSE(s.IsFafge);
    EXPECT_EQ(s.LinkEnvironment, QStringList({"A=1", "B=2"}));

    WriteFile(folders.SettingsFile, "[System]\nProgramType=KVNDB\n");
    s = ReadEditorSettings(folders, "dk");
    EXPECT_EQ(s.ManualFile, folders.System + "DBMAN_DK.PDF");

    s.LastFilterField = "TYP";
    s.LastFilterFunction = 12;
    s.LastFilterValue1 = "a;b";
    s.LastFilterValue2 = "z";
    WriteLastFilter(folders.SettingsFile, s);
    const TEditorSettings again = ReadEditorSettings(folders, "dk");
    EXPECT_EQ(again.LastFilterField, "TYP");
    EXPECT_EQ(again.LastFilterFunction, 12);
    EXPECT_EQ(again.LastFilterValue1, "a;b");
    EXPECT_EQ(again.LastFilterValue2, "z");
    EXPECT_EQ(again.ProgType, ptKVNDB);
    EXPECT_TRUE(ReadFile(folders.SettingsFile).startsWith("\xFF\xFE"));
}

TEST(EditorCommandLine, KnownSwitchesOnlyAndAbsolutePathsArePositional)
{
    const TEditorCommandLine line =
        ParseEditorCommandLine({"/home/u/parts.sqlite;Parts", "/r", "/x", "/T", "/n:/tmp/home",
                                "/A", "/D", "/tmp/import.txt", "db folder"});
    EXPECT_TRUE(line.ReadOnly);
    EXPECT_TRUE(line.CloseAfterImport);
    EXPECT_TRUE(line.ShowImportTimes);
    EXPECT_TRUE(line.ZipUpdate);
    EXPECT_TRUE(line.NoSplash);
    EXPECT_EQ(line.Positional,
              QStringList({"/home/u/parts.sqlite;Parts", "/tmp/import.txt", "db folder"}));
    EXPECT_EQ(line.DatabaseArgument(), "/home/u/parts.sqlite;Parts");
    EXPECT_EQ(line.DatabaseFolder(ptKVNDB), "db folder");
    EXPECT_TRUE(line.Unattended(ptKVNDB));

    EXPECT_FALSE(ParseEditorCommandLine({"a.sqlite", "b.txt"}).Unattended(ptKVNDB));
    EXPECT_TRUE(ParseEditorCommandLine({"a.sqlite", "b.txt", "/X"}).Unattended(ptKVNDB));
    EXPECT_FALSE(ParseEditorCommandLine({"a.sqlite", "/X"}).Unattended(ptKVNDB));
    EXPECT_TRUE(ParseEditorCommandLine({"a", "b", "KEY"}).Unattended(ptSelvan));
    // Only the /X import asks first, so only it takes the batch turn late.
    EXPECT_TRUE(ParseEditorCommandLine({"a.sqlite", "b.txt", "/X"}).ImportAsksFirst(ptKVNDB));
    EXPECT_FALSE(line.ImportAsksFirst(ptKVNDB));
    EXPECT_FALSE(ParseEditorCommandLine({"a", "b", "KEY", "/X"}).ImportAsksFirst(ptSelvan));
    EXPECT_EQ(CommandLineText("kvndb", {"/A", "x.db"}), "kvndb /A x.db ");
}

TEST(EditorCommandLine, DatabaseLocations)
{
    QTemporaryDir dir;
    const TDatabaseLocation a = ResolveDatabaseLocation("parts.sqlite;Parts", "", dir.path());
    EXPECT_EQ(a.Database, dir.filePath("parts.sqlite"));
    EXPECT_EQ(a.Table, "Parts");
    const TDatabaseLocation b = ResolveDatabaseLocation("parts.sqlite", dir.filePath("db"), "/");
    EXPECT_EQ(b.Database, dir.filePath("db/parts.sqlite"));
    EXPECT_EQ(b.Table, "");
    const TDatabaseLocation c = ResolveDatabaseLocation("/abs/x.db;T1", dir.filePath("db"), "/");
    EXPECT_EQ(c.Database, "/abs/x.db");
    EXPECT_EQ(c.Table, "T1");
    // One character after ";" names no table.
    EXPECT_EQ(ResolveDatabaseLocation("x.db;T", "", "/").Table, "");
}
