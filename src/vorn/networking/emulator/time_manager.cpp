#include "vorn/networking/emulator/time_manager.h"

#include <algorithm>
#include <map>

#include "vorn/engine/physics/physics.h"

namespace Vorn::TimeManagement {
namespace {

[[noreturn]] void ThrowNotImplemented() {
    throw std::logic_error("That is not implemented in this time mode.");
}

/// The managers that step a physics engine, and the switches that the first of them found there.
struct Control {
    int managers = 0;
    bool autoSimulate = true;
    bool autoSyncTransforms = true;
};

std::map<const Physics*, Control>& Controls() {
    static std::map<const Physics*, Control> controls;  // Main thread only.
    return controls;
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
    controlled = &physics;
    Control& control = Controls()[&physics];
    if (control.managers++ == 0) control = {1, physics.autoSimulate, physics.autoSyncTransforms};
    physics.autoSimulate = false;
    physics.autoSyncTransforms = false;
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
    if (!controlled) return;
    // While another manager steps the physics, the engine must not step it as well.
    const auto entry = Controls().find(controlled);
    if (--entry->second.managers > 0) return;
    controlled->autoSimulate = entry->second.autoSimulate;
    controlled->autoSyncTransforms = entry->second.autoSyncTransforms;
    Controls().erase(entry);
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
