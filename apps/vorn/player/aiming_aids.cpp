/*
 * Builds the things that show a player where they aim: a cursor ring, a laser pointer and a
 * teleport arc, hung below whatever object is passed in. The cursor and the landing mark are unlit
 * overlays that start disabled. The mark then reads the ray above it in each late frame, while the
 * cursor waits for the component that holds its renderer.
 */
#include "apps/vorn/player/aiming_aids.h"

#include "apps/vorn/art/palette.h"
#include "vorn/engine/graphics/graphics.h"
#include "vorn/xr/locomotion/teleport_ray.h"
#include "vorn/xr/pointing/raycaster_presenters.h"

namespace Vorn::App {
namespace {

using namespace Primitives;

constexpr Color Reachable = Color::Hex(0x0FA6A0);
constexpr float TeleportRange = 12;  // Far enough that a level hand's arc lands within a level view.

/// Scales its object by its distance from the viewer.
class SteadySize final : public Component {
    // Apparent size shrinks with distance, and a scale equal to the distance cancels that: a ring
    // of radius 0.009 grows to 0.027 at three metres. The scale is local, so it holds below
    // parents that are not scaled themselves.
    void OnLateFrame() override {
        const Camera* viewer = Camera::Main();
        if (!viewer) return;
        const float distance = glm::distance(viewer->GetTransform().Position(), GetTransform().Position());
        GetTransform().SetLocalScale(Vector3(distance));
    }
};

/// Lays its object's renderer on the target of the teleport ray above it.
class LandingMark final : public Component {
    // Switches the renderer and not the object, because an inactive object would stop running this
    // component and the mark could not come back.
    void OnLateFrame() override {
        const auto& ray = Object().RequireInAncestors<XR::TeleportRay>();
        Object().Require<Renderer>().SetEnabled(ray.isTeleporting && ray.teleportLocationValid);
        GetTransform().SetPose(ray.teleportLocation, {});
    }
};

MeshRenderer& AddOverlay(SceneObject& parent, std::string name, MeshData shape) {
    const Material look{.shading = Shading::Unlit, .blending = Blending::Alpha};
    MeshRenderer& overlay = AddShape(parent, std::move(name), std::move(shape), look);
    overlay.castsShadows = false;
    overlay.SetEnabled(false);
    return overlay;
}

/// As it is at one metre. The dark rim keeps it visible on what is light.
MeshData CursorShape() {
    MeshData cursor = Torus(0.009F, 0.0035F).Painted(Palette::Field.WithAlpha(0.55F));
    cursor.Append(Torus(0.009F, 0.002F).Painted(Palette::Highlight));
    // The ring is made lying flat, so it is squashed to a tenth of its thickness and then turned
    // upright to face the viewer.
    return cursor.Moved({0, 0, -0.002F}, Euler(-90, 0, 0), {1, 0.1F, 1});
}

MeshData LandingShape() {
    MeshData mark = Disc(0.35F, 48).Painted(Reachable.WithAlpha(0.25F));
    mark.Append(Torus(0.35F, 0.018F, 48).Painted(Reachable));
    mark.Append(Sphere(0.035F).Painted(Reachable));
    // Raised a little, so that the flat disc does not flicker against the ground it lies on.
    return mark.Moved({0, 0.015F, 0});
}

}  // namespace

Renderer& AddCursor(SceneObject& parent) {
    MeshRenderer& cursor = AddOverlay(parent, "Cursor", CursorShape());
    cursor.material->onTop = true;
    cursor.Object().Add<SteadySize>();
    return cursor;
}

void AddPointer(SceneObject& hand) {
    SceneObject& pointer = hand.AddChild("Pointer");
    auto& beam = pointer.Add<LineRenderer>();
    beam.startWidth = 0.004F;
    beam.endWidth = 0.003F;
    beam.startColor = Palette::Accent.WithAlpha(0.9F);
    beam.endColor = Palette::Highlight.WithAlpha(0.6F);

    pointer.Add<XR::XRUIRaycaster>();
    pointer.Add<XR::XRUIRaycasterLine>();
    pointer.Add<XR::XRUIRaycasterCursor>().renderer = AddCursor(pointer);
}

void AddTeleportArc(SceneObject& hand) {
    SceneObject& arc = hand.AddChild("Teleport");
    arc.Add<LineRenderer>().startColor.a = 0.7F;

    auto& ray = arc.Add<XR::TeleportRay>();
    ray.range = TeleportRange;
    ray.validColour = Reachable;
    ray.collisionColour = Palette::Gold;
    ray.invalidColour = Palette::Coral;

    AddOverlay(arc, "Landing Mark", LandingShape()).Object().Add<LandingMark>();
}

}  // namespace Vorn::App
