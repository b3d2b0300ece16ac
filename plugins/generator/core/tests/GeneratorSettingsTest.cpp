/*
 * Tests how the generator's settings are defaulted, read and saved through TUIC, with a fresh
 * temporary home folder for each test. The settings live in Datatemplates.ini of that home, while
 * KVNCAD.INI beside it names the standard folder that the default template and list paths come
 * from. Loaded values sit in one shared configuration reached through CurrentConfig(), so the
 * fixture resets it before a test, and a test loads, changes and then saves. The dialog state
 * (history, input file, filter) takes a separate way through ReadNonConfig and SaveNonConfig,
 * which need no load first.
 */
#include "plugins/generator/core/GeneratorSettings.h"
#include "plugins/generator/core/GeneratorConfig.h"

#include "plugins/base/KvnDefs.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A home folder with KVNCAD.INI naming the standard folder, which holds DATATEMPLATE.
class GeneratorSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The home folder and the configuration outlive a test. The old home is kept for TearDown,
        // and the configuration is reset and marked as not read, so that values loaded by an
        // earlier test cannot show up here.
        FOldHome = KvnDefs().HomeDirectory();
        KvnDefs().SetHomeDirectory(Home.Path() + u'/');
        Standard = Home.Path() + QStringLiteral("/Std/");
        Home.Write(QStringLiteral("KVNCAD.INI"),
                   QStringLiteral("[Libraries]\nStandardPath=%1\n").arg(Standard).toUtf8());
        QDir().mkpath(Standard + QStringLiteral("DataTemplate"));
        TUIC::ResetConfig();
        CurrentConfig().Initialized = false;
    }
    void TearDown() override { KvnDefs().SetHomeDirectory(FOldHome); }

    String Settings() const { return Home.File(QStringLiteral("Datatemplates.ini")); }
    // Writes the bytes as given, without a byte-order mark, so the loads that follow also cover
    // plain 8-bit files, although a saved file is UTF-16.
    void WriteSettings(const QByteArray& text) const
    {
        Home.Write(QStringLiteral("Datatemplates.ini"), text);
    }

    mrltest::TempDir Home;
    String Standard;

private:
    String FOldHome;
};

TEST_F(GeneratorSettingsTest, DefaultsWithoutAFile)
{
    EXPECT_EQ(TUIC::GetSettingsFilename(), Settings());
    EXPECT_EQ(TUIC::GetDataTemplateFolder(), Standard + QStringLiteral("DataTemplate"));
    TUIC::LoadConfig();
    const TConfig& c = CurrentConfig();
    EXPECT_TRUE(c.Initialized);
    EXPECT_EQ(c.Delimiter, u';');
    EXPECT_EQ(c.QuoteChar, u'"');
    EXPECT_EQ(c.TableName, QStringLiteral("Korvane"));
    // An entry of the list has the form NAME=folder. With no file there is one entry, named
    // TEMPLATES, for the data-template folder. The count is asserted first because Strings(0)
    // needs an entry.
    ASSERT_EQ(c.Generation().TemplateFilepaths()->Count(), 1);
    EXPECT_EQ(c.Generation().TemplateFilepaths()->Strings(0),
              QStringLiteral("TEMPLATES=") + Standard + QStringLiteral("DataTemplate"));
    EXPECT_TRUE(c.Dump().DumpRowIdents);
    EXPECT_TRUE(c.Dump().DumpAdditionalTemplateData);
    EXPECT_FALSE(c.Dump().DumpRowHeaders);
    EXPECT_EQ(c.Generation().PLCSync, psNone);
}

// Settings of a first start name no standard folder: the program folder is the standard one, as
// for the program itself, so the shipped definition file is offered and its templates are found.
TEST_F(GeneratorSettingsTest, WithoutAStandardFolderTheProgramFolderHoldsTheDataTemplates)
{
    Home.Write(QStringLiteral("KVNCAD.INI"), "[Libraries]\n");
    // The home folder is set elsewhere and back after KVNCAD.INI was rewritten, so the lookups
    // below follow a change of home as well as a change of the file.
    KvnDefs().SetHomeDirectory(Home.Path() + QStringLiteral("/x/"));
    KvnDefs().SetHomeDirectory(Home.Path() + u'/');
    // The program folder with the shipped data files.
    const String oldSystem = KvnDefs().SystemDirectory();
    KvnDefs().SetSystemDirectory(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
    const QDir program(KvnDefs().SystemDirectory());
    const String folder = TUIC::GetDataTemplateFolder();
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    // Compared in upper case, because the case of the folder name on disk is not part of the rule;
    // the next check resolves ".." to prove that its parent is the program folder.
    EXPECT_EQ(QDir(folder).dirName().toUpper(), QStringLiteral("DATATEMPLATE"));
    EXPECT_EQ(QDir::cleanPath(folder + QStringLiteral("/..")), QDir::cleanPath(program.path()));
    const QStringList history = TUIC::DefaultInputlistHistory();
    ASSERT_FALSE(history.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(history.first())) << history.first().toStdString();
    KvnDefs().SetSystemDirectory(oldSystem);
}

// Relies on Initialized being false after SetUp. The refusal has to come before the file is
// touched, or defaults would replace settings that nobody had read yet; hence the check that no
// file appeared.
TEST_F(GeneratorSettingsTest, SavingBeforeReadingIsRefused)
{
    try {
        TUIC::SaveConfig();
        FAIL() << "saved";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("ReadConfig has not been called"));
    }
    EXPECT_FALSE(QFileInfo::exists(Settings()));
}

