#pragma once

#include <deque>
#include <string>

#include "vorn/engine/graphics/external_display.h"
#include "vorn/engine/graphics/gl/gl_device.h"
#include "vorn/engine/xr/openxr/tracking/device.h"

namespace Vorn::Engine {

namespace OpenXR {
class Instance;
}

/// A real headset, through the user's OpenXR runtime. It shows the main camera, which stands for the head, and paces
/// the world's frames while it does.
///
/// Nothing here throws. When there is no runtime or no headset, or the session fails or is closed, it logs one line and
/// is no longer initialised. It does not try again until it is asked to.
class OpenXRSystem final : public Service, public IXRSystem, public IExternalDisplay {
public:
    /// `device` must have a window, and be an earlier service. The runtime may show `applicationName` to the user.
    OpenXRSystem(GlDevice& device, std::string applicationName);
    /// Ends the session in the way that the runtime expects.
    ~OpenXRSystem() override;

    Routine InitialiseLoader() override;
    bool IsInitialised() const override { return instance != nullptr; }
    void StartSubsystems() override;
    bool IsDisplayActive() const override;
    std::vector<IXRInputSubsystem*> InputSubsystems() override;
    std::vector<IXRDevice*> Devices() override;
    std::span<const XRNodeState> NodeStates() const override { return nodes; }

    bool NeedsFrames() const override { return headset != nullptr; }
    bool PacesFrames() const override { return IsDisplayActive(); }
    const RenderTexture* LatestPicture() const override;

private:
    struct Headset;

    void OnPoll() override;
    void OnPresent() override;

    /// Gives the headset up if `work` throws.
    void Attempt(const std::function<void()>& work);
    void FollowEvents();
    void BeginFrame();
    void EndFrame();
    void UpdateDevice(XRNode node, const std::optional<OpenXR::Controls>& controls);

    GlDevice& graphics;
    std::string applicationName;
    std::unique_ptr<OpenXR::Instance> instance;
    std::unique_ptr<Headset> headset;
    std::deque<OpenXR::Device> devices;
    std::vector<XRNodeState> nodes;
};

}  // namespace Vorn::Engine
