/*
 * Tests the rules behind editing a field of a database finding. The description of the finding
 * decides the kind of value, the kind decides which finished text is accepted, a key filter
 * changes or drops characters while typing, and a list of choices is prepared for display. The
 * functions take all they need as arguments, so the tests share no state. ValueAccepted follows
 * the system's decimal separator, while the key filter is handed one.
 */
#include "plugins/panel/core/FieldEditRules.h"
#include "plugins/panel/core/PanelText.h"

#include <gtest/gtest.h>

using namespace panel;

namespace {

TEST(FieldEditRules, AcceptedValues)
{
    const QString sep = SystemDecimalSeparator();
    // Writes the numbers with the system's separator, so the table holds on systems with a point
    // and with a comma.
    const auto d = [&](const char* v) { return QString::fromLatin1(v).replace('.', sep); };
    struct TCase {
        TAcceptValue Kind;
        QString Text;
        bool Accepted;
    };
    // Zero is refused where the value must be above zero, and 1.25 where half units are asked for.
    // Go by this table and not by the names: av_FloatOrEmpty takes "x" as well.
    for (const TCase& c :
         std::vector<TCase>{{TAcceptValue::av_String, "", true},
                            {TAcceptValue::av_FloatOrEmpty, "x", true},
                            {TAcceptValue::av_Integer, "-3", true},
                            {TAcceptValue::av_IntegerNotNeg, "-3", false},
                            {TAcceptValue::av_IntegerNotNeg, d("1.5"), false},
                            {TAcceptValue::av_Float, d("-1.5"), true},
                            {TAcceptValue::av_FloatNotNeg, d("-1.5"), false},
                            {TAcceptValue::av_FloatOrIntAboveZero, "0", false},
                            {TAcceptValue::av_FloatOrIntAboveZero, "-1", false},
                            {TAcceptValue::av_FloatOrIntAboveZero, d("0.5"), true},
                            {TAcceptValue::av_FloatIntOnlyHalfUnits, d("1.5"), true},
                            {TAcceptValue::av_FloatIntOnlyHalfUnits, "2", true},
                            {TAcceptValue::av_FloatIntOnlyHalfUnits, d("1.25"), false}})
        EXPECT_EQ(ValueAccepted(c.Kind, c.Text), c.Accepted)
            << int(c.Kind) << " " << c.Text.toStdString();
}

// On a decimal-comma system "." types ","; a second separator and letters are dropped.
TEST(FieldEditRules, KeyFilter)
{
    const QChar comma(u',');
    EXPECT_EQ(FilterFieldKey(TKeysAllowed::ka_NumbersComma, u'.', "1", comma), comma);
    EXPECT_TRUE(FilterFieldKey(TKeysAllowed::ka_NumbersComma, u'.', "1,5", comma).isNull());
    EXPECT_TRUE(FilterFieldKey(TKeysAllowed::ka_NumbersComma, u'a', "1", comma).isNull());
    // The minus depends on the kind: ka_NumbersComma lets it through, ka_Number drops it.
    EXPECT_EQ(FilterFieldKey(TKeysAllowed::ka_NumbersComma, u'-', "", comma), QChar(u'-'));
    EXPECT_TRUE(FilterFieldKey(TKeysAllowed::ka_Number, u'-', "", comma).isNull());
    // Backspace has to pass, or the user could not delete.
    EXPECT_EQ(FilterFieldKey(TKeysAllowed::ka_Number, u'\b', "1", comma), QChar(u'\b'));
    EXPECT_EQ(FilterFieldKey(TKeysAllowed::ka_All, u'.', "", comma), comma);
    EXPECT_EQ(FilterFieldKey(TKeysAllowed::ka_All, u'x', "", comma), QChar(u'x'));
}

TEST(FieldEditRules, TheKindFollowsTheFindingsDescription)
{
    // The id shows in the text, so a description can be matched without the real texts.
    const auto text = [](int id) { return QStringLiteral("text %1").arg(id); };
    EXPECT_EQ(AcceptValueForDescription("text 560", text), TAcceptValue::av_FloatOrIntAboveZero);
    EXPECT_EQ(AcceptValueForDescription("text 567", text), TAcceptValue::av_FloatIntOnlyHalfUnits);
    EXPECT_EQ(AcceptValueForDescription("text 549", text), TAcceptValue::av_Integer);
    EXPECT_EQ(AcceptValueForDescription("text 556", text), TAcceptValue::av_String);
}

TEST(FieldEditRules, ChoicesLoseThePrefixAndTheKeyOnlyWhenAsked)
{
    const QStringList values{"UK_MCB=Breaker", "RCD=Residual", "UK_Fuse"};
    // "RCD=Residual" has no prefix and loses just the text from "=" on; "UK_Fuse" has no "=" and
    // loses just the prefix.
    EXPECT_EQ(FieldEditChoices(values, "UK_", true), (QStringList{"MCB", "RCD", "Fuse"}));
    EXPECT_EQ(FieldEditChoices(values, "UK_", false), values);
}

} // namespace
