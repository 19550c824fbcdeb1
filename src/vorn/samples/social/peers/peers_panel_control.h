#pragma once

#include "vorn/engine/ui/controls/slider.h"
#include "vorn/engine/ui/text/label.h"
#include "vorn/samples/social/peers/staged_icon.h"
#include "vorn/voip/voip_peer_connection_manager.h"

namespace Vorn::Samples {

/// One row of the peer list: the name, the state and loudness of the voice, and a slider for how loud it is played.
class PeersPanelControl final : public Component {
public:
    using StagedIconFloat = StagedIcon<float>;
    using StagedIconInt = StagedIcon<std::int32_t>;
    using BindEvent = Event<Rooms::RoomClient&, Rooms::IPeer&>;

    Ref<Label> meText;  ///< Optional. It shows on the local peer's row, and the slider on the others.
    Ref<Label> peerName;
    StagedIconFloat voipVolumeIndicator;    ///< By the sum of the absolute samples played in the last frame.
    StagedIconInt voipConnectionIndicator;  ///< By the number of the `Voip::PeerConnectionState`.
    Ref<Slider> voipVolumeSlider;

    BindEvent OnBind;

    /// Bound to another peer than before, the slider takes that peer's volume.
    void Bind(Rooms::RoomClient& client, Rooms::IPeer& newPeer, bool isLocal);
    void ClearBinding();

private:
    void OnDisable() override { ClearBinding(); }
    void OnFrame() override { Show(); }

    void Show() const;
    void UpdateVoice() const;
    Voip::VoipPeerConnection* Connection() const;

    Ref<Voip::VoipPeerConnectionManager> peerConnectionManager;
    Ref<Rooms::RoomClient> roomClient;
    std::shared_ptr<Rooms::IPeer> peer;
    bool isMe = false;
    std::string sliderOwner;  ///< The uuid of the peer whose volume the slider holds. It outlasts the binding.
};

}  // namespace Vorn::Samples
