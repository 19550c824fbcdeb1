/*
 * Drives a player's rig inside a live park scene with simulated mouse, keyboard and headset input,
 * and checks where the head, the hands and the picture end up. The fixture's constructor builds
 * the park, while its members add the rig and a TestPlayer that steps the world through a
 * callback, so an input call may already run frames. Clicks are counted by a button's listener and
 * grasps are recorded by a small graspable component. What can only be seen is checked by
 * photographing the scene through the rig's own camera and reading a colour at a projected point.
 */
#include "apps/vorn/art/park.h"
#include "apps/vorn/art/widgets.h"
#include "support/graphics/graphics_test.h"
#include "support/player/test_player.h"
#include "vorn/engine/physics/physics.h"
#include "vorn/xr/grasping/graspable.h"
#include "vorn/xr/notifications/player_notifications_canvas.h"

namespace Vorn::Testing {
namespace {

using namespace App;
using namespace XR::Notifications;

constexpr PixelSize Screen{1280, 720};
constexpr Vector3 Eyes{0, PlayerRig::DesktopEyeHeight, 0};

class PlayerRigTest : public WorldTest {
protected:
    PlayerRigTest() {
        AddObject("Landscape", Art::BuildLandscape);
        AddObject("Plaza", Art::BuildPlaza);
        Step();
    }

    // The position is the panel's, not the button's, so tests that need the exact spot read it
    // from the returned button.
    Button& AddCountingButton(const Vector3& position) {
        SceneObject& panel = AddPanel(AddObject("Stand"), "Panel", {0.5F, 0.2F});
        panel.GetTransform().SetPosition(position);
        AddTitle(panel, "A panel");
        return AddButton(panel, "Count", [this] { ++clicks; });
    }

    // Members are initialised in this order and before the constructor's body: the player, camera
    // and head all come from the rig, so it must stay first, and the park is built after all of
    // them.
    PlayerRig& rig = AddPlayerRig(world.ActiveScene());
    TestPlayer player{rig, [this] { Step(); }};
    Camera& camera = *rig.headCamera;
    Transform& head = camera.GetTransform();
    int clicks = 0;
};

class Catch final : public Component, public XR::IGraspable {
public:
    Ref<XR::Hand> holder;

