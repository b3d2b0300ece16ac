// What the editor reads from and writes to mapping files, the application presets and the
// outside program's map, on real files.

#include "tools/mapeditor/core/MapFormData.h"
#include "tools/mapeditor/core/MapDocument.h"

#include "platform/rtl/Classes.h"
#include "plugins/dxfimport/core/MapFile.h"
#include "plugins/dxfimport/core/MappingImport.h"
#include "tests/testmain/TestSupport.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

using mapeditor::TMapFormData;
using mapeditor::TOneToOnePage;

// Every test gets its own directory and its own Form, and all text passes through real files in
// that directory. Load and Save therefore cover the ini reading and writing together with the
// form's handling of the values, and no test sees what another one left behind.
class MapFormData : public ::testing::Test {
protected:
    // A form read from a file holding AText.
    void Load(const QByteArray& AText)
    {
        Dir.Write(QStringLiteral("in.map"), AText);
        TKvnIniFile Ini(Dir.File(QStringLiteral("in.map")));
        Form.LoadFormMapData(Ini);
    }
    // The form saved into a file that held ABefore; the file's text.
    QByteArray Save(const QByteArray& ABefore = {})
    {
        // ABefore is put on disk ahead of the save, so a test can see which old keys
        // SaveFormMapData replaces and which it leaves alone. Without an argument the save starts
        // from an empty file.
        Dir.Write(QStringLiteral("out.map"), ABefore);
        TKvnIniFile Ini(Dir.File(QStringLiteral("out.map")));
        Form.SaveFormMapData(Ini, QStringLiteral("9.1"), QStringLiteral("9.1.0.7"));
        Ini.UpdateFile();
        // The result comes from disk, so UpdateFile has to run before this read. Line ends are
        // folded to "\n" because the tests look for whole lines such as "Export0=1|Red,3\n",
        // whichever ending the file was written with.
        return Dir.Read(QStringLiteral("out.map")).replace("\r\n", "\n");
    }
    // The receiver is looked up by its key, so a test does not depend on the position a receiver
    // has in the list.
    QStringList Items(mapeditor::TListMapping& AList, const char* AKey)
    {
        return AList.Items(AList.ReceiverByKey(QLatin1String(AKey)));
    }
    mrltest::TempDir Dir;
    TMapFormData Form;
};

// German uses the comma as decimal sign, yet "2,54" and "2.54" must both give 2.54. An empty or
// unreadable value falls back to the caller's default of 7, and so does "1.000,5": a number with
// both separators is refused as a whole and not read as 1000.5.
TEST_F(MapFormData, FloatsTakeEitherSeparatorOnAnyLocale)
{
    // The default locale belongs to the whole process. It is kept here and put back at the end,
    // because other tests compare against QLocale().toString.
    const QLocale Before;
    QLocale::setDefault(QLocale(QLocale::German));
    struct TCase {
        const char* Value;
        double Expected;
    } const Cases[] = {{"2,54", 2.54}, {"2.54", 2.54}, {"", 7}, {"abc", 7}, {"1.000,5", 7}};
    for (const TCase& C : Cases) {
        Dir.Write(QStringLiteral("f.ini"), QByteArray("[S]\nK=") + C.Value + '\n');
        TKvnIniFile Ini(Dir.File(QStringLiteral("f.ini")));
        EXPECT_DOUBLE_EQ(Ini.ReadFloat(QStringLiteral("S"), QStringLiteral("K"), 7), C.Expected)
            << C.Value;
    }
    QLocale::setDefault(Before);
}

TEST_F(MapFormData, NameListsRoundTripAndAnEmptyValueKeepsTheList)
{
    const int Relay = Form.Blocks.ReceiverByKey(QStringLiteral("RELAY"));
    // "D;E" holds the list separator itself and must come out in quotes, while the space in "B C"
    // needs none. The saved line is A;B C;"D;E"; with a closing separator.
    Form.Blocks.SetItems(Relay,
                         {QStringLiteral("A"), QStringLiteral("B C"), QStringLiteral("D;E")});
    const QByteArray Text = Save();
    EXPECT_TRUE(Text.contains("RELAY=A;B C;\"D;E\";\n")) << Text.constData();
    // Every list key is written, empty ones too.
    for (const char* Key : {"\nOPEN=\n", "\nPREVIOUSUSESPAGE=\n", "\nREFERENCELAYER=\n",
                            "\nWIRENUMBER=\n", "\nDELETETEXT=\n"})
        EXPECT_TRUE(Text.contains(Key)) << Key;

    TMapFormData Back;
    Dir.Write(QStringLiteral("back.map"), Text);
    TKvnIniFile Ini(Dir.File(QStringLiteral("back.map")));
    const int Open = Back.Blocks.ReceiverByKey(QStringLiteral("OPEN"));
    // OPEN is filled in Back but stands empty in the file. The load must replace RELAY, which has
    // a value, and leave KEPT where it is: an empty value means "nothing said", not "clear the
    // list".
    Back.Blocks.SetItems(Open, {QStringLiteral("KEPT")});
    Back.LoadFormMapData(Ini);
    EXPECT_EQ(Back.Blocks.Items(Relay),
              (QStringList{QStringLiteral("A"), QStringLiteral("B C"), QStringLiteral("D;E")}));
    EXPECT_EQ(Back.Blocks.Items(Open), QStringList{QStringLiteral("KEPT")});
}

