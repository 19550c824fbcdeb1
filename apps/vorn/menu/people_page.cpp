/*
 * Builds the page that lists the people in a room. `BuildPeoplePage` gives the controller a
 * template for its rows, a list to put them in and a notice for when there is no room. `BuildRow`
 * adds the widgets of a row from left to right and hands them to its `PeersPanelControl`, with
 * tables that pair levels or states with icons and colours. What depends on the peer waits until
 * the row is bound.
 */
#include "apps/vorn/menu/pages.h"
#include "vorn/samples/social/peers/peers_panel_controller.h"

namespace Vorn::App {
namespace {

using namespace Samples;

constexpr float SliderWidth = 220;

/// The thresholds are sums over a frame of some 250 samples: a murmur, speech and a raised voice.
PeersPanelControl::StagedIconFloat AddLoudnessIcon(SceneObject& row) {
    // The stages stand in rising order and begin at 0, so that silence has an icon too.
    return {AddIcon(row, Icon::Speaker0, Palette::Control),
            {{true, SpriteOf(Icon::Speaker0), Palette::MutedText, 0},
             {true, SpriteOf(Icon::Speaker1), Palette::Text, 1},
             {true, SpriteOf(Icon::Speaker2), Palette::Text, 6},
             {true, SpriteOf(Icon::Speaker3), Palette::Text, 18}}};
}

PeersPanelControl::StagedIconInt AddConnectionIcon(SceneObject& row) {
    using enum Voip::PeerConnectionState;
    // The same kind of table, with connection states cast to integers as its thresholds. The order
    // of the stages follows from the values of the enumeration, so it must not be changed for
    // looks.
    return {AddIcon(row, Icon::Link, Palette::Control),
            {{true, SpriteOf(Icon::Warning), Palette::Bad, static_cast<int>(closed)},
             {true, SpriteOf(Icon::Link), Palette::Warning, static_cast<int>(new_)},
             {true, SpriteOf(Icon::Link), Palette::Good, static_cast<int>(connected)}}};
}

void BuildRow(SceneObject& card) {
    MakeCard(card);
    // Room for one target, with a gap above and below it.
    PlacementOf(card).size.y = Metrics::Target + 2 * Metrics::Gap;
    card.Require<LayoutGroup>().spacing = 20;
    auto& row = card.Add<PeersPanelControl>();
    AddIcon(card, Icon::Person, Palette::MutedText);
    row.peerName = AddLabel(card, {});
    // Every row gets this label, because a row is built before it is known whose it will be.
    row.meText = AddLabel(card, "You", Anchor::Right);
    row.meText->color = Palette::Highlight;
    SetWidth(*row.meText, 80);

    row.voipConnectionIndicator = AddConnectionIcon(card);
    row.voipVolumeIndicator = AddLoudnessIcon(card);
    row.voipVolumeSlider = AddSlider(card, "Volume", 1);
    SetWidth(*row.voipVolumeSlider, SliderWidth);

    // Nobody has a voice connection with themselves.
    row.OnBind.AddListener([&row](const Rooms::RoomClient& client, const Rooms::IPeer& peer) {
        // The peers are compared by address: the local one is the very object that `Me()` returns.
        // The icons are set either way, so a row that is bound again to somebody else gets them
        // back.
        for (const auto& icon : {row.voipConnectionIndicator.image, row.voipVolumeIndicator.image}) {
            icon->Object().SetActive(&peer != &client.Me());
        }
    });
}

}  // namespace

void BuildPeoplePage(const Pages& pages) {
    SceneObject& page = pages[Page::People];
    auto& people = page.Add<PeersPanelController>();
    people.controlTemplate = {"Peer Row", BuildRow};
    people.peersListPanel = AddColumn(page, "Peers");
    // Hidden at first, so that the page starts with the notice alone.
    people.peersListPanel->SetActive(false);
    people.controlsRoot = AddScrollList(*people.peersListPanel).GetTransform();
    AddNote(*people.peersListPanel, "A slider sets how loud that person is for you alone.");

    people.noRoomMessagePanel = AddNotice(page, Icon::People, "Nobody is here", "Join a room to meet people.");
    SetWidth(AddPrimaryButton(*people.noRoomMessagePanel, "Find a room", pages.GoTo(Page::Browse)), 240);
}

}  // namespace Vorn::App
