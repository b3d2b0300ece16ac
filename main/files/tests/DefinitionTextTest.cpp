/*
 * Checks the text helpers for definition and data files: splitting lines into tokens, quoting and
 * escaping values, reading the raw lines of a section and looking up single commands. Splitting
 * and quoting run through tables of input and expected result, with the input shown when a case
 * fails. The writing and reading sides have to fit each other, which the escape tests check by
 * reading back what was written, first with chosen values and then with random ones.
 */
#include "files/DefinitionText.h"

#include "platform/rtl/Classes.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

TEST(SplitDefinitionLine, TokensAfterTheKeyword)
{
    struct Case {
        QString Line;
        QStringList Tokens;
        QString LineAfter;
    };
    // The keyword is found in any case and also behind other text. Several blanks separate like
    // one, but a tab does not separate here, so "b\tc" is one token. Empty quotes give an empty
    // token, and a quote left open runs to the end of the line.
    const Case cases[] = {
        {".Key a  b\tc", {"a", "b\tc"}, ".Key a  b\tc"},
        {"x .KEY 'a b' \"c d\"", {"a b", "c d"}, "x .KEY 'a b' \"c d\""},
        // Two single quotes inside single quotes are one, and the line loses one.
        {".Key 'it''s' x", {"it's", "x"}, ".Key 'it's' x"},
        {".Key \"\" '' x", {"", "", "x"}, ".Key \"\" '' x"},
        {".Key 'open to the end", {"open to the end"}, ".Key 'open to the end"},
        {".Key", {}, ".Key"},
        {"no keyword here", {}, "no keyword here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line.toStdString());
        TDefinitionTokens tokens;
        // The function may change the line it is given, so it works on a copy and the table keeps
        // the original.
        QString line = c.Line;
        const int count = SplitDefinitionLine(tokens, QStringLiteral(".key"), u' ', line, u' ');
        EXPECT_EQ(count, c.Tokens.size()) << c.Line.toStdString();
        for (int i = 0; i < c.Tokens.size(); ++i)
            EXPECT_EQ(tokens[i], c.Tokens[i]) << c.Line.toStdString();
        // The slot behind the last token has to be empty, so a caller who looks one too far finds
        // no text there.
        EXPECT_TRUE(tokens[c.Tokens.size()].isEmpty());
        EXPECT_EQ(line, c.LineAfter);
    }
}

TEST(ContainsTextIgnoreCase, PositionFromOne)
{
    // Positions count from 1, so 0 is free to mean not found. An empty search text counts as not
    // found too.
    EXPECT_EQ(ContainsTextIgnoreCase(QStringLiteral("def"), QStringLiteral("abcDEF")), 4);
    EXPECT_EQ(ContainsTextIgnoreCase(QStringLiteral("x"), QStringLiteral("abc")), 0);
    EXPECT_EQ(ContainsTextIgnoreCase(QString(), QStringLiteral("abc")), 0);
    // Only a to z fold.
    EXPECT_EQ(ContainsTextIgnoreCase(QStringLiteral("äb"), QStringLiteral("xÄB")), 0);
    // The "ä" is equal in both texts and needs no folding, while "b" matches "B", so the hit is at
    // 2.
    EXPECT_EQ(ContainsTextIgnoreCase(QStringLiteral("äb"), QStringLiteral("xäB")), 2);
}

TEST(OemToAnsiText, ConvertedAndTrimmedUnlessLeftEmpty)
{
    EXPECT_EQ(OemToAnsiText(QStringLiteral("  abc  "), true), QStringLiteral("abc"));
    EXPECT_EQ(OemToAnsiText(QStringLiteral("  abc  "), false), QStringLiteral("  abc  "));
    // Trimming three blanks would leave nothing, so the text comes back as it was.
    EXPECT_EQ(OemToAnsiText(QStringLiteral("   "), true), QStringLiteral("   "));
}

TEST(SplitDefinitionLine, AtMostTwentyFiveTokensAndOtherSeparators)
{
    QString line = QStringLiteral("K");
    // Thirty tokens, t0 to t29, are offered. The first 25 are kept, so the last one is t24 and the
    // other five are dropped.
    for (int i = 0; i < 30; ++i)
        line += QStringLiteral(" t%1").arg(i);
    TDefinitionTokens tokens;
    EXPECT_EQ(SplitDefinitionLine(tokens, QStringLiteral("K"), u' ', line, u' '), 25);
    EXPECT_EQ(tokens[24], QStringLiteral("t24"));
    // Map lines: a blank after "=", commas between items, unquoted items trimmed.
    line = QStringLiteral("Import1= RED , 'a,b',,x");
    // The comma inside the quotes belongs to its item, and the two commas in a row give no empty
    // token, so the result is three items and not four.
    EXPECT_EQ(SplitDefinitionLine(tokens, QStringLiteral("Import1="), u' ', line, u','), 3);
    EXPECT_EQ(tokens[0], QStringLiteral("RED"));
    EXPECT_EQ(tokens[1], QStringLiteral("a,b"));
    EXPECT_EQ(tokens[2], QStringLiteral("x"));
}

TEST(QuoteFieldValue, QuotesOnlyWhatReadingNeeds)
{
    struct Case {
        QString Value;
        bool Wrap;
        QString Written;
    };
    // A blank, a quote of either kind or the wrap flag brings single quotes, and a single quote
    // inside is doubled. The comma needs none, as the separator is a blank. An empty value is
    // written as two double quotes even with the flag, so that it still reads as a token.
    const Case cases[] = {
        {"", false, "\"\""},       {"abc", false, "abc"},      {"abc", true, "'abc'"},
        {"a b", false, "'a b'"},   {"it's", false, "'it''s'"}, {"say \"x\"", false, "'say \"x\"'"},
        {"a,b", false, "a,b"},     {"", true, "\"\""},         {"a b", true, "'a b'"},
        {"it's", true, "'it''s'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuoteFieldValue(u' ', c.Wrap, c.Value), c.Written) << c.Value.toStdString();
        // Appended after a line so far, with and without the separator in front.
        for (const bool lead : {false, true}) {
            QString line = QStringLiteral(".L 1");
            AppendQuotedFieldValue(line, u' ', c.Wrap, c.Value, lead);
            // The line so far must stay as it is; the lead flag adds just one separator in front
            // of the value.
            EXPECT_EQ(line, (lead ? QStringLiteral(".L 1 ") : QStringLiteral(".L 1")) + c.Written)
                << c.Value.toStdString();
        }
    }
    // Without a separator only quotes force quoting.
    EXPECT_EQ(QuoteFieldValue(QChar(), false, QStringLiteral("a b")), QStringLiteral("a b"));
}

TEST(ControlCharEscapes, WrittenAsTheFormatsExpect)
{
    // The short form has no closing semicolon: carriage return and line feed become "&#13" and
    // "&#10". The tab in the next check is left alone.
    EXPECT_EQ(EscapeControlChars(QStringLiteral("a\r\nb")), QStringLiteral("a&#13&#10b"));
    EXPECT_EQ(EscapeControlChars(QStringLiteral("a\tb")), QStringLiteral("a\tb"));
    EXPECT_EQ(EscapeControlChars(QStringLiteral("plain & simple #1")),
              QStringLiteral("plain & simple #1"));
    EXPECT_EQ(UnescapeControlChars(QStringLiteral("a&#13&#10b")), QStringLiteral("a\r\nb"));
    // Where the short form would read back differently, the escape is closed or the "&" escaped.
    EXPECT_EQ(EscapeControlChars(QString(QChar(1)) + QStringLiteral("5")), QStringLiteral("&#1;5"));
    // The first semicolon closes the escape and the second is the text's own; with only one, the
    // text's semicolon would be lost in reading.
    EXPECT_EQ(EscapeControlChars(QStringLiteral("\r;")), QStringLiteral("&#13;;"));
    // This text already looks like an escape and would read back as a carriage return, so its "&"
    // is written as character 38.
    EXPECT_EQ(EscapeControlChars(QStringLiteral("&#13")), QStringLiteral("&#38;#13"));
    // 65 is not a control character, so reading leaves "&#65" alone and writing need not protect
    // it.
    EXPECT_EQ(EscapeControlChars(QStringLiteral("&#65")), QStringLiteral("&#65"));
    // A value equal to the write-nothing mark reads back; "&#35;" of a user stays itself.
    EXPECT_EQ(EscapeControlChars(QStringLiteral("#-#")), QStringLiteral("&#35;-#"));
    EXPECT_EQ(UnescapeControlChars(QStringLiteral("&#35;-#")), QStringLiteral("#-#"));
    EXPECT_EQ(UnescapeControlChars(EscapeControlChars(QStringLiteral("&#35;"))),
              QStringLiteral("&#35;"));
    // Things that only resemble an escape pass through unchanged, whether the number is missing or
    // is not one that gets decoded.
    EXPECT_EQ(UnescapeControlChars(QStringLiteral("&#65 &# &#x")), QStringLiteral("&#65 &# &#x"));
}

TEST(ControlCharEscapes, EveryTextReadsBackAsWritten)
{
    // The characters are the parts of escapes together with control characters, so texts that look
    // like an escape by accident come up often.
    const QString alphabet = QStringLiteral("&#;0123\r\n\t\x01\x7F\u0085a ");
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(8);
    for (int n = 0; n < 20000; ++n) {
        QString text;
        const int length = random.bounded(12);
        for (int i = 0; i < length; ++i)
            text += alphabet[random.bounded(alphabet.size())];
        const QString escaped = EscapeControlChars(text);
        ASSERT_EQ(UnescapeControlChars(escaped), text) << escaped.toStdString();
        // Escaped text may hold no control character but the tab, or it could break the line it is
        // written to.
        for (QChar c : escaped)
            ASSERT_TRUE(c == u'\t' || c.category() != QChar::Other_Control)
                << escaped.toStdString();
    }
}

TEST(ReadIniSectionLines, RawLinesWithRemarks)
{
    mrltest::TempDir dir;
    // A line that starts with the remark mark goes, as do empty and blank lines. ".A b | cut" is
    // cut at the mark and keeps the blank before it. Reading ends at the next section head, so
    // ".E" under the second [loadformat] is not taken.
    dir.Write("a.def", "[Other]\r\nx\r\n[LoadFormat]\r\n| remark\r\n.A b | cut\r\n\r\n"
                       "  \r\nREM skipped\r\n.C d\r\n[loadformat]\r\n.E\r\n[Next]\r\n");
    TStringList lines;
    ReadIniSectionLines(dir.File("a.def"), QStringLiteral("LoadFormat"), &lines,
                        QStringLiteral("|"));
    EXPECT_EQ(lines.Text(), QStringLiteral(".A b \r\nREM skipped\r\n.C d\r\n"));
    lines.Clear();
    // With "rem" as the mark, in any case, "| remark" is cut to "| " and "REM skipped" goes, while
    // "|" is now ordinary text.
    ReadIniSectionLines(dir.File("a.def"), QStringLiteral("LoadFormat"), &lines,
                        QStringLiteral("rem"));
    EXPECT_EQ(lines.Text(), QStringLiteral("| \r\n.A b | cut\r\n.C d\r\n"));
    lines.Clear();
    ReadIniSectionLines(dir.File("missing.def"), QStringLiteral("LoadFormat"), &lines,
                        QStringLiteral("|"));
    // "con" is a reserved device name on Windows. Like the missing file before it, it has to give
    // no lines and no error.
    ReadIniSectionLines(dir.File("con.def"), QStringLiteral("LoadFormat"), &lines,
                        QStringLiteral("|"));
    EXPECT_EQ(lines.Count(), 0);
}

TEST(SingleCommands, ValuesAndDefaults)
{
    TStringList list;
    // The values mix good and bad forms: "$1F" is hexadecimal for 31, and a real number may have a
    // comma or a point.
    list.SetText(QStringLiteral("Flag=yes\r\nOff=NO\r\nBad=maybe\r\nInt=$1F\r\nReal=0,5\r\n"
                                "Dot=2.5\r\nChar=;x\r\nBlank=  "));
    EXPECT_TRUE(GetSingleBool(&list, QStringLiteral("flag"), false));
    EXPECT_FALSE(GetSingleBool(&list, QStringLiteral("Off"), true));
    // "maybe" is neither yes nor no, so the default decides.
    EXPECT_TRUE(GetSingleBool(&list, QStringLiteral("Bad"), true));
    EXPECT_EQ(GetSingleInt(&list, QStringLiteral("Int"), 0), 31);
    // "0,5" is not a whole number, so the default 7 comes back and nothing is rounded.
    EXPECT_EQ(GetSingleInt(&list, QStringLiteral("Real"), 7), 7);
    EXPECT_DOUBLE_EQ(GetSingleReal(&list, QStringLiteral("Real"), 1), 0.5);
    EXPECT_DOUBLE_EQ(GetSingleReal(&list, QStringLiteral("Dot"), 1), 2.5);
    EXPECT_DOUBLE_EQ(GetSingleReal(&list, QStringLiteral("Missing"), 1), 1);
    // Only the first character of ";x" counts.
    EXPECT_EQ(GetSingleChar(&list, QStringLiteral("Char"), u','), QChar(u';'));
    // A value of blanks is treated like a missing one, for characters as well as for strings.
    EXPECT_EQ(GetSingleChar(&list, QStringLiteral("Blank"), u','), QChar(u','));
    EXPECT_EQ(GetSingleString(&list, QStringLiteral("Blank"), QStringLiteral("d")),
              QStringLiteral("d"));
}
