#include "vorn/networking/transports/tcp_server.h"

#include <mutex>

#include <fmt/core.h>

#include "vorn/engine/core/system/log.h"
#include "vorn/networking/transports/io/io_threads.h"
#include "vorn/networking/transports/io/socket.h"
#include "vorn/networking/transports/tcp_connection.h"

namespace Vorn::Networking {

struct TCPServer::Listener {
    static constexpr int Backlog = 100;

    /// Out of descriptors, the next attempt would fail at once, and the next. The callers wait in the queue meanwhile.
    static constexpr std::chrono::milliseconds FailurePause{100};

    explicit Listener(const IpEndpoint& local) : socket(Socket::Listen(local, Backlog)) {}

    void AcceptPeers() {
        try {
            for (bool failing = false;;) {
                try {
                    auto connection = std::make_shared<TCPConnection>(socket.Accept(interrupter));
                    failing = false;
                    if (const auto callback = Callback()) callback(std::move(connection));
                } catch (const std::exception& failure) {
                    if (!std::exchange(failing, true)) LogFailure(failure);
                    interrupter.Sleep(FailurePause);
                }
            }
        } catch (const Interrupted&) {
        }
    }

    void LogFailure(const std::exception& failure) const {
        Log::Warning(fmt::format("The TCP listener on {} cannot accept more peers for now: {}",
                                 socket.LocalEndpoint().ToString(), failure.what()));
    }

    ConnectionCallback Callback() {
        const std::scoped_lock lock(mutex);
        return onConnection;
    }

    void Stop() {
        interrupter.Interrupt();
        // Closing the listener would reset the calls that wait in its queue, which their callers report as errors.
        // Taken and hung up, they end in order. No more than the queue holds are taken, so that callers who keep
        // coming cannot hold up whoever stops it.
        for (int taken = 0; taken < Backlog; ++taken) {
            const std::optional<Socket> waiting = socket.TryAccept();
            if (!waiting) break;
            waiting->Shutdown();
        }
        socket.Shutdown();
    }

    const Socket socket;
    Interrupter interrupter;
    std::once_flag accepting;
    std::mutex mutex;
    ConnectionCallback onConnection;
};

TCPServer::TCPServer() : TCPServer("0.0.0.0", "0") {}

TCPServer::TCPServer(const std::string& address, std::string_view port)
    : TCPServer(IpEndpoint::Resolve(address, port)) {}

TCPServer::TCPServer(const IpEndpoint& local)
    : listener(std::make_shared<Listener>(local)), endpoint(listener->socket.LocalEndpoint()) {}

TCPServer::~TCPServer() {
    Dispose();
}

void TCPServer::SetOnConnection(ConnectionCallback callback) {
    {
        const std::scoped_lock lock(listener->mutex);
        listener->onConnection = std::move(callback);
    }
    std::call_once(listener->accepting, [listener = listener] {
        IoThreads::Start([listener] { listener->AcceptPeers(); }, [listener] { listener->Stop(); });
    });
}

void TCPServer::Dispose() {
    listener->Stop();
}

}  // namespace Vorn::Networking
