#pragma once

#include <optional>
#include <span>
#include <vector>

#include "vorn/engine/graphics/renderers/renderer.h"
#include "vorn/engine/graphics/view/daylight.h"

namespace Vorn::Engine {

class Camera;

/// What one picture holds, culled and in the order to draw it. It keeps its memory from one picture to the next.
class DrawList {
public:
    /// The side of the shadow map that `Sun` is made for, in texels.
    static constexpr int ShadowMapSide = 2048;

    /// What is gathered is valid until the scene changes.
    void Gather(const Camera& camera, const Viewpoint& viewpoint, const Daylight& daylight);

    /// From near to far.
    std::span<const Draw* const> Opaque() const { return std::span(ordered).first(opaqueCount); }

    /// From far to near, and then what is on top.
    std::span<const Draw* const> Blended() const { return std::span(ordered).subspan(opaqueCount); }

    /// The sun's view of the viewer's surroundings, unless shadows are off.
    const std::optional<Viewpoint>& Sun() const { return sun; }
    std::span<const Draw* const> ShadowCasters() const { return casters; }

private:
    enum class Pass { Opaque, Blended, OnTop };

    struct Rank {
        Pass pass;
        float depth;
        std::size_t draw;

        auto operator<=>(const Rank&) const = default;
    };

    /// The draws of one renderer.
    struct Group {
        std::size_t begin;
        std::size_t end;
        bool castsShadows;
    };

    void Add(Renderer& renderer, const Material* standIn, const Viewpoint& viewpoint);
    /// Ranks what the viewer sees, and collects what casts a shadow into it.
    void Cull(const Viewpoint& viewpoint);
    void Sort();

    /// Has a material and something to draw.
    static bool CanDraw(const Draw& draw);
    /// Opaque draws come first, near to far; then blended ones, far to near; then what is drawn on top.
    static Pass PassOf(const Material& material);
    /// Only opaque draws cast shadows, and only while there is a sun to cast them from.
    bool CastsShadow(const Group& group, Pass pass) const;

    std::vector<Draw> draws;
    std::vector<Group> groups;
    std::vector<Rank> ranks;
    std::vector<const Draw*> ordered;
    std::vector<const Draw*> casters;
    std::size_t opaqueCount = 0;
    std::optional<Viewpoint> sun;
};

}  // namespace Vorn::Engine
