/*
 * Checks that a tracked object takes on the pose of its XR node, and stays put where it cannot. A
 * ScriptedXR service plays the headset: the tests set node poses on it, run frames with Step and
 * read the object's transform.
 */
#include "vorn/engine/xr/tracked_pose.h"

#include "support/world_test.h"
#include "support/xr/scripted_xr.h"

namespace Vorn::Testing {
namespace {

/// Notes where its object is at the earliest step of a frame.
class Watcher final : public Component {
public:
    Vector3 seen;

private:
    void OnPhysicsStep() override { seen = GetTransform().Position(); }
};

using TrackedPoseTest = WorldTest;

TEST_F(TrackedPoseTest, AnObjectFollowsItsNodeInTheRigsSpaceWhileEnabledAndTracked) {
    auto& xr = world.AddService<ScriptedXR>();
    SceneObject& rig = AddObject("rig");
    rig.GetTransform().SetPose({10, 0, 0}, Euler(0, 90, 0));
    SceneObject& hand = rig.AddChild("hand");
    const Watcher& watcher = hand.Add<Watcher>();
    auto& pose = hand.Add<TrackedPose>();
    pose.source = XRNode::LeftHand;

    xr.Track({XRNode::Head, {0, 2, 0}});
    xr.Track({XRNode::LeftHand, {0, 1, 1}, Euler(30, 0, 0)});
    Step();
    // The rig's quarter turn maps the node's offset (0, 1, 1) to (1, 1, 0), and its position adds
    // 10 to x. The watcher reads this at the physics step, so the pose has to be applied before
    // it.
    EXPECT_THAT(watcher.seen, IsNear({11, 1, 0}));
    EXPECT_THAT(hand.GetTransform().Rotation(), IsTurnedLike(Euler(30, 90, 0)));

    xr.LoseTracking(XRNode::LeftHand);
    Step();
    pose.SetEnabled(false);
    xr.Track({XRNode::LeftHand});
    Step();
    EXPECT_THAT(watcher.seen, IsNear({11, 1, 0}));
}

TEST_F(TrackedPoseTest, AWorldWithoutAServiceHasNoHeadsetUntilOneIsAdded) {
    // No source is set here, so the test also pins the head as the default node.
    Transform& head = AddObject("head").Add<TrackedPose>().GetTransform();
    head.SetPosition({0, 1, 0});
    EXPECT_TRUE(IXRSystem::Current().InitialiseLoader().Resume());
    IXRSystem::Current().StartSubsystems();
    Step();
    EXPECT_FALSE(IXRSystem::Current().IsDisplayActive());
    EXPECT_EQ(head.Position(), Vector3(0, 1, 0));

    world.AddService<ScriptedXR>().Track({XRNode::Head, {0, 2, 0}});
    Step();
    EXPECT_EQ(head.Position(), Vector3(0, 2, 0));
}

}  // namespace
}  // namespace Vorn::Testing
