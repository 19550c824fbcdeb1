#pragma once

#include <list>
#include <memory>
#include <utility>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include "vorn/server/room_service.h"

namespace Vorn::Server {

namespace asio = boost::asio;
using Socket = asio::basic_stream_socket<asio::ip::tcp, asio::io_context::executor_type>;

class Session;

/// How long after it was accepted a connection may go without finishing its handshake, or without a whole message.
struct Deadlines {
    std::chrono::milliseconds handshake;
    std::chrono::milliseconds firstMessage;
};

/// The open connections. What the rules deliver during one turn of the event loop is only gathered, and `EndTurn`
/// writes it: one call for each receiver, however many messages it gets.
class SessionTable {
public:
    /// How far one reader may fall behind before it is dropped.
    static constexpr std::size_t LongestBacklog = 32 << 20;

    /// Beyond this for all readers together, the slowest goes: many connections that never read would otherwise
    /// multiply one sender's bytes without bound.
    static constexpr std::size_t LongestTotalBacklog = 1 << 30;

    SessionTable(RoomService& service, Deadlines deadlines) : service(service), deadlines(deadlines) {}

    void Add(const std::shared_ptr<Session>& session);
    std::size_t Count() const { return sessions.size(); }
    void EndTurn();

    /// Closes every connection without telling the rules.
    void Clear();

private:
    friend class Session;

    void DropSlowest();

    RoomService& service;
    Deadlines deadlines;
    std::list<std::shared_ptr<Session>> sessions;
    std::vector<Session*> written;
    std::vector<Session*> closed;
    std::size_t totalBacklog = 0;
    Bytes readBuffer = Bytes(64 << 10);  ///< One for all, so that an idle connection costs next to nothing.
};

/// A connection that carries frames as they are, on a TCP stream.
class Session : public Client, public std::enable_shared_from_this<Session> {
public:
    Session(SessionTable& table, Socket socket, std::string name);

    void Deliver(ByteView frames) override { Write(frames); }
    void Drop(std::string_view reason) override;
    bool IsOpen() const final { return open; }

    /// Adds bytes to what this turn writes.
    void Write(ByteView bytes);
    Socket& GetSocket() { return socket; }

protected:
    /// Starts reading.
    virtual void Start() { AwaitBytes(); }

    /// Drops the connection `limit` from now unless `kept` holds by then, with `reason` in its log line.
    void Expect(std::chrono::milliseconds limit, std::function<bool()> kept, std::string reason);
    const Deadlines& GetDeadlines() const { return table.deadlines; }

    void Received(ByteView bytes) { table.service.Receive(*this, bytes); }

    /// Writes what the socket takes without a wait, and ends the connection.
    void Close();

private:
    friend class SessionTable;

    void Begin();
    void AwaitBytes();
    void Flush();
    bool WriteSome();
    void Consume(std::size_t count);
    std::size_t Backlog() const { return output.size() - sent; }

    SessionTable& table;
    std::list<std::shared_ptr<Session>>::iterator place;
    Socket socket;
    std::list<asio::steady_timer> deadlines;
    Bytes output;
    std::size_t sent = 0;
    bool flushDue = false;
    bool open = true;
};

/// A connection that carries each frame as one binary WebSocket message.
std::shared_ptr<Session> MakeWebSocketSession(SessionTable& table, Socket socket, std::string name);

}  // namespace Vorn::Server
