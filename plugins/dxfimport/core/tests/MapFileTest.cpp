// Mapping files read from real files, and the lookups an import makes on them.

#include "plugins/dxfimport/core/MappingImport.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The framework builds a new fixture for each test, so data and warnings start fresh there. Within
// one test, repeated calls of Load() work on the same Data and return the same object: a reference
// from an earlier call then shows the newer file, and the warnings add up unless they are cleared.
class MapFile : public ::testing::Test {
protected:
    // The data of a file holding AText; the warnings it gives are kept.
    TAcadMapFileDataImport& Load(const QByteArray& AText)
    {
        Dir.Write(QStringLiteral("ACAD.MAP"), AText);
        // Set before the file is read, so that warnings raised during loading are caught too.
        Data.ImportData().OnWarning = [this](const String& M) { Warnings << M; };
        Data.LoadFromFile(Dir.File(QStringLiteral("ACAD.MAP")));
        return Data.ImportData();
    }
    mrltest::TempDir Dir;
    TAcadMapFileData Data;
    QStringList Warnings;
};

TEST_F(MapFile, ValuesOfEveryKindAndTheirDefaults)
{
    struct TCase {
        const char* Name;
        QByteArray Text;
        double Scale;
        bool Clipping;
        int NormalSnap;
    };
    // Comma and point both work as decimal sign, and section and key names ignore case. A value
    // that cannot be read as a number falls back to its default, 1.0, true or -1, so
    // "Clipping=yes" is true by default and not because of the word. 0x10 is read as hexadecimal
    // and gives 16.
    const TCase Cases[] = {
        {"comma", "[System]\nImportScale=0,5\n", 0.5, true, -1},
        {"point", "[system]\nimportscale=0.5\nClipping=0\n", 0.5, false, -1},
        {"no number", "[System]\nImportScale=abc\nClipping=yes\nSetNormalSnap=x\n", 1.0, true, -1},
        {"hex", "[System]\nSetNormalSnap=0x10\n", 1.0, true, 16},
    };
    for (const TCase& C : Cases) {
        // A new object for each case, so a default seen here cannot be left over from the case
        // before.
        TAcadMapFileData D;
        Dir.Write(QStringLiteral("c.map"), C.Text);
        D.LoadFromFile(Dir.File(QStringLiteral("c.map")));
        EXPECT_DOUBLE_EQ(D.ImportData().ImportScale, C.Scale) << C.Name;
        EXPECT_EQ(D.ImportData().Clipping, C.Clipping) << C.Name;
        EXPECT_EQ(D.ImportData().SetNormalSnap, C.NormalSnap) << C.Name;
        // No case sets these two keys, so they show the defaults that remain when a file sets
        // other values.
        EXPECT_DOUBLE_EQ(D.ImportData().PageScaleLimit, 0.005) << C.Name;
        EXPECT_TRUE(D.ImportData().OptimizeLibTypes) << C.Name;
    }
}

TEST_F(MapFile, ScaleDoesNotDependOnTheProcessLocale)
{
    const QLocale Before;
    // In German the point groups thousands and the comma marks decimals, so reading by locale
    // would refuse or misread 2.25. The default is put back right after loading, as it applies to
    // the whole process.
    QLocale::setDefault(QLocale(QLocale::German));
    auto& D = Load("[System]\nImportScale=2.25\nPageScaleLimit=0,01\n");
    QLocale::setDefault(Before);
    EXPECT_DOUBLE_EQ(D.ImportScale, 2.25);
    EXPECT_DOUBLE_EQ(D.PageScaleLimit, 0.01);
    EXPECT_EQ(QLocale().decimalPoint(), Before.decimalPoint());
}

TEST_F(MapFile, MissingFileGivesDefaultsAndOneLineNamingIt)
{
    // Load() is not used here, since it would create the file. A missing file is not an error: the
    // defaults stay and one warning names the file. An empty file name, by contrast, throws.
    Data.ImportData().OnWarning = [this](const String& M) { Warnings << M; };
    const String Name = Dir.File(QStringLiteral("nothere.map"));
    Data.LoadFromFile(Name);
    EXPECT_DOUBLE_EQ(Data.ImportData().ImportScale, 1.0);
    EXPECT_EQ(Data.ImportData().AppID, ap_Acad);
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].contains(Name)) << Warnings[0].toStdString();
    EXPECT_TRUE(Warnings[0].startsWith(QStringLiteral("File not found")));
    EXPECT_THROW(Data.LoadFromFile(String()), EImportDWGError);
}

