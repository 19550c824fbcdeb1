#pragma once

#include <map>

#include "vorn/avatars/avatar.h"
#include "vorn/avatars/catalogues/avatar_catalogue.h"
#include "vorn/engine/core/data/last_seen.h"
#include "vorn/engine/core/system/counted_log.h"
#include "vorn/rooms/room_client.h"
#include "vorn/voip/voip_listener.h"

namespace Vorn::Avatars {

/// Keeps one avatar for the local peer and one for each other peer of its room, as children of its own object. It
/// needs a room client on that object or above.
///
/// Each peer publishes which template it has chosen and which id its avatar has. Everyone builds from those two
/// properties, the owner included, so the copies agree without a message of their own.
class AvatarManager final : public Component, public Voip::IVoipListener {
public:
    using DeclaredId = Messaging::NetworkComponentId<AvatarManager, 2>;

    static constexpr std::string_view NetworkIdKey = "vorn.avatar.networkid";
    static constexpr std::string_view TemplateKey = "vorn.avatar.prefab";

    std::shared_ptr<const Vorn::Avatars::AvatarCatalogue> AvatarCatalogue;
    std::string LocalTemplateUuid;  ///< The template that the local peer starts with; empty for none.

    /// Raised once the avatar has its id and peer, but before `IsLocal` is set. It replays those that exist.
    ExistingListEvent<Avatar> OnAvatarCreated;
    /// Raised for an avatar whose peer has chosen another template; not for that of a peer who leaves.
    Event<Avatar&> OnAvatarDestroyed;

    /// The manager of the peer that `component` belongs to, or null.
    static AvatarManager* Find(const Component& component);

    /// Null while there is none. It exists in a room and outside.
    Avatar* LocalAvatar() const { return localAvatar.Get(); }
    std::vector<Ref<Avatar>> Avatars() const;
    Rooms::RoomClient& RoomClient() const { return *roomClient; }

    /// Chooses a template of the catalogue for the local peer. The avatar is replaced at the room client's next frame.
    void CreateLocalAvatar(const ObjectTemplate& recipe);

    /// Creates, replaces or refreshes the peer's avatar. A failure, such as an unknown template, is logged and costs
    /// only that avatar.
    void UpdateAvatar(Rooms::IPeer& peer);
    void OnPeer(Rooms::IPeer& peer) { UpdateAvatar(peer); }
    void OnPeerRemoved(const Rooms::IPeer& peer);

    /// The local avatar's audio point.
    const Transform* ListeningPoint() const override;

private:
    /// A peer's template, then its avatar's network id, as its properties give them.
    using Request = std::pair<std::optional<std::string>, std::optional<std::string>>;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    bool IsMe(const Rooms::IPeer& peer) const { return peer.UUID() == roomClient->Me().UUID(); }
    Avatar* AvatarOf(const Rooms::IPeer& peer) const;

    void FollowProperties(Rooms::IPeer& peer);
    Avatar& CreateAvatar(Rooms::IPeer& peer, const ObjectTemplate& recipe, Messaging::NetworkId id);
    void RefreshAvatar(Avatar& avatar, Rooms::IPeer& peer) const;
    void DestroyAvatar(const Rooms::IPeer& peer);

    Ref<Rooms::RoomClient> roomClient;
    Ref<Avatar> localAvatar;
    std::map<std::string, Ref<Avatar>> playerAvatars;  ///< By peer uuid.
    /// What the peers without an avatar asked for last, until an avatar is made, so that a request that cannot be met
    /// is reported once and not tried again while it stands.
    std::map<std::string, LastSeen<Request>, std::less<>> unmet;
    CountedLog failures{"avatars that peers ask for and cannot have"};
};

}  // namespace Vorn::Avatars
