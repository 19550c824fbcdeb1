#pragma once

#include "vorn/engine/core/scene/ref.h"
#include "vorn/engine/core/scene/routine.h"

namespace Vorn::Engine {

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
    bool enabled = true;
    bool created = false;
    bool running = false;
    bool started = false;
    bool ending = false;
    bool ended = false;
    bool hasRoutines = false;
};

}  // namespace Vorn::Engine
