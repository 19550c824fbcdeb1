#pragma once

#include <string_view>

#include "vorn/engine/ui/sprites/sprite.h"

namespace Vorn::App {

enum class Icon {
    Close,
    Back,
    Previous,
    Next,
    Up,
    Down,
    Plus,
    Check,
    Person,
    People,
    Globe,
    Key,
    Scenes,
    Shirt,
    Leave,
    Speaker0,  ///< The number is that of the waves.
    Speaker1,
    Speaker2,
    Speaker3,
    Link,
    Warning,
    Shift,
    ShiftOn,
    Backspace,
};

/// White and square, to be coloured by the image that shows it. Made once for each world.
Sprite SpriteOf(Icon icon);

/// As in the enumeration: "Close".
std::string_view NameOf(Icon icon);

}  // namespace Vorn::App
