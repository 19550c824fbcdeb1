/*
 * Protects and unprotects packets in place through two libsrtp contexts, one for each direction,
 * both cut from the key material of one DTLS handshake. RTP and RTCP are told apart first, since
 * the library has separate functions for them.
 */
#include "vorn/engine/webrtc/transport/srtp_session.h"

#include "vorn/engine/webrtc/formats/rtcp.h"

namespace Vorn::Engine {
namespace {

constexpr std::size_t KeySize = SRTP_AES_128_KEY_LEN;
constexpr std::size_t SaltSize = SRTP_SALT_LEN;

/// What protection may add: RTCP has an index besides the tag.
constexpr std::size_t LongestTrailer = SRTP_MAX_TRAILER_LEN + 4;

// The library writes its trailer behind the data, so the buffer grows first and is then cut to the
// size reported. After a failure the packet keeps its enlarged size and must be dropped.
bool Convert(decltype(&srtp_protect) apply, srtp_t context, Bytes& packet, std::size_t growth) {
    int size = static_cast<int>(packet.size());
    packet.resize(packet.size() + growth);
    if (apply(context, packet.data(), &size) != srtp_err_status_ok) return false;
    packet.resize(size);
    return true;
}

}  // namespace

SrtpSession::SrtpSession(const SrtpKeys& keys) : outbound(MakeContext(keys, true)), inbound(MakeContext(keys, false)) {}

bool SrtpSession::Protect(Bytes& packet) {
    return Convert(IsRtcp(packet) ? srtp_protect_rtcp : srtp_protect, outbound.get(), packet, LongestTrailer);
}

bool SrtpSession::Unprotect(Bytes& packet) {
    // The sender's SSRC is at byte 4 in RTCP and at byte 8 in RTP.
    const std::size_t sourceOffset = IsRtcp(packet) ? 4 : 8;
    if (packet.size() < sourceOffset + sizeof(std::uint32_t)) return false;
    const auto source = ReadNumber<std::uint32_t, std::endian::big>(packet, sourceOffset);
    if (sources.size() == MostSources && !sources.contains(source)) return false;

    if (!Convert(IsRtcp(packet) ? srtp_unprotect_rtcp : srtp_unprotect, inbound.get(), packet, 0)) return false;
    // Noted only after authentication, so a packet that fails it takes up none of the places.
    sources.insert(source);
    return true;
}

SrtpSession::Context SrtpSession::MakeContext(const SrtpKeys& keys, bool outbound) {
    static const bool libraryReady = srtp_init() == srtp_err_status_ok;

    // Index 0 is the client's half, 1 the server's. A client that sends and a server that receives
    // both need 0.
    const std::size_t sender = keys.isClient == outbound ? 0 : 1;
    std::array<std::uint8_t, KeySize + SaltSize> key;
    std::copy_n(keys.material.begin() + sender * KeySize, KeySize, key.begin());
    // The salts follow both keys: with 16-byte keys and 14-byte salts, the server's starts at 2 *
    // 16 + 14 = 46.
    std::copy_n(keys.material.begin() + 2 * KeySize + sender * SaltSize, SaltSize, key.begin() + KeySize);

    srtp_policy_t policy{.ssrc = {.type = outbound ? ssrc_any_outbound : ssrc_any_inbound}, .key = key.data()};
    srtp_crypto_policy_set_rtp_default(&policy.rtp);
    srtp_crypto_policy_set_rtcp_default(&policy.rtcp);

    srtp_t context = nullptr;
    if (!libraryReady || srtp_create(&context, &policy) != srtp_err_status_ok) {
        throw std::runtime_error("SRTP could not be set up.");
    }
    return Context(context);
}

}  // namespace Vorn::Engine
