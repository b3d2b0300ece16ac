/*
 * Checks the completion candidates drawn from the text history and the grid of the character map.
 * The history is global state, so the first test opens it on a temporary folder, fills it before
 * asking and closes it at the end.
 */
#include "uicore/Completion.h"
#include "foundation/CodePage.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/History.h"

#include <gtest/gtest.h>

TEST(CompletionCandidates, OffersHistoryTextsForTheTypedText)
{
    mrltest::TempDir Dir;
    HashInit(Dir.Path(), QStringLiteral("c.act"));
    HashAddTextNoCase(QStringLiteral("Motor 1"));
    HashAddTextNoCase(QStringLiteral("Motor 2"));
    HashAddTextNoCase(QString::fromUtf8("Ω-Relais"));
    const QChar Hi(171);
    const QChar Low(187);
    struct TCase {
        const char* Typed;
        bool Similar;
        QStringList Expected;
    };
    // The rows cover marks and blanks around the typed text, case ignored beyond ASCII (ω finds
    // Ω), and a misspelling found only by the similar search.
    const std::vector<TCase> Cases = {
        {"M", false, {"Motor 1", "Motor 2"}},
        {" «m» ", false, {"Motor 1", "Motor 2"}},
        {"Motor 1", false, {}}, // the one match is the text itself
        {"x", false, {}},
        {"ω", false, {QString::fromUtf8("Ω-Relais")}},
        {"Motr 2", true, {"Motor 2"}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Typed);
        QStringList Got =
            CompletionCandidates(QString::fromUtf8(Case.Typed), Hi, Low, Case.Similar);
        // The exact search is compared as a sorted list, so its order is not tested; the similar
        // search may offer further texts and must only contain the expected one.
        if (!Case.Similar)
            Got.sort();
        if (Case.Similar) {
            EXPECT_TRUE(Got.contains(Case.Expected[0])) << Got.join('|').toStdString();
        } else {
            EXPECT_EQ(Got, Case.Expected);
        }
    }
    HashDone();
}

TEST(CompletionCandidates, CharacterMapReadsTheAnsiCodePage)
{
    EXPECT_TRUE(CharacterMapChar(16, 0).isNull());
    EXPECT_TRUE(CharacterMapChar(0, 8).isNull());
    if (SystemAnsiCodePage() != 1252)
        GTEST_SKIP() << "the checks below read code page 1252";
    EXPECT_EQ(CharacterMapChar(0, 0), CharacterMapDefault);
    // The grid has 16 columns and 8 rows from code 128 on: column 5, row 4 is 128 + 4 * 16 + 5 =
    // 197, which is 0xC5.
    EXPECT_EQ(CharacterMapChar(15, 7), QChar(0xFF));
    EXPECT_EQ(CharacterMapChar(5, 4), QChar(0xC5)); // Å
}
