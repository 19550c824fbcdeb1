#pragma once

#include <initializer_list>
#include <vector>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine {

/// A function given by points joined with straight lines, level before the first and after the last.
/// Without points it is 0 everywhere.
class Curve {
public:
    struct Point {
        float x;
        float y;
    };

    Curve() = default;
    Curve(std::initializer_list<Point> points);

    float Evaluate(float x) const;

private:
    std::vector<Point> points;
};

}  // namespace Vorn::Engine
