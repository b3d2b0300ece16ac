// The database reader's configuration: program type, database folder, path macros.

#include "tools/connectionplan/core/KvnDatabase.h"

#include "database/library/client/KvnDBDlg.h"
#include "foundation/LogMessages.h"
#include "platform/rtl/IniFiles.h"
#include "plugins/base/ToolUtil.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace connplan;

TEST(KvnDatabase, ProgramTypeIsFoundWithoutRegardToCase)
{
    mrltest::TempDir Dir;
    // Type 2 is the fallback: an unknown name and a missing key both give it.
    const std::pair<const char*, int> Cases[] = {
        {"[SystemData]\nProgramType=MrlCAD3\n", 3},
        {"[SystemData]\nProgramType=mrlcad3\n", 3},
        {"[SystemData]\nProgramType=gdrcad\n", 1},
        {"[SystemData]\nProgramType=Other\n", 2},
        {"[SystemData]\n", 2},
    };
    for (const auto& [Ini, Expected] : Cases) {
        Dir.Write("KVNCAD.INI", Ini);
        // The ini object reads the file when it is created, so a new one is needed after each
        // write.
        TMemIniFile File(Dir.File("KVNCAD.INI"));
        EXPECT_EQ(ReadProgramTypeIndex(File), Expected) << Ini;
    }
}

TEST(KvnDatabase, DatabaseFolderKeepsItsCase)
{
    mrltest::TempDir Dir;
    const String Program = QStringLiteral("/opt/MrlCad/");
    // The macro name matches in any letter case, while the rest of the path keeps its own. A
    // missing slash is added at the end, and one that is already there is not doubled.
    EXPECT_EQ(ExpandPathMacros("%SYSDIR%db", Program, "/home/u/"), "/opt/MrlCad/db/");
    EXPECT_EQ(ExpandPathMacros("%sysdir%Db/", Program, "/home/u/"), "/opt/MrlCad/Db/");
    EXPECT_EQ(ExpandPathMacros("%HOMEDIR%Parts", Program, "/home/u/"), "/home/u/Parts/");

    Dir.Write("KVNCAD.INI", "[Libraries]\nDataBasePath=%SYSDIR%db\n");
    // The arguments are shared by the whole test process, so they are saved here and put back at
    // the end.
    const QStringList Before = ToolArguments();
    SetToolArguments({"pirrow"});
    EXPECT_EQ(GetDatabaseFolder(Dir.File("KVNCAD.INI"), Program, "/home/u/"), "/opt/MrlCad/db/");
    SetToolArguments({"pirrow", "/DATABASE:C:\\Parts\\Comp.mdb"});
    // The argument wins over the ini entry, and just the folder of the named file is used:
    // C:\Parts\Comp.mdb gives C:\Parts\.
    EXPECT_EQ(GetDatabaseFolder(Dir.File("KVNCAD.INI"), Program, "/home/u/"), "C:\\Parts\\");
    SetToolArguments(Before);
}

TEST(KvnDatabase, WithoutTheLibraryNothingIsFoundAndNavigationIsRefused)
{
    TKvnDatabase D;
    // Lookups answer with "not found" values, 0 or -1, and do not throw. Moving through records
    // throws instead.
    EXPECT_EQ(D.FindArticle("nothing"), 0);
    EXPECT_EQ(D.FindArticleAndGetFieldValues("nothing"), 0);
    EXPECT_FALSE(D.CheckFieldExists("SYMBOL"));
    EXPECT_EQ(D.RecordID(), -1);
    try {
        D.MoveBy(1);
        ADD_FAILURE() << "no error";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Not implementet");
    }
    EXPECT_THROW(D.First(), EAbstractError);
    EXPECT_TRUE(D.ChangeDataBase("other.db"));
}

TEST(KvnDatabase, ComponentsReadDataFilesThroughTheBinding)
{
    mrltest::TempDir Library;
    Library.Write("syms.txt", "A\r\nB;\r\n");
    Library.Write("wires.cbl", "BK\r\nBU\r\n");
    // The callback refers to the local Library folder, so it has to be removed before the test
    // ends.
    kvndbdlg::SetDBFileFolders([&Library] { return QStringList{Library.Path() + "/"}; });
    RegisterDatabaseFileReader();
    QStringList Errors, Logged;
    const TDBComponentErrorFunc Report = [&Errors](TDBComponentErrorCode ACode, const String& AItem,
                                                   const String& ARec) {
        Errors << QStringLiteral("%1:%2:%3").arg(int(ACode)).arg(AItem, ARec);
    };
    // Lines are joined with semicolons. The second line brings its own, so "A" and "B;" followed
    // by K9 leave an empty entry before K9.
    EXPECT_EQ(ExpandDBFileReferences("K1;FILE=syms.txt;K9", "1", Report), "K1;A;B;;K9");
    // Lines of a .cbl file are joined with commas instead, so all wires stay within one entry.
    EXPECT_EQ(ExpandDBFileReferences("K1;FILE=wires.cbl;K9", "1", Report), "K1;BK,BU,;K9");
    EXPECT_TRUE(Errors.isEmpty());
    // Cable wires: counted and uncounted, and how many there are.
    Library.Write("wires.txt", "1,2\r\n3,4\r\n");
    // With a count, the first three of the four wires are returned without a closing comma.
    // Without one, all come and the comma stays, which CountCableWires must not count as a fifth
    // wire.
    EXPECT_EQ(kvndbdlg::ExpandDBFileReference("FILE=wires.txt,3"), "1,2,3");
    const String All = kvndbdlg::ExpandDBFileReference("FILE=wires.txt");
    EXPECT_EQ(All, "1,2,3,4,");
    EXPECT_EQ(CountCableWires(All), 4);
    EXPECT_EQ(CountCableWires("  "), 0);
    // A missing file: the rest of the field stays, the error method and the log name it.
    SetLogSink([&Logged](const String& ALine) { Logged << ALine; });
    TKvnDBComponent C(nullptr, "R5");
    C.ErrorFunc = Report;
    C.Load("K1;FILE=gone.txt;K9", "M", "1;2", "R5");
    SetLogSink({});
    // The entry with the missing file is dropped completely and leaves no empty one between K1 and
    // K9.
    EXPECT_EQ(C.Symbols().GetStrings(), (QStringList{"K1", "K9"}));
    ASSERT_FALSE(Errors.isEmpty());
    EXPECT_EQ(Errors[0], QStringLiteral("%1:gone.txt:R5").arg(int(ceFileXNotFound)));
    ASSERT_FALSE(Logged.isEmpty());
    EXPECT_TRUE(Logged[0].contains("gone.txt") && Logged[0].contains("R5"));
    // Both hooks outlive the test unless they are cleared, and later tests would then run with
    // them.
    kvndbdlg::SetDBFileFolders({});
    SetDBFileExpander({});
}

} // namespace
