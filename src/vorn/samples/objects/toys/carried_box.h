#pragma once

#include "vorn/engine/physics/rigid_body.h"
#include "vorn/xr/grasping/graspable.h"

namespace Vorn::Samples {

/// Puts the rigid body on its object into the hand that grasps it, and leaves it to the physics otherwise. Each peer
/// moves its own.
class CarriedBox : public Component, public XR::IGraspable {
public:
    void Grasp(XR::Hand& hand) override { follow = hand.GetTransform(); }
    void Release(XR::Hand& /*hand*/) override { follow = nullptr; }

protected:
    CarriedBox() = default;

private:
    void OnFrame() override;

    Ref<Transform> follow;
};

/// Holds `body` at the pose of `hand`, out of the simulation's reach; without a hand, lets it go.
void Carry(RigidBody& body, const Transform* hand);

}  // namespace Vorn::Samples
