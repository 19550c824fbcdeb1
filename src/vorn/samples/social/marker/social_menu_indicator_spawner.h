#pragma once

#include <unordered_set>

#include "vorn/samples/social/menu/social_menu.h"

namespace Vorn::Samples {

class NetworkSpawner;

/// Spawns a persistent indicator for the menu in each room that is joined, and keeps a room's indicators to those of
/// the peers in it. It belongs on an object that is active while the menu is closed.
///
///     auto& spawner = social.Add<SocialMenuIndicatorSpawner>();
///     spawner.indicatorTemplate = MenuMarkerTemplate();  // In the network spawner's catalogue.
///     spawner.socialMenu = menu;
///
/// Each peer's indicator in a room goes under an id that every peer works out from the two uuids, so a room holds one
/// for each peer in it: one that comes back, to the same room, brings back its own, still bound to its menu. One for
/// anybody else, such as a peer that has left, crashed or come back under another uuid, is not made, and its copy
/// goes. Its record goes too: a peer takes out its own when it leaves, and the member with the least uuid takes out
/// the rest, so that a late joiner finds only those of the peers there.
class SocialMenuIndicatorSpawner final : public Component {
public:
    Ref<SocialMenu> socialMenu;
    ObjectTemplate indicatorTemplate;  ///< In the spawner's catalogue, with an `ISocialMenuBindable` on its root.

    /// The id of the indicator of the peer `peer` in the room `room`, both uuids: the same on every peer.
    static Messaging::NetworkId IndicatorId(std::string_view room, std::string_view peer);

private:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnJoinedRoom(const Rooms::IRoom& room);
    void OnLeavingRoom(const Rooms::IRoom& room);
    void PresenceChanged();
    void Prune();

    NetworkSpawner* Spawner();
    bool Stands(Messaging::NetworkId id);
    bool TakesOutOthers() const;

    Ref<Rooms::RoomClient> roomClient;
    Ref<Messaging::NetworkScene> networkScene;
    Ref<NetworkSpawner> filtered;  ///< The spawner that knows which indicators stand.
    /// The ids of the indicators of the peers in the room `presentRoom`; empty when they have to be worked out again.
    std::unordered_set<Messaging::NetworkId> present;
    std::string presentRoom;
    bool pruneDue = false;
};

}  // namespace Vorn::Samples
