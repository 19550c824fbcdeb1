/*
 * Logs an error on each attempt to set a room record's property, changing nothing.
 */
#include "vorn/rooms/protocol/messages.h"

#include "vorn/engine/core/system/log.h"

namespace Vorn::Rooms::Messages {

void RoomInfo::Set(std::string_view /*key*/, std::string_view /*value*/) {
    Log::Error("Cannot set properties on a read-only room");
}

}  // namespace Vorn::Rooms::Messages
