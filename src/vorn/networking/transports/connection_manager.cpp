/*
 * Opens the listeners on the first frame, and lets accepted peers and outgoing connections wait in
 * one queue, from which each frame hands one to the router. So both kinds reach the router in the
 * same way and on the frame's thread.
 */
#include "vorn/networking/transports/connection_manager.h"

#include "vorn/networking/routing/network_scene.h"
#include "vorn/networking/transports/connections.h"

namespace Vorn::Networking {

std::vector<ConnectionDefinition> ConnectionManager::PublicUris() const {
    std::vector<ConnectionDefinition> definitions(servers.size());
    std::ranges::transform(servers, definitions.begin(), &Server::definition);
    return definitions;
}

void ConnectionManager::Connect(const ConnectionDefinition& remote) {
    if (remote.type != ConnectionType::tcp_server) return;
    // The remote's listening endpoint becomes the target here, and the type stays at its default,
    // tcp_client.
    arrivals.Add(Connections::Resolve({.send_to_ip = remote.listen_on_ip, .send_to_port = remote.listen_on_port}));
}

void ConnectionManager::OnFirstFrame() {
    for (ConnectionDefinition& definition : connections) {
        if (definition.type == ConnectionType::tcp_server) Listen(definition);
    }
}

void ConnectionManager::OnFrame() {
    arrivals.PassOnOne();
}

void ConnectionManager::Listen(ConnectionDefinition& definition) {
    auto server = std::make_unique<TCPServer>(definition.listen_on_ip, definition.listen_on_port);
    arrivals.ListenTo(*server);
    // Must come before the copy into servers, from which PublicUris reads, so that others are
    // given the bound endpoint.
    definition.listen_on_ip = server->Endpoint().Address();
    definition.listen_on_port = std::to_string(server->Endpoint().Port());
    servers.push_back({std::move(server), definition});
}

void ConnectionManager::PassOn(std::shared_ptr<INetworkConnection> connection) {
    if (auto* router = Object().Find<Messaging::NetworkScene>()) router->AddConnection(std::move(connection));
}

}  // namespace Vorn::Networking
