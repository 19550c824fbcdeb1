#pragma once

#include "vorn/engine/core/core.h"

namespace Vorn::Samples {

/// Adds a log collector to its object on a developer's machine, and nowhere else.
class LogCollectorCreator final : public Component {
private:
    void OnFirstFrame() override;
};

}  // namespace Vorn::Samples
