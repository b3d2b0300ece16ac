/*
 * Checks how a project is written to its text file and read back, including files in the older
 * layout, faulty lines, encodings, the list of recent files and the developer dump.
 * TProjectFixture prepares settings, a module database and the context that LoadPanelFile and
 * WriteProjectFile share. Tests either write a project and load it again, or build the lines by
 * hand with Header and ModuleLine and load those. The module rows must be known when the fixture
 * is made, since its kit writes the database in the constructor.
 */
#include "PanelTestSupport.h"

#include "plugins/panel/core/ModuleDatabase.h"
#include "plugins/panel/core/PanelPlacement.h"
#include "plugins/panel/core/ProjectFile.h"

#include "tests/testmain/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace panel;
using namespace paneltest;

namespace {

// A kit with its options read and the module database connected.
struct TProjectFixture {
    // Db is built on Options while they are still empty. ReadSettings fills them in the body, and
    // only then can the connection be opened.
    explicit TProjectFixture(const std::vector<TModuleRow>& rows = {})
        : Kit(Dir.Path(), {}, rows), Db(Options, Text, [this](const QString& m) { Messages << m; })
    {
        TSettingsExtras extras;
        EXPECT_TRUE(ReadSettings(Kit.Env, Options, extras)) << Kit.Messages.join('|').toStdString();
        EXPECT_TRUE(Db.ConnectModuleDatabase()) << Messages.join('|').toStdString();
        // The context points at members of this fixture, so the fixture must stay where it is and
        // outlive every load.
        Context.Options = &Options;
        Context.ModuleName = "Tessaro";
        Context.ModuleVersion = "1.0.0.1";
        Context.Text = Text;
        Context.Lookup = &Db;
        // One list for each project data field. The first name is the one written to the file, and
        // the others are accepted on reading, such as Kunde for Customer.
        Context.ProjectDataKeys = {QStringList{"Customer", "Kunde"},
                                   {"Project no."},
                                   {"Constructor"},
                                   {"Approved by"},
                                   {"Date"}};
    }
    // Writes the lines with CR LF as UTF-8 without a byte order mark and returns the full path,
    // ready for Load.
    QString WriteLines(const QString& name, const QStringList& lines)
    {
        Dir.Write(name, (lines.join("\r\n") + "\r\n").toUtf8());
        return Dir.File(name);
    }
    TLoadResult Load(const QString& file) { return LoadPanelFile(file, Context, Project); }
    mrltest::TempDir Dir;
    TKit Kit;
    TConfigOption Options;
    QStringList Messages;
    TDataModule1 Db;
    TProjectFileContext Context;
    TPanelProject Project;
};

QStringList Header()
{
    return {"[MODULEINFO]", "ModuleName=Tessaro", "ModuleVersion=1", ""};
}

// A [DATA] line of 20 fields for position pos.
QString ModuleLine(int pos, const QString& article, const QString& current,
                   const QString& picture = "Module.bmp")
{
    return QString("%1###%2###%3###MCB###Maker###%4###Breaker###%2###2###%5###2###3*123**123###%4"
                   "###MCB######%4######add.bmp###Lights###-Q%1")
        .arg(pos)
        .arg(article, picture, current)
        .arg(100 + pos);
}

} // namespace

TEST(ProjectFile, RootOnlyWritesEmptySections)
{
    TProjectFixture f;
    const QStringList lines = ComposeProjectFile(f.Project, f.Context);
    const int conn = lines.indexOf("[CONN]");
    ASSERT_GE(conn, 0);
    EXPECT_EQ(lines[conn + 1], "");
    EXPECT_EQ(lines[conn + 2], "[DATA]");
    EXPECT_EQ(lines[conn + 3], "");
    EXPECT_EQ(lines.mid(0, 3),
              (QStringList{"[MODULEINFO]", "ModuleName=Tessaro", "ModuleVersion=1.0.0.1"}));
    EXPECT_EQ(lines.last(), "MaxMainBreakerCurrent###");
    // Without the single-line diagram plug-in there is no "ExportOptionSLD=" line.
    EXPECT_FALSE(lines.join('|').contains("ExportOptionSLD"));
    // Counted section by section with the blank lines: 4 for the module information, then a
    // heading and a blank line for each of the four empty sections, then the options and the
    // project data.
    EXPECT_EQ(lines.size(), 4 + 2 + 2 + 2 + 2 + 11 + 1 + 25);
    QString error;
    ASSERT_TRUE(WriteProjectFile(f.Project, f.Context, f.Dir.File("root.TSRP"), error));
    // Loads into the project that was just written; it comes back with the root alone, which
    // counts as empty.
    EXPECT_TRUE(f.Load(f.Dir.File("root.TSRP")).Ok);
    EXPECT_EQ(f.Project.Tree.Count(), 1);
    EXPECT_TRUE(f.Project.IsEmpty());
}

