/*
 * The first client found creates a room under a random name, and a listener on it hands the join
 * code to the others.
 */
#include "vorn/samples/objects/demos/room_client_join_helper.h"

#include <fmt/core.h>

#include "vorn/engine/core/data/random.h"
#include "vorn/rooms/room_client.h"

namespace Vorn::Samples::Minimal::Rooms {

using Vorn::Rooms::IRoom;
using Vorn::Rooms::RoomClient;

void RoomClientJoinHelper::JoinAllRoomClients() {
    const auto clients = World::Current().ActiveScene().FindAll<RoomClient>();
    if (clients.empty()) return;

    RoomClient& primary = *clients.front();
    const std::vector<Ref<RoomClient>> others(clients.begin() + 1, clients.end());
    // Added before the join below, so that this join is heard too. The listener outlives this
    // call, hence its own copy of the refs, each tested before use.
    primary.OnJoinedRoom.AddListener([others](const IRoom& room) {
        for (const auto& other : others) {
            if (other) other->Join(room.JoinCode());
        }
    });
    primary.Join(fmt::format("Room Client Join Helper {}", Random::Integer(0, 1000)), false);
}

}  // namespace Vorn::Samples::Minimal::Rooms
