#pragma once

#include "vorn/engine/core/core.h"

namespace Vorn::Samples {

/// Keeps one of several panels showing.
class PanelSwitcher final : public Component {
public:
    Ref<SceneObject> defaultPanel;
    Ref<SceneObject> currentPanel;  ///< While it is empty, the default panel is taken to be showing.

    void SwitchPanel(SceneObject& newPanel) {
        if (!currentPanel) currentPanel = defaultPanel;
        if (currentPanel != newPanel) currentPanel->SetActive(false);
        newPanel.SetActive(true);
        currentPanel = newPanel;
    }

    void SwitchPanelToDefault() { SwitchPanel(*defaultPanel); }
};

}  // namespace Vorn::Samples