TEST_F(MapFile, ApplicationNamesGiveSignedIds)
{
    // Names match in any case, and an unknown or empty name gives -1. That differs from a file
    // that is missing altogether, which leaves ap_Acad.
    const std::pair<const char*, int> Cases[] = {{"ACAD", 0}, {"autocad", 0}, {"Korvane", 1},
                                                 {"akia", 2}, {"VEKS", 7},    {"Other", -1},
                                                 {"", -1}};
    for (const auto& [Name, Id] : Cases) {
        auto& D = Load(QByteArray("[System]\nApplication=") + Name + "\n");
        EXPECT_EQ(D.AppID, Id) << Name;
    }
}

TEST_F(MapFile, PairListsStopAtTheFirstGapAndDropComments)
{
    // The text after "|" is a remark and is cut off. An entry without a comma is kept with an
    // empty source and the value as its target. As import2 is missing, reading ends there and
    // import3 is not seen, so the colour list has two pairs.
    auto& D = Load("[Color]\nimport0=7,3|red to green\nimport1=3\nimport3=5,6\n"
                   "[Layer]\nImport0=WIRES,300\nImport1=BAD,x\nimport2=OFF,-1\n");
    ASSERT_EQ(D.FColors.Count(), 2);
    EXPECT_EQ(D.FColors.Pair(0), std::make_pair(String("7"), String("3")));
    EXPECT_EQ(D.FColors.Pair(1), std::make_pair(String(), String("3")));
    int Color = -1;
    EXPECT_TRUE(D.GetColor(7, false, Color));
    EXPECT_EQ(Color, 3);
    EXPECT_FALSE(D.GetColor(5, false, Color)) << "import3 lies behind the gap";
    String Layer;
    EXPECT_TRUE(D.GetLayer(QStringLiteral("wires"), false, Layer));
    // Layer numbers above 255 are capped, so 300 becomes 255. A target that is no number, or is
    // negative, counts as no mapping at all.
    EXPECT_EQ(Layer, QStringLiteral("#Index255"));
    EXPECT_FALSE(D.GetLayer(QStringLiteral("BAD"), false, Layer));
    EXPECT_FALSE(D.GetLayer(QStringLiteral("OFF"), false, Layer));
}

TEST_F(MapFile, ForcedValuesScanLettersUntilTheFirstGapAfterB)
{
    struct TCase {
        const char* Name;
        QByteArray Text;
        int Symbol, Project;
    };
    // A missing A or B does not end the scan, but a missing C does: with A and C given, C is read;
    // with A and D given, D is not. When two letters set the same mode the later one counts, and a
    // value that is no integer leaves -1.
    const TCase Cases[] = {
        {"B without A", "ImportB=<ForceInSymbolMode>,5\n", 5, -1},
        {"C after a missing B", "ImportA=<forceinprojectmode>,2\nImportC=<ForceInSymbolMode>,4\n",
         4, 2},
        {"D after a missing C", "ImportA=<ForceInSymbolMode>,1\nImportD=<ForceInSymbolMode>,9\n", 1,
         -1},
        {"later letter wins", "ImportA=<ForceInSymbolMode>,1\nImportB=<ForceInSymbolMode>,3\n", 3,
         -1},
        {"no integer", "ImportA=<ForceInSymbolMode>,x\n", -1, -1},
    };
    for (const TCase& C : Cases) {
        // The same data object is loaded again for each case, so loading must first set both
        // values back. The third case would otherwise still show the project value 2 of the
        // second.
        auto& D = Load("[Color]\n" + C.Text);
        EXPECT_EQ(D.ColorForceInSymbolMode, C.Symbol) << C.Name;
        EXPECT_EQ(D.ColorForceInProjectMode, C.Project) << C.Name;
    }
}

TEST_F(MapFile, ColourAndLineStyleChecksReportAndGiveZero)
{
    // Two kinds of bad value behave differently. A number out of range, 15 or 48, still counts as
    // a mapping and gives 0; text that is no number, as for DOTS, gives no mapping. Both are
    // reported, and the whole list is compared, so an extra or repeated warning fails the test.
    auto& D = Load("[Color]\nimport0=1,15\n[LineStyle]\nimport0=DASHED,48\nimport1=DOTS,x\n");
    int Color = -1;
    EXPECT_TRUE(D.GetColor(1, false, Color));
    EXPECT_EQ(Color, 0);
    int Style = -1;
    EXPECT_TRUE(D.GetLineType(QStringLiteral("dashed"), false, Style));
    EXPECT_EQ(Style, 0);
    EXPECT_FALSE(D.GetLineType(QStringLiteral("DOTS"), false, Style));
    EXPECT_EQ(Warnings, QStringList({QStringLiteral("MapFile error: Illegal color value 15"),
                                     QStringLiteral("MapFile error: Illegal linestyle value 48"),
                                     QStringLiteral("Mapfile error. Invalid linetype (x)")}));
}

