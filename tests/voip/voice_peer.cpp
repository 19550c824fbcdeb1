// A peer with the machine's own microphone and speaker, which runs until it is killed. With a third argument, it may
// open no more than that many descriptors.
//
//     voice_peer <port of the room server> <uuid of the room> [descriptor limit]

#include <sys/resource.h>

#include "support/webrtc/loopback_only.h"
#include "vorn/engine/audio/devices/system_audio.h"
#include "vorn/engine/webrtc/rtc_stack.h"
#include "vorn/voip/voip_peer_connection_manager.h"

using namespace Vorn;

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) return 2;
    if (argc == 4) {
        const rlimit limit{.rlim_cur = std::stoul(argv[3]), .rlim_max = std::stoul(argv[3])};
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return 3;
    }

    World world;
    world.AddService<SystemAudio>();
    world.AddService<RtcStack>(Testing::LoopbackOnly());
    world.ActiveScene().AddObject("Peer", [argv](SceneObject& peer) {
        peer.Add<Messaging::NetworkScene>();
        auto& client = peer.Add<Rooms::RoomClient>();
        client.servers = {{.send_to_ip = "127.0.0.1", .send_to_port = argv[1]}};
        client.Join(Guid::Parse(argv[2]).value());
        peer.Add<Voip::VoipPeerConnectionManager>();
    });
    while (true) {
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
