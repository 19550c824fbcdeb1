#pragma once

#include <memory>
#include <vector>

#include "vorn/engine/graphics/renderers/renderer.h"

namespace Vorn::Engine {

/// Renderers for a camera to draw whatever their layers, ahead of those in its culling mask.
class CommandBuffer {
public:
    struct Command {
        Ref<Renderer> renderer;
        std::shared_ptr<Material> material;
    };

    /// `material` stands in for the renderer's. A renderer that is disabled or gone by then is left out.
    void DrawRenderer(Renderer& renderer, std::shared_ptr<Material> material) {
        commands.push_back({renderer, std::move(material)});
    }

    void Clear() { commands.clear(); }

    const std::vector<Command>& Commands() const { return commands; }

private:
    std::vector<Command> commands;
};

}  // namespace Vorn::Engine
