/*
 * Builds the pick lists of data numbers with their language texts, and translates the options of a
 * data number between stored form (an option byte plus an optional TDfOptions object) and the
 * state of two choice groups and five check boxes. Both directions run off one static table made
 * by BuildRows and looked up through RowOf: SetupDataNoOptions goes from byte to controls,
 * ReadDataNoOptions from controls to byte, so an edit to a row changes both. The lists follow the
 * global ProgramType(), while the option functions take the program type from the context passed
 * in.
 */
#include "lists/DataNumbers.h"

#include "foundation/BitFlags.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <initializer_list>
#include <set>

namespace {

// ---------------------------------------------------------------- fixed numbers

enum TFixedFlag : Byte {
    ff_None = 0,
    ff_NoColons = 1,
    ff_Type2Only = 2,
    ff_NotType4 = 4,
    ff_WithOne = 8,    // text formatted with 1
    ff_WithTwo = 16,   // text formatted with 2
    ff_Type2Text = 32, // text in program type 2, the next text otherwise
};

// One list entry: the number handed out as data, the language text it is shown with, and
// TFixedFlag bits that alter the text or drop the entry for some program types.
struct TFixedNo {
    Integer DataNo;
    Word Text;
    Byte Flags = ff_None;
};

String FixedText(const TFixedNo& F)
{
    const int Type = ProgramType();
    // This choice returns at once, so the other text flags have no effect beside it. For {79,
    // 1214, ff_Type2Text} program type 2 gets text 1214 and the other types get 1215, which means
    // the two texts must stay neighbours.
    if (F.Flags & ff_Type2Text)
        return GetLanguageText(Type == 2 ? F.Text : Word(F.Text + 1));
    String S = GetLanguageText(F.Text);
    if (F.Flags & ff_NoColons)
        S = RemoveChar(S, u':');
    if (F.Flags & ff_WithOne)
        S = Format(S, {1});
    if (F.Flags & ff_WithTwo)
        S = Format(S, {2});
    return S;
}

// Appends to AList without clearing it and keeps the order of the braces, which is the order of
// the list and often not numeric. Entries barred for the current program type are skipped before
// their text is fetched.
void AddFixed(TDataNoItems& AList, std::initializer_list<TFixedNo> ANumbers)
{
    const int Type = ProgramType();
    for (const TFixedNo& F : ANumbers) {
        if ((F.Flags & ff_Type2Only) && Type != 2)
            continue;
        if ((F.Flags & ff_NotType4) && Type == 4)
            continue;
        AList.push_back({FixedText(F), F.DataNo});
    }
}

constexpr Integer NetNumbersFirst = 250;
constexpr Integer NetNumbersLast = 277;

// ---------------------------------------------------------------- option rows

constexpr Byte asF = 1, asL = 2, asP = 4; // aspect masks

// A caption of option controls: text A (before "|"), then optionally Join + text B, then Suffix.
struct TCaption {
    Word A = 0;
    Word B = 0;
    const char* Join = nullptr;
    const char* Suffix = nullptr;
};

String CaptionText(const TCaption& C)
{
    String S = DataNoLabel(GetLanguageText(C.A));
    // Join decides whether B is used; a B without Join is not shown. {985, 986, "/"} becomes the
    // label of 985, a slash and the label of 986.
    if (C.Join)
        S += QLatin1String(C.Join) + DataNoLabel(GetLanguageText(C.B));
    if (C.Suffix)
        S += QLatin1String(C.Suffix);
    return S;
}

// What an item or a box gives: option bits and aspects.
struct TGives {
    // Mask holds bits of the option byte, Aspects the as* bits kept in the extended options
    // object. When both are set, GivesShown looks at the mask alone, but Apply writes both.
    Byte Mask = 0;
    Byte Aspects = 0;
};

// Item positions tie the vectors together: Gives[I] belongs to Items[I], and Shown holds indexes
// into Gives. SetupGroup uses those indexes unchecked, so each must be below Gives.size().
struct TGroupRow {
    std::vector<TCaption> Items;
    std::vector<TGives> Gives; // per item; missing items give nothing
    // Items tested when shown, in order; Override: the last that holds wins, else the first.
    std::vector<int> Shown;
    bool Override = false;
    Word Caption = 0;
};

enum class TBoxShow {
    Default,
    MaskOrAspect
};

// WhenCleared turns the meaning round: the box is checked while its bits are absent, and
// unchecking it writes them. Default tests the mask first, MaskOrAspect accepts either the mask or
// the aspects.
struct TBoxRow {
    int Box; // 1..5
    TCaption Caption;
    TGives Gives;
    bool WhenCleared = false;
    bool Type2Only = false;
    Word Hint = 0;
    TBoxShow Show = TBoxShow::Default;
};

enum class TRowKind {
    Plain,
    Range14,
    Quantity,
    BarCode,
    CurrentPath
};

struct TOptionRow {
    std::vector<Integer> Numbers;
    TGroupRow Group1;
    TGroupRow Group2;
    std::vector<TBoxRow> Boxes;
    std::vector<int> Order; // box numbers from the top
    TRowKind Kind = TRowKind::Plain;
    // No controls outside program type 2; reading then gives this byte.
    bool Type2Only = false;
    Byte OtherTypeByte = 0;
};

TGroupRow TwoItems(Word A, Word B, Byte Mask)
{
    // Item 0 gives nothing and is the fallback when the bit of item 1 is not set, so only item 1
    // has to be tested.
    return {{{A}, {B}}, {{}, {Mask}}, {1}};
}

// Item 1 gives 1: the inner/outer (987, 988) or from/to (2065, 2066) choice.
TGroupRow SideGroup(bool ATerminal)
{
    return ATerminal ? TwoItems(987, 988, 1) : TwoItems(2065, 2066, 1);
}

TGroupRow ThreeMasks(std::vector<TCaption> AItems, Byte M1, Byte M2, Byte M3, bool AOverride)
{
    TGroupRow G{std::move(AItems), {{}, {M1}, {M2}, {M3}}, {1, 2, 3}, AOverride};
    // The masks are cut to the number of items, so with three items M3 is dropped and callers pass
    // 0 for it. For 39 and 50 this leaves item 1 giving 2, item 2 giving 4, and Shown as {1, 2}.
    // The sizes come from G.Items because AItems has been moved from by now.
    G.Gives.resize(G.Items.size());
    G.Shown.resize(std::min<size_t>(G.Shown.size(), G.Items.size() - 1));
    return G;
}

TBoxRow FunctionBox(int ABox, Byte AMask = 2, bool AType2 = false)
{
    return {ABox, {751}, {AMask, asF}, false, AType2};
}
TBoxRow LocationBox(int ABox, Byte AMask = 4, bool AType2 = false)
{
    return {ABox, {752}, {AMask, asL}, false, AType2};
}
TBoxRow ProductBox(int ABox, bool AType2 = false)
{
    // The product box has no bit in the option byte, so its state lives only in the extended
    // options and is lost when those are not a TDfCompNameOptions.
    return {ABox, {4533}, {0, asP}, false, AType2};
}

// Function, location and product boxes as 2, 3 and 5 (boxes from top 2, 3, 5).
std::vector<TBoxRow> AspectBoxes(bool AType2 = false)
{
    return {FunctionBox(2, 2, AType2), LocationBox(3, 4, AType2), ProductBox(5, AType2)};
}

// The boxes of 53 and 54 (program type 2 only).
std::vector<TBoxRow> ChapterBoxes()
{
    // These boxes also serve 28 to 32, so a change here reaches those rows too. Box 1 is inverted:
    // byte 0 shows it checked, and unchecking it stores bit 1.
    return {{1, {2153}, {1, 0}, true, true},
            FunctionBox(2, 2, true),
            LocationBox(3, 4, true),
            ProductBox(4, true)};
}

// Designation choice with aspects: item 0 both bits and all aspects.
TGroupRow DesignationAspects()
{
    // Item 0 has to be tested first: a byte holding 6 also holds 2 and 4, and as the first match
    // wins, item 1 would otherwise be picked for it.
    return {{{4682}, {751}, {752}, {4533}},
            {{6, asF | asL | asP}, {2, asF}, {4, asL}, {0, asP}},
            {0, 1, 2, 3}};
}

// Fills the table row by row. A number must stand in one row only, since RowOf keeps the last row
// that names it, and must be below the size of the index there.
std::vector<TOptionRow> BuildRows()
{
    std::vector<TOptionRow> R;
    R.reserve(64); // rows are filled through references while the table grows
    const auto Row = [&R](std::vector<Integer> ANumbers) -> TOptionRow& {
        R.push_back({});
        R.back().Numbers = std::move(ANumbers);
        return R.back();
    };
    const auto Range = [](Integer A, Integer B) {
        std::vector<Integer> V;
        for (Integer N = A; N <= B; ++N)
            V.push_back(N);
        return V;
    };
    const auto Join = [](std::vector<Integer> A, const std::vector<Integer>& B) {
        A.insert(A.end(), B.begin(), B.end());
        return A;
    };

    {
        TOptionRow& O = Row({12, 86});
        // Box 3 is inverted, so byte 0 shows it checked. Byte 5 (1 + 4) shows box 1 checked and
        // box 3 unchecked, and reads back as 5.
        O.Boxes = {{1, {990}, {1, 0}}, {2, {991}, {2, 0}}, {3, {178}, {4, 0}, true}};
        O.Order = {1, 3, 2};
    }
    Row({13, 16, 24, 37, 44, 48, 68, 310}).Group1 =
        ThreeMasks({{945}, {946}, {947}, {3055}}, 1, 2, 4, false);
    {
        TOptionRow& O = Row({14});
        // This kind places box 2 itself, which is why the row has no Order.
        O.Kind = TRowKind::Range14;
        O.Group1 = {{{519}, {520}}, {{}, {4}}, {1}};
        O.Group2 = {{{1395}, {751}, {752}, {4533}}, {{}, {1, asF}, {2, asL}, {0, asP}}, {1, 2, 3}};
        O.Boxes = {{2, {2612}, {8, 0}}};
    }
    for (Integer N : {18, 38, 51})
        Row({N}).Group1.Caption = 2172;
    Row({20, 22, 23}).Group1 = TwoItems(2615, 2614, 8);
    {
        TOptionRow& O = Row({28, 29, 32});
        O.Group1 = TwoItems(1833, 1834, 8);
        O.Boxes = ChapterBoxes();
        // Order may name a box that the row does not have, here 5; it stays invisible and takes no
        // slot.
        O.Order = {2, 3, 4, 1, 5};
    }
    {
        TOptionRow& O = Row({30, 31});
        O.Boxes = ChapterBoxes();
        O.Boxes.push_back({5, {2909}, {8, 0}, false, false, 2910});
        O.Order = {2, 3, 4, 1, 5};
    }
    {
        TOptionRow& O = Row({53, 54});
        // A single item with nothing to test: index 0 is always set up, so reading it back adds 8
        // whatever the byte held before.
        O.Group1 = {{{1834}}, {{8, 0}}, {}};
        O.Boxes = ChapterBoxes();
        O.Order = {2, 3, 4, 1};
    }
    {
        TOptionRow& O = Row({35, 47, 81, 104, 154, 204, 214, 334});
        O.Group1 = TwoItems(2196, 2197, 1);
        O.Group2 = {{{4682}, {751}, {752}, {4533}}, {{}, {2, asF}, {4, asL}, {0, asP}}, {1, 2, 3}};
    }
    {
        TOptionRow& O = Row({36});
        O.Boxes = {{1, {1807}, {1, 0}}};
        O.Order = {1};
    }
    Row({39, 50}).Group2 = ThreeMasks({{2206}, {2207}, {2208}}, 2, 4, 0, false);
    Row({49, 85, 133, 173, 223, 262, 341}).Group2 = TwoItems(2169, 2170, 1);
    {
        TOptionRow& O = Row({61});
        O.Boxes = {{1, {948}, {1, 0}},
                   FunctionBox(2, 2, true),
                   LocationBox(3, 4, true),
                   ProductBox(5, true)};
        O.Order = {1, 2, 3, 5};
    }
    {
        TOptionRow& O = Row({77});
        O.Boxes = AspectBoxes(true);
        O.Order = {2, 3, 5};
    }
    {
        TOptionRow& O = Row({63});
        // Here item 0 gives a bit as well. Byte 0 therefore shows item 0 and reads back as 1, not
        // 0.
        O.Group1 = {{{2782}, {2783}}, {{1, 0}, {2, 0}}, {1}};
    }
    {
        TOptionRow& O = Row({69, 89, 179});
        O.Kind = TRowKind::Quantity;
        O.Group2 = ThreeMasks(
            {{211, 0, nullptr, ": 3"}, {2648, 0, nullptr, ": 1"}, {2649, 0, nullptr, ": 0,6"}}, 1,
            2, 0, false);
        // The caption given here is replaced by UpdateQuantityOption, which words it after the
        // item chosen in group 2.
        O.Boxes = {{2, {948}, {4, 0}}};
    }
    {
        TOptionRow& O = Row(Range(71, 74));
        O.Boxes = {{1, {1557}, {1, 0}}};
        O.Order = {1};
    }
    // Current paths: the boxes of the Part's current-path rule.
    const auto CurrentPath = [](TOptionRow& O) {
        // Boxes 4 and 1 also count as set when only the aspect is stored. Boxes 1 to 3 take part
        // in a default that SetupDataNoOptions applies when none of them is checked.
        O.Kind = TRowKind::CurrentPath;
        O.Boxes = {{4, {751}, {128, asF}, false, false, 0, TBoxShow::MaskOrAspect},
                   {1, {752}, {8, asL}, false, false, 0, TBoxShow::MaskOrAspect},
                   ProductBox(5),
                   {2, {1527}, {4, 0}},
                   {3, {1526}, {2, 0}}};
        O.Order = {2, 3, 4, 1, 5};
    };
    for (Integer N : {79, 109, 159, 209, 219}) {
        TOptionRow& O = Row({N});
        CurrentPath(O);
        // In other program types no control is shown, and reading returns byte 2 whatever the
        // state holds.
        O.Type2Only = true;
        O.OtherTypeByte = 2;
        if (N == 79)
            O.Group1 = TwoItems(1780, 1781, 1);
    }
    {
        TOptionRow& O = Row({119, 131});
        CurrentPath(O);
        O.Group1 = SideGroup(true);
    }
    {
        TOptionRow& O = Row({169, 260});
        CurrentPath(O);
        O.Group1 = SideGroup(false);
    }
    Row({80}).Group2 = TwoItems(1528, 1529, 1);
    Row({83, 172}).Group2 = ThreeMasks({{2013}, {2014}, {2898}, {4413}}, 1, 2, 4, false);
    {
        TOptionRow& O = Row({84});
        O.Kind = TRowKind::BarCode;
        // Value 6 must be tested before 2 and 4, which it contains. The captions are overwritten
        // during setup, because they depend on the unit.
        O.Group2 = {{{2139}, {2140}, {2141}}, {{6, 0}, {2, 0}, {4, 0}}, {0, 1, 2}};
    }
    {
        TOptionRow& O = Row({87});
        O.Boxes = {FunctionBox(4, 128), LocationBox(1, 8), ProductBox(3)};
        O.Order = {4, 1, 3};
    }
    {
        TOptionRow& O = Row({100, 150, 200, 210, 222, 270, 330});
        O.Boxes = {{1, {989}, {8, 0}},
                   FunctionBox(2),
                   LocationBox(3),
                   ProductBox(4),
                   {5, {2440}, {128, 0}}};
        O.Order = {5, 1, 2, 3, 4};
    }
    {
        // The last match wins here, so a byte with several of these bits shows the highest one: 5
        // (1 + 4) shows item 3 and reads back as 4.
        const TGroupRow PinSides =
            ThreeMasks({{986}, {985}, {985, 986, "/"}, {986, 985, "/"}}, 1, 2, 4, true);
        Row(Range(105, 108)).Group1 = PinSides;
    }
    Row(Range(135, 138)).Group1 = TwoItems(986, 985, 1);
    {
        const auto NameRow = [&](std::vector<Integer> ANumbers, bool ATerminal) {
            TOptionRow& O = Row(std::move(ANumbers));
            O.Group1 = SideGroup(ATerminal);
            O.Boxes = {{4, {2440}, {128, 0}},
                       {1, {989}, {8, 0}},
                       FunctionBox(2),
                       LocationBox(3),
                       ProductBox(5)};
            O.Order = {4, 1, 2, 3, 5};
            // A plain return would deduce a copy of the row. The reference wrapper lets the change
            // to 251 below reach the row inside the table.
            return std::ref(O);
        };
        NameRow({110, 122}, true);
        NameRow({160}, false);
        TOptionRow& O251 = NameRow({251}, false);
        // Replaces the two-item group just set. The boxes of this row already use 2, 4, 8 and 128,
        // so the two paired captions take 32 and 64 instead of the 2 and 4 used for 105 to 108.
        O251.Group1 =
            ThreeMasks({{2065}, {2066}, {2065, 2066, "/"}, {2066, 2065, "/"}}, 1, 32, 64, true);
    }
    {
        TOptionRow& O = Row({250, 261});
        O.Boxes = AspectBoxes();
        O.Order = {3, 2, 5};
    }
    Row({276}).Group1 = ThreeMasks({{2065}, {2066}, {213}, {2321}}, 1, 2, 4, true);
    // The gaps in these ranges (114, 119 to 122, 126) are numbers with rows of their own;
    // including them would let the later row replace the earlier one in the index.
    const std::vector<Integer> TermSides =
        Join(Join(Join(Range(111, 113), Range(115, 118)), Range(123, 125)), Range(127, 130));
    const std::vector<Integer> OtherSides =
        Join(Join(Join(Range(161, 163), Range(165, 168)), Range(252, 254)), Range(256, 259));
    Row(TermSides).Group1 = SideGroup(true);
    Row(OtherSides).Group1 = SideGroup(false);
    {
        TOptionRow& O = Row({114, 121, 126, 139, 140});
        O.Group1 = SideGroup(true);
        O.Group2 = DesignationAspects();
    }
    {
        TOptionRow& O = Row({164, 178, 255, 267});
        O.Group1 = SideGroup(false);
        O.Group2 = DesignationAspects();
    }
    {
        TOptionRow& O = Row({120});
        O.Group1 = SideGroup(true);
        O.Boxes = AspectBoxes();
        O.Order = {2, 3, 5};
    }
    Row({132}).Group1 = ThreeMasks({{3089}, {988}, {987}}, 1, 2, 0, false);
    {
        TOptionRow& O = Row({170, 171, 220, 221});
        O.Boxes = AspectBoxes();
        O.Order = {2, 3, 5};
    }
    Row(Range(224, 227)).Group2 = TwoItems(2445, 2446, 2);
    Row({228}).Group1 = TwoItems(4210, 4211, 1);
    Row({277}).Group1 = ThreeMasks({{2065}, {2066}, {2321}}, 1, 4, 0, true);
    Row({300}).Group2 = ThreeMasks({{2366}, {2367}, {2368}}, 1, 2, 0, false);
    return R;
}

const std::vector<TOptionRow>& Rows()
{
    // Built on first use and not changed afterwards, so the pointers that RowOf keeps into it stay
    // valid.
    static const std::vector<TOptionRow> R = BuildRows();
    return R;
}

const TOptionRow* RowOf(Integer ADataNo)
{
    // Direct lookup by data number for 1 to 409. Filling is unchecked, so a row number of 410 or
    // more needs a larger index. A null result means the number has no options, as for 1 to 9.
    static const std::vector<const TOptionRow*> Index = [] {
        std::vector<const TOptionRow*> I(410, nullptr);
        for (const TOptionRow& Row : Rows())
            for (Integer N : Row.Numbers)
                I[size_t(N)] = &Row;
        return I;
    }();
    return ADataNo > 0 && ADataNo < Integer(Index.size()) ? Index[size_t(ADataNo)] : nullptr;
}

bool HasAspect(const TDfOptions* AOptionsEx, TAspectKind AKind)
{
    // The cast gives null both for a null pointer and for options of another class, and either
    // counts as aspect not set.
    const auto* Names = dynamic_cast<const TDfCompNameOptions*>(AOptionsEx);
    return Names && Names->GetIsWithAspect(AKind);
}

bool HasAspects(const TDfOptions* AOptionsEx, Byte AAspects)
{
    // Asking for no aspects must give false, otherwise an item that gives nothing would be shown
    // as chosen.
    if (!AAspects)
        return false;
    for (TAspectKind K : {asFunction, asLocation, asProduct})
        if ((AAspects & (1 << K)) && !HasAspect(AOptionsEx, K))
            return false;
    return true;
}

// Whether what an item or box gives is shown as set: its mask, else its aspects.
bool GivesShown(const TGives& G, Byte AOptions, const TDfOptions* AOptionsEx)
{
    return G.Mask ? ByteHasBits(AOptions, G.Mask) : HasAspects(AOptionsEx, G.Aspects);
}

void Apply(const TGives& G, TDataNoOptions& AResult)
{
    // Bits and aspects are only added, never cleared, so the result has to start fresh, as it does
    // in ReadDataNoOptions.
    AResult.Options |= G.Mask;
    auto* Names = dynamic_cast<TDfCompNameOptions*>(AResult.OptionsEx.get());
    if (!Names)
        return;
    for (TAspectKind K : {asFunction, asLocation, asProduct})
        if (G.Aspects & (1 << K))
            Names->SetIsWithAspect(K, true);
}

bool RowShown(const TOptionRow& ARow, const TDataNoOptionContext& AContext)
{
    return !ARow.Type2Only || AContext.ProgramType == 2;
}

// Expects a fresh state, since items are appended. It falls back to item 0 when no tested item
// matches.
void SetupGroup(const TGroupRow& ARow, Byte AOptions, const TDfOptions* AOptionsEx,
                TOptionGroupState& AState)
{
    AState.Caption = ARow.Caption ? DataNoLabel(GetLanguageText(ARow.Caption)) : String();
    for (const TCaption& C : ARow.Items)
        AState.Items << CaptionText(C);
    if (AState.Items.isEmpty())
        return;
    AState.ItemIndex = 0;
    for (int Item : ARow.Shown) {
        if (!GivesShown(ARow.Gives[size_t(Item)], AOptions, AOptionsEx))
            continue;
        AState.ItemIndex = Item;
        // Without Override the first match ends the search; with it the loop runs on and a later
        // match replaces the earlier one.
        if (!ARow.Override)
            break;
    }
}

void ReadGroup(const TGroupRow& ARow, const TOptionGroupState& AState, TDataNoOptions& AResult)
{
    // An index of -1 or one past the gives adds nothing, which also covers groups without items.
    if (AState.ItemIndex >= 0 && AState.ItemIndex < int(ARow.Gives.size()))
        Apply(ARow.Gives[size_t(AState.ItemIndex)], AResult);
}

String QuantityCaption(int AItem)
{
    const String Base = DataNoLabel(GetLanguageText(948));
    if (AItem == 1)
        return Base + QStringLiteral(": 1 (3)");
    if (AItem == 2)
        return Base + QStringLiteral(": 0,6 (3)");
    return DataNoLabel(GetLanguageText(2848));
}

} // namespace

