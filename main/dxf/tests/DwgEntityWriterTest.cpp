// The adding side of the entity list, block definitions and the paper-space set-up: what each
// add puts into the drawing, read back from the saved file by ezdxf (with its audit) and by our
// own database, and what a failing add leaves behind (nothing).

#include "dxf/tests/DxfTestSupport.h"

#include "tests/testmain/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <numbers>

using namespace dxftest;

namespace {

// Runs the add calls of the entity list on a fresh R2000 drawing and compares what arrives with
// what was passed in. The set-up makes the model space current and takes its entity list; a test
// then adds through Ents, and Outside saves the drawing and returns ezdxf's view of it as JSON.
// ModelCount looks into the database instead, which shows whether a refused add left a record
// behind. R12 tests move a second drawing into Drawing, since both helpers work on whatever
// Drawing holds. The block that receives an add is the one made current last, by a seek, AddBlock
// or AddPaperSettings.
class EntityWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        Drawing = (*Toolkit).NewDrawing(AcadVerR2000);
        // The seek comes first so that adds through Ents land in the model space. A test that
        // makes another block current has to seek back before it uses Ents again.
        Drawing->BlockHeaderList()->SeekModelSpaceBlock();
        Ents = Drawing->BlockHeaderList()->EntityList();
        Wires = Drawing->LayerList()->AddLayer(QStringLiteral("WIRES"), true, false);
    }

    // Counts database records, which are finer than ezdxf's entities: an insert with one attribute
    // is three records here (insert, attribute, end mark) but a single element of Model's array.
    int ModelCount() const
    {
        const TDxfDatabase& Db = Drawing->Database();
        return int(Db.Blocks[std::size_t(Db.ModelSpaceIndex())].Entities.size());
    }

    // The saved drawing as ezdxf sees it; its audit must find no error and fix no more than
    // Fixes things.
    QJsonObject Outside(int Fixes = 0)
    {
        // The name is the same for each call, so a later save replaces the earlier file. Tests
        // that load writer.dxf themselves rely on having called this function first.
        const String File = Dir.filePath(QStringLiteral("writer.dxf"));
        Drawing->Save(File);
        const QJsonObject O = OutsideEntities(File, Fixes);
        // Our own check runs after the save as well, so a drawing that ezdxf accepts must also
        // satisfy the database's rules.
        EXPECT_FALSE(Drawing->CheckDrawing(true, true).has_value());
        return O;
    }

    static QJsonArray Model(const QJsonObject& O)
    {
        return O["spaces"].toObject()["model"].toArray();
    }

    static String Hex(const THandleStr& H)
    {
        // Brings one of our handle strings into the form in which ezdxf reports handles,
        // upper-case hexadecimal without padding, so the two can be compared as text.
        return QString::number(HandleFromStr(H), 16).toUpper();
    }

    void SetUpEzdxf()
    {
        if (!HasOutsideReader())
            GTEST_SKIP() << "python3-ezdxf is missing";
    }

    // Declared before Drawing and therefore destroyed after it: the toolkit has to outlast the
    // drawings made through it.
    TToolkitScope Toolkit;
    std::unique_ptr<TACADDrawing> Drawing;
    // Not owned. It belongs to the drawing made in SetUp, so it must not be used once a test has
    // moved another drawing into Drawing.
    TDWGEntityList* Ents = nullptr;
    THandleStr Wires;
    QTemporaryDir Dir;
};

// The error type comes first so that a caller names only that and the callable is deduced. A call
// that throws nothing gives -1, which differs from the codes the tests expect; an exception of
// another type passes through and fails the test.
template <class TError, class TFn> int ErrorCodeOf(TFn Fn)
{
    try {
        Fn();
    } catch (const TError& E) {
        return E.ErrorCode();
    }
    return -1;
}

} // namespace

