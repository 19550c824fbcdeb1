/*
 * Turns a camera's pose and lens into viewpoints, and converts between screen positions and the
 * world. The shape of the lens comes from `HalfSpan` throughout, so rays and projected points
 * agree with what is drawn. Enabled cameras register with the current stage, where `Main` looks
 * for one, and drawing itself is left to the world's graphics device.
 */
#include "vorn/engine/graphics/view/camera.h"

#include <cmath>

#include "vorn/engine/graphics/graphics_device.h"
#include "vorn/engine/graphics/resources/texture.h"
#include "vorn/engine/graphics/view/stage.h"

namespace Vorn::Engine {
namespace {

Vector2 Middle(PixelSize size) {
    return Vector2(size.width, size.height) / 2.0F;
}

}  // namespace

Camera* Camera::Main() {
    for (Camera* camera : Stage::Current().cameras) {
        if (!camera->target) return camera;
    }
    return nullptr;
}

PixelSize Camera::PictureSize() const {
    return target ? target->Size() : Stage::Current().screenSize;
}

Viewpoint Camera::GetViewpoint() const {
    return ViewpointFor(PictureSize());
}

Ray Camera::RayThrough(const Vector2& screenPosition) const {
    const PixelSize size = PictureSize();
    // Maps pixels to the range from -1 to 1, then onto a plane one unit ahead. As z is 1 here,
    // scaling by `nearPlane` below starts the ray on the near plane itself, even off centre.
    const Vector3 ahead((screenPosition / Middle(size) - 1.0F) * HalfSpan(size), 1);
    const Vector3 direction = GetTransform().DirectionToWorld(ahead);
    return {GetTransform().Position() + direction * nearPlane, direction};
}

Vector3 Camera::PointToScreen(const Vector3& world) const {
    const PixelSize size = PictureSize();
    const Vector3 local = GetTransform().DirectionToLocal(world - GetTransform().Position());
    // The division below needs a z other than 0. A point behind the camera gets a negative z and a
    // mirrored position, so look at z before using x and y.
    if (local.z == 0) return {};
    return {(Vector2(local) / local.z / HalfSpan(size) + 1.0F) * Middle(size), local.z};
}

void Camera::Render() const {
    if (target) Render(GetViewpoint(), *target);
}

void Camera::Render(const Viewpoint& viewpoint, const RenderTexture& into) const {
    if (auto* device = World::Current().FindService<IGraphicsDevice>()) device->Render(*this, viewpoint, into);
}

Image Camera::Capture(PixelSize size) const {
    const auto picture = World::Current().Use<RenderTexturePool>().Take(size);
    // The aspect follows the size asked for, not the target's, unless `aspect` is set.
    Render(ViewpointFor(size), *picture);
    return picture->Read();
}

void Camera::OnEnable() {
    // Appending keeps the order of enabling, which `Main` relies on.
    Stage::Current().cameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(Stage::Current().cameras, this);
}

Vector2 Camera::HalfSpan(PixelSize size) const {
    // At 60 degrees and 1280 by 720 this is about (1.03, 0.58).
    return Vector2(aspect.value_or(size.Aspect()), 1) * std::tan(Radians(fieldOfView) / 2);
}

Viewpoint Camera::ViewpointFor(PixelSize size) const {
    const Vector2 corner = HalfSpan(size);
    return {.view = ViewMatrix(GetTransform().Position(), GetTransform().Rotation()),
            .projection = PerspectiveMatrix(-corner, corner, nearPlane, farPlane)};
}

}  // namespace Vorn::Engine
