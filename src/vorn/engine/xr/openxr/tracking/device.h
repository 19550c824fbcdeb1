#pragma once

#include <functional>

#include "vorn/engine/xr/xr_system.h"

namespace Vorn::Engine::OpenXR {

/// What a controller's controls read; by default released and centred.
struct Controls {
    float trigger = 0;
    float grip = 0;
    bool primary = false;
    bool menu = false;
    Vector2 stick;
};

/// The headset, or whichever controller is in one hand. It connects when it is first active and then stays valid,
/// reading as released and centred whenever it is not: its users keep the last readings of a device that has gone, so a
/// pushed stick would stick.
class Device final : public IXRDevice {
public:
    using Motor = std::function<void(float amplitude, float seconds)>;

    Device(XRNode node, Motor motor) : node(node), motor(std::move(motor)) {}

    XRNode Node() const { return node; }
    void Update(const Controls& readings);

    XRCharacteristics Characteristics() const override;
    bool IsValid() const override { return true; }
    std::optional<bool> Read(XRButton button) const override;
    std::optional<float> Read(XRAxis axis) const override;
    std::optional<Vector2> ReadPrimary2DAxis() const override { return IfController(controls.stick); }
    void SendHapticImpulse(int channel, float amplitude, float seconds) override;

private:
    template <class T>
    std::optional<T> IfController(const T& reading) const {
        return node == XRNode::Head ? std::nullopt : std::optional(reading);
    }

    XRNode node;
    Motor motor;
    Controls controls;
    bool triggerDown = false;
    bool gripDown = false;
};

}  // namespace Vorn::Engine::OpenXR
