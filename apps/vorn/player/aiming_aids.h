#pragma once

#include "vorn/engine/graphics/renderers/renderer.h"

// What shows the player where they aim. Each is added to a rig that is still being built.

namespace Vorn::App {

/// A ring that looks the same size at any distance, hidden until a pointer shows it.
Renderer& AddCursor(SceneObject& parent);

/// A controller's pointer along the forward axis of `hand`, with its beam and cursor.
void AddPointer(SceneObject& hand);

/// A teleport ray from `hand`, with a mark on the ground where the player would land.
void AddTeleportArc(SceneObject& hand);

}  // namespace Vorn::App
