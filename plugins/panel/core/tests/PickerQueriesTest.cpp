/*
 * Checks the queries and rules behind the module and panel pickers, the choice of a module's
 * picture, and the reading and writing of database setups. The query tests go through TConnected,
 * which builds a small database from Rows, reads the settings, connects and checks the field
 * mapping before a statement can run. Its Column helper opens a statement on the shared data
 * module and collects one column, so a test can compare whole result lists including their order.
 * The picture and setup tests need no database and work on files in a temporary folder.
 */
#include "plugins/panel/core/PickerQueries.h"
#include "plugins/panel/core/tests/PanelTestSupport.h"

#include "plugins/panel/core/DatabaseSetup.h"

#include "platform/rtl/IniFiles.h"
#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace panel;
using paneltest::TModuleRow;

namespace {

// A connected module database over the kit's rows, its mapping checked.
struct TConnected {
    // The order of the steps matters: ReadSettings fills Options, the data module is built from
    // them, and the mapping can be checked only once the database is connected. A failed step is
    // recorded but does not stop the constructor, so the messages are printed with it.
    explicit TConnected(const std::vector<TModuleRow>& rows)
        : Kit(Dir.Path(), paneltest::MappedWeight(), rows)
    {
        EXPECT_TRUE(ReadSettings(Kit.Env, Options, Extras)) << Kit.Messages.join('|').toStdString();
        DM = std::make_unique<TDataModule1>(Options, paneltest::Text,
                                            [this](const QString& m) { Kit.Messages << m; });
        EXPECT_TRUE(DM->ConnectModuleDatabase());
        EXPECT_TRUE(DM->CheckFieldMapping({}, false)) << Kit.Messages.join('|').toStdString();
    }
    // One column of every row of a statement.
    QStringList Column(const TStatement& s, const char* code)
    {
        // Opening a statement moves the data module to a new result, so the values are copied out
        // before the next call.
        EXPECT_TRUE(DM->OpenQuery(s)) << Kit.Messages.join('|').toStdString();
        QStringList values;
        for (DM->First(); !DM->Eof(); DM->Next())
            values << DM->GetModuleField(code);
        return values;
    }
    TPickerQueries Queries() const { return TPickerQueries(*DM, Options, "* All *"); }

    // The members are built in this order and destroyed in reverse. Kit needs the folder's path,
    // and DM reports into Kit.Messages through a captured this, so DM comes last and goes first.
    mrltest::TempDir Dir;
    paneltest::TKit Kit;
    TConfigOption Options;
    TSettingsExtras Extras;
    std::unique_ptr<TDataModule1> DM;
};

// The columns are EAN, manufacturer, function, amps, description, type, modules and phases,
// followed for panels by rows and size. The rows include quotes in a manufacturer and in a panel's
// description, an extra with the EXTRA_ prefix, and two panels, so that each statement has rows it
// must leave out.
std::vector<TModuleRow> Rows()
{
    return {{"4011", "Maker", "MCB", "16", "Breaker", "B16", "1", "1"},
            {"4012", "Maker", "MCB", "20", "Breaker", "B20", "1", "3"},
            {"4021", "Ot\"her'", "MCB", "10", "Small", "C10", "1", "1+N"},
            {"6011", "Maker", "EXTRA_Terminal", "0", "Terminal", "T1", "1.5", "1"},
            {"7001", "Maker", "PANEL", "", "Box A", "P12", "12", "", "1", "600X800X200"},
            {"7002", "Maker", "PANEL", "", "Box \"B\"", "P24", "24", "", "2:2", "600X800X200"}};
}

} // namespace

