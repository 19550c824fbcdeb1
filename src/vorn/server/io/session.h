#pragma once

#include <functional>
#include <list>
#include <memory>
#include <utility>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "vorn/server/ledger.h"
#include "vorn/server/room_service.h"

namespace Vorn::Server {

namespace asio = boost::asio;
using Socket = asio::basic_stream_socket<asio::ip::tcp, asio::io_context::executor_type>;

class Session;

/// The open connections. What the rules deliver during one turn of the event loop is only gathered, and `EndTurn`
/// writes it: one call for each receiver, however many messages it gets. Who pays for what is the ledger's.
class SessionTable {
public:
    SessionTable(RoomService& service, Limits limits) : service(service), ledger(service, limits) {}

    /// Closes a connection from a source that holds its share already at once.
    void Add(const std::shared_ptr<Session>& session);
    std::size_t Count() const { return sessions.size(); }
    void EndTurn();
    void Sweep(std::chrono::steady_clock::time_point now) { ledger.Sweep(now); }
    Clock::duration SweepInterval() const { return ledger.SweepInterval(); }
    bool FreeDescriptor() { return ledger.FreeDescriptor(); }

    /// Closes every connection without telling the rules.
    void Clear();

private:
    friend class Session;

    void WriteAndClose();

    RoomService& service;
    Ledger ledger;
    std::list<std::shared_ptr<Session>> sessions;
    std::vector<Session*> written;
    std::vector<Session*> closed;
    Bytes readBuffer = Bytes(64 << 10);  ///< One for all, so that an idle connection costs next to nothing.
};

/// A connection that carries frames as they are, on a TCP stream.
class Session : public Client, public std::enable_shared_from_this<Session> {
public:
    Session(SessionTable& table, Socket socket, std::string name);

    void Deliver(ByteView frames) override { Queue(frames, false); }
    void Drop(std::string_view reason) override;
    bool IsOpen() const final { return open; }

    /// Queues the server's own bytes for it, such as those of its WebSocket stream: what it makes the server answer.
    void Write(ByteView bytes) { Queue(bytes, true); }
    Socket& GetSocket() { return socket; }

    /// Writes what the socket takes without a wait, and ends the connection.
    void Close();

protected:
    /// Starts reading; a transport with a handshake says so to `Begin`.
    virtual void Start() { AwaitBytes(); }
    virtual bool Handshakes() const { return false; }
    void Handshaken() { table.ledger.Handshaken(*this); }

    /// Goes on reading after it was held.
    virtual void Resume() { ReadSome(); }

    /// Calls `read` now, or once the ledger lets it be read again.
    void ReadWhenFree(std::function<void()> read);

    void Queue(ByteView bytes, bool ownAnswer);
    void Received(ByteView bytes);

    std::function<void()> pendingRead;

private:
    friend class SessionTable;
    friend class Ledger;

    void Begin();
    void AwaitBytes();
    void ReadSome();
    void Flush();
    bool WriteSome();

    SessionTable& table;
    Account account{*this};
    std::list<std::shared_ptr<Session>>::iterator place;
    Socket socket;
    bool flushDue = false;
    bool open = true;
};

/// A connection that carries each frame as one binary WebSocket message.
std::shared_ptr<Session> MakeWebSocketSession(SessionTable& table, Socket socket, std::string name);

}  // namespace Vorn::Server
