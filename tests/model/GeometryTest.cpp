/*
 * Checks the integer geometry used for hit testing and turning: rotation, vector angles,
 * rectangles, distances to segments and arcs, line crossings and angle reduction. Angles grow from
 * the x axis towards positive y and are in whole degrees, except that VectorAngle answers in
 * tenths. Several tests run a table of cases through one function, and the tables fix the rounding
 * and the edge cases as well.
 */
#include "model/Geometry.h"

#include <gtest/gtest.h>

namespace tervan {
namespace {

// Turns the point in place and rounds to the nearest: (10, 0) by 45 degrees gives 7.07 on each
// axis, so 7. An angle beyond one turn works too: 999 is 279 after two turns, which gives (1.56,
// -9.88), so (2, -10).
TEST(GeometryTest, RotateVector) {
    struct Case {
        TPoint in;
        int angle;
        TPoint out;
    } cases[] = {
        {{10, 0}, 90, {0, 10}},   {{10, 0}, 45, {7, 7}},     {{0, 0}, 45, {0, 0}},
        {{10, 0}, -90, {0, -10}}, {{3, 4}, 180, {-3, -4}},   {{0, 10}, 90, {-10, 0}},
        {{0, -10}, 90, {10, 0}},  {{-10, 0}, 360, {-10, 0}}, {{10, 0}, 999, {2, -10}},
    };
    for (const Case& c : cases) {
        TPoint p = c.in;
        RotateVector(p, c.angle);
        EXPECT_EQ(p, c.out) << c.in.X << "," << c.in.Y << " by " << c.angle;
    }
}

// (-10, -1) lies 5.71 degrees past 180, so 1857. The zero vector has no direction and gets 2700,
// the same as straight down.
TEST(GeometryTest, VectorAngleInTenths) {
    struct Case {
        TVector32 v;
        int tenths;
    } cases[] = {{{10, 0}, 0},     {{10, 10}, 450}, {{0, 10}, 900},    {{-10, 0}, 1800},
                 {{0, -10}, 2700}, {{0, 0}, 2700},  {{10, -10}, 3150}, {{-10, -1}, 1857}};
    for (const Case& c : cases)
        EXPECT_EQ(VectorAngle(c.v), c.tenths) << c.v.X << "," << c.v.Y;
}

TEST(GeometryTest, RectanglesInEitherOrder) {
    // Both rectangles cover the same area, one with the larger y as its top and one with the
    // smaller, and the functions must treat them alike.
    TRect yUp{0, 10, 20, 0};
    TRect screen{0, 0, 20, 10};
    for (TPoint p : {TPoint{0, 0}, TPoint{20, 10}, TPoint{10, 5}, TPoint{21, 5}, TPoint{10, -1}}) {
        EXPECT_EQ(PointInRect(p, yUp), PointInRect(p, screen));
        EXPECT_EQ(SegmentTouchesRect(p, {30, 30}, yUp), SegmentTouchesRect(p, {30, 30}, screen));
    }
    TRect r{};
    AddBounds(r, {5, 8, 9, 2});
    EXPECT_EQ(r, (TRect{5, 8, 9, 2})) << "an empty rectangle is replaced";
    AddBounds(r, {0, 0, 20, 3});
    EXPECT_EQ(r, (TRect{0, 8, 20, 0}));
    TRect u{0, 0, 20, 10};
    RectUnion(u, {-5, 3, 2, 30});
    EXPECT_EQ(u, (TRect{-5, 30, 20, 0}));
}

// The tolerance of 2 is inclusive, and past an end it applies to each axis on its own: (12, 12) is
// 2.8 from (10, 10) and still counts, (13, 10) does not.
TEST(GeometryTest, PointNearSegment) {
    struct Case {
        TPoint p, a, b;
        bool near;
    } cases[] = {
        {{-2, 1}, {0, 0}, {10, 0}, true},  // beyond the end, within the tolerance
        {{12, -2}, {0, 0}, {10, 0}, true}, // the other end
        {{13, 0}, {0, 0}, {10, 0}, false},  {{5, 3}, {0, 0}, {10, 0}, false},
        {{2, -2}, {0, 0}, {0, 10}, true},   {{0, 13}, {0, 0}, {0, 10}, false},
        {{5, 6}, {0, 0}, {10, 10}, true},  // distance 0.7
        {{5, 8}, {0, 0}, {10, 10}, true},  // |c| = 30, 30 / 14.14 rounds to 2
        {{5, 9}, {0, 0}, {10, 10}, false}, // 40 / 14.14 rounds to 3
        {{12, 12}, {0, 0}, {10, 10}, true}, {{13, 10}, {0, 0}, {10, 10}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointNearSegment(c.p, c.a, c.b, 2), c.near)
            << c.p.X << "," << c.p.Y << " to " << c.a.X << "," << c.a.Y << "-" << c.b.X << ","
            << c.b.Y;
    // The differences reach 60,000 on each axis, and their product of 3,600,000,000 is more than a
    // signed 32-bit integer holds.
    EXPECT_TRUE(PointNearSegment({30000, -30000}, {-30000, 30000}, {30000, -30000}, 2))
        << "products of far points do not overflow";
}

// Edges belong to the rectangle: (-5, 5) to (5, 15) meets x = 0 at y = 10 and touches, while (-5,
// 0) to (5, -10) is at y = -5 there and misses.
TEST(GeometryTest, SegmentTouchesRect) {
    TRect r{0, 10, 10, 0};
    struct Case {
        TPoint a, b;
        bool touches;
    } cases[] = {
        {{5, 5}, {50, 50}, true},   // an end inside
        {{5, -5}, {5, 20}, true},   // spans vertically, inside horizontally
        {{-5, 5}, {20, 5}, true},   // spans horizontally
        {{-5, 0}, {5, -10}, false}, // passes below the corner
        {{-5, 5}, {5, 15}, true},   // crosses the left edge
        {{10, -5}, {10, 20}, true}, // lies on the right edge
        {{11, -5}, {11, 20}, false}, {{-20, -20}, {-10, 30}, false},
        {{-5, 12}, {12, -5}, true}, // crosses a corner region diagonally
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentTouchesRect(c.a, c.b, r), c.touches)
            << c.a.X << "," << c.a.Y << "-" << c.b.X << "," << c.b.Y;
}

TEST(GeometryTest, ArcsTestTheirCircle) {
    TArc arc{{0, 0}, 10, 0, 180};
    EXPECT_TRUE(PointNearArc({0, 10}, arc, 2));
    EXPECT_TRUE(PointNearArc({7, 8}, arc, 2));
    EXPECT_FALSE(PointNearArc({0, -10}, arc, 2)) << "below: outside the angles";
    EXPECT_FALSE(PointNearArc({0, 5}, arc, 2));
    TArc turned{{0, 0}, 10, 270, 450};
    EXPECT_FALSE(PointNearArc({10, 1}, turned, 2)) << "angles are compared as stored";
    EXPECT_TRUE(PointNearArc({0, -10}, turned, 2));
    EXPECT_TRUE(ArcTouchesRect(arc, {-20, 5, 20, 0}));
    EXPECT_TRUE(ArcTouchesRect(arc, {9, 2, 20, -2})) << "the circle's lower half counts too";
    // Its corners are 4.24 from the centre, so it does not reach the circle of radius 10.
    EXPECT_FALSE(ArcTouchesRect(arc, {-3, 3, 3, -3})) << "a rectangle inside the circle";
    EXPECT_FALSE(ArcTouchesRect(arc, {20, 20, 30, 10}));
}

TEST(GeometryTest, IntersectLines) {
    struct Case {
        TPoint p1;
        int a1;
        TPoint p2;
        int a2;
        TPoint out;
    } cases[] = {
        {{0, 0}, 0, {10, 20}, 90, {10, 0}},   {{10, 20}, 90, {0, 0}, 0, {10, 0}},
        {{0, 0}, 45, {10, 0}, 135, {5, 5}},   {{0, 5}, 0, {3, -7}, 45, {15, 5}},
        {{99, 99}, 30, {0, 0}, 30, {-1, -1}}, // equal angles: left unchanged
    };
    for (const Case& c : cases) {
        // Starts at a value that none of the crossings has, so the case of equal angles shows that
        // the point was not written.
        TPoint p{-1, -1};
        IntersectLines(p, c.p1, c.a1, c.p2, c.a2);
        EXPECT_EQ(p, c.out) << c.a1 << " with " << c.a2;
    }
}

// A wire angle is reduced by half turns to below 180: 1134 less six of them is 54. A component
// angle keeps 360 itself and loses whole turns above it, so 395 gives 35.
TEST(GeometryTest, AngleReductions) {
    EXPECT_EQ(ReduceWireAngle(180), 0);
    EXPECT_EQ(ReduceWireAngle(-45), 135);
    EXPECT_EQ(ReduceWireAngle(135 + 999), 54);
    EXPECT_EQ(ReduceComponentAngle(395), 35);
    EXPECT_EQ(ReduceComponentAngle(360), 360);
    EXPECT_EQ(ReduceComponentAngle(-35), 325);
    EXPECT_EQ(ReduceComponentAngle(999 + 10), 289);
    EXPECT_EQ(PerpendicularAngle(0), 90);
    EXPECT_EQ(PerpendicularAngle(135), 45);
}

} // namespace
} // namespace tervan
