#pragma once

#include "vorn/engine/core/scene/scene.h"

namespace Vorn::App {

/// Where everyone arrives: a plaza in a park.
SceneDefinition StartScene();

}  // namespace Vorn::App
