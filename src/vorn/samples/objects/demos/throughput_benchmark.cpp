/*
 * While `run` is set, each frame sends up to `messagesPerFrame` messages of random length until
 * `sent` reaches `totalMessages`. The sender appends a digest of the body, and the receiver
 * computes it again to detect damage.
 */
#include "vorn/samples/objects/demos/throughput_benchmark.h"

#include <fmt/core.h>

#include "vorn/engine/core/data/digest.h"
#include "vorn/engine/core/data/random.h"

namespace Vorn::Samples {
namespace {

constexpr std::size_t DigestSize = 32;
constexpr int ShortestMessage = DigestSize + 2;

void Randomize(ByteSpan bytes) {
    std::ranges::generate(bytes, [] { return static_cast<std::uint8_t>(Random::Integer(0, 255)); });
}

}  // namespace

void ThroughputBenchmark::ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) {
    const ByteView payload = message.Data();
    // Checked first, since the unsigned subtraction below would wrap around for a shorter payload.
    if (payload.size() < DigestSize) throw std::invalid_argument("A benchmark message is shorter than its digest.");
    if (!std::ranges::equal(Sha256(payload.first(payload.size() - DigestSize)), payload.last(DigestSize))) {
        Log::Error("Message Corruption Detected");
    }
    // Stops at the largest int, which one more would overflow.
    if (received < std::numeric_limits<int>::max()) ++received;
}

void ThroughputBenchmark::OnFrame() {
    if (!run) return;
    if (maxMessageSize <= ShortestMessage) {
        // Switched off before the throw, so the error comes once and not every frame.
        run = false;
        throw std::out_of_range(fmt::format("The benchmark's maxMessageSize must exceed {}.", ShortestMessage));
    }
    for (int i = 0; i < messagesPerFrame && sent < totalMessages; ++i) SendOne();
}

void ThroughputBenchmark::SendOne() {
    // The upper end is exclusive: a `maxMessageSize` of 35 always gives 34, a body of 2 bytes and
    // the digest.
    const std::size_t length = Random::Integer(ShortestMessage, maxMessageSize);
    auto message = Messaging::ReferenceCountedSceneGraphMessage::Rent(length);
    const ByteSpan body = message.Data().first(length - DigestSize);
    Randomize(body);
    std::ranges::copy(Sha256(body), message.Data().last(DigestSize).begin());
    // The digest is already in place and still belongs to the earlier body.
    if (corrupt) Randomize(body);
    context.Send(std::move(message));
    ++sent;
}

}  // namespace Vorn::Samples
