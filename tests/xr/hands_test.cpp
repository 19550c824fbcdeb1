/*
 * Checks what hands make of their input: controller state, swipes, menu requests, grasping and
 * using. Toys write each call and their own name into one shared list, so a single comparison
 * shows who was reached and in what order. ContactTest works by touch with the tracked hand,
 * DesktopTest with mouse, wheel and keys; both send the same calls to the toys.
 */
#include "vorn/xr/grasping/contact_interaction.h"
#include "vorn/xr/grasping/desktop_interaction.h"
#include "vorn/xr/menu/menu_requesters.h"
#include "xr/hand_test.h"

namespace Vorn::Testing {
namespace {

using namespace XR;
using testing::ElementsAre;
using testing::IsEmpty;
using Calls = std::vector<std::string>;

/// Follows the hand that holds it, and writes down what is done to it.
class Toy final : public Component, public IGraspable, public IUseable {
public:
    // Must be set before the first grasp or use, since Note writes through it unchecked; AddToy
    // does so at once.
    Calls* calls = nullptr;

    void Grasp(Hand& controller) override {
        holder = controller;
        Note("grasp");
    }
    void Release(Hand& /*controller*/) override {
        holder = nullptr;
        Note("release");
    }
    void Use(Hand& /*controller*/) override { Note("use"); }
    void UnUse(Hand& /*controller*/) override { Note("unuse"); }

private:
    void OnLateFrame() override {
        // Takes over the position alone, so turning the hand does not turn the toy.
        if (holder) GetTransform().SetPosition(holder->GetTransform().Position());
    }
    void Note(const std::string& call) const { calls->push_back(call + " " + Object().name); }

    Ref<Hand> holder;
};

class ToyTest : public HandTest {
protected:
    SceneObject& AddToy(std::string name, const Vector3& position) {
        SceneObject& toy = AddBox(std::move(name), position);
        toy.Add<Toy>().calls = &calls;
        return toy;
    }

    // Leaves the list empty, so that the next expectation covers new calls only.
    Calls TakeCalls() { return std::exchange(calls, {}); }

