#include "apps/vorn/menu/marker.h"

#include "apps/vorn/menu/pages.h"
#include "vorn/engine/graphics/graphics.h"
#include "vorn/samples/social/marker/networked_main_menu_indicator.h"

namespace Vorn::App {
namespace {

using namespace Primitives;

constexpr float RimWidth = 0.014F;

MeshData RimShape() {
    MeshData rim;
    for (const float side : {-0.5F, 0.5F}) {
        const auto bar = [](const Vector2& size) { return RoundedBox(Vector3(size, 0) + RimWidth, RimWidth / 2); };
        rim.Append(bar({MenuSize.x, 0}).Moved({0, side * MenuSize.y, 0}));
        rim.Append(bar({0, MenuSize.y}).Moved({side * MenuSize.x, 0, 0}));
    }
    return rim;
}

/// Nearly clear, since peers who stand close together read their own menus through one another's markers.
ObjectTemplate MakeTemplate() {
    // A marker is left behind by every visit to a room, so they share their shapes.
    const auto pane = MakeMesh(Box({MenuSize, 0.001F}).Moved({0, 0, RimWidth / 2}));
    const auto rim = MakeMesh(RimShape());
    const auto glass = MakeMaterial(
        {.color = Palette::Accent.WithAlpha(0.1F), .shading = Shading::Unlit, .blending = Blending::Alpha});
    const auto paint = MakeMaterial({.color = Palette::Accent, .shading = Shading::Unlit});

    const auto build = [=](SceneObject& marker) {
        marker.Add<Samples::NetworkedMainMenuIndicator>();
        AddShape(marker, "Glass", pane, glass);
        AddShape(marker, "Rim", rim, paint).castsShadows = false;
    };
    return {"Menu Marker", build};
}

struct Marker final : Service {
    ObjectTemplate recipe = MakeTemplate();
};

}  // namespace

const ObjectTemplate& MenuMarkerTemplate() {
    return World::Current().Use<Marker>().recipe;
}

}  // namespace Vorn::App