TEST_F(GeneratorSettingsTest, FolderListForms)
{
    // Saved empty: stays empty, and is saved empty again.
    WriteSettings("[System]\nTemplateFilepathsEmpty=1\nDelimiter=\nDumpAdditionalTemplateData=0\n");
    TUIC::LoadConfig();
    EXPECT_EQ(CurrentConfig().Generation().TemplateFilepaths()->Count(), 0);
    // A key that is present but blank counts like a missing one for the delimiter: the default ';'
    // is used.
    EXPECT_EQ(CurrentConfig().Delimiter, u';');
    EXPECT_FALSE(CurrentConfig().Dump().DumpAdditionalTemplateData);
    TUIC::SaveConfig();
    {
        TIniFile ini(Settings());
        EXPECT_EQ(ini.ReadString(QStringLiteral("System"), QStringLiteral("TemplateFilepathsEmpty"),
                                 String()),
                  QStringLiteral("1"));
        EXPECT_EQ(ini.ReadString(QStringLiteral("System"),
                                 QStringLiteral("DumpAdditionalTemplateData"), String()),
                  QStringLiteral("0"));
    }

    // The old single folder joins after the listed ones and leaves the file.
    WriteSettings("[System]\nTemplateFolders=X=/a/\nTemplateFilepath=%HOMEDIR%Old\n");
    TUIC::LoadConfig();
    // The value of TemplateFolders contains a '=' itself: the key ends at the first one, and
    // "X=/a/" is the entry. %HOMEDIR% stands for the home folder with its closing slash, so
    // "%HOMEDIR%Old" becomes "<home>/Old".
    TStringList* folders = CurrentConfig().Generation().TemplateFilepaths();
    ASSERT_EQ(folders->Count(), 2);
    EXPECT_EQ(folders->Strings(0), QStringLiteral("X=/a/"));
    EXPECT_EQ(folders->Strings(1),
              QStringLiteral("TEMPLATES=") + Home.Path() + QStringLiteral("/Old"));
    EXPECT_FALSE(TIniFile(Settings())
                     .ValueExists(QStringLiteral("System"), QStringLiteral("TemplateFilepath")));
    // Not saved in between: the next load still has that folder.
    TStringList loaded;
    // A copy is needed for the comparison, since the next load fills the same list again. The
    // pointer "folders" is used after that load too, so a load must keep the list object.
    loaded.Assign(folders);
    TUIC::LoadConfig();
    EXPECT_TRUE(CurrentConfig().Generation().TemplateFilepaths()->Equals(&loaded))
        << CurrentConfig().Generation().TemplateFilepaths()->Text().toStdString();

    // A long list goes to numbered keys, folders packed, and comes back whole.
    folders->Clear();
    // Entry 3, for example, is "T3=<home>/templates/number3/". The numbers are filled in before
    // the parts are joined, so a '%' in the home path is left alone.
    for (int i = 0; i < 12; ++i)
        folders->Add(QStringLiteral("T%1=").arg(i) + Home.Path() +
                     QStringLiteral("/templates/number%1/").arg(i));
    TStringList saved;
    saved.Assign(folders);
    TUIC::SaveConfig();
    {
        TIniFile ini(Settings());
        // The file written above had the unnumbered key. It must be gone after the save, or the
        // file would hold two lists at once.
        EXPECT_FALSE(ini.ValueExists(QStringLiteral("System"), QStringLiteral("TemplateFolders")));
        EXPECT_TRUE(ini.ValueExists(QStringLiteral("System"), QStringLiteral("TemplateFolders1")));
        EXPECT_TRUE(
            ini.ReadString(QStringLiteral("System"), QStringLiteral("TemplateFolders0"), String())
                .startsWith(QStringLiteral("T0=%HOMEDIR%")));
        EXPECT_EQ(ini.ReadString(QStringLiteral("System"), QStringLiteral("TemplateFilepathsEmpty"),
                                 String()),
                  QStringLiteral("0"));
    }
    TUIC::LoadConfig();
    EXPECT_TRUE(CurrentConfig().Generation().TemplateFilepaths()->Equals(&saved))
        << CurrentConfig().Generation().TemplateFilepaths()->Text().toStdString();
}

