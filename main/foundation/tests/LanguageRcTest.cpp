/*
 * Feeds small STRINGTABLE scripts to the language text reader and checks the numbered texts that
 * come out. Names in a script get their numbers from an included definitions file, which has to
 * lie in the script's folder. LoadLanguageRcFile has two forms: one returns false with a message
 * and leaves the given texts alone on failure, the other returns the texts and raises EReadError.
 */
#include "foundation/LanguageRc.h"

#include "platform/rtl/Exceptions.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

TEST(LanguageRc, ReadsNamedAndNumberedTextsOfEveryBlock)
{
    mrltest::TempDir dir;
    // Windows-style include with another letter case, CR LF line ends, a last enumeration value
    // without its comma, an unknown name, a duplicate number and lines after the last block.
    dir.Write("Texts.h", "// text numbers\r\n"
                         "S_HELLO = 10,\r\n"
                         "S_QUOTE = 11 ,\r\n"
                         "S_HEX = 0x1F,\r\n"
                         "S_DUP = 10,\r\n"
                         "S_LAST = 4647\r\n");
    // S_NONE and S_EMPTY have no number, so their lines are skipped, the second one even though
    // its text has no quotes. Reading ends at the trailing text, so the lone STRINGTABLE behind it
    // does not count as an unclosed block.
    dir.Write("uk.rc", "  #include \"texts.H\"  \r\n"
                       "ignored before the first block\r\n"
                       "STRINGTABLE\r\n"
                       "\r\n"
                       "{\r\n"
                       "  S_HELLO, \"&Hello, world\"\r\n"
                       "  S_QUOTE,\"Say \"\"yes\"\"\" // comment\r\n"
                       "\r\n"
                       "  S_HEX, \"hex\"\r\n"
                       "  S_DUP, \"second ten\"\r\n"
                       "  S_NONE, \"no number\"\r\n"
                       "}\r\n"
                       "STRINGTABLE\r\n"
                       "{\r\n"
                       "  86, \"plain number\"\r\n"
                       "  S_LAST, \"\"\r\n"
                       "  S_EMPTY, unquoted text\r\n"
                       "}\r\n"
                       "trailing text ends the reading\r\n"
                       "STRINGTABLE\r\n");
    TLanguageTexts texts;
    String error;
    ASSERT_TRUE(LoadLanguageRcFile(dir.File("uk.rc"), texts, error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    // S_DUP also stands for 10, but the first text read for a number wins.
    EXPECT_EQ(texts.Text(10), "&Hello, world");
    // A doubled quote inside the text gives one quote, and the comment behind the closing quote is
    // dropped.
    EXPECT_EQ(texts.Text(11), "Say \"yes\"");
    EXPECT_EQ(texts.Text(31), "hex");
    EXPECT_EQ(texts.Text(86), "plain number");
    // An empty text is still held. Text alone cannot tell it from a missing one, Contains can.
    EXPECT_TRUE(texts.Contains(4647));
    EXPECT_EQ(texts.Text(4647), "");
    // 464 is the beginning of 4647 and must not match it.
    EXPECT_EQ(texts.Text(464), "");
    EXPECT_EQ(texts.Text(0), "");
    // The numbers come in ascending order, with 10 listed once despite its two names.
    EXPECT_EQ(texts.Numbers(), (std::vector<Word>{10, 11, 31, 86, 4647}));
}

TEST(LanguageRc, ReadsEveryTextEncoding)
{
    mrltest::TempDir dir;
    const QString script = QStringLiteral("STRINGTABLE\n{\n7, \"Zażółć «gęślą»\"\n}\n");
    QByteArray utf16("\xFF\xFE", 2);
    // Copies the string's 16-bit units as raw bytes, two for each unit. Their order agrees with
    // the mark above on a little-endian machine.
    utf16.append(reinterpret_cast<const char*>(script.utf16()), script.size() * 2);
    dir.Write("pl16.rc", utf16);
    dir.Write("pl8.rc", script.toUtf8());
    for (const char* name : {"pl16.rc", "pl8.rc"}) {
        const TLanguageTexts texts = LoadLanguageRcFile(dir.File(name));
        EXPECT_EQ(texts.Text(7), QStringLiteral("Zażółć «gęślą»")) << name;
    }
    // Without byte-order mark and not UTF-8: the ANSI code page.
    dir.Write("ansi.rc", "STRINGTABLE\n{\n7, \"caf\xE9\"\n}\n");
    // The byte E9 followed by a quote is not valid UTF-8, which is what sends the reader to the
    // code page.
    EXPECT_EQ(LoadLanguageRcFile(dir.File("ansi.rc")).Text(7), QStringLiteral("café"));
}

TEST(LanguageRc, RejectsDamagedScriptsAndKeepsWhatWasHeld)
{
    struct TCase {
        const char* Script;
        const char* Defs;
        const char* Fault;
    };
    // Fault is a fragment that the message must contain. Text numbers end at 65535, so 70000 in a
    // script and 65536 in the definitions are both refused, each with the line where it stands.
    const TCase cases[] = {
        {"STRINGTABLE\n{\n1, \"a\"\n", "", "not closed"},
        {"STRINGTABLE\n{\n1, \"a\"\n}\nSTRINGTABLE\n{\n2, \"b\"\n", "", "not closed"},
        {"", "", "not closed"},
        {"STRINGTABLE\n1, \"a\"\n{\n}\n", "", "\"{\" expected"},
        {"STRINGTABLE\n{\n1, \"a\"\nSTRINGTABLE\n}\n", "", "\"}\" expected"},
        {"STRINGTABLE\n{\n1 \"a\"\n}\n", "", "NAME, \"text\" expected"},
        {"STRINGTABLE\n{\n1, \"a\n}\n", "", "no closing quote"},
        {"STRINGTABLE\n{\n70000, \"a\"\n}\n", "", "line 3: the text number 70000"},
        {"#include \"defs.h\"\nSTRINGTABLE\n{\nS_A, \"a\"\n}\n", "S_A = 65536,\n",
         "defs.h\", line 1: the text number 65536"},
        {"#include \"missing.h\"\nSTRINGTABLE\n{\n}\n", "", "\"missing.h\" does not exist"},
        {"#include \"../defs.h\"\nSTRINGTABLE\n{\n}\n", "", "not in the folder"},
        {"#include \"/etc/hostname\"\nSTRINGTABLE\n{\n}\n", "", "not in the folder"},
        {"#include \"C:\\defs.h\"\nSTRINGTABLE\n{\n}\n", "", "not in the folder"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Script);
        mrltest::TempDir dir;
        // Written for every row, so that "missing.h" is the only include in the table that fails
        // for want of a file in the folder.
        dir.Write("defs.h", c.Defs);
        dir.Write("bad.rc", c.Script);
        TLanguageTexts texts;
        // A text held beforehand shows that a failed load adds nothing, even in rows where "a" was
        // read before the fault.
        texts.Add(5, "held");
        String error;
        EXPECT_FALSE(LoadLanguageRcFile(dir.File("bad.rc"), texts, error)) << c.Script;
        // The message names the file at fault, which can be the included one.
        EXPECT_TRUE(error.contains("bad.rc") || error.contains("defs.h")) << error.toStdString();
        EXPECT_TRUE(error.contains(c.Fault)) << error.toStdString();
        EXPECT_EQ(texts.Count(), 1);
        EXPECT_EQ(texts.Text(5), "held");
    }
}

TEST(LanguageRc, MissingFileRaisesWithItsName)
{
    mrltest::TempDir dir;
    try {
        LoadLanguageRcFile(dir.File("none.rc"));
        // Reached only when the load did not raise.
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_TRUE(e.Message().contains("none.rc")) << e.what();
    }
}
