#pragma once

#include "support/child_process.h"

namespace Vorn::Testing {

/// coturn on 127.0.0.1, serving STUN and TURN over UDP and TCP. It answers by the time the constructor returns.
class TurnServer {
public:
    static constexpr const char* Username = "visitor";
    static constexpr const char* Password = "open-sesame";

    TurnServer();

    /// `pattern` with the port in place of "{}", as in "turn:127.0.0.1:{}".
    std::string Uri(std::string_view pattern) const;

private:
    bool Answers();
    bool FoundPortTaken() const;

    TempDirectory directory;
    std::uint16_t port = 0;
    std::optional<ChildProcess> process;
};

}  // namespace Vorn::Testing
