// The module database's connection forms, mapping check and module lists on the SQLite files of
// the test kit; the other engines are in servertests/.

#include "PanelTestSupport.h"

#include "plugins/panel/core/ModuleDatabase.h"
#include "plugins/panel/core/PanelText.h"

#include "database/library/core/DBEditorRoutines.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace panel;
using namespace paneltest;

namespace {

struct TDatabaseFixture {
    explicit TDatabaseFixture(const std::vector<TModuleRow>& rows = {})
        : Kit(Dir.Path(), MappedWeight(), rows),
          Db(Options, Text, [this](const QString& m) { Messages << m; })
    {
        TSettingsExtras extras;
        EXPECT_TRUE(ReadSettings(Kit.Env, Options, extras)) << Kit.Messages.join('|').toStdString();
    }
    bool Connect() { return Db.ConnectModuleDatabase(); }
    bool Check(const THostDatabaseSetup& host = {})
    {
        Messages.clear();
        return Db.CheckFieldMapping(host, false);
    }
    mrltest::TempDir Dir;
    TKit Kit;
    TConfigOption Options;
    QStringList Messages;
    TDataModule1 Db;
};

} // namespace

TEST(ModuleDatabase, DataLinkFileInAnyCaseNeedsNoOtherKeys)
{
    TDatabaseFixture f({TModuleRow("4011")});
    const QString udl = f.Dir.File("modules.uDl");
    WriteUDLFile(udl, "Provider=SQLite;Data Source=" + f.Kit.Database);
    TDatabaseSetting& s = f.Options.DBSetting;
    s.DataSource = udl;
    s.Provider = s.Params = NotFoundText;
    ASSERT_TRUE(f.Connect()) << f.Messages.join('|').toStdString();
    EXPECT_EQ(s.ConnString, "FILE NAME=" + udl);
    ASSERT_TRUE(f.Check()) << f.Messages.join('|').toStdString();
    EXPECT_EQ(f.Db.FieldValue("4011", f.Options.Field(TFieldRole::Type), "-1"), "B16");

    // Without the data-link file a missing key stops before connecting.
    s.DataSource = f.Kit.Database;
    EXPECT_FALSE(f.Connect());
    EXPECT_TRUE(f.Messages.last().startsWith(Text(302)));
}

TEST(ModuleDatabase, MappingCheckComparesExactlyAndResolvesOnlyHostRoles)
{
    TDatabaseFixture f;
    ASSERT_TRUE(f.Connect());
    const THostDatabaseSetup host{
        [](int kind) { return kind == 22 ? "TSR_DESCRIPTION" : (kind == 2 ? "TSR_NOPE" : ""); },
        [](int id) { return QString("host %1").arg(id); }};
    const QString description = f.Options.Field(TFieldRole::Description);

    // A column in another case is not the table's column.
    f.Options.Field(TFieldRole::Amps) = "tsr_amps";
    EXPECT_FALSE(f.Check());
    EXPECT_EQ(f.Messages,
              QStringList{"Error! Databasefield 'tsr_amps' not found in the database."});
    f.Options.Field(TFieldRole::Amps) = Column(TFieldRole::Amps);

    // The function role has no host field kind: refused by its name.
    f.Options.Field(TFieldRole::CompFunction) = "SameAsAutomation";
    EXPECT_FALSE(f.Check(host));
    EXPECT_EQ(f.Messages,
              QStringList{"Error! Databasefield '" + FieldRoleName(TFieldRole::CompFunction) +
                          "' not found in the database."});
    f.Options.Field(TFieldRole::CompFunction) = Column(TFieldRole::CompFunction);

    // A host role takes the host's column, which must exist.
    f.Options.Field(TFieldRole::Description) = "SameAsAutomation";
    ASSERT_TRUE(f.Check(host)) << f.Messages.join('|').toStdString();
    EXPECT_EQ(f.Options.Field(TFieldRole::Description), description);
    f.Options.Field(TFieldRole::Type) = "SameAsAutomation";
    EXPECT_FALSE(f.Check(host));
    EXPECT_EQ(f.Messages,
              QStringList{"Error! Databasefield 'host 65' that are mapped by Automation "
                          "to 'TSR_NOPE' is not found. Correct settings in "
                          "Automation.."});
}