// ---------------------------------------------------------------- categories and lists

TDataNoCategory DataNoCategory(Integer N)
{
    if (N >= 1 && N <= 9)
        return TDataNoCategory::System;
    if ((N >= 10 && N <= 19) || (N >= 380 && N <= 399))
        return TDataNoCategory::Project;
    if ((N >= 20 && N <= 39) || (N >= 310 && N <= 329))
        return TDataNoCategory::Page;
    if (N >= 40 && N <= 59)
        return TDataNoCategory::Index;
    if (N >= 60 && N <= 99)
        return TDataNoCategory::Part;
    if (N >= 100 && N <= 149)
        return TDataNoCategory::Term;
    if (N >= 150 && N <= 199)
        return TDataNoCategory::Cable;
    if (N >= 200 && N <= 249)
        return TDataNoCategory::PLC;
    if (N >= NetNumbersFirst && N <= NetNumbersLast)
        return TDataNoCategory::Net;
    if (N >= 300 && N <= 309)
        return TDataNoCategory::Symbol;
    if (N >= 330 && N <= 341)
        return TDataNoCategory::Conns;
    if (N >= 400 && N <= 409)
        return TDataNoCategory::Line;
    return TDataNoCategory::None;
}

void AddSystemDataFieldCodes(TDataNoItems& L)
{
    AddFixed(L, {{1, 288}, {2, 289}, {3, 290}, {4, 755}, {5, 756}, {6, 1779}});
}