TEST(PickerQueries, CascadeStatementsBindEveryValueAndLeaveOutTheAllManufacturer)
{
    TConnected c(Rows());
    const TPickerQueries q = c.Queries();
    // Each function is listed once and in order, and PANEL is left out.
    EXPECT_EQ(c.Column(q.Functions(), "FCOM"), QStringList({"EXTRA_Terminal", "MCB"}));
    // The all entry lists every manufacturer's phases; a quote in a manufacturer is a value.
    EXPECT_EQ(c.Column(q.Phases("MCB", "* All *"), "FPHA"), QStringList({"1", "1+N", "3"}));
    EXPECT_EQ(c.Column(q.Phases("MCB", "Ot\"her'"), "FPHA"), QStringList({"1+N"}));
    // Phases are compared as a whole: the 10 A row has "1+N" and does not answer to "1".
    EXPECT_EQ(c.Column(q.Amps("MCB", "* All *", "1"), "FAMP"), QStringList({"16"}));
    // Phases and amps are passed by pointer, so these need to be variables; the extras call
    // further down passes null for both and still gets its row.
    const String phases = "3", amps = "20";
    EXPECT_EQ(c.Column(q.Descriptions("MCB", "Maker", &phases, &amps), "FPTY"),
              QStringList({"B20"}));
    EXPECT_EQ(c.Column(q.Articles("EXTRA_Terminal", "* All *", nullptr, nullptr), "FMOD"),
              QStringList({"1.5"}));
    EXPECT_EQ(c.Column(q.PanelModules("Maker"), "FMOD"), QStringList({"12", "24"}));
    EXPECT_EQ(c.Column(q.PanelByEan("7002"), "FPAN"), QStringList({"2:2"}));
    EXPECT_EQ(c.Column(q.PanelRowsForEan(), "FEAN"), QStringList({"7001", "7002"}));
    // The module statement narrowed to one EAN keeps its own conditions: an extra's EAN is no
    // module.
    EXPECT_EQ(c.Column(q.WithEan(c.DM->BuildModuleQuery(""), "4012"), "FAUT"),
              QStringList({"B20"}));
    EXPECT_TRUE(c.Column(q.WithEan(c.DM->BuildModuleQuery(""), "6011"), "FAUT").isEmpty());
    EXPECT_EQ(c.Column(q.WithEan(c.DM->BuildModuleQuery("LIKE"), "6011"), "FAUT"),
              QStringList({"T1"}));
}

TEST(PickerQueries, RecordSelectionListsTheModeOrderedAndMatchesQuotesAsText)
{
    TConnected c(Rows());
    const TPickerQueries q = c.Queries();
    // The column's name comes from the mapping, so the test follows whatever column the kit
    // assigns to the role.
    const String type = c.Options.Field(TFieldRole::Type);
    // Modules and extras share a mode's statement; the dialog tells them apart by the marker.
    EXPECT_EQ(c.Column(q.RecordSelection(TComponentMode::cm_Module, type, ""), "FAUT"),
              QStringList({"B16", "B20", "C10", "T1"}));
    EXPECT_EQ(c.Column(q.RecordSelection(TComponentMode::cm_Panel, type, ""), "FAUT"),
              QStringList({"P12", "P24"}));
    const String description = c.Options.Field(TFieldRole::Description);
    // The text searched for is only part of the description: Box "B finds Box "B".
    EXPECT_EQ(c.Column(q.RecordSelection(TComponentMode::cm_Panel, description, "Box \"B"), "FEAN"),
              QStringList({"7002"}));
    // The quotes belong to the text looked for. If they ended the literal in the statement, the
    // condition would hold for every row and the list would not be empty.
    EXPECT_TRUE(c.Column(q.RecordSelection(TComponentMode::cm_Module, type, "' OR ''='"), "FEAN")
                    .isEmpty());
    EXPECT_EQ(q.SelectionColumns(TComponentMode::cm_Panel).size(), 4);
    EXPECT_EQ(q.SelectionColumns(TComponentMode::cm_Extra).size(), 5);
}

TEST(PickerQueries, RowRulesOfThePickers)
{
    struct TPanelCase {
        const char *Modules, *Rows, *Size;
        bool Offered;
    };
    // Only the first element names its type; the others take it from the deduced list. An offered
    // panel has a whole number of modules, rows as a count or as count:columns, and a size of
    // three parts with X in either case.
    for (const TPanelCase& t : {TPanelCase{"12", "1", "600X800X200", true},
                                {"24", "2:2", "600x800x200", true},
                                {"12.5", "1", "600X800X200", false},
                                {"12", "-2", "600X800X200", false},
                                {"12", "2:2:2", "600X800X200", false},
                                {"12", "1", "600X800", false}})
        EXPECT_EQ(IsOfferedPanelRow(t.Modules, t.Rows, t.Size), t.Offered)
            << t.Modules << " " << t.Rows << " " << t.Size;

    // A place is half a module, so 1.5 modules take 3 places; a decimal comma reads like a point.
    EXPECT_EQ(ExtraWidthInPlaces("1.5"), 3);
    EXPECT_EQ(ExtraWidthInPlaces("1,5"), 3);
    EXPECT_EQ(ExtraWidthInPlaces("2"), 4);
    // Centres a picture in a width of 60: (60 - 41) / 2 gives 9 in whole pixels. A wider picture
    // starts at 0, not at a negative offset.
    EXPECT_EQ(PictureLeft(41), 9);
    EXPECT_EQ(PictureLeft(60), 0);
    EXPECT_EQ(PictureLeft(75), 0);

    // Wraps the text number in brackets, so the assertions show which text is used and where the
    // column and value are inserted.
    const auto text = [](int id) { return QString("<%1>").arg(id); };
    EXPECT_TRUE(PickerDataFault("3+N", "10-16", "PH", "AM", text).isEmpty());
    EXPECT_EQ(PickerDataFault("5", "16", "PH", "AM", text), "<329>PH\r\n\r\n<330>5\r\n\r\n<344>");
    EXPECT_TRUE(PickerDataFault("1", "16-", "PH", "AM", text).startsWith("<329>AM"));
    // A leading minus is a fault, not an open range, and the message quotes the value as it was
    // read.
    EXPECT_TRUE(PickerDataFault("1", "-16", "PH", "AM", text).contains("<330>-16"));
}

