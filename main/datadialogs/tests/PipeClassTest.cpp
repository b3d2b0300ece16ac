/*
 * Checks the text form of a pipe choice and the calls to a provider library loaded from
 * PIPE_STUB_FILE. Choices are formatted and parsed back, classes and articles are read through
 * TPipeClassSupport, and LastCall asks the stub which values really reached it. The stub reports
 * just its latest call, so the order of calls inside a test matters.
 */
#include "datadialogs/PipeClass.h"
#include "datadialogs/PipeClassAbi.h"
#include "platform/system/SharedLibrary.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// What the provider was last asked for articles.
String LastCall()
{
    // A library already loaded in the process is shared, not loaded afresh, which is how this sees
    // calls made through a TPipeClassSupport that is still alive.
    TSharedLibrary L;
    EXPECT_TRUE(L.Load(QStringLiteral(PIPE_STUB_FILE)));
    // TMrlPipeGetClasses is borrowed for its signature: no arguments and a UTF-16 text as result.
    auto* Last = reinterpret_cast<TMrlPipeGetClasses*>(L.Procedure("MrlPipeStubLastCall"));
    auto* Free = reinterpret_cast<TMrlPipeFreeText*>(L.Procedure("MrlPipeFreeText"));
    char16_t* T = Last ? Last() : nullptr;
    // fromUtf16 copies up to the terminating zero, so the library's buffer can be given back to
    // its own free function right after.
    const String S = T ? QString::fromUtf16(T) : String();
    if (T && Free)
        Free(T);
    return S;
}

} // namespace

TEST(PipeClass, TheChoiceTextQuotesItsSemicolonsAndReadsThemBack)
{
    struct TCase {
        TPipeSpec Spec;
        const char* Text;
    } Cases[] = {
        {{QStringLiteral("PLAIN"), {}}, "PLAIN; "},
        {{QStringLiteral("PN16"), {{"Material", "Steel;coated"}, {"Seal", "EP\"DM"}}},
         "PN16; Material=\"Steel;coated\"; Seal=EP\"DM"},
    };
    // A semicolon makes a value quoted, while a lone quote mark inside a value does not, and a
    // class without properties still ends in "; ".
    for (const TCase& C : Cases) {
        EXPECT_EQ(FormatPipeSpec(C.Spec), QString::fromLatin1(C.Text));
        const TPipeSpec Back = ParsePipeSpec(FormatPipeSpec(C.Spec));
        EXPECT_EQ(Back.ClassName, C.Spec.ClassName);
        EXPECT_EQ(Back.Properties, C.Spec.Properties) << C.Text;
    }
}

TEST(PipeClass, TheProviderIsLoadedByPathAndItsAbsenceIsNoInstallation)
{
    EXPECT_FALSE(TPipeClassSupport::IsInstalled(QStringLiteral("/nonexistent/Provider.so")));
    ASSERT_TRUE(TPipeClassSupport::IsInstalled(QStringLiteral(PIPE_STUB_FILE)));
    TPipeClassSupport S(QStringLiteral(PIPE_STUB_FILE));
    const std::vector<TPipeClass> Classes = S.Provider().GetPipeClasses();
    ASSERT_EQ(Classes.size(), 2u);
    EXPECT_EQ(Classes[0].DNs, QStringList({"DN25", "DN50"}));
    ASSERT_EQ(Classes[0].CustomColumns.size(), 2u);
    EXPECT_TRUE(Classes[0].CustomColumns[0].Mandatory);
    EXPECT_EQ(Classes[0].CustomColumns[0].Values, QStringList({"Steel", "Steel;coated"}));
    ASSERT_EQ(Classes[0].AllowedCombinations.size(), 3u);
    // A combination has one entry per custom column, in column order; here the second column is
    // left empty.
    EXPECT_EQ(Classes[0].AllowedCombinations[1].Combination, QStringList({"Steel;coated", ""}));
    EXPECT_EQ(S.GetArticlesStr(QStringLiteral("PN16"), QStringLiteral("DN25")),
              QStringLiteral("P-PN16-DN25"));
}

TEST(PipeClass, ArticlesSendTheValuesOfTheExactClassOnly)
{
    TPipeClassSupport S(QStringLiteral(PIPE_STUB_FILE));
    EXPECT_EQ(S.GetArticlesStr2(QStringLiteral("PN16; seal=FKM"), QStringLiteral("DN50")),
              QStringLiteral("PIPE-DN50,\"FLANGE, \"\"A\"\"\""));
    // The record holds the kind of call, class, diameter and values, the values separated by a tab
    // in column order. The property "seal" still found its column, so property names ignore case.
    EXPECT_EQ(LastCall(), QStringLiteral("2|PN16|DN50|\x01\tFKM")) << "Material named by none";
    S.GetArticlesStr2(QStringLiteral("pn16; Seal=FKM"), QStringLiteral("DN50"));
    EXPECT_EQ(LastCall(), QStringLiteral("2|pn16|DN50|")) << "another case names no class";

    // Leaves a known record behind: if one of the next two calls reached the provider, it would be
    // overwritten.
    S.GetArticlesStr(QStringLiteral("X"), QStringLiteral("Y"));
    EXPECT_TRUE(
        GetPipeClassArticles(String(), QStringLiteral("DN25"), QStringLiteral(PIPE_STUB_FILE))
            .isEmpty());
    EXPECT_TRUE(
        GetPipeClassArticles(QStringLiteral("PN16; "), String(), QStringLiteral(PIPE_STUB_FILE))
            .isEmpty());
    EXPECT_EQ(LastCall(), QStringLiteral("1|X|Y")) << "empty texts ask the provider nothing";
}
