/*
 * Plays an OpenXR runtime that the loader can talk to, with devices, tracking and failures
 * dictated by a test. The loader negotiates, gets GetInstanceProcAddr and looks up the other
 * functions by name; these work on two globals, `script` for what the test sets and reads, and
 * `instance` for what the application has created. A broken rule goes through Require, which
 * records a fault and throws an XrResult that Entry turns into the return code. Session states
 * change through Enter, which also queues the event that PollEvent later delivers. After
 * BeginSession, ended frames are what move the session on, so an application that stops its frame
 * loop stays where it is.
 */
#include "support/openxr/scripted_runtime.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <iostream>
#include <regex>
#include <source_location>

#include <epoxy/glx.h>
#include <glm/gtc/quaternion.hpp>

#define XR_USE_PLATFORM_XLIB
#define XR_USE_GRAPHICS_API_OPENGL
#include <openxr/openxr_platform.h>

namespace Vorn::Testing {
namespace {

constexpr XrSystemId Headset = 7;
// XrDuration counts nanoseconds, so this is about 90 frames per second.
constexpr XrDuration Period = 11'111'111;
// Stands in for a pose that is not known. An application that ignores the cleared flags computes
// with NaN, and if it hands the pose back, Pose::IsValid rejects the rotation because its length
// is 0.
constexpr XrPosef Rubbish{{0, 0, 0, 0}, {NAN, NAN, NAN}};

/// What applications may bind on each kind of controller, after "/user/hand/" and apart from poses and haptics.
const std::map<std::string, std::string> Profiles{
    {"khr/simple_controller", "(left|right)/input/(select|menu)/click"},
    {"oculus/touch_controller",
     "left/input/(x|y|menu)/click|right/input/(a|b)/click|"
     "(left|right)/input/((trigger|squeeze)/value|thumbstick(/click)?)"},
    {"valve/index_controller",
     "(left|right)/input/((a|b|trigger)/click|(trigger|squeeze)/value|squeeze/force|thumbstick(/click)?|trackpad)"},
    {"htc/vive_controller", "(left|right)/input/((squeeze|menu|trigger|trackpad)/click|trigger/value|trackpad)"},
};

// A rigid transform that rotates first and then moves. It converts between the OpenXR and glm
// forms so that poses can be chained with `*`.
struct Pose {
    // The glm constructor takes w first, whereas XrQuaternionf stores it last, so the order here
    // and in Native matters.
    Pose(const XrPosef& pose)
        : rotation(pose.orientation.w, pose.orientation.x, pose.orientation.y, pose.orientation.z),
          position(pose.position.x, pose.position.y, pose.position.z) {}
    Pose(const glm::vec3& position = glm::vec3(0), const glm::quat& rotation = {1, 0, 0, 0})
        : rotation(rotation), position(position) {}

    XrPosef Native() const {
        return {{rotation.x, rotation.y, rotation.z, rotation.w}, {position.x, position.y, position.z}};
    }
    // Undoing "rotate, then move" means moving back in the rotated frame, hence the inverse
    // rotation on the negated position. Without rotation, (0, 1.5, 0) becomes (0, -1.5, 0).
    Pose Inverse() const { return {glm::inverse(rotation) * -position, glm::inverse(rotation)}; }
    // The right-hand pose is applied first, so `base.Inverse() * pose` expresses `pose` relative
    // to `base`.
    Pose operator*(const Pose& inner) const {
        return {position + rotation * inner.position, rotation * inner.rotation};
    }
    bool IsValid() const { return std::abs(glm::length(rotation) - 1) < 0.01F; }

    glm::quat rotation;
    glm::vec3 position;
};

struct Space {
    XrReferenceSpaceType type{};  ///< For an action space, none.
    // Where the space sits relative to the reference space or controller pose that it follows.
    Pose offset;
    // The action and hand that an action space follows. Its action stays null for a reference
    // space, which is how ControllerOf tells them apart.
    XrActionStateGetInfo source{};
};

// Three textures used in turn. An image must be acquired, awaited and released in that order
// before the next can be acquired.
struct Swapchain {
    enum class Step { Released, Acquired, Awaited };

    std::array<GLuint, 3> textures{};
    std::uint32_t acquisitions = 0;
    Step step = Step::Released;

    // The count goes up before the index is read, so the images come as 1, 2, 0, 1 and so on.
    // After a release this still names the image last drawn, which ReadPicture relies on.
    std::uint32_t Index() const { return acquisitions % textures.size(); }
};

struct Session {
    // Where the frame loop stands: WaitFrame, BeginFrame and EndFrame each demand the step left by
    // the one before.
    enum class Step { Ended, Awaited, Begun };

