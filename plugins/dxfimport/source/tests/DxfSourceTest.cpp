// The drawing source on files written by ezdxf, held against what ezdxf itself reads from them.

#include "plugins/dxfimport/source/DxfSource.h"

#include "tests/testmain/TestSupport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Builds the path from the source directory, so the tests find their fixtures whatever directory
// they are run from. The name is taken as Latin-1, which suits the plain ASCII names used here.
QString Fixture(const char* AName)
{
    return mrltest::SourceDir() + QStringLiteral("/plugins/dxfimport/source/tests/fixtures/") +
           QLatin1String(AName);
}

// Probes by really importing the module, in the same interpreter that OutsideEntities runs. Tests
// that compare with ezdxf call this first and skip when it is false, so a machine without the
// module reports no failure.
bool HasEzdxf()
{
    QProcess P;
    P.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    // waitForFinished(-1) sets no time limit and gives false when the interpreter could not be
    // started. The exit status is asked before the exit code, because the code means something
    // only after a normal exit.
    return P.waitForFinished(-1) && P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
}

// The model-space entities as ezdxf reads them (source_entities.py).
QJsonArray OutsideEntities(const QString& AFile)
{
    QProcess P;
    P.start(QStringLiteral("/usr/bin/python3"),
            {mrltest::SourceDir() +
                 QStringLiteral("/plugins/dxfimport/source/tests/source_entities.py"),
             AFile});
    // A crash and a nonzero exit both count as failure. The script's own error text goes into the
    // test message, since otherwise nothing but a missing list would be seen.
    const bool Done = P.waitForFinished(-1) && P.exitStatus() == QProcess::NormalExit;
    EXPECT_TRUE(Done && P.exitCode() == 0) << P.readAllStandardError().toStdString();
    // Standard output is read apart from standard error, so a warning from Python cannot spoil the
    // JSON. If the output does not parse, the result is an empty array, which the callers' checks
    // on size or emptiness then catch.
    return QJsonDocument::fromJson(P.readAllStandardOutput()).array();
}

// Walks the enumerator until Next gives false and keeps the entities in that order. The tests rely
// on this order when they pick an entity by index or pair it with the outside reader's list.
std::vector<TDxfSourceEntity> ModelEntities(TDxfSourceDocument& ADoc)
{
    std::vector<TDxfSourceEntity> Out;
    auto En = ADoc.ModelSpace().Enumerate();
    std::optional<TDxfSourceEntity> E;
    while (En.Next(E))
        Out.push_back(*E);
    return Out;
}

// Compares a JSON triple with a point, coordinate by coordinate.
void ExpectPoint(const QJsonValue& AOutside, const TPoint3DDouble& AOwn, double ATolerance,
                 const std::string& AWhat)
{
    const QJsonArray A = AOutside.toArray();
    // The size is asserted before the elements are read. The assertion leaves this helper only:
    // the calling test goes on with its next check.
    ASSERT_EQ(A.size(), 3) << AWhat;
    EXPECT_NEAR(A[0].toDouble(), AOwn.X, ATolerance) << AWhat << " x";
    EXPECT_NEAR(A[1].toDouble(), AOwn.Y, ATolerance) << AWhat << " y";
    EXPECT_NEAR(A[2].toDouble(), AOwn.Z, ATolerance) << AWhat << " z";
}

// The text formats from the oldest to the newest, and one binary file, go through the same
// comparison. An entry added here needs its file in the fixtures directory and nothing else in the
// test that loops over them.
const char* const SourceFixtures[] = {"source_R12.dxf", "source_R2000.dxf", "source_R2010.dxf",
                                      "source_R2018.dxf", "source_R2000_binary.dxf"};

// Pairs the two readings by position, so both must give the same entities in the same order.
// Names, handles, layers, colours and line attributes are compared for all kinds; boxes are
// compared with a tolerance that depends on the kind.
TEST(DxfSource, EveryKindReadsAsTheOutsideReaderSeesIt)
{
    if (!HasEzdxf())
        GTEST_SKIP() << "python3-ezdxf is missing";
    for (const char* Name : SourceFixtures) {
        SCOPED_TRACE(Name);
        auto Doc = TDxfSourceDocument::Open(Fixture(Name));
        const auto Own = ModelEntities(*Doc);
        const QJsonArray Outside = OutsideEntities(Fixture(Name));
        // Equal sizes are asserted because the loop below indexes both lists with one counter. An
        // entity missed by either side stops the test here instead of shifting the later pairs.
        ASSERT_EQ(std::size_t(Outside.size()), Own.size());
        for (std::size_t I = 0; I < Own.size(); ++I) {
            const TDxfSourceEntity& E = Own[I];
            const QJsonObject O = Outside[int(I)].toObject();
            // The outside reader's kind labels the messages and also chooses the branches below,
            // so a wrong kind on our side is reported but does not change which box rule is
            // applied.
            const std::string What = O[QLatin1String("kind")].toString().toStdString();
            EXPECT_EQ(E.KindName(), O[QLatin1String("kind")].toString()) << What;
            EXPECT_TRUE(E.ClassName().startsWith(QLatin1String("AcDb"))) << What;
            EXPECT_NE(E.ClassName(), QLatin1String("AcDbProxyEntity")) << What;
            EXPECT_EQ(E.Handle(), O[QLatin1String("handle")].toString()) << What;
            EXPECT_EQ(E.Layer(), O[QLatin1String("layer")].toString()) << What;
            EXPECT_EQ(E.ColorIndex(), O[QLatin1String("color")].toInt()) << What;
            EXPECT_EQ(E.TrueColor(), O[QLatin1String("true_color")].toInt()) << What;
            // Line type names are compared in upper case: DXF treats them as the same name
            // whatever their case, and the two readers need not agree on it.
            EXPECT_EQ(E.LineType().toUpper(), O[QLatin1String("linetype")].toString().toUpper())
                << What;
            EXPECT_EQ(E.LineWeight(), O[QLatin1String("lineweight")].toInt()) << What;
            // Texts are measured by the program's own stroke rule, not by a font.
            if (What == "TEXT" || What == "MTEXT")
                continue;
            const TDxfBox Box = E.BoundingBox();
            // An entity without extent must be boxless on both sides: our box is invalid exactly
            // when the script leaves out "min". Asserting this first keeps the later lines from
            // reading corners that do not exist.
            ASSERT_EQ(Box.Valid(), O.contains(QLatin1String("min"))) << What;
            if (!Box.Valid())
                continue;
            if (What == "SPLINE") {
                // A spline of fit points only is boxed by those points; the curve through them
                // swings a little beyond.
                const QJsonArray Min = O[QLatin1String("min")].toArray();
                const QJsonArray Max = O[QLatin1String("max")].toArray();
                // The check is one-sided: our box must lie within the outside one in x and y, with
                // 1e-9 allowed for rounding. It may be smaller, but it may not stick out.
                EXPECT_GE(Box.Min.X, Min[0].toDouble() - 1e-9);
                EXPECT_GE(Box.Min.Y, Min[1].toDouble() - 1e-9);
                EXPECT_LE(Box.Max.X, Max[0].toDouble() + 1e-9);
                EXPECT_LE(Box.Max.Y, Max[1].toDouble() + 1e-9);
                continue;
            }
            // ezdxf measures curves on their flattened polygon: a few thousandths short.
            ExpectPoint(O[QLatin1String("min")], Box.Min, 0.01, What + " min");
            ExpectPoint(O[QLatin1String("max")], Box.Max, 0.01, What + " max");
        }
    }
}

