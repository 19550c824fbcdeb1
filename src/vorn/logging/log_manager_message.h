#pragma once

#include "vorn/networking/messages/scene_graph_message.h"

namespace Vorn::Logging {

/// A view of a message between log managers and collectors, which must outlive it.
///
///     | kind: u8 | a record's event type, else 0: u8 | the record's JSON or the command's text |
class LogManagerMessage {
public:
    enum class Kind : std::uint8_t { Record = 1, Command = 2 };

    static constexpr std::string_view StartTransmitting = "StartTransmitting";
    static constexpr std::string_view StopTransmitting = "StopTransmitting";

    static Messaging::ReferenceCountedSceneGraphMessage Rent(ByteView record, std::uint8_t tag);
    static Messaging::ReferenceCountedSceneGraphMessage Rent(std::string_view command);

    /// Throws if the payload is shorter than the header.
    explicit LogManagerMessage(const Messaging::ReferenceCountedSceneGraphMessage& message);

    ByteView Header() const { return payload.first(HeaderSize); }
    Kind GetKind() const { return Kind{Header()[0]}; }
    std::uint8_t Tag() const { return Header()[1]; }
    ByteView Bytes() const { return payload.subspan(HeaderSize); }
    std::string ToString() const { return ValidUtf8(AsText(Bytes())); }

    /// For a receiver that has no use for this kind: throws, so that whoever delivered it reports it.
    [[noreturn]] void RefuseUnknownKind() const;

private:
    static constexpr std::size_t HeaderSize = 2;

    static Messaging::ReferenceCountedSceneGraphMessage Rent(Kind kind, std::uint8_t tag, ByteView body);

    ByteView payload;
};

}  // namespace Vorn::Logging
