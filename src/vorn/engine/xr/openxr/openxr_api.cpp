/*
 * Turns OpenXR result codes into exceptions with readable clauses, and asks the runtime where a
 * tracked node is. `Locate` goes through `Get`, and so through `Check`: a failed call throws,
 * while a pose that is merely unknown comes back as nothing.
 */
#include "vorn/engine/xr/openxr/openxr_api.h"

#include <stdexcept>

#include <fmt/core.h>
#include <openxr/openxr_reflection.h>

namespace Vorn::Engine::OpenXR {
namespace {

/// The runtime can name results too, but only while there is an instance.
std::string NameOf(XrResult result) {
#define VORN_NAME_IF_EQUAL(name, value) \
    if (result == (name)) return #name;
    // Expands to one comparison for each code that the header lists. A code that it does not know
    // falls through to its number.
    XR_LIST_ENUM_XrResult(VORN_NAME_IF_EQUAL);
#undef VORN_NAME_IF_EQUAL
    return fmt::format("error {}", static_cast<int>(result));
}

}  // namespace

void Check(XrResult result, std::string_view task) {
    // Codes from 0 up count as success, so qualified ones such as XR_TIMEOUT_EXPIRED pass here
    // unnoticed.
    if (XR_SUCCEEDED(result)) return;
    switch (result) {
        case XR_ERROR_RUNTIME_UNAVAILABLE: throw std::runtime_error("there is no OpenXR runtime");
        case XR_ERROR_EXTENSION_NOT_PRESENT: throw std::runtime_error("the OpenXR runtime does not support OpenGL");
        case XR_ERROR_FORM_FACTOR_UNSUPPORTED:
        case XR_ERROR_FORM_FACTOR_UNAVAILABLE: throw std::runtime_error("no headset is connected");
        case XR_ERROR_SESSION_LOST: throw std::runtime_error("the headset was lost");
        case XR_ERROR_INSTANCE_LOST: throw std::runtime_error("the OpenXR runtime was lost");
        default: throw std::runtime_error(fmt::format("the OpenXR runtime could not {} ({})", task, NameOf(result)));
    }
}

std::optional<XRNodeState> Locate(XRNode node, XrSpace space, const Frame& frame) {
    XrSpaceVelocity velocity{XR_TYPE_SPACE_VELOCITY};
    // `velocity` is chained to the location record, so this one call fills both.
    const auto location = Get("locate a device", XrSpaceLocation{XR_TYPE_SPACE_LOCATION, &velocity}, xrLocateSpace,
                              space, frame.space, frame.time);
    const XrSpaceLocationFlags valid = XR_SPACE_LOCATION_POSITION_VALID_BIT | XR_SPACE_LOCATION_ORIENTATION_VALID_BIT;
    // Without both bits the pose is undefined and must not be read.
    if ((location.locationFlags & valid) != valid) return std::nullopt;

    XRNodeState state{node, FromOpenXR(location.pose.position), FromOpenXR(location.pose.orientation)};
    // Velocity is optional: without it the node is still reported, with `velocity` left as it was
    // initialised.
    if (velocity.velocityFlags & XR_SPACE_VELOCITY_LINEAR_VALID_BIT) {
        state.velocity = FromOpenXR(velocity.linearVelocity);
    }
    return state;
}

}  // namespace Vorn::Engine::OpenXR
