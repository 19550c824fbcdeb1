#pragma once

#include "vorn/avatars/avatar.h"
#include "vorn/avatars/avatar_manager.h"
#include "vorn/avatars/catalogues/avatar_texture_catalogue.h"
#include "vorn/engine/core/data/last_seen.h"

namespace Vorn::Samples {

/// Knows which skin an avatar wears; listeners put it on. It sits beside the `Avatar`, or alone on a preview figure.
///
/// The local avatar publishes its skin as a peer property, and the copies follow that. An id there that the catalogue
/// lacks is logged, and leaves the skin as it was.
class TexturedAvatar final : public Component {
public:
    using TextureEvent = Event<const std::shared_ptr<Texture>&>;

    /// Of the peer property, and of the setting.
    static constexpr std::string_view SkinKey = "vorn.avatar.texture.uuid";

    std::shared_ptr<const Avatars::AvatarTextureCatalogue> Textures;
    bool RandomTextureOnSpawn = false;  ///< Whether the local avatar draws a skin when it has no stored one.
    bool SaveTextureSetting = false;    ///< Whether the local avatar's skin is kept from run to run.

    TextureEvent OnTextureChanged;

    /// Null until a skin is set.
    const std::shared_ptr<Texture>& GetTexture() const { return cached; }

    /// A texture that is not in the catalogue changes nothing.
    void SetTexture(const std::shared_ptr<Texture>& texture);

    /// A blank id changes nothing. Neither does one that the catalogue lacks, which throws.
    void SetTexture(std::string_view id);

    /// Forgets the stored skin.
    static void ClearSettings();

private:
    void OnCreate() override;
    void OnFirstFrame() override;

    void OnPeerUpdated(const Rooms::IPeer& peer);
    bool LoadSettings();
    bool IsLocal() const { return avatar && avatar->IsLocal; }
    const Avatars::AvatarTextureCatalogue& Catalogue() const;

    Ref<Avatars::Avatar> avatar;
    std::string uuid;
    LastSeen<std::string> lookedUp;  ///< So that an id that names no texture is reported once, while it stands.
    std::shared_ptr<Texture> cached;
};

/// The `TexturedAvatar` of the local avatar. Null when it, the avatar or the manager is missing.
TexturedAvatar* LocalSkinOf(const Avatars::AvatarManager* manager);

}  // namespace Vorn::Samples
