/*
 * Wraps non-blocking sockets so that each wait is a `poll` on two descriptors, the socket's and
 * the event of an `Interrupter`. `Accept` and `Receive` wait first and then try; `Send` tries
 * first and waits when the kernel has no room. A call that finds nothing after its wait goes round
 * again. `Interrupt` writes the event and nobody reads it back, so later waits end at once too.
 */
#include "vorn/networking/transports/io/socket.h"

#include <climits>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>

namespace Vorn::Networking {
namespace {

[[noreturn]] void Fail(const std::string& action, int error = errno) {
    throw std::system_error(error, std::generic_category(), action);
}

bool ShouldTryAgain() {
    return errno == EAGAIN || errno == EINTR;
}

}  // namespace

Interrupter::Interrupter() : signal(eventfd(0, EFD_CLOEXEC), "Cannot make an event") {}

void Interrupter::Interrupt() {
    const std::scoped_lock lock(signalMutex);
    // The exchange limits this to one write, and skips it after `Close`, which has set the flag
    // and given the descriptor up.
    if (!interrupted.exchange(true)) eventfd_write(signal.Number(), 1);
}

void Interrupter::Close() {
    const std::scoped_lock lock(signalMutex);
    interrupted = true;
    signal = {};
}

void Interrupter::Await(const Descriptor& descriptor, short events) const {
    Poll(descriptor.Number(), events, -1);
}

void Interrupter::Sleep(std::chrono::milliseconds time) const {
    // `poll` ignores a negative descriptor, so the interruption or the timeout ends this wait.
    Poll(-1, 0, static_cast<int>(time.count()));
}

void Interrupter::Poll(int descriptor, short events, int milliseconds) const {
    pollfd watched[] = {{signal.Number(), POLLIN}, {descriptor, events}};
    while (poll(watched, std::size(watched), milliseconds) < 0) {
        if (errno != EINTR) Fail("Cannot wait for a socket");
    }
    // Tested whichever descriptor woke the poll, so an interruption wins over data that is ready.
    if (interrupted) throw Interrupted();
}

Socket::Socket(int family, int type)
    : descriptor(socket(family, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0), "Cannot make a socket") {
    // Has to come before `bind`. With the option off, an IPv6 listener takes IPv4 peers as well.
    if (family == AF_INET6) SetOption(IPPROTO_IPV6, IPV6_V6ONLY, 0);
    // Small messages must not wait for each other. Accepted sockets inherit this from their listener.
    if (type == SOCK_STREAM) SetOption(IPPROTO_TCP, TCP_NODELAY, 1);
}

Socket Socket::Listen(const IpEndpoint& local, int backlog) {
    Socket listener(local.storage.ss_family, SOCK_STREAM);
    // Set before `bind`, this lets a restarted server have its port again while old connections
    // linger in TIME_WAIT.
    listener.SetOption(SOL_SOCKET, SO_REUSEADDR, 1);
    listener.Bind(local);
    if (listen(listener.descriptor.Number(), backlog) != 0) Fail("Cannot listen on " + local.ToString());
    return listener;
}

Socket Socket::Connect(const IpEndpoint& remote, const Interrupter& interrupter, const std::function<void()>& refused) {
    // Each attempt has a new socket. A refusal or a connection to itself falls through to the
    // sleep: the first refusal calls `refused`, the loop sleeps 250 ms, and later refusals are
    // silent.
    for (bool told = false;; interrupter.Sleep(ConnectRetryInterval)) {
        Socket attempt(remote.storage.ss_family, SOCK_STREAM);
        int error = connect(attempt.descriptor.Number(), remote.Raw(), remote.size) == 0 ? 0 : errno;
        if (error == EINPROGRESS) {
            interrupter.Await(attempt.descriptor, POLLOUT);
            socklen_t size = sizeof error;
            // Being writable means only that the attempt is over. SO_ERROR tells how it went, with
            // 0 for success.
            getsockopt(attempt.descriptor.Number(), SOL_SOCKET, SO_ERROR, &error, &size);
        }
        // While nobody listens on a local port, the system may pick that very port and connect the socket to itself.
        if (error == 0 && attempt.LocalEndpoint().ToString() != remote.ToString()) return attempt;
        if (error != 0 && error != ECONNREFUSED) Fail("Cannot connect to " + remote.ToString(), error);
        if (error == ECONNREFUSED && refused && !std::exchange(told, true)) refused();
    }
}

Socket Socket::Datagram(const IpEndpoint& local, const IpEndpoint& remote) {
    // The socket is IPv4, so both endpoints must be too. Connecting it sends nothing: it fixes the
    // destination and filters out other senders.
    Socket socket(AF_INET, SOCK_DGRAM);
    socket.Bind(local);
    if (connect(socket.descriptor.Number(), remote.Raw(), remote.size) != 0) {
        Fail("Cannot connect to " + remote.ToString());
    }
    return socket;
}

Socket Socket::Accept(const Interrupter& interrupter) const {
    for (Socket peer;;) {
        interrupter.Await(descriptor, POLLIN);
        const int result =
            accept4(descriptor.Number(), peer.remote.Raw(), &peer.remote.size, SOCK_NONBLOCK | SOCK_CLOEXEC);
        // The peer may have gone between the poll and the accept. An error after an interruption
        // goes round as well, so that `Await` throws `Interrupted` instead.
        if (result < 0 && (ShouldTryAgain() || errno == ECONNABORTED || interrupter.IsInterrupted())) continue;
        peer.descriptor = Descriptor(result, "Cannot accept a connection");
        return peer;
    }
}

std::optional<Socket> Socket::TryAccept() const {
    Socket peer;
    const int result = accept4(descriptor.Number(), peer.remote.Raw(), &peer.remote.size, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (result < 0) return std::nullopt;
    peer.descriptor = Descriptor(result, "Cannot accept a connection");
    return peer;
}

ByteView Socket::Receive(ByteSpan buffer, const Interrupter& interrupter) const {
    for (;;) {
        interrupter.Await(descriptor, POLLIN);
        // `buffer` must not be empty, or the 0 returned for it would look like the end of the
        // stream.
        const ssize_t count = recv(descriptor.Number(), buffer.data(), buffer.size(), 0);
        if (count >= 0) return buffer.first(count);
        if (!ShouldTryAgain()) Fail("Cannot receive");
    }
}

std::size_t Socket::Send(std::span<const iovec> pieces, const Interrupter& interrupter) const {
    // `sendmsg` refuses more than IOV_MAX pieces, so any beyond that are left to the caller's next
    // call. It does not write through the cast pointer.
    const msghdr header{.msg_iov = const_cast<iovec*>(pieces.data()),
                        .msg_iovlen = std::min<std::size_t>(pieces.size(), IOV_MAX)};
    for (;; interrupter.Await(descriptor, POLLOUT)) {
        const ssize_t count = sendmsg(descriptor.Number(), &header, MSG_NOSIGNAL);
        if (count >= 0) return count;
        if (!ShouldTryAgain()) Fail("Cannot send");
    }
}

void Socket::Shutdown() const {
    shutdown(descriptor.Number(), SHUT_RDWR);
}

IpEndpoint Socket::LocalEndpoint() const {
    IpEndpoint local;
    if (getsockname(descriptor.Number(), local.Raw(), &local.size) != 0) Fail("Cannot read a socket's address");
    return local;
}

void Socket::SetOption(int level, int option, int value) const {
    setsockopt(descriptor.Number(), level, option, &value, sizeof value);
}

void Socket::Bind(const IpEndpoint& local) const {
    if (bind(descriptor.Number(), local.Raw(), local.size) == 0) return;
    // Saved first, as the library calls inside `ToString` may change errno.
    const int error = errno;
    Fail("Cannot bind to " + local.ToString(), error);
}

}  // namespace Vorn::Networking
