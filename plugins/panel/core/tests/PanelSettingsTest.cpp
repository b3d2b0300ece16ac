/*
 * Writes a complete set of settings into a temporary folder, changes single values and checks what
 * reading them gives or which message stops it. Reading also upgrades the ini file, adding keys it
 * lacks, so several tests open the file again afterwards. Others call the upgrade, the path
 * macros, the texts of a language or the saving of favourites directly on a small file of their
 * own. Upgrades run twice where a second start must not undo or alter the first.
 */
#include "PanelTestSupport.h"

#include "plugins/panel/core/PanelSettings.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace panel;
using namespace paneltest;

namespace {

// Dir has to stay above Kit: members are built in the order they are declared, and Kit needs the
// folder's path. It also means that the folder outlives the kit. Changes to the ini file or the
// environment must come before Read.
struct TRead {
    explicit TRead(const QMap<QString, QStringList>& extra = {}) : Kit(Dir.Path(), extra) {}
    bool Read() { return ReadSettings(Kit.Env, Options, Extras); }
    QString Ini() const { return Kit.Work + "Tessaro.ini"; }
    mrltest::TempDir Dir;
    TKit Kit;
    TConfigOption Options;
    TSettingsExtras Extras;
};

} // namespace

TEST(PanelSettings, ReadsTheKitWithItsDefaults)
{
    TRead r({{"SystemData", {"PowerSupply=7", "PanY=-99999"}},
             {"ComponentFunctionList", {"FontHeight=0"}},
             {"DBFields1", {"DK_Description=DANISH"}},
             {"Favorites", {"Fav0=4011"}},
             {"StaticProductData", {"StaticManufacture=Acme"}}});
    ASSERT_TRUE(r.Read()) << r.Kit.Messages.join('|').toStdString();
    const TConfigOption& o = r.Options;
    EXPECT_EQ(o.PathToImages, r.Kit.Images);
    // Pictures are completed with the image folder and the template with the system folder.
    EXPECT_EQ(o.PathToPowerInImg, r.Kit.Images + "PowerIn.bmp");
    EXPECT_EQ(o.PathToTemplate, r.Kit.System + "PanelTemplate.PRO");
    EXPECT_EQ(o.DBSetting.DataSource, r.Kit.Database);
    EXPECT_EQ(o.DBSetting.TableName, "Modules");
    EXPECT_EQ(o.Field(TFieldRole::Key), "TSR_EAN");
    // A prefixed key of another language is ignored.
    EXPECT_EQ(o.Field(TFieldRole::Description), "TSR_DESCRIPTION");
    // Values out of range don't stop the reading but give the default: 7 becomes 1, -99999 becomes
    // 2, and a font height of 0 becomes 25.
    EXPECT_EQ(o.SystemDataPowerSupply, 1);
    EXPECT_EQ(o.SystemDataPanY, 2);
    EXPECT_EQ(o.CompFuncListFontHeight, 25);
    EXPECT_EQ(o.SystemDataProgramTitle, "Tessaro");
    EXPECT_EQ(o.SystemDataRailHeight, 115000);
    EXPECT_EQ(o.HeatDeratingFactor, 80);
    EXPECT_FALSE(o.OnOffWithSLD);
    EXPECT_FALSE(o.SpecialUserRights);
    EXPECT_EQ(r.Extras.Favorites, QStringList{"Fav0=4011"});
    // The list always has five slots in a fixed order, and a missing key leaves its slot empty so
    // that the others keep their index.
    EXPECT_EQ(r.Extras.StaticProductData, (QStringList{"", "Acme", "", "", ""}));
    // The upgrade wrote the keys a newer version needs.
    TMemIniFile ini(r.Ini());
    // The plain weight key was there: no language's key hides it.
    EXPECT_EQ(ini.ReadString("DBFields1", "UK_Weight", ""), "");
    EXPECT_EQ(ini.ReadString("DBFields1", "Weight", ""), "TSR_WEIGHT");
    EXPECT_EQ(o.Field(TFieldRole::Weight), "TSR_WEIGHT");
    EXPECT_EQ(ini.ReadString("ShowingTexts", "DIV", ""), "Miscellaneous");
    EXPECT_EQ(TranslateDBText(r.Extras.ShowingTexts, "DIV"), "Miscellaneous");
}

TEST(PanelSettings, TableSectionFallsBackToTheFirst)
{
    TRead three({{"SystemData", {"UseDBSetupNumber=3"}}});
    ASSERT_TRUE(three.Read());
    EXPECT_EQ(three.Options.DBSetting.TableName, "Modules");

    // Renaming the first table section takes the fallback away too. The message then names section
    // 1, although section 3 was asked for.
    TRead none({{"SystemData", {"UseDBSetupNumber=3"}}});
    QString text = QString::fromUtf8(none.Dir.Read("work/Tessaro.ini"));
    text.replace("[DBTableSelection1]", "[Other]");
    none.Dir.Write("work/Tessaro.ini", text.toUtf8());
    EXPECT_FALSE(none.Read());
    EXPECT_EQ(none.Kit.Messages, QStringList{"Values missing for [DBTableSelection1]"});
}