    XrSession handle{};
    XrGraphicsBindingOpenGLXlibKHR graphics{};
    XrSessionState state = XR_SESSION_STATE_IDLE;
    Step step = Step::Ended;
    // True from BeginSession to EndSession. It is kept apart from `state`, because beginning a
    // session leaves the state at READY until a frame has ended.
    bool running = false;
    bool exitRequested = false;
    bool attached = false;
    bool shouldRender = false;
    // The display time of the latest frame. WaitFrame adds one period, so the first frame is at
    // 1'011'111'111, and locating anything at another time is a fault.
    XrTime time = 1'000'000'000;
    // The origin of local space in stage coordinates, 1.5 above the stage origin until Recenter
    // moves it to the head.
    Pose local{glm::vec3(0, 1.5F, 0)};
    std::map<XrSpace, Space> spaces;
    std::map<XrSwapchain, Swapchain> swapchains;
    std::map<std::string, ScriptedRuntime::Controller> synced;  ///< The active controllers, by their paths.
};

struct Instance {
    XrInstance handle{};
    bool askedForRequirements = false;
    std::deque<XrEventDataBuffer> events;
    // An XrPath is an index into this list. The first slot is filled from the start so that real
    // paths begin at 1, because 0 is XR_NULL_PATH.
    std::vector<std::string> paths{""};
    XrActionSet actionSet{};
    std::map<XrAction, XrActionType> actions;
    // A multimap, since one action is usually bound to an input on each hand.
    std::map<std::string, std::multimap<XrAction, std::string>> bindings;  ///< By profile.
    std::optional<Session> session;
};

// Both are globals because the OpenXR entry points are plain functions with nowhere to carry an
// object. The process therefore has one runtime, with at most one instance and one session.
ScriptedRuntime script;
std::optional<Instance> instance;

// Rules

void Note(std::vector<std::string>& list, const std::string& text) {
    list.push_back(text);
    // `std::endl` flushes, so the line is out even if the process dies right afterwards.
    std::cout << "runtime: " << text << std::endl;
}

/// Unless a rule holds, records the fault and fails the call.
void Require(bool holds, XrResult error, const std::source_location& rule = std::source_location::current()) {
    // `rule` takes its default where Require is called, so a fault points to the broken rule and
    // not to this function.
    if (holds) return;
    Note(script.faults, "fault " + std::to_string(error) + " at line " + std::to_string(rule.line()));
    throw error;
}

/// Turns a function that throws its failures into one that the loader can call.
template <auto function, class... Args>
XrResult Entry(Args... arguments) try {
    // A void function can fail only by throwing, so reaching its end means success. The others
    // return a code themselves when there is more than one good outcome, as PollEvent does.
    if constexpr (std::is_void_v<decltype(function(arguments...))>) {
        function(arguments...);
        return XR_SUCCESS;
    } else {
        return function(arguments...);
    }
} catch (XrResult error) {
    return error;
}

template <class Handle>
Handle NewHandle() {
    // There is one counter per handle type. It starts at 1 and never goes back, so a handle is
    // never null and a destroyed one is not issued again.
    static std::uintptr_t last = 0;
    return reinterpret_cast<Handle>(++last);
}

// Callers without a system id leave the default, which passes the second check.
Instance& Use(XrInstance handle, XrSystemId system = Headset) {
    Require(instance && instance->handle == handle, XR_ERROR_HANDLE_INVALID);
    Require(system == Headset, XR_ERROR_SYSTEM_INVALID);
    return *instance;
}

// For calls that carry no session handle, such as those on spaces and swapchains.
Session& TheSession() {
    Require(instance && instance->session, XR_ERROR_HANDLE_INVALID);
    return *instance->session;
}

Session& Use(XrSession handle) {
    Require(TheSession().handle == handle, XR_ERROR_HANDLE_INVALID);
    // Lets a test make session calls fail at will. It is thrown directly and not through Require,
    // because the application has broken no rule and no fault should be recorded.
    if (XR_FAILED(script.failure)) throw script.failure;
    return TheSession();
}

Session& UseRunning(XrSession handle) {
    Require(Use(handle).running, XR_ERROR_SESSION_NOT_RUNNING);
    return TheSession();
}

template <class Handle, class T>
T& Find(std::map<Handle, T>& all, Handle handle) {
    // Also turns down null handles, since NewHandle never issues one as a key.
    Require(all.contains(handle), XR_ERROR_HANDLE_INVALID);
    return all.at(handle);
}

const std::string& Text(XrPath path) {
    Require(path != XR_NULL_PATH && path < instance->paths.size(), XR_ERROR_PATH_INVALID);
    return instance->paths[path];
}

// Follows the two-call pattern of OpenXR: capacity 0 asks for the count, and a second call fetches
// the items. With two views, capacity 1 sets the count to 2 and then fails without copying
// anything.
template <class T>
void Give(const std::vector<T>& items, std::uint32_t capacity, std::uint32_t* count, T* out) {
    *count = static_cast<std::uint32_t>(items.size());
    if (capacity == 0) return;
    Require(capacity >= items.size(), XR_ERROR_SIZE_INSUFFICIENT);
    std::ranges::copy(items, out);
}

// Event structs differ in size but begin with the same type and next fields, so each is copied
// over the start of a generic buffer and the application tells them apart by type.
void Post(const auto& event) {
    std::memcpy(&instance->events.emplace_back(), &event, sizeof event);
}

/// Works in the application's context, and then leaves none current.
void WithContext(const auto& work) {
    const auto& graphics = TheSession().graphics;
    glXMakeCurrent(graphics.xDisplay, graphics.glxDrawable, graphics.glxContext);
    work();
    // No context is current afterwards, so the application has to make its own current again
    // before it draws.
    glXMakeCurrent(graphics.xDisplay, None, nullptr);
}

// The instance

void EnumerateInstanceExtensionProperties(const char*, std::uint32_t capacity, std::uint32_t* count,
                                          XrExtensionProperties* out) {
    Give({{XR_TYPE_EXTENSION_PROPERTIES, nullptr, XR_KHR_OPENGL_ENABLE_EXTENSION_NAME, 1}}, capacity, count, out);
}

void CreateInstance(const XrInstanceCreateInfo* info, XrInstance* out) {
    Require(!instance, XR_ERROR_LIMIT_REACHED);
    // The version holds major, minor and patch from the top down, with the patch in the low 32
    // bits. The shift drops the patch, so any 1.0.x is accepted and 1.1.0 is not.
    Require(info->applicationInfo.apiVersion >> 32 == XR_MAKE_VERSION(1, 0, 0) >> 32, XR_ERROR_API_VERSION_UNSUPPORTED);
    *out = instance.emplace().handle = NewHandle<XrInstance>();
}

void DestroyInstance(XrInstance handle) {
    // The session has to be destroyed first, because it lives inside the instance and would vanish
    // with it.
    Require(!Use(handle).session, XR_ERROR_CALL_ORDER_INVALID);
    instance.reset();
    Note(script.milestones, "instance destroyed");
}

void GetInstanceProperties(XrInstance handle, XrInstanceProperties* out) {
    Use(handle);
    // Thrown directly, as this failure is the test's choice and must not count as a fault of the
    // application.
    if (!script.describes) throw XR_ERROR_RUNTIME_FAILURE;
    out->runtimeVersion = XR_MAKE_VERSION(1, 2, 3);
    std::strcpy(out->runtimeName, "Scripted");
}

void GetSystemProperties(XrInstance handle, XrSystemId system, XrSystemProperties* out) {
    Use(handle, system);
    if (!script.describes) throw XR_ERROR_RUNTIME_FAILURE;
    *out = {.type = XR_TYPE_SYSTEM_PROPERTIES,
            .next = out->next,
            .systemId = system,
            .vendorId = 1,
            .graphicsProperties = {.maxSwapchainImageHeight = 4096, .maxSwapchainImageWidth = 4096, .maxLayerCount = 1},
            .trackingProperties = {.orientationTracking = XR_TRUE, .positionTracking = XR_TRUE}};
    std::strcpy(out->systemName, "Dummy");
}

XrResult GetSystem(XrInstance handle, const XrSystemGetInfo*, XrSystemId* out) {
    Use(handle);
    *out = script.hasHeadset ? Headset : XR_NULL_SYSTEM_ID;
    // Having no headset is a normal answer, so the code is returned without recording a fault.
    return script.hasHeadset ? XR_SUCCESS : XR_ERROR_FORM_FACTOR_UNAVAILABLE;
}

void GetOpenGLGraphicsRequirementsKHR(XrInstance handle, XrSystemId system, XrGraphicsRequirementsOpenGLKHR* out) {
    // CreateSession refuses to work until this has been noted.
    Use(handle, system).askedForRequirements = true;
    out->minApiVersionSupported = XR_MAKE_VERSION(3, 3, 0);
    out->maxApiVersionSupported = XR_MAKE_VERSION(4, 6, 0);
}

void EnumerateEnvironmentBlendModes(XrInstance handle, XrSystemId system, XrViewConfigurationType,
                                    std::uint32_t capacity, std::uint32_t* count, XrEnvironmentBlendMode* out) {
    Use(handle, system);
    Give({XR_ENVIRONMENT_BLEND_MODE_OPAQUE}, capacity, count, out);
}

void EnumerateViewConfigurationViews(XrInstance handle, XrSystemId system, XrViewConfigurationType,
                                     std::uint32_t capacity, std::uint32_t* count, XrViewConfigurationView* out) {
    Use(handle, system);
    // The second value of each size is the maximum and the first the recommended one.
    // CreateSwapchain accepts exactly the recommended size.
    const XrViewConfigurationView eye{
        XR_TYPE_VIEW_CONFIGURATION_VIEW, nullptr, ScriptedRuntime::Width, 4096, ScriptedRuntime::Height, 4096, 1, 1};
    Give({eye, eye}, capacity, count, out);
}

XrResult PollEvent(XrInstance handle, XrEventDataBuffer* out) {
    auto& events = Use(handle).events;
    // An empty queue is reported with a success code, so it is returned and not thrown.
    if (events.empty()) return XR_EVENT_UNAVAILABLE;
    *out = events.front();
    events.pop_front();
    return XR_SUCCESS;
}

void StringToPath(XrInstance handle, const char* text, XrPath* out) {
    auto& paths = Use(handle).paths;
    *out = static_cast<XrPath>(std::ranges::find(paths, text) - paths.begin());
    // A text that was not found got the index one past the end, and appending makes that index
    // valid. The same text therefore always gets the same path, the first new one being 1.
    if (*out == paths.size()) paths.emplace_back(text);
}

// The session

void CreateSession(XrInstance handle, const XrSessionCreateInfo* info, XrSession* out) {
    Require(Use(handle, info->systemId).askedForRequirements, XR_ERROR_GRAPHICS_REQUIREMENTS_CALL_MISSING);
    Require(!instance->session, XR_ERROR_LIMIT_REACHED);
    const auto* graphics = static_cast<const XrGraphicsBindingOpenGLXlibKHR*>(info->next);
    // OpenXR passes the graphics binding through the `next` pointer. All its handles must be set,
    // since WithContext uses them later to reach the application's context.
    Require(graphics && graphics->type == XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR && graphics->xDisplay &&
                graphics->visualid && graphics->glxFBConfig && graphics->glxDrawable && graphics->glxContext,
            XR_ERROR_GRAPHICS_DEVICE_INVALID);
    // The binding is copied, because the application's struct need not outlive this call.
    instance->session = Session{* out = NewHandle<XrSession>(), *graphics};
    // Must follow the assignment above, as Enter looks the session up through TheSession. The
    // application receives both events in order, although the state is READY at once.
    script.Enter({XR_SESSION_STATE_IDLE, XR_SESSION_STATE_READY});
}

void DestroySession(XrSession handle) {
    // Compares the handle itself where other calls go through Use, so a session can still be torn
    // down while `script.failure` is set.
    Require(TheSession().handle == handle, XR_ERROR_HANDLE_INVALID);
    instance->session.reset();
    // Queued events may name the session that has just gone, so they are dropped with it.
    instance->events.clear();
    Note(script.milestones, "session destroyed");
}

void BeginSession(XrSession handle, const XrSessionBeginInfo*) {
    Session& session = Use(handle);
    Require(!session.running, XR_ERROR_SESSION_RUNNING);
    Require(session.state == XR_SESSION_STATE_READY, XR_ERROR_SESSION_NOT_READY);
    session.running = true;
    Note(script.milestones, "session begun");
}

void RequestExitSession(XrSession handle) {
    // Only notes the wish. MoveOn then lowers the state by one step per ended frame, until the
    // application sees STOPPING and may call EndSession.
    UseRunning(handle).exitRequested = true;
}

void EndSession(XrSession handle) {
    Session& session = UseRunning(handle);
    Require(session.state == XR_SESSION_STATE_STOPPING, XR_ERROR_SESSION_NOT_STOPPING);
    session.running = false;
    script.Enter({XR_SESSION_STATE_IDLE});
    // Without a request to exit the session stays idle, which tells the application to wait and
    // not to quit.
    if (session.exitRequested) script.Enter({XR_SESSION_STATE_EXITING});
    Note(script.milestones, "session ended");
}

// Actions

void CreateActionSet(XrInstance handle, const XrActionSetCreateInfo*, XrActionSet* out) {
    Require(!Use(handle).actionSet, XR_ERROR_LIMIT_REACHED);
    *out = instance->actionSet = NewHandle<XrActionSet>();
}

void DestroyActionSet(XrActionSet set) {
    Require(instance && instance->actionSet == set, XR_ERROR_HANDLE_INVALID);
    instance->actionSet = XR_NULL_HANDLE;
    // Actions belong to their set and go with it. Bindings may still hold the old handles, but
    // those are never reissued and so cannot match a later action.
    instance->actions.clear();
}

// Attaching freezes the actions and their bindings, so whatever changes them checks here first.
// Having no session yet is fine.
void RequireUnattached() {
    Require(!instance->session || !instance->session->attached, XR_ERROR_ACTIONSETS_ALREADY_ATTACHED);
}

void CreateAction(XrActionSet set, const XrActionCreateInfo* info, XrAction* out) {
    Require(instance && instance->actionSet == set, XR_ERROR_HANDLE_INVALID);
    RequireUnattached();
    Require(std::regex_match(info->actionName, std::regex("[a-z0-9_.-]+")), XR_ERROR_PATH_FORMAT_INVALID);
    Require(info->localizedActionName[0] != '\0', XR_ERROR_LOCALIZED_NAME_INVALID);
    // Actions must be declared for both hands, because BoundName looks them up by hand.
    Require(info->countSubactionPaths == 2, XR_ERROR_PATH_UNSUPPORTED);
    // The type is kept so that BoundName can refuse a read through the wrong function, such as a
    // float read of a boolean action.
    instance->actions[*out = NewHandle<XrAction>()] = info->actionType;
}

void SuggestInteractionProfileBindings(XrInstance handle, const XrInteractionProfileSuggestedBinding* info) {
    Use(handle);
    RequireUnattached();
    const auto profile = std::ranges::find_if(Profiles, [&](const auto& known) {
        return Text(info->interactionProfile) == "/interaction_profiles/" + known.first;
    });
    Require(profile != Profiles.end(), XR_ERROR_PATH_UNSUPPORTED);
    // For the simple controller this admits "/user/hand/left/input/select/click" as well as the
    // poses and haptics, but refuses "/user/hand/left/input/trigger/value", which that profile
    // does not list.
    const std::regex allowed("/user/hand/(" + profile->second + "|(left|right)/(input/(aim|grip)/pose|output/haptic))");
    // A new suggestion replaces the whole earlier one for the same profile and does not add to it.
    auto& bindings = instance->bindings[profile->first] = {};
    for (std::uint32_t i = 0; i < info->countSuggestedBindings; ++i) {
        const auto [action, path] = info->suggestedBindings[i];
        Find(instance->actions, action);
        Require(std::regex_match(Text(path), allowed), XR_ERROR_PATH_UNSUPPORTED);
        bindings.emplace(action, Text(path));
    }
}

void AttachSessionActionSets(XrSession handle, const XrSessionActionSetsAttachInfo* info) {
    Session& session = Use(handle);
    RequireUnattached();
    Require(info->countActionSets == 1 && *info->actionSets == instance->actionSet, XR_ERROR_HANDLE_INVALID);
    session.attached = true;
}

XrResult SyncActions(XrSession handle, const XrActionsSyncInfo* info) {
    Session& session = UseRunning(handle);
    Require(session.attached && info->countActiveActionSets == 1, XR_ERROR_ACTIONSET_NOT_ATTACHED);
    // Cleared before the focus check, so losing focus makes every action inactive at the next
    // sync.
    session.synced.clear();
    if (session.state != XR_SESSION_STATE_FOCUSED) return XR_SESSION_NOT_FOCUSED;
    // A copy, so what the test changes later stays unseen until the application syncs again.
    if (script.left.on) session.synced["/user/hand/left"] = script.left;
    if (script.right.on) session.synced["/user/hand/right"] = script.right;
    return XR_SUCCESS;
}

/// What an action is bound to on one hand, such as "trigger/value"; nothing while it is not active.
std::optional<std::string> BoundName(XrAction action, XrPath hand, XrActionType type) {
    Require(TheSession().attached, XR_ERROR_ACTIONSET_NOT_ATTACHED);
    Require(Find(instance->actions, action) == type, XR_ERROR_ACTION_TYPE_MISMATCH);
    if (!TheSession().synced.contains(Text(hand))) return std::nullopt;
    // Only the profile that the script currently names counts. If the application suggested
    // nothing for it, the lookup yields an empty list and the action is inactive.
    for (const auto& [bound, path] : instance->bindings[script.profile]) {
        // "put/" ends both "input/" and "output/", so "/user/hand/left/input/trigger/value" gives
        // "trigger/value" and an output path gives "haptic". If several inputs on one hand are
        // bound, the first suggested wins.
        if (bound == action && path.starts_with(Text(hand))) return path.substr(path.find("put/") + 4);
    }
    return std::nullopt;
}

XrVector2f ReadInput(XrSession handle, const XrActionStateGetInfo* info, XrActionType type, XrBool32& isActive) {
    Session& session = Use(handle);
    const auto name = BoundName(info->action, info->subactionPath, type);
    isActive = name.has_value();
    // An inactive action reads as (1, 1) and not as zero, so an application that ignores
    // `isActive` sees a pressed button and a deflected stick.
    return name ? session.synced[Text(info->subactionPath)].inputs[*name] : XrVector2f{1, 1};
}

void GetActionStateBoolean(XrSession handle, const XrActionStateGetInfo* info, XrActionStateBoolean* out) {
    // Values above one half count as pressed; exactly 0.5 does not.
    out->currentState = ReadInput(handle, info, XR_ACTION_TYPE_BOOLEAN_INPUT, out->isActive).x > 0.5F;
}

void GetActionStateFloat(XrSession handle, const XrActionStateGetInfo* info, XrActionStateFloat* out) {
    out->currentState = ReadInput(handle, info, XR_ACTION_TYPE_FLOAT_INPUT, out->isActive).x;
}

void GetActionStateVector2f(XrSession handle, const XrActionStateGetInfo* info, XrActionStateVector2f* out) {
    out->currentState = ReadInput(handle, info, XR_ACTION_TYPE_VECTOR2F_INPUT, out->isActive);
}

void GetActionStatePose(XrSession handle, const XrActionStateGetInfo* info, XrActionStatePose* out) {
    // Only the activity matters here; the pose itself comes from LocateSpace, through an action
    // space.
    ReadInput(handle, info, XR_ACTION_TYPE_POSE_INPUT, out->isActive);
}

void ApplyHapticFeedback(XrSession handle, const XrHapticActionInfo* info, const XrHapticBaseHeader* feedback) {
    UseRunning(handle);
    // Vibrating an inactive controller does nothing and still succeeds.
    if (!BoundName(info->action, info->subactionPath, XR_ACTION_TYPE_VIBRATION_OUTPUT)) return;
    // Recorded on the script's own controller, not on the synced copy, which the next sync throws
    // away.
    auto& controller = Text(info->subactionPath).ends_with("left") ? script.left : script.right;
    controller.vibrations.push_back(*reinterpret_cast<const XrHapticVibration*>(feedback));
}

// Spaces

void EnumerateReferenceSpaces(XrSession handle, std::uint32_t capacity, std::uint32_t* count,
                              XrReferenceSpaceType* out) {
    Use(handle);
    std::vector types{XR_REFERENCE_SPACE_TYPE_VIEW, XR_REFERENCE_SPACE_TYPE_LOCAL};
    if (script.hasStage) types.push_back(XR_REFERENCE_SPACE_TYPE_STAGE);
    Give(types, capacity, count, out);
}

XrSpace AddSpace(XrSession handle, const Space& space) {
    // A zero-initialized pose fails here, because its rotation has length 0 and not 1.
    Require(space.offset.IsValid(), XR_ERROR_POSE_INVALID);
    // `emplace` returns an iterator and a flag, so `first->first` is the new handle.
    return Use(handle).spaces.emplace(NewHandle<XrSpace>(), space).first->first;
}

void CreateReferenceSpace(XrSession handle, const XrReferenceSpaceCreateInfo* info, XrSpace* out) {
    Require(script.hasStage || info->referenceSpaceType != XR_REFERENCE_SPACE_TYPE_STAGE,
            XR_ERROR_REFERENCE_SPACE_UNSUPPORTED);
    *out = AddSpace(handle, {info->referenceSpaceType, info->poseInReferenceSpace});
}

void CreateActionSpace(XrSession handle, const XrActionSpaceCreateInfo* info, XrSpace* out) {
    *out = AddSpace(handle, {.offset = info->poseInActionSpace,
                             .source = {.action = info->action, .subactionPath = info->subactionPath}});
}

void DestroySpace(XrSpace space) {
    Require(TheSession().spaces.erase(space) == 1, XR_ERROR_HANDLE_INVALID);
}

/// The controller whose aim a space follows, if that is active.
const ScriptedRuntime::Controller* ControllerOf(const Space& space) {
    const XrActionStateGetInfo& source = space.source;
    // Reference spaces have no action, and a space bound to the grip pose also ends here, since
    // only the aim is scripted.
    if (!source.action || BoundName(source.action, source.subactionPath, XR_ACTION_TYPE_POSE_INPUT) != "aim/pose") {
        return nullptr;
    }
    // `at` cannot fail, because BoundName gives a name only for a hand that was synced.
    return &TheSession().synced.at(Text(source.subactionPath));
}

// Places a space in stage coordinates, the common frame in which any two spaces can be compared.
// Gives nothing for a view space without a tracked head or for an action space whose controller is
// not active.
std::optional<Pose> OnStage(XrSpace handle, XrTime time) {
    // Only the display time of the latest WaitFrame is accepted. Going through Use also lets
    // `script.failure` take effect here.
    Require(time == Use(TheSession().handle).time, XR_ERROR_TIME_INVALID);
    const Space& space = Find(TheSession().spaces, handle);
    if (space.type == XR_REFERENCE_SPACE_TYPE_STAGE) return space.offset;
    if (space.type == XR_REFERENCE_SPACE_TYPE_LOCAL) return TheSession().local * space.offset;
    if (space.type == XR_REFERENCE_SPACE_TYPE_VIEW && script.head) return Pose(*script.head) * space.offset;
    if (const auto* controller = ControllerOf(space)) return Pose(controller->aim) * space.offset;
    return std::nullopt;
}

void LocateSpace(XrSpace handle, XrSpace baseHandle, XrTime time, XrSpaceLocation* out) {
    const auto pose = OnStage(handle, time);
    const auto base = OnStage(baseHandle, time);
    const bool known = pose && base;
    out->locationFlags = known ? XR_SPACE_LOCATION_POSITION_VALID_BIT | XR_SPACE_LOCATION_ORIENTATION_VALID_BIT : 0;
    // Both poses are on the stage, so the inverse of the base brings one into the other. A
    // controller at (0, 1, -1) seen from an unrotated local space at (0, 1.5, 0) is at (0, -0.5,
    // -1).
    out->pose = known ? (base->Inverse() * *pose).Native() : Rubbish;

    auto* velocity = static_cast<XrSpaceVelocity*>(out->next);
    if (!velocity) return;
    *velocity = {.type = XR_TYPE_SPACE_VELOCITY, .linearVelocity = Rubbish.position};
    if (const auto* controller = ControllerOf(TheSession().spaces.at(handle)); controller && known) {
        const auto [x, y, z] = controller->velocity;
        velocity->velocityFlags = XR_SPACE_VELOCITY_LINEAR_VALID_BIT;
        // A velocity is a direction, so only the rotation of the base applies and its position
        // does not. Pose serves here merely to convert the vector.
        velocity->linearVelocity = Pose(base->Inverse().rotation * glm::vec3(x, y, z)).Native().position;
    }
}

void LocateViews(XrSession handle, const XrViewLocateInfo* info, XrViewState* state, std::uint32_t capacity,
                 std::uint32_t* count, XrView* out) {
    UseRunning(handle);
    const auto base = OnStage(info->space, info->displayTime);
    const bool known = base && script.head;
    state->viewStateFlags = known ? XR_VIEW_STATE_POSITION_VALID_BIT | XR_VIEW_STATE_ORIENTATION_VALID_BIT : 0;
    // `side` is -1 for the left eye and 1 for the right, which puts each half the eye distance
    // from the head along its own x axis. The extents are tangents, so `atan` makes angles of
    // them; left and down are negative in OpenXR.
    const auto eye = [&](float side, float left, float right) {
        const Pose offset(glm::vec3(side * script.EyeDistance / 2, 0, 0));
        return XrView{XR_TYPE_VIEW,
                      nullptr,
                      known ? (base->Inverse() * *script.head * offset).Native() : Rubbish,
                      {-std::atan(left), std::atan(right), std::atan(script.Upward), -std::atan(script.Downward)}};
    };
    // The eyes mirror each other: the outward extent lies to the left of the left eye and to the
    // right of the right one.
    Give({eye(-1, script.Outward, script.Inward), eye(1, script.Inward, script.Outward)}, capacity, count, out);
}

// Swapchains

void EnumerateSwapchainFormats(XrSession handle, std::uint32_t capacity, std::uint32_t* count, std::int64_t* out) {
    Use(handle);
    // The first format offered is one that CreateSwapchain refuses, so an application has to
    // search the list for sRGB and cannot simply take the first entry.
    Give<std::int64_t>({GL_RGBA16F, script.hasSrgb ? GL_SRGB8_ALPHA8 : GL_RGBA8}, capacity, count, out);
}

void CreateSwapchain(XrSession handle, const XrSwapchainCreateInfo* info, XrSwapchain* out) {
    Require(script.hasSrgb && info->format == GL_SRGB8_ALPHA8, XR_ERROR_SWAPCHAIN_FORMAT_UNSUPPORTED);
    Require(info->width == script.Width && info->height == script.Height && info->sampleCount == 1 &&
                info->faceCount == 1 && info->arraySize == 1 && info->mipCount == 1,
            XR_ERROR_FEATURE_UNSUPPORTED);
    auto& textures = Use(handle).swapchains[*out = NewHandle<XrSwapchain>()].textures;
    // The textures are made in the application's context, where it will draw to them.
    WithContext([&] {
        for (GLuint& texture : textures) {
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, script.Width, script.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
        }
    });
}

void DestroySwapchain(XrSwapchain handle) {
    const auto& textures = Find(TheSession().swapchains, handle).textures;
    // The names are still in the map entry, so the textures are deleted before it is erased.
    WithContext([&] { glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data()); });
    TheSession().swapchains.erase(handle);
}

void EnumerateSwapchainImages(XrSwapchain handle, std::uint32_t capacity, std::uint32_t* count,
                              XrSwapchainImageBaseHeader* out) {
    std::vector<XrSwapchainImageOpenGLKHR> images;
    for (const GLuint texture : Find(TheSession().swapchains, handle).textures) {
        images.push_back({XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_KHR, nullptr, texture});
    }
    // The array elements are the larger OpenGL struct, so the pointer is cast back from the base
    // header before copying; otherwise the stride would be wrong.
    Give(images, capacity, count, reinterpret_cast<XrSwapchainImageOpenGLKHR*>(out));
}

Swapchain& Advance(XrSwapchain handle, Swapchain::Step from, Swapchain::Step to) {
    Swapchain& swapchain = Find(Use(TheSession().handle).swapchains, handle);
    Require(swapchain.step == from, XR_ERROR_CALL_ORDER_INVALID);
    swapchain.step = to;
    // The empty work is there for its side effect: no context is current after any of the three
    // image calls, so the application must restore its own each time.
    WithContext([] {});
    return swapchain;
}

void AcquireSwapchainImage(XrSwapchain handle, const XrSwapchainImageAcquireInfo*, std::uint32_t* index) {
    Swapchain& swapchain = Advance(handle, Swapchain::Step::Released, Swapchain::Step::Acquired);
    ++swapchain.acquisitions;
    *index = swapchain.Index();
}

void WaitSwapchainImage(XrSwapchain handle, const XrSwapchainImageWaitInfo*) {
    Advance(handle, Swapchain::Step::Acquired, Swapchain::Step::Awaited);
}

void ReleaseSwapchainImage(XrSwapchain handle, const XrSwapchainImageReleaseInfo*) {
    Advance(handle, Swapchain::Step::Awaited, Swapchain::Step::Released);
}

// Frames

Session& Advance(XrSession handle, Session::Step from, Session::Step to) {
    Session& session = UseRunning(handle);
    Require(session.step == from, XR_ERROR_CALL_ORDER_INVALID);
    session.step = to;
    return session;
}

void WaitFrame(XrSession handle, const XrFrameWaitInfo*, XrFrameState* out) {
    Session& session = Advance(handle, Session::Step::Ended, Session::Step::Awaited);
    // Decided once per frame and kept, because EndFrame judges the layers by what the application
    // was told here, even if the state has changed since.
    session.shouldRender = session.state == XR_SESSION_STATE_VISIBLE || session.state == XR_SESSION_STATE_FOCUSED;
    *out = {XR_TYPE_FRAME_STATE, nullptr, session.time += Period, Period, session.shouldRender};
}

void BeginFrame(XrSession handle, const XrFrameBeginInfo*) {
    Advance(handle, Session::Step::Awaited, Session::Step::Begun);
}

std::vector<std::uint8_t> ReadPicture(const XrCompositionLayerProjectionView& view) {
    const Swapchain& swapchain = Find(TheSession().swapchains, view.subImage.swapchain);
    // The image must have been drawn and given back; one that is still held, or never acquired,
    // cannot be shown.
    Require(swapchain.acquisitions > 0 && swapchain.step == Swapchain::Step::Released, XR_ERROR_LAYER_INVALID);
    // The pose has to be a real one, and a field of view left at zero fails because its left angle
    // is not below its right one.
    Require(Pose(view.pose).IsValid() && view.fov.angleLeft < view.fov.angleRight, XR_ERROR_POSE_INVALID);
    const auto [offset, extent] = view.subImage.imageRect;
    Require(offset.x == 0 && offset.y == 0 && extent.width == script.Width && extent.height == script.Height,
            XR_ERROR_SWAPCHAIN_RECT_INVALID);
    std::vector<std::uint8_t> pixels(std::size_t{4} * script.Width * script.Height);
    WithContext([&] {
        glBindTexture(GL_TEXTURE_2D, swapchain.textures[swapchain.Index()]);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    });
    return pixels;
}

/// A session gets nowhere unless it keeps ending frames, empty or not.
void MoveOn(const Session& session) {
    if (session.state == XR_SESSION_STATE_READY) {
        // The first frame ended after BeginSession brings all three states at once, so the
        // application finds three events waiting.
        script.Enter({XR_SESSION_STATE_SYNCHRONIZED, XR_SESSION_STATE_VISIBLE, XR_SESSION_STATE_FOCUSED});
    } else if (session.exitRequested && session.state != XR_SESSION_STATE_STOPPING) {
        // XrSessionState numbers SYNCHRONIZED, VISIBLE and FOCUSED in a row, so subtracting 1 goes
        // one step down. From FOCUSED, three ended frames lead through VISIBLE and SYNCHRONIZED to
        // STOPPING, which is numbered elsewhere and needs its own case.
        const bool shown = session.state != XR_SESSION_STATE_SYNCHRONIZED;
        script.Enter({shown ? static_cast<XrSessionState>(session.state - 1) : XR_SESSION_STATE_STOPPING});
    }
}

void EndFrame(XrSession handle, const XrFrameEndInfo* info) {
    Session& session = Advance(handle, Session::Step::Begun, Session::Step::Ended);
    Require(info->displayTime == session.time, XR_ERROR_TIME_INVALID);
    Require(info->environmentBlendMode == XR_ENVIRONMENT_BLEND_MODE_OPAQUE,
            XR_ERROR_ENVIRONMENT_BLEND_MODE_UNSUPPORTED);
    // A frame that should not be rendered may carry no layer, but it still has to be ended.
    Require(info->layerCount <= (session.shouldRender ? 1U : 0U), XR_ERROR_LAYER_LIMIT_EXCEEDED);
    // Emptied first, so that a frame without a layer leaves no pictures from the one before.
    script.pictures = {};
    if (info->layerCount == 1) {
        const auto& layer = *reinterpret_cast<const XrCompositionLayerProjection*>(*info->layers);
        Require(layer.viewCount == 2, XR_ERROR_VALIDATION_FAILURE);
        // The result is unused; the call is there to reject an unknown space.
        Find(session.spaces, layer.space);
        // Copied out now, as the application may draw over the textures in later frames.
        script.pictures = {ReadPicture(layer.views[0]), ReadPicture(layer.views[1])};
        std::cout << "runtime: showed frame " << script.frames << std::endl;
    }
    // Reached only if every rule above held, so a rejected frame neither counts nor moves the
    // session on.
    ++script.frames;
    MoveOn(session);
}

// The loader's way in

XrResult GetInstanceProcAddr(XrInstance, const char* name, PFN_xrVoidFunction* out) {
// Converting Entry to the function's PFN type makes the compiler deduce the arguments from the
// official signature, so a function whose parameters do not fit fails to compile. A new function
// has to be added to the list below before the loader can find it.
#define ENTRY(function) \
    { "xr" #function, reinterpret_cast<PFN_xrVoidFunction>(PFN_xr##function{Entry<function>}) }
    // clang-format off
    static const std::map<std::string_view, PFN_xrVoidFunction> entries{
        ENTRY(GetInstanceProcAddr), ENTRY(EnumerateInstanceExtensionProperties), ENTRY(CreateInstance),
        ENTRY(DestroyInstance), ENTRY(GetInstanceProperties), ENTRY(GetSystem), ENTRY(GetSystemProperties), ENTRY(GetOpenGLGraphicsRequirementsKHR),
        ENTRY(EnumerateEnvironmentBlendModes), ENTRY(EnumerateViewConfigurationViews), ENTRY(PollEvent),
        ENTRY(StringToPath), ENTRY(CreateSession), ENTRY(DestroySession), ENTRY(BeginSession),
        ENTRY(RequestExitSession), ENTRY(EndSession), ENTRY(CreateActionSet), ENTRY(DestroyActionSet),
        ENTRY(CreateAction), ENTRY(SuggestInteractionProfileBindings), ENTRY(AttachSessionActionSets),
        ENTRY(SyncActions), ENTRY(GetActionStateBoolean), ENTRY(GetActionStateFloat), ENTRY(GetActionStateVector2f),
        ENTRY(GetActionStatePose), ENTRY(ApplyHapticFeedback), ENTRY(EnumerateReferenceSpaces),
        ENTRY(CreateReferenceSpace), ENTRY(CreateActionSpace), ENTRY(DestroySpace), ENTRY(LocateSpace),
        ENTRY(LocateViews), ENTRY(EnumerateSwapchainFormats), ENTRY(CreateSwapchain), ENTRY(DestroySwapchain),
        ENTRY(EnumerateSwapchainImages), ENTRY(AcquireSwapchainImage), ENTRY(WaitSwapchainImage),
        ENTRY(ReleaseSwapchainImage), ENTRY(WaitFrame), ENTRY(BeginFrame), ENTRY(EndFrame)};
    // clang-format on
#undef ENTRY
    const auto found = entries.find(name);
    *out = found == entries.end() ? nullptr : found->second;
    // An unknown name gives a null pointer and an error code, but no fault, since asking is
    // allowed.
    return *out ? XR_SUCCESS : XR_ERROR_FUNCTION_UNSUPPORTED;
}

}  // namespace

/// What the loader asks a runtime to fill in. Its header for this is not packaged.
struct RuntimeRequest {
    std::uint32_t structType;
    std::uint32_t structVersion;
    std::size_t structSize;
    std::uint32_t interfaceVersion;
    XrVersion apiVersion;
    PFN_xrGetInstanceProcAddr getInstanceProcAddr;
};

// The loader finds this function by its exact name, so it needs C linkage and must not be renamed.
extern "C" XrResult xrNegotiateLoaderRuntimeInterface(const void* /*loaderInfo*/, RuntimeRequest* request) {
    request->interfaceVersion = 1;
    request->apiVersion = XR_MAKE_VERSION(1, 0, 0);
    request->getInstanceProcAddr = GetInstanceProcAddr;
    return XR_SUCCESS;
}

// Gives tests the very object that the runtime functions read, so changes take effect from the
// next call.
ScriptedRuntime& ScriptedRuntime::Current() {
    return script;
}

void ScriptedRuntime::Enter(std::initializer_list<XrSessionState> states) {
    Session& session = TheSession();
    // Every state gets its own event, so the application sees the intermediate ones too, although
    // `session.state` already holds the last.
    for (const XrSessionState state : states) {
        session.state = state;
        Post(XrEventDataSessionStateChanged{XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED, nullptr, session.handle, state,
                                            session.time});
    }
}

void ScriptedRuntime::AnnounceInstanceLoss() {
    // Needs a session, because the time of the loss is set one period after its current frame.
    Post(XrEventDataInstanceLossPending{XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING, nullptr, TheSession().time + Period});
}

void ScriptedRuntime::Recenter() {
    Session& session = TheSession();
    // Local space now starts at the head, so the head itself is located there at the origin
    // without rotation. The head must be set, or `value` throws.
    session.local = head.value();
    Post(XrEventDataReferenceSpaceChangePending{.type = XR_TYPE_EVENT_DATA_REFERENCE_SPACE_CHANGE_PENDING,
                                                .session = session.handle,
                                                .referenceSpaceType = XR_REFERENCE_SPACE_TYPE_LOCAL,
                                                .changeTime = session.time + Period,
                                                .poseInPreviousSpace = Pose().Native()});
}

}  // namespace Vorn::Testing
