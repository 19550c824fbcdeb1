#pragma once

#include "vorn/networking/emulator/time_manager.h"
#include "vorn/networking/routing/network_connection.h"
#include "vorn/networking/structures/lock_free_queue.h"

namespace Vorn::Networking {

class InternalEmulator;

/// One router's connection to an emulator.
class EmulatorQueue final : public INetworkConnection {
public:
    explicit EmulatorQueue(InternalEmulator& emulator);

    /// The oldest message, once it is due. Those behind it wait their turn, so latency never reorders them.
    MessageHandle Receive() override;
    void Send(MessageHandle message) override;
    void Dispose() override {}

private:
    friend class InternalEmulator;

    struct BufferedMessage {
        MessageHandle msg;
        std::int64_t timeToRecieveOn = 0;
    };

    Ref<InternalEmulator> emulator;
    LockFreeQueue<BufferedMessage> messages;
    std::optional<BufferedMessage> front;
};

/// Joins the routers that are at or below its object at its creation, so that one scene can hold several peers without
/// sockets. It needs a `TimeManager` there too.
class InternalEmulator final : public Component {
public:
    std::string Name = "Internal Loopback";  ///< A label for people.
    float latency = 0;                       ///< Seconds that every message takes.
    bool connected = true;                   ///< While false, what is sent is dropped.

    /// Passes a message on to every router but its sender's.
    void Send(const MessageHandle& message, const EmulatorQueue& from);

private:
    friend class EmulatorQueue;

    void OnCreate() override;

    Ref<TimeManagement::TimeManager> time;
    std::vector<std::weak_ptr<EmulatorQueue>> queues;  ///< Each belongs to its router.
};

}  // namespace Vorn::Networking
