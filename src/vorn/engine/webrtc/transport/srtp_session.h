#pragma once

#include <set>

#include <srtp2/srtp.h>

#include "vorn/engine/core/data/bytes.h"
#include "vorn/engine/core/data/c_handle.h"

namespace Vorn::Engine {

/// What a DTLS handshake yields.
struct SrtpKeys {
    /// The client's key, the server's key, the client's salt, the server's salt.
    std::array<std::uint8_t, 2 * SRTP_AES_ICM_128_KEY_LEN_WSALT> material{};
    bool isClient = false;
};

/// Encrypts and authenticates RTP and RTCP packets, in place (RFC 3711).
class SrtpSession {
public:
    /// The one that every WebRTC endpoint must have.
    static constexpr const char* Profile = "SRTP_AES128_CM_SHA1_80";

    /// The library keeps every source that it has heard from, in a list that it searches for each packet.
    static constexpr std::size_t MostSources = 64;

    /// Throws `std::runtime_error` if it cannot be set up.
    explicit SrtpSession(const SrtpKeys& keys);

    [[nodiscard]] bool Protect(Bytes& packet);

    /// False for a packet that is forged, damaged or repeated, or that comes from one source too many.
    [[nodiscard]] bool Unprotect(Bytes& packet);

private:
    using Context = CHandle<srtp_ctx_t, srtp_dealloc>;

    static Context MakeContext(const SrtpKeys& keys, bool outbound);

    Context outbound;
    Context inbound;
    std::set<std::uint32_t> sources;
};

}  // namespace Vorn::Engine
