/*
 * Reads a looping microphone clip in blocks of fixed size, by two positions that count on over the
 * laps: how far was captured and how far was read.
 */
#include "vorn/voip/audio/microphone_listener.h"

#include "vorn/voip/audio/ring.h"

namespace Vorn::Voip {

void MicrophoneListener::Start(std::string deviceName, int micBuffLengthSeconds, int frequency,
                               int outBuffLengthSamples) {
    if (IsRecording()) return;
    this->deviceName = std::move(deviceName);
    this->micBuffLengthSeconds = micBuffLengthSeconds;
    this->frequency = frequency;
    samples.resize(outBuffLengthSamples);
    started = true;
    Resume();
}

void MicrophoneListener::Suspend() {
    suspended = true;
    microphone.reset();
}

void MicrophoneListener::Resume() {
    suspended = false;
    if (!started) return;
    microphone.emplace(deviceName, micBuffLengthSeconds, frequency);
    // Both start at the device's present position, so a reopened microphone has nothing waiting.
    absReadPos = absMicPos = microphone->Position();
}

void MicrophoneListener::Restart() {
    Suspend();
    Resume();
}

void MicrophoneListener::End() {
    Suspend();
    started = false;
}

bool MicrophoneListener::HasSamples() {
    if (!IsRecording()) return false;
    UpdateMicrophonePosition();
    // Exactly one block is not enough: with blocks of 320, 320 waiting samples give false and 321
    // true.
    return absReadPos + std::ssize(samples) < absMicPos;
}

bool MicrophoneListener::Advance() {
    if (!HasSamples()) return false;
    microphone->Clip().Read(absReadPos, samples);
    absReadPos += std::ssize(samples);
    return true;
}

void MicrophoneListener::UpdateMicrophonePosition() {
    // In a clip of 16000 samples, going from 15900 to 100 adds 200. It must run at least once a
    // lap, or whole laps are lost.
    absMicPos += SamplesSince(absMicPos, microphone->Position(), microphone->Clip());
}

}  // namespace Vorn::Voip
