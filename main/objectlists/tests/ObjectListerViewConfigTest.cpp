/*
 * Checks how column settings are stored as text, loaded by view name, derived from older settings
 * and applied to the order of the columns. A config holds a view name and a list of columns, each
 * with visibility, type and width; the parser and the writer turn it into one settings string and
 * back. When nothing is stored, the default is built from the old numbered column lists, whose
 * numbers are translated per view. The last test covers how the provider splits the text of a
 * full-name search.
 */
#include "ObjectListerTestProject.h"

#include "objectlists/ObjectListerProvider.h"
#include "objectlists/ObjectListerViewConfig.h"
#include "objectlists/RegisterObjectLists.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"

#include <gtest/gtest.h>

using namespace objlister;
using namespace oltest;

namespace {

using TCol = TViewConfig::TColumn;

TViewConfig Config(const QString& AName, std::vector<TCol> AColumns)
{
    TViewConfig R;
    R.ViewName = AName;
    R.Columns = std::move(AColumns);
    return R;
}

} // namespace

TEST(ObjectListerViewConfig, TextsParseAsStoredAndUnreadableNumbersMatchNothing)
{
    // Blanks before the view name are dropped, but the one after it stays, hence "symbols " in the
    // second case. A column type is one byte, so -56 is read as 256-56=200.
    struct TCase {
        const char* Text;
        TViewConfig Expected;
    };
    const TCase Cases[] = {
        {"terminals,(0[on,120];8[off,-1])", Config("terminals", {{true, 0, 120}, {false, 8, -1}})},
        // Letter case of "off", blanks around the parts, a negative type as its byte.
        {"  symbols , ( 3[OFF,7] ; -56[on,0] )  ",
         Config("symbols ", {{false, 3, 7}, {true, 200, 0}})},
        {"pages", Config("pages", {})},
        {"texts,()", Config("texts", {})},
        // No number: type 255 (nothing else read), width -1.
        {"lines,(x[on,5];60[on,wide])", Config("lines", {{false, 255, -1}, {true, 60, -1}})},
    };
    for (const TCase& C : Cases) {
        const TViewConfig Got = ViewConfigFromString(QString::fromLatin1(C.Text));
        EXPECT_EQ(Got.ViewName, C.Expected.ViewName) << C.Text;
        EXPECT_EQ(Got.Columns, C.Expected.Columns) << C.Text;
    }
    EXPECT_EQ(ViewConfigToString(Config("terminals", {{true, 0, 120}, {false, 8, -1}})),
              "terminals,(0[on,120];8[off,-1])");
    // Types above 127 are written as negative numbers: 200 becomes 200-256=-56, while 127 stays as
    // it is. Reading the text back must give the same config.
    const TViewConfig Wide = Config("cables", {{true, 127, 1}, {false, 200, 33}, {true, 0, 0}});
    EXPECT_EQ(ViewConfigToString(Wide), "cables,(127[on,1];-56[off,33];0[on,0])");
    EXPECT_EQ(ViewConfigFromString(ViewConfigToString(Wide)), Wide);
}

TEST(ObjectListerViewConfig, LoadingTakesTheFirstOfANameAndSavingReplacesTheLast)
{
    modeltest::TTestSettings Settings;
    // The first and third entries name the same view apart from letter case, so loading and saving
    // each have to choose between them.
    Settings->SetObjectListerViewSettings(
        {"Symbols,(0[on,10])", "pages,(24[on,5])", "symbols,(1[on,20])"});
    TViewConfig C;
    ASSERT_TRUE(TPersistConfig::LoadViewSettings("symbols", C));
    EXPECT_EQ(C.Columns, std::vector<TCol>({{true, 0, 10}}));
    EXPECT_FALSE(TPersistConfig::LoadViewSettings("lines", C));
    // A failed load also clears the config, so the columns from the successful load above do not
    // linger.
    EXPECT_TRUE(C.Columns.empty());

    // The search ignores letter case and hits the third entry. The new text takes the name in the
    // config, "symbols", and not the "SYMBOLS" passed here.
    TPersistConfig::SaveViewSettings("SYMBOLS", Config("symbols", {{false, 2, 30}}));
    // Nothing is stored for this view yet, so the entry is added at the end.
    TPersistConfig::SaveViewSettings("lines", Config("lines", {{true, 60, -1}}));
    EXPECT_EQ(Settings->ObjectListerViewSettings(),
              QStringList({"Symbols,(0[on,10])", "pages,(24[on,5])", "symbols,(2[off,30])",
                           "lines,(60[on,-1])"}));
}

TEST(ObjectListerViewConfig, OldColumnNumbersMapPerView)
{
    struct TCase {
        TObjectListerView View;
        int Old;
        int Type;
    };
    // The same old number can mean different types: 2 is type 11 in the symbol view but stays 2 in
    // the cable view. Some numbers without a column of their own give 255, as 22 does for symbols,
    // while 99 gives 0 for PLC references.
    const TCase Cases[] = {{lc_Symbols, 2, 11},   {lc_Terminals, 12, 85}, {lc_Symbols, 21, 21},
                           {lc_Symbols, 22, 255}, {lc_Cables, 2, 2},      {lc_Cables, 12, 85},
                           {lc_Signals, 9, 72},   {lc_Signals, 13, 255},  {lc_WireNumbers, 7, 89},
                           {lc_PLCIO, 3, 74},     {lc_PLCIOref, 99, 0},   {lc_Texts, 16, 18},
                           {lc_RefFrames, 2, 52}, {lc_Pages, 12, 255},    {lc_Lines, 9, 65}};
    for (const TCase& C : Cases)
        EXPECT_EQ(int(OldColumnType(C.View, C.Old)), C.Type) << int(C.View) << " " << C.Old;
}

