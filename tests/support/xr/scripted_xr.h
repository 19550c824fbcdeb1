#pragma once

#include <deque>
#include <map>
#include <set>

#include "vorn/engine/core/scene/world.h"
#include "vorn/engine/xr/xr_system.h"

namespace Vorn::Testing {

/// A device with those controls that the test has given a value.
class ScriptedXRDevice final : public IXRDevice, public Trackable {
public:
    struct Impulse {
        bool operator==(const Impulse&) const = default;

        int channel;
        float amplitude;
        float seconds;
    };

    XRCharacteristics characteristics{};
    bool valid = true;
    std::map<XRButton, bool> buttons;
    std::map<XRAxis, float> axes;
    std::optional<Vector2> stick;
    std::vector<Impulse> impulses;  ///< All that were sent, valid or not.

    XRCharacteristics Characteristics() const override { return characteristics; }
    bool IsValid() const override { return valid; }
    std::optional<bool> Read(XRButton button) const override;
    std::optional<float> Read(XRAxis axis) const override;
    std::optional<Vector2> ReadPrimary2DAxis() const override { return valid ? stick : std::nullopt; }
    void SendHapticImpulse(int channel, float amplitude, float seconds) override;
};

class ScriptedXRSubsystem final : public IXRInputSubsystem {
public:
    TrackingOrigin origin = TrackingOrigin::Device;
    std::set<TrackingOrigin> supported{TrackingOrigin::Device, TrackingOrigin::Floor};
    bool refusesOrigin = false;
    bool refusesRecenter = false;
    int originRequests = 0;
    int recenterRequests = 0;

    TrackingOrigin Origin() const override { return origin; }
    bool Supports(TrackingOrigin wanted) const override { return supported.contains(wanted); }
    bool TrySetOrigin(TrackingOrigin wanted) override;
    bool TryRecenter() override;
};

/// A headset that does what the test says. It starts with its loader not initialised, and with no devices, nodes or
/// subsystems.
class ScriptedXR final : public Service, public IXRSystem {
public:
    bool headsetPresent = true;  ///< Whether initialising the loader succeeds.
    int loaderFrames = 0;        ///< How long it takes.
    bool initialised = false;
    bool displayActive = false;
    int startRequests = 0;
    std::deque<ScriptedXRSubsystem> subsystems;

    /// Adds a device and announces it.
    ScriptedXRDevice& Connect(XRCharacteristics characteristics);
    /// The same for a hand's controller.
    ScriptedXRDevice& ConnectController(XRNode hand);

    /// The node is tracked from now on, and stays as it is put.
    void Track(const XRNodeState& state);
    void LoseTracking(XRNode node);

    Routine InitialiseLoader() override;
    bool IsInitialised() const override { return initialised; }
    void StartSubsystems() override;
    bool IsDisplayActive() const override { return displayActive; }
    std::vector<IXRInputSubsystem*> InputSubsystems() override;
    std::vector<IXRDevice*> Devices() override;
    std::span<const XRNodeState> NodeStates() const override { return nodes; }

private:
    std::deque<ScriptedXRDevice> devices;
    std::vector<XRNodeState> nodes;
};

}  // namespace Vorn::Testing
