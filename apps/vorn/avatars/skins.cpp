/*
 * Paints a square portrait for each animal from a small table of colours and features, and hands
 * out the texture coordinates by which meshes take their colours from it. PortraitOf lays the
 * shapes over one another from back to front, so the order of the Fill calls decides what is seen.
 * Wardrobe keeps the finished pictures for its world. Frame ties both halves together: painting
 * maps pixels to points through it, and FaceUv maps points to coordinates, so a change to it or to
 * a shape must keep the points in PlaceOf on their colours.
 */
#include "apps/vorn/avatars/skins.h"

#include <cmath>

#include "vorn/engine/graphics/resources/texture.h"
#include "vorn/engine/ui/layout/area.h"
#include "vorn/engine/ui/sprites/figure.h"

namespace Vorn::App {
namespace {

// A portrait is measured in the radius of the face, from its middle.
constexpr Area Frame{{-1.6F, -1.75F}, {1.6F, 1.45F}};
// Frame is 3.2 wide and 3.2 high, so one face radius is 384 / 3.2 = 120 pixels.
constexpr int Pixels = 384;
constexpr Vector2 EarCenter{0.9F, 0.9F};
constexpr Vector2 ShirtButton{0, -1.56F};

constexpr Color Ink = Color::Hex(0x23202B);
constexpr Color Blush = Color::Hex(0xFFA3AE, 0.85F);
constexpr Color Tongue = Color::Hex(0xF77C88);

enum class Markings { None, Cheeks, Patches, Mask, Stripes, Spots, Blaze, Whiskers };
enum class Mouth { Smile, Laugh, Teeth };

// Colours are 0xRRGGBB. The markings have none of their own: dark ones use `ear` and light ones
// `muzzle`.
struct Animal {
    std::uint32_t fur, muzzle, ear, shirt, scarf;
    Markings markings;
    Mouth mouth;
};

// The order matters: SkinMaterial starts with the entry at index 0.
constexpr std::array Animals{
    Animal{0xF28A3C, 0xFFF4E4, 0x6B3A26, 0x2A9D98, 0xFFE08A, Markings::Cheeks, Mouth::Smile},
    Animal{0xF6F4F0, 0xFFFFFF, 0x34333D, 0xE0484F, 0xFFD15C, Markings::Patches, Mouth::Laugh},
    Animal{0x6FB7F2, 0xEAF6FF, 0x4A8FD6, 0xFFC93F, 0xF0605A, Markings::None, Mouth::Laugh},
    Animal{0xF9A8C4, 0xFFE9F0, 0xEE7FA8, 0x6C4FC4, 0xFFFFFF, Markings::Blaze, Mouth::Teeth},
    Animal{0xFFCE3D, 0xFFF7DC, 0x8A5A22, 0x2F56B5, 0xF2F2F2, Markings::Stripes, Mouth::Smile},
    Animal{0x7CCB62, 0xEDF9CF, 0x4E9E47, 0xF58634, 0xFFF1CF, Markings::Spots, Mouth::Laugh},
    Animal{0x9A6541, 0xEFD3AC, 0x7A4C2F, 0x3E9B55, 0xF2C94C, Markings::None, Mouth::Smile},
    Animal{0xAE8CEB, 0xF3ECFF, 0x8562CC, 0xB4DE4F, 0x54408F, Markings::Whiskers, Mouth::Teeth},
    Animal{0xA9AFBA, 0xF4F5F7, 0x4C505C, 0xD9479B, 0x8FE3F0, Markings::Mask, Mouth::Smile},
    Animal{0xE5534B, 0xFFF0E0, 0xFFF0E0, 0x3A4152, 0xF7C548, Markings::Cheeks, Mouth::Teeth},
    Animal{0x4FD3C2, 0xE8FFFA, 0x2AA396, 0x8C3A5E, 0xFFB38A, Markings::Blaze, Mouth::Laugh},
    Animal{0x454A63, 0xE4E6F2, 0x33364A, 0x7CC8F5, 0xFF8FB1, Markings::Whiskers, Mouth::Smile},
};

Figure Dot(const Vector2& center, float radius) {
    return Figure().Disc(center, radius);
}

Figure Stroke(float width, Figure::Path points) {
    return Figure(width).Line(std::move(points));
}

/// A picture whose left half mirrors its right, so only that is drawn.
class Portrait {
public:
    explicit Portrait(const Color& background) : image({Pixels, Pixels}, background) {}

    Portrait& Fill(const Figure& figure, const Color& color) {
        for (int y = 0; y < Pixels; ++y) FillRow(y, figure, color);
        return *this;
    }

