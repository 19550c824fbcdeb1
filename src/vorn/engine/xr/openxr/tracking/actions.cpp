/*
 * Turns the controllers of both hands into plain readings, poses and vibration through one set of
 * OpenXR actions. Both hands share each action, and a hand's path picks its half in a query.
 * Construction has a fixed order: the set and the paths, the actions, the suggested bindings, then
 * attaching, after which the runtime accepts no more bindings. From then on Sync must run before
 * Read in each frame, since Read sees only the state that the last Sync took.
 */
#include "vorn/engine/xr/openxr/tracking/actions.h"

#include <algorithm>

#include <fmt/core.h>

namespace Vorn::Engine::OpenXR {
namespace {

constexpr float LongestVibration = 3600;  // Seconds; it keeps the count of nanoseconds in range.

XrActionSet CreateSet(const Instance& instance) {
    XrActionSetCreateInfo info{XR_TYPE_ACTION_SET_CREATE_INFO};
    SetText(info.actionSetName, "hands");
    SetText(info.localizedActionSetName, "Hands");
    return Get("make an action set", XrActionSet{}, xrCreateActionSet, instance.Native(), &info);
}

}  // namespace

/// The inputs of one kind of controller. An empty name binds nothing.
struct Actions::Profile {
    struct Input {
        // The constructors are implicit, so that the tables below can give a bare literal for both
        // hands or a braced pair for left and right. The views own nothing, so the text must
        // outlive them, as literals do.
        Input(const char* both = "") : Input(both, both) {}
        Input(const char* left, const char* right) : left(left), right(right) {}

        std::string_view left;
        std::string_view right;
    };

