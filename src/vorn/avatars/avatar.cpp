/*
 * Gives an avatar a peer from construction on, so `Peer()` has something to dereference before
 * `SetPeer`.
 */
#include "vorn/avatars/avatar.h"

namespace Vorn::Avatars {

class Avatar::AvatarPeerInterface final : public Rooms::IPeer {
public:
    const std::string& UUID() const override { return noUuid; }
    std::optional<std::string> operator[](std::string_view /*key*/) const override { return std::nullopt; }
    void Set(std::string_view /*key*/, std::string_view /*value*/) override { Refuse(); }
    Messaging::NetworkId NetworkObjectId() const override { Refuse(); }

private:
    [[noreturn]] static void Refuse() { throw std::logic_error("Not implemented for an avatar that has no peer."); }

    std::string noUuid;
};

Avatar::Avatar() : peer(std::make_shared<AvatarPeerInterface>()) {}

void Avatar::SetPeer(Rooms::IPeer& peerInterface) {
    // Shares ownership of the peer, which must therefore already be held by a `shared_ptr`.
    peer = peerInterface.shared_from_this();
    OnPeerUpdated.SetExisting(peerInterface);
    // The late peer has already taken effect here; the log entry does not undo it.
    if (hasStarted) Log::Error("Setting the Avatar Peer after Start() is not supported.");
}

}  // namespace Vorn::Avatars
