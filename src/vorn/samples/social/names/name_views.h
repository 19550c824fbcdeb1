#pragma once

#include "vorn/samples/social/keyboard/text_entry.h"
#include "vorn/samples/social/menu/social_menu.h"

namespace Vorn::Samples::Social {

/// Follows the local peer's display name while it is enabled. It belongs below a `SocialMenu`.
class NameView : public Component {
private:
    virtual void Show(const std::optional<std::string>& name) = 0;

    void OnCreate() override { mainMenu = Object().FindInAncestors<SocialMenu>(); }
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDisable() override;

    void Listen(Rooms::RoomClient& client);
    void OnPeerUpdated(const Rooms::IPeer& peer);

    Ref<SocialMenu> mainMenu;
};

/// Makes the name the prompt of the `TextEntry` on its object, which must have been added before it.
class NameTextEntry final : public NameView {
private:
    void Show(const std::optional<std::string>& name) override;
};

/// Shows the name in a label.
class UserPanelController final : public NameView {
public:
    Ref<Label> nameText;

private:
    void Show(const std::optional<std::string>& name) override;
};

}  // namespace Vorn::Samples::Social
