// The import's arithmetic: unit conversions, integer point routines, the viewport matrix and
// clip test, multi-line text codes and the paper formats and scales a view is placed with.

#include "plugins/dxfimport/core/KvnContext.h"
#include "plugins/dxfimport/core/KvnUnits.h"
#include "plugins/dxfimport/core/MTextFormat.h"
#include "plugins/dxfimport/core/ViewTransform.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using namespace dxfimport;
constexpr double Pi = std::numbers::pi;

TEST(KvnUnits, ConversionsRoundToEvenAndKeepTheirRanges)
{
    // Angles are in tenths of a degree. Minus 90 degrees becomes 2700 for geometry, which is kept
    // in 0 to 3599, while a text angle keeps its sign and stays at -900. A full turn comes out as
    // 0.
    EXPECT_EQ(TKvnUnits::ConvertAngle(-Pi / 2), 2700);
    EXPECT_EQ(TKvnUnits::ConvertTextAngle(-Pi / 2), -900);
    EXPECT_EQ(TKvnUnits::ConvertAngle(2 * Pi), 0);
    // Sizes are in tenths too. 5000 would give 50000 and is capped at 32767, while 2.5 gives 25.
    EXPECT_EQ(TKvnUnits::ConvertTextSize(5000, 2.5), (TKvnPoint3DEx{32767, 25, 0}));
    // Ties go to even: 2.5 -> 2, 0.25 mm -> 2 tenths.
    EXPECT_EQ(TKvnUnits::ConvertTextHeight(0.25), 2);
    EXPECT_EQ(TKvnUnits::ConvertTextHeight(0.15), 2);
    // Radii and points are multiplied by 1000 before rounding: 0.0005 gives 0.5 and goes to the
    // even 0, and 0.0015 gives 1.5 and goes to 2.
    EXPECT_EQ(TKvnUnits::ConvertRadius(0.0005), 0);
    EXPECT_EQ(TKvnUnits::ConvertRadius(0.0015), 2);
    EXPECT_EQ(TKvnUnits::ConvertLineWeight(25), 250);
    // No coordinate limit in 2-D, but 32 bits still hold.
    EXPECT_EQ(TKvnUnits::ConvertPoint2D(2147483.6, -0.0025), (TKvnPoint3DEx{2147483600, -2, 0}));
    // 3000000 times 1000 is three thousand million, above the 32-bit maximum of 2147483647, so it
    // raises and does not wrap round.
    EXPECT_THROW(TKvnUnits::ConvertPoint2D(3000000, 0), ERangeError);
}

TEST(KvnUnits, PointsBeyondTheCoordinateLimitRaiseAndNeverLandAtTheOrigin)
{
    EXPECT_EQ(TKvnUnits::ConvertPoint3D({2147483, 0, -2147483}),
              (TKvnPoint3DEx{2147483000, 0, -2147483000}));
    // One axis at a time is beyond the limit. The first value, 2147483.5, would still fit 32 bits
    // after multiplying by 1000, but the 3-D limit is 2147483 and it is refused.
    for (const TOdPoint3D P :
         {TOdPoint3D{2147483.5, 0, 0}, TOdPoint3D{0, -2147484, 0}, TOdPoint3D{0, 0, 1e300}}) {
        EXPECT_THROW(TKvnUnits::ConvertPoint3D(P), EImportDWGError);
    }
    // This block checks the message alone. That the same point throws at all is already ensured by
    // the loop above.
    try {
        TKvnUnits::ConvertPoint3D({2147483.5, 0, 0});
    } catch (const EImportDWGError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Korvane coordinate limits exceeded"));
    }
}

