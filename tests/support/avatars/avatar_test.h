#pragma once

#include "support/rooms/raw_peer.h"
#include "support/rooms/room_test.h"
#include "vorn/avatars/avatar_manager.h"
#include "vorn/avatars/hints/avatar_hints.h"

namespace Vorn::Testing {

/// A room whose peers have avatars. They all follow the world's one set of hints.
class AvatarTest : public RoomTest {
protected:
    /// Adds a template to `catalogue`. `build` gets a root object that has its `Avatar` already.
    ObjectTemplate AddTemplate(std::string name, const Builder& build = {});

    /// Adds a peer with an avatar manager, which starts with the catalogue's first template.
    Rooms::RoomClient& AddAvatarPeer(std::string name, const Builder& build = {});

    /// Has a bare socket join the room of `member` with an avatar, and waits until `member` knows it.
    RawPeer& AddStranger(Rooms::RoomClient& member, std::string_view templateUuid,
                         std::initializer_list<std::pair<std::string_view, std::string_view>> properties = {});

    /// Sends a message as the stranger's avatar, and waits until `member` has handled it.
    void SendAs(RawPeer& stranger, Rooms::RoomClient& member, std::string_view componentName, std::string_view payload);

    /// The payload that next reaches `listener` from a component of the avatar of `owner`.
    std::string Overhear(Rooms::RoomClient& listener, Rooms::RoomClient& owner, std::string_view componentName);

    /// Adds an object whose pose is that hint.
    Transform& AddHint(Avatars::AvatarHints::NodePosRot node, const Vector3& position, const Quaternion& rotation = {});

    std::shared_ptr<Avatars::AvatarCatalogue> catalogue = std::make_shared<Avatars::AvatarCatalogue>();

private:
    std::vector<std::unique_ptr<RawPeer>> strangers;
};

Avatars::AvatarManager& AvatarsOf(const Rooms::RoomClient& peer);

/// The avatar that `viewer` shows for a peer; empty when there is none.
Ref<Avatars::Avatar> AvatarOf(const Rooms::RoomClient& viewer, std::string_view peerUuid);
Ref<Avatars::Avatar> AvatarOf(const Rooms::RoomClient& viewer, const Rooms::RoomClient& owner);

/// The numbers as little-endian floats.
std::string Floats(const std::vector<float>& numbers);

}  // namespace Vorn::Testing
