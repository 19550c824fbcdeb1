#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <openxr/openxr.h>

namespace Vorn::Testing {

/// The script of an OpenXR runtime, which the real loader opens when XR_RUNTIME_JSON is VORN_RUNTIME_MANIFEST.
///
/// It refuses calls in the wrong order, stale handles, unknown paths and bad poses, and is as awkward as a runtime may
/// be: it leaves no OpenGL context current, and fills invalid readings with rubbish. It prints its faults and its
/// milestones, each after "runtime: ". Poses are in OpenXR's axes, about the stage.
struct ScriptedRuntime {
    static constexpr int Width = 200;
    static constexpr int Height = 160;
    static constexpr float EyeDistance = 0.064F;
    /// The tangents of each lens's half-angles.
    static constexpr float Outward = 1.2F, Inward = 0.8F, Upward = 0.7F, Downward = 0.9F;

    struct Controller {
        bool on = true;
        XrPosef aim{{0, 0, 0, 1}, {0, 1, -0.3F}};
        XrVector3f velocity{};
        std::map<std::string, XrVector2f> inputs;  ///< By names such as "trigger/value". All but sticks use only x.
        std::vector<XrHapticVibration> vibrations;
    };

    bool hasHeadset = true;
    bool hasStage = true;
    bool hasSrgb = true;
    bool describes = true;  ///< Whether it gives the properties of the runtime and of the headset.
    std::string profile = "oculus/touch_controller";
    std::optional<XrPosef> head = XrPosef{{0, 0, 0, 1}, {0, 1.7F, 0}};
    Controller left;
    Controller right;
    XrResult failure = XR_SUCCESS;  ///< What every call on the session gives from now on.

    std::vector<std::string> faults;
    std::vector<std::string> milestones;
    int frames = 0;
    std::array<std::vector<std::uint8_t>, 2> pictures;  ///< Of the last frame: RGBA from the bottom left, or empty.

    /// The process's one script.
    static ScriptedRuntime& Current();

    /// Announces the states in turn. Left alone, a session makes its own way to being focused, and out when asked.
    void Enter(std::initializer_list<XrSessionState> states);
    void AnnounceInstanceLoss();
    /// Moves the local space to the head, as the user does with the system button.
    void Recenter();
};

}  // namespace Vorn::Testing
