#include "vorn/samples/objects/boids/boids_manager.h"

namespace Vorn::Samples::Boids {
namespace {

using Messaging::NetworkScene;

constexpr std::string_view PropertyKey = "boids-params";

}  // namespace

void BoidsManager::MakeUpdateBoids(const BoidsParams& args, bool local) {
    Ref<Boids>& flock = boids[args.sharedId];
    if (!flock) flock = MakeBoids(args);
    flock->Object().name = (local ? "My Flock #" : "Remote Flock #") + args.sharedId.ToString();
    flock->SetId(args.sharedId);
    flock->local = local;
}

Boids& BoidsManager::MakeBoids(const BoidsParams& /*args*/) {
    auto* flock = Object().AddChild(boidsTemplate).FindInSubtree<Boids>();
    if (!flock) throw std::logic_error("The template \"" + boidsTemplate.Name() + "\" has no Boids.");
    return *flock;
}

void BoidsManager::OnPeer(const Rooms::IPeer& peer) {
    if (peer.UUID() == client->Me().UUID()) return;
    const auto announced = peer[PropertyKey];
    if (!announced || !announcements[peer.UUID()].Changed(*announced)) return;
    Log::Guard([&] { CopyFlock(peer.UUID(), FromJson<BoidsParams>(*announced)); });
}

void BoidsManager::OnFirstFrame() {
    client = NetworkScene::RequireInPeer<Rooms::RoomClient>(*this);

    const BoidsParams mine{NetworkScene::GenerateUniqueId()};
    if (localBoids) boids[mine.sharedId] = localBoids;
    client->Me().Set(PropertyKey, ToJson(mine));
    MakeUpdateBoids(mine, true);

    // When a whole room comes to this scene, the peers know each other already and announce their flocks afterwards.
    client->OnPeerAdded.AddListener(this, &BoidsManager::OnPeer);
    client->OnPeerUpdated.AddListener(this, &BoidsManager::OnPeer);
    client->OnPeerRemoved.AddListener(this, &BoidsManager::OnPeerRemoved);
    for (const auto& peer : client->Peers()) OnPeer(*peer);
}

void BoidsManager::CopyFlock(const std::string& peerUuid, const BoidsParams& announced) {
    if (boids.contains(announced.sharedId)) return;

    // A peer that comes back to this scene still announces the flock of its last visit, until it has a new one.
    if (const auto earlier = flockOfPeer.extract(peerUuid)) {
        if (const Ref<Boids> flock = boids.extract(earlier.mapped()).mapped()) flock->Object().Destroy();
    }
    MakeUpdateBoids(announced, false);
    flockOfPeer.emplace(peerUuid, announced.sharedId);
}

}  // namespace Vorn::Samples::Boids
