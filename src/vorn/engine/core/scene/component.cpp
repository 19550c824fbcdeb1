/*
 * Moves a component through its life stages and derives from stage, object and enabled flag
 * whether it runs. Creation, enabling and destruction all meet in `UpdateRunning`, which calls
 * `OnEnable` or `OnDisable` only on a change. Callbacks go through `Log::Guard`.
 */
#include "vorn/engine/core/scene/component.h"

#include "vorn/engine/core/scene/scene_object.h"
#include "vorn/engine/core/scene/scheduler.h"
#include "vorn/engine/core/system/log.h"

namespace Vorn::Engine {

Transform& Component::GetTransform() const {
    return object->GetTransform();
}

void Component::SetEnabled(bool value) {
    enabled = value;
    UpdateRunning();
}

void Component::Destroy() {
    Scheduler::Current().DestroyLater(*this);
}

void Component::DestroyNow() {
    if (stage >= LifeStage::Ending) return;
    // One never created goes straight to `Ended`, which makes the next two calls do nothing.
    stage = stage == LifeStage::Built ? LifeStage::Ended : LifeStage::Ending;
    UpdateRunning();
    End();
    MarkDestroyed();
    object->Remove(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
    if (stage >= LifeStage::Ending || !object->IsLive()) return RoutineId::None;
    // Set before the routine first runs, so that it can already stop itself through
    // `StopAllRoutines`.
    hasRoutines = true;
    return Scheduler::Current().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    Scheduler::Current().StopRoutine(id);
}

void Component::StopAllRoutines() {
    if (std::exchange(hasRoutines, false)) Scheduler::Current().StopRoutinesOf(*this);
}

void Component::CreateIfDue() {
    if (stage != LifeStage::Built || !object->IsLive()) return;
    stage = LifeStage::Created;
    Scheduler::Current().Enlist(*this);
    Log::Guard([this] { OnCreate(); });
}

void Component::UpdateRunning() {
    if (stage == LifeStage::Built || stage == LifeStage::Ended) return;
    const bool live = stage == LifeStage::Created && object->IsLive();
    // Depends on `live`, not `enabled`: disabling alone leaves routines going.
    if (!live) StopAllRoutines();
    if (running == (live && enabled)) return;

    // Flipped before the callback, so a nested `SetEnabled` compares against the new state.
    running = !running;
    if (running && !started) Scheduler::Current().AwaitFirstFrame(*this);
    Log::Guard([this] { running ? OnEnable() : OnDisable(); });
}

void Component::End() {
    // `Ended` is set first, so `DestroyNow` from within `OnDestroy` returns at once.
    const LifeStage was = std::exchange(stage, LifeStage::Ended);
    if (was != LifeStage::Created && was != LifeStage::Ending) return;
    Log::Guard([this] { OnDestroy(); });
}

}  // namespace Vorn::Engine
