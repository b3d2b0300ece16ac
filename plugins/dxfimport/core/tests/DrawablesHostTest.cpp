// Drawings imported through the device, the view, the drawables and the sink into the real
// main window, and read back through the automation interfaces.

#include "plugins/dxfimport/core/ConnectionOrder.h"
#include "plugins/dxfimport/core/DrawableTraits.h"
#include "plugins/dxfimport/core/Drawables.h"
#include "plugins/dxfimport/core/FigureOffsets.h"
#include "plugins/dxfimport/core/GsDevice.h"
#include "plugins/dxfimport/core/KvnContext.h"
#include "plugins/dxfimport/core/LibtypeSubstitution.h"
#include "plugins/dxfimport/core/PageSteps.h"
#include "plugins/dxfimport/core/PostImport.h"
#include "plugins/dxfimport/core/Testing.h"

#include "plugins/dxfimport/core/tests/DxfText.h"

#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolLanguage.h"

#include "plugins/dxfimport/core/tests/HostWindow.h"
#include "plugins/dxfimport/core/tests/ViewFixtures.h"
#include "tests/testmain/TestSupport.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace dxfimport;
using namespace kvn;
using dxftest::N;
using dxftest::TDxfText;

// Writes one DXF group as the two lines the format wants, the code and then the value, both ended
// by a newline. The helpers below only join such pairs, so a body can be put together with + and
// needs no separators.
QByteArray G(int ACode, double AValue)
{
    return QByteArray::number(ACode) + "\n" + N(AValue) + "\n";
}
// A point takes three groups whose codes lie ten apart, so the first code selects the whole set:
// Pt(10, 1, 2) writes groups 10, 20 and 30 with 1, 2 and 0, and Pt(11, 1, 2) writes groups 11, 21
// and 31.
QByteArray Pt(int ACode, double X, double Y, double Z = 0)
{
    return G(ACode, X) + G(ACode + 10, Y) + G(ACode + 20, Z);
}
// Starts an entity with group 0 and puts it on layer "0" through group 8. The body has to be
// complete groups, because the next Ent begins with a new group 0 directly after it.
QByteArray Ent(const QByteArray& AKind, const QByteArray& ABody)
{
    return "0\n" + AKind + "\n8\n0\n" + ABody;
}
// The centre is fixed at the origin and the angles are in degrees, running counter-clockwise from
// S to E. AExtra is appended as further groups, which is how a test turns the arc's plane over
// with groups 210, 220 and 230.
QByteArray Arc(double R, double S, double E, const QByteArray& AExtra = {})
{
    return Ent("ARC", Pt(10, 0, 0) + G(40, R) + G(50, S) + G(51, E) + AExtra);
}
// Group 11 holds the end of the major axis relative to the centre, and ARatio is the minor axis
// divided by the major. Groups 41 and 42 run from 0 to a full turn in radians, so the ellipse is
// closed.
QByteArray Ellipse(double MX, double MY, double ARatio)
{
    return Ent("ELLIPSE",
               Pt(10, 0, 0) + Pt(11, MX, MY) + G(40, ARatio) + G(41, 0) + G(42, 6.283185307179586));
}
// Each vertex is X, Y and bulge. Group 90 announces the number of vertices, AFlags goes into group
// 70, where 1 closes the polyline, and AWidth is one constant width for all segments in group 43.
QByteArray LwPolyline(const QList<std::array<double, 3>>& AVerts, int AFlags, double AWidth)
{
    QByteArray B = "90\n" + QByteArray::number(AVerts.size()) + "\n70\n" +
                   QByteArray::number(AFlags) + "\n" + G(43, AWidth);
    // A bulge belongs to the vertex written last, so group 42 has to follow its own 10 and 20. It
    // is left out at zero, which DXF reads as a straight segment.
    for (const auto& V : AVerts)
        B += G(10, V[0]) + G(20, V[1]) + (V[2] != 0 ? G(42, V[2]) : QByteArray());
    return Ent("LWPOLYLINE", B);
}

// Holds one host window, one new drawing and one import context per test. The context keeps the
// addresses of Info and of the import data in Data, so a test can change these members after SetUp
// and the next import works with the change. The readers at the end return what the imports added
// to the page, in program units: 1000 to one drawing unit, and angles in tenths of a degree.
struct DrawablesHost : ::testing::Test {
    std::unique_ptr<dxftest::THostWindow> Host;
    KvnPtr<IKvnDrawing> Drawing;
    KvnPtr<IKvnPage> Page;
    TAcadMapFileData Data;
    TLoadedDrawingInfo Info;
    std::unique_ptr<TGiContext> Ctx;
    std::unique_ptr<TDxfSourceDocument> Doc;
    mrltest::TempDir Dir;
    // The numbers of objects the new page already held. Lines, Arcs and Texts start reading at
    // these indexes, so what the host puts on a page by itself never mixes with imported objects.
    // A test that imports twice can move them on to see the second import alone.
    int LinesBefore = 0, ArcsBefore = 0, TextsBefore = 0;

    // The order matters here: the drawing comes from the window, the page from the drawing, and
    // the context is initialised on that drawing. The counts are taken last, on the page as it
    // stands before an import.
    void SetUp() override
    {
        Host = std::make_unique<dxftest::THostWindow>();
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        // The import tells some warnings in the program's own texts.
        ProgramStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        Drawing = Host->NewDrawing(1);
        Page = safe::IKvnPages(safe::IKvnDrawing(Drawing).Get_Pages()).Get_Item(0);
        Ctx = std::make_unique<TGiContext>();
        Ctx->LoadedDrawingInfo = &Info;
        Ctx->Interactive = false;
        // With no user to answer, a question about an error is answered with Ignore, so the import
        // goes on and the test can check what was logged.
        Ctx->OnAskError = [](const String&) { return QMessageBox::Ignore; };
        Ctx->Init(&Data.ImportData(), Drawing, {}, {}, {}, {}, false);
        // A figure may return no line collection at all, which counts as zero lines here.
        LinesBefore = Figure().Get_Lines() ? safe::IKvnLines(Figure().Get_Lines()).Get_Count() : 0;
        ArcsBefore = safe::IKvnArcs(Figure().Get_Arcs()).Get_Count();
        TextsBefore = safe::IKvnTexts(Figure().Get_Texts()).Get_Count();
    }
    // Undoes the process-wide changes a test may have made, the TTesting switches and the log
    // level, and then lets go from the inside out. The context points at the document and works on
    // the drawing, so it goes before both, and the window that made the drawing goes last.
    void TearDown() override
    {
        TTesting::Reset();
        SetLogLevel(0);
        Ctx.reset();
        Doc.reset();
        Page = {};
        Drawing = {};
        Host.reset();
    }
    // A new drawing to import into, with a context of its own on the current mapping.
    void NewTarget()
    {
        // The old context is destroyed while its drawing is still held, and only then is the
        // drawing replaced. The three Before counts are not taken again: the readers rely on every
        // new drawing starting with as many objects as the first. The document is not handed over
        // either, so Open, Import or SetDocument has to follow.
        Ctx.reset();
        Drawing = Host->NewDrawing(1);
        Page = safe::IKvnPages(safe::IKvnDrawing(Drawing).Get_Pages()).Get_Item(0);
        Ctx = std::make_unique<TGiContext>();
        Ctx->LoadedDrawingInfo = &Info;
        Ctx->Interactive = false;
        Ctx->OnAskError = [](const String&) { return QMessageBox::Ignore; };
        Ctx->Init(&Data.ImportData(), Drawing, {}, {}, {}, {}, false);
    }
    // Queried anew on each call, so after NewTarget the readers follow the new page without
    // further steps.
    safe::IKvnFigure Figure() const { return safe::IKvnFigure(Page.Query<IKvnFigure>()); }
    // A symbol file written by the program itself: one line from the origin to (AX, AY).
    void WriteSymbolFile(const QString& AFile, int32_t AX, int32_t AY) const
    {
        // The type is made in the test's own drawing and stays there after the save, under the
        // name "written". A test that counts or lists library types has to allow for it or call
        // NewTarget first.
        const auto Written = safe::IKvnLibTypes(safe::IKvnDrawing(Drawing).Get_LibTypes())
                                 .Add(QStringLiteral("written"));
        const safe::IKvnLine L(
            safe::IKvnLines(safe::IKvnFigure(Written.Query<IKvnFigure>()).Get_Lines()).Add());
        // Coordinates are program units here, not drawing units: 5000 is 5 in the DXF text of the
        // same test.
        L.AddPoint(0, 0, 0);
        L.AddPoint(AX, AY, 0);
        safe::IKvnLibtype3(Written.Query<IKvnLibtype3>()).SaveToFile(AFile, 0);
    }
    // Writes the mapping text as a file first, so the tests go through the same reading as a real
    // mapping file. A second call overwrites the file and loads it again.
    void UseMap(const QByteArray& AText)
    {
        Dir.Write(QStringLiteral("ACAD.MAP"), AText);
        Data.LoadFromFile(Dir.File(QStringLiteral("ACAD.MAP")));
    }

    // Doc owns the document and the context gets the bare pointer. Wherever Doc is replaced,
    // SetDocument has to follow before the context is used again, as otherwise it still points at
    // the destroyed document.
    void Open(const TDxfText& AText)
    {
        Doc = AText.Open(Dir);
        Ctx->SetDocument(Doc.get());
    }
    // The whole drawing through the device onto the page.
    void Import(const TDxfText& AText, TOdRectDouble ARect = {-1e6, 1e6, 1e6, -1e6})
    {
        Open(AText);
        // The device lives for this one import, so a second call in the same test starts with a
        // fresh device but adds to the same page and to the same warning log.
        TGsKvnDevice Device(Ctx.get());
        // The rectangle is left, top, right, bottom. The default reaches a million units to each
        // side of the origin, so the view takes in what the tests draw unless a test is about the
        // view itself.
        SetupActiveLayoutViews(Device, *Ctx, ARect);
        Device.Update();
    }

    // One entry per line object, with its points in order. The values are compared for equality in
    // the tests, as the expected positions come out as whole program units.
    std::vector<std::vector<TKvnPoint3DEx>> Lines() const
    {
        std::vector<std::vector<TKvnPoint3DEx>> R;
        const safe::IKvnLines L(Figure().Get_Lines());
        for (int I = LinesBefore; I < L.Get_Count(); ++I) {
            R.emplace_back();
            const safe::IKvnPoints P(safe::IKvnLine(L.Get_Item(I)).Get_Points());
            for (int J = 0; J < P.Get_Count(); ++J)
                R.back().push_back(
                    TKvnPoint3DEx::FromKvn(safe::IKvnStatusPoint(P.Get_Item(J)).Get_Position()));
        }
        return R;
    }
    // Uses the same offset as Lines, so Line(0) is the object whose points are Lines()[0]. Tests
    // use it for what the points do not tell, such as style, layer or fill.
    safe::IKvnLine Line(int AIndex) const
    {
        return safe::IKvnLine(safe::IKvnLines(Figure().Get_Lines()).Get_Item(LinesBefore + AIndex));
    }
    // Circles, ellipses and points arrive in this collection too, as arc objects of the host, in
    // the order in which they were drawn.
    std::vector<safe::IKvnArc> Arcs() const
    {
        std::vector<safe::IKvnArc> R;
        const safe::IKvnArcs A(Figure().Get_Arcs());
        for (int I = ArcsBefore; I < A.Get_Count(); ++I)
            R.emplace_back(A.Item(I));
        return R;
    }
    // Free texts of the page alone. Names, pin texts and data fields belong to symbols and have to
    // be read there.
    std::vector<safe::IKvnText> Texts() const
    {
        std::vector<safe::IKvnText> R;
        const safe::IKvnTexts T(Figure().Get_Texts());
        for (int I = TextsBefore; I < T.Get_Count(); ++I)
            R.emplace_back(T.Get_Item(I));
        return R;
    }
};

using TPts = std::vector<TKvnPoint3DEx>;

// Brings a host position into the type that the expected values are written in, so that a whole
// point can be compared at once.
TKvnPoint3DEx Pos(const TKvnPoint3D& P)
{
    return TKvnPoint3DEx::FromKvn(P);
}

TEST(Drawables, KindsByExactClassNameAndTheirDrawables)
{
    EXPECT_EQ(DrawableKindOf(QStringLiteral("AcDbLine")), 0);
    EXPECT_EQ(DrawableKindOf(QStringLiteral("AcDbFace")), 19);
    EXPECT_EQ(DrawableKindOf(QStringLiteral("AcDbRasterImage")), 32);
    // The class name has to match exactly. A different case, an empty name and a class the table
    // lacks all give 255.
    EXPECT_EQ(DrawableKindOf(QStringLiteral("acdbline")), 255);
    EXPECT_EQ(DrawableKindOf(QString()), 255);
    EXPECT_EQ(DrawableKindOf(QStringLiteral("AcDbWipeout")), 255);

    mrltest::TempDir Dir;
    const auto Doc =
        TDxfText()
            .WithEntities(Ent("IMAGE", Pt(10, 0, 0)) + Ent("SPLINE", "70\n0\n71\n3\n") +
                          Ent("LINE", "62\n1\n" + Pt(10, 0, 0) + Pt(11, 1, 1)) + Arc(2.5, 0, 90))
            .Open(Dir);
    const TDxfSourceBlock& M = Doc->ModelSpace();
    ASSERT_EQ(M.Count(), 4);
    // No drawable comes back for the image, so a caller has to test the pointer. The spline, in
    // contrast, gets a drawable of the unsupported kind that still knows its entity type.
    EXPECT_FALSE(DrawableForEntity(M.Item(0))) << "a raster image is not drawn";
    const auto Spline = DrawableForEntity(M.Item(1));
    // Asserted and not merely expected, because the next line casts the pointer without a check.
    ASSERT_TRUE(dynamic_cast<TAcadUnsupportedDrw*>(Spline.get()));
    EXPECT_EQ(static_cast<TAcadUnsupportedDrw&>(*Spline).EntityType(), 17);
    const auto Line = DrawableForEntity(M.Item(2));
    // The information string is the class name, the handle and a description of the entity. The
    // colour shows up because group 62 gives this line colour 1, while the arc's string has its
    // centre and radius to one or two decimals.
    EXPECT_EQ(Line->GetInfoString(), "AcDbLine " + M.Item(2).Handle() + " Red");
    EXPECT_EQ(static_cast<TAcadEntityDrw&>(*Line).EntityNameStr(), QStringLiteral("Line"));
    EXPECT_EQ(DrawableForEntity(M.Item(3))->GetInfoString(),
              "AcDbArc " + M.Item(3).Handle() + "   C=(0.00,0.00,0.00) R=2.5");
}

TEST(Drawables, BranchFiguresScaleByTheMountingModeBend)
{
    // The values stand on both sides of the steps. A step belongs to the range below it: 2000
    // still gives 0.4 and 2001 gives 0.5, and 7500 still gives 1.5 while 7501 gives 2.0.
    const std::pair<int, double> Cases[] = {{2000, 0.4}, {2001, 0.5}, {2500, 0.5}, {4000, 0.8},
                                            {5000, 1.0}, {6000, 1.5}, {7500, 1.5}, {7501, 2.0}};
    for (const auto& [Bend, Factor] : Cases)
        EXPECT_DOUBLE_EQ(BranchFigureFactor(Bend), Factor) << Bend;
}

TEST(Drawables, SinkTextRules)
{
    // The width is fitted into whole numbers up to 255. A value past 32 bits must reach the cap as
    // well: 5e9 is more than 4294967296, so narrowing it before the comparison would leave some
    // smaller, wrong number.
    EXPECT_EQ(TextFieldWidth(50, 30, 25), 166);
    EXPECT_EQ(TextFieldWidth(5, 0, 25), 200) << "the height when the width is 0";
    EXPECT_EQ(TextFieldWidth(1000, 1, 1), 255);
    EXPECT_EQ(TextFieldWidth(5e9, 30, 25), 255) << "beyond 32 bits";
    // Several origins fall onto one host origin: 1 and 13 both give 1, 4 and 10 both give 4, and 5
    // and 12 both give 0. The mapping can therefore not be turned round.
    const std::pair<int, int> Origins[] = {{0, 0}, {1, 1}, {13, 1}, {2, 2}, {4, 4}, {10, 4},
                                           {6, 6}, {9, 3}, {11, 5}, {5, 0}, {12, 0}};
    for (const auto& [A, O] : Origins)
        EXPECT_EQ(HostTextOrigin(A), O) << A;
}

TEST_F(DrawablesHost, LinesCirclesArcsAndPointsInProgramUnits)
{
    // Nine entities, of which one becomes a line and five become arcs. Left out are the sweep from
    // 90 to 90, the arc of radius 0 and the sweep of 0.00001 degrees, which together make the 3 in
    // the warning.
    Import(TDxfText().WithEntities(
        TDxfText::Line("0", 1, 2, 3, 4.5) + Ent("CIRCLE", Pt(10, 5, 6) + G(40, 2)) +
        Arc(1, 330, 30) + Arc(1, 0, 90, "210\n0\n220\n0\n230\n-1\n") + Arc(1, 90, 90) +
        TDxfText::Point(7, 8) + Arc(2, 270, 269.99999427) + Arc(0, 0, 90) + Arc(3, 90, 90.00001)));
    EXPECT_EQ(Lines(), (std::vector<TPts>{{{1000, 2000, 0}, {3000, 4500, 0}}}));
    const auto A = Arcs();
    ASSERT_EQ(A.size(), 5u) << "the zero sweeps and the arc without radius are left out";
    EXPECT_EQ(Pos(A[0].Get_Position()), (TKvnPoint3DEx{5000, 6000, 0}));
    EXPECT_EQ(A[0].Get_Radius(), 2000);
    EXPECT_EQ(A[0].Get_StartAngle(), 0);
    EXPECT_EQ(A[0].Get_EndAngle(), 0);
    // Angles go out in tenths of a degree, and an arc over the zero direction keeps its start
    // above its end: 330 to 30 degrees becomes 3300 to 300.
    EXPECT_EQ(A[1].Get_StartAngle(), 3300);
    EXPECT_EQ(A[1].Get_EndAngle(), 300);
    // Seen from below: mirrored about the Y axis, sent as 4500 to 5400 (the host keeps its
    // angles within one turn).
    EXPECT_EQ(A[2].Get_StartAngle(), 900);
    // The extrusion direction (0, 0, -1) turns an angle a into 180 - a, so 0 to 90 degrees becomes
    // 90 to 180. Sent as 4500 to 5400, one full turn of 3600 less gives the 900 and 1800 read
    // back.
    EXPECT_EQ(A[2].Get_EndAngle(), 1800);
    // A point has no size of its own and is shown as an arc of 10 units, a hundredth of a drawing
    // unit.
    EXPECT_EQ(A[3].Get_Radius(), 10) << "a point";
    EXPECT_EQ(Pos(A[3].Get_Position()), (TKvnPoint3DEx{7000, 8000, 0}));
    // All but closed, its ends one tenth of a degree apart in the host's units: the circle.
    EXPECT_EQ(A[4].Get_Radius(), 2000);
    // Start and end both 0 is how the host stores a full circle, just as for the CIRCLE entity
    // above. The sweep here is 359.99999427 degrees.
    EXPECT_EQ(A[4].Get_StartAngle(), 0);
    EXPECT_EQ(A[4].Get_EndAngle(), 0);
    EXPECT_EQ(
        Ctx->WarningLog.filter(QStringLiteral("without radius or sweep")),
        QStringList{QStringLiteral("3 arc(s) left out without radius or sweep (below a tenth of "
                                   "a degree)")});
}

