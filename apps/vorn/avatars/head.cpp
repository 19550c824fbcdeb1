/*
 * Turns an object and its head into an avatar that peers can see, hear and tell apart. MakeAvatar
 * puts the avatar, voice and skin components on the root and builds the signs and the speech waves
 * once. From then on HeadHider and Signs work late in the frame: the first moves renderers between
 * layers to clear the viewer's sight, the second places the name and the voice badge. HeadHider
 * skips the UI layer, on which the signs' canvas is put.
 */
#include "apps/vorn/avatars/head.h"

#include <cmath>

#include "apps/vorn/art/widgets.h"
#include "apps/vorn/avatars/body_parts.h"
#include "apps/vorn/avatars/skins.h"
#include "apps/vorn/player/player_rig.h"
#include "vorn/engine/graphics/graphics.h"
#include "vorn/samples/social/avatar/indicators/avatar_audio_status_indicator.h"
#include "vorn/samples/social/avatar/indicators/avatar_name_indicator.h"
#include "vorn/samples/social/avatar/indicators/speech_indicator.h"

namespace Vorn::App {
namespace {

using namespace Samples;

// The signs are measured in millimetres.
constexpr Vector2 NameSize{900, 110};
constexpr float BadgeSide = 110;
constexpr Color SignColor = Palette::Panel.WithAlpha(0.88F);

/// Keeps what the player's eyes are inside of out of their view: the local avatar's head, and the whole avatar of
/// someone who stands on the same spot, as all do when they arrive.
class HeadHider final : public Component {
    // Measured from the main camera to this head object; without a camera nobody counts as near.
    static constexpr float TooNear = 0.4F;

    // Walks the renderers only when the answer differs from the last frame's. For a local avatar
    // that is once, for as long as it stays local; for another it is each time it comes nearer
    // than 0.4 to the viewer or leaves again.
    void OnLateFrame() override {
        const auto* avatar = Object().FindInAncestors<Avatars::Avatar>();
        const bool hide = avatar->IsLocal || IsAroundViewer();
        if (std::exchange(hidden, hide) == hide) return;
        const SceneObject& inTheWay = avatar->IsLocal ? Object() : avatar->Object();
        // Inactive objects count too: the speech waves under the head are built inactive, and
        // would appear before the player's own eyes if they were still on their old layer when
        // switched on.
        for (auto* renderer : inTheWay.FindAllInSubtree<Renderer>(Inactive::Include)) {
            int& layer = renderer->Object().layer;
            // Showing again means Layers::Default, whatever the layer was before, so apart from UI
            // no special layer survives in this subtree.
            if (layer != Layers::UI) layer = hide ? PlayerRig::OwnHeadLayer : Layers::Default;
        }
        if (!avatar->IsLocal) return;
        // What a camera leaves out casts no shadow for it, and no shadow is better than a headless one.
        for (auto* renderer : avatar->Object().FindAllInSubtree<Renderer>()) renderer->castsShadows = false;
    }

    bool IsAroundViewer() const {
        const Camera* viewer = Camera::Main();
        return viewer && glm::distance(viewer->GetTransform().Position(), GetTransform().Position()) < TooNear;
    }

    bool hidden = false;
};

/// Holds the name and the voice badge above a head and towards the viewer, and backs whichever of them shows.
class Signs final : public Component {
public:
    Ref<Transform> head;
    Ref<Label> name;
    Ref<SpriteImage> namePlate;
    Ref<SpriteImage> badge;
    Ref<SpriteImage> badgePlate;

private:
    void OnLateFrame() override {
        // Switches the components and not their objects, because the badge is a child of its plate
        // and would vanish with it. It comes before the early return, so that a plate also goes
        // when the last sign does.
        namePlate->SetEnabled(name->IsEnabled());
        badgePlate->SetEnabled(badge->IsEnabled());
        if (!name->IsEnabled() && !badge->IsEnabled()) return;

        // The extra 55 leaves room for the rounded ends: a name that reaches 200 to the right of
        // the middle gets a plate 2 * 200 + 55 = 455 wide.
        if (name->IsEnabled()) PlacementOf(*namePlate).size.x = NameWidth() + NameSize.y / 2;
        // The badge sits above the name, or takes its place when no name shows.
        PlacementOf(*badgePlate).offset.y = name->IsEnabled() ? BadgeSide + Metrics::Gap : 0;
        GetTransform().SetPosition(head->PointToWorld(HeadFromEyes) + Axis::Up * 0.31F);
        if (const Camera* viewer = Camera::Main()) {
            // Points away from the viewer, since the signs are read from their -z side. Without
            // its height the signs turn but never tilt.
            const Vector3 sight = GetTransform().Position() - viewer->GetTransform().Position();
            GetTransform().SetRotation(LookRotation(sight * Vector3(1, 0, 1)));
        }
    }

