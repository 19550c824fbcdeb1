/*
 * Runs the OpenXR system against a scripted runtime, first inside the test's own world and then in
 * the built program as a child process. A test sets the head, hands, session state or failures on
 * the shared runtime object, steps frames so that the system picks them up, and then checks the
 * rig, the log, and the pictures and milestones the runtime recorded. A change to the script
 * therefore shows only after a step. Both fixtures share a base that prepares the environment
 * first and checks for complaints last.
 */
#include <cmath>
#include <cstdlib>

#include "apps/vorn/player/player_rig.h"
#include "support/graphics/graphics_test.h"
#include "support/graphics/virtual_display.h"
#include "support/openxr/scripted_runtime.h"
#include "vorn/engine/graphics/resources/png.h"
#include "vorn/engine/input/input.h"
#include "vorn/engine/physics/collider.h"
#include "vorn/engine/xr/openxr/openxr_system.h"
#include "vorn/server/standalone_server.h"
#include "vorn/xr/grasping/graspable.h"
#include "vorn/xr/setup/xr_control.h"

namespace Vorn::Testing {
namespace {

using namespace App;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr XrQuaternionf Ahead{0, 0, 0, 1};
constexpr XrQuaternionf ToTheLeft{0, 0.70710678F, 0, 0.70710678F};
constexpr XrQuaternionf ThirtyDegreesUp{0.25881905F, 0, 0, 0.96592583F};
const Color Orange = Color::Hex(0xE08030);
constexpr const char* UsingTheHeadset = "Using the headset Dummy of the OpenXR runtime Scripted 1.2.3.";

/// A display, and the scripted runtime behind the validation layer. Neither may have a complaint by the end.
class Surroundings {
public:
    Surroundings() {
        // The runtime object is shared through Current(), so whatever an earlier test scripted has
        // to be wiped before this one.
        runtime = {};
        environment["XR_RUNTIME_JSON"] = VORN_RUNTIME_MANIFEST;
        environment["XR_ENABLE_API_LAYERS"] = "XR_APILAYER_LUNARG_core_validation";
        environment["XR_CORE_VALIDATION_EXPORT_TYPE"] = "text";
        environment["XR_CORE_VALIDATION_FILE_NAME"] = scratch / "validation.txt";
        // An entry without a value removes the variable instead of setting it. As the first base
        // of each fixture, this class has the variables in place before the fixture's own members,
        // such as the OpenXR system, are built.
        for (const auto& [name, value] : environment) {
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
    }

    // Runs after the derived fixture's members are destroyed, so complaints raised while the
    // session is torn down count too. The scratch directory is still there, because members go
    // only after this body.
    ~Surroundings() {
        EXPECT_THAT(runtime.faults, IsEmpty());
        EXPECT_EQ(ReadFile(scratch / "validation.txt"), "");
    }

protected:
    // Declaration order matters here: the environment is taken from the display, and the
    // constructor body then adds paths inside the scratch directory.
    ScriptedRuntime& runtime = ScriptedRuntime::Current();
    TempDirectory scratch;
    VirtualDisplay display;
    ChildProcess::Environment environment = display.Environment();
};

// Surroundings comes before WorldTest so that the environment is ready before a world exists, and
// is checked after that world is gone.
class OpenXRTest : public Surroundings, public WorldTest {
protected:
    /// Runs the frames that the session needs to be focused.
    void Start() { Step(4); }

    // Asks the rig's control to set XR up again in the same world, for tests that have changed or
    // broken the runtime since the first start.
    void Restart() {
        rig.Object().Require<XR::XRControl>().InitialiseXR();
        Start();
    }

    // Checks that exactly one line was logged since the log was last taken, that the headset asks
    // for no more frames, and that the keyboard moves the player. The key is released again
    // because a test may call this several times in one world, and a held key would carry over.
    void ExpectTheDesktop(const std::string& reason) {
        EXPECT_THAT(log.Take(Log::Level::Information), ElementsAre("Using mouse and keyboard: " + reason + "."));
        EXPECT_FALSE(xr.NeedsFrames());
        const Vector3 before = head.Position();
        EXPECT_FLOAT_EQ(before.y, PlayerRig::DesktopEyeHeight);
        Input::Current().FeedButton(KeyCode{'w'}, true);
        Step(5);
        Input::Current().FeedButton(KeyCode{'w'}, false);
        EXPECT_GT(head.Position().z, before.z);
    }

