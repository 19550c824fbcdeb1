/*
 * Turns the text of a session description into an `Sdp` and back. Reading goes line by line:
 * attributes before the first "m=" line collect in a session-wide `SdpMedia`, each "m=" line
 * starts a section as a copy of it, and later attributes go to the newest section, overriding what
 * it inherited. The first reader to return false ends the parse with nothing, so a half-filled
 * result is never seen. Writing puts credentials, candidates and fingerprint into each section
 * instead of once for the session.
 */
#include "vorn/engine/webrtc/formats/sdp.h"

#include <fmt/format.h>

#include "vorn/engine/core/data/text.h"
#include "vorn/engine/webrtc/formats/fields.h"

namespace Vorn::Engine {
namespace {

using namespace Fields;

// Each section copies the session's attributes, so both have to be bounded.
constexpr std::size_t LongestDescription = 64 * 1024;
constexpr std::size_t MostSections = 32;

/// There are no more payload types than this, and each one listed is looked up and answered.
constexpr std::size_t MostFormats = 128;

// The order is that of `SdpMedia::Setup`, since `ReadSetup` and `WriteTransport` cast between an
// index here and the enum.
constexpr std::array<std::string_view, 3> SetupNames{"active", "passive", "actpass"};

/// Indexed by `sends + 2 * receives`.
constexpr std::array<std::string_view, 4> DirectionNames{"inactive", "sendonly", "recvonly", "sendrecv"};

constexpr std::array<std::pair<std::string_view, std::size_t>, 3> DigestSizes{
    {{"sha-256", 32}, {"sha-384", 48}, {"sha-512", 64}}};

bool IsToken(std::string_view text) {
    return IsWord(text, "!#$%&'*+-./^_`{|}~", 1, 256);
}

// Appends to `tokens`, and checks all that it then holds. Empty text adds nothing and passes, so a
// caller that needs at least one token must check for that first.
bool ReadTokens(std::string_view text, std::vector<std::string>& tokens) {
    while (!text.empty()) tokens.emplace_back(Take(text));
    return std::ranges::all_of(tokens, IsToken);
}

bool ReadMediaLine(std::string_view value, SdpMedia& media) {
    media.kind = Take(value);
    const auto port = Number<std::uint16_t>(Take(value));
    media.port = port.value_or(0);
    media.protocol = Take(value);
    // A line without formats has to be refused here, because declining a section repeats its first
    // format unchecked. The session has no formats of its own, so the copied list starts empty and
    // ends up with this line's only.
    return IsToken(media.kind) && port && IsToken(media.protocol) && !value.empty() &&
           ReadTokens(value, media.formats) && media.formats.size() <= MostFormats;
}

bool ReadRtpMap(std::string_view value, SdpMedia& media) {
    const auto payloadType = Number<std::uint8_t>(Take(value));
    const auto name = Take(value, '/');
    const auto clockRate = Number<std::uint32_t>(Take(value, '/'));
    // "111 opus/48000/2" gives two channels, while "0 PCMU/8000" has nothing left after the rate
    // and gives one.
    const auto channels = value.empty() ? 1 : Number<std::uint32_t>(value);
    if (!payloadType || *payloadType > 127 || !IsToken(name) || !clockRate || !channels) return false;
    media.rtpMaps.push_back({*payloadType, std::string(name), *clockRate, *channels});
    return true;
}

bool ReadFingerprint(std::string_view value, SdpMedia& media) {
    DtlsFingerprint fingerprint{.algorithm = ToLower(Take(value))};
    const auto known = std::ranges::find(DigestSizes, fingerprint.algorithm, [](auto entry) { return entry.first; });
    // True without storing anything: another line may still bring a fingerprint in a known
    // algorithm.
    if (known == DigestSizes.end()) return true;

    while (!value.empty()) {
        const auto byte = Number<std::uint8_t>(Take(value, ':'), 16);
        if (!byte) return false;
        fingerprint.digest.push_back(*byte);
    }
    media.fingerprint = std::move(fingerprint);
    // A "sha-256" digest must have come to 32 bytes, for example. One of the wrong size is already
    // stored by now, but false discards the whole description.
    return media.fingerprint->digest.size() == known->second;
}

bool ReadSetup(std::string_view value, SdpMedia& media) {
    const auto name = std::ranges::find(SetupNames, value);
    if (name == SetupNames.end()) return false;
    media.setup = static_cast<SdpMedia::Setup>(name - SetupNames.begin());
    return true;
}

bool ReadSource(std::string_view value, SdpMedia& media) {
    media.ssrc = Number<std::uint32_t>(Take(value));
    if (Skip(value, "cname:")) media.canonicalName = value;
    return media.ssrc.has_value();
}

void ReadFlag(std::string_view name, SdpMedia& media) {
    if (name == "rtcp-mux") media.rtcpMux = true;
    if (const auto direction = std::ranges::find(DirectionNames, name); direction != DirectionNames.end()) {
        // "sendonly" is at index 1, which has the low bit alone: the section sends but does not
        // receive. "sendrecv" at index 3 has both bits.
        media.sends = (direction - DirectionNames.begin()) & 1;
        media.receives = (direction - DirectionNames.begin()) & 2;
    }
}

bool ReadAttribute(std::string_view value, Sdp& sdp, SdpMedia& media) {
    const auto name = Take(value, ':');
    // Groups of another kind are passed over. A second BUNDLE group replaces the first, because
    // the list is emptied before it is filled.
    if (name == "group") return Take(value) != "BUNDLE" || ReadTokens(value, sdp.bundle = {});
    if (name == "mid") return IsToken(media.mid = value);
    if (name == "ice-ufrag") return IsWord(media.ice.usernameFragment = value, "+/-_", 4, 256);
    if (name == "ice-pwd") return IsWord(media.ice.password = value, "+/-_", 22, 256);
    if (name == "rtpmap") return ReadRtpMap(value, media);
    if (name == "fingerprint") return ReadFingerprint(value, media);
    if (name == "setup") return ReadSetup(value, media);
    if (name == "ssrc") return ReadSource(value, media);

    if (name == "ice-lite") {
        sdp.iceLite = true;
    } else if (name == "candidate") {
        if (auto candidate = ParseIceCandidate(value)) media.candidates.push_back(std::move(*candidate));
    } else {
        ReadFlag(name, media);
    }
    return true;
}

bool ReadLine(std::string_view line, Sdp& sdp, SdpMedia& session) {
    if (Skip(line, "a=")) return ReadAttribute(line, sdp, sdp.media.empty() ? session : sdp.media.back());
    // The count is checked before the section is added, so a 33rd one is refused without copying
    // the session again.
    if (Skip(line, "m="))
        return sdp.media.size() < MostSections && ReadMediaLine(line, sdp.media.emplace_back(session));
    if (Skip(line, "o=")) {
        Take(line);
        sdp.sessionId = Number<std::uint64_t>(Take(line)).value_or(0);
        return true;
    }
    // Other lines need only have "=" as their second character to be passed over, and blank ones
    // are let through too.
    return line.empty() || (line.size() >= 2 && line[1] == '=');
}

class Writer {
public:
    template <class... Args>
    void Line(fmt::format_string<Args...> format, Args&&... args) {
        fmt::format_to(std::back_inserter(text), format, std::forward<Args>(args)...);
        text += "\r\n";
    }

