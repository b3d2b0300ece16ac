// The start's switches and the settings they change, the configuration window's lines, the
// drop-down lists in the settings file and the edits of the mask and title texts.

#include "tools/symboldoc/core/GlimmarStartup.h"

#include "platform/rtl/Exceptions.h"

#include "tests/testmain/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace symboldoc;

TEST(GlimmarStartup, SwitchesMatchWithoutCaseAndKeepTheCaseOfTheirValues)
{
    // Only a colon behind the switch is dropped. The slash in "/PROJECTDIR/tmp/Out/Doc" belongs to
    // the value, which is therefore still an absolute path.
    const TGlimmarSwitches S = ParseGlimmarSwitches(
        {QStringLiteral("/symboldir:/Data/My Lib"), QStringLiteral("-b"),
         QStringLiteral("/PROJECTDIR/tmp/Out/Doc"), QStringLiteral("/IniFile:Night")});
    EXPECT_TRUE(S.Batch);
    EXPECT_FALSE(S.Project);
    EXPECT_FALSE(S.Help);
    EXPECT_EQ(S.SymbolDir, QStringLiteral("/Data/My Lib"));
    EXPECT_EQ(S.ProjectDir, QStringLiteral("/tmp/Out/Doc"));
    EXPECT_EQ(S.IniFile, QStringLiteral("Night"));

    // The one-letter switches must match as a whole, unlike the prefix switches: "/PX" is not "/p"
    // with a value, and "/BATCH" does not turn on Batch.
    EXPECT_TRUE(ParseGlimmarSwitches({QStringLiteral("/p")}).Project);
    EXPECT_FALSE(ParseGlimmarSwitches({QStringLiteral("/PX")}).Project);
    EXPECT_FALSE(ParseGlimmarSwitches({QStringLiteral("/BATCH")}).Batch);
    EXPECT_TRUE(ParseGlimmarSwitches({QStringLiteral("/?")}).Help);
    // A prefix switch takes a longer word too, as the program always did.
    EXPECT_EQ(ParseGlimmarSwitches({QStringLiteral("/SYMBOLDIRX")}).SymbolDir, QStringLiteral("X"));
    // A plain path is no switch's value.
    EXPECT_TRUE(ParseGlimmarSwitches({QStringLiteral("/nfs/lib")}).SymbolDir.isEmpty());
}

TEST(GlimmarStartup, TheApplicationIniStaysInTheHomeFolder)
{
    mrltest::TempDir Home;
    const String H = Home.Path() + u'/';
    EXPECT_EQ(ApplicationIniPath(H, {}), H + QStringLiteral("GLIMMAR.INI"));
    // A bare name gets ".INI" added, while one with an extension, as "N.cfg" below, keeps its own.
    EXPECT_EQ(ApplicationIniPath(H, QStringLiteral("Night")),
              H + QStringLiteral("GLIMMAR_Night.INI"));
    EXPECT_EQ(ApplicationIniPath(H, QStringLiteral("N.cfg")), H + QStringLiteral("GLIMMAR_N.cfg"));
    // An existing file of another case is the one meant.
    Home.Write(QStringLiteral("Glimmar.ini"), "[Application]\n");
    EXPECT_EQ(ApplicationIniPath(H, {}), H + QStringLiteral("Glimmar.ini"));
    // A name that leads out of the home folder raises an exception instead of yielding a path.
    EXPECT_THROW(ApplicationIniPath(H, QStringLiteral("/../../etc/passwd")), Exception);
}

