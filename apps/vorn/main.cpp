#include <cstdlib>
#include <iostream>

#include "apps/vorn/command_line.h"
#include "apps/vorn/console.h"
#include "apps/vorn/scenes/scenes.h"
#include "vorn/engine/core/system/descriptor.h"
#include "vorn/engine/core/system/log.h"
#include "vorn/engine/webrtc/rtc_stack.h"
#include "vorn/server/standalone_server.h"

namespace Vorn::App {
namespace {

/// Gives nothing when the address is taken, as it is when another copy of the program was there first.
std::unique_ptr<Server::StandaloneServer> TryToHost(const Networking::ConnectionDefinition& address) {
    try {
        auto server = std::make_unique<Server::StandaloneServer>(
            Server::ServerOptions{.tcp = {address.send_to_ip + ':' + address.send_to_port}});
        Log::Info("Hosting the rooms of this machine at " + address.ToString());
        return server;
    } catch (const std::runtime_error&) {
        Log::Info("Using the room server that is already at " + address.ToString());
        return nullptr;
    }
}

void Run(const Options& options) {
    if (!options.host.application.editor) QuietenConsole();
    RaiseDescriptorLimit();  // Each voice connection takes a few, and the hosted server one for each peer.
    std::unique_ptr<Server::StandaloneServer> server;  // Outlasts the world, whose peer is connected to it.
    Host host(options.host);
    if (options.hostsServer) server = TryToHost(options.peer.server);

    World& world = host.GetWorld();
    world.AddService<RtcStack>(RtcOptions{.localAddress = options.voiceAddress});
    for (SceneDefinition& scene : AllScenes()) world.RegisterScene(std::move(scene));
    AddPeer(world.ActiveScene(), options.peer);
    world.LoadScene(options.scene);
    host.Run();
}

}  // namespace
}  // namespace Vorn::App

int main(int argc, char** argv) try {
    Vorn::Engine::Log::OpenConsole();  // Whoever reads the log may be slow: the frames never wait for it.
    if (const auto options = Vorn::App::ReadCommandLine(argc, argv)) Vorn::App::Run(*options);
    return EXIT_SUCCESS;
} catch (const std::exception& failure) {
    std::cerr << failure.what() << '\n';
    return EXIT_FAILURE;
}
