/*
 * Edits a label's text from key codes. Every edit first calls `ClearIfRequired`, so text that was
 * set with `clearOnInput` vanishes whole at the first input instead of being added to or
 * shortened.
 */
#include "vorn/samples/social/keyboard/text_entry.h"

#include "vorn/engine/core/data/text.h"

namespace Vorn::Samples {
namespace {

void RemoveLastCharacter(std::string& text) {
    std::size_t start = 0;
    // Steps through the text by code points and keeps the byte offset where the last one starts.
    // In "aé", 3 bytes in UTF-8, `start` goes from 0 to 1, and the cut leaves "a". Empty text
    // stays empty.
    for (std::string_view rest = text; !rest.empty(); TakeCodePoint(rest)) start = text.size() - rest.size();
    text.resize(start);
}

}  // namespace

void TextEntry::ShowDefaultTextIfEmpty() {
    if (text->text.empty()) ShowDefaultText();
}

void TextEntry::ClearIfRequired() {
    if (clearCurrentTextOnInput) SetText({}, entryTextColor, false);
}

void TextEntry::Backspace() {
    ClearIfRequired();
    RemoveLastCharacter(text->text);
    ShowDefaultTextIfEmpty();
}

void TextEntry::Enter(std::string_view typed) {
    ClearIfRequired();
    text->text += typed;
}

void TextEntry::Enter(char32_t character) {
    ClearIfRequired();
    AppendCodePoint(text->text, character);
}

void TextEntry::SetText(std::string newText, const Color& color, bool clearOnInput) {
    text->text = std::move(newText);
    text->color = color;
    clearCurrentTextOnInput = clearOnInput;
}

void TextEntryKeyboardListener::OnInput(KeyCode keyCode) const {
    const auto character = static_cast<char32_t>(keyCode);
    if (keyCode == KeyCode::Backspace) {
        textEntry->Backspace();
    } else if (keyCode >= KeyCode::A && keyCode <= KeyCode::Z) {
        const bool upper = keyboard->CurrentKeyCase() == Keyboard::KeyCase::Upper;
        // Relies on letter codes being the lowercase characters: for B, 98 - 97 + 65 is 66. The
        // case is right because `Keyboard::Input` raises the event before it resets the case.
        textEntry->Enter(upper ? static_cast<char32_t>(character - U'a' + U'A') : character);
    } else if (keyCode == KeyCode::Space || (keyCode >= KeyCode::Digit0 && keyCode <= KeyCode::Digit9)) {
        textEntry->Enter(character);
    }
}

}  // namespace Vorn::Samples
