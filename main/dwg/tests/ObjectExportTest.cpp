// Lines and arcs written into a target drawing and read back by ezdxf; the text-export rules
// that need no text metrics.

#include "dwg/ObjectExport.h"

#include "dwg/ExchangeHelpers.h"
#include "dwg/ExportTables.h"
#include "dxf/tests/DxfTestSupport.h"
#include "model/Arcs.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/tests/ModelTestSettings.h"
#include "model/tests/ModelTestSupport.h"
#include "symbols/DataField.h"
#include "tests/testmain/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <numbers>

namespace {

// Fixture for tests that export into a fresh R2000 drawing. Each test writes through Ents and then
// checks the result in one of two ways: saved and read back as JSON through Model(), or directly
// in Target->Database(). Model coordinates are thousandths of a drawing unit, so 10000 is expected
// back as 10.
class ObjectExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The drawing exists before the state is filled, because ExportState() only borrows a raw
        // pointer to it.
        Target = NewExportDrawing(*Toolkit, AcadVerR2000);
        AddExportLineTypes(*Target);
        // Assigning a whole new TExportState drops what an earlier test left, such as warnings
        // that would spoil a count. It also clears Target, so Target has to be set after it.
        ExportState() = TExportState{};
        ExportState().Target = Target.get();
        SetExchangeScale();
        // EntityList() hands out the list of the current block, so model space is made current
        // before Ents is fetched.
        Target->BlockHeaderList()->SeekModelSpaceBlock();
        Ents = Target->BlockHeaderList()->EntityList();
    }
    // The state outlives the fixture object while Target does not; clearing it here keeps a
    // pointer to the destroyed drawing from staying behind.
    void TearDown() override { ExportState() = TExportState{}; }

    // Builds a line of the given style number with pen colour 0xFF. The value 500 is its width,
    // which the dotted line below shows as 0.5 in the file.
    static std::unique_ptr<TGdrLine> Line(int Style, std::initializer_list<T3DLongPoint> Points)
    {
        auto L = std::make_unique<TGdrLine>(int(Points.size()), TLineStyle(Style), 500, 2000,
                                            TColor(0xFF));
        for (const T3DLongPoint& P : Points)
            L->AddLinePoint(P);
        return L;
    }

    // Saves the drawing and returns its model space entities in file order, as the outside reader
    // sees them. Call it after the last export, since later entities are not in the saved file,
    // and only where HasOutsideReader() holds.
    QJsonArray Model()
    {
        const String File = Dir.filePath(QStringLiteral("objects.dxf"));
        Target->Save(File);
        const QJsonObject O = dxftest::OutsideEntities(File);
        return O["spaces"].toObject()["model"].toArray();
    }

    // Members are destroyed in reverse order, so the drawing goes before the toolkit it was
    // created from, and the settings go last. Ents points into Target and owns nothing.
    modeltest::TTestSettings Settings;
    dxftest::TToolkitScope Toolkit;
    std::unique_ptr<TACADDrawing> Target;
    TDWGEntityList* Ents = nullptr;
    QTemporaryDir Dir;
};

} // namespace

