#pragma once

#include "vorn/engine/input/key_code.h"
#include "vorn/xr/hands/hand_controller.h"
#include "vorn/xr/menu/menu_request_source.h"

namespace Vorn::XR {

/// Asks for the menu once for each of its keys that goes down.
class DesktopMenuRequester final : public Component {
public:
    Ref<MenuRequestSource> source;
    std::vector<KeyCode> buttons;

private:
    void OnFrame() override;
};

/// Asks for the menu when a controller's menu button goes down.
class HandControllerMenuRequester final : public Component {
public:
    Ref<HandController> handController;
    Ref<MenuRequestSource> source;

private:
    void OnEnable() override;
    void OnDisable() override;

    void OnMenuButtonPress(bool pressed);
};

}  // namespace Vorn::XR
