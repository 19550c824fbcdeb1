/*
 * Drives a player rig with scripted sticks, buttons, keys and mouse motion, runs frames and checks
 * where the body and the eyes end up. The fixture adds no controller by itself; a test adds those
 * it needs. A local pose on `eyes` stands for where the player is within the tracked space, while
 * locomotion shows in `body`. Input stays as set until a test changes it.
 */
#include "vorn/xr/locomotion/desktop_player_controller.h"
#include "vorn/xr/locomotion/player_ik_controller.h"
#include "vorn/xr/locomotion/teleport_ray.h"
#include "xr/hand_test.h"

namespace Vorn::Testing {
namespace {

using namespace XR;

class LocomotionTest : public HandTest {
protected:
    XRPlayerController& AddPlayer() {
        return rig.Add<XRPlayerController>([&](XRPlayerController& player) { player.headCamera = head; });
    }

    Transform& body = rig.GetTransform();
    Transform& eyes = head.GetTransform();
};

TEST_F(LocomotionTest, TheRightStickSnapsAboutTheHeadOnceASwipe) {
    AddPlayer();
    eyes.SetLocalPosition({1, 1.5F, 0});
    // Yaw is the total so far. From 0.8 to 1 nothing is added, as the stick has not been back to
    // the middle, and three steps an entry would show a turn that repeats while it is held. The
    // last swipe goes back from 90 to 45.
    for (const auto& [stick, yaw] : {std::pair(0.8F, 45.0F), {1, 45}, {0, 45}, {0.8F, 90}, {0, 90}, {-0.3F, 45}}) {
        device.stick = {stick, 0};
        Step(3);
        EXPECT_THAT(body.Rotation(), IsTurnedLike(Euler(0, yaw, 0)));
        // The head is 1 away from the body's origin, so a turn must shift the body too. At 90
        // degrees the offset (1, 1.5, 0) becomes (0, 1.5, -1), and the body has to be at (1, 0,
        // 1).
        EXPECT_THAT(eyes.Position(), IsNear({1, 1.5F, 0}));
    }
}

TEST_F(LocomotionTest, ARigBelowAnotherObjectLeavesTheOneRigRoleToARootRig) {
    SceneObject& inner = AddObject("holder").AddChild("inner rig");
    SceneObject& innerHandObject = inner.AddChild("hand");
    innerHandObject.Add<TrackedPose>().source = XRNode::LeftHand;
    HandController& innerHand = innerHandObject.Add<HandController>();
    const auto& nested = inner.Add<XRPlayerController>([&](XRPlayerController& player) { player.headCamera = head; });
    EXPECT_EQ(log.Count("\"inner rig\" is not a root object"), 1);
    // Null unless there is exactly one controller, so a rig that also picked up the other rig's
    // hand fails the comparison.
    const auto onlyHand = [](const XRPlayerController& player) {
        return player.HandControllers().size() == 1 ? player.HandControllers().front().Get() : nullptr;
    };
    EXPECT_EQ(onlyHand(nested), &innerHand);

    XRPlayerController& kept = AddPlayer();
    Step();
    ASSERT_TRUE(rig.IsActive());
    EXPECT_EQ(onlyHand(kept), &hand);

    // A scene load keeps the root rig and takes the nested one with its scene.
    const Ref<XRPlayerController> root = kept;
    // A Ref can still be tested after the load has destroyed its component, where the plain
    // reference would dangle.
    const Ref<const XRPlayerController> inside = nested;
    World::Current().RegisterScene({"Next", "scenes/next", [](Scene&) {}});
    ASSERT_TRUE(World::Current().LoadScene("Next"));
    Step(2);
    EXPECT_TRUE(root) << "the root rig is kept";
    EXPECT_FALSE(inside) << "the nested rig went with the scene";
    EXPECT_EQ(log.Count("is not a root object"), 1);
}

TEST_F(LocomotionTest, TheLeftStickFliesLevelAtOneSpeed) {
    ScriptedXRDevice& left = xr.ConnectController(XRNode::LeftHand);
    AddHand(XRNode::LeftHand);
    AddPlayer();
    eyes.SetLocalEulerAngles({30, 90, 0});
    // 0.1 is still ignored, while 0.11 already gives the full 1.2 a second. The eyes' yaw of 90
    // makes forward +x and right -z, and their pitch must not leak into y.
    const std::pair<Vector2, Vector3> flights[] = {
        {{0, 0.1F}, {}}, {{0, 0.11F}, {1.2F, 0, 0}}, {{1, 0}, {0, 0, -1.2F}}};
    for (const auto& [stick, inOneSecond] : flights) {
        left.stick = stick;
        Step();
        // The step before lets the new stick value take hold. Putting the body back drops that
        // movement and the previous flight's, so exactly 50 steps, one second, are measured.
        body.SetPosition({});
        Step(50);
        EXPECT_THAT(body.Position(), IsNear(inOneSecond));
    }
}

TEST_F(LocomotionTest, TheArcFindsTheFloorThroughAWallAndTakesThePlayerThere) {
    auto& line = hand.Object().Add<LineRenderer>();
    auto& ray = hand.Object().Add<TeleportRay>();
    AddPlayer();
    eyes.SetLocalPosition({0.3F, 1.5F, 0});
    MoveHand({0, 1.5F, 0});
    EXPECT_FALSE(line.IsEnabled());

    // With nothing to land on, the arc is drawn in full, in the colour that says so.
    Set(XRButton::Primary, true);
    // Fifty points make 49 segments. The expected end fits segments that go 0.16 forward, the
    // first one level and the later ones dropping 0.008 more each time: 49 * 0.16 = 7.84 and 0.008
    // * (1 + 2 + ... + 48) = 9.408.
    ASSERT_EQ(line.points.size(), 50U);
    EXPECT_THAT(line.points.back(), IsNear({0, 1.5F - 9.408F, 7.84F}));
    EXPECT_EQ(line.material->color, ray.invalidColour);

    // A wall in the way is no place to go.
    AddBox("Wall", {0, 1, 1}, {2, 2, 0.1F});
    Step();
    EXPECT_EQ(line.material->color, ray.collisionColour);
    Set(XRButton::Primary, false);
    EXPECT_THAT(body.Position(), IsNear({}));

    // A floor made for it is found through the wall, and letting go takes the player there.
    AddBox("Floor", {0, -0.5F, 0}, {20, 1, 20}).tag = "Teleport";
    Set(XRButton::Primary, true);
    // The floor's top is y = 0. After 19 segments the arc is at z = 3.04 and 0.132 high, and the
    // twentieth would end at -0.02. It is cut 0.132 / 0.152 of the way along, at 3.04 + 0.139 =
    // 3.179.
    const Vector3 target(0, 0, 3.179F);
    EXPECT_TRUE(line.IsEnabled());
    EXPECT_EQ(line.points.size(), 21U);
    EXPECT_THAT(line.points.back(), IsNear(target, 1e-3F));
    EXPECT_EQ(line.material->color, ray.validColour);

    Set(XRButton::Primary, false);
    EXPECT_THAT(eyes.Position(), IsNear(target + Vector3(0, 1.5F, 0), 1e-3F));
    EXPECT_FALSE(line.IsEnabled());
}

TEST_F(LocomotionTest, MouseAndKeysMoveThePlayerUntilAHeadsetIsActive) {
    auto& desktop = rig.Add<DesktopPlayerController>();
    desktop.headCamera = head;
    desktop.cameraContainer = eyes;

    // Keys walk; the mouse alone turns nothing.
    input.FeedButton(KeyCode::W, true);
    input.FeedButton(KeyCode::D, true);
    input.FeedMotion({}, {100, 100});
    Step(50);
    EXPECT_THAT(body.Position(), IsNear(Normalized(Vector3(1, 0, 1)) * 2.0F));
    EXPECT_THAT(eyes.Rotation(), IsTurnedLike({}));

    // With the right button held, it turns the body and tilts the eyes, as far as they go.
    input.FeedButton(MouseButton::Right, true);
    for (const auto& [frame, yaw] : {std::pair(33ms, 30.0F), {7ms, 60}}) {
        input.FeedMotion({}, {200, 0});
        Step(1, frame);
        EXPECT_THAT(body.Rotation(), IsTurnedLike(Euler(0, yaw, 0))) << "at any frame rate";
    }
    // Pitch adds up at 0.15 degrees a pixel and stops at 40 either way: -15 - 45 = -60 is held at
    // -40, and -40 + 105 = 65 is held at 40.
    for (const auto& [pixelsUp, pitch] : {std::pair(100.0F, -15.0F), {300, -40}, {-700, 40}}) {
        input.FeedMotion({}, {0, pixelsUp});
        Step();
        EXPECT_THAT(eyes.LocalRotation(), IsTurnedLike(Euler(pitch, 0, 0)));
    }
    EXPECT_TRUE(input.IsCursorLocked());

    // A headset that shows takes over, and lets the cursor go.
    xr.displayActive = true;
    input.FeedMotion({}, {50, 50});
    Step();
    EXPECT_FALSE(desktop.IsEnabled());
    EXPECT_FALSE(input.IsCursorLocked());
    EXPECT_THAT(eyes.Rotation(), IsTurnedLike({}));
}

TEST_F(LocomotionTest, TheUserPositionTrailsTheHeadByFrameInAHeadsetAndByPhysicsStepOnTheDesktop) {
    XRPlayerController& player = AddPlayer();
    auto& desktop = rig.Add<DesktopPlayerController>();
    desktop.headCamera = head;
    // The curve gives a catch-up rate by distance, 5 at 1 and 10 at 2, for x and z separately. In
    // the 30 ms frame x moves 1 * 5 * 0.03 = 0.15 and z moves -2 * 10 * 0.03 = -0.6. The desktop
    // values fit one physics step of 20 ms instead.
    player.cameraRubberBand = desktop.cameraRubberBand = {{0, 0}, {2, 10}};
    body.SetPose({7, 0, 0}, Euler(0, 90, 0));
    eyes.SetLocalPosition({1, 1.5F, -2});

    Step(1, 30ms);
    EXPECT_THAT(player.UserLocalPosition(), IsNear({0.15F, 0, -0.6F}));
    EXPECT_THAT(desktop.UserLocalPosition(), IsNear({0.1F, 0, -0.4F}));

    player.OnTeleport({3, 0, 3});
    // With the body turned by 90 degrees the head's offset is (-2, 1.5, -1), so the body has to
    // land at (5, 0, 4).
    EXPECT_THAT(eyes.Position(), IsNear({3, 1.5F, 3}));
}

TEST_F(LocomotionTest, ABodyStandsUnderTheHeadAndReachesForTheControllersThatThereAre) {
    const auto addBone = [](SceneObject& parent, const Vector3& position) -> Transform& {
        Transform& bone = parent.AddChild("Bone").GetTransform();
        bone.SetLocalPosition(position);
        return bone;
    };
    SceneObject& figure = AddObject("Figure");
    const auto addArm = [&](float side) {
        Transform& upper = addBone(figure, {0.2F * side, 1.4F, 0});
        Transform& lower = addBone(upper.Object(), {0.3F * side, 0, 0});
        return Arm{upper, lower, addBone(lower.Object(), {0.3F * side, 0, 0})};
    };
    auto& animator = figure.Add<Animator>();
    animator.head = addBone(figure, {0, 1.7F, 0});
    animator.leftArm = addArm(-1);
    animator.rightArm = addArm(1);
    auto& controller = figure.Add<IK::PlayerIKController>();
    controller.player = AddPlayer();
    controller.avatarHead = animator.head;

    // The head follows the eyes, and the right hand its controller; the left has none to reach for.
    body.SetPosition({5, 0, 0});
    eyes.SetLocalEulerAngles({10, 20, 0});
    MoveHand({0.3F, 1.1F, 0.3F}, Euler(0, 0, 40));
    EXPECT_THAT(animator.head->Position(), IsNear(eyes.Position()));
    EXPECT_THAT(animator.head->Forward(), IsNear(eyes.Forward()));
    EXPECT_THAT(animator.rightArm.hand->Position(), IsNear({5.3F, 1.1F, 0.3F}, 1e-3F));
    EXPECT_THAT(animator.rightArm.hand->Rotation(), IsTurnedLike(Euler(0, 0, 40)));
    // The rest pose, carried along with the figure: 5 - 0.8 = 4.2 across, and 1.4 - 0.2 = 1.2 up,
    // as the avatar's head comes down from 1.7 to the eyes at 1.5. That z stays 0 shows the figure
    // does not turn with the head.
    EXPECT_THAT(animator.leftArm.hand->Position(), IsNear({4.2F, 1.2F, 0}));
}

}  // namespace
}  // namespace Vorn::Testing
