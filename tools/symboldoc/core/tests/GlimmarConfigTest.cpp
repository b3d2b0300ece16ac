// The documentation program's settings file: defaults, every key written, the factors, the
// fields the symbol list takes its texts from and the date.

#include "tools/symboldoc/core/GlimmarConfig.h"

#include "platform/rtl/IniFiles.h"

#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace symboldoc;

namespace {

// Gives each test its own empty home folder, so no settings file exists until the test writes one.
struct GlimmarConfig : ::testing::Test {
    mrltest::TempDir Home;
    QString File() const { return Home.Path() + QStringLiteral("/Glimmar.INI"); }
    // Collects the messages of every Load in a test and is not cleared between them, so a count
    // covers all loads so far.
    QStringList Errors;
    // Opens the file anew on each call, so a test sees what is on the disk and not the state of an
    // earlier TIniFile.
    TConfigGlimmar Load()
    {
        TIniFile Ini(File());
        return LoadConfig(DefaultConfig(QStringLiteral("/prog/Symbols/")), Ini,
                          [&](const String& AText) { Errors << AText; });
    }
};

} // namespace

TEST_F(GlimmarConfig, AFreshInstallationGetsTheDefaultsAndOkWritesEveryKey)
{
    // No file exists yet, and still the settings count as initialized and no error is reported.
    const TConfigGlimmar C = Load();
    EXPECT_TRUE(C.Initialized);
    EXPECT_EQ(C.SymbolLibrary, QStringLiteral("/prog/Symbols/"));
    EXPECT_EQ(C.SymbolsPerPage, 24);
    EXPECT_DOUBLE_EQ(C.LinespaceFact, 1.1);
    EXPECT_EQ(C.FieldsToOccupy.Title, stFunction);
    EXPECT_EQ(C.FieldsToOccupy.Filename, stArticle);
    EXPECT_TRUE(Errors.isEmpty());
    {
        // The writer is flushed and leaves its scope before the file is opened again, so the
        // checks below read the saved text. The factors show the conversion: 1.1 is stored as
        // 1100.
        TIniFile Ini(File());
        SaveConfig(C, Ini, QStringLiteral("1.2 (1.2.0.7)"));
        Ini.UpdateFile();
    }
    TIniFile Ini(File());
    const struct {
        const char *Section, *Key, *Value;
    } Written[] = {
        {"Symbols", "Library", "/prog/Symbols/"},
        {"Symbols", "ProjectSymbolMask", "*"},
        {"Page", "PageHeader", "A3GLIMMAR.SYM"},
        {"Page", "SymbolsPerPage", "24"},
        {"Page", "ProjectName", "[SYMBOLLIBRARY]"},
        {"Refinements", "MinSpaceHorisontal", "5000"},
        {"Refinements", "Snap", "2500"},
        {"Texts", "LinespaceFactor", "1100"},
        {"Texts", "TextSpaceFactor", "2500"},
        {"Texts", "ConnectionNo", "0"},
        {"Texts", "SetDatafields", "1"},
        {"List", "PageHeader", "A4GLIMMARL.SYM"},
        {"List", "ListType", "4"},
        {"Application", "Version", "1.2 (1.2.0.7)"},
    };
    // The fallback "?" is none of the expected values, so a key that was not written fails here
    // and is named by section and key.
    for (const auto& W : Written)
        EXPECT_EQ(
            Ini.ReadString(QLatin1String(W.Section), QLatin1String(W.Key), QStringLiteral("?")),
            QLatin1String(W.Value))
            << W.Section << "/" << W.Key;
    // Read only: never written.
    for (const char* Key : {"AlwaysEqualCols"})
        EXPECT_FALSE(Ini.ValueExists(QStringLiteral("Refinements"), QLatin1String(Key)));
    // A missing key is no error: the default fields apply and neither loading nor saving adds it.
    // Only a wrong value, as in the test of the fields below, gets the key written.
    EXPECT_FALSE(Ini.ValueExists(QStringLiteral("System"), QStringLiteral("FieldsToOccupy")));
}

TEST_F(GlimmarConfig, FactorsAreThousandthsAndConnectionNoIsWrittenOnly)
{
    Home.Write(QStringLiteral("Glimmar.INI"),
               "[Texts]\nLinespaceFactor=1250\nConnectionNo=1\n[List]\nListType=7\n"
               "[Refinements]\nAlwaysEqualCols=0\n");
    const TConfigGlimmar C = Load();
    // 1250 thousandths make 1.25. The 1 stored for ConnectionNo is ignored on loading, whereas
    // AlwaysEqualCols, which saving leaves out, is honoured when somebody has put it into the
    // file.
    EXPECT_DOUBLE_EQ(C.LinespaceFact, 1.25);
    EXPECT_FALSE(C.ConnectionNo);
    EXPECT_FALSE(C.AlwaysEqualCols);
    EXPECT_EQ(C.ListType, 7);
}

