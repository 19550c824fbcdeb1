#pragma once

#include <functional>
#include <memory>

#include "vorn/networking/routing/network_connection.h"
#include "vorn/networking/transports/ip_endpoint.h"

namespace Vorn::Networking {

/// A listener that produces connections.
class INetworkConnectionServer {
public:
    using ConnectionCallback = std::function<void(std::shared_ptr<INetworkConnection>)>;

    virtual ~INetworkConnectionServer() = default;

    /// `callback` gets each accepted peer, one at a time and never on the main thread. One call may still be under way
    /// when `Dispose` returns, so it should share the ownership of what it touches.
    virtual void SetOnConnection(ConnectionCallback callback) = 0;

    /// Stops listening, as destroying it does. The connections already produced go on.
    virtual void Dispose() = 0;
};

/// Accepts any number of TCP peers. It listens from construction, which throws if it cannot; peers that come before
/// there is a callback wait for one. When it cannot accept (out of descriptors, say), it logs that once and tries again
/// every 100 ms, while callers wait in its queue.
class TCPServer final : public INetworkConnectionServer {
public:
    /// On every local address, and a port that the system picks.
    TCPServer();
    TCPServer(const std::string& address, std::string_view port);
    explicit TCPServer(const IpEndpoint& local);

    TCPServer(const TCPServer&) = delete;
    TCPServer& operator=(const TCPServer&) = delete;
    ~TCPServer() override;

    void SetOnConnection(ConnectionCallback callback) override;
    void Dispose() override;

    /// Where it listens, with the port that the system picked for 0.
    const IpEndpoint& Endpoint() const { return endpoint; }

private:
    struct Listener;

    std::shared_ptr<Listener> listener;
    IpEndpoint endpoint;
};

}  // namespace Vorn::Networking
