/*
 * Settles one audio session by exchanging descriptions in turns. `SetLocal` and `SetRemote` move
 * `state`, while `CreateOffer` and `CreateAnswer` only write text and change nothing. `SetRemote`
 * parses a description, picks the first secure audio section, has `Judge` check it, and keeps the
 * outcome in `agreement`, `audioIndex` and `remote`, from which the answer and the candidate
 * labels are built. The identity stays the same throughout, so later descriptions repeat the same
 * credentials.
 */
#include "vorn/engine/webrtc/rtc_negotiation.h"

#include <limits>

#include "vorn/engine/core/data/base64.h"
#include "vorn/engine/core/data/parse_integer.h"
#include "vorn/engine/core/data/random.h"
#include "vorn/engine/core/data/text.h"
#include "vorn/engine/webrtc/formats/fields.h"

namespace Vorn::Engine {
namespace {

// Must not be zero, which would mark the section as declined.
constexpr std::uint16_t PlaceholderPort = 9;  // The real ones follow as candidates.
constexpr std::uint8_t FirstDynamicPayloadType = 96;
constexpr const char* OfferedMid = "0";

/// `length` must be a multiple of four, so that there is no padding.
std::string RandomWord(std::size_t length) {
    // Three bytes become four characters: 6 bytes make a word of 8, and 24 make one of 32.
    Bytes bytes(length / 4 * 3);
    Random::SecureFill(bytes);
    return ToBase64(bytes);
}

bool IsSecureAudio(const SdpMedia& media) {
    return media.kind == "audio" && media.port != 0 &&
           (media.protocol.ends_with("RTP/SAVPF") || media.protocol.ends_with("RTP/SAVP"));
}

/// A static payload type means the same to everyone, and need not be spelled out.
bool Means(const SdpMedia& media, std::uint8_t payloadType, const RtpAudioFormat& format) {
    const auto map = std::ranges::find(media.rtpMaps, payloadType, &RtpAudioFormat::payloadType);
    // Without a map the number itself must agree: a listed 0 matches a local 0, but a listed 111
    // matches nothing.
    if (map == media.rtpMaps.end()) return payloadType == format.payloadType && payloadType < FirstDynamicPayloadType;
    return ToLower(map->name) == ToLower(format.name) && map->clockRate == format.clockRate &&
           map->channels == format.channels;
}

// The result follows the remote order and uses the remote numbers. If the remote lists "109 0"
// with 109 mapped to opus/48000/2, and the local track has the same Opus as 111 and PCMU as 0, the
// result is Opus as 109, then PCMU as 0.
std::vector<RtpAudioFormat> CommonFormats(const SdpMedia& remote, const std::vector<RtpAudioFormat>& local) {
    std::vector<RtpAudioFormat> common;
    for (const auto& listed : remote.formats) {
        const auto payloadType = ParseInteger<std::uint8_t>(listed);
        for (const auto& format : local) {
            if (payloadType && Means(remote, *payloadType, format))
                common.emplace_back(format).payloadType = *payloadType;
        }
    }
    return common;
}

// The port stays at its default of zero, which is what declines the section. An "m=" line still
// needs a format, so the first one offered is repeated.
SdpMedia Declined(const SdpMedia& offered) {
    return {.kind = offered.kind,
            .protocol = offered.protocol,
            .formats = {offered.formats.front()},
            .mid = offered.mid,
            .sends = false,
            .receives = false};
}

}  // namespace

RtcIdentity RtcIdentity::New(DtlsFingerprint fingerprint) {
    return {.ice = {.usernameFragment = RandomWord(8), .password = RandomWord(32)},
            .fingerprint = std::move(fingerprint),
            .ssrc = static_cast<std::uint32_t>(Random::Integer(1, std::numeric_limits<int>::max())),
            .canonicalName = RandomWord(16)};
}

RtcDescription RtcNegotiation::CreateOffer() const {
    const Sdp offer{.sessionId = identity.ssrc, .bundle = {OfferedMid}, .media = {LocalAudio(formats)}};
    return {RtcDescription::Type::Offer, WriteSdp(offer)};
}

RtcDescription RtcNegotiation::CreateAnswer() const {
    if (state != State::HaveRemoteOffer) throw std::logic_error("There is no offer to answer.");

    const SdpMedia& offered = agreement->remote;
    SdpMedia audio = LocalAudio(agreement->formats);
    audio.protocol = offered.protocol;
    audio.mid = offered.mid;
    // Seen from this side the directions swap: an offer that only sends gets an answer that only
    // receives.
    audio.sends = offered.receives;
    audio.receives = offered.sends;
    audio.setup = agreement->beginsHandshake ? SdpMedia::Setup::Active : SdpMedia::Setup::Passive;

    Sdp answer{.sessionId = identity.ssrc};
    if (std::ranges::count(remote.bundle, audio.mid) > 0) answer.bundle = {audio.mid};
    // An answer needs one section for each that was offered, in the same order. All start out
    // declined, and the audio then takes its own place.
    std::ranges::transform(remote.media, std::back_inserter(answer.media), Declined);
    answer.media[audioIndex] = std::move(audio);
    return {RtcDescription::Type::Answer, WriteSdp(answer)};
}

void RtcNegotiation::SetLocal(RtcDescription::Type type) {
    const bool answering = type == RtcDescription::Type::Answer;
    // An answer is due exactly when a remote offer is waiting. An offer may be set when stable, or
    // again in place of an earlier local one.
    if (answering != (state == State::HaveRemoteOffer)) throw std::logic_error("It is not this description's turn.");
    state = answering ? State::Stable : State::HaveLocalOffer;
}

RtcVerdict RtcNegotiation::SetRemote(const RtcDescription& description) {
    const bool answered = description.type == RtcDescription::Type::Answer;
    if (answered != (state == State::HaveLocalOffer)) return RtcVerdict::WrongState;

    auto sdp = ParseSdp(description.sdp);
    if (!sdp) return RtcVerdict::Malformed;
    const auto audio = std::ranges::find_if(sdp->media, IsSecureAudio);
    if (audio == sdp->media.end()) return RtcVerdict::NoSecureAudio;
    if (const auto verdict = Judge(*audio); verdict != RtcVerdict::Ok) return verdict;

    // An offer leaves the choice to the answer, and once made it stands.
    const bool remoteBegins =
        audio->setup == SdpMedia::Setup::Active || (answered && audio->setup == SdpMedia::Setup::Either);
    // After a first offer with "actpass" this side begins; after a first answer with "active" it
    // waits. A section without a setup line counts as active. Later descriptions cannot turn the
    // roles around.
    const bool beginsHandshake = agreement ? agreement->beginsHandshake : !remoteBegins;
    agreement = {*audio, CommonFormats(*audio, formats), beginsHandshake};
    // This index and the copy in `agreement` must both be taken before the move below empties
    // `sdp`.
    audioIndex = audio - sdp->media.begin();
    remote = std::move(*sdp);
    state = answered ? State::Stable : State::HaveRemoteOffer;
    return RtcVerdict::Ok;
}

RtcCandidate RtcNegotiation::CandidateLabels() const {
    // Before there is an agreement, the labels are those of our own offer: mid "0" at index 0.
    return {.sdpMid = agreement ? agreement->remote.mid : OfferedMid,
            .sdpMLineIndex = static_cast<std::uint16_t>(audioIndex),
            .usernameFragment = identity.ice.usernameFragment};
}

SdpMedia RtcNegotiation::LocalAudio(const std::vector<RtpAudioFormat>& offered) const {
    SdpMedia audio{.kind = "audio",
                   .port = PlaceholderPort,
                   .protocol = "UDP/TLS/RTP/SAVPF",
                   .rtpMaps = offered,
                   .mid = OfferedMid,
                   .rtcpMux = true,
                   .ice = identity.ice,
                   .fingerprint = identity.fingerprint,
                   .setup = SdpMedia::Setup::Either,
                   .ssrc = identity.ssrc,
                   .canonicalName = identity.canonicalName};
    // Kept in the order given, so the preferred format leads the "m=" line.
    for (const auto& format : offered) audio.formats.push_back(std::to_string(format.payloadType));
    return audio;
}

RtcVerdict RtcNegotiation::Judge(const SdpMedia& audio) const {
    if (CommonFormats(audio, formats).empty()) return RtcVerdict::NoCommonFormat;
    if (audio.ice.usernameFragment.empty() || audio.ice.password.empty()) return RtcVerdict::NoIceCredentials;
    if (!audio.fingerprint) return RtcVerdict::NoFingerprint;
    if (!audio.rtcpMux) return RtcVerdict::NoRtcpMux;
    // `agreement` has not been replaced yet, so this compares with the description accepted
    // before, and thereby with the first.
    if (agreement && (audio.ice != agreement->remote.ice || audio.fingerprint != agreement->remote.fingerprint)) {
        return RtcVerdict::TransportChanged;
    }
    return RtcVerdict::Ok;
}

}  // namespace Vorn::Engine
