#pragma once

#include <mutex>

#include "support/webrtc/loopback_only.h"
#include "vorn/engine/webrtc/rtc_peer_connection.h"

namespace Vorn::Testing {

/// A peer connection that offers G.722 and keeps what it reports, for the test's thread to read.
class RtcParty {
public:
    struct Journal {
        struct Packet {
            RtpPacket header;  ///< Without its payload.
            Bytes payload;
        };

        std::vector<RtpAudioFormat> formats;
        std::vector<RtcConnectionState> states{RtcConnectionState::New};
        std::vector<RtcIceState> iceStates;
        std::vector<RtcCandidate> candidates;
        bool gatheringEnded = false;
        std::vector<Packet> packets;
        std::vector<RtcpReport> reports;
        std::string stunFrom;
        bool relayed = false;
    };

    explicit RtcParty(RtcStack& stack, std::vector<RtcIceServer> servers = {});

    Journal Seen() const;
    bool Is(RtcConnectionState state) const { return Seen().states.back() == state; }

    /// These make a description and set it. `Answer` throws if the offer is refused.
    RtcDescription Offer();
    RtcDescription Answer(const RtcDescription& offer);

    /// Those gathered since the last call.
    std::vector<RtcCandidate> TakeCandidates();

    /// Hands over the candidates that either has gathered since the last call.
    void TrickleWith(RtcParty& other);

    RtcPeerConnection* operator->() { return &connection; }

private:
    struct Shared {
        std::mutex mutex;
        Journal journal;
    };

    RtcEvents Recorders() const;

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    RtcPeerConnection connection;
    std::size_t candidatesTaken = 0;
};

}  // namespace Vorn::Testing