TEST(ProjectFile, LargeProjectRoundTripsByteForByte)
{
    std::vector<TModuleRow> rows;
    TPanelProject generated;
    mrltest::TempDir images;
    {
        // The rows must exist before the kit writes its database.
        TPanelProject probe;
        // The probe is made only for its rows. The project under test is generated again below,
        // because its picture paths must point into the kit's own folder, which does not exist
        // yet.
        GenerateProject(probe, 20, 500, 50, images.Path() + "/", &rows);
    }
    TProjectFixture f(rows);
    GenerateProject(generated, 20, 500, 50, f.Kit.Images, nullptr);
    QString error;
    const QString first = f.Dir.File("big.TSRP");
    ASSERT_TRUE(WriteProjectFile(generated, f.Context, first, error)) << error.toStdString();
    const TLoadResult r1 = f.Load(first);
    ASSERT_TRUE(r1.Ok) << r1.Error.toStdString();
    // An empty warning shows that the second run used articles the probe's rows contain.
    EXPECT_TRUE(r1.MissingModulesWarning.isEmpty()) << r1.MissingModulesWarning.toStdString();
    // The root counts as an item, so 500 modules give 501.
    EXPECT_EQ(f.Project.Tree.Count(), 501);
    EXPECT_EQ(f.Project.Panels.size(), 20u);
    EXPECT_EQ(f.Project.Extras.size(), 50u);
    EXPECT_TRUE(f.Project.Tree == generated.Tree);
    EXPECT_EQ(f.Project.Extras, generated.Extras);
    EXPECT_EQ(f.Project.ProjectData, generated.ProjectData);
    EXPECT_EQ(f.Project.TechData, generated.TechData);
    EXPECT_EQ(f.Project.Options, generated.Options);
    for (size_t i = 0; i < generated.Panels.size(); ++i)
        EXPECT_EQ(f.Project.Panels[i]->FModulePlaces, generated.Panels[i]->FModulePlaces);

    // Writing the loaded project again and comparing bytes also catches differences the object
    // comparisons miss, such as the order of lines or the form of numbers.
    const QString second = f.Dir.File("again.TSRP");
    ASSERT_TRUE(WriteProjectFile(f.Project, f.Context, second, error));
    EXPECT_EQ(f.Dir.Read("big.TSRP"), f.Dir.Read("again.TSRP"));
    TPanelProject reread;
    ASSERT_TRUE(LoadPanelFile(second, f.Context, reread).Ok);
    EXPECT_TRUE(reread.Tree == f.Project.Tree);
    // CR LF, plain ANSI without a byte order mark.
    const QByteArray bytes = f.Dir.Read("big.TSRP");
    EXPECT_TRUE(bytes.startsWith("[MODULEINFO]\r\nModuleName=Tessaro\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n"));
}

