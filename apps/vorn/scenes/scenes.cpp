#include "vorn/scenes/scenes.h"

#include "vorn/scenes/sample_scenes.h"
#include "vorn/scenes/start_scene.h"

namespace Vorn::App {

std::vector<SceneDefinition> AllScenes() {
    return {
        StartScene(),     BoidsScene(),    LobbyScene(),  QuestionnaireScene(),
        BenchmarkScene(), LoopbackScene(), DirectScene(), LocalRoomScene(),
    };
}

}  // namespace Vorn::App