// Ties each fixture's file type number to its $ACADVER string and checks the current layer, space
// and layout. The table is the place to read which number SaveAs and OriginalFileType use for a
// release, for example 1 for AC1009 and 13 for AC1015.
TEST(DxfSource, DrawingFactsOfTheFile)
{
    struct TCase {
        const char* Name;
        int FileType;
        const char* AcadVer;
    };
    const TCase Cases[] = {{"source_R12.dxf", 1, "AC1009"},
                           {"source_R2000.dxf", 13, "AC1015"},
                           {"source_R2010.dxf", 49, "AC1024"},
                           {"source_R2018.dxf", 73, "AC1032"},
                           {"source_R2000_binary.dxf", 13, "AC1015"}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto Doc = TDxfSourceDocument::Open(Fixture(C.Name));
        EXPECT_EQ(Doc->OriginalFileType(), C.FileType);
        // The variable is asked for here with its dollar sign and on the next line without it and
        // in lower case. Both spellings must reach the header value.
        EXPECT_EQ(Doc->GetVariable(QStringLiteral("$ACADVER")).toString(), C.AcadVer);
        EXPECT_EQ(Doc->GetVariable(QStringLiteral("measurement")).toInt(), 1);
        EXPECT_EQ(Doc->ActiveLayer(), QLatin1String("WIRES"));
        EXPECT_EQ(Doc->ActiveSpace(), 1);
        EXPECT_EQ(Doc->ActiveLayout(), QLatin1String("Model"));
        const auto Layers = Doc->Layers();
        // The list is held in a local because the iterator found here points into it. The check
        // against end() has to come before the fields are read.
        const auto Wires = std::find_if(Layers.begin(), Layers.end(), [](const TDxfLayerInfo& L) {
            return L.Name == QLatin1String("WIRES");
        });
        ASSERT_NE(Wires, Layers.end());
        EXPECT_EQ(Wires->Color, 1);
        // Only from R2004 on does a layer keep a true colour.
        EXPECT_EQ(Wires->TrueColor, C.FileType >= 25 ? 0x0A141E : -1);
        // The R12 file is left out of the check on text style faces; the four later files all have
        // to give the font file of the style FACE.
        if (C.FileType > 1) {
            const auto Styles = Doc->TextStyles();
            const auto Face = std::find_if(Styles.begin(), Styles.end(), [](const auto& S) {
                return S.Name == QLatin1String("FACE");
            });
            ASSERT_NE(Face, Styles.end());
            EXPECT_EQ(Face->TypeFace, QLatin1String("arial.ttf"));
        }
    }
}

// A file may begin directly with its entities. Reading must still succeed, known variables must
// give a default, and an unknown one must give an invalid QVariant, so callers can tell "not set
// in the file" from "no such variable".
TEST(DxfSource, AbsentHeaderValuesGiveTheirDefaults)
{
    mrltest::TempDir Dir;
    // The least DXF: no header variables at all.
    Dir.Write(QStringLiteral("bare.dxf"),
              "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n"
              "0\nENDSEC\n0\nEOF\n");
    auto Doc = TDxfSourceDocument::Open(Dir.File(QStringLiteral("bare.dxf")));
    EXPECT_EQ(Doc->GetVariable(QStringLiteral("MEASUREMENT")).toInt(), 1);
    EXPECT_FALSE(Doc->HasSavedExtents());
    // The database's defaults must not read as saved extents.
    EXPECT_EQ(Doc->GetVariable(QStringLiteral("EXTMIN")).toList().value(0).toDouble(), 1e20);
    // The minimum of 1e20 lies above the maximum of -1e20, so the pair describes an empty box.
    // Code that wants real extents has to ask HasSavedExtents first.
    EXPECT_EQ(Doc->GetVariable(QStringLiteral("EXTMAX")).toList().value(0).toDouble(), -1e20);
    EXPECT_EQ(Doc->ActiveLayer(), QLatin1String("0"));
    // Without $ACADVER there is no release to report, and -1 stands for that; it is none of the
    // numbers in the table of the test above.
    EXPECT_EQ(Doc->OriginalFileType(), -1);
    EXPECT_FALSE(Doc->GetVariable(QStringLiteral("NOSUCHVAR")).isValid());
    // The single LINE is still read, so a missing header costs no entities.
    EXPECT_EQ(ModelEntities(*Doc).size(), 1u);
}

TEST(DxfSource, CyrillicTextReadsAlikeFromCodePageAndUnicodeFiles)
{
    auto Old = TDxfSourceDocument::Open(Fixture("cyrillic_R12.dxf"));
    auto New = TDxfSourceDocument::Open(Fixture("cyrillic_R2010.dxf"));
    auto Text = [](TDxfSourceDocument& D) {
        const auto All = ModelEntities(D);
        EXPECT_EQ(All.size(), 1u);
        // The expectation on the size does not stop the lambda, so an empty list is handled here
        // before the first element is touched. EntityData gives a pointer that is tested too, and
        // an entity that is no text yields an empty string.
        const auto* T = All.empty() ? nullptr : EntityData<TTextRecData>(All[0].Db());
        return T ? T->textstr : String();
    };
    // The text is held against the literal as well as against the other file. Comparing the two
    // files alone would pass if both were decoded wrongly in the same way.
    EXPECT_EQ(Text(*Old), QStringLiteral("Двигатель М1"));
    EXPECT_EQ(Text(*Old), Text(*New));
}

