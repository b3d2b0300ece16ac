/*
 * Checks designations made of a name and three aspects: parsing of the syntax option, comparison,
 * access to aspects by number, and the display text. The display text comes from functions the
 * program sets, one for a single designation and one for a batch, and is then kept, so a second
 * request does not ask again. The functions and the kept texts are shared by all designations, and
 * the display test therefore resets them at its start and end.
 */
#include "plugins/base/RefDes.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(RefDesSyntax, ParsesOnlyATextInParenthesesAndWritesDotBeforeLetters)
{
    struct TCase {
        const char* Text;
        bool Dot;
        bool Letters;
        const char* Written;
    };
    // Text without parentheses is not parsed, so dot alone leaves the defaults, both options on.
    // Inside them the words must match exactly: a capital D or a blank before letters makes them
    // unknown and both options go off. Blanks around the parentheses do no harm.
    for (const TCase& C :
         {TCase{"(letters)", false, true, "(letters)"}, TCase{"()", false, false, "()"},
          TCase{"dot", true, true, "(dot,letters)"}, TCase{"  (dot)  ", true, false, "(dot)"},
          TCase{"(letters,dot)", true, true, "(dot,letters)"},
          TCase{"(Dot, letters)", false, false, "()"}}) {
        TRefDesSyntax S;
        S.ParseSyntax(QString::fromLatin1(C.Text));
        EXPECT_EQ(S.HasDot(), C.Dot) << C.Text;
        EXPECT_EQ(S.Letters, C.Letters) << C.Text;
        EXPECT_TRUE(S.Separators.contains(u'+') && S.Separators.contains(u'-') &&
                    S.Separators.contains(u'='))
            << C.Text;
        EXPECT_EQ(S.SyntaxText(), QString::fromLatin1(C.Written)) << C.Text;
    }
}

TEST(RefDes, ComparesWithoutCaseAndReachesAspectsByNumber)
{
    TRefDes A = TRefDes::MakeRefDes(QStringLiteral("K1"), QStringLiteral("=A1"),
                                    QStringLiteral("+L1"), QStringLiteral("-P1"));
    TRefDes B = TRefDes::MakeRefDes(QStringLiteral("k1"), QStringLiteral("=a1"),
                                    QStringLiteral("+l1"), QStringLiteral("-p1"));
    EXPECT_TRUE(A == B);
    B.SubName = QStringLiteral("2");
    EXPECT_FALSE(A.IsEqual(B));
    // The second argument leaves SubName out of the comparison, the one part in which A and B
    // differ here.
    EXPECT_TRUE(A.IsEqual(B, true));
    B.Loc = QStringLiteral("+L2");
    // Aspects are counted 0 for Func, 1 for Loc and 2 for Prod, so the new location shows at 1 and
    // not at 2.
    EXPECT_FALSE(A.AspectIsEqual(B, 1));
    EXPECT_TRUE(A.AspectIsEqual(B, 2));

    QStringList Seen;
    TRefDes::ForEachAspect([&](int Aspect) { Seen.append(A.GetAspectText(Aspect)); });
    EXPECT_EQ(Seen, (QStringList{"=A1", "+L1", "-P1"}));
    A.SetAspectText(2, QStringLiteral("-P9"));
    EXPECT_EQ(A.Prod, QStringLiteral("-P9"));
    // 3 is one past the last aspect and -1 one before the first; reading, writing and comparing
    // must all raise.
    for (const auto& Call : std::initializer_list<std::function<void()>>{
             [&] { A.GetAspectText(3); }, [&] { A.SetAspectText(-1, QString()); },
             [&] { A.AspectIsEqual(B, 3); }}) {
        try {
            Call();
            ADD_FAILURE() << "an unknown aspect passed";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), QStringLiteral("Aspect not supported"));
        }
    }
    A.Clear();
    EXPECT_TRUE(A.CName.isEmpty() && A.Func.isEmpty() && A.Prod.isEmpty());
}

TEST(RefDesDisplay, AsksTheProgramOncePerDesignationAndPrefetchesMissesInOneBatch)
{
    ResetRefDesDisplay();
    std::vector<TRefDesFormatRequest> Asked;
    int Batches = 0;
    // Both functions refer to locals of this test. They answer in different forms, and the
    // brackets show that a text came from the batch.
    SetRefDesFormatter(
        [&](const TRefDesFormatRequest& R) {
            Asked.push_back(R);
            return R.Func + R.Loc + R.Prod + u'-' + R.CName;
        },
        [&](const std::vector<TRefDesFormatRequest>& Rs) {
            ++Batches;
            // One text for each request and in the same order, which is how a text finds its
            // designation.
            std::vector<String> Texts;
            for (const TRefDesFormatRequest& R : Rs)
                Texts.push_back(u'[' + R.CName + u']');
            return Texts;
        });
    TRefDes K1 =
        TRefDes::MakeRefDes(QStringLiteral("K1"), QStringLiteral("=A1"), QString(), QString());
    K1.SubName = QStringLiteral("2");
    // The function answers =A1-K1 and the sub name is added afterwards as .2. The second request
    // is served from the kept text, so Asked stays at one.
    EXPECT_EQ(K1.GetDisplayText(), QStringLiteral("=A1-K1.2"));
    EXPECT_EQ(K1.GetDisplayText(), QStringLiteral("=A1-K1.2"));
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Format, QStringLiteral("FLN$$Syntax=(dot,letters)"));

    const TRefDes K2 = TRefDes::MakeRefDes(QStringLiteral("K2"), QString(), QString(), QString());
    const TRefDes K3 = TRefDes::MakeRefDes(QStringLiteral("K3"), QString(), QString(), QString());
    // K1 is already known and K2 is named twice; the missing ones go out together in one batch.
    PrefetchDisplayTexts({K1, K2, K3, K2});
    EXPECT_EQ(Batches, 1);
    EXPECT_EQ(K2.GetDisplayText(), QStringLiteral("[K2]"));
    EXPECT_EQ(K3.GetDisplayText(), QStringLiteral("[K3]"));
    PrefetchDisplayTexts({K1, K2});
    EXPECT_EQ(Batches, 1) << "nothing was missing";
    // K2 and K3 were shown without a single request of their own: the one entry is still that of
    // K1.
    EXPECT_EQ(Asked.size(), 1u);
    // Taken out before Asked and Batches go away, since the functions would refer to them.
    SetRefDesFormatter({});
    ResetRefDesDisplay();
}

} // namespace
