#include "vorn/scenes/start_scene.h"

#include "vorn/art/park.h"
#include "vorn/player/player_rig.h"

namespace Vorn::App {
namespace {

void Build(Scene& scene) {
    scene.AddObject("Landscape", Art::BuildLandscape);
    scene.AddObject("Plaza", Art::BuildPlaza);
    AddPlayerRig(scene, {0, 0, -3});
}

}  // namespace

SceneDefinition StartScene() {
    return {.name = "Start", .path = "scenes/start", .build = Build};
}

}  // namespace Vorn::App
