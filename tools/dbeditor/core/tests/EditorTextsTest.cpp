#include "tools/dbeditor/core/EditorTexts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kvndb;

namespace {

void WriteTextFile(const QString& Name, const QByteArray& Content)
{
    QFileInfo(Name).dir().mkpath(".");
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Content);
}

class EditorTextsTest : public ::testing::Test {
protected:
    EditorTextsTest() : Texts(Dir.path())
    {
        Texts.SetReporter([this](const String& m) { Reports << m; });
        WriteTextFile(Dir.filePath("Language/kvndb.ids"),
                      "T_1 = 1,\nT_2 = 2,\nANGLE_TEXT = 1234;\nNO_END = 1234\nTWICE = 7,\n");
        WriteTextFile(
            Dir.filePath("Language/kvndb_uk.rc"),
            "#include \"kvndb.ids\"\nSTRINGTABLE\n{\n  T_1, \"One\"\n  T_2, \"Two %s of %d\"\n"
            "  ANGLE_TEXT, \"Angle 90\\260\"\n  TWICE, \"First\"\n  TWICE, \"Second\"\n"
            "  NO_END, \"No end\"\n}\nstray line\n");
        WriteTextFile(Dir.filePath("Language/kvndb_pl.rc"),
                      "#include \"kvndb.ids\"\nSTRINGTABLE\n{\n  T_1, \"Jeden \\251\\256\"\n}\n");
    }
    QTemporaryDir Dir;
    TEditorTexts Texts;
    QStringList Reports;
};

} // namespace

TEST_F(EditorTextsTest, ScriptNumbersEscapesAndFallback)
{
    EXPECT_EQ(Texts.Code(), "uk");
    // A closed table followed by a stray line loads what was read.
    EXPECT_EQ(Texts.Text(1), "One");
    EXPECT_EQ(Texts.Text(1234), "Angle 90\u00B0");
    EXPECT_EQ(Texts.Format(2, {"a", "3"}), "Two a of 3");
    // Two entries of one name: the first is numbered.
    EXPECT_EQ(Texts.Text(7), "First");
    EXPECT_TRUE(Reports.isEmpty());

    Texts.SelectLanguage("pl");
    EXPECT_EQ(Texts.Text(1), "Jeden \u00A9\u00AE");
    // Missing in pl: from uk.
    EXPECT_EQ(Texts.Text(2), "Two %s of %d");
    EXPECT_EQ(Texts.Text(999), "");
    EXPECT_TRUE(Reports.isEmpty());
}

TEST_F(EditorTextsTest, EnglishTriesNothingElseAndMissingFilesAreReportedOnce)
{
    QFile::remove(Dir.filePath("Language/kvndb_pl.rc"));
    Texts.SelectLanguage("pl");
    // The language file is missing: reported once, English answers, nothing ends.
    EXPECT_EQ(Texts.Text(1), "One");
    EXPECT_EQ(Texts.Text(2), "Two %s of %d");
    ASSERT_EQ(Reports.size(), 1);
    EXPECT_TRUE(Reports[0].startsWith("Can't find \""));
    EXPECT_TRUE(Reports[0].contains("kvndb_pl.rc"));

    Reports.clear();
    QFile::remove(Dir.filePath("Language/kvndb_uk.rc"));
    Texts.SelectLanguage("uk");
    EXPECT_EQ(Texts.Text(1), "");
    EXPECT_EQ(Texts.Text(2), "");
    EXPECT_EQ(Reports.size(), 1);
}

TEST_F(EditorTextsTest, AScriptEndingInsideItsBracesFails)
{
    WriteTextFile(Dir.filePath("uk_kvndb.rc"), "STRINGTABLE\n{\n  1, \"Mine\"\n");
    WriteTextFile(Dir.filePath("Language.ini"), "[Language]\nLangCode=uk\nUseRCFile=1\n");
    Texts.ReadLanguageIni(Dir.path());
    EXPECT_TRUE(Texts.UseRCFile());
    EXPECT_EQ(Texts.Text(1), "");
    ASSERT_EQ(Reports.size(), 1);
    EXPECT_TRUE(Reports[0].startsWith("Error in : \""));

    // A well-formed translator's script wins over the library.
    Reports.clear();
    WriteTextFile(Dir.filePath("uk_kvndb.rc"), "STRINGTABLE\n{\n  1, \"Mine\"\n}\n");
    Texts.ReadLanguageIni(Dir.path());
    EXPECT_EQ(Texts.Text(1), "Mine");
    EXPECT_TRUE(Reports.isEmpty());

    // A code that could name a path is not used.
    WriteTextFile(Dir.filePath("Language.ini"), "[Language]\nLangCode=../x\n");
    Texts.ReadLanguageIni(Dir.path());
    EXPECT_EQ(Texts.Code(), "uk");
}
