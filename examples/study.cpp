// A participant's answers reach the experimenter's log files: study [DIRECTORY]
//
// By default the files go where Vorn's programs keep their data, ~/.local/share/vorn (or $XDG_DATA_HOME/vorn).

#include <vorn/engine/core/system/application.h>
#include <vorn/logging/event_logger.h>
#include <vorn/logging/log_collector.h>
#include <vorn/logging/log_manager.h>
#include <vorn/rooms/join_room.h>
#include <vorn/rooms/room_client.h>
#include <vorn/server/standalone_server.h>

#include "run_until.h"

using namespace Vorn;
using namespace Vorn::Logging;

// Runs a server and two peers in one process and carries logged events from one peer to the other.
// The participant's trial logs two events on its first frame, and the experimenter's collector
// receives them through the room that both join by the same Guid. The main loop steps the world
// until both have arrived.
class Trial final : public Component {
    void OnFirstFrame() override {
        const UserEventLogger results(*this);
        results.Log("Answer", "Comfort", 0.75F);
        results.Log("Reached", Vector3(1, 1.5F, 2));
    }
};

int main(int argc, char** argv) {
    // Port 0 lets the system choose a free port, so the peers must ask the server for its
    // addresses.
    const Server::StandaloneServer server({.tcp = {"127.0.0.1:0"}});
    World world({.dataDirectory = argc > 1 ? argv[1] : ""});
    SceneObject& holder = world.ActiveScene().AddObject("Peers");

    const auto joinStudy = [&](SceneObject& peer) {
        peer.Add<Messaging::NetworkScene>();
        peer.Add<Rooms::RoomClient>().servers = server.Addresses();
        peer.Add<Rooms::JoinRoom>().Guid = "5d1c0a52-7b0e-4c36-9a41-0f6b2f3e8d17";
        peer.Add<LogManager>().SetListen(EventType::User);
    };
    holder.AddChild("Participant", joinStudy).Add<Trial>();
    LogCollector& collector = holder.AddChild("Experimenter", joinStudy).Add<LogCollector>();
    // Collection is started before the first step, thus before the trial logs anything.
    collector.StartCollection();

    // Two, one for each event that the trial logs.
    RunUntil([&] { return collector.Count() >= 2; });
    Log::Info("The answers are in " + std::filesystem::absolute(world.App().DataDirectory()).string());
}
