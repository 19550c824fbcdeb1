#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "vorn/engine/animation/inverse_kinematics.h"
#include "vorn/engine/core/scene/component.h"

namespace Vorn::Engine {

/// Turns a bone between two local rotations as a parameter goes from 0 to 1.
struct BoneBlend {
    std::string parameter;
    Ref<Transform> bone;
    Quaternion from;
    Quaternion to;
};

/// Poses the bones of a body once a frame, after the routines and before `OnLateFrame`. It blends them by its
/// parameters, calls `OnInverseKinematics` on the components of its object, and follows the goals that they set.
class Animator final : public Component {
public:
    struct Goals {
        LookGoal look;
        HandGoal leftHand;
        HandGoal rightHand;
    };

    std::vector<BoneBlend> blends;

    // The bones that follow goals, each of them optional. Head and hands point along their z axis, with y up.
    Ref<Transform> head;
    Arm leftArm;
    Arm rightArm;

    /// Set in `OnInverseKinematics`. They hold for that frame only; without one, the bones return to their pose.
    Goals goals;

    /// A parameter is 0 until it is set.
    float GetFloat(std::string_view parameter) const;
    void SetFloat(std::string_view parameter, float value);

private:
    friend class Animation;

    /// What the goals did to a bone's local rotation. It is undone unless someone else has turned the bone since.
    struct Turn {
        Ref<Transform> bone;
        Quaternion before;
        Quaternion after;
    };

    void OnEnable() override;
    void OnDisable() override;

    void Animate();
    void ApplyBlends() const;
    void FollowGoals();
    void UndoGoals();

    std::map<std::string, float, std::less<>> parameters;
    std::vector<Turn> turns;
};

}  // namespace Vorn::Engine
