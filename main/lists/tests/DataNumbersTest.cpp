/*
 * Checks that the option byte and aspects of a data number survive the trip into a set of controls
 * and back. SetupDataNoOptions() turns number, byte, aspects and program type into a state value,
 * and ReadDataNoOptions() turns that state into a byte and an aspects object again. A
 * parameterised table covers the plain trip, while later tests change the state in between, as a
 * click would, or look at captions and box order. Further tests cover the pick lists and
 * categories; the lists follow the global program type, which therefore has to be set before a
 * list is filled.
 */
#include "lists/DataNumbers.h"

#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "lists/DataLink.h"
#include "main/model/tests/ModelTestSettings.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Aspects() passes these bits unchanged to SetIncludedAspects(), while AspectMask() rebuilds them
// from GetIsWithAspect(), so the values must agree with the bits SetIncludedAspects() takes.
constexpr Byte F = 1, L = 2, P = 4; // aspect masks

// Gives 0 for a null pointer and for options of another type as well as for an empty set of
// aspects, so a caller that cares about the difference has to test the pointer itself.
Byte AspectMask(const TDfOptions* AOptions)
{
    const auto* N = dynamic_cast<const TDfCompNameOptions*>(AOptions);
    if (!N)
        return 0;
    return Byte((N->GetIsWithAspect(asFunction) ? F : 0) |
                (N->GetIsWithAspect(asLocation) ? L : 0) | (N->GetIsWithAspect(asProduct) ? P : 0));
}

std::unique_ptr<TDfCompNameOptions> Aspects(Integer ADataNo, Byte AMask)
{
    auto O = std::make_unique<TDfCompNameOptions>(ADataNo);
    O->SetIncludedAspects(Integer(AMask));
    return O;
}

// One number shown from a byte and aspects, then read back at once.
struct TRoundTrip {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // just letters, digits or underscores.
    const char* Name;
    Integer DataNo;
    int ProgramType;
    Byte Options;
    Byte AspectsIn;
    // Differs from Options where the controls of the row cannot hold the input: 310 shown with 1 |
    // 4 comes back as 1, 63 shown with 0 comes back as 1, and 53 shown with 0 comes back as 8.
    Byte ExpectOptions;
    // Can be less or more than AspectsIn: 61 outside program type 2 drops F | P to 0, while 114
    // shown with 1 | 2 | 4 and no aspects comes back with all three.
    Byte ExpectAspects;
    // Last and defaulted, so that table rows can leave it out; 84 shows why it matters, as its
    // byte 2 comes back as 2 when placing and as 0 when not.
    bool Placing = false;
};

class DataNoRoundTrip : public testing::TestWithParam<TRoundTrip> {};

TEST_P(DataNoRoundTrip, SetUpThenReadBack)
{
    const TRoundTrip& C = GetParam();
    const TDataNoOptionContext Context{C.ProgramType, C.Placing, false};
    const auto In = Aspects(C.DataNo, C.AspectsIn);
    const TDataNoOptionState S = SetupDataNoOptions(Context, C.DataNo, C.Options, In.get());
    // The state is read exactly as it was set up, so a difference comes from the pair of functions
    // and not from a changed control.
    const TDataNoOptions Out = ReadDataNoOptions(Context, S);
    EXPECT_EQ(int(Out.Options), int(C.ExpectOptions)) << C.Name;
    EXPECT_EQ(int(AspectMask(Out.OptionsEx.get())), int(C.ExpectAspects)) << C.Name;
    // Needed although the aspects were compared above: a missing object also counts as mask 0
    // there, and the next line dereferences it.
    ASSERT_TRUE(Out.OptionsEx);
    EXPECT_EQ(Out.OptionsEx->DataNo(), C.DataNo) << C.Name;
}

