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
    if (std::exchange(ending, true)) return;
    UpdateRunning();
    End();
    MarkDestroyed();
    object->Remove(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
    if (ending || !object->IsLive()) return RoutineId::None;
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
    if (created || ending || !object->IsLive()) return;
    created = true;
    Scheduler::Current().Enlist(*this);
    Log::Guard([this] { OnCreate(); });
}

void Component::UpdateRunning() {
    if (!created) return;
    const bool live = !ending && object->IsLive();
    if (!live) StopAllRoutines();
    if (running == (live && enabled)) return;

    running = !running;
    if (running && !started) Scheduler::Current().AwaitFirstFrame(*this);
    Log::Guard([this] { running ? OnEnable() : OnDisable(); });
}

void Component::End() {
    if (std::exchange(ended, true) || !created) return;
    Log::Guard([this] { OnDestroy(); });
}

}  // namespace Vorn::Engine
