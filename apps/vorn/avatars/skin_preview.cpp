/*
 * Shows a small swaying figure that copies the local avatar's skin. Each frame SkinPreview hands
 * the worn texture to the TexturedAvatar beside it, whose change event then puts it on the
 * figure's material.
 */
#include "apps/vorn/avatars/skin_preview.h"

#include <cmath>

#include "apps/vorn/avatars/floater.h"
#include "apps/vorn/avatars/skins.h"
#include "vorn/avatars/avatar_manager.h"
#include "vorn/engine/graphics/renderers/mesh_renderer.h"

namespace Vorn::App {
namespace {

using Samples::TexturedAvatar;

class SkinPreview final : public Component {
public:
    Ref<Renderer> figure;

private:
    void OnCreate() override {
        // The TexturedAvatar has to be on the object before this component is added.
        skin = Object().Require<TexturedAvatar>();
        skin->OnTextureChanged.AddListener(this, &SkinPreview::Wear);
    }

    void OnFrame() override {
        figure->GetTransform().SetLocalEulerAngles({0, 180 + 25 * static_cast<float>(std::sin(Time::Elapsed())), 0});
        // Looked for again each frame until there is one; while no local skin is found, the figure
        // keeps its texture.
        if (!manager) manager = Avatars::AvatarManager::Find(*this);
        if (const auto* worn = Samples::LocalSkinOf(manager.Get())) skin->SetTexture(worn->GetTexture());
    }

    void Wear(const std::shared_ptr<Texture>& texture) { figure->material->mainTexture = texture; }

    Ref<TexturedAvatar> skin;
    Ref<Avatars::AvatarManager> manager;
};

}  // namespace

TexturedAvatar& AddSkinPreview(SceneObject& parent, float height) {
    const auto mesh = MakeMesh(FloaterFigure());
    const Bounds bounds = mesh->GetBounds();
    // Centred on the origin, so that it scales and turns about its middle.
    mesh->Edit() = mesh->Data().Moved(-bounds.center);

    const auto build = [&](SceneObject& preview) {
        auto& figure = AddShape(preview, "Figure", mesh, SkinMaterial(), {}, Euler(0, 180, 0));
        // Extents are half sizes: with 0.5 upwards, a height of 0.2 gives a scale of 0.2.
        figure.GetTransform().SetLocalScale(Vector3(height / (2 * bounds.extents.y)));
        figure.castsShadows = false;
        preview.Add<TexturedAvatar>().Textures = Skins();
        preview.Add<SkinPreview>().figure = figure;
    };
    return parent.AddChild("Skin Preview", build).Require<TexturedAvatar>();
}

}  // namespace Vorn::App
