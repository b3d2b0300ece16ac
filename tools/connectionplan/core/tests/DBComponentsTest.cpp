// Database components taken apart: symbol texts, pin sections and the mechanical symbol.

#include "tools/connectionplan/core/DBComponents.h"

#include "plugins/base/ToolUtil.h"

#include <gtest/gtest.h>

namespace {

using namespace connplan;

// "name(or-section,alternative)@section name" of every symbol of the text.
QStringList Symbols(const String& AText)
{
    TKvnDBComponent C(nullptr, "7");
    // Pins are left out, so the outcome depends on the symbol text alone.
    C.Symbols().Load(AText, String(), {}, "7");
    QStringList R;
    for (int I = 0; I < C.Symbols().Count(); ++I) {
        const TDBSymbol& S = C.Symbols().GetItem(I);
        R << QStringLiteral("%1(%2,%3)@%4")
                 .arg(S.Name)
                 .arg(S.OrSection)
                 .arg(S.SubIndex)
                 .arg(S.SectionName);
    }
    return R;
}

TEST(DBComponents, SymbolTexts)
{
    // Alternatives in brackets share one or-section and are counted within it, while a symbol
    // outside gets 0 for both. Two plus signs count the section name up from X1 to X2; without
    // them both symbols stay in X1. R#3 stands for three symbols, and what follows the section
    // sign is cut from the name.
    const std::pair<const char*, QStringList> Cases[] = {
        {"[A|B];C", {"A(1,1)@", "B(1,2)@", "C(0,0)@"}},
        {"++X1(A;B)", {"A(0,0)@X1", "B(0,0)@X2"}},
        {"X1(A;B)", {"A(0,0)@X1", "B(0,0)@X1"}},
        {"R#3", {"R(0,0)@", "R(0,0)@", "R(0,0)@"}},
        {"K1\u00A72", {"K1(0,0)@"}},
    };
    for (const auto& [Text, Expected] : Cases)
        EXPECT_EQ(Symbols(QString::fromUtf8(Text)), Expected) << Text;
}

TEST(DBComponents, PinsFollowTheirSections)
{
    TKvnDBComponent C(nullptr, "7");
    QStringList Errors;
    C.ErrorFunc = [&Errors](TDBComponentErrorCode ACode, const String& AItem, const String& ARec) {
        Errors << QStringLiteral("%1:%2:%3").arg(int(ACode)).arg(AItem, ARec);
    };
    // A semicolon separates the pins of one symbol from those of the next, so 1,2 goes to K1 and
    // the rest to K2. The brackets describe pin 13 alone.
    C.Load("K1;K2", "COIL", "1,2;3,13[Coil/I:IN]", "7");
    ASSERT_EQ(C.Symbols().Count(), 2);
    EXPECT_EQ(C.Symbols().GetItem(0).PinData.Pins.CommaText(), "1,2");
    const TDBPins& P = C.Symbols().GetItem(1).PinData.Pins;
    EXPECT_EQ(P.CommaText(), "3,13");
    EXPECT_EQ(P.GetItem(1).FunctionText, "Coil");
    EXPECT_EQ(P.GetItem(1).IOStatus, "IN");
    EXPECT_EQ(P.FindByName("13"), 1);
    EXPECT_FALSE(C.Symbols().SymbolCountMismatchWarning);
    // The mechanical symbol takes every pin in order, names only.
    ASSERT_NE(C.MecSymbol(), nullptr);
    EXPECT_EQ(C.MecSymbol()->Name, "COIL");
    EXPECT_EQ(C.MecSymbol()->PinData.Pins.CommaText(), "1,2,3,13");
    EXPECT_TRUE(Errors.isEmpty());

    // No mechanical type while symbols exist is reported; a count mismatch only warns.
    TKvnDBComponent D(nullptr, "8");
    // Both components report into the same list. It was still empty at this point, so the one
    // entry checked below comes from D.
    D.ErrorFunc = C.ErrorFunc;
    D.Load("K1;K2;K3", "", "1;2", "8");
    EXPECT_EQ(D.MecSymbol(), nullptr);
    EXPECT_EQ(Errors, QStringList{QStringLiteral("%1::8").arg(int(ceMecTypeFieldIsEmpty))});
    EXPECT_TRUE(D.Symbols().SymbolCountMismatchWarning);
}

TEST(DBComponents, IgnoredMechanicalSymbolIsExactCaseOnly)
{
    TDBMecSymbol Ignored(nullptr);
    // False means that there is no mechanical symbol, and the pins passed in are dropped with the
    // name. The lower-case spelling is an ordinary name.
    EXPECT_FALSE(Ignored.Load("(IGNORE)", "1,2", {}, true, "1"));
    EXPECT_TRUE(Ignored.Name.isEmpty());
    EXPECT_EQ(Ignored.PinData.Pins.Count(), 0);
    TDBMecSymbol Named(nullptr);
    EXPECT_TRUE(Named.Load("(ignore)", "1,2", {}, true, "1"));
    EXPECT_EQ(Named.Name, "(ignore)");
}

TEST(DBComponents, SectionItems)
{
    // Sections count from 1. Single quotes keep the comma inside a name, so 'A,B' is one item and
    // not two.
    std::unique_ptr<connplan::TNameStringList> Q = GetDBSectionItems("'A,B',C;D", 1, false);
    ASSERT_NE(Q, nullptr);
    EXPECT_EQ(Q->CommaText(), "\"A,B\",C");
    // With the last argument true the bracketed text is removed from the items.
    std::unique_ptr<connplan::TNameStringList> B = GetDBSectionItems("1;13[Coil],14", 2, true);
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->CommaText(), "13,14");
    // A section past the end and a blank text both give null, so callers must test the result
    // before they use it.
    EXPECT_EQ(GetDBSectionItems("1;2", 3, false), nullptr);
    EXPECT_EQ(GetDBSectionItems("  ", 1, false), nullptr);
}

TEST(DBComponents, AFileReferenceNeedsTheDatabaseReader)
{
    SetDBFileExpander({});
    EXPECT_THROW(ExpandDBFileReferences("K1;FILE=syms.txt", "1", {}), ETools);
    QStringList Seen;
    // The expander gets the whole text and the record in one call and not the file name alone. The
    // semicolon at the end of its answer adds no empty symbol.
    SetDBFileExpander([&Seen](const String& AText, const String& ARec, const auto&) {
        Seen << AText + "@" + ARec;
        return QStringLiteral("K1;A;B;");
    });
    TKvnDBComponent C(nullptr, "4");
    C.Load("K1;FILE=syms.txt", "M", "1", "4");
    EXPECT_EQ(C.Symbols().GetStrings(), (QStringList{"K1", "A", "B"}));
    EXPECT_EQ(Seen, QStringList{"K1;FILE=syms.txt@4"});
    // The expander is shared by the whole process and refers to the local Seen, so it must be gone
    // before the test returns.
    SetDBFileExpander({});
}

} // namespace
