#pragma once

#include <span>
#include <vector>

#include "vorn/engine/core/scene/world.h"
#include "vorn/engine/graphics/resources/image.h"
#include "vorn/engine/graphics/view/daylight.h"

namespace Vorn::Engine {

class Camera;
class Renderer;

/// Gives its scene a daylight of its own while it is enabled. The one enabled last holds.
class Sky final : public Component {
public:
    Daylight daylight;

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// All that takes part in a world's pictures: the renderers, cameras and skies that are enabled.
class Stage final : public Service {
public:
    PixelSize screenSize{1280, 720};  ///< A window keeps this up to date.

    static Stage& Current() { return World::Current().Use<Stage>(); }

    /// In no particular order.
    std::span<Renderer* const> Renderers() const { return renderers; }
    std::span<Camera* const> Cameras() const { return cameras; }
    Daylight GetDaylight() const { return skies.empty() ? Daylight() : skies.back()->daylight; }

private:
    friend class Camera;
    friend class Renderer;
    friend class Sky;

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);

    std::vector<Renderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Sky*> skies;
};

}  // namespace Vorn::Engine
