#pragma once

#include "vorn/engine/webrtc/rtc_negotiation.h"
#include "vorn/engine/webrtc/transport/dtls_session.h"
#include "vorn/engine/webrtc/transport/ice_channel.h"
#include "vorn/engine/webrtc/transport/rtp_session.h"

namespace Vorn::Engine {

/// The half of a peer connection that lives on the stack's thread: it stacks RTP on SRTP and DTLS, and those on ICE.
///
/// It may be constructed anywhere. `Open` comes first, and nothing but `Close` once it is closed. A transport that
/// could not be opened reports a failed ICE state, and ignores what else it is told.
class MediaTransport final : public std::enable_shared_from_this<MediaTransport>,
                             private IceChannel::Observer,
                             private DtlsSession::Observer {
public:
    MediaTransport(RtcThread& thread, const RtcIdentity& identity, std::shared_ptr<const DtlsCertificate> certificate,
                   RtcEvents events);

    void Open(const RtcOptions& options, const std::vector<RtcIceServer>& servers);
    void Gather(bool controlling, const RtcCandidate& labels);
    void Apply(const RtcAgreement& agreed);
    void AddRemoteCandidate(const IceCandidate& candidate) {
        if (ice) ice->AddRemoteCandidate(candidate);
    }
    void SendAudio(std::uint32_t duration, ByteView payload);
    void Close();
    bool IsClosed() const { return iceState == RtcIceState::Closed; }

private:
    void OnIceState(RtcIceState state) override;
    void OnLocalCandidate(const std::optional<IceCandidate>& candidate) override;
    void OnFirstBindingRequest(bool relayed) override;
    void OnDatagram(ByteView datagram) override;

    void SendDtls(ByteView datagram) override { ice->Send(datagram); }
    void OnSecured(const SrtpKeys& keys) override;
    void OnDtlsFailed(std::string_view reason) override;
    void OnRemoteClosed() override;

    void StartDtlsIfDue();
    void ReceiveMedia(ByteView datagram);
    void SendMedia(Bytes packet);
    void SendReport();
    void UpdateConnectionState();
    RtcConnectionState CurrentConnectionState() const;

    RtcThread& thread;
    IceCredentials credentials;
    std::shared_ptr<const DtlsCertificate> certificate;
    RtcEvents events;
    RtcCandidate candidateLabels;
    std::optional<RtcAgreement> agreement;

    std::optional<IceChannel> ice;
    std::optional<DtlsSession> dtls;
    std::vector<Bytes> earlyDtls;  ///< From a side that was ready sooner.
    std::optional<SrtpSession> srtp;
    RtpSession rtp;
    RtcTimer reportTimer;

    RtcIceState iceState = RtcIceState::New;
    RtcConnectionState connectionState = RtcConnectionState::New;
    bool dtlsFailed = false;
};

}  // namespace Vorn::Engine
