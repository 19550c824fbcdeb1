/*
 * Stores local poses and derives world poses from them on demand. Setters write local values and
 * mark the subtree stale; those that take world values first convert them through the parent. The
 * next read resolves the stale ancestors, then caches the result.
 */
#include "vorn/engine/core/scene/transform.h"

#include "vorn/engine/core/scene/scene_object.h"

namespace Vorn::Engine {
namespace {

Vector3 Unscale(const Vector3& value, const Vector3& scale) {
    const auto divide = [](float a, float b) { return b != 0 ? a / b : 0; };
    return {divide(value.x, scale.x), divide(value.y, scale.y), divide(value.z, scale.z)};
}

}  // namespace

Transform* Transform::Parent() const {
    SceneObject* parent = object.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetLocalPosition(const Vector3& position) {
    localPosition = position;
    Invalidate();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    localRotation = Normalized(rotation);
    Invalidate();
}

void Transform::SetLocalScale(const Vector3& scale) {
    localScale = scale;
    Invalidate();
}

void Transform::SetLocalPose(const Vector3& position, const Quaternion& rotation) {
    SetLocalPosition(position);
    SetLocalRotation(rotation);
}

void Transform::SetPosition(const Vector3& position) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->PointToLocal(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation) {
    const Transform* parent = Parent();
    // Solves parent * local = world: under a parent turned by 90 degrees, a wanted 120 about the
    // same axis gives a local 30.
    SetLocalRotation(parent ? Inverse(parent->Rotation()) * Normalized(rotation) : rotation);
}

void Transform::SetScale(const Vector3& scale) {
    const Transform* parent = Parent();
    SetLocalScale(parent ? Unscale(scale, parent->Scale()) : scale);
}

void Transform::SetPose(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion turn = AngleAxis(degrees, axis);
    // Both arguments are worked out from the old pose before `SetPose` writes anything. In a half
    // turn about point 1, an object at 3 has its offset of 2 turned to -2 and lands at -1.
    SetPose(point + turn * (Position() - point), turn * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    const Vector3 direction = Normalized(target - Position());
    if (direction != Vector3()) SetRotation(LookRotation(direction, up));
}

Vector3 Transform::PointToLocal(const Vector3& world) const {
    const Transform* parent = Parent();
    const Vector3 inParent = parent ? parent->PointToLocal(world) : world;
    // Undoes position, rotation and scale in the reverse order of their use. Without rotation, a
    // point at 10 under position 4 and scale 2 becomes 3. Going level by level needs no matrix
    // inverse, which a zero scale would not have.
    return Unscale(Inverse(localRotation) * (inParent - localPosition), localScale);
}

void Transform::Resolve() const {
    world = {PoseMatrix(localPosition, localRotation, localScale), localRotation, localScale};
    if (const Transform* parent = Parent()) {
        const WorldPose& above = parent->Resolved();
        world = {above.matrix * world.matrix, above.rotation * localRotation, above.scale * localScale};
    }
    // The parent was resolved first, so a pose that is not stale has no stale ancestor.
    stale = false;
}

void Transform::Invalidate() {
    // If this was stale already, so is everything below it, and the walk can stop. Several setters
    // in a row thus go through the subtree once.
    if (std::exchange(stale, true)) return;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) object.Child(i).GetTransform().Invalidate();
}

}  // namespace Vorn::Engine
