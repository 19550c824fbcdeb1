/*
 * Gathers the draws of one camera's picture, culls them against the view and the sun's box, and
 * sorts them for drawing. `Gather` keeps a fixed order: renderers emit into `draws`, the sun's
 * viewpoint is made, and then `Cull` and `Sort` fill lists that point into `draws`. Because of
 * those pointers, nothing may be added to `draws` once culling has begun.
 */
#include "vorn/engine/graphics/view/draw_list.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/matrix.hpp>

#include "vorn/engine/core/system/log.h"
#include "vorn/engine/graphics/view/camera.h"
#include "vorn/engine/graphics/view/command_buffer.h"
#include "vorn/engine/graphics/view/stage.h"

namespace Vorn::Engine {
namespace {

/// How far towards the sun, and away from it, things still cast and take shadows.
constexpr float ShadowDepth = 60;

Bounds WorldBounds(const Draw& draw) {
    const Bounds& local = draw.mesh->GetBounds();
    Bounds world{.center = Vector3(draw.transform * Vector4(local.center, 1))};
    // Each local axis adds its reach along every world axis, whatever its sign. A cube with
    // extents of 1, turned 45 degrees about y, gets about 1.41 along x and z.
    for (int axis = 0; axis < 3; ++axis) world.extents += glm::abs(Vector3(draw.transform[axis])) * local.extents[axis];
    return world;
}

std::optional<Viewpoint> SunViewpoint(const Viewpoint& viewer, const Daylight& daylight) {
    if (daylight.shadowDistance <= 0) return std::nullopt;
    // The box ends at the full distance ahead and begins a third of it behind the viewer. For 16,
    // the radius is 10.67 and the middle is 5.33 ahead, which spans -5.33 to 16.
    const float radius = daylight.shadowDistance * 2 / 3;
    const Vector3 middle(glm::inverse(viewer.view) * Vector4(0, 0, radius / 2, 1));
    const Quaternion rotation = LookRotation(-daylight.towardsSun);

    // Moving by whole texels keeps the shadows' edges from crawling.
    const float texel = 2 * radius / DrawList::ShadowMapSide;
    // Rounded in the sun's own axes, since the shadow map's texels lie along those.
    const Vector3 snapped = rotation * (glm::round(Inverse(rotation) * middle / texel) * texel);
    return Viewpoint{.view = ViewMatrix(snapped, rotation),
                     .projection = PoseMatrix({}, {}, 1.0F / Vector3(radius, radius, ShadowDepth))};
}

}  // namespace

void DrawList::Gather(const Camera& camera, const Viewpoint& viewpoint, const Daylight& daylight) {
    draws.clear();
    groups.clear();
    // A renderer that is also in the culling mask is gathered a second time below.
    for (const auto& buffer : camera.commandBuffers) {
        for (const auto& [renderer, material] : buffer->Commands()) {
            if (renderer && renderer->IsActiveAndEnabled()) Add(*renderer, material.get(), viewpoint);
        }
    }
    for (Renderer* renderer : Stage::Current().Renderers()) {
        if (camera.cullingMask & Layers::Mask(renderer->Object().layer)) Add(*renderer, nullptr, viewpoint);
    }
    sun = SunViewpoint(viewpoint, daylight);
    Cull(viewpoint);
    Sort();
}

void DrawList::Add(Renderer& renderer, const Material* standIn, const Viewpoint& viewpoint) {
    const std::size_t begin = draws.size();
    Log::Guard([&] { renderer.Emit(viewpoint, draws); });
    for (Draw& draw : std::span(draws).subspan(begin)) {
        // Draws with a material other than the renderer's own keep it.
        if (standIn && draw.material == renderer.material.get()) draw.material = standIn;
    }
    groups.push_back({begin, draws.size(), renderer.castsShadows});
}

void DrawList::Cull(const Viewpoint& viewpoint) {
    ranks.clear();
    casters.clear();
    const Frustum seen(viewpoint);
    const Frustum sunlit(sun.value_or(viewpoint));
    for (const Group& group : groups) {
        // A renderer's draws are ranked by the distance of its first, so that they keep its order among themselves.
        std::optional<float> distance;
        for (std::size_t i = group.begin; i < group.end; ++i) {
            const Draw& draw = draws[i];
            if (!CanDraw(draw)) continue;
            const Bounds bounds = WorldBounds(draw);
            // A distance that is not a number would leave the sort without a consistent order.
            if (!IsFinite(bounds.center)) continue;
            if (!distance) distance = glm::distance(viewpoint.Position(), bounds.center);

            const Pass pass = PassOf(*draw.material);
            // Ranks sort upwards, so negating puts the far ones first: blended draws at 2 and 5
            // become -2 and -5, and the one at 5 leads. Equal depths fall back to the index, which
            // keeps a renderer's own order.
            if (seen.Touches(bounds)) ranks.push_back({pass, pass == Pass::Opaque ? *distance : -*distance, i});
            // Tested apart from `seen`, because a thing out of view can still throw its shadow
            // into it.
            if (CastsShadow(group, pass) && sunlit.Touches(bounds)) casters.push_back(&draw);
        }
    }
}

bool DrawList::CanDraw(const Draw& draw) {
    return draw.mesh && draw.material && !draw.mesh->Data().indices.empty();
}

DrawList::Pass DrawList::PassOf(const Material& material) {
    // This wins over the blending, so even an opaque material casts no shadow when it is on top.
    if (material.onTop) return Pass::OnTop;
    return material.blending == Blending::Opaque ? Pass::Opaque : Pass::Blended;
}

bool DrawList::CastsShadow(const Group& group, Pass pass) const {
    return sun && group.castsShadows && pass == Pass::Opaque;
}

void DrawList::Sort() {
    std::ranges::sort(ranks);
    // `Pass::Opaque` is the lowest pass, so these ranks are at the front and their count is where
    // the blended ones begin.
    opaqueCount = std::ranges::count(ranks, Pass::Opaque, &Rank::pass);
    ordered.clear();
    for (const Rank& rank : ranks) ordered.push_back(&draws[rank.draw]);
}

}  // namespace Vorn::Engine