// A case for every row of the options table, with the byte and aspects it shows and gives.
const TRoundTrip RoundTrips[] = {
    {"NoRow1", 1, 2, 0xFF, F | L | P, 0, 0},
    {"NoRow21", 21, 2, 3, 0, 0, 0},
    {"NoRow65", 65, 2, 1, 0, 0, 0},
    {"ProjectFile12", 12, 0, 1 | 2, 0, 1 | 2, 0},
    {"ProjectFile12Cleared4", 12, 0, 4, 0, 4, 0},
    {"Times13", 13, 0, 2, 0, 2, 0},
    {"TimesFirstHolds310", 310, 0, 1 | 4, 0, 1, 0},
    {"Range14Product", 14, 2, 4 | 8, P, 4 | 8, P},
    {"Range14Function", 14, 2, 1, F, 1, F},
    {"Link18", 18, 2, 0, 0, 0, 0},
    {"PageData20", 20, 0, 8, 0, 8, 0},
    {"UsedPages28Type2", 28, 2, 8 | 2, F, 8 | 2, F},
    {"UsedPages28Cleared1", 28, 2, 1, 0, 1, 0},
    {"UsedPages29Type0", 29, 0, 8, 0, 8, 0},
    {"NextUsed30Chapter", 30, 0, 8, 0, 8, 0},
    {"NextUsed31Type2", 31, 2, 8 | 1 | 4, L | P, 8 | 1 | 4, L | P},
    {"Chapter53AlwaysWith8", 53, 0, 0, 0, 8, 0},
    {"Chapter54Type2", 54, 2, 1, P, 8 | 1, P},
    {"Chapter54Type2Default", 54, 2, 0, 0, 8, 0},
    {"RefID35Location", 35, 2, 1 | 4, L, 1 | 4, L},
    {"RefID214Product", 214, 2, 0, P, 0, P},
    {"Picture36", 36, 0, 1, 0, 1, 0},
    {"FirstLast39", 39, 0, 4, 0, 4, 0},
    {"LineNo49", 49, 0, 1, 0, 1, 0},
    {"Name61Type2", 61, 2, 1 | 2, F | P, 1 | 2, F | P},
    {"Name61Type0", 61, 0, 1 | 2, F | P, 1, 0},
    {"PageQuantities77", 77, 2, 4, L, 4, L},
    {"Article63FromZero", 63, 0, 0, 0, 1, 0},
    {"Article63From2", 63, 0, 2, 0, 2, 0},
    {"Quantity69Item0Box", 69, 0, 4, 0, 4, 0},
    {"Quantity89Item2Box", 89, 0, 2 | 4, 0, 2 | 4, 0},
    {"Quantity179Item0NoBox", 179, 0, 4, 0, 0, 0},
    {"Quantity179Item1Box", 179, 0, 1 | 4, 0, 1 | 4, 0},
    {"Discount73", 73, 0, 1, 0, 1, 0},
    {"CurrentPath79Type0", 79, 0, 0, 0, 2, 0},
    {"CurrentPath79Type2Default", 79, 2, 0, 0, 2 | 4, 0},
    {"CurrentPath79Type2", 79, 2, 1 | 128 | 8, F | L | P, 1 | 128 | 8, F | L | P},
    {"CurrentPath109FromAspect", 109, 2, 2, F, 2 | 128, F},
    {"CurrentPath159NoDefault", 159, 2, 0, 0, 0, 0},
    {"CurrentPath159Type0", 159, 0, 0, 0, 2, 0},
    {"CurrentPath119Type0Default", 119, 0, 1, 0, 1 | 2 | 4, 0},
    {"CurrentPath260", 260, 0, 4, 0, 4, 0},
    {"MecPos80", 80, 0, 1, 0, 1, 0},
    {"Wires83", 83, 2, 4, 0, 4, 0},
    {"BarCode84Placing", 84, 0, 2, 0, 2, 0, true},
    {"BarCode84PlacingBoth", 84, 0, 6, 0, 6, 0, true},
    {"BarCode84NotPlacing", 84, 0, 2, 0, 0, 0},
    {"MecPage87", 87, 2, 128 | 8, F | L | P, 128 | 8, F | L | P},
    {"Name100", 100, 2, 8 | 128 | 4, L | P, 8 | 128 | 4, L | P},
    {"Name330", 330, 2, 2, F, 2, F},
    {"Pin105LastOverrides", 105, 0, 1 | 4, 0, 4, 0},
    {"Line135", 135, 0, 1, 0, 1, 0},
    {"Name110", 110, 2, 1 | 128 | 2, F, 1 | 128 | 2, F},
    {"Name160", 160, 2, 8 | 4, L | P, 8 | 4, L | P},
    {"Name251Override", 251, 2, 1 | 64, 0, 64, 0},
    {"Name250", 250, 2, 2 | 4, F | L, 2 | 4, F | L},
    {"DB276", 276, 0, 2, 0, 2, 0},
    {"Side111", 111, 0, 1, 0, 1, 0},
    {"Side259", 259, 0, 1, 0, 1, 0},
    {"Designation114Both", 114, 2, 1 | 2 | 4, 0, 1 | 2 | 4, F | L | P},
    {"Designation164Location", 164, 2, 4, L, 4, L},
    {"Designation267Product", 267, 2, 0, P, 0, P},
    {"Signal120", 120, 2, 1 | 2, F, 1 | 2, F},
    {"Jumper132", 132, 0, 2, 0, 2, 0},
    {"Signal170", 170, 2, 4, L | P, 4, L | P},
    {"LineType224", 224, 0, 2, 0, 2, 0},
    {"DB228", 228, 0, 1, 0, 1, 0},
    {"SymbolDB277Override", 277, 0, 1 | 4, 0, 4, 0},
    {"SymbolData300", 300, 3, 2, 0, 2, 0},
};