    // The text is centred, so twice its rightmost edge is its width; an empty name gives 0. The
    // area has to match the label's own size, or the text could be cut off at another place than
    // on screen.
    float NameWidth() const {
        float reach = 0;
        for (const Patch& glyph : *name->Paint(Area::Centered(NameSize))) reach = std::max(reach, glyph.area.max.x);
        return 2 * reach;
    }
};

template <std::derived_from<Graphic> T>
T& AddGraphic(SceneObject& parent, std::string name, const Vector2& size) {
    SceneObject& object = parent.AddChild(std::move(name));
    object.Add<Rectangle>().placement = Placement::Fixed(size);
    return object.Add<T>();
}

SpriteImage& AddPlate(SceneObject& parent, std::string name, const Vector2& size) {
    auto& plate = AddGraphic<SpriteImage>(parent, std::move(name), size);
    plate.color = SignColor;
    // Half the height makes the ends half circles at whatever width Signs gives the plate later,
    // and makes the 110 by 110 badge plate a full circle.
    plate.cornerRadius = size.y / 2;
    return plate;
}

void BuildSigns(SceneObject& object, Transform& head) {
    object.layer = Layers::UI;
    object.GetTransform().SetLocalScale(Vector3(0.001F));
    object.Add<Rectangle>().placement = Placement::Fixed({NameSize.x + NameSize.y, 4 * BadgeSide});
    object.Add<Canvas>();

    auto& signs = object.Add<Signs>();
    signs.head = head;
    signs.namePlate = AddPlate(object, "Name Plate", NameSize);
    signs.name = AddGraphic<Label>(object, "Name", NameSize);
    signs.name->color = Palette::Text;
    signs.name->style = {
        .size = 64, .weight = FontWeight::SemiBold, .alignment = Anchor::Center, .wraps = false, .ellipsis = true};
    signs.name->Object().Add<AvatarNameIndicator>();

    signs.badgePlate = AddPlate(object, "Voice Plate", Vector2(BadgeSide));
    signs.badge = AddGraphic<SpriteImage>(signs.badgePlate->Object(), "Voice State", Vector2(0.66F * BadgeSide));
    signs.badge->sprite = SpriteOf(Icon::Link);
    signs.badge->Object().Add<AvatarAudioStatusIndicator>().indicator = signs.badge;
}

/// An arc across the z axis, which it bulges along.
MeshData Wave(float radius) {
    // At 0 degrees this is the origin, so the arc's middle stays put when the wave is scaled. Six
    // limbs of 12 degrees each run from -36 to 36.
    const auto at = [radius](float degrees) { return (Euler(degrees, 0, 0) * Axis::Forward - Axis::Forward) * radius; };
    MeshData wave;
    for (int step = -3; step < 3; ++step) {
        const auto from = static_cast<float>(12 * step);
        wave.Append(Limb(at(from), at(from + 12), 0.009F));
    }
    return wave;
}

void BuildSpeechWaves(SceneObject& object) {
    object.GetTransform().SetLocalPosition(HeadFromEyes - Axis::Up * 0.03F);
    auto& indicator = object.Add<SpeechIndicator>();
    indicator.mode = SpeechIndicator::Mode::History;
    indicator.minIndicatorScale = Vector3(0.55F);
    indicator.maxIndicatorScale = Vector3(1);
    indicator.sampleSecondsPerIndicator = 0.08F;
    indicator.minVolume = 0.006F;
    indicator.maxVolume = 0.06F;
    for (const float radius : {0.05F, 0.09F, 0.13F}) {
        const Material look{.color = Palette::Good, .shading = Shading::Unlit};
        // An arc's circle has its middle one radius behind the arc's origin. Adding the radius
        // here gives all three the same middle, 0.23 ahead, with their fronts at 0.28, 0.32 and
        // 0.36.
        auto& wave = AddShape(object, "Wave", Wave(radius), look, Axis::Forward * (0.23F + radius));
        wave.castsShadows = false;
        wave.Object().SetActive(false);
        indicator.volumeIndicators.emplace_back(wave.GetTransform());
    }
}

}  // namespace

// `head` has to be below `root`, because HeadHider looks for the avatar among its ancestors. The
// waves hang from the head, so they are hidden along with the local player's own; the signs hang
// from the root and follow the head by themselves.
TexturedAvatar& MakeAvatar(SceneObject& root, SceneObject& head) {
    root.Add<Avatars::Avatar>().NameTemplateAfterObject();
    root.Add<Avatars::VoipAvatar>().audioSourcePosition = head.GetTransform();
    root.AddChild("Signs", [&](SceneObject& signs) { BuildSigns(signs, head.GetTransform()); });
    head.AddChild("Speech", BuildSpeechWaves);
    head.Add<HeadHider>();

    auto& skin = root.Add<TexturedAvatar>();
    skin.Textures = Skins();
    skin.RandomTextureOnSpawn = true;
    skin.SaveTextureSetting = true;
    return skin;
}

}  // namespace Vorn::App