TEST(ProjectFile, AutomaticallyPlacedProjectKeepsItsPlaces)
{
    std::vector<TModuleRow> rows;
    mrltest::TempDir images;
    {
        TPanelProject probe;
        GenerateProject(probe, 20, 500, 50, images.Path() + "/", &rows);
    }
    TProjectFixture f(rows);
    TPanelProject project;
    GenerateProject(project, 20, 500, 50, f.Kit.Images, nullptr);
    // Undoes the generated placement on all three sides, tree, places and extras; if they
    // disagreed, the count of newly placed modules would mean nothing. The loop starts at 1
    // because 0 is the root.
    for (int i = 1; i < project.Tree.Count(); ++i)
        project.Tree.Item(i).FPlaceStatus = TPlaceStatus::ps_Preview;
    for (auto& panel : project.Panels)
        for (auto& row : panel->FModulePlaces)
            row.assign(row.size(), TModulePlaces());
    for (TExtraLine& e : project.Extras)
        e.Extra.ExtraPlaceStatus = TExtraStatus::es_NotPlaced;

    int placed = 0;
    for (int p = 0; p < 20; ++p)
        placed += AutoPlaceModules(project, p, 1 + p % 4);
    EXPECT_EQ(placed, 480); // 24 two-place modules a panel
    // Modules are taken in tree order: 20 panels of 24 use up items 1 to 480, and 481 is the first
    // left over.
    EXPECT_EQ(project.Tree.Item(480).FPlaceStatus, TPlaceStatus::ps_Panel);
    EXPECT_EQ(project.Tree.Item(481).FPlaceStatus, TPlaceStatus::ps_Preview);

    QString error;
    ASSERT_TRUE(WriteProjectFile(project, f.Context, f.Dir.File("auto.TSRP"), error));
    ASSERT_TRUE(f.Load(f.Dir.File("auto.TSRP")).Ok);
    ASSERT_EQ(f.Project.Panels.size(), 20u);
    for (size_t i = 0; i < project.Panels.size(); ++i)
        EXPECT_EQ(f.Project.Panels[i]->FModulePlaces, project.Panels[i]->FModulePlaces) << i;
    // The status has to survive the file too, for the placed modules and for the 20 left in the
    // preview.
    for (int i = 1; i < project.Tree.Count(); ++i)
        EXPECT_EQ(f.Project.Tree.Item(i).FPlaceStatus, project.Tree.Item(i).FPlaceStatus) << i;
}

TEST(ProjectFile, ModuleLinesRebuildCurrentsAndDescriptions)
{
    // The database gives A1 a range and A2 a single value, both different from the current in the
    // file lines, so the result shows which source was used. MISSING is left out on purpose.
    std::vector<TModuleRow> rows = {{"A1", "Maker", "MCB", "6-25"}, {"A2", "Maker", "MCB", "32"}};
    TProjectFixture f(rows);
    WritePicture(f.Kit.Images + "Module.bmp");
    QStringList lines = Header();
    lines << "[CONN]"
          << "0:1"
          << "0:2"
          << "2:3"
          << "[DATA]" << ModuleLine(1, "A1", "16/10")
          << ModuleLine(2, "MISSING", "16/10")
          // Only 12 fields: the last ones are empty, no symbol name.
          << "3###A2###Module.bmp###MCB###Maker###16###B###A2###2###555###0###1*1**1"
          // No [CONN] line for it: the top level, beside the root.
          << ModuleLine(4, "A2", "16");
    lines << "[EXTRA]"
          << "[PANELS]"
          << "[OTHER]"
          << "[PROJECTDATA]";
    const TLoadResult r = f.Load(f.WriteLines("m.TSRP", lines));
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    const TModuleTree& t = f.Project.Tree;
    ASSERT_EQ(t.Count(), 5);
    // The first part of 16/10 is replaced by the upper end of the database's range 6-25, while the
    // 10 from the file stays.
    EXPECT_EQ(GetField(t.Item(1).FDescription, 2), "25/10");
    EXPECT_EQ(t.Item(1).FORGRefAmps, "25");
    EXPECT_EQ(t.Item(1).FRefAmps, "10");
    EXPECT_EQ(t.Item(1).FCalcCode, "C1");
    // An article the database lacks keeps the current from the file and is named in the warning
    // below.
    EXPECT_EQ(GetField(t.Item(2).FDescription, 2), "16/10");
    EXPECT_EQ(t.Item(3).FSymbolName, "");
    EXPECT_EQ(t.Item(3).FCompFunktionText, "");
    EXPECT_EQ(t.Parent(3), 2);
    EXPECT_EQ(t.Level(3), 2);
    // Without a connection the item has no parent, which differs from being a child of the root at
    // 0.
    EXPECT_EQ(t.Parent(4), -1);
    // A single current has no second part to keep, so the database's 32 takes the place of the
    // file's 16.
    EXPECT_EQ(GetField(t.Item(4).FDescription, 2), "32");
    EXPECT_EQ(r.MissingModulesWarning,
              "<358>\r\n\r\nTSR_EAN = \"MISSING\" <2001> = -Q2\r\n\r\n<359>");
    // The added picture is missing from the group folder: UnknownPicture stands in.
    EXPECT_EQ(t.Item(1).FAddedPicture, f.Kit.Images + "UnknownPicture.bmp");
    // Three of the lines name add.bmp, but the message lists it once.
    EXPECT_EQ(r.MissingPicturesMessage, "<900>\r\n" + f.Kit.Images + "\r\nadd.bmp\r\n");
}

