#include "vorn/scenes/sample_scenes.h"

#include "vorn/art/park.h"

namespace Vorn::App {

SceneDefinition ExhibitScene(std::string name, std::string path, Builder build) {
    return {std::move(name), std::move(path), [build = std::move(build)](Scene& scene) {
                Art::AddPark(scene);
                scene.AddObject("Exhibit", build);
            }};
}

}  // namespace Vorn::App
