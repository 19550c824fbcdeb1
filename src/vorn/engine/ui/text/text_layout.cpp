/*
 * Turns UTF-8 text into characters with pen positions. LayOutText decodes the text and gives a
 * Typesetter the area's size in ems; the Typesetter breaks the text into lines, which LayOutText
 * then places from the top down in the rectangle's units. Breaking and placing both move the pen
 * by Step, so that a line takes the width it was fitted with. Here y grows upwards.
 */
#include "vorn/engine/ui/text/text_layout.h"

#include <algorithm>
#include <string>

#include "vorn/engine/core/data/text.h"

namespace Vorn::Engine {
namespace {

constexpr char32_t Ellipsis = U'…';
constexpr float Slack = 1e-3F;  // In ems: text that fits exactly must not be lost to rounding.

std::u32string Decode(std::string_view text) {
    std::u32string characters;
    // Counts the code points taken, not those kept, so a text of nothing but control characters
    // ends at the limit too.
    for (std::size_t count = 0; count < MaxTextLength && !text.empty(); ++count) {
        const char32_t character = TakeCodePoint(text);
        const bool control = character < U' ' || (character >= 0x7F && character < 0xA0);
        if (character == U'\t') {
            characters += U' ';
        } else if (character == U'\n' || !control) {
            characters += character;
        }
    }
    return characters;
}

std::u32string_view WithoutTrailingSpaces(std::u32string_view line) {
    // For a line of nothing but spaces, npos + 1 wraps round to 0 and leaves it empty.
    return line.substr(0, line.find_last_not_of(U' ') + 1);
}

/// Breaks and measures lines, in ems.
class Typesetter {
public:
    Typesetter(Font& font, const TextStyle& style, const Vector2& room) : font(font), style(style), room(room) {}

    std::vector<std::u32string> Lines(std::u32string_view rest) const {
        std::vector<std::u32string> lines;
        for (bool last = false; !last && !rest.empty();) {
            // This line is the last if one more would not fit below it. In a room 3 ems high with
            // a spacing of 1.25, the first line is not (2.5 fits), the second is (3.75 does not).
            // Because the test is negated, a spacing of NaN ends after one line.
            last = !(static_cast<float>(lines.size() + 2) * style.lineSpacing <= room.y + Slack);
            const std::u32string_view paragraph = rest.substr(0, rest.find(U'\n'));
            const std::size_t length = style.wraps ? WrappedLength(paragraph) : paragraph.size();
            // Spaces at the break are dropped, so that the next line does not begin with them.
            rest.remove_prefix(std::min(rest.find_first_not_of(U' ', length), rest.size()));
            if (rest.starts_with(U'\n')) rest.remove_prefix(1);
            lines.push_back(Finished(paragraph, length, last && !rest.empty()));
        }
        return lines;
    }

    /// How far the pen moves from the start of one character to the next, or to the end of the line.
    float Step(std::u32string_view line, std::size_t index) const {
        const float kerning = index + 1 < line.size() ? font.Kerning(line[index], line[index + 1]) : 0;
        return font.Advance(line[index]) + kerning;
    }

    float Width(std::u32string_view line) const {
        float width = 0;
        for (std::size_t i = 0; i < line.size(); ++i) width += Step(line, i);
        return width;
    }

private:
    /// How many of the first characters fit into `width`.
    std::size_t Fitting(std::u32string_view line, float width) const {
        float pen = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (pen + font.Advance(line[i]) > width + Slack) return i;
            pen += Step(line, i);
        }
        return line.size();
    }

    std::size_t WrappedLength(std::u32string_view paragraph) const {
        const std::size_t fitting = Fitting(paragraph, room.x);
        if (fitting == paragraph.size()) return fitting;
        // The search starts at the first character that does not fit: if that is a space, the word
        // before it stays whole. Without a usable space the word is broken, after at least one
        // character, or Lines would not move on.
        const std::size_t space = paragraph.rfind(U' ', fitting);
        return space != paragraph.npos && space > 0 ? space : std::max<std::size_t>(fitting, 1);
    }

    /// The line made of the paragraph's first `length` characters. `cut` tells that text after it is left out.
    std::u32string Finished(std::u32string_view paragraph, std::size_t length, bool cut) const {
        const std::u32string_view line = WithoutTrailingSpaces(paragraph.substr(0, length));
        const std::size_t fitting = Fitting(line, room.x);
        // Keeps one character more than fits, so that the caller can show the part of it inside
        // the border.
        if (!style.ellipsis || (!cut && fitting == line.size())) return std::u32string(line.substr(0, fitting + 1));

        // Measured on the whole paragraph, since part of a word that wrapping moved on may still
        // fit before the ellipsis.
        const std::size_t kept = Fitting(paragraph, room.x - font.Advance(Ellipsis));
        return std::u32string(WithoutTrailingSpaces(paragraph.substr(0, kept))) + Ellipsis;
    }

    Font& font;
    const TextStyle& style;
    Vector2 room;
};

}  // namespace

std::vector<PlacedCharacter> LayOutText(std::string_view text, Font& font, const TextStyle& style, const Area& area) {
    if (area.IsEmpty() || !(style.size > 0)) return {};
    const Typesetter typesetter(font, style, area.Size() / style.size);
    const std::vector<std::u32string> lines = typesetter.Lines(Decode(text));

    const float lineHeight = style.lineSpacing * style.size;
    const float top = area.Pin({0, lineHeight * static_cast<float>(lines.size())}, style.alignment).max.y;
    // Centres the text in its line: with size 24, spacing 1.25 and a Middle of 0.35, the first
    // base line is 15 + 8.4 = 23.4 below the top.
    Vector2 pen(0, top - lineHeight / 2 - font.Middle() * style.size);

    std::vector<PlacedCharacter> placed;
    for (const std::u32string& line : lines) {
        // A line that is too long shows its start, however it is aligned.
        pen.x = std::max(area.Pin({typesetter.Width(line) * style.size, 0}, style.alignment).min.x, area.min.x);
        for (std::size_t i = 0; i < line.size(); ++i) {
            placed.push_back({line[i], pen});
            pen.x += typesetter.Step(line, i) * style.size;
        }
        pen.y -= lineHeight;
    }
    return placed;
}

}  // namespace Vorn::Engine
