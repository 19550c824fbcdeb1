#include "vorn/engine/graphics/view/stage.h"

#include "vorn/engine/graphics/renderers/renderer.h"

namespace Vorn::Engine {

void Sky::OnEnable() {
    Stage::Current().skies.push_back(this);
}

void Sky::OnDisable() {
    std::erase(Stage::Current().skies, this);
}

void Stage::Add(Renderer& renderer) {
    renderer.stageSlot = renderers.size();
    renderers.push_back(&renderer);
}

void Stage::Remove(Renderer& renderer) {
    // An override of `OnEnable` may have failed before it got as far as adding the renderer.
    if (renderer.stageSlot >= renderers.size() || renderers[renderer.stageSlot] != &renderer) return;
    Renderer* last = renderers.back();
    last->stageSlot = renderer.stageSlot;
    renderers[last->stageSlot] = last;
    renderers.pop_back();
}

}  // namespace Vorn::Engine