    // Moves the picture out, so nothing can be painted afterwards.
    Image Finish() { return std::move(image); }

private:
    void FillRow(int y, const Figure& figure, const Color& color) {
        // Starts just right of the middle and writes each pixel twice, 192 along with 191 and 383
        // along with 0. What a figure has left of the middle is ignored, so one ear or eye on the
        // right makes a pair.
        for (int x = Pixels / 2; x < Pixels;) {
            const Vector2 point = Frame.PointAt((Vector2(x, y) + 0.5F) / float{Pixels});
            // From face radii to pixels, so that the soft edge is one pixel wide: a pixel centre
            // 0.2 outside gets 0.3 of the colour, one on the edge half, and one 0.5 or more inside
            // all of it.
            const float distance = figure.Distance(point) * Pixels / Frame.Size().x;
            if (distance < 0.5F) {
                // The colour's alpha only weighs the mix and is not stored: Blush covers at most
                // 85 percent of what lies beneath.
                const Color mixed = Lerp(image.At(x, y), color.WithAlpha(1), std::min(0.5F - distance, 1.0F) * color.a);
                image.Set(x, y, mixed);
                image.Set(Pixels - 1 - x, y, mixed);
            }
            x += std::max(static_cast<int>(distance), 1);  // Nothing of the figure is nearer than that.
        }
    }

    Image image;
};

Color InnerEar(const Animal& animal) {
    return Lerp(Color::Hex(animal.muzzle), Tongue, 0.4F);
}

// The face comes last and hides the top of the shirt, the upper edge of the scarf and the inner
// parts of the ears. Its radius of 1.12 goes beyond the unit circle that FaceUv describes, so the
// rim of that circle is fur and not background.
void PaintBust(Portrait& portrait, const Animal& animal) {
    portrait.Fill(Dot({0, -2.15F}, 1.25F), Color::Hex(animal.shirt))
        .Fill(Dot(ShirtButton, 0.08F), Colors::White)
        .Fill(Figure(0.4F).Arc({0, 0.2F}, 1.38F, -90, -60), Color::Hex(animal.scarf))
        .Fill(Dot(EarCenter, 0.42F), Color::Hex(animal.ear))
        .Fill(Dot(EarCenter, 0.25F), InnerEar(animal))
        .Fill(Dot({}, 1.12F), Color::Hex(animal.fur));
}

void PaintMarkings(Portrait& portrait, const Animal& animal) {
    const Color dark = Color::Hex(animal.ear);
    const Color light = Color::Hex(animal.muzzle);
    switch (animal.markings) {
        case Markings::None: break;
        case Markings::Cheeks:
            portrait.Fill(Figure(0.52F).Arc({0, 0.35F}, 0.83F, -90, -44), light)
                .Fill(Stroke(0.13F, {{0.3F, 0.52F}, {0.42F, 0.52F}}), light);
            break;
        case Markings::Patches: portrait.Fill(Stroke(0.48F, {{0.39F, 0.16F}, {0.5F, -0.02F}}), dark); break;
        case Markings::Mask:
            // The dark band lies over the light one and leaves a pale brow above it.
            portrait.Fill(Stroke(0.5F, {{0.33F, 0.26F}, {0.52F, 0.2F}}), light)
                .Fill(Stroke(0.46F, {{0.2F, 0.12F}, {0.42F, 0.12F}, {0.64F, 0}}), dark);
            break;
        case Markings::Stripes:
            portrait.Fill(Figure(0.09F).Line({{0, 0.88F}, {0, 0.52F}}).Line({{0.25F, 0.84F}, {0.2F, 0.6F}}), dark)
                .Fill(Figure(0.08F).Line({{0.88F, 0.16F}, {0.72F, 0.1F}}).Line({{0.89F, -0.06F}, {0.75F, -0.06F}}),
                      dark);
            break;
        case Markings::Spots:
            portrait.Fill(Dot({0, 0.68F}, 0.13F).Disc({0.33F, 0.7F}, 0.09F).Disc({0.6F, 0.55F}, 0.07F), dark);
            break;
        case Markings::Blaze: portrait.Fill(Stroke(0.2F, {{0, 0.76F}, {0.03F, 0.3F}, {0.06F, -0.2F}}), light); break;
        case Markings::Whiskers:
            portrait.Fill(Figure(0.03F).Line({{0.5F, -0.27F}, {0.88F, -0.17F}}).Line({{0.5F, -0.38F}, {0.82F, -0.42F}}),
                          light);
            break;
    }
}

void PaintEyes(Portrait& portrait) {
    portrait.Fill(Stroke(0.35F, {{0.4F, 0.15F}, {0.4F, 0.09F}}), Colors::White)
        .Fill(Stroke(0.28F, {{0.385F, 0.145F}, {0.385F, 0.085F}}), Ink)
        .Fill(Dot({0.345F, 0.195F}, 0.052F).Disc({0.44F, 0.04F}, 0.024F), Colors::White);
}

void PaintMouth(Portrait& portrait, const Animal& animal) {
    portrait.Fill(Stroke(0.56F, {{0, -0.36F}, {0.1F, -0.36F}}), Color::Hex(animal.muzzle));
    if (animal.mouth == Mouth::Laugh) {
        portrait.Fill(Dot({0, -0.45F}, 0.125F), Ink)
            .Fill(Stroke(0.075F, {{0, -0.52F}, {0.025F, -0.515F}}), Tongue)
            .Fill(Dot({0.105F, -0.31F}, 0.105F), Color::Hex(animal.muzzle));
    } else if (animal.mouth == Mouth::Teeth) {
        const Figure::Path tooth{{0.036F, -0.43F}, {0.036F, -0.49F}};
        // The same path in two widths leaves a dark rim of (0.1 - 0.055) / 2 = 0.0225 around the
        // tooth.
        portrait.Fill(Stroke(0.1F, tooth), Ink).Fill(Stroke(0.055F, tooth), Colors::White);
    }
    portrait.Fill(Figure(0.035F).Arc({0.105F, -0.31F}, 0.105F, 180, 335).Line({{0, -0.2F}, {0, -0.31F}}), Ink)
        .Fill(Stroke(0.13F, {{0, -0.19F}, {0.05F, -0.17F}}), Ink);
}

Image PortraitOf(const Animal& animal) {
    Portrait portrait(Lerp(Color::Hex(animal.shirt), Colors::White, 0.62F));
    PaintBust(portrait, animal);
    PaintMarkings(portrait, animal);
    // The blush would lie over the lower whisker, which passes through the same spot.
    if (animal.markings != Markings::Whiskers) portrait.Fill(Stroke(0.18F, {{0.56F, -0.37F}, {0.64F, -0.35F}}), Blush);
    PaintEyes(portrait);
    PaintMouth(portrait, animal);
    return portrait.Finish();
}

// The portraits are painted in the constructor, so the first use in a world bears the whole cost
// and later ones only read the catalogue.
struct Wardrobe final : Service {
    Wardrobe() {
        Avatars::AvatarTextureCatalogue skins;
        for (const Animal& animal : Animals)
            skins.Textures.push_back(std::make_shared<ImageTexture>(PortraitOf(animal)));
        catalogue = std::make_shared<Avatars::AvatarTextureCatalogue>(std::move(skins));
    }

