#pragma once

#include "vorn/engine/core/scene/transform.h"

namespace Vorn::Engine {

// Goals are in world space. A weight goes from 0, no effect, to 1.

struct LookGoal {
    Vector3 position;
    float weight = 0;
};

struct HandGoal {
    Vector3 position;
    Quaternion rotation;
    float positionWeight = 0;
    float rotationWeight = 0;
};

/// Three bones, each somewhere below the one before. They stand at the shoulder, the elbow and the wrist.
struct Arm {
    Ref<Transform> upper;
    Ref<Transform> lower;
    Ref<Transform> hand;
    Vector3 elbowDirection{0, -1, -0.5F};  ///< Where the elbow tends, in the body's space.
};

/// Turns the head's forward axis to the goal, upright on the body.
void Look(Transform& head, const LookGoal& goal, const Transform& body);

/// Turns the bones so that the hand is at the goal, or as near as the arm's length allows. An arm that lacks a bone
/// stays as it is.
void Reach(const Arm& arm, const HandGoal& goal, const Transform& body);

}  // namespace Vorn::Engine
