// A plug-in's texts from its language libraries in the program folder: the code from the first
// Language.ini, English for what the code's library lacks, the failure when English is missing.

#include "plugins/base/shell/PluginLanguage.h"

#include "platform/rtl/IniFiles.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

QString ProgramDir()
{
    return qEnvironmentVariable("MRL_PROGRAM_DIR");
}

void WriteLanguageIni(const QString& folder, const char* code)
{
    TIniFile ini(folder + QStringLiteral("/Language.ini"));
    ini.WriteString(QStringLiteral("Language"), QStringLiteral("LangCode"),
                    QString::fromLatin1(code));
}

} // namespace

TEST(PluginLanguage, ACodeWithoutLibraryGivesEnglishAndUnknownNumbersNothing)
{
    const struct {
        const char* Prefix;
        const char* Code;
        Word Id;
        const char* Text;
    } rows[] = {
        // One wide routine; "pl" and "dk" have no library of their own.
        {"Kelsing", "pl", 78, "Please open a project before using this module"},
        {"Kelsing", "dk", 85, "ERROR: This application requires at least Automation v. 12"},
        {"Kelsing", "UK", 78, "Please open a project before using this module"},
        {"Kelsing", "dk", 77, ""},
        {"Kelsing", "dk", 65000, ""},
        // Two routines: the wide one is the second; Polish falls back text by text.
        {"Tessaro", "uk", 2, "Distribution tree"},
        {"tessaro", "pl", 77, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Code);
        TPluginLanguage language(QString::fromLatin1(row.Prefix), QStringLiteral("uk"));
        language.SetProgramFolder(ProgramDir());
        language.SetLanguage(QString::fromLatin1(row.Code));
        ASSERT_NO_THROW(language.Require());
        EXPECT_EQ(language.GetLanguageText(row.Id), QString::fromUtf8(row.Text)) << row.Id;
    }
}

TEST(PluginLanguage, WithoutTheEnglishLibraryTheFailureNamesIt)
{
    mrltest::TempDir Dir;
    TPluginLanguage language(QStringLiteral("Kelsing"), QStringLiteral("dk"));
    language.SetProgramFolder(Dir.Path());
    EXPECT_EQ(language.GetLanguageText(78), QString());
    try {
        language.Require();
        FAIL() << "no failure";
    } catch (const EPluginLanguageError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Can't find \"%1/Kelsing_uk.so\". Please make sure the "
                                 "file is in the application directory and try again!")
                      .arg(QDir::cleanPath(Dir.Path())));
    }
    // A code that could name another folder gets no library of its own.
    language.SetProgramFolder(ProgramDir());
    language.SetLanguage(QStringLiteral("../uk"));
    EXPECT_EQ(language.GetLanguageText(78),
              QStringLiteral("Please open a project before using this module"));
}

TEST(PluginLanguage, TheFirstFolderWithALanguageIniGivesTheCode)
{
    mrltest::TempDir Settings;
    mrltest::TempDir Program;
    TPluginLanguage language(QStringLiteral("Kelsing"), QStringLiteral("dk"));
    EXPECT_EQ(language.InitLanguage({Settings.Path(), Program.Path()}), QStringLiteral("dk"));
    WriteLanguageIni(Program.Path(), "pl");
    EXPECT_EQ(language.InitLanguage({Settings.Path(), Program.Path()}), QStringLiteral("pl"));
    WriteLanguageIni(Settings.Path(), "de");
    EXPECT_EQ(language.InitLanguage({Settings.Path(), Program.Path()}), QStringLiteral("de"));
    EXPECT_EQ(language.LanguageCode(), QStringLiteral("de"));
}
