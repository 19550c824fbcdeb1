/*
 * Builds one control per offered skin and activates those of the open page. Turning a page runs
 * `UpdateOptions` again, which binds the same controls anew; a click goes through the bound action
 * to the local avatar's `TexturedAvatar`.
 */
#include "vorn/samples/social/choosers/avatar_page_panel_controller.h"

#include "vorn/samples/social/choosers/avatar_menu_controller.h"
#include "vorn/samples/social/menu/control_support.h"

namespace Vorn::Samples::Social {

void AvatarPagePanelControl::Bind(BindEvent::Callback action, std::shared_ptr<Texture> skin) {
    // Replaces the previous action. The button's own listener is added once, in `OnCreate`, so
    // repeated binding does not add up.
    onClick = std::move(action);
    image->texture = texture = std::move(skin);
    OnBind.Raise(texture);
}

void AvatarPagePanelControl::OnClick() const {
    if (onClick && texture) onClick(texture);
}

void AvatarPagePanelController::UpdateOptions() {
    const int count = catalogue ? std::min(maxPages * entriesPerPage, catalogue->Count()) : 0;
    // Rounds up: 7 skins at 3 to a page make 3 pages, with skin 6 alone on page 2, counted from 0.
    // When `entriesPerPage` is 0 so is `count`, which avoids the division.
    pagePanel->SetPageCount(count > 0 ? (count + entriesPerPage - 1) / entriesPerPage : 0);

    ResizeControls(controls, count, controlsRoot->Object(), controlTemplate);
    for (int i = 0; i < count; ++i) {
        controls[i]->Bind([self = Ref(this)](const auto& skin) { self->SetTexture(skin); }, catalogue->Get(i));
        controls[i]->Object().SetActive(i / entriesPerPage == pagePanel->Page());
    }
}

void AvatarPagePanelController::SetTexture(const std::shared_ptr<Texture>& texture) const {
    const auto* manager = Avatars::AvatarManager::Find(*this);
    if (!manager) return ReportMissing(*this, "AvatarManager");
    if (auto* skin = LocalSkinOf(manager)) skin->SetTexture(texture);
}

void AvatarPagePanelController::OnEnable() {
    // Catches up with page changes that went unheard while this was disabled.
    UpdateOptions();
    pagePanel->onPageChanged.AddListener(this, &AvatarPagePanelController::OnPageChanged);
}

void AvatarPagePanelController::OnDisable() {
    if (pagePanel) pagePanel->onPageChanged.RemoveListener(this, &AvatarPagePanelController::OnPageChanged);
}

}  // namespace Vorn::Samples::Social
