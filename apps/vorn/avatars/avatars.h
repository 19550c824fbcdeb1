#pragma once

#include "apps/vorn/player/player_rig.h"
#include "vorn/avatars/avatar_manager.h"

namespace Vorn::App {

/// The floater and then the astronaut, whose templates have those names. Made once for each world.
const std::shared_ptr<const Avatars::AvatarCatalogue>& AvatarTemplates();

/// Gives a peer its avatars. `peer` carries the router and the room client; the voice manager and the social menu that
/// the avatars' signs follow are looked for below it. The local avatar starts as a floater.
Avatars::AvatarManager& AddAvatarManager(SceneObject& peer);

/// Tells the local avatar where the head, the hands and the wrists of the player's rig are, and how its hands grip.
void AddAvatarHints(const PlayerRig& rig);

}  // namespace Vorn::App
