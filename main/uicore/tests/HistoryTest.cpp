#include "uicore/History.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/MarkedText.h"

#include "foundation/LogMessages.h"
#include "platform/rtl/Classes.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

namespace {

QByteArray Bom()
{
    return QByteArray("\xEF\xBB\xBF");
}

class HistoryTest : public ::testing::Test {
protected:
    mrltest::TempDir Dir;
    THashHistory History;

    void Open(const QByteArray& AFile)
    {
        Dir.Write(QStringLiteral("h.act"), AFile);
        History.Init(Dir.Path(), QStringLiteral("h.act"));
    }
    QByteArray Saved() { return Dir.Read(QStringLiteral("h.act")); }
};

} // namespace

TEST_F(HistoryTest, LoadsTrimmedLinesNewestFirst)
{
    Open("Motor\r\n\r\n  Pump  \r\n");
    EXPECT_TRUE(History.Active());
    EXPECT_EQ(History.Texts(), (QStringList{"Motor", "Pump"}));
    History.Done();
    EXPECT_FALSE(History.Active());
    EXPECT_EQ(Saved(), Bom() + "Motor\r\nPump\r\n");
}

TEST_F(HistoryTest, CaseAndNoCaseAdds)
{
    Open("");
    History.AddText(QStringLiteral("ABC"), true);
    History.AddText(QStringLiteral("Pump"), true);
    History.AddText(QStringLiteral("Abc"), true);
    EXPECT_EQ(History.Texts(), (QStringList{"Abc", "Pump", "ABC"}));
    History.AddText(QStringLiteral("pump"), false);
    EXPECT_EQ(History.Texts(), (QStringList{"Pump", "Abc", "ABC"}))
        << "a no-case add moves the stored text and keeps its spelling";
    History.AddText(QStringLiteral("  "), false);
    EXPECT_EQ(History.Count(), 3);
}

TEST_F(HistoryTest, SavesThe2500NewestOfManyNewestFirst)
{
    Open("");
    for (int i = 0; i < 3000; ++i)
        History.AddText(QStringLiteral("T%1").arg(i), true);
    History.AddText(QStringLiteral("T10"), true); // moved to the newest place
    History.Done();
    const QStringList Lines =
        QString::fromUtf8(Saved().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(Lines.size(), HistoryMaxLines);
    EXPECT_EQ(Lines.first(), QStringLiteral("T10"));
    EXPECT_EQ(Lines[1], QStringLiteral("T2999"));
    EXPECT_EQ(Lines.last(), QStringLiteral("T501"));
    EXPECT_FALSE(QFile::exists(Dir.File(QStringLiteral("h.new"))));
}

TEST_F(HistoryTest, ReadsOnlyTheNewestLinesOfALongFile)
{
    QByteArray File;
    for (int i = 0; i < 3000; ++i)
        File += "L" + QByteArray::number(i) + "\r\n";
    Open(File);
    EXPECT_EQ(History.Count(), HistoryMaxLines);
    EXPECT_EQ(History.Texts().first(), QStringLiteral("L0"));
    EXPECT_EQ(History.Texts().last(), QStringLiteral("L2499"));
}

TEST_F(HistoryTest, PrefixTextsAreAlphabeticalIgnoringCase)
{
    Open("Motor\r\nAmount\r\nMOUNT\r\nmodule\r\nPump\r\n");
    EXPECT_EQ(History.PrefixTexts(QStringLiteral("mo")), (QStringList{"module", "Motor", "MOUNT"}));
    EXPECT_EQ(History.PrefixTexts(QStringLiteral("MOT")), (QStringList{"Motor"}));
    EXPECT_TRUE(History.PrefixTexts(QString()).isEmpty());
    EXPECT_TRUE(History.PrefixTexts(QStringLiteral("x")).isEmpty());
}

TEST_F(HistoryTest, MarkersAreIgnoredOnceBothAreSet)
{
    History.SetIgnoreChars(DefaultHiLineChar, DefaultLowLineChar);
    Open(Bom() + QStringLiteral("«MOTOR«\r\n").toUtf8());
    EXPECT_EQ(History.PrefixTexts(QStringLiteral("mot")), (QStringList{"«MOTOR«"}));
    EXPECT_EQ(History.SimilarTexts(QStringLiteral("MOTR")), (QStringList{"«MOTOR«"}));
}

TEST(HistorySimilarity, SimilarTexts)
{
    struct TCase {
        const char* Typed;
        const char* Stored;
        bool Similar;
    };
    const std::vector<TCase> Cases = {
        {"MOTR", "MOTOR", true},      // one miss of two allowed
        {"TX", "MOTOR", false},       // the first characters differ
        {"OMTOR", "MOTOR", true},     // second character matches the first
        {"MOTOR", "M", false},        // a short stored text is simply not similar
        {"M", "MOTOR", true},         // a single typed character
        {"MO", "MOTORBLOCKX", false}, // far longer than typed
        {"", "MOTOR", false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Typed) + " / " + Case.Stored);
        EXPECT_EQ(THashHistory::Similar(Case.Typed, Case.Stored), Case.Similar);
    }
}

