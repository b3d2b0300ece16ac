/*
 * Runs the tool language objects through their ways of finding a text: the library of the
 * language, the English library behind it, or a script in a folder. A test first reads a language
 * setting, then sets the program folder, and only then asks for texts by number. What goes wrong
 * along the way arrives in the fixture's list through a reporter function, so a test can check
 * both the text and the silence. The last test leaves the objects aside and checks the function
 * that turns a missing text into an exception or a placeholder.
 */
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Empty when the variable is not set, so these tests need the test environment to name a real
// program folder.
String ProgramDir()
{
    return qEnvironmentVariable("MRL_PROGRAM_DIR");
}

// A unit over the real program folder (Kvntl_uk.so, Kvntl_pl.so, Language/mrlcad_uk.rc), the
// language of a temporary folder's Language.ini; the messages it reports are collected.
class ToolLanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The function captures this fixture, so TearDown has to replace it before the fixture is
        // destroyed; a later report would otherwise write into a dead list.
        SetToolLanguageReporter([this](const String& m) { Reports.append(m); });
        SetToolArguments({});
    }
    void TearDown() override
    {
        SetToolLanguageReporter({});
        SetToolArguments({});
    }
    // Writes and reads the setting in one go; the test sets the program folder afterwards. The
    // code "pl" with useRc gives LangCode=pl and UseRCFile=1.
    void Language(const String& code, bool useRc = false)
    {
        Ini.Write(QStringLiteral("Language.ini"),
                  QStringLiteral("[Language]\nLangCode=%1\nUseRCFile=%2\n")
                      .arg(code)
                      .arg(useRc ? 1 : 0)
                      .toUtf8());
        Tool.ReadLanguageIni(Ini.Path());
    }

    mrltest::TempDir Ini;
    QStringList Reports;
    // The two kinds load different families of files: for "uk" the first names Kvntl_uk.so, the
    // second kvn_uk.
    TToolLanguage Tool{TToolLanguage::TKind::ToolStrings};
    TToolLanguage Program{TToolLanguage::TKind::ProgramStrings};
};

TEST_F(ToolLanguageTest, WithoutLanguageIniTheEnglishLibraryAnswers)
{
    // Nothing was written to this folder, so the call meets no Language.ini and the code must come
    // out as "uk".
    Tool.ReadLanguageIni(Ini.Path());
    Tool.SetProgramFolder(ProgramDir());
    EXPECT_EQ(Tool.LanguageCode(), QStringLiteral("uk"));
    EXPECT_EQ(Tool.LanguageLibraryName(), QStringLiteral("Kvntl_uk.so"));
    EXPECT_EQ(Tool.GetLanguageText(1), QStringLiteral("&Ok"));
    EXPECT_EQ(Tool.GetLanguageText(61964), QStringLiteral("Node not found:"));
    EXPECT_EQ(Tool.GetLanguageText(9), QStringLiteral("&All"));
    // An unknown number gives an empty text and no report; only a library that cannot be found is
    // reported.
    EXPECT_TRUE(Tool.GetLanguageText(65000).isEmpty());
    EXPECT_TRUE(Reports.isEmpty()) << Reports.join(u'\n').toStdString();
}

TEST_F(ToolLanguageTest, PolishGapsAreFilledFromEnglish)
{
    Language(QStringLiteral("pl"));
    Tool.SetProgramFolder(ProgramDir());
    EXPECT_EQ(Tool.GetLanguageText(61964), QStringLiteral("Nie znaleziono węzła:"));
    // The Polish table stops before 61969.
    EXPECT_EQ(Tool.GetLanguageText(61969), QStringLiteral("Pretext"));
    // The default text stays English even where the chosen language has its own.
    EXPECT_EQ(Tool.GetDefaultLanguageText(61964), QStringLiteral("Node not found:"));
}

TEST_F(ToolLanguageTest, MissingLibraryFallsBackToEnglishAndIsReported)
{
    Language(QStringLiteral("xx"));
    Tool.SetProgramFolder(ProgramDir());
    EXPECT_EQ(Tool.GetLanguageText(2), QStringLiteral("&Cancel"));
    // Stops the test here if the list is empty, since the next lines index it.
    ASSERT_EQ(Reports.size(), 1);
    EXPECT_TRUE(Reports[0].startsWith(QStringLiteral("Can't find \"") + ProgramDir()));
    EXPECT_TRUE(Reports[0].contains(QStringLiteral("Kvntl_xx.so\". Please Make sure the file is in "
                                                   "the application directory and try again!")));
    // Loaded once: no further report for the next text.
    EXPECT_EQ(Tool.GetLanguageText(7), QStringLiteral("&Yes"));
    EXPECT_EQ(Reports.size(), 1);
}

TEST_F(ToolLanguageTest, ProgramStringsComeFromTheProgramsLanguageFiles)
{
    Program.ReadLanguageIni(Ini.Path());
    Program.SetProgramFolder(ProgramDir());
    EXPECT_EQ(Program.LanguageLibraryName(), QStringLiteral("kvn_uk"));
    EXPECT_EQ(Program.GetLanguageText(2), QStringLiteral("Page %s"));
    // GetKvnString takes no language object, so the folder goes to the one ProgramStrings()
    // returns before the call.
    ProgramStrings().SetProgramFolder(ProgramDir());
    EXPECT_EQ(GetKvnString(2), QStringLiteral("Page %s"));
    EXPECT_TRUE(Reports.isEmpty()) << Reports.join(u'\n').toStdString();
}

