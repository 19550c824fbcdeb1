#include "vorn/scenes/scenes.h"

#include "vorn/scenes/start_scene.h"

namespace Vorn::App {

std::vector<SceneDefinition> AllScenes() {
    return {
        StartScene(),
    };
}

}  // namespace Vorn::App