TEST(GlimmarStartup, SwitchesChangeTheLoadedSettings)
{
    mrltest::TempDir Dir;
    const String Existing = Dir.Path();
    const String Program = QStringLiteral("/prog/Symbols/");
    // The switches are filled by position, Batch first and SymbolDir fifth, so a change to the
    // order of the fields in TGlimmarSwitches must be followed here. The rows fix the precedence.
    // In batch the switch wins and a missing library is left alone. Otherwise an existing library
    // wins, then the folder of the switch, then the program's own.
    struct {
        const char* Name;
        TGlimmarSwitches Switches;
        String Library;
        String Expected;
    } const Cases[] = {
        {"batch takes the folder",
         {true, false, false, false, QStringLiteral("/Lib/A"), {}, {}},
         Existing,
         QStringLiteral("/Lib/A")},
        {"interactive keeps an existing library",
         {false, false, false, false, QStringLiteral("/Lib/A"), {}, {}},
         Existing,
         Existing},
        {"interactive replaces a missing library",
         {false, false, false, false, Existing, {}, {}},
         QStringLiteral("/gone"),
         Existing},
        {"a missing library falls back on the program's",
         {false, false, false, false, {}, {}, {}},
         QStringLiteral("/gone"),
         Program},
        {"batch keeps a missing library",
         {true, false, false, false, {}, {}, {}},
         QStringLiteral("/gone"),
         QStringLiteral("/gone")},
        {"a mask in an existing folder is kept",
         {false, false, false, false, {}, {}, {}},
         Existing + QStringLiteral("/IEC_K*.SYM|/gone"),
         Existing + QStringLiteral("/IEC_K*.SYM|/gone")},
    };
    for (const auto& C : Cases) {
        // A fresh Config for each row keeps one row's library from reaching the next. No row asks
        // for the project, so SymbolsInProject must stay false.
        TConfigGlimmar Config;
        Config.SymbolLibrary = C.Library;
        ApplySwitches(Config, C.Switches, Program);
        EXPECT_EQ(Config.SymbolLibrary, C.Expected) << C.Name;
        EXPECT_FALSE(Config.SymbolsInProject) << C.Name;
    }

    TConfigGlimmar Config;
    Config.SymbolLibrary = Existing;
    TGlimmarSwitches S;
    S.Project = true;
    S.ProjectDir = Existing;
    ApplySwitches(Config, S, Program);
    EXPECT_TRUE(Config.SymbolsInProject);
    // An existing folder gets the file name GLIMMAR appended. The two cases below reuse Config and
    // S, so each call has to replace the earlier file name: a path to a file is taken as given,
    // and a trailing slash marks a folder.
    EXPECT_EQ(Config.ProjectFilename, QDir(Existing).filePath(QStringLiteral("GLIMMAR")));
    S.ProjectDir = QStringLiteral("/Out/Doc.PRO");
    ApplySwitches(Config, S, Program);
    EXPECT_EQ(Config.ProjectFilename, QStringLiteral("/Out/Doc.PRO"));
    S.ProjectDir = QStringLiteral("/Out/");
    ApplySwitches(Config, S, Program);
    EXPECT_EQ(Config.ProjectFilename, QStringLiteral("/Out/GLIMMAR"));
}

TEST(GlimmarStartup, TheConfigurationWindowNamesWhatARunWillDo)
{
    TConfigGlimmar C;
    C.SymbolLibrary = QStringLiteral("/Lib");
    // Compares whole lists, so the order of the lines counts as well as their text. The second
    // argument alone decides on the batch line.
    EXPECT_EQ(ConfigWindowLines(C, true),
              (QStringList{QStringLiteral("Automatic batch execution"),
                           QStringLiteral("Documentation of symbol library"),
                           QStringLiteral("Symbol library: /Lib"),
                           QStringLiteral("Page header: A3GLIMMAR.SYM"),
                           QStringLiteral("New glimmar-projects title: Glimmar")}));
    // With symbols from the project the library line disappears, although SymbolLibrary is still
    // set. MakeList adds its line between the page header and the title.
    C.SymbolsInProject = true;
    C.MakeList = true;
    EXPECT_EQ(ConfigWindowLines(C, false),
              (QStringList{QStringLiteral("Documentation of symbols in current project"),
                           QStringLiteral("Page header: A3GLIMMAR.SYM"),
                           QStringLiteral("Make symbol list with page header A4GLIMMARL.SYM"),
                           QStringLiteral("New glimmar-projects title: Glimmar")}));
}

