/*
 * Poses a small body of bones and checks where they stand after the animator has blended
 * parameters and solved goals for head and hand. The goals come from a helper component that
 * writes them during the inverse kinematics callback of each step, since the animator does not
 * keep them from one frame to the next. Expected places are given in the body's own frame, so
 * errors in converting to world space show up.
 */
#include "vorn/engine/animation/animator.h"

#include "support/world_test.h"

namespace Vorn::Testing {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

class Puppeteer final : public Component {
public:
    // While this is empty the animator gets no goals, which is how a test lets go of the head and
    // hand.
    std::optional<Animator::Goals> goals;

private:
    void OnInverseKinematics() override {
        if (goals) Object().Require<Animator>().goals = *goals;
    }
};

/// A body away from the origin and turned, whose right arm of 0.3 and 0.25 m is stretched out to the side.
class AnimatorTest : public WorldTest {
protected:
    // The arm hangs from the shoulder at (0.2, 1.5, 0) in the body's frame. Each bone's position
    // is relative to its parent, so the hand rests 0.55 to the side of the shoulder.
    AnimatorTest() {
        body.SetPose({5, 0, 2}, Euler(0, 70, 0));
        animator.head = AddBone(body, {0, 1.7F, 0});
        arm.upper = AddBone(body, {0.2F, 1.5F, 0});
        arm.lower = AddBone(*arm.upper, {0.3F, 0, 0});
        arm.hand = AddBone(*arm.lower, {0.25F, 0, 0});
    }

    static Transform& AddBone(const Transform& parent, const Vector3& position) {
        Transform& bone = parent.Object().AddChild("bone").GetTransform();
        bone.SetLocalPosition(position);
        return bone;
    }

    // The offset is along the body's axes, not the world's, and starts at the shoulder, so its
    // length can be compared directly with the reach of the arm.
    Vector3 FromShoulder(const Vector3& offset) const { return arm.upper->Position() + body.DirectionToWorld(offset); }

    Transform& body = AddObject("body").GetTransform();
    Animator& animator = body.Object().Add<Animator>();
    Puppeteer& puppeteer = body.Object().Add<Puppeteer>();
    Arm& arm = animator.rightArm;
};

TEST_F(AnimatorTest, AParameterBlendsItsBonesWithinTheirRange) {
    Transform& finger = AddBone(*arm.hand, {});
    animator.blends = {{"Grip", finger, Euler(10, 0, 0), Euler(90, 0, 0)}};
    // No blend uses this parameter, so setting it must not disturb the finger.
    animator.SetFloat("Point", 1);
    // The value is held to 0 to 1 before blending: -1 gives 10 degrees, 7 gives 90, and 0.25 gives
    // 10 + 0.25 * 80 = 30.
    for (const auto& [grip, pitch] : std::map<float, float>{{-1, 10}, {0.25F, 30}, {7, 90}}) {
        animator.SetFloat("Grip", grip);
        Step();
        EXPECT_THAT(finger.LocalRotation(), IsTurnedLike(Euler(pitch, 0, 0))) << grip;
    }
    // NaN counts as the low end of the range and does not spread into the bone's rotation.
    animator.SetFloat("Grip", NaN);
    Step();
    EXPECT_THAT(finger.LocalRotation(), IsTurnedLike(Euler(10, 0, 0)));
}

TEST_F(AnimatorTest, AHandReachesItsGoalOrComesAsNearAsItCan) {
    struct Case {
        Vector3 goal;
        Vector3 reached;
    };
    // The hand can be from 0.3 - 0.25 = 0.05 to 0.3 + 0.25 = 0.55 from the shoulder. Goals beyond
    // either limit keep their direction and are pulled to it, so 9 ahead becomes 0.55 and 0.01
    // becomes 0.05. A NaN goal leaves the hand at its resting place but still applies the
    // rotation.
    for (const auto& [goal, reached] : {
             Case{{0, -0.1F, 0.4F}, {0, -0.1F, 0.4F}},
             Case{{-0.3F, 0, 0}, {-0.3F, 0, 0}},
             Case{{0, -0.4F, -0.2F}, {0, -0.4F, -0.2F}},
             Case{{0, 0, 9}, {0, 0, 0.55F}},
             Case{{-9, 0, 0}, {-0.55F, 0, 0}},
             Case{{0, 0, 0.01F}, {0, 0, 0.05F}},
             Case{{NaN, 0, 0}, {0.55F, 0, 0}},
         }) {
        puppeteer.goals = {.rightHand = {FromShoulder(goal), Euler(10, 20, 30), 1, 1}};
        Step();
        EXPECT_THAT(arm.hand->Position(), IsNear(FromShoulder(reached), 1e-3F));
        EXPECT_THAT(arm.hand->Rotation(), IsTurnedLike(Euler(10, 20, 30)));
    }

    puppeteer.goals = {.rightHand = {.position = FromShoulder({0, 0, 0.3F}), .positionWeight = 1}};
    Step();
    // The shoulder is at a height of 1.5 and the goal is level with it, so the elbow must drop by
    // more than 0.2 and not swing sideways or up.
    EXPECT_LT(arm.lower->Position().y, 1.3F) << "The elbow hangs down.";
}

TEST_F(AnimatorTest, WeightsHoldSteadyAndGoalsLastOneFrame) {
    puppeteer.goals = {.look = {body.PointToWorld({1, 1.7F, 0}), 0.5F},
                       .rightHand = {.position = FromShoulder({0, 0, 0.4F}), .positionWeight = 0.5F}};
    // Ten frames show that a weight is applied to the resting pose each time. Applied to the
    // previous result, half of the 90 degree look would grow from 45 to 67.5 in the second frame.
    // The hand stays midway between (0.55, 0, 0) and (0, 0, 0.4).
    Step(10);
    EXPECT_THAT(animator.head->LocalRotation(), IsTurnedLike(Euler(0, 45, 0)));
    EXPECT_THAT(arm.hand->Position(), IsNear(FromShoulder({0.275F, 0, 0.2F})));

    puppeteer.goals.reset();
    Step();
    EXPECT_THAT(animator.head->LocalRotation(), IsTurnedLike({}));
    EXPECT_THAT(arm.hand->Position(), IsNear(FromShoulder({0.55F, 0, 0})));
}

TEST_F(AnimatorTest, ABoneThatIsTurnedBetweenFramesKeepsItsNewPose) {
    puppeteer.goals = {.look = {body.PointToWorld({1, 1.7F, 0}), 1}};
    Step();
    // These turns are made on top of a solved frame. The animator must take them as the new
    // resting pose, or it would overwrite them with the one it saved earlier once the goal is
    // gone.
    animator.head->SetLocalRotation(Euler(20, 0, 0));
    arm.hand->SetLocalRotation(Euler(0, 0, 30));
    Step();
    puppeteer.goals.reset();
    Step();
    EXPECT_THAT(animator.head->LocalRotation(), IsTurnedLike(Euler(20, 0, 0)));
    EXPECT_THAT(arm.hand->LocalRotation(), IsTurnedLike(Euler(0, 0, 30)));
}

}  // namespace
}  // namespace Vorn::Testing
