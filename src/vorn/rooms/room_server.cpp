/*
 * Hosts a single room for the TCP connections it accepts. Each frame `Drain` empties a
 * connection's queue, and `RouteOf` decides for each message whether `HandleRequest` takes it,
 * `Relay` passes it to the other members, or it is refused or dropped. `members` points at entries
 * of `clients`, so a client has to leave `members` before its entry goes. Answers go to the
 * network id kept in the client's state, except for rejections and ping answers, which go to the
 * id that the request names.
 */
#include "vorn/rooms/room_server.h"

#include "vorn/engine/core/data/guid.h"

namespace Vorn::Rooms {
namespace {

using namespace Messages;
using Messaging::ReferenceCountedSceneGraphMessage;

}  // namespace

// The count goes up even when nothing is logged: refusals 1 to 8 get a line each, 9 to 15 none,
// and the 16th a line that also gives the count.
void RoomServer::LogRefusal(Client& client, std::string_view what) {
    if (!CountRefusal(client.state)) return;
    std::string line = "The room server refused " + std::string(what);
    // Reasons from `ReasonOf` end in a full stop, the refusal constants do not.
    if (!line.ends_with('.')) line += '.';
    if (client.state.refusals > RefusalsLoggedEach) {
        line += " It has refused that client " + std::to_string(client.state.refusals) + " times.";
    }
    Log::Warning(line);
}

void RoomServer::Send(const Client& client, const Message& answer) {
    SendTo(client, client.state.peer.networkId, answer);
}

void RoomServer::SendTo(const Client& client, Messaging::NetworkId addressee, const Message& answer) {
    auto message = ReferenceCountedSceneGraphMessage::Rent(ToJson(answer));
    message.SetObjectId(addressee);
    message.SetComponentId(RoomServerComponentId);
    client.connection->Send(message.Buffer());
}

Networking::ConnectionDefinition RoomServer::ClientDefinition() const {
    if (!server) throw std::logic_error("The room server is not listening.");
    return {.send_to_ip = server->Endpoint().Address(), .send_to_port = std::to_string(server->Endpoint().Port())};
}

DiscoverRoomsResponse RoomServer::AvailableRooms() const {
    return {.version = std::string(ProtocolVersion), .rooms = {room}};
}

void RoomServer::OnCreate() {
    room.uuid = Guid::New().ToString();
    room.name = "Sample Room";
    server = std::make_unique<Networking::TCPServer>(connection.listen_on_ip, connection.listen_on_port);
    arrivals.ListenTo(*server);
}

void RoomServer::OnFrame() {
    for (auto client = clients.begin(); client != clients.end();) {
        const bool ended = client->connection->HasEnded();  // Asked first, so that its last words are still heard.
        Drain(*client);
        if (ended) Remove(*client);
        // `Remove` has run by now, so `members` no longer points at the entry being erased.
        client = ended ? clients.erase(client) : std::next(client);
    }
    arrivals.PassOnAll();
}

void RoomServer::OnDestroy() {
    server.reset();
    members.clear();
    clients.clear();
}

void RoomServer::Drain(Client& client) {
    while (auto buffer = client.connection->Receive()) {
        // Membership is looked up again for each message, since a join read earlier in this loop
        // makes the next message one for the room.
        switch (RouteOf(buffer->Data(), MembersOf(client), &Client::state)) {
            case Route::ToServer:
                Log::Guard(
                    [&] { HandleRequest(client, ReferenceCountedSceneGraphMessage(buffer).FromJson<Message>()); });
                break;
            case Route::ToRoom: Relay(client, buffer); break;
            case Route::PassingForServer: LogRefusal(client, PassingForServerRefusal); break;
            case Route::Unaddressed: break;
        }
    }
}

void RoomServer::Relay(const Client& sender, const Networking::MessageHandle& message) const {
    for (const Client* member : MembersOf(sender)) {
        if (member != &sender) member->connection->Send(message);
    }
}

void RoomServer::HandleRequest(Client& client, const Message& request) {
    if (const auto join = request.As(Types::Join)) {
        Join(client, *join);
    } else if (auto peerRecord = request.As(Types::UpdatePeer)) {
        UpdatePeer(client, std::move(*peerRecord));
    } else if (auto roomRecord = request.As(Types::UpdateRoom)) {
        UpdateRoom(client, std::move(*roomRecord));
    } else if (request.Is(Types::RequestRooms) || request.Is(Types::DiscoverRooms)) {
        DiscoverRoomsResponse response = AvailableRooms();
        if (auto discovery = request.As(Types::DiscoverRooms)) response.request = std::move(*discovery);
        Send(client, {Types::Rooms, response});
    } else if (const auto ping = request.As(Types::Ping)) {
        SendTo(client, ping->id, {Types::PingAnswer, AnswerPing(client.state, *ping, "sampleroom")});
    }
}

void RoomServer::UpdatePeer(Client& client, PeerInfo record) {
    if (HasJoined(client) && !MayClaim(client.state, record)) return LogRefusal(client, NotItsOwnRefusal);
    Keep(client.state, std::move(record));
    // The sender gets it too, and `RoomClient::UpdatePeer` passes over its own record.
    if (HasJoined(client)) SendToRoom({Types::UpdatePeer, client.state.peer});
}

// The clash is tested before `Rejoin`, so a member that names another uuid or network id is
// rejected there. A join without a clash leads into the one room, whatever room it asks for.
void RoomServer::Join(Client& client, const JoinRequest& request) {
    if (const Clash clash = ClashOf(request.peer, client.state, members, &Client::state); clash != Clash::None) {
        const std::string_view reason = ReasonOf(clash);
        LogRefusal(client, "a join: " + std::string(reason));
        return SendTo(client, request.peer.networkId, {Types::Rejected, RejectedArgs{std::string(reason), request}});
    }
    if (HasJoined(client)) return Rejoin(client, request.peer);

    // The record is kept first because `Send` takes the address from it, and the client is added
    // before `RoomState` runs so that the list includes it.
    Keep(client.state, request.peer);
    members.push_back(&client);
    Send(client, {Types::SetRoom, RoomState(room, members, &Client::state)});
    SendToRoom({Types::UpdatePeer, client.state.peer});
}

/// A join of one's own room shows the room again, and the others a record that it changes.
void RoomServer::Rejoin(Client& client, const PeerInfo& record) {
    // Asked before `Keep`, which overwrites the record it compares with.
    const bool changed = ChangesRecord(client.state, record);
    Keep(client.state, record);
    SendToRoom({Types::UpdateRoom, room});
    if (changed) SendToRoom({Types::UpdatePeer, client.state.peer}, &client);
}

// Only the name and the properties are taken; uuid, join code and publishing stay as they are. The
// properties are replaced whole, so a key that the record lacks is gone.
void RoomServer::UpdateRoom(const Client& client, RoomInfo record) {
    if (!HasJoined(client) || !Describes(record, room)) return;
    room.name = std::move(record.name);
    room.properties = std::move(record.properties);
    SendToRoom({Types::UpdateRoom, room});
}

void RoomServer::Remove(const Client& client) {
    // Erased first, so the leaver is not told of itself. For a client that never joined the count
    // is 0, and nothing is sent.
    if (std::erase(members, &client) > 0) SendToRoom({Types::RemovedPeer, client.state.peer});
}

bool RoomServer::HasJoined(const Client& client) const {
    return std::ranges::count(members, &client) > 0;
}

std::span<const RoomServer::Client* const> RoomServer::MembersOf(const Client& client) const {
    if (!HasJoined(client)) return {};
    // A view of `members`, not a copy, so it must not be held across a join or a removal.
    return members;
}

void RoomServer::SendToRoom(const Message& answer, const Client* except) const {
    for (const Client* member : members) {
        if (member != except) Send(*member, answer);
    }
}

}  // namespace Vorn::Rooms
