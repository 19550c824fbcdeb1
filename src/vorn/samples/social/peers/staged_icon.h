#pragma once

#include <algorithm>
#include <vector>

#include "vorn/engine/ui/canvas/images.h"

namespace Vorn::Samples {

/// Makes an image show how far a value has risen.
template <class Value>
struct StagedIcon {
    struct Stage {
        bool enabled = false;
        Sprite sprite;
        Color color;
        Value threshold{};
    };

    /// Shows the last stage whose threshold the value reaches, and without one hides the image.
    void Update(Value value) const {
        const auto isReached = [value](const Stage& stage) { return stage.threshold <= value; };
        const auto reached = std::find_if(stages.rbegin(), stages.rend(), isReached);
        Show(reached != stages.rend() ? *reached : Stage{});
    }

    Ref<SpriteImage> image;
    std::vector<Stage> stages;  ///< By ascending threshold.

private:
    void Show(const Stage& stage) const {
        image->sprite = stage.sprite;
        image->color = stage.color;
        image->SetEnabled(stage.enabled);
    }
};

}  // namespace Vorn::Samples
