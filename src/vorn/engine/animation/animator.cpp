/*
 * Poses the enabled animators once a frame, through a service that keeps the list of them. Each
 * frame undoes the turns that goals made last time, blends the bones by parameter, lets components
 * set new goals and then follows those. The order matters, because the turns recorded at the end
 * of one frame are what the next one starts by undoing.
 */
#include "vorn/engine/animation/animator.h"

#include "vorn/engine/core/scene/world.h"

namespace Vorn::Engine {

/// Runs the enabled animators.
class Animation final : public Service {
public:
    static Animation& Current() { return World::Current().Use<Animation>(); }

    std::vector<Ref<Animator>> animators;

private:
    void OnAnimate() override {
        // A copy, since the callbacks may enable and disable animators.
        for (const auto& animator : std::vector(animators)) {
            // An earlier callback may have disabled or destroyed an animator that the copy still
            // lists.
            if (animator && animator->IsActiveAndEnabled()) animator->Animate();
        }
    }
};

float Animator::GetFloat(std::string_view parameter) const {
    const auto found = parameters.find(parameter);
    return found == parameters.end() ? 0 : found->second;
}

void Animator::SetFloat(std::string_view parameter, float value) {
    parameters[std::string(parameter)] = value;
}

void Animator::OnEnable() {
    Animation::Current().animators.emplace_back(this);
}

void Animator::OnDisable() {
    std::erase(Animation::Current().animators, this);
}

void Animator::Animate() {
    UndoGoals();
    ApplyBlends();
    Object().NotifyInverseKinematics();
    FollowGoals();
}

void Animator::ApplyBlends() const {
    for (const BoneBlend& blend : blends) {
        const float amount = Lerp(0.0F, 1.0F, GetFloat(blend.parameter));
        if (blend.bone) blend.bone->SetLocalRotation(Slerp(blend.from, blend.to, amount));
    }
}

void Animator::FollowGoals() {
    for (const auto* bone :
         {&head, &leftArm.upper, &leftArm.lower, &leftArm.hand, &rightArm.upper, &rightArm.lower, &rightArm.hand}) {
        if (*bone) turns.push_back({.bone = *bone, .before = (*bone)->LocalRotation()});
    }
    // The empty goals left behind have weights of 0, so a component that stops setting them lets
    // go of the bones in the next frame.
    const Goals due = std::exchange(goals, {});
    if (head) Look(*head, due.look, GetTransform());
    Reach(leftArm, due.leftHand, GetTransform());
    Reach(rightArm, due.rightHand, GetTransform());
    // Read back from the bone, not computed, since the undo compares for exact equality.
    for (Turn& turn : turns) turn.after = turn.bone->LocalRotation();
}

void Animator::UndoGoals() {
    // Starting from last frame's result, a part weight would creep up to a whole one, and the arms would twist.
    for (const auto& [bone, before, after] : turns) {
        if (bone && bone->LocalRotation() == after) bone->SetLocalRotation(before);
    }
    turns.clear();
}

}  // namespace Vorn::Engine