// Where the defaults are tested above, the values set here differ from them, for example ','
// against ';' and DumpRowIdents false against true. A key that is not saved or not read therefore
// comes back as its default and fails.
TEST_F(GeneratorSettingsTest, EveryKeyRoundTrips)
{
    TUIC::LoadConfig();
    TConfig& c = CurrentConfig();
    c.Delimiter = u',';
    c.QuoteChar = u'\'';
    c.ProjectDefFormat = 2;
    c.Generation().ProjectID = QStringLiteral("P1,P2");
    c.Generation().ForceTemplate = QStringLiteral("  typed ");
    c.Generation().UpdateLists = true;
    c.Generation().MergeRefDes = true;
    c.Generation().PLCSync = psToPLCref;
    c.Generation().MakeInvisibleUnrefCables = true;
    c.Dump().DumpRowHeaders = true;
    c.Dump().DumpRowIdents = false;
    c.Dump().DumpReferenceDesignations = true;
    TConfig saved;
    saved.Assign(c);
    TUIC::SaveConfig();
    // Clears the values in memory, so what is checked afterwards can only have come from the file.
    TUIC::ResetConfig();
    TUIC::LoadConfig();
    const TConfig& back = CurrentConfig();
    EXPECT_EQ(back.Delimiter, u',');
    EXPECT_EQ(back.QuoteChar, u'\'');
    EXPECT_EQ(back.ProjectDefFormat, 2);
    EXPECT_EQ(back.Generation().ProjectID, QStringLiteral("P1,P2"));
    // Blanks around the typed template name do not survive the round trip: "  typed " comes back
    // as "typed".
    EXPECT_EQ(back.Generation().ForceTemplate, QStringLiteral("typed"));
    EXPECT_TRUE(back.Generation().UpdateLists && back.Generation().MergeRefDes);
    // Left untouched above, so it shows that setting its neighbours does not switch it on.
    EXPECT_FALSE(back.Generation().UpdateFromDB);
    EXPECT_EQ(back.Generation().PLCSync, psToPLCref);
    EXPECT_TRUE(back.Generation().MakeInvisibleUnrefCables);
    EXPECT_TRUE(back.Dump().DumpRowHeaders);
    EXPECT_FALSE(back.Dump().DumpRowIdents);
    EXPECT_TRUE(back.Dump().DumpReferenceDesignations);
    // The file is UTF-16 with a byte-order mark.
    EXPECT_TRUE(Home.Read(QStringLiteral("Datatemplates.ini")).startsWith("\xFF\xFE"));
}

TEST_F(GeneratorSettingsTest, AssignCopiesByValue)
{
    TConfig a;
    a.Generation().SetExplorerWindowPath = true;
    a.Generation().TemplateFilepaths()->Add(QStringLiteral("A=/a/"));
    a.Logging = true;
    TConfig b;
    b.Assign(a);
    EXPECT_TRUE(b.Generation().SetExplorerWindowPath);
    EXPECT_TRUE(b.Logging);
    // The list is handed out by pointer. Emptying a's list would empty b's as well if Assign had
    // copied the pointer and not the entries.
    a.Generation().TemplateFilepaths()->Clear();
    EXPECT_EQ(b.Generation().TemplateFilepaths()->Count(), 1);
}

TEST_F(GeneratorSettingsTest, HistoryAndDialogState)
{
    // The files are empty: the history is built from their names. They are written out of order,
    // and a.xlsx still comes before b.csv, behind DataDemo.xls.
    Home.Write(QStringLiteral("Std/DataTemplate/b.csv"), "");
    Home.Write(QStringLiteral("Std/DataTemplate/DataDemo.xls"), "");
    Home.Write(QStringLiteral("Std/DataTemplate/a.xlsx"), "");
    // No history: the data-template spreadsheets, DATADEMO.XLS first.
    TNonConfig state = TUIC::ReadNonConfig();
    ASSERT_EQ(state.History.size(), 3);
    EXPECT_TRUE(state.History[0].endsWith(QStringLiteral("DataDemo.xls")));
    EXPECT_TRUE(state.History[1].endsWith(QStringLiteral("a.xlsx")));
    EXPECT_TRUE(state.History[2].endsWith(QStringLiteral("b.csv")));
    EXPECT_EQ(state.FilterIndex, -1);

    // Neither file exists, so reading must not drop missing ones. The second name has an
    // apostrophe, a comma and a blank, which would break a list stored without proper quoting.
    state.History = {QStringLiteral("c:\\lists\\a.xls"),
                     Home.Path() + QStringLiteral("/it's, here.xls")};
    state.InputlistFile = Home.Path() + QStringLiteral("/cur.xls");
    state.DumpDestination = QStringLiteral("/out/d.csv");
    state.FilterIndex = 2;
    TUIC::SaveNonConfig(state);
    // Paths below the home folder are stored with %HOMEDIR% and unpacked on reading, so the stored
    // text differs from the value compared below.
    EXPECT_TRUE(TIniFile(Settings())
                    .ReadString(QStringLiteral("System"), QStringLiteral("InputlistFile"), String())
                    .startsWith(QStringLiteral("%HOMEDIR%")));
    const TNonConfig back = TUIC::ReadNonConfig();
    // Kept as stored (no upper-casing).
    EXPECT_EQ(back.History, state.History);
    EXPECT_EQ(back.InputlistFile, state.InputlistFile);
    EXPECT_EQ(back.DumpDestination, state.DumpDestination);
    EXPECT_EQ(back.FilterIndex, 2);
    EXPECT_EQ(TUIC::GetProjectDefFilename(), state.InputlistFile);
}

} // namespace
