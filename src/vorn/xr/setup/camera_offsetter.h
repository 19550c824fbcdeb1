#pragma once

#include "vorn/engine/core/core.h"
#include "vorn/engine/xr/xr_system.h"

namespace Vorn::XR {

/// Asks every XR input subsystem for a tracking origin, and lifts the camera's container to suit it: not at all from
/// the floor, and by `CameraYOffset` from the device or without XR. What fails is tried again in every frame.
///
/// That happens at the first frame, and from then on again whenever a value is set.
class CameraOffsetter final : public Component {
public:
    enum class UserRequestedTrackingMode {
        Default,  ///< Whichever origin the device already has.
        Device,
        Floor,
    };

    static constexpr float DefaultCameraYOffset = 1.36144F;

    /// The container; the component's own object if none is set at creation. Setting it makes one attempt only.
    SceneObject* CameraFloorOffsetObject() const { return container.Get(); }
    void SetCameraFloorOffsetObject(Ref<SceneObject> object);

    UserRequestedTrackingMode RequestedTrackingMode() const { return requestedMode; }
    void SetRequestedTrackingMode(UserRequestedTrackingMode mode);

    /// The origin that a subsystem last reported.
    TrackingOrigin TrackingOriginMode() const { return originMode; }
    void SetTrackingOriginMode(TrackingOrigin mode);

    /// Nothing once it has been converted to an origin mode.
    std::optional<TrackingSpace> GetTrackingSpace() const { return trackingSpace; }
    void SetTrackingSpace(TrackingSpace space);

    float CameraYOffset() const { return cameraYOffset; }
    void SetCameraYOffset(float metres);

    /// Converts the tracking space, then sets up again.
    void Validate();

    /// Unless there is an origin mode already, the tracking space becomes one.
    void UpgradeTrackingSpaceToTrackingOriginMode();

    /// Sets up by tracking space, without looking at whether that works.
    void SetupCameraLegacy(TrackingSpace space);

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    void TryInitializeCamera();
    bool SetupCamera();
    bool SetupCamera(IXRInputSubsystem& subsystem);
    bool SetupOrigin(IXRInputSubsystem& subsystem, TrackingOrigin origin);
    void ApplyHeight(float height);

    Ref<SceneObject> container;
    UserRequestedTrackingMode requestedMode = UserRequestedTrackingMode::Default;
    TrackingOrigin originMode = TrackingOrigin::Unknown;
    std::optional<TrackingSpace> trackingSpace = TrackingSpace::Stationary;
    float cameraYOffset = DefaultCameraYOffset;
    bool started = false;
    bool cameraInitialized = false;
    std::uint64_t lastPassFrame = 0;
};

}  // namespace Vorn::XR
