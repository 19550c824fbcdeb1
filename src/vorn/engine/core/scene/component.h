#pragma once

#include <cstdint>

#include "vorn/engine/core/scene/ref.h"
#include "vorn/engine/core/scene/routine.h"

namespace Vorn::Engine {

/// Where a component or an object is in its life. It only moves forward, though it may skip a stage: what is destroyed
/// before it was ever created goes from `Built` to `Ended` without a callback.
enum class LifeStage : std::uint8_t {
    Built,    ///< Made, but not woken: an object still asleep, a component not yet given `OnCreate`.
    Created,  ///< Woken: an object awake, a component past `OnCreate`.
    Ending,   ///< Being destroyed: callbacks that undo are running, and nothing new starts.
    Ended,    ///< Destroyed: a component past `OnDestroy`, an object whose subtree has gone.
};

/// Behaviour attached to a scene object, driven by the callbacks below. Main thread only.
///
/// The constructor only sets defaults: a component is not attached yet, and one in a template that is merely inspected
/// is never woken. Its work begins in `OnCreate`. An exception out of a callback is logged and the frame goes on.
class Component : public Trackable {
public:
    SceneObject& Object() const { return *object; }
    Transform& GetTransform() const;

    /// A disabled component gets no steps, but its routines go on.
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);

    /// True between `OnEnable` and `OnDisable`.
    bool IsActiveAndEnabled() const { return running; }

    /// Removes this component from its object at the end of the frame.
    void Destroy();

    /// Removes it at once. Its memory lasts to the end of the frame, so a component may do this to itself.
    void DestroyNow();

    /// Runs `routine` up to its first pause, then once a frame until it ends or the object stops being active.
    /// On an object that is not active nothing is started.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

protected:
    Component() = default;

    /// Once, when the object first becomes active, whether or not the component is enabled. Everything that was built
    /// together with it is in place, and all of that is created before any of it is enabled.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}

    /// Once, before the first step of any kind.
    virtual void OnFirstFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnTriggerBegin(Collider& /*other*/) {}
    virtual void OnTriggerEnd(Collider& /*other*/) {}
    virtual void OnFrame() {}
    virtual void OnInverseKinematics() {}
    virtual void OnLateFrame() {}

    /// Once, and only after `OnCreate`. Whatever is destroyed together with it can still be reached.
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Scheduler;

    void CreateIfDue();
    void UpdateRunning();
    void End();
    bool TakesSteps() const { return running && started; }

    SceneObject* object = nullptr;
    LifeStage stage = LifeStage::Built;
    bool enabled = true;       ///< As the owner set it.
    bool running = false;      ///< Between `OnEnable` and `OnDisable`.
    bool started = false;      ///< Past `OnFirstFrame`.
    bool hasRoutines = false;  ///< Has started a routine that may not have ended yet.
};

}  // namespace Vorn::Engine