TEST(KvnUnits, AnglesAndIntegerPointRoutines)
{
    // Whole turns of 3600 are added or removed until the angle lies in 0 to 3599: -7300 plus three
    // turns is 3500, and 7300 minus two turns is 100.
    const std::pair<int, int> Angles[] = {{-3600, 0},   {7300, 100}, {-1, 3599},
                                          {3599, 3599}, {3600, 0},   {-7300, 3500}};
    for (const auto& [In, Out] : Angles)
        EXPECT_EQ(NormalizeAngle(In), Out) << In;

    struct TRot {
        TKvnPoint3DEx P;
        int16_t A;
        TKvnPoint3DEx R;
    };
    // Results are rounded to whole units and Z is left alone. Turning (10,0) by 45 degrees gives
    // 7.07 on both axes, stored as 7. Positive angles turn counter-clockwise.
    const TRot Rots[] = {{{10, 0, 5}, 450, {7, 7, 5}},       {{10, 20, 0}, 900, {-20, 10, 0}},
                         {{10, 20, 0}, 1800, {-10, -20, 0}}, {{10, 20, 0}, -900, {20, -10, 0}},
                         {{0, 10, 0}, 450, {-7, 7, 0}},      {{0, -10, 0}, 900, {10, 0, 0}},
                         {{3, 4, 0}, 3600, {3, 4, 0}}};
    for (const TRot& C : Rots) {
        TKvnPoint3DEx P = C.P;
        RotatePoint(P, C.A);
        EXPECT_EQ(P, C.R) << C.P.X << "," << C.P.Y << " by " << C.A;
    }
    TKvnPoint3DEx P{20, 10, 7};
    // Relative to the centre (10,10) the point is (10,0). A quarter turn makes that (0,10), and
    // adding the centre back gives (10,20).
    RotatePoint3DAround(P, {10, 10, 0}, 900);
    EXPECT_EQ(P, (TKvnPoint3DEx{10, 20, 7}));
    // Mirroring gives twice the axis minus the value: x is 0 - 10 = -10 and y is 10 - 20 = -10.
    MirrorPointX(P, 0);
    MirrorPointY(P, 5);
    EXPECT_EQ(P, (TKvnPoint3DEx{-10, -10, 7}));
    // 32 bits are checked: the host cannot hold a point beyond them.
    TKvnPoint3DEx Far{-2147483647 - 1, 0, 0};
    EXPECT_THROW(RotatePoint(Far, 1800), EIntOverflow);
    EXPECT_THROW(MirrorPointX(Far, 1), EIntOverflow);
    // Both coordinates fit, but the turn by 45 degrees adds them up to about 2828 million on one
    // axis, which does not.
    TKvnPoint3DEx Big{2000000000, 2000000000, 0};
    EXPECT_THROW(RotatePoint(Big, 450), EIntOverflow);

    TKvnPoint3DEx G{2599, -2599, 2501};
    // The 2-D routine leaves Z at 2501. The 3-D one then moves all three axes onto the 2000 grid.
    SnapPoint2DToGrid(G, 2500);
    EXPECT_EQ(G, (TKvnPoint3DEx{2500, -2500, 2501}));
    SnapPoint3DToGrid(G, 2000);
    EXPECT_EQ(G, (TKvnPoint3DEx{2000, -2000, 2000}));
    TKvnLongRect R{10, -5, -10, 5};
    // After normalising, left is the smaller x and top the larger y, since y points upwards here.
    NormalizeLongRect(R);
    EXPECT_EQ(R, (TKvnLongRect{-10, 5, 10, -5}));
}

TEST(ViewTransform, MatrixOffsetsScalesAndRotatesAboutTheReferencePoint)
{
    TOdGiViewport V;
    TViewTransformations T;
    T.Offset = {5, 5, 0};
    T.Scale = 2;
    V.AddTransformations(T);
    IOdGeMatrix3D M;
    V.GetModelToEyeTransform(M);
    ASSERT_TRUE(M);
    // The offset is applied before the scale: (10,0,7) moves to (15,5,7) and doubles to
    // (30,10,14). A single number is a length, so it is scaled but not moved.
    EXPECT_EQ(M->Transform(TOdPoint3D{10, 0, 7}), (TOdPoint3D{30, 10, 14}));
    EXPECT_EQ(M->Transform(2.5), 5);
    // A Z scale of 0 flattens every Z onto the reference point's.
    TViewTransformations Flat;
    Flat.ZScale = 0;
    V.AddTransformations(Flat);
    IOdGeMatrix3D M2;
    V.GetModelToEyeTransform(M2);
    EXPECT_EQ(M2->Transform(TOdPoint3D{10, 0, 7}), (TOdPoint3D{30, 10, 0}));

    TOdGeMatrix3D R;
    R.Rotate(Pi / 2);
    const TOdPoint3D A = R.Transform({1, 0, 0}), B = R.TransformVector({0, 1, 0});
    // The cosine of a quarter turn is not exactly zero in floating point, so these compare within
    // a tolerance.
    EXPECT_NEAR(A.X, 0, 1e-12);
    EXPECT_NEAR(A.Y, 1, 1e-12);
    EXPECT_NEAR(B.X, -1, 1e-12);
    EXPECT_NEAR(B.Y, 0, 1e-12);
    // The rotation now turns about (1,1): the point (2,1) lies one unit to the right of it and
    // ends one unit above it, at (1,2).
    R.SetCoordsystem({1, 1, 0});
    const TOdPoint3D C = R.Transform({2, 1, 0});
    EXPECT_NEAR(C.X, 1, 1e-12);
    EXPECT_NEAR(C.Y, 2, 1e-12);

    // A matrix passed in keeps what it holds.
    IOdGeMatrix3D Held = std::make_shared<TOdGeMatrix3D>();
    Held->Scale(3);
    Held->MoveRel(1, 0, 0);
    TOdGiViewport Plain;
    Plain.ViewportTransformations().Scale = 2;
    Plain.GetModelToEyeTransform(Held);
    // The held scale of 3 is multiplied by the viewport's 2. The earlier move by 1 is scaled along
    // with it, so the origin ends at x = 6.
    EXPECT_EQ(Held->GetScale(), 6);
    EXPECT_EQ(Held->Transform(TOdPoint3D{0, 0, 0}).X, 6);
}