TEST(ModuleDatabase, ModuleListsMatchMarkersAsText)
{
    TDatabaseFixture f({TModuleRow("1", "Maker", "MCB"), TModuleRow("2", "Maker", "PAN'EL"),
                        TModuleRow("3", "Maker", "EX'TRA_RAIL"),
                        TModuleRow("4", "Maker", "EXTRA_X"), TModuleRow("5", "Maker", "EX'TRAS")});
    ASSERT_TRUE(f.Connect());
    ASSERT_TRUE(f.Check());
    f.Options.DefinePanel = "PAN'EL";
    f.Options.DefineExtras = "EX'TRA_";
    const auto functions = [&](const QString& mode) {
        QStringList list;
        EXPECT_TRUE(f.Db.OpenQuery(f.Db.BuildModuleQuery(mode)))
            << f.Messages.join('|').toStdString();
        for (f.Db.First(); !f.Db.Eof(); f.Db.Next())
            list << f.Db.GetModuleField("fCoM");
        return list;
    };
    // "_" of the marker stays a pattern character; the configured wildcard ends the pattern.
    EXPECT_EQ(functions(""), (QStringList{"EXTRA_X", "MCB"}));
    EXPECT_EQ(functions("LIKE"), (QStringList{"EX'TRAS", "EX'TRA_RAIL"}));
    // Without a wildcard the pattern is the marker alone.
    f.Options.SystemDataDBWildcardChar = "";
    EXPECT_EQ(functions("LIKE"), QStringList{"EX'TRAS"});

    // An unknown code and an empty result give empty texts.
    ASSERT_TRUE(f.Db.OpenQuery(f.Db.BuildFavoriteQuery("1")));
    EXPECT_EQ(f.Db.GetModuleField("FXXX"), "");
    ASSERT_TRUE(f.Db.OpenQuery(f.Db.BuildFavoriteQuery("none")));
    EXPECT_EQ(f.Db.GetModuleField("FDES"), "");
}

TEST(ModuleDatabase, GroupTablesReplaceTheTranslationsAndNameThePictures)
{
    TDatabaseFixture f;
    QFile::remove(f.Kit.Database);
    WriteModuleDatabase(f.Kit.Database, {TModuleRow("1")}, true);
    ASSERT_TRUE(f.Connect());
    QStringList translations{"MCB=From the settings", "XYZ=Settings only"}, refs;
    ASSERT_TRUE(f.Db.LoadGroupTexts("UK_", translations, refs));
    // The lower-case language code never matches; a line naming no group is gone.
    EXPECT_EQ(translations,
              (QStringList{"MCB=Circuit breaker", "RCD=Residual", "SPD=Surge protection"}));
    EXPECT_EQ(refs, (QStringList{"MCB;;;;;Q", "RCD;;;;;F"}));

    QStringList pictures;
    EXPECT_FALSE(f.Db.LoadGroupImages(pictures));
    WritePicture(f.Options.PathToImages + "grp_mcb1.bmp");
    WritePicture(f.Options.PathToImages + "grp_rcd2.5.bmp");
    ASSERT_TRUE(f.Db.LoadGroupImages(pictures));
    EXPECT_EQ(pictures, (QStringList{"MCB_1;;;;;" + f.Options.PathToImages + "grp_mcb1.bmp",
                                     "RCD_2.5;;;;;" + f.Options.PathToImages + "grp_rcd2.5.bmp"}));

    // Without the group tables nothing changes.
    QFile::remove(f.Kit.Database);
    WriteModuleDatabase(f.Kit.Database, {TModuleRow("1")});
    translations = {"XYZ=Settings only"};
    EXPECT_FALSE(f.Db.LoadGroupTexts("UK_", translations, refs));
    EXPECT_EQ(translations, QStringList{"XYZ=Settings only"});
}
