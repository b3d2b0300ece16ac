#include "uicore/MarkedText.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

const QChar Hi = DefaultHiLineChar;
const QChar Low = DefaultLowLineChar;

} // namespace

TEST(MarkedText, DecodesAndEncodesBothWays)
{
    struct TCase {
        const char* Text;
        const char* Visible;
        const char* Modes;
    };
    const std::vector<TCase> Cases = {
        {"«AB«C", "ABC", "++#"},
        {"«A»B«C»", "ABC", "+*-"},
        {"A«B«C", "ABC", "#+#"},
        {"»AB»", "AB", "--"},
        {"«»X«»", "X", "*"},
        {"plain", "plain", "#####"},
        {"", "", ""},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Text);
        const String Text = QString::fromUtf8(Case.Text);
        const TMarkedText M = DecodeMarkedText(Text, Hi, Low);
        EXPECT_EQ(M.Visible, QString::fromUtf8(Case.Visible));
        EXPECT_EQ(M.Modes, QString::fromUtf8(Case.Modes));
        EXPECT_EQ(EncodeMarkedText(M, Hi, Low), Text);
    }
}

TEST(MarkedText, AZeroMarkerIsAnOrdinaryCharacter)
{
    const TMarkedText M = DecodeMarkedText(QStringLiteral("»«A»"), QChar(), Low);
    EXPECT_EQ(M.Visible, QStringLiteral("«A"));
    EXPECT_EQ(M.Modes, QStringLiteral("--"));
    // The over-line cannot be written without its marker.
    EXPECT_EQ(EncodeMarkedText({QStringLiteral("AB"), QStringLiteral("*+")}, QChar(), Low),
              QStringLiteral("»A»B"));
}

TEST(MarkedText, RunsOfOverAndUnderLines)
{
    const String Modes = QStringLiteral("#++*-#*");
    EXPECT_EQ(MarkRuns(Modes, true), (std::vector<TMarkRun>{{1, 3}, {6, 1}}));
    EXPECT_EQ(MarkRuns(Modes, false), (std::vector<TMarkRun>{{3, 2}, {6, 1}}));
}

TEST(MarkedText, EditsKeepTheMarksInStep)
{
    // Typing X between an under-lined B and C, then at the end.
    String Modes = DecodeMarkedText(QStringLiteral("A»BC»"), Hi, Low).Modes;
    InsertModeAt(Modes, 2);
    EXPECT_EQ(Modes, QStringLiteral("#---"));
    InsertModeAt(Modes, 4);
    EXPECT_EQ(Modes, QStringLiteral("#---#"));
    // Backspace over BC of ABCD keeps the marks of A and D.
    Modes = QStringLiteral("+--*");
    RemoveModes(Modes, 1, 2);
    EXPECT_EQ(Modes, QStringLiteral("+*"));
    ToggleModes(Modes, 0, 2, false);
    EXPECT_EQ(Modes, QStringLiteral("*+"));
    ToggleModes(Modes, 0, 5, true);
    EXPECT_EQ(Modes, QStringLiteral("-#"));
}

TEST(MarkedText, ToggleCodesOfTheCharacterList)
{
    struct TCase {
        const char* Text;
        const char* Visible;
        const char* Codes;
    };
    const std::vector<TCase> Cases = {
        {"A»BC»", "ABC", " - -"},
        {"««AB", "AB", "   "},
        {"«»A«B", "AB", "*+-"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Text);
        const TToggleText T = DecodeToggleCodes(QString::fromUtf8(Case.Text), Hi, Low);
        EXPECT_EQ(T.Visible, QString::fromUtf8(Case.Visible));
        EXPECT_EQ(T.Codes, QString::fromUtf8(Case.Codes));
    }
    // Positions past 255 carry no change.
    const TToggleText Long = DecodeToggleCodes(String(300, u'x') + Hi + u'y', Hi, Low);
    EXPECT_EQ(Long.Codes.size(), 302);
    EXPECT_EQ(Long.Codes[300], QChar(u' '));
}

TEST(MarkedText, TheLabelReadsTwoMarkersAsToggleAndCharacter)
{
    TMarkedText L = DecodeLabelCaption(QStringLiteral("«X«"), Hi, Low);
    EXPECT_EQ(L.Visible, QStringLiteral("X"));
    EXPECT_EQ(L.Modes, QStringLiteral("+"));
    L = DecodeLabelCaption(QStringLiteral("««X"), Hi, Low);
    EXPECT_EQ(L.Visible, QStringLiteral("«X"));
    EXPECT_EQ(L.Modes, QStringLiteral("++"));
    L = DecodeLabelCaption(QStringLiteral("«»A"), Hi, Low);
    EXPECT_EQ(L.Visible, QStringLiteral("A"));
    EXPECT_EQ(L.Modes, QStringLiteral("*"));
    EXPECT_EQ(PlainLabelCaption(QStringLiteral("«X»Y"), Hi, Low), QStringLiteral("XY"));
}

TEST(MarkedText, ProgramWideMarkers)
{
    EXPECT_EQ(HiLineChar(), QChar(171));
    EXPECT_EQ(LowLineChar(), QChar(187));
    SetHiLineChar(QChar());
    SetLowLineChar(QChar());
    EXPECT_TRUE(HiLineChar().isNull());
    SetHiLineChar(DefaultHiLineChar);
    SetLowLineChar(DefaultLowLineChar);
}