// Scripts read in place of the libraries ("kvn" + code + ".rc" of the program folder).
struct TScriptCase {
    const char* Name;
    const char* Script;
    // With nullptr no texts.h is written.
    const char* Defs;
    int Id;
    const char* Text; // nullptr: the script fails and the libraries answer
};

// GoogleTest finds this by its name and prints the case name instead of the bytes of the struct.
void PrintTo(const TScriptCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ToolLanguageScriptTest : public ToolLanguageTest,
                               public ::testing::WithParamInterface<TScriptCase> {};

TEST_P(ToolLanguageScriptTest, ReadsOrFallsBack)
{
    const TScriptCase& c = GetParam();
    // The folder holds no language library, so a script that fails has nothing behind it and the
    // text stays empty.
    mrltest::TempDir folder;
    folder.Write(QStringLiteral("kvnde.rc"), QByteArray(c.Script));
    if (c.Defs)
        folder.Write(QStringLiteral("texts.h"), QByteArray(c.Defs));
    Language(QStringLiteral("de"), true);
    Tool.SetProgramFolder(folder.Path());
    const String text = Tool.GetLanguageText(Word(c.Id));
    if (c.Text) {
        EXPECT_EQ(text, QString::fromUtf8(c.Text));
        EXPECT_TRUE(Reports.isEmpty()) << Reports.join(u'\n').toStdString();
    } else {
        // Neither script nor library: reported, and no text.
        EXPECT_TRUE(text.isEmpty());
        // A lower bound, because the library that is missing as well may add its own report; the
        // script's must come first.
        ASSERT_GE(Reports.size(), 1);
        EXPECT_TRUE(Reports[0].contains(QStringLiteral("kvnde.rc"))) << Reports[0].toStdString();
    }
}

// In "Plain" the doubled quote inside the string stands for one, giving F"nf. In
// "NameFromDefinitions" the entry NAME gets 17 from texts.h and is then asked for by that number.
// The last argument names each test after its case, so names must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ToolLanguageScriptTest,
    ::testing::Values(
        TScriptCase{"Plain", "STRINGTABLE\n{\n  5, \"F\"\"nf\"\n}\n", nullptr, 5, "F\"nf"},
        TScriptCase{"EntryBeforeBrace", "STRINGTABLE\n  5, \"x\"\n{\n}\n", nullptr, 5, nullptr},
        TScriptCase{"TextAfterClosingBrace", "STRINGTABLE\n{\n  6, \"six\"\n}\nanything else\n",
                    nullptr, 6, "six"},
        TScriptCase{"NameFromDefinitions",
                    "#include \"texts.h\"\nSTRINGTABLE\n{\n  NAME, \"seventeen\"\n}\n",
                    "NAME = 17,\n", 17, "seventeen"},
        TScriptCase{"Unclosed", "STRINGTABLE\n{\n  5, \"x\"\n", nullptr, 5, nullptr}),
    [](const auto& test) { return std::string(test.param.Name); });

TEST_F(ToolLanguageTest, UseRcFileWithoutScriptUsesTheLibraries)
{
    // Asking for a script that does not exist is no error: the library answers and nothing is
    // reported, unlike a script that is found but cannot be read.
    Language(QStringLiteral("pl"), true);
    Tool.SetProgramFolder(ProgramDir());
    EXPECT_EQ(Tool.GetLanguageText(7), QStringLiteral("&Tak"));
    EXPECT_TRUE(Reports.isEmpty());
}

TEST_F(ToolLanguageTest, LoadLangStringRaisesOrGivesThePlaceholder)
{
    // An empty text is how a fetch says that the number is unknown.
    const auto none = [](Word) { return String(); };
    try {
        LoadLangString(0, none, QStringLiteral("Kvntl_uk.so"));
        FAIL() << "no language error";
    } catch (const ELanguageError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Language error: String 0 not found.\rThe file "
                                              "\"Kvntl_uk.so\" might be obsolete"));
    }
    // A fetch that raises counts as a missing text.
    EXPECT_THROW(LoadLangString(
                     12, [](Word) -> String { throw Exception(QStringLiteral("x")); }, QString()),
                 ELanguageError);
    EXPECT_EQ(LoadLangString(
                  3, [](Word) { return QStringLiteral("t"); }, QString()),
              QStringLiteral("t"));
    // With this switch the same missing text no longer raises; its number goes into the
    // placeholder, 42 giving "(lang.string42)".
    SetToolArguments({QStringLiteral("-ignorelanguageerrors")});
    EXPECT_EQ(LoadLangString(0, none, QString()), QStringLiteral("(lang.string0)"));
    EXPECT_EQ(LoadLangString(42, none, QString()), QStringLiteral("(lang.string42)"));
}

} // namespace
