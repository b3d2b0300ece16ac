// Criteria lists in settings files, text matching and the common designation of symbols.

#include "tools/plans/core/PlanCriteria.h"

#include "tools/plans/core/PlanData.h"

#include "platform/rtl/IniFiles.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace plan;

// Checks criteria without a running program: reading and writing them as numbered keys of an ini
// section, matching a text against a mask or in natural order, and finding the designation most
// symbols of a list share. The ini tests use this section name; the others build their data in
// memory.
const String Section = QStringLiteral("Ostrell");

TEST(PlanCriteriaIni, MissingKeyGivesDefaultsEmptyKeyGivesNone)
{
    mrltest::TempDir Dir;
    const TCriterias Defaults{{cf_name, opEqual, QStringLiteral("X*"), false}};
    TMemIniFile Ini(Dir.File(QStringLiteral("a.ini")));
    EXPECT_EQ(ReadCriteriasFromIni(Ini, Section, Defaults), Defaults);
    Ini.WriteString(Section, QStringLiteral("Criteria1"), String());
    EXPECT_TRUE(ReadCriteriasFromIni(Ini, Section, Defaults).empty());

    // Writing an empty list has to leave a trace in the section, or the next read would take the
    // key as missing and bring the defaults back.
    WriteCriteriasToIni(Ini, Section, {});
    EXPECT_TRUE(ReadCriteriasFromIni(Ini, Section, Defaults).empty()) << "written as none";
}

TEST(PlanCriteriaIni, ReadAndWrittenBackByteForByte)
{
    mrltest::TempDir Dir;
    const String File = Dir.File(QStringLiteral("b.ini"));
    {
        // The inner block closes the file before TMemIniFile reads it. Raw bytes are written so
        // that the reader is tested apart from the writer.
        QFile F(File);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("[Ostrell]\r\nCriteria1=T.name,=,K*,False\r\nCriteria2=C.label,<>,X,True\r\n"
                "Criteria3=T.bogus,~,Y\r\n");
    }
    TMemIniFile Ini(File);
    const TCriterias Read = ReadCriteriasFromIni(Ini, Section, {});
    // The third line has three items, T.bogus, ~ and Y, and so gives no criterion; the two before
    // it are still read.
    const TCriterias Expected{{cf_name, opEqual, QStringLiteral("K*"), false},
                              {cfc_label, opNotEqual, QStringLiteral("X"), true}};
    EXPECT_EQ(Read, Expected) << "a value of fewer than four items is skipped";

    WriteCriteriasToIni(Ini, Section, Read);
    EXPECT_EQ(Ini.ReadString(Section, QStringLiteral("Criteria1"), {}),
              QStringLiteral("T.name,=,K*,False"));
    EXPECT_EQ(Ini.ReadString(Section, QStringLiteral("Criteria2"), {}),
              QStringLiteral("C.label,<>,X,True"));
    EXPECT_TRUE(Ini.ReadString(Section, QStringLiteral("Criteria3"), {}).isEmpty())
        << "the older, longer list is gone";
    // The text holds an equals sign and a space, both of which have to survive the ini line and
    // the splitting at commas.
    const TCriterias Spaced{{cf_refdes, opGreaterThan, QStringLiteral("=A 1"), true}};
    WriteCriteriasToIni(Ini, Section, Spaced);
    EXPECT_EQ(ReadCriteriasFromIni(Ini, Section, {}), Spaced);
}

TEST(PlanCriteriaMatch, MasksAndNaturalOrder)
{
    struct TCase {
        const char* Value;
        const char* Text;
        bool CaseSensitive;
        TOperator Operator;
        bool Expected;
    };
    // Equality works with masks: * stands for any run, ? for one character, so K12 fails K?, and
    // [12] for one of a set, while dots and brackets as in A.B(C) are literal. The order operators
    // compare numbers by value and drop blanks and asterisks first: " K1*0 " counts as K10, and K9
    // is smaller.
    const TCase Cases[] = {
        {"k12", "K*", false, opEqual, true},          {"K12", "K?", false, opEqual, false},
        {"K1", "K[12]", false, opEqual, true},        {"K3", "K[12]", false, opEqual, false},
        {"X1", "X", false, opNotEqual, true},         {"X", "X", false, opNotEqual, false},
        {"K12", "K10", false, opGreaterThan, true},   {"K9", "K10", false, opGreaterThan, false},
        {"K9", " K1*0 ", false, opSmallerThan, true}, {"a.b(c)", "A.B(C)", false, opEqual, true},
        {"A/B", "A*", false, opEqual, true},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(MatchText(QString::fromLatin1(C.Value), QString::fromLatin1(C.Text),
                            C.CaseSensitive, C.Operator),
                  C.Expected)
            << C.Value << " " << C.Text;
}

TEST(PlanCriteriaMatch, TheCallersCriteriaKeepTheirCase)
{
    const TCriterias Mine{{cf_name, opEqual, QStringLiteral("k*"), false},
                          {cf_type, opEqual, QStringLiteral("t"), true}};
    // Puts the text of a criterion that ignores case in upper case in its own copy, k* becoming
    // K*. The case-sensitive t stays as it is.
    const TMatchCriterias Match(Mine, false);
    EXPECT_EQ(Mine[0].Text, QStringLiteral("k*"));
    EXPECT_EQ(Match.Criterias()[0].Text, QStringLiteral("K*"));
    EXPECT_EQ(Match.Criterias()[1].Text, QStringLiteral("t"));
}

TEST(PlanCommonRefDes, MostFrequentAspectAndTerminalsOnce)
{
    TKvnSymbolList L;
    // The full name matters for terminals, as those with the same one are counted together.
    const auto Add = [&](const char* Func, const char* Loc, bool ATerminal, const char* Full) {
        std::unique_ptr<TKvnSymbol> S = NewSymbolOfType(ATerminal ? 11 : 0, nullptr);
        S->ReferenceDesignation = TRefDes::MakeRefDes(
            QStringLiteral("K"), QString::fromLatin1(Func), QString::fromLatin1(Loc), String());
        S->FullRefID = QString::fromLatin1(Full);
        L.Add(std::move(S));
    };
    // Each aspect is counted by itself. With the three X terminals as one, A1 leads A2 by 2 to 1
    // and B2 leads B1 by 2 to 1; counted singly, the terminals would make A2 win by 3 to 2. The
    // result A1 with B2 need not be the designation of the majority.
    Add("A1", "B1", false, "");
    Add("A2", "B2", true, "X");
    Add("A2", "B2", true, "X");
    Add("A2", "B2", true, "X");
    Add("A1", "B2", false, "");
    const TRefDes R = CommonRefDesOfSymbols(L);
    EXPECT_EQ(R.Func, QStringLiteral("A1")) << "three terminals of one name count once";
    EXPECT_EQ(R.Loc, QStringLiteral("B2"));
    // Left empty although all the symbols are named K: the common designation covers the aspects,
    // not the name.
    EXPECT_TRUE(R.CName.isEmpty());
    EXPECT_EQ(CommonRefDesOfSymbols(TKvnSymbolList()), TRefDes());
}

} // namespace
