/*
 * Follows the local avatar by polling, since it can be replaced at any time. When its catalogue is
 * another object than the last one, the controls are resized and bound again; a click then sets
 * the control's texture on whichever avatar is local at that moment.
 */
#include "vorn/samples/social/choosers/avatar_skin_menu_controller.h"

#include "vorn/engine/ui/canvas/images.h"
#include "vorn/engine/ui/controls/button.h"
#include "vorn/samples/social/choosers/avatar_menu_controller.h"
#include "vorn/samples/social/menu/control_support.h"

namespace Vorn::Samples {

void AvatarSkinMenuControl::Bind(AvatarSkinMenuController& newController, std::shared_ptr<Texture> skin) {
    controller = newController;
    Object().Require<RawImage>().texture = texture = std::move(skin);
}

void AvatarSkinMenuControl::OnFirstFrame() {
    Object().Require<Button>().onClick.AddListener(this, &AvatarSkinMenuControl::OnClick);
}

void AvatarSkinMenuControl::OnClick() const {
    if (controller) controller->ChangeTexture(texture);
}

void AvatarSkinMenuController::ChangeTexture(const std::shared_ptr<Texture>& texture) const {
    if (auto* skin = LocalSkinOf(Manager.Get())) skin->SetTexture(texture);
}

void AvatarSkinMenuController::OnFirstFrame() {
    // Reported once here, because `OnFrame` passes over a missing manager in silence.
    if (!Manager) ReportMissing(*this, "AvatarManager");
}

void AvatarSkinMenuController::OnFrame() {
    const auto* skin = LocalSkinOf(Manager.Get());
    // The controls stay as they are while there is no avatar to dress; clicks on them do nothing.
    if (!skin) return;
    // Compares pointers, so a change inside the same catalogue does not rebuild the controls.
    if (skin->Textures != Textures) {
        Textures = skin->Textures;
        UpdateControls();
    }
    PreviewAvatar->Textures = Textures;
}

void AvatarSkinMenuController::UpdateControls() {
    const int count = Textures ? Textures->Count() : 0;
    ResizeControls(Controls, count, *Container, ControlTemplate);
    for (int i = 0; i < count; ++i) Controls[i]->Bind(*this, Textures->Get(i));
}

}  // namespace Vorn::Samples
