#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>

#include <sys/uio.h>

#include "vorn/engine/core/data/bytes.h"
#include "vorn/engine/core/system/descriptor.h"
#include "vorn/networking/transports/ip_endpoint.h"

namespace Vorn::Networking {

/// Thrown out of a wait that an `Interrupter` has ended.
struct Interrupted {};

/// Lets any thread end the waits of the threads that serve a socket, now and for good.
class Interrupter {
public:
    Interrupter();

    void Interrupt();
    bool IsInterrupted() const { return interrupted; }

    /// Gives back the descriptor, once no thread will wait again. `Interrupt` may still be called.
    void Close();

    /// Waits until `descriptor` is ready for the `poll` events given. Throws `Interrupted`.
    void Await(const Descriptor& descriptor, short events) const;

    /// Throws `Interrupted`.
    void Sleep(std::chrono::milliseconds time) const;

private:
    void Poll(int descriptor, short events, int milliseconds) const;

    std::mutex signalMutex;
    Descriptor signal;
    std::atomic<bool> interrupted = false;
};

/// A socket whose blocking calls can be interrupted. They throw `Interrupted` then, and `std::system_error` when they
/// fail; none raises SIGPIPE.
class Socket {
public:
    static constexpr std::chrono::milliseconds ConnectRetryInterval{250};

    Socket() = default;

    /// A TCP socket listening on `local`, for IPv4 peers too if that is an IPv6 address.
    static Socket Listen(const IpEndpoint& local, int backlog);

    /// Tries again every `ConnectRetryInterval` for as long as the remote refuses, calling `refused` (when given) after
    /// the first refusal only, so that whoever waits can be told at once.
    static Socket Connect(const IpEndpoint& remote, const Interrupter& interrupter,
                          const std::function<void()>& refused = {});

    /// A UDP socket that talks to `remote` alone.
    static Socket Datagram(const IpEndpoint& local, const IpEndpoint& remote);

    Socket Accept(const Interrupter& interrupter) const;

    /// A peer that is waiting to be accepted, if there is one. It does not wait.
    std::optional<Socket> TryAccept() const;

    /// Waits for some bytes or one datagram. On a stream, none means that the peer has closed it.
    ByteView Receive(ByteSpan buffer, const Interrupter& interrupter) const;

    /// Writes as much of `pieces` as one call takes, and returns that count. An interruption ends only the wait for
    /// room, so what fits is still written.
    std::size_t Send(std::span<const iovec> pieces, const Interrupter& interrupter) const;

    /// In both directions; a listener stops listening.
    void Shutdown() const;

    IpEndpoint LocalEndpoint() const;

    /// For a socket that came from `Accept`.
    const IpEndpoint& RemoteEndpoint() const { return remote; }

private:
    Socket(int family, int type);

    void SetOption(int level, int option, int value) const;
    void Bind(const IpEndpoint& local) const;

    Descriptor descriptor;
    IpEndpoint remote;
};

}  // namespace Vorn::Networking
