/*
 * Looks up a menu's room client for its controls, where a missing menu and a menu without a client
 * give the same null, and logs the control that can do nothing without one.
 */
#include "vorn/samples/social/menu/control_support.h"

#include <fmt/core.h>

namespace Vorn::Samples {

void ReportMissing(const Component& control, std::string_view what) {
    Log::Error(fmt::format("\"{}\" does nothing, because there is no {}.", control.Object().name, what));
}

Rooms::RoomClient* FindRoomClient(const Ref<SocialMenu>& menu) {
    return menu ? menu->RoomClient() : nullptr;
}

Rooms::RoomClient* FindRoomClientOrReport(const Component& control, const Ref<SocialMenu>& menu) {
    auto* client = FindRoomClient(menu);
    if (!client) ReportMissing(control, "RoomClient");
    return client;
}

}  // namespace Vorn::Samples
