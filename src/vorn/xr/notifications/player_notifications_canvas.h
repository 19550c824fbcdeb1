#pragma once

#include "vorn/engine/core/core.h"
#include "vorn/engine/ui/canvas/canvas.h"
#include "vorn/engine/ui/text/label.h"
#include "vorn/xr/notifications/player_notifications.h"

namespace Vorn::XR::Notifications {

/// Lists the notifications shown since it was created, one a line, and hides its canvas while there are none.
class PlayerNotificationsCanvas final : public Component {
public:
    Ref<Engine::Canvas> Canvas;  ///< On another object than this component, since that object is deactivated.
    Ref<Label> Messages;

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    void OnNotification(const std::shared_ptr<Notification>& notification);
    std::string JoinMessages() const;

    std::vector<std::shared_ptr<Notification>> notifications;
};

}  // namespace Vorn::XR::Notifications