// Each row runs as a test of its own under its Name, for example
// Rows/DataNoRoundTrip.SetUpThenReadBack/Link18, so one row can be run or fail alone.
INSTANTIATE_TEST_SUITE_P(Rows, DataNoRoundTrip, testing::ValuesIn(RoundTrips),
                         [](const testing::TestParamInfo<TRoundTrip>& I) {
                             return std::string(I.param.Name);
                         });

// Sets the program type in the context alone and leaves the other members at their defaults; the
// global set by SetProgramType() is not touched.
TDataNoOptionContext Ctx(int AType)
{
    TDataNoOptionContext C;
    C.ProgramType = AType;
    return C;
}

// The aspects object is destroyed on return while the state lives on in the caller, so the state
// must not refer back to it.
TDataNoOptionState Shown(Integer ADataNo, int AType, Byte AOptions = 0, Byte AAspects = 0)
{
    const auto In = Aspects(ADataNo, AAspects);
    return SetupDataNoOptions(Ctx(AType), ADataNo, AOptions, In.get());
}

TEST(DataNumbers, ChoosingItemsGivesTheirMasksAndAspects)
{
    // 14 with the third item of the second group: the product aspect and no mask.
    TDataNoOptionState S = Shown(14, 2);
    // The number was shown with byte 0 and no aspects, so the P read back can come from this item
    // alone.
    S.Group2.ItemIndex = 3;
    TDataNoOptions O = ReadDataNoOptions(Ctx(2), S);
    EXPECT_EQ(int(O.Options), 0);
    EXPECT_EQ(AspectMask(O.OptionsEx.get()), P);
    // 114 and its row with item 0: masks 2 and 4 and all three aspects.
    for (Integer N : {114, 121, 126, 139, 140, 164, 178, 255, 267}) {
        // Byte 2 with F selects item 1, which the assertion confirms, so that the move to item 0
        // is a real change. The result then goes from 2 and F to 2 | 4 and F | L | P.
        S = Shown(N, 2, 2, F);
        ASSERT_EQ(S.Group2.ItemIndex, 1) << N;
        S.Group2.ItemIndex = 0;
        O = ReadDataNoOptions(Ctx(2), S);
        EXPECT_EQ(int(O.Options), 2 | 4) << N;
        EXPECT_EQ(AspectMask(O.OptionsEx.get()), F | L | P) << N;
    }
    // 63 reads 1 or 2 whatever the controls hold.
    S = Shown(63, 0, 0xFF);
    // Item 0 must give 1 and item 1 must give 2, although the state was set up from a byte with
    // all bits set.
    for (int Item : {0, 1}) {
        S.Group1.ItemIndex = Item;
        EXPECT_EQ(int(ReadDataNoOptions(Ctx(0), S).Options), Item + 1);
    }
    // 53 and 54 keep 8 with every box cleared or checked.
    for (Integer N : {53, 54}) {
        S = Shown(N, 2);
        // Inverts the boxes whether visible or not, so a box that stood for 8 would now say the
        // opposite. Other bits may change with them, which is why the check below masks out 8.
        for (TOptionCheckState& C : S.Checks)
            C.Checked = !C.Checked;
        EXPECT_TRUE(ReadDataNoOptions(Ctx(2), S).Options & 8) << N;
    }
    // Controls of other rows are not read.
    S = Shown(1, 2);
    // Data number 1 has no options. The box is made visible as well as checked, so the 0 read back
    // cannot be put down to the box being hidden.
    S.Group1.ItemIndex = 1;
    S.Checks[0].Visible = S.Checks[0].Checked = true;
    EXPECT_EQ(int(ReadDataNoOptions(Ctx(2), S).Options), 0);
}

