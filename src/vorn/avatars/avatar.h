#pragma once

#include "vorn/engine/core/core.h"
#include "vorn/engine/core/scene/existing_event.h"
#include "vorn/networking/routing/network_component.h"
#include "vorn/rooms/peer.h"

namespace Vorn::Avatars {

/// The root of one peer's avatar. All copies of it share one id, under which the networked components on and below its
/// object reach each other.
///
/// The manager sets the id, the peer and `IsLocal` after the avatar's components are created and before their first
/// frame.
class Avatar final : public Component, public Messaging::INetworkObject {
public:
    std::string TemplateUuid;  ///< What peers call the template that this was made from.
    bool IsLocal = false;

    /// Raised for every update of the peer, whatever it changed. It replays the peer, once there is one.
    ExistingEvent<Rooms::IPeer> OnPeerUpdated;

    Avatar();

    /// Sets `TemplateUuid` to the object's name, which is how a template is usually called.
    void NameTemplateAfterObject() { TemplateUuid = Object().name; }

    Messaging::NetworkId Id() const override { return id; }
    void SetId(Messaging::NetworkId value) { id = value; }

    /// Until `SetPeer`, a placeholder without uuid or properties, which throws when it is written to.
    Rooms::IPeer& Peer() const { return *peer; }

    /// Does not raise `OnPeerUpdated`. After the first frame it is also logged as an error.
    void SetPeer(Rooms::IPeer& peerInterface);

    /// Never true of the placeholder.
    bool BelongsTo(std::string_view peerUuid) const { return !peerUuid.empty() && peerUuid == peer->UUID(); }

private:
    class AvatarPeerInterface;

    void OnFirstFrame() override { hasStarted = true; }

    Messaging::NetworkId id = Messaging::NetworkId::Unique();
    std::shared_ptr<Rooms::IPeer> peer;
    bool hasStarted = false;
};

}  // namespace Vorn::Avatars