    void Grasp(XR::Hand& controller) override { holder = controller; }
    void Release(XR::Hand& /*controller*/) override { holder = nullptr; }
};

TEST_F(PlayerRigTest, TheMouseClicksUnderACursor) {
    const Button& button = AddCountingButton({0.1F, 1.5F, 0.9F});
    player.Click("Count");
    EXPECT_EQ(clicks, 1);
    const Vector3 onRing = button.GetTransform().Position() + Axis::Up * 0.008F;
    EXPECT_THAT(ColorAt(Photograph(camera, Screen), camera, onRing), LooksLike(Palette::Highlight, 0.1F));

    // Turning the root swings the panel around it, from z = 0.9 to about z = -0.83. The second
    // click therefore has to find the button behind the direction first faced.
    button.Object().Root().GetTransform().SetRotation(Euler(0, 150, 0));
    player.Click("Count");
    EXPECT_EQ(clicks, 2);
}

TEST_F(PlayerRigTest, AControllerClicksAlongItsBeam) {
    const Button& button = AddCountingButton({0, 1.5F, 1.2F});
    player.PutOnHeadset();
    player.Click("Count");
    EXPECT_EQ(clicks, 1);

    // The click leaves the controller aimed at the button, so the midpoint between them lies on
    // the beam.
    const Vector3 midway = (rig.right.controller->GetTransform().Position() + button.GetTransform().Position()) / 2.0F;
    const Color beam = ColorAt(Photograph(camera, Screen), camera, midway);
    EXPECT_GT(beam.b, beam.r + 0.2F);
}

TEST_F(PlayerRigTest, OnTheDesktopTheHandsRestOutOfViewAndTheRightOneFetches) {
    // The rig is moved and turned first, so a hand resting at a fixed place in the world instead
    // of relative to the head would fail.
    rig.GetTransform().SetPose({3, 0, 0}, Euler(0, 90, 0));
    Step();
    for (const auto& [hand, side] : {std::pair(rig.left.controller, -1.0F), {rig.right.controller, 1}}) {
        EXPECT_THAT(head.PointToLocal(hand->GetTransform().Position()), IsNear({0.2F * side, -0.5F, 0.3F}, 0.1F));
        // Screen height grows upwards from the lower edge, so a negative y is below the picture.
        EXPECT_LT(camera.PointToScreen(hand->GetTransform().Position()).y, 0);
    }

    SceneObject& ball = AddObject("Ball");
    ball.GetTransform().SetPosition({5, 1, 0});
    ball.Add<SphereCollider>().radius = 0.1F;
    const auto& caught = ball.Add<Catch>();
    player.PointAt({5, 1, 0});
    player.Tap(MouseButton::Middle);
    EXPECT_EQ(caught.holder.Get(), rig.desktopHand.Get());
    // The allowance is the ball's radius of 0.1 plus 0.01, as the hand may stop at the surface
    // instead of the centre.
    EXPECT_THAT(rig.right.controller->GetTransform().Position(), IsNear({5, 1, 0}, 0.11F));

    player.PutOnHeadset();
    EXPECT_FALSE(caught.holder);
}

TEST_F(PlayerRigTest, SwitchesToAHeadsetAndBackWhenItIsLost) {
    SceneObject& ball = AddObject("Ball");
    ball.GetTransform().SetPosition({0, 1, 1});
    ball.Add<SphereCollider>().radius = 0.1F;
    const auto& caught = ball.Add<Catch>();
    AddCountingButton({0, 1.5F, 2});

    // In a headset, the head is tracked, the left controller grips the ball, and a ray through the hand finds the ball.
    player.PutOnHeadset();
    player.Headset().Track({.node = XRNode::Head, .position = {0.1F, 1.8F, 0}});
    // The ball's near side is at z = 0.9, so the grip has to work from 0.05 away, without
    // touching.
    player.MoveHand({0, 1, 0.85F}, {}, XRNode::LeftHand);
    player.SetButton(XRButton::Grip, true, XRNode::LeftHand);
    EXPECT_THAT(head.Position(), IsNear({0.1F, 1.8F, 0}));
    EXPECT_EQ(caught.holder.Get(), rig.left.controller.Get());
    EXPECT_EQ(Physics::Current().Raycast({{0, 1, 0}, Axis::Forward})->collider->Object().name, "Ball");

    // When the headset is lost mid-flight, the desktop takes over where the player is, and the ball is let go.
    player.Controller(XRNode::LeftHand).stick = {0, 1};
    // This one frame starts the flight; the display then goes dark with the stick still pushed
    // forward.
    Step();
    player.Headset().displayActive = false;
    Step(2);
    // Read after the handover, so the distance flown doesn't matter, but any drift during the
    // click below does.
    const Vector3 place = rig.GetTransform().Position();
    player.Click("Count");
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(caught.holder);
    EXPECT_THAT(head.Position(), IsNear(place + Eyes));
}

TEST_F(PlayerRigTest, TeleportsAcrossTheParkToWhereTheMarkLies) {
    Input::Current().FeedButton(KeyCode::LeftAlt, true);
    Step();
    // The position is copied while the key is held, to be compared once the teleport is over.
    const Vector3 mark = rig.desktopHand->Object().FindByName("Landing Mark")->GetTransform().Position();
    const Color seen = ColorAt(Photograph(camera, Screen), camera, mark + Vector3(0, 0.02F, 0));
    EXPECT_GT(seen.g, seen.r + 0.3F);

    // The key is already down, so what the tap adds is its release.
    player.Tap(KeyCode::LeftAlt);
    // Without this, a mark lying at the player's feet would satisfy the next check with no
    // teleport at all.
    EXPECT_GT(mark.z, 3);
    EXPECT_THAT(head.Position(), IsNear(mark + Eyes));
}

TEST_F(PlayerRigTest, SwitchingWindowsOrLosingTheHeadsetTeleportsNobody) {
    // The arc's key held as the window loses focus, and tapped as it comes back, teleports nobody.
    Input& input = Input::Current();
    input.FeedButton(KeyCode::LeftAlt, true);
    Step(2);
    // No release of the key is fed, so the loss of focus alone has to call off the arc.
    input.FeedFocusLost();
    Step(2);
    EXPECT_THAT(head.Position(), IsNear(Eyes)) << "on the way out";

    input.FeedFocusGained();
    player.Tap(KeyCode::LeftAlt);
    EXPECT_THAT(head.Position(), IsNear(Eyes)) << "on the way back";

    // Nor does a headset lost while its arc is out.
    player.PutOnHeadset();
    player.MoveHand({0, 1, 0});
    player.SetButton(XRButton::Primary, true);
    player.Headset().displayActive = false;
    Step(3);
    EXPECT_THAT(head.Position(), IsNear(Eyes));

    // A tap of the key, on purpose, still teleports.
    player.Tap(KeyCode::LeftAlt);
    // This shows that the earlier checks did not pass merely because teleporting had stopped
    // working.
    EXPECT_GT(head.Position().z, 3);
}

TEST_F(PlayerRigTest, TheFirstRigOutlivesSceneLoadsAndStillAsksForTheMenu) {
    int requests = 0;
    rig.menuRequests->OnRequest.AddListener([&](SceneObject&) { ++requests; });
    // The next scene brings a rig of its own, which must give way to the first: the scene ends up
    // with no roots.
    world.RegisterScene({.name = "Next", .build = [](Scene& scene) { AddPlayerRig(scene, {9, 0, 9}); }});
    world.LoadScene("Next");
    Step(2);
    EXPECT_EQ(PlayerRig::Find(), &rig);
    EXPECT_EQ(Camera::Main(), &camera);
    EXPECT_TRUE(world.ActiveScene().Roots().empty());

    player.Tap(KeyCode::Tab);
    player.Tap(KeyCode::M);
    player.PutOnHeadset();
    player.SetButton(XRButton::Menu, true, XRNode::LeftHand);
    // One request each from Tab, M and the left controller's menu button.
    EXPECT_EQ(requests, 3);
}

TEST_F(PlayerRigTest, ShowsLiveNotificationsAndNothingOtherwise) {
    // The message is composed anew on each call, so a changed count can reach the banner without
    // another Show.
    struct Counter final : Notification {
        std::string Message() const override { return "No answer for " + std::to_string(seconds) + " seconds"; }
        int seconds = 0;
    };
    const auto& banner = *rig.Object().FindInSubtree<PlayerNotificationsCanvas>();
    EXPECT_FALSE(banner.Canvas->IsActiveAndEnabled());

    // Deleted before any frame has run, it must leave no trace in the text below.
    PlayerNotifications::Show(std::make_shared<Notification>())->Delete();
    auto blank = PlayerNotifications::Show(std::make_shared<Notification>());
    auto counter = PlayerNotifications::Show(std::make_shared<Counter>());
    const std::string advice = "Check that the server is running, and that nothing blocks the way to it.";
    // Show hands back what it was given, so the same notification is listed twice here, and the
    // single Delete further down must remove both entries.
    auto twice = PlayerNotifications::Show(PlayerNotifications::Show(std::make_shared<Notification>(advice)));
    Step();
    // The blank notification is still showing, yet it adds no empty line.
    EXPECT_EQ(banner.Messages->text, "No answer for 0 seconds\n" + advice + "\n" + advice);
    const Image picture = Photograph(camera, Screen);
    EXPECT_GT(CountPixels(picture, LooksLike(Palette::Panel)), 10'000);

    PlayerNotifications::Delete(twice);
    counter->seconds = 7;
    Step();
    EXPECT_EQ(banner.Messages->text, "No answer for 7 seconds");

    PlayerNotifications::Delete(blank);
    PlayerNotifications::Delete(counter);
    Step();
    EXPECT_FALSE(banner.Canvas->IsActiveAndEnabled());
}

}  // namespace
}  // namespace Vorn::Testing
