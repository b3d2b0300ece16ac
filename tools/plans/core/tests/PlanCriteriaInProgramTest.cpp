// Criteria, included and ignored names over symbols of the real program in process.

#include "tools/plans/core/PlanCriteria.h"
#include "tools/plans/core/PlanRoutines.h"

#include "PlanProgramFixture.h"

#include "platform/rtl/Classes.h"

namespace {

using namespace plan;

// Filters four coils placed in a running program by criteria and by lists of names. SetUp places
// K1, K12, K9 and X1 and stores their handles in that order, so an index into Handles stands for
// the same symbol in each test. Filtered runs FilterSymbolHandles on a copy of that list.
struct PlanCriteriaInProgram : plantest::PlanProgramFixture {
    std::vector<int32_t> Handles;

    void SetUp() override
    {
        // Comes first, as the placing below needs the program it sets up.
        PlanProgramFixture::SetUp();
        // K1 and X1 have a pin labelled X.
        const char* Names[] = {"K1", "K12", "K9", "X1"};
        for (int K = 0; K < 4; ++K) {
            const int32_t H = Place("IEC_COIL.SYM", 20000 + 20000 * K, 60000);
            Kvn->SetSymbolText(-1, H, QString::fromLatin1(Names[K]), String(), String(), String());
            const String Label = K == 0 || K == 3 ? QStringLiteral("X") : QStringLiteral("Y");
            Kvn->SetSymbolConnectionText(-1, H, 0, QStringLiteral("A1"), String(), Label, String());
            Handles.push_back(H);
        }
    }
    std::vector<int32_t> Filtered(const TCriterias& ACriterias, bool AOr,
                                  const TStrings* AIgnored = nullptr,
                                  const TStrings* AIncluded = nullptr, bool AZero = false)
    {
        // The filter changes the list it is given, so Handles itself stays whole for the next
        // call.
        std::vector<int32_t> L = Handles;
        FilterSymbolHandles(*Kvn, Host->SourceDoc(), L, {ACriterias, AOr}, AIgnored, AIncluded,
                            AZero);
        return L;
    }
};

TEST_F(PlanCriteriaInProgram, NameAndPinLabelJoinedWithAndOrOr)
{
    const TCriterias Both{{cf_name, opEqual, QStringLiteral("k*"), false},
                          {cfc_label, opEqual, QStringLiteral("X"), false}};
    const auto& H = Handles;
    EXPECT_EQ(Filtered(Both, false), (std::vector<int32_t>{H[0]}));
    // With "or" each criterion adds a full pass of four entries, zeros included: the name gives
    // K1, K12, K9, 0 and the label K1, 0, 0, X1. K1 meets both and so appears twice.
    EXPECT_EQ(Filtered(Both, true), (std::vector<int32_t>{H[0], H[1], H[2], 0, H[0], 0, 0, H[3]}));
    // Numbers in names compare by value: K12 comes after K10 but K9 does not, and X1 follows by
    // its letter.
    EXPECT_EQ(Filtered({{cf_name, opGreaterThan, QStringLiteral("K10"), false}}, false),
              (std::vector<int32_t>{H[1], H[3]}));
    EXPECT_EQ(Filtered({}, false), H) << "no criteria keep everything";

    std::vector<int32_t> Zeroed = H;
    TMatchCriterias(Both, false).FilterSymbols(*Kvn, Zeroed, true);
    EXPECT_EQ(Zeroed, (std::vector<int32_t>{H[0], 0, 0, 0})) << "the length is kept";
}

TEST_F(PlanCriteriaInProgram, AnIgnoredNameBeatsAnIncludedOne)
{
    // K1 and K12 are included, K12 is also ignored, so K1 alone remains. The included names are in
    // lower case to show that case does not matter.
    TStringList Included, Ignored;
    for (int K : {0, 1})
        Included.Add(GetSymbolFullName(Host->SourceDoc(), Handles[size_t(K)]).toLower());
    Ignored.Add(GetSymbolFullName(Host->SourceDoc(), Handles[1]));
    // An empty name would make the list checks below meaningless, so the test stops here.
    ASSERT_FALSE(Included.Strings(0).isEmpty());
    EXPECT_EQ(Filtered({}, false, &Ignored, &Included), (std::vector<int32_t>{Handles[0]}));
    // A null included list sets no limit. With AZero the ignored K12 leaves a 0 in its place, so
    // positions still match Handles.
    EXPECT_EQ(Filtered({}, false, &Ignored, nullptr, true),
              (std::vector<int32_t>{Handles[0], 0, Handles[2], Handles[3]}));
}

} // namespace
