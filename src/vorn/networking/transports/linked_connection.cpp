/*
 * Passes a connection's calls on to its link, whose `Run` it starts on a thread of `IoThreads`.
 * Disposal only asks the link to stop; `HasEnded` turns true when the link sets `ended` itself.
 */
#include "vorn/networking/transports/linked_connection.h"

#include "vorn/engine/core/system/log.h"
#include "vorn/networking/transports/io/io_threads.h"

namespace Vorn::Networking {

void TransportLink::Dispose() {
    if (disposed.exchange(true)) return;
    if (!name.empty()) Log::Info(name + " Going Away");
    Stop();
}

LinkedConnection::LinkedConnection(std::shared_ptr<TransportLink> made) : link(std::move(made)) {
    if (!link->name.empty()) Log::Info(link->name + " Created.");
    // Each function owns a share of the link, which so outlives the handle until `Run` returns. A
    // parameter named `link` would hide the member here, and the captures would get a moved-from
    // pointer.
    IoThreads::Start([link = link] { link->Run(); }, [link = link] { link->Interrupt(); });
}

LinkedConnection::~LinkedConnection() {
    Dispose();
}

MessageHandle LinkedConnection::Receive() {
    return link->received.Take();
}

void LinkedConnection::Send(MessageHandle message) {
    link->Send(std::move(message));
}

void LinkedConnection::Dispose() {
    link->Dispose();
}

bool LinkedConnection::HasEnded() const {
    return link->ended;
}

}  // namespace Vorn::Networking
