// The cable and terminal plan configurations: what their copies and assignments carry.

#include "tools/plans/core/PlanConfigTC.h"

#include "platform/rtl/Exceptions.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace plan;

// Checks which fields Copy and Assign carry between TConfigTerm and TConfigCable, and which
// diagram class each reports. Each test sets fields to telling values, copies or assigns, and
// compares the result. The fixture supplies a file name for the constructors; the tests themselves
// write no file.
struct PlanConfigTC : ::testing::Test {
    mrltest::TempDir Dir;
    const String File = Dir.File(QStringLiteral("Ostrell.ini"));
};

TEST_F(PlanConfigTC, TerminalCopyCarriesTheTerminalSettingsButNotTheStoredOnlyPair)
{
    TConfigTerm T(File);
    T.DiagramType = dtTermDiagram;
    T.TerminalSymbolfile = QStringLiteral("03-02-03");
    T.MinSymbolSpaceTP = 7500;
    T.HorMarginTP = 1234;
    T.HeadlineInt = QStringLiteral("Internal");
    // TConfigTerm has a LineOffsetSpace that hides the one of its base TConfigTC. Different
    // values, 11 and 22, show up a copy that mixes the two or carries just one.
    T.TConfigTC::LineOffsetSpace = 11;
    T.LineOffsetSpace = 22;
    T.ExtInt = eiBoth;
    T.TopMargin = 9000;
    // This and the next two settings are given values other than the ones expected in the copy, so
    // the checks at the end prove they are left behind.
    T.OneTermOnTwoConns = true;
    T.ShowReferenceDesignations = true;
    T.Cbl_CableInfoSymbolFilename = QStringLiteral("info");

    const auto C = T.Copy();
    // Copy returns the common base type; the cast to a reference throws if the copy is not a
    // terminal configuration. R points into C, which has to stay alive.
    const auto& R = dynamic_cast<const TConfigTerm&>(*C);
    EXPECT_EQ(R.Inifilename, File);
    EXPECT_EQ(R.MinSymbolSpaceTP, 7500);
    EXPECT_EQ(R.HorMarginTP, 1234);
    EXPECT_EQ(R.HeadlineInt, QStringLiteral("Internal"));
    EXPECT_EQ(R.TConfigTC::LineOffsetSpace, 11) << "the shared field and the terminal's own";
    EXPECT_EQ(R.LineOffsetSpace, 22);
    EXPECT_EQ(R.ExtInt, eiBoth);
    EXPECT_EQ(R.TopMargin, 9000);
    EXPECT_EQ(R.TerminalSymbolfile, QStringLiteral("03-02-03"))
        << "unlike the common assignment, these carry the terminal symbol";
    EXPECT_FALSE(R.OneTermOnTwoConns);
    EXPECT_FALSE(R.ShowReferenceDesignations);
    EXPECT_TRUE(R.Cbl_CableInfoSymbolFilename.isEmpty());
}

TEST_F(PlanConfigTC, DiagramClassByKindAndNotation)
{
    const struct {
        TDiagramType Type;
        TDiagramClass Expected;
    } Cases[] = {{dtTermDiagram, TDiagramClass::Ostrell},
                 {dtTermDiagramCableNotation, TDiagramClass::CableDiagram},
                 {dtUninitialized, TDiagramClass::CableDiagram}};
    for (const auto& Case : Cases) {
        TConfigTerm T(File);
        T.DiagramType = Case.Type;
        EXPECT_EQ(T.GetDiagramClass(), Case.Expected) << int(Case.Type);
        // The copy is asked too, since its class depends on DiagramType having been carried over.
        EXPECT_EQ(T.Copy()->GetDiagramClass(), Case.Expected) << int(Case.Type);
    }
    // A cable configuration ignores the kind here: dtTermDiagram gives Ostrell in a terminal
    // configuration but CableDiagram in this one.
    TConfigCable C(File);
    C.DiagramType = dtTermDiagram;
    EXPECT_EQ(C.GetDiagramClass(), TDiagramClass::CableDiagram);
}

TEST_F(PlanConfigTC, CableTakesATerminalConfigurationButKeepsItsSides)
{
    TConfigTerm T(File);
    T.Cbl_SpaceBtwCables = 5000;
    T.AllowRotation = true;
    T.MinSymbolSpaceTP = 7500;
    TConfigCable C(File);
    C.ToFromSides = tfBoth;
    // Takes the spacing and the rotation from the terminal configuration and leaves the tfBoth set
    // above.
    C.Assign(T);
    EXPECT_EQ(C.ToFromSides, tfBoth);
    EXPECT_EQ(C.Cbl_SpaceBtwCables, 5000);
    EXPECT_TRUE(C.AllowRotation);

    TConfigCable Other(File);
    Other.ToFromSides = tfFrom;
    C.Assign(Other);
    EXPECT_EQ(C.ToFromSides, tfFrom) << "from another cable configuration the sides come along";
    EXPECT_EQ(dynamic_cast<const TConfigCable&>(*C.Copy()).ToFromSides, tfFrom);

    // The terminal configuration only takes its own kind, and the cable one only plan kinds.
    TConfigTerm Target(File);
    Target.MinSymbolSpaceTP = 1;
    EXPECT_THROW(Target.Assign(C), EInvalidCast);
    // A configuration derived straight from the common base, so neither a cable nor a terminal
    // one. Its Copy may return null because the test expects Assign to refuse it.
    struct TOther : TCommonConfig {
        using TCommonConfig::TCommonConfig;
        std::unique_ptr<TCommonConfig> Copy() const override { return nullptr; }
        TDiagramClass GetDiagramClass() const override { return TDiagramClass::Ostrell; }
    } Common(File);
    EXPECT_THROW(C.Assign(Common), EInvalidCast);
}

} // namespace
