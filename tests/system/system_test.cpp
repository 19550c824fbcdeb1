/*
 * Starts programs as child processes that meet on the fixture's own server, brings a room client
 * of the test's world to it, and checks that a program ends in order with no error in its log.
 */
#include "system/system_test.h"

namespace Vorn::Testing {

SystemTest::~SystemTest() {
    for (auto* router : world.ActiveScene().FindAll<Messaging::NetworkScene>()) router->Dispose();
    if (!HasFailure()) return;
    for (const ChildProcess& program : programs) std::cerr << "A program said:\n" << program.Output();
}

ChildProcess& SystemTest::Launch(const std::string& name, Arguments arguments, ChildProcess::Environment environment) {
    if (std::ranges::count(arguments, "--server") == 0) {
        arguments.insert(arguments.end(), {"--server", "tcp://127.0.0.1:" + tcpPort});
    }
    if (std::ranges::count(arguments, "--voice-address") == 0) {
        arguments.insert(arguments.end(), {"--voice-address", "127.0.0.1"});
    }
    arguments.insert(arguments.begin(), {VORN_PROGRAM, "--data-dir", dataDirectory / name});
    environment["SDL_AUDIODRIVER"] = "dummy";  // Keeps the tester's own microphone and speakers out of it.
    // A list keeps the returned reference valid when later launches add more programs.
    return programs.emplace_back(arguments, environment);
}

Rooms::RoomClient& SystemTest::AddObserver() {
    return AddPeer("observer", [this](SceneObject& peer) {
        peer.Require<Rooms::RoomClient>().servers = {{.send_to_ip = "127.0.0.1", .send_to_port = tcpPort}};
    });
}

void SystemTest::ExpectCleanEnd(ChildProcess& program) {
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(), 0);
    // Read after Wait, so that what the program logs while ending is checked too.
    EXPECT_THAT(program.Output(), HasNoError());
}

testing::Matcher<std::string> HasNoError() {
    // The time must stand before the word: "12:00:00 error " is a match, "no error" inside a
    // message is not.
    return testing::Not(testing::ContainsRegex("[0-9]{2}:[0-9]{2}:[0-9]{2} error "));
}

}  // namespace Vorn::Testing