void AddProjectDataFieldCodes(TDataNoItems& L)
{
    // 15 and 19 share text 1981, formatted with 1 and 2 to tell them apart, and stand together
    // although their numbers do not.
    AddFixed(L, {{11, 291},
                 {12, 292},
                 {13, 293},
                 {14, 518},
                 {15, 1981, ff_WithOne},
                 {19, 1981, ff_WithTwo},
                 {16, 2007},
                 {17, 1377, ff_NoColons},
                 {18, 2171},
                 {381, 2911}});
}

void AddPageDataFieldCodes(TDataNoItems& L)
{
    AddFixed(L, {{21, 294},
                 {22, 295},
                 {311, 1377, ff_NoColons},
                 {23, 296},
                 {24, 297},
                 {25, 298},
                 {26, 299},
                 {27, 300},
                 {28, 301},
                 {29, 302},
                 {30, 303},
                 {31, 304},
                 {32, 305},
                 {35, 833},
                 {36, 1806},
                 {37, 2008},
                 {38, 2171},
                 {39, 2205},
                 {310, 2264},
                 {312, 695, ff_NoColons},
                 {313, 2873, ff_NoColons}});
}

void AddIndexDataFieldCodes(TDataNoItems& L)
{
    // 53 and 54 use the same texts, 301 and 302, as 28 and 29 of the page list.
    AddFixed(L, {{41, 306},
                 {42, 307},
                 {43, 308},
                 {44, 309},
                 {45, 310},
                 {46, 311},
                 {47, 1570, ff_Type2Only},
                 {48, 823},
                 {49, 2168},
                 {50, 2205},
                 {51, 2171},
                 {52, 1377, ff_NoColons},
                 {53, 301},
                 {54, 302}});
}