TEST_F(HistoryTest, SimilarTextsComeOldestFirst)
{
    Open("MOTORS\r\nPUMP\r\nMOTOR\r\n");
    EXPECT_EQ(History.SimilarTexts(QStringLiteral("motr")), (QStringList{"MOTOR", "MOTORS"}));
}

TEST_F(HistoryTest, DeleteRemovesTheTextForGood)
{
    Open("Motor\r\nPump\r\n");
    History.DeleteText(QStringLiteral("MOTOR"));
    EXPECT_TRUE(History.PrefixTexts(QStringLiteral("mo")).isEmpty());
    History.Done();
    EXPECT_EQ(Saved(), Bom() + "Pump\r\n");
}

TEST(HistoryFile, TheFirstRunCreatesTheFileAndUnicodeSurvives)
{
    mrltest::TempDir Dir;
    {
        THashHistory History;
        History.Init(Dir.Path(), QString());
        EXPECT_EQ(History.Count(), 0);
        History.AddText(QStringLiteral("Ω-Motor"), true);
        History.AddText(QStringLiteral("Größe 電機"), true);
        History.Done();
    }
    ASSERT_TRUE(QFile::exists(Dir.File(QStringLiteral("mrledit.act"))));
    THashHistory Again;
    Again.Init(Dir.Path() + u'/', QStringLiteral(" mrledit.act "));
    EXPECT_EQ(Again.Texts(), (QStringList{"Größe 電機", "Ω-Motor"}));
}

TEST(HistoryFile, AnOldAnsiFileLoads)
{
    mrltest::TempDir Dir;
    Dir.Write(QStringLiteral("old.act"), QByteArray("Gr\xF6\xDF"
                                                    "e\r\nMotor\r\n"));
    THashHistory History;
    History.Init(Dir.Path(), QStringLiteral("old.act"));
    EXPECT_EQ(History.Texts(), (QStringList{"Größe", "Motor"}));
}

TEST(HistoryFile, AMissingFolderSavesNothingAndAFailedSaveIsReported)
{
    QStringList Log;
    SetLogSink([&](const String& ALine) { Log << ALine; });
    mrltest::TempDir Dir;
    {
        THashHistory History;
        History.Init(Dir.File(QStringLiteral("gone")), QStringLiteral("h.act"));
        History.AddText(QStringLiteral("x"), true);
        History.Done();
        EXPECT_TRUE(Log.isEmpty());
    }
    // A folder where the ".new" file should go.
    Dir.Write(QStringLiteral("h.new/blocker"), "x");
    THashHistory History;
    History.Init(Dir.Path(), QStringLiteral("h.act"));
    History.AddText(QStringLiteral("x"), true);
    History.Done();
    SetLogSink({});
    ASSERT_FALSE(Log.isEmpty());
    EXPECT_TRUE(Log.join(u'\n').contains(QStringLiteral("h.new"))) << Log.join(u'\n').toStdString();
    EXPECT_FALSE(History.Active());
}

TEST(HistoryGlobal, OperationsWaitForInitAndListsAreNew)
{
    EXPECT_FALSE(HashActive());
    HashAddTextCase(QStringLiteral("x"));
    std::unique_ptr<TStringList> None(HashPrefixTexts(QStringLiteral("x")));
    EXPECT_EQ(None->Count(), 0);
    mrltest::TempDir Dir;
    HashInit(Dir.Path(), QStringLiteral("g.act"));
    HashAddTextNoCase(QStringLiteral("Motor"));
    std::unique_ptr<TStringList> Found(HashPrefixTexts(QStringLiteral("m")));
    EXPECT_EQ(Found->Count(), 1);
    std::unique_ptr<TStringList> Similar(HashSimilarTexts(QStringLiteral("motr")));
    EXPECT_EQ(Similar->Count(), 1);
    HashDone();
    EXPECT_FALSE(HashActive());
    EXPECT_TRUE(QFile::exists(Dir.File(QStringLiteral("g.act"))));
}