TEST(GlimmarStartup, DropDownListsRoundTripThroughTheSettingsText)
{
    const QStringList Items = {QStringLiteral("*"), QStringLiteral("/My Lib/*"),
                               QStringLiteral("a,b"), QStringLiteral("say \"x\"")};
    const String Text = EncodeItemList(Items);
    // Items with a blank, a comma or a quote are put in double quotes, inner quotes doubled, while
    // "*" stays bare. Single quotes enclose the whole list.
    EXPECT_EQ(Text, QStringLiteral("'*,\"/My Lib/*\",\"a,b\",\"say \"\"x\"\"\"'"));
    EXPECT_EQ(DecodeItemList(Text), Items);
    // The file gives the text back without its single quotes.
    EXPECT_EQ(DecodeItemList(Text.mid(1, Text.size() - 2)), Items);
    // A list typed by hand needs no quotes: blanks around an item are cut and empty items dropped,
    // so four parts leave two.
    EXPECT_EQ(DecodeItemList(QStringLiteral("A4GLIMMARL.SYM, ,,B.SYM")),
              (QStringList{QStringLiteral("A4GLIMMARL.SYM"), QStringLiteral("B.SYM")}));
}

TEST(GlimmarStartup, MaskTextsAreMadeWholeAndMerged)
{
    // A folder gets "*" here, not "*.SYM", joined with a slash only where none ends the text.
    // Masks, bracketed tokens and the empty text stay unchanged.
    struct {
        const char *Text, *Normalised;
    } const Whole[] = {
        {"/lib/relays", "/lib/relays/*"}, {"/lib/", "/lib/*"},    {"C:\\lib\\", "C:\\lib\\*"},
        {"/lib/*.SYM", "/lib/*.SYM"},     {"[%STD%]", "[%STD%]"}, {"", ""},
    };
    for (const auto& W : Whole)
        EXPECT_EQ(NormaliseMaskText(QLatin1String(W.Text)), QLatin1String(W.Normalised)) << W.Text;

    const String E = QStringLiteral("/new/*");
    // At caret 0 the new mask replaces the text, and so it does with a lone "*" between blanks. At
    // the end it is appended, and a separator already standing there, "|" or ";", is used instead
    // of a second one.
    struct {
        const char* Text;
        int Caret;
        const char* Merged;
    } const Merges[] = {
        {"/a/*", 0, "/new/*"},
        {" * ", 2, "/new/*"},
        {"/a/*", 4, "/a/*|/new/*"},
        {"/a/*|", 5, "/a/*|/new/*"},
        {"/a/*;", 5, "/a/*;/new/*"},
        // Inside a mask: after the entry the caret stands in, never an empty mask.
        {"/a/*|/b/*", 2, "/a/*|/new/*|/b/*"},
        {"/a/*|/b/*", 7, "/a/*|/b/*|/new/*"},
    };
    for (const auto& M : Merges)
        EXPECT_EQ(MergeMaskText(QLatin1String(M.Text), M.Caret, E), QLatin1String(M.Merged))
            << M.Text << " at " << M.Caret;
}

TEST(GlimmarStartup, RecentMasksKeepTenNewestFirst)
{
    QStringList Items;
    // Twelve masks go in, /m0 to /m11, so the two oldest drop out and /m2 is the last one left.
    for (int K = 0; K < 12; ++K)
        Items = AddRecentMask(Items, QStringLiteral("/m%1/*").arg(K));
    ASSERT_EQ(Items.size(), 10);
    EXPECT_EQ(Items.first(), QStringLiteral("/m11/*"));
    EXPECT_EQ(Items.last(), QStringLiteral("/m2/*"));
    // A mask already in the list leaves it untouched: /m5 is not moved to the front.
    EXPECT_EQ(AddRecentMask(Items, QStringLiteral("/m5/*")), Items);
}

TEST(GlimmarStartup, ADatafieldCodeGoesInAtTheCaretWithABlank)
{
    int Caret = 4;
    EXPECT_EQ(InsertDatafieldCode(QStringLiteral("Doc of"), Caret, 0),
              QStringLiteral("Doc [SYMBOLLIBRARY] of"));
    // The caret ends behind the inserted blank: 4 plus 15 characters of the code plus 1 make 20.
    EXPECT_EQ(Caret, 20);
    // A caret beyond the text counts as its end: 99 becomes 1 in "x", and the 7 characters of
    // "[DATE] " move it to 8.
    Caret = 99;
    EXPECT_EQ(InsertDatafieldCode(QStringLiteral("x"), Caret, 6), QStringLiteral("x[DATE] "));
    EXPECT_EQ(Caret, 8);
    // Index 7 stands for no code, so the text comes back unchanged.
    EXPECT_EQ(InsertDatafieldCode(QStringLiteral("x"), Caret, 7), QStringLiteral("x"));
}
