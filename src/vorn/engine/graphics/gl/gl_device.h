#pragma once

#include <memory>
#include <string>

#include "vorn/engine/core/scene/world.h"
#include "vorn/engine/graphics/gl/gl_context.h"
#include "vorn/engine/graphics/graphics_device.h"

namespace Vorn::Engine {

/// Draws with OpenGL. At the end of each frame it renders the enabled cameras that have a target.
class GlDevice final : public Service, public IGraphicsDevice {
public:
    explicit GlDevice(std::unique_ptr<GlContext> context = std::make_unique<GlContext>());
    ~GlDevice() override;

    const GlContext& Context() const { return *context; }

    void Render(const Camera& camera, const Viewpoint& viewpoint, const RenderTexture& target) override;
    Image Read(const RenderTexture& texture) override;

    /// Copies a picture into someone else's 2D texture of the same size and of format GL_SRGB8_ALPHA8, such as an image
    /// of a headset's swapchain.
    void CopyToTexture(const RenderTexture& picture, std::uint32_t textureName);

    /// Shows the whole of a picture in the window, as large as fits, with black bars where its shape is not the
    /// window's.
    void ShowInWindow(const RenderTexture& picture);

    /// Does nothing without a window.
    void SetWindowTitle(const std::string& title);

private:
    struct State;

    void OnPresent() override;

    std::unique_ptr<GlContext> context;
    std::unique_ptr<State> state;
};

}  // namespace Vorn::Engine
