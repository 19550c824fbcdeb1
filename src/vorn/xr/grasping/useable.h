#pragma once

#include "vorn/xr/hands/hand.h"

namespace Vorn::XR {

/// A component that hands can operate, by a collider on its object or below. A use lasts from press to release.
class IUseable {
public:
    virtual void Use(Hand& controller) = 0;
    virtual void UnUse(Hand& controller) = 0;

protected:
    ~IUseable() = default;
};

}  // namespace Vorn::XR
