#include "vorn/menu/pages.h"
#include "vorn/samples/social/scenes/select_scene_control.h"

namespace Vorn::App {

void BuildScenesPage(const Pages& pages) {
    SceneObject& page = pages[Page::Scenes];
    SceneObject& grid = AddGrid(page, 3, {249, 152});
    grid.Require<LayoutGroup>().alignment = Anchor::TopLeft;
    for (const SceneDefinition& scene : World::Current().RegisteredScenes()) {
        SceneObject& tile = AddTile(grid, Icon::Scenes, scene.name).Object();
        tile.Add<Samples::SelectSceneControl>().sceneName = scene.name;
        AddTick(tile, [name = scene.name] { return World::Current().ActiveScene().Name() == name; });
    }
    AddSpacer(page);
    AddNote(page, "Everyone in your room comes along.");
}

}  // namespace Vorn::App
