/*
 * Hands the chosen template to the manager as the new local avatar, or reports that the manager is
 * missing.
 */
#include "vorn/samples/social/choosers/avatar_menu_controller.h"

#include "vorn/samples/social/menu/control_support.h"

namespace Vorn::Samples {

void AvatarMenuController::ChangeAvatar(const ObjectTemplate& recipe) const {
    if (!manager) return ReportMissing(*this, "AvatarManager");
    manager->CreateLocalAvatar(recipe);
}

}  // namespace Vorn::Samples