TEST_F(EntityWriter, ColoursAtTheInt16LimitsAreWrittenAndBeyondThemNothingIsAdded)
{
    SetUpEzdxf();
    Ents->AddLine({0, 0, 0}, {1, 0, 0}, 32767, 0, {}, {});
    Ents->AddLine({0, 1, 0}, {1, 1, 0}, -32768, 0, {}, {});
    const int Before = ModelCount();
    // 32768 and -32769 are the first values outside a 16-bit signed integer. The check has to come
    // before the entity is appended, otherwise the count below would have grown.
    EXPECT_THROW(Ents->AddLine({0, 2, 0}, {1, 2, 0}, 32768, 0, {}, {}), ERangeError);
    EXPECT_THROW(Ents->AddText({0, 0, 0}, QStringLiteral("x"), {}, -32769, {}, false), ERangeError);
    EXPECT_EQ(ModelCount(), Before);

    // The writer writes what it is given: the audit removes the two colours outside the colour
    // index range, our reader keeps them.
    const QJsonArray M = Model(Outside(2));
    ASSERT_EQ(M.size(), 2);
    auto Read = (*Toolkit).LoadDrawing(Dir.filePath(QStringLiteral("writer.dxf")));
    const TDxfDatabase& Db = Read->Database();
    // A reference into the database of Read, so Read has to stay alive as long as Lines is used.
    const auto& Lines = Db.Blocks[std::size_t(Db.ModelSpaceIndex())].Entities;
    ASSERT_EQ(Lines.size(), 2U);
    EXPECT_EQ(Lines[0].Header.entcolor, 32767);
    EXPECT_EQ(Lines[1].Header.entcolor, -32768);
    // No layer or line type given: layer 0 and by layer.
    EXPECT_EQ(M[0]["layer"].toString(), QStringLiteral("0"));
    EXPECT_EQ(M[0]["linetype"].toString().toUpper(), QStringLiteral("BYLAYER"));
}

TEST_F(EntityWriter, PolylineIsOneSequenceWithItsOwnHandles)
{
    SetUpEzdxf();
    // The line type is named "2", a string and not an index. Its pattern has two elements, 1 and
    // -2, with a total length of 1 + 2 = 3, which are the numbers passed before it.
    const THandleStr Dashed = Drawing->LineTypeList()->AddLineType(
        QStringLiteral("2"), QStringLiteral("dashed"), 2, 3, {1, -2});
    // Two bulges for three points: the list may be shorter than the points, and the third vertex
    // then reads back with bulge 0.
    const THandleStr H = Ents->AddPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {0.5, -1}, 3, 0,
                                           0.25, false, Dashed, Wires, true);
    const QJsonArray M = Model(Outside());
    ASSERT_EQ(M.size(), 1);
    const QJsonObject P = M[0].toObject();
    EXPECT_EQ(P["type"].toString(), QStringLiteral("POLYLINE"));
    EXPECT_EQ(P["handle"].toString(), Hex(H));
    EXPECT_EQ(P["layer"].toString(), QStringLiteral("WIRES"));
    EXPECT_EQ(P["linetype"].toString(), QStringLiteral("2"));
    // The one width of 0.25 goes out as both the start and the end width of the polyline.
    EXPECT_EQ(P["width"].toArray(), QJsonArray({0.25, 0.25}));
    const QJsonArray V = P["vertices"].toArray();
    ASSERT_EQ(V.size(), 3);
    EXPECT_EQ(V[0].toArray()[1].toDouble(), 0.5);
    EXPECT_EQ(V[1].toArray()[1].toDouble(), -1);
    EXPECT_EQ(V[2].toArray()[1].toDouble(), 0);
    // Collects the polyline's handle, that of its end mark and those of its three vertices. After
    // duplicates are removed five must remain, so a handle shared by any two of these parts would
    // show as a smaller number.
    QStringList Handles{P["handle"].toString(), P["seqend"].toString()};
    for (const QJsonValue& Vh : P["vertex_handles"].toArray())
        Handles << Vh.toString();
    Handles.removeDuplicates();
    EXPECT_EQ(Handles.size(), 5);
}

