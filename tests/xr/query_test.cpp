/*
 * Checks geometric queries against results that can be worked out by hand, mostly from unit axes
 * and a right triangle with legs of 2 in the plane z = 0. Tables hold the inputs or the found
 * result beside the expected one, and a loop compares them. How a query says that it found nothing
 * differs: an empty optional, infinity or a zero line.
 */
#include "vorn/xr/geometry/query.h"

#include <cmath>

#include "support/world_test.h"

namespace Vorn::Testing {
namespace {

using namespace Geometry::Query;

constexpr Vector3 X = Axis::Right;
constexpr Vector3 Y = Axis::Up;
constexpr Vector3 Z = Axis::Forward;
constexpr Vector3 O{0, 0, 0};
const Triangle Corner{O, 2.0F * X, 2.0F * Y};

TEST(Query, FindsClosestSegments) {
    const Ray up(O, Y);
    const Line upright{O, Y};
    // The normal is Y, so clipping keeps what is above y = 0. A segment lying in the plane is
    // dropped like one below it, and both give Line::Zero().
    const Plane ground(Y, O);
    // Corner a is 1 above a point inside `Corner` and the other two are 3 above its plane, so a is
    // the closest. The found line starts at a in both argument orders, even when its triangle
    // comes second.
    const Triangle above{{0.5F, 0.5F, 1}, {0, 0, 3}, {1, 0, 3}};
    // In "rays skew" the second ray is (1 - s, 2 + s, 1), nearest to the y axis at s = 1, hence
    // (0, 3, 0) and (0, 3, 1). A ray stops at its origin, so "ray passes below" gives O, while
    // "line goes back" follows the same input down to y = -2.
    const std::tuple<const char*, Line, Line> cases[] = {
        {"rays cross", ClosestPointRayRay(up, {{1, 2, 0}, -X}), {{0, 2, 0}, {0, 2, 0}}},
        {"rays skew", ClosestPointRayRay(up, {{1, 2, 1}, Y - X}), {{0, 3, 0}, {0, 3, 1}}},
        {"ray points away", ClosestPointRayRay(up, {{1, 2, 0}, X}), {{0, 2, 0}, {1, 2, 0}}},
        {"ray passes below", ClosestPointRayRay(up, {{1, -2, 0}, -X}), {O, {0, -2, 0}}},
        {"both behind", ClosestPointRayRay(up, {{1, -2, 0}, X}), {O, {1, -2, 0}}},
        {"parallel", ClosestPointRayRay(up, {{1, -3, 0}, Y}), {O, X}},
        {"opposed", ClosestPointRayRay(up, {{1, 5, 0}, -Y}), {{0, 5, 0}, {1, 5, 0}}},
        {"no direction", ClosestPointRayRay(up, {{1, 2, 0}, O}), {{0, 2, 0}, {1, 2, 0}}},
        {"line goes back", ClosestPointLineRay(up, {{1, -2, 0}, -X}), {{0, -2, 0}, {0, -2, 0}}},
        {"line, ray away", ClosestPointLineRay(up, {{1, -2, 0}, X}), {{0, -2, 0}, {1, -2, 0}}},
        {"segment ends short", ClosestPointLineRay(upright, {{1, 2, 0}, Y - X}), {Y, {0, 3, 0}}},
        {"segments cross", ClosestPointLineLine({-Y, Y}, {Z - X, Z + X}), {O, Z}},
        {"second starts beyond", ClosestPointLineLine({-Y, Y}, {X, 2.0F * X + Y}), {O, X}},
        {"second ends before", ClosestPointLineLine({-Y, Y}, {2.0F * X + Y, X}), {O, X}},
        {"two points", ClosestPointLineLine({X, X}, {Z, Z}), {X, Z}},
        {"point first", ClosestPointLineLine({X, X}, {-Y, Y}), {X, O}},
        {"point second", ClosestPointLineLine({-Y, Y}, {X, X}), {O, X}},
        {"same triangle", ClosestPointTriangleTriangle(Corner, Corner), {O, O}},
        {"corner of the first", ClosestPointTriangleTriangle(above, Corner), {above.a, {0.5F, 0.5F, 0}}},
        {"corner of the second", ClosestPointTriangleTriangle(Corner, above), {above.a, {0.5F, 0.5F, 0}}},
        {"start clipped", LinePlaneIntersection({-Y, Y + 2.0F * X}, ground), {X, Y + 2.0F * X}},
        {"end clipped", LinePlaneIntersection({Y, -Y}, ground), {Y, O}},
        {"level above", LinePlaneIntersection({Y, Y + X}, ground), {Y, Y + X}},
        {"level on it", LinePlaneIntersection({Z, X}, ground), Line::Zero()},
        {"all below", LinePlaneIntersection({-Y, -2.0F * Y}, ground), Line::Zero()},
    };
    for (const auto& [name, found, expected] : cases) {
        EXPECT_THAT(found.start, IsNear(expected.start)) << name;
        EXPECT_THAT(found.end, IsNear(expected.end)) << name;
    }
}

TEST(Query, ClipsASegmentToAPlaneToTheLastBit) {
    // Worked out apart from the code, rounding each step to single precision: q = n * -d, u = the unit direction,
    // k = u . n, and an end behind the plane moves to x + u * (n . (q - x) / k). The planes' normals are normalised.
    const std::tuple<Line, Plane, Line> cases[] = {
        {{{0x1.e7ae14p+1F, -0x1.d0a3d8p+1F, 0x1.6f5c28p+1F}, {-0x1.ae147ap+0F, -0x1.6cccccp+1F, -0x1.87ae14p+1F}},
         Plane{{-0x1.87ae14p+0F, 0x1.43d70ap+1F, -0x1.466666p+1F}, 0x1.4cccccp-1F},
         {{-0x1.cf422p-2F, -0x1.831ff8p+1F, -0x1.bbe858p+0F}, {-0x1.ae147ap+0F, -0x1.6cccccp+1F, -0x1.87ae14p+1F}}},
        {{{-0x1.c147aep+1F, 0x1.9c28f6p+0F, 0x1.2e147ap+0F}, {0x1.f851ecp+1F, 0x1.4a3d7p+1F, -0x1.b851ecp+0F}},
         Plane{{-0x1.d1eb86p-1F, 0x1.59999ap+0F, -0x1.e8f5c2p+1F}, -0x1.3d70a4p-2F},
         {{-0x1.78a06ep+1F, 0x1.af1442p+0F, 0x1.eb090cp-1F}, {0x1.f851ecp+1F, 0x1.4a3d7p+1F, -0x1.b851ecp+0F}}},
        {{{-0x1p+2F, -0x1.651eb8p+1F, -0x1.9851ecp+1F}, {-0x1.170a3ep+0F, -0x1.e66666p+1F, 0x1.7eb852p+1F}},
         Plane{{0x1.d1eb86p-1F, -0x1.67ae14p+1F, -0x1.fae148p+0F}, -0x1.3851ecp+0F},
         {{-0x1p+2F, -0x1.651eb8p+1F, -0x1.9851ecp+1F}, {-0x1.5633e6p+0F, -0x1.db7052p+1F, 0x1.3ba67ap+1F}}},
        {{{-0x1.170a3ep+0F, -0x1.828f5cp+1F, 0x1.651eb8p+1F}, {0x1.f851ecp+1F, -0x1.147ae2p-2F, -0x1.0a3d7p-3F}},
         Plane{{-0x1.a7ae14p+1F, -0x1.970a3ep+1F, -0x1.428f5cp+0F}, -0x1.e147aep+0F},
         {{-0x1.170a3ep+0F, -0x1.828f5cp+1F, 0x1.651eb8p+1F}, {-0x1.d56acp-1F, -0x1.76710ap+1F, 0x1.5840ap+1F}}},
    };
    // The first two rows clip the start and the last two the end; the other end must come back
    // unchanged. The check uses == because a different order of operations could alter the last
    // bit, which a tolerance would let pass.
    for (const auto& [segment, plane, expected] : cases) {
        const Line found = LinePlaneIntersection(segment, plane);
        EXPECT_EQ(found.start, expected.start);
        EXPECT_EQ(found.end, expected.end);
    }
}

TEST(Query, FindsTheClosestPointInEveryRegionOfATriangle) {
    // One point for each region: three corners, three edges and the inside. All are 1 off the
    // plane, so that height has to drop out. (2, 2, 1) lies past the long edge x + y = 2 and lands
    // on its middle, (1, 1, 0).
    const std::pair<Vector3, Vector3> cases[] = {
        {{-1, -1, 1}, Corner.a}, {{3, -1, 1}, Corner.b}, {{-1, 3, 1}, Corner.c},       {{1, -1, 1}, X},
        {{-1, 1, 1}, Y},         {{2, 2, 1}, X + Y},     {{1, 0.5F, 1}, {1, 0.5F, 0}},
    };
    for (const auto& [point, closest] : cases) EXPECT_THAT(ClosestPointTriangle(point, Corner), IsNear(closest));
}

TEST(Query, IntersectsPlanesAndTriangles) {
    const Plane ceiling(Y, 2.0F * Y);
    EXPECT_EQ(RayPlaneIntersection({O, Y}, ceiling), 2);
    // The distance is signed: the plane is 2 behind this ray.
    EXPECT_EQ(RayPlaneIntersection({O, -Y}, ceiling), -2);
    EXPECT_EQ(RayPlaneIntersection({O, X}, ceiling), std::nullopt);

    EXPECT_FALSE(PlanePlaneIntersection(ceiling, {-Y, O}));
    // The planes y = 2 and x + y = 3 meet at x = 1. The direction fits the cross product of the
    // normals in this order, Y and X + Y, which is -Z.
    const Ray edge = PlanePlaneIntersection(ceiling, {X + Y, 3.0F * X}).value();
    EXPECT_THAT(edge.origin, IsNear({1, 2, 0}));
    EXPECT_THAT(edge.direction, IsNear(-Z));

    // Signed as well, but a miss is infinite, not empty. (1, 1.5) misses because 1 + 1.5 is more
    // than 2. The last ray runs across the triangle within its own plane and counts as a miss.
    const std::pair<Ray, float> rays[] = {
        {{{1, 0.5F, -3}, Z}, 3}, {{{1, 0.5F, 3}, Z}, -3},     {{{1, 1.5F, -3}, Z}, INFINITY},
        {{-X - Z, Z}, INFINITY}, {{{-1, 1, 0}, X}, INFINITY},
    };
    for (const auto& [ray, distance] : rays) {
        EXPECT_EQ(RayTriangleIntersection(Corner.a, Corner.b, Corner.c, ray), distance);
    }
}

TEST(Query, TellsSidesAndAreas) {
    const auto& [a, b, c] = Corner;
    EXPECT_TRUE(PointInTriangle(a, a, b, c));
    EXPECT_TRUE(PointInTriangle({0.5F, 0.5F, 9}, a, b, c));
    // This point is the middle of the long edge and counts as outside, while corner a above counts
    // as inside.
    EXPECT_FALSE(PointInTriangle(X + Y, a, b, c));
    EXPECT_FALSE(PointInTriangle(-X, a, b, c));

    // Three points in a row count as side 1, so a result of 1 does not prove that a point is off
    // the line.
    EXPECT_EQ(PointLineSide({0, 0}, {1, 0}, {5, 0}), 1);
    EXPECT_EQ(PointLineSide({0, 0}, {1, 0}, {5, -1}), -1);

    EXPECT_FLOAT_EQ(TriangleArea(a, b, c, true), 2);
    // Flat triangles along x, whose squared sides are worked out in single precision. Exact squares give exactly 0.
    EXPECT_EQ(TriangleArea(O, X, 3.0F * X), 0);
    // From 0.3 to 0.7 the squares 0.09, 0.16 and 0.49 round so that the area's square comes to -1.1e-10: NaN,
    // unclamped.
    EXPECT_TRUE(std::isnan(TriangleArea(O, 0.3F * X, 0.7F * X)));
    // From 0.2 to 0.7 they round to 0.04000000283, 0.25 and 0.48999998, and the area's square to 7.5437e-10.
    EXPECT_FLOAT_EQ(TriangleArea(O, 0.2F * X, 0.7F * X), 2.746582e-5F);
}

}  // namespace
}  // namespace Vorn::Testing
