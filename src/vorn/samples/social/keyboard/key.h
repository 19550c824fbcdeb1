#pragma once

#include "vorn/engine/ui/canvas/images.h"
#include "vorn/engine/ui/text/label.h"
#include "vorn/samples/social/keyboard/keyboard.h"

namespace Vorn::Samples {

/// One key of an on-screen keyboard, whose face follows the keyboard's case.
class Key final : public Component {
public:
    Ref<Keyboard> keyboard;
    KeyCode keyCode = KeyCode::None;

    Ref<Label> keyText;  ///< Optional.
    std::string uppercaseKeyString;
    std::string lowercaseKeyString;

    Ref<SpriteImage> keyImage;  ///< Optional.
    Sprite uppercaseKeySprite;
    Sprite lowercaseKeySprite;

    void Press() const { keyboard->Input(keyCode); }

private:
    void OnEnable() override;
    void OnDisable() override;

    void ShowCase() const;

    ListenerId caseListener = ListenerId::None;
};

}  // namespace Vorn::Samples
