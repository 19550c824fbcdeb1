#pragma once

#include "vorn/samples/social/avatar/mirror.h"

namespace Vorn::App {

/// Adds a full-length mirror that stands on the floor at a local position. As with a panel, its face is its -z side:
/// one who looks along `yaw` looks into it.
Samples::Social::Mirror& AddMirror(SceneObject& parent, const Vector3& position, float yaw);

}  // namespace Vorn::App
