// The language string libraries as modules use them: loaded by absolute path, bound by ordinal.

#include "foundation/LanguageRc.h"
#include "libraries/language/strings/LanguageStrings.h"
#include "platform/system/SharedLibrary.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Loads one library and calls its routines by ordinal, with the export names that belong to the
// module's base name. Short and Wide call what they bind without a test, so a test has to check
// Loaded first.
struct TLanguageLibrary {
    explicit TLanguageLibrary(const QString& file, const QString& base)
        : Lib(LanguageLibraryOrdinalNames(base))
    {
        Loaded = Lib.Load(file);
    }
    QString Short(uint16_t id) const
    {
        unsigned char result[256];
        // Filled so that a routine which writes nothing is noticed: the length byte would then
        // read 170 and give a long junk text instead of an empty one.
        std::memset(result, 0xAA, sizeof result);
        Lib.Bind<TShortStringProc>(1)(id, result);
        // Latin-1 makes one character of each byte, so the size of the result is the byte count,
        // whatever the code page was.
        return QString::fromLatin1(reinterpret_cast<const char*>(result + 1), result[0]);
    }
    QString Wide(uint16_t id) const
    {
        // Libraries with two routines have the wide one at ordinal 2; where ordinal 2 has no
        // procedure, the only routine is wide and sits at 1.
        char16_t* text = Lib.Bind<TWideStringProc>(Lib.Procedure(2) ? 2 : 1)(id);
        // The marker keeps a null result from passing as an empty text in the comparisons.
        const QString copy = text ? QString::fromUtf16(text) : QStringLiteral("<null>");
        std::free(text);
        return copy;
    }
    TSharedLibrary Lib;
    bool Loaded = false;
};

QString InProgramDir(const char* name)
{
    return QStringLiteral(LANGUAGE_PROGRAM_DIR "/") + QLatin1String(name) + QStringLiteral(".so");
}

TEST(LanguageLibraries, EveryDeliverableLoadsWithItsRoutines)
{
    const struct {
        const char* Name;
        const char* Base;
        int Ordinals;
    } libraries[] = {{"Nessel_pl", "Nessel", 2},   {"Nessel_uk", "Nessel", 2},
                     {"Tessaro_uk", "Tessaro", 2}, {"Tessaro_pl", "Tessaro", 2},
                     {"Kvntl_uk", "Kvntl", 2},     {"Kvntl_pl", "Kvntl", 2},
                     {"Kelsing_uk", "Kelsing", 1}, {"Fjalder_uk", "Fjalder", 1},
                     {"Fjalder_pl", "Fjalder", 1}, {"Brindt_uk", "Brindt", 1}};
    for (const auto& l : libraries) {
        SCOPED_TRACE(l.Name);
        TLanguageLibrary lib(InProgramDir(l.Name), QString::fromLatin1(l.Base));
        ASSERT_TRUE(lib.Loaded) << lib.Lib.ErrorText().toStdString();
        EXPECT_TRUE(lib.Lib.HasOrdinals(l.Ordinals));
        // The mangled name of the internal lookup function must not be found: a library shows only
        // its extern "C" routines.
        EXPECT_EQ(lib.Lib.Procedure("_Z19LookupLibraryStringRK12TStringTablet"), nullptr);
        // Id 0 is the tracer's title in its library and empty everywhere else.
        if (QLatin1String(l.Base) == QLatin1String("Nessel")) {
            EXPECT_EQ(lib.Wide(0), "Travine");
            EXPECT_EQ(lib.Short(0), "Travine");
        } else {
            EXPECT_EQ(lib.Wide(0), "");
        }
    }
    // An id between two blocks has no text.
    EXPECT_EQ(TLanguageLibrary(InProgramDir("Tessaro_uk"), "Tessaro").Wide(77), "");
}

