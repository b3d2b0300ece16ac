/*
 * Feeds outlines vertex by vertex to a point-in-polygon test and checks both of its answers,
 * inside and on the boundary. The cases go through one helper that sets the point, adds the
 * vertices in order and then reads the results, so one test object serves many polygons. Later
 * cases turn to vertices shared by two edges, outlines without area and coordinates at the end of
 * the integer range.
 */
#include "model/PointInPolyLine.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using TVertices = std::vector<std::pair<Integer, Integer>>;

struct TAnswer {
    bool Inside;
    bool AtBoundary;
};

// Initialize has to come first: it sets the point and must drop what the previous outline left in
// a reused object. No closing edge is added here, so an outline is closed only when its list ends
// with its first vertex again.
TAnswer Feed(TPointInPolygonTest& ATest, const TVertices& APolygon, Integer AX, Integer AY)
{
    ATest.Initialize(AX, AY);
    for (const auto& [x, y] : APolygon)
        ATest.AddVertex(x, y);
    return {ATest.IsInside(), ATest.AtBoundary()};
}

} // namespace

TEST(PointInPolygon, SquareWithAndWithoutRepeatedVertices)
{
    const TVertices square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    const TVertices repeated{{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 10}, {0, 0}};
    const TVertices clockwise{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    const struct {
        Integer X, Y;
        bool Inside, AtBoundary;
    } points[] = {
        {5, 5, true, false},   {15, 5, false, false}, {10, 5, false, true},  {0, 0, false, true},
        {0, 5, false, true},   {5, 10, false, true},  {10, 10, false, true}, {5, -1, false, false},
        {-1, 5, false, false}, {1, 9, true, false},   {5, 11, false, false},
    };
    TPointInPolygonTest test; // one object reused, as the page does
    for (const TVertices* polygon : {&square, &repeated, &clockwise}) {
        for (const auto& p : points) {
            SCOPED_TRACE(testing::Message() << "(" << p.X << "," << p.Y << ")");
            const TAnswer answer = Feed(test, *polygon, p.X, p.Y);
            EXPECT_EQ(answer.Inside, p.Inside);
            EXPECT_EQ(answer.AtBoundary, p.AtBoundary);
        }
    }
    // Eight vertices go in and three of them repeat their predecessor, which leaves 5, the closing
    // vertex included.
    Feed(test, repeated, 5, 5);
    EXPECT_EQ(test.VertexCount(), 5);
    EXPECT_EQ(test.IntersectionCount(), 1);
}

TEST(PointInPolygon, SharedVerticesCountOnce)
{
    TPointInPolygonTest test;
    // The lowest vertex of the triangle lies directly below the point.
    EXPECT_TRUE(Feed(test, {{5, 0}, {10, 10}, {0, 10}, {5, 0}}, 5, 5).Inside);
    // Two edges meet at (5, 0) below the point. Counting both would give an even 2 and turn inside
    // into outside.
    EXPECT_EQ(test.IntersectionCount(), 1);
    // A vertex below the point where the outline only touches: two edges, counted twice or not.
    EXPECT_FALSE(Feed(test, {{0, 0}, {5, 2}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 5, 1).Inside);
    EXPECT_TRUE(Feed(test, {{0, 0}, {5, 2}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 5, 3).Inside);
    // A concave outline with a notch from above.
    const TVertices notch{{0, 0}, {10, 0}, {10, 10}, {6, 10}, {5, 3}, {4, 10}, {0, 10}, {0, 0}};
    // Below (5, 6) lie the notch tip at (5, 3) and the bottom edge, an even number of crossings.
    // Below (5, 2) lies the bottom edge alone.
    EXPECT_FALSE(Feed(test, notch, 5, 6).Inside);
    EXPECT_TRUE(Feed(test, notch, 5, 2).Inside);
    EXPECT_TRUE(Feed(test, notch, 2, 8).Inside);
}

TEST(PointInPolygon, DegenerateOutlinesContainNothing)
{
    TPointInPolygonTest test;
    const TVertices degenerate[] = {
        {},
        {{3, 3}, {3, 3}, {3, 3}},           // one point
        {{0, 0}, {10, 10}},                 // a segment, open
        {{0, 0}, {10, 10}, {0, 0}},         // a segment, closed
        {{0, 0}, {10, 0}, {20, 0}, {0, 0}}, // collinear
    };
    for (const TVertices& outline : degenerate) {
        SCOPED_TRACE(testing::Message() << "outline " << (&outline - degenerate));
        // Both points lie on the diagonal segments, and (3, 3) is also the single repeated point,
        // yet neither may count as inside.
        EXPECT_FALSE(Feed(test, outline, 5, 5).Inside);
        EXPECT_FALSE(Feed(test, outline, 3, 3).Inside);
    }
}

TEST(PointInPolygon, ExtremeCoordinatesDoNotOverflow)
{
    const Integer m = 2147483647;
    TPointInPolygonTest test;
    // Differences between these corners reach 4294967294 and a product of two such differences
    // about 1.8e19, too large for signed 32-bit and 64-bit numbers respectively.
    const TVertices huge{{-m, -m}, {m, -m}, {m, m}, {-m, m}, {-m, -m}};
    EXPECT_TRUE(Feed(test, huge, 0, 0).Inside);
    EXPECT_TRUE(Feed(test, huge, m - 1, -m + 1).Inside);
    EXPECT_TRUE(Feed(test, huge, m, 0).AtBoundary);
    const TVertices slanted{{-m, -m}, {m, m - 1}, {-m, m}, {-m, -m}};
    // The upper edge falls by one unit over the whole width, so this point lies less than one unit
    // below it.
    EXPECT_TRUE(Feed(test, slanted, -m + 1, m - 1).Inside);
    EXPECT_FALSE(Feed(test, slanted, m - 1, -m + 1).Inside);
}