TEST_F(DrawablesHost, EllipsesTakeTheAxisNearestXAsRadius)
{
    // In the first ellipse the major axis of 10 runs along Y, so the minor axis, 10 * 0.5 = 5, is
    // the one along X and becomes the radius 5000. The factor is the other axis against it, 10 / 5
    // = 2. In the third the major axis is along X, so the radius is 10000 and the factor is the
    // ratio itself, 0.004.
    Import(TDxfText().WithEntities(Ellipse(0, 10, 0.5) + Ellipse(10, 0, 0.001) +
                                   Ellipse(10, 0, 0.004)));
    const auto A = Arcs();
    ASSERT_EQ(A.size(), 2u) << "ratio 0.001 is refused";
    EXPECT_EQ(A[0].Get_Radius(), 5000);
    EXPECT_DOUBLE_EQ(A[0].Get_EllipseFactor(), 2);
    EXPECT_EQ(A[0].Get_Rotation(), 900);
    EXPECT_EQ(A[1].Get_Radius(), 10000);
    EXPECT_NEAR(A[1].Get_EllipseFactor(), 0.004, 1e-9);
    // Told at the user's level too, once with its count.
    EXPECT_TRUE(Ctx->WarningLog.join(u'\n').contains(QStringLiteral("1 ellipse(s) left out")))
        << Ctx->WarningLog.join(u'\n').toStdString();
}

TEST_F(DrawablesHost, SolidsTracesFacesAndPolylines)
{
    // With electrical lines switched off a polyline's width can show as a line style. Left on, the
    // style of the electrical line would win and the checks on style and distance below would
    // fail.
    Data.ImportData().ElectricalLines = false;
    Import(TDxfText().WithEntities(
        Ent("SOLID", Pt(10, 0, 0) + Pt(11, 1, 0) + Pt(12, 0, 1) + Pt(13, 1, 1)) +
        Ent("TRACE", Pt(10, 0, 0) + Pt(11, 1, 0) + Pt(12, 2, 2) + Pt(13, 2, 2)) +
        Ent("3DFACE", Pt(10, 0, 0) + Pt(11, 1, 0) + Pt(12, 1, 1) + Pt(13, 0, 1) + "70\n2\n") +
        LwPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1, 0.5) +
        Ent("POLYLINE", "66\n1\n" + Pt(10, 0, 0, 5) + "70\n0\n") + Ent("VERTEX", Pt(10, 1, 1, 1)) +
        Ent("VERTEX", Pt(10, 2, 2, 1)) + Ent("SEQEND", {})));
    const auto L = Lines();
    ASSERT_EQ(L.size(), 6u);
    // A SOLID gives its third and fourth corners crosswise, (0, 1) before (1, 1). They are swapped
    // on the way to the page, as otherwise the outline would cross itself like a bow tie.
    EXPECT_EQ(L[0], (TPts{{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}}));
    EXPECT_TRUE(Line(0).Get_Filled());
    EXPECT_EQ(L[1], (TPts{{0, 0, 0}, {1000, 0, 0}})) << "a trace whose last corners meet";
    // Edge 1 invisible: corners 0, 1 and 2, 3, 0.
    EXPECT_EQ(L[2], (TPts{{0, 0, 0}, {1000, 0, 0}}));
    // Group 70 with value 2 hides the edge from corner 1 to corner 2, counted from 0. The outline
    // is broken there: one line runs over corners 0 and 1, the other over 2, 3 and back to 0.
    EXPECT_EQ(L[3], (TPts{{1000, 1000, 0}, {0, 1000, 0}, {0, 0, 0}}));
    EXPECT_FALSE(Line(2).Get_Filled());
    EXPECT_EQ(L[4], (TPts{{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 0, 0}}))
        << "closed by the first point";
    EXPECT_EQ(Line(4).Get_LineStyle(), 14);
    EXPECT_EQ(Line(4).Get_Distance(), 500);
    // The POLYLINE entity carries an elevation of 5 in its own point and the vertices have Z 1, so
    // the points lie at 5 + 1 = 6, or 6000 units.
    EXPECT_EQ(L[5], (TPts{{1000, 1000, 6000}, {2000, 2000, 6000}})) << "elevation added";
}

TEST_F(DrawablesHost, WidthsFollowTheScaleAndElectricalLinesKeepTheirStyle)
{
    // Changed after the context was set up, which works because the context reads the import data
    // through the address given to Init.
    Data.ImportData().ImportScale = 0.5;
    Import(TDxfText().WithEntities(LwPolyline({{0, 0, 0}, {4, 0, 0}}, 0, 2)));
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0], (TPts{{0, 0, 0}, {2000, 0, 0}}));
    EXPECT_TRUE(Line(0).Get_Electrical());
    EXPECT_NE(Line(0).Get_LineStyle(), 14) << "an electrical line keeps its style";

    Data.ImportData().ElectricalLines = false;
    Import(TDxfText().WithEntities(LwPolyline({{0, 0, 0}, {4, 0, 0}}, 0, 2)));
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Line(1).Get_LineStyle(), 14);
    // The width is scaled like the points: 2 * 0.5 = 1, so the distance is 1000. The second import
    // adds to the same page, which is why the new line has index 1.
    EXPECT_EQ(Line(1).Get_Distance(), 1000) << "width 2 at scale 0.5";
}

TEST_F(DrawablesHost, ACurvedPolylineIsDrawnExploded)
{
    // The message that the polyline was exploded is looked for below, and the level is raised
    // before the import so that such detail is logged.
    SetLogLevel(1);
    // A bulge is the tangent of a quarter of the enclosed angle, so 1 on the first vertex is a
    // half circle to (2, 0). The second segment is straight, which makes one arc and one line
    // instead of a single polyline.
    Import(TDxfText().WithEntities(LwPolyline({{0, 0, 1}, {2, 0, 0}, {2, 2, 0}}, 0, 0)));
    EXPECT_EQ(Arcs().size(), 1u);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(Ctx->WarningLog.join(u'\n').contains(QStringLiteral("is imported exploded")));
}

TEST_F(DrawablesHost, ClippingLeavesOutOnlyWhatLiesWhollyOutside)
{
    // A reference into the mapping of the context, so the window set here and the switch changed
    // further down both act on the imports that follow.
    TInTheProcessAdjustedMapping& A = Ctx->Mapping()->AdjustedMapping();
    A.ClipRectMin = {0, 0, -1};
    A.ClipRectMax = {100, 100, 1};
    // The window runs from (0, 0) to (100, 100). Of the lines, the first and third have one end
    // inside and stay, the second lies wholly beyond, and the fourth starts inside but ends at
    // 3000000, past the coordinate limits. The first circle covers 200 to 400 on both axes. The
    // last one reaches from X 50 to X 250 and so enters the window.
    const QByteArray Entities =
        TDxfText::Line("0", 10, 10, 200, 200) + TDxfText::Line("0", 150, 150, 200, 200) +
        TDxfText::Line("0", 10, 10, 10, 300) + TDxfText::Line("0", 10, 10, 3000000, 10) +
        Ent("CIRCLE", Pt(10, 300, 300) + G(40, 100)) +
        // Centre and box corners outside, the sweep across the window: a flat arc stays.
        Ent("ARC", Pt(10, 50, 300) + G(40, 260) + G(50, 240) + G(51, 300)) +
        Ent("CIRCLE", Pt(10, 150, 50) + G(40, 100));
    Import(TDxfText().WithEntities(Entities));
    const auto L = Lines();
    ASSERT_EQ(L.size(), 2u) << "one end inside suffices; a box beyond the limits leaves out";
    EXPECT_EQ(L[0][1], (TKvnPoint3DEx{200000, 200000, 0}));
    EXPECT_EQ(L[1][1], (TKvnPoint3DEx{10000, 300000, 0})) << "a vertical line by its points";
    ASSERT_EQ(Arcs().size(), 2u) << "a circle wholly outside is left out";
    // The arc's lowest point is at 270 degrees, (50, 300 - 260) = (50, 40), inside the window,
    // while its ends at 240 and 300 degrees lie at X -80 and 180, both outside. A test of its ends
    // or centre alone would lose it.
    EXPECT_EQ(Arcs()[0].Get_Radius(), 260000);
    EXPECT_EQ(Arcs()[1].Get_Radius(), 100000) << "a circle through the window, its centre outside";

    A.NoClipping = true;
    // Moves the start of Lines past the first import, so the count below is that of the second
    // import alone.
    LinesBefore = safe::IKvnLines(Figure().Get_Lines()).Get_Count();
    Import(TDxfText().WithEntities(TDxfText::Line("0", 150, 150, 200, 200)));
    EXPECT_EQ(Lines().size(), 1u) << "no test at all";
}

TEST_F(DrawablesHost, AVertexBeyondTheLimitsCutsTheLine)
{
    SetLogLevel(1);
    // The test by window would drop such polylines before their vertices are looked at. Switched
    // off, both reach the place where the line is cut.
    Ctx->Mapping()->AdjustedMapping().NoClipping = true;
    Import(TDxfText().WithEntities(LwPolyline({{3000000, 0, 0}, {0, 0, 0}}, 0, 0) +
                                   LwPolyline({{0, 0, 0}, {1, 0, 0}, {3000000, 0, 0}}, 0, 0)));
    const auto L = Lines();
    ASSERT_EQ(L.size(), 1u) << "a first vertex beyond leaves no line";
    // The line ends at the last vertex before the one beyond the limits, so (0, 0) and (1, 0)
    // remain. In the other polyline the first vertex is already beyond, and the valid vertex after
    // it does not start a line of its own.
    EXPECT_EQ(L[0], (TPts{{0, 0, 0}, {1000, 0, 0}}));
    const String Log = Ctx->WarningLog.join(u'\n');
    EXPECT_EQ(Log.count(QStringLiteral("coordinate limits exceeded")), 2) << Log.toStdString();
    EXPECT_TRUE(Log.contains(QStringLiteral("2 line(s) cut or left out")));

    // At the user's level only the summary.
    SetLogLevel(0);
    // The log grows over all imports of a context, so it is emptied before the whole list is
    // compared.
    Ctx->WarningLog.clear();
    Import(TDxfText().WithEntities(LwPolyline({{3000000, 0, 0}, {0, 0, 0}}, 0, 0)));
    EXPECT_EQ(Ctx->WarningLog,
              QStringList{QStringLiteral("1 line(s) cut or left out at the coordinate limits")});
}

TEST_F(DrawablesHost, TextsAnchorsSizesAndLines)
{
    // No group 72 here, so the text is left aligned and starts at its insertion point, group 10.
    // The alignment point (50, 50) has to be ignored. In the centred text below, group 72 is 1 and
    // group 11 counts instead.
    const QByteArray Left = Ent("TEXT", Pt(10, 1, 2) + G(40, 2.5) + "1\nLEFT\n" + Pt(11, 50, 50));
    const QByteArray Centred =
        Ent("TEXT", Pt(10, 1, 2) + G(40, 2.5) + "1\nMID\n72\n1\n" + Pt(11, 5, 6));
    const QByteArray Three =
        Ent("MTEXT", Pt(10, 0, 0) + G(40, 2.5) + G(41, 100) + "71\n7\n1\na\\Pb\\Pc\n");
    Import(TDxfText().WithEntities(Left + Centred + Three));
    const auto T = Texts();
    ASSERT_EQ(T.size(), 3u);
    EXPECT_EQ(T[0].Get_Text(), QStringLiteral("LEFT"));
    EXPECT_EQ(Pos(T[0].Get_Position()), (TKvnPoint3DEx{1000, 2000, 0})) << "the insertion point";
    EXPECT_EQ(Pos(T[1].Get_Position()), (TKvnPoint3DEx{5000, 6000, 0})) << "the alignment point";
    EXPECT_EQ(T[1].Get_Alignment(), 1);
    const safe::IKvnTextFont F(T[2].Get_Font());
    // The paragraph mark \P of the drawing becomes ^ in the host's text, so three lines hold two
    // of them.
    EXPECT_EQ(T[2].Get_Text().count(u'^'), 2);
    EXPECT_EQ(T[2].Get_Alignment(), 0) << "bottom left";
    // The insertion point is the bottom left of the whole text at Y 0. The position has to be
    // raised by the two lines below the first, each 150 times the font height, which gives height
    // * 300.
    EXPECT_EQ(T[2].Get_Position().Y, F.Get_Height() * 300) << "raised by two lines";
    EXPECT_EQ(T[2].Get_FieldWidth(), TextFieldWidth(100, F.Get_Width(), F.Get_Height()));
    EXPECT_TRUE(T[2].Get_WrapText());
}

// Texts the stroke font cannot draw arrive as written and are told: they show as boxes.
TEST_F(DrawablesHost, TextsTheStrokeFontCannotDrawAreTold)
{
    // The third text has an umlaut and a Greek letter but is not counted in the warning, so a
    // character outside ASCII alone is not enough to be told. The escapes are decoded in all three
    // texts.
    Import(TDxfText().WithEntities(TDxfText::Text("\\U+0414\\U+0430\\U+0442\\U+0430") +
                                   TDxfText::Text("\\U+8A2D\\U+8A08") +
                                   TDxfText::Text("Motor \\U+00C4 \\U+03A9")));
    QStringList Arrived;
    for (const auto& T : Texts())
        Arrived << T.Get_Text();
    EXPECT_EQ(Arrived,
              (QStringList{QStringLiteral("\u0414\u0430\u0442\u0430"),
                           QStringLiteral("\u8A2D\u8A08"), QStringLiteral("Motor \u00C4 \u03A9")}));
    EXPECT_EQ(Ctx->WarningLog.filter(QStringLiteral("stroke font")),
              QStringList{QStringLiteral("2 text(s) hold characters the stroke font lacks and show "
                                         "them as boxes: map their text style to a system font")});
}

TEST_F(DrawablesHost, AMultiLineTextKeepsItsWidthAtHalfScale)
{
    const QByteArray M = Ent("MTEXT", Pt(10, 10, 10) + G(40, 5) + G(41, 10) + "71\n1\n1\nabc\n");
    Import(TDxfText().WithEntities(M));
    // The second import of the same text runs at half scale onto the same page, so both results
    // can be compared object by object.
    Data.ImportData().ImportScale = 0.5;
    Import(TDxfText().WithEntities(M));
    const auto T = Texts();
    ASSERT_EQ(T.size(), 2u);
    const safe::IKvnTextFont Full(T[0].Get_Font()), Half(T[1].Get_Font());
    EXPECT_EQ(Pos(T[1].Get_Position()), (TKvnPoint3DEx{5000, 5000, 0}));
    EXPECT_EQ(Half.Get_Height() * 2, Full.Get_Height());
    // Position and font height are halved, yet the width enters the calculation as read, 10 and
    // not 5. Against the smaller font this gives a larger field width than at full scale, which
    // the last check asks for.
    EXPECT_EQ(T[1].Get_FieldWidth(), TextFieldWidth(10, Half.Get_Width(), Half.Get_Height()))
        << "the width as read, against the smaller font";
    EXPECT_GT(T[1].Get_FieldWidth(), T[0].Get_FieldWidth());
}

TEST_F(DrawablesHost, ViewCollectsByBoxAndFallsBackToPaperSpace)
{
    // A box holding the whole view rectangle is in; one crossing it with no corner in either
    // is out.
    const QByteArray Entities =
        Ent("SOLID",
            Pt(10, -100, -100) + Pt(11, 100, -100) + Pt(12, -100, 100) + Pt(13, 100, 100)) +
        Ent("SOLID", Pt(10, -100, 4) + Pt(11, 100, 4) + Pt(12, -100, 6) + Pt(13, 100, 6));
    Open(TDxfText().WithEntities(Entities));
    {
        TGsKvnDevice Device(Ctx.get());
        SetupActiveLayoutViews(Device, *Ctx, {-5, 100, 5, -100});
        // The view rectangle covers X -5 to 5 and Y -100 to 100. The first solid's box holds it
        // completely. The second, X -100 to 100 and Y 4 to 6, crosses it, but none of its corners
        // lies in the rectangle and none of the rectangle's in the box.
        EXPECT_EQ(Device.GsView()->Entities().size(), 1u);
    }
    // Group 67 with value 1 puts the line into paper space, so model space holds nothing and the
    // view has to take the other one.
    Open(TDxfText().WithEntities("0\nLINE\n8\n0\n67\n1\n" + Pt(10, 0, 0) + Pt(11, 1, 1)));
    TGsKvnDevice Device(Ctx.get());
    SetupActiveLayoutViews(Device, *Ctx, {-5, 100, 5, -100});
    ASSERT_EQ(Device.GsView()->Entities().size(), 1u) << "model space is empty";
    EXPECT_EQ(Device.GsView()->Entities()[0].ClassName(), QStringLiteral("AcDbLine"));
}