// Exports six lines, one per case, and compares the sequence of entity types. The order of the
// calls matters, because the checks below address entities by index.
TEST_F(ObjectExport, LineKindsBecomeTheirEntities)
{
    // GTEST_SKIP leaves the test body at once, so nothing is exported without the reader; TearDown
    // still runs.
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    // A band line of three points: two solids.
    auto Band = Line(14, {{0, 0, 0}, {10000, 0, 0}, {10000, 10000, 0}});
    ExportLineGeometry(*Ents, *Band, false);
    // Curved: one spline through the points.
    auto Curved = Line(0, {{0, 0, 0}, {5000, 5000, 0}, {10000, 0, 0}});
    Curved->SetCurvedLine();
    ExportLineGeometry(*Ents, *Curved, false);
    // Filled and closed by its last point: one solid with corners 0, 1, 3, 2.
    auto Square = Line(0, {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}, {0, 0, 0}});
    Square->SetFilled(true);
    ExportLineGeometry(*Ents, *Square, false);
    // A filled pentagon stays a filled polyline (filling makes a line solid).
    auto Pentagon =
        Line(0, {{0, 0, 0}, {2000, 0, 0}, {3000, 1000, 0}, {1000, 2000, 0}, {-1000, 1000, 0}});
    // The five points do not repeat the first one, unlike the square above, so the closing side
    // has to come from the export.
    Pentagon->SetFilled(true);
    ExportLineGeometry(*Ents, *Pentagon, false);
    auto Dotted = Line(2, {{0, 0, 0}, {4000, 0, 0}});
    ExportLineGeometry(*Ents, *Dotted, false);
    // The placeholder colour writes nothing.
    auto Hidden = Line(0, {{0, 0, 0}, {1, 1, 0}});
    Hidden->SetPenIndex(ExportPlaceholderColor);
    ExportLineGeometry(*Ents, *Hidden, false);

    const QJsonArray M = Model();
    QStringList Kinds;
    for (const QJsonValue& E : M)
        Kinds << E["type"].toString();
    // By line: the band gives the first two solids, the curve the spline, the square the third
    // solid, the pentagon a polyline with a hatch, and the dotted line the last polyline. The
    // hidden line adds no entry.
    EXPECT_EQ(Kinds,
              QStringList({"SOLID", "SOLID", "SPLINE", "SOLID", "POLYLINE", "HATCH", "POLYLINE"}));
    // The band's own style 14 does not reach its solids; they are continuous. Upper case makes the
    // check independent of how the name is spelled in the file.
    EXPECT_EQ(M[0]["linetype"].toString().toUpper(), QStringLiteral("CONTINUOUS"));
    // The outline of the filled pentagon is 0.1 wide, not the 0.5 its line width would give.
    EXPECT_EQ(M[4]["width"].toArray(), QJsonArray({0.1, 0.1}));
    // A style that can be drawn keeps its line type, which is named by the style number.
    EXPECT_EQ(M[6]["linetype"].toString(), QStringLiteral("2"));
    EXPECT_EQ(M[6]["width"].toArray(), QJsonArray({0.5, 0.5}));
    // Five edges for five points: the hatch path includes the side from the last point back to the
    // first.
    EXPECT_EQ(M[5]["paths"].toArray()[0].toObject()["edges"].toArray().size(), 5);

    // The solid of the square, from our own reader.
    const TDxfDatabase& Db = Target->Database();
    const auto& All = Db.Blocks[std::size_t(Db.ModelSpaceIndex())].Entities;
    const auto& S = std::get<TSolidData>(All[3].Data);
    // A SOLID lists its last two corners crosswise, so pt2 is the square's corner 3 at (0, 1) and
    // pt3 its corner 2 at (1, 1). In outline order the shape would be drawn as a bow tie.
    EXPECT_EQ(S.pt2, (TPoint3DDouble{0, 1, 0}));
    EXPECT_EQ(S.pt3, (TPoint3DDouble{1, 1, 0}));
    const auto& Sp = *EntityData<TSPLineData>(All[2]);
    // The points become fit points of the spline, one for each point of the line, so the curve
    // passes through (5, 5) instead of merely bending towards it.
    EXPECT_EQ(Sp.FitPoints.size(), 3U);
    EXPECT_EQ(Sp.FitPoints[1], (TPoint3DDouble{5, 5, 0}));
    // The band strips overlap at their joint: the first ends beyond the corner.
    const auto& B0 = std::get<TSolidData>(All[0].Data);
    EXPECT_GT(std::max(B0.pt2.X, B0.pt3.X), 10);
    // Exporting leaves the lines as they were.
    EXPECT_EQ(Curved->PenIndex(), TColor(0xFF));
    EXPECT_TRUE(Curved->CurvedLine());
    EXPECT_EQ(Hidden->PenIndex(), ExportPlaceholderColor);
}

// Checks the database instead of a saved file, so it runs without the outside reader as well.
TEST_F(ObjectExport, UndrawableStylesAreWrittenContinuousWithOneWarning)
{
    auto A = Line(11, {{0, 0, 0}, {1000, 0, 0}});
    auto B = Line(26, {{0, 0, 0}, {0, 1000, 0}});
    ExportLineGeometry(*Ents, *A, false);
    // Repeating style 11 shows that a warning is tied to the style, not to the line: three exports
    // with styles 11, 11 and 26 give two warnings.
    ExportLineGeometry(*Ents, *A, false);
    ExportLineGeometry(*Ents, *B, false);
    const TDxfDatabase& Db = Target->Database();
    const auto& All = Db.Blocks[std::size_t(Db.ModelSpaceIndex())].Entities;
    const THandleStr Continuous = Target->LineTypeList()->FindByName(QStringLiteral("CONTINUOUS"));
    int Polylines = 0;
    // Filtering by type keeps the count independent of other entities the list may hold.
    for (const TDbEntity& E : All)
        if (E.Header.enttype == AD_ENT_POLYLINE) {
            ++Polylines;
            EXPECT_EQ(E.LineType, Continuous);
        }
    EXPECT_EQ(Polylines, 3);
    EXPECT_EQ(ExportState().Warnings.size(), 2) << "one per style";
}

