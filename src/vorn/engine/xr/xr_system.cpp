/*
 * Finds the current world's headset service and builds the node lookup and the origin requests on
 * its virtual methods. Without a service it hands out a system that does nothing, so callers get a
 * reference either way and need no null check.
 */
#include "vorn/engine/xr/xr_system.h"

#include <algorithm>

#include "vorn/engine/core/scene/world.h"

namespace Vorn::Engine {
namespace {

class NoHeadset final : public IXRSystem {
public:
    Routine InitialiseLoader() override { co_return; }
    bool IsInitialised() const override { return false; }
    void StartSubsystems() override {}
    bool IsDisplayActive() const override { return false; }
    std::vector<IXRInputSubsystem*> InputSubsystems() override { return {}; }
    std::vector<IXRDevice*> Devices() override { return {}; }
    std::span<const XRNodeState> NodeStates() const override { return {}; }
};

/// Holds the stand-in rather than being it, so that it never hides a real system that is added later.
struct Fallback final : Service {
    NoHeadset system;
};

}  // namespace

IXRSystem& IXRSystem::Current() {
    World& world = World::Current();
    auto* system = world.FindService<IXRSystem>();
    return system ? *system : world.Use<Fallback>().system;
}

std::optional<XRNodeState> IXRSystem::FindNode(XRNode node) const {
    const auto states = NodeStates();
    const auto found = std::ranges::find(states, node, &XRNodeState::node);
    return found == states.end() ? std::nullopt : std::optional(*found);
}

void IXRSystem::SetTrackingSpace(TrackingSpace space) {
    const auto origin = space == TrackingSpace::RoomScale ? TrackingOrigin::Floor : TrackingOrigin::Device;
    for (IXRInputSubsystem* subsystem : InputSubsystems()) subsystem->TrySetOrigin(origin);
}

void IXRSystem::Recenter() {
    for (IXRInputSubsystem* subsystem : InputSubsystems()) subsystem->TryRecenter();
}

}  // namespace Vorn::Engine