void AddPartListDataFieldCodes(TDataNoItems& L)
{
    // The list varies by program type: 83 appears only in type 2, 80 and 87 are left out in type
    // 4, and 79 changes its text.
    AddFixed(L, {{61, 312},
                 {62, 313},
                 {63, 314},
                 {64, 315},
                 {88, 2505},
                 {65, 316},
                 {66, 317},
                 {67, 318},
                 {68, 319},
                 {69, 320},
                 {89, 2893},
                 {70, 321},
                 {90, 2899},
                 {91, 2900},
                 {71, 322},
                 {72, 323},
                 {73, 324},
                 {74, 325},
                 {75, 326},
                 {76, 327},
                 {77, 328},
                 {78, 940},
                 {79, 1214, ff_Type2Text},
                 {80, 1524, ff_NotType4},
                 {87, 2506, ff_NotType4},
                 {81, 1460},
                 {82, 1404},
                 {83, 1405, ff_Type2Only},
                 {84, 2138},
                 {85, 2168},
                 {86, 2272}});
}

void AddTermListDataFieldCodes(TDataNoItems& L)
{
    AddFixed(L, {{100, 950},  {101, 951},  {102, 952},  {103, 953},  {104, 954},  {105, 955},
                 {106, 956},  {107, 957},  {108, 958},  {109, 959},  {110, 960},  {111, 961},
                 {112, 962},  {113, 963},  {114, 964},  {139, 2579}, {115, 965},  {116, 966},
                 {117, 967},  {118, 968},  {119, 969},  {120, 970},  {121, 971},  {122, 972},
                 {123, 973},  {124, 974},  {125, 975},  {126, 976},  {140, 2580}, {127, 977},
                 {128, 978},  {129, 979},  {130, 980},  {131, 981},  {132, 1918}, {133, 2168},
                 {134, 1832}, {135, 2441}, {136, 2442}, {137, 2443}, {138, 2444}});
}

