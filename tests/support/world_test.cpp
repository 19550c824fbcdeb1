/*
 * Drives a `World` frame by frame on a manual clock, so that a test decides how much time passes.
 * `StepUntil` feeds that clock real elapsed time instead, for work that depends on the outside.
 */
#include "support/world_test.h"

#include <fmt/core.h>

#include "vorn/engine/core/system/application.h"

namespace Vorn::Testing {
namespace {

MATCHER_P2(WithinMetres, expected, tolerance, "") {
    return glm::distance(arg, expected) <= tolerance;
}

MATCHER_P2(WithinDegrees, expected, tolerance, "") {
    // A rotation with a NaN or an infinity never matches, whatever `Angle` makes of it.
    return IsFinite(arg) && Angle(arg, expected) <= tolerance;
}

}  // namespace

// `world` is declared last, so the log, directory and clock exist before it and outlive it.
WorldTest::WorldTest() : world({.clock = clock, .dataDirectory = dataDirectory.Path()}) {}

void WorldTest::Step(int frames, std::chrono::nanoseconds length) {
    for (int i = 0; i < frames; ++i) {
        // Time moves before the frame that covers it: three frames of 20 ms take the clock 60 ms
        // on.
        clock->Advance(length);
        world.Step();
    }
}

bool WorldTest::StepUntil(const std::function<bool()>& done, std::chrono::nanoseconds limit) {
    auto lastFrame = std::chrono::steady_clock::now();
    const auto stepped = [&] {
        const auto now = std::chrono::steady_clock::now();
        // `done` is asked after the frame, so at least one frame runs even if it holds already.
        Step(1, now - std::exchange(lastFrame, now));
        return done();
    };
    return WaitUntil(stepped, limit);
}

SceneObject& WorldTest::AddObject(std::string name, const Builder& build) {
    return world.ActiveScene().AddObject(std::move(name), build);
}

testing::Matcher<Vector3> IsNear(const Vector3& expected, float tolerance) {
    return WithinMetres(expected, tolerance);
}

testing::Matcher<Quaternion> IsTurnedLike(const Quaternion& expected, float tolerance) {
    return WithinDegrees(expected, tolerance);
}

}  // namespace Vorn::Testing

// GoogleTest finds this through the argument's namespace, so it has to live in `glm`.
void glm::PrintTo(const vec3& vector, std::ostream* out) {
    *out << fmt::format("({}, {}, {})", vector.x, vector.y, vector.z);
}

void glm::PrintTo(const quat& rotation, std::ostream* out) {
    *out << fmt::format("(x {}, y {}, z {}, w {})", rotation.x, rotation.y, rotation.z, rotation.w);
}
