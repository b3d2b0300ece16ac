// Plan symbols from the sample component database (the real SQLite library) in the real
// program in process.

#include "tools/connectionplan/core/DatabaseSymbols.h"

#include "tools/connectionplan/core/ConnPlanSymbols.h"

#include "tools/plans/core/tests/PlanProgramFixture.h"

#include "database/library/client/KvnDBDlg.h"
#include "foundation/GlobalSettings.h"
#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/IniFiles.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "symbols/Connection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

using namespace connplan;

// Places plan symbols from a copy of the sample component database and checks what is placed,
// logged or thrown. The fixture copies the database, adds articles of its own, writes the
// program's settings file and then switches the database library on; the tests set Config, call
// the functions under test and read the messages gathered in Logged. An article, pin or symbol
// file that is missing leads to a plain box and a message, whereas a missing field or a database
// that is off raises an error. TearDown undoes the settings that the process shares.
const char* const FieldSetup = "ArticleField=ARTNO\nAltArticleField=ALTART\nTypeField=TYP\n"
                               "FunctionField=FUNC\nSymbolField=SYMBOL\nPinNameField=PINS\n";

struct DatabaseSymbols : plantest::PlanProgramFixture {
    mrltest::TempDir Folder;
    QStringList Logged;
    TGenerationContext Context;
    // The initialiser uses Folder, which is therefore declared above it.
    TConfigPirrow Config{Folder.File("Pirrow.ini")};
    // The process's own arguments, kept here while a test runs with different ones.
    QStringList Arguments;
    String Settings;

