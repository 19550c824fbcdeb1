/*
 * Turns laid-out text into patches, one for each glyph that shows inside the area; Paint gives the
 * memo the area, style and text that Glyphs reads.
 */
#include "vorn/engine/ui/text/label.h"

namespace Vorn::Engine {

const Graphic::Patches& Label::Paint(const Area& area) {
    return memo.Update([&] { return Glyphs(area); }, area, style, text);
}

std::vector<Patch> Label::Glyphs(const Area& area) const {
    Font* font = Font::Find(style.weight);
    if (!font) return {};

    std::vector<Patch> patches;
    for (const auto& [character, pen] : LayOutText(text, *font, style, area)) {
        const Font::Glyph& glyph = font->GlyphOf(character);
        const Patch patch{{pen + glyph.area.min * style.size, pen + glyph.area.max * style.size}, glyph.sprite};
        // A glyph across the border is trimmed, one wholly outside is dropped.
        if (!patch.area.Within(area).IsEmpty()) patches.push_back(patch.Within(area));
    }
    return patches;
}

}  // namespace Vorn::Engine
