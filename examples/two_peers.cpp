// Two peers meet in a room, and one switches a lamp for both. All in one process, but over real sockets.

#include <vorn/rooms/room_client.h>
#include <vorn/server/standalone_server.h>

#include "lamp.h"
#include "run_until.h"

using Rooms::RoomClient;

// Builds two peers and lets events drive them: Ada's joining hands Grace the join code, and
// Grace's arrival makes Ada switch her lamp. Both lamps bear the same name and so share an id, by
// which the message finds Grace's copy.
RoomClient& AddPeer(SceneObject& holder, const Networking::ConnectionDefinition& server) {
    SceneObject& peer = holder.AddChild("Peer", [&](SceneObject& object) {
        object.Add<NetworkScene>();
        object.Add<RoomClient>().servers = {server};
        object.AddChild("Hall Lamp").Add<Lamp>();
    });
    return peer.Require<RoomClient>();
}

int main() {
    const Server::StandaloneServer server({.tcp = {"127.0.0.1:0"}});
    World world;
    SceneObject& holder = world.ActiveScene().AddObject("Peers");
    RoomClient& ada = AddPeer(holder, server.Addresses().front());
    RoomClient& grace = AddPeer(holder, server.Addresses().front());

    // Both listeners are in place before Ada joins, so neither event can be missed.
    ada.OnJoinedRoom.AddListener([&](Rooms::IRoom& room) { grace.Join(room.JoinCode()); });
    ada.OnPeerAdded.AddListener([&](Rooms::IPeer&) { ada.Object().FindInSubtree<Lamp>()->Switch(); });
    ada.Join("Hall", /*publish=*/false);

    // Grace's own copy is watched, which changes only when the message arrives.
    RunUntil([&] { return grace.Object().FindInSubtree<Lamp>()->lit; });
    Log::Info("Grace's lamp is lit.");
}
