/*
 * Stores the object's pose relative to the hand at the grasp, and rebuilds the world pose from it
 * in each frame.
 */
#include "vorn/samples/objects/toys/follow_graspable.h"

namespace Vorn::Samples {

void FollowGraspable::Grasp(XR::Hand& hand) {
    follow = hand.GetTransform();
    localGrabPoint = follow->PointToLocal(GetTransform().Position());
    // The hand's rotation times this gives the object's own again, so nothing jumps when it is
    // taken.
    localGrabRotation = Inverse(follow->Rotation()) * GetTransform().Rotation();
}

void FollowGraspable::OnFrame() {
    if (follow) GetTransform().SetPose(follow->PointToWorld(localGrabPoint), follow->Rotation() * localGrabRotation);
}

}  // namespace Vorn::Samples