TEST(PickerQueries, ModulePictureByImageSpecificFileAndRoundedUpWidth)
{
    mrltest::TempDir dir;
    TConfigOption o;
    o.PathToImages = dir.Path() + "/";
    o.DefineExtras = "EXTRA_";
    for (const char* name : {"W1", "W2", "W3", "W4", "W4P", "Unknown", "own", "mcb2"})
        paneltest::WritePicture(dir.File(QString(name) + ".bmp"));
    o.PathToWidth1 = dir.File("W1.bmp");
    o.PathToWidth2 = dir.File("W2.bmp");
    o.PathToWidth3 = dir.File("W3.bmp");
    o.PathToWidth4 = dir.File("W4.bmp");
    o.PathToWidth4Plus = dir.File("W4P.bmp");
    o.PathToUnknownPicture = dir.File("Unknown.bmp");
    // Each line holds a key of function and width, five semicolons and the picture's path. The
    // second one names a file that is not created, for the fallback at the end.
    const QStringList specific = {"MCB_2;;;;;" + dir.File("mcb2.bmp"),
                                  "RCD_2;;;;;" + dir.File("gone.bmp")};
    // Holds pointers only, so the options and the list must live as long as it is used.
    TPictureFolders folders{&o, &specific};
    QStringList told;
    const auto report = [&](const QString& m) { told << m; };
    struct TCase {
        const char *Function, *Width, *Image, *Picture;
    };
    // The cases follow the order of choice: the article's own image if the file exists, then the
    // picture for function and width, then the picture for the width alone. EXTRA_MCB loses its
    // prefix and so finds MCB_2. Widths round up, 2,5 to W3, anything over 4 takes W4P, a negative
    // one W1, and text that is no number the unknown picture.
    for (const TCase& t : {TCase{"MCB", "1", "own", "own"},
                           {"MCB", "1", "missing", "W1"},
                           {"EXTRA_MCB", "2", "", "mcb2"},
                           {"MCB", "1.5", "", "W2"},
                           {"SPD", "2.0", "", "W2"},
                           {"SPD", "2,5", "", "W3"},
                           {"SPD", "4", "", "W4"},
                           {"SPD", "7", "", "W4P"},
                           {"SPD", "-1", "", "W1"},
                           {"SPD", "wide", "", "Unknown"}})
        EXPECT_EQ(FindModulePicture(folders, t.Function, t.Width, t.Image, report, paneltest::Text),
                  dir.File(QString(t.Picture) + ".bmp"))
            << t.Function << " " << t.Width;
    // An article image that does not exist is passed over without a message.
    EXPECT_TRUE(told.isEmpty());
    // A specific picture the folder lacks is told, and the width's picture is taken.
    EXPECT_EQ(FindModulePicture(folders, "RCD", "2", "", report, paneltest::Text),
              dir.File("W2.bmp"));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].endsWith("gone.bmp"));
}

TEST(PickerQueries, PictureKeysAndBlankHandles)
{
    mrltest::TempDir dir;
    paneltest::WritePicture(dir.File("img/mcb_1.bmp"));
    dir.Write("Tessaro.ini", "[ImageLocations]\nMCB_1=mcb_1\nMCB_2=%SYSDIR%missing.bmp\n");
    TMemIniFile ini(dir.File("Tessaro.ini"));
    QStringList told;
    const QStringList lines = ResolvePictureKeys(
        ini, {"MCB_1", "MCB_2", "MCB_3"}, dir.Path() + "/", dir.Path() + "/img/",
        [&](const QString& m) { told << m; }, paneltest::Text);
    // The name in the file has no extension, and .bmp is added. MCB_3 has no entry at all and is
    // left out silently, while MCB_2 has one whose file is missing and is reported.
    EXPECT_EQ(lines, QStringList({"MCB_1;;;;;" + dir.File("img/mcb_1.bmp")}));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains("MCB_2")) << told[0].toStdString();

    TPanelProject project;
    auto panel = std::make_unique<TMyPanel>();
    panel->FModulePlaces = {{TModulePlaces{}, TModulePlaces{}}};
    panel->FModulePlaces[0][1].FHandle = -6;
    project.Panels.push_back(std::move(panel));
    // A handle is minus the draw, less one: 5 gives -6, 2147483643 gives -2147483644 and 0 gives
    // -1. A draw from 0 up therefore never gives 0, the handle of an empty place.
    std::vector<int> draws = {5, 2147483643, 0};
    size_t next = 0;
    const auto draw = [&] { return draws[next++]; };
    // -6 is taken: drawn again.
    EXPECT_EQ(NewModulePlaceHandle(project, draw), -2147483644);
    EXPECT_EQ(NewModulePlaceHandle(project, draw), -1);
}

