#pragma once

#include "vorn/engine/ui/canvas/images.h"
#include "vorn/engine/ui/text/label.h"
#include "vorn/samples/social/menu/social_menu.h"

namespace Vorn::Samples {

/// Shows the join code of a client's room, in upper case.
class CurrentRoomPanelControl final : public Component {
public:
    Ref<Label> Joincode;

    void Bind(const Rooms::RoomClient& client) const;
};

/// Shows whether the user is in a room, and lights up when one is joined.
class CurrentRoomPanel final : public Component {
public:
    Ref<SocialMenu> mainMenu;
    Ref<SceneObject> notInRoomPanel;
    Ref<SceneObject> inRoomPanel;
    Ref<CurrentRoomPanelControl> control;
    Ref<SpriteImage> background;
    Color backgroundHighlightOnJoinColor;
    float highlightOnJoinTimeSeconds = 0;  ///< How long the background takes to fade back.

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

    void UpdateControl(bool onJoinedRoom);
    Routine PulseBackground();

    Color backgroundDefaultColor;
};

}  // namespace Vorn::Samples
