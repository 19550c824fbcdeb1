/*
 * Passes the local peer's display name from the room client to a view. The base class listens
 * while it is enabled, picks the local peer out of the updates and calls `Show`, which the derived
 * classes fill in.
 */
#include "vorn/samples/social/names/name_views.h"

#include "vorn/samples/social/display_name_key.h"
#include "vorn/samples/social/menu/control_support.h"

namespace Vorn::Samples::Social {

void NameView::OnEnable() {
    if (auto* client = FindRoomClient(mainMenu)) Listen(*client);
}

void NameView::OnFirstFrame() {
    if (auto* client = FindRoomClientOrReport(*this, mainMenu)) Listen(*client);
}

void NameView::OnDisable() {
    if (auto* client = FindRoomClient(mainMenu)) client->OnPeerUpdated.RemoveListener(this, &NameView::OnPeerUpdated);
}

void NameView::Listen(Rooms::RoomClient& client) {
    // Both `OnEnable` and `OnFirstFrame` come here. Removing first keeps the listener from being
    // added twice.
    client.OnPeerUpdated.RemoveListener(this, &NameView::OnPeerUpdated);
    client.OnPeerUpdated.AddListener(this, &NameView::OnPeerUpdated);  // Replays the local peer.
}

void NameView::OnPeerUpdated(const Rooms::IPeer& peer) {
    const auto* client = FindRoomClient(mainMenu);
    if (client && &peer == &client->Me()) Show(peer[DisplayNameKey]);
}

void NameTextEntry::Show(const std::optional<std::string>& name) {
    auto& textEntry = Object().Require<TextEntry>();
    // Without a name the entry keeps its present text. With one, `true` makes the next key replace
    // it.
    if (name) textEntry.SetText(*name, textEntry.defaultTextColor, true);
}

void UserPanelController::Show(const std::optional<std::string>& name) {
    nameText->text = name.value_or(Unnamed);
}

}  // namespace Vorn::Samples::Social