void AddCableListDataFieldCodes(TDataNoItems& L)
{
    AddFixed(L, {{150, 996},  {151, 997},  {152, 998},  {153, 999},  {154, 1000}, {155, 1001},
                 {156, 1002}, {157, 1003}, {158, 1004}, {159, 1005}, {160, 1006}, {161, 1007},
                 {162, 1008}, {163, 1009}, {164, 1010}, {178, 2581}, {165, 1011}, {166, 1012},
                 {167, 1013}, {168, 1014}, {169, 1015}, {170, 1016}, {171, 1017}, {172, 1405},
                 {173, 2168}, {174, 2441}, {175, 2442}, {176, 2443}, {177, 2444}, {179, 320},
                 {181, 2900}});
}

void AddPLCListDataFieldCodes(TDataNoItems& L)
{
    AddFixed(L, {{200, 1047}, {201, 1048}, {202, 1049}, {203, 1050}, {204, 1051}, {205, 1052},
                 {206, 1053}, {207, 1054}, {208, 1055}, {209, 1056}, {210, 1057}, {211, 1058},
                 {212, 1059}, {213, 1060}, {214, 1061}, {215, 1062}, {216, 1063}, {217, 1064},
                 {218, 1065}, {219, 1066}, {220, 1067}, {221, 1068}, {222, 1069}, {223, 2168},
                 {224, 2441}, {225, 2442}, {226, 2443}, {227, 2444}});
}

