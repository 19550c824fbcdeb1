#include "vorn/rooms/room_server.h"

#include "vorn/engine/core/data/guid.h"

namespace Vorn::Rooms {
namespace {

using namespace Messages;
using Messaging::ReferenceCountedSceneGraphMessage;

}  // namespace

void RoomServer::Send(const Client& client, const Message& answer) {
    auto message = ReferenceCountedSceneGraphMessage::Rent(ToJson(answer));
    message.SetObjectId(client.answerTo);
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
        if (buffer->length < ReferenceCountedSceneGraphMessage::HeaderSize) continue;
        const ReferenceCountedSceneGraphMessage message(std::move(buffer));
        if (message.ObjectId() == RoomServerObjectId) {
            Log::Guard([&] { HandleRequest(client, message.FromJson<Message>()); });
        } else {
            Relay(client, message);
        }
    }
}

void RoomServer::Relay(const Client& sender, const ReferenceCountedSceneGraphMessage& message) const {
    const auto isAddressed = [&](const Client* member) {
        return member->peer.networkId == message.ObjectId() || member->answerTo == message.ObjectId();
    };
    if (!HasJoined(sender)) return;
    if (message.ComponentId() == RoomServerComponentId && std::ranges::any_of(members, isAddressed)) {
        return Log::Warning("The room server refused a message that would pass for its own.");
    }
    for (const Client* member : members) {
        if (member != &sender) member->connection->Send(message.Buffer());
    }
}

void RoomServer::HandleRequest(Client& client, const Message& request) {
    if (request.type == "Join") {
        Join(client, request.Args<JoinRequest>().peer);
    } else if (request.type == "UpdatePeer") {
        if (TakeRecord(client, request.Args<PeerInfo>()) && HasJoined(client)) SendToRoom({"UpdatePeer", client.peer});
    } else if (request.type == "UpdateRoom") {
        UpdateRoom(client, request.Args<RoomInfo>());
    } else if (request.type == "RequestRooms" || request.type == "DiscoverRooms") {
        DiscoverRoomsResponse response = AvailableRooms();
        if (request.type == "DiscoverRooms") response.request = request.Args<DiscoverRoomsRequest>();
        Send(client, {"Rooms", response});
    } else if (request.type == "Ping") {
        client.answerTo = request.Args<PingRequest>().id;
        Send(client, {"Ping", PingResponse{"sampleroom"}});
    }
}

bool RoomServer::TakeRecord(Client& client, PeerInfo record) const {
    if (HasJoined(client) && !record.IsSamePeer(client.peer)) {
        Log::Warning("The room server refused a record that is not its sender's own.");
        return false;
    }
    client.peer = std::move(record);
    client.answerTo = client.peer.networkId;
    return true;
}

void RoomServer::Join(Client& client, PeerInfo record) {
    const auto borrows = [&](const Client* member) { return member != &client && record.BorrowsIdOf(member->peer); };
    if (std::ranges::any_of(members, borrows)) {
        return Log::Warning("The room server refused a join under the network id of another member.");
    }
    const bool changed = record != client.peer;
    if (!TakeRecord(client, std::move(record))) return;

    const auto hasSameUuid = [&](const Client* member) { return member->peer.uuid == client.peer.uuid; };
    if (std::ranges::any_of(members, hasSameUuid)) {
        SendToRoom({"UpdateRoom", room});
        if (changed && HasJoined(client)) SendToRoom({"UpdatePeer", client.peer}, &client);
        return;
    }

    members.push_back(&client);
    SetRoom welcome{room};
    for (const Client* member : members) welcome.peers.push_back(member->peer);
    Send(client, {"SetRoom", welcome});
    SendToRoom({"UpdatePeer", client.peer});
}

void RoomServer::UpdateRoom(const Client& client, RoomInfo record) {
    if (!HasJoined(client) || record.uuid != room.uuid) return;
    room.name = std::move(record.name);
    room.properties = std::move(record.properties);
    SendToRoom({"UpdateRoom", room});
}

void RoomServer::Remove(const Client& client) {
    if (std::erase(members, &client) > 0) SendToRoom({"RemovedPeer", client.peer});
}

bool RoomServer::HasJoined(const Client& client) const {
    return std::ranges::count(members, &client) > 0;
}

void RoomServer::SendToRoom(const Message& answer, const Client* except) const {
    for (const Client* member : members) {
        if (member != except) Send(*member, answer);
    }
}

}  // namespace Vorn::Rooms
