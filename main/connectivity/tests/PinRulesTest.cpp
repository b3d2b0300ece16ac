/*
 * Checks how pin rule lines become a table, how that table turns names into status bytes and back,
 * and how loading reports failures. A status byte holds the main index times 16 plus the ext
 * index, so with the three shared lines input.TERM is 1*16+1 = 17 and output.TERM is 2*16+1 = 33.
 * Name lookups work on one table held for the whole program, so it has to be loaded before a
 * lookup and dropped after the test. Program folder, home folder and error box are global too and
 * are put back at the end.
 */
#include "connectivity/PinRules.h"

#include "connectivity/NetText.h"

#include "files/IoUserInterface.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/Classes.h"
#include "symbols/IOStatus.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TPinRulesRead Parse(const QStringList& ALines)
{
    TStringList lines;
    for (const QString& line : ALines)
        lines.Add(line);
    return ParsePinRules(lines);
}

// Three lines give input main index 1, output main index 2 and TERM ext index 1. Lines appended to
// them start at number 4, which the expected error lines below rely on.
const QStringList InputOutput = {"main input", "main output", "ext TERM"};

// The built program folder: its English texts and its copy of the shipped rules.
class TProgramFolderScope {
public:
    // The old folder is read in the initialiser, before the body replaces it; the destructor could
    // not restore it otherwise.
    TProgramFolderScope() : FOld(ProgramFolder())
    {
        SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
        GetLanguageText(801);
    }
    ~TProgramFolderScope() { SetProgramFolder(FOld); }

private:
    String FOld;
};

// Loads the rules as the program's table for one test.
class PinRulesTest : public ::testing::Test {
protected:
    // Hands the parsed table over to the program by moving it, so the local result no longer owns
    // it afterwards. A failed ASSERT leaves only this helper, not the calling test.
    void Load(const QStringList& ALines)
    {
        TPinRulesRead read = Parse(ALines);
        ASSERT_EQ(read.Result, prOk) << read.Line;
        SetLoadedPinRules(std::move(read.Rules));
    }
    // Runs before FFolder is destroyed, so the table is gone before the program folder changes
    // back.
    void TearDown() override { SetLoadedPinRules(nullptr); }
    TProgramFolderScope FFolder;
};

String StatusText(Byte AStatus, bool& AFailed)
{
    // The preset word reveals whether the call wrote a text at all; on failure it has to leave the
    // caller's text alone.
    String text = QStringLiteral("unchanged");
    PinRuleStatusText(AStatus, text, AFailed);
    return text;
}

} // namespace

