/*
 * Parses the configured uuid at the first frame; text that does not parse is logged, and nothing
 * is joined.
 */
#include "vorn/rooms/join_room.h"

#include "vorn/rooms/room_client.h"

namespace Vorn::Rooms {

void JoinRoom::OnFirstFrame() {
    if (Guid.empty()) return;
    if (const auto room = Engine::Guid::Parse(Guid)) {
        Object().Require<RoomClient>().Join(*room);
    } else {
        Log::Error("The Room Guid " + Guid + " is not in the correct format");
    }
}

}  // namespace Vorn::Rooms
