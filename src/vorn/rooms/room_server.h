#pragma once

#include <list>

#include "vorn/engine/core/core.h"
#include "vorn/networking/messages/scene_graph_message.h"
#include "vorn/networking/transports/accepted_connections.h"
#include "vorn/networking/transports/connection_definition.h"
#include "vorn/networking/transports/tcp_server.h"
#include "vorn/rooms/protocol/rules.h"

namespace Vorn::Rooms {

/// A small room server inside the application, for samples and tests. It keeps exactly one room, which every join
/// enters, and answers joins, peer and room updates, discoveries and pings over TCP. It has no leaving and no blobs:
/// for real use there is `vorn-server`.
///
/// Answers go to the network id of the client's peer record, and a ping's answer to the id that the ping names. A join
/// of a member's own room again shows the room a record that it changes. A join that the room rules refuse is rejected
/// and logged, as by `vorn-server`, and changes nothing.
class RoomServer final : public Component {
public:
    /// Its listen address and port are opened at creation.
    Networking::ConnectionDefinition connection;

    /// How a room client reaches this server, once it listens.
    Networking::ConnectionDefinition ClientDefinition() const;

    Messages::DiscoverRoomsResponse AvailableRooms() const;

private:
    struct Client {
        std::shared_ptr<Networking::INetworkConnection> connection;
        ClientState state;
    };

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    void Drain(Client& client);
    void Relay(const Client& sender, const Networking::MessageHandle& message) const;
    void HandleRequest(Client& client, const Messages::Message& request);
    void UpdatePeer(Client& client, Messages::PeerInfo record);
    void Join(Client& client, const Messages::JoinRequest& request);
    void Rejoin(Client& client, const Messages::PeerInfo& record);
    void UpdateRoom(const Client& client, Messages::RoomInfo record);
    void Remove(const Client& client);

    bool HasJoined(const Client& client) const;
    /// Those of the room if it is in it, else none.
    std::span<const Client* const> MembersOf(const Client& client) const;
    void SendToRoom(const Messages::Message& answer, const Client* except = nullptr) const;
    static void Send(const Client& client, const Messages::Message& answer);
    static void SendTo(const Client& client, Messaging::NetworkId addressee, const Messages::Message& answer);
    /// Logs the first few refusals of a client each, then their count now and then.
    static void LogRefusal(Client& client, std::string_view what);

    std::unique_ptr<Networking::TCPServer> server;
    std::list<Client> clients;
    Networking::AcceptedConnections arrivals{[this](auto accepted) { clients.push_back({std::move(accepted)}); }};
    std::vector<const Client*> members;  ///< Those that have joined, in that order.
    Messages::RoomInfo room;
};

}  // namespace Vorn::Rooms
