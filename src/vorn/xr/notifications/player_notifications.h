#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <utility>

#include "vorn/engine/core/scene/event.h"

namespace Vorn::XR::Notifications {

/// A short text for the player, shown until it is deleted.
class Notification {
public:
    Notification() = default;
    explicit Notification(std::string message) : message(std::move(message)) {}
    virtual ~Notification() = default;

    /// Read anew in every frame, so a subclass may compute it.
    virtual std::string Message() const { return message; }

    bool Deleted() const { return deleted; }
    void Delete() { deleted = true; }

protected:
    virtual void SetMessage(std::string text) { message = std::move(text); }

private:
    std::string message;
    bool deleted = false;
};

/// The channel from whoever has something to tell the player to every canvas that shows it. Main thread only.
namespace PlayerNotifications {

Event<const std::shared_ptr<Notification>&>& OnNotification();

/// Returns the notification, which the caller keeps in order to delete it.
template <std::derived_from<Notification> T>
std::shared_ptr<T> Show(std::shared_ptr<T> notification) {
    OnNotification().Raise(notification);
    return notification;
}

/// Deletes the notification, if there is one, and clears the caller's pointer.
template <std::derived_from<Notification> T>
void Delete(std::shared_ptr<T>& notification) {
    if (notification) std::exchange(notification, nullptr)->Delete();
}

}  // namespace PlayerNotifications

}  // namespace Vorn::XR::Notifications
