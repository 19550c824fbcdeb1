#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/temp_directory.h"
#include "support/wait.h"
#include "vorn/engine/core/core.h"

namespace Vorn::Testing {

using namespace std::chrono_literals;

/// A fresh world with a clock of its own, a data directory of its own and a captured log.
class WorldTest : public testing::Test {
protected:
    WorldTest();

    /// Runs frames of the given length; by default each holds one physics step.
    void Step(int frames = 1, std::chrono::nanoseconds length = 20ms);

    /// Runs frames in real time until `done` holds, and tells whether it did in time. For real sockets and devices.
    [[nodiscard]] bool StepUntil(const std::function<bool()>& done, std::chrono::nanoseconds limit = Patience);

    /// Adds a root object to the active scene.
    SceneObject& AddObject(std::string name, const Builder& build = {});

    LogCapture log;
    TempDirectory dataDirectory;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    World world;
};

/// Matches a vector within `tolerance` metres of `expected`.
testing::Matcher<Vector3> IsNear(const Vector3& expected, float tolerance = 1e-4F);

/// Matches a rotation within `tolerance` degrees of `expected`.
testing::Matcher<Quaternion> IsTurnedLike(const Quaternion& expected, float tolerance = 0.01F);

}  // namespace Vorn::Testing

namespace glm {

void PrintTo(const vec3& vector, std::ostream* out);
void PrintTo(const quat& rotation, std::ostream* out);

}  // namespace glm
