/*
 * Runs a firework from two flags: `owner`, set by attaching, decides who sends and pushes, and
 * `fired`, set by use or by a message, starts the flight. Frames place, send and ignite, while
 * physics steps apply the thrust.
 */
#include "vorn/samples/objects/toys/firework.h"

#include "vorn/engine/core/data/random.h"

namespace Vorn::Samples {

void Firework::Attach(XR::Hand& hand) {
    owner = true;
    attached = hand;
}

void Firework::Use(XR::Hand& /*hand*/) {
    fired = true;
    // Otherwise `OnFrame` would go on setting the hand's pose and the rocket could not leave.
    attached = nullptr;
}

void Firework::ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) {
    const auto received = message.FromJson<Message>();
    received.transform.ApplyTo(GetTransform());
    fired = received.fired;
}

void Firework::OnCreate() {
    body = Object().Require<RigidBody>();
    particles = Object().FindInSubtree<ParticleSystem>();
}

void Firework::OnPhysicsStep() {
    // Forces add up until the next step, so a push in every frame would grow with the frame rate.
    if (owner && fired) body->AddForce(GetTransform().Up() * Thrust);
}

void Firework::OnFrame() {
    if (attached) GetTransform().SetPose(attached->GetTransform().Position(), attached->GetTransform().Rotation());
    if (owner) context.SendJson(Message{Messaging::TransformMessage(GetTransform()), fired});
    // This comes before `Ignite`, whose kick would do nothing to a body that is still kinematic.
    if (owner && fired) body->SetKinematic(false);
    if (fired && !particles->IsPlaying()) Ignite();
}

void Firework::Ignite() {
    particles->Play();
    if (owner) body->AddForce(Vector3{Random::Float(), Random::Float(), Random::Float()} * Kick);
}

}  // namespace Vorn::Samples
