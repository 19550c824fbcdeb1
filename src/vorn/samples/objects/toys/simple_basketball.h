#pragma once

#include "vorn/engine/physics/rigid_body.h"
#include "vorn/networking/networking.h"
#include "vorn/samples/objects/spawning/spawnable.h"
#include "vorn/xr/grasping/graspable.h"

namespace Vorn::Samples {

/// A ball that follows the hand holding it and flies off with the hand's velocity.
/// The last peer to hold it simulates it; the other copies take the poses that peer sends.
///
/// One that was not spawned has an id of its own on every peer, and so is not shared.
class SimpleBasketball final : public Component,
                               public XR::IGraspable,
                               public Messaging::INetworkObject,
                               public Messaging::INetworkComponent,
                               public ISpawnable {
public:
    bool owner = true;
    float throwStrength = 1;  ///< Multiplies the hand's velocity at release.

    void Grasp(XR::Hand& hand) override { follow = hand; }
    void Release(XR::Hand& hand) override;

    Messaging::NetworkId Id() const override { return id; }
    void SetId(Messaging::NetworkId value) override { id = value; }
    void OnSpawned(bool local) override { owner = local; }
    /// It stops where it is, and waits for a pose from whoever moves it next.
    void OnPutAway() override;
    void ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) override;

private:
    void OnCreate() override { rb = Object().Require<RigidBody>(); }
    void OnFirstFrame() override { context = Messaging::NetworkScene::Register(*this); }
    void OnPhysicsStep() override;

    Messaging::NetworkId id = Messaging::NetworkId::Unique();
    Messaging::NetworkContext context;
    Ref<XR::Hand> follow;
    Ref<RigidBody> rb;
};

}  // namespace Vorn::Samples
