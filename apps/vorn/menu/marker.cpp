#include "vorn/menu/marker.h"

#include "vorn/menu/pages.h"
#include "vorn/samples/social/marker/networked_main_menu_indicator.h"

namespace Vorn::App {
namespace {

SceneObject& AddGlass(SceneObject& parent) {
    return AddWell(parent, "Glass", Palette::Text.WithAlpha(0.16F));
}

/// The outline of a menu, without words, so that it reads the same from both sides.
void BuildMarker(SceneObject& marker) {
    marker.Add<Samples::NetworkedMainMenuIndicator>();
    SceneObject& pane = AddSign(marker, "Pane", MenuSize);
    pane.Require<SpriteImage>().color = Palette::Accent.WithAlpha(0.3F);

    SceneObject& body = AddRow(pane);
    PlacementOf(body) = {};
    body.Require<LayoutGroup>().spacing = Metrics::PanelPadding;
    SceneObject& tabs = AddColumn(body);
    PlacementOf(tabs).fill.x = 0.3F;
    for (int i = 0; i < 5; ++i) PlacementOf(AddGlass(tabs)) = Placement::Height(76);
    AddGlass(body);
}

struct Marker final : Service {
    ObjectTemplate recipe{"Menu Marker", BuildMarker};
};

}  // namespace

const ObjectTemplate& MenuMarkerTemplate() {
    return World::Current().Use<Marker>().recipe;
}

}  // namespace Vorn::App