TEST(DataNumbers, CurrentPathsDefaultToBothPathBoxes)
{
    for (Integer N : {79, 109, 119, 131, 159, 169, 209, 219, 260}) {
        const TDataNoOptionState S = Shown(N, 2);
        // 159 is the exception in the list: shown with byte 0 it checks neither box and reads 0,
        // while the others check both and read 2 | 4.
        const bool Default = N != 159;
        EXPECT_EQ(S.Checks[1].Checked, Default) << N; // 1527
        EXPECT_EQ(S.Checks[2].Checked, Default) << N; // 1526
        EXPECT_FALSE(S.Checks[0].Checked) << N;
        EXPECT_EQ(int(ReadDataNoOptions(Ctx(2), S).Options), Default ? 2 | 4 : 0) << N;
    }
    // Outside program type 2 the type-2 rows show nothing.
    const TDataNoOptionState S = Shown(209, 1);
    for (const TOptionCheckState& C : S.Checks)
        EXPECT_FALSE(C.Visible);
    EXPECT_TRUE(S.Group1.Items.isEmpty());
}

TEST(DataNumbers, BoxesStackInTheRowsOrder)
{
    // Number: the boxes visible from the top (box numbers), program type 2.
    const std::vector<std::pair<Integer, std::vector<int>>> Orders = {
        {12, {1, 3, 2}},        {28, {2, 3, 4, 1}}, {30, {2, 3, 4, 1, 5}},
        {61, {1, 2, 3, 5}},     {87, {4, 1, 3}},    {100, {5, 1, 2, 3, 4}},
        {110, {4, 1, 2, 3, 5}}, {250, {3, 2, 5}},   {79, {2, 3, 4, 1, 5}},
    };
    for (const auto& [N, Order] : Orders) {
        const TDataNoOptionState S = Shown(N, 2);
        std::vector<int> Visible;
        // Box numbers count from 1 and Checks from 0, so box 3 is Checks[2].
        for (int Box = 1; Box <= 5; ++Box)
            if (S.Checks[size_t(Box - 1)].Visible)
                Visible.push_back(Box);
        // Stops here when the counts differ, since the slots below are compared on the
        // understanding that the row shows as many boxes as Order names.
        ASSERT_EQ(Visible.size(), Order.size()) << N;
        for (size_t Slot = 0; Slot < Order.size(); ++Slot) {
            // Slots count from 0 at the top. For 12 with the order 1, 3, 2, Checks[0] has slot 0,
            // Checks[2] slot 1 and Checks[1] slot 2.
            const TOptionCheckState& C = S.Checks[size_t(Order[Slot] - 1)];
            EXPECT_EQ(C.Place, TOptionCheckPlace::Stacked) << N;
            EXPECT_EQ(C.Slot, int(Slot)) << N << " box " << Order[Slot];
        }
    }
    // Some rows put their second box outside the stack, so Place has to be looked at before Slot
    // means anything.
    EXPECT_EQ(Shown(14, 2).Checks[1].Place, TOptionCheckPlace::Fixed73);
    EXPECT_EQ(Shown(69, 2).Checks[1].Place, TOptionCheckPlace::BelowGroup2);
}

