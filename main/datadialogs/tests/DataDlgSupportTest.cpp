/*
 * Checks the helper functions behind the data dialogs against small tables of inputs and worked
 * results: column fitting, pin row stepping, field splitting, value list files, wire colours and
 * the database lookup. Several of them depend on state shared by the whole process, namely the
 * home and program folders, the program type and the installed database callbacks. The tests that
 * change this state put it back or clear it before they end, so later tests do not inherit it. The
 * file tests work in a temporary directory held by TFolders.
 */
#include "datadialogs/DataDlgSupport.h"
#include "foundation/ProgramState.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

// A grid of the given column widths whose client area is AClient pixels wide.
std::vector<int> Fitted(std::vector<int> AWidths, int AClient, Byte AMode,
                        const std::vector<int>& AColumns, int AMinWidth)
{
    // Frame, headers and scroll bars would take pixels from the viewport. With them gone the
    // viewport is as wide as the grid, so the expected widths follow from AClient alone.
    QTableWidget Grid;
    Grid.setFrameStyle(QFrame::NoFrame);
    Grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid.verticalHeader()->hide();
    Grid.horizontalHeader()->hide();
    Grid.setColumnCount(int(AWidths.size()));
    for (int C = 0; C < int(AWidths.size()); ++C)
        Grid.setColumnWidth(C, AWidths[std::size_t(C)]);
    Grid.resize(AClient, 200);
    // Shown before the fit so that the viewport has its real width, which the next check confirms.
    Grid.show();
    EXPECT_EQ(Grid.viewport()->width(), AClient);
    FitGridColumnsToWidth(&Grid, AMode, AColumns, AMinWidth);
    std::vector<int> Result;
    for (int C = 0; C < Grid.columnCount(); ++C)
        Result.push_back(Grid.columnWidth(C));
    return Result;
}

// ASSERT_TRUE needs a function returning void, and a failure leaves this helper but not the
// calling test. F closes on return, so the bytes are in the file before the tested function reads
// it.
void WriteBytes(const QString& AFile, const QByteArray& ABytes)
{
    QFile F(AFile);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(ABytes);
}

// The user's and the program's folders for one test.
class TFolders {
public:
    // The initialisers read the old folders before the body sets the new ones.
    TFolders() : FOldHome(HomeFolder()), FOldProgram(ProgramFolder())
    {
        QDir(Root.path()).mkpath(QStringLiteral("home"));
        QDir(Root.path()).mkpath(QStringLiteral("program"));
        SetHomeFolder(Home());
        SetProgramFolder(Program());
    }
    // The body runs before the members are destroyed, so the old folders are back before Root
    // deletes its directory. This also holds when an ASSERT leaves the test early.
    ~TFolders()
    {
        SetHomeFolder(FOldHome);
        SetProgramFolder(FOldProgram);
    }
    // The trailing slash lets the tests append a bare file name.
    QString Home() const { return Root.path() + QStringLiteral("/home/"); }
    QString Program() const { return Root.path() + QStringLiteral("/program/"); }

    QTemporaryDir Root;

private:
    String FOldHome, FOldProgram;
};

} // namespace

TEST(DataDlgSupport, FitGridColumnsTable)
{
    struct TCase {
        std::vector<int> Widths;
        int Client;
        Byte Mode;
        std::vector<int> Columns;
        std::vector<int> Expected;
    };
    // The width left over is divided among the columns that may change, less one pixel, and that
    // share is added to each of them: 400 - 180 = 220 in the first row. Mode 0 changes the listed
    // columns, or all for an empty list; mode 1 keeps the listed ones and changes the rest.
    const TCase Cases[] = {
        {{50, 60, 70}, 400, 0, {}, {122, 132, 142}},  // 220 div 3 - 1 = 72
        {{50, 60, 70}, 400, 1, {0}, {50, 169, 179}},  // column 0 kept, 220 div 2 - 1
        {{50, 60, 70}, 150, 0, {}, {50, 50, 59}},     // -30 div 3 - 1 = -11, minimum 50
        {{50, 60, 70}, 183, 0, {}, {50, 60, 70}},     // 3 div 3 - 1 = 0: nothing changes
        {{50, 60, 70}, 400, 0, {5}, {122, 132, 142}}, // an index outside: all columns
        {{50, 60, 70}, 400, 0, {1}, {50, 279, 70}},   // only the listed one
        {{100, 100}, 400, 1, {2}, {199, 199}},        // a kept column the grid lacks
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Fitted(C.Widths, C.Client, C.Mode, C.Columns, 50), C.Expected)
            << C.Client << " mode " << int(C.Mode);
    QTableWidget Empty;
    FitGridColumnsToWidth(&Empty, 0, {}, 50); // no column: nothing happens
    EXPECT_EQ(ExtraPerColumn(-30, 3), -11);
    // With no column to share the width the result is 0 instead of a division by zero.
    EXPECT_EQ(ExtraPerColumn(100, 0), 0);
}

