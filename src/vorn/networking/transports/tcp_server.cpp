#include "vorn/networking/transports/tcp_server.h"

#include <mutex>

#include "vorn/networking/transports/io/io_threads.h"
#include "vorn/networking/transports/io/socket.h"
#include "vorn/networking/transports/tcp_connection.h"

namespace Vorn::Networking {

struct TCPServer::Listener {
    static constexpr int Backlog = 100;

    explicit Listener(const IpEndpoint& local) : socket(Socket::Listen(local, Backlog)) {}

    void AcceptPeers() {
        try {
            for (;;) {
                auto connection = std::make_shared<TCPConnection>(socket.Accept(interrupter));
                if (const auto callback = Callback()) callback(std::move(connection));
            }
        } catch (const Interrupted&) {
        }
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
