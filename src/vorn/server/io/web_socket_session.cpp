#include <utility>

#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/websocket/error.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "vorn/networking/transports/io/frame.h"
#include "vorn/server/io/session.h"

namespace Vorn::Server {
namespace {

namespace beast = boost::beast;
using boost::system::error_code;

/// The most that a WebSocket header takes: that of a payload longer than 64 KiB (RFC 6455, section 5.2).
constexpr std::size_t LongestHeader = 10;

/// What the WebSocket stream runs on. Its reads from the socket wait while the session is held, so that a stream of
/// pings is held like one of messages; its writes (the handshake, pongs and the closing) are the session's own
/// answers, and join its output in order with the messages.
struct GatheringLayer {
    using executor_type = Socket::executor_type;

    executor_type get_executor() const { return next_layer().get_executor(); }
    Socket& next_layer() const { return session.GetSocket(); }

    template <class Buffers, class Handler>
    void async_read_some(const Buffers& buffers, Handler&& handler) {
        auto kept = std::make_shared<std::decay_t<Handler>>(std::forward<Handler>(handler));
        readWhenFree([this, buffers, kept] { next_layer().async_read_some(buffers, std::move(*kept)); });
    }

    template <class Buffers, class Handler>
    void async_write_some(const Buffers& buffers, Handler&& handler) {
        for (const asio::const_buffer buffer : beast::buffers_range_ref(buffers)) {
            session.Write({static_cast<const std::uint8_t*>(buffer.data()), buffer.size()});
        }
        Complete(std::forward<Handler>(handler), beast::buffer_bytes(buffers));
    }

    /// The session closes the socket when it hears that the stream has ended.
    template <class Handler>
    friend void async_teardown(beast::role_type /*role*/, GatheringLayer& layer, Handler&& handler) {
        layer.Complete(std::forward<Handler>(handler));
    }

    template <class Handler, class... Results>
    void Complete(Handler&& handler, Results... results) {
        asio::post(get_executor(), beast::bind_front_handler(std::forward<Handler>(handler), error_code(), results...));
    }

    Session& session;
    std::function<void(std::function<void()>)> readWhenFree;
};

class WebSocketSession final : public Session {
public:
    using Session::Session;

    /// Each frame as one binary message; the run of them as one piece of output, since they come from one sender.
    void Deliver(ByteView frames) override {
        if (!stream.is_open()) return;
        framed.clear();
        framed.reserve(frames.size() + LongestHeader);
        while (!frames.empty()) {
            const std::size_t size = sizeof(Networking::FrameHeader) + Networking::Packing::GetInt(frames, 0);
            AppendMessageHeader(size);
            framed.insert(framed.end(), frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(size));
            frames = frames.subspan(size);
        }
        Queue(framed, false);
        if (framed.capacity() > Ledger::Window) framed = Bytes();
    }

private:
    bool Handshakes() const override { return true; }

    void Start() override {
        // Messages are read piece by piece, and the rules have the limit of a frame. A message is one frame, so that
        // any longer one, such as one whose length has its top bit set, is refused as soon as its length is read.
        stream.read_message_max(sizeof(Networking::FrameHeader) + RoomService::LongestFromClient);
        stream.async_accept([this, self = shared_from_this()](error_code error) {
            if (error) return Drop("its WebSocket handshake failed: " + error.message());
            Handshaken();
            AwaitMessageBytes();
        });
    }

    void Resume() override {
        if (pendingRead) std::exchange(pendingRead, {})();
    }

    void AwaitMessageBytes() {
        stream.async_read_some(asio::buffer(buffer), [this, self = shared_from_this()](error_code error, auto count) {
            if (!IsOpen()) return;
            if (error) return Ended(error);
            Received({buffer.data(), count});
            AwaitMessageBytes();
        });
    }

    /// An orderly close, or the peer's going, is not worth a line; a broken rule of the protocol is.
    void Ended(error_code error) {
        const bool orderly = error == beast::websocket::error::closed || error == asio::error::eof ||
                             error == asio::error::connection_reset || error == asio::error::operation_aborted;
        orderly ? Close() : Drop("it broke the WebSocket protocol: " + error.message());
    }

    /// That of an unmasked binary message in one fragment.
    void AppendMessageHeader(std::size_t size) {
        std::array<std::uint8_t, LongestHeader> header{0x82, static_cast<std::uint8_t>(size)};
        std::size_t length = 2;
        if (size >= 126 && size <= 0xFFFF) {
            header[1] = 126;
            WriteNumber<std::uint16_t, std::endian::big>(header, 2, static_cast<std::uint16_t>(size));
            length = 4;
        } else if (size > 0xFFFF) {
            header[1] = 127;
            WriteNumber<std::uint64_t, std::endian::big>(header, 2, size);
            length = LongestHeader;
        }
        framed.insert(framed.end(), header.begin(), header.begin() + static_cast<std::ptrdiff_t>(length));
    }

    beast::websocket::stream<GatheringLayer, false> stream{
        GatheringLayer{*this, [this](std::function<void()> read) { ReadWhenFree(std::move(read)); }}};
    std::array<std::uint8_t, 8 << 10> buffer{};
    Bytes framed;
};

}  // namespace

std::shared_ptr<Session> MakeWebSocketSession(SessionTable& table, Socket socket, std::string name) {
    return std::make_shared<WebSocketSession>(table, std::move(socket), std::move(name));
}

}  // namespace Vorn::Server
