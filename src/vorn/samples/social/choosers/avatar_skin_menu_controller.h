#pragma once

#include "vorn/avatars/avatar_manager.h"
#include "vorn/samples/social/avatar/textured_avatar.h"

namespace Vorn::Samples {

class AvatarSkinMenuController;

/// One skin of the unpaged chooser. It needs a raw image and a button on its own object.
class AvatarSkinMenuControl final : public Component {
public:
    void Bind(AvatarSkinMenuController& newController, std::shared_ptr<Texture> skin);

private:
    void OnFirstFrame() override;
    void OnClick() const;

    Ref<AvatarSkinMenuController> controller;
    std::shared_ptr<Texture> texture;
};

/// Offers all the skins that the local avatar can wear, whichever avatar that is at the time.
class AvatarSkinMenuController final : public Component {
public:
    Ref<Avatars::AvatarManager> Manager;
    Ref<TexturedAvatar> PreviewAvatar;  ///< Is given the local avatar's catalogue.
    ObjectTemplate ControlTemplate;     ///< Its root carries an `AvatarSkinMenuControl`.
    Ref<SceneObject> Container;

    void ChangeTexture(const std::shared_ptr<Texture>& texture) const;

private:
    void OnFirstFrame() override;
    void OnFrame() override;

    void UpdateControls();

    std::shared_ptr<const Avatars::AvatarTextureCatalogue> Textures;
    std::vector<Ref<AvatarSkinMenuControl>> Controls;
};

}  // namespace Vorn::Samples
