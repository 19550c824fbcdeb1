/*
 * Rebuilds the peer list from the room client's current state each time a peer is added, updated
 * or removed, or a room is joined. The handlers ignore their arguments, since UpdatePeers reads
 * the whole state afresh. Listeners are held only between OnEnable and OnDisable.
 */
#include "vorn/samples/social/peers/peers_panel_controller.h"

#include "vorn/samples/social/menu/control_support.h"

namespace Vorn::Samples {

void PeersPanelController::UpdatePeers() {
    auto* client = FindRoomClient(mainMenu);
    if (!client) return;
    noRoomMessagePanel->SetActive(!client->JoinedRoom());
    peersListPanel->SetActive(client->JoinedRoom());
    if (!client->JoinedRoom()) return;

    // The local peer's row is made once and kept apart from `controls`, so resizing those for the
    // others leaves it alone.
    if (!meControl) meControl = AddControl<PeersPanelControl>(controlsRoot->Object(), controlTemplate);
    meControl->Bind(*client, client->Me(), true);

    const auto others = client->Peers();
    ResizeControls(controls, others.size(), controlsRoot->Object(), controlTemplate);
    // Rows go by position, not by peer. If A leaves a list of A and B, row 0 passes from A to B,
    // and Bind then has to change its slider.
    for (std::size_t i = 0; i < others.size(); ++i) controls[i]->Bind(*client, *others[i], false);
}

void PeersPanelController::OnEnable() {
    if (!mainMenu) return SetEnabled(false);
    auto* client = FindRoomClientOrReport(*this, mainMenu);
    if (!client) return;
    client->OnPeerAdded.AddListener(this, &PeersPanelController::RoomClient_OnPeer);
    client->OnPeerUpdated.AddListener(this, &PeersPanelController::RoomClient_OnPeer);
    client->OnPeerRemoved.AddListener(this, &PeersPanelController::RoomClient_OnPeer);
    // Entering or leaving a room that holds nobody else raises none of those.
    client->OnJoinedRoom.AddListener(this, &PeersPanelController::OnJoinedRoom);
    // Catches up with what happened while no listener was attached.
    UpdatePeers();
}

void PeersPanelController::OnDisable() {
    auto* client = FindRoomClient(mainMenu);
    if (!client) return;
    client->OnPeerAdded.RemoveListener(this, &PeersPanelController::RoomClient_OnPeer);
    client->OnPeerUpdated.RemoveListener(this, &PeersPanelController::RoomClient_OnPeer);
    client->OnPeerRemoved.RemoveListener(this, &PeersPanelController::RoomClient_OnPeer);
    client->OnJoinedRoom.RemoveListener(this, &PeersPanelController::OnJoinedRoom);
}

}  // namespace Vorn::Samples
