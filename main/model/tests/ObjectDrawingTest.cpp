// What the roots and the join groups draw themselves: junction dots and warning icons.
#include "ModelTestSupport.h"

#include "model/Joins.h"
#include "model/MainObject.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace modeltest;

namespace {

// Pins live with the symbols, above the model; the groups see them only through IsConnection.
class TTestPin : public TJoinPoint {
public:
    using TJoinPoint::TJoinPoint;
    bool IsConnection() const override { return true; }
};

// The kinds of member a case can name; Add turns each into a class, status flags and visibility.
enum TMember {
    Line,
    HiddenLine,
    JumperLine,
    Pin,
    AlwaysPin,
    NoDotPin,
    HiddenAlwaysPin
};

// One spot of a page at (50, 50), one document unit per pixel.
struct TJoinDotTest : ::testing::Test {
    TDrawFixture Fix{100, 100, TLongPoint{100, 100}};
    std::vector<std::unique_ptr<TJoinPoint>> Points;
    // Declared after Points, so it is destroyed first, while the points it refers to still exist.
    TJoin Join;

    // Whether pins count is a setting of the whole process; a case that turned it off must not
    // affect later tests.
    ~TJoinDotTest() override { SetDotsCountConnections(true); }

    // Puts a new member on the common spot and connects it. Points owns the object, the join only
    // gets its address, and the returned pointer is valid until Points is cleared.
    TJoinPoint* Add(TMember M)
    {
        const T3DLongPoint At{50, 50, 0};
        const bool IsPin = M == Pin || M == AlwaysPin || M == NoDotPin || M == HiddenAlwaysPin;
        Cardinal Status = 0;
        if (M == AlwaysPin || M == HiddenAlwaysPin)
            Status |= cs_AlwaysShowDot;
        if (M == NoDotPin)
            Status |= cs_NoDotCount;
        if (M == JumperLine)
            Status |= sp_JumperLink;
        Points.push_back(IsPin ? std::make_unique<TTestPin>(At, Status)
                               : std::make_unique<TJoinPoint>(At, Status));
        if (M == HiddenLine || M == HiddenAlwaysPin)
            Points.back()->SetVisible(false);
        Join.ConnectPoint(Points.back().get());
        return Points.back().get();
    }
    // Sets up the bitmap anew before each call, so ink of an earlier dot cannot count, and takes
    // any ink at all as a dot.
    bool Dotted(const TJoinPoint* P, bool AnyMember = false, int Size = 2)
    {
        Fix.Bitmap.SetSize(100, 100);
        Fix.DC->SetCanvas(&Fix.Canvas());
        DrawJoinDot(Fix.DC.get(), P, Size, AnyMember, 0x0000FF);
        return InkCount(Fix.Bitmap.Image()) > 0;
    }
};

} // namespace

TEST_F(TJoinDotTest, ThreeVisibleLinesOrAPinThatAsksForIt)
{
    struct TCase {
        const char* Name;
        std::vector<TMember> Members;
        bool CountPins; // off in mounting mode
        bool Dot;
    };
    // Three visible members make a dot, so four lines with one hidden still do. Pins count only
    // while CountPins is on: a pin and two lines then come to three, otherwise to two. A visible
    // always-dot pin needs no count, while a jumper link or a no-count pin suppresses the dot even
    // beside three lines.
    const TCase Cases[] = {
        {"three lines", {Line, Line, Line}, true, true},
        {"two lines", {Line, Line}, true, false},
        {"two lines and an always-dot pin", {Line, Line, AlwaysPin}, true, true},
        {"a lone always-dot pin", {AlwaysPin}, true, true},
        {"three lines, one hidden", {Line, HiddenLine, Line}, true, false},
        {"four lines, one hidden", {Line, HiddenLine, Line, Line}, true, true},
        {"a jumper link among them", {Line, Line, Line, JumperLine}, true, false},
        {"a pin that does not count", {Line, Line, Line, NoDotPin}, true, false},
        {"a pin and two lines", {Pin, Line, Line}, true, true},
        {"mounting mode: a pin and two lines", {Pin, Line, Line}, false, false},
        {"mounting mode: an always-dot pin", {AlwaysPin, Line, Line}, false, true},
        {"always, but only hidden members", {HiddenAlwaysPin, HiddenLine}, true, false},
        {"always: the first visible member", {HiddenAlwaysPin, HiddenLine, Line}, true, true},
    };
    for (const TCase& C : Cases) {
        // The join goes first, because it still holds the addresses of the points freed by the
        // next line.
        Join.Clear();
        Points.clear();
        SetDotsCountConnections(C.CountPins);
        for (TMember M : C.Members)
            Add(M);
        // Asking Items(0) is enough, since one member draws the dot for the whole spot.
        EXPECT_EQ(Dotted(Join.Items(0)), C.Dot) << C.Name;
    }
}

