#include "support/webrtc/turn_server.h"

#include <fmt/format.h>

#include "support/webrtc/loopback_socket.h"

namespace Vorn::Testing {

TurnServer::TurnServer() {
    // coturn cannot be told to take any port, so it gets one that was free a moment ago. Another program may take that
    // port first, over TCP if not over UDP, and then coturn is started again on another.
    for (int attempt = 0; attempt < 5; ++attempt) {
        port = LoopbackSocket().Port();
        process.emplace(std::vector<std::string>{
            "turnserver", "-n", "--listening-ip=127.0.0.1", "--relay-ip=127.0.0.1",
            fmt::format("--listening-port={}", port), "--allow-loopback-peers", "--lt-cred-mech", "--realm=vorn",
            fmt::format("--user={}:{}", Username, Password), "--no-tls", "--no-dtls", "--no-cli", "--no-rfc5780",
            "--relay-threads=1", "--log-file=stdout", "--pidfile=" + (directory / "pid").string(),
            "--db=" + (directory / "users").string()});
        if (Answers()) return;
        if (!FoundPortTaken()) break;
    }
    throw std::runtime_error("coturn did not start. It said:\n" + process->Output());
}

std::string TurnServer::Uri(std::string_view pattern) const {
    return fmt::format(fmt::runtime(pattern), port);
}

bool TurnServer::Answers() {
    constexpr std::array<std::uint8_t, 20> bindingRequest{0, 1, 0, 0, 0x21, 0x12, 0xA4, 0x42, 1};
    LoopbackSocket socket;
    const auto settled = [&] {
        socket.Send(port, bindingRequest);
        return socket.Receive() || !process->IsRunning() || FoundPortTaken();
    };
    return WaitUntil(settled) && process->IsRunning() && !FoundPortTaken();
}

bool TurnServer::FoundPortTaken() const {
    return process->Output().find("Cannot bind") != std::string::npos;
}

}  // namespace Vorn::Testing
