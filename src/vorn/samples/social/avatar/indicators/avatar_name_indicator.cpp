/*
 * Keeps a remote avatar's label filled with the name from the latest peer update, and lets the
 * menu's state decide whether it is visible. The two listeners work independently: a name that
 * arrives while the menu is closed is already in place when it opens.
 */
#include "vorn/samples/social/avatar/indicators/avatar_name_indicator.h"

#include "vorn/avatars/avatar.h"
#include "vorn/samples/social/display_name_key.h"

namespace Vorn::Samples {

void AvatarNameIndicator::OnFirstFrame() {
    auto* avatar = Object().FindInAncestors<Avatars::Avatar>();
    const auto* router = Object().FindInAncestors<Messaging::NetworkScene>();
    auto* menu = router ? router->Object().FindInSubtree<SocialMenu>(Inactive::Include) : nullptr;
    if (!avatar || avatar->IsLocal || !menu) {
        text->SetEnabled(false);
        return;
    }
    avatar->OnPeerUpdated.AddListener(this, &AvatarNameIndicator::Avatar_OnPeerUpdated);
    menu->OnStateChange.AddListener(this, &AvatarNameIndicator::SocialMenu_OnStateChange);
    // The event reports changes, so the state that the menu is in already has to be applied here.
    SocialMenu_OnStateChange(*menu, menu->state);
}

void AvatarNameIndicator::Avatar_OnPeerUpdated(const Rooms::IPeer& peer) {
    text->text = peer[DisplayNameKey].value_or(Unnamed);
}

void AvatarNameIndicator::SocialMenu_OnStateChange(const SocialMenu& /*menu*/, SocialMenu::State state) {
    text->SetEnabled(state == SocialMenu::State::Open);
}

}  // namespace Vorn::Samples
