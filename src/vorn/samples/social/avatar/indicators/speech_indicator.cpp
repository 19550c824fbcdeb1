/*
 * Turns the voice connection's playback statistics into bars. In a late frame with a connection,
 * the samples are added up first, then the bars are switched and scaled from the finished windows,
 * and last the object is turned, which depends on whether bars are showing. The order matters:
 * `UpdateSamples` also gives `volumeFrames` one entry per bar, and `UpdateIndicatorsHistory`
 * indexes it by bar.
 */
#include "vorn/samples/social/avatar/indicators/speech_indicator.h"

#include <cmath>

#include "vorn/engine/graphics/view/camera.h"
#include "vorn/voip/voip_peer_connection.h"

namespace Vorn::Samples {

void SpeechIndicator::OnFirstFrame() {
    avatar = Object().FindInAncestors<Avatars::Avatar>();
    voipAvatar = Object().FindInAncestors<Avatars::VoipAvatar>();
}

void SpeechIndicator::OnLateFrame() {
    if (!avatar || avatar->IsLocal || !voipAvatar) {
        Hide();
        SetEnabled(false);
    } else if (const auto* connection = voipAvatar->PeerConnection()) {
        UpdateSamples(*connection);
        UpdateIndicators();
        UpdatePosition();
    } else {
        Hide();
    }
}

void SpeechIndicator::Hide() const {
    for (const auto& bar : volumeIndicators) bar->Object().SetActive(false);
}

int SpeechIndicator::GetVolumeWindowSampleCount() const {
    return static_cast<int>(sampleSecondsPerIndicator * Voip::VoipAudioSourceOutput::SampleRate);
}

void SpeechIndicator::UpdateSamples(const Voip::VoipPeerConnection& connection) {
    if (volumeFrames.size() != volumeIndicators.size()) volumeFrames.assign(volumeIndicators.size(), 0);

    const auto played = connection.GetLastFrameStats();
    currentFrameVolumeSum += played.volume;
    currentFrameSampleCount += played.samples;
    // A window closes with the frame that takes it past its length, and the surplus counts towards
    // its mean. With 1600 samples to a window and 320 to a frame, five frames only reach 1600; the
    // sixth closes the window at 1920. The strict comparison also keeps the divisor above zero
    // when the length is 0.
    if (currentFrameSampleCount <= GetVolumeWindowSampleCount()) return;

    PushVolumeSample(currentFrameVolumeSum / static_cast<float>(currentFrameSampleCount));
    currentFrameVolumeSum = 0;
    currentFrameSampleCount = 0;
}

void SpeechIndicator::PushVolumeSample(float volume) {
    volumeFrames.insert(volumeFrames.begin(), volume);
    volumeFrames.pop_back();
}

// The result is not clamped: it is negative below `minVolume` and above 1 beyond `maxVolume`.
// Equal bounds would divide by zero, so they act as a plain threshold.
float SpeechIndicator::Level(float volume) const {
    if (minVolume == maxVolume) return volume > minVolume ? 1 : 0;
    return (volume - minVolume) / (maxVolume - minVolume);
}

void SpeechIndicator::UpdateIndicators() const {
    if (mode == Mode::Current) UpdateIndicatorsCurrent();
    if (mode == Mode::History) UpdateIndicatorsHistory();
}

void SpeechIndicator::UpdateIndicatorsCurrent() const {
    if (volumeFrames.empty()) return;
    const auto count = static_cast<float>(volumeIndicators.size());
    // With 4 bars and a level of 0.6, 2.4 rounds to 2, so bars 0 and 1 show. A negative level
    // shows none, and one above 1 shows them all.
    const float shown = std::nearbyint(Level(volumeFrames.front()) * count);
    for (std::size_t i = 0; i < volumeIndicators.size(); ++i) {
        const auto place = static_cast<float>(i);
        volumeIndicators[i]->Object().SetActive(place < shown);
        volumeIndicators[i]->SetLocalScale(Lerp(minIndicatorScale, maxIndicatorScale, place / count));
    }
}

void SpeechIndicator::UpdateIndicatorsHistory() const {
    for (std::size_t i = 0; i < volumeIndicators.size(); ++i) {
        Transform& bar = *volumeIndicators[i];
        const bool audible = volumeFrames[i] > minVolume;
        bar.Object().SetActive(audible);
        if (audible) bar.SetLocalScale(Lerp(minIndicatorScale, maxIndicatorScale, Level(volumeFrames[i])));
    }
}

void SpeechIndicator::UpdatePosition() const {
    Transform& own = GetTransform();
    const Transform* parent = own.Parent();
    const Camera* viewer = Camera::Main();
    if (!parent || !viewer) return;

    // Each utterance starts on the side that the speaker faces, and then keeps to it.
    const auto shows = [](const Ref<Transform>& bar) { return bar->Object().IsActiveInHierarchy(); };
    // In silence this follows the parent frame by frame, so the first bars of an utterance find
    // the object already turned; from then on its own axis decides.
    const Vector3 forward = std::ranges::any_of(volumeIndicators, shows) ? own.Forward() : parent->Forward();

    // The cross product is at right angles to the line of sight, and the dot product picks the one
    // of its two directions nearer to `forward`. It is zero when the viewer is straight above or
    // below, and then `forward` itself serves.
    const Vector3 across = glm::cross(Normalized(viewer->GetTransform().Position() - parent->Position()), parent->Up());
    const Vector3 side = glm::dot(across, forward) > 0 ? across : -across;
    own.SetRotation(LookRotation(side == Vector3() ? forward : side));
}

}  // namespace Vorn::Samples
