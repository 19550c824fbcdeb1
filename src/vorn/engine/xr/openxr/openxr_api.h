#pragma once

#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include <openxr/openxr.h>

#include "vorn/engine/core/data/c_handle.h"
#include "vorn/engine/xr/xr_system.h"

/// The parts behind `OpenXRSystem`. They fail by throwing, with a clause such as "no headset is connected".
namespace Vorn::Engine::OpenXR {

inline constexpr XrViewConfigurationType Stereo = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
inline constexpr XrPosef IdentityPose{.orientation = {0, 0, 0, 1}};

template <class T, auto destroy>
using Handle = CHandle<std::remove_pointer_t<T>, destroy>;
using Space = Handle<XrSpace, xrDestroySpace>;

/// Throws if `result` is a failure. `task` completes "the OpenXR runtime could not".
void Check(XrResult result, std::string_view task);

/// What one of the functions that end in an output argument gives. `blank` carries a record's type.
template <class T>
T Get(std::string_view task, T blank, auto function, auto... arguments) {
    Check(function(arguments..., &blank), task);
    return blank;
}

/// What one of the functions that are asked first for a count and then for the items gives.
template <class T>
std::vector<T> List(std::string_view task, const T& blank, auto function, auto... arguments) {
    std::uint32_t count = 0;
    Check(function(arguments..., 0, &count, nullptr), task);
    std::vector<T> items(count, blank);
    Check(function(arguments..., count, &count, items.data()), task);
    items.resize(count);
    return items;
}

/// Fills a fixed text field with as much of `text` as fits.
template <std::size_t size>
void SetText(char (&field)[size], std::string_view text) {
    field[text.copy(field, size - 1)] = '\0';
}

/// The event that `buffer` holds, whose type must be `T`'s.
template <class T>
T ReadEvent(const XrEventDataBuffer& buffer) {
    T event;
    std::memcpy(&event, &buffer, sizeof event);
    return event;
}

// OpenXR's z points backward, so everything is mirrored in the xy plane.

inline Vector3 FromOpenXR(const XrVector3f& vector) {
    return {vector.x, vector.y, -vector.z};
}

inline Quaternion FromOpenXR(const XrQuaternionf& rotation) {
    return {rotation.w, -rotation.x, -rotation.y, rotation.z};
}

inline XrPosef ToOpenXR(const Vector3& position, const Quaternion& rotation) {
    return {{-rotation.x, -rotation.y, rotation.z, rotation.w}, {position.x, position.y, -position.z}};
}

/// A space to measure in, and the moment to measure for.
struct Frame {
    XrSpace space = XR_NULL_HANDLE;
    XrTime time = 0;
};

/// Where `space`, which stands for `node`, is. Nothing if the runtime does not know.
std::optional<XRNodeState> Locate(XRNode node, XrSpace space, const Frame& frame);

}  // namespace Vorn::Engine::OpenXR