TEST_F(EntityWriter, FilledPolylineHatchClosesItsRingOnce)
{
    SetUpEzdxf();
    struct TCase {
        std::vector<TPoint3DDouble> Points;
        int Edges;
    };
    // Three open points need a closing edge, which makes 3 edges. Where the last point repeats the
    // first, the ring is already closed and stays at 2, with no edge of length zero added. A
    // single point gives a hatch whose path has no edges.
    const TCase Cases[] = {{{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 3},
                           {{{0, 0, 0}, {10, 0, 0}, {0, 0, 0}}, 2},
                           {{{5, 5, 0}}, 0}};
    // The handles are kept in the order of the cases, because each hatch has to name its own
    // polyline as the source of its boundary.
    std::vector<THandleStr> Bounds;
    for (const TCase& C : Cases)
        Bounds.push_back(Ents->AddPolyline(C.Points, {}, 1, 0, 0, true, {}, Wires, true));
    const QJsonArray M = Model(Outside());
    int Case = 0;
    for (const QJsonValue& E : M) {
        // Each filled polyline leaves two entities in the model space, itself and its hatch. The
        // polylines are passed over and do not advance Case, so Case stays the index of the
        // polyline that belongs to the hatch.
        if (E["type"].toString() != QStringLiteral("HATCH"))
            continue;
        ASSERT_LT(Case, 3);
        const QJsonObject Path = E["paths"].toArray()[0].toObject();
        const QJsonArray Edges = Path["edges"].toArray();
        EXPECT_EQ(Edges.size(), Cases[Case].Edges) << Case;
        EXPECT_EQ(E["solid"].toInt(), 1);
        EXPECT_EQ(E["layer"].toString(), QStringLiteral("WIRES"));
        EXPECT_EQ(Path["sources"].toArray(), QJsonArray({Hex(Bounds[std::size_t(Case)])}));
        if (Case == 0) {
            // An edge is listed as kind, start, end. The third edge is the one that was added,
            // from the last point (10,10) back to the first (0,0).
            EXPECT_EQ(Edges[2].toArray()[1].toArray(), QJsonArray({10, 10}));
            EXPECT_EQ(Edges[2].toArray()[2].toArray(), QJsonArray({0, 0}));
        }
        ++Case;
    }
    // Without this the loop would also pass if no hatch had been written at all.
    EXPECT_EQ(Case, 3);
}

TEST_F(EntityWriter, FilledCircleAndArcGetOneArcEdge)
{
    SetUpEzdxf();
    // Each filled shape is followed directly by its hatch, so the circle is at 0, its hatch at 1,
    // the arc at 2 and the arc's hatch at 3.
    Ents->AddCircle({20, 30, 0}, 5, 2, 0, true, {}, Wires, true);
    Ents->AddArc({0, 0, 0}, 4, 0, std::numbers::pi / 2, 2, 0, true, {}, Wires, false);
    const QJsonArray M = Model(Outside());
    ASSERT_EQ(M.size(), 4);
    const QJsonArray CircleEdge =
        M[1]["paths"].toArray()[0].toObject()["edges"].toArray()[0].toArray();
    EXPECT_EQ(CircleEdge[0].toString(), QStringLiteral("arc"));
    // An arc edge lists its kind, centre, radius, start and end. The angles are in degrees here
    // while AddArc takes radians, so pi / 2 must come back as 90.
    EXPECT_EQ(CircleEdge[2].toDouble(), 5);
    EXPECT_EQ(CircleEdge[3].toDouble(), 0);
    EXPECT_NEAR(CircleEdge[4].toDouble(), 360, 1e-6);
    EXPECT_EQ(M[1]["layer"].toString(), QStringLiteral("WIRES"));
    const QJsonArray ArcEdge =
        M[3]["paths"].toArray()[0].toObject()["edges"].toArray()[0].toArray();
    EXPECT_NEAR(ArcEdge[4].toDouble(), 90, 1e-9);
    // The arc's hatch keeps the default layer; both the invisible arc and its hatch are hidden.
    EXPECT_EQ(M[3]["layer"].toString(), QStringLiteral("0"));
    EXPECT_EQ(M[2]["invisible"].toInt(), 1);
    EXPECT_EQ(M[3]["invisible"].toInt(), 1);
}

TEST_F(EntityWriter, SplineWeightsOnlyForRationalSplines)
{
    SetUpEzdxf();
    TDWGSPLineObj S(nullptr);
    S.degree = 1;
    S.Knots = {0, 0, 1, 1};
    // Degree 1 with two control points needs 2 + 1 + 1 = 4 knots, as set above. The weights 1 and
    // 2 differ so that a lost or swapped weight would show.
    S.ControlPoints = {{{0, 0, 0}, 1.0}, {{10, 5, 0}, 2.0}};
    // Flag 4 marks the spline as rational. With flag 0 the same control points go out without
    // weights, although the weights are still set in the object.
    S.Flag = 4;
    Ents->AddSPline(S, 1, 0, 0, {}, {});
    S.Flag = 0;
    Ents->AddSPline(S, 1, 0, 0, {}, {});
    S.Flag = 4;
    // The object is changed after it has been added twice, yet the first spline still reads back
    // with weights 1 and 2. An add therefore has to take its own copy of the control points.
    S.ControlPoints[1].Weight = -1.0;
    const int Before = ModelCount();
    EXPECT_EQ(ErrorCodeOf<EOpenDWGInternal>([&] { Ents->AddSPline(S, 1, 0, 0, {}, {}); }), 4);
    EXPECT_EQ(ModelCount(), Before);
    const QJsonArray M = Model(Outside());
    ASSERT_EQ(M.size(), 2);
    EXPECT_EQ(M[0]["weights"].toArray(), QJsonArray({1, 2}));
    EXPECT_EQ(M[1]["weights"].toArray(), QJsonArray());
}

TEST_F(EntityWriter, MultilinesAndEllipsesNeedVersion5)
{
    // Each vertex carries parameters for two lines of the multiline. That number has to be the
    // same at all vertices, which the shortened copy below breaks.
    const std::vector<TMLineVertPoint> Verts{
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {{{0}, {}}, {{1}, {}}}},
        {{10, 0, 0}, {1, 0, 0}, {0, 1, 0}, {{{0}, {}}, {{1}, {}}}}};
    auto R12 = (*Toolkit).NewDrawing(AcadVerR12);
    R12->BlockHeaderList()->SeekModelSpaceBlock();
    TDWGEntityList* L = R12->BlockHeaderList()->EntityList();
    // In an R12 drawing both kinds are refused with code 1 at the add itself, not at the save, and
    // the list stays empty.
    EXPECT_EQ(ErrorCodeOf<EOpenDWGInternal>([&] { L->AddMLine({}, Verts, false, 0, {}); }), 1);
    EXPECT_EQ(ErrorCodeOf<EOpenDWGInternal>([&] {
                  L->AddEllipse({}, {5, 0, 0}, 0.5, 0, 1, 1, 0, {}, {});
              }),
              1);
    EXPECT_EQ(L->Count(), 0);

    SetUpEzdxf();
    Ents->AddMLine({0, 0, 0}, Verts, true, 0, {});
    Ents->AddEllipse({0, 0, 0}, {5, 0, 0}, 0.5, 0, 1, 1, 0, {}, {});
    TMLineVertPoint Short = Verts[1];
    Short.LinesParams.pop_back();
    // The second vertex has one line parameter where the first has two, so the pair is refused as
    // a range error. The call after it fails because 40000 is above the 16-bit limit of 32767.
    EXPECT_THROW(Ents->AddMLine({}, {Verts[0], Short}, false, 0, {}), ERangeError);
    EXPECT_THROW(Ents->AddMLine({}, Verts, false, 40000, {}), ERangeError);
    const QJsonArray M = Model(Outside());
    ASSERT_EQ(M.size(), 2);
    EXPECT_EQ(M[0]["type"].toString(), QStringLiteral("MLINE"));
    EXPECT_EQ(M[0]["vertices"].toArray().size(), 2);
    EXPECT_TRUE(M[0]["closed"].toBool());
    EXPECT_EQ(M[1]["type"].toString(), QStringLiteral("ELLIPSE"));
}

