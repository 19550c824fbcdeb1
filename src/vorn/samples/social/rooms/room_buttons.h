#pragma once

// Without a room client, pressing one of these logs an error and does nothing else.

#include "vorn/engine/ui/canvas/images.h"
#include "vorn/samples/social/keyboard/text_entry.h"
#include "vorn/samples/social/menu/panel_switcher.h"
#include "vorn/samples/social/menu/social_menu.h"

namespace Vorn::Samples {

/// Joins the room whose code was typed, in either case. Success leads back to the default panel.
class JoinRoomButton final : public Component {
public:
    Ref<SocialMenu> mainMenu;
    Ref<PanelSwitcher> mainPanel;
    Ref<Label> joincodeText;
    Ref<TextEntry> textEntry;
    Ref<SpriteImage> textInputArea;
    std::string failMessage;       ///< Takes the place of a refused code, until the next key.
    Color failTextInputAreaColor;  ///< Stays until this is disabled.

    void Join();

private:
    void OnEnable() override;
    void OnDisable() override;

    void OnJoinedRoom(const Rooms::IRoom& room);
    void OnJoinRejected(const Rooms::Rejection& rejection);

    Color defaultTextInputAreaColor;
    std::optional<std::string> lastRequestedJoincode;
};

/// Creates a room of the typed name and joins it.
class NewRoomButton final : public Component {
public:
    Ref<SocialMenu> mainMenu;
    Ref<Label> nameText;
    bool publish = false;  ///< Whether browsers list the room.

    void NewRoom() const;
};

class LeaveRoomButton final : public Component {
public:
    Ref<SocialMenu> mainMenu;

    void LeaveRoom() const;
};

}  // namespace Vorn::Samples
