#include "foundation/CodePageNames.h"
#include "foundation/CodePage.h"

#include <gtest/gtest.h>

TEST(CodePageNames, CharSetWordsAnyCase)
{
    const struct {
        const char* Word;
        int CodePage;
    } Cases[] = {
        {"latin2", 1250}, {"Polish", 1250}, {"RUSSIAN", 1251}, {"standard", 1252}, {"BALTIC", 1257},
        {"GREEK", 0},     {"", 0}};
    for (const auto& C : Cases)
        EXPECT_EQ(CharSetCodePage(QString::fromLatin1(C.Word)), C.CodePage) << C.Word;
}

TEST(CodePageNames, OverrideThenBuiltInThenSystemName)
{
    const QString Override = QStringLiteral("1251='Kyrillisch; alt' ;1250=Mitteleuropa;x=y");
    EXPECT_EQ(CodePageName(1251, Override), QStringLiteral("Kyrillisch; alt"));
    EXPECT_EQ(CodePageName(1250, Override), QStringLiteral("Mitteleuropa"));
    EXPECT_EQ(CodePageName(1252, Override), QStringLiteral("Western Europe/Latin I"));
    const QString Dos = CodePageName(437, Override);
    EXPECT_EQ(Dos, CodePageSystemName(437));
    EXPECT_TRUE(Dos.contains(QStringLiteral("437"))) << Dos.toStdString();
    EXPECT_EQ(CodePageName(1252, QStringLiteral("1252='unclosed")), QStringLiteral("unclosed"));
    EXPECT_EQ(CodePageName(0, QString()), CodePageName(SystemAnsiCodePage(), QString()));

    EXPECT_EQ(CountSubstring(QStringLiteral("&&"), QStringLiteral("a&&b&&c")), 2);
    EXPECT_EQ(CountSubstring(QString(), QStringLiteral("abc")), 0);
    EXPECT_EQ(CountSubstring(QStringLiteral("a"), QString()), 0);
}