void AddNetListDataFieldCodes(TDataNoItems& L)
{
    AddFixed(L, {{250, 1455}, {251, 1456}, {252, 1457}, {253, 1458}, {254, 1459}, {255, 1460},
                 {267, 2582}, {256, 1461}, {257, 1462}, {258, 1463}, {259, 1464}, {260, 1465},
                 {261, 1888}, {272, 2916}, {273, 2917}, {274, 2918}, {275, 2919}, {262, 2168},
                 {263, 2441}, {264, 2442}, {265, 2443}, {266, 2444}, {268, 2920}, {269, 1916},
                 {270, 996},  {271, 1001}});
}

void AddConnsListDataFieldCodes(TDataNoItems& L)
{
    AddFixed(L, {{330, 2342},
                 {331, 2343},
                 {332, 2344},
                 {333, 2345},
                 {334, 2346},
                 {335, 2347},
                 {336, 2348},
                 {337, 2349},
                 {338, 2350},
                 {339, 2351},
                 {340, 2352},
                 {341, 2168}});
}

String DataNoLabel(const String& AText)
{
    return CutAtChar(AText, true, u'|');
}

String DataNoHint(const String& AText)
{
    const qsizetype Bar = AText.indexOf(u'|');
    // Takes what follows the first bar: "Name|Full name" gives "Full name", and a text without a
    // bar gives an empty hint.
    return Bar < 0 ? String() : AText.mid(Bar + 1);
}