    Calls calls;
};

TEST_F(HandTest, ReadsOnlyItsOwnControllersAndRaisesEdges) {
    std::vector<bool> edges;
    hand.GripPress.AddListener([&](bool pressed) { edges.push_back(pressed); });
    // This device and the next report a grip that is up. Were either of them read, it would
    // contradict the pressed one and spoil the single edge.
    xr.ConnectController(XRNode::LeftHand).buttons[XRButton::Grip] = false;
    xr.Connect(XRCharacteristics::Controller | XRCharacteristics::Right).buttons[XRButton::Grip] = false;
    device.axes[XRAxis::Grip] = 0.75F;
    Set(XRButton::Grip, true);
    Step(3);
    EXPECT_THAT(edges, ElementsAre(true));

    ScriptedXRDevice& later = xr.ConnectController(XRNode::RightHand);
    later.buttons[XRButton::Grip] = false;
    Step();
    EXPECT_THAT(edges, ElementsAre(true, false));
    EXPECT_EQ(hand.GripValue, 0.75F) << "the later device takes over only what it reports";

    // With its pose switched off the hand reads as released, even though the button is pressed
    // again.
    hand.Object().Require<TrackedPose>().SetEnabled(false);
    later.buttons[XRButton::Grip] = true;
    Step();
    EXPECT_FALSE(hand.GripState);

    device.valid = false;
    hand.Vibrate(0.5F, 0.1F);
    EXPECT_THAT(device.impulses, IsEmpty());
    EXPECT_THAT(later.impulses, ElementsAre(ScriptedXRDevice::Impulse{0, 0.5F, 0.1F}));
}

TEST_F(HandTest, VelocityIsTurnedWithTheRig) {
    rig.GetTransform().SetRotation(Euler(0, 90, 0));
    // A quarter turn about the vertical axis takes forward to the right: 3 along z becomes 3 along
    // x, and the upward 1 stays.
    xr.Track({.node = XRNode::RightHand, .velocity = {0, 1, 3}});
    Step();
    EXPECT_THAT(hand.velocity, IsNear({3, 1, 0}));
}

TEST(SwipeEvent, TriggersOnceEachTimeTheAxisLeavesTheDeadZone) {
    // 0.5 triggers and holds its value while the axis stays out. The jump to -0.5 does not
    // trigger, as no update fell in the dead zone; 0.1 resets, and then -0.3 triggers.
    const std::tuple<float, bool, float> updates[] = {
        {0.2F, false, 0},     {0.5F, true, 0.5F}, {0.6F, false, 0.5F},
        {-0.5F, false, 0.5F}, {0.1F, false, 0},   {-0.3F, true, -0.3F},
    };
    SwipeEvent swipe;
    for (const auto& [axis, trigger, value] : updates) {
        swipe.Update(axis);
        EXPECT_EQ(std::pair(swipe.Trigger, swipe.Value), std::pair(trigger, value)) << "at " << axis;
    }
}

TEST_F(HandTest, KeysAndTheMenuButtonAskForTheMenuOnceAPress) {
    Calls requests;
    auto& source = rig.Add<MenuRequestSource>();
    source.OnRequest.AddListener([&](SceneObject& requester) { requests.push_back(requester.name); });
    auto& keys = head.Object().Add<DesktopMenuRequester>();
    keys.source = source;
    keys.buttons = {KeyCode::Tab, KeyCode::M};
    auto& button = hand.Object().Add<HandControllerMenuRequester>([&](auto& requester) {
        requester.source = source;
        requester.handController = hand;
    });

    input.FeedButton(KeyCode::Tab, true);
    // Tab and M go down in the same frame, and each asks for itself, which gives two requests from
    // the head.
    Set(KeyCode::M, true);
    for (const bool isDown : {true, true, false}) Set(XRButton::Menu, isDown);
    button.SetEnabled(false);
    Set(XRButton::Menu, true);
    EXPECT_THAT(requests, ElementsAre("Head", "Head", "Hand"));
}

class ContactTest : public ToyTest {
protected:
    ContactTest() {
        auto& touch = hand.Object().Add<SphereCollider>();
        touch.radius = 0.05F;
        touch.isTrigger = true;
        hand.Object().Add<GraspableObjectGrasper>().controller = hand;
        hand.Object().Add<UseableObjectUser>().controller = hand;
    }
};

TEST_F(ContactTest, TouchesGraspsCarriesAndReleases) {
    AddToy("first", {0, 1, 1});
    SceneObject& second = AddToy("second", {0.22F, 1, 1});
    AddBox("shelf", {0.11F, 0.8F, 1});
    Set(XRButton::Grip, true);
    Set(XRButton::Grip, false);
    EXPECT_THAT(calls, IsEmpty());

    // The toys span -0.1 to 0.1 and 0.12 to 0.32 in x, so at 0.11 the hand's sphere of 0.05
    // touches both, and the later one is grasped. The last place also touches the shelf, which
    // cannot be grasped and must not displace the toy.
    for (const Vector3& place : {Vector3(0, 1, 1), {0.11F, 1, 1}, {0.11F, 0.92F, 1}}) MoveHand(place);
    Set(XRButton::Grip, true);
    MoveHand({2, 2, 2});
    Set(XRButton::Grip, false);
    MoveHand({3, 3, 3});
    EXPECT_THAT(calls, ElementsAre("grasp second", "release second"));
    EXPECT_THAT(second.GetTransform().Position(), IsNear({2, 2, 2}));
}

TEST_F(ContactTest, UsesAllThatItTouchedAtThePress) {
    SceneObject& gun = AddToy("gun", {0, 1, 3});
    // The gun itself is 2 m beyond the hand's reach; it is used because the touched lever is its
    // child.
    AddToy("lever", {0, 1, 1}).SetParent(&gun);
    AddToy("bystander", {2, 1, 1});

    MoveHand({0, 1, 1});
    Set(XRButton::Trigger, true);
    // On the bystander at the release, yet the end of use goes to those that were used at the
    // press.
    MoveHand({2, 1, 1});
    Set(XRButton::Trigger, false);
    EXPECT_THAT(calls, ElementsAre("use lever", "use gun", "unuse lever", "unuse gun"));
}

TEST_F(ContactTest, SkipsWhatWasDestroyedInItsHand) {
    SceneObject& toy = AddToy("toy", {0, 1, 1});
    MoveHand({0, 1, 1});
    const auto squeeze = [&](bool isDown) {
        Set(XRButton::Grip, isDown);
        Set(XRButton::Trigger, isDown);
    };
    squeeze(true);
    toy.Destroy();
    Step();
    // The toy is gone, so letting go must call nothing, and the squeeze after it must find
    // nothing.
    squeeze(false);
    squeeze(true);
    EXPECT_THAT(calls, ElementsAre("grasp toy", "use toy"));
}

class DesktopTest : public ToyTest {
protected:
    static constexpr Vector3 Home{0, 1, 0};

