// The texts of a plan's title page: the plan's name over its pages' list, inside the area, in
// columns where one is not enough, the rest left out after "...".

#include "tools/plans/core/PlanRoutines.h"

#include <gtest/gtest.h>

namespace {

using namespace plan;

std::vector<TTitlePageEntry> Entries(int ACount)
{
    std::vector<TTitlePageEntry> E;
    for (int K = 0; K < ACount; ++K)
        E.push_back({QString::number(K + 6), QStringLiteral("-X%1").arg(K + 1)});
    return E;
}

TEST(PlanTitlePage, TheNameOverThePagesInsideTheArea)
{
    // The drawing area beside an A3 title block: 210 x 245 mm.
    const TRect Area{20000, 287000, 230000, 42000};
    const struct {
        int Pages;
        qsizetype Texts;
        bool Cut;
    } Cases[] = {{0, 1, false}, {1, 3, false}, {20, 41, false}, {40, 0, true}};
    for (const auto& C : Cases) {
        const std::vector<TPlacedTitleText> T =
            TitlePageTexts(QStringLiteral("terminalplan"), Entries(C.Pages), Area);
        ASSERT_FALSE(T.empty());
        EXPECT_EQ(T[0].Text, QStringLiteral("terminalplan"));
        EXPECT_TRUE(T[0].Bold);
        EXPECT_EQ(T[0].X, (Area.Left + Area.Right) / 2);
        if (!C.Cut) {
            EXPECT_EQ(qsizetype(T.size()), C.Texts) << C.Pages;
        }
        EXPECT_EQ(T.back().Text == QStringLiteral("..."), C.Cut) << C.Pages;
        for (std::size_t K = 1; K < T.size(); ++K) {
            EXPECT_LT(T[K].Y, T[0].Y) << "under the name";
            EXPECT_GT(T[K].X, Area.Left);
            EXPECT_LT(T[K].X, Area.Right);
            EXPECT_GT(T[K].Y, Area.Bottom);
            EXPECT_LT(T[K].Y, Area.Top);
        }
    }
    // Two pages' lines never share a place.
    const std::vector<TPlacedTitleText> T = TitlePageTexts(QStringLiteral("p"), Entries(40), Area);
    for (std::size_t A = 1; A < T.size(); ++A)
        for (std::size_t B = A + 1; B < T.size(); ++B)
            EXPECT_FALSE(T[A].X == T[B].X && T[A].Y == T[B].Y) << A << " " << B;
    // A long title is shortened to its column.
    std::vector<TTitlePageEntry> Long{{QStringLiteral("6"), QString(60, u'W')}};
    EXPECT_LE(TitlePageTexts(QStringLiteral("p"), Long, Area).back().Text.size(), 26);
    // An area too small for anything holds nothing.
    EXPECT_TRUE(TitlePageTexts(QStringLiteral("p"), Entries(3), TRect{0, 15000, 15000, 0}).empty());
}

} // namespace
