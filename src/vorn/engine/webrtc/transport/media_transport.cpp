/*
 * Joins ICE, DTLS, SRTP and RTP into one voice connection and reports its progress through the
 * events. Open creates the ICE channel, without which Gather and Apply do nothing further. DTLS
 * starts once the agreement is there and ICE is connected, and its keys create the SRTP session,
 * through which audio and reports then pass in both directions. Incoming datagrams are sorted in
 * OnDatagram into DTLS and media.
 */
#include "vorn/engine/webrtc/transport/media_transport.h"

#include <utility>

#include <fmt/core.h>

#include "vorn/engine/core/data/random.h"
#include "vorn/engine/core/system/log.h"

namespace Vorn::Engine {
namespace {

using namespace std::chrono_literals;

// The other side may start its handshake before this one has the agreement; datagrams beyond this
// many are dropped.
constexpr std::size_t MostEarlyDatagrams = 16;
constexpr auto FirstReportDelay = 500ms;

/// Five seconds on average, spread so that the reports of many connections do not bunch.
std::chrono::milliseconds ReportInterval() {
    return std::chrono::milliseconds(Random::Integer(2500, 7500));
}

RtpSession::Instant Now() {
    return std::chrono::steady_clock::now();
}

void Notify(const auto& event, const auto&... args) {
    if (event) Log::Guard([&] { event(args...); });
}

}  // namespace

MediaTransport::MediaTransport(RtcThread& thread, const RtcIdentity& identity,
                               std::shared_ptr<const DtlsCertificate> certificate, RtcEvents events)
    : thread(thread),
      credentials(identity.ice),
      certificate(std::move(certificate)),
      events(std::move(events)),
      rtp(identity.ssrc, identity.canonicalName),
      reportTimer(thread, [this] { SendReport(); }) {}

void MediaTransport::Open(const RtcOptions& options, const std::vector<RtcIceServer>& servers) {
    try {
        ice.emplace(thread, static_cast<IceChannel::Observer&>(*this), options, credentials, servers);
    } catch (const std::exception& failure) {
        // The connection fails as one whose peer cannot be reached would; the others go on.
        Log::Error(fmt::format("Cannot open a voice connection: {}.", failure.what()));
        OnIceState(RtcIceState::Failed);
    }
}

void MediaTransport::Gather(bool controlling, const RtcCandidate& labels) {
    candidateLabels = labels;
    if (ice) ice->Gather(controlling);
}

void MediaTransport::Apply(const RtcAgreement& agreed) {
    if (!ice) return;
    agreement = agreed;
    rtp.format = agreed.formats.front();
    Notify(events.formatsNegotiated, agreed.formats);
    ice->SetRemoteCredentials(agreed.remote.ice);
    for (const auto& candidate : agreed.remote.candidates) ice->AddRemoteCandidate(candidate);
    StartDtlsIfDue();
}

void MediaTransport::SendAudio(std::uint32_t duration, ByteView payload) {
    // An SRTP session exists only after DTLS, which needs the agreement, so `agreement` is set
    // whenever `srtp` is.
    if (srtp && agreement->remote.receives) SendMedia(WriteRtp(rtp.NextPacket(duration, payload, Now())));
}

void MediaTransport::Close() {
    // The farewell travels over the ICE channel, so this comes before the channel goes.
    if (dtls) dtls->Close();
    reportTimer.Stop();
    srtp.reset();
    dtls.reset();
    ice.reset();
    OnIceState(RtcIceState::Closed);
    // Last, so that the closed state is still reported and nothing after it is.
    events = {};
}

void MediaTransport::OnIceState(RtcIceState state) {
    // The ICE channel reports two of its agent's states as Connected, and the second must not
    // count as a change.
    if (std::exchange(iceState, state) == state) return;
    Notify(events.iceStateChanged, state);
    UpdateConnectionState();
    StartDtlsIfDue();
}

void MediaTransport::OnLocalCandidate(const std::optional<IceCandidate>& candidate) {
    std::optional<RtcCandidate> signalled;
    // The labels given to Gather are copied and only the text is filled in; an empty `signalled`
    // tells that gathering is over.
    if (candidate) signalled.emplace(candidateLabels).text = WriteIceCandidate(*candidate);
    Notify(events.candidateGathered, signalled);
}

void MediaTransport::OnFirstBindingRequest(bool relayed) {
    Notify(events.stunReceived, "BindingRequest", ice->RemoteEndPoint(), relayed);
}

void MediaTransport::OnDatagram(ByteView datagram) {
    if (!DtlsSession::Claims(datagram)) {
        ReceiveMedia(datagram);
    } else if (dtls) {
        dtls->Receive(datagram);
    } else if (earlyDtls.size() < MostEarlyDatagrams) {
        earlyDtls.emplace_back(datagram.begin(), datagram.end());
    }
}

void MediaTransport::OnSecured(const SrtpKeys& keys) {
    if (!Log::Guard([&] { srtp.emplace(keys); })) return OnDtlsFailed("the keys could not be used");
    reportTimer.Start(FirstReportDelay);
    UpdateConnectionState();
}

void MediaTransport::OnDtlsFailed(std::string_view reason) {
    Log::Warning(fmt::format("The connection with {} is not secure: {}.", ice->RemoteEndPoint(), reason));
    // `dtls` is kept: the call comes from inside it, and its presence stops StartDtlsIfDue from
    // trying again.
    dtlsFailed = true;
    reportTimer.Stop();
    srtp.reset();
    UpdateConnectionState();
}

void MediaTransport::OnRemoteClosed() {
    // Close destroys the DTLS session that is making this call, so it is posted instead of called.
    // The captured pointer keeps the transport alive until then.
    thread.Post([self = shared_from_this()] { self->Close(); });
}

void MediaTransport::StartDtlsIfDue() {
    // Tried when the agreement arrives and when the ICE state changes, as either can come last.
    // Once made, the session outlives a lost and regained path.
    if (dtls || !agreement || iceState != RtcIceState::Connected) return;
    dtls.emplace(thread, static_cast<DtlsSession::Observer&>(*this), *certificate, *agreement->remote.fingerprint,
                 agreement->beginsHandshake);
    dtls->Start();
    for (const auto& datagram : std::exchange(earlyDtls, {})) dtls->Receive(datagram);
}

void MediaTransport::ReceiveMedia(ByteView datagram) {
    // Anyone on the path can send these, so what is not genuine is not worth a line in the log.
    Bytes plain(datagram.begin(), datagram.end());
    if (!srtp || !srtp->Unprotect(plain)) return;

    if (IsRtcp(plain)) {
        if (const auto report = ParseRtcp(plain)) {
            rtp.Note(*report, Now());
            Notify(events.reportReceived, ice->RemoteEndPoint(), *report);
        }
    } else if (const auto packet = ParseRtp(plain)) {
        rtp.Note(*packet, Now());
        Notify(events.rtpReceived, ice->RemoteEndPoint(), *packet);
    }
}

void MediaTransport::SendMedia(Bytes packet) {
    // Needs `srtp`: SendAudio tests it, and SendReport goes by the connection state, which is
    // Connected only with keys.
    if (srtp->Protect(packet)) ice->Send(packet);
}

void MediaTransport::SendReport() {
    // Set first, so that a report skipped for want of a connection does not end the series.
    reportTimer.Start(ReportInterval());
    if (connectionState != RtcConnectionState::Connected) return;
    const RtcpReport report = rtp.NextReport(Now());
    SendMedia(WriteRtcp(report));
    Notify(events.reportSent, report);
}

void MediaTransport::UpdateConnectionState() {
    const auto state = CurrentConnectionState();
    if (std::exchange(connectionState, state) != state) Notify(events.connectionStateChanged, state);
}

RtcConnectionState MediaTransport::CurrentConnectionState() const {
    if (dtlsFailed && !IsClosed()) return RtcConnectionState::Failed;
    // A path without keys cannot carry media, so it still counts as connecting.
    if (iceState == RtcIceState::Connected && !srtp) return RtcConnectionState::Connecting;
    return static_cast<RtcConnectionState>(iceState);  // The two are numbered alike.
}

}  // namespace Vorn::Engine