TEST_F(DrawablesHost, NumberedBlocksOfAnAkiaDrawingBecomePagesInOrder)
{
    // Names made of digits are page numbers for this kind of drawing alone, so the kind is set
    // before the import reads the blocks.
    Info.DecodedAsAppID = ap_Akia;
    const QByteArray Blocks = TDxfText::Block("20", TDxfText::Line("0", 0, 0, 1, 1)) +
                              TDxfText::Block("100", TDxfText::Line("0", 0, 0, 2, 2)) +
                              TDxfText::Block("30", TDxfText::Line("0", 0, 0, 3, 3)) +
                              TDxfText::Block("COIL", TDxfText::Line("0", 0, 0, 4, 4));
    // The page for model space gets a known number, against which the new pages can be ordered.
    safe::IKvnPage(Page).Set_PageNumber(QStringLiteral("1"));
    Import(TDxfText().WithBlocks(Blocks).WithEntities(TDxfText::Line("0", 0, 0, 5, 5)));
    const safe::IKvnPages Pages(safe::IKvnDrawing(Drawing).Get_Pages());
    QStringList Numbers;
    for (int I = 0; I < Pages.Get_Count(); ++I)
        Numbers << safe::IKvnPage(Pages.Get_Item(I)).Get_PageNumber();
    // The block names are ten times the page number: 20, 100 and 30 become pages 2, 10 and 3. They
    // are in numeric order here, although the drawing lists 100 before 30, and a comparison as
    // text would put 10 before 2.
    EXPECT_EQ(Numbers, (QStringList{"1", "2", "3", "10"}));
    // Looks at the last line on a page, since a new page may hold lines of its own before the
    // imported one.
    const auto Points = [&](int AIndex) {
        const safe::IKvnLines L(
            safe::IKvnFigure(Pages.Get_Item(AIndex).Query<IKvnFigure>()).Get_Lines());
        return safe::IKvnPoints(safe::IKvnLine(L.Get_Item(L.Get_Count() - 1)).Get_Points())
            .Get_Count();
    };
    EXPECT_EQ(Points(2), 2) << "the block's line on its page";
    EXPECT_TRUE(safe::IKvnPageSetup(safe::IKvnPage(Pages.Get_Item(3)).Get_PageSetup())
                    .Get_SizeName()
                    .startsWith(QStringLiteral("A3")));
    // A block that is no page becomes a library type of the drawing.
    const safe::IKvnLibTypes Types(safe::IKvnDrawing(Drawing).Get_LibTypes());
    QStringList Names;
    for (int I = 0; I < Types.Get_Count(); ++I)
        Names << safe::IKvnLibType(Types.Get_Item(I)).Get_Name();
    EXPECT_TRUE(Names.contains(QStringLiteral("COIL"))) << Names.join(u',').toStdString();
}

TEST_F(DrawablesHost, LayersMappedVisibleAndActive)
{
    Info.DecodedAsAppID = ap_Acad;
    QList<QByteArray> Layers;
    // Makes L1 to L299, which with layer 0 are 300 layers. A negative colour means that a layer is
    // off, so L2 is hidden.
    for (int I = 1; I < 300; ++I)
        Layers << TDxfText::Layer("L" + QByteArray::number(I), I == 2 ? -3 : 7, "CONTINUOUS");
    Open(TDxfText().WithLayers(Layers).WithHeader("9\n$CLAYER\n8\nL2\n"));
    TGsKvnDevice Device(Ctx.get());
    const safe::IKvnDrawing D(Drawing);
    const safe::IKvnLayers HostLayers(D.Get_Layers());
    // L2 will land on host layer 3. With this layer active beforehand, the import has to move the
    // active layer away and not just refrain from setting it.
    D.Set_ActiveLayer(HostLayers.Item(3));
    Device.ImportLayers();
    EXPECT_EQ(safe::IKvnLayer(HostLayers.Item(1)).Get_Name(), QStringLiteral("0"));
    EXPECT_EQ(safe::IKvnLayer(HostLayers.Item(254)).Get_Name(), QStringLiteral("L253"));
    // The host takes 254 layers: 0 and L1 to L253. The remaining 300 - 254 = 46 are noted as
    // unsupported and not dropped silently.
    EXPECT_EQ(Ctx->Mapping()->AdjustedMapping().UnsupportedLayers.Count(), 46);
    EXPECT_FALSE(safe::IKvnLayer(HostLayers.Item(3)).Get_Visible()) << "L2 is off";
    // The active layer L2 is hidden, so it is not made active.
    EXPECT_NE(safe::IKvnLayer(D.Get_ActiveLayer()).Get_Index(), 3);
    EXPECT_TRUE(safe::IKvnLayer(D.Get_ActiveLayer()).Get_Visible());
}

TEST_F(DrawablesHost, ABlockIsDrawnWithItsBasePointAtTheOrigin)
{
    // The base point is (10, 20) and the line runs from there to (11, 22). Drawn alone, the block
    // is moved back by its base point, which gives (0, 0) to (1000, 2000).
    const QByteArray Block = "0\nBLOCK\n8\n0\n2\nB\n70\n0\n" + Pt(10, 10, 20) + "3\nB\n" +
                             TDxfText::Line("0", 10, 20, 11, 22) + "0\nENDBLK\n8\n0\n";
    Open(TDxfText().WithBlocks(Block));
    TGsKvnDevice Device(Ctx.get());
    Device.CreateView();
    Device.DrawBlock(Doc->FindBlock(QStringLiteral("B"))->Index(), nullptr);
    EXPECT_EQ(Lines(), (std::vector<TPts>{{{0, 0, 0}, {1000, 2000, 0}}}));
    // The list of nested blocks is empty again after the drawing. A name left on it would make a
    // later use of the block look like a block inside itself.
    EXPECT_EQ(Ctx->NestedBlocks().CommaText(), QString());
}

// Drawings written by an outside tool, read back from the page.
TEST_F(DrawablesHost, OutsideDrawingsArriveExactly)
{
    const auto Fixture = [](const char* AName) {
        return mrltest::SourceDir() + QStringLiteral("/plugins/dxfimport/source/tests/fixtures/") +
               QLatin1String(AName);
    };
    // The view is taken from the extents of the drawing, so the rectangle handed over below can be
    // all zeros.
    Ctx->Mapping()->AdjustedMapping().IsViewDrawingExtents = true;
    Doc = TDxfSourceDocument::Open(Fixture("source_R2018.dxf"));
    Ctx->SetDocument(Doc.get());
    {
        TGsKvnDevice Device(Ctx.get());
        SetupActiveLayoutViews(Device, *Ctx, {0, 0, 0, 0});
        Device.Update();
    }
    const auto L = Lines();
    ASSERT_FALSE(L.empty());
    EXPECT_EQ(L[0], (TPts{{1500, 2250, 0}, {100000, 50000, 0}}));
    EXPECT_EQ(safe::IKvnLayer(Line(0).Get_Layer()).Get_Name(), QStringLiteral("WIRES"));
    EXPECT_EQ(safe::IKVNLine5(Line(0).Ptr().Query<IKVNLine5>()).Get_PenIndex(),
              Ctx->Mapping()->GetColor(3, -1, false));
    EXPECT_EQ(Line(0).Get_PenWidth(), 350);
    const auto A = Arcs();
    ASSERT_GE(A.size(), 3u);
    EXPECT_EQ(Pos(A[0].Get_Position()), (TKvnPoint3DEx{20000, 30000, 0}));
    EXPECT_EQ(A[0].Get_Radius(), 5000);
    EXPECT_EQ(Pos(A[1].Get_Position()), (TKvnPoint3DEx{40000, 40000, 0}));
    // The angles in tenths of a degree again: the arc runs from 30 to 200 degrees.
    EXPECT_EQ(A[1].Get_StartAngle(), 300);
    EXPECT_EQ(A[1].Get_EndAngle(), 2000);
    const auto T = Texts();
    ASSERT_GE(T.size(), 2u);
    EXPECT_EQ(T[0].Get_Text(), QStringLiteral("Motor"));
    EXPECT_EQ(Pos(T[0].Get_Position()), (TKvnPoint3DEx{5000, 6000, 0}));
    EXPECT_EQ(T[1].Get_Text().count(u'^'), 1) << "two lines";
    // COIL, inserted at (50, 60) with scales (2, 1), is exploded into a library type of its own
    // shown by one symbol: its line (1, 1)-(4, 1) from the base point (1, 1) lies at
    // (50, 60)-(56, 60). The spline and the 3-D polyline are symbols of their own too.
    const safe::IKvnSymbols Symbols(safe::IKvnPage(Page).Get_Symbols());
    ASSERT_EQ(Symbols.Get_Count(), 3);
    KvnPtr<IKvnLibType> Coil;
    QStringList Names;
    // Searches by name, because the order of the three symbols is not what is tested. Coil stays
    // empty if none matches, and the assertion after the loop then prints the names found.
    for (int I = 0; I < Symbols.Get_Count(); ++I) {
        const KvnPtr<IKvnLibType> Type = safe::IKvnSymbol(Symbols.Get_Item(I)).Get_LibType();
        Names << safe::IKvnLibType(Type).Get_Name();
        if (Names.last().startsWith(QStringLiteral("COIL")))
            Coil = Type;
    }
    ASSERT_TRUE(Coil) << Names.join(u',').toStdString();
    EXPECT_TRUE(Names.filter(QRegularExpression(QStringLiteral("^Spline"))).size() == 1)
        << Names.join(u',').toStdString();
    // The exploded insert's library type is marked as having no electrical meaning, as it merely
    // holds graphics.
    EXPECT_EQ(safe::IKvnLibType(Coil).Get_SymbolType1(), 14);
    EXPECT_FALSE(safe::IKvnLibType(Coil).Get_IsElectrical());
    const safe::IKvnLines CoilLines(safe::IKvnFigure(Coil.Query<IKvnFigure>()).Get_Lines());
    ASSERT_EQ(CoilLines.Get_Count(), 1);
    const safe::IKvnPoints CoilPoints(safe::IKvnLine(CoilLines.Get_Item(0)).Get_Points());
    EXPECT_EQ(Pos(safe::IKvnStatusPoint(CoilPoints.Get_Item(0)).Get_Position()),
              (TKvnPoint3DEx{50000, 60000, 0}));
    EXPECT_EQ(Pos(safe::IKvnStatusPoint(CoilPoints.Get_Item(1)).Get_Position()),
              (TKvnPoint3DEx{56000, 60000, 0}));
    const String Log = Ctx->WarningLog.join(u'\n');
    EXPECT_FALSE(Log.contains(QStringLiteral("BlockReference"))) << Log.toStdString();

    Doc = TDxfSourceDocument::Open(Fixture("cyrillic_R12.dxf"));
    Ctx->SetDocument(Doc.get());
    // The page still holds the texts of the first drawing, so reading starts behind them.
    TextsBefore = safe::IKvnTexts(Figure().Get_Texts()).Get_Count();
    {
        TGsKvnDevice Device(Ctx.get());
        SetupActiveLayoutViews(Device, *Ctx, {0, 0, 0, 0});
        Device.Update();
    }
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].Get_Text(), QStringLiteral("Двигатель М1"));
}

TEST_F(DrawablesHost, ALibraryTypeOfAnotherLookTakesAnApostrophe)
{
    const safe::IKvnLibTypes Types(safe::IKvnDrawing(Drawing).Get_LibTypes());
    // Adds a library type holding one horizontal line, whose length decides whether two types look
    // alike.
    const auto Make = [&](const char* AName, int ALength) {
        const auto T = Types.Add(QLatin1String(AName));
        const safe::IKvnLine L(
            safe::IKvnLines(safe::IKvnFigure(T.Query<IKvnFigure>()).Get_Lines()).Add());
        L.AddPoint(0, 0, 0);
        L.AddPoint(ALength, 0, 0);
        return T;
    };
    const auto Held = Make("X.SYM", 1000);
    const auto Same = Make("x.sym", 1000);
    Make("Z.SYM", 1000);
    const auto Other = Make("Z.SYM", 2000);
    Make("Y", 1000);
    const auto Bare = Make("Y", 3000);
    // The test needs two types whose names differ in case alone. A host that renames the second on
    // Add leaves no clash to solve, so the test is skipped rather than failed.
    if (safe::IKvnLibType(Same).Get_Name().compare(QStringLiteral("X.SYM"), Qt::CaseInsensitive))
        GTEST_SKIP() << "the host keeps library type names unique itself";
    EXPECT_TRUE(CompareLibTypeGraphics(Drawing, Held, Same, false));
    EXPECT_FALSE(CompareLibTypeGraphics(Drawing, Held, Other, false));
    // A clash of names is accepted while the graphics are the same. With another look the type is
    // renamed: the apostrophe goes before the extension, Z.SYM to Z'.SYM, or to the end where
    // there is none, Y to Y'.
    MakeLibTypeNameUnique(Same, *Ctx);
    EXPECT_EQ(safe::IKvnLibType(Same).Get_Name(), QStringLiteral("x.sym")) << "the same look";
    MakeLibTypeNameUnique(Other, *Ctx);
    EXPECT_EQ(safe::IKvnLibType(Other).Get_Name(), QStringLiteral("Z'.SYM"));
    MakeLibTypeNameUnique(Bare, *Ctx);
    EXPECT_EQ(safe::IKvnLibType(Bare).Get_Name(), QStringLiteral("Y'"));
}

// Notes the attributes the geometry would place, as tag=value, and does not call the base class.
// The tests can so see which texts were taken for addresses, while nothing is added to the library
// type for them.
struct TRecordingGeometry : TKvnGiViewportGeometry {
    using TKvnGiViewportGeometry::TKvnGiViewportGeometry;
    QStringList Tags;
    void AttributeDC(const TOdPoint3D&, const TOdPoint3D&, const TOdVector3D&, double, double,
                     double, const String& AMsg, const String& ATagString) override
    {
        Tags << ATagString + u'=' + AMsg;
    }
};

TEST_F(DrawablesHost, PlcAddressesInALibraryTypeBecomeConnectionTexts)
{
    Data.LoadFromFile(Dir.File(QStringLiteral("none.map")));
    TGsKvnDevice Device(Ctx.get());
    TRecordingGeometry Geometry(&Device.Sink(), Ctx.get());
    const auto Type =
        safe::IKvnLibTypes(safe::IKvnDrawing(Drawing).Get_LibTypes()).Add(QStringLiteral("T"));
    const safe::IKvnTexts TypeTexts(safe::IKvnFigure(Type.Query<IKvnFigure>()).Get_Texts());
    // Sends a text the way the drawables do. Which object receives it depends on the current
    // figure in the context's state at that moment.
    const auto Text = [&](const char* AMsg) {
        Geometry.TextDC({1, 1, 0}, {1, 1, 0}, {0, 0, 1}, 0, 2.5, 0, 0, true,
                        QString::fromUtf8(AMsg));
    };
    Ctx->KvnState().SaveState();
    // The rule for addresses holds inside a library type. SaveState goes first, so that
    // RestoreState below brings the page back as the current figure.
    Ctx->KvnState().SetCurrentFigure(Type.Query<IKvnFigure>());
    Text("di 1.2");
    // A label needs a pin to hold it: one is made first.
    EXPECT_EQ(Geometry.Tags, (QStringList{QStringLiteral("§§§TagNameAlwaysPinName§§§="),
                                          QStringLiteral("BlockFreeText1=di 1.2")}));
    Geometry.Tags.clear();
    Text("DI 10.2");
    // Two digits before the point or after it are too many for an address: DI 10.2 and DO 1.23
    // stay free texts of the type, while di 1.2 was taken even in lower case and kept as written.
    Text("DO 1.23");
    EXPECT_TRUE(Geometry.Tags.isEmpty());
    EXPECT_EQ(TypeTexts.Get_Count(), 2) << "free texts of the library type";
    Ctx->KvnState().RestoreState();
    Text("DI 1.2");
    EXPECT_TRUE(Geometry.Tags.isEmpty()) << "on a page a free text";
    ASSERT_EQ(Texts().size(), 1u);

    // Onto the page from within the library type; layer 0 is not for a page.
    Ctx->KvnState().SetCurrentFigure(Type.Query<IKvnFigure>());
    Ctx->DrawableTraits().KvnObjectTraits().LayerName = QStringLiteral("#Index0");
    Geometry.DrawTextOnPage({2, 2, 0}, {2, 2, 0}, QStringLiteral("ON PAGE"), 0, 2.5, 0, {0, 0, 1});
    EXPECT_TRUE(Ctx->KvnState().CurrentFigure().Query<IKvnLibType>()) << "the state restored";
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_EQ(Texts()[1].Get_Text(), QStringLiteral("ON PAGE"));
    // The requested layer 0 is refused on a page. The text gets layer 1 and the log tells it.
    EXPECT_EQ(safe::IKvnLayer(Texts()[1].Get_Layer()).Get_Index(), 1);
    EXPECT_TRUE(Ctx->WarningLog.join(u'\n').contains(
        QStringLiteral("Error: KvnText.Layer set to 0 (on a page)")));
}

TEST_F(DrawablesHost, ViewportGeometryTagsAndPolygons)
{
    TGsKvnDevice Device(Ctx.get());
    TKvnGiViewportGeometry Geometry(&Device.Sink(), Ctx.get());
    // The geometry registers itself with the context when it is made, so making a second one
    // changes which is current.
    EXPECT_EQ(Ctx->CurrentViewportGeometry, &Geometry);
    Geometry.AddDrawnTag(QStringLiteral("A"));
    EXPECT_EQ(Geometry.GetUniqueTagString(QStringLiteral("B")), QStringLiteral("B"));
    // A tag already drawn gets the first free number in brackets. Asking does not reserve it: A[1]
    // has to be added before the next request gives A[2].
    EXPECT_EQ(Geometry.GetUniqueTagString(QStringLiteral("A")), QStringLiteral("A[1]"));
    Geometry.AddDrawnTag(QStringLiteral("A[1]"));
    EXPECT_EQ(Geometry.GetUniqueTagString(QStringLiteral("A")), QStringLiteral("A[2]"));

    // The same two points give nothing through Polygon and one line through PolygonDC.
    Geometry.Polygon({{0, 0, 0}, {1, 1, 0}}, 0);
    EXPECT_TRUE(Lines().empty());
    Geometry.PolygonDC({{0, 0, 0}, {1, 1, 0}}, 0);
    EXPECT_EQ(Lines().size(), 1u);
}

// X and Y scales go to groups 41 and 42, a negative one mirrors, and Z stays at 1. The rotation in
// group 50 is in degrees. Insertion point and scales are in drawing units.
QByteArray InsertAt(const QByteArray& ABlock, double X, double Y, double ASx, double ASy,
                    double ARotation = 0)
{
    return Ent("INSERT", "2\n" + ABlock + "\n" + Pt(10, X, Y) + G(41, ASx) + G(42, ASy) + G(43, 1) +
                             G(50, ARotation));
}

