/*
 * Copies local poses between transforms, messages and the packed float form. `FieldsOf` fixes the
 * order of the floats for both writing and reading, so the two cannot drift apart.
 */
#include "vorn/networking/messages/transform_message.h"

#include <cmath>

#include <fmt/core.h>

#include "vorn/engine/core/scene/transform.h"

namespace Vorn::Messaging {
namespace {

/// Far beyond any scene, yet sums and squares of such numbers are still finite.
constexpr float LargestNumber = 1e9F;

template <class Pose>
auto FieldsOf(Pose& pose) {
    return std::array{&pose.position.x, &pose.position.y, &pose.position.z, &pose.rotation.x,
                      &pose.rotation.y, &pose.rotation.z, &pose.rotation.w};
}

}  // namespace

TransformMessage::TransformMessage(const Transform& transform)
    : position(transform.LocalPosition()), rotation(transform.LocalRotation()) {}

void TransformMessage::ApplyTo(Transform& transform) const {
    transform.SetLocalPose(position, rotation);
}

void WritePoses(std::span<const TransformMessage> poses, ByteSpan payload) {
    std::size_t index = 0;
    for (const auto& pose : poses) {
        // `index` runs on across poses: the second pose starts at float 7, byte 28.
        for (const float* field : FieldsOf(pose)) WriteNumber<float>(payload, sizeof(float) * index++, *field);
    }
}

void ReadPoses(ByteView payload, std::span<TransformMessage> poses) {
    // Rounds down, so 60 bytes hold two poses and the last 4 are ignored.
    const std::size_t count = payload.size() / TransformMessage::Size;
    if (count > poses.size()) {
        throw std::length_error(fmt::format("A message holds {} poses where at most {} fit.", count, poses.size()));
    }
    // Checks the numbers of all records before the first is stored, so that a bad one leaves
    // `poses` untouched.
    for (std::size_t offset = 0; offset < count * TransformMessage::Size; offset += sizeof(float)) {
        // Negated because a comparison with NaN is false: a plain `> LargestNumber` would let NaN
        // through.
        if (!(std::abs(ReadNumber<float>(payload, offset)) <= LargestNumber)) {
            throw std::domain_error("A message holds a pose that is not finite, or absurdly large.");
        }
    }

    std::size_t index = 0;
    for (auto& pose : poses.first(count)) {
        for (float* field : FieldsOf(pose)) *field = ReadNumber<float>(payload, sizeof(float) * index++);
    }
}

}  // namespace Vorn::Messaging
