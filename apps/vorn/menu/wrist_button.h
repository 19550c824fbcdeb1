#pragma once

#include "apps/vorn/player/player_rig.h"

namespace Vorn::App {

/// Adds a button, worn like a watch on the left wrist, that asks for the menu. It follows the rig's avatar hints.
void AddWristButton(const PlayerRig& rig);

}  // namespace Vorn::App
