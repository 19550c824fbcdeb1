#pragma once

#include <algorithm>
#include <vector>

#include "vorn/engine/core/scene/object_template.h"

namespace Vorn::Samples {

/// The templates that can be spawned. Only their indices travel, so every peer must list the same in the same order.
struct TemplateCatalogue {
    /// The position of the first entry that is this very template, or -1.
    int IndexOf(const ObjectTemplate& recipe) const {
        const auto found = std::ranges::find(templates, recipe);
        return found != templates.end() ? static_cast<int>(found - templates.begin()) : -1;
    }

    std::vector<ObjectTemplate> templates;
};

}  // namespace Vorn::Samples