TEST_F(MapFormData, UnitsAndTheirDefaultByApplication)
{
    // All known ids are registered up front, so each case should find its application in the list.
    // The count of 5 after the loop proves that no case appended one, not even "akia" in small
    // letters or "AutoCAD®" with its mark.
    for (const char* Id : mapeditor::KnownApplicationIds)
        Form.ImportApplications.Append(QLatin1String(Id), QLatin1String(Id));
    // An explicit AcadUnits decides first, whatever its case and trailing blanks: "MM " gives 1,
    // "feet" 0, "Inch" 2. Without it the application decides: AutoCAD gives 0, the other four give
    // 1.
    struct TCase {
        const char* Text;
        int Units;
    } const Cases[] = {
        {"[System]\nAcadUnits=MM \n", 1},        {"[System]\nAcadUnits=feet\n", 0},
        {"[System]\nAcadUnits=Inch\n", 2},       {"[System]\nApplication=EPLAN\n", 1},
        {"[System]\nApplication=CADDY\n", 1},    {"[System]\nApplication=ELPROCAD\n", 1},
        {"[System]\nApplication=akia\n", 1},     {"[System]\nApplication=AUTOCAD\n", 0},
        {"[System]\nApplication=AutoCAD®\n", 0},
    };
    for (const TCase& C : Cases) {
        // A case leaves its application selected in Form. Going back to the first one makes every
        // case start alike, so the result does not depend on the order of the table.
        Form.ImportAppIndex = 0;
        Load(C.Text);
        EXPECT_EQ(Form.Units, C.Units) << C.Text;
    }
    EXPECT_EQ(Form.ImportApplications.Count(), 5) << "the registered mark is no new application";
}

// "MyCad" is not in the list, so loading adds it as the second entry and selects it. The id is
// stored in capitals, while the display name keeps the spelling of the file.
TEST_F(MapFormData, AnUnknownApplicationIsAppendedAndSelected)
{
    Form.ImportApplications.Append(QStringLiteral("AUTOCAD"), QStringLiteral("AutoCAD®"));
    Load("[System]\nApplication=MyCad\n");
    ASSERT_EQ(Form.ImportApplications.Count(), 2);
    EXPECT_EQ(Form.ImportApplicationId(), QStringLiteral("MYCAD"));
    EXPECT_EQ(Form.ImportApplications.Display(1), QStringLiteral("MyCad"));
}