TEST(PanelSettings, StopsAtTheFirstMissingValue)
{
    struct {
        const char* Name;
        const char* From;
        const char* To;
        const char* Message;
    } cases[] = {
        {"required integer", "RailLayer=3", "", "<907>\r\n<308> = SystemData\r\n<305> = RailLayer"},
        {"picture", "Dot=Dot.bmp", "Dot=Nope.bmp", "<905>\r\n"},
        {"folder", "GroupImagePath=", "GroupImagePath=/no/such/", "<911>\r\n/no/such/\r\n<307>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TRead r;
        QString text = QString::fromUtf8(r.Dir.Read("work/Tessaro.ini"));
        // The folder in this line differs from run to run, so a pattern replaces the whole value;
        // the other cases are fixed text.
        if (QString(c.From) == "GroupImagePath=")
            text.replace(QRegularExpression("GroupImagePath=[^\n]*"), c.To);
        else
            text.replace(c.From, c.To);
        r.Dir.Write("work/Tessaro.ini", text.toUtf8());
        EXPECT_FALSE(r.Read());
        // Exactly one message shows that reading ended there, without reporting errors that only
        // follow from the first.
        ASSERT_EQ(r.Kit.Messages.size(), 1);
        EXPECT_TRUE(r.Kit.Messages[0].startsWith(c.Message)) << r.Kit.Messages[0].toStdString();
    }
    mrltest::TempDir empty;
    TSettingsEnvironment env;
    env.WorkFolder = empty.Path() + "/";
    QStringList messages;
    env.Text = Text;
    env.Report = [&](const QString& m) { messages << m; };
    TConfigOption o;
    TSettingsExtras x;
    // Without an ini file the only message gives the full path where it was expected.
    EXPECT_FALSE(ReadSettings(env, o, x));
    EXPECT_EQ(messages, QStringList{"<906>\r\n" + env.WorkFolder + "Tessaro.ini"});
}

TEST(PanelSettings, DeveloperWordByItsDigest)
{
    struct {
        const char* Value;
        bool Print;
        // The word is compared by its digest and by case: the same letters in lower case switch on
        // neither the rights nor printing. A plain 1 gives printing alone.
        bool Developer;
    } cases[] = {
        {"1", true, false}, {"QUELB", true, true}, {"quelb", false, false}, {"0", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        TRead r({{"SystemData", {QString("WithPrintOptions=") + c.Value}}});
        ASSERT_TRUE(r.Read());
        EXPECT_EQ(r.Options.SystemDataWithPrintOptions, c.Print);
        EXPECT_EQ(r.Options.SpecialUserRights, c.Developer);
    }
    // An installation may choose its own word.
    TRead own({{"SystemData", {"WithPrintOptions=letmein"}}});
    // Takes the digest and not the word itself, and replaces the built-in one for this
    // environment.
    own.Kit.Env.DeveloperWordHash = DeveloperWordDigest("letmein");
    ASSERT_TRUE(own.Read());
    EXPECT_TRUE(own.Options.SpecialUserRights);
}

TEST(PanelSettings, PathMacrosKeepTheCase)
{
    struct {
        const char* Value;
        bool ImageRelative;
        // Macro names match in any case, but the rest of the path keeps its own. Backslashes
        // become slashes and doubled ones single, except the pair in front that marks a network
        // share.
        const char* Expected;
    } cases[] = {
        {"%sysdir%Tessaro\\\\Pics.bmp", false, "/prog/Tessaro/Pics.bmp"},
        {"%ROOT%Data\\x", false, "/prog/Data/x"},
        {"Sub\\Name.bmp", true, "/img/Sub/Name.bmp"},
        {"Plain\\Case", false, "Plain/Case"},
        {"\\\\server\\share\\\\x", false, "//server/share/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandPathMacros(c.Value, c.ImageRelative, "/prog/", "/img/"), c.Expected)
            << c.Value;
    mrltest::TempDir dir;
    dir.Write("Tessaro/Images/Pic.BMP", "x");
    // Each folder on the way is matched without regard to case, and the result has the spelling on
    // disk. A file that isn't found comes back as it was asked for.
    EXPECT_EQ(FindFileNoCase(dir.Path() + "/tessaro/IMAGES/pic.bmp"),
              dir.File("Tessaro/Images/Pic.BMP"));
    EXPECT_EQ(FindFileNoCase(dir.Path() + "/none.bmp"), dir.Path() + "/none.bmp");
}

TEST(PanelSettings, UpgradeRewritesTheTechnicalDataFile)
{
    mrltest::TempDir dir;
    dir.Write("t.ini", "[TecnicalData]\nFilename=C:\\old.txt\n[CPMarking]\nLabel=mine\n");
    // The value is spoilt after the first start, so the second proves that the file name is set
    // again each time and not only when it is missing.
    for (int start = 0; start < 2; ++start) {
        TIniFile ini(dir.File("t.ini"));
        UpgradeModuleIni(ini, 1, "DK_");
        EXPECT_EQ(ini.ReadString("TecnicalData", "Filename", ""), "%HOMEDIR%TsrTecData.txt");
        ini.WriteString("TecnicalData", "Filename", "wrong");
    }
    TMemIniFile ini(dir.File("t.ini"));
    // The section has only its Label, and the upgrade adds no CE key to it.
    EXPECT_EQ(ini.ReadString("CPMarking", "CE", "none"), "none");
    EXPECT_EQ(ini.ReadString("DBFields1", "DK_Weight", ""), "BRUTTOV\u00C6GT");
    EXPECT_EQ(ini.ReadString("DBFields1", "DK_IP", ""), "TSR_IP");
    EXPECT_EQ(ini.ReadString("SystemData", "TrimButtons", ""), "0");
    EXPECT_EQ(ini.ReadInteger("LabelSetupSettings", "LabelTextSize", 0), 8);
}

TEST(PanelSettings, UpgradeKeepsTheIpAndWeightMappingsOfTheFile)
{
    // The column a role is read from: the language's own key before the plain one.
    const struct {
        const char* Key;
        const char* Prefix;
        const char* Fields;
        const char* Column;
    } cases[] = {
        {"Weight", "UK_", "Weight=GEWICHT\n", "GEWICHT"},
        {"Weight", "PL_", "Weight=GEWICHT\n", "GEWICHT"},
        {"Weight", "UK_", "", "WEIGHT"},
        {"Weight", "UK_", "UK_Weight=MASS\n", "MASS"},
        {"Weight", "DK_", "", "BRUTTOV\u00C6GT"},
        {"Weight", "DK_", "Weight=GEWICHT\n", "GEWICHT"},
        // A Danish user database whose protection column is plain IP.
        {"IP", "DK_", "IP=IP\n", "IP"},
        {"IP", "DK_", "", "TSR_IP"},
        {"IP", "DK_", "DK_IP=KAPSLING\n", "KAPSLING"},
        {"IP", "UK_", "IP=IP\n", "IP"},
    };
    for (const auto& c : cases) {
        mrltest::TempDir dir;
        dir.Write("t.ini", QByteArray("[DBFields1]\n") + c.Fields);
        // The second start meets the keys written by the first and must not put a default in front
        // of the user's own column.
        for (int start = 0; start < 2; ++start) {
            TIniFile ini(dir.File("t.ini"));
            UpgradeModuleIni(ini, 1, QString::fromLatin1(c.Prefix));
        }
        TMemIniFile ini(dir.File("t.ini"));
        const String key = QString::fromLatin1(c.Key);
        const String own = ini.ReadString("DBFields1", QString::fromLatin1(c.Prefix) + key, "");
        // Looks a column up as the settings do. An added language key would therefore hide the
        // plain key the user had set.
        EXPECT_EQ(own.isEmpty() ? ini.ReadString("DBFields1", key, "") : own,
                  QString::fromUtf8(c.Column))
            << c.Key << ' ' << c.Prefix << ' ' << c.Fields;
    }
}

TEST(PanelSettings, ShowingTextsOfTheLanguage)
{
    mrltest::TempDir dir;
    dir.Write("t.ini",
              "[ShowingTexts]\nDIV=Misc\nDK_DIV=Diverse\nUK_DIV=Miscellaneous\nUK_MCB=Breaker\n");
    TMemIniFile ini(dir.File("t.ini"));
    // Only the keys of the language count, with their prefix taken off, and the plain DIV gives
    // way to them.
    EXPECT_EQ(ReadShowingTexts(ini, "UK_"), (QStringList{"DIV=Miscellaneous", "MCB=Breaker"}));
    // No key has this prefix, so all four lines are kept as they stand.
    EXPECT_EQ(ReadShowingTexts(ini, "PL_").size(), 4);
}

TEST(PanelSettings, FavouritesAndHistoryReplaceWhatTheFileHeld)
{
    mrltest::TempDir dir;
    dir.Write("t.ini", "[Favorites]\nFav7=old\n[HistoryProjects]\n1=a\n2=b\n3=c\n");
    TIniFile ini(dir.File("t.ini"));
    // Only the text before the comma is stored. The entry without one is skipped but still uses up
    // its number, so Fav2 follows Fav0.
    WriteFavoritesAndHistory(ini, {"4011, MCB, B16", "no comma", "4012, RCD"}, {"x", "y"});
    TStringList keys;
    ini.ReadSectionValues("Favorites", &keys);
    EXPECT_EQ(keys.Text(), "Fav0=4011\r\nFav2=4012\r\n");
    // Both sections are emptied before writing; otherwise Fav2 and the longer history would remain
    // beside the new keys.
    WriteFavoritesAndHistory(ini, {"4011, MCB", "4012, RCD"}, {"x"});
    ini.ReadSectionValues("Favorites", &keys);
    EXPECT_EQ(keys.Text(), "Fav0=4011\r\nFav1=4012\r\n");
    ini.ReadSectionValues("HistoryProjects", &keys);
    // History keys count from 1, favourites from 0.
    EXPECT_EQ(keys.Text(), "1=x\r\n");
}
