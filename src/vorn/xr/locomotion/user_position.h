#pragma once

#include "vorn/engine/core/core.h"
#include "vorn/engine/core/math/curve.h"

namespace Vorn::XR {

/// The point of the rig's floor that lies under the head, in the rig's own space.
Vector3 FloorPointUnder(const Transform& head, const Transform& rig);

/// Draws `position` towards `target` for `seconds`. For each axis, `rubberBand` goes from the metres that it lags to
/// the share that it makes up in a second.
Vector3 PullTowards(Vector3 position, const Vector3& target, const Curve& rubberBand, float seconds);

}  // namespace Vorn::XR
