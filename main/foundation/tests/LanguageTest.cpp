/*
 * Runs the program's language texts against a temporary program folder with English and Polish
 * scripts and a settings folder with "Language.ini". ReloadLanguage reads the code from the
 * settings and then that language's texts from the program folder; a lookup tries the chosen
 * language, then English, then gives an empty text. The language state is shared by the whole
 * process, so the fixture sets it up before each test and puts it back afterwards. The later tests
 * cover failed reloads, texts that cannot be loaded, and lookups from several threads during a
 * change.
 */
#include "foundation/Language.h"

#include "foundation/ProgramState.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A program folder with an English table and a Polish one that lacks text 256, and a settings
// folder for "Language.ini".
class LanguageTest : public ::testing::Test {
protected:
    // The program folder, the scripts and the settings have to be in place before ReloadLanguage,
    // which reads them at once.
    void SetUp() override
    {
        FOldProgramFolder = ProgramFolder();
        SetProgramFolder(FProgram.Path());
        FProgram.Write("Language/texts.ids", "S_255 = 255,\nS_256 = 256,\nS_257 = 257,\n"
                                             "S_258 = 258,\nS_259 = 259\n");
        FProgram.Write("Language/mrlcad_uk.rc",
                       "#include \"texts.ids\"\nSTRINGTABLE\n{\n"
                       "S_255, \"Normal\"\nS_256, \"Head\"\nS_257, \"&&Save &as\"\n"
                       "S_258, \"+Plus\"\nS_259, \"English only\"\n}\n");
        // 256 and 258 are absent and 259 is empty, which gives both kinds of missing text for the
        // English fallback.
        FProgram.Write("Language/mrlcad_pl.rc",
                       "#include \"texts.ids\"\nSTRINGTABLE\n{\n"
                       "S_255, \"Normalny\"\nS_257, \"&Zapisz jako\"\nS_259, \"\"\n}\n");
        WriteLanguageIni("pl", false);
        ReloadLanguage(FSettings.Path());
    }

    void TearDown() override
    {
        // Goes first because a handler set by a test may refer to that test's local variables,
        // which no longer exist here.
        SetLanguageErrorHandler(nullptr);
        SetProgramFolder(FOldProgramFolder);
        // Drops the texts read from the temporary folder, so a later lookup loads from the
        // restored one.
        UnloadLanguageLibraries();
    }

    void WriteLanguageIni(const char* code, bool useRcFile)
    {
        FSettings.Write("Language.ini",
                        QStringLiteral("[Language]\r\nLangCode=%1\r\nUseRCFile=%2\r\n")
                            .arg(code)
                            .arg(useRcFile ? 1 : 0)
                            .toUtf8());
    }

    mrltest::TempDir FProgram;
    mrltest::TempDir FSettings;
    String FOldProgramFolder;
};

} // namespace

TEST_F(LanguageTest, MissingTextsFallBackToEnglishThenEmpty)
{
    EXPECT_EQ(GetLanguageCode(), "pl");
    EXPECT_EQ(GetLanguageText(255), "Normalny");
    EXPECT_EQ(GetLanguageText(256), "Head");
    // An empty text counts as missing.
    EXPECT_EQ(GetLanguageText(259), "English only");
    EXPECT_EQ(GetLanguageText(4711), "");
    EXPECT_EQ(GetLanguageText(0), "");
    String text = "old";
    // The variable is overwritten with an empty text; it does not keep "old" when the number is
    // unknown.
    GetLanguageText(4711, text);
    EXPECT_EQ(text, "");
    GetLanguageTextNoHotkey(257, text);
    EXPECT_EQ(text, "Zapisz jako");
}

TEST_F(LanguageTest, ReloadSwitchesLanguageAndWriteLanguageCodeNamesIt)
{
    WriteLanguageCode(FSettings.Path(), "uk");
    TIniFile ini(FSettings.File("Language.ini"));
    EXPECT_EQ(ini.ReadString("Language", "LangCode", ""), "uk");
    EXPECT_EQ(GetLanguageCode(), "pl"); // written, not yet reloaded
    ReloadLanguage(FSettings.Path());
    EXPECT_EQ(GetLanguageCode(), "uk");
    EXPECT_EQ(GetLanguageText(255), "Normal");
    // "&&" stands for a real "&" and stays as one, while the single "&" before "as" is removed.
    EXPECT_EQ(GetLanguageTextNoHotkey(257), "&Save as");
    EXPECT_EQ(GetLanguageTextNoPlus(258), "Plus");
    EXPECT_EQ(GetLanguageTextNoPlus(255), "Normal");

    // Without "Language.ini" the language is English.
    mrltest::TempDir empty;
    // Brings Polish back into use first, otherwise the "uk" expected below could be left over from
    // the reload further up.
    WriteLanguageCode(FSettings.Path(), "pl");
    ReloadLanguage(FSettings.Path());
    ReloadLanguage(empty.Path());
    EXPECT_EQ(GetLanguageCode(), "uk");
    EXPECT_EQ(GetLanguageText(255), "Normal");
}

