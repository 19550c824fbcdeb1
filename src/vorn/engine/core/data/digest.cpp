/*
 * Computes the three digests through one template over OpenSSL's one-shot call, so that a failure
 * throws instead of returning an unfilled array.
 */
#include "vorn/engine/core/data/digest.h"

#include <openssl/evp.h>

namespace Vorn::Engine {
namespace {

// `size` must match the algorithm's digest length: OpenSSL is given no buffer size and writes the
// whole digest.
template <std::size_t size>
std::array<std::uint8_t, size> Digest(const EVP_MD* algorithm, ByteView data) {
    std::array<std::uint8_t, size> digest;
    if (EVP_Digest(data.data(), data.size(), digest.data(), nullptr, algorithm, nullptr) != 1) {
        throw std::runtime_error("A digest could not be computed.");
    }
    return digest;
}

}  // namespace

std::array<std::uint8_t, 16> Md5(ByteView data) {
    return Digest<16>(EVP_md5(), data);
}

std::array<std::uint8_t, 20> Sha1(ByteView data) {
    return Digest<20>(EVP_sha1(), data);
}

std::array<std::uint8_t, 32> Sha256(ByteView data) {
    return Digest<32>(EVP_sha256(), data);
}

}  // namespace Vorn::Engine
