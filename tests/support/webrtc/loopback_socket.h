#pragma once

#include <optional>

#include "vorn/engine/core/data/bytes.h"

namespace Vorn::Testing {

/// A UDP socket on 127.0.0.1, at a port that the system picks.
class LoopbackSocket {
public:
    LoopbackSocket();
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;
    ~LoopbackSocket();

    std::uint16_t Port() const;
    void Send(std::uint16_t port, ByteView datagram);

    /// Does not wait.
    std::optional<Bytes> Receive();

private:
    int descriptor;
};

}  // namespace Vorn::Testing
