/*
 * Runs the flare from one `state`, which use and messages write and each frame turns into a pose
 * and particles. The owner fills in the pose and sends the whole; other copies apply what they
 * hold.
 */
#include "vorn/samples/objects/toys/sample_simple_flare.h"

#include "vorn/samples/objects/toys/carried_box.h"

namespace Vorn::Samples {

void SampleSimpleFlare::Grasp(XR::Hand& hand) {
    follow = hand.GetTransform();
    owner = true;
}

void SampleSimpleFlare::ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) {
    FromJsonOverwrite(AsText(message.Data()), state);
}

void SampleSimpleFlare::OnCreate() {
    particles = Object().FindInSubtree<ParticleSystem>();
    body = Object().Require<RigidBody>();
}

void SampleSimpleFlare::OnFirstFrame() {
    id = Messaging::NetworkScene::ObjectIdFromName(*this);
    context = Messaging::NetworkScene::Register(*this);
}

void SampleSimpleFlare::OnFrame() {
    if (owner) {
        Carry(*body, follow.Get());
        state.transform = Messaging::TransformMessage(GetTransform());
        context.SendJson(state);
    } else {
        state.transform.ApplyTo(GetTransform());
        // Keeps gravity and collisions from pulling the copy off the received pose.
        body->SetKinematic(true);
    }
    // Only emission is switched, so sparks already in the air can burn out.
    particles->emissionEnabled = state.lit;
}

}  // namespace Vorn::Samples