TEST_F(LanguageTest, ReloadReadsTheTextsFileAgainOnlyWhenItChanged)
{
    EXPECT_EQ(GetLanguageText(255), "Normalny");
    ReloadLanguage(FSettings.Path()); // the same file, unchanged
    EXPECT_EQ(GetLanguageText(255), "Normalny");
    // The new script has only text 255, so the old Polish 257 must vanish and not linger beside
    // the new texts.
    FProgram.Write("Language/mrlcad_pl.rc",
                   "#include \"texts.ids\"\nSTRINGTABLE\n{\nS_255, \"Zwykly\"\n}\n");
    ReloadLanguage(FSettings.Path());
    EXPECT_EQ(GetLanguageText(255), "Zwykly");
    EXPECT_EQ(GetLanguageText(257), "&&Save &as"); // English for what the new file lacks
    // A texts file removed since: the reload fails and the texts in use stay.
    QFile::remove(FProgram.File("Language/mrlcad_pl.rc"));
    EXPECT_THROW(ReloadLanguage(FSettings.Path()), Exception);
    EXPECT_EQ(GetLanguageText(255), "Zwykly");
}

TEST_F(LanguageTest, StripHotkeyKeepsDoubledMarkers)
{
    // Markers are read from the left: in "&&&x" the first two give "&" and the third is dropped,
    // which leaves "&x". A single "&" at the end is dropped as well.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"&File", "File"},  {"Save &as", "Save as"},
        {"a&&b", "a&b"},    {"&&&x", "&x"},     {"end&", "end"},
        {"&", ""},          {"plain", "plain"}, {"&&", "&"},
        {"x&&&&y", "x&&y"},
    };
    for (const auto& [text, stripped] : cases)
        EXPECT_EQ(StripHotkey(text), stripped) << text;
}

TEST_F(LanguageTest, FailedReloadKeepsTheLanguageInUse)
{
    struct TCase {
        const char* Code;
        const char* Fault;
    };
    FProgram.Write("Language/mrlcad_xx.rc", "STRINGTABLE\n{\nS_1, \"x\"\n");
    // The first two codes are refused as codes, "de" has no script, and "xx" has one whose block
    // is not closed.
    const TCase cases[] = {
        {"../../etc/passwd", "is not a language code"},
        {"", "is not a language code"},
        {"de", "Can't find"},
        {"xx", "not closed"},
    };
    for (const TCase& c : cases) {
        // Writes the file directly, because WriteLanguageCode refuses a code such as "a/b" itself.
        WriteLanguageIni(c.Code, false);
        try {
            ReloadLanguage(FSettings.Path());
            // Records the failure and goes on, so the remaining codes are still tried.
            ADD_FAILURE() << "no error for " << c.Code;
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(c.Fault)) << e.what();
        }
        EXPECT_EQ(GetLanguageCode(), "pl") << c.Code;
        EXPECT_EQ(GetLanguageText(255), "Normalny") << c.Code;
    }
    EXPECT_THROW(WriteLanguageCode(FSettings.Path(), "a/b"), EConvertError);
    TIniFile ini(FSettings.File("Language.ini"));
    // The refused code did not reach the file, which still names "xx" from the last round of the
    // loop.
    EXPECT_EQ(ini.ReadString("Language", "LangCode", ""), "xx");
}

TEST_F(LanguageTest, UseRcFileReadsTheLanguageScriptWhenItExists)
{
    WriteLanguageIni("PL", true);
    ReloadLanguage(FSettings.Path()); // no script: the language file, found in any letter case
    EXPECT_EQ(GetLanguageText(255), "Normalny");
    // This script lies in the program folder itself, not in "Language", and once it exists it
    // takes the place of mrlcad_pl.rc.
    FProgram.Write("kvnPL.rc", "STRINGTABLE\n{\n255, \"Ze skryptu\"\n}\n");
    ReloadLanguage(FSettings.Path());
    EXPECT_EQ(GetLanguageText(255), "Ze skryptu");
    // The script lacks 256, so the English fallback works here as well.
    EXPECT_EQ(GetLanguageText(256), "Head");
}

TEST_F(LanguageTest, TextsThatCannotBeLoadedAreReportedOnceAndGiveEmptyTexts)
{
    QStringList reported;
    SetLanguageErrorHandler([&](const String& message) { reported.append(message); });
    mrltest::TempDir nothing;
    SetProgramFolder(nothing.Path());
    // Without this the texts loaded in SetUp would still answer and nothing would be read from the
    // empty folder.
    UnloadLanguageLibraries();
    EXPECT_EQ(GetLanguageText(255), "");
    EXPECT_EQ(GetLanguageText(256), "");
    // The first lookup tries both languages and reports both; the second lookup adds no further
    // report.
    ASSERT_EQ(reported.size(), 2); // Polish, then the English fallback
    EXPECT_TRUE(reported[0].contains("mrlcad_pl.rc")) << reported[0].toStdString();
    EXPECT_TRUE(reported[1].contains("mrlcad_uk.rc")) << reported[1].toStdString();
    SetProgramFolder(FProgram.Path());
    // Forgets the failed attempts too, so the next lookup reads the files again and finds them.
    UnloadLanguageLibraries();
    EXPECT_EQ(GetLanguageText(256), "Head");
}

TEST_F(LanguageTest, ReadsWhileTheLanguageChanges)
{
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    std::atomic<int> wrong{0};
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                const String text = GetLanguageText(255);
                // A reader may get the old or the new language, but not an empty text from a
                // moment between the two.
                if (text != "Normal" && text != "Normalny")
                    ++wrong;
            }
        });
    }
    for (int i = 0; i < 50; ++i) {
        // Even rounds choose English and odd ones Polish, so every reload changes the language,
        // starting from the Polish of SetUp.
        WriteLanguageCode(FSettings.Path(), i % 2 ? "pl" : "uk");
        ReloadLanguage(FSettings.Path());
    }
    // The readers loop until this is set, so it has to come before the joins. The joins in turn
    // have to finish before the variables the threads refer to go out of scope.
    stop = true;
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(wrong, 0);
}