TEST(ObjectListerViewConfig, WithoutStoredSettingsTheOldColumnListsShowTheirColumns)
{
    TProject P;
    RegisterObjectLists();
    // These are old column numbers and not types; for the symbol view they become types 0, 11 and
    // 85.
    Defs()->ColList(cl_Symbol) = {0, 2, 12};
    Defs()->ColList(cl_Text) = {1};
    TObjectListerProvider Provider(&P.W);
    Provider.SetView(lc_Symbols, nullptr);
    const TViewConfig Symbols = BuildDefaultViewConfig(Provider);
    EXPECT_EQ(Symbols.ViewName, "symbols");
    // Columns that are not listed get an entry too, marked as hidden, so the config covers the
    // whole view.
    ASSERT_EQ(Symbols.Columns.size(), Provider.Columns().size()) << "one entry per column";
    for (const TCol& C : Symbols.Columns) {
        const bool Listed = C.ColType == 0 || C.ColType == 11 || C.ColType == 85;
        EXPECT_EQ(C.Visible, Listed) << int(C.ColType);
        EXPECT_EQ(C.Width, -1);
    }
    Provider.SetView(lc_Texts, nullptr);
    // One old number can switch on several columns: the list holds just 1, yet types 6, 87 and 7
    // are all visible.
    for (const TCol& C : BuildDefaultViewConfig(Provider).Columns)
        EXPECT_EQ(C.Visible, C.ColType == 6 || C.ColType == 87 || C.ColType == 7) << int(C.ColType);
}

TEST(ObjectListerViewConfig, ColumnsTakeTheStoredOrderWithUnknownTypesFirst)
{
    // The result holds positions in the given list, not types. For 0 1 2 46 46 3, the unstored
    // types 1 and 2 come first at positions 1 and 2, then 3 at position 5, both 46 at 3 and 4, and
    // 0 at position 0.
    const TViewConfig C = Config("symbols", {{true, 3, -1}, {true, 46, -1}, {true, 0, -1}});
    // Types 1 and 2 are not stored; the two data-field columns (46) keep their order.
    EXPECT_EQ(OrderColumnsByConfig({0, 1, 2, 46, 46, 3}, C), std::vector<int>({1, 2, 5, 3, 4, 0}));
    // With nothing stored, each type is unknown and the columns keep the order they came in.
    EXPECT_EQ(OrderColumnsByConfig({0, 1}, Config("x", {})), std::vector<int>({0, 1}));
}

TEST(ObjectListerProvider, TheFullNameSearchSplitsOffThePinOrTheFunction)
{
    TProject P;
    RegisterObjectLists();
    TObjectListerProvider Provider(&P.W);
    struct TCase {
        TObjectListerView View;
        const char* Text;
        bool Split;
        const char* Main;
        const char* Sub1;
        const char* Sub2;
        TColumnType SubType;
    };
    // Terminals and symbols split at the first colon, so "A1:x" stays whole. Wire numbers split at
    // the slash, and Sub2 keeps the part with its slash. A cable name is not split, but its sub
    // column is still reported.
    const TCase Cases[] = {{lc_Terminals, "-X1:3", true, "-X1", "3", "", 88},
                           {lc_Symbols, "-K1:A1:x", true, "-K1", "A1:x", "", 1},
                           {lc_Cables, "-W1", false, "-W1", "", "", 1},
                           {lc_WireNumbers, "W1/7", true, "W1", "7", "/7", 4}};
    for (const TCase& C : Cases) {
        Provider.SetView(C.View, nullptr);
        String Text = QString::fromLatin1(C.Text);
        String Sub1, Sub2;
        // Neither a column index nor the -1 used for no column, so a call that left it untouched
        // would be noticed.
        int SubCol = -2;
        EXPECT_EQ(Provider.GetFindSubText(Text, Sub1, SubCol, 0, Sub2), C.Split) << C.Text;
        EXPECT_EQ(Text, C.Main) << C.Text;
        EXPECT_EQ(Sub1, C.Sub1) << C.Text;
        EXPECT_EQ(Sub2, C.Sub2) << C.Text;
        EXPECT_EQ(SubCol, Provider.GetColumnIndexByType(C.SubType)) << C.Text;
        EXPECT_GE(SubCol, 0) << C.Text;
    }
    // Another column, or a view without a split: no split and no sub column.
    Provider.SetView(lc_Terminals, nullptr);
    String Text = "-X1:3", Sub1, Sub2;
    int SubCol = 0;
    EXPECT_FALSE(Provider.GetFindSubText(Text, Sub1, SubCol, 1, Sub2));
    // The value was 0 before the call, so -1 proves that it is reset even when nothing is split.
    // The text must come back unchanged.
    EXPECT_EQ(SubCol, -1);
    EXPECT_EQ(Text, "-X1:3");
    Provider.SetView(lc_Signals, nullptr);
    EXPECT_FALSE(Provider.GetFindSubText(Text, Sub1, SubCol, 0, Sub2));
    EXPECT_EQ(SubCol, -1);
}
