/*
 * Runs the body as a packaged task, whose future tells Wait that it ended and hands Join what it
 * threw.
 */
#include "vorn/networking/structures/threading.h"

namespace Vorn::Networking::Quenor::Threading {

WaitableThread::WaitableThread(std::function<void(std::stop_token)> body) : body(std::move(body)) {}

void WaitableThread::Start() {
    // Start moves the task away, which leaves body invalid for a second call.
    if (!body.valid()) throw std::logic_error("A thread can be started only once.");
    thread = std::jthread(std::move(body));
}

bool WaitableThread::Wait(std::chrono::nanoseconds limit) const {
    return signal.wait_for(limit) == std::future_status::ready;
}

void WaitableThread::Join() {
    thread.join();
    signal.get();
}

}  // namespace Vorn::Networking::Quenor::Threading
