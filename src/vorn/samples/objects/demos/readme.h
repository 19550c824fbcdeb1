#pragma once

#include <string>

#include "vorn/engine/core/scene/component.h"

namespace Vorn::Samples {

/// A note on its object, for whoever looks into the scene.
class Readme final : public Component {
public:
    std::string readme;
};

}  // namespace Vorn::Samples
