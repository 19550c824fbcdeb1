/*
 * Sets both the kinematic state and the pose anew in each frame, so a grasp or release shows from
 * the next frame.
 */
#include "vorn/samples/objects/toys/carried_box.h"

#include "vorn/engine/core/scene/scene_object.h"

namespace Vorn::Samples {

void CarriedBox::OnFrame() {
    Carry(Object().Require<RigidBody>(), follow.Get());
}

void Carry(RigidBody& body, const Transform* hand) {
    body.SetKinematic(hand != nullptr);
    if (hand) body.GetTransform().SetPose(hand->Position(), hand->Rotation());
}

}  // namespace Vorn::Samples
