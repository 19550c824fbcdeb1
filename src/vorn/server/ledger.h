#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vorn/engine/core/data/bytes.h"

namespace Vorn::Server {

class RoomService;
class Session;
using Clock = std::chrono::steady_clock;

/// How long a connection may go without what it owes, and what one source may hold: those of `ServerOptions`.
struct Limits {
    std::chrono::milliseconds handshake, firstMessage;  ///< After it was accepted.
    std::chrono::milliseconds silence;                  ///< Without a message.
    std::chrono::milliseconds slowReader;               ///< The age of what a reader owes, and a time without progress.
    std::chrono::milliseconds stalledMessage;           ///< Without new bytes of an unfinished message.
    std::size_t connectionsPerSource;                   ///< 0 for a share of the descriptors.
    std::size_t unfinishedBytes, unfinishedBytesPerSource;
    std::size_t backlogBytes;  ///< Of all readers together.
};

/// What one connection holds and owes. Only the ledger reads or changes it.
class Account {
public:
    explicit Account(Session& session) : session(session) {}

private:
    friend class Ledger;

    struct Source {
        std::size_t connections = 0;
        std::size_t unfinished = 0;
    };

    struct Queued {
        Clock::time_point at;
        Clock::duration busyAt;  ///< The reader's `busyFor` then.
        Bytes bytes;
    };

    /// What waits at this reader on the account of one sender, in the order it sent it.
    struct Lane {
        std::uint64_t sender = 0;
        std::deque<Queued> messages;
        std::size_t bytes = 0;
        std::size_t deficit = 0;
        Account* pacer = nullptr;  ///< The sender, while its lane is past its share here and it may be held for that.
        bool flooded = false;      ///< Since the lane reached its share, until it is empty.
    };

    std::size_t Backlog() const { return window.size() - sent + laneBytes; }
    Lane* LaneOf(std::uint64_t sender);

    Session& session;
    std::uint64_t id = 0;
    std::pair<const std::string, Source>* source = nullptr;
    std::size_t index = 0;  ///< In the ledger's list.
    Clock::time_point acceptedAt;
    bool handshaken = true;
    bool forgotten = false;

    // As a reader: a window of bytes merged in order ahead of the socket, then what each sender has queued.
    Bytes window;
    std::size_t sent = 0;
    Clock::time_point windowSince;  ///< When the oldest of the window's bytes was queued.
    std::vector<Lane> lanes;
    std::size_t laneBytes = 0;
    std::size_t nextLane = 0;
    std::uint64_t written = 0;  ///< Given to the kernel, ever.
    std::uint64_t acked = 0;    ///< Of those, taken by the peer.
    Clock::time_point progressAt;
    std::uint64_t handedInTurn = 0;
    /// While the window holds more than `Ledger::Window`, as one long message makes it, the reader is busy with that:
    /// what waits behind it does not grow old meanwhile.
    std::optional<Clock::time_point> busySince;
    Clock::duration busyFor{};

    // As a sender.
    std::vector<Account*> pacedAt;  ///< The readers where what it sent is past its share.
    bool held = false;
    bool heldSinceSweep = false;
    bool namedAsHeld = false;
    Clock::time_point heldSince;
    Clock::duration heldFor{};  ///< In all, up to `heldSince`.
    Clock::time_point heardAt;

    // Silence in no room counts from its last message or from its leaving, whichever came later.
    std::uint64_t messagesAtSweep = 0;
    bool inRoom = false;
    Clock::time_point spokeAt;

    // Its unfinished message: the memory that it takes, how much of it has come, and since when.
    std::size_t unfinished = 0;
    std::size_t unfinishedSize = 0;
    std::uint64_t messagesAtTaken = 0;
    Clock::time_point messageSince;
    Clock::duration heldBeforeMessage{};
    Clock::time_point grewAt;
};

/// Who pays for what, in one place: for each connection and each source address, what it holds and owes, and one
/// sweep for every deadline.
///
/// - A reader is sent what it can take. What it is sent waits in one queue of whole messages for each sender (its own
///   answers, and what its own frames make the server answer, in its own queue), and a window of `Window` bytes ahead
///   of the socket is filled from them by deficit round robin, so that at each reader an honest member's message waits
///   behind at most a quantum and a window of anyone else's. While nothing waits in the queues, bytes go straight to
///   the window.
/// - A sender is read no faster than the readers that keep up take what it sends: while more than `Share` of its bytes
///   wait at a reader that has made progress in the last quarter of `Limits::slowReader`, or at itself, it is held. So
///   a flood costs its sender, and whom the server holds follows from the sender's own bytes.
/// - A reader goes when what it has not read of what it should keep up with (not its own answers, nor a flood that
///   is held for its sake) is older than `Limits::slowReader`, when it has read nothing for that long while bytes
///   wait, or when more than `LongestBacklog` waits for it. At `Limits::backlogBytes` for all, the one whose bytes have
///   gone unread longest goes.
/// - Time held is neither silence nor a stalled message, and being held shields from no other rule.
/// - Each source may hold `Limits::connectionsPerSource` connections and `Limits::unfinishedBytesPerSource` of
///   unfinished messages; past a budget, the connection whose message has grown least for its time goes. When
///   descriptors run short, the connection idle longest in no room goes.
class Ledger {
public:
    static constexpr std::size_t Window = 128 << 10;
    static constexpr std::size_t Quantum = 16 << 10;
    static constexpr std::size_t Share = 1 << 20;
    static constexpr std::size_t LongestBacklog = 32 << 20;
    /// A message is judged by its rate over at least this, so that one that has just begun is not taken for fast.
    static constexpr Clock::duration ShortestJudged = std::chrono::seconds(1);

