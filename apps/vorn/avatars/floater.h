#pragma once

#include "vorn/engine/core/scene/object_template.h"
#include "vorn/engine/graphics/resources/mesh.h"

namespace Vorn::App {

/// An animal in a jumper and a scarf, whose head, torso and hands float apart.
ObjectTemplate FloaterTemplate();

/// The same in one piece, waving, with the eyes at the origin.
MeshData FloaterFigure();

}  // namespace Vorn::App
