/*
 * Passes three poses from the hints to the network and to listeners. The local avatar fills
 * `state` from the hints and sends it, while a copy fills it from a message. Both then raise the
 * events through `OnRecv`, so listeners are served alike on either side.
 */
#include "vorn/avatars/three_point_tracked_avatar.h"

#include "vorn/networking/routing/network_scene.h"

namespace Vorn::Avatars {

using AvatarHints::NodePosRot;
using Messaging::ReferenceCountedSceneGraphMessage;

PositionRotation ThreePointTrackedAvatar::GetHintNode(NodePosRot node) {
    // Zero is not a valid rotation, so a missing hint stays distinct from an identity pose, even
    // after the multiplication in `TransformPosRot`.
    return AvatarHints::TryGet(node).value_or(PositionRotation({}, ZeroQuaternion));
}

PositionRotation ThreePointTrackedAvatar::TransformPosRot(const PositionRotation& local, const Transform& root) {
    return {root.PointToWorld(local.position), root.Rotation() * local.rotation};
}

PositionRotation ThreePointTrackedAvatar::InverseTransformPosRot(const PositionRotation& world, const Transform& root) {
    return {root.PointToLocal(world.position), Inverse(root.Rotation()) * world.rotation};
}

void ThreePointTrackedAvatar::ProcessMessage(const ReferenceCountedSceneGraphMessage& message) {
    if (avatar->IsLocal) return;
    const ByteView payload = message.Data();
    // Cuts the payload to whole states of 84 bytes, so that a partial one changes no slot: 50
    // bytes become 0 and 100 become 84.
    ReadPoses(payload.first(payload.size() / StateSize * StateSize), state);
    OnRecv();
}

void ThreePointTrackedAvatar::OnFirstFrame() {
    context = Messaging::NetworkScene::Register(*this);
}

void ThreePointTrackedAvatar::OnFrame() {
    if (!avatar->IsLocal) return;
    TakeHint(NodePosRot::Head, Head);
    TakeHint(NodePosRot::LeftHand, LeftHand);
    TakeHint(NodePosRot::RightHand, RightHand);
    Send();
    OnRecv();
}

void ThreePointTrackedAvatar::TakeHint(NodePosRot node, Slot slot) {
    const auto [position, rotation] = GetHintNode(node);
    state[slot] = {position, rotation};
}

PositionRotation ThreePointTrackedAvatar::WorldPose(Slot slot) const {
    // The scene comes from `Register` in `OnFirstFrame`, which must have run before.
    return TransformPosRot({state[slot].position, state[slot].rotation}, context.scene->GetTransform());
}

void ThreePointTrackedAvatar::Send() const {
    auto message = ReferenceCountedSceneGraphMessage::Rent(StateSize);
    WritePoses(state, message.Data());
    context.Send(std::move(message));
}

void ThreePointTrackedAvatar::OnRecv() const {
    // All three poses are computed before the first event, so a listener that moves the router
    // cannot shift the later ones.
    const PositionRotation head = WorldPose(Head);
    const PositionRotation left = WorldPose(LeftHand);
    const PositionRotation right = WorldPose(RightHand);
    OnHeadUpdate.Raise(head.position, head.rotation);
    OnLeftHandUpdate.Raise(left.position, left.rotation);
    OnRightHandUpdate.Raise(right.position, right.rotation);
}

}  // namespace Vorn::Avatars
