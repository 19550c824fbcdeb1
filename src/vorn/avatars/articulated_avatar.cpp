/*
 * Flattens a skeleton into one list of records and back: entry 0 is the object's own pose, and
 * entry i + 1 is bone i.
 */
#include "vorn/avatars/articulated_avatar.h"

#include "vorn/networking/routing/network_scene.h"

namespace Vorn::Avatars {

using namespace Messaging;

void ArticulatedAvatar::ProcessMessage(const ReferenceCountedSceneGraphMessage& message) {
    if (avatar->IsLocal) return;
    // Three bones need four records. The list is kept from message to message, because a short one
    // overwrites only its first entries.
    if (transforms.size() != bones.size() + 1) transforms.assign(bones.size() + 1, {});
    ReadPoses(message.Data(), transforms);
    for (std::size_t i = 0; i < bones.size(); ++i) transforms[i + 1].ApplyTo(*bones[i]);
    transforms.front().ApplyTo(GetTransform());
}

void ArticulatedAvatar::OnFirstFrame() {
    context = NetworkScene::Register(*this);
}

void ArticulatedAvatar::OnFrame() {
    if (avatar->IsLocal) Send();
}

void ArticulatedAvatar::Send() {
    // Clearing keeps the vector's capacity, so sending every frame need not allocate it anew.
    transforms.clear();
    transforms.emplace_back(GetTransform());
    for (const auto& bone : bones) transforms.emplace_back(*bone);

    auto message = ReferenceCountedSceneGraphMessage::Rent(transforms.size() * TransformMessage::Size);
    WritePoses(transforms, message.Data());
    context.Send(std::move(message));
}

}  // namespace Vorn::Avatars
