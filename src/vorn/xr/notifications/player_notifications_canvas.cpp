/*
 * Gathers notifications as they are raised and rebuilds the text in each frame while there are
 * some. A new one enables the component; OnFrame drops the deleted ones and disables it again when
 * the list is empty.
 */
#include "vorn/xr/notifications/player_notifications_canvas.h"

namespace Vorn::XR::Notifications {

void PlayerNotificationsCanvas::OnCreate() {
    // Registered at creation and not on enabling, since the event has to wake the component while
    // it is disabled.
    PlayerNotifications::OnNotification().AddListener(this, &PlayerNotificationsCanvas::OnNotification);
}

void PlayerNotificationsCanvas::OnFirstFrame() {
    Canvas->Object().SetActive(false);
}

void PlayerNotificationsCanvas::OnFrame() {
    std::erase_if(notifications, [](const auto& notification) { return notification->Deleted(); });
    Messages->text = JoinMessages();
    Canvas->Object().SetActive(!notifications.empty());
    SetEnabled(!notifications.empty());
}

void PlayerNotificationsCanvas::OnNotification(const std::shared_ptr<Notification>& notification) {
    notifications.push_back(notification);
    SetEnabled(true);
}

std::string PlayerNotificationsCanvas::JoinMessages() const {
    std::string text;
    for (const auto& notification : notifications) {
        // Tests the text and not the index, so empty messages at the start leave no blank lines.
        if (!text.empty()) text += '\n';
        text += notification->Message();
    }
    return text;
}

}  // namespace Vorn::XR::Notifications
