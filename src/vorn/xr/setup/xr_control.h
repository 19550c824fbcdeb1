#pragma once

#include "vorn/engine/core/core.h"

namespace Vorn::XR {

/// Starts XR at its first frame, unless it has been started already.
class XRControl final : public Component {
public:
    bool enableXROnStartup = false;  ///< Only reports that the first frame has come; it decides nothing.

    /// Tries again, for a headset that was not there at first.
    void InitialiseXR();

private:
    void OnFirstFrame() override;
};

}  // namespace Vorn::XR