TEST(DataDlgSupport, PinRowSteps)
{
    std::set<String> Used{QStringLiteral("1"), QStringLiteral("2")};
    auto IsUsed = [&Used](const String& S) { return Used.count(S) > 0; };
    struct TCase {
        const char* Text;
        int Mode;
        int MaxLength;
        bool Hash;
        const char* Expected;
    };
    // Mode 1 counts up without asking for used rows: "4" gives "5", and "?" gives "1" although "1"
    // is taken. Mode 2 gives "0" for "?" and for an empty text. Mode 3 looks for a free row: "?"
    // passes the taken "1" and "2" and gives "3", while "5" is free and stays.
    const TCase Cases[] = {
        {"?", 1, 1, true, "1"}, {"*", 1, 1, false, "1"}, {"?", 2, 1, true, "0"},
        {"", 2, 1, true, "0"},  {"4", 1, 1, true, "5"},  {"?", 3, 1, true, "3"},
        {"5", 3, 1, true, "5"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(StepPinRowText(QString::fromLatin1(C.Text), C.Mode, C.MaxLength, C.Hash, IsUsed),
                  QString::fromLatin1(C.Expected))
            << C.Text << " mode " << C.Mode;
    // Every row up to the maximum length taken: "?" with a "#" mask, "*" without.
    auto All = [](const String&) { return true; };
    EXPECT_EQ(StepPinRowText(QStringLiteral("?"), 3, 1, true, All), QStringLiteral("?"));
    EXPECT_EQ(StepPinRowText(QStringLiteral("?"), 3, 1, false, All), QStringLiteral("*"));
    EXPECT_EQ(DoMaskString(QStringLiteral("??"), QStringLiteral("X??.1"), QStringLiteral("7"), 2),
              QStringLiteral("X7.1"));
    EXPECT_EQ(DoMaskString(QStringLiteral("#"), QStringLiteral("X1"), QStringLiteral("7"), 1),
              QStringLiteral("X1"));
}

TEST(DataDlgSupport, FieldBoxValueSplitsOverTheRowsBelow)
{
    using V = std::vector<String>;
    const String Abc = QStringLiteral("a++b++c");
    EXPECT_EQ(SplitFieldBoxValue(Abc, 1, 4), (V{"a", "b", "c"})); // rows 2 to 4 of 4
    EXPECT_EQ(SplitFieldBoxValue(Abc, 2, 4), (V{"a", "b"}));      // row 3: c dropped
    // The last piece is a single blank and is left out, although four rows are available.
    EXPECT_EQ(SplitFieldBoxValue(QStringLiteral("a++b++ "), 0, 4), (V{"a", "b"}));
    // Without a separator the text stays one value.
    EXPECT_EQ(SplitFieldBoxValue(QStringLiteral("plain"), 3, 4), (V{"plain"}));
}

TEST(DataDlgSupport, ValueListFilesAreFoundAndRead)
{
    TFolders Folders;
    // The user's folder wins; names are matched without regard to case.
    WriteBytes(Folders.Program() + QStringLiteral("Colour_B.SDD"), "program\n");
    WriteBytes(Folders.Home() + QStringLiteral("colour_b.sdd"), "home\n");
    // The blank becomes an underscore and the full stop a D; the extension keeps its own dot.
    EXPECT_EQ(ValueListFileName(QStringLiteral("Wire colour."), QStringLiteral(".SDD")),
              QStringLiteral("Wire_colourD.SDD"));
    const String Found = FindDataDlgFile(QStringLiteral("Colour_B.SDD"));
    EXPECT_TRUE(Found.startsWith(Folders.Home())) << Found.toStdString();
    EXPECT_TRUE(FindDataDlgFile(QStringLiteral("Missing.SDD")).isEmpty());

    QStringList Lines;
    String Error;
    // A code-page file gets the old stroke-font signs replaced; a UTF-8 file with its mark keeps
    // them.
    WriteBytes(Folders.Program() + QStringLiteral("ansi.LDD"), "10 \xB7\n\x84 PE\n");
    ASSERT_TRUE(LoadValueList(Folders.Program() + QStringLiteral("ansi.LDD"), Lines, Error));
    EXPECT_EQ(Lines, (QStringList{QStringLiteral("10 \u00B2"), QStringLiteral("\u23DA PE")}));
    // The literal is split because a hex escape takes in all hex digits after it: joined, \xBF
    // would swallow the "10".
    WriteBytes(Folders.Program() + QStringLiteral("utf8.LDD"), "\xEF\xBB\xBF"
                                                               "10 \xC2\xB7\n");
    // Lines still holds the two entries of the previous file; the load must replace them, not
    // append.
    ASSERT_TRUE(LoadValueList(Folders.Program() + QStringLiteral("utf8.LDD"), Lines, Error));
    EXPECT_EQ(Lines, QStringList{QStringLiteral("10 \u00B7")});
    // Unreadable: false, naming the file.
    const String Locked = Folders.Program() + QStringLiteral("locked.SDD");
    WriteBytes(Locked, "x\n");
    QFile::setPermissions(Locked, QFileDevice::Permissions());
    // Some accounts can read a file without any permissions. The failure is checked just where
    // opening really fails.
    if (!QFile(Locked).open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(LoadValueList(Locked, Lines, Error));
        EXPECT_TRUE(Error.contains(Locked)) << Error.toStdString();
    }
}

TEST(DataDlgSupport, WireColoursFallBackToTheBuiltInCodes)
{
    // Both folders start empty, so the first call finds no list and returns the built-in codes.
    // The second call must see the file written in between.
    TFolders Folders;
    const QStringList Codes = ConductorColorCodes();
    ASSERT_EQ(Codes.size(), 13);
    EXPECT_EQ(Codes.first(), QStringLiteral("BK"));
    EXPECT_EQ(Codes.last(), QStringLiteral("GNYE"));
    WriteBytes(Folders.Program() + QStringLiteral("conductorcolor.ini"), "RD\nBU\n");
    EXPECT_EQ(ConductorColorCodes(), (QStringList{QStringLiteral("RD"), QStringLiteral("BU")}));
}

TEST(DataDlgSupport, DatabaseLookupSearchesTheFirstGivenText)
{
    // The callbacks log their names here, so a comparison checks both which of them ran and in
    // what order.
    std::vector<std::string> Calls;
    TDataDlgDatabase D;
    D.SetDataBaseData = [&](const String&, const String&, const String&) {
        Calls.push_back("preset");
    };
    D.SetDBArticleFound = [&](const String&) { Calls.push_back("article"); };
    D.FindDBTypeEx = [&](const String&, bool AInteractive) {
        Calls.push_back(AInteractive ? "type interactive" : "type");
        return 1;
    };
    D.FindDBSymbols = [&](const String&) {
        Calls.push_back("symbol");
        return 1;
    };
    D.GetdataBasedata = [&](bool) {
        Calls.push_back("show");
        return true;
    };
    SetDataDlgDatabase(D);
    using V = std::vector<std::string>;
    EXPECT_TRUE(ShowArticleInDatabase(QStringLiteral("A1"), QStringLiteral("T"), "S"));
    EXPECT_EQ(Calls, (V{"preset", "article", "show"}));
    Calls.clear();
    // A text of one blank counts as not given, so the search moves on from the article to the
    // type.
    ShowArticleInDatabase(QStringLiteral(" "), QStringLiteral("T"), QStringLiteral("S"));
    EXPECT_EQ(Calls, (V{"preset", "type", "show"}));
    Calls.clear();
    ShowArticleInDatabase(String(), String(), QStringLiteral("S"));
    EXPECT_EQ(Calls, (V{"preset", "symbol", "show"}));
    Calls.clear();
    // With nothing to search for, the presetting and the database window still follow.
    ShowArticleInDatabase(String(), String(), String());
    EXPECT_EQ(Calls, (V{"preset", "show"}));
    // The callbacks refer to the local Calls, so they are removed before it goes out of scope.
    // Without them the lookup returns false.
    SetDataDlgDatabase({});
    EXPECT_FALSE(ShowArticleInDatabase(QStringLiteral("A1"), String(), String()));
}

TEST(DataDlgSupport, AlwaysDotsOnlyInTheSymbolEditorOfTypesTwoAndThree)
{
    // The program type is global. The loop uses EXPECT, which does not leave the test, so the
    // restoring line at the end is reached.
    const int Old = ProgramType();
    for (int Type : {1, 2, 3, 4}) {
        SetProgramType(Type);
        const bool Types23 = Type == 2 || Type == 3;
        EXPECT_EQ(AlwaysDotsAvailable(true, 0), Types23) << Type;
        EXPECT_FALSE(AlwaysDotsAvailable(false, 0));
        EXPECT_FALSE(AlwaysDotsAvailable(true, 0x23));
    }
    SetProgramType(Old);
}
