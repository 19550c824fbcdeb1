#include "vorn/rooms/room_server.h"

#include "vorn/engine/core/data/guid.h"

namespace Vorn::Rooms {
namespace {

using namespace Messages;
using Messaging::ReferenceCountedSceneGraphMessage;

}  // namespace

void RoomServer::LogRefusal(Client& client, std::string_view what) {
    if (!CountRefusal(client.speaker)) return;
    std::string line = "The room server refused " + std::string(what);
    if (!line.ends_with('.')) line += '.';
    if (client.speaker.refusals > RefusalsLoggedEach) {
        line += " It has refused that client " + std::to_string(client.speaker.refusals) + " times.";
    }
    Log::Warning(line);
}

void RoomServer::Send(const Client& client, const Message& answer) {
    SendTo(client, client.speaker.peer.networkId, answer);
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
        switch (RouteOf(buffer->Data(), MembersOf(client), &Client::speaker)) {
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
    if (request.type == "Join") {
        Join(client, request.Args<JoinRequest>());
    } else if (request.type == "UpdatePeer") {
        UpdatePeer(client, request.Args<PeerInfo>());
    } else if (request.type == "UpdateRoom") {
        UpdateRoom(client, request.Args<RoomInfo>());
    } else if (request.type == "RequestRooms" || request.type == "DiscoverRooms") {
        DiscoverRoomsResponse response = AvailableRooms();
        if (request.type == "DiscoverRooms") response.request = request.Args<DiscoverRoomsRequest>();
        Send(client, {"Rooms", response});
    } else if (request.type == "Ping") {
        const auto ping = request.Args<PingRequest>();
        SendTo(client, ping.id, {"Ping", AnswerPing(client.speaker, ping, "sampleroom")});
    }
}

void RoomServer::UpdatePeer(Client& client, PeerInfo record) {
    if (HasJoined(client) && !MaySpeakAs(client.speaker, record)) return LogRefusal(client, NotItsOwnRefusal);
    Keep(client.speaker, std::move(record));
    if (HasJoined(client)) SendToRoom({"UpdatePeer", client.speaker.peer});
}

void RoomServer::Join(Client& client, const JoinRequest& request) {
    if (const Clash clash = ClashOf(request.peer, client.speaker, members, &Client::speaker); clash != Clash::None) {
        const std::string_view reason = ReasonOf(clash);
        LogRefusal(client, "a join: " + std::string(reason));
        return SendTo(client, request.peer.networkId, {"Rejected", RejectedArgs{std::string(reason), request}});
    }
    if (HasJoined(client)) return Rejoin(client, request.peer);

    Keep(client.speaker, request.peer);
    members.push_back(&client);
    Send(client, {"SetRoom", RoomState(room, members, &Client::speaker)});
    SendToRoom({"UpdatePeer", client.speaker.peer});
}

/// A join of one's own room shows the room again, and the others a record that it changes.
void RoomServer::Rejoin(Client& client, const PeerInfo& record) {
    const bool changed = ChangesRecord(client.speaker, record);
    Keep(client.speaker, record);
    SendToRoom({"UpdateRoom", room});
    if (changed) SendToRoom({"UpdatePeer", client.speaker.peer}, &client);
}

void RoomServer::UpdateRoom(const Client& client, RoomInfo record) {
    if (!HasJoined(client) || !Describes(record, room)) return;
    room.name = std::move(record.name);
    room.properties = std::move(record.properties);
    SendToRoom({"UpdateRoom", room});
}

void RoomServer::Remove(const Client& client) {
    if (std::erase(members, &client) > 0) SendToRoom({"RemovedPeer", client.speaker.peer});
}

bool RoomServer::HasJoined(const Client& client) const {
    return std::ranges::count(members, &client) > 0;
}

std::span<const RoomServer::Client* const> RoomServer::MembersOf(const Client& client) const {
    if (!HasJoined(client)) return {};
    return members;
}

void RoomServer::SendToRoom(const Message& answer, const Client* except) const {
    for (const Client* member : members) {
        if (member != except) Send(*member, answer);
    }
}

}  // namespace Vorn::Rooms
