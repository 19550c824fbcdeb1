#pragma once

#include <chrono>
#include <concepts>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "vorn/engine/core/scene/scene.h"

namespace Vorn::Engine {

class Application;
class Clock;
struct ApplicationOptions;

/// Something that a world has one of: a device, a simulation, or state that all its objects share. Services outlive
/// every object, are called in the order they were added and are destroyed in the reverse order.
class Service : public Trackable {
public:
    /// First in a frame.
    virtual void OnPoll() {}
    /// In each physics step, after the components' `OnPhysicsStep`.
    virtual void OnSimulate(float /*seconds*/) {}
    /// Between the routines and `OnLateFrame`.
    virtual void OnAnimate() {}
    /// Last in a frame, when everything has moved and what was destroyed has gone.
    virtual void OnPresent() {}
};

/// Owns the scenes, the objects and the services, and steps them frame by frame. There is one world at a time, and
/// nothing of it lingers once it is destroyed. Main thread only.
class World final {
public:
    /// A world on the system's clock, with the user's data directory.
    World();
    explicit World(const ApplicationOptions& options);
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// Destroys the active scene, then the kept objects, then the services.
    ~World();

    /// Throws when there is no world.
    static World& Current();

    /// Runs one frame, as long as the clock says it is:
    ///  1. services poll their devices, and requested scenes are loaded;
    ///  2. `OnFirstFrame` of the components that have not had it;
    ///  3. the physics steps that are due: `OnPhysicsStep`, then the simulation with its trigger contacts;
    ///  4. `OnFrame`, then the routines;
    ///  5. animation, with `OnInverseKinematics`;
    ///  6. `OnLateFrame`;
    ///  7. what was marked for destruction goes, and services present the result.
    void Step();

    Application& App() const { return *application; }

    /// The one scene that is loaded; at first an empty one without a name.
    Scene& ActiveScene() const { return *activeScene; }

    /// The objects that outlive scene loads.
    const Scene& KeptObjects() const { return *keptObjects; }

    /// Moves a root object out of its scene, so that loading another one leaves it alone.
    void KeepAcrossLoads(SceneObject& root);

    /// Throws if the name is taken.
    void RegisterScene(SceneDefinition definition);
    std::span<const SceneDefinition> RegisteredScenes() const { return definitions; }

    /// Replaces the active scene at the start of the next frame, and calls `onLoaded` once the new objects are created.
    /// A name that is not registered is logged as an error and gives false.
    bool LoadScene(std::string_view name, std::function<void()> onLoaded = {});

    /// Adds a service, such as the real or the scripted device behind an interface.
    template <std::derived_from<Service> T, class... Args>
    T& AddService(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& service = *owned;
        services.push_back(std::move(owned));
        return service;
    }

    /// The first service that is a `T`, which may be an interface; or null.
    template <class T>
    T* FindService() const {
        for (const auto& service : services) {
            if (auto* match = dynamic_cast<T*>(service.get())) return match;
        }
        return nullptr;
    }

    /// The service `T`, which is added at its first use.
    template <std::derived_from<Service> T>
    T& Use() {
        static Ref<T> known;  // Empties itself with the world that it was found in.
        if (!known) known = FindService<T>();
        if (!known) known = AddService<T>();
        return *known;
    }

    /// What `Time` reports.
    struct FrameClock {
        std::chrono::nanoseconds lastReading{};
        std::chrono::nanoseconds elapsed{};
        std::chrono::nanoseconds delta{};
        std::chrono::nanoseconds unsimulated{};
        std::uint64_t frameCount = 0;
    };
    const FrameClock& GetFrameClock() const { return frameClock; }

private:
    friend class ObjectTemplate;
    friend class Scheduler;

    struct PendingLoad {
        std::size_t definition;
        std::function<void()> onLoaded;
    };

    void AdvanceTime();
    void ApplyLoad(const PendingLoad& load);
    void ReplaceScene(std::unique_ptr<Scene>& slot, std::unique_ptr<Scene> replacement);
    void RunPhysics();
    void ForEachService(const std::function<void(Service&)>& call);

    std::unique_ptr<Application> application;
    std::unique_ptr<Scheduler> scheduler;
    std::vector<std::unique_ptr<Service>> services;
    std::vector<SceneDefinition> definitions;
    std::vector<PendingLoad> pendingLoads;
    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> keptObjects;
    std::unique_ptr<Scene> specimens;  ///< Templates built for inspection; never woken.
    FrameClock frameClock;
};

/// The current world's time, in seconds.
namespace Time {

/// The world counts time in whole nanoseconds, so that no physics step is ever lost to rounding.
inline constexpr std::chrono::nanoseconds PhysicsStepLength = std::chrono::milliseconds(20);

/// A longer frame counts as this long, so that a stall is not followed by a burst of physics steps.
inline constexpr std::chrono::nanoseconds LongestFrame = std::chrono::nanoseconds(std::chrono::seconds(1)) / 3;

inline constexpr float PhysicsStep = std::chrono::duration<float>(PhysicsStepLength).count();
inline constexpr float MaxDelta = std::chrono::duration<float>(LongestFrame).count();

/// The length of the current frame.
float Delta();

/// The engine clock: the sum of all frames' lengths, the current one included.
double Elapsed();

/// Real time since start-up, read anew at each call.
double Real();

/// The number of the current frame, from 1.
std::uint64_t FrameCount();

}  // namespace Time

}  // namespace Vorn::Engine
