#include "connectivity/WireNumbers.h"

#include "connectivity/tests/MessageScope.h"
#include "connectivity/tests/NetDrawing.h"
#include "files/IoUserInterface.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "model/SymbolTexts.h"
#include "model/WireNoData.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <string_view>

using conntest::TNetDrawing;

namespace {

// Wire-number symbols straight into a list, without nets: the numbering alone.
class WireNumbersTest : public ::testing::Test {
protected:
    WireNumbersTest() { Data().SetStartValue(1); }

    TWireNoData& Data() { return *FDrawing.Drawing->WireNoData(); }

    // A wire number at (AX, AY) of page APage, in group AGroup, named AName; AKeep keeps it.
    TWireNumber& Add(int APage, Integer AX, Integer AY, Integer AGroup = 0,
                     const String& AName = {}, bool AKeep = false)
    {
        TGdrSymbol* symbol = FDrawing.Place(APage, st_WireNumber, 1, {AX, AY, 0}, AName);
        symbol->SetMainGroupIndex(AGroup);
        TWireNumber& entry = FList.AddWireNumber(symbol, APage, nullptr, nullptr);
        if (AKeep)
            FList.KeepWireNumber(entry);
        FAdded.push_back(symbol);
        return entry;
    }
    // The names of the entries in the order they were added.
    QStringList Names()
    {
        QStringList names;
        for (TGdrSymbol* symbol : FAdded)
            names << symbol->SymbolTexts()->StringName();
        return names;
    }
    QStringList Fill()
    {
        FList.FillInNumbers();
        return Names();
    }

    conntest::TMessageScope FMessages;
    QStringList& FErrors = FMessages.Errors;
    TNetDrawing FDrawing{3};
    TWireNumbers FList{*FDrawing.Drawing, nullptr};
    std::vector<TGdrSymbol*> FAdded;
};

} // namespace

