/*
 * Checks the parser for bracketed commands such as [open("file")]. Each successful call takes one
 * command off the front of the text and yields its kind and argument, so calling it in a loop
 * works through a whole message. A call that fails leaves the text as it was, which lets the
 * caller see where parsing stopped.
 */
#include "foundation/DdeCommands.h"

#include <gtest/gtest.h>

namespace {

struct TStep {
    TDdeCommandKind Kind;
    QString Argument;
};

// Every command the text gives until the parser stops, and what is left.
std::vector<TStep> ParseAll(QString& AText)
{
    std::vector<TStep> Steps;
    TDdeCommandKind Kind;
    QString Argument;
    // Ends because each success shortens the text and an empty text is refused.
    while (ParseDdeCommand(AText, Kind, Argument))
        Steps.push_back({Kind, Argument});
    return Steps;
}

} // namespace

TEST(DdeCommands, AQuotedPathWithABlankAndAParenthesisThenPrintAndClose)
{
    QString Text = QStringLiteral("[open(\"/home/a b/plant (1).pro\")][PRINT()] [close( ) ]");
    const std::vector<TStep> Steps = ParseAll(Text);
    ASSERT_EQ(Steps.size(), 4u);
    EXPECT_EQ(Steps[0].Kind, dc_Open);
    EXPECT_EQ(Steps[0].Argument, QStringLiteral("/home/a b/plant (1).pro"));
    EXPECT_EQ(Steps[1].Kind, dc_Print);
    EXPECT_EQ(Steps[2].Kind, dc_None) << "the blank between two commands is one step";
    EXPECT_EQ(Steps[3].Kind, dc_Close);
    EXPECT_TRUE(Text.isEmpty());
}

TEST(DdeCommands, KeywordsInAnyCaseWithAnythingBeforeTheParenthesis)
{
    // Letter case is ignored, and blanks or further words may stand between the keyword and the
    // parenthesis. Brackets inside the parentheses belong to the argument.
    const struct {
        const char* Text;
        TDdeCommandKind Kind;
        const char* Argument;
    } Rows[] = {
        {"[New()]", dc_New, ""},
        {"[ exit junk()]", dc_Exit, ""},
        {"[SymbolEdit()]", dc_SymbolEdit, ""},
        {"[getSYMBOL(/lib/k1.sym)]", dc_GetSymbol, "/lib/k1.sym"},
        {"[open([x] y)]", dc_Open, "[x] y"},
    };
    for (const auto& Row : Rows) {
        QString Text = QString::fromLatin1(Row.Text);
        TDdeCommandKind Kind;
        QString Argument;
        ASSERT_TRUE(ParseDdeCommand(Text, Kind, Argument)) << Row.Text;
        EXPECT_EQ(Kind, Row.Kind) << Row.Text;
        EXPECT_EQ(Argument, QString::fromLatin1(Row.Argument)) << Row.Text;
        EXPECT_TRUE(Text.isEmpty()) << Row.Text;
    }
}

TEST(DdeCommands, FaultsLeaveTheTextUnchanged)
{
    // Among the refused forms are a print with an argument, an unclosed quote, and text between
    // the closing parenthesis and the bracket.
    for (const char* Row : {"", "open()", "[op en(x)]", "[print(1)]", "[close()", "[open(\"x)]",
                            "[xyz()]", "[new)]", "[open(x) x]"}) {
        const QString Before = QString::fromLatin1(Row);
        QString Text = Before;
        TDdeCommandKind Kind;
        QString Argument;
        EXPECT_FALSE(ParseDdeCommand(Text, Kind, Argument)) << Row;
        EXPECT_EQ(Text, Before) << Row;
    }
    // The commands before a fault have been taken.
    QString Text = QStringLiteral("[new()][print(x)][exit()]");
    // Parsing stops at the faulty print, so the valid exit behind it is not reached.
    EXPECT_EQ(ParseAll(Text).size(), 1u);
    EXPECT_EQ(Text, QStringLiteral("[print(x)][exit()]"));
}
