#include "foundation/CodePage.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

#include "tests/testmain/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Restores the program code page a test changes.
class CodePage : public ::testing::Test {
protected:
    void TearDown() override { SetProgramCodePage(0); }
};

TEST_F(CodePage, ConvertsTheNamedCodePages)
{
    struct Case {
        int CodePage;
        QByteArray Bytes;
        const char16_t* Text;
    } cases[] = {
        {1250, "\x8A\x9A\xB3\xA7", u"Ššł§"},
        {1251, "\xC0\xFF", u"Ая"},
        {1252, "\x80\xE4\xA7", u"€ä§"},
        {1253, "\xC1", u"Α"},
        {1254, "\xD0", u"Ğ"},
        {1255, "\xE0", u"א"},
        {1256, "\xC7", u"ا"},
        {1257, "\xE0", u"ą"},
        {1258, "\xC3", u"Ă"},
        {874, "\xA1", u"ก"},
        {932, "\x93\xfa\x96\x7b", u"日本"},
        {936, "\xD6\xD0", u"中"},
        {949, "\xC7\xD1", u"한"},
        {950, "\xA4\xA4", u"中"},
        {437, "\x84\x9C", u"ä£"},
        {850, "\x84\xF5", u"ä§"},
        {852, "\x88", u"ł"},
        {866, "\x80", u"А"},
        {28592, "\xB1", u"ą"},
        {65001, "\xC2\xA7", u"§"},
        {20127, "abc", u"abc"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.Text);
        EXPECT_EQ(CodePageToString(c.Bytes, c.CodePage), text) << c.CodePage;
        QByteArray bytes;
        EXPECT_TRUE(StringToCodePage(text, c.CodePage, bytes)) << c.CodePage;
        EXPECT_EQ(bytes, c.Bytes) << c.CodePage;
    }
}

TEST_F(CodePage, LossAndUnknownCodePagesAreReported)
{
    QByteArray bytes;
    EXPECT_FALSE(StringToCodePage(QStringLiteral("a中b"), 1252, bytes));
    EXPECT_EQ(bytes, "a?b");
    EXPECT_EQ(StringToCodePage(QStringLiteral("łx"), 1252), "?x");
    EXPECT_FALSE(IsCodePageSupported(4711));
    EXPECT_THROW(CodePageToString("x", 4711), EConvertError);
    EXPECT_THROW(SetProgramCodePage(4711), EConvertError);
    EXPECT_EQ(CodePageToString(QByteArray(), 1250), QString());
}

TEST_F(CodePage, LanguagesAndTheirCodePages)
{
    struct Case {
        Word Id;
        const char* Code;
        int Ansi;
        int Oem;
    } cases[] = {
        {1033, "uk", 1252, 437}, {1045, "pl", 1250, 852}, {1030, "dk", 1252, 850},
        {1031, "de", 1252, 850}, {1049, "ru", 1251, 866}, {1058, "ua", 1251, 866},
        {1032, "gr", 1253, 737}, {2052, "cn", 936, 936},  {1028, "tw", 950, 950},
        {1041, "jp", 932, 932},  {1042, "kr", 949, 949},  {1054, "th", 874, 874},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageCodeFromId(c.Id), QString::fromLatin1(c.Code)) << c.Id;
        EXPECT_EQ(LanguageIdFromCode(QString::fromLatin1(c.Code).toUpper()), c.Id) << c.Code;
        EXPECT_EQ(GetLanguageAnsiCodePage(c.Id), c.Ansi) << c.Id;
        EXPECT_EQ(GetLanguageOemCodePage(c.Id), c.Oem) << c.Id;
    }
    // Sublanguages count as their language, except where Windows gives them another code page.
    EXPECT_EQ(LanguageCodeFromId(2057), "uk");
    EXPECT_EQ(GetLanguageAnsiCodePage(3098), 1251); // Serbian, Cyrillic
    EXPECT_EQ(GetLanguageAnsiCodePage(2074), 1250); // Serbian, Latin
    EXPECT_EQ(GetLanguageAnsiCodePage(3076), 950);  // Chinese, Hong Kong
    EXPECT_EQ(LanguageIdFromCode("xx"), 0);
    EXPECT_EQ(LanguageCodeFromId(0x7F), QString());

    SetProgramCodePage(1251);
    EXPECT_EQ(GetLanguageAnsiCodePage(0x7F), 1251);
    EXPECT_EQ(CodePageOfLanguageCode("xx"), 1251);
    EXPECT_EQ(CodePageOfLanguageCode("PL"), 1250);
    EXPECT_EQ(ProgramOemCodePage(), 866);
    EXPECT_EQ(CodePageToString("\xC0", 0), QStringLiteral("А"));
    EXPECT_EQ(CodePageToString("\x80", 1), QStringLiteral("А"));
    SetProgramCodePage(0);
    EXPECT_EQ(ProgramCodePage(), SystemAnsiCodePage());
}

TEST_F(CodePage, IniFilesUseTheProgramCodePage)
{
    mrltest::TempDir dir;
    const QString name = dir.File("KvnCad.INI");
    // cp1250: "Łódź" and the administrator lock mark "!§".
    const QByteArray original = "[SystemData]\r\nCity=\xA3\xF3\x64\x9F\r\nAutoSaveOn=!\xA7No\r\n"
                                "UserName=x\r\n";
    dir.Write("KvnCad.INI", original);

    SetProgramCodePage(1250);
    TIniFile ini(name);
    EXPECT_EQ(ini.Encoding(), TIniEncoding::Ansi);
    EXPECT_EQ(ini.ReadString("SystemData", "City", ""), QStringLiteral("Łódź"));
    EXPECT_EQ(ini.ReadString("SystemData", "AutoSaveOn", ""), QStringLiteral("!§No"));
    ini.WriteString("SystemData", "UserName", QStringLiteral("Świętosław"));
    EXPECT_EQ(dir.Read("KvnCad.INI"),
              QByteArray("[SystemData]\r\nCity=\xA3\xF3\x64\x9F\r\nAutoSaveOn=!\xA7No\r\n"
                         "UserName=\x8Cwi\xEAtos\xB3\x61w\r\n"));
    const QByteArray written = dir.Read("KvnCad.INI");

    // A character the code page lacks is refused, and the file stays as it was.
    EXPECT_THROW(ini.WriteString("SystemData", "UserName", QStringLiteral("中")),
                 EIniFileException);
    EXPECT_EQ(dir.Read("KvnCad.INI"), written);
}

} // namespace