TEST_F(WireNumbersTest, AnEmptyListNumbersNothing)
{
    FList.FillInNumbers();
    EXPECT_EQ(FList.Count(), 0);
    EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(WireNumbersTest, NumbersRunInSortOrderAcrossPagesWithSparesAndRestarts)
{
    // Left-up: page, then X, then Y; added out of order.
    Add(1, 20000, 0);
    Add(0, 30000, 0);
    Add(0, 10000, 5000);
    Add(1, 10000, 0);
    Add(0, 10000, 0);
    EXPECT_EQ(Fill(), QStringList({"5", "3", "2", "4", "1"}));

    struct TCase {
        const char* Name;
        Integer Spares;
        bool Restart;
        QStringList Expected;
    };
    const TCase cases[] = {
        {"spares after the first page", 10, false, {"15", "3", "2", "14", "1"}},
        {"restart on each page", 10, true, {"2", "3", "2", "1", "1"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Data().SetPageSpares(c.Spares);
        Data().SetInclPageNo(c.Restart);
        Data().SetPageRestart(c.Restart);
        Data().SetFormatStr(QStringLiteral("%0:d"));
        EXPECT_EQ(Fill(), c.Expected);
    }
}

TEST_F(WireNumbersTest, KeptNumbersAreSkippedAndGiveTheirGroupTheirText)
{
    Add(0, 50000, 0, 0, QStringLiteral("4"), true);
    Add(0, 60000, 0, 0, QStringLiteral("3"), true);
    for (Integer x : {10000, 20000, 30000, 40000})
        Add(1, x, 0);
    // A group with a kept member on page 2: its other members take the text, the counter stays.
    Add(2, 10000, 0, 7);
    Add(2, 20000, 0, 7, QStringLiteral("K9"), true);
    Add(2, 30000, 0);
    EXPECT_EQ(Fill(), QStringList({"4", "3", "1", "2", "5", "6", "K9", "K9", "7"}));
}

TEST_F(WireNumbersTest, ALoneGroupMemberStandsAloneAndAGroupSharesOneNumber)
{
    TWireNumber& lone = Add(0, 10000, 0, 5);
    Add(0, 20000, 0, 8);
    Add(1, 10000, 0, 8);
    FList.GroupWireNumbers();
    EXPECT_EQ(lone.Wireno->MainGroupIndex(), 0);
    EXPECT_EQ(Fill(), QStringList({"1", "2", "2"}));
}

TEST_F(WireNumbersTest, TooManyDigitsAreReportedOnceAndWrittenAllTheSame)
{
    Data().SetStartValue(99);
    Data().SetFixDigits(true);
    Data().SetDigitsNo(2);
    for (Integer x : {10000, 20000, 30000})
        Add(0, x, 0);
    EXPECT_EQ(Fill(), QStringList({"99", "100", "101"}));
    ASSERT_EQ(FErrors.size(), 1);
    EXPECT_TRUE(FErrors[0].contains("100"));
}

TEST_F(WireNumbersTest, ASingleWireChainOverTwoPagesPairsItsMembers)
{
    Data().SetSingleWire(true);
    FList.MaxGroupIndex = 3;
    std::vector<TWireNumber*> chain;
    for (const auto& [page, x] :
         {std::pair{0, 10000}, {0, 20000}, {1, 10000}, {1, 20000}, {1, 30000}})
        chain.push_back(&Add(page, x, 0, 3));
    FList.GroupWireNumbers();
    std::vector<Integer> groups;
    for (const TWireNumber* entry : chain)
        groups.push_back(entry->Wireno->MainGroupIndex());
    // Page 1 keeps its first member's group and opens group 4 with its second; page 2 joins
    // its first member to group 4 and pairs its last two in group 5.
    EXPECT_EQ(groups, (std::vector<Integer>{3, 4, 4, 5, 5}));
}

TEST_F(WireNumbersTest, AFailingNumberingStopsWithTheTextsSoFar)
{
    Add(0, 10000, 0, 0, QStringLiteral("old"));
    Add(0, 20000, 0, 0, QStringLiteral("old"));
    Data().SetNumbering(TWireNoNumbering(2));
    EXPECT_THROW(
        {
            try {
                FList.FillInNumbers();
            } catch (const EWireNumberError& E) {
                EXPECT_EQ(E.Message(), "Not implemented");
                throw;
            }
        },
        EWireNumberError);

    // A format that gives no text names itself and leaves the name as it was.
    Data().SetNumbering(wn_ConsecutiveNumbering);
    Data().SetFormatStr(QStringLiteral("%2:d"));
    try {
        Fill();
        ADD_FAILURE() << "no error";
    } catch (const EWireNumberError& E) {
        EXPECT_TRUE(E.Message().contains("%2:d")) << E.Message().toStdString();
    }
    EXPECT_EQ(Names(), QStringList({"old", "old"}));
}

// Only the part before the ordered tail is sorted and then merged: the order must be that of a
// stable sort of the whole list, equal names keeping the order they were kept in.
TEST_F(WireNumbersTest, KeptNumbersSortAsAStableSortOfTheWholeList)
{
    const std::vector<QStringList> cases = {
        {"12", "3", "7", "1", "2", "7", "10", "11"},   // unordered head, ordered tail
        {"1", "2", "2", "10", "20"},                   // ordered already
        {"30", "20", "10", "3", "2", "1"},             // reversed
        {"5", "A2", "a10", "A2", "b1", "5", "5", "9"}, // letters and repeats across the seam
        {"4"},
    };
    for (const QStringList& names : cases) {
        TWireNumbers list(*FDrawing.Drawing, nullptr);
        std::vector<TGdrSymbol*> kept;
        for (int i = 0; i < names.size(); ++i) {
            TGdrSymbol* symbol =
                FDrawing.Place(0, st_WireNumber, 1, {Integer(1000 * (i + 1)), 0, 0}, names[i]);
            list.KeepWireNumber(list.AddWireNumber(symbol, 0, nullptr, nullptr));
            kept.push_back(symbol);
        }
        const auto key = [](const TGdrSymbol* S) {
            QByteArray K("\1");
            AppendNaturalSortKey(K, S->SymbolTexts()->StringFullName());
            return K;
        };
        std::stable_sort(kept.begin(), kept.end(), [&](const TGdrSymbol* A, const TGdrSymbol* B) {
            const QByteArray a = key(A), b = key(B);
            return std::string_view(a.constData(), std::size_t(a.size())) <
                   std::string_view(b.constData(), std::size_t(b.size()));
        });
        list.SortKeepedWireNumbers();
        EXPECT_EQ(list.KeepedWireNumbers, kept) << names.join(u',').toStdString();
    }
}
