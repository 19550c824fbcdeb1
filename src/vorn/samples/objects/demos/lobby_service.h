#pragma once

#include "vorn/rooms/room_client.h"

namespace Vorn::Samples {

/// Takes the closest room client into a lobby room, and from there, with the others who wait, to a room of their own.
/// No message is needed for that: each of them derives the same room from the peer with the lowest uuid.
class LobbyService final : public Component {
public:
    int GroupSize = 5;                                               ///< How many other peers to wait for.
    std::string LobbyRoom = "a1fa1cd0-f837-492f-8ee9-59eda9bd0220";  ///< The lobby's uuid, in lower case.

    /// Moves on if the peer is in the lobby and the group is complete.
    void OnPeerAdded(const Rooms::IPeer& peer);

private:
    void OnCreate() override;
    void OnFirstFrame() override;

    Guid LobbyGuid() const;

    Ref<Rooms::RoomClient> roomClient;
};

}  // namespace Vorn::Samples
