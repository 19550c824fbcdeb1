/*
 * Carries a menu's open state and world pose from the copy bound to it to the copies on other
 * peers. The bound copy takes the state from the menu's event, and in its frame reads the pose,
 * packs both and sends them. The other copies unpack a message, switch their renderers and take
 * the pose. `mainMenu` decides the role: once it is set, incoming messages are ignored and frames
 * send instead of watching for silence.
 */
#include "vorn/samples/social/marker/networked_main_menu_indicator.h"

namespace Vorn::Samples {
namespace {

using Messaging::ReferenceCountedSceneGraphMessage;

// Three position and four rotation floats come first, so the flag sits at byte 28 and, with its
// padding, ends the record at 32.
constexpr std::size_t OpenedOffset = 7 * sizeof(float);

}  // namespace

auto NetworkedMainMenuIndicator::State::Read(ByteView bytes) -> State {
    const auto number = [bytes](std::size_t i) { return ReadNumber<float>(bytes, i * sizeof(float)); };
    // The quaternion is initialised with w first, but the payload has w last, hence index 6 ahead
    // of 3, 4 and 5.
    return {.position = {number(0), number(1), number(2)},
            .rotation = {number(6), number(3), number(4), number(5)},
            .opened = ReadNumber<std::uint8_t>(bytes, OpenedOffset) != 0};
}

void NetworkedMainMenuIndicator::State::Write(ByteSpan bytes) const {
    const std::array numbers{position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w};
    for (std::size_t i = 0; i < numbers.size(); ++i) WriteNumber<float>(bytes, i * sizeof(float), numbers[i]);
    WriteNumber<std::uint32_t>(bytes, OpenedOffset, opened ? 1 : 0);  // With the padding.
}

void NetworkedMainMenuIndicator::Bind(SocialMenu& menu) {
    mainMenu = menu;
    menu.OnStateChange.AddListener(this, [this](const SocialMenu&, SocialMenu::State next) { HandleState(next); });
    // Takes in the state the menu already has. If it is closed, this sets `notify`, so the next
    // frame sends one closed record.
    HandleState(menu.state);
    SetVisible(false);
}

void NetworkedMainMenuIndicator::ProcessMessage(const ReferenceCountedSceneGraphMessage& message) {
    if (mainMenu) return;  // Nobody else has a say about this peer's menu.

    const std::size_t records = message.Data().size() / State::Size;
    if (records > 1) throw std::length_error("A menu indicator's message holds more than one record.");
    // At 32 bytes a record, 31 bytes count as none, 32 to 63 as one with the rest ignored, and 64
    // have thrown above. A message without a record still renews `lastMessageTime` below, so it
    // keeps an open marker showing.
    const State received = records == 1 ? State::Read(message.Data()) : state;
    if (!IsFinite(received.position) || !IsFinite(received.rotation)) {
        throw std::invalid_argument("A menu indicator's pose is not finite.");
    }

    state = received;
    lastMessageTime = Time::Real();
    SetVisible(state.opened);
    if (state.opened) GetTransform().SetPose(state.position, state.rotation);
}

void NetworkedMainMenuIndicator::OnCreate() {
    const auto found = Object().FindAllInSubtree<Renderer>(Inactive::Include);
    renderers.assign(found.begin(), found.end());
    SetVisible(false);
}

void NetworkedMainMenuIndicator::OnFrame() {
    if (mainMenu) {
        if (state.opened || notify) Send();
    } else if (Time::Real() - lastMessageTime > Patience) {
        SetVisible(false);
    }
}

void NetworkedMainMenuIndicator::HandleState(SocialMenu::State menuState) {
    state.opened = menuState == SocialMenu::State::Open;
    // `OnFrame` stops sending once the menu is closed. Without this one last record the other
    // copies would stay visible until `Patience` ran out.
    if (!state.opened) notify = true;
}

void NetworkedMainMenuIndicator::Send() {
    state.position = mainMenu->GetTransform().Position();
    state.rotation = mainMenu->GetTransform().Rotation();
    auto message = ReferenceCountedSceneGraphMessage::Rent(State::Size);
    state.Write(message.Data());
    context.Send(std::move(message));
    notify = false;
}

void NetworkedMainMenuIndicator::SetVisible(bool visible) const {
    for (const auto& renderer : renderers) renderer->SetEnabled(visible);
}

}  // namespace Vorn::Samples
