/*
 * Checks the panel's technical data helpers on small inputs: picking template choices, loading the
 * template lists, copying module files, finding the symbol folder, reading project data names, and
 * formatting sizes and page numbers. Tests that need files write them into their own temporary
 * folder, so no state passes from one test to the next. Texts come from paneltest::Text, so an
 * expected message is built from the same text number as the one reported.
 */
#include "PanelTestSupport.h"

#include "plugins/panel/core/TechData.h"

#include "platform/rtl/IniFiles.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace panel;

TEST(TechData, TemplateChoicesByKey)
{
    // The spaces around the first line must be trimmed, and a key matches only in full: "Norm" may
    // not pick up the "UK_Norm" line. "UK_IntDivision" holds only "?", and the bare "IntDivision"
    // line below it must not be used here, as falling back between keys belongs to the loader.
    const QStringList lines = {"  UK_Norm: EN 61439-1###EN 60439-1 ",
                               "Norm: ?###A",
                               "EMC: ?###?",
                               "EMC: B",
                               "no colon here",
                               "",
                               "UK_IntDivision: ?",
                               "IntDivision: Form 1"};
    struct TCase {
        const char* Key;
        bool Found;
        const char* Text;
        QStringList Items;
        bool DropDown;
    };
    const TCase cases[] = {
        {"UK_Norm", true, "EN 61439-1", {"EN 61439-1", "EN 60439-1"}, true},
        // "?" is the text but never a choice; one choice keeps the simple style.
        {"Norm", true, "?", {"A"}, false},
        // A line with only "?" falls through to the next one of the key.
        {"EMC", true, "B", {"B"}, false},
        {"UK_IntDivision", false, "", {}, false},
        {"Missing", false, "", {}, false},
    };
    for (const TCase& c : cases) {
        const TTemplateChoices r = FillComboFromTemplate(c.Key, lines);
        EXPECT_EQ(r.Found, c.Found) << c.Key;
        EXPECT_EQ(r.Text, QString(c.Text)) << c.Key;
        EXPECT_EQ(r.Items, c.Items) << c.Key;
        EXPECT_EQ(r.DropDown, c.DropDown) << c.Key;
    }
}

TEST(TechData, LoadsEveryListWithTheBareKeyAsFallback)
{
    mrltest::TempDir dir;
    QStringList text = {"UK_Norm: EN 61439-1###EN 60439-1", "UK_IntDivision: ?"};
    // Each key also gets a bare line, placed after the two UK_ lines. List 0 must still take "EN
    // 61439-1" from its UK_ line, while list 1 finds only "?" under UK_IntDivision and ends up
    // with "bare IntDivision".
    for (const String& key : TemplateKeys())
        text << key + ": bare " + key;
    dir.Write("TsrTecData.txt", text.join("\r\n").toUtf8());
    std::vector<TTemplateChoices> lists;
    String error;
    ASSERT_TRUE(
        LoadTechDataTemplate(dir.File("TsrTecData.txt"), "UK_", lists, error, paneltest::Text));
    // Stops the test here on a wrong count, because the checks below index the vector up to its
    // last list.
    ASSERT_EQ(lists.size(), size_t(TemplateListCount));
    EXPECT_EQ(lists[0].Text, "EN 61439-1");
    EXPECT_EQ(lists[1].Text, "bare IntDivision");
    EXPECT_EQ(lists[TemplateListCount - 1].Text, "bare MaxMainBreakerCurrent");

    EXPECT_FALSE(LoadTechDataTemplate(dir.File("none.txt"), "UK_", lists, error, paneltest::Text));
    EXPECT_EQ(error, paneltest::Text(905) + "\n" + dir.File("none.txt"));
}

