/*
 * Carries each message as one UDP datagram: a four-byte length, then the bytes. `Run` opens the
 * socket, starts a second thread on `SendQueued`, then receives on its own thread until it is
 * interrupted or fails. Both threads share the socket and the interrupter, so `Run` joins the
 * sender before it lets the socket go. A malformed datagram or an overlong message is logged and
 * skipped, while other failures end the direction that met them.
 */
#include "vorn/networking/transports/udp_connection.h"

#include <thread>

#include <fmt/core.h>

#include "vorn/engine/core/system/log.h"
#include "vorn/networking/transports/io/frame.h"
#include "vorn/networking/transports/io/socket.h"

namespace Vorn::Networking {
namespace {

/// Repeats `call` past the reports of earlier datagrams that found nobody listening: the other end may not be up yet.
template <class Call>
auto PastRefusals(Call call) {
    for (;;) {
        try {
            return call();
        } catch (const std::system_error& failure) {
            // The system reports a refusal on a later call, before that call moves any data, so
            // repeating it sends nothing twice.
            if (failure.code() != std::errc::connection_refused) throw;
        }
    }
}

}  // namespace

IncompleteMessageException::IncompleteMessageException()
    : std::runtime_error(
          "Connectionless socket Receive() call has returned too little data for a complete message. This should not "
          "be possible.") {}

class UDPConnection::Link final : public TransportLink {
public:
    explicit Link(const ConnectionDefinition& definition)
        : TransportLink(definition.ToString()), definition(definition) {}

    /// The body of the receive thread. The two directions end independently.
    void Run() override {
        std::thread sendThread;
        try {
            socket = Socket::Datagram(IpEndpoint::ParseIPv4(definition.listen_on_ip, definition.listen_on_port),
                                      IpEndpoint::ParseIPv4(definition.send_to_ip, definition.send_to_port));
            sendThread = std::thread(&Link::SendQueued, this);
            ReceiveDatagrams();
        } catch (const Interrupted&) {
            Log::Info(name + " Receive Shutdown.");
        } catch (...) {
            Log::CurrentException();
        }
        ended = true;
        // After a failed receive the sender may still be at work, and this waits for it to end.
        // The socket can be released only afterwards, as sends use it until then.
        if (sendThread.joinable()) sendThread.join();
        outbox.Abandon();
        socket = {};
        received.Close();
    }

    void Stop() override {
        outbox.Close();
        interrupter.Interrupt();
    }

private:
    void ReceiveDatagrams() {
        for (const PooledBytes buffer(UDP_MAX_DATAGRAM_SIZE);;) {
            const ByteView datagram = PastRefusals([&] { return socket.Receive(buffer.Span(), interrupter); });
            // The size test comes first: under four bytes there is no whole length to read, and
            // the subtraction would wrap. A datagram of 10 bytes must announce 6; a negative
            // length matches nothing, as `cmp_equal` compares by value.
            if (datagram.size() >= HEADERSIZE &&
                std::cmp_equal(Packing::GetInt(datagram, 0), datagram.size() - HEADERSIZE)) {
                received.Put(pool.Rent(datagram.subspan(HEADERSIZE)));
                received.AwaitRoom(interrupter);
            } else if (!datagram.empty()) {
                Log::Exception(IncompleteMessageException());
            }
        }
    }

    void SendQueued() {
        try {
            for (std::vector<MessageHandle> batch; outbox.WaitAndTake(batch);) {
                for (const MessageHandle& message : batch) SendDatagram(*message);
            }
        } catch (const Interrupted&) {
        } catch (...) {
            outbox.Abandon();
            Log::Error("Unhandled Exception in " + name);
            return Log::CurrentException();
        }
        Log::Info(name + " Send Shutdown.");
    }

    void SendDatagram(const ReferenceCountedMessage& message) {
        constexpr std::size_t longest = UDP_MAX_DATAGRAM_SIZE - HEADERSIZE;
        if (message.length == 0) return;
        if (message.length > longest) {
            return Log::Exception(std::length_error(fmt::format(
                "Message size {0} exceeds the maximum payload size of {1} bytes", message.length, longest)));
        }

        // `pieces` points into this header, so it must outlive the send.
        FrameHeader header = HeaderFor(message);
        const iovec pieces[] = {{header.data(), header.size()}, {message.Data().data(), message.length}};
        try {
            if (PastRefusals([&] { return socket.Send(pieces, interrupter); }) != HEADERSIZE + message.length) {
                Log::Exception(std::runtime_error(
                    "Socket.Send() sent the wrong number of bytes in UDP mode. This is unexpected."));
            }
        } catch (const std::system_error& failure) {
            // IPv4 itself carries a few bytes less than the longest message.
            if (failure.code() != std::errc::message_size) throw;
            // A message of 65504 to 65531 bytes passes the length check but ends here: IPv4 leaves
            // 65507 bytes for header and message together. Just this message is lost, and the
            // batch goes on.
            Log::Exception(failure);
        }
    }

    const ConnectionDefinition definition;
    Interrupter interrupter;
    Socket socket;
    MessagePool pool;
};

UDPConnection::UDPConnection(const ConnectionDefinition& definition)
    : LinkedConnection(std::make_shared<Link>(definition)) {}

}  // namespace Vorn::Networking
