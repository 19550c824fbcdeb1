#pragma once

#include "vorn/engine/graphics/resources/image.h"

namespace Vorn::Engine {

class Camera;
class RenderTexture;
struct Viewpoint;

/// What turns the scene into pixels. A world without one works all the same, and draws nothing.
class IGraphicsDevice {
public:
    virtual ~IGraphicsDevice() = default;

    /// Draws what `camera` is set to show, as seen from `viewpoint`.
    virtual void Render(const Camera& camera, const Viewpoint& viewpoint, const RenderTexture& target) = 0;

    virtual Image Read(const RenderTexture& texture) = 0;
};

}  // namespace Vorn::Engine
