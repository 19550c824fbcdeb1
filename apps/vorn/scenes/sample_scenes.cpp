#include "vorn/scenes/sample_scenes.h"

#include "vorn/art/park.h"
#include "vorn/engine/graphics/view/camera.h"
#include "vorn/samples/social/scenes/scene_info.h"

namespace Vorn::App {

void AddSceneInfo(Scene& scene) {
    scene.AddObject("Scene Info", [](SceneObject& object) {
        // Over the heads and menus of those who have just arrived.
        object.GetTransform().SetPose({0, 2.6F, 0.2F}, Euler(10, 0, 0));
        object.Add<Camera>().SetEnabled(false);
        object.Add<Samples::SceneInfo>();
    });
}

SceneDefinition ExhibitScene(std::string name, std::string path, Builder build) {
    return {std::move(name), std::move(path), [build = std::move(build)](Scene& scene) {
                Art::AddPark(scene);
                AddSceneInfo(scene);
                scene.AddObject("Exhibit", build);
            }};
}

}  // namespace Vorn::App
