/*
 * Carries a peer's packets from the receiving thread to the playing clip. Any thread may put a
 * converted copy into the shared queue, and once a frame the main thread empties it into the
 * jitter buffer, which writes into the looping clip. The source plays from creation on, so its
 * position moves even before a packet has come.
 */
#include "vorn/voip/voip_audio_source_output.h"

#include "vorn/engine/core/core.h"

namespace Vorn::Voip {
namespace {

AudioRtp ToAudioRtp(std::string_view remoteEndPoint, const RtpPacket& packet) {
    return {.remoteEndPoint = std::string(remoteEndPoint),
            .ssrc = packet.ssrc,
            .seqnum = packet.sequenceNumber,
            .timestamp = packet.timestamp << 1,  // The RTP clock of G.722 counts every other sample.
            .payloadID = packet.payloadType,
            .marker = packet.marker,
            .payload = Bytes(packet.payload.begin(), packet.payload.end())};
}

}  // namespace

void VoipAudioSourceOutput::GotAudioRtp(std::string_view remoteEndPoint, const RtpPacket& packet) const {
    rtps->Enqueue(ToAudioRtp(remoteEndPoint, packet));
}

VoipAudioSourceOutput::RtpReceiver VoipAudioSourceOutput::Receiver() const {
    // Captures the queue weakly and not this component, so a call after destruction finds no queue
    // and does nothing.
    return [weak = std::weak_ptr(rtps)](std::string_view remoteEndPoint, const RtpPacket& packet) {
        if (const auto queue = weak.lock()) queue->Enqueue(ToAudioRtp(remoteEndPoint, packet));
    };
}

void VoipAudioSourceOutput::OnCreate() {
    playbackSource = Object().Add<AudioSource>([](AudioSource& source) {
        source.clip = std::make_shared<AudioClip>("WebRTC AudioClip", BufferSamples, SampleRate);
        source.loop = true;
        source.ignoreListenerPause = true;
    });
    playbackSource->Play();
}

void VoipAudioSourceOutput::OnFrame() {
    mainThreadTasks.RunAll();
    while (auto rtp = rtps->Dequeue()) rtpBufferer.AddRtp(std::move(*rtp));
    // The commit follows the draining, so that packets queued before this frame are placed in it.
    lastFrameStats = rtpBufferer.Commit(playbackSource->PlayPosition(), *playbackSource->clip);
}

std::future<void> VoipAudioSourceOutput::Acknowledge() {
    return mainThreadTasks.Request([] {});
}

}  // namespace Vorn::Voip
