#include "support/rooms/raw_peer.h"

#include "vorn/engine/core/data/guid.h"

namespace Vorn::Testing {

using namespace Networking;
using namespace Rooms::Messages;

std::string Frame(Messaging::NetworkId objectId, Messaging::ComponentId componentId, std::string_view payload) {
    std::array<std::uint8_t, 14> header{};
    WriteNumber<std::int32_t>(header, 0, static_cast<std::int32_t>(10 + payload.size()));
    objectId.ToBytes(header, 4);
    WriteNumber<Messaging::ComponentId>(header, 12, componentId);
    return std::string(AsText(header)).append(payload);
}

std::string Frame(const Message& request) {
    return Frame(RoomServerObjectId, RoomServerComponentId, ToJson(request));
}

RawPeer::RawPeer(const ConnectionDefinition& server)
    : record{Guid::New().ToString(), Messaging::NetworkId::Unique()},
      socket(Socket::Connect(IpEndpoint::Resolve(server.send_to_ip, server.send_to_port), never)) {}

void RawPeer::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const iovec piece{const_cast<char*>(bytes.data()), bytes.size()};
        bytes.remove_prefix(socket.Send({&piece, 1}, never));
    }
}

void RawPeer::Join(const Rooms::IRoom& room) {
    Request({"Join", JoinRequest{.uuid = room.UUID(), .peer = record}});
}

}  // namespace Vorn::Testing
