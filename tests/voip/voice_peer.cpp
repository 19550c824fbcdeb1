// A peer with the machine's own microphone and speaker, which runs until it is killed.
//
//     voice_peer <port of the room server> <uuid of the room>

#include "support/webrtc/loopback_only.h"
#include "vorn/engine/audio/devices/system_audio.h"
#include "vorn/engine/webrtc/rtc_stack.h"
#include "vorn/voip/voip_peer_connection_manager.h"

using namespace Vorn;

int main(int argc, char** argv) {
    if (argc != 3) return 2;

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
