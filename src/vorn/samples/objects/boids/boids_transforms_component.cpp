/*
 * Each frame the flock that this peer sends packs its boids' poses into one message, and an
 * arriving message is unpacked onto the boids. A pose carries no id and is matched by index.
 */
#include "vorn/samples/objects/boids/boids_transforms_component.h"

namespace Vorn::Samples::Boids {

using Messaging::ReferenceCountedSceneGraphMessage;

void BoidsTransformsComponent::Send() {
    transforms.clear();
    for (const auto& boid : flock->boids) transforms.emplace_back(boid->GetTransform());

    auto message = ReferenceCountedSceneGraphMessage::Rent(transforms.size() * Messaging::TransformMessage::Size);
    WritePoses(transforms, message.Data());
    context.Send(std::move(message));
}

void BoidsTransformsComponent::ProcessMessage(const ReferenceCountedSceneGraphMessage& message) {
    // Not cleared first, unlike in `Send`, so entries past the end of a short message keep their
    // earlier pose.
    transforms.resize(flock->boids.size());
    ReadPoses(message.Data(), transforms);
    for (std::size_t i = 0; i < transforms.size(); ++i) transforms[i].ApplyTo(flock->boids[i]->GetTransform());
}

void BoidsTransformsComponent::OnFrame() {
    if (context && flock->local) Send();
}

}  // namespace Vorn::Samples::Boids