TEST_F(MapFile, SymbolListsKeepStateAngleAndKindOrder)
{
    // K1 carries a state but no angle, K2 has no suffix, and the blank entry between the
    // semicolons is ignored. HEAD1 is listed under two kinds to show which one is found first.
    auto& D = Load("[SymbolTypes]\nRELAY=K1::State=2;K2; ;HEAD1\nHEAD=head1\nEXPLODE=Frame\n");
    int Type = -1, State = 0, Angle = 0;
    EXPECT_TRUE(D.GetSymbolType(QStringLiteral("k1"), Type, State, Angle));
    EXPECT_EQ(Type, st_Relay);
    EXPECT_EQ(State, 2);
    // The value for "no angle" depends on the suffix: -1 when there is one that names no angle,
    // and 0 when there is no suffix, as for K2.
    EXPECT_EQ(Angle, -1);
    EXPECT_TRUE(D.GetSymbolType(QStringLiteral("K2"), Type, State, Angle));
    EXPECT_EQ(State, -1);
    EXPECT_EQ(Angle, 0);
    EXPECT_TRUE(D.GetSymbolType(QStringLiteral("HEAD1"), Type, State, Angle));
    EXPECT_EQ(Type, st_Head) << "heads are searched before relays";
    EXPECT_FALSE(D.GetSymbolType(QStringLiteral("K3"), Type, State, Angle));
    // A block that is not listed still has its type set, to st_Normal, so the value of the
    // previous lookup does not linger.
    EXPECT_EQ(Type, st_Normal);
    EXPECT_TRUE(D.GetDoExplodeBlock(QStringLiteral("FRAME")));
    EXPECT_FALSE(D.GetDoDeleteBlock(QStringLiteral("FRAME")));
}

TEST_F(MapFile, TextKindsSearchHostTypesFirst)
{
    // PN is listed under two kinds and must resolve to the page number. Page number and location
    // share the first value 2, so the second value is needed to tell them apart. BlockFreeText1 is
    // not in the file and is recognised without it.
    auto& D = Load("[TextTypes]\nPAGENUMBER=PN\nSYMBOLNAME=PN;SN\nLOCATION=LOC\n");
    EXPECT_EQ(D.GetTextType(QStringLiteral("pn")), (TMappedTextType{2, et_PageNumber}));
    EXPECT_EQ(D.GetTextType(QStringLiteral("SN")), (TMappedTextType{3, et_None}));
    EXPECT_EQ(D.GetTextType(QStringLiteral("LOC")), (TMappedTextType{2, et_Location}));
    EXPECT_EQ(D.GetTextType(QStringLiteral("BlockFreeText1")), (TMappedTextType{9, et_None}));
    EXPECT_TRUE(D.ImportExludedBlockRefs) << "a data-field mapping forces the switch";
    EXPECT_TRUE(D.HasTextTypeDatafieldMappings());
}

TEST_F(MapFile, ProjectLayerZeroIsCorrected)
{
    auto& D = Load("[Layer]\nImportA=<ForceInProjectMode>,0\n");
    EXPECT_EQ(D.LayerForceInProjectMode, 0);
    // Loading leaves the 0 in place; the change to 1 and its warning come from this separate step,
    // which has to run before the value is used.
    D.DoCorrect(D.OnWarning);
    EXPECT_EQ(D.LayerForceInProjectMode, 1);
    EXPECT_EQ(Warnings, QStringList(QStringLiteral("Error in mapfile: Project layer cannot be 0")));
    // Unset is the same object as D, so the reload must also undo the corrected 1. A value that is
    // not set stays -1 and raises no warning, because the correction concerns 0 alone.
    auto& Unset = Load("[Layer]\n");
    Warnings.clear();
    Unset.DoCorrect(Unset.OnWarning);
    EXPECT_EQ(Unset.LayerForceInProjectMode, -1);
    EXPECT_TRUE(Warnings.isEmpty());
}

