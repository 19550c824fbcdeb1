#pragma once

#include <functional>

#include "vorn/engine/webrtc/formats/sdp.h"

namespace Vorn::Voip {

/// The formats that a source or sink of audio offers, which at first is G.722 alone.
class AudioFormatManager {
public:
    using Filter = std::function<bool(const RtpAudioFormat&)>;

    std::optional<RtpAudioFormat> selected;

    AudioFormatManager();

    const std::vector<RtpAudioFormat>& Formats() const { return formats; }

    /// Keeps those that `filter` accepts.
    void Restrict(const Filter& filter) { std::erase_if(formats, std::not_fn(filter)); }

private:
    std::vector<RtpAudioFormat> formats;
};

}  // namespace Vorn::Voip
