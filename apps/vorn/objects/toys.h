#pragma once

#include <vector>

#include "vorn/engine/core/scene/world.h"

namespace Vorn::App {

/// Where a spawned ball appears, relative to the spawner: above the play area's basket.
inline constexpr Vector3 BallDrop{1.02F, 1.35F, 2.9F};

/// The toys that are spawned. A spawner knows a template by its identity, so a world has one of each.
struct ToyTemplates final : Service {
    ToyTemplates();

    static const ToyTemplates& Current() { return World::Current().Use<ToyTemplates>(); }

    ObjectTemplate firework;
    ObjectTemplate basketball;
    ObjectTemplate beachBall;
    ObjectTemplate bouncyBall;
};

/// The toys for a spawner's catalogue, in the same order on every peer. That spawner belongs at the world's origin.
std::vector<ObjectTemplate> SpawnableTemplates();

// These add a toy that stands at `place`.
SceneObject& AddFireworksBox(SceneObject& parent, const Vector3& place);
SceneObject& AddMusicBox(SceneObject& parent, const Vector3& place);
SceneObject& AddBalloon(SceneObject& parent, const Vector3& place);

/// In a holder, whose origin is where the flare rests. One peer can have only one.
SceneObject& AddFlare(SceneObject& parent, const Vector3& place);

}  // namespace Vorn::App
