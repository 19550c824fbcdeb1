#pragma once

#include "vorn/engine/core/core.h"

namespace Vorn::Samples::Minimal::Rooms {

/// Brings together the peers of a scene that holds several.
class RoomClientJoinHelper final : public Component {
public:
    /// Has the first room client of the active scene create a room. The others follow it there, and into every room
    /// that it joins later.
    void JoinAllRoomClients();
};

}  // namespace Vorn::Samples::Minimal::Rooms