TEST(DataNumbers, QuantityBoxFollowsTheItem)
{
    const modeltest::TEnglishTexts Texts;
    // Number, item: box visible, caption.
    SetProgramType(0);
    const String Qty = DataNoLabel(GetLanguageText(948));
    for (Integer N : {69, 89, 179}) {
        TDataNoOptionState S = Shown(N, 0);
        // UpdateQuantityOption() is given just the state, so the number it works for has to travel
        // in it.
        EXPECT_EQ(S.Group2Tag, N);
        EXPECT_EQ(S.Checks[1].Visible, N != 179) << N;
        if (N != 179) {
            EXPECT_EQ(S.Checks[1].Caption, DataNoLabel(GetLanguageText(2848)));
        }
        // Changing the item does not touch the box by itself; UpdateQuantityOption() has to follow
        // each change to bring visibility and caption up to date.
        S.Group2.ItemIndex = 1;
        UpdateQuantityOption(S);
        EXPECT_TRUE(S.Checks[1].Visible);
        EXPECT_EQ(S.Checks[1].Caption, Qty + QStringLiteral(": 1 (3)"));
        S.Group2.ItemIndex = 2;
        UpdateQuantityOption(S);
        EXPECT_EQ(S.Checks[1].Caption, Qty + QStringLiteral(": 0,6 (3)"));
        S.Group2.ItemIndex = 0;
        // The box stays checked in the state after the update. For 179 item 0 hides it and the
        // byte is 0, while for 69 and 89 it remains visible and gives 4.
        S.Checks[1].Checked = true;
        UpdateQuantityOption(S);
        // The hidden box's 4 is not read.
        EXPECT_EQ(int(ReadDataNoOptions(Ctx(0), S).Options), N == 179 ? 0 : 4) << N;
    }
}

TEST(DataNumbers, CaptionsShowThePartBeforeTheBar)
{
    const modeltest::TEnglishTexts Texts;
    EXPECT_EQ(DataNoLabel(QStringLiteral("Keep|the hint")), QStringLiteral("Keep"));
    // The text is split at the first bar, so later bars belong to the hint.
    EXPECT_EQ(DataNoHint(QStringLiteral("Keep|the hint|more")), QStringLiteral("the hint|more"));
    EXPECT_EQ(DataNoLabel(QStringLiteral("Whole")), QStringLiteral("Whole"));
    EXPECT_EQ(DataNoHint(QStringLiteral("Whole")), String());
    // 1807 carries a hint in the English table; the box shows only its label.
    const String Text = GetLanguageText(1807);
    // Guards the check below: if this text lost its bar, label and whole text would be equal and
    // the test would prove nothing.
    ASSERT_TRUE(Text.contains(u'|'));
    const TDataNoOptionState S = Shown(36, 0);
    EXPECT_EQ(S.Checks[0].Caption, Text.section(u'|', 0, 0));
    // A caption without a bar is whole.
    ASSERT_FALSE(GetLanguageText(990).contains(u'|'));
    EXPECT_EQ(Shown(12, 0).Checks[0].Caption, GetLanguageText(990));
}

// Option bit 1 makes the terminal getters read the internal side (the connected component of
// 110, the inner jumper link of 132), so the item that gives it is captioned the inner side.
TEST(DataNumbers, TheTerminalSideItemsNameTheSideTheyGive)
{
    const modeltest::TEnglishTexts Texts;
    const String inner = QStringLiteral("Inner side");
    const String outer = QStringLiteral("Outer side");
    for (const Integer dataNo : {110, 115, 120, 122}) {
        // Byte 0 must select the outer side at index 0, and byte 1 the inner side at index 1.
        const TDataNoOptionState external = Shown(dataNo, 2, 0);
        ASSERT_EQ(external.Group1.Items, QStringList({outer, inner})) << dataNo;
        EXPECT_EQ(external.Group1.ItemIndex, 0) << dataNo;
        EXPECT_EQ(Shown(dataNo, 2, 1).Group1.ItemIndex, 1) << dataNo;
    }
    const TDataNoOptionState jumper = Shown(132, 2, 1);
    ASSERT_GE(jumper.Group1.Items.size(), 3);
    // Looks up the caption through the selected index instead of a fixed position, because the
    // list of 132 has at least three items and need not share the order of the two-item lists.
    EXPECT_EQ(jumper.Group1.Items[jumper.Group1.ItemIndex], inner);
    const TDataNoOptionState outerJumper = Shown(132, 2, 2);
    EXPECT_EQ(outerJumper.Group1.Items[outerJumper.Group1.ItemIndex], outer);
}

