// The project walk and its net step over a project given as a table: which symbols are queued and
// joined, where the walk stops, what it writes, and the page types it gives back however it ends.
#include "plugins/singleline/gui/SLDWalk.h"

#include "plugins/singleline/core/tests/SLDFixtures.h"

#include <QMap>

#include <map>
#include <stdexcept>

namespace {

using namespace sld;

// Stands in for the drawing program: a test writes the public tables directly and the walk reads
// them back through the overrides. Only page types and the rebuild counter are written by the
// walk's calls, so a test can compare them afterwards.
class TTableProject : public ISLDWalkProject {
public:
    std::map<quint32, TWalkSymbol> Symbols;
    // Keyed by handle and zero-based pin index. An entry works in one direction: listing {2, 0}
    // under {1, 0} gives nothing when {2, 0} itself is asked, unless it has its own entry.
    std::map<std::pair<quint32, int>, TNetPins> Nets;
    std::map<int, int> PageTypes;
    QMap<String, int> PinCounts;
    // Article to single-line symbol. An article that is absent and one with an empty value both
    // read as an empty symbol; ArticleInDatabase is what tells the two apart.
    QMap<String, String> Database;
    // A net asked at this handle raises, as a failing automation call does.
    quint32 FailingNet = 0;

    // Handle 3 named "-K1" gets the position (3000, 0), the library file C:\lib\K1.sym and pins
    // "1" and "2" at Y -500 and -1500. The returned reference stays valid while further symbols
    // are added, since std::map does not move its nodes. Adding the same handle again appends pins
    // to the ones it already has.
    TWalkSymbol& Add(quint32 handle, const String& name, const String& article, int page = 0,
                     int type = 0, int pins = 2)
    {
        TWalkSymbol& s = Symbols[handle];
        s.Handle = handle;
        s.FullName = name;
        s.NameText = name;
        s.Article = article;
        s.Page = page;
        s.Type = type;
        s.LibTypeName = QStringLiteral("C:\\lib\\") + String(name).remove(QLatin1Char('-')) +
                        QStringLiteral(".sym");
        s.Position = {int(handle) * 1000, 0, 0};
        for (int k = 0; k < pins; ++k) {
            TWalkPin p;
            p.Name = QString::number(k + 1);
            p.Position = {int(handle) * 1000, -k * 1000 - 500, 0};
            s.Pins.push_back(p);
        }
        return s;
    }

    // Hands out a copy, so changes the walk makes to it do not reach the table. For an unknown
    // handle the caller's symbol is left untouched.
    bool Symbol(quint32 handle, TWalkSymbol& symbol) override
    {
        const auto at = Symbols.find(handle);
        if (at == Symbols.end())
            return false;
        symbol = at->second;
        return true;
    }
    TNetPins Net(quint32 handle, int pin) override
    {
        if (handle == FailingNet)
            throw std::runtime_error("IApp.CreateNet failed");
        const auto at = Nets.find({handle, pin});
        // A pin without an entry is an unconnected one, not an error: the motors at the end of the
        // feeder rely on this.
        return at == Nets.end() ? TNetPins() : at->second;
    }
    void HighlightNet(quint32, int) override {}
    void RebuildNetList() override { ++Rebuilt; }
    // Asking for a page that is not in the table enters it with type 0.
    int PageType(int page) override { return PageTypes[page]; }
    void SetPageType(int page, int type) override { PageTypes[page] = type; }
    // -1 means that no such symbol file exists, which a count of 0 could not express.
    int LibTypePinCount(const String& name) override { return PinCounts.value(name, -1); }
    String SingleLineSymbolOfArticle(const String& article) override
    {
        return Database.value(article);
    }
    bool ArticleInDatabase(const String& article) override { return Database.contains(article); }
    // The symbols come in ascending order of their handles, the order of the map.
    std::vector<TWalkSymbol> PageSymbols(int page) override
    {
        std::vector<TWalkSymbol> list;
        for (const auto& [h, s] : Symbols)
            if (s.Page == page)
                list.push_back(s);
        return list;
    }
    std::vector<TWalkLine> PageLines(int page) override { return Lines[page]; }
    void ShowAround(int, const TKvnPoint3D&) override {}