bool IsNamedDataNo(Integer N)
{
    // None of these numbers is in the lists built above. Some still have option rows: 20, 228,
    // 276, 277 and 300.
    switch (N) {
    case 10:
    case 20:
    case 40:
    case 60:
    case 141:
    case 180:
    case 228:
    case 276:
    case 277:
    case 300:
    case 301:
    case 400:
    case 401:
        return true;
    default:
        return false;
    }
}

bool DataNoTakesLinkField(Integer N)
{
    return N == 18 || N == 38 || N == 51;
}

bool DataNoTakesRange(Integer N)
{
    return N == 14;
}

// ---------------------------------------------------------------- option controls

TDataNoOptionState SetupDataNoOptions(const TDataNoOptionContext& AContext, Integer ADataNo,
                                      Byte AOptions, const TDfOptions* AOptionsEx)
{
    TDataNoOptionState S;
    S.DataNo = ADataNo;
    const TOptionRow* Row = RowOf(ADataNo);
    // A number without a row or without controls in this program type returns a state carrying
    // nothing but its number.
    if (!Row || !RowShown(*Row, AContext))
        return S;
    if (Row->Kind == TRowKind::BarCode && !AContext.Placing)
        return S;
    SetupGroup(Row->Group1, AOptions, AOptionsEx, S.Group1);
    SetupGroup(Row->Group2, AOptions, AOptionsEx, S.Group2);
    if (Row->Kind == TRowKind::BarCode) {
        const Word First = AContext.InchMode ? 4486 : 2139;
        const String Unit = AContext.InchMode ? QStringLiteral("in") : QStringLiteral("mm");
        // Replaces the captions that SetupGroup has just added, so it must follow that call and
        // the row must have three items. Texts 4486 to 4488 serve inches, 2139 to 2141
        // millimetres.
        for (int I = 0; I < 3; ++I)
            S.Group2.Items[I] = Format(DataNoLabel(GetLanguageText(Word(First + I))), {Unit});
    }
    for (const TBoxRow& B : Row->Boxes) {
        if (B.Type2Only && AContext.ProgramType != 2)
            continue;
        TOptionCheckState& C = S.Checks[size_t(B.Box - 1)];
        C.Visible = true;
        C.Caption = CaptionText(B.Caption);
        C.Hint = B.Hint ? GetLanguageText(B.Hint) : String();
        if (B.Show == TBoxShow::MaskOrAspect)
            C.Checked =
                ByteHasBits(AOptions, B.Gives.Mask) || HasAspects(AOptionsEx, B.Gives.Aspects);
        else
            C.Checked = GivesShown(B.Gives, AOptions, AOptionsEx) != B.WhenCleared;
    }
    // With none of boxes 1 to 3 checked, 2 and 3 are switched on, so byte 0 reads back as 6 (4 +
    // 2). Box 4 does not count: byte 128 gets them too. 159 is exempt and keeps all three
    // unchecked.
    if (Row->Kind == TRowKind::CurrentPath && ADataNo != 159 && !S.Checks[0].Checked &&
        !S.Checks[1].Checked && !S.Checks[2].Checked) {
        S.Checks[1].Checked = true;
        S.Checks[2].Checked = true;
    }
    if (Row->Kind == TRowKind::Range14) {
        S.Checks[1].Place = TOptionCheckPlace::Fixed73;
    } else if (Row->Kind == TRowKind::Quantity) {
        S.Group2Tag = ADataNo;
        S.Checks[1].Place = TOptionCheckPlace::BelowGroup2;
        // Must come after the groups and boxes are set up: it reads the chosen item of group 2 and
        // overrides the visibility and caption of box 2.
        UpdateQuantityOption(S);
    } else {
        // Slots are numbered over visible boxes only, leaving no gaps. For 30 in program type 2
        // the boxes 2, 3, 4, 1, 5 get slots 0 to 4; in other types only box 5 is visible and gets
        // slot 0.
        int Slot = 0;
        for (int Box : Row->Order)
            if (S.Checks[size_t(Box - 1)].Visible)
                S.Checks[size_t(Box - 1)].Slot = Slot++;
    }
    return S;
}

