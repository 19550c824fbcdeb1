#pragma once

#include <array>

#include "vorn/engine/xr/openxr/session/instance.h"
#include "vorn/engine/xr/openxr/tracking/device.h"

namespace Vorn::Engine::OpenXR {

inline constexpr std::array Hands{XRNode::LeftHand, XRNode::RightHand};

/// Both hands' controllers, bound for the simple, Touch, Index and Vive profiles. Runtimes map other controllers onto
/// one of those. Use it only while the session runs.
class Actions {
public:
    Actions(const Instance& instance, XrSession session);

    /// Takes this frame's readings.
    void Sync() const;

    /// Nothing while the controller is off, or the runtime keeps the input for a menu of its own.
    std::optional<Controls> Read(XRNode hand) const;

    /// The pose that points where the controller aims.
    std::optional<XRNodeState> LocateHand(XRNode hand, const Frame& frame) const;

    void Vibrate(XRNode hand, float amplitude, float seconds) const;

private:
    struct Profile;

    struct Side {
        XrPath path = XR_NULL_PATH;
        Space aim;
    };

    XrAction CreateAction(XrActionType type, std::string_view name, std::string_view title) const;
    void SuggestBindings(const Instance& instance) const;
    void Suggest(const Instance& instance, const Profile& profile) const;
    void Attach();
    const Side& SideOf(XRNode hand) const { return sides[hand == XRNode::LeftHand ? 0 : 1]; }

    XrSession session;
    Handle<XrActionSet, xrDestroyActionSet> set;  ///< Owns the actions.
    std::array<Side, Hands.size()> sides;
    XrAction aim = CreateAction(XR_ACTION_TYPE_POSE_INPUT, "aim", "Aim");
    XrAction trigger = CreateAction(XR_ACTION_TYPE_FLOAT_INPUT, "trigger", "Use");
    XrAction grip = CreateAction(XR_ACTION_TYPE_FLOAT_INPUT, "grip", "Grasp");
    XrAction primary = CreateAction(XR_ACTION_TYPE_BOOLEAN_INPUT, "primary", "Teleport");
    XrAction menu = CreateAction(XR_ACTION_TYPE_BOOLEAN_INPUT, "menu", "Menu");
    XrAction stick = CreateAction(XR_ACTION_TYPE_VECTOR2F_INPUT, "stick", "Move and turn");
    XrAction haptic = CreateAction(XR_ACTION_TYPE_VIBRATION_OUTPUT, "haptic", "Vibration");
};

}  // namespace Vorn::Engine::OpenXR
