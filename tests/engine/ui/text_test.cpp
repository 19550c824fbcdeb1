/*
 * Checks how text is split into lines, aligned, kerned and kept inside its rectangle. The first
 * two tests call LayOutText directly, where Lines turns the placed characters back into a readable
 * string. The last one goes through a Label and its patches, with long and malformed input.
 */
#include "vorn/engine/core/data/text.h"

#include "engine/ui/canvas_fixture.h"

namespace Vorn::Testing {
namespace {

class TextTest : public CanvasFixture<> {
protected:
    /// The characters that are set, with a bar between lines.
    std::string Lines(std::string_view text, const TextStyle& style, const Vector2& size) {
        std::string lines;
        std::optional<float> baseLine;
        for (const auto& [character, pen] : LayOutText(text, font, style, {{}, size})) {
            // The pen's height changes from one line to the next. For the first character there is
            // no earlier height, so value_or compares it with itself and no bar is written.
            if (std::exchange(baseLine, pen.y).value_or(pen.y) != pen.y) lines += '|';
            AppendCodePoint(lines, character);
        }
        return lines;
    }

    // Dereferenced without a check, so the regular font must be there before a test runs.
    Font& font = *Font::Find(FontWeight::Regular);
};

TEST_F(TextTest, LinesBreakAndEndAsTheStyleSays) {
    // Room for two lines of five noughts. An ellipsis is wider than one of them, and narrower than two.
    const Vector2 room(5.1F * font.Advance('0'), 2.5F);
    // At size 1 a line is 1.25 high, so 2.5 is just enough for two.
    const TextStyle wrapped{.size = 1};
    const TextStyle shortened{.size = 1, .ellipsis = true};
    const TextStyle oneLine{.size = 1, .wraps = false};
    const TextStyle oneShortLine{.size = 1, .wraps = false, .ellipsis = true};
    const struct {
        std::string_view text;
        TextStyle style;
        std::string_view lines;
    } cases[] = {
        {"00 00 000", wrapped, "00 00|000"},
        {"00000   \n0", wrapped, "00000|0"},
        {"0000000", wrapped, "00000|00"},
        {"0\r\n0\t0\n0", wrapped, "0|0 0"},
        {"0\n0\n0", shortened, "0|0…"},
        {"00000 00000", shortened, "00000|00000"},
        {"00000 00000 0", shortened, "00000|000…"},
        {"000 000000", oneLine, "000 00"},
        {"000000\n00", oneShortLine, "000…|00"},
        {"a\xFF\xC3z", oneLine, "a\uFFFD\uFFFDz"},
        {"", shortened, ""},
    };
    // Spaces at a break are not set, a word longer than the line is split, and CR LF counts as one
    // break. The ellipsis appears just where text was left out: "00000 00000" fits, but one more
    // nought costs the second line two of its own to make room. A byte that is not valid UTF-8
    // becomes one replacement character, and the z after it survives.
    for (const auto& [text, style, lines] : cases) EXPECT_EQ(Lines(text, style, room), lines) << text;
}

TEST_F(TextTest, TextIsAlignedAndKerned) {
    const auto set = [&](std::string_view text, const Vector2& alignment) {
        return LayOutText(text, font, {.size = 10, .alignment = alignment}, {{0, 0}, {100, 100}});
    };
    // The room left beside one H and above one line of 12.5. An anchor takes its fraction of it:
    // none at the bottom left, half in the centre, and all at the top right.
    const Vector2 spare(100 - 10 * font.Advance('H'), 100 - 12.5F);
    const Vector2 origin = set("H", Anchor::BottomLeft)[0].pen;
    EXPECT_EQ(origin.x, 0);
    for (const Vector2& anchor : {Anchor::Center, Anchor::TopRight}) {
        EXPECT_THAT(Vector3(set("H", anchor)[0].pen - origin, 0), IsNear({spare * anchor, 0}));
    }
    // Both strings start with the same A, so the difference in the second pen is kerning alone.
    EXPECT_LT(set("AV", Anchor::Left)[1].pen.x, set("AH", Anchor::Left)[1].pen.x - 0.3F);
}

TEST_F(TextTest, HostileTextStaysWithinItsRectangleAndTakesBoundedWork) {
    std::string everything;
    std::string marks;
    // One string runs through the code points below 50,000, control characters included. The other
    // is a single combining accent repeated, with no letter to sit on.
    for (char32_t character = 0; character < 50'000; ++character) {
        AppendCodePoint(everything, character);
        AppendCodePoint(marks, U'\u0301');
    }
    auto& label = AddWith<Label>(root);
    for (const std::string& text : {everything, marks, std::string(50'000, 'W'), std::string(50'000, '\n'),
                                    std::string(50'000, '\xF0'), std::string("\U0010FFFF")}) {
        for (const Vector2& size : {Vector2(300, 100), Vector2(1, 1), Vector2(0, 0), Vector2(std::nanf(""))}) {
            label.text = text;
            // Alternates, so that both wrapped and unwrapped layouts are exercised.
            label.style.wraps = !label.style.wraps;
            const Area area = Area::Centered(size);
            const auto& patches = *label.Paint(area);
            EXPECT_LE(patches.size(), MaxTextLength);
            EXPECT_TRUE(std::ranges::all_of(patches, [&](const Patch& patch) {
                return area.Contains(patch.area.min) && area.Contains(patch.area.max);
            }));
        }
    }
    // Relies on the loop ending with the text U+10FFFF, which the label still holds.
    EXPECT_EQ(label.Paint(Area::Centered({300, 100}))->size(), 1U) << "a missing glyph shows as a box";
}

}  // namespace
}  // namespace Vorn::Testing