TEST(ViewTransform, TransformationsAddUpAndARefPointIsRefused)
{
    TOdGiViewport V;
    TViewTransformations A, B;
    A.Scale = 2;
    A.Offset = {10, 0, 0};
    A.Rotation = 0.5;
    A.ClipRectMin = {-1, -1, -1};
    A.ClipRectMax = {1, 1, 1};
    B.Scale = 3;
    B.Offset = {5, 5, 0};
    B.ClipRectMin = {-2, -2, -2};
    B.ClipRectMax = {2, 2, 2};
    V.AddTransformations(A);
    V.AddTransformations(B);
    // Scales multiply, 2 times 3, and offsets add, 10 plus 5. The stored rotation has the opposite
    // sign of the one passed in, so 0.5 is kept as -0.5.
    const TViewTransformations& T = V.ViewportTransformations();
    EXPECT_EQ(T.Scale, 6);
    EXPECT_EQ(T.Offset, (TOdPoint3D{15, 5, 0}));
    EXPECT_EQ(T.Rotation, -0.5);
    EXPECT_EQ(T.ClipRectMax, (TOdPoint3D{2, 2, 2}));

    TViewTransformations Around;
    Around.RefPoint = {1, 0, 0};
    Around.Scale = 10;
    try {
        V.AddTransformations(Around);
        FAIL() << "accepted a reference point";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(),
                  QStringLiteral("Adding transformation around ref.point is not implemented"));
    }
    // The refused transformation must leave nothing behind: the scale is still 6 and not 60.
    EXPECT_EQ(V.ViewportTransformations().Scale, 6);

    // Passing a null viewport starts over with neutral transformations.
    V.SetViewportDB(nullptr);
    EXPECT_EQ(V.ViewportTransformations().Scale, 1);
}

TEST(ViewTransform, ClipTestAgainstLimitsAndRectangle)
{
    TOdGiViewport V;
    // No rectangle: only the limits count.
    EXPECT_TRUE(V.OutsideClipRect({3000000, 0, 0}, false));
    // Z has a tighter limit of 1000000, and it applies even with the flag set. The line below
    // shows that values exactly on the limits are still inside.
    EXPECT_TRUE(V.OutsideClipRect({0, 0, 1000001}, true));
    EXPECT_FALSE(V.OutsideClipRect({2147483, -2147483, -1000000}, false));
    TViewTransformations T;
    T.ClipRectMin = {0, 0, -10};
    T.ClipRectMax = {100, 50, 10};
    V.AddTransformations(T);
    EXPECT_FALSE(V.OutsideClipRect({100, 50, 10}, false)) << "bounds included";
    EXPECT_TRUE(V.OutsideClipRect({100.5, 10, 0}, false));
    EXPECT_TRUE(V.OutsideClipRect({10, 10, 11}, false));
    // The same point was outside two checks earlier. With the flag set the rectangle is not
    // consulted and just the coordinate limits count.
    EXPECT_FALSE(V.OutsideClipRect({100.5, 10, 0}, true));
}

