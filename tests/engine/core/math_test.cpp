/*
 * Checks rotations, angles, planes and curves against values that can be worked out by hand.
 * Rotations are compared by what they do to a direction or by how they turn, since different
 * angles can describe the same one.
 */
#include "support/world_test.h"
#include "vorn/engine/core/math/curve.h"
#include "vorn/engine/core/math/shapes.h"

namespace Vorn::Testing {
namespace {

// With {90, 0, 90}, Z first takes right to up, then X takes up to forward. In another order the
// result would differ.
TEST(MathTest, TurnsAreLeftHandedAndAppliedZThenXThenY) {
    const struct {
        Vector3 degrees, from, to;
    } cases[] = {
        {{0, 90, 0}, Axis::Forward, Axis::Right}, {{90, 0, 0}, Axis::Forward, -Axis::Up},
        {{0, 0, 90}, Axis::Right, Axis::Up},      {{90, 0, 90}, Axis::Right, Axis::Forward},
        {{90, 90, 0}, Axis::Up, Axis::Right},     {{30, 90, 0}, Axis::Forward, {0.8660254F, -0.5F, 0}},
    };
    for (const auto& [degrees, from, to] : cases) EXPECT_THAT(Euler(degrees) * from, IsNear(to));
}

TEST(MathTest, EulerAnglesReadBackWithinOneTurn) {
    EXPECT_THAT(EulerAngles(Euler(-10, 200, 30)), IsNear({350, 200, 30}, 0.01F));
    // Looking straight up or down, many angles give the same rotation, so the rotations are
    // compared and not the numbers.
    for (const Vector3& degrees : {Vector3(90, 40, 10), Vector3(-90, 40, 10), Vector3(120, -300, 170)}) {
        EXPECT_THAT(Euler(EulerAngles(Euler(degrees))), IsTurnedLike(Euler(degrees), 0.05F));
    }
    EXPECT_EQ(DeltaAngle(350, 10), 20);
    // Half a turn has two equally short ways; the positive one is given.
    EXPECT_EQ(DeltaAngle(180, 0), 180);
}

TEST(MathTest, RotationsBetweenDirections) {
    EXPECT_THAT(LookRotation({1, -1, 0}), IsTurnedLike(Euler(45, 90, 0)));
    // The view runs along the usual up direction, which then cannot settle the roll.
    EXPECT_THAT(LookRotation(Axis::Up) * Axis::Forward, IsNear(Axis::Up));
    EXPECT_THAT(FromToRotation(Axis::Forward, {5, 0, 0}), IsTurnedLike(Euler(0, 90, 0)));
    // Any axis at right angles would do for half a turn, so just the outcome is checked.
    EXPECT_THAT(FromToRotation(Axis::Right, -Axis::Right) * Axis::Right, IsNear(-Axis::Right));
    EXPECT_NEAR(Angle(Euler(0, 350, 0), Euler(0, 20, 0)), 30, 1e-3);
    // From 350, 15 of the 30 degrees lead through zero to 5.
    EXPECT_THAT(RotateTowards(Euler(0, 350, 0), Euler(0, 20, 0), 15), IsTurnedLike(Euler(0, 5, 0)));
    EXPECT_THAT(RotateTowards({}, Euler(0, 20, 0), 90), IsTurnedLike(Euler(0, 20, 0)));
}

TEST(MathTest, WhatHasNoDirectionGivesSoundResults) {
    EXPECT_EQ(Normalized(Vector3()), Vector3());
    EXPECT_EQ(Ray({}, {}).direction, Vector3());
    // Zero lengths and a length whose square overflows a float all give the identity, not NaN.
    for (const Quaternion& rotation : {LookRotation({}), FromToRotation({}, Axis::Up), AngleAxis(30, {}),
                                       Inverse(ZeroQuaternion), Normalized(Quaternion(1e30F, 1e30F, 0, 0))}) {
        EXPECT_EQ(rotation, Quaternion());
    }
    EXPECT_THAT(RotateTowards(ZeroQuaternion, Euler(0, 90, 0), 10), IsTurnedLike(Euler(0, 10, 0)));
}

TEST(MathTest, APlaneIsHitFromEitherSideButNotBehind) {
    // The corners lie a thousandth apart, so their cross product is about a millionth long and
    // must not be taken for zero.
    const Plane wall({0, 0, 2}, {0, 0.001F, 2}, {0.001F, 0.001F, 2});
    EXPECT_THAT(wall.normal, IsNear(-Axis::Forward));
    EXPECT_EQ(wall.Raycast({{}, Axis::Forward}), 2);
    EXPECT_EQ(wall.Raycast({{0, 0, 5}, -Axis::Forward}), 3);
    EXPECT_FALSE(wall.Raycast({{}, -Axis::Forward}));
    EXPECT_FALSE(wall.Raycast({{}, Axis::Right}));
}

TEST(MathTest, ACurveJoinsItsPointsAndIsLevelBeyondThem) {
    // Given out of order on purpose. At 1.5 the value is halfway between 10 and 30; an empty curve
    // gives 0.
    const Curve curve{{2, 30}, {0, 10}, {1, 10}};
    EXPECT_THAT((std::array{curve.Evaluate(-1), curve.Evaluate(1.5F), curve.Evaluate(9), Curve().Evaluate(1)}),
                testing::ElementsAre(10, 20, 30, 0));
}

}  // namespace
}  // namespace Vorn::Testing