    void SetUp() override
    {
        // The program has to run first: its settings folder is asked for below.
        PlanProgramFixture::SetUp();
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        // The expected messages are English, so the language is fixed here and does not depend on
        // the machine.
        ToolStrings().SetLanguage(QStringLiteral("uk"));
        for (const char* Name :
             {"Components.sqlite", "Components_Parts.IDB", "Components_Menu.IDB"})
            ASSERT_TRUE(
                QFile::copy(mrltest::SourceDir() + "/data/Database/" + Name, Folder.File(Name)));
        // The path ends in a slash because the script appends the file names directly.
        const String Symbols = mrltest::SourceDir() + QStringLiteral("/data/Symbols/");
        // Rows the sample lacks, written by sqlite3 itself: a contactor on a symbol file of the
        // library, one whose file is not there, one with pin data.
        QProcess P;
        // TST-X and TST-XP use the same terminal symbol, and just the second brings pin names, A
        // and B. The symbol paths are bound as parameters, so a quote character in the folder name
        // does no harm to the statements. The rows must be committed before the library opens the
        // file.
        P.start("python3",
                {"-c",
                 "import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\n"
                 "c.execute(\"insert into Parts(ARTNO,TYP,SYMBOL,PINS) values "
                 "('TST-K3','Main contacts',?,'')\",(sys.argv[2]+'IEC_K3.SYM',))\n"
                 "c.execute(\"insert into Parts(ARTNO,TYP,SYMBOL,PINS) values "
                 "('TST-GONE','Gone',?,'')\",(sys.argv[2]+'NONE.SYM',))\n"
                 "c.execute(\"insert into Parts(ARTNO,TYP,SYMBOL,PINS) values "
                 "('TST-PINS','Renamed',?,'L1,T1,L2,T2,L3,T3')\",(sys.argv[2]+'IEC_K3.SYM',))\n"
                 "c.execute(\"insert into Parts(ARTNO,TYP,SYMBOL,PINS) values "
                 "('TST-X','Terminal',?,'')\",(sys.argv[2]+'IEC_X.SYM',))\n"
                 "c.execute(\"insert into Parts(ARTNO,TYP,SYMBOL,PINS) values "
                 "('TST-XP','Terminal',?,'A,B')\",(sys.argv[2]+'IEC_X.SYM',))\n"
                 "c.commit()\n",
                 Folder.File("Components.sqlite"), Symbols});
        // A timeout of -1 waits as long as the script needs. If it fails, its error output becomes
        // the test's message.
        ASSERT_TRUE(P.waitForFinished(-1) && P.exitCode() == 0) << P.readAllStandardError().data();
        // The program's settings folder is the tool's home: its database setup is there.
        Settings = HostSettingsFolder(*Kvn);
        // An empty path would put the settings file below into the current directory.
        ASSERT_FALSE(Settings.isEmpty());
        QFile Ini(QDir(Settings).filePath("KVNCAD.INI"));
        ASSERT_TRUE(Ini.open(QIODevice::WriteOnly));
        // The field names follow the Database heading without a heading of their own, so they
        // belong to that section.
        Ini.write(("[Libraries]\nDataBasePath=" + Folder.Path() +
                   "/\n[Database]\nDatabaseOn=Yes\nDatabaseFile=Components.sqlite\n"
                   "DBTable=Parts\n" +
                   FieldSetup)
                      .toUtf8());
        // Closing writes the text out to disk before the library reads the file by its path.
        Ini.close();
        // Must be read before the next line replaces the arguments, or TearDown would have nothing
        // to restore.
        Arguments = ToolArguments();
        SetToolArguments({"pirrow", "/N" + Settings});
        // The order counts: the library is loaded, learns its folders, reads its setup from the
        // ini file and is then switched on.
        ASSERT_TRUE(kvndbdlg::LoadDatabaseLibrary(HOLLIN_LIBRARY_DIR));
        kvndbdlg::szSetDBSysHomeDir(Settings, Settings);
        kvndbdlg::szSetHollinrary(Folder.Path() + "/");
        ASSERT_TRUE(kvndbdlg::szLoadDbSetupFromIniFIle(QDir(Settings).filePath("KVNCAD.INI")));
        ASSERT_TRUE(kvndbdlg::SetDatabaseOn(true));
        SettingsProcessState().MainWindowExists = true;
        // This flag tells the tool that the program's database is on. Clearing it later in a test
        // gives the disconnected error although the library itself is still loaded.
        SettingsProcessState().DatabaseOnFlag = true;
        // Messages are collected and not shown, so an empty Logged means that nothing had to be
        // replaced by a plain box.
        Context.ErrorLog = [this](const String& A) { Logged << A; };
        // The common starting point: symbols come from the database. Tests that need something
        // else change Config after SetUp.
        Config.SymbolFromDB = true;
        Config.DBSymbolField = "SYMBOL";
        Config.TopToBottom = true;
        Config.TerminalSymbolfile = mrltest::SourceDir() + "/data/Symbols/IEC_X.SYM";
    }
    void TearDown() override
    {
        // Taken down in the reverse order: the tool's own connection closes before the library is
        // closed and unloaded, and the program goes last.
        PlanDatabase().Close();
        kvndbdlg::CloseDBDll();
        kvndbdlg::FreeDatabaseLibrary();
        SettingsProcessState().DatabaseOnFlag = false;
        SetToolArguments(Arguments);
        PlanProgramFixture::TearDown();
    }

    // Asks for a symbol for the component K1 with the given article. APins are the pins the plan
    // needs, and the result may have more of them, as the symbol file decides. This name hides the
    // fixture's own Place, which has to be called with its class name.
    std::unique_ptr<TKvnSymbol> Place(const char* AArticle, const QStringList& APins,
                                      bool ATerminal = false)
    {
        plan::TKvnSymbolConnPointList Pins;
        for (const String& N : APins) {
            plan::TKvnSymConnPoint P;
            P.Name = N;
            Pins.Items.push_back(P);
        }
        TSymbolArticleData Data;
        Data.RefDes.CName = "K1";
        Data.Article = QString::fromLatin1(AArticle);
        Data.TypeText = "type";
        return PlaceDatabaseSymbol(*Host, Data, Pins, ATerminal, false, 0, 0, Config, Context);
    }
    static QStringList Names(TKvnSymbol& S)
    {
        QStringList R;
        for (const auto& P : S.ConnectionsPoints().Items)
            R << P.Name;
        return R;
    }
};