TEST(ProjectFile, CombinedModuleKeepsFivePartsAndRebuildsThree)
{
    std::vector<TModuleRow> rows = {{"A1", "Maker", "RCBO", "40"}, {"B2", "Maker", "RCD", "63"}};
    TProjectFixture f(rows);
    WritePicture(f.Kit.Images + "Module.bmp");
    TItemData::TArgs a;
    a.Handle = 7;
    a.Article = "A1";
    // Eight parts: the first five go into fields 3 to 7 of the line, and the last three, about the
    // second article, are put together again on loading.
    a.Description = "RCBO###Maker###40###Combined###A1###Module: B2###Module amps: 63###Module "
                    "type: T2";
    a.PictureFileName = f.Kit.Images + "Module.bmp";
    a.ModuleWidth = 4;
    a.Amps = "40";
    a.The2Article = "B2";
    a.The2Amp = "63";
    a.The2TypeDesc = "T2";
    f.Project.Tree.AddChild(0, std::make_unique<TItemData>(a));
    const QString line = FormatModuleLine(f.Project.Tree.Item(1), 1);
    // The last of the five description parts, directly before the width.
    EXPECT_EQ(GetField(line, 7), "A1");
    EXPECT_EQ(GetField(line, 8), "4");
    EXPECT_EQ(GetField(line, 14), "B2");
    QString error;
    ASSERT_TRUE(WriteProjectFile(f.Project, f.Context, f.Dir.File("c.TSRP"), error));
    TPanelProject back;
    ASSERT_TRUE(LoadPanelFile(f.Dir.File("c.TSRP"), f.Context, back).Ok);
    EXPECT_EQ(back.Tree.Item(1).FDescription, a.Description);
    EXPECT_EQ(back.Tree.Item(1).F2Amp, "63");
}