    std::string_view name;
    Input trigger, grip, primary, menu, stick;
};

// The actions are made by their initialisers in the header before this body runs. They use the set
// and both paths, so those must stay declared above them.
Actions::Actions(const Instance& instance, XrSession session)
    : session(session),
      set(CreateSet(instance)),
      sides{Side{instance.Path("/user/hand/left")}, Side{instance.Path("/user/hand/right")}} {
    SuggestBindings(instance);
    Attach();
}

void Actions::Sync() const {
    // The null path asks for both hands at once. Without input focus the call still succeeds but
    // leaves the actions inactive, and Read then gives nothing.
    const XrActiveActionSet active{set.get(), XR_NULL_PATH};
    const XrActionsSyncInfo info{
        .type = XR_TYPE_ACTIONS_SYNC_INFO, .countActiveActionSets = 1, .activeActionSets = &active};
    Check(xrSyncActions(session, &info), "read the controllers");
}

std::optional<Controls> Actions::Read(XRNode hand) const {
    const auto stateOf = [&](XrAction action, auto blank, auto function) {
        const XrActionStateGetInfo info{
            .type = XR_TYPE_ACTION_STATE_GET_INFO, .action = action, .subactionPath = SideOf(hand).path};
        return Get("read a controller", blank, function, session, &info);
    };
    // An inactive input reads as the blank's zero instead of failing. The simple controller binds
    // no stick, for example, so its stick reads as centred at (0, 0).
    const auto valueOf = [&](XrAction action, auto blank, auto function) {
        const auto state = stateOf(action, blank, function);
        return state.isActive ? state.currentState : blank.currentState;
    };
    const auto axis = [&](XrAction action) {
        return valueOf(action, XrActionStateFloat{XR_TYPE_ACTION_STATE_FLOAT}, xrGetActionStateFloat);
    };
    const auto button = [&](XrAction action) {
        return valueOf(action, XrActionStateBoolean{XR_TYPE_ACTION_STATE_BOOLEAN}, xrGetActionStateBoolean) != XR_FALSE;
    };

    // The aim pose stands for the controller as a whole: Suggest binds it for every profile, while
    // other inputs may be missing from one.
    if (!stateOf(aim, XrActionStatePose{XR_TYPE_ACTION_STATE_POSE}, xrGetActionStatePose).isActive) return std::nullopt;
    const auto [x, y] = valueOf(stick, XrActionStateVector2f{XR_TYPE_ACTION_STATE_VECTOR2F}, xrGetActionStateVector2f);
    return Controls{axis(trigger), axis(grip), button(primary), button(menu), {x, y}};
}

std::optional<XRNodeState> Actions::LocateHand(XRNode hand, const Frame& frame) const {
    return Locate(hand, SideOf(hand).aim.get(), frame);
}

void Actions::Vibrate(XRNode hand, float amplitude, float seconds) const {
    const XrHapticActionInfo info{
        .type = XR_TYPE_HAPTIC_ACTION_INFO, .action = haptic, .subactionPath = SideOf(hand).path};
    // A time of zero or less, or one that is not a number, becomes the shortest pulse that the
    // runtime can give. Half a second becomes 500,000,000 nanoseconds, and 5000 seconds are first
    // cut to 3600.
    const XrHapticVibration vibration{
        .type = XR_TYPE_HAPTIC_VIBRATION,
        .duration =
            seconds > 0 ? static_cast<XrDuration>(std::min(seconds, LongestVibration) * 1e9) : XR_MIN_HAPTIC_DURATION,
        .frequency = XR_FREQUENCY_UNSPECIFIED,
        .amplitude = Lerp(0.0F, 1.0F, amplitude)};
    // A failure that matters shows in the frame loop too, where the session can be given up.
    xrApplyHapticFeedback(session, &info, reinterpret_cast<const XrHapticBaseHeader*>(&vibration));
}

XrAction Actions::CreateAction(XrActionType type, std::string_view name, std::string_view title) const {
    // An action can be queried by hand only for the paths that it was created with, so both are
    // named here.
    const std::array paths{sides[0].path, sides[1].path};
    XrActionCreateInfo info{.type = XR_TYPE_ACTION_CREATE_INFO,
                            .actionType = type,
                            .countSubactionPaths = paths.size(),
                            .subactionPaths = paths.data()};
    SetText(info.actionName, name);
    SetText(info.localizedActionName, title);
    return Get("make an action", XrAction{}, xrCreateAction, set.get(), &info);
}

// A click that feeds a float action reads as 0 or 1, so pressing select on the simple controller
// is a full trigger and a full grip at once.
void Actions::SuggestBindings(const Instance& instance) const {
    // With two buttons a hand, everything can still be reached.
    Suggest(instance, {.name = "khr/simple_controller",
                       .trigger = "select/click",
                       .grip = "select/click",
                       .primary = {"", "menu/click"},
                       .menu = {"menu/click", ""}});
    // The system buttons are the runtime's own, so B stands in for a missing menu button here and in the next.
    Suggest(instance, {.name = "oculus/touch_controller",
                       .trigger = "trigger/value",
                       .grip = "squeeze/value",
                       .primary = {"x/click", "a/click"},
                       .menu = {"menu/click", "b/click"},
                       .stick = "thumbstick"});
    Suggest(instance, {.name = "valve/index_controller",
                       .trigger = "trigger/value",
                       .grip = "squeeze/value",
                       .primary = "a/click",
                       .menu = "b/click",
                       .stick = "thumbstick"});
    // The trackpad serves twice here: a touch moves the stick, and a press is the primary button.
    Suggest(instance, {.name = "htc/vive_controller",
                       .trigger = "trigger/value",
                       .grip = "squeeze/click",
                       .primary = "trackpad/click",
                       .menu = "menu/click",
                       .stick = "trackpad"});
}

// Suggesting a profile again replaces its earlier bindings, so all of them go into one call.
void Actions::Suggest(const Instance& instance, const Profile& profile) const {
    std::vector<XrActionSuggestedBinding> bindings;
    const auto bind = [&](XrAction action, const Profile::Input& input, std::string_view kind = "input") {
        // For Touch's primary input this adds /user/hand/left/input/x/click and
        // /user/hand/right/input/a/click. The simple controller has no left name there, so only
        // its right hand is bound.
        for (const auto& [hand, name] : {std::pair("left", input.left), {"right", input.right}}) {
            if (name.empty()) continue;
            bindings.push_back({action, instance.Path(fmt::format("/user/hand/{}/{}/{}", hand, kind, name))});
        }
    };
    bind(aim, "aim/pose");
    bind(trigger, profile.trigger);
    bind(grip, profile.grip);
    bind(primary, profile.primary);
    bind(menu, profile.menu);
    bind(stick, profile.stick);
    bind(haptic, "haptic", "output");

    const XrInteractionProfileSuggestedBinding suggestion{
        .type = XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING,
        .interactionProfile = instance.Path(fmt::format("/interaction_profiles/{}", profile.name)),
        .countSuggestedBindings = static_cast<std::uint32_t>(bindings.size()),
        .suggestedBindings = bindings.data()};
    const XrResult result = xrSuggestInteractionProfileBindings(instance.Native(), &suggestion);
    // A runtime that does not know one kind of controller can still work the others.
    if (result != XR_ERROR_PATH_UNSUPPORTED) Check(result, "bind the controllers");
}

void Actions::Attach() {
    const XrActionSet native = set.get();
    const XrSessionActionSetsAttachInfo attachment{
        .type = XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO, .countActionSets = 1, .actionSets = &native};
    Check(xrAttachSessionActionSets(session, &attachment), "attach the controllers");
    for (Side& side : sides) {
        // One aim action gives two spaces, told apart by the hand's path. The identity pose adds
        // no offset, so each space is the aim pose itself.
        const XrActionSpaceCreateInfo info{.type = XR_TYPE_ACTION_SPACE_CREATE_INFO,
                                           .action = aim,
                                           .subactionPath = side.path,
                                           .poseInActionSpace = IdentityPose};
        side.aim.reset(Get("track a hand", XrSpace{}, xrCreateActionSpace, session, &info));
    }
}

}  // namespace Vorn::Engine::OpenXR
