/*
 * Runs one TCP stream on three threads that share a `Link`. The monitor thread, in `Run`, starts a
 * receiving thread and waits for it; that one gets the socket connected, starts the sending thread
 * and then reads frames into the callback or the inbox. The sending thread empties the outbox in
 * batches. When a direction ends it usually stops the other, by closing the outbox and
 * interrupting the waits. `Run` then joins both, gives the descriptors back, sets `ended` and
 * calls the closing callback last.
 */
#include "vorn/networking/transports/tcp_connection.h"

#include <thread>

#include <fmt/core.h>

#include "vorn/engine/core/system/log.h"
#include "vorn/networking/transports/io/frame.h"
#include "vorn/networking/transports/io/socket.h"

namespace Vorn::Networking {
namespace {

constexpr std::size_t ReceiveBufferSize = 64 << 10;

// Who makes the stream: `ClientEnd` connects, `ServerEnd` listens for a single peer, and
// `Accepted` comes with its socket already connected.
enum class Role { ClientEnd, ServerEnd, Accepted };

Role RoleOf(const ConnectionDefinition& definition) {
    if (definition.type == ConnectionType::tcp_client) return Role::ClientEnd;
    if (definition.type == ConnectionType::tcp_server) return Role::ServerEnd;
    throw std::invalid_argument("A TCP connection needs a tcp_client or tcp_server definition.");
}

IpEndpoint EndpointOf(const ConnectionDefinition& definition) {
    return RoleOf(definition) == Role::ServerEnd
               ? IpEndpoint::Resolve(definition.listen_on_ip, definition.listen_on_port)
               : IpEndpoint::Resolve(definition.send_to_ip, definition.send_to_port);
}

/// Drops the first `count` bytes of `pieces`.
void Advance(std::span<iovec>& pieces, std::size_t count) {
    // With pieces of 10 and 100 bytes and a count of 30, the first is dropped, 20 remain, and the
    // second then starts at its byte 20 with 80 left. The `>=` also drops a piece of length 0,
    // such as the body of an empty message, which would otherwise keep the sending loop going.
    for (; !pieces.empty() && count >= pieces.front().iov_len; pieces = pieces.subspan(1)) {
        count -= pieces.front().iov_len;
    }
    if (pieces.empty()) return;
    pieces.front() = {static_cast<std::uint8_t*>(pieces.front().iov_base) + count, pieces.front().iov_len - count};
}

}  // namespace

class TCPConnection::Link final : public TransportLink {
public:
    Link(Role role, const IpEndpoint& endpoint, std::string name)
        : TransportLink(std::move(name)), role(role), endpoint(endpoint) {}

    explicit Link(Socket accepted)
        : Link(Role::Accepted, accepted.RemoteEndpoint(), accepted.RemoteEndpoint().ToString()) {
        // Moved only here, after the delegated constructor has taken the endpoint and the name
        // from `accepted`.
        socket = std::move(accepted);
    }

    /// The body of the monitor thread.
    void Run() override {
        Log::Guard([this] { std::thread(&Link::Serve, this, &Link::ConnectAndReceive).join(); });
        // The receiving thread sets `sendThread`, so it may be looked at only once that thread has
        // been joined.
        if (sendThread.joinable()) sendThread.join();
        outbox.Abandon();
        // Neither thread uses the socket any more. The exchange leaves the member empty, and the
        // old socket goes at the end of this statement. If no connection was made, there is
        // nothing to shut down.
        std::exchange(socket, {}).Shutdown();
        // A router keeps its ended connections, however many peers come and go.
        interrupter.Close();
        received.Close();
        // Set before the callback runs, so that the callback already sees `HasEnded` as true.
        ended = true;

        Log::Info(name + " Closed.");
        if (const auto callback = Callback(onConnectionClosed)) callback();
    }

    void Stop() override { StopFirst(); }

    const Role role;
    const IpEndpoint endpoint;

    // Guards the two callbacks below, which the user may replace while the threads run.
    std::mutex callbackMutex;
    std::function<void(MessageHandle)> onMessageReceived;
    std::function<void()> onConnectionClosed;

private:
    /// Tells whether this call was the one that stopped it.
    bool StopFirst() {
        const bool first = !stopped.exchange(true);
        // The sending thread may sleep in the outbox or in a `poll`, so both are woken. It still
        // takes what was queued before the closing, and writes it for as long as the kernel has
        // room, because `Send` waits only when it must.
        outbox.Close();
        interrupter.Interrupt();
        return first;
    }

    template <class Function>
    Function Callback(const Function& callback) {
        // Returns a copy, so that the callback runs without the lock and may itself set another
        // one.
        const std::scoped_lock lock(callbackMutex);
        return callback;
    }

