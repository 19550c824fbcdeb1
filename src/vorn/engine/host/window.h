#pragma once

#include <chrono>
#include <memory>

#include "vorn/engine/graphics/gl/gl_device.h"
#include "vorn/engine/graphics/resources/texture.h"
#include "vorn/engine/input/input.h"

union SDL_Event;

namespace Vorn::Engine {

class IExternalDisplay;

/// The world's side of a device's window: its events go to `Input` and `Stage`, and the main camera is shown in it.
class Window {
public:
    explicit Window(GlDevice& device);

    /// Takes in what has happened since the last call.
    void Poll();

    /// Shows the latest picture of `display`, if there is one, or else what the main camera sees.
    void Present(const IExternalDisplay* display);

    bool WasClosed() const { return closed; }
    bool IsInFront() const { return inFront; }

    /// The least time that the host should let a frame take.
    std::chrono::nanoseconds FramePeriod() const;

private:
    void Handle(const SDL_Event& event);
    void HandleWindowChange(int change);
    void MoveMouse(int x, int y, const Vector2& movement);
    void FollowCursorLock();
    const RenderTexture& DrawMainCamera();

    GlDevice& device;
    Input& input = Input::Current();
    std::unique_ptr<RenderTexture> picture;
    bool closed = false;
    bool inFront = true;
    bool cursorLocked = false;
};

}  // namespace Vorn::Engine
