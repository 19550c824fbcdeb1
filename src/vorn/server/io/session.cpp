#include "vorn/server/io/session.h"

#include <fmt/core.h>
#include <netinet/tcp.h>

#include "vorn/engine/core/system/log.h"
#include "vorn/server/source_key.h"

namespace Vorn::Server {
namespace {

using boost::system::error_code;

void Configure(Socket& socket) {
    const auto set = [&socket](int level, int option, int value) {
        setsockopt(socket.native_handle(), level, option, &value, sizeof value);
    };
    set(IPPROTO_TCP, TCP_NODELAY, 1);
    // The kernel keeps little more than what is on its way, so that what waits does so in the ledger's queues, where
    // each sender has its turn, and not in one line ahead of them.
    set(IPPROTO_TCP, TCP_NOTSENT_LOWAT, static_cast<int>(Ledger::Window));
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
    return ignored ? std::string() : SourceKey(remote.address().to_string());
}

}  // namespace

void SessionTable::Add(const std::shared_ptr<Session>& session) {
    session->place = sessions.insert(sessions.end(), session);
    if (!ledger.Admit(*session, session->Source(), session->Handshakes())) return session->Close();
    session->Begin();
}

void SessionTable::EndTurn() {
    WriteAndClose();
    ledger.EndTurn();
    WriteAndClose();
}

void SessionTable::WriteAndClose() {
    // A leaver's room has to be told, and a write can show that someone else has left.
    while (!written.empty() || !closed.empty()) {
        for (Session* session : std::exchange(written, {})) session->Flush();
        if (closed.empty()) continue;

        Session* session = closed.back();
        closed.pop_back();
        ledger.OnAccountOf(*session, [&] { service.Disconnect(*session); });
        sessions.erase(session->place);
    }
}

void SessionTable::Clear() {
    for (const auto& session : sessions) session->Close();
    written.clear();
    closed.clear();
    sessions.clear();
}

Session::Session(SessionTable& table, Socket socket, std::string name)
    : Client(std::move(name), SourceOf(socket)), table(table), socket(std::move(socket)) {
    Configure(this->socket);
}

void Session::Begin() {
    Start();
}

void Session::Drop(std::string_view reason) {
    if (open) Log::Warning(fmt::format("{}: dropped, since {}", Name(), reason));
    Close();
}

void Session::Queue(ByteView bytes, bool ownAnswer) {
    if (!open) return;
    table.ledger.Queue(*this, bytes, ownAnswer);
    if (open && !std::exchange(flushDue, true)) table.written.push_back(this);
}

void Session::Close() {
    if (!std::exchange(open, false)) return;
    if (table.ledger.HasPending(*this)) WriteSome();
    table.ledger.Forget(*this);
    pendingRead = nullptr;  // It holds the session, which would never go.
    error_code ignored;
    socket.close(ignored);
    table.closed.push_back(this);
}

void Session::ReadWhenFree(std::function<void()> read) {
    if (table.ledger.MayRead(*this)) return read();
    pendingRead = std::move(read);
    table.ledger.Hold(*this);
}

void Session::AwaitBytes() {
    socket.async_wait(Socket::wait_read, [this, self = shared_from_this()](error_code error) {
        if (!open) return;
        if (error) return Close();
        ReadSome();
    });
}

void Session::ReadSome() {
    if (!table.ledger.MayRead(*this)) return table.ledger.Hold(*this);
    error_code error;
    const std::size_t count = socket.read_some(asio::buffer(table.readBuffer), error);
    if (error && error != asio::error::would_block) return Close();
    AwaitBytes();
    if (count > 0) Received({table.readBuffer.data(), count});
}

void Session::Received(ByteView bytes) {
    table.ledger.Arrived(*this);
    table.ledger.OnAccountOf(*this, [&] { table.service.Receive(*this, bytes); });
    const auto [size, capacity] = RoomService::UnfinishedOf(*this);
    if (open) table.ledger.Taken(*this, size, capacity);
}

void Session::Flush() {
    if (!open) return;
    if (!WriteSome()) return Close();
    flushDue = table.ledger.HasPending(*this);
    if (flushDue) socket.async_wait(Socket::wait_write, [this, self = shared_from_this()](error_code) { Flush(); });
}

/// Tells whether the connection is still of use.
bool Session::WriteSome() {
    error_code error;
    for (ByteView pending; !error && !(pending = table.ledger.Pending(*this)).empty();) {
        const std::size_t count = socket.write_some(asio::buffer(pending.data(), pending.size()), error);
        table.ledger.Written(*this, count);
        if (count < pending.size()) break;
    }
    // What a peer said before it went is still to be read, and the end of that closes the session.
    const bool peerHasGone = error == asio::error::broken_pipe || error == asio::error::connection_reset;
    if (peerHasGone) table.ledger.Discard(*this);
    return !error || error == asio::error::would_block || peerHasGone;
}

}  // namespace Vorn::Server
