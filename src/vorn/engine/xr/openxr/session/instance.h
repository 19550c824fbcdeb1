#pragma once

#include <string>

#include "vorn/engine/xr/openxr/openxr_api.h"

namespace Vorn::Engine::OpenXR {

/// The connection to the user's runtime, and the headset that it offers.
class Instance {
public:
    explicit Instance(std::string_view applicationName);

    XrInstance Native() const { return instance.get(); }
    XrSystemId Headset() const { return headset; }

    XrPath Path(const std::string& text) const;

    /// The runtime and the headset by their names, such as "the headset Index of the OpenXR runtime SteamVR 2.7.4". One
    /// that the runtime will not give is "an unnamed headset" or "an unnamed OpenXR runtime": describing does not fail.
    std::string Describe() const;

    /// The runtime's favourite way to combine our pictures with the real world.
    XrEnvironmentBlendMode BlendMode() const;

    /// The oldest event that has not been taken.
    std::optional<XrEventDataBuffer> TakeEvent() const;

private:
    Handle<XrInstance, xrDestroyInstance> instance;
    XrSystemId headset = XR_NULL_SYSTEM_ID;
};

}  // namespace Vorn::Engine::OpenXR
