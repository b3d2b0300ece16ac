/*
 * Checks how a map file next to a format definition translates values between a drawing file and
 * the program, and two smaller pieces: the shape table and saved field copies. The engine tests
 * write tst.DEF and tst.MAP first and create the engine afterwards, because it has loaded its maps
 * by the time Engine() returns. Values then go through the record's fields, whose maps are bound
 * by field kind, or straight to a single map. The character mapping and shape tests build their
 * objects directly and need no engine.
 */
#include "IoTestSupport.h"

#include "platform/rtl/SysUtils.h"

#include <QDir>

using iotest::EngineTest;

namespace {

const char* const MapDefinition = R"([LoadFormat]
.LineCommand .L "" "" " " "" " " NewLine
.Layer     "" 1 1 N 0
.Color     "" 2 1 N 0
.TheText   "" 3 1 N ""
.LineStyle "" 4 1 N 0
)";

// The caller owns the returned list; the tests below hold it in a unique_ptr.
TStringList* List(std::initializer_list<const char*> AItems)
{
    auto* list = new TStringList;
    for (const char* item : AItems)
        list->Add(QString::fromLatin1(item));
    return list;
}

} // namespace

TEST_F(EngineTest, MapFileSectionsAndRemarks)
{
    Write(QStringLiteral("tst.DEF"), QString::fromUtf8(MapDefinition));
    // The text mixes accepted and ignored lines on purpose. A remark runs from the bar to the next
    // comma, so "DOORS|a remark,4,Frames" gives DOORS, 4 and Frames. The second Import2 and the
    // key Other must leave no trace in the lists checked below.
    Write(QStringLiteral("tst.MAP"), QStringLiteral(R"([version]
Version = "2"
[Layer]
Import1=WALLS,3,
Import2=DOORS|a remark,4,Frames
Import2=ignored,9
Export1=3,WALL|remark
Other=x,y
[color]
Import=RED,255
; a comment line
[TheText]
Import1=ae,ä
[Unknown]
Import1=a,b
)"));
    auto engine = Engine();
    TIoDataMaps* maps = engine->IoDataMaps();
    EXPECT_EQ(maps->MapVersion, QStringLiteral("2"));
    // Layer, Color and TheText. The section "[color]" counts despite its lower case, while
    // "[Unknown]" adds no map.
    ASSERT_EQ(maps->Count(), 3);
    const TIoDataMap* layer = maps->FindMapType(df_Layer);
    ASSERT_TRUE(layer);
    EXPECT_EQ(maps->FindMapName(QStringLiteral("Layer")), layer);
    // Unlike section names in the file, names asked for here must match in case.
    EXPECT_EQ(maps->FindMapName(QStringLiteral("layer")), nullptr);
    EXPECT_EQ(layer->MapFromIn.Text(), QStringLiteral("WALLS\r\nDOORS\r\n"));
    EXPECT_EQ(layer->MapToIn.Text(), QStringLiteral("3\r\n4\r\n"));
    // The three import lists run in parallel, so WALLS keeps an empty entry here. Without it
    // Frames would move to index 0 and belong to the wrong name.
    EXPECT_EQ(layer->MapToLayIn.Text(), QStringLiteral("\r\nFrames\r\n"));
    // With a version, import lines do not serve for export.
    EXPECT_EQ(layer->MapFromOut.Text(), QStringLiteral("3\r\n"));
    EXPECT_EQ(layer->MapToOut.Text(), QStringLiteral("WALL\r\n"));
    // Lookup ignores case and surrounding blanks; a blank value finds no layer name at all.
    EXPECT_EQ(maps->MapDataToLay(QStringLiteral(" doors "), df_Layer), QStringLiteral("Frames"));
    EXPECT_EQ(maps->MapDataToLay(QStringLiteral(" "), df_Layer), QString());

    // The fields of every record use the maps of their kinds.
    TIoDataFields* fields = engine->GetIoDataType(io_LineData)->IoDataFields();
    EXPECT_TRUE(fields->MappingOn());
    EXPECT_EQ(fields->FindFieldType(df_Layer)->FieldDataMap(), layer);
    EXPECT_EQ(fields->FindFieldType(df_LineStyle)->FieldDataMap(), nullptr);
    QString line = QStringLiteral(".L Doors RED aeae 7");
    // The decoder takes the text and its length as variables, since it can shorten both when it
    // drops a doubled quote.
    int length = int(line.size());
    fields->NewDecodeFieldData(line, engine->GetIoDataType(io_LineData)->IoDecodeData(), length);
    EXPECT_EQ(engine->GetLayer(fields), 4);
    // Reading a layer through its map also notes the mapped value, here 4 for Doors.
    // InitObjectData below empties that list again.
    EXPECT_EQ(engine->IoDataMaps()->FindMapType(df_Layer)->ReadValues()->Text(),
              QStringLiteral("4\r\n"));
    EXPECT_EQ(engine->GetIntegerData(fields, df_Color), 255);
    // A text is mapped piece by piece and not as a whole value: both "ae" in "aeae" become "ä".
    EXPECT_EQ(engine->GetString(fields, df_TheText), QStringLiteral("ää"));
    // LineStyle has no section in the map file, so its value passes unchanged.
    EXPECT_EQ(engine->GetString(fields, df_LineStyle), QStringLiteral("7"));
    engine->InitObjectData();
    EXPECT_EQ(engine->IoDataMaps()->FindMapType(df_Layer)->ReadValues()->Count(), 0);
    // Writing maps the other way.
    engine->SetString(fields, QStringLiteral("3"), df_Layer);
    EXPECT_EQ(fields->FindFieldType(df_Layer)->DecodedValue(), QStringLiteral("WALL"));
}

// Without a version section the import pairs are also used backwards for export, so RED,1 turns 1
// into RED when writing.
TEST_F(EngineTest, OldMapFilesServeBothWays)
{
    Write(QStringLiteral("tst.DEF"), QString::fromUtf8(MapDefinition));
    Write(QStringLiteral("tst.MAP"),
          QStringLiteral("[Color]\nImport1=RED,1\nImport2=<CREATE>\nImport3=<x>,2\n"));
    auto engine = Engine();
    TIoDataMap* colour = engine->IoDataMaps()->FindMapType(df_Color);
    ASSERT_TRUE(colour);
    // The entry <CREATE> is a switch and not a pair: it lets the map ask for values it does not
    // know.
    EXPECT_TRUE(colour->CreateIoMap);
    EXPECT_EQ(colour->MapData(QStringLiteral("1"), QString(), false), QStringLiteral("RED"));
    // The pair <x>,2 does not serve for export, so 2 stays 2 and no bracketed name reaches the
    // file.
    EXPECT_EQ(colour->MapData(QStringLiteral("2"), QString(), false), QStringLiteral("2"));

    // An unknown file value is asked for once; the answer joins the import pairs.
    FAnswers = QStringList{QStringLiteral("12")};
    EXPECT_EQ(colour->MapData(QStringLiteral("BLUE"), QStringLiteral("0"), true),
              QStringLiteral("12"));
    ASSERT_EQ(FQuestions.size(), 1);
    // A question is recorded as caption, prompt and proposed value joined by bars; the 0 is the
    // second argument of MapData.
    EXPECT_EQ(FQuestions[0],
              Format(GetLanguageText(554), {QStringLiteral("Color")}) + u'|' +
                  Format(GetLanguageText(1108), {QStringLiteral("Color"), QStringLiteral("BLUE")}) +
                  QStringLiteral("|0"));
    // The answer is found again whatever the case, so the question count stays at one.
    EXPECT_EQ(colour->MapData(QStringLiteral("blue"), QString(), true), QStringLiteral("12"));
    EXPECT_EQ(FQuestions.size(), 1);
    // Cancelled: the value stays as it was.
    EXPECT_EQ(colour->MapData(QStringLiteral(" GREEN "), QString(), true),
              QStringLiteral(" GREEN "));
}

TEST_F(EngineTest, ForcedLayersIgnoreTheFileNames)
{
    Write(QStringLiteral("tst.DEF"), QString::fromUtf8(MapDefinition));
    Write(QStringLiteral("tst.MAP"), QStringLiteral("[Version]\nVersion=1\n[Layer]\n"
                                                    "Import1=<ForceInProjectMode>,5\n"
                                                    "Import2=<ForceInSymbolMode>,6\n"));
    auto engine = Engine();
    TStringList names;
    names.SetText(QStringLiteral("0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n"));
    // After the exchange the name "5" stands at index 2. The forced layer 5 and the looked-up
    // layer 2 therefore differ, and the test can tell which way was taken.
    names.Exchange(2, 5);
    engine->SetLayNames(&names);
    engine->SetLayerNamesFound(true);
    TIoDataFields* fields = engine->GetIoDataType(io_LineData)->IoDataFields();
    fields->FindFieldType(df_Layer)->SetDecodedValue(QStringLiteral("5"));
    EXPECT_EQ(engine->GetLayer(fields), 5);
    EXPECT_TRUE(IoForcedMapValue);
    // Unforced, the number is looked up in the file's layer names.
    EXPECT_EQ(engine->GetLayerNoMapping(fields), 2);
    EXPECT_FALSE(IoForcedMapValue);
    IoLoadSymbolMode = true;
    // The same field value now gives 6, because symbol mode selects the other forced entry.
    EXPECT_EQ(engine->GetLayer(fields), 6);
}

TEST_F(EngineTest, MapFileThatCannotBeReadIsReported)
{
    Write(QStringLiteral("tst.DEF"), QString::fromUtf8(MapDefinition));
    // A directory of that name exists but cannot be read as a file, which separates this case from
    // a missing map.
    QDir(FDir.Path()).mkdir(QStringLiteral("tst.MAP"));
    auto engine = Engine();
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].contains(QStringLiteral("tst.MAP")));
    EXPECT_EQ(engine->IoDataMaps()->Count(), 0);
    EXPECT_FALSE(engine->LoadFileMapping(engine->DefFileName()));
    // A missing map file is no error: mapping stays off.
    QDir(FDir.Path()).rmdir(QStringLiteral("tst.MAP"));
    FMessages.clear();
    EXPECT_TRUE(engine->LoadFileMapping(engine->DefFileName()));
    EXPECT_TRUE(FMessages.isEmpty());
    EXPECT_FALSE(engine->GetIoDataType(io_LineData)->IoDataFields()->MappingOn());
}

