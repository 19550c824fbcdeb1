#pragma once

#include "vorn/xr/hands/hand.h"

namespace Vorn::XR {

/// A component that hands can pick up, by a collider on its object or below. Following the hand is up to it.
class IGraspable {
public:
    virtual void Grasp(Hand& controller) = 0;
    virtual void Release(Hand& controller) = 0;

protected:
    ~IGraspable() = default;
};

/// Can be grasped, and does nothing about it.
class DefaultGraspable final : public Component, public IGraspable {
public:
    void Grasp(Hand& /*controller*/) override {}
    void Release(Hand& /*controller*/) override {}
};

}  // namespace Vorn::XR