// Each library answers exactly the texts of its script; the English tables hold the quoted texts.
TEST(LanguageLibraries, EveryLibraryGivesTheTextsOfItsScript)
{
    // AtLeast guards the loop below, which would pass without comparing anything if a script were
    // read as empty. It is 0 where no text is required.
    const struct {
        const char* Name;
        const char* Base;
        int AtLeast;
        Word Id;
        const char* Text;
    } libraries[] = {
        {"Nessel_pl", "Nessel", 20, 0, "Travine"},
        {"Tessaro_uk", "Tessaro", 300, 205,
         "There are still one or more components that needs to be placed."},
        {"Tessaro_pl", "Tessaro", 300, 701, "Tak"},
        {"Kvntl_uk", "Kvntl", 400, 43165,
         "Import of this dwg/dxf version is not supported. \\nIn order to import the file, it "
         "must be converted to an older version"},
        // The Polish table leaves the last numbers to the English one.
        {"Kvntl_pl", "Kvntl", 400, 61969, ""},
        {"Kelsing_uk", "Kelsing", 70, 57, "Kelsing"},
        {"Fjalder_uk", "Fjalder", 0, 0, ""},
        {"Fjalder_pl", "Fjalder", 0, 0, ""},
        {"Brindt_uk", "Brindt", 0, 0, ""}};
    for (const auto& l : libraries) {
        SCOPED_TRACE(l.Name);
        TLanguageTexts texts;
        QString error;
        ASSERT_TRUE(LoadLanguageRcFile(QStringLiteral(LANGUAGE_TABLES_DIR "/") +
                                           QLatin1String(l.Name) + QStringLiteral(".rc"),
                                       texts, error))
            << error.toStdString();
        EXPECT_GE(texts.Count(), l.AtLeast);
        TLanguageLibrary lib(InProgramDir(l.Name), QString::fromLatin1(l.Base));
        ASSERT_TRUE(lib.Loaded) << lib.Lib.ErrorText().toStdString();
        for (Word id : texts.Numbers())
            EXPECT_EQ(lib.Wide(id), texts.Text(id)) << "id " << id;
        // The loop takes its expected texts from the same script reader that the table compiler
        // uses, so an error in that reader would show on both sides. This text is written out here
        // and does not depend on it.
        EXPECT_EQ(lib.Wide(l.Id), QString::fromUtf8(l.Text));
    }
}

TEST(LanguageLibraries, LongTextsAreCutOnlyInShortStrings)
{
    TLanguageLibrary lib(QStringLiteral(LANGUAGE_TEST_LIBRARY), "Kvntl");
    ASSERT_TRUE(lib.Loaded) << lib.Lib.ErrorText().toStdString();
    const QString wide = lib.Wide(2);
    EXPECT_EQ(wide.size(), 300);
    EXPECT_EQ(lib.Wide(10), "Cut \"here\" %s");
    EXPECT_EQ(lib.Wide(3), "");
    EXPECT_EQ(lib.Short(3), "");
    // The same text has 300 characters through the wide routine; the length byte of a short string
    // can count no further than 255.
    EXPECT_EQ(lib.Short(2).size(), 255);
}

// The short routine converts to the process's ANSI code page, which the locale fixes at start:
// a Polish locale gives code page 1250, the C locale 1252 (Polish letters become "?").
TEST(LanguageLibraries, ShortStringsFollowTheSystemCodePage)
{
    const struct {
        const char* Locale;
        QByteArray Expected;
    } cases[] = {
        {"pl_PL.UTF-8", QByteArray("Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1")},
        {"C", QByteArray("Za?\xf3?? g??l? ja??")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Locale);
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL overrides LANG and the other locale variables, so a setting inherited from the
        // machine cannot change the outcome.
        env.insert("LC_ALL", c.Locale);
        env.insert("LANG", c.Locale);
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(LANGUAGE_PROBE), {QStringLiteral(LANGUAGE_TEST_LIBRARY), "1"});
        // Waits without a time limit; a probe that could not be started gives false here.
        ASSERT_TRUE(probe.waitForFinished(-1));
        EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
        // The probe prints hex, so bytes above 0x7F cross the pipe unchanged; trimmed drops the
        // newline after it.
        EXPECT_EQ(QByteArray::fromHex(probe.readAllStandardOutput().trimmed()), c.Expected);
    }
}

TEST(LanguageStrings, ShortStringsCutAtACharacterBoundary)
{
    // 200 two-byte characters in Shift-JIS: 127 fit, never half of the 128th.
    const QString japanese(200, QChar(0x3042));
    // 127 characters take 254 bytes, and one more would need 256.
    EXPECT_EQ(ToShortStringBytes(japanese, 932).size(), 254);
    // With one byte for each character the limit is reached exactly.
    EXPECT_EQ(ToShortStringBytes(QString(300, u'a'), 1252).size(), 255);
    EXPECT_EQ(ToShortStringBytes("abc", 1250), "abc");
}

} // namespace