    std::shared_ptr<const Avatars::AvatarTextureCatalogue> catalogue;
};

/// A point of the portrait that has this colour on every animal.
Vector2 PlaceOf(Swatch swatch) {
    switch (swatch) {
        // Between the markings, which stay within 1, and the edge of the fur at 1.12.
        case Swatch::Fur: return {1.02F, 0};
        case Swatch::Muzzle: return {0.28F, -0.46F};
        // Adds 0.24 both ways, which is 0.34 from the ear's centre: outside the inner ear's 0.25
        // and inside the ear's 0.42.
        case Swatch::Ear: return EarCenter + 0.24F;
        case Swatch::InnerEar: return EarCenter + 0.05F;
        case Swatch::Shirt: return {0.5F, -1.55F};
        // The scarf's band shows here below the chin, which ends at -1.12.
        case Swatch::Scarf: return {0, -1.26F};
        case Swatch::White: break;
    }
    return ShirtButton;
}

}  // namespace

// The reference is to the world's own service; a holder that may outlast it needs a copy of the
// pointer. There has to be a current world.
const std::shared_ptr<const Avatars::AvatarTextureCatalogue>& Skins() {
    return World::Current().Use<Wardrobe>().catalogue;
}

std::shared_ptr<Material> SkinMaterial() {
    // Brighter than the scenery, so that a face can be read with the sun behind it.
    return MakeMaterial({.color = {1.16F, 1.14F, 1.1F}, .mainTexture = Skins()->Get(0), .gloss = 0.2F});
}

// Gives the whole shape one texture coordinate, so it changes colour with the skin and needs no
// material of its own.
MeshData Dyed(const MeshData& shape, Swatch swatch) {
    const Vector2 uv = FaceUv(PlaceOf(swatch));
    return shape.Mapped(uv, uv);
}

// The middle of the face, {0, 0}, gives {0.5, 1.75 / 3.2}, which is about {0.5, 0.547}.
Vector2 FaceUv(const Vector2& point) {
    return Frame.FractionOf(point);
}

}  // namespace Vorn::App
