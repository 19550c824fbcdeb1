#include "vorn/scenes/start_scene.h"

#include "vorn/art/park.h"
#include "vorn/objects/play_area.h"
#include "vorn/player/player_rig.h"

namespace Vorn::App {
namespace {

void Build(Scene& scene) {
    Art::AddPark(scene);
    scene.AddObject("Play Area", BuildPlayArea);
    AddPlayerRig(scene);
}

}  // namespace

SceneDefinition StartScene() {
    return {.name = "Start", .path = "scenes/start", .build = Build};
}

}  // namespace Vorn::App
