/*
 * Resolves a template id by a linear search in list order, so a later template with the same id is
 * never returned.
 */
#include "vorn/avatars/catalogues/avatar_catalogue.h"

#include <fmt/core.h>

#include "vorn/avatars/avatar.h"

namespace Vorn::Avatars {

const ObjectTemplate& AvatarCatalogue::GetTemplate(std::string_view uuid) const {
    for (const ObjectTemplate& recipe : templates) {
        const auto* avatar = recipe.Inspect().Find<Avatar>();
        if (avatar && avatar->TemplateUuid == uuid) return recipe;
    }
    throw std::out_of_range(fmt::format("Avatar Uuid \"{}\"", uuid));
}

}  // namespace Vorn::Avatars