TEST(DatabaseSetup, SetupsUpToTheFirstGapWithPlaceholdersResolved)
{
    mrltest::TempDir dir;
    dir.Write("Tessaro.ini", "[DBTableSelection1]\nDataSource=%root%\\data\\x.mdb\n"
                             "[DBTableSelection3]\nDataSource=c.db\n"
                             "[DBSetup]\nProvider= SQLite \nParams=\n");
    TMemIniFile ini(dir.File("Tessaro.ini"));
    // Section 2 is missing, so the list ends after the first setup and section 3 is not reached.
    // Backslashes become slashes, and the root's own slash is not doubled.
    EXPECT_EQ(ListDatabaseSetups(ini, "/opt/prog/"), QStringList({"/opt/prog/data/x.mdb"}));
    EXPECT_EQ(SetupConnection(ini, 1, "other", "/opt/prog/").DataSource, "/opt/prog/data/x.mdb");
    // The blanks around the provider's name are removed.
    EXPECT_EQ(SetupConnection(ini, 1, "other", "/opt/prog/").Provider, "SQLite");
    // A setup without its section yet connects to the path chosen.
    EXPECT_EQ(SetupConnection(ini, 2, "/tmp/New.DB", "/opt/prog/").DataSource, "/tmp/New.DB");
}

TEST(DatabaseSetup, RoleAssignmentsReadInOrderAndWrittenWithTheirCompanions)
{
    mrltest::TempDir dir;
    dir.Write("Tessaro.ini", "[DBFields1]\nUK_EAN=E1\nAmps=A1\nPhases=P1\n"
                             "[DBFields2]\nEAN=E2plain\nUK_Phases=P2\nUK_Weight=OLD\n");
    TMemIniFile ini(dir.File("Tessaro.ini"));
    // A role without an entry comes back as the first entry, so it shows up as a wrong value in
    // the assertions.
    const auto role = [](TFieldRole r) {
        for (const TSetupRole& s : SetupRoles())
            if (s.Role == r)
                return s;
        return SetupRoles().front();
    };
    EXPECT_EQ(SetupRoles().size(), 28u);
    // Setup 2 selected, the dialog opened with setup 1.
    EXPECT_EQ(ReadRoleAssignment(ini, 2, 1, "UK_", role(TFieldRole::EAN)), "E2plain");
    EXPECT_EQ(ReadRoleAssignment(ini, 2, 1, "UK_", role(TFieldRole::Phases)), "P2");
    EXPECT_EQ(ReadRoleAssignment(ini, 2, 1, "UK_", role(TFieldRole::Amps)), "A1");
    EXPECT_EQ(ReadRoleAssignment(ini, 2, 1, "UK_", role(TFieldRole::Modules)), "NOT_FOUND_ERROR");

    // WriteDatabaseSetup takes one column per role in the order of SetupRoles, so the list is
    // built from that same table.
    QStringList columns;
    for (const TSetupRole& s : SetupRoles())
        columns << (s.Role == TFieldRole::Description ? "SameAsAutomation"
                                                      : "C_" + FieldRoleName(s.Role));
    WriteDatabaseSetup(ini, 2, "/data/m.db", "Modules", "UK_", columns);
    // A second object reads the file from disk, which shows that the setup was saved and not just
    // changed in memory.
    TMemIniFile back(dir.File("Tessaro.ini"));
    EXPECT_EQ(back.ReadString("DBFields2", "UK_Description", ""), "SameAsAutomation");
    EXPECT_EQ(back.ReadString("DBFields2", "PanelDescription", ""), "SameAsAutomation");
    EXPECT_EQ(back.ReadString("DBFields2", "UK_Key", ""), "C_EAN");
    EXPECT_EQ(back.ReadString("DBFields2", "UK_PanelType", ""), "C_Type");
    // The language's weight key, which the start reads first, follows the plain one.
    EXPECT_EQ(back.ReadString("DBFields2", "Weight", ""), "C_Weight");
    EXPECT_EQ(back.ReadString("DBFields2", "UK_Weight", ""), "C_Weight");
    // Amps has no language key, unlike the type or the weight.
    EXPECT_FALSE(back.ValueExists("DBFields2", "UK_Amps"));
    EXPECT_EQ(back.ReadString("DBTableSelection2", "UK_TableName", ""), "Modules");
    EXPECT_EQ(back.ReadString("DBTableSelection2", "DataSource", ""), "/data/m.db");
    EXPECT_EQ(back.ReadInteger("SystemData", "UseDBSetupNumber", 0), 2);
}
