#include "vorn/engine/xr/openxr/session/instance.h"

#include <cstdlib>

#include <fmt/core.h>

namespace Vorn::Engine::OpenXR {
namespace {

/// Unless the user asks for them, the loader's many lines about a missing runtime give way to our one. This is done
/// before `main`, since the environment cannot be changed safely once there are threads.
[[maybe_unused]] const int loaderSilenced = setenv("XR_LOADER_DEBUG", "none", 0);

XrInstance Connect(std::string_view applicationName) {
    const char* const extension = "XR_KHR_opengl_enable";
    XrInstanceCreateInfo info{.type = XR_TYPE_INSTANCE_CREATE_INFO,
                              // Not the headers' own version, which an older runtime would refuse.
                              .applicationInfo = {.apiVersion = XR_MAKE_VERSION(1, 0, 0)},
                              .enabledExtensionCount = 1,
                              .enabledExtensionNames = &extension};
    SetText(info.applicationInfo.applicationName, applicationName.empty() ? "Vorn" : applicationName);
    SetText(info.applicationInfo.engineName, "Vorn");
    return Get("start", XrInstance{}, xrCreateInstance, &info);
}

}  // namespace

Instance::Instance(std::string_view applicationName) : instance(Connect(applicationName)) {
    const XrSystemGetInfo info{.type = XR_TYPE_SYSTEM_GET_INFO, .formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY};
    headset = Get("find a headset", XrSystemId{}, xrGetSystem, Native(), &info);
}

XrPath Instance::Path(const std::string& text) const {
    return Get("read a path", XrPath{}, xrStringToPath, Native(), text.c_str());
}

std::string Instance::Describe() const {
    // Each is asked apart, so that a runtime that cannot give one name still has the other said.
    std::string runtimeName = "an unnamed OpenXR runtime";
    std::string headsetName = "an unnamed headset";
    try {
        const auto runtime = Get("describe itself", XrInstanceProperties{XR_TYPE_INSTANCE_PROPERTIES},
                                 xrGetInstanceProperties, Native());
        const XrVersion version = runtime.runtimeVersion;
        runtimeName = fmt::format("the OpenXR runtime {} {}.{}.{}", runtime.runtimeName, XR_VERSION_MAJOR(version),
                                  XR_VERSION_MINOR(version), XR_VERSION_PATCH(version));
    } catch (const std::exception&) {
        // It keeps the name it has.
    }
    try {
        const auto system = Get("describe the headset", XrSystemProperties{XR_TYPE_SYSTEM_PROPERTIES},
                                xrGetSystemProperties, Native(), headset);
        headsetName = fmt::format("the headset {}", system.systemName);
    } catch (const std::exception&) {
        // It keeps the name it has.
    }
    return headsetName + " of " + runtimeName;
}

XrEnvironmentBlendMode Instance::BlendMode() const {
    return List("list its blend modes", XR_ENVIRONMENT_BLEND_MODE_OPAQUE, xrEnumerateEnvironmentBlendModes, Native(),
                headset, Stereo)
        .at(0);
}

std::optional<XrEventDataBuffer> Instance::TakeEvent() const {
    XrEventDataBuffer event{XR_TYPE_EVENT_DATA_BUFFER};
    const XrResult result = xrPollEvent(Native(), &event);
    Check(result, "give its events");
    return result == XR_EVENT_UNAVAILABLE ? std::nullopt : std::optional(event);
}

}  // namespace Vorn::Engine::OpenXR