TEST_F(MapFormData, PairRowsAndForcedValues)
{
    // Import12 is a row although the numbers do not start at 0. ImportX has no number and Import3
    // has no comma, so both are dropped. The forced values are known by their marker and not by
    // the letter of the key: here ImportB carries the project mode. The small "import0" under
    // Layer shows that the case of a key does not matter.
    Load("[Color]\nImport12=3,1|Red\nExport0=1|Red,3\nImportX=4,5\nImport3=7\n"
         "ImportB=<ForceInProjectMode>,7\nImportA=<ForceInSymbolMode>,2\n"
         "[Layer]\nimport0=A,5\n");
    const auto& Color = Form.Page(TOneToOnePage::Color);
    using Rows = mapeditor::TMapRows;
    EXPECT_EQ(Color.MappingsImport(), (Rows{{QStringLiteral("3"), QStringLiteral("1|Red")}}));
    // Export lines hold the two halves the other way round: "1|Red,3" in the file becomes the row
    // 3 and 1|Red, the same shape as the import row read from "3,1|Red".
    EXPECT_EQ(Color.MappingsExport(), (Rows{{QStringLiteral("3"), QStringLiteral("1|Red")}}));
    EXPECT_TRUE(Color.ForceProject);
    EXPECT_EQ(Color.ForceProjectValue, QStringLiteral("7"));
    EXPECT_TRUE(Color.ForceSymbol);
    EXPECT_EQ(Color.ForceSymbolValue, QStringLiteral("2"));
    EXPECT_EQ(Form.Page(TOneToOnePage::Layer).MappingsImport().size(), 1u);

    // Saving numbers the rows anew, so Import12 comes back as Import0, and it writes the project
    // mode to ImportA and the symbol mode to ImportB whatever letters they were read from. The old
    // row Import7 must go, while a key that is no mapping, such as Note, stays.
    const QByteArray Text = Save("[Color]\nImport7=old,old\nNote=kept\nImportA=x\n");
    EXPECT_TRUE(Text.contains("Export0=1|Red,3\n")) << Text.constData();
    EXPECT_TRUE(Text.contains("Import0=3,1|Red\n"));
    EXPECT_TRUE(Text.contains("ImportA=<ForceInProjectMode>,7\n"));
    EXPECT_TRUE(Text.contains("ImportB=<ForceInSymbolMode>,2\n"));
    EXPECT_TRUE(Text.contains("Note=kept\n"));
    EXPECT_FALSE(Text.contains("old"));
}

TEST_F(MapFormData, OptionsRoundTripAndReadOnlyIsNeverWritten)
{
    Form.OneFileOnPage = true;
    Form.ImportScale = QStringLiteral("2.5");
    Form.ElectricalLinesOnlyConnected = false;
    Form.CharToPageNo = true;
    Form.SymbolConvPath = QStringLiteral("/lib/conv");
    Form.SymbolConvKind = 1;
    // Text that is no number is accepted by the form and written as 0, which the line
    // TextHeightToWidth=0 below checks.
    Form.TextWidthHeightRelation = QStringLiteral("no number");
    Form.ExportSymbolTextsAsAttributes = false;
    Form.DoughnutCount = QStringLiteral("4");
    const QByteArray Text = Save("[System]\nReadOnly=0\n[Foreign]\nKey=1\n");
    // Some options change shape on their way to the file. CharToPageNo is written as "-", and
    // ExportSymbolTextsAsAttributes is stored reversed, so false becomes AttribsAsFreeTexts=1. The
    // section Foreign, unknown to the editor, has to survive.
    for (const char* Line :
         {"[Version]\nVersion=9.1\n", "ProgramVersion=9.1.0.7 (9.1)\n", "ImportScale=2.5\n",
          "ForceElectricalLines=1\n", "CharToPageNo=-\n", "TextHeightToWidth=0\n",
          "AttribsAsFreeTexts=1\n", "SymbolConvKind=1\n", "[Foreign]\nKey=1\n", "DelDodCount=4\n"})
        EXPECT_TRUE(Text.contains(Line)) << Line;
    // The one hit is the ReadOnly=0 the file was seeded with; a save neither adds a second one nor
    // removes it.
    EXPECT_EQ(Text.count("ReadOnly"), 1);

    TMapFormData Back;
    Dir.Write(QStringLiteral("back.map"), Text);
    TKvnIniFile Ini(Dir.File(QStringLiteral("back.map")));
    Back.LoadFormMapData(Ini);
    EXPECT_TRUE(Back.OneFileOnPage);
    // The file holds 2.5 with a point, but the form shows the number in the user's locale.
    // Comparing with QLocale().toString keeps the test valid where that is "2,5".
    EXPECT_EQ(Back.ImportScale, QLocale().toString(2.5));
    EXPECT_FALSE(Back.ElectricalLinesOnlyConnected);
    EXPECT_TRUE(Back.CharToPageNo);
    EXPECT_EQ(Back.SymbolConvKind, 1);
    EXPECT_FALSE(Back.ExportSymbolTextsAsAttributes);
    EXPECT_EQ(Back.DoughnutCount, QStringLiteral("4"));
}