// Reads all symbols of the page, without a start index as for lines and arcs, so the counts in the
// tests include whatever symbols the page held before.
std::vector<safe::IKvnSymbol> Symbols(const KvnPtr<IKvnPage>& APage)
{
    std::vector<safe::IKvnSymbol> R;
    const safe::IKvnSymbols S(safe::IKvnPage(APage).Get_Symbols());
    for (int I = 0; I < S.Get_Count(); ++I)
        R.emplace_back(S.Get_Item(I));
    return R;
}

TEST_F(DrawablesHost, InsertsBecomePlacedSymbolsOfOneLibraryType)
{
    const QByteArray Motor = TDxfText::Block("MOTOR", TDxfText::Line("0", 0, 0, 10, 5));
    const QByteArray Upright = TDxfText::Block("UPRIGHT", TDxfText::Line("0", 0, 0, 0, 10));
    // The second reference writes the block's name in lower case and still has to find MOTOR. The
    // block UPRIGHT has a line of no width, so its reference gives no symbol and four inserts
    // leave three.
    Import(TDxfText()
               .WithBlocks(Motor + Upright)
               .WithEntities(InsertAt("MOTOR", 100, 50, 1, 1, 90) +
                             InsertAt("motor", 200, 50, -1, 1) + InsertAt("MOTOR", 300, 50, 2, 2) +
                             InsertAt("UPRIGHT", 400, 50, 1, 1)));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 3u) << "a block of zero width is not drawn";
    EXPECT_EQ(Pos(S[0].Get_Position()), (TKvnPoint3DEx{100000, 50000, 0}));
    EXPECT_EQ(S[0].Get_Direction(), 900);
    EXPECT_FALSE(S[0].Get_VMirrored());
    EXPECT_EQ(Pos(S[1].Get_Position()), (TKvnPoint3DEx{200000, 50000, 0}));
    EXPECT_TRUE(S[1].Get_VMirrored()) << "a negative X scale mirrors";
    EXPECT_FALSE(S[1].Get_HMirrored());
    EXPECT_DOUBLE_EQ(S[1].Get_ScaleFactor(), 1);
    EXPECT_DOUBLE_EQ(S[2].Get_ScaleFactor(), 2);
    // One library type for every reference, named by the block, holding the block's line.
    const int Handle = safe::IKvnLibType(S[0].Get_LibType()).Get_Handle();
    for (const auto& Sym : S)
        EXPECT_EQ(safe::IKvnLibType(Sym.Get_LibType()).Get_Handle(), Handle);
    const safe::IKvnLibType Type(S[0].Get_LibType());
    EXPECT_EQ(Type.Get_Name(), QStringLiteral("MOTOR"));
    const safe::IKvnLines TypeLines(safe::IKvnFigure(Type.Ptr().Query<IKvnFigure>()).Get_Lines());
    ASSERT_EQ(TypeLines.Get_Count(), 1);
    const safe::IKvnPoints P(safe::IKvnLine(TypeLines.Get_Item(0)).Get_Points());
    EXPECT_EQ(Pos(safe::IKvnStatusPoint(P.Get_Item(1)).Get_Position()),
              (TKvnPoint3DEx{10000, 5000, 0}));
    // One block is recorded as loaded after three references to it, and UPRIGHT leaves no record.
    EXPECT_EQ(Ctx->LoadedBlocks().Count(), 1);
    EXPECT_TRUE(Lines().empty()) << "nothing drawn onto the page itself";
}

TEST_F(DrawablesHost, HowAnInsertIsImported)
{
    using M = TAcadBlockReferenceDrw::TImportMode;
    struct TCase {
        const char* Name;
        double Sx, Sy;
        bool Akia, ExplodeAll, InLibType;
        M Mode;
    };
    // The scales are compared by their size, so 1 and -1 are even and the insert stays a symbol. A
    // difference of 0.000001 is still accepted, 0.00001 is not. Being inside a library type or
    // exploding all blocks sends the parts into the current figure. The names 123 and 1.5 count as
    // numbers in an Akia drawing, 1,5 does not.
    const TCase Cases[] = {
        {"B", 1, -1, false, false, false, M::Symbol},
        {"B", 1, 1.000001, false, false, false, M::Symbol},
        {"B", 1, 1.00001, false, false, false, M::ExplodeAsNewLibType},
        {"B", 1, 2, false, true, false, M::ExplodeIntoFigure},
        {"B", 1, 2, false, false, true, M::ExplodeIntoFigure},
        {"123", 1, 1, true, false, false, M::ExplodeIntoFigure},
        {"1.5", 1, 1, true, false, false, M::ExplodeIntoFigure},
        {"1,5", 1, 1, true, false, false, M::Symbol},
        {"123", 1, 1, false, false, false, M::Symbol},
    };
    for (const TCase& C : Cases) {
        Open(TDxfText()
                 .WithBlocks(TDxfText::Block(C.Name, TDxfText::Line("0", 0, 0, 1, 1)))
                 .WithEntities(InsertAt(C.Name, 0, 0, C.Sx, C.Sy)));
        TGsKvnDevice Device(Ctx.get());
        Info.DecodedAsAppID = C.Akia ? ap_Akia : ap_None;
        Data.ImportData().ExplodeAllBlocks = C.ExplodeAll;
        // Each case runs between SaveState and RestoreState, so the library type made current for
        // one case is not the current figure of the next.
        Ctx->KvnState().SaveState();
        if (C.InLibType)
            Ctx->KvnState().SetCurrentFigure(
                safe::IKvnLibTypes(safe::IKvnDrawing(Drawing).Get_LibTypes())
                    .Add(QStringLiteral("OUTER"))
                    .Query<IKvnFigure>());
        const TAcadBlockReferenceDrw D(Doc->ModelSpace().Item(0));
        EXPECT_EQ(int(D.ImportMode(*Ctx, {}, {0, 0, 0}, {1, 1, 0})), int(C.Mode))
            << C.Name << ' ' << C.Sx << ' ' << C.Sy;
        Ctx->KvnState().RestoreState();
    }
}

TEST_F(DrawablesHost, ABlockWithASymbolFileBecomesThatFile)
{
    const QString Folder = Dir.Path() + QStringLiteral("/symbols");
    ASSERT_TRUE(QDir().mkpath(Folder));
    // The file's name is in lower case, the .INI's in mixed case and the block's in capitals. All
    // three have to be matched without regard to case, on file systems that tell them apart too.
    WriteSymbolFile(Folder + QStringLiteral("/motor.sym"), 5000, 5000);
    ASSERT_TRUE(QFileInfo::exists(Folder + QStringLiteral("/motor.sym")));
    Data.ImportData().SymbolConvPath = Folder;
    Dir.Write(QStringLiteral("symbols/Motor.ini"),
              "[Symbol]\nOffsetX=1000\nOffsetY=-500\n[Libtype]\nRefpointOffsetX=2500\n");
    Import(TDxfText()
               .WithBlocks(TDxfText::Block("MOTOR", TDxfText::Line("0", 0, 0, 10, 0)) +
                           TDxfText::Block("*U1", TDxfText::Line("0", 0, 0, 10, 0)))
               .WithEntities(InsertAt("MOTOR", 10, 10, 1, 2) + InsertAt("*U1", 20, 20, 1, 1)));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 2u) << "a block with a symbol file is a symbol even at scales (1, 2)";
    EXPECT_EQ(safe::IKvnLibType(S[0].Get_LibType()).Get_Name(),
              Folder + QStringLiteral("/motor.sym"));
    EXPECT_EQ(safe::IKvnLibType(S[1].Get_LibType()).Get_Name(), QStringLiteral("*U1"));
    // The insert stands at 10000, 10000. The symbol's offset adds 1000 and -500 and the reference
    // point 2500 in X: 10000 + 1000 + 2500 = 13500 and 10000 - 500 = 9500.
    EXPECT_EQ(Pos(S[0].Get_Position()), (TKvnPoint3DEx{13500, 9500, 0}))
        << "moved by its .INI: the symbol's offset and the reference point";
    const safe::IKvnLines Motor(
        safe::IKvnFigure(S[0].Get_LibType().Query<IKvnFigure>()).Get_Lines());
    ASSERT_EQ(Motor.Get_Count(), 1);
    // The contents of the type go back by the same 2500 that the symbol went forward. The line
    // therefore starts at 13500 - 2500 = 11000 on the page, so the reference point alone does not
    // move the graphics.
    EXPECT_EQ(Pos(safe::IKvnStatusPoint(
                      safe::IKvnPoints(safe::IKvnLine(Motor.Get_Item(0)).Get_Points()).Get_Item(0))
                      .Get_Position()),
              (TKvnPoint3DEx{-2500, 0, 0}))
        << "the reference point is the library type's origin";
    EXPECT_EQ(Pos(S[1].Get_Position()), (TKvnPoint3DEx{20000, 20000, 0}));
    ASSERT_NE(Ctx->LoadedBlocks().GetInfoFromBlockName(QStringLiteral("MOTOR")), nullptr);
    EXPECT_TRUE(Ctx->LoadedBlocks()
                    .GetInfoFromBlockName(QStringLiteral("MOTOR"))
                    ->LibTypeLoadedFromAcadLibrary);

    // Names from the drawing never reach outside the folder.
    QFile(Dir.Path() + QStringLiteral("/outside.sym")).open(QIODevice::WriteOnly);
    for (const char* Bad :
         {"../outside", "sub/motor", "sub\\motor", "C:motor", "CON", "com1.x", "mo*", ""})
        EXPECT_EQ(SymbolFolderFile(Folder, QLatin1String(Bad), QStringLiteral(".SYM")), QString())
            << Bad;
    EXPECT_EQ(SymbolFolderFile(Folder, QStringLiteral("MOTOR"), QStringLiteral(".SYM")),
              Folder + QStringLiteral("/motor.sym"));
}

TEST_F(DrawablesHost, LayoutBlocksAndLeftOutReferencesLoadTheirLibraryTypesOnlyWhenAsked)
{
    const auto TypeNames = [this] {
        QStringList R;
        const safe::IKvnLibTypes T(safe::IKvnDrawing(Drawing).Get_LibTypes());
        for (int I = 0; I < T.Get_Count(); ++I)
            R << safe::IKvnLibType(T.Get_Item(I)).Get_Name();
        return R;
    };
    const auto ImportFile = [this](const QString& AFile) {
        Doc = TDxfSourceDocument::Open(AFile);
        Ctx->SetDocument(Doc.get());
        TGsKvnDevice Device(Ctx.get());
        SetupActiveLayoutViews(Device, *Ctx, {-1e6, 1e6, 1e6, -1e6});
        Device.Update();
    };
    for (const bool On : {false, true}) {
        // A new drawing for each setting: library types from the first round would otherwise still
        // be found in the second.
        NewTarget();
        Data.ImportData().ImportPaperspaceBlocks = On;
        ImportFile(dxftest::ViewFixture("views_R2000.dxf"));
        const QStringList Names = TypeNames();
        EXPECT_EQ(Names.contains(QStringLiteral("*Paper_Space")), On)
            << Names.join(u' ').toStdString();
        EXPECT_EQ(Names.contains(QStringLiteral("*Paper_Space0")), On)
            << Names.join(u' ').toStdString();
        // The model space block is drawn as the page itself, so it is no library type under either
        // setting.
        EXPECT_FALSE(Names.contains(QStringLiteral("*Model_Space")));
    }

    // A left-out reference of a block with a symbol file: the file is loaded, nothing placed.
    const QString Folder = Dir.Path() + QStringLiteral("/symbols");
    ASSERT_TRUE(QDir().mkpath(Folder));
    WriteSymbolFile(Folder + QStringLiteral("/gone.sym"), 5000, 5000);
    // The mapping names the block as deleted, which is why its references are left out. It is
    // loaded before the loop, and NewTarget gives each context this mapping.
    UseMap("[SymbolTypes]\nDELETED=GONE\n");
    for (const bool On : {false, true}) {
        NewTarget();
        Data.ImportData().SymbolConvPath = Folder;
        Data.ImportData().ImportPaperspaceBlocks = false;
        Data.ImportData().ImportExludedBlockRefs = On;
        Import(TDxfText()
                   .WithBlocks(TDxfText::Block("GONE", TDxfText::Line("0", 0, 0, 10, 0)))
                   .WithEntities(InsertAt("GONE", 10, 10, 1, 1) + TDxfText::Line("0", 0, 0, 1, 1)));
        const QStringList Names = TypeNames();
        EXPECT_EQ(Names.contains(Folder + QStringLiteral("/gone.sym")), On)
            << Names.join(u' ').toStdString();
        // A passing library type takes what a left-out reference draws. It has to be gone after
        // the import, and the page has to be the current figure again, as the line that follows
        // the insert in the drawing shows.
        EXPECT_FALSE(Names.contains(QStringLiteral("excluded"))) << "the passing type is gone";
        EXPECT_TRUE(Symbols(Page).empty());
        EXPECT_EQ(Lines().size(), 1u) << "the page's own line, in the page";
    }
}

TEST(ExternalReference, ItsFileIsLookedForBesideTheDrawingUnlessItIsAbsolute)
{
    const QString D = QStringLiteral("/d/sub/x.dxf");
    // A drive letter or a leading slash makes a path absolute. A single leading backslash does
    // not: it is looked for beside the drawing like a bare name. Backslashes turn into slashes,
    // and .. is resolved, so ..\lib\a.dwg from /d/sub gives /d/lib/a.dwg.
    const std::pair<const char*, const char*> Cases[] = {
        {"C:\\lib\\a.dwg", "C:/lib/a.dwg"}, {"/lib/a.dwg", "/lib/a.dwg"},
        {".\\a.dwg", "/d/sub/a.dwg"},       {"\\a.dwg", "/d/sub/a.dwg"},
        {"lib\\a.dwg", "/d/sub/lib/a.dwg"}, {"..\\lib\\a.dwg", "/d/lib/a.dwg"},
        {"./a.dwg", "/d/sub/a.dwg"},
    };
    for (const auto& [Path, Want] : Cases)
        EXPECT_EQ(ExternalReferenceFile(QLatin1String(Path), D), QLatin1String(Want)) << Path;
}

TEST_F(DrawablesHost, AMissingExternalReferenceIsToldAndTheImportGoesOn)
{
    // Flag 4 in group 70 marks the block as an external reference and group 1 holds its path. The
    // block has a line of its own too, which is what gets drawn for it.
    const auto XRef = [](const QByteArray& AName, const QByteArray& APath) {
        return "0\nBLOCK\n8\n0\n2\n" + AName + "\n70\n4\n10\n0\n20\n0\n30\n0\n3\n" + AName +
               "\n1\n" + APath + "\n" + TDxfText::Line("0", 0, 0, 10, 5) + "0\nENDBLK\n8\n0\n";
    };
    // A file that merely exists. Its content is no drawing, and still nothing is told about it:
    // the import looks whether the file is there.
    Dir.Write(QStringLiteral("here.dwg"), "x");
    const TDxfText Text =
        TDxfText()
            .WithBlocks(XRef("HERE", ".\\here.dwg") + XRef("GONE", "gone.dwg"))
            .WithEntities(InsertAt("HERE", 0, 0, 1, 1) + InsertAt("GONE", 50, 0, 1, 1));
    Import(Text);
    ASSERT_NE(Doc->FindBlock(QStringLiteral("GONE")), nullptr);
    EXPECT_EQ(Doc->FindBlock(QStringLiteral("GONE"))->XRefPath(), QStringLiteral("gone.dwg"));
    const QString Log = Ctx->WarningLog.join(u'\n');
    EXPECT_TRUE(
        Log.contains(QStringLiteral("File not found ") + Dir.File(QStringLiteral("gone.dwg"))))
        << Log.toStdString();
    EXPECT_FALSE(Log.contains(QStringLiteral("here.dwg"))) << Log.toStdString();
    EXPECT_EQ(Symbols(Page).size(), 2u) << "both drawn all the same";

    // The path goes out again with the block.
    const QString Copy = Dir.File(QStringLiteral("copy.dxf"));
    // Saved and opened again, because the path has to survive in the written block and not just in
    // the document in memory.
    Doc->SaveAs(Copy, 37);
    const auto Again = TDxfSourceDocument::Open(Copy);
    ASSERT_NE(Again->FindBlock(QStringLiteral("GONE")), nullptr);
    EXPECT_EQ(Again->FindBlock(QStringLiteral("GONE"))->XRefPath(), QStringLiteral("gone.dwg"));
}

TEST_F(DrawablesHost, SymbolFileBlocksListedForExplosionAreTakenApartAfterTheImport)
{
    const QString Folder = Dir.Path() + QStringLiteral("/symbols");
    ASSERT_TRUE(QDir().mkpath(Folder));
    WriteSymbolFile(Folder + QStringLiteral("/motor.sym"), 5000, 5000);
    WriteSymbolFile(Folder + QStringLiteral("/pump.sym"), 0, 5000);
    // The mapping lists MOTOR for explosion. As the block also has a symbol file, it is first
    // placed as a symbol, and ExplodeBlocks takes it apart afterwards. PUMP is not listed and
    // stays.
    UseMap("[SymbolTypes]\nEXPLODE=MOTOR\n");
    Data.ImportData().SymbolConvPath = Folder;
    const auto B = [](const QByteArray& AName) {
        return TDxfText::Block(AName, TDxfText::Line("0", 0, 0, 1, 1));
    };
    Import(TDxfText()
               .WithBlocks(B("MOTOR") + B("PUMP"))
               .WithEntities(InsertAt("MOTOR", 10, 10, 1, 1) + InsertAt("MOTOR", 50, 10, 1, 1) +
                             InsertAt("PUMP", 90, 10, 1, 1)));
    ASSERT_EQ(Symbols(Page).size(), 3u) << "a symbol file's block is placed as a symbol first";
    // Counted before the step, so that the two added lines can be told from lines that were on the
    // page already.
    const size_t Before = Lines().size();
    ExplodeBlocks(*Ctx);
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 1u);
    EXPECT_EQ(safe::IKvnLibType(S[0].Get_LibType()).Get_Name(),
              Folder + QStringLiteral("/pump.sym"));
    const auto After = Lines();
    EXPECT_EQ(After.size(), Before + 2);
    // The lines are those of motor.sym, 5000 by 5000, moved to the two insertion points, and not
    // the block's own line of 1 by 1. They are searched for in the list, so their order does not
    // matter.
    for (const TPts& Want :
         {TPts{{10000, 10000, 0}, {15000, 15000, 0}}, TPts{{50000, 10000, 0}, {55000, 15000, 0}}})
        EXPECT_NE(std::find(After.begin(), After.end(), Want), After.end())
            << "the listed file's line in place on the page";
}

