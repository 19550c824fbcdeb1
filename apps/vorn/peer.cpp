#include "apps/vorn/peer.h"

#include <fmt/core.h>

#include "apps/vorn/avatars/avatars.h"
#include "apps/vorn/menu/marker.h"
#include "apps/vorn/menu/menu.h"
#include "apps/vorn/objects/toys.h"
#include "vorn/logging/log_collector.h"
#include "vorn/logging/log_manager.h"
#include "vorn/rooms/join_room.h"
#include "vorn/rooms/room_client.h"
#include "vorn/samples/objects/demos/log_collector_creator.h"
#include "vorn/samples/objects/spawning/network_spawner.h"
#include "vorn/samples/social/display_name_key.h"
#include "vorn/samples/social/scenes/room_scene_manager.h"
#include "vorn/voip/voip_peer_connection_manager.h"

namespace Vorn::App {
namespace {

/// Names the peers who come and go, since a peer without a window shows them nowhere else.
void AnnouncePeers(Rooms::RoomClient& client) {
    const auto announce = [](std::string_view change) {
        return [change](const Rooms::IPeer& peer) {
            std::string name;
            if (const auto displayName = peer[Samples::DisplayNameKey]; displayName && !displayName->empty()) {
                AppendJsonString(name, *displayName);
            } else {
                name = peer.UUID();
            }
            // A peer's name is as long as it likes: the log keeps enough of it to tell who it is.
            Log::Info(fmt::format("{:.64} {} the room.", name, change));
        };
    };
    client.OnPeerAdded.AddListener(announce("joined"));
    client.OnPeerRemoved.AddListener(announce("left"));
}

void AddLogging(SceneObject& peer, bool collect) {
    peer.AddChild("Log Manager").Add<Logging::LogManager>();
    SceneObject& collector = peer.AddChild("Log Collector");
    if (collect) {
        collector.Add<Logging::LogCollector>().StartCollection();
    } else {
        collector.Add<Samples::LogCollectorCreator>();
    }
}

void AddSpawner(SceneObject& peer) {
    auto& spawner = peer.AddChild("Spawner").Add<Samples::NetworkSpawner>();
    spawner.catalogue = {SpawnableTemplates()};
    spawner.catalogue.templates.push_back(MenuMarkerTemplate());
}

}  // namespace

SceneObject& AddPeer(Scene& scene, const PeerOptions& options) {
    const PlayerRig& rig = AddPlayerRig(scene);
    AddAvatarHints(rig);
    return scene.AddObject("Peer", [&](SceneObject& peer) {
        peer.Add<Messaging::NetworkScene>();
        auto& client = peer.Add<Rooms::RoomClient>();
        client.servers = {options.server};
        AnnouncePeers(client);
        peer.Add<Rooms::JoinRoom>().Guid = options.room;
        AddAvatarManager(peer);  // Ahead of the voices, each of which searches the peer for it in every frame.
        peer.AddChild("Voice").Add<Voip::VoipPeerConnectionManager>();
        AddLogging(peer, options.collectLogs);
        AddSpawner(peer);
        peer.AddChild("Scene Manager").Add<Samples::RoomSceneManager>();
        AttachMenu(rig, AddMenu(peer));
    });
}

}  // namespace Vorn::App
