/*
 * Turns the properties that peers publish into avatars in the scene. The room client's events and
 * the first frame lead to `UpdateAvatar`, which guards `FollowProperties`; that removes an
 * outdated avatar, creates a missing one and refreshes the result. `playerAvatars` holds what
 * exists, and `unmet` remembers requests that have not led to an avatar.
 */
#include "vorn/avatars/avatar_manager.h"

#include <fmt/core.h>

#include "vorn/avatars/voip_avatar.h"

namespace Vorn::Avatars {

using Messaging::NetworkId;
using Rooms::IPeer;

AvatarManager* AvatarManager::Find(const Component& component) {
    return Messaging::NetworkScene::FindInPeer<AvatarManager>(component);
}

std::vector<Ref<Avatar>> AvatarManager::Avatars() const {
    std::vector<Ref<Avatar>> avatars;
    for (const auto& [uuid, avatar] : playerAvatars) {
        // An entry can outlast its avatar, so empty references are skipped.
        if (avatar) avatars.push_back(avatar);
    }
    return avatars;
}

void AvatarManager::CreateLocalAvatar(const ObjectTemplate& recipe) {
    // Only the property is written here. The avatar itself changes when an update of the local
    // peer reaches `FollowProperties`.
    roomClient->Me().Set(TemplateKey, recipe.Inspect().Require<Avatar>().TemplateUuid);
}

void AvatarManager::UpdateAvatar(IPeer& peer) {
    // This runs while the room client works through a list of peers, and one of them must not spoil it for the rest;
    // and since a peer may change its record at every update, its failures are counted.
    try {
        FollowProperties(peer);
    } catch (...) {
        failures.Write(Log::Level::Exception, peer.UUID(), Time::Real(), Log::DescribeCurrentException);
    }
}

void AvatarManager::OnPeerRemoved(const IPeer& peer) {
    DestroyAvatar(peer);
    // A peer that returns with the same request is then tried afresh instead of being taken for a
    // repeat.
    unmet.erase(peer.UUID());
    failures.SayNow(peer.UUID());
}

const Transform* AvatarManager::ListeningPoint() const {
    const auto* voice = localAvatar ? localAvatar->Object().Find<VoipAvatar>() : nullptr;
    return voice ? voice->audioSourcePosition.Get() : nullptr;
}

void AvatarManager::OnCreate() {
    roomClient = Object().FindInAncestors<Rooms::RoomClient>();
    OnAvatarCreated.SetExisting([this] { return Avatars(); });
}

void AvatarManager::OnFrame() {
    failures.SayQuiet(Time::Real());
}

void AvatarManager::OnFirstFrame() {
    // The lookup in `OnCreate` may find nothing; this second one insists on a room client, as the
    // lines below dereference it.
    if (!roomClient) roomClient = Object().RequireInAncestors<Rooms::RoomClient>();
    roomClient->OnPeerAdded.AddListener(this, &AvatarManager::UpdateAvatar);
    roomClient->OnPeerUpdated.AddListener(this, &AvatarManager::UpdateAvatar);
    roomClient->OnPeerRemoved.AddListener(this, &AvatarManager::OnPeerRemoved);

    IPeer& me = roomClient->Me();
    me.Set(NetworkIdKey, NetworkId::Unique().ToString());
    if (!LocalTemplateUuid.empty()) me.Set(TemplateKey, LocalTemplateUuid);
    // Both properties must be set before this call, which builds the local avatar from them
    // without waiting for an event.
    UpdateAvatar(me);
}

Avatar* AvatarManager::AvatarOf(const IPeer& peer) const {
    const auto found = playerAvatars.find(peer.UUID());
    return found != playerAvatars.end() ? found->second.Get() : nullptr;
}

void AvatarManager::FollowProperties(IPeer& peer) {
    const Request asked{peer[TemplateKey], peer[NetworkIdKey]};
    const auto& templateUuid = asked.first;
    // An absent template compares unequal to any string, so a peer that withdraws its template
    // loses its avatar too.
    if (Avatar* outdated = AvatarOf(peer); outdated && outdated->TemplateUuid != templateUuid) {
        OnAvatarDestroyed.Raise(*outdated);
        DestroyAvatar(peer);
    }
    // Only peers without an avatar are stopped here, when they repeat a request. An existing
    // avatar goes on to be refreshed at every update.
    if (!AvatarOf(peer) && !unmet[peer.UUID()].Changed(asked)) return;
    // An absent id takes the default value instead of failing to parse, so the `throw` below has a
    // text to quote.
    const auto parsed = asked.second ? NetworkId::TryParse(*asked.second) : NetworkId();
    if (!parsed) throw std::invalid_argument(fmt::format("Invalid Network Id Format {:.64}", *asked.second));
    const NetworkId id = *parsed;
    if (!id.Valid() || !templateUuid || Trim(*templateUuid).empty()) return;

    Avatar* avatar = AvatarOf(peer);
    if (!avatar) {
        if (!AvatarCatalogue) throw std::logic_error("The AvatarManager has no catalogue.");
        avatar = &CreateAvatar(peer, AvatarCatalogue->GetTemplate(*templateUuid), id);
        // Reached only when creation succeeded. If the template is unknown, the exception leaves
        // the entry in place and the same request is not tried again.
        unmet.erase(peer.UUID());
    }
    RefreshAvatar(*avatar, peer);
}

Avatar& AvatarManager::CreateAvatar(IPeer& peer, const ObjectTemplate& recipe, NetworkId id) {
    auto& avatar = Object().AddChild(recipe).Require<Avatar>();
    avatar.SetId(id);
    avatar.SetPeer(peer);
    playerAvatars[peer.UUID()] = avatar;

    if (IsMe(peer)) {
        // A replacement takes over the local pose of the previous avatar, if that is still there,
        // so that changing the template does not move the player.
        if (localAvatar) {
            const Transform& previous = localAvatar->GetTransform();
            avatar.GetTransform().SetLocalPose(previous.LocalPosition(), previous.LocalRotation());
        }
        localAvatar = avatar;
    }
    // Listeners may already look the avatar up, since it is in `playerAvatars` and, for the local
    // peer, in `localAvatar`.
    OnAvatarCreated.Raise(avatar);
    return avatar;
}

void AvatarManager::RefreshAvatar(Avatar& avatar, IPeer& peer) const {
    avatar.IsLocal = IsMe(peer);
    avatar.Object().name = (avatar.IsLocal ? "My Avatar #" : "Remote Avatar #") + avatar.Id().ToString();
    avatar.OnPeerUpdated.Raise(peer);
}

void AvatarManager::DestroyAvatar(const IPeer& peer) {
    if (Avatar* avatar = AvatarOf(peer)) avatar->Object().Destroy();
    playerAvatars.erase(peer.UUID());
}

}  // namespace Vorn::Avatars
