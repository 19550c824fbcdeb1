/*
 * Looks the controller up at each enabling, so one added later goes unnoticed until the next.
 */
#include "vorn/avatars/hints/avatar_hint_float.h"

#include "vorn/xr/hands/hand_controller.h"

namespace Vorn::Avatars {

float AvatarHintFloat::Provide() const {
    return controller ? controller->GripValue : 0;
}

void AvatarHintFloat::OnEnable() {
    AvatarHints::AddProvider(node, *this);
    controller = Object().Find<XR::HandController>();
}

}  // namespace Vorn::Avatars
