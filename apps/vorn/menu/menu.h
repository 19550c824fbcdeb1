#pragma once

#include "apps/vorn/player/player_rig.h"
#include "vorn/samples/social/menu/social_menu.h"

namespace Vorn::App {

/// Gives a peer its menu, closed, with the name manager and the marker's spawner, which run whether or not it is ever
/// opened. `peer` carries the router and the room client, and has its avatar manager already. The menu offers the
/// scenes that are registered by now.
Samples::SocialMenu& AddMenu(SceneObject& peer);

/// Lets the player call up the menu: by a key, by a controller's menu button and by a button on the left wrist.
void AttachMenu(const PlayerRig& rig, Samples::SocialMenu& menu);

}  // namespace Vorn::App
