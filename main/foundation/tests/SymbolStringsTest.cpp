/*
 * Checks the marks that symbol names carry at their end: type letters after "=", a section number
 * after "§", a reference type after "*" and pin data in brackets. Each extractor cuts its mark
 * from the name and hands back the value, and the append functions are tested as its counterpart.
 * Type letters depend on the process-wide program type, so those tests set it through
 * ProgramTypeScope. Output variables start with values the call should overwrite.
 */
#include "foundation/SymbolStrings.h"
#include "foundation/ProgramState.h"

#include "TextTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Sets the process-wide program type for one test and puts the old one back.
class ProgramTypeScope {
public:
    // The old type is read in the initialiser, before the body sets the new one; the other way
    // round, the old value would be lost.
    explicit ProgramTypeScope(int type) : FOld(ProgramType()) { SetProgramType(type); }
    // Runs on every way out of the scope, so a failing test cannot pass its program type on to the
    // next one.
    ~ProgramTypeScope() { SetProgramType(FOld); }

private:
    int FOld;
};
} // namespace

TEST(SymbolStrings, TypeSuffixOnlyInProgramType2)
{
    struct Case {
        const char* In;
        const char* Out;
        TSymbolType Type1;
        TSymbolType Type2;
    };
    // The suffix ends before "§", so the section number stays in the name. An unknown letter such
    // as Q is still cut but gives no type, while a bare "=" stays. In "K=X," the comma has no
    // letter after it and remains. Of two suffixes only the first is taken, so "A=N=R" leaves
    // "A=R".
    const Case cases[] = {
        {"RELAY=T,P§2", "RELAY§2", st_Terminal, st_Plc},
        {"K=R", "K", st_Relay, st_None},
        {"K=Q", "K", st_None, st_None},
        {"K=X,", "K,", st_PlcRef, st_None},
        {"K=M,W", "K", st_MasterRef, st_WithRef},
        {"K=", "K=", st_None, st_None},
        {"K", "K", st_None, st_None},
        {"A=N=R", "A=R", st_Normal, st_None},
    };
    {
        ProgramTypeScope scope(2);
        for (const Case& c : cases) {
            String s = S(c.In);
            // st_Head is not expected in any row, so an output that was never written would show
            // up.
            TSymbolType t1 = st_Head;
            TSymbolType t2 = st_Head;
            ExtractSymbolTypesSuffix(s, t1, t2);
            EXPECT_EQ(s, S(c.Out)) << c.In;
            EXPECT_EQ(t1, c.Type1) << c.In;
            EXPECT_EQ(t2, c.Type2) << c.In;
        }
        String s = S("K=S");
        TSymbolType t1 = st_Head;
        TSymbolType t2 = st_Head;
        ExtractSymbolTypesSuffix2(s, t1, t2);
        EXPECT_EQ(t1, st_Switch);
    }
    // In the other program types "=T,P" is an ordinary part of the name, but both outputs are
    // still set to st_None.
    for (int type : {0, 1, 3, 4}) {
        SCOPED_TRACE(testing::Message() << "program type " << type);
        ProgramTypeScope scope(type);
        String s = S("RELAY=T,P");
        TSymbolType t1 = st_Head;
        TSymbolType t2 = st_Head;
        ExtractSymbolTypesSuffix(s, t1, t2);
        EXPECT_EQ(s, S("RELAY=T,P"));
        EXPECT_EQ(t1, st_None);
        EXPECT_EQ(t2, st_None);
    }
}

TEST(SymbolStrings, TypeSuffixRoundTrip)
{
    ProgramTypeScope scope(2);
    // A second type cannot stand alone: without a first one no suffix is written.
    EXPECT_EQ(AppendSymbolTypesSuffix(S("K"), st_None, st_Relay), S("K"));
    EXPECT_EQ(AppendSymbolTypesSuffix(S("K"), st_Signal, st_None), S("K=N"));
    // These are the types that have a letter of their own; each must survive writing and reading,
    // alone and with a second type.
    for (TSymbolType t1 : {st_Normal, st_Relay, st_Open, st_Close, st_Switch, st_MasterRef,
                           st_WithRef, st_Terminal, st_Plc, st_PlcRef}) {
        for (TSymbolType t2 : {st_None, st_Plc}) {
            SCOPED_TRACE(testing::Message() << "types " << t1 << "," << t2);
            String s = AppendSymbolTypesSuffix(S("K1"), t1, t2);
            TSymbolType r1 = st_None;
            TSymbolType r2 = st_None;
            ExtractSymbolTypesSuffix(s, r1, r2);
            EXPECT_EQ(s, S("K1"));
            EXPECT_EQ(r1, t1);
            EXPECT_EQ(r2, t2);
        }
    }
}

