#include "vorn/server/io/session.h"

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

void SessionTable::Clear() {
    for (const auto& session : sessions) session->Close();
    written.clear();
    closed.clear();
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
    if ((table.totalBacklog += bytes.size()) > SessionTable::LongestTotalBacklog) table.DropSlowest();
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
        const std::size_t count = error ? 0 : socket.read_some(asio::buffer(table.readBuffer), error);
        if (error && error != asio::error::would_block) return Close();
        AwaitBytes();
        if (count > 0) Received({table.readBuffer.data(), count});
    });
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
    if (sent < Backlog()) return;  // Moving the rest forward only now keeps the cost of a slow reader linear.
    output.erase(output.begin(), output.begin() + static_cast<std::ptrdiff_t>(std::exchange(sent, 0)));
    if (output.empty() && output.capacity() > LargestIdleBuffer) output = Bytes();
}

}  // namespace Vorn::Server
