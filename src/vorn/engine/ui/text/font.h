#pragma once

#include <filesystem>
#include <memory>

#include "vorn/engine/ui/sprites/sprite.h"

namespace Vorn::Engine {

enum class FontWeight { Regular, SemiBold };

/// A typeface of one weight. All its measures are in ems.
class Font {
public:
    struct Glyph {
        Sprite sprite;  ///< Empty for white space.
        Area area;      ///< Where the sprite goes, from the pen's place on the base line.
    };

    /// The world's font of that weight. Null, after one logged error, on a system that has none.
    static Font* Find(FontWeight weight);

    /// Throws if the file is not a scalable font.
    explicit Font(const std::filesystem::path& file);
    ~Font();

    /// How far the middle of a line of text is above its base line.
    float Middle() const;

    /// A character that the font lacks has the measures and the look of its placeholder box.
    float Advance(char32_t character);
    /// What to add to the advance of `left` when `right` follows it.
    float Kerning(char32_t left, char32_t right);
    /// Drawn into the atlas at its first use.
    const Glyph& GlyphOf(char32_t character);

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace Vorn::Engine
