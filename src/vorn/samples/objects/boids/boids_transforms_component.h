#pragma once

#include "vorn/samples/objects/boids/boids.h"

namespace Vorn::Samples::Boids {

/// Keeps the flock on its own object alike on all peers: the local one sends the poses of its boids every frame, in
/// binary form and in their order, and the copies take them.
class BoidsTransformsComponent final : public Component, public Messaging::INetworkComponent {
public:
    void Send();

    /// Refuses a message with more poses than the flock has boids, or with one that is not finite. A boid that the
    /// message does not reach goes back to the last pose it was sent.
    void ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) override;

private:
    void OnCreate() override { flock = Object().Require<Boids>(); }
    void OnFirstFrame() override { context = Messaging::NetworkScene::Register(*this); }
    void OnFrame() override;

    Messaging::NetworkContext context;
    std::vector<Messaging::TransformMessage> transforms;
    Ref<Boids> flock;
};

}  // namespace Vorn::Samples::Boids
