/*
 * Turns the graphics below a canvas into meshes, and pointer positions into points on their
 * planes. `Emit` first tests whether the canvas is in view, then `Refresh` collects what each
 * visible graphic paints and compares it with `layers`, and only a difference leads to `Rebuild`.
 * That cuts the patches to their clips and joins neighbours with the same texture and shading into
 * one batch.
 */
#include "vorn/engine/ui/canvas/canvas.h"

#include <algorithm>
#include <cmath>

namespace Vorn::Engine {
namespace {

/// The border of a patch, clockwise.
std::vector<Vector2> Outline(const Patch& patch) {
    constexpr int StepsPerCorner = 8;
    const int steps = patch.cornerRadius > 0 ? StepsPerCorner : 0;
    const Area inner = patch.area.Grown(Vector2(-patch.cornerRadius));

    std::vector<Vector2> points;
    float start = 270;
    for (const Vector2& corner : {Anchor::BottomLeft, Anchor::TopLeft, Anchor::TopRight, Anchor::BottomRight}) {
        // Neighbouring patches must meet exactly, which `PointAt` would leave to rounding.
        const Vector2 center = glm::mix(inner.min, inner.max, glm::bvec2(corner));
        for (int step = 0; step <= steps; ++step) {
            // Each corner turns clockwise through a quarter circle, the first from 270 degrees
            // (down) to 180 (left). Without a radius it is a single point, so a plain patch has 4
            // points and a rounded one 36.
            const float angle = Radians(start - 90.0F * static_cast<float>(step) / StepsPerCorner);
            points.push_back(center + patch.cornerRadius * Vector2(std::cos(angle), std::sin(angle)));
        }
        start -= 90;
    }
    return points;
}

/// A picture can be brightened beyond its own colours. A shape cannot be whiter than white: its edges would harden.
Color Limited(const Color& color, Shading shading) {
    if (shading != Shading::DistanceField) return color;
    return {std::min(color.r, 1.0F), std::min(color.g, 1.0F), std::min(color.b, 1.0F), color.a};
}

void Append(MeshData& mesh, const Patch& patch, const Area& shown, const Matrix4& toCanvas, const Color& color) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const Vector2& onBorder : Outline(patch)) {
        // The uv is taken at the clamped point, so clipping cuts the picture off instead of
        // squeezing it.
        const Vector2 point = glm::clamp(onBorder, shown.min, shown.max);
        mesh.vertices.push_back({.position = toCanvas * Vector4(point, 0, 1),
                                 .normal = -Axis::Forward,
                                 .uv = patch.sprite.uv.PointAt(patch.area.FractionOf(point)),
                                 .color = Limited(color, patch.sprite.shading)});
    }
    // A fan around the first point: four points give the triangles 0 1 2 and 0 2 3, counted from
    // `first` because patches share the mesh.
    for (std::uint32_t last = first + 2; last < mesh.vertices.size(); ++last) {
        mesh.indices.insert(mesh.indices.end(), {first, last - 1, last});
    }
}

}  // namespace

void Canvas::OnCreate() {
    if (!Object().Find<Rectangle>()) Object().Add<Rectangle>();
}

std::optional<Vector2> Canvas::PointOn(const Transform& element, const Vector2& screenPosition) const {
    const Camera* camera = EventCamera();
    if (!camera) return std::nullopt;

    // The whole line counts: a hand may point at what is behind the head, or nearer than the near plane.
    const Ray line = camera->RayThrough(screenPosition);
    const Vector3 normal = element.Forward();
    // For a line parallel to the plane this divides by zero, and the result is infinite or NaN.
    const float distance = glm::dot(element.Position() - line.origin, normal) / glm::dot(line.direction, normal);
    if (!std::isfinite(distance)) return std::nullopt;
    return Vector2(element.PointToLocal(line.PointAt(distance)));
}

void Canvas::Emit(const Viewpoint& viewpoint, std::vector<Draw>& draws) {
    if (!IsSeenFrom(viewpoint)) return;
    Refresh();
    for (Batch& batch : batches) {
        // Set on every call because `layers` does not include it, so a change needs no rebuild.
        batch.material.onTop = onTop;
        draws.push_back({batch.mesh.get(), &batch.material, GetTransform().LocalToWorld()});
    }
}

bool Canvas::IsSeenFrom(const Viewpoint& viewpoint) const {
    const auto corners = GetRectangle().WorldCorners();
    const Vector3 center = (corners[0] + corners[2]) / 2.0F;
    // The other two corners mirror these, so two give the half size of the box around the canvas.
    return Frustum(viewpoint).Touches({center, glm::max(glm::abs(corners[0] - center), glm::abs(corners[1] - center))});
}

void Canvas::Refresh() {
    std::vector<Layer> current;
    for (const auto& [graphic, area, appearance] : VisibleGraphics(*this)) {
        if (graphic->color.a > 0) current.push_back({graphic->Paint(area), graphic->color, appearance});
    }
    // Patches compare by pointer, so a graphic has to return the same object while unchanged, or
    // the meshes are rebuilt each time. Holding them in `layers` also keeps an old address from
    // being used again for new patches.
    if (current == layers) return;
    layers = std::move(current);
    Rebuild();
}

void Canvas::Rebuild() {
    std::size_t used = 0;
    const auto meshFor = [&](const Sprite& sprite) -> MeshData& {
        const Material* last = used > 0 ? &batches[used - 1].material : nullptr;
        // Only the latest batch may be extended, since blending needs the order from back to
        // front. Textures A, A, B, A therefore make three batches.
        if (!last || last->mainTexture != sprite.texture || last->shading != sprite.shading) {
            Batch& next = ++used > batches.size() ? batches.emplace_back() : batches[used - 1];
            next.material.mainTexture = sprite.texture;
            next.material.shading = sprite.shading;
            next.mesh->Edit().Clear();
        }
        return batches[used - 1].mesh->Edit();
    };

    for (const auto& [patches, color, appearance] : layers) {
        for (const Patch& patch : *patches) {
            const Area shown = patch.area.Within(appearance.clip.value_or(patch.area));
            if (!patch.sprite || shown.IsEmpty()) continue;
            Append(meshFor(patch.sprite), patch, shown, appearance.toCanvas, color * appearance.tint);
        }
    }
    batches.resize(used);
}

}  // namespace Vorn::Engine
