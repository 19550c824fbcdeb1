/*
 * Gives each thread its own fast generator, seeded from OpenSSL's secure source at first use, so
 * that drawing numbers needs no lock.
 */
#include "vorn/engine/core/data/random.h"

#include <random>

#include <openssl/rand.h>

namespace Vorn::Engine::Random {
namespace {

std::mt19937_64& Generator() {
    thread_local std::mt19937_64 generator([] {
        std::array<std::uint8_t, 8> seed;
        SecureFill(seed);
        return ReadNumber<std::uint64_t>(seed);
    }());
    return generator;
}

}  // namespace

int Integer(int min, int max) {
    // The distribution includes both ends, hence `max - 1`: (0, 6) gives 0 to 5. An empty range
    // draws nothing and leaves the sequence where it was.
    return min < max ? std::uniform_int_distribution(min, max - 1)(Generator()) : min;
}

float Float(float min, float max) {
    return std::lerp(min, max, std::uniform_real_distribution<float>()(Generator()));
}

void SecureFill(ByteSpan bytes) {
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("The system has no secure random numbers to give.");
    }
}

void Seed(std::uint64_t seed) {
    Generator().seed(seed);
}

}  // namespace Vorn::Engine::Random
