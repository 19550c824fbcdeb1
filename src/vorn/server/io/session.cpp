#include "vorn/server/io/session.h"

#include <algorithm>

#include <boost/asio/post.hpp>
#include <fmt/core.h>
#include <netinet/tcp.h>

#include "vorn/engine/core/system/log.h"

namespace Vorn::Server {
namespace {

using boost::system::error_code;

/// An output buffer that a burst has grown beyond this is given back once it is empty.
constexpr std::size_t LargestIdleBuffer = 128 << 10;

void Configure(Socket& socket) {
    const auto set = [&socket](int level, int option, int value) {
        setsockopt(socket.native_handle(), level, option, &value, sizeof value);
    };
    set(IPPROTO_TCP, TCP_NODELAY, 1);
    // A peer that has vanished without a word is noticed after two minutes.
    set(SOL_SOCKET, SO_KEEPALIVE, 1);
    set(IPPROTO_TCP, TCP_KEEPIDLE, 60);
    set(IPPROTO_TCP, TCP_KEEPINTVL, 10);
    set(IPPROTO_TCP, TCP_KEEPCNT, 6);
    socket.non_blocking(true);
}

double Seconds(std::chrono::milliseconds duration) {
    return std::chrono::duration<double>(duration).count();
}

/// Empty if the peer has gone already.
std::string SourceOf(const Socket& socket) {
    error_code ignored;
    const auto remote = socket.remote_endpoint(ignored);
    return ignored ? std::string() : remote.address().to_string();
}

}  // namespace

void SessionTable::Add(const std::shared_ptr<Session>& session) {
    session->place = sessions.insert(sessions.end(), session);
    session->Begin();
}

void SessionTable::EndTurn() {
    WriteAndClose();
    if (held.empty() || !std::exchange(drained, false)) return;

    // In the order they were held back, so that each sender of a room has its turn: the first to read what would bury
    // a reader again holds back those after it.
    for (const auto& session : std::exchange(held, {})) {
        session->held = false;
        if (session->open) session->Resume();
    }
    WriteAndClose();
    if (drained && !held.empty()) asio::post(held.front()->socket.get_executor(), [] {});
}

void SessionTable::WriteAndClose() {
    // A leaver's room has to be told, and a write can show that someone else has left.
    while (!written.empty() || !closed.empty()) {
        for (Session* session : written) session->Flush();
        written.clear();
        if (closed.empty()) continue;

        Session* session = closed.back();
        closed.pop_back();
        service.Disconnect(*session);
        sessions.erase(session->place);
    }
}

void SessionTable::Sweep(std::chrono::steady_clock::time_point now) {
    std::size_t silent = 0;
    for (const auto& session : sessions) {
        if (!session->open) continue;
        const bool inRoom = !RoomService::MembersOf(*session).empty();
        if (auto& window = session->catchUp; window && now - window->since >= deadlines.slowReader) {
            if (window->behind && window->read < LeastCatchUp && inRoom) {
                session->Drop(
                    fmt::format("it was {} MiB behind and read less than {} MiB in {:g} s, while its room "
                                "waited for it",
                                HoldingBacklog >> 20, LeastCatchUp >> 20, Seconds(deadlines.slowReader)));
                continue;
            }
            if (window->behind && inRoom) {
                window = Session::CatchUp{.since = now, .behind = session->behindSince.has_value()};
            } else {
                window.reset();
            }
        }
        // Silence in no room counts from its last message or from its leaving, whichever came later. One that has
        // never spoken has a deadline of its own.
        const std::uint64_t messages = session->MessageCount();
        if (std::exchange(session->messagesAtSweep, messages) != messages || std::exchange(session->inRoom, inRoom)) {
            session->spokeAt = now;
        }
        if (!inRoom && session->HasSpoken() && now - session->spokeAt >= deadlines.silence) {
            session->Close();
            ++silent;
        }
    }
    if (silent > 0) {
        Log::Info(fmt::format("Closed connections in no room that had sent no message for {:g} s: {}",
                              Seconds(deadlines.silence), silent));
    }
    // A reader that was in their way may have left their room without catching up.
    if (!held.empty()) drained = true;
}

void SessionTable::Clear() {
    for (const auto& session : sessions) session->Close();
    written.clear();
    closed.clear();
    held.clear();
    sessions.clear();
}

void SessionTable::DropSlowest() {
    (*std::ranges::max_element(sessions, {}, &Session::Backlog))->Drop("it is the furthest behind of too many");
}

Session::Session(SessionTable& table, Socket socket, std::string name)
    : Client(std::move(name), SourceOf(socket)), table(table), socket(std::move(socket)) {
    Configure(this->socket);
}

void Session::Begin() {
    Expect(
        table.deadlines.firstMessage, [this] { return HasSpoken(); }, "it sent no whole message in time");
    Start();
}

void Session::Expect(std::chrono::milliseconds limit, std::function<bool()> kept, std::string reason) {
    asio::steady_timer& timer = deadlines.emplace_back(socket.get_executor());
    timer.expires_after(limit);
    timer.async_wait(
        [this, self = shared_from_this(), kept = std::move(kept), reason = std::move(reason)](error_code error) {
            if (!error && !kept()) Drop(reason);
        });
}

void Session::Drop(std::string_view reason) {
    if (open) Log::Warning(fmt::format("{}: dropped, since {}", Name(), reason));
    Close();
}

void Session::Write(ByteView bytes) {
    if (!open) return;
    if (Backlog() + bytes.size() > SessionTable::LongestBacklog)
        return Drop(fmt::format("it is more than {} MiB behind", SessionTable::LongestBacklog >> 20));
    try {
        output.insert(output.end(), bytes.begin(), bytes.end());
    } catch (const std::bad_alloc&) {
        return Drop("there was no memory for what it is sent");
    }
    if (!std::exchange(flushDue, true)) table.written.push_back(this);
    if (table.sender == this) ownAnswers += bytes.size();
    if (!behindSince && RoomBacklog() >= SessionTable::HoldingBacklog) {
        behindSince = std::chrono::steady_clock::now();
        ++table.behind;
        // A window in which it has not been behind yet begins again now, so that it has the whole of it to catch up.
        if (!catchUp || !catchUp->behind) catchUp = CatchUp{.since = *behindSince};
        if (Session* cause = table.sender; cause && cause != this && !std::exchange(cause->namedAsCause, true)) {
            Log::Warning(
                fmt::format("{}: held back, since its messages put {} {} MiB behind; it is read no faster "
                            "than its room reads",
                            cause->Name(), Name(), SessionTable::HoldingBacklog >> 20));
        }
    }
    if ((table.totalBacklog += bytes.size()) > SessionTable::LongestTotalBacklog) table.DropSlowest();
}

bool Session::MustWait() const {
    if (table.behind == 0) return false;  // As nearly always: the cost of a relay stays that of its writes.
    const auto isBehind = [](const Client* member) {
        return static_cast<const Session*>(member)->behindSince.has_value();
    };
    return behindSince.has_value() || std::ranges::any_of(RoomService::MembersOf(*this), isBehind);
}

void Session::Hold() {
    held = true;
    table.held.push_back(shared_from_this());
}

void Session::Close() {
    if (!std::exchange(open, false)) return;
    if (Backlog() > 0) WriteSome();
    Consume(Backlog());
    error_code ignored;
    socket.close(ignored);
    for (asio::steady_timer& timer : deadlines) timer.cancel();
    table.closed.push_back(this);
}

void Session::AwaitBytes() {
    socket.async_wait(Socket::wait_read, [this, self = shared_from_this()](error_code error) {
        if (!open) return;
        if (error) return Close();
        ReadSome();
    });
}

void Session::ReadSome() {
    if (MustWait()) return Hold();
    error_code error;
    const std::size_t count = socket.read_some(asio::buffer(table.readBuffer), error);
    if (error && error != asio::error::would_block) return Close();
    AwaitBytes();
    if (count > 0) Received({table.readBuffer.data(), count});
}

void Session::Received(ByteView bytes) {
    // Whatever ends the receipt, no later write is taken for an answer to it.
    struct Sender {
        Session*& current;
        ~Sender() { current = nullptr; }
    } const sender{table.sender = this};
    table.service.Receive(*this, bytes);
}

void Session::Flush() {
    if (!open) return;
    if (!WriteSome()) return Close();
    flushDue = Backlog() > 0;
    if (flushDue) socket.async_wait(Socket::wait_write, [this, self = shared_from_this()](error_code) { Flush(); });
}

/// Tells whether the connection is still of use.
bool Session::WriteSome() {
    error_code error;
    Consume(socket.write_some(asio::buffer(output) + sent, error));

    // What a peer said before it went is still to be read, and the end of that closes the session.
    const bool peerHasGone = error == asio::error::broken_pipe || error == asio::error::connection_reset;
    if (peerHasGone) Consume(Backlog());
    return !error || error == asio::error::would_block || peerHasGone;
}

void Session::Consume(std::size_t count) {
    table.totalBacklog -= count;
    sent += count;
    ownAnswers -= std::min(ownAnswers, count);
    if (catchUp) catchUp->read += count;
    if (behindSince && RoomBacklog() < SessionTable::HoldingBacklog) {
        behindSince.reset();
        --table.behind;
        table.drained = true;
    }
    if (sent < Backlog()) return;  // Moving the rest forward only now keeps the cost of a slow reader linear.
    output.erase(output.begin(), output.begin() + static_cast<std::ptrdiff_t>(std::exchange(sent, 0)));
    if (output.empty() && output.capacity() > LargestIdleBuffer) output = Bytes();
}

}  // namespace Vorn::Server