TEST_F(DrawablesHost, AttributesOfAnInsertNameItsSymbolOrLandOnThePage)
{
    // NAME is mapped to the symbol's name. REMARK is mapped to nothing and lands on the page, with
    // its tag in brackets because the last switch asks for it: spare becomes spare(REMARK).
    Dir.Write(QStringLiteral("ACAD.MAP"),
              "[TextTypes]\nSYMBOLNAME=NAME\nAddTagStringToValuesOfUnmappedAttributes=1\n");
    Data.LoadFromFile(Dir.File(QStringLiteral("ACAD.MAP")));
    const auto Attrib = [](const QByteArray& ATag, const QByteArray& AValue, double X) {
        return Ent("ATTRIB",
                   Pt(10, X, 0) + G(40, 2.5) + "1\n" + AValue + "\n2\n" + ATag + "\n70\n0\n");
    };
    Import(TDxfText()
               .WithBlocks(TDxfText::Block("K", TDxfText::Line("0", 0, 0, 10, 5)))
               .WithEntities(Ent("INSERT", "66\n1\n2\nK\n" + Pt(10, 100, 50)) +
                             Attrib("NAME", "K1", 101) + Attrib("REMARK", "spare", 120) +
                             Ent("SEQEND", {})));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 1u);
    EXPECT_EQ(S[0].Get_Name(), QStringLiteral("K1"));
    const auto T = Texts();
    ASSERT_EQ(T.size(), 1u) << "only the unmapped value is a free text";
    EXPECT_EQ(T[0].Get_Text(), QStringLiteral("spare(REMARK)"));
    // An attribute carries its position in the drawing and not in the block, so the text stands at
    // 120 and not at 100 + 120.
    EXPECT_EQ(Pos(T[0].Get_Position()).X, 120000);
}

TEST_F(DrawablesHost, TheMappingTypesDeletesAndExplodesBlocks)
{
    Dir.Write(QStringLiteral("ACAD.MAP"), "[SymbolTypes]\nRELAY=K\nDELETED=GONE\nEXPLODE=FRAME\n");
    Data.LoadFromFile(Dir.File(QStringLiteral("ACAD.MAP")));
    const auto B = [](const QByteArray& AName) {
        return TDxfText::Block(AName, TDxfText::Line("0", 0, 0, 10, 5));
    };
    // K has scales (1, 2), which would normally be taken apart, but its type in the mapping keeps
    // it a symbol. FRAME is exploded: its line from (0, 0) to (10, 5) moves with the insertion
    // point to (30, 30) to (40, 35).
    Import(TDxfText()
               .WithBlocks(B("K") + B("GONE") + B("FRAME"))
               .WithEntities(InsertAt("K", 10, 10, 1, 2) + InsertAt("GONE", 20, 20, 1, 1) +
                             InsertAt("FRAME", 30, 30, 1, 1)));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 1u) << "a typed block is a symbol even when scaled unevenly";
    EXPECT_EQ(safe::IKvnLibType(S[0].Get_LibType()).Get_SymbolType1(), int(st_Relay));
    EXPECT_EQ(Lines(), (std::vector<TPts>{{{30000, 30000, 0}, {40000, 35000, 0}}}))
        << "the listed block exploded onto the page, the deleted one left out";
}

TEST_F(DrawablesHost, ABlocksTypeIsTitledByItsHandleAndAnIgnoredOneHasNoMeaning)
{
    UseMap("[SymbolTypes]\nRELAY=K\nIGNORED=NOTE\n");
    const auto B = [](const QByteArray& AName) {
        return TDxfText::Block(AName, TDxfText::Line("0", 0, 0, 10, 5));
    };
    Import(TDxfText()
               .WithBlocks(B("K") + B("NOTE"))
               .WithEntities(InsertAt("K", 10, 10, 1, 1) + InsertAt("NOTE", 40, 10, 1, 1)));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 2u);
    for (const auto& Sym : S) {
        const safe::IKvnLibType L(Sym.Get_LibType());
        const String Name = L.Get_Name();
        SCOPED_TRACE(Name.toStdString());
        // The library type keeps the block's name, so the name leads back to the block whose
        // handle is expected in the title.
        const TDxfSourceBlock* Block = Doc->FindBlock(Name);
        ASSERT_NE(Block, nullptr);
        ASSERT_FALSE(Block->Handle().isEmpty());
        EXPECT_EQ(safe::IKvnFigure(Sym.Get_LibType().Query<IKvnFigure>()).Get_Title(),
                  QStringLiteral("Block ") + Block->Handle());
        const bool Ignored = Name == QLatin1String("NOTE");
        EXPECT_EQ(L.Get_SymbolType1(), Ignored ? int(st_NoneElectric) : int(st_Relay));
        EXPECT_EQ(L.Get_IsElectrical(), !Ignored);
        EXPECT_EQ(L.Get_IsMechanical(), !Ignored);
    }
}

TEST_F(DrawablesHost, ASignalSymbolsSignalTextsTakeTheSignalStyleUnderItsName)
{
    UseMap("[SymbolTypes]\nSIGNAL=SIG\n");
    // As a signal symbol's file loads: already a signal type, its signal text with it (the host
    // keeps only the name text of a type made a signal later).
    const auto Type =
        safe::IKvnLibTypes(safe::IKvnDrawing(Drawing).Get_LibTypes()).Add(QStringLiteral("SIG"));
    // The type has to be set before the texts are made, so the signal text is added to a type that
    // already is a signal.
    safe::IKvnLibType(Type).Set_SymbolType1(int(st_Signal));
    const safe::IKvnSymbolTexts Texts(safe::IKvnFigure(Type.Query<IKvnFigure>()).Get_SymbolTexts());
    const KvnPtr<IKvnNameText> Name = Texts.Get_NameText();
    ASSERT_TRUE(Name);
    safe::IKvnText(Name.Query<IKvnText>()).Set_Position({7000, 3000, 0});
    QVariant Result;
    bool Handled = false;
    // The signal text is made by a command of the host, given by name. Handled tells whether the
    // host knows it, and without it the text fetched below by its type 11 would not be there.
    safe::IKvnBase(Texts.Ptr().Query<IKvnBase>())
        .ExecuteByName(QStringLiteral("AddSignalRefText"), QStringLiteral("S1"), Result, Handled);
    ASSERT_TRUE(Handled);
    const safe::IKvnText Signal(Texts.ItemByType(11));
    Signal.Set_Position({100, 200, 5});
    const safe::IKvnText Free(Texts.Add({100, 200, 5}, QStringLiteral("free")));
    // Kept for comparison: the style is meant for the signal text, and a free text at the very
    // same place must not take it.
    const int FreeColor = Free.Get_Color();

    TOdPoint2D Offset;
    SetupNewLibType(Type, QStringLiteral("SIG"), *Ctx, Offset);
    EXPECT_EQ(safe::IKvnLibType(Type).Get_SymbolType1(), int(st_Signal));
    const safe::IKvnTextFont Font(Signal.Get_Font());
    EXPECT_EQ(Font.Get_Height(), 18);
    EXPECT_EQ(Font.Get_Width(), 12);
    EXPECT_EQ(Signal.Get_Color(), 4);
    EXPECT_EQ(Signal.Get_Alignment(), 6);
    // X comes from the name text at 7000, Y is -500 and Z is the signal text's own 5. The 100 and
    // 200 it had before are gone.
    EXPECT_EQ(Pos(Signal.Get_Position()), (TKvnPoint3DEx{7000, -500, 5}))
        << "under the name text's X, its own Z kept";
    EXPECT_EQ(Pos(Free.Get_Position()), (TKvnPoint3DEx{100, 200, 5})) << "a free text stays";
    EXPECT_EQ(Free.Get_Color(), FreeColor);
}

TEST_F(DrawablesHost, AnInsertInsideABlockIsDrawnIntoItsLibraryType)
{
    const QByteArray Inner = TDxfText::Block("INNER", TDxfText::Line("0", 0, 0, 1, 1));
    const QByteArray Outer =
        TDxfText::Block("OUTER", TDxfText::Line("0", 0, 0, 10, 5) + InsertAt("INNER", 2, 3, 1, 2));
    Import(TDxfText().WithBlocks(Inner + Outer).WithEntities(InsertAt("OUTER", 50, 50, 1, 1)));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 1u) << "the inner insert is no symbol of its own";
    const safe::IKvnLines L(safe::IKvnFigure(S[0].Get_LibType().Query<IKvnFigure>()).Get_Lines());
    ASSERT_EQ(L.Get_Count(), 2);
    const safe::IKvnPoints P(safe::IKvnLine(L.Get_Item(1)).Get_Points());
    // The inner line ends at (1, 1). With the scales (1, 2) this is (1, 2), and from the insertion
    // point (2, 3) it becomes (3, 5), in the outer block's own coordinates and not at the outer
    // insertion point of 50.
    EXPECT_EQ(Pos(safe::IKvnStatusPoint(P.Get_Item(1)).Get_Position()),
              (TKvnPoint3DEx{3000, 5000, 0}))
        << "the inner line placed at (2, 3) with scales (1, 2)";
}

TEST_F(DrawablesHost, APageHeaderBlockFillsThePagesHeader)
{
    const safe::IKvnLibTypes Types(safe::IKvnDrawing(Drawing).Get_LibTypes());
    const auto Held = Types.Add(QStringLiteral("FRAME"));
    safe::IKvnLibType(Held).Set_SymbolType1(int(st_Head));
    // Reads the collection anew each time, so the check at the end sees the type as it is after
    // the import.
    const auto FrameLines = [&Held] {
        return safe::IKvnLines(safe::IKvnFigure(Held.Query<IKvnFigure>()).Get_Lines());
    };
    const safe::IKvnLine Border(FrameLines().Add());
    Border.AddPoint(1000, 2000, 0);
    Border.AddPoint(3000, 2000, 0);
    safe::IKvnPage(Page).SetPageHeaderLibType(Held);
    const KvnPtr<IKvnSymbol> Header = safe::IKvnPage(Page).Get_PageHeader();
    if (!Header)
        GTEST_SKIP() << "the host gives this page no header symbol";
    // A position the import has to replace. Left at the origin, a header that was never moved
    // would be harder to tell.
    safe::IKvnSymbol(Header).Set_Position({500, 700, 0});
    const size_t Before = Symbols(Page).size();
    Dir.Write(QStringLiteral("ACAD.MAP"), "[SymbolTypes]\nHEAD=TB\n");
    Data.LoadFromFile(Dir.File(QStringLiteral("ACAD.MAP")));
    Ctx->Mapping()->AdjustedMapping().PageHeaderScale = 2;
    Import(TDxfText()
               .WithBlocks(TDxfText::Block("TB", TDxfText::Line("0", 0, 0, 10, 5)))
               .WithEntities(InsertAt("TB", 10, 20, 1, 1)));
    EXPECT_EQ(Symbols(Page).size(), Before) << "no symbol added";
    const safe::IKvnSymbol H(safe::IKvnPage(Page).Get_PageHeader());
    EXPECT_EQ(safe::IKvnLibType(H.Get_LibType()).Get_Name(), QStringLiteral("FRAME+TB"))
        << "the block's library type, merged with the header the page had, is the page's header";
    // The start points are sorted by X and then Y, because the order of the lines in the merged
    // type is not part of the test.
    const auto Starts = [](const safe::IKvnLines& ALines) {
        std::vector<TKvnPoint3DEx> R;
        for (int I = 0; I < ALines.Get_Count(); ++I)
            R.push_back(Pos(
                safe::IKvnStatusPoint(
                    safe::IKvnPoints(safe::IKvnLine(ALines.Get_Item(I)).Get_Points()).Get_Item(0))
                    .Get_Position()));
        std::sort(R.begin(), R.end(), [](const TKvnPoint3DEx& A, const TKvnPoint3DEx& B) {
            return std::tie(A.X, A.Y) < std::tie(B.X, B.Y);
        });
        return R;
    };
    EXPECT_EQ(
        Starts(safe::IKvnLines(safe::IKvnFigure(H.Get_LibType().Query<IKvnFigure>()).Get_Lines())),
        (std::vector<TKvnPoint3DEx>{{0, 0, 0}, {1000, 2000, 0}}))
        << "the block's line and the old header's, at the old type's own coordinates";
    // The merge has to go into a new library type. Adding the block's line to FRAME itself would
    // change the header of any other page that uses it.
    EXPECT_EQ(Starts(FrameLines()), (std::vector<TKvnPoint3DEx>{{1000, 2000, 0}}))
        << "the old header's type is left as it was";
    EXPECT_EQ(safe::IKvnLibType(Held).Get_SymbolType1(), int(st_Head));
    // The insertion point (10, 20) times the header scale of 2 gives 20000 and 40000.
    EXPECT_EQ(Pos(H.Get_Position()), (TKvnPoint3DEx{20000, 40000, 0}))
        << "the insertion point at the page-header scale";
}

TEST_F(DrawablesHost, ABranchSymbolBecomesTheSystemsBranchFigure)
{
    const String SavedSystem = KvnDefs().SystemDirectory();
    const QString System = Dir.Path() + QStringLiteral("/system");
    ASSERT_TRUE(QDir().mkpath(System));
    // The system directory holds for the whole process. It is kept above and set back right after
    // the last import, ahead of the assertions, since a failed one would leave the test at once.
    KvnDefs().SetSystemDirectory(System);
    Dir.Write(QStringLiteral("ACAD.MAP"), "[SymbolTypes]\nBRANCHFIG=BR\n");
    Data.LoadFromFile(Dir.File(QStringLiteral("ACAD.MAP")));
    const auto Drawn =
        TDxfText().WithBlocks(TDxfText::Block("BR", TDxfText::Line("0", 0, 0, 4, 4)));

    // Without the figure the insert is told and left out.
    Import(Drawn.WithEntities(InsertAt("BR", 10, 10, 1, 1)));
    EXPECT_TRUE(Ctx->WarningLog.join(u'\n').contains(QStringLiteral("BRANCHFIG.SYM not found")))
        << Ctx->WarningLog.join(u'\n').toStdString();
    EXPECT_TRUE(Symbols(Page).empty());

    WriteSymbolFile(System + QStringLiteral("/BRANCHFIG.SYM"), 2500, 0);
    Import(Drawn.WithEntities(InsertAt("BR", 10, 10, 1, 1) + InsertAt("BR", 20, 10, 1, 1)));
    KvnDefs().SetSystemDirectory(SavedSystem);
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 2u);
    for (const auto& Sym : S)
        EXPECT_TRUE(safe::IKvnLibType(Sym.Get_LibType())
                        .Get_Name()
                        .endsWith(QStringLiteral("BRANCHFIG.SYM"), Qt::CaseInsensitive))
            << safe::IKvnLibType(Sym.Get_LibType()).Get_Name().toStdString();
    // Placing a branch figure also switches the drawing to mounting mode.
    EXPECT_TRUE(safe::IKvnDrawingPreferences(safe::IKvnDrawing(Drawing).Get_Preferences())
                    .Get_MountingMode());
}

} // namespace

QByteArray AttDef(const QByteArray& ATag, const QByteArray& AValue, double X, double Y)
{
    // Group 1 holds the default value, group 3 the prompt and group 2 the tag. The position is in
    // the block's coordinates, unlike that of an ATTRIB, which is in those of the drawing.
    return Ent("ATTDEF", Pt(10, X, Y) + G(40, 2.5) + "1\n" + AValue + "\n3\nprompt\n2\n" + ATag +
                             "\n70\n0\n");
}
QByteArray Attrib(const QByteArray& ATag, const QByteArray& AValue, double X, double Y,
                  double AHeight = 2.5)
{
    // Group 2 is the tag that the mapping looks at and group 1 the value of this one insert. The
    // height can be given, as a field's size may differ from insert to insert.
    return Ent("ATTRIB",
               Pt(10, X, Y) + G(40, AHeight) + "1\n" + AValue + "\n2\n" + ATag + "\n70\n0\n");
}
// An insert followed by its attributes.
QByteArray InsertWith(const QByteArray& ABlock, double X, double Y, double AScale,
                      const QByteArray& AAttribs)
{
    // Group 66 announces that attributes follow, and SEQEND ends them. Without it the next entity
    // would be read as belonging to the insert. The scale is the same on all three axes, so the
    // insert stays a symbol.
    return Ent("INSERT", "66\n1\n2\n" + ABlock + "\n" + Pt(10, X, Y) + G(41, AScale) +
                             G(42, AScale) + G(43, AScale)) +
           AAttribs + Ent("SEQEND", {});
}
// The index counts from 0 in the order of the collection. For a placed symbol that is the order of
// its library type's pins.
safe::IKvnConnection Pin(const KvnPtr<IKvnConnections>& AConnections, int AIndex)
{
    return safe::IKvnConnection(safe::IKvnConnections(AConnections).Get_Item(AIndex));
}
// The name is a text of its own at the pin, with its own position, so it can be changed or moved
// without the pin.
String PinName(const KvnPtr<IKvnConnections>& AConnections, int AIndex)
{
    return safe::IKvnText(
               safe::IKvnConnectionTexts(Pin(AConnections, AIndex).Get_Texts()).Get_PinNameText())
        .Get_Text();
}
// In a library type this is in the type's coordinates, for the pins of a placed symbol in those of
// the page.
TKvnPoint3DEx PinAt(const KvnPtr<IKvnConnections>& AConnections, int AIndex)
{
    return Pos(safe::IKvnStatusPoint(
                   safe::IKvnConnections(AConnections).Get_Item(AIndex).Query<IKvnStatusPoint>())
                   .Get_Position());
}

