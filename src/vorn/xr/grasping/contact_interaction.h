#pragma once

#include "vorn/xr/grasping/graspable.h"
#include "vorn/xr/grasping/useable.h"
#include "vorn/xr/hands/hand_controller.h"

// Both components go on the object of a hand's trigger collider.

namespace Vorn::XR {

/// Holds the graspable that the hand touched last, for as long as the controller's grip is pressed.
class GraspableObjectGrasper final : public Component {
public:
    Ref<HandController> controller;

    void Grasp(bool grasp);

private:
    void OnFirstFrame() override;
    void OnTriggerBegin(Collider& other) override;
    void OnTriggerEnd(Collider& other) override;

    Ref<Collider> contacted;
    Ref<IGraspable> grasped;
};

/// Uses every useable that the hand touches when the controller's trigger is pressed, until it is released.
/// One that is touched by two colliders is used twice.
class UseableObjectUser final : public Component {
public:
    Ref<HandController> controller;

    void Use(bool state);

private:
    void OnFirstFrame() override;
    void OnTriggerBegin(Collider& other) override;
    void OnTriggerEnd(Collider& other) override;

    std::vector<Ref<IUseable>> TouchedUseables();

    std::vector<Ref<Collider>> contacted;
    std::vector<Ref<IUseable>> used;
};

}  // namespace Vorn::XR
