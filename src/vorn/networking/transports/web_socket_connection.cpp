#include "vorn/networking/transports/web_socket_connection.h"

#include <functional>
#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <fmt/core.h>
#include <unistd.h>

#include "vorn/engine/core/system/log.h"
#include "vorn/networking/transports/io/frame.h"
#include "vorn/networking/transports/ip_endpoint.h"

namespace Vorn::Networking {
namespace {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using asio::use_awaitable;
using asio::ip::tcp;
using Task = asio::awaitable<void>;

constexpr std::size_t ReceiveBufferSize = 10000;
constexpr std::chrono::seconds ClosingTime{2};

}  // namespace

/// Its three tasks all run on the one thread that calls `Run`. Receiving and sending end apart: a failure or a close
/// met by one leaves the other going for as long as the stream can carry it.
class WebSocketConnection::Link final : public TransportLink {
public:
    explicit Link(const ConnectionDefinition& definition)
        : authority(definition.send_to_ip + ':' + definition.send_to_port) {}

    void Run() override {
        Start(Connect());
        io.run();
        ended = true;
    }

    void Send(MessageHandle message) override {
        if (disposed) throw std::logic_error("A WebSocket connection cannot send once it is disposed.");
        if (outbox.Push(std::move(message))) asio::post(io, [this] { senderPause.cancel(); });
    }

    /// A process that ends in order gives the server its closing handshake too.
    void Interrupt() override { Dispose(); }

    void Stop() override {
        outbox.Close();
        asio::post(io, [this] {
            if (finished) return;
            if (sendingEnded) return Finish();  // Nothing is left to start the closing handshake.
            senderPause.cancel();
            closingDeadline.expires_after(ClosingTime);
            closingDeadline.async_wait([this](auto) { Finish(); });
        });
    }

private:
    /// Once the last task has ended, nothing is left to wait for.
    void Start(
        Task task, std::function<void()> afterwards = [] {}) {
        ++running;
        asio::co_spawn(io, std::move(task), [this, afterwards](const std::exception_ptr& failure) {
            if (failure && !finished && !disposed) Report(failure);
            afterwards();
            if (--running == 0) Finish();
        });
    }

    void Report(const std::exception_ptr& failure) const {
        try {
            std::rethrow_exception(failure);
        } catch (const boost::system::system_error& error) {
            Log::Exception(std::runtime_error(fmt::format("ws://{}: {}", authority, error.code().message())));
        } catch (...) {
            Log::CurrentException();
        }
    }

    /// Ends every wait, so that the tasks and then `Run` return.
    void Finish() {
        finished = true;
        outbox.Abandon();
        senderPause.cancel();
        closingDeadline.cancel();
        boost::system::error_code ignored;
        roomSignal.reset();
        received.Close();
        stream.next_layer().close(ignored);
    }

    Task Connect() {
        const auto [host, port] = IpEndpoint::SplitHostAndPort(authority);
        boost::system::error_code unresolved;  // Said as the TCP transport says it.
        const auto endpoints = tcp::resolver(io).resolve(host, port, unresolved);
        if (unresolved) {
            throw std::invalid_argument(
                fmt::format("Cannot resolve the address \"{}\": {}.", host, unresolved.message()));
        }
        co_await asio::async_connect(stream.next_layer(), endpoints, use_awaitable);
        stream.next_layer().set_option(tcp::no_delay(true));

        stream.binary(true);
        stream.auto_fragment(false);
        stream.read_message_max(0);  // Messages are read piece by piece, and the frame reader has the limit.
        co_await stream.async_handshake(authority, "/", use_awaitable);

        Start(ReceiveMessages());
        Start(SendMessages(), [this] {
            sendingEnded = true;
            outbox.Abandon();  // What is sent from now on is let go at once.
        });
    }

    /// A close from the server ends it quietly; a length that the frame reader refuses ends it with a report, and
    /// leaves the stream to the sender.
    Task ReceiveMessages() {
        FrameReader reader(MessagePool::Shared());
        for (Bytes buffer(ReceiveBufferSize);;) {
            boost::system::error_code error;
            const std::size_t count =
                co_await stream.async_read_some(asio::buffer(buffer), asio::redirect_error(use_awaitable, error));
            if (error == websocket::error::closed) co_return;
            if (error) throw boost::system::system_error(error);

            ByteView input(buffer.data(), count);
            while (MessageHandle message = reader.Read(input)) {
                if (!input.empty() || !stream.is_message_done()) {
                    Log::Info("Unexpected message fragmentation across WebSocket frames.");
                }
                received.Put(std::move(message));
            }
            co_await AwaitRoom();
        }
    }

    Task AwaitRoom() {
        while (received.IsFull()) {
            received.ExpectRoom();
            if (!roomSignal) roomSignal.emplace(io, dup(received.RoomSignal().Number()));
            co_await roomSignal->async_wait(asio::posix::descriptor_base::wait_read, use_awaitable);
            received.TakeRoom();
        }
    }

    Task SendMessages() {
        for (std::vector<MessageHandle> batch; outbox.Take(batch);) {
            if (batch.empty()) co_await Pause();
            for (const MessageHandle& message : batch) {
                const FrameHeader header = HeaderFor(*message);
                co_await Write(false, asio::buffer(header));
                co_await Write(true, asio::buffer(message->Data().data(), message->length));
            }
        }
        const websocket::close_reason reason(websocket::close_code::normal, "OK");
        if (stream.is_open()) co_await stream.async_close(reason, use_awaitable);
    }

    /// Fails, and so ends sending, once the stream can carry nothing more: after the server's close, or after a
    /// fault of the stream that receiving met first.
    Task Write(bool last, asio::const_buffer bytes) {
        if (!stream.is_open()) throw CannotSend();
        boost::system::error_code error;
        co_await stream.async_write_some(last, bytes, asio::redirect_error(use_awaitable, error));
        if (error == asio::error::operation_aborted && !stream.is_open()) throw CannotSend();
        if (error) throw boost::system::system_error(error);
    }

    std::runtime_error CannotSend() const {
        const websocket::close_reason& reason = stream.reason();
        if (reason.code == websocket::close_code::none) {
            return std::runtime_error(fmt::format("ws://{}: cannot send, the connection has failed", authority));
        }
        return std::runtime_error(fmt::format("ws://{}: cannot send, the server closed the connection ({} {})",
                                              authority, static_cast<int>(reason.code),
                                              std::string_view(reason.reason.data(), reason.reason.size())));
    }

    Task Pause() {
        boost::system::error_code cancelled;
        co_await senderPause.async_wait(asio::redirect_error(use_awaitable, cancelled));
    }

    const std::string authority;
    bool finished = false;
    bool sendingEnded = false;
    int running = 0;  ///< Tasks that have not ended yet.

    asio::io_context io;
    websocket::stream<tcp::socket, false> stream{io};
    asio::steady_timer senderPause{io, asio::steady_timer::time_point::max()};
    asio::steady_timer closingDeadline{io};
    std::optional<asio::posix::stream_descriptor> roomSignal;  ///< Made the first time that it is full.
};

WebSocketConnection::WebSocketConnection(const ConnectionDefinition& definition)
    : LinkedConnection(std::make_shared<Link>(definition)) {}

}  // namespace Vorn::Networking
