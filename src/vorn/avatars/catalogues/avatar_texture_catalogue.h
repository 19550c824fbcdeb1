#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine {
class Texture;
}

namespace Vorn::Avatars {

/// The skins that peers can choose from. A skin's id is its index as decimal text, so all peers of a room need the same
/// ones in the same order.
struct AvatarTextureCatalogue {
    int Count() const { return static_cast<int>(Textures.size()); }
    bool Contains(const std::shared_ptr<Texture>& texture) const { return Get(texture).has_value(); }

    /// Throws `std::out_of_range` if there is no such skin.
    std::shared_ptr<Texture> Get(int i) const;

    /// Null for no id. Throws `std::invalid_argument` for one that is not a number, and `std::out_of_range` if there is
    /// no such skin.
    std::shared_ptr<Texture> Get(std::optional<std::string_view> luid) const;

    /// The id of the texture's first occurrence.
    std::optional<std::string> Get(const std::shared_ptr<Texture>& texture) const;

    auto begin() const { return Textures.begin(); }
    auto end() const { return Textures.end(); }

    std::vector<std::shared_ptr<Texture>> Textures;
};

}  // namespace Vorn::Avatars