TEST_F(PinRulesTest, NamesGiveTheStatusBytesAndBack)
{
    Load(InputOutput);
    const String none = GetLanguageText(801);
    Byte status = 0;
    bool error = true;
    ParseConnectionStatusIndex(QStringLiteral("input.TERM"), status, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(status, 17);
    ParseConnectionStatusIndex(QStringLiteral("output.TERM"), status, error);
    EXPECT_EQ(status, 33);
    bool failed = true;
    EXPECT_EQ(StatusText(33, failed), "output.TERM");
    EXPECT_FALSE(failed);
    // 32 is 2*16+0: the main name is known, and ext index 0 is written with the text for none.
    EXPECT_EQ(StatusText(32, failed), "output." + none);
    // 250 is 15*16+10. Main 15 has no name either, yet it counts as none and not as a failure,
    // unlike main 3 below.
    EXPECT_EQ(StatusText(250, failed), none);
    EXPECT_FALSE(failed);
    // Main index 3 is above the two names: the caller shows an empty text.
    EXPECT_EQ(StatusText(3 * 16 + 1, failed), "unchanged");
    EXPECT_TRUE(failed);

    // A wildcard may appear in a rule but is no status of a pin. Unknown names and a name without
    // its second part are refused as well, and 99 shows that the status byte is not touched on
    // error.
    for (const char* wild : {"*.TERM", "input.*", "nothing.TERM", "input"}) {
        status = 99;
        ParseConnectionStatusIndex(QString::fromLatin1(wild), status, error);
        EXPECT_TRUE(error) << wild;
        EXPECT_EQ(status, 99) << wild;
    }
    // The text for none gives status 0 even with another letter in front of it.
    ParseConnectionStatusIndex("x" + none, status, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(status, 0);

    TStringList mains;
    PinRuleMainNames(mains);
    // The none text is placed before the two names, so a position in this list equals the main
    // index.
    ASSERT_EQ(mains.Count(), 3);
    EXPECT_EQ(mains.Strings(0), none);
    EXPECT_EQ(mains.Strings(2), "output");
    Integer index = 0;
    EXPECT_FALSE(PinRuleMainIndex(3 * 16, index));
    EXPECT_EQ(index, 0);
    status = 0x21;
    // Main index 5 has no name, so the call reports false but still clears the upper half: 0x21
    // becomes 0x01, with the ext half kept.
    EXPECT_FALSE(SetPinRuleMainIndex(5, status));
    EXPECT_EQ(status, 0x01);
    // 17 modulo 16 is 1, the ext index already there, so the byte stays 0x01.
    EXPECT_TRUE(SetPinRuleExtIndex(17, status)); // taken modulo 16
    EXPECT_EQ(status, 0x01);
}

TEST_F(PinRulesTest, AWildcardRuleFillsTheFourteenStatusesOfItsMain)
{
    Load(InputOutput + QStringList{"rule input.*", "not output.TERM;", "need input.TERM; *.TERM;",
                                   "rule output.TERM", "fanout"});
    const TPinRules* rules = LoadedPinRules();
    // The wildcard covers ext indexes 1 to 14 of main 1, that is 16+1 = 17 up to 16+14 = 30.
    // Status 31 would be ext 15, the value that stands for the wildcard itself, and stays without
    // a rule.
    for (Byte s = 17; s <= 30; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(rules->Rule(s)->Not[0], 33);
        EXPECT_EQ(rules->Rule(s)->Not[1], 0);
        // The second need item, *.TERM, is stored with main index 15 as its wildcard: 15*16+1 =
        // 241.
        EXPECT_EQ(rules->Rule(s)->Need[1], 15 * 16 + 1);
        EXPECT_EQ(rules->Rule(s)->Flags, prf_Rule | prf_Need);
    }
    EXPECT_EQ(rules->Rule(31)->Flags, 0);
    // A fanout line belongs to the rule line last read, so it marks 33 and leaves the flags of the
    // input statuses alone.
    EXPECT_EQ(rules->Rule(33)->Flags, prf_Rule | prf_Fanout);
}

TEST(PinRulesParseTest, SyntaxErrorsNameTheirLineAndKeepWhatCameBefore)
{
    const TProgramFolderScope folder;
    const QStringList seventeen = {"rule input.TERM",
                                   QStringLiteral("not ") + QString("input.TERM;").repeated(17)};
    QStringList fifteen;
    for (int i = 1; i <= 15; ++i)
        fifteen << QStringLiteral("main m%1").arg(i);
    struct TCase {
        const char* Name;
        QStringList Lines;
        int Line; // 0: no error
    };
    const TCase cases[] = {
        {"capital keyword", InputOutput + QStringList{"Main third"}, 4},
        {"item without semicolon", InputOutput + QStringList{"rule input.TERM", "not output.TERM"},
         5},
        {"eleven characters", {"main abcdefghijk"}, 1},
        {"comment with a blank", {"| x", "  ", "main input"}, 0},
        {"comment without a blank", {"|x"}, 1},
        {"rule on an unknown main", InputOutput + QStringList{"rule other.TERM"}, 4},
        {"rule on a wildcard main", InputOutput + QStringList{"rule *.TERM"}, 4},
        {"seventeenth item", InputOutput + seventeen, 5},
        {"fifteenth main name", fifteen, 15},
        {"not before a rule", InputOutput + QStringList{"not input.TERM;"}, 4},
        {"need before a rule", InputOutput + QStringList{"need input.TERM;"}, 4},
        {"fanout before a rule", InputOutput + QStringList{"fanout"}, 4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TPinRulesRead read = Parse(c.Lines);
        EXPECT_EQ(read.Result, c.Line ? prSyntax : prOk);
        EXPECT_EQ(read.Line, c.Line);
        // A table is returned after a syntax error too, holding what was read before the bad line.
        ASSERT_TRUE(read.Rules);
    }
    const TPinRulesRead read = Parse(fifteen);
    // Fourteen names is the limit because main index 15 is taken by the wildcard; the fifteenth
    // line fails and m14 stays the last name.
    EXPECT_EQ(read.Rules->mainsindex, 14);
    EXPECT_EQ(read.Rules->MainName(14), "m14");
}

TEST(PinRulesLoadTest, TheShippedFileGivesTheFixedCodesAndFailuresAreReported)
{
    const TProgramFolderScope folder;
    QTemporaryDir home;
    const String savedHome = HomeFolder();
    QStringList errors;
    TIoUserInterface ui;
    // The box collects messages in a local list by reference, so the saved interface has to be set
    // again before this test returns.
    ui.ErrorBox = [&](const String& AText) { errors << AText; };
    const TIoUserInterface savedUi = IoUserInterface();
    SetIoUserInterface(ui);
    SetHomeFolder(home.path() + "/");

    // The first start copies the shipped file into the settings folder.
    LoadPinRules();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_TRUE(QFile::exists(home.path() + "/pinrule.txt"));
    struct TCode {
        const char* Code;
        const char* Text;
    };
    const TCode codes[] = {{"OP", "output.PLC"},  {"ET", "output.TERM"}, {"IP", "input.PLC"},
                           {"IT", "input.TERM"},  {"EO", "extout.BOTH"}, {"EI", "extin.BOTH"},
                           {"IO", "intout.BOTH"}, {"II", "intin.BOTH"}};
    // The codes have fixed bytes, while the names get theirs from the order of lines in the
    // shipped file. Each pair has to agree, so reordering the names in that file would make this
    // loop fail.
    for (const TCode& c : codes) {
        SCOPED_TRACE(c.Code);
        Byte status = 0;
        bool error = true;
        ParseConnectionStatusIndex(QString::fromLatin1(c.Text), status, error);
        EXPECT_FALSE(error);
        EXPECT_EQ(status, IOStatusFromString(QString::fromLatin1(c.Code)));
    }

    // No file anywhere: message 802 and the empty table; a folder in its place: 803, no table.
    SetProgramFolder(home.path() + "/none/");
    // Both sources have to go: with the program folder still valid, the load would copy the
    // shipped file again.
    QFile::remove(home.path() + "/pinrule.txt");
    LoadPinRules();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("pinrule.txt"));
    ASSERT_TRUE(LoadedPinRules());
    EXPECT_EQ(LoadedPinRules()->MainCount(), 0);
    // A folder of that name exists but cannot be read as a file, which sets this case apart from a
    // missing file.
    ASSERT_TRUE(QDir(home.path()).mkdir("pinrule.txt"));
    LoadPinRules();
    ASSERT_EQ(errors.size(), 2);
    // The empty table of the load before does not survive; a file that cannot be read leaves no
    // table at all.
    EXPECT_FALSE(LoadedPinRules());
    EXPECT_EQ(PinRules(), nullptr);
    EXPECT_NE(errors[0], errors[1]);
    ASSERT_TRUE(QDir(home.path()).rmdir("pinrule.txt"));
    QFile bad(home.path() + "/pinrule.txt");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("main input\nMain output\n");
    bad.close();
    LoadPinRules();
    ASSERT_EQ(errors.size(), 3);
    EXPECT_EQ(errors[2], NetText(804, {QStringLiteral("pinrule.txt"), 2}));
    ASSERT_TRUE(LoadedPinRules());
    EXPECT_EQ(LoadedPinRules()->MainName(1), "input");

    SetLoadedPinRules(nullptr);
    SetIoUserInterface(savedUi);
    SetHomeFolder(savedHome);
}