TEST_F(DatabaseSymbols, TheArticlesSymbolFileIsPlacedWithTheProgramsSettings)
{
    const std::unique_ptr<TKvnSymbol> S = Place("TST-K3", {"1", "2", "3", "4", "5", "6"});
    ASSERT_TRUE(S);
    EXPECT_EQ(Names(*S), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(S->Article, "TST-K3");
    // The pin names alone would prove little, since a plain box also gets the pins asked for. The
    // empty log shows that the symbol came from the file.
    EXPECT_TRUE(Logged.isEmpty()) << Logged.join('\n').toStdString();
    // The program's database went into the tool's settings; the rest of the file stayed.
    TMemIniFile Ini(QDir(Settings).filePath("KVNCAD.INI"));
    EXPECT_EQ(Ini.ReadString("Database", "DatabaseOn", ""), "Yes");
    EXPECT_EQ(Ini.ReadString("Database", "DBTable", ""), "Parts");
    EXPECT_EQ(Ini.ReadString("Database", "ArticleField", ""), "ARTNO");
}

TEST_F(DatabaseSymbols, WhatTheDatabaseCannotGiveFallsBackToABlackboxAndIsLogged)
{
    const String Head = GetToolString(61951) + ": ";
    // The three cases fail at different steps: the article is not found, its symbol lacks the
    // point A1, or its symbol file does not exist. Just the beginning of each message is given
    // because the rest contains folders of this machine.
    const struct {
        const char* Article;
        QStringList Pins;
        String Message;
    } Cases[] = {
        {"NO-SUCH", {"A1", "A2"}, Head + "Article 'NO-SUCH' not found"},
        {"TST-K3", {"1", "A1"}, Head + "Connection point A1 on "},
        {"TST-GONE", {"1", "2"}, "Unable to place the symbol '"},
    };
    for (const auto& C : Cases) {
        Logged.clear();
        const std::unique_ptr<TKvnSymbol> S = Place(C.Article, C.Pins);
        ASSERT_TRUE(S) << C.Article;
        // The box may hold its points in another order, so the names are sorted before the
        // comparison. The expected lists are already in sorted order.
        QStringList Placed = Names(*S);
        Placed.sort();
        EXPECT_EQ(Placed, C.Pins) << C.Article;
        // One message for one failure. Logged was cleared at the top of the loop, so nothing is
        // left over from the case before.
        ASSERT_EQ(Logged.size(), 1) << C.Article;
        EXPECT_TRUE(Logged[0].startsWith(C.Message)) << Logged[0].toStdString();
        // Comparing through a string view compares the characters; two plain pointers would
        // compare addresses.
        if (C.Article == std::string_view("TST-K3")) {
            EXPECT_TRUE(Logged[0].endsWith(" is missing on blackbox symbol " +
                                           mrltest::SourceDir() + "/data/Symbols/IEC_K3.SYM"))
                << Logged[0].toStdString();
        }
    }
}

TEST_F(DatabaseSymbols, PinDataRenamesThePlacedPoints)
{
    Config.DBPinData = true;
    const std::unique_ptr<TKvnSymbol> S = Place("TST-PINS", {"L1", "L2", "T3"});
    ASSERT_TRUE(S);
    // Three pins were asked for, but the symbol has the six of its file. They take the names of
    // the article's pin data in order, so the first point becomes L1 and the sixth T3.
    EXPECT_EQ(Names(*S), (QStringList{"L1", "T1", "L2", "T2", "L3", "T3"}));
    // The program is asked as well, because the new name must be on the placed symbol and not just
    // in the plan's copy. Index 5 is the sixth connection.
    EXPECT_EQ(Kvn->GetSymConnName(S->Handle(), 5), "T3");
    // A wanted pin the pin data lacks: a blackbox, the message says the data was used.
    Logged.clear();
    const std::unique_ptr<TKvnSymbol> B = Place("TST-PINS", {"L1", "13"});
    ASSERT_TRUE(B);
    ASSERT_EQ(Logged.size(), 1);
    EXPECT_TRUE(Logged[0].contains("(using the connectiondata from the database)"));
}

TEST_F(DatabaseSymbols, AMissingSymbolFieldOrTheProgramsDatabaseOffEndsTheBuild)
{
    Config.DBSymbolField = "NOFIELD";
    try {
        Place("TST-K3", {"1"});
        // Records the failure and goes on, so the second half of the test still runs.
        ADD_FAILURE() << "no error";
    } catch (const ETools& E) {
        EXPECT_TRUE(E.Message().startsWith("Database field NOFIELD not found\n("))
            << E.Message().toStdString();
        // The text in brackets gives the state of the connection. Here the database is open and
        // just the field is wrong.
        EXPECT_FALSE(E.Message().contains("disconnected"));
    }
    // The failed attempt leaves no open database behind, so the next call connects again and sees
    // the changed settings.
    EXPECT_FALSE(PlanDatabase().Exists());
    Config.DBSymbolField = "SYMBOL";
    // The field name is correct again, so the same first line of the message now comes from the
    // database being off.
    SettingsProcessState().DatabaseOnFlag = false;
    try {
        Place("TST-K3", {"1"});
        ADD_FAILURE() << "no error";
    } catch (const ETools& E) {
        EXPECT_EQ(E.Message(), "Database field SYMBOL not found\n(disconnected)");
    }
}

} // namespace

