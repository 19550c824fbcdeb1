/*
 * Offers the avatars that a peer can wear and connects the player's rig to them. The catalogue
 * lives in a service of the current world, and `AddAvatarManager` hands it to the peer's manager.
 * `AddAvatarHints` attaches components to the rig that publish its poses and grips under node
 * names, which is how an avatar such as the astronaut gets its grip without knowing the
 * controllers.
 */
#include "apps/vorn/avatars/avatars.h"

#include "apps/vorn/avatars/astronaut.h"
#include "apps/vorn/avatars/floater.h"
#include "vorn/avatars/hints/avatar_hint_float.h"
#include "vorn/avatars/hints/avatar_hint_position_rotation.h"

namespace Vorn::App {
namespace {

using namespace Avatars;
using AvatarHints::NodeFloat;
using AvatarHints::NodePosRot;

struct Templates final : Service {
    // The order matters: `AddAvatarManager` picks the first entry as the local avatar.
    std::shared_ptr<const AvatarCatalogue> catalogue =
        std::make_shared<AvatarCatalogue>(AvatarCatalogue{{FloaterTemplate(), AstronautTemplate()}});
};

void AddPoseHint(SceneObject& object, NodePosRot node) {
    object.Add<AvatarHintPositionRotation>([node](auto& hint) { hint.node = node; });
}

// The palm and the grip come from the controller's object, the wrist from its own.
void AddHandHints(const PlayerRig::Side& side, NodePosRot palm, NodePosRot wrist, NodeFloat grip) {
    AddPoseHint(side.controller->Object(), palm);
    AddPoseHint(side.wrist->Object(), wrist);
    side.controller->Object().Add<AvatarHintFloat>([grip](auto& hint) { hint.node = grip; });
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

void AddAvatarHints(const PlayerRig& rig) {
    using enum NodePosRot;
    AddPoseHint(rig.headCamera->Object(), Head);
    AddHandHints(rig.left, LeftHand, LeftWrist, NodeFloat::LeftHandGrip);
    AddHandHints(rig.right, RightHand, RightWrist, NodeFloat::RightHandGrip);
}

}  // namespace Vorn::App
