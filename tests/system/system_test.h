#pragma once

#include <list>

#include "support/child_process.h"
#include "support/rooms/room_test.h"

namespace Vorn::Testing {

/// The real programs as separate processes, meeting on a real `vorn-server`. The test's own world can take part too.
class SystemTest : public RoomTest {
protected:
    using Arguments = std::vector<std::string>;

    static inline const ChildProcess::Environment NoDisplay{
        {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};

    ~SystemTest() override;

    /// Starts the application with `name` as its data directory; on the server's TCP port unless `arguments` name one.
    ChildProcess& Launch(const std::string& name, Arguments arguments,
                         ChildProcess::Environment environment = NoDisplay);

    /// A room client of the test's own on that server.
    Rooms::RoomClient& AddObserver();

    /// Ends a program as a service manager would, and expects it to go in order, with no error in its log.
    static void ExpectCleanEnd(ChildProcess& program);

    ChildProcess roomServer{{VORN_SERVER_PROGRAM, "--tcp", "127.0.0.1:0", "--ws", "127.0.0.1:0"}};
    const std::string tcpPort = roomServer.AwaitLine("Listening on tcp://127.0.0.1:");
    const std::string webSocketPort = roomServer.AwaitLine("Listening on ws://127.0.0.1:");

private:
    std::list<ChildProcess> programs;
};

/// Matches a program's output that holds no error.
testing::Matcher<std::string> HasNoError();

}  // namespace Vorn::Testing
