#pragma once

#include "vorn/engine/core/core.h"

namespace Vorn::App {

/// Adds a router of its own, `x` to the side of straight ahead, with a flare and a ball on a table. Poses travel
/// relative to the parent, so peers that are joined show the same things, each around its own table.
SceneObject& AddTablePeer(SceneObject& network, const std::string& name, float x, bool ownsBall);

}  // namespace Vorn::App
