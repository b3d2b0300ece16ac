// The workstation folder and its scripts.

#include "mainwindow/workstation/Workstation.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

namespace {

// Program and home folder both start as Sys, so a test sees at once when the workstation code
// moves the home elsewhere. The old global values are taken by the member initialisers, which run
// before SetUp overwrites them, and TearDown puts them back.
struct WorkstationTest : ::testing::Test {
    mrltest::TempDir Sys, Data, Home;
    String OldProgram = ProgramFolder(), OldHome = HomeFolder();
    bool OldDiffers = HomeDiffers();
    bool Writable = true;
    QStringList Messages;
    TTextSink OldMessages;
    void SetUp() override
    {
        SetProgramFolder(Sys.Path() + u'/');
        SetHomeFolder(Sys.Path() + u'/');
        SetHomeDiffers(false);
        TWorkstationProbe Probe;
        // Writable is read at the time of the call, so a test can turn the program folder
        // read-only halfway through without setting a new probe.
        Probe.FolderWritable = [this](const String&) { return Writable; };
        Probe.OnNetworkFileSystem = [](const String&) { return false; };
        Probe.DataFolder = [this] { return Data.Path(); };
        SetWorkstationProbe(Probe);
        OldMessages = PlainMessageHandler();
        SetPlainMessageHandler([this](const String& AText) { Messages << AText; });
    }
    void TearDown() override
    {
        // The probe and the message sink capture this fixture; left in place, they would reach a
        // destroyed object in the next test.
        SetWorkstationProbe({});
        SetPlainMessageHandler(OldMessages);
        SetProgramFolder(OldProgram);
        SetHomeFolder(OldHome);
        SetHomeDiffers(OldDiffers);
    }
    String Read(const String& AFile, const char* ASection, const char* AKey)
    {
        // The default tells a missing key from one with an empty value.
        return TIniFile(AFile).ReadString(QString::fromLatin1(ASection), QString::fromLatin1(AKey),
                                          QStringLiteral("(none)"));
    }
};

// A folder of another installation is skipped; a failed copy leaves the folder without "ws.id"
// and ends the start; the next start makes the next number.
TEST_F(WorkstationTest, FoldersAreFoundByTheirInstallationAndNumbered)
{
    EXPECT_TRUE(CheckWorkstationSetup({})) << "a writable program folder needs none";
    EXPECT_FALSE(InWorkstationFolder());
    Writable = false;
    // An "ID" that is not Sys marks the plain "WorkStation" folder as taken, so the search goes on
    // to the number 1.
    Data.Write(QStringLiteral("WorkStation/ws.id"), "[System]\nID=/opt/other/\n");
    EXPECT_FALSE(CheckWorkstationSetup({})) << "no copy script";
    EXPECT_TRUE(QFileInfo(Data.File(QStringLiteral("WorkStation1"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(Data.File(QStringLiteral("WorkStation1/ws.id"))));
    // The setup now has its script. "WorkStation1" is still there from the failed start, without
    // "ws.id", so this start arrives at "WorkStation2".
    Sys.Write(QStringLiteral("Wstation.ini"), "[files]\n1=KvnCad.INI\n2=<FileNotExists>*.DST\n");
    Sys.Write(QStringLiteral("KvnCad.INI"), "[SystemData]\nVersion=17.0\n");
    Sys.Write(QStringLiteral("A.DST"), "a");
    EXPECT_TRUE(CheckWorkstationSetup({QStringLiteral("/Ax")})) << "only \"/A\" itself counts";
    EXPECT_TRUE(InWorkstationFolder());
    EXPECT_EQ(HomeFolder(), Data.File(QStringLiteral("WorkStation2")) + u'/');
    EXPECT_TRUE(HomeDiffers());
    EXPECT_TRUE(QFileInfo::exists(HomeFolder() + QStringLiteral("A.DST")));
    EXPECT_EQ(Read(HomeFolder() + QStringLiteral("ws.id"), "System", "ID"), Sys.Path() + u'/');
    // The next start finds it again; "/A" keeps the program folder.
    SetHomeFolder(Sys.Path() + u'/');
    // Resetting the two globals imitates a new process: what is left of the earlier start is only
    // what lies on the disk.
    SetHomeDiffers(false);
    // The switch is matched without regard to case, and it wins although the program folder is
    // still not writable.
    EXPECT_TRUE(CheckWorkstationSetup({QStringLiteral("/a")}));
    EXPECT_FALSE(InWorkstationFolder());
    // Without the switch the "ID" in "WorkStation2" equals Sys, so that folder is used again and
    // no "WorkStation3" is made.
    EXPECT_TRUE(CheckWorkstationSetup({}));
    EXPECT_EQ(HomeFolder(), Data.File(QStringLiteral("WorkStation2")) + u'/');
}

// "<FileExists>" replaces an existing destination (the copy that refuses to replace never
// copied); the other options never replace.
TEST_F(WorkstationTest, FileCommands)
{
    Sys.Write(QStringLiteral("a.txt"), "new");
    Sys.Write(QStringLiteral("b.txt"), "new");
    Home.Write(QStringLiteral("a.txt"), "old");
    Home.Write(QStringLiteral("b.txt"), "old");
    // The destination comes first, the source second. The differing contents "old" and "new" show
    // afterwards which files were really copied.
    TwsFileCmdList List(Home.Path() + u'/', Sys.Path() + u'/');
    List.AddCmd(QStringLiteral("<FileExists>a.txt"));
    // The condition fails because Home already has "b.txt". A command skipped this way is no
    // failure, so CopyFiles still returns true.
    List.AddCmd(QStringLiteral("<FileNotExists>%SYSDIR%b.txt"));
    List.AddCmd(QStringLiteral("*.none"));
    EXPECT_TRUE(List.CopyFiles()) << "a pattern that matches nothing leaves the result";
    EXPECT_EQ(Home.Read(QStringLiteral("a.txt")), "new");
    EXPECT_EQ(Home.Read(QStringLiteral("b.txt")), "old");
    TwsFileCmdList Always(Home.Path() + u'/', Sys.Path() + u'/');
    // Without an option the copy is tried even though "b.txt" exists in Home; it is refused, and
    // that refusal makes the result false.
    Always.AddCmd(QStringLiteral("b.txt"));
    EXPECT_FALSE(Always.CopyFiles());
    EXPECT_TRUE(TwsFileCmdList(Home.Path(), Sys.Path()).CopyFiles()) << "no commands: success";
}

TEST_F(WorkstationTest, IniCommands)
{
    const String Ini = Home.File(QStringLiteral("KvnCad.INI"));
    Home.Write(QStringLiteral("KvnCad.INI"), "[S]\nA=1\nB=$$$$$$\nC=3\nD=4\n");
    TwsIniCmdList List(Home.Path(), Sys.Path());
    // A condition sees a definition below it; a %name% only the ones above.
    List.AddCmd(QStringLiteral("<IF Mode=on>") + Ini + QStringLiteral(",S,IfSeen=yes"));
    // "Where" is defined one command further down, so the placeholder is written as it stands;
    // "Late", below the definition, gets the 1 read from key A.
    List.AddCmd(Ini + QStringLiteral(",S,Early=%Where%"));
    List.AddCmd(QStringLiteral("<DefVal Where>") + Ini + QStringLiteral(",S,A"));
    List.AddCmd(Ini + QStringLiteral(",S,Late=%Where%"));
    // The file has no section "None", so Mode takes the "on" behind the equals sign as its
    // default. That satisfies the condition in the first command.
    List.AddCmd(QStringLiteral("<DefVar Mode>") + Ini + QStringLiteral(",None,Mode=on"));
    List.AddCmd(QStringLiteral("<KeyExists>") + Ini + QStringLiteral(",S,B=written"));
    // C exists, so nothing is written here. The rename that follows proves it: CC ends up with 3
    // and not with "not".
    List.AddCmd(QStringLiteral("<KeyNotExists>") + Ini + QStringLiteral(",S,C=not"));
    List.AddCmd(QStringLiteral("<RenameKey>") + Ini + QStringLiteral(",S,C=CC"));
    // An unknown root key is reported once and does not stop the list; the two commands after it
    // still take effect.
    List.AddCmd(QStringLiteral("HKEY_NOWHERE,Key,Value=1"));
    List.AddCmd(QStringLiteral("<NoSysDir>") + Ini + QStringLiteral(",S,Plain=") + Sys.Path() +
                QStringLiteral("/x"));
    // A program folder path inside a value is stored as "%SYSDIR%", its separator included, so the
    // folder followed by "/x" becomes "%SYSDIR%x". "<NoSysDir>" above turns this off.
    List.AddCmd(Ini + QStringLiteral(",S,Coded=") + Sys.Path() + QStringLiteral("/x"));
    List.Execute();
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Unknown Registry RootKey : HKEY_NOWHERE")});
    EXPECT_EQ(Read(Ini, "S", "IfSeen"), QStringLiteral("yes"));
    EXPECT_EQ(Read(Ini, "S", "Early"), QStringLiteral("%Where%"));
    EXPECT_EQ(Read(Ini, "S", "Late"), QStringLiteral("1"));
    EXPECT_EQ(Read(Ini, "S", "B"), QStringLiteral("$$$$$$")) << "\"$$$$$$\" counts as missing";
    EXPECT_EQ(Read(Ini, "S", "CC"), QStringLiteral("3"));
    EXPECT_EQ(Read(Ini, "S", "Plain"), Sys.Path() + QStringLiteral("/x"));
    EXPECT_EQ(Read(Ini, "S", "Coded"), QStringLiteral("%SYSDIR%x"));
    TStringList Keys;
    TIniFile(Ini).ReadSection(QStringLiteral("S"), &Keys);
    // Indexes count from 0 over A, B, CC, D. Deleting C and appending CC would have moved D to
    // index 2.
    EXPECT_EQ(Keys.Strings(2), QStringLiteral("CC")) << "renamed in place";
    EXPECT_EQ(Keys.Strings(3), QStringLiteral("D"));
    // Text without a comma is taken as the section, and the file name stays empty.
    const TwsIniCmd NoComma = List.Parse(QStringLiteral("just a section"));
    EXPECT_TRUE(NoComma.FileName.isEmpty());
    EXPECT_EQ(NoComma.Section, QStringLiteral("just a section"));
}

// A one-shot script runs once per home folder; its copy marks it done.
TEST_F(WorkstationTest, OneShotScriptsRunOnce)
{
    Sys.Write(QStringLiteral("fix.wsupdate"), "[inifiles]\n%HOMEDIR%KvnCad.INI,Fix,Count=1\n");
    ApplyWorkstationUpdates(Sys.Path(), Home.Path());
    EXPECT_EQ(Read(Home.File(QStringLiteral("KvnCad.INI")), "Fix", "Count"), QStringLiteral("1"));
    EXPECT_TRUE(QFileInfo::exists(Home.File(QStringLiteral("fix.wsupdate"))));
    // Another value makes a second run visible: if the script ran again, it would put the 1 back.
    TIniFile(Home.File(QStringLiteral("KvnCad.INI")))
        .WriteString(QStringLiteral("Fix"), QStringLiteral("Count"), QStringLiteral("changed"));
    ApplyWorkstationUpdates(Sys.Path(), Home.Path());
    EXPECT_EQ(Read(Home.File(QStringLiteral("KvnCad.INI")), "Fix", "Count"),
              QStringLiteral("changed"));
    EXPECT_TRUE(Home.Read(QStringLiteral("wsupdate.log")).contains("fix.wsupdate"));
}

} // namespace
