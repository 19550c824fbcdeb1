/*
 * Runs the room server on one thread around one asio io_context. Listeners accept TCP and
 * WebSocket peers and add each as a session to one shared table, which handlers touch from that
 * thread alone. Each turn of the loop runs a bounded number of ready handlers and then ends the
 * turn on the table, while a timer sweeps it at intervals. Listening is set up before the thread
 * starts, and the thread is joined before the sessions are cleared.
 */
#include "vorn/server/standalone_server.h"

#include <algorithm>
#include <thread>
#include <utility>

#include <boost/asio/steady_timer.hpp>
#include <fmt/core.h>

#include "vorn/engine/core/system/log.h"
#include "vorn/networking/transports/ip_endpoint.h"
#include "vorn/server/io/session.h"

namespace Vorn::Server {
namespace {

using asio::ip::tcp;
using boost::system::error_code;
using Networking::ConnectionType;
using Networking::IpEndpoint;

constexpr std::chrono::milliseconds AcceptPause{100};

tcp::endpoint ParseAddress(std::string_view address) {
    const auto [host, port] = IpEndpoint::SplitHostAndPort(address);
    const IpEndpoint resolved = IpEndpoint::Resolve(host, port);
    return {asio::ip::make_address(resolved.Address()), resolved.Port()};
}

/// Accepts the peers of one address into the session table.
class Listener {
public:
    // The acceptor opens, binds and listens here, and throws if it cannot. The pending handlers
    // hold `this`, so a listener must stay where it was built.
    Listener(asio::io_context& io, SessionTable& sessions, const tcp::endpoint& local, ConnectionType type)
        : sessions(sessions), type(type), acceptor(io.get_executor(), local), pause(io) {
        Accept();
    }

    // Asks the socket, not the options, so a requested port 0 comes out as the port that the
    // system picked.
    Networking::ConnectionDefinition Address() const { return Describe(acceptor.local_endpoint()); }

private:
    Networking::ConnectionDefinition Describe(const tcp::endpoint& endpoint) const {
        return {.send_to_ip = endpoint.address().to_string(),
                .send_to_port = std::to_string(endpoint.port()),
                .type = type};
    }

    void Accept() {
        acceptor.async_accept(remote, [this](error_code error, Socket socket) {
            if (error) return Pause(error);
            failing = false;
            // Must come before the next `Accept`, whose result overwrites `remote`, from which
            // `Admit` takes the name.
            Log::Guard([&] { Admit(std::move(socket)); });
            Accept();
        });
    }

    void Admit(Socket socket) {
        std::string name = Describe(remote).ToString();
        sessions.Add(type == ConnectionType::websocket
                         ? MakeWebSocketSession(sessions, std::move(socket), std::move(name))
                         : std::make_shared<Session>(sessions, std::move(socket), std::move(name)));
    }

    /// Out of descriptors, the connection idle longest in no room makes way; without one, the next attempt would fail
    /// at once, and the next. The peers wait in the backlog meanwhile.
    void Pause(error_code error) {
        const bool outOfDescriptors =
            error == asio::error::no_descriptors || error == boost::system::errc::too_many_files_open_in_system;
        if (outOfDescriptors && sessions.FreeDescriptor()) return Accept();
        // Only the first failure in a row is logged; the next accepted peer clears `failing`.
        if (!std::exchange(failing, true)) Log::Warning("Cannot accept more peers for now: " + error.message());
        pause.expires_after(AcceptPause);
        pause.async_wait([this](error_code) { Accept(); });
    }

    SessionTable& sessions;
    ConnectionType type;
    asio::basic_socket_acceptor<tcp, asio::io_context::executor_type> acceptor;
    asio::steady_timer pause;
    tcp::endpoint remote;
    bool failing = false;
};

}  // namespace

class StandaloneServer::Loop {
public:
    explicit Loop(const ServerOptions& options)
        : service(options.iceServers, options.budgets),
          sessions(service, {.handshake = options.handshakeLimit,
                             .firstMessage = options.firstMessageLimit,
                             .silence = options.silenceLimit,
                             .slowReader = options.slowReaderLimit,
                             .stalledMessage = options.stalledMessageLimit,
                             .connectionsPerSource = options.connectionsPerSource,
                             .unfinishedBytes = options.budgets.unfinishedBytes,
                             .unfinishedBytesPerSource = options.budgets.unfinishedBytesPerSource,
                             .backlogBytes = options.budgets.backlogBytes}) {
        // A failure to listen leaves the constructor while no thread runs yet, so there is nothing
        // to join.
        for (const auto& address : options.tcp) Listen(address, ConnectionType::tcp_client);
        for (const auto& address : options.webSocket) Listen(address, ConnectionType::websocket);
        // The timer is always pending from here on, which also keeps the io_context from running
        // out of work and stopping by itself.
        Sweep();
        thread = std::thread([this] {
            while (!io.stopped()) Log::Guard([this] { Turn(); });
        });
    }

    ~Loop() {
        // `stop` may be called from another thread and ends the wait in `run_one`. Once the thread
        // is joined, no handler can run while the sessions are cleared.
        io.stop();
        thread.join();
        sessions.Clear();
    }

    // Filled before the thread starts and not changed after, so other threads may read it without
    // a lock.
    std::vector<Networking::ConnectionDefinition> addresses;

private:
    void Listen(const std::string& address, ConnectionType type) {
        try {
            addresses.push_back(listeners.emplace_back(io, sessions, ParseAddress(address), type).Address());
        } catch (const boost::system::system_error& failure) {
            throw std::runtime_error(fmt::format("Cannot listen on {}: {}.", address, failure.code().message()));
        } catch (const std::invalid_argument& failure) {
            throw std::runtime_error(fmt::format("Cannot listen on {}: {}", address, failure.what()));
        }
    }

    /// Waits for work, takes about one piece from every peer that has some, and writes the results.
    void Turn() {
        io.run_one();
        // Does not wait: it stops when nothing is ready, or after as many handlers as there were
        // sessions when it began. With 3 sessions a turn runs at most 4 handlers, so `EndTurn` is
        // reached even under steady load.
        for (std::size_t left = sessions.Count(); left > 0 && io.poll_one() > 0;) --left;
        sessions.EndTurn();
    }

    void Sweep() {
        sweepTimer.expires_after(sessions.SweepInterval());
        sweepTimer.async_wait([this](error_code) {
            // Sets the timer again first, so a sweep that throws does not end the sweeping.
            Sweep();
            sessions.Sweep(std::chrono::steady_clock::now());
        });
    }

    // Declared first and so destroyed last, after the sessions, acceptors and timer that use it.
    // The 1 tells asio that a single thread runs it.
    asio::io_context io{1};
    RoomService service;
    SessionTable sessions;
    // A list never moves its elements, as the listeners' handlers need.
    std::list<Listener> listeners;
    asio::steady_timer sweepTimer{io};
    std::thread thread;
};

StandaloneServer::StandaloneServer(const ServerOptions& options) : loop(std::make_unique<Loop>(options)) {}

// Defined here, where `Loop` is complete, as the unique_ptr needs to delete it.
StandaloneServer::~StandaloneServer() = default;

const std::vector<Networking::ConnectionDefinition>& StandaloneServer::Addresses() const {
    return loop->addresses;
}

}  // namespace Vorn::Server
