/*
 * Finds the floor point below the head and eases a trailing point towards such a target, one axis
 * at a time.
 */
#include "vorn/xr/locomotion/user_position.h"

#include <cmath>

namespace Vorn::XR {

Vector3 FloorPointUnder(const Transform& head, const Transform& rig) {
    return rig.PointToLocal(head.Position()) * Vector3(1, 0, 1);
}

Vector3 PullTowards(Vector3 position, const Vector3& target, const Curve& rubberBand, float seconds) {
    for (int axis = 0; axis < 3; ++axis) {
        const float lag = std::abs(target[axis] - position[axis]);
        // If the curve gives 4 at a lag of 0.5 m, a step of 0.02 s makes up 8% of it, or 0.04 m.
        position[axis] = Lerp(position[axis], target[axis], seconds * rubberBand.Evaluate(lag));
    }
    return position;
}

}  // namespace Vorn::XR