TEST_F(EntityWriter, InsertWithAttributesIsAppendedWholeAtItsEndMark)
{
    SetUpEzdxf();
    // AddBlock makes the new block current, so the list fetched next fills K1 and not the model
    // space. The point (1,2,0) becomes the base point of the block.
    const THandleStr Block =
        Drawing->AddBlock(QStringLiteral("K1"), QStringLiteral("relay"), {1, 2, 0});
    TDWGEntityList* BL = Drawing->BlockHeaderList()->EntityList();
    BL->AddLine({0, 0, 0}, {10, 0, 0}, 256, 0, {}, {});
    BL->AddLine({10, 0, 0}, {10, 10, 0}, 256, 0, {}, {});
    TTextData T;
    T.height = 2.5;
    BL->AddAttDef({0, 5, 0}, T, 256, QStringLiteral("SN"), QStringLiteral("Name"), {}, {}, true);
    BL->MarkBlockEnd();
    // A block that already has its contents cannot be begun again; code 3 is also what the model
    // space gives once it holds a line.
    EXPECT_EQ(ErrorCodeOf<EOpenDWGInternal>([&] { BL->MarkBlockBegin({}); }), 3);

    Drawing->BlockHeaderList()->SeekModelSpaceBlock();
    // The first of the two flags at the end says that attributes follow. The insert and its
    // attributes are then held back until MarkAttrSeqEnd, so an unfinished sequence never gets
    // into the block.
    Ents->AddInsert(Block, {50, 60, 0}, 1, 1, 0, Wires, true, true);
    Ents->AddAttr({50, 65, 0}, T, 1, QStringLiteral("SN"), QStringLiteral("K1"), Wires, false,
                  false);
    EXPECT_EQ(ModelCount(), 0) << "nothing goes in before the end mark";
    Ents->MarkAttrSeqEnd();
    EXPECT_EQ(ModelCount(), 3);
    // An insert left without its end mark is dropped whole by the next add.
    Ents->AddInsert(Block, {0, 0, 0}, 1, 1, 0, {}, true, true);
    // The pending insert is discarded and the line that came instead is refused with code 5.
    // Nothing is left pending after that, so the next insert works, and as it announces no
    // attributes it goes in at once: 3 + 1 = 4 records.
    EXPECT_EQ(ErrorCodeOf<EOpenDWGInternal>([&] {
                  Ents->AddLine({0, 0, 0}, {1, 1, 0}, 1, 0, {}, {});
              }),
              5);
    Ents->AddInsert(Block, {0, 0, 0}, 1, 1, 0, {}, false, false);
    EXPECT_EQ(ModelCount(), 4);

    const QJsonObject O = Outside();
    const QJsonObject K1 = O["blocks"].toObject()["K1"].toObject();
    EXPECT_EQ(K1["base"].toArray(), QJsonArray({1, 2, 0}));
    const QJsonArray BE = K1["entities"].toArray();
    ASSERT_EQ(BE.size(), 3);
    EXPECT_EQ(BE[2]["tag"].toString(), QStringLiteral("SN"));
    EXPECT_EQ(BE[2]["flags"].toInt(), 1);
    const QJsonArray M = Model(O);
    // Four records are two entities for ezdxf, because the attribute and the end mark belong to
    // the first insert.
    ASSERT_EQ(M.size(), 2);
    EXPECT_EQ(M[0]["attribs"].toArray(), QJsonArray({QJsonArray({"SN", "K1", 0})}));
    EXPECT_EQ(M[0]["layer"].toString(), QStringLiteral("WIRES"));
    EXPECT_EQ(M[1]["attribs"].toArray().size(), 0);
    EXPECT_EQ(M[1]["invisible"].toInt(), 1);
    Drawing->BlockHeaderList()->SeekBlock(Block);
    EXPECT_EQ(Drawing->BlockHeaderList()->CurrentBlock()->Name, QStringLiteral("K1"));
}