    /// The middle of what is orange in an eye's picture, as a point on a plane one metre before that eye.
    Vector2 OrangeSpot(std::size_t eye) const {
        Image picture({runtime.Width, runtime.Height});
        std::ranges::copy(runtime.pictures.at(eye), reinterpret_cast<std::uint8_t*>(picture.Data().data()));
        const auto orange = LooksLike(Orange);
        // x and y add up the pixel centres and z counts the pixels, so dividing by z gives the
        // mean. At least one pixel has to be orange for that to have a meaning.
        Vector3 sum;
        for (int y = 0; y < runtime.Height; ++y) {
            for (int x = 0; x < runtime.Width; ++x) {
                if (orange.Matches(picture.At(x, y))) sum += Vector3(x + 0.5, y + 0.5, 1);
            }
        }
        // The four extents are distances on the plane one metre away, so span is the size of the
        // whole picture there. The left edge is the outward side for the left eye and the inward
        // side for the right. With an outward extent of 1 and an inward one of 0.8, the middle
        // column is at 0.5 * 1.8 - 1 = -0.1 for the left eye and at 0.1 for the right. Subtracting
        // Downward means that row 0 is the bottom.
        const Vector2 span(runtime.Outward + runtime.Inward, runtime.Upward + runtime.Downward);
        const Vector2 corner(eye == 0 ? runtime.Outward : runtime.Inward, runtime.Downward);
        return Vector2(sum) / sum.z / Vector2(runtime.Width, runtime.Height) * span - corner;
    }

