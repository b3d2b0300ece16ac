// Cable tracks and plan margins of the common diagram base.

#include "tools/plans/core/PlanDiagramBase.h"

#include "platform/rtl/Exceptions.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace plan;

TEST(PlanDiagramBase, CableTracksOverlappingRangesApart)
{
    const struct {
        QStringList Names;
        std::vector<int> Expected;
    } Cases[] = {
        {{"A", "B", "A", "C"}, {1, 2, 1, 1}},
        {{"A", "", "A"}, {1, -1, 1}},
        {{"A", "B", "C", "B", "A"}, {1, 2, 3, 2, 1}},
        {{"A", "A", "B", "B"}, {1, 1, 1, 1}},
        {{}, {}},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(CableTrackNumbers(C.Names), C.Expected)
            << C.Names.join(QLatin1Char(',')).toStdString();
}

TEST(PlanDiagramBase, MarginsOfTheConfigurationsKind)
{
    mrltest::TempDir Dir;
    const String File = Dir.File(QStringLiteral("Ostrell.ini"));
    TConfigTerm Term(File);
    Term.HorMargin = Term.TopMargin = Term.BottomMargin = 99;
    Term.HorMarginTP = 1000;
    Term.TopMarginTP = 2000;
    Term.BottomMarginTP = 3000;
    TRect Box = Rect(0, 100000, 50000, 0);
    ShrinkByPlanMargins(Box, Term);
    EXPECT_EQ(Box, Rect(1000, 98000, 49000, 3000));

    TConfigCable Cable(File);
    Cable.HorMargin = 10;
    Cable.TopMargin = 20;
    Cable.BottomMargin = 30;
    Box = Rect(0, 100000, 50000, 0);
    ShrinkByPlanMargins(Box, Cable);
    EXPECT_EQ(Box, Rect(10, 99980, 49990, 30));

    struct TOther : TCommonConfig {
        using TCommonConfig::TCommonConfig;
        std::unique_ptr<TCommonConfig> Copy() const override { return nullptr; }
        TDiagramClass GetDiagramClass() const override { return TDiagramClass::Ostrell; }
    } Other(File);
    EXPECT_THROW(ShrinkByPlanMargins(Box, Other), EInvalidCast);
}

} // namespace
