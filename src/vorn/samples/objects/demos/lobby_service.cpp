/*
 * The first frame joins the lobby, and each later arrival recounts the peers there until the group
 * can leave for its own room.
 */
#include "vorn/samples/objects/demos/lobby_service.h"

#include "vorn/networking/ids/guids.h"
#include "vorn/networking/routing/component_lookup.h"

namespace Vorn::Samples {

void LobbyService::OnPeerAdded(const Rooms::IPeer& /*peer*/) {
    auto group = roomClient->Peers();
    if (roomClient->Room().UUID() != LobbyRoom || std::ssize(group) < GroupSize) return;

    // `Peers()` leaves this peer out, so it is added before the minimum is taken. Without that,
    // the peer with the lowest uuid would pick another one and derive a different room from the
    // rest.
    group.push_back(roomClient->Me().shared_from_this());
    const auto first = std::ranges::min(group, {}, &Rooms::IPeer::UUID);
    roomClient->Join(Guids::Generate(LobbyGuid(), first->NetworkObjectId().ToString()));
}

void LobbyService::OnCreate() {
    roomClient = Extensions::GetClosestComponent<Rooms::RoomClient>(*this);
}

void LobbyService::OnFirstFrame() {
    if (!roomClient) Object().ThrowMissing(typeid(Rooms::RoomClient));
    roomClient->Join(LobbyGuid());
    roomClient->OnPeerAdded.AddListener(this, &LobbyService::OnPeerAdded);
}

Guid LobbyService::LobbyGuid() const {
    const auto guid = Guid::Parse(LobbyRoom);
    if (!guid) throw std::invalid_argument("The LobbyRoom \"" + LobbyRoom + "\" is not a GUID.");
    return *guid;
}

}  // namespace Vorn::Samples
