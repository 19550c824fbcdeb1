/*
 * Builds the frames of the messaging protocol by hand and exchanges them with a room server over a
 * bare socket. Writing happens on the caller's thread, while a reader thread, started by the first
 * attempt to take an answer, cuts the incoming bytes into frames and queues the room server's
 * messages. The queue is shared under the mutex, and one interrupter ends every wait on the
 * socket.
 */
#include "support/rooms/raw_peer.h"

#include "vorn/engine/core/data/guid.h"

namespace Vorn::Testing {

using namespace Networking;
using namespace Rooms::Messages;

// The header is a 4-byte length, an 8-byte object id and a 2-byte component id. The length does
// not count itself: a payload of 5 bytes gives 10 + 5 = 15, in a frame of 19 bytes.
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
      socket(Socket::Connect(IpEndpoint::Resolve(server.send_to_ip, server.send_to_port), giveUp)) {}

// A send may accept only part of the bytes, so the rest is offered again until none is left.
void RawPeer::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const iovec piece{const_cast<char*>(bytes.data()), bytes.size()};
        bytes.remove_prefix(socket.Send({&piece, 1}, giveUp));
    }
}

void RawPeer::Join(const Rooms::IRoom& room) {
    Request({Types::Join, JoinRequest{.uuid = room.UUID(), .peer = record}});
}

// The interrupt must come before the join, or a reader waiting for bytes from a quiet server would
// hold up the destructor.
RawPeer::~RawPeer() {
    giveUp.Interrupt();
    if (reader.joinable()) reader.join();
}

std::optional<RawPeer::Heard> RawPeer::TakeNamed(std::string_view type) {
    if (!reader.joinable()) reader = std::thread(&RawPeer::ReadAnswers, this);
    const std::scoped_lock lock(mutex);
    const auto found = std::ranges::find(answers, type, [](const Heard& heard) { return heard.message.type; });
    if (found == answers.end()) return std::nullopt;
    Heard heard = std::move(*found);
    // Answers of other types stay queued in their order of arrival.
    answers.erase(found);
    return heard;
}

void RawPeer::ReadAnswers() {
    std::array<std::uint8_t, 64 << 10> buffer{};
    std::string unread;
    try {
        for (ByteView received; !(received = socket.Receive(buffer, giveUp)).empty();) {
            unread += AsText(received);
            // One read may end inside a frame or bring several. With a length of 15, nothing is
            // cut off until 19 bytes are there; a remainder waits for the next read.
            while (unread.size() >= 4 && unread.size() >= 4 + ReadNumber<std::uint32_t>(AsBytes(unread), 0)) {
                const std::string frame = unread.substr(0, 4 + ReadNumber<std::uint32_t>(AsBytes(unread), 0));
                unread.erase(0, frame.size());
                // The frame has already left the buffer, so skipping it still makes progress. The
                // size check comes first because the component id ends at byte 14.
                if (frame.size() < 14 ||
                    ReadNumber<Messaging::ComponentId>(AsBytes(frame), 12) != RoomServerComponentId) {
                    continue;
                }
                Heard heard{{AsBytes(frame), 4}, FromJson<Message>(frame.substr(14))};
                const std::scoped_lock lock(mutex);
                answers.push_back(std::move(heard));
            }
        }
    } catch (const Interrupted&) {
    }
}

}  // namespace Vorn::Testing
