/*
 * Sorts a curve's points once, so that evaluation can find the segment by binary search.
 */
#include "vorn/engine/core/math/curve.h"

#include <algorithm>
#include <cmath>

namespace Vorn::Engine {

Curve::Curve(std::initializer_list<Point> points) : points(points) {
    std::ranges::stable_sort(this->points, {}, &Point::x);
}

float Curve::Evaluate(float x) const {
    if (points.empty()) return 0;
    // The first point strictly beyond `x`, so points that share an x cannot make the divisor below
    // zero.
    const auto after = std::ranges::upper_bound(points, x, {}, &Point::x);
    if (after == points.begin()) return points.front().y;
    if (after == points.end()) return points.back().y;
    const auto before = after - 1;
    return std::lerp(before->y, after->y, (x - before->x) / (after->x - before->x));
}

}  // namespace Vorn::Engine
