#include "vorn/peer.h"

#include "vorn/logging/log_collector.h"
#include "vorn/logging/log_manager.h"
#include "vorn/rooms/join_room.h"
#include "vorn/rooms/room_client.h"

namespace Vorn::App {
namespace {

void AddLogging(SceneObject& peer, bool collect) {
    peer.AddChild("Log Manager").Add<Logging::LogManager>();
    if (collect) peer.AddChild("Log Collector").Add<Logging::LogCollector>().StartCollection();
}

}  // namespace

SceneObject& AddPeer(Scene& scene, const PeerOptions& options) {
    return scene.AddObject("Peer", [&options](SceneObject& peer) {
        peer.Add<Messaging::NetworkScene>();
        peer.Add<Rooms::RoomClient>().servers = {options.server};
        peer.Add<Rooms::JoinRoom>().Guid = options.room;
        AddLogging(peer, options.collectLogs);
    });
}

}  // namespace Vorn::App
