#include "vorn/networking/emulator/time_manager.h"

#include <algorithm>

#include "vorn/engine/physics/physics.h"

namespace Vorn::TimeManagement {
namespace {

[[noreturn]] void ThrowNotImplemented() {
    throw std::logic_error("That is not implemented in this time mode.");
}

}  // namespace

std::int64_t TimeManager::SystemTime() {
    return FromSeconds(static_cast<float>(Time::Elapsed()));
}

std::int64_t TimeManager::Time() const {
    switch (mode) {
        case TimeMode::LocalTime: return gameTime;
        case TimeMode::SystemTime: return SystemTime();
    }
    ThrowNotImplemented();
}

std::int64_t TimeManager::Epoch(Epochs /*epoch*/) const {
    if (mode != TimeMode::LocalTime) ThrowNotImplemented();
    return 0;
}

void TimeManager::OnCreate() {
    if (!controlPhysics) return;
    Physics& physics = Physics::Current();
    switchesFound = {std::exchange(physics.autoSimulate, false), std::exchange(physics.autoSyncTransforms, false)};
}

void TimeManager::OnFirstFrame() {
    processTime = 0;
    UpdateGameTime();
    if (controlPhysics) physicsTime = gameTime;
}

void TimeManager::OnPhysicsStep() {
    processTime += FixedDeltaTime();
    if (!controlPhysics) physicsTime += FixedDeltaTime();
    UpdateGameTime();
    if (controlPhysics) CatchUpPhysics();
}

void TimeManager::OnDestroy() {
    if (!switchesFound) return;
    // Only ever back on: a second manager finds them off, and must not leave them so when it is the last to go.
    Physics& physics = Physics::Current();
    physics.autoSimulate |= switchesFound->autoSimulate;
    physics.autoSyncTransforms |= switchesFound->autoSyncTransforms;
}

void TimeManager::UpdateGameTime() {
    const std::int64_t before = gameTime;
    if (mode == TimeMode::SystemTime) gameTime = SystemTime();
    if (mode == TimeMode::LocalTime) gameTime = processTime;
    deltaTime = gameTime - before;
}

/// Steps until the physics is at least one step ahead of the game.
void TimeManager::CatchUpPhysics() {
    Physics& physics = Physics::Current();
    physics.SyncTransforms();
    while (physicsTime - gameTime < FixedDeltaTime()) {
        const float step = std::clamp(ToSeconds(gameTime - physicsTime), Time::PhysicsStep, Time::MaxDelta);
        physics.Simulate(step);
        physicsTime += FromSeconds(step);
    }
}

}  // namespace Vorn::TimeManagement
