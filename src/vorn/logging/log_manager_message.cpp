/*
 * Writes and checks the two-byte header in front of each record or command, so that both ends
 * agree on the layout.
 */
#include "vorn/logging/log_manager_message.h"

#include <fmt/core.h>

#include "vorn/engine/core/system/log.h"

namespace Vorn::Logging {

using Messaging::ReferenceCountedSceneGraphMessage;

ReferenceCountedSceneGraphMessage LogManagerMessage::Rent(ByteView record, std::uint8_t tag) {
    return Rent(Kind::Record, tag, record);
}

ReferenceCountedSceneGraphMessage LogManagerMessage::Rent(std::string_view command) {
    return Rent(Kind::Command, 0, AsBytes(command));
}

// The buffer is sized for header and body together: the command StopTransmitting has 16 characters
// and becomes 18 bytes, the first two being 2 and 0.
ReferenceCountedSceneGraphMessage LogManagerMessage::Rent(Kind kind, std::uint8_t tag, ByteView body) {
    auto message = ReferenceCountedSceneGraphMessage::Rent(HeaderSize + body.size());
    message.Data()[0] = static_cast<std::uint8_t>(kind);
    message.Data()[1] = tag;
    std::ranges::copy(body, message.Data().begin() + HeaderSize);
    return message;
}

LogManagerMessage::LogManagerMessage(const ReferenceCountedSceneGraphMessage& message) : payload(message.Data()) {
    // The accessors index the header without checking again. A message of exactly two bytes passes
    // and has an empty body.
    if (payload.size() < HeaderSize) throw std::length_error("A log message is shorter than its header.");
}

void LogManagerMessage::RefuseUnknownKind() const {
    throw std::invalid_argument(fmt::format("Uknown LogManager message type {0}", Header()[0]));
}

}  // namespace Vorn::Logging
