#include "vorn/avatars/avatars.h"

#include "vorn/avatars/astronaut.h"
#include "vorn/avatars/floater.h"
#include "vorn/avatars/hints/avatar_hint_float.h"
#include "vorn/avatars/hints/avatar_hint_position_rotation.h"
#include "vorn/xr/locomotion/xr_player_controller.h"

namespace Vorn::App {
namespace {

using namespace Avatars;
using AvatarHints::NodeFloat;
using AvatarHints::NodePosRot;

struct Templates final : Service {
    std::shared_ptr<const AvatarCatalogue> catalogue =
        std::make_shared<AvatarCatalogue>(AvatarCatalogue{{FloaterTemplate(), AstronautTemplate()}});
};

void AddPoseHint(SceneObject& object, NodePosRot node) {
    object.Add<AvatarHintPositionRotation>([node](auto& hint) { hint.node = node; });
}

void AddHandHints(SceneObject& hand, NodePosRot palm, NodePosRot wrist, NodeFloat grip) {
    AddPoseHint(hand, palm);
    hand.Add<AvatarHintFloat>([grip](auto& hint) { hint.node = grip; });
    SceneObject& joint = hand.AddChild("Wrist");
    joint.GetTransform().SetLocalPosition(WristFromPalm);
    AddPoseHint(joint, wrist);
}

}  // namespace

const std::shared_ptr<const AvatarCatalogue>& AvatarTemplates() {
    return World::Current().Use<Templates>().catalogue;
}

AvatarManager& AddAvatarManager(SceneObject& peer) {
    return peer.AddChild("Avatars").Add<AvatarManager>([](AvatarManager& manager) {
        manager.AvatarCatalogue = AvatarTemplates();
        manager.LocalTemplateUuid = AvatarTemplates()->templates.front().Name();
    });
}

void AddAvatarHints(SceneObject& rig) {
    using enum NodePosRot;
    AddPoseHint(rig.Require<XR::XRPlayerController>().headCamera->Object(), Head);
    for (const auto* hand : rig.FindAllInSubtree<XR::HandController>(Inactive::Include)) {
        if (hand->Left()) AddHandHints(hand->Object(), LeftHand, LeftWrist, NodeFloat::LeftHandGrip);
        if (hand->Right()) AddHandHints(hand->Object(), RightHand, RightWrist, NodeFloat::RightHandGrip);
    }
}

}  // namespace Vorn::App
