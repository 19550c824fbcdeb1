#pragma once

#include "vorn/engine/core/scene/object_template.h"

namespace Vorn::App {

/// What the others see of an open menu: a pane of glass of its size. It belongs in the catalogue of the peer's spawner,
/// and is made once for each world.
const ObjectTemplate& MenuMarkerTemplate();

}  // namespace Vorn::App
