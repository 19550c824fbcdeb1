/*
 * Carries messages between routers in one process by putting each into the queues of all the other
 * routers, stamped with the game time at which it falls due. A router polls its own queue, which
 * holds a message back until that time.
 */
#include "vorn/networking/emulator/internal_emulator.h"

#include "vorn/networking/routing/network_scene.h"

namespace Vorn::Networking {

using TimeManagement::TimeManager;

EmulatorQueue::EmulatorQueue(InternalEmulator& emulator) : emulator(emulator) {}

MessageHandle EmulatorQueue::Receive() {
    if (!front) front = messages.Dequeue();
    // A message that is not yet due stays in front, so the next call tests it again before taking
    // another.
    if (!front || !emulator || !emulator->time || front->timeToRecieveOn > emulator->time->gameTime) return {};
    return std::exchange(front, std::nullopt)->msg;
}

void EmulatorQueue::Send(MessageHandle message) {
    if (emulator) emulator->Send(message, *this);
}

void InternalEmulator::Send(const MessageHandle& message, const EmulatorQueue& from) {
    if (!connected || !time) return;
    // The due time is fixed at sending: at game time 1000000 with a latency of 0.25 it is 1250000,
    // whatever the latency becomes later.
    const std::int64_t due = time->gameTime + TimeManager::FromSeconds(latency);
    for (const auto& held : queues) {
        // A queue whose router has let go of it no longer locks and is passed over.
        if (const auto queue = held.lock(); queue && queue.get() != &from) queue->messages.Enqueue({message, due});
    }
}

void InternalEmulator::OnCreate() {
    time = Object().FindInSubtree<TimeManager>();
    // The peers still talk without it, only at once.
    if (!time) {
        Log::Guard([this] { Object().ThrowMissing(typeid(TimeManager), " on it or below it"); });
        return;
    }

    for (auto* router : Object().FindAllInSubtree<Messaging::NetworkScene>()) {
        const auto queue = std::make_shared<EmulatorQueue>(*this);
        queues.push_back(queue);
        router->AddConnection(queue);
    }
}

}  // namespace Vorn::Networking
