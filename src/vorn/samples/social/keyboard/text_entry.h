#pragma once

#include "vorn/engine/ui/text/label.h"
#include "vorn/samples/social/keyboard/keyboard.h"

namespace Vorn::Samples {

/// Collects typed text in a label, which shows a prompt while there is none.
class TextEntry final : public Component {
public:
    Ref<Label> text;
    std::string defaultText;  ///< The prompt.
    Color defaultTextColor;
    Color entryTextColor;
    bool clearCurrentTextOnInput = false;  ///< Whether the label holds something that the next key replaces.

    void ShowDefaultText() { SetText(defaultText, defaultTextColor, true); }
    void ShowDefaultTextIfEmpty();
    void Clear() { ShowDefaultText(); }
    void ClearIfRequired();

    /// Removes the last whole character.
    void Backspace();
    void Enter(std::string_view typed);
    void Enter(char32_t character);

    void SetText(std::string newText, const Color& color, bool clearOnInput);

private:
    void OnFirstFrame() override { ShowDefaultText(); }
};

/// Types a keyboard's letters, digits, spaces and Backspace into an entry.
class TextEntryKeyboardListener final : public Component {
public:
    Ref<Keyboard> keyboard;
    Ref<TextEntry> textEntry;

private:
    void OnFirstFrame() override { keyboard->OnInput.AddListener(this, &TextEntryKeyboardListener::OnInput); }
    void OnInput(KeyCode keyCode) const;
};

}  // namespace Vorn::Samples
