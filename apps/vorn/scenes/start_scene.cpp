#include "vorn/scenes/start_scene.h"

#include "vorn/art/park.h"
#include "vorn/engine/graphics/graphics.h"

namespace Vorn::App {
namespace {

void Build(Scene& scene) {
    scene.AddObject("Landscape", Art::BuildLandscape);
    scene.AddObject("Plaza", Art::BuildPlaza);
    scene.AddObject("Camera", [](SceneObject& object) {
        object.GetTransform().SetPose({0, 1.6F, -3}, Euler(3, 0, 0));
        object.Add<Camera>();
    });
}

}  // namespace

SceneDefinition StartScene() {
    return {.name = "Start", .path = "scenes/start", .build = Build};
}

}  // namespace Vorn::App