    Ledger(RoomService& service, Limits limits);

    /// Opens the account of a new connection, unless its source holds its share already.
    bool Admit(Session& session, const std::string& source, bool handshakes);
    void Handshaken(Session& session) { AccountOf(session).handshaken = true; }
    /// Closes its account: what it holds is given back, and nobody waits for it any more.
    void Forget(Session& session);

    /// Queues bytes for `reader`: on the account of the connection whose bytes the rules take now, or its own.
    void Queue(Session& reader, ByteView bytes, bool ownAnswer);
    /// What the socket is to take next, and what it took.
    ByteView Pending(Session& reader);
    void Written(Session& reader, std::size_t count);
    bool HasPending(const Session& reader) const;
    /// Throws away what waits for a reader that has gone.
    void Discard(Session& reader);

    /// Whether more may be read from `sender` now; if not, `Hold` it until it may.
    bool MayRead(Session& sender);
    void Hold(Session& sender);

    /// Bytes have come from `sender`, which the rules are to take; `Taken` follows with what of a message it left
    /// unfinished.
    void Arrived(Session& sender);
    void Taken(Session& sender, std::size_t unfinishedSize, std::size_t unfinishedCapacity);
    Session* Sender() const { return sender; }

    /// Calls `act` with `session` taken for the sender, so that what the rules send meanwhile is on its account.
    template <class Act>
    void OnAccountOf(Session& session, Act act) {
        Session* before = std::exchange(sender, &session);
        act();
        sender = before;
    }

    /// Resumes the held connections that may be read again. Call it after each turn.
    void EndTurn();

    /// Applies every deadline. Call it many times within the shortest limit.
    void Sweep(Clock::time_point now);
    Clock::duration SweepInterval() const;

    /// When descriptors run short: drops the connection idle longest in no room, and tells whether there was one.
    bool FreeDescriptor();

private:
    static Account& AccountOf(Session& session);
    static const Account& AccountOf(const Session& session);
    void Refill(Account& reader);
    void Unpace(Account& reader, Account::Lane& lane);
    bool KeepsUp(const Account& reader) const;
    /// The reader for whose sake a sender is not to be read now, if any.
    Account* HeldBy(Account& sender) const;
    Clock::duration HeldFor(const Account& account) const;
    void Resume(Account& account);
    std::optional<Clock::duration> LongestOwed(const Account& reader) const;
    Clock::duration BusyFor(const Account& reader) const;
    void Appended(Account& reader, ByteView bytes);
    Clock::time_point UnreadSince(const Account& reader) const;
    /// Tells whether there was one to drop.
    bool DropLongestUnread();
    void UpdateProgress(Account& reader);
    /// Drops the unfinished message, of those that `among` picks, that has grown least for its time, if there is one.
    template <class Among>
    bool DropSlowestMessage(Among among, std::string_view budget);

    RoomService& service;
    Limits limits;
    std::unordered_map<std::string, Account::Source> sources;
    std::vector<Account*> accounts;
    std::vector<std::shared_ptr<Session>> held;  ///< In the order they were held.
    bool drained = false;                        ///< Whether one of them may be free since they were tried.
    std::size_t totalBacklog = 0;
    std::size_t totalUnfinished = 0;
    Clock::time_point now = Clock::now();
    std::uint64_t turn = 1;
    std::uint64_t nextId = 1;
    Session* sender = nullptr;
    std::size_t refusedConnections = 0;  ///< Since the last sweep, for its line.
    std::size_t freedDescriptors = 0;
};

}  // namespace Vorn::Server
