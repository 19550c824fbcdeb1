#pragma once

#include "vorn/engine/core/scene/object_template.h"

namespace Vorn::App {

/// An animal in a space suit, hovering, whose arms reach for the player's hands. Only the local one is animated: its
/// copies are posed by the bones that it sends.
ObjectTemplate AstronautTemplate();

}  // namespace Vorn::App