TEST_F(MapFormData, ApplicationPresetsOldAndNewForms)
{
    // Two notations meet here: sections with id=name, and comma lists of bare ids under System.
    // EPLAN stands in both and must appear once, with the name from the section. AUTOCAD keeps its
    // fixed name and first place despite "Other", and "unknown" is dropped.
    Dir.Write(QStringLiteral("Nordeck.ini"),
              "[ApplicationsImport]\nEPLAN=Eplan 5\nAUTOCAD=Other\n"
              "[ApplicationsExport]\nCADDY=Caddy++\n"
              "[System]\nApplicationList=eplan,Akia,unknown\nApplicationListExport=ELPROCAD\n");
    TKvnIniFile Ini(Dir.File(QStringLiteral("Nordeck.ini")));
    Form.LoadApplications(Ini);
    EXPECT_EQ(Form.ImportApplications.DisplayNames(),
              (QStringList{QStringLiteral("AutoCAD®"), QStringLiteral("Eplan 5"),
                           QStringLiteral("AKIA")}));
    EXPECT_EQ(Form.ExportApplications.DisplayNames(),
              (QStringList{QStringLiteral("AutoCAD®"), QStringLiteral("Caddy++"),
                           QStringLiteral("ELPROCAD")}));
    // Saving turns the list notation into the section notation: the ApplicationList keys vanish,
    // and ids that came from them get lines of their own, such as AKIA=AKIA.
    Form.SaveApplications(Ini);
    Ini.UpdateFile();
    const QByteArray Text = Dir.Read(QStringLiteral("Nordeck.ini"));
    EXPECT_FALSE(Text.contains("ApplicationList"));
    EXPECT_TRUE(Text.contains("AKIA=AKIA"));
    EXPECT_TRUE(Text.contains("ELPROCAD=ELPROCAD"));
}

TEST_F(MapFormData, TheOutsideProgramsMap)
{
    Form.ImportApplications.Append(QStringLiteral("AUTOCAD"), QStringLiteral("AutoCAD®"));
    Dir.Write(QStringLiteral("akia.ini"),
              "[SymbolTypes]\nSkemaTop=T1\nSkemaHD=H1;H2\nWireNoSymbols=W;\"W;2\"\n"
              "[TextTypes]\nPageNoTot=PT\nUsername=U\n"
              "[OtherTypes]\nAkiaLibrary=/akia/lib\nDelDodCount=3\n");
    // Export mode is set first so that the check at the end can show that reading this map
    // switches back to import.
    Form.SetExportMode(true);
    Form.LoadFormMapDataAkiaFile(Dir.File(QStringLiteral("akia.ini")));
    // Two keys of the outside map feed one receiver: SkemaTop gives T1, then SkemaHD adds H1 and
    // H2 behind it.
    EXPECT_EQ(Items(Form.Blocks, "HEAD"),
              (QStringList{QStringLiteral("T1"), QStringLiteral("H1"), QStringLiteral("H2")}));
    EXPECT_EQ(Items(Form.Blocks, "WIRENUMBER"),
              (QStringList{QStringLiteral("W"), QStringLiteral("W;2")}));
    EXPECT_EQ(Items(Form.Attributes, "PAGENUMBEROF"), QStringList{QStringLiteral("PT")});
    EXPECT_EQ(Items(Form.Attributes, "USERNAME"), QStringList{QStringLiteral("U")});
    EXPECT_EQ(Form.SymbolConvPath, QStringLiteral("/akia/lib"));
    EXPECT_EQ(Form.DoughnutCount, QStringLiteral("3"));
    EXPECT_EQ(Form.ImportApplicationId(), QStringLiteral("AKIA"));
    EXPECT_FALSE(Form.ExportMode);

    Dir.Write(QStringLiteral("bad.ini"), "[SymbolTypes]\nRelaySymbols=R\n");
    // The message is part of what is tested, so the exception is caught and its text compared.
    // FAIL covers the case that nothing is thrown.
    try {
        Form.LoadFormMapDataAkiaFile(Dir.File(QStringLiteral("bad.ini")));
        FAIL() << "no error";
    } catch (const std::exception& E) {
        EXPECT_STREQ(E.what(), "Not a AKIA mapping file");
    }
}