// Checks the box the outside comparison leaves out for texts. The width comes from the number of
// characters and the height alone, so the result does not depend on the fonts installed.
TEST(DxfSource, TextBoxFollowsTheStrokeRule)
{
    auto Doc = TDxfSourceDocument::Open(Fixture("source_R2000.dxf"));
    for (const auto& E : ModelEntities(*Doc)) {
        if (E.KindName() != QLatin1String("TEXT"))
            continue;
        // "Motor" at (5, 6), height 3.5: 5 characters of 0.66 × height.
        const TDxfBox B = E.BoundingBox();
        EXPECT_NEAR(B.Min.X, 5, 1e-9);
        EXPECT_NEAR(B.Min.Y, 6, 1e-9);
        // With the numbers put in, 5 characters times 0.66 times 3.5 is 11.55, so the box ends at
        // x = 16.55, and its top is at y = 9.5.
        EXPECT_NEAR(B.Max.X, 5 + 5 * 0.66 * 3.5, 1e-9);
        EXPECT_NEAR(B.Max.Y, 6 + 3.5, 1e-9);
        return;
    }
    // The loop returns after the first text. Arriving here means nothing was checked, which must
    // count as a failure and not as a pass.
    FAIL() << "no text in the fixture";
}

// One DXF kind, POLYLINE, covers several classes, so the class name has to come from more than the
// kind. The list is compared in file order, which also fixes that the two flat polylines come
// before the spatial one.
TEST(DxfSource, ClassNamesOfPolylinesAndInserts)
{
    auto Doc = TDxfSourceDocument::Open(Fixture("source_R2000.dxf"));
    QStringList Names;
    for (const auto& E : ModelEntities(*Doc))
        if (E.KindName() == QLatin1String("POLYLINE") || E.IsBlockReference())
            Names << E.ClassName();
    EXPECT_EQ(Names, (QStringList{"AcDb2dPolyline", "AcDb2dPolyline", "AcDb3dPolyline",
                                  "AcDbBlockReference"}));
}

// A block point (x, y) lands at (50 + 2(x - 1), 60 + (y - 1)). The block's circle therefore
// becomes an ellipse centred at (60, 60), from a centre at (6, 1), and a line from x = 1 to x = 4
// becomes one from 50 to 56.
TEST(DxfSource, ScaledInsertExplodesItsCircleIntoAnEllipse)
{
    auto Doc = TDxfSourceDocument::Open(Fixture("source_R2010.dxf"));
    std::optional<TDxfSourceEntity> Insert;
    for (const auto& E : ModelEntities(*Doc))
        if (E.IsBlockReference())
            Insert = E;
    ASSERT_TRUE(Insert);
    EXPECT_EQ(Insert->BlockName(), QLatin1String("COIL"));
    std::vector<TDbEntity> Parts;
    ASSERT_TRUE(Insert->Explode(Parts));
    // The count is asserted because the parts are then read by index, in the order the block holds
    // them: circle, line, arc.
    ASSERT_EQ(Parts.size(), 3u);
    // Block base (1, 1), insert at (50, 60) scaled (2, 1).
    const auto* Ellipse = std::get_if<TEllipseData>(&Parts[0].Data);
    ASSERT_TRUE(Ellipse) << Parts[0].KindName.Str().toStdString();
    EXPECT_EQ(Parts[0].KindName, QLatin1String("ELLIPSE"));
    // The circle has radius 2. Doubled in x it gives a major half axis of 4, and unchanged in y a
    // minor one of 2, hence the ratio 0.5 here and the length 4 below.
    EXPECT_NEAR(Ellipse->minortomajorration, 0.5, 1e-9);
    EXPECT_NEAR(Ellipse->pt0.X, 60, 1e-9);
    EXPECT_NEAR(Ellipse->pt0.Y, 60, 1e-9);
    EXPECT_NEAR(std::hypot(Ellipse->pt1offset.X, Ellipse->pt1offset.Y), 4, 1e-9);
    const auto* Line = std::get_if<TLineData>(&Parts[1].Data);
    ASSERT_TRUE(Line);
    EXPECT_NEAR(Line->pt0.X, 50, 1e-9);
    EXPECT_NEAR(Line->pt1.X, 56, 1e-9);
    // The arc under unequal scales is an elliptic arc too.
    EXPECT_EQ(Parts[2].KindName, QLatin1String("ELLIPSE"));
    // New handles, none of the block's.
    QSet<QString> Handles;
    for (const auto& P : Parts)
        Handles.insert(String::number(qulonglong(HandleFromStr(P.Header.enthandle)), 16));
    // A set drops duplicates, so three entries for three parts mean that no two share a handle.
    EXPECT_EQ(Handles.size(), 3);
    // The handles above were written as lower-case hexadecimal, so the block's handles are lowered
    // before the lookup. Without that, a handle with a letter in it could be shared and go
    // unnoticed.
    const auto* Block = Doc->FindBlock(QStringLiteral("COIL"));
    ASSERT_TRUE(Block);
    for (int I = 0; I < Block->Count(); ++I)
        EXPECT_FALSE(Handles.contains(Block->Item(I).Handle().toLower()));
    // The insert's box is its block's, placed: equal to the box of its parts.
    TDxfBox Placed;
    for (const auto& P : Parts)
        Placed.Add(EntityBox(*Doc, P));
    // Two ways to the same box: the insert's own, and the sum of the boxes of its exploded parts.
    // A change to how either one places the block shows up as a difference here.
    const TDxfBox Box = Insert->BoundingBox();
    EXPECT_NEAR(Box.Min.X, Placed.Min.X, 1e-6);
    EXPECT_NEAR(Box.Max.Y, Placed.Max.Y, 1e-6);
}