TEST_F(DrawablesHost, AttributeDefinitionsGiveTheLibraryTypeItsPinsTextsAndDataFields)
{
    TTesting::DisableConnectionPosCalc(); // the pins where the definitions put them
    UseMap("[TextTypes]\nPINNAME=P1;P2\nPINLABEL=LBL;LBL0\n"
           "SYMBOLTYPE=TYPE\nSYMBOLDATAFIELD=DF\n");
    const QByteArray K =
        TDxfText::Block("K", TDxfText::Line("0", 0, 0, 10, 5) + AttDef("LBL0", "early", 0, 8) +
                                 AttDef("P1", "X1*", 0, 0) + AttDef("LBL", "coil", 1, 1) +
                                 AttDef("P2", "X2", 10, 0) + AttDef("TYPE", "", 0, 5) +
                                 AttDef("DF", "", 3, 3) + AttDef("REMARK", "spare", 4, 4));
    Import(TDxfText().WithBlocks(K).WithEntities(InsertAt("K", 100, 50, 1, 1)));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 1u);
    const safe::IKvnFigure Type(S[0].Get_LibType().Query<IKvnFigure>());
    const KvnPtr<IKvnConnections> Pins = Type.Get_Connections();
    ASSERT_EQ(safe::IKvnConnections(Pins).Get_Count(), 2);
    // The asterisk in the definition's value X1* is a wildcard and may not stay in a pin's name.
    EXPECT_EQ(PinName(Pins, 0), QStringLiteral("X1_")) << "wildcards become _";
    EXPECT_EQ(PinName(Pins, 1), QStringLiteral("X2"));
    EXPECT_EQ(PinAt(Pins, 1), (TKvnPoint3DEx{10000, 0, 0}));
    EXPECT_EQ(safe::IKvnText(safe::IKvnConnectionTexts(Pin(Pins, 0).Get_Texts()).Get_PinLabelText())
                  .Get_Text(),
              QStringLiteral("coil"))
        << "the label after the pin attaches to it";
    EXPECT_EQ(
        safe::IKvnText(safe::IKvnSymbolTexts(Type.Get_SymbolTexts()).ItemByType(4)).Get_Text(),
        QStringLiteral("TYPE"))
        << "an empty type shows its tag";
    const safe::IKvnDatafields Fields(Type.Get_Datafields());
    ASSERT_EQ(Fields.Get_Count(), 1);
    EXPECT_EQ(safe::IKvnDatafield(Fields.Get_Item(0)).Get_FieldName(), QStringLiteral("DF"));
    EXPECT_EQ(safe::IKvnTexts(Type.Get_Texts()).Get_Count(), 0)
        << "neither the early label nor the unmapped tag leaves a text";
    // Five of the seven definitions are recorded: P1, P2, LBL, TYPE and DF. The early label and
    // REMARK leave neither a text nor a record.
    EXPECT_EQ(Ctx->LoadedBlocks()
                  .GetAttribsFromLibtypeName(safe::IKvnLibType(S[0].Get_LibType()).Get_Name())
                  ->Count(),
              5)
        << "both pins, the label, the type and the data field recorded";
}

// Under the switch a tag the mapping does not list is a data field of the library type, and
// each insert's value lands in its symbol's field, in the symbol's coordinates; an attribute
// its block does not define still goes onto the page.
TEST_F(DrawablesHost, UnlistedAttributesBecomeTheSymbolsDataFieldsUnderTheSwitch)
{
    UseMap("[TextTypes]\nSYMBOLNAME=NAME\nUnmappedAttributesAsDataFields=1\n");
    // NAME is listed in the mapping and becomes the symbol's name. REMARK is not listed and
    // becomes a data field, with "none" as the value for inserts that do not give one.
    const QByteArray K =
        TDxfText::Block("K", TDxfText::Line("0", 0, 0, 10, 5) + AttDef("NAME", "", 12, 3) +
                                 AttDef("REMARK", "none", 0, -4));
    Import(TDxfText().WithBlocks(K).WithEntities(
        InsertWith("K", 100, 0, 1,
                   Attrib("NAME", "-K1", 112, 3) + Attrib("REMARK", "spare", 100, -4)) +
        InsertWith("K", 200, 0, 1, Attrib("NAME", "-K2", 212, 3) + Attrib("LOOSE", "x", 200, 9))));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 2u);
    const safe::IKvnDatafields Type(
        safe::IKvnFigure(S[0].Get_LibType().Query<IKvnFigure>()).Get_Datafields());
    ASSERT_EQ(Type.Get_Count(), 1);
    EXPECT_EQ(safe::IKvnDatafield(Type.Get_Item(0)).Get_FieldName(), QStringLiteral("REMARK"));
    // Gives the text of the one expected field, or else the number of fields, so that a failed
    // comparison shows what was found.
    const auto Field = [](const safe::IKvnSymbol& ASymbol) {
        const safe::IKvnDatafields F(ASymbol.Get_Datafields());
        return F.Get_Count() == 1 ? safe::IKvnText(F.Get_Item(0).Query<IKvnText>()).Get_Text()
                                  : QStringLiteral("%1 fields").arg(F.Get_Count());
    };
    EXPECT_EQ(S[0].Get_Name(), QStringLiteral("-K1"));
    EXPECT_EQ(Field(S[0]), QStringLiteral("spare"));
    // The attribute stands at (100, -4) in the drawing and the insert at (100, 0), so in the
    // symbol's coordinates the field is at (0, -4).
    EXPECT_EQ(Pos(safe::IKvnText(
                      safe::IKvnDatafields(S[0].Get_Datafields()).Get_Item(0).Query<IKvnText>())
                      .Get_Position()),
              (TKvnPoint3DEx{0, -4000, 0}));
    EXPECT_EQ(S[1].Get_Name(), QStringLiteral("-K2"));
    EXPECT_EQ(Field(S[1]), QStringLiteral("none")) << "no attribute: the definition's value";
    const auto T = Texts();
    ASSERT_EQ(T.size(), 1u);
    // LOOSE has no definition in the block, hence no field in the library type that could take its
    // value. It stays visible as a text on the page.
    EXPECT_EQ(T[0].Get_Text(), QStringLiteral("x"));
}

TEST_F(DrawablesHost, TheFiftyFirstPinIsLeftOutWithAWarning)
{
    QByteArray Tags, Defs;
    // Makes 51 definitions, T0 to T50, one unit apart so that no two pins share a place. The same
    // loop builds the list for the mapping.
    for (int I = 0; I <= 50; ++I) {
        const QByteArray T = "T" + QByteArray::number(I);
        Tags += (I ? ";" : "") + T;
        Defs += AttDef(T, QByteArray::number(I), I, 0);
    }
    UseMap("[TextTypes]\nPINNAME=" + Tags + "\n");
    Import(TDxfText()
               .WithBlocks(TDxfText::Block("MANY", TDxfText::Line("0", 0, 0, 60, 5) + Defs))
               .WithEntities(InsertAt("MANY", 0, 0, 1, 1)));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 1u);
    const KvnPtr<IKvnConnections> Pins =
        safe::IKvnFigure(S[0].Get_LibType().Query<IKvnFigure>()).Get_Connections();
    EXPECT_EQ(safe::IKvnConnections(Pins).Get_Count(), 50);
    const String Log = Ctx->WarningLog.join(u'\n');
    // The warning has to name both the block and the tag, as otherwise the missing pin could not
    // be found in the drawing.
    EXPECT_TRUE(Log.contains(QStringLiteral("MANY")) && Log.contains(QStringLiteral("T50")))
        << Log.toStdString();
}

TEST_F(DrawablesHost, AttributeReferencesFillTheSymbolsPinsAndDataFields)
{
    TTesting::DisableConnectionPosCalc(); // the pins where the definitions put them
    UseMap("[TextTypes]\nPINNAME=P1;P2;P9\nSYMBOLDATAFIELD=DF\n"
           "AddTagStringToValuesOfUnmappedAttributes=1\n");
    const QByteArray K =
        TDxfText::Block("K", TDxfText::Line("0", 0, 0, 10, 5) + AttDef("P1", "1", 0, 0) +
                                 AttDef("P2", "2", 10, 0) + AttDef("DF", "", 0, 0));
    // P2 is written next to pin 1 but was recorded for pin 2; P9 has no recorded pin: the
    // nearest pin within the limit, or none.
    Import(TDxfText().WithBlocks(K).WithEntities(
        InsertWith("K", 100, 0, 2, Attrib("P2", "A2", 100.5, 0) + Attrib("DF", "v", 110, 0, 5)) +
        InsertWith("K", 200, 0, 1, Attrib("P9", "near", 205, 5)) +
        InsertWith("K", 300, 0, 1, Attrib("P9", "far", 294, 5))));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 3u);
    const KvnPtr<IKvnConnections> First = S[0].Get_Connections();
    EXPECT_EQ(PinName(First, 1), QStringLiteral("A2")) << "the recorded pin wins";
    EXPECT_EQ(PinName(First, 0), QStringLiteral("1"));
    const safe::IKvnDatafields Fields(S[0].Get_Datafields());
    ASSERT_EQ(Fields.Get_Count(), 1);
    const safe::IKvnText Field(Fields.Get_Item(0).Query<IKvnText>());
    EXPECT_EQ(Field.Get_Text(), QStringLiteral("v"));
    // The field was drawn at X 110, which is 10 from the insertion point. Divided by the scale of
    // 2 this is 5 in the symbol's coordinates.
    EXPECT_EQ(Pos(Field.Get_Position()), (TKvnPoint3DEx{5000, 0, 0}))
        << "in the symbol's coordinates at scale 2";
    // The pins lie at 200 and 210 and the attribute at (205, 5), so both are equally near and the
    // first is taken.
    EXPECT_EQ(PinName(S[1].Get_Connections(), 0), QStringLiteral("near"))
        << "5 mm and 5 mm from both pins: below twice the limit, the first pin";
    EXPECT_EQ(PinName(S[2].Get_Connections(), 0), QStringLiteral("1"));
    const auto T = Texts();
    ASSERT_EQ(T.size(), 1u);
    EXPECT_EQ(T[0].Get_Text(), QStringLiteral("far(P9)")) << "6 mm and 5 mm: no pin";
}

TEST_F(DrawablesHost, AnUnevenlyScaledInsertBecomesALibraryTypeOfItsOwn)
{
    UseMap("[TextTypes]\nSYMBOLNAME=NAME\n");
    const QByteArray K = TDxfText::Block("K", TDxfText::Line("0", 0, 0, 10, 5));
    // The second and third inserts are scaled (1, 2) and (1, 3) and are taken apart. The plain
    // first one and the line at the end show that neither the symbols before nor the entities
    // after are touched by it.
    Import(TDxfText().WithBlocks(K).WithEntities(
        InsertWith("K", 100, 50, 1, Attrib("NAME", "K1", 100, 50)) + InsertAt("K", 10, 10, 1, 2) +
        InsertAt("K", 20, 20, 1, 3) + TDxfText::Line("0", 1, 1, 2, 2)));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 3u);
    EXPECT_EQ(S[0].Get_Name(), QStringLiteral("K1"));
    const int Plain = safe::IKvnLibType(S[0].Get_LibType()).Get_Handle();
    for (int I : {1, 2}) {
        const safe::IKvnLibType L(S[std::size_t(I)].Get_LibType());
        EXPECT_NE(L.Get_Handle(), Plain) << I;
        EXPECT_EQ(L.Get_SymbolType1(), 14) << I;
        EXPECT_FALSE(L.Get_IsElectrical() || L.Get_IsMechanical()) << I;
    }
    EXPECT_NE(safe::IKvnLibType(S[1].Get_LibType()).Get_Name(),
              safe::IKvnLibType(S[2].Get_LibType()).Get_Name())
        << "one library type per reference";
    const safe::IKvnLines Second(
        safe::IKvnFigure(S[2].Get_LibType().Query<IKvnFigure>()).Get_Lines());
    ASSERT_EQ(Second.Get_Count(), 1);
    const safe::IKvnPoints P(safe::IKvnLine(Second.Get_Item(0)).Get_Points());
    // Unlike in a normal block, the parts have page coordinates: the line's end (10, 5) at scales
    // (1, 3) is (10, 15), and from (20, 20) it becomes (30, 35).
    EXPECT_EQ(Pos(safe::IKvnStatusPoint(P.Get_Item(1)).Get_Position()),
              (TKvnPoint3DEx{30000, 35000, 0}))
        << "the parts placed as the reference shows them";
    EXPECT_EQ(Lines(), (std::vector<TPts>{{{1000, 1000, 0}, {2000, 2000, 0}}}))
        << "the entity after the explosions lands on the page again";
}

TEST_F(DrawablesHost, MirroredInsertsPlaceTheirPinsAndLargeTextsLimitTheScale)
{
    TTesting::DisableConnectionPosCalc(); // the pins where the definitions put them
    UseMap("[TextTypes]\nPINNAME=P1\n");
    const QByteArray K =
        TDxfText::Block("K", TDxfText::Line("0", 0, 0, 1, 5) + AttDef("P1", "1", 1, 0));
    // The pin is at (1, 0) in the block. Mirrored in X it lies at 100 - 1 = 99. In the second
    // insert the scales (2, -2) mirror in Y, so X grows to 200 + 2 = 202.
    Import(TDxfText().WithBlocks(K).WithEntities(InsertAt("K", 100, 50, -1, 1) +
                                                 InsertAt("K", 200, 50, 2, -2)));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 2u);
    EXPECT_TRUE(S[0].Get_VMirrored());
    EXPECT_EQ(PinAt(S[0].Get_Connections(), 0), (TKvnPoint3DEx{99000, 50000, 0}));
    EXPECT_TRUE(S[1].Get_HMirrored());
    EXPECT_EQ(PinAt(S[1].Get_Connections(), 0), (TKvnPoint3DEx{202000, 50000, 0}))
        << "at scale 2 the pin goes with the graphics";

    const KvnPtr<IKvnNameText> Name = safe::IKvnSymbolTexts(S[0].Get_SymbolTexts()).Get_NameText();
    ASSERT_TRUE(Name);
    // A text height of 40000 is set by hand to reach the limit. At scale 2 it would be 80000, more
    // than the 65535 that the height may come to.
    safe::IKvnTextFont(safe::IKvnText(Name.Query<IKvnText>()).Get_Font()).Set_Height(40000);
    double Scale = 2;
    TKvnGiViewportGeometry::LimitSymbolScale(S[0].Ptr(), Scale);
    // The scale is cut so that the tallest text just fits, 65535 / 40000 = 1.638. At scale 1 the
    // height stays below the limit and the scale is not touched.
    EXPECT_DOUBLE_EQ(Scale, 65535.0 / 40000);
    Scale = 1;
    TKvnGiViewportGeometry::LimitSymbolScale(S[0].Ptr(), Scale);
    EXPECT_DOUBLE_EQ(Scale, 1);
}

TEST_F(DrawablesHost, APlcAddressOfABlockBecomesThePinLabelOfItsSymbols)
{
    // A mapping without any list of tags. The address is recognised by how the text looks and
    // needs no entry.
    UseMap("[System]\n");
    const QByteArray K =
        TDxfText::Block("PLC", TDxfText::Line("0", 0, 0, 10, 5) +
                                   Ent("TEXT", Pt(10, 2, 2) + G(40, 2.5) + "1\nDI 1.2\n"));
    Import(TDxfText().WithBlocks(K).WithEntities(InsertAt("PLC", 100, 50, 1, 1)));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 1u);
    const KvnPtr<IKvnConnections> Pins = S[0].Get_Connections();
    ASSERT_EQ(safe::IKvnConnections(Pins).Get_Count(), 1);
    EXPECT_EQ(safe::IKvnText(safe::IKvnConnectionTexts(Pin(Pins, 0).Get_Texts()).Get_PinLabelText())
                  .Get_Text(),
              QStringLiteral("DI 1.2"));
    EXPECT_EQ(PinName(Pins, 0), QString()) << "the pin made for the label has no name";
}

// The place of a pin's name, not of the pin. The tests use it to see whether the text went along
// when the pin was moved. X comes back as a string of digits.
String PinNameTextX(const KvnPtr<IKvnConnections>& AConnections, int AIndex)
{
    return String::number(
        Pos(safe::IKvnText(
                safe::IKvnConnectionTexts(Pin(AConnections, AIndex).Get_Texts()).Get_PinNameText())
                .Get_Position())
            .X);
}

TEST_F(DrawablesHost, LibraryTypeContentsMoveToTheOriginAndCoincidentPinsApart)
{
    TTesting::DisableConnectionPosCalc(); // the pins where the definitions put them
    UseMap("[TextTypes]\nPINNAME=P1;P2;P3\n");
    const QByteArray Far = TDxfText::Block("FAR", TDxfText::Line("0", 12, 3, 20, 9));
    const QByteArray Across = TDxfText::Block("ACROSS", TDxfText::Line("0", -2, 3, 20, 9));
    // Three pins on one point, which would be hard to tell apart or connect in the symbol.
    const QByteArray Stacked =
        TDxfText::Block("PINS", TDxfText::Line("0", 0, 0, 10, 5) + AttDef("P1", "1", 5, 0) +
                                    AttDef("P2", "2", 5, 0) + AttDef("P3", "3", 5, 0));
    Import(TDxfText()
               .WithBlocks(Far + Across + Stacked)
               .WithEntities(InsertAt("FAR", 0, 0, 1, 1) + InsertAt("ACROSS", 0, 0, 1, 1) +
                             InsertAt("PINS", 0, 0, 1, 1)));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 3u);
    // Returns the first line of a library type by its two ends, enough to see by how much the
    // contents were moved.
    const auto FirstLine = [](const KvnPtr<IKvnLibType>& L) {
        const safe::IKvnLines Lines(safe::IKvnFigure(L.Query<IKvnFigure>()).Get_Lines());
        const safe::IKvnPoints P(safe::IKvnLine(Lines.Get_Item(0)).Get_Points());
        return TPts{Pos(safe::IKvnStatusPoint(P.Get_Item(0)).Get_Position()),
                    Pos(safe::IKvnStatusPoint(P.Get_Item(1)).Get_Position())};
    };
    TKvnPoint3DEx Offset;
    ASSERT_TRUE(MoveLibTypeToOrigin(S[0].Get_LibType(), Offset));
    // The lower left corner is (12, 3). Cut down to multiples of 2.5 this gives (10, 2.5), so the
    // line does not start at 0 but at the remainder, (2, 0.5), and whatever lay on the grid before
    // still does.
    EXPECT_EQ(Offset, (TKvnPoint3DEx{10000, 2500, 0})) << "cut to the 2.5 mm grid";
    EXPECT_EQ(FirstLine(S[0].Get_LibType()), (TPts{{2000, 500, 0}, {10000, 6500, 0}}));
    ASSERT_TRUE(MoveLibTypeToOrigin(S[1].Get_LibType(), Offset));
    // The line runs from X -2 to 20, so the origin already lies within its width and X is left
    // alone. Y is judged separately and moves by 2.5.
    EXPECT_EQ(Offset, (TKvnPoint3DEx{0, 2500, 0})) << "crossing the Y axis: no move in X";

    const KvnPtr<IKvnLibType> Type = S[2].Get_LibType();
    const KvnPtr<IKvnConnections> Pins =
        safe::IKvnFigure(Type.Query<IKvnFigure>()).Get_Connections();
    ASSERT_EQ(safe::IKvnConnections(Pins).Get_Count(), 3);
    SeparateCoincidentConnections(Pins);
    // Pins are moved right in steps of 2500 until the place is free. The first goes from 5000 to
    // 7500. The second finds 5000 held by the third and 7500 by the first and ends at 10000. The
    // third is then alone and stays.
    EXPECT_EQ(PinAt(Pins, 0).X, 7500);
    EXPECT_EQ(PinAt(Pins, 1).X, 10000);
    EXPECT_EQ(PinAt(Pins, 2).X, 5000);
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(PinNameTextX(Pins, I), QStringLiteral("5000")) << "the texts stay " << I;

    // The texts belong to a pin, so moving the pins and then the texts could move them twice. A
    // shift of 1000 has to take the name from 5000 to 6000 and not to 7000.
    OffsetFigureObjects(Type.Query<IKvnFigure>(), 1000, 0);
    EXPECT_EQ(PinAt(Pins, 2).X, 6000);
    EXPECT_EQ(PinNameTextX(Pins, 2), QStringLiteral("6000")) << "a pin's texts move once";
    EXPECT_EQ(FirstLine(Type), (TPts{{1000, 0, 0}, {11000, 5000, 0}}));
}

