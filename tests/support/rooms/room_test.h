#pragma once

#include "support/world_test.h"
#include "vorn/rooms/room_client.h"
#include "vorn/server/standalone_server.h"

namespace Vorn::Testing {

/// A world whose peers meet through the real room server, on loopback.
class RoomTest : public WorldTest {
protected:
    ~RoomTest() override;

    /// Replaces the server, which otherwise starts with default options when it is first needed.
    void StartServer(Server::ServerOptions options = {});
    Networking::ConnectionDefinition TcpAddress();
    Networking::ConnectionDefinition WebSocketAddress();

    /// Adds a peer: below a root object of its own, an object with a router and a room client that connects over TCP.
    /// `build` gets that object, asleep, to add to it or to change the client's `servers`.
    Rooms::RoomClient& AddPeer(std::string name, const Builder& build = {});

    /// Has `peer` create a room and waits until it is in it. Throws if it never is.
    void CreateRoom(Rooms::RoomClient& peer, std::string name = "Test Room", bool publish = false);

    /// Has `peer` join the room of `member`, and waits until the two know each other.
    void Join(Rooms::RoomClient& peer, Rooms::RoomClient& member);

    /// Puts all into one new room, one after another.
    void Gather(std::initializer_list<Rooms::RoomClient*> peers);

    /// Waits until the server has handled all that `peers` have sent so far, and they all that it sent in turn. After
    /// this, what has not arrived is not coming.
    void Settle(std::initializer_list<Rooms::RoomClient*> peers);

    std::optional<Server::StandaloneServer> server;

private:
    void Await(const std::function<bool()>& done, const char* what);
};

}  // namespace Vorn::Testing
