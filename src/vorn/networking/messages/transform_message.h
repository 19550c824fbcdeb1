#pragma once

#include <boost/describe/class.hpp>

#include "vorn/engine/core/data/bytes.h"
#include "vorn/engine/core/math/math.h"

namespace Vorn::Messaging {

/// A local pose as it travels: as JSON, or as seven little-endian floats (position x, y, z; rotation x, y, z, w).
/// All zero by default, the rotation included.
struct TransformMessage {
    static constexpr std::size_t Size = 28;

    Vector3 position;
    Quaternion rotation = ZeroQuaternion;

    TransformMessage() = default;
    TransformMessage(const Vector3& position, const Quaternion& rotation) : position(position), rotation(rotation) {}
    explicit TransformMessage(const Transform& transform);

    /// Makes this the local pose of `transform`.
    void ApplyTo(Transform& transform) const;
};
BOOST_DESCRIBE_STRUCT(TransformMessage, (), (position, rotation))

/// Writes the binary form of each pose, one after another. Throws if they do not fit.
void WritePoses(std::span<const TransformMessage> poses, ByteSpan payload);

/// Reads the whole records of `payload` over the first of `poses`; the others keep their values. Throws, and changes
/// nothing, if there are more records than poses or a number is not finite.
void ReadPoses(ByteView payload, std::span<TransformMessage> poses);

}  // namespace Vorn::Messaging
