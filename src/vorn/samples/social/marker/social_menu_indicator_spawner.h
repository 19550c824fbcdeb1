#pragma once

#include <deque>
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
/// for each peer in it: one that comes back, to the same room, brings back its own, still bound to its menu, and
/// records it again. While a peer is in the room, its indicator's id is the indicator's: a spawn of anything else
/// under it is refused, and the indicator's record replaces what another peer spawned under it before. The
/// indicator of a peer that has gone, by leaving, crashing or coming back under another uuid, is not made, and its copy
/// goes. Its record goes too: a peer takes out its own when it leaves, and every member that sees a peer go takes out
/// that peer's, so that a late joiner finds only those of the peers there. An indicator under an id that names no peer
/// seen to go, such as one that a peer of another make spawned under an id of its own, is left as it is.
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
    void Departed(const Rooms::IPeer& peer);
    void Returned(const Rooms::IPeer& peer);
    void Prune();

    NetworkSpawner* Spawner();
    bool Stands(Messaging::NetworkId id);
    /// Forgets who went when the room is not the one they went from.
    void FollowRoom();

    Ref<Rooms::RoomClient> roomClient;
    Ref<Messaging::NetworkScene> networkScene;
    Ref<NetworkSpawner> filtered;  ///< The spawner that knows which indicators stand.
    /// The ids of the indicators of the peers seen to leave the room `departedFrom` while this peer was in it. At most
    /// `MostDeparted`: beyond them the oldest are forgotten, and their indicators made again if a record names them.
    std::deque<Messaging::NetworkId> departed;
    std::unordered_set<Messaging::NetworkId> departedIds;  ///< The same, to look up.
    std::string departedFrom;
    /// The ids of the indicators of the peers in the room, this one's own among them.
    std::unordered_set<Messaging::NetworkId> present;
    static constexpr std::size_t MostDeparted = 1024;
    bool pruneDue = false;
};

}  // namespace Vorn::Samples
