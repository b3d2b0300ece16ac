// Library aliases: the alias form of file names and back, the settings section, and aliases
// still in use by the settings' file-name lists.

#include "library/Alias.h"

#include "foundation/DefsObject.h"
#include "foundation/ProgramState.h"
#include "foundation/tests/NetworkMountTestSupport.h"
#include "library/tests/LibraryTestSupport.h"
#include "model/tests/ModelTestSettings.h"
#include "platform/rtl/IniFiles.h"
#include "tests/testmain/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Exercises the alias list, which swaps a folder at the start of a file name for a short name and
// back. The plain tests fill a list by hand. The fixture's tests and the network test take the
// list from the settings, where changes to it reach the user file and the page header names as
// well. Message boxes are collected instead of shown, so a test can tell a silent result from a
// reported one.
TEST(LibraryAlias, FileNamesTakeAndLoseTheAliasForm)
{
    modeltest::TEnglishTexts texts;
    librarytest::TShownMessages shown;
    TAlias alias(u':');
    alias.InsertNewAlias("LIB", "C:\\Lib");
    // The star is not part of the name: it is cut off and turns on the search in subfolders. A
    // folder given without a closing separator gets one, as C:\Lib does.
    alias.InsertNewAlias("SUB*", "D:\\Sub\\");
    ASSERT_EQ(alias.Count(), 2);
    EXPECT_EQ(alias.GetAliasRealPath(0), "C:\\Lib\\");
    EXPECT_EQ(alias.GetAliasName(1), "SUB");
    EXPECT_TRUE(alias.Field(1).SearchInSubDirectories);
    EXPECT_FALSE(alias.Field(0).SearchInSubDirectories);

    struct TCase {
        const char* Name;
        const char* Alias;
        const char* AliasForm;
        const char* FullForm;
    };
    for (const TCase& c : {
             TCase{"C:\\Symbols\\relay.sym", "", "C:\\Symbols\\relay.sym",
                   "C:\\Symbols\\relay.sym"},
             TCase{"c:\\lib\\relay.sym", "", "LIB:relay.sym", "c:\\lib\\relay.sym"},
             TCase{"lib:relay.sym", "lib", "lib:relay.sym", "C:\\Lib\\relay.sym"},
             TCase{"SUB:x\\relay.sym", "SUB", "SUB:x\\relay.sym", "D:\\Sub\\relay.sym"},
             TCase{"X:relay.sym", "", "X:relay.sym", "X:relay.sym"},
             TCase{"relay.sym", "", "relay.sym", "relay.sym"},
         }) {
        EXPECT_EQ(alias.GetAlias(c.Name), c.Alias) << c.Name;
        EXPECT_EQ(alias.SetAliasInFileName(c.Name), c.AliasForm) << c.Name;
        EXPECT_EQ(alias.SetPathInFileName(c.Name), c.FullForm) << c.Name;
    }
    // A drive letter is no alias: nothing was shown.
    EXPECT_TRUE(shown.Boxes.isEmpty()) << shown.Boxes.join("\n").toStdString();

    // An unknown alias longer than one letter comes back unchanged too, but it is reported once by
    // name.
    EXPECT_EQ(alias.SetPathInFileName("NOPE:relay.sym"), "NOPE:relay.sym");
    ASSERT_EQ(shown.Boxes.size(), 1) << shown.Boxes.join("\n").toStdString();
    EXPECT_TRUE(shown.Boxes[0].contains("NOPE"));
    String name = "NOPE:relay.sym";
    EXPECT_FALSE(alias.ResolvePath(name));
}

