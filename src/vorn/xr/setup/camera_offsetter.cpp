/*
 * Brings the tracking origin of each input subsystem and the height of the camera's container into
 * line. The setters store a value and start a pass, which does nothing until the first frame has
 * come. A pass visits the subsystems one by one and sets the height only after a subsystem has
 * taken its origin. The result and the frame number are kept, and the frame callback reads both to
 * decide on another pass.
 */
#include "vorn/xr/setup/camera_offsetter.h"

#include <fmt/format.h>

namespace Vorn::XR {

void CameraOffsetter::SetCameraFloorOffsetObject(Ref<SceneObject> object) {
    container = std::move(object);
    // This calls the pass directly, so its result is not recorded: a failure here leaves
    // cameraInitialized as it was.
    if (started) SetupCamera();
}

void CameraOffsetter::SetRequestedTrackingMode(UserRequestedTrackingMode mode) {
    requestedMode = mode;
    TryInitializeCamera();
}

void CameraOffsetter::SetTrackingOriginMode(TrackingOrigin mode) {
    originMode = mode;
    TryInitializeCamera();
}

void CameraOffsetter::SetTrackingSpace(TrackingSpace space) {
    trackingSpace = space;
    TryInitializeCamera();
}

void CameraOffsetter::SetCameraYOffset(float metres) {
    cameraYOffset = metres;
    TryInitializeCamera();
}

void CameraOffsetter::Validate() {
    UpgradeTrackingSpaceToTrackingOriginMode();
    TryInitializeCamera();
}

void CameraOffsetter::UpgradeTrackingSpaceToTrackingOriginMode() {
    // With the initial values, Unknown and Stationary, the origin becomes Device and the space is
    // emptied, so a second call returns here.
    if (originMode != TrackingOrigin::Unknown || !trackingSpace) return;
    originMode = trackingSpace == TrackingSpace::RoomScale ? TrackingOrigin::Floor : TrackingOrigin::Device;
    trackingSpace.reset();
}

void CameraOffsetter::SetupCameraLegacy(TrackingSpace space) {
    IXRSystem& system = IXRSystem::Current();
    system.SetTrackingSpace(space);
    if (space == TrackingSpace::Stationary) system.Recenter();
    trackingSpace = space;
    ApplyHeight(space == TrackingSpace::RoomScale ? 0 : cameraYOffset);
}

void CameraOffsetter::OnCreate() {
    if (container) return;
    Log::Warning("No camera container was specified for the XR rig; using the component's own object.");
    container = Object();
}

void CameraOffsetter::OnFirstFrame() {
    started = true;
    TryInitializeCamera();
}

void CameraOffsetter::OnFrame() {
    // A pass that failed is tried again from the next frame on, once a frame.
    if (!cameraInitialized && lastPassFrame < Time::FrameCount()) TryInitializeCamera();
}

void CameraOffsetter::TryInitializeCamera() {
    if (!started) return;
    cameraInitialized = SetupCamera();
    // Marks this frame as used, so that OnFrame waits for a later one before it retries.
    lastPassFrame = Time::FrameCount();
}

bool CameraOffsetter::SetupCamera() {
    const auto subsystems = IXRSystem::Current().InputSubsystems();
    // Without subsystems the loop below is skipped and the pass counts as a success, so nothing is
    // retried.
    if (subsystems.empty()) ApplyHeight(cameraYOffset);

    bool succeeded = true;
    for (IXRInputSubsystem* subsystem : subsystems) {
        if (!SetupCamera(*subsystem)) succeeded = false;
        originMode = subsystem->Origin();
    }
    return succeeded;
}

bool CameraOffsetter::SetupCamera(IXRInputSubsystem& subsystem) {
    switch (requestedMode) {
        case UserRequestedTrackingMode::Default: {
            const TrackingOrigin current = subsystem.Origin();
            const bool usable = current == TrackingOrigin::Device || current == TrackingOrigin::Floor;
            // An origin that is neither of the two, such as Unknown, fails the pass, which leaves
            // it to be read again on a retry.
            return usable && SetupOrigin(subsystem, current);
        }
        case UserRequestedTrackingMode::Device: return SetupOrigin(subsystem, TrackingOrigin::Device);
        case UserRequestedTrackingMode::Floor: return SetupOrigin(subsystem, TrackingOrigin::Floor);
    }
    Log::Warning("Unknown Requested Tracking Mode");
    return false;
}

bool CameraOffsetter::SetupOrigin(IXRInputSubsystem& subsystem, TrackingOrigin origin) {
    const bool floor = origin == TrackingOrigin::Floor;
    if (!subsystem.Supports(origin)) {
        Log::Warning(
            fmt::format("CameraOffset.SetupCamera: Attempting to set the tracking space to {}, but that is not "
                        "supported by the SDK.",
                        floor ? "Floor" : "Device"));
        return true;  // Trying again would not help.
    }
    // The height comes last: were a step to fail after it, the container would be lifted for an
    // origin that is not in force. With the default offset, Device gives 1.36144 and Floor gives
    // 0.
    if (!subsystem.TrySetOrigin(origin)) return false;
    if (!floor && !subsystem.TryRecenter()) return false;
    ApplyHeight(floor ? 0 : cameraYOffset);
    return true;
}

void CameraOffsetter::ApplyHeight(float height) {
    if (!container) return;
    Transform& transform = container->GetTransform();
    transform.SetLocalPosition({transform.LocalPosition().x, height, transform.LocalPosition().z});
}

}  // namespace Vorn::XR
