#pragma once

#include <string>

#include "vorn/engine/ui/canvas/graphic.h"
#include "vorn/engine/ui/text/text_layout.h"

namespace Vorn::Engine {

/// Text, set in its rectangle and cut off at its border. Pointers pass through it to what lies behind.
class Label final : public Graphic {
public:
    std::string text;  ///< UTF-8, and safe to take from a stranger.
    TextStyle style;

    Label() { pointable = false; }

    const Patches& Paint(const Area& area) override;

private:
    std::vector<Patch> Glyphs(const Area& area) const;

    Memo<Area, TextStyle, std::string> memo;
};

}  // namespace Vorn::Engine
