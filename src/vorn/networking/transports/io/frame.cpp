/*
 * Reads a frame in two stages, the header and then the body, and keeps its progress between calls,
 * so a piece may end anywhere, even inside the header.
 */
#include "vorn/networking/transports/io/frame.h"

#include <fmt/core.h>

namespace Vorn::Networking {

MessageHandle FrameReader::Read(ByteView& input) {
    if (!message) {
        if (!Fill(header, input)) return {};
        const std::int32_t length = Packing::GetInt(header, 0);
        if (!IsFrameLength(length)) {
            throw std::length_error(
                fmt::format("A frame announces {} bytes, which no message may hold; the stream is lost.", length));
        }
        message = pool.Rent(static_cast<std::size_t>(length));
    }
    return Fill(message->Data(), input) ? std::move(message) : MessageHandle();
}

bool FrameReader::Fill(ByteSpan target, ByteView& input) {
    // With 3 header bytes held and 10 offered, this takes 1 and leaves 9 in the input for the
    // body.
    const std::size_t count = std::min(target.size() - filled, input.size());
    std::copy_n(input.data(), count, target.data() + filled);
    input = input.subspan(count);
    filled += count;
    if (filled < target.size()) return false;
    // Header and body share this count, so it must be zero again before the next stage.
    filled = 0;
    return true;
}

}  // namespace Vorn::Networking
