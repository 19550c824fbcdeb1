#pragma once

#include "vorn/engine/graphics/renderers/particle_system.h"
#include "vorn/networking/networking.h"
#include "vorn/samples/objects/spawning/spawnable.h"
#include "vorn/samples/objects/toys/fireworks_box.h"

namespace Vorn::Samples {

/// A rocket that stays in the hand it is attached to until it is used, and then flies along its up axis for good.
/// The peer that attached it simulates it; the other copies take the poses that peer sends.
///
/// It needs a kinematic rigid body on its object, light enough for the thrust, and a particle system there or below.
class Firework final : public Component,
                       public XR::IUseable,
                       public Messaging::INetworkObject,
                       public Messaging::INetworkComponent,
                       public IFirework,
                       public ISpawnable {
public:
    struct Message {
        Messaging::TransformMessage transform;
        bool fired = false;

        BOOST_DESCRIBE_CLASS(Message, (), (transform, fired), (), ())
    };

    static constexpr float Thrust = 0.75F;  ///< In newtons.
    static constexpr float Kick = 1.1F;     ///< The most, along each axis, of the random push when the sparks start.

    bool owner = false;
    bool fired = false;

    void Attach(XR::Hand& hand) override;
    void Use(XR::Hand& hand) override;
    void UnUse(XR::Hand& /*hand*/) override {}

    Messaging::NetworkId Id() const override { return id; }
    void SetId(Messaging::NetworkId value) override { id = value; }
    void OnSpawned(bool /*local*/) override {}
    void ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) override;

private:
    void OnCreate() override;
    void OnFirstFrame() override { context = Messaging::NetworkScene::Register(*this); }
    void OnPhysicsStep() override;
    void OnFrame() override;

    void Ignite();

    Messaging::NetworkId id;
    Messaging::NetworkContext context;
    Ref<XR::Hand> attached;
    Ref<RigidBody> body;
    Ref<ParticleSystem> particles;
};

}  // namespace Vorn::Samples
