#pragma once

#include "vorn/engine/core/scene/scene.h"

namespace Vorn::App {

/// Every scene of the application. It opens on the first.
std::vector<SceneDefinition> AllScenes();

}  // namespace Vorn::App
