#pragma once

#include "vorn/samples/social/menu/social_menu.h"
#include "vorn/xr/menu/menu_request_source.h"

namespace Vorn::Samples {

/// Opens the menu at every request of a source. It belongs on an object that stays active while the menu is closed.
class SocialMenuRequestHandler final : public Component {
public:
    Ref<SocialMenu> socialMenu;
    Ref<XR::MenuRequestSource> source;

    void MenuRequestSource_OnMenuRequest(const SceneObject& /*requester*/) const { socialMenu->Request(); }

private:
    void OnEnable() override {
        source->OnRequest.AddListener(this, &SocialMenuRequestHandler::MenuRequestSource_OnMenuRequest);
    }

    void OnDisable() override {
        if (source) source->OnRequest.RemoveListener(this, &SocialMenuRequestHandler::MenuRequestSource_OnMenuRequest);
    }
};

}  // namespace Vorn::Samples
