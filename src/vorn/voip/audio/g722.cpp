/*
 * Wraps spandsp's G.722 coder. Each object owns one native state, which carries over from call to
 * call, so blocks must come in stream order.
 */
#include "vorn/voip/audio/g722.h"

// Only here: it defines macros with everyday names.
#include <spandsp.h>

namespace Vorn::Voip {

G722AudioEncoder::G722AudioEncoder() : state(g722_encode_init(nullptr, G722_BIT_RATE, 0)) {
    if (!state) throw std::bad_alloc();
}

void G722AudioEncoder::Encode(ByteSpan output, std::span<const std::int16_t> pcm) {
    const std::size_t length = GetEncodedByteLength(pcm.size());
    // The native encoder is told no output size, so the check must come first.
    RequireRange(output, 0, length);
    // Counts whole pairs: 321 samples give 160 bytes, and 320 are read.
    g722_encode(state.get(), output.data(), pcm.data(), static_cast<int>(2 * length));
}

void G722AudioEncoder::Free(g722_encode_state_s* state) {
    g722_encode_free(state);
}

G722AudioDecoder::G722AudioDecoder() : state(g722_decode_init(nullptr, G722_BIT_RATE, 0)) {
    if (!state) throw std::bad_alloc();
}

std::vector<std::int16_t> G722AudioDecoder::Decode(ByteView encoded) {
    std::vector<std::int16_t> pcm(GetDecodedSampleCount(encoded.size()));
    g722_decode(state.get(), pcm.data(), encoded.data(), static_cast<int>(encoded.size()));
    return pcm;
}

void G722AudioDecoder::Free(g722_decode_state_s* state) {
    g722_decode_free(state);
}

}  // namespace Vorn::Voip
