#pragma once

// G.722 at 64 kbit/s: 16000 samples a second, two to a byte. An encoder or decoder serves one continuous stream.

#include "vorn/engine/core/data/bytes.h"
#include "vorn/engine/core/data/c_handle.h"

struct g722_encode_state_s;
struct g722_decode_state_s;

namespace Vorn::Voip {

inline constexpr int G722_BIT_RATE = 64'000;

class G722AudioEncoder {
public:
    G722AudioEncoder();

    static constexpr std::size_t GetEncodedByteLength(std::size_t sampleCount) { return sampleCount / 2; }

    /// An odd last sample is left out. Throws if `output` is too short.
    void Encode(ByteSpan output, std::span<const std::int16_t> pcm);

private:
    static void Free(g722_encode_state_s* state);

    CHandle<g722_encode_state_s, Free> state;
};

class G722AudioDecoder {
public:
    G722AudioDecoder();

    static constexpr std::size_t GetDecodedSampleCount(std::size_t byteCount) { return 2 * byteCount; }

    std::vector<std::int16_t> Decode(ByteView encoded);

private:
    static void Free(g722_decode_state_s* state);

    CHandle<g722_decode_state_s, Free> state;
};

}  // namespace Vorn::Voip