TEST(DxfSource, BulgedPolylineExplodesIntoLinesAndArcs)
{
    auto Doc = TDxfSourceDocument::Open(Fixture("source_R2000.dxf"));
    std::vector<TDxfSourceEntity> Polylines;
    for (const auto& E : ModelEntities(*Doc))
        if (E.KindName() == QLatin1String("POLYLINE"))
            Polylines.push_back(E);
    // The bulged polyline is the second in the fixture, so at least two are needed before index 1
    // is used.
    ASSERT_GE(Polylines.size(), 2u);
    // Closed (30,0) (40,0) (40,10), the first segment bulged 1: a half circle, then two lines.
    std::vector<TDbEntity> Parts;
    ASSERT_TRUE(Polylines[1].Explode(Parts));
    QStringList Kinds;
    for (const auto& P : Parts)
        Kinds << P.KindName;
    EXPECT_EQ(Kinds, (QStringList{"ARC", "LINE", "LINE"}));
    const auto* Arc = std::get_if<TArcData>(&Parts[0].Data);
    ASSERT_TRUE(Arc);
    // A bulge is the tangent of a quarter of the arc's angle, so 1 means 180 degrees. The chord
    // from (30, 0) to (40, 0) is then the diameter, which gives radius 5 and centre (35, 0).
    EXPECT_NEAR(Arc->radius, 5, 1e-9);
    EXPECT_NEAR(Arc->pt0.X, 35, 1e-9);
    EXPECT_NEAR(Arc->pt0.Y, 0, 1e-9);
    // The parts have to carry the layer handle of the polyline they came from, the straight ones
    // as well as the arc.
    for (const auto& P : Parts)
        EXPECT_EQ(P.Header.entlayerobjhandle, Polylines[1].Db().Header.entlayerobjhandle);
}

// A closed light-weight polyline keeps its closing segment when bulges take it apart, and its box
// holds a bulged closing segment.
TEST(DxfSource, ClosedLightWeightPolylineKeepsItsClosingSegment)
{
    mrltest::TempDir Dir;
    // Writes a closed polyline through (0,0), (10,0) and (10,10). Group 70 with value 1 closes it,
    // and the first vertex has bulge 1. A vertex's bulge belongs to the segment that starts there,
    // so the argument shapes the closing segment from (10,10) back to (0,0).
    const auto Lw = [](const char* ALastBulge) {
        return QByteArray("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
                          "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n5\n2A\n8\n0\n90\n3\n70\n1\n"
                          "10\n0\n20\n0\n42\n1\n10\n10\n20\n0\n10\n10\n20\n10\n42\n") +
               ALastBulge + "\n0\nENDSEC\n0\nEOF\n";
    };
    Dir.Write(QStringLiteral("straight.dxf"), Lw("0"));
    auto Doc = TDxfSourceDocument::Open(Dir.File(QStringLiteral("straight.dxf")));
    const auto Entities = ModelEntities(*Doc);
    ASSERT_EQ(Entities.size(), 1u);
    std::vector<TDbEntity> Parts;
    ASSERT_TRUE(Entities[0].Explode(Parts));
    QStringList Kinds;
    for (const auto& P : Parts)
        Kinds << P.KindName;
    // The last LINE is the closing segment. An explosion that only joined neighbouring vertices
    // would stop after two parts.
    EXPECT_EQ(Kinds, (QStringList{"ARC", "LINE", "LINE"}));

    Dir.Write(QStringLiteral("bulged.dxf"), Lw("1"));
    auto Bulged = TDxfSourceDocument::Open(Dir.File(QStringLiteral("bulged.dxf")));
    // The closing half circle over (10,10) to (0,0) reaches 5 + 7.07 from its centre (5,5).
    const TDxfBox Box = ModelEntities(*Bulged)[0].BoundingBox();
    // The half circle has radius 7.07 and runs out to x = -2.07 on the left, while the vertices
    // end at x = 10, so the box is about 12.07 wide. A box of the vertices alone would be 10 wide
    // and fail.
    EXPECT_GT(Box.Max.X - Box.Min.X, 12);
}

TEST(DxfSource, ViewportScaleAndCentre)
{
    auto Doc = TDxfSourceDocument::Open(Fixture("source_R2010.dxf"));
    auto& Paper = Doc->PaperSpace();
    std::optional<TDxfSourceEntity> Viewport;
    int At = -1;
    // Searches paper space by index and keeps the last viewport found, along with the index that
    // SetActivePViewport takes below.
    for (int I = 0; I < Paper.Count(); ++I)
        if (Paper.Item(I).KindName() == QLatin1String("VIEWPORT")) {
            Viewport = Paper.Item(I);
            At = Viewport->Index();
        }
    ASSERT_TRUE(Viewport);
    // 60 high on paper showing 120 of the model.
    EXPECT_NEAR(Viewport->CustomScale(), 0.5, 1e-9);
    EXPECT_NEAR(Viewport->ViewCenter().X, 20, 1e-9);
    Doc->SetActivePViewport(At);
    Doc->SetMSpace(true);
    // VIEWCTR is asked for after the viewport has been made active and model space entered through
    // it. It must then give that viewport's model centre, the same x = 20 that ViewCenter gave.
    const QVariantList C = Doc->GetVariable(QStringLiteral("VIEWCTR")).toList();
    ASSERT_EQ(C.size(), 3);
    EXPECT_DOUBLE_EQ(C[0].toDouble(), 20);
    EXPECT_DOUBLE_EQ(C[1].toDouble(), 20);
}

// Each refusal is told by its exception type: EInvalidDWGVersion for a format that is not taken,
// EDamagedDrawing for a broken file. FAIL inside a try block returns from the test and does not
// throw, so the handlers cannot swallow it; an exception of another type also fails the test.
TEST(DxfSource, RefusesDwgAndNamesFileAndLineOfABadCode)
{
    // The program's texts are not loaded here: the refusal still names the file.
    mrltest::TempDir Dir;
    Dir.Write(QStringLiteral("plan.dwg"), "AC1027 not read");
    try {
        TDxfSourceDocument::Open(Dir.File(QStringLiteral("plan.dwg")));
        FAIL() << "a DWG was opened";
    } catch (const EInvalidDWGVersion& E) {
        EXPECT_TRUE(E.Message().contains(QLatin1String("plan.dwg"))) << E.Message().toStdString();
    }
    // Counting the lines from 1, "xx" is the seventh, where a group code must be a number. The
    // message has to name the line of the code itself, not that of the value or the entity after
    // it.
    Dir.Write(QStringLiteral("bad.dxf"), "0\nSECTION\n2\nENTITIES\n0\nLINE\nxx\n0\n0\nENDSEC\n");
    try {
        TDxfSourceDocument::Open(Dir.File(QStringLiteral("bad.dxf")));
        FAIL() << "a bad group code was read";
    } catch (const EDamagedDrawing& E) {
        // Damage, not a version the import refuses.
        EXPECT_TRUE(E.Message().contains(QLatin1String("bad.dxf"))) << E.Message().toStdString();
        EXPECT_TRUE(E.Message().contains(QLatin1String("line 7"))) << E.Message().toStdString();
    }
    // The length is given because the bytes contain a zero, at which a plain C string would end.
    // The letter q is no hexadecimal digit, so it ends the escape before it and counts as a byte
    // of its own.
    Dir.Write(QStringLiteral("noise.dxf"), QByteArray("\x93\x01\xfe\x7fq\x00\x11\xa0\n\x05", 10));
    try {
        TDxfSourceDocument::Open(Dir.File(QStringLiteral("noise.dxf")));
        FAIL() << "random bytes were read";
    } catch (const EDamagedDrawing& E) {
        EXPECT_TRUE(E.Message().contains(QLatin1String("noise.dxf"))) << E.Message().toStdString();
        EXPECT_TRUE(E.Message().contains(QLatin1String("line "))) << E.Message().toStdString();
    }
    auto Doc = TDxfSourceDocument::Open(Fixture("source_R12.dxf"));
    // The same type number 13 belongs to an R2000 drawing in the table above, so the refusal here
    // comes with the .dwg name. No file may be left behind, not even an empty one.
    EXPECT_THROW(Doc->SaveAs(Dir.File(QStringLiteral("out.dwg")), 13), EInvalidDWGVersion);
    EXPECT_FALSE(QFileInfo::exists(Dir.File(QStringLiteral("out.dwg"))));
}

