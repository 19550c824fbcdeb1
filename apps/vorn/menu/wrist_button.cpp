/*
 * Builds a small menu dial from primitives and adds it under the player rig's object, with the
 * rig's menu requests as the invoker's source and a trigger sphere as wide as the dial to touch.
 */
#include "apps/vorn/menu/wrist_button.h"

#include "apps/vorn/art/palette.h"
#include "vorn/engine/graphics/graphics.h"
#include "vorn/engine/physics/collider.h"
#include "vorn/samples/social/menu/wrist_menu_invoker.h"

namespace Vorn::App {
namespace {

using namespace Primitives;

constexpr Vector3 DialPlace{0, 0.02F, 0};
constexpr float DialRadius = 0.024F;

/// A dial with the three bars of a menu.
MeshData DialShape() {
    MeshData dial = Cylinder(DialRadius, 0.008F).Painted(Palette::Panel);
    // Each layer stands 1 mm above the one below: the upper faces of the rim, the disc and the
    // bars are at 0.004, 0.005 and 0.006.
    dial.Append(Cylinder(DialRadius - 0.003F, 0.01F).Painted(Palette::Accent));
    for (const float x : {-0.007F, 0.0F, 0.007F}) {
        dial.Append(Box({0.003F, 0.002F, 0.02F}).Painted(Palette::Text).Moved({x, 0.005F, 0}));
    }
    return dial;
}

}  // namespace

void AddWristButton(const PlayerRig& rig) {
    rig.Object().AddChild("Wrist Button", [&rig](SceneObject& button) {
        button.Add<Samples::WristMenuInvoker>().source = rig.menuRequests;
        SceneObject& dial = AddShape(button, "Dial", DialShape(), {.shading = Shading::Unlit}, DialPlace).Object();
        auto& collider = dial.Add<SphereCollider>();
        collider.radius = DialRadius;
        collider.isTrigger = true;
    });
}

}  // namespace Vorn::App
