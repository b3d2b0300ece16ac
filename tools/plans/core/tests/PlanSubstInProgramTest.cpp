// Substitutes chosen for symbols of the real program in process by their connection counts.

#include "tools/plans/core/PlanSubst.h"

#include "PlanProgramFixture.h"

namespace {

using namespace plan;

// Works on the symbol files themselves, so connection counts come from the program and are not
// written into the tests.
struct PlanSubstInProgram : plantest::PlanProgramFixture {
    String File(const char* AName) const
    {
        return mrltest::SourceDir() + QStringLiteral("/data/Symbols/") + QString::fromLatin1(AName);
    }
    // Places the symbol just long enough to count its connections and removes it again, so that
    // counting leaves nothing on the page.
    int Pins(const char* AName)
    {
        const int32_t H = Kvn->CreateSymbol(File(AName));
        const int Count = Kvn->GetSymbolConnectionCount(0, H);
        Kvn->RemoveSymbol(0, H);
        return Count;
    }
    // The connection count is left unset; CountConnections fills it in.
    TSymbolSubst Entry(const char* ASubstitute, const char* APrefix)
    {
        TSymbolSubst S;
        S.NewSymbolFilename = File(ASubstitute);
        S.Prefix << QString::fromLatin1(APrefix);
        return S;
    }
};

TEST_F(PlanSubstInProgram, LastAcceptableEntryWinsAndTooSmallOnesAreNamedOnce)
{
    // The test rests on this order of sizes in the symbol files: the lamp is too small to replace
    // the QM3 symbol, and QS3 is large enough. If the files change, it stops here and not at a
    // puzzling result.
    ASSERT_GT(Pins("IEC_QM3.SYM"), Pins("IEC_LAMP.SYM"));
    ASSERT_GE(Pins("IEC_QS3.SYM"), Pins("IEC_QM3.SYM"));
    TSymbolSubstList List;
    List.Items = {Entry("IEC_QS3.SYM", "-Q"), Entry("IEC_LAMP.SYM", "-Q"),
                  Entry("IEC_QM3.SYM", "-Q"), Entry("IEC_LAMP.SYM", "-F")};
    List.CountConnections(*Kvn, {});
    ASSERT_EQ(List.Items.size(), 4u);
    EXPECT_EQ(List.Items[1].NoOfConns, Pins("IEC_LAMP.SYM"));

    TSubstAcceptedCache Cache;
    QStringList Refused;
    const String Replaced = File("IEC_QM3.SYM");
    // The name -Q1 matches the first three entries. QS3 is accepted, the lamp refused, and QM3,
    // with an equal count, accepted last and so returned.
    EXPECT_EQ(List.SubstituteSymbol(*Kvn, Replaced, QStringLiteral("-Q1"), Cache, Refused),
              File("IEC_QM3.SYM"));
    EXPECT_EQ(Refused, QStringList{File("IEC_LAMP.SYM")})
        << "a smaller substitute stays refused after another was accepted for the same file";
    // The cache and the refused list are carried over from the first call on purpose.
    EXPECT_EQ(List.SubstituteSymbol(*Kvn, Replaced, QStringLiteral("-Q2"), Cache, Refused),
              File("IEC_QM3.SYM"));
    EXPECT_EQ(Refused.size(), 1) << "named once";
    // An empty result means that no entry has the letter code.
    EXPECT_TRUE(
        List.SubstituteSymbol(*Kvn, Replaced, QStringLiteral("-K1"), Cache, Refused).isEmpty());
}

// The third entry names a file that can be placed, so only its flag removes it, and it is not
// reported. The missing file is dropped too, but its name goes to the callback.
TEST_F(PlanSubstInProgram, SwitchedOffAndUnplaceableEntriesLeaveTheList)
{
    TSymbolSubstList List;
    List.Items = {Entry("IEC_NO.SYM", "-K"), Entry("MISSING.SYM", "-K"), Entry("IEC_NO.SYM", "-S")};
    List.Items[2].Disabled = true;
    QStringList Unplaceable;
    List.CountConnections(*Kvn, [&](const String& F) { Unplaceable << F; });
    ASSERT_EQ(List.Items.size(), 1u);
    EXPECT_EQ(Unplaceable, QStringList{File("MISSING.SYM")});
}

} // namespace
