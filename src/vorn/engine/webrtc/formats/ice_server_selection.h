#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "vorn/engine/webrtc/formats/ice_server_uri.h"

namespace Vorn::Engine {

/// Picks from a list of STUN and TURN servers those that a peer asks. The room server that hands the list out applies
/// the same rules, to warn of the entries that no peer will use.
class IceServerSelection {
public:
    /// The list comes from whoever made the room, and each server makes a peer send packets.
    static constexpr std::size_t MostServers = 16;

    /// What becomes of one server.
    struct Choice {
        std::optional<IceServerUri> uri;  ///< Where it is, when it is taken.
        std::string_view reason;          ///< Otherwise why not: a clause without a full stop.
    };

    /// Call once for each server, in the order of the list, since those taken count against later ones. The
    /// credentials are those that the connection would hand to the server, empty when it has none.
    Choice Consider(std::string_view uri, std::string_view username, std::string_view password);

private:
    std::size_t taken = 0;
    bool hasStunServer = false;
};

}  // namespace Vorn::Engine
