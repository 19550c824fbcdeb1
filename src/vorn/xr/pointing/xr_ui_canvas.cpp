/*
 * At its first frame each component adds the canvas found on its object to a list kept by the
 * current world, and the query filters that list.
 */
#include "vorn/xr/pointing/xr_ui_canvas.h"

namespace Vorn::XR {
namespace {

struct Registry final : Service {
    std::vector<Ref<Canvas>> canvases;
};

}  // namespace

std::vector<Canvas*> XRUICanvas::Canvases() {
    auto& canvases = World::Current().Use<Registry>().canvases;
    // Null references go first, because the loop below dereferences each entry.
    std::erase(canvases, nullptr);

    std::vector<Canvas*> shown;
    for (const Ref<Canvas>& canvas : canvases) {
        if (canvas->IsActiveAndEnabled()) shown.push_back(canvas.Get());
    }
    return shown;
}

void XRUICanvas::OnFirstFrame() {
    World::Current().Use<Registry>().canvases.emplace_back(Object().Find<Canvas>());
}

}  // namespace Vorn::XR
