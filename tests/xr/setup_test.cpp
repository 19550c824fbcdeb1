/*
 * Checks how a rig's height and tracking origin are settled at start-up, against fake XR
 * subsystems that can refuse requests and that count them. The offsetter asks for an origin as
 * frames run and then sets the height of its container, which is the rig here, so the height tells
 * which path was taken. Starting the subsystems and cancelling the camera's own height are tested
 * separately at the end.
 */
#include "vorn/xr/setup/camera_offsetter.h"
#include "vorn/xr/setup/fix_xr_camera_height.h"
#include "vorn/xr/setup/xr_control.h"
#include "xr/hand_test.h"

namespace Vorn::Testing {
namespace {

using namespace XR;
using Mode = CameraOffsetter::UserRequestedTrackingMode;
using enum TrackingOrigin;

class SetupTest : public HandTest {
protected:
    // A starting height that no tracking mode sets, so finding 5 afterwards means that the
    // offsetter left the height alone.
    static constexpr float Untouched = 5;
    static constexpr float Lifted = 1.36144F;

    CameraOffsetter& AddOffsetter(Mode mode) {
        rig.GetTransform().SetLocalPosition({1, Untouched, 2});
        return rig.Add<CameraOffsetter>([&](CameraOffsetter& offsetter) {
            offsetter.SetCameraFloorOffsetObject(rig);
            offsetter.SetRequestedTrackingMode(mode);
        });
    }

    float Height() const { return rig.GetTransform().LocalPosition().y; }
};

TEST_F(SetupTest, WithoutXROrAContainerLiftsItsOwnObject) {
    rig.GetTransform().SetLocalPosition({1, 0, 2});
    auto& offsetter = rig.Add<CameraOffsetter>();
    Step();
    EXPECT_THAT(rig.GetTransform().LocalPosition(), IsNear({1, Lifted, 2}));
    EXPECT_EQ(log.Count("No camera container"), 1);

    offsetter.SetCameraYOffset(2);
    EXPECT_EQ(Height(), 2);
}

TEST_F(SetupTest, LiftsTheCameraToSuitTheOrigin) {
    // Default keeps the origin already in use. A floor origin brings the height to 0, a device
    // origin is lifted and recentred once, and a reference origin is left alone. An unsupported
    // mode changes neither origin nor height, and warns once in three steps.
    const struct {
        Mode mode;
        TrackingOrigin before;
        std::set<TrackingOrigin> supported;
        TrackingOrigin after;
        float height;
        int recenters;
        int warnings;
    } cases[] = {
        {Mode::Floor, Device, {Device, Floor}, Floor, 0, 0, 0},
        {Mode::Device, Floor, {Device, Floor}, Device, Lifted, 1, 0},
        {Mode::Default, Floor, {Device, Floor}, Floor, 0, 0, 0},
        {Mode::Default, Device, {Device, Floor}, Device, Lifted, 1, 0},
        {Mode::Default, Reference, {Device, Floor}, Reference, Untouched, 0, 0},
        {Mode::Floor, Device, {Device}, Device, Untouched, 0, 1},
        {Mode::Device, Floor, {Floor}, Floor, Untouched, 0, 1},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(&example - cases);
        // A fresh subsystem for each row, so that the request counts start again from 0.
        xr.subsystems.assign(1, {});
        xr.subsystems[0].origin = example.before;
        xr.subsystems[0].supported = example.supported;
        CameraOffsetter& offsetter = AddOffsetter(example.mode);
        Step(3);
        EXPECT_EQ(offsetter.TrackingOriginMode(), example.after);
        EXPECT_EQ(Height(), example.height);
        EXPECT_EQ(xr.subsystems[0].recenterRequests, example.recenters);
        EXPECT_EQ(std::ssize(log.Take(Log::Level::Warning)), example.warnings);
        // Removed at once, so that the next row's offsetter is alone on the rig.
        offsetter.DestroyNow();
    }
}

TEST_F(SetupTest, RetriesEverySubsystemEachFrameUntilAllSucceed) {
    xr.subsystems.resize(2);
    xr.subsystems[0].refusesRecenter = true;
    xr.subsystems[1].refusesOrigin = true;
    AddOffsetter(Mode::Device);
    Step();
    const int before = xr.subsystems[1].originRequests;
    EXPECT_EQ(before, 1);
    Step(3);
    EXPECT_EQ(Height(), Untouched);

    xr.subsystems[0].refusesRecenter = xr.subsystems[1].refusesOrigin = false;
    Step(3);
    EXPECT_EQ(Height(), Lifted);
    // Three refused steps and one that succeeds, after which the asking stops. Subsystem 1 is
    // asked even in frames where subsystem 0 fails, so one refusal does not cut the round short.
    EXPECT_EQ(xr.subsystems[1].originRequests, before + 4);
}

TEST_F(SetupTest, ATrackingSpaceSetsTheHeightAndBecomesAnOriginModeOnce) {
    CameraOffsetter& offsetter = AddOffsetter(Mode::Default);
    offsetter.SetupCameraLegacy(TrackingSpace::RoomScale);
    EXPECT_EQ(Height(), 0);
    offsetter.Validate();
    EXPECT_EQ(offsetter.TrackingOriginMode(), Floor);
    EXPECT_FALSE(offsetter.GetTrackingSpace());

    offsetter.SetupCameraLegacy(TrackingSpace::Stationary);
    EXPECT_EQ(Height(), Lifted);
    // The first conversion already settled the origin mode, so this one leaves Floor in place
    // although Stationary has changed the height.
    offsetter.Validate();
    EXPECT_EQ(offsetter.TrackingOriginMode(), Floor);
}

TEST_F(SetupTest, StartsTheSubsystemsOnceTheLoaderIsUpAndOnlyOnce) {
    xr.initialised = false;
    xr.loaderFrames = 5;
    auto& control = rig.Add<XRControl>();
    Step(3);
    EXPECT_EQ(xr.startRequests, 0);
    Step(3);
    EXPECT_TRUE(xr.displayActive);

    control.InitialiseXR();
    // Long enough for five loader frames to pass again, so a second start would show in the count.
    Step(6);
    EXPECT_EQ(xr.startRequests, 1);
}

TEST_F(SetupTest, FixingTheHeightCancelsTheCamerasOwn) {
    rig.Add<FixXRCameraHeight>().XRCamera = head;
    Step();
    EXPECT_EQ(head.GetTransform().Position().y, 0);
}

}  // namespace
}  // namespace Vorn::Testing
