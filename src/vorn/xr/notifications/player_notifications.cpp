/*
 * Keeps the notification event in a service of the current World, so that senders and canvases
 * meet there without knowing each other.
 */
#include "vorn/xr/notifications/player_notifications.h"

#include "vorn/engine/core/scene/world.h"

namespace Vorn::XR::Notifications {
namespace {

struct Channel final : Service {
    Event<const std::shared_ptr<Notification>&> shown;
};

}  // namespace

Event<const std::shared_ptr<Notification>&>& PlayerNotifications::OnNotification() {
    return World::Current().Use<Channel>().shown;
}

}  // namespace Vorn::XR::Notifications