    std::string text;
};

void WriteTransport(Writer& out, const SdpMedia& media) {
    if (!media.ice.usernameFragment.empty()) out.Line("a=ice-ufrag:{}", media.ice.usernameFragment);
    if (!media.ice.password.empty()) out.Line("a=ice-pwd:{}", media.ice.password);
    for (const auto& candidate : media.candidates) out.Line("a=candidate:{}", WriteIceCandidate(candidate));
    if (const auto& fingerprint = media.fingerprint) {
        // The bytes 10 and 255 come out as "0A:FF", the form that `ReadFingerprint` takes apart.
        out.Line("a=fingerprint:{} {:02X}", fingerprint->algorithm, fmt::join(fingerprint->digest, ":"));
    }
    out.Line("a=setup:{}", SetupNames.at(static_cast<std::size_t>(media.setup)));
    if (media.rtcpMux) out.Line("a=rtcp-mux");
}

void WriteMedia(Writer& out, const SdpMedia& media) {
    out.Line("m={} {} {} {}", media.kind, media.port, media.protocol, fmt::join(media.formats, " "));
    out.Line("c=IN IP4 0.0.0.0");
    if (!media.mid.empty()) out.Line("a=mid:{}", media.mid);
    WriteTransport(out, media);
    out.Line("a={}", DirectionNames.at(media.sends + 2 * media.receives));
    for (const auto& map : media.rtpMaps) {
        // One channel is the default and is left out, as `ReadRtpMap` expects.
        out.Line("a=rtpmap:{} {}/{}{}", map.payloadType, map.name, map.clockRate,
                 map.channels == 1 ? "" : fmt::format("/{}", map.channels));
    }
    if (media.ssrc) out.Line("a=ssrc:{} cname:{}", *media.ssrc, media.canonicalName);
}

}  // namespace

std::optional<Sdp> ParseSdp(std::string_view text) {
    // This also takes the first line off `text`, so the loop below starts at the second.
    if (text.size() > LongestDescription || Trim(Take(text, '\n')) != "v=0") return std::nullopt;

    Sdp sdp;
    SdpMedia session;
    while (!text.empty()) {
        if (!ReadLine(Trim(Take(text, '\n')), sdp, session)) return std::nullopt;
    }
    return sdp;
}

std::string WriteSdp(const Sdp& sdp) {
    Writer out;
    out.Line("v=0");
    out.Line("o=- {} 0 IN IP4 127.0.0.1", sdp.sessionId);
    out.Line("s=-");
    out.Line("t=0 0");
    if (!sdp.bundle.empty()) out.Line("a=group:BUNDLE {}", fmt::join(sdp.bundle, " "));
    if (sdp.iceLite) out.Line("a=ice-lite");
    out.Line("a=ice-options:trickle");
    for (const auto& media : sdp.media) WriteMedia(out, media);
    // A plain return would copy here, since `text` is a member of a local and not a local itself.
    return std::move(out.text);
}

}  // namespace Vorn::Engine
