#pragma once

#include "vorn/engine/core/scene/event.h"

namespace Vorn::XR {

/// Raised with a button's state, and only when that changes.
class ButtonEvent final : public Event<bool> {
public:
    void Update(bool newvalue);

private:
    bool previousvalue = false;
};

/// Notices an axis leaving its dead zone. It has no listeners: poll it every frame.
class SwipeEvent final {
public:
    static constexpr float DeadZone = 0.2F;

    bool Trigger = false;  ///< True for the one update in which the axis left the dead zone.
    float Value = 0;       ///< The axis in that update, until it is back inside.

    void Update(float newvalue);

private:
    bool cooldown = false;
};

class IPrimaryButtonProvider {
public:
    virtual ButtonEvent& PrimaryButtonPress() = 0;

protected:
    ~IPrimaryButtonProvider() = default;
};

class IMenuButtonProvider {
public:
    virtual ButtonEvent& MenuButtonPress() = 0;

protected:
    ~IMenuButtonProvider() = default;
};

}  // namespace Vorn::XR