TEST_F(GlimmarConfig, TheFieldsToOccupyAreTwoOfTheFourInEitherOrder)
{
    // NAME gives the file name on either side of the slash. In the two pairs without it the first
    // part is the file name and the second the title: "TYPETEXT/ARTICLE" has the title from
    // stArticle.
    const struct {
        const char* Text;
        bool Valid;
        TSymTextField Title, Filename;
    } Cases[] = {
        {"function/name", true, stFunction, stName},
        {"NAME/ARTICLE", true, stArticle, stName},
        {"TYPETEXT/ARTICLE", true, stArticle, stTypetext},
        {"function/typetext", true, stTypetext, stFunction},
        {"NAME", false, stName, stName},
        {"NAME/NAME", false, stName, stName},
    };
    for (const auto& C : Cases) {
        TSymbolTextFieldSet Fields;
        EXPECT_EQ(ParseFieldsToOccupy(QLatin1String(C.Text), Fields), C.Valid) << C.Text;
        // What a refused text leaves in Fields is not laid down, so the last two columns count for
        // valid rows only.
        if (C.Valid) {
            EXPECT_EQ(std::pair(Fields.Title, Fields.Filename), std::pair(C.Title, C.Filename))
                << C.Text;
        }
    }
    Home.Write(QStringLiteral("Glimmar.INI"), "[System]\nFieldsToOccupy=NAME\n");
    const TConfigGlimmar Wrong = Load();
    // Must stop the test on failure, because the next line reads Errors[0].
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("FieldsToOccupy in ini-file must be")));
    EXPECT_EQ(Wrong.FieldsToOccupy.Title, stFunction);
    EXPECT_EQ(Wrong.FieldsToOccupy.Filename, stArticle);
    // The test saves nothing itself: loading has replaced the wrong value by the default pair,
    // file name field first.
    TIniFile Ini(File());
    EXPECT_EQ(Ini.ReadString(QStringLiteral("System"), QStringLiteral("FieldsToOccupy"), {}),
              QStringLiteral("ARTICLE/FUNCTION"));
}

TEST_F(GlimmarConfig, DatesHaveFourDigitYearsAndAreReadInEitherForm)
{
    const struct {
        QLocale Locale;
        const char* Format;
    } Cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "dd.MM.yyyy"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "M/d/yyyy"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(ShortDateFormat(C.Locale), QLatin1String(C.Format));
    // Without a given locale the result is checked by a pattern instead of a fixed text. The two
    // lookarounds let "yyyy" pass and catch a "yy" that stands alone.
    EXPECT_FALSE(ShortDateFormat().contains(QRegularExpression(QStringLiteral("(?<!y)yy(?!y)"))));

    TConfigGlimmar C = Load();
    // Day and month differ and are both below 13, so reading them in the wrong order would give 5
    // April and fail.
    C.CriteriaLastModifiedDate = QDateTime(QDate(2026, 5, 4), QTime(0, 0));
    {
        TIniFile Ini(File());
        SaveConfig(C, Ini, {});
        Ini.UpdateFile();
    }
    EXPECT_EQ(Load().CriteriaLastModifiedDate.date(), QDate(2026, 5, 4));
    Home.Write(QStringLiteral("Glimmar.INI"), "[Symbols]\nCriteriaLastModifiedDate=2024-02-29\n");
    EXPECT_EQ(Load().CriteriaLastModifiedDate.date(), QDate(2024, 2, 29)) << "ISO from elsewhere";
}

// The program folder as the symbol folder (a first start's) proposes the library beside the
// program's own few symbols; any other folder is proposed as it is.
TEST(ProposedSymbolLibrary, TheProgramFolderGivesItsLibrary)
{
    mrltest::TempDir Program, Other, Bare;
    ASSERT_TRUE(QDir().mkpath(Program.Path() + QStringLiteral("/Symbols")));
    const QString Library = Program.Path() + QStringLiteral("/Symbols/");
    // The first two calls differ in which argument ends with a slash, which must not matter when
    // the folders are compared.
    EXPECT_EQ(ProposedSymbolLibrary(Program.Path() + u'/', Program.Path()), Library);
    EXPECT_EQ(ProposedSymbolLibrary(Program.Path(), Program.Path() + u'/'), Library);
    EXPECT_EQ(ProposedSymbolLibrary(Other.Path() + u'/', Program.Path()), Other.Path() + u'/');
    // The library itself is returned unchanged, so a proposal that is passed in again stays as it
    // is.
    EXPECT_EQ(ProposedSymbolLibrary(Library, Program.Path()), Library);
    // A program folder without a library keeps the folder.
    EXPECT_EQ(ProposedSymbolLibrary(Bare.Path(), Bare.Path()), Bare.Path());
    // An empty folder stays empty and is not taken for the program folder.
    EXPECT_EQ(ProposedSymbolLibrary(String(), Program.Path()), String());
}