TEST(LibraryAlias, BareNamesAreFoundInAliasFolders)
{
    mrltest::TempDir folder;
    folder.Write("lib/relay.sym", "x");
    folder.Write("default/lamp.sym", "x");
    TAlias alias(u':');
    alias.InsertNewAlias("LIB", folder.File("lib"));
    String name = "RELAY.SYM";
    // Names are matched as the disk holds them.
    EXPECT_FALSE(alias.FileInAliasDef(name, true, String(), nullptr));
    name = "relay.sym";
    EXPECT_TRUE(alias.FileInAliasDef(name, true, String(), nullptr));
    EXPECT_EQ(name, folder.File("lib/relay.sym"));
    name = "lamp.sym";
    // The third argument is a further folder to search; lamp.sym lies in no alias folder and is
    // found through it.
    EXPECT_TRUE(alias.FileInAliasDef(name, true, folder.File("default"), nullptr));
    EXPECT_EQ(name, folder.File("default/lamp.sym"));
    name = "LIB:relay.sym";
    // A name already in alias form is not a bare name, so this search turns it down even though
    // the file exists.
    EXPECT_FALSE(alias.FileInAliasDef(name, true, String(), nullptr));
}

// Settings with two aliases, one of them given through the program folder macro. The list under
// test is the global one, which the settings fill.
class AliasSettings : public ::testing::Test {
protected:
    AliasSettings() : Settings("[LibraryAlias]\nLIB=%SYSDIR%Lib\nOLD=/tmp/old\n") {}
    TAlias& List() { return *Aliases(); }
    // The texts first: the settings then point the program folder at their own.
    modeltest::TEnglishTexts Texts;
    modeltest::TTestSettings Settings;
    librarytest::TShownMessages Shown;
};

TEST_F(AliasSettings, TheSectionFillsTheListAndTakesTheProgramFolderMacro)
{
    ASSERT_NE(Aliases(), nullptr);
    ASSERT_EQ(List().Count(), 2);
    // The real path has the macro expanded, while the alias path keeps it for writing back.
    EXPECT_EQ(List().GetAliasRealPath(0), ProgramFolder() + "Lib/");
    EXPECT_EQ(List().GetAliasPath(0), "%SYSDIR%Lib/");
    List().InsertNewAlias("NEW", ProgramFolder() + "New");
    TAliasRows rows = List().UpdateAliasDialog();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].Name, "NEW");
    // Read from the disk through a fresh object, so the check covers what was written and not what
    // the settings hold in memory. The new alias was given as a full folder and is stored with the
    // macro in place of the program folder.
    TMemIniFile ini(Settings->UserFileName());
    EXPECT_EQ(ini.ReadString("LibraryAlias", "NEW", ""), "%SYSDIR%New/");
    EXPECT_EQ(ini.ReadString("LibraryAlias", "OLD", ""), "/tmp/old/");
    // The settings' lists are written in the alias form.
    Settings->PageHeaders1()->Clear();
    // The path lies in the folder of LIB, so the section receives LIB:head.sym.
    Settings->PageHeaders1()->Add(ProgramFolder() + "Lib/head.sym");
    Settings->WritePageHeader1Section();
    TMemIniFile again(Settings->UserFileName());
    TStringList values;
    again.ReadSectionValues("PageHeaders", &values);
    ASSERT_EQ(values.Count(), 1) << Settings->UserFileName().toStdString();
    EXPECT_EQ(values.ValueFromIndex(0), "LIB:head.sym");
}

TEST_F(AliasSettings, AnAliasInUseIsKeptAndTheUseIsNamed)
{
    Settings->PageHeaders1()->Clear();
    Settings->PageHeaders1()->Add("OLD:a.sym");
    Settings->PageHeaders1()->Add("LIB:b.sym");
    TAliasRows rows = List().UpdateAliasDialog();
    // Takes LIB out of the rows, as if its line had been deleted in the dialog.
    rows.erase(rows.begin());
    // False means that a removed alias is still used by a file-name list; the message names both
    // the alias and the list.
    EXPECT_FALSE(List().AliasInUseExists(rows));
    ASSERT_EQ(Shown.Boxes.size(), 1);
    EXPECT_TRUE(Shown.Boxes[0].contains("LIB") && Shown.Boxes[0].contains("page headers"))
        << Shown.Boxes[0].toStdString();
    // The update puts the used alias back into the rows, so both the list and the rows hold two
    // again. The header LIB:b.sym is turned into its full path on the way.
    List().UpdateLibraryAlias(rows);
    EXPECT_EQ(List().Count(), 2);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(Settings->PageHeaders1()->Strings(1), ProgramFolder() + "Lib/b.sym");

    // A last line without alias ends the search of that list.
    Settings->PageHeaders1()->Add("c.sym");
    Shown.Boxes.clear();
    rows = List().UpdateAliasDialog();
    rows.erase(rows.begin());
    EXPECT_TRUE(List().AliasInUseExists(rows));
    EXPECT_TRUE(Shown.Boxes.isEmpty());
}