TEST_F(ObjectExport, ArcsCirclesAndEllipses)
{
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    // Angles are in tenths of a degree, so 900 is a quarter turn.
    TArc Arc({10000, 20000, 0}, 5000, 0, 900, TColor(0xFF), 250);
    ExportArc(*Ents, Arc, false);
    TArc Ellipse({0, 0, 0}, 3000, 0, 1800, TColor(0xFF), 250);
    Ellipse.SetEllipsFactor(50);
    ExportArc(*Ents, Ellipse, false);
    TArc Circle({0, 0, 0}, 2000, 0, 3600, TColor(0xFF), 250);
    Circle.SetFilled(true);
    ExportArc(*Ents, Circle, false);
    const QJsonArray M = Model();
    // Three exports give four entities, because the filled circle is written as an outline
    // followed by a hatch.
    ASSERT_EQ(M.size(), 4);
    EXPECT_EQ(M[0]["type"].toString(), QStringLiteral("ARC"));
    EXPECT_EQ(M[0]["center"].toArray(), QJsonArray({10, 20, 0}));
    EXPECT_EQ(M[0]["radius"].toDouble(), 5);
    EXPECT_EQ(M[1]["type"].toString(), QStringLiteral("CIRCLE"));
    // Radius 3 identifies this entry as the arc with the ellipse factor; the filled circle has
    // radius 2.
    EXPECT_EQ(M[1]["radius"].toDouble(), 3);
    EXPECT_EQ(M[3]["type"].toString(), QStringLiteral("HATCH"));
    const TDxfDatabase& Db = Target->Database();
    const auto& A =
        std::get<TArcData>(Db.Blocks[std::size_t(Db.ModelSpaceIndex())].Entities[0].Data);
    // The database holds angles in radians: 900 tenths are 90 degrees, or pi / 2.
    EXPECT_DOUBLE_EQ(A.endang, std::numbers::pi / 2);
}

// A plain TEST without the fixture, since these rules are free functions that need neither a
// drawing nor the export state.
TEST(ObjectExportRules, TagsAlignmentsAndPrefixes)
{
    struct TTag {
        int DataNo;
        const char* Text;
        int Index;
        const char* Tag;
    };
    // Data numbers 10 and 20 put the field's text in brackets after a group name. Number 7 without
    // text falls back to the index, giving DF5 and not DF7, while 23 and 381 have fixed names in
    // which the index does not appear.
    for (const TTag& T : {TTag{10, "Customer", 0, "DF_ProjectData[Customer]"},
                          TTag{20, "Sheet", 0, "DF_PageData[Sheet]"}, TTag{7, "", 5, "DF5"},
                          TTag{23, "", 1, "DF_PageTitle"}, TTag{381, "", 1, "DF_LastUsedWireNo"}})
        EXPECT_EQ(DataFieldTag(T.DataNo, QString::fromLatin1(T.Text), T.Index),
                  QLatin1String(T.Tag));
    // MTEXT attachment points count row by row from the top left, so 7 is bottom left and 3 is top
    // right.
    EXPECT_EQ(TextAlignmentOf(to_LB).attachpt, 7);
    EXPECT_EQ(TextAlignmentOf(to_CC).justification, 1);
    EXPECT_EQ(TextAlignmentOf(to_CC).vertalignment, 2);
    EXPECT_EQ(TextAlignmentOf(to_RT).attachpt, 3);
    EXPECT_EQ(MTextWidthPrefix(QStringLiteral("x"), 0.66), QStringLiteral("\\W0.66;x"));
    // The braces confine the font change to this text, and the \P inside it passes through
    // unchanged.
    EXPECT_EQ(MTextFontPrefix(QStringLiteral("a\\Pb"), QStringLiteral("Arial"), true, false, 30),
              QStringLiteral("{\\fArial|B1|I0|p30;a\\Pb}"));
    // With no font name, both the name and the bar after it are left out, so the bold flag follows
    // \f directly.
    EXPECT_EQ(MTextFontPrefix(QStringLiteral("t"), {}, false, true, 0),
              QStringLiteral("{\\fB0|I1|p0;t}"));
    // Halves go to the even neighbour: 0.5 becomes 0 and 1.5 becomes 2.
    EXPECT_EQ(RoundExport(0.5), 0);
    EXPECT_EQ(RoundExport(1.5), 2);
    // 3e9 lies beyond the largest signed 32-bit integer, 2147483647, and is refused with an
    // exception instead of wrapping round.
    EXPECT_THROW(RoundExport(3e9), ERangeError);
    EXPECT_THROW(SolidCorners({{0, 0, 0}, {1, 0, 0}}), Exception);
    // The third point equals the first without being next to it, so repeats are found across the
    // whole list.
    EXPECT_EQ(DistinctPointCount({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}), 2);
}

