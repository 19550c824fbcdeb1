#pragma once

#include <functional>
#include <memory>

#include "vorn/engine/core/system/action_queue.h"
#include "vorn/networking/transports/tcp_server.h"

namespace Vorn::Networking {

/// Where the peers that listeners accept wait for the main thread. A listener's thread posts an action for each peer,
/// and the owner runs these in its frames: each hands its connection to `arrive`.
///
///     AcceptedConnections accepted{[this](auto connection) { AddClient(std::move(connection)); }};
///     accepted.ListenTo(server);  // at creation
///     accepted.PassOnAll();       // in each frame
class AcceptedConnections {
public:
    using Arrive = std::function<void(std::shared_ptr<INetworkConnection>)>;

    /// `arrive` is called only inside `PassOnOne` and `PassOnAll`, on their thread, so it may reach the owner.
    explicit AcceptedConnections(Arrive arrive) : arrive(std::move(arrive)) {}

    AcceptedConnections(const AcceptedConnections&) = delete;
    AcceptedConnections& operator=(const AcceptedConnections&) = delete;

    /// The connections still waiting are let go, and those that the listeners accept from now on.
    ~AcceptedConnections() { actions->Close(); }

    /// From now on the peers that `server` accepts wait here. The server may outlive this.
    void ListenTo(INetworkConnectionServer& server);

    /// From any thread: `connection` waits here as an accepted peer would.
    void Add(std::shared_ptr<INetworkConnection> connection) const;

    /// Hands the connection that has waited longest to `arrive`, if there is one, and tells whether there was.
    bool PassOnOne() const { return actions->RunOne(arrive); }

    /// Hands over every connection that waits, in the order they came.
    void PassOnAll() const { actions->RunAll(arrive); }

private:
    using Actions = ActionQueue<const Arrive&>;

    Arrive arrive;
    std::shared_ptr<Actions> actions = std::make_shared<Actions>();  ///< Shared with the listeners' threads.
};

}  // namespace Vorn::Networking