// Saves the newest format as R12 and reads the result with both readers. The number of entities is
// not compared; what is held is that entities come back at all, that the release is R12, and that
// the line keeps its attributes.
TEST(DxfSource, SavedR12ReadsBackInTheOutsideReader)
{
    if (!HasEzdxf())
        GTEST_SKIP() << "python3-ezdxf is missing";
    mrltest::TempDir Dir;
    auto Doc = TDxfSourceDocument::Open(Fixture("source_R2018.dxf"));
    const auto Own = ModelEntities(*Doc);
    const QString Out = Dir.File(QStringLiteral("r12.dxf"));
    Doc->SaveAs(Out, 1);
    const QJsonArray Back = OutsideEntities(Out);
    ASSERT_FALSE(Back.isEmpty());
    auto Again = TDxfSourceDocument::Open(Out);
    EXPECT_EQ(Again->OriginalFileType(), 1);
    QStringList Kinds;
    // One kind is added for each entity of Back, so a position in Kinds is also a position in
    // Back. The lookup of the line below depends on that.
    for (const auto& V : Back)
        Kinds << V.toObject()[QLatin1String("kind")].toString();
    // The line keeps its layer and colour through the older format.
    ASSERT_TRUE(Kinds.contains(QLatin1String("LINE")));
    const QJsonObject Line = Back[int(Kinds.indexOf(QLatin1String("LINE")))].toObject();
    EXPECT_EQ(Line[QLatin1String("layer")].toString(), QLatin1String("WIRES"));
    EXPECT_EQ(Line[QLatin1String("color")].toInt(), 3);
}

// The block is looked up before the frame is added and read afterwards through the same pointer,
// so the call has to change the block in place. Its extents must already count the new frame when
// they are next asked for.
TEST(DxfSource, FrameAddedToABlockWidensItsExtents)
{
    auto Doc = TDxfSourceDocument::Open(Fixture("source_R2000.dxf"));
    auto* Block = Doc->FindBlock(QStringLiteral("COIL"));
    ASSERT_TRUE(Block);
    const int Before = Block->Count();
    // The numbers are two opposite corners, (-10, -10) and (30, 20). The frame arrives as one
    // entity at the end, so the former count is its index.
    Doc->AddFrameToAcadBlock(QStringLiteral("COIL"), -10, -10, 30, 20);
    EXPECT_EQ(Block->Count(), Before + 1);
    const TDxfBox B = Block->Extents();
    EXPECT_DOUBLE_EQ(B.Min.X, -10);
    EXPECT_DOUBLE_EQ(B.Max.Y, 20);
    EXPECT_EQ(Block->Item(Before).ClassName(), QLatin1String("AcDb3dPolyline"));
    // An unknown block name is an error and does not create a block.
    EXPECT_THROW(Doc->AddFrameToAcadBlock(QStringLiteral("NONE"), 0, 0, 1, 1), EImportDWGError);
}

} // namespace

namespace {

// Explodes the ANth entity of a kind, counted from 0. If there is none, a failure is recorded and
// an empty list returned, so callers must check the size or the kinds before they index the
// result.
std::vector<TDbEntity> PartsOf(TDxfSourceDocument& ADoc, const char* AKind, int ANth = 0)
{
    std::vector<TDbEntity> Parts;
    for (const auto& E : ModelEntities(ADoc))
        if (E.KindName() == QLatin1String(AKind) && ANth-- == 0) {
            EXPECT_TRUE(E.Explode(Parts)) << AKind;
            return Parts;
        }
    ADD_FAILURE() << "no " << AKind;
    return Parts;
}

QStringList KindsOf(const std::vector<TDbEntity>& AParts)
{
    QStringList Out;
    for (const auto& P : AParts)
        Out << P.KindName;
    return Out;
}

} // namespace

