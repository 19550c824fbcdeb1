#pragma once

#include <functional>
#include <string>

#include "vorn/engine/core/core.h"
#include "vorn/networking/transports/connection_definition.h"

namespace Vorn::App {

struct PeerOptions {
    Networking::ConnectionDefinition server;
    std::string room;  ///< The uuid of a room to join at once, if any.
    bool collectLogs = false;
    bool keepName = true;  ///< Whether the display name is the one kept in the data folder, or one drawn for this run.
    std::function<void(const std::string&)> onNamed;  ///< Told the peer's name, quoted, whenever it changes.
};

/// Adds what this peer keeps from scene to scene: the player's rig, and the root router with everything that lives on
/// it. Returns the router's object.
SceneObject& AddPeer(Scene& scene, const PeerOptions& options);

}  // namespace Vorn::App
