#include "vorn/voip/audio/audio_format_manager.h"

#include "vorn/voip/audio/media_format.h"

namespace Vorn::Voip {

// For historical reasons the RTP clock of G.722 runs at half the rate of its samples.
AudioFormatManager::AudioFormatManager()
    : formats{{.payloadType = static_cast<std::uint8_t>(Implementations::MediaFormat::G722),
               .name = "G722",
               .clockRate = 8000}} {}

}  // namespace Vorn::Voip
