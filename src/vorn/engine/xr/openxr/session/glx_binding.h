#pragma once

#include <memory>

#include "vorn/engine/xr/openxr/session/instance.h"

namespace Vorn::Engine::OpenXR {

/// Shares the OpenGL context that is current with the runtime. It keeps Xlib's macros out of all other files.
class GlxBinding {
public:
    /// Throws unless the context belongs to an X11 window.
    GlxBinding();
    /// Restores the context.
    ~GlxBinding();

    XrSession CreateSession(const Instance& instance) const;

    /// Makes the context current again. A runtime may leave its own, or none, after any call that handles images.
    void Restore() const;

    /// The names of a swapchain's textures, by their index.
    static std::vector<std::uint32_t> Textures(XrSwapchain swapchain);

private:
    struct Native;

    std::unique_ptr<Native> native;
};

}  // namespace Vorn::Engine::OpenXR
