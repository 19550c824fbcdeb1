#pragma once

#include "vorn/engine/ui/text/label.h"
#include "vorn/samples/social/menu/social_menu.h"

namespace Vorn::Samples {

/// Shows a remote peer's name in the label on its object, while the local social menu is open. It sits on or below an
/// avatar, and the menu on or below that avatar's router; without either the label stays disabled.
class AvatarNameIndicator final : public Component {
private:
    void OnCreate() override { text = Object().Require<Label>(); }
    void OnFirstFrame() override;

    void Avatar_OnPeerUpdated(const Rooms::IPeer& peer);
    void SocialMenu_OnStateChange(const SocialMenu& menu, SocialMenu::State state);

    Ref<Label> text;
};

}  // namespace Vorn::Samples
