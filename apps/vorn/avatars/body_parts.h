#pragma once

// What the avatars' bodies have in common. All of it takes its colours from a skin, and looks along z.

#include "vorn/engine/animation/animator.h"
#include "vorn/engine/graphics/resources/mesh.h"

namespace Vorn::App {

enum class Side { Left, Right };

/// -1 or 1, as the side lies along x.
constexpr float Sign(Side side) {
    return side == Side::Left ? -1.0F : 1.0F;
}

inline constexpr Vector3 HeadFromEyes{0, -0.015F, -0.05F};  ///< To the middle of the head.
inline constexpr Vector3 WristFromPalm{0, 0, -0.055F};

/// Adds a child at a local position.
Transform& AddJoint(SceneObject& parent, std::string name, const Vector3& position = {});

/// A capsule whose round ends are centred on the two points.
MeshData Limb(const Vector3& from, const Vector3& to, float radius);

/// With the eyes at the origin.
MeshData HeadShape();

/// A hand held out to be shaken, with the middle of the palm at the origin. It follows four bones from `firstBone` on:
/// the hand's own, and then those of `AddFingers`.
MeshData HandShape(Side side, std::uint8_t firstBone = 0);

/// Adds the finger bones of a hand whose palm is at `palm` in the space of `hand`. They make a fist as the parameter
/// `grip` of `animator` goes to 1.
std::vector<Ref<Transform>> AddFingers(SceneObject& hand, Side side, const Vector3& palm, Animator& animator,
                                       const std::string& grip);

}  // namespace Vorn::App
