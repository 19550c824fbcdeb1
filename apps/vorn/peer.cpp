#include "apps/vorn/peer.h"

#include <fmt/format.h>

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
#include "vorn/samples/social/names/name_manager.h"
#include "vorn/samples/social/scenes/room_scene_manager.h"
#include "vorn/voip/voip_peer_connection_manager.h"

namespace Vorn::App {
namespace {

/// A peer's name for the console, or its uuid while it has none. A name is as long as it likes: the console keeps
/// enough of it to tell who it is.
std::string NameOf(const Rooms::IPeer& peer) {
    const auto displayName = peer[Samples::DisplayNameKey];
    if (!displayName || displayName->empty()) return peer.UUID();
    std::string quoted;
    AppendJsonString(quoted, *displayName);
    return fmt::format("{:.64}", quoted);
}

/// Tells the console who this peer is and whom it meets, since a peer without a window shows them nowhere else: the
/// people already in a room once, on entering it, and then each who comes or goes while this peer is there. Anyone
/// can come and go as often as it likes, under names of its own, so those lines are counted (`CountedLog`).
class PeerAnnouncer final : public Component {
public:
    /// How many of those already in a room the line names; the others are counted.
    static constexpr std::size_t MostNamed = 8;

    std::function<void(const std::string&)> onNamed;  ///< Told the peer's name, quoted, whenever it changes.

private:
    void OnCreate() override {
        client = Object().Require<Rooms::RoomClient>();
        client->OnPeerAdded.AddListener(this, &PeerAnnouncer::Added);
        client->OnPeerRemoved.AddListener(this, &PeerAnnouncer::Removed);
        client->OnJoinedRoom.AddListener(this, &PeerAnnouncer::Joined);
        client->OnPeerUpdated.AddListener(this, &PeerAnnouncer::Updated);
    }

    void OnFrame() override { comings.SayQuiet(Time::Real()); }

    void Added(const Rooms::IPeer& peer) {
        if (InRoom()) return Announce(peer, " joined the room.");
        alreadyThere.push_back(NameOf(peer));
    }

    void Removed(const Rooms::IPeer& peer) {
        if (InRoom()) Announce(peer, " left the room.");
        comings.SayNow(peer.UUID());
    }

    void Announce(const Rooms::IPeer& peer, std::string_view what) {
        comings.Write(Log::Level::Information, peer.UUID(), Time::Real(),
                      [&] { return NameOf(peer) + std::string(what); });
    }

    void Joined(const Rooms::IRoom& room) {
        Updated(client->Me());  // A join carries the name, and so may be the first to send it.
        announcedRoom = room.UUID();
        auto names = std::exchange(alreadyThere, {});
        if (announcedRoom.empty() || names.empty()) return;
        const std::size_t unnamed = names.size() - std::min(names.size(), MostNamed);
        names.resize(names.size() - unnamed);
        Log::Info(fmt::format("Already in the room: {}{}.", fmt::join(names, ", "),
                              unnamed == 0 ? std::string() : fmt::format(" and {} more", unnamed)));
    }

    void Updated(const Rooms::IPeer& peer) {
        if (&peer != &client->Me() || peer[Samples::DisplayNameKey].value_or("").empty()) return;
        if (std::string name = NameOf(peer); name != myName) {
            myName = std::move(name);
            Log::Info("This peer is " + myName + ".");
            if (onNamed) onNamed(myName);
        }
    }

    /// While a room is being entered its members are added before it is joined, and while it is being left they are
    /// removed before; neither is news of someone coming or going.
    bool InRoom() const { return !announcedRoom.empty() && client->Room().UUID() == announcedRoom; }

    Ref<Rooms::RoomClient> client;
    std::string announcedRoom;
    std::vector<std::string> alreadyThere;
    std::string myName;
    CountedLog comings{"the peers who come and go"};
};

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
        peer.Add<PeerAnnouncer>().onNamed = options.onNamed;
        peer.Add<Rooms::JoinRoom>().Guid = options.room;
        AddAvatarManager(peer);  // Ahead of the voices, each of which searches the peer for it in every frame.
        peer.AddChild("Voice").Add<Voip::VoipPeerConnectionManager>();
        AddLogging(peer, options.collectLogs);
        AddSpawner(peer);
        peer.AddChild("Scene Manager").Add<Samples::RoomSceneManager>();
        AttachMenu(rig, AddMenu(peer));
        peer.FindInSubtree<Samples::Social::NameManager>(Inactive::Include)->persistName = options.keepName;
    });
}

}  // namespace Vorn::App
