/*
 * Converts between the text of a candidate attribute and an IceCandidate. The parser takes the
 * fields off the front of the text in their fixed order, checks them together, and only then
 * builds the candidate and reads a related address. The writer puts the same fields back in the
 * same order, but not the prefix or any other extension.
 */
#include "vorn/engine/webrtc/formats/ice_candidate.h"

#include <array>

#include <fmt/core.h>

#include "vorn/engine/core/data/parse_integer.h"
#include "vorn/engine/core/data/text.h"
#include "vorn/engine/webrtc/formats/fields.h"

namespace Vorn::Engine {
namespace {

using namespace Fields;

// In the order of IceCandidate::Type, since both functions convert by index: "srflx" at index 1 is
// ServerReflexive.
constexpr std::array<std::string_view, 4> TypeNames{"host", "srflx", "prflx", "relay"};

// The related address is optional, but once "raddr" is there, a valid host and "rport" with a
// number must follow. It is looked for only directly after the type. On failure the candidate may
// be partly filled, so the caller drops it.
bool ReadRelatedAddress(std::string_view extensions, IceCandidate& candidate) {
    if (!Skip(extensions, "raddr ")) return true;
    candidate.relatedAddress = Take(extensions);
    const auto port = Skip(extensions, "rport ") ? ParseInteger<std::uint16_t>(Take(extensions)) : std::nullopt;
    candidate.relatedPort = port.value_or(0);
    return port && IsHost(candidate.relatedAddress);
}

}  // namespace

std::optional<IceCandidate> ParseIceCandidate(std::string_view text) {
    text = Trim(text);
    Skip(text, "candidate:");
    const auto foundation = Take(text);
    const auto component = ParseInteger<std::uint16_t>(Take(text));
    const auto transport = Take(text);
    const auto priority = ParseInteger<std::uint32_t>(Take(text));
    const auto address = Take(text);
    const auto port = ParseInteger<std::uint16_t>(Take(text));
    // Take yields empty fields once the text has run out, so a line that is too short is refused
    // here at the latest, for lack of "typ ".
    const auto type = Skip(text, "typ ") ? std::ranges::find(TypeNames, Take(text)) : TypeNames.end();
    if (!IsWord(foundation, "+/", 1, 32) || !component || !IsWord(transport, "-", 1, 16) || !priority ||
        !IsHost(address) || !port || type == TypeNames.end()) {
        return std::nullopt;
    }

    IceCandidate candidate{.foundation = std::string(foundation),
                           .component = *component,
                           .transport = ToLower(transport),
                           .priority = *priority,
                           .address = std::string(address),
                           .port = *port,
                           .type = static_cast<IceCandidate::Type>(type - TypeNames.begin())};
    if (!ReadRelatedAddress(text, candidate)) return std::nullopt;
    return candidate;
}

std::string WriteIceCandidate(const IceCandidate& candidate) {
    auto text = fmt::format("{} {} {} {} {} {} typ {}", candidate.foundation, candidate.component, candidate.transport,
                            candidate.priority, candidate.address, candidate.port,
                            TypeNames.at(static_cast<std::size_t>(candidate.type)));
    // An empty address leaves out the port as well, as the parser expects the two together.
    if (!candidate.relatedAddress.empty()) {
        text += fmt::format(" raddr {} rport {}", candidate.relatedAddress, candidate.relatedPort);
    }
    return text;
}

}  // namespace Vorn::Engine