    DesktopTest() {
        transform.SetLocalPosition(Home);
        desktop.Object().Add<GraspableObjectDesktopGrasper>();
        desktop.Object().Add<UseableObjectDesktopUser>();
        Step();
    }

    DesktopHand& desktop = rig.AddChild("Desktop Hand").Add<DesktopHand>();
    Transform& transform = desktop.GetTransform();
};

TEST_F(DesktopTest, GraspsUnderTheMouseAndCarriesWithWheelAndView) {
    const Transform& toy = AddToy("toy", {0, 1.5F, 2.1F}).GetTransform();
    AddToy("other", {1, 1.5F, 2.1F});
    PutMouseOn(toy.Position());
    Tap(MouseButton::Middle);
    // The box's front face is at 2.1 - 0.1 = 2. The hand jumps to where the mouse ray hits it, and
    // the toy's centre follows.
    EXPECT_THAT(toy.Position(), IsNear({0, 1.5F, 2}));
    EXPECT_THAT(desktop.velocity, IsNear({})) << "the jump to the toy is no movement";

    input.FeedWheel({0, 0.01F});
    Step();
    input.FeedWheel({0, 1});
    Step(2);
    // The offset from Home grows by a tenth, from (0, 0.5, 2) to (0, 0.55, 2.2). One step's
    // velocity accounts for the whole move, so the wheel's 0.01 added nothing.
    EXPECT_THAT(toy.Position(), IsNear({0, 1.55F, 2.2F}));
    EXPECT_THAT(desktop.velocity, IsNear(Vector3(0, 0.05F, 0.2F) / Time::PhysicsStep, 0.01F));

    head.GetTransform().SetLocalEulerAngles({-45, 0, 0});
    Step();
    // Looking up by 45 degrees keeps the forward distance of 2.2 and raises the toy by as much:
    // 1.55 + 2.2 = 3.75.
    EXPECT_THAT(toy.Position(), IsNear({0, 3.75F, 2.2F}));

    PutMouseOn({1, 1.5F, 2});
    // One tap both lets go of the held toy and grasps the one under the mouse; the next tap, on
    // empty space, only lets go.
    Tap(MouseButton::Middle);
    PutMouseOn({-1, 3, 2});
    Tap(MouseButton::Middle);
    EXPECT_THAT(calls, ElementsAre("grasp toy", "release toy", "grasp other", "release other"));
    EXPECT_THAT(transform.Position(), IsNear(Home));
}

TEST_F(DesktopTest, EndsEveryUseAndComesHomeWhenItsToyIsDestroyed) {
    SceneObject& toy = AddToy("toy", {0, 1.5F, 2});
    PutMouseOn({0, 1.5F, 2});
    Set(MouseButton::Left, true);
    // No step follows, so this release and the next press share a frame. The first use must still
    // end before the second begins.
    input.FeedButton(MouseButton::Left, false);
    Tap(MouseButton::Left);
    EXPECT_THAT(TakeCalls(), ElementsAre("use toy", "unuse toy", "use toy", "unuse toy"));
    EXPECT_EQ(log.Count("Using toy"), 2);

    Set(MouseButton::Left, true);
    Tap(MouseButton::Middle);
    toy.DestroyNow();
    Set(MouseButton::Left, false);
    EXPECT_THAT(calls, ElementsAre("use toy", "grasp toy"));
    EXPECT_THAT(transform.Position(), IsNear(Home));
}

TEST_F(DesktopTest, ShiftTurnsTheHandAndControlAimsIt) {
    input.FeedMotion({30, 10}, {});
    Set(KeyCode::RightShift, true);
    // One degree per pixel: 30 to the side turn the hand right, 10 upwards tilt it up.
    EXPECT_THAT(transform.Rotation(), IsTurnedLike(Euler(-10, 30, 0)));

    PutMouseOn({0, 1.5F, 1});
    Set(KeyCode::LeftControl, true);
    // The ray meets nothing, so the aim is a point 10 m beyond the near plane, seen from the hand
    // half a metre below the head.
    EXPECT_THAT(transform.Forward(), IsNear(Normalized(Vector3(0, 0.5F, 10 + head.nearPlane))));

    // Aiming must stop at this wall in spite of its layer: its front face is at 2, which gives the
    // offset (0, 0.5, 2) from the hand.
    AddBox("wall", {0, 1.5F, 2.1F}).layer = Layers::IgnoreRaycast;
    Step();
    EXPECT_THAT(transform.Forward(), IsNear(Normalized(Vector3(0, 0.5F, 2))));
}

}  // namespace
}  // namespace Vorn::Testing
