/*
 * Fills a grid with one tile for each registered scene and, after them, a picture of the active
 * one. The tiles are made once, while their ticks and the picture follow the active scene on every
 * frame.
 */
#include "vorn/engine/graphics/view/camera.h"
#include "vorn/menu/pages.h"
#include "vorn/samples/social/scenes/scene_info.h"
#include "vorn/samples/social/scenes/select_scene_control.h"

namespace Vorn::App {
namespace {

constexpr Vector2 TileSize{249, 152};

/// It is taken when it is first asked for. Null for a scene without a `SceneInfo`.
std::shared_ptr<Texture> PictureOfActiveScene() {
    auto* info = World::Current().ActiveScene().Find<Samples::SceneInfo>();
    if (!info) return nullptr;
    if (!info->screenshot) {
        // The picture is kept in the scene's `SceneInfo`, so later frames do not capture it again.
        // It has twice the tile's size each way, 498 by 304 for 249 by 152, and so the same shape.
        // The camera must be on the same object as the `SceneInfo`.
        info->screenshot = std::make_shared<ImageTexture>(info->Object().Require<Camera>().Capture({498, 304}));
    }
    return info->screenshot;
}

}  // namespace

void BuildScenesPage(const Pages& pages) {
    SceneObject& page = pages[Page::Scenes];
    SceneObject& grid = AddGrid(page, 3, TileSize);
    grid.Require<LayoutGroup>().alignment = Anchor::TopLeft;
    for (const SceneDefinition& scene : World::Current().RegisteredScenes()) {
        SceneObject& tile = AddTile(grid, Icon::Scenes, scene.name).Object();
        tile.Add<Samples::SelectSceneControl>().sceneName = scene.name;
        AddTick(tile, [name = scene.name] { return World::Current().ActiveScene().Name() == name; });
    }
    RawImage& picture = AddPicture(grid, "This Scene", TileSize);
    // The menu can outlast a scene, so the picture is set again on each frame.
    EachFrame(grid, [&picture] { picture.texture = PictureOfActiveScene(); });
    AddSpacer(page);
    AddNote(page, "Everyone in your room comes along. The picture is where you are now.");
}

}  // namespace Vorn::App