    std::map<int, std::vector<TWalkLine>> Lines;
    int Rebuilt = 0;
};

// Messages and questions go into the same list, so a count of Messages covers both. Every question
// is answered with no.
class TAnswers : public ISLDWalkUi {
public:
    QStringList Messages;
    void ShowMessage(const String& text) override { Messages << text; }
    bool AskYesNo(const String& text) override
    {
        Messages << text;
        return false;
    }
};

using sldtest::Text;

// INPUT feeds the breaker Q1 (on a ground-plane layout page), which feeds the contactors K1 and
// K2, each a motor: S 1, Q1 2, K1 3, K2 4, M1 5, M2 6.
struct Walk : ::testing::Test {
    TTableProject Project;
    TAnswers Ui;
    // Built from Project and Ui, so it has to stay declared after them. Tests change the tables
    // after this point and the walk sees the changes.
    TSLDWalk W{Project, Ui, Text};

    void SetUp() override
    {
        Project.Add(1, QStringLiteral("INPUT"), String(), 0, sld::st_Signal, 1);
        TWalkSymbol& q1 = Project.Add(2, QStringLiteral("-Q1"), QStringLiteral("A-Q"), 1);
        q1.Pins[0].Label = QStringLiteral("L1 L2 L3");
        q1.Pins[1].Label = QStringLiteral("T1");
        // Puts pin 1 above pin 0 (Y 9000 against -500). With the default -1500 pin 1 would be the
        // lowest and the phase would come from "T1" instead of "L1 L2 L3".
        q1.Pins[1].Position.Y = 9000;
        Project.Add(3, QStringLiteral("-K1"), QStringLiteral("A-K"), 2);
        Project.Add(4, QStringLiteral("-K2"), QStringLiteral("A-K"), 2);
        Project.Add(5, QStringLiteral("-M1"), QStringLiteral("A-M"), 2, 0, 1);
        Project.Add(6, QStringLiteral("-M2"), QStringLiteral("A-M"), 2, 0, 1);
        Project.PageTypes = {{0, 0}, {1, 1}, {2, 0}};
        // The net lists the signal's own pin as well as the breaker's. These two pins make it a
        // multiple start; a net with the breaker's pin alone starts the walk at the breaker.
        Project.Nets[{1, 0}] = {{1, 0}, {2, 0}};
        // From here on the nets are entered at pin 1, because a symbol entered at pin 0 is left by
        // pin 1.
        Project.Nets[{2, 1}] = {{2, 1}, {3, 0}, {4, 0}};
        Project.Nets[{3, 1}] = {{3, 1}, {5, 0}};
        Project.Nets[{4, 1}] = {{4, 1}, {6, 0}};
        Project.Database = {{QStringLiteral("A-Q"), QStringLiteral("SLD_QF")},
                            {QStringLiteral("A-K"), QStringLiteral("SLD_CONTACTOR")},
                            {QStringLiteral("A-M"), QStringLiteral("SLD_MOTOR")}};
        Project.PinCounts = {{QStringLiteral("SLDDummy"), 2},
                             {QStringLiteral("SLD_QF"), 2},
                             {QStringLiteral("SLD_CONTACTOR"), 2},
                             {QStringLiteral("SLD_MOTOR"), 1}};
        // The start is given twice, as decimal text and as a number. A walk may rewrite
        // EditHandle, so a second run from the signal has to set it again.
        W.EditHandle = QStringLiteral("1");
        W.CurrentSymbolSelectedHandle = 1;
        W.CurrentConnectionIndex = 0;
    }
};

TEST_F(Walk, TheFeederIsWalkedBreadthFirstAndTheSignalBecomesTheRoot)
{
    EXPECT_EQ(W.RunProjectWalk(), wrNoEnd);
    EXPECT_TRUE(W.MultipleStart);
    // The numbers are places in the walk, not handles: INPUT 1, -Q1 2, -K2 3, -K1 4, -M2 5, -M1 6.
    // -K2 precedes -K1 because a net is read from its last pin. INPUT's own lines "0:1" and "1:2"
    // have become "0:2".
    EXPECT_EQ(W.MemoOutConn, (QStringList{"0:2", "2:3", "2:4", "3:5", "4:6"}));
    // Six symbols and the cabinet line numbered 0.
    ASSERT_EQ(W.MemoOutData.size(), 7);
    EXPECT_EQ(W.MemoOutData[0], QStringLiteral("0:Cabinet:::::0"));
    EXPECT_EQ(W.MemoOutData[1], QStringLiteral("1:INPUT::::SLDDummy:1::"));
    // The breaker's page was a ground-plane layout page: its phase is its lowest pin's label.
    EXPECT_EQ(W.MemoOutData[2], QStringLiteral("2:-Q1::A-Q::SLD_QF:1::L1,L2,L3"));
    EXPECT_EQ(W.MemoOutData[3], QStringLiteral("3:-K2::A-K::SLD_CONTACTOR:1::"));
    EXPECT_EQ(W.DisplaysMissingSLD, QStringList{QStringLiteral("INPUT (INPUT): no article")});
    EXPECT_EQ(Project.PageTypes[1], 1);
    EXPECT_EQ(Project.Rebuilt, 1);
    EXPECT_TRUE(Ui.Messages.isEmpty()) << Ui.Messages.join("|").toStdString();
}

TEST_F(Walk, AnEndSymbolFinishesItsLayerAndCutsDeeperEntries)
{
    W.NoEndSymbol = false;
    W.EndSymbolSelectedName = QStringLiteral("-K1");
    EXPECT_EQ(W.RunProjectWalk(), wrEndReached);
    // INPUT, -Q1, -K2 and -K1: the end symbol's layer is kept whole, and both motors behind it are
    // gone.
    EXPECT_EQ(W.ExtractedData.size(), 4u);
    EXPECT_EQ(W.MemoOutConn, (QStringList{"0:2", "2:3", "2:4"}));
    // With "No end symbol" the end is never looked for.
    W.NoEndSymbol = true;
    EXPECT_EQ(W.RunProjectWalk(), wrNoEnd);
    // Six and not ten: a second run on the same object starts with empty results.
    EXPECT_EQ(W.ExtractedData.size(), 6u);
}

TEST_F(Walk, AConnectionBackToAnEarlierSymbolIsNotWritten)
{
    // -K2's outgoing net now leads back to -Q1 as well. That would be a line "3:2", from a later
    // number to an earlier one; the result stays that of the plain feeder.
    Project.Nets[{4, 1}] = {{4, 1}, {6, 0}, {2, 0}};
    EXPECT_EQ(W.RunProjectWalk(), wrNoEnd);
    EXPECT_EQ(W.MemoOutConn, (QStringList{"0:2", "2:3", "2:4", "3:5", "4:6"}));
}

TEST_F(Walk, AStartSignalBeforeAOnePinComponentStops)
{
    // With one pin there is no partner pin by which the walk could leave the component.
    Project.Add(7, QStringLiteral("-X9"), QStringLiteral("A-X"), 0, 0, 1);
    Project.Nets[{1, 0}] = {{7, 0}};
    EXPECT_EQ(W.RunProjectWalk(), wrAborted);
    EXPECT_EQ(Ui.Messages, QStringList{QStringLiteral("-X9 does not have 2 connectionpoints...")});

    // A single pin of a two-pin component starts the walk there, at its upper pin.
    Project.Nets[{1, 0}] = {{2, 0}};
    Ui.Messages.clear();
    W.EditHandle = QStringLiteral("1");
    EXPECT_EQ(W.RunProjectWalk(), wrNoEnd);
    EXPECT_FALSE(W.MultipleStart);
    EXPECT_EQ(W.EditHandle, QStringLiteral("2"));
    // Entered at pin 0, the breaker is left by pin 1, and the signal is not among the extracted
    // symbols.
    EXPECT_EQ(W.CurrentConnectionIndex, 1);
    EXPECT_EQ(W.ExtractedData.front().Caption, QStringLiteral("-Q1"));
}

TEST_F(Walk, AComponentWithoutArticleInTheMiddleStops)
{
    Project.Symbols[3].Article.clear();
    // A type other than 0 shows that the page gets its own former type back and not just a
    // default.
    Project.PageTypes[2] = 3;
    EXPECT_EQ(W.RunProjectWalk(), wrAborted);
    EXPECT_EQ(Ui.Messages.last(), QStringLiteral("-K1 has no article nr..."));
    // An aborted walk leaves no lines behind, even for the symbols it had already passed.
    EXPECT_TRUE(W.MemoOutData.isEmpty());
    // The visited pages have their types back.
    EXPECT_EQ(Project.PageTypes[1], 1);
    EXPECT_EQ(Project.PageTypes[2], 3);
}

TEST_F(Walk, AFailingCallStillGivesThePageTypesBack)
{
    Project.PageTypes[2] = 3;
    // Handle 4 is -K2, reached after -Q1, so the walk has already been on page 1 when the call
    // raises.
    Project.FailingNet = 4;
    EXPECT_THROW(W.RunProjectWalk(), std::runtime_error);
    EXPECT_EQ(Project.PageTypes[1], 1);
    EXPECT_EQ(Project.PageTypes[2], 3);
    EXPECT_TRUE(W.RememberedPages.empty());
}

TEST_F(Walk, AMissingReplacementFileGivesTwoWarningsAndTheDummy)
{
    // A database value naming an INI file is taken as the path of a replacement table, not as a
    // symbol name. The folder must not exist on the machine running the test.
    Project.Database[QStringLiteral("A-K")] = QStringLiteral("/nowhere/Replace.INI");
    EXPECT_EQ(W.RunProjectWalk(), wrNoEnd);
    ASSERT_GE(W.OtherDisplayMessages.size(), 2);
    EXPECT_EQ(W.OtherDisplayMessages[0],
              QStringLiteral("ERROR: Path specified in SINGLELINESYMBOL for symbol \"A-K\" "
                             "doesn't exist.\r\nPath: /nowhere/Replace.INI"));
    EXPECT_EQ(W.OtherDisplayMessages[1],
              QStringLiteral("ERROR: No replacement symbol in inifile:\n/nowhere/Replace.INI\n"
                             "for symbol: K2"));
    // ExtractedData has no cabinet entry, so index 2 is the third symbol, -K2, which is number 3
    // in the connection lines.
    EXPECT_EQ(W.ExtractedData[2].SLFile, QStringLiteral("SLDDummy"));
    // The one-pin test said it once for the walk.
    EXPECT_EQ(Ui.Messages.size(), 1);
}

// A component drawn as the placeholder is listed with what the user can mend: its record in the
// component database, the record's single-line symbol, or the symbol file it names.
TEST_F(Walk, APlaceholderSaysWhatIsWrongWithItsComponent)
{
    Project.Symbols[3].Article = QStringLiteral("A-UNKNOWN");
    // The article exists but names no symbol. This now concerns -K2 alone, since -K1 has just been
    // given another article.
    Project.Database[QStringLiteral("A-K")] = String();
    // SLD_GONE has no entry in PinCounts, so its pin count is -1 and the file counts as not found.
    Project.Database[QStringLiteral("A-M")] = QStringLiteral("SLD_GONE");
    Project.PinCounts[QStringLiteral("SLD_MOTOR")] = 1;
    EXPECT_EQ(W.RunProjectWalk(), wrNoEnd);
    EXPECT_EQ(W.DisplaysMissingSLD,
              (QStringList{"INPUT (INPUT): no article",
                           "-K2 (K2): the component database gives article \"A-K\" no single-line "
                           "symbol",
                           "-K1 (K1): the component database has no article \"A-UNKNOWN\"",
                           "-M2 (M2): its single-line symbol \"SLD_GONE\" is not found",
                           "-M1 (M1): its single-line symbol \"SLD_GONE\" is not found"}));
}

TEST_F(Walk, TheNetIsReadFromItsLastPinAndEachPinLeavesByItsPartner)
{
    TWalkSymbol s;
    Project.Symbol(2, s);
    // ProcessNetList is called here without a walk around it, so the symbol whose net is read has
    // to be put into the queue by hand.
    W.SymbolQueue.push_back({2, QStringLiteral("-Q1"), 0, 0, 1, String(), String()});
    String listed;
    W.ProcessNetList(false, {{3, 0}, {4, 3}}, listed, 1, s, 0, 2);
    ASSERT_EQ(W.SymbolQueue.size(), 3u);
    EXPECT_EQ(W.SymbolQueue[1].ThisHandle, 4u);
    // Pins pair up as 0 with 1 and 2 with 3, so entering at 3 means leaving by 2. The partner
    // follows from the index: -K2 has just two pins in this table.
    EXPECT_EQ(W.SymbolQueue[1].InConnID, 3);
    EXPECT_EQ(W.SymbolQueue[1].OutConnID, 2);
    EXPECT_EQ(W.SymbolQueue[2].ThisHandle, 3u);
    // The entry for -K1 carries the article of -Q1, the symbol it was reached from, not its own
    // "A-K".
    EXPECT_EQ(W.SymbolQueue[2].ThisArtNumber, QStringLiteral("A-Q"));
    EXPECT_EQ(listed, QStringLiteral("-K2\r\n-K1\r\n"));

    // Met again: the two-pin contactor is not queued twice, the one-pin motor is.
    W.ProcessNetList(false, {{3, 0}, {5, 0}}, listed, 1, s, 0, 2);
    W.ProcessNetList(false, {{5, 0}}, listed, 1, s, 0, 2);
    int k1 = 0, m1 = 0;
    for (const TProcessedSymbolsAdv& q : W.SymbolQueue) {
        k1 += q.ThisHandle == 3;
        m1 += q.ThisHandle == 5;
    }
    EXPECT_EQ(k1, 1);
    EXPECT_EQ(m1, 2);
}

TEST_F(Walk, ACablePassQueuesOnlyCables)
{
    Project.Add(8, QStringLiteral("-W1"), QStringLiteral("A-W"), 2, sld::st_Cable);
    TWalkSymbol s;
    Project.Symbol(2, s);
    W.SymbolQueue.push_back({2, QStringLiteral("-Q1"), 0, 0, 1, String(), String()});
    String listed;
    // Read from the end, the net gives -K1, -W1, -Q1. The cable is queued and the other two go to
    // ProcessedSymbolsAdv in that order, 3 before 2. The result is true because a cable was found.
    EXPECT_TRUE(W.ProcessNetList(true, {{2, 1}, {8, 0}, {3, 0}}, listed, 1, s, 0, 2));
    ASSERT_EQ(W.SymbolQueue.size(), 2u);
    EXPECT_EQ(W.SymbolQueue[1].ThisHandle, 8u);
    ASSERT_EQ(W.ProcessedSymbolsAdv.size(), 2u);
    EXPECT_EQ(W.ProcessedSymbolsAdv[0].ThisHandle, 3u);
    EXPECT_EQ(W.ProcessedSymbolsAdv[1].ThisHandle, 2u);
    // A net without a cable gives false.
    EXPECT_FALSE(W.ProcessNetList(true, {{3, 0}}, listed, 1, s, 0, 2));
}

TEST_F(Walk, TheReplacementTableStopsAtTheFirstMissingType)
{
    mrltest::TempDir dir;
    dir.Write(QStringLiteral("Replace.INI"),
              "[WordsToSymbol]\r\nKVNType1=QF2\r\nSLDSymb1=SLD_QF\r\nKVNType2=K1\r\n"
              "KVNType3=M1\r\nSLDSymb3=SLD_MOTOR\r\nKVNType5=X\r\nSLDSymb5=SLD_X\r\n");
    W.LoadWordsToSymbol(dir.File(QStringLiteral("Replace.INI")));
    // Type 2 has no symbol and is passed over, type 3 is still read, and the gap at 4 ends the
    // reading, so type 5 is not loaded. That leaves QF2 and M1.
    ASSERT_EQ(W.WordsToSymbol.size(), 2u);
    EXPECT_EQ(W.WordsToSymbol[0].SLDSymb, QStringLiteral("SLD_QF"));
    EXPECT_EQ(W.WordsToSymbol[1].KVNType, QStringLiteral("M1"));
    // The lookup is case-sensitive: the table holds "M1". A failed lookup gives this marker text
    // and not an empty string.
    EXPECT_EQ(W.ReplacementSymbolOf(QStringLiteral("m1")), QStringLiteral("ERROR_Not_found"));

    Project.Symbols[2].LibTypeName = QStringLiteral("C:\\lib\\QF2.sym");
    EXPECT_EQ(W.SingleLineSymbolOfType(dir.File(QStringLiteral("Replace.INI")), 2),
              QStringLiteral("SLD_QF"));
    // Surrounding blanks, the folder and the extension are dropped, the extension in upper case
    // too.
    EXPECT_EQ(LibTypeWord(QStringLiteral(" C:\\lib\\QF2.SYM ")), QStringLiteral("QF2"));
}

TEST_F(Walk, AStartSignalBecomesTheRootOfTheConnectionLines)
{
    W.MemoOutConn = QStringList{"0:1", "1:5", "1:7", "5:9"};
    W.MakeSignalStartRoot(1);
    // Symbol 1 drops out: its line "0:1" goes, and its followers 5 and 7 move up to the root. The
    // line "5:9" does not touch it and stays.
    EXPECT_EQ(W.MemoOutConn, (QStringList{"0:5", "0:7", "5:9"}));
    W.MemoOutConn = QStringList{"0:1", "1:5"};
    W.MakeSignalStartRoot(2);
    // Called with 2, the lines stay as they were and symbol 1 keeps its place below the root.
    EXPECT_EQ(W.MemoOutConn, (QStringList{"0:1", "1:5"}));
}

TEST_F(Walk, TerminalsAreLeftOutWhenNotWanted)
{
    // Q1 -> X1 (terminal) -> K1; the terminal goes, K1 hangs at Q1.
    Project.Add(9, QStringLiteral("-X1"), QStringLiteral("A-X"), 2, sld::st_Terminal);
    Project.Database[QStringLiteral("A-X")] = QStringLiteral("SLD_TERMINAL");
    Project.PinCounts[QStringLiteral("SLD_TERMINAL")] = 2;
    // This replaces the breaker's whole outgoing net, so -K2 and -M2 are no longer reached.
    Project.Nets[{2, 1}] = {{2, 1}, {9, 0}};
    Project.Nets[{9, 1}] = {{9, 1}, {3, 0}};
    W.WithTerminals = false;
    EXPECT_EQ(W.RunProjectWalk(), wrNoEnd);
    // The terminal was number 3. The numbers behind it are not closed up: -K1 remains 4 and -M1
    // remains 5.
    EXPECT_EQ(W.MemoOutConn, (QStringList{"0:2", "2:4", "4:5"}));
    W.WithTerminals = true;
    EXPECT_EQ(W.RunProjectWalk(), wrNoEnd);
    EXPECT_EQ(W.MemoOutConn, (QStringList{"0:2", "2:3", "3:4", "4:5"}));
}

TEST_F(Walk, TheSignalOnAWireIsTheNearestAndAtEqualDistanceTheEarlierLine)
{
    // From (0,0): a line to (10,0) where signal A sits, two lines to (0,10) -> (0,20) with B.
    TWalkSymbol& a = Project.Add(20, QStringLiteral("A"), String(), 5, sld::st_Signal, 1);
    a.Position = {10, 0, 0};
    TWalkSymbol& b = Project.Add(21, QStringLiteral("B"), String(), 5, sld::st_Signal, 1);
    b.Position = {0, 20, 0};
    TWalkSymbol& c = Project.Add(22, QStringLiteral("C"), String(), 5, sld::st_Signal, 1);
    c.Position = {-10, 0, 0};
    // A and C are both 10 away from the start, B is 20 away. A wins because its line stands before
    // C's in this list, so the order of the entries matters. A's line is given with its far end
    // first, showing that a wire is followed from either end.
    Project.Lines[5] = {{{0, 10, 0}, {0, 20, 0}},
                        {{0, 0, 0}, {0, 10, 0}},
                        {{10, 0, 0}, {0, 0, 0}},
                        {{0, 0, 0}, {-10, 0, 0}}};
    String name;
    EXPECT_TRUE(W.FindSignalOnWire(5, {0, 0, 0}, name));
    EXPECT_EQ(name, QStringLiteral("A"));
    EXPECT_FALSE(W.FindSignalOnWire(5, {50, 50, 0}, name));
    // No wire touches (50, 50). The name still held "A" from the call before, so a failed search
    // has to clear it.
    EXPECT_TRUE(name.isEmpty());
}

} // namespace