TEST_F(EntityWriter, MisuseFails)
{
    EXPECT_THROW(Ents->AddImage({}), Exception);
    try {
        Ents->AddImage({1, 2, 3});
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Not fully implementet!"));
    }
    // Both calls need an insert that is waiting for its attributes. Without one they fail with
    // code 5, and the line added afterwards shows that the failures do not block later adds.
    EXPECT_EQ(ErrorCodeOf<EOpenDWGInternal>([&] { Ents->MarkAttrSeqEnd(); }), 5);
    EXPECT_EQ(ErrorCodeOf<EOpenDWGInternal>(
                  [&] { Ents->AddAttr({}, {}, 1, QStringLiteral("T"), {}, {}, false, false); }),
              5);
    Ents->AddLine({0, 0, 0}, {1, 0, 0}, 1, 0, {}, {});
    EXPECT_EQ(ErrorCodeOf<EOpenDWGInternal>([&] { Ents->MarkBlockBegin({}); }), 3);
    EXPECT_EQ(ModelCount(), 1);
}

TEST_F(EntityWriter, PaperSettingsPlaceViewportsAndTheViewportTable)
{
    SetUpEzdxf();
    // The rectangle is left 0, top 200, right 300, bottom 0, so the viewport is 300 by 200 around
    // (150,100). With scale 2 and offset (100,50) the view is 200 * 2 = 400 high around (100 + 150
    // * 2, 50 + 100 * 2) = (400,250), and its aspect is 300 / 200 = 1.5. The sign of the paper
    // height is dropped. The paper space is current afterwards, so the next viewport goes there
    // too.
    Drawing->AddPaperSettings({420, -297}, {0, 200, 300, 0}, 2, {100, 50});
    Drawing->BlockHeaderList()->EntityList()->AddViewportSimple({1, 1}, {2, 2}, {0, 0}, {1000, 500},
                                                                3, 3);
    const TDxfDatabase& Db = Drawing->Database();
    EXPECT_EQ(Db.Header.PaperspaceExtMax, (TPoint3DDouble{420, 297, 0}));
    EXPECT_EQ(Db.Header.viewcenter, (TPoint3DDouble{400, 250, 0}));
    ASSERT_EQ(Db.VPorts.size(), 1U);
    EXPECT_EQ(Db.VPorts[0].viewheight, 400);
    EXPECT_EQ(Db.VPorts[0].aspect, 1.5);

    const QJsonObject O = Outside();
    int ViewportLayers = 0;
    for (const QJsonValue& L : O["layers"].toArray())
        ViewportLayers += L.toString() == QStringLiteral("VIEWPORT");
    EXPECT_EQ(ViewportLayers, 1);
    const QJsonArray P = O["spaces"].toObject()["paper"].toArray();
    ASSERT_EQ(P.size(), 3);
    for (int I = 0; I < 2; ++I) {
        EXPECT_EQ(P[I]["center"].toArray(), QJsonArray({150, 100, 0}));
        EXPECT_EQ(P[I]["size"].toArray(), QJsonArray({300, 200}));
        EXPECT_EQ(P[I]["view_center"].toArray(), QJsonArray({400, 250, 0}));
        EXPECT_EQ(P[I]["view_height"].toDouble(), 400);
        EXPECT_EQ(P[I]["layer"].toString(), QStringLiteral("VIEWPORT"));
        EXPECT_EQ(P[I]["id"].toInt(), I + 1);
    }
    // The simple viewport takes its view height from the corners of the view, 500 - 0.
    EXPECT_EQ(P[2]["view_height"].toDouble(), 500);

    EXPECT_THROW(
        Drawing->BlockHeaderList()->EntityList()->AddViewportSimple({}, {}, {}, {}, 1, 40000),
        ERangeError);
    TDWGEntityList* Paper = Drawing->BlockHeaderList()->EntityList();
    Paper->AddLine({0, 0, 0}, {1, 1, 0}, 1, 0, {}, {});
    // Takes out the three viewports and leaves the line. The second call finds none and must
    // change nothing.
    Paper->DeleteAllViewports();
    EXPECT_EQ(Paper->Count(), 1);
    Paper->DeleteAllViewports();
    EXPECT_EQ(Paper->Count(), 1);
}

