#include "support/rooms/room_test.h"

#include "vorn/engine/core/system/descriptor.h"

namespace Vorn::Testing {

using Rooms::RoomClient;

RoomTest::~RoomTest() {
    // Before the server goes, which its clients would report.
    for (const Scene* scene : {static_cast<const Scene*>(&world.ActiveScene()), &world.KeptObjects()}) {
        for (auto* router : scene->FindAll<Messaging::NetworkScene>(Inactive::Include)) router->Dispose();
    }
}

void RoomTest::StartServer(Server::ServerOptions options) {
    // As a program that hosts a server does at its start: each peer takes a descriptor, and each source address a share
    // of those that the process may open.
    RaiseDescriptorLimit();
    if (options.tcp.empty()) options.tcp = {"127.0.0.1:0"};
    if (options.webSocket.empty()) options.webSocket = {"127.0.0.1:0"};
    server.emplace(options);
}

Networking::ConnectionDefinition RoomTest::TcpAddress() {
    if (!server) StartServer();
    return server->Addresses().front();
}

Networking::ConnectionDefinition RoomTest::WebSocketAddress() {
    if (!server) StartServer();
    return server->Addresses().back();
}

RoomClient& RoomTest::AddPeer(std::string name, const Builder& build) {
    SceneObject& peer = AddObject(std::move(name)).AddChild("Peer", [&](SceneObject& object) {
        object.Add<Messaging::NetworkScene>();
        object.Add<RoomClient>().servers = {TcpAddress()};
        if (build) build(object);
    });
    return peer.Require<RoomClient>();
}

void RoomTest::CreateRoom(RoomClient& peer, std::string name, bool publish) {
    const std::string before = peer.Room().UUID();
    peer.Join(std::move(name), publish);
    Await([&] { return peer.JoinedRoom() && peer.Room().UUID() != before; }, "The room was never created.");
}

void RoomTest::Join(RoomClient& peer, RoomClient& member) {
    peer.Join(member.Room().JoinCode());
    Await([&] { return peer.FindPeer(member.Me().UUID()) && member.FindPeer(peer.Me().UUID()); },
          "The peers never met.");
}

void RoomTest::Gather(std::initializer_list<RoomClient*> peers) {
    RoomClient& first = **peers.begin();
    CreateRoom(first);
    for (RoomClient* peer : std::span(peers).subspan(1)) Join(*peer, first);
    Settle(peers);
}

void RoomTest::Settle(std::initializer_list<RoomClient*> peers) {
    Step(1, 0ms);                                 // Sends what is queued.
    for (RoomClient* peer : peers) peer->Ping();  // Tells the server whom to answer.
    // An answer comes behind everything else on its connection. The first round clears the ways to the server, and the
    // second those back.
    for (int round = 0; round < 2; ++round) {
        const auto waiting = std::make_shared<std::size_t>(peers.size());
        for (RoomClient* peer : peers) peer->GetBlob({}, Guid::New().ToString(), [waiting](auto&) { --*waiting; });
        Await([&] { return *waiting == 0; }, "The server did not answer.");
    }
}

void RoomTest::Await(const std::function<bool()>& done, const char* what) {
    if (!StepUntil(done)) throw std::runtime_error(what);
}

}  // namespace Vorn::Testing
