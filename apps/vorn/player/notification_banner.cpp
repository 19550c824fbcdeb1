#include "apps/vorn/player/notification_banner.h"

#include <algorithm>

#include "apps/vorn/art/widgets.h"
#include "vorn/xr/notifications/player_notifications_canvas.h"

namespace Vorn::App {
namespace {

constexpr Vector3 PlaceInView{0, 0.33F, 1};
constexpr Vector2 MostText{640, 280};
constexpr Vector2 Padding{26, 16};

/// The room that a label's text takes, once it is wrapped and cut to `MostText`.
Vector2 TextExtent(const Label& label) {
    const TextStyle& style = label.style;
    Font* font = Font::Find(style.weight);
    if (!font) return {};

    const auto characters = LayOutText(label.text, *font, style, {{0, 0}, MostText});
    Vector2 extent;
    for (const auto& [character, pen] : characters) {
        extent.x = std::max(extent.x, pen.x + font->Advance(character) * style.size);
        extent.y = characters.front().pen.y - pen.y;
    }
    return extent + Vector2(0, style.size * style.lineSpacing);
}

/// Sizes its object's sign to an icon and the text beside it.
class FitToText final : public Component {
public:
    Ref<Label> label;

private:
    void OnLateFrame() override {
        constexpr float Slack = 2;  // Keeps rounding from wrapping the longest line or dropping the last.
        const Vector2 icon(Metrics::IconSide + Metrics::Gap, 0);
        PlacementOf(*label).size = TextExtent(*label) + Slack;
        PlacementOf(*this).size = PlacementOf(*label).size + icon + 2.0F * Padding;
    }
};

}  // namespace

void AddNotificationBanner(SceneObject& head) {
    SceneObject& holder = head.AddChild("Notifications");
    holder.GetTransform().SetLocalPosition(PlaceInView);

    SceneObject& sign = AddSign(holder, "Banner", {});
    sign.Require<Canvas>().onTop = true;
    sign.Require<LayoutGroup>().padding = Padding;

    SceneObject& row = AddRow(sign);
    AddIcon(row, Icon::Warning, Palette::Warning);
    Label& messages = AddParagraph(row, "Messages", Anchor::Left);
    sign.Add<FitToText>().label = messages;

    auto& notifications = holder.Add<XR::Notifications::PlayerNotificationsCanvas>();
    notifications.Canvas = sign.Require<Canvas>();
    notifications.Messages = messages;
}

}  // namespace Vorn::App
