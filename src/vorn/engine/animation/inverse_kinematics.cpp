#include "vorn/engine/animation/inverse_kinematics.h"

#include <algorithm>
#include <cmath>

namespace Vorn::Engine {
namespace {

/// Turns `bone` so that `tip`, which moves with it, lies on the line to `target`.
void Aim(Transform& bone, const Transform& tip, const Vector3& target) {
    const Vector3 pivot = bone.Position();
    bone.SetRotation(FromToRotation(tip.Position() - pivot, target - pivot) * bone.Rotation());
}

/// A direction at right angles to `axis`, as near to `wanted` as can be.
Vector3 Across(const Vector3& axis, const Vector3& wanted) {
    return LookRotation(axis, wanted) * Axis::Up;
}

void PlaceWrist(const Arm& arm, const Vector3& target, const Vector3& elbowDirection) {
    const Vector3 shoulder = arm.upper->Position();
    const float upper = glm::distance(shoulder, arm.lower->Position());
    const float lower = glm::distance(arm.lower->Position(), arm.hand->Position());
    const float span = std::max(glm::distance(shoulder, target), 1e-4F);

    // The law of cosines. Out of reach, the elbow comes to lie on the line to the target.
    const float along = std::clamp((upper * upper - lower * lower + span * span) / (2 * span), -upper, upper);
    const float aside = std::sqrt(std::max(upper * upper - along * along, 0.0F));
    const Vector3 line = Normalized(target - shoulder);

    Aim(*arm.upper, *arm.lower, shoulder + line * along + Across(line, elbowDirection) * aside);
    Aim(*arm.lower, *arm.hand, target);
}

}  // namespace

void Look(Transform& head, const LookGoal& goal, const Transform& body) {
    const Vector3 direction = Normalized(goal.position - head.Position());
    if (!(goal.weight > 0) || !IsFinite(direction) || direction == Vector3()) return;
    head.SetRotation(Slerp(head.Rotation(), LookRotation(direction, body.Up()), goal.weight));
}

void Reach(const Arm& arm, const HandGoal& goal, const Transform& body) {
    if (!arm.upper || !arm.lower || !arm.hand) return;
    if (goal.positionWeight > 0 && IsFinite(goal.position)) {
        const Vector3 target = Lerp(arm.hand->Position(), goal.position, goal.positionWeight);
        PlaceWrist(arm, target, body.DirectionToWorld(arm.elbowDirection));
    }
    if (goal.rotationWeight > 0 && IsFinite(goal.rotation)) {
        arm.hand->SetRotation(Slerp(arm.hand->Rotation(), goal.rotation, goal.rotationWeight));
    }
}

}  // namespace Vorn::Engine