TEST_F(MapFile, LayerRolesKeepLayersOutOfTheMapping)
{
    // SYM is a symbol layer and also has a mapping to 4. Outside symbols the role wins and no
    // mapping is given; inside symbols the forced layer 6 is used, so the 4 appears in neither
    // answer.
    auto& D = Load("[Layer]\nDeleteLayer=HIDE\nSymbolLayer=SYM\nimport0=SYM,4\n"
                   "ImportA=<ForceInSymbolMode>,6\n");
    String L;
    EXPECT_FALSE(D.GetLayer(QStringLiteral("sym"), false, L));
    EXPECT_TRUE(D.GetLayer(QStringLiteral("SYM"), true, L));
    EXPECT_EQ(L, QStringLiteral("#Index6"));
    EXPECT_TRUE(D.GetDoDeleteLayer(QStringLiteral("hide")));
}

// ---- mapping of one import -------------------------------------------------------------

TEST_F(MapFile, ImportMappingAnswersWhereTheFileIsSilent)
{
    // The file lists PIN[0], yet the lookup is for PIN: the bracketed index is not part of the
    // name that is compared.
    auto& D = Load("[TextTypes]\nPINNAME=PIN[0]\n[Color]\nimport0=4,10\n");
    TAcadMappingImport M(&D);
    EXPECT_EQ(M.GetTextType(QStringLiteral("PIN")), (TMappedTextType{7, et_None}));
    EXPECT_EQ(M.GetColor(1, -1, false), 0) << "red index draws black";
    EXPECT_EQ(M.GetColor(3, -1, false), PackRgb(0, 255, 0));
    EXPECT_EQ(M.GetColor(4, -1, false), 255 + 256 * 128) << "host colour 10 is (255,128,0)";
    // A true colour packs red lowest, blue highest.
    EXPECT_EQ(M.GetColor(30, 0x102030, false), 0x10 + 256 * 0x20 + 65536 * 0x30);
    // Inside a symbol, layer 0 and byblock give an empty name; outside one, layer 0 keeps its own
    // name.
    EXPECT_EQ(M.GetLayer(QStringLiteral("0"), true), String());
    EXPECT_EQ(M.GetLayer(QStringLiteral("byblock"), true), String());
    EXPECT_EQ(M.GetLayer(QStringLiteral("0"), false), QStringLiteral("0"));
    // A layer noted as unsupported during the import is sent to index 255, though the file says
    // nothing about it.
    M.AdjustedMapping().UnsupportedLayers.Add(QStringLiteral("L300"));
    EXPECT_EQ(M.GetLayer(QStringLiteral("L300"), false), QStringLiteral("#Index255"));
    EXPECT_EQ(M.GetLineType(QStringLiteral("dashdot"), false), 3);
    EXPECT_EQ(M.GetLineType(QStringLiteral("CENTER"), false), 0);
    // txt gives KORVANE even though the list contains it. Another font is kept, spelled as it was
    // asked for, if the list has it in any case, and is replaced by KORVANE if not.
    EXPECT_EQ(M.GetFontName(QStringLiteral("txt"), {QStringLiteral("TXT")}),
              QStringLiteral("KORVANE"));
    EXPECT_EQ(M.GetFontName(QStringLiteral("Arial"), {QStringLiteral("arial")}),
              QStringLiteral("Arial"));
    EXPECT_EQ(M.GetFontName(QStringLiteral("Arial"), {}), QStringLiteral("KORVANE"));
}

TEST_F(MapFile, TextMappingRunsFileReplacementsThenCodes)
{
    auto& D = Load("[TheText]\nimport0=motor,M\n");
    TAcadMappingImport M(&D);
    // \U+ takes the next four characters as hexadecimal digits, so the C after 00B0 stays as text.
    // If they are no digits they are dropped, leaving the 1 of ZZZZ1, and a code cut short
    // disappears. The %% codes work in either case, and %%% gives a single percent sign.
    const std::pair<const char*, const char*> Cases[] = {
        {"\\U+00B0C", "°C"}, {"\\U+ZZZZ1", "1"}, {"%%c20", "Ø20"}, {"%%P1 %%d", "±1 °"},
        {"MOTOR 1", "M 1"},  {"100%%%", "100%"}, {"\\U+00", ""}};
    for (const auto& [In, Out] : Cases) {
        String S = QString::fromUtf8(In);
        // Changes the string in place, so each case needs a copy of its own.
        M.TextMapping(S);
        EXPECT_EQ(S, QString::fromUtf8(Out)) << In;
    }
}

