#pragma once

#include "vorn/avatars/voip_avatar.h"

namespace Vorn::Samples {

/// Shows bars while a remote peer speaks. It sits below an avatar that has a `VoipAvatar`, and turns its own object's
/// forward axis across the viewer's line of sight, so bars that are set out along that axis are seen from their side.
///
/// A volume is the mean of the absolute sample values in a window of time.
class SpeechIndicator final : public Component {
public:
    enum class Mode {
        Current,  ///< A level meter: the louder the latest window, the more bars.
        History,  ///< Each bar is one window, the latest first: the louder it was, the larger the bar.
    };

    Mode mode = Mode::Current;
    std::vector<Ref<Transform>> volumeIndicators;  ///< The bars.
    Vector3 minIndicatorScale;
    Vector3 maxIndicatorScale;
    float sampleSecondsPerIndicator = 0;  ///< The length of a window.
    float minVolume = 0;                  ///< Up to here nothing shows.
    float maxVolume = 0;                  ///< From here on everything does.

private:
    void OnFirstFrame() override;
    void OnLateFrame() override;

    void Hide() const;
    int GetVolumeWindowSampleCount() const;
    void UpdateSamples(const Voip::VoipPeerConnection& connection);
    void PushVolumeSample(float volume);

    /// 0 at `minVolume` and 1 at `maxVolume`.
    float Level(float volume) const;
    void UpdateIndicators() const;
    void UpdateIndicatorsCurrent() const;
    void UpdateIndicatorsHistory() const;
    void UpdatePosition() const;

    Ref<Avatars::Avatar> avatar;
    Ref<Avatars::VoipAvatar> voipAvatar;
    float currentFrameVolumeSum = 0;
    int currentFrameSampleCount = 0;
    std::vector<float> volumeFrames;  ///< The latest first.
};

}  // namespace Vorn::Samples
