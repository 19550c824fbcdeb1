#pragma once

#include <optional>

#include "vorn/engine/core/core.h"
#include "vorn/engine/physics/physics.h"

namespace Vorn::TimeManagement {

enum class TimeMode {
    LocalTime = 0,   ///< Game time advances with the physics steps.
    SystemTime = 1,  ///< Game time follows the engine clock.
};

enum class Epochs { Day = 0 };

/// Keeps the clocks, in microseconds, against which the emulator delays messages. It can take over the stepping of the
/// physics, for as long as it exists.
class TimeManager final : public Component {
public:
    std::int64_t gameTime = 0;
    std::int64_t physicsTime = 0;  ///< How far the physics has been stepped.
    std::int64_t deltaTime = 0;    ///< The last change of `gameTime`.
    std::int64_t processTime = 0;  ///< The sum of the physics steps since the first frame.
    bool controlPhysics = true;    ///< Set before creation.
    TimeMode mode = TimeMode::LocalTime;

    /// Both work in single precision, and `FromSeconds` truncates.
    static std::int64_t FromSeconds(float seconds) { return static_cast<std::int64_t>(seconds * 1e6F); }
    static float ToSeconds(std::int64_t microseconds) { return static_cast<float>(microseconds) / 1e6F; }

    /// The engine clock.
    static std::int64_t SystemTime();
    static std::int64_t FixedDeltaTime() { return FromSeconds(Engine::Time::PhysicsStep); }

    /// The present time in this manager's mode. Throws for an unknown mode.
    std::int64_t Time() const;

    /// 0 in `LocalTime` mode; throws in any other.
    std::int64_t Epoch(Epochs epoch) const;

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnFrame() override { UpdateGameTime(); }
    void OnDestroy() override;

    void UpdateGameTime();
    void CatchUpPhysics();

    Physics* controlled = nullptr;  ///< Whose automatic stepping this switched off, given back by the last to go.
};

}  // namespace Vorn::TimeManagement
