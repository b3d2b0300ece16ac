// The window's rules without the window: text routines, the database check's list, the enable
// rule, the drawing area, the hand-over of the lines, the settings and their two places, the
// start symbol and picking.
#include "plugins/singleline/gui/SLDFormLogic.h"

#include "plugins/singleline/core/tests/SLDFixtures.h"

#include "platform/rtl/IniFiles.h"

namespace {

using namespace sld;

using sldtest::Text;

// Pin handles follow from the symbol's handle: symbol 2 with three pins gets 201, 202 and 203.
// They stay distinct between symbols with up to 100 pins each. Positions, page and texts keep
// their defaults.
TWalkSymbol Sym(quint32 handle, const String& name, int type, std::vector<String> pins)
{
    TWalkSymbol s;
    s.Handle = handle;
    s.FullName = name;
    s.Type = type;
    quint32 pinHandle = handle * 100;
    for (const String& p : pins) {
        TWalkPin pin;
        pin.Handle = ++pinHandle;
        pin.Name = p;
        s.Pins.push_back(pin);
    }
    return s;
}

TEST(FormText, RoutinesOverTheirEdges)
{
    EXPECT_TRUE(IsNumber(QStringLiteral("0123")));
    // Empty text is no number, although it holds no character that is not a digit.
    EXPECT_FALSE(IsNumber(String()));
    EXPECT_FALSE(IsNumber(QStringLiteral("12a")));
    // Positions count from 1, so the last dash of "-Q1-" is at 4 and 0 is free to mean that the
    // character does not occur.
    EXPECT_EQ(LastCharPos(QLatin1Char('-'), QStringLiteral("-Q1-")), 4);
    EXPECT_EQ(LastCharPos(QLatin1Char('-'), QStringLiteral("Q1")), 0);
    EXPECT_EQ(CountSubString(QStringLiteral("-"), QStringLiteral("Q1")), 0);
    // Two in "abab" and one in "aba" make 3.
    EXPECT_EQ(CountSubString(QStringLiteral("ab"), QStringLiteral("abab-aba")), 3);
    // An empty search text counts as 0 occurrences.
    EXPECT_EQ(CountSubString(String(), QStringLiteral("x")), 0);
    EXPECT_EQ(CountCommas(QStringLiteral("L1,L2,L3")), 2);
    // The first pair of brackets decides: 12 is returned and the later 3 is not looked at.
    EXPECT_EQ(
        ExtractIDBetween(QStringLiteral("(12) Q1 (3)"), QStringLiteral("("), QStringLiteral(")")),
        12);
    // Text between the brackets that is no number throws; it is not turned into 0.
    EXPECT_THROW(
        ExtractIDBetween(QStringLiteral("(x) Q1"), QStringLiteral("("), QStringLiteral(")")),
        EConvertError);
}

TEST(FormText, TheSettingsFileIsMadeOnceHoldingOnlyItsByteOrderMark)
{
    mrltest::TempDir dir;
    const String file = dir.File(QStringLiteral("Kelsing.ini"));
    // True means that this call made the file.
    EXPECT_TRUE(CreateUnicodeTextFile(file));
    EXPECT_EQ(dir.Read(QStringLiteral("Kelsing.ini")), QByteArray("\xFF\xFE", 2));
    // With contents in place the second call must return false and leave every byte alone, or a
    // start of the module would wipe the stored settings.
    dir.Write(QStringLiteral("Kelsing.ini"), "[Kelsing]\r\nL=3\r\n");
    EXPECT_FALSE(CreateUnicodeTextFile(file));
    EXPECT_EQ(dir.Read(QStringLiteral("Kelsing.ini")), QByteArray("[Kelsing]\r\nL=3\r\n"));
}

TEST(FormText, TheDatabaseCheckListsWhatIsNotMapped)
{
    // A plain list: no separator is left hanging when one of the two is mapped.
    EXPECT_EQ(MissingDatabaseFields(true, false, Text), QStringLiteral("Article"));
    // The first flag stands for the single-line symbol and the second for the article; a false
    // flag puts its name on the list, with the symbol ahead of the article when both are missing.
    EXPECT_EQ(MissingDatabaseFields(false, true, Text), QStringLiteral("Single-line symbol"));
    EXPECT_EQ(MissingDatabaseFields(false, false, Text),
              QStringLiteral("Single-line symbol, Article"));
    EXPECT_EQ(MissingDatabaseFields(true, true, Text), String());
    // The text is compared exactly, including its mix of line breaks: a plain one after the first
    // sentence, carriage return pairs around the field list.
    EXPECT_EQ(MissingDatabaseFieldsMessage(QStringLiteral("Article"), Text),
              QStringLiteral("Missing field settings under Options > Data base... > Field "
                             "set-up...\nThe following database fields are not mapped:\r\n\r\n"
                             "On the Data fields tab: Article\r\n\r\n"
                             "The fields must be mapped before using this module"));
    EXPECT_EQ(WithLineBreaks(Text(16)), QStringLiteral("Finnished with Error.\nError: "));
    EXPECT_EQ(Text(78), QStringLiteral("Please open a project before using this module"));
}

TEST(FormText, CreateIsEnabledByTheStartAndTheEnd)
{
    const String q1 = QStringLiteral("-Q1"), m1 = QStringLiteral("-M1");
    struct Case {
        bool noEnd;
        String start, end;
        bool enabled;
    };
    // With noEnd set only the start counts. Otherwise an end is required and must differ from the
    // start; the last case shows that an end without a start is enough.
    for (const Case& c : {Case{true, q1, String(), true}, Case{true, String(), m1, false},
                          Case{false, q1, q1, false}, Case{false, q1, String(), false},
                          Case{false, q1, m1, true}, Case{false, String(), m1, true}})
        EXPECT_EQ(CreateButtonEnabled(c.noEnd, c.start, c.end), c.enabled)
            << c.noEnd << c.start.toStdString() << "/" << c.end.toStdString();
}

TEST(FormText, TheMarginsCutTheDrawingArea)
{
    // A margin of 10 takes 10000 units. StartX is 0 + 10000 and StartY is 280000 - 10000, the
    // upper edge. PageWidth, 400000 - 10000, and PageHeight, 0 + 10000, are the coordinates of the
    // right and lower edges, not lengths.
    const TDiagramArea a = DiagramAreaOf(0, 0, 400000, 280000, 10, 10, 10, 10);
    EXPECT_EQ(a.StartX, 10000);
    EXPECT_EQ(a.StartY, 270000);
    EXPECT_EQ(a.PageWidth, 390000);
    EXPECT_EQ(a.PageHeight, 10000);
}

TEST(FormText, TheSectionTitlesAreNeverCopiedAndDataFollowsItsTitle)
{
    QStringList conn, data;
    SplitDiagramLines(
        {QStringLiteral("0:1"), QStringLiteral("CONNECTIONS"), QStringLiteral("1:2")},
        {QStringLiteral("DATA"), QStringLiteral("0:Cabinet:::::0"), QStringLiteral("1:2")}, conn,
        data);
    // The title is dropped although it stands in the middle of its list, and the other lines keep
    // their order. "1:2" is in both inputs and stays in both results.
    EXPECT_EQ(conn, (QStringList{QStringLiteral("0:1"), QStringLiteral("1:2")}));
    EXPECT_EQ(data, (QStringList{QStringLiteral("0:Cabinet:::::0"), QStringLiteral("1:2")}));
}

TEST(FormText, HeadersAndFunctionTextRules)
{
    // Choice 0 goes with the blank entry that PageHeaderItems puts first, so it adds no header.
    // The second header is added only when the flag before it is true.
    EXPECT_EQ(ChosenHeaders(0, String(), true, 2, QStringLiteral("B")),
              QStringList{QStringLiteral("B")});
    EXPECT_EQ(ChosenHeaders(1, QStringLiteral("A"), false, 2, QStringLiteral("B")),
              QStringList{QStringLiteral("A")});
    EXPECT_EQ(ChosenHeaders(1, QStringLiteral("A"), true, 2, QStringLiteral("B")),
              (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // TITLE_A3 is passed both by itself and within the list, yet it appears once in the result.
    EXPECT_EQ(PageHeaderItems(QStringLiteral("TITLE_A3"),
                              {QStringLiteral("TITLE_A3"), QStringLiteral("TITLE_A4")}),
              (QStringList{String(), QStringLiteral("TITLE_A3"), QStringLiteral("TITLE_A4")}));
    // Folder, extension and letter case do not matter to the match.
    EXPECT_TRUE(IsPhaseMarker(QStringLiteral("C:\\lib\\sldshowphase.sym")));
    EXPECT_TRUE(IsPhaseMarker(QStringLiteral("SLDShowPhase")));
    EXPECT_FALSE(IsPhaseMarker(QStringLiteral("SLD_QF.SYM")));
    // With the first flag off the mode is 0 whatever follows. With it on, these cases give the
    // number of true flags among the other three, set from the left: three give 3, two give 2, one
    // gives 1, none gives 0.
    EXPECT_EQ(FunctionTextMode(false, true, true, true), 0);
    EXPECT_EQ(FunctionTextMode(true, true, true, true), 3);
    EXPECT_EQ(FunctionTextMode(true, true, true, false), 2);
    EXPECT_EQ(FunctionTextMode(true, true, false, false), 1);
    EXPECT_EQ(FunctionTextMode(true, false, false, false), 0);
    // Only the two words are checked, since the date and time differ from run to run.
    EXPECT_TRUE(LastTimeKelsingCreated().startsWith(QStringLiteral("Data")));
    EXPECT_TRUE(LastTimeKelsingCreated().contains(QStringLiteral("Time")));
}

// Keeps the three sources of settings apart: two temporary folders for the settings file and the
// program's copy, and a map in place of the project's stored data. Each test starts with all three
// empty.
struct SettingsPlaces : ::testing::Test {
    mrltest::TempDir Settings, Program;
    String SettingsFile() const { return Settings.File(QStringLiteral("Kelsing.ini")); }
    String ProgramFile() const { return Program.File(QStringLiteral("Kelsing.ini")); }
    QMap<String, String> Project;
    TProjectRead Read()
    {
        // The map is read when the function is called, so a test may fill it between two loads. A
        // key it lacks gives the default passed in.
        return [this](const String& key, const String& def) { return Project.value(key, def); };
    }
    // Loads from whatever the three sources hold at the moment and fails the test if an error text
    // comes back. Without an argument the stored start is a default one.
    TKelsingSettings Load(const TStoredStart& start = {})
    {
        String error;
        const TKelsingSettings s =
            ReadKelsingSettings(start, Read(), SettingsFile(), ProgramFile(), Text, error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return s;
    }
};

TEST_F(SettingsPlaces, AFirstRunHasTheWindowsValuesAndTheClosedWindowLeavesEveryKey)
{
    const TKelsingSettings first = Load();
    EXPECT_TRUE(first.SetReferenceDesignationOnPage);
    EXPECT_FALSE(first.WordWrap);
    EXPECT_EQ(first.WordWrapLength, 20);
    String error;
    ASSERT_TRUE(WriteKelsingSettings(first, SettingsFile(), Text, error)) << error.toStdString();
    // Saving goes to the settings folder alone; the program folder must not gain a file.
    EXPECT_FALSE(QFileInfo::exists(ProgramFile()));
    const QByteArray bytes = Settings.Read(QStringLiteral("Kelsing.ini"));
    ASSERT_TRUE(bytes.startsWith(QByteArray("\xFF\xFE", 2)));
    TMemIniFile ini(SettingsFile());
    // Keys left at their first-run value must be written too. A key missing from the file takes
    // the file's default, which can differ: WordWrap is false on a first run but true when an
    // existing file lacks it.
    for (const String& key : KelsingSettingKeys())
        EXPECT_TRUE(ini.ValueExists(QStringLiteral("Kelsing"), key)) << key.toStdString();
    EXPECT_EQ(ini.ReadString(QStringLiteral("Kelsing"), QStringLiteral("WordWrapLength"), {}),
              QStringLiteral("20"));
    const TKelsingSettings again = Load();
    // Had its key not been written, this would come back false, the default for a file without it,
    // so the second load shows that the value made the round trip.
    EXPECT_TRUE(again.SetReferenceDesignationOnPage);
    EXPECT_EQ(again.WordWrapLength, 20);
}

TEST_F(SettingsPlaces, TheProgramFoldersCopyIsReadOnlyWhileTheSettingsFolderHasNone)
{
    Program.Write(QStringLiteral("Kelsing.ini"), "[Kelsing]\r\nWordWrapLength=0\r\nL=7\r\n");
    const TKelsingSettings installed = Load();
    // The stored 0 is raised to 1, the shortest wrap length accepted here.
    EXPECT_EQ(installed.WordWrapLength, 1);
    EXPECT_EQ(installed.L, 7);
    // The file's defaults for keys it lacks.
    EXPECT_TRUE(installed.WordWrap);
    // Both values are the reverse of a first run, where no file exists at all.
    EXPECT_FALSE(installed.SetReferenceDesignationOnPage);
    // Once the settings folder has a file it wins over the program folder's copy: L is 3, no
    // longer 7.
    Settings.Write(QStringLiteral("Kelsing.ini"), "[Kelsing]\r\nL=3\r\n");
    EXPECT_EQ(Load().L, 3);
}

TEST_F(SettingsPlaces, AProjectWithAStartSymbolButNoPinIndexTakesTheFile)
{
    Settings.Write(QStringLiteral("Kelsing.ini"), "[Kelsing]\r\nL=3\r\n");
    Project[QStringLiteral("L")] = QStringLiteral("44");
    Project[QStringLiteral("WithCables")] = QStringLiteral("False");
    // The last part of the stored start, the pin index, is empty, so the project's L of 44 is
    // passed over for the file's 3. With an index of "1" in the next load the project's values are
    // taken.
    EXPECT_EQ(Load({QStringLiteral("-Q1"), QStringLiteral("2"), String()}).L, 3);
    const TKelsingSettings kept =
        Load({QStringLiteral("-Q1"), QStringLiteral("2"), QStringLiteral("1")});
    EXPECT_EQ(kept.L, 44);
    EXPECT_FALSE(kept.WithCables);
    // The project holds no value for this key, so it gets its default, true, and not one from the
    // settings file.
    EXPECT_TRUE(kept.WithTerminals);
    QStringList written;
    kept.WriteProject(
        [&](const String& key, const String& value) { written << key + "=" + value; });
    // The count catches a key left out on the way back to the project. Booleans are written as the
    // words True and False, the form in which they were read above.
    EXPECT_EQ(written.size(), KelsingSettingKeys().size());
    EXPECT_TRUE(written.contains(QStringLiteral("WithCables=False")));
    EXPECT_TRUE(written.contains(QStringLiteral("L=44")));
}

TEST(StartSymbol, TheStoredSymbolCountsOnlyWhenItIsTheOnlyOne)
{
    const std::vector<std::vector<TWalkSymbol>> pages{
        {Sym(5, QStringLiteral("-Q1"), 0, {QStringLiteral("1"), QStringLiteral("2")})},
        {Sym(9, QStringLiteral("-Q2"), 0, {QStringLiteral("1"), QStringLiteral("2")})}};
    EXPECT_EQ(
        FindLastStartSymbol(pages, QStringLiteral("-Q1"), QStringLiteral("1"), QStringLiteral("2")),
        5u);
    // The name alone is not enough: -Q1 is found with "1" and "2", but not with "1" twice or "2"
    // twice. 0 stands for no symbol.
    EXPECT_EQ(
        FindLastStartSymbol(pages, QStringLiteral("-Q1"), QStringLiteral("1"), QStringLiteral("1")),
        0u);
    EXPECT_EQ(
        FindLastStartSymbol(pages, QStringLiteral("-Q1"), QStringLiteral("2"), QStringLiteral("2")),
        0u);
    // A second -Q1 with the same pins, even on another page, leaves open which one was meant, so
    // the answer is 0 and not the first match.
    auto twice = pages;
    twice[1].push_back(
        Sym(11, QStringLiteral("-Q1"), 0, {QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(
        FindLastStartSymbol(twice, QStringLiteral("-Q1"), QStringLiteral("1"), QStringLiteral("2")),
        0u);

    // Only the last of the three is both a signal and has a single pin: handle 3 is a signal with
    // two pins, and handle 4 has one pin but is no signal.
    const std::vector<TWalkSymbol> page{
        Sym(3, QStringLiteral("input"), st_Signal, {QStringLiteral("1"), QStringLiteral("2")}),
        Sym(4, QStringLiteral("INPUT"), 0, {QStringLiteral("1")}),
        Sym(6, QStringLiteral("Tilgang"), st_Signal, {QStringLiteral("L")})};
    const auto found = DefaultStartSymbol(page);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Handle, 6u);
    // Without handle 6 the result is empty; neither of the near matches is taken instead.
    EXPECT_FALSE(DefaultStartSymbol({page[0], page[1]}));
}

TEST(Picking, StartThenEndFromTheProgramsSelection)
{
    const TWalkSymbol three = Sym(2, QStringLiteral("-Q1"), 0,
                                  {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5")});
    const TWalkSymbol one = Sym(3, QStringLiteral("INPUT"), st_Signal, {QStringLiteral("L1")});
    const TWalkSymbol two =
        Sym(4, QStringLiteral("-K1"), 0, {QStringLiteral("1"), QStringLiteral("2")});
    const std::vector<TWalkSymbol> page{three, one, two};

    TPickState s;
    // The pin's handle is 203, the third pin of symbol 2, so the index becomes 2, counted from 0,
    // while the connection point is the pin's name, "5".
    EXPECT_TRUE(SelectionChanged(s, page, three.Pins[2].Handle, three));
    EXPECT_EQ(s.StartSymbol, QStringLiteral("-Q1"));
    EXPECT_EQ(s.StartHandle, 2u);
    EXPECT_EQ(s.ConnectionIndex, 2);
    EXPECT_EQ(s.ConnectionPoint, QStringLiteral("5"));
    // False means that the next pick is for the end.
    EXPECT_FALSE(s.PickStart);

    TPickState body;
    // A pin handle of 0 stands for the symbol's body. With two pins it stays open which one is
    // meant, so the start is refused and the state is left alone.
    EXPECT_FALSE(SelectionChanged(body, page, 0, two));
    EXPECT_TRUE(body.StartSymbol.isEmpty());
    EXPECT_TRUE(body.PickStart);
    // The body of a symbol with one pin is enough for a start, because only index 0 is possible.
    EXPECT_TRUE(SelectionChanged(body, page, 0, one));
    EXPECT_EQ(body.StartHandle, 3u);
    EXPECT_EQ(body.ConnectionIndex, 0);
    EXPECT_EQ(body.ConnectionPoint, QStringLiteral("L1"));

    // The start again while the end is wanted changes nothing; another symbol is the end.
    const TPickState before = s;
    EXPECT_FALSE(SelectionChanged(s, page, three.Pins[0].Handle, three));
    EXPECT_TRUE(s.EndSymbol.isEmpty());
    EXPECT_FALSE(s.PickStart);
    // The end needs no pin: the body of -K1, refused as a start above, is accepted here. PickStart
    // then turns true again, so the next pick is for a start, while the start already chosen is
    // kept.
    EXPECT_TRUE(SelectionChanged(s, page, 0, two));
    EXPECT_EQ(s.EndSymbol, QStringLiteral("-K1"));
    EXPECT_EQ(s.EndHandle, 4u);
    EXPECT_TRUE(s.PickStart);
    EXPECT_EQ(s.StartSymbol, before.StartSymbol);

    String typed;
    for (const QChar c : QStringLiteral("1a2"))
        if (SpinKeyAccepted(c))
            typed += c;
    EXPECT_EQ(typed, QStringLiteral("12"));
    // Character 8 is the backspace; it has to pass along with the digits, or a typed number could
    // not be corrected.
    EXPECT_TRUE(SpinKeyAccepted(QChar(8)));
}

} // namespace
