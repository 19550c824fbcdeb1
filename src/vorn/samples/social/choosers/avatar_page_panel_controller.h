#pragma once

#include "vorn/avatars/catalogues/avatar_texture_catalogue.h"
#include "vorn/samples/social/paging/page_panel.h"

namespace Vorn::Samples::Social {

/// One choice of the paged skin chooser.
class AvatarPagePanelControl final : public Component {
public:
    using BindEvent = Event<const std::shared_ptr<Texture>&>;

    Ref<RawImage> image;
    Ref<Button> button;

    BindEvent OnBind;

    /// Shows the skin. A click calls the latest `action` with it, once.
    void Bind(BindEvent::Callback action, std::shared_ptr<Texture> skin);

private:
    void OnCreate() override { button->onClick.AddListener(this, &AvatarPagePanelControl::OnClick); }
    void OnClick() const;

    BindEvent::Callback onClick;
    std::shared_ptr<Texture> texture;
};

/// Offers a catalogue's skins for the local avatar, a few to a page. It needs a `PagePanel` on its own object.
class AvatarPagePanelController final : public Component {
public:
    std::shared_ptr<const Avatars::AvatarTextureCatalogue> catalogue;
    int maxPages = 4;  ///< Skins beyond these are left out.
    int entriesPerPage = 3;
    ObjectTemplate controlTemplate;  ///< Its root carries an `AvatarPagePanelControl`.
    Ref<Transform> controlsRoot;

    /// Binds a choice to every skin, and shows those of the open page.
    void UpdateOptions();

    /// Puts the skin on the local avatar, if there is one that can wear it.
    void SetTexture(const std::shared_ptr<Texture>& texture) const;

private:
    void OnCreate() override { pagePanel = Object().Require<PagePanel>(); }
    void OnEnable() override;
    void OnDisable() override;

    void OnPageChanged(int /*page*/, int /*pageCount*/) { UpdateOptions(); }

    Ref<PagePanel> pagePanel;
    std::vector<Ref<AvatarPagePanelControl>> controls;
};

}  // namespace Vorn::Samples::Social