namespace {

TEST_F(DatabaseSymbols, ABlackboxTakesItsSidesFromTheMechanicalSymbolsPinHeights)
{
    Config.DBPinPosition = true;
    const int32_t Project = Kvn->GetActiveProjectHandle();
    // The symbol in the project that the heights are read from. The class name is needed because
    // Place of this fixture takes an article and pins.
    const int32_t Source = PlanProgramFixture::Place("IEC_K3.SYM", 100000, 100000);
    Kvn->SetPageType(0, 1);
    // The article and the name K1 set on the next line agree with Data below, which is how the
    // project's symbol is matched to the component.
    Kvn->SetSymbolText(0, Source, String(), "Contactor", "ART-M", String());
    Kvn->TKvnOle::SetReferenceID(0, Source, "", "", "K1", "");
    // Counted after the source symbol is placed, so any symbol left over by the choice of sides
    // would show as a difference.
    const size_t Before = Kvn->GetSymbolHandles(0).size();
    plan::TKvnSymbolConnPointList Pins;
    for (const char* N : {"1", "2", "3", "4", "5", "6"}) {
        plan::TKvnSymConnPoint P;
        P.Name = QString::fromLatin1(N);
        Pins.Items.push_back(P);
    }
    TSymbolArticleData Data;
    Data.RefDes.CName = "K1";
    Data.Article = "ART-M";
    // The pins' rows, not their numbers, decide: the lower row is side A.
    TBlackboxSides Sides =
        ChooseBlackboxSides(*Host, Data, Pins, Project, Project, Config, Context);
    // The sides hold indexes and not pin names: 1, 3 and 5 are the pins 2, 4 and 6. By number
    // alone side A would get 0, 2 and 4, as the last part shows, so this result can come only from
    // the heights.
    EXPECT_EQ(Sides.A, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(Sides.B, (std::vector<int>{0, 2, 4}));
    // The copy read for its heights is gone again.
    EXPECT_EQ(Kvn->GetSymbolHandles(0).size(), Before);
    // Neither in the project nor with a mechanical symbol in the database: by number.
    Data.Article = "EST-F1004";
    Sides = ChooseBlackboxSides(*Host, Data, Pins, Project, Project, Config, Context);
    EXPECT_EQ(Sides.A, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(Kvn->GetSymbolHandles(0).size(), Before);
}

} // namespace

namespace {

// Pin rules of two main and two extension indexes, as the nets subsystem loads them.
struct TTwoByTwoRules final : IPinRules {
    Integer MainCount() const override { return 2; }
    Integer ExtCount() const override { return 2; }
    String MainName(Integer AIndex) const override { return QString::number(AIndex); }
    String ExtName(Integer AIndex) const override { return QString::number(AIndex); }
};

// The I/O statuses of a placed symbol's connections set through the object model.
void SetStatuses(TKvn& AKvn, int32_t AHandle, std::initializer_list<int32_t> AMains)
{
    // The statuses are written through the program's own objects, so the code under test reads
    // them as it would for a symbol edited by the user.
    const kvn::safe::IKvnConnections Conns(
        kvn::safe::IKvnSymbol(
            kvn::safe::IKvnDrawing(AKvn.ActiveDrawing()).GetSymbolFromHandle(-1, AHandle))
            .Get_Connections());
    int32_t I = 0;
    // Connections are taken from index 0 in the order of the list, which must not be longer than
    // the symbol has connections. The extension index is 2 throughout.
    for (int32_t Main : AMains)
        kvn::safe::IKvnConnection(Conns.Get_Item(I++)).Set_IOStatus({Main, 2});
}

using plantest::PlanProgramFixture;

TEST_F(PlanProgramFixture, ATerminalWithOneSideGetsAnInputAndAnOutput)
{
    using S = TKvnOutputStatus;
    // The first connection decides: it keeps its direction and the second gets the opposite one.
    // With 1, 1 the second turns from output to input, and with 2, 2 it turns from input to
    // output. The pair 2, 1 is already right and stays as it is.
    const struct {
        std::initializer_list<int32_t> Before;
        S First, Second;
    } Cases[] = {
        // Main index 1 reads as output, 2 as input: two outputs, two inputs, one of each.
        {{1, 1}, S::osOutput, S::osInput},
        {{2, 2}, S::osInput, S::osOutput},
        {{2, 1}, S::osInput, S::osOutput},
    };
    TTwoByTwoRules Rules;
    // The rules are passed as a pointer to a local object, so they are taken back at the end of
    // the test before the object goes.
    SetPinRules(&Rules);
    for (const auto& C : Cases) {
        // A new terminal for each case, so no status is left from the one before.
        const int32_t H = Place("IEC_X.SYM", 0, 0);
        SetStatuses(*Kvn, H, C.Before);
        NormaliseTerminalIOStatus(*Kvn, H);
        EXPECT_EQ(Kvn->GetTerminalConnectionIOStatus(H, 0), C.First) << *C.Before.begin();
        EXPECT_EQ(Kvn->GetTerminalConnectionIOStatus(H, 1), C.Second) << *C.Before.begin();
    }
    SetPinRules(nullptr);
}

} // namespace

namespace {

TEST_F(DatabaseSymbols, SubNamesOfOneComponentMergeOnlyForDatabaseSymbols)
{
    // The same two parts are built twice, and just the setting for database symbols differs
    // between the runs.
    for (const bool FromDB : {true, false}) {
        Config.SymbolFromDB = FromDB;
        TKvnSymbolList Source;
        for (const auto& [Sub, Pins] :
             {std::pair{"1", QStringList{"1", "2"}}, std::pair{"2", QStringList{"3", "4"}}}) {
            std::unique_ptr<TKvnSymbol> S = plan::NewSymbolOfType(0, nullptr);
            TRefDes R;
            R.CName = "K1";
            R.SubName = QString::fromLatin1(Sub);
            S->SetTexts(R, String(), "Contactor", "TST-K3");
            auto Points = std::make_unique<plan::TKvnSymbolConnPointList>();
            for (const String& N : Pins) {
                plan::TKvnSymConnPoint P;
                P.Name = N;
                Points->Items.push_back(P);
            }
            S->SetConnectionsPoints(std::move(Points));
            Source.Add(std::move(S));
        }
        const std::vector<std::unique_ptr<TKvnSymbol>> Plan =
            CreatePlanSymbols(Source, *Host, 0, 0, Config, Context);
        if (FromDB) {
            // One plan symbol: the article's symbol file, which has every pin of both.
            ASSERT_EQ(Plan.size(), 1u);
            // The two parts bring four pins and the result has six, so the points come from the
            // symbol file and are not the sum of the parts.
            EXPECT_EQ(Plan[0]->ConnectionsPoints().Count(), 6);
            // The merged symbol stands for both parts and can carry neither 1 nor 2 as its
            // sub-name.
            EXPECT_TRUE(Plan[0]->ReferenceDesignation.SubName.isEmpty());
        } else {
            ASSERT_EQ(Plan.size(), 2u);
            EXPECT_EQ(Plan[1]->ReferenceDesignation.SubName, "2");
        }
        EXPECT_TRUE(Logged.isEmpty()) << Logged.join('\n').toStdString();
    }
}

} // namespace

namespace {

// A terminal of an article whose symbol has all its pins is placed from the database as it is.
TEST_F(DatabaseSymbols, ATerminalIsADatabaseTerminalWhenTheDatabaseHasAllItsPins)
{
    TTwoByTwoRules Rules;
    SetPinRules(&Rules);
    // The guard also runs when an ASSERT leaves the test early, so the shared pointer does not
    // outlive Rules.
    const auto Restore = qScopeGuard([] { SetPinRules(nullptr); });
    const int32_t Project = Kvn->GetActiveProjectHandle();
    const String File = mrltest::SourceDir() + "/data/Symbols/IEC_X.SYM";
    // The expected names and directions are read from the symbol file itself, so the cases below
    // do not depend on how its pins are named.
    const std::optional<std::vector<TLibTypePin>> Lib = ReadLibTypePins(*Kvn, Project, File);
    ASSERT_TRUE(Lib);
    ASSERT_EQ(Lib->size(), 2u);
    // A file that is not there gives an empty optional, which is different from a symbol without
    // pins.
    EXPECT_FALSE(ReadLibTypePins(*Kvn, Project, Folder.File("NONE.SYM")));

    // Builds a terminal X1 with the given article and its pins with their directions. It is not
    // placed in the program.
    const auto Terminal = [](const char* AArticle,
                             std::vector<std::pair<String, TKvnOutputStatus>> APins) {
        std::unique_ptr<TKvnSymbol> S = plan::NewSymbolOfType(11, nullptr);
        S->SymbolType = 11;
        TRefDes R;
        R.CName = "X1";
        S->SetTexts(R, String(), "Terminal", QString::fromLatin1(AArticle));
        auto Points = std::make_unique<plan::TKvnSymbolConnPointList>();
        for (const auto& [Name, Direction] : APins) {
            plan::TKvnSymConnPoint P;
            P.Name = Name;
            P.OutputStatus = Direction;
            Points->Items.push_back(P);
        }
        S->SetConnectionsPoints(std::move(Points));
        return S;
    };
    const TLibTypePin &In = (*Lib)[0], &Out = (*Lib)[1];
    const TKvnOutputStatus Any = TKvnOutputStatus::osUninitialized;
    // A terminal matches when each of its pins is found, so a part of the pins is enough, but one
    // unknown pin such as 9 or C spoils the match. Letter case is ignored, and a pin without a set
    // direction fits either direction. The fourth case gives the second pin's name with the first
    // pin's direction; since the two directions differ, as checked after the loop, it must not
    // match.
    const struct {
        const char* Article;
        bool PinData;
        std::vector<std::pair<String, TKvnOutputStatus>> Pins;
        bool Matches;
    } Cases[] = {
        // The library type's connections by name and direction.
        {"TST-X", false, {{In.Name, In.Direction}, {Out.Name, Out.Direction}}, true},
        {"TST-X", false, {{In.Name.toLower(), In.Direction}}, true},
        {"TST-X", false, {{In.Name, In.Direction}, {"9", Out.Direction}}, false},
        {"TST-X", false, {{Out.Name, In.Direction}}, Out.Direction == In.Direction},
        // The database's pin names, each with the direction of the connection at its place.
        {"TST-XP", true, {{"a", In.Direction}, {"B", Out.Direction}}, true},
        {"TST-XP", true, {{"B", Any}}, true},
        {"TST-XP", true, {{"A", In.Direction}, {"C", Out.Direction}}, false},
        // Without pin data the library type's names count.
        {"TST-XP", false, {{"A", In.Direction}}, false},
        {"NO-SUCH", false, {{In.Name, In.Direction}}, false},
        {"", false, {{In.Name, In.Direction}}, false},
    };
    for (const auto& C : Cases) {
        // The setting decides which names count: with it TST-XP has the pins A and B, without it
        // those of its symbol file.
        Config.DBPinData = C.PinData;
        std::unique_ptr<TKvnSymbol> T = Terminal(C.Article, C.Pins);
        EXPECT_EQ(TerminalPinsMatchDatabase(*Host, Project, *T, Config, Context), C.Matches)
            << C.Article << " " << T->ConnectionsPoints().CommaText().toStdString();
    }
    // The read runs by the program's reading of the status byte: the two sides differ.
    EXPECT_NE(In.Direction, Out.Direction);
    EXPECT_EQ(DirectionOfMainIndex(1), TKvnOutputStatus::osOutput);
    EXPECT_EQ(DirectionOfMainIndex(2), TKvnOutputStatus::osInput);
    EXPECT_EQ(DirectionOfMainIndex(0), TKvnOutputStatus::osNone);

    // Only terminals, and only when terminals come from the database.
    Config.DBPinData = false;
    // The first terminal matches, the second has an unknown article, and the third entry is no
    // terminal although its article exists. The result refers to symbols in Source, so Source must
    // live as long as it does.
    TKvnSymbolList Source;
    Source.Add(Terminal("TST-X", {{In.Name, In.Direction}}));
    Source.Add(Terminal("NO-SUCH", {{In.Name, In.Direction}}));
    std::unique_ptr<TKvnSymbol> K = plan::NewSymbolOfType(0, nullptr);
    K->SetTexts(TRefDes::MakeRefDes("K1", "", "", ""), String(), "Contactor", "TST-X");
    K->SetConnectionsPoints(std::make_unique<plan::TKvnSymbolConnPointList>());
    Source.Add(std::move(K));
    EXPECT_EQ(CollectDatabaseTerminals(*Host, Project, Source, Config, Context),
              TDatabaseTerminals{Source[0]});

    // Two sides of one database terminal share no pin and still make one plan symbol; the same
    // terminal not from the database stays two.
    TKvnSymbolList Sides;
    Sides.Add(Terminal("TST-X", {{In.Name, In.Direction}}));
    Sides.Add(Terminal("TST-X", {{Out.Name, Out.Direction}}));
    const TDatabaseTerminals Both =
        CollectDatabaseTerminals(*Host, Project, Sides, Config, Context);
    ASSERT_EQ(Both.size(), 2u);
    // The set from the step before is what joins the two sides: the call below passes the same
    // symbols without it and keeps them apart.
    EXPECT_EQ(CreatePlanSymbols(Sides, *Host, 0, 0, Config, Context, Both).size(), 1u);
    // This must be checked before the next call, which gives the symbols new IDs.
    EXPECT_EQ(Sides[0]->UniqueID, Sides[1]->UniqueID);
    CreatePlanSymbols(Sides, *Host, 0, 0, Config, Context);
    EXPECT_NE(Sides[0]->UniqueID, Sides[1]->UniqueID);

    // With database symbols off even the matching terminal is left out.
    Config.SymbolFromDB = false;
    EXPECT_TRUE(CollectDatabaseTerminals(*Host, Project, Source, Config, Context).empty());
    EXPECT_TRUE(Logged.isEmpty()) << Logged.join('\n').toStdString();
}

} // namespace
