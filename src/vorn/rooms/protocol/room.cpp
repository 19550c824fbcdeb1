/*
 * Labels a room by its name, else by its uuid with any code; empty only without name and uuid.
 */
#include "vorn/rooms/protocol/room.h"

#include <fmt/core.h>

namespace Vorn::Rooms {

std::string DisplayName(const IRoom& room) {
    if (!room.Name().empty() || room.UUID().empty()) return room.Name();
    return room.JoinCode().empty() ? room.UUID() : fmt::format("{} (code {})", room.UUID(), room.JoinCode());
}

}  // namespace Vorn::Rooms
