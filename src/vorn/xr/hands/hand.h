#pragma once

#include "vorn/engine/core/core.h"

namespace Vorn::XR {

/// One of the player's hands, as the things that it grasps and uses see it.
class Hand : public Component {
public:
    Vector3 velocity;  ///< In world space and metres a second, as of the last physics step.
};

}  // namespace Vorn::XR
