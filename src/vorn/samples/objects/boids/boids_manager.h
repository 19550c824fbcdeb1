#pragma once

#include <unordered_map>

#include "vorn/engine/core/data/last_seen.h"
#include "vorn/rooms/room_client.h"
#include "vorn/samples/objects/boids/boids.h"

namespace Vorn::Samples::Boids {

/// Makes this peer's flock, announces it in the peer property "boids-params", and makes a copy of the flock of every
/// peer that announces one. A copy stays when its peer leaves, and goes only when that peer announces another.
class BoidsManager final : public Component, public Messaging::INetworkComponent {
public:
    struct BoidsParams {
        Messaging::NetworkId sharedId;

        BOOST_DESCRIBE_CLASS(BoidsParams, (), (sharedId), (), ())
    };

    ObjectTemplate boidsTemplate;  ///< A whole flock.
    Ref<Boids> localBoids;         ///< If set, a flock that is already in the scene serves as this peer's.

    /// Gives the flock with that id its name and its role, after making it if it is new.
    void MakeUpdateBoids(const BoidsParams& args, bool local);

    /// Adds an instance of `boidsTemplate` as a child.
    Boids& MakeBoids(const BoidsParams& args);

    /// Copies the flock that another peer announces. An announcement is read only when it has changed, so a bad one is
    /// logged once and skipped.
    void OnPeer(const Rooms::IPeer& peer);

    void ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& /*message*/) override {}

private:
    void OnFirstFrame() override;

    void OnPeerRemoved(const Rooms::IPeer& peer) { announcements.erase(peer.UUID()); }
    void CopyFlock(const std::string& peerUuid, const BoidsParams& announced);

    Ref<Rooms::RoomClient> client;
    std::unordered_map<Messaging::NetworkId, Ref<Boids>> boids;
    std::unordered_map<std::string, Messaging::NetworkId> flockOfPeer;
    std::unordered_map<std::string, LastSeen<std::string>> announcements;  ///< Of each peer in the room.
};

}  // namespace Vorn::Samples::Boids
