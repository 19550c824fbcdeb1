#include <cstdlib>
#include <iostream>

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <unistd.h>

#include "apps/vorn/command_line.h"
#include "apps/vorn/console.h"
#include "apps/vorn/scenes/scenes.h"
#include "vorn/engine/core/system/descriptor.h"
#include "vorn/engine/core/system/log.h"
#include "vorn/engine/graphics/gl/gl_device.h"
#include "vorn/engine/webrtc/rtc_stack.h"
#include "vorn/server/standalone_server.h"

namespace Vorn::App {
namespace {

/// Tells whether this is the only copy of the program on its data folder: the first holds a lock on a file there for
/// as long as it runs, and the system lets go of it however that copy ends.
class DataFolderClaim {
public:
    explicit DataFolderClaim(const std::filesystem::path& folder) {
        std::error_code unwritable;  // Then nothing can be told, and this copy goes on as if alone.
        std::filesystem::create_directories(folder, unwritable);
        descriptor = open((folder / "running.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        sole = descriptor < 0 || flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    }
    DataFolderClaim(const DataFolderClaim&) = delete;
    DataFolderClaim& operator=(const DataFolderClaim&) = delete;
    ~DataFolderClaim() {
        if (descriptor >= 0) close(descriptor);
    }

    bool Sole() const { return sole; }

private:
    int descriptor;
    bool sole;
};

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

void Run(Options options) {
    if (!options.host.application.editor) QuietenConsole();
    RaiseDescriptorLimit();  // Each voice connection takes a few, and the hosted server one for each peer.
    std::unique_ptr<Server::StandaloneServer> server;  // Outlasts the world, whose peer is connected to it.
    Host host(options.host);
    if (options.hostsServer) server = TryToHost(options.peer.server);

    World& world = host.GetWorld();
    world.App().GetSettings().SetUnsavedConsequence(
        "this peer takes a new name at every run; --data-dir names a folder that can be written");
    // Copies that share a folder would share a name, and no one could tell them apart.
    const DataFolderClaim claim(world.App().DataDirectory());
    if (!claim.Sole()) {
        Log::Info(
            fmt::format("Another copy runs on the data folder {}, so this one takes a name of its own for this run.",
                        world.App().DataDirectory().string()));
        options.peer.keepName = false;
    }
    if (options.peer.room.empty()) {
        Log::Info(options.host.headless
                      ? "No room was named, so this peer meets nobody: start each peer with the same --room NAME."
                      : "No room was named: press Tab to make or join one, or start each peer with the same --room "
                        "NAME.");
    }
    // Two copies side by side are told apart by their windows too.
    options.peer.onNamed = [&world](const std::string& name) {
        if (auto* device = world.FindService<GlDevice>()) device->SetWindowTitle("Vorn: " + name);
    };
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
} catch (const Vorn::Host::NoWindowError& failure) {
    std::cerr << failure.what() << "; use --headless to run without one.\n";
    return EXIT_FAILURE;
} catch (const std::exception& failure) {
    std::cerr << failure.what() << '\n';
    return EXIT_FAILURE;
}