TEST(ProjectFile, PanelsExtrasOptionsAndProjectData)
{
    TProjectFixture f({{"E1", "Maker", "EXTRA_DIV", "0", "Socket", "T"}});
    WritePicture(f.Kit.Images + "x.bmp");
    QStringList lines = Header();
    // The fields before the places end with their count, here 2. Each place then takes seven:
    // used, article, second article, handle, number within the module, length and picture.
    lines << "[CONN]"
          << "[DATA]";
    // Capacities with a fraction, a picture name that tries to leave the image folder.
    lines << "[PANELS]"
          << "P1###Box###Box, Small###Small###B###Panel1###Maker###5###6###1###1###12.5###12.5###1"
             "###2###-1###A###S###7###1###2###..\\x.bmp###TRUE###A######7###2###2###/etc/x.bmp###0";
    // An extra may lack its symbol name and description, as the second line does, but a line of
    // three fields is passed over without failing the load.
    lines << "[EXTRA]"
          << "Line###9###1###x.bmp###2###E1###-X1###Socket"
          << "Short###9###1###x.bmp###2###E1"
          << "skipped###9###1";
    // The lines test a key behind other text, values that are no numbers and a key left out
    // altogether.
    lines << "[OTHER]"
          << "PowerDirection=2"
          << "junk ExportOptionPanel=0"
          << "ExportOptionHEAT=x"
          << "ExportOptionAdvHeatInfo=1"
          << "AmbientTemp=y"
          << "LabelArkIndex=3";
    // Keys match in any case. An unknown key and a line without a separator are ignored.
    lines << "[PROJECTDATA]"
          << "KUNDE###Acme"
          << "date###today"
          << "Norm###EN 61439-1"
          << "Unknown###lost"
          << "no separator";
    const TLoadResult r = f.Load(f.WriteLines("p.TSRP", lines));
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    ASSERT_EQ(f.Project.Panels.size(), 1u);
    const TMyPanel& p = *f.Project.Panels[0];
    EXPECT_EQ(p.FModulesPossibleOnEachRow, 12.5);
    EXPECT_EQ(p.FPosition, (TScreenPoint{5, 6}));
    ASSERT_EQ(p.FModulePlaces.size(), 1u);
    ASSERT_EQ(p.FModulePlaces[0].size(), 2u);
    // Whatever folder the line names, only the file name is kept and put behind the image folder,
    // for both kinds of slash.
    EXPECT_EQ(p.FModulePlaces[0][0].PicShown, f.Kit.Images + "x.bmp");
    EXPECT_EQ(p.FModulePlaces[0][1].PicShown, f.Kit.Images + "x.bmp");
    // TRUE marks a used place just as -1 does in the first one.
    EXPECT_TRUE(p.FModulePlaces[0][1].Used);
    EXPECT_EQ(p.FModulePlaces[0][0].Status, TModulePlacesStatus::MPS_Left);
    ASSERT_EQ(f.Project.Extras.size(), 2u);
    EXPECT_EQ(f.Project.Extras[0].Extra.ExtraSymbolName, "-X1");
    // The text is rebuilt from the database row: the function without its EXTRA_ prefix, the
    // manufacturer, then type and description.
    EXPECT_EQ(f.Project.Extras[0].Extra.ExtraDescription, "DIV###Maker###T, Socket");
    EXPECT_EQ(f.Project.Extras[1].Extra.ExtraSymbolName, "");
    const TExportOptions& o = f.Project.Options;
    EXPECT_EQ(o.PowerDirection, 2);
    // The key was found although the line starts with "junk".
    EXPECT_FALSE(o.WithPanel);
    // A value that is no number switches the option off, and for the temperature it gives 0.
    EXPECT_FALSE(o.WithHeat);
    // One key in the file sets both fields.
    EXPECT_TRUE(o.AdvGrid && o.UseAdvHeatOption);
    EXPECT_EQ(o.AmbientTemp, 0);
    // The file has no line for this one, so its default remains.
    EXPECT_EQ(o.Wireloss, 6);
    EXPECT_EQ(o.LabelArkIndex, 3);
    // The customer key of another installed language is accepted.
    EXPECT_EQ(f.Project.ProjectData[0], "Acme");
    EXPECT_EQ(f.Project.ProjectData[4], "today");
    EXPECT_EQ(f.Project.TechData[5], "EN 61439-1");
}