TEST_F(EntityWriter, OleFrameCarriesTheObjectBytesBehindItsHeader)
{
    SetUpEzdxf();
    // The stream has a head of twelve bytes, whose last four hold the length of what follows, low
    // byte first: 0xE8 + 3 * 256 = 1000. The loop then appends that many bytes, each cut to eight
    // bits.
    TByteArray Stream{'B', 'D', 'O', 'C', 1, 0, 0, 0, 0xE8, 3, 0, 0};
    for (int I = 0; I < 1000; ++I)
        Stream.push_back(uint8(I * 7));
    Ents->AddOle2Frame(Stream, {0, 100, 200, 0}, 5, Wires);
    // Three bytes cannot hold the twelve-byte head, so the add fails with code 7 and the model
    // space keeps only the first frame.
    EXPECT_EQ(ErrorCodeOf<EOpenDWGInternal>([&] {
                  Ents->AddOle2Frame({1, 2, 3}, {0, 100, 200, 0}, 0, {});
              }),
              7);
    const QJsonArray M = Model(Outside());
    ASSERT_EQ(M.size(), 1);
    const QJsonObject F = M[0].toObject();
    EXPECT_EQ(F["type"].toString(), QStringLiteral("OLE2FRAME"));
    // The twelve-byte head of the stream is replaced by one of 128 bytes: 128 + 1000 = 1128.
    EXPECT_EQ(F["length"].toInt(), 1128);
    EXPECT_EQ(F["layer"].toString(), QStringLiteral("WIRES"));
    EXPECT_EQ(F["corners"].toArray(),
              QJsonArray({QJsonArray({0, 100, 5}), QJsonArray({200, 0, 0})}));
    const QByteArray Data = QByteArray::fromHex(F["data"].toString().toLatin1());
    ASSERT_EQ(Data.size(), 1128);
    EXPECT_EQ(uint8(Data[0]), 128);
    EXPECT_EQ(uint8(Data[1]), 85);
    auto DoubleAt = [&](int Offset) {
        double V;
        // Copied byte by byte because the doubles start at offset 2 and so are not aligned for
        // direct access.
        std::memcpy(&V, Data.constData() + Offset, 8);
        return V;
    };
    // Corners: (0,100), (200,100), (200,0), (0,0), z 0.
    const double Corners[] = {0, 100, 0, 200, 100, 0, 200, 0, 0, 0, 0, 0};
    for (int I = 0; I < 12; ++I)
        EXPECT_EQ(DoubleAt(2 + 8 * I), Corners[I]) << I;
    std::int32_t N;
    std::memcpy(&N, Data.constData() + 124, 4);
    EXPECT_EQ(N, 1000);
    // The length field at 124 ends at 128, where the object's bytes begin. They are the stream
    // from index 12 on, so the first and the last byte of both must agree.
    EXPECT_EQ(uint8(Data[128]), Stream[12]);
    EXPECT_EQ(uint8(Data[1127]), Stream.back());

    // Our reader keeps it and writes it again unchanged.
    const String Again = Dir.filePath(QStringLiteral("again.dxf"));
    auto Read = (*Toolkit).LoadDrawing(Dir.filePath(QStringLiteral("writer.dxf")));
    Read->Save(Again);
    // The loaded drawing takes the place of the first one so that Outside saves and reads that
    // one. Ents came from the drawing replaced here and is of no use after this line.
    Drawing = std::move(Read);
    EXPECT_EQ(Model(Outside())[0].toObject()["data"], F["data"]);
}

