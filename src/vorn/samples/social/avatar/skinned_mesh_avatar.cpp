/*
 * Subscribes on creation, before `TexturedAvatar` loads or draws a skin in its first frame, and
 * passes each announced texture to the renderer's own material.
 */
#include "vorn/samples/social/avatar/skinned_mesh_avatar.h"

#include "vorn/samples/social/avatar/textured_avatar.h"

namespace Vorn::Samples {

void SkinnedMeshAvatar::OnCreate() {
    Object().Require<TexturedAvatar>().OnTextureChanged.AddListener(this, &SkinnedMeshAvatar::OnSkinUpdated);
}

void SkinnedMeshAvatar::OnSkinUpdated(const std::shared_ptr<Texture>& texture) {
    skinnedMeshRenderer->OwnMaterial()->mainTexture = texture;
}

}  // namespace Vorn::Samples
