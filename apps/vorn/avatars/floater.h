#pragma once

#include "vorn/avatars/body_parts.h"
#include "vorn/engine/core/scene/object_template.h"

namespace Vorn::App {

/// An animal in a jumper and a scarf, whose head, torso and hands float apart.
ObjectTemplate FloaterTemplate();

/// The same in one piece, waving, with the eyes at the origin.
MeshData FloaterFigure();

}  // namespace Vorn::App
