#pragma once

#include "support/webrtc/browser.h"
#include "support/webrtc/rtc_party.h"
#include "vorn/voip/voip_peer_connection.h"

namespace Vorn::Testing {

/// A voice connection outside any room, whose signalling the test carries.
class DirectCall {
public:
    using Message = Voip::Implementations::SignallingMessage;

    /// Builds it next to `microphone`, which needs a router.
    DirectCall(Voip::VoipMicrophoneInput& microphone, bool polite);

    void Deliver(const Message& message);

    /// What it has signalled since the last time.
    std::vector<Message> Take() { return std::exchange(*emitted, {}); }

    // These pass on what either side has signalled since the last time. The party only ever answers.
    void SignalWith(DirectCall& other);
    void SignalWith(RtcParty& party);
    void SignalWith(Browser& browser);

    Ref<Voip::VoipPeerConnection> connection;

private:
    std::shared_ptr<std::vector<Message>> emitted = std::make_shared<std::vector<Message>>();
};

/// Adds a router with a microphone input that has been started.
Voip::VoipMicrophoneInput& AddMicrophone(World& world);

}  // namespace Vorn::Testing
