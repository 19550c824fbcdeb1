#pragma once

// On every transport a message travels as a frame: its length as a signed 32-bit little-endian number, then its bytes.

#include <array>

#include "vorn/networking/messages/message_pool.h"

namespace Vorn::Networking {

namespace Packing {

/// Little-endian. Both throw if the four bytes lie outside `array`.
inline void GetBytes(std::int32_t value, ByteSpan array, std::size_t offset) {
    WriteNumber<std::int32_t>(array, offset, value);
}

inline std::int32_t GetInt(ByteView array, std::size_t offset) {
    return ReadNumber<std::int32_t>(array, offset);
}

}  // namespace Packing

using FrameHeader = std::array<std::uint8_t, 4>;

/// The most bytes that a frame may carry after its length, on any transport. Four bytes from a stranger can make a
/// reader set aside no more than this.
inline constexpr std::int32_t LongestFrame = 64 << 20;

/// Whether a reader that takes frames of at most `longest` bytes takes one that announces `length`. After any other
/// length the stream is lost, since nothing says where the next frame begins.
constexpr bool IsFrameLength(std::int32_t length, std::int32_t longest = LongestFrame) {
    return length >= 0 && length <= longest;
}

inline FrameHeader HeaderFor(const ReferenceCountedMessage& message) {
    FrameHeader header;
    Packing::GetBytes(static_cast<std::int32_t>(message.length), header, 0);
    return header;
}

/// Puts messages together from a stream of frames, however it is cut into pieces.
class FrameReader {
public:
    explicit FrameReader(MessagePool& pool) : pool(pool) {}

    /// Consumes `input` up to the end of the next frame and returns its message, or consumes all of it and returns
    /// nothing. Throws for a length that is negative or too large, after which the stream is lost.
    MessageHandle Read(ByteView& input);

private:
    bool Fill(ByteSpan target, ByteView& input);

    MessagePool& pool;
    FrameHeader header{};
    MessageHandle message;  ///< Empty while the header is being read.
    std::size_t filled = 0;
};

}  // namespace Vorn::Networking