namespace {

std::unique_ptr<TGdrText> Text(const String& S, TMainTextType Type, TColor Pen = 0xFF)
{
    // The height 25 is in tenths, expected back as 2.5, and the position comes back as (10, 20).
    auto T = std::make_unique<TGdrText>(S, 0, 25, 0, to_LB, Pen, T3DLongPoint{10000, 20000, 0});
    T->SetTextType(Type);
    return T;
}

} // namespace

TEST_F(ObjectExport, TextsAsTextsAttributesAndMultiLineTexts)
{
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    // Written nothing: the placeholder colour, a blank value, a signal reference without text.
    ExportText(*Ents, *Text("A", tt_FreeText, ExportPlaceholderColor), "A", false, 0, {}, 1.0, 0,
               nullptr, false, false);
    ExportText(*Ents, *Text("A", tt_FreeText), "  ", false, 0, {}, 1.0, 0, nullptr, false, false);
    // The value L1 is not blank; what keeps this one out is the empty text of the object itself.
    ExportText(*Ents, *Text("", tt_SignalRef), "L1", false, 0, {}, 1.0, 0, nullptr, false, false);
    // A free text, and a multi-line one anchored at its position (top row).
    ExportText(*Ents, *Text("free", tt_FreeText), "free", false, 0, {}, 1.0, 0, nullptr, false,
               false);
    // The ^ separates lines and appears as \P in the MTEXT.
    auto Two = Text("a^b", tt_FreeText);
    Two->SetOrigin(to_LT);
    ExportText(*Ents, *Two, "a^b", false, 0, {}, 1.0, 0, nullptr, false, false);
    // A data field of an insert turned by 90 degrees and scaled 2 about the insert at (100, 0):
    // height doubled, direction +90, start point (10, 20) -> (120, 40) turned to (60, 20).
    TDataField Field("Customer", 0, 25, 0, to_LB, 0xFF, {10000, 20000, 0});
    Field.SetTextType(tt_DataField);
    Field.SetDataNo(10);
    Field.SetPreText("Customer: ");
    // The field's position counts from the insert: 100 + 2 * 10 = 120 and 2 * 20 = 40. Turning the
    // offset (20, 40) by 90 degrees gives (-40, 20), hence (60, 20).
    ExportText(*Ents, Field, "Customer", false, 3, {100000, 0, 0}, 2.0, 900, nullptr, true, false);
    // A tab moves a data field 15 mm to the right and is dropped.
    ExportText(*Ents, Field, "\tTabbed", false, 3, {}, 1.0, 0, nullptr, true, false);
    const QJsonArray M = Model();
    // Four of the seven calls above write an entity.
    ASSERT_EQ(M.size(), 4);
    EXPECT_EQ(M[0].toObject()["text"].toString(), "free");
    EXPECT_EQ(M[0].toObject()["insert"].toArray(), (QJsonArray{10.0, 20.0, 0.0}));
    EXPECT_EQ(M[0].toObject()["height"].toDouble(), 2.5);
    const QJsonObject MText = M[1].toObject();
    EXPECT_EQ(MText["type"].toString(), "MTEXT");
    // The width prefix stands outside the braces of the font group, and the font name is empty.
    EXPECT_EQ(MText["text"].toString(), "\\W0.66;{\\fB0|I0|p1252;a\\Pb}")
        << MText["text"].toString().toStdString();
    EXPECT_EQ(MText["attachment"].toInt(), 1);
    const QJsonObject Turned = M[2].toObject();
    // The value passed to ExportText is written without the field's leading "Customer: ".
    EXPECT_EQ(Turned["text"].toString(), "Customer");
    EXPECT_EQ(Turned["height"].toDouble(), 5.0);
    EXPECT_EQ(Turned["rotation"].toDouble(), 90.0);
    EXPECT_EQ(Turned["insert"].toArray(), (QJsonArray{60.0, 20.0, 0.0}));
    EXPECT_EQ(M[3].toObject()["text"].toString(), "Tabbed");
    // Scale 1 and an insert at the origin leave only the tab to move the text: 10 + 15 = 25.
    EXPECT_EQ(M[3].toObject()["insert"].toArray(), (QJsonArray{25.0, 20.0, 0.0}));
}

