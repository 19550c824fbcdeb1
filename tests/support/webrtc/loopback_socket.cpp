/*
 * Wraps a UDP socket bound to loopback, so that peers are addressed by port number alone and
 * receiving never blocks.
 */
#include "support/webrtc/loopback_socket.h"

#include <system_error>

#include <netinet/in.h>
#include <unistd.h>

namespace Vorn::Testing {
namespace {

sockaddr Loopback(std::uint16_t port) {
    // `bit_cast` needs both structs to have the same size, and avoids reading one through a
    // pointer to the other.
    return std::bit_cast<sockaddr>(
        sockaddr_in{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}});
}

}  // namespace

LoopbackSocket::LoopbackSocket() : descriptor(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    const sockaddr address = Loopback(0);
    // A failed `socket` call surfaces here too, since `bind` rejects the descriptor -1.
    if (bind(descriptor, &address, sizeof address) != 0)
        throw std::system_error(errno, std::generic_category(), "bind");
}

LoopbackSocket::~LoopbackSocket() {
    close(descriptor);
}

std::uint16_t LoopbackSocket::Port() const {
    sockaddr address{};
    socklen_t size = sizeof address;
    getsockname(descriptor, &address, &size);
    return ntohs(std::bit_cast<sockaddr_in>(address).sin_port);
}

void LoopbackSocket::Send(std::uint16_t port, ByteView datagram) {
    const sockaddr address = Loopback(port);
    sendto(descriptor, datagram.data(), datagram.size(), 0, &address, sizeof address);
}

std::optional<Bytes> LoopbackSocket::Receive() {
    Bytes datagram(2048);
    const auto size = recv(descriptor, datagram.data(), datagram.size(), MSG_DONTWAIT);
    // Nothing waiting and a failed call both give nullopt, while an empty datagram gives empty
    // `Bytes`. Whatever exceeds 2048 bytes is cut off.
    if (size < 0) return std::nullopt;
    datagram.resize(size);
    return datagram;
}

}  // namespace Vorn::Testing