TEST(SymbolStrings, SectionNumberAndRefType)
{
    struct Case {
        const char* In;
        const char* Name;
        int Number;
    };
    // Only the first "§" and the digits right after it are removed, so "K§12=R" keeps its type
    // suffix and "K§3§4" leaves "K§4". "K§x" loses the sign and keeps the x. A number too large
    // for an int is cut from the name but reported as 0.
    const Case cases[] = {
        {"K§2", "K", 2}, {"K§12=R", "K=R", 12}, {"K§", "K§", 0},           {"K§x", "Kx", 0},
        {"K", "K", 0},   {"K§3§4", "K§4", 3},   {"K§99999999999", "K", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.In);
        // The three forms must agree: one returns a struct, one edits the text in place and one
        // writes the name to a separate string.
        const TSectionNumberSuffix split = ExtractSectionNumberSuffix(S(c.In));
        EXPECT_EQ(split.Name, S(c.Name)) << c.In;
        EXPECT_EQ(split.Number, c.Number) << c.In;
        String s = S(c.In);
        int n = -1;
        ExtractSectionNumberSuffix2(s, n);
        EXPECT_EQ(s, S(c.Name));
        EXPECT_EQ(n, c.Number);
        String name;
        ExtractSectionNumberSuffix2(S(c.In), name, n);
        EXPECT_EQ(name, S(c.Name));
    }
    EXPECT_EQ(AppendSectionNumberSuffix(S("K"), 3), S("K§3"));
    // Section 0 means no section, which matches what the extractors report for a name without a
    // mark.
    EXPECT_EQ(AppendSectionNumberSuffix(S("K"), 0), S("K"));

    // The letter X is cut like the others although it gives rt_Unchanged.
    const std::pair<const char*, TRefType> refs[] = {
        {"A*N", rt_None}, {"A*W", rt_SingleRef}, {"A*M", rt_MasterRef}, {"A*X", rt_Unchanged}};
    for (const auto& [in, type] : refs) {
        SCOPED_TRACE(in);
        String s = S(in);
        TRefType r = rt_SignalRef;
        ExtractRefTypeSuffix(s, r);
        EXPECT_EQ(s, S("A"));
        EXPECT_EQ(r, type);
    }
    String s = S("A*");
    TRefType r = rt_SignalRef;
    ExtractRefTypeSuffix2(s, r);
    // With no letter after the star nothing is cut, and the type is still set to rt_Unchanged.
    EXPECT_EQ(s, S("A*"));
    EXPECT_EQ(r, rt_Unchanged);
}

TEST(SymbolStrings, PinSectionInBothOptionOrders)
{
    struct Case {
        const char* Item;
        const char* Function;
        const char* IO;
        const char* Ref;
        const char* Name;
    };
    const Case cases[] = {
        {"13[Coil/I:IN]", "Coil", "IN", "", "13"},
        {"13[Coil/I:IN/W:1]", "Coil", "IN", "1", "13"},
        {"13[Coil/W:1/I:IN]", "Coil", "IN", "1", "13"},
        {"A1[/W:x y]", "", "", "x y", "A1"},
        {"A1[Lamp]", "Lamp", "", "", "A1"},
        {"A1[Lamp", "", "", "", "A1[Lamp"},
        {"A1]x[", "", "", "", "A1]x["},
        {"A1", "", "", "", "A1"},
        {"A[f]1[g]", "f", "", "", "A1[g]"},
    };
    for (const Case& c : cases) {
        const TDBPinSection p = ParseDBPinSection(S(c.Item));
        EXPECT_EQ(p.Function, S(c.Function)) << c.Item;
        EXPECT_EQ(p.IOStatus, S(c.IO)) << c.Item;
        EXPECT_EQ(p.Ref, S(c.Ref)) << c.Item;
        EXPECT_EQ(p.PinName, S(c.Name)) << c.Item;
    }
    // Writing uses a fixed order, function, I, then W. Empty parts are left out, and with all
    // three empty no brackets appear.
    EXPECT_EQ(AppendDBPinSection(S("13"), S("Coil"), S("IN"), S("1")), S("13[Coil/I:IN/W:1]"));
    EXPECT_EQ(AppendDBPinSection(S("13"), S(""), S("IN"), S("")), S("13[/I:IN]"));
    EXPECT_EQ(AppendDBPinSection(S("13"), S(""), S(""), S("")), S("13"));
    const TDBPinSection back =
        ParseDBPinSection(AppendDBPinSection(S("X"), S("f"), S("OP"), S("w")));
    // Joining the four fields checks them in one comparison; "fOPwX" is f, OP, w and the name X.
    EXPECT_EQ(back.Function + back.IOStatus + back.Ref + back.PinName, S("fOPwX"));
}