TEST(TechData, MissingModuleFilesAreCopiedWritableFromTheProgramFolder)
{
    mrltest::TempDir dir;
    dir.Write("sys/Tessaro.ini", "[SystemData]\r\n");
    // The source is made read-only so that a copy which merely kept its permissions would fail the
    // writable check below.
    QFile(dir.File("sys/Tessaro.ini")).setPermissions(QFileDevice::ReadOwner);
    QDir().mkpath(dir.File("work"));
    QStringList said;
    auto report = [&](const String& m) { said << m; };
    const String sys = dir.File("sys") + "/";
    EXPECT_TRUE(EnsureModuleFile(dir.File("work/Tessaro.ini"), sys, paneltest::Text, report));
    EXPECT_TRUE(QFileInfo(dir.File("work/Tessaro.ini")).isWritable());
    // Present: left alone.
    EXPECT_TRUE(EnsureModuleFile(dir.File("work/Tessaro.ini"), sys, paneltest::Text, report));
    EXPECT_TRUE(said.isEmpty());
    // Neither folder holds this file, so the call fails and reports once, naming the path in the
    // program folder and not the one in the work folder.
    EXPECT_FALSE(EnsureModuleFile(dir.File("work/TsrTecData.txt"), sys, paneltest::Text, report));
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0], paneltest::Text(905) + "\n" + sys + "TsrTecData.txt");
}

TEST(TechData, SymbolFolderFromTheHostAliasOrTheKit)
{
    // %sysdir% gives way to the program folder and a closing slash is added; the next case already
    // ends in a slash and must not get a second one.
    EXPECT_EQ(ModuleSymbolFolder("%sysdir%Tessaro/Symbols", "/opt/prog/"),
              "/opt/prog/Tessaro/Symbols/");
    EXPECT_EQ(ModuleSymbolFolder("/data/Sym/", "/opt/prog/"), "/data/Sym/");
    EXPECT_EQ(ModuleSymbolFolder("", "/opt/prog/"), "/opt/prog/Tessaro/Symbols/");
}

TEST(TechData, ProjectDataNamesPreferTheLanguageAndWriteMissingOnes)
{
    mrltest::TempDir dir;
    dir.Write("Tessaro.ini", "[ProjectData]\r\nUK_CustomerName=Kunde\r\nCustomerName=Customer\r\n"
                             "ProjectName=Sag\r\n");
    TMemIniFile ini(dir.File("Tessaro.ini"));
    TConfigOption options;
    ReadProjectDataNames({"UK_CustomerName=Kunde", "CustomerName=Customer", "ProjectName=Sag"},
                         "UK_", &ini, options, paneltest::Text, nullptr);
    EXPECT_EQ(options.ProjectDataCustomerName, "Kunde");
    EXPECT_EQ(options.ProjectDataProjectName, "Sag");
    EXPECT_EQ(options.ProjectDataConstructor, "Constructor");
    // A second ini object reads the file again, so the names must have reached the disk and not
    // only the memory of the first.
    TMemIniFile back(dir.File("Tessaro.ini"));
    EXPECT_EQ(back.ReadString("ProjectData", "Constructor", ""), "Constructor");
    EXPECT_EQ(back.ReadString("ProjectData", "UK_Constructor", ""), "Constructor");
    // ProjectName existed under its bare key, so no UK_ entry is written for it; Constructor had
    // neither key and gets both.
    EXPECT_EQ(back.ReadString("ProjectData", "UK_ProjectName", "none"), "none");
}

TEST(TechData, SizesAndPageNumbers)
{
    EXPECT_TRUE(IsInchUnit("\""));
    EXPECT_FALSE(IsInchUnit("mm"));
    EXPECT_EQ(ProjectDataSize(600, false), "600mm");
    // 600 / 25.4 = 23.622, shown with two decimals and the system's decimal separator.
    EXPECT_EQ(ProjectDataSize(600, true), QString("23") + SystemDecimalSeparator() + "62\"");
    // The first number sets the start and later numbers count up from it, whatever they were: 7,
    // 9, 12 become 7, 8, 9. Pages that are not numbers keep their text and use up no number.
    EXPECT_EQ(RenumberedPages({"A", "7", "9", "B", "12"}), (QStringList{"A", "7", "8", "B", "9"}));
    EXPECT_EQ(RenumberedPages({"A", "B"}), (QStringList{"A", "B"}));
    EXPECT_EQ(RenumberedPages({"-2", "5"}), (QStringList{"-2", "-1"}));
}