void UpdateQuantityOption(TDataNoOptionState& S)
{
    // The tag is set only for quantity rows, so for other states the call changes nothing.
    if (S.Group2Tag == 0)
        return;
    TOptionCheckState& C = S.Checks[1];
    // Only 179 hides the box, and only while neither item 1 nor 2 is chosen. The result depends on
    // the chosen item, so call this again when the choice changes. Checked is left alone and
    // returns with the box.
    C.Visible = S.Group2.ItemIndex == 1 || S.Group2.ItemIndex == 2 || S.Group2Tag != 179;
    C.Caption = C.Visible ? QuantityCaption(S.Group2.ItemIndex) : String();
}

TDataNoOptions ReadDataNoOptions(const TDataNoOptionContext& AContext,
                                 const TDataNoOptionState& AState)
{
    TDataNoOptions R;
    // Created before anything is applied, because Apply writes the aspects into this object.
    // Numbers without a row get it too.
    R.OptionsEx.reset(TDfOptions::CreateFromDataNo(AState.DataNo));
    const TOptionRow* Row = RowOf(AState.DataNo);
    if (!Row)
        return R;
    if (!RowShown(*Row, AContext)) {
        R.Options = Row->OtherTypeByte;
        return R;
    }
    if (Row->Kind == TRowKind::BarCode && !AContext.Placing)
        return R;
    ReadGroup(Row->Group1, AState.Group1, R);
    ReadGroup(Row->Group2, AState.Group2, R);
    for (const TBoxRow& B : Row->Boxes) {
        const TOptionCheckState& C = AState.Checks[size_t(B.Box - 1)];
        // Hidden boxes must be skipped: an inverted box that is invisible and unchecked would
        // otherwise add its bit, as box 1 of 28 would outside program type 2.
        if (C.Visible && C.Checked != B.WhenCleared)
            Apply(B.Gives, R);
    }
    return R;
}

// Lists the texts that the option controls can use, ascending and without duplicates; the texts of
// the pick lists are not included.
std::vector<Word> DataNoOptionTextNumbers()
{
    // These are fetched directly in QuantityCaption and in the bar code branch of the setup, so
    // the walk over the rows cannot be relied on to find them. A text newly fetched that way has
    // to be added here.
    std::set<Word> Numbers{948, 2848, 4486, 4487, 4488};
    const auto AddCaption = [&](const TCaption& C) {
        Numbers.insert(C.A);
        if (C.B)
            Numbers.insert(C.B);
    };
    for (const TOptionRow& Row : Rows()) {
        for (const TGroupRow* G : {&Row.Group1, &Row.Group2}) {
            for (const TCaption& C : G->Items)
                AddCaption(C);
            if (G->Caption)
                Numbers.insert(G->Caption);
        }
        for (const TBoxRow& B : Row.Boxes) {
            AddCaption(B.Caption);
            if (B.Hint)
                Numbers.insert(B.Hint);
        }
    }
    return {Numbers.begin(), Numbers.end()};
}
