#pragma once

#include <string_view>
#include <vector>

#include "vorn/engine/core/scene/object_template.h"

namespace Vorn::Avatars {

/// The avatars that peers can choose from. All peers of a room need the same ones.
struct AvatarCatalogue {
    /// The first template whose `Avatar::TemplateUuid` is `uuid`. Throws `std::out_of_range` if there is none.
    const ObjectTemplate& GetTemplate(std::string_view uuid) const;

    std::vector<ObjectTemplate> templates;  ///< One without an `Avatar` on its root object is never found.
};

}  // namespace Vorn::Avatars
