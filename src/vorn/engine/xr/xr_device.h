#pragma once

#include <cstdint>
#include <optional>

#include "vorn/engine/core/math/math.h"

namespace Vorn::Engine {

/// A set of flags that say what kind of thing a device is.
enum class XRCharacteristics : std::uint32_t {
    None = 0,
    HeadMounted = 1,
    HeldInHand = 4,
    Controller = 64,
    Left = 256,
    Right = 512,
};

constexpr XRCharacteristics operator|(XRCharacteristics a, XRCharacteristics b) {
    return XRCharacteristics{static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b)};
}

enum class XRButton { Trigger, Grip, Primary, Menu };
enum class XRAxis { Trigger, Grip };

/// A headset or a controller, as of the start of the frame. It lasts as long as its system; one that disconnects
/// stops being valid for good, and comes back as another device.
class IXRDevice {
public:
    virtual ~IXRDevice() = default;

    virtual XRCharacteristics Characteristics() const = 0;
    bool HasAll(XRCharacteristics flags) const { return (Characteristics() | flags) == Characteristics(); }

    virtual bool IsValid() const = 0;

    // A reading gives nothing when the device lacks that control or is not valid.
    virtual std::optional<bool> Read(XRButton button) const = 0;
    /// From 0 to 1.
    virtual std::optional<float> Read(XRAxis axis) const = 0;
    /// The stick or the touch pad: x to the right and y forward, each from -1 to 1.
    virtual std::optional<Vector2> ReadPrimary2DAxis() const = 0;

    /// `amplitude` goes from 0 to 1. Channel 0 is the main motor.
    virtual void SendHapticImpulse(int channel, float amplitude, float seconds) = 0;
};

}  // namespace Vorn::Engine