TEST(DxfSource, DimensionLeaderToleranceAndMeshesExplode)
{
    auto Doc = TDxfSourceDocument::Open(Fixture("explode_R2000.dxf"));
    // A dimension is its block's drawing, where it already stands.
    std::optional<TDxfSourceEntity> Dim;
    for (const auto& E : ModelEntities(*Doc))
        if (E.KindName() == QLatin1String("DIMENSION"))
            Dim = E;
    ASSERT_TRUE(Dim);
    const auto* Block = Doc->FindBlock(Dim->BlockName());
    ASSERT_TRUE(Block);
    std::vector<TDbEntity> Parts;
    ASSERT_TRUE(Dim->Explode(Parts));
    // One part for each entity of the block, and below the same box as the block's own extents:
    // nothing is lost, and nothing is moved or scaled on the way.
    EXPECT_EQ(int(Parts.size()), Block->Count());
    TDxfBox Placed;
    for (const auto& P : Parts)
        Placed.Add(EntityBox(*Doc, P));
    EXPECT_NEAR(Placed.Min.X, Block->Extents().Min.X, 1e-6);
    EXPECT_NEAR(Placed.Max.Y, Block->Extents().Max.Y, 1e-6);

    Parts = PartsOf(*Doc, "LEADER");
    // Two lines mean a leader of three points; the second line has to end at the last of them.
    ASSERT_EQ(KindsOf(Parts), (QStringList{"LINE", "LINE"}));
    EXPECT_EQ(std::get<TLineData>(Parts[1].Data).pt1.X, 70);

    Parts = PartsOf(*Doc, "TOLERANCE");
    ASSERT_EQ(KindsOf(Parts), QStringList{"TEXT"});
    const auto& Text = *EntityData<TTextRecData>(Parts[0]);
    // The tolerance's string must come through unchanged, with its font and separator codes still
    // in it.
    EXPECT_EQ(Text.textstr, QStringLiteral("{\\Fgdt;j}%%v0.1"));
    EXPECT_EQ(Text.pt0.X, 80);
    // Angles in the text data are in radians, so a quarter turn is pi / 2. The height below
    // depends on the drawing's units: 2.5 where MEASUREMENT is not zero, 0.18 where it is.
    EXPECT_NEAR(Text.TextData.rotang, std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(Text.TextData.height,
              Doc->GetVariable(QStringLiteral("MEASUREMENT")).toInt() ? 2.5 : 0.18);

    // A 2 x 3 mesh: two rows of two lines, three columns of one; a polyface quad: four edges.
    EXPECT_EQ(PartsOf(*Doc, "POLYLINE", 0).size(), 7u);
    Parts = PartsOf(*Doc, "POLYLINE", 1);
    ASSERT_EQ(KindsOf(Parts), (QStringList{"LINE", "LINE", "LINE", "LINE"}));
    EXPECT_EQ(std::get<TLineData>(Parts[3].Data).pt1.Y, 50);
}

// ezdxf's dimensions of every kind, written once with their blocks and once without (as some
// programs write them): without its block a dimension is drawn from its definition points, its
// text at the file's text point, an arrow wherever ezdxf's drawing of it has one, an angle's arc
// about the same centre with the same radius, the measurement as its style writes it.
TEST(DxfSource, DimensionWithoutItsBlockIsDrawnFromItsDefinitionPoints)
{
    auto With = TDxfSourceDocument::Open(Fixture("dimensions_R2000.dxf"));
    auto Without = TDxfSourceDocument::Open(Fixture("dimensions_without_blocks_R2000.dxf"));
    // The Standard style: two decimals, trailing zeros left out, a decimal comma.
    const char* const Texts[] = {"40",       "30",       "44,64",    "50", "R15",
                                 "\u00d825", "45\u00b0", "90\u00b0", "20"};
    // Both lists are filled in file order and then paired by index, also with the expected texts.
    // The size checks that follow guard all three.
    std::vector<TDxfSourceEntity> Drawn, Own;
    for (const auto& E : ModelEntities(*With))
        if (E.KindName() == QLatin1String("DIMENSION"))
            Drawn.push_back(E);
    for (const auto& E : ModelEntities(*Without))
        if (E.KindName() == QLatin1String("DIMENSION"))
            Own.push_back(E);
    ASSERT_EQ(Drawn.size(), std::size(Texts));
    ASSERT_EQ(Own.size(), Drawn.size());
    // Compares in the plane only; z is left out. The same tolerance of 1e-6 is used for the radii
    // below.
    auto Near = [](const TPoint3DDouble& A, const TPoint3DDouble& B) {
        return std::hypot(A.X - B.X, A.Y - B.Y) < 1e-6;
    };
    for (std::size_t I = 0; I < Own.size(); ++I) {
        SCOPED_TRACE(Texts[I]);
        // The block name must be empty here. Otherwise Explode might find a drawing to copy, and
        // the definition points would not be put to the test.
        EXPECT_TRUE(Own[I].DimensionBlock().isEmpty());
        std::vector<TDbEntity> Parts;
        ASSERT_TRUE(Own[I].Explode(Parts));
        const TDxfSourceBlock* Block = With->FindBlock(Drawn[I].DimensionBlock());
        ASSERT_TRUE(Block);
        // These pointers lead into Parts, so the list must stay unchanged for as long as the
        // labels are read.
        std::vector<const TMTextData*> Labels;
        for (const TDbEntity& P : Parts)
            if (const auto* M = EntityData<TMTextData>(P))
                Labels.push_back(M);
        ASSERT_EQ(Labels.size(), 1u);
        EXPECT_EQ(Labels[0]->FullTextStr, QString::fromUtf8(Texts[I]));
        // Goes through the block that ezdxf drew and looks for a counterpart to its texts, arrows
        // and arcs. Its lines are not compared in this loop; those of the first dimension are
        // checked in full further down.
        for (int J = 0; J < Block->Count(); ++J) {
            const TDbEntity& Theirs = Block->Item(J).Db();
            if (const auto* M = EntityData<TMTextData>(Theirs)) {
                EXPECT_TRUE(Near(Labels[0]->pt0, M->pt0)) << "the text point";
            } else if (const auto* A = std::get_if<TInsertData>(&Theirs.Data)) {
                // There an arrow is an inserted block, here it is a filled triangle. They match
                // when the triangle's first corner lies on the insertion point, so that corner has
                // to stay the tip.
                EXPECT_TRUE(std::any_of(Parts.begin(), Parts.end(),
                                        [&](const TDbEntity& P) {
                                            const auto* S = std::get_if<TSolidData>(&P.Data);
                                            return S && Near(S->pt0, A->pt0);
                                        }))
                    << "an arrow at (" << A->pt0.X << ", " << A->pt0.Y << ")";
            } else if (const auto* C = std::get_if<TArcData>(&Theirs.Data)) {
                EXPECT_TRUE(std::any_of(Parts.begin(), Parts.end(), [&](const TDbEntity& P) {
                    const auto* Ours = std::get_if<TArcData>(&P.Data);
                    return Ours && Near(Ours->pt0, C->pt0) &&
                           std::abs(Ours->radius - C->radius) < 1e-6;
                })) << "the arc";
            }
        }
    }
    // The dimension lines and extension lines of the first, with the style's offsets.
    std::vector<TDbEntity> Parts;
    ASSERT_TRUE(Own[0].Explode(Parts));
    std::vector<std::pair<TPoint3DDouble, TPoint3DDouble>> Lines;
    for (const TDbEntity& P : Parts)
        if (const auto* L = std::get_if<TLineData>(&P.Data))
            Lines.emplace_back(L->pt0, L->pt1);
    // The extension lines start 0.625 away from the measured points at y = 0 and run 1.25 past the
    // dimension line at y = 20, up to 21.25. Order and direction count too: both extension lines
    // first, then the dimension line.
    const std::vector<std::pair<TPoint3DDouble, TPoint3DDouble>> Want{
        {{0, 0.625, 0}, {0, 21.25, 0}},
        {{40, 0.625, 0}, {40, 21.25, 0}},
        {{0, 20, 0}, {40, 20, 0}}};
    ASSERT_EQ(Lines.size(), Want.size());
    for (std::size_t I = 0; I < Want.size(); ++I) {
        EXPECT_TRUE(Near(Lines[I].first, Want[I].first)) << I;
        EXPECT_TRUE(Near(Lines[I].second, Want[I].second)) << I;
    }
    // The angle's arc is the sector the arc's point lies in: 0 to 45 degrees.
    Parts.clear();
    ASSERT_TRUE(Own[6].Explode(Parts));
    const auto Arc = std::find_if(Parts.begin(), Parts.end(), [](const TDbEntity& P) {
        return std::holds_alternative<TArcData>(P.Data);
    });
    ASSERT_NE(Arc, Parts.end());
    EXPECT_NEAR(std::get<TArcData>(Arc->Data).stang, 0, 1e-9);
    EXPECT_NEAR(std::get<TArcData>(Arc->Data).endang, std::numbers::pi / 4, 1e-9);

    // Saved, the drawing keeps its styles: the dimensions measure alike read again.
    mrltest::TempDir Dir;
    // Labels depend on the dimension style, so reading the saved file again shows whether the
    // style went along: without its two decimals and its comma, "44,64" would come out
    // differently.
    Without->SaveAs(Dir.File(QStringLiteral("again.dxf")), 25);
    auto Again = TDxfSourceDocument::Open(Dir.File(QStringLiteral("again.dxf")));
    std::size_t I = 0;
    for (const auto& E : ModelEntities(*Again)) {
        if (E.KindName() != QLatin1String("DIMENSION"))
            continue;
        // The list is emptied before it is used again, so that a label left from the dimension
        // before cannot be counted with this one.
        Parts.clear();
        ASSERT_TRUE(E.Explode(Parts));
        ASSERT_LT(I, std::size(Texts));
        EXPECT_EQ(KindsOf(Parts).count(QStringLiteral("MTEXT")), 1);
        for (const TDbEntity& P : Parts) {
            if (const auto* M = EntityData<TMTextData>(P)) {
                EXPECT_EQ(M->FullTextStr, QString::fromUtf8(Texts[I]));
            }
        }
        ++I;
    }
    // The loop would also pass with fewer dimensions than expected; this count is what shows that
    // none got lost in saving.
    EXPECT_EQ(I, std::size(Texts));
}

// Drawings dxflib's writer made (tests/dxflib/make_fixtures.cpp): no geometry blocks, one style
// "Standard" with dxflib's values (a decimal comma, two decimals, trailing zeros left out),
// dxflib's groups (an empty group 1, its own style overrides). Every kind alone and all of them
// in R12 are drawn from their definition points with their measurement; each entity knows the
// line it began at.
TEST(DxfSource, DimensionsDxflibWroteAreDrawnFromTheirDefinitionPoints)
{
    // The first name is also part of the fixture's file name, so the two must agree. The order
    // matters as well: the collected texts are later compared with the drawings that hold all the
    // kinds.
    const std::pair<const char*, const char*> Kinds[] = {
        {"linear", "40"},        {"rotated", "44,64"},      {"aligned", "50"},
        {"angular", "45\u00b0"}, {"angular3p", "90\u00b0"}, {"diameter", "\u00d825 H7"},
        {"radius", "R15"},       {"ordinate_x", "20"},      {"ordinate_y", "15"}};
    // Explodes a dimension, appends its texts to the caller's list and says whether there was a
    // line or an arc. The list is added to and not cleared, which lets one list gather the labels
    // of a whole drawing.
    const auto Drawn = [](const TDxfSourceEntity& E, QStringList& ALabels) {
        std::vector<TDbEntity> Parts;
        if (!E.Explode(Parts))
            return false;
        const QStringList K = KindsOf(Parts);
        for (const TDbEntity& P : Parts)
            if (const auto* M = EntityData<TMTextData>(P))
                ALabels << M->FullTextStr;
        return K.contains(QStringLiteral("LINE")) || K.contains(QStringLiteral("ARC"));
    };
    QStringList Want;
    for (const auto& [Kind, Text] : Kinds) {
        SCOPED_TRACE(Kind);
        Want << QString::fromUtf8(Text);
        auto Doc = TDxfSourceDocument::Open(
            Fixture(("dxflib_" + std::string(Kind) + "_R2000.dxf").c_str()));
        const auto Own = ModelEntities(*Doc);
        ASSERT_EQ(Own.size(), 1u);
        EXPECT_TRUE(Own[0].DimensionBlock().isEmpty());
        QStringList Labels;
        EXPECT_TRUE(Drawn(Own[0], Labels)) << "its lines or its arc";
        EXPECT_EQ(Labels, QStringList{QString::fromUtf8(Text)});
        // The line of "DIMENSION" in the file.
        EXPECT_EQ(Own[0].Place(), QStringLiteral("line 572")) << Own[0].Place().toStdString();
    }
    // A binary file's entity is told by its byte.
    auto Binary = TDxfSourceDocument::Open(Fixture("source_R2000_binary.dxf"));
    EXPECT_TRUE(ModelEntities(*Binary).front().Place().startsWith(QStringLiteral("byte ")));
    // R12 has to come last: the loop changes Want for it and does not change it back.
    for (const char* Version : {"R2000", "R12"}) {
        SCOPED_TRACE(Version);
        auto Doc = TDxfSourceDocument::Open(
            Fixture(("dxflib_drawing_" + std::string(Version) + ".dxf").c_str()));
        QStringList Labels, Others;
        for (const auto& E : ModelEntities(*Doc)) {
            if (E.KindName() != QLatin1String("DIMENSION")) {
                Others << E.KindName();
                continue;
            }
            EXPECT_TRUE(Drawn(E, Labels)) << E.Handle().toStdString();
        }
        EXPECT_EQ(Others, (QStringList{"LINE", "ARC"}));
        // R12's style has no decimals and no separator of its own: four, and a point.
        if (QLatin1String(Version) == QLatin1String("R12"))
            Want[1] = QStringLiteral("44.641");
        // Four decimals of the rotated dimension give 44.6410, and with the trailing zero left out
        // that is 44.641. The other labels are whole numbers and stay as they are in both
        // releases.
        EXPECT_EQ(Labels, Want);
    }
}

TEST(DxfSource, HatchExplodesIntoPatternLinesInsideItsBoundaryOrSolids)
{
    auto Doc = TDxfSourceDocument::Open(Fixture("explode_R2000.dxf"));
    // Vertical lines 2 apart across a 40 x 20 square: 20 of them, each the square's height.
    std::vector<TDbEntity> Parts = PartsOf(*Doc, "HATCH", 0);
    // 40 divided by 2 gives 20 lines. The range checked below takes in x = 200 and leaves out x =
    // 240; with a line on both of those sides there would be 21.
    ASSERT_EQ(Parts.size(), 20u);
    for (const auto& P : Parts) {
        const auto& L = std::get<TLineData>(P.Data);
        EXPECT_EQ(L.pt0.X, L.pt1.X);
        EXPECT_GE(L.pt0.X, 200);
        EXPECT_LT(L.pt0.X, 240);
        EXPECT_NEAR(std::abs(L.pt1.Y - L.pt0.Y), 20, 1e-9);
    }
    // Dashes of 6 on, 4 off from x = 0, on the lines y = 5 and y = 10 of a 20 x 10 box.
    Parts = PartsOf(*Doc, "HATCH", 1);
    // A dash is kept as its y, its smaller x and its larger x. Taking the smaller and larger end
    // and then sorting makes the check independent of the direction and the order in which the
    // dashes are drawn.
    std::vector<std::array<double, 3>> Dashes;
    for (const auto& P : Parts) {
        const auto& L = std::get<TLineData>(P.Data);
        Dashes.push_back({L.pt0.Y, std::min(L.pt0.X, L.pt1.X), std::max(L.pt0.X, L.pt1.X)});
    }
    std::sort(Dashes.begin(), Dashes.end());
    // The pattern repeats every 10, and 300 is a multiple of 10, so a dash starts right at the
    // left side. Two repeats fit into the width of 20: 300 to 306 and 310 to 316.
    const std::vector<std::array<double, 3>> Expected = {
        {5, 300, 306}, {5, 310, 316}, {10, 300, 306}, {10, 310, 316}};
    ASSERT_EQ(Dashes.size(), Expected.size());
    for (std::size_t I = 0; I < Expected.size(); ++I)
        for (std::size_t K = 0; K < 3; ++K)
            EXPECT_NEAR(Dashes[I][K], Expected[I][K], 1e-9) << I;
    // A solid fill: the rectangle fanned into two triangles covering its area.
    Parts = PartsOf(*Doc, "HATCH", 2);
    ASSERT_EQ(KindsOf(Parts), (QStringList{"SOLID", "SOLID"}));
    double Area = 0;
    for (const auto& P : Parts) {
        const auto& S = std::get<TSolidData>(P.Data);
        // Half the cross product of two sides is a triangle's area. The absolute value is taken
        // for each triangle, so that two with opposite windings do not cancel out.
        Area += std::abs((S.pt1.X - S.pt0.X) * (S.pt2.Y - S.pt0.Y) -
                         (S.pt2.X - S.pt0.X) * (S.pt1.Y - S.pt0.Y)) /
                2;
    }
    EXPECT_NEAR(Area, 200, 1e-9);
}

TEST(DxfSource, DenseHatchPatternStopsAtTheLineCap)
{
    mrltest::TempDir Dir;
    // Lines 0.001 apart across a 1000-wide square would be a million.
    QByteArray Dxf =
        "0\nSECTION\n2\nENTITIES\n0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n0\n2\nUSER\n70\n0\n"
        "71\n0\n91\n1\n92\n3\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n10\n1000\n20\n0\n"
        "10\n1000\n20\n1000\n10\n0\n20\n1000\n97\n0\n75\n1\n76\n1\n52\n0\n41\n1\n"
        "77\n0\n78\n1\n53\n90\n43\n0\n44\n0\n45\n-0.001\n46\n0\n79\n0\n98\n0\n"
        "0\nENDSEC\n0\nEOF\n";
    Dir.Write(QStringLiteral("dense.dxf"), Dxf);
    auto Doc = TDxfSourceDocument::Open(Dir.File(QStringLiteral("dense.dxf")));
    // Reaching the cap is no error: PartsOf also expects Explode to succeed. The hatch gives
    // exactly MaxHatchLines lines and not an empty result.
    EXPECT_EQ(PartsOf(*Doc, "HATCH").size(), MaxHatchLines);
}

TEST(DxfSource, SavedHatchKeepsItsPatternLines)
{
    if (!HasEzdxf())
        GTEST_SKIP() << "python3-ezdxf is missing";
    mrltest::TempDir Dir;
    auto Doc = TDxfSourceDocument::Open(Fixture("explode_R2000.dxf"));
    const QString Out = Dir.File(QStringLiteral("saved.dxf"));
    Doc->SaveAs(Out, 25);
    QJsonArray Patterns;
    // One entry is added for each hatch, even where the script gives no pattern, so the indexes
    // below match the hatches' order in the file.
    for (const auto& V : OutsideEntities(Out))
        if (V.toObject()[QLatin1String("kind")].toString() == QLatin1String("HATCH"))
            Patterns << V.toObject()[QLatin1String("pattern")];
    ASSERT_EQ(Patterns.size(), 3);
    const QJsonArray Dashed = Patterns[1].toArray().at(0).toArray();
    // Angle 0, origin (0, 0), a step of (0, 5) to the next line, then 6 drawn and 4 left blank.
    // These are the dashes the explosion test finds on y = 5 and y = 10, here seen as the saved
    // file states them.
    EXPECT_EQ(QJsonDocument(Dashed).toJson(QJsonDocument::Compact),
              QByteArray("[0,[0,0],[0,5],[6,-4]]"));
    EXPECT_TRUE(Patterns[2].isUndefined() || Patterns[2].isNull()) << "a solid fill has none";
    // And the saved file explodes as the original does.
    auto Again = TDxfSourceDocument::Open(Out);
    // Four is the number of dashes the same hatch gives before saving.
    EXPECT_EQ(PartsOf(*Again, "HATCH", 1).size(), 4u);
}
