/*
 * Polls the room client for rooms and shows the last full answer, with the joined room set apart
 * from the rest. OnFrame asks, OnRoomsDiscovered stores the answer, and UpdateAvailableRooms draws
 * from the stored list, so a join can redraw at once without waiting for a new answer.
 */
#include "vorn/samples/social/rooms/browse_panel_controller.h"

#include <algorithm>

#include "vorn/samples/social/menu/control_support.h"

namespace Vorn::Samples {

using Rooms::IRoom;

const IRoom* BrowsePanelController::FindRoom(std::string_view uuid) const {
    const auto found = std::ranges::find(lastRoomArgs, uuid, &IRoom::UUID);
    return found != lastRoomArgs.end() ? found->get() : nullptr;
}

void BrowsePanelController::OnEnable() {
    roomClient = FindRoomClientOrReport(*this, mainMenu);
    if (!roomClient) return;
    roomClient->OnRoomsDiscovered.AddListener(this, &BrowsePanelController::OnRoomsDiscovered);
    roomClient->OnJoinedRoom.AddListener(this, &BrowsePanelController::OnJoinedRoom);
    UpdateAvailableRooms();
}

void BrowsePanelController::OnDisable() {
    if (!roomClient) return;
    roomClient->OnRoomsDiscovered.RemoveListener(this, &BrowsePanelController::OnRoomsDiscovered);
    roomClient->OnJoinedRoom.RemoveListener(this, &BrowsePanelController::OnJoinedRoom);
}

void BrowsePanelController::OnFrame() {
    // The due time starts at -1, so the first frame asks at once. After asking at 10 s with an
    // interval of 2, the next request goes out on the first frame later than 12 s.
    if (!roomClient || Time::Real() <= nextRoomRefreshTime) return;
    nextRoomRefreshTime = Time::Real() + roomRefreshInterval;
    roomClient->DiscoverRooms();
}

void BrowsePanelController::OnRoomsDiscovered(const Rooms::RoomList& rooms,
                                              const Rooms::RoomsDiscoveredRequest& request) {
    // An answer to a request for one join code must not replace the full list.
    if (!request.joincode.empty()) return;
    lastRoomArgs = rooms;
    UpdateAvailableRooms();
}

void BrowsePanelController::OnJoinedRoom(const IRoom& /*room*/) {
    UpdateAvailableRooms();
    // The stored list may not hold the new room yet, so a fresh one is requested outside the
    // regular interval.
    roomClient->DiscoverRooms();
}

void BrowsePanelController::UpdateAvailableRooms() {
    noRoomsMessagePanel->SetActive(lastRoomArgs.empty());
    roomListPanel->SetActive(!lastRoomArgs.empty());

    // Null outside a room, and also while the joined room is not in the last answer.
    const IRoom* joined = roomClient->JoinedRoom() ? FindRoom(roomClient->Room().UUID()) : nullptr;
    joinedControl->Object().SetActive(joined != nullptr);
    if (joined) joinedControl->Bind(*roomClient, *joined);

    Rooms::RoomList others = lastRoomArgs;
    // Comparing addresses works because the copied list points to the same rooms. With A, B and C
    // listed and B joined, `controls` shows A and C.
    std::erase_if(others, [joined](const auto& room) { return room.get() == joined; });
    ResizeControls(controls, others.size(), controlsRoot->Object(), controlTemplate);
    for (std::size_t i = 0; i < others.size(); ++i) controls[i]->Bind(*roomClient, *others[i]);
}

}  // namespace Vorn::Samples