TEST_F(ObjectExport, AttributeTagsInBlocksAndInserts)
{
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    modeltest::StrokeFont(); // a data field's value is its laid-out text
    TDataField Field("Customer", 0, 25, 0, to_LB, 0xFF, {0, 0, 0});
    Field.SetTextType(tt_DataField);
    Field.SetDataNo(10);
    Field.SetPreText("Customer: ");
    // The new block becomes the current one, so the EntityList() fetched next is the block's own
    // list.
    const THandleStr Block = Target->AddBlock("B", "", {0, 0, 0});
    TDWGEntityList& Def = *Target->BlockHeaderList()->EntityList();
    ExportText(Def, *Text("x", tt_PinFunction), "x", true, 2, {}, 1.0, 0, nullptr, false, false);
    ExportText(Def, Field, "Customer", true, 0, {}, 1.0, 0, nullptr, false, false);
    // A multi-line field is an attribute definition in the block.
    ExportText(Def, *Text("a^b", tt_SymbolType), "a^b", true, 0, {}, 1.0, 0, nullptr, false, false);
    // The definition is closed before model space is made current again, and Ents is then fetched
    // anew for the insert.
    Def.MarkBlockEnd();
    Target->BlockHeaderList()->SeekModelSpaceBlock();
    Ents = Target->BlockHeaderList()->EntityList();
    Ents->AddInsert(Block, {0, 0, 0}, 1, 1, 0, THandleStr(), true, true);
    // Written between AddInsert and MarkAttrSeqEnd, this text becomes an attribute of the insert.
    // Its value is the passed 13, not the object's own x.
    ExportText(*Ents, *Text("x", tt_PinFunction), "13", false, 2, {}, 1.0, 0, nullptr, false,
               false);
    Ents->MarkAttrSeqEnd();
    // Of an insert a multi-line text is never an attribute.
    ExportText(*Ents, *Text("a^b", tt_SymbolType), "a^b", false, 0, {}, 1.0, 0, nullptr, false,
               false);
    const String File = Dir.filePath(QStringLiteral("tags.dxf"));
    Target->Save(File);
    const QJsonObject O = dxftest::OutsideEntities(File);
    const QJsonArray Defs = O["blocks"].toObject()["B"].toObject()["entities"].toArray();
    ASSERT_EQ(Defs.size(), 3);
    // A tag is built from the text type and, if not 0, the number passed: PF with 2 gives PF2, ST
    // with 0 stays ST. For the data field the prompt is its leading text.
    const std::pair<const char*, const char*> Want[] = {
        {"PF2", "Pin function"}, {"DF_ProjectData[Customer]", "Customer: "}, {"ST", "Symbol type"}};
    for (int I = 0; I < 3; ++I) {
        EXPECT_EQ(Defs[I].toObject()["type"].toString(), "ATTDEF");
        EXPECT_EQ(Defs[I].toObject()["tag"].toString(), Want[I].first);
        EXPECT_EQ(Defs[I].toObject()["prompt"].toString(), Want[I].second);
        // The definitions carry no default value, although x and a^b were passed as their texts.
        EXPECT_EQ(Defs[I].toObject()["text"].toString(), "");
    }
    const QJsonArray M = O["spaces"].toObject()["model"].toArray();
    ASSERT_EQ(M.size(), 2);
    // The same type and number in both calls give the same tag, which ties the attribute to its
    // definition in the block.
    EXPECT_EQ(M[0].toObject()["attribs"].toArray(), (QJsonArray{QJsonArray{"PF2", "13", 0}}));
    EXPECT_EQ(M[1].toObject()["type"].toString(), "MTEXT");
}
