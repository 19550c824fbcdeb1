/*
 * Redraws the key's face when it is enabled and at each change of case in between. The event does
 * not reach a disabled key, so `OnEnable` must read the current case itself.
 */
#include "vorn/samples/social/keyboard/key.h"

namespace Vorn::Samples {

void Key::OnEnable() {
    ShowCase();
    // A lambda can't be named again for removal, so its id is kept for `OnDisable`.
    caseListener = keyboard->OnKeyCaseChange.AddListener(this, [this](Keyboard::KeyCase) { ShowCase(); });
}

void Key::OnDisable() {
    if (keyboard) keyboard->OnKeyCaseChange.RemoveListener(caseListener);
}

void Key::ShowCase() const {
    const bool upper = keyboard->CurrentKeyCase() == Keyboard::KeyCase::Upper;
    if (keyText) keyText->text = upper ? uppercaseKeyString : lowercaseKeyString;
    if (keyImage) keyImage->sprite = upper ? uppercaseKeySprite : lowercaseKeySprite;
}

}  // namespace Vorn::Samples