TEST_F(DrawablesHost, PinsOfBlockLibraryTypesSnapToTheWireEndsNextToTheirNames)
{
    TTesting::DisableConnectionPosCalc(); // the pins where the definitions put them
    UseMap("[TextTypes]\nPINNAME=P1\n");
    const auto B = [](const QByteArray& AName) {
        return TDxfText::Block(AName, TDxfText::Line("0", 0, 2, 1, 5) + AttDef("P1", "1", 0, 0));
    };
    // A wire end 2.4 mm from the pin name, one 2.5 mm away, and a symbol turned by 45 degrees.
    Import(TDxfText()
               .WithBlocks(B("NEAR") + B("FAR") + B("TURNED"))
               .WithEntities(InsertAt("NEAR", 100, 50, 1, 1) + InsertAt("FAR", 200, 50, 1, 1) +
                             InsertAt("TURNED", 300, 50, 1, 1, 45) +
                             TDxfText::Line("0", 102.4, 50, 150, 50) +
                             TDxfText::Line("0", 202.5, 50, 250, 50) +
                             TDxfText::Line("0", 301, 50, 350, 50)));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 3u);
    std::vector<KvnPtr<IKvnLibType>> Types;
    for (const auto& Each : S)
        Types.push_back(Each.Get_LibType());
    QStringList Warnings;
    // The object is used for this one call. The types are handed over explicitly, and the warnings
    // go into a list that has to stay empty.
    TPostImport(Drawing, Page, [&](const String& A) {
        Warnings << A;
    }).RecalcLibtypeConnections(Types);
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join(u'\n').toStdString();
    // Reads the pin in the library type, where the correction is made. The placed symbols have to
    // follow it.
    const auto OwnPin = [&](int I) {
        return PinAt(safe::IKvnFigure(Types[std::size_t(I)].Query<IKvnFigure>()).Get_Connections(),
                     0);
    };
    // The wire's end at 102.4 less the symbol's position of 100 gives 2.4 in the type's
    // coordinates. The placed pin then lies on the wire.
    EXPECT_EQ(OwnPin(0), (TKvnPoint3DEx{2400, 0, 0}));
    EXPECT_EQ(PinAt(S[0].Get_Connections(), 0), (TKvnPoint3DEx{102400, 50000, 0}));
    EXPECT_EQ(PinNameTextX(S[0].Get_Connections(), 0), QStringLiteral("100000"))
        << "the placed pin's name stays";
    EXPECT_EQ(OwnPin(1), (TKvnPoint3DEx{0, 0, 0})) << "2.5 mm is too far";
    EXPECT_EQ(OwnPin(2), (TKvnPoint3DEx{0, 0, 0})) << "a turned symbol is left alone";
    EXPECT_EQ(TPostImport::FindNearestPoint({0, 0, 0}, {{1, 0, 0}, {0, 1, 0}}),
              (TKvnPoint3DEx{0, 1, 0}))
        << "the later of two equally near points";
}

TEST_F(DrawablesHost, LibraryTypePinsSortByNameAndTheirAttributesFollow)
{
    TTesting::DisableConnectionPosCalc(); // the pins where the definitions put them
    UseMap("[TextTypes]\nPINNAME=P1;P2;P3\n");
    const auto B = [](const QByteArray& AName, const QByteArray& A, const QByteArray& B2,
                      const QByteArray& C) {
        return TDxfText::Block(AName, TDxfText::Line("0", 0, 0, 30, 5) + AttDef("P1", A, 0, 0) +
                                          AttDef("P2", B2, 10, 0) + AttDef("P3", C, 20, 0));
    };
    Import(TDxfText()
               .WithBlocks(B("ABC", "X2", "X1", "X3") + B("NUM", "X10", "X9", "X1"))
               .WithEntities(InsertAt("ABC", 0, 0, 1, 1) + InsertAt("NUM", 0, 50, 1, 1)));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 2u);
    const auto Sorted = [&](const safe::IKvnSymbol& ASymbol) {
        const KvnPtr<IKvnLibType> L = ASymbol.Get_LibType();
        TLoadedAttribs* A =
            Ctx->LoadedBlocks().GetAttribsFromLibtypeName(safe::IKvnLibType(L).Get_Name());
        // The recorded attributes are handed in along with the type, since they hold pin indexes
        // that the sorting makes wrong.
        SortLibTypeConnections(L, Drawing, A);
        const KvnPtr<IKvnConnections> Pins =
            safe::IKvnFigure(L.Query<IKvnFigure>()).Get_Connections();
        QStringList Names;
        for (int I = 0; I < safe::IKvnConnections(Pins).Get_Count(); ++I)
            Names << PinName(Pins, I) + u'@' + String::number(PinAt(Pins, I).X);
        return std::make_pair(Names, A);
    };
    const auto [Abc, AbcAttribs] = Sorted(S[0]);
    EXPECT_EQ(Abc, (QStringList{"X1@10000", "X2@0", "X3@20000"}));
    ASSERT_TRUE(AbcAttribs);
    // P1 named the pin X2, which is now second, and P2 named X1, now first. Without the new
    // indexes the attributes of later inserts would go to the wrong pins.
    EXPECT_EQ(AbcAttribs->FindTextOriginByTag(QStringLiteral("P1"), {})->ConnectionIndex, 1);
    EXPECT_EQ(AbcAttribs->FindTextOriginByTag(QStringLiteral("P2"), {})->ConnectionIndex, 0);
    EXPECT_EQ(AbcAttribs->FindTextOriginByTag(QStringLiteral("P3"), {})->ConnectionIndex, 2);
    EXPECT_EQ(Sorted(S[1]).first, (QStringList{"X1@20000", "X9@10000", "X10@0"}));

    // A snapshot of height 0 keeps the target's height.
    const KvnPtr<IKvnText> Name =
        safe::IKvnConnectionTexts(
            Pin(safe::IKvnFigure(S[1].Get_LibType().Query<IKvnFigure>()).Get_Connections(), 0)
                .Get_Texts())
            .Get_PinNameText();
    TTextSnapshot D;
    ASSERT_TRUE(D.GetData(Name));
    const int Height = safe::IKvnTextFont(safe::IKvnText(Name).Get_Font()).Get_Height();
    // Height 0 stands for "not given". The text is still written, but the font keeps the height it
    // had.
    D.Font.Height = 0;
    D.Value = QStringLiteral("Y");
    D.SetData(Name);
    EXPECT_EQ(safe::IKvnText(Name).Get_Text(), QStringLiteral("Y"));
    EXPECT_EQ(safe::IKvnTextFont(safe::IKvnText(Name).Get_Font()).Get_Height(), Height);
}

TEST_F(DrawablesHost, AttributesOfANestedInsertNameTheFirstSymbolOfTheOuterBlock)
{
    UseMap("[TextTypes]\nSYMBOLNAME=NAME\n");
    const QByteArray Inner = TDxfText::Block("INNER", TDxfText::Line("0", 0, 0, 1, 1));
    // INNER is drawn into OUTER's library type and is no symbol of its own, so its name K7 has no
    // symbol to go to until OUTER is placed.
    const QByteArray Outer =
        TDxfText::Block("OUTER", TDxfText::Line("0", 0, 0, 10, 5) +
                                     InsertWith("INNER", 2, 3, 1, Attrib("NAME", "K7", 2, 3)));
    const QByteArray Other = TDxfText::Block("OTHER", TDxfText::Line("0", 0, 0, 10, 5));
    Import(TDxfText()
               .WithBlocks(Inner + Outer + Other)
               .WithEntities(InsertAt("OUTER", 100, 50, 1, 1) + InsertAt("OUTER", 200, 50, 1, 1) +
                             InsertAt("OTHER", 300, 50, 1, 1)));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 3u);
    EXPECT_EQ(S[0].Get_Name(), QStringLiteral("K7"));
    // The block's contents are drawn once, at its first reference. The waiting name is used up
    // there, and the second OUTER does not get it again.
    EXPECT_NE(S[1].Get_Name(), QStringLiteral("K7")) << "drawn once";
    EXPECT_NE(S[2].Get_Name(), QStringLiteral("K7")) << "another block never gets it";
}

TEST_F(DrawablesHost, AFinishedBlockLosesItsDuplicatesAndPutsItsPinsOnItsGraphics)
{
    UseMap("[TextTypes]\nPINNAME=P1;P2;P3\n");
    // Two pin names at one line end: the first takes it, the second stays at its name; the
    // third is 20 mm from every line.
    const QByteArray K = TDxfText::Block(
        "K", TDxfText::Line("0", 0, 0, 10, 0) + TDxfText::Line("0", 0, 0, 10, 0) + Arc(2.5, 0, 90) +
                 Arc(2.5, 0, 90) + Arc(2.5, 0, 90) + AttDef("P1", "1", 11, 1) +
                 AttDef("P2", "2", 11, 1) + AttDef("P3", "3", 30, 20));
    QByteArray Many;
    // These 100 lines are all equal, so the count below would be 1 if the search for duplicates
    // ran on this block as well.
    for (int I = 0; I < 100; ++I)
        Many += TDxfText::Line("0", 0, 0, 10, 0);
    Import(TDxfText()
               .WithBlocks(K + TDxfText::Block("MANY", Many))
               .WithEntities(InsertAt("K", 0, 0, 1, 1) + InsertAt("MANY", 100, 0, 1, 1)));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 2u);
    const safe::IKvnFigure Type(S[0].Get_LibType().Query<IKvnFigure>());
    EXPECT_EQ(safe::IKvnLines(Type.Get_Lines()).Get_Count(), 1) << "one of two equal lines";
    EXPECT_EQ(safe::IKvnArcs(Type.Get_Arcs()).Get_Count(), 1) << "the first of three arcs";
    const KvnPtr<IKvnConnections> Pins = Type.Get_Connections();
    ASSERT_EQ(safe::IKvnConnections(Pins).Get_Count(), 3);
    // The name stands at (11, 1), one unit right of and above the line's end at (10, 0). The
    // second pin name is at the same place, but finds that end taken and keeps its own position.
    EXPECT_EQ(PinAt(Pins, 0), (TKvnPoint3DEx{10000, 0, 0})) << "the free line end";
    EXPECT_EQ(PinAt(Pins, 1), (TKvnPoint3DEx{11000, 1000, 0})) << "the end was taken";
    EXPECT_EQ(PinAt(Pins, 2), (TKvnPoint3DEx{30000, 20000, 0})) << "nothing within 15 mm";
    EXPECT_EQ(PinNameTextX(Pins, 0), QStringLiteral("11000")) << "the pin's name stays";
    EXPECT_EQ(safe::IKvnLines(safe::IKvnFigure(S[1].Get_LibType().Query<IKvnFigure>()).Get_Lines())
                  .Get_Count(),
              100)
        << "a block of 100 lines is not examined";
    ASSERT_EQ(Ctx->LibtypesRecalcConnections.size(), 1u);

    const TKvnPoint3DEx Middle =
        SnapToNearestLinePoint({6000, 50, 7}, safe::IKvnFigure(Type).Ptr());
    // The ends of the line lie 6000 and 4000 away in X, while its nearest point is 50 below. An
    // end is preferred over a point in the middle. The Z of 7 is not carried over.
    EXPECT_EQ(Middle, (TKvnPoint3DEx{10000, 0, 0}))
        << "a free end 4 mm away before a line middle 0.05 mm away, Z 0";
}

TEST_F(DrawablesHost, ASplineOnAPageBecomesASymbolOfItsCurve)
{
    // Degree 2 over (0, 0), (10, 20), (20, 0): the curve (20t, 40t(1 - t)).
    const QByteArray Spline = Ent(
        "SPLINE", "70\n8\n71\n2\n72\n6\n73\n3\n74\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n" +
                      Pt(10, 0, 0) + Pt(10, 10, 20) + Pt(10, 20, 0));
    Import(TDxfText()
               .WithBlocks(TDxfText::Block("CURVE", TDxfText::Line("0", 0, 0, 1, 1) + Spline))
               .WithEntities(Spline + InsertAt("CURVE", 100, 0, 1, 1)));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 2u);
    const safe::IKvnLibType Own(S[0].Get_LibType());
    EXPECT_TRUE(Own.Get_Name().startsWith(QStringLiteral("Spline")))
        << Own.Get_Name().toStdString();
    EXPECT_EQ(Own.Get_SymbolType1(), 14);
    EXPECT_FALSE(Own.Get_IsElectrical() || Own.Get_IsMechanical());
    const safe::IKvnLines Curve(safe::IKvnFigure(Own.Ptr().Query<IKvnFigure>()).Get_Lines());
    // The curve comes as one line object with many points and not as a row of single segments.
    ASSERT_EQ(Curve.Get_Count(), 1) << "one polyline";
    const safe::IKvnPoints P(safe::IKvnLine(Curve.Get_Item(0)).Get_Points());
    ASSERT_GE(P.Get_Count(), 10);
    std::vector<TKvnPoint3DEx> Pts;
    for (int I = 0; I < P.Get_Count(); ++I)
        Pts.push_back(Pos(safe::IKvnStatusPoint(P.Get_Item(I)).Get_Position()));
    EXPECT_EQ(Pts.front(), (TKvnPoint3DEx{0, 0, 0}));
    EXPECT_EQ(Pts.back(), (TKvnPoint3DEx{20000, 0, 0}));
    // Every point of the curve lies within 0.01 mm (10 units, and a unit of rounding) of it.
    double Worst = 0;
    // Takes 1001 points of the exact curve and looks for the nearest place on the polyline. U is
    // where the point falls on a segment, 0 at its start and 1 at its end, and is held within
    // these so that a segment's extension does not count. The division needs neighbouring points
    // to differ.
    for (int K = 0; K <= 1000; ++K) {
        const double T = K / 1000.0, X = 20000 * T, Y = 40000 * T * (1 - T);
        double Best = 1e18;
        for (std::size_t I = 1; I < Pts.size(); ++I) {
            const double Ax = Pts[I - 1].X, Ay = Pts[I - 1].Y, Dx = Pts[I].X - Ax,
                         Dy = Pts[I].Y - Ay;
            const double U =
                std::clamp(((X - Ax) * Dx + (Y - Ay) * Dy) / (Dx * Dx + Dy * Dy), 0.0, 1.0);
            Best = std::min(Best, std::hypot(X - (Ax + U * Dx), Y - (Ay + U * Dy)));
        }
        Worst = std::max(Worst, Best);
    }
    EXPECT_LE(Worst, 11.0);
    const safe::IKvnLines Inside(
        safe::IKvnFigure(S[1].Get_LibType().Query<IKvnFigure>()).Get_Lines());
    // One is the block's plain line, the other the curve. No library type of its own is made for
    // the curve here.
    EXPECT_EQ(Inside.Get_Count(), 2) << "in a block the curve goes straight into its library type";
}

TEST_F(DrawablesHost, AThreeDimensionalPolylineBecomesASymbolOfItsLines)
{
    const auto Vertex = [](double X, double Y, double Z) {
        return Ent("VERTEX", Pt(10, X, Y, Z) + "70\n32\n");
    };
    // Flag 8 in group 70 makes the polyline three-dimensional, and its vertices carry flag 32. The
    // middle vertex already has Z 5, so both segments test that the height is kept.
    Import(TDxfText().WithEntities(Ent("POLYLINE", "66\n1\n70\n8\n" + Pt(10, 0, 0)) +
                                   Vertex(0, 0, 0) + Vertex(10, 0, 5) + Vertex(10, 10, 5) +
                                   Ent("SEQEND", {})));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 1u);
    const safe::IKvnLibType Own(S[0].Get_LibType());
    EXPECT_EQ(Own.Get_SymbolType1(), 14);
    const safe::IKvnLines L(safe::IKvnFigure(Own.Ptr().Query<IKvnFigure>()).Get_Lines());
    // Each segment becomes a line of its own, unlike a spline's single polyline: three vertices,
    // two lines.
    ASSERT_EQ(L.Get_Count(), 2);
    const safe::IKvnPoints P(safe::IKvnLine(L.Get_Item(1)).Get_Points());
    EXPECT_EQ(Pos(safe::IKvnStatusPoint(P.Get_Item(1)).Get_Position()),
              (TKvnPoint3DEx{10000, 10000, 5000}));
}

