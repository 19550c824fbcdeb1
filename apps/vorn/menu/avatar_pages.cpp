/*
 * Fills the avatar page and the skins page with three ways to change the local avatar: skins shown
 * a page at a time, a row of bodies, and a grid of skins beside a preview figure.
 * `BuildAvatarPages` looks up one avatar manager and hands it to all three, so their ticks judge
 * by the same local avatar. The two skin pickers are controllers that receive a template for their
 * buttons and a place to put them, while the body tiles are made at once. Ticks are worked out
 * anew each frame, so a change made in one picker shows in the others too.
 */
#include "apps/vorn/avatars/avatars.h"
#include "apps/vorn/avatars/skin_preview.h"
#include "apps/vorn/avatars/skins.h"
#include "apps/vorn/menu/pages.h"
#include "vorn/samples/social/choosers/avatar_menu_controller.h"
#include "vorn/samples/social/choosers/avatar_page_panel_controller.h"
#include "vorn/samples/social/choosers/avatar_skin_menu_controller.h"

namespace Vorn::App {
namespace {

using namespace Samples;
using namespace Samples::Social;
using Avatars::AvatarManager;

/// Makes an object a picture that can be clicked, with a tick while the local avatar wears it.
void MakeSkinButton(SceneObject& object, float side, const Ref<AvatarManager>& manager) {
    object.layer = Layers::UI;
    object.Add<Rectangle>().placement = Placement::Fixed({side, side});
    auto& picture = object.Add<RawImage>();
    picture.cornerRadius = Metrics::CornerRadius;
    object.Add<Button>().hoverTint = {1.12F, 1.12F, 1.12F, 1};
    // The texture is read when the tick is evaluated and not now, so the picture may be given one
    // after this call. Textures are compared, not skins: two skins that share a texture would both
    // be ticked.
    AddTick(object, [&picture, manager] {
        const auto* skin = LocalSkinOf(manager.Get());
        return skin && skin->GetTexture() == picture.texture;
    });
}

PageIndicator& AddDots(SceneObject& parent, int count) {
    auto& indicator = AddRow(parent, "Dots").Add<DotPageIndicator>();
    indicator.currentDotColor = Palette::Highlight;
    indicator.dotColor = Palette::Control;
    for (int i = 0; i < count; ++i) {
        auto& dot = AddSpacer(indicator.Object()).Add<SpriteImage>();
        PlacementOf(dot) = Placement::Fixed({16, 16});
        // Half the side of 16, which rounds the square into a circle.
        dot.cornerRadius = 8;
        // Only the first dot starts highlighted, to match a chooser that begins on its first page.
        dot.color = i == 0 ? indicator.currentDotColor : indicator.dotColor;
        indicator.dots.emplace_back(dot);
    }
    return indicator;
}

void AddPagedChooser(const Pages& pages, const Ref<AvatarManager>& manager) {
    SceneObject& card = AddWell(pages[Page::Avatar], "Skin");
    auto& paging = card.Add<PagePanel>();
    auto& chooser = card.Add<AvatarPagePanelController>();
    chooser.catalogue = Skins();
    chooser.controlsRoot = AddRow(card, "Choices").GetTransform();
    chooser.controlTemplate = {"Skin Choice", [manager](SceneObject& choice) {
                                   // This has to come first: the two `Require` calls below find
                                   // the picture and the button that it adds.
                                   MakeSkinButton(choice, 236, manager);
                                   auto& control = choice.Add<AvatarPagePanelControl>();
                                   control.image = choice.Require<RawImage>();
                                   control.button = choice.Require<Button>();
                               }};
    AddSpacer(card);

    SceneObject& footer = AddRow(card, "Footer");
    // The row reads in the order in which its children are added: back, dots, forward.
    paging.buttonsRoot = AddRow(footer, "Paging");
    PlacementOf(*paging.buttonsRoot) = Placement::Width(280);
    paging.prevPageButton = Bind(AddIconButton(*paging.buttonsRoot, Icon::Previous), paging, &PagePanel::PrevPage);
    // `maxPages` is read once, here, so a limit that is changed later would not add or remove
    // dots.
    paging.pageIndicators = {AddDots(*paging.buttonsRoot, chooser.maxPages)};
    paging.nextPageButton = Bind(AddIconButton(*paging.buttonsRoot, Icon::Next), paging, &PagePanel::NextPage);
    AddSpacer(footer);
    SetWidth(AddButton(footer, "All skins", pages.GoTo(Page::Skins)), 236);
}

void AddBodyChooser(SceneObject& page, const Ref<AvatarManager>& manager) {
    SceneObject& row = AddRow(page, "Bodies");
    auto& chooser = row.Add<AvatarMenuController>();
    chooser.manager = manager;
    for (const ObjectTemplate& body : AvatarTemplates()->templates) {
        // Each tile keeps its own copy of the template, so a click does not depend on the list
        // that is being walked here.
        const Button& tile = AddTile(row, Icon::Person, body.Name(), [&chooser, body] { chooser.ChangeAvatar(body); });
        // A body is recognised by its name, which is compared with the avatar's `TemplateUuid`, so
        // names have to differ for one tile alone to be ticked. Without a manager or a local
        // avatar no tile is ticked.
        AddTick(tile.Object(), [manager, name = body.Name()] {
            return manager && manager->LocalAvatar() && manager->LocalAvatar()->TemplateUuid == name;
        });
    }
}

void BuildSkinsPage(SceneObject& page, const Ref<AvatarManager>& manager) {
    constexpr float Side = 123;
    constexpr float FigureHeight = 300;
    SceneObject& row = AddRow(page, "Wardrobe");
    PlacementOf(row) = {};

    auto& chooser = row.Add<AvatarSkinMenuController>();
    chooser.Manager = manager;
    chooser.Container = AddGrid(row, 3, {Side, Side});
    // Three buttons and the two gaps between them: 3 * 123 = 369, plus twice `Metrics::Gap`. It
    // has to change along with the number of columns above.
    PlacementOf(*chooser.Container) = Placement::Width(3 * Side + 2 * Metrics::Gap);
    chooser.ControlTemplate = {"Skin Button", [manager](SceneObject& button) {
                                   MakeSkinButton(button, Side, manager);
                                   button.Add<AvatarSkinMenuControl>();
                               }};

    // The figure stands clear of the panel, and towards its middle by as much as it then seems to move away from that.
    chooser.PreviewAvatar = AddSkinPreview(AddWell(row, "Preview"), FigureHeight);
    chooser.PreviewAvatar->GetTransform().SetLocalPosition({-44, 10, -110});
}

}  // namespace

void BuildAvatarPages(const Pages& pages) {
    // The search happens once, while the menu is built, so the manager has to be there before the
    // menu is.
    const Ref<AvatarManager> manager = AvatarManager::Find(pages.menu);
    AddPagedChooser(pages, manager);
    AddBodyChooser(pages[Page::Avatar], manager);
    BuildSkinsPage(pages[Page::Skins], manager);
}

}  // namespace Vorn::App
