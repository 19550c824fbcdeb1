#include "vorn/samples/social/choosers/avatar_menu_controller.h"

#include "vorn/samples/social/menu/control_support.h"

namespace Vorn::Samples {

TexturedAvatar* LocalSkinOf(const Avatars::AvatarManager* manager) {
    const auto* avatar = manager ? manager->LocalAvatar() : nullptr;
    return avatar ? avatar->Object().Find<TexturedAvatar>() : nullptr;
}

void AvatarMenuController::ChangeAvatar(const ObjectTemplate& recipe) const {
    if (!manager) return ReportMissing(*this, "AvatarManager");
    manager->CreateLocalAvatar(recipe);
}

}  // namespace Vorn::Samples
