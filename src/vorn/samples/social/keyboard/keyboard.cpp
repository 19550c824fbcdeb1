/*
 * Passes each key on to the listeners and then settles the case for the next one.
 */
#include "vorn/samples/social/keyboard/keyboard.h"

namespace Vorn::Samples {

void Keyboard::Input(KeyCode keyCode) {
    OnInput.Raise(keyCode);
    // With `Lower` as the default, Shift gives `Upper`, and the next key, a second Shift included,
    // goes back to `Lower`.
    if (currentKeyCase != defaultKeyCase) {
        ChangeCase(defaultKeyCase);
    } else if (keyCode == KeyCode::LeftShift || keyCode == KeyCode::RightShift) {
        ChangeCase(currentKeyCase == KeyCase::Upper ? KeyCase::Lower : KeyCase::Upper);
    }
}

void Keyboard::ChangeCase(KeyCase keyCase) {
    currentKeyCase = keyCase;
    OnKeyCaseChange.Raise(keyCase);
}

}  // namespace Vorn::Samples
