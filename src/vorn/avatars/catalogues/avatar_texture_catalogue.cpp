/*
 * Converts skin ids to textures and back; ids given as text are parsed and then pass through the
 * range check of the integer overload.
 */
#include "vorn/avatars/catalogues/avatar_texture_catalogue.h"

#include <fmt/core.h>

#include "vorn/engine/core/data/parse_integer.h"
#include "vorn/engine/core/data/text.h"

namespace Vorn::Avatars {

std::shared_ptr<Texture> AvatarTextureCatalogue::Get(int i) const {
    // Among 3 skins, 0 to 2 are accepted, while -1 and 3 throw.
    if (i < 0 || i >= Count()) throw std::out_of_range(fmt::format("There is no skin {} among {}.", i, Count()));
    return Textures[i];
}

std::shared_ptr<Texture> AvatarTextureCatalogue::Get(std::optional<std::string_view> luid) const {
    if (!luid) return nullptr;
    const auto index = ParseInteger<int>(Trim(*luid));
    if (!index) throw std::invalid_argument(fmt::format("\"{}\" is no skin id.", *luid));
    return Get(*index);
}

std::optional<std::string> AvatarTextureCatalogue::Get(const std::shared_ptr<Texture>& texture) const {
    const auto found = std::ranges::find(Textures, texture);
    if (found == end()) return std::nullopt;
    // The distance from the start is the index: the third texture yields "2".
    return std::to_string(found - begin());
}

}  // namespace Vorn::Avatars