TEST_F(EntityWriter, R12FileOfEveryKindPassesTheAudit)
{
    SetUpEzdxf();
    auto R12 = (*Toolkit).NewDrawing(AcadVerR12);
    R12->BlockHeaderList()->SeekModelSpaceBlock();
    TDWGEntityList* L = R12->BlockHeaderList()->EntityList();
    const THandleStr B = R12->AddBlock(QStringLiteral("$2$4"), {}, {});
    R12->BlockHeaderList()->EntityList()->AddCircle({0, 0, 0}, 1, 256, 0, false, {}, {}, true);
    R12->BlockHeaderList()->EntityList()->MarkBlockEnd();
    // AddBlock has made the block current, so without this seek the adds below would not go to the
    // model space.
    R12->BlockHeaderList()->SeekModelSpaceBlock();
    L->AddLine({0, 0, 0}, {1, 0, 0}, 1, 1, {}, {});
    L->AddPolyline({{0, 0, 0}, {5, 5, 0}}, {0.2}, 2, 0, 0.5, false, {}, {}, true);
    // The corners go in crosswise order, (0,1) before (1,1), as solids and traces store them.
    // Running round the outline instead would give a bow tie.
    L->AddTraceOrSolid(true, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 3, 0, {}, {}, true);
    L->AddTraceOrSolid(false, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 3, 0, {}, {}, true);
    L->AddText({0, 0, 0}, QStringLiteral("Text"), {}, 4, {}, false);
    L->AddInsert(B, {3, 3, 0}, 2, 2, 0.5, {}, false, true);
    R12->AddPaperSettings({420, 297}, {0, 297, 420, 0}, 1, {0, 0});
    Drawing = std::move(R12);
    const QJsonObject O = Outside();
    EXPECT_EQ(Model(O).size(), 6);
    EXPECT_EQ(O["spaces"].toObject()["paper"].toArray().size(), 2);
}

TEST_F(EntityWriter, PicturesReferToImageFilesBesideTheDrawing)
{
    SetUpEzdxf();
    // The rectangle is left 10, top 60, right 30, bottom 50. A pixel is therefore (30 - 10) / 200
    // = 0.1 wide and (60 - 50) / 100 = 0.1 high, and the picture is inserted at its lower left
    // corner (10,50).
    Ents->AddImageFile(QStringLiteral("plan_img1.png"), 200, 100, {10, 60, 30, 50}, 0, Wires);
    Ents->AddImageFile(QStringLiteral("plan_img2.png"), 10, 10, {0, 10, 10, 0}, 0, {});
    // A picture without width has no pixel size. It is refused with code 7 and leaves no image
    // definition either, as the count of 2 below shows.
    EXPECT_EQ(ErrorCodeOf<EOpenDWGInternal>([&] {
                  Ents->AddImageFile(QStringLiteral("x.png"), 0, 10, {0, 10, 10, 0}, 0, {});
              }),
              7);
    const QJsonObject O = Outside();
    EXPECT_EQ(O["imagedefs"].toInt(), 2);
    const QJsonArray M = Model(O);
    ASSERT_EQ(M.size(), 2);
    EXPECT_EQ(M[0]["type"].toString(), QStringLiteral("IMAGE"));
    EXPECT_EQ(M[0]["file"].toString(), QStringLiteral("plan_img1.png"));
    EXPECT_EQ(M[0]["layer"].toString(), QStringLiteral("WIRES"));
    EXPECT_EQ(M[0]["insert"].toArray(), QJsonArray({10, 50, 0}));
    EXPECT_EQ(M[0]["u"].toArray(), QJsonArray({0.1, 0, 0}));
    EXPECT_EQ(M[0]["v"].toArray(), QJsonArray({0, 0.1, 0}));
    EXPECT_EQ(M[1]["file"].toString(), QStringLiteral("plan_img2.png"));

    // R12 cannot carry it: left out and said.
    auto R12 = (*Toolkit).NewDrawing(AcadVerR12);
    R12->BlockHeaderList()->SeekModelSpaceBlock();
    R12->BlockHeaderList()->EntityList()->AddImageFile(QStringLiteral("a.png"), 1, 1, {0, 1, 1, 0},
                                                       0, {});
    Drawing = std::move(R12);
    EXPECT_EQ(Model(Outside()).size(), 0);
    EXPECT_EQ(Drawing->SaveMessages().filter(QStringLiteral("IMAGE")).size(), 1);
}

