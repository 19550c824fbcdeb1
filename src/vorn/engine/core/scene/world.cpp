/*
 * Keeps the one world that may exist and drives it. `Step` first advances the frame clock and
 * applies the scene loads requested earlier, then alternates between the scheduler, which runs the
 * components, and the services. A replaced scene is destroyed at once but buried with the
 * scheduler, whose dead are freed near the end of a frame and, in the destructor, before the
 * services go. The functions of `Time` go through `Current`, so they throw without a world.
 */
#include "vorn/engine/core/scene/world.h"

#include <algorithm>

#include <fmt/core.h>

#include "vorn/engine/core/scene/scheduler.h"
#include "vorn/engine/core/system/application.h"
#include "vorn/engine/core/system/log.h"

namespace Vorn::Engine {
namespace {

using namespace std::chrono_literals;
using Seconds = std::chrono::duration<double>;

World* current = nullptr;

}  // namespace

World::World() : World(ApplicationOptions{}) {}

World::World(const ApplicationOptions& options)
    : application(std::make_unique<Application>(options)),
      scheduler(std::make_unique<Scheduler>()),
      activeScene(Scene::Make()),
      keptObjects(Scene::Make()),
      specimens(Scene::Make()) {
    // Thrown from a constructor, so `~World` does not run and `current` still points at the first
    // world.
    if (current) throw std::logic_error("There can be only one world at a time.");
    current = this;
    // Without this, the first frame would also count time that the clock had run before the world
    // was made.
    frameClock.lastReading = application->GetClock()->SinceStartup();
    activeScene->top->Wake();
    keptObjects->top->Wake();
}

World::~World() {
    pendingLoads.clear();
    for (auto* slot : {&activeScene, &keptObjects, &specimens}) ReplaceScene(*slot, Scene::Make());
    // Before the services go, since they outlive every object.
    scheduler->FreeBuried();
    while (!services.empty()) {
        // Out of the list first, so that its destructor may look up the others.
        const auto last = std::move(services.back());
        services.pop_back();
    }
    // Last, so that `Current` still works in the destructors of objects and services.
    current = nullptr;
}

World& World::Current() {
    if (!current) throw std::logic_error("There is no world.");
    return *current;
}

void World::Step() {
    AdvanceTime();
    scheduler->BeginFrame();
    ForEachService(&Service::OnPoll);
    // The list is emptied first: a load requested while these are applied waits for the next
    // frame.
    for (const auto& load : std::exchange(pendingLoads, {})) ApplyLoad(load);

    scheduler->RunFirstFrames();
    RunPhysics();
    scheduler->RunFrames();
    scheduler->ResumeRoutines();
    ForEachService(&Service::OnAnimate);
    scheduler->RunLateFrames();

    scheduler->DestroyDoomed();
    scheduler->FreeBuried();
    ForEachService(&Service::OnPresent);
}

void World::AdvanceTime() {
    const auto reading = application->GetClock()->SinceStartup();
    // The reading moves on in full even when the length is cut: after a stall of 2 s the frame
    // counts as a third of a second, and the rest is not made up later.
    frameClock.delta = std::min(reading - std::exchange(frameClock.lastReading, reading), Time::LongestFrame);
    frameClock.elapsed += frameClock.delta;
    frameClock.unsimulated += frameClock.delta;
    ++frameClock.frameCount;
}

void World::RunPhysics() {
    // What is left over carries into the next frame: 50 ms give two steps of 20 ms and leave 10
    // ms.
    for (; frameClock.unsimulated >= Time::PhysicsStepLength; frameClock.unsimulated -= Time::PhysicsStepLength) {
        scheduler->RunPhysicsSteps();
        ForEachService([](Service& service) { service.OnSimulate(Time::PhysicsStep); });
    }
}

void World::ForEachService(const std::function<void(Service&)>& call) {
    // By index, since a service may cause another one to be added.
    for (std::size_t i = 0; i < services.size(); ++i) Log::Guard([&] { call(*services[i]); });
}

void World::KeepAcrossLoads(SceneObject& root) {
    if (root.Parent()) throw std::invalid_argument("Only a root object can be kept across scene loads.");
    root.MoveTo(*keptObjects->top);
    root.UpdateComponents();
}

void World::RegisterScene(SceneDefinition definition) {
    if (std::ranges::count(definitions, definition.name, &SceneDefinition::name) > 0) {
        throw std::invalid_argument(fmt::format("There already is a scene named \"{}\".", definition.name));
    }
    definitions.push_back(std::move(definition));
}

bool World::LoadScene(std::string_view name, std::function<void()> onLoaded) {
    const auto found = std::ranges::find(definitions, name, &SceneDefinition::name);
    if (found == definitions.end()) {
        Log::Error(fmt::format("There is no scene named \"{}\" to load.", name));
        return false;
    }
    // An index, since a scene registered before the load is applied may move the vector's
    // elements.
    pendingLoads.push_back({static_cast<std::size_t>(found - definitions.begin()), std::move(onLoaded)});
    return true;
}

void World::ApplyLoad(const PendingLoad& load) {
    // A copy, since `build` may register a scene and so move the definitions while it runs.
    const SceneDefinition definition = definitions[load.definition];
    ReplaceScene(activeScene, Scene::Make(definition.name, definition.path));
    // If this throws, what was built until then is still woken and `onLoaded` is still called.
    Log::Guard([&] { definition.build(*activeScene); });
    activeScene->top->Wake();
    if (load.onLoaded) Log::Guard(load.onLoaded);
}

void World::ReplaceScene(std::unique_ptr<Scene>& slot, std::unique_ptr<Scene> replacement) {
    // The replacement comes first, to take whatever the old objects make as they go.
    auto old = std::exchange(slot, std::move(replacement));
    old->top->DestroyNow();
    old->MarkDestroyed();
    scheduler->Bury(std::move(old));
}

float Time::Delta() {
    return static_cast<float>(Seconds(World::Current().GetFrameClock().delta).count());
}

double Time::Elapsed() {
    return Seconds(World::Current().GetFrameClock().elapsed).count();
}

double Time::Real() {
    return Seconds(World::Current().App().GetClock()->SinceStartup()).count();
}

std::uint64_t Time::FrameCount() {
    return World::Current().GetFrameClock().frameCount;
}

}  // namespace Vorn::Engine