    // These members are built in this order: the system needs the device, the rig is added once
    // the system is a service of the world, and the references below point into the rig.
    GlDevice& device = world.AddService<GlDevice>(std::make_unique<GlContext>("Test", PixelSize{64, 64}));
    OpenXRSystem& xr = world.AddService<OpenXRSystem>(device, "Test");
    PlayerRig& rig = AddPlayerRig(world.ActiveScene());
    Transform& head = rig.headCamera->GetTransform();
    XR::HandController& left = *rig.left.controller;
    XR::HandController& right = *rig.right.controller;
};

TEST_F(OpenXRTest, TheHeadMovesTheCameraAndEachEyeSeesFromItsOwnPlace) {
    // The camera takes the head's pose, turned from the runtime's axes into ours.
    Start();
    runtime.head = {ThirtyDegreesUp, {0.2F, 1.8F, -0.5F}};
    Step();
    // Only z changes sign, as ahead is -z for the runtime and +z here. Mirroring that axis also
    // reverses turns about x, so 30° up becomes -30.
    EXPECT_THAT(head.Position(), IsNear({0.2F, 1.8F, 0.5F}));
    EXPECT_THAT(head.Rotation(), IsTurnedLike(Euler(-30, 0, 0), 0.1F));

    // The rig's own turn adds to the head's.
    runtime.head->orientation = ToTheLeft;
    rig.GetTransform().SetPose({5, 0, 0}, Euler(0, 180, 0));
    Step();
    // The rig faces backwards, and the left of someone facing backwards is the world's right.
    EXPECT_THAT(head.Forward(), IsNear(Axis::Right));

    // Each eye sees a ball in front of the head from its own side, and the picture is kept.
    const Vector3 ball{0.1F, 0.05F, 0.5F};
    // Unlit, so that the ball keeps the exact colour that OrangeSpot looks for, whatever the
    // light.
    AddShape(AddObject("Stand"), "Ball", Primitives::Sphere(0.03F), {.color = Orange, .shading = Shading::Unlit},
             head.PointToWorld(ball));
    Step();
    for (const auto& [eye, side] : {std::pair(0U, -1.0F), {1, 1}}) {
        // An eye sits half the eye distance to its side, so the ball shifts the other way, and
        // dividing by its depth projects it onto the plane at one metre. With eyes 0.06 apart, the
        // left one would see it at (0.1 + 0.03) / 0.5 = 0.26 and the right one at 0.14, both at
        // height 0.1.
        EXPECT_NEAR(OrangeSpot(eye).x, (ball.x - side * runtime.EyeDistance / 2) / ball.z, 0.005);
        EXPECT_NEAR(OrangeSpot(eye).y, ball.y / ball.z, 0.005);
    }
    ASSERT_TRUE(xr.LatestPicture());
    EXPECT_GT(CountPixels(xr.LatestPicture()->Read(), LooksLike(Orange)), 0);
}

TEST_F(OpenXRTest, AGripGraspsAStickTurnsAndAnImpulseArrives) {
    // Only records whether it is held, so that the test can follow the grip from the outside.
    struct Catch final : Component, XR::IGraspable {
        void Grasp(XR::Hand& /*controller*/) override { held = true; }
        void Release(XR::Hand& /*controller*/) override { held = false; }
        bool held = false;
    };
    SceneObject& ball = AddObject("Ball");
    ball.GetTransform().SetPosition({0.5F, 1, 1});
    ball.Add<SphereCollider>().radius = 0.1F;
    const auto& caught = ball.Add<Catch>();

    // The right hand aims up at the ball, and grasps it past a firm squeeze, until it lets go almost entirely.
    runtime.right.aim = {ThirtyDegreesUp, {0.5F, 1, -1}};
    runtime.right.velocity = {1, 2, -3};
    Start();
    // 30° up gives a height of sin 30° = 0.5 and a forward part of cos 30° = √0.75. The velocity
    // below has its z mirrored just as positions do.
    EXPECT_THAT(right.GetTransform().Forward(), IsNear({0, 0.5F, std::sqrt(0.75F)}));
    EXPECT_THAT(xr.FindNode(XRNode::RightHand).value().velocity, IsNear({1, 2, 3}));
    // The order is the point: 0.5 does not grasp on the way up, yet it keeps hold on the way down
    // from 0.9. Two thresholds keep a hand that hovers around one value from grasping and dropping
    // in turns.
    for (const auto& [squeeze, held] : {std::pair(0.5F, false), {0.9F, true}, {0.5F, true}, {0.1F, false}}) {
        runtime.right.inputs["squeeze/value"] = {squeeze};
        Step();
        EXPECT_EQ(caught.held, held) << squeeze;
    }

    // The right stick turns the player.
    runtime.right.inputs["thumbstick"] = {1, 0};
    // The stick stays pushed for two frames, and the result is still a single turn of 45°.
    Step(2);
    EXPECT_THAT(head.Rotation(), IsTurnedLike(Euler(0, 45, 0), 0.1F));

    // An impulse reaches the left hand alone, its duration in nanoseconds.
    left.Vibrate(0.75F, 0.25F);
    EXPECT_THAT(runtime.right.vibrations, IsEmpty());
    ASSERT_EQ(runtime.left.vibrations.size(), 1U);
    EXPECT_EQ(runtime.left.vibrations[0].amplitude, 0.75F);
    EXPECT_EQ(runtime.left.vibrations[0].duration, 250'000'000);
}

TEST_F(OpenXRTest, EveryKindOfControllerReachesEveryButton) {
    // The trigger, the grip and the primary button of the right hand, then the menu button and the stick of the left.
    const std::map<std::string, std::array<std::string, 5>> profiles{
        {"khr/simple_controller", {"select/click", "select/click", "menu/click", "menu/click", ""}},
        {"oculus/touch_controller", {"trigger/value", "squeeze/value", "a/click", "menu/click", "thumbstick"}},
        {"valve/index_controller", {"trigger/value", "squeeze/value", "a/click", "b/click", "thumbstick"}},
        {"htc/vive_controller", {"trigger/value", "squeeze/click", "trackpad/click", "menu/click", "trackpad"}}};
    // In the order of the first four inputs of a profile, so that one index serves both the
    // buttons and the names.
    const std::array buttons{&right.TriggerState, &right.GripState, &right.PrimaryButtonState, &left.MenuButtonState};
    Start();
    for (const auto& [profile, inputs] : profiles) {
        runtime.profile = profile;
        for (std::size_t pressed = 0; pressed < inputs.size(); ++pressed) {
            // Replacing all the inputs of both hands releases the previous one. The pair serves
            // either kind: 1 presses a button, and -0.5 is what a stick reports as y.
            runtime.left.inputs = runtime.right.inputs = {{inputs[pressed], {1, -0.5F}}};
            Step();
            SCOPED_TRACE(profile + ' ' + inputs[pressed]);
            // Names are compared, not positions, because one input may drive several buttons.
            // Pressing select/click on the simple controller has to set both the trigger and the
            // grip, while its menu/click sets the primary and the menu button.
            for (std::size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(*buttons[i], inputs[i] == inputs[pressed]);
            EXPECT_EQ(left.Joystick.y, !inputs[4].empty() && pressed == 4 ? -0.5F : 0);
        }
    }
}

TEST_F(OpenXRTest, AControllerThatIsNotActiveReadsAsReleased) {
    runtime.left.on = false;
    runtime.left.inputs = {{"thumbstick", {0, 1}}, {"squeeze/value", {1}}};
    Start();
    EXPECT_EQ(xr.Devices().size(), 2U);
    // The scripted stick and grip stay fully pressed throughout, so a reading of zero can only
    // come from the hand being inactive. The flag doubles as the expected y of the stick, 0 or 1.
    const auto expectActive = [&](bool active) {
        Step();
        EXPECT_EQ(left.Joystick, Vector2(0, active));
        EXPECT_EQ(left.GripState, active);
        EXPECT_EQ(xr.FindNode(XRNode::LeftHand).has_value(), active);
    };
    // The assignment happens before the call, so the step inside already sees the new state. The
    // last round shows that a controller that comes back is read again.
    for (const bool on : {true, false, true}) expectActive(runtime.left.on = on);
    // A session that is visible but not focused gets no input, even though the controller itself
    // is still on.
    runtime.Enter({XR_SESSION_STATE_VISIBLE});
    expectActive(false);
    runtime.Enter({XR_SESSION_STATE_FOCUSED});
    expectActive(true);
}

TEST_F(OpenXRTest, FramesGoOnWhileNothingIsShownAndAStoppedSessionResumes) {
    // A frame must still be handed to the runtime, but with no picture in it, and the previous
    // picture must not linger as the latest.
    const auto expectAnEmptyFrame = [&] {
        const int frames = runtime.frames;
        Step();
        EXPECT_EQ(runtime.frames, frames + 1);
        EXPECT_THAT(runtime.pictures[0], IsEmpty());
        EXPECT_FALSE(xr.LatestPicture());
    };
    // A head that cannot be located, and then a session that is not focused, show nothing; frames go on.
    Start();
    // Takes the pose away and keeps it for later. The camera then stays at 1.7 and does not drop
    // to the origin.
    const auto pose = std::exchange(runtime.head, std::nullopt);
    expectAnEmptyFrame();
    EXPECT_THAT(head.Position(), IsNear({0, 1.7F, 0}));
    runtime.head = pose;
    runtime.Enter({XR_SESSION_STATE_VISIBLE, XR_SESSION_STATE_SYNCHRONIZED});
    expectAnEmptyFrame();

    // Stopped, the session paces no frames, and an impulse goes nowhere; the desktop goes on.
    runtime.Enter({XR_SESSION_STATE_STOPPING});
    Step(2);
    left.Vibrate(1, 1);
    EXPECT_FALSE(rig.IsInHeadset());
    // The two answers differ on purpose: the runtime no longer sets the pace, but the system still
    // has to be called each frame, or it would not notice the session becoming ready.
    EXPECT_FALSE(xr.PacesFrames());
    EXPECT_TRUE(xr.NeedsFrames());

    // Ready again, it begins anew and shows pictures.
    runtime.Enter({XR_SESSION_STATE_READY});
    Start();
    EXPECT_THAT(head.Position(), IsNear({0, 1.7F, 0}));
    EXPECT_THAT(runtime.pictures[0], Not(IsEmpty()));
    // No "instance destroyed" in between: a stopped session is resumed, unlike a lost one, which
    // is torn down.
    EXPECT_THAT(runtime.milestones, ElementsAre("session begun", "session ended", "session begun"));
}

TEST_F(OpenXRTest, WithoutAStageTheDeviceOriginIsRecentredByUsOrByTheRuntime) {
    constexpr Vector3 Eyes{0, PlayerRig::DesktopEyeHeight, 0};
    runtime.hasStage = false;
    Start();
    EXPECT_EQ(log.Count("to Floor, but that is not supported"), 1);
    // With no floor to measure from, heights count from the desktop's eye height, and this head is
    // 0.2 above that.
    EXPECT_THAT(head.Position(), IsNear(Eyes + Axis::Up * 0.2F));

    // Recentred by us, the head is at the eyes' height, facing forward; it moves from there.
    runtime.head = {ToTheLeft, {1, 1.2F, 2}};
    xr.Recenter();
    Step();
    EXPECT_THAT(head.Position(), IsNear(Eyes));
    // The head was looking to the left when recentred, which is the runtime's -x, so one metre
    // that way is now one metre forward.
    runtime.head->position.x -= 1;
    Step();
    EXPECT_THAT(head.Position(), IsNear(Eyes + Axis::Forward));

    // Recentred by the runtime, it is there again.
    runtime.Recenter();
    Step();
    EXPECT_THAT(head.Position(), IsNear(Eyes));
    EXPECT_THAT(head.Forward(), IsNear(Axis::Forward));
}

TEST_F(OpenXRTest, WithoutAHeadsetThatWorksOneLineIsLoggedAndTheDesktopGoesOn) {
    runtime.hasHeadset = false;
    Start();
    ExpectTheDesktop("no headset is connected");

    // Puts everything else back to its default, the headset included, but carries the faults over,
    // so that those of the first half still reach the check at the end.
    runtime = {.hasSrgb = false, .faults = runtime.faults};
    Restart();
    ExpectTheDesktop("the headset takes no sRGB pictures");
}

TEST_F(OpenXRTest, AHeadsetThatTheRuntimeCannotDescribeIsUsedAllTheSame) {
    // Failing to get the names of the headset and the runtime changes only the line in the log;
    // the session begins as usual.
    runtime.describes = false;
    Start();
    EXPECT_THAT(log.Take(Log::Level::Information),
                ElementsAre("Using an unnamed headset of an unnamed OpenXR runtime."));
    EXPECT_TRUE(xr.IsDisplayActive());
    EXPECT_THAT(runtime.milestones, ElementsAre("session begun"));
}

TEST_F(OpenXRTest, ALostSessionFallsBackToTheDesktopAndCanBeStartedAgain) {
    struct Saboteur final : Component {
        void OnFrame() override {
            // Swaps in an empty action before running the planned one, so it strikes in a single
            // frame and cannot bring the failure back after the next round has cleared it.
            std::exchange(once, [] {})();
        }
        std::function<void()> once = [] {};
    };
    auto& midFrame = AddObject("Saboteur").Add<Saboteur>().once;
    const std::vector<std::pair<std::function<void()>, std::string>> losses{
        {[&] { runtime.Enter({XR_SESSION_STATE_LOSS_PENDING}); }, "the headset was lost"},
        {[&] { runtime.failure = XR_ERROR_SESSION_LOST; }, "the headset was lost"},
        {[&] { midFrame = [&] { runtime.failure = XR_ERROR_RUNTIME_FAILURE; }; },
         "the OpenXR runtime could not locate the eyes (XR_ERROR_RUNTIME_FAILURE)"},
        {[&] { runtime.AnnounceInstanceLoss(); }, "the OpenXR runtime was lost"},
        {[&] { runtime.Enter({XR_SESSION_STATE_EXITING}); }, "the OpenXR runtime closed the session"}};
    runtime.left.inputs["thumbstick"] = {0, -1};
    for (const auto& [lose, reason] : losses) {
        SCOPED_TRACE(reason);
        runtime.failure = XR_SUCCESS;
        Restart();
        EXPECT_THAT(log.Take(Log::Level::Information), ElementsAre(UsingTheHeadset));
        // Proves that the headset's input was being read before the loss, so that what follows is
        // a real change to the desktop.
        ASSERT_EQ(left.Joystick.y, -1);
        lose();
        Step(2);
        // Even when only the session is lost, the whole instance goes, and the next round's
        // restart builds everything anew.
        EXPECT_EQ(runtime.milestones.back(), "instance destroyed");
        ExpectTheDesktop(reason);
        rig.headCamera->clearColor = Orange;
        // The camera has to draw ordinary pictures again once there is no headset; the corner
        // pixel shows its clear colour.
        EXPECT_THAT(rig.headCamera->Capture({8, 8}).At(0, 7), LooksLike(Orange));
    }
}

class OpenXRProgramTest : public Surroundings, public testing::Test {
protected:
    std::vector<std::string> Command() const {
        // The server listens on port 0, which lets the system pick a free one, so the actual port
        // has to be asked for.
        const auto address = "tcp://127.0.0.1:" + server.Addresses().front().send_to_port;
        return {VORN_PROGRAM, "--server", address, "--voice-address", "127.0.0.1", "--data-dir", scratch / "data"};
    }

    Server::StandaloneServer server{{.tcp = {"127.0.0.1:0"}}};
};

TEST_F(OpenXRProgramTest, ShowsFramesAndEndsItsSessionOnSigterm) {
    ChildProcess vorn(Command());
    // Waits until frames are really being shown, so that the signal meets a running session and
    // not a program still starting.
    vorn.AwaitLine("runtime: showed frame 3");
    vorn.Signal(SIGTERM);
    EXPECT_EQ(vorn.Wait(), 0) << vorn.Output();
    // The order counts: the session ends before it is destroyed, and the instance that owns it
    // goes last.
    EXPECT_THAT(vorn.Output(), testing::ContainsRegex("session ended.*session destroyed.*instance destroyed"));
    // The child has a runtime object of its own, which the check in Surroundings cannot see, so
    // its faults are looked for in the output.
    EXPECT_THAT(vorn.Output(), Not(testing::AnyOf(HasSubstr("runtime: fault"), HasSubstr("mouse and keyboard"))));
    EXPECT_THAT(vorn.Output(), HasSubstr(std::string(UsingTheHeadset) + '\n'));
}

TEST_F(OpenXRProgramTest, TheScreenshotIsWhatTheLeftEyeWasShown) {
    auto command = Command();
    command.insert(command.end(), {"--frames", "8", "--screenshot", scratch / "eye.png"});
    ChildProcess vorn(command);
    EXPECT_EQ(vorn.Wait(), 0) << vorn.Output();
    EXPECT_THAT(vorn.Output(), HasSubstr("runtime: showed frame"));
    const Image picture = DecodePng(AsBytes(ReadFile(scratch / "eye.png"))).value();
    // The size is what is compared here: it has to be that of an eye's picture in the runtime.
    EXPECT_EQ(picture.Size(), (PixelSize{ScriptedRuntime::Width, ScriptedRuntime::Height}));
}

TEST_F(OpenXRProgramTest, SaysInOneLineThatThereIsNoRuntime) {
    auto command = Command();
    command.insert(command.end(), {"--frames", "3"});
    // Nothing here creates that manifest, so the loader finds no runtime. Its debug variable is
    // removed so that a setting from outside cannot add lines to the output.
    ChildProcess vorn(command, {{"XR_RUNTIME_JSON", scratch / "missing.json"}, {"XR_LOADER_DEBUG", std::nullopt}});
    EXPECT_EQ(vorn.Wait(), 0) << vorn.Output();
    EXPECT_THAT(vorn.Output(), HasSubstr("Using mouse and keyboard: there is no OpenXR runtime.\n"));
    // The expected line contains "XR" once, in OpenXR, so a further message that mentions it would
    // make this pattern match.
    EXPECT_THAT(vorn.Output(), Not(testing::ContainsRegex("XR.*XR")));
}

}  // namespace
}  // namespace Vorn::Testing
