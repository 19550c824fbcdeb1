#pragma once

#include <list>
#include <memory>
#include <optional>
#include <utility>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include "vorn/server/room_service.h"

namespace Vorn::Server {

namespace asio = boost::asio;
using Socket = asio::basic_stream_socket<asio::ip::tcp, asio::io_context::executor_type>;

class Session;

/// How long a connection may go without what it owes.
struct Deadlines {
    /// After it was accepted: to finish its handshake, and to send a whole message.
    std::chrono::milliseconds handshake;
    std::chrono::milliseconds firstMessage;

    /// To catch up, for a reader that is `HoldingBacklog` behind; and to send a message, for a connection in no room.
    std::chrono::milliseconds slowReader;
    std::chrono::milliseconds silence;
};

/// The open connections. What the rules deliver during one turn of the event loop is only gathered, and `EndTurn`
/// writes it: one call for each receiver, however many messages it gets.
///
/// A sender is read no faster than its room takes what it sends: while it, or a member of its room, is
/// `HoldingBacklog` behind, nothing more is read from it. It waits in the kernel's buffers, and then its own, until the
/// room has caught up; so a member who floods its room slows only itself and those who share the room with it, and a
/// reader who reads nothing holds its room back for `Deadlines::slowReader` at most, and is then dropped.
class SessionTable {
public:
    /// How far behind a reader holds back the senders of its room.
    static constexpr std::size_t HoldingBacklog = 4 << 20;

    /// How far one reader may fall behind before it is dropped at once. The answers to a request, or one message of
    /// the longest, can take it past `HoldingBacklog`.
    static constexpr std::size_t LongestBacklog = 32 << 20;

    /// What a reader that holds its room back must read in each `Deadlines::slowReader`: some 200 KiB/s, which any
    /// link of a person who takes part reads.
    static constexpr std::size_t LeastCatchUp = 1 << 20;

    /// Beyond this for all readers together, the slowest goes: many connections that never read would otherwise
    /// multiply one sender's bytes without bound.
    static constexpr std::size_t LongestTotalBacklog = 1 << 30;

    SessionTable(RoomService& service, Deadlines deadlines) : service(service), deadlines(deadlines) {}

    void Add(const std::shared_ptr<Session>& session);
    std::size_t Count() const { return sessions.size(); }
    void EndTurn();

    /// Drops the readers that have been `HoldingBacklog` behind for `Deadlines::slowReader`, and closes the connections
    /// in no room that have sent no message for `Deadlines::silence`, with one line for all of those. Silence is
    /// measured from sweep to sweep, so call this many times within each limit.
    void Sweep(std::chrono::steady_clock::time_point now);

    /// Closes every connection without telling the rules.
    void Clear();

private:
    friend class Session;

    void WriteAndClose();
    void DropSlowest();

    RoomService& service;
    Deadlines deadlines;
    std::list<std::shared_ptr<Session>> sessions;
    std::vector<Session*> written;
    std::vector<Session*> closed;
    std::vector<std::shared_ptr<Session>> held;  ///< In the order they were held back.
    std::size_t behind = 0;                      ///< How many readers are `HoldingBacklog` behind.
    Session* sender = nullptr;                   ///< Whose bytes the rules are taking now.
    bool drained = false;                        ///< Whether one of them has caught up since the held were tried.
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

    /// Goes on reading after it was held back.
    virtual void Resume() { ReadSome(); }

    /// Whether reading more from it now would bury a reader: itself, or one of its room.
    bool MustWait() const;
    bool IsHeld() const override { return held; }

    /// Waits until no reader of its room is `HoldingBacklog` behind, and then calls `Resume`.
    void Hold();

    /// Drops the connection `limit` from now unless `kept` holds by then, with `reason` in its log line.
    void Expect(std::chrono::milliseconds limit, std::function<bool()> kept, std::string reason);
    const Deadlines& GetDeadlines() const { return table.deadlines; }

    void Received(ByteView bytes);

    /// Writes what the socket takes without a wait, and ends the connection.
    void Close();

private:
    friend class SessionTable;

    void Begin();
    void AwaitBytes();
    void ReadSome();
    void Flush();
    bool WriteSome();
    void Consume(std::size_t count);
    std::size_t Backlog() const { return output.size() - sent; }
    /// What the others of its room sent it, and the server on their account: answers to its own requests, which it
    /// alone can make pile up, hold nobody back, and are taken to be read first.
    std::size_t RoomBacklog() const { return Backlog() - ownAnswers; }

    SessionTable& table;
    std::list<std::shared_ptr<Session>>::iterator place;
    Socket socket;
    std::list<asio::steady_timer> deadlines;
    Bytes output;
    std::size_t sent = 0;
    std::optional<std::chrono::steady_clock::time_point> behindSince;  ///< Since it has been `HoldingBacklog` behind.

    /// How a reader that holds its room back is judged: in each `Deadlines::slowReader` in which it was behind at some
    /// moment, it must read `SessionTable::LeastCatchUp`, so that neither a slow but steady reader of one long message
    /// goes, nor one that dips below the mark now and then stays while reading next to nothing.
    struct CatchUp {
        std::chrono::steady_clock::time_point since;
        std::size_t read = 0;
        bool behind = true;
    };
    std::optional<CatchUp> catchUp;  ///< While it is judged.
    std::uint64_t messagesAtSweep = 0;
    bool inRoom = false;                                                               ///< At the last sweep.
    std::chrono::steady_clock::time_point spokeAt = std::chrono::steady_clock::now();  ///< As the sweeps see it.
    bool flushDue = false;
    bool open = true;
    std::size_t ownAnswers = 0;  ///< How much of the backlog, at most, answers its own requests.
    bool held = false;           ///< In the table's list of those held back.
    bool namedAsCause = false;   ///< Whether the log has said that what it sent put a reader behind.
};

/// A connection that carries each frame as one binary WebSocket message.
std::shared_ptr<Session> MakeWebSocketSession(SessionTable& table, Socket socket, std::string name);

}  // namespace Vorn::Server