TEST(IoDataMap, LookupsAndCharacterMapping)
{
    std::unique_ptr<TStringList> numbers(List({"0", "1", "2"}));
    int index = -1;
    EXPECT_TRUE(TIoDataMap::FindString(numbers.get(), QStringLiteral("1"), index));
    EXPECT_EQ(index, 1);
    std::unique_ptr<TStringList> other(List({"x", "7", "1"}));
    // Here "1" stands at index 2 and "7" at index 1, so taking the number itself as the index
    // would fail.
    EXPECT_TRUE(TIoDataMap::FindString(other.get(), QStringLiteral("1"), index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(TIoDataMap::FindString(other.get(), QStringLiteral("9"), index));

    TIoDataMap map;
    map.InsertDataMapImport(QStringLiteral("a"), QStringLiteral("aa"), QString());
    map.InsertDataMapImport(QStringLiteral("x"), QStringLiteral("y"), QString());
    // An empty search text would match everywhere; such a pair must change nothing.
    map.InsertDataMapImport(QString(), QStringLiteral("never"), QString());
    // Each pair replaces at most as often as the text had characters.
    EXPECT_EQ(map.MapCharCode(QStringLiteral("a"), true), QStringLiteral("aa"));
    // Three characters allow three replacements: a grows to aa, aaa and aaaa, then the next pair
    // turns each x into y.
    EXPECT_EQ(map.MapCharCode(QStringLiteral("xax"), true), QStringLiteral("yaaaay"));
    // Import pairs added directly do not serve the other direction.
    EXPECT_EQ(map.MapCharCode(QStringLiteral("xax"), false), QStringLiteral("xax"));
    // Occurrences are found anew from the start: a replacement may make an earlier one.
    TIoDataMap joined;
    joined.InsertDataMapImport(QStringLiteral("ab"), QStringLiteral("b"), QString());
    EXPECT_EQ(joined.MapCharCode(QStringLiteral("aab"), true), QStringLiteral("b"));
    // However the pairs grow a text, it stays bounded.
    TIoDataMap growing;
    growing.InsertDataMapImport(QStringLiteral("a"), QString(64, u'a'), QString());
    // Up to 3000 replacements, each adding 63 characters, would by themselves reach 192000.
    EXPECT_LE(growing.MapCharCode(QString(3000, u'a'), true).size(), MaxMappedTextLength);
}

// Pads and tracks are numbered separately: number 1 is a square pad but a round track.
TEST(IplShapes, PadsTracksAndVias)
{
    TIplShapes shapes;
    TIplShape square;
    square.Coors = {100, 50};
    square.DrillSize = 30;
    TIplShape round;
    round.Circle = true;
    round.Radius = 20;
    round.DrillSize = 5;
    shapes.InsertIplShape(square, true, 1);
    shapes.InsertIplShape(round, true, 2);
    shapes.InsertIplShape(round, false, 1);
    shapes.InsertIplShape(square, false, 2);
    // The second argument turns the pad: 1 swaps the sides 100 and 50, 2 keeps them. A round pad
    // gives its diameter, 2 * 20 = 40.
    EXPECT_EQ(shapes.FindPadShapeString(1, 1), QStringLiteral("#50,100|30"));
    EXPECT_EQ(shapes.FindPadShapeString(1, 2), QStringLiteral("#100,50|30"));
    EXPECT_EQ(shapes.FindPadShapeString(2, 0), QStringLiteral("#40|5"));
    EXPECT_EQ(shapes.FindPadShapeString(3, 0), QString());
    EXPECT_EQ(shapes.FindTrackShape(1), 40);
    EXPECT_EQ(shapes.FindTrackShape(2), 0);
    EXPECT_EQ(shapes.FindTrackShape(9), 0);
    // Vias look among the pads and give the radius, 20. A pad that is not round, or an unknown
    // number, gives 150.
    EXPECT_EQ(shapes.FindViaShape(2), 20);
    EXPECT_EQ(shapes.FindViaShape(1), 150);
    EXPECT_EQ(shapes.FindViaShape(9), 150);
}

TEST_F(EngineTest, SavedFieldLists)
{
    auto engine = ProjectEngine();
    TIoDataFields* fields = engine->GetIoDataType(io_LineData)->IoDataFields();
    fields->FindFieldType(df_TheText)->SetDecodedValue(QStringLiteral("kept"));
    TDataObjectLists saved;
    int object = 0;
    saved.InsertData(fields, &object);
    // Null fields add no entry, so the count below stays at one.
    saved.InsertData(nullptr, &object);
    // Resetting the source after saving shows that the saved fields are a copy: "kept" survives
    // there, as does the default pen width, while the source reads empty.
    fields->ReInitDecodedValue(RestoreAfterWrite);
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_EQ(saved[0]->ObjPointer(), &object);
    EXPECT_EQ(saved[0]->ObjIoDataFields()->GetDecodedValue(df_TheText), QStringLiteral("kept"));
    EXPECT_EQ(saved[0]->ObjIoDataFields()->FindFieldType(df_PenWidth)->DefaultValue(),
              QStringLiteral("250"));
    EXPECT_EQ(fields->GetDecodedValue(df_TheText), QString());
}
