#include "foundation/SymbolTypeNames.h"

#include "foundation/Language.h"
#include "foundation/LanguageRc.h"
#include "foundation/PageNames.h"
#include "foundation/ProgramState.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The shipped English table, as the program finds it in its program folder.
class ShippedTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FOldProgramFolder = ProgramFolder();
        FOldOemType = OemType();
        SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ReloadLanguage(FSettings.Path()); // no Language.ini: English
    }

    void TearDown() override
    {
        SetProgramFolder(FOldProgramFolder);
        SetOemType(FOldOemType);
        UnloadLanguageLibraries();
    }

    mrltest::TempDir FSettings;
    String FOldProgramFolder;
    int FOldOemType = 0;
};

} // namespace

TEST_F(ShippedTextsTest, EnglishTableIsWellFormedAndHoldsEveryTextTheCodeAsksFor)
{
    const String file = LanguageLibraryFileName("uk");
    const TLanguageTexts texts = LoadLanguageRcFile(file);

    // Every entry got its number from the definitions: NAME is S_<number>, one per number,
    // in ascending order.
    QFile rc(file);
    ASSERT_TRUE(rc.open(QIODevice::ReadOnly | QIODevice::Text));
    const QRegularExpression entry(QStringLiteral("^\\s*S_(\\d+),"));
    std::vector<Word> numbers;
    while (!rc.atEnd()) {
        const QRegularExpressionMatch m = entry.match(String::fromUtf8(rc.readLine()));
        if (m.hasMatch())
            numbers.push_back(Word(m.captured(1).toUInt()));
    }
    EXPECT_EQ(numbers, texts.Numbers());

    for (int oem : {0, 1}) {
        for (int t = 0; t < SymbolTypeCount; ++t) {
            const Word id = SymbolTypeTextNumber(TSymbolType(t), oem);
            if (id != 0) {
                EXPECT_FALSE(texts.Text(id).isEmpty()) << "text " << id;
            }
        }
    }
    EXPECT_FALSE(texts.Text(265).isEmpty());
    for (int f = 0; f <= pf_Standard; ++f)
        if (const Word id = PageTypeCaptionText(TPageFunction(f))) {
            EXPECT_FALSE(texts.Text(id).isEmpty()) << "page function " << f << ", text " << id;
        }
    for (int i = 0; PageFunctionBoxText(i) != 0; ++i)
        EXPECT_FALSE(texts.Text(PageFunctionBoxText(i)).isEmpty()) << "box entry " << i;
}

TEST_F(ShippedTextsTest, TextsSayWhatTheirUsesShow)
{
    const TLanguageTexts texts = LoadLanguageRcFile(LanguageLibraryFileName("uk"));
    // The name-format check asks 1151 and refuses with 1985 (page number, page part limit).
    EXPECT_FALSE(texts.Text(1151).isEmpty());
    EXPECT_TRUE(texts.Text(1985).contains(QStringLiteral("%s")));
    EXPECT_TRUE(texts.Text(1985).contains(QStringLiteral("%d")));
    // The PLC labels and address classes take 1497 for inputs and 1498 for outputs.
    EXPECT_EQ(texts.Text(1497), QStringLiteral("Select PLC &input"));
    EXPECT_EQ(texts.Text(1498), QStringLiteral("Select PLC &output"));
    // A page's information and the page list answer Yes under 935 and 936 when the page is
    // listed in the index and counted, so the labels name the inclusion.
    EXPECT_EQ(texts.Text(935).toStdString(), "In the &index list");
    EXPECT_EQ(texts.Text(936).toStdString(), "In the used &count");
}

TEST_F(ShippedTextsTest, SymbolTypeNamesRoundTripInEveryEdition)
{
    for (int oem : {0, 1}) {
        SetOemType(oem);
        for (int t = 0; t < SymbolTypeCount; ++t) {
            const auto type = TSymbolType(t);
            const String name = GetSymbolTypeName(type);
            EXPECT_EQ(SymbolTypeFromName(name), t) << "OEM " << oem << ": " << name.toStdString();
            EXPECT_EQ(SymbolTypeFromName(name.toUpper()), t) << name.toStdString();
        }
    }

    SetOemType(1);
    EXPECT_EQ(GetSymbolTypeName(st_Signal), GetLanguageText(3001));
    EXPECT_EQ(SymbolTypeFromName(GetLanguageText(3001)), st_Signal);
    EXPECT_EQ(SymbolTypeFromName(GetLanguageText(265)), st_Signal);
    SetOemType(0);
    EXPECT_EQ(GetSymbolTypeName(st_Signal), GetLanguageText(265));
    EXPECT_EQ(SymbolTypeFromName(GetLanguageText(3001)), -1);

    String name = "old";
    GetSymbolTypeName(st_Measure, name);
    EXPECT_EQ(name, "");
    GetSymbolTypeName(st_Branch, name);
    EXPECT_EQ(name, "Branch");
    EXPECT_EQ(SymbolTypeFromName("dyncable"), st_DynCable);
    EXPECT_EQ(SymbolTypeFromName("no such type"), -1);
    EXPECT_EQ(SymbolTypeFromName("no such type", st_Normal), st_Normal);
    EXPECT_EQ(SymbolTypeFromName(GetLanguageText(3057), st_Normal), st_None);
}