TEST_F(MapFile, TextSizesScalesAndTheZeroScale)
{
    auto& D = Load("[TextTypes]\nTextHeightToWidth=0.8\n[System]\nImportScale=0\n");
    TAcadMappingImport M(&D);
    // The width is height times ratio: 2.5 * 0.8 = 2.0. A ratio of 0 would make text without
    // width, so 0.6 is used in its place, giving 1.5. The ratio is changed after M was built and
    // still takes effect, as M reads it from D.
    EXPECT_DOUBLE_EQ(M.GetTextSize(QString(), 1, 2.5).X, 2.0);
    D.TextHeightToWidth = 0;
    EXPECT_DOUBLE_EQ(M.GetTextSize(QString(), 1, 2.5).X, 1.5);
    // The factor is the larger of the first two scales without its sign: 1 and -2 give 2, -3 and 2
    // give 3. The third scale has no influence, as the 5 shows.
    EXPECT_DOUBLE_EQ(M.GetSymbolScaleFactor(1, -2, 1), 2);
    EXPECT_DOUBLE_EQ(M.GetSymbolScaleFactor(1, 1, 5), 1);
    EXPECT_DOUBLE_EQ(M.GetSymbolScaleFactor(-3, 2, 1), 3);
    // A scale of 0 loads without complaint and is refused when it is asked for. The exception is
    // caught by hand because its text is checked as well as its type.
    try {
        M.ImportScale();
        FAIL() << "a zero scale is refused";
    } catch (const EImportDWGError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Scale=0"));
    }
}

} // namespace

TEST_F(MapFile, NameListsTakeQuotedNamesAndTheEditorsPreviousPageKey)
{
    // Quotes let a name contain the separator, and a doubled quote inside them stands for one: the
    // list holds A, D;E, x"y and B C. The semicolon at the end adds no further name. Both
    // spellings of the previous-page key lead to the same text type.
    auto& D = Load("[SymbolTypes]\nDELETED=A;\"D;E\";\"x\"\"y\";B C;\nEXPLODE=P;Q\n"
                   "[TextTypes]\nPREVIOUSUSESPAGE=PREV1;\nPREVUSEDPAGE=PREV2\n");
    EXPECT_TRUE(D.GetDoDeleteBlock(QStringLiteral("D;E")));
    EXPECT_TRUE(D.GetDoDeleteBlock(QStringLiteral("x\"y")));
    EXPECT_TRUE(D.GetDoDeleteBlock(QStringLiteral("B C")));
    EXPECT_FALSE(D.GetDoDeleteBlock(QStringLiteral("D")));
    EXPECT_TRUE(D.GetDoExplodeBlock(QStringLiteral("Q")));
    for (const char* Tag : {"PREV1", "PREV2"})
        EXPECT_EQ(D.GetTextType(QLatin1String(Tag)), (TMappedTextType{2, et_PreviousUsedPage}))
            << Tag;
}

TEST(MapNames, JoinAndSplitKeepEveryName)
{
    // The part from "|" on is dropped when joining, so it does not come back from splitting.
    // Quotes are added where a name contains a semicolon or a quote; a space alone does not need
    // them.
    const QStringList Names{QStringLiteral("A"), QStringLiteral("B C|prompt"),
                            QStringLiteral("D;E"), QStringLiteral("x\"y")};
    const String Value = JoinMapNames(Names);
    EXPECT_EQ(Value, QStringLiteral("A;B C;\"D;E\";\"x\"\"y\";"));
    EXPECT_EQ(SplitMapNames(Value), (QStringList{QStringLiteral("A"), QStringLiteral("B C"),
                                                 QStringLiteral("D;E"), QStringLiteral("x\"y")}));
    EXPECT_EQ(JoinMapNames({}), String());
    // An empty name is written as a quoted pair, which keeps a list of one empty name apart from a
    // list with no names.
    EXPECT_EQ(JoinMapNames({String()}), QStringLiteral("\"\";"));
    EXPECT_EQ(SplitMapNames(QStringLiteral("\"\";")), QStringList{String()});
    // The key is the caption without its spaces.
    EXPECT_EQ(MapListKey(QStringLiteral("PREVIOUS USES PAGE")), QStringLiteral("PREVIOUSUSESPAGE"));
}