TEST(MTextFormat, CodesBecomeFormattingAndMarkers)
{
    struct TCase {
        const char16_t* In;
        const char16_t* Plain;
    };
    // A paragraph code or a line break becomes ^, the \L and \l switches become one marker and \O
    // and \o another. Codes with a value vanish up to their semicolon, an escaped brace or
    // backslash becomes the plain character, and a lone backslash at the end is kept.
    const TCase Cases[] = {
        {u"{\\fArial|b1|i0|c0|p34;\\H2.5x;Hello}", u"Hello"},
        {u"Line1\\PLine2", u"Line1^Line2"},
        {u"Line1\nLine2", u"Line1^Line2"},
        {u"A\\LB\\lC", u"A\u00bbB\u00bbC"},
        {u"\\Ox\\oy\\P", u"x\u00aby^"}, // a code before the first character leaves no marker
        {u"\\{x\\}", u"{x}"},
        {u"\\\\", u"\\"},
        {u"\\H;", u";"},
        {u"a\\S1/2;b", u"ab"},
        {u"{\\C1;red} {\\T1.2;wide}", u"red wide"},
        {u"\\W0.8;Text", u"Text"},
        {u"tail\\", u"tail\\"},
    };
    for (const TCase& C : Cases) {
        TMTextFormatting F;
        String Plain;
        ParseMTextFormatting(String::fromUtf16(C.In), F, Plain);
        EXPECT_EQ(Plain, String::fromUtf16(C.Plain)) << String::fromUtf16(C.In).toStdString();
        EXPECT_FALSE(F.UseRawText);
    }

    TMTextFormatting F;
    String Plain;
    ParseMTextFormatting(QStringLiteral("{\\fArial|b1|i0|c0|p34;\\H2.5x;Hello}"), F, Plain);
    EXPECT_EQ(F.Font, QStringLiteral("Arial"));
    EXPECT_TRUE(F.Bold);
    EXPECT_FALSE(F.Italic);
    EXPECT_EQ(F.Color, 0);
    EXPECT_EQ(F.TextHeightFactor, 2.5);
    // Use records which properties the codes set, including those set to "off": italic is false
    // here, yet its bit is present because the font code named it.
    EXPECT_EQ(F.Use, mtuFont | mtuBold | mtuItalic | mtuColor | mtuHeightFactor);

    ParseMTextFormatting(QStringLiteral("\\W0.8;Text"), F, Plain);
    EXPECT_EQ(F.TextWidthFactor, 0.8);
    // F is reused from the parse before, and the font and height bits are gone, so a parse starts
    // from a cleared result.
    EXPECT_EQ(F.Use, mtuWidthFactor);
    ParseMTextFormatting(QStringLiteral("\\Wx;Text"), F, Plain);
    // A value that is not a number gives -1 and raises no error.
    EXPECT_EQ(F.TextWidthFactor, -1);
    // A height without "x" is kept, but not as the text's factor; codes further in are no
    // text-wide formatting.
    ParseMTextFormatting(QStringLiteral("\\H3;a\\C2;b"), F, Plain);
    EXPECT_EQ(F.TextHeightFactor, 3);
    EXPECT_EQ(F.Use, 0);
    EXPECT_EQ(Plain, QStringLiteral("ab"));
    ParseMTextFormatting(QStringLiteral("\\Q15;\\C;x"), F, Plain);
    EXPECT_TRUE(F.Italic);
    EXPECT_EQ(F.Use, mtuItalic | mtuColor);
    EXPECT_EQ(F.Color, 0);
    EXPECT_EQ(Plain, QStringLiteral(";x")) << "a colour without value is only its two characters";
}

TEST(ViewScale, NiceScalesAndPaperFormats)
{
    // The result is the next smaller scale of a fixed list, which begins at 1:20, so 1:2 ends
    // there as well. 1:79 goes to 1:100, while 0.01 itself already moves on to 1:150. From 1
    // upwards the value is returned unchanged.
    EXPECT_DOUBLE_EQ(NiceScale(0.5), 1.0 / 20);
    EXPECT_DOUBLE_EQ(NiceScale(0.01), 1.0 / 150);
    EXPECT_DOUBLE_EQ(NiceScale(1.0 / 120), 1.0 / 150);
    EXPECT_DOUBLE_EQ(NiceScale(1.0 / 79), 1.0 / 100);
    EXPECT_EQ(NiceScale(1.5), 1.5);
    EXPECT_EQ(NiceScale(1), 1);

    // Names are found with one millimetre to spare: A4 upright is 210000 by 297000 and still
    // matches at 211000 by 298000. One unit more in width leads to A3, and beyond 421000 there is
    // no name.
    EXPECT_EQ(FindPaperFormatName(211000, 298000), QStringLiteral("A4v|ISOA"));
    EXPECT_EQ(FindPaperFormatName(211001, 211000), QStringLiteral("A4|ISOA"));
    EXPECT_EQ(FindPaperFormatName(211001, 298000), QStringLiteral("A3|ISOA"));
    EXPECT_EQ(FindPaperFormatName(421000, 100), QStringLiteral("A3|ISOA"));
    EXPECT_EQ(FindPaperFormatName(421001, 100), String());
    EXPECT_EQ(FindPaperFormatName(900, 900), String()) << "the empty entry comes first";
    EXPECT_EQ(FindPaperFormat(100000, 100000), 0);
    // The index search has no such allowance: 210001 already needs the next format, and 420001 is
    // too wide for the largest one and gives -1.
    EXPECT_EQ(FindPaperFormat(210001, 100000), 1);
    EXPECT_EQ(FindPaperFormat(0, 0), -1);
    EXPECT_EQ(FindPaperFormat(420001, 1), -1);
    EXPECT_EQ(PaperFormat(2).Margins.Left, 25000);
}

} // namespace
