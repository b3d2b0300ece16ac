// The marking-print program's import templates and the command lines that name them.

#include "lists/MarkingTemplates.h"

#include "designations/ProjectCallbacks.h"
#include "foundation/CodePage.h"
#include "foundation/FileNames.h"
#include "main/model/tests/ModelTestSettings.h"
#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Keeps settings and data in temporary folders and gathers error messages in Messages, so a test
// can check that none came.
class MarkingTemplates : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProgramCodePage(1252);
        SetErrorMessageProc([this](const String& AText) { Messages << AText; });
    }
    void TearDown() override
    {
        // The message callback holds a pointer to this fixture, so it has to go before the fixture
        // does. The code page is set back as well, so that later tests do not inherit 1252.
        SetErrorMessageProc(nullptr);
        SetProgramCodePage(0);
    }
    // The delivered templates in the settings folder, as the program ships them.
    void DeliverTemplates()
    {
        // Copies only the template files. A failed assertion in here leaves just this helper, and
        // the calling test goes on.
        const QDir source(mrltest::SourceDir() + QStringLiteral("/data/filter"));
        for (const QString& name : source.entryList({QStringLiteral("*.mis")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(source.filePath(name), Settings.File(name)));
    }
    modeltest::TEnglishTexts Texts;
    mrltest::TempDir Settings;
    // Has to stay above DataHome, whose initialiser calls Data.File: members are built in the
    // order of their declaration.
    mrltest::TempDir Data;
    // The default template folder lies in the data folder: a private one.
    mrltest::ScopedEnv DataHome{"XDG_DATA_HOME", Data.File(QStringLiteral("home"))};
    QStringList Messages;
};

TEST_F(MarkingTemplates, TheImportFilterFallsBackToTheSharedFolder)
{
    const QString root = Data.Path();
    const String command = QStringLiteral("/PARM\"''x.csv'' -importfilter:''") + root +
                           QStringLiteral("/X/filter/KVNTermA.mis''\"");
    // The option is written in small letters here, and the path is what stands between the doubled
    // single quotes. No shared folder exists yet, so it comes back as written.
    EXPECT_EQ(ImportFilterOf(command), root + "/X/filter/KVNTermA.mis");
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/X/shared/filter")));
    // Once the folder exists, shared is put in before filter. The template file itself need not be
    // there.
    EXPECT_EQ(ImportFilterOf(command), root + "/X/shared/filter/KVNTermA.mis");
    EXPECT_EQ(ImportFilterOf(QStringLiteral("no filter here")), QString());
}

TEST_F(MarkingTemplates, AnEmptyFolderGetsTheDefaultsAndTheSetupFile)
{
    // The delivered templates go into the settings folder, from which an empty template folder is
    // filled.
    DeliverTemplates();
    const QString folder = Data.File(QStringLiteral("filter"));
    ASSERT_TRUE(QDir().mkpath(folder));
    std::vector<TMarkingTemplate> templates;
    ASSERT_TRUE(LoadMarkingTemplates(folder, QStringLiteral("Term"), Settings.Path(), templates));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
    // All 12 templates are installed, but the list returned holds only the two of the type asked
    // for.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.mis")}).size(), 12);
    QStringList names;
    for (const TMarkingTemplate& entry : templates)
        names << entry.Name;
    // Sorted because the order in which the templates are found is not part of the check.
    names.sort();
    EXPECT_EQ(names, QStringList({"Term DEK 5/5", "Term WS 12/5"}));

    const QStringList setup =
        CodePageToString(Settings.Read(QStringLiteral("MPrintProSetup.ini")), 0)
            .split(QStringLiteral("\r\n"));
    // Stops the test before the lines are read by index.
    ASSERT_GE(setup.size(), 13);
    EXPECT_EQ(setup[0], "[TypeOfList]");
    // The installed template's full path is written into the command, while %filename% stays as a
    // placeholder.
    EXPECT_EQ(setup[1].toStdString(),
              "Cable=Fileloc=Dresmo.exe /IDMPrintPro /REGPATH\"HKEY_LOCAL_MACHINE\\SOFTWARE\\"
              "Weidmueller\\M-Print PRO\" /REGKEYPathToExe /FILEMPrintPRO.exe "
              "/PARM\"''%filename%'' -ImportFilter:''" +
                  (folder + "/KVNCableSFX10_60S_NE_WS.mis''\"").toStdString());
    // A second call finds them and installs nothing.
    QFile::remove(Settings.File(QStringLiteral("MPrintProSetup.ini")));
    ASSERT_TRUE(LoadMarkingTemplates(folder, QStringLiteral("PLC"), Settings.Path(), templates));
    EXPECT_EQ(templates.size(), 2u);
    // The setup file was deleted before this call, so its absence shows that nothing was installed
    // again.
    EXPECT_FALSE(QFile::exists(Settings.File(QStringLiteral("MPrintProSetup.ini"))));

    // A missing folder means the default folder of the data folder.
    ASSERT_TRUE(LoadMarkingTemplates(Data.File(QStringLiteral("gone")), QStringLiteral("NET"),
                                     Settings.Path(), templates));
    // The same vector has now served three calls and still holds two entries, so each call
    // replaces what the one before left.
    EXPECT_EQ(templates.size(), 2u);
    // The default folder follows the environment variable set by the fixture, which keeps the test
    // out of the user's own data.
    EXPECT_TRUE(DefaultMarkingFilterFolder().startsWith(Data.File(QStringLiteral("home"))));
    EXPECT_TRUE(QFile::exists(
        JoinPath(DefaultMarkingFilterFolder(), QStringLiteral("KVNNETSFC1_12_NE_WS.mis"))));
}

TEST_F(MarkingTemplates, ChoicesRewriteOnlyTheFirstPathAndAreRemembered)
{
    const String old = QStringLiteral("/f/KVNTermA.mis");
    // The same path twice, first quoted and in other letter case, then plain. WithTemplate ignores
    // case and replaces the first only.
    const String command = QStringLiteral("a ''/F/kvntermA.mis'' b ") + old;
    EXPECT_EQ(WithTemplate(command, old, QStringLiteral("/f/B.mis")),
              "a ''/f/B.mis'' b /f/KVNTermA.mis");
    // Here it is the other way round: the quoted path stays and the plain one at the end becomes
    // CSV.
    EXPECT_EQ(WithCsvImport(command, old), "a ''/F/kvntermA.mis'' b CSV");

    const QString setup = Settings.File(QStringLiteral("MPrintProSetup.ini"));
    // The setup file does not exist yet; -1 means that no choice is stored, as 0 could be a real
    // index.
    EXPECT_EQ(LastMarkingChoice(setup, QStringLiteral("Term")), -1);
    Settings.Write(QStringLiteral("MPrintProSetup.ini"), "[TypeOfList]\r\n");
    // The key ends with the list type, so each type remembers its own choice.
    StoreMarkingChoice(setup, QStringLiteral("Term"), 1);
    EXPECT_EQ(LastMarkingChoice(setup, QStringLiteral("Term")), 1);
    EXPECT_TRUE(Settings.Read(QStringLiteral("MPrintProSetup.ini"))
                    .contains("LastMPrintProItemIndexTerm=1"));
}

TEST(MarkingTemplateNames, TheVariantLineNamesTheTemplate)
{
    bool ok = false;
    // The tag is matched in any letter case, the same tag closes the text, and the first line that
    // has it wins over the later one.
    EXPECT_EQ(TemplateDisplayName({"<X>", "<variant>Terminal 5<VARIANT>", "<VARIANT>No"}, ok),
              "Terminal 5");
    EXPECT_TRUE(ok);
    // The flag is still true from the first call, so this also shows that a failure sets it back
    // to false.
    TemplateDisplayName({"<X>"}, ok);
    EXPECT_FALSE(ok);
}

} // namespace
