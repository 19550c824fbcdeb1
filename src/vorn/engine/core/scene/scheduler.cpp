/*
 * Runs callbacks over lists that those same callbacks may change. Waiting lists are swapped out
 * before they are walked, components are walked by index, and routines sit in a `std::list`, whose
 * elements do not move. Stopped routines and destroyed components keep their entries until
 * `FreeBuried`.
 */
#include "vorn/engine/core/scene/scheduler.h"

#include "vorn/engine/core/scene/world.h"
#include "vorn/engine/core/system/log.h"

namespace Vorn::Engine {
namespace {

template <class T>
void DestroyEach(std::vector<Ref<T>>& doomed) {
    // Targets doomed during this walk land in the fresh list, which the loop in `DestroyDoomed`
    // picks up.
    for (const auto& target : std::exchange(doomed, {})) {
        if (target) target->DestroyNow();
    }
}

}  // namespace

Scheduler& Scheduler::Current() {
    return *World::Current().scheduler;
}

RoutineId Scheduler::StartRoutine(Component& owner, Routine routine) {
    auto& running = routines.emplace_back(RunningRoutine{RoutineId{++lastRoutineId}, &owner, std::move(routine)});
    // The routine runs to its first pause at once. `Advance` notes the frame, so one started in
    // frame 7 is not resumed before frame 8.
    Advance(running);
    return running.id;
}

void Scheduler::StopRoutine(RoutineId id) {
    // Only marked, not erased, so a routine may stop itself while it runs.
    for (auto& running : routines) running.over |= running.id == id;
}

void Scheduler::StopRoutinesOf(const Component& owner) {
    for (auto& running : routines) running.over |= running.owner == &owner;
}

void Scheduler::ResumeRoutines() {
    for (auto& running : routines) {
        if (!running.over && running.lastFrame < frame) Advance(running);
    }
}

void Scheduler::Advance(RunningRoutine& running) {
    running.lastFrame = frame;
    if (!running.routine.Resume()) return;
    running.over = true;
    Log::Guard([&] { running.routine.RethrowFailure(); });
}

void Scheduler::RunFirstFrames() {
    while (!awaitingFirstFrame.empty()) {
        for (const auto& waiting : std::exchange(awaitingFirstFrame, {})) {
            Component* component = waiting.Get();
            // `started` is set last, so a component that is not running loses its place here but
            // keeps its first frame for later.
            if (!component || !component->running || std::exchange(component->started, true)) continue;
            Log::Guard([component] { component->OnFirstFrame(); });
        }
    }
}

void Scheduler::Run(void (Component::*step)()) {
    RunFirstFrames();
    // By index, since a step may create components.
    for (std::size_t i = 0, count = components.size(); i < count; ++i) {
        Component& component = *components[i];
        if (component.TakesSteps()) Log::Guard([&] { (component.*step)(); });
    }
    RunFirstFrames();
}

void Scheduler::DestroyDoomed() {
    while (!doomedObjects.empty() || !doomedComponents.empty()) {
        DestroyEach(doomedComponents);
        DestroyEach(doomedObjects);
    }
}

void Scheduler::FreeBuried() {
    // Routines go first: their local variables may refer to their owners.
    routines.remove_if([](const RunningRoutine& running) { return running.over; });
    if (buried.empty()) return;
    // This reads the components, so it must come before their memory is freed.
    std::erase_if(components, [](const Component* component) { return component->IsDestroyed(); });
    std::exchange(buried, {}).clear();
}

}  // namespace Vorn::Engine
