#pragma once

#include <limits>

#include "vorn/networking/networking.h"

namespace Vorn::Samples {

/// Floods the room with random messages, and counts and checks those of the other peers.
///
///     | body: at least 2 bytes | SHA-256 of the body: 32 bytes |
class ThroughputBenchmark final : public Component,
                                  public Messaging::INetworkComponent,
                                  public Messaging::INetworkObject {
public:
    /// The same on every peer.
    static constexpr Messaging::NetworkId FixedId{0xa2a66b97, 0xe7b66277};

    int messagesPerFrame = 10;
    int maxMessageSize = 100'000;  ///< Every payload is shorter. At 34 or less, running is an error and switches off.
    int totalMessages = std::numeric_limits<int>::max();
    bool run = false;
    bool corrupt = false;  ///< Makes every message that is sent fail its check.

    int sent = 0;
    int received = 0;  ///< Corrupt ones too, which are logged.

    Messaging::NetworkId Id() const override { return FixedId; }
    void ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) override;

private:
    void OnFirstFrame() override { context = Messaging::NetworkScene::Register(*this); }
    void OnFrame() override;

    void SendOne();

    Messaging::NetworkContext context;
};

}  // namespace Vorn::Samples
