#pragma once

#include "vorn/engine/core/fwd.h"

namespace Vorn::App {

/// A table of toys, a basket that the buttons behind it fill with balls, and a hoop, all straight ahead of the origin.
/// `root` belongs at the world's origin, and the peer's spawner must know the `SpawnableTemplates`.
void BuildPlayArea(SceneObject& root);

}  // namespace Vorn::App
