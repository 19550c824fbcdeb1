/*
 * Moves a held ball by physics and shares its pose from the same step, with `owner` deciding who
 * sends.
 */
#include "vorn/samples/objects/toys/simple_basketball.h"

namespace Vorn::Samples {

using Messaging::TransformMessage;

void SimpleBasketball::Release(XR::Hand& hand) {
    follow = nullptr;
    rb->SetVelocity(hand.velocity * throwStrength);
}

void SimpleBasketball::OnPutAway() {
    owner = false;
    follow = nullptr;
    rb->SetKinematic(true);
}

void SimpleBasketball::ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) {
    const auto pose = message.FromJson<TransformMessage>();
    // `follow` stays as it is, so a ball still held here is claimed again at the next physics
    // step.
    owner = false;
    rb->SetKinematic(true);
    pose.ApplyTo(GetTransform());
}

void SimpleBasketball::OnPhysicsStep() {
    if (follow) {
        // By its velocity rather than its pose, so that it still bumps into things.
        owner = true;
        rb->SetKinematic(false);
        // The speed that closes the gap in one step: 0.1 m at a step of 0.02 s gives 5 m/s.
        rb->SetVelocity((follow->GetTransform().Position() - rb->Position()) / Time::PhysicsStep);
    }
    if (owner) context.SendJson(TransformMessage(GetTransform()));
}

}  // namespace Vorn::Samples
