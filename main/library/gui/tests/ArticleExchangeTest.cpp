// The exchange of article numbers for the database's alternative numbers, on the sample project
// and a copy of the sample database.

#include "library/gui/ArticleExchange.h"

#include "cadfile/tests/CadFileTestSupport.h"
#include "library/tests/LibraryTestSupport.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

namespace {

// Db is a member, so its folder still exists when TearDown closes the database inside it and is
// removed afterwards.
class ArticleExchange : public cadtest::ProjectFileTest {
protected:
    void SetUp() override { ASSERT_TRUE(librarytest::OpenSampleDatabase(Db.Path())); }
    void TearDown() override { librarytest::CloseDatabase(); }
    mrltest::TempDir Db;
};

TEST_F(ArticleExchange, ArticlesTakeTheirAlternativeNumbersAndTheRestIsCounted)
{
    std::unique_ptr<TDrawing> drawing = LoadShippedSample();
    std::vector<TGdrSymbol*> symbols;
    // Gathers the symbols and cables that have texts and empties their articles. After this loop
    // the four articles set below are the only ones among them, which makes the counts
    // predictable.
    for (int p = 0; p < drawing->Pages()->Count(); ++p)
        for (int i = 0; drawing->Pages()->Page(p)->Symbols() &&
                        i < drawing->Pages()->Page(p)->Symbols()->Count();
             ++i)
            if (TGdrSymbol* s = drawing->Pages()->Page(p)->Symbols()->Symbol(i);
                s->SymbolTexts() &&
                (s->SymbolObjectType() == ot_Symbol || s->SymbolObjectType() == ot_Cable)) {
                s->SymbolTexts()->SetArticle(String());
                symbols.push_back(s);
            }
    ASSERT_GE(symbols.size(), 4u);
    // One article for each outcome, in order: it has an alternative (ALT-0011), it is itself an
    // alternative number, it is not in the database, and it is there but has no alternative.
    const char* articles[] = {"ARK-KA1011", "ALT-0022", "NO-SUCH", "DEL-K1001"};
    for (int i = 0; i < 4; ++i)
        symbols[size_t(i)]->SymbolTexts()->SetArticle(articles[i]);
    const TArticleExchangeCounts counts = ExchangeArticleNumbers(*drawing);
    EXPECT_EQ(symbols[0]->SymbolTexts()->Article(), "ALT-0011");
    EXPECT_EQ(symbols[1]->SymbolTexts()->Article(), "ALT-0022");
    EXPECT_EQ(counts.Changed, 1);
    EXPECT_EQ(counts.AlreadyAlternative, 1);
    EXPECT_EQ(counts.NotFound, 1);
    EXPECT_EQ(counts.NoAlternative, 1);
    // The remaining symbols were emptied above: with 10 gathered, 4 got an article and 6 must be
    // counted here.
    EXPECT_EQ(counts.NoArticle, int(symbols.size()) - 4);
}

} // namespace