namespace {

// A hatch of vertical lines 2 apart over the square (0, 0) to (10, 10).
QByteArray LineHatch()
{
    // The boundary is a closed polyline of four vertices. The pattern has one family of lines at
    // 90 degrees, starting from (0, 0) and stepping by (-2, 0), so the lines inside the square
    // have to be reached by going against the step.
    return Ent("HATCH", Pt(10, 0, 0) +
                            "2\nUSER\n70\n0\n71\n0\n91\n1\n92\n3\n72\n0\n73\n1\n93\n4\n" +
                            G(10, 0) + G(20, 0) + G(10, 10) + G(20, 0) + G(10, 10) + G(20, 10) +
                            G(10, 0) + G(20, 10) +
                            "97\n0\n75\n1\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n53\n90\n43\n0\n44\n"
                            "0\n45\n-2\n46\n0\n79\n0\n98\n0\n");
}

} // namespace

TEST_F(DrawablesHost, HatchesAreLeftOutUnlessTheMappingExplodesThem)
{
    SetLogLevel(1);
    Import(TDxfText().WithEntities(LineHatch()));
    EXPECT_TRUE(Symbols(Page).empty());
    EXPECT_TRUE(Lines().empty());
    // Left out, and told why: not as lost or clipped.
    EXPECT_EQ(Ctx->WarningLog,
              QStringList{QStringLiteral("Hatches not imported: the mapping file imports them only "
                                         "with ImportHatchesExploded")});

    UseMap("[ImportMisc]\nImportHatchesExploded=1\n");
    // The context was initialised before this mapping was read, so it is initialised again on the
    // same drawing ahead of the second import.
    Ctx->Init(&Data.ImportData(), Drawing, {}, {}, {}, {}, false);
    Import(TDxfText()
               .WithBlocks(TDxfText::Block("HATCHED", LineHatch()))
               .WithEntities(LineHatch() + InsertAt("HATCHED", 100, 0, 1, 1)));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 2u);
    const safe::IKvnLibType Own(S[0].Get_LibType());
    EXPECT_TRUE(Own.Get_Name().startsWith(QStringLiteral("Hatch"))) << Own.Get_Name().toStdString();
    EXPECT_EQ(Own.Get_SymbolType1(), 14);
    const safe::IKvnLines L(safe::IKvnFigure(Own.Ptr().Query<IKvnFigure>()).Get_Lines());
    ASSERT_EQ(L.Get_Count(), 5);
    std::vector<int> Xs;
    for (int I = 0; I < L.Get_Count(); ++I) {
        const safe::IKvnPoints P(safe::IKvnLine(L.Get_Item(I)).Get_Points());
        Xs.push_back(int(Pos(safe::IKvnStatusPoint(P.Get_Item(0)).Get_Position()).X));
    }
    std::sort(Xs.begin(), Xs.end());
    // The lines lie at X 0 to 8 in steps of 2, five in all, so the left edge of the square gets a
    // line and the right edge at 10 does not. They are sorted first, as the pattern may draw them
    // in either direction.
    EXPECT_EQ(Xs, (std::vector<int>{0, 2000, 4000, 6000, 8000}));
    EXPECT_EQ(safe::IKvnLines(safe::IKvnFigure(S[1].Get_LibType().Query<IKvnFigure>()).Get_Lines())
                  .Get_Count(),
              5)
        << "inside a block the pattern goes straight into its library type";
}

TEST_F(DrawablesHost, MeshesDimensionsRegionsAndBodies)
{
    SetLogLevel(1);
    const auto Vertex = [](double X, double Y) {
        return Ent("VERTEX", Pt(10, X, Y, 0) + "70\n64\n");
    };
    // A mesh of 2 by 2 vertices, given by groups 71 and 72, with flag 16 on the polyline and 64 on
    // each vertex.
    const QByteArray Mesh = Ent("POLYLINE", "66\n1\n70\n16\n71\n2\n72\n2\n" + Pt(10, 0, 0)) +
                            Vertex(0, 0) + Vertex(10, 0) + Vertex(0, 10) + Vertex(10, 10) +
                            Ent("SEQEND", {});
    const QByteArray Dimension = Ent("DIMENSION", "2\n*D1\n" + Pt(10, 0, 20) + "70\n0\n");
    // A point each, so that the view takes them in.
    const QByteArray Region = Ent("REGION", "5\nB0\n70\n1\n1\nmodeller data\n" + Pt(10, 5, 5));
    const QByteArray Body = Ent("BODY", "5\nB1\n70\n1\n1\nmodeller data\n" + Pt(10, 5, 5));
    Import(TDxfText()
               .WithBlocks(TDxfText::Block("*D1", TDxfText::Line("0", 0, 0, 40, 0) +
                                                      TDxfText::Line("0", 0, 0, 0, 20)))
               .WithEntities(Mesh + Dimension + Region + Body));
    // The mesh's four grid lines go straight onto the page.
    EXPECT_EQ(Lines().size(), 4u);
    const auto S = Symbols(Page);
    // The two symbols are the dimension and the body. The mesh makes none, and the region cannot
    // be read and leaves just its message.
    ASSERT_EQ(S.size(), 2u) << Ctx->WarningLog.join(u'\n').toStdString();
    // The dimension: a library type of its block's lines.
    const safe::IKvnLibType Dim(S[0].Get_LibType());
    EXPECT_EQ(
        safe::IKvnLines(safe::IKvnFigure(Dim.Ptr().Query<IKvnFigure>()).Get_Lines()).Get_Count(),
        2);
    // The body: nothing to take apart, so an empty library type and a warning.
    const safe::IKvnLibType Empty(S[1].Get_LibType());
    EXPECT_EQ(Empty.Get_Name(), QStringLiteral("BodyB1"));
    const KvnPtr<IKvnLines> None = safe::IKvnFigure(Empty.Ptr().Query<IKvnFigure>()).Get_Lines();
    // An empty figure may have no line collection at all or one without entries. Both are
    // accepted.
    EXPECT_TRUE(!None || safe::IKvnLines(None).Get_Count() == 0);
    const QStringList& Log = Ctx->WarningLog;
    // Messages name the entity by class and handle or by kind, so they can be traced back to the
    // drawing. The import goes on after each.
    EXPECT_TRUE(Log.contains(QStringLiteral("Error reading AcDbRegion B0")))
        << Log.join(u'\n').toStdString();
    EXPECT_TRUE(Log.contains(QStringLiteral("Unable to explode entity Body")))
        << Log.join(u'\n').toStdString();
}

TEST_F(DrawablesHost, TextsNoAttributePlacedGoToTheLowerLeftOfTheGraphics)
{
    UseMap("[TextTypes]\nSYMBOLNAME=NAME\n");
    // Reads the name text in the library type and not in the placed symbol, so the expected places
    // are in the block's coordinates.
    const auto NameAt = [](const safe::IKvnSymbol& ASymbol) {
        const KvnPtr<IKvnNameText> Name =
            safe::IKvnSymbolTexts(
                safe::IKvnFigure(ASymbol.Get_LibType().Query<IKvnFigure>()).Get_SymbolTexts())
                .Get_NameText();
        return Pos(safe::IKvnText(Name.Query<IKvnText>()).Get_Position());
    };
    const auto Blocks =
        TDxfText::Block("PLAIN", TDxfText::Line("0", 3, 4, 10, 8)) +
        TDxfText::Block("NAMED", TDxfText::Line("0", 3, 4, 10, 8) + AttDef("NAME", "K1", 20, 30));
    const auto Inserts = InsertAt("PLAIN", 0, 0, 1, 1) + InsertAt("NAMED", 50, 0, 1, 1);
    Import(TDxfText().WithBlocks(Blocks).WithEntities(Inserts));
    auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 2u);
    // The line runs from (3, 4) to (10, 8), and its lower left corner takes the name. In NAMED the
    // attribute already gave the name a place, outside the graphics, and it must not be pulled
    // back.
    EXPECT_EQ(NameAt(S[0]), (TKvnPoint3DEx{3000, 4000, 0}));
    EXPECT_EQ(NameAt(S[1]), (TKvnPoint3DEx{20000, 30000, 0})) << "the attribute's place stays";
    // No graphics: the rectangle's unset extremes give the origin.
    const KvnPtr<IKvnLibType> Empty =
        safe::IKvnLibTypes(safe::IKvnDrawing(Drawing).Get_LibTypes()).Add(QStringLiteral("E"));
    // Parking comes first and marks the texts as not placed. The second call then puts the ones
    // still parked at the corner.
    ParkSymbolTexts(Empty);
    PlaceParkedSymbolTexts(Empty, -1);
    const KvnPtr<IKvnNameText> EmptyName =
        safe::IKvnSymbolTexts(safe::IKvnFigure(Empty.Query<IKvnFigure>()).Get_SymbolTexts())
            .Get_NameText();
    EXPECT_EQ(Pos(safe::IKvnText(EmptyName.Query<IKvnText>()).Get_Position()),
              (TKvnPoint3DEx{0, 0, 0}));

    // With a snap the corner is truncated to a multiple of it.
    UseMap("[System]\nSetNormalSnap=2500\n");
    NewTarget();
    Import(TDxfText().WithBlocks(Blocks).WithEntities(Inserts));
    S = Symbols(Page);
    ASSERT_EQ(S.size(), 2u);
    // Truncated, not rounded: with a snap of 2500 both 3000 and 4000 give 2500, although 4000 is
    // nearer to 5000.
    EXPECT_EQ(NameAt(S[0]), (TKvnPoint3DEx{2500, 2500, 0}));
}

TEST_F(DrawablesHost, ABlockDrawnLikeASymbolFileBecomesThatFile)
{
    // The symbol folder holds library types an earlier import made and the program wrote.
    const QString Folder = Dir.Path() + QStringLiteral("/symbols");
    ASSERT_TRUE(QDir().mkpath(Folder));
    Import(TDxfText()
               .WithBlocks(TDxfText::Block("across", TDxfText::Line("0", 0, 0, 10, 0)) +
                           TDxfText::Block("diagonal", TDxfText::Line("0", 0, 0, 5, 5)))
               .WithEntities(InsertAt("across", 0, 0, 1, 1) + InsertAt("diagonal", 50, 0, 1, 1)));
    for (const auto& X : Symbols(Page)) {
        const safe::IKvnLibType L(X.Get_LibType());
        safe::IKvnLibtype3(L.Ptr().Query<IKvnLibtype3>())
            .SaveToFile(Folder + u'/' + L.Get_Name() + QStringLiteral(".sym"), 0);
    }
    // Set after the first import, which had to make its library types from the blocks. From here
    // on blocks are compared with the files by their graphics, not by name.
    Data.ImportData().SymbolConvPath = Folder;
    Data.ImportData().SymbolConvKind = skFromLibtypeGraphics;
    NewTarget();
    const safe::IKvnLibTypes Types(safe::IKvnDrawing(Drawing).Get_LibTypes());
    // Taken from the new drawing before the import, so the check at the end counts what the import
    // leaves behind and not what the host supplies.
    const int TypesBefore = Types.Get_Count();
    // SLANT lies 12.5 mm right of the origin: moved there, it is the diagonal.
    Import(TDxfText()
               .WithBlocks(TDxfText::Block("SLANT", TDxfText::Line("0", 12.5, 0, 17.5, 5)) +
                           TDxfText::Block("OTHER", TDxfText::Line("0", 0, 0, 3, 7)))
               .WithEntities(InsertAt("SLANT", 100, 50, 1, 1) + InsertAt("SLANT", 200, 50, 1, 1) +
                             InsertAt("OTHER", 300, 50, 1, 1)));
    const auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 3u);
    const String Diagonal = QStringLiteral("diagonal.sym"); // the program's name for the file
    EXPECT_EQ(safe::IKvnLibType(S[0].Get_LibType()).Get_Name(), Diagonal);
    EXPECT_TRUE(safe::IKvnLibType(S[0].Get_LibType()).Get_Handle() ==
                safe::IKvnLibType(S[1].Get_LibType()).Get_Handle())
        << "the second reference reuses it";
    // The file's line starts at the origin but the block's started at 12.5, so the symbol is moved
    // by the difference: 100 + 12.5 = 112.5.
    EXPECT_EQ(Pos(S[0].Get_Position()), (TKvnPoint3DEx{112500, 50000, 0}))
        << "placed where the block's graphics were";
    EXPECT_EQ(safe::IKvnLibType(S[2].Get_LibType()).Get_Name(), QStringLiteral("OTHER"));
    ASSERT_TRUE(Ctx->LibtypeSubstition);
    const auto& Sub = static_cast<const TLibtypeSubstition&>(*Ctx->LibtypeSubstition);
    ASSERT_EQ(Sub.LibtypesContainedInProject().size(), 1u);
    ASSERT_EQ(Sub.LibtypesLoaded().size(), 1u);
    // Both files were loaded for comparison. The one that was used now belongs to the drawing, and
    // the other still waits among the loaded ones.
    EXPECT_EQ(safe::IKvnLibType(Sub.LibtypesLoaded()[0]).Get_Name(), QStringLiteral("across.sym"));
    // The file nothing used leaves the drawing with the import.
    Ctx.reset();
    QStringList Names;
    for (int I = 0; I < Types.Get_Count(); ++I)
        Names << safe::IKvnLibType(Types.Get_Item(I)).Get_Name();
    EXPECT_TRUE(Names.contains(Diagonal));
    EXPECT_FALSE(Names.contains(QStringLiteral("across.sym"))) << Names.join(u',').toStdString();
    EXPECT_EQ(Types.Get_Count(), TypesBefore + 2) << "the diagonal and OTHER";
}

TEST_F(DrawablesHost, SymbolsThatLookAlikeShareOneLibraryType)
{
    const auto Block = [](const QByteArray& AName) {
        return TDxfText::Block(AName, TDxfText::Line("0", 0, 0, 5, 5));
    };
    Import(TDxfText()
               .WithBlocks(Block("ONE") + Block("TWO") +
                           TDxfText::Block("THREE", TDxfText::Line("0", 0, 0, 5, 0)))
               .WithEntities(InsertAt("ONE", 0, 0, 1, 1) + InsertAt("TWO", 50, 0, 1, 1) +
                             InsertAt("THREE", 100, 0, 1, 1)));
    auto S = Symbols(Page);
    ASSERT_EQ(S.size(), 3u);
    std::vector<KvnPtr<IKvnSymbol>> List;
    for (const auto& X : S)
        List.push_back(X.Ptr());
    TLibtypeSubstition::SetSameLibtypeIfSameGraphics(List,
                                                     safe::IKvnDrawing(Drawing).Get_LibTypes());
    // Read again after the call, because replaced symbols are new objects and the old list no
    // longer describes the page.
    S = Symbols(Page);
    ASSERT_EQ(S.size(), 3u);
    QStringList Names;
    for (const auto& X : S)
        Names << safe::IKvnLibType(X.Get_LibType()).Get_Name();
    Names.sort();
    // ONE and TWO each take the other's look-alike; THREE has none.
    EXPECT_EQ(Names.count(QStringLiteral("THREE")), 1) << Names.join(u',').toStdString();
    EXPECT_EQ(Names.count(QStringLiteral("ONE")) + Names.count(QStringLiteral("TWO")), 2);
    std::vector<int> Xs;
    // The order of the symbols may change with the replacement, so their places are compared as a
    // sorted list.
    for (const auto& X : S)
        Xs.push_back(int(Pos(X.Get_Position()).X));
    std::sort(Xs.begin(), Xs.end());
    EXPECT_EQ(Xs, (std::vector<int>{0, 50000, 100000})) << "replaced symbols keep their places";
}

TEST_F(DrawablesHost, SymbolsAlikeButForOneTextShareOneLibraryTypeWithAPlcLabel)
{
    const auto Block = [](const QByteArray& AName, const QByteArray& ATexts) {
        return TDxfText::Block(AName, TDxfText::Line("0", 0, 0, 5, 5) + ATexts);
    };
    const auto At = [](const QByteArray& AText, double X, double Y) {
        return Ent("TEXT", Pt(10, X, Y) + G(40, 2.5) + "1\n" + AText + "\n");
    };
    Import(TDxfText()
               .WithBlocks(Block("A", At("I0.0", 1, 1)) + Block("B", At("I0.1", 1, 1)) +
                           Block("TWO", At("x", 1, 1) + At("y", 2, 2)))
               .WithEntities(InsertAt("A", 0, 0, 1, 1) + InsertAt("B", 50, 0, 1, 1) +
                             InsertAt("TWO", 100, 0, 1, 1)));
    std::vector<KvnPtr<IKvnSymbol>> List;
    for (const auto& X : Symbols(Page))
        List.push_back(X.Ptr());
    ASSERT_EQ(List.size(), 3u);
    TLibtypeSubstition::SetSameLibtypeIfAlmostSameGraphics(
        List, safe::IKvnDrawing(Drawing).Get_LibTypes());
    std::optional<safe::IKvnSymbol> AtB;
    // Found by its place, since after the call neither the order of the symbols nor the name of
    // the type tells which one was B.
    for (const auto& X : Symbols(Page))
        if (Pos(X.Get_Position()).X == 50000)
            AtB = X;
    ASSERT_TRUE(AtB);
    const safe::IKvnLibType Type(AtB->Get_LibType());
    EXPECT_EQ(Type.Get_Name(), QStringLiteral("A"));
    const safe::IKvnFigure Figure(Type.Ptr().Query<IKvnFigure>());
    const safe::IKvnConnections Pins(Figure.Get_Connections());
    // Type A is now used by two symbols but must get just one pin. It stands where the free text
    // was, at (1, 1), and the text itself is gone from the type.
    ASSERT_EQ(Pins.Get_Count(), 1) << "changed once";
    EXPECT_EQ(PinAt(Pins.Ptr(), 0), (TKvnPoint3DEx{1000, 1000, 0}));
    EXPECT_EQ(safe::IKvnTexts(Figure.Get_Texts()).Get_Count(), 0);
    const safe::IKvnText Label(
        safe::IKvnConnectionTexts(
            safe::IKvnConnection(safe::IKvnConnections(AtB->Get_Connections()).Get_Item(0))
                .Get_Texts())
            .Get_PinLabelText());
    // What differed between the blocks is now kept in the symbol: its label reads I0.1 although
    // the shared type came from the block with I0.0. Its place is 50 + 1 = 51 on the page.
    EXPECT_EQ(Label.Get_Text(), QStringLiteral("I0.1"));
    EXPECT_EQ(Pos(Label.Get_Position()), (TKvnPoint3DEx{51000, 1000, 0}));
    // Two free texts: left alone.
    for (const auto& X : Symbols(Page)) {
        if (Pos(X.Get_Position()).X == 100000) {
            EXPECT_EQ(safe::IKvnLibType(X.Get_LibType()).Get_Name(), QStringLiteral("TWO"));
        }
    }
}