TEST(DataNumbers, PickListsFollowTheProgramType)
{
    // The program type is global, so it is put back before the first assertion; an ASSERT that
    // leaves the test early then cannot pass type 4 on to later tests.
    const int Old = ProgramType();
    // The list functions append to the given items under the program type in force at the call,
    // hence a fresh list each time and SetProgramType() before each pair of calls.
    const auto Numbers = [](void (*AAdd)(TDataNoItems&)) {
        TDataNoItems Items;
        AAdd(Items);
        std::vector<Integer> N;
        for (const TDataNoItem& I : Items)
            N.push_back(I.DataNo);
        return N;
    };
    SetProgramType(2);
    const std::vector<Integer> Index2 = Numbers(AddIndexDataFieldCodes);
    const std::vector<Integer> Part2 = Numbers(AddPartListDataFieldCodes);
    SetProgramType(4);
    const std::vector<Integer> Part4 = Numbers(AddPartListDataFieldCodes);
    const std::vector<Integer> Index4 = Numbers(AddIndexDataFieldCodes);
    SetProgramType(Old);
    const auto Has = [](const std::vector<Integer>& V, Integer N) {
        return std::find(V.begin(), V.end(), N) != V.end();
    };
    EXPECT_TRUE(Has(Index2, 47));
    EXPECT_FALSE(Has(Index4, 47));
    EXPECT_TRUE(Has(Part2, 83) && Has(Part2, 80) && Has(Part2, 87));
    EXPECT_FALSE(Has(Part4, 83) || Has(Part4, 80) || Has(Part4, 87));
    // Pick order is the table's, not the numbers'.
    ASSERT_GE(Part2.size(), 5u);
    EXPECT_EQ(Part2[4], 88);
}

TEST(DataNumbers, EveryListedNumberIsEvaluatedAndCaptioned)
{
    const modeltest::TEnglishTexts Texts;
    SetProgramType(2);
    // Shared by all ten lists, so a number listed in two of them fails just like one repeated
    // within a list.
    std::set<Integer> Seen;
    for (void (*Add)(TDataNoItems&) :
         {AddSystemDataFieldCodes, AddProjectDataFieldCodes, AddPageDataFieldCodes,
          AddIndexDataFieldCodes, AddPartListDataFieldCodes, AddTermListDataFieldCodes,
          AddCableListDataFieldCodes, AddPLCListDataFieldCodes, AddNetListDataFieldCodes,
          AddConnsListDataFieldCodes}) {
        TDataNoItems Items;
        Add(Items);
        for (const TDataNoItem& I : Items) {
            EXPECT_TRUE(Seen.insert(I.DataNo).second) << "listed twice: " << I.DataNo;
            EXPECT_FALSE(DataNoLabel(I.Text).trimmed().isEmpty()) << "no caption: " << I.DataNo;
            EXPECT_NE(DataNoCategory(I.DataNo), TDataNoCategory::None) << I.DataNo;
            // The entry may be null, so the check tests it before Getter; either one missing means
            // that a number could be picked but not evaluated.
            const TDataCodeEntry* E = DataCodeEntry(I.DataNo);
            EXPECT_TRUE(E && E->Getter) << "not evaluated: " << I.DataNo;
        }
    }
    SetProgramType(0);
    EXPECT_EQ(Seen.count(33) + Seen.count(34), 0u);
    for (Word No : DataNoOptionTextNumbers())
        EXPECT_FALSE(GetLanguageText(No).isEmpty()) << "option text missing: " << No;
}

TEST(DataNumbers, CategoriesByRange)
{
    // Categories are not one unbroken range each: 19 and 381 are both Project with others in
    // between. The pairs 277 and 278 and 401 and 410 include numbers just past or beyond a
    // category, which must give None.
    const std::vector<std::pair<Integer, TDataNoCategory>> Cases = {
        {0, TDataNoCategory::None},     {1, TDataNoCategory::System},
        {19, TDataNoCategory::Project}, {381, TDataNoCategory::Project},
        {311, TDataNoCategory::Page},   {59, TDataNoCategory::Index},
        {99, TDataNoCategory::Part},    {149, TDataNoCategory::Term},
        {181, TDataNoCategory::Cable},  {249, TDataNoCategory::PLC},
        {277, TDataNoCategory::Net},    {278, TDataNoCategory::None},
        {301, TDataNoCategory::Symbol}, {341, TDataNoCategory::Conns},
        {401, TDataNoCategory::Line},   {410, TDataNoCategory::None},
    };
    for (const auto& [N, C] : Cases)
        EXPECT_EQ(DataNoCategory(N), C) << N;
    EXPECT_TRUE(IsNamedDataNo(141) && IsNamedDataNo(301) && !IsNamedDataNo(61));
}

} // namespace