TEST(ProjectFile, FaultsAbandonTheLoad)
{
    TProjectFixture f;
    WritePicture(f.Kit.Images + "Module.bmp");
    // Every case is loaded into the same project, so the check for emptiness also shows that
    // nothing read before the fault is left behind.
    struct {
        const char* Name;
        QStringList Body;
        QString Error;
    } cases[] = {
        {"missing picture",
         {"[DATA]", ModuleLine(1, "A", "16", "nothere.bmp")},
         "<910>\r\nnothere.bmp"},
        {"bad handle",
         {"[DATA]", ModuleLine(1, "A", "16").replace("###101###", "###x###")},
         "<912>\r\n"},
        {"bad rows",
         {"[PANELS]", "P###a###b###c###d###e###f###0###0###x###1###1###1###0###0###0"},
         "<912>\r\n"},
        {"places without count",
         {"[PANELS]", "P###a###b###c###d###e###f###0###0###1###1###1###1###1"},
         "<912>\r\n"},
        {"bad extra", {"[EXTRA]", "L###x###1###x.bmp###2###E1"}, "<912>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = f.WriteLines("bad.TSRP", Header() + c.Body);
        const TLoadResult r = f.Load(file);
        EXPECT_FALSE(r.Ok);
        EXPECT_TRUE(r.Error.startsWith(c.Error)) << r.Error.toStdString();
        EXPECT_TRUE(f.Project.IsEmpty());
    }
    // A file that does not exist gives an error of its own and not the one for a faulty line.
    EXPECT_TRUE(f.Load(f.Dir.File("none.TSRP")).Error.startsWith("<905>"));
}

TEST(ProjectFile, EncodingAndBrokenTexts)
{
    TProjectFixture f;
    QString error;
    f.Project.ProjectData[0] = "Caf\u00e9";
    ASSERT_TRUE(WriteProjectFile(f.Project, f.Context, f.Dir.File("a.TSRP"), error));
    QByteArray bytes = f.Dir.Read("a.TSRP");
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // The first key of the customer list is written, and the accented letter takes a single byte.
    EXPECT_TRUE(bytes.contains("Customer###Caf\xE9\r\n"));
    // A character the code page lacks: UTF-8 with a byte order mark, read back the same.
    f.Project.ProjectData[0] = "\u03A9 Ltd";
    // Field and line separators inside a text would break the file: a blank stands there.
    f.Project.TechData[0] = "a###b\r\nc";
    ASSERT_TRUE(WriteProjectFile(f.Project, f.Context, f.Dir.File("b.TSRP"), error));
    bytes = f.Dir.Read("b.TSRP");
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[MODULEINFO]"));
    // Each separator becomes one blank, so CR LF together leaves only one.
    EXPECT_TRUE(bytes.contains("ProductId###a b c\r\n"));
    TPanelProject back;
    ASSERT_TRUE(LoadPanelFile(f.Dir.File("b.TSRP"), f.Context, back).Ok);
    EXPECT_EQ(back.ProjectData[0], "\u03A9 Ltd");
    // Written through a temporary file: a failed write leaves the old file whole.
    EXPECT_FALSE(WriteProjectFile(f.Project, f.Context, f.Dir.File("no/such/dir/x.TSRP"), error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ProjectFile, OldLayout)
{
    QStringList withConn = {"[CONN]", "0:1"};
    // Starts as true, so the expected false must have been set by the call.
    bool old = true;
    EXPECT_TRUE(ConvertOldPanelFile(withConn, old));
    EXPECT_FALSE(old);
    EXPECT_EQ(withConn, (QStringList{"[CONN]", "0:1"}));

    // The old layout has no headings, and nothing separates connections from modules; blank lines
    // end the other parts, and a bare number gives the power direction. The conversion adds the
    // headings and an empty [EXTRA] section.
    QStringList lines = {"0:1", "1###A###x.bmp", "", "P###panel", "", "2", ""};
    ASSERT_TRUE(ConvertOldPanelFile(lines, old));
    EXPECT_TRUE(old);
    EXPECT_EQ(lines,
              (QStringList{"[CONN]", "0:1", "[DATA]", "1###A###x.bmp", "", "[PANELS]", "P###panel",
                           "", "[EXTRA]", "", "[OTHER]", "PowerDirection=2", ""}));
    // The last part must be a whole number, or the file is refused.
    QStringList noInteger = {"0:1", "1###A", "", "P", "", "x", ""};
    EXPECT_FALSE(ConvertOldPanelFile(noInteger, old));

    const QString twelve = "0###1###2###3###4###5###6###7###8###9###10###11";
    // A short line is filled up to 18 separators, which makes 19 fields; one that already has more
    // stays as it is.
    EXPECT_EQ(PadFieldSeparators(twelve).split("###").size() - 1, 18);
    EXPECT_EQ(PadFieldSeparators(twelve + QString("###x").repeated(8)),
              twelve + QString("###x").repeated(8));
    // The inserted 1 is the column count that old panel lines lack. It goes in front of field 10,
    // and a line with fewer fields is not changed.
    EXPECT_EQ(InsertFieldAfterTenth("0###1###2###3###4###5###6###7###8###9###10"),
              "0###1###2###3###4###5###6###7###8###9###1###10");
    EXPECT_EQ(InsertFieldAfterTenth("0###1"), "0###1");

    // The old extension is recognised in any case and the new one is always written in capitals;
    // the rest of the path is untouched.
    EXPECT_EQ(CurrentLayoutFileName("/p/Plan.TSR2"), "/p/Plan.TSRP");
    EXPECT_EQ(CurrentLayoutFileName("/p/plan.tsr2"), "/p/plan.TSRP");
    EXPECT_EQ(CurrentLayoutFileName("/p/plan.TSRP"), "/p/plan.TSRP");
}

TEST(ProjectFile, OldFileLoadsItsPanelsWithoutSecondArticles)
{
    TProjectFixture f;
    WritePicture(f.Kit.Images + "Module.bmp");
    // Old panel lines lack the column count and each place its second article.
    const QStringList lines = {"0:1",
                               ModuleLine(1, "A", "16"),
                               "",
                               "P###Box###Box, S###S###B###Panel1###Maker###0###0###1###6###6###1"
                               "###2###-1###A###101###1###2###Module.bmp###0######0###0###0######0",
                               "",
                               "1",
                               ""};
    const TLoadResult r = f.Load(f.WriteLines("old.tsr2", lines));
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_TRUE(r.OldFormat);
    ASSERT_EQ(f.Project.Panels.size(), 1u);
    const TMyPanel& p = *f.Project.Panels[0];
    // Comes from the inserted field, as the line itself has no column count.
    EXPECT_EQ(p.FColumnsOfRows, 1);
    // The same handle as the module line at position 1, which ties the place to its tree item.
    EXPECT_EQ(p.FModulePlaces[0][0].FHandle, 101);
    EXPECT_EQ(p.FModulePlaces[0][0].SecondArticle, "");
    EXPECT_EQ(f.Project.Options.PowerDirection, 1);
    EXPECT_EQ(f.Project.Tree.Count(), 2);
}

TEST(ProjectFile, History)
{
    mrltest::TempDir dir;
    QStringList files;
    // Seven files for a limit of five, so the oldest entries fall out. They are really created,
    // which leaves gone.TSRP as the only entry without a file.
    for (int i = 0; i < 7; ++i) {
        dir.Write(QString("p%1.TSRP").arg(i), "x");
        files << dir.File(QString("p%1.TSRP").arg(i));
    }
    QStringList history;
    for (const QString& file : files)
        AddToHistory(history, file, 5);
    // An entry already in the list moves to the front and is not added twice: p2 now stands before
    // p6, p5, p4 and p3.
    AddToHistory(history, files[2], 5);
    EXPECT_EQ(history.first(), files[2]);
    EXPECT_EQ(history.count(files[2]), 1);
    const QString withBlank = dir.File("my plan.TSRP");
    dir.Write("my plan.TSRP", "x");
    // An entry may start with a number and an equals sign; this prefix is dropped for display.
    history.prepend("0=" + withBlank);
    history << dir.File("gone.TSRP");
    // The list now holds seven entries. ShownHistory also shortens the list it is given to the
    // limit, as the size below shows.
    const QStringList shown = ShownHistory(history, 5);
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[0], "1 " + withBlank);
    // Only the number and the first blank are cut off, so a blank within the file name survives.
    EXPECT_EQ(HistoryCaptionFile(shown[0]), withBlank);
    EXPECT_EQ(history.size(), 5);
    // ShownHistory changes its argument, so a copy is passed. A limit of 0 shows nothing.
    QStringList none = files;
    EXPECT_TRUE(ShownHistory(none, 0).isEmpty());
}

TEST(ProjectFile, DeveloperDumpListsItemsAndPlaces)
{
    mrltest::TempDir dir;
    TPanelProject project;
    std::vector<TModuleRow> rows;
    GenerateProject(project, 1, 2, 0, dir.Path() + "/", &rows);
    const QStringList dump = ComposeDataDump(project);
    ASSERT_FALSE(dump.isEmpty());
    // The dump starts with node 1 and leaves out the root. Names are padded to 50 characters to
    // line up the values.
    EXPECT_EQ(dump[0], QString("NODE ID").leftJustified(50) + " = 1");
    // Either status will do, since the test is about the form of the line and not about where the
    // generator puts its modules.
    EXPECT_TRUE(dump.contains(QString("FPlaceStatus").leftJustified(50) + " = ps_Panel") ||
                dump.contains(QString("FPlaceStatus").leftJustified(50) + " = ps_NotHandled"));
    EXPECT_TRUE(dump.contains("PANEL (0) = " + project.Panels[0]->FPanelDescription));
    EXPECT_TRUE(dump.contains(QString("FModulePlaces[0,0].Used").leftJustified(50) + " = True") ||
                dump.contains(QString("FModulePlaces[0,0].Used").leftJustified(50) + " = false"));
}