// What the editor saves, the import reads as the editor meant it.
TEST_F(MapFormData, TheImportReadsWhatTheEditorWrites)
{
    Form.ImportApplications.Append(QStringLiteral("EPLAN"), QStringLiteral("Eplan"));
    Form.ImportAppIndex = 0;
    auto Set = [](mapeditor::TListMapping& L, const char* Key, QStringList Items) {
        L.SetItems(L.ReceiverByKey(QLatin1String(Key)), Items);
    };
    // The names are chosen for their edge cases: "K;1" needs quoting in the file, GONE is asked
    // for in small letters further down, and "PREV|Previous page" must be found by the part before
    // the bar alone.
    Set(Form.Blocks, "RELAY", {QStringLiteral("K;1"), QStringLiteral("K2")});
    Set(Form.Blocks, "DELETED", {QStringLiteral("GONE")});
    Set(Form.Attributes, "PREVIOUSUSESPAGE", {QStringLiteral("PREV|Previous page")});
    Set(Form.Attributes, "SYMBOLNAME", {QStringLiteral("NAME")});
    Set(Form.LayerDefs, "DELETELAYER", {QStringLiteral("SCRAP")});
    Form.Page(TOneToOnePage::Color)
        .SetMappingsImport({{QStringLiteral("3"), QStringLiteral("1|Red")}});
    Form.Page(TOneToOnePage::Color)
        .SetMappingsExport({{QStringLiteral("5"), QStringLiteral("4|Blue")}});
    Form.Page(TOneToOnePage::Layer).ForceProject = true;
    Form.Page(TOneToOnePage::Layer).ForceProjectValue = QStringLiteral("4");
    Form.ImportScale = QStringLiteral("0.5");
    Form.ElectricalLines = false;
    Form.UnmappedAttributesAsDataFields = true;
    Save();

    TAcadMapFileData Data;
    Data.LoadFromFile(Dir.File(QStringLiteral("out.map")));
    const TAcadMapFileDataImport& D = Data.ImportData();
    EXPECT_EQ(D.Application(), QStringLiteral("EPLAN"));
    int Type = 0, State = 0, Angle = 0;
    EXPECT_TRUE(D.GetSymbolType(QStringLiteral("K;1"), Type, State, Angle));
    EXPECT_EQ(Type, st_Relay);
    EXPECT_TRUE(D.GetDoDeleteBlock(QStringLiteral("gone")));
    EXPECT_EQ(D.GetTextType(QStringLiteral("PREV")), (TMappedTextType{2, et_PreviousUsedPage}));
    EXPECT_EQ(D.GetTextType(QStringLiteral("NAME")).KvnTextType, 3);
    EXPECT_TRUE(D.GetDoDeleteLayer(QStringLiteral("SCRAP")));
    int Color = -1;
    EXPECT_TRUE(D.GetColor(3, false, Color));
    EXPECT_EQ(Color, 1);
    EXPECT_EQ(D.LayerForceInProjectMode, 4);
    EXPECT_DOUBLE_EQ(D.ImportScale, 0.5);
    EXPECT_FALSE(D.ElectricalLines);
    EXPECT_TRUE(D.UnmappedAttributesAsDataFields);
    String Foreign;
    // The export row was entered as 5 and 4|Blue, and the export looks it up from the other side:
    // the number 4 before the bar is the key, and 5 is the answer.
    EXPECT_TRUE(Data.ExportData().FColors.Find(QStringLiteral("4"), Foreign));
    EXPECT_EQ(Foreign, QStringLiteral("5"));
}

// A hand-written map as the import reads it and as the editor shows it.
TEST_F(MapFormData, AHandWrittenMapReadsAlikeInBoth)
{
    // The decimal commas and the closing semicolon are what a person might type. Both readers must
    // take 0,25 as 0.25 and find exactly two SWITCH names, with no empty third one after the last
    // separator.
    const QByteArray Text = "[System]\nImportScale=0,25\n"
                            "[SymbolTypes]\nSWITCH=S1;\"S;2\";\n"
                            "[TextTypes]\nTextHeightToWidth=0,8\n"
                            "UnmappedAttributesAsDataFields=1\n";
    Load(Text);
    TAcadMapFileData Data;
    Data.LoadFromFile(Dir.File(QStringLiteral("in.map")));
    EXPECT_DOUBLE_EQ(Data.ImportData().ImportScale, 0.25);
    EXPECT_DOUBLE_EQ(Data.ImportData().TextHeightToWidth, 0.8);
    EXPECT_TRUE(Data.ImportData().UnmappedAttributesAsDataFields);
    EXPECT_TRUE(Form.UnmappedAttributesAsDataFields);
    EXPECT_EQ(Form.ImportScale, QLocale().toString(0.25));
    EXPECT_EQ(Items(Form.Blocks, "SWITCH"),
              (QStringList{QStringLiteral("S1"), QStringLiteral("S;2")}));
    int Type = 0, State = 0, Angle = 0;
    EXPECT_TRUE(Data.ImportData().GetSymbolType(QStringLiteral("S;2"), Type, State, Angle));
    EXPECT_EQ(Type, st_Switch);
}

} // namespace
