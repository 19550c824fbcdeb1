/*
 * Records from the world's capture service into a clip that it goes round in, with the stream's
 * callback appending each buffer.
 */
#include "vorn/engine/audio/microphone.h"

#include "vorn/engine/core/scene/world.h"

namespace Vorn::Engine {
namespace {

IAudioCapture* FindCapture() {
    return World::Current().FindService<IAudioCapture>();
}

}  // namespace

bool Microphone::IsPermitted() {
    const IAudioCapture* capture = FindCapture();
    return !capture || capture->IsPermitted();
}

void Microphone::RequestPermission() {
    if (IAudioCapture* capture = FindCapture()) capture->RequestPermission();
}

Microphone::Microphone(const std::string& device, int lengthSeconds, int sampleRate)
    : clip("Microphone", lengthSeconds * sampleRate, sampleRate) {
    if (IAudioCapture* capture = FindCapture()) {
        stream = capture->OpenCapture(device, sampleRate, std::bind_front(&Microphone::Append, this));
    }
}

void Microphone::Append(std::span<const float> samples) {
    // Written before the position moves, so that whoever reads the new position finds the samples
    // before it in place.
    clip.Write(position, samples);
    // In a clip of 16,000 samples, 160 more at 15,900 lead to 60.
    position = static_cast<int>((position + std::ssize(samples)) % clip.Length());
}

}  // namespace Vorn::Engine