TEST_F(TJoinDotTest, OneDotPerSpotInTheGivenSizeAndColour)
{
    for (int I = 0; I < 3; ++I)
        Add(Line);
    EXPECT_TRUE(Dotted(Join.Items(0)));
    EXPECT_EQ(Fix.Canvas().Pixel(50, 50), 0x0000FFu);
    // The other members stay silent, so a spot is not painted once per member; AnyMember lifts
    // this for a caller that draws a single one.
    EXPECT_FALSE(Dotted(Join.Items(1)));
    EXPECT_FALSE(Dotted(Join.Items(2)));
    EXPECT_TRUE(Dotted(Join.Items(2), true));

    // 2 x 4 pixels, made odd.
    ASSERT_TRUE(Dotted(Join.Items(0), false, 4));
    const TRect B = InkBox(Fix.Bitmap.Image());
    // Both edges belong to the box, hence the added one: edges 47 and 53 make 7 pixels.
    EXPECT_EQ(B.Right - B.Left + 1, 7);

    // A point that belongs to no join has no dot, even with AnyMember. A null point and a null
    // context are accepted and draw nothing.
    TJoinPoint Loose(T3DLongPoint{50, 50, 0}, 0);
    EXPECT_FALSE(Dotted(&Loose, true));
    EXPECT_FALSE(Dotted(nullptr, true));
    EXPECT_NO_THROW(DrawJoinDot(nullptr, Join.Items(0), 2, true, clBlack));
}

namespace {

// A box the descendants may make as wide as they like.
class TWideIconPoint : public TStatusPoint {
public:
    using TStatusPoint::TStatusPoint;
    // Set by the test and handed out unchanged, whatever the position of the point.
    TLongBox Box;
    bool GetWarningIconRect(TLongBox& ARect) const override
    {
        ARect = Box;
        return true;
    }
};

struct TWarningIconTest : ::testing::Test {
    // 100 document units per pixel, Y up.
    TDrawFixture Fix{100, 100, TLongPoint{10000, 10000}};
    TWarningIconTest()
    {
        // Plain red, so the icon differs from the white ground at every pixel, even after it is
        // scaled.
        QImage Picture(10, 10, QImage::Format_RGB32);
        Picture.fill(QColor(255, 0, 0));
        SetWarningPicture(Picture);
    }
    // The picture is shared by the whole process; a null image takes it away again for the tests
    // that follow.
    ~TWarningIconTest() override { SetWarningPicture(QImage()); }
};

} // namespace

TEST_F(TWarningIconTest, PointsShowTheIconAtTheLowerLeftOfTheirBoxOnScreenOnly)
{
    TStatusPoint P(T3DLongPoint{5000, 5000, 0}, 0);
    // The box is 4000 units wide, so the picture of 10 pixels is stretched to 40.
    P.DrawWarningIcon(Fix.DC.get(), false);
    // The icon is as wide as the box (3000 to 7000 both ways), placed at its lower left;
    // the right and bottom pixel rows lie outside, as for every box.
    EXPECT_EQ(InkBox(Fix.Bitmap.Image()), (TRect{30, 30, 69, 69}));
    EXPECT_EQ(Fix.Canvas().Pixel(40, 60), RGB(255, 0, 0));
    // With true the icon is wiped out again. The checks below need this blank canvas, as they
    // expect no ink at all.
    P.DrawWarningIcon(Fix.DC.get(), true);
    EXPECT_EQ(InkCount(Fix.Bitmap.Image()), 0);

    // Printing and PDF output are turned on one at a time, so each must suppress the icon by
    // itself.
    Fix.DC->SetPrinting(true);
    P.DrawWarningIcon(Fix.DC.get(), false);
    Fix.DC->SetPrinting(false);
    Fix.DC->SetPDFOutPut(true);
    P.DrawWarningIcon(Fix.DC.get(), false);
    Fix.DC->SetPDFOutPut(false);
    // Both flags are off again here, so a missing icon can only come from the object having no
    // place.
    TStatusObject NoPlace;
    NoPlace.DrawWarningIcon(Fix.DC.get(), false);
    EXPECT_EQ(InkCount(Fix.Bitmap.Image()), 0);
}

TEST_F(TWarningIconTest, BoxWiderThanTheCoordinateRangeOverflows)
{
    TWideIconPoint P(T3DLongPoint{5000, 5000, 0}, 0);
    // Each edge fits into 32 bits, but the width of 4000000000 is above the limit of 2147483647.
    // The exception must come before anything is painted.
    P.Box = TLongBox{-2000000000, 2000000000, 0, 10, 0, 0};
    EXPECT_THROW(P.DrawWarningIcon(Fix.DC.get(), false), EIntOverflow);
    EXPECT_EQ(InkCount(Fix.Bitmap.Image()), 0);
    // The size is the width whichever way round the box is given.
    P.Box = TLongBox{7000, 3000, 3000, 7000, 0, 0};
    P.DrawWarningIcon(Fix.DC.get(), false);
    // The icon starts at the first X given, 7000 or pixel 70, and runs 40 pixels to the right.
    // Pixel 80 would stay white if the edges were swapped into order first.
    EXPECT_EQ(Fix.Canvas().Pixel(80, 60), RGB(255, 0, 0));
}
