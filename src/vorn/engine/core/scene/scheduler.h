#pragma once

#include <list>
#include <memory>
#include <vector>

#include "vorn/engine/core/scene/component.h"

namespace Vorn::Engine {

/// The world's record of who is due for which callback, and of what is waiting to be destroyed or freed.
/// Only the scene graph itself uses it.
class Scheduler {
public:
    static Scheduler& Current();

    /// Components take their steps in the order they were enlisted, which is the order of their creation.
    void Enlist(Component& component) { components.push_back(&component); }
    void AwaitFirstFrame(Component& component) { awaitingFirstFrame.emplace_back(component); }

    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component& owner);

    void DestroyLater(SceneObject& object) { doomedObjects.emplace_back(object); }
    void DestroyLater(Component& component) { doomedComponents.emplace_back(component); }

    /// Keeps the memory of something destroyed until `FreeBuried`, since its own code may still be running.
    void Bury(std::unique_ptr<Trackable> remains) { buried.push_back(std::move(remains)); }

    void BeginFrame() { ++frame; }
    void RunFirstFrames();
    void RunPhysicsSteps() { Run(&Component::OnPhysicsStep); }
    void RunFrames() { Run(&Component::OnFrame); }
    void ResumeRoutines();
    void RunLateFrames() { Run(&Component::OnLateFrame); }
    void DestroyDoomed();
    void FreeBuried();

private:
    struct RunningRoutine {
        RoutineId id;
        const Component* owner;
        Routine routine;
        std::uint64_t lastFrame = 0;
        bool over = false;
    };

    void Run(void (Component::*step)());
    void Advance(RunningRoutine& running);

    std::vector<Component*> components;
    std::vector<Ref<Component>> awaitingFirstFrame;
    std::list<RunningRoutine> routines;
    std::vector<Ref<SceneObject>> doomedObjects;
    std::vector<Ref<Component>> doomedComponents;
    std::vector<std::unique_ptr<Trackable>> buried;
    std::uint64_t frame = 0;
    std::uint64_t lastRoutineId = 0;
};

}  // namespace Vorn::Engine