    /// Runs one direction and then stops the other. Only the first failure is news: the rest follows from it.
    void Serve(void (Link::*direction)()) {
        try {
            (this->*direction)();
        } catch (const Interrupted&) {
        } catch (const std::system_error& failure) {
            // A peer that closes with our bytes unread resets the stream rather than ending it: it closed all the same.
            const bool closedByPeer =
                failure.code() == std::errc::broken_pipe || failure.code() == std::errc::connection_reset;
            // What the peer said before it closed is still to be read, up to the end of the stream.
            if (closedByPeer && direction == &Link::SendQueued) return outbox.Abandon();
            // `StopFirst` stands on the left because it has to run even when the peer closed and
            // nothing is logged.
            if (StopFirst() && !closedByPeer) Log::Exception(std::runtime_error(name + ": " + failure.what()));
        } catch (...) {
            if (StopFirst()) Log::CurrentException();
        }
        // Reached after an ordinary end and after `Interrupted` too. Stopping a second time
        // changes nothing.
        Stop();
    }

    void ConnectAndReceive() {
        if (role == Role::ClientEnd) socket = ConnectToServer();
        // The listener is a temporary that goes at the end of this statement, so no second peer
        // can connect.
        if (role == Role::ServerEnd) socket = Socket::Listen(endpoint, 1).Accept(interrupter);
        // Started only now, when the socket is connected and will not be assigned again until both
        // threads are joined. Messages sent earlier wait in the outbox.
        sendThread = std::thread(&Link::Serve, this, &Link::SendQueued);

        FrameReader reader(pool);
        const PooledBytes buffer(ReceiveBufferSize);
        for (ByteView input; !(input = socket.Receive(buffer.Span(), interrupter)).empty();) {
            // Copied once for each buffer, so a callback that is replaced still gets the rest of
            // the messages in this one.
            const auto callback = Callback(onMessageReceived);
            while (MessageHandle message = reader.Read(input)) {
                callback ? callback(std::move(message)) : received.Put(std::move(message));
            }
            // Checked after the whole buffer has been read, so the inbox may pass its bound by the
            // messages that this buffer completed.
            received.AwaitRoom(interrupter);
        }
    }

    /// A server that is not there yet is said at once, and again when it answers after all.
    Socket ConnectToServer() {
        bool refused = false;
        Socket connected = Socket::Connect(endpoint, interrupter, [this, &refused] {
            refused = true;
            Log::Info(
                fmt::format("{} Refused: nothing listens there yet, so this peer is alone until something does. It "
                            "tries again every {} ms.",
                            name, Socket::ConnectRetryInterval.count()));
        });
        if (refused) Log::Info(name + " Connected.");
        return connected;
    }

    void SendQueued() {
        std::vector<MessageHandle> batch;
        std::vector<FrameHeader> headers;
        std::vector<iovec> pieces;
        while (outbox.WaitAndTake(batch)) {
            // Sized before any address is taken: `pieces` points into `headers`, and growing it
            // inside the loop would leave those pointers dangling. `batch` keeps the messages
            // alive until the next take.
            headers.resize(batch.size());
            pieces.clear();
            for (std::size_t i = 0; i < batch.size(); ++i) {
                headers[i] = HeaderFor(*batch[i]);
                pieces.push_back({headers[i].data(), headers[i].size()});
                pieces.push_back({batch[i]->Data().data(), batch[i]->length});
            }
            // One call may write only a part. Three messages make six pieces, and if it stops in
            // the middle of the fourth, the next call goes on from that very byte.
            for (std::span rest(pieces); !rest.empty();) Advance(rest, socket.Send(rest, interrupter));
        }
    }

    Interrupter interrupter;
    std::atomic<bool> stopped = false;
    Socket socket;
    MessagePool pool;
    std::thread sendThread;
};

// The endpoint is resolved here, on the caller's thread, so this may block, and it throws if the
// definition or the address is bad.
TCPConnection::TCPConnection(const ConnectionDefinition& definition)
    : TCPConnection(std::make_shared<Link>(RoleOf(definition), EndpointOf(definition), definition.ToString())) {}

TCPConnection::TCPConnection(const IpEndpoint& remote)
    : TCPConnection(std::make_shared<Link>(Role::ClientEnd, remote, remote.ToString())) {}

TCPConnection::TCPConnection(Socket accepted) : TCPConnection(std::make_shared<Link>(std::move(accepted))) {}

TCPConnection::TCPConnection(const std::shared_ptr<Link>& link) : LinkedConnection(link) {}

const IpEndpoint& TCPConnection::Endpoint() const {
    return LinkAs<Link>().endpoint;
}

bool TCPConnection::ServerEnd() const {
    return LinkAs<Link>().role == Role::ServerEnd;
}

void TCPConnection::SetOnMessageReceived(std::function<void(MessageHandle)> callback) {
    Link& link = LinkAs<Link>();
    // The link's thread is already running by now. Messages that came before the callback was set
    // are in the inbox, and have to be fetched with `Receive`.
    const std::scoped_lock lock(link.callbackMutex);
    link.onMessageReceived = std::move(callback);
}

void TCPConnection::SetOnConnectionClosed(std::function<void()> callback) {
    Link& link = LinkAs<Link>();
    // `Run` reads this callback once, as it ends, so one that is set later is not called.
    const std::scoped_lock lock(link.callbackMutex);
    link.onConnectionClosed = std::move(callback);
}

}  // namespace Vorn::Networking
