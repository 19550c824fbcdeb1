#pragma once

#include <array>

#include "vorn/engine/graphics/gl/gl_device.h"
#include "vorn/engine/graphics/resources/texture.h"
#include "vorn/engine/xr/openxr/session/session.h"

namespace Vorn::Engine::OpenXR {

/// Draws a picture for each eye, of the size that the runtime recommends, and hands them over in swapchains.
class Eyes {
public:
    Eyes(const Instance& instance, const Session& session, GlDevice& device);
    ~Eyes();

    /// Draws what `camera` sees, given that it stands for `head`. Gives the views to end the frame with, which are none
    /// if the eyes are not tracked.
    std::span<const XrCompositionLayerProjectionView> Draw(const Camera& camera, const XRNodeState& head,
                                                           const Frame& frame);

    const RenderTexture& LeftPicture() const { return *eyes.front().picture; }

private:
    static constexpr std::uint32_t Count = 2;

    struct Eye {
        std::unique_ptr<RenderTexture> picture;
        Handle<XrSwapchain, xrDestroySwapchain> swapchain;
        std::vector<std::uint32_t> textures;
    };

    Eye CreateEye(const XrViewConfigurationView& advice) const;
    std::optional<std::array<XrView, Count>> LocateViews(const Frame& frame) const;
    XrSwapchainSubImage HandOver(const Eye& eye) const;

    const Session& session;
    GlDevice& device;
    std::array<Eye, Count> eyes;
    std::array<XrCompositionLayerProjectionView, Count> drawn{};
};

}  // namespace Vorn::Engine::OpenXR
