/*
 * Checks how TKvnDefs takes library folders and aliases from an ini file in the home folder. The
 * values are read once and kept until SetHomeDirectory names another folder. SetToolRunsInLibrary
 * is a switch outside the object that decides whether a home folder not yet set is an error, so
 * each test sets it before it makes its TKvnDefs.
 */
#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolUtil.h"

#include "platform/rtl/Exceptions.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(KvnDefs, LibraryFoldersOfTheHomeFoldersSettings)
{
    SetToolRunsInLibrary(false);
    mrltest::TempDir home;
    home.Write(QStringLiteral("KVNCAD.INI"),
               "[Libraries]\nProjectPath=%HOMEDIR%Projects\\\nStandardPath=/std/\nScriptsPath=s\n");
    TKvnDefs defs;
    EXPECT_EQ(defs.SystemDirectory(), GetProgramDir());
    defs.SetHomeDirectory(home.Path() + u'/');
    // The placeholder and the backslash come back as written; GetLibrary does not expand them.
    EXPECT_EQ(defs.GetLibrary(TKvnDefs::ProjectPath), QStringLiteral("%HOMEDIR%Projects\\"));
    EXPECT_EQ(defs.GetLibrary(TKvnDefs::StandardPath), QStringLiteral("/std/"));
    EXPECT_EQ(defs.GetLibrary(TKvnDefs::ScriptsPath), QStringLiteral("s"));
    // A key the file does not have gives an empty text and no error.
    EXPECT_TRUE(defs.GetLibrary(TKvnDefs::SymbolPath).isEmpty());
    // Read once: a later change of the file is not seen until the home folder changes.
    home.Write(QStringLiteral("KVNCAD.INI"), "[Libraries]\nStandardPath=/other/\n");
    EXPECT_EQ(defs.GetLibrary(TKvnDefs::StandardPath), QStringLiteral("/std/"));
    mrltest::TempDir empty;
    defs.SetHomeDirectory(empty.Path() + u'/');
    EXPECT_TRUE(defs.GetLibrary(TKvnDefs::StandardPath).isEmpty());
}

TEST(KvnDefs, InsideAPlugInTheHomeFolderComesFromTheHost)
{
    SetToolRunsInLibrary(true);
    TKvnDefs defs;
    try {
        defs.HomeDirectory();
        ADD_FAILURE() << "home folder without the host";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("HomeDir not set"));
    }
    // Unlike HomeDirectory, this does not raise without a home folder but answers empty.
    EXPECT_TRUE(defs.GetLibrary(TKvnDefs::StandardPath).isEmpty());
    defs.SetHomeDirectory(QStringLiteral("/host/home/"));
    EXPECT_EQ(defs.HomeDirectory(), QStringLiteral("/host/home/"));
    // The switch outlives this test, so it is put back for the ones that follow.
    SetToolRunsInLibrary(false);
}

TEST(KvnDefs, LibraryAliasesAreReadOnceAndFoundWithoutCase)
{
    SetToolRunsInLibrary(false);
    mrltest::TempDir home;
    // The file name is in small letters here and in capitals above; both are found, even where the
    // file system tells case apart.
    home.Write(QStringLiteral("kvncad.ini"),
               "[LibraryAlias]\nStd=/sym/Std\nOwn=%HOMEDIR%Own\n[Libraries]\nSymbolPath=/s\n");
    TKvnDefs defs;
    defs.SetHomeDirectory(home.Path() + u'/');
    ASSERT_EQ(defs.Aliases().size(), 2u);
    // The list keeps the order and spelling of the file; just the lookup by name ignores case.
    EXPECT_EQ(defs.Aliases()[0], std::pair(QStringLiteral("Std"), QStringLiteral("/sym/Std")));
    EXPECT_EQ(defs.Alias(QStringLiteral("STD")), QStringLiteral("/sym/Std"));
    EXPECT_EQ(defs.Alias(QStringLiteral("own")), QStringLiteral("%HOMEDIR%Own"));
    EXPECT_TRUE(defs.Alias(QStringLiteral("Missing")).isEmpty());
    home.Write(QStringLiteral("kvncad.ini"), "[LibraryAlias]\nStd=/other\n");
    EXPECT_EQ(defs.Alias(QStringLiteral("Std")), QStringLiteral("/sym/Std")) << "read once";
    mrltest::TempDir empty;
    defs.SetHomeDirectory(empty.Path() + u'/');
    EXPECT_TRUE(defs.Aliases().empty());
}

} // namespace