TEST_F(AliasSettings, ARenamedAliasCarriesTheFileNamesAlong)
{
    Settings->PageHeaders1()->Clear();
    Settings->PageHeaders1()->Add(ProgramFolder() + "Lib/b.sym");
    TAliasRows rows = List().UpdateAliasDialog();
    // The name stays and the folder changes. A header in the old folder follows: Lib/b.sym under
    // the program folder becomes /tmp/moved/b.sym.
    rows[0].Folder = "/tmp/moved/";
    List().UpdateLibraryAlias(rows);
    EXPECT_EQ(List().GetAliasRealPath(0), "/tmp/moved/");
    EXPECT_EQ(Settings->PageHeaders1()->Strings(0), "/tmp/moved/b.sym");
    EXPECT_TRUE(Shown.Boxes.isEmpty());
}

} // namespace

// Two passes over the same folders, with the local disk switched on and then off. Only libs/sym
// exists on both sides, so SYM can be switched while OTHER stays on the network in either pass.
TEST(LibraryAlias, AnAliasOnTheNetworkIsUsedFromTheLocalDiskAndWrittenAsConfigured)
{
    mrltest::TempDir Dir;
    const QString Net = Dir.File("net/"), Local = Dir.File("local");
    QDir().mkpath(Net + "libs/sym");
    QDir().mkpath(Net + "libs/other");
    QDir().mkpath(Local + "/libs/sym");
    // The probe makes the temporary folder count as a network mount. It is set for the whole
    // process and is taken back after the loop.
    SetMountProbe(foundationtest::NetworkMountProbe(Net));
    for (const bool Use : {true, false}) {
        modeltest::TEnglishTexts Texts;
        // %1 stands in the text twice, and both places receive the network folder. Net ends in a
        // slash and Local does not, which is why only the local paths add one below.
        modeltest::TTestSettings Settings(
            QStringLiteral("[LibraryAlias]\nSYM=%1libs/sym\nOTHER=%1libs/other\n"
                           "[LocalSwitch]\nUseLocalDisk=%2\nLocalDisk=%3\n")
                .arg(Net, Use ? "Yes" : "No", Local));
        TAlias& List = *Aliases();
        ASSERT_EQ(List.Count(), 2);
        EXPECT_EQ(List.GetSwitched(0), Use);
        EXPECT_EQ(List.GetAliasRealPath(0), Use ? Local + "/libs/sym/" : Net + "libs/sym/");
        EXPECT_FALSE(List.GetSwitched(1)) << "no counterpart on the local disk";
        EXPECT_EQ(List.GetAliasRealPath(1), Net + "libs/other/");
        // The local folder is entered in the switch list just when the switch is on.
        EXPECT_EQ(Settings->LocalSwitchList()->IndexOf(Local + "/libs/sym/") >= 0, Use);
        if (!Use)
            continue;
        EXPECT_EQ(List.GetOrgPath(0), Net + "libs/sym/");
        // The dialog's grid marks it; the section keeps the network folder.
        const TAliasRows Rows = List.UpdateAliasDialog();
        ASSERT_EQ(Rows.size(), 2u);
        EXPECT_TRUE(Rows[0].Switched);
        TMemIniFile Ini(Settings->UserFileName());
        EXPECT_EQ(Ini.ReadString("LibraryAlias", "SYM", ""), Net + "libs/sym/");
    }
    SetMountProbe({});
}
