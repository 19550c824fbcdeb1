#pragma once

#include "vorn/engine/core/core.h"
#include "vorn/engine/input/key_code.h"

namespace Vorn::Samples {

/// The hub of an on-screen keyboard's keys. Shift changes the case for exactly one key.
class Keyboard final : public Component {
public:
    enum class KeyCase { Upper, Lower };
    using InputEvent = Event<KeyCode>;
    using KeyCaseEvent = Event<KeyCase>;

    KeyCase defaultKeyCase = KeyCase::Lower;

    InputEvent OnInput;  ///< Raised while the case is still the one that applies to the key.
    KeyCaseEvent OnKeyCaseChange;

    KeyCase CurrentKeyCase() const { return currentKeyCase; }

    void Input(KeyCode keyCode);

private:
    void OnCreate() override { currentKeyCase = defaultKeyCase; }
    void ChangeCase(KeyCase keyCase);

    KeyCase currentKeyCase = KeyCase::Lower;
};

}  // namespace Vorn::Samples
