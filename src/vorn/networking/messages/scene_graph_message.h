#pragma once

#include "vorn/engine/core/data/json.h"
#include "vorn/networking/ids/component_id.h"
#include "vorn/networking/ids/network_id.h"
#include "vorn/networking/messages/reference_counted_message.h"

namespace Vorn::Messaging {

/// A message seen as an address and a payload. It holds one reference to the buffer, and copies share the bytes.
///
///     | object id a: u32 | object id b: u32 | component id: u16 | payload |     (little-endian)
class ReferenceCountedSceneGraphMessage {
public:
    static constexpr std::size_t HeaderSize = NetworkId::Size + sizeof(Messaging::ComponentId);

    /// Throws if the buffer is shorter than the header.
    explicit ReferenceCountedSceneGraphMessage(Networking::MessageHandle buffer);

    /// From the shared pool, with object id 0/0. The component id and the payload hold stale bytes until written.
    static ReferenceCountedSceneGraphMessage Rent(std::size_t length);
    static ReferenceCountedSceneGraphMessage Rent(std::string_view text);

    NetworkId ObjectId() const { return {buffer->Data(), 0}; }
    void SetObjectId(NetworkId id) { id.ToBytes(buffer->Data(), 0); }

    Messaging::ComponentId ComponentId() const {
        return ReadNumber<Messaging::ComponentId>(buffer->Data(), NetworkId::Size);
    }
    void SetComponentId(Messaging::ComponentId id) {
        WriteNumber<Messaging::ComponentId>(buffer->Data(), NetworkId::Size, id);
    }

    /// The payload.
    ByteSpan Data() { return buffer->Data().subspan(HeaderSize); }
    ByteView Data() const { return buffer->Data().subspan(HeaderSize); }

    /// The payload as text, with U+FFFD for what is not UTF-8.
    std::string ToString() const { return ValidUtf8(AsText(Data())); }

    /// Throws `JsonError` if the payload is not that record.
    template <class Record>
    Record FromJson() const {
        return Engine::FromJson<Record>(AsText(Data()));
    }

    /// The whole message, header included.
    const Networking::MessageHandle& Buffer() const { return buffer; }

private:
    Networking::MessageHandle buffer;
};

}  // namespace Vorn::Messaging