TEST_F(EntityWriter, R12FallsBackToKindsItCanCarry)
{
    SetUpEzdxf();
    auto R12 = (*Toolkit).NewDrawing(AcadVerR12);
    R12->BlockHeaderList()->SeekModelSpaceBlock();
    TDWGEntityList* L = R12->BlockHeaderList()->EntityList();
    // A filled square: its polyline and two solids fanned from the first corner.
    L->AddPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {}, 1, 0, 0, true, {}, {},
                   true);
    // A filled quarter arc: nine solids of 10 degrees from the centre.
    L->AddArc({0, 0, 0}, 5, 0, std::numbers::pi / 2, 2, 0, true, {}, {}, true);
    // A spline: a polyline through its fit points.
    TDWGSPLineObj S(nullptr);
    S.FitPoints = {{0, 0, 0}, {5, 5, 0}, {10, 0, 0}};
    // No knots or control points are set, so the fit points are the only source for the polyline
    // that stands in for the spline.
    L->AddSPline(S, 3, 0, 0, {}, {});
    // A multi-line text: one text per line, codes taken out, stacked downwards.
    TDWGMTextObj M(nullptr);
    M.pt0 = {0, 100, 0};
    M.ht = 3;
    M.attachpt = 1;
    M.linespacingfactor = 1;
    // The width code stands before the braces and so holds for both lines, while the font code is
    // dropped. \P starts the second text, and the escaped braces come out as plain ones.
    M.FullTextStr = QStringLiteral("\\W0.66;{\\fArial|B1|I0|p0;First\\PSecond \\{x\\}}");
    L->AddMText(M, 4, {}, false);
    Drawing = std::move(R12);
    const QJsonArray All = Model(Outside());
    std::map<String, int> Kinds;
    for (const QJsonValue& E : All)
        ++Kinds[E["type"].toString()];
    EXPECT_EQ(Kinds["SOLID"], 2 + 9);
    EXPECT_EQ(Kinds["POLYLINE"], 2);
    EXPECT_EQ(Kinds["ARC"], 1);
    EXPECT_EQ(Kinds["TEXT"], 2);
    // Looking a kind up in the map also enters it, so the size is 4 exactly when no fifth kind was
    // written.
    EXPECT_EQ(Kinds.size(), 4U) << "no hatch, spline or multi-line text in R12";
    // The replacement happens when the entity is added, so the save has nothing to leave out and
    // reports nothing.
    EXPECT_TRUE(Drawing->SaveMessages().isEmpty())
        << Drawing->SaveMessages().join('\n').toStdString();
    const QJsonObject Second = All[All.size() - 1].toObject();
    EXPECT_EQ(All[All.size() - 2].toObject()["text"].toString(), QStringLiteral("First"));
    EXPECT_EQ(Second["text"].toString(), QStringLiteral("Second {x}"));
    // A line of text steps down by 5/3 of its height times the spacing factor: 3 * 5/3 * 1 = 5,
    // from 100 to 95.
    EXPECT_EQ(Second["insert"].toArray()[1].toDouble(), 95);
    const auto& T =
        *EntityData<TTextRecData>(Drawing->Database()
                                      .Blocks[std::size_t(Drawing->Database().ModelSpaceIndex())]
                                      .Entities.back());
    // Attachment point 1 is top left, which becomes vertical alignment 3, top, in a single-line
    // text.
    EXPECT_DOUBLE_EQ(T.TextData.widthfactor, 0.66);
    EXPECT_EQ(T.TextData.vertalignment, 3);
}
