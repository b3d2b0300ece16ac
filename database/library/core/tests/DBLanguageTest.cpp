/*
 * Checks loading of the language texts from resource scripts: an .ids file maps names to numbers,
 * and an .rc file per language maps those names to texts. Each test writes its own set of files,
 * calls InitDBLanguage and then asks for texts by number. The loaded language and the message
 * presenter are global, so the fixture resets both after each test.
 */
#include "database/library/core/DBLanguage.h"
#include "database/library/core/ErrorCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates the parent folder first. ASSERT_TRUE needs a function returning void, and a failure
// leaves only this helper, not the calling test.
void WriteFile(const QString& Name, const QByteArray& Content)
{
    QFileInfo(Name).dir().mkpath(".");
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Content);
}

class DBLanguage : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDBMessagePresenter(
            [this](const QString&, const QString& text, TDBMsgIcon) { Reports << text; });
        WriteFile(Dir.filePath("Language/hollin.ids"), "T_1 = 1,\nT_2 = 2,\nT_17 = 17\n");
        WriteFile(Dir.filePath("Language/hollin_uk.rc"),
                  "#include \"hollin.ids\"\nSTRINGTABLE\n{\n  T_1, \"One\\nline\"\n"
                  "  T_2, \"Brand\\251\"\n}\nSTRINGTABLE\n{\n  T_17, \"Seventeen\"\n}\n");
        // Only T_1 is translated, so text 2 has to come from the English script.
        WriteFile(Dir.filePath("Language/hollin_dk.rc"),
                  "#include \"hollin.ids\"\nSTRINGTABLE\n{\n  T_1, \"En\"\n}\n");
    }
    void TearDown() override
    {
        // The presenter holds a pointer to this fixture and may not outlive it.
        SetDBMessagePresenter(nullptr);
        UnloadDBLanguage();
    }
    QTemporaryDir Dir;
    QStringList Reports;
};

TEST_F(DBLanguage, EnglishWithoutIniWithEscapesAndDefinitions)
{
    InitDBLanguage(Dir.path());
    EXPECT_EQ(DBLanguageCode(), "uk");
    EXPECT_EQ(GetDBLanguageText(1), "One\nline");
    EXPECT_EQ(GetDBLanguageText(2), "Brand\u00AE");
    // The last definition has no terminator and keeps its digits.
    EXPECT_EQ(GetDBLanguageText(17), "Seventeen");
    // An unknown number gives an empty text and no report.
    EXPECT_EQ(GetDBLanguageText(99), "");
    EXPECT_TRUE(Reports.isEmpty());
}

TEST_F(DBLanguage, OtherLanguageFallsBackToEnglish)
{
    WriteFile(Dir.filePath("Language.ini"), "[Language]\nLangCode=dk\nUseRCFile=1\n");
    InitDBLanguage(Dir.path());
    EXPECT_EQ(DBLanguageCode(), "dk");
    // UseRCFile without dbdlldk.rc: the language's own script.
    EXPECT_EQ(GetDBLanguageText(1), "En");
    EXPECT_EQ(GetDBLanguageText(2), "Brand\u00AE");
    // This script lies one folder higher, so its include names the Language folder: the path is
    // relative to the script.
    WriteFile(Dir.filePath("dbdlldk.rc"),
              "#include \"Language/hollin.ids\"\nSTRINGTABLE\n{\n  T_1, \"Oversat\"\n}\n");
    // Drops the loaded texts, so that the next call reads the new script.
    ResetDBLanguage();
    InitDBLanguage(Dir.path());
    EXPECT_EQ(GetDBLanguageText(1), "Oversat");
}

TEST_F(DBLanguage, MissingFileIsReportedOnceAndGivesEmptyTexts)
{
    WriteFile(Dir.filePath("Language.ini"), "[Language]\nLangCode=se\n");
    QFile::remove(Dir.filePath("Language/hollin_uk.rc"));
    InitDBLanguage(Dir.path());
    // Two lookups but one report per file, so a failed load is remembered and not tried again.
    EXPECT_EQ(GetDBLanguageText(1), "");
    EXPECT_EQ(GetDBLanguageText(2), "");
    // One report for the language, one for English.
    EXPECT_EQ(Reports.size(), 2);
    EXPECT_TRUE(Reports[0].contains("hollin_se.rc"));
}

TEST_F(DBLanguage, AReportThatAsksForTextsWhileLoadingEnds)
{
    // The message box of the report asks for its button words while the file is still missing.
    SetDBMessagePresenter([this](const QString&, const QString& text, TDBMsgIcon) {
        // This lookup runs inside the failing load. It must return an empty text at once, or
        // loading and reporting would call each other without end.
        Reports << text + "|" + GetDBLanguageText(2);
    });
    QFile::remove(Dir.filePath("Language/hollin_uk.rc"));
    InitDBLanguage(Dir.path());
    EXPECT_EQ(GetDBLanguageText(1), "");
    ASSERT_EQ(Reports.size(), 1);
    EXPECT_TRUE(Reports[0].endsWith("|"));
}

TEST(DBLanguageEscapes, Table)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a\\nb", "a\nb"},       {"\\042q\\042", "\"q\""}, {"\\251", "\u00AE"}, {"\\256", "\u00A9"},
        {"30\\260", "30\u00B0"}, {"\\x", "\\x"},           {"end\\", "end\\"},
    };
    // Three octal digits form an escape, but \251 and \256 have their own mapping and do not give
    // their plain octal value. An unknown escape and a backslash at the end stay as written.
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(UnescapeRCText(QString::fromUtf8(in)), QString::fromUtf8(out));
    }
}

} // namespace
