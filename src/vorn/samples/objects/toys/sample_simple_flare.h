#pragma once

#include "vorn/engine/graphics/renderers/particle_system.h"
#include "vorn/engine/physics/rigid_body.h"
#include "vorn/networking/networking.h"
#include "vorn/xr/grasping/graspable.h"
#include "vorn/xr/grasping/useable.h"

namespace Vorn::Samples {

/// A flare that burns while it is used. It is part of a scene, where its object's name gives it its id.
///
/// A peer that has once grasped it simulates it and sends its state from then on. Elsewhere it takes the state that
/// arrives, and until then sits at its parent's origin. It needs a rigid body on its object, and a particle system
/// that is playing there or below.
class SampleSimpleFlare final : public Component,
                                public Messaging::INetworkObject,
                                public Messaging::INetworkComponent,
                                public XR::IGraspable,
                                public XR::IUseable {
public:
    struct State {
        Messaging::TransformMessage transform;
        bool lit = false;

        BOOST_DESCRIBE_CLASS(State, (), (transform, lit), (), ())
    };

    bool owner = false;

    void Grasp(XR::Hand& hand) override;
    void Release(XR::Hand& /*hand*/) override { follow = nullptr; }
    void Use(XR::Hand& /*hand*/) override { state.lit = true; }
    void UnUse(XR::Hand& /*hand*/) override { state.lit = false; }

    Messaging::NetworkId Id() const override { return id; }
    void ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) override;

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    Messaging::NetworkId id;
    Messaging::NetworkContext context;
    Ref<ParticleSystem> particles;
    Ref<RigidBody> body;
    Ref<Transform> follow;
    State state;
};

}  // namespace Vorn::Samples
